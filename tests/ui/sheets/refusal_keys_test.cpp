// After a sheet refuses what OK found, and the person closed the message
// (by a click on its button or by Return), the keys go to the field the
// refusal names, its text selected: what is typed next replaces it.

#include <QMessageBox>

#include "sheet_test_support.h"
#include "platform/gui/qt_alert_presenter.h"
#include "ui/controls/CAmountField.h"
#include "ui/controls/CDateEditField.h"
#include "ui/sheets/CAskCurrencyrateController.h"
#include "ui/sheets/CBuySharesSheetController.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CNewAccountController.h"
#include "ui/sheets/CNewAccountTypeController.h"
#include "ui/sheets/CNewCurrencyController.h"
#include "ui/sheets/CNewExpenseTypeController.h"
#include "ui/sheets/CNewOwnerController.h"
#include "ui/sheets/CRegisterDividendSheetController.h"
#include "ui/sheets/ShareDealLogic.h"

#include <functional>
#include <memory>

namespace ch::test {
namespace {

namespace key = transaction_sheet_key;

// Holds one transaction sheet that is reopened for each case as a new entry from account 20 to
// account 21, and a presenter that shows alerts as real message boxes. Members are destroyed in
// reverse order, so boxes and then sheet go before the doc the sheet was opened on.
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
    // Each call reopens the same sheet object, so every case must close it with Cancel before the
    // next one opens it.
    void open()
    {
        sheet.openSheet(nullptr, {{std::string(key::kDocument), static_cast<SheetDocument*>(&doc)},
                                  {std::string(key::kAction), 1L},
                                  {std::string(key::kTransactionType), 3L},
                                  {std::string(key::kFromAccount), doc.getAccountItemForId(20)},
                                  {std::string(key::kToAccount), doc.getAccountItemForId(21)}});
        // Made the active window, as a desktop would on showing it, so that focus and key events
        // land in it.
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(sheet.isVisible());
    }
    // Returns the first visible message box among the top-level windows, or nullptr; used both to
    // find the refusal and to wait until it closes.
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
        // Falls back to the active window when no widget has focus, so Return still reaches a
        // message box whose buttons hold none; with neither, the case fails.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window takes the keys";
        QTest::keyClick(target, key);
        QApplication::processEvents();
    }
    static void typeKeys(const QString& text)
    {
        // Keys go to whichever widget holds focus, never to a named field, so the typing itself
        // checks where the keys land.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "the keys reach no field";
        QTest::keyClicks(target, text);
        QApplication::processEvents();
    }
};

TEST_F(RefusalKeysTest, KeysTypedAfterTheMessageGoToTheFieldRefused)
{
    // For this test's scope, alerts are shown by the Qt presenter, so each refusal appears as a
    // QMessageBox that shownBox can find.
    ScopedAlertPresenter shown(boxes);
    struct Case {
        const char* field;
        const char* refused;   // typed in the field before Return or OK
        const char* message;
        bool okByMouse;        // the sheet's OK clicked, else Return in the field
        bool closeByClick;     // the message's button clicked, else Return
        const char* typedNext;
    };
    // A day February lacks gives 151, an amount of 0 gives 238, and an empty name gives 202; the
    // cases vary whether OK comes by click or Return and how the box is closed.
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
        // Name and amount are filled first, so that only the case's field can be refused.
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
        // Made active by hand, as the desktop does when a box opens, so that press(Return) reaches
        // it.
        QApplication::setActiveWindow(box);   // as the desktop makes it when it opens
        QApplication::processEvents();
        if (c.closeByClick)
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        else
            press(Qt::Key_Return);
        // qWaitFor keeps processing events for up to 2000 ms until the box is gone, and then until
        // the sheet is active again; only then is the focus checked.
        ASSERT_TRUE(QTest::qWaitFor([] { return shownBox() == nullptr; }, 2000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &sheet; }, 2000));

        // The focus must be the very field the refusal named, not just somewhere in the sheet.
        EXPECT_EQ(QApplication::focusWidget(), field)
            << "the keys go to " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                 : std::string("nothing"));
        typeKeys(c.typedNext);
        // Exact equality shows the refused text was selected: 01.03.2026 typed over 31.02.2026
        // must leave 01.03.2026, not the two joined.
        EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text(), c.typedNext) << "the refused text is not replaced";
        // The Return that closed the box must not also reach the sheet's default button and raise
        // the refusal again.
        EXPECT_EQ(shownBox(), nullptr) << "a key pressed the sheet's OK again";
        EXPECT_TRUE(sheet.isVisible());
        click(sheet, "CancelButton");
        ASSERT_FALSE(sheet.isVisible());
    }
    // Every case ends with Cancel, so no command may have reached the document.
    EXPECT_TRUE(doc.sent().empty());
}

