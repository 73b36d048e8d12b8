#include "model/InvoicesPaidInFull.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CNamedListArray.h"
#include "model/ConversionCent.h"
#include "model/CTransaction.h"
#include "model/foundation/CDecimal.h"

namespace ch {

namespace {

bool IsInvoice(const CTransaction& transaction)
{
    const TransactionTypeT type = transaction.Get_mTransactionType();
    return type == transaction_type::kCustomerInvoice || type == transaction_type::kSupplierInvoice;
}

bool IsPayment(const CTransaction& transaction)
{
    const TransactionTypeT type = transaction.Get_mTransactionType();
    return type == transaction_type::kCustomerPayment || type == transaction_type::kSupplierPayment;
}

// What the transaction's lines put on the account, in home values: a credit
// adds, a debit takes off.
double OnAccount(const CTransaction& transaction, ObjectIdT account, int* lines = nullptr)
{
    double sum = 0.0;
    for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            if (line->Get_mAccountId() != account) continue;
            sum += list == transaction.GetCreditList() ? line->Get_mLocalAmount() : -line->Get_mLocalAmount();
            if (lines) ++*lines;
        }
    return sum;
}

bool OnOwnAccountKeptIn(const CNonVisual* object, ObjectIdT home)
{
    if (!object || object->Get_ObjectType() != type::kAccount) return false;
    const auto* account = static_cast<const CAccount*>(object);
    return account->Get_mCurrency() == home && !account->thisIsAProfitAndLossAccount();
}

bool OnOwnAccountKeptIn(const CDebit& line, ObjectIdT home)
{
    return OnOwnAccountKeptIn(line.Get_mAccountPtr(), home);
}

// Whether the invoice's account `account` is an own account kept in `home`.
bool InvoiceAccountKeptIn(const CTransaction& invoice, ObjectIdT account, ObjectIdT home)
{
    for (const CNamedListArray* list : {invoice.GetDebitList(), invoice.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i)
            if (const CDebit* line = LineAt(list, i); line->Get_mAccountId() == account)
                return OnOwnAccountKeptIn(line->Get_mAccountPtr(), home);
    return false;
}

// The line of the list on the account; null when there is none or more than one.
CDebit* OnlyLineOn(const CNamedListArray* list, ObjectIdT account)
{
    CDebit* found = nullptr;
    for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
        CDebit* line = LineAt(list, i);
        if (line->Get_mAccountId() != account) continue;
        if (found) return nullptr;
        found = line;
    }
    return found;
}

// Moves the payment's value on the account by `change` (a credit adds);
// false, with nothing moved, where it has no single line there or no line
// of the other side that may take it.
bool TakeOnAccount(CTransaction& payment, ObjectIdT account, double change, ObjectIdT home)
{
    CNamedListArray* debits = payment.GetDebitList();
    CNamedListArray* credits = payment.GetCreditList();
    CDebit* onDebit = OnlyLineOn(debits, account);
    CDebit* onCredit = OnlyLineOn(credits, account);
    if ((onDebit == nullptr) == (onCredit == nullptr)) return false;
    CDebit* line = onCredit ? onCredit : onDebit;
    const double local = CCurrency::RoundAmount(line->Get_mLocalAmount() + (onCredit ? change : -change));
    // A payment worth the other sign would pay what it received.
    if (local != 0.0 && (local > 0.0) != (line->Get_mLocalAmount() > 0.0)) return false;
    CNamedListArray* other = onCredit ? debits : credits;
    CDebit* taker = nullptr;
    for (ArrayIndexT i = 1; i <= CountOf(other); ++i) {
        CDebit* candidate = LineAt(other, i);
        if (OnOwnAccountKeptIn(*candidate, home)) continue;
        if (!taker || std::fabs(candidate->Get_mLocalAmount()) > std::fabs(taker->Get_mLocalAmount()))
            taker = candidate;
    }
    if (!taker) return false;

    double ignored = 0.0;
    const bool totalIsDebits = std::fabs(payment.Get_mLocalAmount() - payment.Get_DebitAmount(ignored)) < CDecimal::HalfAUnit();
    const double moved = local - line->Get_mLocalAmount();
    line->PutNewHomeAmount(local);
    taker->PutNewHomeAmount(CCurrency::RoundAmount(taker->Get_mLocalAmount() + moved));
    const double totalBefore = payment.Get_mLocalAmount();
    if (totalIsDebits) payment.Put_mLocalAmount(CCurrency::RoundAmount(payment.Get_DebitAmount(ignored)));
    CDebit* own = CountOf(payment.GetExpenseTypeList()) > 0 ? LineAt(payment.GetExpenseTypeList(), 1) : nullptr;
    const double ownBefore = own ? own->Get_mLocalAmount() : 0.0;
    // Its category lines come to what it paid again: its own line takes it.
    LinesTakeNewHomeCents(payment);
    // What it takes here is no rounding of its own lines, and may be more
    // than a cent a line: where the cents left its own line as it was, that
    // line follows its total all the same, as it is whatever the category's
    // kind, or its categories hold less than it paid (beside a VAT release,
    // two cents). One of a single category line (it releases no VAT) books
    // there all it paid (on one of an expense kind it once moved the other
    // way, two cents apart).
    if (own && own->Get_mLocalAmount() == ownBefore) {
        const double sign = own->Get_mLocalAmount() * totalBefore < 0.0 ? -1.0 : 1.0;
        own->PutNewHomeAmount(
            CCurrency::RoundAmount(own->Get_mLocalAmount() + sign * (payment.Get_mLocalAmount() - totalBefore)));
    }
    // A category line typed in the new home currency is worth what it holds:
    // left holding its old amount, a rebooking that finds that amount again
    // keeps the value beside it, and its lines no longer come to what it paid.
    for (ArrayIndexT i = 1; i <= CountOf(payment.GetExpenseTypeList()); ++i)
        if (CDebit* category = LineAt(payment.GetExpenseTypeList(), i);
            category->Get_mCurrency() == home && category->Get_mAmount() != category->Get_mLocalAmount())
            category->KeepAmountInCurrency(home, category->Get_mLocalAmount());
    return true;
}

// Whether the transaction's line on the account holds an amount typed in
// `home`.
bool TypedInHome(const CTransaction& transaction, ObjectIdT account, ObjectIdT home)
{
    for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            if (line->Get_mAccountId() == account && line->Get_mCurrency() == home) return true;
        }
    return false;
}

