// The owners page on a real document, offscreen: a customer linked to a
// person of a vCard folder, an invoice written and modified through its
// sheet, payments dragged onto it, split, unlinked, found by the search
// sheet and deleted, a credit note, the menu items each tab and selection
// allows, and the person's later change reaching the owner; a payment of
// another document's window is refused.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest/QTest>

#include <array>
#include <tuple>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "../../document/document_fixture.h"
#include "../../document/sheet_transaction.h"
#include "../../platform/gui/qt_test_application.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CNSStringDateTBridge.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessArgumentClasses.h"
#include "business/BusinessDefaults.h"
#include "business/BusinessOfDocument.h"
#include "business/GXInvoice.h"
#include "business/InstallBusiness.h"
#include "business/InvoiceNumbers.h"
#include "business/PaymentArguments.h"
#include "business/Payments.h"
#include "business/GXVATRate.h"
#include "business/VATRateArguments.h"
#include "business/views/AccountsReceivableInvoiceDialogController.h"
#include "document/arguments/CurrencyArguments.h"
#include "business/views/GXDoubleTransactionDetailTableSynchronizer.h"
#include "business/views/GXOwnerViewController.h"
#include "business/views/OwnerContactsSynchronizer.h"
#include "document/arguments/ArgumentClassRegistry.h"
#include "document/arguments/CAcoWArguments.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/DocumentSheets.h"
#include "model/CAccount.h"
#include "model/CDebit.h"
#include "model/CTransaction.h"
#include "platform/core/contacts_provider.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/gui/pasteboard_types.h"
#include "ui/controls/CAmountField.h"
#include "ui/controls/CDateEditField.h"
#include "ui/WindowDocument.h"
#include "ui/lists/GXTableAncestor.h"
#include "ui/pages/TableActionButton.h"
#include "ui/sheets/BookLists.h"

namespace ch::test {
namespace {

using business::GXOwnerViewController;

// Reads the whole file into a string; a file that cannot be opened gives an empty stream, so the
// result is then an empty string rather than an error.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    // The braced default iterator is the end-of-stream iterator, so every character up to the end
    // of the file is copied, line breaks included.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window's owner sheets, recorded: which operation, with what.
class OwnerSheetsWindow : public WindowDocument {
public:
    using WindowDocument::WindowDocument;
    // Each call of an overridden sheet operation appends its name and the item it was given, in
    // call order; newAccountOwner records a null item. Tests compare both the count and the order.
    std::vector<std::pair<std::string, CNonVisualDataItem::Ptr>> calls;
    // Holds the sender tag of the last newAccountOwner call; it stays 0 until that operation is
    // asked for.
    int newOwnerTag = 0;

    // Keeps the tag so a test can tell which kind of owner sheet the page asked for, then records
    // the call itself.
    void newAccountOwner(int senderTag) override
    {
        newOwnerTag = senderTag;
        calls.emplace_back("newAccountOwner", nullptr);
    }
    // Records the owner handed over, so a test can check it is the owner selected on the page.
    void modifyObject(const CNonVisualDataItem::Ptr& item) override { calls.emplace_back("modifyObject", item); }
    // Recorded only; nothing is deleted through this window.
    void deleteObject(const CNonVisualDataItem::Ptr& item) override { calls.emplace_back("deleteObject", item); }

    // The remaining overrides do nothing and record nothing, so the calls vector holds only the
    // three operations above.
    void createNewAccountTypeAsked(const ObjectSheetParameters&) override {}
    void createNewMasterExpenseTypeAsked(const ObjectSheetParameters&) override {}
    void initiateAccountCreationWithMasterType(ObjectIdT) override {}
    void initiateExpenseTypeCreationWithParentType(ObjectIdT) override {}
    void newPLAccount() override {}
    void newExpenseType() override {}
    void showDocumentSettings() override {}
    void initiateCreditCardAccountCreation() override {}
    void exportTransactions(const CNonVisualDataItem::Ptr&) override {}
    void newCurrencyAsked(bool) override {}
    void modifyCurrency(const std::shared_ptr<CCurRItem>&) override {}
    void changeCurrencyRate(const std::shared_ptr<CCurRItem>&) override {}
    void registerShareTransaction(bool, const std::shared_ptr<CCurRItem>&) override {}
    void registerDividend(const std::shared_ptr<CCurRItem>&) override {}
    void askTransactionInput(const TransactionSheetRequest&) override {}
    // Returning false reports that nothing was deleted.
    bool deleteObjectWithAsking(const CNonVisualDataItem::Ptr&, bool) override { return false; }
    void copyTransaction(const std::shared_ptr<CTrnSItem>&) override {}
    // No transaction is on offer for pasting.
    std::shared_ptr<CTrnSItem> transactionToPaste() const override { return nullptr; }
    void cutTransaction(const std::shared_ptr<CTrnSItem>&) override {}
    void linkUnlinkedTransaction(const std::shared_ptr<CTrnSItem>&) override {}
    bool tryToSetTransactionAsVATBalancePaymentTransaction(const std::shared_ptr<CTrnSItem>&) override { return false; }
    // The owners page books nothing through the quick-entry side.
    SheetDocument& sheetDocument() override { throw std::logic_error("not used by the owners page"); }
};

// Each test starts from a fresh business document with one VAT rate, one customer that has an
// open-invoice account, and a vCard folder of one person, with the owners page shown in a window
// on its customers sub-page.
class OwnersPageTest : public DocumentTest {
protected:
    // The business defaults and argument classes are registered before the document is made, then
    // the contacts folder is filled and attached before any owner is created.
    OwnersPageTest()
    {
        // The defaults go into the test environment's defaults store.
        business::registerBusinessDefaults(environment.defaults());
        // Registered with the shared registry, so the argument types the business commands take
        // are known.
        business::registerBusinessArgumentClasses(ArgumentClassRegistry::shared());
        document = makeBusinessDocument();
        // The folder lives under the fixture's own folder, so each test starts with exactly one
        // card.
        std::filesystem::create_directories(contactsFolder());
        // copy_file with default options throws if the target already exists, which cannot happen
        // in a freshly created folder.
        std::filesystem::copy_file(std::filesystem::path(COUNTINGHOUSE_TEST_DATA) / "contacts" / "peeters.vcf",
                                   contactsFolder() / "peeters.vcf");
        // The fixture owns the contacts object; the document receives only the raw pointer.
        contacts = std::make_unique<VCardFolderContacts>(contactsFolder());
        document->setContacts(contacts.get());

        arguments::VATRateArguments standard;
        standard.name = "Standard";
        standard.rate = 21.0;
        // The command is expected to report 1 as its result for a VAT rate made with these
        // arguments.
        EXPECT_EQ(document->commandExecutor().executeCommand(33, nullptr, standard), 1);
        arguments::CAcoWArguments customer;
        customer.name = "New customer";
        // With this flag the new customer gets an open-invoice account, which owed() reads.
        customer.createCustomerOpenInvoices = true;
        // The value the command returns is used as the new owner's id for every later lookup.
        customerId = document->commandExecutor().executeCommand(26, nullptr, customer);
        // The owner item is kept as a shared pointer so tests can compare it with what the page
        // and sheets hand back.
        owner = document->getAccountOwnerItemForId(customerId);

        // No window document is set here; the menu-command test installs its recording window in
        // its place.
        page = std::make_unique<GXOwnerViewController>(*document);
        page->setDocument(nullptr);
        window.resize(900, 600);
        // The page's view is parented to the window so that showing the window makes the page, its
        // buttons and its sheets visible, which many checks require.
        page->controlledView()->setParent(&window);
        window.show();
        // Selecting the customers sub-page first, then synchronizing, fills the tables the tests
        // read.
        page->selectSubPage(fourCC("CusT"));
        page->synchronizeWithItemFromSuperview(nullptr);
    }

    // Builds a business document in euros whose untitled journal is written to the fixture's
    // folder.
    std::unique_ptr<MyDocument> makeBusinessDocument()
    {
        auto made = std::make_unique<MyDocument>(dispatcher);
        made->setUntitledJournalFolder(folder.path());
        // The business part is installed before the new document is set up, so its accounts exist
        // from the start.
        business::installBusiness(*made);
        made->setUpNewDocument("EUR");
        // Customer invoices are booked on the unspecified-income category unless a sheet chooses
        // another.
        made->mPreference()->setMCustomerInvoiceCategory(made->get_mDefExpTUnspecifiedIncome());
        return made;
    }

    // The folder the fixture copies the card into and the contacts provider reads.
    std::filesystem::path contactsFolder() { return std::filesystem::path(folder.path()) / "contacts"; }

    // What the customer still owes on the open-invoice account.
    double owed()
    {
        // Looks up the owner's open-invoice account; an owner without one yields id 0 here.
        CAccount* account = document->getAccountForId(static_cast<ObjectIdT>(owner->openDebitInvoiceAccount().value_or(0)));
        // The balance is negated and rounded to cents: a local balance of -1210.004 gives 1210.0.
        // With no account the result is NAN, so any equality check on it fails.
        return account ? -std::round(account->Get_mLocalBalance() * 100) / 100 : NAN;
    }

    // Books a payment of the customer by command with a fixed date of 20 March 2009 on the
    // unspecified-income category, then resynchronizes the page so its row appears in the payment
    // table.
    std::shared_ptr<CTrnSItem> payCustomer(double amount, const char* name)
    {
        arguments::PaymentArguments values;
        values.paymentName = name;
        values.thirdPartyId = customerId;
        values.paymentAmount = amount;
        values.paymentDate = 20090320;
        values.paymentCategoryId = document->get_mDefExpTUnspecifiedIncome();
        // Marks the third party as a customer, so the payment belongs on the customer side of the
        // page.
        values.paymentOwnerType = arguments::kOwnerTypeCustomer;
        const long id = document->commandExecutor().executeCommand(44, nullptr, values);
        // Without this resynchronization paymentRow and rowOf would not find the new payment.
        page->synchronizeWithItemFromSuperview(nullptr);
        // The id the command returns is turned back into the transaction item; tests assert it is
        // non-null.
        return document->getTransactionForId(static_cast<ObjectIdT>(id));
    }

    // An invoice of the customer booked by command 38 (without VAT unless a
    // rate is given), shown on the page.
    std::shared_ptr<CTrnSItem> invoiceCustomer(double net, const char* number, long rateId = -1)
    {
        // Invoice dated 10 March 2009 and due 9 April 2009, named "Work"; these fixed values are
        // what later checks on names and dates rely on.
        arguments::InvoiceArguments values;
        values.invoiceName = "Work";
        values.thirdPartyId = customerId;
        values.invoiceNumber = number;
        values.invoiceDate = 20090310;
        values.dueDate = 20090409;
        values.amountWithoutVAT = net;
        // The default of -1 is passed unchanged when no rate is given.
        values.firstVATRateId = rateId;
        const long id = document->commandExecutor().executeCommand(38, nullptr, values);
        // Resynchronized so rowOf and selectLine can find the new invoice.
        page->synchronizeWithItemFromSuperview(nullptr);
        return document->getTransactionForId(static_cast<ObjectIdT>(id));
    }

    // The row of the transaction's line in the customer's invoice (left) or
    // payment table; -1 when it is not shown.
    int rowOf(const std::shared_ptr<CTrnSItem>& transaction, bool invoices)
    {
        // Reads the arranged objects of the customer pair's invoice or payment table, so the index
        // matches the row shown after sorting.
        auto& rows = invoices ? page->pair(true).leftTableArrayController() : page->pair(true).rightTableArrayController();
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            // Objects that are not debit lines are skipped; a line matches when its parent
            // transaction is the one asked for.
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            // The first matching row is returned.
            if (line && line->parentTransaction() == transaction) return int(i);
        }
        return -1;
    }

    // Selects the row rowOf finds, in the same table, so the page's line actions act on it.
    void selectLine(const std::shared_ptr<CTrnSItem>& transaction, bool invoices)
    {
        auto& pairOf = page->pair(true);
        (invoices ? pairOf.leftTable() : pairOf.rightTable())->selectRow(rowOf(transaction, invoices));
    }

    // Same search as rowOf on the payment table; the index feeds mimeDataForPaymentRow and the
    // drop helper.
    int paymentRow(const std::shared_ptr<CTrnSItem>& payment)
    {
        auto& rows = page->pair(true).rightTableArrayController();
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i) {
            auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
            // The first arranged row whose line belongs to the payment wins.
            if (line && line->parentTransaction() == payment) return int(i);
        }
        return -1;
    }

