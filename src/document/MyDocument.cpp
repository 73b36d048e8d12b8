#include "document/MyDocument.h"

#include <algorithm>
#include <variant>

#include "bridge/CAcnTItem.h"
#include "bridge/CBuDhItem.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CRcrTItem.h"
#include "bridge/CTrnSItem.h"
#include "bridge/DeveloperLog.h"
#include "bridge/InvoiceHooks.h"
#include "bridge/TransactionAsBooked.h"
#include "document/BookingNotice.h"
#include "document/BudgetOperationsOfDocument.h"
#include "document/ChartOperationsOfDocument.h"
#include "document/CutTransactionLinks.h"
#include "document/DeletionOperationsOfDocument.h"
#include "document/ImportOperationsOfDocument.h"
#include "document/OwnerOperationsOfDocument.h"
#include "document/DocumentNotifications.h"
#include "document/GXNonVisual.h"
#include "document/KeptCutOfBooks.h"
#include "document/app/KeptCutClaim.h"
#include "document/RateOperationsOfDocument.h"
#include "document/TransactionOperationsOfDocument.h"
#include "document/arguments/CDeleteObjectParms.h"
#include "model/CAccountArray.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CPreference.h"
#include "model/CRecurringTransaction.h"
#include "model/CTransaction.h"
#include "model/ModelCodes.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/GXDataStream.h"
#include "platform/core/alerts.h"
#include "platform/core/contacts_provider.h"
#include "platform/core/dispatcher.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/user_defaults.h"

