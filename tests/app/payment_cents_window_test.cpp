// Invoices paid in full on the customer's page leave nothing behind: each
// payment typed in the payment sheet and dropped onto its invoice releases
// its share of the VAT worked out on the decimal amounts, and the one that
// leaves nothing open releases what is left, whether the invoice is paid in
// halves, in thirds, with an overpayment, with a split payment's parts or by
// a payment moved from another invoice; so too after a change of home
// currency in Books > Settings. With partly recoverable VAT the listing's
// lines, its totals, the period row and the declaration add up the same
// cents.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "analysis/CReportContents.h"
#include "analysis/views/CReportView.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "business/InvoiceNumbers.h"
#include "business/PaymentArguments.h"
#include "business/VATPeriods.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "business/views/SearchInvoiceDialogController.h"
#include "business/views/SplitPaymentDialogController.h"
#include "cut_and_paste_steps.h"
#include "document/commands/CommandJournalReader.h"
#include "model/CCurrency.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CMasterExpenseType.h"
#include "home_currency_steps.h"
#include "home_currency_window_steps.h"
#include "qif_steps.h"
#include "owner_page_steps.h"
#include "ui/controls/CAmountField.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/pages/GXCurrencyTableViewController.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;

class PaymentCentsWindowTest : public OwnerPageSteps<QifSteps<HomeCurrencyWindowSteps>> {
protected:
    PaymentCentsWindowTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        environment.clock().set(CalendarDate{2025, 9, 15}, 0);
        controller.makeNewDocument(false);
        settle();
        addFeesCategory();
    }

    business::BusinessOfDocument& business()
    {
        return *dynamic_cast<business::BusinessOfDocument*>(books().business());
    }

    // The US dollar at 12,345 for 10,000 EUR.
    void makeDollars() { makeCurrency("USD", "US Dollar", 12345, 10000); }
    // The dollar (or the currency named) chosen as the home currency in
    // Settings: its entry clicked in the pop-up, OK.
    void makeDollarsHome(const char* symbol = "USD")
    {
        chooseHomeCurrency(frame(), symbol);
        settle();
    }

    // A supplier made in its sheet on the suppliers' page, with its accounts.
    std::shared_ptr<CAcoWItem> makeSupplier()
    {
        if (!showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2)) return nullptr;
        choose("NEWOBJECTMENUITEM");
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        if (!sheet || !sheet->isVisible()) return nullptr;
        typeInto(outlet(*sheet, "nameField"), "Paper & Co");
        QTest::mouseClick(outlet<QCheckBox>(*sheet, "createSupplierAccountsCheck"), Qt::LeftButton);
        click(*sheet, "OKButton");
        settle();
        return books().getAccountOwnerItemForName("Paper & Co");
    }

    // The row of the line whose transaction is named so (or is the one
    // given); -1 when none.
    static int rowOf(CNonVisualDataItemArrayController& rows, const std::string& name,
                     const std::shared_ptr<CTrnSItem>& transaction = nullptr)
    {
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() &&
                (transaction ? line->parentTransaction() == transaction : line->parentTransaction()->getName() == name))
                return int(i);
        }
        return -1;
    }

    // The payment's row dragged onto the invoice's row; whether it was taken.
    bool dropOnto(const std::shared_ptr<CTrnSItem>& payment, const std::string& invoice)
    {
        Owners* page = customersPage();
        if (!page || !payment) return false;
        auto& pair = page->pair(true);
        std::unique_ptr<QMimeData> dragged(
            pair.mimeDataForPaymentRow(rowOf(pair.rightTableArrayController(), {}, payment)));
        const bool taken = dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(), invoice));
        settle();
        return taken;
    }
    bool dropOnto(const std::string& payment, const std::string& invoice)
    {
        return dropOnto(transaction(payment, 6), invoice);
    }

    // On the customers' page, the row of the invoice (the left table) or of
    // the payment or credit note (the right one) selected and the item
    // chosen from its menu; `askedOK`: a question it asks is answered OK.
    void chooseOnRow(bool invoices, const std::string& name, const char* item, bool askedOK = false,
                     const std::shared_ptr<CTrnSItem>& transaction = nullptr)
    {
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        auto& pair = page->pair(true);
        auto* table = invoices ? pair.leftTable() : pair.rightTable();
        const int row =
            rowOf(invoices ? pair.leftTableArrayController() : pair.rightTableArrayController(), name, transaction);
        ASSERT_GE(row, 0) << name;
        table->selectRow(row);
        settle();
        if (askedOK) environment.alerts().scriptAnswer(AlertAnswer::Alternate);
        contextItem(table, item);
    }

    // Euro books, the dollar at 0.80, "Garden" invoiced 100.00 + 21 % and
    // paid by two payments of 60.50 dropped on it; the customers' page.
    Owners* gardenPaidInHalves()
    {
        makeRate("Standard", 21.0);
        makeCurrency("USD", "US Dollar", 1, 0.80);
        Owners* page = makeCustomer();
        if (!page) return nullptr;
        newInvoice(*page, "Garden", "100.00");
        EXPECT_TRUE(payAndDrop(*page, "Garden paid 1", "60.50", "Garden"));
        EXPECT_TRUE(payAndDrop(*page, "Garden paid 2", "60.50", "Garden"));
        return page;
    }

    // The sheet of the invoice "Garden" opened from its row, its VAT rate
    // chosen (none: as it came), then the button clicked.
    void modifyGarden(const char* rateName, const char* button)
    {
        chooseOnRow(true, "Garden", "OWNERSMODIFYINVOICE");
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        if (rateName) {
            auto* rate = outlet<QComboBox>(*sheet, "VATRate1Popup");
            rate->setCurrentIndex(rate->findText(rateName, Qt::MatchStartsWith));
            QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        }
        click(*sheet, button);
        settle();
        ASSERT_FALSE(sheet->isVisible());
    }

    // The payment's sheet opened from its row and okayed as it came: closed,
    // or, where its currency has a rate since its day, told 236 and
    // cancelled.
    void okayPaymentSheetUnchanged(const std::string& payment)
    {
        chooseOnRow(false, payment, "OWNERSMODIFYPAYMENT");
        auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        ASSERT_TRUE(sheet && sheet->isVisible()) << payment;
        environment.alerts().clear();
        click(*sheet, "OKButton");
        settle();
        const std::vector<long> told = environment.alerts().numbers();
        EXPECT_TRUE(told.empty() || told == std::vector<long>{236}) << ::testing::PrintToString(told);
        EXPECT_EQ(sheet->isVisible(), !told.empty());
        if (sheet->isVisible()) click(*sheet, "CancelButton");
        settle();
    }

    // Euro books of 1 August, the dollar at 0.80 and at 0.76 from 5
    // September; "Garden" (121.00 EUR) of 1 September; on 15 October dollars
    // made home, "First" of 151.25 of 10 September dropped on it, paying it
    // in full, and `beyond` of 20.00 of 10 October linked by Find Invoices.
    // Saved.
    void gardenSettledInDollarsAndPaidBeyond(std::string& beyond)
    {
        environment.clock().set(CalendarDate{2025, 8, 1}, 0);
        makeRate("Standard", 21.0);
        makeCurrency("USD", "US Dollar", 1, 0.80);
        rateFrom("USD", 20250905, 0.76);
        environment.clock().set(CalendarDate{2025, 10, 15}, 0);
        Owners* page = makeCustomer();
        ASSERT_NE(page, nullptr);
        newInvoice(*page, "Garden", "100.00");
        makeDollarsHome();
        ASSERT_EQ(totalCents("Garden"), 15125);
        page = customersPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(payAndDrop(*page, "First", "151.25", "Garden"));
        ASSERT_EQ(openCents("Garden"), 0);
        payBeyondGarden(*page, "20.00", beyond, "10.10.2025");
        if (HasFatalFailure()) return;
        ASSERT_EQ(VATCents(), 0);
        saveAsGarden();
    }

    // Garden's sheet and then each payment's okayed as they came: after each,
    // every figure and the books' count of edits are as before.
    void sheetsOkayedUnchangedMoveNothing(const std::vector<std::string>& payments)
    {
        const std::vector<std::string> before = figures();
        const long edits = books().changeCount();
        modifyGarden(nullptr, "OKButton");
        EXPECT_EQ(figures(), before) << "Garden's sheet";
        EXPECT_EQ(books().changeCount(), edits) << "Garden's sheet";
        for (const std::string& payment : payments) {
            okayPaymentSheetUnchanged(payment);
            EXPECT_EQ(figures(), before) << payment << "'s sheet";
            EXPECT_EQ(books().changeCount(), edits) << payment << "'s sheet";
        }
    }

    // The payment selected in its table, split in the split sheet keeping
    // the amount typed; the new payment's name is the payment's.
    void split(const std::string& payment, const char* kept)
    {
        chooseOnRow(false, payment, "OWNERSSPLITPAYMENT");
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        auto* sheet = page->splitSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        auto* amount = sheet->findChild<CAmountField*>("splitAmountField");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, kept);
        click(*sheet, "OKButton");
        settle();
        EXPECT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    }

    std::vector<std::shared_ptr<CTrnSItem>> transactionsNamed(const std::string& name)
    {
        std::vector<std::shared_ptr<CTrnSItem>> found;
        for (const auto& item : books().mTransactionArray())
            if (item->getName() == name) found.push_back(item);
        return found;
    }

    // In cents: what the category holds.
    long categoryCents(long category)
    {
        const CExpenseType* found = books().accounting()->GetExpenseTypeForID(static_cast<ObjectIdT>(category));
        return found ? std::lround(found->Get_Amount() * 100) : -999999;
    }
    long fees() { return books().accounting()->GetExpenseTypeForName("Fees")->Get_Id(); }
    // Each rate's category of VAT invoiced, not yet received.
    std::set<long> VATCategories()
    {
        std::set<long> categories;
        for (const auto& rate : business().businessArrays().VATRateArray)
            categories.insert(rate->categoryInvoicedNotYetReceived().value_or(0));
        return categories;
    }
    // Euros home again, dollars home again, replayed after a crash and
    // opened again: `check` after each, told whether euros are home.
    void thereAndBackAgain(const std::function<void(bool)>& check)
    {
        for (const std::string when : {"euros home again", "dollars home again", "replayed after a crash", "opened again"}) {
            SCOPED_TRACE(when);
            if (when == "euros home again") makeDollarsHome("EUR");
            else if (when == "dollars home again") makeDollarsHome();
            else if (when == "replayed after a crash") crashAndReplay();
            else saveAndReopen();
            check(when == "euros home again");
        }
    }
    long VATCents()
    {
        long cents = 0;
        for (long category : VATCategories()) cents += categoryCents(category);
        return cents;
    }
    // The payment's row, Find Invoices from its menu, the one invoice the
    // sheet lists chosen, OK.
    void linkToItsOnlyInvoice(const std::string& payment)
    {
        chooseOnRow(false, payment, "OWNERSFINDINVOICES");
        business::SearchInvoiceDialogController* found = customersPage()->searchSheet();
        ASSERT_TRUE(found && found->isVisible());
        auto* invoices = found->findChild<QTableWidget*>();
        ASSERT_TRUE(invoices && invoices->rowCount() == 1);
        invoices->selectRow(0);
        click(*found, "OKButton");
        settle();
    }

    // "Beyond" and Garden's number: a payment of the amount linked to Garden,
    // already paid in full, through Find Invoices on its row (a paid invoice
    // takes no drop). It releases none of Garden's VAT.
    void payBeyondGarden(Owners& page, const char* amount, std::string& beyond, const char* date = "10.09.2025")
    {
        beyond = "Beyond " + transaction("Garden", 4)->mDocumentRef().value_or("");
        newPayment(page, beyond, amount, date);
        linkToItsOnlyInvoice(beyond);
        if (HasFatalFailure()) return;
        ASSERT_EQ(transaction(beyond, 6)->mReferenceObjectId(), transaction("Garden", 4)->getId());
        ASSERT_EQ(releasedAndIncome(transaction(beyond, 6)), std::make_pair(0L, std::lround(std::stod(amount) * 100)));
    }

    // In cents, what the transactions' lines put on the account, by their
    // home values, of either sign.
    static long centsOn(const std::vector<std::shared_ptr<CTrnSItem>>& transactions, std::optional<long> account)
    {
        long cents = 0;
        for (const auto& transaction : transactions)
            for (const auto& side : {transaction->mFromList(), transaction->mToList()})
                for (const auto& line : side)
                    if (line->account() == account) cents += std::lround(line->getLocalAmount().value_or(0) * 100);
        return std::abs(cents);
    }
    // The currency given at `factor` home units from the day on, as its rate
    // sheet sends it.
    void rateFrom(std::optional<int> currency, long day, double factor)
    {
        for (const auto& item : books().mCurrencyArray())
            if (item->getId() == currency) {
                arguments::CurrencyRateParameters rate;
                rate.quantity = 1;
                rate.factor = factor;
                rate.dateStart = day;
                books().commandExecutor().executeCommand(18, item, rate);
                return;
            }
        ADD_FAILURE() << "no currency " << currency.value_or(-1);
    }
    // The currency of that symbol, as above.
    void rateFrom(const std::string& symbol, long day, double factor)
    {
        for (const auto& item : books().mCurrencyArray())
            if (item->mShortName() == symbol) return rateFrom(item->getId(), day, factor);
        ADD_FAILURE() << "no currency " << symbol;
    }
    // A customer made with 21 % VAT and the dollar at 2.00 euros, then 3.40
    // from 1 August and 1.85 from 5 September; the customers' page, or none.
    Owners* customerWithTheDollarAtTwoRates()
    {
        makeRate("Standard", 21.0);
        makeCurrency("USD", "US Dollar", 1, 2.0);
        rateFrom("USD", 20250801, 3.40);
        rateFrom("USD", 20250905, 1.85);
        return makeCustomer();
    }
    // The currency given (the euro) at 1.50 dollars from 1 August on.
    void rateFromAugust(std::optional<int> currency) { rateFrom(currency, 20250801, 1.5); }

    // A payment typed in the payment sheet and dragged onto the invoice:
    // whether the drop was taken.
    bool payAndDrop(Owners& page, const std::string& payment, const char* amount, const std::string& invoice,
                    const char* date = "10.09.2025")
    {
        newPayment(page, payment, amount, date);
        return dropOnto(payment, invoice);
    }

    // Dollars made the home currency, a customer made with 21 % VAT: the
    // customers' page, or none.
    Owners* customerInDollarBooks()
    {
        makeRate("Standard", 21.0);
        makeDollars();
        makeDollarsHome();
        return makeCustomer();
    }

    // A customer with the invoice "Garden" of 121.00 (100.00 and 21 % of
    // VAT), made in its sheet; the customers' page, or none.
    Owners* customerInvoicedForTheGarden()
    {
        makeRate("Standard", 21.0);
        Owners* page = makeCustomer();
        if (page) newInvoice(*page, "Garden", "100.00");
        return page;
    }

    // A customer with the dollar at two rates and at 5.00 from 8 September;
    // "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September. The
    // customers' page, or none.
    Owners* gardenWhenTheDollarWasDearer()
    {
        Owners* page = customerWithTheDollarAtTwoRates();
        if (!page) return nullptr;
        rateFrom("USD", 20250908, 5.00);
        newInvoice(*page, "Garden", "2.50");
        return page;
    }

    // A customer with the dollar at two rates and at 5.00 from 8 September;
    // "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September and
    // paid 1.01 three times on 10 September, "First", "Second" and "Third"
    // dropped on it; saved. The customers' page, or none.
    // "First", "Second" and "Third", 1.01 each, dropped on "Garden", which
    // they pay in full as typed; then saved. False when one is not taken.
    bool paidAsTypedAndSaved(Owners& page)
    {
        for (const char* name : {"First", "Second", "Third"})
            if (!payAndDrop(page, name, "1.01", "Garden")) {
                ADD_FAILURE() << name << " not taken";
                return false;
            }
        EXPECT_EQ(openCents("Garden"), 0);
        saveAsGarden();
        return true;
    }

    Owners* gardenPaidAsTypedWhenTheDollarWasDearer()
    {
        Owners* page = gardenWhenTheDollarWasDearer();
        if (!page) return nullptr;
        EXPECT_EQ(totalCents("Garden"), 303);
        return paidAsTypedAndSaved(*page) ? page : nullptr;
    }

    // A customer with the dollar at two rates and at 5.00 from 8 September;
    // "Garden" (3.03 EUR) invoiced on 1 September and paid in full by
    // "Paid" on 10 October, dropped on it. The customers' page, or none.
    Owners* gardenPaidOnTheTenthOfOctober()
    {
        Owners* page = gardenWhenTheDollarWasDearer();
        if (!page) return nullptr;
        if (!payAndDrop(*page, "Paid", "3.03", "Garden", "10.10.2025")) {
            ADD_FAILURE() << "Paid not taken";
            return nullptr;
        }
        return page;
    }

    // "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when
    // a dollar cost 1.50 euros, and paid in full as typed by "First",
    // "Second" and "Third", 1.01 each dropped on it on 10 September, when it
    // cost 5.00; saved. The customers' page, or none.
    Owners* gardenPaidAsTypedWhenTheDollarWasCheaper()
    {
        Owners* page = customerWithTheDollarAtTwoRates();
        if (!page) return nullptr;
        rateFrom("USD", 20250901, 1.50);
        rateFrom("USD", 20250908, 5.00);
        newInvoice(*page, "Garden", "2.50");
        return paidAsTypedAndSaved(*page) ? page : nullptr;
    }

    void saveAsGarden()
    {
        booksPath = folder.filePath("Garden.books");
        controller.saveAs(window());
        settle();
    }

    // Edit > Paste with `selected` chosen, and its sheet okayed: nothing told.
    void pasteUntoldWith(const std::string& selected)
    {
        ASSERT_NE(selectTransaction(selected), nullptr);
        environment.alerts().clear();
        CCreateTransactionPopupController* sheet = paste();
        ASSERT_NE(sheet, nullptr);
        ok(*sheet);
        EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    }

    // The category lines a sheet shows, each "category amount".
    std::vector<std::string> categoryLinesShown(CPopupWindowAncestor& sheet)
    {
        QAbstractItemModel* lines = outlet<QTableView>(sheet, "mForTable")->model();
        std::vector<std::string> shown;
        for (int row = 0; row < lines->rowCount(); ++row)
            if (const QString category = lines->index(row, 0).data().toString(); !category.isEmpty())
                shown.push_back(category.toStdString() + " " + lines->index(row, 1).data().toString().toStdString());
        return shown;
    }

    // "Garden" paid 60.50 by `half` and refunded 10.00 ("Refund"), each
    // dropped onto it: 70.50 open, 12.24 of VAT held; saved as Garden.books.
    bool paidHalfAndRefundedSaved(const char* half)
    {
        Owners* page = customerInvoicedForTheGarden();
        if (!page || !payAndDrop(*page, half, "60.50", "Garden") || !payAndDrop(*page, "Refund", "-10.00", "Garden") ||
            VATCents() != 1224)
            return false;
        saveAsGarden();
        return true;
    }

    // Saved as Garden.books, closed and opened again: the invoice "Garden"
    // is paid in full and the VAT categories hold nothing.
    void expectGardenPaidInFullWhenOpenedAgain()
    {
        booksPath = folder.filePath("Garden.books");
        saveAndReopen();
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
    }

    // The credit note of "Garden", made from the invoice's row menu; none
    // when it was not made.
    std::shared_ptr<CTrnSItem> creditNoteOfTheGarden()
    {
        chooseOnRow(true, "Garden", "OWNERSCREDITNOTE");
        const std::shared_ptr<CTrnSItem> invoice = transaction("Garden", 4);
        if (!invoice) return nullptr;
        for (const auto& item : books().mTransactionArray())
            if (item != invoice && item->mTransactionType() == 4 && item->mReferenceObjectId() == invoice->getId())
                return item;
        return nullptr;
    }
    // The credit note, listed with the payments, deleted from its row's menu.
    void deleteOnTheCustomersPage(const std::shared_ptr<CTrnSItem>& note)
    {
        chooseOnRow(false, {}, "OWNERSDELETEPAYMENT", true, note);
        for (const auto& item : books().mTransactionArray()) ASSERT_NE(item, note);
    }

    void expectPartlyRecoverableDeclaredPerLine(double rate, const char* amount, const char* vat, const char* perLine,
                                                const char* total, const char* notTotal, const char* declared);

    // The figures of this month (or of the month `back` months before) in
    // the profit and loss and the expense overview, by report and line; not
    // those set against the month before.
    std::map<std::string, std::string> monthsFigures(std::size_t back = 0)
    {
        std::map<std::string, std::string> figures;
        for (int report : {report_tag::kProfitAndLoss, report_tag::kExpenseOverview})
            for (const DumpedLine& line : monthlyReport(frame(), report))
                if (line.values.size() > back && line.title != "Change" && line.title != "Against Previous (%)")
                    figures[std::to_string(report) + " " + line.style + " " + line.title] = line.values[back];
        return figures;
    }

    // Each row's name and amount as the customers' page shows them, the
    // invoices' (the left table) or the payments' and credit notes'.
    std::vector<std::string> rowsShown(bool invoices)
    {
        std::vector<std::string> rows;
        Owners* customers = customersPage();
        if (!customers) return rows;
        QTableView* table = invoices ? customers->pair(true).leftTable() : customers->pair(true).rightTable();
        for (int row = 0; row < table->model()->rowCount(); ++row)
            rows.push_back(table->model()->index(row, 1).data().toString().toStdString() + " " +
                           table->model()->index(row, 2).data().toString().toStdString());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The rows of September's expense overview that a payment's release moves.
    inline static const std::string kFeesRow = std::to_string(report_tag::kExpenseOverview) + " DETAIL Fees";
    inline static const std::string kVATRow =
        std::to_string(report_tag::kExpenseOverview) + " DETAIL VAT Invoiced, Not Yet Received : Standard";

    // Each payment's release and income (releasedAndIncome) as given, and
    // September's Fees and VAT: now, after a crash and the journal's replay,
    // and in the books opened again.
    void expectSeptemberThroughCrashAndReopening(const std::map<std::string, std::pair<long, long>>& paid,
                                                 const std::string& feesRead, const std::string& vatRead)
    {
        const auto asBefore = [&](const char* when) {
            for (const auto& [name, was] : paid)
                EXPECT_EQ(releasedAndIncome(transaction(name, 6)), was) << name << ", " << when;
            const std::map<std::string, std::string> september = monthsFigures();
            EXPECT_EQ(september.at(kFeesRow), feesRead) << when;
            EXPECT_EQ(september.at(kVATRow), vatRead) << when;
        };
        asBefore("euros home again");
        crashAndReplay();
        asBefore("replayed");
        saveAndReopen();
        asBefore("opened again");
    }

    // "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when
    // a dollar cost 3.40 euros, and paid in full as typed by "First" (1.52)
    // and "Second" (1.51) on 10 September, when it cost 1.50, each dropped on
    // it; saved; dollars made home: Garden is worth 0.89, First releases 0.18
    // of its VAT and Second gives back 0.02.
    void gardenPaidByFirstAndSecondThenDollarsHome()
    {
        Owners* page = customerWithTheDollarAtTwoRates();
        ASSERT_NE(page, nullptr);
        rateFrom("USD", 20250908, 1.50);
        newInvoice(*page, "Garden", "2.50");
        ASSERT_EQ(totalCents("Garden"), 303);
        ASSERT_TRUE(payAndDrop(*page, "First", "1.52", "Garden"));
        ASSERT_TRUE(payAndDrop(*page, "Second", "1.51", "Garden"));
        ASSERT_EQ(openCents("Garden"), 0);
        ASSERT_EQ(releasedAndIncome(transaction("First", 6)).first, 27);
        ASSERT_EQ(releasedAndIncome(transaction("Second", 6)).first, 26);
        saveAsGarden();

        makeDollarsHome();
        ASSERT_EQ(totalCents("Garden"), 89);
        ASSERT_EQ(releasedAndIncome(transaction("First", 6)).first, 18);
        ASSERT_EQ(releasedAndIncome(transaction("Second", 6)).first, -2);
        ASSERT_EQ(VATCents(), 0);
    }

    // The payment's lines on the VAT category and on the others, in cents.
    std::pair<long, long> releasedAndIncome(const std::shared_ptr<CTrnSItem>& payment)
    {
        long released = 0, income = 0;
        if (!payment) return {-1, -1};
        for (const auto& line : payment->mForList()) {
            const long cents = std::lround(line->getLocalAmount().value_or(0) * 100);
            if (VATCategories().count(line->account().value_or(0))) released -= cents;
            else income += cents;
        }
        return {released, income};
    }
};

