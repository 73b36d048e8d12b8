// Transactions made from other transactions: the copy (paste, recurring
// generation), the combination of several into one, and the conversion of
// a transaction to a new home currency.

#include <cmath>
#include <optional>
#include <vector>

#include "model/BookingLookups.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/ConversionCent.h"
#include "model/HomeCurrencyRates.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CDecimal.h"
#include "model/foundation/CErrorManager.h"

namespace ch {

namespace {

// Takes every line off its account or category and destroys it.
void DiscardLines(CNamedListArray* list)
{
    std::vector<CDebit*> lines;
    for (ArrayIndexT i = 1; i <= CountOf(list); ++i) lines.push_back(LineAt(list, i));
    if (lines.empty()) return;
    list->RemoveItemsAt(list->GetCount(), 1);
    for (CDebit* line : lines) {
        if (line->IsPosted()) line->Unlink();
        delete line;
    }
}

} // namespace

// --- copy

bool CTransaction::InitFromCopy(CTransaction* source)
{
    if (!source || source == this) return false;

    // The base fields without a new id: this transaction took its id from the
    // transaction counter when it was made, and a new general id could be
    // one that another transaction already has.
    char name[kNameSize] = {};
    source->Get_Name(name);
    Put_Name(name);
    Put_StringrefName(source->Get_StringrefName());
    Put_Status(status::kNew);
    for (CNamedListArray* list : {&mDebitList, &mCreditList, &mExpenseTypeList})
        DiscardLines(list);
    mReferences.Change([](References& references) { references = References(); });

    // Unlinked before any line is made, so that no line posts.
    Put_mDate(CDate::GetNowAsDateT());
    Put_Status(status::kUnlinked);

    char description[kDescriptionSize] = {};
    source->Get_mDescription(description);
    Put_mDescription(description);
    Put_StringrefDesc(source->Get_StringrefDesc());

    Put_mTotalAmount(source->mTotalAmount);
    mLocalAmount = source->mLocalAmount;
    Put_mCurrencyId(source->mCurrencyId, nullptr);
    mDocumentId = source->mDocumentId;
    Put_CFDocumentReference(source->mReferences->documentReference);
    Put_CFVATNr(source->mReferences->vatNumber);
    mb_Approved = source->mb_Approved;
    mb_budgetOneOff = source->mb_budgetOneOff;

    // The i-th line of the source becomes the i-th line of the copy.
    for (ArrayIndexT i = 1; i <= CountOf(&source->mDebitList); ++i)
        Add_Debit(i, false, 0.0)->InitFromCopy(LineAt(&source->mDebitList, i), mDocument, this, nullptr);
    for (ArrayIndexT i = 1; i <= CountOf(&source->mCreditList); ++i)
        Add_Credit(i, false, 0.0)->InitFromCopy(LineAt(&source->mCreditList, i), mDocument, this, nullptr);
    for (ArrayIndexT i = 1; i <= CountOf(&source->mExpenseTypeList); ++i) {
        Add_ExpenseType(i, false, 0.0)
            ->InitFromCopy(LineAt(&source->mExpenseTypeList, i), mDocument, this, nullptr);
    }
    return true;
}

// --- combination

bool CTransaction::Combine(CNamedListArray* transactions, CDocAccounting* document)
{
    if (!transactions || !document || transactions->GetCount() < 2) return false;
    std::vector<CTransaction*> all;
    for (ArrayIndexT i = 1; i <= CountOf(transactions); ++i) {
        CNonVisual* object = transactions->ObjectAt(i);
        if (!object || object->Get_ObjectType() != type::kTransaction) return false;
        auto* transaction = static_cast<CTransaction*>(object);
        bool listed = false;
        for (CTransaction* seen : all) listed = listed || seen == transaction;
        if (!listed) all.push_back(transaction);
    }
    // Every transaction must be deletable (and the target changeable) before
    // any is merged: a merged one that stays would count twice.
    for (CTransaction* transaction : all) {
        if (transaction->Get_ObjectStatus() == status::kBlocked) {
            CErrorManager::RaiseError(137);
            return false;
        }
    }
    CTransaction* target = all.front();
    for (std::size_t i = 1; i < all.size(); ++i) {
        target->CombineWithTransaction(all[i]);
        document->DeleteObject(all[i]);
    }
    return true;
}

bool CTransaction::CombineWithTransaction(CTransaction* other)
{
    if (!other || other == this) return false;
    mLocalAmount += other->mLocalAmount;
    CCurrency* currency = Get_mCurrencyPtr();
    mTotalAmount = currency ? currency->ConvertToForeign(mLocalAmount, 0, true) : mLocalAmount;

    struct Side {
        CNamedListArray* mine;
        CNamedListArray* theirs;
        FourCharCode kind;
    };
    for (const Side& side : {Side{&mDebitList, &other->mDebitList, type::kDebit},
                             Side{&mCreditList, &other->mCreditList, type::kCredit},
                             Side{&mExpenseTypeList, &other->mExpenseTypeList,
                                  type::kExpenseTypeDetail}}) {
        for (ArrayIndexT i = 1; i <= CountOf(side.theirs); ++i) {
            CDebit* theirs = LineAt(side.theirs, i);
            CDebit* mine = LineOn(side.mine, side.kind, theirs->Get_mAccountId());
            if (mine) mine->Put_mLocalAmount(mine->Get_mLocalAmount() + theirs->Get_mLocalAmount());
        }
    }
    return true;
}

CDebit* CTransaction::SeachObject(CNonVisual* object, CNamedListArray* list)
{
    if (!object) return nullptr;
    for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
        CDebit* line = LineAt(list, i);
        if (line->Get_mAccountId() == object->Get_Id()) return line;
    }
    return nullptr;
}

