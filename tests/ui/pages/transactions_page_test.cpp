// The transactions page in an open window: it lists exactly the model's
// transactions, filters the transactions tab only, runs the commands of the
// shown tab and follows the document's notifications.

#include <functional>

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "bridge/CNonVisualDataItemController.h"
#include "bridge/CTrnSItem.h"
#include "model/CDocAccounting.h"
#include "model/CTransaction.h"
#include "platform/core/localized_strings.h"
#include "platform/core/notification_center.h"
#include "ui/lists/CV2TransactionTableView.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/lists/LRFilterBar.h"
#include "ui/pages/GXTransactionViewController.h"
#include "../window_fixture.h"

namespace ch::test {
namespace {

using Tab = GXTransactionViewController::Tab;

// Each test opens the fixture's document in a window with the transactions page shown. The helpers
// compare what a tab's table lists with the document's transaction array, both as source objects
// by pointer, so a test checks both which rows appear and their order.
class TransactionsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The side bar switches pages through the event loop, so events are processed before the
        // current controller is read. A fatal failure here keeps the test body from running with a
        // null page.
        open.open();
        open.select("Transactions", 2);
        processEvents();
        page = dynamic_cast<GXTransactionViewController*>(open.sideBar().currentController());
        ASSERT_NE(page, nullptr);
    }
    // Builds the expected list: every object of the root's transaction array, sorted by date with
    // the newest first. stable_sort keeps equal dates in array order, which the page's list must
    // match exactly.
    std::vector<CNonVisual*> modelTransactions()
    {
        std::vector<CNonVisual*> objects;
        const CNamedListArray* list = open.books.root().Get_TransactionArray();
        // The loop runs from 1 up to and including GetCount, so the array is addressed from one
        // here.
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) objects.push_back(list->ObjectAt(i));
        // Newest first.
        std::stable_sort(objects.begin(), objects.end(), [](CNonVisual* a, CNonVisual* b) {
            return static_cast<CTransaction*>(a)->Get_mDate() > static_cast<CTransaction*>(b)->Get_mDate();
        });
        return objects;
    }
    // Reads a tab's rows in display order and maps each row item back to the object it wraps. This
    // makes the result comparable with modelTransactions by pointer.
    std::vector<CNonVisual*> shownTransactions(Tab tab = Tab::Transactions)
    {
        std::vector<CNonVisual*> objects;
        ItemTableModel* model = page->tableModel(tab);
        for (int row = 0; row < model->rowCount(); ++row) objects.push_back(model->itemAt(row)->getSourceItem());
        return objects;
    }
    // The existing selection is cleared first, so the given rows replace it rather than add to it.
    // Selecting column 0 with the Rows flag selects each whole row.
    void selectRows(std::initializer_list<int> rows, Tab tab = Tab::Transactions)
    {
        auto* table = page->table(tab);
        table->selectionModel()->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(page->tableModel(tab)->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Declared before open, so the environment exists before the document window is opened and is
    // destroyed after it.
    UiEnvironment environment;
    OpenDocument open;
    // Stays nullptr until SetUp finds the transaction page among the side bar's controllers.
    GXTransactionViewController* page = nullptr;
};

TEST_F(TransactionsPageTest, ListsExactlyTheModelsTransactionsNewestFirst)
{
    EXPECT_EQ(page->selectedTab(), Tab::Transactions);
    // The comparison is element by element, so it fails on a missing, extra or misordered row.
    EXPECT_EQ(shownTransactions(), modelTransactions());
    // The fixture's books hold 40 transactions.
    EXPECT_EQ(shownTransactions().size(), 40u);
    ItemTableModel* model = page->tableModel(Tab::Transactions);
    // Starting at row 1, each row is compared with the row above it. EXPECT_GE lets neighbours
    // share a date.
    for (int row = 1; row < model->rowCount(); ++row)
        EXPECT_GE(std::static_pointer_cast<CTrnSItem>(model->itemAt(row - 1))->mDate(),
                  std::static_pointer_cast<CTrnSItem>(model->itemAt(row))->mDate());
    // The fixture books have no recurring transactions.
    EXPECT_EQ(page->tableModel(Tab::Recurring)->rowCount(), 0);
    // The side bar's recurring node shows the recurring tab.
    open.sideBar().selectNodeWithType(fourCC("RcrT"), 2);
    EXPECT_EQ(page->selectedTab(), Tab::Recurring);
}

TEST_F(TransactionsPageTest, TheDescriptionColumnShowsNameAndDescriptionEachOnce)
{
    ItemTableModel* model = page->tableModel(Tab::Transactions);
    // A negative result means the model has no such column, which the next line rejects before any
    // index is built.
    const int column = model->columnOf("description");
    ASSERT_GE(column, 0);
    auto transaction = std::static_pointer_cast<CTrnSItem>(model->itemAt(0));
    struct Case {
        const char* name;
        const char* description;
        const char* shown;
    };
    // The cases are: equal name and description shown once, an empty description showing the name
    // alone, different values joined by a space, and an empty name showing the description alone.
    for (const Case& c : {Case{"Deposit", "Deposit", "Deposit"}, Case{"Deposit", "", "Deposit"},
                          Case{"Rent", "March", "Rent March"}, Case{"", "March", "March"}}) {
        // Row 0's item is changed in place and read back at once through DisplayRole, so the
        // column is expected to reflect the item's current values with no refresh.
        transaction->setGetName(std::string_view(c.name));
        transaction->setMDescription(std::string_view(c.description));
        EXPECT_EQ(model->data(model->index(0, column), Qt::DisplayRole).toString().toStdString(), c.shown)
            << c.name << " / " << c.description;
    }
}

TEST_F(TransactionsPageTest, TheFilterBarFiltersTheTransactionsTabOnly)
{
    ItemTableModel* model = page->tableModel(Tab::Transactions);
    // Rows 2 and 5 get flagged, so the flagged filter should leave exactly these two rows.
    std::static_pointer_cast<CTrnSItem>(model->itemAt(2))->toggleFlag();
    std::static_pointer_cast<CTrnSItem>(model->itemAt(5))->toggleFlag();
    LRFilterBar* bar = page->filterBar();
    // Segment 0 holds the flag choices and segment 1 the period choices. pressIndex takes the
    // index first and the segment second.
    ASSERT_EQ(bar->segmentCount(), 2);
    EXPECT_EQ(bar->getSelectedTitleInSegment(0), "All");
    bar->pressIndex(1, 0);   // flagged
    EXPECT_EQ(model->rowCount(), 2);
    bar->pressIndex(4, 1);   // this year (2025): the fixture's books end in 2026
    // Each tab's controller keeps its own filter state, so pressing on the transactions tab leaves
    // the recurring controller at 0.
    EXPECT_EQ(page->controller(Tab::Transactions).flagSelectionType(), 1);
    EXPECT_EQ(page->controller(Tab::Transactions).periodSelectionType(), 4);
    EXPECT_EQ(page->controller(Tab::Recurring).flagSelectionType(), 0);
    // Choosing index 0 in both segments removes both filters, and all 40 rows return.
    bar->pressIndex(0, 0);
    bar->pressIndex(0, 1);
    EXPECT_EQ(model->rowCount(), 40);
}

// A transaction just booked is shown and selected even where the search or
// a filter would leave it out, in the arrangement that follows the booking
// only; the next one leaves it to the filters again.
TEST_F(TransactionsPageTest, AJustBookedTransactionStaysShownOnceWhateverTheFilters)
{
    ItemTableModel* model = page->tableModel(Tab::Transactions);
    // Row 3 is given a description matching "holiday" and a flag, so each filter case starts with
    // exactly one row shown.
    std::static_pointer_cast<CTrnSItem>(model->itemAt(3))->setMDescription("Holiday flat");
    std::static_pointer_cast<CTrnSItem>(model->itemAt(3))->toggleFlag();
    struct Case {
        const char* name;
        std::function<void()> filter;
    } cases[] = {
        {"search", [&] { open.sideBar().searchContents("holiday"); }},
        {"flagged", [&] { page->filterBar()->pressIndex(1, 0); }},
    };
    for (const Case& c : cases) {
        c.filter();
        ASSERT_EQ(model->rowCount(), 1) << c.name;
        // The booking's date lies in 2026, and neither its description nor its flag match either
        // filter. It shows only because it was just booked.
        CTransaction* made = open.books.addTransaction(20260301, 2, 0, 0, 99.0);
        auto item = open.books.dataItemController().transactionItemForTrnS(made);
        open.books.notificationCenter().post("TRANSACTIONCREATED", item);
        // Two rows: the one the filter keeps plus the new booking, which is also selected.
        EXPECT_EQ(model->rowCount(), 2) << c.name;
        EXPECT_EQ(page->selectedTransaction(), item) << c.name;
        // Any new arrangement that meets it leaves it to the filters.
        page->controller(Tab::Transactions).rearrangeObjects();
        EXPECT_EQ(model->rowCount(), 1) << c.name;
        // Both the search and the flag filter are cleared, so the next case starts unfiltered. The
        // expected count is read from the array because each case adds a booking.
        open.sideBar().searchContents("");
        page->filterBar()->pressIndex(0, 0);
        EXPECT_EQ(model->rowCount(), static_cast<int>(modelTransactions().size())) << c.name;
    }

    // Booked while nothing filters, the exception is spent: the first filter
    // pressed afterwards leaves a flagged booking out of "Not Flagged".
    CTransaction* made = open.books.addTransaction(20260302, 2, 0, 0, 12.0);
    auto item = open.books.dataItemController().transactionItemForTrnS(made);
    // The flag is set before the notification is posted, so the page sees a flagged booking from
    // the start.
    item->toggleFlag();
    open.books.notificationCenter().post("TRANSACTIONCREATED", item);
    EXPECT_EQ(page->selectedTransaction(), item);
    // The Not Flagged action is found by its localized text and clicked as a person would. The bar
    // must then report index 2 in segment 0.
    QAction* notFlagged = nullptr;
    for (QAction* action : page->filterBar()->actions())
        if (action->text().toStdString() == localized("NOTFLAGGED")) notFlagged = action;
    ASSERT_NE(notFlagged, nullptr);
    QTest::mouseClick(page->filterBar()->widgetForAction(notFlagged), Qt::LeftButton);
    ASSERT_EQ(page->filterBar()->getSelectedIndexInSegment(0), 2);
    // No row may wrap the flagged booking once the Not Flagged filter applies.
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_NE(model->itemAt(row)->getSourceItem(), made) << "row " << row;
}

TEST_F(TransactionsPageTest, DeletingSeveralAsksOnceAndADeclineDeletesNone)
{
    selectRows({1, 4, 6});
    // The full shown list is taken, so chosen can be indexed by the selected row numbers.
    const auto chosen = shownTransactions();
    // The document's answer to the delete question. False makes it record a declined deletion and
    // delete nothing.
    open.document.deleteAnswer = false;
    page->executeMenuCommand(1104, CommandSender::menuItem(1104));
    EXPECT_EQ(open.document.questions, 1);
    EXPECT_EQ(open.document.operations(), std::vector<std::string>{"deletionDeclined"});
    // Calls are cleared so the next checks see only the accepted deletion's calls. The question
    // counter is not cleared and reaches 2.
    open.document.calls.clear();
    open.document.deleteAnswer = true;
    page->executeMenuCommand(1104, CommandSender::menuItem(1104));
    EXPECT_EQ(open.document.questions, 2);
    // One call per selected row, in row order: 1, 4, 6.
    ASSERT_EQ(open.document.calls.size(), 3u);
    const std::size_t rows[] = {1, 4, 6};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(open.document.calls[i].item->getSourceItem(), chosen[rows[i]]);
        EXPECT_EQ(open.document.calls[i].id, i == 0 ? 1 : 0);   // asked for the first only
    }
}

