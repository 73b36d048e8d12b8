// Books without decimals, made as a person makes them: "Decimals in amounts"
// set to 0 in Edit > Preferences…, File > New, the yen made the home
// currency and the currency of new entries in Books > Settings. Every amount
// the books hold and write then comes in whole units, as they show it: an
// invoice's VAT and total, what is open on it, its payments' shares, the VAT
// listings, the period row and the declaration file, also after the journal's
// replay and when the books are opened again.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/CCurrencyRate.h"
#include "model/CCurrency.h"
#include "analysis/CReportContents.h"
#include "analysis/views/CReportView.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "business/VATPeriods.h"
#include "business/views/CVATRateDialog.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "cut_and_paste_steps.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CurrencyArguments.h"
#include "home_currency_steps.h"
#include "import/views/ImportPage.h"
#include "model/CAccount.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/foundation/CDecimal.h"
#include "owner_page_steps.h"
#include "ui/ApplicationPreferencesWindow.h"
#include "ui/MainToolbar.h"
#include "ui/pages/GXCurrencyTableViewController.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CTransactionDetailTableView.h"
#include "ui/sheets/TransactionLinesModel.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;
using Listing = business::GXBusinessSetupViewController::Listing;

class BooksWithoutDecimalsTest : public OwnerPageSteps<CutAndPasteSteps> {
protected:
    BooksWithoutDecimalsTest() { environment.clock().set(CalendarDate{2025, 9, 15}, 0); }

    // The item of the program's own window's menus of that title, chosen.
    void chooseInProgramWindow(const QString& title)
    {
        for (QAction* action : shell.mainWindow()->findChildren<QAction*>())
            if (action->text() == title) {
                action->trigger();
                settle();
                return;
            }
        ADD_FAILURE() << "no menu item " << title.toStdString();
    }

