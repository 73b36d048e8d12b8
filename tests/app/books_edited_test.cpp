// Every change to the books marks the document edited, whichever way the
// window makes it. One table of the window's actions that change the books
// (menus, context menus, drops, sheets and page buttons): each starts from the
// same saved, clean books, does the action as a user would, and then the
// document is edited, closing asks whether to save, and saving writes a file
// whose bytes differ from before and open to the same books; killed
// instead, its journal made again gives the same books. A second table holds
// what only changes the display (selection, pages, expanded rows, sort
// order): the document stays clean and closing asks nothing.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "../ui/sheets/sheet_test_support.h"
#include "../ui/side_bar_rows.h"
#include "../ui/ui_test_support.h"
#include "../document/commands/books_listing.h"
#include "app/DocumentController.h"
#include "app/DocumentWindow.h"
#include "app/RollForwardSheet.h"
#include "app_test_steps.h"
#include "owner_page_steps.h"
#include "analysis/views/BudgetSheets.h"
#include "platform/gui/pasteboard_types.h"
#include "ui/pages/CBudgetPageController.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessOfDocument.h"
#include "business/views/CVATRateDialog.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "business/views/GXDoubleTransactionDetailTableSynchronizer.h"
#include "business/views/GXOwnerViewController.h"
#include "business/views/SearchInvoiceDialogController.h"
#include "document/MyDocument.h"
#include "document/arguments/AccountArguments.h"
#include "document/commands/CommandJournalReader.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CurrencyArguments.h"
#include "document/arguments/SimpleTransactionArguments.h"
#include "import/CImpTItem.h"
#include "import/views/CImportedTransactionArrayController.h"
#include "import/views/ImportPage.h"
#include "model/CAccount.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CMasterExpenseType.h"
#include "platform/gui/qt_dispatcher.h"
#include "ui/ApplicationShell.h"
#include "ui/CSideBarController.h"
#include "ui/DocumentWindowFrame.h"
#include "ui/GXSideBarControlledViewAncestor.h"
#include "ui/CSideBarView.h"
#include "ui/GXGradientOutlineView.h"
#include "ui/SideBarOutlineModel.h"
#include "ui/V2SplitLayout.h"
#include "ui/sheets/CPopupWindowAncestor.h"
#include "ui/lists/GXTableAncestor.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/MainToolbar.h"
#include "ui/sheets/CommandSink.h"
#include "ui/QuickEntryPane.h"
#include "ui/SideBarDragAndDrop.h"
#include "ui/pages/AccountCategoryPage.h"
#include "ui/pages/GXCreditCardViewController.h"
#include "ui/pages/GXCurrencyTableViewController.h"
#include "ui/lists/CV2TransactionTableView.h"
#include "ui/pages/GXTransactionViewController.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;

// The checking account's bank number. It is the same text as the ACCTID inside kShopStatement, so
// the statement written for the import rows and the Checking account made in savedBooks carry the
// same number.
constexpr const char* kBankNumber = "111-2223334-55";

// One statement line: 30.00 paid to the shop, which has no default category.
const std::string kShopStatement = ofxStatement(
    "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>EUR\n"
    "<BANKACCTFROM><BANKID>111<ACCTID>111-2223334-55<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
    "<BANKTRANLIST><DTSTART>20250901<DTEND>20250930\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20250910<TRNAMT>-30.00<FITID>2509<NAME>Corner Shop<MEMO>Milk</STMTTRN>\n"
    "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n");

// A fixture that builds one small set of saved books and offers the steps the rows use to reach
// pages, select lines and open sheets. The derived BooksEditedTable below makes these steps public
// and runs the tables against fresh copies of the saved file.
class BooksEditedTest : public OwnerPageSteps<ApplicationFixture> {
protected:
    // The default is set in the constructor, before any test makes or launches a document. Every
    // window opened afterwards sees the value false from its start.
    BooksEditedTest() { environment.defaults().set("GXShowNewDocumentAssistant", Value(false)); }


    // Reads the whole file. A file that cannot be opened gives an empty array instead of an error,
    // so the byte comparison in runChanging compares against empty content if a read fails.
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // --- what a user does

    CPopupWindowAncestor* openSheet()
    {
        // EXPECT_TRUE records a failure but does not stop the test. The helper still returns null
        // for a missing or hidden sheet, so each caller's ASSERT_NE ends the row before it clicks
        // into nothing.
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        EXPECT_TRUE(sheet && sheet->isVisible());
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    GXTransactionViewController* transactionsPage()
    {
        // Shows the main tab first, then chooses the side bar item. The page returned is whatever
        // controller the side bar reports as current after that choice, and it is null, with a
        // recorded failure, if that controller is not a transaction page.
        frame().showMainTab("V2");
        choose("TRANSBUTTON");
        auto* page = dynamic_cast<GXTransactionViewController*>(frame().sideBarController().currentController());
        EXPECT_NE(page, nullptr);
        return page;
    }

    // The row of the transaction named so on the transactions page, selected.
    int selectTransaction(GXTransactionViewController& page, const std::string& name)
    {
        using Tab = GXTransactionViewController::Tab;
        // Walks the rows in arranged order, the order the table shows after any sort. The first
        // transaction whose name matches is selected and its index in that order is returned, so
        // clickStatusColumn can address the same row in the table's model.
        CTransactionArrayController& rows = page.controller(Tab::Transactions);
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto item = std::dynamic_pointer_cast<CTrnSItem>(rows.arrangedObjectAt(i));
            if (item && item->getName() == name) {
                page.selectItem(Tab::Transactions, item.get());
                settle();
                return int(i);
            }
        }
        // Returning -1 with a recorded failure instead of asserting lets the caller decide.
        // clickStatusColumn asserts row >= 0, while transactionsWith ignores the result.
        ADD_FAILURE() << "no transaction " << name;
        return -1;
    }

    // The row of the line whose transaction is named so.
    static int rowNamed(CNonVisualDataItemArrayController& rows, const std::string& name)
    {
        // Matches a line by its parent transaction's name, not by the line's own text. Lines with
        // no parent are skipped, and the first match in arranged order wins.
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            if (line && line->parentTransaction() && line->parentTransaction()->getName() == name) return int(i);
        }
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    // Null when the "Import" tab is not an ImportPage. Each caller asserts on the result.
    ImportPage* importPage() { return dynamic_cast<ImportPage*>(frame().mainTab("Import")); }

    // --- the books every row starts from

    long account(const char* name, long type, const char* bankNumber, int specialType = 0)
    {
        // Every account made here has no currency given (std::nullopt) and, unless told otherwise,
        // special type 0. The helper returns the new account's id so that bookings can refer to
        // it.
        return makeAccount(books(), name, type, bankNumber, std::nullopt, specialType);
    }

    long category(const char* name) { return makeExpenseCategory(books(), name); }

    void book(long from, long to, long categoryId, double amount, const char* name)
    {
        // Every booking gets one fixed date, so the listing the rows compare does not depend on
        // the day the test runs.
        bookTransaction(books(), from, to, categoryId, amount, name, 20250905);
    }

