#pragma once
// What the business objects hold of a transaction that is cut, and giving it
// back to the transaction pasted back: an invoice's extension (its dates,
// payment reference, payments and the rest of its fields), a payment's place
// among its invoice's payments, and the VAT period a VAT balance payment
// pays. The transaction links themselves are the document's
// (document/CutTransactionLinks.h).

#include <optional>

#include "platform/core/value.h"

namespace ch {
class CTrnSItem;
}

namespace ch::business {

class BusinessDocument;

// Empty when the business objects hold nothing of the transaction.
Dictionary cutLinksOf(BusinessDocument& document, CTrnSItem& transaction);

// The transaction numbered `cutId` when cut is back as `pasted`, whose
// references the document has restored already. An invoice gets its
// extension again (the one its cut left behind, or a new one), with the
// payments that refer to it again in their order; a payment takes its place
// among its invoice's payments again; a VAT balance payment pays its period
// again unless another pays it now. Nothing is rebooked: the lines came back
// as they were booked.
void restoreCutLinks(BusinessDocument& document, CTrnSItem& pasted, long cutId, const Dictionary& links);

// The sheet's copy of a cut payment before it is pasted back: its category
// lines as restoreCutLinks will book them (a refund reckoned in the place it
// had among the invoice's payments), without changing the invoice.
void showCutPaymentPastedBack(BusinessDocument& document, CTrnSItem& shown, const Dictionary& links,
                              std::optional<long> invoiceId);

} // namespace ch::business
