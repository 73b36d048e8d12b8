#pragma once
// An account kept in another currency than home that a deletion leaves
// holding nothing is worth nothing. The remainders a change of home
// currency booked on it corrected the value of lines that are gone: left,
// the account would read a value for nothing held, and the next change of
// home currency, which books what the account holds at its rate, would
// drop them, moving their month. Deleted before the change, the same lines
// would have left no remainder at all.

#include <set>
#include <vector>

#include "model/CNonVisual.h"

namespace ch {

class CDocAccounting;
class CTransaction;

// The accounts of the transaction's lines that the rule may concern: own
// accounts kept in another currency than home. Taken before it goes.
std::set<ObjectIdT> AccountsKeptAway(const CTransaction& transaction);

// Of those accounts, the ones holding nothing in their currency whose whole
// value is what remainders of changes of home currency put on them: those
// remainders, each touching no other own account.
std::vector<CTransaction*> RemaindersOfEmptiedAccounts(const CDocAccounting& books, const std::set<ObjectIdT>& accounts);

} // namespace ch
