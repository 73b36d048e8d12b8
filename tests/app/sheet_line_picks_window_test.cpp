// The transaction sheet in the application's window: an account picked from
// a line's pop-up and left by a click on the line's amount cell is what the
// books keep, saved and opened again.

#include <QTest>

#include "app_test_steps.h"
#include "../ui/popup_clicks.h"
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

// Each test starts with a new document holding the two accounts the lines pick from, with the
// change count cleared so isDocumentEdited reports only the test's own bookings.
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
        // A missing toolbar item is reported without stopping the test; the caller's ASSERT on the
        // null result stops it.
        QAction* item = frame().toolbar().itemAction("newTrans");
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        // The item's button is clicked when the toolbar shows one; otherwise the action is
        // triggered directly.
        if (QWidget* button = frame().toolbar().widgetForAction(item)) QTest::mouseClick(button, Qt::LeftButton);
        else item->trigger();
        settle();
        // The dynamic_cast yields null when the last sheet is of another kind, which the caller
        // treats as no sheet.
        auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }
    // After the pick the cell must still be editing in its CPopupList, showing the entry; a failed
    // ASSERT here returns only from this helper, and the test goes on.
    static void pickInCell(CTransactionDetailTableView* view, int row, int column, const QString& entry)
    {
        ch::test::pickInCell(view, view->linesModel()->index(row, column), entry);
        auto* popup = qobject_cast<CPopupList*>(view->editor());
        ASSERT_NE(popup, nullptr) << "the pick ended the editing";
        ASSERT_EQ(popup->currentText(), entry);
    }
    // Turns a row and column of the lines model into the index the shared helper clicks.
    static void clickCell(CTransactionDetailTableView* view, int row, int column)
    {
        ch::test::clickCell(view, view->linesModel()->index(row, column));
    }
    // The to lines (account name, amount) of the transaction of that name.
    std::vector<std::pair<std::string, double>> toLinesOf(const std::string& name)
    {
        // Only transactions whose name equals the given one exactly; a line without a foreign
        // amount counts as 0.0.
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
    // Tab leaves the Amount field, so its 10.00 is taken before the lines are touched.
    QTest::keyClick(outlet(*sheet, "mAmountField"), Qt::Key_Tab);
    auto* from = outlet<CTransactionDetailTableView>(*sheet, "mFromTable");
    auto* to = outlet<CTransactionDetailTableView>(*sheet, "mToTable");
    pickInCell(from, 0, TransactionLinesModel::kAccountColumn, "Checking");
    pickInCell(to, 0, TransactionLinesModel::kAccountColumn, "Savings Account");
    // The pick on the to line is left by a click on the same row's amount cell, the way out this
    // test is about.
    clickCell(to, 0, TransactionLinesModel::kAmountColumn);
    EXPECT_EQ(to->linesModel()->index(0, 0).data().toString(), "Savings Account");
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_TRUE(books().isDocumentEdited());
    // Exactly one to line, on Savings Account, for the whole 10.00.
    const std::vector<std::pair<std::string, double>> expected{{"Savings Account", 10.0}};
    EXPECT_EQ(toLinesOf("To savings"), expected);

    // The books get a file only now, just before the save.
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
    // The amount cell of the for table's first row, mapped from the table's viewport into the
    // sheet, so the double click goes to the sheet's window at that point.
    const QRect cell = lines->visualRect(lines->linesModel()->index(0, TransactionLinesModel::kAmountColumn));
    QTest::mouseDClick(sheet->windowHandle(), Qt::LeftButton, {}, lines->viewport()->mapTo(sheet, cell.center()));
    settle();
    ASSERT_NE(lines->editor(), nullptr);
    // The editor stays open: OK is clicked while 10 is still being typed in the cell.
    QTest::keyClicks(lines->editor(), "10");
    // Cleared so only the alerts raised by this OK are counted.
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{238});
    ASSERT_TRUE(sheet->isVisible());
    // The typed amount is kept on the line, shown with two decimals, so the person can correct the
    // sheet.
    EXPECT_EQ(lines->linesModel()->index(0, TransactionLinesModel::kAmountColumn).data().toString(), "10.00");
    EXPECT_TRUE(toLinesOf("Lunch").empty());

    // The same sheet, still open, now gets the amount in the Amount field and is accepted.
    typeInto(outlet(*sheet, "mAmountField"), "10.00");
    QTest::keyClick(outlet(*sheet, "mAmountField"), Qt::Key_Tab);
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(toLinesOf("Lunch").size(), 1u);
    EXPECT_EQ(toLinesOf("Lunch").front().second, 10.0);
}

