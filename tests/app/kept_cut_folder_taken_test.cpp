// The folder the cuts are kept in taken by a plain file, so that no record
// can be written there: before the cut is kept, or after, taking its record
// with it while the books hold the cut. Whatever the person does next (Save,
// Close, Quit, a crash), the cut is never lost without a word: told (588)
// as soon as it cannot be kept, asked about at Close and at Quit as a cut
// only this run holds, and there to paste while the program runs.

#include <QSignalSpy>

#include "document/app/CutsKeptThisRun.h"
#include "kept_cut_steps.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutFolderTakenTest : public KeptCutSteps {
protected:
    // What a run holds for books closed ends with it.
    ~KeptCutFolderTakenTest() override { cuts_kept_this_run::forgetAll(); }

    // The question on screen: its name and its text with what it adds.
    std::string question()
    {
        QMessageBox* box = controller.openQuestion();
        if (!box) return "none";
        return box->objectName().toStdString() + ": " + box->text().toStdString() +
               (box->informativeText().isEmpty() ? "" : " " + box->informativeText().toStdString());
    }

    static std::string said(long number) { return formatMessage(localized(std::to_string(number)), {"Salary"}); }

    // Told (588) that the salary could not be kept, and that it waits while
    // the program runs.
    void expectToldNotKept()
    {
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{588});
        const std::string told = toldText(588);
        EXPECT_NE(told.find("\u201CSalary\u201D was cut"), std::string::npos) << told;
        EXPECT_NE(told.find("while Countinghouse runs"), std::string::npos) << told;
    }
};

// The salary cut and kept, then "Kept Cuts" taken by a file. File > Quit:
// the record cannot be written anew, so this is told (588) and Quit asks
// about a cut that quitting loses (606), not one the books keep (582).
// Cancel keeps the program running with the cut there to paste; pasted
// back and saved, Quit asks nothing about it and ends the program, and the
// books opened in the next run hold the salary once.
TEST_F(KeptCutFolderTakenTest, QuitAsksAboutACutWhoseRecordCannotBeWrittenAnewAsLostByQuitting)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());
    takeTheFolder();
    QSignalSpy quitting(&controller, &DocumentController::quitAccepted);

    environment.alerts().clear();
    choose(localizedText("QUITMENUITEM"));
    expectToldNotKept();
    EXPECT_EQ(question(), "cutLostAtQuitQuestion: " + said(606));
    answerCloseQuestion("cancel");
    EXPECT_EQ(quitting.count(), 0);
    ASSERT_EQ(controller.windows().size(), 1u);
    // Asked again, it is the same question, told no second time.
    environment.alerts().clear();
    choose(localizedText("QUITMENUITEM"));
    EXPECT_TRUE(environment.alerts().numbers().empty());
    EXPECT_EQ(question(), "cutLostAtQuitQuestion: " + said(606));
    answerCloseQuestion("cancel");
    ASSERT_EQ(controller.windows().size(), 1u);

    pasteBack();
    EXPECT_EQ(figures(), withTheSalary);
    environment.alerts().clear();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    EXPECT_TRUE(environment.alerts().numbers().empty());
    choose(localizedText("QUITMENUITEM"));
    EXPECT_EQ(question(), "none");
    EXPECT_EQ(quitting.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(controller.windows().empty());

    EXPECT_TRUE(openBooks(booksPath).empty());
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(figures(), withTheSalary);
    EXPECT_FALSE(pasteEnabled());
}

