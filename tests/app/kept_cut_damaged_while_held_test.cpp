// A record damaged on the disk while the books that kept it hold its cut:
// the books still have the cut as it was, waiting or pasted back unsaved,
// so closing them (File > Close or Quit) or reading their file again (File
// > Revert) writes the record anew. Opened again they take the cut back and
// Paste books it as it was cut, where the damaged record would have been
// set aside (587) and the cut lost.

#include <functional>

#include "document/app/CutsKeptThisRun.h"
#include "kept_cut_steps.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutDamagedWhileHeldTest : public KeptCutSteps {
protected:
    // What a run holds for books closed ends with it.
    ~KeptCutDamagedWhileHeldTest() override { cuts_kept_this_run::forgetAll(); }

    // A byte in the middle of the one record flipped.
    void damageTheRecord()
    {
        const std::filesystem::path record = theRecord();
        ASSERT_FALSE(record.empty());
        damage(record);
    }

    // File > Quit, its question answered Quit: no books are left open.
    void quit()
    {
        controller.quit();
        settle();
        answerCloseQuestion("quit");
        settle();
        EXPECT_TRUE(controller.windows().empty());
    }
};


// Pasted back and then closed without saving: the file still lacks the
// salary, so the record is all that brings it back. Damaged before the
// Paste or after it, closing writes it anew: opened again, the books take
// the cut back with nothing told, and Paste books the salary once.
TEST_F(KeptCutDamagedWhileHeldTest, PastedBackAndClosedUnsavedTheBooksWriteADamagedRecordAnew)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());

    for (const bool damagedFirst : {true, false}) {
        SCOPED_TRACE(damagedFirst ? "damaged, then pasted" : "pasted, then damaged");
        if (damagedFirst) damageTheRecord();
        pasteBack();
        EXPECT_EQ(figures(), withTheSalary);
        if (!damagedFirst) damageTheRecord();
        ASSERT_FALSE(HasFatalFailure());
        closeBooks("dontSave");
        EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(587);
        EXPECT_NE(books().waitingCut(), nullptr);
        EXPECT_EQ(figures(), withoutTheSalary);
    }
    pasteBackSaveAndReopen();
}

// Each way out, and each twice: damaged, closed, opened again with nothing
// told, the cut waiting; the last time pasted back to the very figures.
TEST_F(KeptCutDamagedWhileHeldTest, BooksClosingWithTheCutWriteADamagedRecordAnew)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());

    struct Way {
        const char* what;
        std::function<void()> close;
    };
    const std::vector<Way> ways = {
        {"File > Close", [&] { closeBooks(); }},
        {"Quit", [&] { quit(); }},
    };
    for (const Way& way : ways)
        for (int time = 0; time < 2; ++time) {
            SCOPED_TRACE(std::string(way.what) + ", time " + std::to_string(time));
            damageTheRecord();
            ASSERT_FALSE(HasFatalFailure());
            way.close();
            EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(587);
            EXPECT_NE(books().waitingCut(), nullptr);
            EXPECT_TRUE(pasteEnabled());
            EXPECT_EQ(figures(), withoutTheSalary);
        }
    pasteBackSaveAndReopen();
}

// Damaged, then changed: File > Close and Quit each answered Cancel, and
// File > Save As cancelled in its panel, leave the books open with the cut
// waiting; closed at last without saving, they write the record anew.
TEST_F(KeptCutDamagedWhileHeldTest, CancelledOnTheWayOutTheBooksStillWriteTheRecordAnewWhenTheyClose)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());
    damageTheRecord();
    ASSERT_FALSE(HasFatalFailure());
    bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);

    choose(localizedText("CLOSEDOCUMENTMENUITEM"));
    ASSERT_NE(controller.openQuestion(), nullptr);
    EXPECT_EQ(controller.openQuestion()->objectName(), "saveChangesQuestion");
    answerCloseQuestion("cancel");
    controller.quit();
    settle();
    ASSERT_NE(controller.openQuestion(), nullptr);
    EXPECT_EQ(controller.openQuestion()->objectName(), "cutLostAtQuitQuestion");
    answerCloseQuestion("cancel");
    controller.setFileChooser([](QWidget*, bool, const QString&) { return std::optional<QString>(); });
    choose(localizedText("SAVEASDOCUMENTMENUITEM"));
    ASSERT_EQ(controller.windows().size(), 1u);
    EXPECT_EQ(books().fileName(), booksPath.toStdString());
    EXPECT_TRUE(books().isDocumentEdited());
    EXPECT_NE(books().waitingCut(), nullptr);

    closeBooks("dontSave");
    EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(587);
    EXPECT_NE(books().waitingCut(), nullptr);
    EXPECT_EQ(figures(), withoutTheSalary);
}

