// A household's euro books with a dollar account, the home currency made
// dollars and euros again through the settings window: every past month's
// balance sheet, profit and loss and expense overview reads as before, the
// corrections the first change booked go with the second, and the reports
// tab follows each change without being asked.

#include <algorithm>
#include <fstream>

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "analysis/ReportChoices.h"
#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "cut_and_paste_steps.h"
#include "document/MyDocument.h"
#include "home_currency_steps.h"
#include "home_currency_window_steps.h"
#include "qif_steps.h"
#include "import/views/CImportedTransactionArrayController.h"
#include "import/views/ImportPage.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "platform/core/localized_strings.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CAmountField.h"
#include "ui/pages/GXCurrencyTableViewController.h"
#include "ui/sheets/CCreateRecurringTrnsPopupController.h"
#include "ui/sheets/CTransactionDetailTableView.h"
#include "ui/lists/GXTableAncestor.h"
#include "ui/lists/ItemTableModel.h"

namespace ch {
namespace {

using namespace ch::test;

class HomeCurrencyRoundTripTest : public QifSteps<HomeCurrencyWindowSteps> {
protected:
    void today(int year, int month, int day) { environment.clock().set(CalendarDate{year, month, day}, 0); }

    // Euro books from 2 September 2024: a checking account of 15,000.00 EUR
    // and a US account opened with 1,000.00 USD when a dollar cost 0.90
    // euro; 500 USD bought for 450.00 EUR in October, books for 40 USD
    // (36.00), a new rate of 0.92 from 15 November (a rate difference of
    // +29.20), groceries for 10 USD (9.20); today is 20 December.
    void householdBooks()
    {
        today(2024, 9, 2);
        controller.makeNewDocument(false);
        settle();
        const std::shared_ptr<CCurRItem> usd = makeCurrency(books(), "USD", "US Dollar", 0.90);
        ASSERT_NE(usd, nullptr);
        const long checking = makeAccount(books(), "Checking", 1, nullptr, 15000.0);
        dollars = makeAccountIn(books(), *usd->getId(), "US Account", 1, 1000.0);
        ASSERT_GT(dollars, 0);
        const long shop = makeAccount(books(), "Shop", 3);
        const long reading = makeExpenseCategory(books(), "Books");
        const long food = makeExpenseCategory(books(), "Groceries");
        today(2024, 10, 5);
        bookTransaction(books(), checking, dollars, 3, 450.0, "To dollars", 20241005);
        today(2024, 10, 12);
        bookTransaction(books(), dollars, shop, reading, 36.0, "Books", 20241012);
        today(2024, 11, 15);
        addCurrencyRate(books(), usd, 0.92, 20241115);
        today(2024, 11, 20);
        bookTransaction(books(), dollars, shop, food, 9.20, "Groceries", 20241120);
        today(2024, 12, 20);
        CAccount* account = books().getAccountForId(dollars);
        ASSERT_NEAR(account->Get_mBalance(), 1450.0, 1e-9);
        ASSERT_NEAR(account->Get_mLocalBalance(), 1334.0, 1e-9);
    }

    // The balance sheet, profit and loss and expense overview of December
    // and the three months before, as the reports tab shows them.
    std::vector<std::vector<DumpedLine>> reports()
    {
        std::vector<std::vector<DumpedLine>> all;
        for (int report : {report_tag::kBalanceSheet, report_tag::kProfitAndLoss, report_tag::kExpenseOverview})
            all.push_back(monthlyReport(frame(), report));
        return all;
    }

    // After a crash the journal's replay, and the books saved and opened
    // again, read every figure as now and the reports as `expected`.
    void expectTheSameAfterACrashAndReopening(const std::vector<std::vector<DumpedLine>>& expected)
    {
        CutAndPasteSteps::expectTheSameAfterACrashAndReopening([this] { return reports(); }, expected);
    }

    static std::vector<std::string> lineOf(const std::vector<DumpedLine>& report, const std::string& title)
    {
        for (const DumpedLine& line : report)
            if (line.title == title && line.style == "DETAIL") return line.values;
        return {};
    }

    // The amount and currency of each row of the name on the transactions page.
    std::vector<std::string> listed(const std::string& name)
    {
        frame().showMainTab("V2");
        choose("TRANSBUTTON");
        auto* page = dynamic_cast<GXTransactionViewController*>(frame().sideBarController().currentController());
        if (!page) return {};
        ItemTableModel& rows = *page->tableModel(Tab::Transactions);
        std::vector<std::string> found;
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.itemAt(row) && rows.itemAt(row)->getName() == name)
                found.push_back(rows.data(rows.index(row, rows.columnOf("amount"))).toString().toStdString() + " " +
                                rows.data(rows.index(row, rows.columnOf("currency"))).toString().toStdString());
        return found;
    }

    // The transaction's sheet, opened with Modify from the transactions page.
    CCreateTransactionPopupController* modify(const std::string& name)
    {
        if (!selectTransaction(name)) return nullptr;
        choose(localizedText("MODIFYMENUITEM"));
        auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    // Euro books of 2026 with the dollar at 0.90 euro from 1 January and
    // 0.92 from 1 June, entered in the rate table on their days: a checking
    // account of 5,000.00 EUR, a US account opened with 1,000.00 USD (900.00
    // EUR), a restaurant and an employer; today is 20 June.
    void booksOf2026()
    {
        today(2026, 1, 1);
        controller.makeNewDocument(false);
        settle();
        usd = makeCurrency(books(), "USD", "US Dollar", 0.90);
        ASSERT_NE(usd, nullptr);
        makeAccount(books(), "Checking", 1, nullptr, 5000.0);
        dollars = makeAccountIn(books(), *usd->getId(), "US Account", 1, 1000.0);
        ASSERT_GT(dollars, 0);
        makeAccount(books(), "Diner", 3);
        makeAccount(books(), "Employer", 3);
        makeExpenseCategory(books(), "Restaurant");
        today(2026, 6, 1);
        rateFrom(0.92, 20260601);
        today(2026, 6, 20);
    }

    void rateFrom(double factor, long date, const std::shared_ptr<CCurRItem>& currency = nullptr)
    {
        addCurrencyRate(books(), currency ? currency : usd, factor, date);
    }

    // The dollar's rate and its first day typed in the rate sheet.
    void rateInTheSheet(const char* factor, const char* from) { CutAndPasteSteps::rateInTheSheet("USD", factor, from); }

    // The dollar's rate differences listed on the transactions page, in order.
    std::vector<std::string> rateDifferences()
    {
        std::vector<std::string> rows = listed(localized("currencyFluctuations") + "USD");
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Dollars home, where the restaurant's months (or those of the line of
    // the report named) read `inDollars`, then euros again: every report
    // reads as `before`, no "Rounding Errors", the dollar's rate differences
    // `differences`; so after a crash and the journal's replay, and saved and
    // opened again.
    void dollarsAndBackKeep(const std::vector<std::vector<DumpedLine>>& before,
                            const std::vector<std::string>& inDollars, const std::vector<std::string>& differences,
                            int report = report_tag::kExpenseOverview, const std::string& line = "Restaurant")
    {
        chooseHomeCurrency(frame(), "USD");
        EXPECT_EQ(lineOf(monthlyReport(frame(), report), line), inDollars);
        chooseHomeCurrency(frame(), "EUR");
        EXPECT_EQ(reports(), before);
        EXPECT_TRUE(listed("Rounding Errors").empty());
        EXPECT_EQ(rateDifferences(), differences);
        expectTheSameAfterACrashAndReopening(before);
    }

    // The books saved; the share ACME added on the shares page, its row
    // clicked and the sheet of the button named opened for it.
    CPopupWindowAncestor* sheetOfANewShare(const char* button)
    {
        booksPath = folder.filePath("Household.books");
        controller.saveAs(window());
        settle();
        auto* page = showPage<GXCurrencyTableViewController>(localized("SHAREBUTTON"), 1);
        if (!page) return nullptr;
        QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("addAccountButton"), Qt::LeftButton);
        settle();
        CPopupWindowAncestor* share = window().books().lastSheet();
        if (!share || !share->isVisible()) return nullptr;
        typeInto(outlet(*share, "symbolField"), "ACME");
        typeInto(outlet(*share, "fullNameField"), "Acme Corporation");
        click(*share, "OKButton");
        settle();
        ItemTableModel& rows = *page->tableModel();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.data(rows.index(row, rows.columnOf("symbol"))).toString() == QLatin1String("ACME"))
                QTest::mouseClick(page->table()->viewport(), Qt::LeftButton, {},
                                  page->table()->visualRect(rows.index(row, 0)).center());
        settle();
        QTest::mouseClick(page->controlledView()->findChild<QPushButton*>(button), Qt::LeftButton);
        settle();
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        return sheet && sheet->isVisible() && sheet != share ? sheet : nullptr;
    }

    // The entry of the account clicked in the sheet's account pop-up.
    static void pickAccount(QWidget& sheet, const char* popup, const char* account)
    {
        auto* accounts = outlet<QComboBox>(sheet, popup);
        ASSERT_NE(accounts, nullptr) << popup;
        QString entry;
        for (int i = 0; i < accounts->count(); ++i)
            if (accounts->itemText(i).contains(QString::fromUtf8(account))) entry = accounts->itemText(i);
        ASSERT_FALSE(entry.isEmpty()) << account;
        clickPopupEntry(accounts, entry);
    }

    // The reports without this month's figures, which a new rate of today
    // moves.
    static std::vector<std::vector<DumpedLine>> pastMonthsOf(std::vector<std::vector<DumpedLine>> all)
    {
        for (std::vector<DumpedLine>& report : all)
            for (DumpedLine& line : report)
                if (!line.values.empty()) line.values.erase(line.values.begin());
        return all;
    }

    // The rates the currencies page lists for the currency it shows, newest
    // first: first day and factor.
    std::vector<std::string> ratesListed()
    {
        auto* page = showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
        if (!page) return {};
        const QAbstractItemModel* rows = page->rateHistoryTableView()->model();
        std::vector<std::string> found;
        for (int row = 0; row < rows->rowCount(); ++row)
            found.push_back(rows->index(row, 0).data().toString().toStdString() + " " +
                            rows->index(row, 2).data().toString().toStdString());
        return found;
    }

    // Books of 2026 saved, with a dinner of 100.00 USD dated 10 December
    // 2025, before the dollar's first rate, typed in the transaction sheet
    // (92.00 at today's rate).
    void aDinnerBeforeEveryRate()
    {
        booksOf2026();
        booksPath = folder.filePath("Household.books");
        controller.saveAs(window());
        settle();
        typeInTheTransactionSheet("Dinner", "10.12.2025", "100.00", "US Account", "Diner", "Restaurant");
        ASSERT_EQ(transactionsNamed("Dinner"), 1);
    }

    // Dollars made home, and the euro's rate of today typed as 1.25 dollars
    // in the currencies page, over the one the change recorded that day.
    void eurosRateOfTodayTypedWhileDollarsAreHome()
    {
        chooseHomeCurrency(frame(), "USD");
        CutAndPasteSteps::rateInTheSheet("EUR", "1.25", "20.06.2026");
    }

    // Euro books of 2026: the dollar at 0.90 and the franc at 0.80 typed in
    // the currencies page's sheets on 1 January, the dollar's 0.92 from 1 May
    // in its rate sheet, an account kept in francs, and (`withPound`) the
    // pound at 1.15 added on 20 June; saved, and on 20 June rent of 1,000.00
    // CHF dated 10 April typed in the transaction sheet.
    void rentInFrancs(bool withPound)
    {
        today(2026, 1, 1);
        controller.makeNewDocument(false);
        settle();
        currencyInTheSheet("USD", "US Dollar", "0.90");
        currencyInTheSheet("CHF", "Swiss Franc", "0.80");
        const CCurrency* chf = books().getCurrencyForSymbol("CHF");
        ASSERT_NE(chf, nullptr);
        ASSERT_GT(makeAccountIn(books(), chf->Get_Id(), "Franc Account", 1, 0.0), 0);
        makeAccount(books(), "Landlord", 3);
        makeExpenseCategory(books(), "Rent");
        today(2026, 5, 1);
        rateInTheSheet("0.92", "01.05.2026");
        today(2026, 6, 20);
        if (withPound) currencyInTheSheet("GBP", "Pound Sterling", "1.15");
        booksPath = folder.filePath("Household.books");
        controller.saveAs(window());
        settle();
        typeInTheTransactionSheet("Rent", "10.04.2026", "1000.00", "Franc Account", "Landlord", "Rent", "CHF");
        ASSERT_EQ(transactionsNamed("Rent"), 1);
    }