// Whether the invoice was typed in `home`: its category lines say what it
// invoiced, and a rate given since for its day moves only its lines on
// accounts kept in another currency into theirs, never a category line.
bool InvoiceTypedIn(const CTransaction& invoice, ObjectIdT home)
{
    const CNamedListArray* categories = invoice.GetExpenseTypeList();
    if (CountOf(categories) == 0) return false;
    for (ArrayIndexT i = 1; i <= CountOf(categories); ++i)
        if (LineAt(categories, i)->Get_mCurrency() != home) return false;
    return true;
}

// Whether the invoice's lines on the account and those of the transactions
// that refer to it are all typed in one currency: what it leaves open is
// then reckoned as typed, whatever the days' rates made them worth.
bool TypedInOneCurrencyOn(const CTransaction& invoice, ObjectIdT account, const std::vector<CTransaction*>& referring)
{
    std::optional<ObjectIdT> currency;
    bool one = true;
    auto note = [&](const CTransaction& transaction) {
        for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
            for (ArrayIndexT i = 1; i <= CountOf(list); ++i)
                if (const CDebit* line = LineAt(list, i); line->Get_mAccountId() == account) {
                    if (currency && *currency != line->Get_mCurrency()) one = false;
                    currency = line->Get_mCurrency();
                }
    };
    note(invoice);
    for (const CTransaction* other : referring) note(*other);
    return one;
}

