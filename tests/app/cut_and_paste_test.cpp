// Edit > Cut takes a transaction out of the books and Edit > Paste books it
// again: it comes back as it was booked, whatever rate its currencies or
// shares have been given since, and stays so when saved and opened again
// and when the journal is made again after a crash.

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <algorithm>

#include "cut_and_paste_steps.h"
#include "../ui/popup_clicks.h"
#include "../ui/sheets/sheet_test_support.h"
#include "bridge/CCurRItem.h"
#include "document/arguments/CurrencyArguments.h"
#include "document/arguments/ShareTradeArguments.h"
#include "model/CDebit.h"
#include "model/CTransaction.h"
#include "model/foundation/CDate.h"
#include "ui/pages/GXCurrencyTableViewController.h"
#include "ui/pages/GXTransactionViewController.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CommandSink.h"

namespace ch {
namespace {

using namespace ch::test;

class CutAndPasteTest : public CutAndPasteSteps {
protected:
    // Saved books with a transfer into a dollar account, a salary in the
    // home currency and a purchase of shares, all booked before today; then
    // the dollar and the share get today's rates, at which the transfer and
    // the purchase no longer balance.
    void makeSavedBooks()
    {
        booksPath = folder.filePath("Moved.books");
        controller.makeNewDocument(false);
        settle();
        MyDocument& b = books();
        const std::shared_ptr<CCurRItem> usd = makeCurrency(b, "USD", "US Dollar", 0.8);
        ASSERT_NE(usd, nullptr);
        const arguments::AccountArguments account(-1, std::string("Dollars"), std::string(), 1, *usd->getId(),
                                                  std::nullopt, std::nullopt, std::nullopt, std::nullopt, 100.0,
                                                  std::nullopt);
        const long dollars = b.commandExecutor().executeCommand(command::kNewAccount, nullptr, account);
        ASSERT_GT(dollars, 0);
        const long cash = 4;
        bookTransaction(b, cash, dollars, 3, 80.0, "To dollars", 20250901);
        bookTransaction(b, 2, cash, 2, 1000.0, "Salary", 20250903);

        auto* shares = showPage<GXCurrencyTableViewController>(localized("SHAREBUTTON"), 1);
        ASSERT_NE(shares, nullptr);
        QTest::mouseClick(shares->controlledView()->findChild<QPushButton*>("addAccountButton"), Qt::LeftButton);
        settle();
        CPopupWindowAncestor* shareSheet = window().books().lastSheet();
        ASSERT_TRUE(shareSheet && shareSheet->isVisible());
        typeInto(outlet(*shareSheet, "symbolField"), "ACME");
        typeInto(outlet(*shareSheet, "fullNameField"), "Acme Corporation");
        click(*shareSheet, "OKButton");
        settle();
        ASSERT_EQ(b.mShareArray().size(), 1u);
        buyShares(b, b.mShareArray().front(), 10.0, 5.0, cash, 20250910);
        purchase = b.mTransactionArray().front()->getName();

        for (const auto& [rated, factor] :
             {std::pair{usd, 1.0}, std::pair{std::shared_ptr<CCurRItem>(b.mShareArray().front()), 12.0}}) {
            arguments::CurrencyRateParameters today;
            today.quantity = 1;
            today.factor = factor;
            today.dateStart = CDate::GetNowAsDateT();
            b.commandExecutor().executeCommand(command::kChangeRate, rated, today);
        }
        controller.saveAs(window());
        settle();
        ASSERT_FALSE(books().isDocumentEdited());
    }

    std::string purchase;
};

TEST_F(CutAndPasteTest, ACutTransactionIsPastedBackAsItWasBookedThroughSaveAndReplay)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = figures();
    for (const std::string& name : {std::string("To dollars"), purchase, std::string("Salary")}) {
        SCOPED_TRACE(name);
        cutAndPasteBack(name);
        EXPECT_EQ(figures(), before);
        EXPECT_TRUE(books().isDocumentEdited());
    }

    crashAndReplay();
    EXPECT_EQ(figures(), before);
    saveAndReopen();
    EXPECT_EQ(figures(), before);
}

// Declined at the question nothing happens; cancelled at the paste sheet the
// transaction waits for the next Paste, which still brings it back whole.
TEST_F(CutAndPasteTest, CancelledOnTheWayTheTransactionIsNotLost)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = figures();

    cut("To dollars", false);
    EXPECT_EQ(figures(), before);
    EXPECT_FALSE(books().isDocumentEdited());

    cut("To dollars");
    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    click(*sheet, "CancelButton");
    settle();
    EXPECT_EQ(transactionsNamed("To dollars"), 0);
    sheet = paste();
    ASSERT_NE(sheet, nullptr);
    ok(*sheet);
    EXPECT_EQ(figures(), before);
}

