// Share trades, dividends and the share's performance, with the worked
// examples: a buy of 10 shares at 12.50 for 130.00 with 5.00 commission.

#include <gtest/gtest.h>

#include <string>

#include "booking_fixture.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CLocalize.h"

namespace ch::test {
namespace {

class ShareTradeTest : public BookingTest {
protected:
    ShareTradeTest()
    {
        share = AddShare("ACME");
        portfolio = AddAccount("ACME portfolio", books::kOwnPropertyType, share->Get_Id());
        result = AddAccount("ACME result", books::kProfitAndLossType);
        bank = AddAccount("Bank", books::kOwnPropertyType);
        share->Put_mPortfolioAccountId(portfolio->Get_Id());
        share->Put_mDiffAccount(result->Get_Id());
        share->Put_mDiffExpType(books::kIncomeCategory);
        share->Put_mComissionAccountId(books::kExpenseAccount);
        share->Put_mComissionExpenseTypeId(books::kExpenseCategory);
    }

    CCurrency* AddShare(const char* ticker)
    {
        auto* made = new CCurrency(-1, &root);
        made->Put_Name(ticker);
        made->Put_mCurrencyType(currency_type::kShare);
        made->Put_mConversionFactor(12.0, 0);
        made->Validate();
        root.mCurrencyList->InsertObjectAt(made, 1);
        return made;
    }

    CTransaction* OnlyTransaction()
    {
        EXPECT_EQ(root.mTransactionList->GetCount(), 1u);
        return static_cast<CTransaction*>(root.mTransactionList->ObjectAt(1));
    }

    // The line of the list on the object with the id; null when none.
    static CDebit* LineOn(CNamedListArray* list, ObjectIdT id)
    {
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) {
            auto* line = static_cast<CDebit*>(list->ObjectAt(i));
            if (line->Get_mAccountId() == id) return line;
        }
        return nullptr;
    }

    CTransaction* Buy(double value)
    {
        EXPECT_EQ(share->BuyStock(12.50, 5.0, 10, value, bank->Get_Id(), books::kExpenseAccount, "first lot",
                                  true, 0),
                  1);
        return OnlyTransaction();
    }

    // The (last) transaction of the day.
    CTransaction* BookedOn(DateT date)
    {
        CTransaction* found = nullptr;
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(root.mTransactionList->GetCount()); ++i) {
            auto* transaction = static_cast<CTransaction*>(root.mTransactionList->ObjectAt(i));
            if (transaction->Get_mDate() == date) found = transaction;
        }
        return found;
    }

    CCurrency* share = nullptr;
    CAccount* portfolio = nullptr;
    CAccount* result = nullptr;
    CAccount* bank = nullptr;
};

TEST_F(ShareTradeTest, ABuyWithoutDifferenceBooksCashSharesAndCommission)
{
    CTransaction* trade = Buy(130.0);
    char buffer[kNameSize] = {};
    EXPECT_EQ(trade->Get_StringrefName(), CLocalize::LocalizedName("BUY", buffer) + " ACME");
    EXPECT_EQ(trade->Get_StringrefDesc(), "first lot");
    EXPECT_EQ(trade->Get_mSpecialTypeT(), special_type::kShareTrade);
    EXPECT_EQ(trade->Get_mReferenceObjectId(), share->Get_Id());
    EXPECT_EQ(trade->Get_mTransactionType(), transaction_type::kOther);
    EXPECT_TRUE(trade->Get_mb_budgetOneOff());
    EXPECT_EQ(trade->Get_mDate(), 20240315);
    EXPECT_EQ(trade->Get_mTotalAmount(), 130.0);
    EXPECT_EQ(share->Get_mConversionFactor(), 12.5);

    ASSERT_EQ(trade->GetDebitList()->GetCount(), 1u);
    ASSERT_EQ(trade->GetCreditList()->GetCount(), 2u);
    ASSERT_EQ(trade->GetExpenseTypeList()->GetCount(), 1u);
    EXPECT_EQ(LineOn(trade->GetDebitList(), bank->Get_Id())->Get_mLocalAmount(), 130.0);
    CDebit* shares = LineOn(trade->GetCreditList(), portfolio->Get_Id());
    ASSERT_NE(shares, nullptr);
    EXPECT_EQ(shares->Get_mCurrency(), share->Get_Id());
    EXPECT_EQ(shares->Get_mAmount(), 10.0);
    EXPECT_EQ(shares->Get_mLocalAmount(), 125.0);
    EXPECT_EQ(LineOn(trade->GetCreditList(), books::kExpenseAccount)->Get_mLocalAmount(), 5.0);
    EXPECT_EQ(LineOn(trade->GetExpenseTypeList(), books::kExpenseCategory)->Get_mLocalAmount(), 5.0);

    EXPECT_EQ(bank->Get_mLocalBalance(), -130.0);
    EXPECT_EQ(portfolio->Get_mBalance(), 10.0);
    EXPECT_EQ(portfolio->Get_mLocalBalance(), 125.0);
    ExpectBalancesMatchLines();
}