    // Household books; pounds made home, francs made there at 0.80 pounds
    // with rates of 0.78 from 1 October and 0.83 from 15 November 2024,
    // euros home again; an account kept in francs pays a watch of 100.00
    // euros dated 20 October, typed in the transaction sheet.
    void aWatchFromFrancsPricedInPounds()
    {
    householdBooks();
    ASSERT_NE(makeCurrency(books(), "GBP", "Pound Sterling", 1.15), nullptr);
    chooseHomeCurrency(frame(), "GBP");
    const std::shared_ptr<CCurRItem> francs = makeCurrency(books(), "CHF", "Swiss Franc", 0.80);
    ASSERT_NE(francs, nullptr);
    addCurrencyRate(books(), francs, 0.78, 20241001);
    addCurrencyRate(books(), francs, 0.83, 20241115);
    chooseHomeCurrency(frame(), "EUR");
    ASSERT_GT(makeAccountIn(books(), *francs->getId(), "Swiss Account", 1, 1000.0), 0);
    makeAccount(books(), "Watchmaker", 3);
    makeExpenseCategory(books(), "Watches");
    typeInTheTransactionSheet("Watch", "20.10.2024", "100.00", "Swiss Account", "Watchmaker", "Watches", "EUR");
    }

    long dollars = 0;
    std::shared_ptr<CCurRItem> usd;
};

// Dollars made home and euros again: the US account reads 900.00 on 30
// September, 1,314.00 on 31 October and 1,334.00 since, and the profit and
// loss of November keeps its rate difference of 29.20, dated 15 November as
// before. So after a crash and the journal's replay, and saved and opened
// again. Before, the dollar lines came back at today's rate (920.00,
// 1,333.20, ...), the rate difference stayed gone and a "Rounding Errors"
// put today's balance right.
TEST_F(HomeCurrencyRoundTripTest, DollarsAndBackLeaveEveryPastReportAsItWas)
{
    householdBooks();
    const auto before = reports();
    ASSERT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"1,334.00", "1,334.00", "1,314.00", "900.00"}));
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();

    chooseHomeCurrency(frame(), "USD");
    // Kept in dollars, the account reads the dollars it held on every month end.
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kBalanceSheet), "US Account"),
              (std::vector<std::string>{"1,450.00", "1,450.00", "1,460.00", "1,000.00"}));
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(listed("Rounding Errors").empty());
    EXPECT_EQ(listed(localized("currencyFluctuations") + "USD"), std::vector<std::string>{"29.20 EUR"});
    expectTheSameAfterACrashAndReopening(before);
}

// Euro books with a dollar account whose spendings, typed at a dollar for
// a euro, come to a total whose value at the later rate lies on a half
// cent: dollars made home and euros again give that account back its rate
// difference, and after a crash the journal's replay books the same cent.
// Before, the books read again held the account's lines in another order,
// their sum differed in its last bit, and the replay booked a rate
// difference of 10.51 where the live books had 10.50 and a "Rounding
// Errors" of 0.01.
TEST_F(HomeCurrencyRoundTripTest, ARateDifferenceOnAHalfCentIsTheSameAfterACrash)
{
    today(2024, 9, 2);
    controller.makeNewDocument(false);
    settle();
    const std::shared_ptr<CCurRItem> usd = makeCurrency(books(), "USD", "US Dollar", 1.0);
    ASSERT_NE(usd, nullptr);
    dollars = makeAccountIn(books(), *usd->getId(), "US Account", 1, 1000.0);
    ASSERT_GT(dollars, 0);
    const long shop = makeAccount(books(), "Shop", 3);
    const long food = makeExpenseCategory(books(), "Groceries");
    // 1,000.00 - 210.10 = 789.90 dollars, worth 750.405 euros at 0.95.
    for (auto [amount, date] :
         {std::pair{81.21, 20241003L}, std::pair{51.23, 20241010L}, std::pair{71.08, 20241017L}, std::pair{6.58, 20241024L}})
        bookTransaction(books(), dollars, shop, food, amount, "Groceries", date);
    today(2024, 11, 15);
    addCurrencyRate(books(), usd, 0.95, 20241115);
    today(2024, 12, 20);
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();

    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    const std::vector<std::string> books = figures();
    crashAndReplay();
    EXPECT_EQ(figures(), books);
    saveAndReopen();
    EXPECT_EQ(figures(), books);
}

// A dollar made at one euro on the currencies page on 2 September holds
// that rate from its day: the US account opened with 1,000.00 USD that day
// reads 1,000.00 on 30 September before a new rate of 0.95 from 15 November,
// and after dollars made home and euros again. Before, a rate of 1.00 (one
// unit for one) was kept nowhere, so the opening balance, dated before every
// rate, came back at 0.95 and September read 950.00.
TEST_F(HomeCurrencyRoundTripTest, ACurrencyMadeAtOneHoldsThatRateFromItsDay)
{
    today(2024, 9, 2);
    controller.makeNewDocument(false);
    settle();
    currencyInTheSheet("USD", "US Dollar", "1.00");
    ASSERT_FALSE(HasFatalFailure());
    CCurrency* dollar = books().getCurrencyForSymbol("USD");
    ASSERT_NE(dollar, nullptr);
    ASSERT_GT(makeAccountIn(books(), dollar->Get_Id(), "US Account", 1, 1000.0), 0);
    today(2024, 11, 15);
    rateInTheSheet("0.95", "15.11.2024");
    today(2024, 12, 20);
    const auto before = reports();
    ASSERT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"950.00", "950.00", "1,000.00", "1,000.00"}));
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();

    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(listed("Rounding Errors").empty());
    expectTheSameAfterACrashAndReopening(before);
}

// Dollars made home: the checking account, kept in euros, is worth its
// euros at today's rate, and a "Rounding Errors" today says by how much its
// lines converted at the rates of their days differ. Listed and opened in its
// sheet it reads the same amount, and okayed as it came it changes nothing.
// Euros home again, the checking account counts its euros as typed: the
// correction corrects nothing there and goes, with nothing booked to cancel
// it. Before, it stayed, listed with its dollars while its sheet read 0.00,
// and a second "Rounding Errors" in euros cancelled it.
TEST_F(HomeCurrencyRoundTripTest, ARoundingErrorReadsOneAmountAndGoesWhenItCorrectsNothing)
{
    householdBooks();
    chooseHomeCurrency(frame(), "USD");
    const std::vector<std::string> rows = listed("Rounding Errors");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows.front().substr(0, 5), "0.00 ") << rows.front();
    CCreateTransactionPopupController* sheet = modify("Rounding Errors");
    ASSERT_NE(sheet, nullptr);
    // The pop-up names the currency by its code and its name.
    EXPECT_EQ(outlet<CAmountField>(*sheet, "mAmountField")->text().toStdString() + " " +
                  outlet<QComboBox>(*sheet, "mCurrencyField")->currentText().section(" : ", 0, 0).toStdString(),
              rows.front());
    const std::vector<std::string> before = figures();
    click(*sheet, "OKButton");
    settle();
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    if (sheet->isVisible()) sheet->close();
    settle();
    EXPECT_EQ(figures(), before);

    chooseHomeCurrency(frame(), "EUR");
    // Neither listed on the transactions page nor left in the books.
    EXPECT_TRUE(listed("Rounding Errors").empty());
    for (const std::string& line : figures()) EXPECT_EQ(line.find("Rounding"), std::string::npos) << line;
}

// Dollars made home, the "Rounding Errors" of the checking account, kept in
// euros, listed as 351.45 USD: opened in its sheet, the Amount field reads
// 351.45 and so do its lines in dollars: from the correction account, and
// on the Corrections category as the loss it counts (-351.45); its line on
// the checking account moves a value and no euro (0.00 EUR). Okayed unchanged it changes nothing; the same after
// a crash and the journal's replay and a save and reopen. Before, its three
// lines read 0.00 and none carried the amount.
TEST_F(HomeCurrencyRoundTripTest, ARoundingErrorsLinesCarryItsAmount)
{
    householdBooks();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    chooseHomeCurrency(frame(), "USD");
    // Each line as its sheet shows it: "account amount currency".
    const auto linesShown = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<std::string> shown;
        EXPECT_EQ(listed("Rounding Errors"), std::vector<std::string>{"351.45 USD"});
        CCreateTransactionPopupController* sheet = modify("Rounding Errors");
        if (!sheet) {
            ADD_FAILURE() << "no sheet";
            return shown;
        }
        EXPECT_EQ(outlet<CAmountField>(*sheet, "mAmountField")->text().toStdString(), "351.45");
        for (const char* table : {"mFromTable", "mToTable", "mForTable"}) {
            QAbstractItemModel* lines = outlet<QTableView>(*sheet, table)->model();
            for (int row = 0; row < lines->rowCount(); ++row)
                if (const QString account = lines->index(row, 0).data().toString(); !account.isEmpty())
                    shown.push_back(account.toStdString() + " " + lines->index(row, 1).data().toString().toStdString() +
                                    " " + lines->index(row, 2).data().toString().toStdString());
        }
        const std::vector<std::string> before = figures();
        click(*sheet, "OKButton");
        settle();
        EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
        if (sheet->isVisible()) sheet->close();
        settle();
        EXPECT_EQ(figures(), before);
        return shown;
    };
    const std::vector<std::string> expected{"Checking 0.00 EUR", "Corrections 351.45 USD", "Corrections -351.45 USD"};
    EXPECT_EQ(linesShown("dollars home"), expected);
    const std::vector<std::string> books = figures();
    crashAndReplay();
    EXPECT_EQ(figures(), books);
    EXPECT_EQ(linesShown("replayed"), expected);
    saveAndReopen();
    EXPECT_EQ(figures(), books);
    EXPECT_EQ(linesShown("opened again"), expected);
}

// Euro books with the dollar at 0.10 euro: 10.04 USD paid back from the
// dollar account to the shop, booked on Other Income. Okayed in its sheet in
// dollars, the category line is turned round, as the income it takes back:
// -10.04 USD, -1.00 EUR, beside the 10.04 USD of its account lines, and
// okayed unchanged again it stays so. With the dollar made home its lines
// are the dollars typed, which its sheet okayed unchanged keeps. Before, the
// line turned round took the dollars its 1.00 euro converts back to, -10.00:
// with the dollar home the category line read 4 cents beside the account
// lines, and its sheet okayed unchanged changed the books.
TEST_F(HomeCurrencyRoundTripTest, ACategoryLineTurnedRoundKeepsTheDollarsTyped)
{
    today(2024, 9, 2);
    controller.makeNewDocument(false);
    settle();
    const std::shared_ptr<CCurRItem> usd = makeCurrency(books(), "USD", "US Dollar", 0.10);
    ASSERT_NE(usd, nullptr);
    dollars = makeAccountIn(books(), *usd->getId(), "US Account", 1, 100.0);
    ASSERT_GT(dollars, 0);
    const long shop = makeAccount(books(), "Shop", 3);
    CExpenseType* income = books().getExpenseTypeForName(localized("incomeExpTName"));
    ASSERT_NE(income, nullptr);
    bookTransaction(books(), dollars, shop, income->Get_Id(), 10.04, "Paid back", 20240910);
    // Each line: its amount and its value.
    auto lines = [&] {
        std::vector<std::string> shown;
        for (const auto& item : books().mTransactionArray())
            if (item->getName() == "Paid back")
                for (const LineItemArray& side : {item->mFromList(), item->mToList(), item->mForList()})
                    for (const auto& line : side)
                        shown.push_back(QString::number(line->getForeignAmount().value_or(0.0), 'f', 2).toStdString() +
                                        " / " + QString::number(line->getAmount().value_or(0.0), 'f', 2).toStdString());
        return shown;
    };
    // Its sheet okayed, in dollars when `dollarsChosen` (picked in its
    // currency pop-up).
    auto okayed = [&](bool dollarsChosen) {
        CCreateTransactionPopupController* sheet = modify("Paid back");
        ASSERT_NE(sheet, nullptr);
        if (dollarsChosen) {
            auto* currency = outlet<QComboBox>(*sheet, "mCurrencyField");
            ASSERT_NE(currency, nullptr);
            QString dollar;
            for (int i = 0; i < currency->count(); ++i)
                if (currency->itemText(i).contains(QStringLiteral("USD"))) dollar = currency->itemText(i);
            clickPopupEntry(currency, dollar);
        }
        click(*sheet, "OKButton");
        settle();
        EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
        if (sheet->isVisible()) sheet->close();
        settle();
    };
    okayed(true);
    const std::vector<std::string> inEuros{"10.04 / 1.00", "10.04 / 1.00", "-10.04 / -1.00"};
    EXPECT_EQ(lines(), inEuros);
    const std::vector<std::string> books = figures();
    okayed(false);
    EXPECT_EQ(figures(), books);

    chooseHomeCurrency(frame(), "USD");
    const std::vector<std::string> inDollars{"10.04 / 10.04", "10.04 / 10.04", "-10.04 / -10.04"};
    EXPECT_EQ(lines(), inDollars);
    const std::vector<std::string> dollarBooks = figures();
    okayed(false);
    EXPECT_EQ(figures(), dollarBooks);
}

