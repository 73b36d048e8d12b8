#pragma once
// What must hold of the invoices after every step, whatever the steps were:
// one number names one invoice of a year, and an invoice paid in full has
// left behind nothing of its VAT and income in the categories its payments
// release them from. Included by random_books_steps.h after the class Books.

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

// What the transaction's category lines put on the category, in the home
// currency.
double onCategory(const CTrnSItem& transaction, long category)
{
    double sum = 0.0;
    for (const auto& line : transaction.mForList())
        if (line->account() == category) sum += line->getAmount().value_or(0.0);
    return sum;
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
    // series a year.
    std::map<std::pair<long, std::string>, std::vector<std::string>> numbered;
    for (const auto& invoice : invoices(true))
        if (const auto number = invoice->mDocumentRef(); number && !number->empty())
            numbered[{invoice->mDate().value_or(0) / 10000, *number}].push_back(invoice->getName());
    for (const auto& [key, names] : numbered)
        if (names.size() > 1) {
            std::string list;
            for (const std::string& name : names) list += " " + name;
            out.push_back("invoices of " + std::to_string(key.first) + " carry one number " + key.second + ":" + list);
        }
    // A customer invoice paid in full, in the home currency it became so in:
    // its VAT is released by its payments to the cent.
    const int epoch = mHomeChanges;
    std::set<std::string> paidNow;
    for (const auto& invoice : invoices(true)) {
        if (invoice->mTotalAmount().value_or(0.0) <= 0.0) continue;
        const std::optional<double> open = invoice->unaccountedForAmount();
        if (!open || *open == kNoLinkedTransactionMarker || *open == kCreditNoteLinkedMarker || money(*open) != "0.00")
            continue;
        const std::vector<std::shared_ptr<CTrnSItem>> payments = paymentsOf(doc(), *invoice);
        if (payments.empty()) continue;
        // Its credit note, modified since it was made, no longer takes back
        // what the invoice books: the invoice is cancelled, not paid.
        const auto& all = doc().mTransactionArray();
        if (std::any_of(all.begin(), all.end(), [&](const auto& note) {
                return note->getSourceItem() && note != invoice && note->mReferenceObjectId() == invoice->getId() &&
                       note->mTransactionType() == invoice->mTransactionType() &&
                       money(std::fabs(note->mTotalAmount().value_or(0.0))) != money(invoice->mTotalAmount().value_or(0.0));
            })) {
            ++ledgerReach().skipped["paid invoice's VAT: its credit note modified to another amount"];
            continue;
        }
        const std::string name = invoice->getName();
        paidNow.insert(name);
        const int since = mPaidInFullSince.try_emplace(name, epoch).first->second;
        if (since != epoch) continue;
        // Its lines on the categories of VAT invoiced, not yet received.
        std::set<long> categories;
        const std::set<long> vat = vatCategories();
        for (const auto& line : invoice->mForList())
            if (line->account() && vat.contains(*line->account())) categories.insert(*line->account());
        for (long category : categories) {
            // Where the settings have payments book their income on the VAT
            // category itself, now or when a payment was booked, what they
            // release cannot be told from it: such a payment has two lines
            // there, or none on any other category.
            const bool ownOnIt = std::any_of(payments.begin(), payments.end(), [&](const auto& payment) {
                int there = 0, elsewhere = 0;
                for (const auto& line : payment->mForList()) {
                    if (line->account() == category) ++there;
                    else if (!line->account() || !vat.contains(*line->account())) ++elsewhere;
                }
                return there > 1 || elsewhere == 0;
            });
            if (category == doc().get_mDefExpTUnspecifiedIncome() || ownOnIt) {
                ++ledgerReach().skipped["paid invoice's VAT category, after a step: the payments' income category too"];
                continue;
            }
            double released = 0.0;
            for (const auto& payment : payments) released += onCategory(*payment, category);
            const double booked = onCategory(*invoice, category);
            if (money(booked + released) != "0.00")
                out.push_back("invoice " + name + ", paid in full, leaves " + money(booked + released) +
                              " on category " + std::to_string(category) + ": it booked " + money(booked) +
                              ", its payments " + money(released));
        }
    }
    std::erase_if(mPaidInFullSince, [&](const auto& entry) { return !paidNow.contains(entry.first); });
    return out;
}

} // namespace
} // namespace ch::test
