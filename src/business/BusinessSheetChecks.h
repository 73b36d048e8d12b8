#pragma once
// What the invoice, payment and split sheets decide without a window: the
// numbered error of the first value that may not be accepted (0 when all
// may), and whether a payment reference is one the sheet generated.

#include <optional>
#include <string>
#include <string_view>

namespace ch::business {

// A date the sheets take is a day in a year the books hold (1583 to 9999),
// as the transaction sheet's; each date field is named when its date is
// missing or another.
inline constexpr long kErrorInvoiceDate = 591;
inline constexpr long kErrorDueDate = 592;
inline constexpr long kErrorPaymentDate = 593;

struct InvoiceSheetValues {
    std::string name;
    bool hasOwner = false;
    double amountWithoutVAT = 0;
    long invoiceDate = 0;
    long dueDate = 0;
    // A credit note is modified: it takes an amount back.
    bool creditNote = false;
};
// A name (202), an owner (129), an amount (238) that is not negative (560),
// or for a credit note one that is negative (430), the invoice date (591)
// and the due date (592).
long checkInvoiceSheet(const InvoiceSheetValues& values);

struct PaymentSheetValues {
    std::string name;
    bool hasOwner = false;
    double amount = 0;
    long date = 0;
    bool hasCategory = false;
};
// A name (202), an owner (129), an amount (238), the date (593), a
// category (277).
long checkPaymentSheet(const PaymentSheetValues& values);

// A split must leave two payments of the original's sign: the split amount
// lies strictly between 0 and the original amount: 561 for the whole
// payment or more, 278 for 0 or an amount of the other sign.
long checkSplitAmount(std::optional<double> splitAmount, double originalAmount);

// "+++ddd/dddd/ddddd+++", as the sheet proposes for an invoice number.
bool isGeneratedStructuredReference(std::string_view text);

} // namespace ch::business
