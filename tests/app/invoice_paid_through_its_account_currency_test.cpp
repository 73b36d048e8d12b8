// An invoice typed in euros, paid in full in parts while dollars are home,
// into the books' own account kept in euros: that account counts each
// payment converted and rounded on its own, and three of 30.10 USD (40.334
// EUR each) came to 120.99 EUR there against 121.00 invoiced. Once euros were
// home again the invoice read 0.01 open and held 0.01 of VAT. The payment
// that settles it receives what is left of the invoice's euros, from its own
// day on; the invoice reads 0.00 open and leaves no VAT with euros home
// again, saved and opened again the same.

#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QTest>

#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CPrfRItem.h"
#include "cut_and_paste_steps.h"
#include "home_currency_steps.h"
#include "home_currency_window_steps.h"
#include "model/CAccount.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "owner_page_steps.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;

class InvoicePaidThroughItsAccountCurrencyTest : public OwnerPageSteps<HomeCurrencyWindowSteps> {
protected:
    InvoicePaidThroughItsAccountCurrencyTest()
    {
        environment.clock().set(CalendarDate{2025, 9, 15}, 0);
        booksPath = folder.filePath("Garden.books");
    }

    // One dollar for 1.34 euros, priced in the home currency.
    void makeDollars() { makeCurrency("USD", "US Dollar", 1, 1.34); }

    static int rowOf(CNonVisualDataItemArrayController& rows, const std::shared_ptr<CTrnSItem>& transaction)
    {
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() == transaction) return int(i);
        }
        return -1;
    }

    // A payment typed in its sheet and its row dragged onto the invoice's.
    bool payAndDrop(const std::string& payment, const char* amount, const std::string& invoice)
    {
        Owners* page = customersPage();
        if (!page) return false;
        newPayment(*page, payment, amount);
        auto& pair = page->pair(true);
        std::unique_ptr<QMimeData> dragged(
            pair.mimeDataForPaymentRow(rowOf(pair.rightTableArrayController(), transaction(payment, 6))));
        const bool taken = dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(),
                                                                           transaction(invoice, 4)));
        settle();
        return taken;
    }

    // An account's balance in its own currency's cents and in home cents.
    std::pair<long, long> accountCents(std::optional<long> id)
    {
        const CAccount* account = books().accounting()->GetAccountForID(static_cast<ObjectIdT>(id.value_or(0)));
        if (!account) return {-999999, -999999};
        return {std::lround(account->Get_mBalance() * 100), std::lround(account->Get_mLocalBalance() * 100)};
    }

    // The customer's receivable.
    std::pair<long, long> receivableCents()
    {
        return accountCents(books().getAccountOwnerItemForName("Brightwater")->openDebitInvoiceAccount());
    }

    // The books' own account the payments go into, kept in euros: in euro cents.
    long ownPropertyCents()
    {
        const CAccount* account = books().accounting()->GetAccountForID(
            static_cast<ObjectIdT>(books().mPreference()->mDefAccntOwnProperty()));
        return account ? std::lround(account->Get_mBalance() * 100) : -999999;
    }

    // The row of the payment (or, `invoice`, of the invoice) selected on the
    // customers' page and the item of its menu chosen; a question it asks
    // answered OK.
    void onRow(const std::string& name, bool invoice, const char* item)
    {
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        auto& pair = page->pair(true);
        auto* table = invoice ? pair.leftTable() : pair.rightTable();
        const int row = rowOf(invoice ? pair.leftTableArrayController() : pair.rightTableArrayController(),
                              transaction(name, invoice ? 4 : 6));
        ASSERT_GE(row, 0) << name;
        table->selectRow(row);
        settle();
        environment.alerts().scriptAnswer(AlertAnswer::Alternate);
        contextItem(table, item);
    }

    // Where a payment's lines come to something else than what it paid, in
    // home cents: its name and what each side holds.
    std::string paymentsNotAddingUp()
    {
        std::string found;
        for (const auto& item : books().mTransactionArray()) {
            if (item->mTransactionType() != 6) continue;
            const long paid = std::lround(item->mLocalAmount().value_or(0) * 100);
            long sides[2] = {0, 0};
            int k = 0;
            for (const auto& side : {item->mFromList(), item->mToList()}) {
                for (const auto& line : side) sides[k] += std::lround(line->getLocalAmount().value_or(0) * 100);
                ++k;
            }
            if (sides[0] != paid || sides[1] != paid)
                found += item->getName() + " " + std::to_string(paid) + ": " + std::to_string(sides[0]) + " / " +
                         std::to_string(sides[1]) + "\n";
        }
        return found;
    }

    long VATCents()
    {
        auto* business = dynamic_cast<business::BusinessOfDocument*>(books().business());
        long cents = 0;
        for (const auto& rate : business->businessArrays().VATRateArray)
            if (const CExpenseType* category = books().accounting()->GetExpenseTypeForID(
                    static_cast<ObjectIdT>(rate->categoryInvoicedNotYetReceived().value_or(0))))
                cents += std::lround(category->Get_Amount() * 100);
        return cents;
    }
};

