/*
 * Two linked tables of booking lines: invoice lines on the left, which accept drops, and payment
 * lines on the right, which can be dragged. Each table shows an ItemTableModel over its own
 * controller (mLeft or mRight), with both controllers given the same date sort. Selecting a
 * payment clears the left selection and paints yellow the invoice lines whose transaction the
 * payment references. Selecting an invoice does the same the other way for payment lines that
 * reference it. Dropping a payment on an invoice row resolves it through paymentForDrop, explains
 * a refusal, links the two, rearranges both lists and emits paymentLinked.
 */
#include "business/views/GXDoubleTransactionDetailTableSynchronizer.h"

#include <QColor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

#include <cmath>

#include "bridge/CDebetItem.h"
#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CTrnSItem.h"
#include "business/BookingLines.h"
#include "business/BusinessOfDocument.h"
#include "business/PaymentDrop.h"
#include "business/Payments.h"
#include "document/MyDocument.h"
#include "platform/core/alerts.h"
#include "platform/gui/localized_text.h"
#include "platform/gui/pasteboard_types.h"
#include "ui/sheets/SheetForm.h"
#include "ui/lists/GXTableAncestor.h"
#include "ui/lists/ItemTableModel.h"

namespace ch::business {

namespace {

// A table of booking lines whose drags and drops the synchronizer decides.
class LineTable : public GXTableAncestor {
public:
    // The left flag fixes the role: the left table only accepts drops and the right one only
    // starts drags.
    LineTable(GXDoubleTransactionDetailTableSynchronizer& owner, bool left, QWidget* parent)
        : GXTableAncestor(parent), mOwner(owner), mLeft(left)
    {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setDragEnabled(!left);
        setAcceptDrops(left);
        viewport()->setAcceptDrops(left);
        setDropIndicatorShown(left);
    }

protected:
    // Only the first selected row is dragged, and only when the synchronizer can build mime data
    // for it.
    void startDrag(Qt::DropActions) override
    {
        const QModelIndexList rows = selectionModel()->selectedRows();
        if (mLeft || rows.isEmpty()) return;
        QMimeData* data = mOwner.mimeDataForPaymentRow(rows.front().row());
        if (!data) return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::LinkAction | Qt::CopyAction | Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Entering only needs the payment format; whether the row under the cursor can take the
        // drop is decided as the drag moves.
        if (mLeft && event->mimeData()->hasFormat(kNonvisualPboardType)) event->acceptProposedAction();
        else event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // rowAt answers -1 below the last row, which validateDrop refuses.
        if (mLeft && mOwner.validateDrop(event->mimeData(), rowAt(event->position().toPoint().y())))
            event->acceptProposedAction();
        else event->ignore();
    }
    void dropEvent(QDropEvent* event) override
    {
        // acceptDrop checks the drop again before linking anything.
        if (mLeft && mOwner.acceptDrop(event->mimeData(), rowAt(event->position().toPoint().y())))
            event->acceptProposedAction();
        else event->ignore();
    }

private:
    GXDoubleTransactionDetailTableSynchronizer& mOwner;
    bool mLeft;
};

// The payment rows may be dragged: a view starts a drag only from rows its
// model lets go.
class DraggableRowsModel : public ItemTableModel {
public:
    using ItemTableModel::ItemTableModel;
    // Every valid index is draggable, on top of the flags the base model gives.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return ItemTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
    }
};

// Null for any item that is not a CDebetItem; the const is removed because the column lambdas take
// a non-const line.
CDebetItem* lineOf(const CNonVisualDataItem& item)
{
    return dynamic_cast<CDebetItem*>(const_cast<CNonVisualDataItem*>(&item));
}

// A line reads as what it pays: a refund (a payment below 0) takes back,
// and reads below 0 as it was typed; invoices, credit notes and payments
// read as their size.
double shownAmount(CDebetItem& line)
{
    // A line without a parent transaction gets type -1 and is never a refund. For example, a
    // supplier payment of -50 shows -50, and an invoice line of -120 shows 120.
    const double amount = std::abs(line.getLocalAmount().value_or(0.0));
    const std::shared_ptr<CTrnSItem> transaction = line.parentTransaction();
    const int type = transaction ? transaction->mTransactionType() : -1;
    const bool refund = (type == transaction_types::kCustomerPayment || type == transaction_types::kSupplierPayment) &&
                        transaction->mLocalAmount().value_or(0.0) < 0.0;
    return refund ? -amount : amount;
}

std::vector<ItemColumn> lineColumns(GXDoubleTransactionDetailTableSynchronizer& owner, bool left,
                                    CNonVisualDataItemArrayController& controller)
{
    // The row is looked up in the controller's arranged order, so the highlight follows the
    // current sorting.
    auto background = [&owner, left, &controller](const CNonVisualDataItem& item) -> QVariant {
        const auto row = controller.arrangedRowOf(&item);
        if (row && owner.isHighlighted(left, static_cast<int>(*row))) return QColor(Qt::yellow);
        return {};
    };
    // Cells give display text, the yellow background and the line's full description as tooltip;
    // other roles and non-line items give nothing.
    auto cell = [background](std::function<QVariant(CDebetItem&)> text) {
        return [text, background](const CNonVisualDataItem& item, int role) -> QVariant {
            CDebetItem* line = lineOf(item);
            if (!line) return {};
            if (role == Qt::DisplayRole) return text(*line);
            if (role == Qt::BackgroundRole) return background(item);
            if (role == Qt::ToolTipRole) return QString::fromStdString(line->fullDescription());
            return {};
        };
    };
    // A line without a date sorts as 0, before dated lines in ascending order.
    auto dateSort = [](const CNonVisualDataItem& item) -> SortValue {
        CDebetItem* line = lineOf(item);
        return line ? SortValue(double(line->transactionDateAsNumber().value_or(0))) : SortValue();
    };
    return {
        {"date", localizedText("FIELDDATE"),
         // In the user's date format; the column still sorts by date.
         cell([](CDebetItem& line) { return QString::fromStdString(line.transactionDateAsString()); }),
         dateSort},
        {"name", localizedText("FIELDNAME"),
         cell([](CDebetItem& line) { return QString::fromStdString(line.getName()); }), nullptr},
        {"amount", localizedText("FIELDAMOUNT"),
         cell([](CDebetItem& line) { return QString::fromStdString(CNSNumberAmountTBridge::NSNumberToNSString(shownAmount(line))); }),
         nullptr},
    };
}

std::vector<SortDescriptor> newestFirst()
{
    // Items that are not CDebetItem get an empty sort value; dated lines sort by their date
    // number.
    return {{"transactionDateAsNumber", false, [](const CNonVisualDataItem& item) -> SortValue {
                 const auto* line = dynamic_cast<const CDebetItem*>(&item);
                 return line ? SortValue(double(line->transactionDateAsNumber().value_or(0))) : SortValue();
             }, nullptr}};
}

} // namespace

