// Edit > Cut of an invoice or of a payment linked to one, then Edit > Paste:
// it comes back whole, as a move: the invoice with its due date, payment
// reference, customer, VAT lines and payments, the payment linked to its
// invoice again, the invoice as paid as before; so it stays after a crash's
// journal is made again and when saved and opened again. The Cut question
// says that the links go with it and come back; answered Cancel, nothing
// changes. A pasted payment is dropped onto invoices as before.

#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/InvoiceHooks.h"
#include "business/views/AccountsReceivableInvoiceDialogController.h"
#include "business/views/AccountsReceivablePaymentDialogController.h"
#include "business/views/CVATRateDialog.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "business/views/GXDoubleTransactionDetailTableSynchronizer.h"
#include "business/BusinessOfDocument.h"
#include "business/InvoiceArguments.h"
#include "business/InvoiceNumbers.h"
#include "business/views/GXOwnerViewController.h"
#include "cut_and_paste_steps.h"
#include "owner_page_steps.h"
#include "document/arguments/CategoryParameters.h"
#include "platform/core/localized_strings.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;

class CutAndPasteInvoicesTest : public OwnerPageSteps<CutAndPasteSteps> {
protected:
    // The row of the line whose transaction is named so; -1 when none.
    static int rowNamed(CNonVisualDataItemArrayController& rows, const std::string& name)
    {
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() && line->parentTransaction()->getName() == name) return int(i);
        }
        return -1;
    }

    // The payment's row dragged onto the invoice's row on the customer's
    // page: whether the drop was taken, and what the person was told.
    std::string dropOnto(const std::string& payment, const std::string& invoice)
    {
        Owners* page = customersPage();
        if (!page) return "no page";
        auto& pair = page->pair(true);
        environment.alerts().clear();
        std::unique_ptr<QMimeData> dragged(pair.mimeDataForPaymentRow(rowNamed(pair.rightTableArrayController(), payment)));
        const bool taken = dragged && pair.acceptDrop(dragged.get(), rowNamed(pair.leftTableArrayController(), invoice));
        settle();
        std::string answer = taken ? "taken" : "refused";
        for (const auto& record : environment.alerts().records()) answer += "\n" + record.alert.message;
        return answer;
    }

    // Saved books of a customer with a VAT rate, the invoices "Workshop"
    // (1000.00 and 21% VAT) and "Report" (500.00), the payment "Workshop
    // paid" of 1210.00 dropped onto the workshop's invoice and the payment
    // "Spare" of 605.00 linked to none.
    void makeSavedBooks()
    {
        booksPath = folder.filePath("Business.books");
        newBooksWithACustomer("21", "Brightwater");
        if (::testing::Test::HasFatalFailure()) return;
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        newInvoice(*page, "Workshop", "1000.00");
        newInvoice(*page, "Report", "500.00");
        newPayment(*page, "Workshop paid", "1210.00");
        newPayment(*page, "Spare", "605.00");
        ASSERT_EQ(dropOnto("Workshop paid", "Workshop"), "taken");

        controller.saveAs(window());
        settle();
        ASSERT_FALSE(books().isDocumentEdited());
    }

    std::shared_ptr<CTrnSItem> transaction(const std::string& name)
    {
        for (const auto& item : books().mTransactionArray())
            if (item->getName() == name) return item;
        return nullptr;
    }

    static std::string money(std::optional<double> amount)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.2f", amount.value_or(0.0));
        return text;
    }

    // What a person sees of the invoice or payment: its date, number, due
    // date, payment reference and VAT number, its lines (accounts,
    // categories and amounts, the VAT lines among them), whether it is
    // listed under the customer, what is open on it, the payments linked to
    // it and the invoice it pays.
    std::string seen(const std::string& name)
    {
        std::shared_ptr<CTrnSItem> item = transaction(name);
        if (!item) return "no " + name;
        std::string text = name + " on " + std::to_string(item->mDate().value_or(0)) + " type " +
                           std::to_string(item->mTransactionType()) + " number " +
                           item->mDocumentRef().value_or("-") + " VAT number " + item->mVatNR().value_or("-");
        text += "\ndue " + std::to_string(item->dueDate().value_or(0)) + " reference " +
                item->paymentReference().value_or("-");
        for (const auto* lines : {"from", "to", "for"}) {
            const LineItemArray list = std::string(lines) == "from" ? item->mFromList()
                                       : std::string(lines) == "to" ? item->mToList()
                                                                    : item->mForList();
            for (const std::shared_ptr<CDebetItem>& line : list)
                text += std::string("\n  ") + lines + " " + std::to_string(line->account().value_or(0)) + " " +
                        money(line->getForeignAmount());
        }
        const bool invoice = item->mTransactionType() == 4;
        if (Owners* page = customersPage()) {
            auto& pair = page->pair(true);
            const int row = rowNamed(invoice ? pair.leftTableArrayController() : pair.rightTableArrayController(), name);
            text += row >= 0 ? "\nlisted under the customer" : "\nnot listed under the customer";
        }
        text += "\nopen " + money(item->unaccountedForAmount());
        if (std::shared_ptr<GXInvoice> extension = item->invoiceExtension())
            for (long payment : extension->paymentTransactionIdArray()) {
                const auto paying = books().getTransactionForId(static_cast<ObjectIdT>(payment));
                text += "\npaid by " + (paying ? paying->getName() : std::to_string(payment));
            }
        if (const std::optional<long> paid = item->referencedTransactionId()) {
            const auto invoiceItem = books().getTransactionForId(static_cast<ObjectIdT>(*paid));
            text += "\npays " + (invoiceItem ? invoiceItem->getName() : std::to_string(*paid));
        }
        return text;
    }

    // The invoice's row on the customer's page selected and its sheet opened
    // from the row's menu: the sheet, or null, the failure added, where
    // there is no such row or no sheet shows.
    business::AccountsReceivableInvoiceDialogController* openInvoiceSheet(const std::string& invoice)
    {
        Owners* page = customersPage();
        if (!page) {
            ADD_FAILURE() << "no customers page";
            return nullptr;
        }
        const int row = rowNamed(page->pair(true).leftTableArrayController(), invoice);
        if (row < 0) {
            ADD_FAILURE() << "no row of " << invoice;
            return nullptr;
        }
        page->pair(true).leftTable()->selectRow(row);
        settle();
        contextItem(page->pair(true).leftTable(), "OWNERSMODIFYINVOICE");
        auto* sheet = page->invoiceSheet();
        if (!sheet || !sheet->isVisible()) {
            ADD_FAILURE() << "no sheet of " << invoice;
            return nullptr;
        }
        return sheet;
    }

    // The invoice's sheet opened and okayed as it opened.
    void okayInvoiceSheetUnchanged(const std::string& invoice)
    {
        auto* sheet = openInvoiceSheet(invoice);
        ASSERT_NE(sheet, nullptr);
        environment.alerts().clear();
        click(*sheet, "OKButton");
        settle();
        EXPECT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    }

    // The question the Cut asked, with its number.
    std::string cutQuestion()
    {
        for (const auto& record : environment.alerts().records())
            if (record.kind == RecordingAlertPresenter::Kind::Question)
                return std::to_string(record.alert.number) + ": " + record.alert.message;
        return "no question";
    }
};

