#pragma once
// What the application tests share (the review program too): the defaults of
// a first start with euro books, the new-document assistant as a person goes
// through it, and books filled through the commands the sheets send.

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fork_alone.h"
#include "../ui/side_bar_rows.h"
#include "../document/sheet_transaction.h"
#include "../ui/sheets/sheet_test_support.h"
#include "../ui/ui_test_support.h"

#include "app/DocumentController.h"
#include "platform/core/contacts_provider.h"
#include "app/DocumentWindow.h"
#include "app/NewDocumentAssistantDialog.h"
#include "bridge/ArgumentRecords.h"
#include "bridge/CCurRItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessArgumentClasses.h"
#include "business/BusinessDefaults.h"
#include "document/MyDocument.h"
#include "document/arguments/ArgumentClassRegistry.h"
#include "document/app/GXApplicationDelegate.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/CurrencyArguments.h"
#include "document/arguments/ShareTradeArguments.h"
#include "platform/core/user_defaults.h"
#include "platform/gui/localized_text.h"
#include "platform/gui/qt_dispatcher.h"
#include "ui/ApplicationShell.h"
#include "ui/CSideBarController.h"
#include "ui/CSideBarView.h"
#include "ui/DocumentWindowFrame.h"
#include "ui/GXSideBarControlledViewAncestor.h"
#include "ui/QuickEntryPane.h"
#include "ui/V2SplitLayout.h"
#include "ui/lists/GXTableAncestor.h"
#include "ui/lists/ItemTableModel.h"
#include "ui/pages/GXCreditCardViewController.h"
#include "ui/pages/GXCurrencyTableViewController.h"
#include "ui/pages/AccountCategoryPage.h"

namespace ch::test {

// The outline's row of that name, opened down to it and scrolled to; none
// when no row has it.
inline QModelIndex outlineRow(QTreeView& outline, const std::string& name, const QModelIndex& parent = {})
{
    QAbstractItemModel& model = *outline.model();
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (model.data(index).toString().toStdString() == name) {
            outline.scrollTo(index);
            return index;
        }
        if (const QModelIndex inside = outlineRow(outline, name, index); inside.isValid()) {
            outline.expand(index);
            outline.scrollTo(inside);
            return inside;
        }
    }
    return {};
}

// A statement in the SGML form of the banks' files: their header, then the body.
inline std::string ofxStatement(std::string_view body)
{
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
           "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n" +
           std::string(body);
}

// Runs `work` in a child process, which then waits to be killed (a run of
// the program that ends without a save); answers the child (negative when
// none) and the character `work` answered. A child forked while another
// thread held a lock (the sanitizers' allocator, under load) may hang before
// it answers: it is killed after a minute and forked once more.
inline std::pair<pid_t, char> childThatWaits(const std::function<char()>& work, int tries = 2)
{
    int ready[2];
    if (::pipe(ready) != 0) return {-1, 0};
    const pid_t child = forkAlone();
    if (child == 0) {
        ::close(ready[0]);
        const char answer = work();
        (void)!::write(ready[1], &answer, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    pollfd waiting{ready[0], POLLIN, 0};
    const bool answered = child > 0 && ::poll(&waiting, 1, 60000) == 1;
    if (answered && ::read(ready[0], &answer, 1) != 1) answer = 0;
    ::close(ready[0]);
    if (child > 0 && !answered) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::fprintf(stderr, "a child process did not answer within a minute%s\n", tries > 1 ? "; forked again" : "");
        if (tries > 1) return childThatWaits(work, tries - 1);
        return {-1, 0};
    }
    return {child, answer};
}

inline void settleEvents()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The file panel open over the window, the name typed into it, Save.
inline void saveInPanel(QWidget& window, const QString& path)
{
    QFileDialog* panel = nullptr;
    for (QFileDialog* dialog : window.findChildren<QFileDialog*>())
        if (dialog->isVisible()) panel = dialog;
    ASSERT_NE(panel, nullptr) << "no save panel";
    QApplication::setActiveWindow(panel);   // as the desktop makes it when it opens
    panel->setDirectory(QFileInfo(path).absolutePath());
    typeInto(panel->findChild<QLineEdit*>("fileNameEdit"), QFileInfo(path).completeBaseName());
    QMetaObject::invokeMethod(panel, "accept");
    settleEvents();
}

// Typed into the side bar's Quick Entry (the date, the other and our
// account, the amount, the name) and booked with its button.
inline void bookInQuickEntry(DocumentWindowFrame& frame, const QString& date, const QString& other,
                             const QString& our, const QString& amount, const QString& name)
{
    QuickEntryPane* pane = frame.v2Layout().sideBarView()->quickEntryPane();
    ASSERT_NE(pane, nullptr);
    typeInto(pane->findChild<QWidget*>("mTransactionDateField"), date);
    typeInto(pane->findChild<QWidget*>("mOtherAccountPopup"), other);
    typeInto(pane->findChild<QWidget*>("mOurAccountPopup"), our);
    typeInto(pane->findChild<QWidget*>("mTransactionAmountField"), amount);
    typeInto(pane->findChild<QWidget*>("mTransactionNameField"), name);
    QTest::mouseClick(pane->findChild<QPushButton*>("mFastTransactionButton"), Qt::LeftButton);
    settleEvents();
}

// Clicks the tab of that title.
inline void clickTab(QTabWidget& tabs, const QString& title)
{
    QTabBar* bar = tabs.tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == title) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            settleEvents();
            return;
        }
    ADD_FAILURE() << "no tab " << title.toStdString();
}

