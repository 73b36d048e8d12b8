// Actions a person reaches the way a desktop offers them: File > Export
// Transactions… and the side bar's Export, Edit > Find and Ctrl+F, Books >
// New… on the budget page, a new owner picked among the contacts, a vCard
// file dropped from a file manager, the length of the VAT periods, and the
// drags between the tables of the owners and credit-card pages. Each test
// starts from saved books, so that what it does is what marks them edited.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDrag>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "../ui/sheets/sheet_test_support.h"
#include "app_test_steps.h"
#include "analysis/views/BudgetSheets.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessDefaults.h"
#include "business/BusinessOfDocument.h"
#include "business/GXVATPeriod.h"
#include "business/VATPeriods.h"
#include "business/VATRateArguments.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "business/views/GXDoubleTransactionDetailTableSynchronizer.h"
#include "business/views/GXOwnerViewController.h"
#include "business/views/OwnerContactsSynchronizer.h"
#include "document/MyDocument.h"
#include "document/arguments/CAcoWArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "business/InvoiceArguments.h"
#include "business/views/AccountsReceivableInvoiceDialogController.h"
#include "document/arguments/BooksLinkArguments.h"
#include "business/InvoiceNumbers.h"
#include "business/PaymentArguments.h"
#include "import/views/CExportTransactionController.h"
#include "model/CAccount.h"
#include "platform/core/contacts_provider.h"
#include "platform/core/localized_strings.h"
#include "platform/core/user_defaults.h"
#include "platform/gui/pasteboard_types.h"
#include "ui/CBalanceBar.h"
#include "ui/GXGradientOutlineView.h"
#include "ui/MainToolbar.h"
#include "ui/SideBarOutlineModel.h"
#include "ui/pages/AccountCategoryPage.h"
#include "ui/pages/CBudgetPageController.h"
#include "ui/pages/GXCreditCardViewController.h"
#include "ui/pages/CCreditCardTransactionTableView.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/sheets/CPopupWindowAncestor.h"
#include "bridge/CBuDhItem.h"

namespace ch {
namespace {

using namespace ch::test;
using Owners = business::GXOwnerViewController;

// Drives the books' window with the mouse, keys, menus, drags and file drops, then checks the
// books, the open sheets or files written to disk. Free helpers read a written file back whole,
// press and move on a table row to capture a copy of the drag it starts, drop data on a row, and
// click an entry of a combo box's open list. The fixture builds saved books with accounts,
// transactions, a VAT rate and a customer holding an invoice and an unlinked payment, and finds
// the open sheet, a side bar menu's item and the credit-card page. Contact cards go into a folder
// under the fixture's folder, written by the tests before makeBooks hands that folder to the
// books.
constexpr const char* kPeetersCard = COUNTINGHOUSE_TEST_DATA "/contacts/peeters.vcf";

std::string readFile(const QString& path)
{
    // Read in binary so the CRLF line ends of the written files reach the checks unchanged; a file
    // that cannot be opened gives an empty string.
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Presses on the row and moves the mouse as a person starting a drag does;
// a copy of what the drag the table started carries (none: no drag).
std::unique_ptr<QMimeData> dragRow(QAbstractItemView& table, int row)
{
    // A QDrag made with the table as its parent reaches the table as a ChildAdded event; the
    // filter keeps the last child so announced, and the QPointer turns null if that object is
    // deleted before it is read.
    struct Catcher : QObject {
        QPointer<QObject> child;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded) child = static_cast<QChildEvent*>(event)->child();
            // Returning false only watches: every event still reaches the table.
            return false;
        }
    } catcher;
    table.installEventFilter(&catcher);
    // The press lands in the centre of the row's second column, scrolled into view first so the
    // point lies inside the viewport.
    const QModelIndex cell = table.model()->index(row, 1);
    table.scrollTo(cell);
    const QPoint at = table.visualRect(cell).center();
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, at);
    // After the press the pointer moves twice, the second time to 40 pixels right and 12 down of
    // the press point, so the view sees a movement that has left where the button went down.
    QTest::mouseMove(table.viewport(), at + QPoint(4, 0));
    QTest::mouseMove(table.viewport(), at + QPoint(40, 12));
    // The filter comes off before the child is read, so only children added during the press and
    // the moves count.
    table.removeEventFilter(&catcher);
    std::unique_ptr<QMimeData> carried;
    // The data is copied format by format into a QMimeData the caller owns, so it outlives the
    // QDrag; with no QDrag child, or one carrying no data, the result stays null.
    if (auto* drag = qobject_cast<QDrag*>(catcher.child.data()); drag && drag->mimeData()) {
        carried = std::make_unique<QMimeData>();
        for (const QString& format : drag->mimeData()->formats())
            carried->setData(format, drag->mimeData()->data(format));
    }
    // The release at the last moved point ends the gesture, so no button stays down for the input
    // that follows.
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, at + QPoint(40, 12));
    settleEvents();
    return carried;
}

// Drops the data on the row of the table, as the table receives it.
bool dropOnRow(QAbstractItemView& table, int row, const QMimeData& data)
{
    // Same column and centre point as dragRow, so a drop on row 0 targets the spot a drag from row
    // 0 would start at.
    const QModelIndex cell = table.model()->index(row, 1);
    table.scrollTo(cell);
    // Only the second member of the pair dragAndDrop returns is passed on.
    const bool dropped = dragAndDrop(table.viewport(), table.visualRect(cell).center(), &data).second;
    settleEvents();
    return dropped;
}

// Opens the combo box's list and clicks the entry with the mouse.
void chooseInPopup(QComboBox* box, const QString& entry)
{
    // A fatal assertion here returns from this helper only; the calling test goes on after the
    // failure is recorded.
    ASSERT_NE(box, nullptr);
    // findText gives -1 for a missing entry, which fails the assertion before the list is shown.
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->showPopup();
    settleEvents();
    QAbstractItemView* list = box->view();
    // The index is built in the list's own model, under its root and in the combo's model column,
    // so it points at the row findText found.
    const QModelIndex item = list->model()->index(index, box->modelColumn(), list->rootIndex());
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    settleEvents();
}

class WaysInTest : public ApplicationFixture {
protected:
    // Set in the constructor, so every test's new document is made with this default already in
    // place.
    WaysInTest() { environment.defaults().set("GXShowNewDocumentAssistant", Value(false)); }

