// Booking lines on their own: ids, property fluctuation, reading, and the
// line comparators.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "booking_fixture.h"
#include "model/CTransactionDetailComparator.h"

namespace ch::test {
namespace {

using BookingLineTest = BookingTest;

// Put_Id follows these rules for a line: -1 draws the next number from mi_DebetNr, and
// kTemporaryId yields 1. An id far above the counter is stored without moving the counter, while a
// nearby higher id raises the counter to it. None of this changes mi_MaxId.
TEST_F(BookingLineTest, LineIdsComeFromTheirOwnCounter)
{
    CTransaction* transaction = NewTransaction();
    CDebit* line = Debit(transaction);
    IdCounters& ids = root.Ids();
    ObjectIdT objects = ids.mi_MaxId;
    ObjectIdT counter = ids.mi_DebetNr;

    line->Put_Id(-1);
    EXPECT_EQ(line->Get_Id(), counter + 1);
    line->Put_Id(CNonVisual::kTemporaryId);
    EXPECT_EQ(line->Get_Id(), 1);
    line->Put_Id(counter + 1 + 200000);   // too far above: kept, counter left alone
    EXPECT_EQ(ids.mi_DebetNr, counter + 1);
    // An id 50 above the old counter is close enough to be taken as the new counter value.
    line->Put_Id(counter + 50);
    EXPECT_EQ(ids.mi_DebetNr, counter + 50);
    EXPECT_EQ(ids.mi_MaxId, objects);

    // New lines and transactions use no ids of other objects.
    ObjectIdT transactions = ids.mi_TrnsNr;
    // A new transaction advances only mi_TrnsNr by one.
    NewTransaction();
    EXPECT_EQ(ids.mi_MaxId, objects);
    EXPECT_EQ(ids.mi_TrnsNr, transactions + 1);
}

// A line of 10 changes property as follows. A debit on an own-property account gives -10 and a
// credit gives +10. Either side on a profit-and-loss account gives 0. A for-line gives -10 on the
// expense category, +10 on the income category and 0 on the transfer category.
TEST_F(BookingLineTest, PropertyFluctuationBySideAndKind)
{
    CAccount* bank = AddAccount("Bank", books::kOwnPropertyType);
    CAccount* shop = AddAccount("Shop", books::kProfitAndLossType);
    CExpenseType* transfer = Category(books::kTransferCategory);
    // side, object id, category?, expected fluctuation of a line of 10
    const struct {
        const char* side;
        ObjectIdT object;
        double expected;
    } cases[] = {
        {"debit", bank->Get_Id(), -10.0},   {"debit", shop->Get_Id(), 0.0},
        {"credit", bank->Get_Id(), 10.0},   {"credit", shop->Get_Id(), 0.0},
        {"for", books::kExpenseCategory, -10.0}, {"for", books::kIncomeCategory, 10.0},
        {"for", transfer->Get_Id(), 0.0},
    };
    // Each case gets a fresh transaction, so no case sees another case's line.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.object);
        CTransaction* transaction = NewTransaction();
        std::string side = c.side;
        // The credit and for-line pointers are cast to CDebit* so that one pointer can drive the
        // same calls for all three sides.
        CDebit* line = side == "debit"    ? Debit(transaction)
                       : side == "credit" ? static_cast<CDebit*>(Credit(transaction))
                                          : static_cast<CDebit*>(ForLine(transaction));
        // On a for-line the object id is a category id, not an account id.
        line->Put_mAccountId(c.object, true, nullptr);
        line->Put_mLocalAmount(10.0);
        EXPECT_DOUBLE_EQ(line->Get_PropertyFluctuation(), c.expected);
    }
}

// Two credit records are written field by field. The first points at the bank, and the second
// points at account 4242, which is never created. Reading puts the second line on kExpenseAccount
// and renames the transaction.
TEST_F(BookingLineTest, ALineWhoseAccountIsGoneIsReadOntoTheUnspecifiedExpenseAccount)
{
    CAccount* bank = AddAccount("Bank", books::kOwnPropertyType);
    CTransaction* transaction = NewTransaction();
    transaction->Put_mDescription("Rent");
    // Both records carry the same line id, 77, and the same transaction id, and they differ only
    // in the account field.
    StreamWriter writer;
    for (ObjectIdT account : {bank->Get_Id(), ObjectIdT(4242)}) {
        writer->WriteBigOsType(type::kCredit);
        writer->WriteObjectIdT(77);
        writer->WriteCString("NoName");
        writer->WriteEnumT(status::kNormal);
        writer->WriteEnumT(0);
        writer->WriteCFString("NoName");
        writer->WriteCFString("");
        writer->WriteObjectIdT(account);
        writer->WriteAmountTT(25.0);
        writer->WriteObjectIdT(books::kEUR);
        writer->WriteAmountTT(25.0);
        writer->WriteObjectIdT(transaction->Get_Id());
    }
    StreamReader reader(writer.bytes());
    for (ObjectIdT expected : {bank->Get_Id(), books::kExpenseAccount}) {
        // The constructor and InitFromStream together consume one record. Put_Id(-1) between them
        // swaps the id 77 that was read for a fresh id from the line counter.
        auto* line = new CCredit(reader.stream(), &root, transaction, version::kCurrent, nullptr);
        line->Put_Id(-1);
        line->InitFromStream(reader.stream(), &root, transaction, nullptr);
        // Linking posts the line. Without this call the balances checked below would stay at 0.
        transaction->LinkCredit(line);
        EXPECT_EQ(line->Get_mAccountId(), expected);
        EXPECT_DOUBLE_EQ(line->Get_mLocalAmount(), 25.0);
        EXPECT_TRUE(line->IsPosted());
    }
    // A credit of 25 raises the own-property bank to +25. The same credit leaves the expense
    // account at -25.
    EXPECT_DOUBLE_EQ(bank->Get_mBalance(), 25.0);
    EXPECT_DOUBLE_EQ(Account(books::kExpenseAccount)->Get_mBalance(), -25.0);
    // The description "Rent" set above is replaced once a line lands on the expense account.
    EXPECT_EQ(transaction->Get_StringrefDesc(), "Account delta");
    // After two reads the marker sits at the end of the stream, so each record was read whole with
    // nothing left over.
    EXPECT_EQ(reader->GetMarker(), reader->GetLength());
}

// A line typed again in another currency (as a change of home currency
// does to a payment's own line) must leave an account kept in a foreign
// currency counting it by what it now reads, or later changes move it.
TEST_F(BookingLineTest, ALineRetypedInAnotherCurrencyIsCountedByItsNewAmountOnAForeignAccount)
{
    CCurrency* usd = AddCurrency("USD", 0.8);
    CAccount* dollars = AddAccount("Dollars", books::kOwnPropertyType, usd->Get_Id());
    CAccount* bank = AddAccount("Bank", books::kOwnPropertyType);
    CTransaction* transaction = Book(dollars, bank, 80.0);
    CDebit* line = Debit(transaction);
    ASSERT_TRUE(line->IsPosted());
    // The currency alternates between the account's own USD and the home EUR, and then goes back
    // to USD. After each retype, the account's balance must equal the line's amount in USD. fabs
    // ignores the sign that the line's side gives it.
    for (const auto& [currency, amount] : {std::pair{usd->Get_Id(), 100.0}, {books::kEUR, 90.0}, {usd->Get_Id(), 110.0}}) {
        line->RetypeAmountInCurrency(currency, amount);
        EXPECT_NEAR(std::fabs(dollars->Get_mBalance()), std::fabs(dollars->LineAmountInOwnCurrency(*line)), 1e-9)
            << "typed " << amount;
    }
    ExpectBalancesMatchLines();
}

TEST_F(BookingLineTest, TextsOfALine)
{
    CCurrency* usd = AddCurrency("USD", 0.5);
    CAccount* bank = AddAccount("Bank", books::kOwnPropertyType);
    bank->Put_mAccountNumber("1100");
    CTransaction* transaction = Book(bank, Account(books::kExpenseAccount), 12.0);
    CDebit* line = Debit(transaction);
    // After this call the line reads in USD while the bank account stays in the home currency.
    line->Put_mCurrency(usd->Get_Id(), usd);
    EXPECT_EQ(line->Get_ForeingCurrency(), "USD");
    EXPECT_EQ(line->Get_LocalCurrency(), "EUR");
    EXPECT_EQ(line->Get_BookingAccountNumber(), "1100");
    // The 12 booked in the home currency, divided by the USD rate of 0.5, shows as 24.00 USD after
    // the account number and name.
    EXPECT_EQ(line->Get_FullDescription(), "1100 : Bank :    24.00 USD");
    line->Put_LocalBalance(30.0);
    EXPECT_DOUBLE_EQ(line->Get_ForeignBalance(), 30.0);   // the account is in the home currency
}

// --- comparators

class LineOrderTest : public BookingTest {
protected:
    // Lines on the given dates, in the order given; the line ids rise with it.
    std::vector<CDebit*> LinesOn(std::vector<DateT> dates)
    {
        std::vector<CDebit*> lines;
        // Each date gets its own transaction of kind kOther, and the debit line is kept. Later
        // dates therefore also get higher line ids.
        for (DateT date : dates) lines.push_back(Debit(NewTransaction(transaction_type::kOther, date)));
        return lines;
    }

