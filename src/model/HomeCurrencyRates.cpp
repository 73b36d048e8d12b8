#include "model/HomeCurrencyRates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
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
#include "model/foundation/CDecimal.h"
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

// The same, when it is a rate of that day: not one a change kept for the
// lines it converted at the current rate.
const CCurrencyRate* RateOfTheDayIn(const CCurrency& currency, ObjectIdT in, DateT date, ObjectIdT transaction)
{
    const CCurrencyRate* rate = RateIn(currency, in, date, transaction);
    return rate && !rate->KeptForAChange() ? rate : nullptr;
}

// The latest rate of `currency` of the day that prices the transaction, not
// one a change kept for the lines it converted at the current rate.
const CCurrencyRate* OwnRateOfTheDay(const CCurrency& currency, DateT date, ObjectIdT transaction)
{
    // Found by halving; a kept one in front of it, seldom met, by a walk.
    const CCurrencyRate* found = currency.GetRate(date, transaction);
    if (!found || !found->KeptForAChange()) return found;
    const CNamedListArray* history = currency.Get_mHistoryList();
    const CCurrencyRate* latest = nullptr;
    for (ArrayIndexT i = 1; history && i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
        const auto* rate = static_cast<const CCurrencyRate*>(history->ObjectAt(i));
        if (!rate || rate->KeptForAChange() || rate->Get_mValidFrom() > date ||
            (transaction > 0 && !rate->Prices(transaction)))
            continue;
        if (!latest || rate->Get_mValidFrom() > latest->Get_mValidFrom()) latest = rate;
    }
    return latest;
}

// One unit of `currency` on the day in the home currency: its rate of the
// day, times that of the currency the rate is given in, and so on, up to a
// currency without a rate of the day (or one met before), which counts at
// its current value. Rates of the day are what the books keep as they were;
// current values all move by one factor at a change of home currency. So
// two home currencies weighed by this measure on the way out are weighed
// by the same on the way back, through whatever currencies they went.
double WorthOnTheDay(const CCurrency& currency, DateT date, ObjectIdT transaction)
{
    const CDocAccounting* books = currency.Get_Document();
    std::vector<const CCurrency*> met{&currency};
    const CCurrency* at = &currency;
    double worth = 1.0;
    while (const CCurrencyRate* rate = OwnRateOfTheDay(*at, date, transaction)) {
        if (rate->Get_mConversionQuantity() == 0 || rate->Get_mConversionFactor() <= 0.0) break;
        const CCurrency* in = booking::FindCurrency(books, rate->Get_mCurrencyId());
        if (!in || in->Get_mCurrencyType() != currency_type::kCurrency ||
            std::find(met.begin(), met.end(), in) != met.end())
            break;
        worth *= rate->Get_mConversionFactor() / rate->Get_mConversionQuantity();
        met.push_back(in);
        at = in;
    }
    return worth * at->ConvertToLocal(1.0, 0, false);
}

// One unit of `oldHome` in `newHome` on the day, where a rate of that day
// tells it: see OldHomeInNewHome. None where it would be today's rate, nor,
// without `keptToo`, where it is the rate a change kept.
std::optional<double> OldHomeInNewHomeOfTheDay(const CCurrency& oldHome, const CCurrency& newHome, DateT date,
                                               ObjectIdT transaction, bool keptToo = true)
{
    // The new home currency priced in the old one (entered while the old
    // one was home), or the old one priced in the new (kept from the time
    // the new one was home before): the later of the two is the day's.
    const CCurrencyRate* newInOld = RateOfTheDayIn(newHome, oldHome.Get_Id(), date, transaction);
    const CCurrencyRate* oldInNew = RateOfTheDayIn(oldHome, newHome.Get_Id(), date, transaction);
    if (oldInNew && (!newInOld || oldInNew->Get_mValidFrom() > newInOld->Get_mValidFrom()))
        return oldInNew->Get_mConversionFactor() / oldInNew->Get_mConversionQuantity();
    if (newInOld) return newInOld->Get_mConversionQuantity() / newInOld->Get_mConversionFactor();
    // Neither priced in the other on the day: each weighed by its rates of
    // the day through the currencies they are given in.
    if (OwnRateOfTheDay(oldHome, date, transaction) || OwnRateOfTheDay(newHome, date, transaction)) {
        const double oldWorth = WorthOnTheDay(oldHome, date, transaction);
        const double newWorth = WorthOnTheDay(newHome, date, transaction);
        if (oldWorth > 0.0 && newWorth > 0.0) return oldWorth / newWorth;
    }
    if (!keptToo) return std::nullopt;
    // The rate a change kept for what it converted at the current rate.
    if (const CCurrencyRate* kept = RateIn(oldHome, newHome.Get_Id(), date, transaction))
        return kept->Get_mConversionFactor() / kept->Get_mConversionQuantity();
    if (const CCurrencyRate* kept = RateIn(newHome, oldHome.Get_Id(), date, transaction))
        return kept->Get_mConversionQuantity() / kept->Get_mConversionFactor();
    return std::nullopt;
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
    if (const std::optional<double> ofTheDay = OldHomeInNewHomeOfTheDay(oldHome, newHome, date, transaction))
        return *ofTheDay;
    return newHome.ConvertToForeign(1.0, 0, false);
}