    // A checking account, a visa card, a shop, groceries; in August bread
    // and milk from checking, a dinner by card and the card's payment.
    static void bookAugust(MyDocument& books)
    {
        // The ids returned here are the accounts the transactions below are booked between.
        const long checking = makeAccount(books, "Checking", 1);
        const long visa = makeAccount(books, "Visa", 2, nullptr, std::nullopt, 1);
        const long shop = makeAccount(books, "Corner Shop", 3);
        // The parent and master type ids are passed as they stand; the command's result is taken
        // as the new category's id.
        arguments::CategoryParameters values;
        values.name = "Groceries";
        values.mParentId = 1;
        values.mMasterTypeId = 1;
        const long groceries = books.commandExecutor().executeCommand(15, nullptr, values);
        // The milk line is booked a day after the bread line, so a period starting on the milk's
        // day leaves the bread out, as the export test checks.
        bookTransaction(books, checking, shop, groceries, 4.5, "Bread", 20250805);
        bookTransaction(books, checking, shop, groceries, 1.2, "Milk", 20250806);
        bookTransaction(books, visa, shop, groceries, 30.0, "Card dinner", 20250807);
        // The card payment moves the same 30 the dinner cost from checking to the card, under the
        // books' default category for unspecified transfers.
        bookTransaction(books, checking, visa, books.get_mDefExpTUnspecifiedTransfer(), 30.0, "Card payment", 20250820);
    }

    // August's books, a VAT rate and the customer Brightwater with an
    // invoice and a payment not linked to it. Saved, so clean.
    void makeBooks()
    {
        controller.makeNewDocument(false);
        settle();
        // The fixture's contacts member owns this reader, so the raw pointer handed to the books
        // stays valid for the whole test.
        contacts = std::make_unique<VCardFolderContacts>(contactsFolder());
        books().setContacts(contacts.get());
        bookAugust(books());

        arguments::VATRateArguments standard;
        standard.name = "Standard";
        standard.rate = 21.0;
        // The rate's result is not kept; later code finds the rate as the first entry of the
        // business's VAT rates.
        books().commandExecutor().executeCommand(33, nullptr, standard);
        arguments::CAcoWArguments customer;
        customer.name = "Brightwater";
        customer.createCustomerOpenInvoices = true;
        // The returned value is used as the customer's id for both the invoice and the payment
        // below.
        const long customerId = books().commandExecutor().executeCommand(26, nullptr, customer);
        arguments::InvoiceArguments invoice;
        invoice.invoiceName = "Workshop";
        invoice.thirdPartyId = customerId;
        invoice.invoiceNumber = "2025-001";
        invoice.invoiceDate = 20250810;
        invoice.dueDate = 20250909;
        invoice.amountWithoutVAT = 1000.0;
        invoice.firstVATRateId = -1;
        books().commandExecutor().executeCommand(38, nullptr, invoice);
        arguments::PaymentArguments payment;
        payment.paymentName = "Workshop paid";
        payment.thirdPartyId = customerId;
        payment.paymentAmount = 1000.0;
        payment.paymentDate = 20250825;
        payment.paymentCategoryId = books().get_mDefExpTUnspecifiedIncome();
        payment.paymentOwnerType = arguments::kOwnerTypeCustomer;
        // The payment is given no payment reference or invoice here, so it stays unlinked, which
        // the drag-to-link test relies on.
        books().commandExecutor().executeCommand(44, nullptr, payment);

        // booksPath is set before saveAs, and the save leaves the books unedited, so each test's
        // edited flag comes from what the test itself does.
        booksPath = folder.filePath("Ways.books");
        EXPECT_TRUE(controller.saveAs(window()));
        EXPECT_FALSE(books().isDocumentEdited());
        // The frame becomes the active window, so focus set on its widgets is the application's
        // focus and hasFocus can report it.
        frame().activateWindow();
        QApplication::setActiveWindow(&frame());
        settle();
    }

    std::filesystem::path contactsFolder() const
    {
        // Only builds the path; the folder exists only once a test creates it.
        return std::filesystem::path(folder.filePath("contacts").toStdString());
    }

    // Books with an owner made from Jan Peeters' card ("Peeters"), the
    // window following the contacts without delay; null when it is not made.
    auto ownerFromPeetersCardFollowed()
    {
        std::filesystem::create_directories(contactsFolder());
        // The card is copied in before the reload so the desktop contacts hold it; copy_file with
        // default options throws if the target already exists, so this runs once per test.
        std::filesystem::copy_file(kPeetersCard, contactsFolder() / "peeters.vcf");
        EXPECT_TRUE(desktopContacts.reload());
        makeBooks();
        // makeBooks gave the books the folder reader; this replaces it with the desktop contacts,
        // which the owner below is made from and followed by.
        books().setContacts(&desktopContacts);
        arguments::CAcoWArguments fromCard;
        fromCard.UID = "PEETERS-0001-CONTACT";
        // A command naming only the card's UID; the owner's other fields come from the contact.
        books().commandExecutor().executeCommand(26, nullptr, fromCard);
        auto owner = books().getAccountOwnerForUID("PEETERS-0001-CONTACT");
        const auto followers = frame().sideBarController().findChildren<business::OwnerContactsSynchronizer*>();
        EXPECT_EQ(followers.size(), 1);
        // With no synchronizer the expectation fails but the owner is still returned, its delay
        // left unchanged.
        if (!followers.empty()) followers.front()->setDelay(0);
        return owner;
    }

