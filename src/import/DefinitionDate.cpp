#include "import/DefinitionDate.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "bridge/CNSStringDateTBridge.h"
#include "import/ImportText.h"
#include "model/foundation/CDate.h"
#include "model/foundation/DateYears.h"
#include "platform/core/locale_settings.h"
#include "platform/core/unicode.h"

namespace ch {

namespace {

enum class Field { Year, Month, Day };

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// The pattern's three fields in order, when non-letters separate them.
std::optional<std::array<Field, 3>> separatedFields(std::string_view pattern)
{
    std::vector<Field> fields;
    bool separated = true;
    char last = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower == 'y' || lower == 'm' || lower == 'd') {
            if (lower == last) continue;
            if (last != 0) separated = false;   // two fields without a separator
            fields.push_back(lower == 'y' ? Field::Year : lower == 'm' ? Field::Month : Field::Day);
            last = lower;
        } else {
            last = 0;
        }
    }
    if (!separated || fields.size() != 3 || fields[0] == fields[1] || fields[1] == fields[2] || fields[0] == fields[2])
        return std::nullopt;
    return std::array<Field, 3>{fields[0], fields[1], fields[2]};
}

struct Run {
    long value = 0;
    std::size_t digits = 0;
};

struct Runs {
    std::vector<Run> runs;
    std::size_t end = 0;           // after the last run taken
    bool lettersBetween = false;   // a letter stands between two runs
};

Runs digitRuns(std::string_view text, std::size_t most)
{
    Runs found;
    for (std::size_t i = 0; i < text.size() && found.runs.size() < most;) {
        if (!isDigit(text[i])) {
            if (!found.runs.empty() && isLetter(text[i])) found.lettersBetween = true;
            ++i;
            continue;
        }
        Run run;
        for (; i < text.size() && isDigit(text[i]); ++i, ++run.digits)
            if (run.digits < 9) run.value = run.value * 10 + (text[i] - '0');
        found.runs.push_back(run);
        found.end = i;
    }
    return found;
}

// What may follow a date in its field: nothing, or a time of day ("00:00:00",
// "T10:30:00+01:00", "9:15 AM").
bool isTimeOfDay(std::string_view rest)
{
    if (rest.empty()) return true;
    if (rest.front() != ' ' && rest.front() != 'T' && rest.front() != 't') return false;
    rest.remove_prefix(1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    auto endsWith = [&](std::string_view suffix) {
        if (rest.size() < suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i)
            if ((rest[rest.size() - suffix.size() + i] | 0x20) != suffix[i]) return false;
        return true;
    };
    if (endsWith("am") || endsWith("pm")) rest.remove_suffix(2);
    else if (endsWith("z")) rest.remove_suffix(1);
    if (rest.empty() || !isDigit(rest.front())) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        return isDigit(c) || c == ':' || c == '.' || c == ',' || c == ' ' || c == '+' || c == '-';
    });
}

// A date that ends in a period ("2019.04.19.", as Hungarian banks write it)
// may be followed by a time of day as any other.
bool isDateEnd(std::string_view rest)
{
    if (rest.starts_with('.')) rest.remove_prefix(1);
    return isTimeOfDay(rest);
}

// Whether the pattern names its month by name ("mmm", "MMMM").
bool namesMonth(std::string_view pattern)
{
    for (std::size_t i = 0; i + 2 < pattern.size(); ++i)
        if ((pattern[i] | 0x20) == 'm' && (pattern[i + 1] | 0x20) == 'm' && (pattern[i + 2] | 0x20) == 'm')
            return true;
    return false;
}