// However a person leaves the account picked on the to line, by a click
// anywhere or by the keys, the line shows it, OK books it, the books count as
// changed, and they read it back after a save.
TEST_F(SheetLinePicksWindowTest, APickOnALineStaysHoweverThePersonLeavesIt)
{
    using Lines = TransactionLinesModel;
    // Every way the test leaves the to line's account cell after picking in it.
    enum class Leave {
        OtherCellOfTheRow, CellOfAnotherRow, CellOfTheFromTable, CellOfTheForTable, NameField, OkAtOnce, OkAndNextAtOnce,
        ArrowsInTheListAndReturn, ArrowsOnTheCellAndReturn, TypedNameAndTab
    };
    // Each description names the case in the trace; the order also matters after the reopen, where
    // cases[i - 1] belongs to Pick i.
    const std::pair<const char*, Leave> cases[] = {
        {"a click on the line's amount", Leave::OtherCellOfTheRow},
        {"a click on another line", Leave::CellOfAnotherRow},
        {"a click on the from line", Leave::CellOfTheFromTable},
        {"a click on the for line", Leave::CellOfTheForTable},
        {"a click on the name field", Leave::NameField},
        {"a click on OK at once", Leave::OkAtOnce},
        {"a click on OK and Next at once", Leave::OkAndNextAtOnce},
        {"the arrow keys in the open list, then Return", Leave::ArrowsInTheListAndReturn},
        {"the arrow keys on the cell, then Return", Leave::ArrowsOnTheCellAndReturn},
        {"the name typed, then Tab", Leave::TypedNameAndTab},
    };
    const std::pair<std::string, double> kSavings10{"Savings Account", 10.0};
    // The line of nothing added to click into may stay beside it.
    const auto firstToLineOf = [this](const std::string& name) {
        const auto lines = toLinesOf(name);
        return lines.empty() ? std::pair<std::string, double>{"(not booked)", 0.0} : lines.front();
    };
    // Counts the sheets opened, so each booking gets its own name and the reopen check knows how
    // many there are.
    int made = 0;
    for (const auto& [what, leave] : cases) {
        SCOPED_TRACE(what);
        environment.alerts().clear();
        CCreateTransactionPopupController* sheet = newTransaction();
        ASSERT_NE(sheet, nullptr);
        QApplication::setActiveWindow(sheet);
        settle();
        const std::string name = "Pick " + std::to_string(++made);
        typeInto(outlet(*sheet, "mNameField"), QString::fromStdString(name));
        typeInto(outlet(*sheet, "mAmountField"), "10.00");
        QTest::keyClick(outlet(*sheet, "mAmountField"), Qt::Key_Tab);
        auto* from = outlet<CTransactionDetailTableView>(*sheet, "mFromTable");
        auto* to = outlet<CTransactionDetailTableView>(*sheet, "mToTable");
        auto* forLines = outlet<CTransactionDetailTableView>(*sheet, "mForTable");
        // The from line gets its account and is left by a click on its amount before the to line
        // is touched.
        pickInCell(from, 0, Lines::kAccountColumn, "Checking");
        clickCell(from, 0, Lines::kAmountColumn);
        if (leave == Leave::CellOfAnotherRow) {
            // A second to line of nothing, to click into.
            clickCell(to, 0, Lines::kAmountColumn);
            clickThroughWindow(outlet(*sheet, "mToTableInsert"), {8, 8});
            ASSERT_EQ(to->linesModel()->rowCount(), 2);
        }
        const QModelIndex cell = to->linesModel()->index(0, Lines::kAccountColumn);
        // Set when the case itself closed the sheet with OK, so the common check below neither
        // inspects the line nor clicks OK again.
        bool okClicked = false;
        switch (leave) {
        case Leave::ArrowsInTheListAndReturn:
        case Leave::ArrowsOnTheCellAndReturn: {
            QComboBox* popup = openCellPopup(to, cell);
            ASSERT_NE(popup, nullptr);
            if (leave == Leave::ArrowsInTheListAndReturn) {
                // A double-click interval of 0 keeps this click from being taken with an earlier
                // one as a double click; the interval is restored at once.
                const int interval = QApplication::doubleClickInterval();
                QApplication::setDoubleClickInterval(0);
                clickThroughWindow(popup, popupOpeningPoint(*popup));
                QApplication::setDoubleClickInterval(interval);
                ASSERT_TRUE(popup->view()->isVisible());
            }
            // Keys go to the open list's view when the list is open, otherwise to the closed
            // pop-up itself.
            QWidget* keys = leave == Leave::ArrowsInTheListAndReturn ? popup->view() : static_cast<QWidget*>(popup);
            // At most one Down per entry, stopping as soon as the list's current item or the
            // pop-up's text is Savings Account.
            for (int i = 0; i < popup->count() && popup->view()->currentIndex().data().toString() != "Savings Account" &&
                            popup->currentText() != "Savings Account";
                 ++i)
                QTest::keyClick(keys, Qt::Key_Down);
            QTest::keyClick(keys, Qt::Key_Return);
            settle();
            break;
        }
        case Leave::TypedNameAndTab: {
            QComboBox* popup = openCellPopup(to, cell);
            ASSERT_NE(popup, nullptr);
            // The account's full name typed into the pop-up, then Tab to leave the cell.
            QTest::keyClicks(popup, "Savings Account");
            QTest::keyClick(popup, Qt::Key_Tab);
            settle();
            break;
        }
        default:
            // The remaining cases pick with the mouse, then leave the cell each in its own way.
            pickInCell(to, 0, Lines::kAccountColumn, "Savings Account");
            switch (leave) {
            case Leave::OtherCellOfTheRow: clickCell(to, 0, Lines::kAmountColumn); break;
            case Leave::CellOfAnotherRow: clickCell(to, 1, Lines::kAmountColumn); break;
            case Leave::CellOfTheFromTable: clickCell(from, 0, Lines::kAmountColumn); break;
            case Leave::CellOfTheForTable: clickCell(forLines, 0, Lines::kAmountColumn); break;
            case Leave::NameField: clickThroughWindow(outlet(*sheet, "mNameField"), {10, 5}); break;
            case Leave::OkAtOnce:
                clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
                okClicked = true;
                break;
            case Leave::OkAndNextAtOnce:
                // OK and Next books the transaction and keeps the sheet open for the next one.
                clickThroughWindow(outlet(*sheet, "controlOkButton"), {10, 5});
                settle();
                // The sheet stays for the next entry, empty: Cancel closes it.
                EXPECT_TRUE(sheet->isVisible());
                clickThroughWindow(outlet(*sheet, "CancelButton"), {10, 5});
                okClicked = true;
                break;
            default: break;
            }
        }
        if (!okClicked) {
            // Return in the open list only closes the list: the cell goes on
            // editing the pick. Every other way out writes it into the line.
            const bool editing = to->editedRow() == 0 && to->editedColumn() == Lines::kAccountColumn;
            EXPECT_EQ(editing, leave == Leave::ArrowsInTheListAndReturn);
            const QString shown = editing ? qobject_cast<QComboBox*>(to->editor())->currentText()
                                          : to->linesModel()->index(0, Lines::kAccountColumn).data().toString();
            EXPECT_EQ(shown, "Savings Account");
            // OK closes the sheet for every case that did not click it already.
            clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        }
        settle();
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        // No alert at all: any alert means the sheet refused or questioned the booking.
        EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
        EXPECT_TRUE(books().isDocumentEdited());
        EXPECT_EQ(firstToLineOf(name), kSavings10);
    }
    booksPath = folder.filePath("Picks.books");
    saveAndReopen();
    // Every booking made above, read back from the reopened books.
    for (int i = 1; i <= made; ++i)
        EXPECT_EQ(firstToLineOf("Pick " + std::to_string(i)), kSavings10) << cases[i - 1].first;
}

} // namespace
} // namespace ch