    // The item of the invoice (payment) table's action menu with that title,
    // chosen as a person does; false when it is absent or disabled.
    bool chooseLineAction(bool invoices, const char* titleKey)
    {
        // The action button of the customer pair's invoice or payment table; a hidden or missing
        // button counts as not chosen.
        TableActionButton* action = page->lineActionButton(true, invoices);
        if (!action || !action->isVisible()) return false;
        // Emitted by hand so whatever listens to the menu's opening updates its items first, as
        // when a person opens it, without the menu being shown.
        emit action->actionMenu()->aboutToShow();
        for (QAction* item : action->actionMenu()->actions())
            if (item->text() == QString::fromStdString(localized(titleKey))) {
                // A disabled item is reported as not chosen and is not triggered.
                if (!item->isEnabled()) return false;
                item->trigger();
                // Lets queued work of the triggered item finish before the caller checks its
                // effects.
                QApplication::processEvents();
                return true;
            }
        return false;
    }

    // Clicks the transaction's row in the invoice (payment) table.
    void clickLine(const std::shared_ptr<CTrnSItem>& transaction, bool invoices)
    {
        // Clicks the middle of the row's second column, as a person would, so the page's own
        // selection handling runs.
        QTableView* table = invoices ? page->pair(true).leftTable() : page->pair(true).rightTable();
        const int row = rowOf(transaction, invoices);
        // ASSERT in a void helper ends only this helper; the calling test goes on.
        ASSERT_GE(row, 0);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 1)).center());
    }

    // A rate of that percentage, made as the sheet makes it; its id.
    long addRate(const char* name, double percentage)
    {
        // The VAT rate arguments are passed to the executor the same way the fixture makes its
        // standard rate.
        arguments::VATRateArguments values;
        values.name = name;
        values.rate = percentage;
        EXPECT_EQ(document->commandExecutor().executeCommand(33, nullptr, values), 1);
        // The id is read from the first rate of the business arrays; callers rely on that being
        // the rate just made.
        return long(*businessOf().businessArrays().VATRateArray.front()->idKey());
    }
    // Casts the document's business part to its concrete type; it is dereferenced without a check,
    // so the document must be a business document.
    business::BusinessOfDocument& businessOf() { return *dynamic_cast<business::BusinessOfDocument*>(document->business()); }

    // The payment's category lines, summed per category.
    std::map<long, double> categoriesOf(const std::shared_ptr<CTrnSItem>& transaction)
    {
        // Rounds each line to cents before summing, so two lines of 1,500 on the income category
        // give {income: 3000} with no floating-point residue.
        std::map<long, double> sums;
        for (const auto& line : transaction->mForList())
            sums[line->account().value_or(0)] += std::round(line->getLocalAmount().value_or(0) * 100) / 100;
        return sums;
    }

    // Types the amount kept into the split sheet as a person does and clicks OK.
    template <class Sheet>
    void typeSplitAmountAndOk(Sheet* split, const char* typed)
    {
        // The template keyword is needed because findChild is called on a dependent type.
        auto* amount = split->template findChild<CAmountField*>("splitAmountField");
        amount->setFocus();
        // Selecting everything first makes the typed keys replace the field's current text instead
        // of appending to it.
        amount->selectAll();
        QTest::keyClicks(amount, typed);
        // OK is clicked with the mouse, so the sheet takes the typed text as it stands.
        QTest::mouseClick(split->template findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        QApplication::processEvents();
    }

    // What the transaction books: its currency, total and home amount, and
    // each line's account, currency and amounts.
    static auto bookingOf(const std::shared_ptr<CTrnSItem>& transaction)
    {
        // Lines of the from, to and category sides are listed in that order, so the tuple's
        // equality also compares their order.
        std::vector<std::tuple<long, long, double, double>> lines;
        for (const LineItemArray& side : {transaction->mFromList(), transaction->mToList(), transaction->mForList()})
            for (const auto& line : side)
                lines.emplace_back(line->account().value_or(0), line->currencyId().value_or(0),
                                   line->getForeignAmount().value_or(0), line->getLocalAmount().value_or(0));
        // Missing values count as 0; the tuple compares with == so a test can take it before and
        // after a sheet and compare.
        return std::tuple(transaction->mCurrencyId().value_or(0), transaction->mTotalAmount().value_or(0),
                          transaction->mLocalAmount().value_or(0), lines);
    }

    // The invoice's row of the shown owner's invoice table double-clicked,
    // as a person opens it; its sheet, open.
    business::AccountsReceivableInvoiceDialogController* openByDoubleClick(const std::shared_ptr<CTrnSItem>& invoice,
                                                                          bool customer = true)
    {
        // Uses the pair of the owner kind given, so supplier invoices can be opened the same way.
        QTableView* table = page->pair(customer).leftTable();
        int row = -1;
        auto& rows = page->pair(customer).leftTableArrayController();
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i)
            if (std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i))->parentTransaction() == invoice) row = int(i);
        // An invoice not shown gives null, and the caller's assertion fails.
        if (row < 0) return nullptr;
        const QPoint at = table->visualRect(table->model()->index(row, 1)).center();
        // A single click first selects the row, then the double click opens the sheet on that
        // selection.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        auto* sheet = page->invoiceSheet();
        // A sheet that exists but did not become visible counts as not opened.
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    // Owns the vCard provider the document and the synchronizer read.
    std::unique_ptr<VCardFolderContacts> contacts;
    // Stays -1 until the constructor creates the customer.
    ObjectIdT customerId = -1;
    std::shared_ptr<CAcoWItem> owner;
    // Parent of the page's view; the page is declared after it, so the page is destroyed before
    // the window.
    QWidget window;
    std::unique_ptr<GXOwnerViewController> page;
};

// One customer carried from linking to a contact through invoicing, partial payment and a split,
// with the owed amount checked after each step.
TEST_F(OwnersPageTest, LinkInvoicePayAndSplitAgreeWithTheBooks)
{
    // A person of the contacts dropped onto the customer's row links it.
    page->selectSubPage(fourCC("AcoW"));
    // arrangedRowOf gives an empty optional when the owner is not shown on the tab.
    const auto ownerRow = page->ownerController(GXOwnerViewController::Tab::Owners).arrangedRowOf(owner.get());
    ASSERT_TRUE(ownerRow);
    QMimeData people;
    // The card's text is put on the drag data under the vCard type, as a contacts application
    // would provide it.
    people.setData("text/vcard", QByteArray::fromStdString(readFile(contactsFolder() / "peeters.vcf")));
    EXPECT_TRUE(page->dropPeople(&people, int(*ownerRow)));
    // The owner takes the card's identifier and name.
    EXPECT_EQ(owner->UID(), "PEETERS-0001-CONTACT");
    EXPECT_EQ(owner->getName(), "Peeters");
    // The document already holds one other owner besides the customer, so two means no owner was
    // added.
    EXPECT_EQ(document->mOwnerArray().size(), std::size_t(2)) << "linking makes no second owner";

    // An invoice of 1000 net at 21% through the sheet.
    page->selectSubPage(fourCC("CusT"));
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    // The argument true asks for a customer invoice.
    page->createInvoiceAsked(true);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    sheet->findChild<QLineEdit*>("invoiceNameField")->setText("Renovation");
    sheet->findChild<CAmountField*>("invoiceAmountField")->setValue(1000.0);
    // Called directly because setValue does not go through the field's editing; 1000 at the
    // fixture's 21% gives 210 of VAT and a total of 1,210.00.
    sheet->calculateTotalAmount();
    EXPECT_EQ(sheet->findChild<QLineEdit*>("TotalAmountField")->text(), "1,210.00");
    sheet->okClicked();
    QApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    // The total of the invoice is what the customer now owes.
    EXPECT_DOUBLE_EQ(owed(), 1210.0);
    ASSERT_EQ(page->pair(true).leftTableArrayController().arrangedCount(), std::size_t(1));

    // A payment of 500 dragged onto the invoice row pays part of it.
    const auto payment = payCustomer(500, "First instalment");
    ASSERT_TRUE(payment);
    // The payment lowers what is owed as soon as it is booked: 1210 - 500 = 710.
    EXPECT_DOUBLE_EQ(owed(), 710.0);
    // The drag data the payment table would produce for that row; the helper returns a new object
    // the test owns.
    std::unique_ptr<QMimeData> drag(page->pair(true).mimeDataForPaymentRow(paymentRow(payment)));
    ASSERT_TRUE(drag);
    // Dropped on invoice row 0, the only invoice shown.
    EXPECT_TRUE(page->pair(true).acceptDrop(drag.get(), 0));
    const auto invoice = std::dynamic_pointer_cast<CDebetItem>(
        page->pair(true).leftTableArrayController().arrangedObjectAt(0))->parentTransaction();
    // The payment now refers to the invoice.
    EXPECT_EQ(payment->mReferenceObjectId(), invoice->getId());
    // 1210 of the invoice less the 500 linked leaves 710 unaccounted for.
    EXPECT_NEAR(invoice->unaccountedForAmount().value_or(0), 710.0, 0.005);

    // Another payment split: 0 and more than the whole are refused, 400 of 1000 is taken.
    const auto second = payCustomer(1000, "Second instalment");
    // The split acts on the payment selected in the payment table.
    page->pair(true).rightTable()->selectRow(paymentRow(second));
    page->splitPaymentAsked(true);
    auto* split = page->splitSheet();
    ASSERT_TRUE(split && split->isVisible());
    auto* splitAmount = split->findChild<CAmountField*>("splitAmountField");
    // Each refused amount must raise exactly one new alert with the number listed and leave the
    // sheet open; 0 and -400 give the same number, more than the payment another.
    for (const auto& [refused, error] : {std::pair{0.0, 278L}, std::pair{1200.0, 561L}, std::pair{-400.0, 278L}}) {
        const std::size_t before = environment.alerts().records().size();
        // The previous refused value is overwritten before each OK.
        splitAmount->setValue(refused);
        split->okClicked();
        EXPECT_TRUE(split->isVisible()) << refused;
        ASSERT_EQ(environment.alerts().numbers().size(), before + 1);
        EXPECT_EQ(environment.alerts().numbers().back(), error) << refused;
    }
    splitAmount->setValue(400.0);
    // Called directly since setValue bypasses editing; 1000 - 400 leaves 600 for the new payment.
    split->splitAmountEdited();
    EXPECT_EQ(split->findChild<QLineEdit*>("leftoverAmountField")->text(), "600.00");
    split->okClicked();
    QApplication::processEvents();
    EXPECT_FALSE(split->isVisible());
    // The selected payment keeps the amount entered.
    EXPECT_NEAR(second->mTotalAmount().value_or(0), 400.0, 0.005);
    // Three payments now: the first instalment, the 400 kept and the new one of 600.
    EXPECT_EQ(page->pair(true).rightTableArrayController().arrangedCount(), std::size_t(3));
    // 1210 - 500 - 1000 = -290: splitting divides a payment and leaves the total received
    // unchanged.
    EXPECT_DOUBLE_EQ(owed(), -290.0) << "the books still hold the whole 1000 received";
}

// Written on 15 March 2009 for 28 December 2008, a new invoice's proposed
// number follows its date into 2008's series; a number typed by hand stays.
TEST_F(OwnersPageTest, ANewInvoicesProposedNumberFollowsItsDateIntoThatYear)
{
    // Opens a new customer invoice sheet and checks how its proposed number follows the date
    // typed.
    page->selectSubPage(fourCC("CusT"));
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    page->createInvoiceAsked(true);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    // The sheet is made the active window so typed keys and the Tab reach its fields.
    QApplication::setActiveWindow(sheet);
    auto* number = sheet->findChild<QLineEdit*>("invoiceNumberField");
    auto* reference = sheet->findChild<QLineEdit*>("paymentReferenceField");
    auto* date = sheet->findChild<CDateEditField*>("invoiceDateField");
    ASSERT_TRUE(number && reference && date);
    // The proposal for 2009: the year followed by a counter starting at 000001.
    EXPECT_EQ(number->text(), "2009000001");
    // Types a date as the user writes dates, then Tab to finish editing, and checks the field read
    // it back as that day.
    auto typeDate = [&](DateT day) {
        // A scratch date field formats the day, so the text follows the user's date format
        // whatever it is.
        const QString shown = [&] { CDateEditField formatter; formatter.setDateT(day); return formatter.text(); }();
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, shown);
        QTest::keyClick(date, Qt::Key_Tab);
        ASSERT_EQ(date->getDateT(), day);
    };
    typeDate(20081228);
    // The date moved into 2008, so the proposal moves to 2008's series.
    EXPECT_EQ(number->text(), "2008000001");
    // The payment reference follows the proposed number.
    EXPECT_EQ(reference->text().toStdString(), business::structuredReferenceForNumber("2008000001"));

    // A number typed by hand is not a proposal, so a later date change must not replace it.
    number->setText("2008-17");
    typeDate(20090315);
    EXPECT_EQ(number->text(), "2008-17");
    // Cancelled so nothing is booked.
    sheet->cancelClicked();
}