GXDoubleTransactionDetailTableSynchronizer::GXDoubleTransactionDetailTableSynchronizer(bool customers, QWidget* parent)
    : QObject(parent), mCustomers(customers)
{
    mLeft.setSortDescriptors(newestFirst());
    mRight.setSortDescriptors(newestFirst());
    // The tables belong to the parent widget, since the synchronizer is a QObject and not a
    // widget.
    mLeftTable = new LineTable(*this, true, parent);
    mRightTable = new LineTable(*this, false, parent);
    mLeftModel = new ItemTableModel(mLeft, lineColumns(*this, true, mLeft), this);
    // Only the payment side needs draggable rows, so only its model adds the drag flag.
    mRightModel = new DraggableRowsModel(mRight, lineColumns(*this, false, mRight), this);
    mLeftTable->setModel(mLeftModel);
    mRightTable->setModel(mRightModel);
    // Date and amount as wide as they read, the name on one line in the rest.
    for (QTableView* table : {static_cast<QTableView*>(mLeftTable), static_cast<QTableView*>(mRightTable)}) {
        QHeaderView* header = table->horizontalHeader();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Column 1 is the name column, which takes the width the others leave.
        header->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    const char* side = customers ? "customer" : "supplier";
    mLeftTable->setObjectName(QString::fromLatin1(side) + "InvoiceTableView");
    mRightTable->setObjectName(QString::fromLatin1(side) + "PaymnetTableView");
    connect(mLeftTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { leftSelectionChanged(); });
    connect(mRightTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { rightSelectionChanged(); });
}

GXDoubleTransactionDetailTableSynchronizer::~GXDoubleTransactionDetailTableSynchronizer()
{
    // The models read the controllers, which go before the children do.
    delete mLeftModel;
    delete mRightModel;
}

void GXDoubleTransactionDetailTableSynchronizer::setLines(CNonVisualDataItem::ItemArray invoices,
                                                          CNonVisualDataItem::ItemArray payments)
{
    // Each call replaces both lists entirely.
    mLeft.setContent(std::make_shared<VectorListSource>(std::move(invoices)));
    mRight.setContent(std::make_shared<VectorListSource>(std::move(payments)));
}

std::shared_ptr<CTrnSItem> GXDoubleTransactionDetailTableSynchronizer::selectedTransaction(
    const QTableView* table, const CNonVisualDataItemArrayController& controller) const
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return nullptr;
    // The view's row equals the index in the controller's arranged order, since the model shows
    // that order.
    auto line = std::dynamic_pointer_cast<CDebetItem>(controller.arrangedObjectAt(std::size_t(rows.front().row())));
    return line ? line->parentTransaction() : nullptr;
}