    // Small books with one of everything the rows act on: a bank account, a
    // second account type for it, a credit card with a spending and a
    // payment, a loan, a shop and two categories,
    // a customer with a VAT rate, two invoices, a payment linked to the
    // second and one that names the first but is not linked yet. Saved and
    // closed; the path. What `more` adds is saved with them.
    QString savedBooks(const std::function<void()>& more = {})
    {
        // booksPath is set before the new document exists. Later, openCopy points it at each row's
        // copy, which is the path bytesOf and the reopen steps read.
        booksPath = folder.filePath("Fixture.books");
        controller.makeNewDocument(false);
        settle();
        const long checking = account("Checking", 1, kBankNumber);
        // Visa alone gets special type 1. Card dinner and Card payment are the only bookings that
        // touch it, which is why the credit-card row expects exactly one spending and one payment.
        const long visa = account("Visa", 2, nullptr, 1);
        const long shop = account("Corner Shop", 3, nullptr);
        account("Car Loan", 2, nullptr);
        // The account type "Banks" is made through the command executor, not a helper. The side
        // bar drop row later moves Checking into it and checks the account's type id against this
        // type's id.
        arguments::AccountTypeArguments banks;
        banks.accountTypeName = "Banks";
        banks.theMasterType = 1;
        books().commandExecutor().executeCommand(11, nullptr, banks);
        const long groceries = category("Groceries");
        // A second category, made through the executor with parent id and master type id both 0,
        // next to Groceries, which the helper makes.
        arguments::CategoryParameters fees;
        fees.name = "Fees";
        fees.mParentId = 0;
        fees.mMasterTypeId = 0;
        books().commandExecutor().executeCommand(15, nullptr, fees);
        book(checking, shop, groceries, 50.0, "Groceries run");
        book(checking, shop, groceries, 12.5, "Bread");
        book(visa, shop, groceries, 30.0, "Card dinner");
        // The card payment moves money from Checking to Visa under the document's
        // unspecified-transfer category. It is the transaction the VAT drop rows drag onto the
        // side bar's VAT title.
        book(checking, visa, books().get_mDefExpTUnspecifiedTransfer(), 30.0, "Card payment");

        // Each step that must succeed returns an empty path on failure. Every test asserts that
        // the returned path is not empty before any row runs.
        auto* setup = showPage<business::GXBusinessSetupViewController>("VAT Rates", 2);
        EXPECT_NE(setup, nullptr);
        if (!setup) return {};
        choose("NEWOBJECTMENUITEM");
        EXPECT_TRUE(setup->VATRateSheet() && setup->VATRateSheet()->isVisible());
        if (!setup->VATRateSheet()) return {};
        QWidget& rateSheet = *setup->VATRateSheet();
        // The VAT rate is entered through the sheet as a user would: name "Standard", rate 21 and
        // fiscal value 100. The rates of the payments below match the 21.
        typeInto(outlet(rateSheet, "nameField"), "Standard");
        typeInto(outlet(rateSheet, "rateField"), "21");
        typeInto(outlet(rateSheet, "fiscalField"), "100");
        click(rateSheet, "OKButton");
        settle();

        showPage(localized("OWNERSTABCUSTOMERS"), 2);
        choose("NEWOBJECTMENUITEM");
        if (CPopupWindowAncestor* sheet = openSheet()) {
            typeInto(outlet(*sheet, "nameField"), "Brightwater");
            // A mouse click toggles the checkbox from whatever state the sheet opened in. The
            // count check that follows requires exactly one customer afterwards.
            QTest::mouseClick(outlet<QCheckBox>(*sheet, "createCustomerAccountsCheck"), Qt::LeftButton);
            click(*sheet, "OKButton");
            settle();
        }
        EXPECT_EQ(books().customerArray().size(), 1u);
        if (books().customerArray().empty()) return {};
        Owners* page = customersPage();
        if (!page) return {};
        newInvoice(*page, "Workshop", "1000.00");
        newInvoice(*page, "Report", "500.00");
        // On the customers page, pair(true) keeps invoices in its left table and payments in its
        // right table. selectLine and the drop rows use the same split.
        auto& invoices = page->pair(true).leftTableArrayController();
        const int workshop = rowNamed(invoices, "Workshop");
        // The workshop invoice's transaction is fetched only for its document reference, which
        // goes into the next payment's name.
        const auto workshopInvoice =
            std::dynamic_pointer_cast<CDebetItem>(invoices.arrangedObjectAt(std::size_t(workshop)))->parentTransaction();
        // The first payment names the workshop's invoice number, as a bank
        // transfer does, so that the search finds it.
        newPayment(*page, "Transfer " + workshopInvoice->mDocumentRef().value_or(std::string()), "1210.00");
        // 1210.00 is 1000.00 × 1.21 and 605.00 is 500.00 × 1.21, the invoice amounts with the 21
        // rate entered above.
        newPayment(*page, "Report paid", "605.00");
        auto& payments = page->pair(true).rightTableArrayController();
        // Dropping "Report paid" onto the Report invoice links them. The saved books therefore
        // hold one linked payment and one payment that only names the workshop invoice, which the
        // Unlink, Find invoices and drop rows rely on.
        std::unique_ptr<QMimeData> dragged(page->pair(true).mimeDataForPaymentRow(rowNamed(payments, "Report paid")));
        EXPECT_TRUE(dragged && page->pair(true).acceptDrop(dragged.get(), rowNamed(invoices, "Report")));
        settle();
        // `more` runs after the links are made and before saving. What it adds is part of the
        // saved file that every row copies, so it never counts as a row's change.
        if (more) more();

        // After saving, the document must be clean and closing must leave no window. Each row's
        // openCopy then starts with zero windows and expects exactly one.
        controller.saveAs(window());
        settle();
        EXPECT_FALSE(books().isDocumentEdited());
        window().fileAction("close")->trigger();
        settle();
        EXPECT_TRUE(controller.windows().empty());
        return booksPath;
    }

    // A fresh copy of the saved books, opened as the desktop does.
    bool openCopy(const QString& saved, const QString& name)
    {
        // QFile::copy refuses to overwrite an existing file, so any file left under this name is
        // removed first. booksPath moves to the copy, so later byte reads, reopens and journal
        // replays use this row's file and not the saved original.
        booksPath = folder.filePath(name);
        QFile::remove(booksPath);
        if (!QFile::copy(saved, booksPath)) return false;
        shell.launch({booksPath});
        settle();
        // Succeeds only when launching produced exactly one window with the books shown. window()
        // used by later steps refers to that single window.
        return controller.windows().size() == 1 && window().booksShown();
    }

};

// A window action: what brings the window to where the user acts (it must
// leave the books as they were), then the action itself.
class BooksEditedTable;
// A table row. prepare may be null. runChanging requires that prepare leaves the books clean and
// that act marks them edited. runDisplayOnly checks neither, which lets the revert row's prepare
// leave an edit for its act to undo.
struct WindowAction {
    const char* name;
    std::function<void(BooksEditedTable&)> prepare;
    std::function<void(BooksEditedTable&)> act;
};

// The using-declarations lift the protected steps of BooksEditedTest to public. The free helper
// functions and the row lambdas, which only hold a BooksEditedTable&, can then call them.
class BooksEditedTable : public BooksEditedTest {
public:
    // Runs each row on its own copy of the saved books.
    void runChanging(const std::vector<WindowAction>& rows);
    void runDisplayOnly(const std::vector<WindowAction>& rows);
    // Runs each row, then kills the window and opens the file again with its
    // journal made again: the books are those the row left.
    void runJournaled(const std::vector<WindowAction>& rows);

    // --- the steps the rows share, public for the table
    using BooksEditedTest::choose;
    using BooksEditedTest::chooseSideBarItem;
    using BooksEditedTest::contextItem;
    using BooksEditedTest::cardPage;
    using BooksEditedTest::customersPage;
    using BooksEditedTest::newInvoice;
    using BooksEditedTest::importPage;
    using BooksEditedTest::openSheet;
    using BooksEditedTest::rowNamed;
    using BooksEditedTest::selectTransaction;
    using BooksEditedTest::settle;
    using BooksEditedTest::showPage;
    using BooksEditedTest::transactionsPage;
    using BooksEditedTest::books;
    using BooksEditedTest::frame;
    using BooksEditedTest::environment;
    using BooksEditedTest::statementPath;
    using BooksEditedTest::folder;

    // Path of the saved original. Each TEST_F sets it from savedBooks before running a table, and
    // every row copies it.
    QString saved;

    // File > Revert, and Revert in its question.
    void revertToSaved()
    {
        // Asserts that the revert question appears, then clicks the button whose object name is
        // "revert". A missing button makes the click act on null.
        window().fileAction("revert")->trigger();
        settle();
        QMessageBox* question = controller.openQuestion();
        ASSERT_NE(question, nullptr);
        QTest::mouseClick(question->findChild<QPushButton*>("revert"), Qt::LeftButton);
        settle();
    }
};

