// The invoice sheet in the application's window: a VAT rate picked from its
// pop-up with the mouse or the keys is the one the invoice books, however the
// person goes on (a click on another field, OK at once, Tab), and the books
// read it back after a save.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "owner_page_steps.h"
#include "../ui/sheets/sheet_test_support.h"
#include "bridge/CDebetItem.h"
#include "business/VATRateArguments.h"
#include "document/MyDocument.h"
#include "model/CTransactionArray.h"

namespace ch {
namespace {

using namespace ch::test;

// Fixture for the invoice sheet tests: the owner-page steps run on a full application, and two
// helpers read back what each invoice booked.
class InvoiceSheetPicksWindowTest : public OwnerPageSteps<ApplicationFixture> {
protected:
    InvoiceSheetPicksWindowTest()
    {
        // With the assistant for new documents off, no extra window opens; the clock is held at 1
        // September 2025.
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        environment.clock().set(CalendarDate{2025, 9, 1}, 0);
    }

    // Every amount the invoice of that name books, on any side.
    std::vector<double> amountsOf(const std::string& name)
    {
        std::vector<double> amounts;
        // Every line of every transaction with that name counts. The sign is dropped, so a line of
        // -106 reads 106. A line with no amount reads 0.
        for (const auto& transaction : books().mTransactionArray())
            if (transaction->getName() == name)
                for (const auto& lines : {transaction->mFromList(), transaction->mToList(), transaction->mForList()})
                    for (const auto& line : lines) amounts.push_back(std::abs(line->getAmount().value_or(0.0)));
        return amounts;
    }
    static bool holds(const std::vector<double>& amounts, double amount)
    {
        // The comparison is exact, so 100 at 6 % must book exactly 6.0 and 106.0.
        return std::find(amounts.begin(), amounts.end(), amount) != amounts.end();
    }
};

TEST_F(InvoiceSheetPicksWindowTest, AVATRatePickedIsBookedHoweverThePersonGoesOn)
{
    newBooksWithACustomer("21", "Brightwater");
    arguments::VATRateArguments reduced;
    reduced.name = "Reduced";
    reduced.rate = 6.0;
    // Adds the 6 % rate named Reduced, which must return 1; clearing the change count after it
    // means isDocumentEdited later reflects only the invoices.
    ASSERT_EQ(books().commandExecutor().executeCommand(33, nullptr, reduced), 1);
    books().clearChangeCount();

    enum class GoOn { ClickOnTheName, ClickOnTheNetAmount, OkAtOnce, ArrowsInTheListAndReturn, ArrowsAndTab };
    const std::pair<const char*, GoOn> cases[] = {
        {"a click on the name field", GoOn::ClickOnTheName},
        {"a click on the net amount", GoOn::ClickOnTheNetAmount},
        {"a click on OK at once", GoOn::OkAtOnce},
        {"the arrow keys in the open list, then Return", GoOn::ArrowsInTheListAndReturn},
        {"the arrow keys on the pop-up, then Tab", GoOn::ArrowsAndTab},
    };
    // Counts the invoices made, so each gets its own name, Work 1 to Work 5. The check after the
    // reopen relies on Work i coming from cases[i - 1].
    int made = 0;
    for (const auto& [what, goOn] : cases) {
        SCOPED_TRACE(what);
        Owners* page = customersPage();
        ASSERT_NE(page, nullptr);
        contextItem(page->pair(true).leftTable(), "OWNERSNEWINVOICE");
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        // Activating the sheet sends the typed text and key clicks to it, not to the main window.
        QApplication::setActiveWindow(sheet);
        settle();
        const std::string name = "Work " + std::to_string(++made);
        typeInto(outlet(*sheet, "invoiceNameField"), QString::fromStdString(name));
        typeInto(outlet(*sheet, "invoiceAmountField"), "100");
        // Tab takes the focus out of the amount field before the rate is picked.
        QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        auto* rate = outlet<QComboBox>(*sheet, "VATRate1Popup");
        const int reducedAt = rate->findText("Reduced", Qt::MatchStartsWith);
        ASSERT_GE(reducedAt, 0);
        // If Reduced were already current, the pick would change nothing and the case would prove
        // nothing.
        ASSERT_NE(rate->currentIndex(), reducedAt) << "the pick would change nothing";
        bool okClicked = false;
        switch (goOn) {
        case GoOn::ArrowsInTheListAndReturn:
        case GoOn::ArrowsAndTab: {
            QWidget* keys = rate;
            if (goOn == GoOn::ArrowsInTheListAndReturn) {
                clickThroughWindow(rate, popupOpeningPoint(*rate));
                ASSERT_TRUE(rate->view()->isVisible());
                keys = rate->view();
            } else {
                rate->setFocus(Qt::TabFocusReason);
            }
            // This is the row the keys are on: the pop-up's own index when it is closed, or the
            // open list's current row.
            const auto on = [&] {
                return goOn == GoOn::ArrowsAndTab ? rate->currentIndex() : rate->view()->currentIndex().row();
            };
            // Each step moves one row toward Reduced. From row 0 with Reduced at 2, that is two
            // Downs. The count bounds the loop if a key fails to move.
            for (int i = 0; i < rate->count() && on() != reducedAt; ++i)
                QTest::keyClick(keys, on() < reducedAt ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(keys, goOn == GoOn::ArrowsAndTab ? Qt::Key_Tab : Qt::Key_Return);
            settle();
            break;
        }
        default: {
            const int interval = QApplication::doubleClickInterval();
            // An interval of 0 keeps the opening click and the click on the item from being read
            // as a double click; the old interval is restored straight after.
            QApplication::setDoubleClickInterval(0);
            clickThroughWindow(rate, popupOpeningPoint(*rate));
            QApplication::setDoubleClickInterval(interval);
            QAbstractItemView* list = rate->view();
            ASSERT_TRUE(list->isVisible());
            // The index is built in the column and root the pop-up shows, so its rect is where
            // Reduced is drawn.
            const QModelIndex item = list->model()->index(reducedAt, rate->modelColumn(), list->rootIndex());
            // The mouse is moved over the item before the click, as a real pointer would be.
            QTest::mouseMove(list->viewport(), list->visualRect(item).center());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
            settle();
            if (goOn == GoOn::ClickOnTheName) clickThroughWindow(outlet(*sheet, "invoiceNameField"), {10, 5});
            if (goOn == GoOn::ClickOnTheNetAmount) clickThroughWindow(outlet(*sheet, "invoiceAmountField"), {10, 5});
            if (goOn == GoOn::OkAtOnce) {
                clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
                okClicked = true;
            }
        }
        }
        // Before OK, the pop-up must still show Reduced and the VAT field 6.00, which is 100 at 6
        // %.
        if (!okClicked) {
            EXPECT_EQ(rate->currentIndex(), reducedAt);
            EXPECT_EQ(outlet<QLineEdit>(*sheet, "VAT1AmountField")->text(), "6.00");
            clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        }
        settle();
        // A sheet still open means OK was refused; the alert numbers raised are printed.
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        EXPECT_TRUE(books().isDocumentEdited());
        const std::vector<double> amounts = amountsOf(name);
        // The invoice books the 6.0 VAT and the 106.0 total, and nowhere an amount of 21.0.
        EXPECT_TRUE(holds(amounts, 6.0) && holds(amounts, 106.0) && !holds(amounts, 21.0))
            << ::testing::PrintToString(amounts);
    }
    booksPath = folder.filePath("Invoices.books");
    // Saving under a file in the test's folder and opening it again shows the rates were stored,
    // not just held in memory.
    saveAndReopen();
    for (int i = 1; i <= made; ++i) {
        const std::vector<double> amounts = amountsOf("Work " + std::to_string(i));
        EXPECT_TRUE(holds(amounts, 6.0) && holds(amounts, 106.0) && !holds(amounts, 21.0))
            << cases[i - 1].first << ": " << ::testing::PrintToString(amounts);
    }
}

} // namespace
} // namespace ch
