/*
 * Builds the shell's own main window with its File, Edit and Help menus, and routes launching,
 * opening and making documents, the splash fade, the About and preferences windows and the
 * start-up choice through the application delegate and an optional document host. launch() hands
 * the given paths to the delegate, then on the dispatcher's next turn schedules the splash fade,
 * finishes launching and makes sure a window is visible. The open panel finishing, the start-up
 * choice ending and documentsChanged each call keepSomethingOnScreen, which shows the main window
 * only while no chooser, open panel or document is up. Secondary windows are made on first use,
 * held in QPointer fields and deleted in the destructor.
 */
#include "ui/ApplicationShell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QUrl>

#include "document/app/ApplicationDefaults.h"
#include "platform/core/alerts.h"
#include "platform/core/dispatcher.h"
#include "platform/core/message_format.h"
#include "platform/core/localized_strings.h"
#include "platform/core/user_defaults_store.h"
#include "bridge/TextColours.h"
#include "model/foundation/CDecimal.h"
#include "platform/core/user_defaults.h"
#include "platform/gui/localized_text.h"
#include "ui/ApplicationPreferencesWindow.h"
#include "ui/CStartupChoiceController.h"
#include "ui/DocumentHost.h"
#include "ui/GXAboutScreenController.h"
#include "ui/GXSplashScreen.h"
#include "ui/HelpMenu.h"

