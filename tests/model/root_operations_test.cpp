// The model root's operations: deletion by kind with its refusals, moves in
// the trees, the typed setters, linking and unlinking, the temporary
// transaction, the change of home currency and the load clean-up.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "booking_fixture.h"
#include "model/CAccountOwner.h"
#include "model/CAnalysisArray.h"
#include "model/CRecurringTransaction.h"
#include "model/budget/CBudgetHeader.h"

namespace ch::test {
namespace {

class RootOperationsTest : public BookingTest {
protected:
    CRecurringTransaction* TemplateOn(CAccount* account)
    {
        CRecurringTransaction* recurring = root.InsertRecurringTransaction(1, 1);
        Debit(recurring)->Put_mAccountId(account->Get_Id(), true, nullptr);
        recurring->Put_mTotalAmount(5.0);
        return recurring;
    }

    // The same balances, each to the cent, by key.
    static void ExpectTheSameCents(const BalanceSnapshot& read, const BalanceSnapshot& booked)
    {
        ASSERT_EQ(read.size(), booked.size());
        auto cents = [](double amount) { return std::llround(amount * 100); };
        for (const auto& [key, balance] : booked) EXPECT_EQ(cents(read.at(key)), cents(balance)) << key;
    }
    // The books saved and read again give every balance to the cent.
    void ExpectTheSameCentsReadBack()
    {
        CDocAccounting loaded;
        ASSERT_TRUE(Load(loaded, Save(root)));
        ExpectTheSameCents(BalancesOf(loaded), Balances());
    }

    // The list of the object's kind, as the deletion chooses it.
    CNamedListArray* ListOf(CNonVisual* object)
    {
        switch (object->Get_ObjectType()) {
        case type::kAccountType: return root.mAccountTypeList.get();
        case type::kAccount: return root.mAccountList.get();
        case type::kCurrency: return root.mCurrencyList.get();
        case type::kExpenseType: return root.mExpenseTypeList.get();
        case type::kMasterExpenseType: return root.mMasterExpenseTypeList.get();
        case type::kRecurring: return root.mRecurringList.get();
        case type::kAccountOwner: return root.mAccountOwnerList.get();
        case type::kBudgetHeader: return root.mBudgetList.get();
        default:
            return object->Get_ObjectStatus() == status::kUnlinked ? root.mUnlinkedList.get()
                                                                   : root.mTransactionList.get();
        }
    }
};

TEST_F(RootOperationsTest, EveryKindRefusesItsDeletionWithItsNumberedError)
{
    struct Case {
        const char* what;
        std::function<CNonVisual*()> make;
        long error;
    };
    const std::vector<Case> cases = {
        {"account type with accounts", [&] { return Type(books::kOwnPropertyType); }, 174},
        {"account used by a recurring transaction",
         [&] {
             CAccount* account = AddAccount("Rent", books::kOwnPropertyType);
             TemplateOn(account);
             return account;
         },
         237},
        {"currency that accounts are held in", [&] { return Currency(books::kEUR); }, 180},
        {"category with bookings",
         [&] {
             CExpenseType* category = AddCategory("Food", books::kExpenseCategory);
             Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 3.0, 20240301,
                  category->Get_Id());
             return category;
         },
         168},
        {"category group with categories", [&] { return Group(1); }, 176},
        {"blocked transaction",
         [&] {
             CTransaction* transaction = Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 1.0);
             transaction->Put_Status(status::kBlocked);
             return transaction;
         },
         137},
        {"blocked budget",
         [&] {
             CBudgetHeader* budget = root.MakeNewBudget(budget_base::kEmpty, 0, budget_period::kCurrentYear, 0, 0,
                                                        0, "Plan", "Budget");
             budget->Put_mBlocked(1);
             return budget;
         },
         192},
        {"blocked recurring transaction",
         [&] {
             CRecurringTransaction* recurring = TemplateOn(Account(books::kIncomeAccount));
             recurring->Put_Status(status::kBlocked);
             return recurring;
         },
         137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNonVisual* object = c.make();
        CNamedListArray* list = ListOf(object);
        env.alerts().clear();
        EXPECT_FALSE(root.DeleteObject(object));
        EXPECT_EQ(env.alerts().numbers(), std::vector<long>{c.error});
        EXPECT_GT(list->FetchIndexOfObject(object), 0);
    }

    // A kind the root does not delete.
    TestObject bank(type::kBank);
    env.alerts().clear();
    EXPECT_FALSE(root.DeleteObject(&bank));
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{136});
}

TEST_F(RootOperationsTest, DeletedObjectsLeaveTheirListsAndBalances)
{
    BalanceSnapshot before = Balances();
    CTransaction* posted = Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 8.0);
    CTransaction* unlinked = Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 2.0);
    ASSERT_TRUE(root.UnlinkTrans(unlinked));

    EXPECT_TRUE(root.DeleteObject(unlinked));
    EXPECT_EQ(root.mUnlinkedList->GetCount(), 0u);
    EXPECT_EQ(root.mTransactionList->GetCount(), 1u);
    EXPECT_TRUE(root.DeleteObject(posted));
    EXPECT_EQ(root.mTransactionList->GetCount(), 0u);
    EXPECT_EQ(Balances(), before);

    CAccountOwner* owner = root.InsertAccountOwner(-1, "Supplier", std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt, std::nullopt, std::nullopt);
    CExpenseType* unused = AddCategory("Unused", books::kExpenseCategory);
    CRecurringTransaction* recurring = TemplateOn(Account(books::kIncomeAccount));
    CBudgetHeader* budget =
        root.MakeNewBudget(budget_base::kEmpty, 0, budget_period::kCurrentYear, 0, 0, 0, "Plan", "Budget");
    for (CNonVisual* object : std::vector<CNonVisual*>{owner, unused, recurring, budget}) {
        CNamedListArray* list = ListOf(object);
        const auto count = list->GetCount();
        EXPECT_TRUE(root.DeleteObject(object));
        EXPECT_EQ(list->GetCount(), count - 1);
    }
    // The template no longer guards the account.
    EXPECT_FALSE(root.RecurringTransactionExistsForAccount(Account(books::kIncomeAccount)));
}