void BooksEditedTable::runChanging(const std::vector<WindowAction>& rows)
{
    // The counter gives each row its own file, Changed1.books, Changed2.books and so on. No row
    // inherits another row's file or journal.
    int copy = 0;
    for (const WindowAction& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QStringLiteral("Changed%1.books").arg(++copy);
        ASSERT_TRUE(openCopy(saved, name));
        ASSERT_FALSE(books().isDocumentEdited()) << "opens clean";
        if (row.prepare) row.prepare(*this);
        // Checked after prepare: if the way to the action already marked the books, the edit seen
        // afterwards could not be credited to the action.
        ASSERT_FALSE(books().isDocumentEdited()) << "the way to the action changed nothing";
        // The bytes are read after prepare but before act, so the comparison after saving measures
        // only what act and the save wrote.
        const QByteArray before = bytesOf(booksPath);
        row.act(*this);
        EXPECT_TRUE(books().isDocumentEdited());
        // Reading sorts the lists a new object was put at the front of.
        auto sortedListing = [this] {
            std::vector<std::string> lines = listBooks(*books().accounting());
            std::sort(lines.begin(), lines.end());
            return lines;
        };
        // The listing is taken while the window is still open. The same sorted form is compared
        // after the file is read back in.
        const std::vector<std::string> changed = sortedListing();
        // Empties the alert record before closing, so nothing the row left in it carries into the
        // close and the reopen.
        environment.alerts().clear();
        window().fileAction("close")->trigger();
        settle();
        QMessageBox* question = controller.openQuestion();
        EXPECT_NE(question, nullptr) << "closing asks";
        if (question) {
            // The question's button is found by object name. Without a question, nothing is saved,
            // the window stays open and the fallback below discards it.
            QTest::mouseClick(question->findChild<QPushButton*>("save"), Qt::LeftButton);
            settle();
        }
        // Discarding here keeps the next row's openCopy true, since it requires exactly one window
        // after launching.
        if (!controller.windows().empty()) {
            ADD_FAILURE() << "the window stayed open";
            controller.discard(window());
            settle();
        }
        // Saving must rewrite the file: identical bytes would mean the edit mark was set but the
        // change never reached the file.
        EXPECT_NE(bytesOf(booksPath), before) << "the saved file holds the change";
        // Opened again: the books are those the action left.
        shell.launch({booksPath});
        settle();
        // The reopened window must be the only one. Its listing, sorted as before, must equal the
        // one taken before closing.
        ASSERT_EQ(controller.windows().size(), 1u);
        EXPECT_EQ(sortedListing(), changed);
        controller.discard(window());
        settle();
    }
}

// Display-only rows: prepare is not checked, only the end. After act the books must be clean and
// list exactly as they did right after opening. The lists are compared unsorted, since no save and
// reread came between the two listings.
void BooksEditedTable::runDisplayOnly(const std::vector<WindowAction>& rows)
{
    int copy = 0;
    for (const WindowAction& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(openCopy(saved, QStringLiteral("Shown%1.books").arg(++copy)));
        ASSERT_FALSE(books().isDocumentEdited()) << "opens clean";
        const std::vector<std::string> before = listBooks(*books().accounting());
        if (row.prepare) row.prepare(*this);
        row.act(*this);
        EXPECT_FALSE(books().isDocumentEdited());
        EXPECT_EQ(listBooks(*books().accounting()), before);
        window().fileAction("close")->trigger();
        settle();
        // A question here is a failure. It is still answered with "dontSave", so the row ends
        // without writing and the next row starts with no window.
        EXPECT_EQ(controller.openQuestion(), nullptr) << "nothing to ask";
        if (controller.openQuestion()) {
            QTest::mouseClick(controller.openQuestion()->findChild<QPushButton*>("dontSave"), Qt::LeftButton);
            settle();
        }
        if (!controller.windows().empty()) {
            controller.discard(window());
            settle();
        }
    }
}

// --- the rows' steps

GXTransactionViewController* transactionsWith(BooksEditedTable& t, const char* name)
{
    // Returns the page even if no transaction of that name was found; selectTransaction has then
    // recorded the failure.
    GXTransactionViewController* page = t.transactionsPage();
    if (page) t.selectTransaction(*page, name);
    return page;
}

void clickStatusColumn(BooksEditedTable& t, const char* name)
{
    GXTransactionViewController* page = t.transactionsPage();
    ASSERT_NE(page, nullptr);
    const int row = t.selectTransaction(*page, name);
    GXTableAncestor* table = page->table(GXTransactionViewController::Tab::Transactions);
    ASSERT_TRUE(table && row >= 0);
    // logicalIndex(0) is the column shown first, whatever its model position after moved sections.
    // The row's name calls it the status column.
    const int column = table->horizontalHeader()->logicalIndex(0);
    const QModelIndex cell = table->model()->index(row, column);
    table->scrollTo(cell);
    // scrollTo first makes the cell visible, so its visualRect lies inside the viewport and the
    // click lands on the cell as a user's click would.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    t.settle();
}

void okSheet(BooksEditedTable& t)
{
    // OK is clicked without touching a field, so the sheet is accepted with the values it opened
    // with.
    CPopupWindowAncestor* sheet = t.openSheet();
    ASSERT_NE(sheet, nullptr);
    click(*sheet, "OKButton");
    t.settle();
}

std::shared_ptr<CTrnSItem> selectLine(BooksEditedTable& t, Owners& page, bool invoices, const char* name)
{
    auto& pair = page.pair(true);
    // The invoices flag picks the left table and array controller, otherwise the right ones.
    auto& rows = invoices ? pair.leftTableArrayController() : pair.rightTableArrayController();
    const int row = t.rowNamed(rows, name);
    if (row < 0) return nullptr;
    (invoices ? pair.leftTable() : pair.rightTable())->selectRow(row);
    t.settle();
    // The page's own notion of the selected transaction is returned. Null means the row selection
    // did not reach the page, and the callers assert against that.
    return invoices ? pair.selectedLeftTableTransaction() : pair.selectedRightTableTransaction();
}

// The own-property page with the bank account's lines in its lower table.
AccountCategoryPage* checkingPage(BooksEditedTable& t)
{
    // Selecting Checking in the upper table is what fills the lower table with its lines, which
    // okFirstLineOfChecking and the status-click row read.
    auto* page = t.showPage<AccountCategoryPage>(localized("OwnProperty"), -1);
    if (!page) return nullptr;
    page->selectUpperItem(t.books().getAccountItemForId(t.books().getAccountForName("Checking")->Get_Id()));
    t.settle();
    return page;
}

// The first line of the checking account's page opened by a double click
// and its sheet okayed as it came.
void okFirstLineOfChecking(BooksEditedTable& t)
{
    AccountCategoryPage* page = checkingPage(t);
    ASSERT_NE(page, nullptr);
    CV2TransactionTableView* lines = page->lowerTable();
    ASSERT_TRUE(lines && lines->model()->rowCount() > 0);
    // On the line's description: a click on its status would flag it.
    const QModelIndex cell = lines->model()->index(0, lines->horizontalHeader()->logicalIndex(2));
    const QPoint at = lines->visualRect(cell).center();
    // The single click selects the line and the double click at the same point opens it. Its sheet
    // is then accepted unchanged.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, at);
    t.settle();
    okSheet(t);
}

// An account "Dollars" in US dollars with an opening balance of 333.33 USD,
// and the dollar's sheet okayed again with another rate in it.
void makeDollarAccount(BooksEditedTable& t)
{
    // The dollar is made against the home currency with quantity 1 and factor 1.10, through the
    // command executor instead of the currencies page.
    arguments::CurrencyArguments dollar;
    dollar.actionToPerform = 1;
    dollar.symbol = "USD";
    dollar.description = "US dollar";
    dollar.baseCurrencyId = t.books().getHomeCurrency()->getId();
    dollar.conversionQuantity = 1;
    dollar.conversionFactor = 1.10;
    t.books().commandExecutor().executeCommand(command::kNewCurrency, nullptr, dollar);
    std::shared_ptr<CCurRItem> usd;
    // Picks the last currency whose short name is USD. The assert stops here if the command made
    // none.
    for (const auto& currency : t.books().mCurrencyArray())
        if (currency->mShortName() == "USD") usd = currency;
    ASSERT_NE(usd, nullptr);
    // The dollar account is made through the executor. A positive result is required before the
    // currency is modified.
    arguments::AccountArguments dollars(-1, std::string("Dollars"), std::string(), 1, *usd->getId(), std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, 100.0, 333.33);
    ASSERT_GT(t.books().commandExecutor().executeCommand(13, nullptr, dollars), 0);
    // The same arguments are reused with action 2 and a new factor, so every other field of the
    // modification matches the creation.
    dollar.actionToPerform = 2;
    dollar.conversionFactor = 1.2345;
    t.books().commandExecutor().executeCommand(command::kModifyCurrency, usd, dollar);
}

// The dollar chosen on the currencies page, and the page's button of that
// name clicked.
void clickOnTheDollar(BooksEditedTable& t, const char* button)
{
    auto* page = t.showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
    ASSERT_NE(page, nullptr);
    // Every currency named USD is selected in turn. The button is then looked up by object name
    // inside the page's controlled view.
    for (const auto& currency : t.books().mCurrencyArray())
        if (currency->mShortName() == "USD") page->selectItem(currency.get());
    t.settle();
    QTest::mouseClick(page->controlledView()->findChild<QPushButton*>(button), Qt::LeftButton);
    t.settle();
}

