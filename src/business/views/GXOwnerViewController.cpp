/*
 * Builds and drives the page of account owners: three tabs list all owners, customers and
 * suppliers, and the customer and supplier tabs add a pair of invoice and payment tables for the
 * selected owner. makeControlledView must run before anything that touches the tables: it creates
 * the two table pairs, hangs the line actions on them, wraps them with buttons and fills the tabs,
 * and the guards on mCustomerPair and pageTab let the other methods run harmlessly before that.
 * Every edit goes out as a document command, a document dialog or a sheet whose accept handler
 * sends a command. refresh then reloads the three owner lists, keeps the customer and supplier
 * selections and rebuilds the invoice and payment lines. The owners tab also takes dropped vCards,
 * which are parsed and handed on to the owner linking.
 */
#include "business/views/GXOwnerViewController.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <QAction>
#include <QList>
#include <QDesktopServices>
#include <QDragMoveEvent>
#include <QUrl>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>

#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessOfDocument.h"
#include "business/BookingLines.h"
#include "business/InvoiceBooking.h"
#include "business/OwnerContactsLinking.h"
#include "business/PaymentDrop.h"
#include "business/Payments.h"
#include "business/views/GXDoubleTransactionDetailTableSynchronizer.h"
#include "document/DocumentNotifications.h"
#include "document/MyDocument.h"
#include "document/arguments/BooksLinkArguments.h"
#include "model/foundation/CErrorManager.h"
#include "platform/core/alerts.h"
#include "platform/core/contacts_provider.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/gui/localized_text.h"
#include "ui/WindowDocument.h"
#include "ui/lists/GXTableAncestor.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/pages/TableActionButton.h"
#include "ui/sheets/SheetForm.h"

namespace ch::business {

namespace {

// Tab identifiers in tab order: index 0 is all owners, 1 customers, 2 suppliers; the same index
// picks the table, the owner controller and the side bar code.
constexpr const char* kTabIdentifiers[3] = {"AcoW", "CusT", "SupL"};
constexpr const char* kVCardType = "text/vcard";
// Shorter ids are not the contacts' own: such an owner has no card to open.
constexpr std::size_t kMinimumCardUIDLength = 11;
// Menu and toolbar tags compared against the sender's or the validated item's tag; the command
// codes below are handed to the document's command executor unchanged.
constexpr int kNew = 1100;
constexpr int kNewPlainOwner = 1101;
constexpr int kDelete = 1104;
constexpr int kModify = 1114;
constexpr int kModifyOwnerMenu = 1119;
constexpr int kModifyInContacts = 1120;
constexpr int kFlag = 1121;
constexpr int kCommandNewCustomerInvoice = 38;
constexpr int kCommandModifyCustomerInvoice = 39;
constexpr int kCommandNewSupplierInvoice = 41;
constexpr int kCommandModifySupplierInvoice = 42;
constexpr int kCommandNewCustomerPayment = 44;
constexpr int kCommandSplitPayment = 45;
constexpr int kCommandNewSupplierPayment = 46;
// Error raised, through the error manager, for a credit note on an invoice already cancelled by
// credit notes.
constexpr long kAlreadyCancelledError = 563;

bool isCardFile(const QUrl& url)
{
    // Only local files count, and then only by their .vcf or .vcard extension, in any case; the
    // content is not looked at here.
    if (!url.isLocalFile()) return false;
    const QString path = url.toLocalFile();
    return path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".vcard"), Qt::CaseInsensitive);
}

// Whether the drag carries people: vCard data, or vCard files a file
// manager drags (as their URLs).
bool carriesPeople(const QMimeData* data)
{
    if (data->hasFormat(kVCardType)) return true;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), isCardFile);
}

// The vCard text of the drag: the data itself, else the dragged files' cards,
// each file read only up to the size the contacts folder allows.
std::string droppedCards(const QMimeData* data)
{
    // When the drag carries vCard data, that data alone is used and any dragged files are ignored.
    if (data->hasFormat(kVCardType)) return data->data(kVCardType).toStdString();
    std::string cards;
    for (const QUrl& url : data->urls()) {
        if (!isCardFile(url)) continue;
        const std::filesystem::path file(url.toLocalFile().toStdString());
        std::error_code failure;
        // A file whose size cannot be read is skipped, like one over the limit, so an unreadable
        // or oversized card drops out without stopping the others.
        const std::uintmax_t size = std::filesystem::file_size(file, failure);
        if (failure || size > VCardFolderContacts::kMaxFileBytes) continue;
        std::ifstream in(file, std::ios::binary);
        cards.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A line break after each file keeps the last card of one file apart from the first card
        // of the next in the joined text.
        cards += "\r\n";
    }
    return cards;
}

