#pragma once
// The rest of what a person does to the books, each through what the window
// sends: invoices and payments, budgets and budget lines, groups, VAT rates,
// the links between transactions, the settings, changes made in a modify sheet,
// deletions of the other objects, a statement imported, Cut and Paste.
// Included by random_books_steps.h after the class Books.

#include "random_books_steps.h"
#include "random_books_cut_picture.h"
#include "business/BusinessOfDocument.h"
#include "business/BusinessSheetChecks.h"
#include "business/InvoiceBooking.h"
#include "business/InvoiceNumbers.h"
#include "ui/sheets/FilePreferenceLogic.h"

namespace ch::test {
namespace {

void Books::moreSteps(const Step& step)
{
    switch (step.op) {
    case Op::BudgetLine:
        budgetLine(step);
        break;
    case Op::NewCategoryGroup: {
        // Under one of the groups of income or expenses, of its kind.
        std::vector<CMasterExpenseType*> usable;
        for (CMasterExpenseType* group : groups())
            if (group->Get_mMasterExpenseType() == group_kind::kIncome ||
                group->Get_mMasterExpenseType() == group_kind::kExpense)
                usable.push_back(group);
        CMasterExpenseType* parent = pick(usable, step.a);
        if (!parent) return;
        CategoryGroupSheetLogic sheet;
        SheetParameters parameters = sheetParameters(kActionCreate);
        parameters.set(sheet_key::kName, "Group " + std::to_string(++mNames));
        parameters.set(sheet_key::kSystemExpenseType, static_cast<long>(parent->Get_mMasterExpenseType()));
        parameters.set(sheet_key::kMasterExpenseType, static_cast<long>(parent->Get_Id()));
        sheet.initialize(parameters);
        if (!sheet.checkContents()) return;
        sheet.dialogClosed(1, parameters);
        mReckoned = true;
        break;
    }
    case Op::LinkGenerated: {
        // A copy a template made and left waiting, booked as the Link
        // button books it.
        if (doc().mUnlinkedTransactionArray().empty()) makeFirst(Op::Recurring, step, 1);
        std::vector<std::shared_ptr<CTrnSItem>> waiting;
        for (const auto& item : doc().mUnlinkedTransactionArray())
            if (item->getSourceItem()) waiting.push_back(item);
        const std::set<long> before = bookedIds();
        if (auto transaction = pick(waiting, step.a)) mOpen->linkUnlinkedTransaction(transaction);
        mReckoned = reckonCopies(before);
        break;
    }
    case Op::NewVATRate:
    case Op::EditVATRate:
        vatRateSheet(step, step.op == Op::NewVATRate);
        break;
    case Op::DeleteVATRate: {
        // Mostly one that nothing uses; made first when there is none.
        auto* business = dynamic_cast<business::BusinessOfDocument*>(doc().business());
        auto free = [&] {
            std::vector<std::shared_ptr<business::GXVATRate>> out;
            for (const auto& rate : businessArrays().VATRateArray)
                if (auto vat = std::dynamic_pointer_cast<business::GXVATRate>(rate); vat && vat->objectCanBeDeleted())
                    out.push_back(vat);
            return out;
        };
        if (free().empty()) makeFirst(Op::NewVATRate, step, 0);
        auto rate = step.c % 4 != 0 ? pick(free(), step.a) : std::dynamic_pointer_cast<business::GXVATRate>(vatRate(step.a));
        if (!business || !rate || !rate->objectCanBeDeletedWithMessage(false)) return;
        AnswersAsAPerson person(!declines(step.b));
        if (!business::confirmVATRateDeletion(*business, *rate)) return;
        arguments::CDeleteObjectParms parameters;
        parameters.withAsking = false;
        parameters.name = rate->name().value_or("-");
        // The rate's accounts that no other rate uses go with it, and every
        // transaction booked on them.
        std::set<ObjectIdT> itsOwn;
        for (const std::optional<long>& id : {rate->accountIdPaid(), rate->accountIdReceived(), rate->accountIdReconciled()}) {
            if (!id) continue;
            bool shared = false;
            for (const auto& other : businessArrays().VATRateArray)
                if (auto vat = std::dynamic_pointer_cast<business::GXVATRate>(other); vat && vat != rate)
                    shared = shared || vat->accountIdPaid() == id || vat->accountIdReceived() == id ||
                             vat->accountIdReconciled() == id;
            if (!shared) itsOwn.insert(static_cast<ObjectIdT>(*id));
        }
        const std::vector<GoingAlong> going = bookedOnAny(itsOwn);
        doc().commandExecutor().executeCommand(37, rate, parameters);
        const auto& rates = businessArrays().VATRateArray;
        if (std::find(rates.begin(), rates.end(), rate) == rates.end()) reckonGoneAlong(going, itsOwn);
        break;
    }
    case Op::ModifyInvoice:
        modifyInvoice(step);
        break;
    case Op::CardSpending: {
        // A spending on a card settled by a payment to the card: both on an
        // account marked as a card.
        auto onAccounts = [&](bool cards) {
            std::map<ObjectIdT, std::vector<std::shared_ptr<CTrnSItem>>> out;
            for (const auto& transaction : plainTransactions())
                for (const LineItemArray& lines : {transaction->mFromList(), transaction->mToList()})
                    for (const auto& line : lines)
                        if (auto account = accountWithId(static_cast<ObjectIdT>(line->account().value_or(0)));
                            account && account->isDebt() && account->isCreditCard() == cards)
                            out[*account->getId()].push_back(transaction);
            std::erase_if(out, [](const auto& entry) { return entry.second.size() < 2; });
            return out;
        };
        // A card with two transactions on it, marked as a card first when
        // there is none.
        if (onAccounts(true).empty()) {
            auto others = onAccounts(false);
            if (others.empty()) return;
            auto chosen = std::next(others.begin(), static_cast<std::ptrdiff_t>(step.c % others.size()));
            arguments::ObjectStateArguments card;
            card.name = accountWithId(chosen->first)->getNameOnly();
            card.isCreditCard = true;
            run(kCreditCardCommand, accountWithId(chosen->first), &card);
            madeReady();
        }
        auto cards = onAccounts(true);
        if (cards.empty()) return;
        const std::vector<std::shared_ptr<CTrnSItem>>& onCards =
            std::next(cards.begin(), static_cast<std::ptrdiff_t>(step.c % cards.size()))->second;
        const std::size_t at = step.a % onCards.size();
        std::shared_ptr<CTrnSItem> spending = onCards[at];
        std::shared_ptr<CTrnSItem> payment = onCards[(at + 1 + step.b % (onCards.size() - 1)) % onCards.size()];
        if (!spending || !payment || spending == payment || !payment->getId()) return;
        arguments::TransactionLinkArguments link;
        link.name = spending->getName();
        link.linkedId = *payment->getId();
        link.linkedName = payment->getName();
        run(kLinkCardSpendingCommand, spending, &link);
        mReckoned = true;
        break;
    }
    case Op::VATBalancePayment: {
        std::shared_ptr<CTrnSItem> transaction = pick(plainTransactions(), step.a);
        if (!transaction) return;
        mOpen->tryToSetTransactionAsVATBalancePaymentTransaction(transaction);
        mReckoned = true;
        break;
    }
    case Op::UnlinkPayment:
    case Op::UnlinkInvoicePayments:
    case Op::CreditNoteOfInvoice:
        invoiceLink(step);
        break;
    case Op::TransactionStatus: {
        std::shared_ptr<CTrnSItem> transaction = pick(plainTransactions(), step.a);
        if (!transaction) return;
        static const long statuses[] = {status::kNormal, status::kFlagged, status::kChecked};
        arguments::ObjectStateArguments values;
        values.name = transaction->getName();
        values.status = statuses[step.b % 3];
        run(kTransactionStatusCommand, transaction, &values);
        mReckoned = true;
        break;
    }
    case Op::CreditCard: {
        // A debt account, the only kind the side bar's drop takes.
        std::vector<std::shared_ptr<CAcnTItem>> debts;
        for (const auto& item : moneyAccounts())
            if (item->isDebt()) debts.push_back(item);
        std::shared_ptr<CAcnTItem> account = pick(debts, step.a);
        if (!account) return;
        arguments::ObjectStateArguments values;
        values.name = account->getNameOnly();
        values.isCreditCard = !account->isCreditCard();
        run(kCreditCardCommand, account, &values);
        mReckoned = true;
        break;
    }
    case Op::Setting:
        bookSetting(step);
        break;
    case Op::ModifyAccount:
    case Op::ModifyCategory:
    case Op::ModifyCurrency:
    case Op::ModifyOwner:
        modifySheet(step);
        break;
    case Op::ModifyTemplate:
        modifyTemplate(step);
        break;
    case Op::DeleteOwner:
    case Op::DeleteCurrency:
    case Op::DeleteShare:
    case Op::DeleteTemplate:
        deleteOther(step);
        break;
    case Op::ImportStatement:
        importStatement(step);
        break;
    case Op::CutAndPaste:
        cutAndPaste(step);
        break;
    case Op::PaymentInParts:
        paymentInParts(step);
        break;
    case Op::Duplicate:
        duplicate(step);
        break;
    case Op::ForeignSplit:
        foreignSplit(step);
        break;
    case Op::DeletePaidInvoice: {
        std::vector<std::shared_ptr<CTrnSItem>> paid;
        for (bool customer : {true, false})
            for (const auto& invoice : invoices(customer))
                for (const auto& item : doc().mTransactionArray())
                    if (item->getSourceItem() && item != invoice && item->mReferenceObjectId() == invoice->getId() &&
                        item->isLinkedToTransactionAsPayment().value_or(-1) > 0)
                        paid.push_back(invoice);
        if (paid.empty() && makeFirst(Op::Payment, step, 1)) {
            moreSteps(step);
            return;
        }
        std::shared_ptr<CTrnSItem> invoice = pick(paid, step.a);
        if (!invoice) return;
        const std::string name = invoice->getName();
        const std::optional<long> id = invoice->getId();
        AnswersAsAPerson person(!declines(step.b));
        if (!doc().deleteObject(invoice, true)) return;
        // A copy under the same name is known by its id.
        forgetTransaction(name, id);
        break;
    }
    default:
        break;
    }
}

void Books::invoice(const Step& step, bool creditNote, bool supplier)
{
    bool madeFirst = false;
    if (businessArrays().VATRateArray.empty()) {
        arguments::VATRateArguments rate;
        rate.name = "Standard";
        rate.rate = 21.0;
        run(33, nullptr, &rate);
        madeFirst = true;
    }
    std::vector<std::shared_ptr<CAcoWItem>> customers = supplier ? doc().supplierArray() : doc().customerArray();
    if (customers.empty() || step.a % 4 == 0) {
        arguments::CAcoWArguments customer;
        customer.name = (supplier ? "Supplier " : "Customer ") + std::to_string(++mNames);
        if (supplier) customer.createSupplierOpenInvoices = true;
        else customer.createCustomerOpenInvoices = true;
        run(26, nullptr, &customer);
        customers = supplier ? doc().supplierArray() : doc().customerArray();
        madeFirst = true;
    }
    // The rate's and the owner's new accounts hold nothing yet: the ledger
    // takes them before the invoice books on them.
    if (madeFirst) {
        mReckoned = true;
        madeReady();
    }
    std::shared_ptr<CAcoWItem> customer = pick(customers, step.a / 4);
    if (!customer || !customer->getId()) return;
    arguments::InvoiceArguments values;
    values.invoiceName = (creditNote ? "Credit note " : "Invoice ") + std::to_string(++mNames);
    values.thirdPartyId = *customer->getId();
    values.invoiceDate = dayOf(step.b);
    // The number the sheet proposes for a customer's invoice: the next free
    // one of its year. A supplier's is the supplier's own.
    auto* business = dynamic_cast<business::BusinessOfDocument*>(doc().business());
    values.invoiceNumber = !supplier && business ? business::calculateInvoiceNumberForDate(*business, *values.invoiceDate)
                                                 : "2009" + std::to_string(100000 + mNames);
    values.dueDate = values.invoiceDate;
    values.amountWithoutVAT = (creditNote ? -1.0 : 1.0) * amountOf(step.c);
    double rate = 0.0;
    std::shared_ptr<GXNonVisual> chosen = vatRate(step.d);
    auto* vat = step.d % 3 != 0 ? dynamic_cast<business::GXVATRate*>(chosen.get()) : nullptr;
    if (chosen && step.d % 3 != 0) {
        values.firstVATRateId = *chosen->idKey();
        if (vat) rate = vat->rate().value_or(0.0);
    }
    if (const auto half = halfCentNet(step.c, rate)) values.amountWithoutVAT = (creditNote ? -1.0 : 1.0) * *half;
    values.paymentReference = "+++" + std::to_string(100 + mNames) + "+++";
    if (step.d % 5 == 0) {
        values.generatePayment = true;
        values.paymentCategoryId = doc().get_mDefExpTUnspecifiedIncome();
    }
    std::set<long> before;
    for (const auto& item : doc().mTransactionArray()) before.insert(item->getId().value_or(0));
    if (run(supplier ? 41 : 38, nullptr, &values) <= 0) return;
    Ledger::Invoice& made = mLedger.invoices[*values.invoiceName];
    made.total = invoiceTotal(*values.amountWithoutVAT, rate);
    made.date = *values.invoiceDate;
    made.bookedAt = mLedger.entered;
    made.typedIn = homeCurrencyId();
    made.openAccount = supplier ? customer->openCreditInvoiceAccount() : customer->openDebitInvoiceAccount();
    made.supplier = supplier;
    mInvoiceCurrency[*values.invoiceName] = homeCurrencyId();
    mReckoned = true;
    reckonInvoice(*values.invoiceName, *customer, supplier, *values.amountWithoutVAT, vat, *values.invoiceDate);
    // The payment booked with it pays the whole, under a name of its own:
    // "Payment" and the invoice's number, which may be a deleted invoice's,
    // whose payment stayed under that name. Then it is known by its id. The
    // rate differences it puts on an account kept in another currency are
    // the books' own, not payments.
    std::vector<std::string> paidWith;
    std::shared_ptr<CTrnSItem> booked = transactionNamed(*values.invoiceName);
    if (values.generatePayment)
        for (const auto& item : doc().mTransactionArray())
            if (item->getSourceItem() && item->getId() && !before.contains(*item->getId()) &&
                item->getName() != *values.invoiceName &&
                !(dynamic_cast<const CTransaction*>(item->getSourceItem()) &&
                  static_cast<const CTransaction*>(item->getSourceItem())->Get_ObjectStatus() == status::kBlocked)) {
                const std::string key = mLedger.transactions.contains(item->getName())
                                            ? mLedger.keyFor(static_cast<ObjectIdT>(*item->getId()))
                                            : item->getName();
                reckonPayment(key, *customer, supplier, made.total, *values.paymentDate());
                // Linked to it under a name of its own, it is one of its
                // payments: the invoice is paid in full, and reads so.
                if (key == item->getName() && booked && item->mReferenceObjectId() == booked->getId() &&
                    item->isLinkedToTransactionAsPayment().value_or(-1) > 0)
                    paidWith.push_back(key);
                else
                    paidWith.push_back("");
            }
    if (!values.generatePayment) return;
    if (paidWith.size() == 1 && !paidWith.front().empty()) {
        const std::string& payment = paidWith.front();
        made.payments[payment] = made.total;
        made.paidOn[payment] = *values.paymentDate();
        made.paidAt[payment] = mLedger.entered;
        made.paidIn[payment] = homeCurrencyId();
        return;
    }
    // A payment under a name another transaction carries, or none linked:
    // what it leaves open the ledger does not say.
    made.known = false;
    made.why = "paid as it was made, its payment under a name the ledger does not follow";
}

// A payment of a customer, linked to one of its invoices by the drop on the
// invoice: of the whole, of a part, or of more than is open.
void Books::payment(const Step& step, bool supplier)
{
    if (invoices(!supplier).empty() && !makeFirst(supplier ? Op::SupplierInvoice : Op::Invoice, step, 0)) return;
    std::vector<std::shared_ptr<CTrnSItem>> open = invoices(!supplier);
    if (open.empty()) return;
    std::shared_ptr<CTrnSItem> invoice = pick(open, step.a);
    const auto [owner, customerId] = ownerOfInvoice(*invoice, supplier);
    if (!customerId) return;
    // What is open, or the whole when nothing is linked yet (the invoice
    // then answers a marker, not an amount).
    std::optional<double> openNow = invoice->unaccountedForAmount();
    if (!openNow || *openNow == kNoLinkedTransactionMarker || *openNow == kCreditNoteLinkedMarker) openNow = invoice->mTotalAmount();
    const double due = openNow.value_or(0.0);
    // The whole, a part, more than is open, nothing, less than nothing.
    const double share[] = {1.0, 0.5, 1.25, 0.3, 1.0, 0.0, -0.5};
    double amount = roundedToUnit(std::fabs(due) * share[step.b % 7]);
    if (due == 0.0 && step.b % 7 < 5) amount = amountOf(step.c);
    payInvoice(invoice, *owner, customerId, supplier, amount, dayOf(step.d), step.c % 5 != 0);
}

std::pair<std::shared_ptr<CAcoWItem>, ObjectIdT> Books::ownerOfInvoice(const CTrnSItem& invoice, bool supplier)
{
    ObjectIdT customerId = 0;
    std::shared_ptr<CAcoWItem> owner;
    for (const auto& customer : supplier ? doc().supplierArray() : doc().customerArray()) {
        const std::optional<long> account =
            supplier ? customer->openCreditInvoiceAccount() : customer->openDebitInvoiceAccount();
        // On the invoice's side: the owners page lists it among the invoices
        // then, where a payment is dropped onto it and its sheet opens. A
        // credit note Make Credit Note booked has it on the payment's side.
        for (const auto& line : supplier ? invoice.mFromList() : invoice.mToList())
            if (account && line->account() == account) {
                customerId = static_cast<ObjectIdT>(customer->getId().value_or(0));
                owner = customer;
            }
    }
    return {owner, customerId};
}

bool Books::payInvoice(const std::shared_ptr<CTrnSItem>& invoice, const CAcoWItem& owner, ObjectIdT customerId,
                       bool supplier, double amount, DateT date, bool link)
{
    arguments::PaymentArguments values;
    values.paymentName = "Payment " + std::to_string(++mNames);
    values.thirdPartyId = customerId;
    values.paymentAmount = amount;
    values.paymentCategoryId = supplier ? doc().get_mDefExpTUnspecifiedExpense() : doc().get_mDefExpTUnspecifiedIncome();
    values.paymentDate = date;
    values.paymentOwnerType = supplier ? arguments::kOwnerTypeSupplier : arguments::kOwnerTypeCustomer;
    // Only what the payment sheet takes reaches the books: it refuses a
    // payment of nothing.
    business::PaymentSheetValues entered;
    entered.name = *values.paymentName;
    entered.hasOwner = true;
    entered.amount = *values.paymentAmount;
    entered.date = *values.paymentDate;
    entered.hasCategory = values.paymentCategoryId.has_value();
    if (business::checkPaymentSheet(entered) != 0) return false;
    const long made = run(supplier ? 46 : 44, nullptr, &values);
    if (made <= 0) return false;
    mReckoned = true;
    reckonPayment(*values.paymentName, owner, supplier, *values.paymentAmount, *values.paymentDate);
    if (!link) return true;
    if (auto payment = doc().getTransactionForId(static_cast<ObjectIdT>(made))) {
        if (!business::linkDroppedPayment(doc(), *invoice, *payment)) return true;
        if (auto reckoned = mLedger.invoices.find(invoice->getName()); reckoned != mLedger.invoices.end()) {
            reckoned->second.payments[*values.paymentName] = *values.paymentAmount;
            reckoned->second.paidOn[*values.paymentName] = *values.paymentDate;
            reckoned->second.paidAt[*values.paymentName] = mLedger.entered;
            reckoned->second.paidIn[*values.paymentName] = homeCurrencyId();
        }
        // Another invoice of its name gone takes the ledger's account of this
        // one with it; its payments still settle it in the books.
        reckonReceivedAsInvoiced(*invoice, *values.paymentName, supplier);
    }
    return true;
}

// An invoice whose lines on its open account are typed in another currency
// than today's home one, paid in full in home amounts: typed so as it was
// made in another home currency, or typed in today's and moved into the
// currency its open account is kept in by a rate given since for its day
// (the books keep what the account counted). The own account paid into,
// kept in that currency, counts each payment converted to the cent, and the
// payment that settles the invoice receives there what is left of what was
// invoiced, where that is no more than half a unit for each line on the
// invoice's account (its own and each payment's) and one more. Where only
// the open account is kept in that currency (a supplier's payable while the
// own account is kept at home), the settling payment's line there takes
// what is left, so that the account holds nothing of a paid invoice. Never
// so far that the settling payment's line there turns; it comes to nothing
// where the payment was worth no more than rounding there (whole-unit books,
// a unit of a currency worth less than a yen).
// Its payments are those the books link to it: another invoice of its name
// (a duplicate) has payments of its own that the ledger files under the
// same name.
void Books::reckonReceivedAsInvoiced(const CTrnSItem& invoice, const std::string& settling, bool supplier)
{
    const auto reckoned = mLedger.invoices.find(invoice.getName());
    const auto made = mInvoiceCurrency.find(invoice.getName());
    if (made == mInvoiceCurrency.end()) return;
    std::shared_ptr<CTrnSItem> item = doc().getTransactionForId(static_cast<ObjectIdT>(invoice.getId().value_or(0)));
    if (!item) return;
    const std::optional<ObjectIdT> openAccount =
        reckoned != mLedger.invoices.end() && reckoned->second.openAccount
            ? std::optional<ObjectIdT>(static_cast<ObjectIdT>(*reckoned->second.openAccount))
            : std::nullopt;
    // The currency its lines on the open account are typed in, as its
    // transaction sheet shows them; where the ledger does not know that
    // account, the home currency it was made in.
    std::optional<long> typed = made->second;
    if (openAccount) {
        std::set<long> onOpen;
        for (const LineItemArray& lines : {item->mFromList(), item->mToList()})
            for (const auto& line : lines)
                if (line && line->account() == std::optional<long>(*openAccount) && line->currencyId())
                    onOpen.insert(*line->currencyId());
        if (onOpen.size() == 1) typed = *onOpen.begin();
    }
    if (!typed || typed == homeCurrencyId()) return;
    const auto own = static_cast<ObjectIdT>(doc().mPreference()->mDefAccntOwnProperty());
    const std::shared_ptr<CAcnTItem> account = accountWithId(own);
    const std::shared_ptr<CAcnTItem> kept = openAccount ? accountWithId(*openAccount) : nullptr;
    const bool ownKeptInIt = account && account->getCurrencyId() == typed;
    const bool openKeptInIt = kept && kept->getCurrencyId() == typed;
    if (!ownKeptInIt && !openKeptInIt) return;
    // What was invoiced, as the open account counts it: its total where it
    // is typed in the home currency it was made in, else what the ledger
    // booked there of it.
    const double sign = supplier ? -1.0 : 1.0;
    std::optional<double> invoiced;
    if (typed == made->second) invoiced = sign * item->mTotalAmount().value_or(0.0);
    else if (openAccount)
        if (const auto booked = mLedger.transactions.find(mLedger.keyOf(item->getName(), item->getId()));
            booked != mLedger.transactions.end())
            for (const auto& [on, worth] : booked->second)
                if (on == *openAccount) invoiced = invoiced.value_or(0.0) + worth;
    if (!invoiced) return;
    // A supplier's invoice tells what is still owed to the supplier.
    if (supplier) item->setAmountOfDebtNotYetReplenishedByUs();
    else item->setUnaccountedForAmount();
    const std::optional<double> open = supplier ? item->amountOfDebtNotYetReplenishedByUs() : item->unaccountedForAmount();
    if (!open || std::fabs(*open) > unitOfBooks() / 2) return;
    // What the payments put on the account that counts them: the own one
    // where it is kept in that currency (money out of it is paid in), else
    // the open account.
    const ObjectIdT counter = ownKeptInIt ? own : *openAccount;
    double counted = 0.0;
    int payments = 0;
    for (const auto& payment : doc().mTransactionArray()) {
        if (!payment->getSourceItem() || payment == item || payment->mReferenceObjectId() != item->getId() ||
            payment->isLinkedToTransactionAsPayment().value_or(-1) <= 0)
            continue;
        ++payments;
        const std::optional<long> id = payment->getId();
        if (const auto booked = mLedger.transactions.find(mLedger.keyOf(payment->getName(), id));
            booked != mLedger.transactions.end())
            for (const auto& [on, worth] : booked->second)
                if (on == counter) counted += worth;
    }
    // Left for the own account to receive; on the open account, what it
    // still holds of the invoice, taken back.
    const double left = roundedToUnit(ownKeptInIt ? *invoiced - counted : *invoiced + counted);
    if (left == 0.0 || std::fabs(left) > unitOfBooks() / 2 * (payments + 2) + 1e-9) return;
    // A payment that would pay out what it received leaves no rounding
    // behind: it is beyond an invoice paid before it (in its own currency, or
    // beyond), and keeps what it brought in.
    double received = 0.0;
    if (const auto booked = mLedger.transactions.find(settling); booked != mLedger.transactions.end())
        for (const auto& [on, worth] : booked->second)
            if (on == counter) received += worth;
    const double retyped = roundedToUnit(ownKeptInIt ? received + left : received - left);
    if (retyped != 0.0 && (retyped > 0.0) != (received > 0.0)) return;
    if (ownKeptInIt) mLedger.book(settling, own, left);
    // The supplier's payable, kept in the invoice's currency too, has its
    // line typed with the other; where the own account is not, the line on
    // the open account alone takes it.
    if (ownKeptInIt && !supplier) return;
    if (openKeptInIt) mLedger.book(settling, *openAccount, -left);
}

// An invoice paid in two or three parts, each in whole cents and the last
// what is left, so that each part's share of the VAT falls on a half cent
// or a third of one. One draw in four pays, where there is one, an invoice
// still open that was typed in another home currency than today's: paid in
// full in this one, it is paid in home amounts only, and the next change of
// home currency converts it and its payments each from its own currency.
void Books::paymentInParts(const Step& step)
{
    const bool supplier = step.c % 4 == 0;
    const bool typedBefore = step.b / 2 % 4 == 0;
    auto payable = [&] {
        std::vector<std::shared_ptr<CTrnSItem>> out, typedElsewhere;
        const std::optional<long> home = homeCurrencyId();
        for (const auto& invoice : invoices(!supplier)) {
            if (invoice->mTotalAmount().value_or(0.0) < 0.03) continue;
            out.push_back(invoice);
            const auto typed = mInvoiceCurrency.find(invoice->getName());
            const std::optional<double> open = invoice->unaccountedForAmount();
            const bool stillOpen =
                !open || (*open != kCreditNoteLinkedMarker && (*open == kNoLinkedTransactionMarker || *open >= 0.03));
            if (typedBefore && typed != mInvoiceCurrency.end() && typed->second != home && stillOpen)
                typedElsewhere.push_back(invoice);
        }
        return typedElsewhere.empty() ? out : typedElsewhere;
    };
    if (payable().empty() && !makeFirst(supplier ? Op::SupplierInvoice : Op::Invoice, step, 0)) return;
    std::shared_ptr<CTrnSItem> invoice = pick(payable(), step.a);
    if (!invoice) return;
    const auto [owner, ownerId] = ownerOfInvoice(*invoice, supplier);
    if (!ownerId) return;
    std::optional<double> openNow = invoice->unaccountedForAmount();
    // With nothing linked, its total; typed in another currency than the
    // home one, what that total is worth at home, as its open amount reads
    // once a payment is linked.
    const auto typed = mInvoiceCurrency.find(invoice->getName());
    const bool typedElsewhere = typed != mInvoiceCurrency.end() && typed->second != homeCurrencyId();
    if (!openNow || *openNow == kNoLinkedTransactionMarker || *openNow == kCreditNoteLinkedMarker)
        openNow = typedBefore && typedElsewhere ? std::optional<double>(std::fabs(invoice->mLocalAmount().value_or(0.0)))
                                                : invoice->mTotalAmount();
    const double due = roundedToUnit(openNow.value_or(0.0));
    if (due < 0.03) return;
    const int parts = 2 + static_cast<int>(step.b % 2);
    const double part = roundedToUnit(due / parts);
    for (int k = 0; k < parts; ++k) {
        const double amount = k + 1 < parts ? part : roundedToUnit((due - part * (parts - 1)));
        if (!payInvoice(invoice, *owner, ownerId, supplier, amount, dayOf(step.d + 23u * static_cast<unsigned>(k)), true))
            return;
    }
}

void Books::splitPayment(const Step& step)
{
    std::vector<std::shared_ptr<CTrnSItem>> payments;
    for (const auto& item : doc().mTransactionArray())
        if (item->getSourceItem() && item->isLinkedToTransactionAsPayment().value_or(-1) > 0)
            if (auto invoice = doc().getTransactionForId(static_cast<ObjectIdT>(item->mReferenceObjectId().value_or(0))))
                if (invoice->mTransactionType() == 4) payments.push_back(item);
    if (payments.empty() && makeFirst(Op::Payment, step, 1)) {
        splitPayment(step);
        return;
    }
    std::shared_ptr<CTrnSItem> payment = pick(payments, step.a);
    if (!payment) return;
    const double whole = payment->mTotalAmount().value_or(0.0);
    if (whole < 0.02) return;
    arguments::SplitPaymentArguments values;
    values.paymentName = "Rest of " + payment->getName();
    values.originalAmount = whole;
    values.splitAmount = roundedToUnit(whole * (step.b % 8 + 1) / 10.0);
    values.leftOverAmount = whole - *values.splitAmount;
    // The split sheet refuses a part of nothing before it sends anything.
    if (business::checkSplitAmount(values.splitAmount, whole) != 0) return;
    values.ownerType = arguments::kOwnerTypeCustomer;
    const std::set<long> before = bookedIds();
    run(45, payment, &values);
    // The rest split off keeps the payment's name.
    reckonSplit(payment, whole, *values.splitAmount, before);
}

void Books::budget(const Step& step)
{
    std::shared_ptr<CBuDhItem> made;
    if (doc().mBudgetArray().empty() || step.a % 3 == 0) {
        // As the new-budget sheet sends it.
        arguments::NewBudgetArguments values;
        values.name = "Budget " + std::to_string(++mNames);
        values.comment = "";
        values.base = budget_base::kLastYear;
        values.baseMonth = 0;
        values.period = budget_period::kCurrentYear;
        values.nrOfYears = 0;
        values.nrOfMonths = 0;
        const long id = run(kNewBudgetCommand, nullptr, &values);
        for (const auto& budget : doc().mBudgetArray())
            if (budget->getId() && *budget->getId() == id) made = budget;
    }
    std::shared_ptr<CBuDhItem> budget = made ? made : pick(doc().mBudgetArray(), step.a);
    if (!budget) return;
    std::vector<std::shared_ptr<CAcnTItem>> own = moneyAccounts();
    const auto expenses = categoriesOfKind(group_kind::kExpense);
    if (own.empty() || expenses.empty()) return;
    const int first = static_cast<int>(step.b % 12);
    arguments::NewBudgetXRefArguments create(amountOf(step.c), 0.0, 0.0, 0.0, "Plan", false, first, first,
                                             std::min(11, first + static_cast<int>(step.d % 4)),
                                             *pick(own, step.c)->getId(), pick(expenses, step.d)->Get_Id());
    run(2, budget, &create);
}

// A line of a budget changed as the budget page's sheets change it: a month
// of an account's line, a month of one of its cross-references, a
// cross-reference deleted, a transfer between two accounts, the budget's
// name and comment.
void Books::budgetLine(const Step& step)
{
    if (doc().mBudgetArray().empty()) makeFirst(Op::Budget, step, 0);
    std::shared_ptr<CBuDhItem> budget = pick(doc().mBudgetArray(), step.a);
    if (!budget) return;
    CCommandExecutor& commands = doc().commandExecutor();
    const int month = static_cast<int>(step.c % 12);
    const double amount = (step.d % 7 == 0 ? -1.0 : 1.0) * amountOf(step.d);
    std::vector<std::shared_ptr<CAcnTItem>> own = moneyAccounts();
    mReckoned = true;
    switch (step.b % 5) {
    case 0: {
        std::shared_ptr<CAcnTItem> account = pick(own, step.c);
        std::shared_ptr<CBuDdItem> line = account ? budget->getDetailForType(type::kAccount, *account->getId()) : nullptr;
        if (!line) return;
        arguments::ModifyBudgetDetailArguments values(amount, 0.0, 0.0, 0.0, "Plan", false, month);
        commands.executeCommand(0, line, CommandArgument(&values));
        break;
    }
    case 1:
    case 2: {
        std::vector<std::shared_ptr<CBuDxItem>> xrefs;
        for (const auto& account : own)
            if (auto line = budget->getDetailForType(type::kAccount, *account->getId()))
                for (const auto& xref : line->xRefForPeriod(month))
                    if (!xref->isTransferBudget()) xrefs.push_back(xref);
        std::shared_ptr<CBuDxItem> xref = pick(xrefs, step.c);
        if (!xref) return;
        if (step.b % 5 == 1) {
            arguments::ModifyBudgetXRefArguments values(amount, 0.0, 0.0, 0.0, "Plan", false, month, month,
                                                        std::min(11, month + static_cast<int>(step.a % 3)));
            commands.executeCommand(1, xref, CommandArgument(&values));
        } else {
            for (const std::optional<double>& actual : {xref->mActualTo(), xref->mActualFrom()})
                if (!actual || *actual != 0.0) return;
            commands.executeCommand(3, xref, CommandArgument(std::shared_ptr<Observable>(budget)));
        }
        break;
    }
    case 3: {
        std::shared_ptr<CAcnTItem> from = pick(own, step.c);
        std::shared_ptr<CAcnTItem> to = pick(own, step.d);
        const auto expenses = categoriesOfKind(group_kind::kExpense);
        if (!from || !to || from == to || expenses.empty()) return;
        arguments::TransferBudgetXRefArguments values(amount, month, *from->getId(), pick(expenses, step.a)->Get_Id(),
                                                      *to->getId());
        commands.executeCommand(4, budget, CommandArgument(&values));
        break;
    }
    default: {
        arguments::ModifyBudgetHeaderArguments values("Budget " + std::to_string(++mNames), "Changed", step.c % 2 == 0);
        commands.executeCommand(5, budget, CommandArgument(&values));
        break;
    }
    }
}

// The VAT-rate sheet of the business settings, as its window fills and
// sends it; a rate past the limits (above 100, below 0) is refused by its
// check.
void Books::vatRateSheet(const Step& step, bool create)
{
    auto* business = dynamic_cast<business::BusinessOfDocument*>(doc().business());
    if (!business) return;
    std::shared_ptr<business::GXVATRate> modifying;
    std::shared_ptr<arguments::VATRateArguments> values;
    if (create) {
        values = std::make_shared<arguments::VATRateArguments>();
        CPrfRItem* settings = business->preferenceItem();
        const int category = settings ? settings->mVatInvoicedNotYetReceivedExpT() : 1;
        values->categoryInvoicedNotReceivedId = category;
        values->createCategoryInvoicedNotReceived = category == 1;
        values->name = "Rate " + std::to_string(++mNames);
    } else {
        modifying = std::dynamic_pointer_cast<business::GXVATRate>(vatRate(step.a));
        if (!modifying) return;
        values = std::shared_ptr<arguments::VATRateArguments>(modifying->getAsArguments());
    }
    static const double rates[] = {6.0, 12.0, 21.0, 0.0, 100.0, 120.0, -5.0, 7.5};
    values->rate = rates[step.b % 8];
    if (step.c % 4 == 0) values->fiscalPCT = static_cast<double>(step.c % 150);
    if (!business::checkVATRateSheet(*business, *values, modifying.get()).accepted()) return;
    if (create) {
        values->idKey = -1;
        doc().commandExecutor().executeCommand(33, nullptr, *values);
    } else {
        doc().commandExecutor().executeCommand(34, modifying, *values);
    }
    mReckoned = true;
}

// An invoice's sheet changed and okayed: another amount, date or rate. The
// ledger keeps its new total; what was linked stays linked.
void Books::modifyInvoice(const Step& step)
{
    const bool customer = step.b % 2 == 0;
    if (invoices(customer).empty()) makeFirst(customer ? Op::Invoice : Op::SupplierInvoice, step, 0);
    // What the owners page lists among the invoices, and opens in the
    // invoice sheet; a credit note Make Credit Note booked opens in the
    // transaction sheet.
    std::vector<std::shared_ptr<CTrnSItem>> listed = invoices(customer);
    std::erase_if(listed, [&](const auto& invoice) { return ownerOfInvoice(*invoice, !customer).second == 0; });
    std::shared_ptr<CTrnSItem> invoice = pick(listed, step.a);
    if (!invoice) return;
    const ObjectIdT ownerId = ownerOfInvoice(*invoice, !customer).second;
    // A credit note as its sheet tells one (its total reads above 0 once
    // booked): the sheet keeps it one, refusing an amount above 0 (430).
    auto* business = dynamic_cast<business::BusinessOfDocument*>(doc().business());
    if (!business) return;
    const std::optional<double> net = business::readInvoice(*business, *invoice).amountWithoutVAT;
    const bool creditNote = net && *net < 0.0;
    arguments::InvoiceArguments values;
    values.invoiceName = invoice->getName();
    values.thirdPartyId = ownerId;
    values.invoiceNumber = invoice->mDocumentRef();
    values.invoiceDate = dayOf(step.c);
    values.dueDate = values.invoiceDate;
    values.amountWithoutVAT = (creditNote ? -1.0 : 1.0) * amountOf(step.d);
    double rate = 0.0;
    std::shared_ptr<GXNonVisual> chosen = vatRate(step.d);
    auto* vat = step.d % 3 != 0 ? dynamic_cast<business::GXVATRate*>(chosen.get()) : nullptr;
    if (chosen && step.d % 3 != 0) {
        values.firstVATRateId = *chosen->idKey();
        if (vat) rate = vat->rate().value_or(0.0);
    }
    if (const auto half = halfCentNet(step.d, rate)) values.amountWithoutVAT = (creditNote ? -1.0 : 1.0) * *half;
    values.paymentReference = invoice->paymentReference();
    const long booked = run(customer ? 39 : 42, invoice, &values);
    // Its credit notes keep the lines they were made with: they take back
    // the VAT it booked then, not their share of what it books now.
    if (booked > 0 && invoice->getId())
        for (const auto& other : doc().mTransactionArray())
            if (other != invoice && other->getSourceItem() && other->mReferenceObjectId() == invoice->getId() &&
                other->mTransactionType() == invoice->mTransactionType())
                mModifiedSinceItsNotes.insert(invoice->getName());
    if (auto reckoned = mLedger.invoices.find(invoice->getName()); reckoned != mLedger.invoices.end()) {
        reckoned->second.total = invoiceTotal(*values.amountWithoutVAT, rate);
        reckoned->second.date = *values.invoiceDate;
        // Booked again after a home-currency change, its open line is
        // converted at the rate the invoice was booked at, which the ledger
        // does not keep.
        if (reckoned->second.openLine) {
            reckoned->second.openKnown = false;
            reckoned->second.why = "booked again after a change of home currency";
        }
    }
    // Booked again in the currency it was made in, where the ledger knew
    // what it booked. Once another currency is the home one, an account kept
    // in the invoice's currency takes its line as typed; one kept in another
    // takes it at the rate the invoice was booked at, and the cents its lines
    // differ by, which the ledger does not keep.
    const std::string name = invoice->getName();
    std::shared_ptr<CAcoWItem> owner;
    for (const auto& candidate : customer ? doc().customerArray() : doc().supplierArray())
        if (candidate->getId() == std::optional<long>(ownerId)) owner = candidate;
    // A copy under the same name (a duplicate, a second Paste) is known by
    // its id: booked again, it takes back its own lines, not the other's.
    const std::string key = mLedger.keyOf(name, invoice->getId());
    const std::optional<long> typedIn = mInvoiceCurrency[name];
    if (booked <= 0 || !owner || !typedIn || !mLedger.transactions.contains(key) || mLedger.shared.contains(key))
        return;
    mLedger.unbook(key);
    mReckoned = true;
    reckonInvoice(key, *owner, !customer, *values.amountWithoutVAT, vat, *values.invoiceDate, typedIn,
                  typedIn != homeCurrencyId());
}

// A payment taken off its invoice, every payment of an invoice taken off, or
// an invoice settled by a credit note, as the owners page sends them.
void Books::invoiceLink(const Step& step)
{
    auto paidOnes = [&] {
        std::vector<std::shared_ptr<CTrnSItem>> out;
        for (bool customer : {true, false})
            for (const auto& invoice : invoices(customer))
                for (const auto& item : doc().mTransactionArray())
                    if (item->getSourceItem() && item != invoice && item->mReferenceObjectId() == invoice->getId() &&
                        item->isLinkedToTransactionAsPayment().value_or(-1) > 0) {
                        out.push_back(invoice);
                        break;
                    }
        return out;
    };
    // Mostly one with payments; one is paid first when there is none.
    if (step.op != Op::CreditNoteOfInvoice && paidOnes().empty()) makeFirst(Op::Payment, step, 1);
    std::vector<std::shared_ptr<CTrnSItem>> all = invoices(true);
    for (const auto& invoice : invoices(false)) all.push_back(invoice);
    std::vector<std::shared_ptr<CTrnSItem>> candidates = step.c % 4 != 0 && !paidOnes().empty() ? paidOnes() : all;
    // Make Credit Note is offered for what the customers' page lists among
    // the invoices: not a supplier's, nor a credit note, listed among the
    // payments.
    if (step.op == Op::CreditNoteOfInvoice)
        std::erase_if(candidates, [&](const auto& candidate) {
            return candidate->mTransactionType() != transaction_type::kCustomerInvoice ||
                   ownerOfInvoice(*candidate, false).second == 0;
        });
    std::shared_ptr<CTrnSItem> invoice = pick(candidates, step.a);
    if (!invoice) return;
    std::vector<std::shared_ptr<CTrnSItem>> payments;
    for (const auto& item : doc().mTransactionArray())
        if (item->getSourceItem() && item != invoice && item->mReferenceObjectId() == invoice->getId() &&
            item->isLinkedToTransactionAsPayment().value_or(-1) > 0)
            payments.push_back(item);
    arguments::TransactionLinkArguments values;
    auto reckoned = mLedger.invoices.find(invoice->getName());
    if (step.op == Op::UnlinkPayment) {
        std::shared_ptr<CTrnSItem> payment = pick(payments, step.b);
        if (!payment) return;
        values.name = payment->getName();
        run(kUnlinkPaymentCommand, payment, &values);
        if (reckoned != mLedger.invoices.end()) reckoned->second.payments.erase(payment->getName());
    } else if (step.op == Op::UnlinkInvoicePayments) {
        if (payments.empty()) return;
        values.name = invoice->getName();
        run(kUnlinkInvoicePaymentsCommand, invoice, &values);
        if (reckoned != mLedger.invoices.end())
            std::erase_if(reckoned->second.payments, [](const auto& entry) { return entry.first != "paid with the invoice"; });
    } else {
        creditNoteFor(invoice);
        return;
    }
    mReckoned = true;
}

void Books::creditNoteFor(const std::shared_ptr<CTrnSItem>& invoice)
{
    arguments::TransactionLinkArguments values;
    values.name = invoice->getName();
    std::set<long> before;
    for (const auto& item : doc().mTransactionArray()) before.insert(item->getId().value_or(0));
    run(kCreditNoteCommand, invoice, &values);
    // What the credit note leaves open the ledger does not say.
    if (auto reckoned = mLedger.invoices.find(invoice->getName()); reckoned != mLedger.invoices.end()) {
        reckoned->second.known = false;
        reckoned->second.why = "a credit note made for it";
    }
    // The note takes back what the invoice booked, line for line.
    const std::string name = invoice->getName();
    // A note whose name another transaction carries (a customer's and a
    // supplier's credit note may take one number) is known by its id, also
    // where the ledger does not know what it books: found by its name, a
    // step on it would take the other's lines.
    std::vector<std::pair<std::shared_ptr<CTrnSItem>, std::string>> notes;
    const auto& all = doc().mTransactionArray();
    for (const auto& item : all) {
        if (!item->getSourceItem() || !item->getId() || before.contains(*item->getId())) continue;
        const std::string noteName = item->getName();
        const bool shared = std::any_of(all.begin(), all.end(), [&](const auto& other) {
            return other != item && other->getSourceItem() && other->getName() == noteName;
        });
        notes.emplace_back(item, shared ? mLedger.keyFor(static_cast<ObjectIdT>(*item->getId())) : noteName);
        mLedger.notesMade.insert(noteName);
    }
    // Its own lines, a copy under the same name being known by its id.
    const std::string key = mLedger.keyOf(name, invoice->getId());
    if (!mLedger.transactions.contains(key) || mLedger.shared.contains(key)) {
        // Not reckoned: the accounts it books on are not either, whatever
        // step it is made in (between a Cut and its Paste, the Paste's).
        for (const auto& [item, noteKey] : notes)
            for (const LineItemArray& side : {item->mFromList(), item->mToList()})
                for (const auto& line : side)
                    if (line->account()) mLedger.forget(static_cast<ObjectIdT>(*line->account()));
        return;
    }
    const std::vector<std::pair<ObjectIdT, double>> lines = mLedger.transactions.at(key);
    const std::optional<long> typedIn = mInvoiceCurrency[name];
    for (const auto& [item, noteKey] : notes) {
        for (const auto& [account, amount] : lines) {
            // An account kept in another currency counts the note at the
            // rate of the note's day, not at the invoice's: the ledger
            // knows only what the invoice came to there.
            const std::shared_ptr<CAcnTItem> kept = accountWithId(account);
            if (kept && kept->getCurrencyId() != typedIn && item->mDate() != invoice->mDate())
                mLedger.forget(account);
            else
                mLedger.book(noteKey, account, -amount);
        }
    }
    mReckoned = true;
}

// One of the settings of Books > Settings, chosen from what its pop-up
// offers: a currency, a month, an account, a category or an account type.
void Books::bookSetting(const Step& step)
{
    const std::vector<book_settings::Setting>& all = book_settings::all();
    const std::string name = all[step.a % all.size()].name;
    std::vector<long> offered;
    // What the settings window's pop-up offers for it, where it has one.
    const auto popups = settingsPopups();
    const auto popup = std::find_if(popups.begin(), popups.end(), [&](const SettingsPopup& one) { return name == one.setting; });
    if (popup != popups.end() && name != "HomeCurrency" && name != "InputCurrency") {
        if (CNamedListArray* list = popup->list(&root()))
            for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list->GetCount()); ++i)
                if (auto* object = static_cast<CNonVisual*>(list->ObjectAt(i)); object && popup->offers(&root(), *object))
                    offered.push_back(object->Get_Id());
    } else if (name == "HomeCurrency" || name == "InputCurrency") {
        for (const auto& currency : doc().mCurrencyArray())
            if (currency->getId()) offered.push_back(*currency->getId());
    } else if (name == "CurrentYearStart") {
        for (long month = 1; month <= 12; ++month) offered.push_back(month);
    } else if (name.find("AccT") != std::string::npos || name.find("AccountType") != std::string::npos) {
        for (CNonVisual* type : accountTypes()) offered.push_back(type->Get_Id());
    } else if (name.find("Accnt") != std::string::npos || name.find("Account") != std::string::npos) {
        for (CAccount* account : accounts()) offered.push_back(account->Get_Id());
    } else {
        for (CExpenseType* category : categories()) offered.push_back(category->Get_Id());
    }
    if (offered.empty()) return;
    if (std::getenv("RANDOM_BOOKS_TRACE")) std::printf("  setting %s to %ld\n", name.c_str(), offered[step.b % offered.size()]);
    const std::optional<long> home = homeCurrencyId();
    const PastBalances past = name == "HomeCurrency" ? pastBalances() : PastBalances();
    const std::map<long, double> worth = currencyWorths();
    this->setting(name.c_str(), offered[step.b % offered.size()]);
    if (name == "HomeCurrency") homeCurrencyChanged(home, past, step, worth);
    mReckoned = true;
}

