#include "business/CutLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bridge/BridgeDocument.h"
#include "bridge/CTrnSItem.h"
#include "business/BookedAgain.h"
#include "business/BookingLines.h"
#include "business/BusinessArrays.h"
#include "business/BusinessDocument.h"
#include "business/GXInvoice.h"
#include "business/GXVATPeriod.h"
#include "business/InvoiceNumbers.h"
#include "business/Payments.h"
#include "business/StoredValues.h"
#include "document/DocumentBusiness.h"
#include "document/DocumentNotifications.h"
#include "platform/core/notification_center.h"

namespace ch::business {

namespace {

using namespace transaction_types;

constexpr char kPaymentIndex[] = "PaymentIndex";
constexpr char kVATPeriodId[] = "VATPeriodId";
constexpr char kVATPeriodClosingDate[] = "VATPeriodClosingDate";
// A place among an invoice's payments past the last.
constexpr long kAfterTheOthers = std::numeric_limits<std::int32_t>::max();

std::shared_ptr<CTrnSItem> transactionWithId(BusinessDocument& document, long id)
{
    return id > 0 ? document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(id)) : nullptr;
}

// The extension the cut of the invoice left behind (its transaction gone),
// else a new one.
std::shared_ptr<GXInvoice> extensionForPastedInvoice(BusinessDocument& document, CTrnSItem& pasted, long cutId)
{
    if (std::shared_ptr<GXInvoice> own = invoiceForTransaction(document, pasted)) return own;
    BusinessArrays& arrays = document.businessArrays();
    const auto& invoices =
        pasted.mTransactionType() == kCustomerInvoice ? arrays.customerInvoiceArray : arrays.supplierInvoiceArray;
    if (!transactionWithId(document, cutId))
        for (const std::shared_ptr<GXInvoice>& invoice : invoices)
            if (invoice && invoice->transactionId() == cutId) return invoice;
    return makeInvoiceExtensionForTransaction(document, pasted);
}

// The ids of an array, numbers or (read back from the journal) their texts.
std::optional<std::vector<long>> idsOf(const Value& value)
{
    const Array* array = value.asArray();
    if (!array) return std::nullopt;
    std::vector<long> ids;
    for (const Value& element : *array) ids.push_back(static_cast<long>(element.toLong()));
    return ids;
}

void restoreInvoice(BusinessDocument& document, CTrnSItem& pasted, long cutId, const Dictionary& fields)
{
    std::shared_ptr<GXInvoice> extension = extensionForPastedInvoice(document, pasted, cutId);
    if (!extension) return;
    const long pastedId = static_cast<long>(pasted.getId().value_or(0));
    extension->setEqualToDictionaryRepresentation(fields);
    extension->setTransactionId(pastedId);
    extension->setReminderTransactionIdArray(idsOf(fields["reminderTransactionIdArray"]));
    // Its payments that refer to it again, in their order; one deleted or
    // linked elsewhere since is not its payment any more.
    std::vector<long> payments;
    const std::vector<long> before = idsOf(fields["paymentTransactionIdArray"]).value_or(std::vector<long>());
    for (long payment : before) {
        std::shared_ptr<CTrnSItem> item = transactionWithId(document, payment);
        if (item && item->referencedTransactionId() == pastedId) payments.push_back(payment);
    }
    const bool aPaymentLeft = payments.size() < before.size();
    extension->setPaymentTransactionIdArray(std::move(payments));
    // Another invoice may have been given its number since the Cut.
    takeFreeNumber(document, pasted, *extension);
    // Without a payment it had, the others settle more of it than they did
    // when it was cut: they release their shares of what they settle now,
    // as they would have had it gone with the invoice in place.
    if (aPaymentLeft && pasted.mTransactionType() == kCustomerInvoice)
        invoicesLostAReference(document, {static_cast<ObjectIdT>(pastedId)});
    postLinkChange(document, pasted);
}

void restorePlaceAmongPayments(BusinessDocument& document, CTrnSItem& pasted, const Value& index)
{
    const std::optional<long> reference = pasted.referencedTransactionId();
    std::shared_ptr<CTrnSItem> invoice = reference ? transactionWithId(document, *reference) : nullptr;
    std::shared_ptr<GXInvoice> extension = invoice ? invoiceForTransaction(document, *invoice) : nullptr;
    if (!extension) return;
    std::vector<long>& payments = extension->paymentTransactionIdArray();
    const long pastedId = static_cast<long>(pasted.getId().value_or(0));
    if (std::find(payments.begin(), payments.end(), pastedId) != payments.end()) return;
    const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(index.toLong(), 0, std::int64_t(payments.size())));
    payments.insert(payments.begin() + static_cast<std::ptrdiff_t>(at), pastedId);
    invoice->setUnaccountedForAmount();
    invoice->setAmountOfDebtNotYetReplenishedByUs();
    postLinkChange(document, *invoice);
}