// Drops of a payment from another document, onto the supplier side, or of an invoice are refused;
// the genuine drag is accepted last.
TEST_F(OwnersPageTest, PaymentOfAnotherDocumentOrOfTheWrongKindIsRefused)
{
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    ASSERT_TRUE(invoiceCustomer(100.0, "2009000001"));
    const auto payment = payCustomer(50, "Part");
    // The genuine drag data of the payment, whose parts the cases below reuse.
    std::unique_ptr<QMimeData> drag(page->pair(true).mimeDataForPaymentRow(paymentRow(payment)));
    ASSERT_TRUE(drag);

    QMimeData foreign;
    // The payment's key is kept, but the document marker is replaced, so the data reads as coming
    // from another document.
    foreign.setData(kNonvisualPboardType, drag->data(kNonvisualPboardType));
    foreign.setData(business::kDocumentPboardType, "12345");
    // Both the validation and the drop itself must refuse it.
    EXPECT_FALSE(page->pair(true).validateDrop(&foreign, 0));
    EXPECT_FALSE(page->pair(true).acceptDrop(&foreign, 0));
    // The supplier pair has no invoice row at index 0 for the customer's payment.
    EXPECT_FALSE(page->pair(false).validateDrop(drag.get(), 0)) << "no supplier invoice row";
    QMimeData invoiceKey;
    // Carries an invoice's key instead of a payment's: the first invoice row's transaction when no
    // invoice is selected, else an empty key.
    invoiceKey.setData(kNonvisualPboardType,
                       QByteArray::fromStdString(page->pair(true).selectedLeftTableTransaction()
                                                     ? std::string()
                                                     : std::dynamic_pointer_cast<CDebetItem>(
                                                           page->pair(true).leftTableArrayController().arrangedObjectAt(0))
                                                           ->parentTransaction()
                                                           ->calculateKey()));
    // The document marker is the genuine one, so only the kind of object is wrong.
    invoiceKey.setData(business::kDocumentPboardType, drag->data(business::kDocumentPboardType));
    EXPECT_FALSE(page->pair(true).validateDrop(&invoiceKey, 0)) << "an invoice is no payment";
    // None of the refused drops linked the payment.
    EXPECT_FALSE(payment->mReferenceObjectId().value_or(-1) > 0);
    // The untouched drag data is still accepted on the invoice.
    EXPECT_TRUE(page->pair(true).acceptDrop(drag.get(), 0));
}

// One invoice of 1000 taken through modify, a search link, two unlinks, deletions with a question
// and a credit note, with the owed amount checked along the way.
TEST_F(OwnersPageTest, ModifiedInvoiceCreditNoteUnlinkSearchAndDeleteAgreeWithTheBooks)
{
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    const auto invoice = invoiceCustomer(1000, "2009000001");
    ASSERT_TRUE(invoice);
    EXPECT_DOUBLE_EQ(owed(), 1000.0);

    // Modified through its sheet: the invoice it was opened on is rebooked.
    selectLine(invoice, true);
    // Opens the sheet on the selected invoice.
    page->modifyInvoiceAsked(true);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    // The sheet shows the invoice's stored name.
    EXPECT_EQ(sheet->findChild<QLineEdit*>("invoiceNameField")->text(), "Work");
    sheet->findChild<QLineEdit*>("invoiceNameField")->setText("More work");
    sheet->findChild<CAmountField*>("invoiceAmountField")->setValue(1500.0);
    // The selection is cleared before OK, so the check below shows the sheet rebooks the invoice
    // it was opened on rather than whatever is selected.
    page->pair(true).leftTable()->clearSelection();
    sheet->okClicked();
    QApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(invoice->getName(), "More work");
    // The new net of 1500 is what is owed; the invoice was made without VAT.
    EXPECT_DOUBLE_EQ(owed(), 1500.0);
    ASSERT_EQ(page->pair(true).leftTableArrayController().arrangedCount(), std::size_t(1));

    // A payment naming the invoice number is found by the search sheet and linked.
    const auto payment = payCustomer(600, "Payment 2009000001");
    selectLine(payment, false);
    page->searchInvoiceForPayment(true);
    auto* search = page->searchSheet();
    ASSERT_TRUE(search && search->isVisible());
    // The invoice's date as the user writes dates, and its amount whole.
    auto* candidates = search->findChild<QTableWidget*>();
    // Processing events lets the table be filled and laid out before its columns are measured.
    QApplication::processEvents();
    // Column 0 holds the invoice's date in the user's format.
    EXPECT_EQ(candidates->item(0, 0)->text().toStdString(),
              CNSStringDateTBridge::dateTToNSString(static_cast<DateT>(*invoice->mDate())));
    const QString amount = candidates->item(0, 2)->text();
    // The right edge of the amount column, in viewport coordinates.
    const int amountRight = candidates->horizontalHeader()->sectionViewportPosition(2) +
                            candidates->horizontalHeader()->sectionSize(2);
    // The whole amount column lies within the visible area.
    EXPECT_LE(amountRight, candidates->viewport()->width()) << "the Amount column is cut";
    // The column is at least as wide as its first amount's text.
    EXPECT_GE(candidates->horizontalHeader()->sectionSize(2), candidates->fontMetrics().horizontalAdvance(amount));
    candidates->selectRow(0);
    ASSERT_EQ(search->selectedInvoiceTransactions().size(), std::size_t(1));
    search->okClicked();
    QApplication::processEvents();
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(payment->mReferenceObjectId(), invoice->getId());
    // 1500 less the 600 linked leaves 900 unaccounted for.
    EXPECT_NEAR(invoice->unaccountedForAmount().value_or(0), 900.0, 0.005);
    // After OK the sheet holds no selected candidates.
    EXPECT_TRUE(search->selectedInvoiceTransactions().empty()) << "the candidates are let go";

    // Unlinked from the payment's side, relinked, then unlinked from the invoice's side.
    selectLine(payment, false);
    // Unlinks the selected payment from its side.
    page->unlinkPaymentAsked(true);
    EXPECT_NE(payment->mReferenceObjectId().value_or(-1), invoice->getId());
    EXPECT_FALSE(invoice->hasPayments());
    auto* business = dynamic_cast<business::BusinessOfDocument*>(document->business());
    // Relinked through the business function directly, which returns a non-negative value on
    // success.
    ASSERT_GE(business::linkPaymentToInvoice(*business, *invoice, *payment), 0);
    // The page is resynchronized so the relinked state is shown before unlinking from the
    // invoice's side.
    page->synchronizeWithItemFromSuperview(nullptr);
    selectLine(invoice, true);
    // Unlinks the selected invoice's payments.
    page->unlinkPaymentsAsked();
    EXPECT_NE(payment->mReferenceObjectId().value_or(-1), invoice->getId());
    EXPECT_FALSE(invoice->hasPayments());
    // 1500 - 600 = 900 still owed.
    EXPECT_DOUBLE_EQ(owed(), 900.0) << "unlinking moves no money";

    // The deletion question's default button declines.
    constexpr AlertAnswer kDecline = AlertAnswer::Default;
    constexpr AlertAnswer kAccept = AlertAnswer::Alternate;

    // The payment is deleted only once the question is answered yes.
    const ObjectIdT paymentId = payment->getId().value_or(-1);
    // First declined, then accepted; both times exactly one question with the same number is
    // asked.
    for (auto answer : {kDecline, kAccept}) {
        environment.alerts().scriptAnswer(answer);
        const std::size_t asked = environment.alerts().numbers().size();
        selectLine(payment, false);
        page->deletePaymentAsked(true);
        ASSERT_EQ(environment.alerts().numbers().size(), asked + 1);
        EXPECT_EQ(environment.alerts().numbers().back(), 226);
        // The payment survives exactly when the answer declined.
        EXPECT_EQ(document->getTransactionForId(paymentId) != nullptr, answer == kDecline);
    }
    // With the payment gone, the whole 1500 is owed again.
    EXPECT_DOUBLE_EQ(owed(), 1500.0);

    // The credit note cancels the invoice and refers to it.
    selectLine(invoice, true);
    // The credit note is made for the selected invoice and brings what is owed to 0.
    page->makeCreditnoteAsked();
    EXPECT_DOUBLE_EQ(owed(), 0.0);
    std::shared_ptr<CTrnSItem> note;
    // Both tables are scanned for a line whose transaction is not the invoice; with the payment
    // deleted that is the credit note, and the last one found is kept.
    for (bool invoices : {true, false}) {
        auto& rows = invoices ? page->pair(true).leftTableArrayController() : page->pair(true).rightTableArrayController();
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i)
            if (auto line = std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i));
                line && line->parentTransaction() != invoice)
                note = line->parentTransaction();
    }
    ASSERT_TRUE(note);
    // The credit note refers to the invoice it cancels.
    EXPECT_EQ(note->mReferenceObjectId(), invoice->getId());

    // The invoice is deleted after the question; declining keeps it.
    const ObjectIdT invoiceId = invoice->getId().value_or(-1);
    // Same two answers as for the payment: declined keeps the invoice, accepted deletes it.
    for (auto answer : {kDecline, kAccept}) {
        environment.alerts().scriptAnswer(answer);
        const std::size_t asked = environment.alerts().numbers().size();
        selectLine(invoice, true);
        page->deleteInvoiceAsked(true);
        ASSERT_EQ(environment.alerts().numbers().size(), asked + 1);
        EXPECT_EQ(environment.alerts().numbers().back(), 226);
        EXPECT_EQ(document->getTransactionForId(invoiceId) != nullptr, answer == kDecline);
    }
    // The deleted invoice no longer has a row.
    EXPECT_EQ(rowOf(invoice, true), -1);
    // Only the credit note remains on the account: -1500.
    EXPECT_DOUBLE_EQ(owed(), -1500.0) << "the credit note stays";
}

// Registering the payment from the invoice sheet: the category popup
// proposes the settings' supplier-payments category for a supplier and the
// customer's own for a customer, and the payment is booked on the category
// chosen. An invoice that its credit note cancels offers no payment. The
// invoice and payment tables show dates in the user's date format.
TEST_F(OwnersPageTest, InvoiceSheetPaymentCategoryCancelledInvoiceAndDates)
{
    // Distinct categories for supplier and customer, so the proposal shows which setting the popup
    // used.
    const long transfer = document->get_mDefExpTUnspecifiedTransfer();
    const long income = document->get_mDefExpTUnspecifiedIncome();
    document->mPreference()->setMSupplierPaymentsCategory(transfer);
    // Set on the customer itself, not in the settings.
    owner->setCustomerPaymentCategory(income);
    arguments::CAcoWArguments supplierValues;
    supplierValues.name = "Supplier";
    supplierValues.createSupplierOpenInvoices = true;
    // A supplier with an open-invoice account of its own.
    const long supplierId = document->commandExecutor().executeCommand(26, nullptr, supplierValues);
    const auto supplier = document->getAccountOwnerItemForId(static_cast<ObjectIdT>(supplierId));
    ASSERT_TRUE(supplier);
    page->synchronizeWithItemFromSuperview(nullptr);

    // One case per owner kind: the tab, the owner and the category the popup should propose.
    struct Case {
        bool customer;
        std::shared_ptr<CAcoWItem> owner;
        long proposed;
    };
    // The supplier case comes first, then the customer.
    for (const Case& c : {Case{false, supplier, transfer}, Case{true, owner, income}}) {
        page->selectOwner(c.customer ? GXOwnerViewController::Tab::Customers : GXOwnerViewController::Tab::Suppliers,
                          c.owner.get());
        // The argument says whether the sheet is for a customer invoice.
        page->createInvoiceAsked(c.customer);
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible()) << c.customer;
        auto* category = sheet->findChild<QComboBox*>("paymentCategoryPopup");
        ASSERT_TRUE(category);
        EXPECT_TRUE(category->isEnabled());
        // The popup's item data holds the category id.
        EXPECT_EQ(category->currentData().toLongLong(), c.proposed) << c.customer;
        sheet->findChild<QLineEdit*>("invoiceNameField")->setText("Goods");
        sheet->findChild<CAmountField*>("invoiceAmountField")->setValue(200.0);
        // With this checked, OK also books the invoice's payment.
        sheet->findChild<QCheckBox*>("registerPaymentCheckbox")->setChecked(true);
        sheet->okClicked();
        QApplication::processEvents();
        EXPECT_FALSE(sheet->isVisible()) << c.customer;

        // The payment the sheet registered, booked on the proposed category.
        const auto& invoices = c.customer ? page->pair(true).leftTableArrayController()
                                          : page->pair(false).leftTableArrayController();
        std::shared_ptr<business::GXInvoice> extension;
        // Looks for the invoice named "Goods" and takes its invoice extension; the loop stops at
        // the first found.
        for (std::size_t i = 0; i < invoices.arrangedCount() && !extension; ++i)
            if (auto line = std::dynamic_pointer_cast<CDebetItem>(invoices.arrangedObjectAt(i)))
                if (auto transaction = line->parentTransaction(); transaction && transaction->getName() == "Goods")
                    extension = std::dynamic_pointer_cast<business::GXInvoice>(transaction->invoiceExtension());
        ASSERT_TRUE(extension) << c.customer;
        // The sheet registered exactly one payment for the invoice.
        ASSERT_EQ(extension->paymentTransactionIdArray().size(), 1u) << c.customer;
        const auto payment = document->getTransactionForId(static_cast<ObjectIdT>(extension->paymentTransactionIdArray()[0]));
        ASSERT_TRUE(payment);
        bool onProposed = false;
        // Any category line of the payment on the proposed category satisfies the check.
        for (const auto& line : payment->mForList()) onProposed = onProposed || line->account() == c.proposed;
        EXPECT_TRUE(onProposed) << c.customer;
    }

    // An invoice its credit note cancels is owed no more: no payment offered.
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    // A customer invoice of 300 without VAT, opened twice below.
    const auto invoice = invoiceCustomer(300, "2009000007");
    ASSERT_TRUE(invoice);
    // First opened as it is, then again after its credit note; only the second must disable the
    // payment controls.
    for (const bool cancelled : {false, true}) {
        if (cancelled) {
            selectLine(invoice, true);
            page->makeCreditnoteAsked();
        }
        selectLine(invoice, true);
        page->modifyInvoiceAsked(true);
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        // The payment checkbox and category popup are enabled only while the invoice is not
        // cancelled.
        EXPECT_EQ(sheet->findChild<QCheckBox*>("registerPaymentCheckbox")->isEnabled(), !cancelled);
        EXPECT_EQ(sheet->findChild<QComboBox*>("paymentCategoryPopup")->isEnabled(), !cancelled);
        // Cancelled so nothing is rebooked between the two openings.
        sheet->cancelClicked();
        QApplication::processEvents();
    }

    // Dates as the user writes them, not as stored numbers.
    const auto payment = payCustomer(50, "Payment");
    // One invoice row and one payment row, each checked in its own table.
    for (const auto& [transaction, invoices] : {std::pair{invoice, true}, std::pair{payment, false}}) {
        const int row = rowOf(transaction, invoices);
        ASSERT_GE(row, 0);
        QTableView* table = invoices ? page->pair(true).leftTable() : page->pair(true).rightTable();
        // The text shown in the first column.
        const QString shown = table->model()->index(row, 0).data().toString();
        // Equal to the date in the user's format, and unlike the stored number such as 20090310.
        EXPECT_EQ(shown.toStdString(), CNSStringDateTBridge::dateTToNSString(static_cast<DateT>(*transaction->mDate())));
        EXPECT_NE(shown, QString::number(*transaction->mDate()));
    }
}

