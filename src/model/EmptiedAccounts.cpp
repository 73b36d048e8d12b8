/*
 * Finds balancing bookings that carry only home-currency values on a foreign-currency own account
 * left empty, so they can be deleted along with the booking that emptied it. AccountsKeptAway must
 * run on a transaction while its lines still exist. Its set then goes to
 * RemaindersOfEmptiedAccounts, which scans the books' transactions for remainders on those
 * accounts. A transaction can be added for one account only, since RemainderOn rejects any booking
 * touching a second own account.
 */
#include "model/EmptiedAccounts.h"

#include <cmath>

#include "model/BookingLookups.h"
#include "model/CAccount.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/foundation/CDecimal.h"

namespace ch {

namespace {

const CAccount* OwnAccountOf(const CDebit& line)
{
    // A line with no account object, or with a non-account object, has no own account.
    const CNonVisual* object = line.Get_mAccountPtr();
    if (!object || object->Get_ObjectType() != type::kAccount) return nullptr;
    const auto* account = static_cast<const CAccount*>(object);
    // Profit-and-loss accounts are passed over, so only balance-sheet accounts count as own.
    return account->thisIsAProfitAndLossAccount() ? nullptr : account;
}

// What the line puts on its account's value, as posting counts it.
double ValueOnItsAccount(const CDebit& line, const CAccount& account)
{
    const bool debit = line.Get_ObjectType() == type::kDebit;
    // A debit line adds DebitSign times its home amount and a credit line subtracts it, matching
    // how the account's local balance is posted.
    return (debit ? account.DebitSign() : -account.DebitSign()) * line.Get_mLocalAmount();
}

// A remainder of a change of home currency (or a value brought to nothing
// in an account's sheet): a balancing booking whose sides hold values and
// no amount, on `account` and on no other own account.
bool RemainderOn(const CTransaction& transaction, ObjectIdT account)
{
    // Rate-difference bookings are excluded even though they also balance.
    if (transaction.Get_ObjectStatus() != status::kBalancing || transaction.IsRateDifference()) return false;
    const double half = CDecimal::HalfAUnit();
    bool onIt = false;
    for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            // Any line holding half a unit or more of amount disqualifies the booking, on
            // whichever account.
            if (std::fabs(line->Get_mAmount()) >= half) return false;
            const CAccount* own = OwnAccountOf(*line);
            // A booking with no own-account line at all ends with onIt false.
            if (!own) continue;
            if (own->Get_Id() != account) return false;
            onIt = true;
        }
    return onIt;
}

} // namespace

std::set<ObjectIdT> AccountsKeptAway(const CTransaction& transaction)
{
    const ObjectIdT home = booking::HomeCurrencyId(transaction.Get_Document());
    std::set<ObjectIdT> accounts;
    for (const CNamedListArray* list : {transaction.GetDebitList(), transaction.GetCreditList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i)
            if (const CAccount* own = OwnAccountOf(*LineAt(list, i)); own && own->Get_mCurrency() != home)
                accounts.insert(own->Get_Id());
    return accounts;
}

std::vector<CTransaction*> RemaindersOfEmptiedAccounts(const CDocAccounting& books, const std::set<ObjectIdT>& accounts)
{
    const double half = CDecimal::HalfAUnit();
    std::vector<const CAccount*> emptied;
    for (ObjectIdT id : accounts)
        if (const CAccount* account = books.GetAccountForID(id);
            account && std::fabs(account->Get_mBalance()) < half && std::fabs(account->Get_mLocalBalance()) >= half)
            emptied.push_back(account);
    std::vector<CTransaction*> found;
    // Without an emptied account no transaction is walked.
    if (emptied.empty()) return found;
    const CNamedListArray* list = books.Get_TransactionArray();
    for (const CAccount* account : emptied) {
        std::vector<CTransaction*> remainders;
        double value = 0.0;
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            CNonVisual* object = list->ObjectAt(i);
            if (!object || object->Get_ObjectType() != type::kTransaction) continue;
            auto* transaction = static_cast<CTransaction*>(object);
            if (!RemainderOn(*transaction, account->Get_Id())) continue;
            remainders.push_back(transaction);
            // Only lines on this account add to value. For example, remainders of +7.20 and +5.20
            // sum to 12.40, matching the local balance, so both are returned.
            for (const CNamedListArray* side : {transaction->GetDebitList(), transaction->GetCreditList()})
                for (ArrayIndexT j = 1; j <= CountOf(side); ++j)
                    if (const CDebit* line = LineAt(side, j); OwnAccountOf(*line) == account)
                        value += ValueOnItsAccount(*line, *account);
        }
        // Only where they are all it is worth: the value of a line that
        // is still there is the account's own.
        if (!remainders.empty() && std::fabs(value - account->Get_mLocalBalance()) < half)
            found.insert(found.end(), remainders.begin(), remainders.end());
    }
    return found;
}

} // namespace ch