// Whether payments alone, each paying toward it, refer to the invoice.
bool OnlyPaidFor(const CTransaction& invoice, ObjectIdT account, const std::vector<CTransaction*>& referring)
{
    const double sign = OnAccount(invoice, account) < 0.0 ? -1.0 : 1.0;
    for (const CTransaction* other : referring)
        if (!IsPayment(*other) || sign * OnAccount(*other, account) >= 0.0) return false;
    return !referring.empty();
}

// Moves the invoice's value on the account by `change` (a credit adds), its
// largest line of the other side and the category line that shows that
// line's value (else its largest) by as much, its total following: its VAT
// keeps its value.
// Nothing moves where a line would be worth nothing or the other sign.
void InvoiceTakesWhatItsPaymentsPaid(CTransaction& invoice, ObjectIdT account, double change)
{
    CDebit* onDebit = OnlyLineOn(invoice.GetDebitList(), account);
    CDebit* onCredit = OnlyLineOn(invoice.GetCreditList(), account);
    if ((onDebit == nullptr) == (onCredit == nullptr)) return;
    CDebit* line = onCredit ? onCredit : onDebit;
    const double moved = onCredit ? change : -change;
    CNamedListArray* other = onCredit ? invoice.GetDebitList() : invoice.GetCreditList();
    CDebit* taker = nullptr;
    for (ArrayIndexT i = 1; i <= CountOf(other); ++i)
        if (CDebit* candidate = LineAt(other, i);
            !taker || std::fabs(candidate->Get_mLocalAmount()) > std::fabs(taker->Get_mLocalAmount()))
            taker = candidate;
    if (!taker) return;
    CDebit* shown = nullptr;
    const double half = CDecimal::HalfAUnit();
    for (ArrayIndexT i = 1; i <= CountOf(invoice.GetExpenseTypeList()); ++i)
        if (CDebit* category = LineAt(invoice.GetExpenseTypeList(), i);
            std::fabs(category->Get_mLocalAmount() - taker->Get_mLocalAmount()) < half && !shown)
            shown = category;
    // Else its largest: the income or purchase, which the VAT is a part of.
    for (ArrayIndexT i = 1; !shown && i <= CountOf(invoice.GetExpenseTypeList()); ++i)
        for (ArrayIndexT j = 1; j <= CountOf(invoice.GetExpenseTypeList()); ++j)
            if (CDebit* category = LineAt(invoice.GetExpenseTypeList(), j);
                !shown || std::fabs(category->Get_mLocalAmount()) > std::fabs(shown->Get_mLocalAmount()))
                shown = category;
    if (!shown) return;
    auto keepsItsSign = [](const CDebit* which, double by) {
        const double after = CCurrency::RoundAmount(which->Get_mLocalAmount() + by);
        return after != 0.0 && (after > 0.0) == (which->Get_mLocalAmount() > 0.0);
    };
    if (!keepsItsSign(line, moved) || !keepsItsSign(taker, moved) || !keepsItsSign(shown, moved)) return;
    double ignored = 0.0;
    const bool totalIsDebits =
        std::fabs(invoice.Get_mLocalAmount() - invoice.Get_DebitAmount(ignored)) < half;
    for (CDebit* which : {line, taker, shown})
        which->PutNewHomeAmount(CCurrency::RoundAmount(which->Get_mLocalAmount() + moved));
    if (totalIsDebits) invoice.Put_mLocalAmount(CCurrency::RoundAmount(invoice.Get_DebitAmount(ignored)));
}

} // namespace

