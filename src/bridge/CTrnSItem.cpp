/*
 * Presents one model CTransaction to the bridge layer as optional-valued properties and keeps
 * dependent figures in step with it. Getters read through transaction(), so a null model object
 * gives nullopt, false or the deleted text. Setters write to the model and announce the property;
 * the ones that move amounts or links also call notifyChange, which clears this item's cached
 * unaccounted amounts and those of the transaction it refers to. The three line lists map to debit
 * (from), credit (to) and expense-type (for) lines, are reached by 1-based row, and are replaced
 * through add-then-remove copying. Invoice links go through InvoiceHooks and document
 * notifications, and the item also converts to and from dictionaries, answers searches and exports
 * tab-separated records.
 */
#include "bridge/CTrnSItem.h"

#include <cmath>

#include "bridge/ArgumentRecords.h"
#include "bridge/BridgeDocument.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CNSStringDateTBridge.h"
#include "bridge/CNonVisualDataItemController.h"
#include "bridge/InvoiceHooks.h"
#include "bridge/ItemsOfList.h"
#include "bridge/ModelText.h"
#include "bridge/TransactionAsBooked.h"
#include "bridge/TextColours.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "model/CPreference.h"
#include "model/CTransaction.h"
#include "model/ConversionCent.h"
#include "model/PaidAsTyped.h"
#include "model/foundation/CDecimal.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/CNSStringToCString.h"
#include "platform/core/notification_center.h"
#include "platform/core/unicode.h"

