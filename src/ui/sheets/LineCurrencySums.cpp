/*
 * Sums the lines of a transaction in the transaction's own currency, for a sheet whose lines are
 * all kept in one foreign currency. sharedForeignCurrency decides whether the other sums apply;
 * movementOf compares what the account lines move with what the category lines show, sideRest
 * gives what one side lacks of the total, and sameCents compares two amounts at the currency's
 * number of decimals. Lists are 1-based and a missing list counts as empty.
 */
#include "ui/sheets/LineCurrencySums.h"

#include <cmath>

#include "model/BookingLookups.h"
#include "model/CAccount.h"
#include "model/CDebit.h"
#include "model/CExpenseType.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/ModelCodes.h"
#include "model/foundation/CDecimal.h"

namespace ch::line_currency {

namespace {

ArrayIndexT countOf(const CNamedListArray* list)
{
    // A null list counts as empty, so the loops over it run zero times.
    return list ? static_cast<ArrayIndexT>(list->GetCount()) : 0;
}

// An income or expense account moves no property.
bool movesProperty(const CDebit& line)
{
    const CNonVisual* object = line.Get_mAccountPtr();
    // A line with no object, or with one that is not an account, counts as moving property.
    return !(object && object->Get_ObjectType() == type::kAccount &&
             static_cast<const CAccount*>(object)->thisIsAProfitAndLossAccount());
}

double shownByCategory(const CDebit& line)
{
    const CNonVisual* object = line.Get_mAccountPtr();
    // Only a category line shows anything; an unlinked line or one of another kind adds 0.
    if (!object || object->Get_ObjectType() != type::kExpenseType) return 0.0;
    const auto* category = static_cast<const CExpenseType*>(object);
    if (category->IsIncome(true)) return line.Get_mAmount();
    if (category->IsExpense(true)) return -line.Get_mAmount();
    return 0.0;
}

} // namespace

std::optional<ObjectIdT> sharedForeignCurrency(const CTransaction& transaction)
{
    const ObjectIdT currency = transaction.Get_mCurrencyId();
    // A currency id of 0 or below, or the home currency, never counts as shared.
    if (currency <= 0 || currency == booking::HomeCurrencyId(transaction.Get_Document())) return std::nullopt;
    for (const CNamedListArray* list :
         {transaction.GetDebitList(), transaction.GetCreditList(), transaction.GetExpenseTypeList()})
        for (ArrayIndexT i = 1; i <= countOf(list); ++i)
            if (LineAt(list, i)->Get_mCurrency() != currency) return std::nullopt;
    return currency;
}

Movement movementOf(const CTransaction& transaction)
{
    Movement movement;
    // From lines count negative and to lines positive, as money leaves or reaches an own account.
    for (const auto& [list, sign] : {std::pair{transaction.GetDebitList(), -1.0},
                                     std::pair{transaction.GetCreditList(), 1.0}})
        for (ArrayIndexT i = 1; i <= countOf(list); ++i) {
            const CDebit* line = LineAt(list, i);
            if (movesProperty(*line)) movement.moved += sign * line->Get_mAmount();
        }
    const CNamedListArray* categories = transaction.GetExpenseTypeList();
    for (ArrayIndexT i = 1; i <= countOf(categories); ++i) movement.categories += shownByCategory(*LineAt(categories, i));
    return movement;
}

double sideRest(const CTransaction& transaction, bool fromSide)
{
    const CNamedListArray* list = fromSide ? transaction.GetDebitList() : transaction.GetCreditList();
    double sum = 0.0;
    for (ArrayIndexT i = 1; i <= countOf(list); ++i) sum += LineAt(list, i)->Get_mAmount();
    return transaction.Get_mTotalAmount() - sum;
}

bool sameCents(double a, double b)
{
    double units = 1.0;
    // units is 10 to the number of decimals, so 100 with two; 0.1 + 0.2 and 0.3 both round to 30
    // and so compare equal.
    for (long i = 0; i < CDecimal::getNrOfDecimals(); ++i) units *= 10.0;
    return std::llround(a * units) == std::llround(b * units);
}

} // namespace ch::line_currency
