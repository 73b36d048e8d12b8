// One cut, one taker: a cut kept for a saved state goes onto the clipboard
// of one set of books at a time, across windows and runs of the program,
// so that two copies of the file (a sync tool's conflict copy, a copy for
// an accountant) never both book it; books opened as that state while
// other books hold it, or after those saved it, are told where it went
// (618) and get nothing to paste.

#include <csignal>

#include <sys/wait.h>

#include "app/OpenDocument.h"
#include "document/DocumentFile.h"
#include "kept_cut_steps.h"
#include "platform/core/message_format.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutOneTakerTest : public KeptCutSteps {
protected:
    // Books with the salary cut and saved, closed, and their file copied.
    void cutTheSalaryAndCopyTheFile()
    {
        cutTheSalaryAndSave();
        ASSERT_FALSE(HasFatalFailure());
        closeBooks();
        original = booksPath;
        copy = folder.filePath("Accounts (conflicted copy).books");
        std::filesystem::copy_file(original.toStdString(), copy.toStdString());
    }

    void closeWindow(DocumentWindow& which)
    {
        chooseIn(which, localizedText("CLOSEDOCUMENTMENUITEM"));
        answerCloseQuestion();
    }

    // What 618 says of the cut taken by the books at `taker`.
    void expectToldTakenBy(const QString& taker)
    {
        const std::string told = toldText(618);
        EXPECT_NE(told.find("\u201CSalary\u201D was cut"), std::string::npos) << told;
        EXPECT_NE(told.find("\u201C" + taker.toStdString() + "\u201D took it"), std::string::npos) << told;
    }

    // Another run of the program: `path` read as it reads books, answering
    // 'w' when the cut waits on its clipboard, 't' when told where it went
    // and nothing waits; it then runs until killed.
    std::pair<pid_t, char> anotherRunOpening(const QString& path)
    {
        return childThatWaits([this, path] {
            environment.alerts().clear();
            OpenDocument& other = *new OpenDocument(dispatcher, false);
            if (!readFromFile(other.document(), path.toStdString()).ok()) return 'r';
            if (other.document().waitingCut()) return 'w';
            return environment.alerts().numbers() == std::vector<long>{618} ? 't' : 'n';
        });
    }

    static void stop(pid_t run)
    {
        ::kill(run, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(run, &status, 0), run);
    }

    QString original;
    QString copy;
};

// The copy opened first takes the cut; pasted there and saved, it holds the
// salary. The books it came from, opened after, are told where it went, at
// every opening, with Paste greyed; the copy keeps it.
TEST_F(KeptCutOneTakerTest, TheBooksACopyTookTheCutFromAreToldWhereItWent)
{
    cutTheSalaryAndCopyTheFile();
    ASSERT_FALSE(HasFailure());

    EXPECT_TRUE(openBooks(copy).empty());
    pasteBack();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    EXPECT_EQ(figures(), withTheSalary);
    closeBooks();

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(openBooks(original), std::vector<long>{618});
        expectToldTakenBy(copy);
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(transactionsNamed("Salary"), 0);
        closeBooks();
    }
    EXPECT_TRUE(openBooks(copy).empty());
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(figures(), withTheSalary);
}

// Both copies open at once: the second is told that the first holds the
// cut and offers no Paste. The first closed without pasting lets it go: the
// copy, opened again, takes it, and the first is then told where it went.
TEST_F(KeptCutOneTakerTest, TwoCopiesOpenAtOnceOfferTheCutToOneOnly)
{
    cutTheSalaryAndCopyTheFile();
    ASSERT_FALSE(HasFailure());

    EXPECT_TRUE(openBooks(original).empty());
    DocumentWindow* first = windowOf(original);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(pasteEnabled(*first));
    EXPECT_EQ(openBesides(*first, copy), std::vector<long>{618});
    expectToldTakenBy(original);
    DocumentWindow* second = windowOf(copy);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->document().waitingCut(), nullptr);
    EXPECT_FALSE(pasteEnabled(*second));
    EXPECT_TRUE(pasteEnabled(*first));

    closeWindow(*second);
    closeWindow(*first);
    ASSERT_TRUE(controller.windows().empty());
    EXPECT_TRUE(openBooks(copy).empty());
    pasteBack();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    closeBooks();
    EXPECT_EQ(openBooks(original), std::vector<long>{618});
    expectToldTakenBy(copy);
    EXPECT_FALSE(pasteEnabled());
}

// Another run of the program on the same data folder: while these books
// hold the cut, its opening of the copy is told and gets none. Holding it
// there, it keeps it from these books; the run stopped (killed, as a
// crash), the books opened again take it back, and Paste books it once.
TEST_F(KeptCutOneTakerTest, AnotherRunOfTheProgramTakesNoCutThatTheseBooksHold)
{
    cutTheSalaryAndCopyTheFile();
    ASSERT_FALSE(HasFailure());

    EXPECT_TRUE(openBooks(original).empty());
    EXPECT_TRUE(pasteEnabled());
    {
        const auto [run, answer] = anotherRunOpening(copy);
        ASSERT_GT(run, 0);
        EXPECT_EQ(answer, 't');
        stop(run);
    }
    EXPECT_TRUE(pasteEnabled());
    closeBooks();

    const auto [run, answer] = anotherRunOpening(copy);
    ASSERT_GT(run, 0);
    EXPECT_EQ(answer, 'w');
    EXPECT_EQ(openBooks(original), std::vector<long>{618});
    expectToldTakenBy(copy);
    EXPECT_FALSE(pasteEnabled());
    closeBooks();
    stop(run);

    EXPECT_TRUE(openBooks(original).empty());
    pasteBack();
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(figures(), withTheSalary);
}

} // namespace
} // namespace ch
