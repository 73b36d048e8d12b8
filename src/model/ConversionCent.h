#pragma once
// Lines in another currency than the home one are each converted and rounded
// to the cent (the smallest unit the books show), so the category lines can differ from what the accounts' lines
// give by a cent a line, with nothing typed wrong.

#include "model/foundation/ModelTypes.h"

namespace ch {

class CDebit;
class CNamedListArray;
class CTransaction;

// Half of the smallest unit the books show amounts in: what rounding a line
// to it can leave (0.005 with two decimals, 0.5 in books without decimals).
double HalfOfTheSmallestUnit();

// The line of the list with the largest home-currency amount, passing over
// lines in the currency `passedOver` (0: none); null when none is left.
CDebit* LargestLine(const CNamedListArray* lines, ObjectIdT passedOver = 0);

// Whether the category lines' property change (categories) is what the two
// sides move (debits plus credits), counted in whole smallest units
// (`units`: 100 for cents), each rounded.
bool CategoriesAgreeToTheUnit(double debits, double credits, double categories, double units);

// An invoice, a credit note or a payment: its category lines say what it
// invoices or settles (turnover, VAT, what is paid or released), not the
// property its lines move, and are never weighed against its sides.
bool CategoriesSayWhatItSettles(const CTransaction& transaction);

// When the category lines differ from the accounts' lines by no more than
// that rounding leaves, the largest category line takes the difference, in
// whichever direction its kind counts it: its home value alone, a line in
// another currency keeping its own amount. True when they agree afterwards.
bool CategoryLinesTakeConversionCent(CTransaction& transaction);

// The same for a transaction with a category line in another currency than
// the home one, its lines just converted at its day; true without one.
bool ConvertedCategoryLinesTakeCent(CTransaction& transaction);

// After a change of home currency, each line converted and rounded on its
// own: the largest line of the side with more lines takes what the two sides
// differ by, and a category line what the category lines differ from the
// accounts' lines by, when that is no more than the rounding leaves (not for
// invoices and payments, whose category lines mirror their lines): the one
// it brings nearest its share of what the lines hold, where they hold
// amounts of one currency, else the largest, so that no line takes the unit
// at every change and drifts. Only the lines' home-currency amounts move: the caller puts the
// balances they count in right afterwards. True when everything agrees.
bool LinesTakeNewHomeCents(CTransaction& transaction);

} // namespace ch