// Euro books with a cash box of 100.00 EUR, the peso at 0.05 euro, 0.60
// from 1 October and 0.40 from 8 October, made home the day after, stamp
// money typed in: a stamp of 0.01 dated 5 October, paid from the cash box,
// is worth a cent in pesos and counts nothing in euros. Euros home again,
// the cash box reads the 100.00 it held on every month end. Before, the line
// came back worth a cent at the peso's rate of its day, the box read 99.99
// from October on, and a "Rounding Errors" today put it right.
TEST_F(HomeCurrencyRoundTripTest, ACentOfAThirdCurrencyThatCountedNothingStaysNothing)
{
    today(2024, 9, 2);
    controller.makeNewDocument(false);
    settle();
    const std::shared_ptr<CCurRItem> pesos = makeCurrency(books(), "MXN", "Peso", 0.05);
    ASSERT_NE(pesos, nullptr);
    ASSERT_NE(makeCurrency(books(), "XTS", "Stamp Money", 0.4), nullptr);
    const long cash = makeAccount(books(), "Cash", 1, nullptr, 100.0);
    const long shop = makeAccount(books(), "Shop", 3);
    const long post = makeExpenseCategory(books(), "Post");
    for (auto [factor, date] : {std::pair{0.60, 20241001L}, std::pair{0.40, 20241008L}}) {
        today(2024, 10, static_cast<int>(date % 100));
        addCurrencyRate(books(), pesos, factor, date);
    }
    today(2024, 10, 9);
    chooseHomeCurrency(frame(), "MXN");
    // The stamp money chosen in the settings as the currency amounts are typed in.
    chooseCurrencyInSettings(frame(), "mPrefInputCurrency", "XTS");
    settle();
    bookTransaction(books(), cash, shop, post, 0.01, "Stamp", 20241005);
    ASSERT_EQ(listed("Stamp"), std::vector<std::string>{"0.01 XTS"});
    CAccount* box = books().getAccountForId(cash);
    ASSERT_NE(box, nullptr);
    ASSERT_NEAR(box->Get_mBalance(), 100.0, 1e-9);
    today(2024, 12, 20);

    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kBalanceSheet), "Cash"),
              (std::vector<std::string>{"100.00", "100.00", "100.00", "100.00"}));
    EXPECT_TRUE(listed("Rounding Errors").empty());
}

// The reports tab shows the expense overview while the home currency is
// made dollars and euros again through the settings window: each time it
// shows the figures of the books as they are then, without being chosen
// again. Before, it kept the dollar figures after the change back.
TEST_F(HomeCurrencyRoundTripTest, TheReportsTabFollowsEachChangeOfHomeCurrency)
{
    householdBooks();
    const std::vector<DumpedLine> euros = monthlyReport(frame(), report_tag::kExpenseOverview);
    auto* page = dynamic_cast<CReportingController*>(frame().mainTab("repo"));
    ASSERT_NE(page, nullptr);
    auto shown = [&] {
        const auto& contents = page->reportView()->mReportContents();
        return contents ? dump(*contents) : std::vector<DumpedLine>{};
    };
    ASSERT_EQ(lineOf(euros, "Books"), (std::vector<std::string>{"0.00", "0.00", "36.00", "0.00"}));

    chooseHomeCurrency(frame(), "USD");
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(lineOf(shown(), "Books"), (std::vector<std::string>{"0.00", "0.00", "40.00", "0.00"}));
    chooseHomeCurrency(frame(), "EUR");
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(shown(), euros);
}

// On 20 June a dinner of 100.00 USD dated 10 April is typed in the
// transaction sheet, paid from the US account: April reads the 90.00 a
// dollar at 0.90 gives, and the account, worth its dollars at 0.92 since
// 1 June, takes the rate difference of 2.00 on that day, as the rate booked
// it for the dollars it held. Dollars made home and euros again, every month
// reads as before (the account's two rate differences of 1 June come back
// as one of 18.00), and so after a crash and the journal's replay, and saved
// and opened again. Before, the dinner read 92.00 at today's rate, and the
// change and back turned April into 90.00 and put a rate difference of 2.00
// on 1 June without a word.
TEST_F(HomeCurrencyRoundTripTest, ADinnerTypedLateIsWorthItsDaysRateBeforeAndAfterAChangeAndBack)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    typeInTheTransactionSheet("Dinner", "10.04.2026", "100.00", "US Account", "Diner", "Restaurant");
    ASSERT_EQ(transactionsNamed("Dinner"), 1);

    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "90.00", "0.00"}));
    EXPECT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"828.00", "810.00", "810.00", "900.00"}));
    // The 20.00 the rate booked on 1 June for the 1,000.00 USD held then, and the dinner's.
    const std::vector<std::string> differences{"2.00 EUR", "20.00 EUR"};
    EXPECT_EQ(rateDifferences(), differences);

    // The account's rate differences of 1 June come back as one.
    dollarsAndBackKeep(before, {"0.00", "0.00", "100.00", "0.00"}, {"18.00 EUR"});
}

// A dinner of 100.00 USD typed on 20 June for that day, then its date made
// 10 April in its sheet (Modify on the transactions page): it reads as one
// typed for 10 April at once, 90.00 at the 0.90 of its day, and the account
// takes its rate difference of 2.00 on 1 June. Dollars made home and euros
// again, every month reads as before; so after a crash and the journal's
// replay, and saved and opened again. Before, the modification booked no
// rate difference: the account read 830.00 in June where its 900.00 USD are
// worth 828.00, and the change and back put the 2.00 on 1 June unsaid.
TEST_F(HomeCurrencyRoundTripTest, ADinnerRedatedToAPastDayInItsSheetTakesItsLaterRateDifference)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    typeInTheTransactionSheet("Dinner", "20.06.2026", "100.00", "US Account", "Diner", "Restaurant");
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"20.00 EUR"}));
    CCreateTransactionPopupController* sheet = modify("Dinner");
    ASSERT_NE(sheet, nullptr);
    fill(*sheet, "Dinner", "10.04.2026", "100.00", "US Account", "Diner", "Restaurant");
    ok(*sheet);

    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "90.00", "0.00"}));
    EXPECT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"828.00", "810.00", "810.00", "900.00"}));
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"2.00 EUR", "20.00 EUR"}));

    dollarsAndBackKeep(before, {"0.00", "0.00", "100.00", "0.00"}, {"18.00 EUR"});
}

