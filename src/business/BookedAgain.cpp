/*
 * Books a transaction again after Cut, Duplicate or Paste so it repeats nothing the books now
 * hold. A copied invoice gets a fresh extension; a customer invoice whose number another customer
 * invoice holds takes the next free number of its date, and a supplier invoice keeps its number. A
 * cut payment keeps the dictionary paidInvoiceOf builds, holding the invoice's shown name and what
 * was open for it. On paste, openAtPaste compares that with what is open now, and settleWhatIsOpen
 * keeps the link, relinks for the part still open, or books the payment on its own category.
 * showWhatIsOpenSettles rebooks a preview copy the same way, without the messages or invoice
 * recalculation.
 */
#include "business/BookedAgain.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "bridge/BridgeDocument.h"
#include "bridge/CDebetItem.h"
#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CTrnSItem.h"
#include "business/BookingLines.h"
#include "business/BusinessArrays.h"
#include "business/BusinessDocument.h"
#include "business/GXInvoice.h"
#include "business/InvoiceNumbers.h"
#include "business/Payments.h"
#include "document/BookingNotice.h"
#include "document/DocumentNotifications.h"
#include "platform/core/notification_center.h"

namespace ch::business {

namespace {

using namespace transaction_types;

constexpr char kName[] = "Name";
constexpr char kOpenBefore[] = "OpenBefore";

// The cast to unsigned char keeps isspace defined for bytes above 127.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// An invoice as the person knows it: by its number, else by its name.
std::string shownName(CTrnSItem& invoice)
{
    const std::optional<std::string> number = invoice.mDocumentRef();
    // A number made only of whitespace counts as none, so the invoice's name is shown.
    return number && !trimmed(*number).empty() ? *number : invoice.getName();
}

std::string amountText(double amount)
{
    return CNSNumberAmountTBridge::NSNumberToNSString(amount);
}

} // namespace

std::shared_ptr<CTrnSItem> customerInvoiceNumbered(BusinessDocument& document, std::string_view number,
                                                   const CTrnSItem& except)
{
    const std::string_view wanted = trimmed(number);
    // Both sides compare trimmed, so " 12" and "12" collide; an empty or blank number never
    // matches any invoice.
    if (wanted.empty()) return nullptr;
    for (const std::shared_ptr<GXInvoice>& invoice : document.businessArrays().customerInvoiceArray) {
        // An extension without a positive transaction id names no booked transaction and is
        // skipped.
        if (!invoice || !invoice->transactionId() || *invoice->transactionId() <= 0) continue;
        std::shared_ptr<CTrnSItem> other =
            document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(*invoice->transactionId()));
        // The invoice itself is skipped whether it is found as the same object or as another
        // object with its id.
        if (!other || other.get() == &except || other->getId() == except.getId()) continue;
        if (trimmed(other->mDocumentRef().value_or(std::string())) == wanted) return other;
    }
    return nullptr;
}

bool takeFreeNumber(BusinessDocument& document, CTrnSItem& invoice, GXInvoice& extension)
{
    if (invoice.mTransactionType() != kCustomerInvoice) return false;
    const std::string number = invoice.mDocumentRef().value_or(std::string());
    std::shared_ptr<CTrnSItem> holder = customerInvoiceNumbered(document, number, invoice);
    if (!holder) return false;
    // The free number is drawn for the extension's invoice date, else the transaction's date, else
    // 0.
    const DateT date = static_cast<DateT>(extension.invoiceDate().value_or(invoice.mDate().value_or(0)));
    const std::string free = calculateInvoiceNumberForDate(document, date);
    const std::string reference = structuredReferenceForNumber(free);
    invoice.setMDocumentRef(free);
    // An empty structured reference clears the payment reference instead of storing empty text.
    extension.setPaymentReference(reference.empty() ? std::nullopt : std::optional<std::string>(reference));
    tellAboutBooking(kInvoiceTakesFreeNumber,
                     {invoice.getName(), free, reference.empty() ? std::string("-") : reference, number,
                      holder->getName()});
    return true;
}

