// A journal changed after it was written is never replayed as if it were
// whole: from the first entry that was altered, moved, removed or had its
// check taken off, nothing is made again, and the summary names what was
// left out; journals written before entries carried checks still replay,
// and a journal continued after a replay stays whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/DocumentFile.h"
#include "document/arguments/CategoryParameters.h"
#include "document/commands/CommandJournalReader.h"
#include "document/commands/JournalNames.h"
#include "document/commands/RollForwardQuestion.h"
#include "document_fixture.h"
#include "model/CNamedListArray.h"
#include "platform/core/message_format.h"

namespace ch::test {
namespace {

const std::vector<std::string> kGroups = {"One", "Two", "Three", "Four"};

// A journal's text as its header and its entries.
struct JournalParts {
    std::string header;
    std::vector<std::string> entries;

    explicit JournalParts(const std::string& text)
    {
        std::size_t at = text.find("<LogEntry");
        header = text.substr(0, at);
        while (at != std::string::npos) {
            const std::size_t next = text.find("<LogEntry", at + 1);
            entries.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next;
        }
    }
    std::string text() const
    {
        std::string joined = header;
        for (const std::string& entry : entries) joined += entry;
        return joined;
    }
};

// The element's text in the entry replaced by the same text with its last
// character changed.
void changeLastCharacterOf(std::string& entry, const std::string& element)
{
    const std::size_t end = entry.find("</" + element + ">");
    ASSERT_NE(end, std::string::npos) << entry;
    char& last = entry[end - 1];
    last = last == '1' ? '2' : last == 'o' ? 'x' : '1';
}

void replaceIn(std::string& entry, const std::string& from, const std::string& to)
{
    const std::size_t at = entry.find(from);
    ASSERT_NE(at, std::string::npos) << entry;
    entry.replace(at, from.size(), to);
}

void removeElement(std::string& entry, const std::string& element)
{
    const std::size_t start = entry.find("\r\n\t<" + element + ">");
    const std::string close = "</" + element + ">";
    const std::size_t end = entry.find(close, start);
    ASSERT_NE(end, std::string::npos) << entry;
    entry.erase(start, end + close.size() - start);
}

class JournalDamageTest : public DocumentTest {
protected:
    // Books saved as Home.books, then the four groups made and the document
    // dropped as in a crash; answers the journal's text.
    std::string journalOfFourGroups()
    {
        EXPECT_TRUE(saveDocumentAs(*document, path).ok());
        for (const std::string& name : kGroups) makeGroup(*document, name);
        document.reset();
        return readFile(journal);
    }

    void makeGroup(MyDocument& books, const std::string& name)
    {
        arguments::CategoryGroupParameters group;
        group.name = name;
        books.commandExecutor().executeCommand(17, nullptr, group);
    }

    static bool hasGroup(MyDocument& books, const std::string& name)
    {
        CNamedListArray* groups = books.getMasterExpenseTypeList();
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(groups->GetCount()); ++i)
            if (groups->ObjectAt(i)->Get_StringrefName() == name) return true;
        return false;
    }

    // The books opened with the journal's text beside them; what is offered
    // is replayed as the person answers OK.
    std::unique_ptr<MyDocument> openAndReplay(const std::string& text, std::vector<std::string>& offered)
    {
        writeFile(journal, text);
        environment.alerts().clear();
        auto opened = std::make_unique<MyDocument>(dispatcher);
        EXPECT_TRUE(readFromFile(*opened, path).ok());
        offered.clear();
        for (const GXCommandHistoryItem& item : opened->commandExecutor().commandsToRecover())
            offered.push_back(item.listedName().value_or("?"));
        dispatcher.advance(std::chrono::milliseconds(100));
        return opened;
    }