// The items of the invoice and payment tables (context menu and action button).
enum LineTag {
    // Starts at 1 so that a tag read back from an action with no tag property (0) matches no item.
    kNewInvoice = 1,
    kModifyInvoice,
    kDeleteInvoice,
    kCreditNote,
    kUnlinkPayments,
    kNewPayment,
    kModifyPayment,
    kDeletePayment,
    kSplitPayment,
    kUnlinkPayment,
    kFindInvoices,
};
// One menu entry: its localized title key, its tag for runLineAction and validateLineAction, and
// whether suppliers leave it out.
struct LineItem {
    const char* titleKey;
    int tag;
    bool customersOnly;
};
constexpr LineItem kInvoiceItems[] = {{"OWNERSNEWINVOICE", kNewInvoice, false},
                                      {"OWNERSMODIFYINVOICE", kModifyInvoice, false},
                                      {"OWNERSDELETEINVOICE", kDeleteInvoice, false},
                                      {"OWNERSCREDITNOTE", kCreditNote, true},
                                      {"OWNERSUNLINKPAYMENTS", kUnlinkPayments, true}};
constexpr LineItem kPaymentItems[] = {{"OWNERSNEWPAYMENT", kNewPayment, false},
                                      {"OWNERSMODIFYPAYMENT", kModifyPayment, false},
                                      {"OWNERSDELETEPAYMENT", kDeletePayment, false},
                                      {"OWNERSSPLITPAYMENT", kSplitPayment, false},
                                      {"OWNERSUNLINKPAYMENT", kUnlinkPayment, false},
                                      {"OWNERSFINDINVOICES", kFindInvoices, false}};

// Drops customer-only entries for suppliers: a supplier's invoice table gets three of the five
// invoice items and a customer's all five, while every payment table gets all six.
std::vector<LineItem> lineItems(bool customer, bool invoices)
{
    std::vector<LineItem> items;
    for (const LineItem& item : invoices ? std::span<const LineItem>(kInvoiceItems) : std::span<const LineItem>(kPaymentItems))
        if (customer || !item.customersOnly) items.push_back(item);
    return items;
}

