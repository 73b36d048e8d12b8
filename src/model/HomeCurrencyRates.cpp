#include "model/HomeCurrencyRates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "model/BookingLookups.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CCurrencyRate.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/SettledSum.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CLocalize.h"

namespace ch {
namespace {

// A difference of less than half a cent is the rounding of the lines.
constexpr double kNoDifference = 0.005;

// The rate of `currency` that applies at the date to the transaction, when
// it is expressed in `in`.
const CCurrencyRate* RateIn(const CCurrency& currency, ObjectIdT in, DateT date, ObjectIdT transaction)
{
    const CCurrencyRate* rate = currency.GetRate(date, transaction);
    if (!rate || rate->Get_mCurrencyId() != in || rate->Get_mConversionQuantity() == 0 ||
        rate->Get_mConversionFactor() <= 0.0)
        return nullptr;
    return rate;
}

} // namespace

void BookRateDifference(CAccount& account, double delta, QtyT quantityBefore, QtyT quantityAfter,
                        double factorBefore, double factorAfter, CCurrency* currency, TextRef homeName, DateT date)
{
    if (!currency) return;
    CDocAccounting* document = account.Get_Document();
    const std::string symbol(currency->Get_ShortStringRefName());
    const CCurrency* base = booking::FindCurrency(document, currency->Get_mBaseCurrency());
    const std::string baseSymbol = base ? std::string(base->Get_ShortStringRefName()) : std::string();
    const std::string home = homeName ? std::string(*homeName) : baseSymbol;
    auto number = [](const char* format, auto value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, value);
        return std::string(buffer);
    };
    char heading[kNameSize] = {};
    std::string description = CLocalize::LocalizedName("CONVDESC", heading);
    description += "\r " + number("%i", static_cast<int>(quantityBefore)) + " " + symbol + " = " +
                   number("%f", factorBefore) + " " + home;
    description += "\r After :  " + number("%i", static_cast<int>(quantityAfter)) + " " + symbol + " = " +
                   number("%f", factorAfter) + " " + baseSymbol;
    // Booked settled: the home balance it comes from carries the binary
    // error of the order its lines were added in, and a fluctuation on a
    // half cent would round one way live and the other on the books read
    // again.
    CTransaction::makeCurrencyAdjustmentTransaction(&account, SettledSum(delta), document,
                                                    account.thisIsAPropretyAccount(), description, currency, date);
}

double OldHomeInNewHome(const CCurrency& oldHome, const CCurrency& newHome, DateT date, ObjectIdT transaction)
{
    // The new home currency priced in the old one (entered while the old
    // one was home), or the old one priced in the new (kept from the time
    // the new one was home before): the later of the two is the day's.
    const CCurrencyRate* newInOld = RateIn(newHome, oldHome.Get_Id(), date, transaction);
    const CCurrencyRate* oldInNew = RateIn(oldHome, newHome.Get_Id(), date, transaction);
    if (oldInNew && (!newInOld || oldInNew->Get_mValidFrom() > newInOld->Get_mValidFrom()))
        return oldInNew->Get_mConversionFactor() / oldInNew->Get_mConversionQuantity();
    if (newInOld) return newInOld->Get_mConversionQuantity() / newInOld->Get_mConversionFactor();
    return newHome.ConvertToForeign(1.0, 0, false);
}

namespace {

// A rate an account's currency was worth in the new home currency from a
// day on, for the bookings numbered from `transactionFrom`.
struct DayRate {
    DateT from = 0;
    QtyT quantity = 1;
    double factor = 0.0;
    std::int32_t transactionFrom = 0;
};

// Books on `account`, kept in `currency`, the difference of each of the
// rates (ascending by day): what the lines dated before the rate hold, each
// at the latest rate since its day that prices its transaction, less what
// they are worth. A line `pricedOnItsDay` refuses is worth what it was
// booked at.
template <class PricedOnItsDay>
void BookDifferencesOf(CAccount& account, CCurrency& currency, const std::vector<DayRate>& rates,
                       PricedOnItsDay pricedOnItsDay)
{
    if (rates.empty()) return;
    const double sign = account.thisIsAPropretyAccount() ? -1.0 : 1.0;
    // Whether each line is priced on its day does not depend on the rate
    // reckoned: asked once a line, not once a line and a rate. Asked when
    // the line is first met, so that the rate difference booked below for
    // an earlier rate is asked too, and is not taken for a line no rate
    // prices at the next.
    std::unordered_map<const CDebit*, bool> priced;
    auto isPriced = [&](const CDebit* line) {
        auto known = priced.find(line);
        if (known == priced.end()) known = priced.emplace(line, pricedOnItsDay(*line)).first;
        return known->second;
    };
    const DayRate* before = nullptr;
    for (std::size_t k = 0; k < rates.size(); ++k) {
        const DayRate& rate = rates[k];
        // What the lines dated before the rate hold, by the rate they are
        // worth at after it: the latest since their day that prices their
        // transaction. A line no such rate prices is worth what it was
        // booked at. And what they are worth now; the differences booked
        // for earlier rates are among them.
        std::map<std::size_t, double> heldAt;
        double unpriced = 0.0, worth = 0.0;
        for (const auto& [list, side] : {std::pair{account.Get_mDebitlist(), 1.0}, std::pair{account.Get_mCreditList(), -1.0}}) {
            for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) {
                auto* line = static_cast<CDebit*>(list->ObjectAt(i));
                if (!line || line->Get_mDate() >= rate.from) continue;
                const double lineWorth = sign * side * line->Get_mLocalAmount();
                worth += lineWorth;
                std::size_t at = k + 1;
                const bool onItsDay = isPriced(line);
                for (std::size_t j = k + 1; onItsDay && j-- > 0 && rates[j].from > line->Get_mDate();)
                    if (rates[j].transactionFrom <= line->Get_mTransactionId()) {
                        at = j;
                        break;
                    }
                if (at > k) unpriced += lineWorth;
                else heldAt[at] += sign * side * account.LineAmountInOwnCurrency(*line);
            }
        }
        // Settled: the lists hold their lines in another order once the
        // books are read again, and a value on a half cent would round one
        // way live and the other after a replay.
        double value = SettledSum(unpriced);
        for (const auto& [at, held] : heldAt)
            value += CCurrency::RoundAmount(SettledSum(held) * rates[at].factor / rates[at].quantity);
        const double difference = CCurrency::RoundAmount(value - SettledSum(worth));
        if (std::fabs(difference) > kNoDifference) {
            const DayRate& earlier = before ? *before : rate;
            BookRateDifference(account, difference, earlier.quantity, rate.quantity, earlier.factor, rate.factor,
                               &currency, std::nullopt, rate.from);
        }
        before = &rate;
    }
}

