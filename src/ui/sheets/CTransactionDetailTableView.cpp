/*
 * Puts a table of transaction lines under the view's own key, mouse and focus handling, so that
 * cell text is checked and passed to a sheet delegate instead of being written into the model.
 * DetailCellDelegate builds a pop-up editor for list columns and a line edit for amounts, and
 * reports each new editor through editorOpened; setModelData and commitData are empty.
 * finishEditing converts or looks up the typed text, closes the editor, hands the id or amount to
 * the TransactionDetailTableDelegate, then opens the next cell or lets the sheet move the focus at
 * either end. mEditedIndex and mRefusedText track the open cell and the last refused text.
 * mLeaving stops focusInEvent from opening row 0 while the view or the sheet moves the focus
 * itself.
 */
#include "ui/sheets/CTransactionDetailTableView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include "model/foundation/CErrorManager.h"
#include "platform/core/alerts.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CNumericTransformer.h"
#include "ui/controls/CPopupList.h"
#include "ui/controls/CPopupListDataSource.h"
#include "ui/sheets/TransactionLinesModel.h"

namespace ch {

// Makes the editors: an object pop-up for the account and currency columns,
// a plain field for the amount. Values are written by the view when editing
// ends, never by the delegate.
class DetailCellDelegate : public QStyledItemDelegate {
public:
    // The view is both the delegate's QObject parent, so the delegate is deleted with it, and the
    // source of lists, object type and add-image area.
    explicit DetailCellDelegate(CTransactionDetailTableView* view) : QStyledItemDelegate(view), mView(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QWidget* editor = nullptr;
        // Only the amount column gets a line edit; every other column gets a CPopupList filled
        // from listOfColumn, with the view's object type for column 0 and the currency code for
        // the rest.
        if (index.column() == TransactionLinesModel::kAmountColumn) {
            auto* field = new QLineEdit(parent);
            field->setAlignment(Qt::AlignRight);
            field->setFrame(false);
            editor = field;
        } else {
            auto* popup = new CPopupList(parent);
            popup->setArray(mView->listOfColumn(index.column()),
                            index.column() == 0 ? mView->objectType() : fourCC("CurR"), -1);
            popup->setFrame(false);
            editor = popup;
        }
        // The view learns of the editor before Qt shows it, so the filter catches Tab, Return and
        // focus loss from the first keystroke.
        mView->editorOpened(editor, index.row(), index.column());
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The model's EditRole text is loaded and fully selected, so the first key typed replaces
        // it.
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* popup = qobject_cast<CPopupList*>(editor)) {
            popup->setEditText(text);
            popup->resetIndex();
            if (popup->lineEdit())
                popup->lineEdit()->selectAll();
        } else if (auto* field = qobject_cast<QLineEdit*>(editor)) {
            field->setText(text);
            field->selectAll();
        }
    }
    // Empty, so Qt's commit path never reaches the model; finishEditing checks the text and the
    // sheet delegate writes the value.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Example: a cell at left 100 puts the image at 103, 12 wide, so image.right() is 114 and
        // the text starts at 118.
        const QRect image = mView->addImageRect(index);
        if (image.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The text keeps clear of the add image.
        QStyleOptionViewItem text = option;
        text.rect.setLeft(image.right() + 4);
        QStyledItemDelegate::paint(painter, text, index);
        drawAddImage(*painter, image);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The same 4-pixel cut keeps the add image visible and clickable beside an open editor.
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        const QRect image = mView->addImageRect(index);
        if (!image.isEmpty()) {
            QRect cut = editor->geometry();
            cut.setLeft(image.right() + 4);
            editor->setGeometry(cut);
        }
    }
    // A green disc with a white plus: "add".
    static void drawAddImage(QPainter& painter, const QRect& rect)
    {
        // save and restore keep the antialiasing, pen and brush set here out of later painting.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3A, 0x9A, 0x5B));
        // The half-pixel inset keeps the antialiased edge inside rect.
        painter.drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
        QPen plus(Qt::white, 2.0);
        plus.setCapStyle(Qt::RoundCap);
        painter.setPen(plus);
        const QPointF centre = QRectF(rect).center();
        // For the 12-pixel image the arm is 3.24, so each stroke of the plus is about 6.5 pixels
        // long, centred.
        const double arm = rect.width() * 0.27;
        painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
        painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
        painter.restore();
    }
    // Keys are handled by the view.
    bool eventFilter(QObject*, QEvent*) override { return false; }

private:
    // Not owned; the view outlives its delegate.
    CTransactionDetailTableView* mView;
};

