#pragma once
// A transaction's dictionary form that keeps the home amounts as booked.
// Read back, the new transaction counts exactly as this one did, whatever
// rate its currencies or shares have been given since: the form in which a
// cut transaction is pasted back.

#include <string_view>

#include "platform/core/value.h"

namespace ch {

class CTrnSItem;

namespace transaction_key {
// The transaction's home total as booked.
inline constexpr std::string_view kLocalAmount = "TransactionLocalAmount";
} // namespace transaction_key

// The dictionary form, with the total's home amount and every line's.
Dictionary transactionDictionaryAsBooked(const CTrnSItem& transaction);

} // namespace ch