    CPopupWindowAncestor* openSheet()
    {
        // The last sheet may already be closed; only a visible one counts.
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    CExportTransactionController* exportSheet()
    {
        // Null when no sheet is open or the open one is of another kind.
        return dynamic_cast<CExportTransactionController*>(openSheet());
    }

    // The item of the side bar's menu of the row (its context menu, and the
    // action button's).
    void chooseInSideBarMenu(const std::string& row, int level, int tag)
    {
        showPage(row, level);
        GXGradientOutlineView& outline = *frame().v2Layout().sideBarView()->outline();
        // The outline gets the focus before the menu's item is chosen, as when a person opens the
        // side bar's menu.
        outline.setFocus();
        // The menu is the one for the side bar's current item, the row showPage just selected; the
        // tag picks its entry.
        chooseSideBarItem(CSideBarController::menuForNode(frame().sideBarController().currentItem().get()), tag);
    }

    // The credit-card page of the window with its card chosen.
    GXCreditCardViewController* cardPage(DocumentWindowFrame& window)
    {
        window.showMainTab("V2");
        CSideBarController& sideBar = window.sideBarController();
        // ClearAndSelect with Rows replaces any earlier selection before the current controller is
        // read after the settle.
        sideBar.selectionModel().select(openAndFindSideBarRow(sideBar.outlineModel(), localized("CREDITCARDBUTTON"), 1),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle();
        auto* page = dynamic_cast<GXCreditCardViewController*>(sideBar.currentController());
        if (!page) return nullptr;
        // The first row of the top table is chosen before the page is returned; callers then read
        // its spending and payment tables.
        page->topTableView()->selectRow(0);
        settle();
        return page;
    }

    static std::shared_ptr<CTrnSItem> transactionOfRow(ItemTableModel& rows, int row)
    {
        // Rows that are not CDebetItem lines give null rather than a transaction.
        const auto line = std::dynamic_pointer_cast<CDebetItem>(rows.itemAt(row));
        return line ? line->parentTransaction() : nullptr;
    }

    std::unique_ptr<VCardFolderContacts> contacts;
};

TEST_F(WaysInTest, FileExportWritesTheBooksAsQifAndTheSideBarsExportAnAccountsLinesAsText)
{
    makeBooks();
    // File > Export Transactions… over the transactions page: the whole books.
    showPage(localized("TRANSBUTTON"), 2);
    // Chosen over the transactions page, the sheet names no account, so the format that needs one
    // is disabled.
    choose(QString::fromStdString(localized("EXPORTMENUITEM")));
    CExportTransactionController* sheet = exportSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->limitingAccountText->text().isEmpty());
    EXPECT_FALSE(sheet->exportFormatMatrix->button(1)->isEnabled()) << "no account to name";
    // QIF, clicked on its circle.
    QAbstractButton* qif = sheet->exportFormatMatrix->button(2);
    QTest::mouseClick(qif, Qt::LeftButton, {}, QPoint(8, qif->height() / 2));
    // Asserted so that a click missing the button stops the test before a file is written in
    // another format.
    ASSERT_EQ(sheet->exportFormatMatrix->checkedId(), 2);
    // The period typed as dates are typed everywhere, both days included.
    typeInto(sheet->findChild<QWidget*>("dateFromField"), "06.08.2025");
    typeInto(sheet->findChild<QWidget*>("dateToField"), "20.08.2025");
    click(*sheet, "OKButton");
    settle();
    const QString books = folder.filePath("august.qif");
    // The file is written to the path given to the save panel and then read back whole.
    saveInPanel(frame(), books);
    EXPECT_EQ(QApplication::activeWindow(), &frame()) << "the window has its keys again";
    const std::string written = readFile(books);
    // The list of the own accounts that have lines, then each register
    // under its account (the card as a card's): the card payment once, in
    // Checking's, naming Visa.
    EXPECT_TRUE(written.starts_with("!Option:AutoSwitch\r\n!Account\r\nNChecking\r\nTBank\r\n^\r\n"
                                    "NVisa\r\nTCCard\r\n^\r\n!Clear:AutoSwitch\r\n"))
        << written;
    // Searching from offset 40 starts past the header's first account entry, which begins at 20,
    // and each string ends in its register's type line, so each match is a register's heading.
    const std::size_t checking = written.find("!Account\r\nNChecking\r\nTBank\r\n^\r\n!Type:Bank\r\n", 40);
    const std::size_t visa = written.find("!Account\r\nNVisa\r\nTCCard\r\n^\r\n!Type:CCard\r\n", 40);
    ASSERT_NE(checking, std::string::npos) << written;
    ASSERT_NE(visa, std::string::npos) << written;
    // Both lines must fall between Checking's heading and Visa's, that is inside Checking's
    // register.
    for (const char* expected : {"T-30.00\r\nPCard payment\r\nL[Visa]\r\n^", "T-1.20\r\nPMilk\r\nLGroceries\r\n^"}) {
        const std::size_t at = written.find(expected);
        EXPECT_TRUE(at > checking && at < visa) << expected << "\n" << written;
    }
    // The dinner, paid by card, is found after Visa's heading.
    EXPECT_GT(written.find("T-30.00\r\nPCard dinner\r\nLGroceries\r\n^"), visa) << written;
    // From Visa's heading on, the card payment must not appear again, so the transfer is written
    // in one register only.
    EXPECT_EQ(written.find("PCard payment", visa), std::string::npos) << "the transfer once\n" << written;
    EXPECT_EQ(written.find("PBread"), std::string::npos) << "booked before the period\n" << written;
    EXPECT_EQ(written.find("Workshop"), std::string::npos) << "an open invoice moves no money of the books\n" << written;

    // The side bar's Export of the own accounts, with Checking chosen on the
    // page: only Checking's lines, as text.
    auto* page = showPage<AccountCategoryPage>(localized("OwnProperty"), -1);
    ASSERT_NE(page, nullptr);
    // Checking is chosen on the page before the side bar's menu is used, and the sheet then names
    // it as the limiting account.
    page->selectUpperItem(this->books().getAccountItemForId(this->books().getAccountForName("Checking")->Get_Id()));
    settle();
    chooseInSideBarMenu(localized("OwnProperty"), -1, 1236);
    sheet = exportSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->limitingAccountText->text(), QStringLiteral("Checking"));
    EXPECT_TRUE(sheet->exportFormatMatrix->button(1)->isChecked());
    click(*sheet, "OKButton");
    settle();
    const QString lines = folder.filePath("checking.tsv");
    saveInPanel(frame(), lines);
    const std::string text = readFile(lines);
    EXPECT_NE(text.find("Bread"), std::string::npos) << text;
    EXPECT_NE(text.find("Card payment"), std::string::npos) << text;
    EXPECT_EQ(text.find("Card dinner"), std::string::npos) << "the card's own spending\n" << text;
    // The count covers every '\n' in the file, so an added heading or blank line would change it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    // Neither export changes the books as saved.
    EXPECT_FALSE(this->books().isDocumentEdited()) << "exporting changes nothing";
}

