#pragma once
// What a change of home currency and straight back would move in the books'
// past. A line dated before every rate of its currency was valued at the
// rate of today when it was booked; once that rate is replaced on its own
// day, no entry of the books holds it, and such a trip values the line at
// another: its month reads otherwise. Reckoned on a copy of the books,
// written as the file writes them and read back, so that the books, their
// ids and journal, the alerts, the windows and the number of decimals of
// amounts see nothing of it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/foundation/ModelTypes.h"

namespace ch {

class CDocAccounting;

// One past month's figure that reads otherwise after the trip.
struct MovedMonth {
    bool category = false;   // a category; else an account
    ObjectIdT id = 0;
    std::string name;
    // Profit-and-loss accounts and categories: the month's flow; property and
    // debt accounts: the balance at its end.
    bool flow = false;
    DateT monthEnd = 0;      // the month's last day
    // In the present home currency, rounded to the unit the books show.
    double now = 0.0;
    double after = 0.0;
};

// The figures of the months before today's that read otherwise after the
// home currency is changed to `newHome` and back: accounts (property, debt,
// profit and loss) by id, then categories by id, each month by month. None
// when `newHome` is the home currency or no currency of the books.
std::vector<MovedMonth> MonthsMovedByHomeCurrencyTrip(CDocAccounting& books, ObjectIdT newHome);
// The same for the books of the model stream's bytes (as the file holds them).
std::vector<MovedMonth> MonthsMovedByHomeCurrencyTrip(std::span<const std::uint8_t> model, ObjectIdT newHome);

} // namespace ch
