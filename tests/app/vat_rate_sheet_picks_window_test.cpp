// The VAT rate's sheet in the application's window: an account or category
// picked from one of its pop-ups is what the rate keeps, whether the person
// then clicks another field or OK at once, and the books read it back after
// a save.

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "../ui/popup_clicks.h"
#include "../ui/sheets/sheet_test_support.h"
#include "app_test_steps.h"
#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "business/views/CVATRateDialog.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "document/MyDocument.h"
#include "ui/controls/CPopupList.h"

namespace ch {
namespace {

using namespace ch::test;

// Makes one VAT rate through the setup page's sheet, then reopens it twice for each of four
// pop-ups, picks an entry other than the current one and leaves the sheet either by a click in the
// name field and then OK, or by OK at once. The fixture's helpers find the single rate, read what
// it keeps for a named pop-up, and choose a usable row from the bottom of a pop-up's list. Each
// round starts from saved books and ends with a save and reopen, so the edited flag and the value
// read back come from that round's pick alone.
class VATRateSheetPicksWindowTest : public ApplicationFixture {
protected:
    VATRateSheetPicksWindowTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        booksPath = folder.filePath("Rates.books");
    }

    business::BusinessOfDocument& business() { return *dynamic_cast<business::BusinessOfDocument*>(books().business()); }
    // Null unless there is exactly one rate, so both no rate and a second rate fail the test's
    // checks against null.
    std::shared_ptr<business::GXVATRate> theRate()
    {
        const auto& rates = business().businessArrays().VATRateArray;
        return rates.size() == 1 ? rates.front() : nullptr;
    }
    // What the rate keeps of the pop-up's kind.
    std::optional<long> kept(const std::string& popup)
    {
        const auto rate = theRate();
        // With no single rate the result is nullopt, which differs from any picked value and so
        // fails the later equality checks.
        if (!rate) return std::nullopt;
        if (popup == "VATPaidAccountId") return rate->accountIdPaid();
        if (popup == "VATReceivedAccountId") return rate->accountIdReceived();
        if (popup == "VATReconciledAccountId") return rate->accountIdReconciled();
        // Any name but the three account pop-ups falls through to the category, so a misspelt
        // account pop-up name would read the category.
        return rate->categoryInvoicedNotYetReceived();
    }
    // An entry other than the one shown, from the end of the list so that
    // each pick moves on.
    static int anotherEntry(const QComboBox& popup)
    {
        const QAbstractItemModel* model = popup.model();
        // Walks from the last row up and returns the first row that is not current, has text and
        // is both selectable and enabled; with three usable rows and row 2 current it returns row
        // 1, and on the next round of the same pop-up, with row 1 current, it returns row 2.
        for (int row = popup.count() - 1; row >= 0; --row) {
            const Qt::ItemFlags flags = model->flags(model->index(row, popup.modelColumn()));
            if (row != popup.currentIndex() && !popup.itemText(row).isEmpty() && (flags & Qt::ItemIsSelectable)
                && (flags & Qt::ItemIsEnabled))
                return row;
        }
        // No other usable row, as in a list of one, gives -1, which the test rejects.
        return -1;
    }
};

TEST_F(VATRateSheetPicksWindowTest, AnAccountOrCategoryPickedOnTheRatesSheetIsKeptHoweverThePersonGoesOn)
{
    controller.makeNewDocument(false);
    settle();
    // Debts the rate can be moved to.
    makeAccount(books(), "Owed to the state", 2);
    makeAccount(books(), "Owed to the region", 2);
    auto* setup = showPage<business::GXBusinessSetupViewController>("VAT Rates", 2);
    ASSERT_NE(setup, nullptr);
    choose("NEWOBJECTMENUITEM");
    ASSERT_TRUE(setup->VATRateSheet() && setup->VATRateSheet()->isVisible());
    {
        QWidget& sheet = *setup->VATRateSheet();
        typeInto(outlet(sheet, "nameField"), "Standard");
        typeInto(outlet(sheet, "rateField"), "21");
        typeInto(outlet(sheet, "fiscalField"), "100");
        click(sheet, "OKButton");
        settle();
    }
    ASSERT_NE(theRate(), nullptr);

    struct Case {
        const char* popup;
        bool okAtOnce;
    };
    const Case cases[] = {
        {"VATPaidAccountId", false},        {"VATPaidAccountId", true},
        {"VATReceivedAccountId", false},    {"VATReceivedAccountId", true},
        {"VATReconciledAccountId", false},  {"VATReconciledAccountId", true},
        {"VATInvoicedNotYetReceivedCategory", false}, {"VATInvoicedNotYetReceivedCategory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + (c.okAtOnce ? ", OK at once" : ", then the name field"));
        // Saving first leaves the books unedited, so the edited check after OK can only be met by
        // this round's pick.
        ASSERT_TRUE(controller.save(window()));
        settle();
        ASSERT_FALSE(books().isDocumentEdited());
        // A double click on the rate's row opens its sheet.
        QTableWidget* table = setup->VATRateTable();
        ASSERT_EQ(table->rowCount(), 1);
        doubleClickThroughWindow(table->viewport(), table->visualItemRect(table->item(0, 0)).center());
        settle();
        ASSERT_TRUE(setup->VATRateSheet() && setup->VATRateSheet()->isVisible());
        QWidget& sheet = *setup->VATRateSheet();
        QApplication::setActiveWindow(&sheet);
        settle();
        auto* popup = outlet<CPopupList>(sheet, c.popup);
        ASSERT_TRUE(popup->isEnabled());
        const int at = anotherEntry(*popup);
        ASSERT_GE(at, 0) << "nothing else to pick";
        const QString entry = popup->itemText(at);
        clickPopupEntry(popup, entry);
        const std::optional<long> picked = popup->objectValue();
        ASSERT_TRUE(picked.has_value()) << entry.toStdString();
        // A pick equal to what the rate already keeps would let the checks after OK pass with
        // nothing stored, so such a round stops here.
        ASSERT_NE(picked, kept(c.popup)) << "the pick would change nothing";
        if (!c.okAtOnce) {
            // The click in the name field takes the focus away from the pop-up before OK; the
            // pop-up must still show the entry picked.
            clickThroughWindow(outlet(sheet, "nameField"), {10, 5});
            EXPECT_EQ(popup->currentText(), entry);
        }
        clickThroughWindow(outlet(sheet, "OKButton"), {10, 5});
        settle();
        ASSERT_FALSE(sheet.isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        EXPECT_TRUE(books().isDocumentEdited());
        EXPECT_EQ(kept(c.popup), picked) << entry.toStdString();

        // The read-back after the reopen checks that the value reached the saved file, not only
        // the books in memory.
        saveAndReopen();
        EXPECT_EQ(kept(c.popup), picked) << "read back: " << entry.toStdString();
        // The page is looked up again after the reopen, and the next round uses this pointer for
        // its table and sheet.
        setup = showPage<business::GXBusinessSetupViewController>("VAT Rates", 2);
        ASSERT_NE(setup, nullptr);
    }
}

} // namespace
} // namespace ch
