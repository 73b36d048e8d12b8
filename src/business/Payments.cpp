#include "business/Payments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "bridge/BridgeDocument.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CNonVisualDataItemController.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CTrnSItem.h"
#include "bridge/DeveloperLog.h"
#include "business/BookingLines.h"
#include "business/BusinessArrays.h"
#include "business/BusinessDocument.h"
#include "business/GXInvoice.h"
#include "business/InvoiceBooking.h"
#include "business/InvoiceNumbers.h"
#include "business/PaymentArguments.h"
#include "business/PaymentShare.h"
#include "business/SettledInTheInvoicesCurrency.h"
#include "document/DocumentNotifications.h"
#include "model/BookedAtItsDay.h"
#include "model/BookingLookups.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/CTransactionArray.h"
#include "model/TransactionReferences.h"
#include "model/foundation/AmountRounding.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/notification_center.h"

namespace ch::business {

namespace {

using namespace transaction_types;

void paymentsLeftReleaseByWhatIsOpenAsTyped(BusinessDocument& document, const std::set<ObjectIdT>& invoices);

// The owner named, else the customer (supplier) of the invoice's open-invoice line.
std::shared_ptr<CAcoWItem> ownerOfPayment(BusinessDocument& document, CTrnSItem* invoice,
                                          const std::optional<long>& ownerId, bool asReceivable)
{
    if (ownerId)
        return document.bridgeDocument().getAccountOwnerItemForId(static_cast<ObjectIdT>(*ownerId));
    if (!invoice) return nullptr;
    std::shared_ptr<CDebetItem> line =
        CTrnSItem::getMostImportantDebetItem(asReceivable ? invoice->mToList() : invoice->mFromList());
    if (!line) return nullptr;
    const long account = line->account().value_or(0);
    return asReceivable ? getCustomerForOpenInvoiceAccountId(document, account)
                        : getSupplierForOpenInvoiceAccountId(document, account);
}

std::shared_ptr<GXInvoice> extensionOf(BusinessDocument& document, CTrnSItem& invoice)
{
    return invoiceForTransaction(document, invoice);
}

std::string_view trimmedReference(std::string_view text)
{
    auto trimmable = [](char c) { return c == '/' || c == '+' || c == '-' || c == ' '; };
    while (!text.empty() && trimmable(text.front())) text.remove_prefix(1);
    while (!text.empty() && trimmable(text.back())) text.remove_suffix(1);
    return text;
}

// A linked payment's lines carry its share of the invoice's VAT. After a
// split the part that stays linked carries the share it settles, and the
// unlinked leftover only its amount, on the payment's own category.
void rebookSplitOfLinkedPayment(BusinessDocument& document, CTrnSItem& payment, CTrnSItem& leftover)
{
    const long reference = payment.mReferenceObjectId().value_or(-1);
    if (reference <= 0) return;
    std::shared_ptr<CTrnSItem> invoice =
        document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(reference));
    const LineItemArray categories = payment.mForList();
    if (!invoice || categories.size() < 2) return;
    const long own = categories.front()->account().value_or(0);
    const long currency = homeCurrencyId(document);
    Array single{lineDictionary(kCategoryLine, own, currency, leftover.mLocalAmount().value_or(0.0))};
    leftover.updateDetailsWithDictionaries(leftover.mForList(), &single);
    rebookLinkedPayment(document, *invoice, payment, own);
    invoice->setUnaccountedForAmount();
    // What it no longer pays, those linked after it (a refund, say) settle
    // otherwise now.
    invoicesLostAReference(document, {static_cast<ObjectIdT>(reference)});
}

// Each line's home value and amount, the from lines, then the to lines,
// then the category lines.
std::vector<std::pair<double, double>> lineValuesOf(CTrnSItem& transaction)
{
    std::vector<std::pair<double, double>> values;
    for (const LineItemArray& lines : {transaction.mFromList(), transaction.mToList(), transaction.mForList()})
        for (const std::shared_ptr<CDebetItem>& line : lines)
            values.emplace_back(line ? line->getLocalAmount().value_or(0.0) : 0.0,
                                line ? line->getForeignAmount().value_or(0.0) : 0.0);
    return values;
}

// The leftover of a split is the whole less the part kept, line by line:
// each part scaled and rounded on its own, both could round down from half a
// cent (123.45 split in halves gave 61.72 twice), and the parts would no
// longer make the whole.
void leftoverTakesTheRest(CTrnSItem& leftover, CTrnSItem& kept, const std::vector<std::pair<double, double>>& whole,
                          double wholeTotal, double wholeLocal)
{
    const std::vector<std::pair<double, double>> part = lineValuesOf(kept);
    if (part.size() != whole.size() || lineValuesOf(leftover).size() != whole.size()) return;
    std::size_t i = 0;
    for (const LineItemArray& lines : {leftover.mFromList(), leftover.mToList(), leftover.mForList()})
        for (const std::shared_ptr<CDebetItem>& line : lines) {
            if (auto* booked = line ? dynamic_cast<CDebit*>(line->getSourceItem()) : nullptr)
                booked->Put_mAmounts(CCurrency::RoundAmount(whole[i].first - part[i].first),
                                     CCurrency::RoundAmount(whole[i].second - part[i].second));
            ++i;
        }
    leftover.setMTotalAmount(CCurrency::RoundAmount(wholeTotal - kept.mTotalAmount().value_or(0.0)));
    leftover.setMLocalAmount(CCurrency::RoundAmount(wholeLocal - kept.mLocalAmount().value_or(0.0)));
    leftover.linesChanged();
}

// The account lines of the transaction, from side then to side, as booked.
std::vector<CDebit*> accountLinesOf(CTrnSItem& transaction)
{
    std::vector<CDebit*> lines;
    for (const LineItemArray& side : {transaction.mFromList(), transaction.mToList()})
        for (const std::shared_ptr<CDebetItem>& line : side)
            lines.push_back(line ? dynamic_cast<CDebit*>(line->getSourceItem()) : nullptr);
    return lines;
}

// What an own account kept neither in the line's currency nor in the home
// currency counts the line for, in its own currency; none for other lines.
std::optional<double> countedByForeignAccount(CDebit* line)
{
    auto* account = line ? dynamic_cast<CAccount*>(line->Get_mAccountPtr()) : nullptr;
    if (!account || account->Get_mCurrency() == line->Get_mCurrency() ||
        account->Get_mCurrency() == booking::HomeCurrencyId(account->Get_Document()))
        return std::nullopt;
    return account->LineAmountInOwnCurrency(*line);
}

// An account kept in another currency than a split line's counts each part
// converted on its own: both could round the same way from half a cent, and
// the account would hold a cent more or less than the whole put on it. The
// leftover's line holds, in the account's currency, the whole's less the
// part's; its home value stays.
void leftoverKeepsWhatTheAccountsCounted(CTrnSItem& leftover, CTrnSItem& kept,
                                         const std::vector<std::optional<double>>& wholeCounted)
{
    const std::vector<CDebit*> rest = accountLinesOf(leftover), part = accountLinesOf(kept);
    if (rest.size() != wholeCounted.size() || part.size() != wholeCounted.size()) return;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::optional<double> partCounted = countedByForeignAccount(part[i]);
        const std::optional<double> restCounted = countedByForeignAccount(rest[i]);
        if (!wholeCounted[i] || !partCounted || !restCounted) continue;
        const double wanted = CCurrency::RoundAmount(*wholeCounted[i] - *partCounted);
        if (CCurrency::RoundAmount(*restCounted) == wanted) continue;
        auto* account = static_cast<CAccount*>(rest[i]->Get_mAccountPtr());
        const bool posted = rest[i]->IsPosted();
        if (posted) rest[i]->SubtractFromParent();
        rest[i]->KeepAmountInCurrency(account->Get_mCurrency(), wanted);
        if (posted) rest[i]->AddupToParent();
    }
}

// Among the transactions that refer to an invoice, its credit notes (of
// an invoice's own type) as against its payments.
bool isCreditNote(const CTransaction& other)
{
    const int type = other.Get_mTransactionType();
    return type == kCustomerInvoice || type == kSupplierInvoice;
}

// What a transaction that refers to an invoice pays toward it: a credit
// note its whole amount, whatever its sign; a payment its amount, a refund
// (a payment below 0) taking back what was paid.
double paidToward(const CTransaction& other)
{
    const double amount = other.Get_mLocalAmount();
    return isCreditNote(other) ? std::fabs(amount) : amount;
}

// The transactions other than the payment that refer to the invoice: its
// other payments and its credit notes; `beforeIt`: not those listed after it
// among the invoice's payments (a refund linked later, say), which leave
// what it settles as it was.
std::vector<const CTransaction*> othersReferringTo(BusinessDocument& document, CTrnSItem& invoice,
                                                   const CTrnSItem& payment, bool beforeIt = false)
{
    std::vector<const CTransaction*> others;
    const std::optional<ObjectIdT> id = invoice.getId();
    if (!id) return others;
    std::set<long> after;
    if (std::shared_ptr<GXInvoice> extension = beforeIt ? extensionOf(document, invoice) : nullptr) {
        const std::vector<long>& payments = extension->paymentTransactionIdArray();
        const long own = static_cast<long>(payment.getId().value_or(-1));
        if (const auto at = std::find(payments.begin(), payments.end(), own); at != payments.end())
            after.insert(std::next(at), payments.end());
    }
    const CNamedListArray* transactions = document.bridgeDocument().accounting()->Get_TransactionArray();
    if (!transactions) return others;
    for (const CTransaction* other : transaction_references::ListedReferringTo(*transactions, *id))
        if (other->Get_Id() != payment.getId().value_or(-1) && !other->RefersToItsShare() &&
            !after.contains(static_cast<long>(other->Get_Id())))
            others.push_back(other);
    return others;
}

// What the transaction books on the account in the currency its lines there
// are typed in, debits less credits: added to `amount`, with `currency` set
// by the first line; false where a line is typed in another currency.
bool addTypedOn(const CTransaction& transaction, ObjectIdT account, std::optional<ObjectIdT>& currency, double& amount)
{
    for (const auto& [list, sign] : {std::pair{transaction.GetDebitList(), 1.0}, {transaction.GetCreditList(), -1.0}})
        for (ArrayIndexT row = 1; list && row <= static_cast<ArrayIndexT>(list->GetCount()); ++row)
            if (const auto* line = dynamic_cast<const CDebit*>(list->ObjectAt(row));
                line && line->Get_mAccountId() == account) {
                if (currency && *currency != line->Get_mCurrency()) return false;
                currency = line->Get_mCurrency();
                amount += sign * line->Get_mAmount();
            }
    return true;
}

// What is open on the invoice in the currency it is typed in, where it and
// all that refer to it book their open-invoice lines in that one currency,
// in home amounts at the invoice's own rate, with that currency; none where
// they are typed in more than one. At a change of home currency each line
// is converted at its own day's rate: an invoice paid in part may then look
// paid in full in home amounts, or one paid in full look open.
struct OpenInOneCurrency {
    ObjectIdT currency = 0;
    double open = 0.0;
};
std::optional<OpenInOneCurrency> openInOneCurrency(CTrnSItem& invoice, const std::vector<const CTransaction*>& referring)
{
    const LineItemArray totals = invoice.mToList();
    if (totals.size() != 1 || !totals.front()->account() || !totals.front()->currencyId()) return std::nullopt;
    const auto account = static_cast<ObjectIdT>(*totals.front()->account());
    std::optional<ObjectIdT> currency = static_cast<ObjectIdT>(*totals.front()->currencyId());
    const double whole = std::fabs(totals.front()->getForeignAmount().value_or(0.0));
    if (whole <= 0.0) return std::nullopt;
    double open = whole;
    for (const CTransaction* other : referring) {
        double paid = 0.0;
        if (!addTypedOn(*other, account, currency, paid)) return std::nullopt;
        open -= isCreditNote(*other) ? std::fabs(paid) : paid;
    }
    return OpenInOneCurrency{*currency, open * std::fabs(invoice.mLocalAmount().value_or(0.0)) / whole};
}

// Whether the invoice's credit notes among `referring` cancel it whole in
// the one currency it and they are typed in. Each converts at its own day's
// rate: a note of today priced by a rate typed since the invoice may cancel
// only part of it in home amounts.
bool cancelledWholeAsTyped(CTrnSItem& invoice, const std::vector<const CTransaction*>& referring, double half)
{
    std::vector<const CTransaction*> notes;
    for (const CTransaction* other : referring)
        if (isCreditNote(*other)) notes.push_back(other);
    if (notes.empty()) return false;
    const std::optional<OpenInOneCurrency> own = openInOneCurrency(invoice, notes);
    return own && own->open < half;
}

// What is open on the invoice before the payment, below 0 where the others
// paid beyond it; `inItsPlace`: before it in the order the invoice's payments
// were linked.
double signedOpenBeforePayment(BusinessDocument& document, CTrnSItem& invoice, const CTrnSItem& payment,
                               bool inItsPlace = false)
{
    double open = std::fabs(invoice.mLocalAmount().value_or(0.0));
    const std::vector<const CTransaction*> others = othersReferringTo(document, invoice, payment, inItsPlace);
    for (const CTransaction* other : others) open -= paidToward(*other);
    // Paid in full by the payments before it in the one currency it and they
    // are typed in (not the home one), nothing is open before it in its
    // place, whatever their days' rates left at home: it releases none of
    // the VAT they released all of. (Credit notes take back VAT of their own:
    // those reckon as before.)
    const auto isNote = [](const CTransaction* other) { return isCreditNote(*other); };
    if (inItsPlace && open > 0.0 && std::none_of(others.begin(), others.end(), isNote) &&
        std::any_of(others.begin(), others.end(),
                    [](const CTransaction* other) {
                        return other->Get_mTransactionType() == kCustomerPayment && other->Get_mLocalAmount() > 0.0;
                    }))
        if (const std::optional<OpenInOneCurrency> own = openInOneCurrency(invoice, others);
            own && own->currency != static_cast<ObjectIdT>(homeCurrencyId(document)) &&
            own->open < 0.5 / std::pow(10.0, homeCurrencyDecimals(document)))
            return std::min(open, own->open);
    return open;
}

// What a payment of `paid` (below 0 for a refund) settles of an invoice that
// has `open` open before it (below 0 where it was paid beyond, above `left`
// where a refund came before any payment), of the `left` of it its credit
// notes leave: only what is open of the invoice itself counts, so a payment
// first makes good what a refund took beyond it, and a refund first takes
// back what was paid beyond; a refund of an invoice its notes cancel takes
// back nothing. What the payments settle then adds up to what they paid of
// the invoice together, whatever order they came in.
double settledOfInvoice(double open, double paid, double left, int decimals)
{
    const auto ofInvoice = [left](double amount) { return std::clamp(amount, 0.0, std::max(0.0, left)); };
    return roundedAmount(ofInvoice(open) - ofInvoice(open - paid), decimals) + 0.0;
}

// What the invoice's credit notes among `referring` cancel of it.
double cancelledAmong(const std::vector<const CTransaction*>& referring)
{
    double cancelled = 0.0;
    for (const CTransaction* other : referring) {
        if (isCreditNote(*other)) cancelled += paidToward(*other);
    }
    return cancelled;
}