namespace ch {

namespace {

// Text returned in place of a name, description or export when the item has no model transaction
// behind it.
constexpr std::string_view kDeletedText = "-Deleted-";
// Error number raised through CErrorManager when the line lists of a blocked transaction would be
// replaced.
constexpr long kBlockedError = 140;
// Only these two transaction types count as invoices: they alone get an invoice extension, report
// -2 as a payment link, and make linked lines count as a credit note.
constexpr int kCustomerInvoiceType = 4;
constexpr int kSupplierInvoiceType = 5;

bool isInvoiceType(int type)
{
    return type == kCustomerInvoiceType || type == kSupplierInvoiceType;
}

// Whether every line of the lists comes with the home value it was booked
// at (a cut pasted back, a stored record): none of them is converted again.
bool linesCarryHomeValues(const Dictionary& dictionary)
{
    namespace key = transaction_key;
    // A list missing from the dictionary, or an entry that is not a dictionary, does not make the
    // answer false, so a dictionary with no line lists at all yields true.
    for (std::string_view list : {key::kFromList, key::kToList, key::kForList})
        if (const Array* lines = dictionary[list].asArray())
            for (const Value& line : *lines)
                if (const Dictionary* values = line.asDictionary(); values && !values->find(line_key::kLocalAmount))
                    return false;
    return true;
}

// The line at a 1-based row; null when there is none.
CDebit* lineAt(const CNamedListArray* list, int row)
{
    // Rows are 1-based, as in CNamedListArray. With two lines, rows 1 and 2 resolve and rows 0 and
    // 3 give null, so callers can pass an unchecked row and test the result.
    if (!list || row < 1 || row > static_cast<int>(list->GetCount())) return nullptr;
    return static_cast<CDebit*>(list->ObjectAt(row));
}

// Other line types give null, which lineAt then turns into a null line, so setCurrencyInRow fails
// instead of touching the wrong list.
CNamedListArray* listOfType(const CTransaction& transaction, FourCharCode lineType)
{
    switch (lineType) {
    case type::kDebit: return transaction.GetDebitList();
    case type::kCredit: return transaction.GetCreditList();
    case type::kExpenseTypeDetail: return transaction.GetExpenseTypeList();
    default: return nullptr;
    }
}


// A new line of the type at the end of its list; null for another type.
CDebit* addLine(CTransaction& transaction, FourCharCode lineType)
{
    switch (lineType) {
    case type::kDebit: return transaction.Add_Debit(-1, false, 0.0);
    case type::kCredit: return transaction.Add_Credit(-1, false, 0.0);
    case type::kExpenseTypeDetail: return transaction.Add_ExpenseType(-1, false, 0.0);
    default: return nullptr;
    }
}

// The line's own object type picks the setter, and credit and expense-type lines are downcast from
// CDebit, so the type must match the line's class. Any other type is ignored without an error.
void setLineAccount(CTransaction& transaction, CDebit* line, long accountId)
{
    const auto id = static_cast<ObjectIdT>(accountId);
    switch (line->Get_ObjectType()) {
    case type::kDebit: transaction.Set_Debit_Account(line, id); break;
    case type::kCredit: transaction.Set_Credit_Account(static_cast<CCredit*>(line), id); break;
    case type::kExpenseTypeDetail: transaction.Set_ExpenseType_Account(static_cast<CExptypeDetail*>(line), id); break;
    default: break;
    }
}

// The currency pointer may be null, as addDetailAsCopyOfDictionary passes it, in which case only
// the id is given to the model.
void setLineCurrency(CTransaction& transaction, CDebit* line, long currencyId, CCurrency* currency)
{
    const auto id = static_cast<ObjectIdT>(currencyId);
    switch (line->Get_ObjectType()) {
    case type::kDebit: transaction.Set_Debit_Curreny(line, id, currency); break;
    case type::kCredit: transaction.Set_Credit_Curreny(static_cast<CCredit*>(line), id, currency); break;
    case type::kExpenseTypeDetail:
        transaction.Set_ExpenseType_Curreny(static_cast<CExptypeDetail*>(line), id, currency);
        break;
    default: break;
    }
}

// The amount in the line's own currency.
void setLineAmount(CTransaction& transaction, CDebit* line, double amount)
{
    switch (line->Get_ObjectType()) {
    case type::kDebit: transaction.Set_Debit_Amount(line, amount, true); break;
    case type::kCredit: transaction.Set_Credit_Amount(static_cast<CCredit*>(line), amount, true); break;
    case type::kExpenseTypeDetail:
        transaction.Set_ExpenseType_Amount(static_cast<CExptypeDetail*>(line), amount, true);
        break;
    default: break;
    }
}

// Names the notification that removeDetail posts with the deleted line's key. A null result for
// another type makes removeDetail refuse the deletion.
const char* deletedNotificationFor(FourCharCode lineType)
{
    switch (lineType) {
    case type::kCredit: return "CREDITDELETEDNOTIFIACTION";
    case type::kExpenseTypeDetail: return "EXPENSETYPEDETAILDELETEDNOTIFICATION";
    case type::kDebit: return "DEBETDELETEDNOTIFICATION";
    default: return nullptr;
    }
}

// Property name announced after a list changes. Any type other than credit or expense-type detail
// maps to the from list.
const char* listKeyFor(FourCharCode lineType)
{
    switch (lineType) {
    case type::kCredit: return "mToList";
    case type::kExpenseTypeDetail: return "mForList";
    default: return "mFromList";
    }
}

// Transaction-level text fields in exportAsTSV go through the same CDebetItem::exportField
// formatting.
std::string field(std::string text)
{
    return CDebetItem::exportField(std::move(text));
}

// Equal at the document's number of decimals: a typed 12.5 finds a total
// that arithmetic left at 12.4999999.
bool sameAmount(double a, double b)
{
    // With 2 decimals the scale is 100. 12.4999999 × 100 = 1249.99999, which llround makes 1250,
    // the same as 12.5 × 100, so the two amounts match.
    const double scale = std::pow(10.0, static_cast<double>(CDecimal::getNrOfDecimals()));
    return std::llround(a * scale) == std::llround(b * scale);
}

// An amount from a dictionary (the journal, the clipboard): what is no
// number of money reads as 0 rather than poisoning the balances.
double amountOf(const Value& value)
{
    const double amount = value.toDouble();
    return std::isfinite(amount) ? amount : 0.0;
}

// The derived line items are copied into the base class's item array so that
// detailsAsDictionaryArray can serialise them.
Array lineDictionaries(const LineItemArray& lines)
{
    return CNonVisualDataItem::detailsAsDictionaryArray(CNonVisualDataItem::ItemArray(lines.begin(), lines.end()));
}

// An absent text becomes the empty string, so clearing a description stores "".
std::string text(std::optional<std::string_view> value)
{
    return value ? std::string(*value) : std::string();
}

} // namespace

CTrnSItem::CTrnSItem() = default;

CTrnSItem::CTrnSItem(CNonVisual* transaction, const Ptr& parent) : CNonVisualDataItem(transaction, parent) {}

CTrnSItem::~CTrnSItem() = default;

// Null when the item has no model object. Every accessor below checks for that before reading or
// writing.
CTransaction* CTrnSItem::transaction() const
{
    return static_cast<CTransaction*>(getSourceItem());
}

InvoiceHooks& CTrnSItem::invoiceHooks() const
{
    // Without a parent document the shared NullInvoiceHooks stands in, so invoice calls need no
    // null check of their own.
    BridgeDocument* document = parentDocument();
    return document ? document->invoiceHooks() : NullInvoiceHooks::shared();
}

// --- notifications

void CTrnSItem::setParentDocument(BridgeDocument* document)
{
    // The subscriptions live in the document's notification center, so they are rebuilt after the
    // parent changes.
    CNonVisualDataItem::setParentDocument(document);
    followInvoice();
}

void CTrnSItem::followInvoice()
{
    // Old subscriptions are dropped first, so repeated calls never double them. With no document
    // or no extension yet, the item ends up subscribed to nothing.
    mInvoiceSubscriptions.clear();
    BridgeDocument* document = parentDocument();
    if (!document || !mInvoiceExtension) return;
    // The callback keeps only a weak pointer, so the subscription does not keep the item alive.
    std::weak_ptr<CNonVisualDataItem> weak = weak_from_this();
    for (std::string_view name : {kCustomerInvoiceDeletedNotification, kSupplierInvoiceDeletedNotification})
        mInvoiceSubscriptions.push_back(document->notificationCenter().subscribe(
            std::string(name), [this, weak](const Notification& notification) {
                // The subscription ends with the item; keep it alive while it runs.
                const std::shared_ptr<CNonVisualDataItem> keep = weak.lock();
                invoiceExtensionDeleted(notification);
            }));
}

void CTrnSItem::notifyChange()
{
    // Amounts and links moved: the cached unaccounted amounts of this
    // transaction and of the one it refers to no longer hold.
    linesChanged();
    // The post comes after the caches are cleared, so listeners that read amounts in response get
    // recomputed figures.
    postNotification("transactionChanged");
}

void CTrnSItem::linesChanged()
{
    // Emptying both caches makes the next amountNotCoveredByLinkedTransactions compute again from
    // the account's lines.
    mUnaccountedForAmount.reset();
    mAmountOfDebtNotYetReplenishedByUs.reset();
    // The transaction this one refers to, such as an invoice it pays, counts this one's lines, so
    // its figures are cleared as well.
    if (const CTransaction* t = transaction()) forgetUnaccountedAmountOf(t->Get_mReferenceObjectId());
}

void CTrnSItem::forgetUnaccountedAmountOf(long transactionId) const
{
    BridgeDocument* document = parentDocument();
    // Ids below 1 mean no reference. This item's own id is skipped because its callers clear its
    // caches themselves.
    if (!document || transactionId < 1 || transactionId == getId().value_or(-1)) return;
    if (std::shared_ptr<CTrnSItem> other = document->getTransactionForId(static_cast<ObjectIdT>(transactionId))) {
        // The referenced item's own setters are used, so both of its amounts are recomputed when
        // next read.
        other->setUnaccountedForAmount();
        other->setAmountOfDebtNotYetReplenishedByUs();
    }
}

// Reacts to a transaction about to be deleted. Only a payment whose reference is this item's id,
// and not a reference to a share, clears this item's figures and is unlinked through the hooks.
// Notifications about itself, or arriving while unbound, are ignored.
void CTrnSItem::transactionWillBeDeleted(const Notification& notification)
{
    std::shared_ptr<CTrnSItem> payment = notification.objectAs<CTrnSItem>();
    if (!payment || payment.get() == this || !isBound()) return;
    if (payment->mReferenceObjectId() != getId()) return;
    // A share's deal or dividend refers to the share, not to a payment target, so it is left
    // linked.
    if (const CTransaction* t = payment->transaction(); t && t->RefersToItsShare()) return;
    setUnaccountedForAmount();
    setAmountOfDebtNotYetReplenishedByUs();
    unlinkPayment(*payment);
}

void CTrnSItem::nullifyReferenceTransactionId(const Notification& notification)
{
    // The notification carries the id of a transaction going away. A transaction referring to that
    // id, unless the reference is to its share, drops it.
    const std::int64_t* id = notification.objectId();
    const CTransaction* t = transaction();
    if (!id || !t || t->Get_mReferenceObjectId() != *id || t->RefersToItsShare()) return;
    setMReferenceObjectId(std::nullopt);
}

void CTrnSItem::unlinkLinkedTransactions()
{
    // For an invoice, the payment ids held by its extension are walked from the end, and each
    // payment still pointing at this invoice loses its reference.
    if (std::shared_ptr<GXInvoice> invoice = invoiceExtension()) {
        std::vector<long>& payments = invoice->paymentTransactionIdArray();
        BridgeDocument* document = parentDocument();
        const long ownId = getId().value_or(-1);
        // A payment relinked to another invoice since keeps that link.
        for (auto it = payments.rbegin(); document && it != payments.rend(); ++it)
            if (std::shared_ptr<CTrnSItem> payment = document->getTransactionForId(static_cast<ObjectIdT>(*it)))
                if (payment->mReferenceObjectId() == ownId) payment->setMReferenceObjectId(std::nullopt);
        // The list is emptied whatever happened to each entry, including ids the document no
        // longer finds.
        payments.clear();
        setUnaccountedForAmount();
        return;
    }
    // For a transaction that is not an invoice, the document is told that references to this id
    // should go; handlers such as nullifyReferenceTransactionId act on it.
    setUnaccountedForAmount();
    BridgeDocument* document = parentDocument();
    const std::optional<ObjectIdT> id = getId();
    if (document && id)
        document->notificationCenter().post("GXCReferenceTransactionIdShouldBeNullified", std::int64_t(*id));
}

// Does the same unlinking as unlinkLinkedTransactions, but returns it as a closure. The extension,
// the document pointer and the id are read now, so the closure needs nothing from the item when it
// runs. The document is captured as a raw pointer, so the closure must run while that document
// still exists.
std::function<void()> CTrnSItem::unlinkLinkedTransactionsLater()
{
    BridgeDocument* document = parentDocument();
    if (std::shared_ptr<GXInvoice> invoice = invoiceExtension()) {
        const long ownId = getId().value_or(-1);
        return [invoice, document, ownId] {
            std::vector<long>& payments = invoice->paymentTransactionIdArray();
            for (auto it = payments.rbegin(); document && it != payments.rend(); ++it)
                if (std::shared_ptr<CTrnSItem> payment = document->getTransactionForId(static_cast<ObjectIdT>(*it)))
                    if (payment->mReferenceObjectId() == ownId) payment->setMReferenceObjectId(std::nullopt);
            payments.clear();
            // The invoice goes: a credit note that cancelled it refers to
            // nothing any more.
            if (document && ownId > 0)
                document->notificationCenter().post("GXCReferenceTransactionIdShouldBeNullified", std::int64_t(ownId));
        };
    }
    // Not an invoice: only the nullify notification is captured, and it is skipped if the item had
    // no id.
    const std::optional<ObjectIdT> id = getId();
    return [document, id] {
        if (document && id)
            document->notificationCenter().post("GXCReferenceTransactionIdShouldBeNullified", std::int64_t(*id));
    };
}

// --- invoices

std::shared_ptr<GXInvoice> CTrnSItem::invoiceExtension()
{
    // Only a bound invoice-type transaction has an extension. It is fetched once from the hooks
    // and cached, and fetching it starts the subscriptions that clear it on deletion. A null
    // result from the hooks is asked for again on the next call.
    if (!isBound() || !isInvoiceType(mTransactionType())) return nullptr;
    if (!mInvoiceExtension) {
        mInvoiceExtension = invoiceHooks().invoiceExtension(*this);
        followInvoice();
    }
    return mInvoiceExtension;
}

void CTrnSItem::invoiceExtensionDeleted(const Notification& notification)
{
    std::shared_ptr<GXInvoice> invoice = notification.objectAs<GXInvoice>();
    // Deletion of some other invoice is ignored. Only this item's own extension is dropped,
    // together with its subscriptions.
    if (!invoice || invoice != mInvoiceExtension) return;
    mInvoiceExtension.reset();
    mInvoiceSubscriptions.clear();
}

void CTrnSItem::unlinkPayment(CTrnSItem& payment)
{
    invoiceHooks().unlinkPayment(*this, payment);
}

bool CTrnSItem::linkPaymentToInvoice(CTrnSItem& payment)
{
    // The caches are cleared even when the hooks refuse the link, so the next read always
    // recomputes.
    const bool linked = invoiceHooks().linkPaymentToInvoice(*this, payment);
    // A new payment changes what is left to pay.
    setUnaccountedForAmount();
    setAmountOfDebtNotYetReplenishedByUs();
    return linked;
}

std::optional<DateT> CTrnSItem::dueDate()
{
    return invoiceHooks().dueDate(*this);
}

std::optional<std::string> CTrnSItem::paymentReference()
{
    return invoiceHooks().paymentReference(*this);
}

// --- scalar properties

std::optional<long> CTrnSItem::mDate() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<long>(t->Get_mDate()) : std::nullopt;
}

