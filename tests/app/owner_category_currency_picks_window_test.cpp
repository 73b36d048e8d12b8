// The account sheet's owner, the owner sheet, the category sheet and the
// currency and share sheets in the application's window: an entry picked
// from a pop-up with the mouse is what the object keeps, whether the person
// then clicks another field or OK at once, the books are marked edited, and
// they read it back after a save. Each sheet is opened as a person opens it:
// a toolbar item, a menu item by its title, a page's button or a double
// click on the object's row.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../ui/popup_clicks.h"
#include "../ui/sheets/sheet_test_support.h"
#include "app_test_steps.h"
#include "bridge/CAcoWItem.h"
#include "business/views/GXOwnerViewController.h"
#include "document/MyDocument.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "model/CAccType.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CExpenseType.h"
#include "model/CMasterExpenseType.h"
#include "platform/core/localized_strings.h"
#include "platform/gui/localized_text.h"
#include "ui/GXGradientOutlineView.h"
#include "ui/MainToolbar.h"
#include "ui/controls/CPopupList.h"
#include "ui/pages/AccountCategoryPage.h"
#include "ui/pages/GXCurrencyTableViewController.h"
#include "ui/sheets/CPopupWindowAncestor.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;

// What a pop-up's entry names, to find its id in the books by that name.
enum class Listed { Account, Category, Group, Currency, Owner };

struct Case {
    std::string what; // the object and the field, as the report says it
    // Opens the sheet as a person does and types what it needs; null when
    // no sheet came.
    std::function<CPopupWindowAncestor*()> open;
    const char* popup;
    Listed listed;
    std::string entry; // the start of the entry's text
    const char* then;  // the field clicked after the pick; null: OK at once
    // The id the object holds for the field, read from the books.
    std::function<std::optional<long>()> kept;
};