// A modify sheet changed and okayed: an account's name and description, a
// category's description, a currency's name and rate, an owner's address.
void Books::modifySheet(const Step& step)
{
    mReckoned = true;
    switch (step.op) {
    case Op::ModifyAccount: {
        CAccount* account = pick(accounts(), step.a);
        if (!account) return;
        SheetParameters parameters = sheetParameters(kActionModify);
        parameters.set(sheet_key::kAccountToModify, accountItem(account));
        AccountSheetLogic sheet;
        sheet.initialize(parameters);
        const std::string name = "Account " + std::to_string(++mNames);
        if (step.b % 2 == 0) sheet.temporaryItem()->setGetNameOnly(name);
        sheet.temporaryItem()->setGetDescription("Changed " + std::to_string(step.c % 100));
        if (!sheet.checkContents()) return;
        sheet.dialogClosed(1, parameters);
        if (auto reckoned = mLedger.accounts.find(account->Get_Id()); reckoned != mLedger.accounts.end())
            reckoned->second.name = accountItem(account)->getNameOnly();
        break;
    }
    case Op::ModifyCategory: {
        CExpenseType* category = pick(categories(), step.a);
        if (!category) return;
        SheetParameters parameters = sheetParameters(kActionModify);
        parameters.set(sheet_key::kExpenseTypeToModify, doc().dataItemController().categoryItemForCategory(category));
        CategorySheetLogic sheet;
        sheet.initialize(parameters);
        if (step.b % 2 == 0) sheet.temporaryItem()->setGetName("Category " + std::to_string(++mNames));
        sheet.temporaryItem()->setDescription("Changed " + std::to_string(step.c % 100));
        if (!sheet.checkContents()) return;
        sheet.dialogClosed(1, parameters);
        break;
    }
    case Op::ModifyCurrency: {
        const bool share = step.b % 2 == 0;
        std::shared_ptr<CCurRItem> currency = pick(share ? doc().mShareArray() : doc().mCurrencyArray(), step.a);
        if (!currency) return;
        SheetParameters parameters = sheetParameters(kActionModify);
        parameters.set(sheet_key::kCurrencyToModify, currency);
        if (auto home = doc().getHomeCurrency(); home && home->getId())
            parameters.set(sheet_key::kCurrencyId, static_cast<long>(*home->getId()));
        CurrencySheetLogic sheet(share);
        sheet.initialize(parameters);
        sheet.values().fullName = "Changed " + std::to_string(++mNames);
        if (step.c % 2 == 0) sheet.values().factor = 0.5 + static_cast<double>(step.d % 150) / 100.0 * (share ? 20.0 : 1.0);
        if (!sheet.checkContents()) return;
        const auto* model = dynamic_cast<const CCurrency*>(currency->getSourceItem());
        const std::pair<QtyT, double> was = model ? std::pair{model->Get_mConversionQuantity(), model->Get_mConversionFactor()}
                                                  : std::pair<QtyT, double>{};
        sheet.dialogClosed(1, parameters);
        // A currency's new rate holds from today, as the books take it.
        if (model && !share && currency->getId() && model->Get_mConversionQuantity() != 0 &&
            (model->Get_mConversionQuantity() != was.first || model->Get_mConversionFactor() != was.second))
            mLedger.price(static_cast<ObjectIdT>(*currency->getId()), CDate::GetNowAsDateT(),
                          model->Get_mConversionFactor() / model->Get_mConversionQuantity(), homeCurrencyId());
        break;
    }
    default: {
        std::vector<std::shared_ptr<CAcoWItem>> owners;
        for (const auto& owner : doc().mOwnerArray())
            if (owner->getSourceItem()) owners.push_back(owner);
        std::shared_ptr<CAcoWItem> owner = pick(owners, step.a);
        if (!owner) return;
        SheetParameters parameters = sheetParameters(kActionModify);
        parameters.set(sheet_key::kOwnerToModify, owner);
        OwnerSheetLogic sheet;
        sheet.initialize(parameters);
        sheet.temporaryItem()->setOfficialAddress("Road " + std::to_string(++mNames));
        if (!sheet.checkContents(false, false)) return;
        sheet.dialogClosed(1, parameters, false, false);
        break;
    }
    }
}

