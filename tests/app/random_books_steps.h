#pragma once
// The random series of steps and the books they are made on: each step goes
// through the command or sheet logic the window uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../document/document_test_support.h"
#include "../document/sheet_transaction.h"
#include "app/OpenDocument.h"
#include "bridge/CBuDdItem.h"
#include "bridge/CBuDxItem.h"
#include "document/commands/CCommandExecutor.h"
#include "document/arguments/CDeleteObjectParms.h"
#include "business/VATRateSheetRules.h"
#include "business/VATRates.h"
#include "bridge/CAccTItem.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CAcoWItem.h"
#include "bridge/CBuDdItem.h"
#include "bridge/CBuDhItem.h"
#include "bridge/CCurRItem.h"
#include "bridge/GXDebetItemArrayFinalizer.h"
#include "bridge/CDebetItem.h"
#include "bridge/CExpTItem.h"
#include "bridge/CMxpTItem.h"
#include "bridge/CNonVisualDataItemController.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CRcrTItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessArgumentClasses.h"
#include "business/BusinessArrays.h"
#include "business/BusinessDefaults.h"
#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "business/InvoiceArguments.h"
#include "business/PaymentArguments.h"
#include "business/PaymentDrop.h"
#include "business/VATRateArguments.h"
#include "document/BookSettings.h"
#include "document/BooksDamageText.h"
#include "document/DocumentFile.h"
#include "document/MyDocument.h"
#include "document/StatementImport.h"
#include "document/TransactionExport.h"
#include "document/arguments/AccountArguments.h"
#include "document/arguments/ArgumentClassRegistry.h"
#include "document/arguments/BooksLinkArguments.h"
#include "document/arguments/BudgetArguments.h"
#include "document/arguments/CAcoWArguments.h"
#include "document/arguments/CDragAndDropRelocationArgument.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CurrencyArguments.h"
#include "import/CImpTItem.h"
#include "import/CQuickenData.h"
#include "model/CAccount.h"
#include "model/CCurrency.h"
#include "model/CCurrencyRate.h"
#include "model/CDebit.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CMasterExpenseType.h"
#include "model/CNamedListArray.h"
#include "model/CRecurringTransaction.h"
#include "model/CTransaction.h"
#include "model/ModelCodes.h"
#include "model/budget/BudgetTypes.h"
#include "model/foundation/CErrorManager.h"
#include "platform/core/alerts.h"
#include "platform/core/dispatcher.h"
#include "platform/core/localized_strings.h"
#include "ui/sheets/AccountSheetLogic.h"
#include "ui/sheets/ChartSheetLogic.h"
#include "ui/sheets/CurrencySheetLogic.h"
#include "ui/sheets/OwnerSheetLogic.h"
#include "ui/sheets/ShareDealLogic.h"
#include "ui/sheets/SideBarDrops.h"
#include "ui/sheets/TransactionEntryLogic.h"
#include "random_books_ledger.h"
#include "random_books_series.h"

namespace ch::test {
namespace {

template <class T>
std::vector<T*> objectsOf(CNamedListArray* list)
{
    std::vector<T*> out;
    if (!list) return out;
    for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(list->GetCount()); ++i)
        if (auto* object = static_cast<T*>(list->ObjectAt(i))) out.push_back(object);
    return out;
}

std::string text(const std::optional<std::string>& value) { return value ? "\"" + *value + "\"" : "none"; }
std::string number(std::optional<long> value) { return value ? std::to_string(*value) : "none"; }

// A day of last year or of this year up to today (15 March 2009).
DateT dayOf(unsigned pick)
{
    const int days = 365 + 31 + 28 + 15;
    int n = static_cast<int>(pick % static_cast<unsigned>(days));
    int year = 2008;
    if (n >= 366) {
        year = 2009;
        n -= 366;
    }
    static const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    while (true) {
        int length = lengths[month];
        if (month == 1 && year == 2009) length = 28;
        if (n < length) break;
        n -= length;
        ++month;
    }
    return static_cast<DateT>(year * 10000 + (month + 1) * 100 + n + 1);
}

// Typed in the books' unit: whole ones in books without decimals.
double amountOf(unsigned pick)
{
    const double typed = static_cast<double>(pick % 50000 + 1) / 100.0 * ((pick >> 20) % 4 + 1);
    return CDecimal::getNrOfDecimals() == 0 ? std::max(1.0, std::round(typed)) : typed;
}

// --- one set of books and what a person does to it


// Answers every question as a person answers it: OK (or Yes), or Cancel (or
// No) when declining; errors are only noted.
class AnswersAsAPerson : public AlertPresenter {
public:
    explicit AnswersAsAPerson(bool yes) : mYes(yes), mInstalled(*this) {}
    // RANDOM_BOOKS_SHOW_ALERTS shows what the steps were told and asked.
    void showError(const Alert& alert) override { show("error", alert); }
    void showInfo(const Alert& alert) override { show("info", alert); }
    AlertAnswer askQuestion(const Alert& alert) override
    {
        // An account keeps its name when a statement names its holder
        // otherwise: a person answers that No.
        const bool yes = mYes && alert.number != 206;
        show(yes ? "answered yes" : "answered no", alert);
        lastAsked() = alert.number;
        ++mAsked;
        const bool defaultIsNo = alert.defaultButton == localized("CANCEL") || alert.defaultButton == localized("NO");
        return yes == defaultIsNo ? AlertAnswer::Alternate : AlertAnswer::Default;
    }
    int asked() const { return mAsked; }
    // The number of the last message shown or asked, to tell a refusal by.
    static long& lastShown()
    {
        static long number = 0;
        return number;
    }
    // Every message shown or asked, in turn, since the caller cleared it.
    static std::vector<long>& shown()
    {
        static std::vector<long> numbers;
        return numbers;
    }
    // The number of the last question asked: a message shown after it is
    // no answer to it.
    static long& lastAsked()
    {
        static long number = 0;
        return number;
    }

private:
    static void show(const char* what, const Alert& alert)
    {
        lastShown() = alert.number;
        shown().push_back(alert.number);
        if (std::getenv("RANDOM_BOOKS_SHOW_ALERTS")) std::printf("  %s %ld: %s\n", what, alert.number, alert.message.c_str());
    }

    bool mYes;
    int mAsked = 0;
    ScopedAlertPresenter mInstalled;
};

class Books {
public:
    Books(Dispatcher& dispatcher, const std::string& journalFolder)
        : mOpen(std::make_unique<OpenDocument>(dispatcher, false)), mDispatcher(dispatcher), mJournalFolder(journalFolder)
    {
        doc().setUntitledJournalFolder(journalFolder);
    }

    void setUpNew(const char* home)
    {
        doc().setUpNewDocument(home);
        doc().mPreference()->setMCustomerInvoiceCategory(doc().get_mDefExpTUnspecifiedIncome());
    }

    OpenDocument& open() { return *mOpen; }
    MyDocument& doc() { return mOpen->document(); }
    CDocAccounting& root() { return *doc().accounting(); }
    long run(int command, const std::shared_ptr<CNonVisualDataItem>& target, const CArgumentAncestor* arguments)
    {
        return mOpen->executeCommand(command, target, arguments);
    }
    // A choice in Books > Settings, as its window sends it.
    void setting(const char* name, long value)
    {
        arguments::BookSettingArguments values;
        values.name = name;
        values.value = value;
        run(kBookSettingCommand, nullptr, &values);
    }
    business::BusinessArrays& businessArrays()
    {
        return dynamic_cast<business::BusinessOfDocument&>(*doc().business()).businessArrays();
    }

    std::vector<CAccount*> accounts() { return objectsOf<CAccount>(root().mAccountList.get()); }
    std::vector<CExpenseType*> categories() { return objectsOf<CExpenseType>(root().mExpenseTypeList.get()); }
    std::vector<CMasterExpenseType*> groups()
    {
        return objectsOf<CMasterExpenseType>(root().mMasterExpenseTypeList.get());
    }
    std::vector<CNonVisual*> accountTypes() { return objectsOf<CNonVisual>(root().mAccountTypeList.get()); }

    std::shared_ptr<CAcnTItem> accountItem(CAccount* account)
    {
        return doc().dataItemController().accountItemForAccount(account);
    }
    // Accounts of money: own property and debt, not a share's portfolio.
    std::vector<std::shared_ptr<CAcnTItem>> moneyAccounts()
    {
        std::vector<std::shared_ptr<CAcnTItem>> out;
        for (const auto& item : doc().allAccounts())
            if (item->getSourceItem() && (item->isProperty() || item->isDebt()) && !isShareAccount(*item))
                out.push_back(item);
        return out;
    }
    std::vector<std::shared_ptr<CAcnTItem>> plAccounts()
    {
        std::vector<std::shared_ptr<CAcnTItem>> out;
        for (const auto& item : doc().allAccounts())
            if (item->getSourceItem() && item->isProfitAndLoss()) out.push_back(item);
        return out;
    }
    bool isShareAccount(const CAcnTItem& account) { return isShareAccountIn(doc(), account); }
    std::vector<CExpenseType*> categoriesOfKind(MasterExpenseTypeT kind)
    {
        std::vector<CExpenseType*> out;
        for (CExpenseType* category : categories())
            if (category->Get_mMasterType() == kind) out.push_back(category);
        return out;
    }
    std::vector<std::shared_ptr<CTrnSItem>> invoices(bool customer)
    {
        std::vector<std::shared_ptr<CTrnSItem>> out;
        for (const auto& item : doc().mTransactionArray())
            if (item->getSourceItem() && item->mTransactionType() == (customer ? 4 : 5)) out.push_back(item);
        return out;
    }
    std::vector<std::shared_ptr<CTrnSItem>> plainTransactions()
    {
        std::vector<std::shared_ptr<CTrnSItem>> out;
        for (const auto& item : doc().mTransactionArray())
            if (item->getSourceItem() && item->mTransactionType() == transaction_type::kOther) out.push_back(item);
        return out;
    }
    std::shared_ptr<GXNonVisual> vatRate(unsigned pick)
    {
        auto& rates = businessArrays().VATRateArray;
        if (rates.empty()) return nullptr;
        return rates[pick % rates.size()];
    }

