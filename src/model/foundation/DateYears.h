#pragma once
// The years a date of the books can have. A date is written and read back
// with a four-digit year, and 99999999 already stands for "never", so the
// books hold years 1 to 9999. Text that writes another year is refused as a
// whole by every date reader: keeping its first four digits, or its digits
// without their sign, would book another date without a word.

#include <string_view>

namespace ch {

inline constexpr long kFirstBookYear = 1;
inline constexpr long kLastBookYear = 9999;
// The last date number of those years.
inline constexpr long kLastDateNumber = kLastBookYear * 10000 + 1231;

// Whether date text of three numbers writes, where a year goes (the first or
// the last number), a year the books cannot hold: above kLastBookYear
// ("12/11/20266"), year 0 written with three or four digits, or a year with a
// minus sign ("12/11/-26"; "12-11-2026" separates with it). Text of other
// counts of numbers (20261211, a date with a time) is not judged here.
bool writesYearOutOfRange(std::string_view text);

} // namespace ch