// Cut again once back, it comes back again; pasted a second time, the copy
// is a new booking of today, as a copied transaction is.
TEST_F(CutAndPasteTest, CutTwiceAndPastedTwice)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> before = figures();
    for (const char* name : {"To dollars", "Salary"}) {
        SCOPED_TRACE(name);
        cutAndPasteBack(name);
        cutAndPasteBack(name);
    }
    EXPECT_EQ(figures(), before);

    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->logic().temporaryTransaction()->mDate(), CDate::GetNowAsDateT());
    ok(*sheet);
    ASSERT_EQ(transactionsNamed("Salary"), 2);
    std::vector<long> dates;
    for (const auto& transaction : books().mTransactionArray())
        if (transaction->getName() == "Salary") dates.push_back(transaction->mDate().value_or(0));
    std::sort(dates.begin(), dates.end());
    EXPECT_EQ(dates, (std::vector<long>{20250903, long(CDate::GetNowAsDateT())}));
}

// A dividend with tax withheld, booked as the share page books it, its
// category lines holding more than its sides: cut and pasted back, it comes
// back as it was.
TEST_F(CutAndPasteTest, ADividendWithTaxWithheldComesBackWhole)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    MyDocument& b = books();
    arguments::RegisterDividendParameters dividend;
    dividend.transactionDate = 20250920;
    dividend.dividend = 254.0;
    dividend.tax = 3.0;
    dividend.fromAccountId = 2;    // Income
    dividend.toAccountId = 4;      // Cash
    dividend.forAccountId = 2;     // Other Income
    dividend.taxesAccountId = 3;   // Expenses
    dividend.taxesCategoryId = 1;  // Other Expenses
    ASSERT_GT(b.commandExecutor().executeCommand(22, b.mShareArray().front(), dividend), 0);
    ASSERT_TRUE(controller.save(window()));
    settle();
    const std::vector<std::string> before = figures();
    cutAndPasteBack("Dividend ACME");
    EXPECT_EQ(figures(), before);
}

// A transaction the sheet that Paste opens would refuse as it is booked (a
// sale of shares can be booked so; here, books whose sides no longer agree)
// is not cut: the Cut says so and leaves it in the books, twice over.
TEST_F(CutAndPasteTest, ATransactionThatCouldNotBePastedBackIsNotCut)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    std::shared_ptr<CTrnSItem> salary;
    for (const auto& item : books().mTransactionArray())
        if (item->getName() == "Salary") salary = item;
    ASSERT_NE(salary, nullptr);
    auto* booked = dynamic_cast<CTransaction*>(salary->getSourceItem());
    ASSERT_NE(booked, nullptr);
    auto* received = static_cast<CDebit*>(booked->GetCreditList()->ObjectAt(1));
    received->Put_mAmounts(990.0, 990.0);
    ASSERT_TRUE(controller.save(window()));
    settle();
    const std::vector<std::string> before = figures();

    for (int time = 0; time < 2; ++time) {
        environment.alerts().clear();
        cut("Salary");
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{403});
        EXPECT_EQ(transactionsNamed("Salary"), 1);
        EXPECT_EQ(figures(), before);
        EXPECT_FALSE(books().isDocumentEdited());
    }
    // Another is cut and pasted back as ever.
    cutAndPasteBack("To dollars");
    EXPECT_EQ(figures(), before);
}

// Cut and pasted back, a transfer stays on the clipboard. Its account
// deleted with the transactions on it, a second Paste would book a line on
// an account that no longer exists (moved elsewhere when the books are
// opened again): the sheet refuses it with 129, and nothing is booked.
TEST_F(CutAndPasteTest, PastedAgainAfterItsAccountWentTheTransactionIsRefused)
{
    makeSavedBooks();
    ASSERT_FALSE(HasFailure());
    MyDocument& b = books();
    const arguments::AccountArguments account(-1, std::string("Pocket"), std::string(), 1,
                                              *b.getHomeCurrency()->getId(), std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const long pocket = b.commandExecutor().executeCommand(command::kNewAccount, nullptr, account);
    ASSERT_GT(pocket, 0);
    bookTransaction(b, 4, pocket, 3, 50.0, "To pocket", 20250905);
    cutAndPasteBack("To pocket");
    CAccount* pocketAccount = b.accounting()->GetAccountForName("Pocket");
    ASSERT_NE(pocketAccount, nullptr);
    // Yes to the deletion, and yes to the transactions going with it.
    for (int question = 0; question < 2; ++question) environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    ASSERT_TRUE(b.deleteObject(b.dataItemController().accountItemForAccount(pocketAccount), true))
        << ::testing::PrintToString(environment.alerts().numbers());
    settle();
    ASSERT_EQ(transactionsNamed("To pocket"), 0);

    CCreateTransactionPopupController* sheet = paste();
    ASSERT_NE(sheet, nullptr);
    environment.alerts().clear();
    click(*sheet, "OKButton");
    settle();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{129});
    EXPECT_EQ(transactionsNamed("To pocket"), 0);
    sheet->close();
    settle();
}

