#pragma once
// What a change of home currency and straight back would move in the past
// months of a document's books (model/HomeCurrencyTrip.h tells how they are
// compared). Reckoned on a copy that no window shows, read from the bytes
// its file would hold, with business bookkeeping of the document's kind: the
// copy's home currency changes by the settings' own change, so that what
// follows the real change (the invoices' payments releasing their VAT
// again, what is left to pay) follows there too, and the question tells
// only what the real trip moves. The document, its ids, journal, change
// count and alerts see nothing of it.

#include <cstdint>
#include <span>
#include <vector>

#include "model/HomeCurrencyTrip.h"
#include "model/foundation/ModelTypes.h"

namespace ch {

class MyDocument;

// The months the trip to `newHome` and back would move in the document's
// books; none when `newHome` is the home currency or no currency of them.
std::vector<MovedMonth> MonthsMovedByHomeCurrencyTrip(MyDocument& document, ObjectIdT newHome);
// The same for the books of a file's bytes (model stream and business
// archive), the copy given the business bookkeeping `kind` has.
std::vector<MovedMonth> MonthsMovedByHomeCurrencyTrip(std::span<const std::uint8_t> file, ObjectIdT newHome,
                                                      MyDocument& kind);

} // namespace ch