// 48.50 (45.75 + 2.75 at 6 %) paid 24.25 twice; 2.12 (1.75 + 0.37 at 21 %)
// paid 1.06 twice; 116.03 (97.50 + 18.53 at 19 %) paid 38.68, 38.68 and
// 38.67. Each payment typed in the payment sheet and dropped onto its
// invoice: the VAT category comes back to 0.00, Fees books the three net
// amounts, 244.75, and every invoice is 0.00 open. Before, 1.37 was released
// twice, 0.18 twice and 6.18 three times.
TEST_F(PaymentCentsWindowTest, InvoicesPaidInHalvesAndThirdsLeaveNothingInTheVATCategory)
{
    makeRate("Standard", 21.0);
    makeRate("Reduced", 6.0);
    makeRate("Nineteen", 19.0);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Halves", "45.75", "Reduced");
    newInvoice(*page, "Small", "1.75", "Standard");
    newInvoice(*page, "Thirds", "97.50", "Nineteen");
    ASSERT_EQ(totalCents("Halves"), 4850);
    ASSERT_EQ(totalCents("Small"), 212);
    ASSERT_EQ(totalCents("Thirds"), 11603);
    ASSERT_EQ(VATCents(), 275 + 37 + 1853);

    const struct {
        const char* invoice;
        std::vector<const char*> parts;
        std::vector<std::pair<long, long>> booked;   // VAT released, income
    } paid[] = {
        {"Halves", {"24.25", "24.25"}, {{138, 2287}, {137, 2288}}},
        {"Small", {"1.06", "1.06"}, {{19, 87}, {18, 88}}},
        {"Thirds", {"38.68", "38.68", "38.67"}, {{618, 3250}, {618, 3250}, {617, 3250}}},
    };
    for (const auto& invoice : paid) {
        for (std::size_t k = 0; k < invoice.parts.size(); ++k) {
            const std::string name = std::string(invoice.invoice) + " paid " + std::to_string(k + 1);
            newPayment(*page, name, invoice.parts[k]);
            ASSERT_TRUE(dropOnto(name, invoice.invoice)) << name;
            EXPECT_EQ(releasedAndIncome(transaction(name, 6)), invoice.booked[k]) << name;
        }
        EXPECT_EQ(openCents(invoice.invoice), 0) << invoice.invoice;
    }
    EXPECT_EQ(VATCents(), 0);
    EXPECT_EQ(categoryCents(fees()), 4575 + 175 + 9750);
    EXPECT_TRUE(books().isDocumentEdited());
}

// Three invoices of 48.50 (45.75 + 2.75 at 6 %), each paid in full another
// way: 24.25 and then 30.00 (5.75 beyond); 48.50 split in the split sheet
// into 24.25 kept and 24.25 dropped back; 24.25 and a 24.25 first dropped
// onto an invoice without VAT and then moved to this one. The VAT of each
// comes back out of the category to the cent, and Fees books its net amount
// (and the 5.75 paid beyond). Before, each of them left a cent of VAT behind.
TEST_F(PaymentCentsWindowTest, AnOverpaymentASplitAndAMovedPaymentLeaveNothingInTheVATCategory)
{
    makeRate("Reduced", 6.0);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    const struct {
        const char* name;
        std::function<void()> pay;
        long fees, open;
    } ways[] = {
        {"Overpaid",
         [this, page] {
             newPayment(*page, "Overpaid 1", "24.25");
             ASSERT_TRUE(dropOnto("Overpaid 1", "Overpaid"));
             newPayment(*page, "Overpaid 2", "30.00");
             ASSERT_TRUE(dropOnto("Overpaid 2", "Overpaid"));
         },
         4575 + 575, -575},
        {"Split",
         [this, page] {
             newPayment(*page, "Split paid", "48.50");
             ASSERT_TRUE(dropOnto("Split paid", "Split"));
             split("Split paid", "24.25");
             const auto parts = transactionsNamed("Split paid");
             ASSERT_EQ(parts.size(), 2u);
             const auto leftover = parts[0]->mReferenceObjectId().value_or(-1) > 0 ? parts[1] : parts[0];
             ASSERT_TRUE(dropOnto(leftover, "Split"));
         },
         4575, 0},
        {"Moved",
         [this, page] {
             newInvoice(*page, "Other", "45.75", "");
             newPayment(*page, "Moved 1", "24.25");
             ASSERT_TRUE(dropOnto("Moved 1", "Moved"));
             newPayment(*page, "Moved 2", "24.25");
             ASSERT_TRUE(dropOnto("Moved 2", "Other"));
             ASSERT_TRUE(dropOnto("Moved 2", "Moved"));
         },
         4575, 0},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const long VATBefore = VATCents();
        const long feesBefore = categoryCents(fees());
        newInvoice(*page, way.name, "45.75", "Reduced");
        ASSERT_EQ(totalCents(way.name), 4850);
        way.pay();
        // What is paid beyond shows as open below 0.
        EXPECT_EQ(openCents(way.name), way.open);
        EXPECT_EQ(VATCents() - VATBefore, 0);
        EXPECT_EQ(categoryCents(fees()) - feesBefore, way.fees);
    }
}

// EUR books, USD at 12,345 for 10,000 EUR. An invoice of 121.00 EUR (100.00 +
// 21.00) paid by 121.00 dropped onto it; then USD made the home currency in
// Books > Settings: 149.37 USD, 25.92 of VAT. The payment split in halves
// in the split sheet comes to its whole, 74.68 + 74.69 (74.68 twice before),
// and its leftover dropped back releases the rest of the VAT in dollars
// (before, its half of the VAT in euros converted again, 16.00): the invoice
// is 0.00 open and the VAT category 0.00.
TEST_F(PaymentCentsWindowTest, APaymentSplitAfterAChangeOfHomeCurrencyLeavesNothingOpen)
{
    makeRate("Standard", 21.0);
    makeDollars();
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop(*page, "Garden paid", "121.00", "Garden"));
    ASSERT_EQ(VATCents(), 0);

    makeDollarsHome();
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "USD");
    ASSERT_EQ(openCents("Garden"), 0);
    const std::shared_ptr<CTrnSItem> whole = transaction("Garden paid", 6);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(std::lround(whole->mLocalAmount().value_or(0) * 100), 14937);

    page = customersPage();
    ASSERT_NE(page, nullptr);
    split("Garden paid", "60.50");
    const auto parts = transactionsNamed("Garden paid");
    ASSERT_EQ(parts.size(), 2u);
    const auto leftover = parts[0]->mReferenceObjectId().value_or(-1) > 0 ? parts[1] : parts[0];
    const auto kept = leftover == parts[0] ? parts[1] : parts[0];
    EXPECT_EQ(std::lround(kept->mLocalAmount().value_or(0) * 100), 7468);
    EXPECT_EQ(std::lround(leftover->mLocalAmount().value_or(0) * 100), 7469);
    EXPECT_EQ(openCents("Garden"), 7469);
    EXPECT_EQ(releasedAndIncome(kept).first, 1296);

    ASSERT_TRUE(dropOnto(leftover, "Garden"));
    EXPECT_EQ(releasedAndIncome(leftover).first, 1296);
    for (const auto& line : leftover->mForList()) EXPECT_EQ(line->currencyId(), books().getHomeCurrency()->getId());
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
}

// The same split, its leftover dropped back, then another currency home and
// dollars home again in Books > Settings: euros, or Swiss francs (1.07 EUR).
// The half kept (60.50 EUR) had its category lines booked while dollars were
// home, 61.72 of income and 12.96 of VAT released for 74.68 USD; back in
// dollars its 60.50 EUR are worth 74.69. Each part's own category and the
// VAT it released come to what it paid, the invoice is paid and the VAT
// category holds nothing; so after a crash and the journal's replay, and
// saved and opened again. Before, the income stayed 61.72 beside 74.69
// paid: the invoice's income read a cent short.
TEST_F(PaymentCentsWindowTest, ASplitPaymentsIncomeFollowsWhatItPaidThroughAnotherHomeAndBackToDollars)
{
    makeRate("Standard", 21.0);
    makeDollars();
    makeCurrency("CHF", "Swiss Franc", 1, 1.07);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop(*page, "Garden paid", "121.00", "Garden"));
    saveAsGarden();
    makeDollarsHome();
    ASSERT_NE(customersPage(), nullptr);
    split("Garden paid", "60.50");
    auto parts = transactionsNamed("Garden paid");
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_TRUE(dropOnto(parts[0]->mReferenceObjectId().value_or(-1) > 0 ? parts[1] : parts[0], "Garden"));
    ASSERT_EQ(VATCents(), 0);

    for (const char* away : {"EUR", "CHF", "EUR"}) {
        SCOPED_TRACE(away);
        makeDollarsHome(away);
        ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), away);
        makeDollarsHome();
        ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "USD");
        parts = transactionsNamed("Garden paid");
        ASSERT_EQ(parts.size(), 2u);
        long paid = 0, released = 0;
        for (const auto& part : parts) {
            const long cents = std::lround(part->mLocalAmount().value_or(0) * 100);
            const auto [itsVAT, income] = releasedAndIncome(part);
            EXPECT_EQ(income + itsVAT, cents) << "paid " << cents;
            paid += cents;
            released += itsVAT;
        }
        EXPECT_EQ(paid, 14937);
        EXPECT_EQ(released, 2592);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
    }
    // The invoice's sheet, opened from its row, okayed unchanged moves
    // nothing of what its payments released.
    std::vector<std::pair<long, long>> lines;
    for (const auto& part : parts) lines.push_back(releasedAndIncome(part));
    modifyGarden(nullptr, "OKButton");
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(releasedAndIncome(parts[i]), lines[i]);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);

    // The journal made again after a crash, and the books saved and opened
    // again, book every figure the same.
    const std::vector<std::string> books = figures();
    const auto expectTheSame = [&](const char* when) {
        EXPECT_EQ(figures(), books) << when;
        std::vector<std::pair<long, long>> now;
        for (const auto& part : transactionsNamed("Garden paid")) now.push_back(releasedAndIncome(part));
        EXPECT_EQ(now, lines) << when;
        EXPECT_EQ(openCents("Garden"), 0) << when;
        EXPECT_EQ(VATCents(), 0) << when;
    };
    crashAndReplay();
    expectTheSame("after a crash");
    saveAndReopen();
    expectTheSame("opened again");
}

// The same dollars made the home currency; then 10.06 USD received from the
// customer on the bank account kept in euros, which counts them as 8.15 EUR.
// Split in halves in the split sheet, each half counted 4.07 EUR on its own,
// and the accounts of the payment held a cent less than the whole put on
// them: the leftover's lines hold what the whole counted less the half kept
// (4.08 EUR), and every account holds in its own currency what it held.
TEST_F(PaymentCentsWindowTest, APaymentInTheNewHomeCurrencySplitLeavesItsAccountsInTheFormerOneAsTheyWere)
{
    makeDollars();
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    makeDollarsHome();
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "USD");
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Hedge paid", "10.06");
    const std::shared_ptr<CTrnSItem> whole = transaction("Hedge paid", 6);
    ASSERT_NE(whole, nullptr);
    std::vector<CAccount*> accounts;
    for (const auto& side : {whole->mFromList(), whole->mToList()})
        for (const auto& line : side)
            if (CAccount* account = books().getAccountForId(static_cast<ObjectIdT>(line->account().value_or(0))))
                accounts.push_back(account);
    ASSERT_EQ(accounts.size(), 2u);
    auto cents = [&] {
        std::vector<long> all;
        for (CAccount* account : accounts) all.push_back(std::lround(account->Get_mBalance() * 100));
        return all;
    };
    const std::vector<long> before = cents();

    split("Hedge paid", "5.03");
    ASSERT_EQ(transactionsNamed("Hedge paid").size(), 2u);
    EXPECT_EQ(cents(), before);
}

// The same split, then euros made the home currency again: the bank kept in
// euros holds 8.15 EUR on the payment's day, as it counted the whole, and
// no rounding error is booked today. Before, the leftover's 4.08 EUR came
// back as its dollars converted, 4.07, and a "Rounding Errors" line of 0.01
// put today's balance right while every day since the payment read 8.14.
TEST_F(PaymentCentsWindowTest, APaymentSplitInDollarsKeepsWhatTheBankCountedWhenEurosAreHomeAgain)
{
    makeDollars();
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    makeDollarsHome();
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Hedge paid", "10.06");
    const std::shared_ptr<CTrnSItem> whole = transaction("Hedge paid", 6);
    ASSERT_NE(whole, nullptr);
    CAccount* bank = nullptr;
    for (const auto& side : {whole->mFromList(), whole->mToList()})
        for (const auto& line : side)
            if (CAccount* account = books().getAccountForId(static_cast<ObjectIdT>(line->account().value_or(0))))
                if (!account->thisIsAProfitAndLossAccount() && account->Get_mCurrency() != books().getHomeCurrency()->getId())
                    bank = account;
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(std::lround(bank->Get_mBalance() * 100), 815);
    split("Hedge paid", "5.03");
    ASSERT_EQ(transactionsNamed("Hedge paid").size(), 2u);

    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "EUR");
    EXPECT_EQ(centsOn(transactionsNamed("Hedge paid"), bank->Get_Id()), 815);
    EXPECT_EQ(std::lround(bank->Get_mBalance() * 100), 815);
    EXPECT_TRUE(transactionsNamed("Rounding Errors").empty());
}

// A supplier's invoice typed while dollars are home: 44.50 + 9.35 of VAT,
// 53.85 USD, which the supplier's payable account, kept in euros, counts as
// 43.62 EUR. A new rate of the euro from August on, then euros home again:
// the payable holds 43.62 EUR on every day since the invoice, and no rounding
// error is booked today. Before, the invoice came back at its dollars
// converted at the new rate, 35.90, and a "Rounding Errors" line of 7.72 put
// today's balance right.
TEST_F(PaymentCentsWindowTest, ASupplierInvoiceKeepsWhatItsPayableCountedWhenEurosAreHomeAgain)
{
    makeRate("Standard", 21.0);
    makeDollars();
    const std::shared_ptr<CAcoWItem> supplier = makeSupplier();
    ASSERT_NE(supplier, nullptr);
    CAccount* payable = books().getAccountForId(static_cast<ObjectIdT>(supplier->openCreditInvoiceAccount().value_or(0)));
    ASSERT_NE(payable, nullptr);
    const std::optional<int> euro = books().getHomeCurrency()->getId();
    makeDollarsHome();

    Owners* page = showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2);
    ASSERT_NE(page, nullptr);
    page->selectOwner(Owners::Tab::Suppliers, supplier.get());
    settle();
    contextItem(page->pair(false).leftTable(), "OWNERSNEWINVOICE");
    auto* invoice = page->invoiceSheet();
    ASSERT_TRUE(invoice && invoice->isVisible());
    typeInto(outlet(*invoice, "invoiceNameField"), "Paper 1");
    typeInto(outlet(*invoice, "invoiceDateField"), "01.09.2025");
    typeInto(outlet(*invoice, "invoiceAmountField"), "44.50");
    auto* rate = outlet<QComboBox>(*invoice, "VATRate1Popup");
    clickPopupEntry(rate, rate->itemText(rate->findText("Standard", Qt::MatchStartsWith)));
    QTest::keyClick(outlet(*invoice, "invoiceAmountField"), Qt::Key_Tab);
    click(*invoice, "OKButton");
    settle();
    ASSERT_FALSE(invoice->isVisible());
    ASSERT_EQ(std::lround(payable->Get_mBalance() * 100), 4362);

    rateFromAugust(euro);
    ASSERT_EQ(std::lround(payable->Get_mBalance() * 100), 4362);

    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getId(), euro);
    const std::shared_ptr<CTrnSItem> booked = transaction("Paper 1", 5);
    ASSERT_NE(booked, nullptr);
    EXPECT_EQ(centsOn({booked}, payable->Get_Id()), 4362);
    EXPECT_EQ(std::lround(payable->Get_mBalance() * 100), 4362);
    EXPECT_TRUE(transactionsNamed("Rounding Errors").empty());

    // Saved, closed and opened again: the same figures.
    const ObjectIdT payableId = payable->Get_Id();
    booksPath = folder.filePath("Paper.books");
    saveAndReopen();
    ASSERT_NE(transaction("Paper 1", 5), nullptr);
    EXPECT_EQ(centsOn({transaction("Paper 1", 5)}, payableId), 4362);
    EXPECT_EQ(std::lround(books().getAccountForId(payableId)->Get_mBalance() * 100), 4362);
    EXPECT_TRUE(transactionsNamed("Rounding Errors").empty());
}

// Dollars home, a customer made then (its receivable kept in dollars) and
// invoiced 100.00 + 21.00 of VAT, which the VAT account, kept in euros,
// counts as 17.01 EUR. A rate of the euro from August on, entered after the
// invoice for a past day while today's is in force, then euros home again:
// the rate prices only what is booked after it; the VAT account keeps its
// 17.01 EUR, and the invoice is open for its 121.00 USD at the rate it was
// booked with, 98.02 EUR, as its customer owes them. Before, the receivable
// took a rate difference and the invoice read 3.01 EUR more open than it was
// invoiced.
TEST_F(PaymentCentsWindowTest, AnInvoiceOpenForWhatItInvoicedWhenItsVATIsKeptInTheNewHomeCurrency)
{
    makeRate("Standard", 21.0);
    makeDollars();
    const std::optional<int> euro = books().getHomeCurrency()->getId();
    makeDollarsHome();
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    const std::optional<long> receivable = books().getAccountOwnerItemForName("Brightwater")->openDebitInvoiceAccount();
    const std::shared_ptr<CTrnSItem> invoice = transaction("Garden", 4);
    ASSERT_NE(invoice, nullptr);
    ASSERT_EQ(centsOn({invoice}, receivable), 12100);

    rateFromAugust(euro);
    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getId(), euro);
    EXPECT_EQ(centsOn({invoice}, receivable), 9802);

    // Saved, closed and opened again, and dollars home once more: the
    // receivable reads the 121.00 USD invoiced.
    booksPath = folder.filePath("Garden.books");
    saveAndReopen();
    ASSERT_NE(transaction("Garden", 4), nullptr);
    EXPECT_EQ(centsOn({transaction("Garden", 4)}, receivable), 9802);
    makeDollarsHome();
    EXPECT_EQ(centsOn({transaction("Garden", 4)}, receivable), 12100);
}

// "Shed" of 186.05 (153.76 + 32.29 at 21 %) in euros; the dollar, at 1.9
// for a euro, made home. The invoice's lines come to 292.14 and 61.35, its
// total's line to 353.49, but its total, converted on its own, to 353.50. A
// refund of 176.76 dropped onto it takes back no VAT. The customer owes
// 530.25 on it and pays 176.75 three times: the third payment settles
// it and releases what is left of its VAT, and the category comes back to
// 0.00. (Reckoned against 353.50, the invoice looked a cent open after the
// third, which released a third of it again: 30.69 too much.)
TEST_F(PaymentCentsWindowTest, AnInvoiceWhoseTotalConvertsACentApartFromItsLineIsSettledByWhatTheLineHolds)
{
    makeRate("Standard", 21.0);
    // A dollar worth 10/19 of a euro: a euro is 1.9000000000000001 dollars.
    makeCurrency("USD", "US Dollar", 1, 10.0 / 19.0);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Shed", "153.76");
    makeDollarsHome();
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "USD");
    ASSERT_EQ(std::lround(transaction("Shed", 4)->mToList().front()->getLocalAmount().value_or(0) * 100), 35349);
    EXPECT_EQ(totalCents("Shed"), 35349);
    ASSERT_EQ(VATCents(), 6135);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    // On a category of its own: Fees, turned below 0, would be offered to
    // payments no more.
    newPayment(*page, "Shed refund", "-176.76", "10.09.2025", "Other Income");
    ASSERT_TRUE(dropOnto("Shed refund", "Shed"));
    ASSERT_EQ(VATCents(), 6135);
    ASSERT_EQ(openCents("Shed"), 53025);
    for (const char* name : {"Shed paid 1", "Shed paid 2", "Shed paid 3"})
        ASSERT_TRUE(payAndDrop(*page, name, "176.75", "Shed")) << name;
    EXPECT_EQ(openCents("Shed"), 0);
    EXPECT_EQ(VATCents(), 0);

    // Euros home again: the invoice is worth what it invoiced, its VAT
    // released. The four payments, typed in dollars, are converted one by
    // one: what they add up to may be a cent beside the invoice.
    makeDollarsHome("EUR");
    EXPECT_EQ(totalCents("Shed"), 18605);
    EXPECT_LE(std::abs(openCents("Shed")), 1);
    EXPECT_EQ(VATCents(), 0);
}

// Dollars home, a customer invoiced 50.00 + 10.50 of VAT in dollars; euros
// home again (the invoice 49.01 EUR, 8.51 of VAT) and the invoice paid in full
// in euros, its payment releasing the 8.51; then dollars home once more. The
// invoice comes back at the dollars it invoiced, and its payment's release,
// converted on its own, came to 10.51: the VAT category held -0.01 for an
// invoice paid in full. The payment that settled it releases what the
// invoice's VAT still holds, 10.50, and the category reads 0.00, after a
// save, close and open too.
TEST_F(PaymentCentsWindowTest, AnInvoicePaidInFullInTheFormerHomeCurrencyLeavesNothingInTheVATCategory)
{
    Owners* page = customerInDollarBooks();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "50.00");
    ASSERT_EQ(totalCents("Garden"), 6050);
    ASSERT_EQ(VATCents(), 1050);

    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "EUR");
    ASSERT_EQ(totalCents("Garden"), 4901);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden paid", "49.01", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Garden paid", 6)).first, 851);
    ASSERT_EQ(VATCents(), 0);

    makeDollarsHome();
    EXPECT_EQ(totalCents("Garden"), 6050);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Garden paid", 6)).first, 1050);
    EXPECT_EQ(VATCents(), 0);

    expectGardenPaidInFullWhenOpenedAgain();
}

// "Garden" 1.04 + 0.22 of VAT, paid 1.26 in euros; dollars made home in
// Settings (1.2345 a euro): the payment is worth 1.56, its release 0.27 and
// its own line 1.29, so that its lines come to what it paid; the VAT category
// reads 0.00; the same when the books are opened again. Before, the own line
// was converted on its own to 1.28, and the payment booked a cent less on its
// category than it paid less the VAT it released.
TEST_F(PaymentCentsWindowTest, APaymentConvertedToTheNewHomeCurrencyBooksWhatItPaidOnItsLines)
{
    makeRate("Standard", 21.0);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "1.04");
    ASSERT_TRUE(payAndDrop(*page, "Garden paid", "1.26", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Garden paid", 6)), std::make_pair(22L, 104L));
    makeDollars();
    makeDollarsHome();
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "USD");
    const auto expectLinesComeToWhatItPaid = [&] {
        const std::shared_ptr<CTrnSItem> paid = transaction("Garden paid", 6);
        ASSERT_NE(paid, nullptr);
        EXPECT_EQ(std::lround(paid->mLocalAmount().value_or(0) * 100), 156);
        EXPECT_EQ(releasedAndIncome(paid), std::make_pair(27L, 129L));
        EXPECT_EQ(VATCents(), 0);
    };
    expectLinesComeToWhatItPaid();
    booksPath = folder.filePath("Garden.books");
    saveAndReopen();
    expectLinesComeToWhatItPaid();
}

// 0.86 + 0.18 of VAT invoiced on 1 September, when a dollar was worth 3.40
// euros, and paid 0.52 that day, then 0.18, 0.16 and 0.18 on 10 September,
// at 1.85: the payments release 0.09, 0.03, 0.03 and 0.03. Dollars made
// home, the invoice's VAT is worth 0.05 and the first three releases 0.07:
// the last payment, which settled the invoice, gives back 0.02 so that the
// category holds nothing. Euros home again, that is 0.04 given back where
// 0.03 was released, 0.07 apart: more than converting each line leaves, and
// the category kept it. What the settling payment itself releases is no
// rounding of the others': it releases the 0.03 again.
TEST_F(PaymentCentsWindowTest, ThereAndBackAcrossTwoRatesTheSettlingPaymentReleasesWhatIsLeft)
{
    Owners* page = customerWithTheDollarAtTwoRates();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "0.86");
    ASSERT_EQ(totalCents("Garden"), 104);
    newPayment(*page, "First", "0.52", "01.09.2025");
    ASSERT_TRUE(dropOnto(transaction("First", 6), "Garden"));
    for (const auto& [name, amount] : {std::pair{"Second", "0.18"}, std::pair{"Third", "0.16"}, std::pair{"Last", "0.18"}})
        ASSERT_TRUE(payAndDrop(*page, name, amount, "Garden")) << name;
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(releasedAndIncome(transaction("Last", 6)).first, 3);
    ASSERT_EQ(VATCents(), 0);

    makeDollarsHome();
    EXPECT_EQ(VATCents(), 0);
    makeDollarsHome("EUR");
    EXPECT_EQ(totalCents("Garden"), 104);
    EXPECT_EQ(releasedAndIncome(transaction("Last", 6)).first, 3);
    EXPECT_EQ(VATCents(), 0);
    expectGardenPaidInFullWhenOpenedAgain();
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 3.40 euros, and paid 1.01 three times on 10 September, at
// 1.85. Dollars made home, the invoice is worth 0.89 and each payment 0.55.
// "Second" cut: the other two pay 2.02 of the 3.03 euros, and the invoice is
// open in its own currency however much they are worth in dollars; they
// keep the VAT they release, also when "Second" is pasted back and after a
// crash. Euros home again, the VAT category holds nothing. (The Cut judged
// the invoice paid in full by its payments' 1.10 dollars: "Third", which
// gave back 0.04 of VAT at the change, released 0.06 instead.)
TEST_F(PaymentCentsWindowTest, APaymentCutAfterAChangeOfHomeCurrencyLeavesItsInvoiceOpenInItsOwnCurrency)
{
    Owners* page = customerWithTheDollarAtTwoRates();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "2.50");
    ASSERT_EQ(totalCents("Garden"), 303);
    for (const char* name : {"First", "Second", "Third"}) ASSERT_TRUE(payAndDrop(*page, name, "1.01", "Garden")) << name;
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();

    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 89);
    const auto first = releasedAndIncome(transaction("First", 6));
    const auto third = releasedAndIncome(transaction("Third", 6));
    cut("Second");
    ASSERT_TRUE(transactionsNamed("Second").empty());
    EXPECT_EQ(releasedAndIncome(transaction("First", 6)), first);
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), third);
    ASSERT_NE(selectTransaction("First"), nullptr);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), third);
    // The journal made again after a crash books the same.
    crashAndReplay();
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), third);

    makeDollarsHome("EUR");
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
    expectGardenPaidInFullWhenOpenedAgain();
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 3.40 euros, and paid in full as typed by "First" (1.52) and
// "Second" (1.51) on 10 September, when it cost 1.50: they release 0.27 and
// 0.26 of its VAT. Dollars made home, Garden is worth 0.89 and its VAT 0.16,
// each payment alone more than Garden (1.01), and First releases 0.18:
// Second, which settled it, gives back 0.02. First taken off Garden for good
// (deleted with Edit > Delete, or unlinked from its row's menu), Garden is
// owed 1.52 as typed: Second releases its share of the VAT by what it paid,
// 0.08, the other 0.08 staying on the category; First, where it is left,
// releases none; so after a crash, when the books are opened again, and with
// euros home again (0.27 of the 0.53 held). Garden's sheet and Second's
// okayed unchanged move nothing. (Second went on giving back the 0.02, and
// the category held 0.18 of a VAT of 0.16 for an invoice still owed in half:
// after a deletion until it was mended, after an unlink until now.)
class APaymentTakenOffAfterAChangeTest : public PaymentCentsWindowTest,
                                         public ::testing::WithParamInterface<const char*> {};