// A share whose result and dividends go to an expense category, as its sheet
// lets a person choose: a purchase a few cents above the shares' price and a
// dividend with tax withheld, each booked through its sheet, pass their own
// transaction sheet okayed unchanged, and are cut and pasted back whole.
TEST_F(CutAndPasteTest, ADealAndADividendOnAnExpenseCategoryPassTheirOwnSheet)
{
    booksPath = folder.filePath("Deals.books");
    controller.makeNewDocument(false);
    settle();
    const QString expenses = QString::fromStdString(localized("expenseExpTName"));
    auto* shares = showPage<GXCurrencyTableViewController>(localized("SHAREBUTTON"), 1);
    ASSERT_NE(shares, nullptr);
    QTest::mouseClick(shares->controlledView()->findChild<QPushButton*>("addAccountButton"), Qt::LeftButton);
    settle();
    CPopupWindowAncestor* sheet = window().books().lastSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "symbolField"), "ACME");
    typeInto(outlet(*sheet, "fullNameField"), "Acme Corporation");
    typeInto(outlet(*sheet, "conversionFactorField"), "50");
    clickPopupEntry(outlet<QComboBox>(*sheet, "fluctuationsReasonsPopup"), expenses);
    clickPopupEntry(outlet<QComboBox>(*sheet, "dividendReasonCodePopup"), expenses);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(books().mShareArray().size(), 1u);
    shares->selectItem(books().mShareArray().front().get());
    settle();

    // 3 shares worth 50.00 each bought at 50.01, the price kept: 0.03 above
    // their value.
    QTest::mouseClick(shares->controlledView()->findChild<QPushButton*>("buyButton"), Qt::LeftButton);
    settle();
    sheet = window().books().lastSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "mDate"), "02.09.2025");
    typeInto(outlet(*sheet, "nrOfShares"), "3");
    typeInto(outlet(*sheet, "pricePaid"), "50.01");
    auto* ticked = outlet<QCheckBox>(*sheet, "changeRate");
    if (ticked->isChecked()) QTest::mouseClick(ticked, Qt::LeftButton, {}, QPoint(4, ticked->height() / 2));
    ASSERT_FALSE(ticked->isChecked());
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());

    QTest::mouseClick(shares->controlledView()->findChild<QPushButton*>("dividendButton"), Qt::LeftButton);
    settle();
    sheet = window().books().lastSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "mTotalDividend"), "75");
    typeInto(outlet(*sheet, "mTaxes"), "7.50");
    // Whatever the sheet leaves unchosen takes the last entry offered; the
    // tax is a loss on the expenses.
    for (const char* name : {"mFromAccount", "mToAccount", "mForExpenseType", "mTaxesToAccount"}) {
        auto* popup = outlet<QComboBox>(*sheet, name);
        ASSERT_GT(popup->count(), 0) << name;
        if (popup->currentText().isEmpty()) clickPopupEntry(popup, popup->itemText(popup->count() - 1));
    }
    clickPopupEntry(outlet<QComboBox>(*sheet, "mTaxesForExpenseType"), expenses);
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(books().mTransactionArray().size(), 2u);
    controller.saveAs(window());
    settle();

    for (const std::shared_ptr<CTrnSItem>& deal : std::vector(books().mTransactionArray())) {
        const std::string name = deal->getName();
        SCOPED_TRACE(name);
        const std::vector<std::string> before = figures();
        ASSERT_NE(selectTransaction(name), nullptr);
        choose(localizedText("MODIFYMENUITEM"));
        auto* modify = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        ASSERT_TRUE(modify && modify->isVisible());
        // The purchase's line in shares is at a price the share no longer
        // has: its sheet says so (236) rather than book it anew; the
        // dividend's sheet takes it unchanged.
        environment.alerts().clear();
        click(*modify, "OKButton");
        settle();
        const std::vector<long> told = environment.alerts().numbers();
        EXPECT_TRUE(told.empty() || told == std::vector<long>{236}) << ::testing::PrintToString(told);
        if (modify->isVisible()) {
            modify->close();
            settle();
        }
        EXPECT_EQ(figures(), before);

        environment.alerts().clear();
        cut(name);
        // Asked (399), not refused (403).
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{399});
        ASSERT_EQ(transactionsNamed(name), 0);
        CCreateTransactionPopupController* pasted = paste();
        ASSERT_NE(pasted, nullptr);
        ok(*pasted);
        EXPECT_EQ(figures(), before);
    }
}

} // namespace
} // namespace ch