    // Edit > Preferences…, "Decimals in amounts" typed on its page, Return.
    void decimalsInPreferences(const char* decimals)
    {
        chooseInProgramWindow(localizedText("PREFERENCESMENUITEM"));
        ApplicationPreferencesWindow* window = shell.preferencesWindow();
        ASSERT_TRUE(window && window->isVisible());
        auto* spin = window->findChild<QSpinBox*>("GXNumberOfDecimals");
        ASSERT_NE(spin, nullptr);
        auto* pages = window->findChild<QStackedWidget*>("preferenceTab");
        for (QAction* item : window->findChild<QToolBar*>("GlobalPreferenceToolbarTest")->actions())
            if (pages->widget(item->property("tag").toInt()) &&
                pages->widget(item->property("tag").toInt())->isAncestorOf(spin))
                item->trigger();
        settle();
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, decimals);
        QTest::keyClick(spin, Qt::Key_Return);
        settle();
        window->close();
        settle();
    }

    // Books made as a person makes them without decimals: the preference
    // set to 0, File > New (with a "Fees" category); with `inYen`, the yen
    // made and chosen in Books > Settings for home and for new entries.
    void newBooksWithoutDecimals(bool inYen)
    {
        decimalsInPreferences("0");
        ASSERT_EQ(CDecimal::getNrOfDecimals(), 0);
        chooseInProgramWindow(localizedText("NEWDOCUMENTMENUITEM"));
        ASSERT_EQ(controller.windows().size(), 1u);
        if (!inYen) return;
        addFeesCategory();
        makeYen();
        if (HasFatalFailure()) return;
        chooseHomeCurrency(frame(), "JPY");
        chooseCurrencyInSettings(frame(), "mPrefInputCurrency", "JPY");
        ASSERT_EQ(books().getHomeCurrency()->mShortName(), "JPY");
    }

    // The yen at 6 euros for 1,000, typed in the sheet of the currencies
    // page's add button.
    void makeYen() { currencyInTheSheet("JPY", "Japanese Yen", "6", "1000"); }

    // A VAT rate of 22 % with the share recoverable, made in its sheet.
    void makeRate(const char* name, const char* recoverable)
    {
        auto* setup = showPage<business::GXBusinessSetupViewController>("VAT Rates", 2);
        ASSERT_NE(setup, nullptr);
        choose("NEWOBJECTMENUITEM");
        ASSERT_TRUE(setup->VATRateSheet() && setup->VATRateSheet()->isVisible());
        QWidget& sheet = *setup->VATRateSheet();
        typeInto(outlet(sheet, "nameField"), name);
        typeInto(outlet(sheet, "rateField"), "22");
        typeInto(outlet(sheet, "fiscalField"), recoverable);
        click(sheet, "OKButton");
        settle();
    }

    // An owner made in its sheet on the page of its tab, with its accounts.
    void makeOwner(const char* tab, const char* name, const char* accountsCheck)
    {
        showPage(localized(tab), 2);
        choose("NEWOBJECTMENUITEM");
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "nameField"), name);
        QTest::mouseClick(outlet<QCheckBox>(*sheet, accountsCheck), Qt::LeftButton);
        click(*sheet, "OKButton");
        settle();
        ASSERT_NE(books().getAccountOwnerItemForName(name), nullptr);
    }

    // An invoice of the net amount at the rate typed in the invoice sheet of
    // the owner's page; the VAT and total the sheet shows.
    std::pair<std::string, std::string> invoice(bool customer, const char* name, const char* net, const char* rate)
    {
        auto* page = showPage<Owners>(localized(customer ? "OWNERSTABCUSTOMERS" : "OWNERSTABSUPPLIERS"), 2);
        if (!page) return {};
        page->selectOwner(customer ? Owners::Tab::Customers : Owners::Tab::Suppliers,
                          (customer ? books().customerArray() : books().supplierArray()).front().get());
        settle();
        contextItem(page->pair(customer).leftTable(), "OWNERSNEWINVOICE");
        auto* sheet = page->invoiceSheet();
        if (!sheet || !sheet->isVisible()) {
            ADD_FAILURE() << "no invoice sheet";
            return {};
        }
        typeInto(outlet(*sheet, "invoiceNameField"), name);
        typeInto(outlet(*sheet, "invoiceDateField"), "01.09.2025");
        typeInto(outlet(*sheet, "invoiceAmountField"), net);
        auto* rates = outlet<QComboBox>(*sheet, "VATRate1Popup");
        clickPopupEntry(rates, rates->itemText(rates->findText(rate, Qt::MatchStartsWith)));
        QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        const std::pair<std::string, std::string> shown{
            outlet<QLineEdit>(*sheet, "VAT1AmountField")->text().toStdString(),
            outlet<QLineEdit>(*sheet, "TotalAmountField")->text().toStdString()};
        click(*sheet, "OKButton");
        settle();
        EXPECT_FALSE(sheet->isVisible()) << name;
        return shown;
    }

    // The payment's row dragged onto the invoice's row on the customers'
    // page; whether it was taken.
    bool dropOnto(const std::string& payment, const std::string& invoice)
    {
        Owners* page = customersPage();
        if (!page) return false;
        auto& pair = page->pair(true);
        auto rowOf = [](CNonVisualDataItemArrayController& rows, const std::string& name) {
            for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
                auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
                if (line && line->parentTransaction() && line->parentTransaction()->getName() == name) return int(i);
            }
            return -1;
        };
        std::unique_ptr<QMimeData> dragged(
            pair.mimeDataForPaymentRow(rowOf(pair.rightTableArrayController(), payment)));
        const bool taken = dragged && pair.acceptDrop(dragged.get(), rowOf(pair.leftTableArrayController(), invoice));
        settle();
        return taken;
    }

    // The invoice's row on the customers' page selected, Modify Invoice
    // chosen from its menu, and its sheet okayed as it opens: the VAT and
    // total it shows.
    std::pair<std::string, std::string> modifyUnchanged(const std::string& invoice)
    {
        Owners* page = customersPage();
        if (!page) return {};
        auto& pair = page->pair(true);
        CNonVisualDataItemArrayController& rows = pair.leftTableArrayController();
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() && line->parentTransaction()->getName() == invoice)
                pair.leftTable()->selectRow(int(i));
        }
        settle();
        contextItem(pair.leftTable(), "OWNERSMODIFYINVOICE");
        auto* sheet = page->invoiceSheet();
        if (!sheet || !sheet->isVisible()) {
            ADD_FAILURE() << "no invoice sheet";
            return {};
        }
        const std::pair<std::string, std::string> shown{
            outlet<QLineEdit>(*sheet, "VAT1AmountField")->text().toStdString(),
            outlet<QLineEdit>(*sheet, "TotalAmountField")->text().toStdString()};
        click(*sheet, "OKButton");
        settle();
        EXPECT_FALSE(sheet->isVisible()) << invoice;
        return shown;
    }

    std::shared_ptr<CTrnSItem> transaction(const std::string& name)
    {
        for (const auto& item : books().mTransactionArray())
            if (item->getName() == name) return item;
        return nullptr;
    }
    // Each side of the transaction in home amounts, "from" first.
    std::pair<double, double> sides(const std::string& name)
    {
        const auto item = transaction(name);
        if (!item) return {NAN, NAN};
        double from = 0.0, to = 0.0;
        for (const auto& line : item->mFromList()) from += line->getLocalAmount().value_or(0.0);
        for (const auto& line : item->mToList()) to += line->getLocalAmount().value_or(0.0);
        return {from, to};
    }
    // What the invoice holds as its total, and what it leaves open.
    double heldTotal(const std::string& invoice)
    {
        const auto item = transaction(invoice);
        return item ? item->mLocalAmount().value_or(NAN) : NAN;
    }
    double open(const std::string& invoice)
    {
        const auto item = transaction(invoice);
        if (!item) return NAN;
        item->setUnaccountedForAmount();
        return item->unaccountedForAmount().value_or(NAN);
    }
    // What the rate's category of VAT invoiced, not yet received, holds.
    double VATNotYetReceived(const std::string& rateName)
    {
        auto& business = *dynamic_cast<business::BusinessOfDocument*>(books().business());
        for (const auto& rate : business.businessArrays().VATRateArray)
            if (rate->name() == rateName)
                if (const CExpenseType* category = books().accounting()->GetExpenseTypeForID(
                        static_cast<ObjectIdT>(rate->categoryInvoicedNotYetReceived().value_or(0))))
                    return category->Get_Amount();
        ADD_FAILURE() << "no category of VAT for " << rateName;
        return NAN;
    }

    // The VAT Periods page showing the third quarter of 2025: its row's
    // figures, each listing's texts, and the declaration file written.
    struct VATPeriodShown {
        std::set<std::string> row;
        std::map<Listing, std::multiset<std::string>> listings;
        std::string declaration;
    };
    VATPeriodShown thirdQuarter(const QString& declarationName)
    {
        VATPeriodShown shown;
        auto* setup = showPage<business::GXBusinessSetupViewController>("VAT Periods", 2);
        if (!setup) return shown;
        setup->selectSubPage(fourCC("VatP"));
        settle();
        auto& business = *dynamic_cast<business::BusinessOfDocument*>(books().business());
        const auto quarter = business::VATPeriodAtDate(business, 20250901);
        if (!quarter) {
            ADD_FAILURE() << "no period";
            return shown;
        }
        setup->selectVATPeriod(quarter.get());
        settle();
        QTableWidget& periods = *setup->VATPeriodTable();
        for (int column = 4; column < periods.columnCount(); ++column)
            if (periods.currentRow() >= 0 && periods.item(periods.currentRow(), column))
                shown.row.insert(periods.item(periods.currentRow(), column)->text().toStdString());
        for (const Listing listing : {Listing::Detail, Listing::PerRate, Listing::PerVATId}) {
            setup->setListing(listing);
            settle();
            const auto contents = setup->VATReportView()->mReportContents();
            if (!contents) continue;
            for (std::size_t i = 0; i < contents->count(); ++i)
                for (std::size_t column = 0; column < contents->objectAtIndex(i).countOfReportColumns(); ++column)
                    shown.listings[listing].insert(contents->objectAtIndex(i).reportColumnAtIndex(column).mValue());
        }
        shown.declaration = writtenVATDeclaration(*setup->controlledView(), declarationName);
        return shown;
    }
};

