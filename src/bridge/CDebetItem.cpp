/*
 * Wraps one booking line (CDebit) of a transaction as a view item. Each getter reads the line
 * through lineOf and, when the item has no source line, falls back to the "DELETEDITEM" text, an
 * empty value or a fixed default. Whatever concerns the whole transaction is forwarded to the
 * registry's transaction item, which parentTransaction finds and caches in a weak pointer. The
 * account, currency and amount setters first write to the model line, then call
 * transactionLinesChanged and announce the property, so the transaction item is told before
 * observers react. Dictionary reading and writing, through the line_key names and
 * takeHomeAmountOnly, carry a line's home amount across copies and replays, while the export
 * functions build tab-separated records with exportField cleaning each text.
 */
#include "bridge/CDebetItem.h"

#include <cmath>

#include "bridge/BridgeDocument.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CMxpTItem.h"
#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CNSStringDateTBridge.h"
#include "bridge/ItemsOfList.h"
#include "bridge/CTrnSItem.h"
#include "bridge/TextColours.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CNamedListArray.h"
#include "model/CNonvisualExaminator.h"
#include "model/CTransaction.h"
#include "model/foundation/AmountRounding.h"
#include "model/foundation/CDecimal.h"
#include "platform/core/localized_strings.h"
#include "platform/core/unicode.h"

namespace ch {

namespace {

// The source item is cast to CDebit without a type check. A null source gives a null pointer, and
// every member below tests for that, because an item may have no line.
CDebit* lineOf(const CNonVisualDataItem& item)
{
    return static_cast<CDebit*>(item.getSourceItem());
}

// A counterparty VAT number shorter than this is no number.
constexpr std::size_t kMinimumVATNumberLength = 6;
// Owner id that counterPartyVATId takes to be the books' own company.
constexpr ObjectIdT kOwnCompanyOwnerId = 1;

} // namespace

void takeHomeAmountOnly(CDebit& line, const Dictionary& dictionary)
{
    const Value* local = dictionary.find(line_key::kLocalAmount);
    if (!local) return;
    const double amount = local->toDouble();
    if (std::isfinite(amount) && amount != line.Get_mLocalAmount()) line.Put_mAmounts(amount, line.Get_mAmount());
}

CDebetItem::CDebetItem() = default;

// A line's name is its transaction's (getName): no kept copy.
CDebetItem::CDebetItem(CNonVisual* line, const Ptr& parent) : CNonVisualDataItem(line, parent, WithoutKeptName{}) {}

CDebetItem::~CDebetItem() = default;

// --- identity and texts

FourCharCode CDebetItem::getType() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_ObjectType() : type::kNone;
}

std::string CDebetItem::getName() const
{
    const CDebit* line = lineOf(*this);
    if (!line) return localized("DELETEDITEM");
    // A line detached from its transaction falls back to its own name, read into a zeroed
    // kNameSize buffer and converted from Mac Roman.
    const CTransaction* transaction = line->Get_mTransactionPtr();
    if (transaction) return transaction->Get_StringrefName();
    char name[kNameSize] = {};
    line->Get_Name(name);
    return MacRomanToUnicode(name);
}

std::string CDebetItem::getDescription() const
{
    const CDebit* line = lineOf(*this);
    if (!line) return localized("DELETEDITEM");
    // Unlike the name, a line without a transaction has an empty description and does not fall
    // back to the line.
    const CTransaction* transaction = line->Get_mTransactionPtr();
    return transaction ? transaction->Get_StringrefDesc() : std::string();
}

std::string CDebetItem::getAccountName() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_AccountName() : localized("DELETEDITEM");
}

std::string CDebetItem::getBankAccountNumber() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_BankAccountNumber() : localized("DELETEDITEM");
}

std::string CDebetItem::getBookingAccountNumber() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_BookingAccountNumber() : localized("DELETEDITEM");
}

std::string CDebetItem::getForeignCurrency() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_ForeingCurrency() : localized("DELETEDITEM");
}

std::string CDebetItem::getForeignCurrencyName() const
{
    // Here and in getLocalCurrency a missing line gives an empty string, not the deleted-item text
    // the other texts use.
    const CDebit* line = lineOf(*this);
    return line ? line->Get_ForeingCurrencyName() : std::string();
}

