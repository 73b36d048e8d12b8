#pragma once
// A booking in another currency than the home one is worth what it converts
// to at the rate of its own day, whenever it is typed or made: a change of
// home currency reckons every line so, and a past month must read the same
// before the change and after it and back.

#include <vector>

#include "model/foundation/ModelTypes.h"

namespace ch {

class CAccount;
class CCurrency;
class CTransaction;

// A copy just dated (a recurring transaction's): each line in another
// currency than the home one, and the total, take the value a line typed for
// the copy's day takes (the rate of that day in the home currency, else the
// current rate), whatever day its template was typed for; the category
// lines take the cent that leaves them apart from the sides.
void ValueAtItsDay(CTransaction& copy);

// A new booking dated before rates that were already in force when it was
// booked: each own account kept in another currency than the home one that
// its lines post to, in whatever currency they were typed, gets, on each such
// rate's day up to today, the rate difference of what the booking put on
// it, as the rate entered then booked it for what the account held. The account is then worth what it holds at
// today's rate, and its months read what a change of home currency and
// back finds them worth.
void BookLaterRateDifferences(CTransaction& booked);

// One difference BookLaterRateDifferences books: on the account, on the day
// of a later rate, with the rate before it for the booking's description.
struct LaterRateDifference {
    CAccount* account = nullptr;
    CCurrency* currency = nullptr;
    DateT day = 0;
    QtyT quantityBefore = 0;
    double factorBefore = 0.0;
    QtyT quantity = 0;
    double factor = 0.0;
    double difference = 0.0;
};

// What BookLaterRateDifferences would book for the booking as it stands now.
std::vector<LaterRateDifference> LaterRateDifferencesOf(CTransaction& booked);

// A booking modified in its sheet: the differences `before` were reckoned for
// its form before the change. Books, per account and rate day, those of its
// new form less those: its accounts are then worth what they hold at today's
// rate, and nothing is booked where nothing changed.
void BookChangedLaterRateDifferences(CTransaction& modified, const std::vector<LaterRateDifference>& before);

// A booking deleted for good: the differences `before` were reckoned for it
// just before it went. Books each back, so that its accounts are worth what
// they still hold at today's rate, and their months read as before it was
// booked.
void TakeBackLaterRateDifferences(const std::vector<LaterRateDifference>& before);

} // namespace ch