TEST_F(InvoicePaidThroughItsAccountCurrencyTest, PaidInPartsInDollarsItReadsNothingOpenWhenEurosAreHomeAgain)
{
    newBooksWithACustomer("21", "Brightwater");
    if (HasFatalFailure()) return;
    makeDollars();
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_EQ(totalCents("Garden"), 12100);
    // Saved, so that the journal replays all that follows.
    controller.saveAs(window());
    settle();

    chooseHomeCurrency(frame(), "USD");
    settle();
    ASSERT_EQ(totalCents("Garden"), 9030);
    for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
        ASSERT_TRUE(payAndDrop(payment, "30.10", "Garden")) << payment;
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(receivableCents(), std::make_pair(0L, 0L));
    EXPECT_EQ(VATCents(), 0);
    // What the customer paid for 121.00 EUR, counted in euros; each payment
    // is still worth at home what it paid.
    EXPECT_EQ(std::abs(ownPropertyCents()), 12100);
    for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
        EXPECT_EQ(std::lround(transaction(payment, 6)->mLocalAmount().value_or(0) * 100), 3010) << payment;

    const auto paidInEuros = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(receivableCents(), std::make_pair(0L, 0L));
        EXPECT_EQ(VATCents(), 0);
        EXPECT_EQ(std::abs(ownPropertyCents()), 12100);
        long paid = 0;
        for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
            paid += std::lround(transaction(payment, 6)->mLocalAmount().value_or(0) * 100);
        EXPECT_EQ(paid, 12100);
    };
    chooseHomeCurrency(frame(), "EUR");
    settle();
    paidInEuros("euros home again");
    crashAndReplay();
    paidInEuros("replayed");
    saveAndReopen();
    paidInEuros("opened again");
}

// Paid in full while dollars are home, "Garden" (121.00 EUR, dated 1
// September) stays paid when a third currency is made home: the franc,
// typed in the currencies page at 1.10 EUR with a rate of 1.40 from 5
// September, prices the three payments of 10 September by that rate, and
// the invoice, of a day before every franc rate, at today's. The invoice
// was converted to 110.00 CHF and its payments to 28.81 CHF each (86.43):
// 23.57 read open, and 4.08 CHF of its VAT stayed on the VAT category.
TEST_F(InvoicePaidThroughItsAccountCurrencyTest, PaidInDollarsItStaysPaidWhenAThirdCurrencyIsMadeHome)
{
    newBooksWithACustomer("21", "Brightwater");
    if (HasFatalFailure()) return;
    makeDollars();
    currencyInTheSheet("CHF", "Swiss Franc", "1.10");
    if (HasFatalFailure()) return;
    rateInTheSheet("CHF", "1.40", "05.09.2025");
    if (HasFatalFailure()) return;
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_EQ(totalCents("Garden"), 12100);
    controller.saveAs(window());
    settle();

    chooseHomeCurrency(frame(), "USD");
    settle();
    for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
        ASSERT_TRUE(payAndDrop(payment, "30.10", "Garden")) << payment;
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(VATCents(), 0);

    chooseHomeCurrency(frame(), "CHF");
    settle();
    const auto paidInFrancs = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(VATCents(), 0);
        EXPECT_EQ(receivableCents().second, 0);
        // The payments keep the worth of their day; the invoice is worth
        // what they paid, its VAT as converted.
        long paid = 0;
        for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
            paid += std::lround(transaction(payment, 6)->mLocalAmount().value_or(0) * 100);
        EXPECT_EQ(totalCents("Garden"), paid);
        EXPECT_EQ(paymentsNotAddingUp(), "");
    };
    paidInFrancs("francs home");
    crashAndReplay();
    paidInFrancs("replayed");
    saveAndReopen();
    paidInFrancs("opened again");
}

