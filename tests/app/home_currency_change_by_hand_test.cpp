// What a person does around a change of home currency beyond its main path:
// the question before it cancelled; the home currency changed through two
// others and back with a paid and a part-paid invoice; a card spending whose
// rate difference or remainder goes, after a crash and the journal's replay;
// and invoices and payments of nothing or below nothing typed in their
// sheets once the home currency has changed.

#include <QComboBox>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <set>
#include <functional>
#include <map>

#include "../ui/side_bar_rows.h"
#include "../ui/ui_test_support.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "business/views/SearchInvoiceDialogController.h"
#include "cut_and_paste_steps.h"
#include "document/MyDocument.h"
#include "document/arguments/AccountArguments.h"
#include "home_currency_steps.h"
#include "home_currency_window_steps.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/IdCounters.h"
#include "owner_page_steps.h"
#include "qif_steps.h"
#include "platform/core/localized_strings.h"
#include "ui/pages/CCreditCardTransactionTableView.h"
#include "ui/pages/GXCreditCardViewController.h"

namespace ch {
namespace {

using namespace ch::test;

class HomeCurrencyChangeByHandTest : public OwnerPageSteps<QifSteps<HomeCurrencyWindowSteps>> {
protected:
    void today(int year, int month, int day) { environment.clock().set(CalendarDate{year, month, day}, 0); }

    // New books opened on that day, without the assistant; with `vat`, a fees
    // category and a standard rate of 21 % for invoices.
    void newBooksOn(int year, int month, int day, bool vat)
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        today(year, month, day);
        controller.makeNewDocument(false);
        settle();
        if (!vat) return;
        addFeesCategory();
        makeRate("Standard", 21.0);
    }

    business::BusinessOfDocument& business()
    {
        return *dynamic_cast<business::BusinessOfDocument*>(books().business());
    }

    static int rowOf(CNonVisualDataItemArrayController& rows, const std::string& name)
    {
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() && line->parentTransaction()->getName() == name) return int(i);
        }
        return -1;
    }

    // The payment's row dragged onto the invoice's row; whether it was taken.
    bool dropOnto(const std::string& payment, const std::string& invoice)
    {
        Owners* page = customersPage();
        if (!page) return false;
        auto& pair = page->pair(true);
        std::unique_ptr<QMimeData> dragged(pair.mimeDataForPaymentRow(rowOf(pair.rightTableArrayController(), payment)));
        const bool taken = dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(), invoice));
        settle();
        return taken;
    }
    bool payAndDrop(const std::string& payment, const char* amount, const std::string& invoice,
                    const char* date = "10.09.2025")
    {
        Owners* page = customersPage();
        if (!page) return false;
        newPayment(*page, payment, amount, date);
        return dropOnto(payment, invoice);
    }


    // What the invoice leaves open, in home units, as it holds it.
    double open(const std::string& invoice)
    {
        const std::shared_ptr<CTrnSItem> item = transaction(invoice, 4);
        if (!item) return NAN;
        item->setUnaccountedForAmount();
        return item->unaccountedForAmount().value_or(NAN);
    }

    // What the categories of VAT invoiced and not yet received hold, in cents.
    long VATCents()
    {
        std::set<long> categories;
        for (const auto& rate : business().businessArrays().VATRateArray)
            categories.insert(rate->categoryInvoicedNotYetReceived().value_or(0));
        long cents = 0;
        for (long category : categories)
            if (const CExpenseType* found = books().accounting()->GetExpenseTypeForID(static_cast<ObjectIdT>(category)))
                cents += std::lround(found->Get_Amount() * 100);
        return cents;
    }

    // Each row as the customers' page shows it, name and amount, invoices
    // (the left table) or payments.
    std::vector<std::string> rowsShown(bool invoices)
    {
        std::vector<std::string> rows;
        Owners* customers = customersPage();
        if (!customers) return rows;
        QTableView* table = invoices ? customers->pair(true).leftTable() : customers->pair(true).rightTable();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            std::string shown;
            for (int column = 1; column < table->model()->columnCount(); ++column)
                shown += table->model()->index(row, column).data().toString().toStdString() + "|";
            rows.push_back(shown);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The payment's row, Find Invoices from its menu, the one invoice the
    // sheet lists chosen, OK.
    void linkToItsOnlyInvoice(const std::string& payment)
    {
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        auto& pair = page->pair(true);
        const int row = rowOf(pair.rightTableArrayController(), payment);
        ASSERT_GE(row, 0) << payment;
        pair.rightTable()->selectRow(row);
        settle();
        contextItem(pair.rightTable(), "OWNERSFINDINVOICES");
        business::SearchInvoiceDialogController* found = page->searchSheet();
        ASSERT_TRUE(found && found->isVisible());
        auto* invoices = found->findChild<QTableWidget*>();
        ASSERT_TRUE(invoices && invoices->rowCount() == 1);
        invoices->selectRow(0);
        click(*found, "OKButton");
        settle();
    }

    // A payment typed in the payments' sheet with the invoice's payment
    // reference, linked by Find Invoices from its menu: the way a payment
    // reaches an invoice already paid, where a drop is refused.
    void payByReference(const std::string& payment, const char* amount, const std::string& invoice, const char* date)
    {
        const std::shared_ptr<CTrnSItem> paid = transaction(invoice, 4);
        ASSERT_NE(paid, nullptr) << invoice;
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        contextItem(page->pair(true).rightTable(), "OWNERSNEWPAYMENT");
        auto* sheet = page->paymentSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "paymentNameField"), QString::fromStdString(payment));
        typeInto(outlet(*sheet, "paymentReferenceField"), QString::fromStdString(paid->paymentReference().value_or("")));
        typeInto(outlet(*sheet, "paymentDateField"), date);
        typeInto(outlet(*sheet, "paymentAmountField"), amount);
        clickPopupEntry(outlet<QComboBox>(*sheet, "paymentCategoryPopup"), "Fees");
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << payment;
        linkToItsOnlyInvoice(payment);
    }

    std::string homeSymbol() { return std::string(books().accounting()->Get_HomeCurrencySymbol().value_or("")); }

    // Every report of the reports tab a change could move, by month.
    std::vector<std::vector<DumpedLine>> reports()
    {
        std::vector<std::vector<DumpedLine>> all;
        for (int report : {report_tag::kBalanceSheet, report_tag::kProfitAndLoss, report_tag::kExpenseOverview})
            all.push_back(monthlyReport(frame(), report));
        return all;
    }

    void saveAs(const char* name)
    {
        booksPath = folder.filePath(name);
        controller.saveAs(window());
        settle();
    }

    // A customer's "Garden" (100.00 + 21 %) paid in full by two payments of
    // 60.50 and "Shed" (80.00 + 21 %) paid 33.33, each dropped on it; saved
    // as `file`.
    void gardenPaidAndShedPartPaid(const char* file)
    {
        Owners* page = makeCustomer();
        ASSERT_NE(page, nullptr);
        newInvoice(*page, "Garden", "100.00");
        newInvoice(*page, "Shed", "80.00");
        ASSERT_TRUE(payAndDrop("Garden paid 1", "60.50", "Garden"));
        ASSERT_TRUE(payAndDrop("Garden paid 2", "60.50", "Garden"));
        ASSERT_TRUE(payAndDrop("Shed paid", "33.33", "Shed"));
        saveAs(file);
    }

    // Euro books of 20 September 2025, the dollar at 0.50 euros. A
    // customer's "Garden" (100.00 + 21 %, 1 September); dollars made home,
    // it reads 242.00, and the euro is given 1.25 dollars from 5 September.
    // Garden is paid so by two payments of 121.00 (10 and 11 September),
    // dropped on it, releasing all 42.00 of its VAT. Euros home again: those
    // are worth 193.60, 72.60 beyond Garden, and a refund of 50.00 euros
    // dropped on it gives back only what was paid beyond, releasing nothing.
    // Saved.
    void gardenPaidBeyondInEurosAndRefunded()
    {
        newBooksOn(2025, 9, 20, true);
        ASSERT_NE(test::makeCurrency(books(), "USD", "US Dollar", 0.50), nullptr);
        Owners* page = makeCustomer();
        ASSERT_NE(page, nullptr);
        newInvoice(*page, "Garden", "100.00");
        pickHomeCurrency("USD", AlertAnswer::Alternate);
        ASSERT_EQ(homeSymbol(), "USD");
        ASSERT_EQ(totalCents("Garden"), 24200);
        std::shared_ptr<CCurRItem> eur;
        for (const auto& currency : books().mCurrencyArray())
            if (currency->mShortName() == "EUR") eur = currency;
        ASSERT_NE(eur, nullptr);
        addCurrencyRate(books(), eur, 1.25, 20250905);
        ASSERT_TRUE(payAndDrop("Garden paid 1", "121.00", "Garden", "10.09.2025"));
        ASSERT_TRUE(payAndDrop("Garden paid 2", "121.00", "Garden", "11.09.2025"));
        ASSERT_EQ(openCents("Garden"), 0);
        ASSERT_EQ(VATCents(), 0);

        pickHomeCurrency("EUR", AlertAnswer::Alternate);
        ASSERT_EQ(homeSymbol(), "EUR");
        ASSERT_EQ(openCents("Garden"), -7260);
        ASSERT_TRUE(payAndDrop("Garden refund", "-50.00", "Garden", "12.09.2025"));
        ASSERT_EQ(openCents("Garden"), -2260);
        ASSERT_EQ(VATCents(), 0);
        saveAs("Refund.books");

    }

    // The sheet of the invoice (the left table) or payment opened from its
    // row's menu and okayed as it came; what it told. A sheet told something
    // is cancelled.
    std::vector<long> okayUnchanged(bool invoice, const std::string& name, const char* supplier = nullptr)
    {
        Owners* page = supplier ? suppliersPage(supplier) : customersPage();
        if (!page) return {-1};
        auto& pair = page->pair(!supplier);
        QTableView* table = invoice ? pair.leftTable() : pair.rightTable();
        const int row = rowOf(invoice ? pair.leftTableArrayController() : pair.rightTableArrayController(), name);
        if (row < 0) return {-2};
        table->selectRow(row);
        settle();
        contextItem(table, invoice ? "OWNERSMODIFYINVOICE" : "OWNERSMODIFYPAYMENT");
        CPopupWindowAncestor* sheet = invoice ? page->invoiceSheet() : window().books().lastSheet();
        if (!sheet || !sheet->isVisible()) return {-3};
        environment.alerts().clear();
        click(*sheet, "OKButton");
        settle();
        const std::vector<long> told = environment.alerts().numbers();
        if (sheet->isVisible()) click(*sheet, "CancelButton");
        settle();
        return told;
    }

    // The sheets of the invoices and then of the payments okayed as they
    // came, one after the other: each closes or, where a rate came since its
    // day, is told 236 and cancelled; every figure and the books' count of
    // edits stay as they were. The invoices of the supplier, if one is named.
    void sheetsOkayedUnchangedMoveNothing(const std::vector<std::string>& invoices,
                                          const std::vector<std::string>& payments, const char* supplier = nullptr)
    {
        const std::vector<std::string> before = figures();
        const long edits = books().changeCount();
        for (const bool invoice : {true, false})
            for (const std::string& name : invoice ? invoices : payments) {
                const std::vector<long> told = okayUnchanged(invoice, name, supplier);
                EXPECT_TRUE(told.empty() || told == std::vector<long>{236})
                    << name << "'s sheet told " << ::testing::PrintToString(told);
                EXPECT_EQ(figures(), before) << name << "'s sheet";
                EXPECT_EQ(books().changeCount(), edits) << name << "'s sheet";
            }
    }

    // Each own account's balance in its own currency in new books that
    // import the QIF export of every day of 2025, as in these books. An
    // account no line was booked on has nothing to export, and reads 0.00.
    void readsTheSameInNewBooksThroughQif(const char* file)
    {
        const auto held = [](std::map<std::string, std::string> balances) {
            std::erase_if(balances, [](const auto& balance) { return balance.second == "0.00"; });
            return balances;
        };
        const auto balances = held(ownBalances());
        const auto [read, told] = readIntoNewBooks("01.01.2025", "31.12.2025", folder.filePath(file));
        EXPECT_EQ(held(read), balances) << told;
    }
};

