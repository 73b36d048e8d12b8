/*
 * Runs the business operations on a document: creating, changing and deleting VAT rates, booking
 * invoices and payments, splitting payments, linking and unlinking payments, and making credit
 * notes. Rates, invoices, payments and splits go through executeBusinessCommand with a command
 * number and arguments, and its optional int result becomes a CommandOutcome. Links, unlinks and
 * credit notes call the business functions directly. Changing an invoice is wrapped in
 * BusinessOfDocument::bookedAgain, so a change that leaves everything as it was marks nothing
 * edited. namesOnlyExistingObjects lets a caller check, before a command runs, that every id its
 * arguments name exists in the books or in the rate array.
 */
#include "business/BusinessOperationsOfDocument.h"

#include <algorithm>
#include <memory>

#include "bridge/CTrnSItem.h"
#include "bridge/BridgeDocument.h"
#include "business/BusinessCommands.h"
#include "business/BusinessOfDocument.h"
#include "business/InvoiceBooking.h"
#include "business/PaymentDrop.h"
#include "business/Payments.h"
#include "business/VATPeriods.h"
#include "business/GXVATRate.h"
#include "business/InvoiceArguments.h"
#include "business/PaymentArguments.h"
#include "business/VATRateArguments.h"
#include "model/CDocAccounting.h"
#include "document/arguments/BooksLinkArguments.h"
#include "document/arguments/CDeleteObjectParms.h"

