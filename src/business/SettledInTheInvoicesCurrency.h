#pragma once
// An invoice typed in one currency and paid in parts in another (the home
// currency of the day) is paid in full by home values, while the own account
// the payments went into, kept in the invoice's currency, counts each part
// converted and rounded on its own: three payments of 30.10 USD at 1.34 are
// 40.33 EUR each there, 120.99 for an invoice of 121.00 EUR. Once euros are
// home again every line is worth what it counts there, and the invoice would
// read 0.01 open.

namespace ch {
class CTrnSItem;
}

namespace ch::business {

class BusinessDocument;

// After the payment was linked to the invoice: where it leaves nothing open
// in home values, the invoice's lines on the account it settles are typed in
// another currency than the home one, and the payment's line on the other
// side (its only one) is on an own account kept in that currency, the line
// is typed in that currency for what the invoice asked less what the
// account counted of the others, when that differs from its own count only
// by rounding each converted line. Where the invoice's account is itself an
// own account kept in that currency (a supplier's payable), the payment's
// line there is typed so too. Home values, and so the payment's total,
// lines and VAT released, stay as they are.
void settlingPaymentReceivesWhatWasInvoiced(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& payment);

} // namespace ch::business