TEST_F(WaysInTest, FindAndCtrlFPutTheFocusInTheSearchField)
{
    makeBooks();
    showPage(localized("TRANSBUTTON"), 2);
    QLineEdit* search = frame().toolbar().searchField();
    ASSERT_TRUE(search && search->isVisible());
    // Focus is moved to the side bar before each way in, so focus in the search field can only
    // come from the shortcut or the menu item.
    frame().v2Layout().sideBarView()->outline()->setFocus();
    QTest::keySequence(&frame(), QKeySequence::Find);
    settle();
    EXPECT_TRUE(search->hasFocus());

    frame().v2Layout().sideBarView()->outline()->setFocus();
    choose(QString::fromStdString(localized("FINDMENUITEM")));
    EXPECT_TRUE(search->hasFocus());
    // The budget page has no search.
    frame().showMainTab("budg");
    // Every menu of the bar gets its aboutToShow signal, as when it opens, before the actions'
    // enabled state is read.
    for (QMenu* menu : frame().menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
    // Only actions named FINDMENUITEM are checked; with none found, the loop checks nothing.
    for (QAction* action : frame().menuActions()) {
        if (action->objectName() == QLatin1String("FINDMENUITEM")) {
            EXPECT_FALSE(action->isEnabled());
        }
    }
}

TEST_F(WaysInTest, BooksNewOnTheBudgetPageMakesABudget)
{
    makeBooks();
    frame().showMainTab("budg");
    auto* page = dynamic_cast<CBudgetPageController*>(frame().mainTab("budg"));
    ASSERT_NE(page, nullptr);
    choose(QString::fromStdString(localized("NewBud")));   // Books > New Budget…
    // The sheet is the budget page's own, not the window's last sheet.
    auto* sheet = dynamic_cast<CNewBudgetController*>(page->openSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(sheet->budgetNameField, "Plan");
    // ok() is called directly instead of clicking the OK button.
    sheet->ok();
    settle();
    // Exactly one budget, so a second one made by the same action would fail here.
    ASSERT_EQ(books().mBudgetArray().size(), 1u);
    EXPECT_EQ(books().mBudgetArray().front()->getName(), "Plan");
    EXPECT_TRUE(books().isDocumentEdited());
}

TEST_F(WaysInTest, ANewOwnerPickedAmongTheContactsTakesTheContactsNameAndAddress)
{
    // The cards are written before makeBooks hands the folder to the books.
    std::filesystem::create_directories(contactsFolder());
    std::filesystem::copy_file(kPeetersCard, contactsFolder() / "peeters.vcf");
    // A person with a first name only would make a nameless owner: not offered.
    std::ofstream(contactsFolder() / "anna.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ANNA-0003\r\nN:;Anna;;;\r\nFN:Anna\r\nEND:VCARD\r\n";
    makeBooks();
    // The entry picked from the owners' side bar menu opens the sheet holding the picker checked
    // below.
    chooseInSideBarMenu(localized("OWNERBUTTON"), 1, 1118);
    CPopupWindowAncestor* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    auto* picker = sheet->findChild<QTableWidget*>("peoplePicker");
    ASSERT_TRUE(picker && picker->isVisible());
    // A single row: the card with a first name only is left out.
    ASSERT_EQ(picker->rowCount(), 1);
    EXPECT_EQ(picker->item(0, 0)->text(), QStringLiteral("Jan Peeters"));

    // OK with nobody picked: asked to pick one, the sheet stays.
    click(*sheet, "OKButton");
    settle();
    // OK with no row picked raises exactly one alert and leaves the books unedited.
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{232});
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_FALSE(books().isDocumentEdited());

    // A click on the row's centre picks it before OK is pressed again.
    QTest::mouseClick(picker->viewport(), Qt::LeftButton, {}, picker->visualItemRect(picker->item(0, 0)).center());
    click(*sheet, "OKButton");
    settle();
    EXPECT_FALSE(sheet->isVisible());
    const auto owner = books().getAccountOwnerForUID("PEETERS-0001-CONTACT");
    ASSERT_NE(owner, nullptr);
    // The owner's name is the card's family name, the first name is kept apart, and the address
    // parts are joined with line ends.
    EXPECT_EQ(owner->getName(), "Peeters");
    EXPECT_EQ(owner->firstName(), "Jan");
    EXPECT_EQ(owner->officialAddress(), "Meir 1\n2000 Antwerpen\nBelgium");
    EXPECT_TRUE(books().isDocumentEdited());
}

// A company's card as many programs write it (an empty N, the company in FN
// and ORG, no fax) is offered in the picker and names its owner; the owner
// has no fax rather than a placeholder.
TEST_F(WaysInTest, ACompanyCardIsOfferedAndNamesItsOwner)
{
    std::filesystem::create_directories(contactsFolder());
    std::ofstream(contactsFolder() / "bolt.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:BOLT-0004-SUPPLIES\r\nN:;;;;\r\nFN:Bolt Supplies Ltd\r\n"
           "ORG:Bolt Supplies Ltd\r\nTEL;TYPE=work:+44 20 7946 0000\r\nEND:VCARD\r\n";
    makeBooks();
    chooseInSideBarMenu(localized("OWNERBUTTON"), 1, 1118);
    CPopupWindowAncestor* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    auto* picker = sheet->findChild<QTableWidget*>("peoplePicker");
    ASSERT_TRUE(picker && picker->isVisible());
    ASSERT_EQ(picker->rowCount(), 1);
    // With N empty, the row shows the FN text.
    EXPECT_EQ(picker->item(0, 0)->text(), QStringLiteral("Bolt Supplies Ltd"));
    QTest::mouseClick(picker->viewport(), Qt::LeftButton, {}, picker->visualItemRect(picker->item(0, 0)).center());
    click(*sheet, "OKButton");
    settle();
    const auto owner = books().getAccountOwnerForUID("BOLT-0004-SUPPLIES");
    ASSERT_NE(owner, nullptr);
    // The owner's name comes from the company text when the card's N is empty.
    EXPECT_EQ(owner->getName(), "Bolt Supplies Ltd");
    EXPECT_EQ(owner->phone(), "+44 20 7946 0000");
    // value_or("") accepts either no fax or an empty one, but no text in its place.
    EXPECT_EQ(owner->fax().value_or(""), "") << "no fax on the card";
}

// A contact changed on disk reaches its owner once the program comes to the
// front again: the folder is read anew and the owner follows.
TEST_F(WaysInTest, AContactChangedOnDiskReachesItsOwnerWhenTheProgramIsActiveAgain)
{
    // The window follows the contacts, its owners page shown or not.
    const auto owner = ownerFromPeetersCardFollowed();
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(owner->getName(), "Peeters");

    std::string card = readFile(QString::fromStdString((contactsFolder() / "peeters.vcf").string()));
    // 13 is the length of the searched N line, so its first match is replaced whole by the longer
    // family name; FN is left as it was.
    card.replace(card.find("N:Peeters;Jan"), 13, "N:Peeters-Smet;Jan");
    // The file is truncated and written anew, with an extra line end after the card.
    std::ofstream(contactsFolder() / "peeters.vcf", std::ios::trunc | std::ios::binary) << card << "\r\n";
    // Clearing the active window and then making the frame active again is the return to the front
    // this test relies on.
    QApplication::setActiveWindow(nullptr);
    settle();
    frame().activateWindow();
    QApplication::setActiveWindow(&frame());
    settle();
    // QTRY_COMPARE keeps processing events and comparing until the name matches or it times out,
    // since the rename can arrive after the activation.
    QTRY_COMPARE(QString::fromStdString(owner->getName()), QStringLiteral("Peeters-Smet"));
}

// The picker reads the contacts folder as it opens, with the program in
// front all along: a card added since is offered, and a contact changed on
// disk reaches its owner (through the books' command, so they are edited).
// Opened again after a search, it shows every person and an empty search.
TEST_F(WaysInTest, TheContactsPickerReadsTheFolderAgainAsItOpens)
{
    const auto owner = ownerFromPeetersCardFollowed();
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(owner->getName(), "Peeters");
    // Saved first, so the edited flag checked once the picker opens comes from the contact's
    // update.
    ASSERT_TRUE(controller.save(window()));
    ASSERT_FALSE(books().isDocumentEdited());

    std::string card = readFile(QString::fromStdString((contactsFolder() / "peeters.vcf").string()));
    card.replace(card.find("N:Peeters;Jan"), 13, "N:Peeters-Smet;Jan");
    // 14 is the length of the searched FN line, replaced whole by the longer one.
    card.replace(card.find("FN:Jan Peeters"), 14, "FN:Jan Peeters-Smet");
    std::ofstream(contactsFolder() / "peeters.vcf", std::ios::trunc | std::ios::binary) << card;
    // A new company card, written while the program stays in front.
    std::ofstream(contactsFolder() / "bolt.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:BOLT-0004-SUPPLIES\r\nN:;;;;\r\nFN:Bolt Supplies Ltd\r\n"
           "ORG:Bolt Supplies Ltd\r\nEND:VCARD\r\n";

    chooseInSideBarMenu(localized("OWNERBUTTON"), 1, 1118);
    CPopupWindowAncestor* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    auto* picker = sheet->findChild<QTableWidget*>("peoplePicker");
    auto* search = sheet->findChild<QLineEdit*>("contactsSearchField");
    ASSERT_TRUE(picker && search && picker->isVisible());
    // The lambda captures picker by reference, so after picker is reassigned below it reads the
    // new sheet's table; rows hidden by a search are skipped.
    auto shownRows = [&] {
        std::vector<std::string> names;
        for (int row = 0; row < picker->rowCount(); ++row)
            if (!picker->isRowHidden(row)) names.push_back(picker->item(row, 0)->text().toStdString());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(shownRows(), (Names{"Bolt Supplies Ltd", "Jan Peeters-Smet"}));
    // The owner is renamed and the books edited while the picker is still open, with no OK
    // pressed.
    settle();
    EXPECT_EQ(owner->getName(), "Peeters-Smet");
    EXPECT_TRUE(books().isDocumentEdited());

    // Typed in lower case, the search still keeps the company's row and hides the other.
    QTest::keyClicks(search, "bolt");
    EXPECT_EQ(shownRows(), (Names{"Bolt Supplies Ltd"}));
    click(*sheet, "CancelButton");
    settle();
    // After Cancel no sheet is open, so the next opening is a new showing of the sheet.
    ASSERT_EQ(openSheet(), nullptr);
    chooseInSideBarMenu(localized("OWNERBUTTON"), 1, 1118);
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    picker = sheet->findChild<QTableWidget*>("peoplePicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(sheet->findChild<QLineEdit*>("contactsSearchField")->text().isEmpty());
    EXPECT_EQ(shownRows(), (Names{"Bolt Supplies Ltd", "Jan Peeters-Smet"}));
    click(*sheet, "CancelButton");
    settle();
}

// The owner sheet on an owner with every field set: it shows what is stored,
// and OK unchanged stores the same.
TEST_F(WaysInTest, ModifyingAnOwnerAndPressingOKUnchangedKeepsEveryField)
{
    makeBooks();
    arguments::CAcoWArguments values;
    values.name = "Hollis";
    values.firstName = "Mara";
    values.address = "Quay 4\n8000 Brugge";
    values.phone = "+32 50 11 22 33";
    values.fax = "+32 50 11 22 34";
    values.eMail = "mara@hollis.example";
    values.VATNr = "BE0987654321";
    values.createCustomerOpenInvoices = true;
    values.createSupplierOpenInvoices = true;
    // The command's result is taken as the owner's id and cast to the object id type for the
    // lookup.
    const long id = books().commandExecutor().executeCommand(26, nullptr, values);
    const auto owner = books().getAccountOwnerItemForId(static_cast<ObjectIdT>(id));
    ASSERT_NE(owner, nullptr);
    // Two categories are set directly on the owner, so the sheet meets these fields filled too.
    owner->setCustomerPaymentCategory(books().get_mDefExpTUnspecifiedIncome());
    owner->setSupplierInvoiceCategory(books().get_mDefExpTUnspecifiedExpense());
    // A tuple of fourteen stored fields; == compares each one, optional fields including whether
    // they are empty.
    auto stored = [&] {
        return std::tuple(owner->getName(), owner->firstName(), owner->officialAddress(), owner->phone(), owner->fax(),
                          owner->eMail(), owner->VATNr(), owner->openDebitInvoiceAccount(), owner->debitorAccount(),
                          owner->openCreditInvoiceAccount(), owner->creditorAccount(),
                          owner->customerPaymentCategory(), owner->supplierInvoiceCategory(), owner->UID());
    };
    const auto before = stored();
    // modifyObject opens the owner's sheet in the window, found below as the open sheet.
    window().books().modifyObject(owner);
    settle();
    CPopupWindowAncestor* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QLineEdit*>("VATField")->text(), QStringLiteral("BE0987654321"));
    EXPECT_FALSE(sheet->findChild<QLabel*>("fromContactNote")->isVisible()) << "an owner of no contact";
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    // EXPECT_TRUE on == prints no values on failure; the lambda's tuple lists which fields to look
    // at.
    EXPECT_TRUE(stored() == before);
}

TEST_F(WaysInTest, AVCardFileDroppedFromAFileManagerBecomesAnOwner)
{
    makeBooks();
    // A card from elsewhere, not in the contacts.
    const QString card = folder.filePath("lemaire.vcf");
    std::ofstream(card.toStdString(), std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:LEMAIRE-0002\r\nN:Lemaire;Sophie;;;\r\n"
           "ADR;TYPE=work:;;Rue Haute 5;Namur;;5000;Belgium\r\nEND:VCARD\r\n";
    auto* page = showPage<Owners>(localized("OWNERBUTTON"), 1);
    ASSERT_NE(page, nullptr);
    QTableView* owners = page->ownerTable(Owners::Tab::Owners);
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(card)});
    // Dropped below the rows: a new owner.
    const QPoint below(owners->viewport()->width() / 2, owners->viewport()->height() - 4);
    EXPECT_TRUE(dragAndDrop(owners->viewport(), below, &dragged).second);
    settle();
    const auto owner = books().getAccountOwnerForUID("LEMAIRE-0002");
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->getName(), "Lemaire");
    EXPECT_EQ(owner->officialAddress(), "Rue Haute 5\n5000 Namur\nBelgium");
    EXPECT_TRUE(books().isDocumentEdited());

    // Other files are not taken.
    QMimeData other;
    // The saved books file, a local file that is not a card.
    other.setUrls({QUrl::fromLocalFile(booksPath)});
    // This check reads the pair's first member, where the drop above read its second.
    EXPECT_FALSE(dragAndDrop(owners->viewport(), below, &other).first);
}

TEST_F(WaysInTest, TheVATPeriodLengthChosenOnThePageLaysOutItsPeriodsAndTheDeclarationFollows)
{
    makeBooks();
    auto* setup = showPage<business::GXBusinessSetupViewController>(localized("VATPERIODTITLE"), 2);
    ASSERT_NE(setup, nullptr);
    // The length combo box is found by object name inside the page's view.
    auto* length = setup->controlledView()->findChild<QComboBox*>("VATPeriodicityButton");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->currentText().toStdString(), localized("SETUPPERIODQUARTER"));
    chooseInPopup(length, QString::fromStdString(localized("SETUPPERIODMONTH")));
    // The choice is in the user defaults as soon as the entry is clicked, before any other action.
    EXPECT_EQ(UserDefaults::standard().integerForKey(business::kVATPeriodicityKey), 0);
    // Today is 15 September 2025: August is the month to declare, and chosen.
    const auto chosen = setup->selectedVATPeriod();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->startDate(), 20250801);
    EXPECT_EQ(chosen->endDate(), 20250831);
    bool september = false;
    // The flag stays true once any row's start cell, column 2, holds the current month's first
    // day.
    for (int row = 0; row < setup->VATPeriodTable()->rowCount(); ++row)
        september = september || setup->VATPeriodTable()->item(row, 2)->text() == QStringLiteral("01.09.2025");
    EXPECT_TRUE(september) << "the current month is laid out too";

    // The declaration button leads to a save panel, answered with the XML path below.
    QTest::mouseClick(setup->controlledView()->findChild<QPushButton*>("createInterVATFileButton"), Qt::LeftButton);
    settle();
    const QString path = folder.filePath("august.XML");
    saveInPanel(frame(), path);
    const std::string declaration = readFile(path);
    // The declaration writes its dates year first with dashes, while the table shows
    // day.month.year.
    EXPECT_NE(declaration.find("<STARTDATE>2025-08-01</STARTDATE>"), std::string::npos) << declaration;
    EXPECT_NE(declaration.find("<ENDDATE>2025-08-31</ENDDATE>"), std::string::npos) << declaration;
}

// An owner made from a contact, modified in the owner sheet: the fields the
// contact holds are shown, not typed, and say so; the VAT number typed is
// kept at OK.
TEST_F(WaysInTest, AnOwnerFromTheContactsKeepsWhatIsTypedInItsSheet)
{
    std::filesystem::create_directories(contactsFolder());
    std::filesystem::copy_file(kPeetersCard, contactsFolder() / "peeters.vcf");
    makeBooks();
    arguments::CAcoWArguments fromCard;
    fromCard.UID = "PEETERS-0001-CONTACT";
    books().commandExecutor().executeCommand(26, nullptr, fromCard);
    const auto owner = books().getAccountOwnerForUID("PEETERS-0001-CONTACT");
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(owner->firstName(), "Jan");

    window().books().modifyObject(owner);
    settle();
    CPopupWindowAncestor* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    auto* first = sheet->findChild<QLineEdit*>("firstNameField");
    auto* note = sheet->findChild<QLabel*>("fromContactNote");
    ASSERT_TRUE(first && note);
    EXPECT_TRUE(first->isReadOnly()) << "the contact's field is not typed here";
    EXPECT_TRUE(note->isVisible());
    EXPECT_NE(note->text().toStdString().find("Jan Peeters"), std::string::npos) << note->text().toStdString();
    typeInto(sheet->findChild<QWidget*>("VATField"), "BE0123456749");
    click(*sheet, "OKButton");
    settle();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(owner->VATNr(), "BE0123456749");
    EXPECT_EQ(owner->firstName(), "Jan");
    EXPECT_TRUE(books().isDocumentEdited());
}

// The length switched twice, month then quarter: the periods of the length
// left that hold nothing go, a closed one stays, shown as of an earlier
// length; the table is in date order and every period has its name.
TEST_F(WaysInTest, ALengthSwitchedTwiceLeavesNoOverlappingPeriods)
{
    makeBooks();
    auto* setup = showPage<business::GXBusinessSetupViewController>(localized("VATPERIODTITLE"), 2);
    ASSERT_NE(setup, nullptr);
    auto* length = setup->controlledView()->findChild<QComboBox*>("VATPeriodicityButton");
    ASSERT_NE(length, nullptr);
    chooseInPopup(length, QString::fromStdString(localized("SETUPPERIODMONTH")));
    settle();
    // August is closed by its VAT payment, booked in September.
    auto& business = *dynamic_cast<business::BusinessOfDocument*>(books().business());
    std::shared_ptr<CTrnSItem> september;
    // Matched by its day: of the transactions makeBooks books, only the customer's payment has it,
    // and the loop keeps the last match.
    for (const auto& transaction : books().mTransactionArray())
        if (transaction->mDate() == 20250825) september = transaction;
    ASSERT_NE(september, nullptr);
    // The payment is moved into the next month before it is made the VAT balance payment.
    september->setMDate(20250910);
    ASSERT_TRUE(business::tryToSetTransactionAsVATBalancePaymentTransaction(business, *september));
    // Switching back to quarters after the month is closed is what leaves that month among the
    // quarterly periods.
    chooseInPopup(length, QString::fromStdString(localized("SETUPPERIODQUARTER")));
    settle();

    QTableWidget* table = setup->VATPeriodTable();
    std::vector<std::pair<QString, QString>> shown;
    // Each row must have a name in column 1, and that name is italic exactly on the row whose
    // start, in column 2, is the closed month's first day.
    for (int row = 0; row < table->rowCount(); ++row) {
        shown.emplace_back(table->item(row, 2)->text(), table->item(row, 3)->text());
        EXPECT_FALSE(table->item(row, 1)->text().isEmpty()) << row;
        EXPECT_EQ(table->item(row, 1)->font().italic(), table->item(row, 2)->text() == QStringLiteral("01.08.2025"))
            << table->item(row, 1)->text().toStdString();
    }
    using Rows = std::vector<std::pair<QString, QString>>;
    // Two quarters and the closed month, in order of their start days; the closed month lies
    // inside the second quarter shown.
    EXPECT_EQ(shown, (Rows{{"01.04.2025", "30.06.2025"}, {"01.07.2025", "30.09.2025"}, {"01.08.2025", "31.08.2025"}}));
}

// A payment linked to an invoice with VAT, opened to modify from the
// customers page by a double click on its row and okayed unchanged, keeps
// what it had: name, amount, reference, link and lines (the VAT it releases
// among them); its invoice, opened likewise, keeps its payment reference,
// figures and payments.
TEST_F(WaysInTest, APaymentAndItsInvoiceOkayedUnchangedFromTheWindowChangeNothing)
{
    makeBooks();
    auto* business = dynamic_cast<business::BusinessOfDocument*>(books().business());
    ASSERT_NE(business, nullptr);
    const auto customer = books().customerArray().front();
    arguments::InvoiceArguments invoiceValues;
    invoiceValues.invoiceName = "Design";
    invoiceValues.thirdPartyId = *customer->getId();
    invoiceValues.invoiceNumber = "2025-002";
    invoiceValues.invoiceDescription = "Logo and letterhead";
    // A structured reference made from the number, which the payment reuses below so both carry
    // the same reference.
    invoiceValues.paymentReference = business::structuredReferenceForNumber("2025002");
    invoiceValues.invoiceDate = 20250812;
    invoiceValues.dueDate = 20250911;
    invoiceValues.amountWithoutVAT = 1000.0;
    invoiceValues.firstVATRateId = *business->businessArrays().VATRateArray.front()->idKey();
    const auto invoice = books().getTransactionForId(
        static_cast<ObjectIdT>(books().commandExecutor().executeCommand(38, nullptr, invoiceValues)));
    ASSERT_NE(invoice, nullptr);
    arguments::PaymentArguments paymentValues;
    paymentValues.paymentName = "Design, first half";
    paymentValues.thirdPartyId = *customer->getId();
    paymentValues.paymentReference = invoiceValues.paymentReference;
    // 605 is half of 1210, the 1000 without VAT plus 21% from the standard rate that makeBooks
    // made.
    paymentValues.paymentAmount = 605.0;
    paymentValues.paymentDate = 20250828;
    paymentValues.paymentCategoryId = books().get_mDefExpTUnspecifiedIncome();
    paymentValues.paymentOwnerType = arguments::kOwnerTypeCustomer;
    const auto payment = books().getTransactionForId(
        static_cast<ObjectIdT>(books().commandExecutor().executeCommand(44, nullptr, paymentValues)));
    ASSERT_NE(payment, nullptr);
    arguments::TransactionLinkArguments link;
    link.name = payment->getName();
    link.linkedId = invoice->getId();
    // The link command returns 1 here; any other result stops the test.
    ASSERT_EQ(books().commandExecutor().executeCommand(kLinkPaymentToInvoiceCommand, payment, link), 1);
    // Linked, the payment has two for-lines, one of them the part of the invoice's VAT it
    // releases.
    ASSERT_EQ(payment->mForList().size(), 2u) << "the payment releases half the invoice's VAT";

    using Lines = std::vector<std::pair<long, double>>;
    // Lines from all three lists become (account, amount in cents) pairs, sorted so their order in
    // the lists does not count; 605.0 becomes 60500, and a missing account or amount counts as 0.
    auto stored = [](const std::shared_ptr<CTrnSItem>& transaction) {
        Lines lines;
        for (const LineItemArray& list : {transaction->mFromList(), transaction->mToList(), transaction->mForList()})
            for (const auto& line : list)
                lines.emplace_back(line->account().value_or(0), std::round(line->getLocalAmount().value_or(0) * 100));
        std::sort(lines.begin(), lines.end());
        std::vector<long> payments;
        // Payment ids are read only when the transaction has an invoice extension, so a plain
        // payment's list stays empty.
        if (auto extension = transaction->invoiceExtension()) payments = extension->paymentTransactionIdArray();
        return std::tuple(transaction->getName(), transaction->mDate(), transaction->mTotalAmount(),
                          transaction->mDocumentRef(), transaction->mDescription(), transaction->paymentReference(),
                          transaction->mReferenceObjectId(), lines, payments);
    };
    const auto paymentBefore = stored(payment);
    const auto invoiceBefore = stored(invoice);
    // Element 5 is the payment reference; it must be non-empty so the comparisons cover a real
    // reference.
    ASSERT_FALSE(std::get<5>(invoiceBefore).value_or("").empty());

    auto* page = showPage<Owners>(localized("OWNERSTABCUSTOMERS"), 2);
    ASSERT_NE(page, nullptr);
    // The customer is selected before the page's tables are read.
    page->selectOwner(Owners::Tab::Customers, customer.get());
    settle();
    auto& pair = page->pair(true);
    // A double click on the row of the transaction in the table.
    auto openRow = [&](QTableView* table, CNonVisualDataItemArrayController& rows,
                       const std::shared_ptr<CTrnSItem>& transaction) {
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i)
            if (std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i))->parentTransaction() == transaction) {
                const QPoint at = table->visualRect(table->model()->index(int(i), 0)).center();
                // A single click comes before the double click, as a person's double click starts
                // with one.
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
                settle();
                return true;
            }
        return false;
    };

    // Payments are in the right table, invoices in the left.
    ASSERT_TRUE(openRow(pair.rightTable(), pair.rightTableArrayController(), payment));
    CPopupWindowAncestor* sheet = openSheet();
    ASSERT_NE(sheet, nullptr) << "the payment's sheet";
    click(*sheet, "OKButton");
    settle();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    // Both transactions are compared after each OK, since the link joins them and a change to one
    // may reach the other.
    EXPECT_TRUE(stored(payment) == paymentBefore) << "payment";
    EXPECT_TRUE(stored(invoice) == invoiceBefore) << "its invoice";

    ASSERT_TRUE(openRow(pair.leftTable(), pair.leftTableArrayController(), invoice));
    // The invoice's sheet is read from the page, not through openSheet.
    QWidget* invoiceSheet = page->invoiceSheet();
    ASSERT_TRUE(invoiceSheet && invoiceSheet->isVisible()) << "the invoice's sheet";
    click(*invoiceSheet, "OKButton");
    settle();
    ASSERT_FALSE(invoiceSheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_TRUE(stored(invoice) == invoiceBefore) << "invoice";
    EXPECT_TRUE(stored(payment) == paymentBefore) << "its payment";
}

