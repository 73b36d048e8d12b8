/*
 * Parses the date and amount texts of QIF files and works out which notation a whole file uses.
 * dateFields splits a date text into three runs of digits, qifDate assigns them to year, month and
 * day by the requested order, and dateOf checks the values and packs them. qifDateOrderForAll
 * tries each order against every date text of a file. For amounts, decimalSign judges which
 * separator is the decimal one in a single text, qifUsesDecimalComma combines those judgments over
 * the file, and qifAmount parses each text with the separator chosen.
 */
#include "import/QifText.h"

#include <charconv>
#include <string>

#include "model/foundation/CDate.h"
#include "model/foundation/DateYears.h"

namespace ch {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// For each of the three fields: its value, how many digits it had (dateFields refuses more than
// four), and whether the third field followed an apostrophe.
struct DateFields {
    long value[3] = {0, 0, 0};
    std::size_t digits[3] = {0, 0, 0};
    bool apostropheYear = false;   // "'" before the last field
};

// Three runs of digits apart by separators; blanks pad anywhere.
std::optional<DateFields> dateFields(std::string_view text)
{
    DateFields fields;
    // field stays -1 until the first digit; each new run of digits after a blank or a separator
    // starts the next field.
    int field = -1;
    bool inDigits = false;
    char lastSeparator = 0;
    for (const char c : text) {
        if (isDigit(c)) {
            if (!inDigits) {
                if (++field > 2) return std::nullopt;
                // Only the separator seen last before the third run counts, so "1/5'19" sets the
                // flag and "1'5/19" does not.
                if (field == 2) fields.apostropheYear = lastSeparator == '\'';
                inDigits = true;
            }
            // More than four digits in one field rejects the text, which also keeps value small.
            if (++fields.digits[field] > 4) return std::nullopt;
            fields.value[field] = fields.value[field] * 10 + (c - '0');
        } else if (c == ' ' || c == '\t') {
            // Blanks end a run without counting as a separator, so "1 5 2019" gives three fields,
            // while "20 19" is split into two.
            inDigits = false;
        } else if (c == '/' || c == '.' || c == '-' || c == '\'') {
            if (field < 0) return std::nullopt;   // a separator before any digit
            inDigits = false;
            lastSeparator = c;
        } else {
            return std::nullopt;
        }
    }
    // Fewer than three runs fail here; more than three were already refused in the loop.
    if (field != 2) return std::nullopt;
    return fields;
}

std::optional<DateT> dateOf(long year, std::size_t yearDigits, bool apostrophe, long month, long day)
{
    // A two-digit year takes 2000 when it follows an apostrophe or is below 30, and 1900
    // otherwise: "05" gives 2005, "85" gives 1985, "'85" gives 2085. One- and three-digit years
    // are refused.
    if (yearDigits == 2) year += apostrophe || year < 30 ? 2000 : 1900;
    else if (yearDigits != 4) return std::nullopt;
    // The day is checked only against 1..31 here, not against the length of the month.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    // Packed as YYYYMMDD: 2019, 5, 1 gives 20190501.
    const DateT date = static_cast<DateT>(year * 10000 + month * 100 + day);
    if (!isBookDate(date)) return std::nullopt;
    return date;
}

// Where the decimal separator of one amount shows: '.', ',' or none.
char decimalSign(std::string_view text)
{
    // The last '.' or ',' in the text is the candidate for the decimal separator.
    const std::size_t last = text.find_last_of(".,");
    if (last == std::string_view::npos) return 0;
    const std::size_t firstOther = text.find(text[last] == '.' ? ',' : '.');
    if (firstOther != std::string_view::npos && firstOther < last) return text[last];   // "1.234,56", "1,234.56"
    std::size_t after = 0;
    // Counts the digits right after the candidate: one or two of them make it the decimal ("12,5",
    // "12,50").
    for (std::size_t i = last + 1; i < text.size() && isDigit(text[i]); ++i) ++after;
    // Three digits after a single separator read as grouping in either notation.
    if (after == 1 || after == 2) return text[last];
    if (text.find(text[last]) != last) return 0;   // "1,234,567": grouping
    // A single separator followed by exactly three digits ("1,234") counts as grouping. With zero
    // or four or more digits after it ("12.", "0.1234"), it counts as the decimal.
    return after == 3 ? 0 : text[last];
}

} // namespace