// What the invoice's credit notes cancel of it.
double cancelledByCreditNotes(BusinessDocument& document, CTrnSItem& invoice)
{
    return cancelledAmong(othersReferringTo(document, invoice, invoice));
}

// Adds what the transaction's category lines book on each category of an
// invoice's VAT, in home amounts: a credit note's lines, a payment's releases.
// A payment's first line is its own (what it settles less the VAT it
// releases): left out, so that a payment booked on the VAT's category itself
// counts only what it released.
void addCategoryLines(const CTransaction& transaction, std::map<long, double>& booked)
{
    const CNamedListArray* lines = transaction.GetExpenseTypeList();
    const int type = transaction.Get_mTransactionType();
    const ArrayIndexT first = type == kCustomerPayment || type == kSupplierPayment ? 2 : 1;
    for (ArrayIndexT row = first; lines && row <= static_cast<ArrayIndexT>(lines->GetCount()); ++row)
        if (const auto* line = dynamic_cast<const CDebit*>(lines->ObjectAt(row)))
            booked[static_cast<long>(line->Get_mAccountId())] += line->Get_mLocalAmount();
}

// What the transactions other than the payment that refer to the invoice,
// before it in the order they were linked, booked on each category.
std::map<long, double> bookedByOthersOnCategories(BusinessDocument& document, CTrnSItem& invoice,
                                                  const CTrnSItem& payment)
{
    std::map<long, double> booked;
    for (const CTransaction* other : othersReferringTo(document, invoice, payment, true))
        addCategoryLines(*other, booked);
    return booked;
}

} // namespace

void postLinkChange(BusinessDocument& document, CTrnSItem& invoice)
{
    const int type = invoice.mTransactionType();
    const char* name = type == kCustomerInvoice   ? GXCCustomerPaymentsUnlinkedOrLinkedNotification
                       : type == kSupplierInvoice ? GXCSupplierPaymentsUnlinkedOrLinkedNotification
                                                  : GXCPaymentsUnlinkedOrLinkedNotification;
    document.bridgeDocument().notificationCenter().post(name, invoice.shared_from_this());
}

long createPaymentForInvoice(BusinessDocument& document, CTrnSItem* invoice, const PaymentValues& values,
                             bool asReceivable)
{
    std::shared_ptr<CTrnSItem> payment =
        insertTransactionOfType(document, asReceivable ? kCustomerPayment : kSupplierPayment);
    if (!payment) return -1;
    std::shared_ptr<CAcoWItem> owner = ownerOfPayment(document, invoice, values.ownerId, asReceivable);
    if (!owner || !bookPaymentFromOwner(document, *payment, *owner, invoice, values, asReceivable)) {
        developerLog("customer expected");
        document.bridgeDocument().deleteObject(payment);
        return -1;
    }
    payment->setNewThisSession(true);
    // Dated before rates already in force, it puts their differences on the
    // owner's account where that is kept in another currency, as a booking
    // typed in the transaction sheet does: else a change of home currency
    // and back would book them on their days, moving past months unsaid.
    if (auto* booked = dynamic_cast<CTransaction*>(payment->getSourceItem())) BookLaterRateDifferences(*booked);
    NotificationCenter& centre = document.bridgeDocument().notificationCenter();
    centre.post(GXCCustomerPaymentCreatedNotification, payment);
    centre.post(GXCTransactionCreatedNotification, payment);
    return payment->getId().value_or(-1);
}

bool bookPaymentFromOwner(BusinessDocument& document, CTrnSItem& payment, CAcoWItem& owner, CTrnSItem* invoice,
                          const PaymentValues& values, bool asReceivable)
{
    if (!invoice) payment.setMReferenceObjectId(std::nullopt);
    double gross = 0.0;
    double main = 0.0;
    if (values.amount) {
        // The amount as typed: a sheet may hand on 0.60 as 0.6000000000000001.
        gross = main = roundedAmount(*values.amount, homeCurrencyDecimals(document));
    } else if (invoice) {
        gross = invoice->mLocalAmount().value_or(0.0);
        main = localAmountOf(
            CTrnSItem::getMostImportantDebetItem(asReceivable ? invoice->mFromList() : invoice->mToList()));
    }
    const double difference = gross - main;
    // Paid from the invoice's sheet, an invoice already paid in part is paid
    // what is still open on it: its whole total would pay the rest twice.
    if (!values.amount && invoice && extensionOf(document, *invoice)) {
        const double open = openAmountBeforePayment(document, *invoice, payment);
        if (open + 0.005 < std::fabs(gross)) gross = main = std::copysign(open, gross);
    }

    if (values.name) payment.setGetName(values.name);
    else if (invoice) {
        const std::optional<std::string> number = invoice->mDocumentRef();
        payment.setGetName(localized("PAYMENT") + " " +
                           (number && !number->empty() ? *number : invoice->getName()));
    }
    if (invoice) payment.setMDescription(invoice->mDescription());
    payment.setMDate(values.date ? values.date : (invoice ? invoice->mDate() : std::nullopt));
    if (values.documentReference) payment.setMDocumentRef(values.documentReference);
    else if (invoice) payment.setMDocumentRef(invoice->paymentReference());
    payment.setMVatNR(owner.VATNr());
    payment.setNewThisSession(true);
    payment.setMTransactionType(asReceivable ? kCustomerPayment : kSupplierPayment);
    // A payment is booked in the home currency, as its lines are: left in
    // another input currency, it would show its amount in that currency and
    // a split would scale its lines from there.
    const long currency = homeCurrencyId(document);
    payment.setMCurrencyId(currency);
    payment.setMTotalAmount(gross);

    const long ownProperty = document.preferenceItem() ? document.preferenceItem()->mDefAccntOwnProperty() : 0;
    Array from, to;
    if (asReceivable) {
        from.push_back(lineDictionary(kFromLine, owner.openDebitInvoiceAccount().value_or(0), currency, gross));
        to.push_back(lineDictionary(kToLine, ownProperty, currency, gross));
    } else {
        from.push_back(lineDictionary(kFromLine, ownProperty, currency, gross));
        to.push_back(lineDictionary(kToLine, owner.openCreditInvoiceAccount().value_or(0), currency, gross));
    }
    payment.updateDetailsWithDictionaries(payment.mFromList(), &from);
    payment.updateDetailsWithDictionaries(payment.mToList(), &to);
    if (invoice) payment.setMReferenceObjectId(invoice->getId());
    // An invoice of the business: linked once the payment's one category
    // line is there, as a drop links it, which books that line as the share
    // of what it settles and the VAT that share releases, and lists the
    // payment among the invoice's.
    if (invoice && extensionOf(document, *invoice)) {
        Array single{lineDictionary(kCategoryLine, values.categoryId.value_or(0), currency, gross)};
        payment.updateDetailsWithDictionaries(payment.mForList(), &single);
        return linkPaymentToInvoice(document, *invoice, payment) >= 0;
    }
    Array categories{
        lineDictionary(kCategoryLine, values.categoryId.value_or(0), currency, asReceivable ? main : gross)};
    if (asReceivable && invoice && difference != 0.0) {
        const LineItemArray invoiceCategories = invoice->mForList();
        if (invoiceCategories.empty()) {
            CPrfRItem* settings = document.preferenceItem();
            categories.push_back(lineDictionary(
                kCategoryLine, settings ? settings->mVatInvoicedNotYetReceivedExpT() : 0, currency, -difference));
        }
        // In the home currency, as the home amount released is: after a change
        // of home currency the invoice's line is still in the former one.
        for (const std::shared_ptr<CDebetItem>& line : invoiceCategories) {
            const long category = line->account().value_or(0);
            if (isExpenseCategory(document, category))
                categories.push_back(lineDictionary(kCategoryLine, category, currency, -localAmountOf(line)));
        }
    }
    payment.updateDetailsWithDictionaries(payment.mForList(), &categories);
    return true;
}

bool invoiceCarriesVAT(BusinessDocument& document, CTrnSItem& invoice)
{
    const int type = invoice.mTransactionType();
    std::shared_ptr<CDebetItem> main;
    if (type == kCustomerInvoice) main = CTrnSItem::getMostImportantDebetItem(invoice.mFromList());
    else if (type == kSupplierInvoice) main = CTrnSItem::getMostImportantDebetItem(invoice.mToList());
    if (invoice.mLocalAmount().value_or(0.0) - localAmountOf(main) != 0.0) return true;
    // After a change of home currency the VAT line of an invoice of cents
    // may be worth the whole invoice, and be taken for its main line.
    if (type != kCustomerInvoice) return false;
    for (const std::shared_ptr<CDebetItem>& line : invoice.mForList())
        if (isExpenseCategory(document, line->account().value_or(0)) && localAmountOf(line) != 0.0) return true;
    return false;
}

int linkPaymentToInvoice(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& payment)
{
    const long invoiceId = invoice.getId().value_or(-1);
    const long paymentId = payment.getId().value_or(-1);
    // A payment whose share of the VAT cannot be worked out is refused before
    // anything moves: half a link (its reference here, its lines for the
    // invoice it settled before) would disagree with the books.
    if (extensionOf(document, invoice) && invoiceCarriesVAT(document, invoice) && payment.mForList().size() != 1)
        return -1;
    // A payment moved from another invoice no longer counts there.
    const long former = payment.mReferenceObjectId().value_or(-1);
    if (former > 0 && former != invoiceId)
        if (std::shared_ptr<CTrnSItem> other = document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(former)))
            if (std::shared_ptr<GXInvoice> otherExtension = extensionOf(document, *other)) {
                std::erase(otherExtension->paymentTransactionIdArray(), paymentId);
                other->setUnaccountedForAmount();
            }
    payment.setMReferenceObjectId(invoiceId);
    std::shared_ptr<GXInvoice> extension = extensionOf(document, invoice);
    if (!extension) return 1;
    std::vector<long>& payments = extension->paymentTransactionIdArray();
    if (std::find(payments.begin(), payments.end(), paymentId) == payments.end()) payments.push_back(paymentId);
    invoice.setUnaccountedForAmount();
    if (!invoiceCarriesVAT(document, invoice)) {
        settlingPaymentReceivesWhatWasInvoiced(document, invoice, payment);
        return 0;
    }

    const LineItemArray categories = payment.mForList();
    if (categories.size() != 1) return -1;
    rebookLinkedPayment(document, invoice, payment, categories.front()->account().value_or(0));
    // It reckons what is open in home amounts: one linked before it whose
    // release was reckoned otherwise (settling nothing of an invoice its
    // credit note cancelled in the currency they were typed in, before a
    // change of home currency) releases its share of what it settles now, so
    // that the VAT category holds the VAT of what is open.
    if (const std::optional<ObjectIdT> id = invoice.getId()) {
        invoicesLostAReference(document, {*id});
        // Still open in the currency it and its payments are typed in, though
        // their days' rates make them worth all of it here: each releases its
        // share by what it pays as typed, as they do once another payment is
        // unlinked, so that unlinking this one and dropping it again leaves
        // the VAT of what is open where it was.
        paymentsLeftReleaseByWhatIsOpenAsTyped(document, {*id});
    }
    settlingPaymentReceivesWhatWasInvoiced(document, invoice, payment);
    postLinkChange(document, invoice);
    return 1;
}

double openAmountBeforePayment(BusinessDocument& document, CTrnSItem& invoice, const CTrnSItem& payment)
{
    return std::max(0.0, signedOpenBeforePayment(document, invoice, payment));
}

bool releasesItsShareNow(BusinessDocument& document, CTrnSItem& invoice, const CTrnSItem& payment)
{
    const double whole = invoice.mLocalAmount().value_or(0.0);
    const int decimals = homeCurrencyDecimals(document);
    // As rebookLinkedPayment reckons it: what pays out a credit note (no
    // invoice amount above nothing) settles all it pays.
    const double paid = payment.mLocalAmount().value_or(0.0);
    const double settled = whole > 0.0 && paid != 0.0
                               ? settledOfInvoice(signedOpenBeforePayment(document, invoice, payment, true), paid,
                                                  whole - cancelledByCreditNotes(document, invoice), decimals)
                               : paid;
    // By category: the VAT lines it would book now, less those it books.
    std::map<long, double> missed;
    const Array lines = paymentCategoryBookings(document, invoice, 0, settled, nullptr);
    for (std::size_t row = 1; row < lines.size(); ++row)
        if (const Dictionary* line = lines[row].asDictionary())
            missed[static_cast<long>((*line)["AccountId"].toLong())] += (*line)["Amount"].toDouble();
    const LineItemArray booked = payment.mForList();
    for (std::size_t row = 1; row < booked.size(); ++row) {
        const auto found = missed.find(booked[row]->account().value_or(0));
        if (found == missed.end()) return false;
        found->second -= localAmountOf(booked[row]);
    }
    const double unit = 1.0 / std::pow(10.0, decimals);
    return std::all_of(missed.begin(), missed.end(),
                       [unit](const auto& category) { return std::fabs(category.second) < unit * 1.5; });
}

std::optional<std::string> overpaymentNotice(BusinessDocument& document, CTrnSItem& invoice, const CTrnSItem& payment)
{
    if (invoice.mTransactionType() != kCustomerInvoice && invoice.mTransactionType() != kSupplierInvoice)
        return std::nullopt;
    // A refund pays nothing beyond: it takes back what was paid.
    if (payment.mLocalAmount().value_or(0.0) < 0.0) return std::nullopt;
    const double paid = std::fabs(payment.mLocalAmount().value_or(0.0));
    const double open = openAmountBeforePayment(document, invoice, payment);
    if (paid <= open + 0.005) return std::nullopt;
    auto amount = [](double value) { return CNSNumberAmountTBridge::NSNumberToNSString(value); };
    const std::optional<std::string> number = invoice.mDocumentRef();
    return formatMessage(localized("PAYMENTLARGERTHANINVOICE"),
                         {amount(paid), number && !number->empty() ? *number : invoice.getName(), amount(open),
                          amount(paid - open)});
}

void rebookLinkedPayment(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& payment, long categoryId,
                         std::optional<double> openBefore)
{
    const double invoiceAmount = invoice.mLocalAmount().value_or(0.0);
    const double paid = payment.mLocalAmount().value_or(0.0);
    // The payment settles at most what is still open on the invoice: only
    // that share releases the invoice's VAT; what is paid beyond stays on
    // the payment's own category. A refund takes back what was paid beyond
    // first; only what it opens again takes back that share of the VAT.
    double settled = paid;
    bool leavesNothingOpen = false;
    if (invoiceAmount > 0.0 && paid != 0.0) {
        const double open = openBefore ? *openBefore : signedOpenBeforePayment(document, invoice, payment, true);
        const double half = 0.5 / std::pow(10.0, homeCurrencyDecimals(document));
        const double left = invoiceAmount - cancelledByCreditNotes(document, invoice);
        settled = settledOfInvoice(open, paid, left, homeCurrencyDecimals(document));
        // Made smaller than its credit notes cancel, it owes the customer
        // what they took back beyond it: no payment releases that.
        leavesNothingOpen = paid > 0.0 && paid > open - half && left > -half;
    }
    Array lines =
        paymentCategoryBookings(document, invoice, categoryId, settled, leavesNothingOpen ? &payment : nullptr);
    if (lines.empty()) return;
    // What it pays beyond counts on its own category as what it settles
    // does: by the category's kind beside VAT released, as it is on a line
    // alone (an expense category would otherwise take the excess off what
    // was settled, and the line would no longer add up to what was paid).
    const bool byKind = lines.size() >= 2;
    if (paid != settled)
        if (Dictionary* own = lines.front().asDictionary())
            own->set("Amount",
                     Value(CCurrency::RoundAmount((*own)["Amount"].toDouble() +
                                                  (byKind && isExpenseCategory(document, categoryId) ? -1.0 : 1.0) *
                                                      (paid - settled))));
    payment.updateDetailsWithDictionaries(payment.mForList(), &lines);
    payment.categoryLinesTakeRoundingCent();
}

