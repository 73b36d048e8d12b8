/*
 * Carries out the budget commands on the document's items. Each method casts the target item, and
 * the argument object where there is one, to the budget types that command needs. It then hands
 * the values to that item and turns the item's numeric result into a CommandOutcome. A failed cast
 * gives an unchanged outcome with no code. A result of 1 counts as one change, and any other
 * result is passed back as unchanged with that code.
 */
#include "document/BudgetOperationsOfDocument.h"

#include "bridge/CBuDdItem.h"
#include "bridge/CBuDhItem.h"
#include "bridge/CBuDxItem.h"
#include "document/arguments/BudgetArguments.h"

namespace ch {
namespace {

// The executor checked the type codes; the items of these codes are the
// budget items unless someone wrapped a budget object in a plain item.
template <class Item, class Arguments>
bool cast(CNonVisualDataItem& target, const CArgumentAncestor& args, Item*& item, const Arguments*& values)
{
    // Both pointers are written even when one cast fails. Callers look only at the returned flag,
    // so neither pointer is used unless both casts succeeded.
    item = dynamic_cast<Item*>(&target);
    values = dynamic_cast<const Arguments*>(&args);
    return item && values;
}

CommandOutcome outcome(long result)
{
    // For example, 0 comes back as unchanged(0) and -1 as unchanged(-1), which keeps the item's
    // code for the caller.
    return result == 1 ? CommandOutcome::changed(1) : CommandOutcome::unchanged(static_cast<int>(result));
}

} // namespace

CommandOutcome BudgetOperationsOfDocument::modifyBudgetDetail(CNonVisualDataItem& target, const CArgumentAncestor& args)
{
    CBuDdItem* detail = nullptr;
    const arguments::ModifyBudgetDetailArguments* values = nullptr;
    if (!cast(target, args, detail, values)) return CommandOutcome::unchanged();
    // Okayed with the values it holds, the budget line changes nothing.
    bool changed = false;
    const long result = detail->modify(values->detailRecord(), &changed);
    // A success that altered nothing reports unchanged(1), so the success stays visible without
    // counting an edit. A failure code passes through outcome as it is.
    return result == 1 && !changed ? CommandOutcome::unchanged(1) : outcome(result);
}

CommandOutcome BudgetOperationsOfDocument::modifyBudgetXRef(CNonVisualDataItem& target, const CArgumentAncestor& args)
{
    CBuDxItem* xref = nullptr;
    const arguments::ModifyBudgetXRefArguments* values = nullptr;
    if (!cast(target, args, xref, values)) return CommandOutcome::unchanged();
    // Okayed with the values it holds, the budget line changes nothing: the
    // books stay unedited and the journal keeps no entry.
    bool changed = false;
    // Here the result of modify is read only as true or false. A failure gives unchanged with no
    // code, and a success gives 1 either way, counted as a change only when the item reports one.
    if (!xref->modify(values->xrefRecord(), &changed)) return CommandOutcome::unchanged();
    return changed ? CommandOutcome::changed(1) : CommandOutcome::unchanged(1);
}

CommandOutcome BudgetOperationsOfDocument::createBudgetXRefForBudget(CNonVisualDataItem& target,
                                                                     const CArgumentAncestor& args)
{
    CBuDhItem* budget = nullptr;
    const arguments::NewBudgetXRefArguments* values = nullptr;
    if (!cast(target, args, budget, values)) return CommandOutcome::unchanged();
    return outcome(budget->addXRefWithParams(values->newXRefRecord()));
}

CommandOutcome BudgetOperationsOfDocument::deleteBudgetXRef(CNonVisualDataItem& target, CNonVisualDataItem& owner)
{
    auto* xref = dynamic_cast<CBuDxItem*>(&target);
    auto* budget = dynamic_cast<CBuDhItem*>(&owner);
    if (!xref || !budget) return CommandOutcome::unchanged();
    // The owner must be the budget header item. The cross reference is deleted through it, and the
    // header's result decides the outcome.
    return outcome(budget->deleteBudgetXRef(*xref));
}

CommandOutcome BudgetOperationsOfDocument::modifyTransferXRef(CNonVisualDataItem& target, const CArgumentAncestor& args)
{
    CBuDhItem* budget = nullptr;
    const arguments::TransferBudgetXRefArguments* values = nullptr;
    if (!cast(target, args, budget, values)) return CommandOutcome::unchanged();
    return outcome(budget->modifyTransferXRefWithNewValues(*values));
}

CommandOutcome BudgetOperationsOfDocument::modifyBudget(CNonVisualDataItem& target, const CArgumentAncestor& args)
{
    CBuDhItem* budget = nullptr;
    const arguments::ModifyBudgetHeaderArguments* values = nullptr;
    if (!cast(target, args, budget, values)) return CommandOutcome::unchanged();
    return outcome(budget->modifyBudgetWithNewValues(*values));
}

} // namespace ch
