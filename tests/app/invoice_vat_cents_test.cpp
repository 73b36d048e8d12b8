// Invoice VAT to the cent as a person works it out on paper: rate x net / 100
// on the decimal amounts, an exact half cent rounded away from zero, the same
// for every amount whichever way its binary product falls. Invoices typed in
// the invoice sheet of a customer and of a supplier; the sheet's VAT and total,
// the quarter's row on the VAT periods page, the listing per rate and the
// declaration file all carry the same cents.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <set>
#include <sstream>

#include "app_test_steps.h"
#include "analysis/CReportContents.h"
#include "analysis/views/CReportView.h"
#include "bridge/CAcoWItem.h"
#include "business/BusinessOfDocument.h"
#include "business/GXVATPeriod.h"
#include "business/VATPeriods.h"
#include "business/VATRateArguments.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "business/views/GXDoubleTransactionDetailTableSynchronizer.h"
#include "business/views/GXOwnerViewController.h"
#include "platform/core/localized_strings.h"

namespace ch {
namespace {

using namespace ch::test;
using Tab = business::GXOwnerViewController::Tab;

struct HalfCent {
    const char* net;
    const char* rate;
    const char* VAT;
    const char* total;
};
// Each VAT is an exact half cent on paper. The first three are the ones the
// books' rule of conversion rounded down and a person rounds up.
constexpr HalfCent kCustomerInvoices[] = {
    {"2.50", "VAT 19", "0.48", "2.98"},          {"1012.50", "VAT 21", "212.63", "1,225.13"},
    {"345.25", "VAT 6", "20.72", "365.97"},      {"97.50", "VAT 21", "20.48", "117.98"},
    {"134.75", "VAT 6", "8.09", "142.84"},       {"190.50", "VAT 21", "40.01", "230.51"},
    {"80.25", "VAT 6", "4.82", "85.07"},
};
constexpr HalfCent kSupplierInvoices[] = {
    {"2.50", "VAT 19", "0.48", "2.98"},
    {"345.25", "VAT 6", "20.72", "365.97"},
};
// What the quarter holds: received 0.48 + 212.63 + 20.72 + 20.48 + 8.09 +
// 40.01 + 4.82; paid 0.48 + 20.72.
constexpr const char* kReceived = "307.23";
constexpr const char* kPaid = "21.20";

class InvoiceVATCentsTest : public ApplicationFixture {
protected:
    InvoiceVATCentsTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        environment.clock().set(CalendarDate{2025, 8, 12}, 0);
        controller.makeNewDocument(false);
        settle();
    }

    CPopupWindowAncestor& openSheet()
    {
        CPopupWindowAncestor* sheet = window().books().lastSheet();
        EXPECT_TRUE(sheet && sheet->isVisible());
        return *sheet;
    }
    business::BusinessOfDocument& business()
    {
        return *dynamic_cast<business::BusinessOfDocument*>(books().business());
    }

    void makeOwner(const char* name, const char* check)
    {
        auto* owners = showPage<business::GXOwnerViewController>(localized("OWNERBUTTON"), 1);
        ASSERT_NE(owners, nullptr);
        owners->selectSubPage(fourCC("AcoW"));
        choose("NEWOBJECTMENUITEM");
        CPopupWindowAncestor& sheet = openSheet();
        typeInto(outlet(sheet, "nameField"), name);
        QTest::mouseClick(outlet<QCheckBox>(sheet, check), Qt::LeftButton);
        click(sheet, "OKButton");
        settle();
    }
    void makeRate(const char* name, double rate)
    {
        arguments::VATRateArguments values;
        values.name = name;
        values.rate = rate;
        ASSERT_EQ(books().commandExecutor().executeCommand(33, nullptr, values), 1);
    }

