/*
 * Converts amounts between doubles and typed or shown text, using one class-wide decimal count
 * that every call reads. DoubleToString refreshes that count from the user defaults before
 * writing, so later StringToDouble calls read with the same number of decimals. StringToDouble
 * decodes the UTF-8 into code points and counts the locale's decimal and grouping separators in
 * one scan. From those counts it picks where the fraction starts, then sums the fraction digits
 * and the integer digits separately. The length-prefixed overloads only wrap the other forms.
 */
#include "model/foundation/CDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/foundation/AmountRounding.h"
#include "platform/core/locale_settings.h"
#include "platform/core/user_defaults.h"

namespace ch {

long CDecimal::mNrOfDecimals = 2;

namespace {

// Above any value the decoder yields, so an empty separator matches no character.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// Code points of UTF-8 text; a byte that does not start a well-formed sequence
// stands for itself (it is no digit and no separator).
std::vector<char32_t> codePoints(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // A lead byte from 0xC2 to 0xF4 announces one to three continuation bytes; 0x80 to 0xC1
        // and 0xF5 upward announce none and are kept as single bytes.
        std::size_t extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
        if (lead >= 0xF5 || (lead >= 0x80 && lead < 0xC2)) extra = 0;
        // The mask keeps the payload bits of the lead: 0x1F for two-byte, 0x0F for three-byte and
        // 0x07 for four-byte sequences.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        // A sequence cut off by the end of the text counts as malformed.
        bool wellFormed = i + extra < text.size() || extra == 0;
        for (std::size_t k = 1; wellFormed && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) wellFormed = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!wellFormed) {
            out.push_back(lead);
            ++i;
        } else {
            out.push_back(c);
            i += extra + 1;
        }
    }
    return out;
}

char32_t firstCharacter(const std::string& separator)
{
    const auto chars = codePoints(separator);
    return chars.empty() ? kNoCharacter : chars.front();
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

long clampDecimals(long n)
{
    return std::clamp<long>(n, 0, 4);
}

} // namespace

CDecimal::CDecimal()
{
    // The count is static, so constructing any CDecimal resets it for every user of the class.
    mNrOfDecimals = 2;
}

void CDecimal::putNrOfDecimals(long n)
{
    mNrOfDecimals = clampDecimals(n);
}

double CDecimal::HalfAUnit()
{
    // With 2 decimals this is 0.5 / 100 = 0.005.
    return 0.5 / std::pow(10.0, static_cast<double>(getNrOfDecimals()));
}

long CDecimal::getNrOfDecimals()
{
    return mNrOfDecimals;
}

std::string CDecimal::DoubleToString(double value)
{
    putNrOfDecimals(static_cast<long>(
        std::clamp<std::int64_t>(UserDefaults::standard().integerForKey(kNumberOfDecimalsKey), 0, 4)));

    // Our own formatting, independent of the process's C locale.
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, roundedAmount(value, static_cast<int>(mNrOfDecimals)),
                                      std::chars_format::fixed, static_cast<int>(mNrOfDecimals));
    // A failed conversion writes "0" rather than an empty string.
    std::string text = result.ec == std::errc() ? std::string(digits, result.ptr) : std::string("0");
    // With 2 decimals, 3.14159 becomes "    3.14".
    if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');

    const std::string separator = currentLocaleSettings().decimalSeparator;
    // Fixed notation writes at most one '.', the only one to swap for the locale's separator.
    if (const auto point = text.find('.'); point != std::string::npos && separator != ".")
        text.replace(point, 1, separator);
    return text;
}

void CDecimal::DoubleToString(double value, Str255& out)
{
    const std::string text = DoubleToString(value);
    // Text beyond 255 bytes is cut to fit the length byte.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::copy_n(text.data(), length, out + 1);
}

