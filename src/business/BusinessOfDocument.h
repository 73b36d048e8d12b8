#pragma once
// The business bookkeeping of one open document: its five business arrays,
// and the document as the business operations see it. The document owns it
// (installBusiness puts it there) and outlives it.
//
// Accounts and categories a VAT rate needs are made and deleted through the
// document's own chart and deletion operations, directly and without a
// command, so that creating or deleting a rate stays one journal entry.

#include <functional>
#include <memory>
#include <set>
#include <string_view>

#include "business/BusinessArrays.h"
#include "business/BusinessDocument.h"
#include "business/Payments.h"
#include "document/ChartOperationsOfDocument.h"
#include "document/DeletionOperationsOfDocument.h"
#include "document/DocumentBusiness.h"
#include "document/DocumentOperations.h"
#include "platform/core/observable.h"

namespace ch {
class MyDocument;
}

namespace ch::business {

class BusinessOfDocument final : public DocumentBusiness, public BusinessDocument {
public:
    explicit BusinessOfDocument(MyDocument& document);
    ~BusinessOfDocument() override;

    // --- the document's view
    std::shared_ptr<ch::GXNonVisual> VATRateWithId(ObjectIdT id, bool alwaysReturnOne) override;
    // The current and the previous VAT period.
    void setUpNewDocument() override;
    PlistOutput archiveBytes() const override;
    // A readable VAT-period array is checked for the current and previous
    // period on the next pass of the event loop; what could not be read goes
    // to the developer log.
    long readArchive(std::string_view bytes) override;
    // The VAT rate whose accounts or category it is.
    std::optional<std::string> userOfAccount(ObjectIdT id) const override;
    std::optional<std::string> userOfCategory(ObjectIdT id) const override;
    // Notes the invoices whose payments miss their shares of their VAT in the
    // home currency of before: only theirs are spread again after the change.
    void homeCurrencyWillChange() override;
    // Invoices drop those payments; a VAT period closed by one of them is
    // closed no more.
    void homeCurrencyChanged() override;
    void installOnCopy(MyDocument& copy) const override;
    void invoicesLostAReference(const std::set<ObjectIdT>& invoiceIds) override;
    void invoicesLostAReferenceForGood(const std::set<ObjectIdT>& invoiceIds) override;
    void transactionsDeleted(const std::vector<ObjectIdT>& ids) override;
    Dictionary cutLinksOf(CTrnSItem& transaction) override;
    void restoreCutLinks(CTrnSItem& pasted, long cutId, const Dictionary& links) override;
    void prepareCutPastedBack(CTrnSItem& shown, const Dictionary& links, std::optional<long> invoiceId) override;
    // A payment copied is a payment of no invoice.
    void prepareCopy(CTrnSItem& copy) override;
    // An invoice copied is a new invoice.
    void copyBooked(CTrnSItem& copy) override;

    // --- the business operations' view
    BridgeDocument& bridgeDocument() override;
    BusinessArrays& businessArrays() override { return mArrays; }
    CPrfRItem* preferenceItem() override;
    ObjectIdT createAccountWithArguments(const arguments::AccountArguments& arguments) override;
    ObjectIdT createCategoryWithArguments(const arguments::CategoryParameters& arguments) override;
    bool performDeleteAccountSelf(const std::shared_ptr<CAcnTItem>& account) override;
    bool performLinkTransaction(CTrnSItem& transaction) override;
    ch::InvoiceHooks* invoiceHooks() override;

    // The invoice booked again by `booking`. When the invoice (its record and
    // its invoice record), what refers to it and the transactions the books
    // hold come out as they were, it changed nothing: the books are not
    // marked edited by it (the setters mark them even where they set what
    // was there) and the journal keeps no entry.
    CommandOutcome bookedAgain(CTrnSItem& invoice, const std::function<CommandOutcome()>& booking);

private:
    MyDocument& mDocument;
    BusinessArrays mArrays;
    ChartOperationsOfDocument mChart;
    DeletionOperationsOfDocument mDeletion;
    Subscription mPeriodCheck;
    std::unique_ptr<ch::InvoiceHooks> mInvoiceHooks;
    // Noted by homeCurrencyWillChange, used by homeCurrencyChanged.
    std::set<ObjectIdT> mSharesMissedBeforeTheChange;
    HomeValuesBeforeTheChange mHomeValuesBeforeTheChange;
};

} // namespace ch::business