CDebit* CTransaction::LineOn(CNamedListArray* list, FourCharCode kind, ObjectIdT objectId)
{
    for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
        CDebit* line = LineAt(list, i);
        if (line->Get_mAccountId() == objectId) return line;
    }
    CDebit* line = nullptr;
    if (kind == type::kDebit) line = Add_Debit(1, false, 0.0);
    else if (kind == type::kCredit) line = Add_Credit(1, false, 0.0);
    else if (kind == type::kExpenseTypeDetail) line = Add_ExpenseType(1, false, 0.0);
    if (line) line->Put_mAccountId(objectId, true, nullptr);
    return line;
}

CDebit* CTransaction::SearchOrCreateDebit(CAccount* account)
{
    return account ? LineOn(&mDebitList, type::kDebit, account->Get_Id()) : nullptr;
}

CCredit* CTransaction::SearchOrCreateCredit(CAccount* account)
{
    return account ? static_cast<CCredit*>(LineOn(&mCreditList, type::kCredit, account->Get_Id()))
                   : nullptr;
}

CExptypeDetail* CTransaction::SearchOrCreateExptypeDetail(CExpenseType* category)
{
    if (!category) return nullptr;
    return static_cast<CExptypeDetail*>(
        LineOn(&mExpenseTypeList, type::kExpenseTypeDetail, category->Get_Id()));
}

// --- change of home currency

