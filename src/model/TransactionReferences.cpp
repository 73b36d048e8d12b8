/*
 * Keeps one process-wide map from a referenced id to the transactions whose reference it is. Moved
 * updates the map and To reads it. ListedReferringTo narrows To's answer to the transactions one
 * list holds, in that list's order. The map holds pointers it does not own, so a transaction takes
 * itself out by moving its reference to an id of 0 or below.
 */
#include "model/TransactionReferences.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "model/CNamedListArray.h"
#include "model/CTransaction.h"

namespace ch::transaction_references {

namespace {

std::unordered_map<ObjectIdT, std::vector<const CTransaction*>>& Referring()
{
    // Never destroyed: transactions held in static storage may go after it.
    static auto* referring = new std::unordered_map<ObjectIdT, std::vector<const CTransaction*>>;
    return *referring;
}

} // namespace

void Moved(const CTransaction& transaction, ObjectIdT from, ObjectIdT to)
{
    // Otherwise the transaction leaves the old id's list, and an id whose list empties is dropped,
    // so To answers the empty list for it. It is then appended under the new id, even if it was
    // never found under the old one.
    if (from == to) return;
    auto& referring = Referring();
    if (from > 0)
        if (auto found = referring.find(from); found != referring.end()) {
            std::vector<const CTransaction*>& those = found->second;
            if (auto at = std::find(those.begin(), those.end(), &transaction); at != those.end()) those.erase(at);
            if (those.empty()) referring.erase(found);
        }
    if (to > 0) referring[to].push_back(&transaction);
}

const std::vector<const CTransaction*>& To(ObjectIdT id)
{
    // A static empty list, so that the returned reference stays valid when the id is unknown. A
    // found list stays valid only until the next Moved for that id.
    static const std::vector<const CTransaction*> none;
    const auto& referring = Referring();
    const auto found = referring.find(id);
    return found == referring.end() ? none : found->second;
}

std::vector<const CTransaction*> ListedReferringTo(const CNamedListArray& list, ObjectIdT id)
{
    std::vector<std::pair<ArrayIndexT, const CTransaction*>> listed;
    // FetchIndexOfObject answers 1-based positions, so anything not above 0 is not in the list.
    // Sorting the pairs by position gives the list's order.
    for (const CTransaction* transaction : To(id))
        if (const ArrayIndexT at = list.FetchIndexOfObject(transaction); at > 0)
            listed.emplace_back(at, transaction);
    std::sort(listed.begin(), listed.end());
    std::vector<const CTransaction*> referring;
    referring.reserve(listed.size());
    for (const auto& [at, transaction] : listed) referring.push_back(transaction);
    return referring;
}

} // namespace ch::transaction_references