namespace ch {

namespace {

// "Cut this transaction? ..." asked by a Cut in place of the deletion's question.
constexpr long kCutQuestion = 399;
// "... cannot be cut: pasted back, it would not pass the transaction sheet's checks ..."
constexpr long kCannotBePastedBack = 403;
// The Cut questions of a transaction linked with others (its links go with
// it), of an invoice (its due date and payment reference go too) and of an
// invoice linked with others.
constexpr long kCutLinkedQuestion = 404;
constexpr long kCutInvoiceQuestion = 405;
constexpr long kCutLinkedInvoiceQuestion = 406;
// ... of a customer invoice its payments go on releasing the VAT of while
// it is cut, as the delete question says of its payments.
constexpr long kCutPaidInvoiceQuestion = 418;
// "... was cut and has not been pasted back. If ... takes its place ..."
constexpr long kWaitingCutReplaced = 584;

} // namespace

MyDocument::MyDocument(Dispatcher& dispatcher) : mDispatcher(dispatcher)
{
    mCommandExecutor.setDocument(this);
    mDataItemController.setParentDocument(this);
    theDocument = std::make_unique<CDocAccounting>();
    installOwnOperations();
    mStatementImport = std::make_unique<StatementImport>(*this);
    linkTransactionListener();
    // Whatever an operation announced itself is not announced again.
    for (const char* name : {GXCTransactionCreatedNotification, GXCTransactionLinkedNotification})
        mAnnouncements.push_back(mCentre.subscribe(name, [this](const Notification& notification) {
            const auto announced = notification.objectAs<CTrnSItem>();
            if (!announced && std::holds_alternative<std::monostate>(notification.object)) {
                mUnannounced.clear();
                return;
            }
            std::erase_if(mUnannounced, [&](const std::weak_ptr<CTrnSItem>& waiting) {
                const auto item = waiting.lock();
                return !item || item == announced;
            });
        }));
}

MyDocument::~MyDocument()
{
    // Whatever goes now changes no books of ours.
    if (theDocument) theDocument->setChangeListener(nullptr);
    // The items go before the model they point into.
    theTransactionArrayListener.reset();
    mStatementImport.reset();
    releaseItems();
}

namespace {

// The model converts the waiting cut with the books when their home currency
// changes: held in none of their lists, it would keep the home amounts of
// before, and Paste books it at those. Told null before the cut goes.
void modelRemembersCut(CDocAccounting* books, const std::shared_ptr<CTrnSItem>& cut)
{
    if (books) books->CutTransaction(cut ? dynamic_cast<CTransaction*>(cut->getSourceItem()) : nullptr);
}

} // namespace

void MyDocument::releaseItems()
{
    mTransactions.clear();
    mUnlinkedTransactions.clear();
    mRecurringTransactions.clear();
    mCurrencies.clear();
    mShares.clear();
    mOwners.clear();
    mCreditCards.clear();
    mBudgets.clear();
    modelRemembersCut(theDocument.get(), nullptr);
    mCopiedTransaction.reset();
    mCutLinks.clear();
    mCutWaiting = false;
    mCutSaved = false;
    mCutPastedBackUnsaved.reset();
    mPreferenceItem.reset();
}

void MyDocument::installOwnOperations()
{
    mOperations.budget = std::make_unique<BudgetOperationsOfDocument>();
    mOperations.chart = std::make_unique<ChartOperationsOfDocument>(*this);
    mOperations.rates = std::make_unique<RateOperationsOfDocument>(*this);
    mOperations.transactions = std::make_unique<TransactionOperationsOfDocument>(*this);
    mOperations.owners = std::make_unique<OwnerOperationsOfDocument>(*this);
    mOperations.deletion = std::make_unique<DeletionOperationsOfDocument>(*this);
    mOperations.import = std::make_unique<ImportOperationsOfDocument>(*this);
    mOperations.business = std::make_unique<NullBusinessOperations>();
}

void MyDocument::linkTransactionListener()
{
    theTransactionArrayListener = std::make_unique<CListenerBridge>();
    theTransactionArrayListener->LinkObjectiveCObjectToBroadcaster(this, theDocument->mTransactionList.get());
    theDocument->setChangeListener(this);
}

// --- creation

int MyDocument::setUpNewDocument(const char* homeCurrencySymbol)
{
    theDocument->SetDefaults(homeCurrencySymbol);
    setMPreference(std::make_shared<CPrfRItem>(theDocument->mPreference));
    fillCurrencyArrays();
    fillOwnerArray();
    initializeBudgetArrayController();
    if (mBusiness) mBusiness->setUpNewDocument();
    clearChangeCount();
    // Always asked, so that a new document finds the journal an untitled
    // document left.
    mJournalEntriesFound = mCommandExecutor.fileOpened();
    return mJournalEntriesFound;
}

bool MyDocument::readModel(LStream& stream)
{
    ib_ArrayFilled = false;
    return theDocument->initFromStream(&stream);
}

int MyDocument::finishLoading()
{
    fillArraysFromModel();
    mJournalEntriesFound = mCommandExecutor.fileOpened();
    return mJournalEntriesFound;
}

void MyDocument::finishReverting()
{
    fillArraysFromModel();
    // The journal holds the changes the revert threw away: kept as the
    // backup, never offered over the books as they were saved.
    mCommandExecutor.dropCommandsToRecover();
    mCommandExecutor.fileSaved();
    mJournalEntriesFound = 0;
    // Statement lines still pending were completed against the books thrown
    // away: an account they name may be gone now.
    mStatementImport->booksReverted();
    if (mStatementImport->hasPendingLines()) mStatementImport->completeBankImport();
}

void MyDocument::fillArraysFromModel()
{
    setMPreference(std::make_shared<CPrfRItem>(theDocument->mPreference));
    fillCurrencyArrays();
    fillOwnerArray();
    fillCreditCardArray();
    fillTransactionArray();
    initializeBudgetArrayController();
    // Reading inserted every object: an opened document starts clean.
    clearChangeCount();
}

void MyDocument::adoptModel(std::unique_ptr<CDocAccounting> books)
{
    ib_ArrayFilled = false;
    theTransactionArrayListener.reset();
    // The clipboard goes with the books: a cut their file no longer holds
    // comes back from where it is kept, for the state read only.
    releaseItems();
    mDataItemController.forgetAllItems();
    theDocument = std::move(books);
    linkTransactionListener();
}

bool MyDocument::shouldShowNewFileAssistant() const
{
    return UserDefaults::standard().boolForKey("GXShowNewDocumentAssistant") && mJournalEntriesFound < 1;
}

void MyDocument::assistantFinished()
{
    mAssistantRunning = false;
    if (!theDocument || !theDocument->mAccountList) return;
    theDocument->mAccountList->SetNotSorted();
    theDocument->mAccountList->Sort();
}

namespace {
// Message: a link the change of home currency ended, its payment gone.
constexpr long kLinkEndedByHomeCurrencyChange = 620;
} // namespace

void MyDocument::setMPreference(std::shared_ptr<CPrfRItem> preference)
{
    if (preference == mPreferenceItem) return;
    mPreferenceItem = std::move(preference);
    if (!mPreferenceItem) return;
    // Every line was converted into the new home currency: what is left to
    // pay, worked out in the old one, is worked out again when next asked.
    mPreferenceItem->setHomeCurrencyChangeHandlers([this] {
        if (mBusiness) mBusiness->homeCurrencyWillChange();
    }, [this] {
        if (mBusiness) mBusiness->homeCurrencyChanged();
        for (const CDocAccounting::LinkEnded& ended : theDocument->TakeLinksEndedByHomeCurrencyChange())
            tellAboutBooking(kLinkEndedByHomeCurrencyChange, {ended.transaction, ended.correction});
        CNonVisualDataItemController::ItemTable* items = dataItemController().tableForObjectType(type::kTransaction);
        if (!items) return;
        std::vector<std::shared_ptr<CTrnSItem>> transactions;
        for (const auto& entry : *items)
            if (auto transaction = std::dynamic_pointer_cast<CTrnSItem>(entry.second)) transactions.push_back(transaction);
        for (const std::shared_ptr<CTrnSItem>& transaction : transactions) {
            transaction->setUnaccountedForAmount();
            transaction->setAmountOfDebtNotYetReplenishedByUs();
        }
    });
}

void MyDocument::reloadContacts()
{
    if (mContacts) mContacts->reload();
}

void MyDocument::setSheets(DocumentSheets* sheets)
{
    mSheets = sheets ? sheets : &mNullSheets;
}

// --- file name and saving

void MyDocument::setFileName(std::string path)
{
    mFileName = std::move(path);
}

std::string MyDocument::journalFileName()
{
    if (!mFileName.empty()) return journalPathForDocument(mFileName);
    std::string folder = mUntitledJournalFolder.empty() ? homeFolder() : mUntitledJournalFolder;
    return UntitledJournalSlot::journalPath(folder, mUntitledSlot.acquire());
}

void MyDocument::setUntitledJournalFolder(std::string folder)
{
    mUntitledJournalFolder = std::move(folder);
}

std::vector<std::uint8_t> MyDocument::modelStreamBytes()
{
    auto buffer = std::make_shared<GXDataStream::Buffer>();
    // Room for the books as they were last read or written, and some more.
    const std::size_t hint = theDocument->StreamSizeHint();
    buffer->reserve(hint + hint / 8 + 4096);
    GXDataStream stream;
    stream.setDataObject(buffer);
    theDocument->DoSave(&stream);
    return std::move(*buffer);
}

void MyDocument::fileSaved()
{
    // The file no longer holds a transaction cut: only the clipboard does.
    if (mCutWaiting) mCutSaved = true;
    mCutPastedBackUnsaved.reset();
    mCommandExecutor.fileSaved();
    if (!mFileName.empty()) mUntitledSlot.release();
    clearChangeCount();
    mStatementImport->booksSaved();
}

// --- model messages

void MyDocument::ListenToMessage(MessageT message, void* param)
{
    if (message == msg::kItemInserted) {
        auto* object = static_cast<CNonVisual*>(param);
        if (object && ib_ArrayFilled && object->Get_ObjectType() == type::kTransaction) {
            updateChangeCount();
            std::shared_ptr<CTrnSItem> item = mDataItemController.transactionItemForTrnS(object);
            if (item && std::find(mTransactions.begin(), mTransactions.end(), item) == mTransactions.end())
                mTransactions.insert(mTransactions.begin(), item);
            if (item) {
                mUnannounced.push_back(item);
                if (!mAnnouncementScheduled) {
                    mAnnouncementScheduled = true;
                    mAnnouncementDue = mDispatcher.callAfter(Dispatcher::Duration(0), [this] {
                        mAnnouncementScheduled = false;
                        announceNewTransactions();
                    });
                }
            }
        }
        updateChangeCount();
    } else if (message == msg::kItemsRemoved) {
        updateChangeCount();
    }
}

void MyDocument::announceNewTransactions()
{
    std::vector<std::shared_ptr<CTrnSItem>> made;
    for (const std::weak_ptr<CTrnSItem>& waiting : mUnannounced)
        if (std::shared_ptr<CTrnSItem> item = waiting.lock(); item && item->getSourceItem()) made.push_back(item);
    mUnannounced.clear();
    if (made.size() == 1) mCentre.post(GXCTransactionCreatedNotification, made.front());
    else if (!made.empty()) mCentre.post(GXCTransactionCreatedNotification);
}

// --- item arrays

void MyDocument::fillCurrencyArrays()
{
    const CNamedListArray* list = theDocument->mCurrencyList.get();
    for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) {
        auto* currency = static_cast<CCurrency*>(list->ObjectAt(i));
        std::shared_ptr<CCurRItem> item = mDataItemController.currencyItemForCurrency(currency);
        if (currency->Get_mCurrencyType() == currency_type::kCurrency) mCurrencies.push_back(item);
        else if (currency->Get_mCurrencyType() == currency_type::kShare) mShares.push_back(item);
    }
}