namespace {

// An own account kept in `home`: from the change on it counts its lines by
// their home values, and its balance is not posted again.
bool OnOwnAccountKeptIn(const CDebit& line, ObjectIdT home)
{
    const CNonVisual* object = line.Get_mAccountPtr();
    if (!object || object->Get_ObjectType() != type::kAccount) return false;
    const auto* account = static_cast<const CAccount*>(object);
    return account->Get_mCurrency() == home && !account->thisIsAProfitAndLossAccount();
}

// A value without an amount: what a rate difference or a remainder books.
bool ValueOnly(const CDebit& line)
{
    const double half = CDecimal::HalfAUnit();
    return std::fabs(line.Get_mAmount()) < half && std::fabs(line.Get_mLocalAmount()) >= half;
}

// An amount typed in `home`, worth the same sign: from the change on it is
// its own home value. A value of the other sign is a correction of its own.
bool TypedIn(const CDebit& line, ObjectIdT home)
{
    const double amount = line.Get_mAmount(), local = line.Get_mLocalAmount();
    return line.Get_mCurrency() == home && amount != 0.0 && local != 0.0 && (amount > 0.0) == (local > 0.0);
}

// What the line is worth from the change on when that is not its converted
// value: an amount typed in `home` is its own value; a line typed in a third
// currency on an own account kept in `home` is what the account counted it
// for, at the rate of its date. Converted instead, it could land a cent
// beside that, and the account's balance of every day since with it. A
// cent split off a payment, or a credit note's cent of another currency, may
// hold nothing in the currency of its account and still be worth a cent in
// the former home currency: the account counted nothing of it, and keeps
// counting nothing. (A remainder's line holds no amount either, and corrects
// the account's value: it keeps that.)
// The other way round, an amount typed in `home` that was worth nothing in
// the former home currency is worth that amount.
std::optional<double> KeptValue(const CDebit& line, ObjectIdT home, bool ofTheBusiness, bool categoryLine)
{
    if (TypedIn(line, home)) return line.Get_mAmount();
    // A category line of an invoice or a payment typed in `home` and worth
    // nothing in the former home currency (a payment's VAT release rounded
    // away in books without decimals there) is worth its amount again now
    // that its currency is home: left at nothing, an invoice paid in full
    // would hold the VAT it released. So is one worth the other sign there:
    // the release of the payment that settled an invoice worth less in that
    // currency at its day than its payments at theirs gave some of it back.
    // Converted, it would give it back here too, and move its month.
    if (ofTheBusiness && categoryLine && line.Get_mCurrency() == home && line.Get_mAmount() != 0.0 &&
        (line.Get_mLocalAmount() == 0.0 || (line.Get_mLocalAmount() > 0.0) != (line.Get_mAmount() > 0.0)))
        return line.Get_mAmount();
    if (!OnOwnAccountKeptIn(line, home)) return std::nullopt;
    if (line.Get_mCurrency() == home) {
        const double amount = line.Get_mAmount(), local = line.Get_mLocalAmount();
        if (ofTheBusiness && amount == 0.0 && local != 0.0) return 0.0;
        // An amount worth nothing in the former home currency: the account
        // counted the amount, and counts it by its value from now on.
        if (amount != 0.0 && local == 0.0) return amount;
        return std::nullopt;
    }
    // A line of a few cents may be worth nothing in the former home currency
    // and still count a cent on the account: it keeps that cent too. The
    // other way round, a cent of a third currency worth a cent in the former
    // home currency may count nothing on the account: it keeps counting
    // nothing.
    const double amount = line.Get_mAmount(), local = line.Get_mLocalAmount();
    if (amount == 0.0 || (local != 0.0 && (amount > 0.0) != (local > 0.0))) return std::nullopt;
    auto* account = static_cast<CAccount*>(line.Get_mAccountPtr());
    const double counted = CCurrency::RoundAmount(account->LineAmountInOwnCurrency(line));
    if (counted != 0.0 && (counted > 0.0) != (amount > 0.0)) return std::nullopt;
    return counted;
}

// Its sides hold values and no amount: a remainder of an earlier change,
// a local balance brought to nothing. No person books such a transaction.
bool SidesHoldNoAmount(const CTransaction& transaction)
{
    const double half = CDecimal::HalfAUnit();
    for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i)
            if (std::fabs(LineAt(list, i)->Get_mAmount()) >= half) return false;
    return CountOf(transaction.GetDebitList()) + CountOf(transaction.GetCreditList()) > 0;
}

// A rate difference or a remainder with a value and no amount on an own
// account kept in `home`. That account counts its lines by their values
// from then on: the correction would be money it never held. A remainder
// kept there stood in the lists beside the one of the next change that
// took it off again, one for each change.
bool CorrectsOnlyTheValueOfAnAccountKeptIn(const CTransaction& transaction, ObjectIdT home)
{
    if (!transaction.IsRateDifference() && !SidesHoldNoAmount(transaction)) return false;
    for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            if (ValueOnly(*line) && OnOwnAccountKeptIn(*line, home)) return true;
        }
    return false;
}

// A remainder an earlier change booked on the holding of a share priced in
// `oldHome`. The holding is worth its price and quantity in whichever
// currency prices the share, and this change books again all that its other
// lines, converted at the rates of their days, differ by today: kept, the
// earlier remainder would stand beside a new one that takes it off again
// (changed there and back, both would be left, cancelling each other). A
// share's own rate differences are what its price moved: they stay.
bool CorrectsAShareHoldingPricedIn(const CTransaction& transaction, ObjectIdT oldHome)
{
    if (transaction.IsRateDifference() || !SidesHoldNoAmount(transaction)) return false;
    for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            const CNonVisual* object = line->Get_mAccountPtr();
            if (!ValueOnly(*line) || !object || object->Get_ObjectType() != type::kAccount) continue;
            const auto* account = static_cast<const CAccount*>(object);
            // The remainder's own line is in the holding's currency; a local
            // balance brought to nothing in the account's sheet is in the
            // home currency, and corrects a sale, not a conversion.
            if (account->thisIsAProfitAndLossAccount() || line->Get_mCurrency() != account->Get_mCurrency()) continue;
            const CCurrency* share = booking::FindCurrency(account->Get_Document(), account->Get_mCurrency());
            if (share && share->Get_mCurrencyType() == currency_type::kShare && share->Get_mBaseCurrency() == oldHome)
                return true;
        }
    return false;
}