class SheetPopupPicksWindowTest : public ApplicationFixture {
protected:
    SheetPopupPicksWindowTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        booksPath = folder.filePath("Picks.books");
    }

    // New books with a second currency, income and expense categories, a
    // savings account and, when named, owners each holding a profit-and-loss
    // account "<owner> receipts" and a debt "<owner> loan".
    void newBooks(const std::vector<std::string>& owners = {})
    {
        controller.makeNewDocument(false);
        settle();
        ASSERT_NE(makeCurrency(books(), "USD", "US Dollar", 0.9), nullptr);
        for (const char* name : {"Fees", "Royalties"}) {
            arguments::CategoryParameters income;
            income.name = name;
            income.mParentId = 0;
            income.mMasterTypeId = 0;
            ASSERT_GT(books().commandExecutor().executeCommand(15, nullptr, income), 0);
        }
        ASSERT_GT(makeExpenseCategory(books(), "Groceries"), 0);
        ASSERT_GT(makeExpenseCategory(books(), "Levies"), 0);
        ASSERT_GT(makeAccount(books(), "Savings", 1), 0);
        const CAccType* debts = books().getAccountTypeForName(localized("Debt"));
        ASSERT_NE(debts, nullptr);
        for (const std::string& owner : owners) {
            ASSERT_NO_FATAL_FAILURE(newOwnerInItsSheet(owner));
            const long id = ownerId(owner).value_or(-1);
            for (const auto& [suffix, type] : {std::pair{" receipts", 3L}, std::pair{" loan", long(debts->Get_Id())}}) {
                const arguments::AccountArguments account(-1, owner + suffix, std::string(), type, std::nullopt,
                                                          std::nullopt, id, std::nullopt, std::nullopt, 100.0,
                                                          std::nullopt);
                ASSERT_GT(books().commandExecutor().executeCommand(13, nullptr, account), 0) << owner << suffix;
            }
        }
    }

    // The owners' page, Books > New, the name typed, OK.
    void newOwnerInItsSheet(const std::string& name)
    {
        showPage(localized("OWNERBUTTON"), 1);
        choose(localizedText("NEWOBJECTMENUITEM"));
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "nameField"), QString::fromStdString(name));
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    }

    std::optional<long> ownerId(const std::string& name)
    {
        const std::shared_ptr<CAcoWItem> owner = books().getAccountOwnerItemForName(name);
        return owner && owner->getId() ? std::optional<long>(*owner->getId()) : std::nullopt;
    }

    // The id in the books of what an entry names: "USD : US Dollar" names
    // the currency USD.
    std::optional<long> idOf(Listed listed, const std::string& name)
    {
        switch (listed) {
        case Listed::Account:
            if (const CAccount* account = books().getAccountForName(name)) return account->Get_Id();
            break;
        case Listed::Category:
            if (const CExpenseType* category = books().getExpenseTypeForName(name)) return category->Get_Id();
            break;
        case Listed::Group:
            if (const CMasterExpenseType* group = books().getMasterExpenseTypeForName(name)) return group->Get_Id();
            break;
        case Listed::Currency:
            if (const CCurrency* currency = books().getCurrencyForSymbol(name.substr(0, name.find(' '))))
                return currency->Get_Id();
            break;
        case Listed::Owner:
            return ownerId(name);
        }
        return std::nullopt;
    }

    // The sheet the last action opened, made the active window.
    CPopupWindowAncestor* openedSheet()
    {
        settle();
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        if (!sheet || !sheet->isVisible()) return nullptr;
        QApplication::setActiveWindow(sheet);
        settle();
        return sheet;
    }

    // A double click on the cell of the table that shows `text`.
    CPopupWindowAncestor* doubleClickRowShowing(QAbstractItemView* table, const std::string& text)
    {
        if (!table) return nullptr;
        QAbstractItemModel& model = *table->model();
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                if (model.index(row, column).data().toString().toStdString() == text) {
                    const QModelIndex cell = model.index(row, column);
                    table->scrollTo(cell);
                    clickThroughWindow(table->viewport(), table->visualRect(cell).center());
                    doubleClickThroughWindow(table->viewport(), table->visualRect(cell).center());
                    return openedSheet();
                }
        ADD_FAILURE() << "no row shows " << text;
        return nullptr;
    }

    // A new currency or share from the button of its page (the title's
    // key), the symbol and the name typed.
    CPopupWindowAncestor* addedOnPage(const char* page, const QString& symbol, const QString& name)
    {
        auto* shown = showPage<GXCurrencyTableViewController>(localized(page), 1);
        if (!shown) return nullptr;
        clickThroughWindow(shown->controlledView()->findChild<QPushButton*>("addAccountButton"), {5, 5});
        CPopupWindowAncestor* sheet = openedSheet();
        if (!sheet) return nullptr;
        typeInto(outlet(*sheet, "symbolField"), symbol);
        typeInto(outlet(*sheet, "fullNameField"), name);
        return sheet;
    }

    // The sheet of a currency or share from a double click on its row.
    std::function<CPopupWindowAncestor*()> modifiedOnPage(const char* page, std::string symbol)
    {
        return [this, page, symbol]() -> CPopupWindowAncestor* {
            auto* shown = showPage<GXCurrencyTableViewController>(localized(page), 1);
            return shown ? doubleClickRowShowing(shown->table(), symbol) : nullptr;
        };
    }

    // The share sheet as a person opens it: the shares page's button for a
    // new share (symbol and name typed), a double click on its row to modify it.
    std::function<CPopupWindowAncestor*()> shareAdded(std::string symbol)
    {
        return [this, symbol] {
            return addedOnPage("SHAREBUTTON", QString::fromStdString(symbol),
                               QString::fromStdString("Share " + symbol));
        };
    }
    std::function<CPopupWindowAncestor*()> shareModified(std::string symbol)
    {
        return modifiedOnPage("SHAREBUTTON", std::move(symbol));
    }

    // What the currency or share of that symbol holds in the field, read
    // from the books.
    using CurrencyField = ObjectIdT (CCurrency::*)() const;
    std::function<std::optional<long>()> heldBy(std::string symbol, CurrencyField field)
    {
        return [this, symbol, field]() -> std::optional<long> {
            const CCurrency* currency = books().getCurrencyForSymbol(symbol);
            return currency ? std::optional<long>((currency->*field)()) : std::nullopt;
        };
    }

    // A category group made by its command, of `kind` (0 income, 1
    // expenses), under `parent` when one is given; its id.
    long makeGroup(const char* name, int kind, std::optional<long> parent = std::nullopt)
    {
        arguments::CategoryGroupParameters group;
        group.idKey = -1;
        group.name = name;
        group.mMasterType = kind;
        group.mParentId = parent;
        return books().commandExecutor().executeCommand(17, nullptr, group);
    }

    std::optional<long> parentOf(const std::string& group)
    {
        const CMasterExpenseType* found = books().getMasterExpenseTypeForName(group);
        return found ? std::optional<long>(found->Get_mParentId()) : std::nullopt;
    }

    // The group sheet from the side bar: the group's page shown, the item
    // of its menu tagged `tag` chosen (New, New group inside), the name typed.
    std::function<CPopupWindowAncestor*()> groupFromMenu(std::string group, int tag, std::string name)
    {
        return [this, group, tag, name]() -> CPopupWindowAncestor* {
            showPage(group, -1);
            chooseSideBarItem(NodeMenu::Category, tag);
            CPopupWindowAncestor* sheet = openedSheet();
            if (sheet) typeInto(outlet(*sheet, "nameField"), QString::fromStdString(name));
            return sheet;
        };
    }

    // The group sheet from a double click on the group's row in the side bar.
    std::function<CPopupWindowAncestor*()> groupModified(std::string group)
    {
        return [this, group]() -> CPopupWindowAncestor* {
            showPage(group, -1);
            GXGradientOutlineView& outline = *frame().v2Layout().sideBarView()->outline();
            const QModelIndex row = openAndFindSideBarRow(frame().sideBarController().outlineModel(), group, -1);
            if (!row.isValid()) return nullptr;
            outline.scrollTo(row);
            doubleClickThroughWindow(outline.viewport(), outline.visualRect(row).center());
            return openedSheet();
        };
    }

    // Each case on books saved before it: the entry clicked, then the other
    // field or OK; what the object keeps after OK, and after a save and
    // reopening (the last pick of each object's field).
    void runCases(const std::vector<Case>& cases)
    {
        std::map<std::string, std::pair<const Case*, long>> picked;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what + ": " + c.entry + (c.then ? std::string(", then ") + c.then : ", OK at once"));
            ASSERT_TRUE(controller.save(window()));
            settle();
            ASSERT_FALSE(books().isDocumentEdited());
            CPopupWindowAncestor* sheet = c.open();
            ASSERT_NE(sheet, nullptr) << "no sheet";
            auto* popup = outlet<CPopupList>(*sheet, c.popup);
            ASSERT_TRUE(popup->isEnabled());
            const int at = popup->findText(QString::fromStdString(c.entry), Qt::MatchStartsWith);
            ASSERT_GE(at, 0) << "not listed";
            const QString entry = popup->itemText(at);
            ASSERT_NE(popup->currentText(), entry) << "the pick would change nothing";
            const std::optional<long> expected = idOf(c.listed, entry.toStdString());
            ASSERT_TRUE(expected.has_value()) << entry.toStdString();
            clickPopupEntry(popup, entry);
            if (c.then) {
                clickThroughWindow(outlet(*sheet, c.then), {10, 5});
                EXPECT_EQ(popup->currentText(), entry) << "after leaving the pop-up";
            }
            clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
            settle();
            ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
            EXPECT_TRUE(books().isDocumentEdited());
            EXPECT_EQ(c.kept(), expected) << entry.toStdString();
            picked[c.what] = {&c, *expected};
        }
        saveAndReopen();
        for (const auto& [what, last] : picked) EXPECT_EQ(last.first->kept(), last.second) << what << " reopened";
    }
};