TEST_P(APaymentTakenOffAfterAChangeTest, TheOtherReleasesItsShareAsTyped)
{
    const std::string how = GetParam();
    ASSERT_NO_FATAL_FAILURE(gardenPaidByFirstAndSecondThenDollarsHome());

    if (how == "deleted") {
        ASSERT_NE(selectTransaction("First"), nullptr);
        environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK, delete it
        choose(localizedText("DELETEMENUITEM"));
        settle();
        ASSERT_TRUE(transactionsNamed("First").empty());
    } else {
        chooseOnRow(false, "First", "OWNERSUNLINKPAYMENT", true);
        ASSERT_LE(transaction("First", 6)->mReferenceObjectId().value_or(-1), 0);
    }
    // All Second paid, 1.01, of which 0.08 of VAT.
    const std::pair<long, long> itsShare{8, 93};
    const auto asTyped = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(releasedAndIncome(transaction("Second", 6)), itsShare);
        if (how != "deleted") EXPECT_EQ(releasedAndIncome(transaction("First", 6)).first, 0);
        EXPECT_EQ(VATCents(), 8);
    };
    asTyped("taken off");
    sheetsOkayedUnchangedMoveNothing({"Second"});
    asTyped("sheets okayed unchanged");
    crashAndReplay();
    asTyped("replayed after a crash");
    saveAndReopen();
    asTyped("opened again");

    makeDollarsHome("EUR");
    EXPECT_EQ(totalCents("Garden"), 303);
    EXPECT_EQ(releasedAndIncome(transaction("Second", 6)).first, 26);
    if (how != "deleted") EXPECT_EQ(releasedAndIncome(transaction("First", 6)).first, 0);
    EXPECT_EQ(VATCents(), 27);
}


INSTANTIATE_TEST_SUITE_P(Ways, APaymentTakenOffAfterAChangeTest, ::testing::Values("deleted", "unlinked"),
                         [](const auto& info) { return std::string(info.param); });

// The same Garden and payments, dollars made home; both then taken off
// Garden with Unlink Payments from its row's menu: neither releases any of
// its VAT, and the category holds all of it, 0.16. Unlink Payments chosen
// again, and Unlink Payment on First, with nothing left to unlink, and Garden's sheet and each payment's
// okayed unchanged move nothing and leave the books' count of edits as it
// was; so after a crash and the journal's replay and opened again. Euros home
// again, the category holds Garden's whole 0.53; dollars once more, 0.16.
// (Chosen again, Unlink Payments counted an edit with nothing to unlink.)
TEST_F(PaymentCentsWindowTest, BothPaymentsUnlinkedAfterAChangeReleaseNoneAndUnlinkingAgainChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(gardenPaidByFirstAndSecondThenDollarsHome());
    chooseOnRow(true, "Garden", "OWNERSUNLINKPAYMENTS");
    const auto releaseNone = [&](long vat) {
        for (const char* payment : {"First", "Second"}) {
            EXPECT_LE(transaction(payment, 6)->mReferenceObjectId().value_or(-1), 0) << payment;
            EXPECT_EQ(releasedAndIncome(transaction(payment, 6)), std::make_pair(0L, 101L)) << payment;
        }
        EXPECT_EQ(VATCents(), vat);
    };
    releaseNone(16);

    const std::vector<std::string> before = figures();
    const long edits = books().changeCount();
    chooseOnRow(true, "Garden", "OWNERSUNLINKPAYMENTS");
    EXPECT_EQ(figures(), before) << "Garden's payments unlinked again";
    EXPECT_EQ(books().changeCount(), edits) << "Garden's payments unlinked again";
    chooseOnRow(false, "First", "OWNERSUNLINKPAYMENT", true);
    EXPECT_EQ(figures(), before) << "First unlinked again";
    EXPECT_EQ(books().changeCount(), edits) << "First unlinked again";
    sheetsOkayedUnchangedMoveNothing({"First", "Second"});
    releaseNone(16);
    expectTheSameAfterACrashAndReopening([&] { return VATCents(); }, 16L);

    makeDollarsHome("EUR");
    for (const char* payment : {"First", "Second"})
        EXPECT_EQ(releasedAndIncome(transaction(payment, 6)).first, 0) << payment;
    EXPECT_EQ(VATCents(), 53);
    makeDollarsHome();
    releaseNone(16);
}

// The same Garden and payments, dollars made home; Second unlinked and
// dropped on Garden again, then First unlinked: Garden is owed 1.52 euros as
// typed, and Second releases its share by what it paid, 0.08 of the 0.16.
// Euros home again it releases its share of 0.53 by what it paid, 0.26,
// leaving 0.27 on the category, as when it was never dropped again; its
// sheet and Garden's okayed unchanged move nothing; dollars home once more,
// it releases its 0.08 as before, and so in euros again after a crash and
// opened again. Dropped while dollars were home, its category lines are
// typed in dollars: converted, they read 0.12 euros, and the category held
// 0.41.
TEST_F(PaymentCentsWindowTest, APaymentDroppedAgainInAnotherHomeCurrencyReleasesItsShareBackHome)
{
    ASSERT_NO_FATAL_FAILURE(gardenPaidByFirstAndSecondThenDollarsHome());
    chooseOnRow(false, "Second", "OWNERSUNLINKPAYMENT", true);
    ASSERT_TRUE(dropOnto("Second", "Garden"));
    chooseOnRow(false, "First", "OWNERSUNLINKPAYMENT", true);
    ASSERT_EQ(releasedAndIncome(transaction("Second", 6)).first, 8);
    ASSERT_EQ(VATCents(), 8);

    makeDollarsHome("EUR");
    EXPECT_EQ(releasedAndIncome(transaction("Second", 6)), std::make_pair(26L, 125L));
    EXPECT_EQ(VATCents(), 27);
    sheetsOkayedUnchangedMoveNothing({"Second"});
    makeDollarsHome();
    EXPECT_EQ(releasedAndIncome(transaction("Second", 6)).first, 8);
    EXPECT_EQ(VATCents(), 8);
    makeDollarsHome("EUR");
    EXPECT_EQ(releasedAndIncome(transaction("Second", 6)).first, 26);
    expectTheSameAfterACrashAndReopening([this] { return VATCents(); }, 27L);

    // Unlinked and dropped a second time, First still unlinked, in dollars
    // and then in euros: it releases what it released before, its share by
    // what it paid, and its sheet and Garden's okayed unchanged move nothing.
    // (Dropped in dollars it released all 0.16 of the VAT, as though the
    // 1.52 euros Garden is still owed were paid: in dollars it is worth less
    // than Second paid.)
    for (const char* home : {"USD", "EUR"}) {
        SCOPED_TRACE(std::string("dropped again with home ") + home);
        makeDollarsHome(home);
        const auto released = releasedAndIncome(transaction("Second", 6));
        const long held = VATCents();
        chooseOnRow(false, "Second", "OWNERSUNLINKPAYMENT", true);
        ASSERT_TRUE(dropOnto("Second", "Garden"));
        EXPECT_EQ(releasedAndIncome(transaction("Second", 6)), released);
        EXPECT_EQ(VATCents(), held);
        sheetsOkayedUnchangedMoveNothing({"Second"});
    }
    EXPECT_EQ(releasedAndIncome(transaction("Second", 6)).first, 26);
    EXPECT_EQ(VATCents(), 27);

    // New books that import the books' QIF export hold on each account what
    // it holds here.
    const auto balances = ownBalances();
    const auto [read, told] = readIntoNewBooks("01.01.2025", "31.12.2025", folder.filePath("Garden.qif"));
    EXPECT_EQ(read, balances) << told;
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 3.40 euros, and paid 1.01 three times on 10 September, when it
// cost 5.00: paid in full as typed, its VAT released 0.18, 0.18 and 0.17.
// Dollars made home, the invoice's VAT is worth 0.16 and the releases 0.11:
// "Third", which settled it, releases what its VAT line still holds, so that
// the category holds nothing; so too after a crash, with euros home again,
// and there and back once more. (Worth 0.89 against 0.61 paid in dollars,
// the invoice looked open to it, and the category kept 0.05 of a paid
// invoice's VAT.)
TEST_F(PaymentCentsWindowTest, AnInvoicePaidInFullAsTypedWhenTheDollarWasDearerLeavesNothingInTheVATCategory)
{
    ASSERT_NE(gardenPaidAsTypedWhenTheDollarWasDearer(), nullptr);
    ASSERT_EQ(VATCents(), 0);

    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 89);
    EXPECT_EQ(VATCents(), 0);
    const auto third = releasedAndIncome(transaction("Third", 6));
    crashAndReplay();
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), third);
    EXPECT_EQ(VATCents(), 0);

    makeDollarsHome("EUR");
    EXPECT_EQ(totalCents("Garden"), 303);
    EXPECT_EQ(VATCents(), 0);
    // There and back once more.
    makeDollarsHome();
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), third);
    EXPECT_EQ(VATCents(), 0);
    makeDollarsHome("EUR");
    EXPECT_EQ(VATCents(), 0);
    expectGardenPaidInFullWhenOpenedAgain();
}

// Euro books, the dollar at 0.80 and at 0.76 from 5 September; "Garden"
// (100.00 + 21 %: 121.00 EUR) invoiced on 1 September. Dollars made home it
// is worth 151.25, and "First" of 151.25 dated 10 September, dropped on it,
// pays it in full and releases its 26.25 of VAT; "Beyond" of 20.00 dated 10
// October, linked by Find Invoices on its row, releases none. Euros home
// again, First is worth 114.95 and Beyond 15.20, and only the two together
// pay Garden: First, which settled it, still releases all its VAT, 21.00,
// and Beyond none, its October reading nothing of Garden's VAT. Dollars home
// again each reads as before, and so after a crash and the journal's replay
// and opened again. (Spread again by what each is worth in euros, First
// released 19.95 and Beyond 1.05.)
TEST_F(PaymentCentsWindowTest, APaymentBeyondTheOneThatSettledAtHomeReleasesNoneWhenTheRatesMakeBothPayIt)
{
    std::string beyond;
    gardenSettledInDollarsAndPaidBeyond(beyond);
    if (HasFatalFailure()) return;
    const std::pair<long, long> firstInDollars{2625, 12500}, beyondInDollars{0, 2000};
    ASSERT_EQ(releasedAndIncome(transaction("First", 6)), firstInDollars);
    const std::map<std::string, std::string> octoberInDollars = monthsFigures(), septemberInDollars = monthsFigures(1);

    makeDollarsHome("EUR");
    ASSERT_EQ(totalCents("Garden"), 12100);
    const std::pair<long, long> firstInEuros{2100, 9395}, beyondInEuros{0, 1520};
    EXPECT_EQ(releasedAndIncome(transaction("First", 6)), firstInEuros);
    EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)), beyondInEuros);
    EXPECT_EQ(openCents("Garden"), 12100 - 11495 - 1520);
    EXPECT_EQ(VATCents(), 0);

    thereAndBackAgain([&](bool inEurosAgain) {
        if (inEurosAgain) {
            EXPECT_EQ(releasedAndIncome(transaction("First", 6)), firstInEuros);
            EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)), beyondInEuros);
        } else {
            EXPECT_EQ(releasedAndIncome(transaction("First", 6)), firstInDollars);
            EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)), beyondInDollars);
            EXPECT_EQ(monthsFigures(), octoberInDollars);
            EXPECT_EQ(monthsFigures(1), septemberInDollars);
        }
        EXPECT_EQ(VATCents(), 0);
    });
}

// The same, euros home again: Garden's sheet and each payment's okayed as
// they came move nothing, and the books count no edit. (Garden's OK spread
// the VAT again by what each payment is worth in euros, typed anew in them:
// First released 19.95 and Beyond 1.05, and the books counted 31 edits.)
TEST_F(PaymentCentsWindowTest, AfterThePaymentBeyondKeptReleasingNoneItsInvoicesSheetOkayedUnchangedMovesNothing)
{
    std::string beyond;
    gardenSettledInDollarsAndPaidBeyond(beyond);
    if (HasFatalFailure()) return;
    makeDollarsHome("EUR");
    ASSERT_EQ(releasedAndIncome(transaction(beyond, 6)).first, 0);
    sheetsOkayedUnchangedMoveNothing({"First", beyond});
}

// Euro books, the dollar at 0.50 (the euro at 2.00 dollars); "Garden"
// (100.00 + 21 %: 121.00 EUR) of 1 September paid 60.50 by "First" on 20
// August. Dollars made home, a rate of the euro of 1.50 from 1 September is
// entered, and "Second", 121.00 dollars of 10 September, dropped on Garden,
// pays what is open and releases the other 10.50 of VAT. Euros home again,
// Second is worth 80.67 at the rate of its day, not 60.50 at the old one;
// Garden reads 20.17 paid beyond, Second still releases 10.50 and gives
// back none, and the category holds nothing; dollars home again, as before;
// so after a crash and the journal's replay and opened again.
TEST_F(PaymentCentsWindowTest, APaymentAfterANewRateOfTheFormerHomeCurrencyIsWorthItsDaysRateBackHome)
{
    environment.clock().set(CalendarDate{2025, 8, 1}, 0);
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.50);
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop(*page, "First", "60.50", "Garden", "20.08.2025"));
    saveAsGarden();
    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 24200);
    for (const auto& item : books().mCurrencyArray())
        if (item->mShortName() == "EUR") rateFrom(item->getId(), 20250901, 1.50);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Second", "121.00", "Garden", "10.09.2025"));
    ASSERT_EQ(openCents("Garden"), 0);
    const std::pair<long, long> inDollars{2100, 10000};
    ASSERT_EQ(releasedAndIncome(transaction("Second", 6)), inDollars);
    ASSERT_EQ(VATCents(), 0);

    makeDollarsHome("EUR");
    EXPECT_EQ(std::lround(transaction("Second", 6)->mLocalAmount().value_or(0) * 100), 8067);
    const std::pair<long, long> inEuros{1050, 7017};
    EXPECT_EQ(releasedAndIncome(transaction("Second", 6)), inEuros);
    EXPECT_EQ(releasedAndIncome(transaction("First", 6)), std::make_pair(1050L, 5000L));
    EXPECT_EQ(openCents("Garden"), -2017);
    EXPECT_EQ(VATCents(), 0);
    thereAndBackAgain([&](bool inEurosAgain) {
        EXPECT_EQ(releasedAndIncome(transaction("Second", 6)), inEurosAgain ? inEuros : inDollars);
        EXPECT_EQ(VATCents(), 0);
    });
}

// The same Garden paid in full as typed, dollars made home: 0.89 USD, its
// payments 0.60. Paid in full, it takes no more: a payment of 0.10 USD typed
// at home and dropped onto it is refused, releases no VAT, and the category
// holds nothing, so after its sheet okayed unchanged, a crash, and euros
// home again. (Read 0.29 open at home, it once took the payment, which
// released its share of 0.02 of the VAT the others had released all of.)
TEST_F(PaymentCentsWindowTest, APaymentOnAnInvoicePaidInFullAsTypedReleasesNoMoreVAT)
{
    Owners* page = gardenPaidAsTypedWhenTheDollarWasDearer();
    ASSERT_NE(page, nullptr);
    const auto third = releasedAndIncome(transaction("Third", 6));
    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 89);
    ASSERT_EQ(VATCents(), 0);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(payAndDrop(*page, "Later", "0.10", "Garden"));
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Later", 6)), std::make_pair(0L, 10L));
    EXPECT_EQ(VATCents(), 0);

    modifyGarden(nullptr, "OKButton");
    EXPECT_EQ(releasedAndIncome(transaction("Later", 6)), std::make_pair(0L, 10L));
    EXPECT_EQ(VATCents(), 0);
    crashAndReplay();
    EXPECT_EQ(VATCents(), 0);
    // Euros home again, "Third", which settled it, releases what it did
    // before, and "Later" none.
    makeDollarsHome("EUR");
    EXPECT_EQ(VATCents(), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), third);
    EXPECT_EQ(releasedAndIncome(transaction("Later", 6)).first, 0);
}

// "Garden" 1.04 + 0.22 of VAT at 21 %, paid in full by three payments of
// 0.42 dropped on it (releasing 0.07, 0.07 and 0.08), and paid beyond by a
// payment of 0.50 named after its number, linked to it by Find Invoices on
// the payment's row (a drop on a paid invoice is refused), all in euros.
// Dollars made home (1.2345 a euro): the releases come to 0.09, 0.09 and
// 0.10, a cent beside the 0.27 the VAT is worth, and "Third", which paid it
// in full, gives that cent back; the payment beyond settles none of it and
// releases nothing. Euros home again, each reads as before and the category
// holds nothing, also when the books are opened again. (The one beyond was
// taken for the settling payment at the change, or, passed over, counted as
// paying toward it, so that "Third" seemed to settle nothing and was left
// releasing 0.07 back in euros: 0.01 held with nothing open.)
TEST_F(PaymentCentsWindowTest, APaymentBeyondAnInvoicePaidInFullTakesNoCentThereAndBack)
{
    makeRate("Standard", 21.0);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "1.04");
    ASSERT_EQ(totalCents("Garden"), 126);
    for (const char* name : {"First", "Second", "Third"}) ASSERT_TRUE(payAndDrop(*page, name, "0.42", "Garden")) << name;
    std::string beyond;
    payBeyondGarden(*page, "0.50", beyond);
    if (HasFatalFailure()) return;
    ASSERT_EQ(VATCents(), 0);
    const auto third = releasedAndIncome(transaction("Third", 6));
    ASSERT_EQ(third.first, 8);

    makeDollars();
    makeDollarsHome();
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "USD");
    EXPECT_EQ(VATCents(), 0);
    EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)).first, 0);

    makeDollarsHome("EUR");
    EXPECT_EQ(VATCents(), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), third);
    EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)), std::make_pair(0L, 50L));
    // Opened again, it reads the 0.50 paid beyond it, and holds no VAT.
    booksPath = folder.filePath("Garden.books");
    saveAndReopen();
    EXPECT_EQ(openCents("Garden"), -50);
    EXPECT_EQ(VATCents(), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), third);
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 3.40 euros, and paid in full as typed by three payments of
// 1.01 on 12 September, when it cost 3.50 (releasing 0.18, 0.18 and 0.17);
// then paid beyond by "Beyond" 5.00, named after its number and linked by
// Find Invoices on its row: it releases nothing. Dollars made home: Garden
// is worth 0.89 and its payments 0.87 at their day's rate, its VAT 0.16
// and their releases 0.15. Euros home again: each payment releases what it
// did before, Beyond nothing and its whole 5.00 on its own category, and
// the VAT category holds nothing. (Read open at home in dollars, Beyond
// took the cent of VAT left; back in euros, paid in full before it, it was
// passed over and kept releasing what that cent came to at its day's rate,
// 0.05, within what rounding was let miss by: the category held -0.05.)
TEST_F(PaymentCentsWindowTest, APaymentBeyondAnInvoicePaidInFullAsTypedReleasesNothingWhenEurosAreHomeAgain)
{
    Owners* page = gardenWhenTheDollarWasDearer();
    ASSERT_NE(page, nullptr);
    rateFrom("USD", 20250912, 3.50);
    std::map<std::string, std::pair<long, long>> before;
    for (const char* name : {"First", "Second", "Third"}) {
        ASSERT_TRUE(payAndDrop(*page, name, "1.01", "Garden", "12.09.2025")) << name;
        before[name] = releasedAndIncome(transaction(name, 6));
    }
    ASSERT_EQ(openCents("Garden"), 0);
    std::string beyond;
    payBeyondGarden(*page, "5.00", beyond);
    if (HasFatalFailure()) return;
    ASSERT_EQ(VATCents(), 0);

    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 89);
    EXPECT_EQ(VATCents(), 0);

    makeDollarsHome("EUR");
    for (const auto& [name, was] : before) EXPECT_EQ(releasedAndIncome(transaction(name, 6)), was) << name;
    EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)), std::make_pair(0L, 500L));
    EXPECT_EQ(VATCents(), 0);
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 3.40 euros, and paid in full by "Paid" on 10 October, when it
// cost 5.00, dropped on it. Dollars made home, Paid releases all the VAT the
// invoice is worth in dollars, and neither the invoice's sheet okayed
// unchanged nor a save and reopening moves it. The invoice deleted from its
// row's menu, and euros made home again: October's profit and loss and
// expense overview read what they read before the first change (Fees 2.50,
// the VAT 0.53 released), so after a crash and the journal's replay and
// when the books are opened again. (Paid was booked anew in dollars, and its
// lines came back at October's rate: Fees 2.24, the VAT 0.79.)
TEST_F(PaymentCentsWindowTest, APaymentOfAnInvoiceDeletedWhileAwayReadsItsMonthAsBeforeWhenEurosAreHomeAgain)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    Owners* page = gardenPaidOnTheTenthOfOctober();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    auto october = [this] { return monthsFigures(); };
    const std::map<std::string, std::string> before = october();
    ASSERT_EQ(before.at(std::to_string(report_tag::kExpenseOverview) + " DETAIL Fees"), "2.50");
    saveAsGarden();

    makeDollarsHome();
    EXPECT_EQ(VATCents(), 0);
    // The invoice's sheet okayed unchanged moves nothing.
    const auto paid = releasedAndIncome(transaction("Paid", 6));
    modifyGarden(nullptr, "OKButton");
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), paid);
    EXPECT_EQ(VATCents(), 0);
    saveAndReopen();
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), paid);
    EXPECT_EQ(VATCents(), 0);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    makeDollarsHome("EUR");
    EXPECT_EQ(october(), before);
    crashAndReplay();
    EXPECT_EQ(october(), before);
    saveAndReopen();
    EXPECT_EQ(october(), before);
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 1.50 euros, paid in full as typed by three payments of 1.01 on
// 10 September, when it cost 5.00 (releasing 0.18, 0.18 and 0.17). Dollars
// made home, "Third", which settled it, releases the 0.27 of VAT the others'
// 0.08 leave of Garden's 0.35, its own category -0.07. Euros made home
// again: each payment releases what it did before, its own category the
// rest of the 1.01 it paid, and Garden holds no VAT; so after a crash and
// the journal's replay. (Third's own line, typed in dollars, came back at
// September's rate, -0.35, and its lines made up -0.52 of the 1.01 it paid.)
TEST_F(PaymentCentsWindowTest, APaymentThatSettledAnInvoiceInAnotherHomeCurrencyAddsUpToWhatItPaidWhenEurosAreHomeAgain)
{
    ASSERT_NE(gardenPaidAsTypedWhenTheDollarWasCheaper(), nullptr);
    std::map<std::string, std::pair<long, long>> paid;
    for (const char* name : {"First", "Second", "Third"}) paid[name] = releasedAndIncome(transaction(name, 6));
    ASSERT_EQ(paid["Third"], std::make_pair(17L, 84L));

    makeDollarsHome();
    ASSERT_EQ(VATCents(), 0);
    makeDollarsHome("EUR");
    for (const auto& [name, was] : paid) EXPECT_EQ(releasedAndIncome(transaction(name, 6)), was) << name;
    EXPECT_EQ(VATCents(), 0);
    crashAndReplay();
    for (const auto& [name, was] : paid) EXPECT_EQ(releasedAndIncome(transaction(name, 6)), was) << name << ", replayed";
    EXPECT_EQ(VATCents(), 0);
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 1.50 euros, paid in full as typed by "First", "Second" and
// "Third", 1.01 each on 10 September, when it cost 5.00 (releasing 0.18,
// 0.18 and 0.17). Dollars made home: Garden's VAT is worth 0.35, the others'
// releases 0.08, and Third, which settled it, releases the other 0.27, its
// own category -0.07 beside the 0.20 it paid. Garden deleted from its row's
// menu while dollars are home, and euros made home again: each payment
// releases what it did before and its own category holds the rest of the
// 1.01 it paid, so September's expense overview reads the payments' Fees
// 2.50 and their releases -0.53 of VAT, as before the first change; so
// after a crash and the journal's replay, and when the books are opened
// again. (Third's own line, typed in dollars at the change, came back at
// September's rate, -0.35, and its lines made up -0.52 of the 1.01 it paid:
// Fees read 1.31.)
TEST_F(PaymentCentsWindowTest, APaymentThatSettledAnInvoiceDeletedWhileAwayAddsUpToWhatItPaidWhenEurosAreHomeAgain)
{
    ASSERT_NE(gardenPaidAsTypedWhenTheDollarWasCheaper(), nullptr);
    std::map<std::string, std::pair<long, long>> paid;
    for (const char* name : {"First", "Second", "Third"}) paid[name] = releasedAndIncome(transaction(name, 6));
    ASSERT_EQ(monthsFigures().at(kFeesRow), "2.50");

    makeDollarsHome();
    ASSERT_EQ(VATCents(), 0);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    makeDollarsHome("EUR");
    expectSeptemberThroughCrashAndReopening(paid, "2.50", "-0.53");
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 1.50 euros, paid in full as typed by "First", "Second" and
// "Third", 1.01 each on 10 September, when it cost 5.00; then "Beyond" 50.00,
// named after its number and linked by Find Invoices on its row, which pays
// beyond it and releases none of its VAT.
// Dollars made home: Garden's VAT is worth 0.35 and the three releases
// 0.11, as if Garden were still open at home; Third, which settled it,
// releases the rest, Beyond still nothing, and the VAT category holds
// nothing. Garden deleted from its
// row's menu while dollars are home, and euros made home again:
// September's expense overview reads the payments' releases -0.53 of VAT
// and Fees 52.50, as before the first change; so after a crash and
// the journal's replay, and when the books are opened again. (Beyond was
// taken for the payment that settled Garden and released the 0.24 its VAT
// was still worth in dollars; with Garden gone nothing took it back, and
// back in euros it released 1.20 at its day's rate: VAT -1.73, Fees 51.30.)
TEST_F(PaymentCentsWindowTest, APaymentBeyondAnInvoiceDeletedWhileAwayReleasesNoVATWhenEurosAreHomeAgain)
{
    Owners* page = gardenPaidAsTypedWhenTheDollarWasCheaper();
    ASSERT_NE(page, nullptr);
    std::string beyond;
    payBeyondGarden(*page, "50.00", beyond);
    if (HasFatalFailure()) return;
    ASSERT_EQ(VATCents(), 0);
    ASSERT_EQ(monthsFigures().at(kFeesRow), "52.50");

    makeDollarsHome();
    EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)).first, 0);
    EXPECT_EQ(VATCents(), 0);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    makeDollarsHome("EUR");
    expectSeptemberThroughCrashAndReopening({{beyond, {0L, 5000L}}}, "52.50", "-0.53");
}