// The other sheets: the refused value is typed in one field, then another
// field is typed in before OK, so the keys must be sent back to the field the
// message names, not merely to the one last typed in.
class OtherSheetsRefusalKeysTest : public RefusalKeysTest {
protected:
    // The share item made in SetUp, with commission account 21, from which the buy and dividend
    // parameters are built.
    std::shared_ptr<CCurRItem> acme;

    // Overrides the base SetUp without calling it, so the books hold what addSharesAtTheBroker
    // adds rather than the base's accounts and category.
    void SetUp() override
    {
        acme = addSharesAtTheBroker(doc);
        acme->setMComissionAccountId(21);
    }
    using Opener = std::function<std::unique_ptr<CPopupWindowAncestor>(OtherSheetsRefusalKeysTest&)>;
    // Makes one factory per sheet type. The parameters lambda runs only when a case opens its
    // sheet, the document key is added to what it returns, and the sheet comes back owned as its
    // base class.
    template <typename SheetT>
    static Opener opener(std::function<SheetParameters(OtherSheetsRefusalKeysTest&)> parameters)
    {
        return [parameters](OtherSheetsRefusalKeysTest& test) {
            auto sheet = std::make_unique<SheetT>();
            SheetParameters opening = parameters(test);
            opening.set(sheet_key::kDocument, static_cast<SheetDocument*>(&test.doc));
            sheet->openSheet(nullptr, opening);
            return std::unique_ptr<CPopupWindowAncestor>(std::move(sheet));
        };
    }
    // The line edit the typed text ends in: a combo box's own line edit, the field itself when it
    // is a line edit, else nullptr.
    static QLineEdit* lineOf(QWidget* field)
    {
        if (auto* box = qobject_cast<QComboBox*>(field))
            return box->lineEdit();
        return qobject_cast<QLineEdit*>(field);
    }
    // Focus on the field, inside it (as on a combo box's line edit), or on a widget that contains
    // it all count as holding the keys.
    static bool holdsKeys(QWidget* field)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == field || field->isAncestorOf(focus) || focus->isAncestorOf(field));
    }
};