QWidget* settingsWindow()
{
    // Returns the first visible top-level widget named FilePreferences, or null when the settings
    // window is not showing.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("FilePreferences") && widget->isVisible()) return widget;
    return nullptr;
}

// Drags over the side bar's row of that title and drops there, as the tree
// receives it; whether the tree took it.
bool dropOnSideBarRow(BooksEditedTable& t, const std::string& title, QMimeData* data)
{
    // Takes ownership of the caller's freshly allocated data. It is freed on return whether or not
    // a row is found, so callers pass a new pointer straight in and never delete it.
    std::unique_ptr<QMimeData> owned(data);
    SideBarOutlineModel& model = t.frame().sideBarController().outlineModel();
    GXGradientOutlineView& outline = *t.frame().v2Layout().sideBarView()->outline();
    QPoint at;
    // Searches only the rows the model shows. Among several rows with the title, the last one
    // found wins. The shown index is rebuilt at column 0 of the same parent before scrolling.
    for (const QModelIndex& row : model.shownRows())
        if (model.itemAt(row)->getName() == title) {
            const QModelIndex shown = model.index(row.row(), 0, row.parent());
            outline.scrollTo(shown);
            at = outline.visualRect(shown).center();
        }
    // A default QPoint is null and stays so unless some row matched, which is how "no such row" is
    // detected.
    if (at.isNull()) {
        ADD_FAILURE() << "no side bar row " << title;
        return false;
    }
    // The same pointer is handed to dragAndDrop while `owned` keeps ownership. Only the pair's
    // second value, whether the drop was taken, is returned.
    const bool dropped = dragAndDrop(outline.viewport(), at, data).second;
    t.settle();
    return dropped;
}

// What dragging the account out of this window carries.
QMimeData* accountDrag(BooksEditedTable& t, const char* name)
{
    // Carries three formats: the account item's key, its name as text, and the marker of this
    // window's document, as a drag from inside the window does. The caller owns the result.
    auto* data = new QMimeData;
    const auto account = t.books().getAccountItemForId(t.books().getAccountForName(name)->Get_Id());
    data->setData(kNonvisualPboardType, QByteArray::fromStdString(account->calculateKey()));
    data->setText(QString::fromUtf8(name));
    data->setData(kDocumentPboardType, documentMarker(&t.frame().sideBarController().document()));
    return data;
}

// What dragging the category out of this window carries.
QMimeData* categoryDrag(BooksEditedTable& t, const char* name)
{
    auto* data = new QMimeData;
    // If the category item is missing, a failure is recorded and the data goes out without a key
    // but still with the text and the document marker.
    const auto category = t.books().dataItemController().categoryItemForCategory(t.books().getExpenseTypeForName(name));
    EXPECT_NE(category, nullptr) << name;
    if (category) data->setData(kNonvisualPboardType, QByteArray::fromStdString(category->calculateKey()));
    data->setText(QString::fromUtf8(name));
    data->setData(kDocumentPboardType, documentMarker(&t.frame().sideBarController().document()));
    return data;
}

void importShopStatement(BooksEditedTable& t)
{
    // The statement is written into the fixture's folder and its path stored on the fixture before
    // the menu item is chosen, so the path is in place when the import starts.
    t.statementPath = t.folder.filePath("shop.ofx");
    std::ofstream(t.statementPath.toStdString(), std::ios::binary) << kShopStatement;
    t.choose("importOFX");
}

// What dragging the transaction out of this window carries.
QMimeData* transactionDrag(BooksEditedTable& t, const char* name)
{
    // Searches all transactions of the document and takes the last one with the name. Without a
    // match, only the text and the marker are set.
    auto* data = new QMimeData;
    std::shared_ptr<CTrnSItem> found;
    for (const std::shared_ptr<CTrnSItem>& transaction : t.books().mTransactionArray())
        if (transaction->getName() == name) found = transaction;
    EXPECT_NE(found, nullptr) << name;
    if (found) data->setData(kNonvisualPboardType, QByteArray::fromStdString(found->calculateKey()));
    data->setText(QString::fromUtf8(name));
    data->setData(kDocumentPboardType, documentMarker(&t.frame().sideBarController().document()));
    return data;
}

