// Small things a person meets in the window: the window's keys right after a
// message box is closed with a click, the Settings' portfolio account type
// that keeps to its list, and the transaction sheet's currency pop-up that
// offers money only.

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "../ui/sheets/sheet_test_support.h"
#include "app_test_steps.h"
#include "bridge/CPrfRItem.h"
#include "document/MyDocument.h"
#include "document/arguments/CurrencyArguments.h"
#include "model/CDocAccounting.h"
#include "model/CPreference.h"
#include "platform/core/localized_strings.h"
#include "platform/gui/qt_alert_presenter.h"
#include "ui/MainToolbar.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CFilePreferenceController.h"

namespace ch {
namespace {

using namespace ch::test;

class WindowKeysAndFieldsTest : public ApplicationFixture {
protected:
    WindowKeysAndFieldsTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        controller.makeNewDocument(false);
        settle();
        checking = makeAccount(books(), "Checking", 1, nullptr, 1000.0);
        frame().activateWindow();
        settle();
    }

    // A key as the desktop delivers it: to the active window's focus.
    static void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window takes the keys";
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle();
    }

    QMessageBox* shownBox()
    {
        for (QMessageBox* box : frame().findChildren<QMessageBox*>())
            if (box->isVisible()) return box;
        return nullptr;
    }

    long checking = 0;
};

// Quick Entry's Book with no name raises a message; its OK clicked, Ctrl+S
// saves at once, and again after a second message.
TEST_F(WindowKeysAndFieldsTest, AfterAMessageBoxIsClosedWithAClickTheWindowsKeysWorkAtOnce)
{
    booksPath = folder.filePath("Keys.books");
    ASSERT_TRUE(controller.saveAs(window()));
    settle();
    QtAlertPresenter boxes;
    ScopedAlertPresenter shown(boxes);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        makeAccount(books(), round == 0 ? "Corner Shop" : "Bakery", 3);
        ASSERT_TRUE(books().isDocumentEdited());
        frame().activateWindow();
        settle();
        QuickEntryPane* pane = frame().v2Layout().sideBarView()->quickEntryPane();
        ASSERT_NE(pane, nullptr);
        QTest::mouseClick(pane->findChild<QPushButton*>("mFastTransactionButton"), Qt::LeftButton);
        settle();
        QMessageBox* box = shownBox();
        ASSERT_NE(box, nullptr);
        QApplication::setActiveWindow(box);   // as the desktop makes it when it opens
        settle();
        QAbstractButton* ok = box->buttons().front();
        QTest::mouseClick(ok, Qt::LeftButton);
        settle();
        EXPECT_EQ(shownBox(), nullptr);
        EXPECT_EQ(QApplication::activeWindow(), &frame());
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(books().isDocumentEdited()) << "Ctrl+S reached no window";
    }
}

// Quick Entry books with an account made a moment ago, and names the
// account it cannot book with, and its field, rather than "information is
// missing".
TEST_F(WindowKeysAndFieldsTest, QuickEntryNamesTheAccountItCannotBookWith)
{
    makeAccount(books(), "Garden Centre", 3);
    environment.alerts().clear();
    bookInQuickEntry(frame(), "05.10.2026", "Garden Centre", "Checking", "-12.50", "Seeds");
    EXPECT_EQ(transactionsNamed("Seeds"), 1);
    EXPECT_TRUE(environment.alerts().numbers().empty()) << ::testing::PrintToString(environment.alerts().numbers());

    bookInQuickEntry(frame(), "05.10.2026", "Hardware Store", "Checking", "-8.00", "Nails");
    EXPECT_EQ(transactionsNamed("Nails"), 0);
    ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{614});
    const std::string told = environment.alerts().records().back().alert.message;
    EXPECT_NE(told.find("Hardware Store"), std::string::npos) << told;
    EXPECT_NE(told.find("Other account"), std::string::npos) << told;
}

// Text typed into the portfolio account type that names no account type
// gives way, once the field is left, to the type the books hold.
TEST_F(WindowKeysAndFieldsTest, ThePortfolioAccountTypeShowsTheTypeHeldWhateverIsTyped)
{
    choose(QString::fromStdString(localized("SETTINGBUTTON")));
    CFilePreferenceController* settings = nullptr;
    for (auto* shown : frame().findChildren<CFilePreferenceController*>())
        if (shown->isVisible()) settings = shown;
    ASSERT_NE(settings, nullptr);
    settings->showPage("portfolioDefaults");
    settle();
    auto* popup = outlet<QComboBox>(*settings, "mPrefPortAcctPortfolio");
    ASSERT_NE(popup, nullptr);
    const long held = books().mPreference()->mDefPortfolioAccountType();
    const QString heldName = popup->currentText();
    ASSERT_FALSE(heldName.isEmpty());
    typeInto(popup, "BE0678901234");
    QTest::keyClick(popup->lineEdit(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(popup->currentText(), heldName);
    EXPECT_EQ(books().mPreference()->mDefPortfolioAccountType(), held);
    click(*settings, "OKButton");
    settle();
}

// A share is no currency to keep a transaction in: the New Transaction
// sheet's currency pop-up lists the currencies and not the share.
TEST_F(WindowKeysAndFieldsTest, TheTransactionSheetsCurrencyPopupOffersNoShare)
{
    makeCurrency(books(), "USD", "US Dollar", 0.9);
    arguments::CShareArguments acme;
    acme.symbol = "ACME";
    acme.description = "Acme Corporation";
    acme.conversionQuantity = 1;
    acme.conversionFactor = 50.0;
    ASSERT_GT(books().commandExecutor().executeCommand(8, nullptr, acme), 0);
    // The toolbar's New Transaction, clicked.
    QAction* item = frame().toolbar().itemAction("newTrans");
    ASSERT_TRUE(item && frame().toolbar().widgetForAction(item));
    QTest::mouseClick(frame().toolbar().widgetForAction(item), Qt::LeftButton);
    settle();
    auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
    ASSERT_TRUE(sheet && sheet->isVisible());
    auto* currency = outlet<QComboBox>(*sheet, "mCurrencyField");
    ASSERT_NE(currency, nullptr);
    QStringList offered;
    for (int i = 0; i < currency->count(); ++i) offered << currency->itemText(i);
    EXPECT_EQ(offered.filter("USD").size(), 1) << offered.join(", ").toStdString();
    EXPECT_EQ(offered.filter("EUR").size(), 1) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.filter("ACME").isEmpty()) << offered.join(", ").toStdString();
    click(*sheet, "CancelButton");
    settle();
}

} // namespace
} // namespace ch
