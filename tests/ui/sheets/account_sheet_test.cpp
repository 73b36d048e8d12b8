/*
 * Drives CNewAccountController through its named widgets against a SheetTestDocument and checks
 * three things: the commands the document received, the alert numbers recorded by the
 * BridgeEnvironment, and the model afterwards. Each test opens the one fixture sheet through open,
 * types into outlets, and then clicks OK, Cancel or presses Escape. The same sheet object is
 * reopened between steps, so every step that follows an OK or a Cancel begins with a fresh open.
 * The tests cover creating an account, input checks, amount expressions, modifying, cancelling,
 * the Escape question, and completing an import line.
 */
#include "ui/sheets/CNewAccountController.h"

#include "sheet_test_support.h"
#include "ui/controls/CPopupList.h"

namespace ch::test {
namespace {

class AccountSheetTest : public ::testing::Test {
protected:
    BridgeEnvironment env;
    SheetTestDocument doc;
    CNewAccountController sheet;
    std::vector<int> codes;

    // Adds the test document to whatever parameters the test passes. The ASSERT only ends this
    // helper, not the test, so a sheet that failed to open still leads to later failing checks.
    void open(SheetParameters parameters)
    {
        // The cast stores the entry under the base type SheetDocument* rather than
        // SheetTestDocument*.
        parameters.set(sheet_key::kDocument, static_cast<SheetDocument*>(&doc));
        sheet.openSheet(nullptr, parameters);
        ASSERT_TRUE(sheet.isVisible());
    }
    // Looks the account up in the model root by name; the tests compare the result with nullptr
    // when no account has that name.
    CAccount* accountNamed(const char* name) { return doc.root().GetAccountForName(std::string_view(name)); }
};

// Records each callback the sheet makes as its selector plus a copy of its arguments. A null
// argument pointer is recorded as an empty Dictionary, so calls[i].second can always be indexed.
// It always reports success.
struct Recorder : CallbackReceiver {
    std::vector<std::pair<std::string, Dictionary>> calls;
    bool performCallback(std::string_view selector, const std::shared_ptr<Dictionary>& arguments) override
    {
        calls.push_back({std::string(selector), arguments ? *arguments : Dictionary()});
        return true;
    }
};

// Only the name, description and bank number are typed; the account type comes in as parameter 1.
// Currency and owner are expected to fall back to the books' home currency and "me" owner.
TEST_F(AccountSheetTest, CreatingAnAccountSendsCommand13AndTheModelHasIt)
{
    Recorder receiver;
    open({{std::string(sheet_key::kAccountType), 1L},
          {std::string(sheet_key::kCallbackSelectorName), std::string("setFromAccountId:")},
          {std::string(sheet_key::kCallbackObject), static_cast<CallbackReceiver*>(&receiver)}});
    typeInto(outlet(sheet, "nameField"), "Savings");
    typeInto(outlet(sheet, "descriptionField"), "Rainy days");
    typeInto(outlet(sheet, "bankAccountNumberField"), "123-4567890-12");
    click(sheet, "OKButton");

    EXPECT_FALSE(sheet.isVisible());
    // Exactly one command, and it must be kNewAccount.
    ASSERT_EQ(doc.sentNumbers(), std::vector<int>{command::kNewAccount});
    const auto& args = doc.sent()[0].args<arguments::AccountArguments>();
    EXPECT_EQ(args.name, "Savings");
    EXPECT_EQ(args.accountTypeId, 1);
    EXPECT_EQ(args.currencyId, book_defaults::homeCurrencyId(&doc.root()));
    EXPECT_EQ(args.ownerId, book_defaults::meOwnerId(&doc.root()));
    CAccount* made = accountNamed("Savings");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(doc.getAccountItemForId(made->Get_Id())->getDescription(), "Rainy days");
    EXPECT_EQ(doc.getAccountItemForId(made->Get_Id())->getBankAccountNumber(), "123-4567890-12");
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].first, "setFromAccountId:");
    // The caller learns the new account's id under "NEWKEY", and it must match the id the model
    // assigned.
    EXPECT_EQ(receiver.calls[0].second["NEWKEY"].toLong(), made->Get_Id());
    // One refresh exactly, while the change count only needs to be at least one.
    EXPECT_EQ(doc.refreshes, 1);
    EXPECT_GE(doc.changes, 1);
    EXPECT_TRUE(env.alerts().numbers().empty());
}

