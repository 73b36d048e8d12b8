// The dispatch of commands 0 to 46 walked as one table: with a target of the
// command's kind and an argument object of its class, the command reaches its
// operation and answers its result, and the document is marked changed
// exactly when the operation changed the books; without them, or with ones of
// another kind or class, it reaches nothing, changes nothing and answers its
// refusal.

#include <gtest/gtest.h>

#include <functional>

#include "../document_fixture.h"
#include "bridge/CAccTItem.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CMxpTItem.h"
#include "bridge/CRcrTItem.h"
#include "document/GXNonVisual.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CAcoWArguments.h"
#include "document/arguments/CDeleteObjectParms.h"
#include "document/arguments/CDragAndDropRelocationArgument.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CurrencyArguments.h"
#include "document/arguments/ImportTransactionArguments.h"
#include "document/arguments/ShareTradeArguments.h"
#include "document/commands/CommandJournalReader.h"
#include "model/CAccType.h"
#include "model/CAccount.h"
#include "model/CRecurringTransaction.h"
#include "model/ModelCodes.h"
#include "recording_operations.h"

namespace ch::test {
namespace {

// A model object of any type, for the budget items the budget page makes.
class TypedObject : public CNonVisual {
public:
    // The type code is set after construction, so budgetItem can make an object of any type under
    // any id.
    TypedObject(ObjectIdT id, FourCharCode type) : CNonVisual(id) { SetObjectType(type); }
};

// A GXNonVisual that reports type VatR and id 2 and has no object in the books; it stands as the
// VAT rate target and as the wrong target for the invoice commands.
class FakeVATRate : public GXNonVisual {
public:
    std::string objectType() const override { return "VatR"; }
    std::optional<ObjectIdT> idKey() const override { return 2; }
};

// Reports type InvC and id 3; it serves only as the wrong kind of target for the VAT rate
// commands.
class FakeInvoice : public GXNonVisual {
public:
    std::string objectType() const override { return "InvC"; }
    std::optional<ObjectIdT> idKey() const override { return 3; }
};

// An argument object of whatever class name it is given: the budget and
// business classes, or a class no command takes.
class NamedArguments : public CArgumentAncestor {
public:
    // The object carries nothing but its class name, so it passes a class-name check and fails any
    // check that looks at content.
    explicit NamedArguments(std::string name) : mName(std::move(name)) {}
    std::string argumentClass() const override { return mName; }
    // Recovery always succeeds and addEntries writes nothing, so a recording holds no entries for
    // these objects.
    bool recoverFromDictionary(const Dictionary&) override { return true; }

protected:
    void addEntries(Dictionary&) const override {}

private:
    std::string mName;
};

using TargetMaker = std::function<CommandTarget()>;
using ArgumentsMaker = std::function<std::unique_ptr<CArgumentAncestor>()>;

template <class T>
ArgumentsMaker make()
{
    // Each call builds a fresh default-constructed T, so every attempt can get its own argument
    // object.
    return [] { return std::unique_ptr<CArgumentAncestor>(new T()); };
}

ArgumentsMaker named(std::string name)
{
    // The name is captured by value, so the maker stays valid after the caller's string is gone.
    return [name] { return std::unique_ptr<CArgumentAncestor>(new NamedArguments(name)); };
}

// With true the dictionary holds TransactionType 3; with false it is left default, and rows 23 to
// 25 use that as the object of the right class that cannot serve.
ArgumentsMaker transactionArguments(bool withDictionary)
{
    return [withDictionary] {
        auto arguments = std::make_unique<arguments::CTransactionArguments>();
        if (withDictionary) arguments->mTransactionDictionary = Dictionary{{"TransactionType", 3}};
        return std::unique_ptr<CArgumentAncestor>(std::move(arguments));
    };
}

class CommandDispatchTest : public DocumentTest {
protected:
    // From here on the document's operations report to recorder: attempt reads their names from
    // recorder.calls, and recorder.answer decides what they answer.
    CommandDispatchTest() { installRecordingOperations(*document, recorder); }

