#pragma once
// What ties a transaction to others, kept when it is cut so that Paste
// brings it back linked as it was: the transaction it refers to (the
// invoice a payment or credit note settles, the payment that settles a card
// spending), those that refer to it (an invoice's payments and credit
// notes, a payment's card spendings), and what the business objects hold of
// it (an invoice's due date, payment reference and payments, a payment's
// place among its invoice's payments, the VAT period it pays), and a status
// it was given (balancing, flagged, checked).
//
// The links travel in the pasted transaction's dictionary under
// kCutLinks, so that the journal keeps them and a replay links again. A
// transaction pasted back, links or none, carries kCutPastedBack: booked,
// made or replayed, it ends the cut's wait on the clipboard.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace ch {

class CTrnSItem;
class MyDocument;

namespace transaction_key {
inline constexpr std::string_view kCutLinks = "CutTransactionLinks";
inline constexpr std::string_view kCutPastedBack = "CutPastedBack";
} // namespace transaction_key

// The links of the transaction about to be cut, and its number.
Dictionary linksOfCutTransaction(MyDocument& document, CTrnSItem& transaction);

// The number the cut transaction had; 0 when the links do not say.
long idOfCutTransaction(const Dictionary& links);

// Whether the links hold more than the cut transaction's number.
bool linksTieItToOthers(const Dictionary& links);

// The names of the transactions the links name that exist, in order: the
// one it refers to first.
std::vector<std::string> namesOfLinkedTransactions(MyDocument& document, const Dictionary& links);

// Whether the cut transaction is an invoice: its due date and payment
// reference go with it.
bool linksKeepAnInvoice(const Dictionary& links);

// Whether customer payments that release VAT (a category line beside their
// own that books an amount) refer to the cut transaction: for a customer invoice, they stay
// booked as they are while it is cut, releasing its VAT.
bool linksNamePaymentsReleasingVAT(MyDocument& document, const Dictionary& links);

// The copy the transaction sheet shows of the cut transaction, before it
// is pasted back: its lines as restoreLinksOfPastedTransaction will leave
// them.
void showAsPastedBack(MyDocument& document, CTrnSItem& shown, const Dictionary& links);

// The cut transaction is back as `pasted` (a new number): it refers again to
// what it referred to, those that referred to it and have not been linked
// elsewhere since refer to it again, and the business objects hold it again.
// What was deleted in the meantime stays gone.
void restoreLinksOfPastedTransaction(MyDocument& document, CTrnSItem& pasted, const Dictionary& links);

} // namespace ch