// 1,000 JPY = 6 EUR; a rate of 22 %, 50 % recoverable; three supplier
// invoices of 4,250 at it (935 of VAT, 467.5 recoverable) and a customer
// invoice of 4,025 at a rate of 22 % (885.5 of VAT). Before, the customer invoice was held as 4,910.5
// though its sheet showed 4,911: a payment of 2,456 left 2,454.5 open and
// one of 2,455 was told "the 1 beyond stays on the payment's own category",
// -0.5 left open; the listings showed 1,403 (three lines of 467.5), the
// period row 1,403 and a saldo of 517, the declaration 1402.50 and 885.50.
// Now 4,911 held, 2,455 open and then nothing, untold; 468 a line, 1,404 in
// every listing and the row, a saldo of 518, declared 1404.00 and 886.00;
// the same after the invoice's sheet is okayed unchanged, after the
// journal's replay and when the books are opened again.
TEST_F(BooksWithoutDecimalsTest, EveryAmountIsHeldAndDeclaredInWholeUnits)
{
    newBooksWithoutDecimals(true);
    if (HasFatalFailure()) return;
    makeRate("Half", "50");
    makeRate("Standard", "100");
    makeOwner("OWNERSTABSUPPLIERS", "Paper & Co", "createSupplierAccountsCheck");
    makeOwner("OWNERSTABCUSTOMERS", "Brightwater", "createCustomerAccountsCheck");
    booksPath = folder.filePath("Yen.books");
    controller.saveAs(window());
    settle();

    for (const char* name : {"Paper 1", "Paper 2", "Paper 3"})
        EXPECT_EQ(invoice(false, name, "4250", "Half"), std::make_pair(std::string("935"), std::string("5,185")))
            << name;
    // The suppliers' VAT, booked on the same category, stays as it is.
    const double suppliersVAT = VATNotYetReceived("Standard");
    EXPECT_EQ(invoice(true, "Lamp", "4025", "Standard"), std::make_pair(std::string("886"), std::string("4,911")));
    EXPECT_EQ(heldTotal("Lamp"), 4911.0);
    EXPECT_EQ(VATNotYetReceived("Standard") - suppliersVAT, 886.0);

    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Lamp first", "2456");
    ASSERT_TRUE(dropOnto("Lamp first", "Lamp"));
    EXPECT_EQ(open("Lamp"), 2455.0);
    environment.alerts().clear();
    newPayment(*page, "Lamp rest", "2455");
    ASSERT_TRUE(dropOnto("Lamp rest", "Lamp"));
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_EQ(open("Lamp"), 0.0);
    // Paid in full, the invoice's VAT is all released.
    EXPECT_EQ(VATNotYetReceived("Standard"), suppliersVAT);

    const auto expectDeclaredInUnits = [this](const char* declarationName) {
        const VATPeriodShown shown = thirdQuarter(QString::fromUtf8(declarationName));
        // VAT paid 1,404 (468 a line), received 886, 518 to be given back.
        EXPECT_TRUE(shown.row.count("1,404") && shown.row.count("886") && shown.row.count("518"))
            << ::testing::PrintToString(shown.row);
        for (const auto& [listing, texts] : shown.listings) {
            EXPECT_TRUE(texts.count("1,404")) << int(listing) << ": " << ::testing::PrintToString(texts);
            EXPECT_FALSE(texts.count("1,403")) << int(listing) << ": " << ::testing::PrintToString(texts);
        }
        EXPECT_EQ(shown.listings.size(), 3u);
        EXPECT_EQ(shown.listings.count(Listing::Detail) ? shown.listings.at(Listing::Detail).count("468") : 0, 3u);
        EXPECT_NE(shown.declaration.find("<VATPAID>1404.00</VATPAID>"), std::string::npos) << shown.declaration;
        EXPECT_NE(shown.declaration.find("<VATRECEIVED>886.00</VATRECEIVED>"), std::string::npos)
            << shown.declaration;
    };
    expectDeclaredInUnits("q3");

    // Its sheet opened again and okayed unchanged changes nothing.
    const std::vector<std::string> booked = figures();
    EXPECT_EQ(modifyUnchanged("Lamp"), std::make_pair(std::string("886"), std::string("4,911")));
    EXPECT_EQ(figures(), booked);
    crashAndReplay();
    EXPECT_EQ(figures(), booked);
    EXPECT_EQ(open("Lamp"), 0.0);
    saveAndReopen();
    EXPECT_EQ(CDecimal::getNrOfDecimals(), 0);
    EXPECT_EQ(figures(), booked);
    EXPECT_EQ(open("Lamp"), 0.0);
    EXPECT_EQ(VATNotYetReceived("Standard"), suppliersVAT);
    expectDeclaredInUnits("q3again");

    // A payment of 130 dropped on an invoice of 100 + 22: told in yen what
    // the invoice takes and what stays beyond.
    EXPECT_EQ(invoice(true, "Shade", "100", "Standard"), std::make_pair(std::string("22"), std::string("122")));
    page = customersPage();
    ASSERT_NE(page, nullptr);
    newPayment(*page, "Shade paid", "130");
    environment.alerts().clear();
    ASSERT_TRUE(dropOnto("Shade paid", "Shade"));
    ASSERT_EQ(environment.alerts().records().size(), 1u);
    const std::string told = environment.alerts().records()[0].alert.message;
    EXPECT_NE(told.find("The payment of 130 is larger than what is still open on invoice"), std::string::npos) << told;
    EXPECT_NE(told.find("(122). The invoice takes 122 of it; the 8 beyond"), std::string::npos) << told;
    EXPECT_EQ(open("Shade"), -8.0);
}