// "Garden" (2.50 + 0.53 at 21 %: 3.03 EUR) invoiced on 1 September, when a
// dollar cost 3.40 euros, paid in full as typed by "First", "Second" and
// "Third", 1.01 each on 6 September, when it cost 1.85 (releasing 0.18,
// 0.18 and 0.17). Dollars made home: Garden's VAT is worth 0.16 and the
// first two releases 0.20, so Third, which settled it, gives 0.04 back in
// dollars, and the VAT category holds nothing. Garden deleted from its row's
// menu while dollars are home, and euros made home again: each payment
// releases what it did before, and September's expense overview reads
// their releases -0.53 of VAT and their Fees 2.50; so after a crash and the
// journal's replay, and when the books are opened again. (Third's release,
// still typed -0.17 in euros but worth the other sign in dollars, came back
// converted at its day's rate, 0.07 given back: VAT -0.29, Fees 2.74.)
TEST_F(PaymentCentsWindowTest, AReleaseThatGaveVATBackWhileAwayReadsAsTypedWhenEurosAreHomeAgain)
{
    Owners* page = gardenWhenTheDollarWasDearer();
    ASSERT_NE(page, nullptr);
    std::map<std::string, std::pair<long, long>> paid;
    for (const char* name : {"First", "Second", "Third"}) {
        ASSERT_TRUE(payAndDrop(*page, name, "1.01", "Garden", "06.09.2025")) << name;
        paid[name] = releasedAndIncome(transaction(name, 6));
    }
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    ASSERT_EQ(monthsFigures().at(kFeesRow), "2.50");
    saveAsGarden();

    makeDollarsHome();
    EXPECT_EQ(VATCents(), 0);
    // Third gives VAT back at home.
    EXPECT_LT(releasedAndIncome(transaction("Third", 6)).first, 0);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    makeDollarsHome("EUR");
    expectSeptemberThroughCrashAndReopening(paid, "2.50", "-0.53");
}

// The same Garden paid in full on 10 October; dollars made home, Paid
// releases the VAT the invoice is worth in dollars at its own day (0.16), its
// fees what is left of the 0.61 it paid (0.45). The invoice deleted while
// dollars are home, euros made home and dollars again, twice: October's
// profit and loss and expense overview read Paid's fees and VAT as they did
// after the deletion, so after a crash and the journal's replay and when the
// books are opened again. (Paid's lines, typed in euros, came back at
// October's rate: the fees 0.50, the VAT 0.11.)
TEST_F(PaymentCentsWindowTest, APaymentOfAnInvoiceDeletedWhileAwayReadsItsMonthAsBeforeAfterATripHome)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    Owners* page = gardenPaidOnTheTenthOfOctober();
    ASSERT_NE(page, nullptr);
    makeDollarsHome();
    ASSERT_EQ(VATCents(), 0);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    saveAsGarden();
    // Paid's categories in October, in both reports.
    auto paidsLines = [this] {
        std::map<std::string, std::string> figures;
        for (const auto& [line, value] : monthsFigures())
            if (line.ends_with(" Fees") || line.ends_with(" VAT Invoiced, Not Yet Received : Standard"))
                figures[line] = value;
        return figures;
    };
    const std::map<std::string, std::string> before = paidsLines();
    ASSERT_EQ(before.at(std::to_string(report_tag::kExpenseOverview) + " DETAIL Fees"), "0.45");
    const auto paid = releasedAndIncome(transaction("Paid", 6));
    // Paid's own sheet opened from its row and okayed unchanged moves nothing.
    Owners* customers = customersPage();
    ASSERT_NE(customers, nullptr);
    auto& pair = customers->pair(true);
    pair.rightTable()->selectRow(rowOf(pair.rightTableArrayController(), {}, transaction("Paid", 6)));
    settle();
    contextItem(pair.rightTable(), "OWNERSMODIFYPAYMENT");
    auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
    ASSERT_NE(sheet, nullptr);
    // Its euros have a rate since its day.
    okayUnchangedIsToldTheRateChanged(*sheet);
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), paid);
    EXPECT_EQ(paidsLines(), before);

    makeDollarsHome("EUR");
    makeDollarsHome();
    EXPECT_EQ(paidsLines(), before);
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), paid);
    crashAndReplay();
    EXPECT_EQ(paidsLines(), before);
    saveAndReopen();
    EXPECT_EQ(paidsLines(), before);
    makeDollarsHome("EUR");
    makeDollarsHome();
    EXPECT_EQ(paidsLines(), before);
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), paid);
}

// Dollars home, "Garden" typed in them (2.50 + 0.53 at 21 %: 3.03 USD) on 1
// September, when a dollar cost 3.40 euros; euros home again, Garden reads
// 10.30 EUR and is paid 5.15 twice on 10 October, when a dollar cost 1.85,
// "First" and "Second" dropped on it, each releasing 0.90 of its VAT.
// Dollars made home again: the two are worth 2.78 dollars each, more than
// Garden's 3.03 together, and spread again over it, Second releases only
// what First leaves of the 0.53. Garden deleted from its row's menu there,
// and euros made home: October's profit and loss and expense overview read
// as before the change, each payment releasing its 0.90, so after a crash
// and the journal's replay and when the books are opened again. Before,
// Second's lines had been typed anew in dollars by the spread, nothing
// spread them back without the invoice, and October read its VAT -0.98 for
// -1.80 and its fees 9.32 for 8.50 with no word (Second releasing 0.07).
TEST_F(PaymentCentsWindowTest, PaymentsSpreadAgainAwayReadTheirMonthAsBeforeWhenTheirInvoiceIsDeletedThere)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    Owners* page = customerWithTheDollarAtTwoRates();
    ASSERT_NE(page, nullptr);
    makeDollarsHome();
    newInvoice(*page, "Garden", "2.50");
    makeDollarsHome("EUR");
    ASSERT_EQ(totalCents("Garden"), 1030);
    for (const char* name : {"First", "Second"}) ASSERT_TRUE(payAndDrop(*page, name, "5.15", "Garden", "10.10.2025")) << name;
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    for (const char* name : {"First", "Second"}) ASSERT_EQ(releasedAndIncome(transaction(name, 6)).first, 90) << name;
    const std::map<std::string, std::string> before = monthsFigures();
    ASSERT_EQ(before.at(kVATRow), "-1.80");
    saveAsGarden();

    makeDollarsHome();
    ASSERT_EQ(VATCents(), 0);
    // Each still books what it paid, and Second less VAT than First.
    for (const char* name : {"First", "Second"}) {
        const auto [released, income] = releasedAndIncome(transaction(name, 6));
        EXPECT_EQ(released + income, 278) << name;
    }
    EXPECT_LT(releasedAndIncome(transaction("Second", 6)).first, releasedAndIncome(transaction("First", 6)).first);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    makeDollarsHome("EUR");
    EXPECT_EQ(monthsFigures(), before);
    for (const char* name : {"First", "Second"})
        EXPECT_EQ(releasedAndIncome(transaction(name, 6)), std::make_pair(90L, 425L)) << name;
    crashAndReplay();
    EXPECT_EQ(monthsFigures(), before);
    saveAndReopen();
    EXPECT_EQ(monthsFigures(), before);
}

// "Garden" (99.17 + 21 %: 120.00 EUR, 20.83 of VAT) invoiced on 1
// September, when a dollar cost 1.50 euros; dollars made home, where it
// reads 80.00 USD, and paid there by "First" and "Second", 40.00 USD each
// dropped on it on 10 October, each releasing half its VAT. Euros home: the
// two are worth 80.00 EUR each, more than Garden together, so First keeps
// its share converted (13.89) and Second releases only what is left (6.94),
// less than its dollars convert to. Dollars home again, Garden deleted from
// its row's menu there, and euros home: October reads as it did, each
// payment releasing what it did, after a crash and the journal's replay and
// when the books are opened again. Before, the payments' lines, typed in
// dollars at their dollar shares, read those shares when dollars were home
// and their values in euros were gone: back in euros, nothing spread the
// shares again without the invoice, and October read both converted, its
// VAT -27.78 for -20.83.
TEST_F(PaymentCentsWindowTest, PaymentsTypedAwayKeepTheirHomeSharesThroughATripToTheirCurrency)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    Owners* page = customerWithTheDollarAtTwoRates();
    ASSERT_NE(page, nullptr);
    rateFrom("USD", 20250901, 1.50);
    newInvoice(*page, "Garden", "99.17");
    ASSERT_EQ(totalCents("Garden"), 12000);
    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 8000);
    ASSERT_TRUE(payAndDrop(*page, "First", "40.00", "Garden", "10.10.2025"));
    ASSERT_EQ(openCents("Garden"), 4000);
    ASSERT_TRUE(payAndDrop(*page, "Second", "40.00", "Garden", "10.10.2025"));
    makeDollarsHome("EUR");
    ASSERT_EQ(VATCents(), 0);
    const std::pair<long, long> first = releasedAndIncome(transaction("First", 6));
    const std::pair<long, long> second = releasedAndIncome(transaction("Second", 6));
    ASSERT_EQ(first, std::make_pair(1389L, 6611L));
    ASSERT_EQ(second, std::make_pair(694L, 7306L));
    const std::map<std::string, std::string> before = monthsFigures();
    ASSERT_EQ(before.at(kVATRow), "-20.83");
    saveAsGarden();

    makeDollarsHome();
    ASSERT_EQ(VATCents(), 0);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    makeDollarsHome("EUR");
    const auto asBefore = [&](const char* when) {
        EXPECT_EQ(monthsFigures(), before) << when;
        EXPECT_EQ(releasedAndIncome(transaction("First", 6)), first) << when;
        EXPECT_EQ(releasedAndIncome(transaction("Second", 6)), second) << when;
    };
    asBefore("euros home again");
    crashAndReplay();
    asBefore("replayed");
    saveAndReopen();
    asBefore("opened again");
}

// "Garden" (121.00 EUR, 21.00 of VAT) invoiced on 1 September, when a
// dollar cost 3.40 euros, refunded 50.00 that day and paid 80.00 on 10
// October, when it cost 1.85, each dropped on it: Paid fills the refund
// first and settles 30.00 of Garden, releasing 5.21 of its VAT. Dollars made
// home: the invoice and the refund are worth less against Paid than in
// euros, and Paid keeps its share converted at its own day's rate (2.82),
// where spread again over the dollar amounts it would release 4.95. Garden
// deleted from its row's menu while dollars are home, euros made home
// again: October's profit and loss and expense overview read what they read
// before the change (Paid's VAT -5.21), so after a crash and the journal's
// replay and when the books are opened again. Before, Paid came back with
// the dollars it released there (-9.16), and October moved with no word.
TEST_F(PaymentCentsWindowTest, APaymentAfterARefundOfAnInvoiceDeletedWhileAwayReadsItsMonthAsBeforeWhenEurosAreHomeAgain)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    Owners* page = customerWithTheDollarAtTwoRates();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    // The refund on Fees, the payment on Other Income (as above).
    ASSERT_TRUE(payAndDrop(*page, "Refund", "-50.00", "Garden", "01.09.2025"));
    newPayment(*page, "Paid", "80.00", "10.10.2025", "Other Income");
    ASSERT_TRUE(dropOnto("Paid", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Paid", 6)), std::make_pair(521L, 7479L));
    const std::map<std::string, std::string> before = monthsFigures();
    ASSERT_EQ(before.at(kVATRow), "-5.21");
    saveAsGarden();

    makeDollarsHome();
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), std::make_pair(282L, 4042L));
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    makeDollarsHome("EUR");
    EXPECT_EQ(monthsFigures(), before);
    crashAndReplay();
    EXPECT_EQ(monthsFigures(), before);
    saveAndReopen();
    EXPECT_EQ(monthsFigures(), before);
}

// The same Garden paid in full on 10 October, today 15 October, saved;
// dollars made home, each account kept in euros gets a "Rounding Errors" of what
// it holds at today's rate: Cash 0.90, Output VAT 0.10 against it, so
// October's Corrections read 0.80. The invoice deleted from its row's menu
// (Cancel first, which keeps all) leaves Output VAT holding no euro, and
// its remainder goes with the invoice: October's Corrections read 0.90,
// what a deletion before the change leaves, and Output VAT nothing. Euros
// made home and dollars again, twice, after a crash and the journal's
// replay, and when the books are opened again: October's balance sheet,
// profit and loss and expense overview read the same. (Before, Output VAT
// read 0.10 for no euro, and the trip dropped it: Corrections 0.80 -> 0.90.)
TEST_F(PaymentCentsWindowTest, AnInvoiceDeletedWhileAwayTakesTheRemainderOfTheAccountItEmptiesAndATripMovesNoMonth)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    ASSERT_NE(gardenPaidOnTheTenthOfOctober(), nullptr);
    saveAsGarden();
    makeDollarsHome();
    // October, in the balance sheet too.
    auto october = [this] {
        std::map<std::string, std::string> figures = monthsFigures();
        for (const DumpedLine& line : monthlyReport(frame(), report_tag::kBalanceSheet))
            if (!line.values.empty()) figures[std::to_string(report_tag::kBalanceSheet) + " " + line.style + " " + line.title] = line.values[0];
        return figures;
    };
    const std::string corrections = std::to_string(report_tag::kExpenseOverview) + " DETAIL Corrections";
    const std::string outputVAT = std::to_string(report_tag::kBalanceSheet) + " DETAIL Output VAT : Standard";
    ASSERT_EQ(october().at(corrections), "0.80");
    ASSERT_EQ(october().at(outputVAT), "0.26");

    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE");
    ASSERT_NE(transaction("Garden", 4), nullptr);
    EXPECT_EQ(october().at(corrections), "0.80");
    EXPECT_EQ(transactionsNamed("Rounding Errors").size(), 2u);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    const std::map<std::string, std::string> deleted = october();
    EXPECT_EQ(deleted.at(corrections), "0.90");
    EXPECT_EQ(deleted.at(outputVAT), "0.00");
    EXPECT_EQ(transactionsNamed("Rounding Errors").size(), 1u);

    for (const char* when : {"there and back", "twice"}) {
        SCOPED_TRACE(when);
        makeDollarsHome("EUR");
        makeDollarsHome();
        EXPECT_EQ(october(), deleted);
    }
    crashAndReplay();
    EXPECT_EQ(october(), deleted);
    saveAndReopen();
    EXPECT_EQ(october(), deleted);
    makeDollarsHome("EUR");
    makeDollarsHome();
    EXPECT_EQ(october(), deleted);
}

// The same, Garden cut instead of deleted and pasted back: the remainders
// stay while it waits to be pasted, and October reads as before the Cut.
TEST_F(PaymentCentsWindowTest, AnInvoiceCutWhileAwayAndPastedBackKeepsTheRemaindersOfItsAccounts)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    ASSERT_NE(gardenPaidOnTheTenthOfOctober(), nullptr);
    makeDollarsHome();
    const std::map<std::string, std::string> before = monthsFigures();
    ASSERT_EQ(before.at(std::to_string(report_tag::kExpenseOverview) + " DETAIL Corrections"), "0.80");
    cut("Garden");
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    EXPECT_EQ(transactionsNamed("Rounding Errors").size(), 2u);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    ASSERT_NE(transaction("Garden", 4), nullptr);
    EXPECT_EQ(monthsFigures(), before);
}

// The same Garden paid 3.03 on 10 October, today 15 November; dollars made
// home, its sheet opened from its row and its net amount made 1.50 (1.82
// EUR, 0.53 USD at the rate of its day): Paid now pays more than it, and
// releases its VAT in dollars. The invoice deleted, euros made home and
// dollars again: October reads as it did before in dollars. (Had Paid kept
// the euros it released for the invoice of before, euros home would read
// those, and dollars again converted them: Fees and the VAT moved.)
TEST_F(PaymentCentsWindowTest, APaymentOfAnInvoiceMadeSmallerAndDeletedWhileAwayMovesNoMonthThereAndBack)
{
    environment.clock().set(CalendarDate{2025, 11, 15}, 0);
    Owners* page = gardenPaidOnTheTenthOfOctober();
    ASSERT_NE(page, nullptr);
    makeDollarsHome();
    chooseOnRow(true, "Garden", "OWNERSMODIFYINVOICE");
    auto* sheet = customersPage()->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "invoiceAmountField"), "1.50");
    QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible());
    ASSERT_EQ(totalCents("Garden"), 53);
    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    // October, a month before this one.
    const std::map<std::string, std::string> before = monthsFigures(1);

    makeDollarsHome("EUR");
    makeDollarsHome();
    EXPECT_EQ(monthsFigures(1), before);
}

// "Garden" (121.00 EUR, 21.00 of VAT), today 15 October, paid 100.00 by
// "First" on 10 September and 30.00 by "Second" on 10 October, each dropped
// on it: First releases 17.36 of its VAT, Second the 3.64 left. Dollars made
// home, Garden's sheet opened from its row and its net amount made 10.00
// (12.10 EUR): First alone pays it in full, in euros as in dollars, and
// releases all its VAT; Second, beyond it, releases none. September then
// reads the same in dollars after euros are home again and dollars once
// more, so after a crash and the journal's replay. Before, the OK left First's release of the larger invoice and had
// Second take back what it released beyond Garden's VAT; the change back to
// euros spread them again, and September's VAT moved from -17.36 to -2.10
// with no word.
TEST_F(PaymentCentsWindowTest, AnInvoiceMadeSmallerThanItsFirstPaymentWhileAwayHasThatOneReleaseAllItsVAT)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    Owners* page = customerWithTheDollarAtTwoRates();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop(*page, "First", "100.00", "Garden", "10.09.2025"));
    ASSERT_TRUE(payAndDrop(*page, "Second", "30.00", "Garden", "10.10.2025"));
    ASSERT_EQ(releasedAndIncome(transaction("First", 6)).first, 1736);
    ASSERT_EQ(releasedAndIncome(transaction("Second", 6)).first, 364);
    saveAsGarden();

    makeDollarsHome();
    chooseOnRow(true, "Garden", "OWNERSMODIFYINVOICE");
    auto* sheet = customersPage()->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "invoiceAmountField"), "10.00");
    QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible());
    EXPECT_EQ(VATCents(), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Second", 6)).first, 0);
    // In dollars, September: a month before this one.
    const std::map<std::string, std::string> september = monthsFigures(1);

    makeDollarsHome("EUR");
    EXPECT_EQ(releasedAndIncome(transaction("First", 6)).first, 210);
    EXPECT_EQ(releasedAndIncome(transaction("Second", 6)).first, 0);
    makeDollarsHome();
    EXPECT_EQ(monthsFigures(1), september);
    crashAndReplay();
    EXPECT_EQ(monthsFigures(1), september);
}

// The same Garden paid in full as typed, dollars made home; then a refund of
// 0.10 USD typed at home and dropped onto it is refused, as on any invoice
// paid in full. Garden's sheet opened to modify and okayed unchanged leaves
// every payment's release as it was, and the category too, so after a
// crash. Before, the OK had the payments release their shares of the
// invoice's home amount again: "Third", which had settled it, released
// less (with the refund taken, the category held 0.06 where it took back
// 0.02).
TEST_F(PaymentCentsWindowTest, AnInvoicePaidInFullAsTypedThenRefundedAtHomeKeepsItsReleasesWhenItsSheetIsOkayed)
{
    ASSERT_NE(gardenPaidAsTypedWhenTheDollarWasDearer(), nullptr);
    makeDollarsHome();
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(payAndDrop(*page, "Refund", "-0.10", "Garden"));
    EXPECT_EQ(openCents("Garden"), 0);
    const long vat = VATCents();
    EXPECT_EQ(vat, 0);
    std::vector<std::pair<long, long>> releases;
    for (const char* name : {"First", "Second", "Third", "Refund"})
        releases.push_back(releasedAndIncome(transaction(name, 6)));

    const auto expectAsBefore = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(VATCents(), vat);
        std::size_t at = 0;
        for (const char* name : {"First", "Second", "Third", "Refund"})
            EXPECT_EQ(releasedAndIncome(transaction(name, 6)), releases[at++]) << name;
    };
    modifyGarden(nullptr, "OKButton");
    expectAsBefore("its sheet okayed unchanged");
    modifyGarden(nullptr, "OKButton");
    expectAsBefore("okayed unchanged twice");
    crashAndReplay();
    expectAsBefore("crash and replay");
}

// Garden (121.00 EUR) refunded 60.50 first, then paid 60.50 three times,
// each dropped onto it, all in euros; dollars made home. "First" deleted
// from its row leaves half of Garden open in euros, and its VAT category
// holds the VAT of that half, so after OK pressed unchanged on its sheet and
// after a crash. Before, the payments went on releasing all of it: the
// refund, typed in the invoice's currency, was taken for one typed at home.
TEST_F(PaymentCentsWindowTest, APaymentDeletedAfterARefundInTheInvoicesCurrencyLeavesTheVATOfWhatIsOpen)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    makeCurrency("USD", "US Dollar", 1, 0.80);
    // The refund on Fees, the payments on Other Income: a category below
    // nothing is no longer offered for a customer's payment.
    ASSERT_TRUE(payAndDrop(*page, "Refund", "-60.50", "Garden"));
    for (const char* name : {"First", "Second", "Third"}) {
        newPayment(*page, name, "60.50", "10.09.2025", "Other Income");
        ASSERT_TRUE(dropOnto(name, "Garden")) << name;
    }
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();
    makeDollarsHome();
    ASSERT_EQ(VATCents(), 0);
    chooseOnRow(false, "First", "OWNERSDELETEPAYMENT", true);
    ASSERT_EQ(transaction("First", 6), nullptr);

    // 151.25 USD, 75.62 of it open: the VAT of that half of 26.25.
    const auto expectHalfHeld = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(totalCents("Garden"), 15125);
        EXPECT_NEAR(openCents("Garden"), 7562, 1);
        EXPECT_NEAR(VATCents(), 1312, 1);
    };
    expectHalfHeld("First deleted");
    const long vat = VATCents();
    modifyGarden(nullptr, "OKButton");
    expectHalfHeld("its sheet okayed unchanged");
    EXPECT_EQ(VATCents(), vat);
    crashAndReplay();
    expectHalfHeld("crash and replay");
    EXPECT_EQ(VATCents(), vat);
}

// "Garden" (100.00 + 21 %: 121.00 EUR) invoiced on 1 September, when a
// dollar cost 3.40 euros; dollars made home, the invoice is worth 35.59 at
// the rate of its day. Its VAT rate changed in its sheet to 6 %, it is
// 106.00 EUR, worth 31.17 at the rate it was booked at, and balances; so
// too changed back to 21 % (35.59 again) and to 6 % once more; paid
// 31.17, it releases its 1.76 of VAT and the category holds nothing; the
// same after a crash and the journal's replay, and saved and opened again.
// Changed and cancelled, or okayed as it came, it stays as it is. Before, its new VAT and total lines took the
// only rate the euro keeps after the change, 0.50, while its net line kept
// the one of its day: 32.41 on one side, 53.00 on the other, and opening the
// books warned of it.
TEST_F(PaymentCentsWindowTest, AnInvoiceModifiedAfterAChangeOfHomeCurrencyKeepsTheRateItWasBookedAt)
{
    makeRate("Reduced", 6.0);
    Owners* page = customerWithTheDollarAtTwoRates();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 3559);
    saveAsGarden();

    auto homeCents = [](const LineItemArray& lines) {
        long cents = 0;
        for (const auto& line : lines) cents += std::lround(line->getLocalAmount().value_or(0) * 100);
        return cents;
    };
    // There, back, and there again: the rate stays the invoice's own.
    const struct {
        const char* rate;
        double total;
        long home, VAT;
    } changes[] = {{"Reduced", 106.0, 3117, 176}, {"Standard", 121.0, 3559, 618}, {"Reduced", 106.0, 3117, 176}};
    for (const auto& change : changes) {
        modifyGarden(change.rate, "OKButton");
        const std::shared_ptr<CTrnSItem> garden = transaction("Garden", 4);
        ASSERT_EQ(garden->mTotalAmount(), change.total);
        EXPECT_EQ(homeCents(garden->mFromList()), homeCents(garden->mToList())) << change.rate;
        EXPECT_EQ(totalCents("Garden"), change.home) << change.rate;
        EXPECT_EQ(VATCents(), change.VAT) << change.rate;
    }

    // Changed and cancelled, or okayed as it came: the figures stay, and the
    // journal takes no entry.
    const std::size_t entries = readCommandJournalFile(books().journalFileName()).items.size();
    modifyGarden("Standard", "CancelButton");
    modifyGarden(nullptr, "OKButton");
    EXPECT_EQ(readCommandJournalFile(books().journalFileName()).items.size(), entries);
    EXPECT_EQ(totalCents("Garden"), 3117);
    EXPECT_EQ(VATCents(), 176);

    newPayment(*page, "Garden paid", "31.17", "10.09.2025");
    ASSERT_TRUE(dropOnto("Garden paid", "Garden"));
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
    // The journal made again after a crash books the same.
    crashAndReplay();
    EXPECT_EQ(totalCents("Garden"), 3117);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
    saveAndReopen();
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_EQ(totalCents("Garden"), 3117);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
}