namespace ch {

// The main window is owned through a unique_ptr and has no Qt parent. The shell filters its
// events, so that closing it can be turned into a quit through the document host.
ApplicationShell::ApplicationShell(UserDefaults& defaults, Dispatcher& dispatcher, UserDefaultsStore* store,
                                   QObject* parent)
    : QObject(parent),
      mDelegate(*this, defaults),
      mDispatcher(dispatcher),
      mDefaults(defaults),
      mStore(store),
      mMainWindow(std::make_unique<QMainWindow>())
{
    mMainWindow->setObjectName("MainWindow");
    mMainWindow->installEventFilter(this);
    mMainWindow->setWindowTitle(QStringLiteral("Countinghouse"));
    mMainWindow->resize(1000, 700);
    QMenu* file = mMainWindow->menuBar()->addMenu(localizedText("FILEMENU"));
    file->setObjectName("FILEMENU");
    // The lambda calls the member through this because the local QAction named newDocument hides
    // the member function inside this scope.
    QAction* newDocument = file->addAction(localizedText("NEWDOCUMENTMENUITEM"), this, [this] { this->newDocument(); });
    newDocument->setObjectName("new");
    newDocument->setShortcuts(QKeySequence::New);
    QAction* open = file->addAction(localizedText("OPENDOCUMENTMENUITEM"), this, [this] { openDocument(); });
    open->setObjectName("open");
    open->setShortcuts(QKeySequence::Open);
    file->addSeparator();
    // The documents decide: a cut waiting for closed books is told first.
    QAction* quit = file->addAction(localizedText("QUITMENUITEM"), this, [this] {
        // With a host, Quit goes through it so that it can ask first. Without one, the fallback is
        // to close every top-level window.
        if (mHost) mHost->quit();
        else QApplication::closeAllWindows();
    });
    quit->setObjectName("quit");
    // Not every desktop's key theme binds the standard Quit key: Ctrl+Q always.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The menu roles let Qt move Quit, Preferences and About into the application menu on
    // platforms that have one.
    quit->setMenuRole(QAction::QuitRole);
    QMenu* edit = mMainWindow->menuBar()->addMenu(localizedText("EDITMENU"));
    edit->setObjectName("EDITMENU");
    QAction* preferences = edit->addAction(localizedText("PREFERENCESMENUITEM"), this, &ApplicationShell::showPreferences);
    preferences->setObjectName("preferences");
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->setMenuRole(QAction::PreferencesRole);
    QMenu* help = mMainWindow->menuBar()->addMenu(localizedText("HELPMENU"));
    help->setObjectName("HELPMENU");
    addHelpBookAction(help);
    QAction* about = help->addAction(localizedText("ABOUTMENU"), this, &ApplicationShell::doSplash);
    about->setObjectName("doSplash");
    about->setMenuRole(QAction::AboutRole);
    // The shell only emits the signal; the check itself is done by whatever is connected to
    // updateCheckRequested.
    QAction* updates = help->addAction(localizedText("UPDATECHECKMENUITEM"), this, &ApplicationShell::updateCheckRequested);
    updates->setObjectName("checkForUpdates");

    // Amounts, their colours and table texts are drawn from the defaults at
    // every paint: a repaint shows the new setting everywhere. Amount entry
    // fields round to the class-wide number of decimals, which follows too.
    for (const std::string_view key : {kNumberOfDecimalsKey, kGreenTextColorKey, kRedTextColorKey,
                                       kBlueTextColorKey, kTableTextSizeKey})
        mLookFollowed.push_back(mDefaults.observe(std::string(key), [this](const std::string& changed) {
            // The decimals key also updates CDecimal's class-wide setting before the repaint, so
            // widgets draw with the new count. The other keys only repaint. The subscriptions are
            // kept in mLookFollowed for as long as the shell lives.
            if (changed == kNumberOfDecimalsKey)
                CDecimal::putNrOfDecimals(static_cast<long>(mDefaults.integerForKey(kNumberOfDecimalsKey)));
            // update() only schedules a repaint. Several changes within one turn of the event loop
            // therefore cost each widget a single paint.
            for (QWidget* widget : QApplication::allWidgets()) widget->update();
        }));
}

ApplicationShell::~ApplicationShell()
{
    // A QPointer is null once its window has been destroyed elsewhere: the open panel deletes
    // itself on close, and the splash is deleted after its fade. These deletes therefore act only
    // on windows that are still alive.
    delete mStartupChoice;
    delete mOpenPanel;
    delete mAbout;
    delete mPreferences;
    delete mSplash;
}

ApplicationPreferencesWindow* ApplicationShell::preferencesWindow() const
{
    return mPreferences;
}

GXSplashScreen* ApplicationShell::splashScreen() const
{
    return mSplash;
}

void ApplicationShell::showPreferences()
{
    // The window is made once and then reused. The closed connection is made only together with
    // it, so the save runs once per close, not once per showing.
    if (!mPreferences) {
        mPreferences = new ApplicationPreferencesWindow(mDefaults);
        connect(mPreferences, &ApplicationPreferencesWindow::closed, this, [this] {
            // With no store, the defaults stay in memory only. A failed save is logged and is not
            // shown to the user.
            if (!mStore) return;
            std::string error;
            if (!mStore->saveIfChanged(mDefaults, &error))
                qWarning("Countinghouse: the preferences could not be saved: %s", error.c_str());
        });
    }
    mPreferences->show();
    mPreferences->raise();
    mPreferences->activateWindow();
}

void ApplicationShell::showSplash()
{
    if (!mSplash) {
        mSplash = new GXSplashScreen;
        connect(mSplash, &GXSplashScreen::clicked, this, [this] {
            // A click during a fade is ignored, so the running fade is not restarted and its timer
            // is not replaced.
            if (!mFade.fading()) closeSplashScreenPanel();
        });
    }
    mSplash->show();
    mSplash->raise();
}

void ApplicationShell::closeSplashScreenPanel()
{
    // Cancels the delayed close scheduled at launch, so that a click and the delay cannot both
    // start a fade.
    mSplashDelay.cancel();
    if (!mSplash) return;
    mFade.start();
    // At every SplashFade::kTick the handler steps the fade. The subscription is kept so that the
    // handler can cancel it.
    mSplashTimer = mDispatcher.startRepeating(SplashFade::kTick, [this] { splashScreenTimerHandler(); });
}

void ApplicationShell::splashScreenTimerHandler()
{
    // While tick yields an opacity and the splash still exists, that opacity is applied. Once the
    // fade is over, or the splash is gone, the timer stops.
    if (const std::optional<double> opacity = mFade.tick(); opacity && mSplash) {
        mSplash->setWindowOpacity(*opacity);
        return;
    }
    mSplashTimer.cancel();
    // Deleting the splash clears mSplash through the QPointer, so splashScreen() returns null
    // afterwards.
    delete mSplash;
}

CStartupChoiceController* ApplicationShell::startupChoice() const
{
    return mStartupChoice;
}

GXAboutScreenController* ApplicationShell::aboutWindow() const
{
    return mAbout;
}

void ApplicationShell::launch(const QStringList& documents)
{
    // Every handed-over path goes to the delegate first. Only after that is the delegate asked
    // whether an untitled document is still wanted.
    for (const QString& path : documents)
        mDelegate.application(path.toStdString());
    if (mDelegate.applicationShouldOpenUntitledFile())
        mDelegate.applicationOpenUntitledFile();
    // The zero delay defers the rest until after launch() has returned. mEndOfLaunch holds the
    // subscription.
    mEndOfLaunch = mDispatcher.callAfter(Dispatcher::Duration{0}, [this] {
        // The splash delay is counted from this point, not from showSplash, and only when a splash
        // was shown before it.
        if (mSplash)
            mSplashDelay = mDispatcher.callAfter(SplashFade::kDelay, [this] { closeSplashScreenPanel(); });
        mDelegate.applicationDidFinishLaunching();
        keepSomethingOnScreen();
        tellOfDamagedPreferences();
    });
}

void ApplicationShell::tellOfDamagedPreferences()
{
    // Returns early without a store, when nothing was set aside (an empty path), or after the
    // first telling. The flag makes every later call do nothing.
    if (!mStore || mStore->setAsidePath().empty() || mToldOfDamagedPreferences) return;
    mToldOfDamagedPreferences = true;
    // The localized template is looked up with the message number as its key, and the set-aside
    // path fills its first placeholder.
    const std::string message =
        formatMessage(localized(std::to_string(kPreferencesSetAside)), {mStore->setAsidePath().string()});
    alertPresenter().showInfo({kPreferencesSetAside, localized("INFO"), message, localized("OK"), ""});
}

void ApplicationShell::doSplash()
{
    // Despite its name, this shows the About window, not the splash screen.
    if (!mAbout)
        mAbout = new GXAboutScreenController;
    mAbout->show();
    mAbout->raise();
    mAbout->activateWindow();
}

void ApplicationShell::showMainWindow(const QString& title)
{
    // An empty title gives the bare application name. Any other title comes first, joined to the
    // name by an em dash.
    mMainWindow->setWindowTitle(title.isEmpty() ? QStringLiteral("Countinghouse")
                                                : title + QStringLiteral(" \u2014 Countinghouse"));
    mMainWindow->show();
    mMainWindow->raise();
}

void ApplicationShell::keepSomethingOnScreen()
{
    // An open panel counts as on screen whether or not it is visible yet. A start-up choice counts
    // only while it is running.
    const bool choosing = (mStartupChoice && mStartupChoice->isRunning()) || mOpenPanel;
    const bool documents = mHost && mHost->hasOpenDocuments();
    // Example: the open panel is cancelled while the host has no documents and the main window is
    // hidden. Then choosing and documents are both false, so the main window is shown with no
    // title.
    if (!choosing && !documents && !mMainWindow->isVisible())
        showMainWindow(QString());
}

void ApplicationShell::documentsChanged()
{
    // While documents are open, their windows take over and the shell's window hides.
    if (mHost && mHost->hasOpenDocuments()) mMainWindow->hide();
    else keepSomethingOnScreen();
}

void ApplicationShell::openFile(const std::string& path)
{
    // The save runs even when no host is set. A failure is logged, and the open still goes ahead.
    if (mStore) {
        std::string error;
        if (!mStore->saveIfChanged(mDefaults, &error))
            qWarning("Countinghouse: the preferences could not be saved: %s", error.c_str());
    }
    if (mHost) {
        mHost->openDocumentFile(path);
        documentsChanged();
        return;
    }
    // Without a host, nothing is loaded and only the file name titles the shell's window:
    // /home/a/x.books gives x.books.
    showMainWindow(QFileInfo(QString::fromStdString(path)).fileName());
}

void ApplicationShell::openDocument()
{
    // Only one open panel exists at a time; a second request brings the running one to the front.
    if (mOpenPanel) {
        mOpenPanel->raise();
        return;
    }
    // The panel is parented to the main window only while that window is visible; otherwise it has
    // no parent.
    auto* panel = new QFileDialog(mMainWindow->isVisible() ? mMainWindow.get() : nullptr, QString(),
                                  QDir::homePath(), QStringLiteral("*.books"));
    // The panel deletes itself when it closes, which also nulls mOpenPanel through the QPointer.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFiles);
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        const QStringList files = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        // mOpenPanel is cleared before the files open. keepSomethingOnScreen then no longer counts
        // the panel, and a new Open can make a fresh one.
        mOpenPanel = nullptr;
        // Several files can be chosen (ExistingFiles). They open one after another, and the
        // defaults are saved before each.
        for (const QString& file : files)
            openFile(file.toStdString());
        keepSomethingOnScreen();
    });
    mOpenPanel = panel;
    panel->open();
}

