/*
 * Keeps the budget of one account or one category over the budget's periods: a month record of
 * budget and actual figures per period, and per period a list of cross-references, each pairing an
 * account detail with a category detail. Bookings arrive through AddAmount. Edits arrive through
 * modify and the Put_ setters, which write the period's figure, rerun Finalize to carry each
 * month's end into the next month's start, and spread the figure over the unblocked
 * cross-references with the header silenced, announcing once afterwards. SynchroXRef works the
 * other way, rebuilding a period from its cross-references. Only the category detail streams the
 * cross-references both sides share.
 */
#include "model/budget/CBudgetDetail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/CAccType.h"
#include "model/CAccount.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CMasterExpenseType.h"
#include "model/CNamedListArray.h"
#include "model/ModelComparators.h"
#include "model/budget/BudgetLookups.h"
#include "model/budget/CBudgetHeader.h"
#include "model/budget/CBudgetMonth.h"
#include "model/budget/CBudgetXRef.h"
#include "model/foundation/AmountRounding.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/LStream.h"
#include "platform/core/user_defaults.h"

namespace ch {

namespace {

// Silences a header while a change is spread over several cross-references;
// the previous state comes back afterwards.
class BroadcastPause {
public:
    // Notes whether the header was broadcasting before it stops it, so the destructor restarts
    // only what was running: a pause inside a pause leaves the outer one silent. A null
    // broadcaster makes the pause do nothing.
    explicit BroadcastPause(LBroadcaster* broadcaster)
        : mBroadcaster(broadcaster), mWasBroadcasting(broadcaster && broadcaster->IsBroadcasting())
    {
        if (mBroadcaster) mBroadcaster->StopBroadcasting();
    }
    ~BroadcastPause()
    {
        if (mBroadcaster && mWasBroadcasting) mBroadcaster->StartBroadcasting();
    }
    BroadcastPause(const BroadcastPause&) = delete;
    BroadcastPause& operator=(const BroadcastPause&) = delete;

private:
    LBroadcaster* mBroadcaster;
    bool mWasBroadcasting;
};

// Booking amounts are matched in whole cents (the value times 100, truncated).
std::int64_t Cents(double amount)
{
    // This truncates toward zero and does not round: 12.349 and 12.341 both give 1234, and −0.019
    // gives −1.
    return static_cast<std::int64_t>(amount * 100.0);
}

// The xref at a position of a period list.
CBudgetXRef* XRefAt(const CNamedListArray& list, ArrayIndexT index)
{
    return static_cast<CBudgetXRef*>(list.ObjectAt(index));
}

// Copies the list's pointers, turning its 1-based positions into a 0-based vector. Callers can
// then change or empty the list while they walk the copy, as DeleteDetail does.
std::vector<CBudgetXRef*> XRefsOf(const CNamedListArray& list)
{
    std::vector<CBudgetXRef*> xrefs;
    xrefs.reserve(list.GetCount());
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list.GetCount()); ++i)
        xrefs.push_back(XRefAt(list, i));
    return xrefs;
}

// A spreadable share limited to what the record holds and to what is left.
double CappedShare(double share, double recordAmount, double left)
{
    // A share larger in size than the record takes the record's amount, sign included. A positive
    // share is then held to a non-negative rest. For example, share 30, record 20 and left 15 give
    // 20, then 15; a negative rest caps nothing.
    if (std::fabs(share) > std::fabs(recordAmount)) share = recordAmount;
    if (share > 0.0 && left >= 0.0 && share > left) share = left;
    return share;
}

} // namespace

// --- construction

CBudgetDetail::CBudgetDetail(CDocAccounting* document)
    : CNonVisual(-1, document)
{
    // Builds an unattached detail: its id is −1, its months are zeroed, its cross-reference lists
    // are empty, and it budgets nothing until ForObject or the stream sets it.
    SetDefaults(true);
    Put_Document(document);
}

CBudgetDetail::CBudgetDetail(CNonVisual* object, DateT, CBudgetHeader* header,
                             CDocAccounting* document, bool)
    : CNonVisual(object ? object->Get_Id() : -1, document)
{
    // A detail always has its twelve periods.
    SetDefaults(true);
    Put_Document(document);
    // The detail takes the budgeted object's id as its own, or −1 without an object. The date and
    // the trailing flag play no part.
    ForObject(object, header);
}

CBudgetDetail::CBudgetDetail(CNonVisual* object, char, DateT, CBudgetHeader* header,
                             CDocAccounting* document, unsigned char, unsigned char)
    : CNonVisual(object ? object->Get_Id() : -1, document)
{
    SetDefaults(true);
    Put_Document(document);
    // This is the same as the constructor above; the char, the date and the two flags are not
    // used.
    ForObject(object, header);
}

CBudgetDetail::CBudgetDetail(ObjectIdT id, CDebit* line, char direction, DateT date,
                             CBudgetHeader* header, CDocAccounting* document,
                             unsigned char actuals, unsigned char oneOff)
    : CNonVisual(line && line->Get_mAccountPtr() ? line->Get_mAccountPtr()->Get_Id() : id, document)
{
    SetDefaults(true);
    Put_Document(document);
    CNonVisual* object = line ? line->Get_mAccountPtr() : nullptr;
    // ForObject must come first. AddAmount finds the period through the header and the figure
    // through the budgeted object. The id argument is only used when the line has no account. The
    // direction, 'F' or 'T', decides whether the line's local amount counts as out or in.
    ForObject(object, header);
    if (line) AddAmount(date, line->Get_mLocalAmount(), direction, actuals, oneOff);
}

CBudgetDetail::CBudgetDetail(const CBudgetDetail& source, CDocAccounting* document)
    : CNonVisual(-1, document)
{
    SetDefaults(true);
    // SetDefaults first gives the copy months and lists of its own. The type is set again after
    // CopyFromObject, so the copy stays a budget detail.
    CopyFromObject(&source);
    SetObjectType(type::kBudgetDetail);
    Put_Document(document);
}