TEST_F(CutAndPasteInvoicesTest, AnInvoiceCutAndPastedBackComesBackWholeWithItsPayment)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> books0 = figures();
    const std::string invoice = seen("Workshop");
    const std::string payment = seen("Workshop paid");
    ASSERT_NE(transaction("Workshop")->dueDate().value_or(0), 0) << invoice;
    ASSERT_FALSE(transaction("Workshop")->paymentReference().value_or("").empty()) << invoice;
    ASSERT_NE(payment.find("pays Workshop"), std::string::npos) << payment;

    // Cancelled, the Cut leaves everything as it was; its question says
    // what becomes of the payment's link, and, as the delete question does,
    // that the payment stays booked as it is, releasing the invoice's VAT
    // while the invoice is out of the books.
    environment.alerts().clear();
    cut("Workshop", false);
    const std::string question = cutQuestion();
    EXPECT_TRUE(question.starts_with("418: ")) << question;
    EXPECT_NE(question.find("“Workshop paid”"), std::string::npos) << question;
    EXPECT_NE(question.find("due date and payment reference"), std::string::npos) << question;
    EXPECT_NE(question.find("the payments stay booked as they are: they go on releasing its VAT"), std::string::npos)
        << question;
    EXPECT_EQ(figures(), books0);
    EXPECT_EQ(seen("Workshop"), invoice);
    EXPECT_EQ(seen("Workshop paid"), payment);
    EXPECT_FALSE(books().isDocumentEdited());

    cut("Workshop");
    EXPECT_EQ(transactionsNamed("Workshop"), 0);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    EXPECT_TRUE(books().isDocumentEdited());
    EXPECT_EQ(seen("Workshop"), invoice);
    EXPECT_EQ(seen("Workshop paid"), payment);

    crashAndReplay();
    EXPECT_EQ(seen("Workshop"), invoice);
    EXPECT_EQ(seen("Workshop paid"), payment);
    saveAndReopen();
    EXPECT_EQ(seen("Workshop"), invoice);
    EXPECT_EQ(seen("Workshop paid"), payment);
}