// A rate difference whose one category line is typed in `home`: that line
// is worth its amount, its two sides as much. True when it was one.
bool KeepRateDifferenceTypedIn(CTransaction& transaction, ObjectIdT home)
{
    CNamedListArray* categories = transaction.GetExpenseTypeList();
    if (CountOf(categories) != 1 || CountOf(transaction.GetDebitList()) != 1 ||
        CountOf(transaction.GetCreditList()) != 1)
        return false;
    CDebit* category = LineAt(categories, 1);
    if (!TypedIn(*category, home)) return false;
    const double m = std::fabs(category->Get_mAmount());
    category->PutNewHomeAmount(category->Get_mAmount());
    for (CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()}) {
        CDebit* line = LineAt(list, 1);
        line->PutNewHomeAmount(line->Get_mLocalAmount() < 0.0 ? -m : m);
    }
    return true;
}

} // namespace

bool CTransaction::SetNewHomeCurrency(CCurrency* oldHome, CCurrency* newHome)
{
    if (!newHome) return false;
    const ObjectIdT home = newHome->Get_Id();
    // A rate difference moves a value and no money of its account's
    // currency. An account kept in the new home currency counts its lines by
    // their values from now on: converted, the difference would put on it,
    // on every day after its date, money it never held. It is worth nothing
    // there, and so are the lines that balance it; so is a share holding's
    // remainder of an earlier change, which this change books afresh.
    if (CorrectsOnlyTheValueOfAnAccountKeptIn(*this, home) ||
        (oldHome && CorrectsAShareHoldingPricedIn(*this, oldHome->Get_Id()))) {
        for (CNamedListArray* list : {&mDebitList, &mCreditList, &mExpenseTypeList})
            for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
                CDebit* line = LineAt(list, i);
                line->PutNewHomeAmount(0.0);
                if (line->Get_mAmount() != 0.0) line->KeepAmountInCurrency(line->Get_mCurrency(), 0.0);
            }
        mLocalAmount = 0.0;
        mTotalAmount = 0.0;
        return true;
    }
    // One unit of the old home currency in the new one, at this transaction's
    // date: after a change there and back, the rate it was booked at.
    const double factor = oldHome ? OldHomeInNewHome(*oldHome, *newHome, mDate, Get_Id()) : newHome->ConvertToForeign(1.0, mDate, false);
    // Booked wholly in the new home currency, the transaction is worth what
    // its lines hold. Converted instead, their values would come back from
    // the old home currency at today's rate, not at the one of their date,
    // and an account kept in the new home currency, which counts its lines
    // by their values, would move by that difference when a line goes.
    const bool atItsAmounts = HeldWhollyIn(home);
    mLocalAmount = atItsAmounts && mCurrencyId == home ? mTotalAmount : CCurrency::RoundAmount(mLocalAmount * factor);
    for (CNamedListArray* list : {&mDebitList, &mCreditList, &mExpenseTypeList}) {
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            CDebit* line = LineAt(list, i);
            if (atItsAmounts) line->PutNewHomeAmount(line->Get_mAmount());
            else line->SetNewHomeCurrency(oldHome, newHome, factor);
        }
    }
    // Each line was rounded to the cent on its own: the lines still balance.
    LinesTakeNewHomeCents(*this);
    if (atItsAmounts) return true;
    // A rate difference booked while the new home currency was home: its
    // category line says what it was worth then, and its lines take that.
    if (IsRateDifference()) {
        if (KeepRateDifferenceTypedIn(*this, home) && mCurrencyId == home) mLocalAmount = mTotalAmount;
        return true;
    }
    KeepWhatAccountsInTheNewHomeCounted(home);
    return true;
}

