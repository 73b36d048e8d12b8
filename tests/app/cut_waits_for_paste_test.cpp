// A cut waits until it is pasted: an invoice cut (Edit > Cut) and the books
// saved, closed and opened again (File > Close, File > Open) still waits on
// the clipboard, and Paste brings it back whole, its payment linked again;
// the close question says what becomes of it; and a run killed after the
// Cut offers it as a Cut, whose replay puts it back on the clipboard.
// Saved without it, the books keep it for that saved state only: a file
// replaced by an older copy is told and gets nothing to paste twice, the
// state reached by another name gets it back, a crash after the save keeps
// it, a replayed Paste ends the wait, and every way the program ends asks.
// One that cannot be kept on the disk waits through a Close while the
// program runs, and every Close and Quit asks; a keep that fails leaves the
// record of the state before; a save killed at any of its file calls never
// says that the cut is not on the clipboard while it is.

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <regex>

#include <sys/wait.h>

#include "fork_alone.h"
#include "app/OpenDocument.h"
#include "bridge/CDebetItem.h"
#include "bridge/InvoiceHooks.h"
#include "business/views/CVATRateDialog.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "cut_and_paste_steps.h"
#include "document/DocumentFile.h"
#include "document/app/CutsKeptThisRun.h"
#include "document/commands/JournalStamp.h"
#include "document/arguments/CategoryParameters.h"
#include "owner_page_steps.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "ui/sheets/TransactionEntryLogic.h"

namespace ch {
namespace {

using namespace ch::test;

class CutWaitsForPasteTest : public OwnerPageSteps<CutAndPasteSteps> {
protected:
    // What a run holds for books closed ends with it.
    ~CutWaitsForPasteTest() override { cuts_kept_this_run::forgetAll(); }

    // The data folder's "Kept Cuts".
    std::filesystem::path keptCutsFolder() const
    {
        return folder.filePath("data/countinghouse/Kept Cuts").toStdString();
    }

    // The data folder's "Kept Cuts" replaced by a plain file.
    void keptCutsFolderTakenByAFile() const
    {
        std::filesystem::remove_all(keptCutsFolder());
        std::filesystem::create_directories(keptCutsFolder().parent_path());
        std::ofstream(keptCutsFolder()) << "a file where the folder goes";
    }

    // The question open now, its text checked, answered with the button.
    void answerQuestion(const char* name, const std::string& text, const char* button)
    {
        QMessageBox* box = controller.openQuestion();
        if (!box || box->objectName() != QLatin1String(name)) {
            ADD_FAILURE() << "no " << name;
            return;
        }
        EXPECT_EQ(box->text().toStdString(), text);
        QTest::mouseClick(box->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        settle();
    }

    // Saved books of a customer with a VAT rate of 20 %, the invoice "Ink
    // sample" of 100.00 (20.00 of VAT) and the payment "Ink paid" of 50.00
    // dropped onto it.
    void makeSavedBooks()
    {
        booksPath = folder.filePath("Inks.books");
        newBooksWithACustomer("20", "Quill & Co");
        if (::testing::Test::HasFatalFailure()) return;
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        newInvoice(*page, "Ink sample", "100.00");
        newPayment(*page, "Ink paid", "50.00");
        // The payment's row dragged onto the invoice's row.
        auto& pair = page->pair(true);
        std::unique_ptr<QMimeData> dragged(pair.mimeDataForPaymentRow(rowNamed(pair.rightTableArrayController(), "Ink paid")));
        ASSERT_TRUE(dragged && pair.acceptDrop(dragged.get(), rowNamed(pair.leftTableArrayController(), "Ink sample")));
        settle();

        controller.saveAs(window());
        settle();
        ASSERT_FALSE(books().isDocumentEdited());
    }

    // The row of the line whose transaction is named so; -1 when none.
    static int rowNamed(CNonVisualDataItemArrayController& rows, const std::string& name)
    {
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() && line->parentTransaction()->getName() == name) return int(i);
        }
        return -1;
    }

    // The books to the cent; a payment's link is named by seen(): pasted
    // back, the invoice has another number.
    std::vector<std::string> booksFigures()
    {
        static const std::regex link("refers to [1-9][0-9]*");
        std::vector<std::string> all = figures();
        for (std::string& object : all) object = std::regex_replace(object, link, "refers to a transaction");
        return all;
    }

    std::shared_ptr<CTrnSItem> transaction(const std::string& name)
    {
        for (const auto& item : books().mTransactionArray())
            if (item->getName() == name) return item;
        return nullptr;
    }

