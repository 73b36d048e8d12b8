/*
 * Keeps one period's link between an account detail and a category detail. The link holds four
 * planned amounts (out, in, extra out, extra in), four booked amounts, a comment, a blocked flag
 * and the period index. Each Put_ of a planned amount stores it and then calls SynchroUp, which
 * asks every linked detail other than the caller to recompute that figure. AddAmounts and
 * ClearActuals change figures without telling any detail. The account and category are held as ids
 * and looked up on each use, while the details are held both as ids and as pointers.
 */
#include "model/budget/CBudgetXRef.h"

#include <cstring>

#include "model/CAccount.h"
#include "model/CExpenseType.h"
#include "model/CNamedListArray.h"
#include "model/budget/BudgetLookups.h"
#include "model/budget/CBudgetDetail.h"
#include "model/budget/CBudgetHeader.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/LStream.h"

namespace ch {

CBudgetXRef::CBudgetXRef(CDocAccounting* document, CAccount* account, CExpenseType* category,
                         CBudgetDetail* accountDetail, CBudgetDetail* categoryDetail, long period)
    : CNonVisual(-1, document)
{
    // SetDefaults runs first because it nulls both detail pointers, which the lines below then
    // fill. An id stays 0 when its object or detail is null.
    SetDefaults();
    Put_Document(document);
    if (account) mAccountId = account->Get_Id();
    if (category) mExpenseTypeId = category->Get_Id();
    mAccountDetail = accountDetail;
    if (accountDetail) mAccountDetailId = accountDetail->Get_Id();
    mExpenseTypeDetail = categoryDetail;
    if (categoryDetail) mExpenseTypeDetailId = categoryDetail->Get_Id();
    mPeriod = period;
}

// The account, category and detail ids stay 0 here.
CBudgetXRef::CBudgetXRef(ObjectIdT id, CDocAccounting* document)
    : CNonVisual(id, document)
{
    SetDefaults();
    Put_Document(document);
}

CBudgetXRef::CBudgetXRef(const CBudgetXRef& source, CDocAccounting* document)
    : CNonVisual(-1, document)
{
    SetDefaults();
    CopyFromObject(&source);
    // Put_Document comes after CopyFromObject, so the copy ends up in the document passed here.
    Put_Document(document);
}

CBudgetXRef::CBudgetXRef(LStream* stream, CDocAccounting* document, FourCharCode version)
    : CNonVisual(stream, version, document)
{
    SetDefaults();
    Put_Document(document);
    // The reads follow exactly the order PutStream writes: four ids, eight amounts, the comment,
    // the flag, then the period. A change to one side must be made on the other. Detail pointers
    // stay null, so only details whose ids match can later be attached.
    stream->ReadObjectIdT(mAccountId);
    stream->ReadObjectIdT(mExpenseTypeId);
    stream->ReadObjectIdT(mAccountDetailId);
    stream->ReadObjectIdT(mExpenseTypeDetailId);
    for (double* amount : {&mBudgetFrom, &mBudgetTo, &mXtraBudgetFrom, &mXtraBudgetTo, &mActualFrom,
                           &mActualTo, &mXtraActualFrom, &mXtraActualTo})
        stream->ReadAmountT(*amount);
    stream->ReadCString(mComment);
    EnumT blocked = 0;
    stream->ReadEnumT(blocked);
    mBlocked = blocked != 0;
    // The period travels in the date encoding; the reading detail checks its range.
    DateT period = 0;
    stream->ReadDateT(period);
    mPeriod = period;
}

void CBudgetXRef::SetDefaults()
{
    mBlocked = false;
    mAccountDetail = nullptr;
    mExpenseTypeDetail = nullptr;
    mBudgetFrom = mBudgetTo = mXtraBudgetFrom = mXtraBudgetTo = 0.0;
    mActualFrom = mActualTo = mXtraActualFrom = mXtraActualTo = 0.0;
    mComment[0] = '\0';
    SetObjectType(type::kBudgetXRef);
}

// --- amounts

bool CBudgetXRef::Put_mBudgetFrom(double amount, CBudgetDetail* caller)
{
    mBudgetFrom = amount;
    // Pass the detail making the change as caller so that it is not asked to recompute. A null
    // caller makes both details recompute.
    return SynchroUp(budget_item::kBudgetOut, 0, caller);
}

bool CBudgetXRef::Put_mBudgetTo(double amount, CBudgetDetail* caller)
{
    mBudgetTo = amount;
    return SynchroUp(budget_item::kBudgetIn, 0, caller);
}

bool CBudgetXRef::Put_mBudgetXtraFrom(double amount, CBudgetDetail* caller)
{
    mXtraBudgetFrom = amount;
    return SynchroUp(budget_item::kBudgetExtraOut, 0, caller);
}

bool CBudgetXRef::Put_mBudgetXtraTo(double amount, CBudgetDetail* caller)
{
    mXtraBudgetTo = amount;
    return SynchroUp(budget_item::kBudgetExtraIn, 0, caller);
}

// Neither flag adds to the planned pair, oneOff alone to the extra planned pair, actuals alone to
// the booked pair, and both flags to the extra booked pair. For example, actuals=1, oneOff=0, from
// 50 adds 50 to mActualFrom. Amounts accumulate.
bool CBudgetXRef::AddAmounts(double from, double to, unsigned char actuals, unsigned char oneOff)
{
    if (actuals && oneOff) {
        mXtraActualFrom += from;
        mXtraActualTo += to;
    } else if (actuals) {
        mActualFrom += from;
        mActualTo += to;
    } else if (oneOff) {
        mXtraBudgetFrom += from;
        mXtraBudgetTo += to;
    } else {
        mBudgetFrom += from;
        mBudgetTo += to;
    }
    return true;
}

void CBudgetXRef::ClearActuals()
{
    mActualFrom = mActualTo = mXtraActualFrom = mXtraActualTo = 0.0;
}

bool CBudgetXRef::SynchroUp(BudgetItemTypeT figure, long, CBudgetDetail* caller)
{
    // The account detail is told with false and the category detail with true. A null caller
    // matches neither pointer, so both details are told.
    if (mAccountDetail && mAccountDetail != caller) mAccountDetail->SynchroXRef(this, false, figure);
    if (mExpenseTypeDetail && mExpenseTypeDetail != caller)
        mExpenseTypeDetail->SynchroXRef(this, true, figure);
    return true;
}

bool CBudgetXRef::modify(double in, double extraIn, double out, double extraOut,
                         const char* comment, int, bool blocked, int firstPeriod, int lastPeriod, bool* changed)
{
    bool moved = false;
    if (changed) *changed = false;
    // Both bounds are checked before anything changes, so a bad range returns false with changed
    // false. A missing account detail returns true with nothing done.
    if (!IsBudgetPeriod(firstPeriod) || !IsBudgetPeriod(lastPeriod)) return false;
    if (!mAccountDetail) return true;
    for (int period = firstPeriod; period <= lastPeriod; ++period) {
        // The target is the entry in this period's account-detail list (indexes from 1) whose
        // category detail id equals this object's. The period is skipped when the list is null,
        // nothing matches, or the target is blocked.
        CNamedListArray* list = mAccountDetail->GetXRefsForZeroBasedPeriod(period);
        CBudgetXRef* target = nullptr;
        for (ArrayIndexT i = 1; list && i <= static_cast<ArrayIndexT>(list->GetCount()); ++i) {
            auto* candidate = static_cast<CBudgetXRef*>(list->ObjectAt(i));
            if (candidate->mExpenseTypeDetailId == mExpenseTypeDetailId) {
                target = candidate;
                break;
            }
        }
        if (!target || target->Get_mBlocked()) continue;

        // Amounts are compared exactly as doubles. Each differing amount is set with a null
        // caller, so both details recompute. Example: out 100 against a stored 90 sets mBudgetFrom
        // to 100 and marks moved.
        moved = moved || out != target->mBudgetFrom || in != target->mBudgetTo ||
                extraOut != target->mXtraBudgetFrom || extraIn != target->mXtraBudgetTo;
        if (out != target->mBudgetFrom) target->Put_mBudgetFrom(out, nullptr);
        if (in != target->mBudgetTo) target->Put_mBudgetTo(in, nullptr);
        if (extraOut != target->mXtraBudgetFrom) target->Put_mBudgetXtraFrom(extraOut, nullptr);
        if (extraIn != target->mXtraBudgetTo) target->Put_mBudgetXtraTo(extraIn, nullptr);
        // The comment and the flag belong to the cross-reference being edited.
        if (comment) {
            // The comment counts as a change only if the stored text differs afterwards, so
            // resending the same text leaves moved as it was.
            char before[kDescriptionSize];
            Get_mComment(before);
            Put_mComment(comment);
            char after[kDescriptionSize];
            Get_mComment(after);
            moved = moved || std::strcmp(before, after) != 0;
        }
        // The flag can only be turned on here. Passing blocked as false leaves an existing flag
        // set.
        if (blocked && !mBlocked) {
            mBlocked = true;
            moved = true;
        }
    }
    if (changed) *changed = moved;
    return true;
}

// --- state

bool CBudgetXRef::Get_mBlocked() const
{
    if (mBlocked) return true;
    if (mExpenseTypeDetail && mExpenseTypeDetail->Get_mBlocked(mPeriod)) return true;
    // A missing detail counts as not blocked, so an unlinked cross-reference is blocked only by
    // its own flag.
    return mAccountDetail && mAccountDetail->Get_mBlocked(mPeriod);
}

bool CBudgetXRef::Put_mBlocked(unsigned char blocked)
{
    mBlocked = blocked != 0;
    return true;
}

void CBudgetXRef::Get_mComment(char (&out)[kDescriptionSize]) const
{
    // Copies the whole kDescriptionSize buffer, not just the text up to its terminator.
    std::memcpy(out, mComment, sizeof mComment);
}

bool CBudgetXRef::Put_mComment(const char* comment)
{
    if (!comment) return false;
    CopyToField(mComment, comment);
    return true;
}

CBudgetHeader* CBudgetXRef::Header() const
{
    // The header is reached only through the category detail. Without one, Get_StartDate answers
    // 0.
    return mExpenseTypeDetail ? mExpenseTypeDetail->GetHeader() : nullptr;
}

DateT CBudgetXRef::Get_StartDate() const
{
    CBudgetHeader* header = Header();
    // Example: a header starting 20240101 with mPeriod 2 gives 20240301.
    return header ? CDate::AddMonthsToDateT(header->Get_mStartDate(), mPeriod) : 0;
}

bool CBudgetXRef::isTransferBudget() const
{
    CExpenseType* category = Get_mExpenseType();
    return category && category->IsTransfer();
}

// --- what it ties

CAccount* CBudgetXRef::Get_mAccount() const
{
    return BudgetAccount(mDocument, mAccountId);
}

CExpenseType* CBudgetXRef::Get_mExpenseType() const
{
    return BudgetCategory(mDocument, mExpenseTypeId);
}

void CBudgetXRef::Get_mAccountName(char (&out)[kNameSize]) const
{
    out[0] = '\0';
    if (CAccount* account = Get_mAccount()) account->CNonVisual::Get_Name(out);
}

void CBudgetXRef::Get_mReasonName(char (&out)[kNameSize]) const
{
    out[0] = '\0';
    if (CExpenseType* category = Get_mExpenseType()) category->Get_Name(out);
}

bool CBudgetXRef::PutAccountDetailPointer(CBudgetDetail* detail)
{
    // A null detail is always accepted and clears the pointer. A non-null detail must carry the
    // stored id, so it cannot be attached to the wrong cross-reference.
    if (detail && detail->Get_Id() != mAccountDetailId) return false;
    mAccountDetail = detail;
    return true;
}

bool CBudgetXRef::PutExpenseTypeDetailPointer(CBudgetDetail* detail)
{
    if (detail && detail->Get_Id() != mExpenseTypeDetailId) return false;
    mExpenseTypeDetail = detail;
    return true;
}

// --- deletion

bool CBudgetXRef::CanBeDeleted() const
{
    // The first failing check raises its error and returns, so a blocked record reports only 192
    // even if it also has booked amounts.
    if (Get_mBlocked()) {
        CErrorManager::RaiseError(192);
        return false;
    }
    if (isTransferBudget()) {
        CErrorManager::RaiseError(197);
        return false;
    }
    if (mActualFrom != 0.0 || mActualTo != 0.0 || mXtraActualFrom != 0.0 || mXtraActualTo != 0.0) {
        CErrorManager::RaiseError(196);
        return false;
    }
    return true;
}

bool CBudgetXRef::BeforeDelete()
{
    if (!CanBeDeleted()) return false;
    // Because CanBeDeleted runs first, booked amounts are reported before planned ones. Every
    // planned amount must be exactly 0 for deletion to go on.
    if (mBudgetFrom != 0.0 || mBudgetTo != 0.0 || mXtraBudgetFrom != 0.0 || mXtraBudgetTo != 0.0) {
        CErrorManager::RaiseError(195);
        return false;
    }
    return true;
}

// --- persistence

void CBudgetXRef::PutStream(LStream* stream)
{
    // Base fields come first, then the order the stream constructor reads. The period is narrowed
    // to DateT for writing.
    CNonVisual::PutStream(stream);
    stream->WriteObjectIdT(mAccountId);
    stream->WriteObjectIdT(mExpenseTypeId);
    stream->WriteObjectIdT(mAccountDetailId);
    stream->WriteObjectIdT(mExpenseTypeDetailId);
    for (double amount : {mBudgetFrom, mBudgetTo, mXtraBudgetFrom, mXtraBudgetTo, mActualFrom,
                          mActualTo, mXtraActualFrom, mXtraActualTo})
        stream->WriteAmountTT(amount);
    stream->WriteCString(mComment);
    stream->WriteEnumT(mBlocked ? 1 : 0);
    stream->WriteDateT(static_cast<DateT>(mPeriod));
}

bool CBudgetXRef::Export(LStream* stream, char) const
{
    // The base fields are exported with 'A' whatever separator is passed, and the answer is always
    // false.
    CNonVisual::Export(stream, 'A');
    return false;
}

} // namespace ch
