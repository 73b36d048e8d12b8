/*
 * Runs the transactions page: three parallel lists (posted, recurring and unlinked transactions),
 * each a List of an array controller, a table model over it and, once the view is built, a table
 * and three buttons, indexed by the Tab value. The constructor makes the controllers and models,
 * makeControlledView builds one stacked page per tab, and synchronizeWithItemFromSuperview then
 * hands each controller its model list once. Menu codes, toolbar items, buttons and double clicks
 * all resolve against mTab and reach the per-tab command methods, which act on the topmost
 * selected row or on a sorted snapshot of the selection. Notifications rearrange the affected
 * lists and may reselect the item.
 */
#include "ui/pages/GXTransactionViewController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "bridge/CNonVisualDataItemController.h"
#include "bridge/CRcrTItem.h"
#include "bridge/CTrnSItem.h"
#include "model/CDocAccounting.h"
#include "platform/core/notification_center.h"
#include "platform/gui/localized_text.h"
#include "ui/TransactionStateCommands.h"
#include "ui/WindowDocument.h"
#include "ui/lists/CV2TransactionTableView.h"
#include "ui/lists/ItemDragSource.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/lists/LRFilterBar.h"
#include "ui/lists/TransactionColumns.h"
#include "ui/sheets/SheetDocument.h"

namespace ch {

namespace {

constexpr int kCut = 12;
constexpr int kCopy = 13;
constexpr int kPaste = 14;
constexpr int kNew = 1100;
constexpr int kDelete = 1104;
constexpr int kDuplicate = 1109;
constexpr int kModify = 1114;
constexpr int kDuplicateFirst = 1115;
constexpr int kFlag = 1121;
constexpr int kLink = 1207;

} // namespace

// Per-tab state: the controller arranges the model's list and the model presents it to the table.
// The table and button pointers are not owned here and stay null until makeControlledView runs.
struct GXTransactionViewController::List {
    CTransactionArrayController controller;
    std::unique_ptr<ItemTableModel> model;
    GXTableAncestor* table = nullptr;
    // Below the table: Add (Book on the unlinked list), Modify, Delete.
    QPushButton* buttons[3] = {};
};

GXTransactionViewController::GXTransactionViewController(QObject* parent) : GXSideBarControlledViewAncestor(parent)
{
    // The posted and unlinked lists share the transaction column set; only the recurring list gets
    // its own. The array follows Tab order, so columns[i] belongs to Tab(i).
    const std::vector<ItemColumn> columns[] = {transactionListColumns(), recurringListColumns(),
                                               transactionListColumns()};
    for (int i = 0; i < 3; ++i) {
        mLists[i] = std::make_unique<List>();
        // Newest first; a heading click sorts by its column.
        mLists[i]->controller.setSortDescriptors({sortByTransactionDate(false)});
        mLists[i]->model = std::make_unique<ItemTableModel>(mLists[i]->controller, columns[i]);
    }
}

GXTransactionViewController::~GXTransactionViewController() = default;

// Indexes mLists by the enum value (0 to 2). The constructor creates all three Lists, so the
// dereference never meets a null pointer.
GXTransactionViewController::List& GXTransactionViewController::list(Tab tab) const
{
    return *mLists[static_cast<int>(tab)];
}

CTransactionArrayController& GXTransactionViewController::controller(Tab tab)
{
    return list(tab).controller;
}

ItemTableModel* GXTransactionViewController::tableModel(Tab tab) const
{
    return list(tab).model.get();
}

GXTableAncestor* GXTransactionViewController::table(Tab tab) const
{
    return list(tab).table;
}

// Called only for the side effect of controlledView(); the returned widget is not used.
// synchronizeWithItemFromSuperview calls it before it sets content.
void GXTransactionViewController::ensureView()
{
    controlledView();
}

QWidget* GXTransactionViewController::makeControlledView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mTabs = new QStackedWidget(view);
    layout->addWidget(mTabs);