    // What the books show of the invoice or payment beyond its lines (which
    // figures() have): its number, due date, payment reference, what is open
    // on it, the payments linked to it and the invoice it pays.
    std::string seen(const std::string& name)
    {
        std::shared_ptr<CTrnSItem> item = transaction(name);
        if (!item) return "no " + name;
        char open[40];
        std::snprintf(open, sizeof open, "%.2f", item->unaccountedForAmount().value_or(0.0));
        std::string text = name + " number " + item->mDocumentRef().value_or("-") + " due " +
                           std::to_string(item->dueDate().value_or(0)) + " reference " +
                           item->paymentReference().value_or("-") + " open " + open;
        if (std::shared_ptr<GXInvoice> extension = item->invoiceExtension())
            for (long payment : extension->paymentTransactionIdArray()) {
                const auto paying = books().getTransactionForId(static_cast<ObjectIdT>(payment));
                text += " paid by " + (paying ? paying->getName() : std::to_string(payment));
            }
        if (const std::optional<long> paid = item->referencedTransactionId()) {
            const auto invoice = books().getTransactionForId(static_cast<ObjectIdT>(*paid));
            text += " pays " + (invoice ? invoice->getName() : std::to_string(*paid));
        }
        return text;
    }

    // File > Close, chosen by its title; the question it asks, if any, is
    // answered with the button; what it tells besides is answered.
    std::string closeBooks(const char* button = nullptr)
    {
        choose(localizedText("CLOSEDOCUMENTMENUITEM"));
        std::string told;
        if (button) {
            QMessageBox* box = controller.openQuestion();
            if (!box) {
                ADD_FAILURE() << "no question";
                return told;
            }
            told = box->informativeText().toStdString();
            QTest::mouseClick(box->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            settle();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(controller.windows().empty());
        return told;
    }

    // File > Open of the application's window, on screen once no books are,
    // the books chosen in its panel.
    void openBooks(const QString& path = {})
    {
        QMainWindow* main = shell.mainWindow();
        ASSERT_TRUE(main && main->isVisible());
        QAction* open = nullptr;
        for (QAction* action : main->menuBar()->findChildren<QAction*>())
            if (action->text() == localizedText("OPENDOCUMENTMENUITEM")) open = action;
        ASSERT_NE(open, nullptr);
        open->trigger();
        QFileDialog* panel = shell.openPanel();
        ASSERT_NE(panel, nullptr);
        panel->selectFile(path.isEmpty() ? booksPath : path);
        static_cast<QDialog*>(panel)->accept();
        settle();
        ASSERT_EQ(controller.windows().size(), 1u);
    }

    // Whether Edit > Paste is enabled on the transactions page.
    bool pasteEnabled()
    {
        frame().showMainTab("V2");
        choose("TRANSBUTTON");
        for (QMenu* menu : frame().menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
        for (QMenu* menu : frame().menuBar()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->text() == localizedText("PASTEMENUITEM")) return action->isEnabled();
        ADD_FAILURE() << "no Paste";
        return false;
    }

    // Edit > Paste okayed: the cut transaction is booked again.
    void pasteBack()
    {
        ASSERT_TRUE(pasteEnabled());
        CCreateTransactionPopupController* sheet = paste();
        ASSERT_NE(sheet, nullptr);
        ok(*sheet);
    }

    static std::string bytesOf(const QString& path)
    {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Another program writes the bytes at the path (a backup restored, a
    // sync tool's copy) and ends.
    static void writtenByAnotherProgram(const QString& path, const std::string& bytes)
    {
        const pid_t child = forkAlone();
        if (child == 0) {
            std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
            out << bytes;
            out.close();
            ::_exit(out ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // A run of the program killed once `work` answered.
    static void killedAfter(const std::function<char()>& work, char expected)
    {
        const auto [child, answer] = childThatWaits(work);
        ASSERT_GE(child, 0);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(answer, expected) << "the killed run";
    }

    // In a run to be killed: the books opened without a window and the
    // invoice cut as Edit > Cut cuts it, held open until the kill; null
    // when either failed.
    OpenDocument* runThatCutTheInvoice()
    {
        OpenDocument& killed = *new OpenDocument(dispatcher, false);
        if (!readFromFile(killed.document(), booksPath.toStdString()).ok()) return nullptr;
        for (const auto& item : std::vector(killed.document().mTransactionArray()))
            if (item->getName() == "Ink sample") {
                environment.alerts().scriptAnswer(AlertAnswer::Alternate);
                killed.cutTransaction(item);
            }
        return killed.document().waitingCut() ? &killed : nullptr;
    }

    // The other change closing asks to save.
    void otherChange()
    {
        arguments::CategoryParameters category;
        category.name = "Stationery";
        category.mParentId = 1;
        category.mMasterTypeId = 1;
        books().commandExecutor().executeCommand(15, nullptr, category);
    }

    // The Quit question about cuts waiting, answered with the button.
    void answerQuit(const char* button)
    {
        QMessageBox* box = controller.openQuestion();
        if (!box || box->objectName() != QLatin1String("cutLostAtQuitQuestion")) {
            ADD_FAILURE() << "no question about the cut";
            return;
        }
        EXPECT_EQ(box->text().toStdString(), formatMessage(localized("582"), {"Ink sample"}));
        QTest::mouseClick(box->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        settle();
    }

    // Not in the books, the invoice is brought back whole by Paste: every
    // figure, its number, due date and reference, its payment linked again.
    void expectPastedBackWhole(const std::vector<std::string>& before, const std::string& invoice,
                               const std::string& payment)
    {
        EXPECT_EQ(transactionsNamed("Ink sample"), 0);
        pasteBack();
        EXPECT_EQ(booksFigures(), before);
        EXPECT_EQ(seen("Ink sample"), invoice);
        EXPECT_EQ(seen("Ink paid"), payment);
    }

    // The event loop run as the program runs it (the last window closed
    // ends it, and so does Quit's answer): `act` on its first turn, `answer`
    // every 0.2 seconds, and, still running after 2.5 seconds, ended here
    // with kStillRunning. What it ended with.
    static constexpr int kStillRunning = 7;
    int runAsTheProgram(const std::function<void()>& act, const std::function<void()>& answer)
    {
        QApplication::setQuitOnLastWindowClosed(true);
        const QMetaObject::Connection ends = QObject::connect(&controller, &DocumentController::quitAccepted, qApp,
                                                              &QApplication::quit, Qt::QueuedConnection);
        QTimer acting, answering, stillRunning;
        acting.setSingleShot(true);
        stillRunning.setSingleShot(true);
        QObject::connect(&acting, &QTimer::timeout, qApp, act);
        QObject::connect(&answering, &QTimer::timeout, qApp, answer);
        QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kStillRunning); });
        acting.start(0);
        answering.start(200);
        stillRunning.start(2500);
        const int ended = QApplication::exec();
        QObject::disconnect(ends);
        QApplication::setQuitOnLastWindowClosed(false);
        settle();
        return ended;
    }

    // File > Quit of the application's window, on screen once no books are.
    void quitFromTheApplicationsWindow()
    {
        QMainWindow* main = shell.mainWindow();
        ASSERT_TRUE(main && main->isVisible());
        for (QAction* action : main->menuBar()->findChildren<QAction*>())
            if (action->text() == localizedText("QUITMENUITEM")) {
                action->trigger();
                settle();
                return;
            }
        ADD_FAILURE() << "no Quit";
    }

    static RollForwardSheet* replaySheet()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* sheet = qobject_cast<RollForwardSheet*>(widget); sheet && sheet->isVisible()) return sheet;
        return nullptr;
    }
};

TEST_F(CutWaitsForPasteTest, ACutInvoiceWaitsOnTheClipboardWhileTheBooksAreClosedAndOpenedAgain)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const std::string payment = seen("Ink paid");
    ASSERT_NE(payment.find("pays Ink sample"), std::string::npos) << payment;

    cut("Ink sample");
    ASSERT_EQ(transactionsNamed("Ink sample"), 0);
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    closeBooks();
    openBooks();
    expectPastedBackWhole(before, invoice, payment);

    // Pasted back, it is in the books: closed and opened again, nothing waits.
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    closeBooks();
    openBooks();
    EXPECT_EQ(seen("Ink sample"), invoice);
    EXPECT_EQ(booksFigures(), before);
}

// Closed with other changes, the question says what becomes of the cut:
// saved without it, it still waits; not saved, it is in the books as they
// were saved, and Paste has nothing to book twice.
TEST_F(CutWaitsForPasteTest, TheCloseQuestionTellsWhatBecomesOfACutWaitingOnTheClipboard)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const auto toldOf = [](long number) {
        return formatMessage(localized(std::to_string(number)), {"Ink sample"});
    };

    // Cut after the last save, the books closed without saving: the file
    // still holds the invoice.
    cut("Ink sample");
    otherChange();
    EXPECT_EQ(closeBooks("dontSave"), toldOf(580));
    openBooks();
    EXPECT_EQ(seen("Ink sample"), invoice);
    EXPECT_FALSE(pasteEnabled());

    // Cut and saved, then another change thrown away: it still waits.
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    otherChange();
    EXPECT_EQ(closeBooks("dontSave"), toldOf(581));
    openBooks();
    EXPECT_EQ(transactionsNamed("Ink sample"), 0);
    pasteBack();
    EXPECT_EQ(seen("Ink sample"), invoice);
    EXPECT_EQ(booksFigures(), before);

    // Cut, another change, and Save at the question: it waits.
    cut("Ink sample");
    otherChange();
    EXPECT_EQ(closeBooks("save"), toldOf(580));
    openBooks();
    EXPECT_EQ(transactionsNamed("Ink sample"), 0);
    pasteBack();
    EXPECT_EQ(seen("Ink sample"), invoice);
}

// Read again by File > Revert, books saved without the cut leave it waiting.
TEST_F(CutWaitsForPasteTest, ARevertToBooksSavedWithoutTheCutLeavesItWaiting)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::string invoice = seen("Ink sample");
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    arguments::CategoryParameters category;
    category.name = "Stationery";
    category.mParentId = 1;
    category.mMasterTypeId = 1;
    books().commandExecutor().executeCommand(15, nullptr, category);

    choose(localizedText("REVERTDOCUMENTMENUITEM"));
    QMessageBox* box = controller.openQuestion();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->findChild<QPushButton*>("revert"), Qt::LeftButton);
    settle();
    ASSERT_EQ(books().getExpenseTypeForName("Stationery"), nullptr);
    EXPECT_EQ(transactionsNamed("Ink sample"), 0);
    pasteBack();
    EXPECT_EQ(seen("Ink sample"), invoice);
}

// A run killed after an invoice was cut: opened again, the journal offers
// the change as a Cut, chosen, and made again it puts the invoice back on
// the clipboard, from where Paste brings it back whole.
TEST_F(CutWaitsForPasteTest, AfterACrashTheReplayedCutPutsTheInvoiceOnTheClipboard)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const std::string payment = seen("Ink paid");
    closeBooks();