TEST_F(TransactionsPageTest, CommandsOfEachTab)
{
    selectRows({3});
    const auto third = page->selectedTransaction();
    // Paste is disabled until something was copied; then it fills the sheet.
    EXPECT_FALSE(page->validateMenuItem(14).enabled);
    page->executeMenuCommand(13, CommandSender::menuItem(13));
    EXPECT_TRUE(page->validateMenuItem(14).enabled);
    selectRows({0});
    page->executeMenuCommand(14, CommandSender::menuItem(14));
    // Together with the paste, these four commands each open one sheet. In order: the copied row
    // 3, the selected row, the newest transaction of the array, and, from the new command 1100, a
    // sheet with no model.
    page->executeMenuCommand(1109, CommandSender::menuItem(1109));
    page->executeMenuCommand(1115, CommandSender::menuItem(1115));
    page->executeMenuCommand(1100, CommandSender::menuItem(1100));
    ASSERT_EQ(open.document.sheets.size(), 4u);
    EXPECT_EQ(open.document.sheets[0].model, third);
    EXPECT_EQ(open.document.sheets[1].model, page->selectedTransaction());
    EXPECT_EQ(open.document.sheets[2].model->getSourceItem(), modelTransactions().front());
    EXPECT_EQ(open.document.sheets[3].model, nullptr);
    for (const auto& sheet : open.document.sheets) EXPECT_FALSE(sheet.recurring);
    // The flag command flags; new on the recurring tab opens a recurring sheet;
    // the unlinked tab has no new command.
    page->executeMenuCommand(1121, CommandSender::menuItem(1121));
    // The status's low byte must read 7 after the flag command.
    EXPECT_EQ(page->selectedTransaction()->objectStatus() & 0xFF, 7);
    page->selectSubPage(fourCC("RcrT"));
    page->executeMenuCommand(1100, CommandSender::menuItem(1100));
    EXPECT_TRUE(open.document.sheets.back().recurring);
    // On the unlinked tab, new opens nothing, so the sheet count stays the same.
    page->selectSubPage(fourCC("UnlT"));
    const std::size_t before = open.document.sheets.size();
    page->executeMenuCommand(1100, CommandSender::menuItem(1100));
    EXPECT_EQ(open.document.sheets.size(), before);
}