// A template's sheet changed and okayed: another amount and a first date,
// from which it makes the copies now due.
void Books::modifyTemplate(const Step& step)
{
    if (doc().mRecurringTransactionArray().empty()) makeFirst(Op::Recurring, step, 0);
    std::vector<std::shared_ptr<CRcrTItem>> all;
    for (const auto& recurring : doc().mRecurringTransactionArray())
        if (recurring->getSourceItem()) all.push_back(recurring);
    std::shared_ptr<CRcrTItem> recurring = pick(all, step.a);
    if (!recurring) return;
    SheetParameters parameters;
    parameters.set(transaction_sheet_key::kDocument, static_cast<SheetDocument*>(mOpen.get()));
    parameters.set(transaction_sheet_key::kAction, static_cast<long>(kActionModify));
    parameters.set(transaction_sheet_key::kTransaction, std::static_pointer_cast<CTrnSItem>(recurring));
    TransactionEntryLogic sheet(true);
    sheet.initialize(parameters);
    sheet.temporaryTransaction()->setMDate(dayOf(step.b));
    const std::string name = recurring->getName();
    if (!sheet.checkContents(name)) return;
    const std::set<long> before = bookedIds();
    sheet.dialogClosed(1);
    mReckoned = reckonCopies(before);
    // The date entered is the one its copies follow from.
    if (auto reckoned = mLedger.templates.find(name); reckoned != mLedger.templates.end())
        reckoned->second.last = dayOf(step.b);
}