// Each line is the share of the invoice's line in whole cents, worked out on
// the decimal amounts (shareOfAmount): a fraction would be added up in
// another order, and round the other way, when the books are read again.
// Shares rounded each on its own leave a cent now and then; the payment that
// leaves nothing open takes it, releasing what the invoice's VAT lines still
// hold, so that a category comes back to where it was before the invoice.
// The own line takes what is settled less the VAT released.
Array paymentCategoryBookings(BusinessDocument& document, CTrnSItem& invoice, long categoryId, double settled,
                              const CTrnSItem* settling)
{
    Array lines;
    const int type = invoice.mTransactionType();
    if (type == kSupplierInvoice) return lines;
    const long currency = homeCurrencyId(document);
    const int decimals = homeCurrencyDecimals(document);
    const double whole = invoice.mLocalAmount().value_or(0.0);
    auto share = [&](double amount) { return shareOfAmount(amount, settled, whole, decimals); };
    std::shared_ptr<CDebetItem> main;
    if (type == kCustomerInvoice) main = CTrnSItem::getMostImportantDebetItem(invoice.mFromList());
    const double mainAmount = localAmountOf(main);
    lines.push_back(lineDictionary(kCategoryLine, categoryId, currency, share(mainAmount)));
    const double difference = whole - mainAmount;

    // The invoice's VAT lines to release: their categories and home amounts.
    // (After a change of home currency the VAT line of an invoice of cents
    // may be worth the whole invoice, and be taken for its main line.)
    std::vector<std::pair<long, double>> held;
    const LineItemArray invoiceCategories = invoice.mForList();
    if (invoiceCategories.empty()) {
        if (difference == 0.0) return lines;
        CPrfRItem* settings = document.preferenceItem();
        held.emplace_back(settings ? settings->mVatInvoicedNotYetReceivedExpT() : 0, difference);
    } else if (type == kCustomerInvoice) {
        for (const std::shared_ptr<CDebetItem>& line : invoiceCategories) {
            const long category = line->account().value_or(0);
            if (isExpenseCategory(document, category)) held.emplace_back(category, localAmountOf(line));
        }
    }
    if (held.empty()) return lines;
    // What each category still holds of the invoice, and how many of its
    // lines are still to be released, for the payment that settles it.
    std::map<long, double> left;
    std::map<long, int> linesLeft;
    if (settling) {
        for (const auto& [category, amount] : held) {
            left[category] += amount;
            ++linesLeft[category];
        }
        for (const auto& [category, amount] : bookedByOthersOnCategories(document, invoice, *settling))
            if (auto found = left.find(category); found != left.end()) found->second += amount;
    }
    double released = 0.0;
    for (const auto& [category, amount] : held) {
        double release = share(-amount);
        if (settling) {
            // Nothing left reads 0.00, not -0.00.
            if (--linesLeft[category] == 0) release = roundedAmount(-left[category], decimals) + 0.0;
            else left[category] += release;
        }
        // In the home currency, as its amount is: after a change of home
        // currency the invoice's line is still in the former one.
        lines.push_back(lineDictionary(kCategoryLine, category, currency, release));
        released += (isExpenseCategory(document, category) ? -1.0 : 1.0) * release;
    }
    if (type == kCustomerInvoice)
        if (Dictionary* own = lines.front().asDictionary())
            own->set("Amount", Value(roundedAmount(
                                   (isExpenseCategory(document, categoryId) ? -1.0 : 1.0) * (settled - released),
                                   decimals)));
    return lines;
}

namespace {

// The transactions that refer to each invoice (its payments and credit
// notes), all invoices or those given: those given through the references
// the transactions keep, all in one pass over the books that looks at each
// one's reference before its lines.
std::map<ObjectIdT, std::vector<const CTransaction*>> referringTransactions(BusinessDocument& document,
                                                                           const std::set<ObjectIdT>* only)
{
    std::map<ObjectIdT, std::vector<const CTransaction*>> referring;
    const CNamedListArray* transactions = document.bridgeDocument().accounting()->Get_TransactionArray();
    if (!transactions) return referring;
    if (only) {
        for (ObjectIdT invoice : *only)
            for (const CTransaction* other : transaction_references::ListedReferringTo(*transactions, invoice))
                if (!other->RefersToItsShare()) referring[invoice].push_back(other);
        return referring;
    }
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(transactions->GetCount()); ++i) {
        const auto* other = dynamic_cast<const CTransaction*>(transactions->ObjectAt(i));
        const ObjectIdT invoice = other ? other->Get_mReferenceObjectId() : 0;
        if (invoice > 0 && !other->RefersToItsShare()) referring[invoice].push_back(other);
    }
    return referring;
}

// Whether the invoice is still open in the currency it is typed in, where it
// and all that refer to it book their open-invoice lines in that currency,
// by more than `rounding` (in home amounts, at the invoice's own rate): what
// converting each line to the home cent on its own may leave.
bool openInItsOwnCurrency(CTrnSItem& invoice, const std::vector<const CTransaction*>& referring, double rounding)
{
    const std::optional<OpenInOneCurrency> found = openInOneCurrency(invoice, referring);
    return found && found->open > rounding;
}

// Whether the payment `settling`, typed in the one currency the invoice and
// all that refer to it are typed in (not the home one), is what leaves
// nothing open on it there: something was open before it, and nothing is
// after all of them, by more than `rounding`. Converted at their days'
// rates, their home amounts may still read it open.
bool settlesItInItsOwnCurrency(CTrnSItem& invoice, const std::vector<const CTransaction*>& referring,
                               ObjectIdT settling, long homeCurrency, double rounding)
{
    const std::optional<OpenInOneCurrency> found = openInOneCurrency(invoice, referring);
    if (!found || found->currency == static_cast<ObjectIdT>(homeCurrency) || found->open > rounding) return false;
    const LineItemArray totals = invoice.mToList();
    const double whole = std::fabs(totals.front()->getForeignAmount().value_or(0.0));
    const auto account = static_cast<ObjectIdT>(*totals.front()->account());
    for (const CTransaction* other : referring)
        if (other->Get_Id() == settling) {
            std::optional<ObjectIdT> currency = found->currency;
            double paid = 0.0;
            if (!addTypedOn(*other, account, currency, paid)) return false;
            return found->open + paid * std::fabs(invoice.mLocalAmount().value_or(0.0)) / whole > rounding;
        }
    return false;
}

// The same with refunds apart: the payment `settling` leaves nothing open in
// the one currency the invoice, its credit notes and its payments up to it
// (`upToSettling`) are typed in (not the home one), and all its payments
// (`referring`, those linked after it was paid in full too) paid it there in
// full or beyond; the refunds give back no more than what was paid beyond,
// reckoned in that currency where they are typed in it as well, else in
// home amounts at the invoice's own rate. A refund gives back first what was
// paid beyond: the invoice stays paid in full, whatever the days' rates of
// the refunds and of the payments leave between them in home amounts.
bool settlesItAsTypedRefundsApart(CTrnSItem& invoice, const std::vector<const CTransaction*>& referring,
                                  const std::vector<const CTransaction*>& upToSettling, ObjectIdT settling,
                                  long homeCurrency, double rounding)
{
    const auto isRefund = [](const CTransaction* other) {
        return other->Get_mTransactionType() == kCustomerPayment && other->Get_mLocalAmount() < 0.0;
    };
    std::vector<const CTransaction*> paying, payingUpToIt;
    double refunded = 0.0;
    for (const CTransaction* other : referring) {
        if (isRefund(other)) refunded -= other->Get_mLocalAmount();
        else paying.push_back(other);
    }
    if (paying.size() == referring.size()) return false;
    for (const CTransaction* other : upToSettling)
        if (!isRefund(other)) payingUpToIt.push_back(other);
    const std::optional<OpenInOneCurrency> own = openInOneCurrency(invoice, paying);
    if (!own || own->currency == static_cast<ObjectIdT>(homeCurrency) || own->open > rounding) return false;
    if (const std::optional<OpenInOneCurrency> all = openInOneCurrency(invoice, referring)) {
        if (all->open > rounding) return false;
    } else if (refunded > -own->open + rounding)
        return false;
    return settlesItInItsOwnCurrency(invoice, payingUpToIt, settling, homeCurrency, rounding);
}

// Whether the invoice's first payments, in the order they were linked,
// typed in the one currency it is typed in (not the home one), paid it in
// full there, and only payments, no refund, came after them: those settle
// nothing of it, whatever the days' rates left open at home, and release
// none of the VAT the first ones released all of.
bool paidInFullAsTypedBeforeTheRest(CTrnSItem& invoice, const std::vector<const CTransaction*>& referring,
                                    const std::vector<std::shared_ptr<CTrnSItem>>& payments, long homeCurrency,
                                    double half)
{
    // Its credit notes take back VAT of their own, and leave its payments
    // releasing none of what they cancel: those reckon as before.
    std::vector<const CTransaction*> before;
    for (const CTransaction* other : referring)
        if (other->Get_mTransactionType() != kCustomerPayment) return false;
    for (std::size_t at = 0; at + 1 < payments.size(); ++at) {
        const auto found = std::find_if(referring.begin(), referring.end(), [&](const CTransaction* other) {
            return static_cast<long>(other->Get_Id()) == static_cast<long>(payments[at]->getId().value_or(-1));
        });
        if (found == referring.end()) return false;
        before.push_back(*found);
        const std::optional<OpenInOneCurrency> own = openInOneCurrency(invoice, before);
        if (!own || own->currency == static_cast<ObjectIdT>(homeCurrency)) return false;
        if (own->open < half)
            return std::all_of(payments.begin() + static_cast<std::ptrdiff_t>(at) + 1, payments.end(),
                               [](const auto& later) { return later->mLocalAmount().value_or(0.0) > 0.0; });
    }
    return false;
}

// Whether the invoice's VAT categories (those of `categories`) come back to
// nothing in the currency the invoice's lines there and those of all that
// refers to it are typed in: what each payment released, as typed, is then
// still what it settles. False where one such line is typed in another.
bool releasedInFullAsTyped(CTrnSItem& invoice, const std::vector<const CTransaction*>& referring,
                           const std::map<long, double>& categories)
{
    std::optional<long> currency;
    std::map<long, double> held;
    // A line that releases nothing (a refund's that gave back only what was
    // paid beyond) is typed in no currency that counts.
    auto add = [&](long category, long lineCurrency, double amount, double local) {
        if (!categories.contains(category) || (amount == 0.0 && local == 0.0)) return true;
        if (currency && *currency != lineCurrency) return false;
        currency = lineCurrency;
        held[category] += amount;
        return true;
    };
    for (const std::shared_ptr<CDebetItem>& line : invoice.mForList())
        if (!add(line->account().value_or(0), line->currencyId().value_or(0), line->getForeignAmount().value_or(0.0),
                 line->getLocalAmount().value_or(0.0)))
            return false;
    for (const CTransaction* other : referring) {
        const CNamedListArray* lines = other->GetExpenseTypeList();
        for (ArrayIndexT row = 1; lines && row <= static_cast<ArrayIndexT>(lines->GetCount()); ++row)
            if (const auto* line = dynamic_cast<const CDebit*>(lines->ObjectAt(row)))
                if (!add(static_cast<long>(line->Get_mAccountId()), static_cast<long>(line->Get_mCurrency()),
                         line->Get_mAmount(), line->Get_mLocalAmount()))
                    return false;
    }
    return std::all_of(held.begin(), held.end(), [](const auto& category) { return std::fabs(category.second) < 0.005; });
}

// The settling payment, its category lines typed in another currency than
// the home one, has their home values release what the invoice's VAT lines
// still hold (`left`, by category), its own category line `own` taking the
// rest of what it paid; what each line holds in the currency it is typed in
// stays. Typed in the home currency of before, the lines read again what they
// released then when that currency is home again, whatever became of the
// invoice meanwhile. False, with nothing changed, where a line is typed in
// the home currency or it has no line to take what a category holds.
bool releasesAtHomeValuesOnly(BusinessDocument& document, CTrnSItem& settling, const std::map<long, double>& left,
                              long own)
{
    const long home = homeCurrencyId(document);
    const int decimals = homeCurrencyDecimals(document);
    std::map<long, CDebit*> first;
    for (const std::shared_ptr<CDebetItem>& line : settling.mForList()) {
        auto* booked = line ? dynamic_cast<CDebit*>(line->getSourceItem()) : nullptr;
        if (!booked || line->currencyId().value_or(home) == home) return false;
        first.emplace(line->account().value_or(0), booked);
    }
    if (!first.contains(own)) return false;
    for (const auto& [category, amount] : left)
        if (!first.contains(category)) return false;
    for (const auto& [category, amount] : left) {
        CDebit* line = first[category];
        line->Put_mAmounts(roundedAmount(line->Get_mLocalAmount() - amount, decimals) + 0.0, line->Get_mAmount());
    }
    // The lines count by their categories' kinds toward what it paid.
    double others = 0.0;
    for (const std::shared_ptr<CDebetItem>& line : settling.mForList())
        if (line->getSourceItem() != first[own])
            others += (isExpenseCategory(document, line->account().value_or(0)) ? -1.0 : 1.0) * localAmountOf(line);
    const double sign = isExpenseCategory(document, own) ? -1.0 : 1.0;
    const double rest = roundedAmount(sign * (settling.mLocalAmount().value_or(0.0) - others), decimals) + 0.0;
    first[own]->Put_mAmounts(rest, first[own]->Get_mAmount());
    // Its own category typed at what it is worth here: with the invoice gone
    // later, the releases still read as typed in the home currency of before,
    // and this what it was worth in this one, each when its currency is home.
    if (rest != 0.0) first[own]->RetypeAmountInCurrency(static_cast<ObjectIdT>(home), rest);
    settling.linesChanged();
    settling.setModifiedThisSession(true);
    return true;
}

