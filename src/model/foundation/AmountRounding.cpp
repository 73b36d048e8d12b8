/*
 * Rounds amounts in two ways. roundedAmount prints the magnitude to 15 significant digits, rounds
 * that decimal integer half away from zero, and parses the result back. bookedAmount scales and
 * cuts in double arithmetic. sameAmount compares the two values after roundedAmount.
 */
#include "model/foundation/AmountRounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace ch {

namespace {

constexpr int kSignificantDigits = 15;

std::uint64_t powerOfTen(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

} // namespace

double roundedAmount(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0) return value;
    decimals = std::clamp(decimals, 0, 8);
    // d.dddddddddddddde±x: the decimal value to 15 significant digits.
    char text[64];
    // Trace for 0.475 with 2 decimals: "4.75000000000000e-01" gives digits 475000000000000 and
    // exponent -1. dropped is 14+1-2 = 13, so kept is 47, and the remainder of half a unit raises
    // it to 48. "48e-2" then parses to 0.48.
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                       kSignificantDigits - 1);
    if (written.ec != std::errc()) return value;
    const std::string scientific(text, written.ptr);
    const std::size_t e = scientific.find('e');
    std::uint64_t digits = 0;
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] != '.') digits = digits * 10 + static_cast<std::uint64_t>(scientific[i] - '0');
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0), scientific.data() + scientific.size(),
                    exponent);
    // value = digits x 10^(exponent - 14); the places beyond `decimals` are dropped.
    const int dropped = (kSignificantDigits - 1) - exponent - decimals;
    // A value with no digits beyond `decimals` is returned as it is.
    if (dropped <= 0) return value;
    std::uint64_t kept = 0;
    // More than 15 dropped places means the value is below half a unit, so kept stays 0 and the
    // answer is 0.
    if (dropped <= kSignificantDigits) {
        const std::uint64_t unit = powerOfTen(dropped);
        kept = digits / unit;
        if ((digits % unit) * 2 >= unit) ++kept;
    }
    const std::string decimal = std::to_string(kept) + "e-" + std::to_string(decimals);
    double result = 0.0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), result);
    return value < 0.0 && result != 0.0 ? -result : result;
}

double bookedAmount(double value, int decimals)
{
    double scale = 1.0;
    for (int i = std::clamp(decimals, 0, 8); i > 0; --i) scale *= 10.0;
    const double magnitude = std::fabs(value * scale);
    double whole = std::trunc(magnitude);
    // Only a cut of strictly more than half raises the value, so an exact half goes toward zero.
    if (magnitude - whole > 0.5) whole += 1.0;
    const double rounded = whole / scale;
    return value < 0.0 ? -rounded : rounded;
}

bool sameAmount(double a, double b, int decimals)
{
    return roundedAmount(a, decimals) == roundedAmount(b, decimals);
}

} // namespace ch
