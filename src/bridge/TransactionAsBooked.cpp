/*
 * Builds a transaction's plain dictionary form, then writes over it the home amounts as booked:
 * the total's, and each line's in the from, to and for lists, matched to the written line
 * dictionaries by position.
 */
#include "bridge/TransactionAsBooked.h"

#include <utility>

#include "bridge/CDebetItem.h"
#include "bridge/CTrnSItem.h"
#include "model/CDebit.h"

namespace ch {

Dictionary transactionDictionaryAsBooked(const CTrnSItem& transaction)
{
    namespace key = transaction_key;
    Dictionary dictionary = transaction.dictionaryRepresentation();
    // A total with no home amount adds no key, so reading it back leaves that total to be counted
    // afresh.
    if (const std::optional<double> total = transaction.mLocalAmount())
        dictionary.set(std::string(key::kLocalAmount), *total);
    const std::pair<std::string_view, LineItemArray> lists[] = {{key::kFromList, transaction.mFromList()},
                                                                {key::kToList, transaction.mToList()},
                                                                {key::kForList, transaction.mForList()}};
    for (const auto& [listKey, lines] : lists) {
        Value* written = dictionary.find(listKey);
        Array* dictionaries = written ? written->asArray() : nullptr;
        // A list that was not written, or was written as something other than an array, gets no
        // booked amounts.
        if (!dictionaries) continue;
        // The form lists the lines in the same order, one dictionary each.
        for (std::size_t i = 0; i < dictionaries->size() && i < lines.size(); ++i) {
            Dictionary* line = (*dictionaries)[i].asDictionary();
            const auto* booked = lines[i] ? static_cast<const CDebit*>(lines[i]->getSourceItem()) : nullptr;
            // A null line item, or a written entry that is not a dictionary, is passed over; the
            // other positions still get theirs.
            if (line && booked) line->set(std::string(line_key::kLocalAmount), booked->Get_mLocalAmount());
        }
    }
    return dictionary;
}

} // namespace ch