    // One entry per tab, in Tab order. Pages are added to mTabs in this order, so a page's stack
    // index equals its Tab value, which setCurrentIndex(static_cast<int>(mTab)) relies on.
    // autosave names both the table object and its saved layout; the button strings are
    // localization keys.
    struct TabSetup {
        Tab tab;
        const char* autosave;
        const char* buttons[3];
    } tabSetups[] = {
        {Tab::Transactions, "transactionTableView", {"PAGEADD", "PAGEMODIFY", "PAGEDELETE"}},
        {Tab::Recurring, "recurringTransactionTableView", {"PAGEADD", "PAGEMODIFY", "PAGEDELETE"}},
        {Tab::Unlinked, "unlinkedTransactionTableView", {"PAGELINK", "PAGEMODIFY", "PAGEDELETE"}},
    };
    for (const TabSetup& setup : tabSetups) {
        List& shown = list(setup.tab);
        auto* page = new QWidget(mTabs);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->setSpacing(0);
        // Only the posted list gets the filter bar, placed above its table.
        if (setup.tab == Tab::Transactions) {
            mFilterBar = new LRFilterBar(page);
            mFilterBar->setGrayBackground();
            std::vector<QString> titles;
            // DIVIDER is passed through as is and is not looked up; every other key is localized.
            // filterAsked later reads the flag choice from segment 0 and the period choice from
            // segment 1.
            for (const char* key : {"ALL", "FLAGGED", "NOTFLAGGED", "CHECKED", "NOTCHECKED", "DIVIDER", "ALL",
                                    "NEWSESSION", "FROMTHISWEEK", "FROMTHISMONTH", "FROMTHISYEAR"})
                titles.push_back(std::string_view(key) == "DIVIDER" ? QStringLiteral("DIVIDER") : localizedText(key));
            mFilterBar->addItemsWithTitles(titles, [this] { filterAsked(); });
            pageLayout->addWidget(mFilterBar);
        }
        GXTableAncestor* table = nullptr;
        if (setup.tab == Tab::Transactions) {
            auto* v2 = new CV2TransactionTableView(page);
            // A click in the status column runs the status-click transition. A click in any other
            // column clears mTransactionFlagged, so the next double click may open the modify
            // dialog again.
            connect(v2, &CV2TransactionTableView::flagTransaction, this, [this] { flagTransaction(true); });
            connect(v2, &CV2TransactionTableView::clickedInOtherColumn, this, [this] { mTransactionFlagged = false; });
            // A transaction dragged to the side bar's VAT titles pays a VAT balance.
            new ItemDragSource(
                *v2, [this]() -> const void* { return document(); }, [this] { return selectedTransaction(); });
            table = v2;
        } else {
            table = new GXTableAncestor(page);
        }
        table->setObjectName(QString::fromLatin1(setup.autosave));
        table->setModel(shown.model.get());
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Recurring rows are chosen one at a time. The other two lists allow several rows, which
        // deleteTransactionAsked and linkUnlinkedTransactionAsked walk through.
        table->setSelectionMode(setup.tab == Tab::Recurring ? QAbstractItemView::SingleSelection
                                                           : QAbstractItemView::ExtendedSelection);
        table->setAlternatingRowColors(true);
        table->setShowGrid(false);
        table->setWordWrap(false);
        // Qt's built-in sorting is off; the header handler below calls model->sort itself.
        table->setSortingEnabled(false);
        table->horizontalHeader()->setSectionsClickable(true);
        connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table, [table](int column) {
            // The order flips only when the same column is clicked while it is ascending. The
            // first click on a column sorts ascending, the second descending and a third ascending
            // again; switching to another column starts that column ascending.
            const Qt::SortOrder order = table->horizontalHeader()->sortIndicatorSection() == column &&
                                                table->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
            table->horizontalHeader()->setSortIndicator(column, order);
            table->horizontalHeader()->setSortIndicatorShown(true);
            table->model()->sort(column, order);
        });
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(22);
        table->horizontalHeader()->setStretchLastSection(false);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        // columnOf returns a negative value when this tab's column set lacks the column, so each
        // width is set only for columns that exist. The description column takes the spare width.
        const int description = shown.model->columnOf("description");
        if (description >= 0) table->horizontalHeader()->setSectionResizeMode(description, QHeaderView::Stretch);
        const int status = shown.model->columnOf("status");
        if (status >= 0) table->setColumnWidth(status, 52);
        for (const char* id : {"date", "nextDate"})
            if (shown.model->columnOf(id) >= 0) table->setColumnWidth(shown.model->columnOf(id), 90);
        for (const char* id : {"from", "to"})
            if (shown.model->columnOf(id) >= 0) table->setColumnWidth(shown.model->columnOf(id), 150);
        table->setAutosaveName(setup.autosave);
        table->awakeFromNib();
        shown.table = table;
        pageLayout->addWidget(table, 1);

