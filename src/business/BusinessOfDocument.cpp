/*
 * Connects one open document to its business bookkeeping. It holds the VAT-rate, VAT-period and
 * invoice arrays, writes them to and reads them from the document's archive, and answers the
 * document's notifications (deleted transactions, cut and paste, copies, a change of home
 * currency), mostly by passing itself to free functions of the business namespace. Those functions
 * reach the document again through the bridge, chart, deletion, link and invoice-hook members
 * here. readArchive resets the id counters before decoding and schedules a deferred VAT-period
 * check. homeCurrencyWillChange must come before homeCurrencyChanged, which uses the two snapshots
 * the first takes and then clears them.
 */
#include "business/BusinessOfDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bridge/CAcnTItem.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CTrnSItem.h"
#include "bridge/DeveloperLog.h"
#include "business/BusinessArchive.h"
#include "business/BookedAgain.h"
#include "business/BookingLines.h"
#include "business/Payments.h"
#include "business/BusinessArchiveChecks.h"
#include "business/CutLinks.h"
#include "business/GXInvoice.h"
#include "business/GXVATPeriod.h"
#include "business/GXVATRate.h"
#include "business/InvoiceHooksOfDocument.h"
#include "business/InstallBusiness.h"
#include "business/InvoiceNumbers.h"
#include "business/VATPeriods.h"
#include "business/VATRates.h"
#include "document/MyDocument.h"
#include "document/StoredRecord.h"
#include "platform/core/dispatcher.h"

