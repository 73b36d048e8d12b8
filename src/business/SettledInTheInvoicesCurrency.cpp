#include "business/SettledInTheInvoicesCurrency.h"

#include <cmath>
#include <vector>

#include "bridge/BridgeDocument.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessDocument.h"
#include "model/BookingLookups.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/TransactionReferences.h"
#include "model/foundation/CDecimal.h"

namespace ch::business {

namespace {

// What lines put on the invoice's account, a credit adding: in home values
// and as the own account counts them in its currency.
struct Settled {
    double home = 0.0;
    double counted = 0.0;
    int lines = 0;
};

// The transaction's lines on the account added to `settled`, each counted
// by `counted`.
template <class Count>
void addLinesOn(const CTransaction& transaction, ObjectIdT account, Settled& settled, Count counted)
{
    for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            if (line->Get_mAccountId() != account) continue;
            const double sign = list == transaction.GetCreditList() ? 1.0 : -1.0;
            settled.home += sign * line->Get_mLocalAmount();
            settled.counted += sign * counted(*line);
            ++settled.lines;
        }
}

// The payment's one line on the account; null where it has none or several.
CDebit* onlyLineOn(const CTransaction& payment, ObjectIdT account, bool& credit)
{
    CDebit* found = nullptr;
    for (const CNamedListArray* list : {payment.GetDebitList(), payment.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            CDebit* line = LineAt(list, i);
            if (line->Get_mAccountId() != account) continue;
            if (found) return nullptr;
            found = line;
            credit = list == payment.GetCreditList();
        }
    return found;
}

// The currency every line of the invoice on the account is typed in; 0 when
// they differ.
ObjectIdT typedInOnAccount(const CTransaction& invoice, ObjectIdT account)
{
    ObjectIdT typedIn = 0;
    for (const CNamedListArray* list : {invoice.GetDebitList(), invoice.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            if (line->Get_mAccountId() != account) continue;
            if (typedIn && line->Get_mCurrency() != typedIn) return 0;
            typedIn = line->Get_mCurrency();
        }
    return typedIn;
}

// The line's account where it is an own account kept in `currency` and the
// line is typed in another; null otherwise.
CAccount* keptIn(const CDebit& line, ObjectIdT currency)
{
    auto* account = dynamic_cast<CAccount*>(line.Get_mAccountPtr());
    if (!account || account->Get_mCurrency() != currency || account->thisIsAProfitAndLossAccount() ||
        line.Get_mCurrency() == currency)
        return nullptr;
    return account;
}

} // namespace

void settlingPaymentReceivesWhatWasInvoiced(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& payment)
{
    auto* invoiced = dynamic_cast<CTransaction*>(invoice.getSourceItem());
    auto* paying = dynamic_cast<CTransaction*>(payment.getSourceItem());
    CDocAccounting* books = document.bridgeDocument().accounting();
    const CNamedListArray* transactions = books ? books->Get_TransactionArray() : nullptr;
    if (!invoiced || !paying || !transactions || paying->Get_mReferenceObjectId() != invoiced->Get_Id()) return;
    const ObjectIdT home = booking::HomeCurrencyId(books);
    std::vector<const CTransaction*> referring;
    for (const CTransaction* other : transaction_references::ListedReferringTo(*transactions, invoiced->Get_Id()))
        if (!other->RefersToItsShare()) referring.push_back(other);

    const double half = CDecimal::HalfAUnit();
    // The account the payment settles the invoice on: the one of its two
    // sides the invoice has a line on too.
    for (const CNamedListArray* side : {paying->GetDebitList(), paying->GetCreditList()}) {
        if (CountOf(side) != 1) continue;
        const ObjectIdT account = LineAt(side, 1)->Get_mAccountId();
        const ObjectIdT typedIn = typedInOnAccount(*invoiced, account);
        bool credit = false;
        CDebit* settling = onlyLineOn(*paying, account, credit);
        if (typedIn == 0 || typedIn == home || !settling) continue;
        const CNamedListArray* other = credit ? paying->GetDebitList() : paying->GetCreditList();
        if (CountOf(other) != 1) continue;
        CDebit* received = LineAt(other, 1);
        // A supplier's payable is an own account too: kept in the invoice's
        // currency, it counts the payments converted just as the account paid
        // out of does, and its line is typed with the other.
        CAccount* own = keptIn(*received, typedIn);
        CAccount* invoiceAccount = keptIn(*settling, typedIn);
        CAccount* counter = own ? own : invoiceAccount;
        if (!counter) continue;

        Settled settled;
        addLinesOn(*invoiced, account, settled, [](const CDebit& line) { return line.Get_mAmount(); });
        for (const CTransaction* transaction : referring) {
            // What the own account received of a payment is its own line
            // there, as counted, typed in its currency where an earlier
            // settling took what was left: the line on the invoice's account
            // converted would count that again, a cent beside it.
            bool onCredit = false;
            const CDebit* onInvoice = own ? onlyLineOn(*transaction, account, onCredit) : nullptr;
            const CNamedListArray* across = onCredit ? transaction->GetDebitList() : transaction->GetCreditList();
            if (onInvoice && CountOf(across) == 1 && LineAt(across, 1)->Get_mAccountId() == own->Get_Id()) {
                const double sign = onCredit ? 1.0 : -1.0;
                settled.home += sign * onInvoice->Get_mLocalAmount();
                settled.counted += sign * own->LineAmountInOwnCurrency(*LineAt(across, 1));
                ++settled.lines;
                continue;
            }
            addLinesOn(*transaction, account, settled,
                       [counter](const CDebit& line) { return counter->LineAmountInOwnCurrency(line); });
        }
        // Not paid in full in home values, or short in the invoice's currency
        // by more than rounding each converted line leaves: no rounding.
        if (std::fabs(settled.home) >= half) continue;
        if (std::fabs(settled.counted) < half || std::fabs(settled.counted) > half * (settled.lines + 1) + 1e-9)
            continue;
        const double counted = counter->LineAmountInOwnCurrency(own ? *received : *settling);
        const double typed = CCurrency::RoundAmount(counted + (credit ? -settled.counted : settled.counted));
        // A line worth the other sign would pay what it received. One that
        // comes to nothing brought less than half a unit beyond what was
        // invoiced (in books without decimals, a unit of a currency worth
        // less than a yen): the own account received nothing of it, and the
        // invoice stays paid in its own currency too.
        if (typed != 0.0 && (typed > 0.0) != (counted > 0.0)) continue;
        if (own) received->RetypeAmountInCurrency(typedIn, typed);
        if (invoiceAccount) settling->RetypeAmountInCurrency(typedIn, typed);
        return;
    }
}

} // namespace ch::business
