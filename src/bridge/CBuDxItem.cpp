/*
 * Wraps one CBudgetXRef, reading each amount, name and id from the model while bound and from the
 * mKept copy once the item has no source. keepValues fills that copy when the item is made and
 * again after each modify, and deleteXRef on the owning line calls it just before the delete, so a
 * detached item shows the model's last known state. The planned-amount setters write to the model
 * and to the copy and then announce the property, so views follow the change whether or not the
 * item is still bound.
 */
#include "bridge/CBuDxItem.h"

#include "bridge/BudgetText.h"
#include "model/CAccount.h"
#include "model/CExpenseType.h"
#include "model/budget/CBudgetXRef.h"

namespace ch {

CBuDxItem::CBuDxItem(CBudgetXRef* xref) : CNonVisualDataItem(xref)
{
    // Kept at construction so an item detached before any change still shows the values it was
    // made with; made with no source, its kept amounts stay 0 and its ids none.
    keepValues();
}

CBudgetXRef* CBuDxItem::xref() const
{
    return static_cast<CBudgetXRef*>(getSourceItem());
}

void CBuDxItem::keepValues()
{
    const CBudgetXRef* x = xref();
    // Detached: the values kept earlier are left as they are.
    if (!x) return;
    mKept.budgetFrom = x->Get_mBudgetFrom();
    mKept.budgetTo = x->Get_mBudgetTo();
    mKept.xtraBudgetFrom = x->Get_mXtraBudgetFrom();
    mKept.xtraBudgetTo = x->Get_mXtraBudgetTo();
    mKept.actualFrom = x->Get_mActualFrom();
    mKept.actualTo = x->Get_mActualTo();
    mKept.xtraActualFrom = x->Get_mXtraActualFrom();
    mKept.xtraActualTo = x->Get_mXtraActualTo();
    mKept.accountName = budgetObjectName(x->Get_mAccount());
    mKept.reasonName = budgetObjectName(x->Get_mExpenseType());
    mKept.accountId = x->Get_mAccountId();
    mKept.reasonId = x->Get_mExpenseTypeId();
    mKept.transfer = x->isTransferBudget();
    mKept.blocked = x->Get_mBlocked();
}

// Each getter reads the model while bound; the kept value is used only once there is no source.
std::optional<double> CBuDxItem::mBudgetFrom() const { return xref() ? xref()->Get_mBudgetFrom() : mKept.budgetFrom; }
std::optional<double> CBuDxItem::mBudgetTo() const { return xref() ? xref()->Get_mBudgetTo() : mKept.budgetTo; }
std::optional<double> CBuDxItem::mXtraBudgetFrom() const
{
    return xref() ? xref()->Get_mXtraBudgetFrom() : mKept.xtraBudgetFrom;
}
std::optional<double> CBuDxItem::mXtraBudgetTo() const
{
    return xref() ? xref()->Get_mXtraBudgetTo() : mKept.xtraBudgetTo;
}
std::optional<double> CBuDxItem::mActualFrom() const { return xref() ? xref()->Get_mActualFrom() : mKept.actualFrom; }
std::optional<double> CBuDxItem::mActualTo() const { return xref() ? xref()->Get_mActualTo() : mKept.actualTo; }
std::optional<double> CBuDxItem::mXtraActualFrom() const
{
    return xref() ? xref()->Get_mXtraActualFrom() : mKept.xtraActualFrom;
}
std::optional<double> CBuDxItem::mXtraActualTo() const
{
    return xref() ? xref()->Get_mXtraActualTo() : mKept.xtraActualTo;
}

// No line is passed as the one to skip, so both lines recompute.
void CBuDxItem::setMBudgetFrom(std::optional<double> amount)
{
    // An empty amount changes neither the model nor the kept value, yet the property is still
    // announced.
    if (xref() && amount) xref()->Put_mBudgetFrom(*amount, nullptr);
    // The kept copy is set even when detached, so a detached item shows the value set last.
    if (amount) mKept.budgetFrom = *amount;
    announce("mBudgetFrom");
}
void CBuDxItem::setMBudgetTo(std::optional<double> amount)
{
    if (xref() && amount) xref()->Put_mBudgetTo(*amount, nullptr);
    if (amount) mKept.budgetTo = *amount;
    announce("mBudgetTo");
}
void CBuDxItem::setMXtraBudgetFrom(std::optional<double> amount)
{
    if (xref() && amount) xref()->Put_mBudgetXtraFrom(*amount, nullptr);
    if (amount) mKept.xtraBudgetFrom = *amount;
    announce("mXtraBudgetFrom");
}
void CBuDxItem::setMXtraBudgetTo(std::optional<double> amount)
{
    if (xref() && amount) xref()->Put_mBudgetXtraTo(*amount, nullptr);
    if (amount) mKept.xtraBudgetTo = *amount;
    announce("mXtraBudgetTo");
}

std::string CBuDxItem::accountName() const
{
    // The name is looked up from the model's account object on each call while bound.
    return xref() ? budgetObjectName(xref()->Get_mAccount()) : mKept.accountName;
}
std::string CBuDxItem::reasonName() const
{
    return xref() ? budgetObjectName(xref()->Get_mExpenseType()) : mKept.reasonName;
}
std::optional<long> CBuDxItem::accountId() const
{
    return xref() ? std::optional<long>(xref()->Get_mAccountId()) : mKept.accountId;
}
std::optional<long> CBuDxItem::reasonId() const
{
    return xref() ? std::optional<long>(xref()->Get_mExpenseTypeId()) : mKept.reasonId;
}
bool CBuDxItem::isTransferBudget() const { return xref() ? xref()->isTransferBudget() : mKept.transfer; }
bool CBuDxItem::getMBlocked() const { return xref() ? xref()->Get_mBlocked() : mKept.blocked; }

std::optional<std::string> CBuDxItem::mComment() const
{
    // No comment is kept, so a detached item has none.
    if (!xref()) return std::nullopt;
    char comment[kDescriptionSize] = {};
    xref()->Get_mComment(comment);
    return budgetModelText(comment);
}

bool CBuDxItem::modify(const ModifyBudgetXRefArguments& values, bool* changed)
{
    if (!xref()) return false;
    const std::string comment = budgetCommentToModel(values.budgetComment);
    const bool done = xref()->modify(values.budgetTo, values.budgetXTo, values.budgetFrom, values.budgetXFrom,
                                     comment.c_str(), values.zeroBasedMonth, values.doNotUpdate,
                                     values.zeroBasedMonthFrom, values.zeroBasedMonthTo, changed);
    // Refreshed whatever the model answered, so the kept copy matches the model after the attempt.
    keepValues();
    return done;
}

} // namespace ch