TEST_F(RootOperationsTest, ADeletedCopiedTransactionCanNoLongerBePasted)
{
    CRecurringTransaction* recurring = TemplateOn(Account(books::kIncomeAccount));
    root.CopyTransaction(recurring);
    ASSERT_TRUE(root.DeleteObject(recurring));
    EXPECT_EQ(root.PasteTransaction(), nullptr);
    EXPECT_EQ(root.PasteRecurringTransaction(), nullptr);

    CTransaction* transaction = Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 4.0);
    root.CutTransaction(transaction);
    ASSERT_TRUE(root.DeleteObject(transaction));
    EXPECT_EQ(root.PasteTransaction(), nullptr);
}

TEST_F(RootOperationsTest, ATemporaryTransactionUsesNoObjectIds)
{
    const ObjectIdT objectIds = root.Ids().mi_MaxId;
    const ObjectIdT transactionIds = root.Ids().mi_TrnsNr;
    CTransaction* temporary = root.CreateTemporaryTransaction(1, 0, transaction_type::kExpense);
    EXPECT_EQ(root.Ids().mi_MaxId, objectIds);
    EXPECT_EQ(temporary->Get_Id(), transactionIds + 1);
    EXPECT_EQ(temporary->Get_ObjectStatus(), status::kUnlinked);
    EXPECT_EQ(temporary->GetDebitList()->GetCount(), 1u);
    EXPECT_EQ(root.mTransactionList->FetchIndexOfObject(temporary), 0);
    EXPECT_EQ(root.mUnlinkedList->FetchIndexOfObject(temporary), 0);
    delete temporary;
}

TEST_F(RootOperationsTest, UnlinkingAndLinkingMoveTheTransactionBetweenLists)
{
    BalanceSnapshot before = Balances();
    CTransaction* transaction = Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 6.0);
    BalanceSnapshot booked = Balances();

    ASSERT_TRUE(root.UnlinkTrans(transaction));
    EXPECT_EQ(root.mTransactionList->GetCount(), 0u);
    EXPECT_EQ(root.mUnlinkedList->ObjectAt(1), transaction);
    EXPECT_EQ(Balances(), before);
    env.alerts().clear();
    EXPECT_FALSE(root.UnlinkTrans(transaction));
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{137});
    EXPECT_EQ(root.mUnlinkedList->GetCount(), 1u);

    ASSERT_TRUE(root.LinkTrans(transaction));
    EXPECT_EQ(root.mUnlinkedList->GetCount(), 0u);
    EXPECT_EQ(root.mTransactionList->GetCount(), 1u);
    EXPECT_EQ(Balances(), booked);
}

TEST_F(RootOperationsTest, ATopLevelObjectMovedBelowAnotherLeavesItsTopLevelSubList)
{
    CMasterExpenseType* salaries =
        root.InsertMasterExpenseType(-1, "Salaries", "Salaries", nullptr, std::nullopt, group_kind::kIncome, -1);
    CMasterExpenseType* bonus =
        root.InsertMasterExpenseType(-1, "Bonus", "Bonus", nullptr, std::nullopt, group_kind::kIncome, -1);
    CNamedListArray* incomeGroups = root.mMasterExpenseTypeList->Get_SubList(CMasterExpenseTypeArray::kIncomeLike);
    ASSERT_GT(incomeGroups->FetchIndexOfObject(bonus), 0);

    ASSERT_TRUE(root.Put_mParentId(salaries, bonus));
    EXPECT_EQ(bonus->Get_mParentId(), salaries->Get_Id());
    EXPECT_EQ(incomeGroups->FetchIndexOfObject(bonus), 0);
    EXPECT_GT(incomeGroups->FetchIndexOfObject(salaries), 0);
    // A group that was not top level touches no sub-list.
    const auto count = incomeGroups->GetCount();
    ASSERT_TRUE(root.Put_mParentId(Group(0), bonus));
    EXPECT_EQ(incomeGroups->GetCount(), count);
    // A refused move changes nothing.
    EXPECT_FALSE(root.Put_mParentId(Group(1), salaries));
    EXPECT_GT(incomeGroups->FetchIndexOfObject(salaries), 0);

    CAccType* banks = AddType("Banks", 1);
    CNamedListArray* topLevel = root.mAccountTypeList->Get_SubList(CAccountTypeArray::kTopLevelOwnProperty);
    ASSERT_GT(topLevel->FetchIndexOfObject(banks), 0);
    ASSERT_TRUE(root.Put_mParentId(Type(books::kOwnPropertyType), banks));
    EXPECT_EQ(topLevel->FetchIndexOfObject(banks), 0);
}

TEST_F(RootOperationsTest, AnAccountMovedToAnotherTypeTakesItsBalanceThere)
{
    CAccType* cash = AddType("Cash", 1);
    CAccount* wallet = AddAccount("Wallet", books::kOwnPropertyType);
    Book(Account(books::kIncomeAccount), wallet, 100.0);
    const double ownProperty = Type(books::kOwnPropertyType)->Get_mBalance();

    ASSERT_TRUE(root.setForeignKey(wallet, -13304, cash->Get_Id()));
    EXPECT_EQ(wallet->Get_mAccountTypePtr(), cash);
    EXPECT_EQ(cash->Get_mBalance(), 100.0);
    EXPECT_EQ(Type(books::kOwnPropertyType)->Get_mBalance(), ownProperty - 100.0);

    // Through the tree move, to a debt type: the account changes its sub-lists.
    CAccType* loans = AddType("Loans", 2);
    ASSERT_TRUE(root.Put_mParentId(loans, wallet));
    EXPECT_EQ(cash->Get_mBalance(), 0.0);
    EXPECT_EQ(root.mAccountList->Get_SubList(CAccountArray::kProperty)->FetchIndexOfObject(wallet), 0);
    EXPECT_GT(root.mAccountList->Get_SubList(CAccountArray::kDebt)->FetchIndexOfObject(wallet), 0);

    // A type that does not exist is refused.
    EXPECT_FALSE(root.setForeignKey(wallet, -13304, 9999));
    EXPECT_EQ(wallet->Get_mAccountTypePtr(), loans);

    // An account the settings book on keeps its kind: under own property the
    // default income account is refused; another profit-and-loss type takes it.
    CAccount* income = Account(books::kIncomeAccount);
    ASSERT_NE(root.mPreference, nullptr);
    ASSERT_EQ(root.mPreference->Get_mDefAccntUnspecifiedIncome(), income->Get_Id());
    CAccType* before = income->Get_mAccountTypePtr();
    env.alerts().clear();
    EXPECT_FALSE(root.Put_mParentId(cash, income));
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{334});
    EXPECT_EQ(income->Get_mAccountTypePtr(), before);
    CAccType* earnings = AddType("Earnings", 3);
    EXPECT_TRUE(root.Put_mParentId(earnings, income));
    EXPECT_EQ(income->Get_mAccountTypePtr(), earnings);

    // So does an account an owner's invoices book on (here its open
    // invoices); within its kind it moves.
    CAccount* receivable = AddAccount("Peeters:Receivable", books::kProfitAndLossType);
    CAccountOwner* customer = root.InsertAccountOwner(-1, std::string_view("Peeters"), std::nullopt, std::nullopt,
                                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_NE(customer, nullptr);
    customer->setMOpenDebitInvoiceAccount(receivable->Get_Id());
    env.alerts().clear();
    EXPECT_FALSE(root.Put_mParentId(cash, receivable));
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{335});
    EXPECT_EQ(receivable->Get_mAccountTypeId(), books::kProfitAndLossType);
    EXPECT_TRUE(root.Put_mParentId(earnings, receivable));
}