void bookCopyOfInvoice(BusinessDocument& document, CTrnSItem& copy)
{
    const int type = copy.mTransactionType();
    // Other transaction types get no extension and are left untouched.
    if (type != kCustomerInvoice && type != kSupplierInvoice) return;
    std::shared_ptr<GXInvoice> extension = makeInvoiceExtensionForTransaction(document, copy);
    if (!extension) return;
    const DateT date = static_cast<DateT>(copy.mDate().value_or(0));
    extension->setInvoiceDate(date);
    extension->setDueDate(calculateDueDate(date));
    extension->setIsReceivable(type == kCustomerInvoice);
    // The copied reference is cleared. Only a customer invoice gets one back: from its new number
    // when renumbered, else from its own trimmed number.
    extension->setPaymentReference(std::nullopt);
    if (type == kCustomerInvoice && !takeFreeNumber(document, copy, *extension)) {
        const std::string reference = structuredReferenceForNumber(trimmed(copy.mDocumentRef().value_or("")));
        if (!reference.empty()) extension->setPaymentReference(reference);
    }
    document.bridgeDocument().notificationCenter().post(GXCCustomerInvoiceCreatedNotification,
                                                         copy.shared_from_this());
}

namespace {

// One category line, on the payment's own category (the first), for its
// whole amount.
void bookOnItsOwnCategory(BusinessDocument& document, CTrnSItem& payment)
{
    const LineItemArray categories = payment.mForList();
    // Fewer than two lines is left as it is; this also keeps front() from running on an empty
    // list.
    if (categories.size() < 2) return;
    const long own = categories.front()->account().value_or(0);
    // The home amount is used, else the total amount, else zero.
    const double amount = payment.mLocalAmount().value_or(payment.mTotalAmount().value_or(0.0));
    Array single{lineDictionary(kCategoryLine, own, homeCurrencyId(document), amount)};
    // All current category lines are replaced by the single one. For example, a payment of 100
    // with lines of 60 and 40 becomes one line of 100 on the first line's account.
    payment.updateDetailsWithDictionaries(payment.mForList(), &single);
}

// What settleWhatIsOpen finds: the invoice the pasted payment refers to
// (null when gone), what is open on it without the payment, and what the
// payment settled when it was cut.
struct OpenAtPaste {
    std::shared_ptr<CTrnSItem> invoice;
    // What is open on the invoice without this payment; it stays 0 when the invoice is gone.
    double open = 0.0;
    double settledAtCut = 0.0;
    // The payment's home amount, unsigned, so a refund compares like a payment.
    double amount = 0.0;
};

OpenAtPaste openAtPaste(BusinessDocument& document, const CTrnSItem& pasted, const Dictionary& paid,
                        std::optional<long> reference)
{
    OpenAtPaste found;
    found.invoice =
        reference ? document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(*reference)) : nullptr;
    found.amount = std::fabs(pasted.mLocalAmount().value_or(0.0));
    const Value* openAtCut = paid.find(kOpenBefore);
    // What was open at cut, capped at the payment's amount. A payment of 100 with 60 open settled
    // 60; with 150 open it settled 100. Without the key it settled its whole amount.
    found.settledAtCut = std::min(found.amount, openAtCut ? std::fabs(openAtCut->toDouble()) : found.amount);
    if (found.invoice) found.open = openAmountBeforePayment(document, *found.invoice, pasted);
    return found;
}

// A payment with no home amount counts as no refund.
bool isRefund(const CTrnSItem& payment) { return payment.mLocalAmount().value_or(0.0) < 0.0; }

// A refund takes back from its invoice whatever is open on it, paid in full
// too, as its drop does: as it was booked where it still takes back that
// share of the VAT, else the share of what it opens again now. True: as
// booked.
bool rebookRefundUnlessAsBooked(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& refund)
{
    if (releasesItsShareNow(document, invoice, refund)) return true;
    const LineItemArray categories = refund.mForList();
    if (!categories.empty())
        rebookLinkedPayment(document, invoice, refund, categories.front()->account().value_or(0));
    return false;
}

} // namespace

void bookAsPaymentOfNoInvoice(BusinessDocument& document, CTrnSItem& payment)
{
    // When unlinkThisPaymentFromInvoice reports false, the reference is cleared here instead.
    if (!unlinkThisPaymentFromInvoice(document, payment)) payment.setMReferenceObjectId(std::nullopt);
    bookOnItsOwnCategory(document, payment);
}