// The account sheet from the toolbar (a new account) and from a double click
// on the account's row (the account modified): the owner picked owns it.
TEST_F(SheetPopupPicksWindowTest, AnOwnerPickedOnTheAccountSheetOwnsTheAccount)
{
    ASSERT_NO_FATAL_FAILURE(newBooks({"Brightwater", "Oakridge"}));
    const auto newAccount = [this](const char* name) {
        return [this, name]() -> CPopupWindowAncestor* {
            frame().toolbar().itemAction("newAccount")->trigger();
            CPopupWindowAncestor* sheet = openedSheet();
            if (!sheet) return nullptr;
            typeInto(outlet(*sheet, "nameField"), name);
            clickPopupEntry(outlet<CPopupList>(*sheet, "accountTypePopup"),
                            QString::fromStdString(localized("OwnProperty")));
            return sheet;
        };
    };
    const auto savings = [this]() -> CPopupWindowAncestor* {
        auto* page = showPage<AccountCategoryPage>(localized("OwnProperty"), -1);
        return page ? doubleClickRowShowing(page->upperTable(), "Savings") : nullptr;
    };
    const auto ownerOf = [this](const char* name) {
        return [this, name]() -> std::optional<long> {
            const CAccount* account = books().getAccountForName(name);
            return account ? std::optional<long>(account->Get_mAccountOwnerId()) : std::nullopt;
        };
    };
    runCases({
        {"Vault's owner", newAccount("Vault"), "ownerPopup", Listed::Owner, "Brightwater", "nameField", ownerOf("Vault")},
        {"Till's owner", newAccount("Till"), "ownerPopup", Listed::Owner, "Oakridge", nullptr, ownerOf("Till")},
        {"Savings' owner", savings, "ownerPopup", Listed::Owner, "Brightwater", "descriptionField", ownerOf("Savings")},
        {"Savings' owner", savings, "ownerPopup", Listed::Owner, "Oakridge", nullptr, ownerOf("Savings")},
    });
}

// The owner sheet from Books > New on the owners' page, with the owner's
// accounts to be made: the category its payments or invoices are booked on.
// Opened again by a double click on the owner's row, its accounts chosen:
// each account picked among the owner's own.
TEST_F(SheetPopupPicksWindowTest, AnAccountOrCategoryPickedOnTheOwnerSheetIsTheOwners)
{
    ASSERT_NO_FATAL_FAILURE(newBooks({"Brightwater", "Oakridge"}));
    // A new owner of that name, the check ticked.
    const auto newOwner = [this](const char* name, const char* check) {
        return [this, name, check]() -> CPopupWindowAncestor* {
            showPage(localized("OWNERBUTTON"), 1);
            choose(localizedText("NEWOBJECTMENUITEM"));
            CPopupWindowAncestor* sheet = openedSheet();
            if (!sheet) return nullptr;
            typeInto(outlet(*sheet, "nameField"), name);
            clickThroughWindow(outlet<QCheckBox>(*sheet, check), {5, 5});
            return sheet;
        };
    };
    // The owner's sheet, the check ticked.
    const auto modified = [this](const char* name, const char* check) {
        return [this, name, check]() -> CPopupWindowAncestor* {
            auto* page = showPage<Owners>(localized("OWNERBUTTON"), 1);
            CPopupWindowAncestor* sheet = page ? doubleClickRowShowing(page->ownerTable(Owners::Tab::Owners), name)
                                               : nullptr;
            if (!sheet) return nullptr;
            clickThroughWindow(outlet<QCheckBox>(*sheet, check), {5, 5});
            return sheet;
        };
    };
    using Field = std::optional<long> (CAcoWItem::*)() const;
    const auto held = [this](const char* name, Field field) {
        return [this, name, field]() -> std::optional<long> {
            const std::shared_ptr<CAcoWItem> owner = books().getAccountOwnerItemForName(name);
            return owner ? ((*owner).*field)() : std::nullopt;
        };
    };
    const char* customers = "createCustomerAccountsCheck";
    const char* suppliers = "createSupplierAccountsCheck";
    const char* ownCustomers = "selectCustomerAccountsCheck";
    const char* ownSuppliers = "selectSupplierAccountsCheck";
    runCases({
        {"Ashgrove's payment category", newOwner("Ashgrove", customers), "customerPaymentCategoryPopup",
         Listed::Category, "Royalties", "nameField", held("Ashgrove", &CAcoWItem::customerPaymentCategory)},
        {"Birchfield's payment category", newOwner("Birchfield", customers), "customerPaymentCategoryPopup",
         Listed::Category, "Fees", nullptr, held("Birchfield", &CAcoWItem::customerPaymentCategory)},
        {"Cedar's invoice category", newOwner("Cedar", suppliers), "supplierInvoiceCategoryPopup", Listed::Category,
         "Levies", "firstNameField", held("Cedar", &CAcoWItem::supplierInvoiceCategory)},
        {"Dunmore's invoice category", newOwner("Dunmore", suppliers), "supplierInvoiceCategoryPopup",
         Listed::Category, "Groceries", nullptr, held("Dunmore", &CAcoWItem::supplierInvoiceCategory)},
        {"Brightwater's debtor account", modified("Brightwater", ownCustomers), "debtorAccountPopup",
         Listed::Account, "Brightwater receipts", "nameField", held("Brightwater", &CAcoWItem::debitorAccount)},
        {"Oakridge's debtor account", modified("Oakridge", ownCustomers), "debtorAccountPopup", Listed::Account,
         "Oakridge receipts", nullptr, held("Oakridge", &CAcoWItem::debitorAccount)},
        {"Brightwater's open invoices account", modified("Brightwater", ownCustomers), "debtorInvoiceAccountPopup",
         Listed::Account, "Brightwater receipts", "phoneField", held("Brightwater", &CAcoWItem::openDebitInvoiceAccount)},
        {"Oakridge's open invoices account", modified("Oakridge", ownCustomers), "debtorInvoiceAccountPopup",
         Listed::Account, "Oakridge receipts", nullptr, held("Oakridge", &CAcoWItem::openDebitInvoiceAccount)},
        {"Brightwater's creditor account", modified("Brightwater", ownSuppliers), "creditorAccountPopup",
         Listed::Account, "Brightwater receipts", "nameField", held("Brightwater", &CAcoWItem::creditorAccount)},
        {"Oakridge's creditor account", modified("Oakridge", ownSuppliers), "creditorAccountPopup", Listed::Account,
         "Oakridge receipts", nullptr, held("Oakridge", &CAcoWItem::creditorAccount)},
        {"Brightwater's open bills account", modified("Brightwater", ownSuppliers), "creditorInvoiceAccountPopup",
         Listed::Account, "Brightwater loan", "eMailField", held("Brightwater", &CAcoWItem::openCreditInvoiceAccount)},
        {"Oakridge's open bills account", modified("Oakridge", ownSuppliers), "creditorInvoiceAccountPopup",
         Listed::Account, "Oakridge loan", nullptr, held("Oakridge", &CAcoWItem::openCreditInvoiceAccount)},
        {"Ashgrove's payment category", modified("Ashgrove", ownCustomers), "customerPaymentCategoryPopup",
         Listed::Category, "Fees", "nameField", held("Ashgrove", &CAcoWItem::customerPaymentCategory)},
        {"Cedar's invoice category", modified("Cedar", ownSuppliers), "supplierInvoiceCategoryPopup",
         Listed::Category, "Groceries", nullptr, held("Cedar", &CAcoWItem::supplierInvoiceCategory)},
    });
}

