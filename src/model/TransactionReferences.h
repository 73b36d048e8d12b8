#pragma once
// Which transactions refer to an object by its id (an invoice's payments and
// credit notes, a share's deals and dividends): kept by each transaction as
// its reference changes and as it comes and goes, so that those of one
// invoice are found without a walk over the books. It holds the transactions
// of any books, posted or not: a caller keeps those of its own list
// (ListedReferringTo). Main thread only, like the model.

#include <vector>

#include "model/foundation/ModelTypes.h"

namespace ch {

class CNamedListArray;
class CTransaction;

namespace transaction_references {

// The transaction's reference moved from `from` to `to` (an id of 0 or
// below names nothing).
void Moved(const CTransaction& transaction, ObjectIdT from, ObjectIdT to);

// The transactions whose reference is the id, in no particular order.
const std::vector<const CTransaction*>& To(ObjectIdT id);

// Those of them the list holds (the books' posted transactions), in the
// list's order.
std::vector<const CTransaction*> ListedReferringTo(const CNamedListArray& list, ObjectIdT id);

} // namespace transaction_references
} // namespace ch