TEST_F(WaysInTest, APaymentDraggedOntoAnInvoiceIsLinkedToIt)
{
    makeBooks();
    auto* page = showPage<Owners>(localized("OWNERSTABCUSTOMERS"), 2);
    ASSERT_NE(page, nullptr);
    page->selectOwner(Owners::Tab::Customers, books().customerArray().front().get());
    settle();
    auto& pair = page->pair(true);
    // One invoice and one payment, so row 0 of each table is that transaction.
    ASSERT_EQ(pair.leftTableArrayController().arrangedCount(), 1u);
    ASSERT_EQ(pair.rightTableArrayController().arrangedCount(), 1u);
    const auto line = [](CNonVisualDataItemArrayController& rows) {
        return std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(0))->parentTransaction();
    };
    const auto invoice = line(pair.leftTableArrayController());
    const auto payment = line(pair.rightTableArrayController());
    // Not yet linked: its reference id is missing or not positive.
    EXPECT_FALSE(payment->mReferenceObjectId().value_or(-1) > 0);

    // The invoices' rows start no drag; the payments' rows do.
    EXPECT_EQ(dragRow(*pair.leftTable(), 0), nullptr);
    std::unique_ptr<QMimeData> dragged = dragRow(*pair.rightTable(), 0);
    ASSERT_NE(dragged, nullptr) << "the payments' rows start drags";
    // Dropped on the invoice's row, the payment is linked to it.
    EXPECT_TRUE(dropOnRow(*pair.leftTable(), 0, *dragged));
    EXPECT_EQ(payment->mReferenceObjectId(), invoice->getId());
    EXPECT_TRUE(books().isDocumentEdited());
}

