/*
 * Implements one booking category of an accounting document: its group link, description,
 * tax-deductible percentage, colour, running balances and the list of booking lines that use it.
 * Each constructor sets up the bookings list and document before anything that reads them, then
 * takes an id, and joins a group either through Put_mMasterType or, when read from a stream,
 * directly. AddTo and RefigureYears keep the total and per-year balances, pass the same changes on
 * to the group, and ask the document's category list to move the category when its standing flips.
 * The group pointer is a lazy cache over mMasterType, filled by Group() and cleared by ForgetGroup
 * or BeforeDelete. PutStream writes the fields in the order the stream constructor reads them.
 */
#include "model/CExpenseType.h"

#include <cstring>

#include "model/BookingLookups.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseTypeArray.h"
#include "model/CNamedListArray.h"
#include "model/CPreference.h"
#include "model/SettingsCategories.h"
#include "model/SettledSum.h"
#include "model/CTransactionDetailComparator.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CDecimal.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/LStream.h"
#include "model/foundation/LString.h"
#include "platform/core/localized_strings.h"

namespace ch {


namespace {

// Refused: a currency or share books on the category.
constexpr long kErrorCategoryOfCurrency = 332;

// The version from which category records carry their colour.
constexpr FourCharCode kColourVersion = fourCC("1.03");

// Null without a document; otherwise whatever the document finds for the id, which may also be
// null.
CMasterExpenseType* GroupWithId(const CDocAccounting* document, ObjectIdT id)
{
    return document ? document->GetMasterExpenseTypeForId(id) : nullptr;
}

// Null when there is no document or its category list is not a CExpenseTypeArray.
CExpenseTypeArray* CategoryListOf(const CDocAccounting* document)
{
    return document ? dynamic_cast<CExpenseTypeArray*>(document->mExpenseTypeList.get()) : nullptr;
}

// Group 5 does not exist; it stands for the expense group.
ObjectIdT GroupIdFor(long id)
{
    // An id of 5 becomes kExpense; any other value, e.g. 3, is cast unchanged.
    return id == 5 ? group_kind::kExpense : static_cast<ObjectIdT>(id);
}

} // namespace

// --- construction

// The base takes the temporary id, so that categories use no general object id.
CExpenseType::CExpenseType(CDocAccounting* document) : CNonVisual(kTemporaryId)
{
    // The bookings list and the document must exist before SetDefaults, because Put_mMasterType
    // reads both.
    CreateBookings();
    mDocument = document;
    // A negative id makes Put_ExptId draw a new one from the document counter.
    Put_ExptId(-1);
    SetDefaults();
}

CExpenseType::CExpenseType(ObjectIdT id, CDocAccounting* document) : CNonVisual(kTemporaryId)
{
    CreateBookings();
    mDocument = document;
    // An explicit id is stored as given and the counter is raised past it.
    Put_ExptId(id);
    SetDefaults();
}

CExpenseType::CExpenseType(const CExpenseType& source, CDocAccounting* document)
    : CNonVisual(kTemporaryId)
{
    CreateBookings();
    mDocument = document;
    // The copy gets a fresh id, and its bookings list starts empty: no lines are copied.
    Put_ExptId(-1);
    char name[kNameSize];
    source.Get_Name(name);
    Put_Name(name);
    Put_StringrefName(source.Get_StringrefName());
    Put_StringrefDesc(source.Get_StringrefDesc());
    Put_mb_IsOpen(source.Get_mb_IsOpen());
    SetObjectType(type::kExpenseType);
    // Copies the whole fixed buffer, bytes after the terminator included.
    std::memcpy(mDescription, source.mDescription, sizeof mDescription);
    mTaxDeductiblePct = source.mTaxDeductiblePct;
    // Joins the same group id within the target document, through the same checks as any move.
    Put_mMasterType(source.mMasterType);
}

CExpenseType::CExpenseType(LStream* stream, FourCharCode version, CDocAccounting* document)
    : CNonVisual(stream, version, document)
{
    CreateBookings();
    mDocument = document;
    SetObjectType(type::kExpenseType);

    // The default stays if the stream supplies nothing else.
    EnumT groupId = group_kind::kExpense;
    stream->ReadEnumT(groupId);
    stream->ReadCString(mDescription);
    stream->ReadAmountT(mTaxDeductiblePct);
    AmountT storedBalance = 0.0;   // rebuilt as the lines link
    stream->ReadAmountT(storedBalance);
    // Records older than kColourVersion have no colour field, so reading one would misalign every
    // later field.
    if (version::AtLeast(version, kColourVersion)) mColor = ReadColor(stream);

    // Re-stores the id the base read and raises the counter, so ids drawn later do not collide
    // with loaded ones.
    Put_ExptId(Get_Id());
    // Files older than 1.10 keep only the MacRoman text, so the Unicode description is built from
    // it.
    if (!version::AtLeast(version, version::k1_10)) Put_StringrefDesc(MacRomanToUnicode(mDescription));
    // The groups precede the categories in the stream. A category whose group
    // is missing keeps the stored id, so that the file is written back as
    // read; the check of the books tells of it.
    mMasterType = static_cast<MasterExpenseTypeT>(GroupIdFor(groupId));
    // Registers directly, without Put_mMasterType's checks; no lines have booked yet at this
    // point.
    if (CMasterExpenseType* group = GroupWithId(document, mMasterType)) {
        mMasterExpensetypePtr = group;
        group->AddAccount(this, true);
    }
}

CExpenseType::~CExpenseType()
{
    // Takes itself out of the group's detail list so the group keeps no pointer to a destroyed
    // category; the removal sits between StopBroadcasting and StartBroadcasting on that list.
    if (mMasterExpensetypePtr) {
        CNamedListArray* categories = mMasterExpensetypePtr->Get_Details();
        categories->StopBroadcasting();
        categories->RemoveObject(this);
        categories->StartBroadcasting();
    }
}

void CExpenseType::CreateBookings()
{
    mBookings = std::make_unique<CNamedListArray>(new CTransactionDetailComparator, false);
}

// The group kExpense goes through Put_mMasterType, so a document without that group raises its
// error here and the category is left with no group.
void CExpenseType::SetDefaults()
{
    Put_Name("Name");
    mTaxDeductiblePct = 100.0;
    mBalance = 0.0;
    mMasterExpensetypePtr = nullptr;
    SetObjectType(type::kExpenseType);
    Put_mMasterType(group_kind::kExpense);
    mDescription[0] = '\0';
    Put_StringrefDesc(std::nullopt);
    mColor = RGBColor();
}

// Always returns true. A non-negative id is stored and lifts the shared counter to at least that
// id; otherwise the counter is first lifted to kLowestNewId - 1 if it is lower, then
// NextId(counter) supplies the id.
bool CExpenseType::Put_ExptId(ObjectIdT id)
{
    if (id >= 0) {
        StoreId(id);
        RaiseCounter(Ids().mi_ExptNr, id);
    } else {
        ObjectIdT& counter = Ids().mi_ExptNr;
        if (counter < CMasterExpenseType::kLowestNewId - 1) counter = CMasterExpenseType::kLowestNewId - 1;
        StoreId(NextId(counter));
    }
    return true;
}

// Clears the cache only when it points at this group; mMasterType stays, so a later Group() looks
// the id up again.
void CExpenseType::ForgetGroup(const CMasterExpenseType* group)
{
    if (mMasterExpensetypePtr == group) mMasterExpensetypePtr = nullptr;
}

// --- group

CMasterExpenseType* CExpenseType::Group() const
{
    // A failed lookup leaves the cache null, so the lookup is retried on every call until the
    // group exists.
    if (!mMasterExpensetypePtr) mMasterExpensetypePtr = GroupWithId(mDocument, mMasterType);
    return mMasterExpensetypePtr;
}

CMasterExpenseType* CExpenseType::Get_mMasterExpensetypePtr() const
{
    return Group();
}

bool CExpenseType::Search_MasterType(MasterExpenseTypeT id)
{
    // Only a found group replaces the cache; mMasterType is not changed, and the result is true
    // even when nothing is found.
    if (CMasterExpenseType* group = GroupWithId(mDocument, id)) mMasterExpensetypePtr = group;
    return true;
}

// Checks run in this order: id range, existence of the new group, standing when lines exist,
// settings; each refusal raises an error and returns false before anything changes.
bool CExpenseType::Put_mMasterType(long id)
{
    const long groupId = GroupIdFor(id);
    // The group id is one byte wide in memory and in the file.
    if (groupId < 0 || groupId > CMasterExpenseType::kMaxCategoryGroupId) {
        CErrorManager::RaiseError(CMasterExpenseType::kErrorGroupIdTooLarge);
        return false;
    }
    // The new group is looked up first: a refused move changes nothing.
    CMasterExpenseType* newGroup = GroupWithId(mDocument, static_cast<ObjectIdT>(groupId));
    if (!newGroup) {
        CErrorManager::RaiseError(186);
        return false;
    }
    CMasterExpenseType* oldGroup = Group();
    // With lines booked, the strict income and expense kinds of both groups must agree: an
    // income-group category with lines moved to an expense group fails with 147. Without lines any
    // group is allowed.
    if (mBookings->GetCount() > 0 && oldGroup &&
        (oldGroup->IsIncome(true) != newGroup->IsIncome(true) ||
         oldGroup->IsExpense(true) != newGroup->IsExpense(true))) {
        CErrorManager::RaiseError(147);
        return false;
    }
    if (!CategoryMayMoveForSettings(*this, newGroup)) return false;

    // Leaves the old group before joining the new one, so the category is never listed in two
    // groups.
    if (oldGroup) oldGroup->RemoveAccount(this);
    mMasterType = static_cast<MasterExpenseTypeT>(groupId);
    mMasterExpensetypePtr = newGroup;
    newGroup->AddAccount(this, true);
    // The group decides the standing: the category list files it anew.
    if (CExpenseTypeArray* list = CategoryListOf(mDocument)) list->Refile(this);
    return true;
}

bool CExpenseType::Put_mParentId(ObjectIdT id)
{
    return Put_mMasterType(id);
}

// --- fields

bool CExpenseType::Put_mDescription(const char* description)
{
    // Stores at most kMaxDescriptionLength characters; the Unicode text is built from that stored
    // copy, so it matches what is kept.
    CopyToField(mDescription, kMaxDescriptionLength + 1, description);
    if (description)
        Put_StringrefDesc(MacRomanToUnicode(mDescription));
    else
        Put_StringrefDesc(std::nullopt);
    return true;
}

void CExpenseType::Get_mDescription(char (&out)[kDescriptionSize]) const
{
    // Copies the whole buffer, not just up to the terminator.
    std::memcpy(out, mDescription, kDescriptionSize);
}

bool CExpenseType::Put_mTaxDeductiblePct(double percentage)
{
    mTaxDeductiblePct = percentage;
    return true;
}

bool CExpenseType::Put_Color(RGBColor color)
{
    mColor = color;
    return true;
}

RGBColor CExpenseType::Get_Color() const
{
    // White counts as no colour of its own: the group's colour is shown instead; with no group,
    // white is returned.
    if (mColor.IsWhite()) {
        if (const CMasterExpenseType* group = Group()) return group->Get_Color();
    }
    return mColor;
}

// --- totals

double CExpenseType::Get_thisYearsAverageMonth() const
{
    return MonthlyAverage(mDocument, mThisYearsBalance, 0);
}

double CExpenseType::Get_PreviousYearsAverageMonth() const
{
    return MonthlyAverage(mDocument, mLastYearsBalance, 1);
}

bool CExpenseType::Get_BalanceInPeriod(double& total1, double& total2, double& total3, double& total4,
                                       DateT from1, DateT to1, DateT from2, DateT to2, DateT from3,
                                       DateT to3, DateT from4, DateT to4) const
{
    // The four windows are independent and inclusive at both ends, so a line dated inside
    // overlapping windows adds to each of them.
    total1 = total2 = total3 = total4 = 0.0;
    auto count = static_cast<ArrayIndexT>(mBookings->GetCount());
    // The list is indexed from 1.
    for (ArrayIndexT i = 1; i <= count; ++i) {
        const CNonVisual* line = mBookings->ObjectAt(i);
        const DateT date = line->Get_SortDate();   // the line's transaction date
        const double amount = line->Get_Amount();  // its home-currency amount
        if (date >= from1 && date <= to1) total1 += amount;
        if (date >= from2 && date <= to2) total2 += amount;
        if (date >= from3 && date <= to3) total3 += amount;
        if (date >= from4 && date <= to4) total4 += amount;
    }
    return true;
}

void CExpenseType::YearShares(DateT date, double amount, double& thisYear, double& lastYear,
                              double& lastYearToDate) const
{
    // The outputs are added to, never reset: callers start them at zero. A zero date or a missing
    // document adds nothing.
    if (date == 0 || !mDocument) return;
    if (mDocument->DateIsFromThisYear(date)) {
        thisYear += amount;
    } else if (mDocument->DateIsFromPreviousYear(date)) {
        lastYear += amount;
        // Today's date one year ago, as the DateT arithmetic of the file format has it.
        if (date <= CDate::GetNowAsDateT() - 10000) lastYearToDate += amount;
    }
}

// The second argument is unused. Standing is taken before and after the change: with an
// expense-group category at balance 10, adding -15 gives -5, IsExpense goes from 1 to 0 and
// IsIncome from false to true, so Refile moves it using the old standing.
bool CExpenseType::AddTo(double amount, double, DateT date)
{
    const bool wasIncome = IsIncome(false);
    const bool wasExpense = IsExpense(false) != 0;

    mBalance = SettledSum(mBalance + amount);
    double thisYear = 0.0, lastYear = 0.0, lastYearToDate = 0.0;
    YearShares(date, amount, thisYear, lastYear, lastYearToDate);
    mThisYearsBalance = SettledSum(mThisYearsBalance + thisYear);
    mLastYearsBalance = SettledSum(mLastYearsBalance + lastYear);
    mLastYearsBalanceYTD = SettledSum(mLastYearsBalanceYTD + lastYearToDate);
    // The group gets the same amount and the same year shares, so its totals remain the sum of its
    // categories.
    if (CMasterExpenseType* group = Group()) group->AddTo(amount, thisYear, lastYear, lastYearToDate);

    if (IsIncome(false) != wasIncome || (IsExpense(false) != 0) != wasExpense)
        Refile(wasExpense, wasIncome);
    return true;
}

// Recomputes the year balances from the lines and sends the group only the differences: stored 50
// this year and recomputed 80 gives the group +30. With no difference there is no update and no
// message.
void CExpenseType::RefigureYears()
{
    double thisYear = 0.0, lastYear = 0.0, lastYearToDate = 0.0;
    const auto count = static_cast<ArrayIndexT>(mBookings->GetCount());
    for (ArrayIndexT i = 1; i <= count; ++i) {
        const CNonVisual* line = mBookings->ObjectAt(i);
        YearShares(line->Get_SortDate(), line->Get_Amount(), thisYear, lastYear, lastYearToDate);
    }
    thisYear = SettledSum(thisYear);
    lastYear = SettledSum(lastYear);
    lastYearToDate = SettledSum(lastYearToDate);
    const double thisYearChange = thisYear - mThisYearsBalance;
    const double lastYearChange = lastYear - mLastYearsBalance;
    const double toDateChange = lastYearToDate - mLastYearsBalanceYTD;
    if (thisYearChange == 0.0 && lastYearChange == 0.0 && toDateChange == 0.0) return;
    mThisYearsBalance = thisYear;
    mLastYearsBalance = lastYear;
    mLastYearsBalanceYTD = lastYearToDate;
    if (CMasterExpenseType* group = Group()) group->AddTo(0.0, thisYearChange, lastYearChange, toDateChange);
    BroadcastMessage(msg::kBalanceChanged);
}

void CExpenseType::Refile(bool wasExpense, bool wasIncome)
{
    if (CExpenseTypeArray* list = CategoryListOf(mDocument)) list->SwitchList(this, wasExpense, wasIncome);
}

bool CExpenseType::SetNewHomeCurrency(CCurrency*, CCurrency*, double rate)
{
    mBalance = SettledSum(mBalance * rate);
    mThisYearsBalance = SettledSum(mThisYearsBalance * rate);
    mLastYearsBalance = SettledSum(mLastYearsBalance * rate);
    mLastYearsBalanceYTD = SettledSum(mLastYearsBalanceYTD * rate);
    return true;
}

// Rebuilds only the total balance from the lines and returns false when the stored value differed;
// the year balances and the group are not touched.
bool CExpenseType::Repair()
{
    double sum = 0.0;
    auto count = static_cast<ArrayIndexT>(mBookings->GetCount());
    for (ArrayIndexT i = 1; i <= count; ++i) sum += mBookings->ObjectAt(i)->Get_Amount();
    sum = SettledSum(sum);
    if (sum == mBalance) return true;
    mBalance = sum;
    return false;
}

// --- bookings

unsigned char CExpenseType::AddDetail(CDebit* line)
{
    // Returns 0 for a null or newly appended line and 1 for one already registered.
    if (!line) return 0;
    // The line knows whether it is listed here (as an account's lines do):
    // no search of a long list for every line that books.
    if (line->IsRegisteredWith(this)) return 1;
    mBookings->AppendObject(line);
    BroadcastMessage(msg::kCategoryLineAdded, line);
    return 0;
}

// Deferred: the line is listed only when ListHeldDetails runs.
void CExpenseType::HoldDetail(CDebit* line)
{
    mHeldBookings.push_back(line);
}

void CExpenseType::ListHeldDetails()
{
    std::vector<CDebit*> held;
    // Swapping empties the member first, so lines held while these are listed go to the next
    // batch.
    held.swap(mHeldBookings);
    if (held.empty()) return;
    // With listeners, each line is appended and announced one by one; otherwise all are inserted
    // in one call and no per-line message is sent.
    if (HasListeners() || mBookings->HasListeners()) {
        for (CDebit* line : held) {
            mBookings->AppendObject(line);
            BroadcastMessage(msg::kCategoryLineAdded, line);
        }
        return;
    }
    std::vector<CNonVisual*> objects(held.begin(), held.end());
    mBookings->InsertObjectsAt(objects.data(), static_cast<std::uint32_t>(objects.size()), LArray::kLastIndex,
                               type::kExpenseTypeDetail);
}

bool CExpenseType::RemoveDetail(CDebit* line)
{
    if (!line) return false;
    // Already taken out with the rest of a batch (an account's deletion).
    if (mBookings->ForgetTakenOut(line)) {
        BroadcastMessage(msg::kCategoryLineRemoved, line);
        return true;
    }
    // By identity, from the end, reading the line pointers in place: no id
    // index is kept for the bookings (see AddDetail).
    const auto count = static_cast<ArrayIndexT>(mBookings->GetCount());
    CNonVisual* const* block = count > 0 ? static_cast<CNonVisual* const*>(mBookings->GetItemPtr(1)) : nullptr;
    ArrayIndexT position = count;
    while (position >= 1 && block[position - 1] != line) --position;
    // A line not found gives false and no message.
    if (position == 0) return false;
    mBookings->RemoveItemsAt(1, position);
    BroadcastMessage(msg::kCategoryLineRemoved, line);
    return true;
}

// --- standing

bool CExpenseType::IsIncome(bool strict) const
{
    const CMasterExpenseType* group = Group();
    if (!group) return false;
    if (strict) return group->IsIncome(false) != 0;
    switch (group->Get_mMasterExpenseType()) {
    case group_kind::kIncome:
    case group_kind::kOpeningBalance:
    case group_kind::kCorrection:
        return mBalance >= 0.0;
    case group_kind::kExpense:
        return mBalance < 0.0;
    default:
        return false;
    }
}

// Mirrors IsIncome as 0 or 1. A balance of exactly 0 counts as income in income, opening-balance
// and correction groups, and as expense in an expense group.
unsigned char CExpenseType::IsExpense(bool strict) const
{
    const CMasterExpenseType* group = Group();
    if (!group) return 0;
    if (strict) return group->IsExpense(false);
    switch (group->Get_mMasterExpenseType()) {
    case group_kind::kIncome:
    case group_kind::kOpeningBalance:
    case group_kind::kCorrection:
        return mBalance < 0.0 ? 1 : 0;
    case group_kind::kExpense:
        return mBalance >= 0.0 ? 1 : 0;
    default:
        return 0;
    }
}

bool CExpenseType::IsTransfer() const
{
    const CMasterExpenseType* group = Group();
    return group && group->IsTransfer();
}

bool CExpenseType::IsOpeningBalance() const
{
    const CMasterExpenseType* group = Group();
    return group && group->IsOpeningBalance();
}

bool CExpenseType::IsCorrection() const
{
    const CMasterExpenseType* group = Group();
    return group && group->IsCorrection();
}

bool CExpenseType::CanBeNegative() const
{
    return IsOpeningBalance() || IsCorrection();
}

// The argument is ignored: 1 for a strict income category, 0 for a strict expense one, 3 for any
// other.
long CExpenseType::Get_WarningLevel(unsigned char) const
{
    if (IsIncome(true)) return 1;
    if (IsExpense(true) == 1) return 0;
    return 3;
}

void CExpenseType::GetObjectDescription(std::string& first, std::string&, std::string&,
                                        unsigned char& flag) const
{
    // Appends to the first string only; the other two are left as they are.
    first += localized("ExpType");
    flag = 1;
}

// --- deletion and persistence

bool CExpenseType::BeforeDelete()
{
    if (mDocument && mDocument->RecurringTransactionExistsForExpenseType(this)) {
        CErrorManager::RaiseError(237);
        return false;
    }
    // Lines of unlinked transactions are not among the bookings, yet they use
    // the category as much: they would lose it when linked again.
    if (mBookings->GetCount() > 0 ||
        (mDocument && mDocument->UnlinkedTransactionExistsForExpenseType(this))) {
        CErrorManager::RaiseError(168);
        return false;
    }
    if (mDocument && mDocument->BudgetExistsForObject(this, false)) {
        CErrorManager::RaiseError(199);
        return false;
    }
    if (const CPreference* settings = mDocument ? mDocument->mPreference : nullptr) {
        const ObjectIdT id = Get_Id();
        // Any one of these settings naming this id refuses the deletion.
        const ObjectIdT defaults[] = {settings->Get_mDefExpTStockCommission(),
                                      settings->Get_mDefExptStockTax(),
                                      settings->Get_mDefExpTUnspecifiedCorrection(),
                                      settings->Get_mDefExpTUnspecifiedCurrencyFluctuation(),
                                      settings->Get_mDefExpTUnspecifiedExpense(),
                                      settings->Get_mDefExpTUnspecifiedIncome(),
                                      settings->Get_mDefExpTUnspecifiedOpeningBalance(),
                                      settings->Get_mDefExpTUnspecifiedTransfer(),
                                      settings->Get_mVatInvoicedNotYetReceivedExpT(),
                                      settings->Get_mVatInvoicedNotYetPaidExpt(),
                                      settings->Get_mDefPortfolioExpenseType(),
                                      settings->Get_mDefaultCategoryCustomerInvoices(),
                                      settings->Get_mDefaultCategorySupplierPayments()};
        for (ObjectIdT used : defaults) {
            if (used == id) {
                CErrorManager::RaiseError(234);
                return false;
            }
        }
    }
    // A trade, dividend or rate change of the currency would book on it.
    if (const CCurrency* user = booking::CurrencyBookingOnCategory(mDocument, Get_Id())) {
        char name[kNameSize] = {};
        user->Get_ShortName(name);
        CErrorManager::RaiseError(kErrorCategoryOfCurrency, LStr255(name), LStr255());
        return false;
    }
    // Leaves the group and clears the cache, so the category no longer counts in the group's
    // totals.
    if (CMasterExpenseType* group = Group()) group->RemoveAccount(this);
    mMasterExpensetypePtr = nullptr;
    return true;
}

void CExpenseType::PutStream(LStream* stream)
{
    // The base fields come first; mBalance is written although the stream constructor reads and
    // discards it.
    CNonVisual::PutStream(stream);
    stream->WriteEnumT(mMasterType);
    stream->WriteCString(mDescription);
    stream->WriteAmountTT(mTaxDeductiblePct);
    stream->WriteAmountTT(mBalance);
    WriteColor(stream, mColor);
}

// The separator goes only to the base export; the fields here are separated by tabs and the line
// ends with a carriage return. A missing group gives an empty name, e.g. group id 3 gives "3", two
// tabs, then the description.
bool CExpenseType::Export(LStream* stream, char separator) const
{
    CNonVisual::Export(stream, separator);
    char groupName[kNameSize] = {};
    if (const CMasterExpenseType* group = Group()) group->Get_Name(groupName);
    std::string line = std::to_string(mMasterType);
    line += '\t';
    line += groupName;
    line += '\t';
    line += mDescription;
    line += '\t';
    line += CDecimal::DoubleToString(mTaxDeductiblePct);
    line += '\t';
    line += CDecimal::DoubleToString(mBalance);
    line += '\r';
    // The bytes are written raw, without a terminator.
    stream->WriteBlock(line.data(), static_cast<std::int32_t>(line.size()));
    return true;
}

} // namespace ch
