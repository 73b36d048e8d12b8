/*
 * Models one VAT rate: its percentage, the share of it that can be recovered, the accounts its
 * paid, received and reconciled VAT are booked on, four keys, and a category for VAT invoiced but
 * not yet received. synchronizeWithArguments fills it from a VATRateArguments, creating accounts
 * and the category through the parent document when asked, and getAsArguments gives the same
 * fields back. decode and encodeWithCoder read and write the archived form, while
 * dictionaryRepresentation and setEqualToDictionaryRepresentation use a second set of keys.
 * getBalanceInPeriod collects the lines dated in a period on the paid and received accounts and
 * sorts each line's amount into VATFigures.
 */
#include "business/GXVATRate.h"

#include "bridge/BridgeDocument.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CPrfRItem.h"
#include "business/BusinessDocument.h"
#include "business/InvoiceBooking.h"
#include "business/ArchivedFields.h"
#include "business/StoredValues.h"
#include "business/VATRateArguments.h"
#include "business/VATRates.h"
#include "model/foundation/AmountRounding.h"
#include "platform/core/four_char_code.h"

namespace ch::business {

// Id counter for rates that have no parent document; idCounter falls back to it.
std::int32_t GXVATRate::sVATRateCounter = 0;

// Starts fully recoverable, so a deductible VAT amount stays whole and recoverableAmount returns
// its input until another percentage is set.
GXVATRate::GXVATRate(BusinessDocument* document) : GXNonVisual(document)
{
    mFiscalRecoverablePercentage = 100.0;
    setObjectType(std::string(kObjectType));
}

// The document is given before synchronizing because creating accounts or the category needs it;
// with a null document those come back empty.
std::shared_ptr<GXVATRate> GXVATRate::makeWithArguments(const arguments::VATRateArguments& arguments,
                                                        BusinessDocument* document)
{
    auto rate = std::make_shared<GXVATRate>(document);
    rate->synchronizeWithArguments(arguments);
    return rate;
}

// Built without a document, so it has none until one is attached. The base values are read first,
// then the rate's own fields by name, and finish() is called after the last read.
std::shared_ptr<Archivable> GXVATRate::decode(KeyedUnarchiver& coder)
{
    auto rate = std::make_shared<GXVATRate>();
    ArchivedFields fields(coder, kClassName);
    rate->decodeBaseValues(fields);
    rate->setRate(fields.real("rate"));
    rate->setFiscalRecoverablePercentage(fields.real("fiscalRecoverablePercentage"));
    rate->setAccountIdPaid(fields.integer("accountIdPaid"));
    rate->setAccountIdReceived(fields.integer("accountIdReceived"));
    rate->setAccountIdReconciled(fields.integer("accountIdReconciled"));
    rate->setKeyPaid(fields.text("keyPaid"));
    rate->setKeyPaidCancelled(fields.text("keyPaidCancelled"));
    rate->setKeyReceived(fields.text("keyReceived"));
    rate->setKeyReceivedCancelled(fields.text("keyReceivedCancelled"));
    rate->setCategoryInvoicedNotYetReceived(fields.integer("categoryInvoicedNotYetReceived"));
    fields.finish();
    return rate;
}

// Writes the same ten fields decode reads, in the same order, after the base class's values.
void GXVATRate::encodeWithCoder(KeyedArchiver& coder) const
{
    GXNonVisual::encodeWithCoder(coder);
    coder.encodeValue(stored::toValue(mRate));
    coder.encodeValue(stored::toValue(mFiscalRecoverablePercentage));
    coder.encodeValue(stored::toValue(mAccountIdPaid));
    coder.encodeValue(stored::toValue(mAccountIdReceived));
    coder.encodeValue(stored::toValue(mAccountIdReconciled));
    coder.encodeValue(stored::toValue(mKeyPaid));
    coder.encodeValue(stored::toValue(mKeyPaidCancelled));
    coder.encodeValue(stored::toValue(mKeyReceived));
    coder.encodeValue(stored::toValue(mKeyReceivedCancelled));
    coder.encodeValue(stored::toValue(mCategoryInvoicedNotYetReceived));
}

// The archived class chain, from most derived to root.
std::vector<std::string> GXVATRate::archiveClassNames() const
{
    return {kClassName, "GXNonVisual", "NSObject"};
}

// Ids are counted by the document's VATRates counter, or by the shared static one when the rate
// has no document.
void GXVATRate::setIdKey(std::optional<long> id)
{
    setIdKeyCountedBy(*idCounter(parentDocument()), id);
}

std::int32_t* GXVATRate::idCounter(BusinessDocument* document) const
{
    return document ? &document->businessIds().VATRates : &sVATRateCounter;
}

// Each setter goes through change() with the field's name, and that name matches the archive key
// decode reads.
void GXVATRate::setRate(std::optional<double> rate) { change(mRate, rate, "rate"); }
void GXVATRate::setFiscalRecoverablePercentage(std::optional<double> percentage)
{
    change(mFiscalRecoverablePercentage, percentage, "fiscalRecoverablePercentage");
}
void GXVATRate::setAccountIdPaid(std::optional<long> id) { change(mAccountIdPaid, id, "accountIdPaid"); }
void GXVATRate::setAccountIdReceived(std::optional<long> id) { change(mAccountIdReceived, id, "accountIdReceived"); }
void GXVATRate::setAccountIdReconciled(std::optional<long> id)
{
    change(mAccountIdReconciled, id, "accountIdReconciled");
}
void GXVATRate::setKeyPaid(std::optional<std::string> key) { change(mKeyPaid, std::move(key), "keyPaid"); }
void GXVATRate::setKeyPaidCancelled(std::optional<std::string> key)
{
    change(mKeyPaidCancelled, std::move(key), "keyPaidCancelled");
}
void GXVATRate::setKeyReceived(std::optional<std::string> key) { change(mKeyReceived, std::move(key), "keyReceived"); }
void GXVATRate::setKeyReceivedCancelled(std::optional<std::string> key)
{
    change(mKeyReceivedCancelled, std::move(key), "keyReceivedCancelled");
}
void GXVATRate::setCategoryInvoicedNotYetReceived(std::optional<long> id)
{
    change(mCategoryInvoicedNotYetReceived, id, "categoryInvoicedNotYetReceived");
}

// Copies the plain fields first, then the id, then accounts, category and recoverable percentage.
// Each create flag replaces the id that arguments carry with a newly created one. Returns true in
// every case.
bool GXVATRate::synchronizeWithArguments(const arguments::VATRateArguments& arguments)
{
    setName(arguments.name);
    setDescription(arguments.description);
    setRate(arguments.rate);
    setKeyPaid(arguments.keyPaid);
    setKeyPaidCancelled(arguments.keyPaidCancelled);
    setKeyReceived(arguments.keyReceived);
    setKeyReceivedCancelled(arguments.keyReceivedCancelled);
    // An id that is already valid is kept. For example, a rate with id 7 stays 7 even if the
    // arguments carry 9, while a rate with no id takes arguments.idKey, or -1 when that is absent.
    if (idKey().value_or(-1) < 0)
        setIdKey(arguments.idKey.value_or(-1));

    // One flag creates both the paid and the received account; without it, both ids come from the
    // arguments, empty ones included.
    if (arguments.createAccounts.value_or(false)) {
        setAccountIdPaid(createAccountPaid());
        setAccountIdReceived(createAccountreceived());
    } else {
        setAccountIdPaid(arguments.accountIdPaid);
        setAccountIdReceived(arguments.accountIdReceived);
    }
    if (arguments.createAccountReconciled.value_or(false))
        setAccountIdReconciled(createReconciledAccount());
    else
        setAccountIdReconciled(arguments.accountIdReconciled);
    if (arguments.createCategoryInvoicedNotReceived.value_or(false))
        setCategoryInvoicedNotYetReceived(createCategoryInvoicedNotReceived());
    else
        setCategoryInvoicedNotYetReceived(arguments.categoryInvoicedNotReceivedId);
    // Set last and taken as given. An absent fiscalPCT clears the field, and both calculations
    // below then treat the VAT as fully recoverable.
    setFiscalRecoverablePercentage(arguments.fiscalPCT);

    // The settings' category of VAT invoiced but not yet received follows the
    // first rate that brings a real category, while it still names the default.
    CPrfRItem* settings = parentDocument() ? parentDocument()->preferenceItem() : nullptr;
    // Runs after the category is set above, so a category just created here is the one the
    // settings take.
    if (settings && mCategoryInvoicedNotYetReceived && settings->mVatInvoicedNotYetReceivedExpT() == 1 &&
        *mCategoryInvoicedNotYetReceived >= 2)
        settings->setMVatInvoicedNotYetReceivedExpT(*mCategoryInvoicedNotYetReceived);
    return true;
}

// The create flags are false, so feeding these arguments back into synchronizeWithArguments keeps
// the stored ids instead of creating new accounts.
std::unique_ptr<arguments::VATRateArguments> GXVATRate::getAsArguments() const
{
    auto arguments = std::make_unique<arguments::VATRateArguments>();
    arguments->idKey = idKey() ? std::optional<long>(*idKey()) : std::nullopt;
    arguments->name = name();
    arguments->description = description();
    arguments->type = objectType();
    arguments->rate = mRate;
    arguments->fiscalPCT = mFiscalRecoverablePercentage;
    arguments->accountIdPaid = mAccountIdPaid;
    arguments->accountIdReceived = mAccountIdReceived;
    arguments->accountIdReconciled = mAccountIdReconciled;
    arguments->categoryInvoicedNotReceivedId = mCategoryInvoicedNotYetReceived;
    arguments->keyPaid = mKeyPaid;
    arguments->keyPaidCancelled = mKeyPaidCancelled;
    arguments->keyReceived = mKeyReceived;
    arguments->keyReceivedCancelled = mKeyReceivedCancelled;
    arguments->createAccounts = false;
    arguments->createAccountReconciled = false;
    arguments->createCategoryInvoicedNotReceived = false;
    return arguments;
}

// The flag is ignored, and the answer is always yes.
bool GXVATRate::objectCanBeDeletedWithMessage(bool) const
{
    return true;
}

// Not rounded. For example, rate 8 on 250 gives 20; deductible with 50 percent recoverable it
// gives 10.
double GXVATRate::calculateVATAmountFor(double amount, bool asDeductible) const
{
    double vat = mRate.value_or(0.0) * amount / 100.0;
    if (asDeductible && mFiscalRecoverablePercentage)
        vat *= *mFiscalRecoverablePercentage / 100.0;
    return vat;
}

// For example, 50 percent of 10.10 with 2 decimals gives 5.05. With no percentage, or exactly 100,
// the input comes back unrounded.
double GXVATRate::recoverableAmount(double local) const
{
    if (!mFiscalRecoverablePercentage || *mFiscalRecoverablePercentage == 100.0) return local;
    // In the home currency's units, as a person declares it.
    const int decimals = parentDocument() ? homeCurrencyDecimals(*parentDocument()) : 2;
    return roundedAmount(local * *mFiscalRecoverablePercentage / 100.0, decimals);
}

// Empty when there is no document or when the document's creation gives a negative id.
std::optional<long> GXVATRate::createAccount(bool paid, bool received, bool reconciled)
{
    if (!parentDocument())
        return std::nullopt;
    const ObjectIdT id = createAccountForVATRate(*parentDocument(), *this, paid, received, reconciled);
    if (id < 0)
        return std::nullopt;
    return id;
}

std::optional<long> GXVATRate::createAccountPaid() { return createAccount(true, false, false); }
std::optional<long> GXVATRate::createAccountreceived() { return createAccount(false, true, false); }
std::optional<long> GXVATRate::createReconciledAccount() { return createAccount(false, false, true); }

// Empty without a document; otherwise whatever the document's creation returns.
std::optional<long> GXVATRate::createCategoryInvoicedNotReceived()
{
    if (!parentDocument())
        return std::nullopt;
    return createCategoryInvoicedNotReceivedForVATRate(*parentDocument(), *this);
}

std::optional<std::string> GXVATRate::accountPaidName() const
{
    return getAccountNameForId(mAccountIdPaid);
}

std::optional<std::string> GXVATRate::accountReceivedName() const
{
    return getAccountNameForId(mAccountIdReceived);
}

// Unlike the paid and received names, never empty: "Na" stands in when there is no account id or
// its name is missing or empty.
std::string GXVATRate::accountReconciledName() const
{
    if (!mAccountIdReconciled)
        return "Na";
    std::optional<std::string> name = getAccountNameForId(mAccountIdReconciled);
    return name && !name->empty() ? *name : "Na";
}

// The paid flag picks the paid account, otherwise the received one. Lines whose date falls within
// from and to, both ends included, are kept, and null lines are skipped. The result is empty when
// there is no account id, no document or no such account.
LineItemArray GXVATRate::getBookingsPaid(bool paid, DateT from, DateT to) const
{
    LineItemArray result;
    const std::optional<long>& accountId = paid ? mAccountIdPaid : mAccountIdReceived;
    if (!accountId || !parentDocument())
        return result;
    std::shared_ptr<CAcnTItem> account =
        parentDocument()->bridgeDocument().getAccountItemForId(static_cast<ObjectIdT>(*accountId));
    if (!account)
        return result;
    for (std::shared_ptr<CDebetItem>& line : account->allTransactionDetailsWithoutFinalizing()) {
        if (!line)
            continue;
        const DateT date = line->getTransactionDate();
        if (date >= from && date <= to)
            result.push_back(std::move(line));
    }
    return result;
}

// Returns the line's counterparty VAT id. When that is empty it returns nothing and leaves figures
// as they were, since the reset comes after the check.
std::optional<std::string> GXVATRate::getVATBalanceForTransactionDetail(const CDebetItem& line,
                                                                        VATFigures& figures) const
{
    bool ownOwner = false;
    std::string counterparty = line.counterPartyVATId(ownOwner);
    if (counterparty.empty())
        return std::nullopt;
    const bool balancing = ownOwner && line.isVATBalancingTransaction();

    const double local = line.getLocalAmount().value_or(0.0);
    const double amount = recoverableAmount(local);

    // Reset here so that each line sets at most one field.
    figures = VATFigures();
    // Any line not on the paid account is handled as received, whatever account it is on.
    const bool onPaidAccount = mAccountIdPaid && line.account() == mAccountIdPaid;
    const FourCharCode kind = line.getType();
    // On the paid side, a CreT line is paid; one of another owner is a cancellation; one of the
    // own owner that is not a balancing line is prepaid with its sign flipped and not scaled. A
    // balancing line of the own owner sets nothing.
    if (onPaidAccount) {
        if (kind == fourCC("CreT"))
            figures.paid = amount;
        else if (!ownOwner)
            figures.paidCancelled = amount;
        else if (!balancing)
            figures.prepaid = -local;
    } else {
        // Mirrors the paid side: a DebT line is received, and an own prepaid amount keeps its
        // sign.
        if (kind == fourCC("DebT"))
            figures.received = amount;
        else if (!ownOwner)
            figures.receivedCancelled = amount;
        else if (!balancing)
            figures.prepaid = local;
    }
    return counterparty;
}

// Each line gets fresh figures, so a line with no counterparty VAT id adds zeros to the sums.
VATFigures GXVATRate::getBalanceInPeriod(DateT from, DateT to) const
{
    VATFigures sums;
    auto add = [&](bool paid) {
        for (const std::shared_ptr<CDebetItem>& line : getBookingsPaid(paid, from, to)) {
            VATFigures figures;
            getVATBalanceForTransactionDetail(*line, figures);
            sums += figures;
        }
    };
    add(true);
    // One account serving as both would otherwise count each of its lines twice.
    if (mAccountIdReceived != mAccountIdPaid)
        add(false);
    return sums;
}

// Uses its own keys (VATRate, VATPaidKey and so on), which differ from the archive's field names.
Dictionary GXVATRate::dictionaryRepresentation() const
{
    Dictionary dictionary = GXNonVisual::dictionaryRepresentation();
    stored::putPresent(dictionary, "VATRate", mRate);
    stored::putPresent(dictionary, "FiscalRecoverablePct", mFiscalRecoverablePercentage);
    stored::putPresent(dictionary, "AccountIdPaid", mAccountIdPaid);
    stored::putPresent(dictionary, "AccountIdReceived", mAccountIdReceived);
    stored::putPresent(dictionary, "AccountIdReconciled", mAccountIdReconciled);
    stored::putPresent(dictionary, "CategoryInvoicedNotReceived", mCategoryInvoicedNotYetReceived);
    stored::putPresent(dictionary, "VATPaidKey", mKeyPaid);
    stored::putPresent(dictionary, "VATPaidCancelledKey", mKeyPaidCancelled);
    stored::putPresent(dictionary, "VATReceivedKey", mKeyReceived);
    stored::putPresent(dictionary, "VATReceivedCancelledKey", mKeyReceivedCancelled);
    return dictionary;
}

// If the base class rejects the dictionary, it returns false before any of this rate's own fields
// are set.
bool GXVATRate::setEqualToDictionaryRepresentation(const Dictionary& dictionary)
{
    if (!GXNonVisual::setEqualToDictionaryRepresentation(dictionary))
        return false;
    setRate(stored::real(dictionary["VATRate"]));
    setFiscalRecoverablePercentage(stored::real(dictionary["FiscalRecoverablePct"]));
    setAccountIdPaid(stored::integer(dictionary["AccountIdPaid"]));
    setAccountIdReceived(stored::integer(dictionary["AccountIdReceived"]));
    setAccountIdReconciled(stored::integer(dictionary["AccountIdReconciled"]));
    setCategoryInvoicedNotYetReceived(stored::integer(dictionary["CategoryInvoicedNotReceived"]));
    setKeyPaid(stored::text(dictionary["VATPaidKey"]));
    setKeyPaidCancelled(stored::text(dictionary["VATPaidCancelledKey"]));
    setKeyReceived(stored::text(dictionary["VATReceivedKey"]));
    setKeyReceivedCancelled(stored::text(dictionary["VATReceivedCancelledKey"]));
    return true;
}

} // namespace ch::business
