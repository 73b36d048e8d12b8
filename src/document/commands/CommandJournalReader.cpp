/*
 * Reads a command journal, XML whose root element is never closed, into a CommandJournal by
 * feeding it to a libxml2 push parser with SAX callbacks. All the callbacks share one ReaderState,
 * reached through the parser context's private pointer. startElement reads the root's attributes
 * and tracks which elements are open, characters gathers text, and endElement stores each trimmed
 * field. When a LogEntry closes, assembleCommandHistoryItem files the entry by its check chain.
 * structuredError treats running out inside the root as a clean end and any other error as damage.
 * readCommandJournalFile accepts only regular files and stops reading past kMaxJournalBytes.
 */
#include "document/commands/CommandJournalReader.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "document/commands/GXCommandLogger.h"
#include "document/commands/JournalEntryCheck.h"
#include "platform/core/value.h"

namespace ch {
namespace {

// Strips the same six whitespace characters at both ends, so "  42\n" gives "42" and text of only
// spaces gives an empty string.
std::string trimmed(std::string_view text)
{
    const char* space = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return std::string();
    std::size_t last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

// One per read, reached from each callback through the context's _private pointer, which is set
// before parsing. The current fields hold one entry's values until its LogEntry closes.
struct ReaderState {
    CommandJournal journal;
    xmlParserCtxtPtr context = nullptr;
    // Its size when an error arrives tells a clean end (only the root open) from a cut one.
    std::vector<std::string> openElements;
    std::string currentTag;
    std::string characters;
    std::optional<std::string> currentCommand;
    std::optional<std::string> currentParameters;
    std::optional<std::string> currentObject;
    std::optional<std::string> currentIdCounters;
    std::optional<std::string> currentObjectName;
    std::optional<std::string> currentCheck;
    // The check the next entry follows (none yet: the journal's stamp).
    std::optional<std::string> previousCheck;
    // checksSeen is set by the first entry with a check, and from then an entry without one fails.
    // checkFailed latches, so every later entry lands in failingCheck. Once stopped is set, the
    // callbacks do nothing.
    bool checksSeen = false;
    bool checkFailed = false;
    bool stopped = false;
    bool refusedDeclaration = false;
    bool cleanEnd = false;
};

ReaderState& stateOf(void* context)
{
    // No user data is given to xmlCreatePushParserCtxt, so libxml2 hands each callback the parser
    // context itself.
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    return *static_cast<ReaderState*>(parser->_private);
}

// An optional sign and decimal digits.
bool isInteger(std::string_view text)
{
    // "+7" and "-7" pass, while "7a" or a lone sign does not.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the entry just read passes its check; once one has failed, none
// behind it does. An entry without a check passes only in a journal written
// before checks (none seen so far).
bool passesCheck(ReaderState& state)
{
    if (state.checkFailed) return false;
    if (!state.currentCheck) return !state.checksSeen;
    const JournalEntryFields fields{state.currentCommand, state.currentParameters, state.currentObject,
                                    state.currentObjectName, state.currentIdCounters};
    // Checks form a chain. The first entry is checked against the root's fileStamp (empty if there
    // is none), and each later one against the check before it. Dropping or moving an entry
    // therefore fails the next one, and the latch then fails all behind it.
    const std::string previous = state.previousCheck.value_or(state.journal.fileStamp.value_or(std::string()));
    state.checksSeen = true;
    state.previousCheck = state.currentCheck;
    return journalEntryCheck(previous, fields) == *state.currentCheck;
}

void assembleCommandHistoryItem(ReaderState& state)
{
    const bool passes = passesCheck(state);
    if (!passes) state.checkFailed = true;
    if (state.currentCommand && isInteger(*state.currentCommand)) {
        // Only the low byte is kept, so "300" becomes command 44.
        auto command = static_cast<std::uint8_t>(Value(*state.currentCommand).toInt() & 0xFF);
        // An entry that fails its check is still kept, in failingCheck, so it can be listed even
        // though it is not replayed.
        std::vector<GXCommandHistoryItem>& into = passes ? state.journal.items : state.journal.failingCheck;
        into.emplace_back(command, state.currentParameters, state.currentObject);
        if (state.currentIdCounters)
            into.back().mIdCounters = GXCommandLogger::idCountersFromText(*state.currentIdCounters);
        into.back().mObjectName = state.currentObjectName;
    } else {
        // An entry with a missing or non-numeric command is counted, not kept, although the check
        // chain above has already moved past it.
        ++state.journal.unreadableEntries;
    }
    // Reset so that the next LogEntry does not inherit fields it lacks.
    state.currentCommand.reset();
    state.currentParameters.reset();
    state.currentObject.reset();
    state.currentIdCounters.reset();
    state.currentObjectName.reset();
    state.currentCheck.reset();
}

// The root's "fileStamp" and "entries" attributes (libxml2 hands attributes
// over as local name, prefix, URI, value start and value end).
void noteFileStamp(ReaderState& state, int attributeCount, const xmlChar** attributes)
{
    for (int i = 0; i < attributeCount; ++i) {
        // Each attribute takes five pointers. The value is not NUL-terminated, so its length is
        // its end minus its start.
        const xmlChar** attribute = attributes + 5 * i;
        const char* name = reinterpret_cast<const char*>(attribute[0]);
        const std::string value(reinterpret_cast<const char*>(attribute[3]),
                                static_cast<std::size_t>(attribute[4] - attribute[3]));
        if (std::strcmp(name, "fileStamp") == 0) {
            state.journal.fileStamp = value;
        } else if (GXCommandLogger::kEntriesAttribute == name) {
            long count = 0;
            // "12" gives 12, while "12x", "-3" or an overflow leaves recordedEntries unset.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
            // A count that does not read is none: the journal is read as before it was kept.
            if (error == std::errc() && end == value.data() + value.size() && count >= 0)
                state.journal.recordedEntries = count;
        }
    }
}

void startElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                  const xmlChar**, int attributeCount, int, const xmlChar** attributes)
{
    ReaderState& state = stateOf(context);
    if (state.stopped) return;
    // Only the root's attributes are read, identified as the element that starts while nothing is
    // open.
    if (state.openElements.empty() && attributes) noteFileStamp(state, attributeCount, attributes);
    state.currentTag = reinterpret_cast<const char*>(localName);
    state.openElements.push_back(state.currentTag);
    // Text gathered before a child starts is dropped, so a field holds only its own text.
    state.characters.clear();
}

void endElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*)
{
    ReaderState& state = stateOf(context);
    if (state.stopped) return;
    std::string_view name = reinterpret_cast<const char*>(localName);
    if (!state.openElements.empty()) state.openElements.pop_back();
    if (name == "LogEntry") {
        assembleCommandHistoryItem(state);
    } else if (name == state.currentTag) {
        std::string text = trimmed(state.characters);
        if (!text.empty()) {
            if (name == "CommandNumber") state.currentCommand = std::move(text);
            else if (name == "Parameters") state.currentParameters = std::move(text);
            else if (name == "Object") state.currentObject = std::move(text);
            else if (name == "IdCounters") state.currentIdCounters = std::move(text);
            else if (name == "ObjectName") state.currentObjectName = std::move(text);
            else if (name == "Check") state.currentCheck = std::move(text);
        }
    }
    state.characters.clear();
}

void characters(void* context, const xmlChar* text, int length)
{
    ReaderState& state = stateOf(context);
    if (state.stopped) return;
    // This can arrive in several pieces per text run, which accumulate until the element ends.
    state.characters.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

// A journal never declares a document type: its entities could only be an attack.
void internalSubset(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    // Any internal subset stops the parse at once, and the journal is marked damaged after
    // parsing.
    ReaderState& state = stateOf(context);
    state.refusedDeclaration = true;
    state.stopped = true;
    xmlStopParser(state.context);
}

void structuredError(void* context, xmlErrorPtr error)
{
    ReaderState& state = stateOf(context);
    // Only the first error is kept; later ones, and any after a clean end, are ignored.
    if (!error || !state.journal.error.empty() || state.cleanEnd) return;
    state.stopped = true;
    // The one clean end: the unclosed root runs out with nothing else open.
    // Every journal ends so; it is no error and nothing to report.
    if (error->code == XML_ERR_DOCUMENT_END && state.openElements.size() <= 1) {
        // For example, text cut after "<Log><LogEntry>" still has two elements open, so it is
        // damage rather than a clean end.
        state.cleanEnd = true;
        return;
    }
    std::string message = error->message ? trimmed(error->message) : std::string();
    state.journal.error = "Error " + std::to_string(error->code) + ", Description: " + message +
                          ", Line: " + std::to_string(error->line) + ", Column: " + std::to_string(error->int2);
    state.journal.errorLine = error->line;
    state.journal.damaged = true;
}

} // namespace

CommandJournal readCommandJournal(std::string_view text)
{
    ReaderState state;
    // A journal made but never written to (a stop between the two) holds nothing.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return state.journal;
    bool cut = false;
    // Text beyond the cap is never parsed, and the cut marks the journal damaged below even if the
    // rest ends cleanly.
    if (text.size() > kMaxJournalBytes) {
        text = text.substr(0, kMaxJournalBytes);
        cut = true;
    }

    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = startElement;
    handler.endElementNs = endElement;
    handler.characters = characters;
    handler.cdataBlock = characters;
    handler.internalSubset = internalSubset;
    handler.serror = structuredError;

    // The whole text is pushed in one call with terminate set, so the unclosed root ends in an
    // XML_ERR_DOCUMENT_END error rather than a wait for more input.
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
    if (!context) {
        state.journal.damaged = true;
        return state.journal;
    }
    context->_private = &state;
    state.context = context;
    // NONET keeps the parser off the network. NOERROR and NOWARNING silence libxml2's own output,
    // while errors still reach serror.
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseChunk(context, text.data(), static_cast<int>(text.size()), 1);
    // From here state.context points to freed memory, and only the journal is read below.
    xmlFreeParserCtxt(context);

    if (state.refusedDeclaration || cut) state.journal.damaged = true;
    // Entries read whole, replayable or not, against what the header counted.
    const long whole = static_cast<long>(state.journal.items.size() + state.journal.failingCheck.size()) +
                       state.journal.unreadableEntries;
    if (state.journal.recordedEntries && whole < *state.journal.recordedEntries)
        state.journal.missingEntries = *state.journal.recordedEntries - whole;
    if (state.refusedDeclaration && state.journal.error.empty())
        state.journal.error = "Error 0, Description: document type declaration refused, Line: 1, Column: 1";
    return state.journal;
}

CommandJournal readCommandJournalFile(const std::string& path)
{
    // What is no regular file (a FIFO would block the reading for ever) is
    // no journal: damage.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A path whose status cannot be read, or that does not exist, gives an empty journal that is
    // not damaged.
    if (error || !std::filesystem::exists(status)) return {};
    if (!std::filesystem::is_regular_file(status)) {
        CommandJournal refused;
        refused.damaged = true;
        refused.error = "Error 0, Description: not a regular file, Line: 0, Column: 0";
        return refused;
    }
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as no journal, not as damage.
    if (!file) return {};
    std::string text;
    char buffer[65536];
    // Reads 64 KiB blocks until end of file or just past the cap, so an over-long file reaches
    // readCommandJournal oversized and is marked cut.
    while (file && text.size() <= kMaxJournalBytes) {
        file.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    return readCommandJournal(text);
}

} // namespace ch