    std::shared_ptr<CNonVisualDataItem> itemOf(CNonVisual* object)
    {
        auto item = std::make_shared<CNonVisualDataItem>(object);
        // keptItems holds each item until the fixture ends, so an item given as a target outlives
        // the attempt that used it.
        keptItems.push_back(item);
        return item;
    }

    std::shared_ptr<CNonVisualDataItem> budgetItem(FourCharCode type)
    {
        // budgetObjects owns the objects, and ids start at 40 and rise by one per item: the first
        // budget item gets id 40, the third gets 42.
        budgetObjects.push_back(std::make_unique<TypedObject>(40 + static_cast<ObjectIdT>(budgetObjects.size()), type));
        return itemOf(budgetObjects.back().get());
    }

    std::shared_ptr<CTrnSItem> postedTransaction()
    {
        // Posts a new transaction in the books and answers the item the controller has for it.
        return document->dataItemController().transactionItemForTrnS(root().InsertTransaction(1, 0, 3));
    }

    std::shared_ptr<CTrnSItem> unlinkedTransaction()
    {
        CTransaction* transaction = root().InsertTransaction(1, 0, 3);
        // Unlinking after insertion moves the transaction to the unlinked list, which deletion
        // reaches by another operation than a posted one.
        root().UnlinkTrans(transaction);
        return document->dataItemController().transactionItemForTrnS(transaction);
    }

    std::shared_ptr<CRcrTItem> recurringTransaction()
    {
        return document->dataItemController().transactionItemForRcrT(root().InsertRecurringTransaction(1, 1));
    }

    struct Attempt {
        int result;
        std::vector<std::string> calls;
        bool marked;
    };
    Attempt attempt(int command, const CommandTarget& target, const CommandArgument& argument)
    {
        // Calls are cleared first so that each Attempt holds only what this one command reached.
        recorder.calls.clear();
        long before = document->changeCount();
        int result = executor().executeCommand(command, target, argument);
        // marked compares the document's change count before and after, so it is true exactly when
        // the command raised the count.
        return {result, recorder.calls, document->changeCount() != before};
    }