// The yen books above, a customer invoice of 40,400 JPY at 22 % (8,888 of
// VAT, 49,288 in all), then the euro made the home currency in Books >
// Settings: at 6 EUR for 1,000 JPY its lines come to 242.4, 53.328 and
// 295.728, each rounded on its own to 242, 53 and 296. Before, the unit the
// rounding left was let stand as more than a cent: the invoice did not
// balance (295 from, 296 to), its sheet okayed unchanged moved the
// receivable to 295, and the books written warned on opening that it does
// not balance. Now the invoice balances in whole units after the change,
// and its sheet okayed unchanged, a save and an opening change nothing; so
// too after the change back to the yen.
TEST_F(BooksWithoutDecimalsTest, AChangeOfHomeCurrencyLeavesEveryInvoiceBalancedInWholeUnits)
{
    newBooksWithoutDecimals(true);
    if (HasFatalFailure()) return;
    makeRate("Standard", "100");
    makeOwner("OWNERSTABCUSTOMERS", "Brightwater", "createCustomerAccountsCheck");
    booksPath = folder.filePath("Yen.books");
    controller.saveAs(window());
    settle();
    EXPECT_EQ(invoice(true, "Desk", "40400", "Standard"), std::make_pair(std::string("8,888"), std::string("49,288")));

    chooseHomeCurrency(frame(), "EUR");
    ASSERT_EQ(books().getHomeCurrency()->mShortName(), "EUR");
    const auto [from, to] = sides("Desk");
    EXPECT_EQ(from, to);
    EXPECT_EQ(from, std::round(from));
    EXPECT_EQ(heldTotal("Desk"), to);

    const std::vector<std::string> booked = figures();
    modifyUnchanged("Desk");
    EXPECT_EQ(figures(), booked);
    environment.alerts().clear();
    saveAndReopen();
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_EQ(figures(), booked);
    EXPECT_EQ(sides("Desk"), std::make_pair(from, to));

    // Back to the yen: balanced again, and its sheet okayed unchanged moves
    // nothing.
    chooseHomeCurrency(frame(), "JPY");
    ASSERT_EQ(books().getHomeCurrency()->mShortName(), "JPY");
    const auto [yenFrom, yenTo] = sides("Desk");
    EXPECT_EQ(yenFrom, yenTo);
    const std::vector<std::string> inYen = figures();
    modifyUnchanged("Desk");
    EXPECT_EQ(figures(), inYen);
}

