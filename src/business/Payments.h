#pragma once
// Payments and their links to invoices. A customer payment moves money from
// the customer's open-invoice account to the document's own-property
// account; a supplier payment from the own-property account to the
// supplier's open-invoice account. A payment is linked to an invoice by its
// reference id and by its id in the invoice extension's payment list;
// linking rebooks its category lines so that the share of the VAT invoiced
// on a customer invoice is released.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/foundation/ModelTypes.h"
#include "platform/core/value.h"

namespace ch {
class CAcoWItem;
class CTrnSItem;
namespace arguments {
class SplitPaymentArguments;
}
} // namespace ch

namespace ch::business {

class BusinessDocument;

// What a payment is booked with; anything absent is taken from the invoice.
struct PaymentValues {
    std::optional<long> date;
    std::optional<long> categoryId;
    std::optional<std::string> name;
    std::optional<std::string> documentReference;
    std::optional<double> amount;
    std::optional<long> ownerId;
};

// A new payment (customer when receivable, else supplier), booked for the
// invoice (or none) and linked to it; its id, or -1 when no owner was found
// (nothing is left behind).
long createPaymentForInvoice(BusinessDocument& document, CTrnSItem* invoice, const PaymentValues& values,
                             bool asReceivable);

// Books the item as a payment of the owner, for the invoice when given.
bool bookPaymentFromOwner(BusinessDocument& document, CTrnSItem& payment, CAcoWItem& owner, CTrnSItem* invoice,
                          const PaymentValues& values, bool asReceivable);

// 1 linked, 0 linked with nothing to rebook (the invoice has no VAT), -1
// when the payment's categories cannot be rebooked (then nothing changes).
// A payment that was linked to another invoice leaves that invoice's
// payment list first.
int linkPaymentToInvoice(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& payment);
// What is still open on the invoice for this payment: its amount less every
// other payment and credit note that refers to it (a refund, a payment below
// 0, adding back what it takes back); never below 0.
double openAmountBeforePayment(BusinessDocument& document, CTrnSItem& invoice, const CTrnSItem& payment);
// Whether the payment linked to the invoice releases (a refund takes back)
// the share of the invoice's VAT of what it settles there now, to a cent a
// line: what converting each line at a change of home currency may leave.
bool releasesItsShareNow(BusinessDocument& document, CTrnSItem& invoice, const CTrnSItem& payment);
// Whether the invoice's total holds VAT beside its main line.
bool invoiceCarriesVAT(BusinessDocument& document, CTrnSItem& invoice);
// The notice for a payment larger than what is open on the invoice it is
// linked to: how much the invoice takes and how much stays beyond; none
// when the payment fits.
std::optional<std::string> overpaymentNotice(BusinessDocument& document, CTrnSItem& invoice, const CTrnSItem& payment);
// Rebooks the linked payment's category lines on its own category: the share
// of the invoice it settles (at most what is open) with that share of the
// invoice's VAT released (what is left of it, for the payment that leaves
// nothing open), and what it pays beyond on the own category. A refund takes
// back the VAT of the share it opens again, none of what was paid beyond.
// `openBefore`: what the invoice left open before it, where that is not what
// the others that refer to it leave.
void rebookLinkedPayment(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& payment, long categoryId,
                         std::optional<double> openBefore = std::nullopt);
// The category lines of a payment of the invoice on the category that
// settles `settled` of it: the VAT released, each line its share of the
// invoice's line in whole cents, and on the own category what is settled less
// that VAT; none for a supplier invoice. For the payment `settling`, which
// leaves nothing open on the invoice, the VAT lines release what the
// invoice's lines still hold after the other transactions that refer to it.
Array paymentCategoryBookings(BusinessDocument& document, CTrnSItem& invoice, long categoryId, double settled,
                              const CTrnSItem* settling = nullptr);
// Before a change of home currency: the customer invoices whose payments
// miss their shares of its VAT (or release none of it) in the present home
// currency, so that the change spreads them again.
std::set<ObjectIdT> invoicesWhosePaymentsMissTheirShares(BusinessDocument& document);
// Before a change of home currency: what each customer payment's category
// lines are worth in the present home currency, where they are typed, as the
// payment's accounts are, in another one, and what a unit of it is worth.
struct CategoryLinesAtHome {
    struct Line {
        long category = 0;
        double typed = 0.0;
        double atHome = 0.0;
    };
    ObjectIdT typedIn = 0;
    double rate = 0.0;
    std::vector<Line> lines;
};
struct HomeValuesBeforeTheChange {
    ObjectIdT home = 0;
    std::map<ObjectIdT, CategoryLinesAtHome> payments;
    // Payments whose accounts are typed in the present home currency and
    // whose category lines are typed in another one (`typedIn`), as an
    // earlier change left them.
    std::map<ObjectIdT, CategoryLinesAtHome> typedApart;
};
HomeValuesBeforeTheChange homeValuesBeforeTheChange(BusinessDocument& document);
// After a change of home currency, each line converted on its own: for every
// customer invoice paid in full whose VAT categories its payments' releases
// now leave a few cents beside it (a cent a converted line at most), the
// payment that settled it last is booked again, releasing what the invoice's
// VAT lines still hold, as it was when it was linked. An invoice one of
// whose payments misses its share of the VAT by more than rounding (booked
// anew while another currency was home) has its payments release their
// shares again, in home amounts, whatever currency they are typed in, where
// they missed them before the change too (`missedBefore`, from the call
// above), release none of it or leave nothing open; shares released right
// before the change of an invoice still open stay, converted with their
// payments.
// `valuesBefore`, from the call above, keeps the home values of before of
// payments typed in the new home currency whose shares are spread again.
void releasesAddUpInTheNewHomeCurrency(BusinessDocument& document, const std::set<ObjectIdT>& missedBefore,
                                       const HomeValuesBeforeTheChange& valuesBefore);
// A transaction that referred to the customer invoices with the ids (a
// credit note, a payment) went, or came back: where an invoice is now paid
// in full and its VAT categories do not come back to where they were before
// it, the payment that settled it is booked again in the same way. An
// invoice still open in the currency it and all that refer to it are typed
// in, by more than converting their lines to the home cent leaves, is not
// paid in full, whatever their home amounts.
void invoicesLostOrRegainedAReference(BusinessDocument& document, const std::set<ObjectIdT>& invoices);
// A payment or credit note referring to the invoices went (unlinked, deleted,
// cut), a credit note came, or the invoice changed: as above, and where a payment left an invoice others still pay,
// each of them releases its share of what it settles now, in the order
// they were linked, so that the VAT category holds the VAT of what is open.
void invoicesLostAReference(BusinessDocument& document, const std::set<ObjectIdT>& invoices);
// The same where the payment or credit note was deleted, not cut: the
// payments left on an invoice still owed in the currency they are all typed
// in, worth all of it or more at home at their days' rates, release their
// shares of its VAT by what they pay as typed.
void invoicesLostAPaymentForGood(BusinessDocument& document, const std::set<ObjectIdT>& invoices);
// A customer credit note of its own (below nothing) booked again: each
// payment linked to it that no longer takes back its share of the note's
// VAT, as its drop would reckon it now, is booked again so (all it pays out
// settles); one that does is left as it is.
void paymentsOfACreditNoteTakeTheirSharesAgain(BusinessDocument& document, CTrnSItem& note);
// The payment `back` of the customer invoice came back as it was booked, in
// its place among its payments (a Paste): where the others miss their
// shares of what they settle now, each of them releases its share, in the
// order they were linked; `back` stays as it was booked.
void paymentsReleaseTheirSharesInOrder(BusinessDocument& document, ObjectIdT invoice, const CTrnSItem& back);
// Tells the invoice's owner pages that its payments were linked or
// unlinked (the notification of its kind: customer, supplier or other).
void postLinkChange(BusinessDocument& document, CTrnSItem& invoice);
// Takes the payment off the invoice; 1. It keeps its amount on its own
// category, releasing no VAT; a payment of the invoice that paid beyond what
// was open, and now settles it, releases the VAT.
int unlinkPayment(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& payment);
// Unlinks the payment from the invoice it refers to; false when it refers
// to none or the invoice does not exist.
bool unlinkThisPaymentFromInvoice(BusinessDocument& document, CTrnSItem& payment);
// Takes every payment off the invoice at once; each keeps its amount on its
// own category, releasing no VAT, as one taken off alone does.
void unlinkPaymentsOfInvoice(BusinessDocument& document, CTrnSItem& invoice);

// Splits off the leftover of the payment as a new unlinked payment; the
// payment keeps the split amount and its link. The new payment's id; -1
// when the original amount is 0 or absent.
long splitPayment(BusinessDocument& document, CTrnSItem& payment, const arguments::SplitPaymentArguments& arguments);

// The invoices whose payment reference or number the payment names.
std::vector<std::shared_ptr<CTrnSItem>> searchInvoiceForPayment(BusinessDocument& document, CTrnSItem& payment);

} // namespace ch::business
