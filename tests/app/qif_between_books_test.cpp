// Books in euros with a checking account and an account in dollars, written
// with File > Export as QIF and read into new books with File > Import > QIF
// Statement, as a person moves books from one set to another: QIF names no
// currency, so new books keep both accounts in euros and a transfer's two
// halves (-450.00 and 500.00) cannot both be booked. What the reading tells
// names the account each order of the registers leaves off and by how much,
// in the books' own notation; made in dollars first, the account takes its
// own half.

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "../ui/sheets/sheet_test_support.h"
#include "app_test_steps.h"
#include "qif_steps.h"
#include "document/MyDocument.h"
#include "document/arguments/AccountArguments.h"
#include "import/views/CExportTransactionController.h"
#include "import/views/ImportPage.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDocAccounting.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "ui/sheets/CPopupWindowAncestor.h"

namespace ch {
namespace {

using namespace ch::test;

class QifBetweenBooksTest : public QifSteps<ApplicationFixture> {
protected:
    QifBetweenBooksTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        environment.defaults().set("NSShortDateFormatString", Value(std::string("dd/MM/yyyy")));
    }

    // An own account, in the currency when one is given.
    long ownAccount(const char* name, std::optional<long> currency = std::nullopt)
    {
        arguments::AccountArguments values(-1, std::string(name), std::string(), 1, currency, std::nullopt,
                                           std::nullopt, std::nullopt, std::nullopt, 100.0, std::nullopt);
        return books().commandExecutor().executeCommand(13, nullptr, values);
    }

    // October 2026 in euros: a salary into Checking on the 1st, on the 15th
    // 450.00 from Checking to the US Account, 500.00 dollars there, and 9
    // dollars of interest into the US Account on the 20th.
    void bookOctober()
    {
        const auto usd = makeCurrency(books(), "USD", "US Dollar", 0.9);
        ASSERT_NE(usd, nullptr);
        const long checking = ownAccount("Checking");
        const long us = ownAccount("US Account", usd->getId().value_or(0));
        const long employer = makeAccount(books(), "Employer", 3);
        const long income = books().get_mDefExpTUnspecifiedIncome();
        bookTransaction(books(), employer, checking, income, 2000.0, "Salary", 20261001);
        bookTransaction(books(), checking, us, books().get_mDefExpTUnspecifiedTransfer(), 450.0, "To US", 20261015);
        bookTransaction(books(), employer, us, income, 8.1, "Interest", 20261020);
        ASSERT_NEAR(account("Checking")->Get_mBalance(), 1550.0, 1e-9);
        ASSERT_NEAR(account("US Account")->Get_mBalance(), 509.0, 1e-9);
    }

    const CAccount* account(const char* name) { return books().accounting()->GetAccountForName(name); }

    void newBooks()
    {
        if (!controller.windows().empty()) controller.discard(window());
        settle();
        controller.makeNewDocument(false);
        settle();
    }
};

TEST_F(QifBetweenBooksTest, ATransferBetweenTwoCurrenciesReadIntoNewBooksTellsWhichAccountIsLeftOffAndByHowMuch)
{
    newBooks();
    bookOctober();
    // The register of the transaction booked last comes first: up to the
    // 15th the transfer puts Checking's first, up to the 31st the interest
    // puts the US Account's.
    const QString euroFirst = folder.filePath("euro-first.qif");
    const QString dollarFirst = folder.filePath("dollar-first.qif");
    exportQif("01/10/2026", "15/10/2026", euroFirst);
    exportQif("01/10/2026", "31/10/2026", dollarFirst);

    const struct {
        const char* what;
        QString file;
        bool dollarsMadeFirst;
        std::vector<std::string> transfer;   // as the note names it
        std::string leftOff;                 // the account and by how much
        double checking, us;                 // the balances once booked
    } cases[] = {
        {"the euro register first", euroFirst, false,
         {"To US", "15/10/2026", "-450.00", "Checking", "500.00", "US Account"},
         formatMessage(localized("612"), {std::string("US Account"), std::string("50.00")}), 1550.0, 450.0},
        {"the dollar register first", dollarFirst, false,
         {"To US", "15/10/2026", "500.00", "US Account", "-450.00", "Checking"},
         formatMessage(localized("612"), {std::string("Checking"), std::string("50.00")}), 1500.0, 509.0},
        {"the dollar account made in dollars first", euroFirst, true, {}, {}, 1550.0, 500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newBooks();
        if (c.dollarsMadeFirst) {
            const auto usd = makeCurrency(books(), "USD", "US Dollar", 0.9);
            ASSERT_NE(usd, nullptr);
            ownAccount("US Account", usd->getId().value_or(0));
        }
        const std::string told = importQif(c.file);
        if (c.transfer.empty()) {
            EXPECT_EQ(told.find(localized("596").substr(0, 40)), std::string::npos) << told;
        } else {
            const std::string transfer = formatMessage(localized("597"), {c.transfer[0], c.transfer[1], c.transfer[2],
                                                                          c.transfer[3], c.transfer[4], c.transfer[5]});
            EXPECT_NE(told.find(formatMessage(localized("596"), {transfer, c.leftOff})), std::string::npos) << told;
        }
        ASSERT_NE(account("Checking"), nullptr);
        ASSERT_NE(account("US Account"), nullptr);
        EXPECT_NEAR(account("Checking")->Get_mBalance(), c.checking, 1e-9);
        EXPECT_NEAR(account("US Account")->Get_mBalance(), c.us, 1e-9);
    }
}

} // namespace
} // namespace ch
