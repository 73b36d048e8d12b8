/*
 * Drives a document window's sidebar: an outline of the books' folders and lists whose selection
 * decides which page shows beside it and which tab the lower pane shows. A selection change passes
 * through selectionChanged to synchronizeChildViewWithItem, which sets the new and action buttons
 * and calls showPage. Pages are made once per kind, from a registered factory or the default, and
 * kept in mPages. Menu commands and their validation go to outline rows when the outline has
 * focus, and otherwise to the current page. Notifications from the books' notification center
 * rebuild folder headers, reload rows and refresh the account pie, while drops and quick entry are
 * handed to helper objects.
 */
#include "ui/CSideBarController.h"

#include "bridge/CAccTItem.h"
#include "bridge/CMxpTItem.h"
#include "bridge/DeveloperLog.h"
#include "model/ModelCodes.h"
#include "platform/core/localized_strings.h"
#include "platform/core/notification_center.h"
#include "ui/ChartSink.h"
#include "ui/DefaultPages.h"
#include "ui/GXSideBarControlledViewAncestor.h"
#include "ui/SideBarOutlineModel.h"
#include "ui/WindowDocument.h"
#include "document/arguments/SimpleTransactionArguments.h"
#include "model/foundation/CDate.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetDocument.h"
#include "ui/sheets/SideBarDrops.h"