// The category sheet from the toolbar and from Books > New Category (a new
// category), and from a double click on the category's row on its group's
// page (the category modified): the group picked holds it.
TEST_F(SheetPopupPicksWindowTest, AGroupPickedOnTheCategorySheetHoldsTheCategory)
{
    ASSERT_NO_FATAL_FAILURE(newBooks());
    const auto fromToolbar = [this](const char* name) {
        return [this, name]() -> CPopupWindowAncestor* {
            frame().toolbar().itemAction("newCategory")->trigger();
            CPopupWindowAncestor* sheet = openedSheet();
            if (sheet) typeInto(outlet(*sheet, "nameField"), name);
            return sheet;
        };
    };
    const auto fromMenu = [this](const char* name) {
        return [this, name]() -> CPopupWindowAncestor* {
            choose(localizedText("NEWREASONBUTTON"));
            CPopupWindowAncestor* sheet = openedSheet();
            if (sheet) typeInto(outlet(*sheet, "nameField"), name);
            return sheet;
        };
    };
    const auto modified = [this](const char* group, const char* name) {
        return [this, group, name]() -> CPopupWindowAncestor* {
            auto* page = showPage<AccountCategoryPage>(localized(group), -1);
            return page ? doubleClickRowShowing(page->upperTable(), name) : nullptr;
        };
    };
    const auto groupOf = [this](const char* name) {
        return [this, name]() -> std::optional<long> {
            const CExpenseType* category = books().getExpenseTypeForName(name);
            const CMasterExpenseType* group = category ? category->Get_mMasterExpensetypePtr() : nullptr;
            return group ? std::optional<long>(group->Get_Id()) : std::nullopt;
        };
    };
    const std::string income = localized("incomeMxpTName");
    const std::string expenses = localized("expenseMxpTName");
    runCases({
        {"Tips' group", fromToolbar("Tips"), "masterTypeField", Listed::Group, income, "descriptionField",
         groupOf("Tips")},
        {"Rent's group", fromToolbar("Rent"), "masterTypeField", Listed::Group, expenses, nullptr, groupOf("Rent")},
        {"Prizes' group", fromMenu("Prizes"), "masterTypeField", Listed::Group, income, "nameField",
         groupOf("Prizes")},
        {"Postage's group", fromMenu("Postage"), "masterTypeField", Listed::Group, expenses, nullptr,
         groupOf("Postage")},
        {"Levies' group", modified("expenseMxpTName", "Levies"), "masterTypeField", Listed::Group, income,
         "descriptionField", groupOf("Levies")},
        {"Royalties' group", modified("incomeMxpTName", "Royalties"), "masterTypeField", Listed::Group, expenses,
         nullptr, groupOf("Royalties")},
    });
}

// The currency sheet from the currencies page's button (a new currency) and
// from a double click on the currency's row (modified): the account and the
// category its rate differences go to.
TEST_F(SheetPopupPicksWindowTest, AnAccountOrCategoryPickedOnTheCurrencySheetIsTheCurrencys)
{
    ASSERT_NO_FATAL_FAILURE(newBooks({"Brightwater"}));
    const auto added = [this](const char* symbol) {
        return [this, symbol]() -> CPopupWindowAncestor* {
            CPopupWindowAncestor* sheet = addedOnPage("CURRENCYBUTTON", symbol, QStringLiteral("Currency ") + symbol);
            if (sheet) typeInto(outlet(*sheet, "conversionFactorField"), "1.25");
            return sheet;
        };
    };
    const auto modified = [this](const char* symbol) { return modifiedOnPage("CURRENCYBUTTON", symbol); };
    // The books price a currency in the home currency, whatever base it
    // names: the base is shown, not chosen, and a click opens no list.
    for (const std::function<CPopupWindowAncestor*()>& open :
         std::vector<std::function<CPopupWindowAncestor*()>>{added("GBP"), modified("USD")}) {
        CPopupWindowAncestor* sheet = open();
        ASSERT_NE(sheet, nullptr);
        auto* base = outlet<CPopupList>(*sheet, "baseCurrencyPopup");
        EXPECT_EQ(base->objectValue(), idOf(Listed::Currency, "EUR"));
        clickThroughWindow(base, popupOpeningPoint(*base));
        EXPECT_FALSE(base->view()->isVisible());
        click(*sheet, "CancelButton");
        settle();
    }

    runCases({
        {"JPY's difference account", added("JPY"), "fluctuationsPLAccountPopup", Listed::Account,
         "Brightwater receipts", "symbolField", heldBy("JPY", &CCurrency::Get_mDiffAccount)},
        {"SEK's difference account", added("SEK"), "fluctuationsPLAccountPopup", Listed::Account,
         "Brightwater receipts", nullptr, heldBy("SEK", &CCurrency::Get_mDiffAccount)},
        {"NOK's difference category", added("NOK"), "fluctuationsReasonsPopup", Listed::Category, "Royalties",
         "internetSymbol", heldBy("NOK", &CCurrency::Get_mDiffExpType)},
        {"DKK's difference category", added("DKK"), "fluctuationsReasonsPopup", Listed::Category, "Levies", nullptr,
         heldBy("DKK", &CCurrency::Get_mDiffExpType)},
        {"USD's difference account", modified("USD"), "fluctuationsPLAccountPopup", Listed::Account,
         "Brightwater receipts", "fullNameField", heldBy("USD", &CCurrency::Get_mDiffAccount)},
        {"USD's difference category", modified("USD"), "fluctuationsReasonsPopup", Listed::Category, "Groceries",
         nullptr, heldBy("USD", &CCurrency::Get_mDiffExpType)},
    });
}