namespace {

double SumOf(const CNamedListArray* lines)
{
    double sum = 0.0;
    for (ArrayIndexT i = 1; i <= CountOf(lines); ++i) sum += LineAt(lines, i)->Get_mLocalAmount();
    return sum;
}

// Whether a line on an own account holding an amount would be worth the
// other sign after taking `change`: money paid out worth money received is
// no value of it, and once the account's currency is home the account would
// count it so. (Worth nothing it may be: a cent is. A profit-and-loss line
// may show a loss for a gain: it counts no money.)
bool TurnsRound(const CDebit& line, double change)
{
    const CNonVisual* object = line.Get_mAccountPtr();
    if (!object || object->Get_ObjectType() != type::kAccount ||
        static_cast<const CAccount*>(object)->thisIsAProfitAndLossAccount())
        return false;
    const double amount = line.Get_mAmount(), local = line.Get_mLocalAmount();
    if (amount == 0.0 || (local > 0.0) != (amount > 0.0)) return false;
    const double after = CCurrency::RoundAmount(local + change);
    return after != 0.0 && (after > 0.0) != (amount > 0.0);
}

// The largest line of the list that may take a difference of value
// (`change` to its value): none on an own account kept in the home currency,
// which would count it, none that keeps an amount typed in the home currency
// unless `typedToo`, and none that the change would turn round.
CDebit* LargestTaker(const CNamedListArray* lines, ObjectIdT home, bool typedToo, double change)
{
    CDebit* largest = nullptr;
    for (ArrayIndexT i = 1; i <= CountOf(lines); ++i) {
        CDebit* line = LineAt(lines, i);
        if (OnOwnAccountKeptIn(*line, home) || (!typedToo && TypedIn(*line, home))) continue;
        if (TurnsRound(*line, change)) continue;
        if (!largest || std::fabs(line->Get_mLocalAmount()) > std::fabs(largest->Get_mLocalAmount())) largest = line;
    }
    return largest;
}

} // namespace