// Books without decimals in euros, the dollar at 3 EUR from 1 September, 2
// EUR from 5 September and 3 EUR again from 12 September; a customer
// invoice of 50 EUR at 22 % (11 of VAT, 61 in all) of 1 September, paid by
// 20 and 20 of 10 September and 21 of 12 September dropped on it,
// releasing 4, 4 and 3 of its VAT. Made home in Books > Settings, the
// dollar holds the invoice's VAT as 4, the first two payments' releases 2
// each, and the last releases nothing there. Before, that release, still 3
// EUR as typed, was worth nothing again once the euro was home again: the
// category of VAT not yet received held 3 on an invoice paid in full, and
// September read otherwise than before the trip, untold. Now the release is
// worth the 3 it holds in euros, and the books read as before.
TEST_F(BooksWithoutDecimalsTest, AReleaseWorthNothingAwayFromHomeIsWorthItsAmountWhenHomeAgain)
{
    newBooksWithoutDecimals(false);
    if (HasFatalFailure()) return;
    addFeesCategory();
    makeRate("Standard", "100");
    makeOwner("OWNERSTABCUSTOMERS", "Brightwater", "createCustomerAccountsCheck");
    ASSERT_NE(makeCurrency(books(), "USD", "US Dollar", 3), nullptr);
    rateInTheSheet("USD", "3", "01.09.2025");
    rateInTheSheet("USD", "2", "05.09.2025");
    rateInTheSheet("USD", "3", "12.09.2025");

    EXPECT_EQ(invoice(true, "Chair", "50", "Standard"), std::make_pair(std::string("11"), std::string("61")));
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    for (const auto& [name, amount, date] :
         {std::tuple{"Chair 1", "20", "10.09.2025"}, {"Chair 2", "20", "10.09.2025"}, {"Chair 3", "21", "12.09.2025"}}) {
        newPayment(*page, name, amount, date);
        ASSERT_TRUE(dropOnto(name, "Chair")) << name;
    }
    ASSERT_EQ(open("Chair"), 0.0);
    ASSERT_EQ(VATNotYetReceived("Standard"), 0.0);
    const auto reports = [this] {
        std::vector<std::vector<DumpedLine>> all;
        for (int report : {report_tag::kBalanceSheet, report_tag::kProfitAndLoss, report_tag::kExpenseOverview})
            all.push_back(monthlyReport(frame(), report));
        return all;
    };
    const std::vector<std::vector<DumpedLine>> before = reports();
    // What each line is worth at home, whatever currency it is typed in (a
    // line typed in the dollar while it was home keeps that), and the
    // accounts' balances; the currencies' rates left out.
    const auto worth = [this] {
        static const std::regex typed(R"((DebT|CreT|ExtD) on (\d+) \S+ / (\S+) in \d+)");
        std::vector<std::string> values;
        for (const std::string& object : figures())
            if (!object.starts_with("CurR")) values.push_back(std::regex_replace(object, typed, "$1 on $2 $3"));
        return values;
    };
    const std::vector<std::string> booked = worth();

    // What the transaction's lines on the rate's category of VAT hold at home.
    const auto VATLines = [this](const std::string& name) {
        auto& business = *dynamic_cast<business::BusinessOfDocument*>(books().business());
        const long category = business.businessArrays().VATRateArray.front()->categoryInvoicedNotYetReceived().value_or(0);
        double held = 0.0;
        if (const auto item = transaction(name))
            for (const auto& line : item->mForList())
                if (line->account() == category) held += line->getLocalAmount().value_or(0.0);
        return held;
    };
    ASSERT_EQ(VATLines("Chair 3"), -3.0);

    chooseHomeCurrency(frame(), "USD");
    ASSERT_EQ(books().getHomeCurrency()->mShortName(), "USD");
    EXPECT_EQ(VATLines("Chair"), 4.0);
    EXPECT_EQ(VATLines("Chair 1"), -2.0);
    EXPECT_EQ(VATLines("Chair 2"), -2.0);
    EXPECT_EQ(VATLines("Chair 3"), 0.0);
    EXPECT_EQ(open("Chair"), 0.0);
    EXPECT_EQ(VATNotYetReceived("Standard"), 0.0);

    chooseHomeCurrency(frame(), "EUR");
    ASSERT_EQ(books().getHomeCurrency()->mShortName(), "EUR");
    EXPECT_EQ(open("Chair"), 0.0);
    EXPECT_EQ(VATLines("Chair 3"), -3.0);
    EXPECT_EQ(VATNotYetReceived("Standard"), 0.0);
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(worth(), booked);
}

