// The currencies page lists the booking lines of a currency's accounts: each
// amount and running balance says its currency, for they are not the same.

#include <QTableView>
#include <QTest>

#include "app_test_steps.h"
#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "document/MyDocument.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CurrencyArguments.h"
#include "home_currency_steps.h"
#include "platform/core/localized_strings.h"
#include "ui/lists/CV2TransactionTableView.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/lists/ValueTransformers.h"
#include "ui/pages/AccountCategoryPage.h"
#include "ui/pages/GXCurrencyTableViewController.h"
#include "ui/sheets/CCreateTransactionPopupController.h"

namespace ch {
namespace {

using namespace ch::test;

class CurrencyLinesTest : public ApplicationFixture {
protected:
    CurrencyLinesTest() { environment.defaults().set("GXShowNewDocumentAssistant", Value(false)); }

    void today(int year, int month, int day) { environment.clock().set(CalendarDate{year, month, day}, 0); }
    // New euro books on 1 November 2024, with the US dollar at 0.92 euro.
    std::shared_ptr<CCurRItem> euroBooksWithTheDollar()
    {
        today(2024, 11, 1);
        controller.makeNewDocument(false);
        settle();
        return makeCurrency(books(), "USD", "US Dollar", 0.92);
    }

    // The lines of "US Account", its row clicked on the page of Own Property.
    ItemTableModel& usAccountLines()
    {
        auto* page = showPage<AccountCategoryPage>(localized("OwnProperty"), -1);
        EXPECT_NE(page, nullptr);
        ItemTableModel& accounts = *page->upperModel();
        int accountRow = -1;
        for (int row = 0; row < accounts.rowCount(); ++row)
            if (accounts.itemAt(row) && accounts.itemAt(row)->getName() == "US Account") accountRow = row;
        EXPECT_GE(accountRow, 0);
        QTest::mouseClick(page->upperTable()->viewport(), Qt::LeftButton, {},
                          page->upperTable()->visualRect(accounts.index(accountRow, 0)).center());
        settle();
        return dynamic_cast<ItemTableModel&>(*page->lowerTable()->model());
    }

