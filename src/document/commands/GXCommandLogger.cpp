/*
 * Writes the journal's text. Each entry is built with its check chained to the check found at the
 * file's current end, or to the file stamp when there is none, and is appended through GXLogger.
 * The header, written once when the file is created, carries the file stamp and a ten-digit entry
 * count that starts at zero. After each successful entry, and after the file is cut back, the
 * count is rewritten in place through a separate read-write descriptor, because the logger's own
 * descriptor only appends.
 */
#include "document/commands/GXCommandLogger.h"

#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "document/commands/JournalEntryCheck.h"
#include "platform/core/clock.h"

namespace ch {

namespace {

// Where the header's count of entries stands in the file, and the count;
// none when the header records none (a journal written before).
struct EntryCount {
    off_t offset;
    long count;
};

// Looks only at the first 512 bytes and only before the first '>', so the count must lie inside
// the header tag. The ten characters after entries=" must parse as one number that fills all ten,
// and the offset returned is that of the first digit.
std::optional<EntryCount> entryCountIn(int fd)
{
    char head[512];
    const ssize_t read = ::pread(fd, head, sizeof head, 0);
    if (read <= 0) return std::nullopt;
    std::string_view header(head, static_cast<std::size_t>(read));
    header = header.substr(0, header.find('>'));
    const std::string name = " " + std::string(GXCommandLogger::kEntriesAttribute) + "=\"";
    const std::size_t at = header.find(name);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + name.size();
    if (header.size() < from + GXCommandLogger::kEntriesDigits) return std::nullopt;
    long count = 0;
    const char* digits = header.data() + from;
    const auto [end, error] = std::from_chars(digits, digits + GXCommandLogger::kEntriesDigits, count);
    if (error != std::errc() || end != digits + GXCommandLogger::kEntriesDigits) return std::nullopt;
    return EntryCount{static_cast<off_t>(from), count};
}

std::string entryCountText(long count)
{
    // The fixed width keeps the header's length unchanged when it is rewritten: 12 becomes
    // "0000000012", and a negative count is written as zeros.
    std::string text = std::to_string(count < 0 ? 0 : count);
    if (text.size() < GXCommandLogger::kEntriesDigits)
        text.insert(0, GXCommandLogger::kEntriesDigits - text.size(), '0');
    return text.substr(0, GXCommandLogger::kEntriesDigits);
}

// Rewrites the count in place (the journal is otherwise only appended to).
// A count that cannot be written stays lower than the entries: a journal
// is never told short for it.
void writeEntryCount(int fd, const EntryCount& at, long count)
{
    const std::string text = entryCountText(count);
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), at.offset);
}

} // namespace