        auto* buttons = new QWidget(page);
        auto* buttonLayout = new QHBoxLayout(buttons);
        buttonLayout->setContentsMargins(8, 6, 8, 6);
        buttonLayout->addStretch(1);
        // Copied because the lambdas below capture the tab by value and outlive setup, which
        // belongs to this function's local array.
        const Tab tab = setup.tab;
        for (int i = 0; i < 3; ++i) {
            auto* button = new QPushButton(localizedText(setup.buttons[i]), buttons);
            button->setFocusPolicy(Qt::NoFocus);
            buttonLayout->addWidget(button);
            shown.buttons[i] = button;
            // The left button sends kLink on the unlinked list and kNew elsewhere; the middle one
            // sends kModify and the right one kDelete. For example, i=0 on Tab::Unlinked gives
            // kLink.
            const int code = i == 0 ? (tab == Tab::Unlinked ? kLink : kNew) : (i == 1 ? kModify : kDelete);
            connect(button, &QPushButton::clicked, this, [this, tab, code] {
                // mTab is set first because executeMenuCommand dispatches on mTab, not on the
                // button's own list.
                mTab = tab;
                executeMenuCommand(code, CommandSender::sideBar());
            });
        }
        pageLayout->addWidget(buttons);

        // A double click on the posted list passes true, so it is ignored right after a status
        // click (see flagTransaction).
        connect(table, &QAbstractItemView::doubleClicked, this, [this, tab] {
            if (tab == Tab::Transactions) modifyTransactionAsked(true);
            if (tab == Tab::Recurring) modifyRecurringTransactionAsked();
            if (tab == Tab::Unlinked) modifyUnlinkedTransactionAsked();
        });
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, tab] {
            // Records the posted list's topmost selected transaction through setMSelectedItem,
            // whichever tab's selection changed, then refreshes this tab's buttons.
            setMSelectedItem(selectedTransaction());
            updateButtons(tab);
        });
        // A reload may take the selection with it without a selection signal.
        connect(shown.model.get(), &QAbstractItemModel::modelReset, this, [this, tab] { updateButtons(tab); });
        connect(shown.model.get(), &QAbstractItemModel::rowsRemoved, this, [this, tab] { updateButtons(tab); });
        // Sets the starting button state while no row is selected: only Add is enabled, and on the
        // unlinked list no button is.
        updateButtons(tab);
        mTabs->addWidget(page);
    }
    // Applies a tab chosen by selectSubPage before the view existed.
    mTabs->setCurrentIndex(static_cast<int>(mTab));
    return view;
}

void GXTransactionViewController::synchronizeWithItemFromSuperview(const CNonVisualDataItem::Ptr&)
{
    // The page shows the document's own lists, whatever the node.
    ensureView();
    if (!document()) return;
    BridgeDocument& books = document()->books();
    CDocAccounting* root = books.accounting();
    if (!root) return;
    CNonVisualDataItemController& registry = books.dataItemController();
    // Content is set once, on the first call that finds accounting books. The posted list's
    // content stands for all three because they are always set together; later calls, for any
    // node, keep the existing sources.
    if (!list(Tab::Transactions).controller.content()) {
        list(Tab::Transactions).controller.setContent(
            std::make_shared<ModelListSource>(root->Get_TransactionArray(), registry));
        list(Tab::Recurring).controller.setContent(
            std::make_shared<ModelListSource>(root->mRecurringList.get(), registry));
        list(Tab::Unlinked).controller.setContent(
            std::make_shared<ModelListSource>(root->mUnlinkedList.get(), registry));
    }
}