// And dollars home again from francs: "Garden" took what its payments paid
// in francs, and the change to francs kept today's rate for its day. That
// kept rate is no rate of its day either: converted by it, the invoice came
// back as 70.95, while its payments came back to their 30.10 each, and it
// read 19.35 paid beyond, the receivable 19.35 with nothing owed. It takes
// again what they paid, 90.30 as before the trip; so after the trip made
// again, and with its sheet and its payments' okayed unchanged.
TEST_F(InvoicePaidThroughItsAccountCurrencyTest, PaidInDollarsItStaysPaidWhenDollarsAreHomeAgainFromAThirdCurrency)
{
    newBooksWithACustomer("21", "Brightwater");
    if (HasFatalFailure()) return;
    makeDollars();
    currencyInTheSheet("CHF", "Swiss Franc", "1.10");
    if (HasFatalFailure()) return;
    rateInTheSheet("CHF", "1.40", "05.09.2025");
    if (HasFatalFailure()) return;
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    controller.saveAs(window());
    settle();

    chooseHomeCurrency(frame(), "USD");
    settle();
    for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
        ASSERT_TRUE(payAndDrop(payment, "30.10", "Garden")) << payment;
    ASSERT_EQ(openCents("Garden"), 0);
    ASSERT_EQ(totalCents("Garden"), 9030);

    chooseHomeCurrency(frame(), "CHF");
    settle();
    ASSERT_EQ(openCents("Garden"), 0);
    chooseHomeCurrency(frame(), "USD");
    settle();
    const auto paidInDollars = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(totalCents("Garden"), 9030);
        EXPECT_EQ(VATCents(), 0);
        EXPECT_EQ(receivableCents().second, 0);
        EXPECT_EQ(paymentsNotAddingUp(), "");
    };
    paidInDollars("dollars home again");
    saveAndReopen();
    paidInDollars("opened again");
    // The trip through francs made again; then Garden's sheet and each
    // payment's okayed as they came move nothing (a payment's sheet whose
    // euros have a rate since its day is told so and cancelled).
    chooseHomeCurrency(frame(), "CHF");
    settle();
    EXPECT_EQ(openCents("Garden"), 0);
    chooseHomeCurrency(frame(), "USD");
    settle();
    paidInDollars("a second trip");
    const std::vector<std::string> before = figures();
    const long edits = books().changeCount();
    onRow("Garden", true, "OWNERSMODIFYINVOICE");
    auto* sheet = customersPage()->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    click(*sheet, "OKButton");
    settle();
    EXPECT_FALSE(sheet->isVisible());
    for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"}) {
        onRow(payment, false, "OWNERSMODIFYPAYMENT");
        auto* paymentSheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        ASSERT_TRUE(paymentSheet && paymentSheet->isVisible()) << payment;
        environment.alerts().clear();
        click(*paymentSheet, "OKButton");
        settle();
        const std::vector<long> told = environment.alerts().numbers();
        EXPECT_TRUE(told.empty() || told == std::vector<long>{236}) << payment << ::testing::PrintToString(told);
        if (paymentSheet->isVisible()) click(*paymentSheet, "CancelButton");
        settle();
    }
    paidInDollars("sheets okayed unchanged");
    EXPECT_EQ(figures(), before);
    EXPECT_EQ(books().changeCount(), edits);
}

// The same on the suppliers' page: "Paper" 121.00 EUR (100.00 + 21 %) paid
// in dollars by three payments of 30.10 out of the own account, typed in the
// payment sheet on "Other Expenses" and dropped on it. The supplier's
// payable, an own account kept in euros like the one paid out of, counted
// each payment converted on its own, 120.99; euros home again, the invoice
// read 0.01 open and a "Rounding Errors" of 0.01 was booked on the own
// account.
class SupplierInvoicePaidInDollarsTest : public InvoicePaidThroughItsAccountCurrencyTest {
protected:
    static constexpr const char* kPayments[] = {"Paper paid 1", "Paper paid 2", "Paper paid 3"};

    Owners* page() { return suppliersPage("Paper & Co"); }

