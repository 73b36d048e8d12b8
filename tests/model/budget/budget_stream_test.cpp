// Budgets in the model stream: records read back byte for byte, a whole set
// of books with budgets saves, loads and saves to the same bytes, and
// damaged records are refused without leaving anything behind.

#include <initializer_list>

#include "budget_fixture.h"
#include "model/CAccType.h"

namespace ch::test {
namespace {

using namespace budget_item;

class BudgetStreamTest : public BudgetTest {
protected:
    // Fill puts the kinds of budget state the stream carries into the books: last-year actuals, a
    // cross-reference added by hand, a blocked cross-reference, comments, blocked details and
    // months, and a second budget built on the first.
    void Fill()
    {
        // These bookings fall in 2023, the year before the fixed today, so the last-year base has
        // actuals to plan from.
        Earn(bank, 2000.0, 20230110, salary);
        Spend(bank, 100.0, 20230305, groceries);
        // Groceries are spent from two accounts, so the groceries detail gets cross-references for
        // both the bank and the card.
        Spend(card, 40.0, 20230320, groceries);
        Book(bank, savings, 300.0, 20230601);
        Spend(bank, 80.0, 20240205, groceries);
        // The last argument marks this spending as one-off for budgets.
        Spend(bank, 50.0, 20240210, groceries, true);

        first = Make(budget_base::kLastYear, budget_period::kCurrentYear);
        first->Put_Name("Household 2024");
        // ASSERT_TRUE in a void helper returns from Fill only; the test that called it goes on
        // with the rest of Fill skipped.
        ASSERT_TRUE(first->AddNewXRef(10.0, K, K, 5.0, first->getDateForIndex(2), bank->Get_Id(),
                                      rent->Get_Id(), "rent", 2, 4));
        // XRef gives null if no cross-reference was made for zero-based period 3, so this line
        // relies on AddNewXRef having put one there.
        XRef(first, bank, rent, 3)->Put_mBlocked(1);
        Detail(first, groceries)->Put_mComment("food");
        Detail(first, savings)->Put_mBlocked(1);
        // Zero-based period 3 is the fourth month, April, because the fixture starts the
        // accounting year in January.
        CBudgetMonth* april = Detail(first, bank)->GetMonth(3);
        april->Put_newRow(0xFFFFFFFEu);
        april->Put_mComment("april");
        Detail(first, bank)->GetMonth(5)->Put_mBlocked(true);
        // The second budget takes the first as its base, so its header stores the first budget's
        // id, which the save test checks after loading.
        next = Make(budget_base::kBaseBudget, budget_period::kFollowBase, first->Get_Id());

        // The order reading gives the lists it sorts.
        for (CNamedListArray* list : std::initializer_list<CNamedListArray*>{
                 root.mAccountOwnerList.get(), root.mAccountTypeList.get(), root.mAccountList.get(),
                 root.mCurrencyList.get(), root.mExpenseTypeList.get(), root.mTransactionList.get(),
                 root.mRootList.get()}) {
            // SetNotSorted before Sort forces a fresh sort even of a list marked sorted. Without
            // it the first save could write in a different order from the loaded copy, and the
            // bytes would differ.
            list->SetNotSorted();
            list->Sort();
        }
    }

    CBudgetHeader* first = nullptr;
    CBudgetHeader* next = nullptr;
};

// Saving the loaded copy must give back exactly the saved bytes; FirstDifference returns an empty
// string only when both byte vectors match in size and content.
TEST_F(BudgetStreamTest, BooksWithBudgetsSaveLoadAndSaveToTheSameBytes)
{
    Fill();
    const ByteVector saved = Save(root);

    CDocAccounting copy;
    ASSERT_TRUE(Load(copy, saved));
    EXPECT_EQ(FirstDifference(Save(copy), saved), "");
    // The outline roots a budget builds are never written: reading takes no
    // ids for them, so what is made next gets the ids the saving run gave.
    EXPECT_EQ(copy.Ids().mi_MaxId, root.Ids().mi_MaxId);

    ASSERT_EQ(copy.mBudgetList->GetCount(), 2u);
    // Lists here are one-based: ObjectAt(1) is the first budget.
    auto* loaded = static_cast<CBudgetHeader*>(copy.mBudgetList->ObjectAt(1));
    EXPECT_EQ(loaded->Get_Id(), first->Get_Id());
    EXPECT_EQ(static_cast<CBudgetHeader*>(copy.mBudgetList->ObjectAt(2))->Get_mBaseBudgetId(), first->Get_Id());
    // Details and cross-references keep their order; the account side is linked again.
    auto expectSameOrder = [](const CNamedListArray* read, const CNamedListArray* written) {
        // ASSERT_EQ inside the lambda returns from the lambda only, so a count mismatch skips the
        // id checks of that list and nothing else.
        ASSERT_EQ(read->GetCount(), written->GetCount());
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(written->GetCount()); ++i)
            EXPECT_EQ(read->ObjectAt(i)->Get_Id(), written->ObjectAt(i)->Get_Id());
    };
    expectSameOrder(loaded->Get_mAccountDetails(), first->Get_mAccountDetails());
    expectSameOrder(loaded->Get_mExpenseTypeDetails(), first->Get_mExpenseTypeDetails());
    // Loading builds new objects, so pointers into root can't be used on the copy; the loaded bank
    // and rent are looked up by id.
    CAccount* loadedBank = static_cast<CAccount*>(copy.mAccountList->GetValueForId(bank->Get_Id()));
    CExpenseType* loadedRent = static_cast<CExpenseType*>(copy.mExpenseTypeList->GetValueForId(rent->Get_Id()));
    CBudgetXRef* blocked = XRef(loaded, loadedBank, loadedRent, 3);
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->Get_AccountDetailPointer(), Detail(loaded, loadedBank));
    EXPECT_TRUE(blocked->Get_mBlocked());
    // FetchIndexOfObject is non-zero only when the object is listed, so the same cross-reference
    // must also be reachable from the bank detail's April list.
    EXPECT_NE(Detail(loaded, loadedBank)->GetXRefsForZeroBasedPeriod(3)->FetchIndexOfObject(blocked), 0);
    CBudgetMonth* april = Detail(loaded, loadedBank)->GetMonth(3);
    EXPECT_EQ(april->Get_newRow(), 0xFFFFFFFEu);
    char comment[kDescriptionSize];
    april->Get_mComment(comment);
    EXPECT_STREQ(comment, "april");
    // Period 11 is the last of the twelve zero-based periods.
    EXPECT_DOUBLE_EQ(Figure(loaded, loadedBank, kActualEnd, 11), Figure(first, bank, kActualEnd, 11));

