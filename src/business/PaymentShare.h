#pragma once
// A payment's share of an amount of its invoice (its net amount, a VAT
// line): the amount times what the payment settles over the invoice's
// amount, worked out as a person does on paper, in whole cents.

namespace ch::business {

// amount x part / whole, each taken as the decimal it stands for at
// `decimals` places (0.6000000000000001 is 0.60), rounded to those places
// with an exact half away from zero; the amount rounded so when whole is 0.
double shareOfAmount(double amount, double part, double whole, int decimals);

} // namespace ch::business