std::string CDebetItem::getLocalCurrency() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_LocalCurrency() : std::string();
}

std::optional<long> CDebetItem::transactionDateAsNumber() const
{
    const CDebit* line = lineOf(*this);
    return line ? std::optional<long>(line->Get_mDate()) : std::nullopt;
}

DateT CDebetItem::getTransactionDate() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_mDate() : 0;
}

ObjectIdT CDebetItem::getTransactionId() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_mTransactionId() : -1;
}

std::string CDebetItem::transactionDateAsString() const
{
    const CDebit* line = lineOf(*this);
    return line ? CNSStringDateTBridge::dateTToNSString(line->Get_mDate()) : localized("DELETEDITEM");
}

std::shared_ptr<CTrnSItem> CDebetItem::transactionItem() const
{
    // Prefers the registry's item. Only when parentTransaction gives none (no line, registry or
    // transaction) is a fresh, unregistered CTrnSItem built over the model transaction, so
    // descriptions and exports still work.
    if (std::shared_ptr<CTrnSItem> item = parentTransaction()) return item;
    const CDebit* line = lineOf(*this);
    CTransaction* transaction = line ? line->Get_mTransactionPtr() : nullptr;
    return transaction ? std::make_shared<CTrnSItem>(transaction) : nullptr;
}

std::string CDebetItem::fullDescription() const
{
    std::shared_ptr<CTrnSItem> transaction = transactionItem();
    return transaction ? transaction->fullDescription() : localized("DELETEDITEM");
}

std::optional<long> CDebetItem::account() const
{
    const CDebit* line = lineOf(*this);
    return line ? std::optional<long>(line->Get_mAccountId()) : std::nullopt;
}

CNonVisual* CDebetItem::accountObject() const
{
    const CDebit* line = lineOf(*this);
    return line ? line->Get_mAccountPtr() : nullptr;
}

std::shared_ptr<CAcnTItem> CDebetItem::accountItem() const
{
    CNonVisual* object = accountObject();
    // Only a real account gets an item; a line booked on a category or group returns null. itemOf
    // is given the registry and the controller's account lookup.
    if (!object || object->Get_ObjectType() != type::kAccount) return nullptr;
    return itemOf(object, registry(), &CNonVisualDataItemController::accountItemForAccount);
}

std::optional<long> CDebetItem::currencyId() const
{
    const CDebit* line = lineOf(*this);
    return line ? std::optional<long>(line->Get_mCurrency()) : std::nullopt;
}

Colour CDebetItem::getAccountColor() const
{
    CNonVisual* object = accountObject();
    if (!object) return Colour::black();
    // A category line takes its category item's colour and a group line its group item's; a line
    // on an account shows black.
    switch (object->Get_ObjectType()) {
    case type::kExpenseType:
        return itemOf(object, registry(), &CNonVisualDataItemController::categoryItemForCategory)->getColor();
    case type::kMasterExpenseType:
        return itemOf(object, registry(), &CNonVisualDataItemController::categoryTypeItemForCategoryType)->getColor();
    default:
        return Colour::black();
    }
}

// --- amounts

std::optional<double> CDebetItem::getAmount() const
{
    const CDebit* line = lineOf(*this);
    return line ? std::optional<double>(line->Get_Amount()) : std::nullopt;
}

std::optional<double> CDebetItem::getForeignAmount() const
{
    const CDebit* line = lineOf(*this);
    return line ? std::optional<double>(line->Get_mAmount()) : std::nullopt;
}

std::optional<double> CDebetItem::amountShown() const
{
    const CDebit* line = lineOf(*this);
    if (!line) return std::nullopt;
    // Falls back to the home amount only when the line's own amount is zero and its currency
    // symbol equals the home symbol. Example: a home-currency line with Amount 0 and LocalAmount
    // 12.5 shows 12.5, while a foreign line with Amount 0 still shows 0.
    if (line->Get_mAmount() == 0.0 && line->Get_ForeingCurrency() == line->Get_LocalCurrency())
        return line->Get_mLocalAmount();
    return line->Get_mAmount();
}

