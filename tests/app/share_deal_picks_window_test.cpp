// The share sheets in the application's window (buy, sell, dividend): an
// account or category picked from a pop-up with the mouse is the one the
// deal books, whether the person then clicks another field or OK at once,
// and the books read it back after a save.

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include "../ui/popup_clicks.h"
#include "../ui/sheets/sheet_test_support.h"
#include "app_test_steps.h"
#include "bridge/CDebetItem.h"
#include "document/MyDocument.h"
#include "model/CTransactionArray.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/pages/GXCurrencyTableViewController.h"
#include "ui/sheets/CPopupWindowAncestor.h"

namespace ch {
namespace {

using namespace ch::test;

// Each test starts its own document; the fixture only turns off the new-document assistant, pins
// the clock and names the file the books are saved to.
class ShareDealPicksWindowTest : public ApplicationFixture {
protected:
    ShareDealPicksWindowTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        // A fixed date on the test clock, so every run books its deals on the same day.
        environment.clock().set(CalendarDate{2025, 9, 1}, 0);
        // The file saveAndReopen at the end of the test writes to and opens again.
        booksPath = folder.filePath("Deals.books");
    }

    GXCurrencyTableViewController* sharesPage()
    {
        return showPage<GXCurrencyTableViewController>(localized("SHAREBUTTON"), 1);
    }
    // The row of the symbol clicked, so that the page's buttons deal in it.
    static void selectShare(GXCurrencyTableViewController& page, const char* symbol)
    {
        ItemTableModel& model = *page.tableModel();
        // Linear search on the symbol column's text; the first matching row is clicked and the
        // search stops there.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row, model.columnOf("symbol"))).toString() == QLatin1String(symbol)) {
                // The click lands in the centre of the row's first column, as a person's would.
                QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, {},
                                  page.table()->visualRect(model.index(row, 0)).center());
                settle();
                return;
            }
        // A missing symbol only marks the test failed: openDeal still clicks the button, with
        // whatever row is selected.
        ADD_FAILURE() << "no row " << symbol;
    }
    // The sheet the page's button opened.
    CPopupWindowAncestor* openDeal(const char* button)
    {
        GXCurrencyTableViewController* page = sharesPage();
        if (!page) return nullptr;
        // ACME is the one share the test adds, so each deal is on it.
        selectShare(*page, "ACME");
        // The button is found by object name under the page's view.
        QTest::mouseClick(page->controlledView()->findChild<QPushButton*>(button), Qt::LeftButton);
        settle();
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        // Null when nothing opened or the sheet is hidden, so the caller's ASSERT_NE stops that
        // case.
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }
    // The names every line of the transaction whose name holds `mark` is
    // booked on; empty when there is no such transaction.
    std::set<std::string> accountsOf(const std::string& mark)
    {
        std::set<std::string> names;
        // Every transaction whose name or description contains the mark counts, and its from, to
        // and for lines all go into one set, so an account booked twice appears once.
        for (const auto& transaction : books().mTransactionArray())
            if (transaction->namePlusDescription().find(mark) != std::string::npos)
                for (const auto& lines : {transaction->mFromList(), transaction->mToList(), transaction->mForList()})
                    for (const auto& line : lines) names.insert(line->getAccountName());
        return names;
    }
};

