/*
 * Replaces every operation group of a document with stubs that do none of the work. Each
 * overridden call appends a fixed label to one shared OperationRecorder and returns that
 * recorder's current answer. A test installs the stubs through installRecordingOperations, runs a
 * command, and then reads calls in order to see which operation the command reached, and with
 * which flag where the label varies. All stubs hold the same recorder by reference, so it must
 * outlive the document's operation set. Changing answer before a command changes what every stub
 * returns.
 */
#pragma once
// Operation groups that record which operation a command reached and answer
// what the test says, so that the dispatch can be checked without the
// operations' own work.

#include <memory>
#include <string>
#include <vector>

#include "document/DocumentOperations.h"
#include "document/MyDocument.h"

namespace ch::test {

// Shared log of the operations reached: calls grows by one label per stub call, in call order, and
// nothing is ever removed from it here.
struct OperationRecorder {
    std::vector<std::string> calls;
    // Every stub returns a copy of this value, so a test sets it before running a command to steer
    // the outcome the dispatch sees; otherwise the default shown is returned.
    CommandOutcome answer = CommandOutcome::changed(7);

    // Takes the label by value and moves it into calls, then returns answer as it stands at that
    // moment.
    CommandOutcome record(std::string name)
    {
        calls.push_back(std::move(name));
        return answer;
    }
};

// Stubs for the budget group; each label is the method's own name, and the arguments are ignored.
class RecordingBudget : public BudgetOperations {
public:
    explicit RecordingBudget(OperationRecorder& r) : r(r) {}
    CommandOutcome modifyBudgetDetail(CNonVisualDataItem&, const CArgumentAncestor&) override { return r.record("modifyBudgetDetail"); }
    CommandOutcome modifyBudgetXRef(CNonVisualDataItem&, const CArgumentAncestor&) override { return r.record("modifyBudgetXRef"); }
    CommandOutcome createBudgetXRefForBudget(CNonVisualDataItem&, const CArgumentAncestor&) override { return r.record("createBudgetXRefForBudget"); }
    CommandOutcome deleteBudgetXRef(CNonVisualDataItem&, CNonVisualDataItem&) override { return r.record("deleteBudgetXRef"); }
    CommandOutcome modifyTransferXRef(CNonVisualDataItem&, const CArgumentAncestor&) override { return r.record("modifyTransferXRef"); }
    CommandOutcome modifyBudget(CNonVisualDataItem&, const CArgumentAncestor&) override { return r.record("modifyBudget"); }
    // Held by reference, as in every stub below: the recorder is not copied and must stay alive as
    // long as this object.
    OperationRecorder& r;
};

// Stubs for the chart group: currencies, shares, account types, accounts, categories and category
// groups, each labelled with its method name.
class RecordingChart : public ChartOperations {
public:
    explicit RecordingChart(OperationRecorder& r) : r(r) {}
    CommandOutcome createCurrency(const arguments::CurrencyArguments&) override { return r.record("createCurrency"); }
    CommandOutcome modifyCurrency(CCurRItem&, const arguments::CurrencyArguments&) override { return r.record("modifyCurrency"); }
    CommandOutcome createShare(const arguments::CShareArguments&) override { return r.record("createShare"); }
    CommandOutcome modifyShare(CCurRItem&, const arguments::CShareArguments&) override { return r.record("modifyShare"); }
    CommandOutcome modifyAccountType(CAccTItem&, const arguments::AccountTypeArguments&) override { return r.record("modifyAccountType"); }
    CommandOutcome createAccountType(const arguments::AccountTypeArguments&) override { return r.record("createAccountType"); }
    CommandOutcome modifyAccount(CAcnTItem&, const arguments::AccountArguments&) override { return r.record("modifyAccount"); }
    CommandOutcome createAccount(const arguments::AccountArguments&) override { return r.record("createAccount"); }
    CommandOutcome modifyCategory(CExpTItem&, const arguments::CategoryParameters&) override { return r.record("modifyCategory"); }
    CommandOutcome createCategory(const arguments::CategoryParameters&) override { return r.record("createCategory"); }
    CommandOutcome modifyCategoryGroup(CMxpTItem&, const arguments::CategoryGroupParameters&) override { return r.record("modifyCategoryGroup"); }
    CommandOutcome createCategoryGroup(const arguments::CategoryGroupParameters&) override { return r.record("createCategoryGroup"); }
    OperationRecorder& r;
};

// Stubs for the rate group; the rate change ignores its id, rate and date arguments and logs only
// its name.
class RecordingRates : public RateOperations {
public:
    explicit RecordingRates(OperationRecorder& r) : r(r) {}
    CommandOutcome changeRateForCurrency(CCurRItem&, long, double, DateT) override { return r.record("changeRateForCurrency"); }
    CommandOutcome buyOrSellShares(CCurRItem&, const arguments::BuySellSharesParameters&) override { return r.record("buyOrSellShares"); }
    CommandOutcome registerDividendForShare(CCurRItem&, const arguments::RegisterDividendParameters&) override { return r.record("registerDividendForShare"); }
    OperationRecorder& r;
};

// Stubs for the transaction group; two labels here differ from their method names, and tests must
// expect the labels, not the names.
class RecordingTransactions : public TransactionOperations {
public:
    explicit RecordingTransactions(OperationRecorder& r) : r(r) {}
    CommandOutcome makeNewTransactionFromTransactionDictionaryRepresentation(const Dictionary&, bool linked) override
    {
        // The linked flag is the only argument that shows in the log, as a suffix on the label.
        return r.record(linked ? "makeNewTransaction linked" : "makeNewTransaction");
    }
    CommandOutcome updateTransaction(CTrnSItem&, const Dictionary&) override { return r.record("updateTransaction"); }
    CommandOutcome makeNewrecurringTrnsFromTransactionDictionary(const Dictionary&) override { return r.record("makeNewrecurringTrns"); }
    CommandOutcome performLinkTransaction(CTrnSItem&) override { return r.record("performLinkTransaction"); }
    OperationRecorder& r;
};

// Stubs for the owner group; an insertion is logged as insertOwner.
class RecordingOwners : public OwnerOperations {
public:
    explicit RecordingOwners(OperationRecorder& r) : r(r) {}
    CommandOutcome insertOwnerWithArguments(const arguments::CAcoWArguments&) override { return r.record("insertOwner"); }
    CommandOutcome updateAccountOwner(CAcoWItem&, const arguments::CAcoWArguments&) override { return r.record("updateAccountOwner"); }
    OperationRecorder& r;
};

// Stubs for the deletion group, one override per kind of object.
class RecordingDeletion : public DeletionOperations {
public:
    explicit RecordingDeletion(OperationRecorder& r) : r(r) {}
    CommandOutcome performDeleteCurrency(CCurRItem&) override { return r.record("performDeleteCurrency"); }
    CommandOutcome performDeleteAccount(CAcnTItem&) override { return r.record("performDeleteAccount"); }
    CommandOutcome performDeleteAccountType(CAccTItem&) override { return r.record("performDeleteAccountType"); }
    CommandOutcome performDeleteRecurringTransaction(CRcrTItem&) override { return r.record("performDeleteRecurringTransaction"); }
    CommandOutcome performDeleteMasterExpenseType(CMxpTItem&) override { return r.record("performDeleteMasterExpenseType"); }
    CommandOutcome performDeleteExpenseType(CExpTItem&) override { return r.record("performDeleteExpenseType"); }
    CommandOutcome performDeleteOwner(CAcoWItem&) override { return r.record("performDeleteOwner"); }
    CommandOutcome performDeleteUnlinkedTransaction(CTrnSItem&) override { return r.record("performDeleteUnlinkedTransaction"); }
    // Only withAsking shapes the label; the third flag is ignored.
    CommandOutcome performDeleteTransaction(CTrnSItem&, bool withAsking, bool) override
    {
        return r.record(withAsking ? "performDeleteTransaction asking" : "performDeleteTransaction");
    }
    OperationRecorder& r;
};

// Stub for the import group, logged as importTransaction.
class RecordingImport : public ImportOperations {
public:
    explicit RecordingImport(OperationRecorder& r) : r(r) {}
    CommandOutcome importTransactionWithArguments(const arguments::ImportTransactionArguments&) override { return r.record("importTransaction"); }
    OperationRecorder& r;
};

// Stubs for the business group: VAT rates, customer and supplier invoices, customer payments and
// payment splits.
class RecordingBusiness : public BusinessOperations {
public:
    explicit RecordingBusiness(OperationRecorder& r) : r(r) {}
    CommandOutcome createVATRate(const CArgumentAncestor&) override { return r.record("createVATRate"); }
    CommandOutcome updateVATRate(GXNonVisual&, const CArgumentAncestor&) override { return r.record("updateVATRate"); }
    // The label shows whether the deletion was told to ask first.
    CommandOutcome performDeleteVATRate(GXNonVisual&, bool withAsking) override
    {
        return r.record(withAsking ? "performDeleteVATRate asking" : "performDeleteVATRate");
    }
    CommandOutcome createCustomerInvoice(const CArgumentAncestor&) override { return r.record("createCustomerInvoice"); }
    CommandOutcome modifyCustomerInvoice(CTrnSItem&, const CArgumentAncestor&) override { return r.record("modifyCustomerInvoice"); }
    CommandOutcome createSupplierInvoice(const CArgumentAncestor&) override { return r.record("createSupplierInvoice"); }
    CommandOutcome modifySupplierInvoice(CTrnSItem&, const CArgumentAncestor&) override { return r.record("modifySupplierInvoice"); }
    CommandOutcome createCustomerPayment(const CArgumentAncestor&) override { return r.record("createCustomerPayment"); }
    CommandOutcome splitPayment(CTrnSItem&, const CArgumentAncestor&) override { return r.record("splitPayment"); }
    OperationRecorder& r;
};

// Every group of the document records into the recorder.
inline void installRecordingOperations(MyDocument& document, OperationRecorder& recorder)
{
    // Each assignment replaces and destroys the group the document held, so after this call the
    // document's real operations are gone and every one of the eight groups set here records
    // instead.
    DocumentOperationSet& set = document.operations();
    set.budget = std::make_unique<RecordingBudget>(recorder);
    set.chart = std::make_unique<RecordingChart>(recorder);
    set.rates = std::make_unique<RecordingRates>(recorder);
    set.transactions = std::make_unique<RecordingTransactions>(recorder);
    set.owners = std::make_unique<RecordingOwners>(recorder);
    set.deletion = std::make_unique<RecordingDeletion>(recorder);
    set.import = std::make_unique<RecordingImport>(recorder);
    set.business = std::make_unique<RecordingBusiness>(recorder);
}

} // namespace ch::test
