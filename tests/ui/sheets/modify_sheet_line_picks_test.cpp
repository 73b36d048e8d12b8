// The transaction sheet opened to modify a booked split keeps an account or
// category picked from a line's pop-up wherever the next click lands: the
// add image of another line, a cell of another table, the line's own
// currency cell. OK books the pick into the transaction, and OK on the sheet
// opened again leaves it there. Driven with the mouse: a double click on the
// cell, a click on the pop-up's arrow and on the entry of its list, then a
// click through the sheet's window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../popup_clicks.h"
#include "sheet_test_support.h"
#include "bridge/CDebetItem.h"
#include "model/CTransaction.h"
#include "model/foundation/CDate.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CTransactionDetailTableView.h"
#include "ui/sheets/TransactionLinesModel.h"

namespace ch::test {
namespace {

namespace key = transaction_sheet_key;
using Column = TransactionLinesModel;

class ModifySheetLinePicksTest : public ::testing::Test {
protected:
    BridgeEnvironment env;
    std::unique_ptr<SheetTestDocument> books;
    std::unique_ptr<CCreateTransactionPopupController> sheet;
    std::shared_ptr<CTrnSItem> booked;

    static constexpr long kBank = 20, kStall = 21, kSavings = 22, kDollarAccount = 23;
    static constexpr long kFood = 40, kRent = 41;

    // Books of their own for each case.
    void makeBooks()
    {
        sheet.reset();
        booked.reset();
        books = std::make_unique<SheetTestDocument>();
        SheetTestDocument& doc = *books;
        doc.addCurrency(8, "USD", 1, 0.92);
        doc.addAccount(kBank, 1, "Bank");
        doc.addAccount(kStall, 3, "Market stall");
        doc.addAccount(kSavings, 1, "Savings Account");
        doc.addAccount(kDollarAccount, 1, "Dollar Account")->Put_mCurrency(8);
        doc.addCategory(kFood, 1, "Food");
        doc.addCategory(kRent, 1, "Rent");
        // 30.00 from the bank, to the stall in two lines of 20.00 and 10.00;
        // of today, so that no rate of the dollar has changed since.
        CTransaction* model = doc.addTransaction(CDate::GetNowAsDateT(), kBank, kStall, kFood, 30.0);
        model->Set_Credit_Amount(static_cast<CCredit*>(model->GetCreditList()->ObjectAt(1)), 20.0, false);
        CCredit* second = model->Add_Credit(2, false, 10.0);
        ASSERT_NE(second, nullptr);
        model->Set_Credit_Account(second, kStall);
        booked = doc.transactionItem(model);
    }
    void openToModify()
    {
        sheet = std::make_unique<CCreateTransactionPopupController>();
        sheet->openSheet(nullptr, {{std::string(key::kDocument), static_cast<SheetDocument*>(books.get())},
                                   {std::string(key::kAction), 2L},
                                   {std::string(key::kTransaction), booked}});
        QApplication::setActiveWindow(sheet.get());
        ASSERT_TRUE(sheet->isVisible());
    }
    CTransactionDetailTableView* table(const char* name) { return outlet<CTransactionDetailTableView>(*sheet, name); }
    void clickInWindow(QPoint at)
    {
        QTest::mouseClick(sheet->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    QPoint cellInWindow(CTransactionDetailTableView* view, int row, int column)
    {
        const QRect cell = view->visualRect(view->linesModel()->index(row, column));
        return view->viewport()->mapTo(sheet.get(), cell.center());
    }
    void pickInCell(CTransactionDetailTableView* view, int row, const QString& entry)
    {
        ch::test::pickInCell(view, view->linesModel()->index(row, Column::kAccountColumn), entry);
        auto* popup = qobject_cast<CPopupList*>(view->editor());
        ASSERT_NE(popup, nullptr) << "the pick ended the editing";
        ASSERT_EQ(popup->currentText(), entry);
    }
    static std::vector<std::optional<long>> accountsOf(const LineItemArray& lines)
    {
        std::vector<std::optional<long>> accounts;
        for (const auto& line : lines)
            accounts.push_back(line->account());
        return accounts;
    }
};

enum class Next { AddImageOfAnotherLine, CellOfAnotherTable, OwnCurrencyCell };

TEST_F(ModifySheetLinePicksTest, APickStaysWhereverTheNextClickLandsAndOkBooksIt)
{
    struct Case {
        const char* what;
        const char* table;
        int row;
        const char* entry;
        Next next;
        std::vector<std::optional<long>> to, forLines;
    };
    const Case cases[] = {
        {"the second to line, then the add image of the first", "mToTable", 1, "Savings Account",
         Next::AddImageOfAnotherLine, {kStall, kSavings}, {kFood}},
        {"the first to line, then the from line's account cell", "mToTable", 0, "Savings Account",
         Next::CellOfAnotherTable, {kSavings, kStall}, {kFood}},
        {"an account kept in dollars, then the line's currency cell", "mToTable", 1, "Dollar Account",
         Next::OwnCurrencyCell, {kStall, kDollarAccount}, {kFood}},
        {"the for line, then the from line's account cell", "mForTable", 0, "Rent", Next::CellOfAnotherTable,
         {kStall, kStall}, {kRent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeBooks();
        env.alerts().clear();
        openToModify();
        auto* lines = table(c.table);
        pickInCell(lines, c.row, c.entry);
        switch (c.next) {
        case Next::AddImageOfAnotherLine: {
            const QRect image = lines->addImageRect(lines->linesModel()->index(1 - c.row, Column::kAccountColumn));
            ASSERT_FALSE(image.isEmpty());
            clickInWindow(lines->viewport()->mapTo(sheet.get(), image.center()));
            break;
        }
        case Next::CellOfAnotherTable:
            clickInWindow(cellInWindow(table("mFromTable"), 0, Column::kAccountColumn));
            EXPECT_EQ(table("mFromTable")->editedRow(), 0);
            break;
        case Next::OwnCurrencyCell:
            clickInWindow(cellInWindow(lines, c.row, Column::kCurrencyColumn));
            EXPECT_EQ(lines->editedColumn(), Column::kCurrencyColumn);
            break;
        }
        EXPECT_EQ(lines->linesModel()->index(c.row, Column::kAccountColumn).data().toString().toStdString(), c.entry)
            << "the line forgot the pick";
        click(*sheet, "OKButton");
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(env.alerts().numbers());
        EXPECT_EQ(books->sentNumbers().back(), command::kModifyTransaction);
        EXPECT_EQ(accountsOf(booked->mToList()), c.to);
        EXPECT_EQ(accountsOf(booked->mForList()), c.forLines);

        // Opened again and okayed unchanged: the pick stays.
        openToModify();
        click(*sheet, "OKButton");
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(env.alerts().numbers());
        EXPECT_EQ(accountsOf(booked->mToList()), c.to);
        EXPECT_EQ(accountsOf(booked->mForList()), c.forLines);
    }
}

} // namespace
} // namespace ch::test