    // The sheet of the opening balance of "US Account", its line double
    // clicked on the account's page; none when it did not open.
    CCreateTransactionPopupController* openingBalanceSheet()
    {
        auto& lines = usAccountLines();
        int opening = -1;
        for (int row = 0; row < lines.rowCount(); ++row)
            if (lines.itemAt(row) && lines.itemAt(row)->getName() == "Opening Balance") opening = row;
        EXPECT_GE(opening, 0);
        if (opening < 0) return nullptr;
        CV2TransactionTableView* table = showPage<AccountCategoryPage>(localized("OwnProperty"), -1)->lowerTable();
        // On the line's description: a click on its status would flag it.
        const QPoint at = table->visualRect(lines.index(opening, table->horizontalHeader()->logicalIndex(2))).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        settle();
        auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        EXPECT_TRUE(sheet && sheet->isVisible());
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    // The category line of the transaction named so, in its own currency.
    std::string categoryAmount(const std::string& name)
    {
        for (const auto& item : books().mTransactionArray())
            if (item->getName() == name && item->mForList().size() == 1)
                return QString::number(item->mForList().front()->getForeignAmount().value_or(0.0), 'f', 2).toStdString();
        return "none";
    }

    // Euro books with a dollar account: a new rate on 15 November books the
    // account's rate difference, a value in euros and no dollar. The dollar made
    // the home currency, the account counts its lines by their dollar values:
    // the rate difference, converted, showed 21.28 dollars the account never
    // held, on every day from the 15th, and a rounding line of -21.28 today put
    // its balance right. Worth nothing in dollars, it goes (its own sheet would
    // refuse a transaction of nothing), and the account's running balance and
    // the balance sheet of every past month read the dollars booked. So too
    // when its status was clicked first: the check mark took the place of its
    // block, and the change no longer knew it for a rate difference (clicked
    // twice, it is flagged).
    void rateDifferenceGoesAtTheChange(int statusClicks)
    {
        const std::shared_ptr<CCurRItem> usd = euroBooksWithTheDollar();
        ASSERT_NE(usd, nullptr);
        const long checking = makeAccount(books(), "Checking", 1, nullptr, 5000.0);
        arguments::AccountArguments held(-1, std::string("US Account"), std::string(), 1, *usd->getId(), std::nullopt,
                                         std::nullopt, std::nullopt, std::nullopt, 100.0, std::nullopt);
        const long dollars = books().commandExecutor().executeCommand(13, nullptr, held);
        const long shop = makeAccount(books(), "Corner Shop", 3);
        ASSERT_GT(dollars, 0);
        bookTransaction(books(), checking, dollars, 3, 920.0, "To dollars", 20241105);   // 1,000.00 USD
        today(2024, 11, 15);
        arguments::CurrencyRateParameters rate;
        rate.quantity = 1;
        rate.factor = 0.94;
        rate.dateStart = 20241115;
        books().commandExecutor().executeCommand(18, usd, rate);   // +20.00 EUR
        today(2024, 12, 5);
        bookTransaction(books(), dollars, shop, makeExpenseCategory(books(), "Groceries"), 9.40, "Groceries",
                        20241205);   // 10.00 USD
        CAccount* account = books().getAccountForId(dollars);
        ASSERT_NEAR(account->Get_mBalance(), 990.0, 1e-9);
        ASSERT_NEAR(account->Get_mLocalBalance(), 930.6, 1e-9);
        const std::string difference = localized("currencyFluctuations") + "USD";

        for (int click = 0; click < statusClicks; ++click) {
            // A click on the status of its line on the account's page.
            auto& lines = usAccountLines();
            int row = -1;
            for (int at = 0; at < lines.rowCount(); ++at)
                if (lines.itemAt(at) && lines.itemAt(at)->getName() == difference) row = at;
            ASSERT_GE(row, 0);
            CV2TransactionTableView* table = showPage<AccountCategoryPage>(localized("OwnProperty"), -1)->lowerTable();
            const QPoint at = table->visualRect(lines.index(row, table->horizontalHeader()->logicalIndex(0))).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
            settle();
            for (const auto& item : books().mTransactionArray())
                if (item->getName() == difference) {
                    EXPECT_EQ(item->objectStatus(), click == 0 ? 9 : 7);
                }
        }

        today(2024, 12, 20);
        chooseHomeCurrency(frame(), "USD");
        ASSERT_EQ(books().getHomeCurrency()->getId(), usd->getId());
        EXPECT_NEAR(account->Get_mBalance(), 990.0, 1e-9);
        EXPECT_NEAR(account->Get_mLocalBalance(), 990.0, 1e-9);

        // The account's lines, with their running balance.
        auto& lines = usAccountLines();
        std::vector<std::pair<std::string, QString>> shown;
        for (int row = 0; row < lines.rowCount(); ++row) {
            const auto line = std::dynamic_pointer_cast<CDebetItem>(lines.itemAt(row));
            if (line && line->accountObject() == account)
                shown.emplace_back(line->getName(), lines.data(lines.index(row, lines.columnOf("balance"))).toString());
        }
        auto balanceAfter = [&](const std::string& name) {
            for (const auto& [line, balance] : shown)
                if (line == name) return balance;
            ADD_FAILURE() << "no line " << name;
            return QString();
        };
        EXPECT_TRUE(balanceAfter("To dollars").startsWith(amountTTransformer(1000.0))) << balanceAfter("To dollars").toStdString();
        EXPECT_TRUE(balanceAfter("Groceries").startsWith(amountTTransformer(990.0))) << balanceAfter("Groceries").toStdString();
        for (const auto& [line, balance] : shown) {
            EXPECT_NE(line, "Rounding Errors") << balance.toStdString();
            EXPECT_NE(line, difference) << balance.toStdString();
        }

        // The balance sheet of December, November, October and September.
        const std::vector<std::string> months =
            monthlyReportLine(frame(), report_tag::kBalanceSheet, "US Account", "DETAIL");
        EXPECT_EQ(months, (std::vector<std::string>{"990.00", "1,000.00", "0.00", "0.00"}));

        // Saved, closed and opened again, the account and its months read the same.
        booksPath = folder.filePath("Dollars.books");
        saveAndReopen();
        CAccount* reopened = books().getAccountForId(dollars);
        ASSERT_NE(reopened, nullptr);
        EXPECT_NEAR(reopened->Get_mBalance(), 990.0, 1e-9);
        EXPECT_NEAR(reopened->Get_mLocalBalance(), 990.0, 1e-9);
        EXPECT_EQ(monthlyReportLine(frame(), report_tag::kBalanceSheet, "US Account", "DETAIL"), months);
    }
};

TEST_F(CurrencyLinesTest, TheLinesOfACurrencySayTheCurrencyOfTheirAmountAndBalance)
{
    controller.makeNewDocument(false);
    settle();
    arguments::CurrencyArguments dollar;
    dollar.actionToPerform = 1;
    dollar.symbol = "USD";
    dollar.description = "US dollar";
    dollar.conversionQuantity = 1;
    dollar.conversionFactor = 0.5;
    books().commandExecutor().executeCommand(6, nullptr, dollar);
    std::shared_ptr<CCurRItem> usd;
    for (const auto& currency : books().mCurrencyArray())
        if (currency->mShortName() == "USD") usd = currency;
    ASSERT_NE(usd, nullptr);
    arguments::AccountArguments account(-1, std::string("Dollar Account"), std::string(), 1, *usd->getId(),
                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, 100.0, std::nullopt);
    const long dollars = books().commandExecutor().executeCommand(13, nullptr, account);
    const long shop = makeAccount(books(), "Shop", 3);
    ASSERT_GT(dollars, 0);
    bookTransaction(books(), dollars, shop, makeExpenseCategory(books(), "Travel"), 20.0, "Taxi", 20250805);

    auto* page = showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
    ASSERT_NE(page, nullptr);
    const std::optional<std::size_t> row = page->controller().arrangedRowOf(usd.get());
    ASSERT_TRUE(row);
    const QModelIndex index = page->tableModel()->index(int(*row), 0);
    QTest::mouseClick(page->table()->viewport(), Qt::LeftButton, {}, page->table()->visualRect(index).center());
    settle();
    auto& lines = *static_cast<ItemTableModel*>(page->transactionTableView()->model());
    ASSERT_GE(lines.rowCount(), 1);
    const QString amount = lines.data(lines.index(0, lines.columnOf("amount"))).toString();
    const QString balance = lines.data(lines.index(0, lines.columnOf("balance"))).toString();
    EXPECT_TRUE(amount.endsWith(QStringLiteral(" EUR"))) << amount.toStdString();
    EXPECT_TRUE(balance.endsWith(QStringLiteral(" USD"))) << balance.toStdString();
}

TEST_F(CurrencyLinesTest, ARateDifferenceIsWorthNothingInAnAccountKeptInTheNewHomeCurrency)
{
    rateDifferenceGoesAtTheChange(0);
}

TEST_F(CurrencyLinesTest, ARateDifferenceCheckedIsWorthNothingInAnAccountKeptInTheNewHomeCurrency)
{
    rateDifferenceGoesAtTheChange(1);
}

TEST_F(CurrencyLinesTest, ARateDifferenceFlaggedIsWorthNothingInAnAccountKeptInTheNewHomeCurrency)
{
    rateDifferenceGoesAtTheChange(2);
}

// Euro books with the dollar at 0.03 euro, a dollar account opened
// overdrawn by 100.01 USD, worth 3.00 EUR. The opening balance's category
// line reads the 100.01 typed, with the sign its category shows it by, and
// okayed unchanged in its sheet it stays so. (Shown below 0, the line kept
// the amount converted back from its 3.00 euros: 100.00.)
TEST_F(CurrencyLinesTest, AForeignOpeningBalanceBooksOnItsCategoryTheAmountTyped)
{
    today(2024, 11, 1);
    controller.makeNewDocument(false);
    settle();
    const std::shared_ptr<CCurRItem> usd = makeCurrency(books(), "USD", "US Dollar", 0.03);
    ASSERT_NE(usd, nullptr);
    arguments::AccountArguments held(-1, std::string("US Account"), std::string(), 1, *usd->getId(), std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, -100.01);
    ASSERT_GT(books().commandExecutor().executeCommand(13, nullptr, held), 0);
    const std::string typed = categoryAmount("Opening Balance");
    EXPECT_TRUE(typed == "100.01" || typed == "-100.01") << typed;

    CCreateTransactionPopupController* sheet = openingBalanceSheet();
    ASSERT_NE(sheet, nullptr);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible());
    EXPECT_EQ(categoryAmount("Opening Balance"), typed);
}

// Euro books, a dollar account opened with 100.00 USD; its opening balance
// retyped in its sheet as 90.00 EUR, which the account counts at the rate of
// its day, and a new dollar rate from that day on. The opening balance is the
// program's own booking, but it keeps an amount a person typed: the dollars
// made home, the account read the euros converted at the new rate on every
// day since, and a rounding line today put its balance right.
TEST_F(CurrencyLinesTest, AnOpeningBalanceRetypedInEurosKeepsWhatItsDollarAccountCountedWhenDollarsAreHome)
{
    const std::shared_ptr<CCurRItem> usd = euroBooksWithTheDollar();
    ASSERT_NE(usd, nullptr);
    arguments::AccountArguments held(-1, std::string("US Account"), std::string(), 1, *usd->getId(), std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, 100.0);
    const long dollars = books().commandExecutor().executeCommand(13, nullptr, held);
    ASSERT_GT(dollars, 0);
    CAccount* account = books().getAccountForId(dollars);

    today(2024, 11, 10);
    CCreateTransactionPopupController* sheet = openingBalanceSheet();
    ASSERT_NE(sheet, nullptr);
    typeInto(outlet(*sheet, "mAmountField"), "90.00");
    QTest::keyClick(outlet(*sheet, "mAmountField"), Qt::Key_Tab);
    auto* currency = outlet<QComboBox>(*sheet, "mCurrencyField");
    ASSERT_NE(currency, nullptr);
    QString euro;
    for (int i = 0; i < currency->count(); ++i)
        if (currency->itemText(i).contains(QStringLiteral("EUR"))) euro = currency->itemText(i);
    clickPopupEntry(currency, euro);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible());
    const double counted = account->Get_mBalance();
    ASSERT_NEAR(counted, 97.83, 1e-9);

