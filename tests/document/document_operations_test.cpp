// What the commands with bodies of their own do to the books: currencies,
// accounts, categories and groups made as the sheets describe them, rates and
// transactions announced, deletions confirmed where they must be and
// announced before and after, and the change mark after every change.

#include <gtest/gtest.h>

#include <cmath>

#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CRcrTItem.h"
#include "document/DocumentNotifications.h"
#include "document/GXNonVisual.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/BooksLinkArguments.h"
#include "document/arguments/CAcoWArguments.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CurrencyArguments.h"
#include "document/arguments/ShareTradeArguments.h"
#include "document/commands/CommandJournalReader.h"
#include "commands/recording_operations.h"
#include "document_fixture.h"
#include "sheet_transaction.h"
#include "model/CAccount.h"
#include "model/CAccountOwner.h"
#include "model/CCurrency.h"
#include "model/CCurrencyRate.h"
#include "model/CRecurringTransaction.h"

namespace ch::test {
namespace {

using Names = std::vector<std::string>;

class DocumentOperationsTest : public DocumentTest {
protected:
    int createAccount(const char* name, std::optional<double> balance, std::optional<int> specialType = std::nullopt,
                      ObjectIdT typeId = books::kOwnPropertyType)
    {
        arguments::AccountArguments values(std::nullopt, name, std::nullopt, typeId, books::kEUR, std::nullopt,
                                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, balance);
        values.specialType = specialType;
        return executor().executeCommand(13, nullptr, values);
    }

    // A currency at `factor` euros a unit, through the currency sheet's command.
    std::shared_ptr<CCurRItem> makeCurrency(const char* symbol, const char* description, double factor)
    {
        arguments::CurrencyArguments currency;
        currency.symbol = symbol;
        currency.description = description;
        currency.baseCurrencyId = books::kEUR;
        currency.conversionQuantity = 1;
        currency.conversionFactor = factor;
        EXPECT_EQ(executor().executeCommand(6, nullptr, currency), 1);
        return document->mCurrencyArray().front();
    }
    // The US dollar at 0.5 euro.
    std::shared_ptr<CCurRItem> makeDollar() { return makeCurrency("USD", "US Dollar", 0.5); }
    // The share "ACME" at 50, through the share sheet's command.
    std::shared_ptr<CCurRItem> makeAcme()
    {
        arguments::CShareArguments values;
        values.symbol = "ACME";
        values.description = "Acme Corporation";
        values.conversionQuantity = 1;
        values.conversionFactor = 50.0;
        EXPECT_EQ(executor().executeCommand(8, nullptr, values), 1);
        return document->mShareArray().front();
    }
    // Bought at 50 each from the default account, through the deal sheet's command.
    void buy(const std::shared_ptr<CCurRItem>& share, double quantity)
    {
        arguments::BuySellSharesParameters trade;
        trade.price = 50.0;
        trade.commission = 0.0;
        trade.quantity = quantity;
        trade.totalValue = 50.0 * quantity;
        trade.fromAccountId = books::kDefaultAccount;
        trade.transactionDate = 20090310;
        trade.isBuyInd = true;
        executor().executeCommand(20, share, trade);
    }
    // An own account kept in the currency; its id.
    ObjectIdT makeAccountIn(const CCurRItem& currency, const char* name)
    {
        arguments::AccountArguments values(std::nullopt, name, std::nullopt, books::kOwnPropertyType,
                                           *currency.getId(), std::nullopt, std::nullopt, std::nullopt,
                                           std::nullopt, std::nullopt, std::nullopt);
        return static_cast<ObjectIdT>(executor().executeCommand(13, nullptr, values));
    }

    std::shared_ptr<CTrnSItem> postTransaction(double amount)
    {
        arguments::CTransactionArguments values;
        values.mTransactionDictionary = transactionDictionary(books::kDefaultAccount, books::kExpenseAccount,
                                                              books::kExpenseCategory, amount, 20090310, "Lunch");
        executor().executeCommand(23, nullptr, values);
        return document->mTransactionArray().front();
    }

