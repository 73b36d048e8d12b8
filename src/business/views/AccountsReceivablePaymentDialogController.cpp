/*
 * A payment sheet for a customer or supplier, with owner, name, payment reference, date, amount
 * and category, built in the constructor. The order of calls matters: initializeFor must come
 * first, because it stores the context and the owner list that chosenOwner, checkContents and
 * returnArguments read. It also resets the fields to today's date and empty values. checkContents
 * gathers the fields into PaymentSheetValues for checkPaymentSheet and refuses the first error
 * with focus on its field. Only after that does returnArguments turn the fields into
 * PaymentArguments.
 */
#include "business/views/AccountsReceivablePaymentDialogController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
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

AccountsReceivablePaymentDialogController::AccountsReceivablePaymentDialogController(QWidget* parent)
    : BusinessSheet(parent)
{
    setObjectName(QStringLiteral("AccountsReceivablePayment"));
    setWindowTitle(localizedText("PAYMENTSHEETTITLE"));
    auto* form = makeSheetForm();
    customerPopup = addSheetRow(form, "FIELDOWNER", makeCombo(this, true), "customerPopup");
    paymentNameField = addSheetRow(form, "FIELDNAME", new QLineEdit(this), "paymentNameField");
    paymentReferenceField = addSheetRow(form, "FIELDPAYMENTREFERENCE", new QLineEdit(this), "paymentReferenceField");
    paymentDateField = addSheetRow(form, "FIELDDATE", new CDateEditField(this), "paymentDateField");
    paymentAmountField = addSheetRow(form, "FIELDAMOUNT", new CAmountField(this), "paymentAmountField");
    paymentCategoryPopup = addSheetRow(form, "FIELDCATEGORY", makeCombo(this, false), "paymentCategoryPopup");
    paymentNameField->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeButtonRow());
}

void AccountsReceivablePaymentDialogController::initializeFor(const BusinessSheetContext& context)
{
    mContext = context;
    MyDocument& document = *context.document;
    // Kept so that chosenOwner can map the popup's current entry back to its item with ownerOf.
    mOwners = ownersFor(document, context.customer);
    fillOwners(customerPopup, mOwners, context.owner);
    // A new payment defaults to today; the name, reference and amount are emptied so nothing from
    // an earlier opening remains.
    paymentDateField->setDateT(CDate::GetNowAsDateT());
    paymentNameField->clear();
    paymentReferenceField->clear();
    paymentAmountField->setValue(std::nullopt);

    // The category list depends on whether the sheet is for a customer and on the owner it was
    // opened for.
    fillPaymentCategories(paymentCategoryPopup, document, context.customer, context.owner);
    // Enabled again on every opening, whatever state it was left in.
    paymentCategoryPopup->setEnabled(true);
}

std::shared_ptr<CAcoWItem> AccountsReceivablePaymentDialogController::chosenOwner() const
{
    return ownerOf(customerPopup, mOwners);
}

bool AccountsReceivablePaymentDialogController::checkContents()
{
    PaymentSheetValues values;
    values.name = paymentNameField->text().trimmed().toStdString();
    // Only whether an owner is chosen matters here; the owner itself is read again in
    // returnArguments.
    values.hasOwner = chosenOwner() != nullptr;
    // An emptied amount field reaches the check as 0.
    values.amount = paymentAmountField->value().value_or(0);
    values.date = paymentDateField->getDateT();
    // An entry without data counts as no category chosen.
    values.hasCategory = paymentCategoryPopup->currentData().isValid();
    // 0 means every value was accepted; any other number is the first refused value.
    const long error = checkPaymentSheet(values);
    // The keys go to the field the error names.
    QWidget* field = paymentCategoryPopup;   // 277
    if (error == 202) field = paymentNameField;
    else if (error == 129) field = customerPopup;
    else if (error == 238) field = paymentAmountField;
    else if (error == kErrorPaymentDate) field = paymentDateField;
    // refuse answers false only for error 0, so the sheet accepts only when the check found
    // nothing.
    return !refuse(error, field);
}

arguments::PaymentArguments AccountsReceivablePaymentDialogController::returnArguments() const
{
    arguments::PaymentArguments values;
    // The name goes as typed, without the trimming applied for the check.
    values.paymentName = paymentNameField->text().toStdString();
    values.paymentReference = paymentReferenceField->text().toStdString();
    values.paymentDate = paymentDateField->getDateT();
    values.paymentAmount = paymentAmountField->value().value_or(0);
    // Without valid data in the popup, paymentCategoryId keeps its default.
    if (paymentCategoryPopup->currentData().isValid())
        values.paymentCategoryId = long(paymentCategoryPopup->currentData().toLongLong());
    // thirdPartyId is set only when an owner is chosen and that owner has an id.
    if (const auto owner = chosenOwner(); owner && owner->getId()) values.thirdPartyId = long(*owner->getId());
    // The owner type follows the context the sheet was opened for, not the chosen owner.
    values.paymentOwnerType = mContext.customer ? arguments::kOwnerTypeCustomer : arguments::kOwnerTypeSupplier;
    return values;
}

} // namespace ch::business
