#include "model/HomeRateDifferences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>

#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CCurrencyRate.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/HomeCurrencyRates.h"
#include "model/SettledSum.h"
#include "model/foundation/CDate.h"

namespace ch {
namespace {

// A difference of less than half a cent is the rounding of the lines.
constexpr double kNoDifference = 0.005;

template <class Each>
void EachLine(const CAccount& account, Each each)
{
    for (const auto& [list, side] : {std::pair{account.Get_mDebitlist(), 1.0}, std::pair{account.Get_mCreditList(), -1.0}})
        for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i)
            if (auto* line = static_cast<CDebit*>(list->ObjectAt(i))) each(*line, side);
}

// What a difference may have moved by, rounded to the cent in the other
// home and converted back to the cent at `rate` (one unit of that home in
// this one): half a cent of that home's, carried through the rate, and half
// a cent of this one's.
double DriftThereAndBack(double rate)
{
    return kNoDifference * (1.0 + std::fabs(rate));
}

// A value without an amount, as a rate difference books on its account.
bool ValueOnly(const CDebit& line)
{
    return std::fabs(line.Get_mAmount()) < kNoDifference && std::fabs(line.Get_mLocalAmount()) >= kNoDifference;
}

// Takes the transaction's values to nothing; the change deletes it then.
void WorthNothingFromNow(CTransaction& transaction)
{
    for (CNamedListArray* list :
         {transaction.GetDebitList(), transaction.GetCreditList(), transaction.GetExpenseTypeList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            CDebit* line = LineAt(list, i);
            line->PutNewHomeAmount(0.0);
            if (line->Get_mAmount() != 0.0) line->KeepAmountInCurrency(line->Get_mCurrency(), 0.0);
        }
    transaction.Put_mLocalAmount(0.0);
}

} // namespace

HomeRateDifferences::HomeRateDifferences(const CDocAccounting& books, const CCurrency& oldHome,
                                         const CCurrency& newHome)
    : mOldHome(oldHome), mNewHome(newHome)
{
    const CNamedListArray* accounts = books.mAccountList.get();
    for (ArrayIndexT i = 1; accounts && i <= static_cast<ArrayIndexT>(accounts->GetCount()); ++i) {
        CNonVisual* object = accounts->ObjectAt(i);
        if (!object || object->Get_ObjectType() != type::kAccount) continue;
        auto* account = static_cast<CAccount*>(object);
        if (account->thisIsAProfitAndLossAccount()) continue;
        const CCurrency* kept = account->Get_mCurrencyPtr();
        if (!kept || kept->Get_mCurrencyType() != currency_type::kCurrency || kept->Get_Id() == oldHome.Get_Id() ||
            kept->Get_Id() == newHome.Get_Id())
            continue;
        mAccounts.push_back(account);
        EachLine(*account, [&](const CDebit& line, double) { mFormerValue[&line] = line.Get_mLocalAmount(); });
    }
}

void HomeRateDifferences::Reckon()
{
    if (mAccounts.empty()) return;
    const ObjectIdT newId = mNewHome.Get_Id();
    // The days the rate between the two homes may move, today's too: the
    // account's value today is its balance at today's rate. Where the two
    // weigh each other through a third currency, its rate days move them as
    // much as theirs: a difference an earlier change booked on such a day
    // is taken back there, whichever way the books come home.
    const RateDaysBetweenHomes rateDays = RateDaysBetween(mOldHome, mNewHome, CDate::GetNowAsDateT());
    const std::vector<DateT>& days = rateDays.days;
    if (days.empty()) return;
    auto rateOn = [&](DateT day, ObjectIdT transaction) {
        return OldHomeInNewHome(mOldHome, mNewHome, day, transaction);
    };
    // A line booked once every rate was entered takes the day's rate, and
    // such lines are added up once, in the order of their days; the others
    // are reckoned one by one.
    const std::int32_t latestFrom = rateDays.latestFrom;
    for (CAccount* account : mAccounts) {
        const double sign = account->thisIsAPropretyAccount() ? -1.0 : 1.0;
        const CCurrency* kept = account->Get_mCurrencyPtr();
        // Each line with what it was worth in the former home and the rate
        // it was converted at. A line of a day no rate of that day prices
        // the one home in the other (between the two, or through others)
        // was converted at the current rate, as it was booked: no later rate
        // moves it. So with a line of a day before every rate of the
        // account's own currency: it is worth that currency's current rate
        // in any home, and the rates between the homes never moved it.
        struct Held {
            const CDebit* line;
            double former;
            double atItsDay;
        };
        std::vector<Held> held;
        EachLine(*account, [&](const CDebit& line, double side) {
            const auto former = mFormerValue.find(&line);
            const ObjectIdT transaction = line.Get_mTransactionId();
            if (former == mFormerValue.end() ||
                !OldHomePricedInNewHomeOnTheDay(mOldHome, mNewHome, line.Get_mDate(), transaction) ||
                (kept && !kept->GetRate(line.Get_mDate(), transaction)))
                return;
            held.push_back({&line, sign * side * former->second, rateOn(line.Get_mDate(), transaction)});
        });
        // In one order live and after the books are read again.
        std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
            const DateT da = a.line->Get_mDate(), db = b.line->Get_mDate();
            if (da != db) return da < db;
            if (a.line->Get_mTransactionId() != b.line->Get_mTransactionId())
                return a.line->Get_mTransactionId() < b.line->Get_mTransactionId();
            return a.former < b.former;
        });
        auto atTheDaysRate = [&](const Held& line) { return line.line->Get_mTransactionId() >= latestFrom; };
        std::vector<DateT> commonDays{0};
        std::vector<double> commonFormer{0.0}, commonConverted{0.0};
        // The lowest and highest rate the lines before each were converted at.
        std::vector<double> commonLow{0.0}, commonHigh{0.0};
        std::vector<const Held*> oneByOne;
        for (const Held& line : held) {
            if (!atTheDaysRate(line)) {
                oneByOne.push_back(&line);
                continue;
            }
            commonDays.push_back(line.line->Get_mDate());
            commonFormer.push_back(commonFormer.back() + line.former);
            commonConverted.push_back(commonConverted.back() + line.former * line.atItsDay);
            const bool first = commonDays.size() == 2;
            commonLow.push_back(first ? line.atItsDay : std::min(commonLow.back(), line.atItsDay));
            commonHigh.push_back(first ? line.atItsDay : std::max(commonHigh.back(), line.atItsDay));
        }
        double goneFormer = 0.0, goneConverted = 0.0;
        // One unit of the account's currency in the new home on the day, as
        // the difference's description tells it.
        auto unitOn = [&](DateT day) {
            const CCurrencyRate* rate = kept ? kept->GetRate(day) : nullptr;
            if (!rate || rate->Get_mConversionQuantity() == 0) return 0.0;
            const double perUnit = rate->Get_mConversionFactor() / rate->Get_mConversionQuantity();
            return rate->Get_mCurrencyId() == newId ? perUnit : perUnit * rateOn(day, 0);
        };
        DateT previous = days.front();
        std::set<const CTransaction*> takenBack;
        std::vector<Difference>& differences = mDifferences[account];
        double booked = 0.0;
        int reckoned = 0;
        for (DateT day : days) {
            const DateT dayBefore = previous;
            previous = day;
            // What the rate moved the lines before the day by since their own.
            const std::size_t before =
                std::lower_bound(commonDays.begin() + 1, commonDays.end(), day) - commonDays.begin() - 1;
            const double dayRate = rateOn(day, 0);
            double moved = dayRate * (commonFormer[before] - goneFormer) - (commonConverted[before] - goneConverted);
            // A line's value rounded on the way out parts the two
            // differences by at most half a cent times how far the day's
            // rate is from the one it came back at.
            double drift = before == 0 ? 0.0
                                       : kNoDifference * static_cast<double>(before) *
                                             std::max(std::fabs(dayRate - commonLow[before]),
                                                      std::fabs(dayRate - commonHigh[before]));
            for (const Held* line : oneByOne)
                if (line->line->Get_mDate() < day && !takenBack.contains(line->line->Get_mTransactionPtr())) {
                    moved += line->former * (rateOn(day, line->line->Get_mTransactionId()) - line->atItsDay);
                    drift += kNoDifference * std::fabs(rateOn(day, line->line->Get_mTransactionId()) - line->atItsDay);
                }
            const double difference = CCurrency::RoundAmount(CCurrency::RoundAmount(SettledSum(moved)) - SettledSum(booked));
            if (std::fabs(difference) <= kNoDifference) continue;
            booked += difference;
            ++reckoned;
            // A change the other way booked this day's difference the other
            // way round: both go. Looked for by id: the lists hold their
            // lines in another order once the books are read again.
            std::map<ObjectIdT, std::pair<CTransaction*, double>> ofTheDay;
            EachLine(*account, [&](const CDebit& line, double side) {
                CTransaction* transaction = line.Get_mTransactionPtr();
                if (line.Get_mDate() == day && transaction && kept && line.Get_mCurrency() == kept->Get_Id() &&
                    ValueOnly(line) && transaction->IsRateDifference() && !takenBack.contains(transaction)) {
                    auto& [which, worth] = ofTheDay[transaction->Get_Id()];
                    which = transaction;
                    worth += sign * side * line.Get_mLocalAmount();
                }
            });
            // The two part by that, by the rounding of this difference and
            // of each the way out booked up to this day, to the cent there
            // and back: a cent or so apart, they are one difference all the
            // same, and both go (the lines carry what is left of it as they
            // were converted).
            const double apart = drift + reckoned * DriftThereAndBack(dayRate) + kNoDifference;
            auto offBy = [&](const auto& each) { return std::fabs(CCurrency::RoundAmount(each.second.second + difference)); };
            const auto undone = std::min_element(ofTheDay.begin(), ofTheDay.end(),
                                                 [&](const auto& a, const auto& b) { return offBy(a) < offBy(b); });
            if (undone != ofTheDay.end() && offBy(*undone) <= apart) {
                WorthNothingFromNow(*undone->second.first);
                takenBack.insert(undone->second.first);
                // Its lines, of this day, move nothing on the later days.
                for (const Held& line : held)
                    if (line.line->Get_mTransactionPtr() == undone->second.first && atTheDaysRate(line)) {
                        goneFormer += line.former;
                        goneConverted += line.former * line.atItsDay;
                    }
                continue;
            }
            // A day no rate between the two homes falls on takes back what
            // an earlier change booked, and books nothing of its own: the
            // books at home never valued the account by the rates through
            // which the two weigh each other, and its later days, or today's
            // remainder, take the move as before.
            if (!rateDays.Between(day)) {
                booked -= difference;
                --reckoned;
                continue;
            }
            differences.push_back({day, difference, unitOn(dayBefore), unitOn(day)});
        }
    }
}

void HomeRateDifferences::Book(CAccount& account) const
{
    const auto found = mDifferences.find(&account);
    if (found == mDifferences.end()) return;
    CCurrency* kept = account.Get_mCurrencyPtr();
    for (const Difference& difference : found->second)
        BookRateDifference(account, difference.amount, 1, 1, difference.unitBefore, difference.unitAfter, kept,
                           std::nullopt, difference.day);
}

} // namespace ch