std::optional<double> CDebetItem::getLocalAmount() const
{
    const CDebit* line = lineOf(*this);
    return line ? std::optional<double>(line->Get_mLocalAmount()) : std::nullopt;
}

std::optional<double> CDebetItem::getLocalBalance() const
{
    const CDebit* line = lineOf(*this);
    return line ? std::optional<double>(line->Get_LocalBalance()) : std::nullopt;
}

std::optional<double> CDebetItem::getForeignBalance() const
{
    const CDebit* line = lineOf(*this);
    return line ? std::optional<double>(line->Get_ForeignBalance()) : std::nullopt;
}

std::string CDebetItem::LocalAmountAsString() const
{
    return CNSNumberAmountTBridge::NSNumberToNSString(getLocalAmount());
}

std::string CDebetItem::ForeignAmountAsString() const
{
    return CNSNumberAmountTBridge::NSNumberToNSString(getForeignAmount());
}

StyledText CDebetItem::LocalAmountAsFString() const
{
    return formatString(LocalAmountAsString());
}

StyledText CDebetItem::ForeignAmountAsFString() const
{
    return formatString(ForeignAmountAsString());
}

StyledText CDebetItem::formatString(std::string text) const
{
    StyledText styled;
    // When isBound is false the text is one plain run with no colour and default alignment.
    // Otherwise it takes tableTextColor and right alignment, as amount cells do.
    if (!isBound()) {
        styled.runs.push_back({std::move(text), std::nullopt, 0.0});
        return styled;
    }
    styled.runs.push_back({std::move(text), tableTextColor(), 0.0});
    styled.alignment = StyledText::Alignment::Right;
    return styled;
}

std::optional<double> CDebetItem::getCumulativeAmount() const
{
    // The running balance is the line's stored home balance, the same field setCumulativeAmount
    // writes.
    return getLocalBalance();
}

void CDebetItem::setCumulativeAmount(std::optional<double> balance)
{
    CDebit* line = lineOf(*this);
    if (!line) return;
    // An empty optional stores 0. The notice names getCumulativeAmount, the property views read.
    line->Put_LocalBalance(balance.value_or(0.0));
    announceDisplayState("getCumulativeAmount");
}

// --- setters

void CDebetItem::setAccount(std::optional<long> accountId)
{
    CDebit* line = lineOf(*this);
    CTransaction* transaction = line ? line->Get_mTransactionPtr() : nullptr;
    // Nothing happens without a transaction or an id. The transaction, not the line, rebinds the
    // account, through a setter chosen by line type; an unknown type returns before any change
    // notice.
    if (!transaction || !accountId) return;
    const auto id = static_cast<ObjectIdT>(*accountId);
    switch (line->Get_ObjectType()) {
    case type::kCredit: transaction->Set_Credit_Account(static_cast<CCredit*>(line), id); break;
    case type::kExpenseTypeDetail: transaction->Set_ExpenseType_Account(static_cast<CExptypeDetail*>(line), id); break;
    case type::kDebit: transaction->Set_Debit_Account(line, id); break;
    default: return;
    }
    transactionLinesChanged();
    announce("account");
}

void CDebetItem::setAccountName(std::string_view name)
{
    CDebit* line = lineOf(*this);
    const CDocAccounting* root = line ? line->Get_Document() : nullptr;
    if (!root) return;
    const CNonVisual* found = nullptr;
    // Category lines look the name up among categories, all other lines among accounts. An unknown
    // name leaves the line unchanged.
    if (line->Get_ObjectType() == type::kExpenseTypeDetail) found = root->GetExpenseTypeForName(name);
    else found = root->GetAccountForName(name);
    if (found) setAccount(found->Get_Id());
}

void CDebetItem::setCurrencyId(std::optional<long> currencyId)
{
    CDebit* line = lineOf(*this);
    if (!line || !currencyId) return;
    // The currency is set by id alone; no currency object is passed.
    line->Put_mCurrency(static_cast<ObjectIdT>(*currencyId), nullptr);
    transactionLinesChanged();
    announce("currencyId");
}