    // The loaded budgets work as the originals do.
    for (CDocAccounting* books : {&root, &copy}) {
        // Recomputing actuals on both books and then comparing the saves shows the loaded budgets
        // derive the same figures as the originals.
        for (ArrayIndexT i = 1; i <= 2; ++i) static_cast<CBudgetHeader*>(books->mBudgetList->ObjectAt(i))->UpdateActuals();
    }
    EXPECT_EQ(FirstDifference(Save(copy), Save(root)), "");
}

TEST_F(BudgetStreamTest, DamagedBudgetRecordsAreRefusedWithoutLeftovers)
{
    Fill();
    const ByteVector saved = Save(root);
    const std::string bytes(saved.begin(), saved.end());
    const std::size_t budgets = bytes.find("BuDh");
    ASSERT_NE(budgets, std::string::npos);
    // Cut anywhere inside the budgets, the books are not read.
    for (std::size_t cut = budgets + 1; cut + 4 < saved.size(); cut += 331) {
        CDocAccounting damaged;
        EXPECT_FALSE(Load(damaged, ByteVector(saved.begin(), saved.begin() + static_cast<long>(cut)))) << cut;
    }

    // A cross-reference of another detail or of no period, and a detail of a
    // kind no budget has, are dropped.
    StreamWriter writer;
    CBudgetDetail* groceriesDetail = Detail(first, groceries);
    groceriesDetail->PutStream(writer.stream());
    // This cross-reference names period 12, outside zero-based periods 0 to 11.
    CBudgetXRef stray(&root, bank, groceries, Detail(first, bank), groceriesDetail, 12);
    stray.PutStream(writer.stream());
    // A rent cross-reference written after the groceries detail belongs to another detail.
    CBudgetXRef foreign(&root, bank, rent, Detail(first, bank), Detail(first, rent), 2);
    foreign.PutStream(writer.stream());
    // Id -1 and an account-type detail among the category details give a header holding a kind of
    // detail no budget has.
    CBudgetHeader header(-1, &root);
    header.Get_mExpenseTypeDetails()->InsertObjectAt(
        new CBudgetDetail(Type(books::kOwnPropertyType), 0, &header, &root), 1);
    header.PutStream(writer.stream());

    StreamReader reader(writer.bytes());
    CBudgetDetail read(reader.stream(), &root, version::kCurrent);
    for (int period = 0; period < 12; ++period) {
        // Equal per-period counts mean the two stray cross-references add nothing to the detail
        // that was read.
        EXPECT_EQ(read.GetXRefsForZeroBasedPeriod(period)->GetCount(),
                  groceriesDetail->GetXRefsForZeroBasedPeriod(period)->GetCount())
            << period;
    }
    CBudgetHeader readHeader(reader.stream(), &root, version::kCurrent);
    EXPECT_EQ(readHeader.Get_mExpenseTypeDetails()->GetCount(), 0u);
    // The marker at the end shows every written byte was read, the dropped records included.
    EXPECT_EQ(reader->GetMarker(), reader->GetLength());
    read.DeleteDetail(false);
}

TEST_F(BudgetStreamTest, APeriodRecordReadsBackAsWritten)
{
    CBudgetMonth month;
    // The figures are 1.25, 2.5, 3.75 and so on. Each is distinct and exact in binary, so a
    // swapped or misread figure shows.
    for (BudgetItemTypeT figure = 0; figure < CBudgetMonth::kFigureCount; ++figure)
        month.Put_Figure(figure, 1.25 * (figure + 1));
    month.Put_newRow(42);
    month.Put_mBlocked(true);
    month.Put_mComment("note");
    StreamWriter writer;
    month.PutStream(writer.stream());

    StreamReader reader(writer.bytes());
    CBudgetMonth read(reader.stream(), &root, version::kCurrent);
    for (BudgetItemTypeT figure = 0; figure < CBudgetMonth::kFigureCount; ++figure)
        EXPECT_DOUBLE_EQ(read.Get_Figure(figure), 1.25 * (figure + 1));
    EXPECT_EQ(read.Get_newRow(), 42u);
    EXPECT_TRUE(read.Get_mBlocked());
    char comment[kDescriptionSize];
    read.Get_mComment(comment);
    EXPECT_STREQ(comment, "note");
    // The id travels in the record as well.
    EXPECT_EQ(read.Get_Id(), month.Get_Id());
    EXPECT_EQ(reader->GetMarker(), reader->GetLength());
}

} // namespace
} // namespace ch::test