// A payment's category lines on the invoice's VAT categories (the first on
// each) hold its share of that VAT: `paid` parts of `whole`; its own line
// takes the rest of what it paid. False, and nothing moved, where each held
// its share already.
bool releaseItsShareOfTheVAT(BusinessDocument& document, CTrnSItem& payment, const std::map<long, double>& vat,
                             double paid, double whole)
{
    const LineItemArray lines = payment.mForList();
    auto* ownLine = lines.empty() ? nullptr : dynamic_cast<CDebit*>(lines.front()->getSourceItem());
    if (!ownLine || lines.size() < 2) return false;
    const int decimals = homeCurrencyDecimals(document);
    const double half = 0.5 / std::pow(10.0, decimals);
    bool moved = false;
    std::set<long> done;
    for (std::size_t row = 1; row < lines.size(); ++row) {
        const long category = lines[row]->account().value_or(0);
        auto* line = dynamic_cast<CDebit*>(lines[row]->getSourceItem());
        if (!line || !vat.contains(category) || !done.insert(category).second) continue;
        const double release = shareOfAmount(-vat.at(category), paid, whole, decimals) + 0.0;
        if (std::fabs(release - line->Get_mLocalAmount()) >= half) {
            line->Put_mAmounts(release, line->Get_mAmount());
            moved = true;
        }
    }
    if (!moved) return false;
    double released = 0.0;
    for (std::size_t row = 1; row < lines.size(); ++row)
        released +=
            (isExpenseCategory(document, lines[row]->account().value_or(0)) ? -1.0 : 1.0) * localAmountOf(lines[row]);
    const double sign = isExpenseCategory(document, lines.front()->account().value_or(0)) ? -1.0 : 1.0;
    ownLine->Put_mAmounts(roundedAmount(sign * (payment.mLocalAmount().value_or(0.0) - released), decimals) + 0.0,
                          ownLine->Get_mAmount());
    payment.linesChanged();
    payment.setModifiedThisSession(true);
    return true;
}

// An invoice still open in the one currency it and its payments are typed
// in, whose payments, each converted at its own day's rate, pay it in full
// or beyond in home amounts: their releases, converted with them, can come to
// more VAT than its line holds, and the category read below nothing for an
// invoice that is still owed. Each payment releases instead its share of the
// invoice's VAT by what it pays as typed, the VAT of what is still open as
// typed staying on the category; its own line takes the rest. Only the home
// values move: what each line holds in the currency it is typed in stays, so
// that past months read as before when that currency is home again. Not for
// an invoice with credit notes or refunds, which reckon otherwise.
void releasesByWhatIsOpenAsTyped(BusinessDocument& document, CTrnSItem& invoice,
                                 const std::vector<const CTransaction*>& referring)
{
    const std::optional<OpenInOneCurrency> own = openInOneCurrency(invoice, referring);
    const LineItemArray totals = invoice.mToList();
    if (!own || totals.size() != 1) return;
    const double whole = std::fabs(invoice.mLocalAmount().value_or(0.0));
    const double wholeAsTyped = std::fabs(totals.front()->getForeignAmount().value_or(0.0));
    const int decimals = homeCurrencyDecimals(document);
    const double half = 0.5 / std::pow(10.0, decimals);
    double paidAtHome = 0.0;
    for (const CTransaction* other : referring) {
        if (other->Get_mTransactionType() != kCustomerPayment || other->Get_mLocalAmount() <= 0.0) return;
        paidAtHome += other->Get_mLocalAmount();
    }
    if (whole <= 0.0 || wholeAsTyped <= 0.0 || paidAtHome < whole - half) return;
    std::map<long, double> vat;
    for (const std::shared_ptr<CDebetItem>& line : invoice.mForList())
        if (const long category = line->account().value_or(0); isExpenseCategory(document, category))
            vat[category] += localAmountOf(line);
    if (vat.empty()) return;
    const auto account = static_cast<ObjectIdT>(*totals.front()->account());
    BridgeDocument& books = document.bridgeDocument();
    bool changed = false;
    for (const CTransaction* other : referring) {
        std::optional<ObjectIdT> currency = own->currency;
        double paidAsTyped = 0.0;
        if (!addTypedOn(*other, account, currency, paidAsTyped)) return;
        std::shared_ptr<CTrnSItem> payment = books.getTransactionForId(other->Get_Id());
        if (payment && releaseItsShareOfTheVAT(document, *payment, vat, std::fabs(paidAsTyped), wholeAsTyped))
            changed = true;
    }
    if (changed) postLinkChange(document, invoice);
}

// The payments `beyond` what the invoice was paid in full by that release
// some of its VAT (on `vatCategories`) booked again releasing none of it:
// all each paid on its own category.
void releaseNoneBeyond(BusinessDocument& document, CTrnSItem& invoice, const std::set<long>& beyond,
                       const std::set<long>& vatCategories)
{
    const int decimals = homeCurrencyDecimals(document);
    for (long id : beyond) {
        std::shared_ptr<CTrnSItem> payment = document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(id));
        if (!payment || payment->mForList().empty()) continue;
        const LineItemArray lines = payment->mForList();
        if (std::none_of(lines.begin(), lines.end(), [&](const std::shared_ptr<CDebetItem>& line) {
                return vatCategories.contains(line->account().value_or(0)) &&
                       std::fabs(localAmountOf(line)) >= 0.5 / std::pow(10.0, decimals);
            }))
            continue;
        const long own = lines.front()->account().value_or(0);
        Array rebooked = paymentCategoryBookings(document, invoice, own, 0.0, nullptr);
        if (Dictionary* ownLine = rebooked.empty() ? nullptr : rebooked.front().asDictionary())
            ownLine->set("Amount", Value(roundedAmount((*ownLine)["Amount"].toDouble() +
                                                           (rebooked.size() >= 2 && isExpenseCategory(document, own) ? -1.0 : 1.0) *
                                                               payment->mLocalAmount().value_or(0.0),
                                                       decimals)));
        if (!rebooked.empty()) payment->updateDetailsWithDictionaries(payment->mForList(), &rebooked);
    }
}

// The customer invoice's payment that settled it (the one linked last that
// still refers to it; never a refund) booked again, releasing what the invoice's VAT lines
// still hold, when the invoice is paid in full and its VAT categories do not
// come back to where they were before it; `withinRounding`: only when they
// miss by what converting each line on its own leaves, a cent for the
// invoice's and each payment's. `referring`: what refers to the invoice;
// `keep`: a payment that stays as it is booked, never the one booked again.
void releaseWhatItStillHolds(BusinessDocument& document, GXInvoice& extension, bool withinRounding,
                             const std::vector<const CTransaction*>& referring, const CTrnSItem* keep = nullptr)
{
    BridgeDocument& books = document.bridgeDocument();
    if (!extension.transactionId() || referring.empty()) return;
    std::shared_ptr<CTrnSItem> invoice = books.getTransactionForId(static_cast<ObjectIdT>(*extension.transactionId()));
    // An invoice whose VAT came to nothing in the new home currency may still
    // have its payments releasing it: what it holds is looked at all the
    // same. A credit note of its own (below 0) is settled by what pays it
    // out, and releases nothing.
    if (!invoice || invoice->mTransactionType() != kCustomerInvoice || invoice->mLocalAmount().value_or(0.0) < 0.0)
        return;
    const double unit = 1.0 / std::pow(10.0, homeCurrencyDecimals(document));
    const std::vector<long>& payments = extension.paymentTransactionIdArray();
    std::set<long> vatCategories;
    for (const std::shared_ptr<CDebetItem>& line : invoice->mForList())
        if (const long category = line->account().value_or(0); isExpenseCategory(document, category))
            vatCategories.insert(category);
    // Where it and those linked before a payment are typed in the home
    // currency and paid it in full, that payment settled none of it: the
    // last one before it that did is the one that settled it.
    const auto paidInFullBefore = [&](std::size_t at) {
        double open = std::fabs(invoice->mLocalAmount().value_or(0.0)) - cancelledAmong(referring);
        std::vector<const CTransaction*> before;
        for (const CTransaction* other : referring)
            if (other->Get_mTransactionType() != kCustomerPayment) before.push_back(other);
        for (std::size_t row = 0; row < at; ++row)
            for (const CTransaction* other : referring)
                if (static_cast<long>(other->Get_Id()) == payments[row] &&
                    other->Get_mTransactionType() == kCustomerPayment) {
                    open -= other->Get_mLocalAmount();
                    before.push_back(other);
                }
        // Typed in another currency, their days' rates say nothing of it:
        // where those before it paid it in full there, one typed in that
        // currency as well that released none of its VAT settled none of
        // it, whatever their days' rates leave open at home. Taken for the
        // settling payment at a change of home currency, it would take what
        // the others' releases miss by, and keep it where the invoice goes
        // before that currency is home again. (Credit notes take back VAT of
        // their own: with them, it must be paid in full at home too.)
        const bool notes =
            std::any_of(before.begin(), before.end(), [](const CTransaction* other) { return isCreditNote(*other); });
        const std::optional<OpenInOneCurrency> own = openInOneCurrency(*invoice, before);
        if (own && own->currency != static_cast<ObjectIdT>(homeCurrencyId(document)) && own->open < unit / 2.0 &&
            (!notes || open < unit / 2.0))
            for (const CTransaction* other : referring)
                if (static_cast<long>(other->Get_Id()) == payments[at]) {
                    before.push_back(other);
                    const std::optional<OpenInOneCurrency> with = openInOneCurrency(*invoice, before);
                    std::map<long, double> released;
                    addCategoryLines(*other, released);
                    const bool releasesNone =
                        std::none_of(released.begin(), released.end(), [&](const auto& category) {
                            return vatCategories.contains(category.first) && std::fabs(category.second) >= unit / 2.0;
                        });
                    // Typed in yet another currency, it came when those
                    // before it had paid it in full both there and in home
                    // amounts: beyond it either way. Taken for the settling
                    // payment, it would take the share of one deleted before
                    // it, and give it up to the one that settles it as typed
                    // once that currency is home again, moving both months.
                    const bool paidInFullEitherWay = !with && open < unit / 2.0;
                    return releasesNone && ((with && with->currency == own->currency) || paidInFullEitherWay);
                }
        if (!own || own->currency != static_cast<ObjectIdT>(homeCurrencyId(document))) return false;
        return open < unit / 2.0;
    };
    std::shared_ptr<CTrnSItem> settling, last;
    // Those passed over came after it was paid in full, and leave what the
    // settling payment settles as it was.
    std::set<long> beyond;
    for (std::size_t at = payments.size(); at-- > 0 && !settling;)
        if (std::shared_ptr<CTrnSItem> payment = books.getTransactionForId(static_cast<ObjectIdT>(payments[at]));
            payment && payment.get() != keep && payment->mTransactionType() == kCustomerPayment &&
            payment->mReferenceObjectId() == invoice->getId() && !payment->mForList().empty() &&
            payment->mLocalAmount().value_or(0.0) > 0.0) {
            if (!last) last = payment;
            if (!paidInFullBefore(at)) settling = payment;
            else beyond.insert(payments[at]);
        }
    if (!settling) {
        settling = last;
        beyond.clear();
    }
    if (!settling) return;
    const ObjectIdT settlingId = static_cast<ObjectIdT>(settling->getId().value_or(-1));
    // Those beyond settle none of it and release none of its VAT. One may
    // still release what it took while another home currency read the
    // invoice open (the days' rates of the others left some of it): at a
    // change of home currency that reads it paid in full before it, all it
    // paid goes back on its own category, as when it was linked.
    if (withinRounding && !keep) releaseNoneBeyond(document, *invoice, beyond, vatCategories);

    // Paid in full: the settling payment covers what the others before it
    // leave open.
    if (cancelledByCreditNotes(document, *invoice) > std::fabs(invoice->mLocalAmount().value_or(0.0)) + unit / 2.0)
        return;
    // Cancelled whole as typed by its credit notes, it holds only what their
    // days' rates leave apart at home: no payment settled any of that, and
    // released onto the settling payment it would move the VAT of its month.
    if (cancelledWholeAsTyped(*invoice, referring, unit / 2.0)) return;
    double open = std::fabs(invoice->mLocalAmount().value_or(0.0));
    for (const CTransaction* other : referring)
        if (other->Get_Id() != settlingId && !beyond.contains(static_cast<long>(other->Get_Id())))
            open -= paidToward(*other);
    const double rounded = unit * static_cast<double>(payments.size() + 1) + unit / 2.0;
    // Paid in full in the currency it and its payments are typed in, it is
    // paid in full, however much more its day's rate makes it worth than
    // theirs: the settling payment releases what its VAT lines still hold.
    // Those beyond it count for nothing there: with them it would seem to
    // settle nothing.
    std::vector<const CTransaction*> upToSettling;
    for (const CTransaction* other : referring)
        if (!beyond.contains(static_cast<long>(other->Get_Id()))) upToSettling.push_back(other);
    // So too with refunds apart that give back what was paid beyond.
    const bool settlesAsTyped =
        settlesItInItsOwnCurrency(*invoice, upToSettling, settlingId, homeCurrencyId(document), rounded) ||
        settlesItAsTypedRefundsApart(*invoice, referring, upToSettling, settlingId, homeCurrencyId(document),
                                     rounded);
    const double paidBySettling = std::fabs(settling->mLocalAmount().value_or(0.0));
    const bool openAtHome = paidBySettling < std::max(0.0, open) - unit / 2.0;
    if (openAtHome && !settlesAsTyped) return;
    if (openInItsOwnCurrency(*invoice, referring, rounded)) {
        if (withinRounding && !keep) releasesByWhatIsOpenAsTyped(document, *invoice, referring);
        return;
    }

    // What each VAT category still holds of the invoice after every
    // transaction that refers to it.
    std::map<long, double> held;
    for (const std::shared_ptr<CDebetItem>& line : invoice->mForList())
        if (const long category = line->account().value_or(0); isExpenseCategory(document, category))
            held[category] += localAmountOf(line);
    if (held.empty()) return;
    std::optional<long> own;
    for (const std::shared_ptr<CDebetItem>& line : settling->mForList())
        if (const long category = line->account().value_or(0); !held.contains(category) && !own) own = category;
    std::map<long, double> booked, bySettling;
    for (const CTransaction* other : referring) addCategoryLines(*other, other->Get_Id() == settlingId ? bySettling : booked);
    // What the settling payment releases beyond its share of the VAT (an
    // earlier change of home currency may have had it take what the others'
    // releases missed by, converted since) is not theirs to miss by.
    const int decimals = homeCurrencyDecimals(document);
    const double whole = invoice->mLocalAmount().value_or(0.0);
    // A refund linked to the invoice leaves more open than it invoiced, and
    // releases none of its VAT: the payment that settles it then owes at most
    // the whole of it.
    const double settled =
        std::min({std::fabs(settling->mLocalAmount().value_or(0.0)), std::max(0.0, open), std::fabs(whole)});
    std::map<long, double> share;
    for (const std::shared_ptr<CDebetItem>& line : invoice->mForList())
        if (const long category = line->account().value_or(0); held.contains(category))
            share[category] += shareOfAmount(-localAmountOf(line), settled, whole, decimals);
    bool off = false, rounding = true;
    // What each category holds beside all but the settling payment.
    std::map<long, double> beside;
    for (auto& [category, amount] : held) {
        amount += booked[category];
        beside[category] = amount;
        const double missed = amount + share[category];
        amount += bySettling[category];
        if (std::fabs(amount) >= unit / 2.0) off = true;
        if (std::fabs(missed) > rounded) rounding = false;
    }
    // Typed in another currency than the home one, the invoice's VAT line
    // converts at the rate of its day and the payments' releases at theirs:
    // paid in full in its own currency, it holds nothing all the same.
    const LineItemArray totals = invoice->mToList();
    const bool convertedAtItsDay = invoice->mLocalAmount().value_or(0.0) > 0.0 && totals.size() == 1 &&
                                   totals.front()->currencyId() &&
                                   *totals.front()->currencyId() != homeCurrencyId(document);
    if (!off || (withinRounding && !rounding && !convertedAtItsDay) || !own) return;
    if (!keep) {
        // Paid in full, and its VAT released in full, as typed in the home
        // currency of before: at a change of home currency (the one caller
        // that asks for rounding alone), its lines keep what they released
        // in it. So too where the releases miss only by what converting each
        // line on its own leaves (the invoice typed in the new home currency,
        // its payments in the one of before): booked anew, the settling
        // payment's releases would be typed in the new one, and read a cent
        // or two otherwise in their month once the one of before is home
        // again: only where it released some of each category as typed (a
        // line typed as nothing carries its home value alone, and the next
        // change converts that on its own). Linked or booked anew while
        // another is home, it is booked in that one, as any payment is.
        const bool atAChangeOfHomeCurrency = withinRounding;
        const auto releasesEachAsTyped = [&] {
            std::set<long> typed;
            for (const std::shared_ptr<CDebetItem>& line : settling->mForList())
                if (const long category = line->account().value_or(0);
                    held.contains(category) && std::fabs(line->getForeignAmount().value_or(0.0)) >= unit / 2.0)
                    typed.insert(category);
            return typed.size() == held.size();
        };
        const bool releasedInFullBefore =
            (rounding && releasesEachAsTyped()) ||
            (settlesAsTyped && convertedAtItsDay && releasedInFullAsTyped(*invoice, referring, held));
        if (atAChangeOfHomeCurrency && releasedInFullBefore &&
            releasesAtHomeValuesOnly(document, *settling, held, *own)) {
            postLinkChange(document, *invoice);
            return;
        }
        // Read open at home, it settles all it pays, and leaves nothing open.
        rebookLinkedPayment(document, *invoice, *settling, *own,
                            openAtHome ? std::optional<double>(paidBySettling) : std::nullopt);
    } else {
        // Beside one kept as it was booked, whatever order they came in, it
        // releases what the categories hold beside all the others; all else
        // it paid is on its own category.
        Array lines;
        const long currency = homeCurrencyId(document);
        double released = 0.0;
        lines.push_back(lineDictionary(kCategoryLine, *own, currency, 0.0));
        for (const auto& [category, amount] : beside) {
            const double release = roundedAmount(-amount, decimals) + 0.0;
            lines.push_back(lineDictionary(kCategoryLine, category, currency, release));
            released += (isExpenseCategory(document, category) ? -1.0 : 1.0) * release;
        }
        const double paid = settling->mLocalAmount().value_or(0.0);
        if (Dictionary* ownLine = lines.front().asDictionary())
            ownLine->set("Amount", Value(roundedAmount((isExpenseCategory(document, *own) ? -1.0 : 1.0) * (paid - released),
                                                       decimals)));
        settling->updateDetailsWithDictionaries(settling->mForList(), &lines);
        settling->categoryLinesTakeRoundingCent();
    }
    postLinkChange(document, *invoice);
}