// The record of the books' state replaced, while they hold the cut, by an
// older record the disk kept of another cut of theirs (the bonus, cut and
// saved, then pasted back): closing, or pasting back and closing unsaved,
// the books write their own record again; opened again, they get the
// salary to paste, not the bonus.
TEST_F(KeptCutDamagedWhileHeldTest, ARecordReplacedByAnOlderOneWhileHeldIsWrittenAnew)
{
    makeBooksWithASalary("Accounts.books");
    ASSERT_FALSE(HasFatalFailure());
    cutAndSave("Bonus");
    ASSERT_FALSE(HasFatalFailure());
    const std::string older = bytesOf(theRecord());
    pasteBack();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    cutAndSave("Salary");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> withoutTheSalary = figures();

    for (const bool pastedFirst : {false, true}) {
        SCOPED_TRACE(pastedFirst ? "pasted back, closed unsaved" : "closed");
        write(theRecord(), older);
        if (pastedFirst) pasteBack();
        closeBooks("dontSave");
        EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(587);
        ASSERT_NE(books().waitingCut(), nullptr);
        EXPECT_EQ(books().waitingCut()->getName(), "Salary");
        EXPECT_EQ(figures(), withoutTheSalary);
    }
}

// File > Revert reads the books' file again: the cut they hold, waiting
// or pasted back, must come back from a record damaged meanwhile too.
TEST_F(KeptCutDamagedWhileHeldTest, RevertedTheBooksTakeTheirCutBackFromADamagedRecord)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());

    for (const bool pastedFirst : {false, true}) {
        SCOPED_TRACE(pastedFirst ? "pasted back, reverted" : "changed, reverted");
        damageTheRecord();
        ASSERT_FALSE(HasFatalFailure());
        if (pastedFirst) pasteBack();
        else bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);
        environment.alerts().clear();
        choose(localizedText("REVERTDOCUMENTMENUITEM"));
        ASSERT_NE(controller.openQuestion(), nullptr);
        answerCloseQuestion("revert");
        settle();
        EXPECT_TRUE(environment.alerts().numbers().empty()) << toldText(587);
        ASSERT_EQ(controller.windows().size(), 1u);
        EXPECT_NE(books().waitingCut(), nullptr);
        EXPECT_EQ(figures(), withoutTheSalary);
    }
    closeBooks();
    EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(587);
    EXPECT_NE(books().waitingCut(), nullptr);
}

// The record gone from the disk while the books hold its cut, waiting or
// pasted back unsaved: its file deleted, the folder "Kept Cuts" deleted, or
// the record cut short. Closing writes it anew as for a flipped byte; opened
// again, the books take the cut back with nothing told.
TEST_F(KeptCutDamagedWhileHeldTest, ARecordDeletedOrCutShortWhileHeldIsWrittenAnew)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());

    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> alter;
    } cases[] = {
        {"record deleted", [](const std::filesystem::path& record) { std::filesystem::remove(record); }},
        {"folder deleted",
         [](const std::filesystem::path& record) { std::filesystem::remove_all(record.parent_path()); }},
        {"cut short", [](const std::filesystem::path& record) { std::filesystem::resize_file(record, 10); }},
        {"emptied", [](const std::filesystem::path& record) { std::filesystem::resize_file(record, 0); }},
    };
    for (const auto& c : cases)
        for (const bool pastedFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (pastedFirst ? ", pasted back" : ", waiting"));
            const std::filesystem::path record = theRecord();
            ASSERT_FALSE(record.empty());
            c.alter(record);
            if (pastedFirst) {
                pasteBack();
                EXPECT_EQ(figures(), withTheSalary);
            }
            closeBooks("dontSave");
            EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(587);
            ASSERT_NE(books().waitingCut(), nullptr);
            EXPECT_EQ(books().waitingCut()->getName(), "Salary");
            EXPECT_EQ(figures(), withoutTheSalary);
        }
    pasteBackSaveAndReopen();
}

// The record deleted and "Kept Cuts" taken by a plain file while the books
// hold the cut: closing cannot write the record anew, so it is told (588),
// the run holds the cut instead and Close asks as for such a cut (603);
// opened again in this run, the books take it back and Paste books the
// salary once.
TEST_F(KeptCutDamagedWhileHeldTest, ARecordThatCannotBeWrittenAnewAtCloseIsToldAndHeldByTheRun)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());
    takeTheFolder();

    environment.alerts().clear();
    closeBooks("close");
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{588});
    EXPECT_TRUE(openBooks(booksPath).empty());
    ASSERT_NE(books().waitingCut(), nullptr);
    EXPECT_EQ(figures(), withoutTheSalary);
    pasteBackSaveAndReopen();
}

} // namespace
} // namespace ch
