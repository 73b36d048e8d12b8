// Dates as text: shown in the user's short format, and read back from typed
// or imported text without letting an impossible date through.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge/CNSStringDateTBridge.h"
#include "bridge_test_support.h"

namespace ch::test {
namespace {

TEST(DateTextTest, ShowsTheShortFormatAndNoDateAsTheLastDay)
{
    BridgeEnvironment environment;
    EXPECT_EQ(CNSStringDateTBridge::dateTToNSString(20240305), "05.03.2024");
    EXPECT_EQ(CNSStringDateTBridge::dateTToNSString(0), "31.12.9999");
    EXPECT_EQ(CNSStringDateTBridge::dateTToNSString(10100), "31.12.9999");
}

// A two-digit year stands for one of a hundred years (today 15 March 2024:
// 1944 to 2043); a date outside them shows its year whole, so that its text
// reads back as the same date. Dates before the Gregorian reform are shown
// in the Gregorian calendar too.
TEST(DateTextTest, ShowsADateAsTextThatReadsBackAsTheSameDate)
{
    BridgeEnvironment environment;
    environment.defaults().set("NSShortDateFormatString", "M/d/yy");
    const struct {
        DateT date;
        const char* shown;
        DateT readBack;   // what the text reads as, typed
    } cases[] = {
        {20261211, "12/11/26", 20261211},   {19441211, "12/11/44", 19441211},
        {20431231, "12/31/43", 20431231},   {22061211, "12/11/2206", 22061211},
        {19431231, "12/31/1943", 19431231}, {15830101, "1/1/1583", 15830101},
        {99991231, "12/31/9999", 99991231}, {0, "12/31/9999", 99991231},
        // a date the books no longer take, as older books may hold it
        {15001112, "11/12/1500", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CNSStringDateTBridge::dateTToNSString(c.date), c.shown) << c.date;
        EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT(c.shown), c.readBack) << c.shown;
    }
    environment.defaults().set("NSShortDateFormatString", "dd.MM.yyyy");
    EXPECT_EQ(CNSStringDateTBridge::dateTToNSString(15001112), "12.11.1500");
}

TEST(DateTextTest, ReadsOnlyRealCalendarDates)
{
    BridgeEnvironment environment;
    for (const auto& [text, expected] : std::vector<std::pair<std::string, DateT>>{
             {"20240229", 20240229},      // a plain number that is a date
             {" 19960102 ", 19960102},
             {"20230231", 0},             // looks like one, names none
             {"19991399", 0},
             {"30000101", 0},             // beyond the accepted numbers
             {"05.03.2024", 20240305},    // the user's format
             {"31.02.2024", 0},
             {"", 0},
             {"soon", 0}})
        EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT(text), expected) << text;
}

// Typed or imported, a date whose year the books cannot hold reads as none:
// no reader may keep four of its digits or drop its sign.
TEST(DateTextTest, RefusesYearsTheBooksCannotHold)
{
    BridgeEnvironment environment;
    for (const char* text : {"12/11/99999", "12/11/20266", "11.12.20266", "12/11/0000", "11.12.-2026",
                             "12/11/-26", "11.12.123456789", "12/11/99999999999", "99999-12-11",
                             "12.11.1500", "12.11.202", "31.12.1582"}) {
        EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT(text), 0) << text;
        EXPECT_EQ(CNSStringDateTBridge::NSStringToDateTUsingOsxFormatString(text), 0) << text;
    }
    EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT("11.12.9999"), 99991211);

    for (const auto& [text, pattern] : std::vector<std::pair<std::string, std::string>>{
             {"31.12.20266", "dd.mm.yyyy"}, {"12/31/99999", "mm/dd/yyyy"}, {"31.12.20266", "dd.mm.yy"}})
        EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT(text, pattern), std::nullopt) << text << " " << pattern;
    EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT("20261231", "yyyymmdd"), 20261231);
    EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT("31.12.2026 10:00", "dd.mm.yyyy"), 20261231);
}