TEST_F(ShareTradeTest, ADifferenceAboveHalfACentIsBookedOnTheShareResult)
{
    CTransaction* trade = Buy(131.0);
    ASSERT_EQ(trade->GetCreditList()->GetCount(), 3u);
    CDebit* difference = LineOn(trade->GetCreditList(), result->Get_Id());
    ASSERT_NE(difference, nullptr);
    EXPECT_NEAR(difference->Get_mLocalAmount(), 1.0, 1e-9);
    CDebit* category = LineOn(trade->GetExpenseTypeList(), books::kIncomeCategory);
    ASSERT_NE(category, nullptr);
    EXPECT_NEAR(category->Get_mLocalAmount(), -1.0, 1e-9);
    EXPECT_TRUE(trade->Validate());
}

// A trade entered after the fact, under a later price: its shares are worth
// the trade's price on its date, so a buy of 5 at 10.00 paid 50.00 moves no
// value between the cash and the shares, in either direction.
TEST_F(ShareTradeTest, ATradeDatedBeforeTheCurrentPriceIsWorthItsOwnPrice)
{
    ASSERT_TRUE(share->Put_mConversionFactorAndAmount(1, 12.0, 20240315));
    for (const bool isBuy : {true, false}) {
        SCOPED_TRACE(isBuy ? "buy" : "sale");
        const long booked = isBuy ? share->BuyStock(10.0, 0.0, 5, 50.0, bank->Get_Id(), books::kExpenseAccount,
                                                    "late entry", true, 20240301)
                                  : share->SellStock(10.0, 0.0, 5, 50.0, bank->Get_Id(), books::kExpenseAccount,
                                                     "late entry", true, 20240301);
        ASSERT_EQ(booked, 1);
        auto* trade = static_cast<CTransaction*>(root.mTransactionList->ObjectAt(1));
        CDebit* shares = LineOn(isBuy ? trade->GetCreditList() : trade->GetDebitList(), portfolio->Get_Id());
        ASSERT_NE(shares, nullptr);
        EXPECT_DOUBLE_EQ(shares->Get_mAmount(), 5.0);
        EXPECT_NEAR(shares->Get_mLocalAmount(), 50.0, 1e-9);
        EXPECT_EQ(LineOn(trade->GetCreditList(), result->Get_Id()), nullptr) << "no difference";
        EXPECT_EQ(LineOn(trade->GetDebitList(), result->Get_Id()), nullptr) << "no difference";
        EXPECT_TRUE(trade->Validate());
    }
    EXPECT_DOUBLE_EQ(share->ConvertToLocal(1, 0, true), 12.0) << "today's price stays";
}

