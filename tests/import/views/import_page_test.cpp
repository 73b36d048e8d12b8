// The import line end to end in the window's widgets: a delimited format is
// described with the assistant (columns dragged onto roles) and saved in the
// application-support folder, a statement is read with it, some lines are
// refused on the import page, and exactly the accepted ones are booked, each
// through one journaled command.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "../../document/document_fixture.h"
#include "document/arguments/CurrencyArguments.h"
#include "document/commands/CommandJournalReader.h"
#include "import/CImpTItem.h"
#include "import/DocumentImport.h"
#include "import/StatementImport.h"
#include "import/ImportDefinition.h"
#include "import/InstallStatementImport.h"
#include "import/views/CExportTransactionController.h"
#include "import/views/CImportedTransactionArrayController.h"
#include "import/views/ColumnDragging.h"
#include "import/views/ImportPage.h"
#include "import/views/fileImportAssistantWindowController.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "ui/controls/CDateEditField.h"

namespace ch::test {
namespace {

// Fixture shared by every test here. The constructor points XDG_DATA_HOME at a scratch folder
// before anything else runs, so definitions the assistant saves land in a folder the test owns.
// The destructor puts the variable back as it found it. Two accounts are added whose bank numbers
// match the statement lines, so lines built from those numbers can resolve to them.
class ImportPageTest : public DocumentTest {
protected:
    ImportPageTest()
    {
        // Keeps the caller's value so the destructor can restore it. An empty optional means the
        // variable was unset and must be unset again.
        if (const char* old = std::getenv("XDG_DATA_HOME")) mOldDataHome = old;
        // The last argument 1 overwrites any existing value. The definition-folder check in the
        // first test expects a path under dataHome.
        setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
        // This number is column 0 of every line writeStatement produces and the own number
        // install() gives most lines.
        addAccount("Current Account", books::kOwnPropertyType, "111-1111111-11");
        // This is the counterparty number every built line carries, and "Shop North" is the
        // partner name.
        const ObjectIdT shop = addAccount("Shop North", books::kProfitAndLossType, "222-2222222-22");
        // A default category on the counter account gives lines with this counterparty a category
        // without one of their own. The Default Category test starts from this value.
        root().GetAccountForID(shop)->Put_mDefaultExpenseType(books::kExpenseCategory);
        // Runs last, after both accounts exist.
        installStatementImport(*document);
    }
    // Mirrors the constructor: restores the saved value, or removes the variable if there was
    // none.
    ~ImportPageTest() override
    {
        if (mOldDataHome) setenv("XDG_DATA_HOME", mOldDataHome->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

    // Inserts an account in the euro with the account type looked up from typeId, then sets its
    // bank number and returns its id. An empty bank number is passed for Savings in the
    // own-account test.
    ObjectIdT addAccount(const char* name, ObjectIdT typeId, const char* bankNumber)
    {
        CAccount* account = root().InsertAccount(-1, name, std::string_view(name), "", std::string_view(), typeId,
                                                 books::kEUR, root().GetAccountTypeForId(typeId));
        root().setBankAccountNumberT(bankNumber, account);
        return account->Get_Id();
    }

    // Writes a three-line statement under a header, with semicolon fields and CRLF line ends.
    // Binary mode writes the CRLF bytes unchanged. Fields are in the order the assistant test maps
    // (0 own account, 1 date, 2 amount, 3 counterparty number, 4 name, 5 text). Dates are
    // yyyyMMdd; amounts are -12, -30 and -7.
    std::string writeStatement() const
    {
        const std::string path = folder.file("march.csv");
        std::ofstream out(path, std::ios::binary);
        out << "Account;Date;Amount;Counterparty;Name;Text\r\n"
               "111-1111111-11;20090302;-12;222-2222222-22;Shop North;bread\r\n"
               "111-1111111-11;20090303;-30;222-2222222-22;Shop North;wine\r\n"
               "111-1111111-11;20090304;-7;222-2222222-22;Shop North;milk\r\n";
        return path;
    }

    // A column dropped onto a role field as the user would.
    static void dropColumn(columnDraggingTable& table, RoleTokenField& field, int column)
    {
        // The events below only borrow the mime data, so the unique_ptr keeps it alive until both
        // are sent.
        std::unique_ptr<QMimeData> data(table.mimeDataForColumn(column));
        ASSERT_TRUE(data);
        // Built first but sent second: the field has to accept the drag-enter before a drop is
        // delivered.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&field, &enter);
        // Failing here means the field refused the column's mime format, rather than letting the
        // drop be silently ignored.
        ASSERT_TRUE(enter.isAccepted());
        QCoreApplication::sendEvent(&field, &drop);
    }

    // Lines as a reader leaves them, installed as the pending list.
    struct Given {
        // Only these four values vary between lines; install() fixes the counterparty, partner
        // name, currency and title.
        const char* ourNumber;
        // A date of 0 leaves the line undated. The booking-reasons test uses this to get an
        // incomplete line whose remark names IMPDATA.
        DateT date;
        double amount;
        bool accept = true;
    };
    // Builds one statement line per Given, bound to importDocument, and replaces the statement
    // import's pending list with them. autoComplete runs only after every field and the document
    // are set, so completeness and remark reflect the final values. Pages must be built after this
    // call to show the lines.
    void install(std::initializer_list<Given> given)
    {
        std::vector<CImpTItem::Ptr> lines;
        for (const Given& each : given) {
            auto line = std::make_shared<CImpTItem>();
            line->setMOurAccountNumber(each.ourNumber);
            line->setMBookingDate(each.date);
            line->setMValueDate(each.date);
            line->setMAmount(each.amount);
            line->setMForeignAccountNumber("222-2222222-22");
            line->setMPartnerName("Shop North");
            line->setMCurrency("EUR");
            line->setMTitle("Shop North");
            line->setMAccept(each.accept);
            line->setDocument(&importDocument);
            line->autoComplete();
            lines.push_back(line);
        }
        document->statementImport().setMImportedTransactionArray(statementLines(lines));
    }

    // Looks the button up by object name; the ASSERT streams the name so a renamed button is
    // reported. processEvents lets queued slots and alerts run before the caller checks results.
    static void click(QWidget& page, const char* name)
    {
        auto* button = page.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Walks the alert records from newest to oldest and returns the message of the latest Info
    // alert. Returns an empty string when no Info alert was recorded.
    std::string lastInfo()
    {
        const auto& records = environment.alerts().records();
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if (it->kind == RecordingAlertPresenter::Kind::Info) return it->alert.message;
        return {};
    }

    // The XDG_DATA_HOME target; the assistant's saved definitions go under it.
    ScratchFolder dataHome;
    std::optional<std::string> mOldDataHome;
    // Declared after the base fixture has made document, so it is built from a live document.
    // install() and the line-building tests bind their lines to it.
    DocumentImport importDocument{*document};
};

// End-to-end flow: describe a format in the assistant, save it, import the CSV with it, refuse one
// line, then book. Only the two accepted lines may reach the books and the journal.
TEST_F(ImportPageTest, ADefinitionMadeWithTheAssistantImportsAndOnlyAcceptedLinesAreBooked)
{
    const std::string statement = writeStatement();

    // The assistant: example file, rules, columns onto roles, name.
    fileImportAssistantWindowController assistant;
    // Set by the assistant's end callback; after a successful save the test expects 1.
    int ended = 0;
    assistant.begin(nullptr, [&](int code) { ended = code; });
    assistant.findChild<QLineEdit*>("exampleFileField")->setText(QString::fromStdString(statement));
    // Page 0 takes the example file; each goNext is followed by a page check so a refused step
    // fails at once.
    assistant.goNext();
    ASSERT_EQ(assistant.handler().currentPage(), 1);
    // Skips the header line. Six columns minimum matches the six fields of each line, giving the 6
    // x 3 table checked below.
    assistant.findChild<QSpinBox*>("numberOfLinesToSkipField")->setValue(1);
    assistant.findChild<QSpinBox*>("minNumberOfColumsField")->setValue(6);
    assistant.goNext();
    ASSERT_EQ(assistant.handler().currentPage(), 2);
    columnDraggingTable& columns = *assistant.columnizedTable();
    EXPECT_EQ(columns.columnCount(), 6);
    EXPECT_EQ(columns.rowCount(), 3);
    // Every line of the file shows whole, and every text of a column.
    QCoreApplication::processEvents();
    for (int row = 0; row < columns.rowCount(); ++row) {
        // Each row's first cell must end inside the viewport, so none of the three data rows is
        // clipped vertically.
        EXPECT_LE(columns.visualItemRect(columns.item(row, 0)).bottom(), columns.viewport()->rect().bottom())
            << "line " << row << " is cut off";
        for (int column = 0; column < columns.columnCount(); ++column)
            if (const QTableWidgetItem* cell = columns.item(row, column)) {
                // Each column must be at least as wide as the pixel advance of every text in it,
                // so no field is truncated.
                EXPECT_GE(columns.columnWidth(column), columns.fontMetrics().horizontalAdvance(cell->text()))
                    << cell->text().toStdString();
            }
    }
    // The Date column (1) is dropped onto both value-date and booking-date roles, since the file
    // has one date for both.
    const struct {
        AssistantRole role;
        int column;
    } roles[] = {{AssistantRole::OwnAccountNumber, 0}, {AssistantRole::ValueDate, 1},
                 {AssistantRole::BookingDate, 1},      {AssistantRole::Amount, 2},
                 {AssistantRole::CounterpartyAccountNumber, 3}, {AssistantRole::CounterpartyName, 4},
                 {AssistantRole::Communication, 5}};
    for (const auto& role : roles) dropColumn(columns, *assistant.roleField(role.role), role.column);
    // Matches the eight-digit dates in the file, such as 20090302 for 2 March 2009.
    assistant.findChild<QLineEdit*>("dateFormatField")->setText("yyyyMMdd");
    assistant.goNext();
    ASSERT_EQ(assistant.handler().currentPage(), 3);
    // The definition in words.
    const QString preview = assistant.findChild<QPlainTextEdit*>("plistPreviewTextField")->toPlainText();
    // Column 2 holds the amounts, so the summary must name COL2 for Amount. It must also contain
    // no '<', so no raw markup leaks into the text.
    EXPECT_TRUE(preview.contains(QStringLiteral("Amount: COL2"))) << preview.toStdString();
    EXPECT_FALSE(preview.contains(QLatin1Char('<'))) << preview.toStdString();

    // A name that would leave the folder is refused, and the page stays.
    environment.alerts().clear();
    // A relative path climbing out of the definitions folder. It must raise alert 370 and leave
    // the assistant on page 3.
    assistant.findChild<QLineEdit*>("fileNameField")->setText("../March");
    assistant.goNext();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{370});
    EXPECT_EQ(assistant.handler().currentPage(), 3);
    assistant.findChild<QLineEdit*>("fileNameField")->setText("March Bank");
    assistant.goNext();
    // A valid name ends the assistant with code 1, returns it to page 0 and writes "<name>.plist"
    // into the definitions folder.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(assistant.handler().currentPage(), 0);
    EXPECT_TRUE(std::filesystem::exists(importDefinitionFolder() / "March Bank.plist"));
    EXPECT_EQ(importDefinitionFolder(), std::filesystem::path(dataHome.path()) / "countinghouse" / "IOFile Descriptors");

    // The statement through the saved definition.
    ASSERT_TRUE(document->statementImport().importWithFileDesc("March Bank", statement));
    ImportPage page(*document);
    page.resize(900, 400);
    page.show();
    CImportedTransactionArrayController& model = page.model();
    ASSERT_EQ(model.rowCount(), 3);
    // All three lines resolve, because their own and counterparty numbers match the fixture
    // accounts. The remark is printed if one does not.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(model.lineAt(row)->isComplete()) << model.lineAt(row)->mRemark();

    // Refuse the second line with its check box, then book.
    const QModelIndex accept = model.index(1, CImportedTransactionArrayController::Accept);
    ASSERT_TRUE(model.setData(accept, Qt::Unchecked, Qt::CheckStateRole));
    // The title is kept so the remaining line can be identified after booking.
    const std::string refused = model.lineAt(1)->mTitle();
    page.doActualImport();

    // Each journaled command's number is collected. Two entries with the same command number means
    // one command per booked line.
    std::vector<int> journaled;
    for (const auto& item : readCommandJournalFile(document->journalFileName()).items)
        journaled.push_back(item.mCommand);
    EXPECT_EQ(journaled, (std::vector<int>{31, 31}));
    std::vector<double> booked;
    // Absolute values are compared, so the check holds whatever sign the transaction total
    // carries. After sorting, 7 and 12 must be booked and 30 must not.
    for (const auto& transaction : document->mTransactionArray()) booked.push_back(std::abs(transaction->mTotalAmount().value_or(0.0)));
    std::sort(booked.begin(), booked.end());
    EXPECT_EQ(booked, (std::vector<double>{7.0, 12.0}));
    // The refused line stays pending with its check box still clear; the booked ones leave the
    // list.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.lineAt(0)->mTitle(), refused);
    EXPECT_FALSE(model.lineAt(0)->mAccept());
}

// Lines whose own number is unknown wait; the own-account menu offers only own accounts and
// applies the choice to every selected line.
TEST_F(ImportPageTest, OwnAccountOffersTheBooksOwnAccountsAndTheSelectedLinesTakeTheChosenOne)
{
    // A second own account with no bank number yet, so it can take the statement's number.
    const ObjectIdT savings = addAccount("Savings", books::kOwnPropertyType, "");
    // 999-9999999-99 matches no account, so both lines start incomplete.
    install({{"999-9999999-99", 20090302, -12.0}, {"999-9999999-99", 20090303, -30.0}});
    // The account count before the menu, used to prove choosing Savings made no new account.
    const std::size_t accounts = root().mAccountList->GetCount();
    ImportPage page(*document);
    page.resize(1200, 400);
    page.show();
    ASSERT_EQ(page.model().rowCount(), 2);
    EXPECT_FALSE(page.model().lineAt(0)->isComplete());

    // Both lines selected, as a person does it: a click, then a Ctrl-click.
    QTableView* table = page.table();
    // The Title column is clicked so the click selects the row; Ctrl on the second click extends
    // the selection.
    for (int row = 0; row < 2; ++row)
        QTest::mouseClick(table->viewport(), Qt::LeftButton, row ? Qt::ControlModifier : Qt::NoModifier,
                          table->visualRect(page.model().index(row, CImportedTransactionArrayController::Title)).center());
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 2);
    click(page, "mOwnAccountFromImportButton");
    QMenu* menu = page.ownAccountMenu();
    ASSERT_TRUE(menu->isVisible());
    QStringList offered;
    // Separators are dropped, so offered holds only choosable entries.
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) offered << action->text();
    // Own accounts only, by name, then a new one named after the statement.
    ASSERT_GE(offered.size(), 3);
    EXPECT_TRUE(offered.contains("Current Account") && offered.contains("Savings"));
    EXPECT_FALSE(offered.contains("Shop North"));
    // Every entry except the last must already be in name order: sorting them must change nothing.
    QStringList names = offered.mid(0, offered.size() - 1);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, offered.mid(0, offered.size() - 1));
    // The last entry is the localized new-account text filled with the lines' statement number.
    EXPECT_EQ(offered.back(), QString::fromStdString(formatMessage(localized("IMPNEWOWNACCOUNTITEM"),
                                                                    {"999-9999999-99"})));

