// Books saved under another name while a kept cut waits on their clipboard
// take the cut with them; the file they came from still holds the state it
// was kept for. Opened again, that file is told where the cut went (618)
// and offers no Paste, so the salary is booked in one set of books only,
// and the person learns which.

#include "kept_cut_steps.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutSavedAsTest : public KeptCutSteps {
protected:
    // Books at "Accounts.books" with the salary cut and saved; booksPath
    // becomes "Other.books", where File > Save As saves them.
    void cutTheSalaryAndSaveAs(bool tipFirst)
    {
        makeBooksWithASalary("Accounts.books");
        ASSERT_FALSE(HasFatalFailure());
        original = booksPath;
        cutAndSave("Salary");
        ASSERT_FALSE(HasFatalFailure());
        if (tipFirst) bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);
        other = folder.filePath("Other.books");
        booksPath = other;
        choose(localizedText("SAVEASDOCUMENTMENUITEM"));
        ASSERT_EQ(books().fileName(), other.toStdString());
        ASSERT_NE(books().waitingCut(), nullptr);
    }

    // The file the books came from, opened: told that "Other.books" took
    // the salary, nothing to paste, no salary booked.
    void expectOriginalToldOtherTookIt()
    {
        EXPECT_EQ(openBooks(original), std::vector<long>{618});
        const std::string text = toldText(618);
        EXPECT_NE(text.find("\u201C" + other.toStdString() + "\u201D took it"), std::string::npos) << text;
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(transactionsNamed("Salary"), 0);
        closeBooks();
    }

    QString original;
    QString other;
};

// Saved as the very state the cut was kept for, pasted back and saved
// there: the file they came from is told where it went, at every opening;
// the new file keeps the salary once.
TEST_F(KeptCutSavedAsTest, PastedBackAfterSaveAsTheFileTheyCameFromIsToldWhereItWent)
{
    cutTheSalaryAndSaveAs(false);
    ASSERT_FALSE(HasFatalFailure());
    pasteBack();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    const std::vector<std::string> pasted = figures();
    closeBooks();

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        expectOriginalToldOtherTookIt();
    }
    EXPECT_TRUE(openBooks(other).empty());
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(figures(), pasted);
}

// Changed, then saved under another name with the cut still waiting: the
// new file takes it back at its opening and books it once; the file they
// came from, opened before and after, is told where it went.
TEST_F(KeptCutSavedAsTest, SavedAsWithTheCutWaitingTheNewFileTakesItAndTheOldOneIsTold)
{
    cutTheSalaryAndSaveAs(true);
    ASSERT_FALSE(HasFatalFailure());
    closeBooks();

    expectOriginalToldOtherTookIt();
    EXPECT_TRUE(openBooks(other).empty());
    pasteBack();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(transactionsNamed("Tip"), 1);
    const std::vector<std::string> pasted = figures();
    closeBooks();
    expectOriginalToldOtherTookIt();
    EXPECT_TRUE(openBooks(other).empty());
    EXPECT_EQ(figures(), pasted);
}

// Saved as the same state under another name and still open: the file they
// came from, opened beside them, is told that the books under their new
// name hold the cut.
TEST_F(KeptCutSavedAsTest, TheFileTheyCameFromOpenedBesideNamesTheBooksAsTheyAreNow)
{
    cutTheSalaryAndSaveAs(false);
    ASSERT_FALSE(HasFatalFailure());
    DocumentWindow* saved = windowOf(other);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(openBesides(*saved, original), std::vector<long>{618});
    const std::string text = toldText(618);
    EXPECT_NE(text.find("\u201C" + other.toStdString() + "\u201D took it"), std::string::npos) << text;
    ASSERT_NE(windowOf(original), nullptr);
    EXPECT_EQ(windowOf(original)->document().waitingCut(), nullptr);
    EXPECT_FALSE(pasteEnabled(*windowOf(original)));
    EXPECT_TRUE(pasteEnabled(*saved));
}

} // namespace
} // namespace ch
