#pragma once
// The roll-forward offer and its summary, through the alert layer: the
// question lists the journal's entries (short code and name) and is answered
// with OK (replay: 1) or Cancel (-1); the summary lists what could not be
// replayed. And the two messages about the journal itself: one set aside
// unoffered, one that cannot be written.

#include <string>
#include <vector>

#include "document/commands/GXCommandHistoryItem.h"

namespace ch {

int askRollForward(const std::vector<GXCommandHistoryItem>& items);
void showRollForwardSummary(const std::vector<std::string>& lines);
// Message 298: a journal was not offered and lies at the path.
void showJournalSetAside(const std::string& path);
// Message 299: the changes are not journaled, the path being no regular file.
void showJournalNotWritten(const std::string& path);

// Message 397: writing the journal at the path failed for the reason; the
// changes are not journaled until the next save.
void showJournalWriteFailed(const std::string& path, const std::string& reason);
// Message 398: a journal that was not offered could not be put aside for
// the reason; it stays at the path, and nothing is journaled beside it.
void showJournalNotSetAside(const std::string& path, const std::string& reason);

// Message 602: books are held open at the path, the journal's name or its
// backup's; they stay as they are and nothing is journaled.
void showJournalNameHeld(const std::string& path);

inline constexpr long kJournalSetAside = 298;
inline constexpr long kNotJournaled = 299;
inline constexpr long kJournalWriteFailed = 397;
inline constexpr long kJournalNotSetAside = 398;
inline constexpr long kJournalNameHeld = 602;
// Message 607: at the journal's name (or its backup's) stand other books,
// whose own journal waits beside them; left where they are, unread.
void showJournalNameTakenByBooks(const std::string& path);
inline constexpr long kJournalNameTakenByBooks = 607;
// Message 401: a journal beside a saved file that does not name the saved
// state it follows was not offered and lies at the path.
void showJournalWithoutStamp(const std::string& path);
inline constexpr long kJournalWithoutStamp = 401;
// The line of the replay summary above the entries that failed their check.
inline constexpr long kJournalEntriesChanged = 402;
// The line of the replay summary for a journal that holds fewer entries than
// its header counted: how many it counted and how many it holds.
inline constexpr long kJournalEntriesMissing = 417;

} // namespace ch