    std::vector<int> journaledCommands()
    {
        std::vector<int> commands;
        for (const auto& item : readCommandJournalFile(document->journalFileName()).items)
            commands.push_back(item.mCommand);
        return commands;
    }
};

TEST_F(DocumentOperationsTest, NewCurrencyIsAnnouncedUnderItsOwnSpellingWithATodaysRate)
{
    NotificationLog log(document->notificationCenter(), {"CURRENCYCRETEDNOTIFICATION", "CURRENCYCREATEDNOTIFICATION"});
    arguments::CurrencyArguments values;
    values.symbol = "CHF";
    values.description = "Swiss Franc";
    values.baseCurrencyId = books::kEUR;
    values.conversionQuantity = 100;
    values.conversionFactor = 1.1;
    EXPECT_EQ(executor().executeCommand(6, nullptr, values), 1);

    std::shared_ptr<CCurRItem> franc = document->mCurrencyArray().front();
    EXPECT_EQ(franc->mShortName(), "CHF");
    EXPECT_EQ(franc->mDescription(), "Swiss Franc");
    EXPECT_EQ(log.names(), Names{"CURRENCYCRETEDNOTIFICATION"});
    EXPECT_EQ(log.posted[0].objectAs<CCurRItem>(), franc);
    auto* rate = static_cast<CCurrencyRate*>(
        static_cast<CCurrency*>(franc->getSourceItem())->Get_mHistoryList()->ObjectAt(1));
    EXPECT_EQ(rate->Get_mValidFrom(), 20090315);
    EXPECT_EQ(rate->Get_mConversionQuantity(), 100);
    EXPECT_EQ(rate->Get_mConversionFactor(), 1.1);   // kept in double
    EXPECT_TRUE(document->isDocumentEdited());

    // Modifying it marks the document changed as well, and announces nothing.
    document->clearChangeCount();
    values.description = "Franc";
    EXPECT_EQ(executor().executeCommand(7, franc, values), 1);
    EXPECT_EQ(franc->mDescription(), "Franc");
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(log.posted.size(), 1u);
}

TEST_F(DocumentOperationsTest, NewShareComesWithItsAccountsAndFirstPriceAndKeepsItsBaseCurrency)
{
    NotificationLog log(document->notificationCenter(),
                        {"CURRENCYCRETEDNOTIFICATION", "SHAREPRICEMODIFIEDNOTIFICATION"});
    const std::size_t accounts = document->allAccounts().size();
    arguments::CShareArguments values;
    values.symbol = "ACME";
    values.description = "Acme Corporation";
    values.baseCurrencyId = books::kEUR;
    values.conversionQuantity = 1;
    values.conversionFactor = 1234567.89;
    values.comissionPLAccountId = books::kExpenseAccount;
    values.dividendDestinationPropertyAccountId = books::kDefaultAccount;
    EXPECT_EQ(executor().executeCommand(8, nullptr, values), 1);

    ASSERT_EQ(document->mShareArray().size(), 1u);
    std::shared_ptr<CCurRItem> acme = document->mShareArray().front();
    auto* share = static_cast<CCurrency*>(acme->getSourceItem());
    EXPECT_TRUE(acme->isShareType());
    EXPECT_EQ(acme->mShortName(), "ACME");
    EXPECT_EQ(acme->mDescription(), "Acme Corporation");
    EXPECT_EQ(acme->mComissionAccountId(), books::kExpenseAccount);
    EXPECT_EQ(acme->mDividentAccountIdTo(), books::kDefaultAccount);
    EXPECT_EQ(document->allAccounts().size(), accounts + 2);   // portfolio and result accounts
    EXPECT_NE(document->getAccountForId(share->Get_mPortfolioAccountId()), nullptr);
    auto* price = static_cast<CCurrencyRate*>(share->Get_mHistoryList()->ObjectAt(1));
    EXPECT_EQ(price->Get_mValidFrom(), 20090315);
    EXPECT_EQ(price->Get_mConversionFactor(), 1234567.89);   // not rounded to single precision
    EXPECT_EQ(log.names(), Names{"SHAREPRICEMODIFIEDNOTIFICATION"});
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(journaledCommands(), std::vector<int>{8});

    // A modification keeps the base currency the share was made in.
    values.baseCurrencyId = 99;
    values.description = "Acme Corp.";
    EXPECT_EQ(executor().executeCommand(9, acme, values), 1);
    EXPECT_EQ(acme->mDescription(), "Acme Corp.");
    EXPECT_EQ(acme->mBaseCurrency(), books::kEUR);
}

// A share's portfolio account does not go by itself (every later trade of
// the share would be refused): the refusal names the share; the share's own
// deletion takes the account and its trades along.
TEST_F(DocumentOperationsTest, ASharesPortfolioAccountGoesOnlyWithItsShare)
{
    std::shared_ptr<CCurRItem> acme = makeAcme();
    buy(acme, 10);
    const std::shared_ptr<CAcnTItem> portfolio = acme->portfolioAccount();
    ASSERT_NE(portfolio, nullptr);
    const ObjectIdT portfolioId = portfolio->getSourceItem()->Get_Id();

    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // and its bookings
    EXPECT_FALSE(document->deleteObject(portfolio, true));
    EXPECT_EQ(environment.alerts().numbers(), (std::vector<long>{226, 336}));
    EXPECT_NE(environment.alerts().records().back().alert.message.find("ACME"), std::string::npos);
    EXPECT_NE(document->getAccountForId(portfolioId), nullptr);
    buy(acme, 5);
    EXPECT_DOUBLE_EQ(acme->numberOfShares(), 15.0) << "a later trade is booked";

    // A template naming the account stops the share's deletion before any
    // transaction is told it goes.
    arguments::CTransactionArguments monthly;
    monthly.mTransactionDictionary = transactionDictionary(portfolioId, books::kDefaultAccount,
                                                           books::kExpenseCategory, 30.0, 20090310, "Monthly");
    monthly.mTransactionDictionary->set(std::string(recurring_key::kRecurringType),
                                        static_cast<long>(recurring_type::kMonthly));
    executor().executeCommand(25, nullptr, monthly);
    ASSERT_EQ(document->mRecurringTransactionArray().size(), 1u);
    document->fileSaved();
    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // and its bookings
    {
        NotificationLog told(document->notificationCenter(), {GXCTransactionWillBeDeletedNotification});
        EXPECT_FALSE(document->deleteObject(acme, true));
        EXPECT_TRUE(told.posted.empty());
    }
    EXPECT_EQ(environment.alerts().numbers(), (std::vector<long>{226, 261, 237}));
    EXPECT_NE(document->getAccountForId(portfolioId), nullptr);
    EXPECT_NE(acme->portfolioAccount(), nullptr);
    EXPECT_FALSE(document->isDocumentEdited());
    ASSERT_EQ(document->mRecurringTransactionArray().size(), 1u);
    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    EXPECT_TRUE(document->deleteObject(document->mRecurringTransactionArray().front(), true));

    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // and its bookings
    EXPECT_TRUE(document->deleteObject(acme, true));
    EXPECT_EQ(environment.alerts().numbers(), (std::vector<long>{226, 261}));
    EXPECT_TRUE(document->mShareArray().empty());
    EXPECT_EQ(document->getAccountForId(portfolioId), nullptr);
    EXPECT_TRUE(document->mTransactionArray().empty()) << "the trades went with the holding";
    EXPECT_TRUE(document->isDocumentEdited());
}

// New transactions are made in the input currency: while the settings name
// it, its deletion is refused, so that none is ever made in a currency that
// is gone; once another is chosen, it may go.
TEST_F(DocumentOperationsTest, TheInputCurrencyGoesOnlyOnceTheSettingsNameAnother)
{
    std::shared_ptr<CCurRItem> dollar = makeDollar();
    const ObjectIdT dollarId = *dollar->getId();
    auto inputCurrency = [&](ObjectIdT id) {
        arguments::BookSettingArguments values;
        values.name = "InputCurrency";
        values.value = id;
        executor().executeCommand(kBookSettingCommand, nullptr, values);
        CNonVisual* named = nullptr;
        EXPECT_EQ(document->accounting()->Get_InputCurrency(named), id);
    };
    inputCurrency(dollarId);
    document->fileSaved();

    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    EXPECT_FALSE(document->deleteObject(dollar, true));
    EXPECT_EQ(environment.alerts().numbers(), (std::vector<long>{226, 233}));
    EXPECT_NE(document->accounting()->mCurrencyList->GetValueForId(dollarId), nullptr);
    EXPECT_FALSE(document->isDocumentEdited());

    inputCurrency(books::kEUR);
    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    EXPECT_TRUE(document->deleteObject(dollar, true));
    EXPECT_EQ(document->accounting()->mCurrencyList->GetValueForId(dollarId), nullptr);
}

TEST_F(DocumentOperationsTest, NewAccountsTakeTheirBalanceAndCreditCardsJoinTheirList)
{
    NotificationLog log(document->notificationCenter(), {"ACCOUNTCREATED"});
    const std::size_t transactions = root().mTransactionList->GetCount();
    int plain = createAccount("Wallet", 0.0);
    EXPECT_EQ(root().mTransactionList->GetCount(), transactions);
    EXPECT_EQ(document->getAccountForId(plain)->Get_mBalance(), 0.0);
    EXPECT_TRUE(document->isDocumentEdited());

    int funded = createAccount("Savings", 120.0);
    EXPECT_EQ(document->getAccountForId(funded)->Get_mBalance(), 120.0);

    int card = createAccount("Visa", std::nullopt, 1, books::kDebtType);
    ASSERT_EQ(document->mCreditCardArray().size(), 1u);
    EXPECT_EQ(document->mCreditCardArray()[0]->getId(), card);
    EXPECT_EQ(log.posted.size(), 3u);
    EXPECT_EQ(log.posted[2].objectAs<CAcnTItem>()->getId(), card);
}

TEST_F(DocumentOperationsTest, NewCategoriesAndGroupsTakeTheirDefaultsAndColours)
{
    NotificationLog log(document->notificationCenter(), {"CATEGORYTYPECREATED", "CATEGORYCREATED"});
    arguments::CategoryGroupParameters garden;
    garden.name = "Garden";
    garden.mColor = Colour{1.0, 0.5, 0.0, 1.0};
    const int gardenId = executor().executeCommand(17, nullptr, garden);
    CMasterExpenseType* group = document->getMasterExpenseTypeForId(gardenId);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Get_mParentId(), gardenId);   // its own parent: a top-level group
    EXPECT_EQ(group->Get_Color(), (RGBColor{65535, 32767, 0}));