CBudgetDetail::CBudgetDetail(LStream* stream, CDocAccounting* document, FourCharCode version)
    : CNonVisual(stream, version, document)
{
    // Without months: the stream supplies them below. The cross-reference lists are still made,
    // empty.
    SetDefaults(false);
    Put_Document(document);
    // The reads follow the order PutStream writes: header id, budgeted type, budgeted id, comment,
    // blocked flag, the months, then, for a category detail, its cross-references.
    stream->ReadObjectIdT(mHeaderId);
    FourCharCode budgetted = 0;
    stream->ReadBigOsType(budgetted);
    // Older files name the budgeted kind by a line's code; a detail knows two kinds.
    if (budgetted == type::kAccount || budgetted == type::kDebit || budgetted == type::kCredit)
        mBudgettedType = kAccountDetail;
    else if (budgetted == type::kExpenseTypeDetail || budgetted == type::kExpenseType)
        mBudgettedType = kCategoryDetail;
    else
        mBudgettedType = budgetted;
    stream->ReadObjectIdT(mBudgettedId);
    stream->ReadCString(mComment);
    EnumT blocked = 0;
    stream->ReadEnumT(blocked);
    mBlocked = blocked != 0;
    // Each month reads its own part of the stream in turn, so the month count must match what
    // PutStream wrote.
    for (auto& month : mMonths) month = std::make_unique<CBudgetMonth>(stream, document, version);

    // A category detail carries its cross-references. They are kept in the
    // order written; one that names another detail or no period of the
    // budget is damaged: it is not kept, and counted for the reader to tell.
    if (!IsCategoryDetail()) return;
    std::vector<std::unique_ptr<CBudgetXRef>> read;
    FourCharCode tag = 0;
    // Reading stops at the first tag that is not a cross-reference, or when fewer than four bytes
    // can be peeked; the stream is left there for what follows.
    while (stream->PeekBigOsType(tag) == 4 && tag == type::kBudgetXRef)
        read.push_back(std::make_unique<CBudgetXRef>(stream, document, version));
    for (auto& xref : read) {
        // Ownership moves to the period's list only for a kept cross-reference. A damaged one is
        // freed when `read` goes out of scope.
        if (!IsBudgetPeriod(xref->Get_mPeriod()) || !xref->PutExpenseTypeDetailPointer(this)) {
            ++mXRefsNotKept;
            continue;
        }
        mXRefs[xref->Get_mPeriod()]->AppendObject(xref.release());
    }
}

CBudgetDetail::~CBudgetDetail() = default;

void CBudgetDetail::SetDefaults(bool withMonths)
{
    // withMonths is false only for the stream constructor. Every path makes fresh, empty
    // cross-reference lists, each given a name comparator.
    SetObjectType(type::kBudgetDetail);
    mComment[0] = '\0';
    mBlocked = false;
    if (withMonths) {
        for (auto& month : mMonths) {
            month = std::make_unique<CBudgetMonth>(mDocument);
            month->InitializeNumbers(0);
        }
    }
    for (auto& list : mXRefs)
        list = std::make_unique<CNamedListArray>(new LNamedlistArrayComparator, false);
}

void CBudgetDetail::ForObject(CNonVisual* object, CBudgetHeader* header)
{
    // A category is noted as kCategoryDetail, and any other object keeps its own type code. A null
    // object leaves the budgeted id and type as they were, but the header is still taken.
    if (object) {
        mBudgettedId = object->Get_Id();
        mBudgettedType =
            object->Get_ObjectType() == type::kExpenseType ? kCategoryDetail : object->Get_ObjectType();
    }
    Put_Header(header);
}

// --- what it budgets

CNonVisual* CBudgetDetail::GetObject() const
{
    // Looks the budgeted id up in the list its type names. Any other type, or no document, gives
    // null.
    if (!mDocument) return nullptr;
    switch (mBudgettedType) {
    case type::kAccount:
        return BudgetAccount(mDocument, mBudgettedId);
    case type::kExpenseType:
    case type::kExpenseTypeDetail:
        return BudgetCategory(mDocument, mBudgettedId);
    case type::kAccountType:
        return mDocument->mAccountTypeList->GetValueForId(mBudgettedId);
    case type::kMasterExpenseType:
        return mDocument->mMasterExpenseTypeList->GetValueForId(mBudgettedId);
    default:
        return nullptr;
    }
}

CAccount* CBudgetDetail::Account() const
{
    // Null for a category detail, or when the id finds no account.
    return IsAccountDetail() ? BudgetAccount(mDocument, mBudgettedId) : nullptr;
}

CExpenseType* CBudgetDetail::Category() const
{
    return IsCategoryDetail() ? BudgetCategory(mDocument, mBudgettedId) : nullptr;
}

bool CBudgetDetail::isTransferReasonBudget() const
{
    CExpenseType* category = Category();
    return category && category->IsTransfer();
}

// The sign is −1 for an expense category and +1 for everything else, accounts included. Category
// movements are stored with it: for an expense category with 0 in and 50 out, the cross-references
// carry a net of +50 while the period shows −50.
double CBudgetDetail::MovementSign() const
{
    CExpenseType* category = Category();
    return category && category->IsExpense(false) ? -1.0 : 1.0;
}

// --- the header

CBudgetHeader* CBudgetDetail::GetHeader() const
{
    // The cached pointer comes first. Otherwise the header is looked up by id on every call, and
    // the result is not cached.
    return mHeader ? mHeader : BudgetForId(mDocument, mHeaderId);
}

void CBudgetDetail::Put_Header(CBudgetHeader* header)
{
    // Passing null clears the pointer but keeps the old id, so GetHeader still finds that header
    // by id.
    mHeader = header;
    if (header) mHeaderId = header->Get_Id();
}