// An owner, currency, share, budget or template deleted from its page,
// answering the question as a person does.
void Books::deleteOther(const Step& step)
{
    std::shared_ptr<CNonVisualDataItem> item;
    switch (step.op) {
    case Op::DeleteOwner: {
        // Mostly one the steps made that holds nothing; one is made first
        // when there is none.
        auto owners = [&](bool unused) {
            std::vector<std::shared_ptr<CAcoWItem>> out;
            for (const auto& owner : doc().mOwnerArray())
                if (owner->getSourceItem() && (!unused || (owner->getName().rfind("Owner ", 0) == 0 && owner->objectCanBeDeleted())))
                    out.push_back(owner);
            return out;
        };
        if (owners(true).empty()) makeFirst(Op::NewOwner, step, 0);
        item = pick(owners(step.c % 4 != 0), step.a);
        break;
    }
    case Op::DeleteCurrency: {
        // Mostly one no account is kept in.
        auto unused = [&] {
            std::vector<std::shared_ptr<CCurRItem>> out;
            for (const auto& currency : doc().mCurrencyArray()) {
                bool used = false;
                for (const auto& account : doc().allAccounts())
                    used = used || (account->getSourceItem() && account->getCurrencyId() == currency->getId());
                if (!used) out.push_back(currency);
            }
            return out;
        };
        if (unused().empty()) makeFirst(Op::NewCurrency, step, 0);
        item = pick(step.c % 4 != 0 && !unused().empty() ? unused() : doc().mCurrencyArray(), step.a);
        break;
    }
    case Op::DeleteShare: {
        // Its portfolio account and trades go with it, after the questions.
        if (doc().mShareArray().empty()) makeFirst(Op::NewShare, step, 0);
        item = pick(doc().mShareArray(), step.a);
        break;
    }
    default: {
        if (doc().mRecurringTransactionArray().empty()) makeFirst(Op::Recurring, step, 0);
        std::vector<std::shared_ptr<CRcrTItem>> all;
        for (const auto& recurring : doc().mRecurringTransactionArray())
            if (recurring->getSourceItem()) all.push_back(recurring);
        item = pick(all, step.a);
        break;
    }
    }
    if (!item) return;
    const std::string name = item->getName();
    const std::string symbol = step.op == Op::DeleteShare ? std::static_pointer_cast<CCurRItem>(item)->mShortName() : "";
    // A share's portfolio account goes with it, and its trades with that.
    std::vector<GoingAlong> tradesGoing;
    std::set<ObjectIdT> portfolio;
    if (step.op == Op::DeleteShare)
        if (const auto account = std::static_pointer_cast<CCurRItem>(item)->portfolioAccount(); account && account->getId())
            portfolio.insert(static_cast<ObjectIdT>(*account->getId()));
    if (!portfolio.empty()) tradesGoing = bookedOnAny(portfolio);
    AnswersAsAPerson person(!declines(step.b));
    const std::optional<long> deletedId = item->getId();
    if (!mOpen->deleteObjectWithAsking(item, true)) return;
    // A currency gone takes its rates along: books opened again number the
    // next currency from the highest id they read, and it may take this one's.
    if (step.op == Op::DeleteCurrency && deletedId) {
        const auto gone = static_cast<ObjectIdT>(*deletedId);
        mLedger.rates.erase(gone);
        mLedger.pricedIn.erase(gone);
        mLedger.pricesFrom.erase(gone);
    }
    if (step.op == Op::DeleteShare) {
        mLedger.holdings.erase(symbol);
        mLedger.sharesUnknown.erase(symbol);
        reckonGoneAlong(tradesGoing, portfolio);
    }
    if (step.op == Op::DeleteTemplate) mLedger.templates.erase(name);
}