// Books without decimals in euros, the dollar at 3 EUR from 1 September and
// 1 EUR from 10 September; a customer invoice of 50 EUR at 22 % (11 of VAT,
// 61 in all) of 1 September, paid 30 and 19 on 10 September, dropped on it:
// 12 EUR still owed, the payments release 5 and 3 of its VAT, and 3 stay on
// the category of VAT not yet received. Made home in Books > Settings, the
// dollar values the invoice at 20 (its VAT at 4) and the payments, at their
// day's rate, at 30 and 19. Before, each payment kept its release converted
// with it, 5 and 3, and the category held -4 for an invoice of which 12 EUR
// are still owed. Now each releases its share of the invoice's 4 of VAT by
// what it paid of the 61 EUR (2 and 1), and the category holds 1, the VAT of
// what is still open; the euro home again, every month reads as before.
TEST_F(BooksWithoutDecimalsTest, PaymentsWorthMoreInANewHomeCurrencyReleaseNoMoreThanTheInvoicesVAT)
{
    newBooksWithoutDecimals(false);
    if (HasFatalFailure()) return;
    addFeesCategory();
    makeRate("Standard", "100");
    makeOwner("OWNERSTABCUSTOMERS", "Brightwater", "createCustomerAccountsCheck");
    booksPath = folder.filePath("Chair.books");
    ASSERT_NE(makeCurrency(books(), "USD", "US Dollar", 3), nullptr);
    rateInTheSheet("USD", "3", "01.09.2025");
    rateInTheSheet("USD", "1", "10.09.2025");

    EXPECT_EQ(invoice(true, "Chair", "50", "Standard"), std::make_pair(std::string("11"), std::string("61")));
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    for (const auto& [name, amount] : {std::pair{"Chair 1", "30"}, {"Chair 2", "19"}}) {
        newPayment(*page, name, amount, "10.09.2025");
        ASSERT_TRUE(dropOnto(name, "Chair")) << name;
    }
    ASSERT_EQ(open("Chair"), 12.0);
    ASSERT_EQ(VATNotYetReceived("Standard"), 3.0);
    const auto reports = [this] {
        std::vector<std::vector<DumpedLine>> all;
        for (int report : {report_tag::kBalanceSheet, report_tag::kProfitAndLoss, report_tag::kExpenseOverview})
            all.push_back(monthlyReport(frame(), report));
        return all;
    };
    const std::vector<std::vector<DumpedLine>> before = reports();

    chooseHomeCurrency(frame(), "USD");
    ASSERT_EQ(books().getHomeCurrency()->mShortName(), "USD");
    ASSERT_EQ(heldTotal("Chair"), 20.0);
    EXPECT_EQ(VATNotYetReceived("Standard"), 1.0);
    // Each payment's lines still add up to what it paid.
    for (const char* name : {"Chair 1", "Chair 2"}) {
        const auto item = transaction(name);
        ASSERT_NE(item, nullptr) << name;
        double lines = 0.0;
        for (const auto& line : item->mForList()) {
            const double amount = line->getLocalAmount().value_or(0.0);
            lines += line == item->mForList().front() ? amount : -amount;
        }
        EXPECT_EQ(lines, item->mLocalAmount().value_or(NAN)) << name;
    }
    const std::vector<std::string> away = figures();
    saveAndReopen();
    EXPECT_EQ(figures(), away);

    chooseHomeCurrency(frame(), "EUR");
    ASSERT_EQ(books().getHomeCurrency()->mShortName(), "EUR");
    EXPECT_EQ(open("Chair"), 12.0);
    EXPECT_EQ(VATNotYetReceived("Standard"), 3.0);
    EXPECT_EQ(reports(), before);
}