// The window actions that change the books, one row each: each marks the
// books edited, and those the journal keeps are made again after a crash.
const std::vector<WindowAction>& changingActions()
{
    // Built once and shared by two tests: runChanging saves and reopens each row's copy, while
    // runJournaled discards and replays it. Every row must therefore work on a fresh copy in both
    // runs.
    static const std::vector<WindowAction> rows = {
        // The transactions page.
        {"a click in the status column", nullptr, [](BooksEditedTable& t) { clickStatusColumn(t, "Bread"); }},
        {"Books > Flag", [](BooksEditedTable& t) { transactionsWith(t, "Bread"); },
         [](BooksEditedTable& t) { t.choose("FLAGMENUITEM"); }},
        {"the toolbar's Flag", [](BooksEditedTable& t) { transactionsWith(t, "Bread"); },
         [](BooksEditedTable& t) {
             QAction* flag = t.frame().toolbar().itemAction("flagObject");
             ASSERT_NE(flag, nullptr);
             flag->trigger();
             t.settle();
         }},
        {"the toolbar's Delete", [](BooksEditedTable& t) { transactionsWith(t, "Bread"); },
         [](BooksEditedTable& t) {
             QAction* remove = t.frame().toolbar().itemAction("deleteObject");
             ASSERT_NE(remove, nullptr);
             // The answer is scripted before the action triggers, so the confirmation the deletion
             // raises is answered with Alternate, the OK of that alert.
             t.environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
             remove->trigger();
             t.settle();
         }},
        {"Edit > Cut of a transaction", [](BooksEditedTable& t) { transactionsWith(t, "Bread"); },
         [](BooksEditedTable& t) {
             t.environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
             t.choose("CUTMENUITEM");
         }},
        {"Edit > Delete of a transaction", [](BooksEditedTable& t) { transactionsWith(t, "Bread"); },
         [](BooksEditedTable& t) {
             t.environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
             t.choose("DELETEMENUITEM");
         }},
        {"Books > Modify, a new name, OK", [](BooksEditedTable& t) { transactionsWith(t, "Bread"); },
         [](BooksEditedTable& t) {
             t.choose("MODIFYMENUITEM");
             CPopupWindowAncestor* sheet = t.openSheet();
             ASSERT_NE(sheet, nullptr);
             typeInto(outlet(*sheet, "mNameField"), "Rye bread");
             click(*sheet, "OKButton");
             t.settle();
         }},
        {"Edit > Duplicate, OK", [](BooksEditedTable& t) { transactionsWith(t, "Bread"); },
         [](BooksEditedTable& t) {
             t.choose("DUPLICATEMENUITEM");
             okSheet(t);
         }},
        {"Edit > Copy, Edit > Paste, OK", [](BooksEditedTable& t) { transactionsWith(t, "Bread"); },
         [](BooksEditedTable& t) {
             t.choose("COPYMENUITEM");
             t.choose("PASTEMENUITEM");
             okSheet(t);
         }},
        // An account's page.
        {"a click in the status column of an account's line", [](BooksEditedTable& t) { checkingPage(t); },
         [](BooksEditedTable& t) {
             AccountCategoryPage* page = checkingPage(t);
             ASSERT_NE(page, nullptr);
             CV2TransactionTableView* lines = page->lowerTable();
             ASSERT_TRUE(lines && lines->model()->rowCount() > 0);
             const QModelIndex cell = lines->model()->index(0, lines->horizontalHeader()->logicalIndex(0));
             QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(cell).center());
             t.settle();
         }},
        {"the account sheet, a new name, OK", [](BooksEditedTable& t) { checkingPage(t); },
         [](BooksEditedTable& t) {
             AccountCategoryPage* page = checkingPage(t);
             ASSERT_NE(page, nullptr);
             doubleClickSelectedRow(page->upperTable());
             CPopupWindowAncestor* sheet = t.openSheet();
             ASSERT_NE(sheet, nullptr);
             typeInto(outlet(*sheet, "nameField"), "Checking EU");
             click(*sheet, "OKButton");
             t.settle();
         }},
        {"Edit > Delete of an account with bookings, OK at both questions", [](BooksEditedTable& t) { checkingPage(t); },
         [](BooksEditedTable& t) {
             // Answers are queued in order: the first for the question about the account, the
             // second for the one about its bookings.
             t.environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // delete it
             t.environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // and its bookings
             t.choose("DELETEMENUITEM");
             EXPECT_EQ(t.books().getAccountForName("Checking"), nullptr);
         }},
        {"the side bar's New inside, a category sheet, OK",
         [](BooksEditedTable& t) { t.showPage(localized("expenseMxpTName"), -1); },
         [](BooksEditedTable& t) {
             t.chooseSideBarItem(NodeMenu::Category, 1105);
             CPopupWindowAncestor* sheet = t.openSheet();
             ASSERT_NE(sheet, nullptr);
             typeInto(outlet(*sheet, "nameField"), "Garden");
             click(*sheet, "OKButton");
             t.settle();
         }},
        // The side bar.
        {"an account dropped on another account type in the side bar",
         [](BooksEditedTable& t) { t.showPage("Banks", -1); },
         [](BooksEditedTable& t) {
             // The drop must be taken, and Checking's type id must then equal the Banks type's id.
             EXPECT_TRUE(dropOnSideBarRow(t, "Banks", accountDrag(t, "Checking")));
             EXPECT_EQ(t.books().getAccountForName("Checking")->Get_mAccountTypeId(),
                       t.books().getAccountTypeForName("Banks")->Get_Id());
         }},
        {"a loan dropped on the side bar's credit cards",
         [](BooksEditedTable& t) { t.showPage("Banks", -1); },
         [](BooksEditedTable& t) {
             EXPECT_TRUE(dropOnSideBarRow(t, localized("CREDITCARDBUTTON"), accountDrag(t, "Car Loan")));
         }},
        // The side bar's Quick Entry.
        {"a transaction dropped on the side bar's VAT title",
         [](BooksEditedTable& t) { t.showPage("VAT Rates", 2); },
         [](BooksEditedTable& t) {
             // After this drop the card payment is a VAT balancing transaction, as the later test
             // that saves the same drop and drops it again checks.
             EXPECT_TRUE(dropOnSideBarRow(t, localized("VATTROOTTITLE"), transactionDrag(t, "Card payment")));
         }},
        {"Quick Entry's Book button", nullptr,
         [](BooksEditedTable& t) {
             // One booking typed into Quick Entry: 12.50 paid from Checking to the shop, named
             // "Lunch".
             bookInQuickEntry(t.frame(), "12.09.2025", "Corner Shop", "Checking", "-12.50", "Lunch");
         }},
        // The currencies page.
        {"the currency sheet of the home currency, a new name, OK",
         [](BooksEditedTable& t) { t.showPage(localized("CURRENCYBUTTON"), 1); },
         [](BooksEditedTable& t) {
             auto* page = t.showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
             ASSERT_NE(page, nullptr);
             ASSERT_FALSE(t.books().mCurrencyArray().empty());
             page->selectItem(t.books().getHomeCurrency().get());
             t.settle();
             QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("modifyButton"), Qt::LeftButton);
             t.settle();
             CPopupWindowAncestor* sheet = t.openSheet();
             ASSERT_NE(sheet, nullptr);
             typeInto(outlet(*sheet, "fullNameField"), "Euro of the EU");
             click(*sheet, "OKButton");
             t.settle();
         }},
        // The customers page.
        {"a new customer through its sheet", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             t.choose("NEWOBJECTMENUITEM");
             CPopupWindowAncestor* sheet = t.openSheet();
             ASSERT_NE(sheet, nullptr);
             typeInto(outlet(*sheet, "nameField"), "Harbour Ltd");
             click(*sheet, "OKButton");
             t.settle();
         }},
        {"a new invoice through its sheet", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             Owners* page = t.customersPage();
             ASSERT_NE(page, nullptr);
             t.newInvoice(*page, "Follow-up", "200.00");
         }},
        {"Delete payment", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             Owners* page = t.customersPage();
             ASSERT_NE(page, nullptr);
             ASSERT_NE(selectLine(t, *page, false, "Report paid"), nullptr);
             t.environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // OK
             t.contextItem(page->pair(true).rightTable(), "OWNERSDELETEPAYMENT");
         }},
        // The business set-up page.
        {"a new VAT rate through its sheet", [](BooksEditedTable& t) { t.showPage("VAT Rates", 2); },
         [](BooksEditedTable& t) {
             auto* setup = t.showPage<business::GXBusinessSetupViewController>("VAT Rates", 2);
             ASSERT_NE(setup, nullptr);
             t.choose("NEWOBJECTMENUITEM");
             ASSERT_TRUE(setup->VATRateSheet() && setup->VATRateSheet()->isVisible());
             QWidget& sheet = *setup->VATRateSheet();
             typeInto(outlet(sheet, "nameField"), "Reduced");
             typeInto(outlet(sheet, "rateField"), "6");
             typeInto(outlet(sheet, "fiscalField"), "100");
             click(sheet, "OKButton");
             t.settle();
         }},
        // The shares page.
        {"a new share through its sheet", [](BooksEditedTable& t) { t.showPage(localized("SHAREBUTTON"), 1); },
         [](BooksEditedTable& t) {
             auto* page = t.showPage<GXCurrencyTableViewController>(localized("SHAREBUTTON"), 1);
             ASSERT_NE(page, nullptr);
             QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("addAccountButton"), Qt::LeftButton);
             t.settle();
             CPopupWindowAncestor* sheet = t.openSheet();
             ASSERT_NE(sheet, nullptr);
             typeInto(outlet(*sheet, "symbolField"), "ACME");
             typeInto(outlet(*sheet, "fullNameField"), "Acme Corporation");
             click(*sheet, "OKButton");
             t.settle();
         }},
        // The budget page.
        {"a new budget through the budget page's button", [](BooksEditedTable& t) { t.frame().showMainTab("budg"); },
         [](BooksEditedTable& t) {
             auto* page = dynamic_cast<CBudgetPageController*>(t.frame().mainTab("budg"));
             ASSERT_NE(page, nullptr);
             QPushButton* create = nullptr;
             // The budget button has no object name used here, so it is found by its localized
             // text. More than one match keeps the last.
             for (QPushButton* button : page->findChildren<QPushButton*>())
                 if (button->text().toStdString() == localized("NewBud")) create = button;
             ASSERT_NE(create, nullptr);
             QTest::mouseClick(create, Qt::LeftButton);
             t.settle();
             // The new-budget sheet is accepted by calling ok() directly instead of clicking its
             // button.
             auto* sheet = dynamic_cast<CNewBudgetController*>(page->openSheet());
             ASSERT_NE(sheet, nullptr);
             typeInto(sheet->budgetNameField, "Plan");
             sheet->ok();
             t.settle();
         }},
        // The document's settings.
        {"Books > Settings, another default expense category", nullptr,
         [](BooksEditedTable& t) {
             t.choose("SETTINGBUTTON");
             QWidget* settings = settingsWindow();
             ASSERT_NE(settings, nullptr);
             auto* popup = settings->findChild<QComboBox*>("mPrefDefExptUnspecifiedExpense");
             ASSERT_NE(popup, nullptr);
             // findText returns -1 when Groceries is not offered, which the assert catches.
             // Closing the window after choosing is the whole action; no OK is clicked.
             const int groceries = popup->findText("Groceries");
             ASSERT_GE(groceries, 0);
             popup->setCurrentIndex(groceries);
             t.settle();
             settings->close();
             t.settle();
         }},
        // The credit-card page.
        {"a card spending dropped on its payment", [](BooksEditedTable& t) { t.cardPage(); },
         [](BooksEditedTable& t) {
             GXCreditCardViewController* page = t.cardPage();
             ASSERT_NE(page, nullptr);
             ItemTableModel& spendings = *page->spendingModel();
             ItemTableModel& payments = *page->paymentModel();
             ASSERT_EQ(spendings.rowCount(), 1);
             ASSERT_EQ(payments.rowCount(), 1);
             // Drags the single spending from its column 1 and drops it onto the single payment's
             // index. Row and column -1 mean the drop lands on that item and not between rows.
             std::unique_ptr<QMimeData> dragged(spendings.mimeData({spendings.index(0, 1)}));
             EXPECT_TRUE(payments.dropMimeData(dragged.get(), Qt::CopyAction, -1, -1, payments.index(0, 0)));
             t.settle();
         }},
        // The customers page: invoices and their payments.
        {"a payment dropped onto an invoice", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             Owners* page = t.customersPage();
             ASSERT_NE(page, nullptr);
             auto& pair = page->pair(true);
             // With two payments, whichever row is not "Report paid" is the transfer payment,
             // which no invoice is linked to yet.
             const int payment = t.rowNamed(pair.rightTableArrayController(), "Report paid") == 0 ? 1 : 0;
             std::unique_ptr<QMimeData> dragged(pair.mimeDataForPaymentRow(payment));
             ASSERT_TRUE(dragged);
             EXPECT_TRUE(pair.acceptDrop(dragged.get(), t.rowNamed(pair.leftTableArrayController(), "Workshop")));
             t.settle();
         }},
        {"Find invoices, the invoice chosen in the search sheet", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             Owners* page = t.customersPage();
             ASSERT_NE(page, nullptr);
             auto& pair = page->pair(true);
             const int payment = t.rowNamed(pair.rightTableArrayController(), "Report paid") == 0 ? 1 : 0;
             pair.rightTable()->selectRow(payment);
             t.settle();
             t.contextItem(pair.rightTable(), "OWNERSFINDINVOICES");
             business::SearchInvoiceDialogController* sheet = page->searchSheet();
             ASSERT_TRUE(sheet && sheet->isVisible());
             auto* table = sheet->findChild<QTableWidget*>();
             // The search must offer exactly one invoice, the one whose number the transfer's name
             // carries.
             ASSERT_TRUE(table && table->rowCount() == 1);
             table->selectRow(0);
             click(*sheet, "OKButton");
             t.settle();
         }},
        {"Unlink payment", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             Owners* page = t.customersPage();
             ASSERT_NE(page, nullptr);
             ASSERT_NE(selectLine(t, *page, false, "Report paid"), nullptr);
             t.contextItem(page->pair(true).rightTable(), "OWNERSUNLINKPAYMENT");
         }},
        {"Unlink payments of an invoice", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             Owners* page = t.customersPage();
             ASSERT_NE(page, nullptr);
             ASSERT_NE(selectLine(t, *page, true, "Report"), nullptr);
             t.contextItem(page->pair(true).leftTable(), "OWNERSUNLINKPAYMENTS");
         }},
        {"Credit note for an invoice", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             Owners* page = t.customersPage();
             ASSERT_NE(page, nullptr);
             ASSERT_NE(selectLine(t, *page, true, "Workshop"), nullptr);
             t.contextItem(page->pair(true).leftTable(), "OWNERSCREDITNOTE");
         }},
        // The import page.
        {"the import page's Default Category button",
         [](BooksEditedTable& t) {
             // The import happens in prepare, and runChanging requires the books to be clean
             // afterwards. Loading the statement and setting the category on the imported line
             // must therefore leave the document unedited. Only the button press counts as the
             // change.
             importShopStatement(t);
             ImportPage* page = t.importPage();
             ASSERT_NE(page, nullptr);
             ASSERT_EQ(page->model().rowCount(), 1);
             const auto line = page->model().lineAt(0);
             // The user picks the line's category, which the shop has no
             // default for yet.
             ASSERT_GT(line->mOtherAccountId(), 0);
             // The second argument is passed as true. The shop must have no default category
             // before the button, and Groceries afterwards.
             line->setMExpenseTypeId(t.books().getExpenseTypeForName("Groceries")->Get_Id(), true);
             page->findChild<QTableView*>("mImportedTransactionTable")->selectRow(0);
             t.settle();
         },
         [](BooksEditedTable& t) {
             ImportPage* page = t.importPage();
             ASSERT_NE(page, nullptr);
             QTest::mouseClick(page->findChild<QPushButton*>("mDefaultCategoryButton"), Qt::LeftButton);
             t.settle();
             const CAccount* shop = t.books().getAccountForName("Corner Shop");
             ASSERT_NE(shop, nullptr);
             EXPECT_EQ(shop->Get_mDefaultExpenseType(), t.books().getExpenseTypeForName("Groceries"));
         }},
        {"the import page's Import button", [](BooksEditedTable& t) { importShopStatement(t); },
         [](BooksEditedTable& t) {
             ImportPage* page = t.importPage();
             ASSERT_NE(page, nullptr);
             QTest::mouseClick(page->findChild<QPushButton*>("mImportButton"), Qt::LeftButton);
             t.settle();
         }},
    };
    return rows;
}