void restoreVATPeriod(BusinessDocument& document, CTrnSItem& pasted, const Dictionary& links)
{
    const long periodId = static_cast<long>(links[kVATPeriodId].toLong());
    for (const std::shared_ptr<GXVATPeriod>& period : document.businessArrays().VATPeriodArray)
        if (period && period->idKey() == periodId) {
            // Another payment booked for the period since keeps it.
            if (period->closingTransactionId() && transactionWithId(document, *period->closingTransactionId()))
                return;
            period->setClosingTransactionId(pasted.getId());
            period->setClosingDate(stored::integer(links[kVATPeriodClosingDate]));
            return;
        }
}

} // namespace

Dictionary cutLinksOf(BusinessDocument& document, CTrnSItem& transaction)
{
    Dictionary links;
    const long id = static_cast<long>(transaction.getId().value_or(0));
    if (id <= 0) return links;
    if (std::shared_ptr<GXInvoice> extension = invoiceForTransaction(document, transaction))
        links.set(kCutInvoiceKey, extension->dictionaryRepresentation());
    const int type = transaction.mTransactionType();
    if (const std::optional<long> reference = transaction.referencedTransactionId())
        if (std::shared_ptr<CTrnSItem> invoice = transactionWithId(document, *reference)) {
            const int invoiceType = invoice->mTransactionType();
            if ((type == kCustomerPayment || type == kSupplierPayment) &&
                (invoiceType == kCustomerInvoice || invoiceType == kSupplierInvoice))
                links.set(kCutPaidInvoiceKey, paidInvoiceOf(document, transaction, *invoice));
            if (std::shared_ptr<GXInvoice> extension = invoiceForTransaction(document, *invoice)) {
                const std::vector<long>& payments = extension->paymentTransactionIdArray();
                if (auto at = std::find(payments.begin(), payments.end(), id); at != payments.end())
                    links.set(kPaymentIndex, static_cast<long>(at - payments.begin()));
            }
        }
    for (const std::shared_ptr<GXVATPeriod>& period : document.businessArrays().VATPeriodArray)
        if (period && period->closingTransactionId() == id && period->idKey()) {
            links.set(kVATPeriodId, static_cast<long>(*period->idKey()));
            if (period->storedClosingDate()) links.set(kVATPeriodClosingDate, *period->storedClosingDate());
            break;
        }
    return links;
}

void showCutPaymentPastedBack(BusinessDocument& document, CTrnSItem& shown, const Dictionary& links,
                              std::optional<long> invoiceId)
{
    const Dictionary* paid = links[kCutPaidInvoiceKey].asDictionary();
    if (!paid) return;
    // A refund is reckoned where it stood among the payments, as its Paste
    // reckons it: listed there for that moment.
    std::vector<long>* payments = nullptr;
    const long shownId = static_cast<long>(shown.getId().value_or(0));
    if (const Value* index = links.find(kPaymentIndex);
        index && invoiceId && shownId && shown.mLocalAmount().value_or(0.0) < 0.0)
        if (std::shared_ptr<CTrnSItem> invoice = transactionWithId(document, *invoiceId))
            if (std::shared_ptr<GXInvoice> extension = invoiceForTransaction(document, *invoice)) {
                payments = &extension->paymentTransactionIdArray();
                if (std::find(payments->begin(), payments->end(), shownId) != payments->end()) payments = nullptr;
                else
                    payments->insert(payments->begin() + std::clamp<std::ptrdiff_t>(index->toLong(), 0,
                                                                                   std::ssize(*payments)),
                                     shownId);
            }
    showWhatIsOpenSettles(document, shown, *paid, invoiceId);
    if (payments) std::erase(*payments, shownId);
}