    // Savings, and yes, the statement's number is its number from now on:
    // one question for the selection, and every selected line takes it.
    environment.alerts().clear();
    // Scripts the answer to the question the choice raises; the expectations below read it as
    // accepting the statement's number for Savings.
    environment.alerts().scriptAnswer(AlertAnswer::Alternate);
    QAction* chosen = menu->actions().at(int(offered.indexOf("Savings")));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QCoreApplication::processEvents();
    // Exactly one question, numbered 207, although two lines were selected.
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{207});
    EXPECT_EQ(root().mAccountList->GetCount(), accounts) << "no account made";
    for (int row = 0; row < 2; ++row) {
        const auto line = page.model().lineAt(row);
        // Each selected line now points at Savings, is complete and shows "Savings" in its
        // own-account cell.
        EXPECT_EQ(line->mOurAccountId(), savings);
        EXPECT_TRUE(line->isComplete()) << line->mRemark();
        EXPECT_EQ(
            page.model().data(page.model().index(row, CImportedTransactionArrayController::OwnAccount)).toString(),
            "Savings");
    }
    // The statement's number was stored on Savings, which marks the document edited.
    EXPECT_EQ(root().GetAccountForID(savings)->Get_StringRefBankAccountNumber(), "999-9999999-99");
    EXPECT_TRUE(document->isDocumentEdited());
}