TEST_F(ShareDealPicksWindowTest, AnAccountOrCategoryPickedOnAShareSheetIsBookedHoweverThePersonGoesOn)
{
    controller.newDocument();
    settle();
    // Second choices for the pop-ups whose new books list only one.
    makeAccount(books(), "Savings", 1, nullptr, 5000.0);
    makeAccount(books(), "Reserve", 1, nullptr, 5000.0);
    makeAccount(books(), "Broker", 3);
    makeAccount(books(), "Bank charges", 3);
    makeExpenseCategory(books(), "Withholding");
    makeExpenseCategory(books(), "Levies");
    // Each income category goes through the command executor, with no parent and group id 0, as
    // the sheet's dividend pop-ups list them.
    for (const char* name : {"Royalties", "Interest"}) {
        arguments::CategoryParameters income;
        income.name = name;
        income.mParentId = 0;
        income.mMasterTypeId = 0;
        books().commandExecutor().executeCommand(15, nullptr, income);
    }
    GXCurrencyTableViewController* page = sharesPage();
    ASSERT_NE(page, nullptr);
    // The share is added through the page's own add sheet, so the deals below have a symbol to
    // deal in.
    QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("addAccountButton"), Qt::LeftButton);
    settle();
    CPopupWindowAncestor* added = window().books().lastSheet();
    ASSERT_TRUE(added && added->isVisible());
    typeInto(outlet(*added, "symbolField"), "ACME");
    typeInto(outlet(*added, "fullNameField"), "Acme Corporation");
    click(*added, "OKButton");
    settle();

    // One pick to try: the button that opens the sheet, the pop-up's object name, the entry to
    // pick, the figures typed first, and whether OK follows the pick directly.
    struct Case {
        const char* button;
        const char* popup;
        const char* entry;
        const char* note; // the field the deal's description is typed into
        std::vector<std::pair<const char*, const char*>> figures;
        bool okAtOnce;
    };
    // Each pair is a field's object name and the text typed into it, in that order.
    const std::vector<std::pair<const char*, const char*>> buy = {{"nrOfShares", "10"}, {"pricePaid", "50"}};
    const std::vector<std::pair<const char*, const char*>> buyWithFee = {
        {"nrOfShares", "10"}, {"pricePaid", "50"}, {"commissionPayed", "5"}};
    const std::vector<std::pair<const char*, const char*>> sale = {{"nrOfShares", "5"}, {"pricePaid", "60"}};
    const std::vector<std::pair<const char*, const char*>> dividend = {{"mTotalDividend", "75"}};
    const std::vector<std::pair<const char*, const char*>> taxed = {{"mTotalDividend", "75"}, {"mTaxes", "9"}};
    // Buys come first so that the sales have shares to sell. Each pair picks
    // two entries, for a sheet may propose the one picked last.
    const Case cases[] = {
        {"buyButton", "fromAccount", "Savings", "mDescription", buy, false},
        {"buyButton", "fromAccount", "Reserve", "mDescription", buy, true},
        {"buyButton", "commissionToAccount", "Broker", "mDescription", buyWithFee, false},
        {"buyButton", "commissionToAccount", "Bank charges", "mDescription", buyWithFee, true},
        {"sellButton", "fromAccount", "Savings", "mDescription", sale, false},
        {"sellButton", "fromAccount", "Reserve", "mDescription", sale, true},
        {"dividendButton", "mFromAccount", "Broker", "mComment", dividend, false},
        {"dividendButton", "mFromAccount", "Bank charges", "mComment", dividend, true},
        {"dividendButton", "mToAccount", "Savings", "mComment", dividend, false},
        {"dividendButton", "mToAccount", "Reserve", "mComment", dividend, true},
        {"dividendButton", "mForExpenseType", "Royalties", "mComment", dividend, false},
        {"dividendButton", "mForExpenseType", "Interest", "mComment", dividend, true},
        {"dividendButton", "mTaxesToAccount", "Broker", "mComment", taxed, false},
        {"dividendButton", "mTaxesToAccount", "Bank charges", "mComment", taxed, true},
        {"dividendButton", "mTaxesForExpenseType", "Withholding", "mComment", taxed, false},
        {"dividendButton", "mTaxesForExpenseType", "Levies", "mComment", taxed, true},
    };
    // Kept so each pick can be checked again once the books are read back.
    std::vector<std::pair<std::string, std::string>> picked; // mark, entry
    for (const Case& c : cases) {
        // Numbered from picked, so the cases are marked Deal 1 to Deal 16 in order.
        const std::string mark = "Deal " + std::to_string(picked.size() + 1);
        SCOPED_TRACE(std::string(c.button) + " " + c.popup + (c.okAtOnce ? ", OK at once" : ", then another field"));
        // Cleared per case, so isDocumentEdited below tells whether this deal alone changed the
        // books.
        books().clearChangeCount();
        CPopupWindowAncestor* sheet = openDeal(c.button);
        ASSERT_NE(sheet, nullptr);
        // The sheet is made the active window so the clicks and keys that follow reach it.
        QApplication::setActiveWindow(sheet);
        settle();
        // Figures and note go in before the pick, so the pick is the last thing changed before the
        // person moves on.
        for (const auto& [field, text] : c.figures) typeInto(outlet(*sheet, field), QString::fromLatin1(text));
        typeInto(outlet(*sheet, c.note), QString::fromStdString(mark));
        auto* popup = outlet<QComboBox>(*sheet, c.popup);
        const QString entry = QString::fromLatin1(c.entry);
        // If the sheet already proposed the entry, the test would pass without the pick doing
        // anything; that is why each pair picks two different entries.
        ASSERT_NE(popup->currentText(), entry) << "the pick would change nothing";
        clickPopupEntry(popup, entry);
        if (!c.okAtOnce) {
            // Leaving by a click into the note field must not undo the pick in the pop-up.
            clickThroughWindow(outlet(*sheet, c.note), {10, 5});
            EXPECT_EQ(popup->currentText(), entry);
        }
        clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        settle();
        // On failure the message carries the alert numbers that kept the sheet open.
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        EXPECT_TRUE(books().isDocumentEdited());
        // The picked entry must be among the names on the lines of the transaction just marked.
        EXPECT_TRUE(accountsOf(mark).count(entry.toStdString()))
            << entry.toStdString() << " not in " << ::testing::PrintToString(accountsOf(mark));
        picked.emplace_back(mark, entry.toStdString());
    }
    // Every pick is checked again against the reopened books, not only the last one.
    saveAndReopen();
    for (const auto& [mark, entry] : picked)
        EXPECT_TRUE(accountsOf(mark).count(entry)) << mark << ": " << entry << " not in "
                                                   << ::testing::PrintToString(accountsOf(mark));
}

} // namespace
} // namespace ch
