#pragma once
// What a change of home currency and straight back would move in the books'
// past. A line dated before every rate of its currency was valued at the
// rate of today when it was booked; once that rate is replaced on its own
// day, no entry of the books holds it, and such a trip values the line at
// another: its month reads otherwise. Reckoned on a copy of the books
// (document/HomeCurrencyTripOfDocument.h makes it, as the file holds them,
// and changes its home currency the way the real change does), so that the
// books, their ids and journal, the alerts, the windows and the number of
// decimals of amounts see nothing of it.

#include <functional>
#include <string>
#include <vector>

#include "model/foundation/ModelTypes.h"
#include "platform/core/alerts.h"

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

// Silences the alerts while a copy of the books is read and changed (what
// it would tell is nobody's business) and keeps the number of decimals of
// amounts, which reading a copy's settings sets.
class QuietCopy final : public AlertPresenter {
public:
    QuietCopy();
    ~QuietCopy() override;
    QuietCopy(const QuietCopy&) = delete;
    QuietCopy& operator=(const QuietCopy&) = delete;

    void showError(const Alert&) override {}
    void showInfo(const Alert&) override {}
    AlertAnswer askQuestion(const Alert&) override { return AlertAnswer::Default; }

    // The number of decimals of amounts before the copy was read.
    long decimals() const { return mDecimals; }

private:
    long mDecimals;
    ScopedAlertPresenter mScope;
};

// The figures of the months before today's that read otherwise in `copy`
// after its home currency is changed to `newHome` and back by `changeHome`
// (whether the change took), rounded to `decimals`: accounts (property,
// debt, profit and loss) by id, then categories by id, each month by month.
// None when `newHome` is the home currency or no currency of the books, or
// when a change did not take. The copy keeps what the trip did to it.
std::vector<MovedMonth> MonthsMovedByHomeCurrencyTrip(CDocAccounting& copy, ObjectIdT newHome, long decimals,
                                                      const std::function<bool(ObjectIdT home)>& changeHome);

} // namespace ch
