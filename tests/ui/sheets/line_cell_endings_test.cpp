// The lines of the transaction and recurring sheets keep what a person picks
// and types however the editing ends: a click on another cell, on another
// line, on another field, or OK. Driven with the mouse through the sheet's
// window, as a person does: a double click on the cell, a click on the
// pop-up's arrow and on the entry of its list.

#include <QComboBox>

#include <memory>

#include "../popup_clicks.h"
#include "sheet_test_support.h"
#include "bridge/CDebetItem.h"
#include "model/CTransaction.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/CCreateRecurringTrnsPopupController.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CTransactionDetailTableView.h"
#include "ui/sheets/TransactionLinesModel.h"

namespace ch::test {
namespace {

namespace key = transaction_sheet_key;
using Column = TransactionLinesModel;

class LineCellEndingsTest : public ::testing::Test {
protected:
    BridgeEnvironment env;
    SheetTestDocument doc;
    std::unique_ptr<CCreateTransactionPopupController> sheet;

    static constexpr long kSavings = 22;
    static constexpr long kRent = 41;

    void SetUp() override
    {
        doc.addAccount(20, 1, "Bank");
        doc.addAccount(21, 3, "Market stall");
        doc.addAccount(kSavings, 1, "Savings Account");
        doc.addCategory(40, 1, "Food");
        doc.addCategory(kRent, 1, "Rent");
    }
    // A new entry from the bank to the stall, 10.00 typed as its total.
    void open(bool recurring)
    {
        if (recurring)
            sheet = std::make_unique<CCreateRecurringTrnsPopupController>();
        else
            sheet = std::make_unique<CCreateTransactionPopupController>();
        sheet->openSheet(nullptr, {{std::string(key::kDocument), static_cast<SheetDocument*>(&doc)},
                                   {std::string(key::kAction), 1L},
                                   {std::string(key::kTransactionType), 3L},
                                   {std::string(key::kFromAccount), doc.getAccountItemForId(20)},
                                   {std::string(key::kToAccount), doc.getAccountItemForId(21)}});
        QApplication::setActiveWindow(sheet.get());
        ASSERT_TRUE(sheet->isVisible());
        typeInto(outlet(*sheet, "mNameField"), "Weekly shop");
        typeInto(outlet(*sheet, "mAmountField"), "10.00");
        QTest::keyClick(outlet(*sheet, "mAmountField"), Qt::Key_Tab);
    }
    CTransactionDetailTableView* table(const char* name) { return outlet<CTransactionDetailTableView>(*sheet, name); }
    // Where a cell of the table lies in the sheet's window.
    QPoint inWindow(CTransactionDetailTableView* view, int row, int column)
    {
        const QRect cell = view->visualRect(view->linesModel()->index(row, column));
        return view->viewport()->mapTo(sheet.get(), cell.center());
    }
    void clickInWindow(QPoint at)
    {
        QTest::mouseClick(sheet->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void clickCell(CTransactionDetailTableView* view, int row, int column) { clickInWindow(inWindow(view, row, column)); }
    void doubleClickCell(CTransactionDetailTableView* view, int row, int column)
    {
        QTest::mouseDClick(sheet->windowHandle(), Qt::LeftButton, {}, inWindow(view, row, column));
        QApplication::processEvents();
    }
    // Double-clicks the cell, opens its pop-up by the arrow and clicks the entry.
    void pickInCell(CTransactionDetailTableView* view, int row, int column, const QString& entry)
    {
        ch::test::pickInCell(view, view->linesModel()->index(row, column), entry);
        auto* popup = qobject_cast<CPopupList*>(view->editor());
        ASSERT_NE(popup, nullptr) << "the pick ended the editing";
        EXPECT_TRUE(popup->currentText().startsWith(entry)) << popup->currentText().toStdString();
    }
    static QString shown(CTransactionDetailTableView* view, int row, int column)
    {
        return view->linesModel()->index(row, column).data().toString();
    }
    // The entry as OK booked it.
    std::shared_ptr<CTrnSItem> booked(bool recurring)
    {
        if (recurring) {
            auto* made = static_cast<CRecurringTransaction*>(
                doc.root().mRecurringList->ObjectAt(doc.root().mRecurringList->GetCount()));
            return doc.dataItemController().transactionItemForRcrT(made);
        }
        return doc.transactionItem(static_cast<CTransaction*>(doc.root().mTransactionList->ObjectAt(1)));
    }
};

enum class Ending { CurrencyCell, AmountCell, OtherLine, OtherField, BalanceKey, Ok };

// An account picked on the To line (a category on the For line of the
// recurring sheet) stays when the next click lands anywhere else, and is
// what OK books.
TEST_F(LineCellEndingsTest, APickFromACellsPopUpStaysWhereverTheNextClickLands)
{
    struct Case {
        bool recurring;
        Ending ending;
        const char* what;
    };
    const Case cases[] = {
        {false, Ending::CurrencyCell, "the same line's currency cell"},
        {false, Ending::AmountCell, "the same line's amount cell"},
        {false, Ending::OtherLine, "a cell of another line"},
        {false, Ending::OtherField, "another field of the sheet"},
        {false, Ending::BalanceKey, "Ctrl+= balancing the line"},
        {false, Ending::Ok, "OK"},
        {true, Ending::CurrencyCell, "the same line's currency cell"},
        {true, Ending::AmountCell, "the same line's amount cell"},
        {true, Ending::OtherLine, "a cell of another line"},
        {true, Ending::OtherField, "another field of the sheet"},
        {true, Ending::Ok, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recurring ? "recurring sheet, " : "transaction sheet, ") + c.what);
        env.alerts().clear();
        open(c.recurring);
        auto* lines = table(c.recurring ? "mForTable" : "mToTable");
        const QString entry = c.recurring ? "Rent" : "Savings Account";
        pickInCell(lines, 0, Column::kAccountColumn, entry);
        switch (c.ending) {
        case Ending::CurrencyCell: clickCell(lines, 0, Column::kCurrencyColumn); break;
        case Ending::AmountCell: clickCell(lines, 0, Column::kAmountColumn); break;
        case Ending::OtherLine: clickCell(table("mFromTable"), 0, Column::kAmountColumn); break;
        case Ending::OtherField:
            clickInWindow(outlet(*sheet, "mDocumentField")->mapTo(sheet.get(), QPoint(5, 5)));
            EXPECT_EQ(QApplication::focusWidget(), outlet(*sheet, "mDocumentField"));
            break;
        case Ending::BalanceKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
            EXPECT_EQ(lines->editedColumn(), Column::kAccountColumn);
            break;
        case Ending::Ok: break;
        }
        if (c.ending != Ending::Ok) {
            EXPECT_EQ(shown(lines, 0, Column::kAccountColumn), entry) << "the line forgot the pick";
        }
        click(*sheet, "OKButton");
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(env.alerts().numbers());
        const auto made = booked(c.recurring);
        if (c.recurring) {
            ASSERT_EQ(made->mForList().size(), 1u);
            EXPECT_EQ(made->mForList()[0]->account(), std::optional<long>(kRent));
        } else {
            ASSERT_EQ(made->mToList().size(), 1u);
            EXPECT_EQ(made->mToList()[0]->account(), std::optional<long>(kSavings));
            EXPECT_EQ(made->mToList()[0]->getForeignAmount(), std::optional<double>(10.0));
        }
    }
}

// A line's currency picked from its pop-up stays when the amount cell is
// clicked next, and OK books the line in it.
TEST_F(LineCellEndingsTest, ALineCurrencyPickedFromItsPopUpStaysWhenTheAmountIsClickedNext)
{
    constexpr long kUSD = 8;
    doc.addCurrency(kUSD, "USD", 1, 0.92);
    open(false);
    auto* forTable = table("mForTable");
    pickInCell(forTable, 0, Column::kCurrencyColumn, "USD");
    clickCell(forTable, 0, Column::kAmountColumn);
    EXPECT_EQ(forTable->editedColumn(), Column::kAmountColumn);
    EXPECT_EQ(shown(forTable, 0, Column::kCurrencyColumn), "USD");
    ASSERT_NE(forTable->linesModel()->lineAt(0), nullptr);
    EXPECT_EQ(forTable->linesModel()->lineAt(0)->currencyId(), std::optional<long>(kUSD));
    click(*sheet, "OKButton");
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(env.alerts().numbers());
    const auto made = booked(false);
    ASSERT_EQ(made->mForList().size(), 1u);
    EXPECT_EQ(made->mForList()[0]->currencyId(), std::optional<long>(kUSD));
}

// Typed rather than picked, and left by a click rather than Tab: the cell
// is checked and written as Tab does. A name that lists nothing is told
// once and the cell stays in editing, the click not taken, until the
// person mends it; Escape alone throws the text away.
TEST_F(LineCellEndingsTest, TextTypedInACellIsWrittenOrRefusedByTheClickThatLeavesIt)
{
    open(false);
    auto* to = table("mToTable");
    auto* from = table("mFromTable");
    auto typeInEditor = [&](CTransactionDetailTableView* view, const QString& text) {
        auto* popup = qobject_cast<QComboBox*>(view->editor());
        QWidget* field = popup ? static_cast<QWidget*>(popup->lineEdit()) : view->editor();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, text);   // replaces the selected text
    };

