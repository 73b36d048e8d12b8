/*
 * Checks QtAlertPresenter. The static completed fills empty alert fields from localized strings:
 * the title by kind, the message by alert number, and the button labels. makeBox builds the
 * QMessageBox: window-modal for a given window, application-modal without one. showError and
 * showInfo return while the box is still open. askQuestion blocks and maps the button pressed to
 * an AlertAnswer. A call from a worker thread opens its box on the main thread. The fixture
 * installs its strings for each test and owns the window and the presenter.
 */
#include "platform/gui/qt_alert_presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/localized_strings.h"
#include "qt_test_application.h"

namespace ch {
namespace {

// Sorted so the comparison does not depend on the order the box adds its buttons.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

class QtAlertPresenterTest : public ::testing::Test {
protected:
    // mStrings is declared before mScopedStrings, so it is built first and outlives the scope that
    // installs it.
    QtAlertPresenterTest() : mScopedStrings(mStrings)
    {
        mStrings.set("ERROR", "Error");
        mStrings.set("INFO", "Information");
        mStrings.set("QUESTION", "Question");
        mStrings.set("OK", "OK");
        mStrings.set("CANCEL", "Cancel");
        // Alert messages are looked up by the alert number as decimal text.
        mStrings.set("166", "The first month must be from 1 to 12.");
    }

    // A document-like window that is active, so alerts open on it.
    void showActiveWindow()
    {
        mWindow.resize(400, 300);
        mWindow.show();
        QApplication::setActiveWindow(&mWindow);
        // An ASSERT in a void helper returns only from the helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mWindow));
    }

    LocalizedStrings mStrings;
    ScopedLocalizedStrings mScopedStrings;
    QMainWindow mWindow;
    QtAlertPresenter mPresenter;
};

TEST_F(QtAlertPresenterTest, TextsLeftEmptyComeFromTheStringsFileByNumber)
{
    struct Case {
        QtAlertPresenter::Kind kind;
        Alert alert;
        Alert expected;
    };
    // Each alert lists number, title, message, default button and alternate button, in that order.
    // The loop compares the last four.
    const Case cases[] = {
        {QtAlertPresenter::Kind::Error, {166, "", "", "", ""},
         {166, "Error", "The first month must be from 1 to 12.", "OK", ""}},
        {QtAlertPresenter::Kind::Info, {166, "", "", "", ""},
         {166, "Information", "The first month must be from 1 to 12.", "OK", ""}},
        {QtAlertPresenter::Kind::Question, {166, "", "", "", ""},
         {166, "Question", "The first month must be from 1 to 12.", "OK", "Cancel"}},
        // What the error manager already filled in stays.
        {QtAlertPresenter::Kind::Error, {166, "Fehler", "Monat 13?", "Gut", ""},
         {166, "Fehler", "Monat 13?", "Gut", ""}},
        // A number without a text shows the number.
        {QtAlertPresenter::Kind::Error, {999, "", "", "", ""}, {999, "Error", "999", "OK", ""}},
        {QtAlertPresenter::Kind::Info, {0, "", "", "", ""}, {0, "Information", "", "OK", ""}},
    };
    for (const Case& c : cases) {
        const Alert got = QtAlertPresenter::completed(c.alert, c.kind);
        EXPECT_EQ(got.title, c.expected.title) << c.alert.number;
        EXPECT_EQ(got.message, c.expected.message) << c.alert.number;
        EXPECT_EQ(got.defaultButton, c.expected.defaultButton) << c.alert.number;
        EXPECT_EQ(got.alternateButton, c.expected.alternateButton) << c.alert.number;
    }
}

TEST_F(QtAlertPresenterTest, AnErrorOpensModalForTheActiveWindowWithoutWaiting)
{
    showActiveWindow();
    // showError returns without waiting, so the box is found still visible right after the call.
    mPresenter.showError({166, "", "", "", ""});

    auto* box = mWindow.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->text(), "The first month must be from 1 to 12.");
    EXPECT_EQ(buttonTexts(*box), QStringList{"OK"});

