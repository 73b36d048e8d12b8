/*
 * Ties one MyDocument to the sheets that create, edit and delete its objects, and answers the
 * sheet-side calls the document and its sheets make back. Each kind of sheet is made on first use
 * by made(), parented to the current window and remembered in mMadeSheets. open() then adds the
 * document to the parameters unless it is given, records the sheet as the last one and opens it
 * over the window. Most actions build SheetParameters from their arguments, often with the home
 * currency, and pick the sheet. Deleting, the clipboard, linking and commands are forwarded to
 * MyDocument, its business part or its command executor.
 */
#include "app/OpenDocument.h"

#include "bridge/CAccTItem.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CMxpTItem.h"
#include "bridge/CRcrTItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessOfDocument.h"
#include "business/InstallBusiness.h"
#include "business/VATPeriods.h"
#include "document/CutTransactionLinks.h"
#include "document/DocumentBackgroundWork.h"
#include "document/HomeCurrencyTripOfDocument.h"
#include "document/MyDocument.h"
#include "document/arguments/BooksLinkArguments.h"
#include "document/TransactionExport.h"
#include "import/CImpTItem.h"
#include "import/InstallStatementImport.h"
#include "import/views/ImportRecord.h"
#include "model/CCurrency.h"
#include "model/foundation/CErrorManager.h"
#include "platform/gui/export_file_chooser.h"
#include "ui/sheets/CAskCurrencyrateController.h"
#include "ui/sheets/CBuySharesSheetController.h"
#include "ui/sheets/CCreateRecurringTrnsPopupController.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CFilePreferenceController.h"
#include "ui/sheets/CNewAccountController.h"
#include "ui/sheets/CNewAccountTypeController.h"
#include "ui/sheets/CNewCurrencyController.h"
#include "ui/sheets/CNewExpenseTypeController.h"
#include "ui/sheets/AccountSheetLogic.h"
#include "ui/sheets/CNewMasterExpenseTypeController.h"
#include "ui/sheets/CNewOwnerController.h"
#include "ui/sheets/CNewShareController.h"
#include "ui/sheets/CRegisterDividendSheetController.h"
#include "ui/sheets/ChartSheetLogic.h"
#include "ui/sheets/ShareDealLogic.h"
#include "ui/sheets/TransactionEntryLogic.h"