    arguments::CategoryParameters seeds;
    seeds.name = "Seeds";
    seeds.mParentId = gardenId;
    const int seedsId = executor().executeCommand(15, nullptr, seeds);
    ASSERT_GT(seedsId, 0);
    EXPECT_EQ(document->getExpenseTypeForId(seedsId)->Get_mTaxDeductiblePct(), 100.0);
    seeds.mTaxDeductiblePct = 50.0;
    EXPECT_EQ(document->getExpenseTypeForId(executor().executeCommand(15, nullptr, seeds))->Get_mTaxDeductiblePct(),
              50.0);
    EXPECT_EQ(log.names(), (Names{"CATEGORYTYPECREATED", "CATEGORYCREATED", "CATEGORYCREATED"}));
}

TEST_F(DocumentOperationsTest, TransactionsAreMadeUpdatedAndPostedWithTheirAnnouncements)
{
    NotificationLog log(document->notificationCenter(),
                        {"TRANSACTIONCREATED", "TRANSACTIONWILLBEMODIFIED", "TRANSACTIONMODIFIED",
                         "TRANSACTIONLINKEDNOTIFICATION", "SHAREPRICEMODIFIEDNOTIFICATION"});
    std::shared_ptr<CTrnSItem> lunch = postTransaction(12.5);
    EXPECT_EQ(document->mTransactionArray().size(), 1u);   // once, at the top
    EXPECT_TRUE(document->mUnlinkedTransactionArray().empty());
    EXPECT_EQ(lunch->getName(), "Lunch");

    arguments::CTransactionArguments changed;
    changed.mTransactionDictionary = transactionDictionary(books::kDefaultAccount, books::kExpenseAccount,
                                                           books::kExpenseCategory, 14.0, 20090310, "Dinner");
    EXPECT_EQ(executor().executeCommand(24, lunch, changed), -1);
    EXPECT_EQ(lunch->getName(), "Dinner");
    EXPECT_EQ(lunch->mTotalAmount(), 14.0);

    executor().executeCommand(25, nullptr, changed);
    ASSERT_EQ(document->mRecurringTransactionArray().size(), 1u);
    EXPECT_EQ(root().mRecurringList->GetCount(), 1u);

    // An unlinked transaction is posted by command 29.
    root().UnlinkTrans(static_cast<CTransaction*>(lunch->getSourceItem()));
    document->mUnlinkedTransactionArray().push_back(lunch);
    EXPECT_EQ(executor().executeCommand(29, lunch), -1);
    EXPECT_FALSE(lunch->isUnlinked());
    EXPECT_TRUE(document->mUnlinkedTransactionArray().empty());

    executor().executeCommand(18, document->getHomeCurrency(), arguments::CurrencyRateParameters());
    EXPECT_EQ(log.names(), (Names{"TRANSACTIONCREATED", "TRANSACTIONWILLBEMODIFIED", "TRANSACTIONMODIFIED",
                                  "TRANSACTIONCREATED", "TRANSACTIONLINKEDNOTIFICATION",
                                  "SHAREPRICEMODIFIEDNOTIFICATION"}));
}

TEST_F(DocumentOperationsTest, APostedTransactionIsConfirmedBeforeItsDeletionIsJournaled)
{
    std::shared_ptr<CTrnSItem> lunch = postTransaction(12.5);
    const std::string key = lunch->calculateKey();
    NotificationLog log(document->notificationCenter(), {"TRANSACTIONWILLBEDELETED", "TRANSACTIONDELETED"});

    environment.alerts().scriptAnswer(AlertAnswer::Default);   // Cancel
    EXPECT_FALSE(document->deleteObject(lunch, true));
    EXPECT_NE(lunch->getSourceItem(), nullptr);
    EXPECT_EQ(journaledCommands(), std::vector<int>{23});
    EXPECT_TRUE(log.posted.empty());

    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    EXPECT_TRUE(document->deleteObject(lunch, true));
    EXPECT_EQ(lunch->getSourceItem(), nullptr);
    EXPECT_TRUE(document->mTransactionArray().empty());
    EXPECT_EQ(journaledCommands(), (std::vector<int>{23, 28}));
    EXPECT_EQ(environment.alerts().numbers(), (std::vector<long>{226, 226}));
    ASSERT_EQ(log.names(), (Names{"TRANSACTIONWILLBEDELETED", "TRANSACTIONDELETED"}));
    EXPECT_EQ(log.posted[0].objectAs<CTrnSItem>(), lunch);
    EXPECT_EQ(*log.posted[1].objectKey(), key);
    // The journaled deletion will not ask when it is replayed.
    const auto entries = readCommandJournalFile(document->journalFileName()).items;
    EXPECT_NE(entries.back().mParameters->find("askBeforeDelete = 0"), std::string::npos);

    // An item whose object is gone: error 268, nothing sent.
    EXPECT_FALSE(document->deleteObject(lunch, true));
    EXPECT_EQ(environment.alerts().numbers().back(), 268);
    EXPECT_EQ(journaledCommands().size(), 2u);
}

TEST_F(DocumentOperationsTest, PaymentsKeepTheirLinkWhenTheModelRefusesTheDeletion)
{
    std::shared_ptr<CTrnSItem> invoice = postTransaction(100.0);
    std::shared_ptr<CTrnSItem> payment = postTransaction(40.0);
    payment->setMReferenceObjectId(invoice->getId());
    auto reference = [&] { return payment->mReferenceObjectId().value_or(0); };
    ASSERT_EQ(reference(), *invoice->getId());

    const ObjectStatusT posted = invoice->getSourceItem()->Get_ObjectStatus();
    invoice->getSourceItem()->Put_Status(status::kBlocked);
    EXPECT_FALSE(document->deleteObject(invoice, false));
    EXPECT_NE(invoice->getSourceItem(), nullptr);
    EXPECT_EQ(reference(), *invoice->getId());   // still linked

    invoice->getSourceItem()->Put_Status(posted);
    EXPECT_TRUE(document->deleteObject(invoice, false));
    EXPECT_EQ(reference(), 0);
}

// A share's deal refers to the share, numbered apart from the transactions:
// the transaction that has the share's number is not paid by the deal.
TEST_F(DocumentOperationsTest, AShareDealPaysNothingOfTheTransactionThatHasTheSharesNumber)
{
    std::shared_ptr<CCurRItem> acme = makeAcme();
    buy(acme, 2);
    std::shared_ptr<CTrnSItem> deal = document->mTransactionArray().front();

    // Money into the account the deal was paid from, until one booking has
    // the share's number.
    std::shared_ptr<CTrnSItem> namesake;
    for (int i = 0; i < 500 && !namesake; ++i) {
        arguments::CTransactionArguments income;
        income.mTransactionDictionary = transactionDictionary(books::kIncomeAccount, books::kDefaultAccount,
                                                              books::kIncomeCategory, 300.0, 20090311, "Salary");
        executor().executeCommand(23, nullptr, income);
        if (document->mTransactionArray().front()->getId() == acme->getId())
            namesake = document->mTransactionArray().front();
    }
    ASSERT_NE(namesake, nullptr);
    EXPECT_EQ(namesake->unaccountedForAmount(), std::optional<double>(kNoLinkedTransactionMarker));
    EXPECT_FALSE(namesake->hasPayments());
    EXPECT_EQ(deal->isLinkedToTransactionAsPayment(), std::nullopt);
}

// A split typed in dollars and booked: each line is converted and rounded on
// its own, and the categories must still come to what the accounts moved, to
// the cent, or the profit and loss and the net worth part by it; the amounts
// typed stay as typed. Checked by its sheet, these amounts left the
// categories a cent short: their sum fell just below its cents in binary
// (17.15 as 17.1499...). Booked as sent, unchecked (1.74, 9.14), the booking
// itself converts the lines again and must give the categories that cent.
TEST_F(DocumentOperationsTest, ASplitTypedInAnotherCurrencyBooksCategoriesThatComeToTheSidesToTheCent)
{
    std::shared_ptr<CCurRItem> dollar = makeDollar();
    arguments::CategoryParameters extra;
    extra.name = "Extra";
    extra.mParentId = document->getExpenseTypeForId(books::kIncomeCategory)->Get_mMasterType();
    const int second = executor().executeCommand(15, nullptr, extra);
    ASSERT_GT(second, 0);
    document->mPreference()->setMInputCurrency(*dollar->getId());
    for (bool checked : {true, false})
        for (double amount : {34.30, 39.48, 75.74, 144.19, 276.28, 1.74, 9.14}) {
            Dictionary sent = sheetTransactionDictionary(*document, books::kIncomeAccount, books::kDefaultAccount,
                                                         books::kIncomeCategory, amount, 20090310, "Split", second, 0.1);
            if (checked) {
                std::shared_ptr<CTrnSItem> sheet = document->makeEmptyTransactionOfType(transaction_type::kOther);
                sheet->initWithDictionaryRepresentation(sent);
                ASSERT_TRUE(sheet->validate()) << amount;
                sent = sheet->dictionaryRepresentation();
            }
            arguments::CTransactionArguments values;
            values.mTransactionDictionary = sent;
            executor().executeCommand(23, nullptr, values);
            std::shared_ptr<CTrnSItem> booked = document->mTransactionArray().front();
            double moved = 0.0, categories = 0.0, typed = 0.0;
            for (const auto& line : booked->mToList()) moved += line->getLocalAmount().value_or(0.0);
            for (const auto& line : booked->mForList()) {
                categories += line->getLocalAmount().value_or(0.0);
                typed += line->getForeignAmount().value_or(0.0);
            }
            EXPECT_NEAR(categories, moved, 0.001) << amount << (checked ? " checked" : " as sent");
            EXPECT_NEAR(typed, amount, 0.001) << amount << (checked ? " checked" : " as sent");
        }
}

// Another home currency converts every line: what is left to pay of an
// invoice follows at once, as it would after reading the books again.
TEST_F(DocumentOperationsTest, AnotherHomeCurrencyRefiguresWhatIsLeftToPay)
{
    const ObjectIdT usd = *makeDollar()->getId();

    auto book = [&](ObjectIdT from, ObjectIdT to, double amount) {
        arguments::CTransactionArguments values;
        values.mTransactionDictionary =
            transactionDictionary(from, to, books::kIncomeCategory, amount, 20090310, "Invoice");
        executor().executeCommand(23, nullptr, values);
        return document->mTransactionArray().front();
    };
    std::shared_ptr<CTrnSItem> invoice = book(books::kIncomeAccount, books::kDefaultAccount, 100.0);
    std::shared_ptr<CTrnSItem> payment = book(books::kDefaultAccount, books::kExpenseAccount, 70.0);
    payment->setMReferenceObjectId(invoice->getId());
    ASSERT_NEAR(invoice->unaccountedForAmount().value_or(0.0), 30.0, 1e-9);

    document->mPreference()->setMHomeCurrency(usd);
    ASSERT_NEAR(payment->mFromList()[0]->getLocalAmount().value_or(0.0), 140.0, 1e-9);
    EXPECT_NEAR(invoice->unaccountedForAmount().value_or(0.0), 60.0, 1e-9);
}

// 50 euros transferred to a dollars account at 0.50 euro a dollar: 100
// dollars. A rate of 0.40 is given later for its day (today's stays 0.50, so
// the account's value does not move). Dollars made the home currency, the
// dollars line converted at the rate of its date was worth 125 dollars where
// the account held 100: the account booked a remainder of rounding, and
// deleting the booking took 125 dollars off it. The line is worth its 100
// dollars, the euros line takes the difference, the booking okayed
// unchanged stays as it is, and deleted it takes off what it put on.
TEST_F(DocumentOperationsTest, AnotherHomeCurrencyLeavesALineOnAnAccountKeptInItWorthItsAmount)
{
    constexpr ObjectIdT kTransferCategory = 3;
    std::shared_ptr<CCurRItem> usd = makeDollar();
    const ObjectIdT dollars = makeAccountIn(*usd, "Dollars");
    auto* held = document->getAccountForId(dollars);
    auto* euros = document->getAccountForId(books::kDefaultAccount);
    const double eurosBefore = euros->Get_mBalance();
    arguments::CTransactionArguments booking;
    booking.mTransactionDictionary =
        transactionDictionary(books::kDefaultAccount, dollars, kTransferCategory, 50.0, 20090201, "Change");
    executor().executeCommand(23, nullptr, booking);
    std::shared_ptr<CTrnSItem> change = document->mTransactionArray().front();
    ASSERT_NEAR(held->Get_mBalance(), 100.0, 1e-9);
    arguments::CurrencyRateParameters rate;
    rate.quantity = 1;
    rate.factor = 0.4;
    rate.dateStart = 20090201;
    executor().executeCommand(18, usd, rate);
    ASSERT_NEAR(held->Get_mLocalBalance(), 50.0, 1e-9);

    document->mPreference()->setMHomeCurrency(*usd->getId());
    EXPECT_NEAR(held->Get_mBalance(), 100.0, 1e-9);
    EXPECT_NEAR(held->Get_mLocalBalance(), 100.0, 1e-9);
    EXPECT_NEAR(change->mToList()[0]->getLocalAmount().value_or(0.0), 100.0, 1e-9);
    for (const auto& transaction : document->mTransactionArray())
        EXPECT_NE(transaction->getName(), "Rounding Errors");

    auto values = [&] {
        std::vector<double> all;
        for (const auto& lines : {change->mFromList(), change->mToList(), change->mForList()})
            for (const auto& line : lines) all.push_back(line->getLocalAmount().value_or(0.0));
        return all;
    };
    const std::vector<double> booked = values();
    arguments::CTransactionArguments unchanged;
    unchanged.mTransactionDictionary = change->dictionaryRepresentation();
    executor().executeCommand(24, change, unchanged);
    EXPECT_EQ(values(), booked);
    EXPECT_NEAR(held->Get_mBalance(), 100.0, 1e-9);

    EXPECT_TRUE(document->deleteObject(change, false));
    EXPECT_NEAR(held->Get_mBalance(), 0.0, 1e-9);
    EXPECT_NEAR(held->Get_mLocalBalance(), 0.0, 1e-9);
    EXPECT_NEAR(euros->Get_mBalance(), eurosBefore, 1e-9);
}

// A pound account's rate difference, booked while the euro was home, is
// 5.00 euros. The dollar made home, the euro changes against it, and the
// euro made home again: the difference came back converted there and back,
// 4.76, where its category line still said 5.00. Its category line typed in
// the home currency is worth its amount again, and its two sides as much.
TEST_F(DocumentOperationsTest, ARateDifferenceComesBackAtWhatItWasBookedForWithItsHomeCurrency)
{
    constexpr ObjectIdT kTransferCategory = 3;
    std::shared_ptr<CCurRItem> usd = makeDollar();
    std::shared_ptr<CCurRItem> gbp = makeCurrency("GBP", "Pound", 1.2);
    ASSERT_EQ(gbp->mShortName(), "GBP");
    const ObjectIdT pounds = makeAccountIn(*gbp, "Pounds");
    arguments::CTransactionArguments booking;
    booking.mTransactionDictionary =
        transactionDictionary(books::kDefaultAccount, pounds, kTransferCategory, 120.0, 20090301, "Change");
    executor().executeCommand(23, nullptr, booking);
    arguments::CurrencyRateParameters rate;
    rate.quantity = 1;
    rate.factor = 1.25;
    rate.dateStart = 20090315;
    executor().executeCommand(18, gbp, rate);
    std::shared_ptr<CTrnSItem> difference = document->mTransactionArray().front();
    ASSERT_EQ(difference->getSourceItem()->Get_ObjectStatus(), status::kBlocked);
    auto values = [&] {
        std::vector<double> all;
        for (const auto& lines : {difference->mFromList(), difference->mToList(), difference->mForList()})
            for (const auto& line : lines) all.push_back(std::fabs(line->getLocalAmount().value_or(0.0)));
        return all;
    };
    ASSERT_EQ(values(), (std::vector<double>{5.0, 5.0, 5.0}));

    document->mPreference()->setMHomeCurrency(*usd->getId());
    std::shared_ptr<CCurRItem> euro;
    for (const auto& currency : document->mCurrencyArray())
        if (currency->getId() == std::optional<ObjectIdT>(books::kEUR)) euro = currency;
    ASSERT_NE(euro, nullptr);
    rate.factor = 2.1;
    executor().executeCommand(18, euro, rate);
    document->mPreference()->setMHomeCurrency(books::kEUR);

    EXPECT_EQ(values(), (std::vector<double>{5.0, 5.0, 5.0}));
}

// A rate given later for the day of a booking is met by a correction of the
// account's home balance; the booking itself, okayed again unchanged on its
// sheet, keeps what it was booked at instead of being converted once more.
TEST_F(DocumentOperationsTest, AForeignBookingOkayedUnchangedKeepsWhatItWasBookedAt)
{
    std::shared_ptr<CCurRItem> usd = makeDollar();
    const ObjectIdT dollars = makeAccountIn(*usd, "Dollars");
    arguments::CTransactionArguments booking;
    booking.mTransactionDictionary =
        transactionDictionary(books::kDefaultAccount, dollars, books::kExpenseCategory, 50.0, 20090315, "Change");
    executor().executeCommand(23, nullptr, booking);
    std::shared_ptr<CTrnSItem> change = document->mTransactionArray().front();
    auto* held = document->getAccountForId(dollars);
    ASSERT_NEAR(held->Get_mBalance(), 100.0, 1e-9);
    ASSERT_NEAR(held->Get_mLocalBalance(), 50.0, 1e-9);

    arguments::CurrencyRateParameters rate;
    rate.quantity = 1;
    rate.factor = 0.6;
    rate.dateStart = 20090315;
    executor().executeCommand(18, usd, rate);
    ASSERT_NEAR(held->Get_mLocalBalance(), 60.0, 1e-9);
    auto* own = document->getAccountForId(books::kDefaultAccount);
    const double ownBefore = own->Get_mLocalBalance();

    arguments::CTransactionArguments unchanged;
    unchanged.mTransactionDictionary = change->dictionaryRepresentation();
    executor().executeCommand(24, change, unchanged);

    EXPECT_NEAR(held->Get_mBalance(), 100.0, 1e-9);
    EXPECT_NEAR(held->Get_mLocalBalance(), 60.0, 1e-9);
    EXPECT_NEAR(change->mToList()[0]->getLocalAmount().value_or(0.0), 50.0, 1e-9);
    EXPECT_NEAR(own->Get_mLocalBalance(), ownBefore, 1e-9);
}

// An emptied foreign account keeps the home remainder its rates left until
// a balance of 0 is typed on its sheet; okayed without one, nothing is booked.
TEST_F(DocumentOperationsTest, AnAccountSheetBooksAHomeRemainderAwayOnlyWhenZeroIsTyped)
{
    std::shared_ptr<CCurRItem> usd = makeDollar();
    const ObjectIdT id = makeAccountIn(*usd, "Dollars");
    auto book = [&](ObjectIdT from, ObjectIdT to, double amount, DateT date) {
        arguments::CTransactionArguments booking;
        booking.mTransactionDictionary =
            transactionDictionary(from, to, books::kExpenseCategory, amount, date, "Change");
        executor().executeCommand(23, nullptr, booking);
    };
    book(books::kDefaultAccount, id, 50.0, 20090310);   // 100 USD
    arguments::CurrencyRateParameters rate;
    rate.quantity = 1;
    rate.factor = 0.6;
    rate.dateStart = 20090312;
    executor().executeCommand(18, usd, rate);
    book(id, books::kDefaultAccount, 60.0, 20090313);   // the 100 USD out
    CAccount* dollars = document->getAccountForId(id);
    ASSERT_NEAR(dollars->Get_mBalance(), 0.0, 1e-9);
    // The line typed in euros takes the rate difference of today's rate, and
    // the account reads nothing at home: books saved before such a line took
    // one hold the 10.00 its two rates left.
    ASSERT_NEAR(dollars->Get_mLocalBalance(), 0.0, 0.005);
    dollars->Put_mLocalBalance(dollars->Get_mLocalBalance() - 10.0);
    const double remainder = dollars->Get_mLocalBalance();
    ASSERT_GT(std::fabs(remainder), 0.005);
    const std::size_t transactions = document->mTransactionArray().size();

    // The sheet okayed as it came, then with 0 typed as the balance.
    arguments::AccountArguments values(id, "Dollars", std::nullopt, books::kOwnPropertyType, *usd->getId(),
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       std::nullopt);
    executor().executeCommand(12, document->getAccountItemForId(id), values);
    EXPECT_EQ(document->mTransactionArray().size(), transactions);
    EXPECT_EQ(dollars->Get_mLocalBalance(), remainder);

    values.newBalance = 0.0;
    executor().executeCommand(12, document->getAccountItemForId(id), values);
    EXPECT_EQ(document->mTransactionArray().size(), transactions + 1);
    EXPECT_NEAR(dollars->Get_mLocalBalance(), 0.0, 1e-9);
}

TEST_F(DocumentOperationsTest, ACopiedTransactionCanBePastedOnlyWhileItExists)
{
    EXPECT_FALSE(document->hasTransactionToPaste());
    std::shared_ptr<CTrnSItem> lunch = postTransaction(12.5);
    document->copyTransaction(lunch);
    EXPECT_TRUE(document->hasTransactionToPaste());
    EXPECT_EQ(document->transactionToPaste(), lunch);

    ASSERT_TRUE(document->deleteObject(lunch, false));
    EXPECT_FALSE(document->hasTransactionToPaste());
    EXPECT_EQ(document->transactionToPaste(), nullptr);
}

TEST_F(DocumentOperationsTest, AVATRateIsConfirmedBeforeItsDeletionIsJournaled)
{
    class Rate : public GXNonVisual {
    public:
        std::string objectType() const override { return "VatR"; }
        std::optional<ObjectIdT> idKey() const override { return 2; }
    };
    auto rate = std::make_shared<Rate>();
    holdVATRates({rate});

    environment.alerts().scriptAnswer(AlertAnswer::Default);   // Cancel
    EXPECT_FALSE(document->deleteVATRate(rate, true));
    EXPECT_TRUE(journaledCommands().empty());

    // The business bookkeeping takes the rate out of the books.
    OperationRecorder recorder;
    document->operations().business = std::make_unique<RecordingBusiness>(recorder);
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    document->deleteVATRate(rate, true);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"performDeleteVATRate"});
    const auto entries = readCommandJournalFile(document->journalFileName()).items;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mCommand, 37);
    EXPECT_EQ(entries[0].mObject, "VatR2");
    EXPECT_NE(entries[0].mParameters->find("askBeforeDelete = 0"), std::string::npos);
}