// Under the customer's invoices and payments a "+" and an action button, as
// on the other pages: the "+" makes an invoice or a payment for the customer
// clicked, and the items that act on a line wait for one to be selected.
TEST_F(OwnersPageTest, InvoiceAndPaymentTablesHaveTheirPlusAndActionButton)
{
    // The customer pair's invoice and payment tables, whose actions are read below.
    auto* invoices = page->pair(true).leftTable();
    auto* payments = page->pair(true).rightTable();
    // Lists the object names of the table's enabled actions in the table's order, so a test can
    // compare exact lists.
    auto enabled = [](QTableView* table) {
        std::vector<std::string> names;
        for (QAction* item : table->actions())
            if (item->isEnabled()) names.push_back(item->objectName().toStdString());
        return names;
    };
    using Names = std::vector<std::string>;
    // With no customer chosen no action is enabled and the "+" is disabled.
    EXPECT_EQ(enabled(invoices), Names{}) << "no customer chosen";
    EXPECT_FALSE(page->addLineButton(true, true)->isEnabled());

    QTableView* customers = page->ownerTable(GXOwnerViewController::Tab::Customers);
    const auto row = page->ownerController(GXOwnerViewController::Tab::Customers).arrangedRowOf(owner.get());
    ASSERT_TRUE(row);
    // Clicks the customer's row in the first column, as a person chooses a customer.
    QTest::mouseClick(customers->viewport(), Qt::LeftButton, {},
                      customers->visualRect(customers->model()->index(int(*row), 0)).center());
    // Only the making actions are enabled while no line is selected.
    EXPECT_EQ(enabled(invoices), Names{"OWNERSNEWINVOICE"});
    EXPECT_EQ(enabled(payments), Names{"OWNERSNEWPAYMENT"});

    QPushButton* addInvoice = page->addLineButton(true, true);
    ASSERT_TRUE(addInvoice && addInvoice->isVisible() && addInvoice->isEnabled());
    // The "+" opens a new invoice sheet for the customer clicked.
    QTest::mouseClick(addInvoice, Qt::LeftButton);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    sheet->findChild<QLineEdit*>("invoiceNameField")->setText("Windows");
    sheet->findChild<CAmountField*>("invoiceAmountField")->setValue(400.0);
    // OK is clicked with the mouse so the sheet reads its fields as typed; the failure message
    // lists any alert numbers raised.
    QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    ASSERT_EQ(page->pair(true).leftTableArrayController().arrangedCount(), std::size_t(1));
    // Booking does not select the new invoice, so the line actions stay disabled.
    EXPECT_EQ(enabled(invoices), Names{"OWNERSNEWINVOICE"}) << "the new invoice is not selected yet";

    QTest::mouseClick(invoices->viewport(), Qt::LeftButton, {},
                      invoices->visualRect(invoices->model()->index(0, 1)).center());
    // With a line selected, the line actions join, in this order.
    EXPECT_EQ(enabled(invoices), (Names{"OWNERSNEWINVOICE", "OWNERSMODIFYINVOICE", "OWNERSDELETEINVOICE",
                                        "OWNERSCREDITNOTE", "OWNERSUNLINKPAYMENTS"}));
    TableActionButton* action = page->lineActionButton(true, true);
    ASSERT_TRUE(action && action->isVisible());
    // Lets the action button's menu update its items as when it opens.
    emit action->actionMenu()->aboutToShow();
    QAction* modify = nullptr;
    for (QAction* item : action->actionMenu()->actions())
        if (item->objectName() == QLatin1String("OWNERSMODIFYINVOICE")) modify = item;
    ASSERT_TRUE(modify && modify->isEnabled());
    modify->trigger();
    // The modify action opens the same sheet on the selected invoice.
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->findChild<QLineEdit*>("invoiceNameField")->text(), "Windows");
    sheet->cancelClicked();

    // The payment table has its own "+" and action button, both visible.
    QPushButton* addPayment = page->addLineButton(true, false);
    ASSERT_TRUE(addPayment && addPayment->isVisible() && page->lineActionButton(true, false)->isVisible());
    QTest::mouseClick(addPayment, Qt::LeftButton);
    // The payment "+" opens the payment sheet.
    ASSERT_TRUE(page->paymentSheet() && page->paymentSheet()->isVisible());
    page->paymentSheet()->cancelClicked();
}

// "Find Its Invoices…" on a payment that names no invoice says so: the
// item never seems to do nothing.
TEST_F(OwnersPageTest, FindingInvoicesForAPaymentThatNamesNoneSaysSo)
{
    // A payment whose name holds no invoice number, next to an invoice that could be found.
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    ASSERT_TRUE(invoiceCustomer(1000, "2009000001"));
    const auto payment = payCustomer(600, "Cash at the counter");
    selectLine(payment, false);
    TableActionButton* action = page->lineActionButton(true, false);
    ASSERT_TRUE(action && action->isVisible());
    // Brings the payment table's action menu up to date before the item is looked up.
    emit action->actionMenu()->aboutToShow();
    QAction* find = nullptr;
    for (QAction* item : action->actionMenu()->actions())
        if (item->objectName() == QLatin1String("OWNERSFINDINVOICES")) find = item;
    // The item is enabled for a selected payment even though nothing will be found.
    ASSERT_TRUE(find && find->isEnabled());
    const std::size_t before = environment.alerts().records().size();
    find->trigger();
    QApplication::processEvents();
    // No search sheet opens.
    EXPECT_FALSE(page->searchSheet() && page->searchSheet()->isVisible());
    // Exactly one alert is added, informational, and it quotes the payment's name in curly quotes.
    ASSERT_EQ(environment.alerts().records().size(), before + 1);
    const auto& told = environment.alerts().records().back();
    EXPECT_EQ(told.kind, RecordingAlertPresenter::Kind::Info);
    EXPECT_NE(told.alert.message.find("“Cash at the counter”"), std::string::npos) << told.alert.message;
    // The payment stays unlinked.
    EXPECT_EQ(payment->mReferenceObjectId().value_or(-1) > 0, false);
}

// Make Credit Note on an invoice its credit note already cancels is refused
// with a message: a second one would cancel its VAT twice.
TEST_F(OwnersPageTest, ASecondCreditNoteForTheSameInvoiceIsRefused)
{
    // A 20% rate, so the invoice's VAT can be traced on its category.
    const long rate = addRate("Twenty", 20.0);
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    arguments::InvoiceArguments values;
    values.invoiceName = "Work";
    values.thirdPartyId = customerId;
    values.invoiceNumber = "2009000001";
    values.invoiceDate = 20090310;
    values.dueDate = 20090409;
    values.amountWithoutVAT = 100.0;
    // The new rate becomes the invoice's first VAT rate.
    values.firstVATRateId = rate;
    const auto invoice = document->getTransactionForId(
        static_cast<ObjectIdT>(document->commandExecutor().executeCommand(38, nullptr, values)));
    ASSERT_TRUE(invoice);
    page->synchronizeWithItemFromSuperview(nullptr);
    // The category on which the rate books VAT invoiced but not yet received.
    const long VATCategory = *businessOf().businessArrays().VATRateArray.front()->categoryInvoicedNotYetReceived();
    // Sums that category over the category lines of every transaction, rounded to cents.
    auto VATInvoiced = [&] {
        double sum = 0;
        for (const auto& transaction : document->mTransactionArray())
            for (const auto& line : transaction->mForList())
                if (line->account() == VATCategory) sum += line->getLocalAmount().value_or(0);
        return std::round(sum * 100) / 100;
    };
    // 100 net at 20% books 20 of VAT.
    EXPECT_DOUBLE_EQ(VATInvoiced(), 20.0);
    const std::size_t transactions = document->mTransactionArray().size();

    // Chosen through a click and the menu, as a person does.
    clickLine(invoice, true);
    ASSERT_TRUE(chooseLineAction(true, "OWNERSCREDITNOTE"));
    // The credit note brings the VAT on that category back to 0 and adds exactly one transaction.
    EXPECT_DOUBLE_EQ(VATInvoiced(), 0.0) << "the credit note cancels the invoice's VAT";
    ASSERT_EQ(document->mTransactionArray().size(), transactions + 1);

    // Cleared so the only alert checked is the refusal.
    environment.alerts().clear();
    clickLine(invoice, true);
    ASSERT_TRUE(chooseLineAction(true, "OWNERSCREDITNOTE"));
    // Exactly one alert, and no transaction or VAT changes with it.
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{563});
    EXPECT_EQ(document->mTransactionArray().size(), transactions + 1) << "no second credit note";
    EXPECT_DOUBLE_EQ(VATInvoiced(), 0.0);
    // The credit note already cancelled the whole invoice.
    EXPECT_DOUBLE_EQ(owed(), 0.0);
}