// The share sheet from the shares page's button: each account, category or
// currency a new share offers to choose. Its portfolio account is made with
// it, so that pop-up offers nothing: a click on it opens no list.
TEST_F(SheetPopupPicksWindowTest, AnAccountCategoryOrCurrencyPickedOnTheShareSheetIsTheShares)
{
    ASSERT_NO_FATAL_FAILURE(newBooks({"Brightwater"}));

    {
        CPopupWindowAncestor* sheet = shareAdded("PORT")();
        ASSERT_NE(sheet, nullptr);
        auto* portfolio = outlet<CPopupList>(*sheet, "portfolioAccountPopup");
        clickThroughWindow(portfolio, popupOpeningPoint(*portfolio));
        EXPECT_FALSE(portfolio->view()->isVisible());
        click(*sheet, "CancelButton");
        settle();
    }

    runCases({
        {"ACME's base", shareAdded("ACME"), "baseCurrencyPopup", Listed::Currency, "USD", "fullNameField",
         heldBy("ACME", &CCurrency::Get_mBaseCurrency)},
        {"BOLT's base", shareAdded("BOLT"), "baseCurrencyPopup", Listed::Currency, "USD", nullptr,
         heldBy("BOLT", &CCurrency::Get_mBaseCurrency)},
        {"COGS's difference account", shareAdded("COGS"), "fluctuationsPLAccountPopup", Listed::Account,
         "Brightwater receipts", "symbolField", heldBy("COGS", &CCurrency::Get_mDiffAccount)},
        {"DYNA's difference category", shareAdded("DYNA"), "fluctuationsReasonsPopup", Listed::Category, "Levies",
         nullptr, heldBy("DYNA", &CCurrency::Get_mDiffExpType)},
        {"ECHO's commission account", shareAdded("ECHO"), "comissionPLAccountPopup", Listed::Account,
         "Brightwater receipts", "fullNameField", heldBy("ECHO", &CCurrency::Get_mComissionAccountId)},
        {"FLUX's commission account", shareAdded("FLUX"), "comissionPLAccountPopup", Listed::Account,
         "Brightwater receipts", nullptr, heldBy("FLUX", &CCurrency::Get_mComissionAccountId)},
        {"GRID's commission category", shareAdded("GRID"), "comissionReasonCodePopup", Listed::Category, "Levies",
         "internetSymbol", heldBy("GRID", &CCurrency::Get_mComissionExpenseTypeId)},
        {"HALO's commission category", shareAdded("HALO"), "comissionReasonCodePopup", Listed::Category, "Groceries",
         nullptr, heldBy("HALO", &CCurrency::Get_mComissionExpenseTypeId)},
        {"IRIS's dividend source", shareAdded("IRIS"), "dividendSourceAccountPopup", Listed::Account,
         "Brightwater receipts", "symbolField", heldBy("IRIS", &CCurrency::Get_mDividentAccountIdFrom)},
        {"JADE's dividend source", shareAdded("JADE"), "dividendSourceAccountPopup", Listed::Account,
         "Brightwater receipts", nullptr, heldBy("JADE", &CCurrency::Get_mDividentAccountIdFrom)},
        {"KILN's dividend account", shareAdded("KILN"), "dividendDestinationPLAccountPopup", Listed::Account, "Savings",
         "fullNameField", heldBy("KILN", &CCurrency::Get_mDividentAccountIdTo)},
        {"LUME's dividend account", shareAdded("LUME"), "dividendDestinationPLAccountPopup", Listed::Account, "Savings",
         nullptr, heldBy("LUME", &CCurrency::Get_mDividentAccountIdTo)},
        {"MIST's dividend category", shareAdded("MIST"), "dividendReasonCodePopup", Listed::Category, "Royalties",
         "internetSymbol", heldBy("MIST", &CCurrency::Get_mDividentExpenseTypeId)},
        {"NOVA's dividend category", shareAdded("NOVA"), "dividendReasonCodePopup", Listed::Category, "Fees", nullptr,
         heldBy("NOVA", &CCurrency::Get_mDividentExpenseTypeId)},
    });
}

// The shares of the books, found by symbol or id, and a share made in its
// sheet.
class ShareSheetWindowTest : public SheetPopupPicksWindowTest {
protected:
    // The share of the books now open (a reopening makes new books).
    std::shared_ptr<CCurRItem> share(const std::function<bool(const CCurRItem&)>& which)
    {
        for (const std::shared_ptr<CCurRItem>& item : books().mShareArray())
            if (item && which(*item)) return item;
        return nullptr;
    }

    std::shared_ptr<CCurRItem> shareWithSymbol(const std::string& symbol)
    {
        return share([&](const CCurRItem& item) { return item.mShortName() == symbol; });
    }

    std::shared_ptr<CCurRItem> shareWithId(long id)
    {
        return share([&](const CCurRItem& item) { return item.getId() && *item.getId() == id; });
    }

    // A share made in its sheet, as it stands after OK.
    long newShareInItsSheet(const std::string& symbol)
    {
        CPopupWindowAncestor* sheet = shareAdded(symbol)();
        EXPECT_NE(sheet, nullptr);
        if (!sheet) return -1;
        clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        settle();
        EXPECT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        const std::shared_ptr<CCurRItem> made = shareWithSymbol(symbol);
        EXPECT_NE(made, nullptr) << symbol;
        return made && made->getId() ? *made->getId() : -1;
    }
};

