// A cut that could not be kept on the disk (588) is held by the run of the
// program, and is still one cut with one taker: a copy of the books' file
// opened in the same run, or their backup holding the state whose record
// the disk still keeps, is told where it went (618) and gets nothing to
// paste, so the cut is never booked into two sets of books. And a record
// set aside unread (587) takes with it the claim that books stopped while
// holding the cut left beside it: books opened later are not told that
// those books took it.

#include <algorithm>

#include "document/DocumentFile.h"
#include "document/app/CutsKeptThisRun.h"
#include "document/commands/JournalStamp.h"
#include "kept_cut_steps.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutHeldThisRunTest : public KeptCutSteps {
protected:
    // What a run holds for books closed ends with it.
    ~KeptCutHeldThisRunTest() override { cuts_kept_this_run::forgetAll(); }

    // File > Close of the window; its question answered with the button.
    void closeWindow(DocumentWindow& which, const char* button = "dontSave")
    {
        chooseIn(which, localizedText("CLOSEDOCUMENTMENUITEM"));
        answerCloseQuestion(button);
    }

    // Told (618) that the books at `taker` took the salary; nothing waits
    // in the window and Paste is greyed.
    void expectToldTakenBy(const QString& taker, DocumentWindow& told)
    {
        const std::string text = toldText(618);
        EXPECT_NE(text.find("\u201CSalary\u201D was cut"), std::string::npos) << text;
        EXPECT_NE(text.find("\u201C" + taker.toStdString() + "\u201D took it"), std::string::npos) << text;
        EXPECT_EQ(told.document().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled(told));
    }

    // File > Save, the cut not kept (588).
    void saveNotKept()
    {
        environment.alerts().clear();
        choose(localizedText("SAVEDOCUMENTMENUITEM"));
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{588});
        EXPECT_FALSE(books().isDocumentEdited());
    }

    // Where the record of the books' next save goes stands a folder that is
    // no record: that save cannot keep the cut (588). Answers the folder.
    std::filesystem::path blockTheNextRecord()
    {
        std::string next = journalStampOf(dataRepresentation(books()).bytes);
        std::replace(next.begin(), next.end(), ':', '-');
        const std::filesystem::path blocking = keptCutsFolder() / (next + ".cut");
        std::filesystem::create_directories(blocking / "in the way");
        return blocking;
    }

    // The salary kept on the disk for the books as saved, then held by the
    // run after a save whose keep failed (588), then File > Save As
    // "Other.books" (as they are, or changed first), the keep failing again;
    // then the folders in the way taken away. One cut, and "Other.books"
    // holds it: the backup, put back under a name of its own, and the file
    // they came from, each opened beside them, are told that "Other.books"
    // took it, and get nothing to paste. Closed, they let it go to the
    // backup, and are told so when opened again.
    void saveAsWhileTheRunHoldsTheCut(bool changedFirst)
    {
        makeBooksWithASalary("Accounts.books");
        ASSERT_FALSE(HasFatalFailure());
        const QString original = booksPath;
        cutAndSave("Salary");
        ASSERT_FALSE(HasFatalFailure());
        bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);
        std::vector<std::filesystem::path> blocking{blockTheNextRecord()};
        saveNotKept();
        const QString restored = folder.filePath("Restored.books");
        std::filesystem::copy_file((original + "~").toStdString(), restored.toStdString());
        if (changedFirst) {
            // No record stands for a state whose keep failed.
            std::filesystem::remove_all(blocking.front());
            bookTransaction(books(), 2, 4, 2, 3.0, "Gift", 20250907);
            blocking = {blockTheNextRecord()};
        }
        const QString other = folder.filePath("Other.books");
        booksPath = other;
        environment.alerts().clear();
        choose(localizedText("SAVEASDOCUMENTMENUITEM"));
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{588});
        for (const std::filesystem::path& gone : blocking) std::filesystem::remove_all(gone);
        DocumentWindow* saved = windowOf(other);
        ASSERT_NE(saved, nullptr);

        for (const QString& told : {restored, original}) {
            SCOPED_TRACE(told.toStdString());
            EXPECT_EQ(openBesides(*saved, told), std::vector<long>{618});
            ASSERT_NE(windowOf(told), nullptr);
            expectToldTakenBy(other, *windowOf(told));
            closeWindow(*windowOf(told));
        }
        EXPECT_TRUE(pasteEnabled(*saved));
        // Closed (603 answered Close), they let it go to the backup; opened
        // again beside it, they are told that it took it.
        closeWindow(*saved, "close");
        ASSERT_TRUE(controller.windows().empty());
        EXPECT_TRUE(openBooks(restored).empty());
        EXPECT_TRUE(pasteEnabled());
        EXPECT_EQ(openBesides(window(), other), std::vector<long>{618});
        ASSERT_NE(windowOf(other), nullptr);
        expectToldTakenBy(restored, *windowOf(other));
    }

    // The salary's books, with "Kept Cuts" taken by a file: the salary cut
    // and saved is held by the run. Answers the figures with the salary.
    std::vector<std::string> cutHeldByTheRun()
    {
        makeBooksWithASalary("Accounts.books");
        if (HasFatalFailure()) return {};
        const std::vector<std::string> withTheSalary = figures();
        takeTheFolder();
        cut("Salary");
        saveNotKept();
        return withTheSalary;
    }
};