// Unknown codes return without changing mTab. Before the view exists only mTab is stored, and
// makeControlledView applies it later.
void GXTransactionViewController::selectSubPage(FourCharCode type)
{
    switch (type) {
    case fourCC("TrnS"): mTab = Tab::Transactions; break;
    case fourCC("RcrT"): mTab = Tab::Recurring; break;
    case fourCC("UnlT"): mTab = Tab::Unlinked; break;
    default: return;
    }
    if (mTabs) mTabs->setCurrentIndex(static_cast<int>(mTab));
}

// Null until makeControlledView has built the tables.
QWidget* GXTransactionViewController::firstKeyView()
{
    return list(mTab).table;
}

CNonVisualDataItem::Ptr GXTransactionViewController::currentItem() const
{
    return selectedIn(mTab);
}

std::shared_ptr<CTrnSItem> GXTransactionViewController::selectedIn(Tab tab) const
{
    const List& shown = list(tab);
    // Returns null when the view is not built yet or nothing is selected.
    if (!shown.table || !shown.table->selectionModel()) return nullptr;
    QModelIndexList rows = shown.table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return nullptr;
    // Sorting by row makes the topmost selected row win, whatever order the rows were selected in;
    // for example, rows 5 and 2 give row 2. The cast yields null if that row's item is not a
    // CTrnSItem.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return std::dynamic_pointer_cast<CTrnSItem>(shown.model->itemAt(rows.front().row()));
}

std::vector<std::shared_ptr<CTrnSItem>> GXTransactionViewController::selectionSnapshot(Tab tab) const
{
    std::vector<std::shared_ptr<CTrnSItem>> items;
    const List& shown = list(tab);
    if (!shown.table || !shown.table->selectionModel()) return items;
    QModelIndexList rows = shown.table->selectionModel()->selectedRows();
    // Rows are taken top to bottom. Rows whose item is not a CTrnSItem are dropped, so the result
    // can be shorter than the selection. The shared pointers keep the items alive while commands
    // change the lists.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        if (auto item = std::dynamic_pointer_cast<CTrnSItem>(shown.model->itemAt(row.row()))) items.push_back(item);
    return items;
}

std::shared_ptr<CTrnSItem> GXTransactionViewController::selectedTransaction() const
{
    return selectedIn(Tab::Transactions);
}

std::shared_ptr<CTrnSItem> GXTransactionViewController::selectedRecurringTransaction() const
{
    return selectedIn(Tab::Recurring);
}

std::shared_ptr<CTrnSItem> GXTransactionViewController::selectedUnlinkedTransaction() const
{
    return selectedIn(Tab::Unlinked);
}

void GXTransactionViewController::selectItem(Tab tab, const CNonVisualDataItem* item)
{
    List& shown = list(tab);
    if (!shown.table) return;
    // No row comes back when the item is not among the arranged rows, and then the selection is
    // left as it was.
    const auto row = shown.controller.arrangedRowOf(item);
    if (!row) return;
    const QModelIndex index = shown.model->index(static_cast<int>(*row), 0);
    shown.table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    shown.table->scrollTo(index);
}

// --- commands

void GXTransactionViewController::openSheet(const std::shared_ptr<CTrnSItem>& model, int action, bool recurring)
{
    if (!document()) return;
    // The document opens the transaction sheet from this request; a null model means there is no
    // source transaction.
    TransactionSheetRequest request;
    request.model = model;
    request.action = action;
    request.recurring = recurring;
    document()->askTransactionInput(request);
}

void GXTransactionViewController::addTransactionAsked()
{
    // Action 1 with no model. Duplicate and paste use the same action, with a model to copy from.
    openSheet(nullptr, 1, false);
}

void GXTransactionViewController::modifyTransactionAsked(bool fromTableDoubleClick)
{
    // Without this check, a double click right after a status click would open the dialog for the
    // row just flagged.
    if (fromTableDoubleClick && mTransactionFlagged) return;
    const auto transaction = selectedTransaction();
    // Posted transactions are modified through the books' own dialog, not through openSheet.
    if (transaction && document()) document()->books().doModifyTransactionDialog(transaction);
}

