/*
 * Implements the sheet for entering or changing a customer invoice. The constructor lays out the
 * fields and wires edits to the recalculation and proposal handlers. initializeFor must run before
 * use: it stores the context, fills the owner, category and VAT-rate popups, and loads either
 * defaults for a new invoice or the fields of the invoice being modified. Both rate popups list an
 * empty entry followed by the document's rates in array order, and chosenRate depends on that
 * offset of one. checkContents validates and points at the faulty field, and returnArguments turns
 * the fields into invoice arguments.
 */
#include "business/views/AccountsReceivableInvoiceDialogController.h"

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

AccountsReceivableInvoiceDialogController::AccountsReceivableInvoiceDialogController(QWidget* parent)
    : BusinessSheet(parent)
{
    setObjectName(QStringLiteral("AccountsReceivableInvoice"));
    setWindowTitle(localizedText("INVOICESHEETTITLE"));
    auto* form = makeSheetForm();
    customerPopup = addSheetRow(form, "FIELDOWNER", makeCombo(this, true), "customerPopup");
    invoiceNameField = addSheetRow(form, "FIELDNAME", new QLineEdit(this), "invoiceNameField");
    invoiceNumberField = addSheetRow(form, "FIELDINVOICENUMBER", new QLineEdit(this), "invoiceNumberField");
    invoiceDescriptionField = addSheetRow(form, "FIELDDESCRIPTION", new QLineEdit(this), "invoiceDescriptionField");
    paymentReferenceField = addSheetRow(form, "FIELDPAYMENTREFERENCE", new QLineEdit(this), "paymentReferenceField");
    invoiceDateField = addSheetRow(form, "FIELDINVOICEDATE", new CDateEditField(this), "invoiceDateField");
    dueDateField = addSheetRow(form, "FIELDDUEDATE", new CDateEditField(this), "dueDateField");
    invoiceAmountField = addSheetRow(form, "FIELDAMOUNTWITHOUTVAT", new CAmountField(this), "invoiceAmountField");
    VATRate1Popup = addSheetRow(form, "FIELDVATRATE1", makeCombo(this, false), "VATRate1Popup");
    VAT1AmountField = addSheetRow(form, "FIELDVATAMOUNT1", makeReadOnly(this), "VAT1AmountField");
    VATRate2Popup = addSheetRow(form, "FIELDVATRATE2", makeCombo(this, false), "VATRate2Popup");
    VAT2AmountField = addSheetRow(form, "FIELDVATAMOUNT2", makeReadOnly(this), "VAT2AmountField");
    TotalAmountField = addSheetRow(form, "FIELDTOTALAMOUNT", makeReadOnly(this), "TotalAmountField");
    registerPaymentCheckbox = new QCheckBox(localizedText("REGISTERPAYMENT"), this);
    registerPaymentCheckbox->setObjectName(QStringLiteral("registerPaymentCheckbox"));
    form->addRow(QString(), registerPaymentCheckbox);
    paymentCategoryPopup = addSheetRow(form, "FIELDCATEGORY", makeCombo(this, false), "paymentCategoryPopup");
    invoiceNameField->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeButtonRow());

    // Amount and rate changes recompute the VAT and total fields. Date and number edits re-propose
    // the number and the reference.
    connect(invoiceAmountField, &QLineEdit::editingFinished, this, [this] { calculateTotalAmount(); });
    connect(VATRate1Popup, &QComboBox::currentIndexChanged, this, [this] { calculateTotalAmount(); });
    connect(VATRate2Popup, &QComboBox::currentIndexChanged, this, [this] { calculateTotalAmount(); });
    connect(invoiceDateField, &QLineEdit::editingFinished, this, [this] { invoiceDateEdited(); });
    connect(invoiceNumberField, &QLineEdit::editingFinished, this, [this] { invoiceNumberEdited(); });
    // A customer's payment is proposed on that customer's own category.
    connect(customerPopup, &QComboBox::currentIndexChanged, this, [this] {
        if (mContext.document && mContext.customer)
            fillPaymentCategories(paymentCategoryPopup, *mContext.document, true, chosenOwner());
    });
}