// Euro books of 20 June 2026, the dollar at 0.90 with a US account; a
// customer's "Garden" (100.00 + 21 %) paid in full by two payments of 60.50
// and "Shed" (80.00 + 21 %) paid 33.33, each dropped on it; a dinner of
// 100.00 USD dated 10 April typed in the transaction sheet, and the dollar's
// rate then replaced by 0.95: a trip to dollars and back would move April,
// so picking dollars asks 619. Cancel: euros stay home and the pop-up shows
// them; every figure, the customers' page, what each invoice holds open,
// the VAT not yet received, the books' edited state and their ids are as
// before, also after a crash and the journal's replay and opened again.
TEST_F(HomeCurrencyChangeByHandTest, CancelAtTheTripQuestionLeavesInvoicesAndPaymentsAsTheyWere)
{
    newBooksOn(2026, 6, 20, true);
    ASSERT_NO_FATAL_FAILURE(dollarAccountAndRestaurant());
    ASSERT_NO_FATAL_FAILURE(gardenPaidAndShedPartPaid("Cancelled.books"));
    typeInTheTransactionSheet("Dinner", "10.04.2026", "100.00", "US Account", "Diner", "Restaurant");
    rateInTheSheet("USD", "0.95", "20.06.2026");

    const auto figuresBefore = figures();
    const auto reportsBefore = reports();
    const auto invoicesBefore = rowsShown(true);
    const auto paymentsBefore = rowsShown(false);
    const long edits = books().changeCount();
    const IdCounters ids = books().accounting()->Ids();
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(openCents("Shed"), 9680 - 3333);
    ASSERT_EQ(VATCents(), 1680 - 578);

    const PickedHomeCurrency cancelled = pickHomeCurrency("USD", AlertAnswer::Default);
    ASSERT_EQ(cancelled.numbers(), std::vector<long>{619});
    EXPECT_NE(cancelled.shown.find("EUR"), std::string::npos) << cancelled.shown;
    const auto asBefore = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(homeSymbol(), "EUR");
        EXPECT_EQ(figures(), figuresBefore);
        EXPECT_EQ(reports(), reportsBefore);
        EXPECT_EQ(rowsShown(true), invoicesBefore);
        EXPECT_EQ(rowsShown(false), paymentsBefore);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(openCents("Shed"), 9680 - 3333);
        EXPECT_EQ(VATCents(), 1680 - 578);
    };
    asBefore("cancelled");
    EXPECT_EQ(books().changeCount(), edits);
    EXPECT_TRUE(books().accounting()->Ids() == ids);

    // The next payment dropped after it is booked as without the question.
    ASSERT_TRUE(payAndDrop("Shed paid 2", "63.47", "Shed"));
    EXPECT_EQ(openCents("Shed"), 0);
    EXPECT_EQ(VATCents(), 0);
    const auto paid = figures();
    crashAndReplay();
    EXPECT_EQ(figures(), paid);
    EXPECT_EQ(homeSymbol(), "EUR");
    saveAndReopen();
    EXPECT_EQ(figures(), paid);
    EXPECT_EQ(openCents("Shed"), 0);
}