void CTrnSItem::setMDate(std::optional<long> date)
{
    CTransaction* t = transaction();
    // A missing date is stored as 0. An unchanged date returns before announcing, so no change
    // notification and no cache reset happen.
    const auto value = static_cast<DateT>(date.value_or(0));
    if (!t || value == t->Get_mDate()) return;
    t->Put_mDate(value);
    announce("mDate");
    notifyChange();
}

std::string CTrnSItem::mDateAsString() const
{
    const CTransaction* t = transaction();
    return t ? CNSStringDateTBridge::dateTToNSString(t->Get_mDate()) : std::string();
}

std::string CTrnSItem::mDescription() const
{
    const CTransaction* t = transaction();
    return t ? t->Get_StringrefDesc() : std::string(kDeletedText);
}

void CTrnSItem::setMDescription(std::optional<std::string_view> description)
{
    CTransaction* t = transaction();
    if (!t) return;
    const std::string whole = text(description);
    // The model keeps the description twice: converted into a zero-initialised kDescriptionSize
    // buffer, and whole as the string that mDescription reads back. No notifyChange follows, since
    // amounts are not touched.
    char cDescription[kDescriptionSize] = {};
    CNSStringToCString::convertStringToDescriptionT(whole, cDescription);
    t->Put_mDescription(cDescription);
    t->Put_StringrefDesc(whole);
    announce("mDescription");
}

std::string CTrnSItem::namePlusDescription() const
{
    if (!isBound()) return std::string(kDeletedText);
    const std::string description = mDescription();
    // The name alone when there is no description, otherwise name and description joined by a line
    // break, the same joined form transactionMatches searches when the search text holds a line
    // break.
    return description.empty() ? getName() : getName() + "\n" + description;
}

std::string CTrnSItem::fullDescription() const
{
    const CTransaction* t = transaction();
    if (!t) return std::string(kDeletedText);
    // Layout: name (and description) line, date line, a blank line, then the model's full
    // description.
    return namePlusDescription() + "\n" + mDateAsString() + "\n\n" + t->Get_FullDescription();
}

std::string CTrnSItem::fullDetails() const
{
    return namePlusDescription();
}

std::optional<double> CTrnSItem::mTotalAmount() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<double>(t->Get_mTotalAmount()) : std::nullopt;
}

void CTrnSItem::setMTotalAmount(std::optional<double> amount)
{
    CTransaction* t = transaction();
    // A missing amount leaves the total unchanged, unlike setMDate, which stores a missing date as
    // 0. The comparison is exact.
    if (!t || !amount || *amount == t->Get_mTotalAmount()) return;
    t->Put_mTotalAmount(*amount);
    announce("mTotalAmount");
    notifyChange();
}

std::optional<double> CTrnSItem::mLocalAmount() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<double>(t->Get_mLocalAmount()) : std::nullopt;
}

void CTrnSItem::setMLocalAmount(std::optional<double> amount)
{
    CTransaction* t = transaction();
    // The home-currency total. It is set on its own here, and callers that also change lines or
    // currency set it last.
    if (!t || !amount || *amount == t->Get_mLocalAmount()) return;
    t->Put_mLocalAmount(*amount);
    announce("mLocalAmount");
    notifyChange();
}

std::string CTrnSItem::ForeignAmountAsString() const
{
    const CTransaction* t = transaction();
    return t ? CNSNumberAmountTBridge::NSNumberToNSString(t->Get_mTotalAmount()) : std::string("0.00");
}

std::string CTrnSItem::LocalAmountAsString() const
{
    const CTransaction* t = transaction();
    return t ? CNSNumberAmountTBridge::NSNumberToNSString(t->Get_mLocalAmount()) : std::string("0.00");
}

std::optional<long> CTrnSItem::mCurrencyId() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<long>(t->Get_mCurrencyId()) : std::nullopt;
}

void CTrnSItem::setMCurrencyId(std::optional<long> currencyId)
{
    CTransaction* t = transaction();
    if (!t || !currencyId || *currencyId == t->Get_mCurrencyId()) return;
    // Only the id is given and the currency pointer argument is null. Like the other
    // amount-related setters, it is followed by notifyChange.
    t->Put_mCurrencyId(static_cast<ObjectIdT>(*currencyId), nullptr);
    announce("mCurrencyId");
    notifyChange();
}

std::shared_ptr<CCurRItem> CTrnSItem::mCurrencyPtr() const
{
    CTransaction* t = transaction();
    // The model currency is mapped to its bridge item through the registry; an unbound item gives
    // a null pointer.
    return itemOf(t ? t->Get_mCurrencyPtr() : nullptr, registry(),
                  &CNonVisualDataItemController::currencyItemForCurrency);
}

std::string CTrnSItem::mCurrencyName() const
{
    std::shared_ptr<CCurRItem> currency = mCurrencyPtr();
    return currency ? currency->mShortName() : std::string();
}

std::optional<long> CTrnSItem::mDocumentId() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<long>(t->Get_mDocumentId()) : std::nullopt;
}

void CTrnSItem::setMDocumentId(std::optional<long> id)
{
    CTransaction* t = transaction();
    if (!t) return;
    // No equality test and no notifyChange: every call writes and announces, and a missing id is
    // stored as 0.
    t->Put_mDocumentId(static_cast<ObjectIdT>(id.value_or(0)));
    announce("mDocumentId");
}

bool CTrnSItem::mbApproved() const
{
    const CTransaction* t = transaction();
    return t && t->Get_mb_Approved();
}

void CTrnSItem::setMbApproved(bool approved)
{
    // The announcement is made even when unbound and nothing was written.
    if (CTransaction* t = transaction()) t->Put_mb_Approved(approved);
    announce("mbApproved");
}

bool CTrnSItem::mbBudgetOneOff() const
{
    const CTransaction* t = transaction();
    return t && t->Get_mb_budgetOneOff();
}

void CTrnSItem::setMbBudgetOneOff(bool oneOff)
{
    if (CTransaction* t = transaction()) t->Put_mb_budgetOneOff(oneOff);
    announce("mbBudgetOneOff");
}