// The owner table: takes people of the contacts, and vCard files.
class OwnerTable : public GXTableAncestor {
public:
    // Single selection keeps selectedOwner and the drop target to one owner; the viewport must
    // accept drops too, since the drag events arrive there.
    OwnerTable(GXOwnerViewController& page, QWidget* parent) : GXTableAncestor(parent), mPage(page)
    {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (carriesPeople(event->mimeData())) event->acceptProposedAction();
        else event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (!carriesPeople(event->mimeData())) return event->ignore();
        // Over a row the drop links to that owner and shows as a move; below the last row rowAt
        // gives -1 and it shows as a copy, a new owner.
        event->setDropAction(rowAt(event->position().toPoint().y()) >= 0 ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override
    {
        // The drop row is worked out again from the drop position, -1 when it falls below the
        // rows.
        if (mPage.dropPeople(event->mimeData(), rowAt(event->position().toPoint().y()))) event->acceptProposedAction();
        else event->ignore();
    }

private:
    GXOwnerViewController& mPage;
};

// Columns for all three owner tables: the name, sorted by name, and a contact mark with no sort
// value.
std::vector<ItemColumn> ownerColumns()
{
    // Rows that are not owners give empty cells instead of failing.
    auto owner = [](const CNonVisualDataItem& item) { return dynamic_cast<const CAcoWItem*>(&item); };
    return {
        {"name", localizedText("FIELDNAME"),
         [owner](const CNonVisualDataItem& item, int role) -> QVariant {
             const CAcoWItem* found = owner(item);
             if (!found) return {};
             if (role == Qt::DisplayRole) return QString::fromStdString(found->getName());
             // The tooltip shows the complete name where the cell shows the short one.
             if (role == Qt::ToolTipRole) return QString::fromStdString(found->completeName());
             return {};
         },
         [](const CNonVisualDataItem& item) -> SortValue { return item.getName(); }},
        {"linked", localizedText("FIELDCONTACT"),
         [owner](const CNonVisualDataItem& item, int role) -> QVariant {
             const CAcoWItem* found = owner(item);
             if (!found || role != Qt::DisplayRole) return {};
             return found->isABOwner() ? QStringLiteral("\u2713") : QString();
         },
         nullptr},
    };
}

// No lines at all (an empty optional) gives an empty array, the same as an owner without lines.
CNonVisualDataItem::ItemArray linesOf(const std::optional<LineItemArray>& lines)
{
    CNonVisualDataItem::ItemArray items;
    if (lines)
        for (const auto& line : *lines) items.push_back(line);
    return items;
}

} // namespace

GXOwnerViewController::GXOwnerViewController(MyDocument& document, QObject* parent)
    : GXSideBarControlledViewAncestor(parent), mMyDocument(document)
{
    // The default opener hands the card file to the desktop's handler; it returns false when the
    // system cannot open it, and modifyOwnerInContactsAsked then falls back to the owner sheet.
    mCardOpener = [](const std::filesystem::path& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    };
    // Each of the three controllers starts sorted by name, ascending.
    for (auto& controller : mOwners)
        controller.setSortDescriptors(
            {{"name", true, [](const CNonVisualDataItem& item) -> SortValue { return item.getName(); }, nullptr}});
}

GXOwnerViewController::~GXOwnerViewController()
{
    // The models read the controllers, which go before the children do.
    for (ItemTableModel* model : mModels) delete model;
}

QWidget* GXOwnerViewController::makeControlledView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ownerTableSubview"));
    auto* layout = new QVBoxLayout(view);
    pageTab = new QTabWidget(view);
    pageTab->setObjectName(QStringLiteral("pageTab"));
    layout->addWidget(pageTab);
    // The side bar highlights the node of the tab the person chose.
    connect(pageTab->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // Only the three known tabs report a choice; a click beside the tabs gives -1 and is
        // ignored.
        if (index >= 0 && index < 3) emit subPageChosen(fourCCFromString(kTabIdentifiers[index]));
    });
    const char* names[3] = {"ownerTableView", "customerTableView", "supplierTableView"};
    const char* titles[3] = {"OWNERSTABALL", "OWNERSTABCUSTOMERS", "OWNERSTABSUPPLIERS"};
    // The pairs come before addLineActions and the tab loop, which both take their tables.
    mCustomerPair = new GXDoubleTransactionDetailTableSynchronizer(true, view);
    mSupplierPair = new GXDoubleTransactionDetailTableSynchronizer(false, view);
    for (auto* pairOf : {mCustomerPair, mSupplierPair}) {
        pairOf->setParentDocument(&mMyDocument);
        // Linking a payment in a pair reloads the whole page, so balances and lines match the
        // document.
        connect(pairOf, &GXDoubleTransactionDetailTableSynchronizer::paymentLinked, this, [this] { refresh(); });
        const bool customer = pairOf == mCustomerPair;
        connect(pairOf->leftTable(), &QAbstractItemView::doubleClicked, this,
                [this, customer] { modifyInvoiceAsked(customer); });
        connect(pairOf->rightTable(), &QAbstractItemView::doubleClicked, this,
                [this, customer] { modifyPaymentAsked(customer); });
    }
    addLineActions();
    for (int i = 0; i < 3; ++i) {
        // Only the all-owners table is an OwnerTable that takes dropped people; the customer and
        // supplier tables take no drops.
        QTableView* table = i == 0 ? new OwnerTable(*this, nullptr) : new GXTableAncestor(nullptr);
        table->setObjectName(QString::fromLatin1(names[i]));
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto* model = new ItemTableModel(mOwners[i], ownerColumns(), this);
        mModels.push_back(model);
        table->setModel(model);
        // The name takes the room, on one line; the contact column (a mark
        // for owners linked to one) no more than it shows.
        table->horizontalHeader()->setStretchLastSection(false);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        // Any change of owner selection rebuilds the invoice and payment lines and the enabled
        // state of their actions.
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { showLinesOfSelectedOwners(); });
        connect(table, &QAbstractItemView::doubleClicked, this, [this, i] {
            // On the all-owners tab a double click tries the person's card in the contacts first;
            // on the other tabs it opens the owner sheet directly.
            if (i == 0) modifyOwnerInContactsAsked();
            else modifyOwnerAsked(Tab(i));
        });
        QWidget* tabPage = table;
        if (i > 0) {
            // Customer and supplier tabs stack the owner table over a side-by-side pair of panes:
            // invoices on the left, payments on the right.
            auto* pairOf = i == 1 ? mCustomerPair : mSupplierPair;
            auto* split = new QSplitter(Qt::Vertical);
            split->addWidget(table);
            auto* lines = new QSplitter(Qt::Horizontal);
            lines->addWidget(withLineButtons(pairOf == mCustomerPair, true));
            lines->addWidget(withLineButtons(pairOf == mCustomerPair, false));
            split->addWidget(lines);
            tabPage = split;
        }
        // The identifier property carries the same code the side bar is sent on a tab click.
        tabPage->setProperty("identifier", QString::fromLatin1(kTabIdentifiers[i]));
        pageTab->addTab(tabPage, localizedText(titles[i]));
        mTables[i] = table;
    }
    // The first fill happens only here, once the tables and pairs exist.
    refresh();
    return view;
}

void GXOwnerViewController::addLineActions()
{
    for (const bool customer : {true, false}) {
        for (const bool invoices : {true, false}) {
            QTableView* table = invoices ? pair(customer).leftTable() : pair(customer).rightTable();
            // With ActionsContextMenu the table's own actions, added below, are its context menu.
            table->setContextMenuPolicy(Qt::ActionsContextMenu);
            for (const LineItem& entry : lineItems(customer, invoices)) {
                auto* item = new QAction(localizedText(entry.titleKey), table);
                item->setObjectName(QString::fromLatin1(entry.titleKey));
                // The tag property is how validateLineActions later finds which item an action is.
                item->setProperty("tag", entry.tag);
                // The tag is copied into the lambda, since the entry vector is a temporary.
                connect(item, &QAction::triggered, this, [this, customer, tag = entry.tag] { runLineAction(customer, tag); });
                table->addAction(item);
            }
            // A reload clears the selection without a word.
            connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { validateLineActions(); });
            connect(table->model(), &QAbstractItemModel::modelReset, this, [this] { validateLineActions(); });
            connect(table->model(), &QAbstractItemModel::layoutChanged, this, [this] { validateLineActions(); });
        }
    }
}