// Euro books with the dollar at 1.49 euros; a customer's "Garden" (100.71
// + 21 %) paid in full by one payment of 121.86 euros dropped on it. In
// dollars the payment's release of the VAT and its own line are 14.19 and
// 67.60, a cent more than 100.71 converts to; converted back from dollars
// they would read 21.14 and 100.72. Dollars made home and
// euros again, twice, each in Books > Settings: back in euros Garden leaves
// nothing open and the VAT not yet received is 0.00 every time, and the
// second trip leaves every figure as the first did, also opened again.
TEST_F(HomeCurrencyChangeByHandTest, ASecondTripLeavesNoCentOfVATOnAnInvoicePaidInFull)
{
    newBooksOn(2026, 6, 20, true);
    makeCurrency("USD", "US Dollar", 10000, 14900);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.71");
    ASSERT_TRUE(payAndDrop("Garden paid", "121.86", "Garden", "20.06.2026"));
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    saveAs("Twice.books");

    for (int trip = 1; trip <= 2; ++trip)
        for (const char* home : {"USD", "EUR"}) {
            SCOPED_TRACE(std::string(home) + " on trip " + std::to_string(trip));
            pickHomeCurrency(home, AlertAnswer::Alternate);
            ASSERT_EQ(homeSymbol(), home);
            EXPECT_EQ(openCents("Garden"), 0);
            EXPECT_EQ(VATCents(), 0);
        }
    const auto figuresAfter = figures();
    EXPECT_EQ(totalCents("Garden"), 12186);
    saveAndReopen();
    EXPECT_EQ(figures(), figuresAfter);
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
}

// As above, with more payments than the one that pays the invoice in full,
// so that nothing spreads its VAT again at a change. Euro books with the
// dollar at 1.49 euros and a VAT rate of 100 %; a customer's "Garden"
// (235.98 + 235.98 VAT) paid in full by one payment of 471.96 euros dropped
// on it, and 1,902.92 beyond by a second one linked by Find Invoices.
// Dollars made home: the first payment's release of the VAT and its own
// line read -158.38 and 158.37 dollars; converted back from dollars they
// would read -235.99 and 235.97. A payment of -638.57 dollars is linked to
// Garden by Find Invoices. Euros made home again, then dollars and euros,
// each in Books > Settings: the VAT not yet received is 0.00 every time,
// Garden is worth 471.96 euros each time back, and the second trip leaves
// every figure as the first did, also opened again.
TEST_F(HomeCurrencyChangeByHandTest, ASecondTripLeavesNoCentOfVATOnAnInvoicePaidInFullAndBeyond)
{
    newBooksOn(2026, 6, 20, false);
    addFeesCategory();
    makeRate("Whole", 100.0);
    makeCurrency("USD", "US Dollar", 10000, 14900);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "235.98", "Whole");
    ASSERT_TRUE(payAndDrop("Garden paid", "471.96", "Garden", "01.09.2025"));
    ASSERT_NO_FATAL_FAILURE(payByReference("Garden paid beyond", "1902.92", "Garden", "10.09.2025"));
    ASSERT_EQ(VATCents(), 0);
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "USD");
    ASSERT_NO_FATAL_FAILURE(payByReference("Garden paid back", "-638.57", "Garden", "15.09.2025"));
    ASSERT_EQ(VATCents(), 0);
    saveAs("Twice.books");

    std::vector<std::vector<std::string>> backInEuros;
    for (const char* home : {"EUR", "USD", "EUR"}) {
        SCOPED_TRACE(std::string("home ") + home);
        pickHomeCurrency(home, AlertAnswer::Alternate);
        ASSERT_EQ(homeSymbol(), home);
        EXPECT_EQ(VATCents(), 0);
        if (std::string_view(home) == "EUR") {
            EXPECT_EQ(totalCents("Garden"), 47196);
            backInEuros.push_back(figures());
        }
    }
    ASSERT_EQ(backInEuros.size(), 2u);
    EXPECT_EQ(backInEuros[1], backInEuros[0]);
    const auto figuresAfter = figures();
    saveAndReopen();
    EXPECT_EQ(figures(), figuresAfter);
    EXPECT_EQ(VATCents(), 0);
}

// Euro books of 15 September 2025 with the dollar at 1.2345 euros and the
// franc at 1.0713; dollars made home. A customer's "Garden" (100.00 + 21 %)
// paid in full by two payments of 60.50 and "Shed" (80.00 + 21 %) paid
// 33.33, each typed in dollars and dropped on its invoice; Cash and the
// output VAT are kept in euros. Saved; today is 20 October.
class HomeCurrencyTripThroughTwoTest : public HomeCurrencyChangeByHandTest {
protected:
    void SetUp() override
    {
        newBooksOn(2025, 9, 15, true);
        makeCurrency("USD", "US Dollar", 10000, 12345);
        makeCurrency("CHF", "Swiss Franc", 10000, 10713);
        ASSERT_TRUE(pickHomeCurrency("USD", AlertAnswer::Default).questions.empty());
        ASSERT_EQ(homeSymbol(), "USD");
        ASSERT_NO_FATAL_FAILURE(gardenPaidAndShedPartPaid("Trip.books"));
        today(2025, 10, 20);
    }

    // The home currency made euros, francs and dollars again, each picked in
    // Books > Settings, whatever a stop asks answered with the change;
    // `atEachStop` after each.
    void euroFrancsAndDollarsAgain(const std::function<void()>& atEachStop = [] {})
    {
        for (const char* home : {"EUR", "CHF", "USD"}) {
            SCOPED_TRACE(home);
            pickHomeCurrency(home, AlertAnswer::Alternate);
            ASSERT_EQ(homeSymbol(), home);
            atEachStop();
        }
    }

    // The months before this one of every report.
    std::vector<std::vector<DumpedLine>> pastMonths()
    {
        std::vector<std::vector<DumpedLine>> all = reports();
        for (auto& report : all)
            for (DumpedLine& line : report)
                if (!line.values.empty()) line.values.erase(line.values.begin());
        return all;
    }

    // The balance sheet's figure of this month for the account.
    std::string thisMonthOf(const std::string& account)
    {
        const std::vector<std::string> line =
            monthlyReportLine(frame(), report_tag::kBalanceSheet, account, "DETAIL");
        return line.empty() ? std::string() : line.front();
    }
};

// At every stop Garden leaves nothing open; Shed leaves open, in whole cents
// of that home currency, its total less what its payment settled there, and
// the VAT not yet received is its share of that. Back in dollars every past
// month reads as before, the customers' page lists what it listed, and Shed
// is 63.47 open holding 11.02 of VAT, also after a crash and the journal's
// replay and opened again.
TEST_F(HomeCurrencyTripThroughTwoTest, APaidInvoiceStaysPaidAndAPartPaidOneOpenInCents)
{
    const auto monthsBefore = pastMonths();
    const auto invoicesBefore = rowsShown(true);
    const auto paymentsBefore = rowsShown(false);
    ASSERT_EQ(openCents("Shed"), 6347);
    ASSERT_EQ(VATCents(), 1680 - 578);

    euroFrancsAndDollarsAgain([this] {
        EXPECT_EQ(openCents("Garden"), 0);
        const double shed = open("Shed");
        EXPECT_NEAR(shed * 100, std::round(shed * 100), 1e-6) << "Shed open " << shed;
        const std::shared_ptr<CTrnSItem> shedPaid = transaction("Shed paid", 6);
        ASSERT_NE(shedPaid, nullptr);
        EXPECT_EQ(openCents("Shed"), totalCents("Shed") - std::lround(shedPaid->mLocalAmount().value_or(0) * 100));
        EXPECT_NEAR(double(VATCents()), std::round(openCents("Shed") * 21.0 / 121.0), 1.0);
    });
    ASSERT_FALSE(HasFatalFailure());
    const auto asBefore = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(pastMonths(), monthsBefore);
        EXPECT_EQ(rowsShown(true), invoicesBefore);
        EXPECT_EQ(rowsShown(false), paymentsBefore);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(openCents("Shed"), 6347);
        EXPECT_EQ(VATCents(), 1680 - 578);
    };
    asBefore("dollars home again");
    crashAndReplay();
    asBefore("replayed after a crash");
    saveAndReopen();
    asBefore("opened again");
}