// Clicks the name of the page's upper-table row of the object named so.
inline void clickUpperRow(AccountCategoryPage& page, const std::string& name)
{
    ItemTableModel& model = *page.upperModel();
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.itemAt(row)->getName() == name) {
            const QRect cell = page.upperTable()->visualRect(model.index(row, model.columnOf("name")));
            QTest::mouseClick(page.upperTable()->viewport(), Qt::LeftButton, {}, cell.center());
            settleEvents();
            return;
        }
    ADD_FAILURE() << "no row " << name;
}

// A double click on the table's (first) selected row.
inline void doubleClickSelectedRow(QTableView* table)
{
    ASSERT_NE(table, nullptr);
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    ASSERT_FALSE(rows.isEmpty());
    table->scrollTo(rows.first());
    const QPoint at = table->visualRect(rows.first()).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    settleEvents();
}

// A new account made through the command the account sheet sends (13);
// answers its id. Without a special type the field stays absent.
inline long makeAccount(MyDocument& books, const char* name, long type, const char* bankNumber = nullptr,
                        std::optional<double> balance = std::nullopt, std::optional<int> specialType = std::nullopt)
{
    arguments::AccountArguments values(-1, std::string(name), std::string(), type, std::nullopt, std::nullopt,
                                       std::nullopt, std::nullopt,
                                       bankNumber ? std::optional<std::string>(bankNumber) : std::nullopt, 100.0,
                                       balance);
    values.specialType = specialType;
    return books.commandExecutor().executeCommand(13, nullptr, values);
}

// A new expense category made through the command the category sheet sends
// (15); answers its id.
inline long makeExpenseCategory(MyDocument& books, const char* name)
{
    arguments::CategoryParameters values;
    values.name = name;
    values.mParentId = 1;
    values.mMasterTypeId = 1;
    return books.commandExecutor().executeCommand(15, nullptr, values);
}

// Books the amount from one account to another for the category as the
// transaction sheet does: a temporary simple transaction whose dictionary
// goes with the new-transaction command (23).
inline void bookTransaction(MyDocument& books, long from, long to, long category, double amount,
                            const std::string& name, long date)
{
    arguments::CTransactionArguments command;
    command.mTransactionDictionary = sheetTransactionDictionary(books, from, to, category, amount, date, name);
    books.commandExecutor().executeCommand(23, nullptr, command);
}