QWidget* GXOwnerViewController::withLineButtons(bool customer, bool invoices)
{
    // The table is moved into the new pane, above a row with the add button and the action button.
    QTableView* table = invoices ? pair(customer).leftTable() : pair(customer).rightTable();
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 4);
    auto* add = new QPushButton(QStringLiteral("+"), pane);
    add->setObjectName(QString::fromLatin1(invoices ? "addInvoiceButton" : "addPaymentButton"));
    add->setToolTip(localizedText(invoices ? "OWNERSNEWINVOICE" : "OWNERSNEWPAYMENT"));
    add->setFocusPolicy(Qt::NoFocus);
    add->setFixedWidth(32);
    connect(add, &QPushButton::clicked, this,
            [this, customer, invoices] { runLineAction(customer, invoices ? kNewInvoice : kNewPayment); });
    buttons->addWidget(add);
    std::vector<TableActionEntry> entries;
    for (const LineItem& entry : lineItems(customer, invoices)) entries.push_back({entry.titleKey, entry.tag});
    auto* action = new TableActionButton(
        table, entries, [this, customer](int tag) { return validateLineAction(customer, tag); },
        [this, customer](int tag) { runLineAction(customer, tag); }, pane);
    action->setObjectName(QString::fromLatin1(invoices ? "invoiceActionButton" : "paymentActionButton"));
    buttons->addWidget(action);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The bool pair indexes the arrays: [customer][invoices], false as 0 and true as 1.
    mAddLineButtons[customer][invoices] = add;
    mLineActionButtons[customer][invoices] = action;
    return pane;
}

QPushButton* GXOwnerViewController::addLineButton(bool customer, bool invoices) const
{
    return mAddLineButtons[customer][invoices];
}

TableActionButton* GXOwnerViewController::lineActionButton(bool customer, bool invoices) const
{
    return mLineActionButtons[customer][invoices];
}

MenuItemValidation GXOwnerViewController::validateLineAction(bool customer, int tag) const
{
    // The owner comes from the customer or supplier tab, whichever side the line table belongs to.
    const bool owner = selectedOwner(customer ? Tab::Customers : Tab::Suppliers) != nullptr;
    switch (tag) {
    case kNewInvoice:
    // Creating a line needs only a selected owner; every other item needs a selected line in its
    // own table.
    case kNewPayment: return {owner, std::nullopt};
    case kModifyInvoice:
    case kDeleteInvoice:
    case kCreditNote:
    case kUnlinkPayments: return {selectedInvoiceTransaction(customer) != nullptr, std::nullopt};
    // All payment items, and any unknown tag, are enabled just when a payment is selected.
    default: return {selectedPaymentTransaction(customer) != nullptr, std::nullopt};
    }
}

void GXOwnerViewController::runLineAction(bool customer, int tag)
{
    switch (tag) {
    case kNewInvoice: return createInvoiceAsked(customer);
    case kModifyInvoice: return modifyInvoiceAsked(customer);
    case kDeleteInvoice: return deleteInvoiceAsked(customer);
    // Credit notes and unlinking all payments exist only on the customer side, so these handlers
    // work on the customer invoice whatever the flag.
    case kCreditNote: return makeCreditnoteAsked();
    case kUnlinkPayments: return unlinkPaymentsAsked();
    case kNewPayment: return createPaymentAsked(customer);
    case kModifyPayment: return modifyPaymentAsked(customer);
    case kDeletePayment: return deletePaymentAsked(customer);
    case kSplitPayment: return splitPaymentAsked(customer);
    case kUnlinkPayment: return unlinkPaymentAsked(customer);
    case kFindInvoices: return searchInvoiceForPayment(customer);
    default: return;
    }
}

void GXOwnerViewController::validateLineActions()
{
    // Before the view is built there are no tables to update.
    if (!mCustomerPair) return;
    for (const bool customer : {true, false}) {
        for (const bool invoices : {true, false}) {
            QTableView* table = invoices ? pair(customer).leftTable() : pair(customer).rightTable();
            for (QAction* item : table->actions())
                item->setEnabled(validateLineAction(customer, item->property("tag").toInt()).enabled);
            // The add buttons are made after the actions are wired, so one may not exist yet when
            // a selection signal first comes.
            if (QPushButton* add = mAddLineButtons[customer][invoices])
                add->setEnabled(validateLineAction(customer, invoices ? kNewInvoice : kNewPayment).enabled);
        }
    }
}

void GXOwnerViewController::registerNotifications()
{
    // Every change to owners, invoices or links just reloads the page through ownersChanged.
    for (const char* name : {GXCOwnerCreatedNotification, GXCOwnerModifiedNotification, GXCOwnerDeletedNotification,
                             GXCCustomerInvoiceCreatedNotification, GXCCustomerInvoiceModifiedNotification,
                             GXCCustomerInvoiceDeletedNotification, GXCSupplierInvoiceModifiedNotification,
                             GXCSupplierInvoiceDeletedNotification, GXCSupplierPaymentsUnlinkedOrLinkedNotification,
                             GXCCustomerPaymentsUnlinkedOrLinkedNotification})
        observe(name, &GXOwnerViewController::ownersChanged);
    // A new customer payment first goes through ownerPaymentCreated, which updates the selected
    // invoice before reloading.
    observe(GXCCustomerPaymentCreatedNotification, &GXOwnerViewController::ownerPaymentCreated);
    GXSideBarControlledViewAncestor::registerNotifications();
}