void GXTransactionViewController::deleteTransactionAsked()
{
    if (!document()) return;
    // The handlers of each deletion change the list: work on the selection
    // as it is now, ask once, and stop when the user declines.
    const auto selection = selectionSnapshot(Tab::Transactions);
    for (std::size_t i = 0; i < selection.size(); ++i)
        if (!document()->deleteObjectWithAsking(selection[i], i == 0) && i == 0) return;
}

void GXTransactionViewController::copyTransaction()
{
    // Copy works on whichever list is shown, the unlinked one included; cut below always takes the
    // posted list.
    const auto transaction = selectedIn(mTab);
    if (transaction && document()) document()->copyTransaction(transaction);
}

void GXTransactionViewController::cutTransaction()
{
    const auto transaction = selectedIn(Tab::Transactions);
    if (transaction && document()) document()->cutTransaction(transaction);
}

void GXTransactionViewController::pasteTransaction(bool recurring)
{
    if (!document()) return;
    const auto model = document()->transactionToPaste();
    // Nothing happens when nothing waits to be pasted. The sheet opens as recurring only when the
    // call comes from the recurring tab.
    if (model) openSheet(model, 1, recurring);
}

void GXTransactionViewController::duplicateTransaction(Tab tab)
{
    const auto transaction = selectedIn(tab);
    if (transaction) openSheet(transaction, 1, tab == Tab::Recurring);
}

void GXTransactionViewController::duplicateFirstTransaction(Tab tab)
{
    // Takes the first arranged row. Each list starts sorted by date, newest first, so by default
    // this is the newest transaction; a heading click changes which row it is.
    const auto first = std::dynamic_pointer_cast<CTrnSItem>(list(tab).controller.arrangedObjectAt(0));
    if (first) openSheet(first, 1, tab == Tab::Recurring);
}

void GXTransactionViewController::flagTransaction(bool fromStatusClick)
{
    const auto transaction = selectedTransaction();
    if (!transaction) return;
    // Through the document's command: the journal keeps it.
    const int status = fromStatusClick ? statusAfterStatusClick(transaction->objectStatus())
                                       : statusAfterFlag(transaction->objectStatus());
    if (document()) sendTransactionStatus(document()->sheetDocument().commands(), transaction, status);
    // Lets a double click that follows this status click skip the modify dialog; a click in
    // another column clears the flag.
    if (fromStatusClick) mTransactionFlagged = true;
    // Repaints the visible rows of the posted table.
    if (GXTableAncestor* table = list(Tab::Transactions).table) table->viewport()->update();
}

void GXTransactionViewController::addRecurringTransactionAsked()
{
    openSheet(nullptr, 1, true);
}

void GXTransactionViewController::modifyRecurringTransactionAsked()
{
    const auto transaction = selectedRecurringTransaction();
    // Action 2 with the selected model and recurring set; the unlinked modify uses the same action
    // without recurring.
    if (transaction) openSheet(transaction, 2, true);
}

void GXTransactionViewController::deleteRecurringTransactionAsked()
{
    const auto transaction = selectedRecurringTransaction();
    if (transaction && document()) document()->deleteObject(transaction);
}

void GXTransactionViewController::linkUnlinkedTransactionAsked()
{
    if (!document()) return;
    // The snapshot is taken before linking because transactionLinked rearranges the unlinked list
    // and reselects its first row, so a live selection could shift during this loop.
    for (const auto& transaction : selectionSnapshot(Tab::Unlinked)) document()->linkUnlinkedTransaction(transaction);
}

void GXTransactionViewController::modifyUnlinkedTransactionAsked()
{
    const auto transaction = selectedUnlinkedTransaction();
    if (transaction) openSheet(transaction, 2, false);
}

void GXTransactionViewController::deleteUnlinkedTransactionAsked()
{
    const auto transaction = selectedUnlinkedTransaction();
    if (transaction && document()) document()->deleteObject(transaction);
}

