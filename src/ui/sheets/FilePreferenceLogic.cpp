/*
 * Builds the tables the document settings window reads, and formats the list of months a change of
 * home currency would move. Each pop-up entry ties a page, a label key, a function that yields the
 * list it draws from, and a setting name; read and offers look that setting up by name and fall
 * back to 0 or to offering everything when the name finds none. The helpers below pick sub-lists
 * out of the books' account, account-type and category lists, and yield null when the books or the
 * list are not there. Both tables are built once and live for the rest of the run.
 */
#include "ui/sheets/FilePreferenceLogic.h"

#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CPrfRItem.h"
#include "document/BookSettings.h"
#include "model/CAccountArray.h"
#include "model/CAccountTypeArray.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseTypeArray.h"
#include "model/CNonVisual.h"
#include "model/HomeCurrencyTrip.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "ui/sheets/BookLists.h"

namespace ch {

namespace {

CNamedListArray* notProfitAndLossAccounts(CDocAccounting* books)
{
    // Null when there are no books or no account list, so a pop-up over unset books draws from
    // nothing.
    return books && books->mAccountList ? books->mAccountList->Get_SubList(CAccountArray::kNotProfitAndLoss)
                                        : nullptr;
}

CNamedListArray* profitAndLossAccountTypes(CDocAccounting* books)
{
    return books && books->mAccountTypeList
               ? books->mAccountTypeList->Get_SubList(CAccountTypeArray::kAllProfitAndLoss)
               : nullptr;
}

CNamedListArray* debtAccountTypes(CDocAccounting* books)
{
    return books && books->mAccountTypeList ? books->mAccountTypeList->Get_SubList(CAccountTypeArray::kAllDebt)
                                            : nullptr;
}

CNamedListArray* transferCategories(CDocAccounting* books)
{
    return books && books->mExpenseTypeList ? books->mExpenseTypeList->GetTransfers() : nullptr;
}

} // namespace

// Turns a bare name into a string literal, so SETTING(HomeCurrency) is "HomeCurrency"; it is
// undefined after the pop-up table.
#define SETTING(name) #name

const std::vector<SettingsPage>& settingsPages()
{
    // A function-local static is built on the first call only, so the returned reference stays
    // valid for every caller.
    static const std::vector<SettingsPage> pages = {
        {settings_page::kGeneral, "GENERALBUTTON", "general"},
        {settings_page::kPassword, "PASSWORDBUTTON", "password"},
        {settings_page::kDefaultAccounts, "DEFACCOUNTBUTTON", "accounts"},
        {settings_page::kDefaultCategories, "DEFREASONBUTTON", "categories"},
        {settings_page::kPortfolio, "PORFORLIODEFAULSBUTTON", "stocks"},
        {settings_page::kBusiness, "BUSINESSDEFBUTTON", "budget"},
    };
    return pages;
}

const std::vector<SettingsPopup>& settingsPopups()
{
    namespace page = settings_page;
    using namespace book_lists;
    // Grouped page by page; the same label key may appear on two pages, as
    // PREFCURRENCYFLUCTUATIONS does for the accounts page and the categories page.
    static const std::vector<SettingsPopup> popups = {
        {"mPrefHomeCurrency", page::kGeneral, "PREFHOMECURRENCY", moneyCurrencies, SETTING(HomeCurrency)},
        {"mPrefInputCurrency", page::kGeneral, "PREFINPUTCURRENCY", moneyCurrencies, SETTING(InputCurrency)},

        {"mPrefDefOwnPropertyAcnt", page::kDefaultAccounts, "PREFOWNPROPERTY", propertyAccounts,
         SETTING(DefAccntOwnProperty)},
        {"mPrefDefPLCurrencyFluctuations", page::kDefaultAccounts, "PREFCURRENCYFLUCTUATIONS",
         profitAndLossAccounts, SETTING(DefAccntCurrencyFluctuations)},
        {"mPrefDefPLOpeningBalance", page::kDefaultAccounts, "PREFOPENINGBALANCE", profitAndLossAccounts,
         SETTING(DefAccntOpeningBalance)},
        {"mPrefDefPLUnspecifiedExpense", page::kDefaultAccounts, "PREFUNSPECIFIEDEXPENSE", profitAndLossAccounts,
         SETTING(DefAccntUnspecifiedExpense)},
        {"mPrefDefPLUnspecifiedIncome", page::kDefaultAccounts, "PREFUNSPECIFIEDINCOME", profitAndLossAccounts,
         SETTING(DefAccntUnspecifiedIncome)},
        {"mCreditCardPopupList", page::kDefaultAccounts, "PREFCREDITCARD", notProfitAndLossAccounts,
         SETTING(DefaultCreditCardAccount)},

        {"mPrefDefExptCorrections", page::kDefaultCategories, "PREFCORRECTIONS", categories,
         SETTING(DefExpTUnspecifiedCorrection)},
        {"mPrefDefExptCurrencyFluctuations", page::kDefaultCategories, "PREFCURRENCYFLUCTUATIONS", categories,
         SETTING(DefExpTUnspecifiedCurrencyFluctuation)},
        {"mPrefDefExptOpeningBalance", page::kDefaultCategories, "PREFOPENINGBALANCE", categories,
         SETTING(DefExpTUnspecifiedOpeningBalance)},
        {"mPrefDefExptUnspecifiedExpense", page::kDefaultCategories, "PREFUNSPECIFIEDEXPENSE", categories,
         SETTING(DefExpTUnspecifiedExpense)},
        {"mPrefDefExptUnspecifiedIncome", page::kDefaultCategories, "PREFUNSPECIFIEDINCOME", categories,
         SETTING(DefExpTUnspecifiedIncome)},
        {"mPrefDefExptUnspecifiedTransfer", page::kDefaultCategories, "PREFUNSPECIFIEDTRANSFER", categories,
         SETTING(DefExpTUnspecifiedTransfer)},

        {"mPrefPortAcctPortfolio", page::kPortfolio, "PREFPORTFOLIOTYPE", accountTypes,
         SETTING(DefPortfolioAccountType)},
        {"mPrefPortAcctFluctuations", page::kPortfolio, "PREFPORTFOLIOFLUCTUATIONTYPE", accountTypes,
         SETTING(DefPortfolioPLAccountType)},
        {"mPrefPortExptStockFluctuations", page::kPortfolio, "PREFSTOCKFLUCTUATIONS", categories,
         SETTING(DefPortfolioExpenseType)},
        {"mPrefPortCommissionAcnt", page::kPortfolio, "FIELDCOMMISSIONACCOUNT", profitAndLossAccounts,
         SETTING(DefAccntStockCommission)},
        {"mPrefPortCommissionExpt", page::kPortfolio, "PREFCOMMISSIONCATEGORY", categories,
         SETTING(DefExpTStockCommission)},
        {"mPrefPortTaxesAcnt", page::kPortfolio, "FIELDTAXACCOUNT", profitAndLossAccounts, SETTING(DefAccntStockTax)},
        {"mPrefPortTaxesExpt", page::kPortfolio, "FIELDTAXCATEGORY", categories, SETTING(DefExptStockTax)},

        {"mCustomerTurnoverAccTPopup", page::kBusiness, "PREFCUSTOMERTURNOVER", profitAndLossAccountTypes,
         SETTING(CustomerTurnoverAccT)},
        {"mCustomerOpenInvoiceAccTPopup", page::kBusiness, "PREFCUSTOMEROPENINVOICES", profitAndLossAccountTypes,
         SETTING(CustomerOpenInvoiceAccT)},
        {"mCustomerInvoiceCategoryPopup", page::kBusiness, "PREFCUSTOMERINVOICECATEGORY", transferCategories,
         SETTING(CustomerInvoiceCategory)},
        {"mSupplierTurnoverAccTPopup", page::kBusiness, "PREFSUPPLIERTURNOVER", profitAndLossAccountTypes,
         SETTING(SupplierTurnoverAccT)},
        {"mSupplierOpenInvoicAccTPopup", page::kBusiness, "PREFSUPPLIEROPENINVOICES", debtAccountTypes,
         SETTING(SupplierOpenInvoicAccT)},
        {"mSupplierPaymentCategoryPopup", page::kBusiness, "PREFSUPPLIERPAYMENTCATEGORY", transferCategories,
         SETTING(SupplierPaymentsCategory)},
    };
    return popups;
}

#undef SETTING

long SettingsPopup::read(const CPrfRItem& settings) const
{
    const book_settings::Setting* named = book_settings::named(setting);
    // A setting name that finds no setting reads as 0.
    return named ? named->read(settings) : 0;
}

bool SettingsPopup::offers(const CDocAccounting* books, const CNonVisual& object) const
{
    const book_settings::Setting* named = book_settings::named(setting);
    // Without a setting to ask, every object of the list is offered; otherwise the setting decides
    // by the object's id.
    return !named || named->accepts(books, object.Get_Id());
}

std::string movedMonthsText(const std::vector<MovedMonth>& moved, std::size_t shown)
{
    std::string text;
    // Stops at whichever comes first, the end of the list or `shown` lines.
    for (std::size_t i = 0; i < moved.size() && i < shown; ++i) {
        const MovedMonth& month = moved[i];
        // monthEnd is read as a yyyymmdd number: 12340531 / 100 % 100 gives 5, so "MONTHNAME5",
        // and 12340531 / 10000 gives the year 1234.
        const std::string when = localized("MONTHNAME" + std::to_string(month.monthEnd / 100 % 100)) + " " +
                                 std::to_string(month.monthEnd / 10000);
        // A newline goes only between lines, never before the first; flow picks the wording for a
        // month's movement over that for its month-end figure.
        text += (text.empty() ? "" : "\n") +
                formatMessage(localized(month.flow ? "TRIPMOVEDMONTH" : "TRIPMOVEDMONTHEND"),
                              {month.name, when, CNSNumberAmountTBridge::NSNumberToNSString(month.now),
                               CNSNumberAmountTBridge::NSNumberToNSString(month.after)});
    }
    // With 9 moved months and shown 6, six lines are listed and one more line gives the 3 left
    // out.
    if (moved.size() > shown)
        text += "\n" + formatMessage(localized("TRIPMOVEDMORE"), {static_cast<long>(moved.size() - shown)});
    return text;
}

} // namespace ch