// "Kept Cuts" taken by a file: the salary cut and saved is held by the run.
// A copy of the file opened beside the books is told that they hold it;
// closed (603 answered Close), the books let it go to the copy, which
// pastes it and saves; the books opened again are told where it went, and
// Paste has nothing to book twice.
TEST_F(KeptCutHeldThisRunTest, ACutHeldByTheRunGoesToOneCopyOfTheBooksAtATime)
{
    const std::vector<std::string> withTheSalary = cutHeldByTheRun();
    ASSERT_FALSE(HasFatalFailure());
    const QString original = booksPath;
    const QString copy = folder.filePath("Accounts (conflicted copy).books");
    std::filesystem::copy_file(original.toStdString(), copy.toStdString());

    DocumentWindow* first = windowOf(original);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(openBesides(*first, copy), std::vector<long>{618});
    ASSERT_NE(windowOf(copy), nullptr);
    expectToldTakenBy(original, *windowOf(copy));
    EXPECT_TRUE(pasteEnabled(*first));
    closeWindow(*windowOf(copy));
    closeWindow(*first, "close");
    ASSERT_TRUE(controller.windows().empty());

    EXPECT_TRUE(openBooks(copy).empty());
    pasteBack();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    EXPECT_EQ(figures(), withTheSalary);
    closeBooks();
    EXPECT_EQ(openBooks(original), std::vector<long>{618});
    expectToldTakenBy(copy, window());
    EXPECT_EQ(transactionsNamed("Salary"), 0);
}

// The salary kept for the books as saved, then a save whose keep fails
// (588): the disk still keeps it for the backup's state, the run holds it
// for the books'. One cut: the backup, put back under a name of its own and
// opened beside the books, is told that they hold it; once they are closed
// it takes it, and the books opened again are told that the backup did.
TEST_F(KeptCutHeldThisRunTest, TheBackupAndTheBooksDoNotBothTakeACutHeldByTheRun)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());
    bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);
    blockTheNextRecord();
    saveNotKept();
    const QString original = booksPath;
    const QString restored = folder.filePath("Restored.books");
    std::filesystem::copy_file((original + "~").toStdString(), restored.toStdString());

    DocumentWindow* first = windowOf(original);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(openBesides(*first, restored), std::vector<long>{618});
    ASSERT_NE(windowOf(restored), nullptr);
    expectToldTakenBy(original, *windowOf(restored));
    closeWindow(*windowOf(restored));
    closeWindow(*first, "close");
    ASSERT_TRUE(controller.windows().empty());

    EXPECT_TRUE(openBooks(restored).empty());
    EXPECT_TRUE(pasteEnabled());
    EXPECT_EQ(openBesides(window(), original), std::vector<long>{618});
    ASSERT_NE(windowOf(original), nullptr);
    expectToldTakenBy(restored, *windowOf(original));
    closeWindow(*windowOf(original));
    pasteBack();
    EXPECT_EQ(figures(), withTheSalary);
}

