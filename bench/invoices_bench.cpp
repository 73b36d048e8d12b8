// An action on one invoice in large books: the invoice sheet's OK with its
// contents unchanged (the invoice booked again, its payments' releases of
// its VAT reckoned again), and a payment unlinked from its invoice and
// linked again. Neither should grow with the number of transactions the
// books hold. The books are those of the generator (fixed seed), opened as a
// document with its business part, with one customer, a VAT rate of 21 % and
// an invoice paid in three parts; made once per size and kept.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "bridge/CPrfRItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessArgumentClasses.h"
#include "business/BusinessDefaults.h"
#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "business/InstallBusiness.h"
#include "business/InvoiceArguments.h"
#include "business/InvoiceBooking.h"
#include "business/InvoiceNumbers.h"
#include "business/InvoiceOperations.h"
#include "business/PaymentArguments.h"
#include "business/Payments.h"
#include "business/VATRateArguments.h"
#include "document/DocumentFile.h"
#include "document/MyDocument.h"
#include "document/arguments/ArgumentClassRegistry.h"
#include "document/arguments/CAcoWArguments.h"
#include "large_books.h"
#include "model/CDocAccounting.h"
#include "platform/core/dispatcher.h"

namespace ch::bench {
namespace {

constexpr std::uint32_t kLarge = 100000;

BenchEnvironment& Environment()
{
    static BenchEnvironment environment;
    static const bool registered = [] {
        business::registerBusinessDefaults(environment.defaults());
        business::registerBusinessArgumentClasses(ArgumentClassRegistry::shared());
        return true;
    }();
    (void)registered;
    return environment;
}

struct InvoiceBooks {
    ManualDispatcher dispatcher;
    std::unique_ptr<MyDocument> document;
    std::shared_ptr<CTrnSItem> invoice;
    std::vector<std::shared_ptr<CTrnSItem>> payments;
    arguments::InvoiceArguments unchanged;   // what the sheet sends, okayed as it opens

    business::BusinessOfDocument& business() { return *dynamic_cast<business::BusinessOfDocument*>(document->business()); }
    int run(int command, std::shared_ptr<Observable> target, const CArgumentAncestor& arguments)
    {
        return document->commandExecutor().executeCommand(command, std::move(target), arguments);
    }
};

// The generated books of the size, opened with the business part, and the
// customer's invoice of 1,000.00 and 21 % VAT paid by 400.00, 500.00 and
// 310.00, each linked to it.
InvoiceBooks& BooksOf(std::uint32_t transactions)
{
    Environment();
    static auto* cache = new std::map<std::uint32_t, std::unique_ptr<InvoiceBooks>>;
    auto& slot = (*cache)[transactions];
    if (slot) return *slot;
    slot = std::make_unique<InvoiceBooks>();
    InvoiceBooks& books = *slot;
    std::vector<std::uint8_t> bytes = SaveDocument(*BuildLargeBooks({transactions, 1}));
    books.document = std::make_unique<MyDocument>(books.dispatcher);
    business::installBusiness(*books.document);
    books.document->setUntitledJournalFolder(
        (std::filesystem::temp_directory_path() / ("bench-invoices-" + std::to_string(::getpid()))).string());
    if (!loadDataRepresentation(*books.document, bytes).ok()) throw std::runtime_error("the books did not open");

    CPrfRItem& settings = *books.document->mPreference();
    settings.setMCustomerInvoiceCategory(books.document->get_mDefExpTUnspecifiedIncome());
    arguments::VATRateArguments standard;
    standard.name = "Standard";
    standard.rate = 21.0;
    if (books.run(33, nullptr, standard) != 1) throw std::runtime_error("no VAT rate");
    const std::shared_ptr<business::GXVATRate> rate = books.business().businessArrays().VATRateArray.front();
    arguments::CAcoWArguments customer;
    customer.name = "Peeters";
    customer.createCustomerOpenInvoices = true;
    const long customerId = books.run(26, nullptr, customer);
    if (customerId <= 0) throw std::runtime_error("no customer");

    arguments::InvoiceArguments values;
    values.invoiceName = "Consulting";
    values.thirdPartyId = customerId;
    values.invoiceNumber = "2025000001";
    values.invoiceDate = 20250310;
    values.dueDate = 20250409;
    values.amountWithoutVAT = 1000.0;
    values.firstVATRateId = *rate->idKey();
    values.paymentReference = business::structuredReferenceForNumber("2025000001");
    const long invoiceId = books.run(38, nullptr, values);
    books.invoice = books.document->getTransactionForId(static_cast<ObjectIdT>(invoiceId));
    if (!books.invoice) throw std::runtime_error("no invoice");
    books.unchanged = values;

    for (const double amount : {400.0, 500.0, 310.0}) {
        arguments::PaymentArguments paid;
        paid.thirdPartyId = customerId;
        paid.paymentAmount = amount;
        paid.paymentCategoryId = books.document->get_mDefExpTUnspecifiedIncome();
        paid.paymentDate = 20250320;
        paid.paymentName = "Paid";
        paid.paymentOwnerType = arguments::kOwnerTypeCustomer;
        const long paymentId = books.run(44, nullptr, paid);
        std::shared_ptr<CTrnSItem> payment = books.document->getTransactionForId(static_cast<ObjectIdT>(paymentId));
        if (!payment || business::linkPaymentToInvoice(books.business(), *books.invoice, *payment) != 1)
            throw std::runtime_error("no payment linked");
        books.payments.push_back(payment);
    }
    return books;
}

// The invoice sheet okayed as it opened: the invoice is booked again and its
// payments' shares of its VAT reckoned again.
void BM_InvoiceOkayedUnchanged(benchmark::State& state)
{
    InvoiceBooks& books = BooksOf(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        if (business::modifyInvoiceWithArguments(books.business(), *books.invoice, books.unchanged, true) <= 0)
            state.SkipWithError("the invoice was not booked again");
}
BENCHMARK(BM_InvoiceOkayedUnchanged)->Arg(1000)->Arg(10000)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

// The invoice's second payment unlinked and linked again (a drop on the
// invoice): the others' shares are reckoned again each time.
void BM_PaymentUnlinkedAndLinked(benchmark::State& state)
{
    InvoiceBooks& books = BooksOf(static_cast<std::uint32_t>(state.range(0)));
    CTrnSItem& payment = *books.payments[1];
    for (auto _ : state) {
        business::unlinkPayment(books.business(), *books.invoice, payment);
        payment.setMReferenceObjectId(books.invoice->getId());
        if (business::linkPaymentToInvoice(books.business(), *books.invoice, payment) != 1)
            state.SkipWithError("the payment was not linked again");
    }
}
BENCHMARK(BM_PaymentUnlinkedAndLinked)->Arg(1000)->Arg(10000)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace ch::bench
