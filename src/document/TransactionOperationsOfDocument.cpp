#include "document/TransactionOperationsOfDocument.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "bridge/CRcrTItem.h"
#include "bridge/CTrnSItem.h"
#include "document/CutTransactionLinks.h"
#include "document/DocumentBusiness.h"
#include "document/DocumentNotifications.h"
#include "document/MyDocument.h"
#include "document/StoredRecord.h"
#include "model/BookedAtItsDay.h"
#include "model/HomeCurrencyRates.h"
#include "model/CDocAccounting.h"
#include "model/CRecurringTransaction.h"
#include "model/CTransaction.h"

namespace ch {

CommandOutcome TransactionOperationsOfDocument::makeNewTransactionFromTransactionDictionaryRepresentation(
    const Dictionary& transaction, bool linked)
{
    CDocAccounting& root = *mDocument.accounting();
    auto type = static_cast<EnumT>(transaction[transaction_key::kTransactionType].toInt());
    const Dictionary* links = transaction[transaction_key::kCutLinks].asDictionary();
    // A cut transaction pasted back is the booking made before the rates
    // entered for a past day since: under its own number, they do not price
    // it, though other bookings made since they were entered are priced by
    // them.
    const long cutId = links ? idOfCutTransaction(*links) : 0;
    const bool numberTakenBack = cutId > 0 && CutBookingCanTakeItsNumberBack(root, static_cast<ObjectIdT>(cutId));
    CTransaction* made = root.InsertTransaction(1, 0, type, numberTakenBack ? static_cast<ObjectIdT>(cutId) : -1);
    if (!made) return CommandOutcome::unchanged();
    if (!linked) root.UnlinkTrans(made);
    std::shared_ptr<CTrnSItem> item = mDocument.dataItemController().transactionItemForTrnS(made);
    item->initWithDictionaryRepresentation(transaction);
    item->setNewThisSession(true);
    // Its number held by another (pasted twice), the rates go on pricing
    // from the next number where nothing was booked since them.
    if (cutId > 0 && !numberTakenBack)
        KeepRatesOfABookingNumberedAgain(root, static_cast<ObjectIdT>(cutId), made->Get_Id());
    // A cut transaction pasted back is linked again as it was.
    if (links && linksTieItToOthers(*links)) restoreLinksOfPastedTransaction(mDocument, *item, *links);
    // Any other invoice or payment booked here is a copy (Duplicate, Paste
    // of a copy): a new one of its kind.
    else if (DocumentBusiness* business = mDocument.business())
        business->copyBooked(*item);
    if (!linked) {
        // The insertion put it at the top of the posted ones; it is not posted.
        std::erase(mDocument.mTransactionArray(), item);
        auto& unlinked = mDocument.mUnlinkedTransactionArray();
        unlinked.insert(unlinked.begin(), item);
    }
    const bool pastedBack = transaction[transaction_key::kCutPastedBack].toBool();
    // A booking dated before rates already in force puts their differences
    // on its foreign accounts; a cut pasted back finds those it had still
    // standing, and books none again.
    if (linked && !links && !pastedBack) BookLaterRateDifferences(*made);
    if (pastedBack) mDocument.cutPastedBack();
    mDocument.notificationCenter().post(GXCTransactionCreatedNotification, item);
    return CommandOutcome::changed(-1);
}

CommandOutcome TransactionOperationsOfDocument::updateTransaction(CTrnSItem& transaction, const Dictionary& values)
{
    std::shared_ptr<CNonVisualDataItem> item = transaction.shared_from_this();
    mDocument.notificationCenter().post(GXCTransactionWillBeModifiedNotification, item);
    const std::vector<std::uint8_t> before = storedRecord(transaction);
    const long editsBefore = mDocument.changeCount();
    auto* model = dynamic_cast<CRcrTItem*>(&transaction) ? nullptr : dynamic_cast<CTransaction*>(transaction.getSourceItem());
    const std::vector<LaterRateDifference> laterBefore = model ? LaterRateDifferencesOf(*model) : std::vector<LaterRateDifference>();
    transaction.initWithDictionaryRepresentation(values);
    const bool changed = storedRecord(transaction) != before;
    // Its later rate differences follow what it now is, as a new one's do.
    if (changed && model) BookChangedLaterRateDifferences(*model, laterBefore);
    // Okayed as it was: the setters marked the books edited even where they
    // set what was there, and closing would ask to save for nothing.
    if (!changed) mDocument.restoreChangeCount(editsBefore);
    else transaction.setModifiedThisSession(true);
    mDocument.notificationCenter().post(GXCTransactionModifiedNotification, item);
    std::size_t made = 0;
    if (auto* recurring = dynamic_cast<CRcrTItem*>(&transaction)) made = generateDue(*recurring);
    // Nothing to replay either: the journal keeps no entry.
    return changed || made > 0 ? CommandOutcome::changed(-1) : CommandOutcome::unchanged(-1);
}

CommandOutcome TransactionOperationsOfDocument::makeNewrecurringTrnsFromTransactionDictionary(
    const Dictionary& transaction)
{
    CRecurringTransaction* made = mDocument.accounting()->InsertRecurringTransaction(1, 1);
    if (!made) return CommandOutcome::unchanged();
    std::shared_ptr<CRcrTItem> item = mDocument.dataItemController().transactionItemForRcrT(made);
    item->initWithDictionaryRepresentation(transaction);
    auto& recurring = mDocument.mRecurringTransactionArray();
    recurring.insert(recurring.begin(), item);
    if (transaction[transaction_key::kCutPastedBack].toBool()) mDocument.cutPastedBack();
    mDocument.notificationCenter().post(GXCTransactionCreatedNotification, item);
    generateDue(*item);
    return CommandOutcome::changed(-1);
}

std::size_t TransactionOperationsOfDocument::generateDue(CRcrTItem& recurring)
{
    auto* schedule = dynamic_cast<CRecurringTransaction*>(recurring.getSourceItem());
    if (!schedule) return 0;
    std::vector<CTransaction*> made;
    schedule->GenerateAtMost(CRecurringTransaction::kMaxCopiesPerRun, &made);
    std::vector<std::shared_ptr<CTrnSItem>> items;
    std::vector<std::shared_ptr<CTrnSItem>> waiting;
    for (CTransaction* transaction : made) {
        std::shared_ptr<CTrnSItem> item = mDocument.dataItemController().transactionItemForTrnS(transaction);
        item->setNewThisSession(true);
        items.push_back(item);
        if (transaction->Get_ObjectStatus() == status::kUnlinked) waiting.push_back(item);
    }
    // Every copy joined the posted list as the model made it, newest first;
    // those waiting to be booked move to the unlinked list, in one pass.
    if (!waiting.empty()) {
        const std::unordered_set<const CTrnSItem*> moving = [&] {
            std::unordered_set<const CTrnSItem*> set;
            for (const auto& item : waiting) set.insert(item.get());
            return set;
        }();
        std::erase_if(mDocument.mTransactionArray(), [&](const auto& item) { return moving.contains(item.get()); });
        auto& unlinked = mDocument.mUnlinkedTransactionArray();
        unlinked.insert(unlinked.begin(), waiting.rbegin(), waiting.rend());
    }
    // One copy is announced with its item, several at once, as an import is.
    if (items.size() == 1) mDocument.notificationCenter().post(GXCTransactionCreatedNotification, items.front());
    else if (!items.empty()) mDocument.notificationCenter().post(GXCTransactionCreatedNotification);
    return items.size();
}

CommandOutcome TransactionOperationsOfDocument::performLinkTransaction(CTrnSItem& transaction)
{
    auto* model = static_cast<CTransaction*>(transaction.getSourceItem());
    if (!mDocument.accounting()->LinkTrans(model)) return CommandOutcome::unchanged();
    auto item = std::static_pointer_cast<CTrnSItem>(transaction.shared_from_this());
    std::erase(mDocument.mUnlinkedTransactionArray(), item);
    mDocument.notificationCenter().post(GXCTransactionLinkedNotification, transaction.shared_from_this());
    return CommandOutcome::changed(-1);
}

} // namespace ch