// HasFailure stops the test when any EXPECT inside savedBooks failed, so no row runs against books
// built wrongly.
TEST_F(BooksEditedTable, EveryWindowActionThatChangesTheBooksMarksTheDocumentSoClosingAsksAndSavingKeepsIt)
{
    saved = savedBooks();
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_FALSE(HasFailure()) << "the saved books";

    runChanging(changingActions());
}

RollForwardSheet* rollForwardSheet()
{
    // Searches every widget, not just top-level ones, and returns the first visible
    // RollForwardSheet.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* sheet = qobject_cast<RollForwardSheet*>(widget); sheet && sheet->isVisible()) return sheet;
    return nullptr;
}

// Unlike runChanging, prepare is not checked for cleanliness. The act must change the listing and
// mark the books edited before the window is discarded unsaved, leaving the copy as saved plus
// whatever journal the act wrote.
void BooksEditedTable::runJournaled(const std::vector<WindowAction>& rows)
{
    int copy = 0;
    for (const WindowAction& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QStringLiteral("Crashed%1.books").arg(++copy);
        ASSERT_TRUE(openCopy(saved, name));
        if (row.prepare) row.prepare(*this);
        const std::vector<std::string> before = listBooks(*books().accounting());
        row.act(*this);
        ASSERT_TRUE(books().isDocumentEdited());
        const std::vector<std::string> changed = listBooks(*books().accounting());
        EXPECT_NE(changed, before);
        // Killed: the window goes without a question, nothing is saved.
        controller.discard(window());
        settle();
        ASSERT_TRUE(controller.windows().empty());

        // Opening the same file again must raise the roll-forward sheet. QTRY_VERIFY keeps polling
        // until it is visible or the timeout fails the row.
        ASSERT_TRUE(controller.openDocumentFile(booksPath.toStdString()));
        QTRY_VERIFY(rollForwardSheet() != nullptr);
        click(*rollForwardSheet(), "replayButton");
        settle();
        // An empty replay report means every journal entry was made again without a complaint. The
        // listing must then match, unsorted, the one taken before the window was discarded.
        EXPECT_TRUE(books().commandExecutor().lastReplayReport().empty())
            << ::testing::PrintToString(books().commandExecutor().lastReplayReport());
        EXPECT_EQ(listBooks(*books().accounting()), changed);
        controller.discard(window());
        settle();
    }
}

// Every change the window makes since the last save is in the journal: a
// crash loses none of them, Make Again books them as they were.
TEST_F(BooksEditedTable, EveryWindowActionThatChangesTheBooksIsMadeAgainAfterACrash)
{
    // Builds the same saved books as the first table, so both tests run the shared rows from one
    // starting point.
    saved = savedBooks();
    ASSERT_FALSE(saved.isEmpty());
    runJournaled(changingActions());
}