TEST_F(ShareTradeTest, ADifferenceBelowHalfACentBooksNothing)
{
    CTransaction* trade = Buy(130.004);
    EXPECT_EQ(trade->GetCreditList()->GetCount(), 2u);
    EXPECT_EQ(trade->GetExpenseTypeList()->GetCount(), 1u);
    // The cash moves in whole cents, so the sides balance (and the books
    // open again without a warning).
    ASSERT_NE(LineOn(trade->GetDebitList(), bank->Get_Id()), nullptr);
    EXPECT_DOUBLE_EQ(LineOn(trade->GetDebitList(), bank->Get_Id())->Get_mLocalAmount(), 130.0);
    EXPECT_TRUE(trade->Validate());
}

TEST_F(ShareTradeTest, ASaleBelowTheSharesValueBooksTheDifferenceOnTheCreditSide)
{
    Buy(130.0);
    ASSERT_EQ(share->SellStock(12.50, 5.0, 4, 40.0, bank->Get_Id(), books::kExpenseAccount, std::nullopt,
                               false, 20240316),
              1);
    CTransaction* sale = BookedOn(20240316);
    ASSERT_NE(sale, nullptr);
    // Shares worth 50.00 leave for 40.00 cash and 5.00 commission.
    EXPECT_EQ(sale->Get_mTotalAmount(), 50.0);
    EXPECT_EQ(LineOn(sale->GetDebitList(), portfolio->Get_Id())->Get_mAmount(), 4.0);
    EXPECT_EQ(LineOn(sale->GetCreditList(), bank->Get_Id())->Get_mLocalAmount(), 40.0);
    CDebit* difference = LineOn(sale->GetCreditList(), result->Get_Id());
    ASSERT_NE(difference, nullptr);
    EXPECT_NEAR(difference->Get_mLocalAmount(), 5.0, 1e-9);
    EXPECT_NEAR(LineOn(sale->GetExpenseTypeList(), books::kIncomeCategory)->Get_mLocalAmount(), -5.0, 1e-9);
    EXPECT_EQ(portfolio->Get_mBalance(), 6.0);
}

// A sale's total is the larger of the shares' value and the price times the
// quantity, which can carry fractions of a cent; the books hold whole cents.
TEST_F(ShareTradeTest, ASaleAtAPriceInFractionsOfACentTotalsWholeCents)
{
    Buy(130.0);
    // 10 shares at 12.6789: 126.789 by the price, more than today's 125.00.
    ASSERT_EQ(share->SellStock(12.6789, 0.0, 10, 126.79, bank->Get_Id(), books::kExpenseAccount, std::nullopt,
                               false, 20240316),
              1);
    CTransaction* sale = BookedOn(20240316);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->Get_mTotalAmount(), 126.79);
    EXPECT_EQ(sale->Get_mLocalAmount(), 126.79);
}