// A customer invoiced 0.01 + 0.01 of VAT (a rate of 100 %) in euros; a
// currency worth 1.60 EUR made home: the invoice is worth 0.01, its VAT
// line 0.01 and its net line nothing. Paid 0.01 through the customers' page,
// the payment settles it and releases the cent of VAT. Before, the VAT line,
// worth the whole invoice, was taken for its main line: the invoice carried
// no VAT, the payment released none, and the VAT category kept the cent of
// an invoice the page showed paid.
TEST_F(PaymentCentsWindowTest, AnInvoiceOfCentsWhoseVATIsWorthTheWholeReleasesItWhenPaid)
{
    makeRate("Double", 100.0);
    makeCurrency("XCR", "Crown", 1, 1.6);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Stamp", "0.01", "Double");
    ASSERT_EQ(totalCents("Stamp"), 2);
    ASSERT_EQ(VATCents(), 1);

    makeDollarsHome("XCR");
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "XCR");
    ASSERT_EQ(totalCents("Stamp"), 1);
    ASSERT_EQ(VATCents(), 1);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Stamp paid", "0.01", "Stamp"));
    EXPECT_EQ(openCents("Stamp"), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Stamp paid", 6)).first, 1);
    EXPECT_EQ(VATCents(), 0);

    booksPath = folder.filePath("Stamp.books");
    saveAndReopen();
    EXPECT_EQ(openCents("Stamp"), 0);
    EXPECT_EQ(VATCents(), 0);
}

// Dollars home, a customer invoiced 50.00 + 10.50 in dollars; euros home
// again, and the invoice modified in its sheet to 50.04 + 10.51 = 60.55 USD:
// its lines come to 40.53 + 8.51 = 49.04 EUR, its total converted whole to
// 49.05, and its receivable takes the lines' sum. Paid in halves of 24.52,
// the second leaves nothing open and releases the rest of the VAT: the
// category reads 0.00. Before, the invoice's home total stayed 49.05, the
// second half was taken for a part payment with a cent still open, and 0.01
// of VAT stayed behind on an invoice the page showed paid.
TEST_F(PaymentCentsWindowTest, AnInvoiceModifiedInItsFormerHomeCurrencyIsSettledByWhatItsReceivableHolds)
{
    Owners* page = customerInDollarBooks();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "50.00");
    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "EUR");

    chooseOnRow(true, "Garden", "OWNERSMODIFYINVOICE");
    page = customersPage();
    ASSERT_NE(page, nullptr);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "invoiceAmountField"), "50.04");
    QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible());
    ASSERT_EQ(transaction("Garden", 4)->mTotalAmount(), 60.55);
    EXPECT_EQ(totalCents("Garden"), 4904);
    EXPECT_EQ(VATCents(), 851);

    ASSERT_TRUE(payAndDrop(*page, "Garden 1", "24.52", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Garden 2", "24.52", "Garden"));
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_EQ(releasedAndIncome(transaction("Garden 1", 6)).first, 426);
    EXPECT_EQ(releasedAndIncome(transaction("Garden 2", 6)).first, 425);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);

    expectGardenPaidInFullWhenOpenedAgain();
    EXPECT_EQ(totalCents("Garden"), 4904);
}

// An invoice of 100.00 without VAT, paid 50.00; dollars made home; the
// invoice given 21 % of VAT in its sheet (121.00 in euros); euros home
// again. Its payment, typed in euros like the invoice, then releases its
// share of the VAT, 8.68, as it does had the invoice carried it from the
// start. Before, it released nothing: booked anew while dollars were home,
// the invoice could not have its payment share its VAT, and nothing did so
// once euros were home again; the category kept all 21.00.
TEST_F(PaymentCentsWindowTest, AnInvoiceGivenVATWhileAnotherCurrencyWasHomeHasItsPaymentReleaseItsShareBackHome)
{
    makeRate("Standard", 21.0);
    makeDollars();
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00", "");
    ASSERT_TRUE(payAndDrop(*page, "Garden paid", "50.00", "Garden"));
    saveAsGarden();
    makeDollarsHome();

    chooseOnRow(true, "Garden", "OWNERSMODIFYINVOICE");
    page = customersPage();
    ASSERT_NE(page, nullptr);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    auto* rate = outlet<QComboBox>(*sheet, "VATRate1Popup");
    clickPopupEntry(rate, rate->itemText(rate->findText("Standard", Qt::MatchStartsWith)));
    QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible());
    ASSERT_EQ(transaction("Garden", 4)->mTotalAmount(), 121.0);

    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "EUR");
    auto expectShared = [&](const char* when) {
        EXPECT_EQ(releasedAndIncome(transaction("Garden paid", 6)), std::make_pair(868L, 4132L)) << when;
        EXPECT_EQ(VATCents(), 1232) << when;
        EXPECT_EQ(openCents("Garden"), 7100) << when;
    };
    expectShared("euros home again");
    EXPECT_TRUE(books().isDocumentEdited());
    crashAndReplay();
    expectShared("after a crash");
    saveAndReopen();
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    expectShared("opened again");
}

// Euro books, the dollar at 3.40 EUR on 1 September and 1.85 from 5
// September. "Garden", 100.00 + 6 % = 106.00 EUR dated 1 September, paid
// 53.00 EUR that day, dropped onto it; dollars made home in Books > Settings
// (31.18 USD, 1.76 of VAT, the payment 15.59 releasing 0.88); 5.00 USD paid
// on 10 September and dropped (0.28). Its Modify sheet given 21 % and okayed:
// 121.00 EUR at the rate it was booked at, 29.42 + 6.18 = 35.60 USD; the
// payments release their shares of that VAT, 2.71 and 0.87, and the
// categories hold the VAT of the 15.01 open, 2.60 (each share rounded on its
// own). Before, they went on releasing 0.88 and 0.28, and the categories
// held 5.02. Okayed unchanged, given 21 % again, or given 6 % and
// cancelled, nothing moves; a crash replayed and the books opened again
// read the same; the rest paid, nothing is held.
TEST_F(PaymentCentsWindowTest, APartPaidInvoiceBookedAnewAfterAChangeOfHomeCurrencyHoldsTheVATOfWhatIsOpen)
{
    makeRate("Reduced", 6.0);
    Owners* page = customerWithTheDollarAtTwoRates();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00", "Reduced");
    newPayment(*page, "Garden 1", "53.00", "01.09.2025");
    ASSERT_TRUE(dropOnto("Garden 1", "Garden"));
    saveAsGarden();
    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 3118);
    newPayment(*page, "Garden 2", "5.00");
    ASSERT_TRUE(dropOnto("Garden 2", "Garden"));
    ASSERT_EQ(VATCents(), 176 - 88 - 28);

    auto expectShares = [&](long total, long released1, long released2, long held, long open, const char* when) {
        EXPECT_EQ(totalCents("Garden"), total) << when;
        EXPECT_EQ(releasedAndIncome(transaction("Garden 1", 6)).first, released1) << when;
        EXPECT_EQ(releasedAndIncome(transaction("Garden 2", 6)).first, released2) << when;
        EXPECT_EQ(VATCents(), held) << when;
        EXPECT_EQ(openCents("Garden"), open) << when;
    };
    const struct {
        const char* rate;
        const char* button;
        long total, released1, released2, held, open;
    } changes[] = {
        {"Standard", "OKButton", 3560, 271, 87, 260, 1501},
        {nullptr, "OKButton", 3560, 271, 87, 260, 1501},
        {"Standard", "OKButton", 3560, 271, 87, 260, 1501},
        {"Reduced", "CancelButton", 3560, 271, 87, 260, 1501},
    };
    for (const auto& change : changes) {
        const std::string when = std::string(change.rate ? change.rate : "unchanged") + " " + change.button;
        modifyGarden(change.rate, change.button);
        expectShares(change.total, change.released1, change.released2, change.held, change.open, when.c_str());
    }
    // The journal made again after a crash, and the books saved and opened
    // again, book the same.
    crashAndReplay();
    expectShares(3560, 271, 87, 260, 1501, "after a crash");
    saveAndReopen();
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    expectShares(3560, 271, 87, 260, 1501, "opened again");

    page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Garden 3", "15.01");
    ASSERT_TRUE(dropOnto("Garden 3", "Garden"));
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
}

// An invoice of 121.00 (100.00 + 21.00) paid 150.00: 29.00 beyond, the 21.00
// of VAT released. A refund of 10.00 (a payment of -10.00 typed in the
// payment sheet) dropped onto the invoice takes back part of what was paid
// beyond and no VAT; a refund of 50.00 takes back the other 19.00 and opens
// 31.00 of the invoice again, taking back that share of the VAT, 5.38; 31.00
// paid then settles it, and the category reads 0.00 again; dropped again on
// the paid invoice, each is refused; saved and opened again, the same; the
// second refund unlinked, 50.00 is paid beyond and the VAT still adds up, in
// dollars made the home currency too. Before, each refund took back its
// share of the VAT as if nothing had been paid beyond (1.74 for the first,
// on an invoice still paid in full).
TEST_F(PaymentCentsWindowTest, ARefundTakesBackOnlyTheVATOfWhatItOpensAgain)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden paid", "150.00", "Garden"));
    ASSERT_EQ(VATCents(), 0);
    ASSERT_EQ(openCents("Garden"), -2900);

    const struct {
        const char* name;
        const char* amount;
        long released, open, vat;
    } steps[] = {
        {"Refund 1", "-10.00", 0, -1900, 0},
        {"Refund 2", "-50.00", -538, 3100, 538},
        {"Paid again", "31.00", 538, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        newPayment(*page, step.name, step.amount);
        environment.alerts().clear();
        ASSERT_TRUE(dropOnto(step.name, "Garden"));
        // Not told it pays beyond the invoice.
        EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
        EXPECT_EQ(releasedAndIncome(transaction(step.name, 6)).first, step.released);
        EXPECT_EQ(openCents("Garden"), step.open);
        EXPECT_EQ(VATCents(), step.vat);
    }
    // Dropped onto the invoice, paid now, once more: each is refused and
    // stays as it was.
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.name) + " dropped again");
        EXPECT_FALSE(dropOnto(step.name, "Garden"));
        EXPECT_EQ(releasedAndIncome(transaction(step.name, 6)).first, step.released);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
    }

    expectGardenPaidInFullWhenOpenedAgain();

    // The second refund taken off the invoice: 50.00 is paid beyond again,
    // and the payment that settled it releases what the VAT still holds.
    chooseOnRow(false, "Refund 2", "OWNERSUNLINKPAYMENT", true);
    ASSERT_LE(transaction("Refund 2", 6)->mReferenceObjectId().value_or(-1), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Refund 2", 6)).first, 0);
    EXPECT_EQ(openCents("Garden"), -5000);
    EXPECT_EQ(VATCents(), 0);

    // In dollars made the home currency, the refunds and payments still
    // leave nothing of the invoice's VAT behind.
    makeDollars();
    makeDollarsHome();
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "USD");
    EXPECT_EQ(openCents("Garden"), -6173);
    EXPECT_EQ(VATCents(), 0);
}

// The customers' page lists each row's amount as it was typed: "Garden"
// 121.00, its payment 150.00, a refund of 10.00 typed as -10.00 reads
// -10.00 (it read 10.00, as if the customer had paid it), its credit note
// 121.00; so also once the books are saved and opened again.
TEST_F(PaymentCentsWindowTest, TheCustomersPageListsARefundBelowZero)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden paid", "150.00", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Refund", "-10.00", "Garden"));
    ASSERT_NE(creditNoteOfTheGarden(), nullptr);
    for (const char* when : {"as entered", "opened again"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(rowsShown(true), (std::vector<std::string>{"Garden 121.00"}));
        EXPECT_EQ(rowsShown(false),
                  (std::vector<std::string>{"Cancelled 2025000001 121.00", "Garden paid 150.00", "Refund -10.00"}));
        saveAsGarden();
        saveAndReopen();
    }
}

// The same invoice cancelled by its credit note, then paid 60.50 and 30.25
// all the same: neither settles anything nor releases VAT. The credit note
// deleted (Cancel at its question first changes nothing), each releases its
// share, 10.50 and 5.25, also after a crash, and the invoice is 30.25 open;
// paid that, the VAT category reads 0.00, also when the books are
// opened again. Before, the two payments went on releasing nothing: the
// category kept all 21.00 while 90.75 of the invoice was paid, and the last
// payment released it all.
TEST_F(PaymentCentsWindowTest, ACreditNoteDeletedLeavesPaymentsInPartsReleasingTheirShares)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    const std::shared_ptr<CTrnSItem> note = creditNoteOfTheGarden();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Half", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Quarter", "30.25", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Half", 6)).first, 0);
    ASSERT_EQ(releasedAndIncome(transaction("Quarter", 6)).first, 0);
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();

    // Cancel at the question: the credit note stays, and nothing moves.
    chooseOnRow(false, {}, "OWNERSDELETEPAYMENT", false, note);
    ASSERT_NE(note->getSourceItem(), nullptr);
    EXPECT_EQ(releasedAndIncome(transaction("Half", 6)).first, 0);
    EXPECT_FALSE(books().isDocumentEdited());

    deleteOnTheCustomersPage(note);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "deleted" : "made again after a crash");
        EXPECT_EQ(openCents("Garden"), 3025);
        EXPECT_EQ(releasedAndIncome(transaction("Half", 6)), std::make_pair(1050L, 5000L));
        EXPECT_EQ(releasedAndIncome(transaction("Quarter", 6)), std::make_pair(525L, 2500L));
        EXPECT_EQ(VATCents(), 525);
        if (run == 0) crashAndReplay();
    }

    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Rest", "30.25", "Garden"));
    EXPECT_EQ(releasedAndIncome(transaction("Rest", 6)).first, 525);
    EXPECT_EQ(VATCents(), 0);
    expectGardenPaidInFullWhenOpenedAgain();
}

// "Garden" 121.00 paid 60.50 and 30.25 (10.50 and 5.25 of VAT released),
// then cancelled by its credit note, made from its row's menu: the note takes
// back all 21.00 of VAT, and the payments now settle nothing and release
// none, so that the VAT category reads 0.00; also after a crash. The note
// cut, each releases its share again; pasted back, none again; deleted,
// each releases its share. Before, the payments went on releasing their
// 15.75 once the note was made, and again once it was pasted back, and the
// category read -15.75.
TEST_F(PaymentCentsWindowTest, ACreditNoteMadeAfterPaymentsLeavesThemReleasingNothing)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Half", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Quarter", "30.25", "Garden"));
    ASSERT_EQ(VATCents(), 525);
    saveAsGarden();

    const std::shared_ptr<CTrnSItem> note = creditNoteOfTheGarden();
    ASSERT_NE(note, nullptr);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "made" : "made again after a crash");
        EXPECT_EQ(releasedAndIncome(transaction("Half", 6)), std::make_pair(0L, 6050L));
        EXPECT_EQ(releasedAndIncome(transaction("Quarter", 6)), std::make_pair(0L, 3025L));
        EXPECT_EQ(VATCents(), 0);
        if (run == 0) crashAndReplay();
    }

    std::shared_ptr<CTrnSItem> madeAgain;
    for (const auto& item : books().mTransactionArray())
        if (item->mTransactionType() == 4 && item->mReferenceObjectId() == transaction("Garden", 4)->getId())
            madeAgain = item;
    ASSERT_NE(madeAgain, nullptr);
    // Cut (Edit > Cut), each releases its share again; pasted back, none.
    const std::string noteName = madeAgain->getName();
    cut(noteName);
    EXPECT_EQ(releasedAndIncome(transaction("Half", 6)), std::make_pair(1050L, 5000L));
    EXPECT_EQ(VATCents(), 525);
    pasteUntoldWith("Half");
    EXPECT_EQ(releasedAndIncome(transaction("Half", 6)), std::make_pair(0L, 6050L));
    EXPECT_EQ(releasedAndIncome(transaction("Quarter", 6)), std::make_pair(0L, 3025L));
    EXPECT_EQ(VATCents(), 0);

    madeAgain = nullptr;
    for (const auto& item : books().mTransactionArray())
        if (item->mTransactionType() == 4 && item->mReferenceObjectId() == transaction("Garden", 4)->getId())
            madeAgain = item;
    ASSERT_NE(madeAgain, nullptr);
    deleteOnTheCustomersPage(madeAgain);
    EXPECT_EQ(releasedAndIncome(transaction("Half", 6)), std::make_pair(1050L, 5000L));
    EXPECT_EQ(releasedAndIncome(transaction("Quarter", 6)), std::make_pair(525L, 2500L));
    EXPECT_EQ(VATCents(), 525);
}

// An invoice of 121.00 (100.00 + 21.00) cancelled by its credit note, then
// paid 121.00 all the same: the payment settles nothing and releases no VAT.
// The credit note deleted from the customers' page, the invoice is paid in
// full by that payment, which releases the 21.00 of VAT: the category reads
// 0.00. Before, it kept the 21.00 received as VAT invoiced, not yet received.
TEST_F(PaymentCentsWindowTest, ACreditNoteDeletedLeavesThePaymentReleasingTheVATOfItsInvoice)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    const std::shared_ptr<CTrnSItem> note = creditNoteOfTheGarden();
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(VATCents(), 0);

    ASSERT_TRUE(payAndDrop(*page, "Garden paid", "121.00", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Garden paid", 6)).first, 0);
    ASSERT_EQ(VATCents(), 0);

    deleteOnTheCustomersPage(note);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Garden paid", 6)).first, 2100);
    EXPECT_EQ(VATCents(), 0);
    EXPECT_TRUE(books().isDocumentEdited());
}

// An invoice of 121.00 (100.00 + 21.00) paid 60.50, which releases 10.50,
// and then 121.00, which settles the other 60.50 and releases the other
// 10.50. The first payment unlinked from the customers' page (it was another
// invoice's, say) keeps its 60.50 on its own category and releases no VAT;
// the second now pays the invoice in full and releases the 21.00, and the
// VAT category reads 0.00. Before, the unlinked payment went on releasing its
// 10.50 and the other released only 10.50.
TEST_F(PaymentCentsWindowTest, APaymentUnlinkedLeavesTheOneThatPaidBeyondReleasingTheVAT)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden half", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Garden rest", "121.00", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Garden rest", 6)).first, 1050);
    ASSERT_EQ(VATCents(), 0);

    chooseOnRow(false, "Garden half", "OWNERSUNLINKPAYMENT", true);
    ASSERT_LE(transaction("Garden half", 6)->mReferenceObjectId().value_or(-1), 0);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Garden rest", 6)).first, 2100);
    EXPECT_EQ(releasedAndIncome(transaction("Garden half", 6)), std::make_pair(0L, 6050L));
    EXPECT_EQ(VATCents(), 0);
    EXPECT_TRUE(books().isDocumentEdited());
}

// "Garden" 121.00 (100.00 + 21.00 of VAT) paid by two payments of 60.50
// dropped on it; "Unlink Payments" chosen from Garden's row: each payment
// keeps its 60.50 on its own category and releases no VAT, and the VAT
// category holds the 21.00 of Garden, open in full; the same after the
// journal's replay. Before, both went on releasing 10.50 of an invoice they
// no longer settled, and the category held nothing of what is open.
TEST_F(PaymentCentsWindowTest, PaymentsUnlinkedFromTheirInvoiceReleaseNoneOfItsVAT)
{
    Owners* page = gardenPaidInHalves();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();

    chooseOnRow(true, "Garden", "OWNERSUNLINKPAYMENTS");
    ASSERT_LE(transaction("Garden paid 1", 6)->mReferenceObjectId().value_or(-1), 0);
    // Nothing linked any more: the list marks it so.
    EXPECT_EQ(openCents("Garden"), std::lround(kNoLinkedTransactionMarker * 100));
    for (const char* paid : {"Garden paid 1", "Garden paid 2"})
        EXPECT_EQ(releasedAndIncome(transaction(paid, 6)), std::make_pair(0L, 6050L)) << paid;
    EXPECT_EQ(VATCents(), 2100);
    EXPECT_TRUE(books().isDocumentEdited());
    crashAndReplay();
    EXPECT_EQ(releasedAndIncome(transaction("Garden paid 2", 6)), std::make_pair(0L, 6050L));
    EXPECT_EQ(VATCents(), 2100);
}

// Garden (2.50 + 0.53 EUR) paid in full on 10 October by "Paid"; dollars made
// home, Paid releases the VAT Garden is worth in dollars (0.16). "Unlink
// Payments" chosen from Garden's row while dollars are home: Paid releases
// nothing, and the VAT category holds Garden's 0.16, open in full. Euros made
// home again: Paid still releases nothing, and the category holds Garden's
// 0.53. Before, Paid went on releasing, and back home its release was
// valued at its own day's rate, no longer as Garden's VAT line: the month
// of the payment moved between its VAT and its income unsaid.
TEST_F(PaymentCentsWindowTest, APaymentUnlinkedWhileAwayReleasesNoVATWhenEurosAreHomeAgain)
{
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    Owners* page = gardenPaidOnTheTenthOfOctober();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(VATCents(), 0);
    makeDollarsHome();
    ASSERT_EQ(releasedAndIncome(transaction("Paid", 6)).first, 16);

    chooseOnRow(true, "Garden", "OWNERSUNLINKPAYMENTS");
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)).first, 0);
    EXPECT_EQ(VATCents(), 16);
    makeDollarsHome("EUR");
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)).first, 0);
    EXPECT_EQ(VATCents(), 53);
}

// "Garden" 121.00 (100.00 + 21.00 of VAT): 60.50 dropped onto it, then 90.50
// (30.00 beyond). The 60.50 leaves the invoice, unlinked from its row's
// menu, deleted from it, or cut (Edit > Cut): the 90.50 now settles 90.50
// of it and releases that share, 15.71, with 74.79 of income, and the VAT
// category holds 5.29, the VAT of the 30.50 open; the same after the
// journal's replay. Cut and pasted back in its place, both release what they
// did before. The random test's shape too: 60.50 and 75.63, the first
// unlinked, 45.37 open whose VAT is 7.87. Before, the second payment went on
// releasing 10.50, and the category held 10.50. And 60.50 and 60.62, 0.12
// beyond, the first unlinked: the second settles 60.62 and releases 10.52,
// 10.48 held for 60.38 open; before, it went on releasing 10.50, two cents
// it was let miss by.
// "Garden" 121.00 (100.00 + 21.00 of VAT) paid by 60.50 and then 90.50
// (30.00 beyond) dropped onto it. Garden cut (Edit > Cut); while it waits,
// the 60.50 deleted from its row's menu; Garden pasted back: the 90.50 now
// settles 90.50 of it and releases that share, 15.71, with 74.79 of
// income, and the VAT category holds 5.29, the VAT of the 30.50 open, as
// when the payment is deleted with Garden in place (above); the same after
// a crash and the journal's replay, and opened again. Before, the 90.50
// went on releasing 10.50 and the category held nothing of what is open.
TEST_F(PaymentCentsWindowTest, AnInvoicePastedBackAfterAPaymentWasDeletedHasTheOthersReleaseTheirShares)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden half", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Garden rest", "90.50", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Garden rest", 6)), std::make_pair(1050L, 8000L));
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();

    cut("Garden");
    ASSERT_TRUE(transactionsNamed("Garden").empty());
    chooseOnRow(false, "Garden half", "OWNERSDELETEPAYMENT", true);
    ASSERT_TRUE(transactionsNamed("Garden half").empty());
    ASSERT_NE(selectTransaction("Garden rest"), nullptr);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible());
    // Told that it is back without its link with the payment deleted.
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{579});
    const auto expectReleased = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(releasedAndIncome(transaction("Garden rest", 6)), std::make_pair(1571L, 7479L));
        EXPECT_EQ(openCents("Garden"), 3050);
        EXPECT_EQ(VATCents(), 529);
    };
    expectReleased("pasted");
    EXPECT_TRUE(books().isDocumentEdited());
    modifyGarden(nullptr, "OKButton");
    expectReleased("its sheet okayed unchanged");
    crashAndReplay();
    expectReleased("replayed");
    saveAndReopen();
    expectReleased("opened again");
}

struct PaymentLeaving {
    const char* how;
    const char* rest;
    long released, income, open, held;
};

class PaymentLeavesInvoiceTest : public PaymentCentsWindowTest,
                                 public ::testing::WithParamInterface<PaymentLeaving> {};