double CDecimal::StringToDouble(std::string_view text, bool strict)
{
    const std::vector<char32_t> chars = codePoints(text);
    const std::size_t length = chars.size();
    if (length == 0) return 0;

    const LocaleSettings settings = currentLocaleSettings();
    const char32_t decimalChar = firstCharacter(settings.decimalSeparator);
    const char32_t thousandsChar = firstCharacter(settings.groupingSeparator);
    const long decimals = clampDecimals(mNrOfDecimals);

    // Positions are 1-based, as in the text's own counting.
    std::size_t decimalCount = 0, thousandsCount = 0, lastDecimal = 0, lastThousands = 0;
    for (std::size_t i = 1; i <= length; ++i) {
        const char32_t c = chars[i - 1];
        if (isDigit(c)) continue;
        if (c == decimalChar) {
            ++decimalCount;
            lastDecimal = i;
        } else if (c == thousandsChar) {
            ++thousandsCount;
            lastThousands = i;
        } else if (c == U'-') {
            // A minus anywhere but the first position refuses the text even in lenient mode.
            if (i != 1) return 0;
        } else if (strict) {
            return 0;
        }
    }

    // The decimal position: where the fraction starts (length + 1: none).
    std::size_t point = 0;
    bool refused = false;
    // With '.' as grouping and ',' as decimal, "1.234" (length 5, three digits after the
    // separator) is 1234, while "1.5" and "12.3456" take the '.' as the decimal point. A single
    // decimal separator always marks the point. The text is refused with two or more of both
    // kinds, with two or more decimal separators and no grouping, or with two or more grouping
    // separators and fewer than two decimal ones.
    if (decimalCount >= 2 && thousandsCount >= 2) {
        refused = true;
    } else if (decimalCount == 1) {
        point = lastDecimal;
    } else if (thousandsCount == 0) {
        if (decimalCount == 0)
            point = length + 1;
        else
            refused = true;
    } else if (thousandsCount == 1) {
        // "1.234" is a thousand; "1.5" and "12.3456" have a decimal point.
        if (length >= 5 && length <= 7 && length - lastThousands == 3)
            point = length + 1;
        else
            point = lastThousands;
    } else {
        refused = true;
    }
    if (refused) {
        if (strict) return 0;
        // Lenient mode then takes the last decimal separator's position.
        point = lastDecimal;
    }

    // Fraction in units of the last decimal, rounded half up on the first
    // dropped digit. Only digits count.
    std::int64_t fraction = 0;
    long digitsRead = 0;
    for (std::size_t i = point + 1; i <= length; ++i) {
        const char32_t c = chars[i - 1];
        if (!isDigit(c)) {
            if (strict) return 0;
            continue;
        }
        ++digitsRead;
        const int digit = static_cast<int>(c - U'0');
        if (digitsRead <= decimals) {
            std::int64_t scale = 1;
            // Each digit is scaled by 10 to the power of the places left: with 2 decimals, "0.456"
            // gives 40 + 5, then 6 as the first dropped digit adds 1, so 46, read as 0.46.
            for (long k = digitsRead; k < decimals; ++k) scale *= 10;
            fraction += digit * scale;
        } else if (digitsRead == decimals + 1 && digit >= 5) {
            fraction += 1;
        }
    }

    // Integer part: every digit before the decimal position. It must fit in a
    // signed 32-bit number; lenient mode takes what 64 bits hold.
    constexpr std::int64_t kStrictLimit = 2147483647;
    // Keeps integer * 10 + 9 within 64 bits, so the multiplication below cannot overflow.
    constexpr std::int64_t kLenientLimit = (std::numeric_limits<std::int64_t>::max() - 9) / 10;
    std::int64_t integer = 0;
    for (std::size_t i = 1; i < point && i <= length; ++i) {
        const char32_t c = chars[i - 1];
        if (!isDigit(c)) continue;
        // Too many integer digits refuse the text in both modes.
        if (integer > kLenientLimit) return 0;
        integer = integer * 10 + static_cast<int>(c - U'0');
        if (strict && integer > kStrictLimit) return 0;
    }

    // The sign is applied after rounding, so rounding is half up on the magnitude: "-0.455"
    // becomes -0.46.
    const bool negative = chars.front() == U'-' || chars.back() == U'-';
    double scale = 1;
    for (long k = 0; k < decimals; ++k) scale *= 10;
    const double value = static_cast<double>(integer) + static_cast<double>(fraction) / scale;
    // Returning here keeps "-0" from becoming negative zero.
    if (value == 0) return 0;
    return negative ? -value : value;
}

double CDecimal::StringToDouble(const unsigned char* pascalText, bool strict)
{
    // The first byte is the length; the text follows it.
    if (!pascalText) return 0;
    return StringToDouble(
        std::string_view(reinterpret_cast<const char*>(pascalText + 1), pascalText[0]), strict);
}

} // namespace ch
