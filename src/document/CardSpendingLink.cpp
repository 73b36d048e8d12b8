/*
 * Points a card spending at the payment that settles it. It then recomputes the unaccounted-for
 * amount of the new payment and of any payment it was linked to before, so both reflect the move.
 * A payment with no id, or the payment already linked, leaves everything unchanged.
 */
#include "document/CardSpendingLink.h"

#include "bridge/BridgeDocument.h"
#include "bridge/CTrnSItem.h"

namespace ch {

CommandOutcome settleCardSpending(BridgeDocument& books, CTrnSItem& spending, CTrnSItem& payment)
{
    if (!payment.getId()) return CommandOutcome::unchanged();
    const long previous = spending.mReferenceObjectId().value_or(0);
    // Already settled by this payment: nothing changes, and the command
    // leaves no entry.
    if (previous == static_cast<long>(*payment.getId())) return CommandOutcome::unchanged();
    const std::shared_ptr<CTrnSItem> previousPayment =
        previous > 0 ? books.getTransactionForId(static_cast<ObjectIdT>(previous)) : nullptr;
    spending.setMReferenceObjectId(*payment.getId());
    payment.setUnaccountedForAmount();
    if (previousPayment) previousPayment->setUnaccountedForAmount();
    return CommandOutcome::changed(1);
}

} // namespace ch