// A share's holding is the balance of its portfolio account as own property:
// under a debt type the shares held would read negated. Moves out of own
// property are refused and name the share; among own property it moves.
TEST_F(RootOperationsTest, ASharesPortfolioAccountStaysOwnProperty)
{
    CCurrency* share = root.InsertStockCurrency(-1, "ACME", std::string_view("ACME"));
    ASSERT_NE(share, nullptr);
    CAccount* portfolio = share->GetPortfolioAccount();
    ASSERT_NE(portfolio, nullptr);
    ASSERT_EQ(share->BuyStock(10.0, 0.0, 4, 40.0, books::kDefaultAccount, books::kExpenseAccount, std::nullopt,
                              false, 20240301),
              1);
    ASSERT_EQ(portfolio->Get_mBalance(), 4.0);
    const ObjectIdT ownType = portfolio->Get_mAccountTypeId();

    for (CAccType* elsewhere : {AddType("Loans", 2), AddType("Earnings", 3)}) {
        env.alerts().clear();
        EXPECT_FALSE(root.Put_mParentId(elsewhere, portfolio)) << elsewhere->CalculateKey();
        ASSERT_EQ(env.alerts().numbers(), std::vector<long>{338});
        EXPECT_NE(env.alerts().records().back().alert.message.find("ACME"), std::string::npos);
        EXPECT_EQ(portfolio->Get_mAccountTypeId(), ownType);
        EXPECT_EQ(portfolio->Get_mBalance(), 4.0);
    }

    CAccType* broker = AddType("Broker", 1);
    env.alerts().clear();
    EXPECT_TRUE(root.Put_mParentId(broker, portfolio));
    EXPECT_TRUE(env.alerts().numbers().empty());
    EXPECT_EQ(portfolio->Get_mAccountTypePtr(), broker);
    EXPECT_EQ(portfolio->Get_mBalance(), 4.0);
}

// A profit-and-loss account moved among the own accounts makes its bookings
// transfers: their categories follow at once, so that the categories show
// what the property did and a booking okayed again finds nothing to mend.
TEST_F(RootOperationsTest, TheCategoriesOfAnAccountsBookingsFollowItsMoveToAnotherKind)
{
    CAccount* fees = AddAccount("Fees", books::kProfitAndLossType);
    CTransaction* earned = Book(fees, Account(books::kDefaultAccount), 40.0, 20240301, books::kIncomeCategory);
    CTransaction* spent = Book(Account(books::kDefaultAccount), fees, 15.0, 20240302, books::kExpenseCategory);
    // A template paying the fees every month, as a template's sheet makes it.
    CRecurringTransaction* monthly = root.InsertRecurringTransaction(1, 1);
    Debit(monthly)->Put_mAccountId(books::kDefaultAccount, true, nullptr);
    Credit(monthly)->Put_mAccountId(fees->Get_Id(), true, nullptr);
    ForLine(monthly)->Put_mAccountId(books::kExpenseCategory, true, nullptr);
    monthly->Put_mTotalAmount(25.0);
    ASSERT_NEAR(ForLine(monthly)->Get_mLocalAmount(), 25.0, 1e-9);
    // A copy the template made, waiting to be linked.
    CTransaction* waiting = Book(Account(books::kDefaultAccount), fees, 25.0, 20240303, books::kExpenseCategory);
    ASSERT_TRUE(root.UnlinkTrans(waiting));
    CExpenseType* income = Category(books::kIncomeCategory);
    CExpenseType* expense = Category(books::kExpenseCategory);
    const double incomeBefore = income->Get_Amount();
    const double expenseBefore = expense->Get_Amount();
    ASSERT_NEAR(ForLine(earned)->Get_mLocalAmount(), 40.0, 1e-9);

    ASSERT_TRUE(root.setForeignKey(fees, -13304, books::kOwnPropertyType));

    EXPECT_NEAR(ForLine(earned)->Get_mLocalAmount(), 0.0, 1e-9);
    EXPECT_NEAR(ForLine(spent)->Get_mLocalAmount(), 0.0, 1e-9);
    EXPECT_NEAR(ForLine(monthly)->Get_mLocalAmount(), 0.0, 1e-9);
    EXPECT_NEAR(ForLine(waiting)->Get_mLocalAmount(), 0.0, 1e-9);
    EXPECT_NEAR(income->Get_Amount(), incomeBefore - 40.0, 1e-9);
    EXPECT_NEAR(expense->Get_Amount(), expenseBefore - 15.0, 1e-9);
    ASSERT_TRUE(root.LinkTrans(waiting));
    EXPECT_NEAR(expense->Get_Amount(), expenseBefore - 15.0, 1e-9);
    ExpectBalancesMatchLines();
    const BalanceSnapshot moved = Balances();
    EXPECT_TRUE(earned->Validate());
    EXPECT_TRUE(spent->Validate());
    EXPECT_TRUE(waiting->Validate());
    EXPECT_EQ(Balances(), moved);

    // Back among the profit-and-loss accounts, the property moves again.
    ASSERT_TRUE(root.setForeignKey(fees, -13304, books::kProfitAndLossType));
    EXPECT_NEAR(std::fabs(ForLine(earned)->Get_mLocalAmount()), 40.0, 1e-9);
    EXPECT_NEAR(std::fabs(ForLine(spent)->Get_mLocalAmount()), 15.0, 1e-9);
    EXPECT_NEAR(std::fabs(ForLine(monthly)->Get_mLocalAmount()), 25.0, 1e-9);
    ExpectBalancesMatchLines();
}