// A monthly income of 400.00 USD on the 15th from the employer into the US
// account, counted from 15 March and made in the recurring sheet on 20
// June: its copies of April and May read 360.00 each, at 0.90, and June's
// 368.00; the account takes the rate difference of the 400.00 USD of each
// on 1 June, 8.00 each, beside the 20.00 of the 1,000.00 USD it held when
// the rate came (Corrections reads 36.00 in June). Dollars made home and
// euros again, every month reads as before, and so after a crash and the
// journal's replay, and saved and opened again. Before, every copy read
// 368.00 at today's rate, and the change and back turned April and May into
// 360.00 and put 16.00 more on June.
TEST_F(HomeCurrencyRoundTripTest, RecurringCopiesMadeLateAreWorthTheirDaysRate)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    auto* page = showPage<GXTransactionViewController>(localized("RECURRINGBUTTON"), 2);
    ASSERT_NE(page, nullptr);
    QPushButton* add = nullptr;
    for (QPushButton* button : page->table(Tab::Recurring)->parentWidget()->findChildren<QPushButton*>())
        if (button->text() == QString::fromStdString(localized("PAGEADD"))) add = button;
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    auto* sheet = dynamic_cast<CCreateRecurringTrnsPopupController*>(window().books().lastSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    fill(*sheet, "Wages", "15.03.2026", "400.00", "Employer", "US Account", localized("incomeExpTName"));
    clickPopupEntry(outlet<QComboBox>(*sheet, "periodicityPopup"), QString::fromStdString(localized("TypeMonthly")));
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(transactionsNamed("Wages"), 3);

    const auto before = reports();
    // June, May, April and March; the rate differences of 1 June on Corrections.
    EXPECT_EQ(lineOf(before[1], "Employer"), (std::vector<std::string>{"368.00", "360.00", "360.00", "0.00"}));
    EXPECT_EQ(lineOf(before[1], "Corrections"), (std::vector<std::string>{"36.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"20.00 EUR", "8.00 EUR", "8.00 EUR"}));

    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(listed("Rounding Errors").empty());
    expectTheSameAfterACrashAndReopening(before);
}

// The dollar priced in pounds from 1 May (0.80 GBP, entered while the
// pound was home; the pound has no rate but the current one): a line typed
// for a day of May takes the current 0.92, as no rate of its day is in
// euros. The monthly income of 400.00 USD
// counted from 15 March, made in the recurring sheet on 20 June: May's copy
// reads 368.00 as a dinner of 400.00 USD typed for 15 May does, beside
// April's 360.00 and June's 368.00. Before, it kept the 360.00 its template was typed at for
// 15 March, and another template of the same income typed for another day
// made May's copy worth another amount.
TEST_F(HomeCurrencyRoundTripTest, ARecurringCopyOfADayPricedInAThirdCurrencyReadsAsALineTypedForIt)
{
    booksOf2026();
    const std::shared_ptr<CCurRItem> gbp = makeCurrency(books(), "GBP", "Pound Sterling", 1.15);
    ASSERT_NE(gbp, nullptr);
    chooseHomeCurrency(frame(), "GBP");
    rateFrom(0.80, 20260501);
    chooseHomeCurrency(frame(), "EUR");
    auto* page = showPage<GXTransactionViewController>(localized("RECURRINGBUTTON"), 2);
    ASSERT_NE(page, nullptr);
    QPushButton* add = nullptr;
    for (QPushButton* button : page->table(Tab::Recurring)->parentWidget()->findChildren<QPushButton*>())
        if (button->text() == QString::fromStdString(localized("PAGEADD"))) add = button;
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    auto* sheet = dynamic_cast<CCreateRecurringTrnsPopupController*>(window().books().lastSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    fill(*sheet, "Wages", "15.03.2026", "400.00", "Employer", "US Account", localized("incomeExpTName"));
    clickPopupEntry(outlet<QComboBox>(*sheet, "periodicityPopup"), QString::fromStdString(localized("TypeMonthly")));
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(transactionsNamed("Wages"), 3);
    typeInTheTransactionSheet("Dinner", "15.05.2026", "400.00", "US Account", "Diner", "Restaurant");
    ASSERT_EQ(transactionsNamed("Dinner"), 1);

    // June, May, April and March.
    const auto read = reports();
    EXPECT_EQ(lineOf(read[2], "Restaurant"), (std::vector<std::string>{"0.00", "368.00", "0.00", "0.00"}));
    EXPECT_EQ(lineOf(read[1], "Employer"), (std::vector<std::string>{"368.00", "368.00", "360.00", "0.00"}));
}

// The same monthly income made on 20 June with "Approve automatically"
// cleared: its copies of April, May and June wait under Generated until a
// person selects them there and clicks Link. Linked, they read as the copies
// approved on their own do: 360.00, 360.00 and 368.00, and the account takes
// the rate difference of each copy of a day before 1 June on that day (8.00
// each; Corrections 36.00 in June). Dollars made home and euros again, every
// month reads as before, and so after a crash and the journal's replay, and
// saved and opened again. Before, Link booked no rate difference: June read
// 20.00 of corrections, and the change and back put 16.00 more on June
// without a word.
TEST_F(HomeCurrencyRoundTripTest, RecurringCopiesLinkedByHandTakeTheirLaterRateDifferences)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    auto* page = showPage<GXTransactionViewController>(localized("RECURRINGBUTTON"), 2);
    ASSERT_NE(page, nullptr);
    auto buttonOf = [&](Tab tab, const char* title) {
        for (QPushButton* button : page->table(tab)->parentWidget()->findChildren<QPushButton*>())
            if (button->text() == QString::fromStdString(localized(title))) return button;
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(buttonOf(Tab::Recurring, "PAGEADD"), nullptr);
    QTest::mouseClick(buttonOf(Tab::Recurring, "PAGEADD"), Qt::LeftButton);
    settle();
    auto* sheet = dynamic_cast<CCreateRecurringTrnsPopupController*>(window().books().lastSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    fill(*sheet, "Wages", "15.03.2026", "400.00", "Employer", "US Account", localized("incomeExpTName"));
    clickPopupEntry(outlet<QComboBox>(*sheet, "periodicityPopup"), QString::fromStdString(localized("TypeMonthly")));
    auto* approval = outlet<QCheckBox>(*sheet, "automaticApprovalCheck");
    ASSERT_NE(approval, nullptr);
    if (approval->isChecked()) QTest::mouseClick(approval, Qt::LeftButton);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(transactionsNamed("Wages"), 0);

    // Generated: every copy selected, Link.
    page = showPage<GXTransactionViewController>(localized("GENERATEDBUTTON"), 2);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->selectedTab(), Tab::Unlinked);
    GXTableAncestor* waiting = page->table(Tab::Unlinked);
    ASSERT_NE(waiting, nullptr);
    ASSERT_EQ(page->controller(Tab::Unlinked).arrangedCount(), 3u);
    waiting->setFocus();
    QTest::keyClick(waiting, Qt::Key_A, Qt::ControlModifier);
    settle();
    ASSERT_NE(buttonOf(Tab::Unlinked, "PAGELINK"), nullptr);
    QTest::mouseClick(buttonOf(Tab::Unlinked, "PAGELINK"), Qt::LeftButton);
    settle();
    ASSERT_EQ(transactionsNamed("Wages"), 3);

    const auto before = reports();
    // June, May, April and March; the rate differences of 1 June on Corrections.
    EXPECT_EQ(lineOf(before[1], "Employer"), (std::vector<std::string>{"368.00", "360.00", "360.00", "0.00"}));
    EXPECT_EQ(lineOf(before[1], "Corrections"), (std::vector<std::string>{"36.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"20.00 EUR", "8.00 EUR", "8.00 EUR"}));

    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(listed("Rounding Errors").empty());
    expectTheSameAfterACrashAndReopening(before);
}

// A rate of 0.95 entered on 20 June for 1 July, in advance of its day, is
// the current rate at once. On 25 June a dinner of 50.00 USD dated 22 June,
// paid from the checking account, is typed in the transaction sheet: June
// reads 46.00, at the 0.92 of its day; on 10 July another dated 5 July reads
// 47.50, at 0.95. Each reads so before dollars are made home and after euros
// are home again. Before, the June dinner read 47.50 at the rate current
// when it was typed, and 46.00 after the change and back.
TEST_F(HomeCurrencyRoundTripTest, ALineTakesTheRateOfItsDayWhenARateIsEnteredInAdvance)
{
    booksOf2026();
    rateFrom(0.95, 20260701);
    today(2026, 6, 25);
    typeInTheTransactionSheet("Dinner", "22.06.2026", "50.00", "Checking", "Diner", "Restaurant");
    today(2026, 7, 10);
    typeInTheTransactionSheet("Dinner", "05.07.2026", "50.00", "Checking", "Diner", "Restaurant");
    // July, June, May and April.
    const std::vector<std::string> months{"47.50", "46.00", "0.00", "0.00"};
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kExpenseOverview), "Restaurant"), months);
    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kExpenseOverview), "Restaurant"), months);
}

// A dinner of 100.00 USD dated 10 April, paid from the US account, and a
// supper of 100.00 USD dated 12 April, paid from the checking account, read
// 90.00 each at the 0.90 of their day. On 22 June a rate of 0.91 from 1
// March is entered in the rate sheet, while the 0.92 of 1 June is in force:
// it changes the history alone, and April still reads 180.00 with no rate
// difference on 1 March. A lunch of 100.00 USD dated 15 April typed after it
// reads 91.00 at that rate. Dollars made home and euros again, every month
// reads as before, the rate differences of 1 June come back as one (20.00 -
// 2.00 - 1.00) and none on 1 March; so after a crash and the journal's
// replay, and saved, opened and changed there and back again. Before, the
// change and back reckoned the dinner at 0.91 (April moved to 272.00) and
// booked a rate difference of 10.00 on 1 March.
TEST_F(HomeCurrencyRoundTripTest, ARateEnteredForAPastDayLeavesTheBookingsMadeBeforeItAsTheyWere)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    typeInTheTransactionSheet("Dinner", "10.04.2026", "100.00", "US Account", "Diner", "Restaurant");
    typeInTheTransactionSheet("Supper", "12.04.2026", "100.00", "Checking", "Diner", "Restaurant");
    today(2026, 6, 22);
    const auto atFirst = reports();
    rateInTheSheet("0.91", "01.03.2026");
    EXPECT_EQ(reports(), atFirst);
    typeInTheTransactionSheet("Lunch", "15.04.2026", "100.00", "US Account", "Diner", "Restaurant");

    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "271.00", "0.00"}));
    EXPECT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"736.00", "719.00", "719.00", "900.00"}));
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"1.00 EUR", "2.00 EUR", "20.00 EUR"}));

    dollarsAndBackKeep(before, {"0.00", "0.00", "300.00", "0.00"}, {"17.00 EUR"});
    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(rateDifferences(), std::vector<std::string>{"17.00 EUR"});
}

// A supper of 90.00 EUR dated 12 April, paid from the checking account.
// On 22 June 0.91 is entered from 1 March, a past day. The supper opened in
// its sheet and typed again as 110.00 USD (the dollar picked in its pop-up)
// keeps the rates that priced it when it was booked: 99.00, at 0.90. A
// lunch of 110.00 USD of 15 April typed new reads 100.10. Dollars made home
// and euros again, April reads as before.
TEST_F(HomeCurrencyRoundTripTest, ATransactionTypedAgainKeepsTheRatesThatPricedItWhenItWasBooked)
{
    booksOf2026();
    typeInTheTransactionSheet("Supper", "12.04.2026", "90.00", "Checking", "Diner", "Restaurant", "EUR");
    today(2026, 6, 22);
    rateInTheSheet("0.91", "01.03.2026");
    CCreateTransactionPopupController* sheet = modify("Supper");
    ASSERT_NE(sheet, nullptr);
    fill(*sheet, "Supper", "12.04.2026", "110.00", "Checking", "Diner", "Restaurant");
    ok(*sheet);
    typeInTheTransactionSheet("Lunch", "15.04.2026", "110.00", "Checking", "Diner", "Restaurant");
    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "199.10", "0.00"}));
    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(listed("Rounding Errors").empty());
}

// A supper of 110.00 USD of 12 April paid from the US account (99.00 at
// 0.90), wages booked after it. On 22 June dollars are made home, and
// the euro's rate typed as 1.20 from 1 March, a past day: it prices only
// what is booked after it. The supper cut with Edit > Cut and pasted back
// with Edit > Paste is the booking it was: euros home again, every past
// month reads as before the trip. Before, a transaction linked to nothing
// lost its number at the Cut; pasted back under a new one it was priced by
// the rate of 1 March, and the trip brought April back at 91.67.
TEST_F(HomeCurrencyRoundTripTest, ATransactionCutAndPastedBackKeepsTheRatesThatPricedItThroughATrip)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    typeInTheTransactionSheet("Supper", "12.04.2026", "110.00", "US Account", "Diner", "Restaurant");
    typeInTheTransactionSheet("Wages", "15.04.2026", "50.00", "Employer", "Checking", "Restaurant", "EUR");
    today(2026, 6, 22);
    const auto before = reports();
    // June, May, April and March: the supper less the wages.
    ASSERT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "49.00", "0.00"}));

    chooseHomeCurrency(frame(), "USD");
    CutAndPasteSteps::rateInTheSheet("EUR", "1.20", "01.03.2026");
    cutAndPasteBack("Supper");
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    EXPECT_EQ(lineOf(after[2], "Restaurant"), lineOf(before[2], "Restaurant"));
    expectTheSameAfterACrashAndReopening(after);

    // Cut and pasted back again, in euros and then with dollars home, it
    // keeps its number each time, and its sheet okayed as it came moves
    // nothing; euros home again, every past month reads as before the trip.
    ASSERT_NE(transactionNamed("Supper"), nullptr);
    const ObjectIdT number = *transactionNamed("Supper")->getId();
    const auto inEuros = figures();
    cutAndPasteBack("Supper");
    ASSERT_NE(transactionNamed("Supper"), nullptr);
    EXPECT_EQ(*transactionNamed("Supper")->getId(), number);
    EXPECT_EQ(figures(), inEuros);
    chooseHomeCurrency(frame(), "USD");
    cutAndPasteBack("Supper");
    ASSERT_NE(transactionNamed("Supper"), nullptr);
    EXPECT_EQ(*transactionNamed("Supper")->getId(), number);
    const auto inDollars = figures();
    const long edits = books().changeCount();
    CCreateTransactionPopupController* sheet = modify("Supper");
    ASSERT_NE(sheet, nullptr);
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    const std::vector<long> told = environment.alerts().numbers();
    EXPECT_TRUE(told.empty() || told == std::vector<long>{236}) << ::testing::PrintToString(told);
    if (sheet->isVisible()) click(*sheet, "CancelButton");
    settle();
    EXPECT_EQ(figures(), inDollars);
    EXPECT_EQ(books().changeCount(), edits);
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(pastMonthsOf(reports()), pastMonthsOf(before));
    EXPECT_EQ(lineOf(reports()[2], "Restaurant"), lineOf(before[2], "Restaurant"));

    // New books that import the books' QIF export hold on each account what
    // it holds here.
    const auto balances = ownBalances();
    const auto [read, imported] = readIntoNewBooks("01.01.2026", "31.12.2026", folder.filePath("Household.qif"));
    EXPECT_EQ(read, balances) << imported;
}

// On 20 June the bank's statement of the US account, read with File >
// Import > OFX, holds a dinner of 100.00 USD of 10 April at the diner; the
// import page books it. It reads as one typed in the transaction sheet: 90.00
// at the 0.90 of its day, and the account takes its rate difference of 2.00
// on 1 June beside the 20.00 of the 1,000.00 USD. Dollars made home and euros
// again, every month reads as before; so after a crash and the journal's
// replay, and saved and opened again. Before, the imported line took no rate
// difference: the account read 830.00 in June where its 900.00 USD are
// worth 828.00, and the change and back put the 2.00 on 1 June without a word.
TEST_F(HomeCurrencyRoundTripTest, AStatementLineOfAPastDayTakesTheLaterRatesDifferencesAsATypedOne)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    statementPath = folder.filePath("april.ofx");
    std::ofstream(statementPath.toStdString(), std::ios::binary) << ofxStatement(
        "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>USD\n"
        "<BANKACCTFROM><BANKID>1<ACCTID>US Account<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
        "<BANKTRANLIST><DTSTART>20260401<DTEND>20260430\n"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260410<TRNAMT>-100.00<FITID>1<NAME>Diner</STMTTRN>\n"
        "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n");
    choose("importOFX");
    auto* page = dynamic_cast<ImportPage*>(frame().mainTab("Import"));
    ASSERT_TRUE(page && page->isVisible());
    ASSERT_EQ(page->model().rowCount(), 1);
    auto* book = page->findChild<QPushButton*>("mImportButton");
    ASSERT_TRUE(book && book->isEnabled());
    QTest::mouseClick(book, Qt::LeftButton);
    settle();
    ASSERT_EQ(page->model().rowCount(), 0) << ::testing::PrintToString(environment.alerts().numbers());

    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"828.00", "810.00", "810.00", "900.00"}));
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"2.00 EUR", "20.00 EUR"}));

    dollarsAndBackKeep(before, {"900.00", "900.00", "900.00", "1,000.00"}, {"18.00 EUR"}, report_tag::kBalanceSheet,
                       "US Account");
}

