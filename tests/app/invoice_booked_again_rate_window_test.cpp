// An invoice in the former home currency, booked again in its sheet after
// dollars became home, takes the rate of its day as a change of home
// currency reckons it: not the ratio of the rounded amounts it was booked
// at, which lands cents away once the amount is larger, and a change of
// home currency and back then moves its month.

#include <QComboBox>
#include <cstdio>
#include <QTest>

#include "analysis/ReportChoices.h"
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

class InvoiceBookedAgainRateWindowTest : public OwnerPageSteps<HomeCurrencyWindowSteps> {
protected:
    void today(int year, int month, int day) { environment.clock().set(CalendarDate{year, month, day}, 0); }

    // The invoice sheet of the customers' page, new or opened on "Garden",
    // its net amount typed at 21 % and okayed.
    void invoiceInTheSheet(bool modify, const char* net, const char* date = nullptr)
    {
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        auto& pair = page->pair(true);
        if (modify) {
            int row = -1;
            for (std::size_t i = 0; i < pair.leftTableArrayController().arrangedCount(); ++i)
                if (auto line = std::dynamic_pointer_cast<CDebetItem>(pair.leftTableArrayController().arrangedObjectAt(i));
                    line && line->parentTransaction() && line->parentTransaction()->getName() == "Garden")
                    row = static_cast<int>(i);
            ASSERT_GE(row, 0);
            pair.leftTable()->selectRow(row);
            settle();
        }
        contextItem(pair.leftTable(), modify ? "OWNERSMODIFYINVOICE" : "OWNERSNEWINVOICE");
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        if (!modify) typeInto(outlet(*sheet, "invoiceNameField"), "Garden");
        if (!modify || date) typeInto(outlet(*sheet, "invoiceDateField"), date ? date : "18.10.2008");
        typeInto(outlet(*sheet, "invoiceAmountField"), net);
        auto* rate = outlet<QComboBox>(*sheet, "VATRate1Popup");
        clickPopupEntry(rate, rate->itemText(rate->findText("Standard", Qt::MatchStartsWith)));
        QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible());
    }

    // Euro books of 2008, the dollar at 1.30 euros from 1 July, a customer
    // made in its sheet; "Garden" of 18 October invoiced 108.96 + 21 %
    // (131.84 EUR). On 20 December the dollar's 1.47 of that day typed in
    // the rate sheet and dollars made home. Saved.
    void gardenInvoicedBeforeDollarsBecameHome()
    {
        today(2008, 7, 1);
        newBooksWithACustomer("21", "Brightwater");
        ASSERT_NO_FATAL_FAILURE(makeCurrency("USD", "US Dollar", 1, 1.30));
        today(2008, 11, 1);
        invoiceInTheSheet(false, "108.96");
        today(2008, 12, 20);
        rateInTheSheet("USD", "1.47", "20.12.2008");
        chooseHomeCurrency(frame(), "USD");
        booksPath = folder.filePath("Garden.books");
        controller.saveAs(window());
        settle();
    }

    // The balance sheet's and the profit and loss's lines of the months
    // before this one (November, October, September), as the reports tab
    // shows them: a change of home currency corrects today's.
    std::vector<std::string> pastMonths()
    {
        std::vector<std::string> lines;
        for (int report : {report_tag::kBalanceSheet, report_tag::kProfitAndLoss})
            for (const DumpedLine& line : monthlyReport(frame(), report)) {
                std::string shown = line.style + " " + line.title + ":";
                for (std::size_t month = 1; month < line.values.size(); ++month) shown += " " + line.values[month];
                lines.push_back(shown);
            }
        return lines;
    }

    static std::vector<std::string> lineOf(const std::vector<DumpedLine>& report, const std::string& title)
    {
        for (const DumpedLine& line : report)
            if (line.title == title && line.style == "DETAIL") return line.values;
        return {};
    }
};