void AccountsReceivableInvoiceDialogController::initializeFor(const BusinessSheetContext& context)
{
    mContext = context;
    MyDocument& document = *context.document;
    BusinessOfDocument& business = businessOf(document);
    // The currency and credit-note state from a previous use are cleared. The currency is set only
    // when an existing invoice is being modified.
    mCurrencyId.reset();
    mCreditNote = false;
    if (context.objectToModify) mCurrencyId = invoiceCurrencyId(business, *context.objectToModify);
    mOwners = ownersFor(document, context.customer);
    {
        // Signals are blocked so filling the owners does not trigger the category refill above;
        // initializeFor fills the categories itself on the next line.
        const QSignalBlocker quiet(customerPopup);
        fillOwners(customerPopup, mOwners, context.owner);
    }
    fillPaymentCategories(paymentCategoryPopup, document, context.customer,
                          context.owner ? context.owner : chosenOwner());

    const auto& rates = business.businessArrays().VATRateArray;
    // Index 0 is an empty entry meaning no rate, and rate i appears at index i + 1. Signals are
    // blocked so filling the popups does not recalculate the total.
    for (QComboBox* popup : {VATRate1Popup, VATRate2Popup}) {
        QSignalBlocker quiet(popup);
        popup->clear();
        popup->addItem(QString());
        for (const auto& rate : rates) popup->addItem(qs(rate->name().value_or("")));
        popup->setCurrentIndex(0);
    }
    // Maps a rate to its popup index; a null or unknown rate leaves index 0. For example, with
    // rates [A, B], rate B selects index 2.
    auto selectRate = [&rates](QComboBox* popup, const std::shared_ptr<GXVATRate>& rate) {
        QSignalBlocker quiet(popup);
        popup->setCurrentIndex(0);
        for (std::size_t i = 0; i < rates.size(); ++i)
            if (rates[i] == rate) popup->setCurrentIndex(int(i) + 1);
    };

    mWithoutReference = false;
    if (!context.objectToModify) {
        const DateT today = CDate::GetNowAsDateT();
        // When no due date can be computed, the due date falls 30 days after today.
        DateT due = calculateDueDate(today);
        if (due == 0) due = CDate::AddDaysTo(today, 30);
        invoiceDateField->setDateT(today);
        dueDateField->setDateT(due);
        // Only a customer invoice gets a proposed number and a structured reference. The proposal
        // is remembered so a later date edit can tell whether the user changed the number.
        const std::string number = context.customer ? calculateInvoiceNumberForDate(business, today) : std::string();
        mProposedNumber = number;
        invoiceNumberField->setText(qs(number));
        paymentReferenceField->setText(context.customer ? qs(structuredReferenceForNumber(number)) : QString());
        // Order 0 gives the first rate's default. Order 1 yields no rate, so the second popup
        // stays empty.
        selectRate(VATRate1Popup, getDefaultVATRateForOrder(business, 0));
        selectRate(VATRate2Popup, getDefaultVATRateForOrder(business, 1));
        invoiceNameField->clear();
        invoiceDescriptionField->clear();
        invoiceAmountField->setValue(std::nullopt);
        VAT1AmountField->clear();
        VAT2AmountField->clear();
        TotalAmountField->setText(money(0));
        registerPaymentCheckbox->setChecked(false);
        registerPaymentCheckbox->setEnabled(true);
        paymentCategoryPopup->setEnabled(true);
        return;
    }
    // An empty proposal stops invoiceDateEdited from replacing a number the invoice already has.
    mProposedNumber.clear();
    CTrnSItem& invoice = *context.objectToModify;
    invoiceDateField->setDateT(static_cast<DateT>(invoice.mDate().value_or(0)));
    const auto extension = invoice.invoiceExtension();
    const auto* business_extension = dynamic_cast<const business::GXInvoice*>(extension.get());
    // A due date exists only in a business invoice extension; without one, the field gets 0.
    dueDateField->setDateT(static_cast<DateT>(business_extension ? business_extension->dueDate().value_or(0) : 0));
    invoiceNameField->setText(qs(invoice.getName()));
    invoiceNumberField->setText(qs(invoice.mDocumentRef().value_or("")));
    invoiceDescriptionField->setText(qs(invoice.mDescription()));
    // The reference is the extension's: the one the invoice is booked with.
    paymentReferenceField->setText(qs(invoice.paymentReference().value_or("")));
    // The sheet remembers that the invoice had no reference at all, so returnArguments can keep it
    // that way.
    mWithoutReference = !invoice.paymentReference().has_value();
    TotalAmountField->setText(money(invoice.mTotalAmount().value_or(0)));
    const InvoiceReading reading = readInvoice(business, invoice);
    // A negative amount without VAT marks a credit note; checkInvoiceSheet receives this flag.
    mCreditNote = reading.amountWithoutVAT && *reading.amountWithoutVAT < 0.0;
    // When the reading answer is -1, neither rate is shown, both VAT fields read 0, and the whole
    // total goes into the amount field.
    if (reading.answer == -1) {
        selectRate(VATRate1Popup, nullptr);
        selectRate(VATRate2Popup, nullptr);
        VAT1AmountField->setText(money(0));
        VAT2AmountField->setText(money(0));
        invoiceAmountField->setValue(invoice.mTotalAmount().value_or(0));
    } else {
        selectRate(VATRate1Popup, reading.firstRate);
        selectRate(VATRate2Popup, reading.secondRate);
        VAT1AmountField->setText(money(reading.firstVATAmount));
        VAT2AmountField->setText(money(reading.secondVATAmount));
        invoiceAmountField->setValue(reading.amountWithoutVAT);
    }
    // A paid invoice has its payment already; one its credit notes cancel
    // is owed no more.
    const bool payable = !invoice.isPaid() && !isCancelledByCreditNotes(business, invoice);
    registerPaymentCheckbox->setChecked(false);
    registerPaymentCheckbox->setEnabled(payable);
    paymentCategoryPopup->setEnabled(payable);
}