long CBudgetDetail::getIndexForDate(long date) const
{
    CBudgetHeader* header = GetHeader();
    // Answers −1 when no header can be found.
    return header ? header->getIndexForDate(date) : -1;
}

DateT CBudgetDetail::getDateForIndex(long period) const
{
    CBudgetHeader* header = GetHeader();
    return header ? header->getDateForIndex(period) : 0;
}

// --- figures

double CBudgetDetail::GetBudgettedNumber(BudgetItemTypeT figure, long period) const
{
    using namespace budget_item;
    // Answers −1.0 for a period out of range, and for a figure that is neither stored nor one of
    // the two differences.
    if (!IsBudgetPeriod(period)) return -1.0;
    const CBudgetMonth& month = *mMonths[period];
    if (figure >= kBudgetStart && figure <= kActualEnd) return month.Get_Figure(figure);
    // Actual net minus budgeted net. For example, actual 100 in and 30 out against budget 80 in
    // and 20 out gives 70 − 60 = 10.
    if (figure == kMovementDifference)
        return (month.Get_ActualIn() + month.Get_XtraActualIn() - month.Get_ActualOut() -
                month.Get_XtraActualOut()) -
               (month.Get_BudgetIn() + month.Get_BudgetExtraIn() - month.Get_BudgetOut() -
                month.Get_BudgetExtraOut());
    // Budget minus actual, the other way round from the movement difference: a budget end of 500
    // against an actual end of 450 gives 50.
    if (figure == kEndDifference) return month.Get_BudgetEnd() - month.Get_ActualEnd();
    return -1.0;
}

CBudgetMonth* CBudgetDetail::GetMonth(long period) const
{
    return IsBudgetPeriod(period) ? mMonths[period].get() : nullptr;
}

void CBudgetDetail::InitializeNumbers(unsigned char actualsOnly)
{
    for (auto& month : mMonths) month->InitializeNumbers(actualsOnly);
}

bool CBudgetDetail::AddAmount(DateT date, double amount, char direction, unsigned char actuals,
                              unsigned char oneOff)
{
    using namespace budget_item;
    // Answers false only when the date falls outside the budget's periods. When nothing budgeted
    // is found, or the booking counts on no figure, it answers true and changes nothing.
    const long period = getIndexForDate(date);
    if (!IsBudgetPeriod(period)) return false;
    CBudgetMonth& month = *mMonths[period];
    CNonVisual* object = GetObject();
    if (!object) return true;

    BudgetItemTypeT figure = -1;
    // A category books everything as in: the sign of the amount carries the direction, and
    // `direction` is not read. For an account, 'F' is out, 'T' is in, and any other character
    // books nothing. An amount that is not actual goes to the plain budget figure even when it is
    // one-off.
    if (object->Get_ObjectType() == type::kExpenseType) {
        auto* category = static_cast<CExpenseType*>(object);
        // A transfer category books nothing.
        if (category->IsIncome(true) || category->IsExpense(true))
            figure = !actuals ? kBudgetIn : oneOff ? kXtraActualIn : kActualIn;
    } else if (object->Get_ObjectType() == type::kAccount) {
        if (direction == 'F')
            figure = !actuals ? kBudgetOut : oneOff ? kXtraActualOut : kActualOut;
        else if (direction == 'T')
            figure = !actuals ? kBudgetIn : oneOff ? kXtraActualIn : kActualIn;
    }
    // Only the figure is added to; starts and ends stay as they were until Finalize runs.
    if (figure >= 0) month.Put_Figure(figure, month.Get_Figure(figure) + amount);
    return true;
}

// Runs the periods in order, because each start is taken from the previous period's end; period 0
// keeps its own starts. For example, a start of 100 with 50 in, 10 extra in and 30 out ends at
// 130, or at 80 for a debt account. Without an object every end is 0. The answer is always true.
bool CBudgetDetail::Finalize()
{
    CNonVisual* object = GetObject();
    const bool debt = object && object->Get_ObjectType() == type::kAccount &&
                      static_cast<CAccount*>(object)->thisIsADebtAccount();
    for (long p = 0; p < kBudgetPeriods; ++p) {
        CBudgetMonth& month = *mMonths[p];
        if (p > 0) {
            month.Put_BudgetStart(mMonths[p - 1]->Get_BudgetEnd());
            month.Put_ActualStart(mMonths[p - 1]->Get_ActualEnd());
        }
        if (!object) {
            month.Put_BudgetEnd(0.0);
            month.Put_ActualEnd(0.0);
        } else if (debt) {
            // A debt grows when money leaves through it and shrinks when money comes in.
            month.Put_BudgetEnd(month.Get_BudgetStart() - month.Get_BudgetIn() -
                                month.Get_BudgetExtraIn() + month.Get_BudgetOut() +
                                month.Get_BudgetExtraOut());
            month.Put_ActualEnd(month.Get_ActualStart() - month.Get_ActualIn() -
                                month.Get_XtraActualIn() + month.Get_ActualOut() +
                                month.Get_XtraActualOut());
        } else {
            month.Put_BudgetEnd(month.Get_BudgetStart() + month.Get_BudgetIn() +
                                month.Get_BudgetExtraIn() - month.Get_BudgetOut() -
                                month.Get_BudgetExtraOut());
            month.Put_ActualEnd(month.Get_ActualStart() + month.Get_ActualIn() +
                                month.Get_XtraActualIn() - month.Get_ActualOut() -
                                month.Get_XtraActualOut());
        }
    }
    return true;
}

// --- state

bool CBudgetDetail::Get_mBlocked() const
{
    // A detail counts as blocked by its own flag or by its header's.
    if (mBlocked) return true;
    CBudgetHeader* header = GetHeader();
    return header && header->Get_mBlocked();
}

