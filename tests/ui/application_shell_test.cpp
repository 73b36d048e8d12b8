/*
 * Tests how ApplicationShell starts and what it leaves on screen: the startup choice, the main
 * window and its title, the open panel, the About window, the help and community links, and a
 * damaged preferences file. ShellTest gives each test defaults set up by GXApplicationDelegate, a
 * preferences store in a temporary folder and a ManualDispatcher. Its launch() builds a fresh
 * shell and then runs the dispatcher's due work, because the end of launch happens only then.
 * Tests that loop over cases reset the shell before the next launch, so each case gets a new shell
 * over the same defaults.
 */
#include "ui/ApplicationShell.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "../platform/gui/qt_test_application.h"
#include "platform/core/alerts.h"
#include "platform/core/dispatcher.h"
#include "platform/core/plist.h"
#include "platform/core/user_defaults.h"
#include "platform/core/user_defaults_store.h"
#include "ui/CStartupChoiceController.h"
#include "ui/GXAboutScreenController.h"
#include "url_catcher.h"

namespace ch {
namespace {

class ShellTest : public ::testing::Test {
protected:
    // mStore's path is built from mDir, which works only because mDir is declared before mStore
    // and so is built first.
    ShellTest() : mScoped(mDefaults), mStore(std::filesystem::path(mDir.path().toStdString()) / "prefs.plist")
    {
        GXApplicationDelegate::initialize(mDefaults);
    }

    // Launches and runs the end of launch.
    ApplicationShell& launch(const QStringList& documents = {})
    {
        // The new shell is built before the assignment destroys any earlier one; the looping tests
        // reset mShell themselves between cases.
        mShell = std::make_unique<ApplicationShell>(mDefaults, mDispatcher, &mStore);
        mShell->launch(documents);
        // Without this the end-of-launch work stays queued and neither the choice nor the window
        // shows, as the next test checks.
        mDispatcher.runDue();
        return *mShell;
    }

