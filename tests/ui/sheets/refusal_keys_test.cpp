// After a sheet refuses what OK found, and the person closed the message
// (by a click on its button or by Return), the keys go to the field the
// refusal names, its text selected: what is typed next replaces it.

#include <QMessageBox>

#include "sheet_test_support.h"
#include "platform/gui/qt_alert_presenter.h"
#include "ui/controls/CAmountField.h"
#include "ui/controls/CDateEditField.h"
#include "ui/sheets/CCreateTransactionPopupController.h"

namespace ch::test {
namespace {

namespace key = transaction_sheet_key;

class RefusalKeysTest : public ::testing::Test {
protected:
    BridgeEnvironment env;
    SheetTestDocument doc;
    CCreateTransactionPopupController sheet;
    QtAlertPresenter boxes;

    void SetUp() override
    {
        doc.addAccount(20, 1, "Bank");
        doc.addAccount(21, 3, "Market stall");
        doc.addCategory(40, 1, "Food");
    }
    void open()
    {
        sheet.openSheet(nullptr, {{std::string(key::kDocument), static_cast<SheetDocument*>(&doc)},
                                  {std::string(key::kAction), 1L},
                                  {std::string(key::kTransactionType), 3L},
                                  {std::string(key::kFromAccount), doc.getAccountItemForId(20)},
                                  {std::string(key::kToAccount), doc.getAccountItemForId(21)}});
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(sheet.isVisible());
    }
    static QMessageBox* shownBox()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                return box;
        return nullptr;
    }
    // Where the desktop sends a key: the active window's focus.
    static void press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window takes the keys";
        QTest::keyClick(target, key);
        QApplication::processEvents();
    }
    static void typeKeys(const QString& text)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "the keys reach no field";
        QTest::keyClicks(target, text);
        QApplication::processEvents();
    }
};

TEST_F(RefusalKeysTest, KeysTypedAfterTheMessageGoToTheFieldRefused)
{
    ScopedAlertPresenter shown(boxes);
    struct Case {
        const char* field;
        const char* refused;   // typed in the field before Return or OK
        const char* message;
        bool okByMouse;        // the sheet's OK clicked, else Return in the field
        bool closeByClick;     // the message's button clicked, else Return
        const char* typedNext;
    };
    const Case cases[] = {
        {"mDateField", "31.02.2026", "151", false, true, "01.03.2026"},
        {"mDateField", "31.02.2026", "151", false, false, "01.03.2026"},
        {"mDateField", "31.02.2026", "151", true, true, "01.03.2026"},
        {"mAmountField", "0", "238", false, true, "12"},
        {"mAmountField", "0", "238", true, false, "12"},
        {"mNameField", "", "202", true, true, "Market"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.refused + "\"" + (c.okByMouse ? ", OK clicked" : ", Return") +
                     (c.closeByClick ? ", message closed by a click" : ", message closed by Return"));
        open();
        typeInto(outlet(sheet, "mNameField"), "Market");
        typeInto(outlet(sheet, "mAmountField"), "12");
        QWidget* field = outlet(sheet, c.field);
        typeInto(field, c.refused);
        if (c.okByMouse)
            click(sheet, "OKButton");
        else
            QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        QMessageBox* box = shownBox();
        ASSERT_NE(box, nullptr) << "nothing refused";
        EXPECT_EQ(box->text().toStdString(), localized(c.message));
        QApplication::setActiveWindow(box);   // as the desktop makes it when it opens
        QApplication::processEvents();
        if (c.closeByClick)
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        else
            press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return shownBox() == nullptr; }, 2000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &sheet; }, 2000));

        EXPECT_EQ(QApplication::focusWidget(), field)
            << "the keys go to " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                 : std::string("nothing"));
        typeKeys(c.typedNext);
        EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text(), c.typedNext) << "the refused text is not replaced";
        EXPECT_EQ(shownBox(), nullptr) << "a key pressed the sheet's OK again";
        EXPECT_TRUE(sheet.isVisible());
        click(sheet, "CancelButton");
        ASSERT_FALSE(sheet.isVisible());
    }
    EXPECT_TRUE(doc.sent().empty());
}

} // namespace
} // namespace ch::test