// A currency of `factor` home units a unit, made through the command the
// currency sheet sends (6); answers its item, null when none was made.
inline std::shared_ptr<CCurRItem> makeCurrency(MyDocument& books, const std::string& symbol,
                                               const std::string& description, double factor)
{
    arguments::CurrencyArguments values;
    values.symbol = symbol;
    values.description = description;
    values.conversionQuantity = 1;
    values.conversionFactor = factor;
    books.commandExecutor().executeCommand(6, nullptr, values);
    for (const auto& currency : books.mCurrencyArray())
        if (currency->mShortName() == symbol) return currency;
    return nullptr;
}

// A new account kept in the currency of the id, opened with `balance` of it,
// through the command the account sheet sends (13); answers its id.
inline long makeAccountIn(MyDocument& books, long currency, const char* name, long type,
                          std::optional<double> balance = std::nullopt, std::optional<int> specialType = std::nullopt)
{
    arguments::AccountArguments values(-1, std::string(name), std::string(), type, currency, std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt, 100.0, balance);
    values.specialType = specialType;
    return books.commandExecutor().executeCommand(13, nullptr, values);
}

// A rate of `factor` home units a unit of the currency from the day on, through
// the command the rate sheet sends (18).
inline void addCurrencyRate(MyDocument& books, const std::shared_ptr<CCurRItem>& currency, double factor, long from)
{
    arguments::CurrencyRateParameters rate;
    rate.quantity = 1;
    rate.factor = factor;
    rate.dateStart = from;
    books.commandExecutor().executeCommand(18, currency, rate);
}

// Shares bought at the price, without commission, paid from the account and
// taken as the share's price, through the command the share sheet sends (20).
inline void buyShares(MyDocument& books, const std::shared_ptr<CCurRItem>& share, double price, double quantity,
                      long fromAccount, long date)
{
    arguments::BuySellSharesParameters buy;
    buy.price = price;
    buy.commission = 0.0;
    buy.quantity = quantity;
    buy.totalValue = price * quantity;
    buy.fromAccountId = fromAccount;
    // As the buy sheet proposes it: the sheet takes no deal without one.
    if (const auto commissionAccount = share->mComissionAccountId()) buy.commissionAccountId = *commissionAccount;
    buy.updateRateInd = true;
    buy.transactionDate = date;
    buy.isBuyInd = true;
    books.commandExecutor().executeCommand(20, share, buy);
}

// The registered defaults, euro as the home currency, the assistant on and
// neither the start-up choice nor the last document at start.
inline void setFirstStartDefaults(UserDefaults& defaults)
{
    GXApplicationDelegate::initialize(defaults);
    business::registerBusinessDefaults(defaults);
    defaults.set("NSInternationalCurrencyString", Value(std::string("EUR")));
    defaults.set("NSCurrencySymbol", Value(std::string("EUR")));
    defaults.set("GXShowNewDocumentAssistant", Value(true));
    defaults.set("GXShowStartupChoice", Value(false));
    defaults.set("GXShowLastDocumentAtStartup", Value(false));
}

// Every page taken as proposed, except that the first proposed property
// account is chosen, made the default and renamed. Clicks "Next" to the end; answers whether the account was renamed.
inline bool finishAssistantNamingTheFirstAccount(DocumentController& controller, const QString& name)
{
    NewDocumentAssistantDialog* assistant = controller.assistant();
    if (!assistant) return false;
    auto* next = assistant->findChild<QPushButton*>("nextButton");
    if (!next) return false;
    bool renamed = false;
    for (int page = 0; page < 20 && controller.assistant(); ++page) {
        if (assistant->assistant().view().lists == AssistantList::PropertyAccounts &&
            assistant->assistant().view().tab != 0 && !renamed) {
            QTableWidget* table = assistant->proposedTable();
            if (table->rowCount() == 0) return false;
            table->item(0, 0)->setCheckState(Qt::Checked);
            table->item(0, 4)->setCheckState(Qt::Checked);
            settleEvents();
            table->item(0, 1)->setText(name);
            settleEvents();
            renamed = true;
        }
        QTest::mouseClick(next, Qt::LeftButton);
        settleEvents();
    }
    return renamed;
}