// A statement of an own account, written as the bank writes it (QIF or
// OFX), imported and booked; what does not book is cancelled.
void Books::importStatement(const Step& step)
{
    std::shared_ptr<CAcnTItem> account = pick(moneyAccounts(), step.a);
    if (!account) return;
    const bool ofx = step.b % 2 == 0;
    const std::string path = mJournalFolder + "/statement" + std::to_string(++mNames) + (ofx ? ".ofx" : ".qif");
    // Each line as written: its name (apart from every other) and amount.
    std::vector<std::pair<std::string, double>> written;
    {
        std::ofstream file(path, std::ios::binary);
        if (ofx) {
            file << "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
                    "<CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>"
                 << account->getNameOnly() << "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\n";
        } else {
            file << "!Account\nN" << account->getNameOnly() << "\nTBank\n^\n!Type:Bank\n";
        }
        for (unsigned line = 0; line < step.c % 3 + 1; ++line) {
            const DateT date = dayOf(step.d + line * 31);
            const double amount = (line % 2 == 0 ? -1.0 : 1.0) * amountOf(step.d >> (line + 1));
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", amount);
            if (ofx) {
                file << "<STMTTRN><TRNTYPE>" << (amount < 0 ? "DEBIT" : "CREDIT") << "<DTPOSTED>" << date
                     << "<TRNAMT>" << text << "<FITID>" << mNames << "-" << line << "<NAME>Statement line " << mNames
                     << "-" << line << "</STMTTRN>\n";
            } else {
                file << "D" << (date / 100 % 100) << "/" << (date % 100) << "/" << (date / 10000) << "\nT" << text
                     << "\nPStatement line " << mNames << "-" << line << "\n^\n";
            }
            written.emplace_back("Statement line " + std::to_string(mNames) + "-" + std::to_string(line),
                                 roundedToUnit(amount));
        }
        if (ofx) file << "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    }
    StatementImport& import = doc().statementImport();
    if (!import.importFile(path, ofx ? StatementKind::OFX : StatementKind::QIF)) return;
    // The person picks, on each line the file did not place, the account on
    // the other side and a category of its kind.
    std::vector<std::shared_ptr<CAcnTItem>> pl = plAccounts();
    unsigned n = step.d;
    for (const auto& line : import.mImportedTransactionArray()) {
        auto pending = std::dynamic_pointer_cast<CImpTItem>(line);
        if (!pending) continue;
        const auto kinds = categoriesOfKind(pending->mAmount() < 0 ? group_kind::kExpense : group_kind::kIncome);
        if (pending->mOtherAccountId() <= 0 && !pl.empty()) pending->setMOtherAccountId(*pick(pl, n++)->getId());
        if (pending->mExpenseTypeId() <= 0 && !kinds.empty()) pending->setMExpenseTypeId(pick(kinds, n++)->Get_Id(), true);
    }
    import.doActualImport();
    // What booked goes on the account as the file says: in the account's
    // currency, dollars for a statement that names them.
    // The import may write a name capitalized, and put the kind of an OFX
    // line before it ("Debit : ").
    auto same = [](std::string one, std::string other) {
        for (std::string* text : {&one, &other})
            std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) { return std::tolower(c); });
        return one == other || one.ends_with(" : " + other);
    };
    mReckoned = true;
    for (const auto& [name, amount] : written) {
        bool pending = false;
        for (const auto& line : import.mImportedTransactionArray())
            if (auto waiting = std::dynamic_pointer_cast<CImpTItem>(line); waiting && same(waiting->mTitle(), name))
                pending = true;
        std::shared_ptr<CTrnSItem> booked;
        for (const auto& item : doc().mTransactionArray())
            if (item->getSourceItem() && same(item->getName(), name)) booked = item;
        if (pending || !booked) continue;
        // The line goes on the account the statement names where the import
        // finds it by that name; any other own account it books on (the one
        // the import takes when it does not, one a line was completed with)
        // the ledger no longer follows.
        bool onTheNamedOne = false;
        for (const LineItemArray& lines : {booked->mFromList(), booked->mToList()})
            for (const auto& line : lines) {
                const ObjectIdT id = static_cast<ObjectIdT>(line->account().value_or(0));
                if (id == *account->getId()) onTheNamedOne = true;
                else mLedger.forget(id);
            }
        if (onTheNamedOne)
            reckonStatementLine(booked->getName(), *account, amount, ofx, static_cast<DateT>(booked->mDate().value_or(0)));
        else mLedger.forget(*account->getId());
    }
    if (!import.mImportedTransactionArray().empty()) {
        if (std::getenv("RANDOM_BOOKS_SHOW_ALERTS"))
            for (const auto& line : import.mImportedTransactionArray())
                if (auto pending = std::dynamic_pointer_cast<CImpTItem>(line))
                    std::printf("  not booked: %s %s: %s\n", pending->mTitle().c_str(), money(pending->mAmount()).c_str(),
                                pending->mRemark().c_str());
        AnswersAsAPerson person(true);
        import.cancelImport();
    }
}

