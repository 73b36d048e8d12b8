// Quick Entry in the side bar: the other account picked from its pop-up with
// the mouse or the keys is the one Book books, however the person goes on (a
// click on another field, Book at once, Tab), and the books read it back
// after a save.

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>
#include <utility>

#include "../ui/popup_clicks.h"
#include "../ui/sheets/sheet_test_support.h"
#include "app_test_steps.h"
#include "bridge/CDebetItem.h"
#include "bridge/CTrnSItem.h"
#include "document/MyDocument.h"
#include "model/CTransactionArray.h"
#include "ui/CSideBarView.h"
#include "ui/QuickEntryPane.h"
#include "ui/V2SplitLayout.h"

namespace ch {
namespace {

using namespace ch::test;

// Each test starts from new books holding Checking and three other accounts; the other account
// picked for each booking is always Fresh Market.
class QuickEntryPicksWindowTest : public ApplicationFixture {
protected:
    QuickEntryPicksWindowTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        controller.makeNewDocument(false);
        settle();
        makeAccount(books(), "Checking", 1, nullptr, 1000.0);
        makeAccount(books(), "Corner Shop", 3);
        makeAccount(books(), "Fresh Market", 3);
        makeAccount(books(), "Landlord", 3);
        // Clearing the change count here makes the isDocumentEdited check after each Book reflect
        // that booking rather than the setup.
        books().clearChangeCount();
    }

    // The account other than Checking that the booking of that name moves.
    std::string otherAccountOf(const std::string& name)
    {
        // The first transaction with this name whose from or to lines name any account other than
        // Checking decides the result, so the distinct names the test gives each booking keep them
        // apart.
        for (const auto& transaction : books().mTransactionArray())
            if (transaction->getName() == name)
                for (const auto& lines : {transaction->mFromList(), transaction->mToList()})
                    for (const auto& line : lines)
                        if (line->getAccountName() != "Checking") return line->getAccountName();
        // This text, rather than an empty string, makes a failed expectation show that nothing was
        // booked under the name.
        return "(not booked)";
    }
};

TEST_F(QuickEntryPicksWindowTest, AnAccountPickedIsBookedHoweverThePersonGoesOn)
{
    QuickEntryPane* pane = frame().v2Layout().sideBarView()->quickEntryPane();
    ASSERT_NE(pane, nullptr);
    // BookAtOnce and ClickOnTheAmount share the mouse pick in the default branch and differ only
    // in what comes after it.
    enum class GoOn { ClickOnTheAmount, BookAtOnce, ArrowsInTheListAndReturn, TypedAndTab };
    const std::pair<const char*, GoOn> cases[] = {
        {"a click on the amount", GoOn::ClickOnTheAmount},
        {"a click on Book at once", GoOn::BookAtOnce},
        {"the arrow keys in the open list, then Return", GoOn::ArrowsInTheListAndReturn},
        {"the name typed, then Tab", GoOn::TypedAndTab},
    };
    // Bookings are named Quick 1, Quick 2 and so on in case order, which the check after reopening
    // relies on to map each name back to its case.
    int made = 0;
    for (const auto& [what, goOn] : cases) {
        SCOPED_TRACE(what);
        const std::string name = "Quick " + std::to_string(++made);
        typeInto(pane->findChild<QWidget*>("mTransactionDateField"), "12.09.2025");
        typeInto(pane->findChild<QWidget*>("mOurAccountPopup"), "Checking");
        typeInto(pane->findChild<QWidget*>("mTransactionAmountField"), "-12.50");
        typeInto(pane->findChild<QWidget*>("mTransactionNameField"), QString::fromStdString(name));
        auto* other = pane->findChild<QComboBox*>("mOtherAccountPopup");
        ASSERT_NE(other, nullptr);
        auto* book = pane->findChild<QPushButton*>("mFastTransactionButton");
        // Set only when the case itself clicks Book, so Book is not clicked a second time below.
        bool booked = false;
        switch (goOn) {
        case GoOn::ArrowsInTheListAndReturn: {
            const int interval = QApplication::doubleClickInterval();
            // With a zero interval no two clicks can pair into a double click, so the opening
            // click is taken as a single click; the old interval is put back at once.
            QApplication::setDoubleClickInterval(0);
            clickThroughWindow(other, popupOpeningPoint(*other));
            QApplication::setDoubleClickInterval(interval);
            QAbstractItemView* list = other->view();
            ASSERT_TRUE(list->isVisible());
            const int wanted = other->findText("Fresh Market");
            ASSERT_GE(wanted, 0);
            // Steps toward the wanted row, Down when below it and Up when above; from row 0 with
            // Fresh Market at row 2 that is two Down presses. The count bound ends the loop even
            // if the row never arrives.
            for (int i = 0; i <= other->count() && list->currentIndex().row() != wanted; ++i)
                QTest::keyClick(list, list->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(list, Qt::Key_Return);
            settle();
            break;
        }
        case GoOn::TypedAndTab:
            other->setFocus(Qt::MouseFocusReason);
            // Selecting all first makes the typed name replace whatever the field already shows.
            other->lineEdit()->selectAll();
            QTest::keyClicks(other, "Fresh Market");
            QTest::keyClick(other, Qt::Key_Tab);
            settle();
            break;
        default: {
            const int interval = QApplication::doubleClickInterval();
            QApplication::setDoubleClickInterval(0);
            clickThroughWindow(other, popupOpeningPoint(*other));
            QApplication::setDoubleClickInterval(interval);
            QAbstractItemView* list = other->view();
            ASSERT_TRUE(list->isVisible());
            const QModelIndex item =
                list->model()->index(other->findText("Fresh Market"), other->modelColumn(), list->rootIndex());
            // The pointer is moved onto the item before the click, as a person's hand would be.
            QTest::mouseMove(list->viewport(), list->visualRect(item).center());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
            settle();
            if (goOn == GoOn::ClickOnTheAmount)
                clickThroughWindow(pane->findChild<QWidget*>("mTransactionAmountField"), {10, 5});
            if (goOn == GoOn::BookAtOnce) {
                clickThroughWindow(book, {10, 5});
                booked = true;
            }
        }
        }
        if (!booked) {
            // Before Book, the pop-up must already show the pick however the person went on.
            EXPECT_EQ(other->currentText(), "Fresh Market");
            clickThroughWindow(book, {10, 5});
        }
        settle();
        EXPECT_TRUE(books().isDocumentEdited());
        // On failure the alert numbers shown during the run are printed too.
        EXPECT_EQ(otherAccountOf(name), "Fresh Market") << ::testing::PrintToString(environment.alerts().numbers());
    }
    booksPath = folder.filePath("Quick.books");
    // Saving and reopening checks that the books read every booking's other account back from the
    // file.
    saveAndReopen();
    for (int i = 1; i <= made; ++i)
        EXPECT_EQ(otherAccountOf("Quick " + std::to_string(i)), "Fresh Market") << cases[i - 1].first;
}

} // namespace
} // namespace ch