// A dinner of 100.00 USD dated 10 December 2025, before the dollar's first
// rate, paid from the US account: no rate of its day, it reads 92.00 at
// today's rate, and no rate difference follows it. Dollars made home and
// euros again, every month reads as before, and the rate differences are
// those of the 1,000.00 USD alone. Before, the change back valued the dinner
// at the 0.90 of 1 January: the account read 2.00 less from January to May
// and took 2.00 back on 1 June, without a word.
TEST_F(HomeCurrencyRoundTripTest, ALineOfADayBeforeEveryRateMovesNoMonthAtAChangeAndBack)
{
    booksOf2026();
    typeInTheTransactionSheet("Dinner", "10.12.2025", "100.00", "US Account", "Diner", "Restaurant");
    ASSERT_EQ(transactionsNamed("Dinner"), 1);
    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"828.00", "808.00", "808.00", "808.00"}));
    const std::vector<std::string> differences = rateDifferences();

    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(rateDifferences(), std::vector<std::string>{"20.00 EUR"}) << ::testing::PrintToString(differences);
    EXPECT_TRUE(listed("Rounding Errors").empty());
}

// The dinner dated before the dollar's first rate, 92.00 at today's rate;
// dollars made home, where the change records the euro at 1.0870 dollars
// today, and the euro's rate of today typed as 1.25 over it, which the
// currencies page lists as typed. Euros again: every past month reads as
// before (this month follows the dollar's new rate of today, 0.80); so after
// a crash and the journal's replay, and saved and opened again. Before, the
// dinner came back at the 1.25 typed, 80.00, and the months since moved by
// 12.00 without a word.
TEST_F(HomeCurrencyRoundTripTest, ARateOfTodayTypedWhileAwayLeavesALineOfADayBeforeEveryRateAsItWent)
{
    aDinnerBeforeEveryRate();
    const auto before = reports();
    // June, May, April and March.
    ASSERT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"828.00", "808.00", "808.00", "808.00"}));

    eurosRateOfTodayTypedWhileDollarsAreHome();
    const std::vector<std::string> rates = ratesListed();
    ASSERT_FALSE(rates.empty());
    EXPECT_EQ(rates.front(), "20.06.2026 1.25") << ::testing::PrintToString(rates);

    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    EXPECT_EQ(lineOf(after[0], "US Account"), (std::vector<std::string>{"720.00", "808.00", "808.00", "808.00"}));
    expectTheSameAfterACrashAndReopening(after);
}

// The same, and while dollars are home a lunch of 50.00 USD dated 15
// December 2025 is typed: it was booked after the euro's rate of today was
// typed, and takes it when euros are home again (40.00), where the dinner
// comes back at the rate it went away at (92.00): the US account reads 768.00
// from March to May. Before, both came back at 1.25 (780.00).
TEST_F(HomeCurrencyRoundTripTest, ALineTypedWhileAwayTakesTheRateOfTodayTypedThenOnTheWayBack)
{
    aDinnerBeforeEveryRate();
    eurosRateOfTodayTypedWhileDollarsAreHome();
    typeInTheTransactionSheet("Lunch", "15.12.2025", "50.00", "US Account", "Diner", "Restaurant");
    ASSERT_EQ(transactionsNamed("Lunch"), 1);
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(lineOf(after[0], "US Account"), (std::vector<std::string>{"680.00", "768.00", "768.00", "768.00"}));
    expectTheSameAfterACrashAndReopening(after);
}

// The same trip, and then another: dollars home and euros again twice more
// leave every past month as after the first way back, and so does a third
// trip after a crash and the journal's replay. The rate the first change kept
// for the dinner prices it on each later way out and back alike.
TEST_F(HomeCurrencyRoundTripTest, ALineOfADayBeforeEveryRateStaysThroughMoreTripsAfterARateOfTodayTypedWhileAway)
{
    aDinnerBeforeEveryRate();
    const auto before = reports();
    eurosRateOfTodayTypedWhileDollarsAreHome();
    chooseHomeCurrency(frame(), "EUR");
    const auto first = reports();
    ASSERT_EQ(pastMonthsOf(first), pastMonthsOf(before));
    for (int trip = 0; trip < 2; ++trip) {
        chooseHomeCurrency(frame(), "USD");
        chooseHomeCurrency(frame(), "EUR");
        EXPECT_EQ(pastMonthsOf(reports()), pastMonthsOf(before)) << "trip " << trip + 2;
    }
    expectTheSameAfterACrashAndReopening(reports());
}

// The dinner dated before the dollar's first rate, 92.00 at today's rate;
// dollars made home, and the euro's rate typed in the currencies page as
// 1.25 dollars from 10 December 2025, the dinner's own day, which is the
// day the change recorded the rate it took the dinner away at. The rate
// typed prices what is booked after it: a lunch of 50.00 USD of 15 December
// typed then comes back at 40.00 and takes the rate difference of the
// 0.90 of 1 January as a line of its day does (5.00), the dinner at the
// 92.00 it went at: the US account reads 763.00 from March to May (900.00
// less 92.00 and 45.00), and so through another trip,
// after a crash and the journal's replay, and saved and opened again.
// Before, the rate typed wrote over the one the change recorded and priced
// the dinner alone, booked before it: the dinner came back at 80.00 and
// the lunch at today's rate.
TEST_F(HomeCurrencyRoundTripTest, ARateTypedWhileAwayForTheDayOfALineBeforeEveryRatePricesWhatIsBookedAfterIt)
{
    aDinnerBeforeEveryRate();
    chooseHomeCurrency(frame(), "USD");
    CutAndPasteSteps::rateInTheSheet("EUR", "1.25", "10.12.2025");
    // The euro's rate history shows the rate typed at once, beside the one
    // the change kept for that day: that one is listed below it, greyed,
    // with a tip. Before, the history showed the rate typed only after
    // another currency was clicked and this one again.
    {
        auto* page = showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
        ASSERT_NE(page, nullptr);
        auto* history = page->controlledView()->findChild<QTableView*>(QStringLiteral("hist"));
        ASSERT_NE(history, nullptr);
        std::vector<std::string> rows;
        for (int row = 0; row < history->model()->rowCount(); ++row) {
            const QModelIndex day = history->model()->index(row, 0);
            const QModelIndex factor = history->model()->index(row, 2);
            rows.push_back(day.data().toString().toStdString() + " " + factor.data().toString().toStdString() +
                           (day.data(Qt::ToolTipRole).toString().toStdString() == localized("KEPTRATETIP") &&
                                    factor.data(Qt::ForegroundRole).isValid()
                                ? " kept"
                                : ""));
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"20.06.2026 1.08695652", "10.12.2025 1.25", "10.12.2025 1.08695652 kept"}));
    }
    typeInTheTransactionSheet("Lunch", "15.12.2025", "50.00", "US Account", "Diner", "Restaurant");
    ASSERT_EQ(transactionsNamed("Lunch"), 1);
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(after[0], "US Account"), (std::vector<std::string>{"782.00", "763.00", "763.00", "763.00"}));
    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), after);
    expectTheSameAfterACrashAndReopening(after);
}

// The dinner dated before the dollar's first rate, 92.00 at today's rate;
// dollars made home, and a lunch of 50.00 USD dated 15 December 2025 typed
// then. Euros again: the lunch, booked after the rate the first change
// kept for the dinner, comes home at today's rate too (46.00). Dollars home
// once more, the euro's rate of today typed as 1.25 there, and euros again:
// every past month reads as before the second trip (the dinner 92.00, the
// lunch 46.00), so after a crash and the journal's replay, and saved and
// opened again. Before, the way home kept no rate for the lunch (the one
// kept for the dinner, dated before it, stood in the way though it prices
// the dinner alone): the lunch came back at 40.00, and December and every
// month since moved by 6.00 without a word.
TEST_F(HomeCurrencyRoundTripTest, ALineTypedWhileAwayAndBroughtHomeKeepsItsRateThroughALaterTrip)
{
    aDinnerBeforeEveryRate();
    chooseHomeCurrency(frame(), "USD");
    typeInTheTransactionSheet("Lunch", "15.12.2025", "50.00", "US Account", "Diner", "Restaurant");
    ASSERT_EQ(transactionsNamed("Lunch"), 1);
    chooseHomeCurrency(frame(), "EUR");
    const auto before = reports();
    // June, May, April and March: 900.00 less 92.00 and 46.00.
    ASSERT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"782.00", "762.00", "762.00", "762.00"}));

    eurosRateOfTodayTypedWhileDollarsAreHome();
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    EXPECT_EQ(lineOf(after[0], "US Account"), (std::vector<std::string>{"680.00", "762.00", "762.00", "762.00"}));
    expectTheSameAfterACrashAndReopening(after);
}

// The dinner dated before the dollar's first rate, 92.00 at today's rate;
// then the dollar's rate typed in its rate sheet as 0.80 from 1 December
// 2025, a past day before the dinner's: it prices what is booked after it,
// not the dinner. Dollars made home, where the dinner goes at today's rate
// for want of a rate of its day, the euro's rate of today typed as 1.25
// there, and euros again: every past month reads as before the trip; so
// after a crash and the journal's replay, and saved and opened again.
// Before, the rate of 1 December, dated before the dinner, stood in the way
// of keeping the rate the dinner went at, though it prices only what came
// after: the dinner came back at 80.00, and December and every month since
// moved by 12.00 without a word.
TEST_F(HomeCurrencyRoundTripTest, ARateTypedForAPastDayBeforeALineLeavesItTheRateItWentAwayAt)
{
    aDinnerBeforeEveryRate();
    rateInTheSheet("0.80", "01.12.2025");
    const auto before = reports();
    // June, May, April and March: 900.00 less 92.00.
    ASSERT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"828.00", "808.00", "808.00", "808.00"}));

    eurosRateOfTodayTypedWhileDollarsAreHome();
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    EXPECT_EQ(lineOf(after[0], "US Account"), (std::vector<std::string>{"720.00", "808.00", "808.00", "808.00"}));
    expectTheSameAfterACrashAndReopening(after);
}

