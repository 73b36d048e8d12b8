#pragma once
// What a transaction booked again, pasted back after a Cut or copied by
// Duplicate or Paste, must not repeat of what the books hold now: one number
// names one customer invoice, and a payment settles only what its invoice
// still has open, as a drop onto the invoice would link it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace ch {
class CTrnSItem;
}

namespace ch::business {

class BusinessDocument;
class GXInvoice;

// Messages: an invoice booked again under a number another holds; a cut
// payment pasted back whose invoice is gone, is paid, or has less open
// than the payment settled.
inline constexpr long kInvoiceTakesFreeNumber = 575;
inline constexpr long kPaymentsInvoiceGone = 576;
inline constexpr long kPaymentsInvoicePaid = 577;
inline constexpr long kPaymentSettlesWhatIsOpen = 578;

// The customer invoice other than `except` numbered so; null when none (or
// the number is empty).
std::shared_ptr<CTrnSItem> customerInvoiceNumbered(BusinessDocument& document, std::string_view number,
                                                   const CTrnSItem& except);

// A customer invoice booked again under a number another invoice holds
// takes the next free number of its year and that number's payment
// reference, and the person is told; one without a number keeps none.
// Whether it was renumbered.
bool takeFreeNumber(BusinessDocument& document, CTrnSItem& invoice, GXInvoice& extension);

// A copy of an invoice booked: it gets what a new invoice gets, its
// extension dated as it is, due as the payment period says, a number no
// other customer invoice holds and its payment reference (a supplier's
// invoice keeps the supplier's number and has no reference of ours).
void bookCopyOfInvoice(BusinessDocument& document, CTrnSItem& copy);

// The payment linked to no invoice and booked as a payment of none: one
// category line, on its own category (the first), for its whole amount, so
// that it releases no invoice's VAT.
void bookAsPaymentOfNoInvoice(BusinessDocument& document, CTrnSItem& payment);

// What a linked payment paid of its invoice, kept when it is cut: the
// invoice's name for the person, and what was open on it for the payment.
Dictionary paidInvoiceOf(BusinessDocument& document, CTrnSItem& payment, CTrnSItem& invoice);

// The cut payment is back, referring to its invoice again when the invoice
// is still there. Linked again only for what the invoice still has open:
// all it settled when that is still open, else what is open, as a drop
// would link it; an invoice paid or gone takes none of it, and the payment
// is booked as a payment of no invoice. The person is told what changed.
// Whether the payment stays linked; `asBooked`, when given: whether it came
// back as it was booked (all it settled is still open).
bool settleWhatIsOpen(BusinessDocument& document, CTrnSItem& pasted, const Dictionary& paid,
                      bool* asBooked = nullptr);
// The sheet's copy of the cut payment before it is pasted back (the Paste
// refers it to `invoiceId` again, when that invoice is still there): its
// category lines as settleWhatIsOpen will book them, without telling anyone
// or changing the invoice.
void showWhatIsOpenSettles(BusinessDocument& document, CTrnSItem& shown, const Dictionary& paid,
                           std::optional<long> invoiceId);
// Whether the cut payment, of `amount` in home terms, left nothing open on
// its invoice when it was cut (`paid` as paidInvoiceOf gave it).
bool leftNothingOpenAtCut(const Dictionary& paid, double amount);

} // namespace ch::business