// The month (1 to 12) a name gives: an English name or one of the user's
// language, whole or abbreviated, in any case; a whole name's first three or
// more letters ("Sept") too. 0 for none.
int monthOfName(std::string_view name)
{
    while (!name.empty() && name.back() == '.') name.remove_suffix(1);
    if (characterCount(name) < 3) return 0;
    static const std::vector<std::vector<std::string>> english = {
        {"January", "Jan"},  {"February", "Feb"}, {"March", "Mar"},     {"April", "Apr"},
        {"May"},             {"June", "Jun"},     {"July", "Jul"},      {"August", "Aug"},
        {"September", "Sep"}, {"October", "Oct"}, {"November", "Nov"}, {"December", "Dec"}};
    static std::mutex guard;
    static std::map<std::string, std::vector<std::vector<std::string>>> byLocale;
    const std::string locale = currentLocaleSettings().localeId;
    const std::vector<std::vector<std::string>>* own = nullptr;
    {
        // Entries are never removed: the names stay where they are.
        const std::lock_guard<std::mutex> lock(guard);
        auto known = byLocale.find(locale);
        if (known == byLocale.end()) known = byLocale.emplace(locale, monthNamesIn(locale)).first;
        own = &known->second;
    }
    const std::vector<std::vector<std::string>>* lists[] = {&english, own};
    for (const auto* names : lists) {
        for (std::size_t month = 0; month < names->size() && month < 12; ++month) {
            for (const std::string& each : (*names)[month]) {
                if (equalsCaseInsensitive(each, name)) return static_cast<int>(month) + 1;
                if (characterCount(each) > characterCount(name) && startsWithCaseInsensitive(each, name))
                    return static_cast<int>(month) + 1;
            }
        }
    }
    return 0;
}

// A date whose month is a name: the day and the year are the text's two
// digit runs, in the pattern's order; the name is the run of letters.
DateT dateWithMonthName(std::string_view text, std::string_view pattern)
{
    const std::size_t day = pattern.find_first_of("dD");
    const std::size_t year = pattern.find_first_of("yY");
    if (day == std::string_view::npos || year == std::string_view::npos) return 0;
    const Runs found = digitRuns(text, 2);
    if (found.runs.size() != 2) return 0;
    const Run& dayRun = found.runs[day < year ? 0 : 1];
    const Run& yearRun = found.runs[day < year ? 1 : 0];
    if (dayRun.digits < 1 || dayRun.digits > 2 || (yearRun.digits != 2 && yearRun.digits != 4)) return 0;
    if (!isDateEnd(text.substr(found.end))) return 0;
    // The letters between the text's start and its last digit run.
    std::size_t first = 0;
    while (first < found.end && !isLetter(text[first])) ++first;
    std::size_t last = first;
    while (last < found.end && isLetter(text[last])) ++last;
    const int month = monthOfName(text.substr(first, last - first));
    if (month == 0) return 0;
    const long y = yearRun.digits == 2 ? (yearRun.value < 51 ? 2000 + yearRun.value : 1900 + yearRun.value)
                                       : yearRun.value;
    if (y < kFirstBookYear || y > kLastBookYear) return 0;
    const auto date = static_cast<DateT>(y * 10000 + month * 100 + dayRun.value);
    return CDate::IsValidDate(date) ? date : 0;
}

// Whether the text opens as the pattern does: a pattern that begins with a
// day, a month number or a year wants a digit first.
bool opensAsPattern(std::string_view text, std::string_view pattern)
{
    if (pattern.empty()) return true;
    const char first = static_cast<char>(pattern.front() | 0x20);
    if (first != 'd' && first != 'm' && first != 'y') return true;
    if (first == 'm' && pattern.size() >= 3 && (pattern[1] | 0x20) == 'm' && (pattern[2] | 0x20) == 'm')
        return true;   // a month name
    return !text.empty() && isDigit(text.front());
}

struct Place {
    std::size_t at;
    std::size_t length;
};

std::optional<std::size_t> tokenPlace(std::u16string_view pattern, std::u16string_view lower,
                                      std::u16string_view upper)
{
    if (const std::size_t at = pattern.find(lower); at != std::u16string_view::npos) return at;
    if (const std::size_t at = pattern.find(upper); at != std::u16string_view::npos) return at;
    return std::nullopt;
}

// The places of the pattern's tokens, as the reading at places finds them:
// the first "yyyy" (else "YYYY"), else the first "yy" (else "YY"), the first
// "mm" (else "MM") and "dd" (else "DD").
std::vector<Place> tokenPlaces(std::u16string_view pattern)
{
    std::vector<Place> places;
    if (const auto at = tokenPlace(pattern, u"yyyy", u"YYYY")) places.push_back({*at, 4});
    else if (const auto shortAt = tokenPlace(pattern, u"yy", u"YY")) places.push_back({*shortAt, 2});
    if (const auto at = tokenPlace(pattern, u"mm", u"MM")) places.push_back({*at, 2});
    if (const auto at = tokenPlace(pattern, u"dd", u"DD")) places.push_back({*at, 2});
    return places;
}