std::string GXCommandLogger::timeStamp()
{
    std::time_t now = static_cast<std::time_t>(nowSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

std::string GXCommandLogger::escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string GXCommandLogger::idCountersText(const IdCounters& ids)
{
    return std::to_string(ids.mi_MaxId) + ' ' + std::to_string(ids.mi_TrnsNr) + ' ' + std::to_string(ids.mi_DebetNr) +
           ' ' + std::to_string(ids.mi_MxptNr) + ' ' + std::to_string(ids.mi_ExptNr);
}

std::optional<IdCounters> GXCommandLogger::idCountersFromText(std::string_view text)
{
    IdCounters ids;
    // Fields are read in the order idCountersText writes them, skipping the spaces before each
    // number. "57 12 40 7 9" parses, while a missing fifth number or any trailing text, even a
    // space, gives none.
    for (ObjectIdT* field : {&ids.mi_MaxId, &ids.mi_TrnsNr, &ids.mi_DebetNr, &ids.mi_MxptNr, &ids.mi_ExptNr}) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *field);
        if (error != std::errc() || end == text.data()) return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    if (!text.empty()) return std::nullopt;
    return ids;
}

std::string GXCommandLogger::entryText(std::string_view previousCheck, int command, std::string_view parameters,
                                       const std::optional<std::string>& objectKey,
                                       const std::optional<IdCounters>& ids,
                                       const std::optional<std::string>& objectName)
{
    // The check is computed over the unescaped values, not over the escaped text that goes into
    // the file.
    JournalEntryFields fields;
    fields.command = std::to_string(command);
    fields.parameters = std::string(parameters);
    std::string entry = "<LogEntry timeStamp=\"" + timeStamp() + "\">\r\n";
    entry += "\t<CommandNumber>" + *fields.command + "</CommandNumber>\r\n";
    entry += "\t<Parameters>" + escaped(parameters) + "</Parameters>";
    if (objectKey) {
        fields.object = *objectKey;
        entry += "\r\n\t<Object>" + escaped(*objectKey) + "</Object>";
    }
    // A name without a key is dropped from both the text and the check.
    if (objectKey && objectName) {
        fields.objectName = *objectName;
        entry += "\r\n\t<ObjectName>" + escaped(*objectName) + "</ObjectName>";
    }
    if (ids) {
        fields.idCounters = idCountersText(*ids);
        entry += "\r\n\t<IdCounters>" + *fields.idCounters + "</IdCounters>";
    }
    entry += "\r\n\t<Check>" + journalEntryCheck(previousCheck, fields) + "</Check>";
    entry += "\r\n</LogEntry>\r\n";
    return entry;
}

void GXCommandLogger::logCommand(int command, std::string_view parameters,
                                 const std::optional<std::string>& objectKey, const std::optional<IdCounters>& ids,
                                 const std::optional<std::string>& objectName)
{
    // The journal's end as it is now: another writer of the same journal
    // (two untitled documents) or an entry taken back changes it.
    const std::optional<std::string> previous = lastJournalEntryCheck(logFileTail(kJournalCheckTail));
    // The first entry of a journal, with no check yet at its end, chains to the file stamp, which
    // is empty for an untitled document.
    logString(entryText(previous.value_or(mFileStamp), command, parameters, objectKey, ids, objectName));
    // The count only grows while no write has failed and the name holds a regular file. Once
    // writeError is set, logString writes nothing more and the count stops too.
    if (writeError() == 0 && !otherThanAFile()) countEntryWritten();
}

std::optional<std::string> GXCommandLogger::initialString() const
{
    std::string header = "<LogFile created=\"" + timeStamp() + "\"";
    if (!mFileStamp.empty()) header += " fileStamp=\"" + escaped(mFileStamp) + "\"";
    header += " " + std::string(kEntriesAttribute) + "=\"" + entryCountText(0) + "\"";
    return header + ">\r\n";
}

void GXCommandLogger::countEntryWritten()
{
    // Read anew each time: another writer of the same journal counts too.
    const int fd = ::open(logFileName().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (const std::optional<EntryCount> at = entryCountIn(fd)) writeEntryCount(fd, *at, at->count + 1);
    ::close(fd);
}

void GXCommandLogger::logFileTruncated()
{
    // The entries that are left, counted by their ends.
    const int fd = ::open(logFileName().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (const std::optional<EntryCount> at = entryCountIn(fd)) {
        std::string text;
        char buffer[65536];
        off_t offset = 0;
        // The whole file is read in 64 KiB chunks until pread returns 0 or fails.
        for (ssize_t read = 0; (read = ::pread(fd, buffer, sizeof buffer, offset)) > 0; offset += read)
            text.append(buffer, static_cast<std::size_t>(read));
        long count = 0;
        // Each "</LogEntry>" counts as one entry, so an entry cut before its closing tag is not
        // counted. Searching from end + 1 moves past each match.
        for (std::size_t end = text.find("</LogEntry>"); end != std::string::npos;
             end = text.find("</LogEntry>", end + 1))
            ++count;
        writeEntryCount(fd, *at, count);
    }
    ::close(fd);
}

} // namespace ch
