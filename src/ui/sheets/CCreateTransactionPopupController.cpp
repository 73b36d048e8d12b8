/*
 * Runs the sheet that creates a transaction, or a recurring one: header fields for name, date,
 * document reference, amount and currency, then From, To and For tables of lines, each with add
 * and remove buttons. mLogic holds the temporary transaction. storeFields copies the header into
 * it and loadFields copies it back out, while each table reads its lines through a
 * TransactionLinesModel and is reloaded after every change. The controller is also the tables'
 * delegate: it handles tabbing between tables, setting ids and amounts on lines, balancing, and
 * asking for new accounts or categories. Those new objects come back through document
 * notifications or the named callbacks. controlOkClicked confirms the transaction and reopens the
 * sheet for the next one.
 */
#include "ui/sheets/CCreateTransactionPopupController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "bridge/BridgeDocument.h"
#include "bridge/CDebetItem.h"
#include "bridge/CNonVisualDataItem.h"
#include "bridge/CTrnSItem.h"
#include "model/CCurrency.h"
#include "model/ModelCodes.h"
#include "platform/core/notification_center.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CAmountField.h"
#include "ui/controls/CDateEditField.h"
#include "ui/controls/CPopupList.h"
#include "ui/controls/CTextField.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetDocument.h"
#include "ui/sheets/SheetForm.h"
#include "ui/sheets/TransactionLinesModel.h"

