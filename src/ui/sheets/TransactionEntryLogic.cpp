#include "ui/sheets/TransactionEntryLogic.h"

#include <cmath>

#include "bridge/BridgeDocument.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CRcrTItem.h"
#include "bridge/TransactionAsBooked.h"
#include "document/CutTransactionLinks.h"
#include "document/arguments/CTransactionArguments.h"
#include "model/BookingLookups.h"
#include "model/CCurrency.h"
#include "model/CDebit.h"
#include "model/CExpenseType.h"
#include "model/CNamedListArray.h"
#include "model/CTransaction.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CDecimal.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/LString.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/CommandSink.h"
#include "ui/sheets/LineCurrencySums.h"
#include "ui/sheets/SheetDocument.h"

namespace ch {

namespace key = transaction_sheet_key;

void TransactionEntryLogic::initialize(const SheetParameters& parameters)
{
    mDocument = parameters.document(key::kDocument);
    if (!mDocument)
        return;
    mDialogAction = static_cast<int>(parameters.number(key::kAction).value_or(kActionCreate));
    mTransactionType = static_cast<int>(parameters.number(key::kTransactionType).value_or(3));
    mTransaction = parameters.itemAs<CTrnSItem>(key::kTransaction);
    mTemporaryTransaction = mRecurring ? mDocument->makeEmptyRecurringTransaction()
                                       : mDocument->makeEmptyTransactionOfType(mTransactionType);
    if (!mTemporaryTransaction)
        return;
    if (mTransaction) {
        mTemporaryTransaction->setEqualToTransaction(*mTransaction);
        // A cut transaction comes back as it was booked: the rates given
        // since its booking must not keep it out of the books.
        // Pasted into the other list it is a new booking of another kind.
        const bool sameKind = (std::dynamic_pointer_cast<CRcrTItem>(mTransaction) != nullptr) == mRecurring;
        mPastesCutBack =
            mDialogAction != kActionModify && sameKind && mDocument->isCutTransactionToPasteBack(*mTransaction);
        if (mPastesCutBack) {
            mTemporaryTransaction->takeShareReferenceOf(*mTransaction);
            mDocument->prepareCutPastedBack(*mTemporaryTransaction);
        }
        if (mDialogAction != kActionModify && !mPastesCutBack) {
            // A copy is booked today, and its lines in another currency (a
            // share's, a foreign account's) are converted at today's rate when
            // it is made: the sheet shows and checks them so, or a copy that
            // balanced at the rate of its old day would be booked unbalanced.
            // A copy of today's transaction too: its lines may still hold the
            // rate they were booked at before today's rate was changed.
            Dictionary today = mTemporaryTransaction->dictionaryRepresentation();
            today.set(std::string(transaction_key::kDate), static_cast<long>(CDate::GetNowAsDateT()));
            mTemporaryTransaction->initAsNewBookingFromDictionary(today);
            mDocument->prepareCopy(*mTemporaryTransaction);
        }
        return;
    }
    std::shared_ptr<CAcnTItem> from = parameters.itemAs<CAcnTItem>(key::kFromAccount);
    const std::shared_ptr<CAcnTItem> to = parameters.itemAs<CAcnTItem>(key::kToAccount);
    const std::shared_ptr<CExpTItem> category = parameters.itemAs<CExpTItem>(key::kExpenseType);
    // Asked for without a starting point, the sheet starts from the books'
    // own account, as Quick Entry does, not from Income to Income.
    if (!from && !to && !category) {
        const long own = book_defaults::ownPropertyAccount(mDocument->books());
        if (own > 0)
            from = mDocument->bridge().getAccountItemForId(static_cast<ObjectIdT>(own));
    }
    if (from)
        mTemporaryTransaction->setInitialFromAccount(*from);
    if (to)
        mTemporaryTransaction->setInitialToAccount(*to);
    if (category)
        mTemporaryTransaction->setInitialExpenseType(*category);
}

bool TransactionEntryLogic::sumsEqual(double x, double y)
{
    const double scale = std::trunc(std::pow(10.0, static_cast<double>(CDecimal::getNrOfDecimals())));
    // A hair above one unit: sums taken from decimal text carry binary noise.
    return std::fabs(x - y) * scale <= 1.0 + 1e-7;
}

std::optional<double> TransactionEntryLogic::restOf(FourCharCode side) const
{
    auto* transaction = mTemporaryTransaction ? static_cast<CTransaction*>(mTemporaryTransaction->getSourceItem())
                                              : nullptr;
    if (!transaction)
        return std::nullopt;
    if (line_currency::sharedForeignCurrency(*transaction)) {
        // Typed in that currency, the lines add up in it.
        if (side == kFromSide || side == kToSide) {
            const double rest = line_currency::sideRest(*transaction, side == kFromSide);
            if (transaction->Get_mTotalAmount() == 0.0 || line_currency::sameCents(rest, 0.0))
                return std::nullopt;
            return rest;
        }
        const line_currency::Movement movement = line_currency::movementOf(*transaction);
        if (line_currency::sameCents(movement.moved, movement.categories))
            return std::nullopt;
        return std::fabs(movement.moved - movement.categories);
    }
    double fromFluctuation = 0.0, toFluctuation = 0.0, forFluctuation = 0.0;
    const double total = transaction->Get_mLocalAmount();
    if (side == kFromSide || side == kToSide) {
        const double sum = side == kFromSide ? transaction->Get_DebitAmount(fromFluctuation)
                                             : transaction->Get_CreditAmount(toFluctuation);
        if (sumsEqual(total, sum) || total == 0.0)
            return std::nullopt;
        return total - sum;
    }
    transaction->Get_DebitAmount(fromFluctuation);
    transaction->Get_CreditAmount(toFluctuation);
    transaction->Get_ExpenseTypeAmount(forFluctuation);
    const double moved = fromFluctuation + toFluctuation;
    if (sumsEqual(moved, forFluctuation))
        return std::nullopt;
    return std::fabs(moved - forFluctuation);
}

CDebit* TransactionEntryLogic::appendLine(FourCharCode side, double amount)
{
    auto* transaction = mTemporaryTransaction ? static_cast<CTransaction*>(mTemporaryTransaction->getSourceItem())
                                              : nullptr;
    if (!transaction)
        return nullptr;
    // The rest is in the lines' own currency where they share one (restOf).
    const bool inLineCurrency = line_currency::sharedForeignCurrency(*transaction).has_value();
    if (side == kFromSide)
        return transaction->Add_Debit(LArray::kLastIndex, inLineCurrency, amount);
    if (side == kToSide)
        return transaction->Add_Credit(LArray::kLastIndex, inLineCurrency, amount);
    if (side == kForSide) {
        // On the sheet's own transaction the model would propose unspecified
        // income; a line added by hand starts where the completion's does.
        CDebit* line = transaction->Add_ExpenseType(LArray::kLastIndex, inLineCurrency, amount);
        if (line)
            transaction->Set_ExpenseType_Account(
                static_cast<CExptypeDetail*>(line),
                static_cast<ObjectIdT>(book_defaults::unspecifiedExpenseCategory(mDocument->books())));
        return line;
    }
    return nullptr;
}

void TransactionEntryLogic::announceLines(FourCharCode side)
{
    if (side == kFromSide)
        mTemporaryTransaction->setMFromList();
    else if (side == kToSide)
        mTemporaryTransaction->setMToList();
    else
        mTemporaryTransaction->setMForList();
}

bool TransactionEntryLogic::completeSide(FourCharCode side)
{
    const std::optional<double> rest = restOf(side);
    if (!rest)
        return false;
    appendLine(side, *rest);
    announceLines(side);
    return true;
}

void TransactionEntryLogic::addLineProposingTheRest(FourCharCode side)
{
    if (appendLine(side, restOf(side).value_or(0.0)))
        announceLines(side);
}

void TransactionEntryLogic::rebalanceCategories()
{
    if (!mTemporaryTransaction)
        return;
    mTemporaryTransaction->balanceExpenseTypes();
    mTemporaryTransaction->setMForList();
}

void TransactionEntryLogic::balanceLine(FourCharCode side, int row)
{
    auto* transaction = mTemporaryTransaction ? static_cast<CTransaction*>(mTemporaryTransaction->getSourceItem())
                                              : nullptr;
    if (!transaction || row < 0)
        return;
    if (!line_currency::sharedForeignCurrency(*transaction)) {
        if (side == kFromSide)
            mTemporaryTransaction->balanceDebet(row);
        else if (side == kToSide)
            mTemporaryTransaction->balanceCredit(row);
        else
            mTemporaryTransaction->balanceExpTypeDetail(row);
        return;
    }
    // Reckoned at home and converted back, the rest would land a cent beside
    // the amounts typed; summed from typed decimals, it carries binary noise.
    auto cents = [](double amount) { return CCurrency::RoundAmount(amount); };
    CNamedListArray* lines = side == kFromSide ? transaction->GetDebitList()
                             : side == kToSide ? transaction->GetCreditList()
                                               : transaction->GetExpenseTypeList();
    if (row >= static_cast<int>(lines->GetCount()))
        return;
    auto* line = static_cast<CDebit*>(lines->ObjectAt(static_cast<ArrayIndexT>(row) + 1));
    if (side == kFromSide) {
        transaction->Set_Debit_Amount(line, cents(line->Get_mAmount() + line_currency::sideRest(*transaction, true)), true);
        return;
    }
    if (side == kToSide) {
        transaction->Set_Credit_Amount(static_cast<CCredit*>(line),
                                       cents(line->Get_mAmount() + line_currency::sideRest(*transaction, false)), true);
        return;
    }
    auto* detail = static_cast<CExptypeDetail*>(line);
    const CExpenseType* category = detail->CategoryOf();
    if (category && !category->IsTransfer() && (category->IsIncome(true) || category->IsExpense(true))) {
        const line_currency::Movement movement = line_currency::movementOf(*transaction);
        const double lacking = movement.moved - movement.categories;
        transaction->Set_ExpenseType_Amount(
            detail, cents(category->IsIncome(true) ? line->Get_mAmount() + lacking : line->Get_mAmount() - lacking),
            true);
        return;
    }
    double shown = 0.0;
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(lines->GetCount()); ++i)
        shown += static_cast<const CDebit*>(lines->ObjectAt(i))->Get_mAmount();
    transaction->Set_ExpenseType_Amount(detail, cents(transaction->Get_mTotalAmount() - (shown - line->Get_mAmount())),
                                        true);
}