TEST_F(RootOperationsTest, TypedSetters)
{
    CAccount* bank = Account(books::kDefaultAccount);
    CExpenseType* food = Category(books::kExpenseCategory);
    EXPECT_TRUE(root.setAmountT(bank, -13308, 50.0));
    EXPECT_EQ(bank->Get_mFiscalPct(), 50.0);
    EXPECT_TRUE(root.setAmountT(food, -13510, 80.0));
    EXPECT_EQ(food->Get_mTaxDeductiblePct(), 80.0);
    EXPECT_FALSE(root.setAmountT(food, -13308, 1.0));
    EXPECT_FALSE(root.setAmountT(Currency(books::kEUR), -13312, 1.0));

    EXPECT_TRUE(root.setAmountT(bank, -13312, 25.0));   // the balance, through an adjustment
    EXPECT_EQ(bank->Get_mBalance(), 25.0);

    EXPECT_TRUE(root.setForeignKey(bank, -13314, books::kIncomeCategory));
    EXPECT_EQ(bank->Get_mDefaultExpenseTypeId(), books::kIncomeCategory);
    EXPECT_TRUE(root.setForeignKey(bank, -13305, 7));
    EXPECT_EQ(bank->Get_mAccountOwnerId(), 7);
    EXPECT_FALSE(root.setForeignKey(food, -13305, 7));
    EXPECT_FALSE(root.setForeignKey(bank, -1, 7));

    EXPECT_FALSE(root.setNameT("Dollar", Currency(books::kEUR)));
    EXPECT_TRUE(root.setNameT("Cheque", bank));
    EXPECT_EQ(bank->Get_StringrefName(), "Cheque");
    EXPECT_TRUE(root.setDescriptionT("daily", Type(books::kOwnPropertyType)));
    EXPECT_FALSE(root.setDescriptionT("daily", Group(1)));
    EXPECT_TRUE(root.setAccountClassificationNumberT("5500", bank));
    EXPECT_EQ(bank->Get_StringRefAccountingNumber(), "5500");
    EXPECT_TRUE(root.setBankAccountNumberT("123-456", bank));
    EXPECT_EQ(bank->Get_StringRefBankAccountNumber(), "123-456");
    EXPECT_FALSE(root.setBankAccountNumberT("123-456", Type(books::kOwnPropertyType)));
    EXPECT_TRUE(root.setColor(RGBColor{1, 2, 3}, Group(1)));
    EXPECT_EQ(Group(1)->Get_Color(), (RGBColor{1, 2, 3}));
    EXPECT_FALSE(root.setColor(RGBColor{1, 2, 3}, bank));

    CMasterExpenseType* spare =
        root.InsertMasterExpenseType(-1, "Spare", "Spare", nullptr, std::nullopt, group_kind::kIncome, -1);
    ASSERT_TRUE(root.setMasterExpenseType(group_kind::kExpense, spare));
    EXPECT_EQ(root.mMasterExpenseTypeList->Get_SubList(CMasterExpenseTypeArray::kIncomeLike)->FetchIndexOfObject(spare), 0);
    EXPECT_GT(root.mMasterExpenseTypeList->Get_SubList(CMasterExpenseTypeArray::kExpense)->FetchIndexOfObject(spare), 0);
}

TEST_F(RootOperationsTest, AChangeToAMissingHomeCurrencyChangesNothing)
{
    CTransaction* transaction = Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 10.0);
    EXPECT_FALSE(root.ChangeHomeCurrency(999, books::kEUR));
    EXPECT_FALSE(root.mPreference->Put_mHomeCurrency(999));
    EXPECT_EQ(root.mPreference->Get_mHomeCurrency(), books::kEUR);
    EXPECT_EQ(transaction->Get_mLocalAmount(), 10.0);
}

TEST_F(RootOperationsTest, AChangeOfHomeCurrencyKeepsWhatAccountsHoldInTheirOwnCurrency)
{
    // A dollar worth 0.50 euro from January, 0.80 from today.
    CCurrency* dollar = AddCurrency("USD", 0.5);
    dollar->UpdateCurrencyHistory(20240101, 1, 0.5);
    CAccount* dollars = AddAccount("Dollars", books::kOwnPropertyType, dollar->Get_Id());
    Book(Account(books::kIncomeAccount), dollars, 50.0, 20240301);
    ASSERT_EQ(dollars->Get_mBalance(), 100.0);
    dollar->Put_mConversionFactor(0.8, 0);
    ASSERT_NEAR(dollars->Get_mLocalBalance(), 80.0, 1e-9);

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    EXPECT_EQ(root.mPreference->Get_mHomeCurrency(), dollar->Get_Id());
    // The 100 dollars stay 100 dollars; their home value is that, and the
    // account's lines say so too.
    EXPECT_EQ(dollars->Get_mBalance(), 100.0);
    EXPECT_NEAR(dollars->Get_mLocalBalance(), 100.0, 1e-9);
    double lines = 0, unused2 = 0, unused3 = 0, unused4 = 0;
    dollars->Get_BalanceInPeriod(lines, unused2, unused3, unused4, kNeverDate, kNeverDate, kNeverDate,
                                 kNeverDate, true, 0, 0, 0, 0);
    EXPECT_NEAR(lines, 100.0, 1e-9);
    EXPECT_NEAR(Account(books::kDefaultAccount)->Get_mLocalBalance(), 0.0, 1e-9);

    CDocAccounting loaded;
    ASSERT_TRUE(Load(loaded, Save(root)));
    auto* read = static_cast<CAccount*>(loaded.mAccountList->GetValueForId(dollars->Get_Id()));
    EXPECT_NEAR(read->Get_mBalance(), 100.0, 1e-9);
    EXPECT_NEAR(read->Get_mLocalBalance(), 100.0, 1e-9);
}