std::optional<std::string> CTrnSItem::mVatNR() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<std::string>(t->Get_CFVATNr()) : std::nullopt;
}

void CTrnSItem::setMVatNR(std::optional<std::string_view> number)
{
    // An absent number is stored as empty text.
    if (CTransaction* t = transaction()) t->Put_CFVATNr(number.value_or(std::string_view()));
    announce("mVatNR");
}

std::optional<std::string> CTrnSItem::mDocumentRef() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<std::string>(t->Get_CFDocumentReference()) : std::nullopt;
}

void CTrnSItem::setMDocumentRef(std::optional<std::string_view> reference)
{
    if (CTransaction* t = transaction()) t->Put_CFDocumentReference(reference.value_or(std::string_view()));
    announce("mDocumentRef");
}

std::optional<std::string> CTrnSItem::externalReference() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<std::string>(t->Get_CFExternalReference()) : std::nullopt;
}

void CTrnSItem::setExternalReferene(std::optional<std::string_view> reference)
{
    if (CTransaction* t = transaction()) t->Put_CFExternalReference(reference.value_or(std::string_view()));
    announce("externalReference");
}

int CTrnSItem::mTransactionType() const
{
    const CTransaction* t = transaction();
    // Unbound reads as kOther, so isInvoiceType fails and invoiceExtension returns null.
    return t ? t->Get_mTransactionType() : transaction_type::kOther;
}

void CTrnSItem::setMTransactionType(int type)
{
    if (CTransaction* t = transaction()) t->Put_mTransactionType(static_cast<TransactionTypeT>(type));
    // The cached extension belongs to the previous type, so it and its subscriptions are dropped.
    // invoiceExtension fetches a new one when the type is an invoice.
    mInvoiceExtension.reset();
    mInvoiceSubscriptions.clear();
    announce("mTransactionType");
}

std::optional<int> CTrnSItem::mSpecialTypeT() const
{
    const CTransaction* t = transaction();
    return t ? std::optional<int>(t->Get_mSpecialTypeT()) : std::nullopt;
}

void CTrnSItem::setMSpecialTypeT(int type)
{
    if (CTransaction* t = transaction()) t->Put_mSpecialTypeT(static_cast<SpecialTypeT>(type));
    announce("mSpecialTypeT");
}

std::optional<long> CTrnSItem::mReferenceObjectId() const
{
    const CTransaction* t = transaction();
    // Unbound gives -1, not nullopt. Only values of at least 1 are treated as references elsewhere
    // in this file.
    return t ? t->Get_mReferenceObjectId() : -1;
}

std::optional<long> CTrnSItem::referencedTransactionId() const
{
    const CTransaction* t = transaction();
    // Only a positive reference that is not to the transaction's share counts as a referenced
    // transaction.
    if (!t || t->Get_mReferenceObjectId() <= 0 || t->RefersToItsShare()) return std::nullopt;
    return t->Get_mReferenceObjectId();
}

void CTrnSItem::setMReferenceObjectId(std::optional<long> id)
{
    CTransaction* t = transaction();
    if (!t) return;
    // Trace: with 42 stored, nullopt puts 0 and clears the figures of transaction 42. With 0
    // stored, nullopt puts -1. A given id equal to the stored one returns without announcing.
    const long stored = t->Get_mReferenceObjectId();
    const long value = id.value_or(0);
    if (value != stored) {
        t->Put_mReferenceObjectId(static_cast<ObjectIdT>(value));
        // Both the invoice it left and the one it joined have other figures now.
        forgetUnaccountedAmountOf(stored);
    } else if (!id) {
        t->Put_mReferenceObjectId(-1);
    } else {
        return;
    }
    announce("mReferenceObjectId");
    notifyChange();
}

std::shared_ptr<CDebetItem> CTrnSItem::lineItem(CNonVisual* line) const
{
    // Model lines are mapped to their bridge items through the registry's
    // debetItemForTransactionDetail.
    return itemOf(line, registry(), &CNonVisualDataItemController::debetItemForTransactionDetail);
}

LineItemArray CTrnSItem::lineItems(const CNamedListArray* list) const
{
    return itemsOfList(list, registry(), &CNonVisualDataItemController::debetItemForTransactionDetail);
}

LineItemArray CTrnSItem::mFromList() const
{
    const CTransaction* t = transaction();
    return t ? lineItems(t->GetDebitList()) : LineItemArray();
}

LineItemArray CTrnSItem::mToList() const
{
    const CTransaction* t = transaction();
    return t ? lineItems(t->GetCreditList()) : LineItemArray();
}

LineItemArray CTrnSItem::mForList() const
{
    const CTransaction* t = transaction();
    return t ? lineItems(t->GetExpenseTypeList()) : LineItemArray();
}

std::optional<Colour> CTrnSItem::sureColor() const
{
    const CTransaction* t = transaction();
    if (!t) return std::nullopt;
    // Green for a wholly positive transaction, red for a wholly negative one, black for a mix.
    // Unbound gives no colour.
    if (t->IsCompletelyPositive()) return getGreenColor();
    if (t->IsCompletelyNegative()) return getRedColor();
    return Colour::black();
}

std::optional<int> CTrnSItem::investmentQuantity() const
{
    CTransaction* t = transaction();
    if (!t) return std::nullopt;
    // When theBaseShare is set it is the share counted; otherwise the transaction's own currency
    // is used.
    auto* share = theBaseShare ? static_cast<CCurrency*>(theBaseShare) : t->Get_mCurrencyPtr();
    double invested = 0.0, costs = 0.0, zeroLinesBalance = 0.0;
    std::int32_t shares = 0;
    // Only the share count is returned; the invested amount, costs and zero-lines balance are
    // discarded.
    t->Get_Investment(share, invested, costs, shares, zeroLinesBalance, 0, 0);
    return shares;
}

bool CTrnSItem::isVATBalancingTransaction() const
{
    const CTransaction* t = transaction();
    return t && t->isVATBalancingTransaction();
}

bool CTrnSItem::isBlocked() const
{
    const CTransaction* t = transaction();
    // An unbound item counts as blocked, so callers that test this refuse edits to it.
    if (!t || t->Get_ObjectStatus() == status::kBlocked) return true;
    return isOnModifiedForeignCurrency();
}

bool CTrnSItem::isUnlinked() const
{
    const CTransaction* t = transaction();
    return t && t->Get_ObjectStatus() == status::kUnlinked;
}

bool CTrnSItem::isOnModifiedForeignCurrency() const
{
    const CTransaction* t = transaction();
    // An unlinked transaction never counts as being on a modified foreign currency.
    if (!t || t->Get_ObjectStatus() == status::kUnlinked) return false;
    return t->IsOnModifiedForeignCurrency();
}

// --- linked payments