void GXOwnerViewController::ownerPaymentCreated(const Notification&)
{
    // Only the selected customer invoice is touched, and only once the view exists.
    if (const auto invoice = mCustomerPair ? mCustomerPair->selectedLeftTableTransaction() : nullptr)
        invoice->setUnaccountedForAmount();
    refresh();
}

void GXOwnerViewController::synchronizeWithItemFromSuperview(const CNonVisualDataItem::Ptr& node)
{
    GXSideBarControlledViewAncestor::synchronizeWithItemFromSuperview(node);
    refresh();
}

void GXOwnerViewController::refresh()
{
    // The selections are taken before the lists are replaced, as setContent loses them, and put
    // back by owner pointer afterwards.
    const std::shared_ptr<CAcoWItem> customer = selectedOwner(Tab::Customers);
    const std::shared_ptr<CAcoWItem> supplier = selectedOwner(Tab::Suppliers);
    mOwners[0].setContent(std::make_shared<VectorListSource>(mMyDocument.mOwnerArray()));
    mOwners[1].setContent(std::make_shared<VectorListSource>(mMyDocument.customerArray()));
    mOwners[2].setContent(std::make_shared<VectorListSource>(mMyDocument.supplierArray()));
    // An owner that is gone from its list ends with no selection, as selectOwner clears it; the
    // all-owners tab keeps no selection across a refresh.
    if (customer) selectOwner(Tab::Customers, customer.get());
    if (supplier) selectOwner(Tab::Suppliers, supplier.get());
    showLinesOfSelectedOwners();
}

void GXOwnerViewController::showLinesOfSelectedOwners()
{
    if (!mCustomerPair) return;
    const auto customer = selectedOwner(Tab::Customers);
    const auto supplier = selectedOwner(Tab::Suppliers);
    // With no owner selected the pair gets empty invoice and payment tables.
    mCustomerPair->setLines(customer ? linesOf(customer->customerInvoiceArray()) : CNonVisualDataItem::ItemArray{},
                            customer ? linesOf(customer->customerPaymentArray()) : CNonVisualDataItem::ItemArray{});
    mSupplierPair->setLines(supplier ? linesOf(supplier->supplierInvoiceArray()) : CNonVisualDataItem::ItemArray{},
                            supplier ? linesOf(supplier->supplierPaymentArray()) : CNonVisualDataItem::ItemArray{});
    // The page's selected item follows the all-owners tab only, null when nothing is selected
    // there.
    setMSelectedItem(selectedOwner(Tab::Owners));
    validateLineActions();
}

void GXOwnerViewController::selectSubPage(FourCharCode type)
{
    // Called for its side effect: it builds the view if needed, so pageTab exists before it is
    // used.
    controlledView();
    const std::string code = fourCCToString(type);
    // A code that matches no tab leaves the current tab as it is.
    for (int i = 0; i < 3; ++i)
        if (code == kTabIdentifiers[i]) pageTab->setCurrentIndex(i);
}

GXOwnerViewController::Tab GXOwnerViewController::selectedTab() const
{
    // currentIndex is -1 on an empty tab widget; the max maps it to the all-owners tab.
    return pageTab ? Tab(std::max(0, pageTab->currentIndex())) : Tab::Owners;
}

QTableView* GXOwnerViewController::ownerTable(Tab tab) const
{
    return mTables[int(tab)];
}

QWidget* GXOwnerViewController::firstKeyView()
{
    return pageTab ? mTables[int(selectedTab())] : nullptr;
}

void GXOwnerViewController::searchContents(const std::string& text)
{
    // The search filters only the list of the current tab; the other tabs keep what they showed.
    mOwners[int(selectedTab())].search(text);
}

GXDoubleTransactionDetailTableSynchronizer& GXOwnerViewController::pair(bool customers) const
{
    // Dereferences the pair unchecked: callers must make sure the view has been built.
    return customers ? *mCustomerPair : *mSupplierPair;
}

void GXOwnerViewController::selectOwner(Tab tab, const CAcoWItem* owner)
{
    QTableView* table = mTables[int(tab)];
    if (!table) return;
    // The row is looked up in the arranged (sorted and filtered) order, which is the order the
    // table shows.
    const auto row = mOwners[int(tab)].arrangedRowOf(owner);
    if (row) table->selectRow(int(*row));
    else table->clearSelection();
}

std::shared_ptr<CAcoWItem> GXOwnerViewController::selectedOwner(Tab tab) const
{
    QTableView* table = mTables[int(tab)];
    if (!table || !table->selectionModel()) return nullptr;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return nullptr;
    // Only the first selected row counts, mapped back through the arranged order to its owner.
    return std::dynamic_pointer_cast<CAcoWItem>(mOwners[int(tab)].arrangedObjectAt(std::size_t(rows.front().row())));
}