TEST_F(AccountSheetTest, BadInputGetsItsMessageAndTheSheetStaysOpenWithTheText)
{
    // An existing "Wallet" makes the lower-case "wallet" row a duplicate.
    doc.addAccount(20, 1, "Wallet");
    struct Case {
        const char* name;
        const char* currency;   // typed into the currency pop-up
        const char* type;       // typed into the account-type pop-up
        long error;
    };
    // By the table, 200 goes with a blank or unknown currency id, 203 with a blank or unknown
    // type, 202 with an empty name and 266 with a taken name.
    const Case cases[] = {
        {"Cash box", "999", "1", 200},     // an id no currency has is no currency
        {"Cash box", "", "1", 200},
        {"Cash box", "EUR", "", 203},
        {"Cash box", "EUR", "77", 203},
        {"", "EUR", "1", 202},
        {"wallet", "EUR", "1", 266},       // names compare without regard to case
    };
    for (const Case& c : cases) {
        open({});
        // Cleared after opening, so only alerts raised by this row's OK are counted.
        env.alerts().clear();
        typeInto(outlet(sheet, "nameField"), c.name);
        typeInto(outlet(sheet, "currencyPopup"), c.currency);
        typeInto(outlet(sheet, "accountTypePopup"), c.type);
        click(sheet, "OKButton");
        // Exactly one alert per row; the streamed texts identify which row failed.
        EXPECT_EQ(env.alerts().numbers(), std::vector<long>{c.error}) << c.name << "/" << c.currency << "/" << c.type;
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(outlet<CPopupList>(sheet, "currencyPopup")->currentText(), c.currency);
        EXPECT_EQ(outlet<QLineEdit>(sheet, "nameField")->text(), c.name);
        // Closes the sheet so the next row's open starts from empty fields.
        sheet.cancelClicked();
    }
    // Across all rows, no command ever reached the document.
    EXPECT_TRUE(doc.sent().empty());
}

// The balance field takes an arithmetic expression. Each rejected text raises exactly one alert
// whose message is the CONVFL string, and the text stays in the field.
TEST_F(AccountSheetTest, BadAmountIsRefusedWithItsTextKept)
{
    open({{std::string(sheet_key::kAccountType), 1L}});
    typeInto(outlet(sheet, "nameField"), "Savings");
    for (const char* text : {"12/0", "abc", "1..2"}) {
        env.alerts().clear();
        typeInto(outlet(sheet, "newBalanceField"), text);
        click(sheet, "OKButton");
        ASSERT_EQ(env.alerts().records().size(), 1u) << text;
        EXPECT_EQ(env.alerts().records()[0].alert.message, localized("CONVFL")) << text;
        EXPECT_EQ(outlet<QLineEdit>(sheet, "newBalanceField")->text(), text);
        EXPECT_TRUE(sheet.isVisible());
    }
    // "100+50*2" must give 300, so multiplication is applied before addition (100+100, not 150*2).
    typeInto(outlet(sheet, "newBalanceField"), "100+50*2");
    click(sheet, "OKButton");
    ASSERT_EQ(doc.sentNumbers(), std::vector<int>{command::kNewAccount});
    EXPECT_EQ(doc.sent()[0].args<arguments::AccountArguments>().newBalance, 300.0);
}

// kDialogAction 2 with kAccountToModify opens the sheet on an existing account and fills its
// fields from it.
TEST_F(AccountSheetTest, ModifyingRenamesTheAccountAndItsOwnNameStaysAccepted)
{
    doc.addAccount(20, 1, "Wallet");
    doc.addAccount(21, 1, "Purse");
    auto wallet = doc.getAccountItemForId(20);
    open({{std::string(sheet_key::kDialogAction), 2L}, {std::string(sheet_key::kAccountToModify), wallet}});
    EXPECT_EQ(outlet<QLineEdit>(sheet, "nameField")->text(), "Wallet");
    // Even with nothing edited, OK sends kModifyAccount aimed at the account item itself.
    click(sheet, "OKButton");   // unchanged, under its own name
    ASSERT_EQ(doc.sentNumbers(), std::vector<int>{command::kModifyAccount});
    EXPECT_EQ(doc.sent()[0].target, wallet);

    // Reopened because the accepted OK closed the sheet.
    open({{std::string(sheet_key::kDialogAction), 2L}, {std::string(sheet_key::kAccountToModify), wallet}});
    typeInto(outlet(sheet, "nameField"), "Purse");
    click(sheet, "OKButton");
    // Another account's name is refused with 266, and the sheet stays open, so the next typed name
    // is tried in the same session.
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{266});
    typeInto(outlet(sheet, "nameField"), "Pocket money");
    click(sheet, "OKButton");
    EXPECT_EQ(doc.sentNumbers(), (std::vector<int>{command::kModifyAccount, command::kModifyAccount}));
    EXPECT_EQ(wallet->getNameOnly(), "Pocket money");
    // Account 20 is the one now found under the new name, proving a rename rather than a new
    // account.
    EXPECT_EQ(doc.root().GetAccountForID(20), accountNamed("Pocket money"));
}