DayRate DayRateOf(const CCurrencyRate& rate)
{
    return {rate.Get_mValidFrom(), rate.Get_mConversionQuantity(), rate.Get_mConversionFactor(),
            rate.Get_mTransactionFrom()};
}

} // namespace

void BookRateDifferencesOfTheirDays(CAccount& account, CCurrency& currency, ObjectIdT newHome)
{
    const CNamedListArray* history = currency.Get_mHistoryList();
    if (!history) return;
    const DateT today = CDate::GetNowAsDateT();
    std::vector<DayRate> rates;
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
        const auto* rate = static_cast<const CCurrencyRate*>(history->ObjectAt(i));
        // Today's rate is the one the account's balance is worth now: what
        // it differs by is today's remainder.
        if (rate && rate->Get_mCurrencyId() == newHome && rate->Get_mValidFrom() < today &&
            rate->Get_mConversionQuantity() != 0)
            rates.push_back(DayRateOf(*rate));
    }
    std::stable_sort(rates.begin(), rates.end(), [](const DayRate& a, const DayRate& b) { return a.from < b.from; });
    // A line of a day no rate between the two currencies prices was
    // converted at the current rate, as it was when typed at home: the later
    // rates of the history never valued it, and move no past month for it.
    const CCurrency* home = booking::FindCurrency(account.Get_Document(), newHome);
    BookDifferencesOf(account, currency, rates, [&](const CDebit& line) {
        return !home || RateIn(currency, newHome, line.Get_mDate(), line.Get_mTransactionId()) ||
               RateIn(*home, currency.Get_Id(), line.Get_mDate(), line.Get_mTransactionId());
    });
}

bool ValuedThroughTheHomeCurrency(const CAccount& account, const CCurrency& currency, ObjectIdT oldHome,
                                  ObjectIdT newHome)
{
    const ObjectIdT id = currency.Get_Id();
    const ObjectIdT base = currency.Get_mBaseCurrency();
    if (currency.Get_mCurrencyType() != currency_type::kCurrency || id == oldHome || id == newHome ||
        (base != oldHome && base != newHome) || account.thisIsAProfitAndLossAccount())
        return false;
    // Its first rate, before today (the change writes one of today), prices
    // every line: a line before it was valued at a rate the history no
    // longer holds, and its rate difference stays as it was converted.
    const CNamedListArray* history = currency.Get_mHistoryList();
    DateT first = 0;
    for (ArrayIndexT i = 1; history && i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
        const auto* rate = static_cast<const CCurrencyRate*>(history->ObjectAt(i));
        if (rate && (first == 0 || rate->Get_mValidFrom() < first)) first = rate->Get_mValidFrom();
    }
    if (first == 0 || first >= CDate::GetNowAsDateT()) return false;
    for (const CNamedListArray* list : {account.Get_mDebitlist(), account.Get_mCreditList()})
        for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) {
            const auto* line = static_cast<const CDebit*>(list->ObjectAt(i));
            if (line && line->Get_mDate() < first) return false;
        }
    return true;
}