// Cash holds 190.53 euros and the output VAT 46.66, worth 154.34 and 37.80
// dollars at today's rate (Cash read 154.33, its payments' dollars as typed).
// Back in dollars each reads its worth: the output VAT's worth in francs,
// 43.55 once rounded there, carried back would read 37.79, with a "Rounding
// Errors" of 0.01 on it to bring its lines to that. The trip made a second
// time reads the same at every stop and back in dollars, books no remainder,
// and so after a crash and the journal's replay and opened again; new books
// that import the books' QIF export hold on each account what it holds in
// its own currency.
TEST_F(HomeCurrencyTripThroughTwoTest, AnAccountKeptInEurosReadsItsWorthBackInDollars)
{
    ASSERT_EQ(thisMonthOf("Output VAT : Standard"), "37.80");
    std::vector<std::string> firstTrip;
    const auto atEachStop = [&](std::vector<std::string>& read) {
        return [&] {
            read.push_back(homeSymbol() + " " + thisMonthOf("Cash") + " " + thisMonthOf("Output VAT : Standard"));
        };
    };
    euroFrancsAndDollarsAgain(atEachStop(firstTrip));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(thisMonthOf("Cash"), "154.34");
    EXPECT_EQ(thisMonthOf("Output VAT : Standard"), "37.80");

    const std::string remainders = "Rounding Errors";
    const int remaindersBefore = transactionsNamed(remainders);
    std::vector<std::string> secondTrip;
    euroFrancsAndDollarsAgain(atEachStop(secondTrip));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(secondTrip, firstTrip);
    EXPECT_EQ(transactionsNamed(remainders), remaindersBefore);
    expectTheSameAfterACrashAndReopening(
        [this] { return thisMonthOf("Cash") + " " + thisMonthOf("Output VAT : Standard"); }, std::string("154.34 37.80"));

    const auto balances = ownBalances();
    const auto [read, told] = readIntoNewBooks("01.01.2025", "31.12.2025", folder.filePath("Trip.qif"));
    EXPECT_EQ(read, balances) << told;
}


// A card spending dropped on the card page onto what its card took that is
// listed among its payments, and that transaction then taken out: a rate
// difference a change of home currency leaves worth nothing (620); a
// remainder a deletion of the card's last other spending takes along (621).
// The spending is linked to nothing, the
// books marked edited, and after a crash and the journal's replay, and saved
// and opened again, it is still linked to nothing and every figure is as it
// was.
class CardSpendingLinkReplayedTest : public HomeCurrencyChangeByHandTest,
                                     public ::testing::WithParamInterface<const char*> {
protected:
    // The spending's row dragged onto the payment's row on the card page.
    void dropSpendingOn(const std::string& spending, const std::string& payment)
    {
        GXCreditCardViewController* page = cardPage();
        ASSERT_NE(page, nullptr);
        const int spendingRow = rowOfTransactionNamed(*page->spendingModel(), spending);
        const int paymentRow = rowOfTransactionNamed(*page->paymentModel(), payment);
        ASSERT_GE(spendingRow, 0);
        ASSERT_GE(paymentRow, 0) << payment << " is listed among the card's payments";
        std::unique_ptr<QMimeData> dragged(
            page->spendingModel()->mimeData({page->spendingModel()->index(spendingRow, 1)}));
        ASSERT_NE(dragged, nullptr);
        const QModelIndex target = page->paymentModel()->index(paymentRow, 1);
        page->paymentTableView()->scrollTo(target);
        ASSERT_TRUE(dragAndDrop(page->paymentTableView()->viewport(),
                                page->paymentTableView()->visualRect(target).center(), dragged.get())
                        .second);
        settle();
    }

    // What the dinner is linked to as its payment, as stored.
    std::string dinnersLink()
    {
        const std::shared_ptr<CTrnSItem> spending = transactionNamed("Card dinner");
        if (!spending) return "no dinner";
        const std::optional<long> reference = spending->mReferenceObjectId();
        if (!reference) return "no reference";
        if (*reference == -1) return "-1";
        return (books().getTransactionForId(static_cast<ObjectIdT>(*reference)) ? "the transaction "
                                                                                : "the missing transaction ") +
               std::to_string(*reference);
    }

    void rateOfTheDollar(const std::shared_ptr<CCurRItem>& usd, double factor, long day)
    {
        arguments::CurrencyRateParameters rate;
        rate.quantity = 1;
        rate.factor = factor;
        rate.dateStart = day;
        books().commandExecutor().executeCommand(18, usd, rate);
    }
};

TEST_P(CardSpendingLinkReplayedTest, TheSpendingStaysLinkedToNothingAfterACrashAndReopening)
{
    const std::string way = GetParam();
    const std::string difference = localized("currencyFluctuations") + "USD";
    newBooksOn(2024, 11, 1, false);
    std::shared_ptr<CCurRItem> usd;
    std::string linkedTo;
    long told = 0;
    if (way == "a remainder the deletion of the lunch takes along") {
        // A card kept in euros owing 30.00 after its dinner was paid; dollars
        // home at a new rate: a remainder on the card.
        usd = test::makeCurrency(books(), "USD", "US Dollar", 0.90);
        ASSERT_NE(usd, nullptr);
        const long visa = makeAccount(books(), "Visa", 2, nullptr, std::nullopt, 1);
        const long shop = makeAccount(books(), "Corner Shop", 3);
        const long dining = makeExpenseCategory(books(), "Dining");
        bookTransaction(books(), visa, shop, dining, 100.0, "Card dinner", 20241105);
        bookTransaction(books(), visa, shop, dining, 30.0, "Card lunch", 20241105);
        bookTransaction(books(), 4, visa, dining, 100.0, "Card paid", 20241105);
        today(2024, 11, 15);
        rateOfTheDollar(usd, 0.92, 20241115);
        chooseHomeCurrency(frame(), "USD");
        ASSERT_EQ(homeSymbol(), "USD");
        linkedTo = "Rounding Errors";
        told = 621;
    } else {
        // A card kept in dollars with a dinner of 100.00 USD on it; the
        // dollar cheaper from 15 November: a rate difference on the card.
        usd = test::makeCurrency(books(), "USD", "US Dollar", 0.92);
        ASSERT_NE(usd, nullptr);
        arguments::AccountArguments card(-1, std::string("Visa"), std::string(), 2, *usd->getId(), std::nullopt,
                                         std::nullopt, std::nullopt, std::nullopt, 100.0, std::nullopt);
        card.specialType = 1;
        const long visa = books().commandExecutor().executeCommand(13, nullptr, card);
        ASSERT_GT(visa, 0);
        const long shop = makeAccount(books(), "Corner Shop", 3);
        bookTransaction(books(), visa, shop, makeExpenseCategory(books(), "Dining"), 92.0, "Card dinner", 20241105);
        today(2024, 11, 15);
        rateOfTheDollar(usd, 0.90, 20241115);
        linkedTo = difference;
        told = 620;
    }
    dropSpendingOn("Card dinner", linkedTo);
    ASSERT_FALSE(HasFatalFailure());
    const std::shared_ptr<CTrnSItem> target = transactionNamed(linkedTo);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(dinnersLink(), "the transaction " + std::to_string(*target->getId()));
    const ObjectIdT targetId = *target->getId();
    saveAs("Card.books");
    const long edits = books().changeCount();

    environment.alerts().clear();
    today(2024, 12, 20);
    if (way == "a rate difference the change of home currency takes out") {
        chooseHomeCurrency(frame(), "USD");
        ASSERT_EQ(homeSymbol(), "USD");
    } else {
        const std::string deleted = "Card lunch";
        ASSERT_NE(selectTransaction(deleted), nullptr);
        environment.alerts().scriptAnswer(AlertAnswer::Alternate);
        choose(localizedText("DELETEMENUITEM"));
        ASSERT_EQ(transactionNamed(deleted), nullptr) << ::testing::PrintToString(environment.alerts().numbers());
    }
    ASSERT_EQ(books().getTransactionForId(targetId), nullptr) << linkedTo << " went";
    EXPECT_EQ(dinnersLink(), "-1");
    if (told) {
        const std::vector<long> numbers = environment.alerts().numbers();
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), told), numbers.end()) << ::testing::PrintToString(numbers);
    }
    EXPECT_GT(books().changeCount(), edits);
    expectTheSameAfterACrashAndReopening([this] { return dinnersLink(); }, std::string("-1"));
    const std::vector<std::string> before = figures();
    // Nothing lists it linked on the card page.
    ASSERT_NO_FATAL_FAILURE(expectListedLinkedToNoPayment("Card dinner"));
    EXPECT_EQ(figures(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, CardSpendingLinkReplayedTest,
                         ::testing::Values("a rate difference the change of home currency takes out",
                                           "a remainder the deletion of the lunch takes along"),
                         [](const auto& info) { return "Way" + std::to_string(info.index); });

// Garden paid beyond in euros and refunded 50.00 (see the fixture). Dollars
// home once more: the refund is worth 62.50 dollars and opens Garden by
// that, so the VAT not yet received holds the VAT of it, 10.85; Garden's
// sheet and the refund's okayed unchanged (the refund's is told 236, a rate
// since its day) move nothing and count no edit. Euros again: paid beyond,
// nothing held, every report by month as before. A second refund, of 300.00,
// beyond all that was paid, opens Garden past its whole 121.00: the category
// holds all its VAT, 21.00, and 42.00 with dollars home; so when the books
// are opened again, and each account reads the same in new books that
// import the books' QIF export.
TEST_F(HomeCurrencyChangeByHandTest, ARefundThatGaveBackWhatWasPaidBeyondOpensTheInvoiceInAnotherHomeCurrency)
{
    ASSERT_NO_FATAL_FAILURE(gardenPaidBeyondInEurosAndRefunded());
    const auto inEuros = reports();
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "USD");
    EXPECT_EQ(openCents("Garden"), 6250);
    EXPECT_EQ(VATCents(), 1085);

    const std::vector<std::string> inDollars = figures();
    const long edits = books().changeCount();
    EXPECT_EQ(okayUnchanged(true, "Garden"), std::vector<long>{});
    EXPECT_EQ(okayUnchanged(false, "Garden refund"), std::vector<long>{236});
    EXPECT_EQ(figures(), inDollars);
    EXPECT_EQ(books().changeCount(), edits);
    EXPECT_EQ(openCents("Garden"), 6250);
    EXPECT_EQ(VATCents(), 1085);

    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    EXPECT_EQ(openCents("Garden"), -2260);
    EXPECT_EQ(VATCents(), 0);
    EXPECT_EQ(reports(), inEuros);

    ASSERT_TRUE(payAndDrop("Garden refund 2", "-300.00", "Garden", "13.09.2025"));
    EXPECT_EQ(openCents("Garden"), 27740);
    EXPECT_EQ(VATCents(), 2100);
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    EXPECT_EQ(openCents("Garden"), 43750);
    EXPECT_EQ(VATCents(), 4200);
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    EXPECT_EQ(openCents("Garden"), 27740);
    EXPECT_EQ(VATCents(), 2100);
    expectTheSameAfterACrashAndReopening([this] { return std::make_pair(openCents("Garden"), VATCents()); },
                                         std::make_pair(27740L, 2100L));

    const auto balances = ownBalances();
    const auto [read, told] = readIntoNewBooks("01.01.2025", "31.12.2025", folder.filePath("Refund.qif"));
    EXPECT_EQ(read, balances) << told;
}