// Euro books of 2008, the dollar at 1.30 euros from 1 July, a customer made
// in its sheet; "Garden" of 18 October invoiced 108.96 + 21 % (131.84 EUR).
// On 20 December the dollar's 1.47 of that day typed in the rate sheet and
// dollars made home: Garden reads 101.42 USD, at 1.30. Booked again in its
// sheet at 545.56 + 21 % (660.13 EUR) it reads 507.79, as 1.30 gives; euros
// home and dollars again, every past month reads as before; so after a
// crash and the journal's replay, and saved and opened again. Before, it took the
// ratio 101.42 / 131.84 it was booked at: 507.81, and October read 507.79
// after the change there and back.
TEST_F(InvoiceBookedAgainRateWindowTest, AnInvoiceBookedAgainAfterAChangeOfHomeCurrencyTakesTheRateOfItsDay)
{
    ASSERT_NO_FATAL_FAILURE(gardenInvoicedBeforeDollarsBecameHome());
    // December, November, October and September.
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kProfitAndLoss), "Brightwater:Receivable"),
              (std::vector<std::string>{"0.00", "0.00", "-101.42", "0.00"}));

    invoiceInTheSheet(true, "545.56");
    const std::vector<DumpedLine> profitAndLoss = monthlyReport(frame(), report_tag::kProfitAndLoss);
    EXPECT_EQ(lineOf(profitAndLoss, "Brightwater:Receivable"), (std::vector<std::string>{"0.00", "0.00", "-507.79", "0.00"}));
    EXPECT_EQ(lineOf(profitAndLoss, "Brightwater:Sales"), (std::vector<std::string>{"0.00", "0.00", "419.66", "0.00"}));
    const std::vector<std::string> before = pastMonths();

    chooseHomeCurrency(frame(), "EUR");
    chooseHomeCurrency(frame(), "USD");
    EXPECT_EQ(pastMonths(), before);
    expectTheSameAfterACrashAndReopening([this] { return pastMonths(); }, before);
}

// The same Garden booked again twice in its sheet after dollars became home:
// at 545.56 + 21 % (660.13 EUR) it reads 507.79 USD, and at 1,234.56 + 21 %
// (1,493.82 EUR) 1,149.09 with 949.66 of sales, each at the 1.30 of its
// day, not at the ratio the booking before left; euros home and dollars
// again, every past month reads as before, and booked again once more after
// that trip it reads the same; so after a crash and the journal's replay,
// and saved and opened again.
TEST_F(InvoiceBookedAgainRateWindowTest, AnInvoiceBookedAgainTwiceTakesTheRateOfItsDayEachTime)
{
    ASSERT_NO_FATAL_FAILURE(gardenInvoicedBeforeDollarsBecameHome());
    const struct {
        const char* net;
        std::vector<std::string> receivable, sales;
    } bookings[] = {
        {"545.56", {"0.00", "0.00", "-507.79", "0.00"}, {"0.00", "0.00", "419.66", "0.00"}},
        {"1234.56", {"0.00", "0.00", "-1,149.09", "0.00"}, {"0.00", "0.00", "949.66", "0.00"}},
    };
    // December, November, October and September.
    auto expectBooked = [&](const auto& booking) {
        const std::vector<DumpedLine> profitAndLoss = monthlyReport(frame(), report_tag::kProfitAndLoss);
        EXPECT_EQ(lineOf(profitAndLoss, "Brightwater:Receivable"), booking.receivable);
        EXPECT_EQ(lineOf(profitAndLoss, "Brightwater:Sales"), booking.sales);
    };
    for (const auto& booking : bookings) {
        SCOPED_TRACE(booking.net);
        invoiceInTheSheet(true, booking.net);
        expectBooked(booking);
    }
    const std::vector<std::string> before = pastMonths();

    chooseHomeCurrency(frame(), "EUR");
    chooseHomeCurrency(frame(), "USD");
    EXPECT_EQ(pastMonths(), before);
    invoiceInTheSheet(true, "1234.56");
    expectBooked(bookings[1]);
    EXPECT_EQ(pastMonths(), before);
    expectTheSameAfterACrashAndReopening([this] { return pastMonths(); }, before);
}