// The one of the invoice's payments, in the order they were linked, that
// leaves nothing of it open both in home amounts and as typed on its
// open-invoice account, where the two agree which that is: those after it
// are beyond it either way. None with a refund among them, or where either
// leaves it open or they disagree.
std::optional<std::size_t> settlingAsTypedAndAtHome(CTrnSItem& invoice,
                                                    const std::vector<const CTransaction*>& referring,
                                                    const std::vector<std::shared_ptr<CTrnSItem>>& payments,
                                                    double leftAtHome, double halfUnit)
{
    const LineItemArray totals = invoice.mToList();
    if (totals.size() != 1 || !totals.front()->account() || !totals.front()->currencyId()) return std::nullopt;
    const auto account = static_cast<ObjectIdT>(*totals.front()->account());
    const double wholeTyped = std::fabs(totals.front()->getForeignAmount().value_or(0.0));
    const double wholeAtHome = std::fabs(invoice.mLocalAmount().value_or(0.0));
    if (wholeTyped <= 0.0 || wholeAtHome <= 0.0) return std::nullopt;
    std::optional<ObjectIdT> currency = static_cast<ObjectIdT>(*totals.front()->currencyId());
    double openTyped = wholeTyped;
    for (const CTransaction* other : referring)
        if (isCreditNote(*other)) {
            double cancelled = 0.0;
            if (!addTypedOn(*other, account, currency, cancelled)) return std::nullopt;
            openTyped -= std::fabs(cancelled);
        }
    double openAtHome = leftAtHome;
    std::optional<std::size_t> atHome, asTyped;
    for (std::size_t at = 0; at < payments.size(); ++at) {
        const double paid = payments[at]->mLocalAmount().value_or(0.0);
        if (paid <= 0.0) return std::nullopt;
        const auto own = std::find_if(referring.begin(), referring.end(), [&](const CTransaction* other) {
            return static_cast<long>(other->Get_Id()) == static_cast<long>(payments[at]->getId().value_or(-1));
        });
        double typed = 0.0;
        if (own == referring.end() || !addTypedOn(**own, account, currency, typed)) return std::nullopt;
        openAtHome -= paid;
        openTyped -= typed;
        if (!atHome && openAtHome < halfUnit) atHome = at;
        if (!asTyped && openTyped * wholeAtHome / wholeTyped < halfUnit) asTyped = at;
    }
    if (!atHome || !asTyped || *atHome != *asTyped) return std::nullopt;
    return atHome;
}

// Whether the payments, in the order they were linked, release the whole of
// the invoice's VAT (`vat`, by category) with the sign that takes it back,
// at least one of them none, and none releasing some after one that
// releases none.
bool releasedWholeBeforeTheRest(const std::map<long, double>& vat,
                                const std::vector<std::shared_ptr<CTrnSItem>>& payments, double half)
{
    std::map<long, double> released;
    bool oneReleasedNone = false;
    for (const std::shared_ptr<CTrnSItem>& payment : payments) {
        if (payment->mLocalAmount().value_or(0.0) <= 0.0) return false;
        bool releasesSome = false;
        for (const std::shared_ptr<CDebetItem>& line : payment->mForList())
            if (const long category = line->account().value_or(0); vat.contains(category)) {
                const double value = localAmountOf(line);
                if (std::fabs(value) < half) continue;
                if ((value < 0.0) == (vat.at(category) < 0.0)) return false;
                released[category] += value;
                releasesSome = true;
            }
        if (releasesSome && oneReleasedNone) return false;
        if (!releasesSome) oneReleasedNone = true;
    }
    if (!oneReleasedNone) return false;
    for (const auto& [category, amount] : vat)
        if (std::fabs(amount + released[category]) >= half) return false;
    return true;
}

// When a customer invoice's payments release their shares of its VAT again
// (below): where none releases any of it; where one misses its share; or,
// for shares that were right before a change of home currency, where one
// misses its share now and none releases any or they leave nothing open.
enum class SpreadAgain { WhereNoneReleases, WhereOneMisses, WhereTheyWereRightBeforeTheChange };

struct SharesDue {
    std::shared_ptr<CTrnSItem> invoice;
    std::vector<std::shared_ptr<CTrnSItem>> payments;
    double whole = 0.0;
    double cancelled = 0.0;
};

// Whether the invoice's payments are to release their shares again, as
// below; the invoice and its payments when they are.
std::optional<SharesDue> sharesDueAgain(BusinessDocument& document, GXInvoice& extension,
                                        const std::vector<const CTransaction*>& referring, SpreadAgain when,
                                        const CTrnSItem* keep)
{
    const bool aPaymentLeft = when != SpreadAgain::WhereNoneReleases;
    BridgeDocument& books = document.bridgeDocument();
    if (!extension.transactionId()) return std::nullopt;
    std::shared_ptr<CTrnSItem> invoice = books.getTransactionForId(static_cast<ObjectIdT>(*extension.transactionId()));
    if (!invoice || invoice->mTransactionType() != kCustomerInvoice || invoice->mLocalAmount().value_or(0.0) <= 0.0 ||
        !invoiceCarriesVAT(document, *invoice))
        return std::nullopt;
    // The VAT each line of the invoice holds, by category.
    std::map<long, double> vat;
    for (const std::shared_ptr<CDebetItem>& line : invoice->mForList())
        if (const long category = line->account().value_or(0); isExpenseCategory(document, category))
            vat[category] += localAmountOf(line);
    // Its credit notes cancel it before any payment settles it: what they
    // cancel has its VAT taken back by their own lines.
    const double cancelled = cancelledAmong(referring);
    std::vector<std::shared_ptr<CTrnSItem>> payments;
    for (long id : extension.paymentTransactionIdArray()) {
        std::shared_ptr<CTrnSItem> payment = books.getTransactionForId(static_cast<ObjectIdT>(id));
        if (!payment || payment->mTransactionType() != kCustomerPayment ||
            payment->mReferenceObjectId() != invoice->getId() || payment->mForList().empty())
            continue;
        if (payment->mLocalAmount().value_or(0.0) == 0.0) return std::nullopt;
        payments.push_back(payment);
    }
    if (payments.empty()) return std::nullopt;
    const int decimals = homeCurrencyDecimals(document);
    const double unit = 1.0 / std::pow(10.0, decimals);
    const double rounding = unit * static_cast<double>(payments.size() + 1) + unit / 2.0;
    const double whole = invoice->mLocalAmount().value_or(0.0);
    // Shares are worked out in home amounts, each transaction at its own
    // day's rate, whatever currency it is typed in: a change of home currency
    // converts a payment's share of the VAT as it converts the invoice's VAT
    // line and total, so its share of what it settles is still what it
    // released. But where the invoice and all its payments are typed in one
    // other currency, what they settle is what that currency says: paid in
    // full there, or in home amounts, the two may disagree about which of
    // them settles it, and the payments are left as they are (a paid one
    // releases what is left, below).
    const bool cancelledWhole = cancelled >= whole - 0.005;
    // Those after the one that settles it, in both amounts, are beyond it and
    // release none of its VAT. One that does (the invoice booked again for
    // less than its first payment paid, while its currency is not home) has
    // the shares wrong whatever currency they are typed in: left as they are,
    // the last would take back what the first released beyond the invoice's
    // VAT, and move VAT between months.
    bool releasedBeyond = false;
    if (const std::optional<std::size_t> settling =
            settlingAsTypedAndAtHome(*invoice, referring, payments, whole - cancelled, unit / 2.0))
        for (std::size_t at = *settling + 1; at < payments.size(); ++at)
            for (const std::shared_ptr<CDebetItem>& line : payments[at]->mForList())
                if (vat.contains(line->account().value_or(0)) && CCurrency::RoundAmount(localAmountOf(line)) != 0.0)
                    releasedBeyond = true;
    if (aPaymentLeft && !cancelledWhole)
        if (const std::optional<OpenInOneCurrency> own = openInOneCurrency(*invoice, referring);
            own && own->currency != static_cast<ObjectIdT>(homeCurrencyId(document))) {
            double openAtHome = whole - cancelled;
            for (const std::shared_ptr<CTrnSItem>& payment : payments) openAtHome -= payment->mLocalAmount().value_or(0.0);
            if ((own->open < rounding || openAtHome < rounding) && !releasedBeyond) return std::nullopt;
        }
    // Refunds apart, the same: paid in full in that currency by its payments,
    // the one that settled it released what was left, and a refund typed in
    // another currency took back the VAT of what it gives back; reckoned in
    // home amounts, the payments would move VAT between them. A refund typed
    // in that currency too opens it again there: it is open, as above.
    if (aPaymentLeft && !cancelledWhole && !openInOneCurrency(*invoice, referring)) {
        std::vector<const CTransaction*> settling;
        for (const CTransaction* other : referring)
            if (other->Get_mTransactionType() != kCustomerPayment || other->Get_mLocalAmount() >= 0.0)
                settling.push_back(other);
        if (settling.size() != referring.size())
            if (const std::optional<OpenInOneCurrency> own = openInOneCurrency(*invoice, settling);
                own && own->currency != static_cast<ObjectIdT>(homeCurrencyId(document)) && own->open < rounding)
                return std::nullopt;
    }
    if (!releasedBeyond &&
        paidInFullAsTypedBeforeTheRest(*invoice, referring, payments, homeCurrencyId(document), unit / 2.0))
        return std::nullopt;
    double open = whole - cancelled;
    bool releasesAny = false, missesItsShare = false;
    for (const std::shared_ptr<CTrnSItem>& payment : payments) {
        const double paid = payment->mLocalAmount().value_or(0.0);
        const double settled = settledOfInvoice(open, paid, whole - cancelled, decimals);
        // Only the one that leaves nothing open takes what the others' shares
        // leave, a cent each; any other releases its own share, a cent off at
        // most where a change of home currency converted its line and the
        // invoice's: one that settled it before and settles less of it now
        // may miss by no more than that on a small invoice.
        const bool leavesNothingOpen = paid > 0.0 && paid > open - unit / 2.0 && whole - cancelled > -unit / 2.0;
        const double allowed = leavesNothingOpen ? rounding : unit + unit / 2.0;
        open -= paid;
        double released = 0.0, share = 0.0;
        for (const std::shared_ptr<CDebetItem>& line : payment->mForList())
            if (vat.contains(line->account().value_or(0))) {
                released += localAmountOf(line);
                if (CCurrency::RoundAmount(localAmountOf(line)) != 0.0) releasesAny = true;
            }
        for (const auto& [category, amount] : vat) share += shareOfAmount(-amount, settled, whole, decimals);
        if (payment.get() != keep && std::fabs(released - share) > allowed) missesItsShare = true;
    }
    if (aPaymentLeft ? !missesItsShare : releasesAny) return std::nullopt;
    // Paid in full, its VAT released whole, the payments after the last that
    // releases some releasing none: those were beyond it when linked, and a
    // change of home currency kept them so although the rates now have them
    // pay part of it. Spread again by home amounts, an unchanged sheet's OK
    // would move VAT into their months.
    if (when == SpreadAgain::WhereOneMisses && cancelled == 0.0 && open < unit / 2.0 &&
        releasedWholeBeforeTheRest(vat, payments, unit / 2.0))
        return std::nullopt;
    // Paid in full, the invoice holds none of its VAT: its payments release
    // all of it, whatever rates converted them. Open, each keeps its share
    // converted with it, and no month moves.
    if (when == SpreadAgain::WhereTheyWereRightBeforeTheChange && releasesAny && open > unit / 2.0)
        return std::nullopt;
    return SharesDue{invoice, std::move(payments), whole, cancelled};
}

// A category line of a payment as it is typed: its category, its currency
// and its amount there.
struct TypedLine {
    long category = 0;
    ObjectIdT currency = 0;
    double amount = 0.0;
};

// How a payment's lines of nothing count when its currency is picked: like
// any other line, or not at all until a line of something picked it.
enum class LinesOfNothing { PickTheCurrency, PickNothing };

// A payment whose lines on its accounts and whose category lines are all
// typed in one currency: that currency, the rate of the line that picked
// it (where it holds something), and its category lines.
struct TypedInOneCurrency {
    ObjectIdT currency = 0;
    double rate = 0.0;
    std::vector<std::pair<long, const CDebit*>> categoryLines;
};