    // A simple transaction as the transaction sheet makes it, with the
    // category line split in two when a second category is given.
    Dictionary sheetTransaction(ObjectIdT from, ObjectIdT to, ObjectIdT category, double amount, DateT date,
                                const std::string& name, ObjectIdT second = 0, double secondShare = 0.0)
    {
        return sheetTransactionDictionary(doc(), from, to, category, amount, date, name, second, secondShare);
    }

    // Makes the step, or, when it finds nothing to act on, one drawn again in
    // its place; tallies what it did and keeps the ledger.
    void apply(const Step& step);
    const Ledger& ledger() const { return mLedger; }
    // What the steps knew of how each invoice was made, and what the checks
    // of the invoices found after them.
    struct InvoicesKnown {
        std::map<std::string, std::optional<long>> currency;
        std::set<std::string> modifiedSinceItsNotes;
        std::set<std::string> faultsTold;
        // The ledger's invoices: those it reckons paid in full are held to
        // no VAT in the books a round trip left too.
        std::map<std::string, Ledger::Invoice> reckoned;
    };
    InvoicesKnown invoicesKnown() const
    {
        return {mInvoiceCurrency, mModifiedSinceItsNotes, mInvoiceFaultsTold, mLedger.invoices};
    }
    // The invoices' checks on these books as a round trip left them (opened,
    // replayed, okayed, exported), with what the steps knew: the faults the
    // steps did not find already, each a line of a failure of `what`.
    std::string invoiceFaultsAfterARoundTrip(const InvoicesKnown& steps, const std::string& what);
    std::shared_ptr<CAcnTItem> accountNamed(const std::string& name)
    {
        for (const auto& item : doc().allAccounts())
            if (item->getSourceItem() && item->getNameOnly() == name) return item;
        return nullptr;
    }
    std::shared_ptr<CAcnTItem> accountWithId(ObjectIdT id)
    {
        for (const auto& item : doc().allAccounts())
            if (item->getSourceItem() && item->getId() == std::optional<long>(id)) return item;
        return nullptr;
    }
    std::shared_ptr<CRcrTItem> recurringNamed(const std::string& name)
    {
        for (const auto& item : doc().mRecurringTransactionArray())
            if (item->getSourceItem() && item->getName() == name) return item;
        return nullptr;
    }
    std::shared_ptr<CTrnSItem> transactionNamed(const std::string& name)
    {
        for (const auto& item : doc().mTransactionArray())
            if (item->getSourceItem() && item->getName() == name) return item;
        return nullptr;
    }

private:
    // What the transaction sheet's OK sends for the transaction: checked
    // first (the check turns a category line that shows the property the
    // wrong way round, an opening balance of a debt); none when refused. It
    // is made on a temporary transaction, which takes no ids of the books.
    std::optional<Dictionary> sheetSends(const Dictionary& transaction)
    {
        const IdCounters counters = root().Ids();
        const bool batch = CErrorManager::GetMode();
        CErrorManager::SetMode(true);
        std::optional<Dictionary> sent;
        if (std::shared_ptr<CTrnSItem> temporary = doc().makeEmptyTransactionOfType(transaction_type::kOther)) {
            temporary->initWithDictionaryRepresentation(transaction);
            if (temporary->validate()) sent = temporary->dictionaryRepresentation();
        }
        CErrorManager::SetMode(batch);
        root().Ids() = counters;
        return sent;
    }

    template <class T>
    static T* pick(const std::vector<T*>& list, unsigned n)
    {
        return list.empty() ? nullptr : list[n % list.size()];
    }
    template <class T>
    static std::shared_ptr<T> pick(const std::vector<std::shared_ptr<T>>& list, unsigned n)
    {
        return list.empty() ? nullptr : list[n % list.size()];
    }
    std::shared_ptr<CCurRItem> pickCurrency(unsigned n)
    {
        return pick(doc().mCurrencyArray(), n);
    }
    SheetParameters sheetParameters(long action)
    {
        SheetParameters parameters;
        parameters.set(sheet_key::kDocument, static_cast<SheetDocument*>(mOpen.get()));
        parameters.set(sheet_key::kDialogAction, action);
        return parameters;
    }
    void newAccount(const Step& step);
    void booking(const Step& step, bool split, bool transfer);
    void newCurrency(const Step& step);
    void newShare(const Step& step);
    void shareDeal(const Step& step, bool buy);
    void dividend(const Step& step);
    void invoice(const Step& step, bool creditNote, bool supplier = false);
    void payment(const Step& step, bool supplier = false);
    void paymentInParts(const Step& step);
    // The owner whose open-invoice account the invoice books on, and its id.
    std::pair<std::shared_ptr<CAcoWItem>, ObjectIdT> ownerOfInvoice(const CTrnSItem& invoice, bool supplier);
    // A payment of the amount as the payment sheet sends it, linked to the
    // invoice by the drop on it unless `link` is false. Whether it was made.
    bool payInvoice(const std::shared_ptr<CTrnSItem>& invoice, const CAcoWItem& owner, ObjectIdT ownerId,
                    bool supplier, double amount, DateT date, bool link);
    // After the payment `settling` was linked to the invoice: what the own
    // account kept in the invoice's currency receives of it, paid in full.
    void reckonReceivedAsInvoiced(const CTrnSItem& invoice, const std::string& settling, bool supplier);
    void splitPayment(const Step& step);
    void budget(const Step& step);
    // The steps of random_books_more_steps.h.
    void moreSteps(const Step& step);
    void budgetLine(const Step& step);
    void vatRateSheet(const Step& step, bool create);
    void modifyInvoice(const Step& step);
    void invoiceLink(const Step& step);
    void bookSetting(const Step& step);
    void modifySheet(const Step& step);
    void modifyTemplate(const Step& step);
    void deleteOther(const Step& step);
    void importStatement(const Step& step);
    void cutAndPaste(const Step& step);
    // What a person does between a Cut and its Paste beyond the books'
    // own steps (random_books_cut_crossing.h).
    enum class Crossing {
        None,
        SaveCloseOpen,
        CrashBeforeASave,
        CrashAfterASave,
        QuitAnsweredCancel,
        ReplacedByACopyFromBefore,
        ChangedByAnotherProgram,
        CopyInItsPlace,
        AnotherCut,
    };
    static Crossing crossingDrawn(unsigned pick);
    static const char* crossingName(Crossing crossing);
    // Whether the books' file must hold them as they were before the Cut.
    static bool savedBeforeTheCut(Crossing crossing)
    {
        return crossing == Crossing::CrashBeforeASave || crossing == Crossing::ReplacedByACopyFromBefore;
    }
    struct Crossed {
        // Whether the cut still waits for its Paste, as it must.
        bool pasteFollows = false;
        std::string said;
    };
    // The crossing made with the cut of `name` waiting: its faults go to the
    // ledger. `olderCopy` is the file from before the Cut, when kept.
    Crossed crossTheCut(Crossing crossing, const Step& step, const std::string& name, ObjectIdT cutId,
                        const std::string& olderCopy, const Ledger& kept, const std::string& before, bool isTemplate);
    // File > Save (Save As into the run's folder the first time); false, a
    // fault noted, when it failed.
    bool saveTheBooks(const std::string& failed);
    // The books closed, or dropped as a crash drops them, and their file
    // opened again as File > Open opens it (a journal offered is made
    // again); what it told is in AnswersAsAPerson::shown().
    bool closeAndOpen(const std::string& failed);
    // Quit answered Cancel, through the application's windows.
    bool quitAnsweredCancel(const std::string& failed);
    // The saved books opened in the program's window, closed by its
    // File > Close, and opened again.
    bool closeInTheWindow(const std::string& failed);
    // File > Save made by a child process holding the books, killed then;
    // the file it left opened again here.
    bool savedInAChildKilled(const std::string& failed);
    // After the Paste: saved, closed and opened again, the books give the
    // cut back no more.
    void pastedOnlyOnce(const std::string& failed);
    // What random_books_invoice_checks.h finds wrong with the invoices.
    std::vector<std::string> invoiceFaults();
    std::vector<std::string> invoiceVATFaults();
    // After a change of home currency: the invoices whose payments kept the
    // shares of its VAT they released right before it, each converted with
    // its payment (mSharesConverted).
    void sharesConvertedWithTheirPayments();
    // Whether the ledger reckons the invoice paid in full.
    bool ledgerSaysPaidInFull(const CTrnSItem& invoice);
    // The invoice sheets okayed unchanged after a step
    // (random_books_invoice_sheets.h): those of the invoices whose bookings
    // differ from `beforeTheStep`; what they moved goes to the ledger's faults.
    struct OwnedInvoice {
        bool customer = true;
        std::shared_ptr<CAcoWItem> owner;
        std::shared_ptr<CTrnSItem> invoice;
    };
    std::vector<OwnedInvoice> ownedInvoices();
    // New books in yen after "Decimals in amounts" 0 (random_books_whole_units.h).
    void wholeUnitBooks();
    // In such books, the lines and transactions that hold a fraction of a
    // unit: one a transaction.
    std::vector<std::string> fractionsOfAUnit();
    // The transactions linked as a payment to a number no transaction of the
    // books has (a spending to a payment gone): one a transaction.
    std::vector<std::string> linksToNothing();
    // Past months' profit and loss and month-end balances read in the home
    // currency, by what and when; and what a change of home currency and
    // back must leave of them (random_books_home_and_back.h).
    using PastMonths = std::map<std::string, std::pair<std::string, long>>;
    PastMonths pastMonths();
    void homeAndBack(const Step& drawn, std::optional<long> homeBefore, const PastMonths& before);
    void toldAtHome(const Step& drawn, long newHome);
    void foreignMonthsMovedAway(const std::set<std::string>& moved);
    void rateDaysOfForeignMovedAway(std::optional<long> awayHome);
    std::map<long, std::string> invoiceBookings();
    void invoiceSheetsOkayedUnchanged(const Step& drawn, const std::map<long, std::string>& beforeTheStep);
    // A step on what a cut transaction is linked to, made before its Paste:
    // what it did, empty when it did nothing.
    std::string betweenCutAndPaste(unsigned what, const Step& step, const std::string& paidInvoice,
                                   const std::shared_ptr<CTrnSItem>& invoice, const std::vector<std::string>& itsPayments);
    // A credit note made for the invoice, as its owner's page makes it.
    void creditNoteFor(const std::shared_ptr<CTrnSItem>& invoice);
    // A transaction booked again by the transaction sheet with another as
    // its model (a Paste, Edit > Duplicate): the ledger books again what
    // the model put on the own accounts. The new transaction, none when the
    // sheet refused or booked nothing.
    std::shared_ptr<CTrnSItem> bookedFromModel(const std::shared_ptr<CTrnSItem>& model, bool isTemplate,
                                               const std::string& linesKey, long& refusal);
    void duplicate(const Step& step);
    void foreignSplit(const Step& step);
    // The checks of a Paste made after a step on what the cut was linked
    // to (an invoice it paid, or a card's payment it was settled by), and
    // the ledger of what it booked again.
    void pastedAfterAStep(bool paidAnInvoice, const std::string& failed, const Ledger& kept, const std::string& key,
                          const std::string& name, ObjectIdT cutId, const std::shared_ptr<CTrnSItem>& pasted,
                          const std::string& paidInvoice, const std::shared_ptr<CTrnSItem>& invoiceNow, bool paidBefore,
                          const std::vector<std::string>& paymentsGone, long told);
    // The payment's lines on the categories of VAT invoiced not yet received.
    std::string vatReleaseLines(const CTrnSItem& payment);
    std::set<long> vatCategories();
    // The reckonings of random_books_reckoning.h.
    std::set<long> bookedIds();
    std::vector<std::shared_ptr<CTrnSItem>> bookedSince(const std::set<long>& before);
    // Those of them of the special kind given.
    std::vector<std::shared_ptr<CTrnSItem>> bookedSince(const std::set<long>& before, int special);
    void reckonDeal(const std::shared_ptr<CCurRItem>& share, const ShareDealEntry& entry, bool buy, const std::set<long>& before);
    void reckonDividend(const DividendEntry& entry, const std::set<long>& before);
    bool reckonCopies(const std::set<long>& before);
    void reckonSplit(const std::shared_ptr<CTrnSItem>& payment, double whole, double split, const std::set<long>& before);
    void reckonStatementLine(const std::string& name, const CAcnTItem& account, double amount, bool ofx, DateT date);
    // A transaction booked on accounts a deletion takes along, as the books
    // held it before: its name, its id and the own accounts it booked on.
    struct GoingAlong {
        std::string name;
        std::optional<long> id;
        std::set<ObjectIdT> on;
    };
    std::vector<GoingAlong> bookedOnAny(const std::set<ObjectIdT>& accounts);
    void reckonGoneAlong(const std::vector<GoingAlong>& going, const std::set<ObjectIdT>& deleted);