// Books without decimals in euros, a US Account kept in dollars at 0.90. The
// bank's QIF statement of that account has a purchase of 2,013 split 1,006
// and 1,007: worth 1,811.7, 905.4 and 906.3 euros, each rounded on its own
// to 1,812, 905 and 906. Read with File > Import > QIF Statement, the unit
// the rounding left was let stand as more than a cent: the purchase did not
// balance and was not booked. Now it is, its sides equal in whole euros, the
// account's line worth what its split lines are.
TEST_F(BooksWithoutDecimalsTest, AForeignStatementsSplitPurchaseIsBookedBalancedInWholeUnits)
{
    newBooksWithoutDecimals(false);
    if (HasFatalFailure()) return;
    addFeesCategory();
    const auto usd = makeCurrency(books(), "USD", "US Dollar", 0.9);
    ASSERT_NE(usd, nullptr);
    arguments::AccountArguments us(-1, std::string("US Account"), std::string(), 1, usd->getId(), std::nullopt,
                                   std::nullopt, std::nullopt, std::nullopt, 0.0, std::nullopt);
    ASSERT_GT(books().commandExecutor().executeCommand(13, nullptr, us), 0);

    statementPath = folder.filePath("us-account.qif");
    std::ofstream(statementPath.toStdString()) << "!Account\nNUS Account\nTBank\n^\n!Type:Bank\nD09/20/2025\nT-2013\n"
                                                  "PHardware store\nSOther Expenses\n$-1006\nSFees\n$-1007\n^\n";
    environment.alerts().clear();
    choose(QString::fromStdString(localized("IMPORTQIFMENUITEM")));
    auto* page = dynamic_cast<ImportPage*>(frame().mainTab("Import"));
    ASSERT_NE(page, nullptr);
    auto* button = page->findChild<QPushButton*>("mImportButton");
    ASSERT_TRUE(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();

    // The reading names it as it names payees.
    ASSERT_NE(transaction("Hardware Store"), nullptr);
    const auto [from, to] = sides("Hardware Store");
    EXPECT_EQ(from, to);
    // The account's line takes the unit, as it takes a cent: 905 + 906.
    EXPECT_EQ(from, 1811.0);
    const CAccount* account = books().accounting()->GetAccountForName("US Account");
    ASSERT_NE(account, nullptr);
    EXPECT_NEAR(account->Get_mBalance(), -2013.0, 1e-9);
}

// Books without decimals in euros, a share ACME made on the shares page, a
// dividend of 45.13 typed in its sheet: the sheet takes the amount as the
// books show it, and they hold 45 of income, its sides 45 each.
TEST_F(BooksWithoutDecimalsTest, ADividendTypedWithCentsIsHeldInWholeUnits)
{
    newBooksWithoutDecimals(false);
    if (HasFatalFailure()) return;
    auto* page = showPage<GXCurrencyTableViewController>(localized("SHAREBUTTON"), 1);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("addAccountButton"), Qt::LeftButton);
    settle();
    CPopupWindowAncestor* sheet = window().books().lastSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "symbolField"), "ACME");
    typeInto(outlet(*sheet, "fullNameField"), "Acme Corporation");
    click(*sheet, "OKButton");
    settle();
    ItemTableModel& model = *page->tableModel();
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row, model.columnOf("symbol"))).toString() == QLatin1String("ACME"))
            QTest::mouseClick(page->table()->viewport(), Qt::LeftButton, {},
                              page->table()->visualRect(model.index(row, 0)).center());
    settle();
    QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("dividendButton"), Qt::LeftButton);
    settle();
    sheet = window().books().lastSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "mTotalDividend"), "45.13");
    click(*sheet, "OKButton");
    settle();
    EXPECT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_EQ(books().getExpenseTypeForName(localized("incomeExpTName"))->Get_Amount(), 45.0);
    for (const auto& item : books().mTransactionArray())
        if (item->getName().find("ACME") != std::string::npos) {
            EXPECT_EQ(item->mTotalAmount(), std::optional<double>(45.0));
            const auto [from, to] = sides(item->getName());
            EXPECT_EQ(from, 45.0);
            EXPECT_EQ(to, 45.0);
        }
}

// Books without decimals, dollars at 3 euros. A rate of 1.9 typed in the
// rate sheet, then Tab: the field showed "2", and OK read "2" back, so the
// currency held 2 from that day. A rate is not money: the sheet and the
// currencies page show 1.9, and 1.9 is what the books hold.
TEST_F(BooksWithoutDecimalsTest, ARateTypedWithDecimalsIsHeldAndShownAsTyped)
{
    environment.clock().set(CalendarDate{2025, 9, 1}, 0);
    newBooksWithoutDecimals(false);
    if (HasFatalFailure()) return;
    const std::shared_ptr<CCurRItem> usd = makeCurrency(books(), "USD", "US Dollar", 3);
    ASSERT_NE(usd, nullptr);
    environment.clock().set(CalendarDate{2025, 9, 2}, 0);
    rateInTheSheet("USD", "1.9", "02.09.2025");
    const auto* currency = books().accounting()->GetCurrencyForId(*usd->getId());
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->GetRate(20250902)->Get_mConversionFactor(), 1.9);
    auto* page = showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
    ASSERT_NE(page, nullptr);
    ItemTableModel& rows = *page->tableModel();
    std::vector<std::string> listed;
    for (int row = 0; row < rows.rowCount(); ++row)
        listed.push_back(rows.index(row, rows.columnOf(QStringLiteral("rate"))).data().toString().toStdString());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "1 USD = 1.9 EUR"), listed.end())
        << ::testing::PrintToString(listed);
}

