// A supplier's payment typed in the payment sheet, or its invoice typed in
// the invoice sheet, dated before rates of the currency its payable is kept
// in that were already in force, takes their differences on their days when
// it is booked, as a line typed in the transaction sheet does: the payable
// reads at once what a change of home currency and back finds it worth, and
// no past month moves at the change.

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "analysis/ReportChoices.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "cut_and_paste_steps.h"
#include "home_currency_steps.h"
#include "home_currency_window_steps.h"
#include "owner_page_steps.h"
#include "platform/core/localized_strings.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;

class PaymentRateDaysWindowTest : public OwnerPageSteps<HomeCurrencyWindowSteps> {
protected:
    void today(int year, int month, int day) { environment.clock().set(CalendarDate{year, month, day}, 0); }

    // Euro books of 2026 with the dollar at 0.80 euro and the supplier
    // "Paper & Co", its accounts made in its sheet: its payable, as the
    // books' cash, kept in euros. Dollars made home on 1 February (a euro
    // is 1.25 dollars from then); on 20 June the euro's rates of 1.30 from
    // 1 March and 1.20 from 1 May typed in the rate sheet. Saved.
    void dollarBooksWithAEuroPayable()
    {
        today(2026, 1, 1);
        controller.makeNewDocument(false);
        settle();
        ASSERT_NO_FATAL_FAILURE(makeCurrency("USD", "US Dollar", 1, 0.80));
        ASSERT_NE(showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2), nullptr);
        choose("NEWOBJECTMENUITEM");
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "nameField"), "Paper & Co");
        QTest::mouseClick(outlet<QCheckBox>(*sheet, "createSupplierAccountsCheck"), Qt::LeftButton);
        click(*sheet, "OKButton");
        settle();
        ASSERT_NE(books().getAccountOwnerItemForName("Paper & Co"), nullptr);
        today(2026, 2, 1);
        chooseHomeCurrency(frame(), "USD");
        settle();
        today(2026, 6, 20);
        rateInTheSheet("EUR", "1.30", "01.03.2026");
        rateInTheSheet("EUR", "1.20", "01.05.2026");
        booksPath = folder.filePath("Paper.books");
        controller.saveAs(window());
        settle();
    }

    // A payment to Paper & Co on "Other Expenses", typed in the payment
    // sheet on the suppliers' page.
    void payInTheSheet(const char* name, const char* amount, const char* date)
    {
        auto* page = showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2);
        ASSERT_NE(page, nullptr);
        page->selectOwner(Owners::Tab::Suppliers, books().getAccountOwnerItemForName("Paper & Co").get());
        settle();
        contextItem(page->pair(false).rightTable(), "OWNERSNEWPAYMENT");
        auto* sheet = page->paymentSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "paymentNameField"), name);
        typeInto(outlet(*sheet, "paymentDateField"), date);
        typeInto(outlet(*sheet, "paymentAmountField"), amount);
        auto* categories = outlet<QComboBox>(*sheet, "paymentCategoryPopup");
        clickPopupEntry(categories, "Other Expenses");
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << name;
    }

    // An invoice from Paper & Co without VAT, typed in the invoice sheet on
    // the suppliers' page.
    void invoiceInTheSheet(const char* name, const char* amount, const char* date)
    {
        auto* page = showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2);
        ASSERT_NE(page, nullptr);
        page->selectOwner(Owners::Tab::Suppliers, books().getAccountOwnerItemForName("Paper & Co").get());
        settle();
        contextItem(page->pair(false).leftTable(), "OWNERSNEWINVOICE");
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "invoiceNameField"), name);
        typeInto(outlet(*sheet, "invoiceDateField"), date);
        typeInto(outlet(*sheet, "invoiceAmountField"), amount);
        QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << name;
    }

    // The invoice's sheet opened from its row on the suppliers' page and
    // okayed unchanged, or with the amount typed anew when one is given.
    void okayInvoiceUnchanged(const std::string& name, const char* amount = nullptr)
    {
        auto* page = showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2);
        ASSERT_NE(page, nullptr);
        page->selectOwner(Owners::Tab::Suppliers, books().getAccountOwnerItemForName("Paper & Co").get());
        settle();
        auto& pair = page->pair(false);
        int row = -1;
        for (std::size_t i = 0; i < pair.leftTableArrayController().arrangedCount(); ++i)
            if (auto line = std::dynamic_pointer_cast<CDebetItem>(pair.leftTableArrayController().arrangedObjectAt(i));
                line && line->parentTransaction() && line->parentTransaction()->getName() == name)
                row = static_cast<int>(i);
        ASSERT_GE(row, 0) << name;
        pair.leftTable()->selectRow(row);
        settle();
        contextItem(pair.leftTable(), "OWNERSMODIFYINVOICE");
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        if (amount) {
            typeInto(outlet(*sheet, "invoiceAmountField"), amount);
            QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        }
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << name;
    }

    // The payment's sheet (the transaction sheet) opened from its row on the
    // suppliers' page and okayed unchanged; Cancel once it refuses.
    void okayPaymentUnchanged(const std::string& name)
    {
        auto* page = showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2);
        ASSERT_NE(page, nullptr);
        page->selectOwner(Owners::Tab::Suppliers, books().getAccountOwnerItemForName("Paper & Co").get());
        settle();
        auto& pair = page->pair(false);
        int row = -1;
        for (std::size_t i = 0; i < pair.rightTableArrayController().arrangedCount(); ++i)
            if (auto line = std::dynamic_pointer_cast<CDebetItem>(pair.rightTableArrayController().arrangedObjectAt(i));
                line && line->parentTransaction() && line->parentTransaction()->getName() == name)
                row = static_cast<int>(i);
        ASSERT_GE(row, 0) << name;
        pair.rightTable()->selectRow(row);
        settle();
        contextItem(pair.rightTable(), "OWNERSMODIFYPAYMENT");
        auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        ASSERT_NE(sheet, nullptr);
        // Its accounts' currency has a rate since its day, as for any such
        // line; Cancel leaves it as it was.
        okayUnchangedIsToldTheRateChanged(*sheet);
    }

    // The balance sheet and the profit and loss of June and the three
    // months before, as the reports tab shows them.
    std::vector<std::vector<DumpedLine>> reports()
    {
        return {monthlyReport(frame(), report_tag::kBalanceSheet), monthlyReport(frame(), report_tag::kProfitAndLoss)};
    }

    // Euros made home, the payable reads `payableInEuros` (June back to
    // March); dollars home again, every month reads `before`, with no
    // "Rounding Errors"; so after a crash and the journal's replay, and saved
    // and opened again.
    void expectTheSameThroughEurosAndBack(const std::vector<std::string>& payableInEuros,
                                          const std::vector<std::vector<DumpedLine>>& before)
    {
        chooseHomeCurrency(frame(), "EUR");
        EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kBalanceSheet), "Paper & Co:Payable"), payableInEuros);
        chooseHomeCurrency(frame(), "USD");
        EXPECT_EQ(reports(), before);
        EXPECT_EQ(transactionsNamed("Rounding Errors"), 0);
        expectTheSameAfterACrashAndReopening([this] { return reports(); }, before);
    }

    // The supplier's invoice "Paper bought" of 650.00 USD of 1 April typed in
    // the invoice sheet, then typed anew there with each of `typedAnew`: the
    // payable reads `inDollars` (June back to March); its sheet okayed
    // unchanged moves nothing; through euros, where it reads `inEuros`, and
    // back, a crash and a reopening, every month reads the same.
    void expectAnInvoiceOfAPastDay(const std::vector<const char*>& typedAnew, const std::vector<std::string>& inDollars,
                                   const std::vector<std::string>& inEuros)
    {
        dollarBooksWithAEuroPayable();
        invoiceInTheSheet("Paper bought", "650.00", "01.04.2026");
        for (const char* amount : typedAnew) okayInvoiceUnchanged("Paper bought", amount);

        const auto before = reports();
        EXPECT_EQ(lineOf(before[0], "Paper & Co:Payable"), inDollars);
        const std::vector<std::string> booked = figures();
        okayInvoiceUnchanged("Paper bought");
        EXPECT_EQ(figures(), booked);
        EXPECT_EQ(reports(), before);

        expectTheSameThroughEurosAndBack(inEuros, before);
    }

    static std::vector<std::string> lineOf(const std::vector<DumpedLine>& report, const std::string& title)
    {
        for (const DumpedLine& line : report)
            if (line.title == title && line.style == "DETAIL") return line.values;
        return {};
    }
};

