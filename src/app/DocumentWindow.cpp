/*
 * Builds and runs the on-screen window of one open document. The frame is made only when the books
 * are first shown, then filled with the business, report, budget and import pages and with the
 * File, Edit and Help menus. It is torn down and rebuilt around a revert. Menu choices and the
 * frame's close box become this object's signals, so the application decides what happens. Title,
 * edited flag, recent files and the statement chooser live in members and are reapplied to every
 * frame built, so they may be set while no frame exists.
 */
#include "app/DocumentWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/gui/localized_text.h"
#include "ui/pages/CBudgetPageController.h"
#include "analysis/views/CReportingController.h"
#include "bridge/CPrfRItem.h"
#include "business/views/InstallBusinessPages.h"
#include "document/MyDocument.h"
#include "import/views/ImportPage.h"
#include "import/views/ImportRecord.h"
#include "ui/CommandRouting.h"
#include "ui/DocumentWindowFrame.h"
#include "ui/HelpMenu.h"
#include "ui/SideBarRowPath.h"
#include "ui/sheets/AccountSheetLogic.h"

namespace ch {

// The books are made here with the dispatcher and the held flag; mContacts is kept so the business
// pages installed with each frame get the same contacts.
DocumentWindow::DocumentWindow(Dispatcher& dispatcher, bool held, ContactsProvider* contacts, QObject* parent)
    : QObject(parent), mBooks(std::make_unique<OpenDocument>(dispatcher, held)), mContacts(contacts)
{
    // Owners linked to people of the desktop's contacts read them from here.
    mBooks->document().setContacts(contacts);
}

DocumentWindow::~DocumentWindow()
{
    // The pages refer to the books: the window goes first.
    mBooks->setWindow(nullptr);
    // Reset here, after the books' window pointer is cleared, so the frame and its pages are
    // destroyed while mBooks and the other members still exist.
    mFrame.reset();
}

void DocumentWindow::showBooks()
{
    // Only the first call builds the frame and gives it its initial 1200×780 size; later calls
    // show, raise and activate the frame that exists.
    if (!mFrame) {
        buildFrame();
        mFrame->resize(1200, 780);
    }
    // Every call releases the dispatcher, so steps held since construction (held true) can run
    // once the books are about to be on screen.
    mBooks->dispatcher().release();
    mFrame->show();
    mFrame->raise();
    mFrame->activateWindow();
}

void DocumentWindow::buildFrame()
{
    // The order matters: the filter routes the close box to eventFilter, and the books learn their
    // window before any page is installed. The title comes last because updateTitle needs the
    // frame and the document's file name.
    mFrame = std::make_unique<DocumentWindowFrame>(*mBooks);
    mFrame->installEventFilter(this);
    mBooks->setWindow(mFrame.get());
    installPages();
    buildFileMenu();
    updateTitle();
}

void DocumentWindow::dropFrame()
{
    // Closed as Cancel closes them, while what they show still exists.
    for (QDialog* sheet : mFrame->findChildren<QDialog*>())
        if (sheet->isVisible()) sheet->reject();
    // Dropping the subscription stops the settings observer before the reports page it calls is
    // destroyed with the frame.
    mSettingsWatch = {};
    mBooks->setWindow(nullptr);
    mBooks->setImportLineSource(nullptr);
    // Both point into the frame's menus; nulled so that setRecentFiles skips the submenu and
    // importMenu() reports none until a new frame is built.
    mRecentMenu = nullptr;
    mImportMenu = nullptr;
    mFrame.reset();
}

FileOutcome DocumentWindow::revertToSaved()
{
    // With no frame there is nothing to keep: the document alone is reverted.
    if (!mFrame) return revertDocumentToSaved(document());
    QRect geometry;
    Qt::WindowStates state;
    std::string tab;
    std::vector<std::string> sideBarRow;
    QPageLayout pageLayout;
    bool shown = false;
    // beforeBooksGo runs before the old books go and booksCame after the new ones arrive. Both
    // capture these locals by reference, so they are only valid while revertDocumentToSaved runs.
    RevertSteps steps;
    steps.beforeBooksGo = [&] {
        // The normal geometry is the un-maximized rectangle, so a window maximized before the
        // revert still returns to its old size when restored afterwards.
        geometry = mFrame->normalGeometry();
        state = mFrame->windowState();
        tab = mFrame->currentMainTab();
        sideBarRow = selectedRowPath(mFrame->sideBarController());
        pageLayout = mFrame->pageLayout();
        shown = mFrame->isVisible();
        dropFrame();
    };
    steps.booksCame = [&] {
        // Taken before buildFrame, because updateTitle inside it applies mEdited as the window's
        // modified mark.
        mEdited = document().isDocumentEdited();
        buildFrame();
        // Where the window's contents were, whatever frame the desktop draws.
        mFrame->setGeometry(geometry);
        mFrame->setWindowState(state);
        mFrame->setPageLayout(pageLayout);
        mFrame->showMainTab(tab);
        // After the frame's own first choice of page, which is also posted.
        QTimer::singleShot(0, mFrame.get(), [frame = mFrame.get(), sideBarRow] {
            selectRowPath(frame->sideBarController(), sideBarRow);
        });
        // A frame that was hidden when the revert began is rebuilt but stays hidden.
        if (!shown) return;
        mFrame->show();
        mFrame->raise();
        mFrame->activateWindow();
    };
    const FileOutcome outcome = revertDocumentToSaved(document(), steps);
    // Read again whatever the outcome, so the modified mark matches the books held now; when the
    // file could not be read this is the old document's own flag.
    setEdited(document().isDocumentEdited());
    return outcome;
}

void DocumentWindow::installPages()
{
    MyDocument& document = mBooks->document();
    business::installBusinessPages(mFrame->sideBarController(), document, mContacts);

    auto* reports = new CReportingController;
    reports->setDocument(document.accounting());
    // One set of print settings per document: Page Setup's choice reaches
    // the reports, and a choice made in the print dialog stays for the next.
    reports->setPrintSettings(mFrame->pageLayout());
    // The two connections pass the layout both ways, so Page Setup and the reports' print dialog
    // keep one shared layout.
    QObject::connect(mFrame.get(), &DocumentWindowFrame::pageLayoutChanged, reports,
                     &CReportingController::setPrintSettings);
    QObject::connect(reports, &CReportingController::printSettingsChanged, mFrame.get(),
                     &DocumentWindowFrame::setPageLayout);
    mFrame->setMainTab("repo", reports);
    // Without a preferences object no subscription is made and mSettingsWatch stays empty.
    if (const std::shared_ptr<CPrfRItem> settings = document.mPreference())
        // Any setting may move the figures: the year's start the periods, the
        // home currency every amount.
        mSettingsWatch = settings->observe([reports = QPointer<CReportingController>(reports)](
                                               Observable&, const std::string&) {
            // The reports page is held by QPointer because it may already be destroyed when a
            // setting changes.
            if (reports) reports->settingsChanged();
        });

    auto* budgets = new CBudgetPageController;
    budgets->setParentDocument(&document);
    // The budgets read from the file are in the page's menus from the start.
    budgets->setContent();
    mFrame->setMainTab("budg", budgets);
    // While it is shown, the page answers for Books > New….
    CommandRouter& router = mFrame->router();
    // Both router hooks hold the page by QPointer: once it is gone, validation answers
    // std::nullopt and commands are ignored.
    router.setBudgetValidation([page = QPointer<CBudgetPageController>(budgets)](int tag) {
        return page ? page->validateMenuItem(tag) : std::nullopt;
    });
    router.setBudgetCommands([page = QPointer<CBudgetPageController>(budgets)](int tag) {
        if (page) page->executeMenuCommand(tag);
    });

    auto* import = new ImportPage(document);
    // A line's counterpart becomes an account, a category or an owner
    // through the usual sheets, preset from the line; what the sheet makes
    // completes the line ("IMPORTRECORD").
    import->setNewAccountHandler([this](const std::shared_ptr<CImpTItem>& line, const AccountFromLine& values) {
        // Each value from the line goes into the sheet's parameters only when present.
        SheetParameters parameters;
        if (values.bankAccountNumber) parameters.set(sheet_key::kBankAccountNr, *values.bankAccountNumber);
        if (values.name) parameters.set(sheet_key::kName, *values.name);
        if (values.ownerId) parameters.set(sheet_key::kOwnerId, static_cast<long>(*values.ownerId));
        if (values.currencyId) parameters.set(sheet_key::kCurrencyId, static_cast<long>(values.currencyId));
        if (line) {
            // One record serves as both import record and callback object. The raw callback
            // pointer stays valid only while the shared pointer in the parameters keeps the record
            // alive.
            auto record = std::make_shared<ImportRecord>(line);
            parameters.set(sheet_key::kImportRecord, std::shared_ptr<ImportLine>(record));
            parameters.set(sheet_key::kCallbackObject, static_cast<CallbackReceiver*>(record.get()));
            parameters.set(sheet_key::kCallbackSelectorName, std::string("setMOtherAccountId:"));
        }
        mBooks->openAccountSheet(std::move(parameters));
    });
    import->setNewCategoryHandler([this](const std::shared_ptr<CImpTItem>& line, const AccountFromLine& values) {
        SheetParameters parameters;
        if (values.name) parameters.set(sheet_key::kName, *values.name);
        if (line)
            parameters.set(sheet_key::kImportRecord, std::shared_ptr<ImportLine>(std::make_shared<ImportRecord>(line)));
        mBooks->openCategorySheet(std::move(parameters));
    });
    import->setNewOwnerHandler([this] { mBooks->newAccountOwner(OpenDocument::kImportPageSender); });
    // After the import page is destroyed the source yields null, and newAccountOwner then opens no
    // sheet.
    mBooks->setImportLineSource([page = QPointer<ImportPage>(import)]() -> std::shared_ptr<CImpTItem> {
        return page ? page->currentImportedTransaction() : nullptr;
    });
    mFrame->setMainTab("Import", import);
}

void DocumentWindow::buildFileMenu()
{
    QMenuBar* bar = mFrame->menuBar();
    auto* file = new QMenu(localizedText("FILEMENU"), bar);
    file->setObjectName("FILEMENU");
    // Inserted before the bar's first menu so File comes leftmost; on an empty bar a null "before"
    // appends it.
    bar->insertMenu(bar->actions().isEmpty() ? nullptr : bar->actions().first(), file);

    // The helper takes the signal as a pointer to member and emits it on this when the action
    // fires. UnknownKey means the action gets no shortcut.
    auto add = [&](const char* name, const char* key, QKeySequence::StandardKey shortcut, void (DocumentWindow::*signal)()) {
        QAction* action = file->addAction(localizedText(key));
        action->setObjectName(QString::fromLatin1(name));
        if (shortcut != QKeySequence::UnknownKey) action->setShortcuts(shortcut);
        connect(action, &QAction::triggered, this, [this, signal] { emit(this->*signal)(); });
        return action;
    };
    add("new", "NEWDOCUMENTMENUITEM", QKeySequence::New, &DocumentWindow::newRequested);
    add("open", "OPENDOCUMENTMENUITEM", QKeySequence::Open, &DocumentWindow::openRequested);
    mRecentMenu = file->addMenu(localizedText("OPENRECENTMENUITEM"));
    mRecentMenu->setObjectName("openRecent");
    file->addSeparator();
    add("close", "CLOSEDOCUMENTMENUITEM", QKeySequence::Close, &DocumentWindow::closeRequested);
    add("save", "SAVEDOCUMENTMENUITEM", QKeySequence::Save, &DocumentWindow::saveRequested);
    add("saveAs", "SAVEASDOCUMENTMENUITEM", QKeySequence::SaveAs, &DocumentWindow::saveAsRequested);
    add("revert", "REVERTDOCUMENTMENUITEM", QKeySequence::UnknownKey, &DocumentWindow::revertRequested);
    file->addSeparator();
    QAction* pageSetup = file->addAction(localizedText("PAGESETUPMENUITEM"));
    pageSetup->setObjectName("pageSetup");
    connect(pageSetup, &QAction::triggered, mFrame.get(), &DocumentWindowFrame::runPageLayout);
    mImportMenu = new StatementImportMenu(mBooks->document(), *mFrame, *file);
    mImportMenu->setFileChooser(mStatementChooser);
    // Export goes the way of the window's commands: enabled and aimed by the
    // page shown.
    CommandRouter& router = mFrame->router();
    // Export is made as a command action, not through add, so the router enables it and sends it
    // to the page shown. It is revalidated each time the File menu is about to show.
    QAction* exportItem = makeCommandAction(file, localizedText("EXPORTMENUITEM"), 1236, "exportTransactions:");
    exportItem->setObjectName("exportTransactions");
    file->addAction(exportItem);
    connect(exportItem, &QAction::triggered, &router, [&router, exportItem] { router.trigger(*exportItem); });
    connect(file, &QMenu::aboutToShow, &router, [&router, exportItem] { router.validateAction(*exportItem); });
    file->addSeparator();
    QAction* quit = add("quit", "QUITMENUITEM", QKeySequence::UnknownKey, &DocumentWindow::quitRequested);
    // Not every desktop's key theme binds the standard Quit key: Ctrl+Q always.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    // Fills the new Open Recent submenu from the list kept while no frame existed.
    setRecentFiles(mRecentFiles);

    // Edit > Preferences…, the Linux place of the application's settings.
    QMenu* edit = bar->findChild<QMenu*>("EDITMENU");
    // An Edit menu already on the bar, found by object name, is reused; otherwise one is appended.
    if (!edit) {
        edit = bar->addMenu(localizedText("EDITMENU"));
        edit->setObjectName("EDITMENU");
    }
    edit->addSeparator();
    QAction* preferences = edit->addAction(localizedText("PREFERENCESMENUITEM"));
    preferences->setObjectName("preferences");
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->setMenuRole(QAction::PreferencesRole);
    connect(preferences, &QAction::triggered, this, &DocumentWindow::preferencesRequested);

    auto* help = bar->addMenu(localizedText("HELPMENU"));
    help->setObjectName("HELPMENU");
    addHelpBookAction(help);
    QAction* about = help->addAction(localizedText("ABOUTMENU"));
    about->setObjectName("doSplash");
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &DocumentWindow::aboutRequested);
    QAction* updates = help->addAction(localizedText("UPDATECHECKMENUITEM"));
    updates->setObjectName("checkForUpdates");
    connect(updates, &QAction::triggered, this, &DocumentWindow::updateCheckRequested);
}