// Each line converts at the rate of its own date when the home currency
// changes: what adds the lines up (profit-and-loss accounts, categories with
// their year totals, groups, account types) is what reading the books again
// gives, the remainders the own accounts book included.
TEST_F(RootOperationsTest, AChangeOfHomeCurrencyGivesTheBalancesReadingGives)
{
    // A dollar worth 0.80 euro today and, by its history, 0.50 from July 2023.
    CCurrency* dollar = AddCurrency("USD", 0.8);
    dollar->UpdateCurrencyHistory(20240315, 1, 0.8);
    dollar->Put_mConversionFactorAndAmount(1, 0.5, 20230701);
    ASSERT_EQ(dollar->Get_mConversionFactor(), 0.8);
    CExpenseType* food = Category(books::kExpenseCategory);
    Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 40.0, 20240110, food->Get_Id());
    Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 10.0, 20230901, food->Get_Id());

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    // 40 and 10 euro at 0.50: 80 and 20 dollars.
    EXPECT_NEAR(food->Get_Amount(), 100.0, 1e-9);
    EXPECT_NEAR(food->Get_thisYearsBalance(), 80.0, 1e-9);
    EXPECT_NEAR(Account(books::kExpenseAccount)->Get_mBalance(), -100.0, 1e-9);

    CDocAccounting loaded;
    ASSERT_TRUE(Load(loaded, Save(root)));
    const BalanceSnapshot before = Balances();
    const BalanceSnapshot read = BalancesOf(loaded);
    ASSERT_EQ(read.size(), before.size());
    for (const auto& [key, balance] : before) EXPECT_NEAR(read.at(key), balance, 0.005) << key;
    auto* category = static_cast<CExpenseType*>(loaded.mExpenseTypeList->GetValueForId(food->Get_Id()));
    EXPECT_NEAR(category->Get_thisYearsBalance(), food->Get_thisYearsBalance(), 0.005);
    EXPECT_NEAR(category->Get_lastYearsBalance(), food->Get_lastYearsBalance(), 0.005);
}

// Another home currency at a rate that converts to fractions of a cent:
// every line is booked in whole cents and its transaction still balances (a
// split's largest line takes the cent), and an account held in a third
// currency (an own one and a profit-and-loss one, whose lines are posted
// again) keeps what its line in another currency was booked for. Reading
// the books again gives every balance to the cent: fractions added up in
// another order rounded the other way, and the pound account's line,
// converted again through the new home currency, read a cent off.
TEST_F(RootOperationsTest, AChangeOfHomeCurrencyBooksWholeCentsThatReadBackTheSame)
{
    // A dollar is worth 1.04 euro, a pound 1.45.
    CCurrency* dollar = AddCurrency("USD", 1.04);
    CCurrency* pound = AddCurrency("GBP", 1.45);
    CAccount* pounds = AddAccount("Pounds", books::kOwnPropertyType, pound->Get_Id());
    Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 308.66, 20240110, books::kExpenseCategory);
    Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 299.63, 20231225, books::kExpenseCategory);
    Book(pounds, Account(books::kExpenseAccount), 736.94, 20240226, books::kExpenseCategory);
    CAccount* poundCosts = AddAccount("Pound costs", books::kProfitAndLossType, pound->Get_Id());
    Book(Account(books::kDefaultAccount), poundCosts, 736.94, 20240227, books::kExpenseCategory);
    CTransaction* split = Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 0.03, 20240201,
                               books::kExpenseCategory);
    Credit(split)->Put_mAmount(0.01, nullptr);
    CCredit* second = split->Add_Credit(1, true, 0.02);
    split->Set_Credit_Account(second, books::kExpenseAccount);
    ASSERT_TRUE(split->Validate());
    const double heldInPounds = pounds->Get_mBalance();
    const double spentInPounds = poundCosts->Get_mBalance();

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    auto wholeCents = [](double amount) { return std::fabs(amount * 100 - std::round(amount * 100)) < 1e-6; };
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(root.mTransactionList->GetCount()); ++i) {
        auto* transaction = static_cast<CTransaction*>(root.mTransactionList->ObjectAt(i));
        SCOPED_TRACE(transaction->Get_mTotalAmount());
        EXPECT_TRUE(wholeCents(transaction->Get_mLocalAmount())) << transaction->Get_mLocalAmount();
        double sides[3] = {};
        int side = 0;
        for (CNamedListArray* list : {transaction->GetDebitList(), transaction->GetCreditList(),
                                      transaction->GetExpenseTypeList()}) {
            for (ArrayIndexT j = 1; j <= static_cast<ArrayIndexT>(list->GetCount()); ++j) {
                const double local = static_cast<CDebit*>(list->ObjectAt(j))->Get_mLocalAmount();
                EXPECT_TRUE(wholeCents(local)) << local;
                sides[side] += local;
            }
            ++side;
        }
        EXPECT_NEAR(sides[0], sides[1], 1e-9);
        EXPECT_NEAR(sides[0], sides[2], 1e-9);
    }
    EXPECT_EQ(pounds->Get_mBalance(), heldInPounds);
    EXPECT_EQ(poundCosts->Get_mBalance(), spentInPounds);

    ExpectTheSameCentsReadBack();
}