std::optional<double> CTrnSItem::amountNotCoveredByLinkedTransactions(bool debtSide)
{
    // debtSide selects the cache and the side. The debt side takes the main from-line and its
    // account's credit lines; the other side takes the main to-line and the account's debit lines.
    // A cached value, markers included, is returned until a reset.
    std::optional<double>& cache = debtSide ? mAmountOfDebtNotYetReplenishedByUs : mUnaccountedForAmount;
    if (cache) return cache;
    const CTransaction* t = transaction();
    if (!t) return std::nullopt;
    const std::shared_ptr<CDebetItem> main = getMostImportantDebetItem(debtSide ? mFromList() : mToList());
    // With no lines on that side, the transaction's home amount is returned and nothing is cached.
    if (!main) return t->Get_mLocalAmount();

    // The base is the home amount of the largest line on that side, as picked by
    // getMostImportantDebetItem.
    const double base = main->getLocalAmount().value_or(0.0);
    const long ownId = getId().value_or(-1);
    double sum = 0.0;
    int invoices = 0;
    bool linked = false;
    std::vector<const CDebit*> settling;
    // The lines on the same account whose transactions refer to this one;
    // read from the model, so that an account of many lines stays cheap.
    CNonVisual* object = main->accountObject();
    // Only an account keeps these line lists; any other object leaves nothing linked.
    if (object && object->Get_ObjectType() == type::kAccount) {
        const auto* account = static_cast<const CAccount*>(object);
        const CNamedListArray* lines = debtSide ? account->Get_mCreditList() : account->Get_mDebitlist();
        for (ArrayIndexT i = 1; lines && i <= static_cast<ArrayIndexT>(lines->GetCount()); ++i) {
            const auto* line = static_cast<const CDebit*>(lines->ObjectAt(i));
            const CTransaction* other = line ? line->Get_mTransactionPtr() : nullptr;
            // A share's deal or dividend refers to the share, whose number a
            // transaction may also have: it pays nothing.
            if (!other || other->Get_mReferenceObjectId() != ownId || other->RefersToItsShare()) continue;
            linked = true;
            sum += line->Get_mLocalAmount();
            settling.push_back(line);
            if (isInvoiceType(other->Get_mTransactionType())) ++invoices;
        }
    }
    // With nothing linked, or linked lines that round to a zero sum, the result is the no-link
    // marker. Any linking invoice gives the credit-note marker. Otherwise it is the base less the
    // payments: a base of 100 with payments of 30 and 50 leaves 20. A remainder is made 0 when
    // PaidInFullAsTyped accepts the typed amounts.
    double result = kNoLinkedTransactionMarker;
    // Lines that cancel out may leave a binary trace whose sign follows the
    // order the account lists them in: it is nothing.
    if (linked && CCurrency::RoundAmount(sum) != 0.0) result = invoices > 0 ? kCreditNoteLinkedMarker : base - sum;
    // Paid in full as typed, it owes nothing, however the days' rates or an
    // account's count valued its payments at home.
    if (result != kNoLinkedTransactionMarker && result != kCreditNoteLinkedMarker)
        if (const auto* own = dynamic_cast<const CDebit*>(main->getSourceItem()); own && PaidInFullAsTyped(*own, settling))
            result = 0.0;
    // The result is cached, markers included, until linesChanged or a setter resets it.
    cache = result;
    return result;
}

void CTrnSItem::setAmountNotCoveredByLinkedTransactions(bool debtSide)
{
    (debtSide ? mAmountOfDebtNotYetReplenishedByUs : mUnaccountedForAmount).reset();
    // The property matching the side is announced so displays reread the new figure.
    announceDisplayState(debtSide ? "amountOfDebtNotYetReplenishedByUs" : "unaccountedForAmount");
}

bool CTrnSItem::isPaid()
{
    // Within half a cent, ends included (the tolerance absorbs the binary
    // remainder of an amount such as 10.005 - 10).
    const std::optional<double> amount = unaccountedForAmount();
    // With 0.005 left the item counts as paid, while 0.0051 does not. A missing amount means
    // unpaid.
    return amount && std::fabs(*amount) <= 0.005 + 1e-9;
}

bool CTrnSItem::hasPayments()
{
    const std::optional<double> amount = unaccountedForAmount();
    // Unbound gives no amount, so there are no payments.
    return amount && *amount != kNoLinkedTransactionMarker;
}

std::optional<long> CTrnSItem::isLinkedToTransactionAsPayment()
{
    const std::optional<long> reference = mReferenceObjectId();
    // References below 1 are no link.
    if (!reference || *reference < 1) return std::nullopt;
    if (const CTransaction* t = transaction(); t && t->RefersToItsShare()) return std::nullopt;
    // An invoice with a reference reports -2 rather than the id it holds.
    if (isInvoiceType(mTransactionType())) return -2;
    return reference;
}

// --- lines by row

bool CTrnSItem::setFromAccountId(long accountId, int row)
{
    CTransaction* t = transaction();
    // Rows here are 1-based. The line's account changes and the list is announced, but no
    // linesChanged follows.
    CDebit* line = t ? lineAt(t->GetDebitList(), row) : nullptr;
    if (!line) return false;
    t->Set_Debit_Account(line, static_cast<ObjectIdT>(accountId));
    announce("mFromList");
    return true;
}

bool CTrnSItem::setToAccountId(long accountId, int row)
{
    CTransaction* t = transaction();
    CDebit* line = t ? lineAt(t->GetCreditList(), row) : nullptr;
    if (!line) return false;
    t->Set_Credit_Account(static_cast<CCredit*>(line), static_cast<ObjectIdT>(accountId));
    announce("mToList");
    return true;
}

bool CTrnSItem::setExpenseTypeId(long categoryId, int row)
{
    CTransaction* t = transaction();
    CDebit* line = t ? lineAt(t->GetExpenseTypeList(), row) : nullptr;
    if (!line) return false;
    t->Set_ExpenseType_Account(static_cast<CExptypeDetail*>(line), static_cast<ObjectIdT>(categoryId));
    announce("mForList");
    return true;
}

namespace {

bool setCurrencyInRow(CTransaction* t, FourCharCode lineType, long currencyId, int row)
{
    CDebit* line = t ? lineAt(listOfType(*t, lineType), row) : nullptr;
    if (!line) return false;
    // The currency is looked up in the document, and an unknown id passes a null pointer to the
    // model.
    const CDocAccounting* root = t->Get_Document();
    CCurrency* currency = root ? root->GetCurrencyForId(static_cast<ObjectIdT>(currencyId)) : nullptr;
    setLineCurrency(*t, line, currencyId, currency);
    return true;
}

} // namespace

bool CTrnSItem::setFromCurrencyId(long currencyId, int row)
{
    const bool set = setCurrencyInRow(transaction(), type::kDebit, currencyId, row);
    if (set) announce("mFromList");
    return set;
}

bool CTrnSItem::setToCurrencyId(long currencyId, int row)
{
    const bool set = setCurrencyInRow(transaction(), type::kCredit, currencyId, row);
    if (set) announce("mToList");
    return set;
}

bool CTrnSItem::setForCurrencyId(long currencyId, int row)
{
    const bool set = setCurrencyInRow(transaction(), type::kExpenseTypeDetail, currencyId, row);
    if (set) announce("mForList");
    return set;
}

bool CTrnSItem::setFromAccount(const CNonVisualDataItem& account, int row)
{
    // An account item without an id passes account id 0.
    return setFromAccountId(account.getId().value_or(0), row);
}

bool CTrnSItem::setToAccount(const CNonVisualDataItem& account, int row)
{
    return setToAccountId(account.getId().value_or(0), row);
}

bool CTrnSItem::setExpenseType(const CNonVisualDataItem& category, int row)
{
    return setExpenseTypeId(category.getId().value_or(0), row);
}

void CTrnSItem::balanceDebet(int index)
{
    CTransaction* t = transaction();
    // The index is 0-based here: index 0 balances row 1.
    if (CDebit* line = t ? lineAt(t->GetDebitList(), index + 1) : nullptr) t->BalanceDebit(line);
}

void CTrnSItem::balanceCredit(int index)
{
    CTransaction* t = transaction();
    if (CDebit* line = t ? lineAt(t->GetCreditList(), index + 1) : nullptr)
        t->BalanceCredit(static_cast<CCredit*>(line));
}

void CTrnSItem::balanceExpTypeDetail(int index)
{
    CTransaction* t = transaction();
    if (CDebit* line = t ? lineAt(t->GetExpenseTypeList(), index + 1) : nullptr)
        t->BalanceExpenseType(static_cast<CExptypeDetail*>(line));
}

void CTrnSItem::balanceExpenseTypes()
{
    if (CTransaction* t = transaction()) t->BalanceExpenseTypes();
}

bool CTrnSItem::validate()
{
    CTransaction* t = transaction();
    // An unbound item never validates.
    return t && t->Validate();
}