// An invoice of 2,500 + 20 % VAT = 3,000 paid with 3,500. Worked by hand:
// linked, the payment settles 3,000 of it: it releases the invoice's whole
// 500 of VAT and no more, and keeps 2,500 + the 500 paid beyond = 3,000 on
// its own category; the person is told that it is larger than the invoice.
// Split 3,000 / 500, the linked 3,000 carries 2,500 and -500 of VAT, the
// unlinked 500 only 500 on the payment's category, no VAT.
TEST_F(OwnersPageTest, AnOverpaymentReleasesOnlyTheInvoicesVATAndItsSplitCarriesNone)
{
    // The header's worked figures use this 20% rate.
    const long rate = addRate("Twenty", 20.0);
    const long VATCategory = *businessOf().businessArrays().VATRateArray.front()->categoryInvoicedNotYetReceived();
    // The payment's own category, where payCustomer books it.
    const long income = document->get_mDefExpTUnspecifiedIncome();
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    arguments::InvoiceArguments values;
    values.invoiceName = "Kitchen";
    values.thirdPartyId = customerId;
    values.invoiceNumber = "2009000001";
    values.invoiceDate = 20090310;
    values.dueDate = 20090409;
    values.amountWithoutVAT = 2500.0;
    values.firstVATRateId = rate;
    const auto invoice = document->getTransactionForId(
        static_cast<ObjectIdT>(document->commandExecutor().executeCommand(38, nullptr, values)));
    ASSERT_TRUE(invoice);
    // 2500 net plus 20% VAT is 3000.
    EXPECT_NEAR(invoice->mTotalAmount().value_or(0), 3000.0, 0.005);
    const auto payment = payCustomer(3500, "Kitchen paid");
    ASSERT_TRUE(payment);

    // Cleared so the only alert counted is the one the link gives.
    environment.alerts().clear();
    std::unique_ptr<QMimeData> drag(page->pair(true).mimeDataForPaymentRow(paymentRow(payment)));
    ASSERT_TRUE(drag);
    // Dropped on the invoice's own row, which rowOf finds.
    ASSERT_TRUE(page->pair(true).acceptDrop(drag.get(), rowOf(invoice, true)));
    EXPECT_EQ(payment->mReferenceObjectId(), invoice->getId());
    // The category lines after linking match the worked figures in the header.
    EXPECT_EQ(categoriesOf(payment), (std::map<long, double>{{income, 3000.0}, {VATCategory, -500.0}}));
    ASSERT_EQ(environment.alerts().records().size(), 1u);
    EXPECT_EQ(environment.alerts().records()[0].kind, RecordingAlertPresenter::Kind::Info);
    // The message names the 500.00 paid beyond the invoice's 3000.
    EXPECT_NE(environment.alerts().records()[0].alert.message.find("500.00"), std::string::npos)
        << environment.alerts().records()[0].alert.message;

    selectLine(payment, false);
    // Split through the payment table's menu.
    ASSERT_TRUE(chooseLineAction(false, "OWNERSSPLITPAYMENT"));
    auto* split = page->splitSheet();
    ASSERT_TRUE(split && split->isVisible());
    // 3000 typed is what the payment keeps.
    typeSplitAmountAndOk(split, "3000");
    ASSERT_FALSE(split->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    EXPECT_NEAR(payment->mTotalAmount().value_or(0), 3000.0, 0.005);
    // The part kept carries the VAT release; its income line drops from 3000 to 2500.
    EXPECT_EQ(categoriesOf(payment), (std::map<long, double>{{income, 2500.0}, {VATCategory, -500.0}}));
    std::shared_ptr<CTrnSItem> leftover;
    // The transaction of type 6 other than the payment is taken as the split's new payment; the
    // last such one wins.
    for (const auto& transaction : document->mTransactionArray())
        if (transaction != payment && transaction->mTransactionType() == 6) leftover = transaction;
    ASSERT_TRUE(leftover);
    EXPECT_NEAR(leftover->mTotalAmount().value_or(0), 500.0, 0.005);
    // The new part is not linked to the invoice.
    EXPECT_FALSE(leftover->mReferenceObjectId().value_or(-1) > 0);
    // It carries only 500 on the income category and no VAT.
    EXPECT_EQ(categoriesOf(leftover), (std::map<long, double>{{income, 500.0}}));
}

// A negative net amount is refused in the sheet, naming the field: a credit
// note is the way to reduce an invoice. Nothing is booked.
TEST_F(OwnersPageTest, ANegativeInvoiceIsRefused)
{
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    // The invoice table's "+" opens the sheet for the selected customer.
    QTest::mouseClick(page->addLineButton(true, true), Qt::LeftButton);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    QTest::keyClicks(sheet->findChild<QLineEdit*>("invoiceNameField"), "Refund");
    auto* amount = sheet->findChild<CAmountField*>("invoiceAmountField");
    amount->setFocus();
    amount->selectAll();
    // The minus sign is typed as a person would type it, into the emptied field.
    QTest::keyClicks(amount, "-100");
    environment.alerts().clear();
    // The count before OK shows nothing was booked.
    const std::size_t transactions = document->mTransactionArray().size();
    QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());
    // Exactly one alert, and its message names the refused field.
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{560});
    EXPECT_NE(environment.alerts().records().back().alert.message.find("amount without VAT"), std::string::npos);
    EXPECT_EQ(document->mTransactionArray().size(), transactions);
    // Cancelled to close the sheet the refusal kept open.
    sheet->cancelClicked();
}

// An invoice may be dated in every year the books hold, as a transaction
// may; its due date, filled in from the payment period, stays within them
// (31 December 9999 at the latest). A date missing at OK is told by the
// field's name and the books' years.
TEST_F(OwnersPageTest, AnInvoiceTakesEveryYearTheBooksHoldAndNamesTheDateItLacks)
{
    // Each case opens a new invoice sheet, types its date, optionally empties the due date, and
    // clicks OK.
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    const struct {
        DateT invoiceDate;
        // The cases show the due date 30 days after the invoice date, e.g. 11 December 1980 gives
        // 10 January 1981, and the last day of 9999 stays as it is.
        bool dueCleared;   // the due date field emptied before OK
        // A nonzero value is the only alert number expected on OK, and then nothing is booked.
        long told;         // 0: booked
        DateT due;         // the due date booked
    } cases[] = {
        {15830101, false, 0, 15830131},  {17000714, false, 0, 17000813}, {19801211, false, 0, 19810110},
        {30001213, false, 0, 30010112},  {99991231, false, 0, 99991231}, {20090310, true, 592, 0},
        {0, false, 591, 0},
    };
    // Counts the sheets, so each invoice gets a name of its own to be found by.
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invoiceDate);
        page->createInvoiceAsked(true);
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        // Keys and the Tab need the sheet to be the active window.
        QApplication::setActiveWindow(sheet);
        const std::string name = "Goods " + std::to_string(++made);
        QTest::keyClicks(sheet->findChild<QLineEdit*>("invoiceNameField"), QString::fromStdString(name));
        sheet->findChild<CAmountField*>("invoiceAmountField")->setValue(200.0);
        auto* date = sheet->findChild<CDateEditField*>("invoiceDateField");
        auto* due = sheet->findChild<CDateEditField*>("dueDateField");
        ASSERT_TRUE(date && due);
        // The invoice date as the user writes dates.
        const QString shown = [&] { CDateEditField formatter; formatter.setDateT(c.invoiceDate); return formatter.text(); }();
        date->setFocus();
        date->selectAll();
        // The field is emptied first; for the case of 0 nothing is typed, so the field stays
        // empty.
        QTest::keyClick(date, Qt::Key_Delete);
        if (c.invoiceDate) QTest::keyClicks(date, shown);
        // Tab finishes editing, which fills in the due date from the date typed.
        QTest::keyClick(date, Qt::Key_Tab);
        // Emptied after the Tab, so the filled-in due date is gone at OK.
        if (c.dueCleared) due->clear();
        // Cleared so only the alerts of this OK are checked.
        environment.alerts().clear();
        const std::size_t transactions = document->mTransactionArray().size();
        QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        QApplication::processEvents();
        if (c.told) {
            EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{c.told});
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(document->mTransactionArray().size(), transactions);
            // Cancelled before the next case; continue skips the booking checks.
            sheet->cancelClicked();
            QApplication::processEvents();
            continue;
        }
        EXPECT_TRUE(environment.alerts().numbers().empty());
        EXPECT_FALSE(sheet->isVisible());
        std::shared_ptr<CTrnSItem> booked;
        for (const auto& transaction : document->mTransactionArray())
            if (transaction->getName() == name) booked = transaction;
        ASSERT_TRUE(booked);
        // Stored as the date typed, even in years far from the present.
        EXPECT_EQ(booked->mDate(), std::optional<long>(c.invoiceDate));
        const auto extension = std::dynamic_pointer_cast<business::GXInvoice>(booked->invoiceExtension());
        ASSERT_TRUE(extension);
        // The due date booked, from the extension.
        EXPECT_EQ(extension->dueDate(), std::optional<long>(c.due));
    }
}

// 2.50 at 19 % is 0.475 of VAT: the sheet shows and books 0.48, rounded as
// a person rounds VAT (an exact half away from zero). An invoice that holds
// 0.47 from before (books that rounded its half toward zero) keeps it when
// okayed unchanged, and its credit note cancels those 0.47.
TEST_F(OwnersPageTest, HalfACentOfVATRoundsUpAndABookedFigureStays)
{
    // The 19% rate becomes the first of the business arrays, where the VAT category is read.
    addRate("Nineteen", 19.0);
    const long VATCategory = *businessOf().businessArrays().VATRateArray.front()->categoryInvoicedNotYetReceived();
    // Each line's foreign amount rounded to cents, in the order from, to, categories.
    auto linesOf = [](const std::shared_ptr<CTrnSItem>& invoice) {
        std::vector<double> amounts;
        for (const LineItemArray& lines : {invoice->mFromList(), invoice->mToList(), invoice->mForList()})
            for (const auto& line : lines)
                amounts.push_back(std::round(line->getForeignAmount().value_or(0) * 100) / 100);
        return amounts;
    };
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    page->createInvoiceAsked(true);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    QTest::keyClicks(sheet->findChild<QLineEdit*>("invoiceNameField"), "Stamps");
    auto* popup = sheet->findChild<QComboBox*>("VATRate1Popup");
    // Chooses the rate by its shown name.
    popup->setCurrentIndex(popup->findText("Nineteen"));
    auto* amount = sheet->findChild<CAmountField*>("invoiceAmountField");
    amount->setFocus();
    amount->selectAll();
    // 2.50 at 19% is 0.475 of VAT, the half the test is about.
    QTest::keyClicks(amount, "2.50");
    // Leaving the field is what a person does; the sheet figures on editing finished.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::keyClick(amount, Qt::Key_Tab);
    // The half is rounded away from zero: 0.48, and 2.50 + 0.48 = 2.98.
    EXPECT_EQ(sheet->findChild<QLineEdit*>("VAT1AmountField")->text(), "0.48");
    EXPECT_EQ(sheet->findChild<QLineEdit*>("TotalAmountField")->text(), "2.98");
    QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    std::shared_ptr<CTrnSItem> invoice;
    for (const auto& transaction : document->mTransactionArray())
        if (transaction->getName() == "Stamps") invoice = transaction;
    ASSERT_TRUE(invoice);
    // From: net, VAT; to: the total; categories: VAT, net.
    EXPECT_EQ(linesOf(invoice), (std::vector<double>{2.50, 0.48, 2.98, 0.48, 2.50}));
    // The total booked is what is owed.
    EXPECT_NEAR(owed(), 2.98, 1e-9);

    // As books written before hold it: 0.47 of VAT, 2.97 in all.
    auto* booked = dynamic_cast<CTransaction*>(invoice->getSourceItem());
    // The stored transaction is unlinked while its figures are changed, then linked again.
    ASSERT_TRUE(booked && booked->Unlink());
    for (const LineItemArray& lines : {invoice->mFromList(), invoice->mToList(), invoice->mForList()})
        for (const auto& line : lines) {
            auto* source = dynamic_cast<CDebit*>(line->getSourceItem());
            // The line's amount in cents, so 0.48 gives 48 and 2.98 gives 298.
            const double figure = std::round(line->getForeignAmount().value_or(0) * 100);
            // Only the VAT and total lines are rewritten; the net of 2.50 (250 cents) matches
            // neither figure.
            if (source && (figure == 48 || figure == 298))
                source->Put_mAmounts(figure == 48 ? 0.47 : 2.97, figure == 48 ? 0.47 : 2.97);
        }
    // The transaction's total follows its lines: 2.50 + 0.47.
    booked->Put_mTotalAmount(2.97);
    ASSERT_TRUE(booked->Link());
    const std::vector<double> before = linesOf(invoice);
    // The lines now read as books that rounded the half toward zero.
    ASSERT_EQ(before, (std::vector<double>{2.50, 0.47, 2.97, 0.47, 2.50}));

    // Shown on the page again before the invoice is selected and opened.
    page->synchronizeWithItemFromSuperview(nullptr);
    selectLine(invoice, true);
    page->modifyInvoiceAsked(true);
    sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    // OK with nothing changed must not recompute the VAT.
    QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    // The 0.47 and 2.97 stay.
    EXPECT_EQ(linesOf(invoice), before);
    EXPECT_NEAR(invoice->mTotalAmount().value_or(0), 2.97, 1e-9);

    selectLine(invoice, true);
    // The credit note is made from the booked figures.
    ASSERT_TRUE(chooseLineAction(true, "OWNERSCREDITNOTE"));
    double VATInvoiced = 0;
    std::shared_ptr<CTrnSItem> note;
    for (const auto& transaction : document->mTransactionArray()) {
        // The credit note is the transaction other than the invoice that refers to it.
        if (transaction != invoice && transaction->mReferenceObjectId() == long(invoice->getId().value_or(0))) note = transaction;
        // VAT is summed over every transaction's category lines on the VAT category.
        for (const auto& line : transaction->mForList())
            if (line->account() == VATCategory) VATInvoiced += line->getLocalAmount().value_or(0);
    }
    ASSERT_TRUE(note);
    // The note takes back 2.97: 2.50 and 0.47 reversed.
    EXPECT_EQ(linesOf(note), (std::vector<double>{2.97, 2.50, 0.47, -0.47, -2.50}));
    // 0.47 invoiced less 0.47 credited leaves no VAT.
    EXPECT_NEAR(VATInvoiced, 0.0, 1e-9);
}