TEST_P(PaymentLeavesInvoiceTest, TheOthersReleaseTheVATOfWhatTheySettleNow)
{
    const PaymentLeaving& leaves = GetParam();
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden half", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Garden rest", leaves.rest, "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Garden rest", 6)).first, 1050);
    ASSERT_EQ(VATCents(), 0);
    const auto half = releasedAndIncome(transaction("Garden half", 6));
    const auto rest = releasedAndIncome(transaction("Garden rest", 6));
    const long open = openCents("Garden");
    saveAsGarden();

    const std::string how = leaves.how;
    if (how == "unlinked") chooseOnRow(false, "Garden half", "OWNERSUNLINKPAYMENT", true);
    else if (how == "deleted") chooseOnRow(false, "Garden half", "OWNERSDELETEPAYMENT", true);
    else cut("Garden half");
    ASSERT_TRUE(how == "unlinked" || transactionsNamed("Garden half").empty());
    const auto expectReleased = [&] {
        EXPECT_EQ(releasedAndIncome(transaction("Garden rest", 6)), std::make_pair(leaves.released, leaves.income));
        EXPECT_EQ(openCents("Garden"), leaves.open);
        EXPECT_EQ(VATCents(), leaves.held);
    };
    expectReleased();
    EXPECT_TRUE(books().isDocumentEdited());
    crashAndReplay();
    expectReleased();
    if (how != "cut") return;
    // Pasted back in its place, as it was booked: the other releases what
    // it did before the Cut.
    ASSERT_NE(selectTransaction("Garden rest"), nullptr);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    EXPECT_EQ(releasedAndIncome(transaction("Garden half", 6)), half);
    EXPECT_EQ(releasedAndIncome(transaction("Garden rest", 6)), rest);
    EXPECT_EQ(openCents("Garden"), open);
    EXPECT_EQ(VATCents(), 0);
    crashAndReplay();
    EXPECT_EQ(releasedAndIncome(transaction("Garden rest", 6)), rest);
    EXPECT_EQ(VATCents(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, PaymentLeavesInvoiceTest,
                         ::testing::Values(PaymentLeaving{"unlinked", "90.50", 1571, 7479, 3050, 529},
                                           PaymentLeaving{"deleted", "90.50", 1571, 7479, 3050, 529},
                                           PaymentLeaving{"cut", "90.50", 1571, 7479, 3050, 529},
                                           PaymentLeaving{"unlinked", "75.63", 1313, 6250, 4537, 787},
                                           PaymentLeaving{"unlinked", "60.62", 1052, 5010, 6038, 1048}),
                         [](const ::testing::TestParamInfo<PaymentLeaving>& info) {
                             std::string name = std::string(info.param.how) + "Beside" + info.param.rest;
                             std::erase(name, '.');
                             return name;
                         });

// "Garden" 121.00 paid 60.50 and 90.50 (30.00 beyond), then refunded 10.00
// dropped onto it (-20.00 open) or 40.00 (10.00 open again, 1.74 of VAT
// taken back). The refund cut (Edit > Cut) and pasted back comes back
// linked as the drop linked it, untold: the invoice reads as it did and the
// VAT category holds what it did, also after the journal's replay and when
// the books are opened again. Before, Paste said 577 ("paid already") and
// booked the refund as a payment of no invoice: -30.00 open.
struct RefundBack {
    const char* amount;
    long open, held;
};

class RefundCutTest : public PaymentCentsWindowTest, public ::testing::WithParamInterface<RefundBack> {};

TEST_P(RefundCutTest, PastedBackItIsLinkedAsItsDropLinkedIt)
{
    const RefundBack& refund = GetParam();
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden half", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Garden rest", "90.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Refund", refund.amount, "Garden"));
    ASSERT_EQ(openCents("Garden"), refund.open);
    ASSERT_EQ(VATCents(), refund.held);
    const auto released = releasedAndIncome(transaction("Refund", 6));
    saveAsGarden();

    cut("Refund");
    EXPECT_EQ(openCents("Garden"), -3000);
    EXPECT_EQ(VATCents(), 0);
    pasteUntoldWith("Garden rest");
    const auto expectLinked = [&] {
        ASSERT_NE(transaction("Refund", 6), nullptr);
        EXPECT_EQ(transaction("Refund", 6)->mReferenceObjectId(), transaction("Garden", 4)->getId());
        EXPECT_EQ(releasedAndIncome(transaction("Refund", 6)), released);
        EXPECT_EQ(openCents("Garden"), refund.open);
        EXPECT_EQ(VATCents(), refund.held);
    };
    expectLinked();
    crashAndReplay();
    expectLinked();
    saveAndReopen();
    expectLinked();
}

INSTANTIATE_TEST_SUITE_P(Amounts, RefundCutTest,
                         ::testing::Values(RefundBack{"-10.00", -2000, 0}, RefundBack{"-40.00", 1000, 174}),
                         [](const ::testing::TestParamInfo<RefundBack>& info) {
                             return info.param.open < 0 ? std::string("WithinWhatWasPaidBeyond")
                                                        : std::string("BeyondWhatWasPaidBeyond");
                         });

// "Garden" 121.00 (100.00 + 21.00): a refund of 10.00 and a payment of 60.50
// dropped onto it, in either order, leave 70.50 open and its VAT, 12.24, in
// the VAT category: the refund first takes back nothing (nothing was paid),
// and the payment then releases the VAT of the 50.50 it pays of the invoice
// itself. The payment unlinked from its row's menu: 131.00 open and all
// 21.00 held; dropped again, 12.24; the rest paid, nothing; the refund cut
// (Edit > Cut) and pasted back is linked, untold, the invoice paid in full;
// the same after the journal's replay and when the books are opened again.
// Before, a refund dropped first left the payment releasing 10.50, and the
// category held 10.50 for 70.50 open.
class RefundOrderTest : public PaymentCentsWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RefundOrderTest, ARefundAndAPaymentLeaveTheVATOfWhatIsOpenInEitherOrder)
{
    const bool refundFirst = GetParam();
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    // Below nothing, a payment is not offered Fees.
    const std::tuple<const char*, const char*, const char*> refund{"Refund", "-10.00", "Other Income"},
        half{"Garden half", "60.50", "Fees"};
    for (const auto& [name, amount, category] : refundFirst ? std::vector{refund, half} : std::vector{half, refund}) {
        newPayment(*page, name, amount, "10.09.2025", category);
        ASSERT_TRUE(dropOnto(name, "Garden"));
    }
    EXPECT_EQ(openCents("Garden"), 7050);
    EXPECT_EQ(VATCents(), 1224);
    EXPECT_EQ(releasedAndIncome(transaction("Refund", 6)).first, refundFirst ? 0 : -174);
    EXPECT_EQ(releasedAndIncome(transaction("Garden half", 6)).first, refundFirst ? 876 : 1050);

    chooseOnRow(false, "Garden half", "OWNERSUNLINKPAYMENT", true);
    EXPECT_EQ(openCents("Garden"), 13100);
    EXPECT_EQ(VATCents(), 2100);
    EXPECT_EQ(releasedAndIncome(transaction("Refund", 6)).first, 0);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(dropOnto("Garden half", "Garden"));
    EXPECT_EQ(openCents("Garden"), 7050);
    EXPECT_EQ(VATCents(), 1224);
    ASSERT_TRUE(payAndDrop(*page, "Garden rest", "70.50", "Garden"));
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
    saveAsGarden();

    cut("Refund");
    EXPECT_EQ(openCents("Garden"), -1000);
    EXPECT_EQ(VATCents(), 0);
    pasteUntoldWith("Garden rest");
    const auto expectPaid = [&] {
        ASSERT_NE(transaction("Refund", 6), nullptr);
        EXPECT_EQ(transaction("Refund", 6)->mReferenceObjectId(), transaction("Garden", 4)->getId());
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
    };
    expectPaid();
    crashAndReplay();
    expectPaid();
    saveAndReopen();
    expectPaid();
}

INSTANTIATE_TEST_SUITE_P(Orders, RefundOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("RefundFirst") : std::string("PaymentFirst");
                         });

// "Garden" 121.00 cancelled by its credit note, made from its row's menu,
// and then a refund of 10.00 dropped onto it: the note took back all its VAT,
// the refund takes back none, and the VAT category reads 0.00; also after a
// crash. Before, the refund took back 1.74 of the VAT of an invoice no longer
// owed, and the category held it.
TEST_F(PaymentCentsWindowTest, ARefundOfAnInvoiceItsCreditNoteCancelsTakesBackNoVAT)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(creditNoteOfTheGarden(), nullptr);
    saveAsGarden();
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Refund", "-10.00", "10.09.2025", "Other Income");
    ASSERT_TRUE(dropOnto("Refund", "Garden"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "dropped" : "made again after a crash");
        EXPECT_EQ(releasedAndIncome(transaction("Refund", 6)), std::make_pair(0L, -1000L));
        EXPECT_EQ(VATCents(), 0);
        if (run == 0) crashAndReplay();
    }
}

// "Garden" 121.00 paid 60.50 ("Half"), then refunded 10.00 (70.50 open, 1.74
// of VAT taken back). "Half" split from its row's menu into 30.25 and 30.25:
// the part kept settles 30.25 and releases 5.25, the refund after it still
// takes back 1.74, and the VAT category holds 17.49, the VAT of the 100.75
// open; the same after the journal's replay. Before, the part kept counted
// the refund linked after it as opened before it, released 3.51, and the
// category held 19.23.
TEST_F(PaymentCentsWindowTest, APaymentSplitBeforeARefundReleasesItsShareInTheOrderTheyWereLinked)
{
    ASSERT_TRUE(paidHalfAndRefundedSaved("Half"));
    split("Half", "30.25");
    const auto expectShares = [&] {
        std::shared_ptr<CTrnSItem> kept;
        for (const auto& item : books().mTransactionArray())
            if (item->getName() == "Half" && item->mReferenceObjectId() == transaction("Garden", 4)->getId())
                kept = item;
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(releasedAndIncome(kept).first, 525);
        EXPECT_EQ(releasedAndIncome(transaction("Refund", 6)).first, -174);
        EXPECT_EQ(openCents("Garden"), 10075);
        EXPECT_EQ(VATCents(), 1749);
    };
    expectShares();
    crashAndReplay();
    expectShares();
}

// "Garden" 121.00 paid 60.50, then refunded 10.00 (70.50 open, 1.74 of VAT
// taken back); the refund cut (Edit > Cut), and the invoice paid in full by
// another 60.50 meanwhile. Edit > Paste: the refund is linked again, as a
// drop onto the paid invoice links it, untold, and takes back 1.74 again:
// 10.00 open and its VAT held. Before, Paste said 577 ("paid already") and
// booked the refund as a payment of no invoice.
TEST_F(PaymentCentsWindowTest, ARefundPastedOntoAnInvoicePaidMeanwhileTakesBackAsItsDropDoes)
{
    ASSERT_TRUE(paidHalfAndRefundedSaved("Garden half"));
    cut("Refund");
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Paid meanwhile", "60.50", "Garden"));
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);

    pasteUntoldWith("Paid meanwhile");
    const auto expectTakenBack = [&] {
        ASSERT_NE(transaction("Refund", 6), nullptr);
        EXPECT_EQ(transaction("Refund", 6)->mReferenceObjectId(), transaction("Garden", 4)->getId());
        EXPECT_EQ(releasedAndIncome(transaction("Refund", 6)).first, -174);
        EXPECT_EQ(openCents("Garden"), 1000);
        EXPECT_EQ(VATCents(), 174);
    };
    expectTakenBack();
    crashAndReplay();
    expectTakenBack();
}

// "Garden" 121.00 paid 150.00 (releasing its 21.00 of VAT) and 130.00 beyond
// (releasing none); dollars made home; the first payment cut: the second
// settles the invoice and releases the VAT; pasted back, the first releases
// it again and the second nothing: the category reads 0.00, also after a
// crash. Before, typed in euros while dollars were home, the second kept
// releasing it beside the first, and the category read minus the VAT.
TEST_F(PaymentCentsWindowTest, APaymentCutAndPastedBackAfterAChangeOfHomeCurrencyReleasesTheVATOnce)
{
    makeDollars();
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "First", "150.00", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Second", "130.00", "Garden"));
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();
    makeDollarsHome();
    ASSERT_EQ(VATCents(), 0);
    const long open = openCents("Garden");
    cut("First");
    EXPECT_EQ(VATCents(), 0);
    pasteUntoldWith("Second");
    const auto expectReleasedOnce = [&](const char* when) {
        EXPECT_EQ(VATCents(), 0) << when;
        EXPECT_EQ(releasedAndIncome(transaction("Second", 6)).first, 0) << when;
        EXPECT_EQ(openCents("Garden"), open) << when;
    };
    expectReleasedOnce("pasted");
    crashAndReplay();
    expectReleasedOnce("after a crash");
}

// "Garden" 121.00 refunded 10.00 before anything was paid: the refund takes
// back no VAT, 131.00 open. The refund cut (Edit > Cut), 60.50 paid meanwhile
// (10.50 of VAT released), the refund pasted: back where it stood, before the
// payment, it takes back nothing, as its sheet shows, and the payment makes
// good the 10.00 it took beyond and releases the share of the 50.50 it
// settles, 8.76: 70.50 open and 12.24 held, the VAT of what is open, also
// after a crash and opened again. Before, the refund took back 1.74 as if it
// came last, the payment settled after it all the same, and 13.98 was held.
TEST_F(PaymentCentsWindowTest, ARefundCutBeforeAPaymentAndPastedBackTakesBackWhatIsOpenWhereItStood)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Refund", "-10.00", "Garden"));
    ASSERT_EQ(VATCents(), 2100);
    saveAsGarden();
    cut("Refund");
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Half", "60.50", "Garden"));
    ASSERT_EQ(VATCents(), 1050);

    // The Paste sheet shows what the Paste books.
    ASSERT_NE(selectTransaction("Half"), nullptr);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(categoryLinesShown(*sheet),
              (std::vector<std::string>{"Fees -10.00", "VAT Invoiced, Not Yet Received : Standard 0.00"}));
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    const auto expectOpenVATHeld = [&](const char* when) {
        EXPECT_EQ(openCents("Garden"), 7050) << when;
        EXPECT_EQ(VATCents(), 1224) << when;
        EXPECT_EQ(releasedAndIncome(transaction("Refund", 6)).first + releasedAndIncome(transaction("Half", 6)).first,
                  2100 - 1224)
            << when;
    };
    expectOpenVATHeld("pasted");
    crashAndReplay();
    expectOpenVATHeld("after a crash");
    saveAndReopen();
    expectOpenVATHeld("opened again");
}

// "Garden" 121.00 (100.00 + 21.00) paid 60.50 by a drop, then opened from its
// row's menu and okayed with its payment registered: the payment booked pays
// the 60.50 still open, is listed among the invoice's payments and releases
// its 10.50, so that the invoice is paid and the VAT category reads 0.00;
// unlinked again from its row's menu, the first payment releases its share
// as before. Before, the payment was booked for the invoice's whole 121.00,
// paid 60.50 beyond, and was missing from the invoice's list of payments.
TEST_F(PaymentCentsWindowTest, APaymentRegisteredForAPartPaidInvoicePaysWhatIsOpen)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden half", "60.50", "Garden"));
    ASSERT_EQ(VATCents(), 1050);
    saveAsGarden();

    chooseOnRow(true, "Garden", "OWNERSMODIFYINVOICE");
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    auto* paid = outlet<QCheckBox>(*sheet, "registerPaymentCheckbox");
    ASSERT_TRUE(paid->isEnabled());
    QTest::mouseClick(paid, Qt::LeftButton);
    auto* categories = outlet<QComboBox>(*sheet, "paymentCategoryPopup");
    clickPopupEntry(categories, "Fees");
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());

    std::shared_ptr<CTrnSItem> registered;
    for (const auto& item : books().mTransactionArray())
        if (item->mTransactionType() == 6 && item->getName() != "Garden half") registered = item;
    ASSERT_NE(registered, nullptr);
    const auto expectPaid = [&] {
        const std::shared_ptr<CTrnSItem> invoice = transaction("Garden", 4);
        EXPECT_EQ(std::lround(registered->mLocalAmount().value_or(0) * 100), 6050);
        EXPECT_EQ(registered->mReferenceObjectId(), invoice->getId());
        const auto extension = business::invoiceForTransaction(business(), *invoice);
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(extension->paymentTransactionIdArray().size(), 2u);
        EXPECT_EQ(releasedAndIncome(registered), std::make_pair(1050L, 5000L));
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
    };
    expectPaid();
    EXPECT_TRUE(books().isDocumentEdited());
    crashAndReplay();
    registered = transaction(registered->getName(), 6);
    expectPaid();

    chooseOnRow(false, "Garden half", "OWNERSUNLINKPAYMENT", true);
    EXPECT_EQ(openCents("Garden"), 6050);
    EXPECT_EQ(VATCents(), 1050);
}

// "Garden" 121.00 paid in two halves whose own category is the rate's VAT
// category itself (booked by their command, as the journal holds them, and
// each dropped onto the invoice): each half books 50.00 there and releases
// its 10.50, the second as the first. Before, the second counted the first's
// 50.00 as VAT released already and booked -100.00 and +39.50.
TEST_F(PaymentCentsWindowTest, PaymentsBookedOnTheVATCategoryEachReleaseTheirShare)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(VATCategories().size(), 1u);
    const long vat = *VATCategories().begin();
    const std::shared_ptr<CAcoWItem> customer = books().getAccountOwnerItemForName("Brightwater");
    ASSERT_NE(customer, nullptr);
    const auto lines = [&](const std::string& name) {
        std::vector<long> cents;
        for (const auto& line : transaction(name, 6)->mForList()) {
            EXPECT_EQ(line->account(), vat);
            cents.push_back(std::lround(line->getLocalAmount().value_or(0) * 100));
        }
        return cents;
    };
    for (const char* half : {"First half", "Second half"}) {
        SCOPED_TRACE(half);
        arguments::PaymentArguments payment;
        payment.paymentName = half;
        payment.thirdPartyId = long(customer->getId().value_or(-1));
        payment.paymentAmount = 60.50;
        payment.paymentCategoryId = vat;
        payment.paymentDate = 20250910;
        payment.paymentOwnerType = arguments::kOwnerTypeCustomer;
        ASSERT_GT(books().commandExecutor().executeCommand(44, nullptr, payment), 0);
        settle();
        ASSERT_TRUE(dropOnto(half, "Garden"));
        EXPECT_EQ(lines(half), (std::vector<long>{-5000, -1050}));
    }
    EXPECT_EQ(openCents("Garden"), 0);
}

// "Garden" 121.00 paid 150.00 on an expense category, "Charges" (booked by
// its command, as the journal holds it) and dropped onto the invoice: it
// settles 121.00, releases the 21.00 of VAT, and books what it settles less
// that VAT and the 29.00 it pays beyond alike on its category, by its kind:
// -129.00. Before, the 29.00 beyond was booked the other way round (-71.00),
// and the payment's lines came to 92.00 for the 150.00 it paid.
TEST_F(PaymentCentsWindowTest, WhatAPaymentPaysBeyondCountsOnItsExpenseCategoryAsWhatItSettles)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    arguments::CategoryParameters charges;
    charges.name = "Charges";
    for (ArrayIndexT i = 1; i <= ArrayIndexT(books().accounting()->mMasterExpenseTypeList->GetCount()); ++i)
        if (auto* group = dynamic_cast<CMasterExpenseType*>(books().accounting()->mMasterExpenseTypeList->ObjectAt(i));
            group && group->Get_mMasterExpenseType() == group_kind::kExpense) {
            charges.mParentId = group->Get_Id();
            charges.mMasterTypeId = group_kind::kExpense;
        }
    ASSERT_TRUE(charges.mParentId);
    ASSERT_GT(books().commandExecutor().executeCommand(15, nullptr, charges), 0);
    const std::shared_ptr<CAcoWItem> customer = books().getAccountOwnerItemForName("Brightwater");
    ASSERT_NE(customer, nullptr);
    arguments::PaymentArguments payment;
    payment.paymentName = "Paid beyond";
    payment.thirdPartyId = long(customer->getId().value_or(-1));
    payment.paymentAmount = 150.00;
    payment.paymentCategoryId = long(books().accounting()->GetExpenseTypeForName("Charges")->Get_Id());
    payment.paymentDate = 20250910;
    payment.paymentOwnerType = arguments::kOwnerTypeCustomer;
    ASSERT_GT(books().commandExecutor().executeCommand(44, nullptr, payment), 0);
    settle();
    ASSERT_TRUE(dropOnto("Paid beyond", "Garden"));
    std::vector<long> lines;
    for (const auto& line : transaction("Paid beyond", 6)->mForList())
        lines.push_back(std::lround(line->getLocalAmount().value_or(0) * 100));
    EXPECT_EQ(lines, (std::vector<long>{-12900, -2100}));
    EXPECT_EQ(VATCents(), 0);
}

// "Garden" 121.00 paid 60.50 ("Garden half") and 60.50; the half cut (Edit >
// Cut) and the invoice paid by another 60.50 meanwhile. Edit > Paste: the
// sheet it opens lists the lines the Paste books, one line of 60.50 on Fees
// and no VAT release; okayed, 577 tells why, the payment books what the
// sheet showed and the VAT category reads 0.00. Before, the sheet listed the
// 50.00 and the 10.50 released of the VAT, which the Paste did not book.
TEST_F(PaymentCentsWindowTest, ThePasteSheetOfAPaymentWhoseInvoiceWasPaidShowsWhatItBooks)
{
    Owners* page = customerInvoicedForTheGarden();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Garden half", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Garden rest", "60.50", "Garden"));
    cut("Garden half");
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Paid meanwhile", "60.50", "Garden"));
    ASSERT_EQ(openCents("Garden"), 0);

    ASSERT_NE(selectTransaction("Garden rest"), nullptr);
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(categoryLinesShown(*sheet), std::vector<std::string>{"Fees 60.50"});
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{577});
    EXPECT_EQ(releasedAndIncome(transaction("Garden half", 6)), std::make_pair(0L, 6050L));
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
}

// Dollars home, a customer invoiced 100.00 + 21.00 in dollars and two
// payments of 60.50 dollars received. Euros made home, both dropped onto the
// invoice release its VAT in euros; then a new rate of the dollar from August
// on, and dollars home once more. Each payment is still worth its 60.50
// dollars, and its release follows it: the invoice is paid in full and the
// VAT category reads 0.00. Before, the releases came back at the new rate,
// 11.34 for the 21.00 invoiced, and the category kept 9.66.
TEST_F(PaymentCentsWindowTest, PaymentsInTheNewHomeCurrencyReleaseTheVATTheyPaidAfterANewRate)
{
    makeRate("Standard", 21.0);
    makeDollars();
    std::optional<int> dollar;
    for (const auto& item : books().mCurrencyArray())
        if (item->mShortName() == "USD") dollar = item->getId();
    makeDollarsHome();
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    newPayment(*page, "Garden half", "60.50");
    newPayment(*page, "Garden rest", "60.50");

    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "EUR");
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(dropOnto("Garden half", "Garden"));
    ASSERT_TRUE(dropOnto("Garden rest", "Garden"));
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);

    rateFromAugust(dollar);
    makeDollarsHome();
    EXPECT_EQ(totalCents("Garden"), 12100);
    EXPECT_EQ(openCents("Garden"), 0);
    const long half = releasedAndIncome(transaction("Garden half", 6)).first;
    const long rest = releasedAndIncome(transaction("Garden rest", 6)).first;
    EXPECT_EQ(half + rest, 2100) << half << " + " << rest;
    EXPECT_NEAR(half, 1050, 1);
    EXPECT_EQ(VATCents(), 0);

    expectGardenPaidInFullWhenOpenedAgain();
}

// Dollars home, "Garden" invoiced 100.12 + 21.03 in dollars and a refund
// of 10.00 dollars dropped onto it: it releases no VAT and leaves 131.15
// open. Euros made home, the open amount paid in euros and dropped onto it
// releases the 17.04 euros its VAT is worth. Dollars home again (and again
// after euros once more), that comes back as 21.04 dollars, a cent beside
// the 21.03 invoiced: the payment that settled the invoice releases the
// 21.03, as it does where no refund was linked; so too when the journal is
// made again after a crash. Before, the refund had the settling payment owe more than the
// invoice's VAT, the cent looked like no rounding, and the category kept it.
TEST_F(PaymentCentsWindowTest, AnInvoiceRefundedAndPaidInAnotherHomeCurrencyLeavesNoCentOfVAT)
{
    Owners* page = customerInDollarBooks();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.12");
    ASSERT_EQ(totalCents("Garden"), 12115);
    ASSERT_TRUE(payAndDrop(*page, "Refund", "-10.00", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Refund", 6)).first, 0);
    ASSERT_EQ(openCents("Garden"), 13115);

    saveAsGarden();

    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), "EUR");
    page = customersPage();
    ASSERT_NE(page, nullptr);
    const long open = openCents("Garden");
    const std::string amount = std::to_string(open / 100) + "." + (open % 100 < 10 ? "0" : "") + std::to_string(open % 100);
    // The refund on "Fees" turned it into an expense the payment sheet no
    // longer offers.
    newPayment(*page, "Garden paid", amount.c_str(), "10.09.2025", "Other Income");
    ASSERT_TRUE(dropOnto("Garden paid", "Garden"));
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);

    makeDollarsHome();
    EXPECT_EQ(totalCents("Garden"), 12115);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(releasedAndIncome(transaction("Garden paid", 6)).first, 2103);
    EXPECT_EQ(VATCents(), 0);
    // There and back once more.
    makeDollarsHome("EUR");
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
    makeDollarsHome();
    EXPECT_EQ(releasedAndIncome(transaction("Garden paid", 6)).first, 2103);
    EXPECT_EQ(VATCents(), 0);
    crashAndReplay();
    EXPECT_EQ(releasedAndIncome(transaction("Garden paid", 6)).first, 2103);
    EXPECT_EQ(VATCents(), 0);
    expectGardenPaidInFullWhenOpenedAgain();
}

