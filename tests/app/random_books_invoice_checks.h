#pragma once
// What must hold of the invoices after every step, whatever the steps were:
// one number names one customer invoice of an accounting year, and every
// customer invoice with payments linked holds, in the home currency of the
// day, the VAT of what is still open on it, and its payments' own
// categories what they settled less that VAT (an invoice paid in full holds
// none, to the cent). An invoice not checked is counted with its reason.
// Included by random_books_steps.h after the class Books.

#include "random_books_steps.h"

namespace ch::test {
namespace {

// The transactions linked to the invoice as its payments.
std::vector<std::shared_ptr<CTrnSItem>> paymentsOf(MyDocument& doc, const CTrnSItem& invoice)
{
    std::vector<std::shared_ptr<CTrnSItem>> out;
    for (const auto& item : doc.mTransactionArray())
        if (item->getSourceItem() && item.get() != &invoice && invoice.getId() &&
            item->mReferenceObjectId() == invoice.getId() && item->isLinkedToTransactionAsPayment().value_or(-1) > 0)
            out.push_back(item);
    return out;
}

std::set<long> Books::vatCategories()
{
    std::set<long> categories;
    if (auto* business = dynamic_cast<business::BusinessOfDocument*>(doc().business()))
        if (CPrfRItem* settings = business->preferenceItem()) categories.insert(settings->mVatInvoicedNotYetReceivedExpT());
    for (const auto& rate : businessArrays().VATRateArray)
        if (auto vat = std::dynamic_pointer_cast<business::GXVATRate>(rate); vat && vat->categoryInvoicedNotYetReceived())
            categories.insert(*vat->categoryInvoicedNotYetReceived());
    return categories;
}

std::string Books::vatReleaseLines(const CTrnSItem& payment)
{
    const std::set<long> categories = vatCategories();
    std::string out;
    // One line is the payment's own, whatever category the settings give
    // it: a release is a line beside it.
    if (payment.mForList().size() < 2) return out;
    for (const auto& line : payment.mForList())
        if (line->account() && categories.contains(*line->account()) && money(line->getAmount()) != "0.00")
            out += " " + money(line->getAmount()) + " on category " + std::to_string(*line->account());
    return out;
}

std::vector<std::string> Books::invoiceFaults()
{
    std::vector<std::string> out;
    // Customer invoices and credit notes are numbered by the books, one
    // series an accounting year, which starts in the month the settings say.
    long startMonth = 1;
    if (auto* business = dynamic_cast<business::BusinessOfDocument*>(doc().business()))
        if (CPrfRItem* settings = business->preferenceItem()) startMonth = settings->mCurrentYearStart();
    if (startMonth < 1 || startMonth > 12) startMonth = 1;
    // Named by the calendar year of its first day, one more when it starts
    // in July or later.
    auto accountingYear = [startMonth](long date) {
        const long year = date / 10000 - (date / 100 % 100 < startMonth ? 1 : 0);
        return year + (startMonth >= 7 ? 1 : 0);
    };
    std::map<std::pair<long, std::string>, std::vector<std::string>> numbered;
    for (const auto& invoice : invoices(true))
        if (const auto number = invoice->mDocumentRef(); number && !number->empty())
            numbered[{accountingYear(invoice->mDate().value_or(0)), *number}].push_back(invoice->getName());
    for (const auto& [key, names] : numbered)
        if (names.size() > 1) {
            std::string list;
            for (const std::string& name : names) list += " " + name;
            out.push_back("invoices of the accounting year " + std::to_string(key.first) + " carry one number " +
                          key.second + ":" + list);
        }
    for (std::string& fault : invoiceVATFaults()) out.push_back(std::move(fault));
    return out;
}

bool Books::ledgerSaysPaidInFull(const CTrnSItem& invoice)
{
    const auto reckoned = mLedger.invoices.find(invoice.getName());
    if (reckoned == mLedger.invoices.end() || !reckoned->second.known ||
        transactionNamedIn(doc(), invoice.getName()).get() != &invoice)
        return false;
    return reckoned->second.openKnown &&
           (Ledger::paidInFull(reckoned->second) || Ledger::paidInFullAsTyped(reckoned->second) ||
            Ledger::paidThroughAChangeToItsAccount(reckoned->second));
}

std::vector<std::string> Books::invoiceVATFaults()
{
    std::vector<std::string> out;
    LedgerReach& reach = ledgerReach();
    auto skipped = [&](const std::string& why) {
        ++reach.skipped["an invoice's VAT and income after " + mInvoicesCheckedAfter + ": " + why];
    };
    const std::set<long> vat = vatCategories();
    const std::optional<long> home = homeCurrencyId();
    // In whole units where the books are made and read without decimals.
    const double unit = unitOfBooks();
    auto rounded = [unit](double amount) { return std::round(amount / unit) * unit; };
    auto typedAtHome = [&](const CTrnSItem& transaction) {
        for (const LineItemArray& side : {transaction.mFromList(), transaction.mToList()})
            for (const auto& line : side)
                if (line->currencyId() && line->currencyId() != home) return false;
        return true;
    };
    const auto& all = doc().mTransactionArray();
    std::map<ObjectIdT, PaymentReleases> rightNow;
    for (const auto& invoice : invoices(true)) {
        const double whole = invoice->mLocalAmount().value_or(0.0);
        if (whole <= 0.0 || !invoice->getId()) continue;
        // Its payments in the order they were linked: each releases its
        // share of what it settles, the one that leaves nothing open what
        // is left.
        std::vector<std::shared_ptr<CTrnSItem>> payments;
        if (const std::shared_ptr<GXInvoice> extension = invoice->invoiceExtension())
            for (long id : extension->paymentTransactionIdArray())
                if (auto payment = doc().getTransactionForId(static_cast<ObjectIdT>(id));
                    payment && payment->getSourceItem() && payment->mReferenceObjectId() == invoice->getId() &&
                    payment->isLinkedToTransactionAsPayment().value_or(-1) > 0)
                    payments.push_back(payment);
        if (payments.empty()) continue;
        if (payments.size() != paymentsOf(doc(), *invoice).size()) {
            skipped("a payment linked that its list of payments lacks");
            continue;
        }
        const std::string name = invoice->getName();
        // Its credit notes cancel it before any payment settles it, and take
        // back the VAT of what they cancel on their own lines.
        std::vector<std::shared_ptr<CTrnSItem>> notes;
        double cancelled = 0.0;
        for (const auto& note : all)
            if (note->getSourceItem() && note != invoice && note->mReferenceObjectId() == invoice->getId() &&
                note->mTransactionType() == invoice->mTransactionType()) {
                notes.push_back(note);
                cancelled += std::fabs(note->mLocalAmount().value_or(0.0));
            }
        // Made smaller since its note, it owes the customer VAT back: what
        // the note took back beyond it is the business's to say.
        if (cancelled > whole + unit / 2.0) {
            skipped("its credit notes cancel more than it invoices now");
            continue;
        }
        if (!notes.empty() && mModifiedSinceItsNotes.contains(name)) {
            skipped("booked anew since its credit notes were made: they take back the VAT it booked then");
            continue;
        }
        // Typed in another currency (the home one before a change), it and
        // its payments are reckoned in home amounts, each at its own day's
        // rate, as the books reckon what a payment settles and the VAT it
        // releases.
        const bool typedElsewhere =
            !typedAtHome(*invoice) ||
            !std::all_of(payments.begin(), payments.end(), [&](const auto& payment) { return typedAtHome(*payment); });
        // What its lines hold on the categories of VAT invoiced, not yet
        // received, and what its payments release there.
        std::map<long, double> booked, held, takenBack;
        for (const auto& line : invoice->mForList())
            if (line->account() && vat.contains(*line->account())) booked[*line->account()] += line->getLocalAmount().value_or(0.0);
        for (const auto& note : notes)
            for (const auto& line : note->mForList())
                if (line->account() && booked.contains(*line->account()))
                    takenBack[*line->account()] += line->getLocalAmount().value_or(0.0);
        // Where the settings have payments book their income on the VAT
        // category itself (or the invoice its VAT on the payments' income
        // category), what they release cannot be told from it.
        bool ownOnIt = std::any_of(booked.begin(), booked.end(), [&](const auto& category) {
            return category.first == doc().get_mDefExpTUnspecifiedIncome();
        });
        double paid = 0.0, income = 0.0;
        PaymentReleases releases;
        for (const auto& payment : payments) {
            paid += payment->mLocalAmount().value_or(0.0);
            std::pair<double, double>& itsOwn = releases[static_cast<ObjectIdT>(payment->getId().value_or(0))];
            itsOwn.first = payment->mLocalAmount().value_or(0.0);
            const LineItemArray lines = payment->mForList();
            if (!lines.empty() && lines.front()->account() && vat.contains(*lines.front()->account())) ownOnIt = true;
            // One that releases VAT books its own line by its category's kind
            // (an expense one the other way round); one of a single line, its
            // amount as it is.
            const bool releases = lines.size() >= 2;
            for (const auto& line : lines) {
                const double amount = line->getLocalAmount().value_or(0.0);
                if (line->account() && booked.contains(*line->account())) {
                    held[*line->account()] += amount;
                    itsOwn.second += amount;
                    continue;
                }
                const CExpenseType* category =
                    line->account() ? root().GetExpenseTypeForID(static_cast<ObjectIdT>(*line->account())) : nullptr;
                income += releases && category && category->IsExpense(true) ? -amount : amount;
            }
        }
        if (ownOnIt) {
            skipped("a payment books its own income on a VAT category");
            continue;
        }
        double open = std::clamp(whole - cancelled - paid, 0.0, std::max(0.0, whole - cancelled));
        bool paidInFull = open < unit / 2.0;
        if (typedElsewhere) {
            // What is open in the one currency it, its notes and its payments
            // are typed in, where they are.
            const auto currency = invoice->mCurrencyId();
            const double ownWhole = std::fabs(invoice->mTotalAmount().value_or(0.0));
            double ownCancelled = 0.0, ownPaid = 0.0;
            bool oneCurrency = true;
            for (const auto& note : notes) {
                oneCurrency = oneCurrency && note->mCurrencyId() == currency;
                ownCancelled += std::fabs(note->mTotalAmount().value_or(0.0));
            }
            // Refunds apart: those settle it, refunds give some of it back.
            bool settledInIt = true;
            double ownSettled = 0.0, refundedAtHome = 0.0;
            for (const auto& payment : payments) {
                const bool inIt = payment->mCurrencyId() == currency;
                oneCurrency = oneCurrency && inIt;
                ownPaid += payment->mTotalAmount().value_or(0.0);
                if (payment->mLocalAmount().value_or(0.0) < 0.0) {
                    refundedAtHome -= payment->mLocalAmount().value_or(0.0);
                    continue;
                }
                settledInIt = settledInIt && inIt;
                ownSettled += payment->mTotalAmount().value_or(0.0);
            }
            const double ownOpen = ownWhole - ownCancelled - ownPaid;
            // Paid in full there by its payments, or beyond, then refunded
            // part in another currency, it holds the VAT of what the refunds
            // give back beyond what was paid beyond it (that, at the
            // invoice's own rate), whatever its day's rate and theirs left
            // between them in home amounts: the payment that paid it in full
            // released all its VAT, and a refund gives back first what was
            // paid beyond. A refund typed there too opens it again there, and
            // what is open is reckoned in home amounts, as for any other
            // invoice paid in part.
            const bool notesInIt = std::all_of(notes.begin(), notes.end(),
                                               [&](const auto& note) { return note->mCurrencyId() == currency; });
            const double ownLeft = ownWhole - ownCancelled;
            if (!oneCurrency && settledInIt && notesInIt && refundedAtHome > 0.0 && ownSettled > 0.0 &&
                ownSettled > ownLeft - unit / 2.0 && ownWhole > 0.0) {
                const double beyondAtHome = std::max(0.0, ownSettled - ownLeft) * whole / ownWhole;
                open = std::clamp(rounded(refundedAtHome - beyondAtHome), 0.0, std::max(0.0, whole - cancelled));
                paidInFull = open < unit / 2.0;
                if (beyondAtHome >= unit / 2.0)
                    ++reach.allowances["an invoice paid beyond in the currency it is typed in, then refunded in "
                                       "another: the refund gives back what was paid beyond first, after " +
                                       mLedger.step];
            }
            // Paid in full there by the payments linked first, typed in it,
            // or beyond, then paid again by one typed in another currency:
            // that one is beyond it, however much less the rates made the
            // first ones worth at home. They released all its VAT; it
            // releases none.
            if (!oneCurrency && notesInIt) {
                double first = 0.0;
                std::size_t settling = 0;
                while (settling < payments.size() && payments[settling]->mCurrencyId() == currency &&
                       payments[settling]->mTotalAmount().value_or(0.0) > 0.0 && ownLeft - first >= unit / 2.0)
                    first += payments[settling++]->mTotalAmount().value_or(0.0);
                const bool beyond = std::all_of(payments.begin() + static_cast<std::ptrdiff_t>(settling), payments.end(),
                                                [](const auto& payment) { return payment->mLocalAmount().value_or(0.0) > 0.0; });
                if (settling > 0 && settling < payments.size() && beyond && ownLeft - first < unit / 2.0) {
                    open = 0.0;
                    paidInFull = true;
                    if (first - ownLeft >= unit / 2.0)
                        ++reach.allowances["an invoice paid beyond in the currency it is typed in, then paid again "
                                           "in another: that one settles none of it, after " +
                                           mLedger.step];
                }
            }
            // Paid in full in home amounts, yet open in that currency (its
            // day's rate and theirs differ, by a change of home currency
            // since): the customer still owes what is open there, and it
            // holds the VAT of that, at its own rate, as the books keep it
            // (its payments release their shares by what they paid there).
            if (oneCurrency && paidInFull && ownOpen > unit / 2.0 && ownWhole > 0.0 && notes.empty() &&
                refundedAtHome == 0.0) {
                ++reach.paidAtHomeOpenAsTyped;
                open = std::clamp(rounded(ownOpen * whole / ownWhole), 0.0, whole);
                paidInFull = false;
            }
            // Cancelled in full there by its credit notes, its VAT line and
            // theirs were converted at their own days' rates, and no payment
            // settles any of it to take back what they leave: not even one
            // that pays beyond what the rates leave open in home amounts (it
            // came beyond the invoice, and would move its own month).
            if (oneCurrency && ownCancelled > ownWhole - unit / 2.0) {
                skipped(paidInFull ? "paid in home amounts, cancelled in full by credit notes in the currency they "
                                     "and its payments are typed in"
                                   : "open in home amounts, cancelled in full by credit notes in the currency they are typed in");
                continue;
            }
            // So too where its payments are typed in another currency and
            // release none of its VAT: they came beyond it, or before the
            // notes that cancelled it, and a change of home currency that
            // converts its notes at a rate of their own day leaves them so.
            // Settling what the rates leave, they would move their months.
            if (!oneCurrency && !notes.empty() && notesInIt && ownCancelled > ownWhole - unit / 2.0 &&
                std::all_of(held.begin(), held.end(), [&](const auto& category) { return std::fabs(category.second) < unit / 2.0; })) {
                skipped("open in home amounts, cancelled in full by credit notes in the currency they are typed in, "
                        "its payments typed in another releasing none of its VAT");
                continue;
            }
            // Paid in full there, it is paid in full, however much more its
            // day's rate made it worth than theirs: it holds no VAT.
            if (oneCurrency && !paidInFull && ownOpen < unit / 2.0) {
                open = 0.0;
                paidInFull = true;
            }
        }
        // Paid in full as the steps typed it (in home amounts, through any
        // change of home currency since, or in the one currency it and its
        // payments are typed in), it holds none of its VAT, whatever open
        // amount its lines read.
        if (!paidInFull && ledgerSaysPaidInFull(*invoice)) {
            open = 0.0;
            paidInFull = true;
        }
        // Made before the latest change of home currency, its lines and its
        // payments' were converted each on its own.
        const auto made = mInvoiceCurrency.find(name);
        const bool converted = made == mInvoiceCurrency.end() || made->second != home;
        double due = 0.0, slack = unit / 2.0;
        std::string wrong;
        for (const auto& [category, amount] : booked) {
            const double now = amount + takenBack[category] + held[category];
            const double owed = rounded(amount * open / whole);
            // The VAT its payments settled, as the invoice booked it, less
            // what its credit notes took back.
            due += amount + takenBack[category] - owed;
            if (money(now) == money(owed)) continue;
            // Each payment's share is rounded on its own; after a change of
            // home currency each line was converted on its own too: a cent
            // a payment, one more for the invoice. Paid in full, none.
            const double allowed =
                paidInFull ? 0.0 : unit * static_cast<double>(payments.size() + (converted ? 1 : 0)) + unit / 2.0;
            if (std::fabs(now - owed) < allowed) {
                slack += std::fabs(now - owed);
                ++reach.allowances[std::string("a part paid invoice's VAT, ") +
                                   (converted ? "converted line by line at a change of home currency"
                                              : "each payment's share rounded on its own") +
                                   ", after " + mLedger.step];
                continue;
            }
            wrong += " category " + std::to_string(category) + " holds " + money(now) + " where the VAT of what is open is " +
                     money(owed) + " (it booked " + money(amount) + ");";
        }
        // The payments' own categories: what they paid less the VAT of what
        // they settled.
        if (std::fabs(income - (paid - due)) >= slack)
            wrong += " its payments' own categories hold " + money(income) + " where " + money(paid) + " paid less " +
                     money(due) + " of VAT settled is " + money(paid - due) + ";";
        // One with no line on a category of VAT has its income compared all
        // the same: its payments' own categories hold what they paid.
        ++(booked.empty() ? reach.invoicesIncomeOnly : reach.invoicesChecked);
        if (typedElsewhere) ++reach.invoicesTypedElsewhereChecked;
        if (mInvoicesCheckedAfter != "a step") ++reach.invoicesCheckedAfterARoundTrip;
        const ObjectIdT id = static_cast<ObjectIdT>(*invoice->getId());
        if (wrong.empty()) {
            rightNow[id] = std::move(releases);
            continue;
        }
        // Still open, with the payments it had at the last change of home
        // currency, whose shares were right before it and were converted
        // each with its payment: those shares stay what the home currency of
        // before reckoned, so that no month moves.
        if (const auto kept = mSharesConverted.find(id); !paidInFull && kept != mSharesConverted.end()) {
            std::map<ObjectIdT, double> paidNow;
            for (const auto& [payment, amounts] : releases) paidNow[payment] = amounts.first;
            if (paidNow == kept->second) {
                skipped("open, its payments' shares right before the last change of home currency and converted "
                        "each at its own payment's rate");
                continue;
            }
        }
        wrong.pop_back();
        std::string paidBy;
        for (const auto& payment : payments) paidBy += " " + money(payment->mLocalAmount().value_or(0.0));
        out.push_back("invoice " + name + " of " + money(whole) + (paidInFull ? ", paid in full, leaves" : ", part paid,") +
                      " open " + money(open) + " (paid" + paidBy + "):" + wrong);
    }
    if (mInvoicesCheckedAfter == "a step") mRightOnVAT = std::move(rightNow);
    return out;
}

void Books::sharesConvertedWithTheirPayments()
{
    mSharesConverted.clear();
    const std::set<long> vat = vatCategories();
    const double unit = unitOfBooks();
    for (const auto& [id, before] : mRightOnVAT) {
        const std::shared_ptr<CTrnSItem> invoice = doc().getTransactionForId(id);
        if (!invoice || !invoice->getSourceItem() || before.empty()) continue;
        std::set<long> categories;
        for (const auto& line : invoice->mForList())
            if (line->account() && vat.contains(*line->account())) categories.insert(*line->account());
        // Each release is what it was, converted as its payment was.
        std::map<ObjectIdT, double> paidNow;
        bool converted = true;
        for (const auto& [paymentId, was] : before) {
            const std::shared_ptr<CTrnSItem> payment = doc().getTransactionForId(paymentId);
            if (!payment || !payment->getSourceItem() || payment->mReferenceObjectId() != invoice->getId() ||
                was.first == 0.0) {
                converted = false;
                break;
            }
            const double paid = payment->mLocalAmount().value_or(0.0);
            double released = 0.0;
            for (const auto& line : payment->mForList())
                if (line->account() && categories.contains(*line->account()))
                    released += line->getLocalAmount().value_or(0.0);
            if (std::fabs(released - was.second * paid / was.first) > unit + unit / 2.0) converted = false;
            paidNow[paymentId] = paid;
        }
        if (converted) mSharesConverted[id] = std::move(paidNow);
    }
}

std::string Books::invoiceFaultsAfterARoundTrip(const InvoicesKnown& steps, const std::string& what)
{
    mInvoiceCurrency = steps.currency;
    mModifiedSinceItsNotes = steps.modifiedSinceItsNotes;
    const std::string step = std::exchange(mLedger.step, what);
    mInvoicesCheckedAfter = "a round trip";
    std::map<std::string, Ledger::Invoice> reckoned = steps.reckoned;
    std::swap(reckoned, mLedger.invoices);
    std::string out;
    for (const std::string& fault : invoiceFaults())
        if (!steps.faultsTold.contains(fault)) out += "  " + what + ": " + fault + "\n";
    std::swap(reckoned, mLedger.invoices);
    mInvoicesCheckedAfter = "a step";
    mLedger.step = step;
    return out;
}

} // namespace
} // namespace ch::test