namespace ch::business {

namespace {

// The document's own hold on the rate, which the commands keep while they run.
std::shared_ptr<GXVATRate> heldRate(BusinessOfDocument& business, const ch::GXNonVisual& rate)
{
    // Matched by address rather than by id: the rate passed must be the very object held, seen
    // through its base class. A rate no longer held gives null.
    const auto& rates = business.businessArrays().VATRateArray;
    auto found = std::find_if(rates.begin(), rates.end(), [&](const std::shared_ptr<GXVATRate>& held) {
        return static_cast<const ch::GXNonVisual*>(held.get()) == &rate;
    });
    return found == rates.end() ? nullptr : *found;
}

bool holds(BusinessOfDocument& business, const std::shared_ptr<GXVATRate>& rate)
{
    const auto& rates = business.businessArrays().VATRateArray;
    // Compares shared pointers, so it answers whether this very object is still in the array.
    return std::find(rates.begin(), rates.end(), rate) != rates.end();
}

using Id = std::optional<long>;

bool namesSomething(const Id& id)
{
    // A missing id, zero or a negative id names nothing and is never looked up.
    return id && *id > 0;
}

bool accountsExist(CDocAccounting& books, std::initializer_list<Id> ids)
{
    // Passes when every id that names something is an account of the books; a list holding only
    // unset ids passes.
    for (const Id& id : ids)
        if (namesSomething(id) && !books.GetAccountForID(static_cast<ObjectIdT>(*id))) return false;
    return true;
}

bool categoriesExist(CDocAccounting& books, std::initializer_list<Id> ids)
{
    for (const Id& id : ids)
        if (namesSomething(id) && !books.GetExpenseTypeForID(static_cast<ObjectIdT>(*id))) return false;
    return true;
}

bool ownerExists(CDocAccounting& books, const Id& id)
{
    // An owner id that names nothing passes.
    return !namesSomething(id) || books.GetAccountOwnerForId(static_cast<ObjectIdT>(*id));
}

bool ratesExist(BusinessOfDocument& business, std::initializer_list<Id> ids)
{
    const auto& rates = business.businessArrays().VATRateArray;
    for (const Id& id : ids) {
        if (!namesSomething(id)) continue;
        const bool held = std::any_of(rates.begin(), rates.end(), [&](const std::shared_ptr<GXVATRate>& rate) {
            // Rate ids are looked up by idKey in the business's own VAT-rate array, not in the
            // books.
            return rate->idKey() == static_cast<ObjectIdT>(*id);
        });
        if (!held) return false;
    }
    return true;
}

CommandOutcome outcomeOf(std::optional<std::int32_t> result)
{
    // Only a result of exactly 1 counts as a change. A missing result becomes -1, and 0 or 2 give
    // an unchanged outcome carrying that value.
    const int value = result.value_or(-1);
    return value == 1 ? CommandOutcome::changed(value) : CommandOutcome::unchanged(value);
}

} // namespace

CommandOutcome BusinessOperationsOfDocument::createVATRate(const CArgumentAncestor& args)
{
    // There is no target: the command creates the rate from args alone.
    return outcomeOf(executeBusinessCommand(mBusiness, 33, nullptr, &args));
}

CommandOutcome BusinessOperationsOfDocument::updateVATRate(ch::GXNonVisual& rate, const CArgumentAncestor& args)
{
    std::shared_ptr<GXVATRate> held = heldRate(mBusiness, rate);
    // A rate the document does not hold is left alone and reported unchanged.
    if (!held) return CommandOutcome::unchanged();
    return outcomeOf(executeBusinessCommand(mBusiness, 34, held, &args));
}

CommandOutcome BusinessOperationsOfDocument::performDeleteVATRate(ch::GXNonVisual& rate, bool withAsking)
{
    std::shared_ptr<GXVATRate> held = heldRate(mBusiness, rate);
    if (!held) return CommandOutcome::unchanged();
    arguments::CDeleteObjectParms parameters;
    parameters.withAsking = withAsking;
    // The command's result is ignored. Whether the rate has left the array decides the outcome, so
    // if asking ends without a deletion, the rate stays and the outcome is unchanged.
    executeBusinessCommand(mBusiness, 37, held, &parameters);
    return {-1, !holds(mBusiness, held)};
}

CommandOutcome BusinessOperationsOfDocument::booked(int number, CTrnSItem* target, const CArgumentAncestor& args)
{
    std::shared_ptr<Observable> item;
    // The command takes the transaction as a shared Observable obtained through shared_from_this,
    // so the target must already be owned by a shared_ptr.
    if (target) item = std::static_pointer_cast<CTrnSItem>(target->shared_from_this());
    const int result = executeBusinessCommand(mBusiness, number, item, &args).value_or(-1);
    // Unlike outcomeOf, any positive result counts as a change, and its value is kept in the
    // outcome.
    return result > 0 ? CommandOutcome::changed(result) : CommandOutcome::unchanged(result);
}

CommandOutcome BusinessOperationsOfDocument::createCustomerInvoice(const CArgumentAncestor& args)
{
    return booked(38, nullptr, args);
}

CommandOutcome BusinessOperationsOfDocument::modifyCustomerInvoice(CTrnSItem& invoice, const CArgumentAncestor& args)
{
    // Changes that leave the invoice and its links as they were end up unchanged, with no edit
    // mark.
    return mBusiness.bookedAgain(invoice, [&] { return booked(39, &invoice, args); });
}

CommandOutcome BusinessOperationsOfDocument::createSupplierInvoice(const CArgumentAncestor& args)
{
    return booked(41, nullptr, args);
}

CommandOutcome BusinessOperationsOfDocument::modifySupplierInvoice(CTrnSItem& invoice, const CArgumentAncestor& args)
{
    return mBusiness.bookedAgain(invoice, [&] { return booked(42, &invoice, args); });
}

CommandOutcome BusinessOperationsOfDocument::createCustomerPayment(const CArgumentAncestor& args)
{
    return booked(44, nullptr, args);
}

CommandOutcome BusinessOperationsOfDocument::splitPayment(CTrnSItem& payment, const CArgumentAncestor& args)
{
    return booked(45, &payment, args);
}

bool BusinessOperationsOfDocument::namesOnlyExistingObjects(int command, const CArgumentAncestor& args)
{
    CDocAccounting* books = mBusiness.bridgeDocument().accounting();
    // Without books nothing can be checked, so every command passes.
    if (!books) return true;
    switch (command) {
    case 33:
    case 34:
        // Arguments of a type other than the one expected fall through to the final true.
        if (const auto* values = dynamic_cast<const arguments::VATRateArguments*>(&args)) {
            return accountsExist(*books, {values->accountIdPaid, values->accountIdReceived, values->accountIdReconciled}) &&
                   categoriesExist(*books, {values->categoryInvoicedNotReceivedId});
        }
        break;
    case 38:
    case 39:
    case 41:
    case 42:
        if (const auto* values = dynamic_cast<const arguments::InvoiceArguments*>(&args)) {
            // For invoices: the third party, the payment category and both VAT rates, the rates
            // looked up by id in the rate array.
            return ownerExists(*books, values->thirdPartyId) && categoriesExist(*books, {values->paymentCategoryId}) &&
                   ratesExist(mBusiness, {values->firstVATRateId, values->secondVATRateId});
        }
        break;
    case 44:
    case 46:
        if (const auto* values = dynamic_cast<const arguments::PaymentArguments*>(&args))
            return ownerExists(*books, values->thirdPartyId) && categoriesExist(*books, {values->paymentCategoryId});
        break;
    default:
        break;
    }
    return true;
}

CommandOutcome BusinessOperationsOfDocument::linkPaymentToInvoice(CTrnSItem& payment, CTrnSItem& invoice)
{
    if (!bookPaymentLink(mBusiness, invoice, payment)) return CommandOutcome::unchanged();
    return CommandOutcome::changed(1);
}

CommandOutcome BusinessOperationsOfDocument::setVATBalancePayment(CTrnSItem& transaction,
                                                                 const arguments::TransactionLinkArguments* values)
{
    std::optional<std::pair<DateT, DateT>> paid;
    if (values && values->periodStart && values->periodEnd)
        paid.emplace(static_cast<DateT>(*values->periodStart), static_cast<DateT>(*values->periodEnd));
    bool changed = false;
    // When the transaction cannot be set, the outcome is unchanged and carries no value.
    if (!tryToSetTransactionAsVATBalancePaymentTransaction(mBusiness, transaction, paid, &changed))
        return CommandOutcome::unchanged();
    // Already the period's balancing transaction: done, with no journal entry.
    return changed ? CommandOutcome::changed(1) : CommandOutcome::unchanged(1);
}

CommandOutcome BusinessOperationsOfDocument::unlinkPayment(CTrnSItem& payment)
{
    if (!unlinkThisPaymentFromInvoice(mBusiness, payment)) return CommandOutcome::unchanged();
    return CommandOutcome::changed(1);
}

CommandOutcome BusinessOperationsOfDocument::unlinkPaymentsOfInvoice(CTrnSItem& invoice)
{
    // Reported as a change of 1 whatever the invoice held.
    business::unlinkPaymentsOfInvoice(mBusiness, invoice);
    return CommandOutcome::changed(1);
}

CommandOutcome BusinessOperationsOfDocument::makeCreditNote(CTrnSItem& invoice)
{
    // One credit note cancels an invoice whole: a second would cancel it twice.
    if (isCancelledByCreditNotes(mBusiness, invoice)) return CommandOutcome::unchanged();
    const std::optional<ObjectIdT> note = makeCreditNoteForInvoice(mBusiness, invoice);
    // Runs before the note is checked, so the invoice's unaccounted-for amount is recomputed even
    // when no note was made.
    invoice.setUnaccountedForAmount();
    if (!note) return CommandOutcome::unchanged();
    // A made note's id is the outcome's value.
    return CommandOutcome::changed(static_cast<int>(*note));
}

} // namespace ch::business