std::optional<DateT> qifDate(std::string_view text, QifDateOrder order)
{
    // "12/11/-2026" is no 11 December 2026.
    if (writesYearOutOfRange(text)) return std::nullopt;
    const std::optional<DateFields> f = dateFields(text);
    if (!f) return std::nullopt;
    switch (order) {
    case QifDateOrder::MonthDayYear:
        // Month and day take at most two digits each; dateOf checks the digit count of the year.
        if (f->digits[0] > 2 || f->digits[1] > 2) return std::nullopt;
        return dateOf(f->value[2], f->digits[2], f->apostropheYear, f->value[0], f->value[1]);
    case QifDateOrder::DayMonthYear:
        if (f->digits[0] > 2 || f->digits[1] > 2) return std::nullopt;
        return dateOf(f->value[2], f->digits[2], f->apostropheYear, f->value[1], f->value[0]);
    case QifDateOrder::YearMonthDay:
        // Year first requires exactly four year digits, so two-digit years never read in this
        // order and the apostrophe flag plays no part.
        if (f->digits[0] != 4 || f->digits[1] > 2 || f->digits[2] > 2) return std::nullopt;
        return dateOf(f->value[0], 4, false, f->value[1], f->value[2]);
    }
    return std::nullopt;
}

std::optional<QifDateOrder> qifDateOrderForAll(const std::vector<std::string_view>& dates, bool configuredReadsAll,
                                               std::optional<QifDateOrder> configured)
{
    // Gives no guess when the configured order already reads every date, or when there are no
    // dates to test.
    if (configuredReadsAll || dates.empty()) return std::nullopt;
    std::optional<QifDateOrder> found;
    for (const QifDateOrder order :
         {QifDateOrder::MonthDayYear, QifDateOrder::DayMonthYear, QifDateOrder::YearMonthDay}) {
        // The configured order is skipped, since it is known to fail on some date.
        if (order == configured) continue;
        bool all = true;
        for (const std::string_view date : dates) {
            if (!qifDate(date, order)) {
                all = false;
                break;
            }
        }
        if (!all) continue;
        if (found) return std::nullopt;   // two orders fit: the file does not say which
        found = order;
    }
    return found;
}

// A single text showing a decimal point settles the file on point notation. Texts with no telling
// separator ("12", "1,234") do not count either way.
bool qifUsesDecimalComma(const std::vector<std::string_view>& amounts)
{
    bool comma = false;
    for (const std::string_view amount : amounts) {
        const char sign = decimalSign(amount);
        if (sign == '.') return false;
        if (sign == ',') comma = true;
    }
    return comma;
}

std::optional<double> qifAmount(std::string_view text, bool decimalComma)
{
    const char decimal = decimalComma ? ',' : '.';
    const char grouping = decimalComma ? '.' : ',';
    std::string plain;
    bool decimalSeen = false;
    for (const char c : text) {
        // Grouping separators, blanks and apostrophes are dropped wherever they stand, with no
        // check on position: "1,2,3" reads as 123.
        if (c == ' ' || c == '\t' || c == grouping || c == '\'') continue;
        if (c == decimal) {
            if (decimalSeen) return std::nullopt;
            decimalSeen = true;
            // The decimal separator is turned into '.' for from_chars.
            plain += '.';
        } else if (c == '+' && plain.empty()) {
            continue;
        } else if (isDigit(c) || (c == '-' && plain.empty())) {
            plain += c;
        } else {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const char* begin = plain.data();
    const char* end = begin + plain.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    // from_chars must use up all of plain. An empty plain (text of blanks only) and a lone "-" or
    // "." give none.
    if (error != std::errc() || stop != end || plain.empty()) return std::nullopt;
    return value;
}

} // namespace ch
