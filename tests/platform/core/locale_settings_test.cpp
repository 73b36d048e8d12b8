/*
 * Checks locale settings end to end: the short date pattern and the decimal and grouping
 * separators start from ICU locale data, and user-default keys can replace each one. Short dates
 * must format and parse back to the same date under a fixed clock, including dates before the
 * Gregorian reform and two-digit years. Month name lists must hold both whole and abbreviated
 * names.
 */
#include "platform/core/locale_settings.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/user_defaults.h"

namespace ch {
namespace {

TEST(LocaleSettings, ComesFromIcuData)
{
    // en_US and de_DE differ in all three fields, so a swapped or ignored locale makes a check
    // here fail.
    LocaleSettings us = localeSettingsFor("en_US");
    EXPECT_EQ(us.shortDatePattern, "M/d/yy");
    EXPECT_EQ(us.decimalSeparator, ".");
    EXPECT_EQ(us.groupingSeparator, ",");
    LocaleSettings de = localeSettingsFor("de_DE");
    EXPECT_EQ(de.shortDatePattern, "dd.MM.yy");
    EXPECT_EQ(de.decimalSeparator, ",");
    EXPECT_EQ(de.groupingSeparator, ".");
}

TEST(LocaleSettings, UserDefaultsOverrideEachValue)
{
    UserDefaults defaults;
    defaults.set(std::string(kShortDateFormatKey), "dd.MM.yyyy");
    defaults.set(std::string(kDecimalSeparatorKey), ",");
    LocaleSettings s = currentLocaleSettings(defaults);
    EXPECT_EQ(s.shortDatePattern, "dd.MM.yyyy");
    EXPECT_EQ(s.decimalSeparator, ",");
    // The thousands-separator key is not set yet, so this one value must come from locale data and
    // not from the defaults.
    EXPECT_EQ(s.groupingSeparator, localeSettingsFor("").groupingSeparator);

    // The scope lets the no-argument overload read these defaults, and the key set after the scope
    // begins still shows up, so values are read on each call.
    ScopedUserDefaults scoped(defaults);
    defaults.set(std::string(kThousandsSeparatorKey), "'");
    EXPECT_EQ(currentLocaleSettings().groupingSeparator, "'");   // read afresh
}

TEST(LocaleSettings, FormatsAndParsesShortDates)
{
    // Pinning today to 2024-06-15 fixes how two-digit years resolve, so "24" reads as 2024 and
    // "99" as 1999.
    ScopedFixedClock clock({2024, 6, 15});
    struct Case {
        const char* locale;
        CalendarDate date;
        const char* text;
    };
    const Case cases[] = {
        {"en_US", {2024, 3, 5}, "3/5/24"},
        {"de_DE", {2024, 3, 5}, "05.03.24"},
        {"ja_JP", {2024, 3, 5}, "2024/03/05"},
        {"en_US", {1999, 12, 31}, "12/31/99"},
        {"de_DE", {2024, 2, 29}, "29.02.24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        LocaleSettings s = localeSettingsFor(c.locale);
        // Each case is checked both ways, so a format and a parse that drift apart are caught,
        // such as the 29 February leap day.
        EXPECT_EQ(formatShortDate(c.date, s), c.text);
        EXPECT_EQ(parseShortDate(c.text, s), c.date);
    }
}

// ICU's own calendar turns Julian before 15 October 1582; dates here stay
// Gregorian, shown and read, with the month in digits or in letters.
TEST(LocaleSettings, DatesBeforeTheGregorianReformAreShownAndReadInTheGregorianCalendar)
{
    // The clock is pinned here too, although these patterns print full years.
    ScopedFixedClock clock({2024, 6, 15});
    LocaleSettings digits = localeSettingsFor("de_DE");
    digits.shortDatePattern = "dd.MM.yyyy";
    LocaleSettings letters = localeSettingsFor("en_US");
    // Both patterns are set over the locale data, so one run covers numeric months and month
    // abbreviations. "yyyy" pads the year 202 to "0202"; "y" leaves it as "202".
    letters.shortDatePattern = "d MMM y";
    const struct {
        CalendarDate date;
        const char* inDigits;
        const char* inLetters;
    } cases[] = {
        {{1500, 11, 12}, "12.11.1500", "12 Nov 1500"},
        {{1582, 10, 4}, "04.10.1582", "4 Oct 1582"},
        {{1582, 10, 10}, "10.10.1582", "10 Oct 1582"},   // a day the switch to the Gregorian calendar left out
        {{1582, 10, 15}, "15.10.1582", "15 Oct 1582"},
        {{202, 3, 1}, "01.03.0202", "1 Mar 202"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inDigits);
        EXPECT_EQ(formatShortDate(c.date, digits), c.inDigits);
        EXPECT_EQ(parseShortDate(c.inDigits, digits), c.date);
        EXPECT_EQ(formatShortDate(c.date, letters), c.inLetters);
        EXPECT_EQ(parseShortDate(c.inLetters, letters), c.date);
    }
}

TEST(LocaleSettings, ParsingIsLenientOnSeparatorsAndStrictOnDates)
{
    ScopedFixedClock clock({2024, 6, 15});
    LocaleSettings de = localeSettingsFor("de_DE");
    LocaleSettings us = localeSettingsFor("en_US");
    // The pattern separator is '.', yet '-' is accepted, along with surrounding spaces and
    // unpadded day and month.
    EXPECT_EQ(parseShortDate("05-01-2024", de), (CalendarDate{2024, 1, 5}));
    EXPECT_EQ(parseShortDate(" 5.1.2024 ", de), (CalendarDate{2024, 1, 5}));
    EXPECT_EQ(parseShortDate("1/5/2024", us), (CalendarDate{2024, 1, 5}));
    // Two-digit years: the 80 years before and the 20 after today.
    EXPECT_EQ(parseShortDate("1/1/44", us), (CalendarDate{1944, 1, 1}));
    // With today's year 2024 the window runs from 1944 to 2043, so "44" gives 1944 and "43" gives
    // 2043.
    EXPECT_EQ(parseShortDate("1/1/43", us), (CalendarDate{2043, 1, 1}));
    // Each must fail: empty or non-numeric text, 31 February, month 13, a missing or extra field,
    // day 0, or trailing characters.
    for (const char* bad : {"", "abc", "31.02.24", "1.13.24", "1.1", "1.1.24.5", "0.1.24", "1.1.24x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseShortDate(bad, de));
    }
}

TEST(LocaleSettings, MonthNamesWholeAndAbbreviatedWithoutTheirPeriod)
{
    // One list per month, starting at January, so index 11 is December and index 2 is March; each
    // list holds several spellings.
    const std::vector<std::vector<std::string>> german = monthNamesIn("de_DE");
    ASSERT_EQ(german.size(), 12u);
    auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(german[11], "Dezember"));
    EXPECT_TRUE(has(german[11], "Dez"));
    EXPECT_TRUE(has(german[2], "M\xC3\xA4rz"));
    // Index 1 is the second month; its abbreviation must appear without a trailing period.
    EXPECT_TRUE(has(monthNamesIn("fr_FR")[1], "f\xC3\xA9vr"));
}

} // namespace
} // namespace ch
