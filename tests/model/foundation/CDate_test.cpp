/*
 * Tests CDate's calendar helpers on DateT values written as yyyymmdd integers. They cover
 * conversion to and from a seconds count starting at 1904, carrying of out-of-range days and
 * months, day, week and month counts, weekday lookups and month arithmetic with clamping. They
 * also check the last complete month, quarter and year, today's date, and short date text both
 * ways. The tests that build a PinnedTextSettings rely on it fixing the clock and the short date
 * pattern; the American parser and writesYearOutOfRange must give the same answer under every
 * pattern.
 */
#include "model/foundation/CDate.h"

#include <gtest/gtest.h>

#include <string>

#include "model/foundation/DateYears.h"
#include "text_settings_fixture.h"

namespace ch {
namespace {

// An input date and its expected result, for the table-driven cases below.
struct DatePair {
    DateT in;
    DateT out;
};

TEST(CDate, SequencesCountFrom1904AndGoPast2040)
{
    // Sequence 0 is 1 January 1904 and one day later adds kSecondsPerDay, so the sequence counts
    // seconds rather than days.
    EXPECT_EQ(CDate::ConvertToSequence(19040101), 0);
    EXPECT_EQ(CDate::ConvertToSequence(19040102), kSecondsPerDay);
    EXPECT_EQ(CDate::SequenceToDateT(0), 19040101);
    // The platform's unsigned count ended on 6 February 2040.
    for (DateT date : {20400206, 20400207, 20991231, 21000301, 19000101})
        EXPECT_EQ(CDate::SequenceToDateT(CDate::ConvertToSequence(date)), date) << date;
    EXPECT_EQ(CDate::GetMonthFromSequence(CDate::ConvertToSequence(20400315)), 3);
}

TEST(CDate, OutOfRangeDaysAndMonthsCarryOver)
{
    // AddDaysTo with 0 only normalises. Day 32 carries into the next month, day 0 is the last day
    // of the month before (29 February in 2024, 28 in 2023), month 13 is the next January, and 31
    // February 2024 runs two days past the 29th to 2 March.
    const DatePair cases[] = {
        {20240132, 20240201}, {20240300, 20240229}, {20230300, 20230228},
        {20240100, 20231231}, {20241301, 20250101}, {20240231, 20240302},
    };
    for (const auto& c : cases) EXPECT_EQ(CDate::AddDaysTo(c.in, 0), c.out) << c.in;
}

TEST(CDate, DayCounts)
{
    // The count is signed, end minus start; 28 February to 1 March 2024 passes the leap day, so it
    // is 2.
    EXPECT_EQ(CDate::DaysBetween(20240228, 20240301), 2);
    EXPECT_EQ(CDate::DaysBetween(20240301, 20240228), -2);
    EXPECT_EQ(CDate::DaysBetween(19040101, 20500101), 53327);
    EXPECT_EQ(CDate::AddDaysTo(20240228, 2), 20240301);
    EXPECT_EQ(CDate::AddDaysTo(20240301, -1), 20240229);
    // 3650 days is ten years less three days here, because 2040, 2044 and 2048 each add a leap
    // day: 31 December 2049 minus 3 gives 28 December 2049.
    EXPECT_EQ(CDate::AddDaysTo(20391231, 3650), 20491228);
    // The date itself is not counted: 1 January in the 366-day year 2024 leaves 365.
    EXPECT_EQ(CDate::GetRemainingDaysInYear(20241231), 0);
    EXPECT_EQ(CDate::GetRemainingDaysInYear(20240101), 365);

    // Monday 1 January 2024 to Tuesday of the next week.
    EXPECT_EQ(CDate::WeeksBetween(20240101, 20240109, true), 1);
    // Without the flag a partial week counts whole, so 8 days give 2 while exactly 7 give 1.
    EXPECT_EQ(CDate::WeeksBetween(20240101, 20240109, false), 2);
    EXPECT_EQ(CDate::WeeksBetween(20240101, 20240108, false), 1);

    // The same one-day span across the year end counts 1 month without the flag and 2 with it.
    EXPECT_EQ(CDate::MonthsBetween(20231231, 20240101, false), 1);
    EXPECT_EQ(CDate::MonthsBetween(20231231, 20240101, true), 2);
    EXPECT_EQ(CDate::QuartersBetween(20240101, 20241231, false), 11);
    EXPECT_EQ(CDate::YearsBetween(20220101, 20240301, true), 27);
}

TEST(CDate, Weekdays)
{
    // Weekdays are numbered from Monday as 0 to Sunday as 6.
    EXPECT_EQ(CDate::GetDayOfWeek(20240101), 0);   // a Monday
    EXPECT_EQ(CDate::GetDayOfWeek(19040101), 4);   // a Friday
    EXPECT_EQ(CDate::GetDayOfWeek(20240107), 6);
    // A date that already is the wanted weekday is returned as is; Tuesday 27 February 2024 finds
    // Thursday (3) on the 29th.
    EXPECT_EQ(CDate::GetNextxDay(20240101, 0), 20240101);
    EXPECT_EQ(CDate::GetNextxDay(20240102, 0), 20240108);
    EXPECT_EQ(CDate::GetNextxDay(20240227, 3), 20240229);

    // The week index 0 to 2 picks the first to third such weekday and 3 the month's last (the
    // fifth Monday in January 2024, the fourth in February); 4 and date 0 give 0. A weekday
    // already past in the month moves on to the next month's.
    struct Typed {
        DateT date;
        WeekOfMonthT week;
        DayOfWeekT weekday;
        DateT expected;
    } cases[] = {
        {20240110, 0, 0, 20240205},   // after January's first Monday: February's
        {20240101, 0, 0, 20240101},
        {20240110, 1, 0, 20240212},   // January's second Monday (8th) is past
        {20240110, 2, 0, 20240115},
        {20240110, 3, 0, 20240129},   // January 2024 has five Mondays
        {20240401, 3, 0, 20240429},   // April 2024 has five Mondays
        {20240130, 3, 0, 20240226},   // February 2024 has four
        {20241231, 0, 2, 20250101},   // first Wednesday of the next year
        {20240110, 4, 0, 0},          // no fifth kind of week
        {0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDate::GetNextTypedxDay(c.date, c.week, c.weekday), c.expected)
            << c.date << " week " << int(c.week);
}

TEST(CDate, MonthBoundaries)
{
    // Leap years follow the Gregorian rule: 2000, divisible by 400, has 29 February, while the
    // century year 1900 has 28.
    const DatePair lastDay[] = {
        {20240210, 20240229}, {20230210, 20230228}, {20241210, 20241231}, {20000215, 20000229},
        {19000215, 19000228}, {20240430, 20240430},
    };
    for (const auto& c : lastDay) EXPECT_EQ(CDate::GetLastDayOfMonth(c.in), c.out) << c.in;
    EXPECT_EQ(CDate::GetFirstDayOfNextMonth(20241231), 20250101);
    EXPECT_EQ(CDate::GetFirstDayOfNextMonth(20240131), 20240201);
    EXPECT_EQ(CDate::GetFirstDayOfMonth(20240315), 20240301);
    EXPECT_EQ(CDate::GetLastDayOfYear(20240315), 20241231);
}

TEST(CDate, AddMonthsKeepsTheDayWithinTheMonth)
{
    // AddMonthsToDateT moves the month, may cross years either way, and clamps the day to the
    // target month: 31 January plus 1 is 29 February 2024, 29 February plus 12 is 28 February
    // 2025.
    struct Case {
        DateT date;
        long months;
        DateT expected;
    } cases[] = {
        {20240131, 1, 20240229},  {20230131, 1, 20230228},   {20240331, -1, 20240229},
        {20241031, 1, 20241130},  {20240115, -1, 20231215},  {20241215, 1, 20250115},
        {20240115, -13, 20221215}, {20240115, 25, 20260215}, {20240229, 12, 20250228},
        {20240315, 0, 20240315},  {20240331, -13, 20230228}, {20241231, -12, 20231231},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDate::AddMonthsToDateT(c.date, c.months), c.expected)
            << c.date << " + " << c.months;
    // Not a date at all: answered at once rather than counted down forever.
    CDate::AddMonthsToDateT(0, 5);
    // Month 00 with a negative count is another non-date; only that both calls return is checked,
    // not a value.
    CDate::AddMonthsToDateT(20240000, -3);
}

TEST(CDate, AddYearsFrom29FebruaryLandsOnARealDate)
{
    // From 29 February a non-leap target year gives 28 February, while a leap year such as 2028
    // keeps the 29th.
    EXPECT_EQ(CDate::AddYearsTo(20240229, 1), 20250228);
    EXPECT_EQ(CDate::AddYearsTo(20240229, 4), 20280229);
    EXPECT_EQ(CDate::AddYearsTo(20240229, -1), 20230228);
    EXPECT_EQ(CDate::AddYearsTo(20230315, -1), 20220315);
}

TEST(CDate, NextDayNumberOfMonthIsClampedPerMonth)
{
    // GetNextxthOfMonth finds the first date on or after the given one with the wanted day,
    // clamped to the month's length: 1 April with day 31 gives 30 April, 15 January with day 10
    // gives 10 February.
    struct Case {
        DateT date;
        long day;
        DateT expected;
    } cases[] = {
        {20240401, 31, 20240430},
        {20240501, 31, 20240531},   // the day after 30 April: May keeps day 31
        {20240431, 31, 20240531},   // a stored impossible date moves on
        {20240115, 10, 20240210},
        {20240110, 10, 20240110},
        {20240201, 30, 20240229},
        {20230201, 29, 20230228},
        {20241215, 5, 20250105},
        {20240131, 31, 20240131},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDate::GetNextxthOfMonth(c.date, c.day), c.expected) << c.date << " day " << c.day;

    // A monthly schedule on day 31 books every month once, on real dates.
    DateT next = 20240101;
    // Stepping one day past each hit reaches the next month, so twelve rounds must land on the
    // last day of each month from January to December in order.
    for (int month = 1; month <= 12; ++month) {
        next = CDate::GetNextxthOfMonth(next, 31);
        EXPECT_TRUE(CDate::IsValidDate(next)) << next;
        EXPECT_EQ(next, CDate::GetLastDayOfMonth(next));
        EXPECT_EQ(CDate::GetMonthFromDateT(next), month);
        next = CDate::AddDaysTo(next, 1);
    }
}

TEST(CDate, LastCompleteMonthAndYear)
{
    DateT start = 0, end = 0;
    // GetLastCompleteMonth returns the month's first day and writes its last through end; in
    // January it falls back to December of the year before.
    EXPECT_EQ(CDate::GetLastCompleteMonth(20240315, start, end), 20240201);
    EXPECT_EQ(end, 20240229);
    EXPECT_EQ(CDate::GetLastCompleteMonth(20240115, start, end), 20231201);
    EXPECT_EQ(end, 20231231);

    // Here the end is returned and the start written. With accounting years from April, the year
    // running on 15 March 2024 began 1 April 2023, so the last complete one is April 2022 to March
    // 2023.
    EXPECT_EQ(CDate::GetLastCompleteYear(20240315, start, end, 4), 20230331);
    EXPECT_EQ(start, 20220401);
    EXPECT_EQ(CDate::GetLastCompleteYear(20240315, start, end, 1), 20231231);
    EXPECT_EQ(start, 20230101);
}

TEST(CDate, LastCompleteQuarter)
{
    // Quarters are aligned on startMonth. With 5 they run May to July, August to October, November
    // to January and February to April, so 15 November 2024 gives August to October. With 3, 15
    // April falls in March to May and the quarter before ends on 29 February.
    struct Case {
        DateT date;
        long startMonth;
        DateT start;
        DateT end;
    } cases[] = {
        {20240515, 1, 20240101, 20240331},
        {20240215, 1, 20231001, 20231231},
        {20241115, 1, 20240701, 20240930},
        {20250215, 7, 20241001, 20241231},   // would end 30 December counted back from June
        {20241115, 5, 20240801, 20241031},
        {20240515, 5, 20240201, 20240430},
        {20240415, 3, 20231201, 20240229},
        {20240115, 12, 20230901, 20231130},
    };
    for (const auto& c : cases) {
        DateT start = 0, end = 0;
        EXPECT_EQ(CDate::GetLastCompleteQuarter(c.date, start, end, c.startMonth), c.end)
            << c.date << " from month " << c.startMonth;
        EXPECT_EQ(start, c.start) << c.date << " from month " << c.startMonth;
    }

    // For every accounting year and every month: three whole months, ending
    // before the date, and the quarter right before the date's own.
    for (long startMonth = 1; startMonth <= 12; ++startMonth) {
        // Adding 100 to a yyyymmdd value steps the month field, and adding 14 gives the 15th of
        // each month of 2024.
        for (DateT month = 20240101; month <= 20241201; month += 100) {
            const DateT date = month + 14;
            DateT start = 0, end = 0;
            CDate::GetLastCompleteQuarter(date, start, end, startMonth);
            EXPECT_EQ(CDate::GetDayFromDateT(start), 1);
            // The day after the end must equal the start plus three months, so the period is
            // exactly three whole months.
            EXPECT_EQ(CDate::AddDaysTo(end, 1), CDate::AddMonthsToDateT(start, 3))
                << date << " from month " << startMonth;
            EXPECT_LT(end, date);
            // The next quarter must reach past the date, so the one found lies directly before the
            // date's own.
            EXPECT_GE(CDate::AddMonthsToDateT(CDate::AddDaysTo(end, 1), 3), CDate::AddDaysTo(date, 1))
                << date << " from month " << startMonth;
        }
    }
}

TEST(CDate, TodayComesFromTheClock)
{
    test::PinnedTextSettings settings;
    // The expected date holds only because the fixture pins the clock to 15 June 2024.
    EXPECT_EQ(CDate::GetNowAsDateT(), 20240615);
    EXPECT_EQ(CDate::GetNowAsSequence(), CDate::ConvertToSequence(20240615));
}

TEST(CDate, ShortDateTextRoundTrip)
{
    test::PinnedTextSettings settings;
    EXPECT_EQ(CDate::DateTToString(20240315), "15.03.2024");
    // Str255 is length-prefixed: byte 0 holds the length and the characters follow, as the
    // read-back below takes them.
    Str255 text;
    EXPECT_TRUE(CDate::DateTToString(20240315, text));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "15.03.2024");
    EXPECT_EQ(CDate::StringToDateT(text), 20240315);

    // Both directions must hold across the whole range, including dates after 2040 and in 2150.
    for (DateT date : {19040101, 19291231, 20240229, 20991231, 20400207, 21500101})
        EXPECT_EQ(CDate::StringToDateT(CDate::DateTToString(date)), date) << date;

    // The pattern key switches output and parsing together to month first; output still writes
    // four year digits, and 24 parses as 2024.
    settings.defaults().set(std::string(kShortDateFormatKey), Value("M/d/yy"));
    EXPECT_EQ(CDate::DateTToString(20240305), "3/5/2024");
    EXPECT_EQ(CDate::StringToDateT("3/5/24"), 20240305);
}

TEST(CDate, ParsingRefusesWhatIsNoDate)
{
    test::PinnedTextSettings settings;
    struct Case {
        const char* text;
        DateT expected;
    } cases[] = {
        {"", 0}, {"abc", 0}, {"31.02.2024", 0}, {"15.13.2024", 0}, {"15.03", 0},
        {"5.1.24", 20240105}, {"05-01-2024", 20240105}, {"15.03.2024", 20240315},
    };
    // Anything that is not a real date gives 0: 31 February, month 13, a missing year. Single
    // digits and "-" as separator are accepted.
    for (const auto& c : cases) EXPECT_EQ(CDate::CStringToDateT(c.text), c.expected) << c.text;
    EXPECT_EQ(CDate::CStringToDateT(nullptr), 0);
    const unsigned char empty[1] = {0};
    // An empty length-prefixed string, with length byte 0, gives 0 like the null pointer.
    EXPECT_EQ(CDate::StringToDateT(empty), 0);
}

TEST(CDate, AmericanTextIsMonthDayYearInEveryLocale)
{
    test::PinnedTextSettings settings;
    // Two-digit years pivot between 29 (2029) and 30 (1930). An apostrophe before the year and
    // leading spaces are accepted; a three-digit month or one-digit year gives 0.
    struct Case {
        const char* text;
        DateT expected;
    } cases[] = {
        {"1/5/24", 20240105},   {"12/31/1999", 19991231}, {"12/31/99", 19991231},
        {"1/5/30", 19300105},   {"1/5/29", 20290105},     {"12/31'99", 19991231},
        {" 1/ 5/24", 20240105}, {"01-05-2024", 20240105}, {"13/1/24", 0},
        {"2/30/24", 0},         {"1/5", 0},               {"1/5/", 0},
        {"1/5/2", 0},           {"", 0},                  {"abc", 0},
        {"123/4/99", 0},
    };
    // The same table runs under all three patterns, since this parser reads month, day, year
    // whatever the setting.
    for (const char* pattern : {"dd.MM.yy", "M/d/yy", "y-MM-dd"}) {
        settings.defaults().set(std::string(kShortDateFormatKey), Value(pattern));
        for (const auto& c : cases)
            EXPECT_EQ(CDate::AmericanStringToDateT(c.text), c.expected) << c.text << " " << pattern;
    }

    LStr255 text("12/31/99");
    EXPECT_EQ(CDate::AmericanStringToDateT(text), 19991231);
}

// A year the books cannot hold is refused as a whole: neither its first four
// digits nor the digits without their sign make another date.
TEST(CDate, YearsOutOfRangeAreRefusedNotCut)
{
    test::PinnedTextSettings settings;
    struct Case {
        const char* text;
        bool outOfRange;
    } cases[] = {
        {"12/11/99999", true},     {"12/11/20266", true},   {"12/11/0000", true},
        {"12/11/000", true},       {"12/11/-2026", true},   {"12/11/-26", true},
        {"12/11/123456789", true}, {"12/11/99999999999", true}, {"-2026-12-11", true},
        {"20266-12-11", true},     {"12/11/10000", true},
        // before the Gregorian calendar's first whole year
        {"12/11/1500", true},      {"12/11/202", true},     {"12/31/1582", true},
        {"1500-12-11", true},      {"1/1/1583", false},
        // still years the books hold
        {"12/11/2026", false},     {"12-11-2026", false},   {"12/11/26", false},
        {"12/11/00", false},       {"12/11/9999", false},   {"20261211", false},
    };
    // writesYearOutOfRange judges the text alone; 1583 is the first year accepted and 9999 the
    // last.
    for (const char* pattern : {"M/d/yy", "dd.MM.yy", "y-MM-dd"}) {
        settings.defaults().set(std::string(kShortDateFormatKey), Value(pattern));
        for (const auto& c : cases) {
            EXPECT_EQ(writesYearOutOfRange(c.text), c.outOfRange) << c.text;
            // Only refused years are checked for 0 from both parsers; in-range texts need not
            // parse under every pattern.
            if (!c.outOfRange) continue;
            EXPECT_EQ(CDate::CStringToDateT(c.text), 0) << c.text << " " << pattern;
            EXPECT_EQ(CDate::AmericanStringToDateT(c.text), 0) << c.text << " " << pattern;
        }
    }
    // The month-first pattern is restored so that the last two checks read month, day, year.
    settings.defaults().set(std::string(kShortDateFormatKey), Value("M/d/yy"));
    EXPECT_EQ(CDate::CStringToDateT("12/11/9999"), 99991211);
    EXPECT_EQ(CDate::AmericanStringToDateT("12/11/2026"), 20261211);
}

// With the month written in letters the year is judged too, first or last,
// and a "-" between the name and a number is no sign.
TEST(CDate, YearsOutOfRangeAreToldWithAMonthsName)
{
    // No settings are pinned here, as the judgment uses only the text, with month names read in
    // either position.
    const struct {
        const char* text;
        bool outOfRange;
    } cases[] = {
        {"12 Nov 12026", true}, {"Nov 12, 1500", true}, {"12. November 20266", true},
        {"12 Nov -26", true},   {"12-Nov-10000", true}, {"12 Nov 2026", false},
        {"Nov 12, 26", false},  {"12-Nov-2026", false}, {"12-Nov-26", false},
        {"1583-Jan-01", false}, {"1582-Dec-31", true},
    };
    for (const auto& c : cases) EXPECT_EQ(writesYearOutOfRange(c.text), c.outOfRange) << c.text;
}

} // namespace
} // namespace ch