bool TransactionEntryLogic::checkContents(std::string_view name) const
{
    if (!mTemporaryTransaction)
        return false;
    if (name.empty()) {
        CErrorManager::RaiseError(202);
        return false;
    }
    const auto currency = mTemporaryTransaction->mCurrencyId();
    if (!currency || *currency == 0) {
        CErrorManager::RaiseError(253);
        return false;
    }
    if (mDialogAction != kActionCreate && mTransaction) {
        if (mTransaction->isOnModifiedForeignCurrency()) {
            CErrorManager::RaiseError(236);
            return false;
        }
        if (mTransaction->isBlocked()) {
            CErrorManager::RaiseError(137);
            return false;
        }
    }
    if (!splitAddsUpInItsCurrency())
        return false;
    return mTemporaryTransaction->validate();
}

bool TransactionEntryLogic::splitAddsUpInItsCurrency() const
{
    const auto* transaction = static_cast<const CTransaction*>(mTemporaryTransaction->getSourceItem());
    if (!transaction || transaction->GetExpenseTypeList()->GetCount() < 2)
        return true;
    // An invoice's or payment's category lines say what it invoices or
    // settles, not what its accounts move.
    const TransactionTypeT kind = transaction->Get_mTransactionType();
    if (kind >= transaction_type::kCustomerInvoice && kind <= transaction_type::kSupplierPayment)
        return true;
    const std::optional<ObjectIdT> currency = line_currency::sharedForeignCurrency(*transaction);
    if (!currency)
        return true;
    const line_currency::Movement movement = line_currency::movementOf(*transaction);
    using line_currency::sameCents;
    // Category lines of the other kind throughout, or of a transaction that
    // moves no property, the transaction's own check turns round or clears.
    if (sameCents(movement.moved, movement.categories) || sameCents(movement.moved, -movement.categories) ||
        sameCents(movement.moved, 0.0))
        return true;
    // Modified with the lines it was booked with, it stays as stored.
    if (mDialogAction == kActionModify && mTransaction) {
        const auto* booked = static_cast<const CTransaction*>(mTransaction->getSourceItem());
        if (booked && line_currency::sharedForeignCurrency(*booked) == currency) {
            const line_currency::Movement was = line_currency::movementOf(*booked);
            if (sameCents(was.moved, movement.moved) && sameCents(was.categories, movement.categories))
                return true;
        }
    }
    // Shown as the money goes: an expense's lines as positive amounts.
    const double turn = movement.moved < 0.0 ? -1.0 : 1.0;
    const CCurrency* held = booking::FindCurrency(mDocument->books(), *currency);
    const std::string code = held ? " " + held->Get_ShortStringRefName() : std::string();
    const std::string categories = CNSNumberAmountTBridge::NSNumberToNSString(turn * movement.categories) + code;
    const std::string moved = CNSNumberAmountTBridge::NSNumberToNSString(turn * movement.moved) + code;
    Str255 first, second;
    TCLctopstrcpy(first, categories.c_str());
    TCLctopstrcpy(second, moved.c_str());
    CErrorManager::RaiseError(kSplitNotInItsCurrencyError, first, second);
    return false;
}