    // Euro books, a supplier "Paper & Co" with its accounts, "Paper" 100.00 +
    // 21 % typed on the suppliers' page, saved; dollars home and three
    // payments of 30.10 typed in the payment sheet and dropped on it.
    void paidInDollars()
    {
        newBooksWithACustomer("21", "Brightwater");
        if (HasFatalFailure()) return;
        makeDollars();
        showPage(localized("OWNERSTABSUPPLIERS"), 2);
        choose("NEWOBJECTMENUITEM");
        CPopupWindowAncestor* supplierSheet = window().books().lastSheet();
        ASSERT_TRUE(supplierSheet && supplierSheet->isVisible());
        typeInto(outlet(*supplierSheet, "nameField"), "Paper & Co");
        QTest::mouseClick(outlet<QCheckBox>(*supplierSheet, "createSupplierAccountsCheck"), Qt::LeftButton);
        click(*supplierSheet, "OKButton");
        settle();
        ASSERT_NE(page(), nullptr);
        newInvoice(*page(), "Paper", "100.00", "Standard", false);
        if (HasFailure()) return;
        controller.saveAs(window());
        settle();

        chooseHomeCurrency(frame(), "USD");
        settle();
        for (const char* name : kPayments) {
            ASSERT_NE(page(), nullptr);
            contextItem(page()->pair(false).rightTable(), "OWNERSNEWPAYMENT");
            auto* sheet = page()->paymentSheet();
            ASSERT_TRUE(sheet && sheet->isVisible());
            typeInto(outlet(*sheet, "paymentNameField"), name);
            typeInto(outlet(*sheet, "paymentDateField"), "10.09.2025");
            typeInto(outlet(*sheet, "paymentAmountField"), "30.10");
            clickPopupEntry(outlet<QComboBox>(*sheet, "paymentCategoryPopup"), "Other Expenses");
            click(*sheet, "OKButton");
            settle();
            ASSERT_FALSE(sheet->isVisible()) << name;
            drop(name);
        }
    }

    // The payment's row dragged onto the invoice's.
    void drop(const char* payment)
    {
        ASSERT_NE(page(), nullptr);
        auto& pair = page()->pair(false);
        std::unique_ptr<QMimeData> dragged(
            pair.mimeDataForPaymentRow(rowOf(pair.rightTableArrayController(), transaction(payment, 7))));
        ASSERT_TRUE(dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(),
                                                                     transaction("Paper", 5))))
            << payment;
        settle();
    }

    // The payment's row selected and the item of its menu chosen; a
    // question it asks answered OK.
    void onPaymentRow(const char* payment, const char* item)
    {
        ASSERT_NE(page(), nullptr);
        auto& pair = page()->pair(false);
        const int row = rowOf(pair.rightTableArrayController(), transaction(payment, 7));
        ASSERT_GE(row, 0) << payment;
        pair.rightTable()->selectRow(row);
        settle();
        environment.alerts().scriptAnswer(AlertAnswer::Alternate);
        contextItem(pair.rightTable(), item);
        settle();
    }

    // What "Paper" leaves open and the payable holds (in its euros and at
    // home), in cents.
    long openCents()
    {
        const std::shared_ptr<CTrnSItem> paper = transaction("Paper", 5);
        if (!paper) return -999999;
        paper->setAmountOfDebtNotYetReplenishedByUs();
        return std::lround(paper->amountOfDebtNotYetReplenishedByUs().value_or(NAN) * 100);
    }
    std::pair<long, long> payableCents()
    {
        return accountCents(books().getAccountOwnerItemForName("Paper & Co")->openCreditInvoiceAccount());
    }

    // The payments' home cents, each side of each adding up to what it paid.
    long paidCents()
    {
        long sum = 0;
        for (const char* name : kPayments) {
            const std::shared_ptr<CTrnSItem> payment = transaction(name, 7);
            if (!payment) continue;
            const long cents = std::lround(payment->mLocalAmount().value_or(0) * 100);
            sum += cents;
            for (const auto& side : {payment->mFromList(), payment->mToList(), payment->mForList()}) {
                long onSide = 0;
                for (const auto& line : side) onSide += std::lround(line->getLocalAmount().value_or(0) * 100);
                EXPECT_EQ(onSide, cents) << name;
            }
        }
        return sum;
    }
};

