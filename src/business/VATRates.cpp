/*
 * Implements the VAT-rate commands and look-ups over the document's VAT-rate array. New rates go
 * to the front of the array, and an update counts only when the rate's dictionary form actually
 * changes. Deletion relies on whatGoesWith, which collects the accounts that only this rate uses
 * and counts the transactions booked on them. whatGoesWith runs twice: first to word the
 * confirmation, then again to choose what to delete. The account and category makers build
 * arguments from the settings and the accounting root and hand them to the document's creators.
 * Every look-up scans the array in order and returns the first match.
 */
#include "business/VATRates.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "bridge/BridgeDocument.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CPrfRItem.h"
#include "bridge/DeveloperLog.h"
#include "business/BusinessArrays.h"
#include "business/BusinessDocument.h"
#include "business/VATRateArguments.h"
#include "document/DocumentNotifications.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "model/CAccount.h"
#include "model/CAccountOwner.h"
#include "model/CDebit.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/CDocAccounting.h"
#include "model/foundation/CErrorManager.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/notification_center.h"

namespace ch::business {

namespace {

constexpr long kDeleteQuestion = 226;
// Names the rate and what goes with it: its accounts and their bookings.
constexpr long kDeleteWithBookingsQuestion = 562;

// An absent name or description becomes an empty string, so the labels below can be concatenated
// without checks.
std::string text(const std::optional<std::string>& value)
{
    return value.value_or(std::string());
}

} // namespace

// The rate is inserted at the front, so the array stays newest first. The change count is bumped
// after the notification is posted, and the result is always true.
bool createVATRateWithArguments(BusinessDocument& document, const arguments::VATRateArguments& arguments)
{
    std::shared_ptr<GXVATRate> rate = GXVATRate::makeWithArguments(arguments, &document);
    auto& rates = document.businessArrays().VATRateArray;
    rates.insert(rates.begin(), rate);
    document.bridgeDocument().notificationCenter().post(GXCNewVatRateCreatedNotification,
                                                        std::static_pointer_cast<Observable>(rate));
    document.bridgeDocument().updateChangeCount();
    return true;
}

bool updateVATRate(BusinessDocument& document, const std::shared_ptr<GXVATRate>& rate,
                   const arguments::VATRateArguments& arguments)
{
    // A sheet okayed with what the rate holds changes nothing: closing the
    // books must not ask to save for it, nor the journal keep it.
    const Dictionary before = rate->dictionaryRepresentation();
    rate->synchronizeWithArguments(arguments);
    // The dictionaries taken before and after are compared, so an unchanged sheet returns false
    // without marking the document or posting.
    if (rate->dictionaryRepresentation() == before) return false;
    document.bridgeDocument().updateChangeCount();
    document.bridgeDocument().notificationCenter().post(GXCVatRateUpdatedNotification,
                                                        std::static_pointer_cast<Observable>(rate));
    return true;
}

namespace {

// The accounts only this rate uses, each once, and how many transactions
// are booked on them.
struct RateDeletion {
    // Each account appears once, even when two of the rate's ids point to the same account.
    std::vector<std::shared_ptr<CAcnTItem>> accounts;
    // Distinct transactions, so a transaction with lines on two of these accounts counts once.
    std::size_t transactions = 0;
};

// Accounts are checked in the order paid, received, reconciled. An absent id is skipped, and so is
// any account another rate still uses; passing &rate keeps this rate's own use from counting. For
// example, with paid 12, received 12 and reconciled 15, where rate B also uses 15, only account 12
// is kept.
RateDeletion whatGoesWith(BusinessDocument& document, const GXVATRate& rate)
{
    RateDeletion deletion;
    BridgeDocument& bridge = document.bridgeDocument();
    for (const std::optional<long>& id : {rate.accountIdPaid(), rate.accountIdReceived(), rate.accountIdReconciled()}) {
        if (!id || accountIsUsedByVATRate(document, *id, &rate))
            continue;
        std::shared_ptr<CAcnTItem> account = bridge.getAccountItemForId(static_cast<ObjectIdT>(*id));
        if (account && std::find(deletion.accounts.begin(), deletion.accounts.end(), account) == deletion.accounts.end())
            deletion.accounts.push_back(std::move(account));
    }
    std::unordered_set<const CTransaction*> booked;
    for (const std::shared_ptr<CAcnTItem>& item : deletion.accounts) {
        // Only accounts backed by a CAccount contribute bookings; any other item adds nothing to
        // the count.
        const auto* account = dynamic_cast<const CAccount*>(item->getSourceItem());
        if (!account) continue;
        // The debit and credit lists are indexed from 1 through GetCount, and a null list is
        // skipped. Lines without a transaction add nothing.
        for (const CNamedListArray* lines : {account->Get_mDebitlist(), account->Get_mCreditList()})
            for (ArrayIndexT i = 1; lines && i <= static_cast<ArrayIndexT>(lines->GetCount()); ++i)
                if (const auto* line = static_cast<const CDebit*>(lines->ObjectAt(i)); line && line->Get_mTransactionPtr())
                    booked.insert(line->Get_mTransactionPtr());
        // Waiting transactions on the account count as well, because they go with it.
        for (const CTransaction* waiting : account->WaitingTransactionsOnIt()) booked.insert(waiting);
    }
    deletion.transactions = booked.size();
    return deletion;
}

} // namespace

bool confirmVATRateDeletion(BusinessDocument& document, const GXVATRate& rate)
{
    const RateDeletion deletion = whatGoesWith(document, rate);
    // When nothing is booked, the plain question is asked even though accounts may still be
    // deleted.
    if (deletion.transactions == 0) return CErrorManager::AskQuestion(kDeleteQuestion);
    std::string accounts;
    for (const std::shared_ptr<CAcnTItem>& account : deletion.accounts)
        accounts += (accounts.empty() ? "" : ", ") + ("\u201C" + account->getName() + "\u201D");
    const std::string goes =
        formatMessage(localized("VATRATEDELETIONBOOKINGS"), {std::to_string(deletion.transactions), accounts});
    return CErrorManager::AskQuestionWithTexts(kDeleteWithBookingsQuestion, ButtonKey("CANCEL"), ButtonKey("OK"),
                                               text(rate.name()), goes);
}

void performDeleteVATRate(BusinessDocument& document, const std::shared_ptr<GXVATRate>& rate, bool withAsking)
{
    // The rate's own check runs first and reports its own message, so a refusal there asks nothing
    // further.
    if (!rate || !rate->objectCanBeDeletedWithMessage(withAsking))
        return;
    // One question for the whole: a Cancel to it changes nothing, and no
    // question per account can stop the deletion half-way.
    if (withAsking && !confirmVATRateDeletion(document, *rate))
        return;
    // This object lives until the function ends; while it does, the account deletions below ask no
    // question of their own.
    const CErrorManager::QuestionsAnswered answered;

    // All the accounts must be deletable before any goes, or a refusal
    // half-way would leave the rate's bookings partly deleted.
    BridgeDocument& bridge = document.bridgeDocument();
    // The list is computed again rather than reused from the question, and the same rule applies,
    // so the same accounts are chosen.
    const std::vector<std::shared_ptr<CAcnTItem>> accounts = whatGoesWith(document, *rate).accounts;
    // Each account is checked before anything is deleted, so one refusal leaves every account and
    // the rate untouched.
    for (const std::shared_ptr<CAcnTItem>& account : accounts)
        if (!account->objectCanBeDeletedWithMessage(true, nullptr))
            return;

    // Observers hear of the deletion while the rate and its accounts still exist.
    bridge.notificationCenter().post(GXCVatRateWillBeDeletedNotification, std::static_pointer_cast<Observable>(rate));
    for (const std::shared_ptr<CAcnTItem>& account : accounts)
        document.performDeleteAccountSelf(account);

    // The key is taken before removal and posted with the deleted notification, because the rate
    // is then no longer in the array.
    const std::string key = rate->calculateKey();
    auto& rates = document.businessArrays().VATRateArray;
    // Erase-remove drops every entry that holds this pointer.
    rates.erase(std::remove(rates.begin(), rates.end(), rate), rates.end());
    // Only the business array knows the rate is gone: the file must be saved.
    bridge.updateChangeCount();
    bridge.notificationCenter().post(GXCVatRateDeletedNotification, key);
}

// The flags are tested in the order paid, received, reconciled, and the first set flag wins. With
// none set, the result is -1 and nothing is created. Without settings, the account type stays
// empty.
ObjectIdT createAccountForVATRate(BusinessDocument& document, const GXVATRate& rate, bool isPaid, bool isReceived,
                                  bool isReconciled)
{
    CPrfRItem* settings = document.preferenceItem();
    const char* labelKey = nullptr;
    std::optional<long> accountType;
    if (isPaid) {
        labelKey = "VATRECEIVED";
        if (settings) accountType = settings->mVatPaidAccT();
    } else if (isReceived) {
        labelKey = "VATPAID";
        if (settings) accountType = settings->mVATReceivedAccT();
    } else if (isReconciled) {
        labelKey = "VATBALANCE";
        if (settings) accountType = settings->mVatBalanceAcnT();
    } else {
        return -1;
    }
    const std::string label = localized(labelKey);
    const std::string rateName = text(rate.name());

    CDocAccounting* root = document.bridgeDocument().accounting();
    std::optional<long> homeCurrency;
    std::optional<long> ownOwner;
    if (root) {
        CNonVisual* currency = nullptr;
        // The home currency comes from the accounting root; without a root, both the currency and
        // the owner stay empty.
        homeCurrency = root->Get_HomeCurrency(currency);
        if (const CAccountOwner* me = root->Get_Me())
            ownOwner = me->Get_Id();
    }
    // The name reads "label : rate" and the description reads the same two parts reversed, "rate :
    // label".
    const arguments::AccountArguments arguments(-1, label + " : " + rateName, rateName + " : " + label, accountType,
                                                homeCurrency, std::nullopt, ownOwner, -1, std::nullopt, 100.0, 0.0);
    return document.createAccountWithArguments(arguments);
}

ObjectIdT createCategoryInvoicedNotReceivedForVATRate(BusinessDocument& document, const GXVATRate& rate)
{
    const std::string label = localized("VATINVOICEDNOTRECEIVEDNAME");
    arguments::CategoryParameters parameters;
    parameters.idKey = -1;
    // The name and description both carry the localized label, followed by the rate's name or
    // description after " : ".
    parameters.name = label + " : " + text(rate.name());
    parameters.description = label + " : " + text(rate.description());
    parameters.mBalance = 0.0;
    parameters.mMasterTypeId = 1;
    parameters.mParentId = -1;
    parameters.mTaxDeductiblePct = 0.0;
    return document.createCategoryWithArguments(parameters);
}

std::shared_ptr<GXVATRate> VATRateWithId(BusinessDocument& document, std::optional<long> id, bool alwaysReturnOne)
{
    // The generic array look-up does the matching and any fallback; the result is cast down to a
    // rate, so an entry of another type comes back null.
    return std::dynamic_pointer_cast<GXVATRate>(
        ch::objectFromArray(document.businessArrays().VATRateArray, id, alwaysReturnOne));
}

std::shared_ptr<GXVATRate> getDefaultVATRateForOrder(BusinessDocument& document, int order)
{
    // Only order 0 has a default, so a second rate field starts empty.
    if (order != 0)
        return nullptr;
    return VATRateWithId(document, 1, true);
}

std::shared_ptr<GXVATRate> VATRateForAccountId(BusinessDocument& document, long accountId, bool asPayable)
{
    for (const std::shared_ptr<GXVATRate>& rate : document.businessArrays().VATRateArray) {
        // asPayable true matches the received account, and false matches the paid account.
        const std::optional<long>& id = asPayable ? rate->accountIdReceived() : rate->accountIdPaid();
        if (id && *id == accountId)
            return rate;
    }
    return nullptr;
}

std::shared_ptr<GXVATRate> VATRateForAccountIdPayable(BusinessDocument& document, long accountId)
{
    return VATRateForAccountId(document, accountId, false);
}

std::shared_ptr<GXVATRate> VATRateForAccountIdReceivable(BusinessDocument& document, long accountId)
{
    return VATRateForAccountId(document, accountId, true);
}

bool accountIsUsedByVATRate(BusinessDocument& document, long accountId, const GXVATRate* ignoring)
{
    for (const std::shared_ptr<GXVATRate>& rate : document.businessArrays().VATRateArray) {
        // Comparison is by pointer, so passing null ignores no rate.
        if (rate.get() == ignoring)
            continue;
        for (const std::optional<long>& id :
             {rate->accountIdPaid(), rate->accountIdReceived(), rate->accountIdReconciled()})
            if (id && *id == accountId)
                return true;
    }
    return false;
}

std::shared_ptr<GXVATRate> VATRateForObjectKey(BusinessDocument& document, std::string_view key)
{
    // Keys without the type prefix are rejected before any parsing. The id starts at offset 4, so
    // a key such as "VatR12" looks up id 12 with no fallback.
    if (!key.starts_with(GXVATRate::kObjectType))
        return nullptr;
    return VATRateWithId(document, Value(key.substr(4)).toInt(), false);
}

} // namespace ch::business
