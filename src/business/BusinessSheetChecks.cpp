/*
 * Checks the values of the invoice, payment and split sheets in a fixed order and returns the
 * number of the first check that fails, or 0 when none fails. It also recognizes the structured
 * reference the sheet generates.
 */
#include "business/BusinessSheetChecks.h"

#include <cctype>

#include "model/foundation/DateYears.h"

namespace ch::business {

long checkInvoiceSheet(const InvoiceSheetValues& values)
{
    if (values.name.empty()) return 202;
    if (!values.hasOwner) return 129;
    if (values.amountWithoutVAT == 0) return 238;
    // A credit note is what reduces an invoice; a credit note stays one.
    if (!values.creditNote && values.amountWithoutVAT < 0) return 560;
    if (values.creditNote && values.amountWithoutVAT > 0) return 430;
    // isBookDate decides whether each date is acceptable.
    if (!isBookDate(values.invoiceDate)) return kErrorInvoiceDate;
    if (!isBookDate(values.dueDate)) return kErrorDueDate;
    return 0;
}

long checkPaymentSheet(const PaymentSheetValues& values)
{
    if (values.name.empty()) return 202;
    if (!values.hasOwner) return 129;
    if (values.amount == 0) return 238;
    if (!isBookDate(values.date)) return kErrorPaymentDate;
    if (!values.hasCategory) return 277;
    return 0;
}

long checkSplitAmount(std::optional<double> splitAmount, double originalAmount)
{
    // A missing split or a split of exactly 0 gives 278.
    if (!splitAmount || *splitAmount == 0) return 278;
    const double split = *splitAmount;
    // Larger than the payment, of its sign: said as such.
    if (originalAmount > 0 ? split >= originalAmount : (originalAmount < 0 && split <= originalAmount)) return 561;
    const bool between = originalAmount > 0 ? (split > 0 && split < originalAmount)
                                            : (split < 0 && split > originalAmount);
    return between ? 0 : 278;
}

bool isGeneratedStructuredReference(std::string_view text)
{
    // +++ 3 digits / 4 digits / 5 digits +++
    static constexpr std::string_view pattern = "+++ddd/dddd/ddddd+++";
    // The length must match exactly. Each 'd' takes any single digit and every other character
    // must be itself, so "+++123/4567/89012+++" passes.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

} // namespace ch::business