    killedAfter([&] { return runThatCutTheInvoice() ? '1' : 'c'; }, '1');

    openBooks();
    QTRY_VERIFY(replaySheet() != nullptr);
    QTableWidget& entries = *replaySheet()->entriesTable();
    ASSERT_EQ(entries.rowCount(), 1);
    EXPECT_EQ(entries.item(0, 2)->text(), "Ink sample");
    EXPECT_EQ(entries.item(0, 1)->text().toStdString(), localized("ROLLFORWARDCUT"));
    EXPECT_EQ(entries.item(0, 0)->checkState(), Qt::Unchecked);
    click(*replaySheet(), "replayButton");
    settle();
    EXPECT_TRUE(books().commandExecutor().lastReplayReport().empty())
        << ::testing::PrintToString(books().commandExecutor().lastReplayReport());
    expectPastedBackWhole(before, invoice, payment);
}

// File > Quit with a cut waiting, in the books' window and, once they are
// closed, in the application's: the question (582) says that the books
// saved without it keep it; Cancel keeps the program running with the cut
// waiting; pasted back, nothing is asked; Quit ends the program, and the
// books opened again still get the cut back.
TEST_F(CutWaitsForPasteTest, QuittingWithACutWaitingAsksAndTheCutOutlivesTheProgram)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    QSignalSpy quitting(&controller, &DocumentController::quitAccepted);

    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    choose(localizedText("QUITMENUITEM"));
    answerQuit("cancel");
    EXPECT_EQ(quitting.count(), 0);
    ASSERT_EQ(controller.windows().size(), 1u);
    EXPECT_TRUE(pasteEnabled());

    closeBooks();
    quitFromTheApplicationsWindow();
    answerQuit("cancel");
    EXPECT_EQ(quitting.count(), 0);
    openBooks();
    pasteBack();
    EXPECT_EQ(booksFigures(), before);
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    choose(localizedText("QUITMENUITEM"));
    EXPECT_EQ(controller.openQuestion(), nullptr);
    EXPECT_EQ(quitting.count(), 1);
    EXPECT_TRUE(controller.windows().empty());

    // Cut again and quit: Quit is the answer that ends the program; the
    // books keep the cut all the same.
    openBooks();
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    choose(localizedText("QUITMENUITEM"));
    answerQuit("quit");
    EXPECT_EQ(quitting.count(), 2);
    EXPECT_TRUE(controller.windows().empty());
    openBooks();
    EXPECT_EQ(transactionsNamed("Ink sample"), 0);
    pasteBack();
    EXPECT_EQ(booksFigures(), before);
}

