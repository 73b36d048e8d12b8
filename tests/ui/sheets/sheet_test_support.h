/*
 * Every command a sheet sends reaches executeCommand, which records a copy made through the
 * arguments' text form and answers -1 when refuseAll is set. Otherwise it answers what apply
 * returns and keeps that answer in the record. Tests read the record back through sent() or
 * sentNumbers() and reach typed arguments with SentCommand::args. Account and category commands
 * create or change model objects and post the matching creation notice, and commands the switch
 * does not handle go to applyStateCommand, with nextResult as the fallback answer. The free
 * helpers find widgets by object name and drive them with keys and mouse clicks, failing the test
 * when a widget is missing.
 */
#pragma once
// The sheets' tests: a document over a model of its own whose commands are
// recorded and applied to the model directly (what the document's operations
// do for the commands the tests check), and small helpers to drive a sheet
// as a user does.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../bridge/bridge_test_support.h"
#include "../../platform/gui/qt_test_application.h"
#include "../ui_test_support.h"
#include "bridge/CCurRItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CRcrTItem.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CurrencyArguments.h"
#include "document/arguments/ShareTradeArguments.h"
#include "model/CAccount.h"
#include "ui/sheets/SheetParameters.h"
#include "model/CCurrency.h"
#include "model/CRecurringTransaction.h"
#include "model/foundation/CNSStringToCString.h"
#include "ui/sheets/CommandSink.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetDocument.h"

namespace ch::test {

// One command as the sink received it; the arguments are copied through
// their text form so that what was sent stays checkable.
struct SentCommand {
    // The command number as passed to executeCommand; -1 only in a record that was never filled
    // in.
    int command = -1;
    std::shared_ptr<CNonVisualDataItem> target;
    // Null when the command came without arguments; otherwise an object rebuilt from the sender's
    // text.
    std::unique_ptr<CArgumentAncestor> arguments;
    // What executeCommand answered: -1 when refuseAll was set, else what apply returned.
    long result = -1;

    // A wrong type or missing arguments fails the check without aborting the test, and a
    // default-constructed T shared by every such call is returned instead, so the field checks
    // that follow run on empty values.
    template <class T>
    const T& args() const
    {
        const T* typed = dynamic_cast<const T*>(arguments.get());
        EXPECT_NE(typed, nullptr);
        static const T none;
        return typed ? *typed : none;
    }
};

// The object is its own bridge and its own command sink, so a sheet shown over it sends every
// command back into this object.
class SheetTestDocument : public TestDocument, public SheetDocument, public CommandSink {
public:
    BridgeDocument& bridge() override { return *this; }
    CommandSink& commands() override { return *this; }

    // Each call creates a new temporary transaction of the given type, parents the item to this
    // document and marks it as owning its source item.
    std::shared_ptr<CTrnSItem> makeEmptyTransactionOfType(int type) override
    {
        auto item = std::make_shared<CTrnSItem>(root().CreateTemporaryTransaction(1, 0, static_cast<EnumT>(type)));
        item->setParentDocument(this);
        item->setMOwnsSourceItem(true);
        return item;
    }
    std::shared_ptr<CRcrTItem> makeEmptyRecurringTransaction() override
    {
        auto item = std::make_shared<CRcrTItem>(root().InsertRecurringTransaction(1, 0));
        item->setParentDocument(this);
        item->setMOwnsSourceItem(true);
        return item;
    }
    // These are only counted, so tests can check how often a sheet asked for a refresh or
    // completed an import.
    void refreshAnalysisArrays() override { ++refreshes; }
    void completeBankImport() override { ++importsCompleted; }
    // Records the selector and a copy of the dictionary, an empty one when null is passed, and
    // always reports success.
    bool performCallback(std::string_view selector, const std::shared_ptr<Dictionary>& arguments) override
    {
        callbacks.push_back({std::string(selector), arguments ? *arguments : Dictionary()});
        return true;
    }

    // --- the sink
    long executeCommand(int command, const std::shared_ptr<CNonVisualDataItem>& target,
                        const CArgumentAncestor* arguments) override
    {
        SentCommand sent;
        sent.command = command;
        sent.target = target;
        if (arguments)
            sent.arguments = CArgumentAncestor::fromText(arguments->toText());
        // The copy is made before apply runs, so the record holds the arguments as sent whatever
        // applying them does.
        sent.result = refuseAll ? -1 : apply(command, target, arguments);
        sent_.push_back(std::move(sent));
        return sent_.back().result;
    }
    const std::vector<SentCommand>& sent() const { return sent_; }
    // Only the command numbers, in the order they were sent, for comparing a whole sequence at
    // once.
    std::vector<int> sentNumbers() const
    {
        std::vector<int> numbers;
        for (const SentCommand& s : sent_)
            numbers.push_back(s.command);
        return numbers;
    }

