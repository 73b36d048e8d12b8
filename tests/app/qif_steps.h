#pragma once
// File > Export Transactions… as QIF and File > Import > QIF Statement…, each
// chosen by its title, as a person moves transactions from one set of books
// to another; and the balances the books show, to compare the two sets. A
// mix-in over the window fixture the test already uses.

#include <QAbstractButton>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <map>
#include <utility>
#include <string>

#include "app_test_steps.h"
#include "document/MyDocument.h"
#include "import/views/CExportTransactionController.h"
#include "import/views/ImportPage.h"
#include "bridge/CAcnTItem.h"
#include "platform/core/localized_strings.h"

namespace ch::test {

template <class Fixture>
class QifSteps : public Fixture {
protected:
    // From the transactions page, File > Export Transactions… as QIF for the
    // days typed, saved at `path`.
    void exportQif(const QString& from, const QString& to, const QString& path)
    {
        this->frame().showMainTab("V2");
        this->choose("TRANSBUTTON");
        this->choose(QString::fromStdString(localized("EXPORTMENUITEM")));
        auto* sheet = dynamic_cast<CExportTransactionController*>(this->window().books().lastSheet());
        ASSERT_TRUE(sheet && sheet->isVisible());
        QAbstractButton* qif = sheet->exportFormatMatrix->button(2);
        QTest::mouseClick(qif, Qt::LeftButton, {}, QPoint(8, qif->height() / 2));
        typeInto(sheet->findChild<QWidget*>("dateFromField"), from);
        typeInto(sheet->findChild<QWidget*>("dateToField"), to);
        click(*sheet, "OKButton");
        this->settle();
        saveInPanel(this->frame(), path);
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }

    // File > Import > QIF Statement… of the file, then Import on the page;
    // what the reading told.
    std::string importQif(const QString& path)
    {
        this->statementPath = path;
        this->environment.alerts().clear();
        this->choose(QString::fromStdString(localized("IMPORTQIFMENUITEM")));
        std::string told;
        for (const auto& record : this->environment.alerts().records()) told += record.alert.message + "\n";
        auto* page = dynamic_cast<ImportPage*>(this->frame().mainTab("Import"));
        EXPECT_NE(page, nullptr);
        if (!page) return told;
        auto* button = page->findChild<QPushButton*>("mImportButton");
        EXPECT_TRUE(button && button->isEnabled());
        if (button) QTest::mouseClick(button, Qt::LeftButton);
        this->settle();
        return told;
    }

    // The days typed exported as QIF, these books put away unsaved, new books
    // made and the file imported into them: what their accounts then hold,
    // as ownBalances() reads it, and what the reading told.
    std::pair<std::map<std::string, std::string>, std::string> readIntoNewBooks(const QString& from, const QString& to,
                                                                              const QString& path)
    {
        exportQif(from, to, path);
        if (::testing::Test::HasFatalFailure()) return {};
        this->controller.discard(this->window());
        this->settle();
        this->controller.makeNewDocument(false);
        this->settle();
        std::string told = importQif(path);
        return {ownBalances(), told};
    }

    // Each own or debt account's balance in its own currency, to the cent,
    // by name.
    std::map<std::string, std::string> ownBalances()
    {
        std::map<std::string, std::string> balances;
        for (const auto& account : this->books().allAccounts())
            if (account->getSourceItem() && (account->isProperty() || account->isDebt())) {
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", account->getBalance().value_or(0.0));
                balances[account->getNameOnly()] = text;
            }
        return balances;
    }
};

} // namespace ch::test
