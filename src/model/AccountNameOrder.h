#pragma once
// The account list in name order again after an account is renamed (its
// name or accounting number): the order the books read from their file
// have. Steps that walk the accounts one after the other (the rate
// differences a change of rate books) then book in the same order before a
// crash and in the journal's replay.

namespace ch {

class CDocAccounting;

void KeepAccountsInNameOrder(CDocAccounting& books);

} // namespace ch