TEST_F(WaysInTest, ACardSpendingDraggedOntoAPaymentOfItsOwnBooksIsLinked)
{
    makeBooks();
    GXCreditCardViewController* page = cardPage(frame());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->spendingModel()->rowCount(), 1);
    ASSERT_EQ(page->paymentModel()->rowCount(), 1);
    const auto dinner = transactionOfRow(*page->spendingModel(), 0);
    // Kept by reference before the second books are made, so the checks below name the first books
    // explicitly.
    MyDocument& ownBooks = books();

    // Other books with the same transactions, in a window of their own: their
    // dinner's drag names a transaction by the same key, and is refused here.
    MyDocument& otherBooks = controller.makeNewDocument(false).document();
    settle();
    // The same transactions in the other books give their dinner the same key as this one.
    bookAugust(otherBooks);
    GXCreditCardViewController* otherPage = cardPage(*controller.windows().back()->frame());
    ASSERT_NE(otherPage, nullptr);
    std::unique_ptr<QMimeData> foreign = dragRow(*otherPage->spendingsTableView(), 0);
    ASSERT_NE(foreign, nullptr);
    // The drag's nonvisual data is the transaction's key, equal in both books, so the key alone
    // cannot tell the books apart.
    ASSERT_EQ(foreign->data(kNonvisualPboardType).toStdString(), dinner->calculateKey());
    // The foreign drop is refused, neither linking the dinner nor editing these books.
    EXPECT_FALSE(dropOnRow(*page->paymentTableView(), 0, *foreign));
    EXPECT_FALSE(dinner->mReferenceObjectId().value_or(0) > 0);
    EXPECT_FALSE(ownBooks.isDocumentEdited());
    // The other window is discarded before the drag within these books.
    controller.discard(*controller.windows().back());
    settle();

    std::unique_ptr<QMimeData> spending = dragRow(*page->spendingsTableView(), 0);
    ASSERT_NE(spending, nullptr) << "the spendings' rows start drags";
    EXPECT_TRUE(dropOnRow(*page->paymentTableView(), 0, *spending));
    // Linked to the transaction of the payment table's row 0.
    EXPECT_EQ(dinner->mReferenceObjectId(), transactionOfRow(*page->paymentModel(), 0)->getId());
    EXPECT_TRUE(books().isDocumentEdited());
}