namespace {

// The rate KeptRateOfItsCurrencyInNewHome finds, for the transaction alone.
std::optional<double> KeptRateOfItsOwnCurrency(const CTransaction& transaction, const CCurrency& oldHome,
                                               const CCurrency& newHome)
{
    const ObjectIdT typedIn = transaction.Get_mCurrencyId();
    if (typedIn == oldHome.Get_Id() || typedIn == newHome.Get_Id()) return std::nullopt;
    const DateT date = transaction.Get_mDate();
    if (OldHomeInNewHomeOfTheDay(oldHome, newHome, date, transaction.Get_Id())) return std::nullopt;
    const CCurrency* currency = booking::FindCurrency(oldHome.Get_Document(), typedIn);
    if (!currency || currency->Get_mCurrencyType() != currency_type::kCurrency) return std::nullopt;
    const CCurrencyRate* kept = RateIn(*currency, newHome.Get_Id(), date, transaction.Get_Id());
    if (!kept || !kept->KeptForAChange()) return std::nullopt;
    // Only where the transaction holds an amount of it worth something now.
    const double typed = transaction.Get_mTotalAmount(), held = transaction.Get_mLocalAmount();
    if (typed == 0.0 || held == 0.0 || (typed > 0.0) != (held > 0.0)) return std::nullopt;
    return kept->Get_mConversionFactor() / kept->Get_mConversionQuantity();
}

bool IsPaymentOrInvoice(const CTransaction& transaction, bool payment)
{
    const TransactionTypeT type = transaction.Get_mTransactionType();
    return payment ? type == transaction_type::kCustomerPayment || type == transaction_type::kSupplierPayment
                   : type == transaction_type::kCustomerInvoice || type == transaction_type::kSupplierInvoice;
}

// The payments and credit notes of the settlement that a kept rate does not
// price, where the invoice and the payments it prices already settle each
// other in full as typed: linked after the invoice was paid, they pay or
// cancel nothing of what those settled, and each converts on its own. Let
// to hold the others back from the kept rate, they would move the invoice
// to today's rate while a payment on an account kept in the new home keeps
// what it was worth there: a paid invoice's month would move by the two
// rates' difference.
std::set<const CTransaction*> BeyondWhatTheKeptRatePaid(const std::vector<const CTransaction*>& settling,
                                                        const CCurrency& oldHome, const CCurrency& newHome)
{
    // The invoice refers to none; its payments and credit notes refer to it.
    const CTransaction* invoice = nullptr;
    for (const CTransaction* other : settling)
        if (IsPaymentOrInvoice(*other, false) && other->Get_mReferenceObjectId() <= 0) {
            if (invoice) return {};
            invoice = other;
        }
    if (!invoice || !KeptRateOfItsOwnCurrency(*invoice, oldHome, newHome)) return {};
    std::vector<const CTransaction*> priced{invoice}, unpriced;
    for (const CTransaction* other : settling) {
        if (other == invoice) continue;
        if (other->Get_mReferenceObjectId() != invoice->Get_Id() ||
            (!IsPaymentOrInvoice(*other, true) && !IsPaymentOrInvoice(*other, false)))
            return {};
        (KeptRateOfItsOwnCurrency(*other, oldHome, newHome) ? priced : unpriced).push_back(other);
    }
    if (unpriced.empty() || priced.size() < 2) return {};
    // Settled as typed on one of the invoice's accounts, in its currency.
    const ObjectIdT currency = invoice->Get_mCurrencyId();
    struct OnAccount {
        double open = 0.0;
        bool typedInIt = true, invoiced = false, paid = false;
    };
    std::map<ObjectIdT, OnAccount> accounts;
    for (const CTransaction* other : priced)
        for (const CNamedListArray* list : {other->GetDebitList(), other->GetCreditList()})
            for (ArrayIndexT i = 1; i <= CountOf(list); ++i) {
                const auto* line = static_cast<const CDebit*>(list->ObjectAt(i));
                OnAccount& on = accounts[line->Get_mAccountId()];
                on.open += list == other->GetCreditList() ? line->Get_mAmount() : -line->Get_mAmount();
                on.typedInIt = on.typedInIt && line->Get_mCurrency() == currency;
                (other == invoice ? on.invoiced : on.paid) = true;
            }
    const bool settled = std::any_of(accounts.begin(), accounts.end(), [](const auto& entry) {
        const OnAccount& on = entry.second;
        return on.invoiced && on.paid && on.typedInIt && std::fabs(on.open) < CDecimal::HalfAUnit();
    });
    if (!settled) return {};
    return {unpriced.begin(), unpriced.end()};
}

} // namespace