void CTransaction::KeepWhatAccountsInTheNewHomeCounted(ObjectIdT home)
{
    // Rate differences move values only: they have no amount typed in any
    // currency to keep. The program's other bookings may: an opening balance
    // or a balance set in an account's sheet holds what a person typed (a
    // remainder's lines, values without an amount, keep nothing below).
    if (IsRateDifference()) return;
    // Invoices and payments keep what their own accounts counted, as any
    // booking does: converted, what a customer owes or paid would read a cent
    // or a rate's worth beside itself on every day since. What is open of an
    // invoice is then what its open-invoice account counts. Their category
    // lines keep their values, as the VAT releases were reckoned.
    const bool settlesAnInvoice = CategoriesSayWhatItSettles(*this);
    const bool ofTheBusiness = mTransactionType == transaction_type::kCustomerPayment ||
                               mTransactionType == transaction_type::kSupplierPayment ||
                               mTransactionType == transaction_type::kCustomerInvoice ||
                               mTransactionType == transaction_type::kSupplierInvoice;
    // Every line typed in the new home currency keeps its amount; where the
    // transaction would not validate so, the lines on own accounts kept in
    // it at least, which count them.
    auto attempt = [this, home, settlesAnInvoice, ofTheBusiness](bool ownAccountsOnly) {
        const double half = CDecimal::HalfAUnit();
        struct Kept {
            CDebit* line;
            double local;
        };
        std::vector<Kept> before;
        for (CNamedListArray* list : {&mDebitList, &mCreditList, &mExpenseTypeList})
            for (ArrayIndexT i = 1; i <= CountOf(list); ++i) before.push_back({LineAt(list, i), LineAt(list, i)->Get_mLocalAmount()});
        const double localBefore = mLocalAmount;
        const double debitsBefore = SumOf(&mDebitList);
        double categoriesBefore = 0.0;
        for (ArrayIndexT i = 1; i <= CountOf(&mExpenseTypeList); ++i)
            categoriesBefore += std::fabs(LineAt(&mExpenseTypeList, i)->Get_mLocalAmount());
        // What the own accounts' property moves beyond what the categories show.
        auto unmatched = [this] {
            double fD = 0.0, fC = 0.0, fE = 0.0;
            Get_DebitAmount(fD);
            Get_CreditAmount(fC);
            Get_ExpenseTypeAmount(fE);
            return fD + fC - fE;
        };
        const double unmatchedBefore = unmatched();

        // A line typed in the new home currency is worth its amount from now on.
        // An own account kept in that currency counted it so, and counts it by
        // its value from now on: so the account keeps its balance without a
        // remainder and deleting the booking later takes off what it put on. A
        // fee or a tax typed in it, a category line too, reads as typed after a
        // change of home currency and back, instead of converted there and back
        // at the rates each change knew.
        double anchoredDebits = 0.0, anchoredCredits = 0.0, anchoredCategories = 0.0;
        for (CNamedListArray* list : {&mDebitList, &mCreditList, &mExpenseTypeList})
            for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
                CDebit* line = LineAt(list, i);
                const double local = line->Get_mLocalAmount();
                const std::optional<double> kept = KeptValue(*line, home, ofTheBusiness, list == &mExpenseTypeList);
                if (!kept || *kept == local) continue;
                if (ownAccountsOnly && !OnOwnAccountKeptIn(*line, home)) continue;
                (list == &mDebitList ? anchoredDebits : list == &mCreditList ? anchoredCredits : anchoredCategories) +=
                    std::fabs(*kept - local);
                line->PutNewHomeAmount(*kept);
            }
        if (anchoredDebits == 0.0 && anchoredCredits == 0.0 && anchoredCategories == 0.0) return true;
        // A line typed in the home currency whose amount followed its value.
        CDebit* retyped = nullptr;
        double retypedAmount = 0.0;
        auto restore = [&] {
            if (retyped) retyped->KeepAmountInCurrency(home, retypedAmount);
            for (const Kept& kept : before) kept.line->PutNewHomeAmount(kept.local);
            mLocalAmount = localBefore;
            return false;
        };

        // The other side's largest line takes the difference, as a rate
        // difference moves a value without an amount; with no line that may,
        // the same side's takes it. Scaling every line instead would move the
        // values of lines that hold none of the difference.
        const double difference = SumOf(&mDebitList) - SumOf(&mCreditList);
        if (std::fabs(difference) >= half) {
            // On an invoice the anchored line's own side takes it first: what
            // the owner owes stays what was invoiced, the income or purchase
            // shows the difference.
            const bool invoice = mTransactionType == transaction_type::kCustomerInvoice ||
                                 mTransactionType == transaction_type::kSupplierInvoice;
            const bool otherIsCredit = (anchoredDebits >= anchoredCredits) != invoice;
            CDebit* taker = LargestTaker(otherIsCredit ? &mCreditList : &mDebitList, home, ownAccountsOnly,
                                         otherIsCredit ? difference : -difference);
            bool onCredit = otherIsCredit;
            if (!taker) {
                taker = LargestTaker(otherIsCredit ? &mDebitList : &mCreditList, home, ownAccountsOnly,
                                     otherIsCredit ? -difference : difference);
                onCredit = !otherIsCredit;
            }
            if (!taker) return restore();
            taker->PutNewHomeAmount(
                CCurrency::RoundAmount(taker->Get_mLocalAmount() + (onCredit ? difference : -difference)));
        }

        // What the lines move of the own accounts' property, and what the
        // categories show, may have changed with them (a side on a
        // profit-and-loss account moves none): the largest income or expense
        // category line that keeps no typed amount takes that as a gain or a
        // loss.
        const double moved = unmatched() - unmatchedBefore;
        if (!settlesAnInvoice && std::fabs(moved) >= half) {
            CExptypeDetail* taker = nullptr;
            for (ArrayIndexT i = 1; i <= CountOf(&mExpenseTypeList); ++i) {
                auto* line = LineAt<CExptypeDetail>(&mExpenseTypeList, i);
                const CExpenseType* category = line->CategoryOf();
                if (!category || (!category->IsIncome(true) && !category->IsExpense(true))) continue;
                if (!ownAccountsOnly && TypedIn(*line, home)) continue;
                if (!taker || std::fabs(line->Get_mLocalAmount()) > std::fabs(taker->Get_mLocalAmount())) taker = line;
            }
            if (!taker) return restore();
            const bool income = taker->CategoryOf()->IsIncome(true);
            taker->PutNewHomeAmount(CCurrency::RoundAmount(taker->Get_mLocalAmount() + (income ? moved : -moved)));
        }

        // A payment's category lines say what it settled and released, in
        // proportion to what it paid: its own lines held at what its
        // accounts counted, they follow them, its own category (the first
        // line) taking the cent, so that they come to what it paid. Left as
        // converted, the invoice's payments released more or less than its
        // VAT.
        const bool payment = mTransactionType == transaction_type::kCustomerPayment ||
                             mTransactionType == transaction_type::kSupplierPayment;
        if (payment && anchoredCategories == 0.0 && debitsBefore != 0.0 && CountOf(&mExpenseTypeList) > 0) {
            const double paid = SumOf(&mDebitList);
            const double ratio = paid / debitsBefore;
            double sum = 0.0;
            for (ArrayIndexT i = 1; i <= CountOf(&mExpenseTypeList); ++i) {
                CDebit* line = LineAt(&mExpenseTypeList, i);
                line->PutNewHomeAmount(CCurrency::RoundAmount(line->Get_mLocalAmount() * ratio));
                sum += std::fabs(line->Get_mLocalAmount());
            }
            CDebit* own = LineAt(&mExpenseTypeList, 1);
            const double cent = CCurrency::RoundAmount(std::fabs(paid) - sum);
            if (cent != 0.0 && own->Get_mLocalAmount() != 0.0)
                own->PutNewHomeAmount(CCurrency::RoundAmount(own->Get_mLocalAmount() +
                                                             (own->Get_mLocalAmount() < 0.0 ? -cent : cent)));
        }
        // Its category lines typed in the new home currency (rebooked while
        // it was home before) keep their amounts, while its own lines take
        // their day's value: where these are worth more or less than when
        // the categories were booked, its own category follows what it paid,
        // its amount too, and the VAT it released stays. Left, the invoice's
        // income would read beside what its payments paid. Only where they
        // came to what it paid as converted: one whose categories said
        // otherwise keeps them.
        if (payment && anchoredCategories != 0.0 && CountOf(&mExpenseTypeList) > 0 &&
            std::fabs(categoriesBefore - std::fabs(debitsBefore)) <
                half * static_cast<double>(CountOf(&mExpenseTypeList) + 1)) {
            const double paid = std::fabs(SumOf(&mDebitList));
            double sum = 0.0;
            for (ArrayIndexT i = 1; i <= CountOf(&mExpenseTypeList); ++i)
                sum += std::fabs(LineAt(&mExpenseTypeList, i)->Get_mLocalAmount());
            CDebit* own = LineAt(&mExpenseTypeList, 1);
            // Its own category typed in the new home currency beside a
            // release typed in another (the settling payment of an invoice
            // paid as typed: it keeps what it released as typed, and its own
            // category what it was worth here): the release takes the
            // change instead, so that both homes read as they did.
            if (TypedIn(*own, home)) {
                CDebit* release = nullptr;
                for (ArrayIndexT i = 2; i <= CountOf(&mExpenseTypeList); ++i)
                    if (CDebit* line = LineAt(&mExpenseTypeList, i);
                        !TypedIn(*line, home) && line->Get_mLocalAmount() != 0.0 &&
                        (!release || std::fabs(line->Get_mLocalAmount()) > std::fabs(release->Get_mLocalAmount())))
                        release = line;
                if (release) own = release;
            }
            const double change = CCurrency::RoundAmount(paid - sum);
            const double local = own->Get_mLocalAmount();
            const double after = CCurrency::RoundAmount(local + (local < 0.0 ? -change : change));
            if (change != 0.0 && local != 0.0 && (after == 0.0 || (after > 0.0) == (local > 0.0))) {
                own->PutNewHomeAmount(after);
                if (own->Get_mCurrency() == home) {
                    retyped = own;
                    retypedAmount = own->Get_mAmount();
                    own->KeepAmountInCurrency(home, after);
                }
            }
        }

        // The total and a transfer's one category line, which showed the debit
        // side's value, show it still.
        const double debits = SumOf(&mDebitList);
        if (std::fabs(localBefore - debitsBefore) < half) mLocalAmount = debits;
        if (!settlesAnInvoice && CountOf(&mExpenseTypeList) == 1) {
            auto* line = LineAt<CExptypeDetail>(&mExpenseTypeList, 1);
            const CExpenseType* category = line->CategoryOf();
            if (category && !category->IsIncome(true) && !category->IsExpense(true) &&
                std::fabs(line->Get_mLocalAmount() - debitsBefore) < half && (ownAccountsOnly || !TypedIn(*line, home)))
                line->PutNewHomeAmount(debits);
        }

        // Validation must take the transaction as it stands, its sheet okayed
        // unchanged too: where it would not, the values stay as converted.
        double fD = 0.0, fC = 0.0, fE = 0.0;
        Get_DebitAmount(fD);
        Get_CreditAmount(fC);
        Get_ExpenseTypeAmount(fE);
        const double units = 0.5 / half;
        const bool categoriesAgree = settlesAnInvoice || CategoriesAgreeToTheUnit(fD, fC, fE, units);
        if (!SidesAgree(SumOf(&mDebitList), SumOf(&mCreditList)) || !categoriesAgree) return restore();
        return true;
    };
    if (!attempt(false)) attempt(true);
}

