#pragma once
// A transaction as a person sees it and relies on it, to hold what Paste
// brings back to what Cut took: its date, texts, lines and amounts on their
// accounts, the invoice it settles and what settles it (both ways, by name),
// an invoice's due date, payment reference and payments, the VAT period it
// pays, a template's schedule. Its own number is left out: a transaction
// pasted back is a new one.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/CRcrTItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessArrays.h"
#include "business/GXInvoice.h"
#include "business/GXVATPeriod.h"
#include "document/MyDocument.h"
#include "model/CDebit.h"
#include "model/CRecurringTransaction.h"
#include "model/CTransaction.h"

namespace ch::test {
namespace {

// What a person calls the kind of transaction, for the tallies of Cut.
std::string cutKindOf(CTrnSItem& transaction)
{
    if (dynamic_cast<CRcrTItem*>(&transaction)) return "template";
    const int type = transaction.mTransactionType();
    const bool note = transaction.mTotalAmount().value_or(0.0) < 0.0;
    if (type == transaction_type::kCustomerInvoice) return note ? "customer credit note" : "customer invoice";
    if (type == transaction_type::kSupplierInvoice) return note ? "supplier credit note" : "supplier invoice";
    if (transaction.isLinkedToTransactionAsPayment().value_or(-1) > 0) return "linked payment";
    const int special = transaction.mSpecialTypeT().value_or(special_type::kDefault);
    if (special == special_type::kShareTrade) return "share deal";
    if (special == special_type::kDividend) return "dividend";
    if (special == special_type::kVATBalancing) return "VAT balance payment";
    if (type == transaction_type::kCustomerPayment || type == transaction_type::kSupplierPayment) return "payment";
    if (transaction.referencedTransactionId()) return "linked transaction";
    return "transaction";
}

// Every transaction of the books with its item: booked, waiting to be
// linked, templates.
std::vector<std::shared_ptr<CTrnSItem>> everyTransactionOf(MyDocument& doc)
{
    std::vector<std::shared_ptr<CTrnSItem>> all;
    for (const auto& item : doc.mTransactionArray())
        if (item->getSourceItem()) all.push_back(item);
    for (const auto& item : doc.mUnlinkedTransactionArray())
        if (item->getSourceItem()) all.push_back(item);
    for (const auto& item : doc.mRecurringTransactionArray())
        if (item->getSourceItem()) all.push_back(item);
    return all;
}

std::string flag(const std::optional<bool>& value) { return value ? (*value ? "yes" : "no") : "none"; }

// New and validated are one to a person (reading the books back validates
// every transaction); flagged, balancing and the others are not.
inline std::string statusOf(ObjectStatusT status)
{
    return status == status::kNormal || status == status::kNew ? "booked" : std::to_string(status);
}

std::string cutPicture(MyDocument& doc, business::BusinessArrays& business, CTrnSItem& item)
{
    auto* transaction = dynamic_cast<CTransaction*>(item.getSourceItem());
    if (!transaction) return "(no transaction)\n";
    const long id = static_cast<long>(item.getId().value_or(0));
    auto nameOf = [&](long other) -> std::string {
        if (other <= 0) return std::to_string(other);
        if (other == id) return "itself";
        for (const auto& candidate : everyTransactionOf(doc))
            if (candidate->getId() == std::optional<ObjectIdT>(static_cast<ObjectIdT>(other)))
                return "\"" + candidate->getName() + "\"";
        return "#" + std::to_string(other) + " (none such)";
    };
    // A payment is linked by the id of what it pays, which a Paste renews:
    // the transaction is named instead.
    auto linkedAs = [&](std::optional<long> reference) {
        return reference && *reference > 0 ? nameOf(*reference) : number(reference);
    };
    auto namesOf = [&](const std::vector<long>& ids) {
        std::string out;
        for (long other : ids) out += " " + nameOf(other);
        return out.empty() ? std::string(" none") : out;
    };
    std::string out = "\"" + item.getName() + "\" " + cutKindOf(item) + " on " +
                      std::to_string(transaction->Get_mDate()) + " status " +
                      statusOf(transaction->Get_ObjectStatus()) + " type " +
                      std::to_string(int(transaction->Get_mTransactionType())) + " special " +
                      std::to_string(int(transaction->Get_mSpecialTypeT())) + " " +
                      money(transaction->Get_mTotalAmount()) + " in " + std::to_string(transaction->Get_mCurrencyId()) +
                      "\n  description \"" + item.mDescription() + "\" document " + text(item.mDocumentRef()) +
                      " VAT number " + text(item.mVatNR()) + " external " + text(item.externalReference()) + "\n";
    static const char* sides[] = {"from", "to", "for"};
    int side = 0;
    for (CNamedListArray* lines :
         {transaction->GetDebitList(), transaction->GetCreditList(), transaction->GetExpenseTypeList()}) {
        const auto count = lines ? static_cast<ArrayIndexT>(lines->GetCount()) : 0;
        for (ArrayIndexT i = 1; i <= count; ++i) {
            auto* line = static_cast<CDebit*>(lines->ObjectAt(i));
            if (!line) continue;
            CNonVisual* account = line->Get_mAccountPtr();
            out += std::string("  ") + sides[side] + " " + std::to_string(line->Get_mAccountId()) + " " +
                   (account ? account->Get_StringrefName() : "?") + " " + money(line->Get_mAmount()) + " / " +
                   money(line->Get_mLocalAmount()) + " in " + std::to_string(line->Get_mCurrency()) + " \"" +
                   line->Get_StringrefName() + "\"\n";
        }
        ++side;
    }
    // The links, both ways.
    out += "  refers to " + nameOf(item.referencedTransactionId().value_or(0)) + " as payment " +
           linkedAs(item.isLinkedToTransactionAsPayment()) + "\n";
    // A linked transaction by its name and its lines, which a Paste must
    // leave as they were.
    auto linesOf = [](CTrnSItem& other) {
        std::string out;
        for (const LineItemArray& lines : {other.mFromList(), other.mToList(), other.mForList()})
            for (const auto& line : lines)
                out += " [" + number(line->account()) + " " + money(line->getForeignAmount()) + " / " + money(line->getAmount()) +
                       " in " + number(line->currencyId()) + "]";
        return out;
    };
    std::vector<std::string> referring;
    for (const auto& other : everyTransactionOf(doc))
        if (other.get() != &item && id > 0 && other->referencedTransactionId() == std::optional<long>(id))
            referring.push_back("\"" + other->getName() + "\" as payment " +
                                linkedAs(other->isLinkedToTransactionAsPayment()) + linesOf(*other));
    std::sort(referring.begin(), referring.end());
    out += "  referred to by";
    for (const std::string& other : referring) out += " " + other;
    out += "\n";
    // What is left to pay of it and of what it settles.
    out += "  open " + money(item.unaccountedForAmount()) + " due " + number(item.dueDate()) + " reference " +
           text(item.paymentReference()) + "\n";
    if (const std::optional<long> settled = item.referencedTransactionId())
        if (auto invoice = doc.getTransactionForId(static_cast<ObjectIdT>(*settled)))
            out += "  settles " + nameOf(*settled) + ", open " + money(invoice->unaccountedForAmount()) +
                   linesOf(*invoice) + "\n";
    // The invoice of the business pages: its own and the one it is a payment of.
    // Its own is looked for where the program looks, in the list of its kind:
    // an invoice gone for good leaves its record behind, and a transaction of
    // the other kind may be given its number once the books are opened again.
    const int type = transaction->Get_mTransactionType();
    for (const auto* invoices : {&business.customerInvoiceArray, &business.supplierInvoiceArray})
        for (const auto& invoice : *invoices) {
            if (!invoice) continue;
            const std::vector<long>& payments = invoice->paymentTransactionIdArray();
            const bool itsKind = type == (invoices == &business.customerInvoiceArray ? transaction_type::kCustomerInvoice
                                                                                      : transaction_type::kSupplierInvoice);
            if (itsKind && invoice->transactionId() == std::optional<long>(id))
                out += "  invoice of " + std::string(invoices == &business.customerInvoiceArray ? "customer" : "supplier") +
                       " dated " + number(invoice->invoiceDate()) + " due " + number(invoice->dueDate()) +
                       " receivable " + flag(invoice->isReceivable()) +
                       " reference " + text(invoice->paymentReference()) + " payments" + namesOf(payments) +
                       " reminders" + namesOf(invoice->reminderTransactionIdArray().value_or(std::vector<long>())) +
                       " contested " + number(invoice->contestationInd()) + " " + number(invoice->contestationStatus()) +
                       " on " + number(invoice->contestationDate()) + " decided " +
                       number(invoice->contestationDecision()) + " " + text(invoice->contestationDescription()) +
                       " blocked " + flag(invoice->blockedForReminders()) +
                       "\n";
            else if (auto at = std::find(payments.begin(), payments.end(), id); id > 0 && at != payments.end())
                out += "  payment " + std::to_string(at - payments.begin() + 1) + " of " +
                       nameOf(invoice->transactionId().value_or(0)) + "\n";
        }
    for (const auto& period : business.VATPeriodArray)
        if (period && id > 0 && period->closingTransactionId() == std::optional<long>(id))
            out += "  pays VAT period " + number(period->idKey()) + " closed " + number(period->storedClosingDate()) +
                   "\n";
    if (auto* recurring = dynamic_cast<CRecurringTransaction*>(transaction)) {
        out += "  every " + std::to_string(int(recurring->Get_mRecurringType())) + " on " +
               std::to_string(recurring->Get_mOnOff()) + " approved " + std::to_string(recurring->Get_mAutomaticApproval()) +
               " day " + std::to_string(recurring->Get_mDayOfMonth()) + " week " +
               std::to_string(int(recurring->Get_mWeekType())) + " monthly " +
               std::to_string(int(recurring->Get_mMonthlyType())) + " times " +
               std::to_string(recurring->Get_mNumberOfTimesPerYear()) + " last made " +
               std::to_string(recurring->Get_mLastGeneratedOn()) + " weekdays";
        for (int day : {recurring->Get_mMonday(), recurring->Get_mTuesday(), recurring->Get_mWednesday(),
                        recurring->Get_mThursday(), recurring->Get_mFriday(), recurring->Get_mSaturDay(),
                        recurring->Get_mSunday()})
            out += " " + std::to_string(day);
        out += " dates";
        for (int n = 1; n <= 12; ++n) out += " " + std::to_string(recurring->Get_mDateOfYear(n));
        out += "\n";
    }
    return out;
}

// The lines of the picture of what was cut that the pasted one lacks, and
// those it has instead.
std::string pictureDifference(const std::string& cut, const std::string& pasted)
{
    auto lines = [](const std::string& picture) {
        std::vector<std::string> out;
        std::istringstream in(picture);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const std::vector<std::string> was = lines(cut);
    const std::vector<std::string> now = lines(pasted);
    std::string out;
    for (const std::string& line : was)
        if (std::find(now.begin(), now.end(), line) == now.end()) out += "      cut:    " + line + "\n";
    for (const std::string& line : now)
        if (std::find(was.begin(), was.end(), line) == was.end()) out += "      pasted: " + line + "\n";
    return out;
}

// The names of every transaction of the books, sorted: what else a Cut and
// Paste may not add or take away.
std::vector<std::string> transactionNamesOf(MyDocument& doc)
{
    std::vector<std::string> names;
    for (const auto& item : everyTransactionOf(doc))
        names.push_back((dynamic_cast<CRcrTItem*>(item.get()) ? "template " : "") + item->getName());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace
} // namespace ch::test