std::optional<double> KeptRateOfItsCurrencyInNewHome(const CTransaction& transaction, const CCurrency& oldHome,
                                                     const CCurrency& newHome)
{
    const std::optional<double> kept = KeptRateOfItsOwnCurrency(transaction, oldHome, newHome);
    if (!kept) return std::nullopt;
    // An invoice and its payments settle one another in home amounts: each
    // takes the kept rate only where all of them do, or keep amounts typed
    // in the new home currency. One converted at today's rate beside one at
    // the kept rate would leave the invoice open by their difference.
    const CDocAccounting* books = transaction.Get_Document();
    if (!books || !books->mTransactionList) return kept;
    std::vector<const CTransaction*> settling;
    auto add = [&](const CTransaction* other) {
        if (other && std::find(settling.begin(), settling.end(), other) == settling.end()) settling.push_back(other);
    };
    add(&transaction);
    if (!transaction.RefersToItsShare() && transaction.Get_mReferenceObjectId() > 0)
        add(dynamic_cast<const CTransaction*>(books->mTransactionList->GetValueForId(transaction.Get_mReferenceObjectId())));
    // A settlement wider than this is not walked to its end: today's rate
    // then prices it all, as it did.
    constexpr std::size_t kWidestSettlement = 64;
    for (std::size_t at = 0; at < settling.size(); ++at) {
        for (const CTransaction* other : books->LinkedToAsPayment(*settling[at])) add(other);
        if (settling.size() > kWidestSettlement) return std::nullopt;
    }
    const std::set<const CTransaction*> beyond = BeyondWhatTheKeptRatePaid(settling, oldHome, newHome);
    for (const CTransaction* other : settling) {
        if (other == &transaction || other->Get_mCurrencyId() == newHome.Get_Id() || beyond.contains(other)) continue;
        if (other->Get_mCurrencyId() != transaction.Get_mCurrencyId() || !KeptRateOfItsOwnCurrency(*other, oldHome, newHome))
            return std::nullopt;
    }
    return kept;
}

bool OldHomePricedInNewHomeOnTheDay(const CCurrency& oldHome, const CCurrency& newHome, DateT date,
                                    ObjectIdT transaction)
{
    return OldHomeInNewHomeOfTheDay(oldHome, newHome, date, transaction, false).has_value();
}

