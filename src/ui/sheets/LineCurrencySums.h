#pragma once
// A split typed in a foreign currency adds up in that currency. Where every
// account and category line of a transaction is kept in the transaction's
// own currency, other than the home one, the sheet reckons what a side lacks
// and whether the category lines match the accounts' in that currency: each
// line's home value is rounded on its own, and a remainder reckoned at home
// and converted back lands a cent beside the amounts the person typed.

#include <optional>

#include "model/foundation/ModelTypes.h"

namespace ch {

class CTransaction;

namespace line_currency {

// The transaction's currency when it is not the home currency and every
// line of the from, to and for lists is kept in it; none otherwise.
std::optional<ObjectIdT> sharedForeignCurrency(const CTransaction& transaction);

// In the lines' own currency: what the account lines move the property by
// (money leaving an own account counts less, reaching one more; an income or
// expense account moves none), and what the category lines show of it
// (income more, expense less), as the home values are compared.
struct Movement {
    double moved = 0.0;
    double categories = 0.0;
};
Movement movementOf(const CTransaction& transaction);

// What the from side (else the to side) lacks of the total, in the lines'
// currency.
double sideRest(const CTransaction& transaction, bool fromSide);

// Two amounts of the currency equal to the cent, rounded, not cut.
bool sameCents(double a, double b);

} // namespace line_currency
} // namespace ch