// Whatever the cash, the trade balances: the side that is short gets a
// difference line on the share's result account, and the result category
// takes it, negated when it is a credit. Shares worth 125.00 (10 at 12.50 in
// the home currency) or 112.50 (10 at 12.50 dollars of 0.90), 5.00 commission.
TEST_F(ShareTradeTest, EveryTradeBalancesWithADifferenceOnTheShortSide)
{
    CCurrency* usd = AddCurrency("USD", 0.9);
    CCurrency* dollarShare = AddShare("DOLL");
    dollarShare->Put_mBaseCurrency(usd->Get_Id(), usd, 0);
    CAccount* dollarPortfolio = AddAccount("DOLL portfolio", books::kOwnPropertyType, dollarShare->Get_Id());
    dollarShare->Put_mPortfolioAccountId(dollarPortfolio->Get_Id());
    dollarShare->Put_mDiffAccount(result->Get_Id());
    dollarShare->Put_mDiffExpType(books::kIncomeCategory);
    dollarShare->Put_mComissionExpenseTypeId(books::kExpenseCategory);

    enum Side { kNone, kDebit, kCredit };
    const struct {
        bool buy;
        bool inDollars;
        double value;       // cash paid or received, home currency
        Side side;          // where the difference line goes
        double difference;  // its home-currency amount
    } cases[] = {
        {true, false, 131.00, kCredit, 1.00},  {true, false, 130.00, kNone, 0.0},
        {true, false, 129.99, kDebit, 0.01},   {false, false, 130.00, kDebit, 10.00},
        {false, false, 120.00, kNone, 0.0},    {false, false, 110.00, kCredit, 10.00},
        {true, true, 120.00, kCredit, 2.50},   {true, true, 117.50, kNone, 0.0},
        {true, true, 115.00, kDebit, 2.50},    {false, true, 110.00, kDebit, 2.50},
        {false, true, 107.50, kNone, 0.0},     {false, true, 100.00, kCredit, 7.50},
    };
    const BalanceSnapshot before = Balances();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.buy ? "buy" : "sale") << (c.inDollars ? " in dollars" : "")
                                        << " for " << c.value);
        CCurrency* traded = c.inDollars ? dollarShare : share;
        auto operation = c.buy ? &CCurrency::BuyStock : &CCurrency::SellStock;
        env.alerts().clear();
        ASSERT_EQ((traded->*operation)(12.50, 5.0, 10, c.value, bank->Get_Id(), books::kExpenseAccount, std::nullopt,
                                   true, 0),
                  1);
        CTransaction* booked = OnlyTransaction();

        double fluctuation = 0.0;
        EXPECT_NEAR(booked->Get_DebitAmount(fluctuation), booked->Get_CreditAmount(fluctuation), 1e-9);
        CDebit* debit = LineOn(booked->GetDebitList(), result->Get_Id());
        CDebit* credit = LineOn(booked->GetCreditList(), result->Get_Id());
        CDebit* category = LineOn(booked->GetExpenseTypeList(), books::kIncomeCategory);
        EXPECT_EQ(debit != nullptr, c.side == kDebit);
        EXPECT_EQ(credit != nullptr, c.side == kCredit);
        EXPECT_EQ(category != nullptr, c.side != kNone);
        if (CDebit* line = debit ? debit : credit) {
            EXPECT_NEAR(line->Get_mLocalAmount(), c.difference, 1e-9);
            ASSERT_NE(category, nullptr);
            EXPECT_NEAR(category->Get_mLocalAmount(), c.side == kCredit ? -c.difference : c.difference, 1e-9);
        }
        EXPECT_TRUE(booked->Validate());
        EXPECT_TRUE(env.alerts().numbers().empty());
        ExpectBalancesMatchLines();

        ASSERT_TRUE(root.DeleteObject(booked));
        for (const auto& [key, balance] : Balances()) EXPECT_NEAR(balance, before.at(key), 1e-9) << key;
    }
}

TEST_F(ShareTradeTest, ADividendWithTax)
{
    ASSERT_EQ(share->RegisterDividend(20240310, 100.0, 25.0, books::kIncomeAccount, bank->Get_Id(),
                                      books::kIncomeCategory, books::kExpenseAccount, books::kExpenseCategory,
                                      "yearly"),
              1);
    CTransaction* dividend = OnlyTransaction();
    EXPECT_EQ(dividend->Get_StringrefName(), "Dividend ACME");
    EXPECT_EQ(dividend->Get_mSpecialTypeT(), special_type::kDividend);
    EXPECT_EQ(dividend->Get_mTotalAmount(), 100.0);
    EXPECT_EQ(dividend->Get_mDate(), 20240310);
    EXPECT_EQ(LineOn(dividend->GetDebitList(), books::kIncomeAccount)->Get_mLocalAmount(), 100.0);
    CDebit* tie = LineOn(dividend->GetDebitList(), portfolio->Get_Id());
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->Get_mAmount(), 0.0);
    EXPECT_EQ(tie->Get_mCurrency(), share->Get_Id());
    EXPECT_EQ(LineOn(dividend->GetCreditList(), bank->Get_Id())->Get_mLocalAmount(), 75.0);
    EXPECT_EQ(LineOn(dividend->GetCreditList(), books::kExpenseAccount)->Get_mLocalAmount(), 25.0);
    EXPECT_EQ(LineOn(dividend->GetExpenseTypeList(), books::kIncomeCategory)->Get_mLocalAmount(), 100.0);
    EXPECT_EQ(LineOn(dividend->GetExpenseTypeList(), books::kExpenseCategory)->Get_mLocalAmount(), 25.0);
    EXPECT_EQ(bank->Get_mLocalBalance(), 75.0);
}