namespace {

const CPreference* settingsOf(const CTransaction* t)
{
    const CDocAccounting* root = t ? t->Get_Document() : nullptr;
    // Null when the transaction, its document or the document's preferences are missing, which
    // turns the default filling below into a no-op.
    return root ? root->mPreference : nullptr;
}

} // namespace

bool CTrnSItem::setInitialFromAccount(const CAcnTItem& account)
{
    // The defaults fill row 1 of the other lists only for a property or debt account, and only
    // when preferences exist. They are applied even if the first placement failed, and the result
    // reports only that first placement.
    const bool placed = setFromAccount(account, 1);
    const CPreference* settings = settingsOf(transaction());
    if (settings && (account.isProperty() || account.isDebt())) {
        setToAccountId(settings->Get_mDefAccntUnspecifiedExpense(), 1);
        setExpenseTypeId(settings->Get_mDefExpTUnspecifiedExpense(), 1);
    }
    return placed;
}

bool CTrnSItem::setInitialToAccount(const CAcnTItem& account)
{
    const bool placed = setToAccount(account, 1);
    const CPreference* settings = settingsOf(transaction());
    if (settings && (account.isProperty() || account.isDebt())) {
        setFromAccountId(settings->Get_mDefAccntUnspecifiedIncome(), 1);
        setExpenseTypeId(settings->Get_mDefExpTUnspecifiedIncome(), 1);
    }
    return placed;
}

bool CTrnSItem::setInitialExpenseType(const CExpTItem& category)
{
    const bool placed = setExpenseType(category, 1);
    const CPreference* settings = settingsOf(transaction());
    if (!settings) return placed;
    // Income runs from the unspecified-income account to own property, and an expense from own
    // property to the unspecified-expense account. A category that is neither sets only itself.
    if (category.isIncome().value_or(false)) {
        setFromAccountId(settings->Get_mDefAccntUnspecifiedIncome(), 1);
        setToAccountId(settings->Get_mDefAccntOwnProperty(), 1);
    } else if (category.isExpense().value_or(false)) {
        setFromAccountId(settings->Get_mDefAccntOwnProperty(), 1);
        setToAccountId(settings->Get_mDefAccntUnspecifiedExpense(), 1);
    }
    return placed;
}

// --- adding and removing lines

std::shared_ptr<CDebetItem> CTrnSItem::addDetailWithType(FourCharCode lineType)
{
    // An unknown line type or an unbound item gives null, and nothing is announced.
    CTransaction* t = transaction();
    CDebit* line = t ? addLine(*t, lineType) : nullptr;
    if (!line) return nullptr;
    linesChanged();
    announce(listKeyFor(lineType));
    return lineItem(line);
}

bool CTrnSItem::addDetailAsCopyOfItem(const CDebetItem& source)
{
    CTransaction* t = transaction();
    // The source is taken as a CDebit without a type check. Its own object type then picks the
    // list the copy joins.
    const auto* sourceLine = static_cast<const CDebit*>(source.getSourceItem());
    if (!t || !sourceLine) return false;
    CDebit* line = addLine(*t, sourceLine->Get_ObjectType());
    if (!line) return false;
    setLineAccount(*t, line, sourceLine->Get_mAccountId());
    setLineCurrency(*t, line, sourceLine->Get_mCurrency(), sourceLine->Get_mCurrencyptr());
    setLineAmount(*t, line, sourceLine->Get_mAmount());
    // The copy counts what the line was booked at: a rate given since for its
    // day, a home-currency change's cent or a remainder booked in the home
    // currency alone would otherwise make the copy balance differently.
    if (line->Get_mLocalAmount() != sourceLine->Get_mLocalAmount())
        line->Put_mAmounts(sourceLine->Get_mLocalAmount(), line->Get_mAmount());
    // Amounts changed, so the cached unaccounted figures are cleared before the list is announced.
    linesChanged();
    announce(listKeyFor(line->Get_ObjectType()));
    return true;
}

bool CTrnSItem::addDetailAsCopyOfDictionary(const Dictionary& dictionary)
{
    CTransaction* t = transaction();
    // Every path returns true, including when no line is added: unbound, a type text that is not
    // four characters, or a type without a list.
    if (!t) return true;
    const std::string typeText = dictionary[kPropertyObjectType].toString();
    if (typeText.size() != 4) return true;
    CDebit* line = addLine(*t, fourCCFromString(typeText));
    if (!line) return true;
    setLineAccount(*t, line, dictionary[line_key::kAccountId].toInt());
    // The model finds the currency by its id.
    setLineCurrency(*t, line, dictionary[line_key::kCurrencyId].toInt(), nullptr);
    setLineAmount(*t, line, amountOf(dictionary[line_key::kAmount]));
    takeHomeAmountOnly(*line, dictionary);
    linesChanged();
    announce(listKeyFor(line->Get_ObjectType()));
    return true;
}

bool CTrnSItem::removeDetail(const CDebetItem& item)
{
    CTransaction* t = transaction();
    auto* line = static_cast<CDebit*>(item.getSourceItem());
    if (!t || !line) return false;
    const FourCharCode lineType = line->Get_ObjectType();
    const char* notificationName = deletedNotificationFor(lineType);
    if (!notificationName) return false;
    // The key must be taken while the line still exists.
    const std::string key = line->CalculateKey();
    bool deleted = false;
    switch (lineType) {
    case type::kCredit: deleted = t->Delete_Credit(static_cast<CCredit*>(line)); break;
    case type::kExpenseTypeDetail: deleted = t->Delete_ExpenseType(static_cast<CExptypeDetail*>(line)); break;
    default: deleted = t->Delete_Debit(line); break;
    }
    if (!deleted) return false;
    // The notification goes out only after a successful deletion and carries the key taken
    // beforehand.
    if (BridgeDocument* document = parentDocument()) document->notificationCenter().post(notificationName, key);
    linesChanged();
    announce(listKeyFor(lineType));
    return true;
}

// --- copying

bool CTrnSItem::setEqualToTransaction(CTrnSItem& other)
{
    if (&other == this) return true;
    if (!isBound() || !other.isBound()) return false;
    // Each scalar is copied through its setter, so each is announced, and amount, date and
    // currency changes also clear the cached figures.
    setGetName(other.getName());
    setMDescription(other.mDescription());
    setMDate(other.mDate());
    setMVatNR(other.mVatNR());
    setMTotalAmount(other.mTotalAmount());
    setMDocumentRef(other.mDocumentRef());
    setMCurrencyId(other.mCurrencyId());
    setMDocumentId(other.mDocumentId());
    setMTransactionType(other.mTransactionType());
    setMbApproved(other.mbApproved());
    setMbBudgetOneOff(other.mbBudgetOneOff());
    setMSpecialTypeT(other.mSpecialTypeT().value_or(special_type::kDefault));
    // The line lists are read before each call, so updateDetails removes only the old lines after
    // adding copies of the other's.
    updateDetails(mFromList(), other.mFromList());
    updateDetails(mToList(), other.mToList());
    updateDetails(mForList(), other.mForList());
    // As its lines, the copy's total counts what was booked.
    setMLocalAmount(other.mLocalAmount());
    return true;
}

void CTrnSItem::takeShareReferenceOf(const CTrnSItem& other)
{
    const CTransaction* source = other.transaction();
    // Only a reference to a share is copied. A payment link stays with the original transaction.
    if (source && source->RefersToItsShare()) setMReferenceObjectId(source->Get_mReferenceObjectId());
}