void CDebetItem::setCurrencyName(std::string_view name)
{
    CDebit* line = lineOf(*this);
    const CDocAccounting* root = line ? line->Get_Document() : nullptr;
    if (!root) return;
    // An unknown display name changes nothing.
    if (const CCurrency* currency = root->GetCurrencyForDisplayName(name)) setCurrencyId(currency->Get_Id());
}

void CDebetItem::setTypedAmount(double amount)
{
    CDebit* line = lineOf(*this);
    if (!line) return;
    // Money is held as the cell shows it, in the books' decimals: 66.9 typed
    // in books without decimals reads 67 and must count 67, in every sum and
    // once its currency is home. A share's line counts shares, kept as typed.
    const CCurrency* currency = line->Get_mCurrencyptr();
    if (!currency || currency->Get_mCurrencyType() != currency_type::kShare)
        amount = roundedAmount(amount, static_cast<int>(CDecimal::getNrOfDecimals()));
    setGetForeignAmount(amount);
}

void CDebetItem::setGetForeignAmount(std::optional<double> amount)
{
    CDebit* line = lineOf(*this);
    if (!line || !amount) return;
    // Put_mAmount is given the line's current currency object together with the amount. Then the
    // transaction item is told, and observers hear getForeignAmount.
    line->Put_mAmount(*amount, line->Get_mCurrencyptr());
    transactionLinesChanged();
    announce("getForeignAmount");
}

void CDebetItem::transactionLinesChanged() const
{
    // A sheet's own transaction is owed nothing and owes nothing; its lines
    // must not give it an item in the registry.
    if (!belongsToBooks()) return;
    // Only the registry's item is notified; when there is none, nobody is.
    if (std::shared_ptr<CTrnSItem> transaction = parentTransaction()) transaction->linesChanged();
}

bool CDebetItem::updateFromDetail(const CDebetItem& other)
{
    // Copies account, then currency, then amount, so the amount is put in with the new currency.
    // Each setter ignores an empty value from a detail without a line, and the result is always
    // true.
    setAccount(other.account());
    setCurrencyId(other.currencyId());
    setGetForeignAmount(other.getForeignAmount());
    return true;
}

bool CDebetItem::updateFromDictionary(const Dictionary& dictionary, bool redated)
{
    // Values may be texts (a replayed journal); missing ones read as 0.
    const long accountId = dictionary[line_key::kAccountId].toInt();
    const long currency = dictionary[line_key::kCurrencyId].toInt();
    // What is no number of money reads as 0 rather than poisoning the balances.
    double amount = dictionary[line_key::kAmount].toDouble();
    if (!std::isfinite(amount)) amount = 0.0;
    // What was booked stays booked: converting the same amount again would
    // take a rate given since, whose correction already moved the balances.
    CDebit* line = lineOf(*this);
    // The early return needs a line, no redating, and account, currency and foreign amount all
    // exactly equal; then only a kept home amount may change. Example: a replayed line with the
    // same account, currency and Amount 100 keeps its booked home value even if the rate has
    // changed since.
    if (line && !redated && line->Get_mAccountId() == accountId && line->Get_mCurrency() == currency &&
        line->Get_mAmount() == amount) {
        // A new transaction's first lines hold nothing on its default
        // accounts: a line of a home amount alone must still get it.
        takeHomeAmountOnly(*line, dictionary);
        return true;
    }
    // Otherwise each setter runs in turn and notifies the transaction item after each one. The
    // currency goes before the amount, so the amount is stored with the new currency.
    setAccount(accountId);
    setCurrencyId(currency);
    setGetForeignAmount(amount);
    // The line is fetched again after the setters, and the kept home amount is applied last, so it
    // is the value that stands.
    if (CDebit* changed = lineOf(*this)) takeHomeAmountOnly(*changed, dictionary);
    return true;
}

// --- the transaction

std::shared_ptr<CTrnSItem> CDebetItem::parentTransaction() const
{
    const CDebit* line = lineOf(*this);
    CNonVisualDataItemController* itemRegistry = registry();
    if (!line || !itemRegistry) return nullptr;
    CTransaction* transaction = line->Get_mTransactionPtr();
    if (!transaction) return nullptr;
    // The weak cache is used only while it is alive and still wraps this line's current
    // transaction. A line moved to another transaction, or a dropped item, makes it ask the
    // registry again and store the answer.
    std::shared_ptr<CTrnSItem> cached = mParentTransaction.lock();
    if (cached && cached->getSourceItem() == transaction) return cached;
    cached = itemRegistry->transactionItemForTrnS(transaction);
    mParentTransaction = cached;
    return cached;
}