// Cut as the transaction list's Cut does it (asking, as a deletion asks),
// then Paste: the transaction sheet opens with the copy and is okayed.
// Invoices, credit notes and linked payments are cut as often as all the
// other transactions (templates among them), made first when there is none.
// What is pasted back must be what was cut, in everything a person sees and
// relies on, linked as it was; a Cut refused is a fault.
void Books::cutAndPaste(const Step& step)
{
    enum Group { kOther, kTemplate, kInvoice, kCreditNote, kLinkedPayment };
    static const Group groups[] = {kOther, kOther, kOther, kTemplate, kInvoice, kInvoice, kCreditNote, kLinkedPayment};
    const Group group = groups[step.c % 8];
    auto inGroup = [&](Group wanted) {
        std::vector<std::shared_ptr<CTrnSItem>> out;
        if (wanted == kTemplate) {
            for (const auto& item : doc().mRecurringTransactionArray())
                if (item->getSourceItem()) out.push_back(item);
            return out;
        }
        for (const auto& item : doc().mTransactionArray()) {
            if (!item->getSourceItem()) continue;
            // A blocked transaction (a rate difference the books booked) is
            // changed by nothing, a Cut included: 137 says so.
            if (const auto* booked = dynamic_cast<const CTransaction*>(item->getSourceItem());
                booked && booked->Get_ObjectStatus() == status::kBlocked)
                continue;
            const int type = item->mTransactionType();
            const bool invoice = type == transaction_type::kCustomerInvoice || type == transaction_type::kSupplierInvoice;
            const bool note = invoice && item->mTotalAmount().value_or(0.0) < 0.0;
            const bool linked = !invoice && item->isLinkedToTransactionAsPayment().value_or(-1) > 0;
            const Group its = invoice ? (note ? kCreditNote : kInvoice) : linked ? kLinkedPayment : kOther;
            if (its == wanted) out.push_back(item);
        }
        return out;
    };
    if (inGroup(group).empty()) {
        switch (group) {
        case kTemplate: makeFirst(Op::Recurring, step, 0); break;
        case kInvoice: makeFirst(step.d % 2 ? Op::Invoice : Op::SupplierInvoice, step, 0); break;
        case kCreditNote: makeFirst(Op::CreditNote, step, 0); break;
        case kLinkedPayment: makeFirst(step.d % 2 ? Op::Payment : Op::SupplierPayment, step, 1); break;
        default: break;
        }
    }
    std::vector<std::shared_ptr<CTrnSItem>> candidates = inGroup(group);
    if (candidates.empty())
        for (Group other : {kOther, kInvoice, kCreditNote, kLinkedPayment, kTemplate})
            for (const auto& item : inGroup(other)) candidates.push_back(item);
    std::shared_ptr<CTrnSItem> transaction = pick(candidates, step.a);
    if (!transaction) return;
    const bool isTemplate = std::dynamic_pointer_cast<CRcrTItem>(transaction) != nullptr;
    const std::string name = transaction->getName();
    const std::string kind = cutKindOf(*transaction);
    const ObjectIdT cutId = static_cast<ObjectIdT>(transaction->getId().value_or(0));
    // What a person sees of it, and of the books around it, before the Cut.
    const std::string before = cutPicture(doc(), businessArrays(), *transaction);
    const std::vector<std::string> namesBefore = transactionNamesOf(doc());
    const Ledger kept = mLedger;
    AnswersAsAPerson::lastShown() = 0;
    const std::optional<long> id = transaction->getId();
    const std::string key = mLedger.keyOf(name, id);
    // What it is linked to: the invoice it pays, an invoice's payments.
    std::string paidInvoice;
    // Known by its id: a copy may carry its name.
    std::optional<long> paidId;
    // Or the card's payment a card spending is settled by.
    bool paidAnInvoice = false;
    if (!isTemplate && transaction->isLinkedToTransactionAsPayment().value_or(-1) > 0)
        if (auto invoice = doc().getTransactionForId(static_cast<ObjectIdT>(transaction->mReferenceObjectId().value_or(0)))) {
            paidInvoice = invoice->getName();
            paidId = invoice->getId();
            paidAnInvoice = invoice->mTransactionType() == transaction_type::kCustomerInvoice ||
                            invoice->mTransactionType() == transaction_type::kSupplierInvoice;
        }
    std::vector<std::string> itsPayments;
    if (!isTemplate)
        for (const auto& payment : paymentsOf(doc(), *transaction)) itsPayments.push_back(payment->getName());
    // Now and then a step on what it is linked to comes between the Cut and
    // its Paste: the books must then be as a person expects, no longer as
    // they were before the Cut. Where none does, what a person does with
    // the books themselves may: save, close, open, a crash, Quit, a file
    // replaced, a Copy or a Cut in its place.
    const unsigned what = isTemplate ? 9 : (step.d >> 4) % 10;
    const Crossing crossing = what == 5 || what >= 7 ? crossingDrawn(step.d >> 8) : Crossing::None;
    std::string olderCopy;
    if (savedBeforeTheCut(crossing)) {
        if (!saveTheBooks(describe({step}) + "    the books saved before the Cut")) return;
        std::ifstream in(mPath, std::ios::binary);
        olderCopy.assign(std::istreambuf_iterator<char>(in), {});
    }
    AnswersAsAPerson::lastAsked() = 0;
    bool refused = false;
    {
        AnswersAsAPerson person(!declines(step.b));
        mOpen->cutTransaction(transaction);
        // Answered Cancel, it stays; refused before any question was asked,
        // or told so after the answer, it is refused all the same.
        refused = transaction->getSourceItem() &&
                  (!mDeclined || person.asked() == 0 || AnswersAsAPerson::lastShown() != AnswersAsAPerson::lastAsked());
    }
    // A Cut refused leaves it where it is: a transaction the program made,
    // or a person entered through a sheet, that cannot be cut is a fault.
    if (refused) {
        const long message = AnswersAsAPerson::lastShown();
        ++cutRefusalTallies()[kind + (mDeclined ? " (Cancel)" : "")][message];
        mLedger.faults.push_back(describe({step}) + "    Cut of the " + kind + " " + name + " refused with message " +
                                 std::to_string(message));
        return;
    }
    if (mDeclined) return;
    std::string failed = describe({step}) + "    Cut and Paste of the " + kind + " " + name;
    if (!isTemplate) forgetTransaction(name, id);
    // What was cut and cannot be pasted back is out of the books: a loss.
    std::shared_ptr<CTrnSItem> copied = mOpen->transactionToPaste();
    if (!copied) {
        mLedger.faults.push_back(failed + ": the Cut left nothing to paste");
        return;
    }
    if (crossing != Crossing::None) {
        const Crossed crossed = crossTheCut(crossing, step, name, cutId, olderCopy, kept, before, isTemplate);
        if (!crossed.pasteFollows) {
            // Gone for good, and told (the books another program wrote do
            // not hold it): a template goes from the ledger too.
            if (isTemplate && std::none_of(doc().mRecurringTransactionArray().begin(),
                                           doc().mRecurringTransactionArray().end(), [&](const auto& item) {
                                               return item->getSourceItem() && item->getName() == name;
                                           }))
                mLedger.templates.erase(name);
            // What the ledger booked of a transaction left with the Cut. An
            // account's opening balance, which it took as the account's start
            // and never booked, leaves the account it was on unknown, as when
            // one is deleted. The copy from before the Cut holds it again: the
            // ledger is as it was then.
            mReckoned = isTemplate || crossing == Crossing::ReplacedByACopyFromBefore || kept.transactions.contains(key);
            return;
        }
        failed += " across " + crossed.said;
        copied = mOpen->transactionToPaste();
        if (!copied || !doc().waitingCut()) {
            mLedger.faults.push_back(failed + ": the cut no longer waits for its Paste, and nobody was told");
            return;
        }
    }
    // What is open on an invoice leaves out its credit notes; one they
    // cancel whole is settled whatever pays it.
    // A supplier's invoice reads no open amount at all, nor one with a credit
    // note linked: what its payments paid counts then (a payment below
    // nothing, money given back, opens it again).
    auto paidInFull = [this](const std::shared_ptr<CTrnSItem>& invoice) {
        const std::optional<double> open = invoice ? invoice->unaccountedForAmount() : std::nullopt;
        if (!open) return false;
        // In home amounts where the invoice reads none: its payments may be
        // typed in another currency.
        double credited = 0.0, creditedHome = 0.0, paidHome = 0.0;
        for (const auto& item : doc().mTransactionArray()) {
            if (!item->getSourceItem() || item == invoice || item->mReferenceObjectId() != invoice->getId()) continue;
            if (item->mTransactionType() == invoice->mTransactionType()) {
                credited += std::fabs(item->mTotalAmount().value_or(0.0));
                creditedHome += std::fabs(item->mLocalAmount().value_or(0.0));
            } else if (item->isLinkedToTransactionAsPayment().value_or(-1) > 0)
                paidHome += item->mLocalAmount().value_or(0.0);
        }
        if (*open == kNoLinkedTransactionMarker || *open == kCreditNoteLinkedMarker)
            return creditedHome + paidHome > 0.0 && invoice->mLocalAmount().value_or(0.0) - creditedHome - paidHome < 0.005;
        return *open - credited < 0.005;
    };
    // An invoice its other payments settled in full already, the cut one
    // paying beyond, takes it back as it was.
    auto paidNow = [&]() -> std::shared_ptr<CTrnSItem> {
        if (!paidId) return nullptr;
        std::shared_ptr<CTrnSItem> found = doc().getTransactionForId(static_cast<ObjectIdT>(*paidId));
        return found && found->getSourceItem() ? found : nullptr;
    };
    const bool paidWithoutIt = paidInFull(paidNow());
    const std::string between = betweenCutAndPaste(what, step, paidInvoice, paidNow(), itsPayments);
    std::shared_ptr<CTrnSItem> invoiceNow = paidNow();
    const bool paidBefore = !paidWithoutIt && paidInFull(invoiceNow);
    std::vector<std::string> paymentsGone;
    for (const std::string& payment : itsPayments)
        if (!transactionNamed(payment)) paymentsGone.push_back(payment);
    // Paste in the list it was cut from: the sheet of its kind.
    SheetParameters parameters;
    parameters.set(transaction_sheet_key::kDocument, static_cast<SheetDocument*>(mOpen.get()));
    parameters.set(transaction_sheet_key::kAction, static_cast<long>(kActionCreate));
    parameters.set(transaction_sheet_key::kTransaction, copied);
    TransactionEntryLogic sheet(isTemplate);
    sheet.initialize(parameters);
    AnswersAsAPerson::lastShown() = 0;
    // Opened again, the books may give the cut one's id to another: ids
    // are not kept in the file.
    std::set<long> idsBeforePaste;
    for (const auto& item : everyTransactionOf(doc())) idsBeforePaste.insert(item->getId().value_or(0));
    if (!sheet.checkContents(name)) {
        mLedger.faults.push_back(failed + ": its Paste was refused with message " +
                                 std::to_string(AnswersAsAPerson::lastShown()) + ": it is out of the books");
        return;
    }
    sheet.dialogClosed(1);
    std::shared_ptr<CTrnSItem> pasted;
    for (const auto& item : everyTransactionOf(doc()))
        if (!idsBeforePaste.contains(item->getId().value_or(0)) && item->getName() == name) pasted = item;
    if (!pasted) {
        mLedger.faults.push_back(failed + ": Paste booked nothing");
        return;
    }
    const long toldAtPaste = AnswersAsAPerson::lastShown();
    if (!between.empty()) {
        pastedAfterAStep(paidAnInvoice, failed + " after " + between, kept, key, name, cutId, pasted, paidInvoice,
                         invoiceNow, paidBefore, paymentsGone, toldAtPaste);
        return;
    }
    const std::string after = cutPicture(doc(), businessArrays(), *pasted);
    if (after != before) {
        std::string difference = pictureDifference(before, after);
        if (!difference.empty()) difference.pop_back();
        mLedger.faults.push_back(failed + ": pasted back it is not what was cut:\n" + difference);
    }
    if (const std::vector<std::string> namesAfter = transactionNamesOf(doc()); namesAfter != namesBefore) {
        std::string gone;
        std::string added;
        for (const std::string& one : namesBefore)
            if (std::count(namesBefore.begin(), namesBefore.end(), one) > std::count(namesAfter.begin(), namesAfter.end(), one))
                gone += " \"" + one + "\"";
        for (const std::string& one : namesAfter)
            if (std::count(namesAfter.begin(), namesAfter.end(), one) > std::count(namesBefore.begin(), namesBefore.end(), one))
                added += " \"" + one + "\"";
        mLedger.faults.push_back(failed + ": the books' other transactions changed: gone" + gone + "; new" + added);
    }
    // Moved, not changed: the ledger is what it was, a share deal under its
    // new number.
    std::vector<std::string> faults = std::move(mLedger.faults);
    mLedger = kept;
    mLedger.faults = std::move(faults);
    if (auto deal = mLedger.deals.find(cutId); deal != mLedger.deals.end() && pasted->getId()) {
        const auto moved = deal->second;
        mLedger.deals.erase(deal);
        mLedger.deals[static_cast<ObjectIdT>(*pasted->getId())] = moved;
    }
    // Known by its id, it is known by its new one.
    if (key != name && pasted->getId()) {
        const auto lines = mLedger.transactions.find(key);
        if (lines != mLedger.transactions.end()) {
            auto booked = std::move(lines->second);
            mLedger.transactions.erase(lines);
            mLedger.byId.erase(cutId);
            mLedger.transactions[mLedger.keyFor(static_cast<ObjectIdT>(*pasted->getId()))] = std::move(booked);
        }
    }
    mReckoned = true;
    if (crossing != Crossing::None) pastedOnlyOnce(failed);
    // Now and then Paste again: a second copy of an invoice takes a number
    // of its own (the check of every step sees two alike), and the ledger
    // books what it books again; a second copy of a deal is a deal too, and
    // moves the shares once more.
    if (what == 6 && !isTemplate) {
        long refusal = 0;
        if (std::shared_ptr<CTrnSItem> again = mOpen->transactionToPaste()) {
            const std::string kindPasted = cutKindOf(*pasted);
            const std::shared_ptr<CTrnSItem> copy =
                bookedFromModel(again, false, mLedger.keyOf(name, pasted->getId()), refusal);
            // A credit note is an invoice too: the ledger, which finds an
            // invoice by its name, cannot tell which of the two it checks.
            if (copy && (kindPasted.find("invoice") != std::string::npos ||
                         kindPasted.find("credit note") != std::string::npos))
                if (auto reckoned = mLedger.invoices.find(name); reckoned != mLedger.invoices.end()) {
                    reckoned->second.known = false;
                    reckoned->second.why = "a second Paste under its name";
                }
            const auto deal = pasted->getId() ? mLedger.deals.find(static_cast<ObjectIdT>(*pasted->getId()))
                                              : mLedger.deals.end();
            if (copy && copy->getId() && deal != mLedger.deals.end()) {
                const auto moved = deal->second;
                mLedger.deals[static_cast<ObjectIdT>(*copy->getId())] = moved;
                if (mLedger.holdings.contains(moved.first)) mLedger.holdings[moved.first] += moved.second;
            }
        }
    }
}