TEST_F(SupplierInvoicePaidInDollarsTest, ItReadsNothingOpenWhenEurosAreHomeAgain)
{
    paidInDollars();
    if (HasFailure()) return;
    const auto paidInFull = [&](const char* when, long paid) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents(), 0);
        EXPECT_EQ(payableCents(), std::make_pair(0L, 0L));
        EXPECT_EQ(std::abs(ownPropertyCents()), 12100);
        EXPECT_TRUE(transaction("Rounding Errors", 3) == nullptr);
        EXPECT_EQ(paidCents(), paid);
    };
    paidInFull("dollars home", 9030);
    chooseHomeCurrency(frame(), "EUR");
    settle();
    paidInFull("euros home again", 12100);
    crashAndReplay();
    paidInFull("replayed", 12100);
    saveAndReopen();
    paidInFull("opened again", 12100);
}

// The payment that settled "Paper" in dollars, unlinked while dollars are
// home and dropped again with euros home, or deleted: the invoice reads what
// its payments leave, the payable holds it in euros and at home alike, and
// no rounding error is booked; so replayed after a crash and opened again.
struct SupplierNextStep {
    const char* name;
    long open, paid;
};

class SupplierSettlingPaymentNextTest : public SupplierInvoicePaidInDollarsTest,
                                        public ::testing::WithParamInterface<SupplierNextStep> {};

TEST_P(SupplierSettlingPaymentNextTest, TheBooksAddUpWithEurosHomeAgain)
{
    const SupplierNextStep& next = GetParam();
    paidInDollars();
    if (HasFailure()) return;
    const bool deleted = std::string(next.name) == "deleted";
    onPaymentRow("Paper paid 3", deleted ? "OWNERSDELETEPAYMENT" : "OWNERSUNLINKPAYMENT");
    EXPECT_EQ(transaction("Paper paid 3", 7) == nullptr, deleted);
    chooseHomeCurrency(frame(), "EUR");
    settle();
    if (!deleted) {
        EXPECT_EQ(openCents(), 4034);
        drop("Paper paid 3");
    }
    const auto addsUp = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents(), next.open);
        EXPECT_EQ(payableCents(), std::make_pair(next.open, next.open));
        EXPECT_EQ(std::abs(ownPropertyCents()), next.paid);
        EXPECT_EQ(paidCents(), next.paid);
        EXPECT_TRUE(transaction("Rounding Errors", 3) == nullptr);
    };
    addsUp("euros home again");
    crashAndReplay();
    addsUp("replayed");
    saveAndReopen();
    addsUp("opened again");
}

INSTANTIATE_TEST_SUITE_P(WhatAPersonDoesNext, SupplierSettlingPaymentNextTest,
                         ::testing::Values(SupplierNextStep{"unlinked, dropped again with euros home", 0, 12100},
                                           SupplierNextStep{"deleted", 4034, 8066}),
                         [](const ::testing::TestParamInfo<SupplierNextStep>& info) {
                             return std::string(info.param.name) == "deleted" ? std::string("Deleted")
                                                                               : std::string("UnlinkedDroppedAgain");
                         });

// "Paper & Co" made while dollars are home, its payable kept in dollars;
// euros home again, "Paper" 100.00 + 21 % typed in euros on the suppliers'
// page (90.30 USD on the payable), and a rate of the dollar given from a day
// before it, which moves its line on the payable into dollars. Dollars home,
// it is paid in full by three payments of 30.10 dropped on it; euros home,
// they are worth 40.33 each. The invoice typed in euros is worth what was
// typed: its lines and its VAT must not take that cent, and its sheet okayed
// unchanged must move nothing. Before, the change took the cent on the
// invoice's own lines (its VAT category typed 21.00 EUR came to read 20.99),
// and the OK then booked its payable line again in euros at the day's rate:
// the payable, held at nothing in dollars, read -9.63 USD (121.00 EUR is
// 80.67 USD at 1.50, 90.30 at 1.34).
class SupplierInvoiceTypedAtHomeTest : public SupplierInvoicePaidInDollarsTest {
protected:
    // Each of the invoice's lines as typed: account, currency and cents.
    std::vector<std::string> paperLines()
    {
        std::vector<std::string> lines;
        const std::shared_ptr<CTrnSItem> paper = transaction("Paper", 5);
        if (!paper) return lines;
        for (const auto& side : {paper->mFromList(), paper->mToList(), paper->mForList()})
            for (const auto& line : side)
                lines.push_back(std::to_string(line->account().value_or(0)) + " in " +
                                std::to_string(line->currencyId().value_or(0)) + ": " +
                                std::to_string(std::lround(line->getForeignAmount().value_or(0) * 100)));
        return lines;
    }

