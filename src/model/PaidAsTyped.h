#pragma once
// An invoice paid in full in the currency it is typed in is paid, whatever
// its lines are worth at home. After a change of home currency its line is
// valued at its day's rate, and a payment into an account kept in the new
// home currency at what that account counted it for: the two home values
// may no longer meet, though nothing is owed.

#include <vector>

namespace ch {

class CDebit;

// Whether `settling`, lines on the invoice's open-invoice account of the
// transactions that refer to it, bring `invoiceLine` to nothing in the one
// currency all of them are typed in, each paying toward it. Not where that
// currency is the home one (value and amount are one there), where one line
// is typed in another, or one takes back what was paid.
bool PaidInFullAsTyped(const CDebit& invoiceLine, const std::vector<const CDebit*>& settling);

} // namespace ch