// A home currency changed after a crash is made again on the books as read
// from the file, whose balances add their lines up in another order: 223.10
// in three bookings is 223.10000000000002 as booked and 223.09999999999997
// as read. At 1.75 dollars to the euro that is half a cent to either side;
// the change books the same cents either way.
TEST_F(RootOperationsTest, AChangeOfHomeCurrencyBooksTheSameOnTheBooksAsRead)
{
    CCurrency* dollar = AddCurrency("USD", 4.0);
    dollar->Put_mConversionQuantity(7, 0);
    CAccount* cash = AddAccount("Cash", books::kOwnPropertyType);
    for (double amount : {38.64, 162.35, 22.11})
        Book(Account(books::kIncomeAccount), cash, amount, 20240301, books::kIncomeCategory);
    CDocAccounting read;
    ASSERT_TRUE(Load(read, Save(root)));

    for (CDocAccounting* books : {&root, &read}) ASSERT_TRUE(books->mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    EXPECT_EQ(read.mTransactionList->GetCount(), root.mTransactionList->GetCount());
    ExpectTheSameCents(BalancesOf(read), Balances());
}

// Away to the dollar and back: a booking held wholly in euros is worth its
// euros again. Converted instead, its lines went to dollars at the rate of
// their date and came back at today's, 10 euros worth 16; the cash account,
// held in the home currency, counts its lines by their values and held 6
// euros it never had once the booking was deleted.
TEST_F(RootOperationsTest, AChangeOfHomeCurrencyAndBackLeavesABookingInTheHomeCurrencyAtItsAmounts)
{
    // A dollar worth 0.80 euro today and, by its history, 0.50 from July 2023.
    CCurrency* dollar = AddCurrency("USD", 0.8);
    dollar->UpdateCurrencyHistory(20240315, 1, 0.8);
    dollar->Put_mConversionFactorAndAmount(1, 0.5, 20230701);
    CAccount* cash = AddAccount("Cash", books::kOwnPropertyType);
    CTransaction* booking = Book(Account(books::kIncomeAccount), cash, 10.0, 20230901, books::kIncomeCategory);

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(books::kEUR));
    EXPECT_EQ(booking->Get_mLocalAmount(), 10.0);
    for (CNamedListArray* list : {booking->GetDebitList(), booking->GetCreditList(), booking->GetExpenseTypeList()})
        for (ArrayIndexT j = 1; j <= static_cast<ArrayIndexT>(list->GetCount()); ++j)
            EXPECT_EQ(static_cast<CDebit*>(list->ObjectAt(j))->Get_mLocalAmount(), 10.0);
    EXPECT_NEAR(cash->Get_mBalance(), 10.0, 1e-9);

    ASSERT_TRUE(root.DeleteObject(booking));
    EXPECT_NEAR(cash->Get_mBalance(), 0.0, 1e-9);
    EXPECT_NEAR(cash->Get_mLocalBalance(), 0.0, 1e-9);
}

// Cents booked at half a franc each leave remainders of rounding on the
// accounts; changed again to a currency worth a thousand francs, such a
// remainder is worth nothing, and a transaction of nothing is one its own
// sheet refuses: it goes, one marked checked too, and the books read back
// the same.
TEST_F(RootOperationsTest, ARemainderAChangeOfHomeCurrencyMakesWorthNothingGoes)
{
    CCurrency* franc = AddCurrency("CHF", 2.0);
    CCurrency* gold = AddCurrency("XAU", 1000.0);
    CAccount* cash = AddAccount("Cash", books::kOwnPropertyType);
    for (int i = 0; i < 3; ++i) Book(Account(books::kIncomeAccount), cash, 0.01, 20240301, books::kIncomeCategory);
    auto remainders = [&] {
        std::vector<CTransaction*> made;
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(root.mTransactionList->GetCount()); ++i) {
            auto* transaction = static_cast<CTransaction*>(root.mTransactionList->ObjectAt(i));
            if (transaction->Get_ObjectStatus() == status::kBalancing) made.push_back(transaction);
        }
        return made;
    };
    auto worthSomething = [](CTransaction* transaction) {
        for (CNamedListArray* list : {transaction->GetDebitList(), transaction->GetCreditList(),
                                      transaction->GetExpenseTypeList()})
            for (ArrayIndexT j = 1; j <= static_cast<ArrayIndexT>(list->GetCount()); ++j)
                if (std::fabs(static_cast<CDebit*>(list->ObjectAt(j))->Get_mLocalAmount()) >= 0.005) return true;
        return false;
    };

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(franc->Get_Id()));
    ASSERT_FALSE(remainders().empty());
    for (CTransaction* remainder : remainders()) EXPECT_TRUE(worthSomething(remainder));

    // One of them checked, as a click on its status does: it is a
    // remainder of nothing all the same.
    const ObjectIdT checked = remainders().front()->Get_Id();
    remainders().front()->Put_Status(status::kChecked);

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(gold->Get_Id()));
    for (CTransaction* remainder : remainders()) EXPECT_TRUE(worthSomething(remainder));
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(root.mTransactionList->GetCount()); ++i)
        EXPECT_NE(static_cast<CTransaction*>(root.mTransactionList->ObjectAt(i))->Get_Id(), checked);
    ExpectTheSameCentsReadBack();
}

// A remainder of rounding a change of home currency booked on a yen account
// while yen are the home currency is worth a yen. Changed on to a currency
// worth a thousand euros, the remainder is worth nothing at home, but its
// line on the yen account still moves that yen: it stays, the account keeps
// its balance, and the remainder validates as its sheet okays it unchanged.
// (A remainder booked on the account before yen were home corrected its
// value in euros only, and goes when yen are made home.)
TEST_F(RootOperationsTest, ARemainderWorthNothingAtHomeThatStillMovesOwnAmountsStaysValid)
{
    CCurrency* yen = AddCurrency("JPY", 0.01);
    CCurrency* gold = AddCurrency("XAU", 1000.0);
    CAccount* yenAccount = AddAccount("Yen", books::kOwnPropertyType, yen->Get_Id());
    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(yen->Get_Id()));
    CTransaction* remainder = CTransaction::BookHomeCurrencyRemainder(yenAccount, 1.0, &root);
    ASSERT_NE(remainder, nullptr);
    const double held = yenAccount->Get_mBalance();

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(gold->Get_Id()));
    ASSERT_GT(root.mTransactionList->FetchIndexOfObject(remainder), 0);
    EXPECT_EQ(remainder->Get_mLocalAmount(), 0.0);
    EXPECT_EQ(yenAccount->Get_mBalance(), held);
    env.alerts().clear();
    EXPECT_TRUE(remainder->Validate());
    EXPECT_TRUE(env.alerts().numbers().empty());
}

// Bookings with a line on a dollars account and one on a euros account,
// the dollars line worth its dollars at today's rate (0.80 euro) while the
// dollar was worth 0.50 at the booking's date. Dollars made the home
// currency, the line converted at the rate of its date would be worth twice
// the dollars the account holds from it: the account booked a remainder of
// rounding for the difference, and deleting the booking took the converted
// value off it. The line is worth its dollars; the other lines take the
// difference and the booking validates as it stands.
class LineOnAnAccountInTheNewHomeCurrencyTest : public RootOperationsTest {
protected:
    LineOnAnAccountInTheNewHomeCurrencyTest()
    {
        dollar = AddCurrency("USD", 0.8);
        dollar->UpdateCurrencyHistory(20240315, 1, 0.8);
        dollar->Put_mConversionFactorAndAmount(1, 0.5, 20230701);
        dollars = AddAccount("Dollars", books::kOwnPropertyType, dollar->Get_Id());
        euros = AddAccount("Euros", books::kOwnPropertyType);
        each([&](CAccount* account) { before[account->Get_Id()] = account->Get_mBalance(); });
    }