// Garden paid beyond in euros and refunded 50.00 (see the fixture); a US
// account, a dinner of 100.00 dollars dated 10 April, before every rate of
// the dollar, typed in the transaction sheet, and the dollar's rate of today
// then replaced by 45.00 euros for 100: a trip to dollars and back would move April, so
// picking dollars asks 619. Cancel: euros stay home, and every figure and
// report, what Garden leaves open, the VAT it holds and the books' count of
// edits are as before. Asked again and answered with the change, the refund
// opens Garden in dollars as it does without the question.
TEST_F(HomeCurrencyChangeByHandTest, CancelAtTheTripQuestionLeavesARefundThatOpensTheInvoiceAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(gardenPaidBeyondInEurosAndRefunded());
    std::shared_ptr<CCurRItem> usd;
    for (const auto& currency : books().mCurrencyArray())
        if (currency->mShortName() == "USD") usd = currency;
    ASSERT_NE(usd, nullptr);
    ASSERT_GT(makeAccountIn(books(), *usd->getId(), "US Account", 1, 1000.0), 0);
    makeAccount(books(), "Diner", 3);
    makeExpenseCategory(books(), "Restaurant");
    typeInTheTransactionSheet("Dinner", "10.04.2025", "100.00", "US Account", "Diner", "Restaurant");
    // The dollar is priced per 100 since it was home.
    rateInTheSheet("USD", "45.00", "20.09.2025");
    const auto figuresBefore = figures();
    const auto reportsBefore = reports();
    const long edits = books().changeCount();

    const PickedHomeCurrency cancelled = pickHomeCurrency("USD", AlertAnswer::Default);
    ASSERT_EQ(cancelled.numbers(), std::vector<long>{619});
    EXPECT_NE(cancelled.shown.find("EUR"), std::string::npos) << cancelled.shown;
    EXPECT_EQ(homeSymbol(), "EUR");
    EXPECT_EQ(figures(), figuresBefore);
    EXPECT_EQ(reports(), reportsBefore);
    EXPECT_EQ(books().changeCount(), edits);
    EXPECT_EQ(openCents("Garden"), -2260);
    EXPECT_EQ(VATCents(), 0);

    EXPECT_EQ(pickHomeCurrency("USD", AlertAnswer::Alternate).numbers(), std::vector<long>{619});
    ASSERT_EQ(homeSymbol(), "USD");
    EXPECT_EQ(openCents("Garden"), 6250);
    EXPECT_EQ(VATCents(), 1085);
}

// The same trip made twice: each time dollars are home the refund opens
// Garden by 62.50 and the category holds its VAT, 10.85, every report by
// month reads as on the first trip, and Garden's sheet okayed unchanged
// moves nothing; each time euros are home again Garden is paid beyond,
// nothing is held and every report reads as before the first trip. So too
// after a crash and the journal's replay and opened again. Before, back in
// euros the first time, the refund (typed in euros, its release in
// dollars) had all of Garden's payments booked anew in euros, and the
// second trip converted the second payment's release of 4.20 euros to
// 5.25 dollars where it had released 21.00: the refund, no longer seen to
// open an invoice whose VAT was released in full, took back nothing and
// the category held 15.75.
TEST_F(HomeCurrencyChangeByHandTest, ARefundOpensTheInvoiceAlikeOnASecondTrip)
{
    ASSERT_NO_FATAL_FAILURE(gardenPaidBeyondInEurosAndRefunded());
    const auto inEuros = reports();
    std::vector<std::vector<DumpedLine>> inDollars;
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE("trip " + std::to_string(trip));
        pickHomeCurrency("USD", AlertAnswer::Alternate);
        ASSERT_EQ(homeSymbol(), "USD");
        EXPECT_EQ(openCents("Garden"), 6250);
        EXPECT_EQ(VATCents(), 1085);
        if (trip == 1) inDollars = reports();
        EXPECT_EQ(reports(), inDollars);
        const std::vector<std::string> figuresInDollars = figures();
        const long edits = books().changeCount();
        EXPECT_EQ(okayUnchanged(true, "Garden"), std::vector<long>{});
        EXPECT_EQ(figures(), figuresInDollars);
        EXPECT_EQ(books().changeCount(), edits);

        pickHomeCurrency("EUR", AlertAnswer::Alternate);
        ASSERT_EQ(homeSymbol(), "EUR");
        EXPECT_EQ(openCents("Garden"), -2260);
        EXPECT_EQ(VATCents(), 0);
        EXPECT_EQ(reports(), inEuros);
    }
    expectTheSameAfterACrashAndReopening([this] { return std::make_pair(openCents("Garden"), VATCents()); },
                                         std::make_pair(-2260L, 0L));
}

