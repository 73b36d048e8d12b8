#pragma once
// A booking in another currency than the home one is worth what it converts
// to at the rate of its own day, whenever it is typed or made: a change of
// home currency reckons every line so, and a past month must read the same
// before the change and after it and back.

namespace ch {

class CTransaction;

// A copy just dated (a recurring transaction's): each line in another
// currency than the home one, and the total, take the value of the copy's
// day where the currency has a rate of that day in the home currency; the
// category lines take the cent that leaves them apart from the sides.
// Otherwise the copy keeps the values of its template.
void ValueAtItsDay(CTransaction& copy);

// A new booking dated before rates that were already in force when it was
// booked: each own account kept in another currency than the home one that
// its lines post to, in whatever currency they were typed, gets, on each such
// rate's day up to today, the rate difference of what the booking put on
// it, as the rate entered then booked it for what the account held. The account is then worth what it holds at
// today's rate, and its months read what a change of home currency and
// back finds them worth.
void BookLaterRateDifferences(CTransaction& booked);

} // namespace ch