    long VATTypedCents()
    {
        const std::shared_ptr<CTrnSItem> paper = transaction("Paper", 5);
        auto* business = dynamic_cast<business::BusinessOfDocument*>(books().business());
        if (!paper || !business || business->businessArrays().VATRateArray.empty()) return -999999;
        const std::optional<long> category = business->businessArrays().VATRateArray.front()->categoryInvoicedNotYetReceived();
        for (const auto& line : paper->mForList())
            if (line->account() == category) return std::lround(line->getForeignAmount().value_or(0) * 100);
        return -999999;
    }

    void paidWithDollarsHome()
    {
        newBooksWithACustomer("21", "Brightwater");
        if (HasFatalFailure()) return;
        makeDollars();
        chooseHomeCurrency(frame(), "USD");
        settle();
        showPage(localized("OWNERSTABSUPPLIERS"), 2);
        choose("NEWOBJECTMENUITEM");
        CPopupWindowAncestor* supplierSheet = window().books().lastSheet();
        ASSERT_TRUE(supplierSheet && supplierSheet->isVisible());
        typeInto(outlet(*supplierSheet, "nameField"), "Paper & Co");
        QTest::mouseClick(outlet<QCheckBox>(*supplierSheet, "createSupplierAccountsCheck"), Qt::LeftButton);
        click(*supplierSheet, "OKButton");
        settle();
        chooseHomeCurrency(frame(), "EUR");
        settle();
        ASSERT_NE(page(), nullptr);
        newInvoice(*page(), "Paper", "100.00", "Standard", false);
        if (HasFailure()) return;
        rateInTheSheet("USD", "1.50", "01.08.2025");
        if (HasFailure()) return;
        controller.saveAs(window());
        settle();
        chooseHomeCurrency(frame(), "USD");
        settle();
        for (const char* name : kPayments) {
            ASSERT_NE(page(), nullptr);
            contextItem(page()->pair(false).rightTable(), "OWNERSNEWPAYMENT");
            auto* sheet = page()->paymentSheet();
            ASSERT_TRUE(sheet && sheet->isVisible());
            typeInto(outlet(*sheet, "paymentNameField"), name);
            typeInto(outlet(*sheet, "paymentDateField"), "10.09.2025");
            typeInto(outlet(*sheet, "paymentAmountField"), "30.10");
            clickPopupEntry(outlet<QComboBox>(*sheet, "paymentCategoryPopup"), "Other Expenses");
            click(*sheet, "OKButton");
            settle();
            ASSERT_FALSE(sheet->isVisible()) << name;
            drop(name);
        }
    }
};

TEST_F(SupplierInvoiceTypedAtHomeTest, PaidInDollarsItKeepsWhatWasTypedAndItsSheetOkayedMovesNothing)
{
    paidWithDollarsHome();
    if (HasFailure()) return;
    const std::vector<std::string> typed = paperLines();
    ASSERT_EQ(VATTypedCents(), 2100);
    EXPECT_EQ(payableCents().first, 0);
    chooseHomeCurrency(frame(), "EUR");
    settle();
    EXPECT_EQ(paperLines(), typed);
    EXPECT_EQ(VATTypedCents(), 2100);
    const std::pair<long, long> payable = payableCents();
    EXPECT_EQ(payable, std::make_pair(0L, 0L));
    EXPECT_EQ(openCents(), 0);

    ASSERT_NE(page(), nullptr);
    auto& pair = page()->pair(false);
    const int row = rowOf(pair.leftTableArrayController(), transaction("Paper", 5));
    ASSERT_GE(row, 0);
    pair.leftTable()->selectRow(row);
    settle();
    contextItem(pair.leftTable(), "OWNERSMODIFYINVOICE");
    auto* sheet = page()->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible());
    EXPECT_EQ(payableCents(), payable);
    EXPECT_EQ(paperLines(), typed);
    crashAndReplay();
    EXPECT_EQ(payableCents(), payable);
    EXPECT_EQ(paperLines(), typed);
    saveAndReopen();
    EXPECT_EQ(payableCents(), payable);
    EXPECT_EQ(paperLines(), typed);
}

