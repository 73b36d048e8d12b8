/*
 * Builds a dialog that splits a payment. It shows the original amount and currency read-only,
 * takes an editable split amount, and shows a read-only leftover equal to the original minus the
 * split. initializeFor must run first, because it stores the context and the original total that
 * the leftover, the check and the returned arguments all read. checkContents refreshes the
 * leftover and then checks the split against the original. returnArguments packages the name, the
 * amounts and the owner type.
 */
#include "business/views/SplitPaymentDialogController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "bridge/CAcoWItem.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessOfDocument.h"
#include "business/BusinessSheetChecks.h"
#include "business/GXInvoice.h"
#include "business/GXVATRate.h"
#include "business/InvoiceBooking.h"
#include "business/InvoiceNumbers.h"
#include "business/VATRates.h"
#include "business/views/BusinessSheetParts.h"
#include "document/MyDocument.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "model/foundation/CDate.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CAmountField.h"
#include "ui/controls/CDateEditField.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetForm.h"

namespace ch::business {

using namespace sheet_parts;

SplitPaymentDialogController::SplitPaymentDialogController(QWidget* parent) : BusinessSheet(parent)
{
    setObjectName(QStringLiteral("SplitPaymentDialog"));
    setWindowTitle(localizedText("SPLITSHEETTITLE"));
    auto* form = makeSheetForm();
    paymentNameField = addSheetRow(form, "FIELDNAME", new QLineEdit(this), "paymentNameField");
    originalAmountField = addSheetRow(form, "FIELDORIGINALAMOUNT", makeReadOnly(this), "originalAmountField");
    currencyField = addSheetRow(form, "FIELDCURRENCY", makeReadOnly(this), "currencyField");
    splitAmountField = addSheetRow(form, "FIELDSPLITAMOUNT", new CAmountField(this), "splitAmountField");
    leftoverAmountField = addSheetRow(form, "FIELDLEFTOVERAMOUNT", makeReadOnly(this), "leftoverAmountField");
    // The amount typed is the one that stays: say so, and where the rest goes.
    auto* hint = new QLabel(localizedText("SPLITSHEETHINT"), this);
    hint->setObjectName(QStringLiteral("splitHint"));
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(makeButtonRow());
    // editingFinished fires on Return or loss of focus, not on each keystroke, so the leftover can
    // lag behind typing until then.
    connect(splitAmountField, &QLineEdit::editingFinished, this, [this] { splitAmountEdited(); });
}

void SplitPaymentDialogController::initializeFor(const BusinessSheetContext& context)
{
    mContext = context;
    // With no object to modify, or with no total on it, the original counts as 0.
    mOriginal = context.objectToModify ? context.objectToModify->mTotalAmount().value_or(0) : 0;
    originalAmountField->setText(money(mOriginal));
    currencyField->setText(context.objectToModify ? qs(context.objectToModify->mCurrencyName()) : QString());
    // Each call resets the split to 0 and the leftover to the full original, so reusing the dialog
    // shows no earlier entry.
    splitAmountField->setValue(0.0);
    leftoverAmountField->setText(money(mOriginal));
    paymentNameField->setText(context.objectToModify ? qs(context.objectToModify->getName()) : QString());
}

void SplitPaymentDialogController::splitAmountEdited()
{
    // An empty split counts as 0, so the leftover shows the whole original; e.g. original 100 and
    // split 30 give 70.
    leftoverAmountField->setText(money(mOriginal - splitAmountField->value().value_or(0)));
}

bool SplitPaymentDialogController::checkContents()
{
    // Recomputed here so the leftover on screen matches the amount being checked even when
    // editingFinished has not fired yet.
    splitAmountEdited();
    // Passes the optional value itself, so checkSplitAmount can tell an empty field from 0. The
    // result is true only when refuse returns false.
    return !refuse(checkSplitAmount(splitAmountField->value(), mOriginal), splitAmountField);
}

arguments::SplitPaymentArguments SplitPaymentDialogController::returnArguments() const
{
    arguments::SplitPaymentArguments values;
    values.paymentName = paymentNameField->text().toStdString();
    values.originalAmount = mOriginal;
    values.splitAmount = splitAmountField->value().value_or(0);
    // Uses the stored split with value_or(0), so the leftover always equals original minus the
    // returned split.
    values.leftOverAmount = mOriginal - values.splitAmount.value_or(0);
    // Any customer in the context makes the owner a customer; otherwise the owner is a supplier.
    values.ownerType = mContext.customer ? arguments::kOwnerTypeCustomer : arguments::kOwnerTypeSupplier;
    return values;
}

} // namespace ch::business