// Books without decimals; a purchase of 223 typed in the transaction sheet,
// its category line typed as 156.1 and the rest proposed by the table's "+".
// The cells showed 156 and 67, but the books held 156.1 and 66.9: the
// category read 156.10, and once another currency was home and the euro
// home again, those cents came back as figures of their own. A typed amount
// is held as the cell shows it.
TEST_F(BooksWithoutDecimalsTest, AnAmountTypedWithDecimalsOnALineIsHeldAsTheCellShowsIt)
{
    newBooksWithoutDecimals(false);
    if (HasFatalFailure()) return;
    makeAccount(books(), "Checking", 1, nullptr, 1000.0);
    makeAccount(books(), "Market stall", 3);
    QAction* item = frame().toolbar().itemAction("newTrans");
    ASSERT_NE(item, nullptr);
    if (QWidget* button = frame().toolbar().widgetForAction(item)) QTest::mouseClick(button, Qt::LeftButton);
    else item->trigger();
    settle();
    auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    QApplication::setActiveWindow(sheet);
    settle();
    // Into a cell with a click, then typed and left with Tab.
    auto typeInCell = [&](const char* table, int row, int column, const QString& text) {
        auto* view = outlet<CTransactionDetailTableView>(*sheet, table);
        const QRect cell = view->visualRect(view->linesModel()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        QWidget* editor = view->editor();
        ASSERT_NE(editor, nullptr) << table << " " << row << " " << column;
        if (auto* popup = qobject_cast<QComboBox*>(editor)) editor = popup->lineEdit();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        settle();
    };
    typeInto(outlet(*sheet, "mNameField"), "Market");
    typeInto(outlet(*sheet, "mAmountField"), "223");
    QTest::keyClick(outlet(*sheet, "mAmountField"), Qt::Key_Tab);
    typeInCell("mFromTable", 0, TransactionLinesModel::kAccountColumn, "Checking");
    typeInCell("mToTable", 0, TransactionLinesModel::kAccountColumn, "Market stall");
    typeInCell("mForTable", 0, TransactionLinesModel::kAmountColumn, "156.1");
    click(*sheet, "mForTableInsert");
    settle();
    auto* lines = outlet<CTransactionDetailTableView>(*sheet, "mForTable");
    ASSERT_EQ(lines->linesModel()->rowCount(), 2);
    EXPECT_EQ(lines->linesModel()->index(0, TransactionLinesModel::kAmountColumn).data().toString(), "156");
    EXPECT_EQ(lines->linesModel()->index(1, TransactionLinesModel::kAmountColumn).data().toString(), "67");
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    std::vector<double> held;
    for (const auto& transaction : books().mTransactionArray())
        if (transaction->getName() == "Market")
            for (const auto& line : transaction->mForList()) held.push_back(line->getForeignAmount().value_or(0.0));
    EXPECT_EQ(held, (std::vector<double>{156.0, 67.0}));
    EXPECT_EQ(books().getExpenseTypeForName(localized("expenseExpTName"))->Get_Amount(), 223.0);
}

// Books without decimals in yen, a "Yen Cash" account kept in yen chosen in
// Books > Settings as the account payments come into, a currency at 0.58
// yen a unit; a customer invoice "Stamp" of 1 yen (the 22 % of it is worth
// nothing). Made home in Books > Settings, that currency values the invoice
// at 2, paid by two payments of 1 dropped on it: nothing open. Each payment
// is worth 0.58 yen, a yen once rounded on its own. Before, "Yen Cash"
// counted 2 yen of an invoice of 1, and the yen home again "Stamp" held -1
// open. Now the payment that settles it brings "Yen Cash" what is left of
// what was invoiced, here nothing, and "Stamp" reads 0 open in either home
// currency, also when the books are opened again.
TEST_F(BooksWithoutDecimalsTest, AnInvoicePaidInFullAwayFromHomeReadsNothingOpenBackHome)
{
    newBooksWithoutDecimals(true);
    if (HasFatalFailure()) return;
    makeRate("Standard", "100");
    makeOwner("OWNERSTABCUSTOMERS", "Brightwater", "createCustomerAccountsCheck");
    booksPath = folder.filePath("Stamp.books");
    const long yen = books().getHomeCurrency()->getId().value_or(0);
    arguments::AccountArguments held(-1, std::string("Yen Cash"), std::string(), 1, yen, std::nullopt, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_GT(books().commandExecutor().executeCommand(13, nullptr, held), 0);
    chooseCurrencyInSettings(frame(), "mPrefDefOwnPropertyAcnt", "Yen Cash");
    ASSERT_NE(makeCurrency(books(), "KRW", "Korean Won", 0.58), nullptr);
    EXPECT_EQ(invoice(true, "Stamp", "1", "Standard"), std::make_pair(std::string("0"), std::string("1")));
    auto yenCash = [this] {
        for (const auto& item : books().allAccounts())
            if (item->getSourceItem() && item->getNameOnly() == "Yen Cash") return item->getBalance().value_or(NAN);
        return double(NAN);
    };
    ASSERT_EQ(yenCash(), 0.0);

    chooseHomeCurrency(frame(), "KRW");
    ASSERT_EQ(books().getHomeCurrency()->mShortName(), "KRW");
    ASSERT_EQ(heldTotal("Stamp"), 2.0);
    Owners* page = customersPage();
    ASSERT_NE(page, nullptr);
    for (const auto& [name, date] : {std::pair{"Stamp 1", "10.09.2025"}, {"Stamp 2", "11.09.2025"}}) {
        newPayment(*page, name, "1", date);
        ASSERT_TRUE(dropOnto(name, "Stamp")) << name;
    }
    EXPECT_EQ(open("Stamp"), 0.0);
    EXPECT_EQ(yenCash(), 1.0);

    chooseHomeCurrency(frame(), "JPY");
    ASSERT_EQ(books().getHomeCurrency()->mShortName(), "JPY");
    EXPECT_EQ(open("Stamp"), 0.0);
    EXPECT_EQ(yenCash(), 1.0);
    const std::vector<std::string> inYen = figures();
    modifyUnchanged("Stamp");
    EXPECT_EQ(figures(), inYen);
    saveAndReopen();
    EXPECT_EQ(figures(), inYen);
    EXPECT_EQ(open("Stamp"), 0.0);
}

} // namespace
} // namespace ch