void GXTransactionViewController::filterAsked()
{
    if (!mFilterBar) return;
    // A negative index is clamped to 0 before the uint8_t cast, which would otherwise wrap it (-1
    // would become 255).
    const int flag = std::max(0, mFilterBar->getSelectedIndexInSegment(0));
    const int period = std::max(0, mFilterBar->getSelectedIndexInSegment(1));
    list(Tab::Transactions).controller.setFlagSelectionType(static_cast<std::uint8_t>(flag),
                                                           static_cast<std::uint8_t>(period));
}

void GXTransactionViewController::newObject(const CommandSender& sender)
{
    // On the unlinked tab, kNew does nothing.
    executeMenuCommand(kNew, sender);
}

void GXTransactionViewController::searchContents(const std::string& text)
{
    // Only the shown tab's list is searched; the other two lists are left as they are.
    list(mTab).controller.search(text);
}

void GXTransactionViewController::executeMenuCommand(int code, const CommandSender&)
{
    // Dispatch depends on mTab, so each command acts on the shown list; the buttons set mTab
    // before calling in. Codes not listed here, and codes that do not fit the tab, are ignored.
    const Tab tab = mTab;
    switch (code) {
    case kCut:
        if (tab == Tab::Transactions) cutTransaction();
        return;
    case kCopy: copyTransaction(); return;
    case kPaste:
        if (tab != Tab::Unlinked) pasteTransaction(tab == Tab::Recurring);
        return;
    case kNew:
        if (tab == Tab::Transactions) addTransactionAsked();
        if (tab == Tab::Recurring) addRecurringTransactionAsked();
        return;
    case kDelete:
        if (tab == Tab::Transactions) deleteTransactionAsked();
        if (tab == Tab::Recurring) deleteRecurringTransactionAsked();
        if (tab == Tab::Unlinked) deleteUnlinkedTransactionAsked();
        return;
    case kDuplicate:
        if (tab != Tab::Unlinked) duplicateTransaction(tab);
        return;
    case kModify:
        if (tab == Tab::Transactions) modifyTransactionAsked(false);
        if (tab == Tab::Recurring) modifyRecurringTransactionAsked();
        if (tab == Tab::Unlinked) modifyUnlinkedTransactionAsked();
        return;
    case kDuplicateFirst:
        if (tab != Tab::Unlinked) duplicateFirstTransaction(tab);
        return;
    case kFlag:
        if (tab == Tab::Transactions) flagTransaction(false);
        return;
    case kLink:
        if (tab == Tab::Unlinked) linkUnlinkedTransactionAsked();
        return;
    default: return;
    }
}

MenuItemValidation GXTransactionViewController::validateMenuItem(int tag)
{
    // The commands act on the shown list (whether or not its table has the
    // focus), so they are open only when that list has what they act on.
    const Tab tab = mTab;
    // Computed once for the shown tab and reused by every case below.
    const bool selected = selectedIn(tab) != nullptr;
    switch (tag) {
    case kCut: return {tab == Tab::Transactions && selected, std::nullopt};
    case kCopy:
    case kDelete:
    case kModify: return {selected, std::nullopt};
    // Paste needs a document that has a transaction waiting to be pasted.
    case kPaste: return {tab != Tab::Unlinked && document() && document()->transactionToPaste() != nullptr, std::nullopt};
    case kNew: return {tab != Tab::Unlinked, std::nullopt};
    case kDuplicate: return {tab != Tab::Unlinked && selected, std::nullopt};
    // Enabled when the arranged list has a first row, which is the row duplicateFirstTransaction
    // copies.
    case kDuplicateFirst: return {tab != Tab::Unlinked && list(tab).controller.arrangedObjectAt(0) != nullptr, std::nullopt};
    case kFlag: return {tab == Tab::Transactions && selected, std::nullopt};
    case kLink: return {tab == Tab::Unlinked && selected, std::nullopt};
    // Tags not handled here stay enabled.
    default: return {true, std::nullopt};
    }
}

