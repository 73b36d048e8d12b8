/*
 * Checks whether the settling lines pay off an invoice line exactly in the invoice's own currency,
 * whatever its lines are worth at home.
 */
#include "model/PaidAsTyped.h"

#include <cmath>

#include "model/BookingLookups.h"
#include "model/CDebit.h"
#include "model/foundation/CDecimal.h"

namespace ch {

bool PaidInFullAsTyped(const CDebit& invoiceLine, const std::vector<const CDebit*>& settling)
{
    const ObjectIdT currency = invoiceLine.Get_mCurrency();
    const double whole = invoiceLine.Get_mAmount();
    if (settling.empty() || whole == 0.0 || currency == booking::HomeCurrencyId(invoiceLine.Get_Document()))
        return false;
    double open = whole;
    for (const CDebit* line : settling) {
        const double paid = line->Get_mAmount();
        // A zero line, or one whose sign runs against the invoice's, ends the check: 100 paid as
        // 120 and then −20 back answers false.
        if (line->Get_mCurrency() != currency || paid == 0.0 || (paid > 0.0) != (whole > 0.0)) return false;
        open -= paid;
    }
    return std::fabs(open) < CDecimal::HalfAUnit();
}

} // namespace ch