    static std::vector<CDebit*> Sorted(std::vector<CDebit*> lines, LComparator* comparator)
    {
        // The list is built over the comparator under test, and ObjectAt uses 1-based indices up
        // to GetCount.
        CNamedListArray list(comparator, false);
        for (CDebit* line : lines) list.AppendObject(line);
        // The list is marked unsorted before Sort, so the appended order is reordered by the
        // comparator.
        list.SetNotSorted();
        list.Sort();
        std::vector<CDebit*> order;
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list.GetCount()); ++i)
            order.push_back(static_cast<CDebit*>(list.ObjectAt(i)));
        return order;
    }
};

TEST_F(LineOrderTest, DatesThenIdsNewestFirstUnlessSwitched)
{
    std::vector<CDebit*> lines = LinesOn({20240105, 20240301, 20240105});
    auto* comparator = new CTransactionDetailComparator;
    CTransactionDetailComparator copy(*comparator);
    // By default the newest date comes first and ties go to the higher id, which gives 1, 2, 0.
    // SetReverse(false) flips both rules and gives 0, 2, 1.
    EXPECT_EQ(Sorted(lines, comparator), (std::vector<CDebit*>{lines[1], lines[2], lines[0]}));
    // The first switch returns false and the second returns true, so each call toggles the copy's
    // order.
    EXPECT_FALSE(copy.SwitchSortOrder());
    EXPECT_TRUE(copy.SwitchSortOrder());
    auto* oldestFirst = new CTransactionDetailComparator;
    oldestFirst->SetReverse(false);
    EXPECT_EQ(Sorted(lines, oldestFirst), (std::vector<CDebit*>{lines[0], lines[2], lines[1]}));

    // A line without a transaction counts as dated 0: last, newest first.
    auto* loose = new CCredit(&root, nullptr);
    // Compare takes the addresses of the stored pointers and an item size of 8 for each. A
    // positive result puts the loose line after lines[0].
    EXPECT_GT(CTransactionDetailComparator().Compare(&loose, &lines[0], 8, 8), 0);
    delete loose;
}

