/*
 * Reads a bank statement text export into import lines, one per record. The constructor finds the
 * columns for each role, from the definition when one is given and otherwise from a fixed table,
 * and caches them in mColumns. Import makes two passes. The first reads the records, drops
 * unusable ones and counts them by reason in mSummary. After the amounts of all kept records have
 * chosen a shared notation in mNotation, the second pass turns each record into a line through
 * importRecord. importRecord updates mSignRows and mSignMatched, which Import reads back once all
 * lines are made. ImportOneRecord skips the first pass and uses mNotation as the last Import left
 * it.
 */
#include "import/CDexiaTableData.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "import/DefinitionDate.h"
#include "import/ImportDefinition.h"
#include "import/ImportDocument.h"
#include "import/ImportLookups.h"
#include "import/ImportText.h"
#include "import/StatementAmount.h"
#include "model/foundation/CDate.h"
#include "model/foundation/DateYears.h"
#include "model/foundation/CErrorManager.h"

namespace ch {

namespace {

// A partner name shorter than this many characters gets the communication appended in the title.
constexpr std::size_t kShortPartnerName = 20;

// The columns of the bank export when no definition says otherwise.
const std::vector<std::pair<std::string_view, std::uint32_t>>& fallbackColumns()
{
    using namespace definition_key;
    // Built once. The positions are zero-based field indices. Roles missing from this table (sign,
    // type code, out and in amounts) have no column when there is no definition.
    static const std::vector<std::pair<std::string_view, std::uint32_t>> table = {
        {kOwnAccountNumberColumn, 0}, {kBookingDateColumn, 1},  {kTransactionRefColumn, 2},
        {kCounterpartyAccountNumberColumn, 3}, {kCounterpartyNameColumn, 4}, {kCounterpartyStreetColumn, 5},
        {kCounterpartyCityColumn, 6}, {kCommunicationColumn, 7}, {kValueDateColumn, 8},
        {kAmountColumn, 9},           {kCurrencyCodeColumn, 10},
    };
    return table;
}

// Sign texts compare as written, composed, without blanks around them; the
// case counts.
bool sameSignText(std::string_view file, std::string_view definition)
{
    // Example: " CR" matches "CR", but "cr" does not match "CR".
    return composedText(trimmedText(withPlainBlanks(file))) == composedText(trimmedText(withPlainBlanks(definition)));
}

std::string cutTitle(std::string text)
{
    // Texts of at most kTitleLength - 1 characters are kept whole; longer ones are passed to
    // firstCharacters for kTitleLength characters.
    return characterCount(text) > CDexiaTableData::kTitleLength - 1 ? firstCharacters(text, CDexiaTableData::kTitleLength)
                                                                    : text;
}

} // namespace

CDexiaTableData::CDexiaTableData(std::string_view text, const Dictionary* definition, ImportDocument* document)
    : CTextTableData(text, definition), theDocument(document)
{
    // Quoted line breaks stay inside one record, so a communication may hold '\n'. The title later
    // turns these into spaces.
    setJoinsQuotedLineBreaks(true);
    using namespace definition_key;
    // Every role is cached, including those only a definition can give; a role with no column is
    // stored as none.
    for (const std::string_view role :
         {kOwnAccountNumberColumn, kBookingDateColumn, kTransactionRefColumn, kCounterpartyAccountNumberColumn,
          kCounterpartyNameColumn, kCounterpartyStreetColumn, kCounterpartyCityColumn, kCommunicationColumn,
          kValueDateColumn, kAmountColumn, kCurrencyCodeColumn, kSignColumn, kTransactionTypeCodeColumn,
          kOutAmountColumn, kInAmountColumn})
        mColumns.emplace(std::string(role), GetPostitionForField(role));
}

std::optional<std::vector<std::uint32_t>> CDexiaTableData::GetPostitionForField(std::string_view key) const
{
    // When a definition is present it alone decides. The fallback table is not used even for roles
    // the definition leaves out.
    if (const Dictionary* own = definition()) return definitionColumns(*own, key);
    for (const auto& [role, column] : fallbackColumns())
        if (role == key) return std::vector<std::uint32_t>{column};
    return std::nullopt;
}

std::string CDexiaTableData::constructStringFromArrayIndices(const std::optional<std::vector<std::uint32_t>>& columns,
                                                             const std::vector<std::string>& fields) const
{
    std::string text;
    if (!columns) return text;
    bool first = true;
    for (const std::uint32_t column : *columns) {
        // Columns past the end of the record are skipped. Example: columns {4, 7} on a record of
        // six fields give field 4 alone, and several columns that are found are joined by one
        // space.
        if (column >= fields.size()) continue;
        if (!first) text += ' ';
        text += unquoted(fields[column]);
        first = false;
    }
    return text;
}

std::string CDexiaTableData::roleText(std::string_view key, const std::vector<std::string>& fields) const
{
    const auto columns = mColumns.find(key);
    // Roles that are not cached are resolved on each call.
    return constructStringFromArrayIndices(columns != mColumns.end() ? columns->second : GetPostitionForField(key),
                                           fields);
}

std::vector<CImpTItem::Ptr> CDexiaTableData::Import()
{
    std::vector<CImpTItem::Ptr> lines;
    // A definition with a reported problem stops the import before any record is read, and an
    // empty list is returned.
    if (const Dictionary* own = definition(); own && !definitionProblem(*own).empty()) {
        CErrorManager::RaiseError(kUnusableDefinitionError);
        return lines;
    }
    // The summary and the notation are reset, so a second Import starts from nothing.
    mSummary = Summary();
    mNotation.reset();
    const bool datesNamed = hasDateColumn();
    std::map<std::size_t, std::size_t> fieldCounts;
    std::vector<Row> records;
    // The lines of the records left out for too few or too many fields.
    std::vector<std::size_t> outsideRange;
    std::uint64_t number = 0;
    while (hasNextRecord()) {
        // The number is one-based and taken before fetching, so a record spanning several lines
        // reports its first line.
        const std::size_t lineNumber = nextLineIndex() + 1;
        std::optional<std::vector<std::string>> written = fetchNextRecordAsWritten();
        if (!written) break;
        ++number;
        ++mSummary.records;
        const std::size_t count = written->size();
        // Skipped leading records still count in mSummary.records, but not in the field counts.
        if (number <= recordsToSkip()) continue;
        // A row of nothing but separators holds nothing to lose.
        if (std::all_of(written->begin(), written->end(), [](const std::string& f) { return trimmedText(f).empty(); }))
            continue;
        // Rows of only blanks are left out of the field counts as well.
        ++fieldCounts[count];
        // Texts the model's 8-bit fields cannot hold are brought into their
        // reach; signs and amounts are read as written.
        std::vector<std::string> fields = *written;
        // Only this copy is converted. written keeps the original text for signs, amounts and the
        // check of lost texts.
        for (std::string& field : fields) field = inDestinationEncoding(field);
        // fewestFields is never below minimumFields, so every record that is too short ends here
        // and goes to ImportHeaderData. The test below therefore counts in outsideFieldRange only
        // records with too many fields.
        if (count < fewestFields()) {
            ImportHeaderData(fields);
            outsideRange.push_back(lineNumber);
            continue;
        }
        if (count < minimumFields() || count > maximumFields()) {
            ++mSummary.outsideFieldRange;
            outsideRange.push_back(lineNumber);
            continue;
        }
        if (datesNamed) {
            const auto [booking, value] = dateTexts(fields);
            // A record is dropped only when neither date reads, and dateTexts has already let each
            // date borrow the other. Of the two reasons the larger one in UnreadDate's order is
            // kept; only the year and pattern reasons record the line.
            if (dateOf(booking) == 0 && dateOf(value) == 0) {
                const std::optional<std::string> pattern = datePattern();
                const UnreadDate why =
                    std::max(whyNoDefinitionDate(booking, pattern), whyNoDefinitionDate(value, pattern));
                if (why == UnreadDate::YearOutOfRange) mSummary.yearOutOfRange.push_back(lineNumber);
                else if (why == UnreadDate::OtherThanPattern) mSummary.notAsPattern.push_back(lineNumber);
                else ++mSummary.withoutDate;
                continue;
            }
        }
        records.push_back({std::move(fields), std::move(*written), lineNumber});
    }
    // Among the statement lines such a row is one lost; before the first and
    // after the last it is a heading or a total.
    for (const std::size_t line : outsideRange) {
        if (!records.empty() && line > records.front().line && line < records.back().line)
            mSummary.leftOutLines.push_back(line);
        else
            ++mSummary.unreadRows;
    }
    std::size_t most = 0;
    // The map runs in ascending field count, and only a strictly larger number of rows replaces
    // the choice, so ties go to the smaller count. A count of 0 is never chosen.
    for (const auto& [count, rows] : fieldCounts)
        if (rows > most && count > 0) {
            most = rows;
            mSummary.mostCommonFieldCount = count;
        }

    // The file's amounts as a whole decide their notation.
    using namespace definition_key;
    std::vector<std::string> amounts;
    // Each record adds three texts, empty ones included, taken from its written fields.
    for (const Row& row : records)
        for (const std::string_view role : {kAmountColumn, kOutAmountColumn, kInAmountColumn})
            amounts.push_back(amountWithoutCurrency(roleText(role, row.written)).amount);
    mNotation = otherNotationForMost(amounts);
    // When no other notation wins, the summary instead records whether the amounts read both ways.
    if (mNotation) mSummary.otherNotation = mNotation->decimal;
    else mSummary.readBothWays = amountReadBothWays(amounts);

    // These are reset before the second pass; importRecord increments them.
    mSignRows = 0;
    mSignMatched = false;
    lines.reserve(records.size());
    for (const Row& row : records) {
        CImpTItem::Ptr line = importRecord(row.fields, row.written);
        if (line->amountUnread()) ++mSummary.unreadAmounts;
        lines.push_back(std::move(line));
    }
    // mSignRows grows only for rows that have sign text, which requires a definition with a sign
    // column, so definition() is not null here. Both sign texts are reported when no row's sign
    // matched either of them.
    if (mSignRows > 0 && !mSignMatched) {
        const Dictionary& own = *definition();
        mSummary.unmatchedSigns = {definitionText(own, kExpenseSign).value_or(std::string()),
                                   definitionText(own, kIncomeSign).value_or(std::string())};
    }
    return lines;
}

std::uint32_t CDexiaTableData::fewestFields() const
{
    // A definition's own range decides: a statement of three columns is no heading.
    if (definition()) return std::max<std::uint32_t>(minimumFields(), 1);
    // Without a definition a record needs at least kFewestFieldsOfARecord fields before it is
    // taken for more than a heading.
    return std::max(minimumFields(), kFewestFieldsOfARecord);
}

bool CDexiaTableData::hasDateColumn() const
{
    using namespace definition_key;
    for (const std::string_view role : {kBookingDateColumn, kValueDateColumn}) {
        const auto columns = mColumns.find(role);
        if (columns != mColumns.end() && columns->second && !columns->second->empty()) return true;
    }
    return false;
}

std::pair<std::string, std::string> CDexiaTableData::dateTexts(const std::vector<std::string>& fields) const
{
    using namespace definition_key;
    std::string booking = roleText(kBookingDateColumn, fields);
    std::string value = roleText(kValueDateColumn, fields);
    // Example: booking "" and value "01/02" give "01/02" for both. Booking "1" and value "" give
    // "" for both.
    if (characterCount(booking) < 2) booking = value;
    if (characterCount(value) < 2) value = booking;
    return {booking, value};
}

std::optional<std::string> CDexiaTableData::datePattern() const
{
    const Dictionary* own = definition();
    // Without a definition there is no pattern to pass to definitionDate.
    return own ? definitionText(*own, definition_key::kDateFormat) : std::nullopt;
}

DateT CDexiaTableData::dateOf(std::string_view text) const
{
    return definitionDate(text, datePattern());
}

CImpTItem::Ptr CDexiaTableData::ImportOneRecord(const std::vector<std::string>& fields)
{
    // Both kinds of role read the same fields, so no conversion into the destination encoding
    // happens on this path.
    return importRecord(fields, fields);
}

CImpTItem::Ptr CDexiaTableData::importRecord(const std::vector<std::string>& fields,
                                             const std::vector<std::string>& written)
{
    using namespace definition_key;
    const std::string ownAccount = roleText(kOwnAccountNumberColumn, fields);
    const std::string reference = roleText(kTransactionRefColumn, fields);
    const std::string counterpartyNumber = roleText(kCounterpartyAccountNumberColumn, fields);
    const std::string partnerName = roleText(kCounterpartyNameColumn, fields);
    const std::string street = roleText(kCounterpartyStreetColumn, fields);
    const std::string city = roleText(kCounterpartyCityColumn, fields);
    const std::string communication = roleText(kCommunicationColumn, fields);
    // Amounts are read from the written text. The other roles come from the converted fields.
    const std::string amountText = roleText(kAmountColumn, written);
    const std::string outText = roleText(kOutAmountColumn, written);
    const std::string inText = roleText(kInAmountColumn, written);
    std::string currency = roleText(kCurrencyCodeColumn, fields);
    for (const std::string_view role :
         {kCounterpartyNameColumn, kCounterpartyStreetColumn, kCounterpartyCityColumn, kCommunicationColumn})
        if (roleText(role, fields) != roleText(role, written)) mSummary.textsNotHeld = true;

    const Dictionary* own = definition();
    std::optional<std::string> signText;
    std::string expenseSign;
    std::optional<std::string> incomeSign;
    // A sign is read only when the definition has a sign column. A missing expense sign becomes an
    // empty string, while a missing income sign stays none.
    if (own && own->contains(kSignColumn)) {
        signText = roleText(kSignColumn, written);
        expenseSign = definitionText(*own, kExpenseSign).value_or(std::string());
        incomeSign = definitionText(*own, kIncomeSign);
    }
    std::string typeDescription;
    if (own && own->contains(kTransactionTypeCodeColumn)) {
        const std::string code = roleText(kTransactionTypeCodeColumn, fields);
        const Array* tables = (*own)[kTransactionTypeDescriptions].asArray();
        if (!code.empty() && tables) {
            // Every table that knows the code replaces the description: the last one wins.
            for (const Value& table : *tables)
                if (const std::string* description = table[code].asString()) typeDescription = *description;
        }
    }

    auto line = std::make_shared<CImpTItem>();
    line->setMOurAccountNumber(ownAccount);

    // The same date texts as the date check in Import, so a kept record always has at least one
    // readable date.
    const auto [bookingText, valueText] = dateTexts(fields);
    line->setMBookingDate(dateOf(bookingText));
    line->setMOriginalBookingDate(bookingText);
    line->setMValueDate(dateOf(valueText));
    line->setMOriginalValueDate(valueText);

    line->setMDocumentRef(reference);
    line->setMForeignAccountNumber(counterpartyNumber);
    line->setMPartnerName(partnerName);
    line->setMPartnerAdress(street);
    line->setMPartnerCity(city);
    line->setMTransactionDescription(communication);

    // An empty column says nothing; a text that does not read is marked. A
    // currency's sign or code beside the digits is no part of the amount
    // but names its currency.
    std::string markedCurrency;
    auto amountOf = [&](const std::string& text) -> std::optional<double> {
        // An empty column reads as 0 rather than as unread, so an empty out column simply passes
        // on to the in column.
        if (trimmedText(text).empty()) return 0.0;
        const AmountWithCurrency split = amountWithoutCurrency(text);
        // Read in the file's notation; a line the user writes otherwise is read so.
        std::optional<double> amount = mNotation ? amountInNotation(split.amount, *mNotation) : std::nullopt;
        if (!amount) amount = statementAmount(split.amount);
        // Only the first amount that reads and carries a currency sets the marked currency. The
        // out text is read first, so its mark wins over the in text's.
        if (amount && !split.currency.empty() && markedCurrency.empty()) {
            // The books' currency of that sign, else of that code; else the code, to be chosen.
            const bool signKnown = theDocument && currencyForSymbol(theDocument->books(), split.mark);
            markedCurrency = signKnown ? split.mark : split.currency;
        }
        return amount;
    };
    auto unread = [&](const std::string& text) {
        line->setMAmount(0.0);
        line->setMOriginalAmount(text);
        line->setAmountUnread(text);
    };
    const std::optional<double> outAmount = amountOf(outText);
    const std::optional<double> inAmount = amountOf(inText);
    // Example: out "12,50" with in "" gives -12.50 and original "-12,50". Out "" and in "" with
    // amount "100", and a sign matching the expense sign, gives -100.
    if (!outAmount) {
        unread(outText);
    } else if (*outAmount != 0.0) {
        // Money out is negative, whether the bank wrote the sign or not.
        line->setMAmount(-std::fabs(*outAmount));
        // The minus is added to the original only when the trimmed text does not already start
        // with one.
        line->setMOriginalAmount(trimmedText(outText).starts_with('-') ? outText : "-" + outText);
    } else if (!inAmount) {
        unread(inText);
    } else if (*inAmount != 0.0) {
        line->setMAmount(*inAmount);
        line->setMOriginalAmount(inText);
    } else if (!amountText.empty() || (outText.empty() && inText.empty())) {
        const std::string original = signText ? amountText + " " + *signText : amountText;
        if (const std::optional<double> read = amountOf(amountText)) {
            double amount = *read;
            if (signText) {
                const bool expense = sameSignText(*signText, expenseSign);
                if (expense) amount = -amount;
                ++mSignRows;
                // Every row with sign text counts. The row counts as matched only when its sign
                // equals the expense sign or the income sign.
                if (expense || (incomeSign && sameSignText(*signText, *incomeSign))) mSignMatched = true;
            }
            line->setMAmount(amount);
            line->setMOriginalAmount(original);
        } else {
            unread(amountText);
            // This replaces the original that unread set, so the sign text appears in it as well.
            line->setMOriginalAmount(original);
        }
    } else {
        line->setMAmount(0.0);
        line->setMOriginalAmount(inText.empty() ? outText : inText);
    }

    // Without a currency column, the currency the amount is written with.
    const auto currencyColumns = mColumns.find(kCurrencyCodeColumn);
    // A currency column, even one empty on this record, keeps its text. The currency marked on the
    // amount is used only when no currency column exists.
    const bool currencyColumn =
        currencyColumns != mColumns.end() && currencyColumns->second && !currencyColumns->second->empty();
    if (!currencyColumn && !markedCurrency.empty()) currency = markedCurrency;
    // None named: the line takes the currency of the account it is booked on.
    line->setMCurrency(currency);
    line->setDocument(theDocument);

    std::string title;
    if (!typeDescription.empty()) {
        // Example: type "Transfer" and partner "Acme" give "Transfer : Acme", cut to the title
        // length. A partner name of 20 or more characters stands alone, without the communication.
        title = partnerName.empty() ? typeDescription : cutTitle(typeDescription + " : " + partnerName);
    } else if (!partnerName.empty()) {
        title = characterCount(partnerName) < kShortPartnerName ? partnerName + " : " + communication : partnerName;
        title = cutTitle(title);
    } else {
        title = cutTitle(communication);
    }
    // A quoted line break belongs to the communication, not to the one-line title.
    std::replace(title.begin(), title.end(), '\n', ' ');
    line->setMTitle(title);
    // This runs last, after every field of the line has been set.
    line->autoComplete();
    return line;
}

} // namespace ch
