// An invoice typed in euros, paid in full in parts while dollars are home,
// into the books' own account kept in euros: that account counts each
// payment converted and rounded on its own, and three of 30.10 USD (40.334
// EUR each) came to 120.99 EUR there against 121.00 invoiced. Once euros were
// home again the invoice read 0.01 open and held 0.01 of VAT. The payment
// that settles it receives what is left of the invoice's euros, from its own
// day on; the invoice reads 0.00 open and leaves no VAT with euros home
// again, saved and opened again the same.

#include <QMimeData>

#include <cmath>
#include <memory>
#include <string>

#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CPrfRItem.h"
#include "cut_and_paste_steps.h"
#include "home_currency_steps.h"
#include "model/CAccount.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "owner_page_steps.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;

class InvoicePaidThroughItsAccountCurrencyTest : public OwnerPageSteps<CutAndPasteSteps> {
protected:
    InvoicePaidThroughItsAccountCurrencyTest()
    {
        environment.clock().set(CalendarDate{2025, 9, 15}, 0);
        booksPath = folder.filePath("Garden.books");
    }

    // One dollar for 1.34 euros, priced in the home currency.
    void makeDollars()
    {
        arguments::CurrencyArguments currency;
        currency.symbol = "USD";
        currency.description = "US Dollar";
        currency.baseCurrencyId = books().getHomeCurrency()->getId();
        currency.conversionQuantity = 1;
        currency.conversionFactor = 1.34;
        ASSERT_GT(books().commandExecutor().executeCommand(6, nullptr, currency), 0);
    }

    std::shared_ptr<CTrnSItem> transaction(const std::string& name, int type)
    {
        for (const auto& item : books().mTransactionArray())
            if (item->getName() == name && item->mTransactionType() == type) return item;
        return nullptr;
    }

    static int rowOf(CNonVisualDataItemArrayController& rows, const std::shared_ptr<CTrnSItem>& transaction)
    {
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() == transaction) return int(i);
        }
        return -1;
    }

    // A payment typed in its sheet and its row dragged onto the invoice's.
    bool payAndDrop(const std::string& payment, const char* amount, const std::string& invoice)
    {
        Owners* page = customersPage();
        if (!page) return false;
        newPayment(*page, payment, amount);
        auto& pair = page->pair(true);
        std::unique_ptr<QMimeData> dragged(
            pair.mimeDataForPaymentRow(rowOf(pair.rightTableArrayController(), transaction(payment, 6))));
        const bool taken = dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(),
                                                                           transaction(invoice, 4)));
        settle();
        return taken;
    }

    long totalCents(const std::string& invoice)
    {
        std::shared_ptr<CTrnSItem> item = transaction(invoice, 4);
        return item ? std::lround(item->mLocalAmount().value_or(0) * 100) : -999999;
    }
    long openCents(const std::string& invoice)
    {
        std::shared_ptr<CTrnSItem> item = transaction(invoice, 4);
        if (!item) return -999999;
        item->setUnaccountedForAmount();
        return std::lround(item->unaccountedForAmount().value_or(NAN) * 100);
    }

    // The customer's receivable, in its own currency's cents and in home cents.
    std::pair<long, long> receivableCents()
    {
        const auto id = static_cast<ObjectIdT>(
            books().getAccountOwnerItemForName("Brightwater")->openDebitInvoiceAccount().value_or(0));
        const CAccount* account = books().accounting()->GetAccountForID(id);
        if (!account) return {-999999, -999999};
        return {std::lround(account->Get_mBalance() * 100), std::lround(account->Get_mLocalBalance() * 100)};
    }

    // The books' own account the payments go into, kept in euros: in euro cents.
    long ownPropertyCents()
    {
        const CAccount* account = books().accounting()->GetAccountForID(
            static_cast<ObjectIdT>(books().mPreference()->mDefAccntOwnProperty()));
        return account ? std::lround(account->Get_mBalance() * 100) : -999999;
    }

    long VATCents()
    {
        auto* business = dynamic_cast<business::BusinessOfDocument*>(books().business());
        long cents = 0;
        for (const auto& rate : business->businessArrays().VATRateArray)
            if (const CExpenseType* category = books().accounting()->GetExpenseTypeForID(
                    static_cast<ObjectIdT>(rate->categoryInvoicedNotYetReceived().value_or(0))))
                cents += std::lround(category->Get_Amount() * 100);
        return cents;
    }
};

TEST_F(InvoicePaidThroughItsAccountCurrencyTest, PaidInPartsInDollarsItReadsNothingOpenWhenEurosAreHomeAgain)
{
    newBooksWithACustomer("21", "Brightwater");
    if (HasFatalFailure()) return;
    makeDollars();
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newInvoice(*page, "Garden", "100.00");
    ASSERT_EQ(totalCents("Garden"), 12100);
    // Saved, so that the journal replays all that follows.
    controller.saveAs(window());
    settle();

    chooseHomeCurrency(frame(), "USD");
    settle();
    ASSERT_EQ(totalCents("Garden"), 9030);
    for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
        ASSERT_TRUE(payAndDrop(payment, "30.10", "Garden")) << payment;
    EXPECT_EQ(openCents("Garden"), 0);
    EXPECT_EQ(receivableCents(), std::make_pair(0L, 0L));
    EXPECT_EQ(VATCents(), 0);
    // What the customer paid for 121.00 EUR, counted in euros; each payment
    // is still worth at home what it paid.
    EXPECT_EQ(std::abs(ownPropertyCents()), 12100);
    for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
        EXPECT_EQ(std::lround(transaction(payment, 6)->mLocalAmount().value_or(0) * 100), 3010) << payment;

    const auto paidInEuros = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(openCents("Garden"), 0);
        EXPECT_EQ(receivableCents(), std::make_pair(0L, 0L));
        EXPECT_EQ(VATCents(), 0);
        EXPECT_EQ(std::abs(ownPropertyCents()), 12100);
        long paid = 0;
        for (const char* payment : {"Garden paid 1", "Garden paid 2", "Garden paid 3"})
            paid += std::lround(transaction(payment, 6)->mLocalAmount().value_or(0) * 100);
        EXPECT_EQ(paid, 12100);
    };
    chooseHomeCurrency(frame(), "EUR");
    settle();
    paidInEuros("euros home again");
    crashAndReplay();
    paidInEuros("replayed");
    saveAndReopen();
    paidInEuros("opened again");
}

} // namespace
} // namespace ch
