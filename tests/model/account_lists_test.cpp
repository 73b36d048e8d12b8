// The account and account-type lists: which sub-lists an object enters by its
// kind, how a change of kind moves it, removal, and the look-ups.

#include <gtest/gtest.h>

#include <string>

#include "chart_test_support.h"
#include "model/CNonvisualExaminator.h"
#include "model_test_support.h"

namespace ch {
namespace {

using test::ChartBooks;
using test::Membership;
using test::Holds;

// Each membership string has one character per sub-list, in the order given in the comment below,
// and '1' marks membership. For example, master type 2 at the top level gives ".1..1.": it is in
// top debt and all debt. Its child gives "....1.": it is in all debt only. Master types 0 and 7
// enter no sub-list at any level.
TEST(AccountTypeArray, TypesAreFiledByMasterTypeAndLevel)
{
    // Sub-lists: top own property, top debt, top other, top P&L, all debt, all P&L.
    const struct {
        long masterType;
        // Expected membership of a type that has no parent.
        const char* topLevel;
        // Expected membership of a type made under a parent of the same master type.
        const char* child;
    } cases[] = {{1, "1.....", "......"}, {4, "1.....", "......"}, {2, ".1..1.", "....1."},
                 {5, ".1..1.", "....1."}, {6, "..1...", "......"}, {3, "...1.1", ".....1"},
                 {0, "......", "......"}, {7, "......", "......"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.masterType);
        // A fresh set of books for each case, so types from earlier cases never show up in the
        // sub-lists.
        ChartBooks books;
        CAccType* top = books.Type(c.masterType, "Top");
        CAccType* child = books.Type(c.masterType, "Child", top);
        EXPECT_EQ(Membership(books.types(), top), c.topLevel);
        EXPECT_EQ(Membership(books.types(), child), c.child);
    }
}

TEST(AccountTypeArray, KindChangesAndMovesReachTheSubLists)
{
    ChartBooks books;
    CAccType* top = books.Type(2, "Loans");
    CAccType* child = books.Type(2, "Mortgage", top);

    // The new master type is put on the object first, and then SwitchList is told the old and the
    // new one (2 to 3). The top type moves from ".1..1." (top debt, all debt) to "...1.1" (top
    // P&L, all P&L).
    top->Put_mMasterType(3);
    books.types().SwitchList(top, 2, 3);
    EXPECT_EQ(Membership(books.types(), top), "...1.1");
    child->Put_mMasterType(3);
    books.types().SwitchList(child, 2, 3);
    EXPECT_EQ(Membership(books.types(), child), ".....1");
    books.types().SwitchList(child, 3, 3);   // no change of master type: nothing moves
    EXPECT_EQ(Membership(books.types(), child), ".....1");

    // Only top-level membership is dropped: "...1.1" becomes ".....1", and the type stays in all
    // P&L.
    books.types().RemoveFromTopLevel(top);
    EXPECT_EQ(Membership(books.types(), top), ".....1");

    // RemoveObject returns true and takes the type out of the main list as well as out of every
    // sub-list.
    EXPECT_TRUE(books.types().RemoveObject(child));
    EXPECT_EQ(Membership(books.types(), child), "......");
    EXPECT_FALSE(Holds(&books.types(), child));
    delete child;   // taken out of the books: the test owns it now
}

TEST(AccountTypeArray, ATypeWhoseIdIsTakenIsRefusedEverywhere)
{
    ChartBooks books;
    CAccType* first = books.Type(1, "First");
    // The twin has the same id as an existing type. The unique_ptr keeps ownership because the
    // list refuses it, so the twin is freed when the test ends.
    auto twin = std::make_unique<CAccType>(first->Get_Id(), &books.doc);
    // The refusal is given by AppendObject itself, and the membership check after it shows that no
    // sub-list took the twin either.
    EXPECT_EQ(books.types().AppendObject(twin.get()), CNamedListArray::kRefused);
    EXPECT_EQ(Membership(books.types(), twin.get()), "......");
}

// Strings use the seven-character order given in the comment below. "Loan" (master type 2) gives
// "..11111": it is in the three all-lists, in not-P&L and in debt. "Salary" (type 3) gives
// "1.111..". Master type 0 is filed like property. An account without a type gets "..1111.": it is
// in the all-lists and in not-P&L, but not in property.
TEST(AccountArray, AccountsAreFiledByTheirTypesKind)
{
    // Sub-lists: P&L, property, all, all, all, not P&L, debt.
    ChartBooks books;
    const struct {
        const char* name;
        long masterType;   // -1: no type
        const char* lists;
    } cases[] = {{"Bank", 1, ".11111."}, {"House", 4, ".11111."}, {"Shares", 6, ".11111."},
                 {"Loan", 2, "..11111"}, {"Card", 5, "..11111"}, {"Salary", 3, "1.111.."},
                 {"Odd", 0, ".11111."}, {"No type", -1, "..1111."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A negative master type in the table means the account is made with a null type.
        CAccType* accountType = c.masterType >= 0 ? books.Type(c.masterType, c.name) : nullptr;
        CAccount* account = books.Account(c.name, accountType);
        EXPECT_EQ(Membership(books.accounts(), account), c.lists);
    }
}

TEST(AccountArray, ChangingTypeMovesTheAccountBetweenKindSubLists)
{
    ChartBooks books;
    CAccType* bankType = books.Type(1, "Banks");
    CAccType* debtType = books.Type(2, "Debts");
    CAccType* resultType = books.Type(3, "Results");
    CAccount* account = books.Account("Account", bankType);
    CAccount* other = books.Account("Other", bankType);

    // The account's type is changed first. SwitchList then gets the kind it had before: master
    // type 1 here, kWasDebt for the second move, and 3 for the third.
    account->Put_mAccountTypeId(debtType->Get_Id(), debtType, true);
    books.accounts().SwitchList(account, 1, false, true);
    EXPECT_EQ(Membership(books.accounts(), account), "..11111");

    account->Put_mAccountTypeId(resultType->Get_Id(), resultType, true);
    books.accounts().SwitchList(account, CAccountArray::kWasDebt, false, false);
    // After leaving debt for a profit-and-loss type, the account is only in P&L and the three
    // all-lists.
    EXPECT_EQ(Membership(books.accounts(), account), "1.111..");

    account->Put_mAccountTypeId(bankType->Get_Id(), bankType, true);
    books.accounts().SwitchList(account, 3, true, false);
    // Back under a property type, the account rejoins property. Because it joins before the last
    // entry, it lands ahead of "Other" even though it joined later.
    EXPECT_EQ(Membership(books.accounts(), account), ".11111.");
    // Joining goes before the last entry of a sub-list.
    EXPECT_EQ(test::NamesOf(books.accounts().Get_SubList(CAccountArray::kProperty)),
              (std::vector<std::string>{"Account", "Other"}));
    (void)other;

    // Removal clears all seven memberships. The list no longer holds the account, so the test
    // deletes it.
    books.accounts().RemoveObject(account);
    EXPECT_EQ(Membership(books.accounts(), account), ".......");
    delete account;
}

TEST(AccountArray, BankAccountNumberLookUpIgnoresCase)
{
    ChartBooks books;
    CAccType* bankType = books.Type(1, "Banks");
    books.Account("First", bankType)->Put_mNumber("NL01 BANK 0001");
    CAccount* second = books.Account("Second", bankType);
    second->Put_mNumber("nl02 bank 0002");

    CNonVisual* found = nullptr;
    ArrayIndexT position = 0;
    // "NL02 BANK 0002" matches the stored "nl02 bank 0002". The call returns the id, sets found to
    // the account and sets position to 2, the second account made.
    EXPECT_EQ(books.accounts().GetIdForAccountNr(std::string_view("NL02 BANK 0002"), found, position),
              second->Get_Id());
    EXPECT_EQ(found, second);
    EXPECT_EQ(position, 2);

    CNonVisual* untouched = second;
    // On a miss the call returns -1, leaves found as it was, and sets position to 1.
    EXPECT_EQ(books.accounts().GetIdForAccountNr(std::string_view("nothing"), untouched, position), -1);
    EXPECT_EQ(untouched, second);
    EXPECT_EQ(position, 1);
}

TEST(AccountArray, NonProfitAndLossListIsANewListByName)
{
    ChartBooks books;
    CAccType* bankType = books.Type(1, "Banks");
    CAccType* resultType = books.Type(3, "Results");
    books.Account("Savings", bankType);
    books.Account("Salary", resultType);
    books.Account("Cash", bankType);
    books.Account("Loose", nullptr);

    // GetNonPL builds a new list that the caller owns. It holds the property account and the
    // typeless account, in name order: Cash, Loose, Savings. "Salary", whose type has master type
    // 3, is left out.
    std::unique_ptr<CNamedListArray> list = books.accounts().GetNonPL();
    EXPECT_EQ(test::NamesOf(list.get()), (std::vector<std::string>{"Cash", "Loose", "Savings"}));
}

TEST(Examinator, KindQuestionsOnEveryKindOfObject)
{
    ChartBooks books;
    // The predefined groups must exist so that the income group can be found by its id further
    // down.
    books.PredefinedGroups();
    CAccType* propertyType = books.Type(1, "Banks");
    CAccType* debtType = books.Type(5, "Cards");
    CAccType* resultType = books.Type(3, "Results");
    CAccount* bank = books.Account("Bank", propertyType);
    CAccount* typeless = books.Account("Typeless", nullptr);
    CExpenseType* salary = books.Category("Salary", group_kind::kIncome);
    CExpenseType* food = books.Category("Food", group_kind::kExpense);
    CExpenseType* move = books.Category("Move", group_kind::kTransfer);
    CNonVisual* incomeGroup = books.groups().GetValueForId(group_kind::kIncome);

    using E = CNonvisualExaminator;
    const struct {
        const char* what;
        const CNonVisual* object;
        const char* answers;   // property, debt, P&L, income, expense, transfer
    } cases[] = {{"null", nullptr, "......"},
                 {"property type (no accounts)", propertyType, "1....."},
                 {"debt type", debtType, ".1...."},
                 {"P&L type", resultType, "..1..."},
                 {"bank account", bank, "1....."},
                 {"account without a type", typeless, "......"},
                 {"income category", salary, "...1.."},
                 {"expense category", food, "....1."},
                 {"transfer category", move, ".....1"},
                 {"income group", incomeGroup, "...1.."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answers;
        // The answers are joined in the same order as the table's comment, so that one string
        // shows all six results.
        for (bool answer : {E::isPropertyAccount(c.object), E::isDebtAccount(c.object),
                            E::isProfitAndLossAccount(c.object), E::isIncome(c.object),
                            E::isExpense(c.object), E::isTransfer(c.object)})
            answers += answer ? '1' : '.';
        EXPECT_EQ(answers, c.answers);
    }

    // Each object is recognised by its own kind, and a null pointer is no account.
    EXPECT_TRUE(E::isAccount(bank));
    EXPECT_TRUE(E::isAccountType(propertyType));
    EXPECT_TRUE(E::isExpenseType(food));
    EXPECT_TRUE(E::isMasterExpenseType(incomeGroup));
    EXPECT_FALSE(E::isTransaction(bank));
    EXPECT_FALSE(E::isAccount(nullptr));

    // Only an account with a type counts as transferable. A typeless account and the unknown id
    // 999999 do not.
    EXPECT_TRUE(E::isTransferableAccountId(&books.doc, bank->Get_Id()));
    EXPECT_FALSE(E::isTransferableAccountId(&books.doc, typeless->Get_Id()));
    EXPECT_FALSE(E::isTransferableAccountId(&books.doc, 999999));
    EXPECT_TRUE(E::isIncomeReasonCodeId(&books.doc, salary->Get_Id()));
    EXPECT_TRUE(E::isExpenseReasonCodeId(&books.doc, food->Get_Id()));
    EXPECT_TRUE(E::isTransferReasonCodeId(&books.doc, move->Get_Id()));
    EXPECT_FALSE(E::isIncomeReasonCodeId(&books.doc, food->Get_Id()));
    // With no document the look-up gives false even for a real expense category.
    EXPECT_FALSE(E::isExpenseReasonCodeId(nullptr, food->Get_Id()));
}


// Accounts made one after another (an import naming many transfer targets)
// are put in their place by name without sorting the lists again: every
// list stays in name order and each name is found, ignoring case, also
// after a rename the lists did not hear of.
TEST(AccountArray, AccountsMadeOneAfterAnotherStayInNameOrder)
{
    test::ModelEnvironment env;
    CDocAccounting books;
    // Defaults are set before any account is inserted.
    books.SetDefaults("EUR");
    const ObjectIdT ownType = 1, profitAndLossType = 3;
    // The account id -1 and the type found by id are passed to InsertAccount. The test expects the
    // same account back when a name is given again.
    auto make = [&](const std::string& name, ObjectIdT typeId) {
        return books.InsertAccount(-1, name.c_str(), std::string_view(name), "", std::string_view(), typeId, 1,
                                   books.GetAccountTypeForId(typeId));
    };
    auto inNameOrder = [](const CNamedListArray& list) {
        // Pairs are compared from index 2 on, so the lists count from 1. An empty list or a list
        // of one entry counts as ordered.
        for (ArrayIndexT i = 2; i <= static_cast<ArrayIndexT>(list.GetCount()); ++i)
            if (compareCaseInsensitive(list.ObjectAt(i - 1)->Get_StringrefName(),
                                       list.ObjectAt(i)->Get_StringrefName()) > 0)
                return false;
        return true;
    };
    std::vector<CAccount*> made;
    for (int i = 0; i < 300; ++i) {
        // Names out of order, alternating kinds; the same name again gives the same account.
        const std::string name = "Fund " + std::to_string((i * 7919) % 300);
        // Odd i makes an own-property account and even i makes a profit-and-loss account, so both
        // kinds of sub-list grow at once.
        made.push_back(make(name, i % 2 ? ownType : profitAndLossType));
        ASSERT_NE(made.back(), nullptr);
    }
    // "FUND 5" differs from the existing "Fund 5" only in case, so no new account is made.
    EXPECT_EQ(make("FUND 5", ownType), books.GetAccountForName(std::string_view("Fund 5")));
    EXPECT_TRUE(inNameOrder(*books.mAccountList));
    for (std::size_t i = 0; i < books.mAccountList->SubListCount(); ++i)
        EXPECT_TRUE(inNameOrder(*books.mAccountList->SubList(i))) << i;
    for (CAccount* account : made)
        EXPECT_EQ(books.GetAccountForName(std::string_view("fund " + account->Get_StringrefName().substr(5))),
                  account);

    // Renamed behind the lists' back: still found by its new name, and the
    // next account made puts the lists in order again.
    made[10]->Put_Name("Aardvark");
    // Put_Name goes to the account alone, yet the look-up still finds it by the new name.
    EXPECT_EQ(books.GetAccountForName(std::string_view("aardvark")), made[10]);
    // The accounting number is part of the name the lists are kept by.
    made[20]->Put_StringRefAccountingNumber(std::string_view("0100"));
    // The name is read after the number is set, so it now carries the accounting number.
    const std::string numbered = made[20]->Get_StringrefName();
    EXPECT_EQ(books.GetAccountForName(std::string_view(numbered)), made[20]);
    make("Zebra", ownType);
    // Making "Zebra" puts the renamed "Aardvark" back into place, and both changed names are still
    // found.
    EXPECT_TRUE(inNameOrder(*books.mAccountList));
    EXPECT_EQ(books.GetAccountForName(std::string_view("AARDVARK")), made[10]);
    EXPECT_EQ(books.GetAccountForName(std::string_view(numbered)), made[20]);
}

} // namespace
} // namespace ch