// Three supplier invoices of the amount at the rate "Half", of which 50 % is
// recoverable, typed in the invoice sheet on the suppliers' page: the sheet
// proposes `vat`; the listing shows `perLine` on each line and `total` in
// all, nothing of `notTotal`, the period row the same total, and the
// declaration file it as `declared`.
void PaymentCentsWindowTest::expectPartlyRecoverableDeclaredPerLine(double rate, const char* amount, const char* vat,
                                                                    const char* perLine, const char* total,
                                                                    const char* notTotal, const char* declared)
{
    makeRate("Half", rate, 50.0);
    ASSERT_NE(makeSupplier(), nullptr);
    Owners* page = nullptr;
    for (const char* name : {"Paper 1", "Paper 2", "Paper 3"}) {
        page = showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2);
        ASSERT_NE(page, nullptr);
        page->selectOwner(Owners::Tab::Suppliers, books().getAccountOwnerItemForName("Paper & Co").get());
        settle();
        contextItem(page->pair(false).leftTable(), "OWNERSNEWINVOICE");
        auto* invoice = page->invoiceSheet();
        ASSERT_TRUE(invoice && invoice->isVisible());
        typeInto(outlet(*invoice, "invoiceNameField"), name);
        typeInto(outlet(*invoice, "invoiceDateField"), "01.09.2025");
        typeInto(outlet(*invoice, "invoiceAmountField"), amount);
        auto* rates = outlet<QComboBox>(*invoice, "VATRate1Popup");
        rates->setCurrentIndex(rates->findText("Half", Qt::MatchStartsWith));
        QTest::keyClick(outlet(*invoice, "invoiceAmountField"), Qt::Key_Tab);
        EXPECT_EQ(outlet<QLineEdit>(*invoice, "VAT1AmountField")->text(), vat);
        click(*invoice, "OKButton");
        settle();
        ASSERT_FALSE(invoice->isVisible()) << name;
    }

    auto* setup = showPage<business::GXBusinessSetupViewController>("VAT Periods", 2);
    ASSERT_NE(setup, nullptr);
    setup->selectSubPage(fourCC("VatP"));
    settle();
    const auto quarter = business::VATPeriodAtDate(business(), 20250901);
    ASSERT_NE(quarter, nullptr);
    setup->selectVATPeriod(quarter.get());
    settle();
    QTableWidget& periods = *setup->VATPeriodTable();
    const int selected = periods.currentRow();
    ASSERT_GE(selected, 0);
    std::set<std::string> row;
    for (int column = 4; column < periods.columnCount(); ++column)
        if (periods.item(selected, column)) row.insert(periods.item(selected, column)->text().toStdString());
    EXPECT_TRUE(row.count(total)) << ::testing::PrintToString(row);

    // The detail listing: each line, the per-rate and grand totals; then per VAT id.
    for (const auto listing : {business::GXBusinessSetupViewController::Listing::Detail,
                               business::GXBusinessSetupViewController::Listing::PerRate,
                               business::GXBusinessSetupViewController::Listing::PerVATId}) {
        setup->setListing(listing);
        settle();
        const auto contents = setup->VATReportView()->mReportContents();
        ASSERT_TRUE(contents);
        std::multiset<std::string> listed;
        for (std::size_t i = 0; i < contents->count(); ++i)
            for (std::size_t column = 0; column < contents->objectAtIndex(i).countOfReportColumns(); ++column)
                listed.insert(contents->objectAtIndex(i).reportColumnAtIndex(column).mValue());
        EXPECT_TRUE(listed.count(total)) << int(listing) << ": " << ::testing::PrintToString(listed);
        EXPECT_FALSE(listed.count(notTotal)) << int(listing) << ": " << ::testing::PrintToString(listed);
        if (listing == business::GXBusinessSetupViewController::Listing::Detail) {
            EXPECT_EQ(listed.count(perLine), 3u) << ::testing::PrintToString(listed);
        }
    }

    const std::string declaration = writtenVATDeclaration(*setup->controlledView(), QStringLiteral("q3"));
    EXPECT_NE(declaration.find("<VATPAID>" + std::string(declared) + "</VATPAID>"), std::string::npos) << declaration;
}

// A rate of 21 % of which 50 % is recoverable; three supplier invoices of
// 44.50 + 9.35 of VAT. Each line's deductible VAT is 4.675, declared 4.68:
// the listing shows 4.68 on each line and 14.04 in all, and the period row
// and the declaration file the same cents as the listing.
TEST_F(PaymentCentsWindowTest, PartlyRecoverableVATIsDeclaredInTheCentsOfEachLine)
{
    expectPartlyRecoverableDeclaredPerLine(21.0, "44.50", "9.35", "4.68", "14.04", "14.03", "14.04");
}

// Books whose home currency has no decimals (as books from another program
// may keep it): three supplier invoices of 4,250 + 935 of VAT at 22 %, half
// of it recoverable. Each line's deductible VAT is 467.5, declared 468 as a
// person declares it, 1,404 in all. Before, 467.50 three times and 1,402.50.
TEST_F(PaymentCentsWindowTest, PartlyRecoverableVATIsDeclaredInTheHomeCurrencysUnits)
{
    auto* home = dynamic_cast<CCurrency*>(books().getHomeCurrency()->getSourceItem());
    ASSERT_NE(home, nullptr);
    home->Put_mAllowDecimals(0);
    expectPartlyRecoverableDeclaredPerLine(22.0, "4250", "935.00", "468.00", "1,404.00", "1,402.50", "1404.00");
}

// Books in euros, a dollar worth 0.80 EUR; "Garden" 121.00 (100.00 + 21 %)
// paid by two payments of 60.50 dropped onto it; dollars made home in
// Settings. Garden is worth 151.25 and each payment 75.625: the one that
// settled it is worth 75.63, so that Garden stays paid (0.00 open), its
// payments release its 26.25 of VAT, the receivable reads only the 27.50 USD
// (22.00 EUR) "Shed" holds open, and no "Rounding Errors" is booked; the
// invoice's Modify sheet offers no payment to register, and a payment of 1.00
// dropped onto it is told the invoice is paid (and stays on the receivable,
// unlinked). So after euros home and dollars again, a crash and its replay,
// and a save and reopen.
// Before, each payment was 75.62, Garden 0.01 open and its receivable -0.01,
// and a "Rounding Errors" of 0.01 was booked on Cash, kept in euros.
TEST_F(PaymentCentsWindowTest, AnInvoicePaidInHalvesStaysPaidWhenTheHomeCurrencyChanges)
{
    Owners* page = gardenPaidInHalves();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(openCents("Garden"), 0);
    newInvoice(*page, "Shed", "100.00");
    ASSERT_TRUE(payAndDrop(*page, "Shed paid", "99.00", "Shed"));
    ASSERT_EQ(openCents("Shed"), 2200);
    const auto receivable =
        static_cast<ObjectIdT>(books().getAccountOwnerItemForName("Brightwater")->openDebitInvoiceAccount().value_or(0));
    saveAsGarden();

    // What Garden's payments release of its VAT, in cents.
    const auto releasedOfGarden = [&] {
        return releasedAndIncome(transaction("Garden paid 1", 6)).first +
               releasedAndIncome(transaction("Garden paid 2", 6)).first;
    };
    // `unlinked`: the cents of payments on the receivable not linked to Garden.
    const auto expectPaid = [&](const char* when, long unlinked = 0) {
        SCOPED_TRACE(when);
        EXPECT_EQ(totalCents("Garden"), 15125);
        EXPECT_EQ(openCents("Garden"), 0);
        std::multiset<long> payments;
        for (const char* name : {"Garden paid 1", "Garden paid 2"})
            if (const auto payment = transaction(name, 6))
                payments.insert(std::lround(payment->mLocalAmount().value_or(0) * 100));
        EXPECT_EQ(payments, (std::multiset<long>{7562, 7563}));
        // The customers' page reads the same.
        const std::vector<std::string> invoices = rowsShown(true), paid = rowsShown(false);
        EXPECT_EQ(std::count(invoices.begin(), invoices.end(), "Garden 151.25"), 1) << ::testing::PrintToString(invoices);
        std::multiset<std::string> gardenPaid;
        for (const std::string& row : paid)
            if (row.starts_with("Garden paid ")) gardenPaid.insert(row.substr(row.rfind(' ') + 1));
        EXPECT_EQ(gardenPaid, (std::multiset<std::string>{"75.62", "75.63"})) << ::testing::PrintToString(paid);
        const CAccount* account = books().accounting()->GetAccountForID(receivable);
        ASSERT_NE(account, nullptr);
        // What Shed holds open, 22.00 EUR, is 27.50 USD.
        EXPECT_EQ(openCents("Shed"), 2750);
        EXPECT_EQ(std::lround(account->Get_mLocalBalance() * 100), unlinked - 2750);
        EXPECT_EQ(releasedOfGarden(), 2625);
        EXPECT_TRUE(transactionsNamed("Rounding Errors").empty());

        page = customersPage();
        ASSERT_NE(page, nullptr);
        chooseOnRow(true, "Garden", "OWNERSMODIFYINVOICE");
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        EXPECT_FALSE(outlet<QCheckBox>(*sheet, "registerPaymentCheckbox")->isEnabled());
        click(*sheet, "CancelButton");
        settle();
    };
    makeDollarsHome();
    expectPaid("dollars home");

    newPayment(*customersPage(), "Garden again", "1.00", "12.09.2025");
    environment.alerts().clear();
    EXPECT_FALSE(dropOnto("Garden again", "Garden"));
    ASSERT_EQ(environment.alerts().records().size(), 1u);
    EXPECT_NE(environment.alerts().records()[0].alert.message.find("paid already"), std::string::npos)
        << environment.alerts().records()[0].alert.message;
    EXPECT_LE(transaction("Garden again", 6)->mReferenceObjectId().value_or(0), 0);
    expectPaid("a payment dropped onto it", 100);

    makeDollarsHome("EUR");
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(openCents("Shed"), 2200);
    EXPECT_EQ(releasedOfGarden(), 2100);
    makeDollarsHome();
    expectPaid("euros home and dollars again", 100);
    crashAndReplay();
    expectPaid("replayed", 100);
    saveAndReopen();
    expectPaid("opened again", 100);
}

// Garden 121.00 EUR (100.00 + 21 %) is 193.60 once dollars (0.625 EUR) are
// home; eight payments typed in dollars and dropped onto it pay it in full,
// seven of 24.21 and one of 24.13. Then Swiss francs (0.50 EUR) are made
// home: Garden is 242.00, each payment's francs round down a quarter of a
// cent, and the one that settled Garden takes the 0.02 they leave to keep
// it paid. Every payment's lines, on Fees and on VAT, come to what it paid.
// Before, the settling payment's line on Fees stayed where it was
// converted, and its categories held 0.02 less than it paid.
TEST_F(PaymentCentsWindowTest, APaymentTakingTwoCentsAtAChangeOfHomeCurrencyBooksThemOnItsOwnCategory)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.625);
    makeCurrency("CHF", "Swiss Franc", 1, 0.5);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    makeDollarsHome();
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(totalCents("Garden"), 19360);
    std::vector<std::string> payments;
    for (int i = 1; i <= 8; ++i) {
        payments.push_back("Garden paid " + std::to_string(i));
        ASSERT_TRUE(payAndDrop(*page, payments.back(), i < 8 ? "24.21" : "24.13", "Garden"));
    }
    ASSERT_EQ(openCents("Garden"), 0);
    saveAsGarden();

    const auto expectPaid = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(totalCents("Garden"), 24200);
        EXPECT_EQ(openCents("Garden"), 0);
        long paid = 0;
        for (const std::string& name : payments) {
            const auto payment = transaction(name, 6);
            ASSERT_NE(payment, nullptr) << name;
            const long cents = std::lround(payment->mLocalAmount().value_or(0) * 100);
            paid += cents;
            const auto [released, income] = releasedAndIncome(payment);
            EXPECT_EQ(released + income, cents) << name;
        }
        EXPECT_EQ(paid, 24200);
    };
    makeDollarsHome("CHF");
    expectPaid("francs home");
    crashAndReplay();
    expectPaid("crash and replay");
}

// The same on the suppliers' page: "Paper" 121.00 (100.00 + 21 %) paid by
// two payments of 60.50 on "Other Expenses" typed in the payment sheet and
// dropped onto it; dollars made home. The invoice stays paid and its payable
// reads 0.00, with no "Rounding Errors", and the payment that settled it,
// worth 75.63 now, holds that on its one line; so after a save and reopen.
// Before, that line, on a category of an expense kind, moved the other way
// from its total: 75.61.
TEST_F(PaymentCentsWindowTest, ASupplierInvoicePaidInHalvesStaysPaidWhenTheHomeCurrencyChanges)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.80);
    const std::shared_ptr<CAcoWItem> supplier = makeSupplier();
    ASSERT_NE(supplier, nullptr);
    const auto payable = static_cast<ObjectIdT>(supplier->openCreditInvoiceAccount().value_or(0));
    const auto suppliersPage = [&] { return this->suppliersPage("Paper & Co"); };
    Owners* page = suppliersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Paper", "100.00", "Standard", false);
    if (HasFailure()) return;
    for (const char* name : {"Paper paid 1", "Paper paid 2"}) {
        page = suppliersPage();
        ASSERT_NE(page, nullptr);
        contextItem(page->pair(false).rightTable(), "OWNERSNEWPAYMENT");
        auto* sheet = page->paymentSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "paymentNameField"), name);
        typeInto(outlet(*sheet, "paymentDateField"), "10.09.2025");
        typeInto(outlet(*sheet, "paymentAmountField"), "60.50");
        auto* categories = outlet<QComboBox>(*sheet, "paymentCategoryPopup");
        clickPopupEntry(categories, "Other Expenses");
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << name;
        auto& pair = page->pair(false);
        std::unique_ptr<QMimeData> dragged(
            pair.mimeDataForPaymentRow(rowOf(pair.rightTableArrayController(), {}, transaction(name, 7))));
        ASSERT_TRUE(dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(), "Paper")));
        settle();
    }
    const auto expectPaid = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::shared_ptr<CTrnSItem> paper = transaction("Paper", 5);
        ASSERT_NE(paper, nullptr);
        paper->setAmountOfDebtNotYetReplenishedByUs();
        EXPECT_EQ(std::lround(paper->amountOfDebtNotYetReplenishedByUs().value_or(NAN) * 100), 0);
        EXPECT_EQ(std::lround(books().accounting()->GetAccountForID(payable)->Get_mLocalBalance() * 100), 0);
        EXPECT_TRUE(transactionsNamed("Rounding Errors").empty());
        // Each payment's one line on Other Expenses holds what it paid.
        for (const char* name : {"Paper paid 1", "Paper paid 2"})
            if (const auto payment = transaction(name, 7)) {
                long onCategories = 0;
                for (const auto& line : payment->mForList())
                    onCategories += std::lround(line->getLocalAmount().value_or(0) * 100);
                EXPECT_EQ(onCategories, std::lround(payment->mLocalAmount().value_or(0) * 100)) << name;
            }
    };
    expectPaid("in euros");
    booksPath = folder.filePath("Paper.books");
    controller.saveAs(window());
    settle();
    makeDollarsHome();
    expectPaid("dollars home");
    saveAndReopen();
    expectPaid("opened again");
}

// As above without VAT: "Garden" 121.00, paid by two payments of 60.50 on
// "Fees", dollars made home. The payment that settled it is worth 75.63, and
// its single line on Fees as well: Fees holds the 151.25 paid. Before, that
// line stayed 75.62 and Fees held 151.24 beside the 151.25 paid.
TEST_F(PaymentCentsWindowTest, APaymentWithoutVATTakesTheCentOnItsCategoryWhenTheHomeCurrencyChanges)
{
    makeCurrency("USD", "US Dollar", 1, 0.80);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "121.00", "");
    ASSERT_TRUE(payAndDrop(*page, "Garden paid 1", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Garden paid 2", "60.50", "Garden"));
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(categoryCents(fees()), 12100);
    saveAsGarden();

    const auto expectPaid = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(totalCents("Garden"), 15125);
        EXPECT_EQ(openCents("Garden"), 0);
        long paid = 0;
        for (const char* name : {"Garden paid 1", "Garden paid 2"})
            if (const auto payment = transaction(name, 6)) {
                const long total = std::lround(payment->mLocalAmount().value_or(0) * 100);
                paid += total;
                // Each payment's own line holds what it paid.
                long onCategories = 0;
                for (const auto& line : payment->mForList())
                    onCategories += std::lround(line->getLocalAmount().value_or(0) * 100);
                EXPECT_EQ(onCategories, total) << name;
            }
        EXPECT_EQ(paid, 15125);
        EXPECT_EQ(categoryCents(fees()), 15125);
        EXPECT_TRUE(transactionsNamed("Rounding Errors").empty());
    };
    makeDollarsHome();
    expectPaid("dollars home");
    makeDollarsHome("EUR");
    EXPECT_EQ(openCents("Garden"), 0);
    long paidInEuros = 0;
    for (const char* name : {"Garden paid 1", "Garden paid 2"})
        if (const auto payment = transaction(name, 6)) paidInEuros += std::lround(payment->mLocalAmount().value_or(0) * 100);
    EXPECT_EQ(categoryCents(fees()), paidInEuros);
    makeDollarsHome();
    expectPaid("euros home and dollars again");
    crashAndReplay();
    expectPaid("replayed");
    saveAndReopen();
    expectPaid("opened again");
}

// Books in dollars, the euro at 1.00 dollar from 1 August. "Garden" (100.00
// + 21 %: 121.00 USD) invoiced on 1 September, refunded 10.00 on 10
// September (it takes back no VAT: nothing was paid); euros made home, the
// invoice is worth 121.00 EUR at the rate of its day. Its credit note, made
// today from its row's menu, takes back what the invoice booked, 121.00 and
// all its 21.00 of VAT, and reads 121.00 in euros as its lines do; a payment
// of 20.00 dropped on the cancelled invoice then settles nothing and
// releases no VAT: the same after a crash and the journal's replay, opened
// again, and with dollars home once more. Before, the note read 98.01, its
// dollars at the dollar's newest rate, counted as cancelling only that, and
// the payment released 1.74 of the VAT the note had taken back (the
// category read -1.74).
TEST_F(PaymentCentsWindowTest, ACreditNoteOfAnInvoiceInTheFormerHomeCurrencyCancelsWhatItsLinesTakeBack)
{
    Owners* page = customerInDollarBooks();
    ASSERT_NE(page, nullptr);
    std::optional<int> euro;
    for (const auto& item : books().mCurrencyArray())
        if (item->mShortName() == "EUR") euro = item->getId();
    rateFrom(euro, 20250801, 1.0);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_EQ(totalCents("Garden"), 12100);
    ASSERT_TRUE(payAndDrop(*page, "Refund", "-10.00", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Refund", 6)).first, 0);

    makeDollarsHome("EUR");
    ASSERT_EQ(books().getHomeCurrency()->getId(), euro);
    ASSERT_EQ(totalCents("Garden"), 12100);
    saveAsGarden();
    const std::shared_ptr<CTrnSItem> note = creditNoteOfTheGarden();
    ASSERT_NE(note, nullptr);
    const std::string noteName = note->getName();
    page = customersPage();
    ASSERT_NE(page, nullptr);
    // The refund on "Fees" turned it into an expense the payment sheet no
    // longer offers.
    newPayment(*page, "Paid", "20.00", "10.09.2025", "Other Income");
    ASSERT_TRUE(dropOnto("Paid", "Garden"));
    const auto expectCancelledWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::shared_ptr<CTrnSItem> cancelled = transaction(noteName, 4);
        ASSERT_NE(cancelled, nullptr);
        EXPECT_EQ(std::lround(cancelled->mLocalAmount().value_or(0) * 100), 12100);
        EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), std::make_pair(0L, 2000L));
        EXPECT_EQ(releasedAndIncome(transaction("Refund", 6)).first, 0);
        EXPECT_EQ(VATCents(), 0);
    };
    expectCancelledWhole("made");
    crashAndReplay();
    expectCancelledWhole("made again after a crash");
    saveAndReopen();
    expectCancelledWhole("opened again");
    makeDollarsHome();
    expectCancelledWhole("dollars home again");
}

// Euro books, the dollar at 0.80 euros from 1 August and 0.90 today (15
// September). "Garden" (100.00 + 21 %: 121.00 EUR) of 1 September paid
// 200.00 by a payment dropped on it, then cancelled by its credit note made
// today from its row's menu: the payment settles none of it and releases no
// VAT. Dollars made home in Books > Settings: the invoice converts at the
// rate of its day and its note at today's, so they no longer cancel out in
// dollars; the payment still settles none of it and releases nothing, and
// the VAT category holds only what the two rates leave apart. The invoice
// deleted and euros home again, the payment reads as it did: 200.00 of
// income, no VAT. Before, the change had the payment release what the rates
// left (2.92 dollars, the category reading 0.00), and back in euros it kept
// 2.34 of it on the VAT category, its income 2.34 short.
TEST_F(PaymentCentsWindowTest, APaymentOfAnInvoiceItsCreditNoteCancelsReleasesNothingAtAChangeOfHomeCurrency)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.90);
    rateFrom("USD", 20250801, 0.80);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop(*page, "Paid", "200.00", "Garden"));
    ASSERT_NE(creditNoteOfTheGarden(), nullptr);
    ASSERT_EQ(releasedAndIncome(transaction("Paid", 6)), std::make_pair(0L, 20000L));
    ASSERT_EQ(VATCents(), 0);

    pickHomeCurrency("USD", AlertAnswer::Alternate);
    ASSERT_EQ(books().accounting()->Get_HomeCurrencySymbol().value_or(""), std::string("USD"));
    // 26.25 of the invoice's VAT at 0.80, 23.33 taken back at 0.90.
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)).first, 0);
    EXPECT_EQ(VATCents(), 292);

    chooseOnRow(true, "Garden", "OWNERSDELETEINVOICE", true);
    ASSERT_EQ(transaction("Garden", 4), nullptr);
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(books().accounting()->Get_HomeCurrencySymbol().value_or(""), std::string("EUR"));
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), std::make_pair(0L, 20000L));
}

// An advance of 5,000.00 on Corrections, then "Garden" 1,012.50 + 21 %
// (1,225.13 EUR) paid in thirds, 408.38, 408.38 and 408.37, each on
// Corrections (counted as either kind, it takes them below 0) and dropped on
// it; the dollar at 1.19 euros. Dollars home: 1,029.52 USD, the payments
// 343.18, 343.18 and 343.17, a cent more than Garden, so the last, which
// settled it, takes the cent (343.16). Euros home and dollars again: the
// same, each payment's release and own line come to what it paid, the own
// lines to 1,029.52 less Garden's 178.68 of VAT, and the VAT category holds
// nothing; so after a crash and opened again. Before, with dollars home
// again the last payment's own line, typed in dollars, held 283.60 but was
// worth 283.59 after it took the cent, and its release booked again
// (59.57 -> 59.56) left it so: its lines came to 343.15, the own lines to
// 850.83.
TEST_F(PaymentCentsWindowTest, APaymentThatTookTheCentOfAChangeOfHomeCurrencyAddsUpToWhatItPaidAtTheNextOne)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 1.19);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    const std::string own = "Corrections";
    newPayment(*page, "Advance", "5000.00", "05.09.2025", own.c_str());
    newInvoice(*page, "Garden", "1012.50");
    ASSERT_EQ(totalCents("Garden"), 122513);
    for (const auto& [name, amount, date] : {std::tuple{"First", "408.38", "10.09.2025"},
                                             {"Second", "408.38", "11.09.2025"},
                                             {"Third", "408.37", "12.09.2025"}}) {
        newPayment(*page, name, amount, date, own.c_str());
        ASSERT_TRUE(dropOnto(name, "Garden")) << name << ::testing::PrintToString(environment.alerts().numbers());
    }
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();

    const auto expectPaid = [&](const char* when, long invoice) {
        SCOPED_TRACE(when);
        EXPECT_EQ(totalCents("Garden"), invoice);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
        long paid = 0, onOwn = 0;
        for (const char* name : {"First", "Second", "Third"}) {
            const auto payment = transaction(name, 6);
            ASSERT_NE(payment, nullptr) << name;
            const long amount = std::lround(payment->mLocalAmount().value_or(0) * 100);
            paid += amount;
            // Its release and its own line come to what it paid (Corrections,
            // counted as either kind, books it below 0).
            const auto [released, income] = releasedAndIncome(payment);
            EXPECT_EQ(released + std::abs(income), amount) << name;
            onOwn += std::abs(income);
            // A line typed in the home currency is worth what it holds.
            for (const auto& line : payment->mForList())
                if (line->currencyId() == books().getHomeCurrency()->getId()) {
                    EXPECT_EQ(line->getForeignAmount(), line->getLocalAmount()) << name;
                }
        }
        EXPECT_EQ(paid, invoice);
        // What they paid less the VAT they settled.
        const long VAT = invoice == 122513 ? 21263 : 17868;
        EXPECT_EQ(onOwn, invoice - VAT);
    };
    makeDollarsHome();
    expectPaid("dollars home", 102952);
    makeDollarsHome("EUR");
    expectPaid("euros home again", 122513);
    makeDollarsHome();
    expectPaid("dollars home again", 102952);
    crashAndReplay();
    expectPaid("replayed", 102952);
    saveAndReopen();
    expectPaid("opened again", 102952);
}