// The application's own window closed as the desktop closes a window, with
// the program ending when its last window closes (as it is set to): a cut
// waiting for books closed is asked about first, Cancel keeps the program
// running, Quit ends it.
TEST_F(CutWaitsForPasteTest, ClosingTheApplicationsWindowAsksAboutACutWaiting)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    closeBooks();
    QMainWindow* main = shell.mainWindow();
    ASSERT_TRUE(main && main->isVisible());

    const auto closing = [&](const char* button) {
        int asked = 0;
        const int ended = runAsTheProgram([&] { main->close(); }, [&] {
            if (controller.openQuestion()) {
                ++asked;
                answerQuit(button);
            }
        });
        EXPECT_EQ(asked, 1) << "asked before the program ended";
        return ended;
    };
    EXPECT_EQ(closing("cancel"), kStillRunning);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(closing("quit"), 0);
}

// File > Quit in the books' window with a cut saved out of them, while the
// event loop runs as the program's: asked once, and Quit ends the program
// (the books' window closing on the way adds no second question).
TEST_F(CutWaitsForPasteTest, QuitFromTheBooksWindowAsksOnceAndEndsTheProgram)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    int asked = 0;
    EXPECT_EQ(runAsTheProgram([&] { choose(localizedText("QUITMENUITEM")); },
                              [&] {
                                  if (controller.openQuestion()) {
                                      ++asked;
                                      answerQuit("quit");
                                  }
                              }),
              0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(controller.windows().empty());
}