bool GXOwnerViewController::dropPeople(const QMimeData* data, int row)
{
    // A drop with no people counts as handled, so the event is still accepted.
    if (!carriesPeople(data)) return true;
    const std::vector<ContactPerson> people = parseVCards(droppedCards(data));
    // Row -1 means dropped below the rows: no owner is passed and the flag tells the linking to
    // make new owners.
    const auto rowOwner =
        row >= 0 ? std::dynamic_pointer_cast<CAcoWItem>(mOwners[0].arrangedObjectAt(std::size_t(row))) : nullptr;
    const bool accepted = dropPeopleOnOwners(mMyDocument, people, row >= 0, rowOwner) == OwnerDropResult::Accepted;
    // The page reloads whether or not the drop was accepted.
    refresh();
    return accepted;
}

BusinessOfDocument* GXOwnerViewController::business() const
{
    // Null when the document's business is not a BusinessOfDocument; callers check it.
    return dynamic_cast<BusinessOfDocument*>(mMyDocument.business());
}

bool GXOwnerViewController::VATRatesPresentOrAccepted()
{
    auto* business = this->business();
    // Books with at least one VAT rate need no question.
    if (business && !business->businessArrays().VATRateArray.empty()) return true;
    // Books without VAT are common: going on to the sheet the person asked
    // for is the default, so that a double click and Return open it.
    return CErrorManager::AskQuestion(276, ButtonKey("OK"), ButtonKey("CANCEL"));
}

void GXOwnerViewController::createInvoiceAsked(bool customer)
{
    const auto owner = selectedOwner(customer ? Tab::Customers : Tab::Suppliers);
    if (!owner || !VATRatesPresentOrAccepted()) return;
    // The sheet is made once and reused, and its accept handler is set again on every open, so it
    // uses the values of the latest call.
    if (!mInvoiceSheet) mInvoiceSheet = new AccountsReceivableInvoiceDialogController(controlledView()->window());
    mInvoiceSheet->initializeFor({&mMyDocument, customer, owner, nullptr});
    // The customer flag is captured at opening, so the command matches the side the sheet was
    // opened on.
    mInvoiceSheet->setAccepted([this, customer] {
        const arguments::InvoiceArguments values = mInvoiceSheet->returnArguments();
        mMyDocument.commandExecutor().executeCommand(
            customer ? kCommandNewCustomerInvoice : kCommandNewSupplierInvoice, nullptr, values);
        refresh();
    });
    mInvoiceSheet->openSheet(controlledView()->window(), SheetParameters());
}

void GXOwnerViewController::createPaymentAsked(bool customer)
{
    const auto owner = selectedOwner(customer ? Tab::Customers : Tab::Suppliers);
    if (!owner || !VATRatesPresentOrAccepted()) return;
    if (!mPaymentSheet) mPaymentSheet = new AccountsReceivablePaymentDialogController(controlledView()->window());
    mPaymentSheet->initializeFor({&mMyDocument, customer, owner, nullptr});
    mPaymentSheet->setAccepted([this] {
        const arguments::PaymentArguments values = mPaymentSheet->returnArguments();
        // The side is read from what the sheet returns, not from the tab; a payment with no owner
        // type goes out as a supplier payment.
        const bool toCustomer = values.paymentOwnerType.value_or("") == arguments::kOwnerTypeCustomer;
        mMyDocument.commandExecutor().executeCommand(toCustomer ? kCommandNewCustomerPayment : kCommandNewSupplierPayment,
                                                     nullptr, values);
        refresh();
    });
    mPaymentSheet->openSheet(controlledView()->window(), SheetParameters());
}

void GXOwnerViewController::splitPaymentAsked(bool customer)
{
    // Splitting needs only a selected payment: no owner and no VAT check.
    const std::shared_ptr<CTrnSItem> payment = pair(customer).selectedRightTableTransaction();
    if (!payment) return;
    if (!mSplitSheet) mSplitSheet = new SplitPaymentDialogController(controlledView()->window());
    mSplitSheet->initializeFor({&mMyDocument, customer, nullptr, payment});
    // The payment is captured, so the split applies to the one the sheet was opened on even if the
    // selection moves.
    mSplitSheet->setAccepted([this, payment] {
        const arguments::SplitPaymentArguments values = mSplitSheet->returnArguments();
        mMyDocument.commandExecutor().executeCommand(kCommandSplitPayment, payment, values);
        refresh();
    });
    mSplitSheet->openSheet(controlledView()->window(), SheetParameters());
}