bool CBudgetDetail::Get_mBlocked(long period) const
{
    // A period out of range counts as blocked, so nothing is edited there.
    if (!IsBudgetPeriod(period)) return true;
    return mMonths[period]->Get_mBlocked() || Get_mBlocked();
}

bool CBudgetDetail::Put_mBlocked(unsigned char blocked)
{
    // Sets only the detail's own flag; the header's flag and the months' flags stay as they are.
    // The answer is always true.
    mBlocked = blocked != 0;
    return true;
}

void CBudgetDetail::Get_mComment(char (&out)[kDescriptionSize]) const
{
    // Copies the whole field, bytes after the terminator included.
    std::memcpy(out, mComment, sizeof mComment);
}

bool CBudgetDetail::Put_mComment(const char* comment)
{
    // A null comment is refused, and the stored one is kept.
    if (!comment) return false;
    CopyToField(mComment, comment);
    return true;
}

// --- cross-references

CNamedListArray* CBudgetDetail::GetXRefsForZeroBasedPeriod(int period) const
{
    // Null outside the budget's periods.
    return IsBudgetPeriod(period) ? mXRefs[period].get() : nullptr;
}

CNamedListArray* CBudgetDetail::GetXRefs(DateT date) const
{
    // With no header, or a date outside the budget, the period is −1 and the answer is null.
    return GetXRefsForZeroBasedPeriod(static_cast<int>(getIndexForDate(date)));
}

bool CBudgetDetail::AddXRef(CBudgetXRef* xref, long period)
{
    if (!xref || !IsBudgetPeriod(period)) return false;
    // Inserts at the front of the period's list and answers whether the list gave a position. The
    // cross-reference's own pointer to this detail is set by the callers: LinkAccountXRef before
    // this call, and SearchOrCreateXRef through the constructor.
    return mXRefs[period]->InsertObjectAt(xref, 1) > 0;
}

bool CBudgetDetail::RemoveXRefLink(CBudgetXRef* xref)
{
    if (!xref || !IsBudgetPeriod(xref->Get_mPeriod())) return false;
    // Takes the cross-reference out of this detail's list for its period only, and does not free
    // it.
    return mXRefs[xref->Get_mPeriod()]->RemoveObject(xref);
}

bool CBudgetDetail::LinkAccountXRef(CBudgetXRef* xref)
{
    if (!xref || !IsBudgetPeriod(xref->Get_mPeriod())) return false;
    // Nothing is added when the cross-reference does not accept this detail as its account side.
    if (!xref->PutAccountDetailPointer(this)) return false;
    return AddXRef(xref, xref->Get_mPeriod());
}

// Run on a category detail. Each cross-reference that has no account detail yet is tied to the
// detail of `accountDetails` whose id it names. Ids not found, or naming a category detail, are
// left unlinked.
void CBudgetDetail::LinkAccountDetailsToXRefs(CNamedListArray* accountDetails)
{
    if (!accountDetails) return;
    for (auto& list : mXRefs) {
        for (CBudgetXRef* xref : XRefsOf(*list)) {
            if (xref->Get_AccountDetailPointer()) continue;
            auto* detail = static_cast<CBudgetDetail*>(accountDetails->GetValueForId(xref->Get_AccountDetailId()));
            if (detail && detail->IsAccountDetail()) detail->LinkAccountXRef(xref);
        }
    }
}

void CBudgetDetail::ClearXRefActuals()
{
    for (auto& list : mXRefs) {
        // Only the cross-references' actuals are cleared; the months' actual figures stay.
        for (CBudgetXRef* xref : XRefsOf(*list)) xref->ClearActuals();
    }
}

// Sums every cross-reference of the given one's period, not just that one, and rewrites the
// period's budget figures from the sums. The flag is not read.
bool CBudgetDetail::SynchroXRef(CBudgetXRef* xref, bool, BudgetItemTypeT figure)
{
    if (!xref || !IsBudgetPeriod(xref->Get_mPeriod())) return false;
    const long period = xref->Get_mPeriod();
    double sumFrom = 0.0, sumTo = 0.0, sumXtraFrom = 0.0, sumXtraTo = 0.0;
    const CNamedListArray& list = *mXRefs[period];
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list.GetCount()); ++i) {
        const CBudgetXRef* each = XRefAt(list, i);
        sumFrom += each->Get_mBudgetFrom();
        sumTo += each->Get_mBudgetTo();
        sumXtraFrom += each->Get_mXtraBudgetFrom();
        sumXtraTo += each->Get_mXtraBudgetTo();
    }

    CBudgetMonth& month = *mMonths[period];
    if (IsCategoryDetail()) {
        // A category keeps its out figures at 0 and puts the net, signed, in its in figures. For
        // an expense category, cross-references with 50 to and 0 from give −50. A transfer
        // category counts only the to side.
        const double sign = MovementSign();
        month.Put_BudgetOut(0.0);
        month.Put_BudgetExtraOut(0.0);
        if (isTransferReasonBudget()) {
            month.Put_BudgetIn(sumTo * sign);
            month.Put_BudgetExtraIn(sumXtraTo * sign);
        } else {
            month.Put_BudgetIn((sumTo - sumFrom) * sign);
            month.Put_BudgetExtraIn((sumXtraTo - sumXtraFrom) * sign);
        }
    } else if (IsAccountDetail()) {
        // An account takes to as in and from as out, as they stand.
        month.Put_BudgetIn(sumTo);
        month.Put_BudgetExtraIn(sumXtraTo);
        month.Put_BudgetOut(sumFrom);
        month.Put_BudgetExtraOut(sumXtraFrom);
    }
    // Finalize runs because the new ends change the starts of every later period.
    Finalize();
    Announce(figure, period);
    return true;
}