// While the invoice waits for its Paste, Edit > Cut of another transaction
// asks whether the waiting cut may go; answered Cancel, the other stays and
// the invoice still waits, and Edit > Paste brings it back whole.
TEST_F(CutAndPasteInvoicesTest, AnInvoiceCutAcrossAnotherCutAnsweredCancelComesBackWhole)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::string invoice = seen("Workshop");
    const std::string payment = seen("Workshop paid");
    const std::string other = seen("Report");

    cut("Workshop");
    ASSERT_EQ(transactionsNamed("Workshop"), 0);
    for (const char* next : {"Report", "Workshop paid"}) {
        environment.alerts().clear();
        cut(next, false);
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{584}) << next;
        EXPECT_EQ(transactionsNamed(next), 1) << next;
        ASSERT_NE(books().waitingCut(), nullptr) << next;
        EXPECT_EQ(books().waitingCut()->getName(), "Workshop");
    }
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    EXPECT_TRUE(books().isDocumentEdited());
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_EQ(seen("Workshop"), invoice);
    EXPECT_EQ(seen("Workshop paid"), payment);
    EXPECT_EQ(seen("Report"), other);

    saveAndReopen();
    EXPECT_EQ(seen("Workshop"), invoice);
    EXPECT_EQ(seen("Workshop paid"), payment);
    EXPECT_EQ(seen("Report"), other);
}

TEST_F(CutAndPasteInvoicesTest, APaymentCutAndPastedBackIsLinkedToItsInvoiceAgain)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> books0 = figures();
    const std::string invoice = seen("Workshop");
    const std::string payment = seen("Workshop paid");
    // Dropped onto the other invoice, it is refused: it carries the VAT of
    // the one it pays.
    const std::string dropped = dropOnto("Workshop paid", "Report");
    EXPECT_TRUE(dropped.starts_with("refused")) << dropped;

    environment.alerts().clear();
    cut("Workshop paid", false);
    const std::string question = cutQuestion();
    EXPECT_TRUE(question.starts_with("404: ")) << question;
    EXPECT_NE(question.find("“Workshop”"), std::string::npos) << question;
    EXPECT_EQ(figures(), books0);
    EXPECT_EQ(seen("Workshop paid"), payment);
    EXPECT_FALSE(books().isDocumentEdited());

    cut("Workshop paid");
    EXPECT_EQ(transactionsNamed("Workshop paid"), 0);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    EXPECT_TRUE(books().isDocumentEdited());
    EXPECT_EQ(seen("Workshop paid"), payment);
    EXPECT_EQ(seen("Workshop"), invoice);
    // Dragged as before, it is told the same.
    EXPECT_EQ(dropOnto("Workshop paid", "Report"), dropped);

    saveAndReopen();
    EXPECT_EQ(seen("Workshop paid"), payment);
    EXPECT_EQ(seen("Workshop"), invoice);

    // A payment linked to nothing, cut and pasted back, links by a drop
    // as before, its share of the VAT released.
    cutAndPasteBack("Spare");
    EXPECT_EQ(dropOnto("Spare", "Report"), "taken");
    EXPECT_NE(seen("Spare").find("pays Report"), std::string::npos) << seen("Spare");
    EXPECT_EQ(transaction("Spare")->mForList().size(), 2u) << seen("Spare");
    EXPECT_EQ(money(transaction("Report")->unaccountedForAmount()), "0.00") << seen("Report");
}


// "Report" (500.00 + 105.00) cancelled by its credit note, then "Spare" of
// 605.00 dropped onto it: it settles nothing and releases no VAT. The credit
// note cut, the invoice is paid in full by "Spare", which releases the
// 105.00; pasted back, the three are as before the Cut.
TEST_F(CutAndPasteInvoicesTest, ACreditNoteCutAndPastedBackLeavesThePaymentOfItsInvoiceAsItWas)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    page->pair(true).leftTable()->selectRow(rowNamed(page->pair(true).leftTableArrayController(), "Report"));
    settle();
    contextItem(page->pair(true).leftTable(), "OWNERSCREDITNOTE");
    std::string note;
    for (const auto& item : books().mTransactionArray())
        if (item->mTransactionType() == 4 && item->mReferenceObjectId() == transaction("Report")->getId())
            note = item->getName();
    ASSERT_FALSE(note.empty());
    // Told that the invoice takes nothing of it.
    ASSERT_TRUE(dropOnto("Spare", "Report").starts_with("taken\nThe payment of 605.00 is larger"));
    const std::string spare = seen("Spare");
    const std::string report = seen("Report");
    const std::string noteSeen = seen(note);
    // Its payment releases none of its VAT: the Cut question of the invoice
    // says nothing of releasing it. Cancelled, nothing changes.
    environment.alerts().clear();
    cut("Report", false);
    EXPECT_TRUE(cutQuestion().starts_with("406: ")) << cutQuestion();
    EXPECT_EQ(seen("Report"), report);

    cut(note);
    EXPECT_EQ(transactionsNamed(note), 0);
    EXPECT_EQ(money(transaction("Report")->unaccountedForAmount()), "0.00") << seen("Report");
    EXPECT_NE(seen("Spare"), spare);
    // Back on the transactions page for the Paste.
    ASSERT_NE(selectTransaction("Spare"), nullptr);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    EXPECT_EQ(seen("Spare"), spare);
    EXPECT_EQ(seen("Report"), report);
    EXPECT_EQ(seen(note), noteSeen);
}