namespace ch {

namespace {
// These strings are both the callback selector names put into dialog parameters and the keys
// performCallback maps back to a table, so each must stay distinct.
constexpr const char* kSetFromAccountId = "setFromAccountId:";
constexpr const char* kSetToAccountId = "setToAccountId:";
constexpr const char* kSetForAccountId = "setForAccountId:";
} // namespace

// recurring is passed to mLogic and also picks the object name and window title.
CCreateTransactionPopupController::CCreateTransactionPopupController(QWidget* parent, bool recurring)
    : CPopupWindowAncestor(parent), mLogic(recurring)
{
    setObjectName(recurring ? QStringLiteral("RecurringTrnsPopup") : QStringLiteral("TransactionPopup"));
    setWindowTitle(localizedText(recurring ? "RECURRINGSHEETTITLE" : "TRANSACTIONSHEETTITLE"));

    auto* form = makeSheetForm();
    mNameField = addSheetRow(form, "FIELDNAME", new CTextField(this, 254), "mNameField");
    mDateField = addSheetRow(form, "FIELDDATE", new CDateEditField(this), "mDateField");
    mDocumentField = addSheetRow(form, "FIELDDOCUMENTREF", new CTextField(this, 34), "mDocumentField");
    auto* money = new QWidget(this);
    auto* moneyRow = new QHBoxLayout(money);
    moneyRow->setContentsMargins(0, 0, 0, 0);
    mAmountField = new CAmountField(money);
    mAmountField->setObjectName(QStringLiteral("mAmountField"));
    mCurrencyField = new CPopupList(money);
    mCurrencyField->setObjectName(QStringLiteral("mCurrencyField"));
    mCurrencyField->setMinimumWidth(90);
    moneyRow->addWidget(mAmountField, 1);
    moneyRow->addWidget(mCurrencyField);
    form->addRow(localizedText("FIELDAMOUNT"), money);
    mNameField->setMinimumWidth(320);
    mDateField->setMaximumWidth(140);
    watchPopup(mCurrencyField);

    // mLayout is kept for addBelowLines, which inserts relative to the end of this layout.
    auto* layout = mLayout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(form);
    mFromTable = makeTable("mFromTable", "FROMLINES", kFromSide, layout);
    mToTable = makeTable("mToTable", "TOLINES", kToSide, layout);
    mForTable = makeTable("mForTable", "FORLINES", kForSide, layout);
    layout->addSpacing(8);
    QHBoxLayout* buttons = makeButtonRow(3);
    mControlOkButton = new QPushButton(localizedText("OKANDNEXT"), this);
    mControlOkButton->setObjectName(QStringLiteral("controlOkButton"));
    // Not auto-default and reachable only by Tab, so Return keeps reaching the sheet's own default
    // button.
    mControlOkButton->setAutoDefault(false);
    mControlOkButton->setFocusPolicy(Qt::TabFocus);
    buttons->insertWidget(2, mControlOkButton);
    layout->addLayout(buttons);
    connect(mControlOkButton, &QPushButton::clicked, this, &CCreateTransactionPopupController::controlOkClicked);
    // A new amount or currency is stored into the transaction at once, and the tables are reloaded
    // so their lines show it; storeFields does nothing while mLoading is set.
    connect(mAmountField, &CAmountField::valueChanged, this, [this] { storeFields(); reloadTables(); });
    connect(mCurrencyField, &QComboBox::currentIndexChanged, this, [this] { storeFields(); reloadTables(); });
    // The Tab chain runs through the header fields into the three tables in order.
    setTabOrder(mNameField, mDateField);
    setTabOrder(mDateField, mDocumentField);
    setTabOrder(mDocumentField, mAmountField);
    setTabOrder(mAmountField, mCurrencyField);
    setTabOrder(mCurrencyField, mFromTable);
    setTabOrder(mFromTable, mToTable);
    setTabOrder(mToTable, mForTable);
}

CCreateTransactionPopupController::~CCreateTransactionPopupController() = default;

// Builds one titled table bound to a lines model for its side, with add and remove buttons, and
// appends them to the given layout.
CTransactionDetailTableView* CCreateTransactionPopupController::makeTable(const char* name, const char* titleKey,
                                                                          FourCharCode side, QVBoxLayout* into)
{
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(localizedText(titleKey), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* table = new CTransactionDetailTableView(this);
    table->setObjectName(QString::fromLatin1(name));
    table->setLinesModel(new TransactionLinesModel(side, table));
    table->setDetailDelegate(this);
    table->setMinimumHeight(84);
    table->setMaximumHeight(110);
    auto* insert = new QPushButton(localizedText("ADDLINE"), this);
    insert->setObjectName(QString::fromLatin1(name) + QStringLiteral("Insert"));
    auto* remove = new QPushButton(localizedText("REMOVELINE"), this);
    remove->setObjectName(QString::fromLatin1(name) + QStringLiteral("Remove"));
    for (QPushButton* button : {insert, remove}) {
        button->setAutoDefault(false);
        // With NoFocus, clicking a button leaves focus and the open editor in the table, so the
        // handlers below can still end or discard that editing.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(26, 22);
    }
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(insert);
    header->addWidget(remove);
    into->addSpacing(4);
    into->addLayout(header);
    into->addWidget(table);
    connect(insert, &QPushButton::clicked, this, [this, table, side] {
        // Adding needs a selected row in this table and a transaction; otherwise the click does
        // nothing.
        if (!table->selectionModel() || !table->selectionModel()->hasSelection() || !mLogic.temporaryTransaction())
            return;
        // The line being typed is taken first; the keys that follow go
        // into the new line, which proposes what is left to balance.
        if (!table->endEditing())
            return;
        mLogic.addLineProposingTheRest(side);
        reloadTables();
        selectNewRow(-1, table);
    });
    connect(remove, &QPushButton::clicked, this, [this, table] {
        const QModelIndexList rows = table->selectionModel() ? table->selectionModel()->selectedRows()
                                                             : QModelIndexList();
        if (rows.isEmpty() || !mLogic.temporaryTransaction())
            return;
        // Only the first selected row is removed, even when several are selected.
        const int removed = rows.first().row();
        // The line going needs no check; another line being typed is
        // taken first. Either way no editor is left over a line gone.
        if (table->editedRow() == removed)
            table->discardEditing();
        else if (!table->endEditing())
            return;
        // If the model has no line at that row, nothing is removed and the tables are not
        // reloaded.
        if (const auto line = table->linesModel()->lineAt(removed)) {
            mNameField->setFocus(Qt::OtherFocusReason);
            mLogic.temporaryTransaction()->removeDetail(*line);
            reloadTables();
        }
    });
    return table;
}

void CCreateTransactionPopupController::addBelowLines(QWidget* widget)
{
    // Above the spacing and the buttons.
    mLayout->insertWidget(mLayout->count() - 2, widget);
}

void CCreateTransactionPopupController::initialize(const SheetParameters& parameters)
{
    CPopupWindowAncestor::initialize(parameters);
    mLogic.initialize(parameters);
    SheetDocument* document = mLogic.document();
    // Without a document or transaction the fields keep whatever they showed before.
    if (!document || !mLogic.temporaryTransaction())
        return;
    // The fields are filled from the new transaction, not the other way round.
    const QScopedValueRollback<bool> loading(mLoading, true);
    CDocAccounting* books = document->books();
    // A transaction is kept in money: a share chosen here by mistake would
    // put every line into the share. One kept in a share already still shows it.
    const long heldCurrency = mLogic.temporaryTransaction()->mCurrencyId().value_or(0);
    mCurrencyField->dataSource().setOffered([heldCurrency](const CNonVisual& object) {
        if (object.Get_ObjectType() != type::kCurrency) return false;
        const auto& currency = static_cast<const CCurrency&>(object);
        return currency.Get_mCurrencyType() != currency_type::kShare || currency.Get_Id() == heldCurrency;
    });
    mCurrencyField->setArray(book_lists::currencies(books));
    mFromTable->setLists(book_lists::accounts(books), fourCC("AcnT"), book_lists::currencies(books));
    mToTable->setLists(book_lists::accounts(books), fourCC("AcnT"), book_lists::currencies(books));
    mForTable->setLists(book_lists::categories(books), fourCC("ExpT"),
                        book_lists::currencies(books));
    for (auto* table : {mFromTable, mToTable, mForTable}) {
        // A cell still open from an earlier opening belongs to its lines.
        table->discardEditing();
        table->linesModel()->setTransaction(mLogic.temporaryTransaction());
        // A creation asked for during an earlier opening is forgotten, so its reply cannot fill a
        // line here.
        table->setNewObjectCreationAsked(false);
    }
    // Subscriptions are set up before the fields load, so this opening's document is the one
    // observed.
    observeDocument();
    loadFields();
    loadSchedule();
    // With no current table, a creation notification arriving now is ignored until a table asks
    // again.
    currentTable = nullptr;
    // What is typed first replaces the proposed name.
    mNameField->setFocus(Qt::OtherFocusReason);
    mNameField->selectAll();
}

void CCreateTransactionPopupController::observeDocument()
{
    SheetDocument* document = mLogic.document();
    if (document == mObservedDocument)
        return;
    // Resubscribes only when the document changes; the old subscriptions are dropped first, so
    // only one document is observed at a time.
    mSubscriptions.clear();
    mObservedDocument = document;
    NotificationCenter& centre = document->bridge().notificationCenter();
    mSubscriptions.push_back(centre.subscribe("transactionChanged", [this](const Notification&) { reloadTables(); }));
    // account says which notification the handler serves. Account creations reach only the From
    // and To tables, and category creations only the For table: with account true and the For
    // table current, account == forTable and the handler returns.
    auto created = [this](bool account) {
        return [this, account](const Notification& notification) {
            auto item = notification.objectAs<CNonVisualDataItem>();
            if (!item || !currentTable || !currentTable->newObjectCreationAsked())
                return;
            const bool forTable = currentTable == mForTable;
            if (account == forTable)
                return;
            auto arguments = std::make_shared<Dictionary>();
            // An item without an id is passed on as -1.
            arguments->set("NEWKEY", Value(static_cast<long>(item->getId().value_or(-1))));
            performCallback(forTable ? kSetForAccountId : currentTable == mFromTable ? kSetFromAccountId
                                                                                     : kSetToAccountId,
                            arguments);
        };
    };
    mSubscriptions.push_back(centre.subscribe("ACCOUNTCREATED", created(true)));
    mSubscriptions.push_back(centre.subscribe("CATEGORYCREATED", created(false)));
}

void CCreateTransactionPopupController::loadFields()
{
    const CTrnSItem& item = *mLogic.temporaryTransaction();
    mNameField->setText(QString::fromStdString(item.getName()));
    mDocumentField->setText(QString::fromStdString(item.mDocumentRef().value_or("")));
    // A missing or non-positive date shows today instead.
    if (const auto date = item.mDate(); date && *date > 0)
        mDateField->setDateT(static_cast<DateT>(*date));
    else
        mDateField->setToday();
    // The blockers last until the end of the function, so setting the currency and amount does not
    // fire the store-and-reload handlers.
    const QSignalBlocker block(mCurrencyField);
    mCurrencyField->clearValue();
    if (const auto currency = item.mCurrencyId())
        mCurrencyField->setId(*currency);
    const QSignalBlocker blockAmount(mAmountField);
    mAmountField->setValue(item.mTotalAmount());
}

void CCreateTransactionPopupController::storeFields()
{
    CTrnSItem* item = mLogic.temporaryTransaction().get();
    // Nothing is stored while loading, so half-filled fields never overwrite the transaction.
    if (!item || mLoading)
        return;
    item->setGetName(mNameField->text().toStdString());
    item->setMDocumentRef(mDocumentField->text().toStdString());
    // An unreadable date, read as 0, leaves the transaction's date unchanged.
    if (const DateT date = mDateField->getDateT(); date != 0)
        item->setMDate(date);
    // No currency chosen is stored as 0.
    item->setMCurrencyId(mCurrencyField->objectValue().value_or(0));
    item->setMTotalAmount(mAmountField->value().value_or(0.0));
    storeSchedule();
}

void CCreateTransactionPopupController::reloadTables()
{
    for (auto* table : {mFromTable, mToTable, mForTable})
        if (table->editedRow() < 0)
            table->linesModel()->reload();
}

bool CCreateTransactionPopupController::checkContents()
{
    if (!mLogic.temporaryTransaction())
        return false;
    // Fields are stored first, so the logic judges exactly what the sheet shows.
    storeFields();
    if (mLogic.checkContents(mNameField->text().toStdString()))
        return true;
    // The keys go to the field the refusal names: the name, the currency,
    // the amount of a transaction of nothing.
    if (mNameField->text().isEmpty())
        mNameField->setFocus(Qt::OtherFocusReason);
    else if (!mLogic.temporaryTransaction()->mCurrencyId().value_or(0))
        mCurrencyField->setFocus(Qt::OtherFocusReason);
    else if (mLogic.temporaryTransaction()->mTotalAmount().value_or(0.0) == 0.0)
        mAmountField->setFocus(Qt::OtherFocusReason);
    return false;
}

QStringList CCreateTransactionPopupController::textsForBooks() const
{
    return {mNameField->text()};
}

void CCreateTransactionPopupController::dialogClosed(int returnCode, const SheetParameters&)
{
    for (auto* table : {mFromTable, mToTable, mForTable})
        table->setNewObjectCreationAsked(false);
    mLogic.dialogClosed(returnCode);
}

void CCreateTransactionPopupController::controlOkClicked()
{
    // The focused field is remembered through a QPointer, which becomes null if the widget goes
    // away. Focus moves to the button before editing is ended.
    const QPointer<QWidget> typing = focusWidget();
    mControlOkButton->setFocus(Qt::OtherFocusReason);
    if (!endEditingOfFields() || !checkContents()) {
        giveKeysToRefusedField(typing);
        return;
    }
    // Asked before the transaction is handed over, while the name is still in the field; the user
    // is told only after the confirmed close.
    const bool held = booksHoldTexts();
    dialogClosed(kConfirmed, theDictionary());
    if (!held) tellTextsNotHeld();
    // The sheet is re-initialized in place as a fresh create for the same document, so it stays
    // open for the next entry.
    SheetParameters next;
    next.set(transaction_sheet_key::kDocument, mLogic.document());
    next.set(transaction_sheet_key::kAction, static_cast<long>(kActionCreate));
    next.set(transaction_sheet_key::kTransactionType, 3L);
    initialize(next);
}

FourCharCode CCreateTransactionPopupController::sideOf(const CTransactionDetailTableView* table) const
{
    // A table that is not one of the three yields 0.
    return table == mFromTable ? kFromSide : table == mToTable ? kToSide : table == mForTable ? kForSide : 0;
}

void CCreateTransactionPopupController::setObjectIdT(long objectId, CTransactionDetailTableView* table, int row,
                                                     bool isAccount)
{
    CTrnSItem* item = mLogic.temporaryTransaction().get();
    if (!item)
        return;
    if (table == mFromTable)
        isAccount ? item->setFromAccountId(objectId, row) : item->setFromCurrencyId(objectId, row);
    else if (table == mToTable)
        isAccount ? item->setToAccountId(objectId, row) : item->setToCurrencyId(objectId, row);
    else if (table == mForTable)
        isAccount ? item->setExpenseTypeId(objectId, row) : item->setForCurrencyId(objectId, row);
    else
        return;
    table->linesModel()->reload();
}

void CCreateTransactionPopupController::setAmount(double amount, CTransactionDetailTableView* table, int row)
{
    if (const auto line = table->linesModel()->lineAt(row)) {
        line->setTypedAmount(amount);
        table->linesModel()->reload();
    }
}

CTransactionDetailTableView* CCreateTransactionPopupController::getNextControlForTable(
    CTransactionDetailTableView* table, int movement)
{
    // Without a transaction or its source item, the delegate gets nullptr and no focus is moved.
    if (!mLogic.temporaryTransaction() || !mLogic.temporaryTransaction()->getSourceItem())
        return nullptr;
    storeFields();
    const bool back = movement == kBacktabMovement;
    // From table: Backtab returns to the document field. Tab stays at the table's end when
    // completeSide reports that it completed the side; otherwise it enters the To table at its
    // start.
    if (table == mFromTable) {
        if (back) {
            mDocumentField->setFocus(Qt::BacktabFocusReason);
            return mFromTable;
        }
        if (mLogic.completeSide(kFromSide)) {
            mFromTable->linesModel()->reload();
            goToTable(mFromTable, true, mFromTable);
            return mFromTable;
        }
        goToTable(mToTable, false, mFromTable);
        return mToTable;
    }
    if (table == mToTable) {
        if (back) {
            goToTable(mFromTable, true, mToTable);
            return mToTable;
        }
        if (mLogic.completeSide(kToSide)) {
            mToTable->linesModel()->reload();
            goToTable(mToTable, true, mToTable);
            return mToTable;
        }
        goToTable(mForTable, false, mToTable);
        return mForTable;
    }
    // For table: Tab with nothing to complete wraps round to the name field, and every branch
    // returns the For table.
    if (table == mForTable) {
        if (back) {
            goToTable(mToTable, true, mForTable);
        } else if (mLogic.completeSide(kForSide)) {
            mForTable->linesModel()->reload();
            goToTable(mForTable, true, mForTable);
        } else {
            mNameField->setFocus(Qt::TabFocusReason);
        }
        return mForTable;
    }
    return nullptr;
}

void CCreateTransactionPopupController::goToTable(CTransactionDetailTableView* target, bool atEnd,
                                                  CTransactionDetailTableView* source)
{
    // Entering the For table from its start rebalances the categories first, so its lines match
    // the other sides.
    if (!atEnd && target == mForTable) {
        mLogic.rebalanceCategories();
        mForTable->linesModel()->reload();
    }
    const int lastRow = target->linesModel()->rowCount() - 1;
    const int row = atEnd ? lastRow : 0;
    // Example: Backtab from To into From gives atEnd true and a different source, so the last
    // row's last column; completing From within itself gives the last row, column 0.
    const int column = atEnd && target != source ? target->linesModel()->columnCount() - 1 : 0;
    // The leaving flag is raised only around this programmatic focus move and edit, then lowered.
    target->setIbLeaving(true);
    target->setFocus(Qt::OtherFocusReason);
    target->editCell(row, column);
    target->setIbLeaving(false);
}

void CCreateTransactionPopupController::selectNewRow(int row, CTransactionDetailTableView* table)
{
    // A negative row means the last row, so a line just added is edited at once.
    if (row < 0)
        row = table->linesModel()->rowCount() - 1;
    table->setIbLeaving(true);
    table->setFocus(Qt::OtherFocusReason);
    table->editCell(row, 0);
    table->setIbLeaving(false);
}

void CCreateTransactionPopupController::balanceTransactionDetailFromTable(CTransactionDetailTableView* table, int row)
{
    if (table != mFromTable && table != mToTable && table != mForTable)
        return;
    // The table is mapped to its side here because the guard above admits only the three tables.
    mLogic.balanceLine(table == mFromTable ? kFromSide : table == mToTable ? kToSide : kForSide, row);
    table->linesModel()->reload();
}

void CCreateTransactionPopupController::createNewObjectForTable(CTransactionDetailTableView* table, int row)
{
    // Table and row are remembered for the reply, whether it arrives by notification or by
    // callback.
    currentTable = table;
    curentRow = row;
    mNameField->setFocus(Qt::OtherFocusReason);
    // Without a listener or a document, only the position is remembered.
    if (!newObjectRequested || !mLogic.document())
        return;
    SheetParameters parameters;
    parameters.set(sheet_key::kDocument, mLogic.document());
    parameters.set(sheet_key::kDialogAction, static_cast<long>(kActionCreate));
    completeDialogParameters(parameters);
    // true asks for an account from the From or To table; false asks for a category from the For
    // table.
    newObjectRequested(table != mForTable, parameters);
}

void CCreateTransactionPopupController::tableGotFocus(CTransactionDetailTableView* table)
{
    for (auto* other : {mFromTable, mToTable, mForTable})
        if (other != table)
            other->clearSelection();
}

void CCreateTransactionPopupController::completeDialogParameters(SheetParameters& parameters)
{
    const char* selector = currentTable == mFromTable ? kSetFromAccountId
                           : currentTable == mToTable ? kSetToAccountId
                           : currentTable == mForTable ? kSetForAccountId
                                                       : nullptr;
    // With no current table, no callback is put into the parameters.
    if (!selector)
        return;
    parameters.set(sheet_key::kCallbackObject, static_cast<CallbackReceiver*>(this));
    parameters.set(sheet_key::kCallbackSelectorName, std::string(selector));
}

bool CCreateTransactionPopupController::performCallback(std::string_view selectorName,
                                                        const std::shared_ptr<Dictionary>& arguments)
{
    CTransactionDetailTableView* table = selectorName == kSetFromAccountId ? mFromTable
                                         : selectorName == kSetToAccountId ? mToTable
                                         : selectorName == kSetForAccountId ? mForTable
                                                                            : nullptr;
    // An unknown selector returns false; a known one returns true even when it cannot apply the
    // key.
    if (!table)
        return false;
    CTrnSItem* item = mLogic.temporaryTransaction().get();
    if (!arguments || !item)
        return true;
    const long newKey = (*arguments)["NEWKEY"].toLong();
    if (table == mFromTable)
        item->setFromAccountId(newKey, curentRow + 1);
    else if (table == mToTable)
        item->setToAccountId(newKey, curentRow + 1);
    else
        item->setExpenseTypeId(newKey, curentRow + 1);
    // The request is marked answered, so a later creation notification does not fill the line a
    // second time.
    table->setNewObjectCreationAsked(false);
    table->linesModel()->reload();
    selectNewRow(curentRow, table);
    return true;
}

} // namespace ch