void CBudgetDetail::Announce(BudgetItemTypeT figure, long period) const
{
    CBudgetHeader* header = GetHeader();
    if (!header) return;
    // The figure is narrowed to eight bits for the record. Listeners get msg::kItemInserted with
    // the figure and the period, and nothing is sent without a header.
    BudgetChangeRecord record{static_cast<std::uint8_t>(figure), static_cast<std::int32_t>(period)};
    header->BroadcastMessage(msg::kItemInserted, &record);
}

// Blocked cross-references, and transfer ones unless `includeTransfers`, count as fixed; the rest
// can be spread, and their number is the answer. For example, A with 30 to, spreadable, and B with
// 20 to, blocked, give spreadTo 30, fixedTo 20 and an answer of 1. `extra` picks the extra
// amounts.
long CBudgetDetail::GetXRefAmounts(bool includeTransfers, long period, double& spreadTo,
                                   double& fixedTo, double& spreadFrom, double& fixedFrom,
                                   unsigned char extra) const
{
    spreadTo = fixedTo = spreadFrom = fixedFrom = 0.0;
    if (!IsBudgetPeriod(period)) return 0;
    long spreadable = 0;
    const CNamedListArray& list = *mXRefs[period];
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list.GetCount()); ++i) {
        const CBudgetXRef* xref = XRefAt(list, i);
        const double to = extra ? xref->Get_mXtraBudgetTo() : xref->Get_mBudgetTo();
        const double from = extra ? xref->Get_mXtraBudgetFrom() : xref->Get_mBudgetFrom();
        if (xref->Get_mBlocked() || (!includeTransfers && xref->isTransferBudget())) {
            fixedTo += to;
            fixedFrom += from;
        } else {
            spreadTo += to;
            spreadFrom += from;
            ++spreadable;
        }
    }
    return spreadable;
}

bool CBudgetDetail::Put_BudgetIn(long period, double value)
{
    // Each of the four setters writes one figure of an account's period and spreads it over the
    // cross-references on the same side.
    return SpreadAccountFigure(period, value, budget_item::kBudgetIn);
}

bool CBudgetDetail::Put_BudgetExtraIn(long period, double value)
{
    return SpreadAccountFigure(period, value, budget_item::kBudgetExtraIn);
}

bool CBudgetDetail::Put_BudgetOut(long period, double value)
{
    return SpreadAccountFigure(period, value, budget_item::kBudgetOut);
}

bool CBudgetDetail::Put_BudgetExtraOut(long period, double value)
{
    return SpreadAccountFigure(period, value, budget_item::kBudgetExtraOut);
}

bool CBudgetDetail::SpreadAccountFigure(long period, double value, BudgetItemTypeT figure)
{
    using namespace budget_item;
    // The check comes first: with nothing spreadable, error 189 is raised before the month is
    // touched.
    if (!IsBudgetPeriod(period)) return false;
    const bool extra = figure == kBudgetExtraIn || figure == kBudgetExtraOut;
    const bool toSide = figure == kBudgetIn || figure == kBudgetExtraIn;
    double spreadTo = 0, fixedTo = 0, spreadFrom = 0, fixedFrom = 0;
    // Transfers are left out here, to match the loop below, which skips them.
    const long spreadable = GetXRefAmounts(false, period, spreadTo, fixedTo, spreadFrom, fixedFrom, extra);
    if (spreadable == 0) {
        CErrorManager::RaiseError(189);
        return false;
    }
    mMonths[period]->Put_Figure(figure, value);
    Finalize();

    {
        // The braces end the pause before Announce, so the one announcement goes out with
        // broadcasting back as it was.
        BroadcastPause pause(GetHeader());
        const double spread = toSide ? spreadTo : spreadFrom;
        const double part = value - (toSide ? fixedTo : fixedFrom);
        for (CBudgetXRef* xref : XRefsOf(*mXRefs[period])) {
            if (xref->Get_mBlocked() || xref->isTransferBudget()) continue;
            double current = 0.0;
            switch (figure) {
            case kBudgetIn: current = xref->Get_mBudgetTo(); break;
            case kBudgetExtraIn: current = xref->Get_mXtraBudgetTo(); break;
            case kBudgetOut: current = xref->Get_mBudgetFrom(); break;
            default: current = xref->Get_mXtraBudgetFrom(); break;
            }
            // Each cross-reference keeps its proportion of what the fixed ones leave. For example,
            // a value of 100, fixed 20, and spreadable A 10 and B 30 give a part of 80, so A
            // becomes 20 and B 60. Where the spreadable ones sum to 0, each gets part divided by
            // their count.
            const double share = spread != 0.0 ? current * part / spread : part / spreadable;
            // This detail already holds the new figure: only the partner recomputes.
            switch (figure) {
            case kBudgetIn: xref->Put_mBudgetTo(share, this); break;
            case kBudgetExtraIn: xref->Put_mBudgetXtraTo(share, this); break;
            case kBudgetOut: xref->Put_mBudgetFrom(share, this); break;
            default: xref->Put_mBudgetXtraFrom(share, this); break;
            }
        }
    }
    // kBudgetIn is announced whichever of the four figures was set.
    Announce(kBudgetIn, period);
    return true;
}

bool CBudgetDetail::Put_BudgetMove(long period, double value)
{
    return SpreadMovement(period, value, false);
}

bool CBudgetDetail::Put_BudgetExtraMove(long period, double value)
{
    return SpreadMovement(period, value, true);
}