TEST_F(OtherSheetsRefusalKeysTest, KeysTypedAfterTheMessageGoToTheFieldRefused)
{
    ScopedAlertPresenter shown(boxes);
    // For sheets that need nothing but the document, which opener adds.
    const auto none = [](OtherSheetsRefusalKeysTest&) { return SheetParameters{}; };
    // The rate sheet asks for USD against EUR, 1 for 0.9.
    const auto rate = [](OtherSheetsRefusalKeysTest&) {
        return SheetParameters{{std::string(rate_sheet_key::kShortName), std::string("USD")},
                               {std::string(rate_sheet_key::kBaseShortName), std::string("EUR")},
                               {std::string(rate_sheet_key::kConversionQuantity), 1L},
                               {std::string(rate_sheet_key::kConversionFactor), 0.9}};
    };
    // These capture the fixture to reach doc and acme, and ignore the argument they are passed.
    const auto buy = [this](OtherSheetsRefusalKeysTest&) { return shareDealParameters(doc, acme, true); };
    const auto dividend = [this](OtherSheetsRefusalKeysTest&) { return dividendParameters(doc, acme); };
    // The name of master expense type 1, typed to fill the category's group field, or typed next
    // once its empty value is refused.
    const QString group = QString::fromStdString(doc.root().GetMasterExpenseTypeForId(1)->Get_StringrefName());
    // Kept in a named string so that the c_str() pointer stored in a case below stays valid for
    // the whole loop.
    const std::string groupText = group.toStdString();
    // Fields the buy sheet needs besides the one under test; where a case refuses pricePaid or
    // mDate, the refused value is typed into that field after these.
    const std::vector<std::pair<const char*, QString>> dealFilled = {
        {"mDate", "01.02.2025"}, {"nrOfShares", "10"}, {"pricePaid", "12.50"}};
    const std::vector<std::pair<const char*, QString>> dividendFilled = {
        {"mTaxesToAccount", "Tax office"}, {"mTaxesForExpenseType", "Withholding tax"}};
    struct Case {
        const char* sheet;
        Opener open;
        std::vector<std::pair<const char*, QString>> filled;   // what the sheet needs besides
        const char* field;       // where the refused value is typed
        const char* refused;
        const char* other;       // typed in next, before OK
        const char* otherText;
        bool okByMouse;          // the sheet's OK clicked, else Return in the other field
        bool closeByClick;       // the message's button clicked, else Return
        const char* typedNext;
        // Null only for the currency case, whose message text is not compared.
        const char* message;     // none for a message that lists the fields
    };
    const Case cases[] = {
        {"account", opener<CNewAccountController>([](auto&) { return SheetParameters{{std::string(sheet_key::kAccountType), 1L}}; }),
         {}, "nameField", "", "descriptionField", "Rainy days", true, true, "Savings", "202"},
        {"account", opener<CNewAccountController>([](auto&) { return SheetParameters{{std::string(sheet_key::kAccountType), 1L}}; }),
         {}, "currencyPopup", "", "nameField", "Savings", false, false, "EUR", "200"},
        {"account type",
         opener<CNewAccountTypeController>([](auto&) {
             return SheetParameters{{std::string(sheet_key::kMasterAccountType), 1L}, {std::string(sheet_key::kAccountType), 1L}};
         }),
         {}, "nameField", "", "descriptionField", "Cards", true, false, "Cards", "202"},
        {"category", opener<CNewExpenseTypeController>(none), {{"masterTypeField", group}}, "nameField", "", "taxDeductiblePctField", "50", false, true,
         "Groceries", "202"},
        {"category", opener<CNewExpenseTypeController>(none), {}, "masterTypeField", "", "nameField", "Groceries", true, true,
         groupText.c_str(), "204"},
        {"rate", opener<CAskCurrencyrateController>(rate), {}, "quantityField", "0", "amountField", "0.8", true, true, "1", "215"},
        {"rate", opener<CAskCurrencyrateController>(rate), {}, "amountField", "0", "quantityField", "1", false, false, "0.8", "216"},
        {"rate", opener<CAskCurrencyrateController>(rate), {}, "dateField", "", "amountField", "0.8", true, false,
         "01.03.2026", "217"},
        {"currency", opener<CNewCurrencyController>([](auto&) { return SheetParameters{{std::string(sheet_key::kCurrencyId), 1L}}; }),
         {}, "symbolField", "", "fullNameField", "US dollar", true, true, "USD", nullptr},
        {"buy shares", opener<CBuySharesSheetController>(buy), dealFilled, "pricePaid", "0", "nrOfShares", "10", true, true, "12.50", "219"},
        {"buy shares", opener<CBuySharesSheetController>(buy), dealFilled, "mDate", "", "pricePaid", "12.50", false, true,
         "01.02.2025", "217"},
        {"dividend", opener<CRegisterDividendSheetController>(dividend), dividendFilled, "mTotalDividend", "0", "mComment", "Dividend", true,
         false, "50", "222"},
        {"owner", opener<CNewOwnerController>(none), {}, "nameField", "", "firstNameField", "Ann", true, true, "Miller", "202"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + ": " + c.field + " \"" + c.refused + "\", then " + c.other +
                     (c.okByMouse ? ", OK clicked" : ", Return") +
                     (c.closeByClick ? ", message closed by a click" : ", message closed by Return"));
        // Owned for one pass of the loop, so each case gets a fresh sheet, destroyed after its
        // Cancel.
        const std::unique_ptr<CPopupWindowAncestor> sheet = c.open(*this);
        ASSERT_TRUE(sheet->isVisible());
        QApplication::setActiveWindow(sheet.get());
        // The filled fields come first, then the refused one, then the other field last. The focus
        // thus sits on another field when OK comes, and the sheet must send it back to the refused
        // one.
        for (const auto& [name, text] : c.filled)
            typeInto(outlet(*sheet, name), text);
        QWidget* field = outlet(*sheet, c.field);
        ASSERT_NE(field, nullptr);
        typeInto(field, c.refused);
        QWidget* other = outlet(*sheet, c.other);
        ASSERT_NE(other, nullptr);
        typeInto(other, c.otherText);
        if (c.okByMouse)
            click(*sheet, "OKButton");
        else
            QTest::keyClick(other, Qt::Key_Return);
        QApplication::processEvents();
        QMessageBox* box = shownBox();
        ASSERT_NE(box, nullptr) << "nothing refused";
        if (c.message) {
            EXPECT_EQ(box->text().toStdString(), localized(c.message));
        }
        QApplication::setActiveWindow(box);
        QApplication::processEvents();
        if (c.closeByClick)
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        else
            press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return shownBox() == nullptr; }, 2000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == sheet.get(); }, 2000));

        EXPECT_TRUE(holdsKeys(field)) << "the keys go to "
                                      << (QApplication::focusWidget()
                                              ? QApplication::focusWidget()->objectName().toStdString()
                                              : std::string("nothing"));
        // Typing is skipped when the focus check failed, so the keys are not typed into whichever
        // field holds them.
        if (holdsKeys(field)) {
            typeKeys(c.typedNext);
            ASSERT_NE(lineOf(field), nullptr);
            // A pop-up completes what is typed with the rest of the name.
            EXPECT_TRUE(lineOf(field)->text().startsWith(QString::fromUtf8(c.typedNext)))
                << "the refused text is not replaced: " << lineOf(field)->text().toStdString();
        }
        // Closing the box must not press the sheet's OK again and bring up another refusal.
        EXPECT_EQ(shownBox(), nullptr) << "a key pressed the sheet's OK again";
        EXPECT_TRUE(sheet->isVisible());
        click(*sheet, "CancelButton");
        ASSERT_FALSE(sheet->isVisible());
    }
    EXPECT_TRUE(doc.sent().empty());
}

} // namespace
} // namespace ch::test