    // Types the invoice into the owner's invoice sheet and okays it; what the
    // sheet showed as VAT and total.
    std::pair<QString, QString> invoice(bool customer, const char* owner, const HalfCent& line)
    {
        auto* page = showPage<business::GXOwnerViewController>(
            localized(customer ? "OWNERSTABCUSTOMERS" : "OWNERSTABSUPPLIERS"), 2);
        if (!page) return {};
        page->selectOwner(customer ? Tab::Customers : Tab::Suppliers, books().getAccountOwnerItemForName(owner).get());
        QWidget* table = page->pair(customer).leftTable();
        for (QAction* action : table->actions())
            if (action->objectName() == QLatin1String("OWNERSNEWINVOICE")) action->trigger();
        settle();
        auto* sheet = page->invoiceSheet();
        if (!sheet || !sheet->isVisible()) return {};
        typeInto(outlet(*sheet, "invoiceNameField"), QString("Work of ") + line.net);
        typeInto(outlet(*sheet, "invoiceAmountField"), line.net);
        auto* rate = outlet<QComboBox>(*sheet, "VATRate1Popup");
        rate->setCurrentIndex(rate->findText(line.rate, Qt::MatchStartsWith));
        QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        const std::pair<QString, QString> shown{outlet<QLineEdit>(*sheet, "VAT1AmountField")->text(),
                                                outlet<QLineEdit>(*sheet, "TotalAmountField")->text()};
        click(*sheet, "OKButton");
        settle();
        EXPECT_FALSE(sheet->isVisible()) << line.net;
        return shown;
    }
};

TEST_F(InvoiceVATCentsTest, HalfCentsRoundUpInTheSheetThePeriodTheListingAndTheDeclaration)
{
    makeOwner("Brightwater", "createCustomerAccountsCheck");
    makeOwner("Paper & Co", "createSupplierAccountsCheck");
    makeRate("VAT 21", 21.0);
    makeRate("VAT 6", 6.0);
    makeRate("VAT 19", 19.0);
    for (const HalfCent& line : kCustomerInvoices) {
        const auto [VAT, total] = invoice(true, "Brightwater", line);
        EXPECT_EQ(VAT.toStdString(), line.VAT) << "customer " << line.net << " at " << line.rate;
        EXPECT_EQ(total.toStdString(), line.total) << "customer " << line.net << " at " << line.rate;
    }
    for (const HalfCent& line : kSupplierInvoices) {
        const auto [VAT, total] = invoice(false, "Paper & Co", line);
        EXPECT_EQ(VAT.toStdString(), line.VAT) << "supplier " << line.net << " at " << line.rate;
        EXPECT_EQ(total.toStdString(), line.total) << "supplier " << line.net << " at " << line.rate;
    }
    EXPECT_TRUE(books().isDocumentEdited());

    // The quarter's row on the VAT periods page.
    auto* setup = showPage<business::GXBusinessSetupViewController>("VAT Periods", 2);
    ASSERT_NE(setup, nullptr);
    setup->selectSubPage(fourCC("VatP"));
    settle();
    const auto quarter = business::VATPeriodAtDate(business(), 20250812);
    ASSERT_NE(quarter, nullptr);
    setup->selectVATPeriod(quarter.get());
    settle();
    QTableWidget& periods = *setup->VATPeriodTable();
    const int selected = periods.currentRow();
    ASSERT_GE(selected, 0);
    std::set<std::string> row;
    for (int column = 4; column < periods.columnCount(); ++column)
        if (periods.item(selected, column)) row.insert(periods.item(selected, column)->text().toStdString());
    EXPECT_TRUE(row.count(kReceived)) << ::testing::PrintToString(row);
    EXPECT_TRUE(row.count(kPaid)) << ::testing::PrintToString(row);

    // The listing per rate: each rate's received VAT.
    setup->setListing(business::GXBusinessSetupViewController::Listing::PerRate);
    settle();
    const auto contents = setup->VATReportView()->mReportContents();
    ASSERT_TRUE(contents);
    std::set<std::string> listed;
    for (std::size_t i = 0; i < contents->count(); ++i)
        for (std::size_t column = 0; column < contents->objectAtIndex(i).countOfReportColumns(); ++column)
            listed.insert(contents->objectAtIndex(i).reportColumnAtIndex(column).mValue());
    // 21 %: 212.63 + 20.48 + 40.01; 6 %: 20.72 + 8.09 + 4.82 (and 20.72 paid); 19 %: 0.48.
    for (const char* figure : {"273.12", "33.63", "0.48", kReceived})
        EXPECT_TRUE(listed.count(figure)) << figure << " in " << ::testing::PrintToString(listed);

    // The declaration file, written through the save panel.
    const std::string declaration = writtenVATDeclaration(*setup->controlledView(), QStringLiteral("q3"));
    for (const std::string& expected :
         {std::string("<VATRECEIVED>") + kReceived + "</VATRECEIVED>", std::string("<VATPAID>") + kPaid + "</VATPAID>"})
        EXPECT_NE(declaration.find(expected), std::string::npos) << expected << "\n" << declaration;
}

} // namespace
} // namespace ch