bool CBudgetDetail::SpreadMovement(long period, double value, bool extra)
{
    // Only for a category detail. The period's in figure takes sign × value, so that it shows in −
    // out as given, while the cross-references carry value itself.
    if (!Category() || !IsBudgetPeriod(period)) return false;
    double spreadTo = 0, fixedTo = 0, spreadFrom = 0, fixedFrom = 0;
    const long spreadable = GetXRefAmounts(false, period, spreadTo, fixedTo, spreadFrom, fixedFrom, extra);
    if (spreadable == 0) {
        CErrorManager::RaiseError(189);
        return false;
    }
    const double sign = MovementSign();
    mMonths[period]->Put_Figure(extra ? budget_item::kBudgetExtraIn : budget_item::kBudgetIn,
                                sign * value);
    Finalize();

    {
        BroadcastPause pause(GetHeader());
        // The scaled cross-references' net (to − from) becomes `part`. For example, with part 80,
        // A with 60 to and 20 from (net 40) becomes 120 and 40, and one holding nothing stays at
        // nothing.
        const double net = spreadTo - spreadFrom;
        // Blocked cross-references keep their amounts: the others carry the
        // rest, so that the period's figure stays the sum of all of them.
        const double part = value - (fixedTo - fixedFrom);
        for (CBudgetXRef* xref : XRefsOf(*mXRefs[period])) {
            if (xref->Get_mBlocked() || xref->isTransferBudget()) continue;
            const double to = extra ? xref->Get_mXtraBudgetTo() : xref->Get_mBudgetTo();
            const double from = extra ? xref->Get_mXtraBudgetFrom() : xref->Get_mBudgetFrom();
            if (net != 0.0) {
                // A side whose spreadable sum is 0 is not written.
                if (spreadTo != 0.0) {
                    if (extra) xref->Put_mBudgetXtraTo(to * part / net, this);
                    else xref->Put_mBudgetTo(to * part / net, this);
                }
                if (spreadFrom != 0.0) {
                    if (extra) xref->Put_mBudgetXtraFrom(from * part / net, this);
                    else xref->Put_mBudgetFrom(from * part / net, this);
                }
            } else {
                // Nothing to go by: an equal share each, as money in.
                if (extra) {
                    // With a net of 0 there is no proportion to keep. For example, part 90 over
                    // three cross-references makes each 30 to and 0 from. No detail is passed
                    // here, unlike the scaled case, so this detail is not skipped when they
                    // recompute.
                    xref->Put_mBudgetXtraTo(part / spreadable, nullptr);
                    xref->Put_mBudgetXtraFrom(0.0, nullptr);
                } else {
                    xref->Put_mBudgetTo(part / spreadable, nullptr);
                    xref->Put_mBudgetFrom(0.0, nullptr);
                }
            }
        }
    }
    Announce(budget_item::kBudgetIn, period);
    return true;
}

long CBudgetDetail::modify(double in, double extraIn, double out, double extraOut,
                           const char* comment, int period, bool blocked, bool* changedAny)
{
    // Answers 0 for a period out of range, 1 for an account or category detail and −1 for any
    // other. changedAny reports a change of the block flag, of the comment (compared over the
    // whole field) or of any of the four budget figures.
    if (changedAny) *changedAny = false;
    if (!IsBudgetPeriod(period)) return 0;
    CBudgetMonth& month = *mMonths[period];
    bool moved = month.Get_mBlocked() != blocked;
    month.Put_mBlocked(blocked);
    char before[kDescriptionSize];
    month.Get_mComment(before);
    month.Put_mComment(comment);
    char after[kDescriptionSize];
    month.Get_mComment(after);
    moved = moved || std::memcmp(before, after, sizeof before) != 0;

    // The sheet shows each figure rounded to the decimals of the display
    // (half a cent up): one given back as shown is no change, and spreading
    // it again would move the cross-references' shares.
    const int decimals =
        static_cast<int>(std::clamp<std::int64_t>(UserDefaults::standard().integerForKey(kNumberOfDecimalsKey), 0, 4));
    auto shown = [decimals](double held) { return roundedAmount(held, decimals); };
    // With 2 decimals, a held 10.004 shows as 10.00, so a given 10.00 counts as unchanged and is
    // not spread again.
    auto changed = [&](double given, double held) { return !sameAmount(given, shown(held), decimals); };
    // What the period holds before and after: a figure asked of a period
    // with nothing to spread it over takes no hold.
    auto figures = [&month] {
        return std::array<double, 4>{month.Get_BudgetIn(), month.Get_BudgetExtraIn(), month.Get_BudgetOut(),
                                     month.Get_BudgetExtraOut()};
    };
    const std::array<double, 4> held = figures();
    auto done = [&] {
        // Comparing figures after with before means a setter refused with error 189 is not
        // reported as a change.
        if (changedAny) *changedAny = moved || figures() != held;
        return 1;
    };
    if (IsAccountDetail()) {
        // Each figure that differs from what is shown is spread on its own, in, extra in, out,
        // extra out, and each spread reruns Finalize.
        if (changed(in, month.Get_BudgetIn())) Put_BudgetIn(period, in);
        if (changed(extraIn, month.Get_BudgetExtraIn())) Put_BudgetExtraIn(period, extraIn);
        if (changed(out, month.Get_BudgetOut())) Put_BudgetOut(period, out);
        if (changed(extraOut, month.Get_BudgetExtraOut())) Put_BudgetExtraOut(period, extraOut);
        return done();
    }
    if (IsCategoryDetail()) {
        // The period shows in - out; an expense category's cross-references
        // carry the movement negated.
        const double sign = MovementSign();
        // Spread over the cross-references, a movement changes them, not
        // always the period's own figures.
        if (!sameAmount(in - out, shown(month.Get_BudgetIn()) - shown(month.Get_BudgetOut()), decimals))
            moved = Put_BudgetMove(period, (in - out) * sign) || moved;
        if (!sameAmount(extraIn - extraOut, shown(month.Get_BudgetExtraIn()) - shown(month.Get_BudgetExtraOut()),
                        decimals))
            moved = Put_BudgetExtraMove(period, (extraIn - extraOut) * sign) || moved;
        return done();
    }
    // The block flag and the comment have already been written when this answers −1.
    return -1;
}