namespace ch::business {

// Chart and deletion operations act on the same document; the invoice hooks are given this object
// and are owned by it, so they are destroyed with it.
BusinessOfDocument::BusinessOfDocument(MyDocument& document)
    : mDocument(document), mChart(document), mDeletion(document),
      mInvoiceHooks(std::make_unique<InvoiceHooksOfDocument>(*this))
{
}

BusinessOfDocument::~BusinessOfDocument() = default;

std::shared_ptr<ch::GXNonVisual> BusinessOfDocument::VATRateWithId(ObjectIdT id, bool alwaysReturnOne)
{
    return business::VATRateWithId(*this, id, alwaysReturnOne);
}

void BusinessOfDocument::setUpNewDocument()
{
    initializeBusinessObjectsOfNewDocument(*this);
}

PlistOutput BusinessOfDocument::archiveBytes() const
{
    // The counters are written with the arrays, so a later read can raise its counters past the
    // ids of objects deleted before the save.
    return encodeBusinessArchive(mArrays, &businessIds());
}

long BusinessOfDocument::readArchive(std::string_view bytes)
{
    // The arrays read replace those held: so do their counters, which
    // reading raises to the ids read.
    businessIds() = BusinessIdCounters{};
    // Passing this gives the decoder the business while it reads. The result carries the arrays,
    // the saved counters if any, a warning, a problem text and whether the checksum matched.
    BusinessArchiveContents contents = decodeBusinessArchive(bytes, this);
    // Saved by this program, as the checksum shows, the arrays may name what
    // was deleted since; without it, what they name is all there is to tell
    // damage by.
    const CDocAccounting* books = mDocument.accounting();
    // Damage is looked for only when there are books, the bytes are not empty and the checksum
    // fails. Names missing from the books turn the warning into the incomplete-archive one and are
    // appended to the problem text, joined by "; ".
    if (books && !bytes.empty() && !contents.matchesChecksum) {
        const std::string names = namesMissingFromBooks(contents.arrays, *books);
        if (!names.empty()) {
            contents.warning = kIncompleteBusinessArchiveWarning;
            contents.problem += (contents.problem.empty() ? "" : "; ") + names;
        }
    }
    // From here on, only the counters, flags and texts of contents are used.
    mArrays = std::move(contents.arrays);
    // Reading raised the counters to the ids read; those of objects deleted
    // before the save were higher, and a replayed journal names them.
    if (contents.counters) {
        BusinessIdCounters& ids = businessIds();
        // Each kind keeps the higher of the two. For example, if the highest VAT-rate id read is 7
        // and the saved counter is 9, the counter stays 9, so ids 8 and 9 of rates deleted before
        // the save are not handed out again.
        ids.VATRates = std::max(ids.VATRates, contents.counters->VATRates);
        ids.VATPeriods = std::max(ids.VATPeriods, contents.counters->VATPeriods);
        ids.invoices = std::max(ids.invoices, contents.counters->invoices);
    }
    // Runs once the arrays are in place, since it works on them through this object.
    removeDuplicateInvoices(*this);
    // An incomplete read is only logged; the arrays read so far are kept and the warning is still
    // returned.
    if (!contents.complete())
        developerLog("The business archive could not be read completely (" + contents.problem + ")");
    // A zero delay runs the check on the dispatcher's next pass, after the read has finished;
    // mPeriodCheck holds the subscription.
    if (contents.checkVATPeriods)
        mPeriodCheck = mDocument.dispatcher().callAfter(std::chrono::milliseconds(0), [this] {
            // Every opening makes the periods of today when they are missing:
            // part of opening, not an edit, so an opened document stays clean.
            const bool edited = mDocument.isDocumentEdited();
            initializeVATPeriods(*this);
            if (!edited) mDocument.clearChangeCount();
        });
    // Either the decoder's warning or the incomplete-archive warning set above.
    return contents.warning;
}

std::optional<std::string> BusinessOfDocument::userOfAccount(ObjectIdT id) const
{
    // Rates are scanned in array order and the first rate naming the id answers. A rate without a
    // name answers an empty string, which still counts as a user; null slots are skipped.
    for (const std::shared_ptr<GXVATRate>& rate : mArrays.VATRateArray) {
        if (!rate) continue;
        for (const std::optional<long>& used : {rate->accountIdPaid(), rate->accountIdReceived(),
                                                rate->accountIdReconciled()})
            if (used && *used == id) return rate->name().value_or("");
    }
    return std::nullopt;
}

std::optional<std::string> BusinessOfDocument::userOfCategory(ObjectIdT id) const
{
    // As for accounts, but only the invoiced-not-yet-received category is checked.
    for (const std::shared_ptr<GXVATRate>& rate : mArrays.VATRateArray)
        if (rate && rate->categoryInvoicedNotYetReceived() == id) return rate->name().value_or("");
    return std::nullopt;
}

BridgeDocument& BusinessOfDocument::bridgeDocument()
{
    return mDocument;
}

CPrfRItem* BusinessOfDocument::preferenceItem()
{
    return mDocument.mPreference().get();
}

ObjectIdT BusinessOfDocument::createAccountWithArguments(const arguments::AccountArguments& arguments)
{
    // Only the new id is kept from the chart's outcome.
    return mChart.createAccount(arguments).result;
}

ObjectIdT BusinessOfDocument::createCategoryWithArguments(const arguments::CategoryParameters& arguments)
{
    return mChart.createCategory(arguments).result;
}

void BusinessOfDocument::transactionsDeleted(const std::vector<ObjectIdT>& ids)
{
    // True for a set id that is among the deleted ones; the stored long is cast to ObjectIdT for
    // the comparison.
    auto gone = [&ids](const std::optional<long>& id) {
        return id && std::find(ids.begin(), ids.end(), static_cast<ObjectIdT>(*id)) != ids.end();
    };
    // Deleted payments are removed from the payment lists of customer and supplier invoices alike.
    for (const auto* invoices : {&mArrays.customerInvoiceArray, &mArrays.supplierInvoiceArray})
        for (const std::shared_ptr<GXInvoice>& invoice : *invoices)
            if (invoice)
                std::erase_if(invoice->paymentTransactionIdArray(), [&gone](long id) { return gone(id); });
    // A period closed by a deleted transaction loses both its closing transaction and its closing
    // date, so it reads as open again.
    for (const std::shared_ptr<GXVATPeriod>& period : mArrays.VATPeriodArray)
        if (period && gone(period->closingTransactionId())) {
            period->setClosingTransactionId(std::nullopt);
            period->setClosingDate(std::nullopt);
        }
}

Dictionary BusinessOfDocument::cutLinksOf(CTrnSItem& transaction)
{
    return business::cutLinksOf(*this, transaction);
}

void BusinessOfDocument::restoreCutLinks(CTrnSItem& pasted, long cutId, const Dictionary& links)
{
    business::restoreCutLinks(*this, pasted, cutId, links);
}

void BusinessOfDocument::prepareCutPastedBack(CTrnSItem& shown, const Dictionary& links, std::optional<long> invoiceId)
{
    // Only customer and supplier payments need preparing when pasted back; other transaction types
    // are left as they are.
    const int type = shown.mTransactionType();
    if (type == transaction_types::kCustomerPayment || type == transaction_types::kSupplierPayment)
        business::showCutPaymentPastedBack(*this, shown, links, invoiceId);
}

void BusinessOfDocument::prepareCopy(CTrnSItem& copy)
{
    // Other types of copy pass unchanged.
    const int type = copy.mTransactionType();
    if (type == transaction_types::kCustomerPayment || type == transaction_types::kSupplierPayment)
        business::bookAsPaymentOfNoInvoice(*this, copy);
}

void BusinessOfDocument::copyBooked(CTrnSItem& copy)
{
    business::bookCopyOfInvoice(*this, copy);
}

void BusinessOfDocument::homeCurrencyWillChange()
{
    // Both snapshots are taken while the old home currency still holds.
    mSharesMissedBeforeTheChange = business::invoicesWhosePaymentsMissTheirShares(*this);
    mHomeValuesBeforeTheChange = business::homeValuesBeforeTheChange(*this);
}

void BusinessOfDocument::homeCurrencyChanged()
{
    business::releasesAddUpInTheNewHomeCurrency(*this, mSharesMissedBeforeTheChange, mHomeValuesBeforeTheChange);
    // Cleared so that the next change of currency starts from fresh snapshots.
    mSharesMissedBeforeTheChange.clear();
    mHomeValuesBeforeTheChange = {};
}

void BusinessOfDocument::installOnCopy(MyDocument& copy) const
{
    installBusiness(copy);
}

void BusinessOfDocument::invoicesLostAReference(const std::set<ObjectIdT>& invoiceIds)
{
    business::invoicesLostAReference(*this, invoiceIds);
}

void BusinessOfDocument::invoicesLostAReferenceForGood(const std::set<ObjectIdT>& invoiceIds)
{
    business::invoicesLostAPaymentForGood(*this, invoiceIds);
}

bool BusinessOfDocument::performDeleteAccountSelf(const std::shared_ptr<CAcnTItem>& account)
{
    // A null account changes nothing; otherwise the answer is whether the deletion changed the
    // books.
    return account && mDeletion.performDeleteAccountSelf(*account).changedBooks;
}

} // namespace ch::business

