// A cut waits until it is pasted: an invoice cut (Edit > Cut) and the books
// saved, closed and opened again (File > Close, File > Open) still waits on
// the clipboard, and Paste brings it back whole, its payment linked again;
// the close question says what becomes of it; and a run killed after the
// Cut offers it as a Cut, whose replay puts it back on the clipboard.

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

#include <csignal>
#include <cstdio>
#include <regex>

#include <sys/wait.h>

#include "app/OpenDocument.h"
#include "bridge/CDebetItem.h"
#include "bridge/InvoiceHooks.h"
#include "business/views/CVATRateDialog.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "cut_and_paste_steps.h"
#include "document/DocumentFile.h"
#include "document/arguments/CategoryParameters.h"
#include "owner_page_steps.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"

namespace ch {
namespace {

using namespace ch::test;

class CutWaitsForPasteTest : public OwnerPageSteps<CutAndPasteSteps> {
protected:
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
    void openBooks()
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
        panel->selectFile(booksPath);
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
    EXPECT_EQ(transactionsNamed("Ink sample"), 0);
    pasteBack();
    EXPECT_EQ(booksFigures(), before);
    EXPECT_EQ(seen("Ink sample"), invoice);
    EXPECT_EQ(seen("Ink paid"), payment);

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
    const auto otherChange = [this] {
        arguments::CategoryParameters category;
        category.name = "Stationery";
        category.mParentId = 1;
        category.mMasterTypeId = 1;
        books().commandExecutor().executeCommand(15, nullptr, category);
    };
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

    const auto [child, answer] = childThatWaits([&] {
        // The killed run: the books open without a window, the invoice cut
        // as Edit > Cut cuts it, and the books held open until the kill.
        OpenDocument& killed = *new OpenDocument(dispatcher, false);
        if (!readFromFile(killed.document(), booksPath.toStdString()).ok()) return 'r';
        for (const auto& item : std::vector(killed.document().mTransactionArray()))
            if (item->getName() == "Ink sample") {
                environment.alerts().scriptAnswer(AlertAnswer::Alternate);
                killed.cutTransaction(item);
            }
        return killed.document().transactionToPaste() ? '1' : 'c';
    });
    ASSERT_GE(child, 0);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(answer, '1') << "the killed run cut the invoice";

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
    EXPECT_EQ(transactionsNamed("Ink sample"), 0);
    pasteBack();
    EXPECT_EQ(booksFigures(), before);
    EXPECT_EQ(seen("Ink sample"), invoice);
    EXPECT_EQ(seen("Ink paid"), payment);
}

// File > Quit with a cut waiting, in the books' window and, once they are
// closed, in the application's: the program keeps a cut only while it runs,
// and quitting is told (582) before it loses the invoice. Cancel keeps the
// program running with the cut waiting; Quit ends it; pasted back, nothing
// is asked.
TEST_F(CutWaitsForPasteTest, QuittingWithACutWaitingTellsThatTheCutIsLost)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = booksFigures();
    QSignalSpy quitting(&controller, &DocumentController::quitAccepted);
    const std::string told = formatMessage(localized("582"), {"Ink sample"});
    // The question asked by a Quit, answered with the button.
    const auto answerQuit = [&](const char* button) {
        QMessageBox* box = controller.openQuestion();
        if (!box || box->objectName() != QLatin1String("cutLostAtQuitQuestion")) {
            ADD_FAILURE() << "no question about the cut";
            return;
        }
        EXPECT_EQ(box->text().toStdString(), told);
        QTest::mouseClick(box->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        settle();
    };
    const auto quitFromTheApplicationsWindow = [&] {
        QMainWindow* main = shell.mainWindow();
        ASSERT_TRUE(main && main->isVisible());
        for (QAction* action : main->menuBar()->findChildren<QAction*>())
            if (action->text() == localizedText("QUITMENUITEM")) {
                action->trigger();
                settle();
                return;
            }
        ADD_FAILURE() << "no Quit";
    };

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

    // Cut again and quit: Quit is the answer that ends the program.
    openBooks();
    cut("Ink sample");
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    choose(localizedText("QUITMENUITEM"));
    answerQuit("quit");
    EXPECT_EQ(quitting.count(), 2);
    EXPECT_TRUE(controller.windows().empty());
}

} // namespace
} // namespace ch