// Booking reports why lines stay; an undated line dated in the table then books.
TEST_F(ImportPageTest, BookingSaysWhyLinesStayAndALineGivenADateInTheTableBooks)
{
    install({{"111-1111111-11", 0, -12.0}, {"111-1111111-11", 20090303, -30.0, false},
             {"111-1111111-11", 20090304, -7.0}});
    ImportPage page(*document);
    page.resize(1200, 400);
    page.show();
    CImportedTransactionArrayController& model = page.model();
    ASSERT_EQ(model.rowCount(), 3);
    // The undated line's remark names the missing data, and its date cell shows empty rather than
    // a placeholder date.
    EXPECT_NE(model.lineAt(0)->mRemark().find(localized("IMPDATA")), std::string::npos);
    EXPECT_EQ(model.data(model.index(0, CImportedTransactionArrayController::Date)).toString(), "");

    click(page, "mImportButton");
    // One of three lines booked, then one line for each reason a line stayed. The two left are the
    // undated and the refused lines, in their old order.
    EXPECT_EQ(lastInfo(), formatMessage(localized("302"), {1, 3}) + "\n" + formatMessage(localized("303"), {1}) +
                              "\n" + formatMessage(localized("305"), {1}));
    ASSERT_EQ(model.rowCount(), 2);

    // The undated line gets its date in the table, as a user types it.
    QTableView* table = page.table();
    // Row 0 is now the undated line, because the booked line left and the order is kept.
    const QModelIndex date = model.index(0, CImportedTransactionArrayController::Date);
    const QPoint at = table->visualRect(date).center();
    // Click then double-click opens the cell's date editor inside the viewport.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    auto* editor = table->viewport()->findChild<QDateEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setDate(QDate(2009, 3, 5));
    // Return commits the date. One date sets both value and booking date to 20090305.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    const auto undated = model.lineAt(0);
    EXPECT_EQ(undated->mValueDate(), 20090305);
    EXPECT_EQ(undated->mBookingDate(), 20090305);
    EXPECT_TRUE(undated->isComplete()) << undated->mRemark();

    // Nothing accepted is nothing booked, and the page says so.
    ASSERT_TRUE(model.setData(model.index(0, CImportedTransactionArrayController::Accept), Qt::Unchecked,
                              Qt::CheckStateRole));
    click(page, "mImportButton");
    EXPECT_EQ(lastInfo(), localized("301") + "\n" + formatMessage(localized("303"), {2}));
    ASSERT_EQ(model.rowCount(), 2);

    // Accepting both remaining lines lets one booking take them both (2 of 2), emptying the list.
    for (int row = 0; row < 2; ++row)
        model.setData(model.index(row, CImportedTransactionArrayController::Accept), Qt::Checked, Qt::CheckStateRole);
    click(page, "mImportButton");
    EXPECT_EQ(lastInfo(), formatMessage(localized("302"), {2, 2}));
    EXPECT_EQ(model.rowCount(), 0);
    std::vector<DateT> dates;
    // Dates from the three bookings: 20090304 from the first round, 20090303 from the once-refused
    // line, and 20090305 typed in the table.
    for (const auto& transaction : document->mTransactionArray()) dates.push_back(transaction->mDate().value_or(0));
    std::sort(dates.begin(), dates.end());
    EXPECT_EQ(dates, (std::vector<DateT>{20090303, 20090304, 20090305}));
}