bool CDebetItem::belongsToBooks() const
{
    // A line is outside the books if the base says so, if its transaction has no document, or if
    // its transaction is recurring or unlinked and not found in the matching list. Every other
    // transaction counts as booked.
    if (!CNonVisualDataItem::belongsToBooks()) return false;
    const CTransaction* transaction = lineOf(*this)->Get_mTransactionPtr();
    const CDocAccounting* books = transaction ? transaction->Get_Document() : nullptr;
    if (!books) return false;
    // A sheet's own transaction is in no list: it is made unlinked, and a
    // recurring one is never inserted. Both lists are short.
    const CNamedListArray* list = nullptr;
    if (transaction->Get_ObjectType() == type::kRecurring) list = books->mRecurringList.get();
    else if (transaction->Get_ObjectStatus() == status::kUnlinked) list = books->mUnlinkedList.get();
    else return true;
    // Found means the list's entry for that id is this very transaction object, not merely one
    // with the same id.
    return list && list->GetValueForId(transaction->Get_Id()) == transaction;
}

int CDebetItem::objectStatus() const
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    // The status is the transaction's; without its item the line reads 0.
    return transaction ? transaction->objectStatus() : 0;
}

void CDebetItem::setObjectStatus(int status)
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    if (!transaction) return;
    transaction->setObjectStatus(status);
    // After forwarding, the line announces objectStatus itself so views bound to the line refresh
    // too.
    announce("objectStatus");
}

void CDebetItem::toggleStatus()
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    if (!transaction) return;
    transaction->toggleStatus();
    // Toggles on the transaction, then passes its new status back through setObjectStatus, which
    // sets it again and announces the change on this line.
    setObjectStatus(transaction->objectStatus());
}

void CDebetItem::toggleFlag()
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    if (!transaction) return;
    transaction->toggleFlag();
    setObjectStatus(transaction->objectStatus());
}

std::optional<long> CDebetItem::referenceObjectId() const
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    // Without a transaction item this gives -1, not an empty optional.
    return transaction ? transaction->mReferenceObjectId() : -1;
}

void CDebetItem::setReferenceObjectId(std::optional<long> id)
{
    if (std::shared_ptr<CTrnSItem> transaction = parentTransaction()) transaction->setMReferenceObjectId(id);
    // The announcement fires even when there is no transaction item to change.
    announce("referenceObjectId");
}

std::optional<double> CDebetItem::unaccountedForAmount()
{
    // This and the payment queries and actions below all forward to the registry's transaction
    // item. Without one they give empty, false or nothing.
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    return transaction ? transaction->unaccountedForAmount() : std::nullopt;
}

std::optional<double> CDebetItem::amountOfDebtNotYetReplenishedByUs()
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    return transaction ? transaction->amountOfDebtNotYetReplenishedByUs() : std::nullopt;
}

void CDebetItem::setUnaccountedForAmount()
{
    if (std::shared_ptr<CTrnSItem> transaction = parentTransaction()) transaction->setUnaccountedForAmount();
}

void CDebetItem::setAmountOfDebtNotYetReplenishedByUs()
{
    if (std::shared_ptr<CTrnSItem> transaction = parentTransaction())
        transaction->setAmountOfDebtNotYetReplenishedByUs();
}

std::optional<long> CDebetItem::isLinkedToTransactionAsPayment()
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    return transaction ? transaction->isLinkedToTransactionAsPayment() : std::nullopt;
}

bool CDebetItem::isLinkedToTransactionAsPaymentBoolReturn()
{
    const std::optional<long> link = isLinkedToTransactionAsPayment();
    // A link of 0 counts as not linked, the same as no answer.
    return link && *link != 0;
}

std::optional<DateT> CDebetItem::dueDate()
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    return transaction ? transaction->dueDate() : std::nullopt;
}