TEST_F(WaysInTest, ACardSpendingDroppedOnTheVATPeriodsTitlePaysTheVATOfThePeriodBefore)
{
    makeBooks();
    GXCreditCardViewController* page = cardPage(frame());
    ASSERT_NE(page, nullptr);
    std::unique_ptr<QMimeData> spending = dragRow(*page->spendingsTableView(), 0);
    ASSERT_NE(spending, nullptr);
    const auto dinner = transactionOfRow(*page->spendingModel(), 0);

    SideBarOutlineModel& model = frame().sideBarController().outlineModel();
    GXGradientOutlineView& outline = *frame().v2Layout().sideBarView()->outline();
    // The title row's column 0, scrolled into view, is where the drop lands.
    const QModelIndex row = openAndFindSideBarRow(model, localized("VATPERIODTITLE"), 2);
    ASSERT_TRUE(row.isValid());
    const QModelIndex shown = model.index(row.row(), 0, row.parent());
    outline.scrollTo(shown);
    EXPECT_TRUE(dragAndDrop(outline.viewport(), outline.visualRect(shown).center(), spending.get()).second);
    settle();
    // Paid on 7 August: the VAT of the second quarter.
    auto* business = dynamic_cast<business::BusinessOfDocument*>(books().business());
    ASSERT_NE(business, nullptr);
    std::shared_ptr<business::GXVATPeriod> second;
    for (const auto& period : business->businessArrays().VATPeriodArray)
        if (period->hasStartDate(20250401, 20250630)) second = period;
    ASSERT_NE(second, nullptr);
    // The period's closing transaction is the dropped dinner.
    EXPECT_EQ(second->closingTransactionId(), std::optional<long>(*dinner->getId()));
    EXPECT_TRUE(books().isDocumentEdited());
}