void MyDocument::fillOwnerArray()
{
    const CNamedListArray* list = theDocument->mAccountOwnerList.get();
    for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i)
        mOwners.push_back(mDataItemController.accountOwnerItemForAccountOwner(list->ObjectAt(i)));
}

void MyDocument::fillCreditCardArray()
{
    const CNamedListArray* list = getDebtAccountList();
    for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) {
        std::shared_ptr<CAcnTItem> item = mDataItemController.accountItemForAccount(list->ObjectAt(i));
        if (item && item->isCreditCard()) mCreditCards.push_back(item);
    }
}

void MyDocument::fillTransactionArray()
{
    const CNamedListArray* posted = theDocument->mTransactionList.get();
    if (posted) {
        mTransactions.reserve(mTransactions.size() + posted->GetCount());
        mDataItemController.reserveItemsOfType(type::kTransaction, posted->GetCount());
    }
    for (ArrayIndexT i = 1; posted && i <= static_cast<ArrayIndexT>(posted->GetCount()); ++i)
        mTransactions.push_back(mDataItemController.transactionItemForTrnS(posted->ObjectAt(i)));
    const CNamedListArray* unlinked = theDocument->mUnlinkedList.get();
    for (ArrayIndexT i = 1; unlinked && i <= static_cast<ArrayIndexT>(unlinked->GetCount()); ++i)
        mUnlinkedTransactions.push_back(mDataItemController.transactionItemForTrnS(unlinked->ObjectAt(i)));
    const CNamedListArray* recurring = theDocument->mRecurringList.get();
    for (ArrayIndexT i = 1; recurring && i <= static_cast<ArrayIndexT>(recurring->GetCount()); ++i)
        mRecurringTransactions.push_back(mDataItemController.transactionItemForRcrT(recurring->ObjectAt(i)));
    ib_ArrayFilled = true;
}