// "Small" (1.75 + 0.37 at 21 %) half paid by "Half" (1.06), which releases
// 0.19 of its VAT. "Half" cut; meanwhile "Other half" (1.06) dropped onto
// the invoice releases 0.19 too; "Half" pasted back as it was booked
// settles the invoice in full. Its VAT comes back out of the category to
// the cent, and so it stays after a crash and the journal's replay, and after
// a save and reopen. Cancel at the Cut question changes nothing. (Both kept
// their 0.19, and the category held -0.01.)
TEST_F(CutAndPasteInvoicesTest, APaymentPastedBackThatSettlesItsInvoiceReleasesWhatIsLeftOfItsVAT)
{
    booksPath = folder.filePath("Halves.books");
    newBooksWithACustomer("21", "Brightwater");
    ASSERT_FALSE(HasFatalFailure());
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Small", "1.75");
    newPayment(*page, "Half", "1.06");
    ASSERT_EQ(dropOnto("Half", "Small"), "taken");
    const long VATCategory = *dynamic_cast<business::BusinessOfDocument&>(*books().business())
                                   .businessArrays()
                                   .VATRateArray.front()
                                   ->categoryInvoicedNotYetReceived();
    auto VATHeld = [&] {
        double sum = 0.0;
        for (const auto& item : books().mTransactionArray())
            for (const auto& line : item->mForList())
                if (line->account() == VATCategory) sum += line->getLocalAmount().value_or(0.0);
        return money(sum + 0.0);
    };
    ASSERT_EQ(VATHeld(), "0.18");
    controller.saveAs(window());
    settle();
    const std::string half = seen("Half");

    // Answered Cancel, the Cut changes nothing.
    cut("Half", false);
    EXPECT_EQ(seen("Half"), half);
    EXPECT_FALSE(books().isDocumentEdited());
    cut("Half");
    ASSERT_EQ(transactionsNamed("Half"), 0);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Other half", "1.06");
    ASSERT_EQ(dropOnto("Other half", "Small"), "taken");
    EXPECT_EQ(VATHeld(), "0.18");
    ASSERT_NE(selectTransaction("Other half"), nullptr);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    EXPECT_NE(seen("Half").find("pays Small"), std::string::npos) << seen("Half");
    EXPECT_EQ(money(transaction("Small")->unaccountedForAmount()), "0.00") << seen("Small");
    EXPECT_EQ(VATHeld(), "0.00");
    // The journal made again after a crash books the same.
    crashAndReplay();
    EXPECT_NE(seen("Half").find("pays Small"), std::string::npos) << seen("Half");
    EXPECT_EQ(VATHeld(), "0.00");
    saveAndReopen();
    EXPECT_EQ(VATHeld(), "0.00");
    EXPECT_EQ(money(transaction("Small")->unaccountedForAmount()), "0.00") << seen("Small");
}

// "Small" (2.50 + 0.53 at 21 %) paid in full by "Whole" (3.03, 11.09),
// which releases all 0.53 of its VAT. "Whole" cut; meanwhile "Half" (1.52,
// 2.11) dropped onto the invoice releases its share, 0.27; "Whole" pasted
// back settles the 1.51 left open, releasing the other 0.26 (the 1.52 it
// pays beyond stays on its own category), and is listed
// after "Half" among the invoice's payments, as it settles after it. The
// invoice's sheet okayed unchanged then changes nothing, twice, nor after a
// crash and the journal's replay, nor after a save and reopen. (The Paste
// put "Whole" back before "Half", and the sheet's OK had it release all
// 0.53 and "Half" none.)
TEST_F(CutAndPasteInvoicesTest, APaymentPastedBackForWhatIsOpenReleasesWhatTheInvoiceSheetReckons)
{
    booksPath = folder.filePath("Small.books");
    newBooksWithACustomer("21", "Brightwater");
    ASSERT_FALSE(HasFatalFailure());
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Small", "2.50");
    newPayment(*page, "Whole", "3.03", "11.09.2025");
    ASSERT_EQ(dropOnto("Whole", "Small"), "taken");
    controller.saveAs(window());
    settle();
    const long VATCategory = *dynamic_cast<business::BusinessOfDocument&>(*books().business())
                                   .businessArrays()
                                   .VATRateArray.front()
                                   ->categoryInvoicedNotYetReceived();
    // What each payment releases, and the order the invoice lists them in.
    auto releases = [&] {
        std::string text;
        for (const char* name : {"Whole", "Half"}) {
            double sum = 0.0;
            if (const auto item = transaction(name))
                for (const auto& line : item->mForList())
                    if (line->account() == VATCategory) sum += line->getLocalAmount().value_or(0.0);
            text += std::string(name) + " " + money(-sum + 0.0) + ", ";
        }
        return text + seen("Small").substr(seen("Small").find("\npaid by") + 1);
    };
    ASSERT_EQ(releases(), "Whole 0.53, Half 0.00, paid by Whole");

    cut("Whole");
    ASSERT_EQ(transactionsNamed("Whole"), 0);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Half", "1.52", "02.11.2025");
    ASSERT_EQ(dropOnto("Half", "Small"), "taken");
    ASSERT_NE(selectTransaction("Half"), nullptr);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{578});
    const std::string pasted = "Whole 0.26, Half 0.27, paid by Half\npaid by Whole";
    EXPECT_EQ(releases(), pasted);
    // What "Whole" pays beyond the 1.51 it settles.
    EXPECT_EQ(money(transaction("Small")->unaccountedForAmount()), "-1.52") << seen("Small");

    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        okayInvoiceSheetUnchanged("Small");
        EXPECT_EQ(releases(), pasted);
    }
    crashAndReplay();
    EXPECT_EQ(releases(), pasted);
    okayInvoiceSheetUnchanged("Small");
    EXPECT_EQ(releases(), pasted);
    saveAndReopen();
    EXPECT_EQ(releases(), pasted);
    okayInvoiceSheetUnchanged("Small");
    EXPECT_EQ(releases(), pasted);
}