TEST_F(DocumentOperationsTest, AnOwnerGoesAfterItsAccountsWithASingleQuestion)
{
    CAccountOwner* anna = root().InsertAccountOwner(-1, std::string_view("Anna"), std::nullopt, std::nullopt,
                                                    std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    std::shared_ptr<CAcoWItem> owner = document->dataItemController().accountOwnerItemForAccountOwner(anna);
    document->mOwnerArray().push_back(owner);
    for (const char* name : {"Anna current", "Anna savings"}) {
        int id = createAccount(name, std::nullopt);
        document->getAccountForId(id)->Put_mAccountOwnerId(anna->Get_Id());
    }
    const std::size_t accounts = root().mAccountList->GetCount();
    NotificationLog log(document->notificationCenter(),
                        {"OWNERWILLBEDELTEDNOTIFICATION", "ACCOUNTWILLBEDELETED", "ACCOUNTDELETED",
                         "OWNERDELETEDNOTIFICATION"});
    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    document->clearChangeCount();
    EXPECT_TRUE(document->deleteObject(owner, true));
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{226});
    EXPECT_EQ(log.names(), (Names{"OWNERWILLBEDELTEDNOTIFICATION", "ACCOUNTWILLBEDELETED", "ACCOUNTDELETED",
                                  "ACCOUNTWILLBEDELETED", "ACCOUNTDELETED", "OWNERDELETEDNOTIFICATION"}));
    EXPECT_EQ(root().mAccountList->GetCount(), accounts - 2);
    EXPECT_EQ(document->mOwnerArray().size(), 1u);   // "Me" stays
    EXPECT_TRUE(document->isDocumentEdited());
}

