#pragma once
// Steps a person takes on the customers' page: a context-menu item of one of
// its tables, a new customer, a new invoice (of 21 % VAT unless another rate,
// or none, is named; a supplier's too) and a new payment on the category
// "Fees", each through its sheet; and what an invoice is worth and leaves
// open. A mix-in over the window fixture the test already uses.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>

#include "../ui/popup_clicks.h"
#include "app_test_steps.h"
#include "business/views/AccountsReceivableInvoiceDialogController.h"
#include "business/views/AccountsReceivablePaymentDialogController.h"
#include "business/views/CVATRateDialog.h"
#include "business/views/GXBusinessSetupViewController.h"
#include "business/views/GXDoubleTransactionDetailTableSynchronizer.h"
#include "business/views/GXOwnerViewController.h"
#include "document/arguments/CategoryParameters.h"
#include "platform/core/localized_strings.h"

namespace ch::test {

template <class Fixture>
class OwnerPageSteps : public Fixture {
protected:
    using Owners = business::GXOwnerViewController;

    // The item of a table's context menu.
    void contextItem(QWidget* table, const char* name)
    {
        ASSERT_NE(table, nullptr);
        for (QAction* action : table->actions())
            if (action->objectName() == QLatin1String(name)) {
                action->trigger();
                this->settle();
                return;
            }
        ADD_FAILURE() << "no context menu item " << name;
    }

    // The income category "Fees" that payments are booked on.
    void addFeesCategory()
    {
        arguments::CategoryParameters fees;
        fees.name = "Fees";
        fees.mParentId = 0;
        fees.mMasterTypeId = 0;
        this->books().commandExecutor().executeCommand(15, nullptr, fees);
    }

    // New books with "Fees", a VAT rate "Standard" of `rate` % made in the VAT
    // rates' sheet, and the customer `customer` with its accounts made in the
    // customers' sheet.
    void newBooksWithACustomer(const char* rate, const char* customer)
    {
        this->controller.makeNewDocument(false);
        this->settle();
        addFeesCategory();
        auto* setup = this->template showPage<business::GXBusinessSetupViewController>("VAT Rates", 2);
        ASSERT_NE(setup, nullptr);
        this->choose("NEWOBJECTMENUITEM");
        ASSERT_TRUE(setup->VATRateSheet() && setup->VATRateSheet()->isVisible());
        QWidget& rateSheet = *setup->VATRateSheet();
        typeInto(outlet(rateSheet, "nameField"), "Standard");
        typeInto(outlet(rateSheet, "rateField"), rate);
        typeInto(outlet(rateSheet, "fiscalField"), "100");
        click(rateSheet, "OKButton");
        this->settle();

        this->showPage(localized("OWNERSTABCUSTOMERS"), 2);
        this->choose("NEWOBJECTMENUITEM");
        CPopupWindowAncestor* sheet = this->window().books().lastSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "nameField"), customer);
        QTest::mouseClick(outlet<QCheckBox>(*sheet, "createCustomerAccountsCheck"), Qt::LeftButton);
        click(*sheet, "OKButton");
        this->settle();
        ASSERT_EQ(this->books().customerArray().size(), 1u);
    }

    // A customer made in its sheet, shown on the customers' page.
    Owners* makeCustomer()
    {
        this->showPage(localized("OWNERSTABCUSTOMERS"), 2);
        this->choose("NEWOBJECTMENUITEM");
        CPopupWindowAncestor* sheet = this->window().books().lastSheet();
        if (!sheet || !sheet->isVisible()) return nullptr;
        typeInto(outlet(*sheet, "nameField"), "Brightwater");
        QTest::mouseClick(outlet<QCheckBox>(*sheet, "createCustomerAccountsCheck"), Qt::LeftButton);
        click(*sheet, "OKButton");
        this->settle();
        return customersPage();
    }

    // The transaction of the name and type (4 an invoice, 6 a payment).
    std::shared_ptr<CTrnSItem> transaction(const std::string& name, int type)
    {
        for (const auto& item : this->books().mTransactionArray())
            if (item->getName() == name && item->mTransactionType() == type) return item;
        return nullptr;
    }

    // In the home currency's cents: what the invoice is worth, and what it
    // leaves open; -999999 when there is no such invoice.
    long totalCents(const std::string& invoice)
    {
        const std::shared_ptr<CTrnSItem> item = transaction(invoice, 4);
        return item ? std::lround(item->mLocalAmount().value_or(0) * 100) : -999999;
    }
    long openCents(const std::string& invoice)
    {
        const std::shared_ptr<CTrnSItem> item = transaction(invoice, 4);
        if (!item) return -999999;
        item->setUnaccountedForAmount();
        return std::lround(item->unaccountedForAmount().value_or(NAN) * 100);
    }

    // The customers' page showing the first customer; null when there is none.
    Owners* customersPage()
    {
        auto* page = this->template showPage<Owners>(localized("OWNERSTABCUSTOMERS"), 2);
        if (!page || this->books().customerArray().empty()) return nullptr;
        page->selectOwner(Owners::Tab::Customers, this->books().customerArray().front().get());
        this->settle();
        return page;
    }

    // The suppliers' page showing the supplier of that name.
    Owners* suppliersPage(const char* supplier)
    {
        auto* page = this->template showPage<Owners>(localized("OWNERSTABSUPPLIERS"), 2);
        if (page)
            page->selectOwner(Owners::Tab::Suppliers, this->books().getAccountOwnerItemForName(supplier).get());
        this->settle();
        return page;
    }

    // On the customers' page, or with `ofCustomer` false the suppliers'.
    void newInvoice(Owners& page, const char* name, const char* net, const char* rateName = "Standard",
                    bool ofCustomer = true)
    {
        contextItem(page.pair(ofCustomer).leftTable(), "OWNERSNEWINVOICE");
        auto* sheet = page.invoiceSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "invoiceNameField"), name);
        typeInto(outlet(*sheet, "invoiceDateField"), "01.09.2025");
        typeInto(outlet(*sheet, "invoiceAmountField"), net);
        auto* rate = outlet<QComboBox>(*sheet, "VATRate1Popup");
        // The pop-up's first, empty item: no VAT.
        clickPopupEntry(rate, rate->itemText(*rateName ? rate->findText(rateName, Qt::MatchStartsWith) : 0));
        QTest::keyClick(outlet(*sheet, "invoiceAmountField"), Qt::Key_Tab);
        click(*sheet, "OKButton");
        this->settle();
        EXPECT_FALSE(sheet->isVisible()) << name;
    }

    void newPayment(Owners& page, const std::string& name, const char* amount, const char* date = "10.09.2025",
                    const char* category = "Fees")
    {
        contextItem(page.pair(true).rightTable(), "OWNERSNEWPAYMENT");
        auto* sheet = page.paymentSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        typeInto(outlet(*sheet, "paymentNameField"), QString::fromStdString(name));
        typeInto(outlet(*sheet, "paymentDateField"), date);
        typeInto(outlet(*sheet, "paymentAmountField"), amount);
        auto* categories = outlet<QComboBox>(*sheet, "paymentCategoryPopup");
        clickPopupEntry(categories, category);
        click(*sheet, "OKButton");
        this->settle();
        EXPECT_FALSE(sheet->isVisible()) << name;
    }
};

} // namespace ch::test
