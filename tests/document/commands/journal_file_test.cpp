// The command journal as a file: the exact bytes the writer appends, the
// owner-only file it creates, rotation to the single backup, and the reader
// that keeps every entry completed before a damaged or missing end.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "../document_test_support.h"
#include "document/commands/CommandJournalReader.h"
#include "document/commands/GXCommandLogger.h"
#include "document/commands/JournalNames.h"
#include "older_journal.h"

namespace ch::test {
namespace {

// The header of journals written before the count of entries was kept,
// which are read as they always were.
const std::string kHeader = "<LogFile created=\"2009-03-15 14:22:05 +0000\">\r\n";

// The header as written now, counting the entries that follow it.
std::string countedHeader(int entries)
{
    // The count is zero-padded to ten digits, so 3 becomes "0000000003", and the header has the
    // same length for any non-negative int, since none has more than ten digits.
    char count[16];
    std::snprintf(count, sizeof count, "%010d", entries);
    return "<LogFile created=\"2009-03-15 14:22:05 +0000\" entries=\"" + std::string(count) + "\">\r\n";
}

// Builds one entry in the writer's layout minus its Check element: CRLF line ends, tab-indented
// children, and an Object line only when object holds a value. Parameters are pasted in as given,
// so callers pass them already escaped.
std::string entry(int command, const std::string& parameters, const std::optional<std::string>& object)
{
    std::string text = "<LogEntry timeStamp=\"2009-03-15 14:22:05 +0000\">\r\n\t<CommandNumber>" +
                       std::to_string(command) + "</CommandNumber>\r\n\t<Parameters>" + parameters +
                       "</Parameters>";
    if (object) text += "\r\n\t<Object>" + *object + "</Object>";
    return text + "\r\n</LogEntry>\r\n";
}

// Each test gets a fresh document environment and scratch folder; journal names the log file
// inside that folder.
class JournalFileTest : public ::testing::Test {
protected:
    DocumentEnvironment environment;
    ScratchFolder folder;
    std::string journal = folder.file("Books.books.log");
};

TEST_F(JournalFileTest, EntriesAreAppendedAfterOneHeaderInAnOwnerOnlyFile)
{
    {
        // The scopes end each logger before the next one opens the same path, so the second writer
        // meets an existing journal.
        GXCommandLogger logger(journal);
        logger.logCommand(13, "{ArgumentClass = AccountArguments; name = \"A <&> B\"; }", std::nullopt);
        logger.logCommand(12, "{ArgumentClass = AccountArguments; }", std::string("AcnT15"));
    }
    {
        GXCommandLogger again(journal);
        again.logCommand(29, "", std::string("TrnS7"));
    }
    // The header counts 3 although two loggers wrote, so a logger opening an existing journal
    // keeps the one header and raises its count. The expected text shows that <, & and > in
    // parameters are written as &lt;, &amp; and &gt;, while double quotes are left as they are.
    EXPECT_EQ(withoutEntryChecks(readFile(journal)),
              countedHeader(3) +
                  entry(13, "{ArgumentClass = AccountArguments; name = \"A &lt;&amp;&gt; B\"; }", std::nullopt) +
                  entry(12, "{ArgumentClass = AccountArguments; }", "AcnT15") + entry(29, "", "TrnS7"));
    // The second writer's entry follows the first one's checks.
    const CommandJournal read = readCommandJournalFile(journal);
    // Read back with the checks still in place: all three entries survive and failingCheck stays
    // empty, so the checks of entries from both writers hold together.
    EXPECT_EQ(read.items.size(), 3u);
    EXPECT_TRUE(read.failingCheck.empty());
    struct stat info {};
    ASSERT_EQ(stat(journal.c_str(), &info), 0);
    // Only the permission bits are compared: 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(JournalFileTest, RotationKeepsOneBackupAndSavingTwiceLeavesNothing)
{
    // The backup sits beside the journal, under the same name ending in .~log instead of .log.
    const std::string backup = folder.file("Books.books.~log");
    EXPECT_EQ(backupPathForJournal(journal), backup);
    // A stale backup is planted so that the first rotation is shown to replace it.
    writeFile(backup, "older backup");

    GXCommandLogger logger(journal);
    logger.logCommand(19, "", std::nullopt);
    // Rotating moves the journal's bytes to the backup: afterwards the journal path is gone and
    // the backup holds just the header and the one entry, not the planted text.
    logger.clearLogFile();
    EXPECT_FALSE(fileExists(journal));
    EXPECT_EQ(withoutEntryChecks(readFile(backup)), countedHeader(1) + entry(19, "", std::nullopt));

    // A new entry starts a new journal; the next rotation replaces the backup.
    logger.logCommand(32, "", std::nullopt);
    logger.clearLogFile();
    EXPECT_EQ(withoutEntryChecks(readFile(backup)), countedHeader(1) + entry(32, "", std::nullopt));

    // No journal: the backup goes as well.
    logger.clearLogFile();
    EXPECT_FALSE(fileExists(journal));
    EXPECT_FALSE(fileExists(backup));
}

TEST_F(JournalFileTest, WhatTheWriterWritesReadsBack)
{
    {
        GXCommandLogger logger(journal);
        logger.logCommand(30, "{ArgumentClass = CDragAndDropRelocationArgument; name = Drag&Drop; }", std::nullopt);
        logger.logCommand(28, "{ArgumentClass = CDeleteObjectParms; name = \"x > y\"; }", std::string("AcnT15"));
        // Text an XML reader hands back otherwise than it was written: line
        // ends, space at either end. The entry's check still holds.
        logger.logCommand(24, "  {ArgumentClass = CTransactionArguments; note = \"a\r\nb\rc\"; }\r\n",
                          std::string(" TrnS7"), IdCounters{1, 2, 3, 4, 5}, std::string("Rent <&> more "));
    }
    // Of the third entry only the object name is checked: its trailing blank is trimmed away and
    // <&> comes back unescaped. The first two entries come back exactly as given, the unquoted &
    // included.
    CommandJournal read = readCommandJournalFile(journal);
    EXPECT_FALSE(read.damaged);
    EXPECT_TRUE(read.failingCheck.empty());
    ASSERT_EQ(read.items.size(), 3u);
    EXPECT_EQ(read.items[2].mObjectName, "Rent <&> more");
    EXPECT_EQ(read.items[0].mCommand, 30);
    EXPECT_EQ(read.items[0].mParameters, "{ArgumentClass = CDragAndDropRelocationArgument; name = Drag&Drop; }");
    EXPECT_EQ(read.items[0].mObject, std::nullopt);
    // parameterName takes the name value out of the parameter text; here it is unquoted and keeps
    // its ampersand.
    EXPECT_EQ(read.items[0].parameterName(), "Drag&Drop");
    EXPECT_EQ(read.items[1].mCommand, 28);
    EXPECT_EQ(read.items[1].mParameters, "{ArgumentClass = CDeleteObjectParms; name = \"x > y\"; }");
    EXPECT_EQ(read.items[1].mObject, "AcnT15");
}

// The books' id counters travel with each entry; what is no set of five
// integers reads as none, and the entry stands.
TEST_F(JournalFileTest, TheIdCountersOfAnEntryReadBack)
{
    // Five distinct values, so a counter read back into the wrong place would show in the
    // comparison.
    const IdCounters ids{57, 12, 40, 7, 9};
    {
        GXCommandLogger logger(journal);
        logger.logCommand(17, "{ArgumentClass = CategoryGroupParameters; name = G; }", std::nullopt, ids);
        logger.logCommand(12, "{ArgumentClass = AccountArguments; name = A; }", std::string("AcnT15"), ids);
    }
    const std::string text = readFile(journal);
    // The raw text fixes the order within an entry: Object, then IdCounters as five numbers
    // separated by single spaces, then the Check. If the pattern is missing the whole journal is
    // printed.
    EXPECT_NE(text.find("\t<Object>AcnT15</Object>\r\n\t<IdCounters>57 12 40 7 9</IdCounters>\r\n\t<Check>"),
              std::string::npos)
        << text;
    CommandJournal read = readCommandJournalFile(journal);
    ASSERT_EQ(read.items.size(), 2u);
    // Both entries, the one without an object and the one with it, carry their counters back.
    EXPECT_EQ(read.items[0].mIdCounters, ids);
    EXPECT_EQ(read.items[1].mIdCounters, ids);

    // Each value breaks the five-integer rule: four numbers, six numbers, a non-number, nothing at
    // all, and a number too large to read. These entries have no Check and sit under the older
    // header, so they are read as older journals are.
    for (const char* damaged : {"57 12 40 7", "57 12 40 7 9 1", "57 x 40 7 9", "", "99999999999 1 1 1 1"}) {
        const std::string altered = kHeader + "<LogEntry>\r\n\t<CommandNumber>17</CommandNumber>\r\n\t<IdCounters>" +
                                    damaged + "</IdCounters>\r\n</LogEntry>\r\n";
        // The entry itself survives as one item; only its counters drop to nullopt.
        CommandJournal one = readCommandJournal(altered);
        ASSERT_EQ(one.items.size(), 1u) << damaged;
        EXPECT_EQ(one.items[0].mIdCounters, std::nullopt) << damaged;
    }
}

// One input to the reader, the command numbers it must yield in order, and whether it must report
// damage.
struct ReaderCase {
    const char* what;
    std::string text;
    std::vector<int> commands;   // the entries read, in order
    bool damaged;
};

TEST(CommandJournalReaderTest, KeepsTheEntriesBeforeTheEndOrTheDamage)
{
    const std::string a = entry(13, "{name = A; }", std::nullopt);
    const std::string b = entry(300, "{name = B; }", std::string("AcnT2"));   // low 8 bits: 44
    // The cases set the reader's rules. An unclosed root is normal. A cut, or stray text after
    // complete entries, keeps the entries before it and sets damaged. An entry without
    // CommandNumber is dropped silently. Unknown elements are skipped. A DOCTYPE stops the read
    // before any entry, so its entity never supplies a number.
    const std::vector<ReaderCase> cases = {
        {"unclosed root, the usual end", kHeader + a + b, {13, 44}, false},
        {"root closed after all", kHeader + a + "</LogFile>\r\n", {13}, false},
        {"only the header", kHeader, {}, false},
        {"an empty file", "", {}, false},
        {"cut inside the second entry", kHeader + a + b.substr(0, 60), {13}, true},
        {"cut inside a start tag", kHeader + a + "<LogEnt", {13}, true},
        {"garbage between entries", kHeader + a + "garbage & more\r\n" + b, {13}, true},
        {"an entry without number is no entry", kHeader + "<LogEntry><Parameters>{}</Parameters></LogEntry>\r\n" + a,
         {13}, false},
        {"unknown elements and attributes", kHeader + "<Note kind=\"x\">hello</Note>\r\n" + a, {13}, false},
        {"a document type is refused",
         "<!DOCTYPE LogFile [<!ENTITY e \"13\">]>" + kHeader + "<LogEntry><CommandNumber>&e;</CommandNumber></LogEntry>",
         {}, true},
    };
    // Each case is checked for both the command list and the damaged flag, and any failure names
    // the case by its label.
    for (const ReaderCase& c : cases) {
        CommandJournal read = readCommandJournal(c.text);
        std::vector<int> commands;
        for (const GXCommandHistoryItem& item : read.items) commands.push_back(item.mCommand);
        EXPECT_EQ(commands, c.commands) << c.what;
        EXPECT_EQ(read.damaged, c.damaged) << c.what;
    }
}

TEST(CommandJournalReaderTest, TextIsCollectedWholeAndTrimmed)
{
    // The CommandNumber text spans a line break and blanks, yet it reads as 7. The Parameters text
    // is unescaped and loses its leading blanks and its trailing CRLF.
    CommandJournal read = readCommandJournal(kHeader +
                                             "<LogEntry>\r\n\t<CommandNumber>\r\n  7 </CommandNumber>\r\n"
                                             "\t<Parameters>  {name = \"a &amp; b\"; }\r\n</Parameters>\r\n"
                                             "\t<Object> CurR3 </Object>\r\n</LogEntry>\r\n"
                                             "<LogEntry><CommandNumber>8</CommandNumber><Parameters></Parameters>"
                                             "</LogEntry>");
    // Two entries; the second is written on one line with an empty Parameters element, which must
    // read as nullopt, not as an empty string.
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].mCommand, 7);
    EXPECT_EQ(read.items[0].mParameters, "{name = \"a & b\"; }");
    EXPECT_EQ(read.items[0].mObject, "CurR3");
    // Nothing of the first entry carries over into the second.
    EXPECT_EQ(read.items[1].mParameters, std::nullopt);
    EXPECT_EQ(read.items[1].mObject, std::nullopt);
}

TEST(CommandJournalReaderTest, TheReaderSaysWhereItStopped)
{
    CommandJournal read = readCommandJournal(kHeader + "<LogEntry><CommandNumber>1</Command");
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(read.errorLine, 2);
    EXPECT_EQ(read.error.rfind("Error ", 0), 0u) << read.error;
    EXPECT_NE(read.error.find(", Line: 2, Column: "), std::string::npos) << read.error;
}

// The reader ends on any input: damaged copies of a journal (bytes changed,
// cut, doubled, and the structures of XML that leave something open) are read
// to an end, and what they give can be shown and replayed without trouble.
TEST(CommandJournalReaderTest, EndsOnAnyDamage)
{
    const std::string journal =
        kHeader + entry(13, "{ArgumentClass = AccountArguments; name = \"Savings\"; accountTypeId = 1; }", std::nullopt) +
        entry(23, "{ArgumentClass = CTransactionArguments; TransactionDetails = {TransactionName = Rent; FromList = ({AccountId = 4; Amount = 80; }); }; }",
              std::nullopt) +
        entry(12, "{ArgumentClass = AccountArguments; name = \"A & B\"; }", std::string("AcnT15"));
    const std::vector<std::string> pieces = {"<",        ">",         "&",          "<LogEntry>", "</LogEntry>",
                                             "<!--",     "-->",       "<![CDATA[",  "]]>",        "<?x ",
                                             "<!DOCTYPE", "&#0;",     "&amp",       "\"",         "{",
                                             "(",        "\\",        "\xFF",       "\xC3",       "<a b=\""};
    // A fixed linear congruential sequence makes every run damage the journal the same way; the
    // shift drops the low 8 bits, whose period is shortest.
    std::uint32_t seed = 35;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::size_t read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = journal;
        // Each round applies 1 to 4 changes, since next() % 4 gives 0 to 3.
        for (int changes = 1 + int(next() % 4); changes > 0; --changes) {
            // at runs from 0 to the size inclusive, so insertion and cutting can happen at the
            // very end; the overwrite case skips at == size.
            const std::size_t at = next() % (text.size() + 1);
            // The five kinds of change: overwrite a byte, insert a piece of XML or a bad byte,
            // erase up to 15 bytes, copy up to 63 bytes from elsewhere in the text, or cut the
            // text at at.
            switch (next() % 5) {
            case 0: if (at < text.size()) text[at] = static_cast<char>(next()); break;
            case 1: text.insert(at, pieces[next() % pieces.size()]); break;
            case 2: text.erase(at, next() % 16); break;
            // The empty check keeps the modulo by text.size() from dividing by zero.
            case 3: if (!text.empty()) text.insert(at, text.substr(next() % text.size(), next() % 64)); break;
            default: text.resize(at); break;
            }
        }
        const CommandJournal result = readCommandJournal(text);
        // The derived views are called on every entry read, not only counted, so an entry that
        // survives damage must also be usable.
        for (const GXCommandHistoryItem& item : result.items) {
            (void)item.deserializedArguments();
            (void)item.parameterName();
            (void)item.commandText();
        }
        read += result.items.size();
    }
    // Some entries must survive the 3000 rounds, or the loop would show nothing about keeping
    // complete entries.
    EXPECT_GT(read, 0u);

    // Structures repeated many times over: what is left open never ends.
    for (const std::string& piece : pieces) {
        // 20000 copies of one piece after the header; no piece holds a whole entry with a number,
        // so no item may come out.
        std::string text = kHeader;
        for (int i = 0; i < 20000; ++i) text += piece;
        const CommandJournal result = readCommandJournal(text);
        EXPECT_TRUE(result.items.empty()) << piece;
    }
}

} // namespace
} // namespace ch::test