    struct Callback {
        std::string selector;
        Dictionary arguments;
    };
    std::vector<Callback> callbacks;
    int refreshes = 0;
    int importsCompleted = 0;
    bool refuseAll = false;   // every command answers -1 and changes nothing

private:
    // Returns the id of a new account or category, or -1 when the model makes none; the
    // transaction, share, category-change and delete commands each answer a fixed value whatever
    // the outcome.
    long apply(int command, const std::shared_ptr<CNonVisualDataItem>& target, const CArgumentAncestor* arguments)
    {
        switch (command) {
        case command::kNewAccount: {
            // A reference dynamic_cast throws std::bad_cast if a sheet sends other argument types
            // with this command.
            const auto& a = dynamic_cast<const arguments::AccountArguments&>(*arguments);
            // The name is converted into a zero-initialised buffer of kNameSize characters, which
            // stays empty when no name was given; the optional name itself is passed alongside.
            char name[kNameSize] = {};
            CNSStringToCString::convertStringToNameT(a.name.value_or(""), name);
            // A missing type or currency id becomes 0.
            CAccount* account = root().InsertAccount(-1, name, a.name, "", a.description,
                                                     static_cast<ObjectIdT>(a.accountTypeId.value_or(0)),
                                                     static_cast<ObjectIdT>(a.currencyId.value_or(0)), nullptr);
            // When the model refuses the account, no item is made and no notice is posted.
            if (!account)
                return -1;
            // The item takes the remaining arguments before ACCOUNTCREATED is posted, so observers
            // of the notice see it filled in.
            dataItemController().accountItemForAccount(account)->synchronizeWithArguments(a);
            notificationCenter().post("ACCOUNTCREATED", dataItemController().accountItemForAccount(account));
            return account->Get_Id();
        }
        case command::kModifyAccount: {
            const auto& a = dynamic_cast<const arguments::AccountArguments&>(*arguments);
            auto account = std::dynamic_pointer_cast<CAcnTItem>(target);
            account->synchronizeWithArguments(a);
            // The type id is set only when the arguments carry one, so an edit without it keeps
            // the account's type.
            if (a.accountTypeId)
                account->setGetAccountTypeId(a.accountTypeId);
            // Answers the item's id, or -1 when it has none.
            return account->getId().value_or(-1);
        }
        case command::kNewCategory: {
            const auto& a = dynamic_cast<const arguments::CategoryParameters&>(*arguments);
            char name[kNameSize] = {};
            CNSStringToCString::convertStringToNameT(a.name.value_or(""), name);
            CExpenseType* category = root().InsertExpenseType(-1, name, a.name, "", a.description,
                                                              static_cast<ObjectIdT>(a.mParentId.value_or(0)),
                                                              std::nullopt, nullptr, 100.0);
            if (!category)
                return -1;
            dataItemController().categoryItemForCategory(category)->synchronizeWithParameters(a);
            notificationCenter().post("CATEGORYCREATED", dataItemController().categoryItemForCategory(category));
            return category->Get_Id();
        }
        case command::kModifyCategory:
            std::dynamic_pointer_cast<CExpTItem>(target)->synchronizeWithParameters(
                dynamic_cast<const arguments::CategoryParameters&>(*arguments));
            return 0;
        case command::kNewTransaction: {
            const auto& a = dynamic_cast<const arguments::CTransactionArguments&>(*arguments);
            // A transaction command without its dictionary creates nothing.
            if (!a.mTransactionDictionary)
                return -1;
            // The type is read from the dictionary's transaction-type entry; the item then fills
            // itself from the whole dictionary.
            CTransaction* made = root().InsertTransaction(
                1, 0, static_cast<EnumT>((*a.mTransactionDictionary)[transaction_key::kTransactionType].toInt()));
            dataItemController().transactionItemForTrnS(made)->initWithDictionaryRepresentation(
                *a.mTransactionDictionary);
            return -1;
        }
        case command::kModifyTransaction: {
            const auto& a = dynamic_cast<const arguments::CTransactionArguments&>(*arguments);
            std::dynamic_pointer_cast<CTrnSItem>(target)->initWithDictionaryRepresentation(*a.mTransactionDictionary);
            return -1;
        }
        case command::kNewRecurringTransaction: {
            const auto& a = dynamic_cast<const arguments::CTransactionArguments&>(*arguments);
            CRecurringTransaction* made = root().InsertRecurringTransaction(1, 1);
            dataItemController().transactionItemForRcrT(made)->initWithDictionaryRepresentation(
                *a.mTransactionDictionary);
            return -1;
        }
        case command::kBuyOrSellShares: {
            const auto& a = dynamic_cast<const arguments::BuySellSharesParameters&>(*arguments);
            // Absent numbers become 0, an absent description becomes empty and absent flags become
            // false, so a partly filled form still reaches the share item.
            std::dynamic_pointer_cast<CCurRItem>(target)->buyOrSellShares(
                a.price.value_or(0), a.commission.value_or(0), a.quantity.value_or(0), a.totalValue.value_or(0),
                a.fromAccountId.value_or(0), a.commissionAccountId.value_or(0), a.description.value_or(""),
                a.updateRateInd.value_or(false), static_cast<DateT>(a.transactionDate.value_or(0)),
                a.isBuyInd.value_or(false));
            return 1;
        }
        case command::kRegisterDividend: {
            const auto& a = dynamic_cast<const arguments::RegisterDividendParameters&>(*arguments);
            std::dynamic_pointer_cast<CCurRItem>(target)->registerDividend(
                static_cast<DateT>(a.transactionDate.value_or(0)), a.dividend.value_or(0), a.tax.value_or(0),
                a.fromAccountId.value_or(0), a.toAccountId.value_or(0), a.forAccountId.value_or(0),
                a.taxesAccountId.value_or(0), a.taxesCategoryId.value_or(0), a.description.value_or(""));
            return 1;
        }
        case command::kDeleteObject:
            root().DeleteObject(target->getSourceItem());
            return -1;
        // Commands not handled here go to applyStateCommand, and a negative answer from it is
        // replaced by nextResult, so tests choose what such commands return.
        default: {
            const long applied = applyStateCommand(*this, command, target, arguments);
            return applied >= 0 ? applied : nextResult;
        }
        }
    }

public:
    long nextResult = 1;   // what the commands not applied here answer

private:
    std::vector<SentCommand> sent_;
};

// Typing as a user does: the field gets the focus, its text is selected and
// replaced by the keys.
inline void typeInto(QWidget* field, const QString& text)
{
    // A failed ASSERT in a void helper returns from the helper only; the calling test goes on with
    // its next line.
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    // The widget may be the line edit itself or may contain one, as the pop-up lists do.
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (!edit)
        edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Selecting all and pressing Delete empties the field first, so the keys replace the old text
    // instead of adding to it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // A key of another script (Cyrillic, Greek, Japanese) arrives as its
    // text alone, as a keyboard of that script sends it.
    for (const QChar character : text) {
        // ASCII characters go through keyClick as their Latin-1 key; a character such as 'ä' or
        // 'Ж' goes as text alone with Qt::Key_unknown.
        if (character.unicode() < 128)
            QTest::keyClick(edit, character.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

// Fails the test when no push button of that object name exists; otherwise it clicks the button
// with the left mouse button.
inline void click(QWidget& sheet, const char* buttonName)
{
    auto* button = sheet.findChild<QPushButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

template <class T = QWidget>
T* outlet(QWidget& sheet, const char* name)
{
    // Only the object name and the type T are matched. A miss is a non-fatal failure and hands the
    // caller a null pointer, and the test goes on.
    T* found = sheet.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Books for share deals: a bank (20), a broker (21), a tax office (22), the
// categories "Dividends" (30) and "Withholding tax" (31), and the share ACME
// (7, at 12.50) held in its portfolio account (23); the share's item.
inline std::shared_ptr<CCurRItem> addSharesAtTheBroker(SheetTestDocument& doc)
{
    // The account types 1 and 3 put the bank and the broker into different pop-up lists, as the
    // settings tests check.
    doc.addAccount(20, 1, "Bank");
    doc.addAccount(21, 3, "Broker");
    doc.addAccount(22, 3, "Tax office");
    doc.addCategory(30, 0, "Dividends");
    doc.addCategory(31, 1, "Withholding tax");
    CCurrency* shares = doc.addCurrency(7, "ACME", 1, 12.5, currency_type::kShare);
    // The portfolio account is kept in the share's currency (7), and the share points back to it
    // through its portfolio account id; both links are set here.
    doc.addAccount(23, 1, "ACME shares")->Put_mCurrency(7);
    shares->Put_mPortfolioAccountId(23);
    // Answers the item that the document's controller keeps for the share.
    return doc.dataItemController().currencyItemForCurrency(shares);
}

// An import line that keeps what a sheet completes it with.
struct FakeImportLine : ImportLine {
    // Both stay empty until a sheet sets them.
    std::optional<long> other;
    std::optional<long> category;
    std::optional<long> mOtherAccountId() const override { return other; }
    void setMOtherAccountId(long id) override { other = id; }
    // A counterparty id is accepted and dropped.
    void setMCounterPartyId(long) override {}
    // The second argument is ignored; only the category id is kept.
    void setMExpenseTypeId(long id, bool) override { category = id; }
};

} // namespace ch::test