std::shared_ptr<CAcoWItem> AccountsReceivableInvoiceDialogController::chosenOwner() const
{
    return ownerOf(customerPopup, mOwners);
}

std::shared_ptr<GXVATRate> AccountsReceivableInvoiceDialogController::chosenRate(const QComboBox* popup) const
{
    if (!mContext.document) return nullptr;
    const auto& rates = businessOf(*mContext.document).businessArrays().VATRateArray;
    // Subtracting one undoes the empty first entry. The empty entry, or an index past the array,
    // gives no rate.
    const int index = popup->currentIndex() - 1;
    return index >= 0 && std::size_t(index) < rates.size() ? rates[std::size_t(index)] : nullptr;
}

void AccountsReceivableInvoiceDialogController::calculateTotalAmount()
{
    const double amount = invoiceAmountField->value().value_or(0);
    // A zero or empty amount returns early and leaves the VAT and total fields as they were.
    if (amount == 0) return;
    const auto first = chosenRate(VATRate1Popup);
    const auto second = chosenRate(VATRate2Popup);
    // Without a document, both VAT amounts count as 0. An empty rate popup passes null to
    // invoiceVATAmount.
    const double vat1 = mContext.document ? invoiceVATAmount(businessOf(*mContext.document), first.get(), amount, mCurrencyId) : 0;
    const double vat2 = mContext.document ? invoiceVATAmount(businessOf(*mContext.document), second.get(), amount, mCurrencyId) : 0;
    VAT1AmountField->setText(money(vat1));
    VAT2AmountField->setText(money(vat2));
    // The total is the amount plus both VAT amounts. For example, an amount of 100 with a
    // first-rate VAT of 21 and no second rate gives 121.
    TotalAmountField->setText(money(amount + vat1 + vat2));
}