// A pattern whose fields run together ("yyyymmdd") is read at its places:
// each place must hold digits alone, and the text may go on after the
// pattern only as a date does. "261112 10:00:00" under "yyyymmdd" holds a
// blank where the day goes; taking " 1" for 1 would book 1 December 2611.
DateT dateAtPlaces(std::string_view text, std::string_view pattern)
{
    const std::u16string units = toUtf16(text);
    const std::u16string format = toUtf16(pattern);
    for (const Place& place : tokenPlaces(format)) {
        if (place.at + place.length > units.size()) return 0;
        for (std::size_t i = place.at; i < place.at + place.length; ++i)
            if (units[i] < u'0' || units[i] > u'9') return 0;
    }
    if (units.size() > format.size() && !isDateEnd(toUtf8(std::u16string_view(units).substr(format.size()))))
        return 0;
    return CNSStringDateTBridge::NSStringToDateT(text, pattern).value_or(0);
}

// Letters a date of the pattern may hold: a month's name, where the pattern
// names it.
bool lettersAsPattern(std::string_view text, std::string_view pattern)
{
    std::size_t letterRuns = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (isLetter(text[i]) && (i == 0 || !isLetter(text[i - 1]))) ++letterRuns;
    return letterRuns == 0 || (letterRuns == 1 && namesMonth(pattern));
}

bool hasPattern(const std::optional<std::string>& pattern)
{
    // An empty pattern asks for nothing: such a definition reads its dates
    // as one without a pattern does.
    return pattern && !trimmedText(*pattern).empty();
}

} // namespace

DateT definitionDate(std::string_view text, const std::optional<std::string>& pattern)
{
    if (!hasPattern(pattern)) return CNSStringDateTBridge::NSStringToDateT(text);
    // The field is a date as a whole, or none: "Balance (15.01.2009):" holds one.
    // The pattern alone reads it: a text it does not read is no date, never
    // one read in the person's own order or at places it does not name.
    text = trimmedText(text);
    if (!opensAsPattern(text, *pattern)) return 0;
    if (namesMonth(*pattern)) return writesYearOutOfRange(text) ? 0 : dateWithMonthName(text, *pattern);
    const auto fields = separatedFields(*pattern);
    if (!fields) return dateAtPlaces(text, *pattern);
    if (writesYearOutOfRange(text)) return 0;
    const Runs found = digitRuns(text, 3);
    const std::vector<Run>& runs = found.runs;
    if (runs.size() != 3) return 0;
    long year = 0, month = 0, day = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const Run& run = runs[i];
        switch ((*fields)[i]) {
        case Field::Year:
            if (run.digits != 2 && run.digits != 4) return 0;
            year = run.digits == 2 ? (run.value < 51 ? 2000 + run.value : 1900 + run.value) : run.value;
            break;
        case Field::Month:
            if (run.digits != 1 && run.digits != 2) return 0;
            month = run.value;
            break;
        case Field::Day:
            if (run.digits != 1 && run.digits != 2) return 0;
            day = run.value;
            break;
        }
    }
    if (found.lettersBetween || !isDateEnd(text.substr(found.end))) return 0;
    if (year < kFirstBookYear || year > kLastBookYear || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    const auto date = static_cast<DateT>(year * 10000 + month * 100 + day);
    return CDate::IsValidDate(date) ? date : 0;
}

UnreadDate whyNoDefinitionDate(std::string_view text, const std::optional<std::string>& pattern)
{
    const bool placed = hasPattern(pattern) && !namesMonth(*pattern) && !separatedFields(*pattern);
    // Three numbers say where a year goes only where the pattern separates
    // its fields: "20261112 10:00" is no year 20261112.
    if (!placed && writesYearOutOfRange(text)) return UnreadDate::YearOutOfRange;
    if (!hasPattern(pattern)) return UnreadDate::NoDate;
    text = trimmedText(text);
    const bool digits = std::any_of(text.begin(), text.end(), isDigit);
    if (digits && opensAsPattern(text, *pattern) && lettersAsPattern(text, *pattern))
        return UnreadDate::OtherThanPattern;
    return UnreadDate::NoDate;
}

} // namespace ch