    void each(const std::function<void(CAccount*)>& take)
    {
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(root.mAccountList->GetCount()); ++i)
            take(static_cast<CAccount*>(root.mAccountList->ObjectAt(i)));
    }
    static std::vector<double> ValuesOf(CTransaction* booking)
    {
        std::vector<double> values;
        for (CNamedListArray* list : {booking->GetDebitList(), booking->GetCreditList(), booking->GetExpenseTypeList()})
            for (ArrayIndexT j = 1; j <= static_cast<ArrayIndexT>(list->GetCount()); ++j)
                values.push_back(static_cast<CDebit*>(list->ObjectAt(j))->Get_mLocalAmount());
        return values;
    }

    // The change of home currency to dollars and the deletion of the booking.
    void ExpectTheDollarsKeptThroughTheChange(CTransaction* booking, CDebit* dollarsLine)
    {
        ASSERT_TRUE(booking->Validate());
        const double held = dollars->Get_mBalance();
        ASSERT_NEAR(std::fabs(held), dollarsLine->Get_mAmount(), 1e-9);

        ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
        EXPECT_NEAR(dollars->Get_mBalance(), held, 1e-9);
        EXPECT_NEAR(dollars->Get_mLocalBalance(), held, 1e-9);
        EXPECT_NEAR(dollarsLine->Get_mLocalAmount(), dollarsLine->Get_mAmount(), 1e-9);
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(root.mTransactionList->GetCount()); ++i) {
            auto* transaction = static_cast<CTransaction*>(root.mTransactionList->ObjectAt(i));
            if (transaction->Get_ObjectStatus() != status::kBalancing) continue;
            for (CNamedListArray* list : {transaction->GetDebitList(), transaction->GetCreditList()})
                for (ArrayIndexT j = 1; j <= static_cast<ArrayIndexT>(list->GetCount()); ++j)
                    EXPECT_NE(static_cast<CDebit*>(list->ObjectAt(j))->Get_mAccountId(), dollars->Get_Id())
                        << "a remainder booked on the dollars account";
        }
        // Validated as its sheet okayed unchanged validates it, the booking
        // stays as it is.
        const std::vector<double> values = ValuesOf(booking);
        env.alerts().clear();
        EXPECT_TRUE(booking->Validate());
        EXPECT_TRUE(env.alerts().numbers().empty());
        EXPECT_EQ(ValuesOf(booking), values);
        ExpectTheSameCentsReadBack();

        // Deleted, the booking takes off every own account what it put on.
        ASSERT_TRUE(root.DeleteObject(booking));
        each([&](CAccount* account) {
            if (!account->thisIsAProfitAndLossAccount())
                EXPECT_NEAR(account->Get_mBalance(), before.at(account->Get_Id()), 1e-9)
                    << account->Get_StringRefNameOnly();
        });
        EXPECT_NEAR(dollars->Get_mLocalBalance(), 0.0, 1e-9);
    }

    CCurrency* dollar = nullptr;
    CAccount* dollars = nullptr;
    CAccount* euros = nullptr;
    std::map<ObjectIdT, double> before;
};

// 30 euros and 50 dollars (40 euros) paid for a 70-euro expense.
TEST_F(LineOnAnAccountInTheNewHomeCurrencyTest, AnExpensePaidFromBoth)
{
    CTransaction* booking = NewTransaction(transaction_type::kOther, 20230901);
    Debit(booking)->Put_mAccountId(euros->Get_Id(), true, nullptr);
    Credit(booking)->Put_mAccountId(books::kExpenseAccount, true, nullptr);
    ForLine(booking)->Put_mAccountId(books::kExpenseCategory, true, nullptr);
    booking->Put_mTotalAmount(70.0);
    CDebit* line = booking->Add_Debit(2, true, 0.0);
    booking->Set_Debit_Account(line, dollars->Get_Id());
    line->Put_mCurrency(dollar);
    Debit(booking)->Put_mAmounts(30.0, 30.0);
    line->Put_mAmounts(40.0, 50.0);
    ExpectTheDollarsKeptThroughTheChange(booking, line);
}

// 100 euros transferred to the dollars account as 125 dollars.
TEST_F(LineOnAnAccountInTheNewHomeCurrencyTest, ATransferFromTheEuros)
{
    CTransaction* booking = Book(euros, dollars, 100.0, 20230901);
    Credit(booking)->Put_mCurrency(dollar);
    Credit(booking)->Put_mAmounts(100.0, 125.0);
    ExpectTheDollarsKeptThroughTheChange(booking, Credit(booking));
}

// 0.80 yen moved to the dollars account, its value left at 0.00 euro by the
// changes of home currency before (its own day's rate makes 0.008 euro of
// it), which the dollars account counts as 0.02 dollar. Dollars made the
// home currency, the line is worth what the account counted; before, it
// stayed worth nothing, and the account, which counts its lines by their
// values from then on, lost those cents on every day since.
TEST_F(LineOnAnAccountInTheNewHomeCurrencyTest, AFewCentsWorthNothingInTheFormerHomeCurrencyKeepWhatTheAccountCounted)
{
    CCurrency* yen = AddCurrency("JPY", 0.01);
    yen->Put_mConversionFactorAndAmount(1, 0.01, 20230101);
    CAccount* yens = AddAccount("Yen", books::kOwnPropertyType, yen->Get_Id());
    CTransaction* booking = Book(yens, dollars, 0.0, 20230901);
    for (CDebit* line : {Debit(booking), static_cast<CDebit*>(Credit(booking))}) {
        line->Put_mCurrency(yen->Get_Id(), yen);
        line->Put_mAmounts(0.0, 0.80);
    }
    const double held = dollars->Get_mBalance();
    ASSERT_NEAR(held, 0.02, 1e-9);
    ASSERT_EQ(Credit(booking)->Get_mLocalAmount(), 0.0);

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    EXPECT_NEAR(dollars->Get_mBalance(), held, 1e-9);
    EXPECT_NEAR(Credit(booking)->Get_mLocalAmount(), held, 1e-9);
    EXPECT_NEAR(yens->Get_mBalance(), -0.80, 1e-9);
    ExpectTheSameCentsReadBack();
}