void GXOwnerViewController::searchInvoiceForPayment(bool customer)
{
    const std::shared_ptr<CTrnSItem> payment = pair(customer).selectedRightTableTransaction();
    auto* business = this->business();
    if (!payment || !business) return;
    std::vector<std::shared_ptr<CTrnSItem>> candidates = business::searchInvoiceForPayment(*business, *payment);
    if (candidates.empty()) {
        // Nothing to choose among: said, rather than a menu item that seems to do nothing.
        const std::string reference = payment->mDocumentRef().value_or(std::string());
        // The message names the payment, and its reference when it has one.
        showInfoText(reference.empty()
                         ? formatMessage(localized("OWNERSNOINVOICEFOUNDNOREFERENCE"), {payment->getName()})
                         : formatMessage(localized("OWNERSNOINVOICEFOUND"), {reference, payment->getName()}));
        return;
    }
    if (!mSearchSheet) mSearchSheet = new SearchInvoiceDialogController(controlledView()->window());
    const auto owner = selectedOwner(customer ? Tab::Customers : Tab::Suppliers);
    mSearchSheet->initializeFor({&mMyDocument, customer, owner, payment}, std::move(candidates));
    // The business pointer is captured as it was at opening, and used for the overpayment notice.
    mSearchSheet->setAccepted([this, business] {
        const auto paymentToLink = mSearchSheet->paymentToSearchInvoiceFor();
        for (const auto& invoice : mSearchSheet->selectedInvoiceTransactions())
            if (paymentToLink && linkDroppedPayment(mMyDocument, *invoice, *paymentToLink))
                if (const auto notice = overpaymentNotice(*business, *invoice, *paymentToLink)) showInfoText(*notice);
        refresh();
    });
    mSearchSheet->openSheet(controlledView()->window(), SheetParameters());
}

} // namespace ch::business