std::optional<TypedInOneCurrency> typedInOneCurrency(const CTrnSItem& payment, LinesOfNothing nothing)
{
    std::optional<ObjectIdT> own;
    double rate = 0.0;
    bool oneCurrency = true;
    for (const LineItemArray& side : {payment.mFromList(), payment.mToList()})
        for (const std::shared_ptr<CDebetItem>& line : side) {
            const auto* held = dynamic_cast<const CDebit*>(line->getSourceItem());
            const bool something = held && std::fabs(held->Get_mAmount()) >= 0.005;
            if (!held || (own && *own != held->Get_mCurrency())) oneCurrency = false;
            else if (!own && (something || nothing == LinesOfNothing::PickTheCurrency)) {
                own = held->Get_mCurrency();
                if (something) rate = held->Get_mLocalAmount() / held->Get_mAmount();
            }
        }
    if (!oneCurrency || !own || payment.mForList().empty()) return std::nullopt;
    TypedInOneCurrency out{*own, rate, {}};
    for (const std::shared_ptr<CDebetItem>& line : payment.mForList()) {
        const auto* held = dynamic_cast<const CDebit*>(line->getSourceItem());
        if (!held || held->Get_mCurrency() != *own) return std::nullopt;
        out.categoryLines.emplace_back(line->account().value_or(0), held);
    }
    return out;
}

std::map<const CTrnSItem*, std::vector<TypedLine>> typedCategoryLines(
    BusinessDocument& document, const std::vector<std::shared_ptr<CTrnSItem>>& payments, const CTrnSItem* keep)
{
    const auto home = static_cast<ObjectIdT>(homeCurrencyId(document));
    std::map<const CTrnSItem*, std::vector<TypedLine>> out;
    for (const std::shared_ptr<CTrnSItem>& payment : payments) {
        if (payment.get() == keep) continue;
        const std::optional<TypedInOneCurrency> typed = typedInOneCurrency(*payment, LinesOfNothing::PickTheCurrency);
        if (!typed || typed->currency == home) continue;
        std::vector<TypedLine>& lines = out[payment.get()];
        for (const auto& [category, held] : typed->categoryLines)
            lines.push_back({category, held->Get_mCurrency(), held->Get_mAmount()});
    }
    return out;
}

// Payments typed in another currency than the new home one, their category
// lines typed in it too, whose shares a change of home currency spread
// again, keep what those lines held as typed: only their home values move.
// Typed anew in the new home currency, the spread would stay when the
// payments' currency is home again and nothing spreads them back (their
// invoice deleted meanwhile), and their months would read the shares of the
// other home currency at their day's rate. All of them or none: one typed
// anew beside others kept as typed would split the invoice's VAT two ways
// when their currency is home again. Only where the spread left each the
// same categories in the same order (a line it added or took away has
// nothing as typed to keep), and where no line would hold nothing as typed
// beside a value, or a value of the other sign: a value alone is what a
// rate difference books, and a change converts it as such.
void keepWhatTheLinesHoldAsTyped(const std::map<const CTrnSItem*, std::vector<TypedLine>>& typedBefore)
{
    for (const auto& [payment, typed] : typedBefore) {
        const LineItemArray lines = payment->mForList();
        if (lines.size() != typed.size()) return;
        for (std::size_t row = 0; row < lines.size(); ++row) {
            const auto* line = dynamic_cast<const CDebit*>(lines[row]->getSourceItem());
            if (lines[row]->account().value_or(0) != typed[row].category || !line) return;
            const bool nothingTyped = std::fabs(typed[row].amount) < 0.005;
            const bool nothingWorth = std::fabs(line->Get_mLocalAmount()) < 0.005;
            if (nothingTyped != nothingWorth ||
                (!nothingTyped && (typed[row].amount < 0.0) != (line->Get_mLocalAmount() < 0.0)))
                return;
        }
    }
    for (const auto& [payment, typed] : typedBefore) {
        const LineItemArray lines = payment->mForList();
        for (std::size_t row = 0; row < lines.size(); ++row)
            if (auto* line = dynamic_cast<CDebit*>(lines[row]->getSourceItem()))
                line->RetypeAmountInCurrency(typed[row].currency, typed[row].amount);
    }
}

// An invoice a change of home currency leaves paid in full, whose payments'
// releases were right before it: each keeps its release converted at its own
// day's rate, one that released none releases none, and the last that
// released some takes what is left of the invoice's VAT in the new home
// currency, its own line the rest of what it paid. Spread again by the new
// home amounts, a payment beyond the one that settled it at home would
// release a share, typed anew in the new home currency, and read that share
// converted when the former one is home again: its month moved with no word.
// A line typed in another currency keeps its amount as typed, so that home
// again it reads as before. Only where one released none; not with credit
// notes or refunds, nor where what is left would take the last one's release
// to nothing or past it: false then, and nothing is changed.
bool releasesKeepTheirConvertedParts(BusinessDocument& document, const SharesDue& due)
{
    if (due.cancelled != 0.0 || due.payments.empty()) return false;
    const int decimals = homeCurrencyDecimals(document);
    const double half = 0.5 / std::pow(10.0, decimals);
    const auto home = static_cast<ObjectIdT>(homeCurrencyId(document));
    std::map<long, double> vat;
    for (const std::shared_ptr<CDebetItem>& line : due.invoice->mForList())
        if (const long category = line->account().value_or(0); isExpenseCategory(document, category))
            vat[category] += localAmountOf(line);
    if (vat.empty()) return false;
    double open = due.whole;
    // What is left of each category's VAT, and the last line releasing it.
    std::map<long, double> left;
    for (const auto& [category, amount] : vat) left[category] = -amount;
    std::map<long, std::pair<CTrnSItem*, CDebit*>> lastOf;
    bool oneReleasedNone = false;
    for (const std::shared_ptr<CTrnSItem>& payment : due.payments) {
        const double paid = payment->mLocalAmount().value_or(0.0);
        if (paid <= 0.0) return false;
        open -= paid;
        const LineItemArray lines = payment->mForList();
        if (lines.empty() || vat.contains(lines.front()->account().value_or(0))) return false;
        bool releasesSome = false;
        for (std::size_t row = 1; row < lines.size(); ++row) {
            const long category = lines[row]->account().value_or(0);
            auto* line = dynamic_cast<CDebit*>(lines[row]->getSourceItem());
            if (!vat.contains(category) || !line) return false;
            // A release takes the invoice's VAT back: of the other sign.
            const double value = localAmountOf(lines[row]);
            if (std::fabs(value) < half) continue;
            if ((value < 0.0) == (vat[category] < 0.0)) return false;
            left[category] -= value;
            lastOf[category] = {payment.get(), line};
            releasesSome = true;
        }
        if (!releasesSome) oneReleasedNone = true;
    }
    // Where each released some, the shares spread again in the new home
    // amounts move no month that read nothing.
    if (open > half || !oneReleasedNone) return false;
    std::map<CDebit*, double> worth;
    std::set<CTrnSItem*> changed;
    for (const auto& [category, amount] : vat) {
        const auto last = lastOf.find(category);
        if (last == lastOf.end()) return false;
        if (std::fabs(left[category]) < half) continue;
        CDebit* line = last->second.second;
        const double value = roundedAmount(line->Get_mLocalAmount() + left[category], decimals) + 0.0;
        if (std::fabs(value) < half || (value < 0.0) == (amount < 0.0)) return false;
        worth[line] = value;
        changed.insert(last->second.first);
    }
    for (CTrnSItem* payment : changed) {
        const LineItemArray lines = payment->mForList();
        double others = 0.0;
        for (std::size_t row = 1; row < lines.size(); ++row) {
            auto* line = dynamic_cast<CDebit*>(lines[row]->getSourceItem());
            const auto now = worth.find(line);
            if (now != worth.end())
                line->Put_mAmounts(now->second, line->Get_mCurrency() == home ? now->second : line->Get_mAmount());
            others += (isExpenseCategory(document, lines[row]->account().value_or(0)) ? -1.0 : 1.0) *
                      line->Get_mLocalAmount();
        }
        auto* own = dynamic_cast<CDebit*>(lines.front()->getSourceItem());
        if (!own) continue;
        const double sign = isExpenseCategory(document, lines.front()->account().value_or(0)) ? -1.0 : 1.0;
        const double rest = roundedAmount(sign * (payment->mLocalAmount().value_or(0.0) - others), decimals) + 0.0;
        own->Put_mAmounts(rest, own->Get_mCurrency() == home ? rest : own->Get_mAmount());
        payment->linesChanged();
        payment->setModifiedThisSession(true);
    }
    return true;
}

// A customer invoice with VAT whose payments release none of it (they were
// linked while a credit note cancelled it, and settled nothing; the note is
// gone now), or, when one missing its share is asked for (one before
// them unlinked, deleted or cut, so that they settle more), miss their
// shares of what they settle now by more than rounding leaves (a cent a
// payment, one more for the invoice: a change of home currency converts
// each line on its own). Each is booked again, in the order they were
// linked, releasing its share of what it leaves open, the one that leaves
// nothing open what is left; a refund takes back the share of what it opens
// again. Its credit notes count before every payment: what they cancel,
// their own lines took the VAT of. Shares are worked out in home amounts,
// each transaction at its own day's rate, whatever currency it or its
// payments are typed in. `keep`, a payment back as it was booked, is left as
// it is, and the others count it as it is.
void paymentsReleaseTheirSharesAgain(BusinessDocument& document, GXInvoice& extension,
                                     const std::vector<const CTransaction*>& referring, SpreadAgain when,
                                     const CTrnSItem* keep = nullptr)
{
    std::optional<SharesDue> due = sharesDueAgain(document, extension, referring, when, keep);
    if (!due) return;
    const std::shared_ptr<CTrnSItem>& invoice = due->invoice;
    const std::vector<std::shared_ptr<CTrnSItem>>& payments = due->payments;
    if (when == SpreadAgain::WhereTheyWereRightBeforeTheChange && !keep &&
        releasesKeepTheirConvertedParts(document, *due)) {
        postLinkChange(document, *invoice);
        return;
    }
    // At a change of home currency, what each payment's category lines hold
    // in the currency they are typed in, where that is not the new home one.
    // Each of them, or none of them.
    std::map<const CTrnSItem*, std::vector<TypedLine>> typedBefore;
    if (when == SpreadAgain::WhereTheyWereRightBeforeTheChange) {
        typedBefore = typedCategoryLines(document, payments, keep);
        const auto spread = std::count_if(payments.begin(), payments.end(),
                                          [&](const std::shared_ptr<CTrnSItem>& payment) { return payment.get() != keep; });
        if (static_cast<std::ptrdiff_t>(typedBefore.size()) != spread) typedBefore.clear();
    }
    // First none releases anything, so that the one that settles the
    // invoice counts only what those before it release: all it pays is on
    // its own category.
    for (const std::shared_ptr<CTrnSItem>& payment : payments) {
        if (payment.get() == keep) continue;
        Array lines = paymentCategoryBookings(document, *invoice, payment->mForList().front()->account().value_or(0),
                                              0.0, nullptr);
        if (Dictionary* own = lines.empty() ? nullptr : lines.front().asDictionary())
            own->set("Amount", Value(CCurrency::RoundAmount((*own)["Amount"].toDouble() +
                                                            payment->mLocalAmount().value_or(0.0))));
        if (!lines.empty()) payment->updateDetailsWithDictionaries(payment->mForList(), &lines);
    }
    double open = due->whole - due->cancelled;
    for (const std::shared_ptr<CTrnSItem>& payment : payments) {
        if (payment.get() != keep)
            rebookLinkedPayment(document, *invoice, *payment, payment->mForList().front()->account().value_or(0),
                                open);
        open -= payment->mLocalAmount().value_or(0.0);
    }
    keepWhatTheLinesHoldAsTyped(typedBefore);
    postLinkChange(document, *invoice);
}

// Whether the invoice's credit notes cancel it whole as typed but, each
// converted at its own day's rate, only in part in home amounts (a note of
// today priced by a rate typed since the invoice), and its payments are
// typed in another currency than it (those typed in its own are reckoned
// there), none of them releasing any of its VAT. At a change of home
// currency they settle none of it still: spread over what the rates leave
// open, or taking that as the settling payment's, they would move the VAT
// of their own past months.
bool cancelledWholeOnlyAsTyped(BusinessDocument& document, ObjectIdT id,
                               const std::vector<const CTransaction*>& referring)
{
    std::shared_ptr<CTrnSItem> invoice = document.bridgeDocument().getTransactionForId(id);
    if (!invoice) return false;
    const double half = 0.5 / std::pow(10.0, homeCurrencyDecimals(document));
    if (cancelledAmong(referring) >= invoice->mLocalAmount().value_or(0.0) - half ||
        !cancelledWholeAsTyped(*invoice, referring, half) || openInOneCurrency(*invoice, referring))
        return false;
    std::set<long> vat;
    for (const std::shared_ptr<CDebetItem>& line : invoice->mForList())
        if (const long category = line->account().value_or(0); isExpenseCategory(document, category))
            vat.insert(category);
    std::map<long, double> released;
    for (const CTransaction* other : referring)
        if (other->Get_mTransactionType() == kCustomerPayment) addCategoryLines(*other, released);
    return std::none_of(released.begin(), released.end(), [&](const auto& category) {
        return vat.contains(category.first) && std::fabs(category.second) >= half;
    });
}

// The same for the customer invoices given, or all; `sharesAgain`: their
// payments in parts first release their shares again where none does, or,
// after `aPaymentLeft`, where any misses its share; `missedBefore`, where
// given, names the invoices taken as after `aPaymentLeft`: the others only
// where one misses its share and none releases any or they leave nothing
// open.
void releaseWhatTheyStillHold(BusinessDocument& document, const std::set<ObjectIdT>* invoices, bool withinRounding,
                              bool sharesAgain = false, bool aPaymentLeft = false,
                              const std::set<ObjectIdT>* missedBefore = nullptr)
{
    const auto referring = referringTransactions(document, invoices);
    const SpreadAgain usual = aPaymentLeft ? SpreadAgain::WhereOneMisses : SpreadAgain::WhereNoneReleases;
    for (const std::shared_ptr<GXInvoice>& extension : document.businessArrays().customerInvoiceArray)
        if (extension && extension->transactionId())
            if (auto found = referring.find(static_cast<ObjectIdT>(*extension->transactionId()));
                found != referring.end()) {
                const SpreadAgain when = !missedBefore || missedBefore->contains(found->first)
                                             ? usual
                                             : SpreadAgain::WhereTheyWereRightBeforeTheChange;
                // Cancelled whole as typed, its payments settle none of it
                // whatever the rates leave open in home amounts: at a change
                // of home currency, and at any later reckoning (its sheet
                // okayed) alike.
                if (when != SpreadAgain::WhereNoneReleases &&
                    cancelledWholeOnlyAsTyped(document, found->first, found->second))
                    continue;
                if (sharesAgain) paymentsReleaseTheirSharesAgain(document, *extension, found->second, when);
                releaseWhatItStillHolds(document, *extension, withinRounding, found->second);
            }
}