// Each text a share's sheet offers to type, on a new share and on one
// modified: what was typed is what the share holds after OK, and after a
// save and reopening. The on-line symbol is typed for the price look-ups.
TEST_F(ShareSheetWindowTest, WhatIsTypedOnTheShareSheetIsKept)
{
    ASSERT_NO_FATAL_FAILURE(newBooks());
    const long acme = newShareInItsSheet("ACME");
    ASSERT_GT(acme, 0);
    ASSERT_TRUE(controller.save(window()));

    using Read = std::function<std::string(const CCurRItem&)>;
    const Read symbol = [](const CCurRItem& s) { return s.mShortName(); };
    const Read name = [](const CCurRItem& s) { return s.mDescription(); };
    const Read online = [](const CCurRItem& s) { return s.internetSymbol(); };
    const Read quantity = [](const CCurRItem& s) { return std::to_string(s.mConversionQuantity().value_or(-1)); };
    const Read factor = [](const CCurRItem& s) {
        return QString::number(s.mConversionFactor().value_or(-1.0), 'f', 4).toStdString();
    };
    struct Typed {
        std::string what;
        std::function<CPopupWindowAncestor*()> open;
        const char* field;
        std::string text;
        std::function<std::shared_ptr<CCurRItem>()> which;
        Read read;
        std::string expected;
    };
    const auto bySymbol = [this](std::string s) { return [this, s] { return shareWithSymbol(s); }; };
    const auto acmeShare = [this, acme] { return shareWithId(acme); };
    const std::vector<Typed> cases = {
        {"a new share's symbol", shareAdded("BOLT"), "symbolField", "BOLD", bySymbol("BOLD"), symbol, "BOLD"},
        {"a new share's name", shareAdded("COGS"), "fullNameField", "Cogs & Gears Ltd", bySymbol("COGS"), name,
         "Cogs & Gears Ltd"},
        {"a new share's on-line symbol", shareAdded("DYNA"), "internetSymbol", "DYNA.AS", bySymbol("DYNA"), online,
         "DYNA.AS"},
        {"a new share's quantity", shareAdded("ECHO"), "conversionQuantityField", "10", bySymbol("ECHO"), quantity,
         "10"},
        {"a new share's price", shareAdded("FLUX"), "conversionFactorField", "12.75", bySymbol("FLUX"), factor,
         "12.7500"},
        {"ACME's on-line symbol", shareModified("ACME"), "internetSymbol", "ACME.L", acmeShare, online, "ACME.L"},
        {"ACME's name", shareModified("ACME"), "fullNameField", "Acme Holdings", acmeShare, name, "Acme Holdings"},
        {"ACME's symbol", shareModified("ACME"), "symbolField", "ACMX", acmeShare, symbol, "ACMX"},
        {"ACME's on-line symbol", shareModified("ACMX"), "internetSymbol", "ACMX.PA", acmeShare, online, "ACMX.PA"},
    };
    std::map<std::string, const Typed*> last;
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.what + ": " + c.text);
        ASSERT_TRUE(controller.save(window()));
        settle();
        CPopupWindowAncestor* sheet = c.open();
        ASSERT_NE(sheet, nullptr) << "no sheet";
        QWidget* field = outlet(*sheet, c.field);
        ASSERT_TRUE(field->isEnabled());
        typeInto(field, QString::fromStdString(c.text));
        clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        settle();
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        EXPECT_TRUE(books().isDocumentEdited());
        const std::shared_ptr<CCurRItem> kept = c.which();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(c.read(*kept), c.expected);
        last[c.what] = &c;
    }
    saveAndReopen();
    for (const auto& [what, c] : last) {
        const std::shared_ptr<CCurRItem> kept = c->which();
        ASSERT_NE(kept, nullptr) << what << " reopened";
        EXPECT_EQ(c->read(*kept), c->expected) << what << " reopened";
    }
}

// The share sheet from a double click on the share's row: each account or
// category a share offers to choose again is what it keeps.
TEST_F(ShareSheetWindowTest, AnAccountOrCategoryPickedOnAModifiedShareIsTheShares)
{
    ASSERT_NO_FATAL_FAILURE(newBooks({"Brightwater"}));
    ASSERT_GT(newShareInItsSheet("ACME"), 0);
    runCases({
        {"ACME's difference account", shareModified("ACME"), "fluctuationsPLAccountPopup", Listed::Account,
         "Brightwater receipts", "fullNameField", heldBy("ACME", &CCurrency::Get_mDiffAccount)},
        {"ACME's difference category", shareModified("ACME"), "fluctuationsReasonsPopup", Listed::Category, "Levies",
         nullptr, heldBy("ACME", &CCurrency::Get_mDiffExpType)},
        {"ACME's commission account", shareModified("ACME"), "comissionPLAccountPopup", Listed::Account,
         "Brightwater receipts", "internetSymbol", heldBy("ACME", &CCurrency::Get_mComissionAccountId)},
        {"ACME's commission category", shareModified("ACME"), "comissionReasonCodePopup", Listed::Category,
         "Groceries", nullptr, heldBy("ACME", &CCurrency::Get_mComissionExpenseTypeId)},
        {"ACME's dividend source", shareModified("ACME"), "dividendSourceAccountPopup", Listed::Account,
         "Brightwater receipts", "symbolField", heldBy("ACME", &CCurrency::Get_mDividentAccountIdFrom)},
        {"ACME's dividend account", shareModified("ACME"), "dividendDestinationPLAccountPopup", Listed::Account,
         "Savings", nullptr, heldBy("ACME", &CCurrency::Get_mDividentAccountIdTo)},
        {"ACME's dividend category", shareModified("ACME"), "dividendReasonCodePopup", Listed::Category, "Royalties",
         "fullNameField", heldBy("ACME", &CCurrency::Get_mDividentExpenseTypeId)},
    });
}

// The category group sheet from the side bar: its menu's New group inside
// and New on a group's row (a new group), a double click on the row (the
// group modified). The group picked as parent, one of the same kind, holds
// the group.
TEST_F(SheetPopupPicksWindowTest, AGroupPickedAsParentOnTheGroupSheetHoldsTheGroup)
{
    ASSERT_NO_FATAL_FAILURE(newBooks());
    const std::string income = localized("incomeMxpTName");
    const std::string expenses = localized("expenseMxpTName");
    // A second top-level group of each kind, for a parent to move to.
    for (const auto& [name, kind] : {std::pair{"Household", 1}, std::pair{"Wages", 0}})
        ASSERT_GT(makeGroup(name, kind), 0) << name;
    constexpr int kNew = 1100, kNewGroupInside = 1106;
    const auto parentKept = [this](const char* name) { return [this, name] { return parentOf(name); }; };
    runCases({
        {"Travel's parent", groupFromMenu(expenses, kNewGroupInside, "Travel"), "parentTypeField", Listed::Group,
         "Household", "nameField", parentKept("Travel")},
        {"Gifts' parent", groupFromMenu(expenses, kNew, "Gifts"), "parentTypeField", Listed::Group, "Household",
         nullptr, parentKept("Gifts")},
        {"Bonus' parent", groupFromMenu(income, kNewGroupInside, "Bonus"), "parentTypeField", Listed::Group, "Wages",
         nullptr, parentKept("Bonus")},
        {"Travel's parent", groupModified("Travel"), "parentTypeField", Listed::Group, expenses, "nameField",
         parentKept("Travel")},
        {"Gifts' parent", groupModified("Gifts"), "parentTypeField", Listed::Group, "Travel", nullptr,
         parentKept("Gifts")},
        {"Bonus' parent", groupModified("Bonus"), "parentTypeField", Listed::Group, income, "nameField",
         parentKept("Bonus")},
    });
}