InvoicesPaidInFull::InvoicesPaidInFull(const CNamedListArray& transactions)
{
    std::map<ObjectIdT, std::vector<CTransaction*>> referring;
    std::vector<CTransaction*> invoices;
    for (ArrayIndexT i = 1; i <= CountOf(&transactions); ++i) {
        auto* transaction = dynamic_cast<CTransaction*>(transactions.ObjectAt(i));
        if (!transaction) continue;
        if (transaction->Get_mReferenceObjectId() > 0 && !transaction->RefersToItsShare())
            referring[transaction->Get_mReferenceObjectId()].push_back(transaction);
        if (IsInvoice(*transaction)) invoices.push_back(transaction);
    }
    const double half = CDecimal::HalfAUnit();
    for (CTransaction* invoice : invoices) {
        const auto found = referring.find(invoice->Get_Id());
        if (found == referring.end()) continue;
        std::set<ObjectIdT> accounts;
        for (const CNamedListArray* list : {invoice->GetDebitList(), invoice->GetCreditList()})
            for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
                const CDebit* line = LineAt(list, i);
                const CNonVisual* object = line->Get_mAccountPtr();
                if (object && object->Get_ObjectType() == type::kAccount) accounts.insert(line->Get_mAccountId());
            }
        for (ObjectIdT account : accounts) {
            int lines = 0;
            double sum = OnAccount(*invoice, account);
            for (const CTransaction* other : found->second) sum += OnAccount(*other, account, &lines);
            if (lines > 0 && std::fabs(sum) < half) mPaid.push_back({invoice, account, found->second});
        }
    }
}

void InvoicesPaidInFull::StayPaid(ObjectIdT home) const
{
    const double half = CDecimal::HalfAUnit();
    for (const Paid& paid : mPaid) {
        // An own account kept in the new home currency counted the lines in
        // it before the change, and counts them by their values after: what
        // it held open of the invoice was booked so, and moving a line's
        // value would rewrite its balance on every day since that line.
        if (InvoiceAccountKeptIn(*paid.invoice, paid.account, home)) continue;
        int lines = 0;
        double sum = OnAccount(*paid.invoice, paid.account, &lines);
        for (const CTransaction* other : paid.referring) sum += OnAccount(*other, paid.account, &lines);
        if (std::fabs(sum) < half) continue;
        // More than rounding each line leaves is no rounding: the invoice and
        // its payments went at rates of other days (the invoice at today's
        // for lack of one of its day, at the one a change kept, or at its
        // own day's while a payment typed in another currency kept what an
        // earlier change made it worth). Settled by payments alone, it was
        // paid in full and owes nothing: it takes what they paid. A credit
        // note or a refund is worth what its own day made it, and one typed
        // in the currency of its payments is reckoned as typed: those stay
        // to be seen.
        if (std::fabs(sum) > half * (lines + 1) + 1e-9) {
            if (OnlyPaidFor(*paid.invoice, paid.account, paid.referring) &&
                !TypedInHome(*paid.invoice, paid.account, home) &&
                !TypedInOneCurrencyOn(*paid.invoice, paid.account, paid.referring))
                InvoiceTakesWhatItsPaymentsPaid(*paid.invoice, paid.account, -sum);
            continue;
        }
        // The payment that settled it last: the latest, of one day the last made.
        std::vector<CTransaction*> payments;
        for (CTransaction* other : paid.referring)
            if (IsPayment(*other) && OnAccount(*other, paid.account) != 0.0) payments.push_back(other);
        std::sort(payments.begin(), payments.end(), [](const CTransaction* a, const CTransaction* b) {
            return a->Get_mDate() != b->Get_mDate() ? a->Get_mDate() > b->Get_mDate() : a->Get_Id() > b->Get_Id();
        });
        bool taken = false;
        for (CTransaction* payment : payments)
            if ((taken = TakeOnAccount(*payment, paid.account, -sum, home))) break;
        // Paid into accounts kept in the new home currency, no payment's
        // value may move: the invoice, converted at its day's rate too, takes
        // the unit on its own line and its first category line instead. One
        // typed in the new home currency is worth what it invoiced: it keeps
        // that, and the unit stays to be seen. So is one typed there whose
        // line on the account a rate given since moved into that account's
        // currency: its other lines and its categories hold what was typed.
        if (!taken && !TypedInHome(*paid.invoice, paid.account, home) && !InvoiceTypedIn(*paid.invoice, home))
            TakeOnAccount(*paid.invoice, paid.account, -sum, home);
    }
}

} // namespace ch