// The payment that settled an invoice at a change of home currency keeps
// its releases typed in the home currency of before and its own category
// typed in the new one. Home again in the one of before, the releases read
// as typed and the own line at its day's rate, and no longer makes up what
// it paid beside them; where its invoice still holds nothing, nothing books
// it again, nor where the invoice went meanwhile. It takes the rest again,
// typed in the home currency, as the settling payment's own line does. One
// with its own line alone takes what it paid: converted on its own at its
// day's rate, a cent could read as nothing while its accounts keep the cent.
void ownLinesTakeTheRest(BusinessDocument& document)
{
    BridgeDocument& books = document.bridgeDocument();
    const long home = homeCurrencyId(document);
    const double half = 0.5 / std::pow(10.0, homeCurrencyDecimals(document));
    const CNamedListArray* transactions = books.accounting()->Get_TransactionArray();
    for (ArrayIndexT i = 1; transactions && i <= static_cast<ArrayIndexT>(transactions->GetCount()); ++i) {
        const auto* booked = dynamic_cast<const CTransaction*>(transactions->ObjectAt(i));
        if (!booked || booked->Get_mTransactionType() != kCustomerPayment) continue;
        std::shared_ptr<CTrnSItem> payment = books.getTransactionForId(booked->Get_Id());
        if (!payment) continue;
        const LineItemArray lines = payment->mForList();
        if (lines.empty() || lines.front()->currencyId().value_or(home) == home) continue;
        auto* own = dynamic_cast<CDebit*>(lines.front()->getSourceItem());
        if (!own) continue;
        double others = 0.0;
        for (std::size_t row = 1; row < lines.size(); ++row)
            others += (isExpenseCategory(document, lines[row]->account().value_or(0)) ? -1.0 : 1.0) *
                      localAmountOf(lines[row]);
        const long category = lines.front()->account().value_or(0);
        // A single line holds what was paid as it is, whatever the kind of its category.
        const double sign = lines.size() >= 2 && isExpenseCategory(document, category) ? -1.0 : 1.0;
        const double rest =
            roundedAmount(sign * (payment->mLocalAmount().value_or(0.0) - others), homeCurrencyDecimals(document)) + 0.0;
        if (std::fabs(rest - own->Get_mLocalAmount()) < half) continue;
        own->Put_mAmounts(rest, own->Get_mAmount());
        own->RetypeAmountInCurrency(static_cast<ObjectIdT>(home), rest);
        payment->linesChanged();
        payment->setModifiedThisSession(true);
    }
}

// The payments of `held` typed in the new home currency whose category lines
// are still those noted before the change (as many, on the same categories)
// and are typed in it too: where `retype` agrees, their lines are typed in
// the home currency of before at what they were worth in it, their values
// in the new one as they are.
void retypeCategoryLinesInTheHomeOfBefore(
    BusinessDocument& document, const HomeValuesBeforeTheChange& before,
    const std::map<ObjectIdT, CategoryLinesAtHome>& held,
    const std::function<bool(const std::vector<const CDebit*>&, const CategoryLinesAtHome&)>& retype)
{
    const auto home = static_cast<ObjectIdT>(homeCurrencyId(document));
    if (!before.home || before.home == home) return;
    for (const auto& [id, was] : held) {
        if (was.typedIn != home) continue;
        std::shared_ptr<CTrnSItem> payment = document.bridgeDocument().getTransactionForId(id);
        if (!payment) continue;
        const LineItemArray lines = payment->mForList();
        if (lines.size() != was.lines.size()) continue;
        std::vector<const CDebit*> typed;
        for (std::size_t row = 0; row < lines.size(); ++row) {
            const auto* line = dynamic_cast<const CDebit*>(lines[row]->getSourceItem());
            if (!line || line->Get_mCurrency() != home || lines[row]->account().value_or(0) != was.lines[row].category)
                break;
            typed.push_back(line);
        }
        if (typed.size() != lines.size() || !retype(typed, was)) continue;
        for (std::size_t row = 0; row < lines.size(); ++row)
            if (auto* line = dynamic_cast<CDebit*>(lines[row]->getSourceItem()))
                line->RetypeAmountInCurrency(before.home, was.lines[row].atHome);
        payment->linesChanged();
        payment->setModifiedThisSession(true);
    }
}

// A customer payment typed, with its category lines, in the new home
// currency reads their amounts as typed now. Where a line was worth
// something else in the home currency of before than its amount converts to
// (its shares spread again when that one was made home), that value would be
// gone: with the one of before home again, the line would read its amount
// converted, and where nothing spreads the shares back (the invoice deleted
// meanwhile) its month moves with no word. Such a payment's category lines
// are typed in the home currency of before at what they were worth in it,
// their values in the new one as they are. Not where a line would hold
// nothing as typed beside a value, or a value of the other sign: a value
// alone is what a rate difference books, and a change converts it as such.
void categoryLinesKeepTheirHomeValuesOfBefore(BusinessDocument& document, const HomeValuesBeforeTheChange& before)
{
    const double unit = 1.0 / std::pow(10.0, homeCurrencyDecimals(document));
    retypeCategoryLinesInTheHomeOfBefore(
        document, before, before.payments,
        [&](const std::vector<const CDebit*>& held, const CategoryLinesAtHome& was) {
            bool lost = false;
            for (std::size_t row = 0; row < held.size(); ++row) {
                const CategoryLinesAtHome::Line& line = was.lines[row];
                const bool nothingTyped = std::fabs(line.atHome) < unit / 2.0;
                const bool nothingWorth = std::fabs(held[row]->Get_mLocalAmount()) < unit / 2.0;
                if (nothingTyped != nothingWorth ||
                    (!nothingTyped && (line.atHome < 0.0) != (held[row]->Get_mLocalAmount() < 0.0)))
                    return false;
                if (std::fabs(roundedAmount(line.typed * was.rate, homeCurrencyDecimals(document)) - line.atHome) >=
                    unit / 2.0)
                    lost = true;
            }
            return lost;
        });
}

// The category lines of a payment whose accounts are all typed in `home`
// and whose category lines are all typed in one other currency (an earlier
// change typed them there to keep their values in it).
std::optional<CategoryLinesAtHome> categoryLinesTypedApart(const CTrnSItem& payment, ObjectIdT home)
{
    bool any = false;
    for (const LineItemArray& side : {payment.mFromList(), payment.mToList()})
        for (const std::shared_ptr<CDebetItem>& line : side) {
            const auto* held = dynamic_cast<const CDebit*>(line->getSourceItem());
            if (!held || held->Get_mCurrency() != home) return std::nullopt;
            any = true;
        }
    if (!any || payment.mForList().empty()) return std::nullopt;
    CategoryLinesAtHome out;
    for (const std::shared_ptr<CDebetItem>& line : payment.mForList()) {
        const auto* held = dynamic_cast<const CDebit*>(line->getSourceItem());
        if (!held || held->Get_mCurrency() == home || (out.typedIn && out.typedIn != held->Get_mCurrency()))
            return std::nullopt;
        out.typedIn = held->Get_mCurrency();
        out.lines.push_back({line->account().value_or(0), held->Get_mAmount(), held->Get_mLocalAmount()});
    }
    return out;
}

// A customer payment typed in the home currency of before, whose category
// lines an earlier change typed in the new one to keep what they were worth
// there, has them typed in its own currency again, at what they were worth
// in it, reading their amounts of the new home currency as they are. Left
// typed in the new home currency, their values in the payment's currency
// would be gone: home again in it, they would read converted from rounded
// cents, and an invoice the payment paid in full would keep a cent of VAT
// open after a second trip where the first left none.
void categoryLinesBackInTheirPaymentsCurrency(BusinessDocument& document, const HomeValuesBeforeTheChange& before)
{
    const double half = 0.5 / std::pow(10.0, homeCurrencyDecimals(document));
    retypeCategoryLinesInTheHomeOfBefore(
        document, before, before.typedApart, [&](const std::vector<const CDebit*>&, const CategoryLinesAtHome& was) {
            return std::ranges::all_of(was.lines, [&](const CategoryLinesAtHome::Line& line) {
                const bool nothingTyped = std::fabs(line.typed) < half;
                const bool nothingWorth = std::fabs(line.atHome) < half;
                return nothingTyped == nothingWorth && (nothingTyped || (line.typed < 0.0) == (line.atHome < 0.0));
            });
        });
}

} // namespace

HomeValuesBeforeTheChange homeValuesBeforeTheChange(BusinessDocument& document)
{
    BridgeDocument& books = document.bridgeDocument();
    HomeValuesBeforeTheChange out;
    out.home = static_cast<ObjectIdT>(homeCurrencyId(document));
    const CNamedListArray* transactions = books.accounting()->Get_TransactionArray();
    for (ArrayIndexT i = 1; transactions && i <= static_cast<ArrayIndexT>(transactions->GetCount()); ++i) {
        const auto* booked = dynamic_cast<const CTransaction*>(transactions->ObjectAt(i));
        if (!booked || booked->Get_mTransactionType() != kCustomerPayment) continue;
        std::shared_ptr<CTrnSItem> payment = books.getTransactionForId(booked->Get_Id());
        if (!payment || payment->mForList().empty()) continue;
        if (std::optional<CategoryLinesAtHome> apart = categoryLinesTypedApart(*payment, out.home)) {
            out.typedApart[booked->Get_Id()] = std::move(*apart);
            continue;
        }
        // A line of nothing has no rate to give: it picks no currency.
        const std::optional<TypedInOneCurrency> typed = typedInOneCurrency(*payment, LinesOfNothing::PickNothing);
        if (!typed || typed->currency == out.home) continue;
        CategoryLinesAtHome atHome{typed->currency, typed->rate, {}};
        for (const auto& [category, held] : typed->categoryLines)
            atHome.lines.push_back({category, held->Get_mAmount(), held->Get_mLocalAmount()});
        out.payments[booked->Get_Id()] = std::move(atHome);
    }
    return out;
}

std::set<ObjectIdT> invoicesWhosePaymentsMissTheirShares(BusinessDocument& document)
{
    std::set<ObjectIdT> missing;
    const auto referring = referringTransactions(document, nullptr);
    for (const std::shared_ptr<GXInvoice>& extension : document.businessArrays().customerInvoiceArray)
        if (extension && extension->transactionId())
            if (auto found = referring.find(static_cast<ObjectIdT>(*extension->transactionId()));
                found != referring.end() &&
                sharesDueAgain(document, *extension, found->second, SpreadAgain::WhereOneMisses, nullptr))
                missing.insert(found->first);
    return missing;
}

// Paid in full at home by its payments, each releasing its share, an
// invoice a refund linked after them opens again takes back the VAT of what
// the refund opens. In the home currency of before, the same payments may
// have paid beyond it, and the refund only given back what was paid beyond,
// releasing nothing: converted at their days' rates, the refund now opens
// what they paid exactly, and left as it was the VAT category would hold
// nothing of what is open. (The invoice's sheet okayed unchanged reckons it
// so too: without this, a look at the invoice would move the figures.)
void refundsTakeBackWhatTheyOpenAgain(BusinessDocument& document)
{
    BridgeDocument& books = document.bridgeDocument();
    const double unit = 1.0 / std::pow(10.0, homeCurrencyDecimals(document));
    const auto referring = referringTransactions(document, nullptr);
    for (const std::shared_ptr<GXInvoice>& extension : document.businessArrays().customerInvoiceArray) {
        if (!extension || !extension->transactionId()) continue;
        const auto found = referring.find(static_cast<ObjectIdT>(*extension->transactionId()));
        if (found == referring.end()) continue;
        std::shared_ptr<CTrnSItem> invoice = books.getTransactionForId(found->first);
        if (!invoice || invoice->mTransactionType() != kCustomerInvoice || !invoiceCarriesVAT(document, *invoice))
            continue;
        const double whole = invoice->mLocalAmount().value_or(0.0);
        // Credit notes take back VAT of their own; in one currency with its
        // payments, what it settles is reckoned as typed elsewhere.
        if (whole <= 0.0 || cancelledAmong(found->second) != 0.0 || openInOneCurrency(*invoice, found->second))
            continue;
        std::vector<std::shared_ptr<CTrnSItem>> payments, refunds;
        bool inOrder = true;
        for (long id : extension->paymentTransactionIdArray()) {
            std::shared_ptr<CTrnSItem> payment = books.getTransactionForId(static_cast<ObjectIdT>(id));
            if (!payment || payment->mTransactionType() != kCustomerPayment ||
                payment->mReferenceObjectId() != invoice->getId() || payment->mForList().empty())
                continue;
            const double paid = payment->mLocalAmount().value_or(0.0);
            if (paid < 0.0) refunds.push_back(payment);
            else if (!refunds.empty()) inOrder = false;
            else payments.push_back(payment);
        }
        if (!inOrder || payments.empty() || refunds.empty()) continue;
        std::map<long, double> held;
        for (const std::shared_ptr<CDebetItem>& line : invoice->mForList())
            if (const long category = line->account().value_or(0); isExpenseCategory(document, category))
                held[category] += localAmountOf(line);
        double paid = 0.0;
        for (const std::shared_ptr<CTrnSItem>& payment : payments) {
            paid += payment->mLocalAmount().value_or(0.0);
            for (const std::shared_ptr<CDebetItem>& line : payment->mForList())
                if (const auto category = held.find(line->account().value_or(0)); category != held.end())
                    category->second += localAmountOf(line);
        }
        double refunded = 0.0;
        bool releaseNone = true;
        for (const std::shared_ptr<CTrnSItem>& refund : refunds) {
            refunded -= refund->mLocalAmount().value_or(0.0);
            for (const std::shared_ptr<CDebetItem>& line : refund->mForList())
                if (held.contains(line->account().value_or(0)) && std::fabs(localAmountOf(line)) >= unit / 2.0)
                    releaseNone = false;
        }
        // Paid in full and no further by the payments, and opened again by
        // the refunds.
        if (!releaseNone || std::fabs(paid - whole) >= unit / 2.0 || whole - paid + refunded < unit / 2.0) continue;
        // All the VAT released by them, within a cent a line. Where they
        // release less, the last, which settled it, releases what is left,
        // in home values only. Typed in the home currency of before (a
        // refund there had their shares spread again), their releases, each
        // converted at its day's rate, no longer add up to the VAT here;
        // what the lines hold as typed stays, so that currency reads them as
        // it did when it is home again. Left short, the refunds would take
        // back the VAT of what they open from too little, and a second trip
        // would hold other than the first.
        const double rounding = unit * static_cast<double>(payments.size() + 1) + unit / 2.0;
        const bool releasedInFull =
            std::none_of(held.begin(), held.end(), [&](const auto& category) { return std::fabs(category.second) > rounding; });
        if (!releasedInFull) {
            // Only VAT still held, less than the invoice's: never what
            // payments released beyond it.
            std::map<long, double> vat;
            for (const std::shared_ptr<CDebetItem>& line : invoice->mForList())
                if (const long category = line->account().value_or(0); held.contains(category))
                    vat[category] += localAmountOf(line);
            const bool stillHeld = std::all_of(held.begin(), held.end(), [&](const auto& category) {
                return std::fabs(category.second) <= rounding ||
                       ((category.second < 0.0) == (vat[category.first] < 0.0) &&
                        std::fabs(category.second) < std::fabs(vat[category.first]) + unit / 2.0);
            });
            CTrnSItem& settling = *payments.back();
            const long own = settling.mForList().front()->account().value_or(0);
            if (!stillHeld || held.contains(own) || !releasesAtHomeValuesOnly(document, settling, held, own)) continue;
        }
        bool rebooked = !releasedInFull;
        for (const std::shared_ptr<CTrnSItem>& refund : refunds)
            if (!releasesItsShareNow(document, *invoice, *refund)) {
                rebookLinkedPayment(document, *invoice, *refund, refund->mForList().front()->account().value_or(0));
                rebooked = true;
            }
        if (rebooked) postLinkChange(document, *invoice);
    }
}