CBudgetXRef* CBudgetDetail::SearchOrCreateXRef(CAccount* account, CExpenseType* category,
                                               DateT date, unsigned char)
{
    if (!account || !category) return nullptr;
    // The unnamed flag is not read. The lookup is within the date's period only.
    const long period = getIndexForDate(date);
    if (!IsBudgetPeriod(period)) return nullptr;
    const CNamedListArray& list = *mXRefs[period];
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list.GetCount()); ++i) {
        CBudgetXRef* xref = XRefAt(list, i);
        if (xref->Get_mAccountId() == account->Get_Id() &&
            xref->Get_mExpenseTypeId() == category->Get_Id())
            return xref;
    }

    // A new cross-reference needs both details; the missing one is made.
    CBudgetHeader* header = GetHeader();
    if (!header) return nullptr;
    const bool isAccountSide = IsAccountDetail() && mBudgettedId == account->Get_Id();
    const bool isCategorySide = IsCategoryDetail() && mBudgettedId == category->Get_Id();
    // A new cross-reference is made only when this detail is one side of the pair; the other
    // side's detail comes from the header.
    if (!isAccountSide && !isCategorySide) return nullptr;
    CBudgetDetail* accountDetail = isAccountSide ? this : header->Get_BudgetDetail(account, true);
    CBudgetDetail* categoryDetail = isCategorySide ? this : header->Get_BudgetDetail(category, true);
    if (!accountDetail || !categoryDetail) return nullptr;

    // The one cross-reference goes into both details' lists for the period.
    auto* xref = new CBudgetXRef(mDocument, account, category, accountDetail, categoryDetail, period);
    accountDetail->AddXRef(xref, period);
    categoryDetail->AddXRef(xref, period);
    return xref;
}

CBudgetXRef* CBudgetDetail::AddOrReplaceXRef(CBudgetDetail* other, DateT date, double from,
                                             double xtraFrom, double to, double xtraTo,
                                             unsigned char store)
{
    // Error 194 is raised when no other detail is given, or when the two are not one account
    // detail and one category detail.
    if (!other) {
        CErrorManager::RaiseError(194);
        return nullptr;
    }
    // Error 192 is raised when either detail, or its header, is blocked, and this is checked
    // before anything is found or made.
    if (Get_mBlocked() || other->Get_mBlocked()) {
        CErrorManager::RaiseError(192);
        return nullptr;
    }
    CAccount* account = nullptr;
    CExpenseType* category = nullptr;
    if (other->IsCategoryDetail() && IsAccountDetail()) {
        account = Account();
        category = other->Category();
    } else if (other->IsAccountDetail() && IsCategoryDetail()) {
        account = other->Account();
        category = Category();
    }
    if (!account || !category) {
        CErrorManager::RaiseError(194);
        return nullptr;
    }

    CBudgetXRef* xref = SearchOrCreateXRef(account, category, date);
    // With `store` at 0 the cross-reference is only found or made. An amount equal to
    // kKeepBudgetAmount leaves that amount as it stands. The setters get no detail, so both sides
    // recompute.
    if (!xref || !store) return xref;
    if (from != kKeepBudgetAmount) xref->Put_mBudgetFrom(from, nullptr);
    if (xtraFrom != kKeepBudgetAmount) xref->Put_mBudgetXtraFrom(xtraFrom, nullptr);
    if (to != kKeepBudgetAmount) xref->Put_mBudgetTo(to, nullptr);
    if (xtraTo != kKeepBudgetAmount) xref->Put_mBudgetXtraTo(xtraTo, nullptr);
    return xref;
}

bool CBudgetDetail::AllocateUnallocated(double amount, CTransaction*, DateT date,
                                        unsigned char actuals, UnallocatedBudgets& records,
                                        unsigned char oneOff)
{
    CExpenseType* category = Category();
    // Answers false without a category, and true otherwise. An expense draws on the records' from
    // amounts and an income on their to amounts; a transfer may take one record per side.
    if (!category) return false;
    bool expense = category->IsExpense(false) != 0;
    bool income = category->IsIncome(false);
    const bool transfer = category->IsTransfer();
    double rest = amount;
    // A refund swaps income and expense; a transfer is left as it is.
    if (amount < 0.0) {
        // A refund runs the other way.
        rest = -amount;
        if (income || expense) {
            income = !income;
            expense = !expense;
        }
    }

    double totalFrom = 0.0, totalTo = 0.0;
    for (const CUnallocatedBudget& record : records) {
        totalFrom += record.mFromAmount;
        totalTo += record.mToAmount;
    }
    // The totals are taken before either pass, from the records as they stand; when both are 0
    // there is nothing to allocate.
    if (totalFrom == 0.0 && totalTo == 0.0) return true;

    // The record is reduced whether or not a cross-reference was found, and a pair of zeros is
    // skipped.
    auto book = [&](CUnallocatedBudget& record, double from, double to) {
        if (from == 0.0 && to == 0.0) return;
        if (CBudgetXRef* xref = SearchOrCreateXRef(record.mAccount, category, date))
            xref->AddAmounts(from, to, actuals, oneOff);
        record.mFromAmount -= from;
        record.mToAmount -= to;
    };

    // A line whose amount one account carried exactly is tied to that account.
    bool fromTaken = false, toTaken = false;
    for (CUnallocatedBudget& record : records) {
        if (rest == 0.0) break;
        double from = 0.0, to = 0.0;
        // Exact pass: an expense of 25.00, with records A from 10 and B from 25, is tied whole to
        // B, and the loop stops. A record matching on its from side is not tested on its to side.
        if (Cents(record.mFromAmount) == Cents(rest)) {
            if (expense) {
                from = record.mFromAmount;
                rest = 0.0;
            } else if (transfer && !fromTaken) {
                from = record.mFromAmount;
                fromTaken = true;
            }
        } else if (Cents(record.mToAmount) == Cents(rest)) {
            if (income) {
                to = record.mToAmount;
                rest = 0.0;
            } else if (transfer && !toTaken) {
                to = record.mToAmount;
                toTaken = true;
            }
        }
        book(record, from, to);
    }

    // Otherwise every account carries its share of the rest as it stood when
    // this pass began, never more than it holds nor than is left.
    const double restAtStart = rest;
    // Proportional pass: a rest of 30 over from totals of A 40 and B 20 gives A 20 and B 10. Both
    // sides draw on the same running rest.
    for (CUnallocatedBudget& record : records) {
        double from = 0.0, to = 0.0;
        if (restAtStart != 0.0 && totalFrom != 0.0 && record.mFromAmount != 0.0)
            from = CappedShare(restAtStart / totalFrom * record.mFromAmount, record.mFromAmount, rest);
        rest -= from;
        if (restAtStart != 0.0 && totalTo != 0.0 && record.mToAmount != 0.0)
            to = CappedShare(restAtStart / totalTo * record.mToAmount, record.mToAmount, rest);
        rest -= to;
        book(record, from, to);
    }
    return true;
}