    OperationRecorder recorder;
    std::vector<std::unique_ptr<TypedObject>> budgetObjects;
    std::vector<std::shared_ptr<CNonVisualDataItem>> keptItems;
};

// refusal defaults to -1; row 11 expects 0 instead, and rows whose operation answers -1 expect -1
// for success as well.
struct Row {
    int command;
    TargetMaker target;       // none: the command takes no target
    TargetMaker wrongTarget;  // a target of another kind
    ArgumentsMaker arguments; // none: the command takes no argument object
    std::string operation;
    int result;
    int refusal = -1;
    ArgumentsMaker incomplete = nullptr;   // an argument object of the class that cannot serve
    bool argumentsOptional = false;        // runs without an argument object as well
};

TEST_F(CommandDispatchTest, EveryCommandReachesItsOperationOnlyWithWhatItNeeds)
{
    // Each maker builds its target anew on every call, so each attempt in a row gets a fresh item.
    const TargetMaker currency = [&] { return document->getHomeCurrency(); };
    const TargetMaker accountType = [&] { return document->getAccountTypeItemForId(books::kOwnPropertyType); };
    const TargetMaker account = [&] { return document->getAccountItemForId(books::kDefaultAccount); };
    const TargetMaker category = [&] { return document->getExpenseTypeItemForId(books::kExpenseCategory); };
    const TargetMaker group = [&] {
        return document->dataItemController().categoryTypeItemForCategoryType(document->getMasterExpenseTypeForId(1));
    };
    const TargetMaker owner = [&] { return document->getMeAsAcoWItem(); };
    const TargetMaker transaction = [&] { return postedTransaction(); };
    const TargetMaker detail = [&] { return budgetItem(type::kBudgetDetail); };
    const TargetMaker xref = [&] { return budgetItem(type::kBudgetXRef); };
    const TargetMaker budget = [&] { return budgetItem(type::kBudgetHeader); };
    const TargetMaker vatRate = [] { return std::make_shared<FakeVATRate>(); };
    const TargetMaker invoice = [] { return std::make_shared<FakeInvoice>(); };
    // none is an empty std::function, which the loop tests as false to mean the command takes no
    // target.
    const TargetMaker none;

    // Numbers absent from the table, such as 3, 28 and 30, take other arguments and are tested
    // below; 20 and 21 reach the same operation, as do 44 and 46.
    const std::vector<Row> rows = {
        {0, detail, xref, named("ModifyBudgetDetailArguments"), "modifyBudgetDetail", 7},
        {1, xref, detail, named("ModifyBudgetXRefArguments"), "modifyBudgetXRef", 7, -1,
         named("ModifyBudgetDetailArguments")},
        {2, budget, xref, named("NewBudgetXRefArguments"), "createBudgetXRefForBudget", 7},
        {4, budget, detail, named("TransferBudgetXRefArguments"), "modifyTransferXRef", 7},
        {5, budget, xref, named("ModifyBudgetHeaderArguments"), "modifyBudget", 7},
        {6, none, none, make<arguments::CurrencyArguments>(), "createCurrency", 7},
        {7, currency, account, make<arguments::CurrencyArguments>(), "modifyCurrency", 7},
        {8, none, none, make<arguments::CShareArguments>(), "createShare", 7},
        {9, currency, account, make<arguments::CShareArguments>(), "modifyShare", 7},
        {10, accountType, account, make<arguments::AccountTypeArguments>(), "modifyAccountType", 7},
        {11, none, none, make<arguments::AccountTypeArguments>(), "createAccountType", 7, 0},
        {12, account, accountType, make<arguments::AccountArguments>(), "modifyAccount", 7},
        {13, none, none, make<arguments::AccountArguments>(), "createAccount", 7},
        {14, category, group, make<arguments::CategoryParameters>(), "modifyCategory", 7},
        {15, none, none, make<arguments::CategoryParameters>(), "createCategory", 7},
        {16, group, category, make<arguments::CategoryGroupParameters>(), "modifyCategoryGroup", 7},
        {17, none, none, make<arguments::CategoryGroupParameters>(), "createCategoryGroup", 7},
        {18, currency, account, make<arguments::CurrencyRateParameters>(), "changeRateForCurrency", 7},
        {20, currency, account, make<arguments::BuySellSharesParameters>(), "buyOrSellShares", 7},
        {21, currency, account, make<arguments::BuySellSharesParameters>(), "buyOrSellShares", 7},
        {22, currency, account, make<arguments::RegisterDividendParameters>(), "registerDividendForShare", 7},
        {23, none, none, transactionArguments(true), "makeNewTransaction linked", -1, -1, transactionArguments(false)},
        {24, transaction, account, transactionArguments(true), "updateTransaction", -1, -1, transactionArguments(false)},
        {25, none, none, transactionArguments(true), "makeNewrecurringTrns", -1, -1, transactionArguments(false)},
        {26, none, none, make<arguments::CAcoWArguments>(), "insertOwner", 7},
        {27, owner, account, make<arguments::CAcoWArguments>(), "updateAccountOwner", 7},
        {29, transaction, account, nullptr, "performLinkTransaction", -1},
        {31, none, none, make<arguments::ImportTransactionArguments>(), "importTransaction", 7},
        {33, none, none, named("VATRateArguments"), "createVATRate", 7},
        {34, vatRate, invoice, named("VATRateArguments"), "updateVATRate", 7},
        {37, vatRate, invoice, make<arguments::CDeleteObjectParms>(), "performDeleteVATRate", -1, -1, nullptr, true},
        {38, none, none, named("InvoiceArguments"), "createCustomerInvoice", 7},
        {39, transaction, vatRate, named("InvoiceArguments"), "modifyCustomerInvoice", 7},
        {41, none, none, named("InvoiceArguments"), "createSupplierInvoice", 7},
        {42, transaction, vatRate, named("InvoiceArguments"), "modifySupplierInvoice", 7},
        {44, none, none, named("PaymentArguments"), "createCustomerPayment", 7},
        {45, transaction, vatRate, named("SplitPaymentArguments"), "splitPayment", 7},
        {46, none, none, named("PaymentArguments"), "createCustomerPayment", 7},
    };

    // A class name that no command takes, tried on every row that takes arguments.
    const ArgumentsMaker otherClass = named("NoSuchArguments");
    for (const Row& row : rows) {
        SCOPED_TRACE("command " + std::to_string(row.command));
        // Each call of target builds a new item, so the success, unchanged and refused attempts
        // never share one.
        auto target = [&] { return row.target ? row.target() : nullptr; };
        // One argument object is built per row and reused by every attempt that passes it.
        std::unique_ptr<CArgumentAncestor> arguments = row.arguments ? row.arguments() : nullptr;

        recorder.answer = CommandOutcome::changed(7);
        Attempt done = attempt(row.command, target(), arguments.get());
        EXPECT_EQ(done.result, row.result);
        EXPECT_EQ(done.calls, std::vector<std::string>{row.operation});
        EXPECT_TRUE(done.marked);

        // The same command with an operation that reports no change must still reach it, but the
        // document must stay unmarked; its result is not checked.
        recorder.answer = CommandOutcome::unchanged(7);
        Attempt unchanged = attempt(row.command, target(), arguments.get());
        EXPECT_EQ(unchanged.calls, std::vector<std::string>{row.operation});
        EXPECT_FALSE(unchanged.marked);

        // The answer goes back to changed, so an unmarked document in the refusals shows that no
        // operation ran, not that one reported no change.
        recorder.answer = CommandOutcome::changed(7);
        std::vector<std::pair<std::string, Attempt>> refused;
        if (row.arguments) {
            // Row 37 also runs without an argument object, so for it the no-arguments attempt is
            // not a refusal.
            if (!row.argumentsOptional)
                refused.emplace_back("no arguments", attempt(row.command, target(), nullptr));
            std::unique_ptr<CArgumentAncestor> wrong = otherClass();
            refused.emplace_back("arguments of another class", attempt(row.command, target(), wrong.get()));
        }
        if (row.incomplete) {
            std::unique_ptr<CArgumentAncestor> incomplete = row.incomplete();
            refused.emplace_back("arguments that cannot serve", attempt(row.command, target(), incomplete.get()));
        }
        if (row.target) {
            refused.emplace_back("no target", attempt(row.command, nullptr, arguments.get()));
            refused.emplace_back("a target of another kind", attempt(row.command, row.wrongTarget(), arguments.get()));
            // An empty data item holds no model object; the check is skipped for rows whose target
            // is a GXNonVisual, which is not a data item at all.
            auto detached = std::make_shared<CNonVisualDataItem>();
            if (!std::dynamic_pointer_cast<GXNonVisual>(row.target()))
                refused.emplace_back("an item without object", attempt(row.command, detached, arguments.get()));
        }
        // Every refusal must answer the row's refusal value, reach no operation and leave the
        // document unmarked.
        for (const auto& [what, refusal] : refused) {
            SCOPED_TRACE(what);
            EXPECT_EQ(refusal.result, row.refusal);
            EXPECT_TRUE(refusal.calls.empty());
            EXPECT_FALSE(refusal.marked);
        }
    }
}

TEST_F(CommandDispatchTest, BudgetCrossReferenceRemovalTakesTheBudgetItemAsItsArgument)
{
    auto xref = budgetItem(type::kBudgetXRef);
    auto budget = budgetItem(type::kBudgetHeader);
    // Command 3 takes the cross-reference as its target and the budget item, wrapped as an
    // Observable, as its argument.
    EXPECT_EQ(attempt(3, xref, CommandArgument(std::shared_ptr<Observable>(budget))).calls,
              std::vector<std::string>{"deleteBudgetXRef"});
    for (const auto& [target, argument] : std::vector<std::pair<CommandTarget, CommandTarget>>{
             {xref, nullptr}, {xref, budgetItem(type::kBudgetDetail)}, {budget, budget}, {nullptr, budget}}) {
        Attempt refused = attempt(3, target, CommandArgument(argument));
        EXPECT_EQ(refused.result, -1);
        EXPECT_TRUE(refused.calls.empty());
    }
    // The failed class checks say which check failed.
    attempt(1, budgetItem(type::kBudgetXRef), NamedArguments("ModifyBudgetDetailArguments"));
    // The check's message is the second-to-last developer line, so at least two lines must have
    // been written.
    EXPECT_EQ(environment.developerLines.at(environment.developerLines.size() - 2),
              "MyDocument ModifyBudgetXRef : inArguments is not a ModifyBudgetDetailArguments!");
}

TEST_F(CommandDispatchTest, DeletionChoosesItsOperationByTheObjectsType)
{
    struct Case {
        TargetMaker target;
        std::string operation;
    };
    const std::vector<Case> cases = {
        {[&] { return document->getHomeCurrency(); }, "performDeleteCurrency"},
        {[&] { return document->getAccountItemForId(books::kDefaultAccount); }, "performDeleteAccount"},
        {[&] { return document->getAccountTypeItemForId(books::kOwnPropertyType); }, "performDeleteAccountType"},
        {[&] { return recurringTransaction(); }, "performDeleteRecurringTransaction"},
        {[&] { return document->dataItemController().categoryTypeItemForCategoryType(document->getMasterExpenseTypeForId(1)); },
         "performDeleteMasterExpenseType"},
        {[&] { return document->getExpenseTypeItemForId(books::kExpenseCategory); }, "performDeleteExpenseType"},
        {[&] { return document->getMeAsAcoWItem(); }, "performDeleteOwner"},
        {[&] { return unlinkedTransaction(); }, "performDeleteUnlinkedTransaction"},
        {[&] { return postedTransaction(); }, "performDeleteTransaction asking"},
    };
    // With asking set, only the posted transaction's operation shows it, as
    // "performDeleteTransaction asking"; every other deletion records its plain name.
    arguments::CDeleteObjectParms asking;
    asking.withAsking = true;
    for (const Case& c : cases) {
        // Command 28 picks its operation from the target's type, and each case answers -1 here.
        Attempt deleted = attempt(28, c.target(), asking);
        EXPECT_EQ(deleted.result, -1);
        EXPECT_EQ(deleted.calls, std::vector<std::string>{c.operation});
    }
    // Without arguments nobody is asked; an object of a kind that cannot go is refused.
    EXPECT_EQ(attempt(28, postedTransaction(), nullptr).calls, std::vector<std::string>{"performDeleteTransaction"});
    // budgetItem makes a TypedObject with the type code kBank, not an account from the books, and
    // no operation is called.
    EXPECT_TRUE(attempt(28, budgetItem(type::kBank), asking).calls.empty());
    // An argument object of a class other than CDeleteObjectParms refuses even a target that can
    // be deleted.
    EXPECT_TRUE(attempt(28, document->getAccountItemForId(books::kDefaultAccount), NamedArguments("X")).calls.empty());
}

TEST_F(CommandDispatchTest, RelocationMovesAnObjectOrAnswersZero)
{
    // Moves the default account under account type 6, given by ids and type codes only; command 30
    // takes no target.
    arguments::CDragAndDropRelocationArgument move;
    move.idDroppedObject = books::kDefaultAccount;
    move.droppedObjectType = type::kAccount;
    move.idReceivingObject = 6;
    move.receivingObjectType = type::kAccountType;
    Attempt moved = attempt(30, nullptr, move);
    // A move that happened answers 1, marks the document and leaves the account's type id at 6.
    EXPECT_EQ(moved.result, 1);
    EXPECT_TRUE(moved.marked);
    EXPECT_EQ(document->getAccountForId(books::kDefaultAccount)->Get_mAccountTypeId(), 6);

    // Dropped again on the type it now is in: nothing moves, nothing is
    // marked, and the journal keeps only the move that was made.
    Attempt again = attempt(30, nullptr, move);
    EXPECT_EQ(again.result, 0);
    EXPECT_FALSE(again.marked);
    std::vector<int> journaled;
    // The journal lists command numbers in the order written; a single 30 shows that the second
    // drop left no entry.
    for (const GXCommandHistoryItem& item : readCommandJournalFile(document->journalFileName()).items)
        journaled.push_back(item.mCommand);
    EXPECT_EQ(journaled, (std::vector<int>{30}));

    // A receiving id with no object answers 0 and marks nothing, and so does a command with no
    // argument at all.
    move.idReceivingObject = 999;
    Attempt missing = attempt(30, nullptr, move);
    EXPECT_EQ(missing.result, 0);
    EXPECT_FALSE(missing.marked);
    EXPECT_EQ(attempt(30, nullptr, nullptr).result, 0);
}

TEST_F(CommandDispatchTest, NumbersWithoutOperationAndRefusedCommandsDoNothingAndLeaveNoEntry)
{
    const std::string journal = document->journalFileName();
    // Numbers between 0 and 46 that the dispatch table lacks, and numbers above it, all answer -1.
    for (int number : {19, 32, 35, 36, 40, 43, 47, 200, 255}) {
        // A valid currency target and argument object are given, so the refusal can only come from
        // the number itself.
        Attempt nothing = attempt(number, document->getHomeCurrency(), arguments::CurrencyArguments());
        EXPECT_EQ(nothing.result, -1) << number;
        EXPECT_TRUE(nothing.calls.empty()) << number;
        EXPECT_FALSE(nothing.marked) << number;
    }
    // Nor does a refused command: the entry written before it ran is taken
    // back, as it changed nothing. One that changed the books stays.
    attempt(13, nullptr, nullptr);
    arguments::CategoryGroupParameters group;
    group.name = "Kept";
    attempt(17, nullptr, group);
    std::vector<int> journaled;
    for (const GXCommandHistoryItem& item : readCommandJournalFile(journal).items) journaled.push_back(item.mCommand);
    EXPECT_EQ(journaled, (std::vector<int>{17}));

    // Numbers beyond one byte are neither run nor journaled.
    EXPECT_EQ(attempt(256 + 13, nullptr, arguments::AccountArguments()).calls.size(), 0u);
    EXPECT_EQ(attempt(-1, nullptr, nullptr).result, -1);
    // The journal has the same number of entries as before these two attempts, so neither was
    // written.
    EXPECT_EQ(readCommandJournalFile(journal).items.size(), journaled.size());
}

TEST_F(CommandDispatchTest, WithoutDocumentOrJournalingNothingIsWritten)
{
    CCommandExecutor lone;
    // An executor with no document refuses with -1 and leaves no journal file behind.
    EXPECT_EQ(lone.executeCommand(13, nullptr, arguments::AccountArguments()), -1);
    EXPECT_FALSE(fileExists(document->journalFileName()));

    environment.setJournaling(false);
    // With journaling off the command still reaches its operation; only the writing of entries
    // stops.
    EXPECT_EQ(attempt(13, nullptr, arguments::AccountArguments()).calls, std::vector<std::string>{"createAccount"});
    // After a save with journaling off, neither the journal nor its backup exists.
    document->fileSaved();
    EXPECT_FALSE(fileExists(document->journalFileName()));
    EXPECT_FALSE(fileExists(backupPathForJournal(document->journalFileName())));
}

} // namespace
} // namespace ch::test
