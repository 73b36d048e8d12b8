// The argument classes of the commands: their keys, their text form written
// and read back, and the texts the journal holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/DeveloperLog.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/ArgumentClassRegistry.h"
#include "document/arguments/ArgumentTextCheck.h"
#include "document/arguments/BooksLinkArguments.h"
#include "document/arguments/BudgetArguments.h"
#include "document/arguments/CAcoWArguments.h"
#include "document/arguments/CDeleteObjectParms.h"
#include "document/arguments/CDragAndDropRelocationArgument.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CurrencyArguments.h"
#include "document/arguments/ImportTransactionArguments.h"
#include "document/arguments/ShareTradeArguments.h"
#include "document/arguments/SimpleTransactionArguments.h"
#include "platform/core/four_char_code.h"

namespace ch::arguments {
namespace {

using Keys = std::vector<std::string>;

// The keys of a dictionary form, in ascending order.
Keys keysOf(const CArgumentAncestor& object)
{
    // Keys come from toDictionary, so a key shows here only when the object writes it; values left
    // unset are not written, as the empty CurrencyArguments text further down shows.
    Keys keys;
    const Value dictionary = object.toDictionary();
    for (const auto entry : *dictionary.asDictionary())
        keys.push_back(entry.key);
    // Sorting makes the result independent of the dictionary's own order, so each expected key
    // list in samples must be in ascending byte order, which puts capitalised keys such as
    // "ArgumentClass" and "PLAccountId" before "action".
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Reads any argument text through the base class and checks it came back as T; a failure is
// reported together with the text, and a missing object returns null so callers can ASSERT on it.
template <typename T>
std::unique_ptr<T> readBack(const std::string& text)
{
    std::unique_ptr<CArgumentAncestor> object = CArgumentAncestor::fromText(text);
    EXPECT_NE(object, nullptr) << text;
    if (!object)
        return nullptr;
    // The cast gives null when the text named some other registered class.
    auto* typed = dynamic_cast<T*>(object.get());
    EXPECT_NE(typed, nullptr) << text;
    // The base pointer gives up ownership here so that the returned typed pointer alone deletes
    // the object.
    object.release();
    return std::unique_ptr<T>(typed);
}

// One object of each class with every field set to a value of its own.
struct Sample {
    std::function<std::unique_ptr<CArgumentAncestor>()> make;
    Keys keys;                        // every key it writes
    std::string textAfterReading;     // empty: the same text again
    bool readsBack = true;            // false: the journal cannot rebuild it
};

// Keyed by the class name as argumentClass() reports it, which is how the first test finds the
// sample of each registered class.
std::map<std::string, Sample> samples()
{
    std::map<std::string, Sample> table;
    // Each entry ends in {}, which leaves textAfterReading empty and readsBack true, so every
    // sample here must read back into exactly the text it wrote.
    table["CurrencyArguments"] = {[] {
        auto a = std::make_unique<CurrencyArguments>();
        a->actionToPerform = 2;
        a->symbol = "CHF";
        a->description = "Swiss franc";
        a->baseCurrencyId = 1;
        a->conversionQuantity = 100;
        a->conversionFactor = 97.125;
        a->fluctuationPlAccountId = 7;
        a->fluctuationsReasonCodeId = 5;
        a->internetSymbol = "CHFEUR=X";
        return a;
    }, {"ArgumentClass", "PLAccountId", "action", "baseCurrencyId", "conversionFactor", "conversionQuantity",
        "description", "fluctuationsReasonCodeId", "internetLookupSymbol", "name"}, {}};
    table["CShareArguments"] = {[] {
        auto a = std::make_unique<CShareArguments>();
        a->actionToPerform = 1;
        a->symbol = "ACME";
        a->description = "Acme Corp.";
        a->baseCurrencyId = 2;
        a->conversionQuantity = 1;
        a->conversionFactor = 41.5;
        a->fluctuationPlAccountId = 8;
        a->fluctuationsReasonCodeId = 9;
        a->internetSymbol = "ACME.DE";
        a->portfolioAccountId = 30;
        a->comissionPLAccountId = 31;
        a->comissionReasonCodeId = 32;
        a->dividendSourcePLAccountId = 33;
        a->dividendDestinationPropertyAccountId = 34;
        a->dividendReasonCodId = 35;
        return a;
    }, {"ArgumentClass", "PLAccountId", "action", "baseCurrencyId", "commissionCategoryCodeId",
        "commissionPLAccountId", "conversionFactor", "conversionQuantity", "description",
        "dividendDestinationAssetAccountId", "dividendReasonCodeId", "dividendSourcePLAccountId",
        "fluctuationsReasonCodeId", "internetLookupSymbol", "name", "portfolioAccountId"}, {}};
    table["CurrencyRateParameters"] = {[] {
        auto a = std::make_unique<CurrencyRateParameters>();
        a->quantity = 100;
        // One third has no short decimal form, so the round trip checks that the written rate,
        // read back, writes the very same digits again.
        a->factor = 1.0 / 3.0;
        // Dates are whole numbers in year, month, day order, here 15 March 2024.
        a->dateStart = 20240315;
        a->otherCurrenySymbol = "USD";
        return a;
    }, {"ArgumentClass", "intermediateCurrencySymbol", "name", "quantity", "rate", "startDate"}, {}};
    table["AccountTypeArguments"] = {[] {
        auto a = std::make_unique<AccountTypeArguments>();
        a->accountTypeId = 20;
        a->accountTypeName = "Savings";
        a->accountTypeDescription = "Money put aside";
        a->accountingNumber = "1200";
        a->theMasterType = 1;
        a->theAccountTypeId = 6;
        return a;
    }, {"ArgumentClass", "accountingNumber", "description", "idKey", "name", "parentType", "systemType"}, {}};
    table["AccountArguments"] = {[] {
        auto a = std::make_unique<AccountArguments>(15, "Giro", "Main account", 1, 2, "1010", 3, 4, "DE12 3456",
                                                    12.5, -250.75);
        a->specialType = 5;
        a->specialSubType = 6;
        return a;
    }, {"ArgumentClass", "accountTypeId", "accountingNumber", "allocableExpenses", "balance", "bankAccountNumber",
        "currencyId", "defaultCategoryId", "description", "idKey", "name", "ownerId", "specialSubType",
        "specialType"}, {}};
    table["CategoryParameters"] = {[] {
        auto a = std::make_unique<CategoryParameters>();
        a->idKey = 40;
        a->name = "Groceries";
        a->description = "Food & drink";
        a->mBalance = -81.3;
        a->mMasterTypeId = 1;
        // Four distinct components, so swapping any two of them would change the text.
        a->mColor = Colour{0.2, 0.4, 0.6, 0.8};
        a->mParentId = 41;
        a->mTaxDeductiblePct = 7.5;
        return a;
    }, {"ArgumentClass", "balance", "color", "description", "idKey", "name", "parentId", "systemType",
        "taxDecuctiblePct"}, {}};
    table["CategoryGroupParameters"] = {[] {
        auto a = std::make_unique<CategoryGroupParameters>();
        a->idKey = 50;
        a->name = "Household";
        a->mBalance = 1234.5;
        a->mMasterType = 1;
        a->mColor = Colour{1.0, 0.5, 0.25, 1.0};
        a->mParentId = 51;
        return a;
    }, {"ArgumentClass", "balance", "color", "idKey", "name", "parentId", "systemType"}, {}};
    table["CAcoWArguments"] = {[] {
        auto a = std::make_unique<CAcoWArguments>();
        a->idKey = 60;
        a->name = "Miller";
        a->firstName = "Anna";
        // The newline in the address must survive being written as text and read back.
        a->address = "1 Main St\nSpringfield";
        a->phone = "+1 555 0100";
        a->fax = "+1 555 0101";
        a->eMail = "anna@example.org";
        a->VATNr = "DE123456789";
        a->openDebitInvoiceAccount = 61;
        a->debitorAccount = 62;
        a->openCreditInvoiceAccount = 63;
        a->creditorAccount = 64;
        a->createSupplierOpenInvoices = true;
        a->createCustomerOpenInvoices = false;
        a->UID = "5A1B:ABPerson";
        a->customerPaymentCategoryId = 65;
        a->supplierInvoiceCategoryId = 66;
        a->addressBookPerson = ContactPerson{};
        return a;
    }, {"ArgumentClass", "VATNumber", "address", "addressBoodUID", "createCustomerAccounts",
        "createSupplierAccounts", "creditorAccount", "customerPaymentCategory", "debitorAccount", "eMail", "fax",
        "firstName", "name", "openCreditInvoiceAccount", "opendDebitInvoiceAccount", "ownerId", "phone",
        "supplierInvoiceCategory"}, {}};
    table["CDeleteObjectParms"] = {[] {
        auto a = std::make_unique<CDeleteObjectParms>();
        // Set to true, yet the text written holds askBeforeDelete = 0, as the deletion test below
        // shows.
        a->withAsking = true;
        a->name = "Old car";
        return a;
    }, {"ArgumentClass", "askBeforeDelete", "name"}, {}};
    table["CDragAndDropRelocationArgument"] = {[] {
        auto a = std::make_unique<CDragAndDropRelocationArgument>();
        a->idDroppedObject = 40;
        a->idReceivingObject = 41;
        // fourCC builds each type code from four characters; the two codes differ, so swapping
        // dropped and receiving types would show in the text.
        a->droppedObjectType = fourCC("ExpT");
        a->receivingObjectType = fourCC("MxpT");
        return a;
    }, {"ArgumentClass", "droppedObjectId", "droppedObjectType", "name", "receivingObjectId",
        "receivingObjectType"}, {}};
    table["CTransactionArguments"] = {[] {
        auto a = std::make_unique<CTransactionArguments>();
        a->mTransactionDictionary = Dictionary{
            {"TransactionName", "Rent; March"},
            {"TransactionDate", 20240301},
            {"TransacionAmount", 950.25},
            {"FromList", Array{Dictionary{{"AccountId", 4}, {"Amount", 950.25}}}},
        };
        return a;
    }, {"ArgumentClass", "TransactionDetails"}, {}};
    table["ImportTransactionArguments"] = {[] {
        auto a = std::make_unique<ImportTransactionArguments>();
        a->name = "ACME PAYROLL";
        a->transactionDescription = "Salary 03/2024";
        a->valueDate = 20240328;
        a->amount = 3100.4;
        a->currencyId = 1;
        a->fromAccountId = 2;
        a->toAccountId = 4;
        a->expenseTypeId = 7;
        a->unbalanced = true;
        a->transactionType = 1;
        a->debitLines = {{2, 0, 3100.4}};
        a->creditLines = {{4, 0, 3000.3}, {9, 3, 100.1}};
        a->categoryLines = {{7, 0, 3000.3}, {8, 0, -0.1}};
        return a;
    }, {"ArgumentClass", "ImportedAmount", "ImportedCreditLines", "ImportedCurrencyId", "ImportedDebitLines",
        "ImportedDescription", "ImportedFromAccountId", "ImportedName", "ImportedReasonCodeId",
        "ImportedReasonCodeLines", "ImportedToAccountId", "ImportedTransactionType", "ImportedUnbalancedIndicator",
        "ImpportedDate"}, {}};
    table["BuySellSharesParameters"] = {[] {
        auto a = std::make_unique<BuySellSharesParameters>();
        a->price = 41.5;
        a->commission = 9.9;
        a->quantity = 12;
        a->totalValue = 507.9;
        a->fromAccountId = 4;
        a->commissionAccountId = 3;
        a->description = "Buy ACME";
        a->updateRateInd = false;
        a->transactionDate = 20240312;
        a->isBuyInd = true;
        return a;
    }, {"ArgumentClass", "commission", "commissionAccountId", "fromAccountId", "isBuyInd", "name", "quantity",
        "totalValue", "transactionDate", "unitPrice", "updateSharePriceInd"}, {}};
    table["RegisterDividendParameters"] = {[] {
        auto a = std::make_unique<RegisterDividendParameters>();
        a->transactionDate = 20240520;
        a->dividend = 36.0;
        a->tax = 9.49;
        a->fromAccountId = 2;
        a->toAccountId = 4;
        a->forAccountId = 30;
        a->taxesAccountId = 3;
        a->taxesCategoryId = 8;
        a->description = "Dividend ACME";
        return a;
    }, {"ArgumentClass", "dividendAmount", "forCategoryId", "fromAccountId", "name", "taxAmount",
        "taxesAccountId", "taxesCategoryId", "toAccountId", "transactionDate"}, {}};
    table["SimpleTransactionArguments"] = {[] {
        // The date and our account go in through the constructor and the rest through setters; the
        // key list checks that both kinds end up written.
        auto a = std::make_unique<SimpleTransactionArguments>(20240315, 4);
        a->setActionToPerform(3);
        a->setName("Bakery");
        // Quotes and a comma inside the description check that the text form carries them and
        // reads them back unchanged.
        a->setDescription("Bread, \"rolls\"");
        a->setAmount(-12.5);
        a->setOtherAccountId(21);
        a->setReasonId(1);
        return a;
    }, {"ActionToPerform", "ArgumentClass", "OtherAccountId", "OurAccountId", "ReasonCodeId", "TransactionAmount",
        "TransactionDate", "TransactionDescription", "TransactionName"}, {}};
    // The budget classes journal their values, so that a crash loses none.
    table["ModifyBudgetDetailArguments"] = {[] {
        // These values go in only through the constructor; the same seven leading values recur in
        // the next two budget samples, which add two and then four more.
        return std::make_unique<ModifyBudgetDetailArguments>(1.5, 2.0, 3.0, 4.0, "Car", true, 5);
    }, {"ArgumentClass", "budgetComment", "budgetFrom", "budgetTo", "budgetXFrom", "budgetXTo", "doNotUpdate",
        "zeroBasedMonth"}, {}};
    table["ModifyBudgetXRefArguments"] = {[] {
        return std::make_unique<ModifyBudgetXRefArguments>(1.5, 2.0, 3.0, 4.0, "Car", true, 5, 2, 4);
    }, {"ArgumentClass", "budgetComment", "budgetFrom", "budgetTo", "budgetXFrom", "budgetXTo", "doNotUpdate",
        "zeroBasedMonth", "zeroBasedMonthFrom", "zeroBasedMonthTo"}, {}};
    table["NewBudgetXRefArguments"] = {[] {
        return std::make_unique<NewBudgetXRefArguments>(1.5, 2.0, 3.0, 4.0, "Car", true, 5, 2, 4, 7, 8);
    }, {"ArgumentClass", "accountId", "budgetComment", "budgetFrom", "budgetTo", "budgetXFrom", "budgetXTo",
        "doNotUpdate", "expenseTypeId", "zeroBasedMonth", "zeroBasedMonthFrom", "zeroBasedMonthTo"}, {}};
    table["TransferBudgetXRefArguments"] = {[] {
        return std::make_unique<TransferBudgetXRefArguments>(50.25, 3, 7, 8, 9);
    }, {"ArgumentClass", "expenseTypeId", "fromAccountId", "toAccountId", "transferAmount", "zeroBasedPeriod"}, {}};
    table["DeleteBudgetXRefArguments"] = {[] { return std::make_unique<DeleteBudgetXRefArguments>(12); },
                                          {"ArgumentClass", "budgetId"}, {}};
    table["ModifyBudgetHeaderArguments"] = {[] {
        return std::make_unique<ModifyBudgetHeaderArguments>("Home", "Plan", true);
    }, {"ArgumentClass", "budgetComment", "budgetName", "doNotUpdate"}, {}};
    table["BookSettingArguments"] = {[] {
        auto a = std::make_unique<BookSettingArguments>();
        a->name = "CurrentYearStart";
        a->value = 4;
        return a;
    }, {"ArgumentClass", "ObjectName", "value"}, {}};
    table["NewBudgetArguments"] = {[] {
        auto a = std::make_unique<NewBudgetArguments>();
        a->name = "Plan";
        a->comment = "Next year";
        a->base = 1;
        // baseMonth is a date number in the same year, month, day form.
        a->baseMonth = 20240101;
        a->period = 0;
        a->nrOfYears = 0;
        a->nrOfMonths = 0;
        a->baseBudgetId = 12;
        return a;
    }, {"ArgumentClass", "ObjectName", "base", "baseBudgetId", "baseMonth", "comment", "nrOfMonths", "nrOfYears",
        "period"}, {}};
    table["TransactionLinkArguments"] = {[] {
        auto a = std::make_unique<TransactionLinkArguments>();
        a->name = "Card payment";
        a->linkedId = 41;
        a->linkedName = "Dinner";
        a->periodStart = 20081001;
        a->periodEnd = 20081231;
        return a;
    }, {"ArgumentClass", "ObjectName", "linkedId", "linkedName", "periodEnd", "periodStart"}, {}};
    table["ObjectStateArguments"] = {[] {
        auto a = std::make_unique<ObjectStateArguments>();
        a->name = "Bread";
        a->status = 9;
        a->isCreditCard = true;
        return a;
    }, {"ArgumentClass", "ObjectName", "isCreditCard", "status"}, {}};
    return table;
}

TEST(ArgumentClasses, EveryClassWritesItsKeysAndReadsItsValuesBack)
{
    // samples() builds a fresh table, and each entry's make is run once below.
    const std::map<std::string, Sample> table = samples();
    // Walks the registry rather than the table, so a class that is registered without a sample
    // fails here instead of going untested.
    for (const std::string& name : ArgumentClassRegistry::shared().classNames()) {
        SCOPED_TRACE(name);
        const auto found = table.find(name);
        ASSERT_NE(found, table.end()) << "no sample of a registered class";
        const Sample& sample = found->second;
        // The written object is the one every following check compares against.
        const std::unique_ptr<CArgumentAncestor> written = sample.make();
        EXPECT_EQ(written->argumentClass(), name);
        // The full key list checks that each field was written under its own key and that nothing
        // extra was written.
        EXPECT_EQ(keysOf(*written), sample.keys);

        const std::string text = written->toText();
        // The class name must appear in the text in exactly this form.
        EXPECT_NE(text.find("ArgumentClass = " + name + ";"), std::string::npos) << text;
        const std::unique_ptr<CArgumentAncestor> read = CArgumentAncestor::fromText(text);
        // A class marked readsBack false must be refused by fromText; no sample in the table is so
        // marked, so this branch is not taken as the table stands.
        if (!sample.readsBack) {
            EXPECT_EQ(read, nullptr) << text;
            continue;
        }
        ASSERT_NE(read, nullptr) << text;
        // The object read back must report the same class it was written as.
        EXPECT_EQ(read->argumentClass(), name);
        // Every value read back writes the same text again.
        EXPECT_EQ(read->toText(), sample.textAfterReading.empty() ? text : sample.textAfterReading);
        // And the text reads whole: every key is one the class reads, every value of its kind.
        ArgumentTextCheck check;
        // The text must read as a whole object before the check is asked whether it is damaged.
        ASSERT_NE(CArgumentAncestor::fromText(text), nullptr);
        // nullopt means the check found no damage in the text.
        EXPECT_EQ(check.damage(text), std::nullopt) << text;
    }
    // The reverse direction: each sample must name a registered class, so the table and the
    // registry hold the same names.
    for (const auto& entry : table)
        EXPECT_TRUE(ArgumentClassRegistry::shared().contains(entry.first)) << entry.first;
}

TEST(ArgumentClasses, ReadsTheTextsTheJournalHolds)
{
    // idKey -1 marks a new account that has no id yet, as the later test checks for each class of
    // this kind.
    const std::string account =
        R"({ArgumentClass = AccountArguments; accountTypeId = 1; idKey = -1; name = "Savings account"; })";
    AccountArguments newAccount;
    newAccount.name = "Savings account";
    newAccount.accountTypeId = 1;
    // The written text lists ArgumentClass first and the other keys in ascending order, matching
    // the journal's text exactly.
    EXPECT_EQ(newAccount.toText(), account);
    const auto readAccount = readBack<AccountArguments>(account);
    ASSERT_TRUE(readAccount);
    EXPECT_EQ(readAccount->idKey, -1);
    EXPECT_EQ(readAccount->accountTypeId, 1);
    EXPECT_EQ(readAccount->name, "Savings account");
    // A key the text lacks reads back as no value, not as zero.
    EXPECT_EQ(readAccount->currencyId, std::nullopt);

    // Dropping account 15 on account type 3.
    const std::string drop = "{ArgumentClass = CDragAndDropRelocationArgument; droppedObjectId = 15; "
                             "droppedObjectType = AcnT; name = \"Drag&Drop\"; receivingObjectId = 3; "
                             "receivingObjectType = AccT; }";
    CDragAndDropRelocationArgument move;
    move.idDroppedObject = 15;
    move.droppedObjectType = fourCC("AcnT");
    move.idReceivingObject = 3;
    move.receivingObjectType = fourCC("AccT");
    EXPECT_EQ(move.toText(), drop);
    const auto readMove = readBack<CDragAndDropRelocationArgument>(drop);
    ASSERT_TRUE(readMove);
    EXPECT_EQ(readMove->idDroppedObject, 15);
    EXPECT_EQ(readMove->droppedObjectType, fourCC("AcnT"));
    EXPECT_EQ(readMove->idReceivingObject, 3);
    EXPECT_EQ(readMove->receivingObjectType, fourCC("AccT"));

    CurrencyRateParameters rate;
    rate.quantity = 1;
    rate.factor = 0.9187;
    rate.dateStart = 20090315;
    // The name "Rate Change" also comes from the class, and the other currency's symbol, left
    // unset, is not written at all.
    EXPECT_EQ(rate.toText(),
              "{ArgumentClass = CurrencyRateParameters; name = \"Rate Change\"; quantity = 1; rate = 0.9187; "
              "startDate = 20090315; }");
}

// A journal entry whose date names no day the books hold is damaged, also
// when cutting the number to 32 bits would leave a day (2^32 + 20261211).
TEST(ArgumentClasses, AJournalDateOutsideTheYearsTheBooksHoldIsDamage)
{
    // Each pair is the startDate written and whether the text should pass the check; 0 passes, and
    // 20266121, read as year, month and day, has month 61.
    for (const auto& [date, whole] : std::vector<std::pair<std::string, bool>>{
             {"20090315", true}, {"0", true}, {"4315228507", false}, {"999991211", false}, {"20266121", false}}) {
        const std::string text = "{ArgumentClass = CurrencyRateParameters; name = \"Rate Change\"; quantity = 1; "
                                 "rate = 0.9187; startDate = " + date + "; }";
        ArgumentTextCheck check;
        // Every one of these dates still reads, so fromText accepts the text and only the check
        // calls it damaged.
        ASSERT_NE(CArgumentAncestor::fromText(text), nullptr) << date;
        EXPECT_EQ(check.damage(text) == std::nullopt, whole) << date;
    }
}

TEST(ArgumentClasses, NewObjectsWithoutIdWriteMinusOne)
{
    const struct {
        std::unique_ptr<CArgumentAncestor> object;
        // key is the name under which each class writes its id; CAcoWArguments writes it as
        // ownerId.
        const char* key;
    } cases[] = {
        {std::make_unique<AccountArguments>(), "idKey"},
        {std::make_unique<CategoryParameters>(), "idKey"},
        {std::make_unique<CategoryGroupParameters>(), "idKey"},
        {std::make_unique<CAcoWArguments>(), "ownerId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object->argumentClass());
        // The new object's id is already -1 in its dictionary form, before any text is written.
        EXPECT_EQ((*c.object->toDictionary().asDictionary())[c.key], Value(-1));
        const auto read = CArgumentAncestor::fromText(c.object->toText());
        ASSERT_NE(read, nullptr);
        // Written and read back, the id is still -1 when read through the base class's id helper.
        EXPECT_EQ(CArgumentAncestor::getObjectIdAsNumberFromDictionary(*read->toDictionary().asDictionary(), c.key),
                  -1);
    }
    // For CAcoWArguments the -1 written as ownerId reads back into idKey.
    EXPECT_EQ(readBack<CAcoWArguments>(CAcoWArguments().toText())->idKey, -1);
}

TEST(ArgumentClasses, ValuesLeftOutReadBackAbsentOrAsTheirStandIns)
{
    // A sender that leaves a value out still makes a text that reads back.
    CurrencyArguments currency;
    // With nothing set, only the class and the action (0) are written; every value left unset is
    // left out of the text.
    EXPECT_EQ(currency.toText(), "{ArgumentClass = CurrencyArguments; action = 0; }");
    // Reading that short text back must still build the object, leaving its unset values empty.
    const auto readCurrency = readBack<CurrencyArguments>(currency.toText());
    ASSERT_TRUE(readCurrency);
    EXPECT_EQ(readCurrency->symbol, std::nullopt);
    EXPECT_EQ(readCurrency->conversionFactor, std::nullopt);

    // Categories and groups without colour come back opaque white; a missing
    // percentage stays missing, a text one is its number.
    const auto category = readBack<CategoryParameters>("{ArgumentClass = CategoryParameters; idKey = 3; }");
    ASSERT_TRUE(category);
    // A missing colour reads back as Colour::white() rather than as no value.
    EXPECT_EQ(category->mColor, Colour::white());
    EXPECT_EQ(category->mTaxDeductiblePct, std::nullopt);
    // A percentage written as the text "7.5" reads back as the number 7.5.
    EXPECT_EQ(readBack<CategoryParameters>("{ArgumentClass = CategoryParameters; taxDecuctiblePct = \"7.5\"; }")
                  ->mTaxDeductiblePct,
              7.5);
    EXPECT_EQ(readBack<CategoryGroupParameters>("{ArgumentClass = CategoryGroupParameters; }")->mColor,
              Colour::white());

    // Plain scalars: the action's low 8 bits; missing ids and type codes.
    EXPECT_EQ(readBack<CurrencyArguments>("{ArgumentClass = CurrencyArguments; action = 258; }")->actionToPerform, 2);
    const auto move = readBack<CDragAndDropRelocationArgument>("{ArgumentClass = CDragAndDropRelocationArgument; "
                                                               "droppedObjectType = Acn; }");
    ASSERT_TRUE(move);
    // The missing droppedObjectId reads back as kMissingId.
    EXPECT_EQ(move->idDroppedObject, CArgumentAncestor::kMissingId);
    // "Acn" has three characters, not four, so it reads back as type code 0.
    EXPECT_EQ(move->droppedObjectType, 0u);
}

TEST(ArgumentClasses, OwnerIsNamedByItsAddressBookIdWhenItHasNoName)
{
    CAcoWArguments nameless;
    // Without a name or a UID the owner writes no name key at all.
    EXPECT_FALSE(nameless.toDictionary().asDictionary()->contains("name"));

    CAcoWArguments person;
    person.UID = "5A1B:ABPerson";
    const std::string text = person.toText();
    // With no name set, the UID is written unquoted as the name, and it reads back into both name
    // and UID.
    EXPECT_NE(text.find("name = 5A1B:ABPerson;"), std::string::npos) << text;
    const auto read = readBack<CAcoWArguments>(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "5A1B:ABPerson");
    EXPECT_EQ(read->UID, "5A1B:ABPerson");
}

TEST(ArgumentClasses, DeletionsNeverAskWhenReplayed)
{
    CDeleteObjectParms deletion;
    deletion.withAsking = true;
    // Although withAsking is true, the text writes askBeforeDelete = 0, and the unset name is
    // written as -.
    EXPECT_EQ(deletion.toText(), "{ArgumentClass = CDeleteObjectParms; askBeforeDelete = 0; name = -; }");
    CDeleteObjectParms replayed;
    replayed.withAsking = true;
    // Reading into an object that was set to ask leaves withAsking without a value, so a replayed
    // deletion does not ask.
    EXPECT_TRUE(replayed.recoverFromString(deletion.toText()));
    EXPECT_EQ(replayed.withAsking, std::nullopt);
    EXPECT_EQ(replayed.name, "-");
}

TEST(ArgumentClasses, FlagsReadBackAsWholeNumbers)
{
    ImportTransactionArguments line;
    line.amount = -20.0;
    const std::string lineText = line.toText();
    // An unset flag is written as 0, while an unset name is not written at all.
    EXPECT_NE(lineText.find("ImportedUnbalancedIndicator = 0;"), std::string::npos) << lineText;
    EXPECT_EQ(lineText.find("ImportedName"), std::string::npos) << lineText;
    const auto readLine = readBack<ImportTransactionArguments>(
        "{ArgumentClass = ImportTransactionArguments; ImportedUnbalancedIndicator = 7; }");
    ASSERT_TRUE(readLine);
    EXPECT_TRUE(readLine->unbalanced);
    // The 0 written for the unset flag reads back as false.
    EXPECT_FALSE(readBack<ImportTransactionArguments>(lineText)->unbalanced);

    BuySellSharesParameters sale;
    sale.isBuyInd = false;
    sale.updateRateInd = true;
    const std::string saleText = sale.toText();
    // Flags are written as the whole numbers 0 and 1, and the fields left unset are not written.
    EXPECT_EQ(saleText, "{ArgumentClass = BuySellSharesParameters; isBuyInd = 0; updateSharePriceInd = 1; }");
    const auto readSale = readBack<BuySellSharesParameters>(saleText);
    ASSERT_TRUE(readSale);
    EXPECT_EQ(readSale->isBuyInd, false);
    EXPECT_EQ(readSale->updateRateInd, true);
}

TEST(ArgumentClasses, TransactionDictionaryComesBackWithItsNumbersAsTexts)
{
    CTransactionArguments transaction;
    transaction.mTransactionDictionary =
        Dictionary{{"mDate", 20240301}, {"Name", "Rent"}, {"lines", Array{Dictionary{{"amount", 950.25}}}}};
    const auto read = readBack<CTransactionArguments>(transaction.toText());
    // Both the object and its dictionary must be present before the dictionary is compared.
    ASSERT_TRUE(read && read->mTransactionDictionary);
    // Numbers in the dictionary come back as texts, at the top level and inside the nested array:
    // 20240301 becomes "20240301" and 950.25 becomes "950.25".
    EXPECT_EQ(*read->mTransactionDictionary,
              (Dictionary{{"mDate", "20240301"}, {"Name", "Rent"}, {"lines", Array{Dictionary{{"amount", "950.25"}}}}}));

    // Without its dictionary the text is refused silently, and the object keeps what it held.
    std::vector<std::string> log;
    // Captures the developer log for this scope so that the test can check below that no refusal
    // was logged.
    ScopedDeveloperLogCapture capture([&](const std::string& line) { log.push_back(line); });
    // Three refusals: no TransactionDetails key, a value that is no dictionary, and a dictionary
    // cut off at its opening brace.
    for (const char* text : {"{ArgumentClass = CTransactionArguments; }",
                             "{ArgumentClass = CTransactionArguments; TransactionDetails = none; }",
                             "{ArgumentClass = CTransactionArguments; TransactionDetails = {"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read->recoverFromString(text));
        // The failed read leaves the dictionary that was read before in place.
        EXPECT_EQ((*read->mTransactionDictionary)["Name"], Value("Rent"));
    }
    EXPECT_TRUE(log.empty());
    // fromText refuses a text that has no dictionary and returns null, so no empty transaction is
    // built.
    EXPECT_EQ(CArgumentAncestor::fromText("{ArgumentClass = CTransactionArguments; }"), nullptr);
}

} // namespace
} // namespace ch::arguments