// Find Its Invoices > OK with no invoice chosen says so and keeps the sheet
// open; nothing is linked.
TEST_F(OwnersPageTest, FindItsInvoicesWithNothingChosenSaysSo)
{
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    const auto invoice = invoiceCustomer(1000, "2009000001");
    // The name quotes the invoice number, so the search sheet opens with a candidate.
    const auto payment = payCustomer(600, "Payment 2009000001");
    clickLine(payment, false);
    // Opened through the payment table's menu.
    ASSERT_TRUE(chooseLineAction(false, "OWNERSFINDINVOICES"));
    auto* search = page->searchSheet();
    ASSERT_TRUE(search && search->isVisible());
    // Cleared so the only alert checked is the one OK raises.
    environment.alerts().clear();
    QTest::mouseClick(search->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(search->isVisible());
    // Exactly one alert, and the sheet stays open.
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{564});
    EXPECT_FALSE(payment->mReferenceObjectId().value_or(-1) > 0);
    // Closed by hand since the refusal kept it open.
    search->cancelClicked();
}

// Every field the invoice sheet shows in modify mode is what is stored, and
// OK unchanged stores the same: the payment reference a later payment
// quotes among them, and no reference where the invoice had none (it became
// an empty one).
TEST_F(OwnersPageTest, ModifyingAnInvoiceAndPressingOKUnchangedKeepsEveryField)
{
    const long twenty = addRate("Twenty", 20.0);
    const long six = addRate("Six", 6.0);
    // What is compared before and after the sheet; the defaulted == compares every field, so a
    // changed or added reference also counts.
    struct Snapshot {
        std::string name, number, description;
        std::optional<std::string> reference;
        long date = 0, due = 0;
        double total = 0;
        std::vector<std::pair<long, double>> lines;
        bool operator==(const Snapshot&) const = default;
    };
    // A missing document reference counts as empty, a missing date as 0; the due date is read from
    // the invoice extension when it has one.
    auto snapshot = [&](const std::shared_ptr<CTrnSItem>& invoice) {
        Snapshot taken{invoice->getName(), invoice->mDocumentRef().value_or(""), invoice->mDescription(),
                       invoice->paymentReference(), invoice->mDate().value_or(0), 0,
                       invoice->mTotalAmount().value_or(0), {}};
        if (auto extension = std::dynamic_pointer_cast<business::GXInvoice>(invoice->invoiceExtension()))
            taken.due = extension->dueDate().value_or(0);
        for (const LineItemArray& lines : {invoice->mFromList(), invoice->mToList(), invoice->mForList()})
            for (const auto& line : lines)
                taken.lines.emplace_back(line->account().value_or(0), line->getLocalAmount().value_or(0));
        // Lines are sorted, so only what is booked counts and not the order the sheet writes them
        // in.
        std::sort(taken.lines.begin(), taken.lines.end());
        return taken;
    };
    arguments::CAcoWArguments supplierValues;
    supplierValues.name = "Supplier";
    supplierValues.createSupplierOpenInvoices = true;
    // A supplier, so both owner kinds are checked.
    const long supplierId = document->commandExecutor().executeCommand(26, nullptr, supplierValues);
    page->synchronizeWithItemFromSuperview(nullptr);
    // Each owner kind with and without a payment reference.
    for (const auto& [customer, withReference] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
        SCOPED_TRACE(withReference ? "with a payment reference" : "without a payment reference");
        arguments::InvoiceArguments values;
        values.invoiceName = "Full invoice";
        values.thirdPartyId = customer ? long(customerId) : supplierId;
        values.invoiceNumber = "2009000042";
        values.invoiceDescription = "Every field set";
        // Set only in the cases with a reference, so the others hold none.
        if (withReference) values.paymentReference = business::structuredReferenceForNumber("2009000042");
        values.invoiceDate = 20090310;
        values.dueDate = 20090425;
        values.amountWithoutVAT = 1234.56;
        values.firstVATRateId = twenty;
        // Two rates, so both VAT lines are checked.
        values.secondVATRateId = six;
        const auto invoice = document->getTransactionForId(
            static_cast<ObjectIdT>(document->commandExecutor().executeCommand(customer ? 38 : 41, nullptr, values)));
        ASSERT_TRUE(invoice);
        const Snapshot before = snapshot(invoice);
        // The invoice holds a reference exactly in the cases that set one.
        ASSERT_EQ(before.reference.has_value(), withReference);
        const auto owner = document->getAccountOwnerItemForId(static_cast<ObjectIdT>(*values.thirdPartyId));
        page->selectOwner(customer ? GXOwnerViewController::Tab::Customers : GXOwnerViewController::Tab::Suppliers,
                          owner.get());
        page->synchronizeWithItemFromSuperview(nullptr);
        auto& rows = page->pair(customer).leftTableArrayController();
        // Selects the invoice's row in the pair of its owner kind.
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i)
            if (std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i))->parentTransaction() == invoice)
                page->pair(customer).leftTable()->selectRow(int(i));
        page->modifyInvoiceAsked(customer);
        auto* sheet = page->invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        // The field shows the stored reference, or nothing when there is none.
        EXPECT_EQ(sheet->findChild<QLineEdit*>("paymentReferenceField")->text().toStdString(),
                  before.reference.value_or(""));
        QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        // OK unchanged stores everything as before.
        EXPECT_EQ(snapshot(invoice), before) << (customer ? "customer" : "supplier");
    }
}

// A booking made by hand onto the customer's open-invoice account shows
// among its invoices; opened from there it goes to the transaction sheet,
// and the invoice sheet never books it again as an invoice.
TEST_F(OwnersPageTest, ABookingAmongTheInvoicesOpensInTheTransactionSheet)
{
    // Records the transaction the document hands to the transaction sheet.
    struct AskedSheets : DocumentSheets {
        std::shared_ptr<CTrnSItem> asked;
        void askTransactionInput(const std::shared_ptr<CTrnSItem>& transaction, CNonVisual*, CNonVisual*, CNonVisual*,
                                 int, int, bool) override
        {
            asked = transaction;
        }
    } sheets;
    // The document now sends transaction-sheet requests to the recorder.
    document->setSheets(&sheets);
    const auto own = static_cast<ObjectIdT>(book_defaults::ownPropertyAccount(document->accounting()));
    const auto receivable = static_cast<ObjectIdT>(owner->openDebitInvoiceAccount().value_or(0));
    arguments::CTransactionArguments values;
    // A booking from the own-property account onto the customer's open-invoice account, made as
    // the transaction sheet makes one.
    values.mTransactionDictionary = sheetTransactionDictionary(
        *document, own, receivable, static_cast<ObjectIdT>(document->get_mDefExpTUnspecifiedExpense()), 120.0,
        20090301, "By hand");
    document->commandExecutor().executeCommand(23, nullptr, values);
    std::shared_ptr<CTrnSItem> booking;
    for (const auto& transaction : document->mTransactionArray())
        if (transaction->getName() == "By hand") booking = transaction;
    ASSERT_TRUE(booking);
    // Its type is kept to check that opening it does not turn it into an invoice.
    const int type = booking->mTransactionType();

    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    page->synchronizeWithItemFromSuperview(nullptr);
    auto& rows = page->pair(true).leftTableArrayController();
    for (std::size_t i = 0; i < rows.arrangedCount(); ++i)
        if (std::dynamic_pointer_cast<CDebetItem>(rows.arrangedObjectAt(i))->parentTransaction() == booking)
            page->pair(true).leftTable()->selectRow(int(i));
    // The page takes the booking as the selected invoice.
    ASSERT_EQ(page->selectedInvoiceTransaction(true), booking);
    page->modifyInvoiceAsked(true);

    // Modify went to the transaction sheet with the booking.
    EXPECT_EQ(sheets.asked, booking);
    // No invoice sheet was opened.
    EXPECT_FALSE(page->invoiceSheet() && page->invoiceSheet()->isVisible());
    EXPECT_EQ(booking->mTransactionType(), type);
    // Reset before the local recorder goes out of scope.
    document->setSheets(nullptr);
}

TEST_F(OwnersPageTest, MenuAndToolbarItemsFollowTheFocusedTableAndItsSelection)
{
    using Tab = GXOwnerViewController::Tab;
    // Links the customer to the card's person by command with the card's identifier.
    ASSERT_EQ(document->commandExecutor().executeCommand(
                  27, owner, [] { arguments::CAcoWArguments a; a.UID = "PEETERS-0001-CONTACT"; return a; }()),
              1);
    arguments::CAcoWArguments plain;
    plain.name = "Unlinked supplier";
    plain.createSupplierOpenInvoices = true;
    // A supplier with no linked person.
    const auto supplier = document->getAccountOwnerItemForId(document->commandExecutor().executeCommand(26, nullptr, plain));
    page->synchronizeWithItemFromSuperview(nullptr);
    // A table that is not an owner table, given focus in the "focus elsewhere" case.
    auto* elsewhere = page->pair(true).leftTable();

    // Per case: the tab, where focus is, the owner selected, whether the customer has been
    // invoiced by then, and the expected enabled states.
    struct Case {
        const char* name;
        Tab tab;
        bool focusOwnerTable;
        std::shared_ptr<CAcoWItem> selected;
        bool invoiced;
        // 1100, 1104, 1114, 1119, 1120; toolbar 1104 and 1114
        std::array<bool, 5> menu;
        bool toolbarEdit;
    };
    const Case cases[] = {
        {"linked customer selected", Tab::Customers, true, owner, false, {true, true, true, true, true}, true},
        {"invoiced customer cannot go", Tab::Customers, true, owner, true, {true, false, true, true, true}, true},
        {"unlinked supplier", Tab::Suppliers, true, supplier, true, {true, true, true, true, false}, true},
        {"nothing selected", Tab::Customers, true, nullptr, true, {true, false, false, false, false}, true},
        {"owners, nothing selected", Tab::Owners, true, nullptr, true, {true, false, false, false, false}, false},
        {"owners, linked owner", Tab::Owners, true, owner, true, {true, false, true, true, true}, true},
        {"focus elsewhere", Tab::Customers, false, nullptr, true, {true, false, true, true, true}, true},
    };
    // The menu tags checked, in the order of each case's menu entries.
    const int tags[5] = {1100, 1104, 1114, 1119, 1120};
    // The invoice is made once, before the first case that needs it, and stays for the rest.
    bool invoiced = false;
    for (const Case& c : cases) {
        if (c.invoiced && !invoiced) {
            page->selectOwner(Tab::Customers, owner.get());
            ASSERT_TRUE(invoiceCustomer(100, "2009000001"));
            invoiced = true;
        }
        // Each tab has its own sub-page.
        page->selectSubPage(fourCC(c.tab == Tab::Owners ? "AcoW" : c.tab == Tab::Customers ? "CusT" : "SupL"));
        page->selectOwner(c.tab, c.selected.get());
        QWidget* focus = c.focusOwnerTable ? page->ownerTable(c.tab) : elsewhere;
        // Focus decides which table the items follow.
        focus->setFocus();
        QApplication::processEvents();
        // The focus must have moved before the items are checked.
        ASSERT_TRUE(focus->hasFocus()) << c.name;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(page->validateMenuItem(tags[i]).enabled, c.menu[i]) << c.name << " " << tags[i];
        // This item is enabled in every case.
        EXPECT_TRUE(page->validateMenuItem(1207).enabled) << c.name;
        for (int tag : {1104, 1114})
            EXPECT_EQ(page->validateToolbarItem(CommandSender::toolbarItem("", tag)), c.toolbarEdit) << c.name << " " << tag;
        // This toolbar item is disabled in every case, and the search item is enabled in every
        // case.
        EXPECT_FALSE(page->validateToolbarItem(CommandSender::toolbarItem("", 1121))) << c.name;
        EXPECT_TRUE(page->validateToolbarItem(CommandSender::toolbarItem("V2Search", 0))) << c.name;
    }
}