// Killed after the save that took the invoice out of the file: opened
// again, the cut is back on the clipboard and Paste books it whole.
TEST_F(CutWaitsForPasteTest, ACutSavedOutOfTheBooksOutlivesACrash)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const std::string payment = seen("Ink paid");
    closeBooks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    killedAfter(
        [&] {
            OpenDocument* killed = runThatCutTheInvoice();
            return !killed ? 'c' : saveDocument(killed->document()).ok() ? '1' : 's';
        },
        '1');

    openBooks();
    expectPastedBackWhole(before, invoice, payment);
}

// A run killed after a Cut and its Paste: both made again, the Paste ends
// the wait as the live one does. Closing asks only to save the changes,
// quitting asks nothing, and the invoice is in the books once.
TEST_F(CutWaitsForPasteTest, APasteMadeAgainAfterACrashEndsTheWait)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string payment = seen("Ink paid");
    closeBooks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    killedAfter(
        [&] {
            OpenDocument* killed = runThatCutTheInvoice();
            if (!killed) return 'c';
            // Edit > Paste's sheet, okayed as it opens.
            TransactionEntryLogic sheet;
            sheet.initialize({{std::string(transaction_sheet_key::kDocument), static_cast<SheetDocument*>(killed)},
                              {std::string(transaction_sheet_key::kAction), 1L},
                              {std::string(transaction_sheet_key::kTransaction),
                               SheetParameters::Item(killed->transactionToPaste())}});
            sheet.dialogClosed(1);
            return killed->document().waitingCut() ? 'w' : '1';
        },
        '1');

    openBooks();
    QTRY_VERIFY(replaySheet() != nullptr);
    ASSERT_EQ(replaySheet()->entriesTable()->rowCount(), 2);
    click(*replaySheet(), "replayButton");
    settle();
    EXPECT_TRUE(books().commandExecutor().lastReplayReport().empty())
        << ::testing::PrintToString(books().commandExecutor().lastReplayReport());
    EXPECT_EQ(transactionsNamed("Ink sample"), 1);
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_EQ(seen("Ink paid"), payment);
    EXPECT_EQ(booksFigures(), before);
    EXPECT_EQ(closeBooks("save"), localizedText("SAVECHANGESINFO").toStdString());
    QSignalSpy quitting(&controller, &DocumentController::quitAccepted);
    quitFromTheApplicationsWindow();
    EXPECT_EQ(controller.openQuestion(), nullptr);
    EXPECT_EQ(quitting.count(), 1);
}

