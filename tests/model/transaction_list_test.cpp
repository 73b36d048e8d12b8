// The transaction list: sub-lists by type and the duplicate search.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "booking_fixture.h"
#include "model/CTransactionArray.h"
#include "model/ModelComparators.h"
#include "model/TransactionReferences.h"

namespace ch::test {
namespace {

class TransactionListTest : public BookingTest {
protected:
    CTransaction* Make(TransactionTypeT type, DateT date, double amount)
    {
        auto* transaction = new CTransaction(-1, &root, true, type, true);
        transaction->Put_mDate(date);
        transaction->Put_mTotalAmount(amount);
        owned.emplace_back(transaction);
        return transaction;
    }

    CTransactionArray list{new CTransactionComparator, false};
    std::vector<std::unique_ptr<CTransaction>> owned;
};

// Each typed transaction goes to position 1 of the main list and to the sub-list of its type. The
// second insertion of the income transaction counts in both lists, giving five in the main list
// and two in the income sub-list.
TEST_F(TransactionListTest, SubListsFollowInsertionAndRemoval)
{
    CTransaction* income = Make(transaction_type::kIncome, 20240101, 10.0);
    CTransaction* expense = Make(transaction_type::kExpense, 20240102, 10.0);
    CTransaction* transfer = Make(transaction_type::kTransfer, 20240103, 10.0);
    CTransaction* other = Make(transaction_type::kOther, 20240104, 10.0);
    for (CTransaction* transaction : {income, expense, transfer, other}) list.InsertObjectAt(transaction, 1);
    list.AddItem(&income);   // twice in the main list, twice in its sub-list

    EXPECT_EQ(list.GetCount(), 5u);
    EXPECT_EQ(list.Get_IncomeList()->GetCount(), 2u);
    EXPECT_EQ(list.Get_ExpenseList()->ObjectAt(1), expense);
    EXPECT_EQ(list.Get_TransferList()->ObjectAt(1), transfer);

    // Found by identity even after its date changed.
    transfer->Put_mDate(20991231);
    // The new date moves the transfer in the sorted order. Removal must still find it at its new
    // place.
    list.Sort();
    EXPECT_TRUE(list.RemoveObject(transfer));
    EXPECT_TRUE(list.RemoveObject(other));
    // An object no longer in the list reports index 0, so removal took it out rather than leaving
    // a copy behind.
    EXPECT_EQ(list.FetchIndexOfObject(transfer), 0);
    EXPECT_EQ(list.Get_TransferList()->GetCount(), 0u);
    // Five entries less the transfer and the other transaction leaves three: both income entries
    // and the expense.
    EXPECT_EQ(list.GetCount(), 3u);
}

// What refers to an invoice is found without a walk over the list, and is
// what a walk finds: in list order, only the listed ones, following each
// change of reference, removal and deletion (a transaction deleted leaves no
// trace that a later look-up could touch).
TEST_F(TransactionListTest, TheTransactionsReferringToAnIdAreThoseAWalkFinds)
{
    // kInvoice is the reference the steps below follow. kOther is only looked up at the end, after
    // one transaction has moved to it.
    constexpr ObjectIdT kInvoice = 900, kOther = 901;
    // The dates fix the sorted order: newest (10 March), middle (5 March), oldest (1 March),
    // matching the order of every expected vector below. The unlisted one (8 March) is never
    // inserted.
    CTransaction* newest = Make(transaction_type::kOther, 20240310, 1.0);
    CTransaction* middle = Make(transaction_type::kOther, 20240305, 2.0);
    CTransaction* oldest = Make(transaction_type::kOther, 20240301, 3.0);
    CTransaction* unlisted = Make(transaction_type::kOther, 20240308, 4.0);
    // Insertion order is deliberately mixed, so only the comparator's sort can give the order
    // newest, middle, oldest.
    for (CTransaction* transaction : {oldest, newest, middle}) list.InsertObjectAt(transaction, LArray::kLastIndex);
    list.Sort();
    // Reference answer: a plain scan over indices 1 to GetCount, keeping list order. The look-up
    // must agree with it after every step.
    auto walked = [&](ObjectIdT id) {
        std::vector<const CTransaction*> found;
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list.GetCount()); ++i)
            if (const auto* t = static_cast<const CTransaction*>(list.ObjectAt(i)); t->Get_mReferenceObjectId() == id)
                found.push_back(t);
        return found;
    };
    // Never inserted in the list. It points at kInvoice only just before it is destroyed, so a
    // look-up that kept a pointer to it would touch freed memory.
    auto transient = std::make_unique<CTransaction>(-1, &root, true, transaction_type::kOther, true);
    const struct {
        const char* step;
        std::function<void()> act;
        std::vector<const CTransaction*> invoice;
    } steps[] = {
        {"none refer", [] {}, {}},
        {"three refer, one of them unlisted",
         [&] {
             // Three now point at kInvoice, but only oldest and newest are listed. The expected
             // result is therefore newest then oldest, in list order.
             for (CTransaction* t : {oldest, unlisted, newest}) t->Put_mReferenceObjectId(kInvoice);
         },
         {newest, oldest}},
        {"one refers to another", [&] { oldest->Put_mReferenceObjectId(kOther); }, {newest}},
        {"one more, listed", [&] { middle->Put_mReferenceObjectId(kInvoice); }, {newest, middle}},
        {"one taken out of the list", [&] { list.RemoveObject(newest); }, {middle}},
        {"listed again", [&] { list.InsertObjectAt(newest, 1); }, {newest, middle}},
        {"one unlisted deleted", [&] { transient->Put_mReferenceObjectId(kInvoice); transient.reset(); },
         {newest, middle}},
        {"one refers to nothing", [&] { newest->Put_mReferenceObjectId(-1); }, {middle}},
    };
    // The steps run in order and their changes accumulate, so each expected vector depends on
    // every earlier step.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(transaction_references::ListedReferringTo(list, kInvoice), step.invoice);
        EXPECT_EQ(transaction_references::ListedReferringTo(list, kInvoice), walked(kInvoice));
    }
    // After all steps, oldest is the only transaction still pointing at kOther.
    EXPECT_EQ(transaction_references::ListedReferringTo(list, kOther), std::vector<const CTransaction*>{oldest});
}