std::string Books::betweenCutAndPaste(unsigned what, const Step& step, const std::string& paidInvoice,
                                      const std::shared_ptr<CTrnSItem>& invoice,
                                      const std::vector<std::string>& itsPayments)
{
    switch (what) {
    case 0:
    case 1: {
        // Another payment that settles what it paid, or a part of it: the
        // owner's page pays invoices only. A credit note refunded beyond
        // has something "open" only the other way round.
        if (!invoice || (invoice->mTransactionType() != transaction_type::kCustomerInvoice &&
                         invoice->mTransactionType() != transaction_type::kSupplierInvoice) ||
            invoice->mTotalAmount().value_or(0.0) <= 0.0)
            return {};
        const bool supplier = invoice->mTransactionType() == transaction_type::kSupplierInvoice;
        const auto [owner, ownerId] = ownerOfInvoice(*invoice, supplier);
        if (!ownerId) return {};
        std::optional<double> open = invoice->unaccountedForAmount();
        if (!open || *open == kNoLinkedTransactionMarker || *open == kCreditNoteLinkedMarker) open = invoice->mTotalAmount();
        const double due = roundedToUnit(open.value_or(0.0) / (what == 0 ? 1.0 : 2.0));
        if (due < 0.01) return {};
        if (!payInvoice(invoice, *owner, ownerId, supplier, due, dayOf(step.b), true)) return {};
        return what == 0 ? "another payment settled " + paidInvoice : "a part of " + paidInvoice + " was paid";
    }
    case 2: {
        // The invoice it paid deleted, or a payment of the invoice cut.
        std::shared_ptr<CTrnSItem> gone = invoice;
        if (!gone && !itsPayments.empty()) gone = transactionNamed(itsPayments[step.b % itsPayments.size()]);
        if (!gone) return {};
        const std::string goneName = gone->getName();
        // What the ledger never reckoned as a transaction (an account's
        // opening balance, which it took as the account's start) leaves the
        // accounts it was on unknown once gone.
        std::vector<ObjectIdT> on;
        if (!mLedger.transactions.contains(mLedger.keyOf(goneName, gone->getId())))
            for (const LineItemArray& lines : {gone->mFromList(), gone->mToList()})
                for (const auto& line : lines) on.push_back(static_cast<ObjectIdT>(line->account().value_or(0)));
        AnswersAsAPerson person(true);
        if (!doc().deleteObject(gone, true)) return {};
        for (ObjectIdT account : on) mLedger.forget(account);
        forgetTransaction(goneName, gone->getId());
        return goneName + " was deleted";
    }
    case 3:
        // The owner's page offers a credit note for an invoice only (a card
        // spending's payment is none, and a credit note, which refers to its
        // invoice, is not listed there).
        if (!invoice || (invoice->mTransactionType() != 4 && invoice->mTransactionType() != 5) ||
            invoice->mTotalAmount().value_or(0.0) <= 0.0 || invoice->mReferenceObjectId().value_or(0) > 0)
            return {};
        creditNoteFor(invoice);
        return "a credit note was made for " + paidInvoice;
    case 4: {
        // A new invoice of the same year: it may be offered the number the
        // cut one had.
        const Step made{Op::Invoice, step.b, step.c, step.a, step.d};
        const std::size_t before = invoices(true).size();
        this->invoice(made, false);
        return invoices(true).size() > before ? "a new invoice was made" : std::string();
    }
    default:
        return {};
    }
}

void Books::pastedAfterAStep(bool paidAnInvoice, const std::string& failed, const Ledger& kept, const std::string& key,
                             const std::string& name, ObjectIdT cutId, const std::shared_ptr<CTrnSItem>& pasted,
                             const std::string& paidInvoice, const std::shared_ptr<CTrnSItem>& invoiceNow,
                             bool paidBefore, const std::vector<std::string>& paymentsGone, long told)
{
    const bool linked = pasted->isLinkedToTransactionAsPayment().value_or(-1) > 0;
    if (!paidInvoice.empty()) {
        const bool linkedToIt = linked && invoiceNow && pasted->mReferenceObjectId() == invoiceNow->getId();
        if (!invoiceNow && linked)
            mLedger.faults.push_back(failed + ": it is linked, and the invoice it paid is gone");
        // A card spending's lines on a VAT category are its own.
        if (paidAnInvoice && !invoiceNow && !vatReleaseLines(*pasted).empty())
            mLedger.faults.push_back(failed + ": it still releases the VAT of " + paidInvoice + ", which is gone:" +
                                     vatReleaseLines(*pasted));
        // A refund takes back from an invoice paid in full too, as its drop
        // does: it comes back linked, untold.
        const bool refund = pasted->mLocalAmount().value_or(0.0) < 0.0;
        if (paidBefore && linkedToIt && !refund)
            mLedger.faults.push_back(failed + ": it is linked again to " + paidInvoice + ", paid in full meanwhile");
        if (paidBefore && invoiceNow && refund && !linkedToIt)
            mLedger.faults.push_back(failed + ": the refund comes back unlinked from " + paidInvoice +
                                     ", which its drop takes back from");
        if ((!invoiceNow || (paidBefore && !refund)) && told == 0)
            mLedger.faults.push_back(failed + ": nobody was told that it comes back unlinked from " + paidInvoice);
    }
    if (!paymentsGone.empty() && told == 0)
        mLedger.faults.push_back(failed + ": nobody was told that its payment " + paymentsGone.front() + " is gone");
    const bool backUnderItsNumber = pasted->getId() && static_cast<ObjectIdT>(*pasted->getId()) == cutId;
    // What it put on the own accounts it puts there again.
    std::string again = name;
    if (key != name && pasted->getId()) {
        mLedger.byId.erase(cutId);
        again = mLedger.keyFor(static_cast<ObjectIdT>(*pasted->getId()));
    }
    if (const auto lines = kept.transactions.find(key); lines != kept.transactions.end()) {
        for (const auto& [account, amount] : lines->second) mLedger.book(again, account, amount);
        if (kept.shared.contains(key)) mLedger.shared.insert(again);
    }
    if (auto deal = kept.deals.find(cutId); deal != kept.deals.end() && pasted->getId()) {
        mLedger.deals[static_cast<ObjectIdT>(*pasted->getId())] = deal->second;
        if (mLedger.holdings.contains(deal->second.first)) mLedger.holdings[deal->second.first] += deal->second.second;
    }
    // An invoice comes back with the payments still there and linked; a
    // payment pays its invoice again when the Paste linked it.
    if (const auto invoice = kept.invoices.find(name); invoice != kept.invoices.end()) {
        Ledger::Invoice back = invoice->second;
        // A split payment's two parts carry one name: the linked one counts.
        std::erase_if(back.payments, [&](const auto& payment) {
            if (payment.first == "paid with the invoice") return false;
            for (const auto& item : doc().mTransactionArray())
                if (item->getSourceItem() && item->getName() == payment.first &&
                    item->mReferenceObjectId() == pasted->getId() && item->isLinkedToTransactionAsPayment().value_or(-1) > 0)
                    return false;
            return true;
        });
        // Pasted back under its own number, it is the booking it was: a rate
        // entered for a past day since does not price it. Numbered anew, it
        // is a new booking, which every rate entered before prices.
        if (!backUnderItsNumber) back.bookedAt = mLedger.entered;
        mLedger.invoices[name] = back;
    }
    const auto reckoned = mLedger.invoices.find(paidInvoice);
    const auto was = kept.invoices.find(paidInvoice);
    if (invoiceNow && linked && pasted->mReferenceObjectId() == invoiceNow->getId() &&
        reckoned != mLedger.invoices.end() && was != kept.invoices.end()) {
        Ledger::Invoice& now = reckoned->second;
        const Ledger::Invoice& before = was->second;
        if (const auto amount = before.payments.find(name); amount != before.payments.end()) now.payments[name] = amount->second;
        if (const auto home = before.paidInHome.find(name); home != before.paidInHome.end()) now.paidInHome[name] = home->second;
        if (const auto day = before.paidOn.find(name); day != before.paidOn.end()) now.paidOn[name] = day->second;
        if (const auto at = before.paidAt.find(name); at != before.paidAt.end() && backUnderItsNumber)
            now.paidAt[name] = at->second;
        else
            now.paidAt[name] = mLedger.entered;
        if (const auto typed = before.paidIn.find(name); typed != before.paidIn.end()) now.paidIn[name] = typed->second;
    }
    mReckoned = true;
}