bool CTrnSItem::setEqualToSimpleTransactionArguments(const SimpleTransactionArguments& arguments)
{
    CTransaction* t = transaction();
    if (!t) return false;
    setGetName(arguments.name);
    setMDescription(arguments.description);
    // An absent date leaves the current date in place.
    if (arguments.date) setMDate(arguments.date);
    setMTotalAmount(arguments.absoluteAmount);
    setMTransactionType(transaction_type::kOther);
    setMbApproved(true);
    setMbBudgetOneOff(false);
    setMSpecialTypeT(special_type::kDefault);
    // Each list's first line (row 1) takes the entry.
    if (CDebit* line = lineAt(t->GetDebitList(), 1)) {
        setLineAccount(*t, line, arguments.fromAccountId);
        setLineAmount(*t, line, arguments.absoluteAmount);
    }
    if (CDebit* line = lineAt(t->GetCreditList(), 1)) {
        setLineAccount(*t, line, arguments.toAccountId);
        setLineAmount(*t, line, arguments.absoluteAmount);
    }
    if (CDebit* line = lineAt(t->GetExpenseTypeList(), 1)) {
        setLineAccount(*t, line, arguments.category);
        setLineAmount(*t, line, arguments.categoryAmount);
    }
    // The caches are cleared once after all three first lines have been written.
    linesChanged();
    setMFromList();
    setMToList();
    setMForList();
    return true;
}

bool CTrnSItem::updateDetails(const LineItemArray& oldLines, const LineItemArray& newLines)
{
    CTransaction* t = transaction();
    if (!t) return false;
    // A blocked transaction refuses to lose lines: adding the new ones first
    // would then leave both sets and double the amounts.
    if (t->Get_ObjectStatus() == status::kBlocked) {
        CErrorManager::RaiseError(kBlockedError);
        return false;
    }
    // The new lines are added before the old ones go, so a list never empties midway. This matters
    // because the model refuses to delete the last line of a list.
    for (const std::shared_ptr<CDebetItem>& line : newLines)
        if (line) addDetailAsCopyOfItem(*line);
    for (const std::shared_ptr<CDebetItem>& line : oldLines)
        if (line) removeDetail(*line);
    return true;
}

bool CTrnSItem::updateDetailsWithDictionaries(const LineItemArray& oldLines, const Array* dictionaries,
                                              bool redated)
{
    CTransaction* t = transaction();
    if (!t || !dictionaries || dictionaries->empty()) return false;
    if (t->Get_ObjectStatus() == status::kBlocked) {
        CErrorManager::RaiseError(kBlockedError);
        return false;
    }
    // Surplus lines go from the end; each is tried once, so a refusal (the
    // last line of a list) cannot make this loop forever.
    for (std::size_t i = oldLines.size(); i > dictionaries->size(); --i)
        if (oldLines[i - 1]) removeDetail(*oldLines[i - 1]);
    for (std::size_t i = 0; i < dictionaries->size(); ++i) {
        const Dictionary* dictionary = (*dictionaries)[i].asDictionary();
        if (!dictionary) continue;
        // A bound old line at the same index is updated in place; otherwise the dictionary is
        // appended as a new line.
        if (i < oldLines.size() && oldLines[i] && oldLines[i]->getSourceItem())
            oldLines[i]->updateFromDictionary(*dictionary, redated);
        else
            addDetailAsCopyOfDictionary(*dictionary);
    }
    return true;
}

void CTrnSItem::applyFactor(double factor)
{
    CTransaction* t = transaction();
    const std::optional<double> total = mTotalAmount();
    if (!t || !total) return;
    // Each line keeps the rate it was booked at: its amount and its home value
    // scale alike. Converted again, a line in another currency than the home
    // one would take today's rate (after a change of home currency not its
    // day's), and the parts of a split payment would not come to the whole.
    struct Before {
        CDebit* line;
        double local;
        double amount;
    };
    // Every line's home value and amount are recorded before anything is written, so each scales
    // from what it held on entry rather than from figures this method has already changed.
    std::vector<Before> lines;
    for (CNamedListArray* list : {t->GetDebitList(), t->GetCreditList(), t->GetExpenseTypeList()})
        for (int row = 1; list && row <= static_cast<int>(list->GetCount()); ++row)
            if (CDebit* line = lineAt(list, row)) lines.push_back({line, line->Get_mLocalAmount(), line->Get_mAmount()});
    const double local = t->Get_mLocalAmount();
    // Money is booked in whole cents: a fraction would be added up in
    // another order, and round the other way, when the books are read again.
    setMTotalAmount(CCurrency::RoundAmount(*total * factor));
    for (const Before& before : lines)
        before.line->Put_mAmounts(CCurrency::RoundAmount(before.local * factor),
                                  CCurrency::RoundAmount(before.amount * factor));
    setMLocalAmount(CCurrency::RoundAmount(local * factor));
    linesChanged();
    // With two or more category lines, their separately rounded amounts may differ by a cent from
    // the whole, and CategoryLinesTakeConversionCent settles that cent.
    if (t->GetExpenseTypeList() && t->GetExpenseTypeList()->GetCount() >= 2) categoryLinesTakeRoundingCent();
}

bool CTrnSItem::categoryLinesTakeRoundingCent()
{
    CTransaction* t = transaction();
    return t && CategoryLinesTakeConversionCent(*t);
}

// --- dictionary form

Dictionary CTrnSItem::dictionaryRepresentation() const
{
    namespace key = transaction_key;
    Dictionary dictionary = CNonVisualDataItem::dictionaryRepresentation();
    const CTransaction* t = transaction();
    // Missing values are written as defaults: date 0, currency 0, amount 0.0, reference -1.
    // Description and approval are written only when bound.
    dictionary.set(std::string(key::kDate), static_cast<long>(mDate().value_or(0)));
    dictionary.set(std::string(key::kName), getName());
    if (t) dictionary.set(std::string(key::kDescription), mDescription());
    dictionary.set(std::string(key::kCurrencyId), static_cast<int>(mCurrencyId().value_or(0)));
    dictionary.set(std::string(key::kCurrencySymbol), mCurrencyName());
    dictionary.set(std::string(key::kAmount), mTotalAmount().value_or(0.0));
    if (std::optional<std::string> reference = mDocumentRef())
        dictionary.set(std::string(key::kDocumentReference), *reference);
    if (t) dictionary.set(std::string(key::kIsApproved), mbApproved());
    if (std::optional<std::string> number = mVatNR()) dictionary.set(std::string(key::kVATNr), *number);
    dictionary.set(std::string(key::kBudgetOneOff), mbBudgetOneOff());
    dictionary.set(std::string(key::kReferenceObjectId), mReferenceObjectId().value_or(-1));
    if (std::optional<int> special = mSpecialTypeT()) dictionary.set(std::string(key::kSpecialType), *special);
    if (std::optional<long> document = mDocumentId()) dictionary.set(std::string(key::kDocumentId), *document);
    dictionary.set(std::string(key::kTransactionType), mTransactionType());
    dictionary.set(std::string(key::kFromList), lineDictionaries(mFromList()));
    dictionary.set(std::string(key::kToList), lineDictionaries(mToList()));
    dictionary.set(std::string(key::kForList), lineDictionaries(mForList()));
    return dictionary;
}

bool CTrnSItem::initWithDictionaryRepresentation(const Dictionary& dictionary)
{
    // Reads the dictionary as stored: lines keep their values unless the date changed.
    return readDictionary(dictionary, false);
}

bool CTrnSItem::initAsNewBookingFromDictionary(const Dictionary& dictionary)
{
    // Reads the dictionary as a new booking, so every line counts as redated and is converted
    // again.
    return readDictionary(dictionary, true);
}

