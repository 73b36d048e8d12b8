#pragma once
// At a change of home currency every line is converted and rounded on its
// own: the payments of an invoice paid in full may then come to a cent more
// or less than the invoice on the account they settle it on (two payments of
// 60.50 EUR at 1.25 are 75.62 USD each, the invoice of 121.00 is 151.25).
// The invoice would read a cent open, and the account a cent beside what it
// holds. What the invoices paid in full were is noted before the change;
// afterwards the payment that settled each one last takes the cent.
// An invoice is converted at the rate of its day (today's for lack of one,
// or the one an earlier change kept for it), its payments at the rates of
// theirs, and one typed in another currency keeps what an earlier change
// made it worth: it would read open by what those rates differ, though
// nothing is owed. Its payments tell what it was worth when it was paid: it
// takes that.

#include <vector>

#include "model/foundation/ModelTypes.h"

namespace ch {

class CNamedListArray;
class CTransaction;

class InvoicesPaidInFull {
public:
    // Notes, among the transactions, each invoice (or credit note) and each
    // account on which the transactions that refer to it bring its lines to
    // nothing.
    // Asked before anything converts.
    explicit InvoicesPaidInFull(const CNamedListArray& transactions);

    // After the lines were converted: where such an account now holds what
    // rounding each line can leave, the latest payment with a line there
    // takes it on that line and on its largest line of the other side (not
    // one on an own account kept in `home`, which counts lines by their
    // values), its total and its own category line following. Only home
    // values move, and the amounts of category lines typed in `home`, which
    // are worth what they hold; the balances are posted again by the
    // caller. An invoice
    // whose account is an own account kept in `home` keeps what that
    // account counted: its open amount is what the account held open.
    // An invoice settled by payments alone, some typed in another currency
    // than it, that now leave more than rounding open, takes what they paid
    // on its own line, its largest line of the other side and the category
    // line of its income: its VAT stays as converted, and its payments
    // release it all.
    void StayPaid(ObjectIdT home) const;

private:
    struct Paid {
        CTransaction* invoice;
        ObjectIdT account;
        std::vector<CTransaction*> referring;
    };
    std::vector<Paid> mPaid;
};

} // namespace ch