std::shared_ptr<CTrnSItem> Books::bookedFromModel(const std::shared_ptr<CTrnSItem>& model, bool isTemplate,
                                                  const std::string& linesKey, long& refusal)
{
    std::set<long> idsBefore;
    for (const auto& item : everyTransactionOf(doc())) idsBefore.insert(item->getId().value_or(0));
    const std::string name = model->getName();
    SheetParameters parameters;
    parameters.set(transaction_sheet_key::kDocument, static_cast<SheetDocument*>(mOpen.get()));
    parameters.set(transaction_sheet_key::kAction, static_cast<long>(kActionCreate));
    parameters.set(transaction_sheet_key::kTransaction, model);
    TransactionEntryLogic sheet(isTemplate);
    sheet.initialize(parameters);
    AnswersAsAPerson::lastShown() = 0;
    AnswersAsAPerson person(true);
    if (!sheet.checkContents(name)) {
        refusal = AnswersAsAPerson::lastShown();
        return nullptr;
    }
    sheet.dialogClosed(1);
    std::shared_ptr<CTrnSItem> made;
    for (const auto& item : everyTransactionOf(doc()))
        if (!idsBefore.contains(item->getId().value_or(0))) made = item;
    if (!made || !made->getId()) return made;
    // It books its model's amounts as typed, in their currencies, on its own
    // day: an account kept in another currency takes them at that day's rate,
    // not at the model's. The ledger knows it by its id; unknown with its
    // model, and found by its id all the same: under the name it shares, a
    // step on it would take back the lines of the one it was copied from.
    const std::string key = mLedger.keyFor(static_cast<ObjectIdT>(*made->getId()));
    if (!mLedger.transactions.contains(linesKey)) {
        mReckoned = false;
        return made;
    }
    const auto date = static_cast<DateT>(made->mDate().value_or(CDate::GetNowAsDateT()));
    for (const auto& [lines, sign] : {std::pair{model->mFromList(), -1.0}, std::pair{model->mToList(), 1.0}})
        for (const auto& line : lines)
            reckonLines(key, {{line->account(), sign * line->getForeignAmount().value_or(0.0)}}, line->currencyId(), date);
    mReckoned = true;
    return made;
}

// A booking between an own account kept in another currency than the home
// one and a profit-and-loss account, typed in the account's currency and
// split on the sheet: a third of it on the first category, a third on a
// second one the sheet's "+" added, and the rest on a third one "+" added,
// which proposes what the lines still lack in that currency.
void Books::foreignSplit(const Step& step)
{
    const std::optional<long> home = homeCurrencyId();
    std::vector<std::shared_ptr<CAcnTItem>> foreign;
    for (const auto& account : moneyAccounts())
        if (account->getCurrencyId() && account->getCurrencyId() != home) foreign.push_back(account);
    if (foreign.empty()) {
        // An own account in the first currency but the home one, made first.
        auto firstForeign = [&]() -> std::optional<unsigned> {
            const auto all = doc().mCurrencyArray();
            for (std::size_t at = 0; at < all.size(); ++at)
                if (all[at]->getId() && all[at]->getId() != home) return static_cast<unsigned>(at);
            return std::nullopt;
        };
        if (!firstForeign() && !makeFirst(Op::NewCurrency, step, 0)) return;
        const std::optional<unsigned> at = firstForeign();
        if (!at) return;
        makeFirst(Op::NewAccount, Step{Op::ForeignSplit, 0, 0, 3 * *at, 0}, 0);
        for (const auto& account : moneyAccounts())
            if (account->getCurrencyId() && account->getCurrencyId() != home) foreign.push_back(account);
    }
    std::shared_ptr<CAcnTItem> own = pick(foreign, step.a);
    std::shared_ptr<CAcnTItem> other = pick(plAccounts(), step.b);
    const auto kinds = categoriesOfKind(group_kind::kExpense);
    if (!own || !other || kinds.size() < 2 || !own->getCurrencyId()) return;
    const long currency = *own->getCurrencyId();
    const double amount = amountOf(step.d);
    const double third = roundedToUnit(amount / 3.0);
    if (third < 0.01) return;
    const std::string name = "Split " + std::to_string(++mNames);
    const DateT date = dayOf(step.d >> 7);
    SheetParameters parameters;
    parameters.set(transaction_sheet_key::kDocument, static_cast<SheetDocument*>(mOpen.get()));
    parameters.set(transaction_sheet_key::kAction, static_cast<long>(kActionCreate));
    TransactionEntryLogic sheet;
    sheet.initialize(parameters);
    const std::shared_ptr<CTrnSItem>& typed = sheet.temporaryTransaction();
    if (!typed) return;
    SimpleTransactionArguments values;
    values.absoluteAmount = amount;
    values.fromAccountId = *own->getId();
    values.toAccountId = *other->getId();
    values.category = pick(kinds, step.c)->Get_Id();
    values.categoryAmount = third;
    values.name = name;
    values.date = date;
    typed->setMCurrencyId(currency);
    typed->setEqualToSimpleTransactionArguments(values);
    for (const LineItemArray& lines : {typed->mFromList(), typed->mToList(), typed->mForList()})
        for (const auto& line : lines) line->setCurrencyId(currency);
    for (const LineItemArray& lines : {typed->mFromList(), typed->mToList()})
        for (const auto& line : lines) line->setGetForeignAmount(amount);
    if (!typed->mForList().empty()) typed->mForList().front()->setGetForeignAmount(third);
    std::string proposed;
    for (int added = 0; added < 2; ++added) {
        sheet.addLineProposingTheRest(kForSide);
        const LineItemArray lines = typed->mForList();
        if (lines.empty()) return;
        const std::shared_ptr<CDebetItem>& line = lines.back();
        line->setAccount(pick(kinds, step.c + 1 + static_cast<unsigned>(added))->Get_Id());
        double typedSoFar = 0.0;
        for (std::size_t at = 0; at + 1 < lines.size(); ++at) typedSoFar += lines[at]->getForeignAmount().value_or(0.0);
        const double lacking = roundedToUnit((amount - typedSoFar));
        if (added == 0) {
            line->setGetForeignAmount(third);
            continue;
        }
        if (line->currencyId() != std::optional<long>(currency) || money(line->getForeignAmount()) != money(lacking))
            proposed = "\"+\" proposed " + money(line->getForeignAmount()) + " in " + number(line->currencyId()) +
                       " where the lines lacked " + money(lacking) + " in " + std::to_string(currency);
    }
    if (!proposed.empty()) mLedger.faults.push_back(describe({step}) + "    split " + name + " in a foreign currency: " + proposed);
    AnswersAsAPerson::lastShown() = 0;
    if (!sheet.checkContents(name)) return;
    const std::set<long> before = bookedIds();
    sheet.dialogClosed(1);
    std::shared_ptr<CTrnSItem> booked;
    for (const auto& item : bookedSince(before))
        if (item->getName() == name) booked = item;
    if (!booked) return;
    mReckoned = true;
    reckonLines(name, {{own->getId(), -amount}, {other->getId(), amount}}, currency, date);
    double categories = 0.0;
    bool inTheSidesCurrency = true;
    for (const auto& line : booked->mForList()) {
        categories += line->getForeignAmount().value_or(0.0);
        inTheSidesCurrency = inTheSidesCurrency && line->currencyId() == std::optional<long>(currency);
    }
    if (inTheSidesCurrency && money(std::fabs(categories)) != money(amount))
        mLedger.faults.push_back(describe({step}) + "    split " + name + " booked category lines of " +
                                 money(std::fabs(categories)) + " in " + std::to_string(currency) + " for " +
                                 money(amount));
}

// Edit > Duplicate of an invoice or a payment: the transaction sheet with
// it as the model. A duplicate invoice takes a number of its own; a
// duplicate payment pays nothing, and releases no invoice's VAT.
void Books::duplicate(const Step& step)
{
    std::vector<std::shared_ptr<CTrnSItem>> candidates;
    for (const auto& item : doc().mTransactionArray()) {
        if (!item->getSourceItem()) continue;
        const int type = item->mTransactionType();
        const bool invoice = type == transaction_type::kCustomerInvoice || type == transaction_type::kSupplierInvoice;
        const bool payment = type == transaction_type::kCustomerPayment || type == transaction_type::kSupplierPayment;
        if (step.b % 2 == 0 ? invoice : payment) candidates.push_back(item);
    }
    if (candidates.empty()) makeFirst(step.b % 2 == 0 ? Op::Invoice : Op::Payment, step, 1);
    if (candidates.empty())
        for (const auto& item : doc().mTransactionArray()) {
            const int type = item->mTransactionType();
            if (item->getSourceItem() && (type == transaction_type::kCustomerInvoice || type == transaction_type::kCustomerPayment))
                candidates.push_back(item);
        }
    std::shared_ptr<CTrnSItem> model = pick(candidates, step.a);
    if (!model) return;
    const std::string name = model->getName();
    const std::string kind = cutKindOf(*model);
    long refusal = 0;
    std::shared_ptr<CTrnSItem> made = bookedFromModel(model, false, mLedger.keyOf(name, model->getId()), refusal);
    if (!made) return;
    const std::string failed = describe({step}) + "    Duplicate of the " + kind + " " + name;
    if (kind.find("invoice") != std::string::npos || kind.find("credit note") != std::string::npos) {
        if (auto reckoned = mLedger.invoices.find(name); reckoned != mLedger.invoices.end()) {
            reckoned->second.known = false;
            reckoned->second.why = "a duplicate under its name";
        }
        // The books number customer invoices; a supplier's keeps the
        // supplier's number, copied or not.
        if (kind.find("supplier") == std::string::npos && made->mDocumentRef() && model->mDocumentRef() &&
            *made->mDocumentRef() == *model->mDocumentRef() && !made->mDocumentRef()->empty())
            mLedger.faults.push_back(failed + ": the duplicate carries its number " + *made->mDocumentRef());
        if (made->dueDate() && *made->dueDate() >= 99990000)
            mLedger.faults.push_back(failed + ": the duplicate is due " + std::to_string(*made->dueDate()));
    } else {
        if (made->isLinkedToTransactionAsPayment().value_or(-1) > 0)
            mLedger.faults.push_back(failed + ": the duplicate is linked");
        // A payment's one category line is what it settles: where the
        // settings made a VAT category the payments' own, it books there
        // without releasing anything.
        if (const std::string lines = vatReleaseLines(*made); !lines.empty()) {
            if (made->mForList().size() == 1)
                ++ledgerReach().skipped["duplicated payment's VAT release: its own category is one of VAT"];
            else
                mLedger.faults.push_back(failed + ": the duplicate, linked to nothing, releases VAT:" + lines);
        }
    }
}

} // namespace
} // namespace ch::test
