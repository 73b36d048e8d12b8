#pragma once
// Steps of the window tests around a change of home currency: a currency
// priced in the home currency and a VAT rate, made through the commands their
// sheets send; a transaction typed in the transaction sheet in another
// currency; and the home currency picked in Books > Settings with the
// questions it asks recorded; and a card's spending as the card page lists
// it.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "../ui/popup_clicks.h"
#include "app_test_steps.h"
#include "bridge/CCurRItem.h"
#include "bridge/CDebetItem.h"
#include "bridge/CTrnSItem.h"
#include "business/VATRateArguments.h"
#include "cut_and_paste_steps.h"
#include "document/MyDocument.h"
#include "document/arguments/CurrencyArguments.h"
#include "home_currency_steps.h"
#include "platform/core/alerts.h"
#include "platform/gui/localized_text.h"
#include "ui/pages/GXCreditCardViewController.h"
#include "ui/sheets/CFilePreferenceController.h"
#include "ui/sheets/CTransactionDetailTableView.h"

namespace ch::test {

// What picking a home currency asked, and what its pop-up showed before OK.
struct PickedHomeCurrency {
    std::vector<Alert> questions;
    std::string shown;

    std::vector<long> numbers() const
    {
        std::vector<long> numbers;
        for (const Alert& question : questions) numbers.push_back(question.number);
        return numbers;
    }
};

class HomeCurrencyWindowSteps : public CutAndPasteSteps {
protected:
    // The currency made at a rate for one unit: the member below would hide it.
    static std::shared_ptr<CCurRItem> makeCurrency(MyDocument& books, const std::string& symbol,
                                                   const std::string& description, double factor)
    {
        return test::makeCurrency(books, symbol, description, factor);
    }

    // `quantity` of a new currency for `factor` home units, priced in the
    // home currency.
    void makeCurrency(const char* symbol, const char* description, long quantity, double factor)
    {
        arguments::CurrencyArguments currency;
        currency.symbol = symbol;
        currency.description = description;
        currency.baseCurrencyId = books().getHomeCurrency()->getId();
        currency.conversionQuantity = quantity;
        currency.conversionFactor = factor;
        ASSERT_GT(books().commandExecutor().executeCommand(6, nullptr, currency), 0);
    }

    // A VAT rate of `rate` % with `recoverable` % of it recoverable.
    void makeRate(const char* name, double rate, double recoverable = 100.0)
    {
        arguments::VATRateArguments values;
        values.name = name;
        values.rate = rate;
        values.fiscalPCT = recoverable;
        ASSERT_EQ(books().commandExecutor().executeCommand(33, nullptr, values), 1);
    }

    // The dollar at 0.90 of the home currency, a US account opened with
    // 1,000.00 USD, a restaurant and its category.
    void dollarAccountAndRestaurant()
    {
        const std::shared_ptr<CCurRItem> usd = makeCurrency(books(), "USD", "US Dollar", 0.90);
        ASSERT_NE(usd, nullptr);
        ASSERT_GT(makeAccountIn(books(), *usd->getId(), "US Account", 1, 1000.0), 0);
        makeAccount(books(), "Diner", 3);
        makeExpenseCategory(books(), "Restaurant");
    }

    // Types into the cell the table's focus opens and leaves it with Tab.
    static void typeCell(QWidget& sheet, const char* table, const QString& text)
    {
        auto* view = outlet<CTransactionDetailTableView>(sheet, table);
        ASSERT_NE(view, nullptr) << table;
        view->setFocus(Qt::TabFocusReason);
        QWidget* editor = view->editor();
        ASSERT_NE(editor, nullptr) << table;
        if (auto* popup = qobject_cast<QComboBox*>(editor)) editor = popup->lineEdit();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
    }

