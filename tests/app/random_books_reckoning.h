#pragma once
// The ledger's reckoning of the steps that book transactions whose names
// repeat or that split one in two: share deals and dividends, a template's
// copies, a payment split, a statement's lines in another currency.
// Included by random_books_steps.h after the class Books.

#include "random_books_steps.h"

namespace ch::test {
namespace {

std::set<long> Books::bookedIds()
{
    std::set<long> out;
    for (const auto& item : doc().mTransactionArray())
        if (item->getSourceItem() && item->getId() && !item->isUnlinked()) out.insert(*item->getId());
    return out;
}

std::vector<std::shared_ptr<CTrnSItem>> Books::bookedSince(const std::set<long>& before)
{
    std::vector<std::shared_ptr<CTrnSItem>> out;
    for (const auto& item : doc().mTransactionArray())
        if (item->getSourceItem() && item->getId() && !item->isUnlinked() && !before.contains(*item->getId()))
            out.push_back(item);
    return out;
}

std::vector<std::shared_ptr<CTrnSItem>> Books::bookedSince(const std::set<long>& before, int special)
{
    // Dated before rates in force, a deal or a dividend on an account kept
    // in another currency books their differences beside it.
    std::vector<std::shared_ptr<CTrnSItem>> out = bookedSince(before);
    std::erase_if(out, [&](const auto& item) { return item->mSpecialTypeT().value_or(special_type::kDefault) != special; });
    return out;
}

// A purchase takes the price times the quantity and the commission from the
// account paid from; a sale puts the price times the quantity less the
// commission on it; the commission goes to its account either way; all in
// the home currency, to the cent. The share's result account takes what the
// cash and the shares' worth on the day differ by, which the ledger does not
// work out: it is no longer followed.
void Books::reckonDeal(const std::shared_ptr<CCurRItem>& share, const ShareDealEntry& entry, bool buy,
                       const std::set<long>& before)
{
    const std::vector<std::shared_ptr<CTrnSItem>> made = bookedSince(before, special_type::kShareTrade);
    mReckoned = made.size() <= 1;
    if (made.size() != 1) return;
    const std::string key = mLedger.keyFor(static_cast<ObjectIdT>(*made.front()->getId()));
    const std::optional<long> home = homeCurrencyId();
    const double price = entry.price.value_or(0.0);
    const double quantity = entry.quantity.value_or(0.0);
    const double commission = entry.commission.value_or(0.0);
    // Quoted in another currency, its worth is converted at the day's rate.
    std::optional<double> worth = price * quantity;
    const std::shared_ptr<CCurRItem> quote = share->mCurrencyPtr();
    if (quote && quote->getId() && quote->getId() != share->getId() && quote->getId() != home) {
        const std::optional<double> rate = mLedger.rateOn(static_cast<ObjectIdT>(*quote->getId()), entry.date);
        worth = rate ? std::optional<double>(*worth * *rate) : std::nullopt;
    }
    std::vector<std::pair<std::optional<long>, double>> lines;
    if (worth) lines.push_back({entry.fromAccount, buy ? -toTheCent(*worth + commission) : toTheCent(*worth - commission)});
    else if (entry.fromAccount) mLedger.forget(static_cast<ObjectIdT>(*entry.fromAccount));
    lines.push_back({entry.commissionAccount, toTheCent(commission)});
    reckonLines(key, lines, home, entry.date);
    if (const auto result = share->mDiffAccount()) mLedger.forget(static_cast<ObjectIdT>(*result));
}

// A dividend comes from its account, less its tax onto the account paid
// into, the tax onto the tax account; in the home currency.
void Books::reckonDividend(const DividendEntry& entry, const std::set<long>& before)
{
    const std::vector<std::shared_ptr<CTrnSItem>> made = bookedSince(before, special_type::kDividend);
    mReckoned = made.size() <= 1;
    if (made.size() != 1) return;
    const std::string key = mLedger.keyFor(static_cast<ObjectIdT>(*made.front()->getId()));
    const double dividend = entry.dividend.value_or(0.0);
    const double tax = entry.tax.value_or(0.0);
    std::vector<std::pair<std::optional<long>, double>> lines = {{entry.fromAccount, -dividend},
                                                                 {entry.toAccount, dividend - tax}};
    if (tax != 0.0) lines.push_back({entry.taxAccount, tax});
    reckonLines(key, lines, homeCurrencyId(), entry.date);
}

// The copies templates booked since: each the template's amount from its
// own account to the other, on the copy's day; on an account kept in the
// home currency, a copy that waited through a change of it, or through a
// new rate of its currency, counts what it was left worth. True when every
// transaction booked since is such a copy.
bool Books::reckonCopies(const std::set<long>& before)
{
    bool all = true;
    for (const auto& copy : bookedSince(before)) {
        const auto schedule = mLedger.templates.find(copy->getName());
        if (schedule == mLedger.templates.end() || !schedule->second.from) {
            all = false;
            continue;
        }
        const Ledger::Template& made = schedule->second;
        const ObjectIdT id = static_cast<ObjectIdT>(*copy->getId());
        const std::string key = mLedger.keyFor(id);
        const DateT day = static_cast<DateT>(copy->mDate().value_or(CDate::GetNowAsDateT()));
        const auto waited = mLedger.waitingWorth.find(id);
        if (waited == mLedger.waitingWorth.end()) {
            reckonLines(key, {{static_cast<long>(made.from), -made.amount}, {static_cast<long>(made.to), made.amount}},
                        made.typedIn, day);
            continue;
        }
        const std::optional<double> worth = waited->second;
        mLedger.waitingWorth.erase(waited);
        mLedger.worthFixedByARate.erase(id);
        const auto more = mLedger.waitedChangesMore.find(id);
        const double cents = more == mLedger.waitedChangesMore.end() ? 0.0 : unitOfBooks() * more->second;
        if (more != mLedger.waitedChangesMore.end()) mLedger.waitedChangesMore.erase(more);
        for (const auto& [account, amount] : {std::pair{made.from, -made.amount}, std::pair{made.to, made.amount}}) {
            const std::shared_ptr<CAcnTItem> own = accountWithId(account);
            if (!own) continue;
            if (own->getCurrencyId() != homeCurrencyId())
                reckonLines(key, {{static_cast<long>(account), amount}}, made.typedIn, day);
            else if (worth) {
                mLedger.book(key, account, amount < 0.0 ? -*worth : *worth);
                if (auto found = mLedger.accounts.find(account); found != mLedger.accounts.end())
                    found->second.allow(key, cents, mLedger.step);
            }
            else
                mLedger.forget(account);
        }
    }
    return all;
}

// A payment split in two: it keeps its share of the whole, to the cent, and
// the rest, split off under its name, books the remainder on the same
// accounts. The invoice it pays has that share paid, and the rest open.
void Books::reckonSplit(const std::shared_ptr<CTrnSItem>& payment, double whole, double split,
                        const std::set<long>& before)
{
    const double keptShare = whole == 0.0 ? 0.0 : toTheCent(whole * split / whole);
    if (auto invoice = doc().getTransactionForId(static_cast<ObjectIdT>(payment->mReferenceObjectId().value_or(0))))
        if (auto reckoned = mLedger.invoices.find(invoice->getName()); reckoned != mLedger.invoices.end()) {
            // The part that stays linked pays its share of what the whole
            // paid, in the home amounts too once the home currency changed.
            Ledger::Invoice& paidFor = reckoned->second;
            auto paid = paidFor.payments.find(payment->getName());
            if (paid == paidFor.payments.end()) {
                paidFor.known = false;
                paidFor.why = "split of a payment the ledger did not link to it";
            } else {
                paid->second = keptShare;
                if (auto inHome = paidFor.paidInHome.find(payment->getName()); inHome != paidFor.paidInHome.end())
                    inHome->second = toTheCent(inHome->second * split / whole);
            }
        }
    const std::vector<std::shared_ptr<CTrnSItem>> made = bookedSince(before);
    const std::string name = payment->getName();
    const std::string key = mLedger.keyOf(name, payment->getId());
    if (made.size() != 1 || !mLedger.transactions.contains(key) || whole == 0.0) return;
    const double kept = toTheCent(whole * split / whole);
    const double rest = toTheCent(whole - kept);
    const std::vector<std::pair<ObjectIdT, double>> lines = mLedger.transactions.at(key);
    // A cent the whole may be apart by (its conversion came to an exact half
    // cent) stays apart: the books make the rest the whole less the part.
    std::map<ObjectIdT, Ledger::Account::Allowed> wholeApart;
    for (const auto& [account, amount] : lines)
        if (auto own = mLedger.accounts.find(account); own != mLedger.accounts.end())
            if (auto apart = own->second.halfCentsOf.find(key); apart != own->second.halfCentsOf.end())
                wholeApart[account] = apart->second;
    mLedger.unbook(key);
    const std::string restKey = mLedger.keyFor(static_cast<ObjectIdT>(*made.front()->getId()));
    // The currency each of the part's lines is typed in, by account.
    std::map<ObjectIdT, std::optional<long>> typedIn;
    for (const LineItemArray& side : {payment->mFromList(), payment->mToList()})
        for (const auto& line : side)
            if (line && line->account()) typedIn[static_cast<ObjectIdT>(*line->account())] = line->currencyId();
    const std::optional<long> home = homeCurrencyId();
    // Each line's rest is what the part kept leaves of it: the two parts
    // make the whole on every account, in its own currency too. An account
    // kept in a third currency counts the part's line as it converts on its
    // own (its typed amount is the part's), and the rest what the whole
    // left of it.
    for (const auto& [account, amount] : lines) {
        const bool whole_ = std::fabs(std::fabs(amount) - whole) < 0.005;
        const double sign = amount < 0.0 ? -1.0 : 1.0;
        double keptLine = whole_ ? sign * kept : toTheCent(amount * kept / whole);
        const auto item = accountWithId(account);
        const auto typed = typedIn.find(account);
        if (item && typed != typedIn.end() && typed->second && typed->second == payment->mCurrencyId() &&
            item->getCurrencyId() != typed->second && item->getCurrencyId() != home)
            if (const std::optional<double> counted = ownAmount(*item, kept, typed->second, payment->mDate().value_or(0)))
                keptLine = sign * *counted;
        mLedger.book(key, account, keptLine);
        mLedger.book(restKey, account, whole_ ? sign * rest : toTheCent(amount - keptLine));
    }
    for (const auto& [account, apart] : wholeApart)
        if (auto own = mLedger.accounts.find(account); own != mLedger.accounts.end())
            own->second.allow(restKey, apart.cents, apart.step);
    mReckoned = true;
}

// A statement's line booked on the account it names: in the account's own
// currency from a QIF file, in dollars from an OFX one, which name them.
void Books::reckonStatementLine(const std::string& name, const CAcnTItem& account, double amount, bool ofx, DateT date)
{
    std::optional<long> currency = account.getCurrencyId();
    if (ofx) {
        currency.reset();
        for (const auto& candidate : doc().mCurrencyArray())
            if (candidate->mShortName() == "USD") currency = candidate->getId();
    }
    // As any line: a conversion that comes to a half cent may round either way.
    reckonLines(name, {{account.getId(), amount}}, currency, date);
}

// The transactions booked on any of the accounts (a copy waiting to be
// linked books nothing yet).
std::vector<Books::GoingAlong> Books::bookedOnAny(const std::set<ObjectIdT>& accounts)
{
    std::vector<GoingAlong> out;
    for (const auto& item : doc().mTransactionArray()) {
        if (!item->getSourceItem() || item->isUnlinked()) continue;
        GoingAlong transaction{item->getName(), item->getId(), {}};
        bool onOne = false;
        for (const LineItemArray& side : {item->mFromList(), item->mToList()})
            for (const auto& line : side) {
                const ObjectIdT account = static_cast<ObjectIdT>(line->account().value_or(0));
                onOne = onOne || accounts.contains(account);
                transaction.on.insert(account);
            }
        if (onOne) out.push_back(std::move(transaction));
    }
    return out;
}

// The accounts deleted take every transaction booked on them: what each put
// on the own accounts that stay goes with it, as when each is deleted by
// itself; one the ledger did not reckon leaves them unknown. The invoices
// among them leave the ledger's invoices, the deleted accounts its accounts.
// Anything else gone is the books' fault, and shows.
void Books::reckonGoneAlong(const std::vector<GoingAlong>& going, const std::set<ObjectIdT>& deleted)
{
    std::set<std::string> names;
    for (const GoingAlong& transaction : going) {
        if (transaction.id && doc().getTransactionForId(static_cast<ObjectIdT>(*transaction.id))) continue;
        names.insert(transaction.name);
        const std::string key = mLedger.keyOf(transaction.name, transaction.id);
        if (!mLedger.transactions.contains(key))
            for (ObjectIdT account : transaction.on) mLedger.forget(account);
        mLedger.unbook(key);
        if (key == transaction.name) mLedger.invoiceOrPaymentGone(transaction.name);
    }
    // An invoice known by its id, its name no longer in the books.
    std::erase_if(mLedger.invoices,
                  [&](const auto& entry) { return names.contains(entry.first) && !transactionNamed(entry.first); });
    std::erase_if(mLedger.accounts,
                  [&](const auto& entry) { return deleted.contains(entry.first) && !accountWithId(entry.first); });
    mReckoned = true;
}

} // namespace
} // namespace ch::test