void TransactionEntryLogic::dialogClosed(int returnCode)
{
    if (returnCode <= 0 || !mDocument || !mTemporaryTransaction)
        return;
    arguments::CTransactionArguments arguments;
    arguments.mTransactionDictionary = mPastesCutBack ? transactionDictionaryAsBooked(*mTemporaryTransaction)
                                                      : mTemporaryTransaction->dictionaryRepresentation();
    if (mDialogAction == kActionModify) {
        if (mTransaction) {
            // The sheet shows no link to an invoice or credit note: a payment
            // modified here stays linked to what it pays.
            arguments.mTransactionDictionary->set(std::string(transaction_key::kReferenceObjectId),
                                                  mTransaction->mReferenceObjectId().value_or(-1));
            mDocument->commands().executeCommand(command::kModifyTransaction, mTransaction, &arguments);
        }
    } else if (mDialogAction == 0 || mDialogAction == kActionCreate) {
        const bool isRecurring = std::dynamic_pointer_cast<CRcrTItem>(mTemporaryTransaction) != nullptr;
        // Pasted back, it is linked again with what it was linked with, and
        // booked it ends the cut's wait, as its replay does.
        if (mPastesCutBack) {
            arguments.mTransactionDictionary->set(std::string(transaction_key::kCutPastedBack), 1L);
            if (!isRecurring)
                if (Dictionary links = mDocument->cutTransactionLinks(); !links.empty())
                    arguments.mTransactionDictionary->set(std::string(transaction_key::kCutLinks), std::move(links));
        }
        mDocument->commands().executeCommand(isRecurring ? command::kNewRecurringTransaction
                                                         : command::kNewTransaction,
                                             nullptr, &arguments);
    }
    mDocument->refreshAnalysisArrays();
}

} // namespace ch