void ApplicationShell::newDocument()
{
    // With a host, the new document is made there. Without one, only the shell's window shows,
    // titled with the localized untitled name.
    if (mHost) {
        mHost->newDocument();
        documentsChanged();
        return;
    }
    showMainWindow(localizedText("UNTITLED"));
}

void ApplicationShell::openURL(const std::string& url)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void ApplicationShell::beginStartupChoice()
{
    // The controller is made once and reused by every later start-up choice.
    if (!mStartupChoice)
        mStartupChoice = new CStartupChoiceController;
    const std::string last = mDefaults.stringForKey(kLastSavedDocumentKey);
    // The last-document option is offered only when a path is stored and that file still exists on
    // disk.
    mStartupChoice->setLastDocumentAvailable(!last.empty() && QFileInfo::exists(QString::fromStdString(last)));
    // No parent window is given. When the choice ends, its code goes to the delegate, and then the
    // shell makes sure a window is visible.
    mStartupChoice->begin(nullptr, [this](int code) {
        mDelegate.sheetDidEnd(code);
        keepSomethingOnScreen();
    });
}

bool ApplicationShell::eventFilter(QObject* watched, QEvent* event)
{
    // The last window closed would end the program at once: where Quit
    // would ask first (a cut waiting for its books), it asks.
    if (watched == mMainWindow.get() && event->type() == QEvent::Close && mHost && mHost->quitWouldAsk()) {
        // ignore() keeps the window open, and returning true keeps the Close event from reaching
        // it; the host's quit then decides.
        event->ignore();
        mHost->quit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ApplicationShell::terminate()
{
    // The event loop is left, and exec() returns 1 to its caller.
    QCoreApplication::exit(1);
}

} // namespace ch