// A cut is kept for the saved state it was cut out of, not for the file's
// name: the file replaced by its copy from before the Cut holds the
// invoice again and is told (583), with nothing to paste twice; the state
// saved without it, reached by another name, takes it back once.
TEST_F(CutWaitsForPasteTest, AKeptCutGoesBackOnlyToTheSavedStateItWasCutOutOf)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const std::string payment = seen("Ink paid");
    const std::string withTheInvoice = bytesOf(booksPath);

    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    const std::string withoutIt = bytesOf(booksPath);
    closeBooks();

    writtenByAnotherProgram(booksPath, withTheInvoice);
    environment.alerts().clear();
    openBooks();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{583});
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_FALSE(pasteEnabled());
    EXPECT_EQ(transactionsNamed("Ink sample"), 1);
    EXPECT_EQ(seen("Ink paid"), payment);
    EXPECT_EQ(booksFigures(), before);
    closeBooks();

    const QString moved = folder.filePath("Moved.books");
    writtenByAnotherProgram(moved, withoutIt);
    openBooks(moved);
    expectPastedBackWhole(before, invoice, payment);
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    closeBooks();

    // Pasted back and saved, it waits for nothing any more: that state
    // reached by a third name is told where it went (618).
    const QString again = folder.filePath("Again.books");
    writtenByAnotherProgram(again, withoutIt);
    environment.alerts().clear();
    openBooks(again);
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{618});
    closeBooks();
    environment.alerts().clear();
    openBooks();
    EXPECT_TRUE(environment.alerts().numbers().empty());
    EXPECT_EQ(transactionsNamed("Ink sample"), 1);
}

// File > Revert onto a copy from before the Cut put over the file: told,
// with nothing to paste twice.
TEST_F(CutWaitsForPasteTest, ARevertOntoAnOlderCopyGivesItNoCutToPasteTwice)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string withTheInvoice = bytesOf(booksPath);
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    otherChange();
    writtenByAnotherProgram(booksPath, withTheInvoice);

    environment.alerts().clear();
    choose(localizedText("REVERTDOCUMENTMENUITEM"));
    QMessageBox* box = controller.openQuestion();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->findChild<QPushButton*>("revert"), Qt::LeftButton);
    settle();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{583});
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_FALSE(pasteEnabled());
    EXPECT_EQ(transactionsNamed("Ink sample"), 1);
    EXPECT_EQ(booksFigures(), before);
}

// A Copy or another Cut would take the waiting cut's place: asked first
// (584). Cancel keeps it waiting; OK lets it go, also for the books saved
// without it.
TEST_F(CutWaitsForPasteTest, ACopyOrAnotherCutAsksBeforeTheWaitingCutIsLetGo)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));

    // Edit > Copy of the payment, then Edit > Cut of it, each answered Cancel.
    ASSERT_NE(selectTransaction("Ink paid"), nullptr);
    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Default);
    choose(localizedText("COPYMENUITEM"));
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{584});
    ASSERT_NE(books().waitingCut(), nullptr);
    environment.alerts().clear();
    cut("Ink paid", false);
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{584});
    EXPECT_EQ(transactionsNamed("Ink paid"), 1);
    ASSERT_NE(books().waitingCut(), nullptr);
    EXPECT_EQ(books().waitingCut()->getName(), "Ink sample");
    closeBooks();
    openBooks();
    pasteBack();
    EXPECT_EQ(booksFigures(), before);

    // Cut and saved again, then the Copy okayed: the cut is let go.
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    ASSERT_NE(selectTransaction("Ink paid"), nullptr);
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    choose(localizedText("COPYMENUITEM"));
    EXPECT_EQ(books().waitingCut(), nullptr);
    closeBooks();
    openBooks();
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_EQ(transactionsNamed("Ink sample"), 0);
}

// A cut that cannot be kept for the books saved without it (its folder is
// taken by a file) is told at the save: a crash would lose it.
TEST_F(CutWaitsForPasteTest, ACutThatCannotBeKeptIsToldAtTheSave)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::filesystem::path kept = folder.filePath("data/countinghouse/Kept Cuts").toStdString();
    std::filesystem::create_directories(kept.parent_path());
    std::ofstream(kept) << "a file where the folder goes";
    cut("Ink sample");
    environment.alerts().clear();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{588});
    EXPECT_FALSE(books().isDocumentEdited());
    EXPECT_NE(books().waitingCut(), nullptr);
}

