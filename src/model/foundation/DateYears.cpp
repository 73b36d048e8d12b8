#include "model/foundation/DateYears.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/foundation/CDate.h"

namespace ch {

namespace {

// A run of digits in date text.
struct Number {
    std::int64_t value = 0;     // held at 100000 once it is that large
    std::size_t digits = 0;
    bool minus = false;         // a '-' right before it that no digit precedes
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// ASCII letters, and every byte of a character beyond ASCII (a month's name
// in the user's language).
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

bool yearOutOfRange(const Number& year, bool last)
{
    if (year.value > kLastBookYear) return true;
    if (year.digits >= 3 && year.value < kFirstBookYear) return true;
    // The year goes first only with three or more digits: a sign before a
    // one- or two-digit first number is no negative year.
    return year.minus && (last || year.digits >= 3);
}

} // namespace

bool isBookDate(long date)
{
    const long year = date / 10000;
    return year >= kFirstBookYear && year <= kLastBookYear && CDate::IsValidDate(static_cast<DateT>(date));
}

bool writesYearOutOfRange(std::string_view text)
{
    std::vector<Number> numbers;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i])) continue;
        Number number;
        // "12-Nov-2026" separates with it, as "12-11-2026" does.
        number.minus = i > 0 && text[i - 1] == '-' && (i < 2 || (!isDigit(text[i - 2]) && !isLetter(text[i - 2])));
        for (; i < text.size() && isDigit(text[i]); ++i) {
            number.value = std::min<std::int64_t>(number.value * 10 + (text[i] - '0'), 100000);
            ++number.digits;
        }
        numbers.push_back(number);
    }
    // A month written in letters leaves the day and the year, in either order.
    const bool monthName = numbers.size() == 2 && std::any_of(text.begin(), text.end(), isLetter);
    if (numbers.size() != 3 && !monthName) return false;
    return yearOutOfRange(numbers.front(), false) || yearOutOfRange(numbers.back(), true);
}

} // namespace ch