// Euro books of 2008, the dollar at 1.30 euros from 1 July and 1.47 from 1
// December; "Garden" of 10 December invoiced 100.00 + 21 % and dollars made
// home: Garden comes at 1.47 (82.31 USD). Moved in its sheet to 18 October
// at 100.02 + 21 % (its VAT still 21.00 EUR), every line takes the 1.30 of
// that day: receivable -93.09, sales 76.94, VAT 16.15, and the invoice
// balances. Moved again, to 15 November, it reads the same there, and its
// sheet okayed as it came moves nothing; so after a crash and the journal's
// replay, and saved and opened again. The VAT line kept its 14.29 of 1.47
// beside lines converted at 1.30: 91.23 against 93.09, saved so.
TEST_F(InvoiceBookedAgainRateWindowTest, AnInvoiceMovedToAnotherDayTakesThatDaysRateOnEveryLine)
{
    today(2008, 6, 1);
    newBooksWithACustomer("21", "Brightwater");
    ASSERT_NO_FATAL_FAILURE(makeCurrency("USD", "US Dollar", 1, 1.30));
    today(2008, 7, 1);
    rateInTheSheet("USD", "1.30", "01.07.2008");
    today(2008, 12, 20);
    rateInTheSheet("USD", "1.47", "01.12.2008");
    invoiceInTheSheet(false, "100.00", "10.12.2008");
    chooseHomeCurrency(frame(), "USD");

    invoiceInTheSheet(true, "100.02", "18.10.2008");
    // December, November, October and September.
    const std::vector<DumpedLine> profitAndLoss = monthlyReport(frame(), report_tag::kProfitAndLoss);
    EXPECT_EQ(lineOf(profitAndLoss, "Brightwater:Receivable"), (std::vector<std::string>{"0.00", "0.00", "-93.09", "0.00"}));
    EXPECT_EQ(lineOf(profitAndLoss, "Brightwater:Sales"), (std::vector<std::string>{"0.00", "0.00", "76.94", "0.00"}));
    auto homeSides = [this] {
        double from = 0.0, to = 0.0;
        for (const auto& item : books().mTransactionArray())
            if (item->getSourceItem() && item->getName() == "Garden") {
                for (const auto& line : item->mFromList()) from += line->getLocalAmount().value_or(0.0);
                for (const auto& line : item->mToList()) to += line->getLocalAmount().value_or(0.0);
            }
        auto cents = [](double value) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", value);
            return std::string(text);
        };
        return std::vector<std::string>{cents(from), cents(to)};
    };
    EXPECT_EQ(homeSides(), (std::vector<std::string>{"93.09", "93.09"}));
    // Moved again, to 15 November, still at 1.30: the same amounts, now in
    // November; its sheet then okayed as it came moves nothing.
    invoiceInTheSheet(true, "100.02", "15.11.2008");
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kProfitAndLoss), "Brightwater:Sales"),
              (std::vector<std::string>{"0.00", "76.94", "0.00", "0.00"}));
    EXPECT_EQ(homeSides(), (std::vector<std::string>{"93.09", "93.09"}));
    const std::vector<std::string> moved = figures();
    const long edits = books().changeCount();
    {
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        auto& pair = page->pair(true);
        pair.leftTable()->selectRow(0);
        settle();
        contextItem(pair.leftTable(), "OWNERSMODIFYINVOICE");
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        click(*sheet, "OKButton");
        settle();
        EXPECT_FALSE(sheet->isVisible());
    }
    EXPECT_EQ(figures(), moved);
    EXPECT_EQ(books().changeCount(), edits);
    booksPath = folder.filePath("Garden.books");
    controller.saveAs(window());
    settle();
    expectTheSameAfterACrashAndReopening(homeSides, homeSides());
}