void GXTransactionViewController::updateButtons(Tab tab)
{
    const List& shown = list(tab);
    const bool selected = selectedIn(tab) != nullptr;
    // Add makes a new one; Book, Modify and Delete act on the selected row.
    if (shown.buttons[0]) shown.buttons[0]->setEnabled(tab != Tab::Unlinked || selected);
    for (int i = 1; i < 3; ++i)
        if (shown.buttons[i]) shown.buttons[i]->setEnabled(selected);
}

bool GXTransactionViewController::validateToolbarItem(const CommandSender& item)
{
    // Delete, Edit and Flag act on the shown list's chosen row, as their menu
    // items do. The search narrows this page's own lists, so it is open
    // whatever node the side bar shows (the page never keeps one).
    if (item.tag == kDelete || item.tag == kModify || item.tag == kFlag) return validateMenuItem(item.tag).enabled;
    return true;
}

// --- notifications

void GXTransactionViewController::registerNotifications()
{
    // Only these two notifications are observed here; the base class's registration follows.
    observe("TRANSACTIONLINKEDNOTIFICATION", &GXTransactionViewController::transactionLinked);
    observe("ACCOUNTDELETED", &GXTransactionViewController::accountDeleted);
    GXSideBarControlledViewAncestor::registerNotifications();
}

void GXTransactionViewController::rearrangeControllerForObject(const std::shared_ptr<CTrnSItem>& item, bool select,
                                                               bool made)
{
    // Several announced at once (a schedule's copies, an import) may have
    // joined any of the lists.
    if (!item) {
        rearrangeEveryList();
        return;
    }
    // isUnlinked is tested first, so an unlinked item goes to the unlinked list whatever its
    // object type. An item whose type matches no list is ignored.
    Tab tab;
    if (item->isUnlinked())
        tab = Tab::Unlinked;
    else if (item->getObjectType() == fourCC("TrnS"))
        tab = Tab::Transactions;
    else if (item->getObjectType() == fourCC("RctR"))
        tab = Tab::Recurring;
    else
        return;
    // Only this document's transactions join its lists.
    if (made && document() && item->parentDocument() == &document()->books())
        list(tab).controller.addObject(item);
    else
        list(tab).controller.rearrangeObjects();
    // Selection comes after the rearrangement so that the item's current row is found.
    if (select) selectItem(tab, item.get());
}

void GXTransactionViewController::transactionCreated(const Notification& notification)
{
    // made=true: the item is added to its list rather than only rearranged.
    rearrangeControllerForObject(notification.objectAs<CTrnSItem>(), true, true);
}

void GXTransactionViewController::transactionModified(const Notification& notification)
{
    // Rearranges the item's list and selects the item, but does not add it.
    rearrangeControllerForObject(notification.objectAs<CTrnSItem>(), true);
}

void GXTransactionViewController::transactionDeleted(const Notification&)
{
    // The lists are the model's own: the transaction has left them already,
    // whichever page deleted it.
    rearrangeEveryList();
}

void GXTransactionViewController::accountDeleted(const Notification&)
{
    // No transaction is announced: the copies waiting on the account left
    // the model's lists without a word, so every list is read again.
    rearrangeEveryList();
}

void GXTransactionViewController::rearrangeEveryList()
{
    for (Tab tab : {Tab::Transactions, Tab::Recurring, Tab::Unlinked}) list(tab).controller.rearrangeObjects();
}

void GXTransactionViewController::transactionLinked(const Notification& notification)
{
    List& unlinked = list(Tab::Unlinked);
    // After rearranging, the first remaining row is selected; an empty list gets no new selection.
    unlinked.controller.rearrangeObjects();
    if (unlinked.table && unlinked.controller.arrangedCount() > 0)
        unlinked.table->selectionModel()->select(unlinked.model->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The linked item's own list is rearranged without selecting it; a null item rearranges every
    // list.
    rearrangeControllerForObject(notification.objectAs<CTrnSItem>(), false);
    // The posted list is rearranged in every case, also when the item's type sent it to another
    // list or to none.
    list(Tab::Transactions).controller.rearrangeObjects();
}

} // namespace ch