// A parent the group cannot go under, one of another kind or a group inside
// it, picked on the group sheet: OK says so and keeps the sheet open, where
// the pick used to be dropped without a word; Cancel then leaves the books
// as they were.
TEST_F(SheetPopupPicksWindowTest, AParentTheGroupCannotGoUnderIsRefusedOnTheGroupSheet)
{
    ASSERT_NO_FATAL_FAILURE(newBooks());
    constexpr long kParentRefused = 366;
    const std::string income = localized("incomeMxpTName");
    const std::string expenses = localized("expenseMxpTName");
    const long household = makeGroup("Household", 1);
    ASSERT_GT(household, 0);
    ASSERT_GT(makeGroup("Garden", 1, household), 0);
    constexpr int kNewGroupInside = 1106;
    struct Refused {
        std::string what;
        std::function<CPopupWindowAncestor*()> open;
        std::string entry;
    };
    const std::vector<Refused> cases = {
        {"a new expense group under the income group", groupFromMenu(expenses, kNewGroupInside, "Rent"), income},
        {"Garden, an expense group, under the income group", groupModified("Garden"), income},
        {"Household under Garden, its own sub-group", groupModified("Household"), "Garden"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(controller.save(window()));
        settle();
        const std::optional<long> gardensParent = parentOf("Garden");
        const std::optional<long> householdsParent = parentOf("Household");
        CPopupWindowAncestor* sheet = c.open();
        ASSERT_NE(sheet, nullptr) << "no sheet";
        auto* popup = outlet<CPopupList>(*sheet, "parentTypeField");
        const int at = popup->findText(QString::fromStdString(c.entry), Qt::MatchStartsWith);
        ASSERT_GE(at, 0) << "not listed";
        clickPopupEntry(popup, popup->itemText(at));
        environment.alerts().clear();
        clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        settle();
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{kParentRefused});
        ASSERT_TRUE(sheet->isVisible());
        clickThroughWindow(outlet(*sheet, "CancelButton"), {10, 5});
        settle();
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_FALSE(books().isDocumentEdited());
        EXPECT_EQ(books().getMasterExpenseTypeForName("Rent"), nullptr);
        EXPECT_EQ(parentOf("Garden"), gardensParent);
        EXPECT_EQ(parentOf("Household"), householdsParent);
    }
}

