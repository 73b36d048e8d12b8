#pragma once
// The check a journal entry carries in its last element:
//
//   	<Check>9f2c04e1b77a0d35</Check>
//
// sixteen hex digits of a hash over what the entry says (its command number,
// parameters, object, object name and id counters, as a reader takes them:
// trimmed, an empty one as none) and over the check of the entry before it;
// the first entry's is taken over the journal's file stamp (none in an
// untitled document's journal). An entry changed after it was written, an
// entry removed, entries swapped, or entries from another journal thus fail
// their check. The time stamps are not covered: they are never read back.
//
// Journals written before checks existed have none in any entry and replay
// as they always did; once one entry has a check, every later one must
// have a good one. Readers that do not know the element pass over it.
//
// Not protection against someone who means to forge a journal: a way to
// tell damage from what was written.

#include <optional>
#include <string>
#include <string_view>

namespace ch {

// What one entry says, as written or as read back.
struct JournalEntryFields {
    std::optional<std::string> command;
    std::optional<std::string> parameters;
    std::optional<std::string> object;
    std::optional<std::string> objectName;
    std::optional<std::string> idCounters;
};

// The check of the entry, following the check before it (or, for the
// first entry, the journal's file stamp; empty: none).
std::string journalEntryCheck(std::string_view previous, const JournalEntryFields& fields);

// The check of the last entry of a journal that ends in `tail` (its last
// bytes); none when the last entry carries none.
std::optional<std::string> lastJournalEntryCheck(std::string_view tail);

// The bytes of a journal's end that hold its last entry's check.
inline constexpr std::size_t kJournalCheckTail = 64;

} // namespace ch
