#pragma once
// The dates of a delimited statement, read by its import definition's
// pattern ("dd.mm.yyyy", "mm/dd/yy", "yyyy-mm-dd").
//
// Banks seldom pad: "2/8/19" under "mm/dd/yy" is 8 February. Where the
// pattern separates its three fields, a text whose first three digit runs
// fit them (1 or 2 digits for day and month, 2 or 4 for the year) is read
// in the pattern's order. Where its fields run together ("yyyymmdd"), the
// text is read at the pattern's places, each holding digits alone.
//
// The pattern alone reads a definition's dates: a text it does not read
// gives none, never a reading at other places or in the user's own order,
// which would book the row on another day, and another under another
// person's settings. Only a definition without a pattern (or with an empty
// one) reads its dates as the user types dates.
//
// With a pattern the field must be a date as a whole: a text that opens
// otherwise than the pattern (a letter where it begins with a number), or
// whose date is followed by anything but a period or a time of day, gives
// none.
//
// A pattern with "mmm" (or more m's) names the month: "12-Dec-2019" under
// "dd-mmm-yyyy". English names are read, and those of the user's language,
// whole or abbreviated, in any case.

#include <optional>
#include <string>
#include <string_view>

#include "model/foundation/ModelTypes.h"

namespace ch {

// 0 when the text names no date, or writes a year the books cannot hold
// (writesYearOutOfRange, DateYears.h): such a row is no row of another date.
DateT definitionDate(std::string_view text, const std::optional<std::string>& pattern);

// Why a text gives no date (definitionDate gives 0), so that its row is told
// as what it is. Of two reasons, the later one here says more.
enum class UnreadDate {
    NoDate,            // no date at all: a heading, a balance, an empty field
    OtherThanPattern,  // written as a date, but not as the pattern writes one:
                       // a statement line lost, not a heading
    YearOutOfRange,    // a year the books cannot hold (writesYearOutOfRange)
};
UnreadDate whyNoDefinitionDate(std::string_view text, const std::optional<std::string>& pattern);

} // namespace ch
