#include "business/InvoiceOperations.h"

#include "bridge/BridgeDocument.h"
#include "bridge/CTrnSItem.h"
#include "business/BookingLines.h"
#include "business/BusinessDocument.h"
#include "business/InvoiceArguments.h"
#include "business/InvoiceBooking.h"
#include "business/PaymentArguments.h"
#include "business/Payments.h"
#include "document/DocumentNotifications.h"
#include "model/BookedAtItsDay.h"
#include "model/CTransaction.h"
#include "platform/core/notification_center.h"

namespace ch::business {

namespace {

void payInvoice(BusinessDocument& document, CTrnSItem& invoice, const arguments::InvoiceArguments& arguments,
                bool asReceivable)
{
    PaymentValues values;
    values.date = arguments.paymentDate();
    values.categoryId = arguments.paymentCategoryId;
    createPaymentForInvoice(document, &invoice, values, asReceivable);
}

} // namespace

long createInvoiceWithArguments(BusinessDocument& document, const arguments::InvoiceArguments& arguments,
                                bool asReceivable)
{
    std::shared_ptr<CTrnSItem> invoice = insertTransactionOfType(
        document, asReceivable ? transaction_types::kCustomerInvoice : transaction_types::kSupplierInvoice);
    if (!invoice) return -1;
    if (!bookInvoice(document, *invoice, arguments, asReceivable, homeCurrencyId(document))) {
        document.bridgeDocument().deleteObject(invoice);
        return -1;
    }
    invoice->setNewThisSession(true);
    // Dated before rates already in force, it puts their differences on the
    // owner's account where that is kept in another currency, as a booking
    // typed in the transaction sheet does: else a change of home currency
    // and back would book them on their days, moving past months unsaid.
    if (auto* booked = dynamic_cast<CTransaction*>(invoice->getSourceItem())) BookLaterRateDifferences(*booked);
    NotificationCenter& centre = document.bridgeDocument().notificationCenter();
    centre.post(GXCTransactionCreatedNotification, invoice);
    centre.post(GXCCustomerInvoiceCreatedNotification, invoice);
    if (arguments.generatePayment.value_or(false)) payInvoice(document, *invoice, arguments, asReceivable);
    return invoice->getId().value_or(-1);
}

long modifyInvoiceWithArguments(BusinessDocument& document, CTrnSItem& invoice,
                                const arguments::InvoiceArguments& arguments, bool asReceivable)
{
    auto* model = dynamic_cast<CTransaction*>(invoice.getSourceItem());
    const std::vector<LaterRateDifference> laterBefore = model ? LaterRateDifferencesOf(*model) : std::vector<LaterRateDifference>();
    if (!bookInvoice(document, invoice, arguments, asReceivable, invoiceCurrencyId(document, invoice))) return -1;
    // Its later rate differences follow what it now is, as a new one's do.
    if (model) BookChangedLaterRateDifferences(*model, laterBefore);
    invoice.setModifiedThisSession(true);
    NotificationCenter& centre = document.bridgeDocument().notificationCenter();
    centre.post(GXCTransactionModifiedNotification, invoice.shared_from_this());
    centre.post(asReceivable ? GXCCustomerInvoiceModifiedNotification : GXCSupplierInvoiceModifiedNotification,
                invoice.shared_from_this());
    invoice.setUnaccountedForAmount();
    // Its payments settle another total now: each releases its share of
    // what it settles of it, the one that leaves nothing open what is left.
    // A credit note's refunds each take back the share of the VAT of what
    // they pay out, as when they were dropped on it.
    if (asReceivable) {
        if (const std::optional<long> id = invoice.getId()) invoicesLostAReference(document, {static_cast<ObjectIdT>(*id)});
        paymentsOfACreditNoteTakeTheirSharesAgain(document, invoice);
    }
    if (arguments.generatePayment.value_or(false) && !invoice.isPaid() &&
        !isCancelledByCreditNotes(document, invoice))
        payInvoice(document, invoice, arguments, asReceivable);
    return invoice.getId().value_or(-1);
}

long createPaymentWithArguments(BusinessDocument& document, const arguments::PaymentArguments& arguments)
{
    PaymentValues values;
    values.date = arguments.paymentDate;
    values.categoryId = arguments.paymentCategoryId;
    values.name = arguments.paymentName;
    values.documentReference = arguments.paymentReference;
    values.amount = arguments.paymentAmount;
    values.ownerId = arguments.thirdPartyId;
    const bool customer = arguments.paymentOwnerType == std::string(arguments::kOwnerTypeCustomer);
    return createPaymentForInvoice(document, nullptr, values, customer);
}

} // namespace ch::business