    void applyOnce(const Step& step);
    // Settles the ledger for what the step did so far, and takes the books
    // as they now are as those the step's own action starts from.
    void madeReady();
    void namesSharedBecomeTwins();
    bool makeFirst(Op op, const Step& step, unsigned c);
    std::map<ObjectIdT, std::string> ownBalances()
    {
        std::map<ObjectIdT, std::string> out;
        for (const auto& account : moneyAccounts()) out[*account->getId()] = money(account->getBalance());
        return out;
    }
    // A question of the step, answered as the person does: Cancel in a share
    // of draws, after which nothing may change.
    bool declines(unsigned pick)
    {
        mDeclined = pick % 5 == 0;
        return mDeclined;
    }
    // A transaction deleted: what it put on the accounts goes, and an invoice
    // or payment leaves the ledger's invoices. Reckoned when the ledger knew
    // every account it booked on.
    void forgetTransaction(const std::string& name, std::optional<long> id = std::nullopt)
    {
        const std::string key = mLedger.keyOf(name, id);
        mReckoned = mLedger.transactions.contains(key);
        mLedger.unbook(key);
        if (key != name) return;
        mLedger.invoiceOrPaymentGone(name);
    }
    // A deal's transaction gone: the shares it moved go back.
    void forgetDeal(ObjectIdT id)
    {
        auto deal = mLedger.deals.find(id);
        if (deal == mLedger.deals.end()) return;
        if (mLedger.holdings.contains(deal->second.first)) mLedger.holdings[deal->second.first] -= deal->second.second;
        mLedger.deals.erase(deal);
    }
    // The ledger's own accounts of money, as a step made them.
    void reckonAccount(ObjectIdT id, const std::string& name, double net = 0.0)
    {
        mLedger.accounts[id] = {name, net, true, ""};
    }
    // What an amount booked in a currency on the day comes to in what the
    // account keeps, as the books post a line: itself in that currency; in
    // the home currency, the line's home value, converted at the current
    // rate whatever the day; in a third currency, converted through the
    // home currency at the rates the steps gave for the day. Each
    // conversion to the cent; none where the ledger does not know a rate.
    std::optional<double> ownAmount(const CAcnTItem& account, double amount, std::optional<long> currency, DateT date)
    {
        const std::optional<long> kept = account.getCurrencyId();
        if (!kept || !currency) return std::nullopt;
        if (*kept == *currency) return amount;
        const std::optional<long> home = homeCurrencyId();
        if (!home) return std::nullopt;
        return amountKeptIn(*kept, amount, *currency, date, *home);
    }
    // The same for an account kept in `kept` while `home` is the home currency.
    std::optional<double> amountKeptIn(long kept, double amount, long currency, DateT date, long home) const
    {
        if (kept == currency) return amount;
        double inHome = amount;
        if (currency != home) {
            // Kept in the home currency, the account counts the line's value,
            // booked at the rate of its day.
            bool atTodays = false;
            const std::optional<double> rate =
                kept == home ? mLedger.bookingRate(static_cast<ObjectIdT>(currency), date, static_cast<ObjectIdT>(home),
                                                   mRetypedBookedAt, &atTodays)
                             : mLedger.rateOn(static_cast<ObjectIdT>(currency), date);
            if (!rate) return std::nullopt;
            // Typed again, with no rate of its day the ledger knows, after a
            // change of home currency between the two that kept the rate it
            // converted such lines at: the books may price it by that one.
            if (atTodays && mRetypedChangesAt)
                for (const std::optional<double> keptRate : mLedger.keptRates(currency, home, *mRetypedChangesAt))
                    if (!keptRate || toTheCent(amount * *keptRate) != toTheCent(amount * *rate)) return std::nullopt;
            // In the books' unit: a cent, or a whole unit in books without
            // decimals.
            const double units = std::fabs(amount * *rate * unitsInOne());
            mHalfCentsApart = std::fabs(units - std::trunc(units) - 0.5) < 1e-6 ? unitOfBooks() : 0.0;
            inHome = toTheCent(amount * *rate);
        }
        if (kept == home) return inHome;
        const std::optional<double> rate = mLedger.rateOn(static_cast<ObjectIdT>(kept), date);
        if (!rate || *rate == 0.0) return std::nullopt;
        // A cent of the home value rounded the other way is more or less than
        // a cent of the account's currency once converted, and rounds again.
        if (mHalfCentsApart > 0.0)
            mHalfCentsApart = std::ceil(mHalfCentsApart / *rate * unitsInOne() - 1e-6) / unitsInOne();
        const double units = std::fabs(inHome / *rate * unitsInOne());
        if (std::fabs(units - std::trunc(units) - 0.5) < 1e-6) mHalfCentsApart += unitOfBooks();
        return toTheCent(inHome / *rate);
    }
    // How far the last conversion may land from the books' where it came to
    // an exact half cent, rounded there the other way: none where it did not.
    mutable double mHalfCentsApart = 0.0;
    // While a transaction is typed again: `entered` when it was first booked,
    // and how many changes of home currency had come then.
    std::optional<long> mRetypedBookedAt;
    std::optional<std::size_t> mRetypedChangesAt;
    // Lines booked in a currency on the day, by account (none where the books
    // name none) and to side less from side: reckoned on the own accounts
    // where the ledger knows what they come to, forgotten on the others.
    void reckonLines(const std::string& name, const std::vector<std::pair<std::optional<long>, double>>& lines,
                     std::optional<long> currency, DateT date)
    {
        if (!mRetypedBookedAt) {
            mLedger.enteredAtBooking[name] = mLedger.entered;
            mLedger.homeChangesAtBooking[name] = mLedger.homeChanges.size();
        }
        for (const auto& [id, amount] : lines) {
            const std::shared_ptr<CAcnTItem> account = id ? accountWithId(static_cast<ObjectIdT>(*id)) : nullptr;
            if (!account) continue;
            mHalfCentsApart = 0.0;
            if (const std::optional<double> own = ownAmount(*account, amount, currency, date)) {
                mLedger.book(name, *account->getId(), *own);
                if (mHalfCentsApart > 0.0)
                    if (auto found = mLedger.accounts.find(*account->getId()); found != mLedger.accounts.end())
                        found->second.allow(name, mHalfCentsApart, mLedger.step);
            }
            else
                mLedger.forget(*account->getId());
        }
    }
    // A transaction booked between two accounts, its amount typed in the
    // input currency of the settings.
    void reckonBooking(const std::string& name, const std::shared_ptr<CAcnTItem>& from,
                       const std::shared_ptr<CAcnTItem>& to, double amount, DateT date)
    {
        const std::optional<long> typedIn = static_cast<long>(doc().mPreference()->mInputCurrency());
        reckonLines(name, {{from->getId(), -amount}, {to->getId(), amount}}, typedIn, date);
    }
    // Each own account's balance on days past in its own currency, as a
    // person reads it: in the balance sheet of the day when it is kept in
    // the home currency, else on its currency's page (its lines in its own
    // currency). A change of home currency converts home values; what an
    // account held in its own currency stays.
    using PastBalances = std::map<std::string, std::map<DateT, std::string>>;
    PastBalances pastBalances()
    {
        static const DateT days[] = {20071231, 20080131, 20080331, 20080630, 20080930, 20081216,
                                     20081231, 20090131, 20090228, 20090315};
        const std::optional<long> home = homeCurrencyId();
        PastBalances out;
        for (const auto& account : moneyAccounts()) {
            std::map<DateT, std::string>& past = out[account->getNameOnly()];
            if (account->getCurrencyId() == home) {
                for (std::size_t at = 0; at < std::size(days); at += 4) {
                    DateT end[4];
                    for (std::size_t k = 0; k < 4; ++k) end[k] = days[std::min(at + k, std::size(days) - 1)];
                    const std::optional<CLevelCounters> sheet =
                        account->getBalanceInPeriod(0, end[0], 0, end[1], 0, end[2], 0, end[3]);
                    for (std::size_t k = 0; k < 4 && at + k < std::size(days); ++k)
                        past[end[k]] = money(sheet ? sheet->resultAtIndex(static_cast<unsigned short>(k)) : 0.0);
                }
                continue;
            }
            RunningBalanceMap running;
            const LineItemArray lines =
                GXDebetItemArrayFinalizer::finalizeArray(account->allTransactionDetailsWithoutFinalizing(), &running, true);
            for (const DateT day : days) {
                double own = 0.0;
                for (const auto& line : lines)
                    if (line && line->getSourceItem() && line->transactionDateAsNumber().value_or(0) <= day)
                        own = running[line->getSourceItem()];
                past[day] = money(own);
            }
        }
        return out;
    }
    // A change of home currency: the ledger reckons on in the new one, and no
    // account's balance on a day past changes in its own currency.
    // `worth`: each currency's worth in the home currency before the change,
    // as the books priced it then.
    void homeCurrencyChanged(std::optional<long> before, const PastBalances& past, const Step& step,
                             const std::map<long, double>& worth)
    {
        const std::optional<long> now = homeCurrencyId();
        // RANDOM_BOOKS_TRACE shows the way a trip went, with each currency's
        // worth in the home currency before the change.
        if (std::getenv("RANDOM_BOOKS_TRACE") && before != now) {
            std::printf("  home currency %ld -> %ld;", before.value_or(0), now.value_or(0));
            for (const auto& [id, value] : worth) std::printf(" %ld at %.6f", id, value);
            std::printf("\n");
        }
        if (before && now && before != now) waitingCopiesChangeHome(*before, *now);
        const auto newHomeWorth = now ? worth.find(*now) : worth.end();
        mLedger.worthsAtChange = worth;
        mLedger.homeCurrencyChanged(
            before, now,
            [&](ObjectIdT id) {
                const std::shared_ptr<CAcnTItem> account = accountWithId(id);
                return account && now && account->getCurrencyId() == now;
            },
            newHomeWorth == worth.end() ? std::nullopt : std::optional<double>(newHomeWorth->second));
        if (before == now) return;
        mFormerHome = before;
        ++mHomeChanges;
        sharesConvertedWithTheirPayments();
        const PastBalances after = pastBalances();
        const std::string said = describe({step}) + "    ";
        for (const auto& [name, was] : past) {
            const auto is = after.find(name);
            if (is == after.end()) continue;
            for (const auto& [day, own] : was)
                if (is->second.at(day) != own)
                    mLedger.faults.push_back(said + "account " + name + " held " + own + " on " + std::to_string(day) +
                                             " before the change of home currency, " + is->second.at(day) + " after");
        }
    }
    // A copy waiting to be linked counts in no balance yet. At a change of
    // home currency an account kept in the new one counts it, once linked,
    // for what it counted it before the change, had it been linked then: the
    // copy's amount converted through the old home currency at the rates of
    // its day (before the currencies are priced anew). Typed in the new home
    // currency, it counts what was typed.
    void waitingCopiesChangeHome(long from, long to)
    {
        for (const auto& copy : doc().mUnlinkedTransactionArray()) {
            if (!copy->getSourceItem() || !copy->getId()) continue;
            const auto schedule = mLedger.templates.find(copy->getName());
            if (schedule == mLedger.templates.end() || !schedule->second.from) continue;
            const Ledger::Template& made = schedule->second;
            const ObjectIdT id = static_cast<ObjectIdT>(*copy->getId());
            if (made.typedIn == to) {
                mLedger.waitingWorth.erase(id);
                mLedger.worthFixedByARate.erase(id);
                mLedger.waitedChangesMore.erase(id);
                continue;
            }
            if (mLedger.waitingWorth.contains(id)) ++mLedger.waitedChangesMore[id];
            const DateT day = static_cast<DateT>(copy->mDate().value_or(CDate::GetNowAsDateT()));
            // A worth a rate fixed is in the former home currency; the
            // ledger keeps no rate of that one on the copy's day to take it
            // further.
            const bool fixed = mLedger.worthFixedByARate.erase(id) > 0;
            mLedger.waitingWorth[id] =
                made.typedIn && !fixed ? amountKeptIn(to, made.amount, *made.typedIn, day, from) : std::nullopt;
        }
    }
    // A copy carries the home value its template was typed at, and a new
    // rate does not convert it again: one waiting to be linked, typed in the
    // currency whose rate changes, keeps what it was worth before the rate.
    void waitingCopiesKeepTheirWorth(long currency)
    {
        const std::optional<long> home = homeCurrencyId();
        if (!home || *home == currency) return;
        for (const auto& copy : doc().mUnlinkedTransactionArray()) {
            if (!copy->getSourceItem() || !copy->getId()) continue;
            const auto schedule = mLedger.templates.find(copy->getName());
            if (schedule == mLedger.templates.end() || !schedule->second.from || schedule->second.typedIn != currency)
                continue;
            const ObjectIdT id = static_cast<ObjectIdT>(*copy->getId());
            if (mLedger.waitingWorth.contains(id)) continue;
            const DateT day = static_cast<DateT>(copy->mDate().value_or(CDate::GetNowAsDateT()));
            mLedger.waitingWorth[id] = amountKeptIn(*home, schedule->second.amount, currency, day, *home);
            mLedger.worthFixedByARate.insert(id);
        }
    }
    // Every currency's current worth of one unit in the home currency.
    std::map<long, double> currencyWorths()
    {
        std::map<long, double> out;
        for (const auto& currency : doc().mCurrencyArray())
            if (currency->getSourceItem() && currency->getId() && currency->mConversionQuantity().value_or(1) != 0)
                out[*currency->getId()] =
                    currency->mConversionFactor().value_or(1.0) / currency->mConversionQuantity().value_or(1);
        return out;
    }
    std::optional<long> homeCurrencyId()
    {
        const auto home = doc().getHomeCurrency();
        return home && home->getId() ? std::optional<long>(static_cast<long>(*home->getId())) : std::nullopt;
    }
    // An invoice (a credit note: a net amount below 0) as the books book it
    // in its currency, the home one unless said: the net amount and its VAT,
    // to the cent, against the owner's open invoices. With `keptInItOnly`,
    // the accounts kept in another currency are left unknown.
    // Reckoned even where it books on no own account: booked again later on
    // one, it has nothing to take back.
    void reckonInvoice(const std::string& name, const CAcoWItem& owner, bool supplier, double net,
                       const business::GXVATRate* rate, DateT date, std::optional<long> currency = std::nullopt,
                       bool keptInItOnly = false)
    {
        if (!currency) currency = homeCurrencyId();
        const double vat = rate ? invoiceVAT(net, rate->rate().value_or(0.0)) : 0.0;
        const std::optional<long> vatAccount =
            rate ? (supplier ? rate->accountIdPaid() : rate->accountIdReceived()) : std::nullopt;
        std::vector<std::pair<std::optional<long>, double>> lines =
            supplier ? std::vector<std::pair<std::optional<long>, double>>{{owner.openCreditInvoiceAccount(), -(net + vat)},
                                                                           {owner.creditorAccount(), net},
                                                                           {vatAccount, vat}}
                     : std::vector<std::pair<std::optional<long>, double>>{{owner.debitorAccount(), -net},
                                                                           {vatAccount, -vat},
                                                                           {owner.openDebitInvoiceAccount(), net + vat}};
        if (keptInItOnly)
            std::erase_if(lines, [&](const auto& line) {
                const auto account = line.first ? accountWithId(static_cast<ObjectIdT>(*line.first)) : nullptr;
                if (account && account->getCurrencyId() != currency) mLedger.forget(*account->getId());
                return account && account->getCurrencyId() != currency;
            });
        mLedger.transactions.try_emplace(name);
        reckonLines(name, lines, currency, date);
    }
    // A payment of the owner as the books book it in the home currency:
    // between its open invoices and the own account of the settings.
    void reckonPayment(const std::string& name, const CAcoWItem& owner, bool supplier, double amount, DateT date)
    {
        const std::optional<long> own = doc().mPreference()->mDefAccntOwnProperty();
        if (supplier)
            reckonLines(name, {{own, -amount}, {owner.openCreditInvoiceAccount(), amount}}, homeCurrencyId(), date);
        else
            reckonLines(name, {{owner.openDebitInvoiceAccount(), -amount}, {own, amount}}, homeCurrencyId(), date);
    }