    doubleClickCell(to, 0, Column::kAccountColumn);
    typeInEditor(to, "Savings Account");
    clickCell(to, 0, Column::kAmountColumn);
    EXPECT_EQ(shown(to, 0, Column::kAccountColumn), "Savings Account");
    EXPECT_EQ(to->editedColumn(), Column::kAmountColumn);
    typeInEditor(to, "12.50");
    clickCell(from, 0, Column::kAccountColumn);
    EXPECT_EQ(shown(to, 0, Column::kAmountColumn), "12.50") << "an amount left by a click on another line";
    EXPECT_EQ(from->editedColumn(), Column::kAccountColumn);
    EXPECT_TRUE(env.alerts().numbers().empty()) << ::testing::PrintToString(env.alerts().numbers());

    // Refused: told once, the cell keeps its text and the focus, the
    // clicks elsewhere are not taken.
    typeInEditor(from, "Nowhere");
    clickCell(from, 0, Column::kCurrencyColumn);
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{224});
    clickCell(to, 0, Column::kCurrencyColumn);
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{224}) << "told once";
    EXPECT_EQ(from->editedColumn(), Column::kAccountColumn);
    EXPECT_EQ(to->editor(), nullptr) << "two cells edit at once";
    auto* popup = qobject_cast<QComboBox*>(from->editor());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentText(), "Nowhere");
    EXPECT_TRUE(popup->isAncestorOf(QApplication::focusWidget()) || popup == QApplication::focusWidget());
    EXPECT_EQ(shown(from, 0, Column::kAccountColumn), "Bank");

    // Escape throws the text away, and the next click edits where it lands.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(from->editor(), nullptr);
    clickCell(to, 0, Column::kCurrencyColumn);
    EXPECT_EQ(to->editedColumn(), Column::kCurrencyColumn);
    EXPECT_EQ(shown(from, 0, Column::kAccountColumn), "Bank");

    // The other sides follow, each amount left by a click on the next
    // line, the last by a click on the name field: OK books what they show.
    auto* forTable = table("mForTable");
    clickCell(from, 0, Column::kAmountColumn);
    typeInEditor(from, "12.50");
    clickCell(forTable, 0, Column::kAmountColumn);
    typeInEditor(forTable, "12.50");
    clickInWindow(outlet(*sheet, "mNameField")->mapTo(sheet.get(), QPoint(5, 5)));
    EXPECT_EQ(forTable->editor(), nullptr);
    EXPECT_EQ(shown(from, 0, Column::kAmountColumn), "12.50");
    EXPECT_EQ(shown(forTable, 0, Column::kAmountColumn), "12.50");
    click(*sheet, "OKButton");
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(env.alerts().numbers());
    const auto made = booked(false);
    ASSERT_EQ(made->mToList().size(), 1u);
    EXPECT_EQ(made->mToList()[0]->account(), std::optional<long>(kSavings));
    // (Between two own accounts, the category line books nothing.)
    for (const LineItemArray& side : {made->mFromList(), made->mToList()}) {
        ASSERT_EQ(side.size(), 1u);
        EXPECT_EQ(side[0]->getForeignAmount(), std::optional<double>(12.5));
    }
}

