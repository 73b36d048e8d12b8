/*
 * Creates and edits the chart's records for the document's commands: currencies, shares, account
 * types, accounts, categories and category groups. Creation inserts a model object through the
 * document's accounting, passing names both as fixed-size C-string buffers and as text references.
 * It then sets the optional fields on the model object, gets its data item from the data item
 * controller, and usually posts a creation notification. Edits go through the item's own
 * synchronize or setter calls. Account and category edits compare the stored record before and
 * after, and put the document's change count back when nothing differs.
 */
#include "document/ChartOperationsOfDocument.h"

#include "bridge/CAccTItem.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CMxpTItem.h"
#include "document/DocumentNotifications.h"
#include "document/MyDocument.h"
#include "document/StoredRecord.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CurrencyArguments.h"
#include "model/CAccType.h"
#include "model/AccountNameOrder.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CMasterExpenseType.h"
#include "model/ModelCodes.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CNSStringToCString.h"

namespace ch {
namespace {

// Wrapping the zero-filled array in a struct lets nameText return it by value. The caller keeps it
// as a local while the model reads name.text during the insert.
struct NameText {
    char text[35] = {};
};
struct DescriptionText {
    char text[256] = {};
};

NameText nameText(const std::optional<std::string>& name)
{
    NameText out;
    // A missing name is converted as an empty string, so the buffer still holds a terminated,
    // blank name.
    CNSStringToCString::convertStringToNameT(name.value_or(""), out.text);
    return out;
}

DescriptionText descriptionText(const std::optional<std::string>& description)
{
    DescriptionText out;
    CNSStringToCString::convertStringToDescriptionT(description.value_or(""), out.text);
    return out;
}

TextRef textRef(const std::optional<std::string>& text)
{
    // Absent text is passed on as nullopt, not as an empty string, so the setters can tell "no
    // text" from "empty text".
    return text ? TextRef(*text) : std::nullopt;
}

RGBColor modelColour(const Colour& colour)
{
    // The first three 16-bit components go into RGBColor in the same order.
    auto components = colour.components16();
    return RGBColor{components[0], components[1], components[2]};
}

} // namespace

std::shared_ptr<CCurRItem> ChartOperationsOfDocument::insertCurrency()
{
    // The currency is inserted with fixed initial texts and numbers. createCurrency then
    // overwrites the texts from the arguments and sets the rate afterwards.
    CCurrency* currency = mDocument.accounting()->InsertCurrency(
        -1, "????", std::string_view("????"), "????????", std::string_view("????????"), 1, currency_type::kCurrency, 1,
        1.0, 0, 0, -1, -1);
    // A failed insert gives null, which createCurrency reports as unchanged(-1) before touching
    // any argument.
    return currency ? mDocument.dataItemController().currencyItemForCurrency(currency) : nullptr;
}

void ChartOperationsOfDocument::setCurrencyValues(CCurRItem& currency, const arguments::CurrencyArguments& args)
{
    currency.setMShortName(textRef(args.symbol));
    currency.setMDescription(textRef(args.description));
    currency.setMDiffAccount(args.fluctuationPlAccountId);
    currency.setMDiffExpType(args.fluctuationsReasonCodeId);
    // The base currency id is narrowed to int, and a missing one is set as nullopt.
    currency.setMBaseCurrency(args.baseCurrencyId ? std::optional<int>(static_cast<int>(*args.baseCurrencyId))
                                                  : std::nullopt);
    currency.setInternetSymbol(textRef(args.internetSymbol));
}

CommandOutcome ChartOperationsOfDocument::createCurrency(const arguments::CurrencyArguments& args)
{
    std::shared_ptr<CCurRItem> currency = insertCurrency();
    if (!currency) return CommandOutcome::unchanged(-1);
    // A missing quantity or factor reaches changeRateForCurrency as 0 or 0.0.
    long quantity = args.conversionQuantity.value_or(0);
    // Kept in double: a rate in single precision is off by cents on large sums.
    double factor = args.conversionFactor.value_or(0.0);
    setCurrencyValues(*currency, args);
    auto& currencies = mDocument.mCurrencyArray();
    // New currencies go to the front of the document's currency list.
    currencies.insert(currencies.begin(), currency);
    const DateT today = CDate::GetNowAsDateT();
    // The first rate is dated today, the same date checked just below.
    mDocument.operations().rates->changeRateForCurrency(*currency, quantity, factor, today);
    // A first rate of one for one is the one the currency was made with, so
    // setting it changed nothing and dated nothing: it holds from today all
    // the same, or the first rate entered later would price the lines of the
    // days before it too.
    if (auto* model = dynamic_cast<CCurrency*>(currency->getSourceItem()); model && !model->GetRate(today))
        model->UpdateCurrencyHistory(today, 0, 0.0);
    // Posted only after the values and the first rate are in place, so anything listening sees the
    // finished currency.
    mDocument.notificationCenter().post(GXCCurrencyCreatedNotification, currency);
    return CommandOutcome::changed(1);
}

CommandOutcome ChartOperationsOfDocument::modifyCurrency(CCurRItem& currency, const arguments::CurrencyArguments& args)
{
    setCurrencyValues(currency, args);
    // This always counts as one change, even when every value equals what was there.
    return CommandOutcome::changed(1);
}

std::shared_ptr<CCurRItem> ChartOperationsOfDocument::insertShare()
{
    // The model makes the share's portfolio and result accounts with it.
    CCurrency* share = mDocument.accounting()->InsertStockCurrency(-1, "New", std::string_view("NEW"));
    return share ? mDocument.dataItemController().currencyItemForCurrency(share) : nullptr;
}

CommandOutcome ChartOperationsOfDocument::createShare(const arguments::CShareArguments& args)
{
    std::shared_ptr<CCurRItem> share = insertShare();
    // A failed insert reports unchanged(-1) before any argument is applied.
    if (!share) return CommandOutcome::unchanged(-1);
    long quantity = args.conversionQuantity.value_or(0);
    double factor = args.conversionFactor.value_or(0.0);
    // Only creation sets the base currency. modifyShare goes straight to setShareValues, which
    // leaves it alone.
    share->setMBaseCurrency(args.baseCurrencyId ? std::optional<int>(static_cast<int>(*args.baseCurrencyId))
                                                : std::nullopt);
    setShareValues(*share, args);
    auto& shares = mDocument.mShareArray();
    // As with currencies, new shares go to the front of their list.
    shares.insert(shares.begin(), share);
    // The first rate announces the share; there is no creation notice of its own.
    mDocument.operations().rates->changeRateForCurrency(*share, quantity, factor, CDate::GetNowAsDateT());
    return CommandOutcome::changed(1);
}

CommandOutcome ChartOperationsOfDocument::modifyShare(CCurRItem& share, const arguments::CShareArguments& args)
{
    // A share's base currency stays as created.
    setShareValues(share, args);
    return CommandOutcome::changed(1);
}

void ChartOperationsOfDocument::setShareValues(CCurRItem& share, const arguments::CShareArguments& args)
{
    share.setMShortName(textRef(args.symbol));
    share.setMDescription(textRef(args.description));
    // The account picked for the share's price differences; none picked, a
    // new share keeps the result account made with it.
    share.setMDiffAccount(args.fluctuationPlAccountId);
    // Each commission and dividend field is passed as given, so a missing argument is written
    // through rather than skipped.
    share.setMDiffExpType(args.fluctuationsReasonCodeId);
    share.setMComissionAccountId(args.comissionPLAccountId);
    share.setMComissionExpenseTypeId(args.comissionReasonCodeId);
    share.setMDividentAccountIdFrom(args.dividendSourcePLAccountId);
    share.setMDividentAccountIdTo(args.dividendDestinationPropertyAccountId);
    share.setMDividentExpenseTypeId(args.dividendReasonCodId);
    // The sheet offers the on-line symbol and the file keeps it: a symbol
    // typed there and dropped here would be lost without a word.
    share.setInternetSymbol(textRef(args.internetSymbol));
}

CommandOutcome ChartOperationsOfDocument::modifyAccountType(CAccTItem& type, const arguments::AccountTypeArguments& args)
{
    // The item takes every field from the arguments. The modified notice is posted and one change
    // is counted even when nothing differed.
    type.synchronizeWithParameters(args);
    mDocument.notificationCenter().post(GXCAccountTypeModifiedNotification, type.shared_from_this());
    return CommandOutcome::changed(1);
}

CommandOutcome ChartOperationsOfDocument::createAccountType(const arguments::AccountTypeArguments& args)
{
    // Both buffers must outlive the insert call, which reads their text members.
    NameText name = nameText(args.accountTypeName);
    DescriptionText description = descriptionText(args.accountTypeDescription);
    // A missing accountTypeId or theAccountTypeId is passed as -1 cast to ObjectIdT.
    CAccType* type = mDocument.accounting()->InsertAccountType(
        static_cast<ObjectIdT>(args.accountTypeId.value_or(-1)), name.text, textRef(args.accountTypeName),
        description.text, textRef(args.accountTypeDescription), args.theMasterType,
        static_cast<ObjectIdT>(args.theAccountTypeId.value_or(-1)));
    // A failed insert here reports unchanged(0), unlike the -1 that the other creators report.
    if (!type) return CommandOutcome::unchanged(0);
    type->Put_StringrefDesc(textRef(args.accountTypeDescription));
    type->Put_StringrefName(textRef(args.accountTypeName));
    // An accounting number is written whenever one is given, even an empty one, both into the
    // fixed field and as a text reference. createAccount skips an empty one.
    if (args.accountingNumber) {
        type->Put_mAccountNumber(nameText(args.accountingNumber).text);
        type->Put_StringRefAccountingNumber(*args.accountingNumber);
    }
    auto item = mDocument.dataItemController().accountTypeItemForAccountType(type);
    mDocument.notificationCenter().post(GXCAccountTypeCreatedNotification, item);
    return CommandOutcome::changed(1);
}

CommandOutcome ChartOperationsOfDocument::modifyAccount(CAcnTItem& account, const arguments::AccountArguments& args)
{
    // The record's bytes before the edit. Comparing them afterwards tells whether the arguments
    // altered anything at all.
    const std::vector<std::uint8_t> before = storedRecord(account);
    // Taken before synchronizing, so that whatever the synchronizing counts can be undone when the
    // record comes out the same.
    const long editsBefore = mDocument.changeCount();
    account.synchronizeWithArguments(args);
    // The outcome carries the account's id, or -1 when it has none, whether or not it changed.
    const int id = static_cast<int>(account.getId().value_or(-1));
    if (storedRecord(account) == before) {
        // Putting the count back keeps an account left as it was from marking the books edited. In
        // that case there is no re-sort and no notice.
        mDocument.restoreChangeCount(editsBefore);
        return CommandOutcome::unchanged(id);
    }
    // A real change may have altered the name, so the accounts are put back in name order before
    // the modified notice goes out.
    KeepAccountsInNameOrder(*mDocument.accounting());
    auto item = mDocument.dataItemController().accountItemForAccount(account.getSourceItem());
    mDocument.notificationCenter().post(GXCAccountModifiedNotification, item);
    return CommandOutcome::changed(id);
}

CommandOutcome ChartOperationsOfDocument::createAccount(const arguments::AccountArguments& args)
{
    NameText name = nameText(args.name);
    DescriptionText description = descriptionText(args.description);
    // A missing key goes in as -1, and a missing type or currency id as 0.
    CAccount* account = mDocument.accounting()->InsertAccount(
        static_cast<ObjectIdT>(args.idKey.value_or(-1)), name.text, textRef(args.name), description.text,
        textRef(args.description), static_cast<ObjectIdT>(args.accountTypeId.value_or(0)),
        static_cast<ObjectIdT>(args.currencyId.value_or(0)), nullptr);
    if (!account) return CommandOutcome::unchanged(-1);
    account->Put_StringrefName(textRef(args.name));
    account->Put_StringrefDesc(textRef(args.description));
    // Empty accounting or bank numbers are skipped, leaving those fields as inserted.
    if (args.accountingNumber && !args.accountingNumber->empty()) {
        account->Put_mAccountNumber(nameText(args.accountingNumber).text);
        account->Put_StringRefAccountingNumber(*args.accountingNumber);
    }
    // Only positive owner ids and non-negative default categories are stored. Any other value
    // leaves the field as inserted.
    if (args.ownerId && *args.ownerId > 0) account->Put_mAccountOwnerId(static_cast<ObjectIdT>(*args.ownerId));
    if (args.defaultCategory && *args.defaultCategory >= 0)
        account->Put_mDefaultExpenseType(static_cast<ObjectIdT>(*args.defaultCategory));
    if (args.bankAccountNumber && !args.bankAccountNumber->empty()) {
        // The converted bank account number is written into this zero-filled 20-byte buffer.
        char number[20] = {};
        CNSStringToCString::convertStringToAccountNumberT(*args.bankAccountNumber, number);
        account->Put_mNumber(number);
        account->Put_StringRefBankAccountNumber(*args.bankAccountNumber);
    }
    if (args.allocableExpenses) account->Put_mFiscalPct(*args.allocableExpenses);
    // A missing or zero balance makes no adjustment. Any other value adjusts the new account's
    // balance to it.
    if (args.newBalance && *args.newBalance != 0.0) account->AdjustBlanceTo(*args.newBalance, false);

    auto item = mDocument.dataItemController().accountItemForAccount(account);
    // The special type and subtype are set on the data item, not on the model account.
    item->setSpecialType(args.specialType);
    item->setSpecialSubType(args.specialSubType);
    // A special type of 1 makes the document set its credit card array again, before the creation
    // notice is posted.
    if (item->specialType() == 1) mDocument.setMCreditCardArray();
    mDocument.notificationCenter().post(GXCAccountCreatedNotification, item);
    // A successful creation carries the new account's id.
    return CommandOutcome::changed(account->Get_Id());
}

CommandOutcome ChartOperationsOfDocument::modifyCategory(CExpTItem& category, const arguments::CategoryParameters& args)
{
    const std::vector<std::uint8_t> before = storedRecord(category);
    const long editsBefore = mDocument.changeCount();
    category.synchronizeWithParameters(args);
    // This is the same before-and-after check as in modifyAccount, but the outcome carries 0
    // either way and no notice is posted.
    if (storedRecord(category) != before) return CommandOutcome::changed(0);
    mDocument.restoreChangeCount(editsBefore);
    return CommandOutcome::unchanged(0);
}

CommandOutcome ChartOperationsOfDocument::createCategory(const arguments::CategoryParameters& args)
{
    NameText name = nameText(args.name);
    DescriptionText description = descriptionText(args.description);
    // Without mParentId no group is looked up, and the category is inserted with a null group.
    CMasterExpenseType* group =
        args.mParentId ? mDocument.getMasterExpenseTypeForId(static_cast<ObjectIdT>(*args.mParentId)) : nullptr;
    CExpenseType* category = mDocument.accounting()->InsertExpenseType(
        -1, name.text, textRef(args.name), description.text, textRef(args.description),
        static_cast<ObjectIdT>(args.mMasterTypeId.value_or(0)), std::string_view(), group, 100.0);
    if (!category) return CommandOutcome::unchanged(-1);
    category->Put_StringrefName(textRef(args.name));
    category->Put_StringrefDesc(textRef(args.description));
    // The colour and the tax-deductible percentage are set only when given, leaving what the
    // insert set otherwise.
    if (args.mColor) category->Put_Color(modelColour(*args.mColor));
    if (args.mTaxDeductiblePct) category->Put_mTaxDeductiblePct(*args.mTaxDeductiblePct);
    auto item = mDocument.dataItemController().categoryItemForCategory(category);
    mDocument.notificationCenter().post(GXCCategoryCreatedNotification, item);
    // The outcome carries the new category's id.
    return CommandOutcome::changed(category->Get_Id());
}

CommandOutcome ChartOperationsOfDocument::modifyCategoryGroup(CMxpTItem& group,
                                                              const arguments::CategoryGroupParameters& args)
{
    // The kind changes only where the sheet offers it: a top-level group
    // that holds nothing yet and is not one of the fixed default groups,
    // which stand for their kinds. It then moves to its new kind in the side
    // bar. It changes before the group moves: a parent of the new kind
    // takes no group of the old one.
    if (args.mMasterType && *args.mMasterType != group.getMasterType() && group.canSystemTypeBeModified() &&
        group.canItemBeRelocated()) {
        // The kind is read back after setting it. Only when the group really took the new kind is
        // it announced as gone from the root.
        group.setMMasterType(args.mMasterType);
        if (group.getMasterType() == *args.mMasterType)
            mDocument.notificationCenter().post(GXCObjectRemovedFromRootNotification,
                                                mDocument.dataItemController().dataItemForObject(group.getSourceItem()));
    }
    // A move under another group goes through the books, so that a
    // top-level group leaves the top of the side bar too.
    auto* model = dynamic_cast<CMasterExpenseType*>(group.getSourceItem());
    // A move needs a given parent that is neither the group itself nor its current parent, and
    // that id must name a group the accounting holds. Otherwise the parent stays as it is.
    if (model && args.mParentId && *args.mParentId != model->Get_Id() && *args.mParentId != model->Get_mParentId())
        if (const CMasterExpenseType* parent = mDocument.accounting()->GetMasterExpenseTypeForId(
                static_cast<ObjectIdT>(*args.mParentId)))
            mDocument.setSuperitemId(parent->Get_Id(), type::kMasterExpenseType, model->Get_Id(),
                                     type::kMasterExpenseType);
    // Synchronizing comes after the kind change and the move, and one change is counted regardless
    // of what differed.
    group.synchronizeWithParameters(args);
    return CommandOutcome::changed(1);
}

CommandOutcome ChartOperationsOfDocument::createCategoryGroup(const arguments::CategoryGroupParameters& args)
{
    NameText name = nameText(args.name);
    // Without a parent the group is its own parent: a top-level group.
    CMasterExpenseType* group = mDocument.accounting()->InsertMasterExpenseType(
        -1, name.text, textRef(args.name), nullptr, std::nullopt,
        static_cast<MasterExpenseTypeT>(args.mMasterType.value_or(0)),
        static_cast<ObjectIdT>(args.mParentId.value_or(-1)));
    // A failed insert reports unchanged(-1). Success carries the new group's id after the creation
    // notice.
    if (!group) return CommandOutcome::unchanged(-1);
    group->Put_StringrefName(textRef(args.name));
    if (args.mColor) group->Put_Color(modelColour(*args.mColor));
    auto item = mDocument.dataItemController().categoryTypeItemForCategoryType(group);
    mDocument.notificationCenter().post(GXCCategoryTypeCreatedNotification, item);
    return CommandOutcome::changed(group->Get_Id());
}

} // namespace ch