// Four transactions dated alike except the last. The first debits the bank, the split has two
// debit lines with the bank on one, and the second keeps its type's default accounts.
TEST_F(TransactionListTest, TheLastMatchingTransactionIsTheDuplicate)
{
    CAccount* bank = AddAccount("Bank", books::kOwnPropertyType);
    CTransaction* first = Make(transaction_type::kOther, 20240110, 25.0);
    CTransaction* second = Make(transaction_type::kOther, 20240110, 25.0);
    CTransaction* split = Make(transaction_type::kOther, 20240110, 25.0);
    Debit(first)->Put_mAccountId(bank->Get_Id(), false, nullptr);
    split->Add_Debit(-1, false, 0.0);
    Debit(split)->Put_mAccountId(bank->Get_Id(), false, nullptr);
    Make(transaction_type::kOther, 20240111, 25.0);
    // The insertion order fixes positions 1 to 4 as first, second, split and the next-day
    // transaction. The expected positions in the table rely on this.
    for (auto& transaction : owned) list.InsertObjectAt(transaction.get(), LArray::kLastIndex);

    // date, amount, from, to, start position -> found (null: none) and its position
    const struct {
        DateT date;
        double amount;
        ObjectIdT from, to;
        std::uint32_t start;
        CTransaction* found;
        std::uint32_t position;
    } cases[] = {
        {20240110, 25.0, 0, 0, 0, split, 3},
        {20240110, 25.0, 0, 0, 1, split, 3},
        {20240110, 25.0, 0, 0, 99, split, 3},
        {20240110, 25.0, bank->Get_Id(), 0, 0, first, 1},          // two debit lines never match
        {20240110, 25.0, bank->Get_Id(), books::kIncomeAccount, 0, first, 1},
        {20240110, 25.0, bank->Get_Id(), books::kExpenseAccount, 0, nullptr, 0},
        {20240110, 25.01, 0, 0, 0, nullptr, 0},
        {20240110, 25.0, books::kIncomeAccount, 0, 2, second, 2},
    };
    // With no accounts given, the last match (the split, position 3) is found whatever the start.
    // A start of 2 with the income account as source yields second at 2. A cent more, or an
    // expense account as target, matches nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.to << " from " << c.start);
        CTransaction* found = nullptr;
        // Position is both input and output. It comes back unchanged when nothing is found, and
        // the returned id is then -1.
        std::uint32_t position = c.start;
        ObjectIdT id = list.GetDuplicateTransaction(c.date, c.amount, c.from, c.to, found, position);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(id, c.found ? c.found->Get_Id() : -1);
        EXPECT_EQ(position, c.found ? c.position : c.start);
    }
}

} // namespace
} // namespace ch::test
