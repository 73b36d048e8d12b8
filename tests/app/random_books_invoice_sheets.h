#pragma once
// After every step, the invoice sheet of each invoice the step touched (it,
// or what refers to it, booked otherwise than before) is opened to modify,
// as its owner's page opens it, and okayed unchanged: nothing may move, not
// even VAT from one of its payments to another. Found where it starts, a
// shift is told with the step that set it up. Included by
// random_books_steps.h after the class Books.

#include "business/views/AccountsReceivableInvoiceDialogController.h"
#include "random_books_steps.h"

namespace ch::test {
namespace {

// Invoices and credit notes with their owner, as the owners' pages list them.
std::vector<Books::OwnedInvoice> Books::ownedInvoices()
{
    std::vector<OwnedInvoice> out;
    std::set<const CTrnSItem*> seen;
    for (bool customer : {true, false})
        for (const auto& owner : customer ? doc().customerArray() : doc().supplierArray())
            if (auto lines = customer ? owner->customerInvoiceArray() : owner->supplierInvoiceArray())
                for (const auto& line : *lines)
                    if (auto invoice = line->parentTransaction();
                        invoice && invoice->getSourceItem() && invoice->getId() &&
                        (invoice->mTransactionType() == 4 || invoice->mTransactionType() == 5) &&
                        seen.insert(invoice.get()).second)
                        out.push_back({customer, owner, invoice});
    return out;
}

// What each invoice and everything referring to it (its payments, refunds
// and credit notes) book, line by line in home amounts, by the invoice's id.
std::map<long, std::string> Books::invoiceBookings()
{
    std::map<long, std::string> out;
    std::map<long, std::string*> byId;
    for (const OwnedInvoice& owned : ownedInvoices()) byId[*owned.invoice->getId()] = &out[*owned.invoice->getId()];
    auto lines = [](const CTrnSItem& transaction) {
        std::string text = transaction.getName() + ":";
        for (const LineItemArray& side : {transaction.mFromList(), transaction.mToList()}) {
            for (const auto& line : side)
                text += " " + (line->account() ? std::to_string(*line->account()) : std::string("-")) + " " +
                        money(line->getLocalAmount());
            text += " |";
        }
        return text + "\n";
    };
    for (const auto& item : doc().mTransactionArray()) {
        if (!item->getSourceItem()) continue;
        if (item->getId())
            if (auto own = byId.find(*item->getId()); own != byId.end()) *own->second = lines(*item) + *own->second;
        if (const auto reference = item->mReferenceObjectId(); reference && reference != item->getId())
            if (auto invoice = byId.find(*reference); invoice != byId.end()) *invoice->second += "  " + lines(*item);
    }
    return out;
}

void Books::invoiceSheetsOkayedUnchanged(const Step& drawn, const std::map<long, std::string>& beforeTheStep)
{
    const std::map<long, std::string> now = invoiceBookings();
    mBookingsAfter = now;
    mBookingsKnown = true;
    bool opened = false;
    for (const OwnedInvoice& owned : ownedInvoices()) {
        const long id = *owned.invoice->getId();
        const auto was = beforeTheStep.find(id);
        if (was != beforeTheStep.end() && was->second == now.at(id)) continue;
        if (!owned.invoice->getSourceItem()) continue;
        const std::map<long, std::string> before = invoiceBookings();
        const std::map<ObjectIdT, std::string> balances = ownBalances();
        const std::string name = owned.invoice->getName();
        ++sheetsOpenedTallies()["invoice after a step"];
        opened = true;
        {
            AnswersAsAPerson person(true);
            const std::vector<long> shownBefore = std::exchange(AnswersAsAPerson::shown(), {});
            business::AccountsReceivableInvoiceDialogController sheet;
            sheet.initializeFor({&doc(), owned.customer, owned.owner, owned.invoice});
            if (!sheet.checkContents()) {
                const std::vector<long>& told = AnswersAsAPerson::shown();
                mLedger.faults.push_back(describe({drawn}) + "    after it the invoice sheet of " + name +
                                         " refused its unchanged contents with message " +
                                         std::to_string(told.empty() ? 0 : told.back()));
                AnswersAsAPerson::shown() = shownBefore;
                continue;
            }
            doc().commandExecutor().executeCommand(owned.customer ? 39 : 42, owned.invoice, sheet.returnArguments());
            AnswersAsAPerson::shown() = shownBefore;
        }
        if (auto* manual = dynamic_cast<ManualDispatcher*>(&mDispatcher)) manual->advance(std::chrono::milliseconds(200));
        const std::map<long, std::string> after = invoiceBookings();
        std::string moved;
        for (const auto& [other, booked] : before) {
            const auto is = after.find(other);
            if (is == after.end()) moved += "      invoice " + std::to_string(other) + " is gone\n";
            else if (is->second != booked)
                moved += "      was:\n        " + booked + "      is:\n        " + is->second;
        }
        for (const auto& [account, balance] : ownBalances())
            if (const auto held = balances.find(account); held != balances.end() && held->second != balance)
                moved += "      own account " + std::to_string(account) + " held " + held->second + ", holds " + balance + "\n";
        if (!moved.empty())
            mLedger.faults.push_back(describe({drawn}) + "    after it the invoice sheet of " + name +
                                     " okayed unchanged changed the books:\n" + moved);
    }
    if (opened) mBookingsAfter = invoiceBookings();
}

} // namespace
} // namespace ch::test