namespace ch {

namespace {

// Empty when the document has no home currency or that currency has no id yet.
std::optional<long> homeCurrencyId(MyDocument& document)
{
    auto home = document.getHomeCurrency();
    if (home && home->getId()) return static_cast<long>(*home->getId());
    return std::nullopt;
}

} // namespace

// mDocument is built over mDispatcher, the wrapped dispatcher with the held flag, so mDispatcher
// has to be declared before it. Business and statement import are installed on the document before
// anything else uses it.
detail::BooksHolder::BooksHolder(Dispatcher& dispatcher, bool held)
    : mDispatcher(dispatcher, held), mDocument(std::make_unique<MyDocument>(mDispatcher))
{
    business::installBusiness(*mDocument);
    installStatementImport(*mDocument);
}

detail::BooksHolder::~BooksHolder() = default;

OpenDocument::OpenDocument(Dispatcher& dispatcher, bool held)
    : BooksHolder(dispatcher, held), WindowDocument(*mDocument)
{
    // Paired with the reset in the destructor, which clears this registration before any sheet is
    // deleted.
    mDocument->setSheets(this);
}

OpenDocument::~OpenDocument()
{
    mDocument->setSheets(nullptr);
    // Only sheets that still exist and have no parent are deleted here; those with a parent window
    // are left to Qt's parent-child deletion.
    for (const QPointer<CPopupWindowAncestor>& sheet : mMadeSheets)
        if (sheet && !sheet->parent()) delete sheet.data();
}

template <class Sheet>
Sheet& OpenDocument::made(QPointer<Sheet>& sheet)
{
    // The pointer is null on first use and after the sheet was destroyed, e.g. together with a
    // dropped window. A new sheet is then made under the current mWindow, which is how sheets
    // follow a rebuilt window.
    if (!sheet) {
        sheet = new Sheet(mWindow);
        mMadeSheets.emplace_back(sheet.data());
    }
    return *sheet;
}

void OpenDocument::open(CPopupWindowAncestor& sheet, SheetParameters parameters)
{
    // A caller's own kDocument is kept; only a missing one is filled with this object.
    if (!parameters.contains(sheet_key::kDocument))
        parameters.set(sheet_key::kDocument, static_cast<SheetDocument*>(this));
    mLastSheet = &sheet;
    sheet.openSheet(mWindow, parameters);
}

// --- chart of accounts

void OpenDocument::createNewAccountTypeAsked(const ObjectSheetParameters& given)
{
    SheetParameters parameters;
    // A zero dialogAction becomes 1; 2 is the value modifyObject passes for editing.
    parameters.set(sheet_key::kDialogAction, static_cast<long>(given.dialogAction ? given.dialogAction : 1));
    if (given.name) parameters.set(sheet_key::kName, *given.name);
    if (given.accountType) parameters.set(sheet_key::kAccountType, *given.accountType);
    if (given.masterAccountType) parameters.set(sheet_key::kMasterAccountType, *given.masterAccountType);
    if (given.accountTypeToModify) parameters.set(sheet_key::kAccountTypeToModify, given.accountTypeToModify);
    open(made(mNewAccountTypeController), std::move(parameters));
}

void OpenDocument::createNewMasterExpenseTypeAsked(const ObjectSheetParameters& given)
{
    SheetParameters parameters;
    parameters.set(sheet_key::kDialogAction, static_cast<long>(given.dialogAction ? given.dialogAction : 1));
    if (given.name) parameters.set(sheet_key::kName, *given.name);
    if (given.systemExpenseType) parameters.set(sheet_key::kSystemExpenseType, static_cast<long>(*given.systemExpenseType));
    if (given.masterExpenseType) parameters.set(sheet_key::kMasterExpenseType, *given.masterExpenseType);
    if (given.masterExpenseTypeToModify)
        parameters.set(sheet_key::kMasterExpenseTypeToModify, given.masterExpenseTypeToModify);
    open(made(mNewMasterExpenseTypeController), std::move(parameters));
}

CNewAccountController& OpenDocument::openAccountSheet(SheetParameters parameters)
{
    // Callers that set no dialogAction get 1, as in the create-new calls below; modifyObject
    // passes 2.
    if (!parameters.contains(sheet_key::kDialogAction)) parameters.set(sheet_key::kDialogAction, 1L);
    CNewAccountController& sheet = made(mNewAccountController);
    open(sheet, std::move(parameters));
    return sheet;
}

CNewExpenseTypeController& OpenDocument::openCategorySheet(SheetParameters parameters)
{
    if (!parameters.contains(sheet_key::kDialogAction)) parameters.set(sheet_key::kDialogAction, 1L);
    CNewExpenseTypeController& sheet = made(mNewExpenseTypeController);
    open(sheet, std::move(parameters));
    return sheet;
}

void OpenDocument::initiateAccountCreationWithMasterType(ObjectIdT accountTypeId)
{
    openAccountSheet({{std::string(sheet_key::kAccountType), static_cast<long>(accountTypeId)}});
}

void OpenDocument::initiateExpenseTypeCreationWithParentType(ObjectIdT groupId)
{
    openCategorySheet({{std::string(sheet_key::kMasterExpenseType), static_cast<long>(groupId)}});
}

void OpenDocument::newPLAccount()
{
    SheetParameters parameters;
    if (auto home = homeCurrencyId(*mDocument)) parameters.set(sheet_key::kCurrencyId, *home);
    openAccountSheet(std::move(parameters));
}

void OpenDocument::newExpenseType()
{
    openCategorySheet({});
}

void OpenDocument::initiateCreditCardAccountCreation()
{
    // A new card takes the type of the cards already there.
    long typeId = 2;
    const auto& cards = mDocument->mCreditCardArray();
    if (!cards.empty() && cards.front())
        if (auto first = cards.front()->getAccountTypeId()) typeId = *first;
    SheetParameters parameters{{std::string(sheet_key::kAccountType), typeId},
                               {std::string(sheet_key::kAccountSpecialType),
                                static_cast<long>(AccountSheetLogic::kCreditCard)}};
    if (auto home = homeCurrencyId(*mDocument)) parameters.set(sheet_key::kCurrencyId, *home);
    openAccountSheet(std::move(parameters));
}

CNewOwnerController& OpenDocument::openOwnerSheet(const std::shared_ptr<CAcoWItem>& ownerToModify)
{
    // 2 with an owner to modify, 1 for a new owner.
    SheetParameters parameters{{std::string(sheet_key::kDialogAction), ownerToModify ? 2L : 1L}};
    if (ownerToModify) parameters.set(sheet_key::kOwnerToModify, ownerToModify);
    CNewOwnerController& sheet = made(mNewOwnerController);
    open(sheet, std::move(parameters));
    return sheet;
}

CNewOwnerController& OpenDocument::openNewOwnerSheet(SheetParameters parameters)
{
    // Always 1, overriding any action the caller put in the parameters.
    parameters.set(sheet_key::kDialogAction, 1L);
    CNewOwnerController& sheet = made(mNewOwnerController);
    open(sheet, std::move(parameters));
    return sheet;
}

void OpenDocument::newAccountOwner(int senderTag)
{
    // Three cases: from contacts opens a new-owner sheet set to use the address book, any sender
    // other than the import page opens a plain new-owner sheet, and the import page fills the
    // sheet from the current line.
    if (senderTag == kFromContactsSender) {
        openNewOwnerSheet({{std::string(sheet_key::kUseAddressBook), 1L}});
        return;
    }
    if (senderTag != kImportPageSender) {
        openOwnerSheet(nullptr);
        return;
    }
    // No line source, or no current line, opens no sheet.
    const std::shared_ptr<CImpTItem> line = mImportLineSource ? mImportLineSource() : nullptr;
    if (!line) return;
    SheetParameters parameters;
    parameters.set(sheet_key::kPartnerName, line->mPartnerName());
    // Street and city on two lines; an empty part adds no empty line.
    std::string address = line->mPartnerAdress();
    // E.g. address "Main St 1" and city "Town" give "Main St 1\rTown"; an empty address gives
    // "Town"; both empty set no address key.
    if (!address.empty() && !line->mPartnerCity().empty()) address += '\r';
    address += line->mPartnerCity();
    if (!address.empty()) parameters.set(sheet_key::kPartnerAddress, address);
    parameters.set(sheet_key::kImportRecord, std::shared_ptr<ImportLine>(std::make_shared<ImportRecord>(line)));
    openNewOwnerSheet(std::move(parameters));
}

void OpenDocument::exportTransactions(const CNonVisualDataItem::Ptr& limit)
{
    if (!mExportController) {
        // Made once and reused. The exporter asks for a file name with the QIF or non-QIF
        // extension; a cancelled choice writes nothing. With an item only that object's
        // transactions between the dates are written, otherwise all of them.
        auto exporter = [this](const CNonVisualDataItem::Ptr& item, DateT from, DateT to, bool asQif) {
            getExportFileNameWithExtension(
                mWindow, TransactionExport::extension(asQif),
                [this, item, from, to, asQif](const std::optional<std::string>& path) {
                    if (!path) return;
                    TransactionExport writer(*mDocument);
                    if (item) writer.exportTransactionsForObject(*item, from, to, asQif, *path);
                    else writer.exportTransactionsFromDate(from, to, asQif, *path);
                });
        };
        mExportController = new CExportTransactionController(std::move(exporter), mWindow);
        mMadeSheets.emplace_back(mExportController.data());
    }
    open(*mExportController, exportSheetParameters(limit));
}

void OpenDocument::completeBankImport()
{
    mDocument->statementImport().completeBankImport();
}

void OpenDocument::modifyObject(const CNonVisualDataItem::Ptr& item)
{
    // A null item, or one without a source item, raises error 268 and opens nothing.
    if (!item || !item->getSourceItem()) {
        CErrorManager::RaiseError(268);
        return;
    }
    // The first matching type wins; an item of none of these types opens no sheet.
    if (auto account = std::dynamic_pointer_cast<CAcnTItem>(item)) {
        openAccountSheet({{std::string(sheet_key::kDialogAction), 2L},
                          {std::string(sheet_key::kAccountToModify), item}});
    } else if (std::dynamic_pointer_cast<CAccTItem>(item)) {
        ObjectSheetParameters parameters;
        parameters.dialogAction = 2;
        parameters.accountTypeToModify = item;
        createNewAccountTypeAsked(parameters);
    } else if (std::dynamic_pointer_cast<CExpTItem>(item)) {
        openCategorySheet({{std::string(sheet_key::kDialogAction), 2L},
                           {std::string(sheet_key::kExpenseTypeToModify), item}});
    } else if (std::dynamic_pointer_cast<CMxpTItem>(item)) {
        ObjectSheetParameters parameters;
        parameters.dialogAction = 2;
        parameters.masterExpenseTypeToModify = item;
        createNewMasterExpenseTypeAsked(parameters);
    } else if (auto currency = std::dynamic_pointer_cast<CCurRItem>(item)) {
        modifyCurrency(currency);
    } else if (auto owner = std::dynamic_pointer_cast<CAcoWItem>(item)) {
        openOwnerSheet(owner);
    } else if (auto transaction = std::dynamic_pointer_cast<CTrnSItem>(item)) {
        TransactionSheetRequest request;
        request.model = transaction;
        request.action = 2;
        // Whether the sheet is the recurring one is decided by the item's dynamic type, not by the
        // request's caller.
        request.recurring = std::dynamic_pointer_cast<CRcrTItem>(item) != nullptr;
        askTransactionInput(request);
    }
}

void OpenDocument::showDocumentSettings()
{
    CFilePreferenceController::showFor(mWindow, *this, mDocument->mPreference());
}

// --- deleting and the clipboard

void OpenDocument::deleteObject(const CNonVisualDataItem::Ptr& item)
{
    // Always with asking; the result of the deletion is dropped.
    deleteObjectWithAsking(item, true);
}

bool OpenDocument::deleteObjectWithAsking(const CNonVisualDataItem::Ptr& item, bool withAsking)
{
    return mDocument->deleteObject(item, withAsking);
}

void OpenDocument::copyTransaction(const std::shared_ptr<CTrnSItem>& transaction)
{
    mDocument->copyTransaction(transaction);
}

std::shared_ptr<CTrnSItem> OpenDocument::transactionToPaste() const
{
    return mDocument->transactionToPaste();
}

bool OpenDocument::isCutTransactionToPasteBack(const CTrnSItem& transaction) const
{
    return mDocument->isCutToPasteBack(transaction);
}

void OpenDocument::prepareCopy(CTrnSItem& copy)
{
    // Without a business part the copy is left as it is.
    if (DocumentBusiness* business = mDocument->business()) business->prepareCopy(copy);
}

void OpenDocument::prepareCutPastedBack(CTrnSItem& shown)
{
    showAsPastedBack(*mDocument, shown, mDocument->cutTransactionLinks());
}

Dictionary OpenDocument::cutTransactionLinks() const
{
    return mDocument->cutTransactionLinks();
}

std::vector<MovedMonth> OpenDocument::monthsMovedByHomeCurrencyTrip(ObjectIdT newHome)
{
    return MonthsMovedByHomeCurrencyTrip(*mDocument, newHome);
}

void OpenDocument::cutTransaction(const std::shared_ptr<CTrnSItem>& transaction)
{
    mDocument->cutTransaction(transaction);
}

void OpenDocument::linkUnlinkedTransaction(const std::shared_ptr<CTrnSItem>& transaction)
{
    if (!transaction) return;
    // Named, so that the journal keeps it and a crash replays the booking.
    arguments::TransactionLinkArguments values;
    values.name = transaction->getName();
    // The result of the command is ignored here.
    executeCommand(29, transaction, &values);
}

bool OpenDocument::tryToSetTransactionAsVATBalancePaymentTransaction(const std::shared_ptr<CTrnSItem>& transaction)
{
    auto* business = dynamic_cast<business::BusinessOfDocument*>(mDocument->business());
    if (!transaction || !business) return false;
    // Through the executor: the journal keeps it, with the period paid.
    arguments::TransactionLinkArguments payment = business::VATBalancePaymentArguments(*business, *transaction);
    // Only a non-negative executor result counts as success; no business part or no transaction
    // fails without running a command.
    return executeCommand(kVATBalancePaymentCommand, transaction, &payment) >= 0;
}

// --- market data

void OpenDocument::calculateStockPrices(std::optional<int> senderTag, std::function<void()> finished)
{
    // Without background work the finished callback still runs, at once, so callers waiting on it
    // always continue.
    if (mBackgroundWork) mBackgroundWork->calculateStockPrices(senderTag, std::move(finished));
    else if (finished) finished();
}

void OpenDocument::getCurrencyConversionFromWeb(std::function<void()> finished)
{
    if (mBackgroundWork) mBackgroundWork->getCurrencyConversionFromWeb(std::move(finished));
    else if (finished) finished();
}

// --- currencies and shares

void OpenDocument::newCurrencyAsked(bool share)
{
    SheetParameters parameters{{std::string(sheet_key::kDialogAction), 1L}};
    // New currencies and shares both start from the home currency when there is one.
    if (auto home = homeCurrencyId(*mDocument)) parameters.set(sheet_key::kCurrencyId, *home);
    if (share) open(made(mNewShareController), std::move(parameters));
    else open(made(mNewCurrencyController), std::move(parameters));
}

void OpenDocument::modifyCurrency(const std::shared_ptr<CCurRItem>& currency)
{
    if (!currency) return;
    SheetParameters parameters{{std::string(sheet_key::kDialogAction), 2L},
                               {std::string(sheet_key::kCurrencyToModify), currency}};
    if (auto home = homeCurrencyId(*mDocument)) parameters.set(sheet_key::kCurrencyId, *home);
    // A currency counts as a share only if it has a source item and the very same pointer is in
    // the share array.
    const bool share = currency->getSourceItem() && mDocument->mShareArray().end() !=
                                                        std::find(mDocument->mShareArray().begin(),
                                                                  mDocument->mShareArray().end(), currency);
    if (share) open(made(mNewShareController), std::move(parameters));
    else open(made(mNewCurrencyController), std::move(parameters));
}

void OpenDocument::changeCurrencyRate(const std::shared_ptr<CCurRItem>& currency)
{
    if (!currency) return;
    std::string base;
    // The base short name stays empty when the currency has no base or the id matches no currency.
    if (auto baseId = currency->mBaseCurrency())
        if (CCurrency* found = mDocument->getCurrencyForId(static_cast<ObjectIdT>(*baseId)))
            base = mDocument->dataItemController().currencyItemForCurrency(found)->mShortName();
    CAskCurrencyrateController& sheet = made(mAskCurrencyrateController);
    sheet.setCurrency(currency);
    // A missing conversion quantity or factor is shown as 1.
    open(sheet, {{std::string(rate_sheet_key::kShortName), currency->mShortName()},
                 {std::string(rate_sheet_key::kBaseShortName), base},
                 {std::string(rate_sheet_key::kConversionQuantity),
                  static_cast<long>(currency->mConversionQuantity().value_or(1))},
                 {std::string(rate_sheet_key::kConversionFactor), currency->mConversionFactor().value_or(1.0)}});
}

void OpenDocument::registerShareTransaction(bool isBuy, const std::shared_ptr<CCurRItem>& share)
{
    if (!share) return;
    open(made(mBuySharesSheetController), shareDealParameters(*this, share, isBuy));
}

void OpenDocument::registerDividend(const std::shared_ptr<CCurRItem>& share)
{
    if (!share) return;
    open(made(mRegisterDividendSheetController), dividendParameters(*this, share));
}

// --- transactions

void OpenDocument::askTransactionInput(const TransactionSheetRequest& request)
{
    // With a model transaction the type passed is 0, so the sheet gets no type key and takes the
    // type from the transaction.
    askTransactionInput(request.model, request.fromAccount, request.toAccount, request.expenseType,
                        request.model ? 0 : request.type, request.action, request.recurring);
}

void OpenDocument::askTransactionInput(const std::shared_ptr<CTrnSItem>& transaction, CNonVisual* fromAccount,
                                       CNonVisual* toAccount, CNonVisual* expenseType, int type, int action,
                                       bool isRecurring)
{
    namespace key = transaction_sheet_key;
    auto& registry = mDocument->dataItemController();
    SheetParameters parameters{{std::string(key::kDocument), static_cast<SheetDocument*>(this)},
                               {std::string(key::kAction), static_cast<long>(action)}};
    if (type > 0) parameters.set(key::kTransactionType, static_cast<long>(type));
    if (transaction) parameters.set(key::kTransaction, transaction);
    // The raw objects are turned into the registry's data items before they go to the sheet.
    if (fromAccount) parameters.set(key::kFromAccount, registry.accountItemForAccount(fromAccount));
    if (toAccount) parameters.set(key::kToAccount, registry.accountItemForAccount(toAccount));
    if (expenseType) parameters.set(key::kExpenseType, registry.categoryItemForCategory(expenseType));
    if (isRecurring) {
        open(made(mRecurringTrnsPopupController), std::move(parameters));
        return;
    }
    CCreateTransactionPopupController& sheet = made(mTransactionPopupController);
    // Installed once per sheet instance. Capturing the sheet by reference holds because the
    // callback is stored in that sheet. Nested account or category sheets open over the
    // transaction sheet, not the window, get the document added unless given, and become the last
    // sheet.
    if (!sheet.newObjectRequested)
        sheet.newObjectRequested = [this, &sheet](bool account, const SheetParameters& nested) {
            CPopupWindowAncestor& nestedSheet = account ? static_cast<CPopupWindowAncestor&>(made(mNewAccountController))
                                                        : static_cast<CPopupWindowAncestor&>(made(mNewExpenseTypeController));
            SheetParameters withDocument = nested;
            if (!withDocument.contains(sheet_key::kDocument))
                withDocument.set(sheet_key::kDocument, static_cast<SheetDocument*>(this));
            mLastSheet = &nestedSheet;
            nestedSheet.openSheet(&sheet, withDocument);
        };
    open(sheet, std::move(parameters));
}

// --- the sheets' side

BridgeDocument& OpenDocument::bridge()
{
    return *mDocument;
}

std::shared_ptr<CTrnSItem> OpenDocument::makeEmptyTransactionOfType(int type)
{
    return mDocument->makeEmptyTransactionOfType(type);
}

void OpenDocument::refreshAnalysisArrays()
{
    mDocument->refreshAnalysisArrays();
}

std::shared_ptr<CRcrTItem> OpenDocument::makeEmptyRecurringTransaction()
{
    return mDocument->makeEmptyRecurringTransaction();
}

long OpenDocument::executeCommand(int command, const std::shared_ptr<CNonVisualDataItem>& target,
                                  const CArgumentAncestor* arguments)
{
    // The raw arguments are wrapped for the executor, and its result is returned unchanged.
    return mDocument->commandExecutor().executeCommand(command, target, CommandArgument(arguments));
}

} // namespace ch
