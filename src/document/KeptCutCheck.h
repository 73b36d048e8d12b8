#pragma once
// Whether the transaction of a kept cut is one the books could book: a cut
// is kept on the disk, and what is read back from there is taken only when
// a sheet's OK would take it. A transaction is refused for a date the books
// do not hold, an amount beyond what they take, a side without lines, a
// line on an account or category they do not have, both sides on one and
// the same account (but for the books' own rate differences, worth nothing
// at home), or lines that do not balance against each other or against the
// value it moves (but for a share's trade, an invoice or a payment).

#include <optional>
#include <string>

#include "document/WaitingCut.h"

namespace ch {

class MyDocument;

// Why the books could not book the cut's transaction, as a person reads it;
// none when they could. The books stay as they were.
std::optional<std::string> whyKeptCutCannotBeBooked(MyDocument& books, const WaitingCut& cut);

} // namespace ch
