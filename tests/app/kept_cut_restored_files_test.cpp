// Files put back under a kept cut by hand: an older copy of the books over
// the file saved without the cut, and the records of two books' cuts
// swapped in the folder they are kept in. Reached as a person reaches
// them: File > Open of the file, the questions answered, Edit > Paste.

#include "document/app/CutsKeptThisRun.h"
#include "kept_cut_steps.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutRestoredFilesTest : public KeptCutSteps {
protected:
    ~KeptCutRestoredFilesTest() override { cuts_kept_this_run::forgetAll(); }

    // The records in the folder, by the name of their file.
    std::vector<std::filesystem::path> records() const
    {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(keptCutsFolder()))
            if (entry.path().extension() == ".cut") found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }
};

// The salary cut and saved, the books closed, and the copy made before the
// Cut put back over their file: opened, it holds the salary once and is
// told that the cut was kept for the books as saved without it (583), with
// Paste greyed, at every opening. The books as saved, reached under another
// name, take the cut back: Paste books it once, Close asks to save (Cancel
// keeps them open), and unsaved they keep it waiting. Saved over at last,
// the older copy lets the cut go: the books as saved offer no Paste then.
TEST_F(KeptCutRestoredFilesTest, AnOlderCopyPutBackUnderAKeptCutIsToldAndBooksItNoSecondTime)
{
    makeBooksWithASalary("Accounts.books");
    ASSERT_FALSE(HasFatalFailure());
    const QString original = booksPath;
    const std::vector<std::string> withTheSalary = figures();
    const std::string older = bytesOf(original.toStdString());
    cutAndSave("Salary");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> withoutTheSalary = figures();
    const std::string asSaved = bytesOf(original.toStdString());
    closeBooks();
    write(original.toStdString(), older);

    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE("opening " + std::to_string(time));
        EXPECT_EQ(openBooks(original), std::vector<long>{583});
        const std::string told = toldText(583);
        EXPECT_NE(told.find("\u201CSalary\u201D was cut from \u201CAccounts.books\u201D"), std::string::npos) << told;
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(transactionsNamed("Salary"), 1);
        EXPECT_EQ(figures(), withTheSalary);
        closeBooks();
    }

    const QString saved = folder.filePath("Accounts as saved.books");
    write(saved.toStdString(), asSaved);
    EXPECT_TRUE(openBooks(saved).empty());
    EXPECT_EQ(figures(), withoutTheSalary);
    pasteBack();
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(figures(), withTheSalary);
    choose(localizedText("CLOSEDOCUMENTMENUITEM"));
    ASSERT_NE(controller.openQuestion(), nullptr);
    EXPECT_EQ(controller.openQuestion()->objectName(), "saveChangesQuestion");
    answerCloseQuestion("cancel");
    ASSERT_EQ(controller.windows().size(), 1u);
    closeBooks("dontSave");
    EXPECT_TRUE(openBooks(saved).empty());
    EXPECT_NE(books().waitingCut(), nullptr);
    EXPECT_EQ(figures(), withoutTheSalary);
    closeBooks();

    // The older copy changed and saved over its file: told (583) that this
    // lets the cut go, and it does.
    EXPECT_EQ(openBooks(original), std::vector<long>{583});
    bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    closeBooks();
    EXPECT_TRUE(openBooks(original).empty());
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    closeBooks();
    EXPECT_TRUE(openBooks(saved).empty()) << toldText(618);
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_FALSE(pasteEnabled());
    EXPECT_EQ(figures(), withoutTheSalary);
}

// Two books, each with a cut kept for it: the salary of "Accounts.books",
// the bonus of "Household.books", both closed. Their two records swapped in
// the folder: each opening reads the other books' cut where its own should
// be, and is told (587) where the record was set aside; it never books the
// other books' transaction, Paste stays greyed, and the next opening tells
// nothing more and offers nothing either.
TEST_F(KeptCutRestoredFilesTest, RecordsSwappedBetweenTwoBooksAreNeverBookedIntoTheOtherBooks)
{
    makeBooksWithASalary("Accounts.books");
    ASSERT_FALSE(HasFatalFailure());
    const QString accounts = booksPath;
    cutAndSave("Salary");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> accountsWithoutTheSalary = figures();
    closeBooks();

    makeBooksWithASalary("Household.books");
    ASSERT_FALSE(HasFatalFailure());
    const QString household = booksPath;
    // Books of their own: not the same bytes, so not the same state.
    bookTransaction(books(), 2, 4, 2, 3.0, "Gift", 20250907);
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    cutAndSave("Bonus");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> householdWithoutTheBonus = figures();
    closeBooks();

    const std::vector<std::filesystem::path> kept = records();
    ASSERT_EQ(kept.size(), 2u);
    const std::string first = bytesOf(kept[0]);
    write(kept[0], bytesOf(kept[1]));
    write(kept[1], first);

    const struct {
        QString path;
        const char* cut;
        const char* other;
        std::vector<std::string> figures;
    } opened[] = {
        {accounts, "Salary", "Bonus", accountsWithoutTheSalary},
        {household, "Bonus", "Salary", householdWithoutTheBonus},
    };
    for (const auto& each : opened) {
        SCOPED_TRACE(each.path.toStdString());
        EXPECT_EQ(openBooks(each.path), std::vector<long>{587});
        EXPECT_NE(toldText(587).find(".cut.unreadable"), std::string::npos) << toldText(587);
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(transactionsNamed(each.cut), 0);
        EXPECT_EQ(transactionsNamed(each.other), 1);
        EXPECT_EQ(figures(), each.figures);
        closeBooks();
        EXPECT_TRUE(openBooks(each.path).empty());
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(figures(), each.figures);
        closeBooks();
    }
}

} // namespace
} // namespace ch