// Euro books of 15 September 2025, the dollar made on the currencies page at
// 0.80 euros and given 0.90 from 1 August in its rate sheet. A customer's "Garden" (100.00 + 21 %, 1 September); dollars
// made home, a payment of 60.00 dollars dropped on it; euros home again, and
// what it leaves open paid in euros and dropped on it: paid in full. Dollars
// home once more: Garden goes at its day's 0.90, the euro payment too, and
// the dollar one is worth the 60.00 typed, though the euros counted it at
// 0.80: they came to more than Garden. Paid in full, it reads nothing open
// and holds no VAT, in dollars and in euros again, and saved and opened.
TEST_F(HomeCurrencyChangeByHandTest, AnInvoicePaidPartlyInAnotherHomeCurrencyStaysPaidWhenThatComesBack)
{
    newBooksOn(2025, 9, 15, true);
    currencyInTheSheet("USD", "US Dollar", "0.80");
    rateInTheSheet("USD", "0.90", "01.08.2025");
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_EQ(totalCents("Garden"), 12100);

    pickHomeCurrency("USD", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "USD");
    ASSERT_TRUE(payAndDrop("Garden paid in dollars", "60.00", "Garden", "05.09.2025"));
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    ASSERT_EQ(totalCents("Garden"), 12100);
    const long left = openCents("Garden");
    ASSERT_GT(left, 0);
    const std::string rest = std::to_string(left / 100) + "." + (left % 100 < 10 ? "0" : "") + std::to_string(left % 100);
    ASSERT_TRUE(payAndDrop("Garden paid in euros", rest.c_str(), "Garden", "10.09.2025"));
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);
    saveAs("Paid.books");

    for (const char* home : {"USD", "EUR", "USD"}) {
        SCOPED_TRACE(home);
        pickHomeCurrency(home, AlertAnswer::Alternate);
        ASSERT_EQ(homeSymbol(), home);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
    }
    saveAndReopen();
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);

    const std::vector<std::string> payments{"Garden paid in dollars", "Garden paid in euros"};
    sheetsOkayedUnchangedMoveNothing({"Garden"}, payments);
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    sheetsOkayedUnchangedMoveNothing({"Garden"}, payments);
    // A third payment, of 10.00 euros, linked by Find Invoices: Garden is
    // paid 10.00 beyond and holds no VAT, at home and in dollars, and the
    // trip there and back moves no figure.
    ASSERT_NO_FATAL_FAILURE(payByReference("Garden paid beyond", "10.00", "Garden", "12.09.2025"));
    EXPECT_EQ(openCents("Garden"), -1000);
    EXPECT_EQ(VATCents(), 0);
    const auto inEuros = reports();
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "USD");
    EXPECT_LT(openCents("Garden"), 0);
    EXPECT_EQ(VATCents(), 0);
    sheetsOkayedUnchangedMoveNothing({"Garden"}, payments);
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    EXPECT_EQ(openCents("Garden"), -1000);
    EXPECT_EQ(VATCents(), 0);
    EXPECT_EQ(reports(), inEuros);
    // The trip made once more leaves every line as the one before did.
    const auto afterTheTrip = figures();
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    EXPECT_EQ(figures(), afterTheTrip);
    readsTheSameInNewBooksThroughQif("Paid.qif");
}

// Each figure of an account or category in the reports by month `back`
// that reads otherwise than `atHome`, where none of the steps taken away
// moved it: `away` as the reports read right after the change, `awayLast`
// after the last step there. Lines are matched by title, figures by column.
std::vector<std::string> movedUnsaid(const std::vector<std::vector<DumpedLine>>& atHome,
                                     const std::vector<std::vector<DumpedLine>>& away,
                                     const std::vector<std::vector<DumpedLine>>& awayLast,
                                     const std::vector<std::vector<DumpedLine>>& back)
{
    const auto find = [](const std::vector<DumpedLine>& report, const DumpedLine& like) -> const DumpedLine* {
        for (const DumpedLine& line : report)
            if (line.title == like.title && line.style == like.style) return &line;
        return nullptr;
    };
    std::vector<std::string> moved;
    for (std::size_t report = 0; report < atHome.size() && report < back.size(); ++report)
        for (const DumpedLine& was : atHome[report]) {
            if (was.style != "DETAIL") continue;
            const DumpedLine* is = find(back[report], was);
            const DumpedLine* then = report < away.size() ? find(away[report], was) : nullptr;
            const DumpedLine* later = report < awayLast.size() ? find(awayLast[report], was) : nullptr;
            if (!is) continue;
            for (std::size_t column = 0; column < was.values.size() && column < is->values.size(); ++column) {
                const bool movedAway = !then || !later || column >= then->values.size() ||
                                       column >= later->values.size() ||
                                       then->values[column] != later->values[column];
                if (!movedAway && is->values[column] != was.values[column])
                    moved.push_back(was.title + " in column " + std::to_string(column) + ": " + was.values[column] +
                                    " before, " + is->values[column] + " back");
            }
        }
    return moved;
}

// Euro books of 20 December 2025, the dollar at 0.50 euros. A customer's
// "Garden" (100.00 + 21 %, 1 September) paid in full by two payments of
// 60.50 (September and October) dropped on it, and 70.00 beyond it in
// November, linked through Find Invoices. Dollars made home; 20.00 dollars
// paid in December linked to Garden so too, beyond it as well. The October
// payment deleted: the November one now settles Garden, in euros as typed
// and in dollars alike, and takes the VAT the deleted one released; the
// December one, in dollars, came after Garden was paid in full either way
// and releases none. Euros home again: no month the steps in dollars left
// as it was reads otherwise than before dollars were made home, and nothing
// of Garden's VAT is left unreleased. Before, the December payment was
// taken for the settling one in dollars, and euros home again gave the VAT
// to November: Fees read 59.50 there for 70.00 and the VAT not yet received
// -10.50 for 0.00, a month nothing had moved, unsaid.
TEST_F(HomeCurrencyChangeByHandTest, APaymentDeletedAwayLeavesItsShareWhereItGoesBackHome)
{
    newBooksOn(2025, 12, 20, true);
    ASSERT_NE(test::makeCurrency(books(), "USD", "US Dollar", 0.50), nullptr);
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop("Garden paid 1", "60.50", "Garden", "10.09.2025"));
    ASSERT_TRUE(payAndDrop("Garden paid 2", "60.50", "Garden", "10.10.2025"));
    // A paid invoice takes no drop: Find Invoices on the payment's row.
    const std::string number = transaction("Garden", 4)->mDocumentRef().value_or("");
    const std::string beyond = "Beyond " + number, inDollars = "Beyond " + number + " in dollars";
    newPayment(*page, beyond, "70.00", "10.11.2025");
    linkToItsOnlyInvoice(beyond);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(openCents("Garden"), -7000);
    ASSERT_EQ(VATCents(), 0);
    const auto inEuros = reports();

    pickHomeCurrency("USD", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "USD");
    const auto awayFirst = reports();
    newPayment(*customersPage(), inDollars, "20.00", "10.12.2025");
    linkToItsOnlyInvoice(inDollars);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(transactionNamed(inDollars)->mReferenceObjectId(), transaction("Garden", 4)->getId());
    ASSERT_NE(selectTransaction("Garden paid 2"), nullptr);
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    choose(localizedText("DELETEMENUITEM"));
    settle();
    ASSERT_EQ(transactionNamed("Garden paid 2"), nullptr) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_EQ(VATCents(), 0);
    const auto afterTheSteps = reports();

    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    EXPECT_EQ(VATCents(), 0);
    EXPECT_LE(openCents("Garden"), 0);
    EXPECT_EQ(movedUnsaid(inEuros, awayFirst, afterTheSteps, reports()), std::vector<std::string>());

    // Each sheet okayed as it came moves nothing; the trip made again, with
    // nothing done away, brings every month back as it was, and once more
    // leaves every line as the one before did.
    const std::vector<std::string> payments{"Garden paid 1", beyond, inDollars};
    sheetsOkayedUnchangedMoveNothing({"Garden"}, payments);
    const auto backOnceReports = reports();
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    EXPECT_EQ(VATCents(), 0);
    sheetsOkayedUnchangedMoveNothing({"Garden"}, payments);
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    EXPECT_EQ(reports(), backOnceReports);
    const auto backTwice = figures();
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    EXPECT_EQ(figures(), backTwice);

    // A second deletion, of the first payment, in dollars: Garden opens by
    // what it paid and holds that share of its VAT, and back in euros
    // nothing the deletion left moves.
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    const auto awayAgain = reports();
    ASSERT_NE(selectTransaction("Garden paid 1"), nullptr);
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    choose(localizedText("DELETEMENUITEM"));
    settle();
    ASSERT_EQ(transactionNamed("Garden paid 1"), nullptr) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_GT(openCents("Garden"), 0);
    EXPECT_NEAR(double(VATCents()), std::round(openCents("Garden") * 21.0 / 121.0), 1.0);
    const auto awaySecond = reports();
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    // 121.00 less 70.00 and 20.00 dollars at 0.50.
    EXPECT_EQ(openCents("Garden"), 12100 - 7000 - 1000);
    EXPECT_EQ(VATCents(), std::lround(4100 * 21.0 / 121.0));
    EXPECT_EQ(movedUnsaid(backOnceReports, awayAgain, awaySecond, reports()), std::vector<std::string>());
    readsTheSameInNewBooksThroughQif("Deleted.qif");
}