// Euro books of 2026 with an account kept in pounds, opened with 1,000.00
// GBP when a pound cost 1.10 euro, 1.20 from 1 June; the dollar at 0.90,
// 0.92 from 1 June. On 20 June a dinner of 100.00 USD dated 10 April is
// paid from the pounds, typed in dollars in the transaction sheet: April
// reads 90.00 at the dollar's rate of its day, the account gives the 81.82
// GBP that were worth then, and on 1 June it takes their rate difference of
// 8.18 beside the 100.00 of the pounds it was opened with, so that it reads
// its 918.18 GBP at today's 1.20 (1,101.82); its sheet okayed unchanged
// changes nothing. Pounds made home and euros
// again, every month reads as before and the two differences of 1 June come
// back as one; so after a crash and the journal's replay, and saved and
// opened again. Before, the dinner took no rate difference when typed (the
// account read 1,110.00 in June), and the change and back booked it on 1
// June: June moved by 8.18, unsaid.
TEST_F(HomeCurrencyRoundTripTest, ALineTypedInDollarsOnAnAccountKeptInPoundsTakesItsLaterRateDifferences)
{
    today(2026, 1, 1);
    controller.makeNewDocument(false);
    settle();
    usd = makeCurrency(books(), "USD", "US Dollar", 0.90);
    const std::shared_ptr<CCurRItem> gbp = makeCurrency(books(), "GBP", "Pound Sterling", 1.10);
    ASSERT_TRUE(usd && gbp);
    ASSERT_GT(makeAccountIn(books(), *gbp->getId(), "UK Account", 1, 1000.0), 0);
    makeAccount(books(), "Diner", 3);
    makeExpenseCategory(books(), "Restaurant");
    today(2026, 6, 1);
    rateFrom(0.92, 20260601);
    rateFrom(1.20, 20260601, gbp);
    today(2026, 6, 20);
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    typeInTheTransactionSheet("Dinner", "10.04.2026", "100.00", "UK Account", "Diner", "Restaurant");
    ASSERT_EQ(transactionsNamed("Dinner"), 1);

    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "90.00", "0.00"}));
    EXPECT_EQ(lineOf(before[0], "UK Account"),
              (std::vector<std::string>{"1,101.82", "1,010.00", "1,010.00", "1,100.00"}));
    auto poundDifferences = [&] {
        std::vector<std::string> rows = listed(localized("currencyFluctuations") + "GBP");
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(poundDifferences(), (std::vector<std::string>{"100.00 EUR", "8.18 EUR"}));
    // The dinner's sheet okayed unchanged changes nothing.
    CCreateTransactionPopupController* sheet = modify("Dinner");
    ASSERT_NE(sheet, nullptr);
    click(*sheet, "OKButton");
    settle();
    if (sheet->isVisible()) sheet->close();
    settle();
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(poundDifferences(), (std::vector<std::string>{"100.00 EUR", "8.18 EUR"}));

    chooseHomeCurrency(frame(), "GBP");
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kBalanceSheet), "UK Account"),
              (std::vector<std::string>{"918.18", "918.18", "918.18", "1,000.00"}));
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(listed("Rounding Errors").empty());
    EXPECT_EQ(poundDifferences(), std::vector<std::string>{"91.82 EUR"});
    expectTheSameAfterACrashAndReopening(before);
}

// The dollar at 0.90 from 1 January, 0.92 from 1 June and 0.95 from 15
// June, typed in the rate sheet on its day: the US account's 1,000.00 USD
// take 20.00 on 1 June and 30.00 on 15 June. Dollars made home and euros
// again, every month reads as before, and the two rate differences come
// back as they were; so after a crash and the journal's replay, and saved
// and opened again. Before, the change back took the 20.00 it had just
// booked for 1 June for a line no rate prices, counted it again at 15 June
// and booked 50.00 there, and a "Rounding Errors" took 20.00 off.
TEST_F(HomeCurrencyRoundTripTest, EachOfTwoLaterRatesBooksItsOwnDifferenceAtAChangeAndBack)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    today(2026, 6, 15);
    rateInTheSheet("0.95", "15.06.2026");
    today(2026, 6, 20);

    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"950.00", "900.00", "900.00", "900.00"}));
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"20.00 EUR", "30.00 EUR"}));
    dollarsAndBackKeep(before, lineOf(before[2], "Restaurant"), {"20.00 EUR", "30.00 EUR"});
}

// Dollars made home on 20 June: a supper of 100.00 EUR dated 12 April,
// typed before the change, reads 111.11 USD, a euro worth 1/0.90 dollar on
// its day. A dinner of 100.00 EUR dated 10 April typed in the transaction
// sheet while dollars are home reads the same 111.11, at the rate of that
// day, where a person could not tell the two apart, and the checking
// account is still worth its 4,800.00 EUR at today's rate (5,217.39); so
// with the dinner's sheet okayed unchanged (refused, the rate changed since)
// and cancelled, after a crash and the journal's replay, and saved and
// opened again. Euros
// home again, April reads the 200.00 typed. Before, the dinner read 108.70,
// at today's rate.
TEST_F(HomeCurrencyRoundTripTest, AFormerHomeCurrencyLineTypedAwayIsWorthItsDaysRate)
{
    booksOf2026();
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    typeInTheTransactionSheet("Supper", "12.04.2026", "100.00", "Checking", "Diner", "Restaurant", "EUR");
    chooseHomeCurrency(frame(), "USD");
    // June, May, April and March.
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kExpenseOverview), "Restaurant"),
              (std::vector<std::string>{"0.00", "0.00", "111.11", "0.00"}));
    typeInTheTransactionSheet("Dinner", "10.04.2026", "100.00", "Checking", "Diner", "Restaurant", "EUR");
    ASSERT_EQ(transactionsNamed("Dinner"), 1);
    const auto away = reports();
    EXPECT_EQ(lineOf(away[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "222.22", "0.00"}));
    EXPECT_EQ(lineOf(away[0], "Checking").front(), "5,217.39");
    const std::vector<std::string> books = figures();
    // Its sheet okayed unchanged says the rate changed since its day, as for
    // any such line; Cancel leaves it as it was.
    CCreateTransactionPopupController* sheet = modify("Dinner");
    ASSERT_NE(sheet, nullptr);
    okayUnchangedIsToldTheRateChanged(*sheet);
    EXPECT_EQ(figures(), books);
    crashAndReplay();
    EXPECT_EQ(figures(), books);
    saveAndReopen();
    EXPECT_EQ(figures(), books);
    EXPECT_EQ(reports(), away);

    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kExpenseOverview), "Restaurant"),
              (std::vector<std::string>{"0.00", "0.00", "200.00", "0.00"}));
}


// Euro books of 2026 (the dollar at 0.90, 0.92 from 1 June); on 20 June a
// dividend of 100.00 EUR of the share ACME, dated 10 April, is registered
// on the shares page into the US account: April takes the 111.11 USD it
// was worth then, and on 1 June their rate difference of 2.22 beside the
// 20.00 of the 1,000.00 USD the account was opened with, so that it reads
// its 1,111.11 USD at today's 0.92 (1,022.22). Dollars made home and euros
// again, every month reads as before and the two differences of 1 June come
// back as one; so after a crash and the journal's replay, and saved and
// opened again. Before, the dividend took no rate difference (the account
// read 1,020.00 in June) and the change and back booked it on 1 June: June
// moved by 2.22, unsaid.
TEST_F(HomeCurrencyRoundTripTest, ADividendOfAPastDayOnADollarAccountTakesItsLaterRateDifference)
{
    booksOf2026();
    CPopupWindowAncestor* dividend = sheetOfANewShare("dividendButton");
    ASSERT_NE(dividend, nullptr);
    typeInto(outlet(*dividend, "mTransactionDate"), "10.04.2026");
    typeInto(outlet(*dividend, "mTotalDividend"), "100.00");
    pickAccount(*dividend, "mToAccount", "US Account");
    click(*dividend, "OKButton");
    settle();
    ASSERT_FALSE(dividend->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());

    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"1,022.22", "1,000.00", "1,000.00", "900.00"}));
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"2.22 EUR", "20.00 EUR"}));

    dollarsAndBackKeep(before, {"1,111.11", "1,111.11", "1,111.11", "1,000.00"}, {"22.22 EUR"},
                       report_tag::kBalanceSheet, "US Account");
}

// The same books; on 20 June one ACME share bought on 10 April for 45.00
// EUR, paid from the US account: it gives the 50.00 USD they were worth
// then, and on 1 June their rate difference of -1.00, so that the account
// reads its 950.00 USD at today's 0.92 (874.00). Dollars made home and
// euros again, every month reads as before; so after a crash and the
// journal's replay, and saved and opened again, and no "Rounding Errors"
// is left. Before, the purchase took no rate difference (the account read
// 875.00 in June), and the change and back moved June by 1.00, unsaid; and
// the holding kept the 1.09 USD correction of the change away beside a
// 1.00 EUR one of the change back that cancelled it.
TEST_F(HomeCurrencyRoundTripTest, ASharePurchaseOfAPastDayFromADollarAccountTakesItsLaterRateDifference)
{
    booksOf2026();
    CPopupWindowAncestor* buy = sheetOfANewShare("buyButton");
    ASSERT_NE(buy, nullptr);
    typeInto(outlet(*buy, "mDate"), "10.04.2026");
    typeInto(outlet(*buy, "nrOfShares"), "1");
    typeInto(outlet(*buy, "pricePaid"), "45.00");
    pickAccount(*buy, "fromAccount", "US Account");
    click(*buy, "OKButton");
    settle();
    ASSERT_FALSE(buy->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());

    const auto before = reports();
    // June, May, April and March.
    EXPECT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"874.00", "855.00", "855.00", "900.00"}));
    EXPECT_EQ(rateDifferences(), (std::vector<std::string>{"1.00 EUR", "20.00 EUR"}));

    // Away, the holding is worth its 45.00 EUR at today's rate (48.91 USD),
    // where its line converts at its day's (50.00): a "Rounding Errors"
    // today says so (beside that of the checking account, kept in euros).
    // Back in euros the holding is worth its price again and that
    // correction corrects nothing: it goes, with none booked to cancel it.
    chooseHomeCurrency(frame(), "USD");
    EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kBalanceSheet), "US Account"),
              (std::vector<std::string>{"950.00", "950.00", "950.00", "1,000.00"}));
    const std::vector<std::string> away = listed("Rounding Errors");
    EXPECT_NE(std::find(away.begin(), away.end(), "1.09 USD"), away.end()) << ::testing::PrintToString(away);
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(listed("Rounding Errors").empty()) << ::testing::PrintToString(listed("Rounding Errors"));
    EXPECT_EQ(rateDifferences(), std::vector<std::string>{"19.00 EUR"});
    const std::vector<std::string> books = figures();
    expectTheSameAfterACrashAndReopening(before);

    // There and back a second time: the same.
    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(listed("Rounding Errors").empty()) << ::testing::PrintToString(listed("Rounding Errors"));
    EXPECT_EQ(figures(), books);
}

// Euro books with a franc at 0.80 euro and a pound at 1.74 euros: on 20
// June a bill of 1,310.97 CHF dated 10 April is typed in the transaction
// sheet, paid from an account kept in francs and split in three lines of
// 436.99 CHF, on rent, power and water. Each month of April reads 349.59
// or 349.60 (the cent of the total goes to one line). Pounds made home and
// euros again, twice, each reads within a cent of what it did, the three
// together what the bill is worth; so after a crash and the journal's
// replay, and saved and opened again. Before, the line that took the cent
// took it again at every change: rent read 349.60, and 349.63 after one
// change there and back.
TEST_F(HomeCurrencyRoundTripTest, ASplitInAThirdCurrencyKeepsEachLinesMonthAtChangesThereAndBack)
{
    today(2026, 1, 1);
    controller.makeNewDocument(false);
    settle();
    const std::shared_ptr<CCurRItem> chf = makeCurrency(books(), "CHF", "Swiss Franc", 0.80);
    ASSERT_NE(makeCurrency(books(), "GBP", "Pound Sterling", 1.74), nullptr);
    ASSERT_NE(chf, nullptr);
    ASSERT_GT(makeAccountIn(books(), *chf->getId(), "Franc Account", 1, 5000.0), 0);
    makeAccount(books(), "Landlord", 3);
    const std::vector<std::string> uses{"Rent", "Power", "Water"};
    for (const std::string& use : uses) makeExpenseCategory(books(), use.c_str());
    today(2026, 6, 20);
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();

    frame().showMainTab("V2");
    choose("TRANSBUTTON");
    choose(localizedText("NEWOBJECTMENUITEM"));
    auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    fill(*sheet, "Bills", "10.04.2026", "1310.97", "Franc Account", "Landlord", uses[0], "CHF");
    // The category table goes on from the amount of its first line; Tab out
    // of a line's last cell proposes the rest on a new one.
    auto* lines = outlet<CTransactionDetailTableView>(*sheet, "mForTable");
    ASSERT_NE(lines, nullptr);
    auto typeOn = [&](const QString& text) {
        QWidget* editor = lines->editor();
        ASSERT_NE(editor, nullptr) << text.toStdString();
        if (auto* popup = qobject_cast<QComboBox*>(editor)) editor = popup->lineEdit();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    for (const std::string& use : {uses[1], uses[2]}) {
        typeOn("436.99");
        typeOn("CHF");
        typeOn(QString::fromStdString(use));
    }
    typeOn("436.99");
    typeOn("CHF");
    ok(*sheet);
    ASSERT_EQ(transactionsNamed("Bills"), 1);

    // April of each, in cents.
    auto april = [&] {
        std::vector<long> cents;
        const std::vector<DumpedLine> report = monthlyReport(frame(), report_tag::kExpenseOverview);
        for (const std::string& use : uses) {
            const std::vector<std::string> months = lineOf(report, use);
            std::string figure = months.size() == 4 ? months[2] : "0";
            std::erase(figure, ',');
            cents.push_back(std::lround(std::stod(figure) * 100.0));
        }
        return cents;
    };
    const std::vector<long> before = april();
    ASSERT_EQ(before.size(), 3u);
    for (long line : before) EXPECT_TRUE(line == 34959 || line == 34960) << line;
    const long worth = before[0] + before[1] + before[2];
    EXPECT_EQ(worth, 104878);   // 1,310.97 x 0.80

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("there and back " + std::to_string(round));
        chooseHomeCurrency(frame(), "GBP");
        chooseHomeCurrency(frame(), "EUR");
        const std::vector<long> after = april();
        ASSERT_EQ(after.size(), 3u);
        for (std::size_t at = 0; at < after.size(); ++at)
            EXPECT_LE(std::labs(after[at] - before[at]), 1) << uses[at] << ": " << before[at] << " before, " << after[at] << " after";
        EXPECT_LE(std::labs(after[0] + after[1] + after[2] - worth), 1);
    }
    const auto reportsBack = reports();
    expectTheSameAfterACrashAndReopening(reportsBack);
}