bool CTrnSItem::readDictionary(const Dictionary& dictionary, bool convertAgain)
{
    namespace key = transaction_key;
    if (!transaction()) return false;
    // Every scalar is read leniently: after a journal replay they are texts.
    if (const Value* name = dictionary.find(key::kName); name && !name->isAbsent()) setGetName(name->toString());
    if (const Value* description = dictionary.find(key::kDescription))
        setMDescription(description->toString());
    // Computed before setMDate overwrites the date: a stored date of 100 and a dictionary date of
    // 101 make the lines redated.
    const bool redated = convertAgain || dictionary[key::kDate].toInt() != mDate().value_or(0);
    setMDate(dictionary[key::kDate].toInt());
    if (const Value* number = dictionary.find(key::kVATNr)) setMVatNR(number->toString());
    if (const Value* amount = dictionary.find(key::kAmount)) setMTotalAmount(amountOf(*amount));
    if (const Value* reference = dictionary.find(key::kDocumentReference)) setMDocumentRef(reference->toString());
    setMCurrencyId(dictionary[key::kCurrencyId].toInt());
    setMbApproved(dictionary[key::kIsApproved].toBool());
    setMbBudgetOneOff(dictionary[key::kBudgetOneOff].toBool());
    if (const Value* reference = dictionary.find(key::kReferenceObjectId))
        setMReferenceObjectId(reference->toLong());
    setMSpecialTypeT(dictionary[key::kSpecialType].toInt());
    // The type is set after the reference. setMTransactionType drops any invoice extension, so it
    // is fetched again for the new type.
    setMTransactionType(dictionary[key::kTransactionType].toInt());
    if (const Value* document = dictionary.find(key::kDocumentId)) setMDocumentId(document->toLong());
    // A list missing from the dictionary or empty is left as it is, since
    // updateDetailsWithDictionaries returns false for it.
    updateDetailsWithDictionaries(mFromList(), dictionary[key::kFromList].asArray(), redated);
    updateDetailsWithDictionaries(mToList(), dictionary[key::kToList].asArray(), redated);
    updateDetailsWithDictionaries(mForList(), dictionary[key::kForList].asArray(), redated);
    // Converted again at the day booked, each line rounds on its own: the
    // category lines take the cent that leaves them apart from the accounts'
    // lines, as the sheet's check gave it them. So too for lines given
    // without their home values (what the transaction sheet sends), which
    // were converted on their own: a split in dollars booked today kept the
    // cent the sheet had given its largest line. Invoices and payments keep
    // category lines that say something else than the accounts' lines.
    if (CTransaction* t = transaction(); t && (redated || !linesCarryHomeValues(dictionary)) &&
                                         t->Get_mTransactionType() <= transaction_type::kOther)
        ConvertedCategoryLinesTakeCent(*t);
    // Last: the currency and the lines above convert the total again.
    if (const Value* local = dictionary.find(key::kLocalAmount); local && std::isfinite(local->toDouble()))
        setMLocalAmount(local->toDouble());
    // True whenever the item is bound, whatever the individual setters did.
    return true;
}

bool CTrnSItem::updateWithDictionaryRepresentation(const Dictionary& dictionary)
{
    initWithDictionaryRepresentation(dictionary);
    return true;
}

// --- search and export

bool CTrnSItem::matches(std::string_view searchText) const
{
    const CTransaction* t = transaction();
    // The search text is also read as a number; a result of 0 means no number, and
    // transactionMatches then skips the id and amount tests.
    if (t) return transactionMatches(*t, searchText, CNSNumberAmountTBridge::NSStringToNSNumber(searchText));
    return containsCaseInsensitive(namePlusDescription(), searchText);
}

bool CTrnSItem::transactionMatches(const CTransaction& t, std::string_view searchText, double number)
{
    if (number != 0.0 && std::isfinite(number)) {
        // The id must equal the number exactly, whereas the total is compared at the document's
        // decimals.
        if (static_cast<double>(t.Get_Id()) == number) return true;
        if (sameAmount(t.Get_mTotalAmount(), number)) return true;
    }
    // The stored text as it is; only a name kept in the old encoding is
    // converted (a search reads every transaction).
    const std::string& unicodeName = t.Get_StringrefName();
    const std::string converted = unicodeName.empty()
                                      ? unicodeOrMacRoman(t, &CNonVisual::Get_StringrefName, &CNonVisual::Get_Name)
                                      : std::string();
    const std::string& name = unicodeName.empty() ? converted : unicodeName;
    const std::string& description = t.Get_StringrefDesc();
    if (searchText.find('\n') == std::string_view::npos) {
        // Name and description are searched as the one text they make
        // (joined by a line break); a text without one lies in either.
        if (containsCaseInsensitive(name, searchText)) return true;
        if (!description.empty() && containsCaseInsensitive(description, searchText)) return true;
    } else if (containsCaseInsensitive(description.empty() ? name : name + "\n" + description, searchText)) {
        return true;
    }
    // Finally the document reference is searched, whatever the search text holds.
    return containsCaseInsensitive(t.Get_CFDocumentReference(), searchText);
}

// Picks the line with the largest absolute home amount. Ties keep the first, null entries are
// skipped, a line without a home amount counts as 0, and an empty list gives null.
std::shared_ptr<CDebetItem> CTrnSItem::getMostImportantDebetItem(const LineItemArray& lines)
{
    std::shared_ptr<CDebetItem> best;
    double largest = -1.0;
    for (const std::shared_ptr<CDebetItem>& line : lines) {
        if (!line) continue;
        const double size = std::fabs(line->getLocalAmount().value_or(0.0));
        if (size > largest) {
            largest = size;
            best = line;
        }
    }
    return best;
}

std::string CTrnSItem::exportOtherDetailsAsTSV(const LineItemArray& lines, const CDebetItem* except,
                                               bool amountAsWell, bool asQif) const
{
    const CNonVisual* exceptLine = except ? except->getSourceItem() : nullptr;
    std::string result;
    for (const std::shared_ptr<CDebetItem>& line : lines) {
        // The excluded line is matched either by item pointer or by model line, so another item
        // for the same line is skipped too.
        if (!line || line.get() == except || (exceptLine && line->getSourceItem() == exceptLine)) continue;
        result += '\t';
        result += line->exportAsTSV(amountAsWell, asQif);
    }
    return result;
}

std::string CTrnSItem::exportAsTSV(const CDebetItem* given, bool asQif) const
{
    if (!isBound()) return std::string(kDeletedText);
    const LineItemArray from = mFromList();
    const LineItemArray to = mToList();
    const LineItemArray forList = mForList();
    // 0 when no line is given, so no list matches the given type.
    const FourCharCode givenType = given ? given->getType() : 0;
    // The given line stands for its own list; the others show their main line.
    auto chosen = [&](const LineItemArray& list, FourCharCode listType) -> const CDebetItem* {
        if (given && givenType == listType) return given;
        return getMostImportantDebetItem(list).get();
    };
    const CDebetItem* fromLine = chosen(from, type::kDebit);
    const CDebetItem* toLine = chosen(to, type::kCredit);
    const CDebetItem* forLine = chosen(forList, type::kExpenseTypeDetail);
    // Line amounts are exported only in the full record, not when a single line is given.
    const bool amountAsWell = given == nullptr;
    auto exported = [&](const CDebetItem* line) {
        return line ? line->exportAsTSV(amountAsWell, asQif) : std::string();
    };

    if (given) {
        // For a given line only the main lines of the two other lists are exported, tab-separated.
        if (givenType == type::kDebit) return exported(toLine) + "\t" + exported(forLine);
        if (givenType == type::kCredit) return exported(fromLine) + "\t" + exported(forLine);
        return exported(fromLine) + "\t" + exported(toLine);
    }
    // Record layout: date, name, foreign amount, currency, home amount, then the main from-, to-
    // and for-lines.
    std::string record = field(mDateAsString()) + "\t" + field(getName()) + "\t" + ForeignAmountAsString() +
                         "\t" + field(mCurrencyName()) + "\t" + LocalAmountAsString() + "\t" +
                         exported(fromLine) + "\t" + exported(toLine) + "\t" + exported(forLine);
    // A list of two or more lines appends its remaining lines with amounts, each after a tab,
    // leaving out the main line already exported.
    if (from.size() >= 2) record += exportOtherDetailsAsTSV(from, fromLine, true, asQif);
    if (to.size() >= 2) record += exportOtherDetailsAsTSV(to, toLine, true, asQif);
    if (forList.size() >= 2) record += exportOtherDetailsAsTSV(forList, forLine, true, asQif);
    return record;
}

} // namespace ch