    today(2024, 11, 15);
    arguments::CurrencyRateParameters rate;
    rate.quantity = 1;
    rate.factor = 0.94;
    rate.dateStart = 20241101;
    books().commandExecutor().executeCommand(18, usd, rate);
    ASSERT_NEAR(account->Get_mBalance(), counted, 1e-9);

    today(2024, 12, 20);
    chooseHomeCurrency(frame(), "USD");
    ASSERT_EQ(books().getHomeCurrency()->getId(), usd->getId());
    EXPECT_NEAR(account->Get_mBalance(), counted, 1e-9);
    EXPECT_NEAR(account->Get_mLocalBalance(), counted, 1e-9);
    auto& after = usAccountLines();
    for (int row = 0; row < after.rowCount(); ++row)
        EXPECT_NE(after.itemAt(row) ? after.itemAt(row)->getName() : std::string(), "Rounding Errors");
    const std::vector<std::string> months{"97.83", "97.83", "0.00", "0.00"};
    EXPECT_EQ(monthlyReportLine(frame(), report_tag::kBalanceSheet, "US Account", "DETAIL"), months);

    booksPath = folder.filePath("Opened.books");
    saveAndReopen();
    EXPECT_NEAR(books().getAccountForId(dollars)->Get_mLocalBalance(), counted, 1e-9);
    EXPECT_EQ(monthlyReportLine(frame(), report_tag::kBalanceSheet, "US Account", "DETAIL"), months);
}

} // namespace
} // namespace ch