void AccountsReceivableInvoiceDialogController::invoiceDateEdited()
{
    const DateT date = invoiceDateField->getDateT();
    // The due date follows the new invoice date only when one can be computed; otherwise it is
    // kept.
    if (const DateT due = calculateDueDate(date); due != 0) dueDateField->setDateT(due);
    // Written in January for December, the invoice takes December's series.
    if (date == 0 || mProposedNumber.empty() || !mContext.document ||
        invoiceNumberField->text().toStdString() != mProposedNumber)
        return;
    // The number is re-proposed only while the field still holds the proposal, so a number the
    // user typed is never overwritten.
    mProposedNumber = calculateInvoiceNumberForDate(businessOf(*mContext.document), date);
    invoiceNumberField->setText(qs(mProposedNumber));
    // The reference is then updated to the new number, just as when the number is edited by hand.
    invoiceNumberEdited();
}

void AccountsReceivableInvoiceDialogController::invoiceNumberEdited()
{
    // Only a reference the sheet generated follows the number; a typed reference is left alone.
    if (isGeneratedStructuredReference(paymentReferenceField->text().toStdString()))
        paymentReferenceField->setText(qs(structuredReferenceForNumber(invoiceNumberField->text().toStdString())));
}

bool AccountsReceivableInvoiceDialogController::checkContents()
{
    // The total is recomputed first, so it matches the amount and rates being checked.
    calculateTotalAmount();
    InvoiceSheetValues values;
    values.name = invoiceNameField->text().trimmed().toStdString();
    values.hasOwner = chosenOwner() != nullptr;
    values.amountWithoutVAT = invoiceAmountField->value().value_or(0);
    values.creditNote = mCreditNote;
    values.invoiceDate = invoiceDateField->getDateT();
    values.dueDate = dueDateField->getDateT();
    const long error = checkInvoiceSheet(values);
    // The keys go to the field the error names.
    QWidget* field = invoiceAmountField;   // 238, 560, 430
    // Error 202 points at the name and error 129 at the customer; the date errors point at their
    // own fields.
    if (error == 202) field = invoiceNameField;
    else if (error == 129) field = customerPopup;
    else if (error == kErrorInvoiceDate) field = invoiceDateField;
    else if (error == kErrorDueDate) field = dueDateField;
    if (refuse(error, field)) return false;
    // A payment registered at once needs its category, as on the payment sheet.
    return !(registerPaymentCheckbox->isChecked() && !paymentCategoryOf(paymentCategoryPopup) &&
             refuse(277, paymentCategoryPopup));
}

arguments::InvoiceArguments AccountsReceivableInvoiceDialogController::returnArguments() const
{
    arguments::InvoiceArguments values;
    values.invoiceName = invoiceNameField->text().toStdString();
    values.invoiceNumber = invoiceNumberField->text().toStdString();
    values.invoiceDescription = invoiceDescriptionField->text().toStdString();
    // Okayed unchanged, an invoice without a reference keeps none rather than
    // an empty one.
    if (!(mWithoutReference && paymentReferenceField->text().isEmpty()))
        values.paymentReference = paymentReferenceField->text().toStdString();
    values.invoiceDate = invoiceDateField->getDateT();
    values.dueDate = dueDateField->getDateT();
    values.amountWithoutVAT = invoiceAmountField->value().value_or(0);
    // The third-party id is set only when the chosen owner has an id; otherwise the arguments keep
    // their own default.
    if (const auto owner = chosenOwner(); owner && owner->getId()) values.thirdPartyId = long(*owner->getId());
    const auto first = chosenRate(VATRate1Popup);
    const auto second = chosenRate(VATRate2Popup);
    // A missing rate, or one without an id, is sent as -1.
    values.firstVATRateId = first && first->idKey() ? long(*first->idKey()) : -1;
    values.secondVATRateId = second && second->idKey() ? long(*second->idKey()) : -1;
    if (registerPaymentCheckbox->isChecked()) {
        values.generatePayment = true;
        // The payment date is cleared to nullopt rather than taken from a field.
        values.setPaymentDate(std::nullopt);
        values.paymentCategoryId = paymentCategoryOf(paymentCategoryPopup);
    }
    return values;
}

} // namespace ch::business
