#pragma once
// The random-books test's own reckoning of what its steps must have done to
// the books, and what the books hold that it does not say.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bridge/CAcnTItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/CTrnSItem.h"
#include "document/MyDocument.h"
#include "model/CCurrency.h"
#include "model/CRecurringTransaction.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CDecimal.h"
#include "random_books_series.h"

namespace ch::test {
namespace {

std::string money(std::optional<double> value)
{
    if (!value) return "none";
    if (*value == kNoLinkedTransactionMarker) return "(nothing linked)";
    if (*value == kCreditNoteLinkedMarker) return "(credit note linked)";
    char text[64];
    const double rounded = std::round(*value * 100.0) / 100.0;
    std::snprintf(text, sizeof text, "%.2f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

// The books' unit: a cent, or a whole unit where "Decimals in amounts" was 0
// when they were made and read (the yen). Every amount the steps type and
// the ledger reckons is in it.
double unitOfBooks() { return CDecimal::getNrOfDecimals() == 0 ? 1.0 : 0.01; }
// Units in one of the currency (100 cents, or 1).
double unitsInOne() { return 1.0 / unitOfBooks(); }
// An amount typed in the books' unit.
double roundedToUnit(double amount) { return std::round(amount * unitsInOne()) / unitsInOne(); }

// An amount to the unit by the books' rule, worked out here rather than
// taken from the program: the magnitude in units is cut toward zero and
// raised only when more than half a unit was cut, so an exact half goes
// toward zero.
double toTheCent(double amount)
{
    const double units = std::fabs(amount * unitsInOne());
    double whole = std::trunc(units);
    if (units - whole > 0.5) whole += 1.0;
    return (amount < 0.0 ? -whole : whole) / unitsInOne();
}

// An invoice's VAT as the person and the tax office work it out on paper:
// rate x net / 100 on the decimal values, a half unit away from zero (2.50
// at 19 % is 0.475, so 0.48; 4,250 yen at 11 % is 467.5, so 468). Worked out
// in whole numbers (the net in cents, the rate in hundredths of a percent),
// so that no binary product decides.
double invoiceVAT(double net, double rate)
{
    const long long cents = std::llround(net * 100.0);
    const long long hundredths = std::llround(rate * 100.0);
    // The VAT in ten-thousandths of a cent, rounded to the unit.
    const long long exact = cents * hundredths;
    const long long per = unitOfBooks() >= 1.0 ? 1000000 : 10000;
    const long long magnitude = (std::llabs(exact) + per / 2) / per;
    return static_cast<double>(exact < 0 ? -magnitude : magnitude) * unitOfBooks();
}

// An invoice's total: its net and its VAT.
double invoiceTotal(double net, double rate) { return net + invoiceVAT(net, rate); }

// Net amounts whose VAT falls on a half unit at some rate: 2.50 at 19 or 21 %,
// 97.50, 190.50 and 1,012.50 at 21 %, 134.75, 80.25 and 345.25 at 6 %; in
// whole units 50 at 19 or 21 %, 250 at 6 %. One invoice in four is drawn
// among those that do at its rate, or else the first amount from the drawn
// one on that does; none at a rate no amount does (12 %, 100 %).
std::optional<double> halfCentNet(unsigned pick, double rate)
{
    if (pick % 4 != 0) return std::nullopt;
    const long long step = unitOfBooks() >= 1.0 ? 100 : 1;
    const long long half = step * 10000 / 2;
    auto halfUnit = [&](long long cents) { return cents * std::llround(rate * 100.0) % (step * 10000) == half; };
    std::vector<long long> fitting;
    for (long long cents : {250LL, 9750LL, 13475LL, 19050LL, 8025LL, 101250LL, 34525LL, 5000LL, 25000LL})
        if (cents % step == 0 && halfUnit(cents)) fitting.push_back(cents);
    if (!fitting.empty()) return static_cast<double>(fitting[pick / 4 % fitting.size()]) / 100.0;
    for (long long cents = (pick / 4 % 50000 + 1) * step, tried = 0; tried < 10000; cents += step, ++tried)
        if (halfUnit(cents)) return static_cast<double>(cents) / 100.0;
    return std::nullopt;
}

// What the steps must have done to the books, reckoned by the test itself
// from what each step sent and not read back from the program.
struct Ledger {
    // An own account of money: what its lines add up to in its own currency,
    // to side less from side. Unknown once a step books on it what the test
    // does not reckon (a business booking, a conversion between currencies).
    struct Account {
        std::string name;
        double net = 0.0;
        bool known = true;
        // The kind of step it went unknown in, to say what is left out.
        std::string lostIn;
        // What each conversion that came to an exact half cent may be apart
        // (a cent, more where the home value is converted on to the
        // account's currency): double arithmetic through a chain of rates
        // may land a hair either side.
        // Kept by the transaction that converted so, and gone with it.
        // With the kind of step that booked it.
        struct Allowed {
            double cents = 0.0;
            std::string step;
        };
        std::map<std::string, Allowed> halfCentsOf = {};
        double halfCents() const
        {
            double sum = 0.0;
            for (const auto& [transaction, allowed] : halfCentsOf) sum += allowed.cents;
            return sum;
        }
        void allow(const std::string& transaction, double cents, const std::string& kind)
        {
            Allowed& allowed = halfCentsOf[transaction];
            allowed.cents += cents;
            allowed.step = kind;
        }
    };
    std::map<ObjectIdT, Account> accounts;
    // The kind of step being made, and the own accounts a step took out of
    // the books without telling the ledger, with the kind of step.
    std::string step;
    std::vector<std::pair<std::string, std::string>> vanished;
    // Invoices and templates a step took out of the books unsaid, by what
    // they were and the kind of step: no longer compared.
    std::vector<std::pair<std::string, std::string>> dropped;
    // What each transaction the test reckons puts on own accounts, by its
    // name (the steps name every transaction they make apart).
    std::map<std::string, std::vector<std::pair<ObjectIdT, double>>> transactions;
    // Transactions whose names repeat (share deals, dividends, a template's
    // copies, the rest split off a payment under the payment's name) are
    // reckoned by their id: the key they have in `transactions`.
    std::map<ObjectIdT, std::string> byId;
    std::string keyOf(const std::string& name, std::optional<long> id) const
    {
        const auto found = id ? byId.find(static_cast<ObjectIdT>(*id)) : byId.end();
        return found == byId.end() ? name : found->second;
    }
    std::string keyFor(ObjectIdT id) { return byId[id] = "#" + std::to_string(id); }
    // Names two transactions share (a payment and the rest split off it):
    // what they put on the accounts is reckoned only together, so one of
    // them gone leaves those accounts unreckoned.
    std::set<std::string> shared;
    // The rates the steps gave each currency, by the day each holds from
    // (the one given with the currency holds from today): a day before the
    // first takes today's. What an amount of the home currency comes to in
    // another on a day. A change of home currency prices every currency
    // anew from its day on, in the new home currency; the days before keep
    // the rates they had. Unknown only where the ledger cannot tell the new
    // home currency's own rate.
    std::map<ObjectIdT, std::map<long, double>> rates;
    // The currency each of those rates is expressed in: the home currency
    // of the day it was given.
    std::map<ObjectIdT, std::map<long, ObjectIdT>> pricedIn;
    // A rate entered for a day of its own while a later one was in force
    // changed the history alone: it prices only what was booked after it,
    // counted in the rates so entered (`entered`); by currency and day, the
    // count from which each such rate prices a booking. The others price all.
    long entered = 0;
    std::map<ObjectIdT, std::map<long, long>> pricesFrom;
    // `entered` when each transaction was booked, by its key.
    std::map<std::string, long> enteredAtBooking;
    // The changes of home currency, in their order: from, to, and one unit
    // of the old home currency in the new one then; and how many had come
    // when each transaction was booked, by its key. A change keeps that
    // rate, from the first day it converted at it for want of a rate of the
    // day, for the transactions booked before it; the ledger keeps no such
    // rate. A transaction typed again after a change between its currency
    // and the home one may be priced by it: `keptRates` gives what one unit
    // of the currency is worth in the home currency by each such change.
    struct HomeChange {
        long from, to;
        std::optional<double> oldInNew;
    };
    std::vector<HomeChange> homeChanges;
    std::map<std::string, std::size_t> homeChangesAtBooking;
    std::vector<std::optional<double>> keptRates(long currency, long home, std::size_t changesAtBooking) const
    {
        std::vector<std::optional<double>> out;
        for (std::size_t at = changesAtBooking; at < homeChanges.size(); ++at) {
            const HomeChange& change = homeChanges[at];
            if (change.from == currency && change.to == home) out.push_back(change.oldInNew);
            else if (change.from == home && change.to == currency)
                out.push_back(change.oldInNew && *change.oldInNew != 0.0 ? std::optional<double>(1.0 / *change.oldInNew)
                                                                         : std::nullopt);
        }
        return out;
    }
    void price(ObjectIdT currency, long day, double factor, std::optional<long> in, bool historyAlone = false)
    {
        if (historyAlone && !rates[currency].contains(day)) pricesFrom[currency][day] = ++entered;
        rates[currency][day] = factor;
        pricedIn[currency][day] = static_cast<ObjectIdT>(in.value_or(0));
    }
    // Whether the rate of the currency from that day prices what was booked
    // when `entered` was `booked`.
    bool prices(ObjectIdT currency, long day, long booked) const
    {
        const auto byDay = pricesFrom.find(currency);
        if (byDay == pricesFrom.end()) return true;
        const auto from = byDay->second.find(day);
        return from == byDay->second.end() || from->second <= booked;
    }
    bool ratesKnown = true;
    // Each currency's worth in the home currency just before a change of it.
    std::map<long, double> worthsAtChange;
    // Shares held, by symbol, and what each deal's transaction put in them,
    // by its id (deals share their names); a share whose deal was changed in
    // the transaction sheet is no longer reckoned.
    std::map<std::string, double> holdings;
    std::map<ObjectIdT, std::pair<std::string, double>> deals;
    // The reason each share is no longer reckoned, by symbol.
    std::map<std::string, std::string> sharesUnknown;
    // A customer's or supplier's invoice by name: its total and the payments
    // linked to it, by name. Unknown once a step changes it in a way the test
    // does not reckon.
    // Its open amount is in the home currency's amounts of its lines: a
    // change of the home currency converts each transaction's at the rate of
    // its own day, each line to the cent, a cent the lines then differ by
    // going to one of them.
    struct Invoice {
        double total = 0.0;
        std::map<std::string, double> payments;
        bool known = true;
        bool openKnown = true;
        // Why it, or its open amount, is no longer reckoned.
        std::string why;
        long date = 0;
        std::map<std::string, long> paidOn;
        // The count of rates entered for a past day when it and each payment
        // were booked: the rates entered later do not price them.
        long bookedAt = 0;
        std::map<std::string, long> paidAt;
        // In the home currency once it changed: the invoice's open line and
        // the payments made before, and the cent a line may differ by.
        std::optional<double> openLine;
        std::map<std::string, double> paidInHome;
        double cents = 0.0;
        // The currency the invoice and each payment were typed in (the home
        // currency of their day): back home, they are worth what was typed.
        std::optional<long> typedIn;
        std::map<std::string, std::optional<long>> paidIn;
        // The owner's open-invoice account: once the home currency is its
        // own, the invoice and its payments are worth what it counted them.
        std::optional<long> openAccount;
        bool supplier = false;
        // The changes of home currency it went through paid in full.
        int changesWhilePaid = 0;
        // Paid in full before a change of home currency to the currency its
        // open-invoice account is kept in, it is paid in full after, though
        // the books leave open what rounding each line left there: its total
        // and payments then, to tell that nothing was paid or booked since.
        std::optional<std::pair<double, std::map<std::string, double>>> paidThroughAChangeToItsAccount;
        // What a change of home currency converted it (its name) or a payment
        // at for lack of a rate of its day, today's then: one unit of the old
        // home currency in the new one, by the two. The books keep that rate
        // for what they converted so, and a later change between the two
        // converts it at that again where still no rate of its day prices it.
        std::map<std::string, std::map<std::pair<long, long>, double>> keptAt;
    };
    std::map<std::string, Invoice> invoices;
    // Credit notes Make Credit Note made, by name: what they book is
    // reckoned, not what they leave open.
    std::set<std::string> notesMade;
    // Recurring templates by name, with what their schedule says: monthly
    // on a day, weekly on a weekday (0 Monday .. 6 Sunday) or once, the date
    // their copies follow from, and whether they are switched on.
    struct Template {
        long kind = 0;
        bool on = true;
        int day = 1;
        int weekday = 0;
        long last = 0;
        bool known = true;
        // What each copy books: the amount from the own account to the
        // other, typed in the currency given.
        ObjectIdT from = 0;
        ObjectIdT to = 0;
        double amount = 0.0;
        std::optional<long> typedIn;
    };
    std::map<std::string, Template> templates;
    // Copies a template made that waited to be linked through a change of
    // home currency, or through a new rate of the currency they are typed
    // in, by id: what an account kept in the home currency counts for one
    // once it is linked (none where the ledger knew no rate).
    std::map<ObjectIdT, std::optional<double>> waitingWorth;
    // Those of them whose worth a new rate fixed, in the home currency of
    // that day.
    std::set<ObjectIdT> worthFixedByARate;
    // The changes of home currency each went through after its first: each
    // converts the copy's home value again, to the books' unit, where the
    // ledger reckons it from its typed amount in one go.
    std::map<ObjectIdT, int> waitedChangesMore;
    // What a step did that it must not have done (a question answered Cancel
    // that still changed the books, a change not marked as an edit).
    std::vector<std::string> faults;

    void book(const std::string& transaction, ObjectIdT account, double toLessFrom)
    {
        auto found = accounts.find(account);
        if (found == accounts.end()) return;
        found->second.net += toLessFrom;
        transactions[transaction].emplace_back(account, toLessFrom);
    }
    // Whether a change from `from` to `to` finds, for the invoice typed in a
    // third currency, no rate it kept between the two but one a change from
    // its own currency to `to` kept.
    static bool pricedByARateItsCurrencyKept(Invoice& invoice, const std::string& key, std::optional<long> from, long to)
    {
        if (!from || !invoice.typedIn || *invoice.typedIn == *from || *invoice.typedIn == to) return false;
        const auto& kept = invoice.keptAt[key];
        return !kept.contains({*from, to}) && !kept.contains({to, *from}) && kept.contains({*invoice.typedIn, to});
    }
    // A new home currency (by its step or the settings window) converts the
    // home amounts open amounts are reckoned in.
    // `worth`: what one unit of the new home currency was worth in the old
    // one as the books priced it then, which they convert with where the
    // steps gave it no rate.
    void homeCurrencyChanged(std::optional<long> from, std::optional<long> to,
                             const std::function<bool(ObjectIdT)>& keptInTheNewHome,
                             std::optional<double> worth = std::nullopt)
    {
        if (!to || from == to) return;
        if (const auto given = rates.find(static_cast<ObjectIdT>(*to));
            worth && *worth > 0.0 && (given == rates.end() || given->second.empty()))
            price(static_cast<ObjectIdT>(*to), CDate::GetNowAsDateT(), *worth, from);
        if (from) {
            const std::optional<double> newInOld = rateOn(static_cast<ObjectIdT>(*to), CDate::GetNowAsDateT());
            homeChanges.push_back({*from, *to, newInOld && *newInOld != 0.0 ? std::optional<double>(1.0 / *newInOld)
                                                                            : std::nullopt});
        }
        for (auto& [name, invoice] : invoices) {
            if (!invoice.openKnown) continue;
            const bool paidBefore = paidInFull(invoice);
            // What the transaction put on the open-invoice account (or, with
            // `elsewhere`, on another own account: a payment's money), in
            // its own currency, when that is the new home currency.
            // An account whose count of a line came to an exact half cent may
            // hold it a cent either side of the ledger's: so may the line.
            double halfCents = 0.0;
            auto counted = [&](const std::string& transaction, bool elsewhere) -> std::optional<double> {
                const auto lines = transactions.find(transaction);
                if (!invoice.openAccount || lines == transactions.end()) return std::nullopt;
                // All it put there: the payment that settled an invoice put
                // what was left of it beside its converted amount.
                for (const auto& [account, amount] : lines->second)
                    if ((account == static_cast<ObjectIdT>(*invoice.openAccount)) != elsewhere && keptInTheNewHome(account)) {
                        if (const auto found = accounts.find(account); found != accounts.end() && found->second.halfCents() > 0.0)
                            halfCents += unitOfBooks();
                        double all = 0.0;
                        for (const auto& [on, put] : lines->second)
                            if (on == account) all += put;
                        return all;
                    }
                return std::nullopt;
            };
            const double invoiceSign = invoice.supplier ? -1.0 : 1.0;
            auto factorOf = [&](const std::string& key, long date, long booked) -> std::optional<double> {
                bool atTodays = false;
                const std::optional<double> factor = oldHomeInNew(from, *to, date, booked, &atTodays);
                if (!factor || !atTodays || !from || date >= CDate::GetNowAsDateT()) return factor;
                auto& kept = invoice.keptAt[key];
                if (const auto same = kept.find({*from, *to}); same != kept.end()) return same->second;
                if (const auto back = kept.find({*to, *from}); back != kept.end() && back->second > 0.0)
                    return 1.0 / back->second;
                kept[{*from, *to}] = *factor;
                return factor;
            };
            auto converted = [&](const std::string& key, double amount, long date, long booked) -> std::optional<double> {
                const std::optional<double> factor = factorOf(key, date, booked);
                if (!factor) return std::nullopt;
                return toTheCent(amount * *factor);
            };
            std::optional<double> line = counted(name, false);
            // The cents an earlier conversion may have missed by are
            // converted with the line: at 0.51 a cent is two.
            double carried = 0.0;
            const bool convertedFromItsAccount = line.has_value();
            if (line) *line *= invoiceSign;
            else if (invoice.typedIn == to) line = invoice.total;
            else if (pricedByARateItsCurrencyKept(invoice, name, from, *to)) {
                // The books price it, and those of its payments typed alike,
                // by the rate an earlier change from its currency to the new
                // home kept for it, where its settlement lets them: the
                // ledger does not follow which do.
                line.reset();
            } else {
                line = converted(name, invoice.openLine.value_or(invoice.total), invoice.date, invoice.bookedAt);
                const std::optional<double> factor = factorOf(name, invoice.date, invoice.bookedAt);
                if (invoice.openLine && factor)
                    carried = std::ceil(invoice.cents * *factor * unitsInOne() - 1e-6) / unitsInOne();
            }
            invoice.openKnown = line.has_value();
            if (!line)
                invoice.why = pricedByARateItsCurrencyKept(invoice, name, from, *to)
                                  ? "typed in a third currency, priced by the rate a change to the new home kept"
                                  : "no rate of the new home currency on its day";
            invoice.openLine = line;
            // Each line converted to the books' unit on its own may miss by
            // one: a cent, or a whole unit in books without decimals (an
            // invoice of 2403 yen paid by 1202 and 1201 came to 2556 in the
            // new home currency, its payments to 1279 and 1278).
            invoice.cents = unitOfBooks() + carried;
            for (const auto& [payment, amount] : invoice.payments) {
                const auto day = invoice.paidOn.find(payment);
                // In the home amount it had, when an earlier change gave it one.
                const auto inHome = invoice.paidInHome.find(payment);
                const double was = inHome == invoice.paidInHome.end() ? amount : inHome->second;
                const auto typed = invoice.paidIn.find(payment);
                std::optional<double> paid = counted(payment, false);
                if (paid) *paid *= -invoiceSign;
                else if (typed != invoice.paidIn.end() && typed->second == to) paid = amount;
                else if ((paid = counted(payment, true))) *paid *= invoiceSign;
                else if (day != invoice.paidOn.end()) {
                    const auto at = invoice.paidAt.find(payment);
                    paid = converted(payment, was, day->second, at == invoice.paidAt.end() ? 0 : at->second);
                }
                if (!paid && invoice.openKnown) invoice.why = "a payment of no known rate or day at a change of home currency";
                invoice.openKnown = invoice.openKnown && paid;
                if (paid) invoice.paidInHome[payment] = *paid;
            }
            invoice.cents += halfCents;
            // Paid in full by payments alone, some typed in another currency
            // than it, and converted at a rate of another day than theirs
            // (today's, or its own day's while a payment keeps what an
            // earlier change made it worth): it takes what they paid, and
            // stays paid.
            if (paidBefore && invoice.openKnown && !convertedFromItsAccount && !withinRounding(invoice) &&
                invoice.typedIn != to) {
                bool onlyPayments = true, typedApart = false;
                double paid = 0.0;
                for (const auto& [payment, amount] : invoice.payments) {
                    const auto inHome = invoice.paidInHome.find(payment);
                    if (amount <= 0.0 || inHome == invoice.paidInHome.end()) onlyPayments = false;
                    else paid += inHome->second;
                    const auto typed = invoice.paidIn.find(payment);
                    if (typed == invoice.paidIn.end() || typed->second != invoice.typedIn) typedApart = true;
                }
                if (onlyPayments && typedApart) invoice.openLine = toTheCent(paid);
            }
            if (paidBefore) {
                ++invoice.changesWhilePaid;
                const bool kept = invoice.openAccount && keptInTheNewHome(static_cast<ObjectIdT>(*invoice.openAccount));
                staysPaid(invoice, kept);
                if (kept && invoice.openKnown && !paidInFull(invoice) && withinRounding(invoice))
                    invoice.paidThroughAChangeToItsAccount.emplace(invoice.total, invoice.payments);
            }
        }
        rebase(static_cast<ObjectIdT>(from.value_or(0)), static_cast<ObjectIdT>(*to));
    }
    // Every currency priced in the home currency is priced in the new one
    // from today on: its current rate times what one unit of the old home
    // currency is worth in the new one; the old home currency at that, the
    // new one at 1. The days before keep their rates, as the books keep them.
    void rebase(ObjectIdT oldHome, ObjectIdT newHome)
    {
        const long today = CDate::GetNowAsDateT();
        const std::optional<double> newInOld = rateOn(newHome, today);
        if (!newInOld || *newInOld == 0.0) {
            ratesKnown = false;
            return;
        }
        const double oldInNew = 1.0 / *newInOld;
        for (auto& [currency, byDay] : rates) {
            if (currency == newHome || currency == oldHome) continue;
            if (const std::optional<double> current = rateOn(currency, today)) {
                byDay[today] = *current * oldInNew;
                pricedIn[currency][today] = newHome;
            }
        }
        if (oldHome) price(oldHome, today, oldInNew, newHome);
        price(newHome, today, 1.0, newHome);
    }
    // What one unit of the old home currency is worth in the new one on a
    // day, as the books convert a transaction of that day at the change: the
    // new one's rate of the day given in the old one, or the old one's given
    // in the new one while the new one was home before, whichever holds from
    // the later day; without either, the new one's current rate (and
    // `atTodays` says so). Only the rates that price a booking made when
    // `entered` was `booked` count.
    std::optional<double> oldHomeInNew(std::optional<long> from, long to, long date, long booked,
                                       bool* atTodays = nullptr) const
    {
        if (!ratesKnown) return std::nullopt;
        // The currency's entry of the day that prices the booking: its first
        // day, factor and the currency it is given in.
        struct Held { long from; double factor; ObjectIdT in; };
        auto entryOfTheDay = [&](ObjectIdT currency) -> std::optional<Held> {
            const auto byDay = rates.find(currency);
            if (byDay == rates.end()) return std::nullopt;
            auto after = byDay->second.upper_bound(date);
            while (after != byDay->second.begin() && !prices(currency, std::prev(after)->first, booked)) --after;
            if (after == byDay->second.begin()) return std::nullopt;
            const auto entry = std::prev(after);
            const auto priced = pricedIn.find(currency);
            if (priced == pricedIn.end() || !priced->second.contains(entry->first)) return std::nullopt;
            return Held{entry->first, entry->second, priced->second.at(entry->first)};
        };
        auto heldOn = [&](ObjectIdT currency, ObjectIdT in) -> std::optional<Held> {
            const std::optional<Held> entry = entryOfTheDay(currency);
            if (!entry || entry->in != in || entry->factor <= 0.0) return std::nullopt;
            return entry;
        };
        const auto newHome = static_cast<ObjectIdT>(to);
        const auto oldHome = static_cast<ObjectIdT>(from.value_or(0));
        const std::optional<Held> newInOld = from ? heldOn(newHome, oldHome) : std::nullopt;
        const std::optional<Held> oldInNew = from ? heldOn(oldHome, newHome) : std::nullopt;
        if (oldInNew && (!newInOld || oldInNew->from > newInOld->from)) return oldInNew->factor;
        if (newInOld) return 1.0 / newInOld->factor;
        // Neither priced in the other that day: each weighed by its rates of
        // the day through the currencies they are priced in, up to one
        // without a rate of the day (or one met again), at its worth before
        // the change.
        auto rateOfTheDay = [&](ObjectIdT currency) -> std::optional<std::pair<double, ObjectIdT>> {
            const std::optional<Held> entry = entryOfTheDay(currency);
            if (!entry) return std::nullopt;
            return std::pair{entry->factor, entry->in};
        };
        auto worthOnTheDay = [&](ObjectIdT currency) -> std::optional<double> {
            std::set<ObjectIdT> met{currency};
            double worth = 1.0;
            ObjectIdT at = currency;
            while (const auto rate = rateOfTheDay(at)) {
                if (rate->first <= 0.0 || rate->second == 0 || met.contains(rate->second) ||
                    !worthsAtChange.contains(rate->second))
                    break;
                worth *= rate->first;
                met.insert(rate->second);
                at = rate->second;
            }
            const auto now = worthsAtChange.find(at);
            if (now == worthsAtChange.end()) return std::nullopt;
            return worth * now->second;
        };
        if (from && (rateOfTheDay(oldHome) || rateOfTheDay(newHome))) {
            const std::optional<double> oldWorth = worthOnTheDay(oldHome);
            const std::optional<double> newWorth = worthOnTheDay(newHome);
            if (oldWorth && newWorth && *oldWorth > 0.0 && *newWorth > 0.0) return *oldWorth / *newWorth;
        }
        const std::optional<double> current = rateOn(newHome, CDate::GetNowAsDateT());
        if (!current || *current == 0.0) return std::nullopt;
        if (atTodays) *atTodays = true;
        return 1.0 / *current;
    }
    // What the invoice leaves open, in home amounts.
    static double owed(const Invoice& invoice)
    {
        double open = invoice.openLine.value_or(invoice.total);
        for (const auto& [payment, amount] : invoice.payments) {
            const auto inHome = invoice.paidInHome.find(payment);
            open -= inHome == invoice.paidInHome.end() ? amount : inHome->second;
        }
        return open;
    }
    // Paid in full in home amounts: its payments settle all it owes, to the
    // unit.
    static bool paidInFull(const Invoice& invoice)
    {
        return invoice.openKnown && !invoice.payments.empty() && money(owed(invoice)) == money(0.0);
    }
    // What it leaves open is no more than rounding each of its lines and
    // its payments' to the unit leaves.
    static bool withinRounding(const Invoice& invoice)
    {
        const double lines = static_cast<double>(invoice.payments.size() + 1);
        return std::fabs(owed(invoice)) <= unitOfBooks() / 2.0 * (lines + 1.0) + 1e-9;
    }
    // Paid in full before a change of home currency into its open-invoice
    // account's currency, with nothing paid or booked on it since.
    static bool paidThroughAChangeToItsAccount(const Invoice& invoice)
    {
        return invoice.openKnown && invoice.paidThroughAChangeToItsAccount &&
               invoice.paidThroughAChangeToItsAccount->first == invoice.total &&
               invoice.paidThroughAChangeToItsAccount->second == invoice.payments;
    }
    // Paid in full before a change of home currency, it is paid in full
    // after: each line converted on its own leaves what rounding leaves, a
    // half unit a line at most, and the payment that settled it last takes
    // that (the latest, of one day the last booked). Where its open-invoice
    // account is kept in the new home currency, that account counted the
    // lines, and the books leave what it held open: reckoned so here, and
    // held paid all the same (`paidThroughAChangeToItsAccount`). More than
    // rounding leaves (its lines converted at their own days' rates) stays
    // open.
    static void staysPaid(Invoice& invoice, bool accountKeptInTheNewHome)
    {
        const double apart = owed(invoice);
        const double half = unitOfBooks() / 2.0;
        if (!invoice.openKnown || accountKeptInTheNewHome || std::fabs(apart) < half || !withinRounding(invoice))
            return;
        auto later = [&](const std::string& a, const std::string& b) {
            const auto dayA = invoice.paidOn.find(a), dayB = invoice.paidOn.find(b);
            const long da = dayA == invoice.paidOn.end() ? 0 : dayA->second;
            const long db = dayB == invoice.paidOn.end() ? 0 : dayB->second;
            if (da != db) return da > db;
            auto number = [](const std::string& name) {
                const auto space = name.rfind(' ');
                return space == std::string::npos ? 0L : std::atol(name.c_str() + space + 1);
            };
            return number(a) > number(b);
        };
        std::string last;
        for (const auto& [payment, amount] : invoice.payments)
            if (last.empty() || later(payment, last)) last = payment;
        const auto inHome = invoice.paidInHome.find(last);
        const double was = inHome == invoice.paidInHome.end() ? invoice.payments.at(last) : inHome->second;
        invoice.paidInHome[last] = roundedToUnit(was + apart);
    }
    // Paid in full as it and its payments were typed, all in one currency,
    // to the cent:
    // the books must then read nothing open, whatever the changes of home
    // currency since, which convert the invoice and each payment apart.
    static bool paidInFullAsTyped(const Invoice& invoice)
    {
        // A credit note refunded in full as typed is settled as an invoice
        // paid so: each refund gives back toward it, of its sign.
        if (invoice.payments.empty() || !invoice.typedIn || invoice.total == 0.0) return false;
        double paid = 0.0;
        for (const auto& [payment, amount] : invoice.payments) {
            const auto typed = invoice.paidIn.find(payment);
            if (typed == invoice.paidIn.end() || typed->second != invoice.typedIn) return false;
            if (amount == 0.0 || (amount > 0.0) != (invoice.total > 0.0)) return false;
            paid += amount;
        }
        // Overpaid, what is beyond is converted as any amount is.
        return std::fabs(paid - invoice.total) < 0.005;
    }
    // The currency's rate on the day, home currency for one of it.
    std::optional<double> rateOn(ObjectIdT currency, long date) const
    {
        const auto found = rates.find(currency);
        if (!ratesKnown || found == rates.end() || found->second.empty()) return std::nullopt;
        const auto after = found->second.upper_bound(date);
        return after == found->second.begin() ? found->second.rbegin()->second : std::prev(after)->second;
    }
    // The rate a line of the currency dated so is booked at: the rate of
    // its day where the books priced the currency in the home currency on
    // that day, or the home currency in it (given while it was home), the
    // later of the two; else today's, as the books take it then.
    // Typed again in its sheet, a transaction keeps the number it was first
    // booked under, and only the rates that priced it then (`booked`).
    std::optional<double> bookingRate(ObjectIdT currency, long date, ObjectIdT home,
                                      std::optional<long> booked = std::nullopt, bool* atTodays = nullptr) const
    {
        // The day and the rate of `of` on the date, where it is given in `in`.
        auto ofTheDay = [&](ObjectIdT of, ObjectIdT in) -> std::optional<std::pair<long, double>> {
            const auto found = rates.find(of);
            if (!ratesKnown || found == rates.end()) return std::nullopt;
            auto after = found->second.upper_bound(date);
            while (booked && after != found->second.begin() && !prices(of, std::prev(after)->first, *booked))
                --after;
            if (after == found->second.begin()) return std::nullopt;
            const auto entry = std::prev(after);
            const auto priced = pricedIn.find(of);
            if (priced == pricedIn.end() || !priced->second.contains(entry->first) ||
                priced->second.at(entry->first) != in || entry->second <= 0.0)
                return std::nullopt;
            return *entry;
        };
        const auto own = ofTheDay(currency, home);
        const auto reverse = currency != home ? ofTheDay(home, currency) : std::nullopt;
        if (reverse && (!own || reverse->first >= own->first)) return 1.0 / reverse->second;
        if (own) return own->second;
        if (atTodays) *atTodays = true;
        return rateOn(currency, CDate::GetNowAsDateT());
    }
    void forget(ObjectIdT account)
    {
        if (auto found = accounts.find(account); found != accounts.end() && found->second.known) {
            found->second.known = false;
            found->second.lostIn = step;
        }
    }
    // The account is out of the books, by a step that did not say so.
    void vanish(ObjectIdT account)
    {
        if (auto found = accounts.find(account); found != accounts.end()) {
            vanished.emplace_back(found->second.name, step);
            accounts.erase(found);
        }
    }
    // An invoice or payment gone: it leaves the invoices, and the payments
    // of every invoice.
    void invoiceOrPaymentGone(const std::string& name)
    {
        invoices.erase(name);
        for (auto& [invoice, reckoned] : invoices) reckoned.payments.erase(name);
    }
    // The transaction is gone: what it put on the accounts goes with it.
    void unbook(const std::string& transaction)
    {
        auto found = transactions.find(transaction);
        if (found == transactions.end()) return;
        const bool twin = shared.erase(transaction) > 0;
        for (const auto& [account, amount] : found->second)
            if (auto own = accounts.find(account); own != accounts.end()) {
                own->second.net -= amount;
                own->second.halfCentsOf.erase(transaction);
                if (twin) forget(account);
            }
        transactions.erase(found);
    }
};



constexpr long kNoNextCopy = 99999999;

std::chrono::sys_days daysOf(long date)
{
    return std::chrono::year_month_day{std::chrono::year{static_cast<int>(date / 10000)},
                                       std::chrono::month{static_cast<unsigned>(date / 100 % 100)},
                                       std::chrono::day{static_cast<unsigned>(date % 100)}};
}
long dateOf(std::chrono::sys_days days)
{
    const std::chrono::year_month_day ymd{days};
    return static_cast<int>(ymd.year()) * 10000L + static_cast<unsigned>(ymd.month()) * 100L + static_cast<unsigned>(ymd.day());
}

// The date of the next copy after `last`, counted from the day after it.
long nextCopyAfter(const Ledger::Template& schedule, long last)
{
    const std::chrono::sys_days start = daysOf(last) + std::chrono::days{1};
    if (schedule.kind == recurring_type::kWeekly) {
        // Monday is 0 here, 1 in the calendar's count from Sunday.
        const std::chrono::weekday wanted{static_cast<unsigned>(schedule.weekday + 1) % 7};
        return dateOf(start + (wanted - std::chrono::weekday{start}));
    }
    if (schedule.kind == recurring_type::kMonthly) {
        std::chrono::year_month_day ymd{start};
        if (static_cast<unsigned>(ymd.day()) > static_cast<unsigned>(schedule.day)) ymd += std::chrono::months{1};
        return dateOf(std::chrono::year_month_day{ymd.year(), ymd.month(), std::chrono::day{static_cast<unsigned>(schedule.day)}});
    }
    return kNoNextCopy;
}

// The next copy's date once the template made every copy due by `today`.
long nextCopyDue(const Ledger::Template& schedule, long today)
{
    long last = schedule.last;
    if (schedule.on)
        for (long next = nextCopyAfter(schedule, last); next != kNoNextCopy && next <= today; next = nextCopyAfter(schedule, last))
            last = next;
    return nextCopyAfter(schedule, last);
}

std::shared_ptr<CAcnTItem> accountNamedIn(MyDocument& doc, const std::string& name)
{
    for (const auto& item : doc.allAccounts())
        if (item->getSourceItem() && item->getNameOnly() == name) return item;
    return nullptr;
}
std::shared_ptr<CAcnTItem> accountWithIdIn(MyDocument& doc, ObjectIdT id)
{
    for (const auto& item : doc.allAccounts())
        if (item->getSourceItem() && item->getId() == std::optional<long>(id)) return item;
    return nullptr;
}
// A share's portfolio account: kept in the share, not an account of money.
bool isShareAccountIn(MyDocument& doc, const CAcnTItem& account)
{
    const auto currency = account.getCurrencyId();
    for (const auto& share : doc.mShareArray())
        if (share->getId() && currency && *share->getId() == *currency) return true;
    return false;
}
std::shared_ptr<CTrnSItem> transactionNamedIn(MyDocument& doc, const std::string& name)
{
    for (const auto& item : doc.mTransactionArray())
        if (item->getSourceItem() && item->getName() == name) return item;
    return nullptr;
}

// What the books hold that the ledger does not say; empty when they agree.
std::string ledgerDifferences(const Ledger& ledger, MyDocument& doc)
{
    std::string out;
    for (const std::string& fault : ledger.faults) out += fault + "\n";
    LedgerReach& reach = ledgerReach();
    for (const auto& item : doc.allAccounts())
        if (item->getSourceItem() && (item->isProperty() || item->isDebt()) && !isShareAccountIn(doc, *item)) {
            ++reach.own;
            ++reach.byLength[seriesLength()].second;
        }
    // An account a step took out of the books unsaid is a fault, but for the
    // steps that delete what accounts belong to (an owner's open invoices, a
    // VAT rate's accounts).
    static const std::set<std::string> deleting = {"DeleteOwner", "DeleteVATRate", "DeleteCurrency", "DeleteShare",
                                                   "DeleteAccount"};
    for (const auto& [what, kind] : ledger.dropped) ++reach.skipped[what + ": gone unsaid in " + kind];
    for (const auto& [name, kind] : ledger.vanished) {
        ++reach.vanished[kind];
        if (!deleting.contains(kind)) out += "  account " + name + " went out of the books in a step " + kind + "\n";
    }
    for (const auto& [id, account] : ledger.accounts) {
        if (!account.known) {
            ++reach.leftOut[account.lostIn.empty() ? "(unnamed step)" : account.lostIn];
            continue;
        }
        std::shared_ptr<CAcnTItem> item = accountNamedIn(doc, account.name);
        if (!item) item = accountWithIdIn(doc, id);
        if (!item) {
            out += "  account " + account.name + " is gone\n";
            continue;
        }
        ++reach.compared;
        ++reach.byLength[seriesLength()].first;
        const double wanted = item->isDebt() ? -account.net : account.net;
        const std::string expected = money(wanted);
        const double apart = std::fabs(item->getBalance().value_or(0.0) - wanted);
        if (money(item->getBalance()) == expected) continue;
        if (account.halfCents() > 0.0 && apart <= account.halfCents() + 1e-6)
            for (const auto& [transaction, allowed] : account.halfCentsOf)
                ++reach.allowances["an own account's balance, a conversion that came to an exact half cent, in " +
                                   allowed.step];
        else
            out += "  account " + account.name + " holds " + money(item->getBalance()) + ", its steps give " + expected + "\n";
    }
    for (const auto& [symbol, held] : ledger.holdings) {
        if (const auto why = ledger.sharesUnknown.find(symbol); why != ledger.sharesUnknown.end()) {
            ++reach.skipped["share: " + why->second];
            continue;
        }
        std::shared_ptr<CCurRItem> share;
        for (const auto& candidate : doc.mShareArray())
            if (candidate->mShortName() == symbol) share = candidate;
        if (!share) out += "  share " + symbol + " is gone\n";
        else if (std::fabs(share->numberOfShares() - held) > 1e-9)
            out += "  share " + symbol + ": " + std::to_string(share->numberOfShares()) + " held, its deals give " +
                   std::to_string(held) + "\n";
    }
    // Every invoice and credit note of the books, by name: one the ledger
    // reckons under its name is compared or left out below with why.
    std::map<std::string, long> invoicesNamed;
    for (const auto& item : doc.mTransactionArray())
        if (item->getSourceItem() && !item->isUnlinked() &&
            (item->mTransactionType() == transaction_type::kCustomerInvoice ||
             item->mTransactionType() == transaction_type::kSupplierInvoice))
            ++invoicesNamed[item->getName()];
    for (const auto& [name, count] : invoicesNamed) {
        reach.invoices += count;
        if (!ledger.invoices.contains(name))
            reach.skipped[ledger.notesMade.contains(name) ? "invoice: a credit note Make Credit Note made"
                                                          : "invoice: made where the ledger does not follow it"] += count;
        else if (count > 1) reach.skipped["invoice: another under the same name"] += count - 1;
    }
    for (const auto& [name, invoice] : ledger.invoices) {
        if (!invoice.known) {
            ++reach.skipped["invoice: " + invoice.why];
            continue;
        }
        if (!invoice.openKnown) ++reach.skipped["invoice's open amount: " + invoice.why];
        std::shared_ptr<CTrnSItem> item = transactionNamedIn(doc, name);
        if (!item) {
            out += "  invoice " + name + " is gone\n";
            continue;
        }
        ++reach.invoicesCompared;
        const std::string total = money(item->mTotalAmount());
        if (total != money(invoice.total)) out += "  invoice " + name + " totals " + total + ", its step gave " + money(invoice.total) + "\n";
        // With nothing linked the invoice says so instead of an amount; it
        // counts only payments booked on its own open-invoice account, which
        // the ledger does not follow, so a marker is not compared.
        const std::optional<double> left = item->unaccountedForAmount();
        const std::string open = money(left);
        const std::string owed =
            invoice.payments.empty() ? money(kNoLinkedTransactionMarker) : money(Ledger::owed(invoice));
        const bool marker = left && (*left == kNoLinkedTransactionMarker || *left == kCreditNoteLinkedMarker);
        if (invoice.openKnown && marker && !invoice.payments.empty()) ++reach.markers;
        // Converted, the open line of an invoice still open may have taken
        // the cent its lines differed by (each line converted on its own, to
        // the cent, is the books' rule at a change of home currency). One
        // paid in full as typed reads 0.00, whatever its payments' days'
        // rates made them worth at home: it owes nothing.
        // Paid in full in home amounts (through any change of home currency
        // since, which gives the payment that settled it last the cents its
        // lines' conversions leave), it reads 0.00 too: no cent is allowed.
        const bool paidAsTyped = invoice.openKnown && Ledger::paidInFullAsTyped(invoice);
        const bool paidAtHome = !paidAsTyped && Ledger::paidInFull(invoice);
        // Paid in full before a change of home currency to the currency its
        // open-invoice account is kept in: no cent is allowed either.
        const bool paidThroughTheChange = !paidAsTyped && !paidAtHome && Ledger::paidThroughAChangeToItsAccount(invoice);
        const bool paid = paidAsTyped || paidAtHome || paidThroughTheChange;
        const bool withinCents = !marker && left && !invoice.payments.empty() && !paid &&
                                 std::fabs(*left - Ledger::owed(invoice)) <= invoice.cents + 1e-6;
        if (invoice.openKnown && open != owed && withinCents)
            ++reach.allowances["an invoice's open amount: its lines converted each on its own at a change of home currency"];
        if (paid && !marker && left) {
            ++reach.paidHeldToNothing;
            if (paidAtHome && invoice.changesWhilePaid > 0) ++reach.paidAtHomeThroughAChange;
            const bool leftOpen = money(left) != "0.00" && money(left) != "-0.00";
            if (leftOpen)
                out += "  invoice " + name + (paidAsTyped ? ", paid in full as typed, has " : ", paid in full, has ") +
                       open + " open\n";
        }
        if (invoice.openKnown && open != owed && !withinCents && !paid && !(marker && !invoice.payments.empty()))
            out += "  invoice " + name + " has " + open + " open, its total less its payments is " + owed + "\n";
        std::set<std::string> linked;
        for (const auto& transaction : doc.mTransactionArray())
            if (transaction->getSourceItem() && transaction != item &&
                transaction->mReferenceObjectId() == item->getId() &&
                transaction->isLinkedToTransactionAsPayment().value_or(-1) > 0)
                linked.insert(transaction->getName());
        std::set<std::string> expected;
        for (const auto& [payment, amount] : invoice.payments)
            if (payment != "paid with the invoice") expected.insert(payment);
        if (!std::includes(linked.begin(), linked.end(), expected.begin(), expected.end())) {
            out += "  invoice " + name + " has linked:";
            for (const std::string& payment : linked) out += " " + payment;
            out += "; its steps linked:";
            for (const std::string& payment : expected) out += " " + payment;
            out += "\n";
        }
    }
    for (const auto& [name, schedule] : ledger.templates) {
        if (!schedule.known) {
            ++reach.skipped["template: its day is one some months lack"];
            continue;
        }
        CRecurringTransaction* made = nullptr;
        for (const auto& item : doc.mRecurringTransactionArray())
            if (item->getSourceItem() && item->getName() == name) made = dynamic_cast<CRecurringTransaction*>(item->getSourceItem());
        if (!made) {
            out += "  template " + name + " is gone\n";
            continue;
        }
        const long expected = nextCopyDue(schedule, CDate::GetNowAsDateT());
        if (made->GetNextGenerationDate() != expected)
            out += "  template " + name + " makes its next copy on " + std::to_string(made->GetNextGenerationDate()) +
                   ", its steps give " + std::to_string(expected) + "\n";
    }
    return out;
}

} // namespace
} // namespace ch::test