// Books holding a credit note of its own, "Returned goods" of -1,854.68
// without VAT (the invoice sheet makes none now; older books hold them).
// The refund "Refund" dropped on it pays it out in full and takes back no
// VAT. The note's sheet then books it at -1,899.96 and 21 % VAT (-2,298.95
// in all): the refund takes back its share of that VAT, 321.89, as a drop
// on the note as it is now would, and the VAT category holds -77.10, the
// VAT of the -444.27 still open. The note's sheet okayed unchanged, the
// refund cut and pasted back, a crash and the journal made again, a save
// and reopen: nothing moves. (The refund kept taking back nothing, the
// category read -398.99, and the Paste then changed the refund.)
TEST_F(CutAndPasteInvoicesTest, ARefundOfACreditNoteBookedAgainWithVATTakesBackItsShareAndComesBackFromAPasteAsItWas)
{
    booksPath = folder.filePath("Refund.books");
    newBooksWithACustomer("21", "Brightwater");
    ASSERT_FALSE(HasFatalFailure());
    const std::string note = "Returned goods";
    arguments::InvoiceArguments older;
    older.invoiceName = note;
    older.thirdPartyId = books().customerArray().front()->getId();
    older.invoiceNumber = "2025-009";
    older.invoiceDate = 20250901;
    older.dueDate = 20250901;
    older.amountWithoutVAT = -1854.68;
    ASSERT_GT(books().commandExecutor().executeCommand(38, nullptr, older), 0);
    controller.saveAs(window());
    saveAndReopen();
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Refund", "-1854.68");
    ASSERT_EQ(dropOnto("Refund", note), "taken");
    const long VATCategory = *dynamic_cast<business::BusinessOfDocument&>(*books().business())
                                   .businessArrays()
                                   .VATRateArray.front()
                                   ->categoryInvoicedNotYetReceived();
    // What the refund takes back of the VAT, and what the category holds.
    auto VAT = [&] {
        double refund = 0.0, held = 0.0;
        for (const auto& item : books().mTransactionArray())
            for (const auto& line : item->mForList())
                if (line->account() == VATCategory) {
                    held += line->getLocalAmount().value_or(0.0);
                    if (item->getName() == "Refund") refund += line->getLocalAmount().value_or(0.0);
                }
        return "refund " + money(refund + 0.0) + ", held " + money(held + 0.0);
    };
    ASSERT_EQ(VAT(), "refund 0.00, held 0.00");
    controller.saveAs(window());
    settle();

    auto* sheet = openInvoiceSheet(note);
    ASSERT_NE(sheet, nullptr);
    typeInto(outlet(*sheet, "invoiceAmountField"), "-1899.96");
    clickPopupEntry(outlet<QComboBox>(*sheet, "VATRate1Popup"), "Standard");
    QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(money(transaction(note)->mTotalAmount()), "-2298.95");
    const std::string booked = "refund 321.89, held -77.10";
    EXPECT_EQ(VAT(), booked);
    EXPECT_EQ(money(transaction(note)->unaccountedForAmount()), "-444.27") << seen(note);
    const std::string refund = seen("Refund");

    okayInvoiceSheetUnchanged(note);
    EXPECT_EQ(seen("Refund"), refund);
    cutAndPasteBack("Refund");
    EXPECT_EQ(seen("Refund"), refund);
    EXPECT_EQ(VAT(), booked);
    expectTheSameAfterACrashAndReopening([&] { return seen("Refund") + "\n" + VAT(); }, refund + "\n" + booked);
}