// A share made without a price of its own (1 = 1.00, nothing recorded) is
// worth what its first trade paid, the price ticked or not; once it has a
// price, an unticked trade at another one keeps it and books the difference.
TEST_F(ShareTradeTest, AShareWithoutARecordedPriceTakesItsFirstTradesPrice)
{
    CCurrency* fresh = root.InsertStockCurrency(-1, "NEWCO", std::string_view("NEWCO"));
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->Get_mHistoryList()->GetCount(), 0u);
    CAccount* held = fresh->GetPortfolioAccount();
    ASSERT_NE(held, nullptr);
    const DateT monthAgo = CDate::AddMonthsToDateT(CDate::GetNowAsDateT(), -1);

    ASSERT_EQ(fresh->BuyStock(50.0, 0.0, 100, 5000.0, bank->Get_Id(), books::kExpenseAccount, std::nullopt, false,
                              monthAgo),
              1);
    EXPECT_EQ(fresh->Get_mConversionFactor(), 50.0);
    EXPECT_EQ(held->Get_mLocalBalance(), 5000.0);
    EXPECT_EQ(fresh->ConvertToLocal(100, 0, true), 5000.0);
    EXPECT_EQ(OnlyTransaction()->GetDebitList()->GetCount() + OnlyTransaction()->GetCreditList()->GetCount(), 3u)
        << "no difference lines";

    ASSERT_EQ(fresh->BuyStock(60.0, 0.0, 10, 600.0, bank->Get_Id(), books::kExpenseAccount, std::nullopt, false, 0),
              1);
    EXPECT_EQ(fresh->Get_mConversionFactor(), 50.0);
    EXPECT_EQ(held->Get_mLocalBalance(), 5500.0);
}

TEST_F(ShareTradeTest, ATradeWithoutAPortfolioAccountIsRefused)
{
    // A new share names the default bank account, which can't hold shares.
    CCurrency* orphan = AddShare("ORPH");
    ASSERT_EQ(orphan->Get_mPortfolioAccountId(), books::kDefaultAccount);
    EXPECT_EQ(orphan->GetPortfolioAccount(), nullptr);
    env.alerts().clear();
    EXPECT_EQ(orphan->BuyStock(12.0, 0.0, 1, 12.0, bank->Get_Id(), books::kExpenseAccount, std::nullopt, false, 0),
              0);
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{138});
    EXPECT_EQ(root.mTransactionList->GetCount(), 0u);
    EXPECT_EQ(bank->Get_mLocalBalance(), 0.0);
    EXPECT_EQ(Account(books::kDefaultAccount)->Get_mBalance(), 0.0);

    // Once an account is held in the share, the search finds and remembers it.
    CAccount* held = AddAccount("ORPH portfolio", books::kOwnPropertyType, orphan->Get_Id());
    EXPECT_EQ(orphan->searchPortfolioAccount(), held);
    EXPECT_EQ(orphan->Get_mPortfolioAccountId(), held->Get_Id());
}