namespace {

// A customer payment typed in the home currency that pays in part an
// invoice typed in it too releases its share of the VAT by what it paid, as
// its link had it do. Linked while another currency was home, its category
// lines are typed in that one: converted at their day's rate they release
// what its share was worth there, not its share here, and the VAT category
// holds other than the VAT of what is open (0.41 of an invoice's 0.53 for
// 0.27, the payment's 0.08 of dollars read as 0.12 euros). Only the home
// values move: the lines keep what they hold in the currency they are typed
// in, so that the other home reads them as before.
void partPaymentsReleaseTheirShareAtHome(BusinessDocument& document)
{
    BridgeDocument& books = document.bridgeDocument();
    const auto home = static_cast<ObjectIdT>(homeCurrencyId(document));
    const int decimals = homeCurrencyDecimals(document);
    const double unit = 1.0 / std::pow(10.0, decimals);
    const double half = unit / 2.0;
    for (const auto& [id, referring] : referringTransactions(document, nullptr)) {
        std::shared_ptr<CTrnSItem> invoice = books.getTransactionForId(id);
        if (!invoice || invoice->mTransactionType() != kCustomerInvoice || !invoiceCarriesVAT(document, *invoice))
            continue;
        const std::optional<OpenInOneCurrency> own = openInOneCurrency(*invoice, referring);
        const double whole = invoice->mLocalAmount().value_or(0.0);
        if (!own || own->currency != home || whole <= 0.0) continue;
        // Payments alone, that leave it open: a refund, a credit note or
        // the payment that settles it reckon their shares otherwise.
        double paid = 0.0;
        bool paymentsAlone = true;
        for (const CTransaction* other : referring) {
            if (other->Get_mTransactionType() != kCustomerPayment || other->Get_mLocalAmount() <= 0.0)
                paymentsAlone = false;
            paid += other->Get_mLocalAmount();
        }
        const double rounding = unit * static_cast<double>(referring.size() + 1) + half;
        if (!paymentsAlone || paid > whole - rounding) continue;
        std::map<long, double> vat;
        for (const std::shared_ptr<CDebetItem>& line : invoice->mForList())
            if (const long category = line->account().value_or(0); isExpenseCategory(document, category))
                vat[category] += localAmountOf(line);
        if (vat.empty()) continue;
        bool changed = false;
        for (const CTransaction* other : referring) {
            std::shared_ptr<CTrnSItem> payment = books.getTransactionForId(other->Get_Id());
            if (!payment) continue;
            // Only lines typed apart from the home currency: those typed in
            // it hold their share as the link booked it.
            bool apart = true;
            for (const std::shared_ptr<CDebetItem>& line : payment->mForList())
                if (const auto* held = dynamic_cast<const CDebit*>(line->getSourceItem());
                    !held || held->Get_mCurrency() == home)
                    apart = false;
            if (apart && releaseItsShareOfTheVAT(document, *payment, vat, other->Get_mLocalAmount(), whole))
                changed = true;
        }
        if (changed) postLinkChange(document, *invoice);
    }
}

} // namespace

void releasesAddUpInTheNewHomeCurrency(BusinessDocument& document, const std::set<ObjectIdT>& missedBefore,
                                       const HomeValuesBeforeTheChange& valuesBefore)
{
    BusinessArrays& arrays = document.businessArrays();
    for (const auto* invoices : {&arrays.customerInvoiceArray, &arrays.supplierInvoiceArray})
        for (const std::shared_ptr<GXInvoice>& extension : *invoices)
            if (extension && extension->transactionId())
                if (std::shared_ptr<CTrnSItem> invoice = document.bridgeDocument().getTransactionForId(
                        static_cast<ObjectIdT>(*extension->transactionId())))
                    homeTotalIsWhatItsTotalLineHolds(*invoice);
    categoryLinesKeepTheirHomeValuesOfBefore(document, valuesBefore);
    categoryLinesBackInTheirPaymentsCurrency(document, valuesBefore);
    // Typed in the new home currency, an invoice booked anew while it was
    // not could not have its payments share its VAT then: they do now. Those
    // that released their shares in the home currency of before keep them,
    // each converted at its own payment's rate as every line is: spread
    // again over the new home amounts, where the invoice and its payments
    // convert at rates of other days, they would move VAT between months,
    // and differently each way.
    releaseWhatTheyStillHold(document, nullptr, true, true, true, &missedBefore);
    refundsTakeBackWhatTheyOpenAgain(document);
    partPaymentsReleaseTheirShareAtHome(document);
    ownLinesTakeTheRest(document);
}

void invoicesLostOrRegainedAReference(BusinessDocument& document, const std::set<ObjectIdT>& invoices)
{
    if (!invoices.empty()) releaseWhatTheyStillHold(document, &invoices, false, true);
}

void invoicesLostAReference(BusinessDocument& document, const std::set<ObjectIdT>& invoices)
{
    if (!invoices.empty()) releaseWhatTheyStillHold(document, &invoices, false, true, true);
}

namespace {

// Those left on an invoice that lost a payment for good, typed in the
// invoice's currency, no longer pay it in full there, though their days'
// rates may make them worth all of it at home: the one that settled it would
// go on taking back what the one gone released beyond the invoice's VAT, as
// when the two were together. Each releases its share by what it pays as
// typed, as a change of home currency has it do. A Cut is not for good:
// Paste brings the payment back, and the invoice reads as before.
void paymentsLeftReleaseByWhatIsOpenAsTyped(BusinessDocument& document, const std::set<ObjectIdT>& invoices)
{
    const auto referring = referringTransactions(document, &invoices);
    const double unit = 1.0 / std::pow(10.0, homeCurrencyDecimals(document));
    // Only the invoices given: an unlink or a deletion stays the same size
    // whatever the number of invoices in the books.
    for (const auto& [id, payments] : referring)
        if (std::shared_ptr<CTrnSItem> invoice = document.bridgeDocument().getTransactionForId(id);
            invoice && invoice->mTransactionType() == kCustomerInvoice &&
            openInItsOwnCurrency(*invoice, payments, unit * static_cast<double>(payments.size() + 1) + unit / 2.0))
            releasesByWhatIsOpenAsTyped(document, *invoice, payments);
}

} // namespace

void invoicesLostAPaymentForGood(BusinessDocument& document, const std::set<ObjectIdT>& invoices)
{
    if (invoices.empty()) return;
    invoicesLostAReference(document, invoices);
    paymentsLeftReleaseByWhatIsOpenAsTyped(document, invoices);
}

void paymentsOfACreditNoteTakeTheirSharesAgain(BusinessDocument& document, CTrnSItem& note)
{
    if (note.mTransactionType() != kCustomerInvoice || note.mLocalAmount().value_or(0.0) >= 0.0) return;
    std::shared_ptr<GXInvoice> extension = extensionOf(document, note);
    if (!extension) return;
    bool rebooked = false;
    for (long id : extension->paymentTransactionIdArray()) {
        std::shared_ptr<CTrnSItem> payment = document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(id));
        if (!payment || payment->mTransactionType() != kCustomerPayment ||
            payment->mReferenceObjectId() != note.getId() || payment->mForList().empty())
            continue;
        // Okayed unchanged, the note leaves its payments as they are.
        if (releasesItsShareNow(document, note, *payment)) continue;
        rebookLinkedPayment(document, note, *payment, payment->mForList().front()->account().value_or(0));
        rebooked = true;
    }
    if (rebooked) postLinkChange(document, note);
}

void paymentsReleaseTheirSharesInOrder(BusinessDocument& document, ObjectIdT invoice, const CTrnSItem& back)
{
    const std::set<ObjectIdT> only{invoice};
    const auto referring = referringTransactions(document, &only);
    const auto found = referring.find(invoice);
    if (found == referring.end()) return;
    for (const std::shared_ptr<GXInvoice>& extension : document.businessArrays().customerInvoiceArray)
        if (extension && extension->transactionId() == std::optional<long>(invoice)) {
            paymentsReleaseTheirSharesAgain(document, *extension, found->second, SpreadAgain::WhereOneMisses, &back);
            // Paid in full, what its VAT lines hold beside them all the same
            // goes back to the other that settles it (its Cut had that one
            // release all of it): the one back stays as booked.
            releaseWhatItStillHolds(document, *extension, false, found->second, &back);
        }
}

namespace {

// A payment taken off its invoice releases none of the invoice's VAT any
// more: its amount goes on its own category, as a split's unlinked leftover
// does.
void releasesNoneOfTheInvoicesVAT(BusinessDocument& document, CTrnSItem& payment)
{
    if (const LineItemArray categories = payment.mForList();
        payment.mTransactionType() == kCustomerPayment && categories.size() >= 2) {
        Array single{lineDictionary(kCategoryLine, categories.front()->account().value_or(0), homeCurrencyId(document),
                                    payment.mLocalAmount().value_or(0.0))};
        payment.updateDetailsWithDictionaries(payment.mForList(), &single);
    }
}

} // namespace

int unlinkPayment(BusinessDocument& document, CTrnSItem& invoice, CTrnSItem& payment)
{
    std::shared_ptr<GXInvoice> extension = extensionOf(document, invoice);
    if (extension)
        std::erase(extension->paymentTransactionIdArray(), static_cast<long>(payment.getId().value_or(-1)));
    releasesNoneOfTheInvoicesVAT(document, payment);
    payment.setMReferenceObjectId(std::nullopt);
    invoice.setUnaccountedForAmount();
    // The payments after it settle more now, one that paid beyond may be
    // the one that settles it.
    if (const std::optional<ObjectIdT> id = invoice.getId()) invoicesLostAReference(document, {*id});
    postLinkChange(document, invoice);
    return 1;
}

void unlinkPaymentsOfInvoice(BusinessDocument& document, CTrnSItem& invoice)
{
    // Left releasing the VAT of an invoice they no longer settle, its VAT
    // category would read less than the VAT of what is open; and a change of
    // home currency would value those releases at their own days' rates, no
    // longer as what the invoice's VAT line holds, moving past months.
    if (std::shared_ptr<GXInvoice> extension = extensionOf(document, invoice); extension && invoice.getId())
        for (long id : extension->paymentTransactionIdArray())
            if (std::shared_ptr<CTrnSItem> payment =
                    document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(id));
                payment && payment->mReferenceObjectId() == invoice.getId())
                releasesNoneOfTheInvoicesVAT(document, *payment);
    invoice.unlinkLinkedTransactions();
    postLinkChange(document, invoice);
}

bool unlinkThisPaymentFromInvoice(BusinessDocument& document, CTrnSItem& payment)
{
    const long reference = payment.mReferenceObjectId().value_or(-1);
    if (reference <= 0) return false;
    std::shared_ptr<CTrnSItem> invoice = document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(reference));
    if (!invoice) return false;
    unlinkPayment(document, *invoice, payment);
    // Unlinked by hand it is off the invoice for good, as when deleted.
    if (const std::optional<ObjectIdT> id = invoice->getId()) paymentsLeftReleaseByWhatIsOpenAsTyped(document, {*id});
    return true;
}

long splitPayment(BusinessDocument& document, CTrnSItem& payment, const arguments::SplitPaymentArguments& arguments)
{
    const double original = arguments.originalAmount.value_or(0.0);
    if (original == 0.0) return -1;
    // A payment has one line on each side; scaling a transaction of more
    // (a share's purchase, say) would leave its sides unbalanced.
    if (payment.mFromList().size() != 1 || payment.mToList().size() != 1) return -1;
    // The two parts are whole cents that add up to the payment: each scaled
    // and rounded on its own could both round down (or up) from half a cent.
    const double total = payment.mTotalAmount().value_or(0.0);
    const double kept = CCurrency::RoundAmount(total * arguments.splitAmount.value_or(0.0) / original);
    const double rest = CCurrency::RoundAmount(total - kept);
    // A part that rounds to nothing would be a payment of nothing, which its
    // own sheet refuses.
    if (kept == 0.0 || rest == 0.0) return -1;
    const double factor = kept / total;
    const double leftoverFactor = rest / total;
    const std::vector<std::pair<double, double>> whole = lineValuesOf(payment);
    const double wholeLocal = payment.mLocalAmount().value_or(0.0);
    std::vector<std::optional<double>> wholeCounted;
    for (CDebit* line : accountLinesOf(payment)) wholeCounted.push_back(countedByForeignAccount(line));
    std::shared_ptr<CTrnSItem> leftover = unlinkedCopyOf(document, payment);
    if (!leftover) return -1;
    leftover->setMTransactionType(payment.mTransactionType());
    leftover->setMReferenceObjectId(-1);
    leftover->setMDate(payment.mDate());
    leftover->applyFactor(leftoverFactor);
    if (!document.performLinkTransaction(*leftover)) {
        document.bridgeDocument().deleteObject(leftover);
        return -1;
    }
    payment.applyFactor(factor);
    leftoverTakesTheRest(*leftover, payment, whole, total, wholeLocal);
    leftoverKeepsWhatTheAccountsCounted(*leftover, payment, wholeCounted);
    rebookSplitOfLinkedPayment(document, payment, *leftover);
    leftover->setNewThisSession(true);
    payment.setModifiedThisSession(true);
    NotificationCenter& centre = document.bridgeDocument().notificationCenter();
    centre.post(GXCTransactionCreatedNotification, leftover);
    centre.post(GXCCustomerPaymentCreatedNotification, leftover);
    return leftover->getId().value_or(-1);
}

std::vector<std::shared_ptr<CTrnSItem>> searchInvoiceForPayment(BusinessDocument& document, CTrnSItem& payment)
{
    std::vector<std::shared_ptr<CTrnSItem>> candidates;
    const std::string wanted(trimmedReference(payment.mDocumentRef().value_or(std::string())));
    const std::string paymentName = payment.getName();
    BridgeDocument& books = document.bridgeDocument();
    const CNamedListArray* transactions = books.accounting()->Get_TransactionArray();
    for (ArrayIndexT i = 1; transactions && i <= static_cast<ArrayIndexT>(transactions->GetCount()); ++i) {
        std::shared_ptr<CTrnSItem> item = books.dataItemController().transactionItemForTrnS(transactions->ObjectAt(i));
        if (!item) continue;
        const std::string reference = item->paymentReference().value_or(std::string());
        if (!reference.empty() && trimmedReference(reference) == wanted) {
            candidates.push_back(item);
            continue;
        }
        const std::string documentReference = item->mDocumentRef().value_or(std::string());
        const std::string_view number = trimmedReference(documentReference);
        if (!number.empty() && paymentName.find(number) != std::string::npos) candidates.push_back(item);
    }
    return candidates;
}

} // namespace ch::business