void MyDocument::setMCreditCardArray()
{
    mCreditCards.clear();
    fillCreditCardArray();
}

std::vector<std::shared_ptr<CAcnTItem>> MyDocument::allAccounts()
{
    std::vector<std::shared_ptr<CAcnTItem>> items;
    const CNamedListArray* list = getAccountList();
    for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i)
        items.push_back(mDataItemController.accountItemForAccount(list->ObjectAt(i)));
    return items;
}

std::vector<std::shared_ptr<CAcoWItem>> MyDocument::customerArray() const
{
    std::vector<std::shared_ptr<CAcoWItem>> customers;
    std::copy_if(mOwners.begin(), mOwners.end(), std::back_inserter(customers),
                 [](const std::shared_ptr<CAcoWItem>& owner) { return owner->isCustomer(); });
    return customers;
}

std::vector<std::shared_ptr<CAcoWItem>> MyDocument::supplierArray() const
{
    std::vector<std::shared_ptr<CAcoWItem>> suppliers;
    std::copy_if(mOwners.begin(), mOwners.end(), std::back_inserter(suppliers),
                 [](const std::shared_ptr<CAcoWItem>& owner) { return owner->isSupplier(); });
    return suppliers;
}

// --- business bookkeeping

InvoiceHooks& MyDocument::invoiceHooks()
{
    InvoiceHooks* hooks = mBusiness ? mBusiness->invoiceHooks() : nullptr;
    return hooks ? *hooks : BridgeDocument::invoiceHooks();
}