// Sheets of nothing or below nothing once the home currency has changed.
// Dollar books: a customer's "Garden" (100.00 + 21 %) paid 150.00, 29.00
// beyond it, and "Shed" (80.00 + 21 %) paid 33.33, each payment dropped on
// its invoice; euros made home, then each sheet filled and okayed. Refused
// ones stay open and say why by number, and the books do not change. A
// refund of 20.00 euros (16.20 dollars), less than the 35.80 Garden was paid
// beyond, dropped on it leaves it paid beyond by 15.80 (12.80 dollars), its
// VAT released; a payment of -5.00 euros dropped
// on Shed opens it by that, taking back that share of its VAT. Dollars home
// again and euros: both as they were, in whole cents, after a crash and
// opened again too.
TEST_F(HomeCurrencyChangeByHandTest, InvoicesAndPaymentsOfNothingOrBelowNothingAfterAChange)
{
    newBooksOn(2025, 9, 15, true);
    makeCurrency("USD", "US Dollar", 10000, 12345);
    ASSERT_TRUE(pickHomeCurrency("USD", AlertAnswer::Default).questions.empty());
    Owners* page = makeCustomer();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    newInvoice(*page, "Shed", "80.00");
    ASSERT_TRUE(payAndDrop("Garden paid", "150.00", "Garden"));
    ASSERT_TRUE(payAndDrop("Shed paid", "33.33", "Shed"));
    saveAs("Nothing.books");
    today(2025, 10, 20);
    ASSERT_TRUE(pickHomeCurrency("EUR", AlertAnswer::Alternate).questions.empty());
    ASSERT_EQ(homeSymbol(), "EUR");
    // Paid 29.00 dollars beyond: 35.80 euros.
    ASSERT_EQ(openCents("Garden"), -3580);

    // Each sheet okayed: refused with the number, nothing booked.
    struct Case {
        const char* what;
        const char* sheet;
        const char* amount;
        long refused;
    };
    for (const Case& typed : {Case{"a new invoice of nothing", "new invoice", "0.00", 238},
                              Case{"a new invoice below nothing", "new invoice", "-10.00", 560},
                              Case{"Shed, typed in dollars, given nothing", "Shed", "0.00", 238},
                              Case{"Shed, typed in dollars, given below nothing", "Shed", "-80.00", 560},
                              Case{"a payment of nothing", "new payment", "0.00", 238}}) {
        SCOPED_TRACE(typed.what);
        const auto before = figures();
        const long edits = books().changeCount();
        page = customersPage();
        ASSERT_NE(page, nullptr);
        auto& pair = page->pair(true);
        const std::string sheetOf = typed.sheet;
        CPopupWindowAncestor* sheet = nullptr;
        if (sheetOf == "new payment") {
            contextItem(pair.rightTable(), "OWNERSNEWPAYMENT");
            sheet = page->paymentSheet();
            ASSERT_TRUE(sheet && sheet->isVisible());
            typeInto(outlet(*sheet, "paymentNameField"), "Nothing");
            typeInto(outlet(*sheet, "paymentDateField"), "01.10.2025");
            typeInto(outlet(*sheet, "paymentAmountField"), typed.amount);
            clickPopupEntry(outlet<QComboBox>(*sheet, "paymentCategoryPopup"), "Fees");
        } else {
            if (sheetOf == "new invoice") {
                contextItem(pair.leftTable(), "OWNERSNEWINVOICE");
            } else {
                pair.leftTable()->selectRow(rowOf(pair.leftTableArrayController(), sheetOf));
                settle();
                contextItem(pair.leftTable(), "OWNERSMODIFYINVOICE");
            }
            sheet = page->invoiceSheet();
            ASSERT_TRUE(sheet && sheet->isVisible());
            if (sheetOf == "new invoice") {
                typeInto(outlet(*sheet, "invoiceNameField"), "Nothing");
                typeInto(outlet(*sheet, "invoiceDateField"), "01.10.2025");
                auto* rate = outlet<QComboBox>(*sheet, "VATRate1Popup");
                clickPopupEntry(rate, rate->itemText(rate->findText("Standard", Qt::MatchStartsWith)));
            }
            typeInto(outlet(*sheet, "invoiceAmountField"), typed.amount);
            QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        }
        environment.alerts().clear();
        click(*sheet, "OKButton");
        settle();
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{typed.refused});
        EXPECT_TRUE(sheet->isVisible());
        if (sheet->isVisible()) click(*sheet, "CancelButton");
        settle();
        EXPECT_EQ(transactionsNamed("Nothing"), 0);
        EXPECT_EQ(figures(), before);
        EXPECT_EQ(books().changeCount(), edits);
    }

    const long shedOpen = openCents("Shed");
    const long shedVAT = VATCents();
    EXPECT_EQ(shedVAT, std::lround(shedOpen * 21.0 / 121.0));
    ASSERT_TRUE(payAndDrop("Refund", "-20.00", "Garden", "01.10.2025"));
    ASSERT_TRUE(payAndDrop("Below nothing", "-5.00", "Shed", "01.10.2025"));
    EXPECT_EQ(openCents("Garden"), -1580);
    EXPECT_EQ(openCents("Shed"), shedOpen + 500);
    EXPECT_EQ(VATCents(), shedVAT + std::lround(500 * 21.0 / 121.0));

    const auto read = [this] {
        return std::make_tuple(openCents("Garden"), openCents("Shed"), VATCents(), reports(), rowsShown(true));
    };
    const auto inEuros = read();
    ASSERT_TRUE(pickHomeCurrency("USD", AlertAnswer::Alternate).questions.empty());
    ASSERT_EQ(homeSymbol(), "USD");
    EXPECT_EQ(openCents("Garden"), -1280);
    const double shed = open("Shed");
    EXPECT_NEAR(shed * 100, std::round(shed * 100), 1e-6) << "Shed open " << shed;
    EXPECT_NEAR(double(VATCents()), std::round(openCents("Shed") * 21.0 / 121.0), 1.0);
    ASSERT_TRUE(pickHomeCurrency("EUR", AlertAnswer::Alternate).questions.empty());
    ASSERT_EQ(homeSymbol(), "EUR");
    EXPECT_EQ(read(), inEuros);
    expectTheSameAfterACrashAndReopening(read, inEuros);
}