void showWhatIsOpenSettles(BusinessDocument& document, CTrnSItem& shown, const Dictionary& paid,
                           std::optional<long> invoiceId)
{
    const OpenAtPaste at = openAtPaste(document, shown, paid, invoiceId);
    // A refund to an invoice that still exists takes the refund path whatever the amounts.
    if (at.invoice && isRefund(shown)) {
        rebookRefundUnlessAsBooked(document, *at.invoice, shown);
        return;
    }
    // The 0.005 tolerance absorbs rounding below half a cent. With 59.996 open against 60 settled,
    // it counts as still fully open, and the copy stays as booked.
    if (at.invoice && at.open + 0.005 >= at.settledAtCut) return;
    const LineItemArray categories = shown.mForList();
    if (!at.invoice || at.open < 0.005) bookOnItsOwnCategory(document, shown);
    else if (!categories.empty())
        rebookLinkedPayment(document, *at.invoice, shown, categories.front()->account().value_or(0));
}

Dictionary paidInvoiceOf(BusinessDocument& document, CTrnSItem& payment, CTrnSItem& invoice)
{
    Dictionary paid;
    paid.set(kName, shownName(invoice));
    paid.set(kOpenBefore, openAmountBeforePayment(document, invoice, payment));
    return paid;
}

bool leftNothingOpenAtCut(const Dictionary& paid, double amount)
{
    const Value* openAtCut = paid.find(kOpenBefore);
    // True when no open amount was kept, or when the payment came within half a cent of it. For
    // example, 100 against 100.004 open counts as leaving nothing.
    return !openAtCut || std::fabs(amount) > std::fabs(openAtCut->toDouble()) - 0.005;
}

bool settleWhatIsOpen(BusinessDocument& document, CTrnSItem& pasted, const Dictionary& paid, bool* asBooked)
{
    // Reset first, so that every early return below leaves it defined.
    if (asBooked) *asBooked = false;
    // The name is taken from the dictionary, because the invoice may be gone and then has no name
    // to read.
    const std::string invoiceName = paid[kName].toString();
    const auto [invoice, open, settledAtCut, amount] =
        openAtPaste(document, pasted, paid, pasted.referencedTransactionId());
    if (!invoice) {
        bookAsPaymentOfNoInvoice(document, pasted);
        tellAboutBooking(kPaymentsInvoiceGone, {pasted.getName(), invoiceName});
        return false;
    }
    if (isRefund(pasted)) {
        const bool unchanged = rebookRefundUnlessAsBooked(document, *invoice, pasted);
        if (asBooked) *asBooked = unchanged;
        // After a rebooking that keeps the link, the invoice's open amounts are recounted; the
        // as-booked path below returns without this.
        invoice->setUnaccountedForAmount();
        invoice->setAmountOfDebtNotYetReplenishedByUs();
        return true;
    }
    // Still open as it was: it comes back as it was booked.
    if (open + 0.005 >= settledAtCut) {
        if (asBooked) *asBooked = true;
        return true;
    }
    if (open < 0.005) {
        // Nothing is left open, so the payment is detached, booked whole on its own category, and
        // the invoice recounted without it.
        pasted.setMReferenceObjectId(std::nullopt);
        bookAsPaymentOfNoInvoice(document, pasted);
        invoice->setUnaccountedForAmount();
        invoice->setAmountOfDebtNotYetReplenishedByUs();
        tellAboutBooking(kPaymentsInvoicePaid, {pasted.getName(), shownName(*invoice)});
        return false;
    }
    // Part of it is open: linked for that part, as a drop links it, the
    // rest on the payment's own category.
    const LineItemArray categories = pasted.mForList();
    if (!categories.empty())
        rebookLinkedPayment(document, *invoice, pasted, categories.front()->account().value_or(0));
    invoice->setUnaccountedForAmount();
    invoice->setAmountOfDebtNotYetReplenishedByUs();
    // For example, a payment of 100 that settled 100 at cut and finds 40 open is linked for 40;
    // the message shows 40 and the remaining 60.
    tellAboutBooking(kPaymentSettlesWhatIsOpen,
                     {pasted.getName(), shownName(*invoice), amountText(open), amountText(amount - open)});
    return true;
}

} // namespace ch::business