// A payment of 0.02 EUR split in halves, on a dollars account: the half
// split off holds 0.00 USD and is worth 0.01 EUR.
TEST_F(LineOnAnAccountInTheNewHomeCurrencyTest, ACentHoldingNothingInTheNewHomeCurrencyCountsNothingThere)
{
    CTransaction* booking = Book(euros, dollars, 0.01, 20230901);
    ASSERT_TRUE(booking->Put_mTransactionType(transaction_type::kCustomerPayment));
    CDebit* line = Credit(booking);
    line->Put_mCurrency(dollar->Get_Id(), dollar);
    line->Put_mAmounts(0.01, 0.0);
    const double held = dollars->Get_mBalance();
    ASSERT_NEAR(held, 0.0, 1e-9);

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    EXPECT_NEAR(dollars->Get_mBalance(), held, 1e-9);
    EXPECT_NEAR(line->Get_mLocalAmount(), 0.0, 1e-9);
    EXPECT_NEAR(euros->Get_mBalance(), -0.01, 1e-9);
    env.alerts().clear();
    EXPECT_TRUE(booking->Validate());
    EXPECT_TRUE(env.alerts().numbers().empty());
    ExpectTheSameCentsReadBack();
}

// The other way round: a cent of dollars worth nothing in euros. The
// dollars account counted the cent, and keeps it once dollars are home.
TEST_F(LineOnAnAccountInTheNewHomeCurrencyTest, ACentOfTheNewHomeCurrencyWorthNothingBeforeKeepsItsAmount)
{
    CTransaction* booking = Book(euros, dollars, 0.01, 20230901);
    CDebit* line = Credit(booking);
    line->Put_mCurrency(dollar->Get_Id(), dollar);
    line->Put_mAmounts(0.0, 0.01);
    Debit(booking)->Put_mAmounts(0.0, 0.0);
    const double held = dollars->Get_mBalance();
    ASSERT_NEAR(held, 0.01, 1e-9);

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    EXPECT_NEAR(dollars->Get_mBalance(), held, 1e-9);
    EXPECT_NEAR(line->Get_mLocalAmount(), 0.01, 1e-9);
    ExpectTheSameCentsReadBack();
}

// 0.30 euro paid from the euros account: 1.00 dollar of expenses typed in
// dollars, booked at 1.50 euros, and 1.20 euros taken back to savings. At
// the booking's date a euro is worth 2 dollars. Dollars made the home
// currency, the expense keeps its dollar and its side is worth 2.00 dollars
// less than converted; the euros line took that and was worth 1.40 dollars
// received for 0.30 euro paid, and the account, once euros were home again,
// counted that instead of what it paid. Savings' line takes it.
TEST_F(LineOnAnAccountInTheNewHomeCurrencyTest, TheLineThatTakesTheDifferenceKeepsItsSign)
{
    CAccount* savings = AddAccount("Savings", books::kOwnPropertyType);
    CTransaction* booking = Book(euros, Account(books::kExpenseAccount), 0.30, 20230901, books::kExpenseCategory);
    CDebit* expense = Credit(booking);
    expense->Put_mCurrency(dollar->Get_Id(), dollar);
    expense->Put_mAmounts(1.50, 1.00);
    CCredit* back = booking->Add_Credit(2, true, 0.0);
    booking->Set_Credit_Account(back, savings->Get_Id());
    back->Put_mAmounts(-1.20, -1.20);
    Debit(booking)->Put_mAmounts(0.30, 0.30);
    ForLine(booking)->Put_mAmounts(1.50, 1.50);
    env.alerts().clear();
    ASSERT_TRUE(booking->Validate());
    ASSERT_TRUE(env.alerts().numbers().empty());
    const double paid = euros->Get_mBalance();

    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(dollar->Get_Id()));
    EXPECT_NEAR(Debit(booking)->Get_mLocalAmount(), 0.60, 1e-9);
    EXPECT_NEAR(expense->Get_mLocalAmount(), 1.00, 1e-9);
    EXPECT_NEAR(back->Get_mLocalAmount(), -0.40, 1e-9);
    ASSERT_TRUE(root.mPreference->Put_mHomeCurrency(books::kEUR));
    EXPECT_NEAR(euros->Get_mBalance(), paid, 1e-9);
    EXPECT_NEAR(Debit(booking)->Get_mLocalAmount(), 0.30, 1e-9);
    ExpectTheSameCentsReadBack();
}

TEST_F(RootOperationsTest, OverviewOfProfitAndLossLines)
{
    Book(Account(books::kDefaultAccount), Account(books::kExpenseAccount), 10.0, 20240301);
    Book(Account(books::kIncomeAccount), Account(books::kDefaultAccount), 30.0, 20240305);
    std::unique_ptr<CAnalysisArray> overview = root.getOverviewAnalysisArray();
    ASSERT_EQ(overview->GetCount(), 2u);
    // Newest first.
    EXPECT_EQ(static_cast<CDebit*>(overview->ObjectAt(1))->Get_mDate(), 20240305);
}

TEST_F(RootOperationsTest, CurrencyFluctuationsBetweenProfitAndLossAccountsVanishWhenRead)
{
    auto fluctuation = [&](CAccount* to) {
        CTransaction* transaction = Book(Account(books::kIncomeAccount), to, 3.0);
        transaction->Put_StringrefName("Currency Fluctuations:USD");
        transaction->Put_Status(status::kBlocked);
        return transaction;
    };
    fluctuation(Account(books::kExpenseAccount));
    CTransaction* kept = fluctuation(Account(books::kDefaultAccount));
    CDocAccounting loaded;
    ASSERT_TRUE(Load(loaded, Save(root)));
    ASSERT_EQ(loaded.mTransactionList->GetCount(), 1u);
    EXPECT_EQ(loaded.mTransactionList->ObjectAt(1)->Get_Id(), kept->Get_Id());
}

} // namespace
} // namespace ch::test