std::shared_ptr<CTrnSItem> GXDoubleTransactionDetailTableSynchronizer::selectedLeftTableTransaction() const
{
    return selectedTransaction(mLeftTable, mLeft);
}

std::shared_ptr<CTrnSItem> GXDoubleTransactionDetailTableSynchronizer::selectedRightTableTransaction() const
{
    return selectedTransaction(mRightTable, mRight);
}

QString GXDoubleTransactionDetailTableSynchronizer::documentToken(const MyDocument* document)
{
    // The document's address as a number, which tells whether a drag came from this same open
    // document.
    return QString::number(reinterpret_cast<quintptr>(document));
}

QMimeData* GXDoubleTransactionDetailTableSynchronizer::mimeDataForPaymentRow(int row) const
{
    // A negative row means there is nothing under the pointer.
    if (row < 0) return nullptr;
    auto line = std::dynamic_pointer_cast<CDebetItem>(mRight.arrangedObjectAt(std::size_t(row)));
    if (!line) return nullptr;
    const std::shared_ptr<CTrnSItem> payment = line->parentTransaction();
    if (!payment) return nullptr;
    const std::string key = payment->calculateKey();
    // A payment without a key cannot be found again at the drop, so no drag starts.
    if (key.empty()) return nullptr;
    auto* data = new QMimeData;
    // The payment key decides the drop; the line key and the document token travel with it.
    data->setData(kNonvisualPboardType, QByteArray::fromStdString(key));
    data->setData(kTransactionDetailPboardType, QByteArray::fromStdString(line->calculateKey()));
    data->setData(kDocumentPboardType, documentToken(mDocument).toUtf8());
    data->setText(QString::fromStdString(payment->getName()));
    return data;
}