// The same taken folder at File > Close, of the books as saved and of the
// books changed since: told (588) before the question, which says that the
// cut waits only while the program runs (603; 604 under the question to
// save) where it said that the books keep it. Cancel keeps them open with
// the cut waiting; closed, they take it back when opened again in this run,
// and Paste books the salary once, also after a save and another opening.
TEST_F(KeptCutFolderTakenTest, CloseAsksAboutACutWhoseRecordCannotBeWrittenAnewAsHeldByTheRun)
{
    const struct {
        const char* books;
        bool changed;
        std::string asked;
        const char* close;
    } cases[] = {
        {"Accounts.books", false, "cutKeptThisRunQuestion: " + said(603), "close"},
        {"Changed.books",
         true,
         "saveChangesQuestion: " + formatMessage(localized("SAVECHANGESQUESTION"), {"Changed.books"}) + " " +
             said(604),
         "dontSave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.books);
        std::filesystem::remove_all(keptCutsFolder());
        if (!controller.windows().empty()) closeBooks();
        makeBooksWithASalary(c.books);
        ASSERT_FALSE(HasFatalFailure());
        withTheSalary = figures();
        cutAndSave("Salary");
        ASSERT_FALSE(HasFatalFailure());
        withoutTheSalary = figures();
        takeTheFolder();
        if (c.changed) bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);

        environment.alerts().clear();
        choose(localizedText("CLOSEDOCUMENTMENUITEM"));
        expectToldNotKept();
        EXPECT_EQ(question(), c.asked);
        answerCloseQuestion("cancel");
        ASSERT_EQ(controller.windows().size(), 1u);
        EXPECT_NE(books().waitingCut(), nullptr);
        EXPECT_TRUE(pasteEnabled());

        environment.alerts().clear();
        choose(localizedText("CLOSEDOCUMENTMENUITEM"));
        EXPECT_TRUE(environment.alerts().numbers().empty());
        EXPECT_EQ(question(), c.asked);
        answerCloseQuestion(c.close);
        ASSERT_TRUE(controller.windows().empty());

        EXPECT_TRUE(openBooks(booksPath).empty());
        ASSERT_NE(books().waitingCut(), nullptr);
        EXPECT_EQ(figures(), withoutTheSalary);
        pasteBackSaveAndReopen();
    }
}

// Pasted back, then closed without saving (Don't Save) with the folder
// taken: the books' file still lacks the salary, and the record cannot be
// written anew, so the run holds the cut (588). Quit from the application's
// window asks about it as lost by quitting (606); Cancel keeps it, and the
// books opened again take it back.
TEST_F(KeptCutFolderTakenTest, APastedBackCutClosedUnsavedIsAskedAboutAtQuit)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());
    takeTheFolder();
    pasteBack();
    EXPECT_EQ(figures(), withTheSalary);
    environment.alerts().clear();
    choose(localizedText("CLOSEDOCUMENTMENUITEM"));
    EXPECT_EQ(question().substr(0, question().find(':')), "saveChangesQuestion");
    answerCloseQuestion("dontSave");
    expectToldNotKept();
    ASSERT_TRUE(controller.windows().empty());

    QSignalSpy quitting(&controller, &DocumentController::quitAccepted);
    controller.quit();
    settle();
    EXPECT_EQ(question(), "cutLostAtQuitQuestion: " + said(606));
    answerCloseQuestion("cancel");
    EXPECT_EQ(quitting.count(), 0);
    EXPECT_TRUE(openBooks(booksPath).empty());
    ASSERT_NE(books().waitingCut(), nullptr);
    EXPECT_EQ(figures(), withoutTheSalary);
    pasteBack();
    EXPECT_EQ(figures(), withTheSalary);
}

// "Kept Cuts" taken before the Cut, in another run of the program: opened
// with File > Open, the salary cut (Edit > Cut) and File > Save are told
// that a crash would lose it (588); the run then stops. The books opened
// again hold no salary and offer no Paste, as told, and tell nothing that
// is not so: no other books took it, and nothing waits to be replayed.
TEST_F(KeptCutFolderTakenTest, ACutThatCouldNotBeKeptIsLostInACrashOnlyAsTold)
{
    makeBooksWithASalary("Accounts.books");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> withTheSalary = figures();
    closeBooks();
    takeTheFolder();
    anotherRunStopped(
        [&] {
            openBooks(booksPath);
            cut("Salary");
            environment.alerts().clear();
            choose(localizedText("SAVEDOCUMENTMENUITEM"));
            const std::string told = toldText(588);
            if (environment.alerts().numbers() != std::vector<long>{588}) return 'n';
            return told.find("a crash") != std::string::npos && books().waitingCut() ? 's' : 't';
        },
        's');
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_TRUE(openBooks(booksPath).empty());
    EXPECT_TRUE(books().commandExecutor().commandsToRecover().empty());
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_FALSE(pasteEnabled());
    EXPECT_EQ(transactionsNamed("Salary"), 0);
    EXPECT_EQ(transactionsNamed("Bonus"), 1);
    EXPECT_NE(figures(), withTheSalary);
}

} // namespace
} // namespace ch