// A cut that cannot be kept for the books saved without it ("Kept Cuts" is
// a file) waits for them as long as the program runs, as 588 says: File >
// Close asks (603), Cancel keeping the books open; closed and opened again,
// they take it back. With other changes, the close question says the same
// (604). File > Quit, in the books' window and once they are closed, says
// that it is lost (606), Cancel keeping the program running, Quit ending it
// without asking again.
TEST_F(CutWaitsForPasteTest, ACutThatCannotBeKeptWaitsThroughACloseAndIsAskedAboutAtEveryCloseAndQuit)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const std::string payment = seen("Ink paid");
    const std::string withTheInvoice = bytesOf(booksPath);
    keptCutsFolderTakenByAFile();
    const std::string atClose = formatMessage(localized("603"), {"Ink sample"});
    QSignalSpy quitting(&controller, &DocumentController::quitAccepted);

    cut("Ink sample");
    environment.alerts().clear();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{588});
    EXPECT_NE(environment.alerts().records().front().alert.message.find("closed and opened again"), std::string::npos);
    choose(localizedText("CLOSEDOCUMENTMENUITEM"));
    answerQuestion("cutKeptThisRunQuestion", atClose, "cancel");
    ASSERT_EQ(controller.windows().size(), 1u);
    EXPECT_TRUE(pasteEnabled());
    choose(localizedText("CLOSEDOCUMENTMENUITEM"));
    answerQuestion("cutKeptThisRunQuestion", atClose, "close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(controller.windows().empty());
    openBooks();
    expectPastedBackWhole(before, invoice, payment);
    choose(localizedText("SAVEDOCUMENTMENUITEM"));

    // Again, with another change: the close question says it; Don't Save
    // keeps the cut for the books as saved.
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    otherChange();
    EXPECT_EQ(closeBooks("dontSave"), formatMessage(localized("604"), {"Ink sample"}));
    openBooks();
    EXPECT_TRUE(pasteEnabled());
    EXPECT_EQ(transactionsNamed("Ink sample"), 0);

    const std::string atQuit = formatMessage(localized("606"), {"Ink sample"});
    choose(localizedText("QUITMENUITEM"));
    answerQuestion("cutLostAtQuitQuestion", atQuit, "cancel");
    ASSERT_EQ(controller.windows().size(), 1u);
    choose(localizedText("CLOSEDOCUMENTMENUITEM"));
    answerQuestion("cutKeptThisRunQuestion", atClose, "close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    quitFromTheApplicationsWindow();
    answerQuestion("cutLostAtQuitQuestion", atQuit, "cancel");
    EXPECT_EQ(quitting.count(), 0);

    // Quit answered, then stopped short by Cancel in the next close
    // question (other books with changes): the next Quit asks again.
    const QString other = folder.filePath("Other.books");
    writtenByAnotherProgram(other, withTheInvoice);
    openBooks(other);
    otherChange();
    for (const char* button : {"cancel", "dontSave"}) {
        SCOPED_TRACE(button);
        choose(localizedText("QUITMENUITEM"));
        answerQuestion("cutLostAtQuitQuestion", atQuit, "quit");
        QMessageBox* box = controller.openQuestion();
        ASSERT_TRUE(box && box->objectName() == QLatin1String("saveChangesQuestion"));
        QTest::mouseClick(box->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        settle();
    }
    EXPECT_EQ(controller.openQuestion(), nullptr);
    EXPECT_EQ(quitting.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.windows().empty());
}

// Whatever keeps "Kept Cuts" from being a folder (a plain file, a link to
// nowhere), the cut is told at the save (588) and waits through a Close
// and an Open in the same run.
TEST_F(CutWaitsForPasteTest, WhateverTakesTheKeptCutsFolderTheCutWaitsThroughACloseAndAnOpen)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const std::string payment = seen("Ink paid");
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> take;
    } cases[] = {
        {"a plain file", [](const std::filesystem::path& at) { std::ofstream(at) << "a file where the folder goes"; }},
        {"a link to nowhere",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink(at.parent_path() / "gone", at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(keptCutsFolder());
        std::filesystem::create_directories(keptCutsFolder().parent_path());
        c.take(keptCutsFolder());
        cut("Ink sample");
        environment.alerts().clear();
        choose(localizedText("SAVEDOCUMENTMENUITEM"));
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{588});
        choose(localizedText("CLOSEDOCUMENTMENUITEM"));
        answerQuestion("cutKeptThisRunQuestion", formatMessage(localized("603"), {"Ink sample"}), "close");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openBooks();
        expectPastedBackWhole(before, invoice, payment);
        choose(localizedText("SAVEDOCUMENTMENUITEM"));
        EXPECT_FALSE(books().isDocumentEdited());
    }
}

// A cut kept for the books as saved, then a save whose keep fails (588):
// the record of the state before stays until a newer one is written, so
// the backup, which holds that state, still gets the cut back.
TEST_F(CutWaitsForPasteTest, AKeepThatFailsLeavesTheEarlierRecordForTheBackup)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const std::string payment = seen("Ink paid");
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    otherChange();
    // Where the next record goes stands a folder that is no record.
    std::string next = journalStampOf(dataRepresentation(books()).bytes);
    std::replace(next.begin(), next.end(), ':', '-');
    std::filesystem::create_directories(keptCutsFolder() / (next + ".cut") / "in the way");

    environment.alerts().clear();
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{588});
    EXPECT_FALSE(books().isDocumentEdited());
    choose(localizedText("CLOSEDOCUMENTMENUITEM"));
    answerQuestion("cutKeptThisRunQuestion", formatMessage(localized("603"), {"Ink sample"}), "close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The backup put back under a name of its own.
    const QString restored = folder.filePath("Restored.books");
    writtenByAnotherProgram(restored, bytesOf(booksPath + "~"));
    environment.alerts().clear();
    openBooks(restored);
    EXPECT_TRUE(environment.alerts().numbers().empty());
    expectPastedBackWhole(before, invoice, payment);
}