std::optional<std::string> CDebetItem::paymentReference()
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    return transaction ? transaction->paymentReference() : std::nullopt;
}

bool CDebetItem::linkPaymentToInvoice(CTrnSItem& payment)
{
    std::shared_ptr<CTrnSItem> transaction = parentTransaction();
    return transaction && transaction->linkPaymentToInvoice(payment);
}

bool CDebetItem::isVATBalancingTransaction() const
{
    const CDebit* line = lineOf(*this);
    const CTransaction* transaction = line ? line->Get_mTransactionPtr() : nullptr;
    // Asks the model transaction directly, so it needs no registry item.
    return transaction && transaction->isVATBalancingTransaction();
}

// --- classification

int CDebetItem::isOnPLAccount() const
{
    // When isBound is false, null is passed in place of the account.
    return profitAndLossCodeOf(isBound() ? accountObject() : nullptr);
}

int CDebetItem::profitAndLossCodeOf(const CNonVisual* object)
{
    // The checks run in order, so an object that is profit-and-loss and also another kind gets 4.
    // An object matching none of them gets 3.
    if (CNonvisualExaminator::isProfitAndLossAccount(object)) return 4;
    if (CNonvisualExaminator::isPropertyAccount(object) || CNonvisualExaminator::isDebtAccount(object) ||
        CNonvisualExaminator::isIncome(object))
        return 1;
    if (CNonvisualExaminator::isExpense(object)) return 0;
    return 3;
}

Colour CDebetItem::tableTextColor() const
{
    const CNonVisual* object = isBound() ? accountObject() : nullptr;
    if (!object) return Colour::black();
    const bool ownOrDebt =
        CNonvisualExaminator::isPropertyAccount(object) || CNonvisualExaminator::isDebtAccount(object);
    const bool profitAndLoss = CNonvisualExaminator::isProfitAndLossAccount(object);
    // Credit lines are green on a property or debt account, red on profit-and-loss, black
    // otherwise. Debit lines are red on either kind. Category lines go by the sign of the home
    // amount: income is green when zero or positive, expense is red when zero or positive, and the
    // colours reverse for negatives.
    switch (getType()) {
    case type::kCredit:
        if (ownOrDebt) return getGreenColor();
        return profitAndLoss ? getRedColor() : Colour::black();
    case type::kDebit:
        return ownOrDebt || profitAndLoss ? getRedColor() : Colour::black();
    case type::kExpenseTypeDetail: {
        const bool positive = getAmount().value_or(0.0) >= 0.0;
        if (CNonvisualExaminator::isIncome(object)) return positive ? getGreenColor() : getRedColor();
        if (CNonvisualExaminator::isExpense(object)) return positive ? getRedColor() : getGreenColor();
        return Colour::black();
    }
    default:
        return Colour::black();
    }
}

std::string CDebetItem::counterPartyVATId(bool& isOwnCompany) const
{
    // Reset first, so every early "Na" return leaves it false.
    isOwnCompany = false;
    std::shared_ptr<CTrnSItem> transaction = transactionItem();
    if (!transaction) return "Na";
    const std::string vatNumber = transaction->mVatNR().value_or(std::string());
    // Length is counted in UTF-16 units. A transaction number shorter than six is passed over in
    // favour of the owner's.
    if (utf16Length(vatNumber) >= kMinimumVATNumberLength) return vatNumber;
    // Without a number of its own the counterparty is the owner of the
    // account the money went to (for category lines too).
    std::shared_ptr<CDebetItem> main = CTrnSItem::getMostImportantDebetItem(transaction->mToList());
    // getMostImportantDebetItem picks among the transaction's to-lines. No such line, account item
    // or owner gives "Na".
    if (!main) return "Na";
    std::shared_ptr<CAcnTItem> account = main->accountItem();
    std::shared_ptr<CAcoWItem> owner = account ? account->accountOwner() : nullptr;
    if (!owner) return "Na";
    // Owner 1 is taken as the own company only when the item has a parent document.
    if (parentDocument() && owner->getId() == kOwnCompanyOwnerId) isOwnCompany = true;
    const std::string ownerNumber = owner->VATNr().value_or(std::string());
    // An owner without a VAT number is named instead.
    return ownerNumber.empty() ? owner->getName() : ownerNumber;
}

