/*
 * Works out which past monthly figures of a copy of the books read otherwise after its home
 * currency goes to another and straight back. monthlyFlows sums the home-currency value of each
 * account's and each category's lines by month, up to the month before the current one.
 * MonthsMovedByHomeCurrencyTrip takes that snapshot, calls changeHome to the new home and then
 * back to the old one, and takes a second snapshot. compared then lists every month whose rounded
 * figure differs: flows month by month, balances as running sums. QuietCopy keeps the number of
 * decimals from its construction and puts it back when destroyed.
 */
#include "model/HomeCurrencyTrip.h"

#include <map>
#include <utility>

#include "model/CAccount.h"
#include "model/CAccountArray.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CExpenseTypeArray.h"
#include "model/CPreference.h"
#include "model/foundation/CDate.h"
#include "model/foundation/AmountRounding.h"
#include "model/foundation/CDecimal.h"

namespace ch {

namespace {

using Month = long; // year * 100 + month

// Map key: the defaulted ordering compares the category flag first, so accounts (false) come
// before categories, each in id order.
struct Figured {
    bool category = false;
    ObjectIdT id = 0;
    auto operator<=>(const Figured&) const = default;
};

struct Flows {
    std::string name;
    bool flow = false;
    std::map<Month, double> byMonth;
};

// Each account's and category's sums of its lines month by month, in the
// home currency, up to the month before `thisMonth`.
std::map<Figured, Flows> monthlyFlows(const CDocAccounting& books, Month thisMonth)
{
    std::map<Figured, Flows> out;
    // Month is year * 100 + month, so a DateT divided by 100 gives it: 20240315 gives 202403.
    auto monthOf = [](DateT date) { return static_cast<Month>(date / 100); };
    const CNamedListArray& accounts = *books.mAccountList;
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(accounts.GetCount()); ++i) {
        const auto* account = dynamic_cast<const CAccount*>(accounts.ObjectAt(i));
        if (!account) continue;
        const bool flow = account->thisIsAProfitAndLossAccount();
        // Only profit-and-loss, property and debt accounts get an entry; any other account is left
        // out of both snapshots.
        if (!flow && !account->thisIsAPropretyAccount() && !account->thisIsADebtAccount()) continue;
        Flows& flows = out[{false, account->Get_Id()}];
        flows.name = account->Get_StringrefName();
        flows.flow = flow;
        // As the reports read them: debits less credits, a property
        // account's the other way round.
        const double sign = account->thisIsAPropretyAccount() ? -1.0 : 1.0;
        // Debits count +1 and credits -1, then times the account's sign: a debit of 50 on a
        // property account adds -50.
        for (const auto& [lines, side] : {std::pair{account->Get_mDebitlist(), 1.0}, {account->Get_mCreditList(), -1.0}}) {
            if (!lines) continue;
            for (ArrayIndexT j = 1; j <= static_cast<ArrayIndexT>(lines->GetCount()); ++j) {
                const auto* line = static_cast<const CDebit*>(lines->ObjectAt(j));
                // Lines of the current month or later are left out, so only finished months are
                // compared.
                if (!line || monthOf(line->Get_mDate()) >= thisMonth) continue;
                flows.byMonth[monthOf(line->Get_mDate())] += sign * side * line->Get_mLocalAmount();
            }
        }
    }
    const CNamedListArray& categories = *books.mExpenseTypeList;
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(categories.GetCount()); ++i) {
        const auto* category = dynamic_cast<const CExpenseType*>(categories.ObjectAt(i));
        // A category with a bookings list but no lines still gets an entry, with no months;
        // compared skips it.
        if (!category || !category->Get_mBookings()) continue;
        Flows& flows = out[{true, category->Get_Id()}];
        flows.name = category->Get_StringrefName();
        flows.flow = true;
        const CNamedListArray& lines = *category->Get_mBookings();
        for (ArrayIndexT j = 1; j <= static_cast<ArrayIndexT>(lines.GetCount()); ++j) {
            const CNonVisual* line = lines.ObjectAt(j);
            if (!line || monthOf(line->Get_SortDate()) >= thisMonth) continue;
            flows.byMonth[monthOf(line->Get_SortDate())] += line->Get_Amount();
        }
    }
    return out;
}