// Euro books of 20 September 2025, the dollar at 0.80 euros and the pound
// at 1.20. Dollars made home; a supplier's "Paper" (100.00 + 21 %, dated
// 1 September, before every rate) typed in its sheet in dollars. Euros,
// dollars, pounds made home in turn, each in Books > Settings: in pounds the
// euro is then priced at 0.90 from today. Euros home again: Paper's lines read
// what they read at the first stop in euros, 80.00 of purchases and 16.80 of
// input VAT, and so does every report by month, also opened again. (Priced
// by today's rate, which the new one moved, its total held at 96.80 on the
// supplier's account while its purchases read 81.24 and its VAT 15.56.)
TEST_F(HomeCurrencyChangeByHandTest, ASupplierInvoiceTypedInAThirdCurrencyReadsBackAsBeforeAfterARateOfToday)
{
    newBooksOn(2025, 9, 20, true);
    ASSERT_NE(test::makeCurrency(books(), "USD", "US Dollar", 0.80), nullptr);
    ASSERT_NE(test::makeCurrency(books(), "GBP", "Pound Sterling", 1.20), nullptr);
    showPage(localized("OWNERSTABSUPPLIERS"), 2);
    choose("NEWOBJECTMENUITEM");
    CPopupWindowAncestor* supplierSheet = window().books().lastSheet();
    ASSERT_TRUE(supplierSheet && supplierSheet->isVisible());
    typeInto(outlet(*supplierSheet, "nameField"), "Paper & Co");
    QTest::mouseClick(outlet<QCheckBox>(*supplierSheet, "createSupplierAccountsCheck"), Qt::LeftButton);
    click(*supplierSheet, "OKButton");
    settle();

    pickHomeCurrency("USD", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "USD");
    Owners* page = suppliersPage("Paper & Co");
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Paper", "100.00", "Standard", false);
    ASSERT_FALSE(HasFailure());
    // Each line of Paper as its sheet's tables list it: the account or
    // category and the home amount.
    const auto paperLines = [this] {
        std::vector<std::pair<long, std::string>> lines;
        const std::shared_ptr<CTrnSItem> paper = transaction("Paper", 5);
        if (!paper) return lines;
        for (const LineItemArray& list : {paper->mFromList(), paper->mToList(), paper->mForList()})
            for (const auto& line : list) {
                char amount[32];
                std::snprintf(amount, sizeof amount, "%.2f", line->getAmount().value_or(0));
                lines.emplace_back(line->account().value_or(0), amount);
            }
        return lines;
    };
    ASSERT_NE(transaction("Paper", 5), nullptr);

    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    const auto linesInEuros = paperLines();
    const auto reportsInEuros = reports();
    {
        // What is owed, the purchases and the input VAT, and the two
        // category lines that say what it invoices.
        std::multiset<std::string> amounts;
        for (const auto& [account, amount] : linesInEuros) amounts.insert(amount);
        ASSERT_EQ(amounts, (std::multiset<std::string>{"16.80", "16.80", "80.00", "80.00", "96.80"}));
    }

    pickHomeCurrency("USD", AlertAnswer::Alternate);
    pickHomeCurrency("GBP", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "GBP");
    std::shared_ptr<CCurRItem> eur;
    for (const auto& currency : books().mCurrencyArray())
        if (currency->mShortName() == "EUR") eur = currency;
    ASSERT_NE(eur, nullptr);
    addCurrencyRate(books(), eur, 0.90, 20250920);

    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    EXPECT_EQ(paperLines(), linesInEuros);
    EXPECT_EQ(reports(), reportsInEuros);
    saveAs("Paper.books");
    saveAndReopen();
    EXPECT_EQ(paperLines(), linesInEuros);
    EXPECT_EQ(reports(), reportsInEuros);

    // Paper's sheet okayed as it came, at every stop of the trip made
    // again, moves nothing; back in euros it reads as before.
    sheetsOkayedUnchangedMoveNothing({"Paper"}, {}, "Paper & Co");
    for (const char* home : {"USD", "GBP", "EUR"}) {
        SCOPED_TRACE(std::string("again ") + home);
        pickHomeCurrency(home, AlertAnswer::Alternate);
        ASSERT_EQ(homeSymbol(), home);
        sheetsOkayedUnchangedMoveNothing({"Paper"}, {}, "Paper & Co");
    }
    EXPECT_EQ(paperLines(), linesInEuros);
    EXPECT_EQ(reports(), reportsInEuros);
    readsTheSameInNewBooksThroughQif("Paper.qif");
}

} // namespace
} // namespace ch

namespace ch {
namespace {

using namespace ch::test;

// Euro books of 20 December 2025, the dollar at 0.80 euros and the pound at
// 1.20. Dollars made home; a customer's "Garden" (100.00 + 21 %, 1 September)
// typed in dollars and paid in full by 121.00 dollars dropped on it. Euros
// home: Garden reads 96.80 and is paid. Dollars and pounds home in turn; in
// pounds 70.00 paid in November beyond Garden, linked through Find Invoices,
// and the euro priced at 0.90 from today. Euros home again: Garden and its
// payment read what they read at the first stop in euros, September's
// reports too, and Garden is paid beyond by what the November payment is
// worth. Before, the payment beyond, typed in pounds, kept Garden from the
// rate the first change to euros kept for it: Garden went at today's rate
// (89.63) while its payment held 96.80 on the euro account, September's
// receivable read 7.17 of a paid invoice, unsaid, and Garden was paid beyond
// by 91.17 for the 84.00 the payment beyond is worth.
TEST_F(HomeCurrencyChangeByHandTest, APaymentBeyondInAThirdCurrencyLeavesAPaidInvoiceAsItReadBackHome)
{
    newBooksOn(2025, 12, 20, true);
    ASSERT_NE(test::makeCurrency(books(), "USD", "US Dollar", 0.80), nullptr);
    ASSERT_NE(test::makeCurrency(books(), "GBP", "Pound Sterling", 1.20), nullptr);
    ASSERT_NE(makeCustomer(), nullptr);
    pickHomeCurrency("USD", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "USD");
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_TRUE(payAndDrop("Garden paid", "121.00", "Garden", "10.09.2025"));
    ASSERT_EQ(openCents("Garden"), 0);
    // Each line of a transaction as its sheet's tables list it: the account
    // or category and the home amount.
    const auto linesOf = [this](const std::string& name) {
        std::vector<std::pair<long, std::string>> lines;
        const std::shared_ptr<CTrnSItem> item = transactionNamed(name);
        if (!item) return lines;
        for (const LineItemArray& list : {item->mFromList(), item->mToList(), item->mForList()})
            for (const auto& line : list) {
                char amount[32];
                std::snprintf(amount, sizeof amount, "%.2f", line->getAmount().value_or(0));
                lines.emplace_back(line->account().value_or(0), amount);
            }
        return lines;
    };

    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    ASSERT_EQ(openCents("Garden"), 0);
    const auto gardenInEuros = linesOf("Garden"), paidInEuros = linesOf("Garden paid");
    {
        // What is owed, the fees and the VAT, and the two category lines.
        std::multiset<std::string> amounts;
        for (const auto& [account, amount] : gardenInEuros) amounts.insert(amount);
        ASSERT_EQ(amounts, (std::multiset<std::string>{"16.80", "16.80", "80.00", "80.00", "96.80"}));
    }
    const auto inEuros = reports();

    pickHomeCurrency("USD", AlertAnswer::Alternate);
    const auto awayFirst = reports();
    pickHomeCurrency("GBP", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "GBP");
    // Find Invoices finds the invoice by the number the payment names.
    const std::string beyond = "Beyond " + transaction("Garden", 4)->mDocumentRef().value_or("");
    newPayment(*customersPage(), beyond, "70.00", "10.11.2025");
    linkToItsOnlyInvoice(beyond);
    ASSERT_FALSE(HasFatalFailure()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(transactionNamed(beyond)->mReferenceObjectId(), transaction("Garden", 4)->getId());
    std::shared_ptr<CCurRItem> eur;
    for (const auto& currency : books().mCurrencyArray())
        if (currency->mShortName() == "EUR") eur = currency;
    ASSERT_NE(eur, nullptr);
    addCurrencyRate(books(), eur, 0.90, 20251220);
    const auto afterTheSteps = reports();

    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    ASSERT_EQ(homeSymbol(), "EUR");
    EXPECT_EQ(linesOf("Garden"), gardenInEuros);
    EXPECT_EQ(linesOf("Garden paid"), paidInEuros);
    EXPECT_EQ(movedUnsaid(inEuros, awayFirst, afterTheSteps, reports()), std::vector<std::string>());
    // Paid beyond by the November payment alone, at what it is worth.
    double beyondWorth = 0.0;
    for (const auto& [account, amount] : linesOf(beyond)) beyondWorth = std::max(beyondWorth, std::fabs(std::stod(amount)));
    EXPECT_GT(beyondWorth, 0.0);
    EXPECT_EQ(openCents("Garden"), -std::lround(beyondWorth * 100));
}

} // namespace
} // namespace ch