// "New" on the row of a group or an account type, by the side bar's "+"
// button or by its action menu's item, makes one beside it: beside a
// top-level one a new top-level one of its kind, where it used to make one
// inside it; beside one inside another, one inside the same.
TEST_F(SheetPopupPicksWindowTest, NewOnASideBarRowMakesOneBesideItNotInsideIt)
{
    ASSERT_NO_FATAL_FAILURE(newBooks());
    const long household = makeGroup("Household", 1, std::nullopt);
    ASSERT_GT(household, 0);
    ASSERT_GT(makeGroup("Garden", 1, household), 0);
    const std::string debt = localized("Debt");
    const CAccType* debts = books().getAccountTypeForName(debt);
    ASSERT_NE(debts, nullptr);
    arguments::AccountTypeArguments carLoans;
    carLoans.accountTypeId = -1;
    carLoans.accountTypeName = "Car loans";
    carLoans.theMasterType = 2;
    carLoans.theAccountTypeId = debts->Get_Id();
    ASSERT_GT(books().commandExecutor().executeCommand(11, nullptr, carLoans), 0);

    enum class Way { PlusButton, MenuItem };
    struct Made {
        std::string row; // the group's or type's row, clicked
        Way way;
        std::string name;   // typed in the sheet
        std::string parent; // the one it goes into; empty: the top level
        int kind;
    };
    const std::vector<Made> groups = {
        {localized("expenseMxpTName"), Way::PlusButton, "Travel", "", 1},
        {localized("incomeMxpTName"), Way::MenuItem, "Bonus", "", 0},
        {"Household", Way::MenuItem, "Pets", "", 1},
        {"Garden", Way::PlusButton, "Pond", "Household", 1},
    };
    const std::vector<Made> types = {
        {debt, Way::PlusButton, "Mortgages", "", 2},
        {debt, Way::MenuItem, "Overdrafts", "", 2},
        {"Car loans", Way::MenuItem, "Student loans", debt, 2},
    };
    SideBarOutlineModel& rows = frame().sideBarController().outlineModel();
    GXGradientOutlineView& outline = *frame().v2Layout().sideBarView()->outline();
    auto* plus = frame().v2Layout().sideBarView()->findChild<QToolButton*>("mNewButton");
    ASSERT_NE(plus, nullptr);
    // The row clicked, then "+" or the menu's "New <kind>..." item; the name
    // typed, OK. Answers the new row, invalid when none came.
    const auto makeBeside = [&](const Made& c, NodeMenu menu, const char* kindName) -> QModelIndex {
        showPage(c.row, -1);
        const QModelIndex row = openAndFindSideBarRow(rows, c.row, -1);
        if (!row.isValid()) return {};
        outline.scrollTo(row);
        clickThroughWindow(outline.viewport(), outline.visualRect(row).center());
        settle();
        if (c.way == Way::PlusButton) {
            clickThroughWindow(plus, plus->rect().center());
        } else {
            const QString title =
                QString::fromStdString(localized("New") + localized(kindName) + localized("ELIPSE"));
            QMenu* items = frame().v2Layout().sideBarView()->menuFor(menu);
            emit items->aboutToShow();
            QAction* chosen = nullptr;
            for (QAction* item : items->actions())
                if (item->text() == title) chosen = item;
            if (!chosen || !chosen->isEnabled()) {
                ADD_FAILURE() << "no item " << title.toStdString();
                return {};
            }
            chosen->trigger();
        }
        settle();
        CPopupWindowAncestor* sheet = openedSheet();
        if (!sheet) return {};
        typeInto(outlet(*sheet, "nameField"), QString::fromStdString(c.name));
        clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        settle();
        EXPECT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        return openAndFindSideBarRow(rows, c.name, -1);
    };
    // Where the side bar hangs the new row: under a header for the top
    // level, else under its parent's row.
    const auto hangsWhereItGoes = [&](const QModelIndex& made, const Made& c) {
        const auto above = rows.itemAt(made.parent());
        ASSERT_NE(above, nullptr);
        if (c.parent.empty())
            EXPECT_GT(above->headerLevel(), 0) << "under " << above->getName();
        else
            EXPECT_EQ(above->getName(), c.parent);
    };
    for (const Made& c : groups) {
        SCOPED_TRACE("a group beside " + c.row + (c.way == Way::PlusButton ? " by +" : " by the menu"));
        const QModelIndex made = makeBeside(c, NodeMenu::Category, "MexpType");
        const CMasterExpenseType* group = books().getMasterExpenseTypeForName(c.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(int(group->Get_mMasterExpenseType()), c.kind);
        const CMasterExpenseType* parent = c.parent.empty() ? group : books().getMasterExpenseTypeForName(c.parent);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(group->Get_mParentId(), parent->Get_Id());
        ASSERT_TRUE(made.isValid()) << "no row";
        hangsWhereItGoes(made, c);
    }
    for (const Made& c : types) {
        SCOPED_TRACE("a type beside " + c.row + (c.way == Way::PlusButton ? " by +" : " by the menu"));
        const QModelIndex made = makeBeside(c, NodeMenu::Account, "AccountType");
        const CAccType* type = books().getAccountTypeForName(c.name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(int(type->Get_mMasterType()), c.kind);
        const CAccType* parent = c.parent.empty() ? type : books().getAccountTypeForName(c.parent);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(type->Get_mParentType(), parent->Get_Id());
        ASSERT_TRUE(made.isValid()) << "no row";
        hangsWhereItGoes(made, c);
    }
}

// A new kind and a parent of that kind picked together on the group sheet:
// the group takes both. A top-level group modified so used to take the kind
// alone and stay at the top, with no word said.
TEST_F(SheetPopupPicksWindowTest, AKindAndAParentPickedTogetherOnTheGroupSheetAreBothKept)
{
    ASSERT_NO_FATAL_FAILURE(newBooks());
    ASSERT_GT(makeGroup("Hobbies", 1, std::nullopt), 0);
    ASSERT_GT(makeGroup("Wages", 0, std::nullopt), 0);
    const std::string income = localized("incomeMxpTName");
    const std::string expenses = localized("expenseMxpTName");
    GXGradientOutlineView& outline = *frame().v2Layout().sideBarView()->outline();
    SideBarOutlineModel& rows = frame().sideBarController().outlineModel();
    const auto newInside = [this](std::string group, const char* name) {
        return [this, group, name]() -> CPopupWindowAncestor* {
            showPage(group, -1);
            chooseSideBarItem(NodeMenu::Category, 1106);
            CPopupWindowAncestor* sheet = openedSheet();
            if (sheet) typeInto(outlet(*sheet, "nameField"), name);
            return sheet;
        };
    };
    const auto modified = [&, this](std::string group) {
        return [&, this, group]() -> CPopupWindowAncestor* {
            showPage(group, -1);
            const QModelIndex row = openAndFindSideBarRow(rows, group, -1);
            if (!row.isValid()) return nullptr;
            outline.scrollTo(row);
            doubleClickThroughWindow(outline.viewport(), outline.visualRect(row).center());
            return openedSheet();
        };
    };
    struct Picked {
        std::string what;
        std::function<CPopupWindowAncestor*()> open;
        std::string group;
        int kind;
        std::string parent;
        // What the parent pop-up shows as the sheet opens: none for a
        // top-level group, which is no group's child.
        std::string shownParent;
    };
    const std::vector<Picked> cases = {
        {"Hobbies, a top-level expense group, made income inside Wages", modified("Hobbies"), "Hobbies", 0, "Wages",
         ""},
        {"a new group inside Expenses made income inside Income", newInside(expenses, "Tips"), "Tips", 0, income,
         expenses},
    };
    for (const Picked& c : cases) {
        SCOPED_TRACE(c.what);
        CPopupWindowAncestor* sheet = c.open();
        ASSERT_NE(sheet, nullptr) << "no sheet";
        auto* kind = sheet->findChild<QRadioButton*>(QStringLiteral("systemType%1").arg(c.kind));
        ASSERT_NE(kind, nullptr);
        auto* popup = outlet<CPopupList>(*sheet, "parentTypeField");
        EXPECT_EQ(popup->currentText().toStdString(), c.shownParent);
        const int at = popup->findText(QString::fromStdString(c.parent), Qt::MatchStartsWith);
        ASSERT_GE(at, 0) << "not listed";
        if (!kind->isChecked()) {
            ASSERT_TRUE(kind->isEnabled());
            clickThroughWindow(kind, {6, kind->height() / 2});
            ASSERT_TRUE(kind->isChecked());
        }
        clickPopupEntry(popup, popup->itemText(at));
        environment.alerts().clear();
        clickThroughWindow(outlet(*sheet, "OKButton"), {10, 5});
        settle();
        EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
        ASSERT_FALSE(sheet->isVisible());
        const CMasterExpenseType* group = books().getMasterExpenseTypeForName(c.group);
        const CMasterExpenseType* parent = books().getMasterExpenseTypeForName(c.parent);
        ASSERT_TRUE(group && parent);
        EXPECT_EQ(int(group->Get_mMasterExpenseType()), c.kind);
        EXPECT_EQ(group->Get_mParentId(), parent->Get_Id());
        const QModelIndex row = openAndFindSideBarRow(rows, c.group, -1);
        ASSERT_TRUE(row.isValid()) << "no row";
        EXPECT_EQ(rows.itemAt(row.parent())->getName(), c.parent);
    }
}

} // namespace
} // namespace ch