// A line whose amount did not read shows the statement's text and waits; its
// amount is typed in the table (F2 or a double click) and then it books.
TEST_F(ImportPageTest, ALineWhoseAmountDidNotReadIsGivenItsAmountInTheTableAndBooks)
{
    install({{"111-1111111-11", 20090302, 0.0}, {"111-1111111-11", 20090303, -30.0}});
    const auto unread = std::dynamic_pointer_cast<CImpTItem>(document->statementImport().mImportedTransactionArray()[0]);
    // Marks the amount as unread and keeps the raw text. The cell shows this text, and
    // autoComplete runs again so the line reads incomplete.
    unread->setAmountUnread("12,3O");
    unread->autoComplete();
    ImportPage page(*document);
    page.resize(1200, 400);
    page.show();
    CImportedTransactionArrayController& model = page.model();
    QTableView* table = page.table();
    const QModelIndex amount = model.index(0, CImportedTransactionArrayController::Amount);
    EXPECT_EQ(model.data(amount).toString(), "12,3O");
    EXPECT_FALSE(unread->isComplete());

    // F2 on the cell: text that is no amount is refused, and the line waits.
    table->setCurrentIndex(amount);
    QTest::keyClick(table, Qt::Key_F2);
    // The editor is found through indexWidget, so the page installs it as the cell's index widget.
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(amount));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Text that parses as no amount must raise exactly one Error alert. The line must stay unread
    // and incomplete.
    QTest::keyClicks(editor, "twelve");
    environment.alerts().clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(environment.alerts().records().size(), 1u);
    EXPECT_EQ(environment.alerts().records()[0].kind, RecordingAlertPresenter::Kind::Error);
    EXPECT_TRUE(unread->amountUnread());
    EXPECT_FALSE(unread->isComplete());

    // A double click, the amount as the user writes it, and the line is complete.
    const QPoint at = table->visualRect(amount).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    editor = qobject_cast<QLineEdit*>(table->indexWidget(amount));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Typed in the form shown back in the cell: the display reads "-12.30" afterwards.
    QTest::keyClicks(editor, "-12.30");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(unread->amountUnread());
    EXPECT_DOUBLE_EQ(unread->mAmount(), -12.30);
    EXPECT_TRUE(unread->isComplete()) << unread->mRemark();
    EXPECT_EQ(model.data(amount).toString(), "-12.30");

    // Both lines now book; their absolute totals, 12.30 and 30, are checked below.
    click(page, "mImportButton");
    EXPECT_EQ(lastInfo(), formatMessage(localized("302"), {2, 2}));
    std::vector<double> booked;
    for (const auto& transaction : document->mTransactionArray())
        booked.push_back(std::abs(transaction->mTotalAmount().value_or(0.0)));
    std::sort(booked.begin(), booked.end());
    EXPECT_EQ(booked, (std::vector<double>{12.30, 30.0}));
}