Month nextMonth(Month month)
{
    // From the month's first day: 202412 becomes 20241201, whose next month's first day divided by
    // 100 gives 202501.
    return static_cast<Month>(CDate::GetFirstDayOfNextMonth(static_cast<DateT>(month * 100 + 1)) / 100);
}

DateT lastDayOf(Month month)
{
    return CDate::GetLastDayOfMonth(static_cast<DateT>(month * 100 + 1));
}

// The months whose figure reads otherwise in `after` than in `before`.
std::vector<MovedMonth> compared(const std::map<Figured, Flows>& before, const std::map<Figured, Flows>& after,
                                 Month thisMonth, long decimals)
{
    // As the reports show them; -0.00 reads 0.00.
    auto shown = [&](double amount) { return roundedAmount(amount, static_cast<int>(decimals)) + 0.0; };
    // A figure missing after the trip is compared against this empty one, so each of its months
    // reads 0 after.
    static const Flows none;
    std::vector<MovedMonth> moved;
    for (const auto& [figured, was] : before) {
        const auto found = after.find(figured);
        const Flows& is = found == after.end() ? none : found->second;
        // first holds the sum before the trip and second the sum after it; a month present on one
        // side only reads 0 on the other.
        std::map<Month, std::pair<double, double>> months;
        for (const auto& [month, sum] : was.byMonth) months[month].first = sum;
        for (const auto& [month, sum] : is.byMonth) months[month].second = sum;
        if (months.empty()) continue;
        auto tell = [&](Month month, double now, double then) {
            if (shown(now) != shown(then))
                moved.push_back({figured.category, figured.id, was.name, was.flow, lastDayOf(month), shown(now), shown(then)});
        };
        if (was.flow) {
            for (const auto& [month, sums] : months) tell(month, sums.first, sums.second);
            continue;
        }
        // A balance reads at every month's end from its first line on.
        double now = 0.0, then = 0.0;
        auto next = months.begin();
        // Every month from the first line's month to the one before the current month is reported,
        // with or without lines, so a change is carried forward. Lines in 202401 and 202403 with
        // the current month 202405 give 202401 to 202404, and March and April hold both.
        for (Month month = months.begin()->first; month < thisMonth; month = nextMonth(month)) {
            if (next != months.end() && next->first == month) {
                now += next->second.first;
                then += next->second.second;
                ++next;
            }
            tell(month, now, then);
        }
    }
    return moved;
}

} // namespace

// mDecimals is declared before mScope, so the decimals are read before the scope is set up.
QuietCopy::QuietCopy() : mDecimals(CDecimal::getNrOfDecimals()), mScope(*this) {}

QuietCopy::~QuietCopy() { CDecimal::putNrOfDecimals(mDecimals); }

std::vector<MovedMonth> MonthsMovedByHomeCurrencyTrip(CDocAccounting& copy, ObjectIdT newHome, long decimals,
                                                      const std::function<bool(ObjectIdT home)>& changeHome)
{
    CNonVisual* current = nullptr;
    const ObjectIdT home = copy.Get_HomeCurrency(current);
    // No preferences, the same home, or an id that names no currency of the books gives an empty
    // result.
    if (!copy.mPreference || newHome == home || !copy.GetCurrencyForId(newHome)) return {};
    const Month thisMonth = static_cast<Month>(CDate::GetNowAsDateT() / 100);
    const std::map<Figured, Flows> before = monthlyFlows(copy, thisMonth);
    // The change back is tried only if the first change took; either failing returns nothing and
    // leaves the copy as the calls left it.
    if (!changeHome(newHome) || !changeHome(home)) return {};
    return compared(before, monthlyFlows(copy, thisMonth), thisMonth, decimals);
}

} // namespace ch