TEST_F(OwnersPageTest, MenuCommandsReachTheOwnerOfTheSelectedTab)
{
    // The recording window receives the owner operations the menu commands ask for.
    OwnerSheetsWindow sheets(*document);
    page->setDocument(&sheets);
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    // The two menu commands, in this order, give exactly two recorded calls.
    page->executeMenuCommand(1114, CommandSender::menuItem(1114));
    page->executeMenuCommand(1100, CommandSender::menuItem(1100));
    ASSERT_EQ(sheets.calls.size(), std::size_t(2));
    EXPECT_EQ(sheets.calls[0].first, "modifyObject");
    // Asked for the owner selected on the customers tab.
    EXPECT_EQ(sheets.calls[0].second, owner);
    EXPECT_EQ(sheets.calls[1].first, "newAccountOwner");
    EXPECT_EQ(sheets.newOwnerTag, 1101) << "the menu's New opens the plain owner sheet";

    // On the owner table a linked owner's card opens; an owner of no person gets the sheet.
    ASSERT_EQ(document->commandExecutor().executeCommand(
                  27, owner, [] { arguments::CAcoWArguments a; a.UID = "PEETERS-0001-CONTACT"; return a; }()),
              1);
    std::vector<std::filesystem::path> opened;
    // The card opener records each path and reports success, so no application is started.
    page->setCardOpener([&](const std::filesystem::path& file) { opened.push_back(file); return true; });
    page->selectSubPage(fourCC("AcoW"));
    page->synchronizeWithItemFromSuperview(nullptr);
    page->selectOwner(GXOwnerViewController::Tab::Owners, owner.get());
    // The linked owner's card is opened instead of the owner sheet.
    page->modifyOwnerInContactsAsked();
    ASSERT_EQ(opened.size(), std::size_t(1));
    // The path is the card copied into the contacts folder.
    EXPECT_EQ(opened[0], contactsFolder() / "peeters.vcf");
    std::shared_ptr<CAcoWItem> me;
    // The document's other owner, linked to no person.
    for (const auto& other : document->mOwnerArray())
        if (other != owner) me = other;
    ASSERT_TRUE(me && me != owner);
    page->selectOwner(GXOwnerViewController::Tab::Owners, me.get());
    // For an owner without a person no card is opened; the owner sheet is asked for instead.
    page->modifyOwnerInContactsAsked();
    EXPECT_EQ(opened.size(), std::size_t(1));
    ASSERT_EQ(sheets.calls.size(), std::size_t(3));
    EXPECT_EQ(sheets.calls[2].first, "modifyObject");
    EXPECT_EQ(sheets.calls[2].second, me);
    page->selectSubPage(fourCC("CusT"));
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());

    // Delete goes through the document's deletion of the owner, which asks
    // first and takes the owner's invoice accounts with it.
    const std::vector<std::optional<long>> accounts = {owner->openDebitInvoiceAccount(), owner->debitorAccount()};
    environment.alerts().clear();
    // The scripted answer accepts the deletion question.
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    page->executeMenuCommand(1104, CommandSender::menuItem(1104));
    // Exactly one question with the deletion alert's number is asked.
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{226});
    EXPECT_EQ(document->getAccountOwnerItemForId(customerId), nullptr);
    for (const std::optional<long>& account : accounts) {
        // Both accounts existed before the deletion.
        ASSERT_TRUE(account && *account > 0);
        EXPECT_EQ(document->getAccountItemForId(static_cast<ObjectIdT>(*account)), nullptr) << *account;
    }
    // The customers table no longer shows the owner.
    EXPECT_EQ(page->ownerController(GXOwnerViewController::Tab::Customers).arrangedCount(), std::size_t(0));
    // Reset before the local recording window goes out of scope.
    page->setDocument(nullptr);
}

TEST_F(OwnersPageTest, ChangedCardReachesTheLinkedOwnerAfterTheDelay)
{
    // Links the owner to the card, so the synchronizer follows that person.
    ASSERT_EQ(document->commandExecutor().executeCommand(
                  27, owner, [] { arguments::CAcoWArguments a; a.UID = "PEETERS-0001-CONTACT"; return a; }()),
              1);
    ASSERT_EQ(owner->getName(), "Peeters");
    // Follows changes of the contacts and applies them to linked owners after a delay.
    business::OwnerContactsSynchronizer follower(*document, *contacts);
    // A delay of 50, so the change arrives within QTRY_COMPARE's wait.
    follower.setDelay(50);
    std::string card = readFile(contactsFolder() / "peeters.vcf");
    // Replaces the 13 characters of the name line; find returns npos if the text is absent, and
    // replace then throws out_of_range.
    card.replace(card.find("N:Peeters;Jan"), 13, "N:Peeters-Smet;Jan");
    // The card is rewritten in place, and the provider reloads it.
    std::ofstream(contactsFolder() / "peeters.vcf", std::ios::trunc) << card << "\n";
    ASSERT_TRUE(contacts->reload());
    // Right after the reload the owner still has the old name.
    EXPECT_EQ(owner->getName(), "Peeters") << "not before the delay";
    // QTRY_COMPARE processes events and retries until the names match or its wait runs out, giving
    // the timer time to fire.
    QTRY_COMPARE(QString::fromStdString(owner->getName()), QStringLiteral("Peeters-Smet"));
}

// The invoice sheet takes the net amount shown: its total follows a click
// into another field, OK books what was typed last without a Tab, and a net
// amount beyond the limit is refused.
TEST_F(OwnersPageTest, TheInvoiceSheetTakesTheAmountShown)
{
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    page->createInvoiceAsked(true);
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    // Focus changes and typed keys need the sheet to be the active window.
    QApplication::setActiveWindow(sheet);
    auto* name = sheet->findChild<QLineEdit*>("invoiceNameField");
    auto* amount = sheet->findChild<CAmountField*>("invoiceAmountField");
    ASSERT_TRUE(name && amount);
    // Empties the field and types into it, as a person replacing its text.
    auto type = [](QLineEdit* field, const char* text) {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    };
    type(name, "Renovation");
    type(amount, "1000");
    // A click into another field finishes editing the amount, and the total follows: 1000 at 21%
    // is 1,210.00.
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_EQ(sheet->findChild<QLineEdit*>("TotalAmountField")->text(), "1,210.00");

    // Cleared so exactly the one alert of this OK is counted.
    environment.alerts().clear();
    type(amount, "1000000000000.01");
    QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    ASSERT_EQ(environment.alerts().records().size(), 1u);
    // The message is the localized limit text filled with the largest amount allowed.
    EXPECT_EQ(environment.alerts().records()[0].alert.message,
              formatMessage(localized("AMOUNTLIMIT"), {"1,000,000,000,000.00"}));
    // The refused sheet stays open.
    EXPECT_TRUE(sheet->isVisible());

    type(amount, "2000");
    // OK right after typing, with no Tab or click, books 2000.
    QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    // 2000 at 21% is 2420 owed.
    EXPECT_DOUBLE_EQ(owed(), 2420.0);
}