namespace {

// Text of either editor kind; any other widget gives an empty string, which finishEditing then
// checks like typed text.
QString editorText(QWidget* editor)
{
    if (auto* popup = qobject_cast<CPopupList*>(editor))
        return popup->currentText();
    if (auto* field = qobject_cast<QLineEdit*>(editor))
        return field->text();
    return {};
}

} // namespace

// Rows are selected singly, and any key pressed on a cell opens its editor.
CTransactionDetailTableView::CTransactionDetailTableView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new DetailCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // With Tab navigation off, a Tab with no editor open leaves the table; Tab inside an editor is
    // caught in eventFilter.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setHighlightSections(false);
    setAlternatingRowColors(true);
    mObjectSource = std::make_unique<CPopupListDataSource>();
    // Does anything only while mCreationRow holds a row, which mousePressEvent sets around its
    // call to createNewObject; at -1 the request is dropped.
    mObjectSource->creationHandler = [this](FourCharCode, long) {
        if (mDelegate && mCreationRow >= 0)
            mDelegate->createNewObjectForTable(this, mCreationRow);
    };
    // The actions added below make up the context menu; WidgetWithChildrenShortcut lets their keys
    // fire while focus is inside a cell editor.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Its text is set in setLists, once the object type is known.
    auto* create = new QAction(this);
    create->setObjectName(QStringLiteral("newObjectAction"));
    create->setShortcuts(QKeySequence::New);
    create->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(create, &QAction::triggered, this, &CTransactionDetailTableView::newObject);
    addAction(create);
    auto* balance = new QAction(localizedText("357"), this);
    balance->setObjectName(QStringLiteral("balanceAction"));
    balance->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    balance->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(balance, &QAction::triggered, this, &CTransactionDetailTableView::balanceTransactionDetail);
    addAction(balance);
}

CTransactionDetailTableView::~CTransactionDetailTableView() = default;

QRect CTransactionDetailTableView::addImageRect(const QModelIndex& index) const
{
    // Empty for an invalid index, any column but the account column, or a source that cannot
    // create, so paint and editor geometry are then left alone.
    if (!index.isValid() || index.column() != TransactionLinesModel::kAccountColumn || !mObjectSource->supportsCreation())
        return {};
    const QRect cell = visualRect(index);
    // Example: a cell at top 40 and height 22 gives an image top of 40 + (22 - 12) / 2 = 45.
    return QRect(cell.left() + 3, cell.top() + (cell.height() - kAddImageSize) / 2, kAddImageSize, kAddImageSize);
}

