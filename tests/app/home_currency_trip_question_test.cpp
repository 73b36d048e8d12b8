// A change of home currency that, there and back, would move past months is
// asked about first in Books > Settings: the question names each month and
// its figure now and then; Cancel keeps the home currency, the books and
// their edited state as they were, and what was reckoned to tell it leaves
// no trace in the books' ids or journal; changed all the same and back, the
// months read what was told.

#include <QComboBox>
#include <QMimeData>
#include <QTest>

#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "cut_and_paste_steps.h"
#include "document/MyDocument.h"
#include "home_currency_steps.h"
#include "home_currency_window_steps.h"
#include "model/CDocAccounting.h"
#include "model/IdCounters.h"
#include "owner_page_steps.h"
#include "platform/core/localized_strings.h"

namespace ch {
namespace {

using namespace ch::test;

class HomeCurrencyTripQuestionTest : public HomeCurrencyWindowSteps {
protected:
    void today(int year, int month, int day) { environment.clock().set(CalendarDate{year, month, day}, 0); }

    // Euro books of 20 June 2026 with the dollar at 0.90 euro, its only rate
    // entered today, a US account opened with 1,000.00 USD, a restaurant and
    // its category.
    void dollarBooks()
    {
        today(2026, 6, 20);
        controller.makeNewDocument(false);
        settle();
        ASSERT_NO_FATAL_FAILURE(dollarAccountAndRestaurant());
    }

    // The same books. A dinner of 100.00 USD dated 10 April is typed in the
    // transaction sheet, worth today's 0.90 (90.00), and the dollar's rate of
    // today is then replaced by 0.95 in its rate sheet: no rate the books
    // hold values the dinner as it was booked.
    void dinnerBeforeEveryRate()
    {
        dollarBooks();
        booksPath = folder.filePath("Household.books");
        controller.saveAs(window());
        settle();
        typeInTheTransactionSheet("Dinner", "10.04.2026", "100.00", "US Account", "Diner", "Restaurant");
        ASSERT_EQ(transactionsNamed("Dinner"), 1);
        rateInTheSheet("USD", "0.95", "20.06.2026");
    }

    std::string homeSymbol() { return std::string(books().accounting()->Get_HomeCurrencySymbol().value_or("")); }

    // The expense overview by month, as the reports tab shows it.
    std::vector<DumpedLine> overview() { return monthlyReport(frame(), report_tag::kExpenseOverview); }
    std::vector<std::vector<DumpedLine>> reports()
    {
        std::vector<std::vector<DumpedLine>> all;
        for (int report : {report_tag::kBalanceSheet, report_tag::kProfitAndLoss, report_tag::kExpenseOverview})
            all.push_back(monthlyReport(frame(), report));
        return all;
    }
    static std::vector<std::string> lineOf(const std::vector<DumpedLine>& report, const std::string& title)
    {
        for (const DumpedLine& line : report)
            if (line.title == title && line.style == "DETAIL") return line.values;
        return {};
    }
};

// The dinner of a day before every dollar rate, the rate it was valued at
// replaced: picking dollars asks 619 first, naming April's restaurant and
// the US account's month ends at the 0.95 a trip there and back would value
// the dinner at. Cancel: euros stay home, the pop-up shows them, every
// report reads as before, the books are not edited by it, their id
// counters are as they were, and a dinner typed after it is booked the
// same after a crash and the journal's replay. Changed all the same and
// back, April reads as told. Before, the change was taken at once and the
// month moved without a word.
TEST_F(HomeCurrencyTripQuestionTest, DollarsPickedAskFirstWhichPastMonthsWouldMove)
{
    dinnerBeforeEveryRate();
    const auto before = reports();
    ASSERT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "90.00", "0.00"}));
    const long edits = books().changeCount();
    const IdCounters ids = books().accounting()->Ids();

    const PickedHomeCurrency cancelled = pickHomeCurrency("USD", AlertAnswer::Default);
    ASSERT_EQ(cancelled.questions.size(), 1u);
    EXPECT_EQ(cancelled.questions[0].number, 619);
    const std::string& told = cancelled.questions[0].message;
    EXPECT_NE(told.find("\u201CRestaurant\u201D in April 2026: 90.00 now, 95.00 then"), std::string::npos) << told;
    EXPECT_NE(told.find("\u201CUS Account\u201D at the end of April 2026: -90.00 now, -95.00 then"), std::string::npos)
        << told;
    EXPECT_NE(told.find("USD"), std::string::npos) << told;
    EXPECT_EQ(homeSymbol(), "EUR");
    EXPECT_NE(cancelled.shown.find("EUR"), std::string::npos) << cancelled.shown;
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(books().changeCount(), edits);
    EXPECT_TRUE(books().accounting()->Ids() == ids);

    // What the question reckoned is nowhere in the books: a dinner typed
    // after it is the same after a crash and the journal's replay.
    typeInTheTransactionSheet("Lunch", "12.06.2026", "20.00", "US Account", "Diner", "Restaurant");
    const auto withLunch = reports();
    expectTheSameAfterACrashAndReopening([this] { return reports(); }, withLunch);

    const PickedHomeCurrency taken = pickHomeCurrency("USD", AlertAnswer::Alternate);
    EXPECT_EQ(taken.questions.size(), 1u);
    EXPECT_NE(taken.shown.find("USD"), std::string::npos) << taken.shown;
    EXPECT_EQ(homeSymbol(), "USD");
    // Back home, whatever the way back asks answered with the change.
    pickHomeCurrency("EUR", AlertAnswer::Alternate);
    EXPECT_EQ(homeSymbol(), "EUR");
    const auto back = reports();
    EXPECT_EQ(lineOf(back[2], "Restaurant"), (std::vector<std::string>{"19.00", "0.00", "95.00", "0.00"}));
    expectTheSameAfterACrashAndReopening([this] { return reports(); }, back);
}