// A save killed at each of its file calls that a run can stop at (the
// journal's flush, the new file's writes and flushes, its folder's flush),
// the invoice cut before it: opened again, the cut waits on the clipboard
// once, taken back or replayed from the journal, and Paste books it whole;
// nothing told says that it is not on the clipboard (583).
TEST_F(CutWaitsForPasteTest, ASaveKilledAtAnyOfItsFileCallsLeavesTheCutOnTheClipboardAndSaysNothingElse)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    const std::string invoice = seen("Ink sample");
    const std::string payment = seen("Ink paid");
    const std::string withTheInvoice = bytesOf(booksPath);
    closeBooks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    int offeredAt = 0, takenBackAt = 0;
    for (int call = 1;; ++call) {
        SCOPED_TRACE("killed at call " + std::to_string(call));
        ASSERT_LT(call, 60) << "the save never ended";
        booksPath = folder.filePath(QStringLiteral("Killed %1.books").arg(call));
        writtenByAnotherProgram(booksPath, withTheInvoice);
        std::filesystem::remove_all(keptCutsFolder());
        const auto [child, answer] = childThatWaits([&] {
            OpenDocument* killed = runThatCutTheInvoice();
            if (!killed) return 'c';
            int calls = 0;
            const auto count = [&calls, call] {
                if (++calls == call) ::kill(::getpid(), SIGKILL);
            };
            SaveCalls calling;
            calling.write = [count](int fd, const void* data, std::size_t size) {
                count();
                return ::write(fd, data, size);
            };
            calling.sync = [count](int fd) {
                count();
                return ::fsync(fd);
            };
            return saveDocument(killed->document(), calling).ok() ? 'd' : 's';
        });
        ASSERT_GE(child, 0);
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        if (answer == 'd') break;   // saved: every call before was a kill point
        ASSERT_EQ(answer, 0) << "the run ended otherwise";

        environment.alerts().clear();
        openBooks();
        // Offered the journal, and told nothing else; or, the file replaced
        // before the run stopped, the cut taken back and the journal of the
        // file before set aside (298).
        const bool offered = !books().commandExecutor().commandsToRecover().empty();
        ++(offered ? offeredAt : takenBackAt);
        if (offered) {
            QTRY_VERIFY(replaySheet() != nullptr);
            click(*replaySheet(), "replayButton");
            settle();
        } else {
            QTRY_VERIFY(!environment.alerts().numbers().empty());
        }
        const std::vector<long> told = environment.alerts().numbers();
        EXPECT_EQ(told, offered ? std::vector<long>{} : std::vector<long>{298}) << ::testing::PrintToString(told);
        ASSERT_NE(books().waitingCut(), nullptr);
        EXPECT_EQ(books().waitingCut()->getName(), "Ink sample");
        expectPastedBackWhole(before, invoice, payment);
        closeBooks("dontSave");
    }
    // Killed before the file was replaced (the journal's flush, the new
    // file's write and flush) and after (its folder's flush).
    EXPECT_GE(offeredAt, 3);
    EXPECT_GE(takenBackAt, 1);
}

// A kept cut that cannot be read back is told, and set aside, not dropped.
TEST_F(CutWaitsForPasteTest, AKeptCutThatCannotBeReadBackIsTold)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    closeBooks();
    const std::filesystem::path kept = folder.filePath("data/countinghouse/Kept Cuts").toStdString();
    std::vector<std::filesystem::path> records;
    for (const auto& entry : std::filesystem::directory_iterator(kept)) records.push_back(entry.path());
    ASSERT_EQ(records.size(), 1u);
    std::ofstream(records.front(), std::ios::trunc) << "not a kept cut";

    environment.alerts().clear();
    openBooks();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{587});
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(records.front().string() + ".unreadable"));
}

} // namespace
} // namespace ch
