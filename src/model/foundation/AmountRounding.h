#pragma once
// The two rules for rounding amounts; docs/DEVELOPING.md says which applies
// where.
//
// Shown: amounts rounded as the user reads them: half away from zero on the
// decimal value a double stands for, taken to 15 significant digits, rather
// than on its nearest binary value. 0.475 (stored as 0.47499999...) gives
// 0.48, and 0.1 + 0.2 - 0.3 (5.5e-17) gives 0. An invoice's VAT is rounded
// so too, as the person and the tax office round it (invoiceVATAmount).
//
// Booked: amounts the books compute (conversions, shares of an amount):
// the magnitude scaled by 10^decimals is cut toward zero and raised by one
// only when more than half a unit was cut, in double arithmetic, so an exact
// half rounds toward zero: 2.675 (267.5 once scaled) gives 2.67, 0.475 gives
// 0.47, 1.236 gives 1.24 and -1.236 gives -1.24.

namespace ch {

// The value rounded to `decimals` places (0..8), as the double nearest that
// decimal; not-finite values come back unchanged.
double roundedAmount(double value, int decimals);

// The value rounded to `decimals` places (0..8) by the books' rule above.
double bookedAmount(double value, int decimals);

// Whether the two amounts are equal once rounded to `decimals` places.
bool sameAmount(double a, double b, int decimals);

} // namespace ch