RateDaysBetweenHomes RateDaysBetween(const CCurrency& oldHome, const CCurrency& newHome, DateT today)
{
    // The two weigh each other through the currencies their rates of a day
    // are given in: a rate of any of those moves them.
    const CDocAccounting* books = oldHome.Get_Document();
    std::vector<const CCurrency*> weighed{&oldHome, &newHome};
    RateDaysBetweenHomes out;
    for (std::size_t at = 0; at < weighed.size(); ++at) {
        const CNamedListArray* history = weighed[at]->Get_mHistoryList();
        for (ArrayIndexT i = 1; history && i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
            const auto* rate = static_cast<const CCurrencyRate*>(history->ObjectAt(i));
            if (!rate) continue;
            out.latestFrom = std::max(out.latestFrom, rate->Get_mTransactionFrom());
            if (rate->KeptForAChange()) continue;
            const CCurrency* in = booking::FindCurrency(books, rate->Get_mCurrencyId());
            if (in && in->Get_mCurrencyType() == currency_type::kCurrency &&
                std::find(weighed.begin(), weighed.end(), in) == weighed.end())
                weighed.push_back(in);
            if (rate->Get_mValidFrom() <= 0 || rate->Get_mValidFrom() > today) continue;
            out.days.push_back(rate->Get_mValidFrom());
            if (at < 2 && rate->Get_mCurrencyId() == weighed[1 - at]->Get_Id()) out.between.push_back(rate->Get_mValidFrom());
        }
    }
    for (std::vector<DateT>* days : {&out.days, &out.between}) {
        std::sort(days->begin(), days->end());
        days->erase(std::unique(days->begin(), days->end()), days->end());
    }
    return out;
}

bool RateDaysBetweenHomes::Between(DateT day) const
{
    return std::binary_search(between.begin(), between.end(), day);
}

DateT FirstDayConvertedAtTodaysRate(const CDocAccounting& books, const CCurrency& oldHome, const CCurrency& newHome)
{
    DateT first = 0;
    for (const CNamedListArray* list : {books.mTransactionList.get(), books.mUnlinkedList.get()})
        for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) {
            const auto* transaction = dynamic_cast<const CTransaction*>(list->ObjectAt(i));
            if (!transaction) continue;
            const DateT day = transaction->Get_mDate();
            if (day <= 0 || (first != 0 && day >= first)) continue;
            // As the transaction converts: without a rate of the day, nor one
            // kept for the currency it is typed in, today's.
            if (OldHomeInNewHomeOfTheDay(oldHome, newHome, day, transaction->Get_Id()) ||
                KeptRateOfItsCurrencyInNewHome(*transaction, oldHome, newHome))
                continue;
            first = day;
        }
    return first;
}

void KeepTodaysRateFrom(CCurrency& oldHome, const CCurrency& newHome, DateT firstDay, ObjectIdT lastConverted)
{
    const DateT today = CDate::GetNowAsDateT();
    if (firstDay <= 0 || firstDay >= today || lastConverted <= 0) return;
    // A rate between the two dated on or before the day goes on pricing what
    // it prices: a kept rate after it would stand in front of it. Typed for a
    // past day, it prices only what was booked after it, so the kept one
    // stops below that: the ones booked before it had no rate of their day.
    // One an earlier change kept prices only what was booked up to then: the
    // transactions booked since are the new one's to price.
    std::int32_t pricedUpTo = 0;
    std::int32_t keptUpTo = static_cast<std::int32_t>(lastConverted);
    for (const auto& [of, in] : {std::pair<const CCurrency*, ObjectIdT>{&oldHome, newHome.Get_Id()},
                                 std::pair<const CCurrency*, ObjectIdT>{&newHome, oldHome.Get_Id()}}) {
        const CNamedListArray* history = of->Get_mHistoryList();
        for (ArrayIndexT i = 1; history && i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
            const auto* rate = static_cast<const CCurrencyRate*>(history->ObjectAt(i));
            if (!rate || rate->Get_mCurrencyId() != in || rate->Get_mValidFrom() > firstDay) continue;
            if (!rate->KeptForAChange())
                keptUpTo = std::min(keptUpTo, rate->Get_mTransactionFrom() - 1);
            else
                pricedUpTo = std::max(pricedUpTo, rate->Get_mTransactionTo());
        }
    }
    if (pricedUpTo >= keptUpTo) return;
    if (const CCurrencyRate* held = oldHome.GetRate(firstDay); held && held->Get_mValidFrom() == firstDay) return;
    oldHome.UpdateCurrencyHistory(firstDay, 0, 0.0);
    // It prices what the change converted, not what is booked after it.
    if (CCurrencyRate* kept = oldHome.GetRate(firstDay); kept && kept->Get_mValidFrom() == firstDay) {
        kept->Put_mTransactionFrom(std::max(kept->Get_mTransactionFrom(), pricedUpTo + 1));
        kept->Put_mTransactionTo(keptUpTo);
    }
}

