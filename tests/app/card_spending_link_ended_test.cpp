// A card spending dropped on the card page onto a rate difference its card
// took (listed among the card's payments), and the card's currency then made
// the home currency in Books > Settings: worth nothing there, the rate
// difference goes, and the spending is linked to nothing, not to a number no
// transaction has, and the person is told. Saved and opened again, and cut
// and pasted back, it stays so.

#include <QMimeData>

#include "../ui/side_bar_rows.h"
#include "../ui/ui_test_support.h"
#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "cut_and_paste_steps.h"
#include "home_currency_steps.h"
#include "home_currency_window_steps.h"
#include "platform/core/localized_strings.h"
#include "ui/pages/CCreditCardTransactionTableView.h"
#include "ui/pages/GXCreditCardViewController.h"

namespace ch {
namespace {

using namespace ch::test;

class CardSpendingLinkEndedTest : public HomeCurrencyWindowSteps {
protected:
    void today(int year, int month, int day) { environment.clock().set(CalendarDate{year, month, day}, 0); }

    // The spending's row dragged onto the payment's row on the card page, as
    // the table asks its model what a drag carries, and dropped there.
    void dropSpendingOnPayment(GXCreditCardViewController& page, const std::string& spending, const std::string& payment)
    {
        const int spendingRow = rowOfTransactionNamed(*page.spendingModel(), spending);
        const int paymentRow = rowOfTransactionNamed(*page.paymentModel(), payment);
        ASSERT_GE(spendingRow, 0) << spending;
        ASSERT_GE(paymentRow, 0) << payment << " is listed among the card's payments";
        std::unique_ptr<QMimeData> dragged(page.spendingModel()->mimeData({page.spendingModel()->index(spendingRow, 1)}));
        ASSERT_NE(dragged, nullptr);
        const QModelIndex target = page.paymentModel()->index(paymentRow, 1);
        page.paymentTableView()->scrollTo(target);
        ASSERT_TRUE(dragAndDrop(page.paymentTableView()->viewport(), page.paymentTableView()->visualRect(target).center(),
                                dragged.get())
                        .second);
        settle();
    }

    // What the dinner is linked to: nothing, a transaction, or a number no
    // transaction has.
    std::string dinnerLink()
    {
        const std::shared_ptr<CTrnSItem> spending = transactionNamed("Card dinner");
        if (!spending) return "no dinner";
        const long reference = spending->mReferenceObjectId().value_or(0);
        if (reference <= 0) return "linked to nothing";
        return books().getTransactionForId(static_cast<ObjectIdT>(reference))
                   ? "linked to a transaction"
                   : "linked to the number " + std::to_string(reference) + ", which no transaction has";
    }

    // The dinner linked to nothing and the person told `told`; the card page
    // shows it linked to no payment; saved as `file` and opened again, then
    // cut and pasted back, it stays so and the books with it.
    void expectTheDinnerLinkedToNothing(long told, const QString& file)
    {
        EXPECT_EQ(dinnerLink(), "linked to nothing");
        const std::vector<long> numbers = environment.alerts().numbers();
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), told), numbers.end()) << ::testing::PrintToString(numbers);
        ASSERT_NO_FATAL_FAILURE(expectListedLinkedToNoPayment("Card dinner"));

        booksPath = folder.filePath(file);
        saveAndReopen();
        EXPECT_EQ(dinnerLink(), "linked to nothing");
        const std::vector<std::string> before = figures();
        cutAndPasteBack("Card dinner");
        EXPECT_EQ(dinnerLink(), "linked to nothing");
        EXPECT_EQ(figures(), before);
    }
};

// Euro books, the dollar at 0.92 euro, a card "Visa" kept in dollars and a
// dinner of 100.00 USD on it (92.00 EUR). The dollar at 0.90 from 15
// November: the card owes 2.00 EUR less, a rate difference listed among its
// payments. The dinner dropped on it is linked to it.
TEST_F(CardSpendingLinkEndedTest, ASpendingLinkedToARateDifferenceTheHomeCurrencyTakesAwayIsLinkedToNothingAndTold)
{
    today(2024, 11, 1);
    controller.makeNewDocument(false);
    settle();
    const std::shared_ptr<CCurRItem> usd = makeCurrency(books(), "USD", "US Dollar", 0.92);
    ASSERT_NE(usd, nullptr);
    const long visa = makeAccountIn(books(), *usd->getId(), "Visa", 2, std::nullopt, 1);
    ASSERT_GT(visa, 0);
    const long shop = makeAccount(books(), "Corner Shop", 3);
    bookTransaction(books(), visa, shop, makeExpenseCategory(books(), "Dining"), 92.0, "Card dinner", 20241105);
    today(2024, 11, 15);
    addCurrencyRate(books(), usd, 0.90, 20241115);
    const std::string difference = localized("currencyFluctuations") + "USD";
    ASSERT_NE(transactionNamed(difference), nullptr);

    GXCreditCardViewController* page = cardPage();
    ASSERT_NE(page, nullptr);
    const std::shared_ptr<CTrnSItem> dinner = transactionNamed("Card dinner");
    ASSERT_NO_FATAL_FAILURE(dropSpendingOnPayment(*page, "Card dinner", difference));
    ASSERT_EQ(dinner->mReferenceObjectId(), transactionNamed(difference)->getId());

    today(2024, 12, 20);
    environment.alerts().clear();
    chooseHomeCurrency(frame(), "USD");
    ASSERT_EQ(books().getHomeCurrency()->getId(), usd->getId());
    EXPECT_EQ(transactionNamed(difference), nullptr) << "worth nothing in dollars, it goes";
    expectTheDinnerLinkedToNothing(620, "Card.books");
}