// What the Paste of a cut payment finds of its invoice, and what the person
// sees then: a Paste links the payment only for what the invoice still has
// open, as a drop would, and releases the invoice's VAT once.
class PastedPaymentTest;
struct PastedPaymentCase {
    const char* what;
    // Done between the Cut of "Workshop paid" and its Paste: the invoice
    // "Workshop" paid by another payment of 1,210.00, paid half by "Spare"
    // (605.00), or deleted.
    void (*meanwhile)(PastedPaymentTest&);
    long told;
    const char* workshopOpen;
    const char* vatReleased;
    const char* pastedPays;
    const char* pastedLines;
};

class PastedPaymentTest : public CutAndPasteInvoicesTest, public ::testing::WithParamInterface<PastedPaymentCase> {
public:
    using CutAndPasteInvoicesTest::customersPage;
    using CutAndPasteInvoicesTest::dropOnto;
    using CutAndPasteInvoicesTest::newPayment;

    void deleteTransaction(const std::string& name)
    {
        ASSERT_NE(selectTransaction(name), nullptr);
        environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
        choose("DELETEMENUITEM");
    }

    // The invoice's sheet opened, its amount without VAT typed anew, OK.
    void retypeInvoiceAmount(const std::string& invoice, const char* amount)
    {
        auto* sheet = openInvoiceSheet(invoice);
        ASSERT_NE(sheet, nullptr);
        typeInto(outlet(*sheet, "invoiceAmountField"), amount);
        QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    }

protected:
    // The category the invoice "Workshop" books its VAT on (its line of 210.00).
    long workshopVATCategory()
    {
        for (const auto& line : transaction("Workshop")->mForList())
            if (money(line->getForeignAmount()) == "210.00") return line->account().value_or(0);
        return 0;
    }

    // The VAT the payments release on the category, all together.
    std::string released(long category)
    {
        double sum = 0.0;
        for (const auto& item : books().mTransactionArray())
            if (item->mTransactionType() == 6)
                for (const auto& line : item->mForList())
                    if (line->account().value_or(0) == category) sum += line->getForeignAmount().value_or(0.0);
        return money(sum);
    }

    // The category lines of the transaction: category and amount.
    std::string categoryLines(const std::string& name)
    {
        std::shared_ptr<CTrnSItem> item = transaction(name);
        if (!item) return "no " + name;
        std::string text;
        for (const auto& line : item->mForList())
            text += (text.empty() ? "" : ", ") + std::to_string(line->account().value_or(0)) + " " +
                    money(line->getForeignAmount());
        return text;
    }

    // Edit > Paste on the transactions page, wherever the person was.
    CCreateTransactionPopupController* pasteThere()
    {
        frame().showMainTab("V2");
        choose("TRANSBUTTON");
        return CutAndPasteSteps::paste();
    }

    // The sheet okayed; the numbers of what the person was told.
    std::vector<long> okTold(CCreateTransactionPopupController& sheet)
    {
        environment.alerts().clear();
        click(sheet, "OKButton");
        settle();
        EXPECT_FALSE(sheet.isVisible());
        return environment.alerts().numbers();
    }

    // The category "Fees": the payment "Spare" is booked on it.
    long fees()
    {
        std::shared_ptr<CTrnSItem> spare = transaction("Spare");
        return spare && !spare->mForList().empty() ? spare->mForList().front()->account().value_or(0) : 0;
    }
};

TEST_P(PastedPaymentTest, APastedPaymentSettlesOnlyWhatItsInvoiceStillHasOpen)
{
    const PastedPaymentCase& c = GetParam();
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const long vat = workshopVATCategory();
    ASSERT_NE(vat, 0);
    ASSERT_EQ(released(vat), "-210.00");

    cut("Workshop paid");
    ASSERT_EQ(transactionsNamed("Workshop paid"), 0);
    c.meanwhile(*this);
    ASSERT_FALSE(HasFailure()) << c.what;
    CCreateTransactionPopupController* sheet = pasteThere();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(okTold(*sheet), std::vector<long>{c.told}) << c.what;

    auto outcome = [&] {
        std::string text = "open " + (transaction("Workshop") ? money(transaction("Workshop")->unaccountedForAmount())
                                                              : std::string("no invoice"));
        text += ", released " + released(vat);
        const std::string payment = seen("Workshop paid");
        const std::size_t pays = payment.find("\npays ");
        text += ", " + (pays == std::string::npos ? std::string("pays nothing") : payment.substr(pays + 1));
        std::string lines = categoryLines("Workshop paid");
        if (const std::string own = std::to_string(fees()) + " "; lines.starts_with(own)) lines.replace(0, own.size(), "Fees ");
        if (const std::string tax = std::to_string(vat) + " "; lines.find(tax) != std::string::npos)
            lines.replace(lines.find(tax), tax.size(), "VAT ");
        return text + ", lines " + lines;
    };
    const std::string expected = std::string("open ") + c.workshopOpen + ", released " + c.vatReleased + ", " +
                                 c.pastedPays + ", lines " + c.pastedLines;
    EXPECT_EQ(outcome(), expected) << c.what;
    EXPECT_TRUE(books().isDocumentEdited());

    // The journal made again after a crash books it the same, telling nothing.
    crashAndReplay();
    EXPECT_EQ(outcome(), expected) << c.what;

    // The invoice's sheet okayed unchanged changes nothing: the payments
    // release what the Paste had them release (the pasted one, counted
    // before "Spare" there, released all 210.00 and "Spare" none).
    if (!transaction("Workshop")) return;
    const std::string spare = categoryLines("Spare");
    okayInvoiceSheetUnchanged("Workshop");
    EXPECT_EQ(outcome(), expected) << c.what;
    EXPECT_EQ(categoryLines("Spare"), spare) << c.what;
    saveAndReopen();
    okayInvoiceSheetUnchanged("Workshop");
    EXPECT_EQ(outcome(), expected) << c.what;
    EXPECT_EQ(categoryLines("Spare"), spare) << c.what;
}

