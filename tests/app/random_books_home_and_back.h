#pragma once
// A change of home currency and, some steps later, the change back to the
// home currency the books had before it: every past month's profit and
// loss (categories and profit-and-loss accounts) and every month-end
// balance of an own account, read in that home currency, are what they were
// before the first change, but where a step in between moved them (read
// after the step before it and after it, in the home currency of its day, and
// the rate days back home of what it booked on an account kept in another
// currency), or where the settings question told before the first change
// that a change there and back would move them, and how: to the cent. The
// month of today is left out: a correction of the change lands there by
// design.
// Included by random_books_steps.h after the class Books.

#include <regex>

#include "document/HomeCurrencyTripOfDocument.h"
#include "random_books_steps.h"

namespace ch::test {
namespace {

Books::PastMonths Books::pastMonths()
{
    // The month ends of the books' past, from the opening balances' day up
    // to the end of the month before today's (15 March 2009).
    static const DateT ends[] = {20071231, 20080131, 20080229, 20080331, 20080430, 20080531, 20080630, 20080731,
                                 20080831, 20080930, 20081031, 20081130, 20081231, 20090131, 20090228};
    auto startOf = [](DateT end) { return end / 100 * 100 + 1; };
    PastMonths out;
    // Beside each figure, the lines it sums: each was converted to the cent
    // at each change, and may come back a cent either side.
    auto read = [&](const std::string& key, CNonVisualDataItem& item, bool flow, const LineItemArray& lines) {
        std::vector<DateT> days;
        for (const auto& line : lines)
            if (line) days.push_back(line->getTransactionDate());
        for (std::size_t at = 0; at < std::size(ends); at += 4) {
            DateT from[4], to[4];
            for (std::size_t k = 0; k < 4; ++k) {
                to[k] = ends[std::min(at + k, std::size(ends) - 1)];
                from[k] = flow ? startOf(to[k]) : 0;
            }
            const std::optional<CLevelCounters> read =
                item.getBalanceInPeriod(from[0], to[0], from[1], to[1], from[2], to[2], from[3], to[3]);
            for (std::size_t k = 0; k < 4 && at + k < std::size(ends); ++k) {
                const long summed = std::count_if(days.begin(), days.end(), [&](DateT day) {
                    return day <= to[k] && (!flow || day >= from[k]);
                });
                out[key + (flow ? " in " : " at ") + std::to_string(flow ? to[k] / 100 : to[k])] = {
                    money(read ? read->resultAtIndex(static_cast<unsigned short>(k)) : 0.0), summed};
            }
        }
    };
    for (const auto& account : doc().allAccounts()) {
        if (!account->getSourceItem() || !account->getId() || isShareAccount(*account)) continue;
        const bool flow = account->isProfitAndLoss();
        if (!flow && !account->isProperty() && !account->isDebt()) continue;
        read("account " + std::to_string(*account->getId()) + " " + account->getNameOnly(), *account, flow,
             account->allTransactionDetailsWithoutFinalizing());
    }
    CNonVisualDataItemController& registry = doc().dataItemController();
    for (CExpenseType* category : categories())
        if (auto item = registry.categoryItemForCategory(category))
            read("category " + std::to_string(category->Get_Id()) + " " + category->Get_StringrefName(), *item, true,
                 item->forTransactionDetails());
    return out;
}

void Books::homeAndBack(const Step& drawn, std::optional<long> homeBefore, const PastMonths& before)
{
    const std::optional<long> homeAfter = homeCurrencyId();
    LedgerReach& reach = ledgerReach();
    if (!mAwayFrom) {
        if (homeAfter == homeBefore) return;
        // The first change: the months as they read before it, and as they
        // read after it, for the steps that follow.
        mAwayFrom = homeBefore;
        mPastAtHome = before;
        mMovedAway.clear();
        mPastAway = pastMonths();
        currenciesOfAccountsAway();
        if (homeAfter) toldAtHome(drawn, *homeAfter);
        return;
    }
    if (homeAfter == homeBefore) {
        // A step while away: what it moved since the last step is its own
        // doing (read once a step, after it).
        PastMonths after = pastMonths();
        std::set<std::string> moved;
        for (const auto& [key, was] : mPastAway)
            if (const auto is = after.find(key); is == after.end() || is->second != was) moved.insert(key);
        for (const auto& [key, is] : after)
            if (!mPastAway.contains(key)) moved.insert(key);
        foreignMonthsMovedAway(moved);
        mMovedAway.insert(moved.begin(), moved.end());
        mPastAway = std::move(after);
        currenciesOfAccountsAway();
        return;
    }
    if (homeAfter != mAwayFrom) {
        mAwayThroughAnother = true;
        mPastAway = pastMonths();
        currenciesOfAccountsAway();
        return;
    }
    // Back in the home currency the books had before the first change.
    ++reach.backHome;
    rateDaysOfForeignMovedAway(homeBefore);
    const PastMonths now = pastMonths();
    std::string moved;
    for (const auto& [key, was] : mPastAtHome) {
        const auto is = now.find(key);
        if (is == now.end()) continue;
        if (mMovedAway.contains(key)) {
            ++reach.pastMonthsMovedBetween;
            continue;
        }
        ++reach.pastMonthsCompared;
        // What the settings question told before the first change: to the
        // cent, neither more nor less. It reckoned the way straight back: by
        // a third home currency the month may read as told, else it is held
        // to what held before the question.
        if (const auto told = mToldAtHome.find(key); told != mToldAtHome.end()) {
            if (is->second.first == told->second.second) {
                ++reach.allowances["a past month at a change of home currency and back, as the settings question told"];
                continue;
            }
            if (!mAwayThroughAnother) {
                moved += "      " + key + ": " + was.first + " before, " + is->second.first +
                         " after, where the settings question told " + told->second.first + " now, " +
                         told->second.second + " then\n";
                continue;
            }
        }
        if (is->second.first == was.first) continue;
        // Each line converted to the books' unit there and back: a unit a
        // line, a cent or, in books without decimals, a whole one.
        const double apart = std::fabs(std::stod(is->second.first) - std::stod(was.first));
        const bool withinAUnitALine = apart <= unitOfBooks() * static_cast<double>(was.second) + 1e-6;
        if (is->second.second == was.second && withinAUnitALine) {
            ++reach.allowances["a past month at a change of home currency and back, each line converted to the books' unit both ways"];
            continue;
        }
        // The change back books one rate difference a rate day on an
        // account's balance, where several were booked on that day (when
        // the rate came, and for a line of an earlier day typed later):
        // each of those was rounded on its own, the one once.
        if (is->second.second < was.second && apart <= unitOfBooks() * static_cast<double>(was.second - is->second.second) + 1e-6) {
            ++reach.allowances["a past month at a change of home currency and back, rate differences of one day booked again as one"];
            continue;
        }
        moved += "      " + key + ": " + was.first + " before, " + is->second.first + " after (" +
                 std::to_string(was.second) + " lines" +
                 (is->second.second != was.second ? ", " + std::to_string(is->second.second) + " after" : std::string()) +
                 ")\n";
    }
    if (!moved.empty())
        mLedger.faults.push_back(describe({drawn}) + "    changed the home currency back: past months read otherwise than "
                                                     "before the first change of home currency:\n" + moved);
    mAwayFrom.reset();
    mAwayThroughAnother = false;
    mPastAtHome.clear();
    mToldAtHome.clear();
    mPastAway.clear();
    mMovedAway.clear();
    mForeignMovedAway.clear();
    mCurrencyOfAccountAway.clear();
}

void Books::toldAtHome(const Step& drawn, long newHome)
{
    // The figures of the past months the settings question names, by the
    // key this test reads them under: "account <id> <name> at <yyyymmdd>"
    // for a balance, "... in <yyyymm>" for a month's flow.
    mToldAtHome.clear();
    static const std::regex past(R"(^(account|category) (\d+) .* (at|in) (\d+)$)");
    std::map<std::tuple<bool, long, long>, std::string> keys;
    for (const auto& [key, was] : mPastAtHome)
        if (std::smatch match; std::regex_match(key, match, past))
            keys[{match[1] == "category", std::stol(match[2]), std::stol(match[4])}] = key;
    std::string wrong;
    for (const MovedMonth& month : MonthsMovedByHomeCurrencyTrip(std::span<const std::uint8_t>(mAtHomeBooks),
                                                                 static_cast<ObjectIdT>(newHome), doc())) {
        const long when = month.flow ? month.monthEnd / 100 : month.monthEnd;
        const auto key = keys.find({month.category, month.id, when});
        if (key == keys.end()) continue;
        mToldAtHome[key->second] = {money(month.now), money(month.after)};
        // What it tells reads now as the books read.
        if (const std::string& reads = mPastAtHome.at(key->second).first; reads != money(month.now))
            wrong += "      " + key->second + ": told " + money(month.now) + " now, where it reads " + reads + "\n";
    }
    if (!wrong.empty())
        mLedger.faults.push_back(describe({drawn}) + "    the settings question told past months otherwise than they read:\n" + wrong);
}

void Books::foreignMonthsMovedAway(const std::set<std::string>& moved)
{
    // A month end of an own account: "account <id> <name> at <yyyymmdd>".
    static const std::regex balance(R"(^account (\d+) .* at (\d{8})$)");
    for (const std::string& key : moved) {
        std::smatch match;
        if (!std::regex_match(key, match, balance)) continue;
        const long id = std::stol(match[1]);
        const DateT monthStart = static_cast<DateT>(std::stol(match[2]) / 100 * 100 + 1);
        // An account the step deleted is gone with the differences it would
        // have taken back home: its currency as the step before left it.
        std::optional<long> currency;
        if (const auto known = mCurrencyOfAccountAway.find(id); known != mCurrencyOfAccountAway.end())
            currency = known->second;
        for (const auto& account : doc().allAccounts())
            if (account->getSourceItem() && account->getId() == id) currency = account->getCurrencyId();
        if (!currency || currency == mAwayFrom) continue;
        auto [at, fresh] = mForeignMovedAway.try_emplace(*currency, monthStart);
        if (!fresh) at->second = std::min(at->second, monthStart);
    }
}

void Books::currenciesOfAccountsAway()
{
    mCurrencyOfAccountAway.clear();
    for (const auto& account : doc().allAccounts())
        if (account->getSourceItem() && account->getId())
            if (const std::optional<long> currency = account->getCurrencyId())
                mCurrencyOfAccountAway[*account->getId()] = *currency;
}

void Books::rateDaysOfForeignMovedAway(std::optional<long> awayHome)
{
    // What a step booked while away on an account kept in another currency
    // than the one home before is read there in the home currency of its
    // day, in which the account was the home one or moved by other rates.
    // Back home, it is worth the rates of its currency in this one from its
    // day on: each such rate day books its difference in the month of the
    // day, on the currency's account and category of differences. Those
    // months are the step's doing, as when the same booking is typed at home.
    for (const auto& [id, from] : mForeignMovedAway)
        for (const auto& currency : doc().mCurrencyArray()) {
            const auto* model = dynamic_cast<const CCurrency*>(currency->getSourceItem());
            if (!model || currency->getId() != id || !model->Get_mHistoryList()) continue;
            const CNamedListArray& history = *model->Get_mHistoryList();
            for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(history.GetCount()); ++i) {
                const auto* rate = static_cast<const CCurrencyRate*>(history.ObjectAt(i));
                if (!rate || rate->Get_mCurrencyId() != *mAwayFrom || rate->Get_mValidFrom() < from) continue;
                const std::string month = " in " + std::to_string(rate->Get_mValidFrom() / 100);
                const std::string account = "account " + std::to_string(model->Get_mDiffAccount()) + " ";
                const std::string category = "category " + std::to_string(model->Get_mDiffExpType()) + " ";
                for (const auto& [key, was] : mPastAtHome)
                    if ((key.starts_with(account) || key.starts_with(category)) && key.ends_with(month))
                        mMovedAway.insert(key);
            }
        }
    // An account kept in a third currency, neither home, is worth back
    // home what its lines were worth in the home away, at the rate between
    // the two homes of each day since: each day that rate moves books the
    // account's difference in the month of the day, on its currency's
    // account and category of differences, as a rate of its own currency
    // would. What a step booked there while away moves those months too.
    if (!awayHome || *awayHome == *mAwayFrom) return;
    for (const auto& [id, from] : mForeignMovedAway) {
        if (id == *mAwayFrom || id == *awayHome) continue;
        const CCurrency* kept = nullptr;
        for (const auto& currency : doc().mCurrencyArray())
            if (currency->getId() == id) kept = dynamic_cast<const CCurrency*>(currency->getSourceItem());
        if (!kept) continue;
        for (const auto& currency : doc().mCurrencyArray()) {
            const auto* model = dynamic_cast<const CCurrency*>(currency->getSourceItem());
            if (!model || !model->Get_mHistoryList()) continue;
            const std::optional<long> other = currency->getId() == *mAwayFrom ? awayHome
                                              : currency->getId() == *awayHome ? mAwayFrom
                                                                               : std::nullopt;
            if (!other) continue;
            const CNamedListArray& history = *model->Get_mHistoryList();
            for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(history.GetCount()); ++i) {
                const auto* rate = static_cast<const CCurrencyRate*>(history.ObjectAt(i));
                if (!rate || rate->Get_mCurrencyId() != *other || rate->Get_mValidFrom() < from) continue;
                const std::string month = " in " + std::to_string(rate->Get_mValidFrom() / 100);
                const std::string account = "account " + std::to_string(kept->Get_mDiffAccount()) + " ";
                const std::string category = "category " + std::to_string(kept->Get_mDiffExpType()) + " ";
                for (const auto& [key, was] : mPastAtHome)
                    if ((key.starts_with(account) || key.starts_with(category)) && key.ends_with(month))
                        mMovedAway.insert(key);
            }
        }
    }
}

} // namespace
} // namespace ch::test