    QString title() const { return mShell->mainWindow()->windowTitle(); }
    bool windowShown() const { return mShell->mainWindow()->isVisible(); }
    // startupChoice is checked for null before it is asked whether it is visible.
    bool choiceShown() const { return mShell->startupChoice() && mShell->startupChoice()->isVisible(); }
    void click(const char* name)
    {
        // A failed ASSERT here returns from this helper only, not from the calling test.
        auto* b = mShell->startupChoice()->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QTemporaryDir mDir;
    UserDefaults mDefaults;
    ScopedUserDefaults mScoped;
    UserDefaultsStore mStore;
    ManualDispatcher mDispatcher;
    std::unique_ptr<ApplicationShell> mShell;
};

TEST_F(ShellTest, WithoutADocumentTheStartupChoiceIsOfferedAtTheEndOfLaunch)
{
    mShell = std::make_unique<ApplicationShell>(mDefaults, mDispatcher, &mStore);
    mShell->launch({});
    EXPECT_FALSE(choiceShown()); // not before the end of launch
    mDispatcher.runDue();
    ASSERT_TRUE(choiceShown());
    // welkomSchermIsOpen is true while the modal choice shows and false once a button closes it.
    EXPECT_EQ(mShell->startupChoice()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(mShell->delegate().welkomSchermIsOpen());
    EXPECT_FALSE(windowShown());

    click("newDocumentClicked");
    EXPECT_FALSE(choiceShown());
    EXPECT_FALSE(mShell->delegate().welkomSchermIsOpen());
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(title(), "Untitled \u2014 Countinghouse");
    EXPECT_TRUE(mDefaults.boolForKey("GXShowNewDocumentAssistant"));
}

TEST_F(ShellTest, EachWayOfLaunchingLeavesAWindow)
{
    struct Case {
        const char* name;
        bool showStartupChoice;
        const char* lastSaved;
        QStringList handedOver;
        QString title;
    };
    // A handed-over document wins even when the choice is on. With the choice off, the last saved
    // path names the window although no file was made there. With neither, the title holds no
    // document name.
    const Case cases[] = {
        {"document handed over", true, "/b/house.books", {"/b/other.books"}, "other.books \u2014 Countinghouse"},
        {"last document reopened", false, "/b/house.books", {}, "house.books \u2014 Countinghouse"},
        {"nothing to open", false, "", {}, "Countinghouse"},
    };
    for (const Case& c : cases) {
        mDefaults.set("GXShowStartupChoice", c.showStartupChoice);
        mDefaults.set("GXLastSavedDocument", c.lastSaved);
        launch(c.handedOver);
        EXPECT_FALSE(choiceShown()) << c.name;
        EXPECT_TRUE(windowShown()) << c.name;
        EXPECT_EQ(title(), c.title) << c.name;
        mShell.reset();
    }
}

TEST_F(ShellTest, TheLastDocumentIsOfferedOnlyWhenThereIsOne)
{
    const QString house = mDir.filePath("house.books");
    ASSERT_TRUE(QFile(house).open(QIODevice::WriteOnly));
    // Only a path to an existing file enables the button: an empty or missing path leaves it
    // disabled, and the empty file made above counts as existing.
    const std::tuple<const char*, std::string, bool> cases[] = {
        {"first start", "", false}, {"file gone", "/b/house.books", false}, {"file there", house.toStdString(), true}};
    for (const auto& [name, last, offered] : cases) {
        mDefaults.set("GXShowStartupChoice", true);
        mDefaults.set("GXLastSavedDocument", last);
        launch();
        ASSERT_TRUE(choiceShown()) << name;
        auto* button = mShell->startupChoice()->findChild<QPushButton*>("lastOpenedDocument");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), offered) << name;
        mShell.reset();
    }
}

// The program killed while the chosen books open (a long replay): the next
// launch offers them again, as after a normal quit.
TEST_F(ShellTest, TheLastDocumentChosenIsOfferedAgainAfterAKillWhileItOpens)
{
    const QString house = mDir.filePath("house.books");
    ASSERT_TRUE(QFile(house).open(QIODevice::WriteOnly));
    mDefaults.set("GXShowStartupChoice", true);
    mDefaults.set("GXLastSavedDocument", house.toStdString());
    // Saved before launch, so the preferences file already names the books when the choice reopens
    // them.
    ASSERT_TRUE(mStore.save(mDefaults));
    launch();
    click("lastOpenedDocument");
    EXPECT_EQ(title(), "house.books \u2014 Countinghouse");
    mShell.reset();

    // What the preferences file holds while the books open is what a kill
    // leaves: the next launch reads it.
    UserDefaults reread;
    // A fresh UserDefaults read back from the same file stands in for the next process after a
    // kill, since nothing held in the first shell's memory reaches it.
    GXApplicationDelegate::initialize(reread);
    UserDefaultsStore(mStore.path()).load(reread);
    EXPECT_EQ(reread.stringForKey("GXLastSavedDocument"), house.toStdString());
    ApplicationShell next(reread, mDispatcher, &mStore);
    next.launch({});
    mDispatcher.runDue();
    ASSERT_NE(next.startupChoice(), nullptr);
    auto* button = next.startupChoice()->findChild<QPushButton*>("lastOpenedDocument");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ShellTest, ClosingTheChoiceOrCancellingTheOpenPanelStillLeavesAWindow)
{
    launch();
    // Escape closes the choice, and the shell still shows its main window.
    QTest::keyClick(mShell->startupChoice(), Qt::Key_Escape);
    EXPECT_FALSE(choiceShown());
    EXPECT_TRUE(windowShown());
    mShell.reset();

    launch();
    click("selectExistingDocument");
    QFileDialog* panel = mShell->openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(windowShown()); // the panel is what is on screen
    // Rejecting the panel clears openPanel and brings back the window without a document.
    panel->reject();
    EXPECT_EQ(mShell->openPanel(), nullptr);
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(title(), "Countinghouse");
}

TEST_F(ShellTest, TheOpenPanelOpensTheChosenDocument)
{
    launch();
    click("selectExistingDocument");
    QFileDialog* panel = mShell->openPanel();
    ASSERT_NE(panel, nullptr);
    const QString file = mDir.filePath("firm.books");
    // The chosen file exists, though empty, before the panel accepts it.
    QFile(file).open(QIODevice::WriteOnly);
    panel->selectFile(file);
    // QFileDialog's accept is protected; calling the public virtual through QDialog still runs the
    // file dialog's own override.
    static_cast<QDialog*>(panel)->accept();
    EXPECT_EQ(title(), "firm.books \u2014 Countinghouse");
}

TEST_F(ShellTest, TheCommunityChoiceOpensItsPageAndTheAboutWindowIsMadeOnce)
{
    test::UrlCatcher catcher;
    launch();
    // The delegate's answer 5 must open exactly one link, the one the UrlCatcher records.
    mShell->delegate().sheetDidEnd(5);
    EXPECT_EQ(catcher.urls, QStringList{"https://countinghouse.example/community"});

    mShell->doSplash();
    GXAboutScreenController* about = mShell->aboutWindow();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    about->close();
    // A second doSplash after the window is closed shows the same object again instead of making a
    // new one.
    mShell->doSplash();
    EXPECT_EQ(mShell->aboutWindow(), about);
    EXPECT_TRUE(about->isVisible());
}

TEST_F(ShellTest, TheHelpMenuOpensTheHelpBookAtItsContents)
{
    test::UrlCatcher catcher;
    launch();
    auto* help = mShell->mainWindow()->findChild<QAction*>("showHelp");
    ASSERT_NE(help, nullptr);
    help->trigger();
    ASSERT_EQ(catcher.urls.size(), 1);
    // The single link must be a local index.html that exists, opened at its indexpage anchor.
    const QUrl url(catcher.urls.front());
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName(), "index.html");
    EXPECT_TRUE(QFileInfo::exists(url.toLocalFile()));
    EXPECT_EQ(url.fragment(), "indexpage");
}

TEST_F(ShellTest, ADamagedPreferencesFileIsToldOnceWithWhereItWasPut)
{
    // A plist cut off in the middle of a key makes load set the file aside before the shell
    // starts.
    std::ofstream(mStore.path()) << "<?xml version=\"1.0\"?><plist><dict><key>GXCKeepLogF";
    ASSERT_EQ(mStore.load(mDefaults), UserDefaultsStore::LoadOutcome::SetAside);
    RecordingAlertPresenter alerts;
    ScopedAlertPresenter scope(alerts);
    launch();
    mShell->openFile(mDir.filePath("other.books").toStdString());
    mDispatcher.runDue();
    // Launching and then opening a file together give exactly one alert, of the Info kind, whose
    // message holds the path the file was set aside to.
    ASSERT_EQ(alerts.numbers(), std::vector<long>{kPreferencesSetAside});
    EXPECT_EQ(alerts.records().front().kind, RecordingAlertPresenter::Kind::Info);
    EXPECT_NE(alerts.records().front().alert.message.find(mStore.setAsidePath().string()), std::string::npos);
}

} // namespace
} // namespace ch