// Where a change there and back moves no past month, nothing is asked:
// the dinner typed after the dollar's rate was replaced is worth that rate.
TEST_F(HomeCurrencyTripQuestionTest, NothingIsAskedWhereNoPastMonthWouldMove)
{
    dollarBooks();
    typeInTheTransactionSheet("Dinner", "10.04.2026", "100.00", "US Account", "Diner", "Restaurant");
    const auto before = reports();

    const PickedHomeCurrency taken = pickHomeCurrency("USD", AlertAnswer::Default);
    EXPECT_TRUE(taken.questions.empty()) << taken.questions.front().message;
    EXPECT_NE(taken.shown.find("USD"), std::string::npos) << taken.shown;
    EXPECT_EQ(homeSymbol(), "USD");
    EXPECT_TRUE(pickHomeCurrency("EUR", AlertAnswer::Default).questions.empty());
    EXPECT_EQ(reports(), before);
}

// Invoices paid by payments dropped on them on the customers' page, in
// euro books with the dollar at two rates.
class HomeCurrencyTripPaymentsTest : public OwnerPageSteps<HomeCurrencyTripQuestionTest> {
protected:
    // Euro books of 15 October 2025 with "Fees", the VAT rate "Standard" of
    // 21 % and the customer "Brightwater", each made in its sheet; the
    // dollar at 2.00 euros, 3.40 from 1 August and 1.85 from 5 September,
    // each rate typed in its sheet.
    void customerWithTheDollarAtTwoRates()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        today(2025, 10, 15);
        newBooksWithACustomer("21", "Brightwater");
        ASSERT_NE(makeCurrency(books(), "USD", "US Dollar", 2.0), nullptr);
        rateInTheSheet("USD", "3.40", "01.08.2025");
        rateInTheSheet("USD", "1.85", "05.09.2025");
    }

    // The row of the line of the transaction named so; -1 when none.
    static int rowOf(CNonVisualDataItemArrayController& rows, const std::string& name)
    {
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() && line->parentTransaction()->getName() == name) return int(i);
        }
        return -1;
    }

    // The payment typed in the payment sheet and its row dragged onto the
    // invoice's row; whether the drop was taken.
    bool payAndDrop(const std::string& payment, const char* amount, const std::string& invoice,
                    const char* date = "10.09.2025")
    {
        Owners* page = customersPage();
        if (!page) return false;
        newPayment(*page, payment, amount, date);
        auto& pair = page->pair(true);
        std::unique_ptr<QMimeData> dragged(
            pair.mimeDataForPaymentRow(rowOf(pair.rightTableArrayController(), payment)));
        const bool taken = dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(), invoice));
        settle();
        return taken;
    }
};

// "Garden" (0.86 + 21 %: 1.04 EUR) invoiced on 1 September, when a dollar
// cost 3.40 euros, paid 0.52 that day and 0.18, 0.16 and 0.18 on 10
// September, at 1.85, each payment dropped on it. Its payments release the
// VAT again at a change of home currency; a trip to dollars and back moves
// no past month, reckoned the way the change goes, so picking dollars asks
// nothing, and euros again, every report reads as before.
TEST_F(HomeCurrencyTripPaymentsTest, AnInvoicePaidAtTwoRatesAsksNothingWhereNothingMoves)
{
    customerWithTheDollarAtTwoRates();
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "0.86");
    ASSERT_TRUE(payAndDrop("First", "0.52", "Garden", "01.09.2025"));
    for (const auto& [name, amount] : {std::pair{"Second", "0.18"}, std::pair{"Third", "0.16"}, std::pair{"Last", "0.18"}})
        ASSERT_TRUE(payAndDrop(name, amount, "Garden")) << name;
    const auto before = reports();
    const long edits = books().changeCount();

    const PickedHomeCurrency taken = pickHomeCurrency("USD", AlertAnswer::Default);
    EXPECT_TRUE(taken.questions.empty()) << taken.questions.front().message;
    EXPECT_EQ(homeSymbol(), "USD");
    EXPECT_GT(books().changeCount(), edits);
    EXPECT_TRUE(pickHomeCurrency("EUR", AlertAnswer::Default).questions.empty());
    EXPECT_EQ(homeSymbol(), "EUR");
    EXPECT_EQ(reports(), before);
}

} // namespace
} // namespace ch