namespace ch {

namespace {

// Object-type codes, compared with item->objectType() to choose pages, menus and commands.
constexpr FourCharCode kTransactions = fourCC("TrnS");
constexpr FourCharCode kRecurring = fourCC("RcrT");
constexpr FourCharCode kUnlinked = fourCC("UnlT");
constexpr FourCharCode kAccountTypes = fourCC("AccT");
constexpr FourCharCode kAccounts = fourCC("AcnT");
constexpr FourCharCode kCategoryGroups = fourCC("MxpT");
constexpr FourCharCode kCategories = fourCC("ExpT");
constexpr FourCharCode kShares = fourCC("ShaR");
constexpr FourCharCode kCurrencies = fourCC("CurR");
constexpr FourCharCode kOwners = fourCC("AcoW");
constexpr FourCharCode kCustomers = fourCC("CusT");
constexpr FourCharCode kSuppliers = fourCC("SupL");
constexpr FourCharCode kCreditCards = fourCC("CcrD");
constexpr FourCharCode kVatPeriods = fourCC("VatP");
constexpr FourCharCode kVatRates = fourCC("VatR");
constexpr FourCharCode kAmortisation = fourCC("AmoR");

// Command tags, compared with sender tags and menu tags further down.
constexpr int kCutTag = 12;
constexpr int kNewObjectTag = 1100;
constexpr int kDeleteTag = 1104;
constexpr int kNewGroupInsideTag = 1106;
constexpr int kNewTransactionTag = 1110;
constexpr int kModifyTag = 1114;
constexpr int kPageOwnTag = 1211;
constexpr int kExportTag = 1236;
constexpr int kNewOwnerFromContactsTag = 1118;

bool isHeader(const CNonVisualDataItem& item)
{
    // Both header levels count; ordinary folder rows and object rows do not.
    return item.isLevel1Header() || item.isLevel2Header();
}

// The title key of the node selectNodeWithType looks for.
const char* titleKeyForType(FourCharCode type)
{
    // Only the kinds that selectNodeWithType can select have a key. Any other type gives null, and
    // that call then does nothing.
    switch (type) {
    case kAccountTypes: return "ACCOUNTBUTTON";
    case kCategoryGroups: return "REASONBUTTON";
    case kShares: return "SHAREBUTTON";
    case kCurrencies: return "CURRENCYBUTTON";
    case kOwners: return "OWNERBUTTON";
    case kCreditCards: return "CREDITCARDBUTTON";
    case kTransactions: return "TRANSBUTTON";
    case kRecurring: return "RECURRINGBUTTON";
    case kUnlinked: return "GENERATEDBUTTON";
    default: return nullptr;
    }
}

} // namespace

CSideBarController::CSideBarController(WindowDocument& document, QObject* parent)
    : QObject(parent), mDocument(document), mModel(std::make_unique<SideBarOutlineModel>()),
      mSelection(std::make_unique<QItemSelectionModel>(mModel.get()))
{
    // Every selection change feeds selectionChanged. Notifications are subscribed at once for this
    // document's books.
    connect(mSelection.get(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    registerNotifications();

    // The drop callbacks go through selectionChanged, so the shown page is rebuilt from the
    // current row.
    mDrops = std::make_unique<SideBarDrops>(document.sheetDocument());
    // The page shows the moved object, or the new card, at once.
    mDrops->selectionChanged = [this] { selectionChanged(); };
    mDrops->creditCardsChanged = [this] { selectionChanged(); };
    // Whether a transaction becomes the VAT balance payment is left to the window document; the
    // helper gets its answer.
    mDrops->setAsVATBalancePayment = [this](const std::shared_ptr<CTrnSItem>& transaction) {
        return mDocument.tryToSetTransactionAsVATBalancePaymentTransaction(transaction);
    };

    CDocAccounting* books = document.books().accounting();
    // An id that is not positive gives quick entry no preset account. Example: an id of 0 leaves
    // it empty, while 42 presets account 42. The date starts as today.
    const long ourAccount = book_defaults::ownPropertyAccount(books);
    mQuickEntry = std::make_unique<arguments::SimpleTransactionArguments>(
        CDate::GetNowAsDateT(), ourAccount > 0 ? std::optional<long>(ourAccount) : std::nullopt);
    mQuickEntry->setParentDocument(&document.books());
}

CSideBarController::~CSideBarController()
{
    // Subscriptions go first, so no notification handler runs while the pages are destroyed.
    // mCurrentController points into mPages, so it is cleared before them.
    mSubscriptions.clear();
    mCurrentController = nullptr;
    mPages.clear();
}

void CSideBarController::makeTreeRoot()
{
    // The whole tree is kept in mTree so that refreshKinds can find its headers later; the model
    // gets only the roots.
    mTree = makeSideBarTree(mDocument.books());
    mModel->setTreeRoot(mTree.roots);
}

void CSideBarController::setPageFactory(SideBarPageKind kind, PageFactory factory)
{
    mFactories[kind] = std::move(factory);
}

// Pages are made on first request and cached per kind, and a registered factory is used before the
// default. Each new page is named after its kind and bound to the document before it is stored.
GXSideBarControlledViewAncestor* CSideBarController::page(SideBarPageKind kind)
{
    if (auto* existing = existingPage(kind)) return existing;
    const auto factory = mFactories.find(kind);
    std::unique_ptr<GXSideBarControlledViewAncestor> made =
        factory != mFactories.end() ? factory->second() : makeDefaultPage(kind);
    made->setObjectName(QString::fromUtf8(pageControllerName(kind).data(),
                                          static_cast<int>(pageControllerName(kind).size())));
    made->setDocument(&mDocument);
    auto* page = made.get();
    mPages[kind] = std::move(made);
    return page;
}

GXSideBarControlledViewAncestor* CSideBarController::existingPage(SideBarPageKind kind) const
{
    const auto found = mPages.find(kind);
    return found == mPages.end() ? nullptr : found->second.get();
}

CNonVisualDataItem::Ptr CSideBarController::deepCurrentItem() const
{
    // The page's own selection is used first. With no page, or no selection on it, the outline row
    // is used.
    if (mCurrentController)
        if (auto selected = mCurrentController->mSelectedItem()) return selected;
    return currentItem();
}

FourCharCode CSideBarController::currentObjectType() const
{
    const auto item = currentItem();
    // 0 means no row is selected.
    if (!item) return 0;
    return item->objectType();
}

bool CSideBarController::currentItemValidatesCommands() const
{
    const auto item = currentItem();
    // Only account type, account, category and category group rows that are not headers take
    // outline commands.
    if (!item || isHeader(*item)) return false;
    const FourCharCode type = item->objectType();
    return type == kAccountTypes || type == kAccounts || type == kCategories || type == kCategoryGroups;
}

double CSideBarController::constrainSplitPosition(double, int) const
{
    // The proposed position and the divider index are ignored, so the split is always pinned at
    // kMinimumSideBarWidth.
    return kMinimumSideBarWidth;
}

NodeMenu CSideBarController::menuForNode(const CNonVisualDataItem* node)
{
    // Null gives Empty. None, used for credit cards, is handled apart from Empty by
    // synchronizeChildViewWithItem.
    if (!node) return NodeMenu::Empty;
    const bool header = isHeader(*node);
    switch (node->objectType()) {
    case kTransactions: return NodeMenu::Transaction;
    case kRecurring: return NodeMenu::RecurringTransaction;
    case kShares: return NodeMenu::Share;
    case kCurrencies: return NodeMenu::Currency;
    case kOwners: return NodeMenu::Owner;
    // Account types and category groups give a menu only for their folders, not for their headers.
    case kAccountTypes: return header ? NodeMenu::Empty : NodeMenu::Account;
    case kCategoryGroups: return header ? NodeMenu::Empty : NodeMenu::Category;
    case kCreditCards: return NodeMenu::None;
    default: return NodeMenu::Empty;
    }
}

void CSideBarController::forceFastTransactionpaneToFront()
{
    // Forcing the tab clears the automatic flag, so a later account or category selection does not
    // switch the lower pane to "acct".
    mFastTransactionAutomatic = false;
    setLowerPaneTab("trns");
}

// The pane toggles. When collapsed, this returns the remembered height, at least kLowerPaneFloor,
// to expand to. When expanded, it remembers the current height (kLowerPaneFloor if that is 0) and
// returns 0 to collapse. Example: expanded at 180, it returns 0 and remembers 180; the next call
// returns 180.
double CSideBarController::changeCollapseStateOfBottomSubview(double currentHeight)
{
    double height = 0.0;
    if (mIsCollapsed) {
        if (mOldHeight <= kLowerPaneFloor) mOldHeight = kLowerPaneFloor;
        height = mOldHeight;
    } else {
        mOldHeight = currentHeight == 0.0 ? kLowerPaneFloor : currentHeight;
    }
    mIsCollapsed = !mIsCollapsed;
    return height;
}

std::optional<std::string> CSideBarController::dragKey() const
{
    const auto item = currentItem();
    // Only rows that can be relocated and that have a non-empty key can be dragged; dragName
    // follows the same rule.
    if (!item || !item->canItemBeRelocated()) return std::nullopt;
    const std::string key = item->calculateKey();
    return key.empty() ? std::nullopt : std::optional<std::string>(key);
}

std::optional<std::string> CSideBarController::dragName() const
{
    if (!dragKey()) return std::nullopt;
    // dragKey has already shown that currentItem is not null.
    return currentItem()->getName();
}

bool CSideBarController::validateDrop(const CNonVisualDataItem::Ptr& node, const std::optional<std::string>& key) const
{
    return mDrops->validateDrop(node.get(), key);
}

bool CSideBarController::acceptDrop(const CNonVisualDataItem::Ptr& node, const std::optional<std::string>& key)
{
    return mDrops->acceptDrop(node.get(), key);
}

QuickEntryOutcome CSideBarController::newFastTransactionPressed(const QuickEntryFields& fields)
{
    // The transaction is built from the fields with mQuickEntry, which holds the date and the
    // preset own account from construction.
    return ch::newFastTransactionPressed(mDocument.sheetDocument(), *mQuickEntry, fields);
}

void CSideBarController::setLowerPaneTab(const std::string& tab)
{
    // Setting the tab that is already shown emits nothing.
    if (tab == mLowerPaneTab) return;
    mLowerPaneTab = tab;
    emit lowerPaneTabChanged();
}

int CSideBarController::indexOfItemNamed(const std::string& title, int level) const
{
    // Level 0 matches level-1 headers only, and level 1 matches level-2 headers only. The last
    // matching row wins, and -1 means no match. The result indexes shownRows(), not the model's
    // own rows.
    int found = -1;
    const std::vector<QModelIndex> rows = mModel->shownRows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto item = mModel->itemAt(rows[row]);
        if (!item || !isHeader(*item)) continue;
        if (level == 0 && !item->isLevel1Header()) continue;
        if (level == 1 && item->isLevel1Header()) continue;
        if (level == 2) continue;   // only ordinary rows remain, and they never match
        if (item->getName() == title) found = static_cast<int>(row);
    }
    return found;
}

bool CSideBarController::selectItem(const CNonVisualDataItem* item)
{
    // Returns false when the model has no index for the item, leaving the selection as it was.
    const QModelIndex index = mModel->indexOfItem(item);
    if (!index.isValid()) return false;
    mSelection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

void CSideBarController::selectNodeWithType(FourCharCode type, int level)
{
    const char* key = titleKeyForType(type);
    if (!key) return;
    // The transaction lists sit under the transactions header, which is expanded first so that
    // their rows are among the shown rows that indexOfItemNamed searches.
    if (type == kTransactions || type == kRecurring || type == kUnlinked) {
        const int rootRow = indexOfItemNamed(localized("TRANSBUTTON"), 0);
        if (rootRow >= 0) {
            const QModelIndex root = mModel->shownRows()[static_cast<std::size_t>(rootRow)];
            if (!mModel->isExpanded(root)) mModel->setExpanded(root, true);
        }
    }
    // level counts from one here and from zero in indexOfItemNamed, so level 1 looks for level-1
    // headers.
    const int row = indexOfItemNamed(localized(key), level - 1);
    if (row < 0) return;
    const QModelIndex index = mModel->shownRows()[static_cast<std::size_t>(row)];
    // Selecting fires selectionChanged, which shows the page.
    mSelection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CSideBarController::selectionChanged()
{
    // With no row selected, the current item and the page stay as they were; only validation is
    // asked for.
    const QModelIndexList rows = mSelection->selectedRows(0);
    if (rows.isEmpty()) {
        emit validationNeeded();
        return;
    }
    const auto item = mModel->itemAt(rows.first());
    mCurrentItem = item;
    // While followSubPage selects a row, the page already shows that sub-page, so it is not
    // synchronized again.
    if (!mFollowingPage) synchronizeChildViewWithItem(item);
    emit validationNeeded();
}

void CSideBarController::followSubPage(FourCharCode kind)
{
    // The row of that kind, the deepest when a root and its first child
    // share it (the VAT periods).
    QModelIndex found;
    // Only roots and their direct children are searched. A later match overwrites an earlier one,
    // so a child wins over its root of the same kind.
    for (int r = 0; r < mModel->rowCount(); ++r) {
        const QModelIndex root = mModel->index(r, 0);
        if (const auto item = mModel->itemAt(root); item && item->objectType() == kind) found = root;
        for (int c = 0; c < mModel->rowCount(root); ++c) {
            const QModelIndex child = mModel->index(c, 0, root);
            if (const auto item = mModel->itemAt(child); item && item->objectType() == kind) found = child;
        }
    }
    // Nothing is done when no row of that kind exists or when it is already selected.
    if (!found.isValid() || mSelection->isRowSelected(found.row(), found.parent())) return;
    // The parent is expanded so that the row is visible when it is selected.
    if (found.parent().isValid() && !mModel->isExpanded(found.parent())) mModel->setExpanded(found.parent(), true);
    // The flag is set only around select, whose selectionChanged handler runs before select
    // returns.
    mFollowingPage = true;
    mSelection->select(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mFollowingPage = false;
}

void CSideBarController::showPage(SideBarPageKind kind, const CNonVisualDataItem::Ptr& node,
                                  std::optional<FourCharCode> subPage)
{
    GXSideBarControlledViewAncestor* shown = page(kind);
    // UniqueConnection keeps a cached page that is shown again from connecting its signal a second
    // time.
    connect(shown, &GXSideBarControlledViewAncestor::subPageChosen, this, &CSideBarController::followSubPage,
            Qt::UniqueConnection);
    mCurrentController = shown;
    mCurrentKind = kind;
    // mColumn may be null; the page is still made current and synchronized.
    if (mColumn) mColumn->showPageView(shown->controlledView());
    shown->repositionSubviewsAfterInstallation();
    shown->synchronizeWithItemFromSuperview(node);
    // The sub-page is chosen only when one was asked for and the page has sub-pages.
    if (subPage && shown->hasSubPages()) shown->selectSubPage(*subPage);
    if (mColumn) mColumn->setFirstKeyView(shown->firstKeyView());
    emit currentPageChanged();
}

void CSideBarController::synchronizeChildViewWithItem(const CNonVisualDataItem::Ptr& item)
{
    if (!item) return;
    const NodeMenu menu = menuForNode(item.get());
    // None disables the new button and empties the action menu, but leaves the action button's
    // state as it was. Any other menu enables both buttons unless it is Empty.
    if (menu == NodeMenu::None) {
        mNewButtonEnabled = false;
        mActionMenu = NodeMenu::Empty;
    } else {
        mNewButtonEnabled = menu != NodeMenu::Empty;
        mActionButtonEnabled = menu != NodeMenu::Empty;
        mActionMenu = menu;
    }
    emit buttonsChanged();

    const FourCharCode type = item->objectType();
    // The VAT and amortisation kinds share the business setup page, and owners, customers and
    // suppliers share the owners page. The three transaction lists share the transactions page.
    // Each of these passes its type as the sub-page.
    switch (type) {
    case kVatPeriods:
    case kVatRates:
    case kAmortisation:
        showPage(SideBarPageKind::BusinessSetup, nullptr, type);
        setLowerPaneTab("trns");
        // This arms the automatic lower pane, so a later account or category folder switches it to
        // "acct".
        mFastTransactionAutomatic = true;
        return;
    case kOwners:
    case kCustomers:
    case kSuppliers:
        showPage(SideBarPageKind::Owners, nullptr, type);
        setLowerPaneTab("trns");
        return;
    case kTransactions:
    case kRecurring:
    case kUnlinked:
        showPage(SideBarPageKind::Transactions, nullptr, type);
        setLowerPaneTab("trns");
        mFastTransactionAutomatic = true;
        return;
    case kCreditCards:
        showPage(SideBarPageKind::CreditCards, nullptr, std::nullopt);
        setLowerPaneTab("trns");
        return;
    case kCurrencies:
        showPage(SideBarPageKind::Currencies, nullptr, std::nullopt);
        setLowerPaneTab("trns");
        return;
    case kShares:
        showPage(SideBarPageKind::Portfolio, nullptr, std::nullopt);
        setLowerPaneTab("trns");
        return;
    case kAccountTypes:
    case kCategoryGroups: {
        // A level-1 header of accounts or categories shows the bar chart for that header. Folders
        // show their list page instead.
        if (item->isLevel1Header()) {
            showPage(SideBarPageKind::BarChart, item, std::nullopt);
            setLowerPaneTab("trns");
            return;
        }
        showPage(type == kAccountTypes ? SideBarPageKind::Accounts : SideBarPageKind::Categories, item,
                 std::nullopt);
        // The switch happens only while the pane is automatic; forceFastTransactionpaneToFront
        // turns that off.
        if (mFastTransactionAutomatic) setLowerPaneTab("acct");
        // mPieItem is held weakly, so the pie does not keep a deleted folder alive. It is
        // refreshed now and again on later notifications.
        mPieItem = item;
        refreshAccountPie();
        return;
    }
    default:
        // A type with no page clears both the page and its kind, so commands and validation find
        // no page.
        mCurrentController = nullptr;
        mCurrentKind.reset();
        emit currentPageChanged();
        return;
    }
}

void CSideBarController::passMenuCommand(int code, const CommandSender& sender)
{
    // The toolbar's new-transaction item opens transaction input directly, whatever state the
    // outline or the page is in.
    if (sender.isToolbarItem() && sender.tag == kNewTransactionTag) {
        mDocument.books().askTransactionInput(nullptr, nullptr, nullptr, 3, 1, false);
        return;
    }
    // Here only account type and category group rows act. Account and category rows reach the
    // return below, so their command goes nowhere, not even to the page.
    if (outlineHasFocus() && currentItemValidatesCommands()) {
        const FourCharCode type = currentObjectType();
        if (type != kAccountTypes && type != kCategoryGroups) return;
        switch (code) {
        case kNewObjectTag: newPressed(); break;
        case kDeleteTag: removePressed(); break;
        case kNewGroupInsideTag: newBelowPressed(); break;
        case kModifyTag: modifyPressed(); break;
        default: break;
        }
        return;
    }
    if (mCurrentController) mCurrentController->executeMenuCommand(code, sender);
}

MenuItemValidation CSideBarController::validateMenuItem(int tag) const
{
    // The page-own tag asks the page whenever there is one.
    if (tag == kPageOwnTag && mCurrentController) return mCurrentController->validateMenuItem(tag);
    // Every page can export: what it shows when that is an account or a
    // category (or a folder of them), else the whole books.
    if (tag == kExportTag) return {mCurrentController != nullptr, std::nullopt};
    // These pages validate every command themselves, before any outline rule applies.
    if (mCurrentKind && mCurrentController) {
        switch (*mCurrentKind) {
        case SideBarPageKind::Transactions:
        case SideBarPageKind::Portfolio:
        case SideBarPageKind::Owners:
        case SideBarPageKind::Currencies:
        case SideBarPageKind::BusinessSetup: return mCurrentController->validateMenuItem(tag);
        default: break;
        }
    }
    const auto item = currentItem();
    // With the outline focused, a header row disables every command that reaches this point.
    if (outlineHasFocus() && item && isHeader(*item)) return {false, std::nullopt};
    // The outline's rows are moved by dragging them: Cut has nothing to move.
    if (outlineHasFocus() && tag == menu_tag::kCut) return {false, std::nullopt};
    // Command-taking rows validate through the item itself; the page-own tag never reaches the
    // item.
    if (outlineHasFocus() && tag != kPageOwnTag && currentItemValidatesCommands()) return item->validateMenuItem(tag);
    if (mCurrentController) return mCurrentController->validateMenuItem(tag);
    return {false, std::nullopt};
}

bool CSideBarController::validateToolbarItem(const CommandSender& item) const
{
    return mCurrentController && mCurrentController->validateToolbarItem(item);
}

void CSideBarController::searchContents(const std::string& text)
{
    if (mCurrentController) mCurrentController->searchContents(text);
}

void CSideBarController::newObject(const CommandSender& sender)
{
    if (mCurrentController) mCurrentController->newObject(sender);
}

bool CSideBarController::askNewFolder(bool belowCurrent)
{
    // Returns true when the row is a category group or account type and a folder sheet was asked
    // for. Any other row gives false, and newPressed then falls back to a new object. belowCurrent
    // makes the new folder a child of the row; otherwise it goes beside the row, under the row's
    // parent.
    const auto item = currentItem();
    const FourCharCode type = currentObjectType();
    ObjectSheetParameters parameters;
    parameters.document = &mDocument.books();
    parameters.dialogAction = 1;
    // A top-level group or type is its own parent: one made beside it has
    // none, or it would land inside it.
    const auto besideIt = [&item](std::optional<long> parent) {
        // Example: a top-level group with id 7 whose parent is also 7 gives no parent, so the new
        // folder is top-level. A group under 3 gives 3.
        return parent && parent == item->getId() ? std::nullopt : parent;
    };
    if (type == kCategoryGroups) {
        const auto group = std::dynamic_pointer_cast<CMxpTItem>(item);
        parameters.name = "??";
        // If the cast fails, the sheet is still asked for, with only the document, the action and
        // the name set.
        if (group) {
            parameters.systemExpenseType = group->getMasterTypeAsObject();
            parameters.masterExpenseType =
                belowCurrent ? std::optional<long>(group->getId()) : besideIt(group->mParentId());
        }
        mDocument.createNewMasterExpenseTypeAsked(parameters);
        return true;
    }
    if (type == kAccountTypes) {
        const auto accountType = std::dynamic_pointer_cast<CAccTItem>(item);
        if (accountType) {
            parameters.accountType =
                belowCurrent ? std::optional<long>(accountType->getId()) : besideIt(accountType->getParentType());
            parameters.masterAccountType = accountType->getMasterType();
        }
        mDocument.createNewAccountTypeAsked(parameters);
        return true;
    }
    return false;
}

void CSideBarController::newPressed()
{
    // On folder rows, New makes a folder beside the row; on other rows, the page makes its own new
    // object.
    if (!askNewFolder(false)) newObject(CommandSender::sideBar());
}

void CSideBarController::newBelowPressed()
{
    // On rows that are neither account types nor category groups, nothing happens.
    askNewFolder(true);
}

void CSideBarController::newObjectBelowPressed()
{
    const auto item = currentItem();
    if (!item) return;
    const auto id = item->getId();
    // A missing or negative id leaves no model object to parent the new one, so nothing is
    // started.
    if (!id || *id < 0) return;
    const FourCharCode type = currentObjectType();
    // A category group starts a new category under it, and an account type starts a new account
    // under it.
    if (type == kCategoryGroups) mDocument.initiateExpenseTypeCreationWithParentType(*id);
    if (type == kAccountTypes) mDocument.initiateAccountCreationWithMasterType(*id);
}

void CSideBarController::exportTransactionsPressed()
{
    // Exports whatever deepCurrentItem gives: the page's selection if there is one, else the
    // outline row. Without a page, nothing is exported.
    if (mCurrentController) mDocument.exportTransactions(deepCurrentItem());
}

void CSideBarController::newOwnerFromContactsPressed()
{
    mDocument.newAccountOwner(kNewOwnerFromContactsTag);
}

void CSideBarController::removePressed()
{
    const FourCharCode type = currentObjectType();
    // Zero (no row) and type::kNone rows have nothing to delete.
    if (type == 0 || type == type::kNone) return;
    mDocument.deleteObject(currentItem());
}

void CSideBarController::modifyPressed()
{
    // A header has no model object for the sheet to change.
    if (!currentItemValidatesCommands()) return;
    const auto item = currentItem();
    const FourCharCode type = currentObjectType();
    ObjectSheetParameters parameters;
    parameters.document = &mDocument.books();
    parameters.dialogAction = 2;
    // Only the two folder kinds have a sheet. Account and category rows pass the check above but
    // change nothing.
    if (type == kCategoryGroups) {
        parameters.masterExpenseTypeToModify = item;
        mDocument.createNewMasterExpenseTypeAsked(parameters);
    } else if (type == kAccountTypes) {
        parameters.accountTypeToModify = item;
        mDocument.createNewAccountTypeAsked(parameters);
    }
}

// --- notifications

void CSideBarController::observe(const char* name, void (CSideBarController::*handler)(const Notification&))
{
    // The handler is a member pointer called on this. Its subscription lives in mSubscriptions,
    // which the destructor clears first.
    mSubscriptions.push_back(mDocument.books().notificationCenter().subscribe(
        name, [this, handler](const Notification& notification) { (this->*handler)(notification); }));
}

void CSideBarController::registerNotifications()
{
    // Both folder kinds share folderCreated and folderWillBeDeleted, while each kind's deletion
    // rebuilds only that kind.
    observe("ACCOUNTTYPECREATED", &CSideBarController::folderCreated);
    observe("ACCOUNTTYPEMODIFIED", &CSideBarController::accountTypeModified);
    observe("ACCOUNTTYPEWILLBEDELETED", &CSideBarController::folderWillBeDeleted);
    observe("ACCOUNTTYPEDELETED", &CSideBarController::accountTypeDeleted);
    observe("CATEGORYTYPECREATED", &CSideBarController::folderCreated);
    observe("CATEGORYTYPEWILLBEDELETED", &CSideBarController::folderWillBeDeleted);
    observe("CATEGORYTYPEDELETED", &CSideBarController::categoryTypeDeleted);
    observe("CHILDFOLDERSCHANGEDNOTIFICATION", &CSideBarController::refreshChildren);
    observe("OBJECTREMOVEDFROMROOTNOTIFICATION", &CSideBarController::refreshRoots);
    // The pie follows what it shows: new, deleted or renamed accounts and
    // categories, and the bookings that move their balances.
    for (const char* name : {"ACCOUNTCREATED", "ACCOUNTMODIFIED", "ACCOUNTDELETED", "CATEGORYCREATED",
                             "CATEGORYMODIFIED", "CATEGORYDELETED", "TRANSACTIONCREATED", "TRANSACTIONMODIFIED",
                             "TRANSACTIONDELETED"})
        observe(name, &CSideBarController::pieContentsChanged);
}

void CSideBarController::refreshAccountPie()
{
    // Does nothing without a pie view or once the folder is gone.
    const auto item = mPieItem.lock();
    if (!mAccountPie || !item) return;
    CNonVisualDataItem::ItemArray pie = item->pieChartChildrenArray();
    // An array of one entry is replaced by that entry's own children, one level down only.
    // Example: a folder that holds a single subfolder shows that subfolder's children.
    if (pie.size() == 1 && pie.front()) pie = pie.front()->pieChartChildrenArray();
    mAccountPie->synchronizeWithArray(pie);
}

void CSideBarController::pieContentsChanged(const Notification&)
{
    refreshAccountPie();
}

CNonVisualDataItem::Ptr CSideBarController::ownItem(const Notification& notification) const
{
    auto item = notification.objectAs<CNonVisualDataItem>();
    // Objects that are not outline items, and items from other open books, are ignored.
    if (!item || item->parentDocument() != &mDocument.books()) return nullptr;
    return item;
}

void CSideBarController::refreshKinds(bool accounts, bool categories)
{
    // Each header's children are rebuilt from the books' top-level folders of that kind, and then
    // the header is reloaded together with its descendants. A kind with no header in the tree is
    // skipped.
    auto refresh = [this](SideBarRootKind kind) {
        const auto header = mTree.headerOf(kind);
        if (!header) return;
        header->setChildren(topLevelFolders(mDocument.books(), kind));
        mModel->reloadItem(header.get(), true);
    };
    if (accounts)
        for (SideBarRootKind kind : kAccountRootKinds) refresh(kind);
    if (categories)
        for (SideBarRootKind kind : kCategoryRootKinds) refresh(kind);
    emit validationNeeded();
}

void CSideBarController::folderCreated(const Notification& notification)
{
    const auto item = ownItem(notification);
    if (!item) return;
    // A new top-level folder joins its header, which holds a list made
    // when the tree was built.
    if (!mModel->indexOfItem(item.get()).isValid() && item->isRootItem())
        refreshKinds(item->objectType() == kAccountTypes, item->objectType() == kCategoryGroups);
    // The index is looked up again after any rebuild. The row is selected only when it is among
    // the shown rows past the first one.
    const QModelIndex index = mModel->indexOfItem(item.get());
    const std::vector<QModelIndex> rows = mModel->shownRows();
    for (std::size_t row = 1; row < rows.size(); ++row) {
        if (rows[row] == index) {
            mSelection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
}

void CSideBarController::accountTypeModified(const Notification& notification)
{
    // false reloads only the row itself, not its children.
    if (const auto item = ownItem(notification)) mModel->reloadItem(item.get(), false);
}

void CSideBarController::refreshChildren(const Notification& notification)
{
    // true reloads the children as well.
    if (const auto item = ownItem(notification)) mModel->reloadItem(item.get(), true);
}

void CSideBarController::folderWillBeDeleted(const Notification& notification)
{
    const auto item = ownItem(notification);
    if (!item) return;
    // The remembered current item, and the pie's folder if it is this one, are dropped before the
    // folder goes.
    mCurrentItem.reset();
    if (mPieItem.lock() == item) mPieItem.reset();
    emit validationNeeded();
}

void CSideBarController::accountTypeDeleted(const Notification&)
{
    // The deleted type's row goes; a top-level one leaves its header too.
    refreshKinds(true, false);
    // Rows whose items were deleted are pruned after the headers have been rebuilt.
    mModel->pruneDeleted();
}

void CSideBarController::categoryTypeDeleted(const Notification&)
{
    refreshKinds(false, true);
    mModel->pruneDeleted();
}

void CSideBarController::refreshRoots(const Notification& notification)
{
    const auto item = ownItem(notification);
    // The type of the item decides which side is rebuilt; category groups are checked first.
    if (std::dynamic_pointer_cast<CMxpTItem>(item)) {
        refreshKinds(false, true);
    } else if (std::dynamic_pointer_cast<CAccTItem>(item)) {
        refreshKinds(true, false);
    } else if (!notification.objectAs<CNonVisualDataItem>() || item) {
        developerLog("Unforseen Object Type. Only account types or category types are supposed to be root items. "
                     "CSideBarController 1380");
    }
}

} // namespace ch