// 650.00 USD paid on 1 April, at 1.30 the 500.00 EUR the payable and the
// cash keep: each reads 650.00 in April and 600.00 from the rate of 1 May,
// with that day's difference booked. Its sheet okayed unchanged is refused
// as any line's whose rate changed since its day, and Cancel leaves all as
// it was. Euros made home and dollars again, every month reads as before,
// with no "Rounding Errors"; so after a crash and the journal's replay, and
// saved and opened again. Before, the payment took no difference: both read
// 650.00 through June, and the change back booked 50.00 on 1 May, moving
// May and June unsaid.
TEST_F(PaymentRateDaysWindowTest, ASupplierPaymentOfAPastDayTakesTheLaterRatesDifferences)
{
    dollarBooksWithAEuroPayable();
    payInTheSheet("Paper paid", "650.00", "01.04.2026");

    const auto before = reports();
    // June, May, April and March.
    const std::vector<std::string> inDollars{"-600.00", "-600.00", "-650.00", "0.00"};
    EXPECT_EQ(lineOf(before[0], "Paper & Co:Payable"), inDollars);
    EXPECT_EQ(lineOf(before[0], "Cash"), inDollars);
    const std::string differences = localized("currencyFluctuations") + "EUR";
    EXPECT_EQ(transactionsNamed(differences), 2);
    // Its sheet okayed unchanged books nothing more.
    const std::vector<std::string> booked = figures();
    okayPaymentUnchanged("Paper paid");
    EXPECT_EQ(figures(), booked);
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(transactionsNamed(differences), 2);

    expectTheSameThroughEurosAndBack({"-500.00", "-500.00", "-500.00", "0.00"}, before);
}

