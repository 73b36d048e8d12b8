/*
 * Reads typed amounts and shows amounts with the separators taken when the transformer is made.
 * getObjectValue treats blank text as a valid empty value, sends text with an operator to the
 * expression evaluator and anything else to the single-operand reader, then checks the amount
 * limit. Formatting goes through withDecimals, which rounds and prints the magnitude, trims
 * trailing zeros, groups the whole digits by threes and then puts the sign back.
 */
#include "bridge/CNumericTransformer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/foundation/AmountLimit.h"
#include "model/foundation/AmountRounding.h"
#include "model/foundation/CDecimal.h"
#include "platform/core/locale_settings.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"

namespace ch {

namespace {

AmountSeparators currentSeparators()
{
    const LocaleSettings settings = currentLocaleSettings();
    // An empty decimal separator falls back to "."; an empty grouping separator is kept, so digits
    // are then not grouped.
    return {settings.decimalSeparator.empty() ? "." : settings.decimalSeparator, settings.groupingSeparator};
}

bool onlyBlanks(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

CNumericTransformer::CNumericTransformer() : mSeparators(currentSeparators()) {}

CNumericTransformer::Conversion CNumericTransformer::getObjectValue(std::string_view text) const
{
    if (onlyBlanks(text))
        return {true, std::nullopt, {}};
    const std::optional<double> value = containsAmountOperator(text)
                                            ? evaluateAmountExpression(text, mSeparators)
                                            : readAmountOperand(text, mSeparators);
    if (!value)
        return {false, std::nullopt, localized("CONVFL")};
    if (!amountWithinLimit(*value))
        return {false, std::nullopt, formatMessage(localized("AMOUNTLIMIT"), {stringForObjectValue(kAmountLimit)})};
    return {true, value, {}};
}

std::string CNumericTransformer::stringForObjectValue(double value) const
{
    const int decimals = static_cast<int>(CDecimal::getNrOfDecimals());
    return withDecimals(value, decimals, decimals);
}

std::string CNumericTransformer::stringForPreciseValue(double value) const
{
    const int decimals = static_cast<int>(CDecimal::getNrOfDecimals());
    // Example: books with 0 decimals and value 1.9 print "1.90000000", and the zeros are trimmed
    // down to "1.9". With 2 decimals the result is "1.90".
    return withDecimals(value, std::max(decimals, kPreciseDecimals), decimals);
}

std::string CNumericTransformer::withDecimals(double value, int decimals, int fewest) const
{
    char digits[64];
    // The magnitude is printed so that the sign can be placed before the grouped digits.
    std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(roundedAmount(value, decimals)));
    std::string number(digits);
    const std::size_t point = number.find('.');
    std::string whole = number.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : number.substr(point + 1);
    while (static_cast<int>(fraction.size()) > fewest && fraction.back() == '0') fraction.pop_back();
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Example: whole "1234567" has size 7, so a separator goes before indexes 1 and 4, giving
        // "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += mSeparators.thousands;
        grouped += whole[i];
    }
    // A value that rounds to zero, such as -0.004 with 2 decimals, prints "0.00" and gets no minus
    // sign.
    const bool negative = value < 0 && std::stod(number) != 0.0;
    std::string out = negative ? "-" + grouped : grouped;
    if (!fraction.empty())
        out += mSeparators.decimal + fraction;
    return out;
}

} // namespace ch