// "Garden" 121.00 paid by two payments of 60.50 while a dollar cost 0.80
// euro; on 1 October a rate of 0.90 from that day, then one of 0.85 from 1
// September, typed in the dollar's rate sheet: the later one changes the
// history alone, and the bookings made before it keep their rate. The second
// payment cut (Edit > Cut) and pasted back; dollars made home: Garden is
// still paid, both payments at the rate the invoice took (67.22 USD each),
// also after a crash and opened again. Before, the payment pasted back took
// a new number, the rate from 1 September priced it as a new booking (71.18),
// and Garden read open.
TEST_F(PaymentCentsWindowTest, APaymentPastedBackAfterARateForAPastDayKeepsItsInvoicePaidAtAChangeOfHomeCurrency)
{
    Owners* page = gardenPaidInHalves();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(openCents("Garden"), 0);
    environment.clock().set(CalendarDate{2025, 10, 1}, 0);
    rateInTheSheet("USD", "0.90", "01.10.2025");
    rateInTheSheet("USD", "0.85", "01.09.2025");
    saveAsGarden();
    cut("Garden paid 2");
    pasteUntoldWith("Garden paid 1");
    ASSERT_EQ(openCents("Garden"), 0);
    makeDollarsHome();

    const auto expectPaid = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents("Garden"), 0);
        std::multiset<long> payments;
        for (const char* name : {"Garden paid 1", "Garden paid 2"})
            if (const auto payment = transaction(name, 6))
                payments.insert(std::lround(payment->mLocalAmount().value_or(0) * 100));
        // 60.50 EUR at the 0.90 in force when both were booked.
        EXPECT_EQ(payments, (std::multiset<long>{6722, 6722}));
        EXPECT_EQ(VATCents(), 0);
    };
    expectPaid("dollars home");
    crashAndReplay();
    expectPaid("replayed");
    saveAndReopen();
    expectPaid("opened again");
}

// The same, with an invoice "Hedge" made after the rates were typed, so that
// the rate from 1 September prices a booking made since it; then the second
// payment cut and pasted back, twice: each time it is the payment booked
// before that rate, and Garden stays paid in dollars, at the rate it took,
// also after a crash and opened again. Before, the paste gave it a new
// number that the rate, kept for Hedge, priced too (71.18), and Garden read
// open.
TEST_F(PaymentCentsWindowTest, APaymentPastedBackAfterARateForAPastDayAndABookingSinceKeepsItsInvoicePaid)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.80);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop(*page, "Garden paid 1", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Garden paid 2", "60.50", "Garden"));
    environment.clock().set(CalendarDate{2025, 10, 1}, 0);
    rateInTheSheet("USD", "0.90", "01.10.2025");
    rateInTheSheet("USD", "0.85", "01.09.2025");
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Hedge", "10.00");
    saveAsGarden();
    for (int time = 0; time < 2; ++time) {
        cut("Garden paid 2");
        pasteUntoldWith("Garden paid 1");
    }
    ASSERT_EQ(openCents("Garden"), 0);
    makeDollarsHome();

    const auto expectPaid = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents("Garden"), 0);
        std::multiset<long> payments;
        for (const char* name : {"Garden paid 1", "Garden paid 2"})
            if (const auto payment = transaction(name, 6))
                payments.insert(std::lround(payment->mLocalAmount().value_or(0) * 100));
        EXPECT_EQ(payments, (std::multiset<long>{6722, 6722}));
    };
    expectPaid("dollars home");
    crashAndReplay();
    expectPaid("replayed");
    saveAndReopen();
    expectPaid("opened again");
}

// Dollars made home in euro books (the dollar at 1.25 euros) and a customer
// made then, its accounts kept in dollars; "Hedge" invoiced 201.24 + 21 %
// (243.50 USD) and paid in halves, 121.75 twice, each dropped on it, into
// the cash, kept in euros (152.19 EUR each). Euros home in Books > Settings:
// no payment's value may move from what the cash holds for it, 152.19, and
// the invoice reads 304.38, their sum, with nothing open: its row on the
// customers' page reads what its payments' rows add up to, its Modify
// sheet offers no payment, and the receivable and the VAT category hold
// nothing. So with dollars home again, euros again, and dollars and euros
// once more; after a crash and the journal's replay, and saved and opened
// again; and a payment dropped on it then is told it is paid already.
// Before, the invoice read 304.37 (243.50 at 1.25, rounded) and was held
// -0.01 open.
TEST_F(PaymentCentsWindowTest, AnInvoicePaidInHalvesIntoAnAccountKeptInTheHomeCurrencyToComeStaysPaid)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 1.25);
    makeDollarsHome();
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Hedge", "201.24");
    ASSERT_EQ(totalCents("Hedge"), 24350);
    ASSERT_TRUE(payAndDrop(*page, "Hedge paid 1", "121.75", "Hedge"));
    ASSERT_TRUE(payAndDrop(*page, "Hedge paid 2", "121.75", "Hedge"));
    ASSERT_EQ(openCents("Hedge"), 0);
    const std::optional<long> receivable = books().customerArray().front()->openDebitInvoiceAccount();
    ASSERT_TRUE(receivable);
    saveAsGarden();

    // In the home currency's cents: the invoice, each payment.
    const auto expectPaid = [&](long invoice, long payment) {
        const std::string shown = QString::number(invoice / 100.0, 'f', 2).toStdString();
        const std::string paid = QString::number(payment / 100.0, 'f', 2).toStdString();
        EXPECT_EQ(totalCents("Hedge"), invoice);
        for (const char* name : {"Hedge paid 1", "Hedge paid 2"})
            EXPECT_EQ(std::lround(transaction(name, 6)->mLocalAmount().value_or(0) * 100), payment) << name;
        EXPECT_EQ(openCents("Hedge"), 0);
        EXPECT_EQ(VATCents(), 0);
        const CAccount* account = books().accounting()->GetAccountForID(static_cast<ObjectIdT>(*receivable));
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(std::lround(account->Get_mLocalBalance() * 100), 0);
        EXPECT_EQ(rowsShown(true), std::vector<std::string>{"Hedge " + shown});
        EXPECT_EQ(rowsShown(false), (std::vector<std::string>{"Hedge paid 1 " + paid, "Hedge paid 2 " + paid}));
        chooseOnRow(true, "Hedge", "OWNERSMODIFYINVOICE");
        auto* sheet = customersPage()->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        EXPECT_FALSE(outlet<QCheckBox>(*sheet, "registerPaymentCheckbox")->isEnabled());
        click(*sheet, "CancelButton");
        settle();
    };
    for (const char* home : {"EUR", "USD", "EUR", "USD", "EUR"}) {
        SCOPED_TRACE(home);
        makeDollarsHome(home);
        ASSERT_EQ(books().getHomeCurrency()->getName().substr(0, 3), home);
        if (home == std::string("EUR")) expectPaid(30438, 15219);
        else expectPaid(24350, 12175);
    }
    const std::vector<std::string> books = figures();
    crashAndReplay();
    EXPECT_EQ(figures(), books);
    expectPaid(30438, 15219);
    saveAndReopen();
    EXPECT_EQ(figures(), books);
    expectPaid(30438, 15219);

    newPayment(*customersPage(), "Hedge again", "1.00", "12.09.2025");
    environment.alerts().clear();
    EXPECT_FALSE(dropOnto("Hedge again", "Hedge"));
    ASSERT_EQ(environment.alerts().records().size(), 1u);
    EXPECT_NE(environment.alerts().records()[0].alert.message.find("paid already"), std::string::npos)
        << environment.alerts().records()[0].alert.message;
    EXPECT_EQ(openCents("Hedge"), 0);
}

} // namespace
} // namespace ch

namespace ch {
namespace {

// Euro books, the dollar at 0.80 from 15 September; dollars made home on 1
// October (the euro at 1.25), and on 15 October the euro typed in its rate
// sheet at 1.40 from that day. "Garden" (100.00 + 21 %: 121.00 USD) made on
// 20 September with "Register the payment now" ticked, paid in full as
// typed into the books' own account, kept in euros, which counts the
// payment at the euro's rate it knows, 1.40: 86.43 EUR. Euros made home
// again, Garden is worth 96.80 at the dollar's 0.80 of its day, and its
// payment what the account counted: it read 10.37 open, its Modify sheet
// offered to register a payment, and a payment dropped on it was taken.
// Paid in full, it reads nothing open and takes no payment, with euros
// home, after its sheet okayed unchanged, after a crash and the journal's
// replay, with dollars home again and euros once more, and opened again.
TEST_F(PaymentCentsWindowTest, AnInvoicePaidAsTypedIntoAnAccountKeptInTheNewHomeCurrencyStaysPaid)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.80);
    environment.clock().set(CalendarDate{2025, 10, 1}, 0);
    makeDollarsHome();
    environment.clock().set(CalendarDate{2025, 10, 15}, 0);
    rateInTheSheet("EUR", "1.40", "15.10.2025");
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);

    contextItem(page->pair(true).leftTable(), "OWNERSNEWINVOICE");
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "invoiceNameField"), "Garden");
    typeInto(outlet(*sheet, "invoiceDateField"), "20.09.2025");
    typeInto(outlet(*sheet, "invoiceAmountField"), "100.00");
    auto* rate = outlet<QComboBox>(*sheet, "VATRate1Popup");
    clickPopupEntry(rate, rate->itemText(rate->findText("Standard", Qt::MatchStartsWith)));
    QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
    QTest::mouseClick(outlet<QCheckBox>(*sheet, "registerPaymentCheckbox"), Qt::LeftButton);
    auto* categories = outlet<QComboBox>(*sheet, "paymentCategoryPopup");
    clickPopupEntry(categories, "Fees");
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();
    makeDollarsHome("EUR");
    ASSERT_EQ(totalCents("Garden"), 9680);

    std::shared_ptr<CTrnSItem> paid;
    for (const auto& item : books().mTransactionArray())
        if (item->mTransactionType() == 6) paid = item;
    ASSERT_NE(paid, nullptr);
    const std::string paidName = paid->getName();
    const auto expectPaid = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
        // Its Modify sheet offers no payment.
        chooseOnRow(true, "Garden", "OWNERSMODIFYINVOICE");
        Owners* owners = customersPage();
        ASSERT_NE(owners, nullptr);
        auto* modify = owners->invoiceSheet();
        ASSERT_TRUE(modify && modify->isVisible());
        EXPECT_FALSE(outlet<QCheckBox>(*modify, "registerPaymentCheckbox")->isEnabled());
        click(*modify, "CancelButton");
        settle();
    };
    expectPaid("euros home");

    // A payment dropped on it is refused: nothing is left to settle.
    EXPECT_FALSE(payAndDrop(*customersPage(), "Later", "1.00", "Garden"));
    ASSERT_NE(transaction("Later", 6), nullptr);
    EXPECT_NE(transaction("Later", 6)->mReferenceObjectId(), transaction("Garden", 4)->getId());
    expectPaid("a payment dropped");

    const auto lines = [&] {
        std::vector<long> cents;
        for (const auto& item : {transaction("Garden", 4), transaction(paidName, 6)})
            for (const auto& side : {item->mFromList(), item->mToList(), item->mForList()})
                for (const auto& line : side) cents.push_back(std::lround(line->getLocalAmount().value_or(0) * 100));
        return cents;
    };
    const std::vector<long> before = lines();
    modifyGarden(nullptr, "OKButton");
    EXPECT_EQ(lines(), before);
    expectPaid("its sheet okayed unchanged");

    crashAndReplay();
    expectPaid("replayed");
    makeDollarsHome();
    EXPECT_EQ(totalCents("Garden"), 12100);
    expectPaid("dollars home again");
    makeDollarsHome("EUR");
    expectPaid("euros home once more");
    saveAndReopen();
    expectPaid("opened again");
}

// "Garden" (100.00 + 21.00 of VAT, 121.00 EUR) invoiced on 1 September, when
// a dollar cost 0.50 euros (0.80 today), and paid 3.03 by "First" dropped on it (0.53 of
// VAT released); cancelled in full by its credit note of today, at 0.80: in
// euros "First" paid beyond it and releases nothing. Dollars made home:
// the invoice is worth 242.00 USD (42.00 of VAT), its note 151.25 (26.25)
// and "First" 6.06, so the invoice is 84.69 open in dollars. "Second", 50.00
// USD dropped on it, leaves 34.69 open; every payment releases its share of what it settles in dollars
// (First 1.05, Second 8.68), and the VAT category holds the VAT of what is
// open, 6.02, after the invoice's sheet is okayed unchanged, after a crash
// and the journal's replay, and when the books are opened again; the 34.69
// then paid releases the rest. Before, "First" still released nothing, and
// the category held 7.07.
TEST_F(PaymentCentsWindowTest, APaymentDroppedAfterAChangeOfHomeCurrencyHasTheEarlierOnesReleaseTheirShares)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.80);
    rateFrom("USD", 20250801, 0.50);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop(*page, "First", "3.03", "Garden"));
    ASSERT_NE(creditNoteOfTheGarden(), nullptr);
    ASSERT_EQ(releasedAndIncome(transaction("First", 6)), (std::pair<long, long>{0, 303}));
    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 24200);
    ASSERT_EQ(VATCents(), 1575);
    saveAsGarden();
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Second", "50.00", "Garden", "15.09.2025"));
    for (const std::string when : {"dropped", "okayed unchanged", "replayed after a crash", "opened again"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(releasedAndIncome(transaction("First", 6)), (std::pair<long, long>{105, 501}));
        EXPECT_EQ(releasedAndIncome(transaction("Second", 6)), (std::pair<long, long>{868, 4132}));
        EXPECT_EQ(VATCents(), 602);
        if (when == "dropped") modifyGarden(nullptr, "OKButton");
        else if (when == "okayed unchanged") crashAndReplay();
        else if (when == "replayed after a crash") saveAndReopen();
    }
    // The 34.69 still open paid: it releases what is left, and the category
    // holds nothing.
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Third", "34.69", "Garden", "15.09.2025"));
    EXPECT_EQ(releasedAndIncome(transaction("Third", 6)), (std::pair<long, long>{602, 2867}));
    EXPECT_EQ(VATCents(), 0);
}


// Euro books, the dollar at 0.80; "Garden" 100.00 + 21 % (121.00) invoiced
// on 1 September. Dollars made home in Settings (Garden 151.25), and
// "Refund" of -36.25 dropped on it before any payment. Euros home again (the
// refund -29.00), the dollar given 1.00 from 5 September, and "Paid" of
// 150.00 dropped on Garden: it pays the 121.00 and what the refund gave
// away, and releases all 21.00 of VAT. Dollars home again: Garden is worth
// 151.25 at its day's rate, "Paid" 150.00 at its own, the refund -36.25 as
// typed; the refund gave back what was paid beyond, and Garden stays paid in
// full: "Paid" releases all its 26.25 of VAT, and the category reads 0.00;
// so too when euros are home again (21.00 released, as before), after a
// crash and the journal's replay, and when the books are opened again.
// Before, "Paid" released 21.00 converted at its day's rate, and 5.25 of a
// paid invoice's VAT stayed on the category.
TEST_F(PaymentCentsWindowTest, AnInvoicePaidBeyondAndRefundedInAnotherHomeCurrencyReleasesAllItsVATThereAndBack)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.80);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 15125);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payAndDrop(*page, "Refund", "-36.25", "Garden"));
    ASSERT_EQ(releasedAndIncome(transaction("Refund", 6)).first, 0);
    ASSERT_EQ(VATCents(), 2625);

    makeDollarsHome("EUR");
    ASSERT_EQ(openCents("Garden"), 15000);
    rateFrom("USD", 20250905, 1.00);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Paid", "150.00", "10.09.2025", "Other Income");
    ASSERT_TRUE(dropOnto("Paid", "Garden"));
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(releasedAndIncome(transaction("Paid", 6)).first, 2100);
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();

    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 15125);
    ASSERT_EQ(std::lround(transaction("Paid", 6)->mLocalAmount().value_or(0) * 100), 15000);
    EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)), (std::pair<long, long>{2625, 12375}));
    EXPECT_EQ(VATCents(), 0);
    thereAndBackAgain([&](bool eurosHome) {
        EXPECT_EQ(releasedAndIncome(transaction("Paid", 6)).first, eurosHome ? 2100 : 2625);
        EXPECT_EQ(VATCents(), 0);
    });
}


// Euro books, the dollar at 0.80; "Garden" 100.00 + 21 % (121.00) invoiced
// on 1 September; the dollar given 1.00 from 5 September, and "First" and
// "Second" of 60.50 dropped on Garden: they pay it in full and release all
// 21.00 of VAT. "Beyond" of 100.00 linked to it through Find Invoices, and
// "Refund" of -20.00 the same way: each releases none. Dollars made home:
// Garden is worth 151.25 at its day's rate, "First" and "Second" 60.50 each
// at theirs, and "Beyond" settles the 30.25 they leave in dollars; yet they
// paid Garden in full as typed, and the refund gave back part of what was
// paid beyond: "Second" releases the 26.25 of VAT that "First" leaves, and
// the category reads 0.00; with euros home again each releases 10.50, as
// typed. Before, their releases converted at their day's rate left 5.25 on
// the category of VAT.
TEST_F(PaymentCentsWindowTest, AnInvoicePaidInFullAsTypedThenBeyondAndRefundedReleasesAllItsVATThereAndBack)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.80);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    rateFrom("USD", 20250905, 1.00);
    ASSERT_TRUE(payAndDrop(*page, "First", "60.50", "Garden"));
    ASSERT_TRUE(payAndDrop(*page, "Second", "60.50", "Garden"));
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    std::string beyond;
    payBeyondGarden(*page, "100.00", beyond);
    if (HasFatalFailure()) return;
    const std::string refund = "Refund " + transaction("Garden", 4)->mDocumentRef().value_or("");
    newPayment(*page, refund, "-20.00");
    linkToItsOnlyInvoice(refund);
    if (HasFatalFailure()) return;
    ASSERT_EQ(transaction(refund, 6)->mReferenceObjectId(), transaction("Garden", 4)->getId());
    ASSERT_EQ(releasedAndIncome(transaction(refund, 6)).first, 0);
    ASSERT_EQ(VATCents(), 0);
    saveAsGarden();

    makeDollarsHome();
    ASSERT_EQ(totalCents("Garden"), 15125);
    ASSERT_EQ(std::lround(transaction("Second", 6)->mLocalAmount().value_or(0) * 100), 6050);
    EXPECT_EQ(releasedAndIncome(transaction("First", 6)).first + releasedAndIncome(transaction("Second", 6)).first,
              2625);
    EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)).first, 0);
    EXPECT_EQ(VATCents(), 0);
    thereAndBackAgain([&](bool eurosHome) {
        EXPECT_EQ(releasedAndIncome(transaction("First", 6)).first + releasedAndIncome(transaction("Second", 6)).first,
                  eurosHome ? 2100 : 2625);
        EXPECT_EQ(VATCents(), 0);
    });
}

// Euro books on 15 November, the dollar at 1.66 euros. Dollars made home in
// Books > Settings, "Garden" invoiced there, 195.34 + 41.02 of VAT: 236.36
// USD. Euros home again, it is worth 392.36 EUR with 68.09 of VAT, and is
// paid in September by "First" and "Second" of 130.79 and "Third" of 130.78
// dropped on it, releasing 22.70, 22.70 and 22.69. Dollars home once more:
// the releases, converted, miss the invoice's VAT by a cent, and "Third"
// takes it; then "Beyond", 239.48 USD paid in October, linked to Garden
// through Find Invoices. Euros home again: every payment releases what it
// did, "Beyond" none, and September reads as it did, after a crash and the
// journal's replay too, and opened again. Before, "Third" had its releases
// booked anew in dollars at the change there; back in euros they came to
// 22.71, "Beyond" gave back the 0.02 beyond the VAT, and September read
// 0.02 more VAT released and 0.02 less in Fees, without a word.
TEST_F(PaymentCentsWindowTest, ASettlingPaymentsCentTakenInAnotherHomeCurrencyLeavesItsMonthAsItWasBackHome)
{
    environment.clock().set(CalendarDate{2025, 11, 15}, 0);
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 1.66);
    ASSERT_NE(makeCustomer(), nullptr);
    makeDollarsHome();
    newInvoice(*customersPage(), "Garden", "195.34");
    ASSERT_EQ(totalCents("Garden"), 23636);
    makeDollarsHome("EUR");
    ASSERT_EQ(totalCents("Garden"), 39236);
    for (const auto& [name, amount, date] : {std::tuple{"First", "130.79", "02.09.2025"},
                                             std::tuple{"Second", "130.79", "03.09.2025"},
                                             std::tuple{"Third", "130.78", "10.09.2025"}})
        ASSERT_TRUE(payAndDrop(*customersPage(), name, amount, "Garden", date)) << name;
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    std::map<std::string, std::pair<long, long>> paid;
    for (const char* name : {"First", "Second", "Third"}) paid[name] = releasedAndIncome(transaction(name, 6));
    ASSERT_EQ(paid["Third"], std::make_pair(2269L, 10809L));
    const std::map<std::string, std::string> september = monthsFigures(2);
    saveAsGarden();

    makeDollarsHome();
    EXPECT_EQ(VATCents(), 0);
    const std::string beyond = "Beyond " + transaction("Garden", 4)->mDocumentRef().value_or("");
    newPayment(*customersPage(), beyond, "239.48", "15.10.2025");
    linkToItsOnlyInvoice(beyond);
    if (HasFatalFailure()) return;
    ASSERT_EQ(transaction(beyond, 6)->mReferenceObjectId(), transaction("Garden", 4)->getId());
    ASSERT_EQ(releasedAndIncome(transaction(beyond, 6)).first, 0);

    makeDollarsHome("EUR");
    const auto asBefore = [&](const char* when) {
        for (const auto& [name, was] : paid) EXPECT_EQ(releasedAndIncome(transaction(name, 6)), was) << name << ", " << when;
        EXPECT_EQ(releasedAndIncome(transaction(beyond, 6)).first, 0) << when;
        EXPECT_EQ(VATCents(), 0) << when;
        EXPECT_EQ(monthsFigures(2), september) << when;
    };
    asBefore("euros home again");
    crashAndReplay();
    asBefore("replayed");
    saveAndReopen();
    asBefore("opened again");
}

// Euro books, the dollar at 0.80. Dollars made home, "Garden" (100.00 +
// 21 %: 121.00 USD) invoiced on 1 September; euros home, where it reads
// 96.80, and "First" and "Second", 30.25 EUR each, dropped on it on 10
// August (5.25 of VAT each); dollars home, its credit note made from its
// row's menu, of today: it cancels Garden whole, and the payments settle
// none of it and release no VAT. Euros home again, saved: August reads what
// it reads. Dollars home, the euro given 1.50 dollars from today, and euros
// home: the note now reads 80.67 against Garden's 96.80, but it still
// cancels Garden whole in the dollars both are typed in, and the payments
// go on releasing none of its VAT: August reads as before the trip, after a
// crash and the journal's replay, when the books are opened again, after
// the trip made twice more, and with Garden's sheet and each payment's
// okayed unchanged (Garden's OK spread them again: First released 2.80).
// Before, they were spread again over the 16.13 the rates leave: First
// settled it and released 2.80, and August's VAT read -2.80 where it read
// nothing.
TEST_F(PaymentCentsWindowTest, PaymentsOfAnInvoiceItsNoteCancelsWholeAsTypedReleaseNoneThroughATripWithANewRate)
{
    makeRate("Standard", 21.0);
    makeCurrency("USD", "US Dollar", 1, 0.80);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    makeDollarsHome();
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_EQ(totalCents("Garden"), 12100);
    makeDollarsHome("EUR");
    ASSERT_EQ(totalCents("Garden"), 9680);
    page = customersPage();
    ASSERT_NE(page, nullptr);
    for (const char* name : {"First", "Second"})
        ASSERT_TRUE(payAndDrop(*page, name, "30.25", "Garden", "10.08.2025")) << name;
    ASSERT_EQ(releasedAndIncome(transaction("First", 6)).first, 525);
    makeDollarsHome();
    ASSERT_NE(creditNoteOfTheGarden(), nullptr);
    for (const char* name : {"First", "Second"}) ASSERT_EQ(releasedAndIncome(transaction(name, 6)).first, 0) << name;
    makeDollarsHome("EUR");
    for (const char* name : {"First", "Second"}) ASSERT_EQ(releasedAndIncome(transaction(name, 6)).first, 0) << name;
    const std::map<std::string, std::string> august = monthsFigures(1);
    ASSERT_EQ(august.at(kFeesRow), "60.50");
    saveAsGarden();

    makeDollarsHome();
    std::optional<int> euro;
    for (const auto& item : books().mCurrencyArray())
        if (item->mShortName() == "EUR") euro = item->getId();
    rateFrom(euro, 20250915, 1.50);
    makeDollarsHome("EUR");
    std::shared_ptr<CTrnSItem> note;
    for (const auto& item : books().mTransactionArray())
        if (item->mTransactionType() == 4 && item->mReferenceObjectId() == transaction("Garden", 4)->getId()) note = item;
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(std::lround(note->mLocalAmount().value_or(0) * 100), 8067);
    const auto asBefore = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(monthsFigures(1), august);
        for (const char* name : {"First", "Second"})
            EXPECT_EQ(releasedAndIncome(transaction(name, 6)), std::make_pair(0L, 3025L)) << name;
    };
    asBefore("euros home again");
    crashAndReplay();
    asBefore("replayed");
    saveAndReopen();
    asBefore("opened again");
    // The trip made twice more; then each sheet okayed as it came.
    for (int trip = 0; trip < 2; ++trip) {
        makeDollarsHome();
        makeDollarsHome("EUR");
        asBefore(trip == 0 ? "a second trip" : "a third trip");
    }
    sheetsOkayedUnchangedMoveNothing({"First", "Second"});
    asBefore("sheets okayed unchanged");
}

} // namespace
} // namespace ch