// Names, amounts and balances are each set so that every comparator has a distinct key on each
// line.
TEST_F(LineOrderTest, ColumnsSortByTheirKey)
{
    std::vector<CDebit*> lines = LinesOn({20240101, 20240102, 20240103});
    const char* names[] = {"b", "C", "A"};
    const double amounts[] = {5.0, 50.0, -7.0};
    for (int i = 0; i < 3; ++i) {
        lines[i]->Get_mTransactionPtr()->Put_Name(names[i]);
        lines[i]->Put_mLocalAmount(amounts[i]);
        // The balance is twice the amount, so the balance comparators see the same order on a
        // different field.
        lines[i]->Put_LocalBalance(amounts[i] * 2);
    }
    EXPECT_EQ(Sorted(lines, new CTransactionDetailComparatorDesc),
              (std::vector<CDebit*>{lines[2], lines[0], lines[1]}));
    auto* descending = new CTransactionDetailComparatorDesc;
    descending->SetReverse(false);
    EXPECT_EQ(Sorted(lines, descending), (std::vector<CDebit*>{lines[1], lines[0], lines[2]}));
    for (LComparator* largestFirst : std::initializer_list<LComparator*>{
             new CTransactionDetailComparatorAmtl, new CTransactionDetailComparatorAmtf,
             new CTransactionDetailComparatorBall, new CTransactionDetailComparatorBalf})
        EXPECT_EQ(Sorted(lines, largestFirst), (std::vector<CDebit*>{lines[1], lines[0], lines[2]}));
    // Clone returns a new object of the same dynamic type, and unique_ptr frees it.
    std::unique_ptr<LComparator> clone(CTransactionDetailComparatorAmtl().Clone());
    EXPECT_NE(dynamic_cast<CTransactionDetailComparatorAmtl*>(clone.get()), nullptr);
}

} // namespace
} // namespace ch::test