// An amount typed in a line's cell and left by a click on another line,
// rather than Return, is the line's amount: the page's table writes every
// end of editing.
TEST_F(ImportPageTest, AnAmountTypedInACellIsKeptWhenAClickOnAnotherLineEndsTheEditing)
{
    // Same unread line as the previous test, but editing ends with a click instead of Return.
    install({{"111-1111111-11", 20090302, 0.0}, {"111-1111111-11", 20090303, -30.0}});
    const auto unread = std::dynamic_pointer_cast<CImpTItem>(document->statementImport().mImportedTransactionArray()[0]);
    unread->setAmountUnread("12,3O");
    unread->autoComplete();
    ImportPage page(*document);
    page.resize(1200, 400);
    page.show();
    CImportedTransactionArrayController& model = page.model();
    QTableView* table = page.table();
    const QModelIndex amount = model.index(0, CImportedTransactionArrayController::Amount);
    const QPoint at = table->visualRect(amount).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(amount));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "-12.30");
    const QModelIndex other = model.index(1, CImportedTransactionArrayController::Date);
    // Clicking another row's Date cell ends the edit. The editor must be gone, and the typed
    // amount must be written to the line.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(other).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(table->indexWidget(amount), nullptr);
    EXPECT_FALSE(unread->amountUnread());
    EXPECT_DOUBLE_EQ(unread->mAmount(), -12.30);
    EXPECT_EQ(model.data(amount).toString(), "-12.30");
}

