#include "model/BookedAtItsDay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "model/BookingLookups.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CCurrencyRate.h"
#include "model/CDebit.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/ConversionCent.h"
#include "model/foundation/CDate.h"

namespace ch {
namespace {

// A difference of less than half a cent is the rounding of the lines.
constexpr double kNoDifference = 0.005;

// The rates of `currency` in the home currency valid from after `after` up
// to today that price the transaction `transaction`, oldest first.
std::vector<const CCurrencyRate*> RatesSince(const CCurrency& currency, ObjectIdT home, DateT after,
                                             ObjectIdT transaction)
{
    std::vector<const CCurrencyRate*> rates;
    const CNamedListArray* history = currency.Get_mHistoryList();
    const DateT today = CDate::GetNowAsDateT();
    for (ArrayIndexT i = 1; history && i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
        const auto* rate = static_cast<const CCurrencyRate*>(history->ObjectAt(i));
        if (rate && rate->Get_mCurrencyId() == home && rate->Get_mValidFrom() > after &&
            rate->Get_mValidFrom() <= today && rate->Get_mConversionQuantity() != 0 &&
            rate->Get_mConversionFactor() > 0.0 && rate->Prices(transaction) && !rate->KeptForAChange())
            rates.push_back(rate);
    }
    std::stable_sort(rates.begin(), rates.end(),
                     [](const CCurrencyRate* a, const CCurrencyRate* b) { return a->Get_mValidFrom() < b->Get_mValidFrom(); });
    return rates;
}

} // namespace

void ValueAtItsDay(CTransaction& copy)
{
    CDocAccounting* document = copy.Get_Document();
    const ObjectIdT home = booking::HomeCurrencyId(document);
    const DateT date = copy.Get_mDate();
    // Where no rate of its day is in the home currency, the copy converts
    // at the current rate, as a line typed for that day does; the value its
    // template was last typed at belongs to another day and would make two
    // copies of one day worth two amounts.
    bool revalued = false;
    for (CNamedListArray* list : {copy.GetDebitList(), copy.GetCreditList(), copy.GetExpenseTypeList()})
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            CDebit* line = LineAt(list, i);
            CCurrency* currency = line->Get_mCurrency() == home ? nullptr : line->Get_mCurrencyptr();
            if (!currency) continue;
            line->Put_mAmount(line->Get_mAmount(), currency);
            revalued = true;
        }
    if (!revalued) return;
    if (CCurrency* currency = copy.Get_mCurrencyId() == home ? nullptr : copy.Get_mCurrencyPtr())
        copy.Put_mLocalAmount(currency->BookingToLocal(copy.Get_mTotalAmount(), date, copy.Get_Id()));
    if (!CategoriesSayWhatItSettles(copy)) CategoryLinesTakeConversionCent(copy);
}

std::vector<LaterRateDifference> LaterRateDifferencesOf(CTransaction& booked)
{
    std::vector<LaterRateDifference> differences;
    CDocAccounting* document = booked.Get_Document();
    const ObjectIdT home = booking::HomeCurrencyId(document);
    const DateT date = booked.Get_mDate();
    if (date <= 0 || date >= CDate::GetNowAsDateT()) return differences;
    for (const auto& [list, side] : {std::pair{booked.GetDebitList(), 1.0}, std::pair{booked.GetCreditList(), -1.0}}) {
        for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
            CDebit* line = LineAt(list, i);
            if (!line->IsPosted()) continue;
            CNonVisual* object = line->Get_mAccountPtr();
            if (!object || object->Get_ObjectType() != type::kAccount) continue;
            auto* account = static_cast<CAccount*>(object);
            if (account->thisIsAProfitAndLossAccount() || account->Get_mCurrency() == home) continue;
            CCurrency* currency = account->Get_mCurrencyPtr();
            // Whatever currency the line was typed in, the account holds its
            // amount in its own, and a change of home currency and back
            // reckons that amount at the account's later rates: so must the
            // booking, or the change would move the months since.
            if (!currency || !currency->PricesItsDay(date, booked.Get_Id())) continue;
            // Signed as the account counts it: a property account's debit lowers it.
            const double sign = (account->thisIsAPropretyAccount() ? -1.0 : 1.0) * side;
            const double held = sign * account->LineAmountInOwnCurrency(*line);
            double worth = sign * line->Get_mLocalAmount();
            const CCurrencyRate* before = currency->GetRate(date, booked.Get_Id());
            const std::vector<const CCurrencyRate*> rates = RatesSince(*currency, home, date, booked.Get_Id());
            // Only where the history's rate of today is the current one: a
            // rate entered for a past day after today's changed the history
            // alone, and the account is worth its balance at the current rate.
            if (rates.empty() || rates.back()->Get_mConversionQuantity() != currency->Get_mConversionQuantity() ||
                rates.back()->Get_mConversionFactor() != currency->Get_mConversionFactor())
                continue;
            for (const CCurrencyRate* rate : rates) {
                const double value =
                    CCurrency::RoundAmount(held * rate->Get_mConversionFactor() / rate->Get_mConversionQuantity());
                const double difference = CCurrency::RoundAmount(value - worth);
                if (std::fabs(difference) > kNoDifference)
                    differences.push_back(
                        {account, currency, rate->Get_mValidFrom(),
                         before ? before->Get_mConversionQuantity() : rate->Get_mConversionQuantity(),
                         before ? before->Get_mConversionFactor() : rate->Get_mConversionFactor(),
                         rate->Get_mConversionQuantity(), rate->Get_mConversionFactor(), difference});
                worth = value;
                before = rate;
            }
        }
    }
    return differences;
}

namespace {

void Book(const LaterRateDifference& difference, double amount)
{
    difference.account->AdjustLocalBalance(amount, difference.quantityBefore, difference.quantity,
                                           difference.factorBefore, difference.factor, difference.currency,
                                           std::nullopt, true, difference.day);
}

} // namespace

void BookLaterRateDifferences(CTransaction& booked)
{
    for (const LaterRateDifference& difference : LaterRateDifferencesOf(booked)) Book(difference, difference.difference);
}

void BookChangedLaterRateDifferences(CTransaction& modified, const std::vector<LaterRateDifference>& before)
{
    // Per account and rate day, in the order the new form books them, then
    // what only the form before had.
    std::vector<LaterRateDifference> changes;
    auto add = [&changes](const LaterRateDifference& difference, double sign) {
        auto same = std::find_if(changes.begin(), changes.end(), [&](const LaterRateDifference& change) {
            return change.account == difference.account && change.day == difference.day;
        });
        if (same == changes.end()) {
            changes.push_back(difference);
            changes.back().difference = sign * difference.difference;
        } else {
            same->difference += sign * difference.difference;
        }
    };
    for (const LaterRateDifference& now : LaterRateDifferencesOf(modified)) add(now, 1.0);
    for (const LaterRateDifference& old : before) add(old, -1.0);
    for (const LaterRateDifference& change : changes) {
        const double amount = CCurrency::RoundAmount(change.difference);
        if (std::fabs(amount) > kNoDifference) Book(change, amount);
    }
}

void TakeBackLaterRateDifferences(const std::vector<LaterRateDifference>& before)
{
    for (const LaterRateDifference& difference : before) {
        const double amount = CCurrency::RoundAmount(-difference.difference);
        if (std::fabs(amount) > kNoDifference) Book(difference, amount);
    }
}

} // namespace ch