bool CBudgetDetail::AllocateUnspecifiedTransfers(CTransaction*, DateT date, unsigned char actuals,
                                                 UnallocatedBudgets& records, unsigned char oneOff)
{
    CExpenseType* category = Category();
    // Answers false without a category. Every record still holding more than a negligible amount
    // on either side is booked in full, both sides, and then zeroed; negligible records keep what
    // they hold.
    if (!category) return false;
    for (CUnallocatedBudget& record : records) {
        if (IsNegligibleAmount(record.mFromAmount) && IsNegligibleAmount(record.mToAmount)) continue;
        if (CBudgetXRef* xref = SearchOrCreateXRef(record.mAccount, category, date))
            xref->AddAmounts(record.mFromAmount, record.mToAmount, actuals, oneOff);
        record.mFromAmount = 0.0;
        record.mToAmount = 0.0;
    }
    return true;
}

// --- deletion

bool CBudgetDetail::DeleteXRef(CBudgetXRef* xref)
{
    if (!xref || !IsBudgetPeriod(xref->Get_mPeriod())) return false;
    // Refused when the cross-reference is not in this detail's list for its period, or says it
    // cannot be deleted.
    if (mXRefs[xref->Get_mPeriod()]->FetchIndexOfObject(xref) == 0) return false;
    if (!xref->CanBeDeleted()) return false;

    // Zeroed through the setters so that both details recompute.
    xref->Put_mBudgetFrom(0.0, nullptr);
    xref->Put_mBudgetTo(0.0, nullptr);
    xref->Put_mBudgetXtraFrom(0.0, nullptr);
    xref->Put_mBudgetXtraTo(0.0, nullptr);
    if (CBudgetDetail* accountDetail = xref->Get_AccountDetailPointer()) accountDetail->RemoveXRefLink(xref);
    if (CBudgetDetail* categoryDetail = xref->Get_ExpenseTypeDetailPointer())
        categoryDetail->RemoveXRefLink(xref);
    RemoveXRefLink(xref);
    // It is out of every list now: it must go whatever it answers.
    if (!xref->DeleteSelf()) delete xref;
    return true;
}

bool CBudgetDetail::CanBeDeleted() const
{
    // A detail cannot be deleted when it, or its header, is blocked, or when any cross-reference
    // in any period is blocked.
    if (Get_mBlocked()) return false;
    for (const auto& list : mXRefs) {
        for (CBudgetXRef* xref : XRefsOf(*list)) {
            if (xref->Get_mBlocked()) return false;
        }
    }
    return true;
}

bool CBudgetDetail::DeleteDetail(bool check)
{
    // With `check` false the blocks are not looked at.
    if (check && !CanBeDeleted()) return false;
    for (auto& list : mXRefs) {
        const std::vector<CBudgetXRef*> xrefs = XRefsOf(*list);
        // This list is emptied before any cross-reference is freed. The other detail then drops
        // each one, and each is freed here once; the detail itself is not freed.
        list->RemoveItemsAt(list->GetCount(), 1);
        for (CBudgetXRef* xref : xrefs) {
            CBudgetDetail* accountDetail = xref->Get_AccountDetailPointer();
            CBudgetDetail* categoryDetail = xref->Get_ExpenseTypeDetailPointer();
            if (accountDetail && accountDetail != this) accountDetail->RemoveXRefLink(xref);
            if (categoryDetail && categoryDetail != this) categoryDetail->RemoveXRefLink(xref);
            delete xref;
        }
    }
    return true;
}

// --- persistence

void CBudgetDetail::PutStream(LStream* stream)
{
    // The writes follow the order the stream constructor reads, and the blocked flag is written as
    // 0 or 1.
    CNonVisual::PutStream(stream);
    stream->WriteObjectIdT(mHeaderId);
    stream->WriteBigOsType(mBudgettedType);
    stream->WriteObjectIdT(mBudgettedId);
    stream->WriteCString(mComment);
    stream->WriteEnumT(mBlocked ? 1 : 0);
    for (auto& month : mMonths) month->PutStream(stream);
    // The category detail writes the cross-references it shares with the accounts.
    if (!IsCategoryDetail()) return;
    for (auto& list : mXRefs) {
        for (CBudgetXRef* xref : XRefsOf(*list)) xref->PutStream(stream);
    }
}

bool CBudgetDetail::Export(LStream* stream, char) const
{
    // Writes only what CNonVisual exports, with 'A', whatever char is given, and always answers
    // false.
    CNonVisual::Export(stream, 'A');
    return false;
}

} // namespace ch