// Default Category says what it did, and the lines of that counter account
// without a category of their own show the new default at once; a line that
// lacks a counter account is told what to choose.
TEST_F(ImportPageTest, DefaultCategorySaysWhatItSetAndTheOtherLinesShowIt)
{
    // A category to set as the shop's new default, distinct from the fixture's.
    const ObjectIdT bakery = root().InsertExpenseType(-1, "Bakery", std::string_view("Bakery"), "",
                                                      std::string_view(), books::kExpenseCategory, std::nullopt,
                                                      nullptr, 100.0)->Get_Id();
    install({{"111-1111111-11", 20090302, -12.0}, {"111-1111111-11", 20090303, -30.0},
             {"111-1111111-11", 20090304, -7.0}});
    ImportPage page(*document);
    page.resize(1200, 400);
    page.show();
    CImportedTransactionArrayController& model = page.model();
    using Columns = CImportedTransactionArrayController;
    // Category cells take the category id as a qlonglong.
    ASSERT_TRUE(model.setData(model.index(0, Columns::Category), qlonglong(bakery)));
    // Row 1 has no category of its own and shows the shop's current default.
    ASSERT_EQ(model.data(model.index(1, Columns::Category)).toString(), "Other Expenses");

    // Default Category acts on the selected line's category and counter account.
    page.table()->selectRow(0);
    environment.alerts().clear();
    click(page, "mDefaultCategoryButton");
    ASSERT_EQ(environment.alerts().records().size(), 1u);
    EXPECT_EQ(environment.alerts().records()[0].kind, RecordingAlertPresenter::Kind::Info);
    // One Info alert of two lines: what was set on which account, then how many other lines took
    // it (rows 1 and 2, so 2).
    EXPECT_EQ(environment.alerts().records()[0].alert.message,
              formatMessage(localized("IMPDEFAULTCATEGORYSET"), {"Bakery", "Shop North"}) + "\n" +
                  formatMessage(localized("IMPDEFAULTCATEGORYTOOK"), {2}));
    // The shop's default category is now Bakery. Rows 1 and 2 show it at once, and the document is
    // marked edited.
    EXPECT_EQ(root().GetAccountForID(model.lineAt(0)->mOtherAccountId())->Get_mDefaultExpenseTypeId(), bakery);
    for (int row = 1; row < 3; ++row) EXPECT_EQ(model.data(model.index(row, Columns::Category)).toString(), "Bakery");
    EXPECT_TRUE(document->isDocumentEdited());

    // Without a counter account there is nothing to set.
    auto lone = std::make_shared<CImpTItem>();
    lone->setMOurAccountNumber("111-1111111-11");
    lone->setMValueDate(20090305);
    lone->setMAmount(-1.0);
    lone->setDocument(&importDocument);
    lone->autoComplete();
    document->statementImport().setMImportedTransactionArray(statementLines({lone}));
    // The page is reloaded because the pending list was replaced after it was built.
    page.reload();
    page.table()->selectRow(0);
    environment.alerts().clear();
    click(page, "mDefaultCategoryButton");
    ASSERT_EQ(environment.alerts().records().size(), 1u);
    EXPECT_EQ(environment.alerts().records()[0].kind, RecordingAlertPresenter::Kind::Error);
    // One Error alert with the missing-counter-account text, and no Info.
    EXPECT_EQ(environment.alerts().records()[0].alert.message, localized("IMPDEFAULTCATEGORYMISSING"));
}

