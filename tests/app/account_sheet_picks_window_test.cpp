// The new-account sheet in the application's window: a type, currency or
// default category picked from its pop-up with the mouse is what the new
// account keeps, whether the person then clicks another field or OK at once,
// and the books read it back after a save.

#include <QComboBox>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../ui/popup_clicks.h"
#include "../ui/sheets/sheet_test_support.h"
#include "app_test_steps.h"
#include "document/MyDocument.h"
#include "model/CAccount.h"
#include "platform/core/localized_strings.h"
#include "ui/MainToolbar.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/CPopupWindowAncestor.h"

namespace ch {
namespace {

using namespace ch::test;

// The application fixture with the assistant off again and the books' path in the test's folder.
class AccountSheetPicksWindowTest : public ApplicationFixture {
protected:
    AccountSheetPicksWindowTest()
    {
        // The fixture's first-start defaults turn the new-document assistant on, and this turns it
        // back off before any document is made.
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        // The fixture's file chooser answers this path, so the first save of the untitled books
        // writes here and saveAndReopen opens it again.
        booksPath = folder.filePath("Accounts.books");
    }
};

TEST_F(AccountSheetPicksWindowTest, ATypeCurrencyOrCategoryPickedIsWhatTheNewAccountKeeps)
{
    controller.makeNewDocument(false);
    settle();
    ASSERT_NE(makeCurrency(books(), "USD", "US Dollar", 0.9), nullptr);
    makeExpenseCategory(books(), "Groceries");

    // One pick: the pop-up's outlet name, the entry to click, how the account's stored id is read
    // back, and whether OK follows the pick at once or comes after a click on the name field.
    struct Case {
        const char* popup;
        std::string entry; // the start of the entry's text
        std::function<long(const CAccount&)> kept;
        bool okAtOnce;
    };
    // Each reader widens the account's field to long so it compares with the pop-up's objectValue.
    const auto type = [](const CAccount& account) { return static_cast<long>(account.Get_mAccountTypeId()); };
    const auto currency = [](const CAccount& account) { return static_cast<long>(account.Get_mCurrency()); };
    const auto category = [](const CAccount& account) { return static_cast<long>(account.Get_mDefaultExpenseTypeId()); };
    const Case cases[] = {
        {"accountTypePopup", localized("Debt"), type, false},
        {"accountTypePopup", localized("Debt"), type, true},
        {"currencyPopup", "USD", currency, false},
        {"currencyPopup", "USD", currency, true},
        {"defaultExpensetypePopup", "Groceries", category, false},
        {"defaultExpensetypePopup", "Groceries", category, true},
    };
    // Filled in the order of cases, so made[i] belongs to cases[i], which the check after
    // reopening relies on.
    std::vector<std::pair<std::string, long>> made; // account, picked id
    for (const Case& c : cases) {
        // The names run from "Account 1" to "Account 6" by made's size, so each case's account can
        // be found by its name alone.
        const std::string name = "Account " + std::to_string(made.size() + 1);
        SCOPED_TRACE(std::string(c.popup) + (c.okAtOnce ? ", OK at once" : ", then the name field"));
        // Saving before each sheet lets isDocumentEdited below reflect this sheet's OK.
        ASSERT_TRUE(controller.save(window()));
        settle();
        frame().toolbar().itemAction("newAccount")->trigger();
        settle();
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        // Made active as the desktop would make it, so the typing and clicks below reach the
        // sheet.
        QApplication::setActiveWindow(sheet);
        settle();
        typeInto(outlet(*sheet, "nameField"), QString::fromStdString(name));
        // Every case needs a type; the type's own case picks it.
        auto* types = outlet<CPopupList>(*sheet, "accountTypePopup");
        // The currency and category cases set the type first; the type case sets it with its own
        // pick.
        if (std::string_view(c.popup) != "accountTypePopup")
            clickPopupEntry(types, QString::fromStdString(localized("OwnProperty")));
        auto* popup = outlet<CPopupList>(*sheet, c.popup);
        const int at = popup->findText(QString::fromStdString(c.entry), Qt::MatchStartsWith);
        ASSERT_GE(at, 0) << c.entry;
        const QString entry = popup->itemText(at);
        // Picking the entry already shown would pass without testing anything.
        ASSERT_NE(popup->currentText(), entry) << "the pick would change nothing";
        clickPopupEntry(popup, entry);
        // Read right after the click, while focus is still on the pop-up, and compared with the
        // account after OK.
        const std::optional<long> picked = popup->objectValue();
        ASSERT_TRUE(picked.has_value());
        if (!c.okAtOnce) {
            // The click on the name field moves focus out of the pop-up, and the shown entry must
            // survive that.
            clickThroughWindow(outlet(*sheet, "nameField"), {10, 5});
            EXPECT_EQ(popup->currentText(), entry);
        }
        clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        settle();
        // When the sheet stays open, the alerts' numbers are printed with the failure.
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        EXPECT_TRUE(books().isDocumentEdited());
        const CAccount* account = books().getAccountForName(name);
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(c.kept(*account), *picked) << entry.toStdString();
        made.emplace_back(name, *picked);
    }
    // Saved, closed and opened again from booksPath, so the ids below come from the file.
    saveAndReopen();
    // The same index reads made and cases, since both hold the cases in one order.
    for (std::size_t i = 0; i < made.size(); ++i) {
        const CAccount* account = books().getAccountForName(made[i].first);
        ASSERT_NE(account, nullptr) << made[i].first;
        EXPECT_EQ(cases[i].kept(*account), made[i].second) << made[i].first << " " << cases[i].popup;
    }
}

} // namespace
} // namespace ch