TEST_F(TransactionsPageTest, ButtonsAndCommandsThatActOnARowWaitForOneChosenInTheShownList)
{
    // Finds a push button beside the tab's table by its localized text. It records a failure and
    // returns nullptr when none matches.
    auto button = [&](Tab tab, const char* key) -> QPushButton* {
        for (QPushButton* found : page->table(tab)->parentWidget()->findChildren<QPushButton*>())
            if (found->text() == QString::fromStdString(localized(key))) return found;
        ADD_FAILURE() << "no button " << key;
        return nullptr;
    };
    struct Case {
        Tab tab;
        FourCharCode type;
        const char* act;     // the button that acts on the chosen row besides Modify and Delete
    };
    for (const Case& shown : {Case{Tab::Transactions, fourCC("TrnS"), nullptr},
                              Case{Tab::Recurring, fourCC("RcrT"), nullptr},
                              Case{Tab::Unlinked, fourCC("UnlT"), "PAGELINK"}}) {
        page->selectSubPage(shown.type);
        // The selection is cleared and events are processed so the buttons and commands update
        // before they are checked.
        page->table(shown.tab)->clearSelection();
        processEvents();
        for (const char* key : {"PAGEMODIFY", "PAGEDELETE"})
            EXPECT_FALSE(button(shown.tab, key)->isEnabled()) << key << " with no row chosen";
        if (shown.act) { EXPECT_FALSE(button(shown.tab, shown.act)->isEnabled()); }
        for (int tag : {13, 1104, 1109, 1114, 1121, 1207})
            EXPECT_FALSE(page->validateMenuItem(tag).enabled) << tag << " with no row chosen";
        // New needs no row, and is enabled on every tab but the unlinked one.
        EXPECT_EQ(page->validateMenuItem(1100).enabled, shown.tab != Tab::Unlinked);
    }
    // A row clicked on the transactions tab opens what acts on it there.
    page->selectSubPage(fourCC("TrnS"));
    auto* table = page->table(Tab::Transactions);
    // The click lands in column 2, because a click in column 0 changes the status instead (see the
    // status test below).
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(page->tableModel(Tab::Transactions)->index(1, 2)).center());
    processEvents();
    for (const char* key : {"PAGEMODIFY", "PAGEDELETE"}) EXPECT_TRUE(button(Tab::Transactions, key)->isEnabled()) << key;
    for (int tag : {13, 1104, 1109, 1114, 1121}) EXPECT_TRUE(page->validateMenuItem(tag).enabled) << tag;
    EXPECT_FALSE(page->validateMenuItem(1207).enabled) << "only generated transactions are booked";
}