// What a person does next with the payment that settled "Garden" in dollars,
// and what the books read with euros home again, replayed after a crash and
// opened again: what is open, the receivable in its currency and at home,
// the own account kept in euros, and the VAT held, in euro cents.
// With the second payment unlinked (it stays the customer's credit) and a
// fourth of 30.10 dropped, the fourth settles Garden again: the own account
// has received 40.33 and 40.34 for the first and the third, so 40.33 is what
// is left. Counted from the receivable's dollar lines the third read 40.33,
// the fourth took 40.34, and 121.01 was received; euros home again, Garden
// read -0.01 open and held -0.01 of VAT.
struct NextStep {
    const char* name;
    long open, receivable, ownProperty, VAT;
};

class SettlingPaymentNextTest : public InvoicePaidThroughItsAccountCurrencyTest,
                                public ::testing::WithParamInterface<NextStep> {};

TEST_P(SettlingPaymentNextTest, TheBooksAddUpWithEurosHomeAgain)
{
    const NextStep& step = GetParam();
    newBooksWithACustomer("21", "Brightwater");
    if (HasFatalFailure()) return;
    makeDollars();
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    controller.saveAs(window());
    settle();
    chooseHomeCurrency(frame(), "USD");
    settle();
    for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
        ASSERT_TRUE(payAndDrop(payment, "30.10", "Garden")) << payment;
    const std::string name = step.name;
    if (name == "unlinked, dropped again with euros home") onRow("Garden paid 3", false, "OWNERSUNLINKPAYMENT");
    else if (name == "deleted") onRow("Garden paid 3", false, "OWNERSDELETEPAYMENT");
    else if (name == "cut and pasted back") cutAndPasteBack("Garden paid 3");
    else if (name == "the second unlinked, another dropped") {
        onRow("Garden paid 2", false, "OWNERSUNLINKPAYMENT");
        ASSERT_EQ(openCents("Garden"), 3010);
        ASSERT_TRUE(payAndDrop("Garden paid 4", "30.10", "Garden"));
    }
    else if (name == "its invoice cut and pasted back") cutAndPasteBack("Garden");
    else if (name == "its invoice's sheet okayed unchanged") {
        onRow("Garden", true, "OWNERSMODIFYINVOICE");
        auto* sheet = customersPage()->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible());
    }
    chooseHomeCurrency(frame(), "EUR");
    settle();
    if (name == "unlinked, dropped again with euros home") {
        EXPECT_EQ(openCents("Garden"), 4034);
        Owners* customers = customersPage();
        ASSERT_NE(customers, nullptr);
        auto& pair = customers->pair(true);
        std::unique_ptr<QMimeData> dragged(pair.mimeDataForPaymentRow(
            rowOf(pair.rightTableArrayController(), transaction("Garden paid 3", 6))));
        ASSERT_TRUE(dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(),
                                                                     transaction("Garden", 4))));
        settle();
    }
    const auto expected = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents("Garden"), step.open);
        EXPECT_EQ(receivableCents(), std::make_pair(step.receivable, step.receivable));
        EXPECT_EQ(ownPropertyCents(), step.ownProperty);
        EXPECT_EQ(VATCents(), step.VAT);
        EXPECT_EQ(paymentsNotAddingUp(), "");
        EXPECT_TRUE(transaction("Rounding Errors", 3) == nullptr);
    };
    expected("euros home again");
    crashAndReplay();
    expected("replayed");
    saveAndReopen();
    expected("opened again");
}

INSTANTIATE_TEST_SUITE_P(
    WhatAPersonDoesNext, SettlingPaymentNextTest,
    ::testing::Values(NextStep{"unlinked, dropped again with euros home", 0, 0, 12100, 0},
                      NextStep{"deleted", 4034, -4034, 8066, 702}, NextStep{"cut and pasted back", 0, 0, 12100, 0},
                      NextStep{"the second unlinked, another dropped", 0, 4033, 16133, 0},
                      NextStep{"its invoice cut and pasted back", 0, 0, 12100, 0},
                      NextStep{"its invoice's sheet okayed unchanged", 0, 0, 12100, 0}),
    [](const ::testing::TestParamInfo<NextStep>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

} // namespace
} // namespace ch