    QPointer<QMessageBox> alive(box);
    QTest::keyClick(box, Qt::Key_Return);
    // The QPointer turns null once the box is deleted, so this wait shows that Return both closed
    // it and freed it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); })); // closed and deleted
}

// Closed, the box hands the keys to where its window holds the focus by
// then: the field that had it, or the one a refusal gave it to after the
// box was shown, not the button pressed to get there.
TEST_F(QtAlertPresenterTest, AClosedBoxGivesTheKeysToTheFieldItsWindowHoldsTheFocusIn)
{
    auto* form = new QWidget(&mWindow);
    auto* typed = new QLineEdit(form);
    auto* refused = new QLineEdit(form);
    refused->move(0, 40);
    mWindow.setCentralWidget(form);
    showActiveWindow();
    // The loop runs twice on the same two fields. In the second run the focus moves to the refused
    // field while the box is up.
    for (const bool movedWhileShown : {false, true}) {
        SCOPED_TRACE(movedWhileShown ? "the refused field took the focus" : "nothing moved the focus");
        typed->setFocus(Qt::OtherFocusReason);
        mPresenter.showError({166, "", "", "", ""});
        if (movedWhileShown) refused->setFocus(Qt::OtherFocusReason);
        auto* box = mWindow.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        // Activating the box by hand lets it take the keys from the window, so giving them back
        // can be checked.
        QApplication::setActiveWindow(box);   // as the desktop makes it when it opens
        QPointer<QMessageBox> alive(box);
        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
        // Focus is checked only after the window is active again, because the focus widget of an
        // inactive window is not the application's focus widget.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &mWindow; }));
        EXPECT_EQ(QApplication::focusWidget(), movedWhileShown ? refused : typed);
    }
}

TEST_F(QtAlertPresenterTest, WithoutAnActiveWindowTheBoxIsModalForTheApplication)
{
    // No window is passed, so the box is application-modal, and the test deletes it itself.
    QMessageBox* box = QtAlertPresenter::makeBox({166, "", "", "", ""}, QtAlertPresenter::Kind::Info, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    delete box;
}

TEST_F(QtAlertPresenterTest, AQuestionAnswersWithTheButtonChosen)
{
    showActiveWindow();
    struct Case {
        const char* click; // text of the button to click, or nullptr for Escape
        AlertAnswer expected;
    };
    // The question passes "Cancel" as the default label and "OK" as the alternate, so the answer
    // must follow the button's role and not its text.
    const Case cases[] = {
        {"Cancel", AlertAnswer::Default},
        {"OK", AlertAnswer::Alternate},
        {nullptr, AlertAnswer::Default}, // Escape takes the cautious default
    };
    for (const Case& c : cases) {
        QString seenText;
        // A zero timer runs inside the event loop that askQuestion blocks in, once the box is the
        // active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // This ASSERT returns only from the lambda. A missing box then shows up as the test's
            // failure, not as a crash.
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            if (!c.click) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == c.click)
                    b->click();
        });
        const AlertAnswer answer = mPresenter.askQuestion({166, "", "", "Cancel", "OK"});
        EXPECT_EQ(answer, c.expected) << (c.click ? c.click : "Escape");
        EXPECT_EQ(seenText, "The first month must be from 1 to 12.");
    }
}

TEST_F(QtAlertPresenterTest, AnAlertFromAWorkerThreadOpensOnTheMainThread)
{
    showActiveWindow();
    // The worker calls in and finishes, and then qWaitFor processes events until the box appears.
    // The thread check shows the box was built on the main thread.
    std::thread worker([&] { mPresenter.showInfo({166, "", "", "", ""}); });
    worker.join();
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = mWindow.findChild<QMessageBox*>()) != nullptr; }));
    EXPECT_EQ(box->thread(), qApp->thread());
    EXPECT_EQ(box->windowTitle(), "Information");
    box->close();
}

} // namespace
} // namespace ch
