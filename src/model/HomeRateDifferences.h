#pragma once
// An own account kept in a third currency (neither the old nor the new home
// currency) is worth, at a change of home currency, its value in the former
// home currency at the rate of each day between the two homes. Its lines,
// converted at the rate of their own days, do not follow that rate when it
// moves: on each day it moves, the account takes the difference, as it
// would take one of its own currency's rate. A change the other way later
// takes such a difference back where it nets it to nothing.

#include <map>
#include <unordered_map>
#include <vector>

#include "model/CNonVisual.h"

namespace ch {

class CAccount;
class CCurrency;
class CDebit;
class CDocAccounting;

class HomeRateDifferences {
public:
    // Notes what each line on such an account is worth in `oldHome`, before
    // any transaction is converted.
    HomeRateDifferences(const CDocAccounting& books, const CCurrency& oldHome, const CCurrency& newHome);

    // Once the transactions are converted and before the currencies are:
    // reckons each account's difference on each day up to today that the
    // rate between the two homes changes. A rate difference of the account
    // of that day that the difference would bring to nothing, within what
    // converting the lines to the cent there and back moved them by, goes to
    // nothing instead (the change the other way booked it). So on a day
    // only a rate of a currency the two weigh each other through moves
    // them, which takes back such a difference and books none of its own.
    void Reckon();

    // Books the account's differences, once the new currency is home and
    // before the account brings its lines to its balance's value.
    void Book(CAccount& account) const;

private:
    struct Difference {
        DateT day = 0;
        double amount = 0.0;
        double unitBefore = 0.0, unitAfter = 0.0;
    };
    const CCurrency& mOldHome;
    const CCurrency& mNewHome;
    std::vector<CAccount*> mAccounts;
    std::unordered_map<const CDebit*, double> mFormerValue;
    std::map<const CAccount*, std::vector<Difference>> mDifferences;
};

} // namespace ch
