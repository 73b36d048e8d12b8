#pragma once
// The years a date of the books can have. A date is written and read back
// with a four-digit year, and 99999999 already stands for "never", so no
// year goes beyond 9999. Dates are shown and counted in the Gregorian
// calendar, which began on 15 October 1582: an earlier date would be written
// in the Julian calendar on its papers, another day than the books would
// count. The books hold years 1583 to 9999. Text that writes
// another year is refused as a whole by every date reader: keeping its first
// four digits, its digits without their sign, or moving it to another
// century would book another date without a word.

#include <string_view>

namespace ch {

inline constexpr long kFirstBookYear = 1583;
inline constexpr long kLastBookYear = 9999;
// The last date number of those years.
inline constexpr long kLastDateNumber = kLastBookYear * 10000 + 1231;

// Whether the number is a calendar date in a year the books hold.
bool isBookDate(long date);

// Whether date text of three numbers writes, where a year goes (the first or
// the last number), a year the books cannot hold: above kLastBookYear
// ("12/11/20266"), a year below kFirstBookYear written with three or four
// digits ("12/11/1500", "12/11/202"), or a year with a minus sign
// ("12/11/-26"; "12-11-2026" separates with it). A year of one or two digits
// stands for one of a hundred years the reader chooses, all held. Text with
// a month written in letters has two numbers, the day and the year, in
// either order ("12 Nov 12026", "Nov 12, 1500"): they are judged alike.
// Text of other counts of numbers (20261211, a date with a time) is not
// judged here; the readers refuse its dates by isBookDate.
bool writesYearOutOfRange(std::string_view text);

} // namespace ch