// "Kept Cuts" taken by a file: the salary cut and saved is held by the run,
// the books closed (603 answered Close) and the program quit (606 answered
// Quit). The cut is lost as told, and comes back through no file: the books
// and a copy made after the save offer no Paste and hold no salary; their
// backup holds the salary as it was before the cut, once, and offers no
// Paste either.
TEST_F(KeptCutHeldThisRunTest, ACutLetGoAtQuitComesBackThroughNoFileOfTheBooks)
{
    const std::vector<std::string> withTheSalary = cutHeldByTheRun();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> withoutTheSalary = figures();
    const QString original = booksPath;
    const QString copy = folder.filePath("Accounts copy.books");
    std::filesystem::copy_file(original.toStdString(), copy.toStdString());
    const QString backup = folder.filePath("Restored.books");
    std::filesystem::copy_file((original + "~").toStdString(), backup.toStdString());
    closeWindow(window(), "close");
    ASSERT_TRUE(controller.windows().empty());
    controller.quit();
    settle();
    ASSERT_NE(controller.openQuestion(), nullptr);
    EXPECT_NE(controller.openQuestion()->text().toStdString().find("Quit now, and it is lost"), std::string::npos);
    answerCloseQuestion("quit");

    for (const QString& path : {original, copy, original}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(openBooks(path).empty());
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(figures(), withoutTheSalary);
        closeBooks();
    }
    EXPECT_TRUE(openBooks(backup).empty());
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_FALSE(pasteEnabled());
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(figures(), withTheSalary);
}

// Books stopped while holding the cut leave their claim beside its record;
// the record then altered on the disk is told (587) and set aside. Opened
// again, the books are told nothing more: not that the stopped books took
// a cut that went nowhere.
TEST_F(KeptCutHeldThisRunTest, ARecordSetAsideTakesTheClaimLeftBesideIt)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path record = theRecord();
    ASSERT_FALSE(record.empty());
    const std::filesystem::path claim = record.string() + ".taken";
    ASSERT_TRUE(std::filesystem::exists(claim));
    // Stopped: the claim stays as the lock's end left it.
    const std::string left = bytesOf(claim);
    closeBooks();
    write(claim, left);
    damage(record);

    EXPECT_EQ(openBooks(booksPath), std::vector<long>{587});
    closeBooks();
    EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(618);
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_EQ(transactionsNamed("Salary"), 0);
}

// The salary kept for the books as saved, then held by the run after a
// save whose keep failed (588); Edit > Copy of the bonus, 584 okayed: the
// person let the cut go for good. The backup, put back under a name of its
// own, offers no Paste of it either, and nothing is told.
TEST_F(KeptCutHeldThisRunTest, ACopyInPlaceOfACutHeldByTheRunLetsTheRecordKeptEarlierGo)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());
    bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);
    blockTheNextRecord();
    saveNotKept();
    const QString restored = folder.filePath("Restored.books");
    std::filesystem::copy_file((booksPath + "~").toStdString(), restored.toStdString());

    ASSERT_NE(selectTransaction("Bonus"), nullptr);
    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    choose(localizedText("COPYMENUITEM"));
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{584});
    EXPECT_EQ(books().waitingCut(), nullptr);
    // Nothing waits now: closing asks nothing.
    closeBooks();

    EXPECT_TRUE(openBooks(restored).empty()) << toldText(618);
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_FALSE(pasteEnabled());
    EXPECT_EQ(transactionsNamed("Salary"), 0);
}

TEST_F(KeptCutHeldThisRunTest, SavedAsTheyWereWhileTheRunHoldsTheCutTheyAreToldByTheirNewName)
{
    saveAsWhileTheRunHoldsTheCut(false);
}

TEST_F(KeptCutHeldThisRunTest, ChangedAndSavedAsWhileTheRunHoldsTheCutTheyAreToldByTheirNewName)
{
    saveAsWhileTheRunHoldsTheCut(true);
}

} // namespace
} // namespace ch