bool GXDoubleTransactionDetailTableSynchronizer::validateDrop(const QMimeData* data, int row) const
{
    // A drop needs a document, data in the payment format and a row under the pointer.
    if (!mDocument || !data || row < 0 || !data->hasFormat(kNonvisualPboardType)) return false;
    auto line = std::dynamic_pointer_cast<CDebetItem>(mLeft.arrangedObjectAt(std::size_t(row)));
    if (!line || !line->parentTransaction()) return false;
    // True only when the token matches this document's token.
    const bool fromHere = data->data(kDocumentPboardType) == documentToken(mDocument).toUtf8();
    return paymentForDrop(*mDocument, fromHere, data->data(kNonvisualPboardType).toStdString(), mCustomers) != nullptr;
}

bool GXDoubleTransactionDetailTableSynchronizer::acceptDrop(const QMimeData* data, int row)
{
    // After this check the line and its parent transaction are known to exist.
    if (!validateDrop(data, row)) return false;
    auto line = std::dynamic_pointer_cast<CDebetItem>(mLeft.arrangedObjectAt(std::size_t(row)));
    const std::shared_ptr<CTrnSItem> invoice = line->parentTransaction();
    const std::shared_ptr<CTrnSItem> payment =
        paymentForDrop(*mDocument, true, data->data(kNonvisualPboardType).toStdString(), mCustomers);
    auto* business = dynamic_cast<BusinessOfDocument*>(mDocument->business());
    // A drop that links nothing says why, rather than seeming to be lost.
    if (business)
        if (const auto why = whyPaymentCannotSettle(*business, *invoice, *payment)) {
            showInfoText(*why);
            return false;
        }
    // When the link fails, the lists are left as they were and nothing is emitted.
    if (!linkDroppedPayment(*mDocument, *invoice, *payment)) return false;
    if (business)
        if (const auto notice = overpaymentNotice(*business, *invoice, *payment)) showInfoText(*notice);
    // Both lists are rearranged so that the new link and the order show at once.
    mLeft.rearrangeObjects();
    mRight.rearrangeObjects();
    emit paymentLinked();
    return true;
}

void GXDoubleTransactionDetailTableSynchronizer::rightSelectionChanged()
{
    const std::shared_ptr<CTrnSItem> payment = selectedRightTableTransaction();
    const std::optional<long> reference = payment ? payment->mReferenceObjectId() : std::nullopt;
    mReferenceFromRight.reset();
    // A reference of -1 counts as none. Clearing the left selection calls leftSelectionChanged,
    // which resets mTransactionFromLeft, so only one highlight holds at a time.
    if (reference && *reference != -1) {
        mReferenceFromRight = reference;
        mLeftTable->selectionModel()->clearSelection();
    }
    // The backgrounds are computed when cells paint, so the other table is repainted to show or
    // drop its highlight.
    mLeftTable->viewport()->update();
}

void GXDoubleTransactionDetailTableSynchronizer::leftSelectionChanged()
{
    const std::shared_ptr<CTrnSItem> invoice = selectedLeftTableTransaction();
    mTransactionFromLeft.reset();
    if (invoice) {
        // Clearing the right selection calls rightSelectionChanged, which resets
        // mReferenceFromRight.
        mRightTable->selectionModel()->clearSelection();
        if (const auto id = invoice->getId()) mTransactionFromLeft = long(*id);
    }
    mRightTable->viewport()->update();
}

// Compares a left row's transaction id with the selected payment's reference, or a right row's
// reference with the selected invoice's id. For example, a selected payment referencing 42 paints
// every left line of transaction 42.
bool GXDoubleTransactionDetailTableSynchronizer::isHighlighted(bool left, int row) const
{
    auto line = std::dynamic_pointer_cast<CDebetItem>((left ? mLeft : mRight).arrangedObjectAt(std::size_t(row)));
    if (!line) return false;
    if (left) return mReferenceFromRight && long(line->getTransactionId()) == *mReferenceFromRight;
    const std::optional<long> reference = line->referenceObjectId();
    return mTransactionFromLeft && reference && *reference != -1 && *reference == *mTransactionFromLeft;
}

} // namespace ch::business