// New euro books of 2026: the dollar at 0.90 euro and the franc at 0.80,
// typed in the currencies page's sheets on 1 January, the dollar's rate of
// 0.92 from 1 May typed in its rate sheet, an account kept in francs. On 20
// June rent of 1,000.00 CHF dated 10 April is typed in the transaction sheet
// (800.00): the change to dollars books the account's rate difference of 1
// May, -19.32 USD, which comes back as -17.77 where the change back reckons
// 17.78 for that day. Dollars home and euros again: every past month reads
// as before, and no rate difference of the franc is left. Before, the two
// differences stood a cent apart and May read 0.01 more.
TEST_F(HomeCurrencyRoundTripTest, AThirdCurrencysRateDifferenceACentApartOnTheWayBackGoesAllTheSame)
{
    rentInFrancs(false);
    const auto before = reports();
    // June, May, April and March.
    ASSERT_EQ(lineOf(before[0], "Franc Account"), (std::vector<std::string>{"-800.00", "-800.00", "-800.00", "0.00"}));

    chooseHomeCurrency(frame(), "USD");
    EXPECT_EQ(listed(localized("currencyFluctuations") + "CHF"), std::vector<std::string>{"19.32 USD"});
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    EXPECT_TRUE(listed(localized("currencyFluctuations") + "CHF").empty())
        << ::testing::PrintToString(listed(localized("currencyFluctuations") + "CHF"));
    expectTheSameAfterACrashAndReopening(after);
}

// The books of the test before, with the pound added on 20 June at 1.15,
// its only rate. Books > Settings, home currency dollars, pounds and euros
// again: the change to dollars books the franc account's difference of 1
// May (19.32 USD); the change to pounds, which it leaves at one rate, takes
// it back there (the dollar weighs the pound by its euro rates of the day,
// so the pound moves against it on 1 May as much as the dollar moves
// against the euro); back in euros every past month reads as before, and
// no rate difference of the franc is left, after a crash and the journal's
// replay and saved and opened again too. Before, the change to pounds saw
// no rate between dollars and pounds on 1 May, the difference came through
// pounds into euros and stayed, and May to June read 17.78 more, taken
// back by today's remainder.
TEST_F(HomeCurrencyRoundTripTest, AThirdCurrencysRateDifferenceGoesOnAWayBackThroughAnotherHomeCurrency)
{
    rentInFrancs(true);
    const auto before = reports();
    // June, May, April and March.
    ASSERT_EQ(lineOf(before[0], "Franc Account"), (std::vector<std::string>{"-800.00", "-800.00", "-800.00", "0.00"}));
    const std::string differences = localized("currencyFluctuations") + "CHF";

    chooseHomeCurrency(frame(), "USD");
    EXPECT_EQ(listed(differences), std::vector<std::string>{"19.32 USD"});
    chooseHomeCurrency(frame(), "GBP");
    EXPECT_TRUE(listed(differences).empty()) << ::testing::PrintToString(listed(differences));
    // 1,000.00 CHF at 0.80 euro, a pound at 1.15: in April and May alike
    // (June, today's month, takes the change's remainder).
    const std::vector<std::string> inPounds = lineOf(monthlyReport(frame(), report_tag::kBalanceSheet), "Franc Account");
    ASSERT_EQ(inPounds.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(inPounds.begin() + 1, inPounds.end()),
              (std::vector<std::string>{"-695.65", "-695.65", "0.00"}));
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    EXPECT_TRUE(listed(differences).empty()) << ::testing::PrintToString(listed(differences));
    expectTheSameAfterACrashAndReopening(after);
}

// Euro books of 2026 with a US account of 1,000.00 USD and a UK account of
// 1,000.00 GBP, the rates of both given on the currencies page, nothing
// else typed: a change of home currency to either and back books no
// "Rounding Errors", each account holds what it held in its own currency,
// and every month reads as before; so after a crash and the journal's
// replay, and saved and opened again.
TEST_F(HomeCurrencyRoundTripTest, TwoForeignAccountsTakeNoCorrectionAtAChangeAndBack)
{
    today(2026, 1, 1);
    controller.makeNewDocument(false);
    settle();
    usd = makeCurrency(books(), "USD", "US Dollar", 0.90);
    const std::shared_ptr<CCurRItem> gbp = makeCurrency(books(), "GBP", "Pound Sterling", 1.10);
    ASSERT_TRUE(usd && gbp);
    std::vector<long> held;
    for (auto [name, currency] : {std::pair{"US Account", usd}, std::pair{"UK Account", gbp}}) {
        held.push_back(makeAccountIn(books(), *currency->getId(), name, 1, 1000.0));
        ASSERT_GT(held.back(), 0);
    }
    today(2026, 6, 1);
    CutAndPasteSteps::rateInTheSheet("USD", "0.92", "01.06.2026");
    CutAndPasteSteps::rateInTheSheet("GBP", "1.20", "01.06.2026");
    today(2026, 6, 20);
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    const auto before = reports();
    auto ownBalances = [&] {
        std::vector<double> balances;
        for (long id : held) balances.push_back(books().getAccountForId(id)->Get_mBalance());
        return balances;
    };
    auto differences = [&] {
        std::vector<std::string> rows;
        for (const char* symbol : {"USD", "GBP"})
            for (const std::string& row : listed(localized("currencyFluctuations") + symbol))
                rows.push_back(std::string(symbol) + " " + row);
        return rows;
    };
    const std::vector<std::string> differencesBefore = differences();
    ASSERT_EQ(differencesBefore, (std::vector<std::string>{"USD 20.00 EUR", "GBP 100.00 EUR"}));
    // The other account, worth its pounds or dollars at the day's rate of
    // each through the euro: June, May, April and March. Euros home again a
    // few days later, the pound keeps a rate in dollars of the day it went,
    // and the next change to dollars values it by that and its euro rates.
    const std::vector<std::string> inDollars{"1,304.35", "1,222.22", "1,222.22", "1,222.22"};
    struct Change {
        const char* away;
        int on, back;
        const char* other;
        std::vector<std::string> months;
    };
    const Change changes[] = {
        {"USD", 20, 20, "UK Account", inDollars},
        {"GBP", 20, 20, "US Account", {"766.67", "818.18", "818.18", "818.18"}},
    };
    const Change later[] = {
        {"USD", 20, 25, "UK Account", inDollars},
        {"USD", 26, 26, "UK Account", inDollars},
    };
    auto goAndBack = [&](const Change& change, bool replayAway) {
        SCOPED_TRACE(std::string(change.away) + " on " + std::to_string(change.on));
        today(2026, 6, change.on);
        chooseHomeCurrency(frame(), change.away);
        EXPECT_TRUE(listed("Rounding Errors").empty());
        EXPECT_EQ(lineOf(monthlyReport(frame(), report_tag::kBalanceSheet), change.other), change.months);
        EXPECT_EQ(ownBalances(), (std::vector<double>{1000.0, 1000.0}));
        // Away, the books read again (and replayed after a crash, where the
        // journal holds no change of another day: a replay makes a change
        // on its own day) hold the same differences, and the change back
        // finds them.
        const std::vector<std::string> away = figures();
        if (replayAway) {
            crashAndReplay();
            EXPECT_EQ(figures(), away);
        }
        saveAndReopen();
        EXPECT_EQ(figures(), away);
        today(2026, 6, change.back);
        chooseHomeCurrency(frame(), "EUR");
        EXPECT_TRUE(listed("Rounding Errors").empty());
        EXPECT_EQ(reports(), before);
        EXPECT_EQ(differences(), differencesBefore);
        EXPECT_EQ(ownBalances(), (std::vector<double>{1000.0, 1000.0}));
    };
    for (const auto& change : changes) goAndBack(change, true);
    expectTheSameAfterACrashAndReopening(before);
    for (const auto& change : later) goAndBack(change, false);
    saveAndReopen();
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(differences(), differencesBefore);
    EXPECT_TRUE(listed("Rounding Errors").empty());
}


// New euro books: the dollar typed in the currencies page's sheet at 0.90
// euro on 1 January 2026 and its rate of 0.92 from 1 June typed in the rate
// sheet; on 20 June the pound added at 1.15, its only rate, and a dinner of
// 100.00 GBP dated 10 April typed in the transaction sheet (115.00 at
// today's rate). The home currency chosen in Books > Settings: dollars,
// pounds, dollars again and euros. Between dollars and pounds no rate of
// April prices one in the other, but the dollar has its rate of April in
// euros and the pound its worth of today: the dinner reads 127.78 in
// dollars, its 100.00 in pounds, 127.78 in dollars again and 115.00 in
// euros, every month before this one reads as before, and the settings have
// no months to warn of; so after a crash and the journal's replay, and saved
// and opened again. Before, the leg between pounds and dollars took today's
// rates (1.25 dollars a pound): the settings warned of April at the change
// to pounds and of January at the one back, and changed anyway, the dinner
// came back to dollars as 125.00.
TEST_F(HomeCurrencyRoundTripTest, AThirdCurrencysLineComesBackFromATripThroughTwoOtherHomeCurrencies)
{
    today(2026, 1, 1);
    controller.makeNewDocument(false);
    settle();
    currencyInTheSheet("USD", "US Dollar", "0.90");
    makeAccount(books(), "Checking", 1, nullptr, 5000.0);
    makeAccount(books(), "Diner", 3);
    makeExpenseCategory(books(), "Restaurant");
    today(2026, 6, 1);
    CutAndPasteSteps::rateInTheSheet("USD", "0.92", "01.06.2026");
    today(2026, 6, 20);
    currencyInTheSheet("GBP", "Pound Sterling", "1.15");
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    typeInTheTransactionSheet("Dinner", "10.04.2026", "100.00", "Checking", "Diner", "Restaurant", "GBP");
    ASSERT_EQ(transactionsNamed("Dinner"), 1);
    const auto before = reports();
    // June, May, April and March.
    ASSERT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "115.00", "0.00"}));

    // Books > Settings, the currency's entry clicked in the home currency's
    // pop-up, OK; a warning of moved months answered "Change Anyway".
    int warned = 0;
    auto homeInBooksSettings = [&](const char* symbol) {
        const HomeCurrencyChangedAnyway changed;
        choose(localizedText("SETTINGBUTTON"));
        QWidget* settings = nullptr;
        for (auto* shown : frame().findChildren<CFilePreferenceController*>())
            if (shown->isVisible()) settings = shown;
        ASSERT_NE(settings, nullptr);
        auto* popup = outlet<QComboBox>(*settings, "mPrefHomeCurrency");
        ASSERT_NE(popup, nullptr);
        QString entry;
        for (int i = 0; i < popup->count(); ++i)
            if (popup->itemText(i).contains(QString::fromUtf8(symbol))) entry = popup->itemText(i);
        ASSERT_FALSE(entry.isEmpty()) << symbol;
        clickPopupEntry(popup, entry);
        click(*settings, "OKButton");
        settle();
        warned += changed.asked();
    };
    auto april = [&] { return lineOf(monthlyReport(frame(), report_tag::kExpenseOverview), "Restaurant"); };
    homeInBooksSettings("USD");
    const std::vector<std::string> inDollars = april();
    EXPECT_EQ(inDollars, (std::vector<std::string>{"0.00", "0.00", "127.78", "0.00"}));
    homeInBooksSettings("GBP");
    EXPECT_EQ(april(), (std::vector<std::string>{"0.00", "0.00", "100.00", "0.00"}));
    homeInBooksSettings("USD");
    EXPECT_EQ(april(), inDollars);
    homeInBooksSettings("EUR");
    EXPECT_EQ(warned, 0);
    const auto after = reports();
    EXPECT_EQ(lineOf(after[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "115.00", "0.00"}));
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    expectTheSameAfterACrashAndReopening(after);
}

