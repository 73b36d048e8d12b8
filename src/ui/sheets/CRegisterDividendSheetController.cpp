/*
 * Dividend registration sheet: a date, the dividend amount with its source and destination
 * accounts and income category, and the withheld tax with its account and expense category.
 * initialize fills the pop-ups from the document's books and preselects the ids found in the
 * parameters. checkContents collects the fields into a DividendEntry and lets the sheet's logic
 * object judge it; on refusal it moves the focus to the field at fault. The close call-back hands
 * the return code to that same logic object.
 */
#include "ui/sheets/CRegisterDividendSheetController.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "bridge/CCurRItem.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CAmountField.h"
#include "ui/controls/CDateEditField.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetDocument.h"
#include "ui/sheets/SheetForm.h"

namespace ch {

namespace {

void fill(CPopupList* popup, CNamedListArray* list, std::optional<long> id)
{
    // clearValue runs after the list is set, so a missing, zero or negative id leaves the pop-up
    // with no choice rather than with the previous opening's.
    popup->setArray(list);
    popup->clearValue();
    if (id && *id > 0)
        popup->setId(*id);
}

} // namespace

CRegisterDividendSheetController::CRegisterDividendSheetController(QWidget* parent) : CPopupWindowAncestor(parent)
{
    setObjectName(QStringLiteral("RegisterDevidendsPopup"));
    setWindowTitle(localizedText("DIVIDENDSHEETTITLE"));
    auto* form = makeSheetForm();
    mTransactionDate = addSheetRow(form, "FIELDDATE", new CDateEditField(this), "mTransactionDate");
    mTransactionDate->setMaximumWidth(140);
    mTotalDividend = new CAmountField(this);
    mTotalDividend->setObjectName(QStringLiteral("mTotalDividend"));
    mLocalCurrencyLabel1 = new QLabel(this);
    mLocalCurrencyLabel1->setObjectName(QStringLiteral("mLocalCurrencyLabel1"));
    form->addRow(localizedText("FIELDDIVIDEND"), makeAmountWithCurrency(this, mTotalDividend, mLocalCurrencyLabel1));
    mFromAccount = addSheetRow(form, "FIELDDIVIDENDSOURCE", new CPopupList(this), "mFromAccount");
    mToAccount = addSheetRow(form, "FIELDDIVIDENDDESTINATION", new CPopupList(this), "mToAccount");
    mForExpenseType = addSheetRow(form, "FIELDDIVIDENDCATEGORY", new CPopupList(this), "mForExpenseType");
    mTaxes = new CAmountField(this);
    mTaxes->setObjectName(QStringLiteral("mTaxes"));
    mLocalCurrencyLabel2 = new QLabel(this);
    mLocalCurrencyLabel2->setObjectName(QStringLiteral("mLocalCurrencyLabel2"));
    form->addRow(localizedText("FIELDTAXWITHHELD"), makeAmountWithCurrency(this, mTaxes, mLocalCurrencyLabel2));
    mTaxesToAccount = addSheetRow(form, "FIELDTAXACCOUNT", new CPopupList(this), "mTaxesToAccount");
    mTaxesForExpenseType = addSheetRow(form, "FIELDTAXCATEGORY", new CPopupList(this), "mTaxesForExpenseType");
    mComment = addSheetRow(form, "FIELDDESCRIPTION", new QLineEdit(this), "mComment");
    // Every account and category pop-up guards against Return, so closing a list by Return never
    // confirms the sheet.
    for (CPopupList* popup : {mFromAccount, mToAccount, mForExpenseType, mTaxesToAccount, mTaxesForExpenseType}) {
        watchPopup(popup);
        swallowReturnIn(popup);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(form);
    layout->addSpacing(8);
    // Help tag 5, which helpAnchorForTag turns into the "shares" anchor.
    layout->addLayout(makeButtonRow(5));
    setMinimumWidth(420);
}

void CRegisterDividendSheetController::initialize(const SheetParameters& parameters)
{
    namespace key = share_deal_key;
    CPopupWindowAncestor::initialize(parameters);
    mLogic.initialize(parameters);
    SheetDocument* document = parameters.document(key::kDocument);
    // With no document, books is null, and the lists below are asked for with that null.
    CDocAccounting* books = document ? document->books() : nullptr;
    const std::string shareName = mLogic.share() ? mLogic.share()->mShortName() : std::string();
    // The localized comment followed by a space and the share's short name; with no share, the
    // text ends in that space.
    mComment->setText(QStringLiteral("%1 %2").arg(localizedText("DIVIDENDCOMMENT"), QString::fromStdString(shareName)));
    const QString home = QString::fromStdString(parameters.text(key::kHomeCurrency).value_or(""));
    mLocalCurrencyLabel1->setText(home);
    mLocalCurrencyLabel2->setText(home);
    // Reset on every call, together with the two amounts, so a reused sheet starts from today's
    // date and zero amounts.
    mTransactionDate->setToday();
    fill(mFromAccount, book_lists::profitAndLossAccounts(books), parameters.number(key::kDividendFrom));
    // The offered filter is set before the list, so it applies when fill hands the array over.
    mToAccount->dataSource().setOffered([books](const CNonVisual& account) { return carriesMoney(books, account); });
    fill(mToAccount, book_lists::propertyAccounts(books), parameters.number(key::kDividendTo));
    fill(mForExpenseType, book_lists::incomeCategories(books), parameters.number(key::kDividendExpenseType));
    fill(mTaxesForExpenseType, book_lists::expenseCategories(books), parameters.number(key::kStockTaxExpenseType));
    fill(mTaxesToAccount, book_lists::profitAndLossAccounts(books), parameters.number(key::kStockTaxAccount));
    mTotalDividend->setValue(0.0);
    mTaxes->setValue(0.0);
    // Runs again in the second initialize of openSheet, leaving the focus on the date.
    mTransactionDate->setFocus(Qt::OtherFocusReason);
}

bool CRegisterDividendSheetController::checkContents()
{
    DividendEntry entry;
    entry.dividend = mTotalDividend->value();
    entry.tax = mTaxes->value();
    entry.date = mTransactionDate->getDateT();
    entry.fromAccount = mFromAccount->objectValue();
    entry.toAccount = mToAccount->objectValue();
    entry.category = mForExpenseType->objectValue();
    entry.taxAccount = mTaxesToAccount->objectValue();
    entry.taxCategory = mTaxesForExpenseType->objectValue();
    entry.description = mComment->text().toStdString();
    // The logic object decides; what follows only picks where the keys go.
    if (mLogic.checkContents(entry))
        return true;
    // The keys go to the field the refusal names, checked in the same order.
    auto none = [](const std::optional<long>& id) { return id.value_or(0) < 1; };
    // The default covers the case where every value is present but the logic still refused: the
    // destination account then stands for the refusal.
    QWidget* field = mToAccount;   // an account that may not hold the dividend
    // An empty or zero dividend comes first: for a dividend of 12.5 with a date set and source
    // account id 0, the focus goes to mFromAccount.
    if (!entry.dividend || *entry.dividend == 0.0)
        field = mTotalDividend;
    else if (entry.date == 0)
        field = mTransactionDate;
    else if (none(entry.fromAccount))
        field = mFromAccount;
    else if (none(entry.toAccount))
        field = mToAccount;
    else if (none(entry.category))
        field = mForExpenseType;
    else if (none(entry.taxAccount))
        field = mTaxesToAccount;
    else if (none(entry.taxCategory))
        field = mTaxesForExpenseType;
    // A hidden or disabled field is not focused; the base then falls back to the field typed in
    // before OK.
    if (field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    return false;
}

void CRegisterDividendSheetController::dialogClosed(int returnCode, const SheetParameters&)
{
    // The context is ignored; the logic kept what it needs from initialize.
    mLogic.dialogClosed(returnCode);
}

} // namespace ch