QAction* DocumentWindow::fileAction(const QString& name) const
{
    if (!mFrame) return nullptr;
    // The search covers every action under the frame, not only the File menu, so names such as
    // "checkForUpdates" in the Help menu are found too. The first match is returned.
    for (QAction* action : mFrame->findChildren<QAction*>(name))
        if (action->objectName() == name) return action;
    return nullptr;
}

void DocumentWindow::setStatementChooser(StatementImportMenu::FileChooser chooser)
{
    // Kept so that import menus built with later frames get the same chooser.
    mStatementChooser = std::move(chooser);
    if (mImportMenu) mImportMenu->setFileChooser(mStatementChooser);
}

void DocumentWindow::setRecentFiles(const QStringList& paths)
{
    mRecentFiles = paths;
    if (!mRecentMenu) return;
    mRecentMenu->clear();
    for (const QString& path : paths) {
        // Each entry shows only the file name, with the full path as its tooltip; the path is
        // captured by value for the signal.
        QAction* action = mRecentMenu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { emit openRecentRequested(path); });
    }
    // An empty list leaves the submenu disabled.
    mRecentMenu->setEnabled(!paths.isEmpty());
}

void DocumentWindow::setTitle(const QString& name)
{
    mTitle = name;
    updateTitle();
}

void DocumentWindow::setEdited(bool edited)
{
    mEdited = edited;
    // Without a frame the flag is only stored; updateTitle applies it when the next frame is
    // built.
    if (mFrame) mFrame->setWindowModified(edited);
}

void DocumentWindow::updateTitle()
{
    if (!mFrame) return;
    // "[*]" is where Qt shows the modified mark set by setWindowModified, so a name "Books" reads
    // "Books*" followed by the suffix while edited.
    mFrame->setWindowTitle(mTitle + QStringLiteral("[*] \u2014 Countinghouse"));
    mFrame->setWindowModified(mEdited);
    const QString path = QString::fromStdString(mBooks->document().fileName());
    mFrame->setWindowFilePath(path);
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The frame's close event is ignored and swallowed (true), so the frame stays open until the
    // application acts on closeRequested. Every other event goes to the base filter.
    if (watched == mFrame.get() && event->type() == QEvent::Close) {
        // The application decides: it may ask to save first.
        event->ignore();
        emit closeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ch