void BookRateDifferencesOfTheirDays(CAccount& account, CCurrency& currency, ObjectIdT newHome)
{
    const CNamedListArray* history = currency.Get_mHistoryList();
    if (!history) return;
    const DateT today = CDate::GetNowAsDateT();
    const CCurrency* home = booking::FindCurrency(account.Get_Document(), newHome);
    // Today's rate is the one the account's balance is worth now: what it
    // differs by is today's remainder.
    auto ofThePast = [&](const CCurrencyRate* rate) {
        return rate && rate->Get_mValidFrom() < today && rate->Get_mConversionQuantity() != 0 &&
               rate->Get_mConversionFactor() > 0.0 && !rate->KeptForAChange();
    };
    std::vector<const CCurrencyRate*> rates;
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
        const auto* rate = static_cast<const CCurrencyRate*>(history->ObjectAt(i));
        if (ofThePast(rate) && rate->Get_mCurrencyId() == newHome) rates.push_back(rate);
    }
    // A history given only in another currency (the home one of the days
    // its rates were typed) valued the account at home there, on each of its
    // days; the new home weighs it through that currency on the day. Taken
    // only where no rate is given in the new home, so that one history is
    // never read twice.
    const bool throughAnother = rates.empty() && home;
    if (throughAnother)
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(history->GetCount()); ++i) {
            const auto* rate = static_cast<const CCurrencyRate*>(history->ObjectAt(i));
            const CCurrency* in = rate ? booking::FindCurrency(account.Get_Document(), rate->Get_mCurrencyId()) : nullptr;
            if (ofThePast(rate) && in && in != &currency && in->Get_mCurrencyType() == currency_type::kCurrency)
                rates.push_back(rate);
        }
    std::stable_sort(rates.begin(), rates.end(),
                     [](const CCurrencyRate* a, const CCurrencyRate* b) { return a->Get_mValidFrom() < b->Get_mValidFrom(); });
    // One unit of the currency in the new home by a rate, weighed through
    // the currency it is given in as a booking of the day is.
    auto unitOn = [&](const CCurrencyRate& rate, DateT day) {
        double unit = rate.Get_mConversionFactor() / rate.Get_mConversionQuantity();
        if (rate.Get_mCurrencyId() != newHome)
            if (const CCurrency* in = booking::FindCurrency(account.Get_Document(), rate.Get_mCurrencyId()))
                if (const double homeWorth = WorthOnTheDay(*home, day, 0); homeWorth > 0.0)
                    unit *= WorthOnTheDay(*in, day, 0) / homeWorth;
        return unit;
    };
    // One unit of the currency in the new home by each rate, from its day.
    std::vector<double> perUnit;
    for (const CCurrencyRate* rate : rates) perUnit.push_back(unitOn(*rate, rate->Get_mValidFrom()));
    const double sign = account.thisIsAPropretyAccount() ? -1.0 : 1.0;
    // A line of a day no rate between the two currencies prices was
    // converted at the current rate, as it was when typed at home: the later
    // rates of the history never valued it, and move no past month for it.
    // Through another currency, the rates say nothing of how the new home
    // valued the line: one typed while it was home took the current rate,
    // or the amount typed beside it, and kept it, the change converting it
    // back to that. Only a line the change brought to its day's rate was
    // valued by the history, and follows its later rates.
    auto pricedOnItsDay = [&](const CDebit& line) {
        if (throughAnother) {
            const DateT day = line.Get_mDate();
            const ObjectIdT transaction = line.Get_mTransactionId();
            // A rate of the new home given in the account's currency priced
            // the line through the new home's history, not this one.
            if (!OwnRateOfTheDay(currency, day, transaction) ||
                RateOfTheDayIn(*home, currency.Get_Id(), day, transaction) ||
                !OldHomePricedInNewHomeOnTheDay(currency, *home, day, transaction))
                return false;
            const double atItsDay =
                account.LineAmountInOwnCurrency(line) * OldHomeInNewHome(currency, *home, day, transaction);
            // The line rounded, and a unit its transaction's lines may have
            // moved to balance.
            return std::fabs(line.Get_mLocalAmount() - atItsDay) < 3.0 * CDecimal::HalfAUnit();
        }
        return !home || RateOfTheDayIn(currency, newHome, line.Get_mDate(), line.Get_mTransactionId()) ||
               RateOfTheDayIn(*home, currency.Get_Id(), line.Get_mDate(), line.Get_mTransactionId());
    };
    if (rates.empty()) return;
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
    const CCurrencyRate* before = nullptr;
    for (std::size_t k = 0; k < rates.size(); ++k) {
        const CCurrencyRate* rate = rates[k];
        // What the lines dated before the rate hold, by the rate they are
        // worth at after it: the latest since their day that prices their
        // transaction. A line no such rate prices is worth what it was
        // booked at. And what they are worth now; the differences booked
        // for earlier rates are among them.
        std::map<std::size_t, double> heldAt;
        double unpriced = 0.0, worth = 0.0;
        // Through another currency, what the rate moved the lines by since
        // the one that valued them before, both weighed on its day: the
        // difference is a new booking of that day, weighed back so, and
        // comes back to what the rate moved. The lines' values may have
        // been weighed otherwise: a rate of the new home entered for a
        // past day after they were booked does not price them, but prices
        // the difference.
        double moved = 0.0;
        for (const auto& [list, side] : {std::pair{account.Get_mDebitlist(), 1.0}, std::pair{account.Get_mCreditList(), -1.0}}) {
            for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) {
                auto* line = static_cast<CDebit*>(list->ObjectAt(i));
                if (!line || line->Get_mDate() >= rate->Get_mValidFrom()) continue;
                const double lineWorth = sign * side * line->Get_mLocalAmount();
                worth += lineWorth;
                std::size_t at = k + 1;
                const bool onItsDay = isPriced(line);
                for (std::size_t j = k + 1; onItsDay && j-- > 0 && rates[j]->Get_mValidFrom() > line->Get_mDate();)
                    if (rates[j]->Prices(line->Get_mTransactionId())) {
                        at = j;
                        break;
                    }
                if (at > k) unpriced += lineWorth;
                else heldAt[at] += sign * side * account.LineAmountInOwnCurrency(*line);
                if (!throughAnother || at > k) continue;
                const CCurrencyRate* valuedBy =
                    OwnRateOfTheDay(currency, line->Get_mDate(), line->Get_mTransactionId());
                for (std::size_t j = k; j-- > 0 && rates[j]->Get_mValidFrom() > line->Get_mDate();)
                    if (rates[j]->Prices(line->Get_mTransactionId())) {
                        valuedBy = rates[j];
                        break;
                    }
                if (valuedBy && valuedBy != rates[at])
                    moved += sign * side * account.LineAmountInOwnCurrency(*line) *
                             (unitOn(*rates[at], rate->Get_mValidFrom()) - unitOn(*valuedBy, rate->Get_mValidFrom()));
            }
        }
        // Settled: the lists hold their lines in another order once the
        // books are read again, and a value on a half cent would round one
        // way live and the other after a replay.
        double value = SettledSum(unpriced);
        for (const auto& [at, held] : heldAt)
            value += CCurrency::RoundAmount(SettledSum(held) * perUnit[at]);
        const double difference = throughAnother ? CCurrency::RoundAmount(SettledSum(moved))
                                                 : CCurrency::RoundAmount(value - SettledSum(worth));
        if (std::fabs(difference) > kNoDifference) {
            const QtyT quantityBefore = before ? before->Get_mConversionQuantity() : rate->Get_mConversionQuantity();
            const double factorBefore = before ? before->Get_mConversionFactor() : rate->Get_mConversionFactor();
            // Weighed through another currency, the description tells one
            // unit in the new home, as the difference was reckoned.
            if (throughAnother)
                BookRateDifference(account, difference, 1, 1, perUnit[k > 0 ? k - 1 : k], perUnit[k], &currency,
                                   std::nullopt, rate->Get_mValidFrom());
            else
                BookRateDifference(account, difference, quantityBefore, rate->Get_mConversionQuantity(), factorBefore,
                                   rate->Get_mConversionFactor(), &currency, std::nullopt, rate->Get_mValidFrom());
        }
        before = rate;
    }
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
            // A rate kept for what a change converted keeps pricing the
            // booking back, as long as nothing was booked after those.
            if (rate && rate->KeptForAChange() && was <= rate->Get_mTransactionTo() &&
                now > rate->Get_mTransactionTo() && !bookedFrom(rate->Get_mTransactionTo() + 1))
                rate->Put_mTransactionTo(static_cast<std::int32_t>(now));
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