TEST_F(WaysInTest, TheAccountsFiguresStandOnTheBalanceBar)
{
    makeBooks();
    auto* page = showPage<AccountCategoryPage>(localized("OwnProperty"), -1);
    ASSERT_NE(page, nullptr);
    auto* bar = page->controlledView()->findChild<CBalanceBar*>("balanceBar");
    ASSERT_TRUE(bar && bar->isVisible());
    const auto figures = bar->findChildren<QLabel*>();
    // Any label of the bar showing the localized balance text passes.
    EXPECT_TRUE(std::any_of(figures.begin(), figures.end(), [](const QLabel* label) {
        return label->text().toStdString() == localized("KPIBALANCE");
    }));
}

} // namespace
// The settings' income account dragged from the Profit and Loss page onto
// Own Property in the side bar: a type of another kind takes no account (the
// drop is not accepted, as the pointer shows), so it stays where it was and
// the books are not edited.
TEST_F(WaysInTest, AnAccountDraggedOntoATypeOfAnotherKindStaysWhereItWas)
{
    makeBooks();
    // Saved again right before the drag, so any edit would come from the drop.
    ASSERT_TRUE(controller.save(window()));
    auto* page = showPage<AccountCategoryPage>("Profit and Loss");
    ASSERT_NE(page, nullptr);
    QAbstractItemView& accounts = *page->upperTable();
    int row = -1;
    // Keeps the last row whose first column reads Income.
    for (int r = 0; r < accounts.model()->rowCount(); ++r)
        if (accounts.model()->index(r, 0).data().toString() == QStringLiteral("Income")) row = r;
    ASSERT_GE(row, 0);
    std::unique_ptr<QMimeData> dragged = dragRow(accounts, row);
    ASSERT_NE(dragged, nullptr);

    GXGradientOutlineView& outline = *frame().v2Layout().sideBarView()->outline();
    const QModelIndex own = openAndFindSideBarRow(frame().sideBarController().outlineModel(), "Own Property");
    ASSERT_TRUE(own.isValid());
    // Alerts are cleared, so the check after the drop sees only what the drop raised.
    environment.alerts().clear();
    // The drop is refused: the result's second member is false.
    EXPECT_FALSE(dragAndDrop(outline.viewport(), outline.visualRect(own).center(), dragged.get()).second);
    settle();

    // Refused quietly, with no alert.
    EXPECT_TRUE(environment.alerts().numbers().empty());
    const CAccount* income = books().accounting()->GetAccountForName(std::string_view("Income"));
    ASSERT_NE(income, nullptr);
    // Still a Profit and Loss account, moved nowhere.
    EXPECT_TRUE(income->thisIsAProfitAndLossAccount());
    EXPECT_FALSE(books().isDocumentEdited());
}

} // namespace ch