// "-" on a line "+" has just added, still being edited: the line goes from
// the table at once, and no editor is left over a line that is gone.
TEST_F(LineCellEndingsTest, MinusOnALineJustAddedTakesItAwayWithItsEditor)
{
    open(false);
    auto* forTable = table("mForTable");
    clickCell(forTable, 0, Column::kAccountColumn);
    const int before = forTable->linesModel()->rowCount();
    click(*sheet, "mForTableInsert");
    ASSERT_EQ(forTable->linesModel()->rowCount(), before + 1);
    ASSERT_EQ(forTable->editedRow(), before);
    click(*sheet, "mForTableRemove");
    QApplication::processEvents();
    EXPECT_EQ(forTable->linesModel()->rowCount(), before);
    EXPECT_EQ(forTable->editor(), nullptr);
    EXPECT_EQ(forTable->linesModel()->rowCount(), forTable->model()->rowCount());
    for (int row = 0; row < forTable->linesModel()->rowCount(); ++row)
        EXPECT_NE(shown(forTable, row, Column::kCurrencyColumn), "(deleted)") << row;
    // The next click edits as ever, and OK books the one line.
    clickCell(forTable, 0, Column::kAmountColumn);
    EXPECT_EQ(forTable->editedColumn(), Column::kAmountColumn);
    click(*sheet, "OKButton");
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(env.alerts().numbers());
    EXPECT_EQ(booked(false)->mForList().size(), static_cast<size_t>(before));
}

} // namespace
} // namespace ch::test