void BookRateDifferencesThroughTheFormerHome(CAccount& account, CCurrency& currency, const CCurrency& oldHome,
                                             const CCurrency& newHome, double current)
{
    const DateT today = CDate::GetNowAsDateT();
    const ObjectIdT oldId = oldHome.Get_Id(), newId = newHome.Get_Id();
    // The account's value moves on the days of the currency's own rates and
    // on those of the rates between the two homes, today's too: a rate
    // difference of today was one before the change.
    std::vector<DateT> days;
    auto daysOf = [&](const CCurrency& of, ObjectIdT in) {
        const CNamedListArray* rates = of.Get_mHistoryList();
        for (ArrayIndexT i = 1; rates && i <= static_cast<ArrayIndexT>(rates->GetCount()); ++i) {
            const auto* rate = static_cast<const CCurrencyRate*>(rates->ObjectAt(i));
            if (rate && rate->Get_mCurrencyId() == in && rate->Get_mValidFrom() > 0 && rate->Get_mValidFrom() <= today)
                days.push_back(rate->Get_mValidFrom());
        }
    };
    daysOf(currency, oldId);
    daysOf(currency, newId);
    daysOf(newHome, oldId);
    daysOf(oldHome, newId);
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    // One unit of the currency in the new home on the day, for the
    // transaction, and the later of the rates that make it: its own rate
    // where it is priced in the new home (kept from a time that was home);
    // otherwise its rate in the former home at the rate of the day between
    // the two, the later of those either keeps of the other, or the current
    // one without, as the lines were converted.
    struct Worth {
        double perUnit = 0.0;
        std::int32_t transactionFrom = 0;
    };
    auto worthOn = [&](DateT day, ObjectIdT transaction) -> std::optional<Worth> {
        const CCurrencyRate* own = currency.GetRate(day, transaction);
        if (!own || own->Get_mConversionQuantity() == 0 || own->Get_mConversionFactor() <= 0.0) return std::nullopt;
        const double ownPerUnit = own->Get_mConversionFactor() / own->Get_mConversionQuantity();
        if (own->Get_mCurrencyId() == newId) return Worth{ownPerUnit, own->Get_mTransactionFrom()};
        if (own->Get_mCurrencyId() != oldId) return std::nullopt;
        const CCurrencyRate* newInOld = RateIn(newHome, oldId, day, transaction);
        const CCurrencyRate* oldInNew = RateIn(oldHome, newId, day, transaction);
        if (oldInNew && (!newInOld || oldInNew->Get_mValidFrom() > newInOld->Get_mValidFrom()))
            return Worth{ownPerUnit * oldInNew->Get_mConversionFactor() / oldInNew->Get_mConversionQuantity(),
                         std::max(own->Get_mTransactionFrom(), oldInNew->Get_mTransactionFrom())};
        if (newInOld)
            return Worth{ownPerUnit * newInOld->Get_mConversionQuantity() / newInOld->Get_mConversionFactor(),
                         std::max(own->Get_mTransactionFrom(), newInOld->Get_mTransactionFrom())};
        // Without a rate of the day between the two, the lines were
        // converted at the current one.
        return Worth{ownPerUnit * current, own->Get_mTransactionFrom()};
    };
    std::vector<DayRate> rates;
    for (DateT day : days)
        if (const std::optional<Worth> worth = worthOn(day, 0))
            rates.push_back({day, 1, worth->perUnit, worth->transactionFrom});
    // A line of a day without such a rate was converted at the current one.
    BookDifferencesOf(account, currency, rates, [&](const CDebit& line) {
        return worthOn(line.Get_mDate(), line.Get_mTransactionId()).has_value() ||
               RateIn(newHome, currency.Get_Id(), line.Get_mDate(), line.Get_mTransactionId());
    });
}

void KeepRatesOfABookingNumberedAgain(CDocAccounting& books, ObjectIdT was, ObjectIdT now)
{
    if (was <= 0 || now <= was || !books.mCurrencyList) return;
    // Whether a booking other than the one back holds a number from `from`
    // on, below its new one.
    auto bookedFrom = [&](ObjectIdT from) {
        for (const CNamedListArray* list : {books.mTransactionList.get(), books.mUnlinkedList.get()})
            for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i)
                if (const CNonVisual* other = list->ObjectAt(i);
                    other && other->Get_Id() >= from && other->Get_Id() < now)
                    return true;
        return false;
    };
    const CNamedListArray& currencies = *books.mCurrencyList;
    for (ArrayIndexT c = 1; c <= static_cast<ArrayIndexT>(currencies.GetCount()); ++c) {
        const auto* currency = dynamic_cast<const CCurrency*>(currencies.ObjectAt(c));
        const CNamedListArray* history = currency ? currency->Get_mHistoryList() : nullptr;
        for (ArrayIndexT i = 1; history && i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
            auto* rate = static_cast<CCurrencyRate*>(history->ObjectAt(i));
            if (rate && rate->Get_mTransactionFrom() > was && rate->Get_mTransactionFrom() <= now &&
                !bookedFrom(rate->Get_mTransactionFrom()))
                rate->Put_mTransactionFrom(static_cast<std::int32_t>(now + 1));
        }
    }
}

bool CutBookingCanTakeItsNumberBack(const CDocAccounting& books, ObjectIdT was)
{
    if (was <= 0) return false;
    for (const CNamedListArray* list : {books.mTransactionList.get(), books.mUnlinkedList.get(), books.mRecurringList.get()})
        for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i)
            if (const CNonVisual* other = list->ObjectAt(i); other && other->Get_Id() == was) return false;
    return true;
}

} // namespace ch