// A customer that is also a supplier has four invoice accounts, each named
// after it and held by it; deleting it takes all four, with one question.
TEST_F(DocumentOperationsTest, AnOwnerWithItsFourInvoiceAccountsGoesWithThemAll)
{
    arguments::CAcoWArguments values;
    values.name = "Garage Smith";
    values.createCustomerOpenInvoices = true;
    values.createSupplierOpenInvoices = true;
    const int ownerId = executor().executeCommand(26, nullptr, values);
    ASSERT_GT(ownerId, 0);
    std::shared_ptr<CAcoWItem> owner = document->getAccountOwnerItemForId(ownerId);
    ASSERT_TRUE(owner);
    Names names;
    for (const std::optional<long>& id : {owner->openDebitInvoiceAccount(), owner->debitorAccount(),
                                          owner->openCreditInvoiceAccount(), owner->creditorAccount()}) {
        ASSERT_TRUE(id && *id > 0);
        const std::shared_ptr<CAcnTItem> account = document->getAccountItemForId(static_cast<ObjectIdT>(*id));
        ASSERT_TRUE(account);
        EXPECT_EQ(account->getAccountOwnerId(), std::optional<long>(ownerId));
        names.push_back(account->getName());
    }
    EXPECT_EQ(names, (Names{"Garage Smith:Receivable", "Garage Smith:Sales", "Garage Smith:Payable",
                            "Garage Smith:Purchases"}));

    const std::size_t accounts = root().mAccountList->GetCount();
    environment.alerts().clear();
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
    document->clearChangeCount();
    EXPECT_TRUE(document->deleteObject(owner, true));
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{226}) << "no account refused to go";
    EXPECT_EQ(document->getAccountOwnerItemForId(ownerId), nullptr);
    EXPECT_EQ(root().mAccountList->GetCount(), accounts - 4);
    for (const auto& account : document->allAccounts())
        EXPECT_NE(account->getAccountOwnerId(), std::optional<long>(ownerId)) << account->getName();
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(DocumentOperationsTest, DeclinedOrRefusedDeletionsChangeNothing)
{
    NotificationLog log(document->notificationCenter(), {"CATEGORYWILLBEDELETED", "CATEGORYDELETED"});
    auto category = document->getExpenseTypeItemForId(books::kExpenseCategory);
    environment.alerts().scriptAnswer(AlertAnswer::Default);   // Cancel
    EXPECT_FALSE(document->deleteObject(category, true));
    EXPECT_TRUE(log.posted.empty());
    EXPECT_FALSE(document->isDocumentEdited());

    // A category the books need is refused by the model: announced only before.
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    EXPECT_FALSE(document->deleteObject(category, true));
    EXPECT_EQ(log.names(), Names{"CATEGORYWILLBEDELETED"});
    EXPECT_NE(category->getSourceItem(), nullptr);
    EXPECT_FALSE(document->isDocumentEdited());
}

