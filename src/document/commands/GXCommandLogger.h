#pragma once
// GXCommandLogger: the writer of a document's command journal. The file is
// UTF-8 with CR LF line ends: a header element "LogFile" that is never closed,
// then one "LogEntry" per command, written before the command runs:
//
//   <LogFile created="2009-03-15 14:22:05 +0100">
//   <LogEntry timeStamp="2009-03-15 14:23:10 +0100">
//   	<CommandNumber>12</CommandNumber>
//   	<Parameters>{ArgumentClass = AccountArguments; ...}</Parameters>
//   	<Object>AcnT15</Object>
//   	<ObjectName>Savings</ObjectName>
//   	<IdCounters>57 12 40 7 9</IdCounters>
//   	<Check>9f2c04e1b77a0d35</Check>
//   </LogEntry>
//
// The Object line is there only for a command with a target; ObjectName,
// the target's name as the command was about to run, only for a target that
// has one, so that a replay acts on no other object that took its key. IdCounters holds
// the id counters of the books as the command is about to run (objects,
// transactions, booking lines, category groups, categories), so that a replay
// hands out the ids this run did even when something outside the journal
// (a sheet's temporary lines) used some meanwhile; readers that do not know
// the element pass over it. Texts are written as XML character data ("&",
// "<" and ">" escaped). Check, always the last element, ties the entry to
// the one before it and to the journal's stamp (JournalEntryCheck.h); it
// follows the check at the journal's end as it is at each write, so that
// an entry taken back, or a second writer of the same journal, keeps the
// chain whole.
//
// The journal of a document that has a file records in its header the stamp
// of the saved state its entries follow (JournalStamp.h):
//
//   <LogFile created="2009-03-15 14:22:05 +0100" fileStamp="1836:3f0c...">
//
// Readers that know nothing of the attribute ignore it; a journal without it
// (an untitled document's, or one written before) is offered as it always was.
//
// The header also records how many entries the journal holds, in ten digits
// rewritten in place after each entry is written (and recounted when entries
// are taken back):
//
//   <LogFile created="2009-03-15 14:22:05 +0100" entries="0000000012">
//
// A journal that holds fewer entries than its header says lost its last
// ones (its end was cut off), which the checks of the entries before cannot
// show. The count is written after its entry, so that a stop between the two
// leaves a journal longer than its header says, never shorter. A journal
// without the attribute (written before) is read as it always was.

#include <optional>
#include <string>
#include <string_view>

#include "document/commands/GXLogger.h"
#include "model/IdCounters.h"

namespace ch {

class GXCommandLogger : public GXLogger {
public:
    using GXLogger::GXLogger;

    // The stamp a new journal's header records; empty: none.
    void setFileStamp(std::string stamp) { mFileStamp = std::move(stamp); }

    // Appends the entry of one command: its number, the argument object's
    // text form (empty without one), the target's key (none without a
    // target) and the books' id counters (none: no IdCounters line), with
    // its check following the journal's last one.
    void logCommand(int command, std::string_view parameters, const std::optional<std::string>& objectKey,
                    const std::optional<IdCounters>& ids = std::nullopt,
                    const std::optional<std::string>& objectName = std::nullopt);

    // The entry as logCommand writes it after an entry whose check is
    // `previousCheck` (the first: after the journal's file stamp).
    static std::string entryText(std::string_view previousCheck, int command, std::string_view parameters,
                                 const std::optional<std::string>& objectKey,
                                 const std::optional<IdCounters>& ids = std::nullopt,
                                 const std::optional<std::string>& objectName = std::nullopt);
    // The text of the IdCounters element, and the counters it gives back
    // (none unless it is five integers).
    static std::string idCountersText(const IdCounters& ids);
    static std::optional<IdCounters> idCountersFromText(std::string_view text);
    // The local date and time as "2009-03-15 14:22:05 +0100".
    static std::string timeStamp();
    // "&", "<" and ">" as XML entities.
    static std::string escaped(std::string_view text);

    // The header's count of entries as text, and the attribute's name.
    static constexpr std::string_view kEntriesAttribute = "entries";
    static constexpr std::size_t kEntriesDigits = 10;

protected:
    std::optional<std::string> initialString() const override;
    void logFileTruncated() override;

private:
    // The header's count one up, after an entry was written; nothing when
    // the header records none.
    void countEntryWritten();

    std::string mFileStamp;
};

} // namespace ch