// Text is a date as a whole, in the person's notation or as three numbers
// month first (as statements write them), or none: a time or a fraction
// after it, or a sign before it, is not dropped to read the rest.
TEST(DateTextTest, ReadsOnlyTextThatIsADateAsAWhole)
{
    BridgeEnvironment environment;
    const struct {
        const char* notation;
        const char* text;
        DateT date;
    } cases[] = {
        {"dd/MM/yyyy", "12/11/2026", 20261112},  {"dd/MM/yyyy", "12/31/2026", 20261231},
        {"dd/MM/yyyy", "12/11/2026 10:00", 0},   {"dd/MM/yyyy", "12/11/2026.5", 0},
        {"dd/MM/yyyy", "-5-01-01", 0},           {"dd/MM/yyyy", "+5-01-01", 0},
        {"dd.MM.yyyy", "12/31/2026 10:00", 0},   {"M/d/yy", "12/11/2026 10:00", 0},
        {"M/d/yy", "12/11/2026.5", 0},           {"M/d/yy", "-5-01-01", 0},
        {"M/d/yy", " 12/11/2026 ", 20261211},    {"dd/MM/yyyy", "12/31/1700", 17001231},
    };
    for (const auto& c : cases) {
        environment.defaults().set("NSShortDateFormatString", c.notation);
        EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT(c.text), c.date) << c.notation << " " << c.text;
    }
}

TEST(DateTextTest, ReadsTextAtThePlacesOfAPattern)
{
    BridgeEnvironment environment;
    const struct {
        const char* text;
        const char* pattern;
        std::optional<DateT> expected;
    } cases[] = {
        {"31/12/2008", "dd/mm/yyyy", 20081231},
        {"31.12.50", "DD.MM.YY", 20501231},          // the two-digit year pivots at 51
        {"31.12.51", "DD.MM.YY", 19511231},
        {"20080229", "yyyymmdd", 20080229},
        {"20080230", "yyyymmdd", std::nullopt},      // 30 February is no day
        {"20090229", "yyyymmdd", std::nullopt},
        {"15821231", "yyyymmdd", std::nullopt},      // the years the books hold only
        {"15830101", "yyyymmdd", 15830101},
        {"19001231", "yyyymmdd", 19001231},
        {"40000101", "yyyymmdd", 40000101},
        {"31.12.9999", "dd.mm.yyyy", 99991231},
        {"20081301", "yyyymmdd", std::nullopt},
        {"20081200", "yyyymmdd", std::nullopt},
        {"12/31", "mm/dd", std::nullopt},            // no year token
        {"1/2/2008", "dd/mm/yyyy", std::nullopt},    // not padded: the month reads "/2"
        {" 1/ 2/2008", "dd/mm/yyyy", 20080201},      // blank padding reads
        {"31/12/08", "dd/mm/yyyy", std::nullopt},    // too short for the year's place
        {"", "dd/mm/yyyy", std::nullopt},
        {"2008-12-31 00:00:00", "yyyy-mm-dd", 20081231},
        {"31.12.2008", "DD.MM.YYYY", 20081231},
        {"ab.cd.efgh", "dd.mm.yyyy", std::nullopt},
        {"é.01.12.2008", "x.dd.mm.yyyy", 20081201},  // places count characters, not bytes
        {"-1.12.2008", "dd.mm.yyyy", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNSStringDateTBridge::NSStringToDateT(c.text, c.pattern), c.expected) << c.text << " " << c.pattern;

    // Without a pattern of its own: the user's short date format alone.
    EXPECT_EQ(CNSStringDateTBridge::NSStringToDateTUsingOsxFormatString("05.03.2024"), 20240305);
    EXPECT_EQ(CNSStringDateTBridge::NSStringToDateTUsingOsxFormatString("20240305"), 0);
}

} // namespace
} // namespace ch::test
