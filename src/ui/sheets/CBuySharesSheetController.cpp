/*
 * Builds and runs the share buy/sell sheet: a group box holding the date, number of shares, price
 * in the share's currency, commission and its account, the own account that pays or receives, the
 * total in the home currency, a description and an update-price box. initialize refills every
 * field from the parameters and, through mLogic.isBuy(), switches the title and labels between
 * buying and selling. Edits to the shares, price, commission or date recompute the total through
 * mLogic. checkContents reads the fields into a ShareDealEntry and lets mLogic judge it; on
 * refusal the keys go to the field at fault. dialogClosed hands the result to mLogic.
 */
#include "ui/sheets/CBuySharesSheetController.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/gui/localized_text.h"
#include "ui/controls/CAmountField.h"
#include "ui/controls/CDateEditField.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetDocument.h"
#include "ui/sheets/SheetForm.h"

namespace ch {

namespace {

// Sets the object name and returns the same field, so a widget can be created and named in one
// expression.
template <class Field>
Field* named(Field* field, const char* outletName)
{
    field->setObjectName(QString::fromLatin1(outletName));
    return field;
}

// Clears first, so an absent, zero or negative id leaves the popup empty instead of showing an
// earlier choice.
void showId(CPopupList* popup, std::optional<long> id)
{
    popup->clearValue();
    if (id && *id > 0)
        popup->setId(*id);
}

} // namespace

CBuySharesSheetController::CBuySharesSheetController(QWidget* parent) : CPopupWindowAncestor(parent)
{
    setObjectName(QStringLiteral("BuySharesPopup"));
    groupBox = named(new QGroupBox(this), "groupBox");
    auto* form = makeSheetForm();
    mDate = addSheetRow(form, "FIELDDATE", new CDateEditField(groupBox), "mDate");
    mDate->setMaximumWidth(140);
    nrOfShares = addSheetRow(form, "FIELDNUMBEROFSHARES", new CAmountField(groupBox), "nrOfShares");
    pricePaid = named(new CAmountField(groupBox), "pricePaid");
    // A number of shares and a price per share hold more decimals than money.
    nrOfShares->setPrecise(true);
    pricePaid->setPrecise(true);
    shareCurrency = named(new QLabel(groupBox), "shareCurrency");
    // The price row pairs the amount with a label for the share's currency; the commission and
    // total rows pair theirs with the home currency.
    form->addRow(localizedText("FIELDPRICE"), makeAmountWithCurrency(groupBox, pricePaid, shareCurrency));
    commissionPayed = named(new CAmountField(groupBox), "commissionPayed");
    localCurrency1 = named(new QLabel(groupBox), "localCurrency1");
    form->addRow(localizedText("FIELDCOMMISSION"), makeAmountWithCurrency(groupBox, commissionPayed, localCurrency1));
    commissionToAccount =
        addSheetRow(form, "FIELDCOMMISSIONACCOUNT", new CPopupList(groupBox), "commissionToAccount");
    propertyAccountLabel = named(new QLabel(groupBox), "propertyAccountLabel");
    fromAccount = named(new CPopupList(groupBox), "fromAccount");
    // This row's label text is set in initialize, because it reads differently for a buy and a
    // sale.
    form->addRow(propertyAccountLabel, fromAccount);
    totalLabel = named(new QLabel(groupBox), "totalLabel");
    totalPaid = named(new CAmountField(groupBox), "totalPaid");
    localCurrency2 = named(new QLabel(groupBox), "localCurrency2");
    form->addRow(totalLabel, makeAmountWithCurrency(groupBox, totalPaid, localCurrency2));
    mDescription = addSheetRow(form, "FIELDDESCRIPTION", new QLineEdit(groupBox), "mDescription");
    changeRate = named(new QCheckBox(localizedText("FIELDUPDATEPRICE"), groupBox), "changeRate");
    form->addRow(QString(), changeRate);
    groupBox->setLayout(form);
    for (CPopupList* popup : {commissionToAccount, fromAccount}) {
        watchPopup(popup);
        swallowReturnIn(popup);
    }
    // The figures the total follows; a typed total is left alone.
    for (CAmountField* field : {nrOfShares, pricePaid, commissionPayed})
        connect(field, &CAmountField::valueChanged, this, [this] { calculateTotalValue(true); });
    // The date counts because the total is converted at the date shown.
    connect(mDate, &QLineEdit::editingFinished, this, [this] { calculateTotalValue(true); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addWidget(groupBox);
    layout->addSpacing(8);
    layout->addLayout(makeButtonRow(5));
    setMinimumWidth(420);
}

void CBuySharesSheetController::initialize(const SheetParameters& parameters)
{
    namespace key = share_deal_key;
    CPopupWindowAncestor::initialize(parameters);
    mLogic.initialize(parameters);
    SheetDocument* document = parameters.document(key::kDocument);
    CDocAccounting* books = document ? document->books() : nullptr;
    // books is null when the parameters carry no document; the list helpers receive that null.
    commissionToAccount->setArray(book_lists::profitAndLossAccounts(books));
    showId(commissionToAccount, parameters.number(key::kCommissionToAccount));
    // The filter captures the books pointer, so the offered accounts are judged against the
    // document of this opening.
    fromAccount->dataSource().setOffered([books](const CNonVisual& account) { return carriesMoney(books, account); });
    fromAccount->setArray(book_lists::propertyAccounts(books));
    showId(fromAccount, parameters.number(key::kFromAccount));
    // Every field is reset here so that reopening the sheet never keeps values from the previous
    // deal.
    commissionPayed->setValue(0.0);
    const QString home = QString::fromStdString(parameters.text(key::kHomeCurrency).value_or(""));
    localCurrency1->setText(home);
    localCurrency2->setText(home);
    mDate->setToday();
    pricePaid->setValue(parameters.real(key::kPricePaid));
    shareCurrency->setText(QString::fromStdString(parameters.text(key::kShareCurrency).value_or("")));
    totalPaid->setValue(0.0);
    mDescription->clear();
    changeRate->setChecked(false);
    const QString shareName = QString::fromStdString(parameters.text(key::kShareName).value_or(""));
    if (mLogic.isBuy()) {
        groupBox->setTitle(QStringLiteral("%1 %2").arg(localizedText("BUY"), shareName));
        // Shown as the sell sheet shows its number: a figure, here none yet.
        nrOfShares->setValue(0.0);
        propertyAccountLabel->setText(localizedText("PAYFROM"));
        totalLabel->setText(localizedText("TOTALPAID"));
    } else {
        groupBox->setTitle(QStringLiteral("%1 %2").arg(localizedText("SELL"), shareName));
        // A sale starts with the current balance as its number of shares.
        nrOfShares->setValue(parameters.real(key::kCurrentBalance));
        propertyAccountLabel->setText(localizedText("MONEYDEST"));
        totalLabel->setText(localizedText("TOTALIN"));
    }
    setWindowTitle(groupBox->title());
    // Run once every field is filled; passing true forces the total even for a share not quoted at
    // home.
    calculateTotalValue(true);
    mDate->setFocus(Qt::OtherFocusReason);
}

ShareDealEntry CBuySharesSheetController::readFields() const
{
    ShareDealEntry entry;
    // Empty fields stay as empty optionals here; mLogic decides what counts as missing.
    entry.price = pricePaid->value();
    entry.quantity = nrOfShares->value();
    entry.commission = commissionPayed->value();
    entry.total = totalPaid->value();
    entry.fromAccount = fromAccount->objectValue();
    entry.commissionAccount = commissionToAccount->objectValue();
    entry.date = mDate->getDateT();
    entry.description = mDescription->text().toStdString();
    entry.updateRate = changeRate->isChecked();
    return entry;
}

void CBuySharesSheetController::calculateTotalValue(bool always)
{
    // Every call in this file passes true, so this early return is taken only by a caller passing
    // false.
    if (!always && !mLogic.quotedAtHome())
        return;
    const ShareDealEntry entry = readFields();
    // The total converts at the date the user sees.
    totalPaid->setValue(mLogic.total(entry.price.value_or(0.0), entry.quantity.value_or(0.0),
                                     entry.commission.value_or(0.0), entry.date));
}

bool CBuySharesSheetController::checkContents()
{
    ShareDealEntry entry = readFields();
    if (!mLogic.checkContents(entry)) {
        giveKeysToField(entry);
        return false;
    }
    totalPaid->setValue(entry.total);
    return true;
}

void CBuySharesSheetController::giveKeysToField(const ShareDealEntry& entry)
{
    // The fields in the order the deal is checked.
    auto zero = [](const std::optional<double>& amount) { return !amount || *amount == 0.0; };
    auto none = [](const std::optional<long>& id) { return id.value_or(0) < 1; };
    QWidget* field = nrOfShares;   // a sale beyond the shares held
    if (zero(entry.price))
        field = pricePaid;
    else if (zero(entry.quantity))
        field = nrOfShares;
    else if (zero(entry.total))
        field = totalPaid;
    else if (none(entry.fromAccount))
        field = fromAccount;
    else if (none(entry.commissionAccount))
        field = commissionToAccount;
    else if (entry.date == 0)
        field = mDate;
    else if (mLogic.isBuy())
        field = fromAccount;   // an account that may not hold this deal
    // Keys go only to a field the user can reach; otherwise focus stays where it is.
    if (field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}

void CBuySharesSheetController::dialogClosed(int returnCode, const SheetParameters&)
{
    mLogic.dialogClosed(returnCode);
}

} // namespace ch