    std::string path = folder.file("Home.books");
    std::string journal = path + ".log";
};

TEST_F(JournalDamageTest, FromTheFirstChangedEntryOnNothingIsReplayedAndWhatWasLeftOutIsTold)
{
    const JournalParts written(journalOfFourGroups());
    ASSERT_EQ(written.entries.size(), kGroups.size());
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> damage;
        std::vector<std::string> replayed;
        std::vector<std::string> leftOut;
    };
    const std::vector<Case> cases = {
        {"a value changed", [](auto& entries) { replaceIn(entries[1], "Two", "Twx"); }, {"One"},
         {"Twx", "Three", "Four"}},
        {"an id counter changed", [](auto& entries) { changeLastCharacterOf(entries[1], "IdCounters"); }, {"One"},
         {"Two", "Three", "Four"}},
        {"the command number changed", [](auto& entries) { changeLastCharacterOf(entries[2], "CommandNumber"); },
         {"One", "Two"}, {"Three", "Four"}},
        {"an entry removed", [](auto& entries) { entries.erase(entries.begin() + 1); }, {"One"}, {"Three", "Four"}},
        {"two entries swapped", [](auto& entries) { std::swap(entries[1], entries[2]); }, {"One"},
         {"Three", "Two", "Four"}},
        {"a check removed", [](auto& entries) { removeElement(entries[2], "Check"); }, {"One", "Two"},
         {"Three", "Four"}},
        {"the first entry changed", [](auto& entries) { replaceIn(entries[0], "One", "Onx"); }, {},
         {"Onx", "Two", "Three", "Four"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalParts damaged = written;
        c.damage(damaged.entries);
        const std::string aside = setAsidePathForJournal(journal);
        std::vector<std::string> offered;
        std::unique_ptr<MyDocument> opened = openAndReplay(damaged.text(), offered);
        EXPECT_EQ(offered, c.replayed);
        for (const std::string& name : kGroups)
            EXPECT_EQ(hasGroup(*opened, name),
                      std::find(c.replayed.begin(), c.replayed.end(), name) != c.replayed.end())
                << name;

        ASSERT_FALSE(environment.alerts().records().empty());
        const std::string summary = environment.alerts().records().back().alert.message;
        EXPECT_NE(summary.find(localized(std::to_string(kJournalEntriesChanged))), std::string::npos) << summary;
        for (const std::string& name : c.leftOut) EXPECT_NE(summary.find(name), std::string::npos) << summary;
        for (const std::string& name : c.replayed) EXPECT_EQ(summary.find(name), std::string::npos) << summary;
        // The journal as found is kept aside, not offered again.
        EXPECT_EQ(readFile(aside), damaged.text());
        std::remove(aside.c_str());
        opened.reset();
        std::remove(journal.c_str());
    }
}

// Journals written before entries carried checks replay as they always
// did; entries made after a replay continue the journal's chain, so that a
// second crash offers everything.
TEST_F(JournalDamageTest, JournalsWithoutChecksAndJournalsContinuedAfterAReplayReplayWhole)
{
    const std::string whole = journalOfFourGroups();
    JournalParts older(whole);
    for (std::string& entry : older.entries) removeElement(entry, "Check");
    std::vector<std::string> offered;
    std::unique_ptr<MyDocument> opened = openAndReplay(older.text(), offered);
    EXPECT_EQ(offered, kGroups);
    for (const std::string& name : kGroups) EXPECT_TRUE(hasGroup(*opened, name)) << name;
    EXPECT_TRUE(opened->commandExecutor().lastReplayReport().empty())
        << ::testing::PrintToString(opened->commandExecutor().lastReplayReport());

    // Replayed from a whole journal, continued, crashed again.
    opened.reset();
    opened = openAndReplay(whole, offered);
    EXPECT_EQ(offered, kGroups);
    makeGroup(*opened, "Five");
    opened.reset();
    opened = openAndReplay(readFile(journal), offered);
    EXPECT_EQ(offered, (std::vector<std::string>{"One", "Two", "Three", "Four", "Five"}));
    EXPECT_TRUE(opened->commandExecutor().lastReplayReport().empty())
        << ::testing::PrintToString(opened->commandExecutor().lastReplayReport());
}

// A journal cut off where an entry ends reads as whole: its header counts
// the entries written, so a journal that holds fewer is told, with the
// entries it holds made again. A stop between an entry and its count leaves
// the journal longer than counted, which is no loss; a journal written
// before the count was kept replays untold, as it always did.
TEST_F(JournalDamageTest, AJournalThatLostItsLastEntriesIsTold)
{
    const std::string whole = journalOfFourGroups();
    const std::string counted = " entries=\"0000000004\"";
    EXPECT_NE(whole.find(counted), std::string::npos) << whole;
    EXPECT_EQ(readCommandJournal(whole).recordedEntries, 4);
    auto withHeader = [&](std::string text, const std::string& count) {
        if (const std::size_t at = text.find(counted); at != std::string::npos) text.replace(at, counted.size(), count);
        return text;
    };
    auto cut = [](const std::string& text, std::size_t entries) {
        JournalParts parts(text);
        parts.entries.resize(entries);
        return parts.text();
    };
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> replayed;
        std::optional<std::pair<int, int>> told;   // counted, held
    } cases[] = {
        {"whole", whole, kGroups, std::nullopt},
        {"the last entry cut off", cut(whole, 3), {"One", "Two", "Three"}, std::pair{4, 3}},
        {"the last two cut off", cut(whole, 2), {"One", "Two"}, std::pair{4, 2}},
        {"a stop before the last count", withHeader(whole, " entries=\"0000000003\""), kGroups, std::nullopt},
        {"written before counts, cut", cut(withHeader(whole, ""), 3), {"One", "Two", "Three"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> offered;
        std::unique_ptr<MyDocument> opened = openAndReplay(c.text, offered);
        EXPECT_EQ(offered, c.replayed);
        for (const std::string& name : c.replayed) EXPECT_TRUE(hasGroup(*opened, name)) << name;
        const std::vector<std::string>& report = opened->commandExecutor().lastReplayReport();
        if (!c.told) {
            EXPECT_TRUE(report.empty()) << ::testing::PrintToString(report);
        } else {
            const std::string line = formatMessage(localized(std::to_string(kJournalEntriesMissing)),
                                                   {std::to_string(c.told->first), std::to_string(c.told->second)});
            EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << ::testing::PrintToString(report);
            ASSERT_FALSE(environment.alerts().records().empty());
            EXPECT_NE(environment.alerts().records().back().alert.message.find(line), std::string::npos);
            std::remove(setAsidePathForJournal(journal).c_str());
        }
        opened.reset();
        std::remove(journal.c_str());
    }
}

// Entries taken back (a command that changed nothing) leave the count with
// the entries that stay: the journal is not told short.
TEST_F(JournalDamageTest, AnEntryTakenBackLeavesTheCountWithTheEntriesThatStay)
{
    ASSERT_TRUE(saveDocumentAs(*document, path).ok());
    makeGroup(*document, "One");
    // A change of a group without naming one: refused, its entry taken back.
    arguments::CategoryGroupParameters nothing;
    nothing.name = "Three";
    EXPECT_LE(document->commandExecutor().executeCommand(16, nullptr, nothing), 0);
    makeGroup(*document, "Two");
    document.reset();
    const std::string text = readFile(journal);
    EXPECT_EQ(JournalParts(text).entries.size(), 2u) << text;
    EXPECT_EQ(readCommandJournal(text).recordedEntries, 2) << text;
    std::vector<std::string> offered;
    std::unique_ptr<MyDocument> opened = openAndReplay(text, offered);
    EXPECT_EQ(offered, (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(opened->commandExecutor().lastReplayReport().empty())
        << ::testing::PrintToString(opened->commandExecutor().lastReplayReport());
}

} // namespace
} // namespace ch::test