// The household's euro books, whose dollar has 0.90 and, from 15 November,
// 0.92; francs made today at 1.05 euro, and a Swiss account kept in them
// paying a watch of 100.00 euros dated 10 October, a day before every rate
// of the franc: the line is worth the franc's current rate. Pounds made
// home, then dollars, then euros again: every past month reads as before.
// Before, the change from dollars to euros reckoned the line by its worth
// in dollars, moved on 15 November by the dollar's rate, and booked the
// Swiss account a rate difference there that the books in euros never
// held. The trip made twice, the watch's sheet okayed unchanged at every
// stop: the same, and so after a crash and the journal's replay and opened
// again.
TEST_F(HomeCurrencyRoundTripTest, ALineBeforeEveryRateOfItsAccountsCurrencyTakesNoDifferenceOfTheHomeRates)
{
    householdBooks();
    ASSERT_NE(makeCurrency(books(), "GBP", "Pound Sterling", 1.15), nullptr);
    const std::shared_ptr<CCurRItem> francs = makeCurrency(books(), "CHF", "Swiss Franc", 1.05);
    ASSERT_NE(francs, nullptr);
    const long swiss = makeAccountIn(books(), *francs->getId(), "Swiss Account", 1, 1000.0);
    ASSERT_GT(swiss, 0);
    const long shop = makeAccount(books(), "Watchmaker", 3);
    const long watches = makeExpenseCategory(books(), "Watches");
    bookTransaction(books(), swiss, shop, watches, 100.0, "Watch", 20241010);
    const auto before = reports();
    ASSERT_EQ(lineOf(before[2], "Watches"), (std::vector<std::string>{"0.00", "0.00", "100.00", "0.00"}));
    const std::string differences = localized("currencyFluctuations") + "CHF";

    booksPath = folder.filePath("Watch.books");
    controller.saveAs(window());
    settle();
    // The trip made twice; at each stop the watch's sheet, okayed as it
    // came, is told its franc has a rate since its day and moves nothing.
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE("trip " + std::to_string(trip));
        for (const char* home : {"GBP", "USD", "EUR"}) {
            chooseHomeCurrency(frame(), home);
            const std::vector<std::string> atThisStop = figures();
            const long edits = books().changeCount();
            CCreateTransactionPopupController* sheet = modify("Watch");
            ASSERT_NE(sheet, nullptr);
            okayUnchangedIsToldTheRateChanged(*sheet);
            EXPECT_EQ(figures(), atThisStop) << home;
            EXPECT_EQ(books().changeCount(), edits) << home;
        }
        const auto after = reports();
        EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
        EXPECT_EQ(lineOf(after[0], "Swiss Account"), lineOf(before[0], "Swiss Account"));
        EXPECT_TRUE(listed(differences).empty()) << ::testing::PrintToString(listed(differences));
    }
    expectTheSameAfterACrashAndReopening(reports());
}


// The household's euro books, whose US account took a rate difference of
// 29.20 on 15 November, and pounds at 1.15 euro. Dollars made home, then
// pounds, then euros again: every past month reads as before, and the
// account its difference of 15 November. The dollars' stay at home drops
// the difference, and the dollar's history is given in euros alone: on
// the way to pounds, the account's lines, brought to their day's rate,
// take the differences of that history weighed through the euro.
TEST_F(HomeCurrencyRoundTripTest, AnAccountsOwnRatesGivenInAThirdCurrencyBookItsDifferencesWhenItLeavesHome)
{
    householdBooks();
    ASSERT_NE(makeCurrency(books(), "GBP", "Pound Sterling", 1.15), nullptr);
    const auto before = reports();
    ASSERT_EQ(lineOf(before[0], "US Account"), (std::vector<std::string>{"1,334.00", "1,334.00", "1,314.00", "900.00"}));
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();
    const std::string differences = localized("currencyFluctuations") + "USD";

    chooseHomeCurrency(frame(), "USD");
    EXPECT_TRUE(listed(differences).empty()) << ::testing::PrintToString(listed(differences));
    chooseHomeCurrency(frame(), "GBP");
    EXPECT_EQ(listed(differences).size(), 1u) << ::testing::PrintToString(listed(differences));
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    EXPECT_EQ(lineOf(after[0], "US Account"), lineOf(before[0], "US Account"));
    EXPECT_EQ(listed(differences).size(), 1u) << ::testing::PrintToString(listed(differences));
    expectTheSameAfterACrashAndReopening(after);
}

// The household's euro books and pounds at 1.15 euro, made home; francs
// made there at 0.80 pound, with 0.78 from 1 October and 0.83 from 15
// November in their history; euros made home again. A Swiss account kept
// in francs pays a watch of 100.00 euros dated 20 October: typed in euros,
// whose francs' rates are given in pounds, it is worth what was typed, and
// the books in euros book no rate difference for it. Francs made home and
// euros again: every past month reads as before, and still no difference
// is listed. Weighing the pound-given history through the pound on the way
// back took the line for one of its day's rate and booked the account the
// move of 15 November, a difference the books in euros never held.
TEST_F(HomeCurrencyRoundTripTest, AHistoryGivenInACurrencyHomeOnlyOnTheWayBooksNoDifferenceAHomeNeverHeld)
{
    ASSERT_NO_FATAL_FAILURE(aWatchFromFrancsPricedInPounds());
    const std::string differences = localized("currencyFluctuations") + "CHF";
    const auto before = reports();
    ASSERT_EQ(lineOf(before[2], "Watches"), (std::vector<std::string>{"0.00", "0.00", "100.00", "0.00"}));
    ASSERT_TRUE(listed(differences).empty()) << ::testing::PrintToString(listed(differences));
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();

    chooseHomeCurrency(frame(), "CHF");
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
    EXPECT_TRUE(listed(differences).empty()) << ::testing::PrintToString(listed(differences));
    expectTheSameAfterACrashAndReopening(after);
}

// The books of the test above, no rate typed since: francs made home and
// euros again leave the current month as it read too, the Swiss account
// and the corrections alike. Disabled until that is mended: the watch of
// 100.00 euros took 128.21 francs from the account, its day's 0.78 (given
// in pounds) read as euros a franc, so the account held 871.79 francs for
// its 820.00 euros; back in euros it is worth that at today's 0.92, 802.05,
// and a correction of -17.95 is booked in December without a word.
TEST_F(HomeCurrencyRoundTripTest, DISABLED_AHistoryGivenInACurrencyHomeOnlyOnTheWayLeavesTheCurrentMonthAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(aWatchFromFrancsPricedInPounds());
    const auto before = reports();

    chooseHomeCurrency(frame(), "CHF");
    chooseHomeCurrency(frame(), "EUR");
    const auto after = reports();
    EXPECT_EQ(lineOf(after[0], "Swiss Account"), lineOf(before[0], "Swiss Account"));
    EXPECT_EQ(lineOf(after[2], "Corrections"), lineOf(before[2], "Corrections"));
}

// Euro books with the dollar at 1.56 euro; on 20 June a dinner of 453.99
// USD dated 10 April is typed in the transaction sheet: April reads 708.22.
// Dollars made home in Books > Settings, the pound made at 1.57 dollars and
// made home, then euros again: April reads 708.22 once more, and every past
// month as before. Today the dinner comes back from its value in pounds,
// rounded to the penny (289.17 for 289.1656), at 2.4492 euros: 708.24.
// Disabled: converting the line from its amount at the rate it was valued
// at mends it, but an invoice's or a payment's lines must keep what their
// VAT releases reckoned, and seed 130713 then draws a series that meets
// another fault (a later rate of the first home currency prices a line
// dated before it once that currency is home again).
TEST_F(HomeCurrencyRoundTripTest, DISABLED_ADinnerInDollarsComesBackToItsCentsThroughTwoOtherHomes)
{
    today(2026, 6, 20);
    controller.makeNewDocument(false);
    settle();
    usd = makeCurrency(books(), "USD", "US Dollar", 1.56);
    ASSERT_NE(usd, nullptr);
    dollars = makeAccountIn(books(), *usd->getId(), "US Account", 1, 1000.0);
    ASSERT_GT(dollars, 0);
    makeAccount(books(), "Diner", 3);
    makeExpenseCategory(books(), "Restaurant");
    typeInTheTransactionSheet("Dinner", "10.04.2026", "453.99", "US Account", "Diner", "Restaurant");
    ASSERT_EQ(transactionsNamed("Dinner"), 1);
    const auto before = reports();
    // June, May, April and March.
    ASSERT_EQ(lineOf(before[2], "Restaurant"), (std::vector<std::string>{"0.00", "0.00", "708.22", "0.00"}));

    for (const char* home : {"USD", "GBP", "EUR"}) {
        SCOPED_TRACE(home);
        if (std::string(home) == "GBP") makeCurrency("GBP", "Pound Sterling", 1, 1.57);
        pickHomeCurrency(home, AlertAnswer::Alternate);
        ASSERT_EQ(std::string(books().accounting()->Get_HomeCurrencySymbol().value_or("")), home);
    }
    const auto after = reports();
    EXPECT_EQ(lineOf(after[2], "Restaurant"), lineOf(before[2], "Restaurant"));
    EXPECT_EQ(lineOf(after[0], "Diner"), lineOf(before[0], "Diner"));
    EXPECT_EQ(pastMonthsOf(after), pastMonthsOf(before));
}

// The household's euro books. A dinner of 100.00 dollars paid from the US
// account, typed for 1 November, before the rate of 0.92 from 15 November:
// the account takes the rate difference of what the dinner took away (2.00
// on 15 November). The dinner deleted with Edit > Delete: every report
// reads as before it was typed, and the account is worth its 1,450.00
// dollars at today's rate, 1,334.00. Dollars made home and euros again
// still read so, as after a crash and the journal's replay. Before, the
// dinner's difference stayed when the dinner went: November read 2.00
// less, the account was worth 1,332.00, and the trip, which takes every
// difference of a past day from the account's lines, brought 2.00 back.
TEST_F(HomeCurrencyRoundTripTest, ADeletedBookingTakesItsLaterRateDifferencesAlong)
{
    householdBooks();
    const std::string differences = localized("currencyFluctuations") + "USD";
    const auto before = reports();
    ASSERT_EQ(listed(differences), std::vector<std::string>{"29.20 EUR"});
    booksPath = folder.filePath("Household.books");
    controller.saveAs(window());
    settle();

    typeInTheTransactionSheet("Dinner", "01.11.2024", "100.00", "US Account", "Shop", "Groceries");
    ASSERT_NE(transactionNamed("Dinner"), nullptr);
    ASSERT_EQ(listed(differences).size(), 2u) << "the dinner takes the difference of 15 November";
    ASSERT_NE(reports(), before);

    ASSERT_NE(selectTransaction("Dinner"), nullptr);
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    choose(localizedText("DELETEMENUITEM"));
    settle();
    ASSERT_EQ(transactionNamed("Dinner"), nullptr);
    EXPECT_EQ(reports(), before);
    EXPECT_NEAR(books().getAccountForId(dollars)->Get_mLocalBalance(), 1334.0, 1e-9);

    chooseHomeCurrency(frame(), "USD");
    chooseHomeCurrency(frame(), "EUR");
    EXPECT_EQ(reports(), before);
    expectTheSameAfterACrashAndReopening(before);
}

} // namespace
} // namespace ch