void paidByAnotherPayment(PastedPaymentTest& t)
{
    auto* page = t.customersPage();
    ASSERT_NE(page, nullptr);
    t.newPayment(*page, "Bank transfer", "1210.00");
    ASSERT_EQ(t.dropOnto("Bank transfer", "Workshop"), "taken");
}

void paidHalfBySpare(PastedPaymentTest& t)
{
    ASSERT_EQ(t.dropOnto("Spare", "Workshop"), "taken");
}

void invoiceDeleted(PastedPaymentTest& t)
{
    t.deleteTransaction("Workshop");
}

void invoiceLowered(PastedPaymentTest& t)
{
    t.retypeInvoiceAmount("Workshop", "500.00");
}

const PastedPaymentCase kPastedPaymentCases[] = {
    {"InvoicePaid", paidByAnotherPayment, 577, "0.00", "-210.00", "pays nothing", "Fees 1210.00"},
    // The whole payment is linked, as a drop links it, and what it pays
    // beyond the open half stays on its own category.
    {"InvoicePartlyPaid", paidHalfBySpare, 578, "-605.00", "-210.00", "pays Workshop", "Fees 1105.00, VAT -105.00"},
    {"InvoiceDeleted", invoiceDeleted, 576, "no invoice", "0.00", "pays nothing", "Fees 1210.00"},
    // Lowered to 500.00 and 105.00 of VAT while its payment waits: the
    // payment comes back linked for the 605.00 the invoice asks now, and
    // releases its 105.00 of VAT; the 605.00 beyond stays on its own category.
    {"InvoiceLowered", invoiceLowered, 578, "-605.00", "-105.00", "pays Workshop", "Fees 1105.00, VAT -105.00"},
};

std::string pastedPaymentCaseName(const ::testing::TestParamInfo<PastedPaymentCase>& info)
{
    return info.param.what;
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, PastedPaymentTest, ::testing::ValuesIn(kPastedPaymentCases), pastedPaymentCaseName);

// The mirror: an invoice cut, its payment deleted meanwhile; the invoice
// pasted back comes without it, and the person is told which.
TEST_F(PastedPaymentTest, AnInvoicePastedBackTellsThePaymentItCannotBringBack)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    cut("Workshop");
    deleteTransaction("Workshop paid");
    ASSERT_EQ(transactionsNamed("Workshop paid"), 0);
    CCreateTransactionPopupController* sheet = pasteThere();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(okTold(*sheet), std::vector<long>{579});
    const auto& records = environment.alerts().records();
    ASSERT_FALSE(records.empty());
    EXPECT_NE(records.back().alert.message.find("\u201CWorkshop paid\u201D"), std::string::npos)
        << records.back().alert.message;
    EXPECT_EQ(seen("Workshop").find("paid by"), std::string::npos) << seen("Workshop");
}

// Edit > Duplicate of a linked payment books a payment of no invoice: one
// line on its own category, releasing none of the invoice's VAT.
TEST_F(PastedPaymentTest, ADuplicatedPaymentIsAPaymentOfNoInvoice)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const long vat = workshopVATCategory();
    const ObjectIdT original = transaction("Workshop paid")->getId().value_or(0);
    ASSERT_NE(selectTransaction("Workshop paid"), nullptr);
    choose("DUPLICATEMENUITEM");
    auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_TRUE(okTold(*sheet).empty());
    ASSERT_EQ(transactionsNamed("Workshop paid"), 2);
    std::shared_ptr<CTrnSItem> copy;
    for (const auto& item : books().mTransactionArray())
        if (item->getName() == "Workshop paid" && item->getId() != original) copy = item;
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->referencedTransactionId().has_value());
    ASSERT_EQ(copy->mForList().size(), 1u);
    EXPECT_EQ(copy->mForList().front()->account().value_or(0), fees());
    EXPECT_EQ(money(copy->mForList().front()->getForeignAmount()), "1210.00");
    EXPECT_EQ(released(vat), "-210.00");
    EXPECT_EQ(money(transaction("Workshop")->unaccountedForAmount()), "0.00");
}