    // Name, date, the currency picked in its pop-up (dollars unless told),
    // amount, and the three tables, typed into the sheet as a person fills it.
    static void fill(QWidget& sheet, const char* name, const char* date, const char* amount, const char* from,
                     const char* to, const std::string& category, const char* picked = "USD")
    {
        typeInto(outlet(sheet, "mNameField"), name);
        typeInto(outlet(sheet, "mDateField"), date);
        QTest::keyClick(outlet(sheet, "mDateField"), Qt::Key_Tab);
        auto* currency = outlet<QComboBox>(sheet, "mCurrencyField");
        ASSERT_NE(currency, nullptr);
        QString entry;
        for (int i = 0; i < currency->count(); ++i)
            if (currency->itemText(i).contains(QString::fromUtf8(picked))) entry = currency->itemText(i);
        ASSERT_FALSE(entry.isEmpty()) << picked;
        clickPopupEntry(currency, entry);
        typeInto(outlet(sheet, "mAmountField"), amount);
        QTest::keyClick(outlet(sheet, "mAmountField"), Qt::Key_Tab);
        typeCell(sheet, "mFromTable", QString::fromUtf8(from));
        typeCell(sheet, "mToTable", QString::fromUtf8(to));
        typeCell(sheet, "mForTable", QString::fromStdString(category));
    }

    // The transactions page, File > New…, the sheet filled and okayed.
    void typeInTheTransactionSheet(const char* name, const char* date, const char* amount, const char* from,
                                   const char* to, const std::string& category, const char* picked = "USD")
    {
        frame().showMainTab("V2");
        choose("TRANSBUTTON");
        choose(localizedText("NEWOBJECTMENUITEM"));
        auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        ASSERT_TRUE(sheet && sheet->isVisible());
        fill(*sheet, name, date, amount, from, to, category, picked);
        ok(*sheet);
    }

    // The transaction of that name made by a person (not one the books
    // made of it); null when none.
    std::shared_ptr<CTrnSItem> transactionNamed(const std::string& name)
    {
        for (const auto& item : books().mTransactionArray())
            if (item->getSourceItem() && item->getName() == name) return item;
        return nullptr;
    }

    // The card page lists the card's spending of that name linked to no
    // payment.
    void expectListedLinkedToNoPayment(const std::string& spending)
    {
        GXCreditCardViewController* page = cardPage();
        ASSERT_NE(page, nullptr);
        const int shownRow = rowOfTransactionNamed(*page->spendingModel(), spending);
        ASSERT_GE(shownRow, 0) << spending;
        EXPECT_FALSE(std::dynamic_pointer_cast<CDebetItem>(page->spendingModel()->itemAt(shownRow))
                         ->parentTransaction()
                         ->isLinkedToTransactionAsPayment()
                         .has_value());
    }

    // Settings in the toolbar, the currency of the symbol clicked in the home
    // currency's pop-up, any question answered as told, OK. The questions
    // asked, and what the pop-up showed before OK.
    PickedHomeCurrency pickHomeCurrency(const std::string& symbol, AlertAnswer answer)
    {
        PickedHomeCurrency picked;
        clickToolbarItem(frame(), "settings");
        QPointer<CFilePreferenceController> settings;
        for (auto* shown : frame().findChildren<CFilePreferenceController*>())
            if (shown->isVisible()) settings = shown;
        if (!settings) {
            ADD_FAILURE() << "no settings window";
            return picked;
        }
        auto* popup = outlet<QComboBox>(*settings, "mPrefHomeCurrency");
        QString entry;
        for (int i = 0; i < popup->count(); ++i)
            if (popup->itemText(i).contains(QString::fromStdString(symbol))) entry = popup->itemText(i);
        EXPECT_FALSE(entry.isEmpty()) << symbol;
        environment.alerts().clear();
        environment.alerts().scriptAnswer(answer);
        // What the pop-up shows after a question is checked by the test.
        clickPopupEntry(popup, entry, false);
        settle();
        for (const auto& record : environment.alerts().records())
            if (record.kind == RecordingAlertPresenter::Kind::Question) picked.questions.push_back(record.alert);
        picked.shown = popup->currentText().toStdString();
        environment.alerts().clear();
        click(*settings, "OKButton");
        settle();
        return picked;
    }
};

} // namespace ch::test