    std::unique_ptr<OpenDocument> mOpen;
    Dispatcher& mDispatcher;
    std::string mJournalFolder;
    // The file the books were saved to, empty before the first save; the
    // times they were saved or opened again, which start their edit count
    // afresh.
    std::string mPath;
    int mOpenings = 0;
    int mNames = 0;
    std::map<std::string, DateT> mLastDeal;
    // The home currency each invoice was made in, by its name.
    std::map<std::string, std::optional<long>> mInvoiceCurrency;
    // Invoices booked anew in their sheet while credit notes of them stood.
    std::set<std::string> mModifiedSinceItsNotes;
    // The home currency before the last change of it; the changes so far.
    std::optional<long> mFormerHome;
    int mHomeChanges = 0;
    // Away from the home currency the books had before a change of it: that
    // one, the past months as they read then, and those a step moved since.
    std::optional<long> mAwayFrom;
    PastMonths mPastAtHome;
    // The books before a step that may change the home currency, and what
    // the settings question tells a change there and back would move:
    // "now" and "then" by the key of the past month.
    std::vector<std::uint8_t> mAtHomeBooks;
    std::map<std::string, std::pair<std::string, std::string>> mToldAtHome;
    // While away, the home currency was changed to a third one: the way
    // back is not the trip the question reckoned.
    bool mAwayThroughAnother = false;
    PastMonths mPastAway;
    // The invoices' bookings as the last step left them, once read.
    std::map<long, std::string> mBookingsAfter;
    bool mBookingsKnown = false;
    std::set<std::string> mMovedAway;
    // Accounts kept in another currency than the one home before the change
    // that a step moved while away: their currency, and the first day of the
    // first month it moved.
    std::map<long, DateT> mForeignMovedAway;
    // The currency of each own account as the last step while away left
    // it: one a step deletes is known by it still.
    std::map<long, long> mCurrencyOfAccountAway;
    void currenciesOfAccountsAway();
    // What the checks of the invoices found so far, told once.
    std::set<std::string> mInvoiceFaultsTold;
    // Where the invoices are checked: after a step, or a round trip.
    std::string mInvoicesCheckedAfter = "a step";
    // Each payment of an invoice, by id: what it paid and what it released
    // of the invoice's VAT, in home amounts.
    using PaymentReleases = std::map<ObjectIdT, std::pair<double, double>>;
    // The customer invoices whose VAT the check after the last step found
    // right, by id, and their payments then.
    std::map<ObjectIdT, PaymentReleases> mRightOnVAT;
    // Those still open whose payments kept their shares through the last
    // change of home currency, each converted at its own payment's rate: their
    // VAT category holds the VAT of what is open as the home currency of
    // before reckoned it, converted line by line, while the same payments of
    // the same amounts refer to them (what they paid, by id).
    std::map<ObjectIdT, std::map<ObjectIdT, double>> mSharesConverted;
    Ledger mLedger;
    bool mDeclined = false;
    // The step drew what a person cannot act on, by design: nothing, or
    // what its sheet refuses (a change of home currency has it refuse every
    // transaction on the accounts kept in the former one).
    bool mOutOfReach = false;
    std::vector<std::uint8_t> mBefore;
    std::map<ObjectIdT, std::string> mBalancesBefore;
    // Whether the step told the ledger all it did to the own accounts.
    bool mReckoned = false;
    // Under RANDOM_BOOKS_TRACE: the ledger's disagreement was shown.
    bool mDisagreementShown = false;
};

std::string ledgerDifferences(const Ledger& ledger, Books& books) { return ledgerDifferences(ledger, books.doc()); }

void Books::apply(const Step& step)
{
    constexpr int kRedraws = 12;
    Step drawn = step;
    for (int attempt = 0; attempt <= kRedraws; ++attempt) {
        if (attempt > 0) drawn = redrawn(step, attempt);
        const std::vector<std::uint8_t> start = dataRepresentation(doc()).bytes;
        const long edits = doc().changeCount();
        // Books opened again count their edits afresh.
        const int openings = mOpenings;
        const Ledger ledger = mLedger;
        mBefore = start;
        mBalancesBefore = ownBalances();
        // As the last step left them, or read afresh for the first.
        const std::map<long, std::string> invoicesBefore = mBookingsKnown ? mBookingsAfter : invoiceBookings();
        // The past months are read before a step that may change the home
        // currency, and after every step while away from it.
        const std::optional<long> homeBefore = homeCurrencyId();
        const bool mayChangeHome = drawn.op == Op::HomeCurrency || drawn.op == Op::Setting;
        const PastMonths monthsBefore = !mAwayFrom && mayChangeHome ? pastMonths() : PastMonths();
        if (!mAwayFrom && mayChangeHome) mAtHomeBooks = start;
        mDeclined = false;
        mOutOfReach = false;
        mReckoned = false;
        mLedger.step = opName(drawn.op);
        {
            AnswersAsAPerson person(true);
            applyOnce(drawn);
        }
        const std::vector<std::uint8_t> after = dataRepresentation(doc()).bytes;
        // Took effect: changed the books beyond what it made ready first.
        const bool tookEffect = after != mBefore;
        const bool changed = tookEffect || after != start;
        std::string kind = opName(drawn.op);
        if (mDeclined) kind += " (Cancel)";
        StepTally& tally = stepTallies()[kind];
        ++tally.drawn;
        if (mOutOfReach && !tookEffect) ++tally.outOfReach;
        // RANDOM_BOOKS_TRACE shows each step drawn and whether it changed the books.
        if (std::getenv("RANDOM_BOOKS_TRACE"))
            std::printf("%s%s%s", mDeclined ? "(declined) " : "", tookEffect ? "changed: " : changed ? "made ready only: " : "nothing: ",
                        describe({drawn}).c_str());
        if (mDeclined) {
            if (tookEffect) mLedger.faults.push_back(describe({drawn}) + "    answered Cancel, and still changed the books");
            else ++tally.tookEffect;
        }
        if (!changed) {
            // Closing books a step left as they were must not ask to save.
            if (mOpenings == openings && doc().changeCount() != edits)
                mLedger.faults.push_back(describe({drawn}) + "    changed nothing and marked the books edited");
            // A fault the step found stays found, whatever it changed.
            std::vector<std::string> faults = std::move(mLedger.faults);
            mLedger = ledger;
            mLedger.faults = std::move(faults);
            if (mDeclined) return;
            continue;
        }
        if (tookEffect && !mDeclined) ++tally.tookEffect;
        if (mOpenings == openings && doc().changeCount() == edits)
            mLedger.faults.push_back(describe({drawn}) + "    changed the books without marking them edited");
        madeReady();
        namesSharedBecomeTwins();
        for (const std::string& fault : invoiceFaults())
            if (mInvoiceFaultsTold.insert(fault).second)
                mLedger.faults.push_back(describe({drawn}) + "    after it " + fault);
        for (const std::string& fault : fractionsOfAUnit())
            if (mInvoiceFaultsTold.insert(fault).second)
                mLedger.faults.push_back(describe({drawn}) + "    after it " + fault);
        for (const std::string& fault : linksToNothing())
            if (mInvoiceFaultsTold.insert(fault).second)
                mLedger.faults.push_back(describe({drawn}) + "    after it " + fault);
        if (mAwayFrom || mayChangeHome) homeAndBack(drawn, homeBefore, monthsBefore);
        invoiceSheetsOkayedUnchanged(drawn, invoicesBefore);
        // Under RANDOM_BOOKS_TRACE the step that first sets the ledger apart shows.
        if (!mDisagreementShown && std::getenv("RANDOM_BOOKS_TRACE"))
            if (const std::string wrong = ledgerDifferences(mLedger, *this); !wrong.empty()) {
                std::printf("  the ledger disagrees:\n%s\n", wrong.c_str());
                mDisagreementShown = true;
            }
        return;
    }
}

std::vector<std::string> Books::linksToNothing()
{
    std::vector<std::string> faults;
    for (const auto& item : doc().mTransactionArray())
        if (const long paid = item->getSourceItem() ? item->isLinkedToTransactionAsPayment().value_or(0) : 0;
            paid > 0 && !doc().getTransactionForId(static_cast<ObjectIdT>(paid)))
            faults.push_back("\"" + item->getName() + "\" is linked as a payment to #" + std::to_string(paid) +
                             ", which no transaction has");
    return faults;
}

// A name the ledger books under that two transactions of the books now
// carry (a payment named after an invoice's number, made again for a new
// invoice of that number once the first invoice went): what it put on the
// accounts is reckoned only together, as a split's.
void Books::namesSharedBecomeTwins()
{
    std::map<std::string, int> carried;
    for (const auto& item : doc().mTransactionArray())
        if (item->getSourceItem()) ++carried[item->getName()];
    for (const auto& [name, count] : carried)
        if (count > 1 && mLedger.transactions.contains(name)) mLedger.shared.insert(name);
}

void Books::madeReady()
{
    const std::map<ObjectIdT, std::string> now = ownBalances();
    for (auto own = mLedger.accounts.begin(); own != mLedger.accounts.end();) {
        const bool gone = !now.contains(own->first);
        if (gone && !mReckoned) {
            mLedger.vanish((own++)->first);
            continue;
        }
        if (!mReckoned && !gone && mBalancesBefore.contains(own->first) &&
            mBalancesBefore.at(own->first) != now.at(own->first))
            mLedger.forget(own->first);
        ++own;
    }
    for (const auto& account : moneyAccounts())
        if (!mLedger.accounts.contains(*account->getId())) {
            const bool known = mReckoned && !account->hasTransactions();
            mLedger.accounts[*account->getId()] = {account->getNameOnly(), 0.0, known, known ? "" : mLedger.step};
        }
    // Invoices and deals a step took away with what it deleted, without
    // saying.
    if (!mReckoned) {
        std::erase_if(mLedger.invoices, [&](const auto& entry) {
            const bool gone = !transactionNamed(entry.first);
            if (gone) mLedger.dropped.emplace_back("invoice", mLedger.step);
            return gone;
        });
        std::erase_if(mLedger.templates, [&](const auto& entry) {
            const bool gone = !recurringNamed(entry.first);
            if (gone) mLedger.dropped.emplace_back("template", mLedger.step);
            return gone;
        });
    }
    // Deals whose transaction went (deleted, cut, with its account).
    {
        std::vector<ObjectIdT> gone;
        for (const auto& [id, deal] : mLedger.deals)
            if (!doc().getTransactionForId(id)) gone.push_back(id);
        for (ObjectIdT id : gone) forgetDeal(id);
    }
    mBefore = dataRepresentation(doc()).bytes;
    mBalancesBefore = now;
    mReckoned = false;
}

// What a step needs and does not find, a person makes first: the step
// named, drawn from the step's own numbers. False when it could not be made.
bool Books::makeFirst(Op op, const Step& step, unsigned c)
{
    const Step first{op, step.b, step.c, c, step.a};
    const std::vector<std::uint8_t> before = dataRepresentation(doc()).bytes;
    const bool declined = mDeclined;
    const std::string outer = std::exchange(mLedger.step, opName(op));
    applyOnce(first);
    mDeclined = declined;
    if (dataRepresentation(doc()).bytes == before) {
        mLedger.step = outer;
        return false;
    }
    madeReady();
    mLedger.step = outer;
    return true;
}

void Books::newAccount(const Step& step)
{
    AccountSheetLogic sheet;
    SheetParameters parameters = sheetParameters(kActionCreate);
    // Own property, debt or profit and loss, or a type made earlier.
    const std::vector<CNonVisual*> types = accountTypes();
    long type = 1 + static_cast<long>(step.a % 3);
    // The types the books start with may be deleted once empty and no
    // setting names them: the side bar then offers only the others.
    const bool gone = !root().mAccountTypeList->GetValueForId(static_cast<ObjectIdT>(type));
    if ((step.a % 5 == 4 || gone) && !types.empty()) type = pick(types, step.a / 5)->Get_Id();
    parameters.set(sheet_key::kAccountType, type);
    parameters.set(sheet_key::kName, "Account " + std::to_string(++mNames));
    if (step.b % 3 == 0)
        if (auto currency = pickCurrency(step.b / 3))
            parameters.set(sheet_key::kCurrencyId, static_cast<long>(currency->getId().value_or(1)));
    sheet.initialize(parameters);
    const double opening = step.c % 3 == 0 && type != 3 ? amountOf(step.d) : 0.0;
    if (opening != 0.0) sheet.temporaryItem()->setNewBalance(opening);
    if (!sheet.checkContents()) return;
    sheet.dialogClosed(1, parameters);
    // What the sheet shows as the balance is the account's own.
    mReckoned = true;
    if (auto made = accountNamed("Account " + std::to_string(mNames)); made && (made->isProperty() || made->isDebt()))
        reckonAccount(*made->getId(), made->getNameOnly(), made->isDebt() ? -opening : opening);
}

void Books::booking(const Step& step, bool split, bool transfer)
{
    std::vector<std::shared_ptr<CAcnTItem>> own = moneyAccounts();
    std::vector<std::shared_ptr<CAcnTItem>> pl = plAccounts();
    if (own.empty()) return;
    std::shared_ptr<CAcnTItem> ours = pick(own, step.a);
    std::shared_ptr<CAcnTItem> other;
    ObjectIdT category = 0;
    ObjectIdT second = 0;
    const bool income = step.b % 3 == 0;
    if (transfer) {
        other = pick(own, step.b);
        if (other == ours) return;
        category = 3;
    } else {
        if (pl.empty()) return;
        other = pick(pl, step.b / 3);
        const auto kinds = categoriesOfKind(income ? group_kind::kIncome : group_kind::kExpense);
        if (kinds.empty()) return;
        category = pick(kinds, step.c)->Get_Id();
        if (split && kinds.size() > 1) {
            second = pick(kinds, step.c / 7 + 1)->Get_Id();
            if (second == category) second = 0;
        }
    }
    const std::shared_ptr<CAcnTItem>& from = income ? other : ours;
    const std::shared_ptr<CAcnTItem>& to = income ? ours : other;
    const std::string name = "Booking " + std::to_string(++mNames);
    // What the sheet's OK sends: checked, a split in another currency than
    // the home one with its category lines given the cent their conversion
    // left.
    const std::optional<Dictionary> sent =
        sheetSends(sheetTransaction(*from->getId(), *to->getId(), category, amountOf(step.d), dayOf(step.d >> 7), name,
                                    second, static_cast<double>(step.c % 9 + 1) / 10.0));
    if (!sent) return;
    arguments::CTransactionArguments values;
    values.mTransactionDictionary = *sent;
    run(23, nullptr, &values);
    mReckoned = true;
    reckonBooking(name, from, to, amountOf(step.d), dayOf(step.d >> 7));
}

void Books::newCurrency(const Step& step)
{
    static const char* symbols[] = {"EUR", "GBP", "CHF", "JPY", "USD"};
    const char* symbol = symbols[step.a % 5];
    for (const auto& currency : doc().mCurrencyArray())
        if (currency->mShortName() == symbol) return;
    CurrencySheetLogic sheet(false);
    SheetParameters parameters = sheetParameters(kActionCreate);
    if (auto home = doc().getHomeCurrency(); home && home->getId()) parameters.set(sheet_key::kCurrencyId, static_cast<long>(*home->getId()));
    sheet.initialize(parameters);
    sheet.values().symbol = symbol;
    sheet.values().fullName = std::string("Currency ") + symbol;
    sheet.values().factor = 0.5 + static_cast<double>(step.b % 150) / 100.0;
    if (!sheet.checkContents()) return;
    sheet.dialogClosed(1, parameters);
    // Its rate holds from today, one to one (the sheet's proposal) too.
    for (const auto& currency : doc().mCurrencyArray()) {
        if (currency->mShortName() != symbol || !currency->getId()) continue;
        const auto id = static_cast<ObjectIdT>(*currency->getId());
        mLedger.price(id, CDate::GetNowAsDateT(), *sheet.values().factor, homeCurrencyId());
    }
}

void Books::newShare(const Step& step)
{
    CurrencySheetLogic sheet(true);
    SheetParameters parameters = sheetParameters(kActionCreate);
    if (auto home = doc().getHomeCurrency(); home && home->getId()) parameters.set(sheet_key::kCurrencyId, static_cast<long>(*home->getId()));
    sheet.initialize(parameters);
    const std::string name = "SH" + std::to_string(++mNames);
    sheet.values().symbol = name;
    sheet.values().fullName = "Share " + name;
    sheet.values().factor = 5.0 + static_cast<double>(step.b % 5000) / 100.0;
    if (!sheet.checkContents()) return;
    sheet.dialogClosed(1, parameters);
}

void Books::shareDeal(const Step& step, bool buy)
{
    if (doc().mShareArray().empty() && !makeFirst(Op::NewShare, step, 0)) return;
    std::shared_ptr<CCurRItem> share = pick(doc().mShareArray(), step.a);
    if (!share) return;
    if (!buy && share->numberOfShares() <= 0.0 && !makeFirst(Op::BuyShares, {Op::BuyShares, step.a, step.b, step.c, step.d}, 3))
        return;
    SheetParameters parameters = shareDealParameters(*mOpen, share, buy);
    ShareDealLogic sheet;
    sheet.initialize(parameters);
    ShareDealEntry entry;
    entry.price = share->mConversionFactor().value_or(10.0) * (0.8 + static_cast<double>(step.b % 40) / 100.0);
    const double held = share->numberOfShares();
    // Some, all, more than held, none, less than none.
    switch (step.c % 8) {
    case 0: entry.quantity = buy ? 0.0 : held + 1.0 + static_cast<double>(step.c % 7); break;
    case 1: entry.quantity = -1.0; break;
    case 2: entry.quantity = buy ? 1.0 : held; break;
    default: entry.quantity = buy ? static_cast<double>(step.c % 50 + 1) : std::ceil(held * (step.c % 4 + 1) / 5.0);
    }
    entry.commission = static_cast<double>(step.d % 1000) / 100.0;
    entry.date = dayOf(step.d >> 5);
    // Mostly on or after the share's last deal, when it is held.
    if (step.b % 8 != 0 && mLastDeal[share->mShortName()] > entry.date) entry.date = mLastDeal[share->mShortName()];
    entry.description = (buy ? "Bought " : "Sold ") + std::to_string(++mNames);
    entry.updateRate = step.d % 2 == 0;
    if (auto from = parameters.number(share_deal_key::kFromAccount)) entry.fromAccount = *from;
    if (auto commission = parameters.number(share_deal_key::kCommissionToAccount)) entry.commissionAccount = *commission;
    entry.total = sheet.total(*entry.price, *entry.quantity, *entry.commission, entry.date);
    if (!sheet.checkContents(entry)) return;
    std::set<long> before;
    for (const auto& item : doc().mTransactionArray()) before.insert(item->getId().value_or(0));
    sheet.dialogClosed(1);
    reckonDeal(share, entry, buy, before);
    mLedger.holdings[share->mShortName()] += buy ? *entry.quantity : -*entry.quantity;
    // The deal's transaction is the one it made (beside the rate
    // differences it may book).
    for (const auto& item : bookedSince(before, special_type::kShareTrade))
        if (item->getSourceItem() && item->getId() && !before.contains(*item->getId()))
            mLedger.deals[static_cast<ObjectIdT>(*item->getId())] = {share->mShortName(),
                                                                     buy ? *entry.quantity : -*entry.quantity};
    mLastDeal[share->mShortName()] = std::max(mLastDeal[share->mShortName()], entry.date);
}

void Books::dividend(const Step& step)
{
    if (doc().mShareArray().empty() && !makeFirst(Op::NewShare, step, 0)) return;
    std::shared_ptr<CCurRItem> share = pick(doc().mShareArray(), step.a);
    if (!share) return;
    if (share->numberOfShares() <= 0.0 && !makeFirst(Op::BuyShares, {Op::BuyShares, step.a, step.b, step.c, step.d}, 3))
        return;
    SheetParameters parameters = dividendParameters(*mOpen, share);
    DividendLogic sheet;
    sheet.initialize(parameters);
    DividendEntry entry;
    // The sheet's amount fields take what is typed as the books show it: in
    // books without decimals, in whole units.
    const double units = std::pow(10.0, static_cast<double>(CDecimal::getNrOfDecimals()));
    entry.dividend = std::round(std::round(amountOf(step.b) * 25.0) / 100.0 * units) / units;
    entry.tax = std::round(static_cast<double>(step.c % 500) / 100.0 * units) / units;
    entry.date = dayOf(step.d);
    entry.fromAccount = parameters.number(share_deal_key::kDividendFrom);
    entry.toAccount = parameters.number(share_deal_key::kDividendTo);
    entry.category = parameters.number(share_deal_key::kDividendExpenseType);
    entry.taxAccount = parameters.number(share_deal_key::kStockTaxAccount);
    entry.taxCategory = parameters.number(share_deal_key::kStockTaxExpenseType);
    entry.description = "Dividend " + std::to_string(++mNames);
    if (!sheet.checkContents(entry)) return;
    const std::set<long> before = bookedIds();
    sheet.dialogClosed(1);
    reckonDividend(entry, before);
}

void Books::applyOnce(const Step& step)
{
    switch (step.op) {
    case Op::NewAccount:
        newAccount(step);
        break;
    case Op::NewCategory: {
        CategorySheetLogic sheet;
        SheetParameters parameters = sheetParameters(kActionCreate);
        std::vector<CMasterExpenseType*> all = groups();
        std::vector<CMasterExpenseType*> usable;
        for (CMasterExpenseType* group : all)
            if (group->Get_mMasterExpenseType() == group_kind::kIncome || group->Get_mMasterExpenseType() == group_kind::kExpense)
                usable.push_back(group);
        if (usable.empty()) return;
        parameters.set(sheet_key::kMasterExpenseType, static_cast<long>(pick(usable, step.a)->Get_Id()));
        parameters.set(sheet_key::kName, "Category " + std::to_string(++mNames));
        sheet.initialize(parameters);
        if (!sheet.checkContents()) return;
        sheet.dialogClosed(1, parameters);
        mReckoned = true;
        break;
    }
    case Op::Booking:
        booking(step, false, false);
        break;
    case Op::SplitBooking:
        booking(step, true, false);
        break;
    case Op::Transfer:
        booking(step, false, true);
        break;
    case Op::NewCurrency:
        newCurrency(step);
        mReckoned = true;
        break;
    case Op::RateChange: {
        auto foreignOnes = [&] {
            std::vector<std::shared_ptr<CCurRItem>> foreign;
            auto home = doc().getHomeCurrency();
            for (const auto& currency : doc().mCurrencyArray())
                if (currency != home) foreign.push_back(currency);
            return foreign;
        };
        if (foreignOnes().empty()) makeFirst(Op::NewCurrency, step, 0);
        std::shared_ptr<CCurRItem> currency = pick(foreignOnes(), step.a);
        if (!currency) return;
        // On the day of a booking in the currency, or before it.
        DateT date = dayOf(step.b);
        if (step.c % 3 != 0) {
            std::vector<DateT> booked;
            for (const auto& account : doc().allAccounts())
                if (account->getSourceItem() && account->getCurrencyId() == currency->getId())
                    for (const auto& line : account->allTransactionDetailsWithoutFinalizing())
                        booked.push_back(line->getTransactionDate());
            if (!booked.empty()) {
                date = booked[step.c % booked.size()];
                if (step.c % 3 == 2) date = date % 100 > 1 ? date - 1 : date;
            }
        }
        arguments::CurrencyRateParameters rate;
        rate.quantity = 1;
        rate.factor = 0.5 + static_cast<double>(step.d % 150) / 100.0;
        rate.dateStart = date;
        // The rate the currency already has is ignored, whatever the day:
        // the ledger keeps only what the books take.
        const auto* model = dynamic_cast<const CCurrency*>(currency->getSourceItem());
        const bool ignored = model && model->Get_mConversionQuantity() == 1 && model->Get_mConversionFactor() == *rate.factor;
        if (currency->getId() && !ignored) waitingCopiesKeepTheirWorth(static_cast<long>(*currency->getId()));
        run(18, currency, &rate);
        // Not made the current rate, it changed the history alone.
        const bool historyAlone =
            model && (model->Get_mConversionQuantity() != 1 || model->Get_mConversionFactor() != *rate.factor);
        if (std::getenv("RANDOM_BOOKS_TRACE") && currency->getId())
            std::printf("  rate of %ld from %ld: %.6f%s\n", static_cast<long>(*currency->getId()), static_cast<long>(date),
                        *rate.factor, historyAlone ? " (history alone)" : "");
        if (currency->getId() && !ignored)
            mLedger.price(static_cast<ObjectIdT>(*currency->getId()), date, *rate.factor, homeCurrencyId(), historyAlone);
        // A rate converts: what an account holds in its own currency stays.
        mReckoned = true;
        break;
    }
    case Op::NewShare:
        newShare(step);
        mReckoned = true;
        break;
    case Op::BuyShares:
        shareDeal(step, true);
        break;
    case Op::Dividend:
        dividend(step);
        break;
    case Op::SellShares:
        shareDeal(step, false);
        break;
    case Op::Recurring: {
        std::vector<std::shared_ptr<CAcnTItem>> own = moneyAccounts();
        std::vector<std::shared_ptr<CAcnTItem>> pl = plAccounts();
        const auto expenses = categoriesOfKind(group_kind::kExpense);
        if (own.empty() || pl.empty() || expenses.empty()) return;
        arguments::CTransactionArguments values;
        values.mTransactionDictionary = sheetTransaction(*pick(own, step.a)->getId(), *pick(pl, step.b)->getId(),
                                                    pick(expenses, step.c)->Get_Id(), amountOf(step.d),
                                                    dayOf(step.d >> 3), "Monthly " + std::to_string(++mNames));
        // Monthly, weekly or once, switched on mostly; half of them leave
        // their copies waiting to be linked.
        Dictionary& schedule = *values.mTransactionDictionary;
        static const long kinds[] = {recurring_type::kMonthly, recurring_type::kWeekly, recurring_type::kOnce,
                                     recurring_type::kMonthly};
        schedule.set(std::string(recurring_key::kRecurringType), kinds[step.a % 4]);
        // "OnOff" set switches the template off.
        schedule.set(std::string(recurring_key::kOnOff), step.b % 5 == 0);
        schedule.set(std::string(recurring_key::kAutomaticApproval), step.c % 2 == 0);
        schedule.set(std::string(recurring_key::kDayOfMonth), static_cast<int>(dayOf(step.d >> 3) % 100));
        schedule.set(std::string(recurring_key::kWeekdays[step.d % 7]), 1);
        schedule.set(std::string(recurring_key::kMonthlyType), 0);
        // The copies follow from the template's date on.
        schedule.set(std::string(recurring_key::kLastGeneratedOn), static_cast<long>(dayOf(step.d >> 3)));
        const std::set<long> before = bookedIds();
        run(25, nullptr, &values);
        if (!recurringNamed("Monthly " + std::to_string(mNames))) return;
        const int day = static_cast<int>(dayOf(step.d >> 3) % 100);
        // A day some months lack is not reckoned.
        mLedger.templates["Monthly " + std::to_string(mNames)] = {kinds[step.a % 4], step.b % 5 != 0, day,
                                                                 static_cast<int>(step.d % 7),
                                                                 static_cast<long>(dayOf(step.d >> 3)), day <= 28,
                                                                 *pick(own, step.a)->getId(), *pick(pl, step.b)->getId(),
                                                                 amountOf(step.d),
                                                                 static_cast<long>(doc().mPreference()->mInputCurrency())};
        mReckoned = reckonCopies(before);
        break;
    }
    case Op::Budget:
        budget(step);
        mReckoned = true;
        break;
    case Op::SupplierInvoice:
        invoice(step, step.b % 4 == 0, true);
        break;
    case Op::SupplierPayment:
        payment(step, true);
        break;
    case Op::Invoice:
        invoice(step, false);
        break;
    case Op::CreditNote:
        invoice(step, true);
        break;
    case Op::Payment:
        payment(step);
        break;
    case Op::SplitPayment:
        splitPayment(step);
        break;
    case Op::HomeCurrency: {
        if (doc().mCurrencyArray().size() < 2) makeFirst(Op::NewCurrency, step, 0);
        std::shared_ptr<CCurRItem> currency = pickCurrency(step.a);
        // A change back to the home currency before the last change, now and then.
        if (mFormerHome && step.d % 3 == 0)
            for (const auto& former : doc().mCurrencyArray())
                if (former->getSourceItem() && former->getId() == mFormerHome) currency = former;
        const std::optional<long> before = homeCurrencyId();
        const PastBalances past = pastBalances();
        const std::map<long, double> worth = currencyWorths();
        if (currency && currency->getId()) setting("HomeCurrency", *currency->getId());
        homeCurrencyChanged(before, past, step, worth);
        mReckoned = true;
        break;
    }
    case Op::WholeUnitBooks:
        wholeUnitBooks();
        break;
    case Op::YearStart:
        setting("CurrentYearStart", static_cast<long>(step.a % 12 + 1));
        mReckoned = true;
        break;
    case Op::DeleteTransaction: {
        std::vector<std::shared_ptr<CTrnSItem>> all;
        for (const auto& item : doc().mTransactionArray())
            if (item->getSourceItem()) all.push_back(item);
        std::shared_ptr<CTrnSItem> transaction = pick(all, step.a);
        if (!transaction) return;
        const std::string name = transaction->getName();
        const std::optional<long> id = transaction->getId();
        AnswersAsAPerson person(!declines(step.b));
        if (!doc().deleteObject(transaction, true)) return;
        forgetTransaction(name, id);
        break;
    }
    case Op::DeleteAccount: {
        std::vector<CAccount*> all = accounts();
        std::vector<CAccount*> made;
        // Mostly one the steps made that nothing stops going (a budget, a
        // template, a setting); now and then any, refusals and all.
        for (CAccount* account : all)
            if (account->Get_StringRefNameOnly().rfind("Account ", 0) == 0 && account->CanBeDeleted(false, nullptr))
                made.push_back(account);
        CAccount* account = pick(step.c % 4 != 0 && !made.empty() ? made : all, step.a);
        if (!account) return;
        const ObjectIdT id = account->Get_Id();
        AnswersAsAPerson person(!declines(step.b));
        if (!doc().deleteObject(accountItem(account), true)) return;
        // Its transactions go with it; what they put on other accounts the
        // ledger takes back, and forgets those it never reckoned.
        std::vector<std::string> gone;
        for (const auto& [name, lines] : mLedger.transactions)
            for (const auto& line : lines)
                if (line.first == id) gone.push_back(name);
        for (const std::string& name : gone) {
            mLedger.unbook(name);
            // An invoice or payment among them leaves the ledger's invoices.
            if (!transactionNamed(name)) mLedger.invoiceOrPaymentGone(name);
        }
        mLedger.accounts.erase(id);
        break;
    }
    case Op::DeleteCategory: {
        // Mostly the newest the steps made that no booking uses yet (a
        // category booked on is refused); one is made first when there is none.
        auto made = [&] {
            std::vector<CExpenseType*> out;
            for (CExpenseType* category : categories())
                if (category->Get_StringrefName().rfind("Category ", 0) == 0 &&
                    category->Get_Bookings()->GetCount() == 0)
                    out.push_back(category);
            return out;
        };
        if (made().empty()) makeFirst(Op::NewCategory, step, 0);
        CExpenseType* category = step.c % 4 != 0 && !made().empty() ? made().back() : pick(categories(), step.a);
        if (!category) return;
        AnswersAsAPerson person(!declines(step.b));
        doc().deleteObject(doc().dataItemController().categoryItemForCategory(category), true);
        break;
    }
    case Op::ModifyTransaction: {
        std::shared_ptr<CTrnSItem> transaction = pick(plainTransactions(), step.a);
        // Its sheet refuses a blocked transaction (a rate difference) and
        // one on a currency whose rate changed after it, before it sends.
        mOutOfReach = !transaction || transaction->isBlocked() || transaction->isOnModifiedForeignCurrency();
        if (mOutOfReach) return;
        LineItemArray from = transaction->mFromList();
        LineItemArray to = transaction->mToList();
        LineItemArray lines = transaction->mForList();
        if (from.size() != 1 || to.size() != 1 || lines.empty()) return;
        const ObjectIdT fromId = static_cast<ObjectIdT>(from.front()->account().value_or(0));
        const ObjectIdT toId = static_cast<ObjectIdT>(to.front()->account().value_or(0));
        const std::string name = transaction->getName();
        if (auto deal = mLedger.deals.find(static_cast<ObjectIdT>(transaction->getId().value_or(0)));
            deal != mLedger.deals.end())
            mLedger.sharesUnknown.emplace(deal->second.first, "its deal changed in the transaction sheet");
        // Any other booking on a share's holding account ("Rounding Errors"
        // after a home-currency change) moves shares the deals do not say.
        for (const auto& share : doc().mShareArray())
            if (auto held = share->mPortfolioAccountId(); held && (*held == fromId || *held == toId))
                mLedger.sharesUnknown.emplace(share->mShortName(), "a booking on its holding account");
        const std::optional<Dictionary> sent =
            sheetSends(sheetTransaction(fromId, toId, static_cast<ObjectIdT>(lines.front()->account().value_or(0)),
                                        amountOf(step.b), dayOf(step.c), name));
        if (!sent) return;
        arguments::CTransactionArguments values;
        values.mTransactionDictionary = *sent;
        run(24, transaction, &values);
        // The same accounts, another amount: reckoned when the ledger knew
        // the transaction.
        const std::string key = mLedger.keyOf(name, transaction->getId());
        if (!mLedger.transactions.contains(key)) return;
        auto fromItem = accountWithId(fromId);
        auto toItem = accountWithId(toId);
        if (!fromItem || !toItem) return;
        const auto first = mLedger.enteredAtBooking.find(key);
        mRetypedBookedAt = first != mLedger.enteredAtBooking.end() ? first->second : mLedger.entered;
        const auto changes = mLedger.homeChangesAtBooking.find(key);
        mRetypedChangesAt = changes != mLedger.homeChangesAtBooking.end() ? changes->second : mLedger.homeChanges.size();
        mLedger.unbook(key);
        mReckoned = true;
        reckonBooking(key, fromItem, toItem, amountOf(step.b), dayOf(step.c));
        mRetypedBookedAt.reset();
        mRetypedChangesAt.reset();
        break;
    }
    case Op::MoveAccount: {
        const std::vector<CAccount*> all = accounts();
        const std::vector<CNonVisual*> types = accountTypes();
        CAccount* account = pick(all, step.a);
        if (!account || types.empty()) return;
        // Dragged in the side bar onto a type's row, as a person moves it:
        // the first row from the drawn one that takes it (another type of
        // its kind), as a person drops only where the side bar accepts.
        SideBarDrops drops(*mOpen);
        const auto key = accountItem(account)->calculateKey();
        auto takingRow = [&] {
            const std::vector<CNonVisual*> now = accountTypes();
            std::shared_ptr<CAccTItem> row;
            for (std::size_t i = 0; i < now.size() && !row; ++i) {
                auto candidate = doc().dataItemController().accountTypeItemForAccountType(now[(step.b + i) % now.size()]);
                if (candidate && drops.validateDrop(candidate.get(), key)) row = candidate;
            }
            return row;
        };
        // Own property and debt have one type each until a person makes
        // another: one of the account's kind is made first when none takes it.
        std::shared_ptr<CAccTItem> node = takingRow();
        const auto item = accountItem(account);
        const unsigned kind = item->isProperty() ? 1 : item->isDebt() ? 2 : 0;
        if (!node && kind != 0 && makeFirst(Op::NewAccountType, {step.op, step.a, kind - 1, step.c, step.d}, 0))
            node = takingRow();
        if (!node || !drops.acceptDrop(node.get(), key)) return;
        // Its lines and its kind stay: the tree takes it only under a type
        // of the kind it is.
        mReckoned = true;
        break;
    }
    case Op::NewOwner: {
        OwnerSheetLogic sheet;
        SheetParameters parameters = sheetParameters(kActionCreate);
        parameters.set(sheet_key::kPartnerName, "Owner " + std::to_string(++mNames));
        parameters.set(sheet_key::kPartnerAddress, "Street " + std::to_string(step.b % 100));
        sheet.initialize(parameters);
        if (!sheet.checkContents(false, false)) return;
        sheet.dialogClosed(1, parameters, step.c % 2 == 0, step.d % 2 == 0);
        // The owner's accounts start empty: the ledger follows them from here.
        mReckoned = true;
        break;
    }
    case Op::NewAccountType: {
        AccountTypeSheetLogic sheet;
        SheetParameters parameters = sheetParameters(kActionCreate);
        parameters.set(sheet_key::kMasterAccountType, static_cast<long>(step.a % 2 + 1));
        sheet.initialize(parameters);
        // The sheet opens with its name empty; the person types one.
        sheet.temporaryItem()->setGetNameOnly("Type " + std::to_string(++mNames));
        if (!sheet.checkContents()) return;
        sheet.dialogClosed(1, parameters);
        mReckoned = true;
        break;
    }
    case Op::DeleteAccountType: {
        std::vector<CNonVisual*> types = accountTypes();
        std::vector<CNonVisual*> made;
        for (CNonVisual* type : types)
            if (type->Get_StringrefName().rfind("Type ", 0) == 0) made.push_back(type);
        CNonVisual* type = pick(step.c % 4 != 0 && !made.empty() ? made : types, step.a);
        if (!type) return;
        AnswersAsAPerson person(!declines(step.b));
        doc().deleteObject(doc().dataItemController().accountTypeItemForAccountType(type), true);
        mReckoned = true;
        break;
    }
    default:
        moreSteps(step);
        break;
    }
}

} // namespace
} // namespace ch::test

#include "random_books_invoice_checks.h"
#include "random_books_invoice_sheets.h"
#include "random_books_home_and_back.h"
#include "random_books_whole_units.h"
#include "random_books_more_steps.h"
#include "random_books_cut_crossing.h"
#include "random_books_reckoning.h"