TEST_F(BooksEditedTable, WhatOnlyChangesTheDisplayLeavesTheDocumentClean)
{
    saved = savedBooks();
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_FALSE(HasFailure()) << "the saved books";

    const std::vector<WindowAction> rows = {
        {"every page of the side bar shown", nullptr,
         [](BooksEditedTable& t) {
             // Visits each page in turn. Showing a page must neither mark the books edited nor
             // change the listing.
             t.transactionsPage();
             t.cardPage();
             t.customersPage();
             t.showPage(localized("OWNERSTABCUSTOMERS"), 2);
             t.showPage("VAT Rates", 2);
             t.showPage(localized("SHAREBUTTON"), 1);
             t.showPage(localized("CURRENCYBUTTON"), 1);
             checkingPage(t);
         }},
        {"Books > Settings opened and closed", nullptr,
         [](BooksEditedTable& t) {
             t.choose("SETTINGBUTTON");
             QWidget* settings = settingsWindow();
             ASSERT_NE(settings, nullptr);
             settings->close();
             t.settle();
         }},
        {"the budget page and the reports shown", nullptr,
         [](BooksEditedTable& t) {
             t.frame().showMainTab("budg");
             t.settle();
             t.frame().showMainTab("repo");
             t.settle();
             t.frame().showMainTab("Import");
             t.settle();
         }},
        {"a change reverted with File > Revert",
         [](BooksEditedTable& t) {
             // This prepare deliberately leaves the document edited, which runDisplayOnly
             // tolerates. The revert in act must return it to clean with the saved listing.
             transactionsWith(t, "Bread");
             t.choose("FLAGMENUITEM");
             ASSERT_TRUE(t.books().isDocumentEdited());
         },
         [](BooksEditedTable& t) {
             t.revertToSaved();
         }},
        {"Edit > Delete of an account with bookings, OK, then Cancel at the second question",
         [](BooksEditedTable& t) { checkingPage(t); },
         [](BooksEditedTable& t) {
             // Only one answer is scripted, for the first question. The row expects exactly two
             // questions and expects Checking to remain.
             t.environment.alerts().clear();
             t.environment.alerts().scriptAnswer(AlertAnswer::Alternate);   // delete it; not its bookings
             t.choose("DELETEMENUITEM");
             EXPECT_EQ(t.environment.alerts().numbers().size(), 2u);
             EXPECT_NE(t.books().getAccountForName("Checking"), nullptr);
         }},
        {"a category dropped on the side bar's row of the group it is in",
         [](BooksEditedTable& t) { t.showPage(localized("expenseMxpTName"), -1); },
         [](BooksEditedTable& t) {
             CExpenseType* groceries = t.books().getExpenseTypeForName("Groceries");
             ASSERT_NE(groceries, nullptr);
             CMasterExpenseType* group = t.books().accounting()->GetMasterExpenseTypeForId(groceries->Get_mMasterType());
             ASSERT_NE(group, nullptr);
             const std::string title = t.books().dataItemController().dataItemForObject(group)->getName();
             // Dropping Groceries on its own group's row must be refused, and its master type must
             // stay that group's id.
             EXPECT_FALSE(dropOnSideBarRow(t, title, categoryDrag(t, "Groceries")));
             EXPECT_EQ(groceries->Get_mMasterType(), group->Get_Id());
         }},
        {"a transaction selected", nullptr, [](BooksEditedTable& t) { transactionsWith(t, "Bread"); }},
        {"side bar rows opened and closed",
         nullptr,
         [](BooksEditedTable& t) {
             CSideBarController& sideBar = t.frame().sideBarController();
             SideBarOutlineModel& model = sideBar.outlineModel();
             // Only top-level rows are expanded and collapsed, each in turn, settling after each
             // step.
             for (int row = 0; row < model.rowCount(); ++row) {
                 const QModelIndex index = model.index(row, 0);
                 t.frame().v2Layout().sideBarView()->outline()->expand(index);
                 t.settle();
                 t.frame().v2Layout().sideBarView()->outline()->collapse(index);
                 t.settle();
             }
         }},
        {"the credit cards sorted by their balance", [](BooksEditedTable& t) { t.cardPage(); },
         [](BooksEditedTable& t) {
             GXCreditCardViewController* page = t.cardPage();
             ASSERT_NE(page, nullptr);
             QHeaderView* header = page->topTableView()->horizontalHeader();
             const int balance = page->cardModel()->columnOf("balance");
             // Clicks 5 pixels inside the left edge of the balance section at half the header's
             // height, a click on the header that sorts by that column.
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionViewportPosition(balance) + 5, header->height() / 2));
             t.settle();
         }},
        {"the transactions sorted by a column", nullptr,
         [](BooksEditedTable& t) {
             GXTransactionViewController* page = t.transactionsPage();
             ASSERT_NE(page, nullptr);
             QHeaderView* header = page->table(GXTransactionViewController::Tab::Transactions)->horizontalHeader();
             // Section 2 is a logical index, so the sort column is the model's third column
             // wherever it is shown.
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
             t.settle();
         }},
        {"letters typed into the toolbar's search, then erased", nullptr,
         [](BooksEditedTable& t) {
             ASSERT_NE(t.transactionsPage(), nullptr);
             QLineEdit* search = t.frame().toolbar().searchField();
             search->setFocus();
             // Three backspaces remove the three typed letters, so the search field ends empty
             // again.
             QTest::keyClicks(search, "bre");
             t.settle();
             for (int i = 0; i < 3; ++i) QTest::keyClick(search, Qt::Key_Backspace);
             t.settle();
         }},
    };
    runDisplayOnly(rows);
}

// The VAT balancing transaction dropped again on the side bar's VAT title
// pays the period it pays already: the drop is taken, yet the books stay
// unedited, the journal keeps no entry and closing asks nothing.
TEST_F(BooksEditedTable, TheVATBalancingTransactionDroppedAgainLeavesTheBooksUnedited)
{
    // The first drop is made before saving, so every copy already holds the card payment as VAT
    // balancing and the row's drop repeats it.
    saved = savedBooks([this] {
        showPage("VAT Rates", 2);
        EXPECT_TRUE(dropOnSideBarRow(*this, localized("VATTROOTTITLE"), transactionDrag(*this, "Card payment")));
    });
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_FALSE(HasFailure()) << "the saved books";

    const std::vector<WindowAction> rows = {
        {"the card payment dropped again on the side bar's VAT title",
         [](BooksEditedTable& t) { t.showPage("VAT Rates", 2); },
         [](BooksEditedTable& t) {
             EXPECT_TRUE(dropOnSideBarRow(t, localized("VATTROOTTITLE"), transactionDrag(t, "Card payment")));
             std::shared_ptr<CTrnSItem> payment;
             for (const std::shared_ptr<CTrnSItem>& transaction : t.books().mTransactionArray())
                 if (transaction->getName() == "Card payment") payment = transaction;
             ASSERT_NE(payment, nullptr);
             EXPECT_EQ(payment->mSpecialTypeT(), std::optional<int>(special_type::kVATBalancing));
             // Reads the journal file from disk. It must hold no entry, since the repeated drop
             // changed nothing.
             EXPECT_TRUE(readCommandJournalFile(t.books().journalFileName()).items.empty());
         }},
    };
    runDisplayOnly(rows);
}

// A transaction's sheet okayed as it came leaves the books unedited and the
// journal without an entry, so closing asks nothing: a plain transaction,
// an invoice's payment and a line opened from an account's page.
TEST_F(BooksEditedTable, ATransactionOkayedUnchangedLeavesTheBooksUnedited)
{
    saved = savedBooks();
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_FALSE(HasFailure()) << "the saved books";

    // Builds one act per transaction name. The name is a string literal, so capturing the pointer
    // stays valid for as long as the rows exist.
    auto modifyOf = [](const char* name) {
        return [name](BooksEditedTable& t) {
            transactionsWith(t, name);
            t.choose("MODIFYMENUITEM");
            okSheet(t);
            // The check runs inside act, before runDisplayOnly closes the window, so it sees the
            // journal while the document is open.
            EXPECT_TRUE(readCommandJournalFile(t.books().journalFileName()).items.empty());
        };
    };
    const std::vector<WindowAction> rows = {
        {"Books > Modify of the card payment, OK unchanged",
         [](BooksEditedTable& t) { transactionsWith(t, "Card payment"); }, modifyOf("Card payment")},
        {"Books > Modify of a payment linked to its invoice, OK unchanged",
         [](BooksEditedTable& t) { transactionsWith(t, "Report paid"); }, modifyOf("Report paid")},
        {"a line of the checking account's page opened, OK unchanged", [](BooksEditedTable& t) { checkingPage(t); },
         [](BooksEditedTable& t) {
             okFirstLineOfChecking(t);
             EXPECT_TRUE(readCommandJournalFile(t.books().journalFileName()).items.empty());
         }},
    };
    runDisplayOnly(rows);

    // The invoice sheet, open or paid, okayed as it came, twice.
    auto invoiceOf = [](const char* name) {
        return [name](BooksEditedTable& t) {
            // The second round checks that the sheet opens and accepts again after the first OK;
            // after each OK the sheet must be hidden.
            for (int time = 0; time < 2; ++time) {
                Owners* page = t.customersPage();
                ASSERT_NE(page, nullptr);
                ASSERT_NE(selectLine(t, *page, true, name), nullptr);
                t.contextItem(page->pair(true).leftTable(), "OWNERSMODIFYINVOICE");
                auto* sheet = page->invoiceSheet();
                ASSERT_TRUE(sheet && sheet->isVisible());
                click(*sheet, "OKButton");
                t.settle();
                EXPECT_FALSE(sheet->isVisible());
            }
            EXPECT_TRUE(readCommandJournalFile(t.books().journalFileName()).items.empty());
        };
    };
    runDisplayOnly({
        {"the invoice sheet of the open invoice, OK unchanged twice", [](BooksEditedTable& t) { t.customersPage(); },
         invoiceOf("Workshop")},
        {"the invoice sheet of the paid invoice, OK unchanged twice", [](BooksEditedTable& t) { t.customersPage(); },
         invoiceOf("Report")},
    });
}