TEST_F(TransactionsPageTest, AStatusClickCyclesTheStatusAndOpensNoSheet)
{
    auto* table = static_cast<CV2TransactionTableView*>(page->table(Tab::Transactions));
    // Column 0 is where a click changes the transaction's status rather than only selecting the
    // row.
    const QModelIndex cell = page->tableModel(Tab::Transactions)->index(2, 0);
    const QPoint point = table->visualRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, point);
    const auto clicked = page->selectedTransaction();
    ASSERT_NE(clicked, nullptr);
    // After one click the status's low byte must read 9.
    EXPECT_EQ(clicked->objectStatus() & 0xFF, 9);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, point);
    // The double click in the status column leaves the books' modified list empty.
    EXPECT_EQ(open.books.modified.size(), 0u);
    // A double click in another column opens the sheet.
    const QPoint other = table->visualRect(page->tableModel(Tab::Transactions)->index(2, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, other);
    // Here the row is clicked and then double-clicked in column 2, and exactly one entry is
    // expected in the books' modified list.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, other);
    EXPECT_EQ(open.books.modified.size(), 1u);
}

TEST_F(TransactionsPageTest, FollowsCreatedAndDeletedTransactions)
{
    // A new booking is added to the array and announced. The page must list it in date order and
    // select it.
    CTransaction* made = open.books.addTransaction(20260301, 2, 0, 0, 99.0);
    auto item = open.books.dataItemController().transactionItemForTrnS(made);
    open.books.notificationCenter().post("TRANSACTIONCREATED", item);
    EXPECT_EQ(shownTransactions(), modelTransactions());
    EXPECT_EQ(page->selectedTransaction(), item);
    // Another document's transaction is not this page's business.
    TestDocument other;
    // A second document with the same fixture books supplies an item that belongs elsewhere.
    // Posting it through this document's center must leave the selection on the booking.
    buildFixtureBooks(other, 2);
    const auto foreign = other.dataItemController().transactionItemForTrnS(
        other.root().Get_TransactionArray()->ObjectAt(1));
    open.books.notificationCenter().post("TRANSACTIONCREATED", foreign);
    EXPECT_EQ(page->selectedTransaction(), item);
    // The transaction is removed from the array before the deletion is posted, so the page rereads
    // an array that no longer holds it.
    open.books.root().Get_TransactionArray()->RemoveObject(made);
    delete made;
    open.books.notificationCenter().post("TRANSACTIONDELETED");
    EXPECT_EQ(shownTransactions(), modelTransactions());
}

} // namespace
} // namespace ch::test