void MyDocument::setBusiness(std::unique_ptr<DocumentBusiness> business)
{
    mBusiness = std::move(business);
}

std::shared_ptr<GXNonVisual> MyDocument::VATRateWithId(ObjectIdT id, bool alwaysReturnOne) const
{
    return mBusiness ? mBusiness->VATRateWithId(id, alwaysReturnOne) : nullptr;
}

PlistOutput MyDocument::businessArchiveBytes() const
{
    return mBusiness ? mBusiness->archiveBytes() : emptyBusinessArchive();
}

long MyDocument::readBusinessArchive(std::string_view bytes)
{
    // Only files from before the business objects end with the books: one of
    // the version written since, or whose books hold business bookings, was cut.
    const bool writtenWithArchive = theDocument && theDocument->mPreference &&
                                    version::AtLeast(theDocument->mPreference->Get_StoredVersion(), version::k2_00);
    if (bytes.empty() && theDocument && (writtenWithArchive || booksNeedBusinessArchive(*theDocument))) {
        developerLog("The file ends at the end of the books, but they were written with business data "
                     "or hold invoices or payments: their business archive was cut off");
        if (mBusiness) mBusiness->readArchive(bytes);
        return kIncompleteBusinessArchiveWarning;
    }
    if (mBusiness) return mBusiness->readArchive(bytes);
    std::string problem;
    const long warning = readEmptyBusinessArchive(bytes, &problem);
    if (warning) developerLog("The business archive holds objects no business bookkeeping reads (" + problem + ")");
    return warning;
}

// --- moving objects

bool MyDocument::setSuperitem(CNonVisual* parent, CNonVisual* child)
{
    bool moved = theDocument->Put_mParentId(parent, child);
    // A refused move, or one onto the parent the child already has, leaves
    // the books as they were.
    if (moved) updateChangeCount();
    return moved;
}

bool MyDocument::setSuperitemId(ObjectIdT parentId, FourCharCode parentType, ObjectIdT childId,
                                FourCharCode childType)
{
    CNonVisual* parent = getObjectWithType(parentType, parentId);
    CNonVisual* child = getObjectWithType(childType, childId);
    if (!parent || !child) return false;
    bool wasRoot = child->IsRootItem();
    bool moved = setSuperitem(parent, child);
    if (wasRoot && moved)
        mCentre.post(GXCObjectRemovedFromRootNotification, mDataItemController.dataItemForObject(child));
    // An account moved among the profit-and-loss accounts leaves its currency
    // fluctuations between two of them: they move no value, and reading would
    // drop them, so they go now (the pages told), and the books stay as they
    // will open.
    if (moved && childType == type::kAccount)
        for (CTransaction* moot : accounting()->MootFluctuations())
            if (std::shared_ptr<CTrnSItem> item = mDataItemController.transactionItemForTrnS(moot)) {
                moot->Put_Status(status::kNormal);
                operations().deletion->performDeleteTransaction(*item, false);
            }
    return moved;
}

// --- deleting