// The application over a temporary folder, from the defaults of a first
// start: files asked for in panels are booksPath and statementPath, and
// XDG_DATA_HOME points into the folder while the test runs.
class ApplicationFixture : public ::testing::Test {
protected:
    ApplicationFixture()
    {
        if (const char* old = std::getenv("XDG_DATA_HOME")) mOldDataHome = old;
        setenv("XDG_DATA_HOME", folder.filePath("data").toLocal8Bit().constData(), 1);
        setFirstStartDefaults(environment.defaults());
        // As the program's start does: the journal reads the business commands' arguments.
        business::registerBusinessArgumentClasses(ArgumentClassRegistry::shared());
        controller.setUntitledJournalFolder(folder.path().toStdString());
        controller.setFileChooser([this](QWidget*, bool, const QString&) { return std::optional<QString>(booksPath); });
        controller.setStatementChooser(
            [this](QWidget*, const QString&, const QStringList&) { return std::optional<QString>(statementPath); });
        shell.setDocumentHost(&controller);
        QObject::connect(&controller, &DocumentController::documentsChanged, &shell,
                         &ApplicationShell::documentsChanged);
    }
    ~ApplicationFixture() override
    {
        if (mOldDataHome) setenv("XDG_DATA_HOME", mOldDataHome->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

    static void settle() { settleEvents(); }

    DocumentWindow& window()
    {
        EXPECT_EQ(controller.windows().size(), 1u);
        return *controller.windows().front();
    }
    MyDocument& books() { return window().document(); }
    // How many posted transactions bear the name.
    int transactionsNamed(const std::string& name)
    {
        int count = 0;
        for (const auto& transaction : books().mTransactionArray()) count += transaction->getName() == name;
        return count;
    }
    DocumentWindowFrame& frame() { return *window().frame(); }

    // The item of the window's menus of that name (or title), validated as
    // when its menu opens, then chosen.
    void choose(const QString& name)
    {
        for (QMenu* menu : frame().menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
        QAction* found = nullptr;
        for (QMenu* menu : frame().menuBar()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->objectName() == name || action->text() == name) found = action;
        ASSERT_NE(found, nullptr) << name.toStdString();
        ASSERT_TRUE(found->isEnabled()) << name.toStdString();
        found->trigger();
        settle();
    }
    void choose(const char* name) { choose(QString::fromUtf8(name)); }

    // The item of the side bar's action menu for a row of that kind.
    void chooseSideBarItem(NodeMenu kind, int tag)
    {
        QMenu* menu = frame().v2Layout().sideBarView()->menuFor(kind);
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->property("tag").toInt() == tag) {
                ASSERT_TRUE(action->isEnabled()) << tag;
                action->trigger();
                settle();
                return;
            }
        ADD_FAILURE() << "no side bar item " << tag;
    }

    // The VAT declaration written as a person writes it: the view's button,
    // then the save panel it opens, the test's folder and the name typed.
    // The file's text; empty (and a failure) when none was written.
    std::string writtenVATDeclaration(QWidget& view, const QString& name)
    {
        QTest::mouseClick(view.findChild<QPushButton*>("createInterVATFileButton"), Qt::LeftButton);
        settle();
        QFileDialog* panel = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) panel = dialog;
        for (QFileDialog* dialog : frame().findChildren<QFileDialog*>())
            if (dialog->isVisible()) panel = dialog;
        if (!panel) {
            ADD_FAILURE() << "no save panel";
            return {};
        }
        panel->setDirectory(folder.path());
        typeInto(panel->findChild<QLineEdit*>("fileNameEdit"), name);
        QMetaObject::invokeMethod(panel, "accept");
        settle();
        std::ifstream in(folder.filePath(name + QStringLiteral(".XML")).toStdString());
        if (!in) {
            ADD_FAILURE() << "no declaration " << name.toStdString();
            return {};
        }
        std::stringstream read;
        read << in.rdbuf();
        return read.str();
    }

    // Saved (at booksPath when new), closed and opened again as the desktop
    // opens it.
    void saveAndReopen()
    {
        ASSERT_TRUE(controller.save(window()));
        settle();
        controller.discard(window());
        settle();
        shell.launch({booksPath});
        settle();
        ASSERT_EQ(controller.windows().size(), 1u);
    }

    // Selects the side bar's row of that title (headers at `level`, any
    // row with 0), opening the tree as far as needed, and answers its page.
    template <class Page = GXSideBarControlledViewAncestor>
    Page* showPage(const std::string& title, int level = 0)
    {
        frame().showMainTab("V2");
        CSideBarController& sideBar = frame().sideBarController();
        const QModelIndex row = openAndFindSideBarRow(sideBar.outlineModel(), title, level);
        if (!row.isValid()) {
            ADD_FAILURE() << "no side bar row " << title;
            return nullptr;
        }
        sideBar.selectionModel().select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle();
        auto* page = dynamic_cast<Page*>(sideBar.currentController());
        EXPECT_NE(page, nullptr) << title;
        return page;
    }

    // The credit-card page with its first card chosen.
    GXCreditCardViewController* cardPage()
    {
        auto* page = showPage<GXCreditCardViewController>(localized("CREDITCARDBUTTON"), 1);
        if (!page) return nullptr;
        page->topTableView()->selectRow(0);
        settle();
        return page;
    }

    // The row of a table of transaction lines whose transaction has that name, -1 for none.
    static int rowOfTransactionNamed(ItemTableModel& rows, const std::string& name)
    {
        for (int row = 0; row < rows.rowCount(); ++row)
            if (const auto line = std::dynamic_pointer_cast<CDebetItem>(rows.itemAt(row));
                line && line->parentTransaction() && line->parentTransaction()->getName() == name)
                return row;
        return -1;
    }

    // The currencies page's add button; the new currency's symbol, name and
    // rate (for `quantity` units, when given) typed in its sheet, okayed.
    void currencyInTheSheet(const char* symbol, const char* name, const char* factor, const char* quantity = nullptr)
    {
        auto* page = showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("addAccountButton"), Qt::LeftButton);
        settle();
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "symbolField"), symbol);
        typeInto(outlet(*sheet, "fullNameField"), name);
        if (quantity) typeInto(outlet(*sheet, "conversionQuantityField"), quantity);
        typeInto(outlet(*sheet, "conversionFactorField"), factor);
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    }

    // The currencies page, a click on the row of `symbol` and on the rate
    // button; the rate and its first day typed in the sheet, okayed.
    void rateInTheSheet(const std::string& symbol, const char* factor, const char* from)
    {
        auto* page = showPage<GXCurrencyTableViewController>(localized("CURRENCYBUTTON"), 1);
        ASSERT_NE(page, nullptr);
        ItemTableModel& rows = *page->tableModel();
        QTableView* table = page->table();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (const auto* currency = dynamic_cast<const CCurRItem*>(rows.itemAt(row).get());
                currency && currency->mShortName() == symbol)
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualRect(rows.index(row, rows.columnOf(QStringLiteral("symbol")))).center());
        settle();
        QTest::mouseClick(page->controlledView()->findChild<QPushButton*>("rateButton"), Qt::LeftButton);
        settle();
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "amountField"), factor);
        typeInto(outlet(*sheet, "dateField"), from);
        click(*sheet, "OKButton");
        settle();
        ASSERT_FALSE(sheet->isVisible()) << ::testing::PrintToString(environment.alerts().numbers());
    }

    UiEnvironment environment;
    QTemporaryDir folder;
    std::optional<std::string> mOldDataHome;
    QtDispatcher dispatcher;
    // The desktop's contacts, as the program keeps them: a folder of cards.
    VCardFolderContacts desktopContacts{std::filesystem::path(folder.filePath("contacts").toStdString())};
    DocumentController controller{environment.defaults(), dispatcher, nullptr, &desktopContacts};
    ApplicationShell shell{environment.defaults(), dispatcher};
    QString booksPath;
    QString statementPath;
};

} // namespace ch::test