// A linked payment cut and pasted back, then Edit > Paste once more: the
// second is a copy, a payment of no invoice as a duplicate is, and the
// invoice stays paid once, its VAT released once; so after a save and reopen.
TEST_F(PastedPaymentTest, APaymentPastedASecondTimeIsAPaymentOfNoInvoice)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const long vat = workshopVATCategory();
    cut("Workshop paid");
    CCreateTransactionPopupController* sheet = pasteThere();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(okTold(*sheet).empty());
    const ObjectIdT back = transaction("Workshop paid")->getId().value_or(0);
    ASSERT_EQ(transaction("Workshop paid")->referencedTransactionId(), transaction("Workshop")->getId());
    sheet = pasteThere();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(okTold(*sheet).empty());
    auto outcome = [&] {
        std::string text;
        for (const auto& item : books().mTransactionArray())
            if (item->getSourceItem() && item->getName() == "Workshop paid")
                text += std::string(item->referencedTransactionId() ? "linked, " : "unlinked, ") +
                        std::to_string(item->mForList().size()) + " category lines; ";
        return text + "open " + money(transaction("Workshop")->unaccountedForAmount()) + ", released " + released(vat);
    };
    ASSERT_EQ(transactionsNamed("Workshop paid"), 2);
    std::shared_ptr<CTrnSItem> copy;
    for (const auto& item : books().mTransactionArray())
        if (item->getSourceItem() && item->getName() == "Workshop paid" && item->getId() != back) copy = item;
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->referencedTransactionId().has_value()) << outcome();
    ASSERT_EQ(copy->mForList().size(), 1u) << outcome();
    EXPECT_EQ(copy->mForList().front()->account().value_or(0), fees());
    EXPECT_EQ(money(copy->mForList().front()->getForeignAmount()), "1210.00");
    EXPECT_EQ(released(vat), "-210.00");
    EXPECT_EQ(money(transaction("Workshop")->unaccountedForAmount()), "0.00");
    const std::string before = outcome();
    saveAndReopen();
    EXPECT_EQ(outcome(), before);
}

// One number names one invoice: an invoice pasted back under a number a new
// invoice took meanwhile, pasted a second time, or duplicated, takes the
// next free number of its year and that number's payment reference, and is
// due as a new invoice of its date is.
TEST_F(PastedPaymentTest, AnInvoiceBookedAgainTakesAFreeNumber)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(transaction("Workshop")->mDocumentRef().value_or(""), "2025000001");
    ASSERT_EQ(transaction("Report")->mDocumentRef().value_or(""), "2025000002");
    const long reportDue = transaction("Report")->dueDate().value_or(0);
    const long workshopDue = transaction("Workshop")->dueDate().value_or(0);

    cut("Report");
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Extra", "100.00");
    ASSERT_EQ(transaction("Extra")->mDocumentRef().value_or(""), "2025000002");

    CCreateTransactionPopupController* sheet = pasteThere();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(okTold(*sheet), std::vector<long>{575});
    EXPECT_EQ(transaction("Extra")->mDocumentRef().value_or(""), "2025000002");
    EXPECT_EQ(transaction("Report")->mDocumentRef().value_or(""), "2025000003");
    EXPECT_EQ(transaction("Report")->paymentReference().value_or(""),
              business::structuredReferenceForNumber("2025000003"));
    EXPECT_EQ(transaction("Report")->dueDate().value_or(0), reportDue);

    // Numbered as the books hold them now: every number and reference once.
    auto numbers = [&] {
        std::vector<std::string> seenNumbers;
        for (const auto& item : books().mTransactionArray())
            if (item->mTransactionType() == 4)
                seenNumbers.push_back(item->getName() + " " + item->mDocumentRef().value_or("-") + " " +
                                      item->paymentReference().value_or("-") + " due " +
                                      std::to_string(item->dueDate().value_or(0)));
        std::sort(seenNumbers.begin(), seenNumbers.end());
        return seenNumbers;
    };
    auto entry = [](const char* name, const char* number, long due) {
        return std::string(name) + " " + number + " " + business::structuredReferenceForNumber(number) + " due " +
               std::to_string(due);
    };

    // Paste once more: a copy, booked today as a new invoice.
    sheet = pasteThere();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(okTold(*sheet), std::vector<long>{575});
    // Edit > Duplicate of an invoice likewise.
    ASSERT_NE(selectTransaction("Workshop"), nullptr);
    choose("DUPLICATEMENUITEM");
    sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(okTold(*sheet), std::vector<long>{575});

    const std::vector<std::string> expected{
        entry("Extra", "2025000002", workshopDue),   entry("Report", "2025000003", reportDue),
        entry("Report", "2025000004", 20251015),     entry("Workshop", "2025000001", workshopDue),
        entry("Workshop", "2025000005", 20251015)};
    EXPECT_EQ(numbers(), expected);
    crashAndReplay();
    EXPECT_EQ(numbers(), expected);
}

} // namespace
} // namespace ch