// A payment dropped with the mouse on an invoice's row of the table.
bool dropPaymentOnInvoice(GXOwnerViewController& page, int paymentRow, int invoiceRow)
{
    // The customer pair; its payment row provides the drag data and its invoice table takes the
    // drop.
    auto& pair = page.pair(true);
    std::unique_ptr<QMimeData> drag(pair.mimeDataForPaymentRow(paymentRow));
    // No drag data means nothing was dropped.
    if (!drag) return false;
    QTableView* invoices = pair.leftTable();
    // The drop point is the middle of the invoice row's second column.
    const QPoint at = invoices->visualRect(invoices->model()->index(invoiceRow, 1)).center();
    // Entering, moving over and dropped, as Qt delivers a drag.
    QDragEnterEvent enter(at, Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    // The events go to the table's viewport, where a view takes drags.
    QApplication::sendEvent(invoices->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    // The move and drop events start ignored, so their acceptance comes only from the view's
    // handlers.
    move.ignore();
    QApplication::sendEvent(invoices->viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(invoices->viewport(), &drop);
    // Read before processing events, straight from the drop the view handled.
    const bool dropped = drop.isAccepted();
    // Lets work the drop queued finish before the caller checks.
    QApplication::processEvents();
    return dropped;
}

// An invoice of 100 + 20 % VAT, paid in full by a payment dropped on it.
// A second payment dropped on the paid invoice, and the first dropped on
// another invoice (its categories carry the first one's VAT), are refused
// and the person is told why, and for the second how to move it (unlinked
// from its row's menu first); nothing changes.
TEST_F(OwnersPageTest, APaymentDroppedWhereItCannotSettleSaysWhy)
{
    // A 20% rate, so the first payment's category lines carry the first invoice's VAT.
    const long rate = addRate("Twenty", 20.0);
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    // Books a customer invoice of 100 net at 20% (120 in all) and shows it.
    auto invoice = [&](const char* number) {
        arguments::InvoiceArguments values;
        values.invoiceName = "Work";
        values.thirdPartyId = customerId;
        values.invoiceNumber = number;
        values.invoiceDate = 20090310;
        values.dueDate = 20090409;
        values.amountWithoutVAT = 100.0;
        values.firstVATRateId = rate;
        const long id = document->commandExecutor().executeCommand(38, nullptr, values);
        page->synchronizeWithItemFromSuperview(nullptr);
        return document->getTransactionForId(static_cast<ObjectIdT>(id));
    };
    const auto first = invoice("2009000001");
    const auto second = invoice("2009000002");
    // 120 pays the first invoice in full.
    const auto payment = payCustomer(120, "Paid in full");
    ASSERT_TRUE(first && second && payment);
    EXPECT_TRUE(dropPaymentOnInvoice(*page, paymentRow(payment), rowOf(first, true)));
    ASSERT_EQ(payment->mReferenceObjectId(), first->getId());
    ASSERT_TRUE(first->isPaid());
    // Taken after linking, to show the refused drops change none of them.
    const auto categories = categoriesOf(payment);

    // A second payment, for the drop onto the paid invoice.
    const auto more = payCustomer(50, "Paid again");
    struct Case {
        std::shared_ptr<CTrnSItem> payment, invoice;
        const char* key;
        std::optional<long> reference;
        std::string how;
    };
    // Each case: the payment dropped, the invoice it lands on, the message key, the reference the
    // payment must keep, and the text telling how to move it (empty where none is checked).
    const Case cases[] = {{more, first, "PAYMENTDROPINVOICEPAID", std::nullopt, ""},
                          {payment, second, "PAYMENTDROPSETTLESOTHER", first->getId(),
                           "“" + localized("OWNERSUNLINKPAYMENT") + "”"}};
    for (const Case& c : cases) {
        environment.alerts().clear();
        // Reset so isDocumentEdited below shows whether the refused drop changed the document.
        document->clearChangeCount();
        EXPECT_FALSE(dropPaymentOnInvoice(*page, paymentRow(c.payment), rowOf(c.invoice, true))) << c.key;
        // Exactly one alert per refused drop.
        ASSERT_EQ(environment.alerts().records().size(), 1u) << c.key;
        const auto& told = environment.alerts().records()[0];
        EXPECT_EQ(told.kind, RecordingAlertPresenter::Kind::Info);
        // Only the first 12 characters are compared with the localized text.
        const std::string start = localized(c.key).substr(0, 12);
        EXPECT_EQ(told.alert.message.substr(0, 12), start) << told.alert.message;
        // The message names the dropped payment.
        EXPECT_NE(told.alert.message.find(c.payment->getName()), std::string::npos) << told.alert.message;
        EXPECT_NE(told.alert.message.find(c.how), std::string::npos) << told.alert.message;
        // A positive reference is compared as it is, anything else as none; the first payment must
        // still refer to the first invoice and the second to nothing.
        EXPECT_EQ(c.payment->mReferenceObjectId().value_or(-1) > 0 ? c.payment->mReferenceObjectId() : std::nullopt,
                  c.reference) << c.key;
        EXPECT_FALSE(document->isDocumentEdited()) << c.key;
    }
    EXPECT_EQ(categoriesOf(payment), categories) << "its lines still release the first invoice's VAT";
    // The first invoice stays paid.
    EXPECT_TRUE(first->isPaid());
}

// Delete Invoice on an invoice that a payment settles asks a question of
// its own, naming the invoice and what becomes of the payment; Cancel keeps
// both, OK deletes the invoice and leaves the payment booked, unlinked.
TEST_F(OwnersPageTest, DeletingAnInvoiceWithPaymentsSaysWhatBecomesOfThem)
{
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    const auto invoice = invoiceCustomer(100, "2009000001");
    const auto payment = payCustomer(100, "Paid in full");
    // 100 pays the invoice of 100 in full.
    ASSERT_TRUE(dropPaymentOnInvoice(*page, paymentRow(payment), rowOf(invoice, true)));
    const std::size_t transactions = document->mTransactionArray().size();
    // First the default answer, then the alternate; the question must be the same each time.
    for (const AlertAnswer answer : {AlertAnswer::Default, AlertAnswer::Alternate}) {
        environment.alerts().clear();
        environment.alerts().scriptAnswer(answer);
        clickLine(invoice, true);
        ASSERT_TRUE(chooseLineAction(true, "OWNERSDELETEINVOICE"));
        // The question is this alert alone, not the plain deletion one.
        ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{565});
        const Alert& asked = environment.alerts().records()[0].alert;
        // The message names the invoice.
        EXPECT_EQ(asked.message, formatMessage(localized("565"), {"Work"}));
        // The default button is Cancel, so Return keeps the invoice.
        EXPECT_EQ(asked.defaultButton, localized("CANCEL"));
    }
    // Only the accepted deletion removed a transaction: the invoice.
    EXPECT_EQ(document->mTransactionArray().size(), transactions - 1);
    EXPECT_EQ(rowOf(invoice, true), -1);
    ASSERT_GE(paymentRow(payment), 0) << "the payment stays booked";
    // The payment stays booked but unlinked.
    EXPECT_FALSE(payment->mReferenceObjectId().value_or(-1) > 0);
}

// Without a VAT rate, the question before an invoice's sheet goes on to the
// sheet as its default: a double click on the invoice and Return open it.
TEST_F(OwnersPageTest, WithoutVATRatesADoubleClickAndReturnOpenTheInvoice)
{
    // Deletes from a copy of the array, since each deletion changes the array itself.
    for (const auto& rate : std::vector(businessOf().businessArrays().VATRateArray))
        ASSERT_TRUE(document->deleteVATRate(rate, false));
    ASSERT_TRUE(businessOf().businessArrays().VATRateArray.empty());
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    const auto invoice = invoiceCustomer(100, "2009000001");
    environment.alerts().clear();
    // The scripted default answer stands for pressing Return.
    environment.alerts().scriptAnswer(AlertAnswer::Default);   // Return
    QTableView* invoices = page->pair(true).leftTable();
    const QPoint at = invoices->visualRect(invoices->model()->index(rowOf(invoice, true), 1)).center();
    QTest::mouseClick(invoices->viewport(), Qt::LeftButton, {}, at);
    // A click selects the row, then a double click asks to open the invoice.
    QTest::mouseDClick(invoices->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    // Without a VAT rate one question comes first.
    ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{276});
    // Its default button is OK, so Return goes on to the sheet.
    EXPECT_EQ(environment.alerts().records()[0].alert.defaultButton, localized("OK"));
    auto* sheet = page->invoiceSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    sheet->cancelClicked();
}

// The split sheet says which amount stays with the payment (and its
// invoice) and which goes to the new payment, as the split books them.
TEST_F(OwnersPageTest, TheSplitSheetSaysWhichPartThePaymentKeeps)
{
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    const auto invoice = invoiceCustomer(1000, "2009000001");
    // 1000 pays the invoice of 1000 in full.
    const auto payment = payCustomer(1000, "Paid");
    ASSERT_TRUE(dropPaymentOnInvoice(*page, paymentRow(payment), rowOf(invoice, true)));
    clickLine(payment, false);
    ASSERT_TRUE(chooseLineAction(false, "OWNERSSPLITPAYMENT"));
    auto* split = page->splitSheet();
    ASSERT_TRUE(split && split->isVisible());
    // The text of the form label that belongs to the named field, or empty if there is none.
    auto labelOf = [&](const char* field) {
        auto* form = split->findChild<QFormLayout*>();
        auto* label = form ? qobject_cast<QLabel*>(form->labelForField(split->findChild<QWidget*>(field))) : nullptr;
        return label ? label->text().toStdString() : std::string();
    };
    EXPECT_EQ(labelOf("splitAmountField"), localized("FIELDSPLITAMOUNT"));
    // The labels say which part the payment keeps and which goes to the new payment.
    EXPECT_NE(labelOf("splitAmountField").find("keeps"), std::string::npos);
    EXPECT_NE(labelOf("leftoverAmountField").find("new payment"), std::string::npos);
    auto* hint = split->findChild<QLabel*>("splitHint");
    // The hint is shown in the sheet.
    ASSERT_TRUE(hint && hint->isVisible());
    typeSplitAmountAndOk(split, "400");
    ASSERT_FALSE(split->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    // The payment keeps the amount typed and its invoice.
    EXPECT_NEAR(payment->mTotalAmount().value_or(0), 400.0, 0.005) << "the payment keeps what was typed";
    EXPECT_EQ(payment->mReferenceObjectId(), invoice->getId()) << "and its invoice";
}

// A refusal on OK leaves the keys, the text selected, in the field its
// message names, not in the field typed in last before OK.
TEST_F(OwnersPageTest, ARefusalOnOkGivesTheKeysToTheFieldItNames)
{
    page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
    const struct {
        const char* what;
        // True for the invoice sheet, false for the payment sheet.
        bool invoice;    // else a payment
        // Fields typed in order; the last one typed keeps the keys at OK.
        std::vector<std::pair<const char*, QString>> typed;   // in this order, the last before OK
        // The field the refusal must give the keys to, and the alert number expected.
        const char* refused;
        long error;
    } cases[] = {
        {"an invoice without a name", true, {{"invoiceNameField", ""}, {"invoiceAmountField", "400"}}, "invoiceNameField", 202},
        {"an invoice of nothing", true,
         {{"invoiceNameField", "Windows"}, {"invoiceAmountField", "0"}, {"invoiceDescriptionField", "Frames"}},
         "invoiceAmountField", 238},
        {"an invoice without a date", true,
         {{"invoiceNameField", "Windows"}, {"invoiceAmountField", "400"}, {"invoiceDateField", ""}, {"invoiceNumberField", "7"}},
         "invoiceDateField", 591},
        {"a payment of nothing", false,
         {{"paymentNameField", "Paid"}, {"paymentAmountField", "0"}, {"paymentReferenceField", "Ref"}}, "paymentAmountField", 238},
        {"a payment without a name", false, {{"paymentNameField", ""}, {"paymentAmountField", "100"}}, "paymentNameField", 202},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened through the "+" of the invoice or payment table.
        QTest::mouseClick(page->addLineButton(true, c.invoice), Qt::LeftButton);
        QWidget* sheet = c.invoice ? static_cast<QWidget*>(page->invoiceSheet()) : page->paymentSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        for (const auto& [name, text] : c.typed) {
            auto* field = sheet->findChild<QLineEdit*>(name);
            // A field that is not a line edit is typed into through its inner line edit.
            if (!field) field = sheet->findChild<QWidget*>(name)->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr) << name;
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text);
        }
        const std::size_t before = environment.alerts().numbers().size();
        QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        QApplication::processEvents();
        // Exactly one new alert, with the expected number.
        ASSERT_EQ(environment.alerts().numbers().size(), before + 1);
        EXPECT_EQ(environment.alerts().numbers().back(), c.error);
        ASSERT_TRUE(sheet->isVisible());
        QWidget* refused = sheet->findChild<QWidget*>(c.refused);
        QWidget* focus = sheet->focusWidget();
        // The keys are in the refused field or in a widget inside it.
        EXPECT_TRUE(focus && (focus == refused || refused->isAncestorOf(focus)))
            << "the keys go to " << (focus ? focus->objectName().toStdString() : std::string("nothing"));
        auto* line = qobject_cast<QLineEdit*>(refused);
        // A composite field is checked through its inner line edit.
        if (!line) line = refused->findChild<QLineEdit*>();
        // The whole refused text is selected, so typing replaces it.
        if (line) EXPECT_EQ(line->selectedText(), line->text()) << "the refused text is not selected";
        // Closed through its Cancel button before the next case.
        QTest::mouseClick(sheet->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(sheet->isVisible());
    }
}

// An invoice of a former home currency, double-clicked on the invoices page
// and okayed as it opens, stays as invoiced: the sheet shows its own amounts,
// and it keeps its currency, lines and home amounts; so again after the
// return to the first home currency.
TEST_F(OwnersPageTest, AnInvoiceOfAFormerHomeCurrencyOkayedUnchangedStaysAsInvoiced)
{
    // The euro's id, to be the home currency again later.
    const long euro = *document->getHomeCurrency()->getId();
    arguments::CurrencyArguments dollar;
    dollar.symbol = "USD";
    dollar.baseCurrencyId = euro;
    dollar.conversionQuantity = 1;
    // One dollar converts at 0.68 of the euro.
    dollar.conversionFactor = 0.68;
    ASSERT_EQ(document->commandExecutor().executeCommand(6, nullptr, dollar), 1);
    // The new currency is read from the front of the currency array.
    const long usd = *document->mCurrencyArray().front()->getId();
    // 1798.93 at the fixture's 21%: 377.7753 of VAT shows as 377.78, 2,176.71 in all.
    const auto invoice =
        invoiceCustomer(1798.93, "2009000001", long(*businessOf().businessArrays().VATRateArray.front()->idKey()));
    ASSERT_TRUE(invoice);

    // First with the dollar as home currency, then back to the euro.
    for (const long home : {usd, euro}) {
        document->mPreference()->setMHomeCurrency(home);
        page->selectOwner(GXOwnerViewController::Tab::Customers, owner.get());
        // Shown again after the home currency changes.
        page->synchronizeWithItemFromSuperview(nullptr);
        // Taken before the sheet opens, to compare with what OK leaves.
        const auto before = bookingOf(invoice);
        auto* sheet = openByDoubleClick(invoice);
        ASSERT_TRUE(sheet);
        // The sheet shows the invoice's own amounts, not converted ones.
        EXPECT_EQ(sheet->findChild<CAmountField*>("invoiceAmountField")->text().toStdString(), "1,798.93");
        EXPECT_EQ(sheet->findChild<QLineEdit*>("TotalAmountField")->text().toStdString(), "2,176.71");
        QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
        // OK unchanged keeps the currency, total, home amount and every line.
        EXPECT_EQ(bookingOf(invoice), before) << "home currency " << home;
    }
    // The invoice stays in euros throughout.
    EXPECT_EQ(invoice->mCurrencyId(), euro);
}

// A credit note (booked with a negative amount, as the journal or another
// program may hold it) opened by a double click in the invoice table shows
// what it takes back, and okayed as it opens it is accepted and stays as
// booked; for a customer and a supplier.
TEST_F(OwnersPageTest, ACreditNoteOkayedUnchangedIsAcceptedAndStaysAsBooked)
{
    // A 20% rate for the credit notes.
    const long rate = addRate("Twenty", 20.0);
    arguments::CAcoWArguments supplierValues;
    supplierValues.name = "Supplier";
    supplierValues.createSupplierOpenInvoices = true;
    // A supplier, so the supplier side is checked the same way.
    const long supplierId = document->commandExecutor().executeCommand(26, nullptr, supplierValues);
    // A customer credit note first, then a supplier one.
    for (const bool customer : {true, false}) {
        arguments::InvoiceArguments values;
        values.invoiceName = "Credit note";
        values.thirdPartyId = customer ? long(customerId) : supplierId;
        values.invoiceNumber = "2009000003";
        values.invoiceDate = 20090310;
        values.dueDate = 20090409;
        // A negative net amount books a credit note, as the header describes.
        values.amountWithoutVAT = -250.0;
        values.firstVATRateId = rate;
        const auto note = document->getTransactionForId(
            static_cast<ObjectIdT>(document->commandExecutor().executeCommand(customer ? 38 : 41, nullptr, values)));
        ASSERT_TRUE(note);
        const auto itsOwner = document->getAccountOwnerItemForId(static_cast<ObjectIdT>(*values.thirdPartyId));
        page->selectOwner(customer ? GXOwnerViewController::Tab::Customers : GXOwnerViewController::Tab::Suppliers,
                          itsOwner.get());
        // Shown before the double click.
        page->synchronizeWithItemFromSuperview(nullptr);
        const auto before = bookingOf(note);
        auto* sheet = openByDoubleClick(note, customer);
        ASSERT_TRUE(sheet) << customer;
        EXPECT_EQ(sheet->findChild<CAmountField*>("invoiceAmountField")->text().toStdString(), "-250.00");
        EXPECT_EQ(sheet->findChild<QComboBox*>("VATRate1Popup")->currentText().toStdString(), "Twenty");
        // -250 at 20% gives -300 in all.
        EXPECT_EQ(sheet->findChild<QLineEdit*>("TotalAmountField")->text().toStdString(), "-300.00");
        // Cleared so only the alerts of this OK count.
        environment.alerts().clear();
        QTest::mouseClick(sheet->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());
        // Closed by hand if OK left the sheet open, so the next case starts with a closed sheet.
        if (sheet->isVisible()) sheet->cancelClicked();
        // OK unchanged leaves the booking exactly as it was.
        EXPECT_EQ(bookingOf(note), before) << customer;
    }
}

} // namespace
} // namespace ch::test