namespace ch::business {

// --- menus and toolbar

std::optional<GXOwnerViewController::Tab> GXOwnerViewController::focusedOwnerTab() const
{
    // The first owner table that holds the focus wins, in tab order.
    for (Tab tab : {Tab::Owners, Tab::Customers, Tab::Suppliers})
        if (hasFocusWithin(mTables[int(tab)])) return tab;
    return std::nullopt;
}

void GXOwnerViewController::executeMenuCommand(int code, const CommandSender& sender)
{
    // Only New, Delete and Modify are handled here, and only once the view exists; everything else
    // goes to the base class.
    if (!pageTab || (code != kNew && code != kDelete && code != kModify))
        return GXSideBarControlledViewAncestor::executeMenuCommand(code, sender);
    // The tab comes from the selected page, not from focus, as the key view there is that tab's
    // table.
    const Tab tab = selectedTab();
    if (code == kNew) addOwnerAsked(sender);
    else if (code == kDelete) deleteOwnerAsked(tab);
    else modifyOwnerAsked(tab);
}

void GXOwnerViewController::newObject(const CommandSender& sender)
{
    addOwnerAsked(sender);
}

MenuItemValidation GXOwnerViewController::validateMenuItem(int tag)
{
    const std::optional<Tab> focused = focusedOwnerTab();
    // With no owner table focused there is no owner to check.
    const std::shared_ptr<CAcoWItem> owner = focused ? selectedOwner(*focused) : nullptr;
    switch (tag) {
    case kNew: return {true, std::nullopt};
    // Delete needs focus in an owner table, a selected owner and the owner's own consent to
    // deletion.
    case kDelete: return {owner && owner->objectCanBeDeleted(), std::nullopt};
    case kModify:
    // Modify stays enabled when focus is elsewhere, but within an owner table it needs a
    // selection.
    case kModifyOwnerMenu: return {!focused || owner, std::nullopt};
    // Within an owner table, Modify in contacts needs an owner linked to the contacts.
    case kModifyInContacts: return {!focused || (owner && owner->isABOwner()), std::nullopt};
    default: return GXSideBarControlledViewAncestor::validateMenuItem(tag);
    }
}

bool GXOwnerViewController::validateToolbarItem(const CommandSender& item)
{
    if (item.identifier == "V2Search") return true;
    if (item.tag == kFlag) return false;
    // Delete and Modify are disabled only while the all-owners table has focus with nothing
    // selected.
    if (item.tag == kDelete || item.tag == kModify)
        return !hasFocusWithin(mTables[int(Tab::Owners)]) || selectedOwner(Tab::Owners);
    return true;
}

// --- owners

void GXOwnerViewController::addOwnerAsked(const CommandSender& sender)
{
    // The menu's New opens the plain owner sheet, not the one on the contacts.
    if (document()) document()->newAccountOwner(sender.tag == kNew ? kNewPlainOwner : sender.tag);
}

void GXOwnerViewController::modifyOwnerAsked(Tab tab)
{
    // Needs both an owner and a window document; otherwise nothing happens.
    if (const auto owner = selectedOwner(tab); owner && document()) document()->modifyObject(owner);
}

void GXOwnerViewController::deleteOwnerAsked(Tab tab)
{
    // The document deletes the owner, and the page reloads whether or not anything was selected.
    if (const auto owner = selectedOwner(tab)) mMyDocument.deleteObject(owner, true);
    refresh();
}

void GXOwnerViewController::modifyOwnerInContactsAsked()
{
    const auto owner = selectedOwner(Tab::Owners);
    if (!owner) return;
    // An owner with no UID gets an empty one, too short for a card.
    const std::string uid = owner->UID().value_or(std::string());
    const ContactsProvider* contacts = mMyDocument.contacts();
    // The card opens only for an owner linked to the contacts with a long enough UID, a contacts
    // provider, a card file and an opener that succeeds; any other case opens the owner sheet.
    if (owner->isABOwner() && uid.size() >= kMinimumCardUIDLength && contacts) {
        if (const auto file = contacts->cardFileOf(uid); file && mCardOpener && mCardOpener(*file)) return;
    }
    if (document()) document()->modifyObject(owner);
}

// --- invoices and payments

std::shared_ptr<CTrnSItem> GXOwnerViewController::selectedInvoiceTransaction(bool customer) const
{
    // Both pairs are made together, so checking one covers the other.
    return mCustomerPair ? pair(customer).selectedLeftTableTransaction() : nullptr;
}

std::shared_ptr<CTrnSItem> GXOwnerViewController::selectedPaymentTransaction(bool customer) const
{
    return mCustomerPair ? pair(customer).selectedRightTableTransaction() : nullptr;
}

void GXOwnerViewController::modifyInvoiceAsked(bool customer)
{
    const auto owner = selectedOwner(customer ? Tab::Customers : Tab::Suppliers);
    const auto invoice = selectedInvoiceTransaction(customer);
    if (!owner || !invoice) return;
    // A booking made by hand on the owner's open-invoice account shows among
    // the invoices: it opens in the transaction sheet, as a payment does; the
    // invoice sheet would book it again as an invoice.
    if (invoice->mTransactionType() != transaction_types::kCustomerInvoice &&
        invoice->mTransactionType() != transaction_types::kSupplierInvoice)
        return mMyDocument.doModifyTransactionDialog(invoice);
    // The VAT question comes only for real invoices, after the hand-booking case has gone to the
    // transaction dialog.
    if (!VATRatesPresentOrAccepted()) return;
    if (!mInvoiceSheet) mInvoiceSheet = new AccountsReceivableInvoiceDialogController(controlledView()->window());
    mInvoiceSheet->initializeFor({&mMyDocument, customer, owner, invoice});
    // The invoice is the one the sheet was opened on, whatever is selected by then.
    mInvoiceSheet->setAccepted([this, invoice] {
        const arguments::InvoiceArguments values = mInvoiceSheet->returnArguments();
        // The side is read from the sheet's context at accept time, the same one it was opened
        // with.
        const bool ofCustomer = mInvoiceSheet->context().customer;
        mMyDocument.commandExecutor().executeCommand(
            ofCustomer ? kCommandModifyCustomerInvoice : kCommandModifySupplierInvoice, invoice, values);
        refresh();
    });
    mInvoiceSheet->openSheet(controlledView()->window(), SheetParameters());
}

void GXOwnerViewController::deleteInvoiceAsked(bool customer)
{
    // Refreshes even when no invoice was selected.
    if (const auto invoice = selectedInvoiceTransaction(customer)) mMyDocument.deleteObject(invoice, true);
    refresh();
}

namespace {

// A change of the invoice or payment goes through the document's executor,
// so that the journal keeps it.
void sendTransactionCommand(MyDocument& document, int command, const std::shared_ptr<CTrnSItem>& transaction)
{
    // The arguments carry only the transaction's name; the command itself finds the transaction
    // from the object passed.
    arguments::TransactionLinkArguments values;
    values.name = transaction->getName();
    document.commandExecutor().executeCommand(command, transaction, values);
}

} // namespace

void GXOwnerViewController::makeCreditnoteAsked()
{
    // Always the customer side, the only side with a credit note item.
    const auto invoice = selectedInvoiceTransaction(true);
    auto* business = this->business();
    if (!invoice || !business) return;
    // An invoice already cancelled by credit notes raises the error and sends no command.
    if (isCancelledByCreditNotes(*business, *invoice)) return CErrorManager::RaiseError(kAlreadyCancelledError);
    sendTransactionCommand(mMyDocument, kCreditNoteCommand, invoice);
    refresh();
}

void GXOwnerViewController::unlinkPaymentsAsked()
{
    const auto invoice = selectedInvoiceTransaction(true);
    // With nothing linked there is nothing to undo: sent all the same, the
    // command would mark the books edited.
    if (!invoice || !invoice->hasPayments()) return;
    sendTransactionCommand(mMyDocument, kUnlinkInvoicePaymentsCommand, invoice);
    refresh();
}

void GXOwnerViewController::modifyPaymentAsked(bool customer)
{
    // The payment opens in the document's transaction dialog, the same one used for hand bookings.
    if (const auto payment = selectedPaymentTransaction(customer)) mMyDocument.doModifyTransactionDialog(payment);
}

void GXOwnerViewController::deletePaymentAsked(bool customer)
{
    // A supplier's payment goes the same way as a customer's.
    if (const auto payment = selectedPaymentTransaction(customer)) mMyDocument.deleteObject(payment, true);
    refresh();
}

void GXOwnerViewController::unlinkPaymentAsked(bool customer)
{
    const auto payment = selectedPaymentTransaction(customer);
    auto* business = this->business();
    // The business is required only as a check; the command gets just the payment.
    if (!payment || !business) return;
    sendTransactionCommand(mMyDocument, kUnlinkPaymentCommand, payment);
    refresh();
}

} // namespace ch::business
