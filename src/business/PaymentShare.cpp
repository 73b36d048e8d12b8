#include "business/PaymentShare.h"

#include <algorithm>
#include <cmath>

#include "model/foundation/AmountRounding.h"

namespace ch::business {

namespace {

// The amount in whole units of its last place, from its decimal value.
__int128 unitsOf(double amount, double scale)
{
    return static_cast<__int128>(std::llround(amount * scale));
}

} // namespace

double shareOfAmount(double amount, double part, double whole, int decimals)
{
    decimals = std::clamp(decimals, 0, 8);
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    amount = roundedAmount(amount, decimals);
    const __int128 divisor = unitsOf(whole, scale);
    if (divisor == 0) return amount;
    // In integers the product is exact, and so is which way its half falls.
    const __int128 product = unitsOf(amount, scale) * unitsOf(part, scale);
    const bool negative = (product < 0) != (divisor < 0);
    const __int128 n = product < 0 ? -product : product;
    const __int128 d = divisor < 0 ? -divisor : divisor;
    __int128 quotient = n / d;
    if ((n % d) * 2 >= d) ++quotient;
    const double share = static_cast<double>(quotient) / scale;
    return negative && quotient != 0 ? -share : share;
}

} // namespace ch::business