// Cancel after typing must send nothing, leave the name alone and cause no refresh.
TEST_F(AccountSheetTest, CancelChangesNothing)
{
    doc.addAccount(20, 1, "Wallet");
    auto wallet = doc.getAccountItemForId(20);
    open({{std::string(sheet_key::kDialogAction), 2L}, {std::string(sheet_key::kAccountToModify), wallet}});
    typeInto(outlet(sheet, "nameField"), "Changed");
    click(sheet, "CancelButton");
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(doc.sent().empty());
    EXPECT_EQ(wallet->getNameOnly(), "Wallet");
    EXPECT_EQ(doc.refreshes, 0);
}

// Escape cancels at once when nothing was changed; with a typed value it asks
// first, and the default answer keeps the sheet open with the text.
TEST_F(AccountSheetTest, EscapeAsksBeforeDroppingTypedValues)
{
    doc.addAccount(20, 1, "Wallet");
    auto wallet = doc.getAccountItemForId(20);
    // One set of modify parameters reused for each open below.
    const SheetParameters modify{{std::string(sheet_key::kDialogAction), 2L},
                                 {std::string(sheet_key::kAccountToModify), wallet}};
    open(modify);
    QTest::keyClick(outlet(sheet, "nameField"), Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible()) << "nothing typed: closed without a question";
    EXPECT_TRUE(env.alerts().numbers().empty());

    open(modify);
    typeInto(outlet(sheet, "nameField"), "Changed");
    // The answer is scripted before the key press, so the question raised by Escape gets the
    // Default answer.
    env.alerts().scriptAnswer(AlertAnswer::Default);   // No: the person keeps typing
    QTest::keyClick(outlet(sheet, "nameField"), Qt::Key_Escape);
    // Alert 375 is the question, and NO is its default button.
    EXPECT_EQ(env.alerts().numbers(), std::vector<long>{375});
    ASSERT_FALSE(env.alerts().records().empty());
    EXPECT_EQ(env.alerts().records().back().alert.defaultButton, localized("NO"));
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_EQ(outlet<QLineEdit>(sheet, "nameField")->text(), "Changed");

    // The Alternate answer closes the sheet, still without sending any command.
    env.alerts().scriptAnswer(AlertAnswer::Alternate);   // Yes: close without keeping
    QTest::keyClick(outlet(sheet, "nameField"), Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(doc.sent().empty()) << "still a cancel";
    EXPECT_EQ(wallet->getNameOnly(), "Wallet");

    // A value typed back as it was is no change.
    open(modify);
    // Earlier alerts are cleared so the final check sees only what this Escape raises.
    env.alerts().clear();
    // The loaded value retyped unchanged must not trigger the question.
    typeInto(outlet(sheet, "nameField"), "Wallet");
    QTest::keyClick(outlet(sheet, "nameField"), Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(env.alerts().numbers().empty());
}

TEST_F(AccountSheetTest, OnlyAMadeAccountCompletesTheImportLineAndTheCaller)
{
    // One pass where the document accepts and one where it refuses everything. The callbacks are
    // cleared per pass, but importsCompleted is not, so the final count of 1 shows only the
    // accepted pass completed the line.
    for (bool refused : {false, true}) {
        doc.refuseAll = refused;
        doc.callbacks.clear();
        auto line = std::make_shared<FakeImportLine>();
        // The name arrives prefilled through kName, and the type arrives as the text "P&L" instead
        // of an id.
        open({{std::string(sheet_key::kName), std::string(refused ? "Refused" : "Imported")},
              {std::string(sheet_key::kAccountType), std::string("P&L")},
              {std::string(sheet_key::kImportRecord), std::shared_ptr<ImportLine>(line)},
              {std::string(sheet_key::kCallbackSelectorName), std::string("synchronizeTableCallback:")}});
        // A type given this way locks the type pop-up.
        EXPECT_FALSE(outlet(sheet, "accountTypePopup")->isEnabled());
        click(sheet, "OKButton");
        // sent() keeps growing across passes, so back() is this pass's command; "P&L" must resolve
        // to type id 3.
        EXPECT_EQ(doc.sent().back().args<arguments::AccountArguments>().accountTypeId, 3);
        if (refused) {
            // On refusal the import line's other account stays unset and no callback is made.
            EXPECT_EQ(line->other, std::nullopt);
            EXPECT_TRUE(doc.callbacks.empty());
        } else {
            EXPECT_EQ(line->other, accountNamed("Imported")->Get_Id());
            ASSERT_EQ(doc.callbacks.size(), 1u);
            // The callback's "NEWKEY" is the same id written into the import line.
            EXPECT_EQ(doc.callbacks[0].arguments["NEWKEY"].toLong(), *line->other);
        }
    }
    EXPECT_EQ(doc.importsCompleted, 1);
}

} // namespace
} // namespace ch::test
