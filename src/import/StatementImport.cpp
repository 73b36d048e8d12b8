/*
 * Turns the bytes of a statement file into imported lines and notes for the user. readStatement
 * picks readDelimited, readQif or readOfx by format. Each of these runs its reader on the document
 * and turns that reader's summary into localized messages. readStatement then adds the errors
 * gathered meanwhile, a character-set notice when some line's texts don't fit the books, and a
 * closing note when the file gave nothing at all.
 */
#include "import/StatementImport.h"

#include <algorithm>
#include <charconv>

#include "document/app/CharacterSetNotice.h"
#include "import/CDexiaTableData.h"
#include "import/COFXParser.h"
#include "import/CQuickenData.h"
#include "import/GatheredErrors.h"
#include "import/ImportDefinition.h"
#include "import/ImportText.h"
#include "import/StatementText.h"
#include "platform/core/locale_settings.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"

namespace ch {

namespace {

std::string message(std::string_view key, std::initializer_list<FormatArg> args = {})
{
    // Looks up the localized text for the key and fills in the arguments.
    return formatMessage(localized(key), args);
}

long count(std::size_t n)
{
    return static_cast<long>(n);
}

// A value as the user writes numbers, ungrouped: "40000", "35,5".
std::string plainAmountText(double value)
{
    char buffer[64];
    // to_chars writes the shortest form with no grouping; if it fails, the text is empty.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, currentLocaleSettings().decimalSeparator);
    return text;
}

// The user's settings could not read some amounts: those lines wait for one.
void noteUnreadAmounts(std::size_t unread, std::vector<std::string>& notes)
{
    if (unread > 0) notes.push_back(message("315", {count(unread)}));
}

StatementImportResult readDelimited(std::string_view bytes, ImportDocument& document, const Dictionary* definition)
{
    CDexiaTableData reader(statementText(bytes), definition, &document);
    StatementImportResult result;
    result.lines = reader.Import();
    // Lines are imported before the definition is checked. When the definition has a problem, the
    // result holds the lines and the error with no notes.
    if (definition && !definitionProblem(*definition).empty()) {
        result.error = CDexiaTableData::kUnusableDefinitionError;
        return result;
    }
    const CDexiaTableData::Summary& summary = reader.summary();
    // The note keyed 311 comes only when nothing was imported, some rows had a field count outside
    // the range and no row lacked a date. Otherwise unread rows get the unread-rows note.
    if (result.lines.empty() && summary.outsideFieldRange > 0 && summary.withoutDate == 0)
        result.notes.push_back(message("311", {count(summary.outsideFieldRange), count(reader.minimumFields()),
                                               count(reader.maximumFields()), count(summary.mostCommonFieldCount)}));
    else if (summary.unreadRows > 0)
        result.notes.push_back(message(
            "DELIMITEDROWSUNREAD", {count(summary.unreadRows),
                                    count(reader.fewestFields()),
                                    count(reader.maximumFields())}));
    if (!summary.leftOutLines.empty())
        result.notes.push_back(message("DELIMITEDROWSLEFTOUT", {lineNumberList(summary.leftOutLines),
                                                                count(reader.fewestFields()),
                                                                count(reader.maximumFields())}));
    if (summary.withoutDate > 0) result.notes.push_back(message("314", {count(summary.withoutDate)}));
    if (!summary.yearOutOfRange.empty())
        result.notes.push_back(message("412", {lineNumberList(summary.yearOutOfRange)}));
    if (!summary.notAsPattern.empty())
        result.notes.push_back(message("605", {definitionText(*definition, definition_key::kDateFormat).value_or(""),
                                               lineNumberList(summary.notAsPattern)}));
    if (summary.unmatchedSigns) {
        const auto& [expense, income] = *summary.unmatchedSigns;
        // An empty income sign picks the single-sign message; otherwise both signs are named.
        result.notes.push_back(income.empty() ? message("DELIMITEDSIGNUNMATCHED", {expense})
                                              : message("DELIMITEDSIGNSUNMATCHED", {expense, income}));
    }
    if (!summary.otherNotation.empty()) {
        // otherNotation holds the decimal separator of the notation used: "," picks the
        // decimal-comma note, and anything else picks the decimal-point note.
        const bool comma = summary.otherNotation == ",";
        result.notes.push_back(message(comma ? "DELIMITEDDECIMALCOMMA" : "DELIMITEDDECIMALPOINT"));
    }
    // Both values are written the way the user writes numbers, so they can be set against the text
    // as it appears in the file.
    if (const auto& both = summary.readBothWays)
        result.notes.push_back(message("415", {both->text, plainAmountText(both->inUserNotation),
                                               plainAmountText(both->inOtherNotation)}));
    noteUnreadAmounts(summary.unreadAmounts, result.notes);
    // The reader brought them into the character set's reach already: as
    // question marks.
    if (summary.textsNotHeld) result.notes.push_back(delimitedCharacterSetNotice());
    return result;
}

StatementImportResult readQif(std::string_view bytes, ImportDocument& document)
{
    // QIF uses no definition, so nullptr is passed.
    CQuickenData reader(statementText(bytes), nullptr, &document);
    StatementImportResult result;
    result.lines = reader.Import();
    // The error and notes come straight from the reader, and the notes added here follow them.
    result.error = reader.error();
    result.notes = reader.notes();
    // The key 313 note is also used when an OFX file is cut short; it carries the number of lines
    // read.
    if (reader.endsInsideRecord()) result.notes.push_back(message("313", {count(result.lines.size())}));
    noteUnreadAmounts(reader.unreadAmounts(), result.notes);
    return result;
}

StatementImportResult readOfx(std::string_view bytes, ImportDocument& document)
{
    OfxReadResult read = COFXParser::parseBytes(bytes, &document);
    StatementImportResult result;
    result.lines = std::move(read.lines);
    result.error = read.error;
    // On an OFX error the lines are returned with no notes.
    if (result.error != 0) return result;
    if (read.truncated) result.notes.push_back(message("313", {count(result.lines.size())}));
    if (read.leftOut > 0)
        result.notes.push_back(message("OFXPARTUNREAD", {count(read.leftOut), count(result.lines.size())}));
    // The key 312 note comes only when no ordinary statement was read but an investment statement
    // was.
    if (read.statements == 0 && read.investmentStatement) result.notes.push_back(message("312"));
    if (!read.mendedLines.empty()) result.notes.push_back(message("OFXMENDED", {lineNumberList(read.mendedLines)}));
    if (!read.linesWithoutAmount.empty())
        result.notes.push_back(message("OFXNOAMOUNT", {lineNumberList(read.linesWithoutAmount)}));
    if (!read.yearOutOfRange.empty()) result.notes.push_back(message("411", {lineNumberList(read.yearOutOfRange)}));
    noteUnreadAmounts(read.unreadAmounts, result.notes);
    return result;
}

// Whether the books' character set holds the texts of every line that are stored.
bool textsHeld(const std::vector<CImpTItem::Ptr>& lines)
{
    // An empty list counts as held.
    return std::all_of(lines.begin(), lines.end(), [](const CImpTItem::Ptr& line) {
        return characterSetHoldsAll({line->mTitle(), line->mTransactionDescription(), line->mPartnerName(),
                                     line->mPartnerAdress(), line->mPartnerCity()});
    });
}

} // namespace

StatementLines statementLines(const std::vector<CImpTItem::Ptr>& lines)
{
    return StatementLines(lines.begin(), lines.end());
}

StatementImportResult readStatement(std::string_view bytes, StatementFormat format, ImportDocument& document,
                                    const Dictionary* definition)
{
    // gathered exists before the reader runs and is finished after it, so its notes follow the
    // reader's own.
    GatheredErrors gathered;
    StatementImportResult result;
    switch (format) {
    case StatementFormat::Delimited: result = readDelimited(bytes, document, definition); break;
    case StatementFormat::Qif: result = readQif(bytes, document); break;
    case StatementFormat::Ofx: result = readOfx(bytes, document); break;
    }
    for (std::string& note : gathered.finish()) result.notes.push_back(std::move(note));
    // The notice is not added again when an equal note is already in the list.
    if (!textsHeld(result.lines)) {
        std::string notice = characterSetNotice();
        if (std::find(result.notes.begin(), result.notes.end(), notice) == result.notes.end())
            result.notes.push_back(std::move(notice));
    }
    // A file that gives nothing says so, unless an error said why already.
    if (result.lines.empty() && result.error == 0 && result.notes.empty()) result.notes.push_back(message("310"));
    return result;
}

} // namespace ch