namespace ch::business {

bool BusinessOfDocument::performLinkTransaction(CTrnSItem& transaction)
{
    // Goes through the document's own transaction operations, and only whether the books changed
    // is kept.
    return mDocument.operations().transactions->performLinkTransaction(transaction).changedBooks;
}

ch::InvoiceHooks* BusinessOfDocument::invoiceHooks()
{
    return mInvoiceHooks.get();
}

CommandOutcome BusinessOfDocument::bookedAgain(CTrnSItem& invoice, const std::function<CommandOutcome()>& booking)
{
    // A comparable snapshot of what booking may touch: the stored records of the invoice and of
    // every transaction that refers to it, the invoice extension's dictionary, and the counts of
    // linked and unlinked transactions.
    struct Picture {
        std::vector<std::vector<std::uint8_t>> records;
        Dictionary invoiceRecord;
        // A payment booked with it is a new transaction.
        std::size_t transactions = 0, unlinked = 0;
        bool operator==(const Picture&) const = default;
    };
    auto picture = [&] {
        Picture now;
        now.records.push_back(storedRecord(invoice));
        if (std::shared_ptr<GXInvoice> extension = invoiceForTransaction(*this, invoice))
            now.invoiceRecord = extension->dictionaryRepresentation();
        now.transactions = mDocument.mTransactionArray().size();
        now.unlinked = mDocument.mUnlinkedTransactionArray().size();
        // The invoice itself is skipped here, because its record was already added first.
        for (const std::shared_ptr<CTrnSItem>& item : mDocument.mTransactionArray())
            if (item && item.get() != &invoice && item->mReferenceObjectId() == invoice.getId())
                now.records.push_back(storedRecord(*item));
        return now;
    };
    const Picture before = picture();
    const long edits = mDocument.changeCount();
    CommandOutcome outcome = booking();
    // Only an outcome that claims a change is checked. For example, if a sheet is saved with every
    // value as it was, the pictures are equal, the change count returns to its earlier value and
    // the outcome becomes unchanged.
    if (outcome.changedBooks && picture() == before) {
        mDocument.restoreChangeCount(edits);
        outcome.changedBooks = false;
    }
    return outcome;
}

} // namespace ch::business
