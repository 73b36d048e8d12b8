/*
 * Exposes the document's settings record (CPreference, reached as the item's source) as numbers
 * and texts for the views, answering -1, false, none or 0 when there is no record. Plain id
 * setters share setId, which writes only a changed value and always announces the key. The home
 * currency and year-start setters have their own rules: the record may refuse them, and handlers
 * run around a currency change. The password and currency text fields are decoded from 8-bit bytes
 * in the encoding named in the user defaults. The confirmation typed by the user is kept in
 * mConfirmation, and passwordsOK checks it against the stored password on each call.
 */
#include "bridge/CPrfRItem.h"

#include "model/CAccount.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "model/CPreference.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/CNSStringToCString.h"
#include "platform/core/text_encoding.h"
#include "platform/core/user_defaults.h"

namespace ch {

namespace {

// A shorter stored password does not prefill the confirmation, so passwordsOK is false until the
// user types it again.
constexpr std::size_t kMinimumProtectedPasswordLength = 3;

// The 8-bit bytes of the settings record's text fields as text, in the
// encoding the conversion into them used.
std::string fromDestination(const char* bytes)
{
    // The encoding is read anew on each call. An unsupported value falls back to Mac Roman, and
    // text that does not decode becomes an empty string.
    auto enc = static_cast<TextEncoding>(UserDefaults::standard().integerForKey(kDestinationEncodingKey));
    if (!isSupportedEncoding(enc)) enc = encoding::macRoman;
    return decode(bytes, enc).value_or(std::string());
}

} // namespace

// Without a record, each numeric getter answers -1 and each setter does nothing.
CPrfRItem::CPrfRItem() = default;

// When the record is protected and its password decodes to 3 or more characters, mConfirmation
// starts equal to it, so passwordsOK is true from the start.
CPrfRItem::CPrfRItem(CNonVisual* preferenceObject, const Ptr& parent)
    : CNonVisualDataItem(preferenceObject, parent)
{
    const CPreference* record = preference();
    if (!record || !record->Get_mPasswordYes()) return;
    // The buffer is zero-filled so that the field's bytes end in a terminator.
    char password[kNameSize] = {};
    record->Get_mPassword(password);
    const std::string text = fromDestination(password);
    if (text.size() >= kMinimumProtectedPasswordLength) mConfirmation = text;
}

CPreference* CPrfRItem::preference() const
{
    // Every caller treats a null result as a detached item.
    return static_cast<CPreference*>(getSourceItem());
}

// Uses the same field conversion and decoding as the stored password, so a typed text and the
// stored one are compared in one form, with the same cut and the same 8-bit characters.
std::string CPrfRItem::passwordAsStored(std::string_view text)
{
    char field[kNameSize] = {};
    CNSStringToCString::convertStringToNameT(text, field);
    return fromDestination(field);
}

// --- getters

#define CH_PREF_LONG(name, getter)                                        \
    long CPrfRItem::name() const                                          \
    {                                                                     \
        const CPreference* record = preference();                         \
        return record ? static_cast<long>(record->getter()) : -1;         \
    }
// The int form is the same as the long form above except for its return type; both answer -1
// without a record.
#define CH_PREF_INT(name, getter)                                         \
    int CPrfRItem::name() const                                           \
    {                                                                     \
        const CPreference* record = preference();                         \
        return record ? static_cast<int>(record->getter()) : -1;          \
    }

// Each line defines one getter that reads the named Get_ method of the record.
CH_PREF_LONG(mDefAccntCurrencyFluctuations, Get_mDefAccntCurrencyFluctuations)
CH_PREF_LONG(mDefAccntOpeningBalance, Get_mDefAccntOpeningBalance)
CH_PREF_LONG(mDefAccntUnspecifiedIncome, Get_mDefAccntUnspecifiedIncome)
CH_PREF_LONG(mDefAccntUnspecifiedExpense, Get_mDefAccntUnspecifiedExpense)
CH_PREF_LONG(mDefAccntOwnProperty, Get_mDefAccntOwnProperty)
CH_PREF_LONG(mDefExpTUnspecifiedExpense, Get_mDefExpTUnspecifiedExpense)
CH_PREF_LONG(mDefExpTUnspecifiedIncome, Get_mDefExpTUnspecifiedIncome)
CH_PREF_LONG(mDefExpTUnspecifiedTransfer, Get_mDefExpTUnspecifiedTransfer)
CH_PREF_LONG(mDefExpTUnspecifiedOpeningBalance, Get_mDefExpTUnspecifiedOpeningBalance)
CH_PREF_LONG(mDefExpTUnspecifiedCurrencyFluctuation, Get_mDefExpTUnspecifiedCurrencyFluctuation)
CH_PREF_LONG(mDefExpTUnspecifiedCorrection, Get_mDefExpTUnspecifiedCorrection)
CH_PREF_LONG(mDateLastVAT, Get_mDateLastVAT)
CH_PREF_LONG(mCurrentPeriodStart, Get_mCurrentPeriodStart)
CH_PREF_LONG(mCurrentPeriodEnd, Get_mCurrentPeriodEnd)
CH_PREF_LONG(mCurrentPeriod, Get_mCurrentPeriod)
CH_PREF_LONG(mPreviousPeriod, Get_mPreviousPeriod)
CH_PREF_LONG(mPreviousPeriodStart, Get_mPreviousPeriodStart)
CH_PREF_LONG(mPreviousPeriodEnd, Get_mPreviousPeriodEnd)
CH_PREF_LONG(mCurrentYearStart, Get_mCurrentYearStart)
CH_PREF_LONG(mCurrentYearEnd, Get_mCurrentYearEnd)

CH_PREF_INT(mTransactionModifRule, Get_mTransactionModifRule)
CH_PREF_INT(mTransactionEnteringRule, Get_mTransactionEnteringRule)
CH_PREF_INT(mTransactionDeleteRule, Get_mTransactionDeleteRule)
CH_PREF_INT(mHomeCurrency, Get_mHomeCurrency)
CH_PREF_INT(mInputCurrency, Get_mInputCurrency)
CH_PREF_INT(mNrOfDecimals, Get_mNrOfDecimals)
CH_PREF_INT(mDefPortfolioAccountType, Get_mDefPortfolioAccountType)
CH_PREF_INT(mDefPortfolioPLAccountType, Get_mDefPortfolioPLAccountType)
CH_PREF_INT(mDefPortfolioExpenseType, Get_mDefPortfolioExpenseType)
CH_PREF_INT(mDefAccntStockCommission, Get_mDefAccntStockCommission)
CH_PREF_INT(mDefExpTStockCommission, Get_mDefExpTStockCommission)
CH_PREF_INT(mDefAccntStockTax, Get_mDefAccntStockTax)
CH_PREF_INT(mDefExptStockTax, Get_mDefExptStockTax)
CH_PREF_INT(mDefaultCreditCardAccount, Get_mDefaultCreditCardAccount)
CH_PREF_INT(mCreditCardAccountType, Get_mCreditCardAccountType)
CH_PREF_INT(mCustomerTurnoverAccT, Get_mCustomerTurnoverAccT)
CH_PREF_INT(mCustomerOpenInvoiceAccT, Get_mCustomerOpenInvoiceAccT)
CH_PREF_INT(mSupplierTurnoverAccT, Get_mSupplierTurnoverAccT)
CH_PREF_INT(mSupplierOpenInvoicAccT, Get_mSupplierOpenInvoicAccT)
CH_PREF_INT(mVATReceivedAccT, Get_mVATReceivedAccT)
CH_PREF_INT(mVatPaidAccT, Get_mVatPaidAccT)
CH_PREF_INT(mVatBalanceAcnT, Get_mVatBalanceAcnt)
CH_PREF_INT(mVatInvoicedNotYetReceivedExpT, Get_mVatInvoicedNotYetReceivedExpT)
CH_PREF_INT(mVatInvoicedNotYetPaidExpT, Get_mVatInvoicedNotYetPaidExpt)
CH_PREF_INT(mSupplierPaymentsCategory, Get_mDefaultCategorySupplierPayments)
CH_PREF_INT(mCustomerInvoiceCategory, Get_mDefaultCategoryCustomerInvoices)

#undef CH_PREF_LONG
#undef CH_PREF_INT

// --- setters

template <class Id>
void CPrfRItem::setId(std::optional<long> id, Id (CPrfRItem::*getter)() const,
                      void (CPreference::*setter)(ObjectIdT), const char* key)
{
    // Nothing is written or announced when there is no id or no record.
    CPreference* record = preference();
    if (!id || !record) return;
    // The comparison goes through the item's getter, so an int setting compares its int value with
    // the long id.
    if (*id != (this->*getter)()) (record->*setter)(static_cast<ObjectIdT>(*id));
    // The key is announced even when the value was already stored.
    announce(key);
}

// The key is the item's property name, not the record method's. For example, mVatBalanceAcnT is
// paired with Put_mVatBalanceAcnt.
#define CH_PREF_SET(name, getter, put, key)                                         \
    void CPrfRItem::name(std::optional<long> id)                                    \
    {                                                                               \
        setId(id, &CPrfRItem::getter, &CPreference::put, key);                      \
    }

CH_PREF_SET(setMDefAccntCurrencyFluctuations, mDefAccntCurrencyFluctuations,
            Put_mDefAccntCurrencyFluctuations, "mDefAccntCurrencyFluctuations")
CH_PREF_SET(setMDefAccntOpeningBalance, mDefAccntOpeningBalance, Put_mDefAccntOpeningBalance,
            "mDefAccntOpeningBalance")
CH_PREF_SET(setMDefAccntUnspecifiedIncome, mDefAccntUnspecifiedIncome,
            Put_mDefAccntUnspecifiedIncome, "mDefAccntUnspecifiedIncome")
CH_PREF_SET(setMDefAccntUnspecifiedExpense, mDefAccntUnspecifiedExpense,
            Put_mDefAccntUnspecifiedExpense, "mDefAccntUnspecifiedExpense")
CH_PREF_SET(setMDefAccntOwnProperty, mDefAccntOwnProperty, Put_mDefAccntOwnProperty,
            "mDefAccntOwnProperty")
CH_PREF_SET(setMDefExpTUnspecifiedExpense, mDefExpTUnspecifiedExpense,
            Put_mDefExpTUnspecifiedExpense, "mDefExpTUnspecifiedExpense")
CH_PREF_SET(setMDefExpTUnspecifiedIncome, mDefExpTUnspecifiedIncome,
            Put_mDefExpTUnspecifiedIncome, "mDefExpTUnspecifiedIncome")
CH_PREF_SET(setMDefExpTUnspecifiedTransfer, mDefExpTUnspecifiedTransfer,
            Put_mDefExpTUnspecifiedTransfer, "mDefExpTUnspecifiedTransfer")
CH_PREF_SET(setMDefExpTUnspecifiedOpeningBalance, mDefExpTUnspecifiedOpeningBalance,
            Put_mDefExpTUnspecifiedOpeningBalance, "mDefExpTUnspecifiedOpeningBalance")
CH_PREF_SET(setMDefExpTUnspecifiedCurrencyFluctuation, mDefExpTUnspecifiedCurrencyFluctuation,
            Put_mDefExpTUnspecifiedCurrencyFluctuation,
            "mDefExpTUnspecifiedCurrencyFluctuation")
CH_PREF_SET(setMDefExpTUnspecifiedCorrection, mDefExpTUnspecifiedCorrection,
            Put_mDefExpTUnspecifiedCorrection, "mDefExpTUnspecifiedCorrection")

CH_PREF_SET(setMInputCurrency, mInputCurrency, Put_mInputCurrency, "mInputCurrency")
CH_PREF_SET(setMDefPortfolioAccountType, mDefPortfolioAccountType,
            Put_mDefPortfolioAccountType, "mDefPortfolioAccountType")
CH_PREF_SET(setMDefPortfolioPLAccountType, mDefPortfolioPLAccountType,
            Put_mDefPortfolioPLAccountType, "mDefPortfolioPLAccountType")
CH_PREF_SET(setMDefPortfolioExpenseType, mDefPortfolioExpenseType,
            Put_mDefPortfolioExpenseType, "mDefPortfolioExpenseType")
CH_PREF_SET(setMDefAccntStockCommission, mDefAccntStockCommission,
            Put_mDefAccntStockCommission, "mDefAccntStockCommission")
CH_PREF_SET(setMDefExpTStockCommission, mDefExpTStockCommission,
            Put_mDefExpTStockCommission, "mDefExpTStockCommission")
CH_PREF_SET(setMDefAccntStockTax, mDefAccntStockTax, Put_mDefAccntStockTax,
            "mDefAccntStockTax")
CH_PREF_SET(setMDefExptStockTax, mDefExptStockTax, Put_mDefExptStockTax, "mDefExptStockTax")
CH_PREF_SET(setMDefaultCreditCardAccount, mDefaultCreditCardAccount,
            Put_mDefaultCreditCardAccount, "mDefaultCreditCardAccount")
CH_PREF_SET(setMCreditCardAccountType, mCreditCardAccountType, Put_mCreditCardAccountType,
            "mCreditCardAccountType")
CH_PREF_SET(setMCustomerTurnoverAccT, mCustomerTurnoverAccT, Put_mCustomerTurnoverAccT,
            "mCustomerTurnoverAccT")
CH_PREF_SET(setMCustomerOpenInvoiceAccT, mCustomerOpenInvoiceAccT,
            Put_mCustomerOpenInvoiceAccT, "mCustomerOpenInvoiceAccT")
CH_PREF_SET(setMSupplierTurnoverAccT, mSupplierTurnoverAccT, Put_mSupplierTurnoverAccT,
            "mSupplierTurnoverAccT")
CH_PREF_SET(setMSupplierOpenInvoicAccT, mSupplierOpenInvoicAccT, Put_mSupplierOpenInvoicAccT,
            "mSupplierOpenInvoicAccT")
CH_PREF_SET(setMVATReceivedAccT, mVATReceivedAccT, Put_mVATReceivedAccT, "mVATReceivedAccT")
CH_PREF_SET(setMVatPaidAccT, mVatPaidAccT, Put_mVatPaidAccT, "mVatPaidAccT")
CH_PREF_SET(setMVatBalanceAcnT, mVatBalanceAcnT, Put_mVatBalanceAcnt, "mVatBalanceAcnT")
CH_PREF_SET(setMVatInvoicedNotYetReceivedExpT, mVatInvoicedNotYetReceivedExpT,
            Put_mVatInvoicedNotYetReceivedExpT, "mVatInvoicedNotYetReceivedExpT")
CH_PREF_SET(setMVatInvoicedNotYetPaidExpT, mVatInvoicedNotYetPaidExpT,
            Put_mVatInvoicedNotYetPaidExpt, "mVatInvoicedNotYetPaidExpT")
CH_PREF_SET(setMSupplierPaymentsCategory, mSupplierPaymentsCategory,
            Put_mDefaultCategorySupplierPayments, "mSupplierPaymentsCategory")
CH_PREF_SET(setMCustomerInvoiceCategory, mCustomerInvoiceCategory,
            Put_mDefaultCategoryCustomerInvoices, "mCustomerInvoiceCategory")

#undef CH_PREF_SET

void CPrfRItem::setMHomeCurrency(std::optional<long> id)
{
    CPreference* record = preference();
    if (!id || !record) return;
    // The same id only announces; neither handler runs.
    if (*id == mHomeCurrency()) {
        announce("mHomeCurrency");
        return;
    }
    // This handler runs before the record is asked, and it runs even when the record then refuses.
    if (mHomeCurrencyWillChange) mHomeCurrencyWillChange();
    // The record asks the model first and keeps the id only when it agrees.
    if (record->Put_mHomeCurrency(static_cast<ObjectIdT>(*id)) && mHomeCurrencyChanged) mHomeCurrencyChanged();
    // The key is announced whether or not the record took the id.
    announce("mHomeCurrency");
}

void CPrfRItem::setMCurrentYearStart(std::optional<long> month)
{
    CPreference* record = preference();
    // Unlike setId, an unchanged month announces nothing.
    if (!month || !record || *month == mCurrentYearStart()) return;
    // When the record refuses the month, nothing is announced and the period keys stay quiet.
    if (!record->Put_mCurrentYearStart(static_cast<std::int32_t>(*month))) return;
    announce("mCurrentYearStart");
    // These setters write nothing; they only announce their display keys so that the views reread
    // the periods the record derived.
    setMCurrentPeriodStart(std::nullopt);
    setMCurrentPeriodEnd(std::nullopt);
    setMPreviousPeriodStart(std::nullopt);
    setMPreviousPeriodEnd(std::nullopt);
}

// --- other values

std::optional<long> CPrfRItem::version() const
{
    const CPreference* record = preference();
    if (!record) return std::nullopt;
    return static_cast<long>(record->Get_Version());
}

bool CPrfRItem::mPasswordYes() const
{
    const CPreference* record = preference();
    return record && record->Get_mPasswordYes();
}

void CPrfRItem::setMPasswordYes(std::optional<bool> protectedFlag)
{
    CPreference* record = preference();
    if (!protectedFlag || !record) return;
    // The flag is written even when it is unchanged, and then announced.
    record->Put_mPasswordYes(*protectedFlag);
    announce("mPasswordYes");
}

std::optional<std::string> CPrfRItem::mPassword() const
{
    const CPreference* record = preference();
    if (!record) return std::nullopt;
    char password[kNameSize] = {};
    record->Get_mPassword(password);
    return fromDestination(password);
}

void CPrfRItem::setMPassword(std::optional<std::string_view> password)
{
    CPreference* record = preference();
    if (!password || !record) return;
    // Cut here exactly as the confirmation and the opening check cut, so a
    // long password still matches itself.
    char field[kNameSize] = {};
    // The password is cut by the same conversion that passwordAsStored uses.
    CNSStringToCString::convertStringToNameT(*password, field);
    record->Put_mPassword(field);
    announce("mPassword");
    // setPasswordsOK(false) turns protection off through setMPasswordYes. mConfirmation is left as
    // it was, and passwordsOK compares it with the new password.
    setPasswordsOK(false);
    setMPasswordYes(false);
}

void CPrfRItem::setMOtherPasword(std::optional<std::string_view> confirmation)
{
    // A missing or empty confirmation is ignored, with no error raised.
    if (!confirmation || confirmation->empty()) return;
    const std::optional<std::string> password = mPassword();
    // The kept confirmation is the typed text, not its cut form; each later check cuts it again.
    if (password && passwordAsStored(*confirmation) == *password) {
        mConfirmation = std::string(*confirmation);
        announce("mOtherPasword");
        setPasswordsOK(true);
        return;
    }
    // This path is also taken when there is no record, because mPassword is then none.
    CErrorManager::RaiseError(173);
    setMPasswordYes(false);
    setPasswordsOK(false);
}

bool CPrfRItem::passwordsOK() const
{
    // The result is worked out on each call, so a later setMPassword changes it without touching
    // mConfirmation.
    if (!mConfirmation || mConfirmation->empty()) return false;
    const std::optional<std::string> password = mPassword();
    return password && passwordAsStored(*mConfirmation) == *password;
}

std::optional<std::string> CPrfRItem::mCurrencyName() const
{
    const CPreference* record = preference();
    if (!record) return std::nullopt;
    char name[kNameSize] = {};
    record->Get_mCurrencyName(name);
    return fromDestination(name);
}

std::optional<std::string> CPrfRItem::mCurrencyDescription() const
{
    const CPreference* record = preference();
    if (!record) return std::nullopt;
    char description[kDescriptionSize] = {};
    // The description field uses kDescriptionSize, not the name size.
    record->Get_mCurrencyDescription(description);
    return fromDestination(description);
}

long CPrfRItem::defautlPropertyTypeId() const
{
    const CPreference* record = preference();
    // The account list is reached through the record's document; a missing document or list gives
    // 0.
    const CDocAccounting* root = record ? record->Get_Document() : nullptr;
    if (!root || !root->mAccountList) return 0;
    // The own-property id is looked up in the account list; an id that is missing or names
    // something other than an account gives 0.
    CNonVisual* account = root->mAccountList->GetValueForId(record->Get_mDefAccntOwnProperty());
    if (!account || account->Get_ObjectType() != type::kAccount) return 0;
    return static_cast<CAccount*>(account)->Get_mAccountTypeId();
}

} // namespace ch
