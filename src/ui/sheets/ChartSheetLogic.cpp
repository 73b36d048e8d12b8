/*
 * Runs the category, account type and category group sheets, each called as initialize, then
 * checkContents as often as asked, then dialogClosed. initialize builds a temporary bridge item,
 * copied from the item being modified or filled with defaults from the sheet parameters.
 * checkContents raises an error through CErrorManager and returns false at the first failing
 * check. dialogClosed copies the temporary item into an arguments struct and runs a create or
 * modify command through the document, then calls the sheet callbacks. Without a document the
 * temporary item stays null, so checks fail and closing does nothing.
 */
#include "ui/sheets/ChartSheetLogic.h"

#include "bridge/CAccTItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CMxpTItem.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "model/CAccount.h"
#include "model/CDocAccounting.h"
#include "model/SettingsCategories.h"
#include "model/CMasterExpenseType.h"
#include "model/CNonvisualExaminator.h"
#include "model/foundation/CErrorManager.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/CommandSink.h"
#include "ui/sheets/SheetCallbacks.h"
#include "ui/sheets/SheetDocument.h"

namespace ch {

namespace {

// Opaque white, the colour new categories and groups start with.
const Colour kWhite{1.0, 1.0, 1.0, 1.0};

// A parent picked on the group sheet that cannot take the group.
constexpr long kErrorParentRefused = 366;

// Lets each check end with a single return of the refusal.
bool refuse(long error)
{
    CErrorManager::RaiseError(error);
    return false;
}

int actionOf(const SheetParameters& parameters)
{
    // A missing action counts as create.
    return static_cast<int>(parameters.number(sheet_key::kDialogAction).value_or(kActionCreate));
}

} // namespace

// --- category

void CategorySheetLogic::initialize(const SheetParameters& parameters)
{
    mDocument = parameters.document();
    if (!mDocument)
        return;
    mTemporaryItem = std::make_shared<CExpTItem>();
    mItemToModify = parameters.itemAs<CExpTItem>(sheet_key::kExpenseTypeToModify);
    mImportLine = parameters.importLine();
    CExpTItem& item = *mTemporaryItem;
    // An edited category is copied whole; the defaults below are for a new one only.
    if (mItemToModify) {
        item.synchronizeWithObject(*mItemToModify);
        return;
    }
    item.setGetName(parameters.text(sheet_key::kName).value_or(""));
    item.setBalance(0.0);
    item.setTaxDeductiblePct(100.0);
    item.setDescription("");
    item.setGetColor(kWhite);
    // A group given by the caller is fixed; without one the sheet asks for it.
    if (const auto group = parameters.number(sheet_key::kMasterExpenseType)) {
        item.setMasterExpenseTypeId(*group);
        item.setAskMasterType(false);
    } else {
        item.setAskMasterType(true);
    }
}

bool CategorySheetLogic::checkContents() const
{
    // Checks run in order: group, empty name, name taken, move allowed by settings, then the
    // import line, stopping at the first refusal.
    if (!mTemporaryItem)
        return false;
    const CExpTItem& item = *mTemporaryItem;
    CDocAccounting* books = mDocument->books();
    const auto groupId = item.getMasterExpenseTypeId();
    CMasterExpenseType* group =
        groupId && books ? books->GetMasterExpenseTypeForId(static_cast<ObjectIdT>(*groupId)) : nullptr;
    if (!group)
        return refuse(204);
    if (item.getName().empty())
        return refuse(202);
    // The edited item is passed so that its own name does not count as taken.
    if (nameInUse(books, NamedKind::Category, item.getName(), mItemToModify.get()))
        return refuse(266);
    // Told here, while the person can still choose another group.
    if (mItemToModify && mItemToModify->getId() && books)
        if (const CExpenseType* category = books->GetExpenseTypeForID(static_cast<ObjectIdT>(*mItemToModify->getId())))
            if (!CategoryMayMoveForSettings(*category, group))
                return false;
    // A property account on the import line needs a transfer group; any other account refuses one.
    if (mImportLine && mImportLine->mOtherAccountId() && books) {
        const CNonVisual* account = books->GetAccountForID(static_cast<ObjectIdT>(*mImportLine->mOtherAccountId()));
        if (account) {
            const bool transferGroup = CNonvisualExaminator::isTransfer(group);
            if (CNonvisualExaminator::isPropertyAccount(account) && !transferGroup)
                return refuse(208);
            if (!CNonvisualExaminator::isPropertyAccount(account) && transferGroup)
                return refuse(231);
        }
    }
    return true;
}

bool CategorySheetLogic::nameRefused() const
{
    // The name checks of checkContents, without raising errors: true when empty or taken.
    if (!mTemporaryItem)
        return false;
    const CExpTItem& item = *mTemporaryItem;
    if (item.getName().empty())
        return true;
    return nameInUse(mDocument->books(), NamedKind::Category, item.getName(), mItemToModify.get());
}

void CategorySheetLogic::dialogClosed(int returnCode, const SheetParameters& context)
{
    // A return code of zero or below closes the sheet with nothing done.
    if (returnCode <= 0 || !mDocument || !mTemporaryItem)
        return;
    const CExpTItem& item = *mTemporaryItem;
    arguments::CategoryParameters parameters;
    parameters.name = item.getName();
    parameters.description = item.description();
    parameters.mMasterTypeId = item.getMasterExpenseTypeId();
    // The group id is also sent as the parent id.
    parameters.mParentId = item.getMasterExpenseTypeId();
    parameters.mColor = item.getColor();
    parameters.mTaxDeductiblePct = item.getTaxDeductiblePct();
    const int action = actionOf(context);
    // Action 0 creates, like kActionCreate.
    if (action == 0 || action == kActionCreate) {
        parameters.idKey = -1;
        const long newId = mDocument->commands().executeCommand(command::kNewCategory, nullptr, &parameters);
        // Only a valid new id completes the bank import and reaches the callback.
        if (newId >= 1) {
            if (const auto line = context.importLine()) {
                line->setMExpenseTypeId(newId, true);
                mDocument->completeBankImport();
            }
            sheet_callbacks::afterCategory(context, mDocument, newId);
        }
    } else if (action == kActionModify && mItemToModify) {
        parameters.idKey = mItemToModify->getId();
        mDocument->commands().executeCommand(command::kModifyCategory, mItemToModify, &parameters);
        // An item without an id reaches the callback as -1.
        sheet_callbacks::afterCategory(context, mDocument, mItemToModify->getId().value_or(-1));
    }
}

// --- account type

void AccountTypeSheetLogic::initialize(const SheetParameters& parameters)
{
    mDocument = parameters.document();
    if (!mDocument)
        return;
    mTemporaryItem = std::make_shared<CAccTItem>();
    mItemToModify = parameters.itemAs<CAccTItem>(sheet_key::kAccountTypeToModify);
    CAccTItem& item = *mTemporaryItem;
    if (mItemToModify) {
        item.synchronizeWithObject(*mItemToModify);
        return;
    }
    item.setGetNameOnly("");
    item.setGetDescription("");
    // The master type may be absent; the parent is set only when given.
    item.setGetMasterType(parameters.number(sheet_key::kMasterAccountType));
    if (const auto parent = parameters.number(sheet_key::kAccountType))
        item.setGetParentType(*parent);
}

bool AccountTypeSheetLogic::checkContents() const
{
    if (!mTemporaryItem)
        return false;
    const std::string name = mTemporaryItem->getNameOnly();
    // Only the name is checked for account types.
    if (name.empty())
        return refuse(202);
    if (nameInUse(mDocument->books(), NamedKind::AccountType, name, mItemToModify.get()))
        return refuse(266);
    return true;
}

void AccountTypeSheetLogic::dialogClosed(int returnCode, const SheetParameters& context)
{
    if (returnCode <= 0 || !mDocument || !mTemporaryItem)
        return;
    const CAccTItem& item = *mTemporaryItem;
    arguments::AccountTypeArguments arguments;
    arguments.accountTypeName = item.getNameOnly();
    arguments.accountTypeDescription = item.getDescription();
    // A missing master type is sent as 0, a missing parent as -1.
    arguments.theMasterType = static_cast<int>(item.getMasterType().value_or(0));
    arguments.theAccountTypeId = item.getParentType().value_or(-1);
    arguments.accountingNumber = item.getAccountNumber();
    const int action = actionOf(context);
    if (action == kActionCreate) {
        arguments.accountTypeId = -1;
        mDocument->commands().executeCommand(command::kNewAccountType, nullptr, &arguments);
    } else if (action == kActionModify && mItemToModify) {
        arguments.accountTypeId = mItemToModify->getId();
        mDocument->commands().executeCommand(command::kModifyAccountType, mItemToModify, &arguments);
    }
    // Runs for any action, even one that ran no command.
    sheet_callbacks::toDocument(context, mDocument);
    mDocument->updateChangeCount();
}

// --- category group

void CategoryGroupSheetLogic::initialize(const SheetParameters& parameters)
{
    mDocument = parameters.document();
    if (!mDocument)
        return;
    mTemporaryItem = std::make_shared<CMxpTItem>();
    mItemToModify = parameters.itemAs<CMxpTItem>(sheet_key::kMasterExpenseTypeToModify);
    CMxpTItem& item = *mTemporaryItem;
    const int action = actionOf(parameters);
    // Only modify with an item copies it, and only create without one fills defaults; other
    // pairings leave the item as constructed.
    if (mItemToModify && action == kActionModify) {
        item.synchronizeWithObject(*mItemToModify);
    } else if (!mItemToModify && action == kActionCreate) {
        item.setGetName(parameters.text(sheet_key::kName).value_or(""));
        item.setMBalance(0.0);
        item.setMColor(kWhite);
        if (const auto kind = parameters.number(sheet_key::kSystemExpenseType))
            item.setMMasterType(static_cast<int>(*kind));
        if (const auto parent = parameters.number(sheet_key::kMasterExpenseType))
            item.setMParentId(*parent);
    }
}

bool CategoryGroupSheetLogic::kindMayChange() const
{
    // A new group may always change kind; an existing one only when both its system type may
    // change and it may move.
    return !mItemToModify || (mItemToModify->canSystemTypeBeModified() && mItemToModify->canItemBeRelocated());
}

bool CategoryGroupSheetLogic::checkContents() const
{
    if (!mTemporaryItem)
        return false;
    const CMxpTItem& item = *mTemporaryItem;
    if (!item.getMasterTypeAsObject())
        return refuse(204);
    if (item.getName().empty())
        return refuse(202);
    if (nameInUse(mDocument->books(), NamedKind::CategoryGroup, item.getName(), mItemToModify.get()))
        return refuse(266);
    if (!parentTakesTheGroup())
        return refuse(kErrorParentRefused);
    return true;
}

bool CategoryGroupSheetLogic::parentTakesTheGroup() const
{
    const CMxpTItem& item = *mTemporaryItem;
    const std::optional<long> parentId = item.mParentId();
    CDocAccounting* books = mDocument->books();
    // No parent, no books, or a parent id that is not found lets the group through; the books are
    // left to deal with it.
    if (!parentId || !books) return true;
    const auto* edited =
        mItemToModify ? dynamic_cast<const CMasterExpenseType*>(mItemToModify->getSourceItem()) : nullptr;
    // The group itself as parent: it stands at the top.
    if (edited && edited->Get_Id() == *parentId) return true;
    const CMasterExpenseType* parent = books->GetMasterExpenseTypeForId(static_cast<ObjectIdT>(*parentId));
    if (!parent) return true;
    // The books refuse a parent of another kind, or one inside the group,
    // and would leave the group where it was though the sheet said OK.
    if (item.getMasterTypeAsObject() != std::optional<int>(parent->Get_mMasterExpenseType())) return false;
    // New groups skip this test, since nothing can lie inside them yet.
    return !edited || !parent->isSupertypeOfThis(edited);
}

void CategoryGroupSheetLogic::dialogClosed(int returnCode, const SheetParameters& context)
{
    if (returnCode <= 0 || !mDocument || !mTemporaryItem)
        return;
    const CMxpTItem& item = *mTemporaryItem;
    arguments::CategoryGroupParameters parameters;
    parameters.name = item.getName();
    parameters.mParentId = item.mParentId();
    parameters.mMasterType = item.getMasterTypeAsObject();
    parameters.mBalance = item.getBalance();
    parameters.mColor = item.mColor();
    const int action = actionOf(context);
    // Modify is tried first and needs the item; create runs only for kActionCreate.
    if (action == kActionModify && mItemToModify) {
        parameters.idKey = mItemToModify->getId();
        mDocument->commands().executeCommand(command::kModifyCategoryGroup, mItemToModify, &parameters);
    } else if (action == kActionCreate) {
        parameters.idKey = -1;
        mDocument->commands().executeCommand(command::kNewCategoryGroup, nullptr, &parameters);
    }
    // Called whatever the action, command or not.
    sheet_callbacks::toDocument(context, mDocument);
    mDocument->updateChangeCount();
}

} // namespace ch