TEST_F(ShareTradeTest, Performance)
{
    double invested, returned, costs, total, net, percent, netPercent;
    EXPECT_EQ(share->getStockPerformance(invested, returned, costs, total, net, percent, netPercent, 0, 0), 1);
    EXPECT_EQ(invested, 0.0);
    EXPECT_EQ(percent, 0.0);
    EXPECT_EQ(netPercent, 0.0);

    Buy(130.0);
    share->getStockPerformance(invested, returned, costs, total, net, percent, netPercent, 0, 0);
    EXPECT_DOUBLE_EQ(invested, 125.0);
    EXPECT_DOUBLE_EQ(returned, 0.0);
    EXPECT_DOUBLE_EQ(costs, 5.0);
    EXPECT_DOUBLE_EQ(total, 0.0);
    EXPECT_DOUBLE_EQ(net, -5.0);
    EXPECT_DOUBLE_EQ(netPercent, -4.0);
    EXPECT_EQ(share->getStockTransactionList()->GetCount(), 1u);

    // Dates that leave the trade out; a currency is no share.
    share->getStockPerformance(invested, returned, costs, total, net, percent, netPercent, 20240316, 0);
    EXPECT_EQ(invested, 0.0);
    EXPECT_EQ(Currency(books::kEUR)->getStockPerformance(invested, returned, costs, total, net, percent,
                                                         netPercent, 0, 0),
              0);
    EXPECT_EQ(Currency(books::kEUR)->getStockTransactionList()->GetCount(), 0u);
}

// Two lots bought at 50 and 60 while the price stays at 50, a dividend of 75
// with 15 tax, 60 shares sold at 70 and the price raised to 80. Worked by
// hand: invested 5,000 + 3,000, returned 4,200 + 75, costs 10 + 8 + 15 + 9,
// value 90 x 80; a lot bought above the price is a loss until the price rises.
TEST_F(ShareTradeTest, TheResultIsWhatWasReturnedAndIsHeldLessWhatWasInvested)
{
    share->Put_mConversionFactor(50.0, 0);
    auto expectResult = [&](const char* when, double invested, double returned, double costs, double result) {
        SCOPED_TRACE(when);
        double in = 0, back = 0, spent = 0, gross = 0, net = 0, percent = 0, netPercent = 0;
        ASSERT_EQ(share->getStockPerformance(in, back, spent, gross, net, percent, netPercent, 0, 0), 1);
        EXPECT_NEAR(in, invested, 1e-6);
        EXPECT_NEAR(back, returned, 1e-6);
        EXPECT_NEAR(spent, costs, 1e-6);
        EXPECT_NEAR(gross, result, 1e-6);
        EXPECT_NEAR(net, result - costs, 1e-6);
    };
    ASSERT_EQ(share->BuyStock(50.0, 10.0, 100, 5010.0, bank->Get_Id(), books::kExpenseAccount, std::nullopt, false,
                              20240101),
              1);
    expectResult("first lot at the price", 5000, 0, 10, 0);
    ASSERT_EQ(share->BuyStock(60.0, 8.0, 50, 3008.0, bank->Get_Id(), books::kExpenseAccount, std::nullopt, false,
                              20240201),
              1);
    // 150 shares worth 7,500 cost 8,000.
    expectResult("second lot above the price", 8000, 0, 18, -500);
    ASSERT_EQ(share->RegisterDividend(20240301, 75.0, 15.0, books::kIncomeAccount, bank->Get_Id(),
                                      books::kIncomeCategory, books::kExpenseAccount, books::kExpenseCategory, ""),
              1);
    ASSERT_EQ(share->SellStock(70.0, 9.0, 60, 4191.0, bank->Get_Id(), books::kExpenseAccount, std::nullopt, false,
                               20240401),
              1);
    ASSERT_TRUE(share->Put_mConversionFactorAndAmount(1, 80.0, 20240501));
    EXPECT_EQ(portfolio->Get_mBalance(), 90.0);
    EXPECT_NEAR(portfolio->Get_mLocalBalance(), 7200.0, 1e-6);
    expectResult("after the dividend, the sale and the rise", 8000, 4275, 42, 3475);
}