void restoreCutLinks(BusinessDocument& document, CTrnSItem& pasted, long cutId, const Dictionary& links)
{
    if (!pasted.getId()) return;
    if (const Dictionary* invoice = links[kCutInvoiceKey].asDictionary();
        invoice && (pasted.mTransactionType() == kCustomerInvoice || pasted.mTransactionType() == kSupplierInvoice))
        restoreInvoice(document, pasted, cutId, *invoice);
    const int type = pasted.mTransactionType();
    // What the customer invoice it pays had open without it, when it did.
    std::optional<ObjectIdT> paidInvoice;
    double openWithoutIt = 0.0;
    if (const std::optional<long> reference = pasted.referencedTransactionId(); type == kCustomerPayment && reference)
        if (std::shared_ptr<CTrnSItem> invoice = transactionWithId(document, *reference);
            invoice && invoice->mTransactionType() == kCustomerInvoice) {
            paidInvoice = static_cast<ObjectIdT>(*reference);
            openWithoutIt = openAmountBeforePayment(document, *invoice, pasted);
        }
    bool linked = true;
    bool settledAtCut = true;
    bool asBooked = false;
    const Value* index = links.find(kPaymentIndex);
    const bool refund = pasted.mLocalAmount().value_or(0.0) < 0.0;
    if (const Dictionary* paid = links[kCutPaidInvoiceKey].asDictionary();
        paid && (type == kCustomerPayment || type == kSupplierPayment)) {
        settledAtCut = leftNothingOpenAtCut(*paid, pasted.mLocalAmount().value_or(0.0));
        // A refund takes back what is open where it stood among the
        // payments: it is back there before that is reckoned.
        if (refund && index) restorePlaceAmongPayments(document, pasted, *index);
        linked = settleWhatIsOpen(document, pasted, *paid, &asBooked);
    }
    if (index && linked) {
        // As booked, or a refund reckoned in its place, it goes back there.
        // Booked anew for what is open now (another payment paid the rest
        // meanwhile), it settles after the others, as a drop links it: it
        // goes after them, where the next reckoning of the invoice's
        // payments counts it, or that would move the VAT between them.
        restorePlaceAmongPayments(document, pasted, asBooked || refund ? *index : Value(kAfterTheOthers));
        // Back in its place, as it was booked or a refund booked anew there:
        // those after it release their shares of what they settle with it
        // again (its Cut had them settle more).
        if (paidInvoice && (asBooked || refund)) paymentsReleaseTheirSharesInOrder(document, *paidInvoice, pasted);
        // Back as it was booked, it may settle an invoice that another
        // payment paid a part of meanwhile: the shares each released leave
        // a cent, or more, of what the invoice's VAT lines hold; the payment
        // that settled it releases that. One that settled it when cut, or an
        // invoice settled without it, stays as it was.
        if (paidInvoice && !settledAtCut && openWithoutIt >= 0.005 && pasted.mLocalAmount().value_or(0.0) > 0.0 &&
            pasted.referencedTransactionId() == std::optional<long>(*paidInvoice) &&
            std::fabs(pasted.mLocalAmount().value_or(0.0)) > openWithoutIt - 0.005)
            invoicesLostOrRegainedAReference(document, {*paidInvoice});
    }
    if (links.contains(kVATPeriodId)) restoreVATPeriod(document, pasted, links);
    // A credit note back: the payments of its invoice settle what the note
    // leaves of it, nothing where it cancels it whole.
    if (type == kCustomerInvoice)
        if (const std::optional<long> invoice = pasted.referencedTransactionId(); invoice && *invoice > 0)
            invoicesLostAReference(document, {static_cast<ObjectIdT>(*invoice)});
}

} // namespace ch::business
