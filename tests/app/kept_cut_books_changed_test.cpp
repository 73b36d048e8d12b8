// A cut waits on the clipboard while the books go on changing under it:
// Paste books it into the books as they are then. A change of home
// currency (Books > Settings) reckons every line at home anew, so a cut
// pasted back after one must come back as the change would have left it
// had it stayed in the books, not with the home values of before; and so
// after a save, a close and an open, a second Paste, a crash and the
// journal's replay.

#include "home_currency_steps.h"
#include "kept_cut_steps.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutBooksChangedTest : public KeptCutSteps {
protected:
    // The salary's books, with dollars at 0.80 a dollar, saved.
    void makeBooksWithDollars()
    {
        makeBooksWithASalary("Accounts.books");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(makeCurrency(books(), "USD", "US Dollar", 0.8), nullptr);
        choose(localizedText("SAVEDOCUMENTMENUITEM"));
        ASSERT_FALSE(books().isDocumentEdited());
    }

    // Every figure of the books with the bonus kept in them through a change
    // of home currency to dollars; the books closed unsaved after.
    std::vector<std::string> figuresOfTheBonusKeptInDollars()
    {
        chooseHomeCurrency(frame(), "USD");
        const std::vector<std::string> kept = figures();
        closeBooks("dontSave");
        return kept;
    }
};

// The bonus cut and saved, then the home currency changed to dollars:
// pasted back with the cut still waiting in the books, after a close and an
// open before the change, and after the change saved, closed and opened,
// the bonus reads as the change left it in books that kept it. (The bonus,
// not the salary on the books' first day: from that day the change keeps a
// rate of its own, which a cut out of the books does not move.) A second
// Paste books a copy; a crash and the replay, and a save and an open,
// change no figure.
TEST_F(KeptCutBooksChangedTest, PastedBackAfterAChangeOfHomeCurrencyTheCutReadsAsTheChangeLeftTheBooks)
{
    makeBooksWithDollars();
    ASSERT_FALSE(HasFatalFailure());
    const std::string asSaved = bytesOf(booksPath.toStdString());
    int copies = 0;
    // The books as saved, under a name of their own and with no cut kept
    // from an earlier round, opened.
    const auto freshCopy = [&](const std::string& bytes) {
        std::filesystem::remove_all(keptCutsFolder());
        booksPath = folder.filePath(QStringLiteral("Copy %1.books").arg(++copies));
        write(booksPath.toStdString(), bytes);
        ASSERT_TRUE(openBooks(booksPath).empty());
    };
    const std::vector<std::string> inDollars = figuresOfTheBonusKeptInDollars();
    ASSERT_FALSE(HasFatalFailure());

    enum class Way { SameBooks, ClosedBeforeTheChange, ChangedSavedAndClosed };
    for (const Way way : {Way::SameBooks, Way::ClosedBeforeTheChange, Way::ChangedSavedAndClosed}) {
        SCOPED_TRACE(int(way));
        freshCopy(asSaved);
        cutAndSave("Bonus");
        ASSERT_FALSE(HasFatalFailure());
        if (way == Way::ClosedBeforeTheChange) {
            closeBooks();
            ASSERT_TRUE(openBooks(booksPath).empty());
            ASSERT_NE(books().waitingCut(), nullptr);
        }
        chooseHomeCurrency(frame(), "USD");
        if (way == Way::ChangedSavedAndClosed) {
            choose(localizedText("SAVEDOCUMENTMENUITEM"));
            closeBooks();
            EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(587);
            ASSERT_NE(books().waitingCut(), nullptr);
        }
        pasteBack();
        EXPECT_EQ(figures(), inDollars);
        closeBooks("dontSave");
    }

    freshCopy(asSaved);
    cutAndSave("Bonus");
    chooseHomeCurrency(frame(), "USD");
    pasteBack();
    const std::vector<std::string> pastedOnce = figures();
    pasteBack();
    EXPECT_EQ(transactionsNamed("Bonus"), 2);
    expectTheSameAfterACrashAndReopening([&] { return transactionsNamed("Bonus"); }, 2);
    EXPECT_NE(figures(), pastedOnce);
}

} // namespace
} // namespace ch