bool MyDocument::deleteObject(const std::shared_ptr<CNonVisualDataItem>& item, bool withAsking)
{
    if (!item || !item->getSourceItem()) {
        CErrorManager::RaiseError(268);
        return false;
    }
    // Confirmed before its command is journaled, so that a deletion the
    // person declines is never replayed; the command asks nothing again.
    if (!confirmDeletion(*item, withAsking)) return false;
    return deleteConfirmed(item);
}

bool MyDocument::deleteConfirmed(const std::shared_ptr<CNonVisualDataItem>& item, bool cut)
{
    arguments::CDeleteObjectParms parameters;
    parameters.name = item->getName();
    parameters.withAsking = false;
    if (cut) parameters.cut = true;
    CErrorManager::QuestionsAnswered answered;
    mCommandExecutor.executeCommand(28, item, parameters);
    // The command answers -1 in every case; the item tells whether its object went.
    return item->getSourceItem() == nullptr;
}

bool MyDocument::deleteVATRate(const std::shared_ptr<GXNonVisual>& rate, bool withAsking)
{
    if (!rate) return false;
    if (withAsking && !CErrorManager::AskQuestion(226)) return false;
    arguments::CDeleteObjectParms parameters;
    parameters.withAsking = false;
    mCommandExecutor.executeCommand(37, rate, parameters);
    const std::optional<ObjectIdT> id = rate->idKey();
    return !id || VATRateWithId(*id, false) != rate;
}

bool MyDocument::deleteObject(const std::shared_ptr<CNonVisualDataItem>& item)
{
    CNonVisual* object = item ? item->getSourceItem() : nullptr;
    return object && theDocument->DeleteObject(object);
}

bool MyDocument::deleteAccountOwner(const std::shared_ptr<Observable>& sender)
{
    auto owner = std::dynamic_pointer_cast<CAcoWItem>(sender);
    if (!owner || !deleteObject(owner)) return false;
    // No list may go on showing an owner whose books are gone.
    mOwners.erase(std::remove(mOwners.begin(), mOwners.end(), owner), mOwners.end());
    return true;
}

// --- sheets and empty transactions

void MyDocument::askTransactionInput(CNonVisual* fromAccount, CNonVisual* toAccount, CNonVisual* expenseType,
                                     int type, int action, bool isRecurring)
{
    mSheets->askTransactionInput(nullptr, fromAccount, toAccount, expenseType, type, action, isRecurring);
}

void MyDocument::doModifyTransactionDialog(const std::shared_ptr<CTrnSItem>& item)
{
    if (!item || !item->getSourceItem()) {
        CErrorManager::RaiseError(268);
        return;
    }
    bool recurring = item->getObjectTypeAsString() == "RctR";
    mSheets->askTransactionInput(item, nullptr, nullptr, nullptr, transaction_type::kOther, 2, recurring);
}

namespace {

// What a sheet makes for its input takes no transaction or line number: a
// replayed journal opens no sheets, and must hand the transactions it makes
// the numbers they had when the journal was written.
class KeepTransactionCounters {
public:
    explicit KeepTransactionCounters(CDocAccounting& books)
        : mIds(books.Ids()), mTransactions(mIds.mi_TrnsNr), mLines(mIds.mi_DebetNr)
    {
    }
    ~KeepTransactionCounters()
    {
        mIds.mi_TrnsNr = mTransactions;
        mIds.mi_DebetNr = mLines;
    }
    KeepTransactionCounters(const KeepTransactionCounters&) = delete;
    KeepTransactionCounters& operator=(const KeepTransactionCounters&) = delete;

private:
    IdCounters& mIds;
    ObjectIdT mTransactions;
    ObjectIdT mLines;
};

} // namespace

std::shared_ptr<CTrnSItem> MyDocument::makeEmptyTransactionOfType(int type)
{
    KeepTransactionCounters keep(*theDocument);
    CTransaction* transaction = theDocument->CreateTemporaryTransaction(1, 0, static_cast<EnumT>(type));
    auto item = std::make_shared<CTrnSItem>(transaction);
    item->setParentDocument(this);
    item->setMOwnsSourceItem(true);
    return item;
}