bool CTransaction::HeldWhollyIn(ObjectIdT currency) const
{
    double debits = 0.0, credits = 0.0;
    for (const CNamedListArray* list : {&mDebitList, &mCreditList, &mExpenseTypeList}) {
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            if (line->Get_mCurrency() != currency) return false;
            // A value without an amount is a remainder or a rate difference.
            if (line->Get_mAmount() == 0.0 && line->Get_mLocalAmount() != 0.0) return false;
            if (list == &mDebitList) debits += line->Get_mAmount();
            if (list == &mCreditList) credits += line->Get_mAmount();
        }
    }
    return std::fabs(debits - credits) < 0.005;
}

CTransaction* CTransaction::BookHomeCurrencyRemainder(CAccount* account, double delta,
                                                      CDocAccounting* document)
{
    if (!account) return nullptr;
    const double m = std::fabs(delta);
    CTransaction* transaction = NewCorrection(document);
    CDebit* debit = transaction->Add_Debit(1, true, 0.0);
    CDebit* credit = transaction->Add_Credit(1, true, 0.0);
    CDebit* category = transaction->Add_ExpenseType(1, true, 0.0);
    transaction->Put_Status(status::kBalancing);
    transaction->Put_mCurrencyId(booking::HomeCurrencyId(document), nullptr);
    transaction->Put_mTotalAmount(0.0);
    transaction->Put_mDescription("Rounding errors after the home currency was changed");
    transaction->Put_Name("Rounding Errors");
    transaction->mLocalAmount = m;
    // Its amount is the value it corrects, in the home currency it is kept
    // in: listed and opened in its sheet it reads the same. Set directly, for
    // the setter would spread it over lines that hold no amount.
    transaction->mTotalAmount = m;

    // A credit raises a property account, a debit any other.
    const bool accountOnCredit = (delta >= 0.0) == account->thisIsAPropretyAccount();
    CDebit* own = accountOnCredit ? credit : debit;
    CDebit* counter = accountOnCredit ? debit : credit;
    const booking::Defaults defaults = booking::DefaultsOf(document);
    // The account's own line is listed on it but not posted: its balance holds
    // the amount already, only its lines did not.
    own->RemoveFromParent();
    own->Put_mCurrency(account->Get_mCurrency(), nullptr);
    own->Put_mAmounts(m, 0.0);
    own->Put_mAccountId(account->Get_Id(), false, account);
    counter->RemoveFromParent();
    counter->Put_mAmounts(m, 0.0);
    counter->Put_mAccountId(defaults.openingBalanceAccount, true, nullptr);
    // A gain where the account holds property, a loss where it owes, shown
    // as the correction category's kind counts it (the settings may name an
    // expense category): the check that runs when the transaction is okayed
    // on its sheet then finds nothing to turn round.
    double debitFluctuation = 0.0, creditFluctuation = 0.0;
    transaction->Get_DebitAmount(debitFluctuation);
    transaction->Get_CreditAmount(creditFluctuation);
    const double moved = debitFluctuation + creditFluctuation;
    category->RemoveFromParent();
    category->Put_mAmounts(
        CExptypeDetail::AmountShowing(booking::FindCategory(document, defaults.correctionCategory), moved, moved),
        0.0);
    category->Put_mAccountId(defaults.correctionCategory, true, nullptr);
    return transaction;
}

} // namespace ch
