#pragma once
// The rates a change of home currency converts the books with. The old and
// the new home currency each keep the rates they had against the other: the
// new one while the old was home, the old one while the new was home before.
// A change there and back converts each booking back at the rate of its day,
// and an account kept in the former home currency gets back the rate
// differences the first change took away, each on its own day.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/CNonVisual.h"

namespace ch {

class CAccount;
class CCurrency;
class CDocAccounting;
class CTransaction;

// The currency-fluctuation transaction of a rate change of `currency`
// on the account, `delta` in the home currency, dated `date`; the balances
// stay as they are.
void BookRateDifference(CAccount& account, double delta, QtyT quantityBefore, QtyT quantityAfter,
                        double factorBefore, double factorAfter, CCurrency* currency, TextRef homeName, DateT date);

// One unit of `oldHome` in `newHome` at the date for the transaction of that
// id: the newer of the two currencies' rates of that day expressed in the
// other, among those that price the transaction; without one, where either
// has a rate of that day in a third currency, each weighed by its rates of
// the day from currency to currency, up to one without, at its current
// value (so that a change there and back, by way of any others, gives each
// booking back its worth); else the rate a change kept for the
// transaction; else the current rate.
double OldHomeInNewHome(const CCurrency& oldHome, const CCurrency& newHome, DateT date, ObjectIdT transaction);

// For a transaction typed in a third currency that no rate between the two
// home currencies prices, of its day or kept: one unit of that currency in
// `newHome` at the rate an earlier change kept for it (that currency was
// home then, and the transaction was worth its typed amounts at that rate
// in `newHome`). Today's rate would move it by every rate entered since.
// None without such a kept rate.
std::optional<double> KeptRateOfItsCurrencyInNewHome(const CTransaction& transaction, const CCurrency& oldHome,
                                                     const CCurrency& newHome);

// Whether a rate of the day tells one unit of `oldHome` in `newHome` for the
// transaction, as OldHomeInNewHome finds it: a rate between the two, or
// their rates of the day through other currencies; not the rate a change
// kept, nor today's for lack of one.
bool OldHomePricedInNewHomeOnTheDay(const CCurrency& oldHome, const CCurrency& newHome, DateT date,
                                    ObjectIdT transaction);

// The days up to `today` on which OldHomeInNewHome may move: those of the
// rates of the two home currencies, and of the currencies those rates are
// given in, from currency to currency. With them, the highest number a
// rate of them prices from (its mTransactionFrom), and whether a rate
// between the two themselves falls on a day.
struct RateDaysBetweenHomes {
    std::vector<DateT> days;   // in order, each once
    std::vector<DateT> between;   // in order, each once
    std::int32_t latestFrom = 0;
    bool Between(DateT day) const;
};
RateDaysBetweenHomes RateDaysBetween(const CCurrency& oldHome, const CCurrency& newHome, DateT today);

// The first day of a transaction that no rate between the two home
// currencies prices on its day, which a change between them converts at
// today's rate; 0 when every one is priced. Asked before anything converts.
DateT FirstDayConvertedAtTodaysRate(const CDocAccounting& books, const CCurrency& oldHome, const CCurrency& newHome);

// Once `oldHome` is priced in `newHome`: the rate the change converted the
// transactions of days before every rate at (today's) is kept in the
// history from the first of those days, for the transactions numbered up to
// `lastConverted` alone (its mTransactionTo). A rate of today entered over
// the one the change records prices the days from today and what is booked
// later; a change back converts what went away at the rate it went at.
// A rate between the two dated on or before the day prices from its own
// mTransactionFrom on: the kept one stops below it, and nothing is kept
// where it prices all of them, or the history holds an entry of that day.
void KeepTodaysRateFrom(CCurrency& oldHome, const CCurrency& newHome, DateT firstDay, ObjectIdT lastConverted);

// Books on `account`, kept in `currency`, the rate difference of each rate
// of that currency expressed in `newHome` and dated before today: what the
// lines dated before the rate hold, each at the latest rate since its day
// that prices its transaction (that rate, for every transaction it
// prices), less what they are worth. A rate that prices none of them books
// nothing on its day. Without a rate in `newHome`, the rates given in other
// currencies, weighed in `newHome` on their days, for the lines the change
// brought to their day's rate. Its lines are converted already; the
// account's own balance is not moved.
void BookRateDifferencesOfTheirDays(CAccount& account, CCurrency& currency, ObjectIdT newHome);

// A booking made as `was` is back as `now` (a cut transaction pasted
// back): a rate entered for a past day after it was made, which prices only
// what was booked after it, goes on pricing from the next number instead,
// as long as nothing else was booked since the rate (the bookings it
// prices keep it). Otherwise the booking would take that rate at a change
// of home currency, apart from the invoice or payments it settles. A rate
// kept by a change for the bookings it converted goes on pricing it, as
// long as nothing else was booked after them.
void KeepRatesOfABookingNumberedAgain(CDocAccounting& books, ObjectIdT was, ObjectIdT now);

// Whether a booking cut as `was` can be pasted back under that number: no
// booking or template holds it. Under it, every rate entered for a past day
// prices it as it priced it before the cut, whatever was booked since.
bool CutBookingCanTakeItsNumberBack(const CDocAccounting& books, ObjectIdT was);

} // namespace ch