std::shared_ptr<CRcrTItem> MyDocument::makeEmptyRecurringTransaction()
{
    KeepTransactionCounters keep(*theDocument);
    CRecurringTransaction* recurring = theDocument->InsertRecurringTransaction(1, 0);
    auto item = std::make_shared<CRcrTItem>(recurring);
    item->setParentDocument(this);
    item->setMOwnsSourceItem(true);
    return item;
}

// --- clipboard

bool MyDocument::hasTransactionToPaste() const
{
    return mCopiedTransaction && mCopiedTransaction->getSourceItem();
}

std::shared_ptr<CTrnSItem> MyDocument::transactionToPaste() const
{
    return hasTransactionToPaste() ? mCopiedTransaction : nullptr;
}

bool MyDocument::wouldBeBookedAgain(CTrnSItem& copy)
{
    // As Paste opens the sheet on it: a new transaction made equal to the
    // copy, checked as the sheet's OK checks it, told to nobody.
    std::shared_ptr<CTrnSItem> pasted = makeEmptyTransactionOfType(copy.mTransactionType());
    if (!pasted || !pasted->setEqualToTransaction(copy)) return false;
    const bool batch = CErrorManager::GetMode();
    CErrorManager::SetMode(true);
    const bool valid = pasted->validate();
    CErrorManager::SetMode(batch);
    return valid;
}

std::shared_ptr<CTrnSItem> MyDocument::copyForClipboard(CTrnSItem& transaction)
{
    std::shared_ptr<CTrnSItem> copy;
    if (dynamic_cast<CRcrTItem*>(&transaction)) copy = makeEmptyRecurringTransaction();
    else copy = makeEmptyTransactionOfType(transaction.mTransactionType());
    if (!copy || !copy->setEqualToTransaction(transaction)) return nullptr;
    copy->takeShareReferenceOf(transaction);
    return copy;
}

bool MyDocument::cutTransaction(const std::shared_ptr<CTrnSItem>& transaction)
{
    if (!transaction || !transaction->getSourceItem()) return false;
    // One the transaction sheet would not book again as it stands stays in
    // the books: cut, it could not be pasted back.
    std::shared_ptr<CTrnSItem> copy = copyForClipboard(*transaction);
    if (!copy) return false;
    if (!std::dynamic_pointer_cast<CRcrTItem>(transaction) && !wouldBeBookedAgain(*copy)) {
        developerLog("Cut refused: " + transaction->getName() + " would not be booked again");
        if (!CErrorManager::GetMode())
            alertPresenter().showError({kCannotBePastedBack, localized("ERROR"),
                                        formatMessage(localized(std::to_string(kCannotBePastedBack)),
                                                      {transaction->getName()}),
                                        localized("OK"), ""});
        return false;
    }
    if (!askToReplaceWaitingCut(transaction->getName())) return false;
    // Not the deletion's question: a cut transaction comes back with Paste.
    if (!askToCut(*transaction, linksOfCutTransaction(*this, *transaction))) return false;
    letWaitingCutGo();
    // The command takes the copy and the links, so that its replay does too.
    return deleteConfirmed(transaction, true);
}

std::optional<MyDocument::TakenCut> MyDocument::takeCut(CTrnSItem& transaction)
{
    if (!transaction.getSourceItem()) return std::nullopt;
    std::shared_ptr<CTrnSItem> copy = copyForClipboard(transaction);
    if (!copy) return std::nullopt;
    // Taken before the deletion unlinks them: Paste links it again.
    return TakenCut{std::move(copy), linksOfCutTransaction(*this, transaction)};
}

void MyDocument::putCutOnClipboard(TakenCut taken)
{
    modelRemembersCut(theDocument.get(), nullptr);
    mCopiedTransaction = std::move(taken.copy);
    mCutLinks = std::move(taken.links);
    mCutWaiting = true;
    mCutSaved = false;
    modelRemembersCut(theDocument.get(), waitingCut());
}

bool MyDocument::isCutToPasteBack(const CTrnSItem& transaction) const
{
    return waitingCut().get() == &transaction;
}