// Lines in a currency code the books lack wait for it. A currency chosen for
// one of them, whose symbol the user keeps, goes to the lines of that code
// and changes nothing in the books; one made elsewhere is taken at once.
TEST_F(ImportPageTest, LinesWaitingForTheirCurrencyTakeOneChosenOrMade)
{
    // NOK and nok differ only in case; SEK is a third code. None of them is in the books.
    std::vector<CImpTItem::Ptr> lines;
    for (const char* code : {"NOK", "nok", "SEK"}) {
        auto line = std::make_shared<CImpTItem>();
        line->setMOurAccountNumber("111-1111111-11");
        line->setMValueDate(20090302);
        line->setMAmount(-12.0);
        line->setMForeignAccountNumber("222-2222222-22");
        line->setMCurrency(code);
        line->setDocument(&importDocument);
        line->autoComplete();
        lines.push_back(line);
    }
    document->statementImport().setMImportedTransactionArray(statementLines(lines));
    ImportPage page(*document);
    page.show();
    CImportedTransactionArrayController& model = page.model();
    using Columns = CImportedTransactionArrayController;
    for (int row = 0; row < 3; ++row) {
        // Every line's remark names the missing currency, and its currency cell has a background
        // mark.
        EXPECT_NE(lines[std::size_t(row)]->mRemark().find(localized("IMPCUR")), std::string::npos);
        EXPECT_TRUE(model.data(model.index(row, Columns::Currency), Qt::BackgroundRole).isValid()) << "marked";
    }
    // Row 0 shows its code as "NOK".
    EXPECT_EQ(model.data(model.index(0, Columns::Currency)).toString(), "NOK");

    // The euro for the krone lines; the books keep writing it EUR (question 390, Cancel).
    environment.alerts().clear();
    // Scripts the answer to question 390 that keeps the euro's symbol unchanged.
    environment.alerts().scriptAnswer(AlertAnswer::Default);
    // Choosing the euro on row 0 also sets row 1 ("nok"), so lines are matched by code regardless
    // of case. Neither the euro's short name nor the document's edited state changes.
    ASSERT_TRUE(model.setData(model.index(0, Columns::Currency), qlonglong(books::kEUR)));
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{390});
    EXPECT_EQ(root().GetCurrencyForId(books::kEUR)->Get_ShortStringRefName(), "EUR");
    EXPECT_FALSE(document->isDocumentEdited());
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(lines[std::size_t(row)]->mCurrencyId(), books::kEUR);
        EXPECT_TRUE(lines[std::size_t(row)]->isComplete()) << lines[std::size_t(row)]->mRemark();
        EXPECT_EQ(model.data(model.index(row, Columns::Currency)).toString(), "EUR");
    }
    // The SEK line is untouched by the NOK choice and still waits.
    EXPECT_FALSE(lines[2]->isComplete());

    // Kronor made on the currency page.
    arguments::CurrencyArguments krona;
    krona.symbol = "SEK";
    krona.description = "Swedish Krona";
    krona.conversionQuantity = 1;
    krona.conversionFactor = 0.09;
    // Executes command 6 with these arguments, which adds SEK to the books. The waiting SEK line
    // takes the new currency and loses its mark without a reload.
    document->commandExecutor().executeCommand(6, nullptr, krona);
    EXPECT_TRUE(lines[2]->isComplete()) << lines[2]->mRemark();
    EXPECT_EQ(lines[2]->mCurrencyId(), root().GetCurrencyForSymbol("SEK")->Get_Id());
    EXPECT_FALSE(model.data(model.index(2, Columns::Currency), Qt::BackgroundRole).isValid());
}