// The result and dividend categories a person names may be of either kind:
// a deal a few cents off the shares' value, and a dividend with tax withheld,
// book their categories as each kind counts them, to the cent of the sides,
// and pass their own check as booked. 3 shares worth 12.50 change hands at
// 12.51 (0.03 above), with 0.07 commission.
TEST_F(ShareTradeTest, DealsAndDividendsAgreeWithTheirSidesWhateverTheKindOfTheirCategories)
{
    ASSERT_EQ(share->BuyStock(12.50, 0.0, 10, 125.0, bank->Get_Id(), books::kExpenseAccount, std::nullopt, true,
                              20240301),
              1);
    const struct {
        const char* kind;
        ObjectIdT result;     // the share's result category
        ObjectIdT dividend;   // the dividend's category
        ObjectIdT tax;        // the tax's category
    } cases[] = {
        {"income result, income dividend, expense tax", books::kIncomeCategory, books::kIncomeCategory,
         books::kExpenseCategory},
        {"expense result, expense dividend, income tax", books::kExpenseCategory, books::kExpenseCategory,
         books::kIncomeCategory},
        {"either kind", books::kCurrencyCategory, books::kCurrencyCategory, books::kCorrectionCategory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        share->Put_mDiffExpType(c.result);
        const ArrayIndexT before = static_cast<ArrayIndexT>(root.mTransactionList->GetCount());
        ASSERT_EQ(share->BuyStock(12.51, 0.07, 3, 37.60, bank->Get_Id(), books::kExpenseAccount, std::nullopt, false,
                                  20240302),
                  1);
        ASSERT_EQ(share->SellStock(12.51, 0.07, 3, 37.46, bank->Get_Id(), books::kExpenseAccount, std::nullopt,
                                   false, 20240303),
                  1);
        ASSERT_EQ(share->RegisterDividend(20240304, 12.34, 1.23, books::kIncomeAccount, bank->Get_Id(), c.dividend,
                                          books::kExpenseAccount, c.tax, "yearly"),
                  1);
        ASSERT_EQ(static_cast<ArrayIndexT>(root.mTransactionList->GetCount()), before + 3);
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(root.mTransactionList->GetCount()); ++i) {
            auto* booked = static_cast<CTransaction*>(root.mTransactionList->ObjectAt(i));
            if (booked->Get_mDate() < 20240302) continue;
            SCOPED_TRACE(booked->Get_mDate());
            double debits = 0.0, credits = 0.0, categories = 0.0;
            booked->Get_DebitAmount(debits);
            booked->Get_CreditAmount(credits);
            booked->Get_ExpenseTypeAmount(categories);
            EXPECT_NEAR(debits + credits, categories, 1e-9);
            env.alerts().clear();
            EXPECT_TRUE(booked->Validate());
            EXPECT_TRUE(env.alerts().numbers().empty()) << testing::PrintToString(env.alerts().numbers());
        }
        // The purchase's 0.03 shows as a loss, the sale's 0.03 as a gain, the
        // dividend as income and the tax as a loss, each as its kind counts it.
        CTransaction* bought = BookedOn(20240302);
        ASSERT_NE(bought, nullptr);
        CDebit* result = LineOn(bought->GetExpenseTypeList(), c.result);
        ASSERT_NE(result, nullptr);
        EXPECT_NEAR(result->Get_PropertyFluctuation(), -0.03, 1e-9);
        CTransaction* paid = BookedOn(20240304);
        ASSERT_NE(paid, nullptr);
        EXPECT_NEAR(LineOn(paid->GetExpenseTypeList(), c.dividend)->Get_PropertyFluctuation(), 12.34, 1e-9);
        EXPECT_NEAR(LineOn(paid->GetExpenseTypeList(), c.tax)->Get_PropertyFluctuation(), -1.23, 1e-9);
        ExpectBalancesMatchLines();
        for (DateT date : {20240302, 20240303, 20240304}) ASSERT_TRUE(root.DeleteObject(BookedOn(date)));
    }
}

} // namespace
} // namespace ch::test