std::shared_ptr<CTrnSItem> MyDocument::waitingCut() const
{
    return mCutWaiting ? transactionToPaste() : nullptr;
}

void MyDocument::cutPastedBack()
{
    if (waitingCutSaved()) mCutPastedBackUnsaved = waitingCutToKeep();
    mCutWaiting = false;
    modelRemembersCut(theDocument.get(), nullptr);
}

std::optional<WaitingCut> MyDocument::cutTheFileLacks() const
{
    return waitingCutSaved() ? waitingCutToKeep() : mCutPastedBackUnsaved;
}

std::optional<WaitingCut> MyDocument::waitingCutToKeep() const
{
    const std::shared_ptr<CTrnSItem> cut = waitingCut();
    if (!cut) return std::nullopt;
    return WaitingCut{transactionDictionaryAsBooked(*cut), mCutLinks,
                      std::dynamic_pointer_cast<CRcrTItem>(cut) != nullptr};
}

bool MyDocument::takeBackWaitingCut(const WaitingCut& cut)
{
    std::shared_ptr<CTrnSItem> copy =
        cut.recurring ? std::shared_ptr<CTrnSItem>(makeEmptyRecurringTransaction())
                      : makeEmptyTransactionOfType(cut.transaction[transaction_key::kTransactionType].toInt());
    if (!copy || !copy->initWithDictionaryRepresentation(cut.transaction)) return false;
    modelRemembersCut(theDocument.get(), nullptr);
    mCopiedTransaction = std::move(copy);
    mCutLinks = cut.links;
    mCutWaiting = true;
    mCutSaved = true;
    modelRemembersCut(theDocument.get(), waitingCut());
    return true;
}

bool MyDocument::copyTransaction(std::shared_ptr<CTrnSItem> transaction)
{
    if (!askToReplaceWaitingCut(transaction ? transaction->getName() : std::string())) return false;
    letWaitingCutGo();
    modelRemembersCut(theDocument.get(), nullptr);
    mCopiedTransaction = std::move(transaction);
    mCutLinks.clear();
    return true;
}

bool MyDocument::askToReplaceWaitingCut(const std::string& replacing)
{
    const std::shared_ptr<CTrnSItem> cut = waitingCut();
    return !cut || CErrorManager::AskQuestionWithTexts(kWaitingCutReplaced, ButtonKey("CANCEL"), ButtonKey("OK"),
                                                       cut->getName(), replacing);
}

void MyDocument::letWaitingCutGo()
{
    if (!waitingCut()) return;
    // The books as saved without it no longer wait for it either.
    if (mCutSaved) releaseKeptCut(*this);
    mCutWaiting = false;
    mCutSaved = false;
    modelRemembersCut(theDocument.get(), nullptr);
}

bool MyDocument::askToCut(CTrnSItem& transaction, const Dictionary& links)
{
    std::string linked;
    for (const std::string& name : namesOfLinkedTransactions(*this, links))
        linked += (linked.empty() ? "" : ", ") + std::string("\u201C") + name + "\u201D";
    const bool invoice = linksKeepAnInvoice(links);
    if (!invoice && linked.empty()) return CErrorManager::AskQuestion(kCutQuestion);
    const bool releasing = invoice && transaction.mTransactionType() == transaction_type::kCustomerInvoice &&
                           transaction.mLocalAmount().value_or(0.0) > 0.0 && linksNamePaymentsReleasingVAT(*this, links);
    const long question = releasing ? kCutPaidInvoiceQuestion
                          : invoice ? (linked.empty() ? kCutInvoiceQuestion : kCutLinkedInvoiceQuestion)
                                    : kCutLinkedQuestion;
    return CErrorManager::AskQuestionWithTexts(question, ButtonKey("CANCEL"), ButtonKey("OK"), transaction.getName(),
                                               linked);
}

const Dictionary& MyDocument::cutTransactionLinks() const
{
    static const Dictionary none;
    return hasTransactionToPaste() ? mCutLinks : none;
}

} // namespace ch