// A sheet opened to modify and okayed as it came changes nothing in the
// books: no line, amount, account or name moves. (That a transaction's
// sheet okayed so leaves the document unedited is tested above.)
TEST_F(BooksEditedTable, ASheetOkayedAsItCameChangesNothingInTheBooks)
{
    // An account in dollars with an opening balance, and the dollar's rate
    // changed on the day of that opening: what was booked stays as booked.
    saved = savedBooks([this] { makeDollarAccount(*this); });
    // Only the path is checked here. HasFailure is not, so failures while building the books show
    // up next to the row failures.
    ASSERT_FALSE(saved.isEmpty());
    const std::vector<WindowAction> rows = {
        {"Books > Modify of a transaction, OK unchanged", [](BooksEditedTable& t) { transactionsWith(t, "Card payment"); },
         [](BooksEditedTable& t) {
             t.choose("MODIFYMENUITEM");
             okSheet(t);
         }},
        {"the account sheet, OK unchanged", [](BooksEditedTable& t) { checkingPage(t); },
         [](BooksEditedTable& t) {
             AccountCategoryPage* page = checkingPage(t);
             ASSERT_NE(page, nullptr);
             doubleClickSelectedRow(page->upperTable());
             okSheet(t);
         }},
        {"a line of the account's page opened, OK unchanged", [](BooksEditedTable& t) { checkingPage(t); },
         [](BooksEditedTable& t) { okFirstLineOfChecking(t); }},
        {"the currency sheet of the home currency, OK unchanged",
         [](BooksEditedTable& t) { t.showPage(localized("CURRENCYBUTTON"), 1); },
         [](BooksEditedTable& t) {
             auto* page = t.showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
             ASSERT_NE(page, nullptr);
             page->selectItem(t.books().getHomeCurrency().get());
             t.settle();
             QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("modifyButton"), Qt::LeftButton);
             t.settle();
             okSheet(t);
         }},
        {"the opening balance of the dollar account, OK unchanged",
         [](BooksEditedTable& t) { transactionsWith(t, "Opening Balance"); },
         [](BooksEditedTable& t) {
             t.choose("MODIFYMENUITEM");
             okSheet(t);
         }},
        {"the dollar account's sheet, OK unchanged",
         [](BooksEditedTable& t) {
             auto* page = t.showPage<AccountCategoryPage>(localized("OwnProperty"), -1);
             ASSERT_NE(page, nullptr);
             clickUpperRow(*page, "Dollars");
         },
         [](BooksEditedTable& t) {
             auto* page = t.showPage<AccountCategoryPage>(localized("OwnProperty"), -1);
             ASSERT_NE(page, nullptr);
             doubleClickSelectedRow(page->upperTable());
             okSheet(t);
         }},
        {"the dollar's sheet, OK unchanged", [](BooksEditedTable& t) { t.showPage(localized("CURRENCYBUTTON"), 1); },
         [](BooksEditedTable& t) {
             clickOnTheDollar(t, "modifyButton");
             okSheet(t);
         }},
        {"the customer's sheet, OK unchanged", [](BooksEditedTable& t) { t.customersPage(); },
         [](BooksEditedTable& t) {
             Owners* page = t.customersPage();
             ASSERT_NE(page, nullptr);
             doubleClickSelectedRow(page->ownerTable(Owners::Tab::Customers));
             okSheet(t);
         }},
    };
    // Its own loop: it checks neither edited state nor the close question. It requires no alert
    // during the row and an identical listing, then discards the window unsaved.
    int copy = 0;
    for (const WindowAction& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(openCopy(saved, QStringLiteral("Okayed%1.books").arg(++copy)));
        const std::vector<std::string> before = listBooks(*books().accounting());
        if (row.prepare) row.prepare(*this);
        row.act(*this);
        EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
        EXPECT_EQ(listBooks(*books().accounting()), before);
        controller.discard(window());
        settle();
    }
}

// The sheet of an account or of a category opened by a double click on its
// row and okayed as it came, twice: nothing to save, no journal entry. The
// account's sheet okayed with another description marks the books edited.
TEST_F(BooksEditedTable, TheSheetOfAnAccountOrACategoryOkayedUnchangedLeavesTheBooksUnedited)
{
    saved = savedBooks();
    ASSERT_FALSE(saved.isEmpty());
    // Opens the selected upper row's sheet twice and accepts it unchanged each time. The journal
    // must still be empty afterwards.
    auto okTwice = [](BooksEditedTable& t, AccountCategoryPage* page) {
        ASSERT_NE(page, nullptr);
        for (int time = 0; time < 2; ++time) {
            doubleClickSelectedRow(page->upperTable());
            okSheet(t);
        }
        EXPECT_TRUE(readCommandJournalFile(t.books().journalFileName()).items.empty());
    };
    auto expenses = [](BooksEditedTable& t) {
        auto* page = t.showPage<AccountCategoryPage>(localized("expenseMxpTName"), -1);
        if (page) {
            // Row 0 of the upper table is whichever category the page shows first.
            page->upperTable()->selectRow(0);
            t.settle();
        }
        return page;
    };
    const std::vector<WindowAction> rows = {
        {"the checking account's sheet, OK unchanged twice", [](BooksEditedTable& t) { checkingPage(t); },
         [=](BooksEditedTable& t) { okTwice(t, checkingPage(t)); }},
        {"the first expense category's sheet, OK unchanged twice", [=](BooksEditedTable& t) { expenses(t); },
         [=](BooksEditedTable& t) { okTwice(t, expenses(t)); }},
    };
    runDisplayOnly(rows);

    // Another description is a change.
    ASSERT_TRUE(openCopy(saved, QStringLiteral("Described.books")));
    AccountCategoryPage* page = checkingPage(*this);
    ASSERT_NE(page, nullptr);
    doubleClickSelectedRow(page->upperTable());
    CPopupWindowAncestor* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    typeInto(outlet(*sheet, "descriptionField"), "Household money");
    click(*sheet, "OKButton");
    settle();
    EXPECT_TRUE(books().isDocumentEdited());
    EXPECT_EQ(books().getAccountForName("Checking")->Get_StringrefDesc(), "Household money");
}

// The rate sheet of the dollar okayed with the rate it shows, from today, or
// with the rate its history holds from an earlier day: the books ignore a
// rate the currency already has, so they stay unedited, the journal keeps no
// entry and closing asks nothing.
TEST_F(BooksEditedTable, TheRateSheetOkayedWithTheRateTheCurrencyHasLeavesTheBooksUnedited)
{
    saved = savedBooks([this] {
        makeDollarAccount(*this);
        for (const auto& currency : books().mCurrencyArray())
            if (currency->mShortName() == "USD") {
                arguments::CurrencyRateParameters earlier;
                earlier.quantity = 1;
                earlier.factor = 1.05;
                // An earlier rate of 1.05 per 1 is added through the executor before saving, so
                // the dollar's history holds two rates when the rows run.
                earlier.dateStart = 20240115;
                books().commandExecutor().executeCommand(18, currency, earlier);
            }
    });
    ASSERT_FALSE(saved.isEmpty());
    auto journalIsEmpty = [](BooksEditedTable& t) {
        EXPECT_TRUE(readCommandJournalFile(t.books().journalFileName()).items.empty());
    };
    const std::vector<WindowAction> rows = {
        {"the dollar's rate sheet, OK as it came", [](BooksEditedTable& t) { t.showPage(localized("CURRENCYBUTTON"), 1); },
         [=](BooksEditedTable& t) {
             clickOnTheDollar(t, "rateButton");
             okSheet(t);
             journalIsEmpty(t);
         }},
        {"the dollar's rate sheet, OK with the rate of 15 January 2024 again",
         [](BooksEditedTable& t) { t.showPage(localized("CURRENCYBUTTON"), 1); },
         [=](BooksEditedTable& t) {
             clickOnTheDollar(t, "rateButton");
             CPopupWindowAncestor* sheet = t.openSheet();
             ASSERT_NE(sheet, nullptr);
             // The earlier rate and its day are typed back into the sheet. Accepting must close
             // the sheet and leave the journal empty.
             typeInto(outlet(*sheet, "amountField"), "1.05");
             typeInto(outlet(*sheet, "dateField"), "15.01.2024");
             click(*sheet, "OKButton");
             t.settle();
             EXPECT_FALSE(sheet->isVisible());
             journalIsEmpty(t);
         }},
    };
    runDisplayOnly(rows);
}

} // namespace
} // namespace ch