// The export sheet's default range is the last full calendar month before a given day.
TEST_F(ImportPageTest, TheExportSheetOpensOnTheLastCompleteMonth)
{
    const struct {
        CalendarDate today;
        DateT from, to;
    } cases[] = {{{2009, 3, 15}, 20090201, 20090228},
                 {{2008, 3, 15}, 20080201, 20080229},
                 {{2009, 1, 1}, 20081201, 20081231}};
    for (const auto& c : cases)
        EXPECT_EQ(CExportTransactionController::lastCompleteMonth(c.today), std::make_pair(c.from, c.to));

    std::vector<std::tuple<DateT, DateT, bool>> exported;
    // The callback records each export's range and format flag instead of writing a file.
    CExportTransactionController sheet([&](const auto&, DateT from, DateT to, bool asQif) {
        exported.emplace_back(from, to, asQif);
    });
    SheetParameters parameters;
    parameters.set("DOCUMENT", 1L);
    parameters.set("ACNTNAME", std::string("Current Account"));
    sheet.initialize(parameters);
    // The format group starts on button 1. Checking button 2 turns the export's last argument
    // true.
    EXPECT_EQ(sheet.exportFormatMatrix->checkedId(), 1);
    sheet.exportFormatMatrix->button(2)->setChecked(true);
    // An emptied end date is exported as 99999999.
    sheet.dateToField->clear();   // emptied
    // Closing with 1 exports once; closing with -1 adds no entry, so exactly one range is
    // recorded.
    sheet.dialogClosed(1, parameters);
    sheet.dialogClosed(-1, parameters);
    EXPECT_EQ(exported, (std::vector<std::tuple<DateT, DateT, bool>>{{20090201, 99999999, true}}));
}

} // namespace
} // namespace ch::test
