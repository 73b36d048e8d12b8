/*
 * Keeps a currency or a share: its names, a conversion quantity and factor against a base
 * currency, and a history of dated rates (CCurrencyRate) sorted newest first. Every conversion
 * goes through GetConversionFactors, which takes the rate valid on the date or else the current
 * fields; a share priced in a non-home currency converts again through that base. Changing the
 * quantity, factor or base revalues the accounts through BookFluctuations and
 * CAccount::AdjustLocalBalance, then records the rate in the history unless mInitialising is set.
 * The booking helpers pick the rate that prices a given transaction's line, including rates kept
 * by a change of home currency. Deletion is refused while accounts, currencies, the input-currency
 * setting or transactions still use the currency.
 */
#include "model/CCurrency.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "model/AccountNameOrder.h"
#include "model/CAccount.h"
#include "model/CCurrencyRate.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CNamedListArray.h"
#include "model/CPreference.h"
#include "model/CTransaction.h"
#include "model/LineConversionKeeper.h"
#include "model/ModelComparators.h"
#include "model/SettledSum.h"
#include "model/foundation/AmountRounding.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CDecimal.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/CLocalize.h"
#include "model/foundation/LStream.h"
#include "platform/core/localized_strings.h"
#include "platform/core/unicode.h"

namespace ch {

namespace {

// Shares priced in shares: a chain this long can only be a damaged file.
constexpr int kMaxBaseChain = 32;

// Returns the object only when its type code matches, so a caller never casts an object of another
// kind; a null list, an unknown id or another type all give null.
template <typename T>
T* FindIn(const CNamedListArray* list, ObjectIdT id, FourCharCode typeCode)
{
    CNonVisual* object = list ? list->GetValueForId(id) : nullptr;
    return object && object->Get_ObjectType() == typeCode ? static_cast<T*>(object) : nullptr;
}

// Without a document there is nothing to search, so the answer is null.
CCurrency* CurrencyWithId(const CDocAccounting* document, ObjectIdT id)
{
    return document ? FindIn<CCurrency>(document->mCurrencyList.get(), id, type::kCurrency) : nullptr;
}

// Takes a snapshot of a 1-based list, so that bookings or deletions made while a caller walks it
// cannot shift the walk; a null list gives an empty vector.
std::vector<CNonVisual*> ObjectsOf(const CNamedListArray* list)
{
    std::vector<CNonVisual*> objects;
    auto count = list ? static_cast<ArrayIndexT>(list->GetCount()) : 0;
    objects.reserve(static_cast<std::size_t>(count));
    for (ArrayIndexT i = 1; i <= count; ++i) objects.push_back(list->ObjectAt(i));
    return objects;
}

// Treats every entry as a CDebit and answers true at the first line in the currency; a null list
// answers false.
bool AnyLineIn(const CNamedListArray* lines, ObjectIdT currencyId)
{
    auto count = lines ? static_cast<ArrayIndexT>(lines->GetCount()) : 0;
    for (ArrayIndexT i = 1; i <= count; ++i) {
        if (static_cast<const CDebit*>(lines->ObjectAt(i))->Get_mCurrency() == currencyId) return true;
    }
    return false;
}

// Whether a transaction (posted, unlinked or a recurring template) or one of
// its lines is in the currency.
bool TransactionUses(const CNonVisual* object, ObjectIdT currencyId)
{
    // Any object that is not a transaction counts as not using the currency.
    const auto* transaction = dynamic_cast<const CTransaction*>(object);
    if (!transaction) return false;
    return transaction->Get_mCurrencyId() == currencyId ||
           AnyLineIn(transaction->GetDebitList(), currencyId) ||
           AnyLineIn(transaction->GetCreditList(), currencyId) ||
           AnyLineIn(transaction->GetExpenseTypeList(), currencyId);
}

// The settings' default, or the one of the default set of books without settings.
template <typename Getter>
ObjectIdT SettingOr(const CDocAccounting* document, Getter getter, ObjectIdT fallback)
{
    // For example, without settings the stock-commission account falls back to 3.
    return document && document->mPreference ? getter(*document->mPreference) : fallback;
}

} // namespace

// --- construction

CCurrency::CCurrency(ObjectIdT id, CDocAccounting* document)
    : CNonVisual(id, document), mHistoryList(std::make_unique<CNamedListArray>(new CCurrencyHistoryComparator, false))
{
    // Set before SetDefaults, which reads the settings and the home currency through the document.
    mDocument = document;
    SetDefaults();
}

// Copies the names, description, rate, base, fluctuation account and category; the copy gets a new
// empty history of its own.
CCurrency::CCurrency(const CCurrency& source, CDocAccounting* document)
    : CNonVisual(-1, document), mHistoryList(std::make_unique<CNamedListArray>(new CCurrencyHistoryComparator, false))
{
    mDocument = document;
    mInitialising = true;
    SetDefaults();
    // SetDefaults clears the flag when it ends, so it is set again to keep the setters below from
    // recording rates.
    mInitialising = true;
    char shortName[kNameSize];
    source.Get_ShortName(shortName);
    // Put_Name derives the Unicode name from the 8-bit short name; the next call then puts in the
    // source's Unicode short name, which changes it unless the two are equal ignoring case.
    Put_Name(shortName);
    Put_StringrefName(source.Get_ShortStringRefName());
    Put_StringrefDesc(source.Get_StringrefDesc());
    Put_mb_IsOpen(source.Get_mb_IsOpen());
    std::memcpy(mDescription, source.mDescription, sizeof mDescription);
    mConversionQuantity = source.mConversionQuantity;
    mConversionFactor = source.mConversionFactor;
    mBaseCurrency = source.mBaseCurrency;
    mDiffAccount = source.mDiffAccount;
    mAllowDecimals = source.mAllowDecimals;
    mDiffExpType = source.mDiffExpType;
    SetObjectType(type::kCurrency);
    // A new object read or copied in is made normal.
    if (Get_ObjectStatus() == status::kNew) Put_Status(status::kNormal);
    mInitialising = false;
}

CCurrency::CCurrency(LStream* stream, FourCharCode version, CDocAccounting* document)
    : CNonVisual(stream, version, document),
      mHistoryList(std::make_unique<CNamedListArray>(new CCurrencyHistoryComparator, false))
{
    using namespace version;
    mDocument = document;
    mInitialising = true;   // nothing is revalued or recorded while reading

    // The fields are read in the order PutStream writes them.
    stream->ReadCString(mDescription);
    stream->ReadQtyT(mConversionQuantity);
    stream->ReadAmountT(mConversionFactor);
    stream->ReadEnumT(mCurrencyType);
    stream->ReadObjectIdT(mBaseCurrency);
    stream->ReadObjectIdT(mDiffAccount);
    stream->ReadEnumT(mAllowDecimals);
    ObjectIdT reserved = 0;
    // A reserved id that is read and thrown away.
    stream->ReadObjectIdT(reserved);
    stream->ReadObjectIdT(mDiffExpType);

    // Defaults for files older than 1.07, which do not hold these three ids.
    mPortfolioAccountId = -1;
    mComissionAccountId = 3;
    mComissionExpenseTypeId = 1;
    if (AtLeast(version, k1_07)) {
        stream->ReadObjectIdT(mPortfolioAccountId);
        stream->ReadObjectIdT(mComissionAccountId);
        stream->ReadObjectIdT(mComissionExpenseTypeId);
        // A negative stored commission category is replaced by the settings' default, or 1 without
        // settings.
        if (mComissionExpenseTypeId < 0)
            mComissionExpenseTypeId = SettingOr(
                document, [](const CPreference& s) { return s.Get_mDefExpTStockCommission(); }, 1);
    }
    if (AtLeast(version, k1_08)) {
        stream->ReadObjectIdT(mDividentAccountIdFrom);
        stream->ReadObjectIdT(mDividentAccountIdTo);
        stream->ReadObjectIdT(mDividentExpenseTypeId);
    } else {
        // Files older than 1.08 take the dividend accounts and category from the fluctuation
        // account, the own-property setting (4 without settings) and the fluctuation category.
        mDividentAccountIdFrom = mDiffAccount;
        mDividentAccountIdTo =
            SettingOr(document, [](const CPreference& s) { return s.Get_mDefAccntOwnProperty(); }, 4);
        mDividentExpenseTypeId = mDiffExpType;
    }
    if (AtLeast(version, k1_09)) stream->ReadCString(mCurrencySymbol);

    // An ordinary currency is always priced in the home currency.
    if (mCurrencyType == currency_type::kCurrency) mBaseCurrency = HomeCurrencyId();
    SetObjectType(type::kCurrency);
    if (Get_ObjectStatus() == status::kNew) Put_Status(status::kNormal);
    // Files older than 1.10 hold only the 8-bit description, so the Unicode one is made from it as
    // MacRoman text.
    if (!AtLeast(version, k1_10)) Put_StringrefDesc(MacRomanToUnicode(mDescription));
    mInitialising = false;
}

CCurrency::~CCurrency()
{
    // The rates are collected first; broadcasting stops so that emptying the list sends no
    // messages, every entry is removed from index 1, and only then are the rates deleted.
    std::vector<CNonVisual*> rates = ObjectsOf(mHistoryList.get());
    mHistoryList->StopBroadcasting();
    mHistoryList->RemoveItemsAt(mHistoryList->GetCount(), 1);
    for (CNonVisual* rate : rates) delete rate;
}

void CCurrency::SetDefaults()
{
    // Base is the home currency, its pointer is cleared so that the next lookup finds it by id,
    // and the account and category ids come from the settings with their fixed fallbacks.
    mInitialising = true;
    Put_Name("??");
    mBaseCurrency = HomeCurrencyId();
    mBaseCurrencyPtr = nullptr;
    mDescription[0] = '\0';
    Put_StringrefDesc(std::string_view());
    mConversionQuantity = 1;
    mConversionFactor = 1.0;
    mCurrencyType = currency_type::kCurrency;
    mDiffAccount = 1;
    mAllowDecimals = 1;
    mDiffExpType = 5;
    mPortfolioAccountId = 4;
    mComissionAccountId =
        SettingOr(mDocument, [](const CPreference& s) { return s.Get_mDefAccntStockCommission(); }, 3);
    mComissionExpenseTypeId =
        SettingOr(mDocument, [](const CPreference& s) { return s.Get_mDefExpTStockCommission(); }, 1);
    mDividentAccountIdFrom =
        SettingOr(mDocument, [](const CPreference& s) { return s.Get_mDefAccntCurrencyFluctuations(); }, 1);
    mDividentAccountIdTo =
        SettingOr(mDocument, [](const CPreference& s) { return s.Get_mDefAccntOwnProperty(); }, 4);
    mDividentExpenseTypeId = SettingOr(
        mDocument, [](const CPreference& s) { return s.Get_mDefExpTUnspecifiedCurrencyFluctuation(); }, 5);
    mCurrencySymbol[0] = '\0';
    SetObjectType(type::kCurrency);
    mInitialising = false;
}

bool CCurrency::Validate()
{
    // Every currency passes and is made normal.
    Put_Status(status::kNormal);
    return true;
}

ObjectIdT CCurrency::HomeCurrencyId() const
{
    CNonVisual* home = nullptr;
    // Only the returned id is used; without a document the home currency is taken to be 1.
    return mDocument ? mDocument->Get_HomeCurrency(home) : 1;
}

// --- names and texts

void CCurrency::Get_ShortName(char (&out)[kNameSize]) const
{
    // The base name alone, without the description.
    CNonVisual::Get_Name(out);
}

void CCurrency::Get_Name(char (&out)[kNameSize]) const
{
    char shortName[kNameSize];
    CNonVisual::Get_Name(shortName);
    // For example, short name "EUR" with description "Euro" gives "EUR : Euro", cut to the field
    // size.
    std::string text = std::string(shortName) + " : " + mDescription;
    CopyToField(out, text.c_str());
}

bool CCurrency::Put_Name(const char* name)
{
    char full[kNameSize];
    // A null name becomes "None"; the whole text, cut to kNameSize, becomes the Unicode name.
    CopyToField(full, name ? name : "None");
    Put_StringrefName(MacRomanToUnicode(full));
    // The 8-bit name is the short name; the Unicode name keeps the whole text.
    char shortName[kShortNameLength + 1];
    CopyToField(shortName, full);
    // While the flag is set, Put_StringrefName ignores every call, so the base class's handling of
    // the short name cannot replace the whole Unicode name.
    mSettingShortName = true;
    CNonVisual::Put_Name(shortName);   // broadcasts 2001
    mSettingShortName = false;
    // A share's portfolio and profit-and-loss accounts follow the new 8-bit name.
    RenameShareAccounts(false);
    return true;
}

bool CCurrency::Put_StringrefName(TextRef name)
{
    // Ignored while Put_Name stores the short name.
    if (mSettingShortName) return true;
    if (!name) return false;
    // A name equal ignoring case changes nothing and renames no account; a null name returns
    // false.
    if (equalsCaseInsensitive(CNonVisual::Get_StringrefName(), *name)) return true;
    CNonVisual::Put_StringrefName(name);
    RenameShareAccounts(true);
    return true;
}

const std::string& CCurrency::Get_StringrefName() const
{
    // Made into mDisplayName so that a reference to it can be returned.
    return KeepMadeName(mDisplayName, CNonVisual::Get_StringrefName() + " : " + Get_StringrefDesc());
}

const std::string& CCurrency::Get_ShortStringRefName() const
{
    return CNonVisual::Get_StringrefName();
}

bool CCurrency::Put_mDescription(const char* description)
{
    // A null description becomes "-?-"; the name is broadcast as changed because Get_Name includes
    // the description.
    CopyToField(mDescription, kMaxDescriptionLength + 1, description ? description : "-?-");
    Put_StringrefDesc(MacRomanToUnicode(mDescription));
    BroadcastMessage(msg::kNameChanged);
    return true;
}

void CCurrency::Get_mDescription(char (&out)[kDescriptionSize]) const
{
    std::memcpy(out, mDescription, kDescriptionSize);
}

bool CCurrency::Put_mCurrencySymbol(const char* symbol)
{
    // A null symbol becomes "----".
    CopyToField(mCurrencySymbol, symbol ? symbol : "----");
    return true;
}

void CCurrency::Get_mCurrencySymbol(char (&out)[kSymbolSize]) const
{
    std::memcpy(out, mCurrencySymbol, kSymbolSize);
}

void CCurrency::RenameShareAccounts(bool unicodeNames)
{
    // Only a share has accounts named after it.
    if (mCurrencyType != currency_type::kShare || !mDocument || !mDocument->mAccountList) return;
    const struct {
        ObjectIdT accountId;
        const char* key;
    } accounts[] = {{mPortfolioAccountId, "porfolioAcntName"}, {mDiffAccount, "porfolioPLAcntName"}};
    bool renamed = false;
    for (const auto& entry : accounts) {
        auto* account = FindIn<CAccount>(mDocument->mAccountList.get(), entry.accountId, type::kAccount);
        if (!account) continue;
        if (unicodeNames) {
            const std::string text = localized(entry.key);
            // An account is renamed only while its name still starts with the localized prefix, so
            // one the user renamed keeps its name.
            if (account->Get_StringRefNameOnly().rfind(text, 0) != 0) continue;
            // The Unicode name is the prefix, a space and the currency's short name.
            const std::string name = text + " " + CNonVisual::Get_StringrefName();
            account->Put_StringrefName(name);
            account->Put_StringrefDesc(name);
            renamed = true;
        } else {
            char text[kNameSize];
            CLocalize::LocalizedName(entry.key, text);
            char accountName[kNameSize];
            account->Get_NameOnly(accountName);
            // The 8-bit path needs the prefix anywhere in the name, and joins prefix and short
            // name with no space.
            if (std::strstr(accountName, text) == nullptr) continue;
            char shortName[kNameSize];
            CNonVisual::Get_Name(shortName);
            char name[kNameSize];
            CopyToField(name, (std::string(text) + shortName).c_str());
            account->Put_Name(name);
            account->Put_mDescription(name);
            renamed = true;
        }
    }
    // Renamed, they take their places by name again.
    if (renamed) KeepAccountsInNameOrder(*mDocument);
}

// --- rate and base

bool CCurrency::Put_mConversionQuantity(QtyT quantity, DateT date)
{
    // An unchanged quantity books nothing and records no rate.
    if (quantity == mConversionQuantity) return true;
    LineConversionKeeper keeper(mDocument);
    const QtyT old = mConversionQuantity;
    mConversionQuantity = quantity;
    // A currency still being made has no balances to revalue; the factor is unchanged on both
    // sides, only the quantity moves.
    if (Get_ObjectStatus() != status::kNew)
        BookFluctuations(old, quantity, mConversionFactor, mConversionFactor, std::nullopt, 0);
    // Quantity 0 and factor 0.0 tell UpdateCurrencyHistory to take the current fields, which
    // already hold the new value.
    if (!mInitialising) UpdateCurrencyHistory(date, 0, 0.0);
    return true;
}

bool CCurrency::Put_mConversionFactor(double factor, DateT date)
{
    if (factor == mConversionFactor) return true;
    LineConversionKeeper keeper(mDocument);
    const double old = mConversionFactor;
    mConversionFactor = factor;
    if (Get_ObjectStatus() != status::kNew)
        BookFluctuations(mConversionQuantity, mConversionQuantity, old, factor, std::nullopt, 0);
    if (!mInitialising) UpdateCurrencyHistory(date, 0, 0.0);
    return true;
}

bool CCurrency::Put_mConversionFactorAndAmount(QtyT quantity, double factor, DateT date)
{
    if (quantity == mConversionQuantity && factor == mConversionFactor) return true;
    LineConversionKeeper keeper(mDocument);
    const DateT today = CDate::GetNowAsDateT();
    // Only a rate for the period that holds today is the current one; a rate
    // entered for an earlier period changes the history only.
    const DateT day = date != 0 ? date : today;
    // Both lookups may give null on an empty history, which also counts as current. For example,
    // with rates from day 10 and day 20 and today after day 20, an entry for day 15 finds the
    // day-10 rate, not today's: the fields stay as they are and only the history changes.
    const bool current = GetRate(day) == GetRate(today);
    if (current) {
        const QtyT oldQuantity = mConversionQuantity;
        const double oldFactor = mConversionFactor;
        mConversionQuantity = quantity;
        mConversionFactor = factor;
        if (Get_ObjectStatus() != status::kNew)
            BookFluctuations(oldQuantity, quantity, oldFactor, factor, std::nullopt, date);
    }
    if (mInitialising) return true;
    const CCurrencyRate* held = GetRate(day);
    // The rate a change kept for the lines it converted stays theirs: one
    // entered for its day is another entry, for what is booked from now on.
    const bool added = !held || held->Get_mValidFrom() != day || held->KeptForAChange();
    UpdateCurrencyHistory(date, quantity, factor);
    // Booked no rate difference, the transactions already booked keep the
    // values of the rate they were booked at, at a change of home currency
    // too: the new entry prices only those booked from now on.
    if (!current && added)
        if (CCurrencyRate* entered = GetRate(day)) entered->Put_mTransactionFrom(Ids().mi_TrnsNr + 1);
    return true;
}

bool CCurrency::HoldsRate(QtyT quantity, double factor, DateT date) const
{
    // Matching current fields always count as held; with date 0 nothing else is checked.
    if (quantity == mConversionQuantity && factor == mConversionFactor) return true;
    const DateT today = CDate::GetNowAsDateT();
    const CCurrencyRate* rate = date != 0 ? GetRate(date) : nullptr;
    // Otherwise only a past rate that starts exactly on the date, with the same quantity and
    // factor, counts.
    return rate && rate != GetRate(today) && rate->Get_mValidFrom() == date &&
           rate->Get_mConversionQuantity() == quantity && rate->Get_mConversionFactor() == factor;
}

// Walks the base chain from the proposed base; the set stops any loop already in the file, and a
// currency priced in itself ends the chain. For example, if A is to be priced in B, B in C and C
// in A, the walk reaches A and the change is refused.
bool CCurrency::BaseChainReaches(const CCurrency* base) const
{
    std::unordered_set<const CCurrency*> seen;
    for (const CCurrency* step = base; step && seen.insert(step).second;) {
        if (step == this) return true;
        if (step->mBaseCurrency == step->Get_Id()) break;   // a currency priced in itself ends the chain
        step = step->Search_Basecurrency();
    }
    return false;
}

bool CCurrency::Put_mBaseCurrency(ObjectIdT id, CNonVisual* object, DateT date)
{
    const bool ownId = id == Get_Id();
    // Only the home currency may be priced in itself; error 214 otherwise.
    if (ownId && Get_Id() != HomeCurrencyId()) {
        CErrorManager::RaiseError(214);
        return false;
    }
    CCurrency* newBase = nullptr;
    // A passed currency object is used as it is; else the id is looked up, and an id naming no
    // currency is stored with a null pointer that Search_Basecurrency will look up again.
    if (object && object->Get_ObjectType() == type::kCurrency)
        newBase = static_cast<CCurrency*>(object);
    else
        newBase = ownId ? this : CurrencyWithId(mDocument, id);
    // A base priced (through others) in this currency would make conversion endless.
    if (!ownId && newBase && BaseChainReaches(newBase)) {
        CErrorManager::RaiseError(214);
        return false;
    }

    LineConversionKeeper keeper(mDocument);
    std::optional<std::string> oldBaseName;
    // The old base's name is taken before the change and passed on as the text of the fluctuation
    // bookings.
    if (const CCurrency* oldBase = Search_Basecurrency()) oldBaseName = oldBase->Get_ShortStringRefName();
    const bool changed = id != mBaseCurrency;
    mBaseCurrency = id;
    mBaseCurrencyPtr = newBase;
    if (changed && Get_ObjectStatus() != status::kNew) {
        // The quantity and factor stay the same; only the base they refer to changes.
        BookFluctuations(mConversionQuantity, mConversionQuantity, mConversionFactor, mConversionFactor,
                         oldBaseName ? TextRef(*oldBaseName) : TextRef(), 0);
    }
    // The same base again (a currency sheet okayed unchanged) has no new
    // rate to record.
    if (changed && !mInitialising) UpdateCurrencyHistory(date, 0, 0.0);
    return true;
}

CCurrency* CCurrency::Search_Basecurrency() const
{
    // The pointer is cached once it is found; a failed lookup is not cached and is retried on the
    // next call.
    if (!mBaseCurrencyPtr) {
        mBaseCurrencyPtr = mBaseCurrency == Get_Id() ? const_cast<CCurrency*>(this)
                                                     : CurrencyWithId(mDocument, mBaseCurrency);
    }
    return mBaseCurrencyPtr;
}

bool CCurrency::Put_mCurrencyType(CurrencyTypeT currencyType)
{
    mCurrencyType = currencyType;
    return true;
}

bool CCurrency::Put_mAllowDecimals(unsigned char allow)
{
    mAllowDecimals = allow;
    return true;
}

bool CCurrency::Put_mDiffAccount(ObjectIdT id)
{
    mDiffAccount = id;
    return true;
}

bool CCurrency::Put_mDiffExpType(ObjectIdT id)
{
    mDiffExpType = id;
    return true;
}

bool CCurrency::Put_mPortfolioAccountId(ObjectIdT id)
{
    mPortfolioAccountId = id;
    return true;
}

bool CCurrency::Put_mComissionAccountId(ObjectIdT id)
{
    mComissionAccountId = id;
    return true;
}

bool CCurrency::Put_mComissionExpenseTypeId(ObjectIdT id)
{
    mComissionExpenseTypeId = id;
    return true;
}

bool CCurrency::Put_mDividentAccountIdFrom(ObjectIdT id)
{
    mDividentAccountIdFrom = id;
    return true;
}

bool CCurrency::Put_mDividentAccountIdTo(ObjectIdT id)
{
    mDividentAccountIdTo = id;
    return true;
}

bool CCurrency::Put_mDividentExpenseTypeId(ObjectIdT id)
{
    mDividentExpenseTypeId = id;
    return true;
}

CAccount* CCurrency::GetFluctationsAccount() const
{
    // Null without a document, or when the id names no account.
    return mDocument ? FindIn<CAccount>(mDocument->mAccountList.get(), mDiffAccount, type::kAccount)
                     : nullptr;
}

CExpenseType* CCurrency::GetFluctationsReason() const
{
    // Null without a document, or when the id names no category.
    return mDocument ? FindIn<CExpenseType>(mDocument->mExpenseTypeList.get(), mDiffExpType,
                                            type::kExpenseType)
                     : nullptr;
}

bool CCurrency::isHomeCurrency() const
{
    // Compares the objects themselves; without a document the answer is false.
    CNonVisual* home = nullptr;
    if (mDocument) mDocument->Get_HomeCurrency(home);
    return home == this;
}

void CCurrency::SortHistory() const
{
    // Marking the list unsorted forces a full sort; the counter of date changes is stored so that
    // RateIndex can tell when this order is stale.
    mHistoryList->SetNotSorted();
    mHistoryList->Sort();
    mHistorySortedAt = CCurrencyRate::ValidFromChanges();
}

CCurrencyRate* CCurrency::GetRate(DateT date) const
{
    const ArrayIndexT index = RateIndex(date);
    return index != 0 ? static_cast<CCurrencyRate*>(mHistoryList->ObjectAt(index)) : nullptr;
}

// The 1-based index of the latest rate valid on the date, or 0 when there is none.
ArrayIndexT CCurrency::RateIndex(DateT date) const
{
    if (mHistoryList->GetCount() == 0) return 0;
    // Rates may have been linked or changed out of order: a rate joining the
    // list clears its sorted flag, a rate changing its date moves the count.
    // Sorting an ordered history would change nothing, and every conversion
    // asks: only a history that may be out of order is sorted again.
    if (!mHistoryList->IsSorted() || mHistorySortedAt != CCurrencyRate::ValidFromChanges()) SortHistory();
    // Newest first: the first rate already valid on the date is the latest
    // one. The dates fall along the list, so the first such rate is found by
    // halving.
    ArrayIndexT low = 1;
    ArrayIndexT high = static_cast<ArrayIndexT>(mHistoryList->GetCount()) + 1;
    while (low < high) {
        ArrayIndexT middle = low + (high - low) / 2;
        if (static_cast<CCurrencyRate*>(mHistoryList->ObjectAt(middle))->Get_mValidFrom() <= date)
            high = middle;
        else
            low = middle + 1;
    }
    return low <= static_cast<ArrayIndexT>(mHistoryList->GetCount()) ? low : 0;
}

// Starts at the rate of the day and goes back to older ones: without a transaction it takes the
// first one that is not kept, with one the first that prices that transaction.
CCurrencyRate* CCurrency::GetRate(DateT date, ObjectIdT transaction) const
{
    const ArrayIndexT index = RateIndex(date);
    if (index == 0) return nullptr;
    // Newest first: the older rates follow the one of the day.
    const auto count = static_cast<ArrayIndexT>(mHistoryList->GetCount());
    for (ArrayIndexT i = index; i <= count; ++i) {
        auto* rate = static_cast<CCurrencyRate*>(mHistoryList->ObjectAt(i));
        // One not booked yet is none of those a change converted.
        if (transaction <= 0 ? !rate->KeptForAChange() : rate->Prices(transaction)) return rate;
    }
    return nullptr;
}

CCurrency* CCurrency::GetConversionFactors(QtyT& quantity, double& factor, DateT date) const
{
    // Date 0 skips the history and uses the current fields.
    if (date != 0) {
        // Without a transaction, a rate kept for the ones a change converted
        // prices nothing.
        if (const CCurrencyRate* rate = GetRate(date, 0)) {
            quantity = rate->Get_mConversionQuantity();
            factor = rate->Get_mConversionFactor();
            // The currency the dated rate was priced in is returned as the one the value goes
            // through.
            return CurrencyWithId(mDocument, rate->Get_mCurrencyId());
        }
    }
    quantity = mConversionQuantity;
    factor = mConversionFactor;
    return Search_Basecurrency();
}

bool CCurrency::didRateChangeAfter(DateT date) const
{
    // True when today's rate started after the date; false with no history.
    const CCurrencyRate* rate = GetRate(CDate::GetNowAsDateT());
    return rate && rate->Get_mValidFrom() > date;
}

DateT CCurrency::BookingRateDate(DateT date, ObjectIdT transaction) const
{
    // A share's price goes through its base currency, whose rates the
    // history does not hold: it keeps the current one.
    if (date <= 0 || mCurrencyType != currency_type::kCurrency || Get_Id() == HomeCurrencyId()) return 0;
    const CCurrencyRate* rate = GetRate(date, transaction);
    // A rate priced outside the home currency, or one without a usable quantity or factor, also
    // falls back to the current rate.
    if (!rate || rate->Get_mCurrencyId() != HomeCurrencyId() || rate->Get_mConversionQuantity() == 0 ||
        rate->Get_mConversionFactor() <= 0.0)
        return 0;
    // The history holds one rate a day: converted at its first day, the
    // line takes that rate and not a later one entered after it was booked.
    return rate == GetRate(date) ? date : rate->Get_mValidFrom();
}

// A rate in the home currency's history that prices the home currency in this one, usable only
// when it is priced in this currency with a positive quantity and factor.
const CCurrencyRate* CCurrency::HomeRateOfTheDay(DateT date, ObjectIdT transaction) const
{
    if (date <= 0 || mCurrencyType != currency_type::kCurrency || Get_Id() == HomeCurrencyId()) return nullptr;
    const CCurrency* home = CurrencyWithId(mDocument, HomeCurrencyId());
    const CCurrencyRate* reverse = home ? home->GetRate(date, transaction) : nullptr;
    if (!reverse || reverse->Get_mCurrencyId() != Get_Id() || reverse->Get_mConversionQuantity() == 0 ||
        reverse->Get_mConversionFactor() <= 0.0)
        return nullptr;
    // The later of the two is the day's, as the change of home currency
    // finds it (the home currency's on the same day).
    const CCurrencyRate* own = BookingRateDate(date, transaction) != 0 ? GetRate(date, transaction) : nullptr;
    // When this currency's own booking rate starts later, the own rate wins and null is returned;
    // on the same start day the reverse rate is used.
    return own && own->Get_mValidFrom() > reverse->Get_mValidFrom() ? nullptr : reverse;
}

bool CCurrency::PricesItsDay(DateT date, ObjectIdT transaction) const
{
    // The rate a change of home currency kept for the lines it converted at
    // the current rate prices them, but not as a rate of their day.
    if (BookingRateDate(date, transaction) != 0 && !GetRate(date, transaction)->KeptForAChange()) return true;
    const CCurrencyRate* reverse = HomeRateOfTheDay(date, transaction);
    return reverse && !reverse->KeptForAChange();
}

// A reverse rate gives home units per unit of this currency the other way round: with quantity 1
// and factor 1.25, an amount of 125 becomes 100.
double CCurrency::BookingToLocal(double amount, DateT date, ObjectIdT transaction) const
{
    if (const CCurrencyRate* reverse = HomeRateOfTheDay(date, transaction))
        return RoundAmount(amount * reverse->Get_mConversionQuantity() / reverse->Get_mConversionFactor());
    // A kept rate prices its transactions alone: no date reaches it.
    if (const CCurrencyRate* kept = BookingRateDate(date, transaction) != 0 ? GetRate(date, transaction) : nullptr;
        kept && kept->KeptForAChange())
        return RoundAmount(amount * kept->Get_mConversionFactor() / kept->Get_mConversionQuantity());
    // A booking date of 0 converts at the current fields.
    return ConvertToLocal(amount, BookingRateDate(date, transaction), true);
}

// The inverse of BookingToLocal, taking the rates in the same order.
double CCurrency::BookingToForeign(double local, DateT date, ObjectIdT transaction) const
{
    if (const CCurrencyRate* reverse = HomeRateOfTheDay(date, transaction))
        return RoundAmount(local * reverse->Get_mConversionFactor() / reverse->Get_mConversionQuantity());
    if (const CCurrencyRate* kept = BookingRateDate(date, transaction) != 0 ? GetRate(date, transaction) : nullptr;
        kept && kept->KeptForAChange())
        return RoundAmount(local * kept->Get_mConversionQuantity() / kept->Get_mConversionFactor());
    return ConvertToForeign(local, BookingRateDate(date, transaction), true);
}

bool CCurrency::LinkRate(CCurrencyRate* rate)
{
    // Linked at the front without sorting; RateIndex sorts the history again before its next
    // search. A null rate is ignored.
    if (rate) mHistoryList->InsertObjectAt(rate, 1);
    return true;
}

// --- conversion

double CCurrency::RoundAmount(double value)
{
    // Rounded to the document's number of decimals.
    return bookedAmount(value, static_cast<int>(CDecimal::getNrOfDecimals()));
}

double CCurrency::ToLocal(double amount, DateT date, bool rounding, int depth) const
{
    const ObjectIdT home = HomeCurrencyId();
    // The home currency converts to itself unchanged.
    if (Get_Id() == home) return amount;
    QtyT quantity = 1;
    double factor = 1.0;
    const CCurrency* via = GetConversionFactors(quantity, factor, date);
    // A rate without a quantity prices nothing.
    double value = quantity != 0 ? amount * factor / quantity : 0.0;
    // A share priced in a non-home currency converts once more through that base, to at most
    // kMaxBaseChain levels; with rounding set, each level rounds its own result.
    if (mCurrencyType == currency_type::kShare && via && via != this && via->Get_Id() != home &&
        depth < kMaxBaseChain)
        value = via->ToLocal(value, date, rounding, depth + 1);
    return rounding ? RoundAmount(value) : value;
}

double CCurrency::ToForeign(double amount, DateT date, bool rounding, int depth) const
{
    const ObjectIdT home = HomeCurrencyId();
    if (Get_Id() == home) return amount;
    QtyT quantity = 1;
    double factor = 1.0;
    const CCurrency* via = GetConversionFactors(quantity, factor, date);
    // A currency worth nothing buys nothing.
    double value = factor != 0.0 ? quantity * amount / factor : 0.0;
    if (mCurrencyType == currency_type::kShare && via && via != this && via->Get_Id() != home &&
        depth < kMaxBaseChain)
        value = via->ToForeign(value, date, rounding, depth + 1);
    return rounding ? RoundAmount(value) : value;
}

double CCurrency::ConvertToLocal(double amount, DateT date, bool rounding) const
{
    return ToLocal(amount, date, rounding, 0);
}

double CCurrency::ConvertToForeign(double amount, DateT date, bool rounding) const
{
    return ToForeign(amount, date, rounding, 0);
}

double CCurrency::ConvertFrom(double amount, ObjectIdT, const CCurrency* from, DateT date) const
{
    // Goes through the home currency; a null source currency means the amount is already in home
    // currency.
    const double local = from ? from->ConvertToLocal(amount, date, true) : amount;
    return ConvertToForeign(local, date, true);
}

// --- maintenance

bool CCurrency::UpdateCurrencyHistory(DateT date, QtyT quantity, double factor)
{
    // Zero quantity or factor means the current field, and date 0 means today.
    if (factor == 0.0) factor = mConversionFactor;
    if (date == 0) date = CDate::GetNowAsDateT();
    if (quantity == 0) quantity = mConversionQuantity;

    CCurrencyRate* rate = GetRate(date);
    // A rate kept by a change of home currency prices the lines it converted
    // alone: it is not the day's rate to be written over.
    if (!rate || rate->Get_mValidFrom() != date || rate->KeptForAChange()) {
        rate = new CCurrencyRate(-1, mDocument);
        mHistoryList->AppendObject(rate);
        SortHistory();
    }
    rate->Put_mConversionQuantity(quantity);
    rate->Put_mConversionFactor(factor);
    rate->Put_mValidFrom(date);
    // The entry keeps the highest and lowest factor it has held.
    if (factor > rate->Get_mMaxFactor()) rate->Put_mMaxFactor(factor);
    if (factor < rate->Get_mMinFactor()) rate->Put_mMinFactor(factor);
    // The rate is recorded as priced in the current base.
    rate->Put_mCurrencyId(mBaseCurrency);
    rate->Put_mIntermediateCurrencyId(mBaseCurrency);
    return true;
}

// Callers change the fields first, so the current conversion gives the new values. Always returns
// 0.0.
double CCurrency::BookFluctuations(QtyT oldQuantity, QtyT newQuantity, double oldFactor,
                                   double newFactor, TextRef text, DateT date)
{
    if (!mDocument) return 0.0;
    const ObjectIdT home = HomeCurrencyId();
    // Booking a correction may change the lists; walk a copy.
    for (CNonVisual* object : ObjectsOf(mDocument->mAccountList.get())) {
        if (!object || object->Get_ObjectType() != type::kAccount) continue;
        auto* account = static_cast<CAccount*>(object);
        // Profit-and-loss accounts are not revalued.
        if (account->thisIsAProfitAndLossAccount()) continue;
        CCurrency* currency = account->Get_mCurrency() == Get_Id() ? this : account->Get_mCurrencyPtr();
        if (!currency) continue;
        // Other currencies priced in the home currency do not move with this one.
        if (currency != this && currency->Get_mBaseCurrency() == home) continue;
        // The balance is settled first: its binary error depends on the order
        // its lines were added in, and would round a half cent one way here
        // and the other way when the books are read again.
        const double difference =
            currency->ConvertToLocal(SettledSum(account->Get_mBalance()), 0, true) - account->Get_mLocalBalance();
        if (difference != 0.0 && std::fabs(difference) > kFluctuationThreshold) {
            account->AdjustLocalBalance(difference, oldQuantity, newQuantity, oldFactor, newFactor, this,
                                        text, true, date);
        }
    }
    return 0.0;
}

bool CCurrency::SetNewHomeCurrency(CCurrency* oldHome, CCurrency* newHome, double rate)
{
    const ObjectIdT oldHomeId = oldHome ? oldHome->Get_Id() : HomeCurrencyId();
    // Shares priced in other currencies keep their base.
    if (mBaseCurrency != oldHomeId || !newHome) return true;

    // A value below 1 is kept per 100 units, so that it keeps its precision.
    auto store = [this](double factor) {
        // For example, 0.0075 is stored as factor 0.75 per quantity 100.
        if (factor < 1.0) {
            mConversionFactor = factor * 100.0;
            mConversionQuantity = 100;
        } else {
            mConversionFactor = factor;
            mConversionQuantity = 1;
        }
    };
    if (this == oldHome) {
        // The old home currency's new value is the rate given for the change.
        store(rate);
    } else if (this == newHome) {
        mConversionQuantity = 1;
        mConversionFactor = 1.0;
    } else {
        // Another currency's value in the old home currency, times the rate: 1.5 per unit at rate
        // 2 becomes 3 per unit in the new home currency. A zero quantity gives 0.
        const double perUnit = mConversionQuantity != 0 ? rate * mConversionFactor / mConversionQuantity : 0.0;
        store(perUnit);
    }
    mBaseCurrency = newHome->Get_Id();
    mBaseCurrencyPtr = newHome;
    // The new pricing is recorded in the history as of today.
    UpdateCurrencyHistory(CDate::GetNowAsDateT(), 0, 0.0);
    return true;
}

bool CCurrency::ImportCurrency(const char* name, const char* description, unsigned char allowDecimals,
                               CurrencyTypeT, DateT date, QtyT quantity, double factor,
                               ObjectIdT baseId, ObjectIdT diffAccount, ObjectIdT diffCategory)
{
    if (name) {
        const std::string& current = Get_ShortStringRefName();
        if ((equalsCaseInsensitive(current, "??") || equalsCaseInsensitive(current, Get_StringrefDesc())) &&
            name[0] != '\0')
            Put_Name(name);
    }
    if (description)
        Put_mDescription(description);
    else if (mDescription[0] == '\0' && name)
        Put_mDescription(name);
    // The value 'c' keeps the current setting.
    if (allowDecimals != 'c') mAllowDecimals = allowDecimals;

    // A rate of 1 for 1 is not imported.
    if (!(factor == 1.0 && quantity == 1)) ImportCurrencyRate(date, quantity, factor, baseId);
    // -1 keeps the current fluctuation account or category.
    if (diffAccount != -1) mDiffAccount = diffAccount;
    if (diffCategory != -1) mDiffExpType = diffCategory;
    return true;
}

bool CCurrency::ImportCurrencyRate(DateT date, QtyT quantity, double factor, ObjectIdT baseId)
{
    const DateT today = CDate::GetNowAsDateT();
    if (date == 0) date = today;
    // An import older than the rate of today changes nothing.
    const CCurrencyRate* todays = GetRate(today);
    // An import older than the start of today's rate changes nothing.
    if (todays && todays->Get_mValidFrom() > date) return true;
    // Quantity and factor are set one after the other, and each change may book fluctuations and
    // record a rate.
    if (quantity != mConversionQuantity) Put_mConversionQuantity(quantity, date);
    if (factor != mConversionFactor) Put_mConversionFactor(factor, date);
    // The base changes only when one is given and differs, and only when there is no rate for
    // today or the currency is a share.
    if (baseId != 0 && baseId != mBaseCurrency && (!todays || mCurrencyType == currency_type::kShare))
        Put_mBaseCurrency(baseId, nullptr, date);
    return true;
}

// --- deletion and persistence

bool CCurrency::CanGoWithAccount(ObjectIdT account) const
{
    if (!mDocument) return true;
    const ObjectIdT id = Get_Id();
    // The first user found raises its error and refuses: error 180 for an account other than the
    // one given.
    for (CNonVisual* object : ObjectsOf(mDocument->mAccountList.get())) {
        if (object && object->Get_ObjectType() == type::kAccount && object->Get_Id() != account &&
            static_cast<CAccount*>(object)->Get_mCurrency() == id) {
            CErrorManager::RaiseError(180);
            return false;
        }
    }
    for (CNonVisual* object : ObjectsOf(mDocument->mCurrencyList.get())) {
        if (object && object->Get_ObjectType() == type::kCurrency &&
            static_cast<CCurrency*>(object)->mBaseCurrency == id) {
            CErrorManager::RaiseError(181);
            return false;
        }
    }
    // New transactions are made in the input currency: they would name one
    // that no longer exists.
    if (mDocument->mPreference && mDocument->mPreference->Get_mInputCurrency() == id) {
        CErrorManager::RaiseError(233);
        return false;
    }
    return true;
}

bool CCurrency::BeforeDelete()
{
    if (!mDocument) return true;
    // -1 names no account, so every account in the currency counts.
    if (!CanGoWithAccount(-1)) return false;
    const ObjectIdT id = Get_Id();
    // Unlinked transactions and recurring templates keep their currency as
    // much as posted ones do.
    for (const CNamedListArray* list : std::initializer_list<const CNamedListArray*>{
             mDocument->mTransactionList.get(), mDocument->mUnlinkedList.get(), mDocument->mRecurringList.get()}) {
        auto count = list ? static_cast<ArrayIndexT>(list->GetCount()) : 0;
        for (ArrayIndexT i = 1; i <= count; ++i) {
            // Error 182 at the first transaction, or line of one, in the currency.
            if (TransactionUses(list->ObjectAt(i), id)) {
                CErrorManager::RaiseError(182);
                return false;
            }
        }
    }
    return true;
}

void CCurrency::PutStream(LStream* stream)
{
    CNonVisual::PutStream(stream);
    // The same order the reading constructor reads.
    stream->WriteCString(mDescription);
    stream->WriteQtyT(mConversionQuantity);
    stream->WriteAmountTT(mConversionFactor);
    stream->WriteEnumT(mCurrencyType);
    stream->WriteObjectIdT(mBaseCurrency);
    stream->WriteObjectIdT(mDiffAccount);
    stream->WriteEnumT(mAllowDecimals);
    // The reserved id is written as 1.
    stream->WriteObjectIdT(1);   // reserved
    stream->WriteObjectIdT(mDiffExpType);
    stream->WriteObjectIdT(mPortfolioAccountId);
    stream->WriteObjectIdT(mComissionAccountId);
    stream->WriteObjectIdT(mComissionExpenseTypeId);
    stream->WriteObjectIdT(mDividentAccountIdFrom);
    stream->WriteObjectIdT(mDividentAccountIdTo);
    stream->WriteObjectIdT(mDividentExpenseTypeId);
    stream->WriteCString(mCurrencySymbol);
    // Newest first, as the history is used: reading links each rate at the
    // front, so an unsorted history would be written reversed on every save.
    SortHistory();
    auto count = static_cast<ArrayIndexT>(mHistoryList->GetCount());
    for (ArrayIndexT i = 1; i <= count; ++i) mHistoryList->ObjectAt(i)->PutStream(stream);
}

bool CCurrency::Export(LStream* stream, char separator) const
{
    CNonVisual::Export(stream, separator);
    // The base name stays empty when the base cannot be found.
    char baseName[kNameSize] = {};
    if (const CCurrency* base = Search_Basecurrency()) base->Get_ShortName(baseName);
    // The fields are joined by tabs, and the line ends with a carriage return.
    std::string line = std::string(mDescription) + '\t' + std::to_string(mConversionQuantity) + '\t' +
                       CDecimal::DoubleToString(mConversionFactor) + '\t' +
                       std::to_string(mCurrencyType) + '\t' + std::to_string(mBaseCurrency) + '\t' +
                       baseName + '\t' + std::to_string(mAllowDecimals) + '\t' +
                       std::to_string(mDiffAccount) + '\t' + std::to_string(mDiffExpType) + '\r';
    stream->WriteBlock(line.data(), static_cast<std::int32_t>(line.size()));
    auto count = static_cast<ArrayIndexT>(mHistoryList->GetCount());
    // Each rate then exports itself after the currency's line.
    for (ArrayIndexT i = 1; i <= count; ++i) mHistoryList->ObjectAt(i)->Export(stream, separator);
    return true;
}

} // namespace ch
