#include "bridge/CNSStringDateTBridge.h"

#include <cstdint>
#include <string>

#include "model/foundation/CDate.h"
#include "model/foundation/DateYears.h"
#include "platform/core/locale_settings.h"
#include "platform/core/unicode.h"

namespace ch {

namespace {

constexpr DateT kNoDateShownAs = 99991231;
constexpr DateT kFirstPlainNumberDate = 19960102;
constexpr DateT kDateLimit = 30000101;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The text as a plain yyyymmdd number, when it is nothing else.
std::optional<DateT> plainNumber(std::string_view text)
{
    if (text.empty() || text.size() > 8) return std::nullopt;
    DateT value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The first place of the token in the pattern, the lower-case form first.
std::optional<std::size_t> tokenPlace(std::u16string_view pattern, std::u16string_view lower,
                                      std::u16string_view upper)
{
    if (const std::size_t at = pattern.find(lower); at != std::u16string_view::npos) return at;
    if (const std::size_t at = pattern.find(upper); at != std::u16string_view::npos) return at;
    return std::nullopt;
}

// The integer at the place: leading blanks, an optional sign, digits; 0 when
// there are no digits. None when the text does not reach that far.
std::optional<long> integerAt(std::u16string_view text, std::size_t place, std::size_t length)
{
    if (place + length > text.size()) return std::nullopt;
    std::u16string_view piece = text.substr(place, length);
    std::size_t i = 0;
    while (i < piece.size() && piece[i] == u' ') ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == u'-' || piece[i] == u'+')) negative = piece[i++] == u'-';
    long value = 0;
    for (; i < piece.size() && piece[i] >= u'0' && piece[i] <= u'9'; ++i) value = value * 10 + (piece[i] - u'0');
    return negative ? -value : value;
}

// Whether the text is a date of three numbers and nothing after them:
// "12/11/2026 10:00" or "12/11/2026.5" holds more than a date, and taking
// its first three numbers would read it in another notation than the
// person's.
bool threeNumbersAlone(std::string_view text)
{
    int runs = 0;
    bool inRun = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && !inRun) ++runs;
        inRun = digit;
    }
    if (runs != 3) return false;
    const std::size_t last = text.find_last_of("0123456789");
    return text.find_first_not_of(" \t", last + 1) == std::string_view::npos;
}

// Whether the text goes on with a digit at a place where the pattern puts
// no token letter (a separator or its end).
bool runsOn(std::u16string_view text, std::u16string_view pattern, std::size_t place)
{
    if (place >= text.size() || text[place] < u'0' || text[place] > u'9') return false;
    if (place >= pattern.size()) return true;
    const char16_t next = pattern[place];
    return next != u'y' && next != u'Y' && next != u'm' && next != u'M' && next != u'd' && next != u'D';
}

} // namespace

std::optional<DateT> CNSStringDateTBridge::NSStringToDateT(std::string_view text, std::string_view pattern)
{
    const std::u16string units = toUtf16(text);
    const std::u16string format = toUtf16(pattern);

    long year = 0;
    if (const auto place = tokenPlace(format, u"yyyy", u"YYYY")) {
        const auto value = integerAt(units, *place, 4);
        if (!value) return std::nullopt;
        // "31.12.20266" holds a fifth digit where the pattern's year ends: a
        // year out of range, not 2026.
        if (runsOn(units, format, *place + 4)) return std::nullopt;
        year = *value;
    } else if (const auto shortPlace = tokenPlace(format, u"yy", u"YY")) {
        const auto value = integerAt(units, *shortPlace, 2);
        if (!value || runsOn(units, format, *shortPlace + 2)) return std::nullopt;
        year = *value < 51 ? 2000 + *value : 1900 + *value;
    }
    long month = 0;
    if (const auto place = tokenPlace(format, u"mm", u"MM")) {
        const auto value = integerAt(units, *place, 2);
        if (!value) return std::nullopt;
        month = *value;
    }
    long day = 0;
    if (const auto place = tokenPlace(format, u"dd", u"DD")) {
        const auto value = integerAt(units, *place, 2);
        if (!value) return std::nullopt;
        day = *value;
    }
    // The years the books hold (DateYears.h): a statement may date its rows
    // in any of them.
    if (year < kFirstBookYear || year > kLastBookYear || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const auto date = static_cast<DateT>(year * 10000 + month * 100 + day);
    // 30 February names no day; taken as it is it would move silently in day arithmetic.
    if (!CDate::IsValidDate(date)) return std::nullopt;
    return date;
}

// Every reader here refuses text that writes a year the books cannot hold
// (DateYears.h) rather than keep four of its digits or drop its sign.
DateT CNSStringDateTBridge::NSStringToDateTUsingOsxFormatString(std::string_view text)
{
    text = trimmed(text);
    if (writesYearOutOfRange(text)) return 0;
    const std::optional<CalendarDate> date = parseShortDate(text, currentLocaleSettings());
    if (!date) return 0;
    // A year beyond four digits would leave the date number or be shown as another date.
    const auto value = static_cast<std::int64_t>(date->year) * 10000 + date->month * 100 + date->day;
    if (value > kLastDateNumber || !isBookDate(static_cast<long>(value))) return 0;
    return static_cast<DateT>(value);
}

std::string CNSStringDateTBridge::dateTToNSString(DateT date)
{
    if (date < 10101) date = kNoDateShownAs;
    const CalendarDate calendar{static_cast<int>(CDate::GetYearFromDateT(date)),
                                static_cast<int>(CDate::GetMonthFromDateT(date)),
                                static_cast<int>(CDate::GetDayFromDateT(date))};
    const LocaleSettings settings = currentLocaleSettings();
    const std::string shown = formatShortDate(calendar, settings);
    // A two-digit year stands for one of a hundred years only: read back,
    // "12/11/06" would be 2006 where the date is 2206. Such a date shows its
    // year whole, so that what is shown, or typed again, is the same day.
    if (parseShortDate(shown, settings) != std::optional<CalendarDate>(calendar)) return CDate::DateTToString(date);
    return shown;
}

DateT CNSStringDateTBridge::NSStringToDateT(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || writesYearOutOfRange(text)) return 0;
    // A number such as 20230231 looks like a date but names none: it must not
    // enter the books; the readers below refuse it too.
    if (const std::optional<DateT> number = plainNumber(text);
        number && *number >= kFirstPlainNumberDate && *number < kDateLimit && CDate::IsValidDate(*number))
        return *number;
    if (const DateT date = CDate::StringToDateT(text); date != 0 && CDate::IsValidDate(date)) return date;
    if (threeNumbersAlone(text))
        if (const DateT date = CDate::AmericanStringToDateT(text); isBookDate(date)) return date;
    return NSStringToDateTUsingOsxFormatString(text);
}

} // namespace ch
