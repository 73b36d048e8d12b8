/*
 * Works out proposals for new invoice numbers, due dates and structured references, finds or makes
 * an invoice transaction's extension, and prunes the customer extension array. Customer invoice
 * numbers are read back from the document reference of each extension's transaction, so both
 * numbering schemes depend on that reference being set. Extensions are created at the front of
 * their array, and lookup returns the first match, which is the newest one if several share a
 * transaction.
 */
#include "business/InvoiceNumbers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>

#include "bridge/BridgeDocument.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CTrnSItem.h"
#include "bridge/DeveloperLog.h"
#include "business/BusinessArrays.h"
#include "business/BusinessDocument.h"
#include "model/CDocAccounting.h"
#include "model/CTransactionArray.h"
#include "model/foundation/CDate.h"
#include "model/foundation/DateYears.h"
#include "platform/core/user_defaults.h"

namespace ch::business {

namespace {

constexpr int kCustomerInvoice = 4;
constexpr int kSupplierInvoice = 5;

// No reference when the extension has no transaction id or that transaction is not in the
// document.
std::optional<std::string> documentReferenceOf(BusinessDocument& document, const GXInvoice& invoice)
{
    if (!invoice.transactionId()) return std::nullopt;
    std::shared_ptr<CTrnSItem> transaction =
        document.bridgeDocument().getTransactionForId(static_cast<ObjectIdT>(*invoice.transactionId()));
    return transaction ? transaction->mDocumentRef() : std::nullopt;
}

// Blanks skipped, an optional sign, then digits.
std::optional<std::int64_t> leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Once one more digit could overflow, reading stops and the digits read so far are kept.
        if (value > (INT64_MAX - 9) / 10) break;
        value = value * 10 + (text[i] - '0');
    }
    // A sign with no digits, or text with no digits, gives nothing: "  -12abc" gives -12, "abc"
    // gives none.
    if (i == digitsStart) return std::nullopt;
    return negative ? -value : value;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool allDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

// The key switches between one running series over all customer invoices and a separate series for
// each accounting year.
std::string calculateInvoiceNumberForDate(BusinessDocument& document, DateT date)
{
    if (UserDefaults::standard().boolForKey(kContinuousInvoiceNumbersKey))
        return getMaximumInvoiceNumber(document);
    return getMaximumInvoiceNumberForYear(document, date);
}

std::string getMaximumInvoiceNumber(BusinessDocument& document)
{
    // Only references that start with an integer take part; a number such as "A12" is skipped.
    std::optional<std::int64_t> largest;
    for (const std::shared_ptr<GXInvoice>& invoice : document.businessArrays().customerInvoiceArray) {
        if (!invoice) continue;
        const std::optional<std::string> reference = documentReferenceOf(document, *invoice);
        const std::optional<std::int64_t> number = reference ? leadingInteger(*reference) : std::nullopt;
        if (number && (!largest || *number > *largest)) largest = number;
    }
    // A yearly number such as "2024000017" counts as one integer here, so the proposal is
    // 2024000018.
    return largest ? std::to_string(*largest + 1) : std::string("1");
}

long accountingYearNumber(BusinessDocument& document, DateT date, DateT* first, DateT* last)
{
    CPrfRItem* settings = document.preferenceItem();
    long startMonth = settings ? settings->mCurrentYearStart() : 1;
    // A missing or out-of-range start month falls back to January.
    if (startMonth < 1 || startMonth > 12) startMonth = 1;
    // Dates are YYYYMMDD. With a July start and 15 March 2024 (20240315), start is first set to
    // 20240701.
    DateT start = static_cast<DateT>(CDate::GetYearFromDateT(date) * 10000 + startMonth * 100 + 1);
    // That start falls after the date, so the year began a year earlier, on 20230701, and it ends
    // on 20240630.
    if (start > date) start = CDate::AddYearsTo(start, -1);
    if (first) *first = start;
    if (last) *last = CDate::AddDaysTo(CDate::AddYearsTo(start, 1), -1);
    // A year starting in July or later is named after the calendar year it ends in: here 2023 + 1
    // = 2024.
    return CDate::GetYearFromDateT(start) + (startMonth >= 7 ? 1 : 0);
}

std::string getMaximumInvoiceNumberForYear(BusinessDocument& document, DateT date)
{
    const std::string yearText = std::to_string(accountingYearNumber(document, date));
    std::int64_t counter = 0;
    // Every number of the series counts, whatever its invoice's date: an
    // invoice dated in the old year may carry the new year's number (written
    // in January for December), and its number must not come back.
    for (const std::shared_ptr<GXInvoice>& invoice : document.businessArrays().customerInvoiceArray) {
        if (!invoice) continue;
        const std::optional<std::string> reference = documentReferenceOf(document, *invoice);
        if (!reference) continue;
        const std::string_view number = trimmed(*reference);
        // Only ten-digit, all-digit numbers that begin with the year's number belong to the
        // series; hand-typed forms are ignored.
        if (number.size() != 10 || !allDigits(number) || number.substr(0, yearText.size()) != yearText) continue;
        // The last six digits are the counter: "2024000017" gives 17.
        counter = std::max<std::int64_t>(counter, std::stoll(std::string(number.substr(4))));
    }
    char next[32];
    // The next counter is padded to six digits, so 17 becomes "2024000018" and an empty year
    // starts at "2024000001".
    std::snprintf(next, sizeof next, "%06lld", static_cast<long long>(counter + 1));
    return yearText + next;
}

DateT calculateDueDate(DateT invoiceDate)
{
    const UserDefaults& defaults = UserDefaults::standard();
    const long period = defaults.integerForKey(kPaymentPeriodKey);
    DateT date = invoiceDate;
    // Counting from the month's end: an invoice of 15 March with 30 days is due 30 April.
    if (defaults.boolForKey(kPaymentPeriodStartsAtMonthEndKey)) date = CDate::GetLastDayOfMonth(date);
    date = defaults.boolForKey(kPaymentPeriodExpressedInMonthsKey) ? CDate::AddMonthsToDateT(date, period)
                                                                   : CDate::AddDaysTo(date, period);
    // Near the end of the books' last year the period would run past it: the
    // invoice is due on the last day the books hold.
    if (isBookDate(invoiceDate) && date > kLastDateNumber) return static_cast<DateT>(kLastDateNumber);
    return date;
}

std::string structuredReferenceForNumber(std::string_view number)
{
    if (number.size() > 10 || !allDigits(number)) return std::string();
    const std::int64_t value = std::stoll(std::string(number));
    // A multiple of 97 would give check 0, which is written as 97 instead.
    const std::int64_t check = value % 97 == 0 ? 97 : value % 97;
    char checkDigits[4];
    std::snprintf(checkDigits, sizeof checkDigits, "%02lld", static_cast<long long>(check));
    std::string digits = std::string(number) + checkDigits;
    // Example: "1" has check 01, giving "101", padded to "000000000101" and written
    // "+++000/0000/00101+++".
    if (digits.size() < 12) digits.insert(0, 12 - digits.size(), '0');
    return "+++" + digits.substr(0, 3) + "/" + digits.substr(3, 4) + "/" + digits.substr(7) + "+++";
}

std::string cleanStructuredReference(std::string_view reference)
{
    std::string clean;
    for (char c : reference)
        if (c != '/' && c != '+' && c != '-' && c != '.' && c != ' ') clean += c;
    return clean;
}

std::shared_ptr<GXInvoice> invoiceForTransaction(BusinessDocument& document, CTrnSItem& transaction)
{
    const int type = transaction.mTransactionType();
    // Only customer (4) and supplier (5) invoice transactions have an extension; any other type
    // gives null.
    if (type != kCustomerInvoice && type != kSupplierInvoice) return nullptr;
    const std::optional<ObjectIdT> id = transaction.getId();
    if (!id) return nullptr;
    BusinessArrays& arrays = document.businessArrays();
    const auto& invoices = type == kCustomerInvoice ? arrays.customerInvoiceArray : arrays.supplierInvoiceArray;
    for (const std::shared_ptr<GXInvoice>& invoice : invoices)
        if (invoice && invoice->transactionId() == static_cast<long>(*id)) return invoice;
    return nullptr;
}

std::shared_ptr<GXInvoice> makeInvoiceExtensionForTransaction(BusinessDocument& document, CTrnSItem& transaction)
{
    if (std::shared_ptr<GXInvoice> existing = invoiceForTransaction(document, transaction)) return existing;
    const int type = transaction.mTransactionType();
    if (type != kCustomerInvoice && type != kSupplierInvoice) return nullptr;
    // The new extension is tied to the transaction's id, then put at the front of the customer or
    // supplier array to match its type.
    auto invoice = std::make_shared<GXInvoice>(&document);
    invoice->setTransactionId(transaction.getId());
    BusinessArrays& arrays = document.businessArrays();
    auto& invoices = type == kCustomerInvoice ? arrays.customerInvoiceArray : arrays.supplierInvoiceArray;
    invoices.insert(invoices.begin(), invoice);
    document.bridgeDocument().updateChangeCount();
    return invoice;
}

void removeDuplicateInvoices(BusinessDocument& document)
{
    auto& invoices = document.businessArrays().customerInvoiceArray;
    // Read from the model (a freshly opened document has no items yet), by
    // the list's index: a large book is not walked for a few invoices.
    const CNamedListArray* transactions = document.bridgeDocument().accounting()->Get_TransactionArray();
    std::vector<std::shared_ptr<GXInvoice>> kept;
    std::set<long> seen;
    bool duplicates = false;
    for (const std::shared_ptr<GXInvoice>& invoice : invoices) {
        const std::optional<long> id = invoice ? invoice->transactionId() : std::nullopt;
        // An extension counts only when its transaction id is found in the model's transaction
        // list.
        const bool exists = id && transactions && transactions->GetValueForId(static_cast<ObjectIdT>(*id));
        // Of several extensions for one transaction, the first in array order is kept.
        if (exists && seen.insert(*id).second) kept.push_back(invoice);
        else if (exists) duplicates = true;
    }
    // Without a duplicate the array is left unchanged, so extensions whose transaction is gone
    // stay until a duplicate shows up.
    if (!duplicates) return;
    developerLog("er waren dubbele facturen");
    invoices = std::move(kept);
}

} // namespace ch::business
