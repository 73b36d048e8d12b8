/*
 * Checks the text of an argument object as it is read back. While an ArgumentTextCheck lives, each
 * key read through noteRead is recorded, and its value is tested against the kind expected for it.
 * Transactions and colours are tested against their own key tables, down to each line of the from,
 * to and for lists. Checks nest per thread through gCurrent and mOuter, so a read reaches only the
 * newest one. Once the reading is done, damage reports the first bad value noted, or else any
 * top-level key of the parsed text that no read claimed.
 */
#include "document/arguments/ArgumentTextCheck.h"

#include <cctype>
#include <charconv>
#include <map>

#include "bridge/CDebetItem.h"
#include "bridge/CNonVisualDataItem.h"
#include "bridge/CRcrTItem.h"
#include "bridge/CTrnSItem.h"
#include "bridge/TransactionAsBooked.h"
#include "document/CutTransactionLinks.h"
#include "model/foundation/CDate.h"
#include "model/foundation/DateYears.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/old_style_plist.h"

namespace ch {
namespace {

using Kind = ArgumentTextCheck::Kind;
using KeyKinds = std::map<std::string, Kind, std::less<>>;

// The innermost live check on this thread. Each check keeps the one it replaced in mOuter, so
// checks nest and a read is noted only by the newest.
thread_local ArgumentTextCheck* gCurrent = nullptr;

// The top-level key naming the argument's class. damage lets it pass even though no read notes it.
constexpr std::string_view kClassKey = "ArgumentClass";

std::string_view trimmed(std::string_view text)
{
    // All-blank or empty text gives an empty view.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // Length is last minus first plus one: for "  12 " first is 2 and the last non-blank is 3, so
    // 3 - 2 + 1 = 2 gives "12".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool isInteger(std::string_view text)
{
    text = trimmed(text);
    // One sign at most, then at least one digit: "-" alone or "1.5" fails, " +12 " passes. No
    // range is checked.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isNumber(std::string_view text)
{
    text = trimmed(text);
    // from_chars takes a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: "12abc" stops at 'a' and fails, while "1e3" passes.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool isFlag(std::string_view text)
{
    // Any integer counts as a flag, as do yes, no, true and false in any case, with blanks around
    // them.
    if (isInteger(text)) return true;
    std::string word(trimmed(text));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "yes" || word == "no" || word == "true" || word == "false";
}

bool isDay(std::string_view text)
{
    // Only whole numbers can be days. Zero or below passes without a date check; a positive number
    // must also be a valid date number.
    if (!isInteger(text)) return false;
    const long long date = Value(std::string(text)).toLong();
    // Compared before the cut to a date number: 2^32 more than a day is no day.
    return date <= 0 || (date <= kLastDateNumber && CDate::IsValidDate(static_cast<DateT>(date)));
}

// The keys of the transaction dictionary, of a recurring one included
// (CTrnSItem and CRcrTItem write them), and of its lines.
const KeyKinds& transactionKeys()
{
    // Built once, on first use, and shared after that.
    static const KeyKinds keys = [] {
        namespace key = transaction_key;
        namespace recurring = recurring_key;
        KeyKinds made = {
            {std::string(kPropertyObjectType), Kind::Text},    {std::string(kPropertyObjectName), Kind::Text},
            {std::string(kPropertyObjectDescription), Kind::Text},
            {std::string(key::kDate), Kind::Date},             {std::string(key::kName), Kind::Text},
            {std::string(key::kDescription), Kind::Text},      {std::string(key::kCurrencyId), Kind::Integer},
            {std::string(key::kCurrencySymbol), Kind::Text},   {std::string(key::kAmount), Kind::Number},
            {std::string(key::kDocumentReference), Kind::Text}, {std::string(key::kIsApproved), Kind::Flag},
            {std::string(key::kVATNr), Kind::Text},            {std::string(key::kBudgetOneOff), Kind::Flag},
            {std::string(key::kReferenceObjectId), Kind::Integer}, {std::string(key::kSpecialType), Kind::Integer},
            {std::string(key::kDocumentId), Kind::Integer},    {std::string(key::kTransactionType), Kind::Integer},
            {std::string(key::kLocalAmount), Kind::Number},
            {std::string(recurring::kRecurringType), Kind::Integer}, {std::string(recurring::kOnOff), Kind::Flag},
            {std::string(recurring::kAutomaticApproval), Kind::Flag},
            {std::string(recurring::kDayOfMonth), Kind::Integer}, {std::string(recurring::kWeekType), Kind::Integer},
            {std::string(recurring::kMonthlyType), Kind::Integer},
            {std::string(recurring::kNumberOfTimesPerYear), Kind::Integer},
            {std::string(recurring::kLastGeneratedOn), Kind::Date},
            // The lines: checked by problemOfTransaction.
            {std::string(key::kFromList), Kind::Any}, {std::string(key::kToList), Kind::Any},
            {std::string(key::kForList), Kind::Any},
            // What a Cut kept of the transaction's links, read by the Paste
            // that books it again, which takes only what it recognises.
            {std::string(key::kCutLinks), Kind::Any},
            // A Paste that books the cut back ends its wait, replayed too.
            {std::string(key::kCutPastedBack), Kind::Flag},
        };
        // One integer key per weekday name, then twelve date keys: the prefix followed by 1 to 12.
        // emplace leaves a key already in the table as it was.
        for (std::string_view day : recurring::kWeekdays) made.emplace(std::string(day), Kind::Integer);
        for (int number = 1; number <= 12; ++number)
            made.emplace(std::string(recurring::kDateOfYearPrefix) + std::to_string(number), Kind::Date);
        return made;
    }();
    return keys;
}

const KeyKinds& lineKeys()
{
    // The keys each line of the from, to and for lists may hold.
    static const KeyKinds keys = {
        {std::string(kPropertyObjectType), Kind::Text},   {std::string(kPropertyObjectName), Kind::Text},
        {std::string(kPropertyObjectDescription), Kind::Text}, {std::string(line_key::kAccountId), Kind::Integer},
        {std::string(line_key::kAccountName), Kind::Text}, {std::string(line_key::kCurrencyId), Kind::Integer},
        {std::string(line_key::kCurrencySymbol), Kind::Text}, {std::string(line_key::kAmount), Kind::Number},
        {std::string(line_key::kLocalAmount), Kind::Number},
    };
    return keys;
}

const KeyKinds& colourKeys()
{
    // The four colour components, each a number. Any other key in a colour is unknown.
    static const KeyKinds keys = {
        {"red", Kind::Number}, {"green", Kind::Number}, {"blue", Kind::Number}, {"alpha", Kind::Number}};
    return keys;
}

std::string shown(const Value& value)
{
    // Text is shown as it is and anything else in its own text form, for the messages.
    if (const std::string* text = value.asString()) return *text;
    return value.toString();
}

// Why the value is no value of the kind; none when it is one.
std::optional<std::string> problemOf(std::string_view key, const Value& value, Kind kind);

std::optional<std::string> problemOfDictionary(const Value& value, const KeyKinds& keys)
{
    const Dictionary* dictionary = value.asDictionary();
    // A value that should be a dictionary but is not fails as a whole with ROLLFORWARDNOTRUN.
    if (!dictionary) return localized("ROLLFORWARDNOTRUN");
    // Entries are visited in the dictionary's own order. The first unknown key or wrongly kinded
    // value is the problem returned.
    for (const auto entry : *dictionary) {
        const auto known = keys.find(entry.key);
        if (known == keys.end()) return formatMessage(localized("ROLLFORWARDUNKNOWNKEY"), {entry.key});
        if (std::optional<std::string> problem = problemOf(entry.key, entry.value, known->second)) return problem;
    }
    return std::nullopt;
}

std::optional<std::string> problemOfTransaction(const Value& value)
{
    // The transaction must first pass as a dictionary of known keys; that is also why asDictionary
    // below cannot be null.
    if (std::optional<std::string> problem = problemOfDictionary(value, transactionKeys())) return problem;
    for (std::string_view list : {transaction_key::kFromList, transaction_key::kToList, transaction_key::kForList}) {
        const Value* lines = value.asDictionary()->find(list);
        // A missing list is accepted. A list that is there must be an array, and each of its lines
        // a dictionary of line keys.
        if (!lines) continue;
        const Array* array = lines->asArray();
        if (!array) return localized("ROLLFORWARDNOTRUN");
        for (const Value& line : *array)
            if (std::optional<std::string> problem = problemOfDictionary(line, lineKeys())) return problem;
    }
    return std::nullopt;
}

std::optional<std::string> problemOf(std::string_view key, const Value& value, Kind kind)
{
    switch (kind) {
    // Any passes whatever it holds. Colour and Transaction go on into their own key tables.
    case Kind::Any:
        return std::nullopt;
    case Kind::Colour:
        return problemOfDictionary(value, colourKeys());
    case Kind::Transaction:
        return problemOfTransaction(value);
    default:
        break;
    }
    // Text takes any plain value, a number included, but no dictionary or array.
    if (kind == Kind::Text) {
        if (value.isDictionary() || value.isArray()) return localized("ROLLFORWARDNOTRUN");
        return std::nullopt;
    }
    // A value that is already a number passes for Integer, Number, Flag and Date alike; only text
    // is parsed.
    if (value.isNumber()) return std::nullopt;
    const std::string* text = value.asString();
    // Any kind not named here, Date among them, is parsed as a day. For example, an Amount given
    // as the text "12,5" fails isNumber and gives the NOTANUMBER message with the key and "12,5".
    const bool whole = text && (kind == Kind::Integer  ? isInteger(*text)
                                : kind == Kind::Number ? isNumber(*text)
                                : kind == Kind::Flag   ? isFlag(*text)
                                                       : isDay(*text));
    if (whole) return std::nullopt;
    return formatMessage(localized(kind == Kind::Date ? "ROLLFORWARDNOTADATE" : "ROLLFORWARDNOTANUMBER"),
                         {key, shown(value)});
}

} // namespace

ArgumentTextCheck::ArgumentTextCheck() : mOuter(gCurrent)
{
    // Makes this check the thread's current one. The destructor puts back the one saved in mOuter,
    // so checks must end in reverse order of their start, as scoped objects do.
    gCurrent = this;
}

ArgumentTextCheck::~ArgumentTextCheck()
{
    gCurrent = mOuter;
}

void ArgumentTextCheck::noteRead(std::string_view key, const Value* value, Kind kind)
{
    // A read made while no check is live is not noted.
    if (gCurrent) gCurrent->note(key, value, kind);
}

void ArgumentTextCheck::note(std::string_view key, const Value* value, Kind kind)
{
    // Every key is noted as read, even with a missing value or after a problem, so that damage
    // does not call it unknown.
    mRead.emplace(key);
    // Only the first problem is kept. A missing value is no problem here.
    if (mFirstDamage || !value) return;
    mFirstDamage = problemOf(key, *value, kind);
}

std::optional<std::string> ArgumentTextCheck::damage(std::string_view text) const
{
    // A bad value already met wins over any unknown key.
    if (mFirstDamage) return mFirstDamage;
    // The text is parsed again on its own. Only its top-level keys are looked at here; nested keys
    // were checked when their value was read.
    const ParseResult parsed = readOldStylePlist(text);
    const Dictionary* dictionary = parsed.value.asDictionary();
    if (!dictionary) return localized("ROLLFORWARDNOTRUN");
    for (const auto entry : *dictionary) {
        if (entry.key == kClassKey || mRead.contains(entry.key)) continue;
        return formatMessage(localized("ROLLFORWARDUNKNOWNKEY"), {entry.key});
    }
    return std::nullopt;
}

} // namespace ch