// Two payments of past days: 650.00 USD on 1 April (500.00 EUR at 1.30),
// then 125.00 USD on 15 February, before both euro rates typed (100.00 EUR
// at 1.25): the second takes the differences of 1 March and 1 May, so the
// payable and the cash read 130.00 in March, 780.00 in April and 720.00
// (600.00 EUR at 1.20) from May, and the first payment's figures stay as
// they were. Each payment's sheet okayed unchanged is refused and Cancel
// leaves all as it was; euros home and dollars again, every month reads as
// before with no "Rounding Errors"; so after a crash and the journal's
// replay, and saved and opened again.
TEST_F(PaymentRateDaysWindowTest, ASecondSupplierPaymentOfAnEarlierDayTakesTheLaterRatesDifferencesToo)
{
    dollarBooksWithAEuroPayable();
    payInTheSheet("Paper paid", "650.00", "01.04.2026");
    const auto once = reports();
    payInTheSheet("Paper paid before", "125.00", "15.02.2026");

    const auto before = reports();
    // June, May, April and March.
    const std::vector<std::string> inDollars{"-720.00", "-720.00", "-780.00", "-130.00"};
    EXPECT_EQ(lineOf(before[0], "Paper & Co:Payable"), inDollars);
    EXPECT_EQ(lineOf(before[0], "Cash"), inDollars);
    // The second, of February, leaves the expenses of March to June as
    // the first made them.
    EXPECT_EQ(lineOf(before[1], "Other Expenses"), lineOf(once[1], "Other Expenses"));
    const std::vector<std::string> booked = figures();
    okayPaymentUnchanged("Paper paid");
    okayPaymentUnchanged("Paper paid before");
    EXPECT_EQ(figures(), booked);
    EXPECT_EQ(reports(), before);

    expectTheSameThroughEurosAndBack({"-600.00", "-600.00", "-600.00", "-100.00"}, before);
}

// The supplier's invoice of 650.00 USD of 1 April, typed in the invoice
// sheet: the payable keeps 500.00 EUR at 1.30 and reads 650.00 in April and
// 600.00 from the rate of 1 May, with that day's difference booked. Its sheet
// okayed unchanged moves nothing. Euros made home and dollars again, every
// month reads as before, with no "Rounding Errors"; so after a crash and the
// journal's replay, and saved and opened again. Before, the invoice took no
// difference: the payable read 650.00 through June, and the change back
// booked 50.00 on 1 May, moving May and June unsaid.
TEST_F(PaymentRateDaysWindowTest, ASupplierInvoiceOfAPastDayTakesTheLaterRatesDifferences)
{
    expectAnInvoiceOfAPastDay({}, {"600.00", "600.00", "650.00", "0.00"}, {"500.00", "500.00", "500.00", "0.00"});
    // The payable's alone: the cash is not touched.
    EXPECT_EQ(transactionsNamed(localized("currencyFluctuations") + "EUR"), 1);
}

// The invoice of 650.00 USD of 1 April modified to 780.00 USD in its sheet:
// the payable keeps 600.00 EUR at 1.30 and reads 780.00 in April and 720.00
// (600.00 EUR at 1.20) from May, the difference of 1 May following what the
// invoice now is; the same as before. Before, the payable kept the
// difference booked for 650.00 and read 730.00 from May, and the change back
// moved May and June to 720.00 unsaid.
TEST_F(PaymentRateDaysWindowTest, ASupplierInvoiceOfAPastDayModifiedInItsSheetTakesTheDifferencesOfItsNewAmount)
{
    expectAnInvoiceOfAPastDay({"780.00"}, {"720.00", "720.00", "780.00", "0.00"}, {"600.00", "600.00", "600.00", "0.00"});
}

// Modified to 780.00 and then back to 650.00, each time in its sheet: every
// month reads as if it had never been modified, here and through euros and
// back.
TEST_F(PaymentRateDaysWindowTest, ASupplierInvoiceOfAPastDayModifiedAndModifiedBackReadsAsTypedFirst)
{
    expectAnInvoiceOfAPastDay({"780.00", "650.00"}, {"600.00", "600.00", "650.00", "0.00"},
                              {"500.00", "500.00", "500.00", "0.00"});
}

} // namespace
} // namespace ch
