// The transaction sheet in the application's window: an account picked from
// a line's pop-up and left by a click on the line's amount cell is what the
// books keep, saved and opened again.

#include <QTest>

#include "app_test_steps.h"
#include "../ui/sheets/sheet_test_support.h"
#include "bridge/CDebetItem.h"
#include "document/MyDocument.h"
#include "model/CDocAccounting.h"
#include "model/CTransactionArray.h"
#include "ui/MainToolbar.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CTransactionDetailTableView.h"
#include "ui/sheets/TransactionLinesModel.h"

namespace ch {
namespace {

using namespace ch::test;

class SheetLinePicksWindowTest : public ApplicationFixture {
protected:
    SheetLinePicksWindowTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        controller.makeNewDocument(false);
        settle();
        checking = makeAccount(books(), "Checking", 1, nullptr, 1000.0);
        savings = makeAccount(books(), "Savings Account", 1);
        books().clearChangeCount();
    }
    // The toolbar's New Transaction, its sheet.
    CCreateTransactionPopupController* newTransaction()
    {
        QAction* item = frame().toolbar().itemAction("newTrans");
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        if (QWidget* button = frame().toolbar().widgetForAction(item)) QTest::mouseClick(button, Qt::LeftButton);
        else item->trigger();
        settle();
        auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }
    // A double click on the cell, a click on its pop-up's arrow, a click on
    // the entry, each through the sheet's window.
    static void pickInCell(QWidget& sheet, CTransactionDetailTableView* view, int row, int column, const QString& entry)
    {
        const QRect cell = view->visualRect(view->linesModel()->index(row, column));
        QTest::mouseDClick(sheet.windowHandle(), Qt::LeftButton, {}, view->viewport()->mapTo(&sheet, cell.center()));
        settle();
        auto* popup = qobject_cast<CPopupList*>(view->editor());
        ASSERT_NE(popup, nullptr) << "the cell does not edit";
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.editable = true;
        const QRect arrow = popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, popup);
        const int interval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(0);
        QTest::mouseClick(sheet.windowHandle(), Qt::LeftButton, {}, popup->mapTo(&sheet, arrow.center()));
        settle();
        QApplication::setDoubleClickInterval(interval);
        QAbstractItemView* list = popup->view();
        ASSERT_TRUE(list->isVisible()) << "the list does not open";
        const int at = popup->findText(entry);
        ASSERT_GE(at, 0) << entry.toStdString();
        const QModelIndex item = list->model()->index(at, popup->modelColumn());
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        settle();
        ASSERT_EQ(popup->currentText(), entry);
    }
    void clickCell(QWidget& sheet, CTransactionDetailTableView* view, int row, int column)
    {
        const QRect cell = view->visualRect(view->linesModel()->index(row, column));
        QTest::mouseClick(sheet.windowHandle(), Qt::LeftButton, {}, view->viewport()->mapTo(&sheet, cell.center()));
        settle();
    }
    // The to lines (account name, amount) of the transaction of that name.
    std::vector<std::pair<std::string, double>> toLinesOf(const std::string& name)
    {
        std::vector<std::pair<std::string, double>> lines;
        for (const auto& transaction : books().mTransactionArray())
            if (transaction->getName() == name)
                for (const auto& line : transaction->mToList())
                    lines.push_back({line->getAccountName(), line->getForeignAmount().value_or(0.0)});
        return lines;
    }

    long checking = 0;
    long savings = 0;
};

TEST_F(SheetLinePicksWindowTest, AnAccountPickedOnALineAndLeftByAClickIsKeptSavedAndOpenedAgain)
{
    CCreateTransactionPopupController* sheet = newTransaction();
    ASSERT_NE(sheet, nullptr);
    QApplication::setActiveWindow(sheet);
    settle();
    typeInto(outlet(*sheet, "mNameField"), "To savings");
    typeInto(outlet(*sheet, "mAmountField"), "10.00");
    QTest::keyClick(outlet(*sheet, "mAmountField"), Qt::Key_Tab);
    auto* from = outlet<CTransactionDetailTableView>(*sheet, "mFromTable");
    auto* to = outlet<CTransactionDetailTableView>(*sheet, "mToTable");
    pickInCell(*sheet, from, 0, TransactionLinesModel::kAccountColumn, "Checking");
    pickInCell(*sheet, to, 0, TransactionLinesModel::kAccountColumn, "Savings Account");
    clickCell(*sheet, to, 0, TransactionLinesModel::kAmountColumn);
    EXPECT_EQ(to->linesModel()->index(0, 0).data().toString(), "Savings Account");
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_TRUE(books().isDocumentEdited());
    const std::vector<std::pair<std::string, double>> expected{{"Savings Account", 10.0}};
    EXPECT_EQ(toLinesOf("To savings"), expected);

    booksPath = folder.filePath("Picks.books");
    saveAndReopen();
    EXPECT_EQ(toLinesOf("To savings"), expected);
}

// An amount typed on the for line alone, the sides left at 0.00, and OK
// clicked: the sheet tells 238 and books nothing, where it took the line to
// nothing and booked a transaction of 0.00 in silence. Typed in the Amount
// field, the same transaction books 10.00.
TEST_F(SheetLinePicksWindowTest, AnAmountTypedOnTheForLineAloneIsToldNotBookedAsNothing)
{
    CCreateTransactionPopupController* sheet = newTransaction();
    ASSERT_NE(sheet, nullptr);
    QApplication::setActiveWindow(sheet);
    settle();
    typeInto(outlet(*sheet, "mNameField"), "Lunch");
    auto* lines = outlet<CTransactionDetailTableView>(*sheet, "mForTable");
    const QRect cell = lines->visualRect(lines->linesModel()->index(0, TransactionLinesModel::kAmountColumn));
    QTest::mouseDClick(sheet->windowHandle(), Qt::LeftButton, {}, lines->viewport()->mapTo(sheet, cell.center()));
    settle();
    ASSERT_NE(lines->editor(), nullptr);
    QTest::keyClicks(lines->editor(), "10");
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{238});
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(lines->linesModel()->index(0, TransactionLinesModel::kAmountColumn).data().toString(), "10.00");
    EXPECT_TRUE(toLinesOf("Lunch").empty());

    typeInto(outlet(*sheet, "mAmountField"), "10.00");
    QTest::keyClick(outlet(*sheet, "mAmountField"), Qt::Key_Tab);
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(toLinesOf("Lunch").size(), 1u);
    EXPECT_EQ(toLinesOf("Lunch").front().second, 10.0);
}

} // namespace
} // namespace ch