// Euro books of 2008, the dollar at 1.30 euros, a customer made in its
// sheet; on 20 December dollars made home, the euro's 0.53 of 11 March typed
// in the rate sheet, "Garden" of 12 November invoiced 100.00 + 21 % in
// dollars, and the euro's 0.60 of 18 September typed: that rate holds the
// VAT line, on an account kept in euros, in euros (3,962.26 for its 21.00).
// Moved in its sheet to 3 March, before every rate, at the same amount: both
// sides hold 121.00 dollars, and so after a crash and the journal's replay,
// and saved and opened again. The VAT line kept its euros and took the new
// day's worth of them, 3,047.89 beside the other side's 121.00, and the
// invoice was saved unbalanced. Moved to that day again, or okayed as it
// came, nothing moves and no edit is counted; moved on and back, the past
// months read as when first moved; taken to euros and back twice, both
// sides still hold the same.
TEST_F(InvoiceBookedAgainRateWindowTest, AnInvoiceMovedToAnotherDayBalancesWhereALineIsHeldInItsAccountsCurrency)
{
    today(2008, 6, 1);
    newBooksWithACustomer("21", "Brightwater");
    arguments::CurrencyArguments usd;
    usd.symbol = "USD";
    usd.description = "US Dollar";
    usd.baseCurrencyId = books().getHomeCurrency()->getId();
    usd.conversionQuantity = 1;
    usd.conversionFactor = 1.30;
    ASSERT_GT(books().commandExecutor().executeCommand(6, nullptr, usd), 0);
    today(2008, 12, 20);
    chooseHomeCurrency(frame(), "USD");
    rateInTheSheet("EUR", "0.53", "11.03.2008");
    invoiceInTheSheet(false, "100.00", "12.11.2008");
    rateInTheSheet("EUR", "0.60", "18.09.2008");
    auto homeSides = [this] {
        double from = 0.0, to = 0.0;
        for (const auto& item : books().mTransactionArray())
            if (item->getSourceItem() && item->getName() == "Garden") {
                for (const auto& line : item->mFromList()) from += line->getLocalAmount().value_or(0.0);
                for (const auto& line : item->mToList()) to += line->getLocalAmount().value_or(0.0);
            }
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f", from, to);
        return std::string(text);
    };
    EXPECT_EQ(homeSides(), "121.00 121.00");

    invoiceInTheSheet(true, "100.00", "03.03.2008");
    EXPECT_EQ(homeSides(), "121.00 121.00");
    booksPath = folder.filePath("Garden.books");
    controller.saveAs(window());
    settle();
    const std::vector<std::string> moved = figures();

    // Moved to the same day again, or its sheet okayed as it came: nothing
    // moves and no edit is counted. Moved on and back: as when first moved.
    for (const char* day : {static_cast<const char*>("03.03.2008"), static_cast<const char*>(nullptr)}) {
        const long edits = books().changeCount();
        invoiceInTheSheet(true, "100.00", day);
        EXPECT_EQ(figures(), moved) << (day ? day : "okayed as it came");
        EXPECT_EQ(books().changeCount(), edits) << (day ? day : "okayed as it came");
    }
    const std::vector<std::string> monthsMoved = pastMonths();
    for (const char* day : {"05.03.2008", "12.11.2008", "03.03.2008"}) {
        invoiceInTheSheet(true, "100.00", day);
        EXPECT_EQ(homeSides(), "121.00 121.00") << day;
    }
    EXPECT_EQ(pastMonths(), monthsMoved);

    // Euros home and dollars again, twice: the same.
    for (int trip = 1; trip <= 2; ++trip) {
        chooseHomeCurrency(frame(), "EUR");
        EXPECT_EQ(homeSides(), "157.30 157.30") << "trip " << trip;
        chooseHomeCurrency(frame(), "USD");
        EXPECT_EQ(homeSides(), "121.00 121.00") << "trip " << trip;
    }
    expectTheSameAfterACrashAndReopening(homeSides, homeSides());
}


} // namespace
} // namespace ch