void CTransactionDetailTableView::setLinesModel(TransactionLinesModel* model)
{
    // Kept with its own type for the row and column counts and indexes used when moving between
    // cells.
    mModel = model;
    setModel(model);
    horizontalHeader()->setSectionResizeMode(TransactionLinesModel::kAccountColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(TransactionLinesModel::kAmountColumn, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(TransactionLinesModel::kCurrencyColumn, QHeaderView::Fixed);
    // The account column takes whatever width is left after the fixed 110 and 80 pixels.
    setColumnWidth(TransactionLinesModel::kAmountColumn, 110);
    setColumnWidth(TransactionLinesModel::kCurrencyColumn, 80);
}

void CTransactionDetailTableView::setLists(CNamedListArray* objects, FourCharCode objectType,
                                           CNamedListArray* currencies)
{
    mObjects = objects;
    mObjectType = objectType;
    mCurrencies = currencies;
    // The add-image click creates through this source, so its array also decides whether
    // addImageRect shows anything.
    mObjectSource->setArray(objects, objectType, -1);
    // The request is named after what the first column lists.
    for (QAction* action : actions())
        if (action->objectName() == QLatin1String("newObjectAction"))
            action->setText(localizedText(objectType == fourCC("ExpT") ? "356" : "355"));
}

CNamedListArray* CTransactionDetailTableView::listOfColumn(int column) const
{
    // Every column but the currency column maps to the object list, the amount column included,
    // though amounts are never looked up.
    return column == TransactionLinesModel::kCurrencyColumn ? mCurrencies : mObjects;
}

void CTransactionDetailTableView::editorOpened(QWidget* editor, int row, int column)
{
    // Called from createEditor for every new editor; clearing the refused text makes the first
    // refusal in this cell show its message.
    mEditedIndex = mModel ? QPersistentModelIndex(mModel->index(row, column)) : QPersistentModelIndex();
    mRefusedText.reset();
    editor->installEventFilter(this);
    // Keys and focus go to the pop-up's inner line edit, so the filter has to sit there too.
    if (auto* popup = qobject_cast<CPopupList*>(editor); popup && popup->lineEdit())
        popup->lineEdit()->installEventFilter(this);
}

QWidget* CTransactionDetailTableView::editor() const
{
    // A reload of the lines drops the editor from the view's own list at
    // once (it is deleted later): what the view no longer lists is gone.
    return mEditedIndex.isValid() && state() == EditingState ? indexWidget(mEditedIndex) : nullptr;
}

void CTransactionDetailTableView::closeOpenEditor(QAbstractItemDelegate::EndEditHint hint)
{
    // Tracking is cleared before the close, so the closeEditor override no longer matches editor()
    // and leaves it alone; with no editor open nothing closes.
    QWidget* open = editor();
    mEditedIndex = QPersistentModelIndex();
    mRefusedText.reset();
    if (open)
        QTableView::closeEditor(open, hint);
}

void CTransactionDetailTableView::discardEditing()
{
    closeOpenEditor(QAbstractItemDelegate::RevertModelCache);
}

void CTransactionDetailTableView::editCell(int row, int column)
{
    // Out-of-range cells are ignored without closing the open editor.
    if (!mModel || row < 0 || row >= mModel->rowCount() || column < 0 || column >= mModel->columnCount())
        return;
    // Any open editor closes unwritten first, so only one cell edits at a time.
    closeOpenEditor(QAbstractItemDelegate::NoHint);
    const QModelIndex index = mModel->index(row, column);
    selectRow(row);
    setCurrentIndex(index);
    // edit() goes through the cell delegate, which calls editorOpened, so editor() is set when it
    // returns and the focus can be put inside it.
    edit(index);
    if (QWidget* opened = editor())
        opened->setFocus(Qt::OtherFocusReason);
}

void CTransactionDetailTableView::focusWithTextSelected(QWidget* open)
{
    // Used after a refusal and for clicks on the open cell, so the next typing replaces the whole
    // text.
    open->setFocus(Qt::OtherFocusReason);
    if (auto* popup = qobject_cast<CPopupList*>(open); popup && popup->lineEdit())
        popup->lineEdit()->selectAll();
    else if (auto* field = qobject_cast<QLineEdit*>(open))
        field->selectAll();
}

bool CTransactionDetailTableView::finishEditing(int movement)
{
    QWidget* open = editor();
    // Nothing open counts as success, so endEditing from the sheet passes.
    if (!open || !mModel)
        return true;
    // Kept before closing, since closeOpenEditor clears mEditedIndex.
    const int row = mEditedIndex.row(), column = mEditedIndex.column();
    // Trimmed, so surrounding spaces neither cause a refusal nor reach the lookup.
    const QString text = editorText(open).trimmed();
    std::optional<long> objectId;
    std::optional<double> amount;
    // Told once: the same text refused again (at OK, say) only goes back
    // to the user for correction.
    const bool told = mRefusedText == text;
    // Example: "xyz" typed in the amount cell and Tab pressed shows the conversion error and keeps
    // the cell; OK then calls endEditing with "xyz" again, which returns false silently.
    if (column == TransactionLinesModel::kAmountColumn) {
        const auto conversion = CNumericTransformer().getObjectValue(text.toStdString());
        if (!conversion.ok) {
            mRefusedText = text;
            if (!told) {
                Alert alert;
                alert.message = conversion.errorDescription;
                alertPresenter().showError(alert);
            }
            focusWithTextSelected(open);
            return false;
        }
        // A conversion that succeeds with no value counts as 0.0.
        amount = conversion.value.value_or(0.0);
    } else {
        CPopupListDataSource names;
        // A throwaway source over the column's list, used only for the name lookup; a negative id
        // means no such name.
        names.setArray(listOfColumn(column));
        const long id = names.doesItemExist(text.toStdString());
        if (id < 0) {
            mRefusedText = text;
            if (!told)
                CErrorManager::RaiseError(224);
            focusWithTextSelected(open);
            return false;
        }
        objectId = id;
    }
    // An accepted value ends any pending creation request.
    mNewObjectCreationAsked = false;
    // Closed before the sheet is told, so a reload of the lines by the sheet finds no editor open.
    closeOpenEditor(QAbstractItemDelegate::NoHint);
    if (mDelegate) {
        if (objectId)
            mDelegate->setObjectIdT(*objectId, this, row + 1, column == TransactionLinesModel::kAccountColumn);
        if (amount)
            mDelegate->setAmount(*amount, this, row);
    }
    if (movement == kNoMovement)
        return true;
    const bool backwards = movement == kBacktabMovement;
    const int lastRow = mModel->rowCount() - 1, lastColumn = mModel->columnCount() - 1;
    // Return moves like Tab. Example with 3 rows and 3 columns: Tab at (2,2) or Shift-Tab at (0,0)
    // hands over to the sheet; Tab at (1,2) opens (2,0); Shift-Tab at (1,0) opens (0,2).
    if ((column == lastColumn && row == lastRow && !backwards) || (row == 0 && column == 0 && backwards)) {
        // Held while the sheet moves the focus, so a focus-in on this table does not open row 0.
        mLeaving = true;
        if (mDelegate)
            mDelegate->getNextControlForTable(this, movement);
        mLeaving = false;
        return true;
    }
    if (!backwards && column == lastColumn)
        editCell(row + 1, 0);
    else if (backwards && column == 0)
        editCell(row - 1, lastColumn);
    else
        editCell(row, backwards ? column - 1 : column + 1);
    return true;
}

void CTransactionDetailTableView::balanceTransactionDetail()
{
    // Without an open editor the selected row is used, from its first column.
    const int row = editedRow() >= 0 ? editedRow() : currentIndex().row();
    const int column = editedColumn() >= 0 ? editedColumn() : 0;
    if (row < 0 || !mDelegate)
        return;
    // An account or currency picked in the line counts in its balance; an
    // amount being typed is what the balance replaces.
    if (column != TransactionLinesModel::kAmountColumn && !finishEditing(kNoMovement))
        return;
    // Balancing an amount cell skips finishEditing, so editCell then closes its editor unwritten
    // and opens the cell again with the new value.
    mDelegate->balanceTransactionDetailFromTable(this, row);
    // Held while the cell reopens, so the focus it moves does not start editing at row 0.
    mLeaving = true;
    editCell(row, column);
    mLeaving = false;
}

void CTransactionDetailTableView::newObject()
{
    // The account cell being edited, else the selected row's.
    if (editor() && editedColumn() != TransactionLinesModel::kAccountColumn)
        return;
    const int row = editor() ? editedRow() : currentIndex().row();
    if (row < 0 || !mDelegate)
        return;
    // The new object fills the cell: what was typed there (a name not yet
    // listed, as a rule) is not checked first.
    discardEditing();
    // Read back through newObjectCreationAsked; the next focus-in or an accepted value clears it.
    mNewObjectCreationAsked = true;
    mDelegate->createNewObjectForTable(this, row);
}

void CTransactionDetailTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Every focus-in ends a pending creation request.
    mNewObjectCreationAsked = false;
    if (editor())
        return;
    // mLeaving is spent on the first focus-in it suppresses.
    if (mLeaving) {
        mLeaving = false;
        return;
    }
    // Only keyboard entry opens the first cell, Shift-Tab included; a click opens the clicked cell
    // in mousePressEvent.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        editCell(0, 0);
}

void CTransactionDetailTableView::mousePressEvent(QMouseEvent* event)
{
    // The sheet hears of every press, including one that is then refused.
    if (mDelegate)
        mDelegate->tableGotFocus(this);
    if (cellOfAnotherTableKeepsTheFocus()) {
        // That cell refused its text as the click took the focus: the click
        // is not taken, so that one cell edits at a time.
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    QModelIndex index = indexAt(at);
    const bool onAddImage =
        event->button() == Qt::LeftButton && addImageRect(index).adjusted(-2, -2, 2, 2).contains(at);
    if (editor()) {
        if (index == mEditedIndex && !onAddImage) {
            focusWithTextSelected(editor());
            event->accept();
            return;
        }
        // A click elsewhere ends the editing as Tab does, without moving:
        // the cell's text is checked and written, or the cell stays.
        const bool newObjectForEditedCell = onAddImage && index.row() == mEditedIndex.row() &&
                                            mEditedIndex.column() == TransactionLinesModel::kAccountColumn;
        // A click on the add image of the row being edited skips the check, since the new object
        // replaces the typed text.
        if (!newObjectForEditedCell && !finishEditing(kNoMovement)) {
            event->accept();
            return;
        }
        // Taken again, since a plain QModelIndex from before the sheet handled the value need not
        // stay valid.
        index = indexAt(at);
    }
    if (onAddImage && index.isValid()) {
        // The add image: a new account or category for this row, no editing.
        closeOpenEditor(QAbstractItemDelegate::RevertModelCache);
        selectRow(index.row());
        setCurrentIndex(index);
        mNewObjectCreationAsked = true;
        // Set only around createNewObject, so the creation handler from the constructor knows the
        // row.
        mCreationRow = index.row();
        mObjectSource->createNewObject();
        mCreationRow = -1;
        event->accept();
        return;
    }
    // Held across the base handling and editCell, so the focus the click moves does not count as
    // Tab entry.
    mLeaving = true;
    QTableView::mousePressEvent(event);
    // Any button but the left one only selects; a left click edits the cell at once.
    if (index.isValid() && event->button() != Qt::LeftButton) {
        // A right click selects the row for the context menu.
        selectRow(index.row());
        setCurrentIndex(index);
    } else if (index.isValid()) {
        setFocus(Qt::MouseFocusReason);
        editCell(index.row(), index.column());
    }
    mLeaving = false;
}

bool CTransactionDetailTableView::cellOfAnotherTableKeepsTheFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    // Focus in this table, or nowhere, never blocks a click.
    if (!focus || focus == this || isAncestorOf(focus))
        return false;
    // The nearest enclosing detail table decides: true only when its open editor holds the focus.
    for (QWidget* up = focus->parentWidget(); up; up = up->parentWidget())
        if (auto* other = qobject_cast<CTransactionDetailTableView*>(up))
            return other->editor() && other->editor()->isAncestorOf(focus);
    return false;
}

void CTransactionDetailTableView::focusLeftEditor(const QFocusEvent& event)
{
    // The pop-up's own list, a message or another window take the focus
    // for a while: the cell goes on editing.
    const Qt::FocusReason reason = event.reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    QWidget* now = QApplication::focusWidget();
    // Focus back in this table, in another window or nowhere leaves the cell open; only another
    // widget of the same window ends it.
    if (!now || now == this || isAncestorOf(now) || now->window() != window())
        return;
    // A button of the sheet takes the cell its own way: OK writes it,
    // Cancel throws the whole entry away.
    if (qobject_cast<QAbstractButton*>(now))
        return;
    finishEditing(kNoMovement);
}

bool CTransactionDetailTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && editor()) {
        QWidget* open = editor();
        // The filter sits on the editor and on the pop-up's line edit, so focus leaving either
        // counts.
        if (watched == open || open->isAncestorOf(qobject_cast<QWidget*>(watched)))
            focusLeftEditor(*static_cast<QFocusEvent*>(event));
        return QTableView::eventFilter(watched, event);
    }
    // The second click of a double click lands on the editor the first one
    // opened: the cell is edited as F2 does, its whole text selected.
    if (event->type() == QEvent::MouseButtonDblClick && editor()) {
        QWidget* open = editor();
        if (watched == open || open->isAncestorOf(qobject_cast<QWidget*>(watched))) {
            focusWithTextSelected(open);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && editor()) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
            // Each of these keys is consumed, so the editor never sees it; Tab with Shift counts
            // as Shift-Tab.
            finishEditing(key->modifiers() & Qt::ShiftModifier ? kBacktabMovement : kTabMovement);
            return true;
        case Qt::Key_Backtab:
            finishEditing(kBacktabMovement);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finishEditing(kReturnMovement);
            return true;
        case Qt::Key_Escape:
            // Escape closes the cell unwritten.
            closeOpenEditor(QAbstractItemDelegate::RevertModelCache);
            return true;
        default:
            break;
        }
    }
    // Accepting the override stops shortcuts bound to Return, Enter or Escape from firing, so the
    // keys arrive as key presses and are handled above.
    if (event->type() == QEvent::ShortcutOverride && editor()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void CTransactionDetailTableView::closeEditor(QWidget* closing, QAbstractItemDelegate::EndEditHint hint)
{
    // Every ending of a person's (a click, the focus moving on) has written
    // the cell by now; what closes here is dropped.
    if (closing == editor()) {
        // Qt closing the tracked editor clears the tracking; any other editor passes through
        // unchanged.
        mEditedIndex = QPersistentModelIndex();
        mRefusedText.reset();
    }
    QTableView::closeEditor(closing, hint);
}

// Empty, so nothing Qt commits reaches the model.
void CTransactionDetailTableView::commitData(QWidget*) {}

} // namespace ch