// --- dictionary

Dictionary CDebetItem::dictionaryRepresentation() const
{
    Dictionary dictionary = CNonVisualDataItem::dictionaryRepresentation();
    const CDebit* line = lineOf(*this);
    // A missing line writes zero ids, the deleted-item account name and an empty currency name.
    dictionary.set(std::string(line_key::kAccountId), line ? line->Get_mAccountId() : 0);
    dictionary.set(std::string(line_key::kAccountName), getAccountName());
    dictionary.set(std::string(line_key::kCurrencyId), line ? line->Get_mCurrency() : 0);
    dictionary.set(std::string(line_key::kCurrencySymbol), getForeignCurrencyName());
    // The amount in the line's own currency, the currency named by
    // "CurrencyId": the readers store it so, and foreign lines must survive
    // a copy or a replay unchanged.
    dictionary.set(std::string(line_key::kAmount), line ? line->Get_mAmount() : 0.0);
    // LocalAmount is added only for a line with no amount of its own but a home amount, such as a
    // rounding cent; takeHomeAmountOnly reads it back. Example: Amount 0 with LocalAmount 0.01
    // writes both keys, while Amount 5 writes Amount alone.
    if (line && line->Get_mAmount() == 0.0 && line->Get_mLocalAmount() != 0.0)
        dictionary.set(std::string(line_key::kLocalAmount), line->Get_mLocalAmount());
    return dictionary;
}

// --- export

std::string CDebetItem::exportField(std::string text)
{
    // Only tab, carriage return and line feed are replaced, byte by byte; other characters pass
    // through.
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string CDebetItem::exportAsTSV(bool amountAsWell, bool) const
{
    // The QIF flag gives the same text.
    const FourCharCode lineType = getType();
    std::string accountText = exportField(getAccountName());
    // Bank and booking account numbers are added only for debit and credit lines, each in its own
    // tab-separated field.
    if (lineType == type::kDebit || lineType == type::kCredit)
        accountText.append("\t").append(exportField(getBankAccountNumber())).append("\t").append(
            exportField(getBookingAccountNumber()));
    if (!amountAsWell) return accountText;
    // The label goes by line type: debit gives FROM, credit TO, and anything else FOR.
    const char* label = lineType == type::kDebit ? "FROM" : lineType == type::kCredit ? "TO" : "FOR";
    return std::string(label) + "\t" + accountText + "\t" + ForeignAmountAsString() + "\t" +
           exportField(getForeignCurrency());
}

std::string CDebetItem::exportItsTransactionAsTSV(bool asQif) const
{
    const CDebit* line = lineOf(*this);
    std::shared_ptr<CTrnSItem> transaction = transactionItem();
    // A missing line or transaction item gives this placeholder in place of a record.
    if (!line || !transaction) return "-Deleted-";
    const FourCharCode lineType = line->Get_ObjectType();
    // A debit line takes money from the account: its amounts count negative.
    const double sign = lineType == type::kDebit ? -1.0 : 1.0;
    // Category lines leave the two account-number fields empty, so the column count matches that
    // of account lines.
    const bool onAccount = lineType == type::kDebit || lineType == type::kCredit;
    // The fields are date, name, signed line amount, currency, signed home amount, account name,
    // bank and booking numbers, then the transaction's own export with this line passed in.
    // Example: a debit of 50 in its currency and 45 at home exports -50 and -45.
    return exportField(transactionDateAsString()) + "\t" + exportField(getName()) + "\t" +
           CNSNumberAmountTBridge::NSNumberToNSString(sign * line->Get_mAmount()) + "\t" +
           exportField(getForeignCurrency()) + "\t" +
           CNSNumberAmountTBridge::NSNumberToNSString(sign * line->Get_mLocalAmount()) + "\t" +
           exportField(getAccountName()) + "\t" + (onAccount ? exportField(getBankAccountNumber()) : "") +
           "\t" + (onAccount ? exportField(getBookingAccountNumber()) : "") + "\t" +
           transaction->exportAsTSV(this, asQif);
}

} // namespace ch