// A command that changes nothing leaves the books unedited and no entry in
// the journal: closing them would ask to save for nothing.
TEST_F(DocumentOperationsTest, CommandsThatChangeNothingLeaveNoEntryAndTheBooksUnedited)
{
    auto unchangedBy = [&](int command, const CommandTarget& target, const CommandArgument& argument) {
        document->clearChangeCount();
        const std::vector<int> before = journaledCommands();
        executor().executeCommand(command, target, argument);
        EXPECT_FALSE(document->isDocumentEdited()) << "command " << command;
        EXPECT_EQ(journaledCommands(), before) << "command " << command;
    };

    // A card type the account already has; an own account, which the side
    // bar's drop never offers, with the card type or without.
    const auto debt = document->getAccountItemForId(static_cast<ObjectIdT>(createAccount("Visa", 0.0, std::nullopt, books::kDebtType)));
    const auto ownCard = document->getAccountItemForId(static_cast<ObjectIdT>(createAccount("Purse", 0.0, 1)));
    const auto own = document->getAccountItemForId(static_cast<ObjectIdT>(createAccount("Wallet", 0.0)));
    arguments::ObjectStateArguments card;
    card.isCreditCard = true;
    card.name = "Visa";
    executor().executeCommand(kCreditCardCommand, debt, &card);
    ASSERT_TRUE(debt->isCreditCard());
    unchangedBy(kCreditCardCommand, debt, &card);
    card.name = "Purse";
    unchangedBy(kCreditCardCommand, ownCard, &card);
    card.name = "Wallet";
    unchangedBy(kCreditCardCommand, own, &card);
    EXPECT_EQ(own->specialType(), 0);
    EXPECT_FALSE(own->isCreditCard());

    // A card spending linked again to the payment it already refers to.
    std::shared_ptr<CTrnSItem> spending = postTransaction(30.0);
    std::shared_ptr<CTrnSItem> payment = postTransaction(30.0);
    arguments::TransactionLinkArguments link;
    link.name = spending->getName();
    link.linkedId = static_cast<long>(*payment->getId());
    link.linkedName = payment->getName();
    executor().executeCommand(kLinkCardSpendingCommand, spending, &link);
    ASSERT_EQ(spending->mReferenceObjectId().value_or(0), static_cast<long>(*payment->getId()));
    unchangedBy(kLinkCardSpendingCommand, spending, &link);

    // The rate a currency already has, for today or an earlier day: ignored.
    std::shared_ptr<CCurRItem> dollar = makeDollar();
    arguments::CurrencyRateParameters rate;
    rate.quantity = 1;
    rate.factor = 0.5;
    for (long day : {0L, 20081216L}) {
        rate.dateStart = day;
        unchangedBy(18, dollar, rate);
    }
    // Another rate is booked, as before.
    document->clearChangeCount();
    rate.factor = 0.6;
    executor().executeCommand(18, dollar, rate);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(journaledCommands().back(), 18);
}

} // namespace
} // namespace ch::test