// Euro books, the dollar at 0.90 euro on 5 November, a card "Visa" kept in
// euros: a dinner of 100.00 and a lunch of 30.00 on it, and the dinner paid
// from the bank the same day. The dollar at 0.92 from 15 November and made
// the home currency: the card owes 30.00 EUR, less in dollars today than its
// lines of the fifth read, and the change books a remainder on it, listed
// among its payments. The dinner dropped on that remainder is linked to it.
// The lunch deleted from the transactions page, by Edit > Delete or by the
// Delete key: the card holds no euro, and the remainder, all it was still
// worth, goes with it. The dinner is linked to nothing, not to a number no
// transaction has, and the person is told. Saved and opened again, and cut
// and pasted back, it stays so.
TEST_F(CardSpendingLinkEndedTest, ASpendingLinkedToARemainderADeletionTakesAlongIsLinkedToNothingAndTold)
{
    const std::string remainder = "Rounding Errors";
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the Delete key" : "Edit > Delete");
        today(2024, 11, 1);
        controller.makeNewDocument(false);
        settle();
        const std::shared_ptr<CCurRItem> usd = makeCurrency(books(), "USD", "US Dollar", 0.90);
        ASSERT_NE(usd, nullptr);
        const long visa = makeAccount(books(), "Visa", 2, nullptr, std::nullopt, 1);
        ASSERT_GT(visa, 0);
        const long shop = makeAccount(books(), "Corner Shop", 3);
        const long dining = makeExpenseCategory(books(), "Dining");
        bookTransaction(books(), visa, shop, dining, 100.0, "Card dinner", 20241105);
        bookTransaction(books(), visa, shop, dining, 30.0, "Card lunch", 20241105);
        bookTransaction(books(), 4, visa, dining, 100.0, "Card paid", 20241105);
        today(2024, 11, 15);
        addCurrencyRate(books(), usd, 0.92, 20241115);
        chooseHomeCurrency(frame(), "USD");
        ASSERT_EQ(books().getHomeCurrency()->getId(), usd->getId());

        GXCreditCardViewController* page = cardPage();
        ASSERT_NE(page, nullptr);
        const int remainderRow = rowOfTransactionNamed(*page->paymentModel(), remainder);
        ASSERT_GE(remainderRow, 0) << "the remainder is listed among the card's payments";
        const std::shared_ptr<CTrnSItem> remainderOnTheCard =
            std::dynamic_pointer_cast<CDebetItem>(page->paymentModel()->itemAt(remainderRow))->parentTransaction();
        ASSERT_NO_FATAL_FAILURE(dropSpendingOnPayment(*page, "Card dinner", remainder));
        ASSERT_EQ(transactionNamed("Card dinner")->mReferenceObjectId(), remainderOnTheCard->getId());
        const ObjectIdT remainderId = *remainderOnTheCard->getId();

        environment.alerts().clear();
        GXTransactionViewController* transactions = selectTransaction("Card lunch");
        ASSERT_NE(transactions, nullptr);
        environment.alerts().scriptAnswer(AlertAnswer::Alternate);
        if (byKey) {
            QTableView* table = transactions->table(Tab::Transactions);
            ASSERT_NE(table, nullptr);
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Delete);
        } else {
            choose(localizedText("DELETEMENUITEM"));
        }
        settle();
        ASSERT_EQ(transactionNamed("Card lunch"), nullptr);
        ASSERT_EQ(books().getTransactionForId(remainderId), nullptr) << "the remainder went with the lunch";
        ASSERT_NO_FATAL_FAILURE(expectTheDinnerLinkedToNothing(621, byKey ? "CardByKey.books" : "CardByMenu.books"));
        controller.discard(window());
        settle();
    }
}

} // namespace
} // namespace ch
