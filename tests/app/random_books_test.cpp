// Random books, every round trip. Books are built by a seeded random series
// of the document's own steps (accounts of several kinds and currencies,
// categories, transactions with splits, transfers, rate changes, shares
// bought, paid dividends and sold, recurring templates, budgets, invoices,
// credit notes, payments linked, split and overpaid, a home-currency change,
// a year-start change, deletions), and then each test takes one round trip:
//   - save, close and open: the books and every figure a person reads are
//     what they were;
//   - save part way, more steps, crash, replay the journal: the same; for
//     odd seeds the crash is a child process killed in the middle of the
//     series, for even ones the books are dropped in this process;
//   - QIF export, import into new books with the same accounts: every own
//     and debt account has its balance and its lines' dates, amounts and
//     names, and that balance is what the books' own lines give;
//   - every object's sheet opened to modify and OK pressed unchanged
//     (invoices and credit notes in the invoice sheet, budget lines in
//     their month sheets): nothing changes.
// The books are also held to the steps' own ledger, and their invoices to
// what their payments settled, after every series and after each round
// trip. After every step, the invoice sheet of each invoice
// the step touched is okayed unchanged, and must move nothing; an invoice
// paid in full as typed reads nothing open, whatever changes of home
// currency came since; back in the home currency the books had before a
// change of it, past months read as they did before it. Some series start in
// books made in yen after "Decimals in amounts" is set to 0 in the
// preferences window: the ledger then reckons in whole units.
// Kept series (and default seeds) that fail today as they await a mend of
// the program print their failure without failing; RANDOM_BOOKS_AWAITED=1
// fails them as any other.
// A failing series is printed with its seed, cut down to the steps it still
// fails with. RANDOM_BOOKS_SEED runs one seed, RANDOM_BOOKS_SEEDS=n (or a-b) runs the
// seeds 1..n (a..b) instead of the few kept here, RANDOM_BOOKS_STEPS the length of
// a series, RANDOM_BOOKS_NO_SHRINK skips the cutting down,
// RANDOM_BOOKS_SHRINK_TO="text" cuts down only to series whose failure says
// the text (RANDOM_BOOKS_SHRINK_NOT="text": does not say it), RANDOM_BOOKS_SHOW_QIF shows the books and the QIF file beside a wrong
// balance, RANDOM_BOOKS_REPLAY="Op(a, b, c, d) ..." runs a series as a report
// printed it (with RANDOM_BOOKS_SEED for the seed's own choices).
// Each test runs in parts (Parts/RandomBooksTest.<test>/0..3), each part
// every fourth series; seeds chosen by hand all run in part 0.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>


#include "fork_alone.h"
#include "analysis/views/BudgetSheets.h"
#include "business/views/AccountsReceivableInvoiceDialogController.h"
#include "business/views/CVATRateDialog.h"
#include "random_books_figures.h"
#include "random_books_steps.h"

namespace ch::test {
namespace {

// --- the seeds

std::vector<unsigned> seeds()
{
    if (const char* one = std::getenv("RANDOM_BOOKS_SEED")) return {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    if (const char* many = std::getenv("RANDOM_BOOKS_SEEDS")) {
        std::vector<unsigned> all;
        // "n" runs 1..n, "a-b" runs a..b, so that a sweep can be split.
        char* rest = nullptr;
        unsigned first = 1;
        unsigned last = static_cast<unsigned>(std::strtoul(many, &rest, 10));
        if (rest && *rest == '-') {
            first = last;
            last = static_cast<unsigned>(std::strtoul(rest + 1, nullptr, 10));
        }
        for (unsigned seed = first; seed <= last; ++seed) all.push_back(seed);
        return all;
    }
    // 30077 cuts and pastes the books' own "Opening Balance", which came back
    // without its balancing status. 100162 pays an invoice in full at one
    // rate and changes the home currency after a rate change: the VAT its
    // payments released at their days' rates must still leave none behind.
    // 100459 okays the sheet of a credit note of its own, paid, after a
    // change of home currency; 100643 cancels an invoice paid in parts in
    // the former home currency. 121060 cuts a template in another currency
    // whose lines do not add up to its home value, as a template may: kept
    // for the books saved without it, it must come back and be asked about
    // at Quit.
    return {1, 2, 3, 4, 5, 30077, 100162, 100459, 100643, 121060};
}

int stepCount()
{
    if (const char* count = std::getenv("RANDOM_BOOKS_STEPS")) return std::atoi(count);
    return 60;
}

// Each check runs in kShards parts, series by series in turn, so that no one
// test program runs for many minutes and a machine's cores share the work.
// Seeds or a series chosen by hand run whole in the first part.
constexpr int kShards = 4;

bool chosenByHand()
{
    return std::getenv("RANDOM_BOOKS_SEED") || std::getenv("RANDOM_BOOKS_SEEDS") || std::getenv("RANDOM_BOOKS_REPLAY");
}

class RandomBooksTest : public ::testing::TestWithParam<int> {
protected:
    RandomBooksTest()
    {
        business::registerBusinessDefaults(environment.defaults());
        business::registerBusinessArgumentClasses(ArgumentClassRegistry::shared());
        UserDefaults::standard().set(std::string(CQuickenData::kDateFormatKey), 0);
        // Cuts kept for books saved without them stay with this test.
        if (const char* old = std::getenv("XDG_DATA_HOME")) mOldDataHome = old;
        setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
    }
    ~RandomBooksTest() override
    {
        if (mOldDataHome) setenv("XDG_DATA_HOME", mOldDataHome->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

    // A folder of its own for every run of a series: journals of books
    // dropped earlier are never offered to later ones.
    std::string freshFolder()
    {
        useRunFolder(folder.file("run" + std::to_string(++mRuns)));
        std::filesystem::create_directories(mRunFolder);
        return mRunFolder;
    }
    // Cuts kept for books saved without them stay with their run too: a
    // series cut down runs again into books of the very same bytes.
    void useRunFolder(const std::string& path)
    {
        mRunFolder = path;
        setenv("XDG_DATA_HOME", (mRunFolder + "/data").c_str(), 1);
    }
    std::string file(const std::string& name) const { return mRunFolder + "/" + name; }

    // New books, in a folder of their own unless `inRunFolder`.
    std::unique_ptr<Books> newBooks(bool inRunFolder = false)
    {
        if (!inRunFolder) freshFolder();
        auto books = std::make_unique<Books>(dispatcher, mRunFolder);
        books->setUpNew("USD");
        settle();
        return books;
    }
    // Opens the file into new books, the journal's replay offered and
    // accepted when asked.
    // What the opening said goes to `report`: books this program wrote open
    // without a word.
    std::unique_ptr<Books> openBooks(const std::string& path, bool replay, std::string& report)
    {
        auto books = std::make_unique<Books>(dispatcher, mRunFolder);
        if (replay) environment.alerts().scriptAnswer(AlertAnswer::Default);
        const FileOutcome outcome = readFromFile(books->doc(), path);
        if (!outcome.ok()) report += "  opening failed: error " + std::to_string(outcome.error) + "\n";
        if (outcome.warning) {
            report += "  opening warned " + std::to_string(outcome.warning) + " about books this program wrote\n";
            if (outcome.warning == kBooksDamagedWarning)
                report += booksDamageLines(books->doc().accounting()->ReadDamage(), *books->doc().accounting()) + "\n";
        }
        settle();
        return books;
    }
    void settle() { dispatcher.advance(std::chrono::milliseconds(200)); }

    // What goes wrong with the steps, empty when nothing does.
    using Check = std::function<std::string(const std::vector<Step>&)>;

    // Runs the check on each seed's steps; a failing series is cut down by
    // leaving out steps while it still fails, and reported with its seed.
    // RANDOM_BOOKS_ONLY="text" counts only failures whose report holds the
    // text, so that the series is cut down to the one fault looked for.
    void checkEverySeed(const Check& whole)
    {
        const Check check = [&](const std::vector<Step>& steps) {
            twoDecimalsAgain();
            std::string out = whole(steps);
            if (const char* only = std::getenv("RANDOM_BOOKS_ONLY"); only && out.find(only) == std::string::npos) return std::string();
            return out;
        };
        // The seeds, and the series kept for faults found before (unless a
        // seed or a series is chosen by hand).
        std::vector<KeptSeries> series;
        const char* replay = std::getenv("RANDOM_BOOKS_REPLAY");
        for (unsigned seed : seeds()) {
            series.push_back({"seed " + std::to_string(seed), replay ? stepsFromReport(replay) : randomSteps(seed, stepCount())});
            if (const auto awaited = awaitedSeeds().find(seed);
                !replay && !std::getenv("RANDOM_BOOKS_SEED") && !std::getenv("RANDOM_BOOKS_SEEDS") &&
                std::getenv("RANDOM_BOOKS_STEPS") == nullptr && awaited != awaitedSeeds().end())
                std::tie(series.back().awaits, series.back().failsToday) = awaited->second;
        }
        if (!replay && !std::getenv("RANDOM_BOOKS_SEED") && !std::getenv("RANDOM_BOOKS_SEEDS"))
            for (const KeptSeries& kept : keptSeries()) series.push_back(kept);
        if (chosenByHand() && GetParam() != 0) GTEST_SKIP() << "seeds chosen by hand run in the first part";
        for (std::size_t at = 0; at < series.size(); ++at) {
            if (!chosenByHand() && static_cast<int>(at % kShards) != GetParam()) continue;
            const auto& [name, steps, awaits, failsToday] = series[at];
            mSeed = at < seeds().size() ? seeds()[at] : 0;
            seriesLength() = steps.size();
            ++failureTallies().series;
            std::string failure = check(steps);
            if (!awaits.empty() && !std::getenv("RANDOM_BOOKS_AWAITED")) {
                const std::set<std::string> failed = failure.empty() ? std::set<std::string>() : checksFailedIn(failure);
                if (failure.empty())
                    std::printf("%s awaits %s, and passes this check\n", name.c_str(), awaits.c_str());
                else if (std::includes(failsToday.begin(), failsToday.end(), failed.begin(), failed.end())) {
                    ++failureTallies().awaiting[awaits];
                    std::printf("%s awaits %s, and fails as it does today:\n%s", name.c_str(), awaits.c_str(),
                                failure.c_str());
                    continue;
                }
            }
            if (failure.empty()) continue;
            for (const std::string& failed : checksFailedIn(failure)) ++failureTallies().byCheck[failed];
            // Cutting down runs the steps over and over: what it draws is
            // not counted, or a kind would seem to miss again and again.
            const auto tallies = stepTallies();
            const auto refusals = sheetRefusalTallies();
            const auto opened = sheetsOpenedTallies();
            const auto cuts = cutRefusalTallies();
            const auto reach = ledgerReach();
            std::vector<Step> shortest = shrink(steps, check);
            const std::string shortFailure = check(shortest);
            stepTallies() = tallies;
            sheetRefusalTallies() = refusals;
            sheetsOpenedTallies() = opened;
            cutRefusalTallies() = cuts;
            ledgerReach() = reach;
            ADD_FAILURE() << name << " (" << steps.size() << " steps) fails:\n"
                          << failure << "cut down to " << shortest.size() << " steps:\n"
                          << describe(shortest) << "which fails with:\n"
                          << shortFailure;
        }
        twoDecimalsAgain();
        expectEveryKindOfStepTakesEffect();
    }

    static std::vector<Step> shrink(std::vector<Step> steps, const Check& check)
    {
        if (std::getenv("RANDOM_BOOKS_NO_SHRINK")) return steps;
        // RANDOM_BOOKS_SHRINK_TO cuts down only while the failure still
        // says that text, so that one fault is not traded for another, and
        // RANDOM_BOOKS_SHRINK_NOT only while it does not say that one (a
        // series that also moves other figures is another fault).
        const char* sought = std::getenv("RANDOM_BOOKS_SHRINK_TO");
        const char* shunned = std::getenv("RANDOM_BOOKS_SHRINK_NOT");
        auto fails = [&](const std::vector<Step>& shorter) {
            const std::string failure = check(shorter);
            return !failure.empty() && (!sought || failure.find(sought) != std::string::npos) &&
                   (!shunned || failure.find(shunned) == std::string::npos);
        };
        for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
            bool cut = true;
            while (cut) {
                cut = false;
                for (std::size_t at = 0; at + chunk <= steps.size();) {
                    std::vector<Step> shorter = steps;
                    shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at),
                                  shorter.begin() + static_cast<std::ptrdiff_t>(at + chunk));
                    if (fails(shorter)) {
                        steps = std::move(shorter);
                        cut = true;
                    } else {
                        at += chunk;
                    }
                }
            }
        }
        return steps;
    }

    // Applies steps [from, to) to the books (new ones when none).
    std::unique_ptr<Books> build(const std::vector<Step>& steps, std::size_t from = 0,
                                 std::unique_ptr<Books> books = nullptr, std::size_t to = SIZE_MAX)
    {
        if (!books) books = newBooks();
        for (std::size_t i = from; i < std::min(to, steps.size()); ++i) {
            books->apply(steps[i]);
            settle();
        }
        return books;
    }

    // A child process builds the steps up to `half`, saves, goes on up to
    // `end`, writes what the books then are and is killed with SIGKILL; their
    // figures come to `atKill`. Empty when all went so; the saved file is
    // "Crashed.books" in the run folder.
    static constexpr int kChildAnswersWithinMs = 300000;
    // A child forked while the toolkit's threads held a lock may hang for
    // good, now and then, in no step of the books: it is tried once more.
    // One that hangs again, on the same steps, is a fault.
    std::string crashInChild(const std::vector<Step>& steps, std::size_t half, std::size_t end, Figures& atKill)
    {
        const std::string failure = crashInChildOnce(steps, half, end, atKill);
        if (failure.rfind(kChildHung, 0) != 0) return failure;
        std::fprintf(stderr, "%s", failure.c_str());
        atKill.clear();
        return crashInChildOnce(steps, half, end, atKill);
    }
    static constexpr char kChildHung[] = "the child did not answer within ";
    std::string crashInChildOnce(const std::vector<Step>& steps, std::size_t half, std::size_t end, Figures& atKill)
    {
        freshFolder();
        const std::string figuresFile = file("AtTheKill.txt");
        int ready[2];
        if (pipe(ready) != 0) return "no pipe to the child\n";
        const pid_t child = forkAlone();
        if (child < 0) return "no child process\n";
        if (child == 0) {
            close(ready[0]);
            std::ofstream out(figuresFile, std::ios::binary);
            std::unique_ptr<Books> books = build(steps, 0, newBooks(true), half);
            const FileOutcome saved = saveDocumentAs(books->doc(), file("Crashed.books"));
            if (!saved.ok()) {
                out << "save failed: " << saved.error << "\n";
                out.close();
                _exit(1);
            }
            books = build(steps, half, std::move(books), end);
            for (const auto& [key, value] : figuresOf(*books))
                out << key.size() << ' ' << key << value.size() << ' ' << value;
            out.close();
            // Told, the child waits for its end in the middle of the series.
            if (write(ready[1], "k", 1) != 1) _exit(2);
            for (;;) pause();
        }
        close(ready[1]);
        // Not waited for forever, should it hang all the same.
        pollfd told{ready[0], POLLIN, 0};
        const bool answered = poll(&told, 1, kChildAnswersWithinMs) == 1;
        // Where it hangs, for whoever reads the failure, where a debugger is
        // at hand.
        std::string stack;
        if (!answered && access("/usr/bin/gdb", X_OK) == 0) {
            const std::string stackFile = file("HungChild.txt");
            const std::string command = "/usr/bin/gdb -batch -p " + std::to_string(child) +
                                        " -ex 'thread apply all bt 12' > '" + stackFile + "' 2>&1";
            if (std::system(command.c_str()) == 0) {
                std::ifstream in(stackFile, std::ios::binary);
                stack.assign(std::istreambuf_iterator<char>(in), {});
            }
        }
        char byte = 0;
        const bool waiting = answered && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!answered) return kChildHung + std::to_string(kChildAnswersWithinMs / 1000) + " s\n" + stack;
        std::ifstream in(figuresFile, std::ios::binary);
        if (!waiting) {
            std::string said(std::istreambuf_iterator<char>(in), {});
            return "the child ended before the kill" + (said.empty() ? std::string(".\n") : ": " + said);
        }
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return "the child was not killed\n";
        auto field = [&in] {
            std::size_t size = 0;
            in >> size;
            in.get();
            std::string text(size, '\0');
            in.read(text.data(), static_cast<std::streamsize>(size));
            return text;
        };
        while (in.peek() != EOF) {
            std::string key = field();
            atKill[key] = field();
        }
        return {};
    }

    // The QIF file read into new books as a person reads it, with no
    // account made first: every own account comes back with its balance, or
    // the import tells what it could not book on it. A file it refuses is a
    // fault: the program wrote it.
    std::string freshImportFaults(Books& books, const std::string& file)
    {
        std::unique_ptr<Books> fresh = std::make_unique<Books>(dispatcher, mRunFolder);
        auto home = books.doc().getHomeCurrency();
        fresh->setUpNew(home ? home->mShortName().c_str() : "USD");
        settle();
        environment.alerts().clear();
        StatementImport& import = fresh->doc().statementImport();
        if (!import.importFile(file, StatementKind::QIF)) {
            std::string told;
            for (long message : environment.alerts().numbers()) told += " " + std::to_string(message);
            return "  the import into new books refused the QIF file" + (told.empty() ? "" : ", telling" + told) + "\n";
        }
        import.doActualImport();
        settle();
        // A line not booked excuses the accounts whose part of the file
        // holds it (a transfer is in both), and its own account.
        std::map<std::string, std::string> parts;
        {
            std::ifstream in(file, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            for (std::size_t at = text.find("!Account"); at != std::string::npos;) {
                const std::size_t next = text.find("!Account", at + 1);
                const std::string part = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
                if (const std::size_t name = part.find("\nN"); name != std::string::npos)
                    parts[part.substr(name + 2, part.find_first_of("\r\n", name + 2) - name - 2)] += part;
                at = next;
            }
        }
        std::vector<std::string> notes;
        std::vector<std::string> titles;
        std::set<ObjectIdT> noted;
        for (const auto& line : import.mImportedTransactionArray())
            if (auto pending = std::dynamic_pointer_cast<CImpTItem>(line)) {
                notes.push_back("\"" + pending->mTitle() + "\" " + money(pending->mAmount()) + ": " + pending->mRemark());
                titles.push_back(pending->mTitle());
                noted.insert(pending->mFromAccountId());
            }
        std::string wrong;
        for (const auto& account : books.moneyAccounts()) {
            if (!account->hasTransactions()) continue;
            const std::string name = account->getNameOnly();
            std::shared_ptr<CAcnTItem> same = fresh->accountNamed(name);
            const std::string read = same ? money(same->getBalance()) : std::string("no account");
            if (read == money(account->getBalance())) continue;
            const std::string& part = parts[name];
            const bool excused = (same && same->getId() && noted.contains(static_cast<ObjectIdT>(*same->getId()))) ||
                                 std::any_of(titles.begin(), titles.end(), [&](const std::string& title) {
                                     return !title.empty() && (part.find(title + "\n") != std::string::npos ||
                                                               part.find(title + "\r") != std::string::npos);
                                 });
            if (!excused)
                wrong += "  " + name + ": " + money(account->getBalance()) + " in the books, " + read +
                         " imported into new books\n";
        }
        if (wrong.empty()) return {};
        std::string told;
        for (const std::string& note : notes) told += "    not booked: " + note + "\n";
        for (long message : environment.alerts().numbers()) told += "    told " + std::to_string(message) + "\n";
        return wrong + "  and the import into new books told nothing of these accounts\n" + told;
    }

    // What the books hold that the steps' ledger does not say, told as a
    // failure of `what`.
    static std::string ledgerCheck(const Ledger& ledger, Books& books, const std::string& what)
    {
        const std::string wrong = ledgerDifferences(ledger, books);
        return wrong.empty() ? std::string() : "  " + what + " disagree with the ledger:\n" + wrong;
    }

    DocumentEnvironment environment;
    std::optional<std::string> mOldDataHome;
    ManualDispatcher dispatcher;
    unsigned mSeed = 0;
    ScratchFolder folder;
    std::string mRunFolder;
    int mRuns = 0;
};

TEST_P(RandomBooksTest, FiguresAreTheSameAfterSaveCloseAndOpen)
{
    checkEverySeed([&](const std::vector<Step>& steps) {
        const std::string path = "Saved.books";
        Figures before;
        std::string wrong;
        Ledger ledger;
        Books::InvoicesKnown invoices;
        {
            std::unique_ptr<Books> books = build(steps);
            before = figuresOf(*books, &wrong);
            ledger = books->ledger();
            invoices = books->invoicesKnown();
            wrong += ledgerCheck(ledger, *books, "the books built");
            const FileOutcome saved = saveDocumentAs(books->doc(), file(path));
            if (!saved.ok()) return "save failed: " + std::to_string(saved.error) + "\n";
        }
        std::string report = wrong;
        std::unique_ptr<Books> opened = openBooks(file(path), false, report);
        return report + differences(before, figuresOf(*opened)) + ledgerCheck(ledger, *opened, "the books opened") +
               opened->invoiceFaultsAfterARoundTrip(invoices, "the books opened");
    });
}

TEST_P(RandomBooksTest, ACrashLosesNothingThatTheJournalReplays)
{
    checkEverySeed([&](const std::vector<Step>& steps) {
        const std::size_t half = steps.size() / 2;
        // Odd seeds crash for real, three quarters into the series.
        const bool killed = mSeed % 2 == 1;
        const std::size_t end = killed ? half + (steps.size() - half + 1) / 2 : steps.size();
        Figures before;
        Ledger ledger;
        Books::InvoicesKnown invoices;
        std::string report;
        std::string path;
        if (killed) {
            const std::string failure = crashInChild(steps, half, end, before);
            if (!failure.empty()) return failure;
            path = file("Crashed.books");
            // The ledger of the same steps up to the kill, made here.
            const std::string crashFolder = mRunFolder;
            std::unique_ptr<Books> same = build(steps, 0, nullptr, end);
            ledger = same->ledger();
            invoices = same->invoicesKnown();
            useRunFolder(crashFolder);
        } else {
            std::unique_ptr<Books> books = build(steps, 0, nullptr, half);
            path = file("Crashed.books");
            const FileOutcome saved = saveDocumentAs(books->doc(), path);
            if (!saved.ok()) return "save failed: " + std::to_string(saved.error) + "\n";
            books = build(steps, half, std::move(books));
            before = figuresOf(*books);
            ledger = books->ledger();
            invoices = books->invoicesKnown();
            report += ledgerCheck(ledger, *books, "the books built");
            // The crash: the books go without a save.
        }
        std::unique_ptr<Books> replayed = openBooks(path, true, report);
        for (const std::string& line : replayed->doc().commandExecutor().lastReplayReport())
            report += "  not made again: " + line + "\n";
        return report + differences(before, figuresOf(*replayed)) + ledgerCheck(ledger, *replayed, "the books replayed") +
               replayed->invoiceFaultsAfterARoundTrip(invoices, "the books replayed");
    });
}

TEST_P(RandomBooksTest, QifExportImportedIntoNewBooksGivesEveryAccountItsBalance)
{
    checkEverySeed([&](const std::vector<Step>& steps) {
        std::unique_ptr<Books> books = build(steps);
        const std::string file = this->file("Books.qif");
        TransactionExport exporter(books->doc());
        if (!exporter.exportTransactionsFromDate(19000101, 21001231, true, file)) return std::string("export failed\n");

        // New books with the same currencies, accounts and categories, by name.
        std::unique_ptr<Books> fresh = std::make_unique<Books>(dispatcher, mRunFolder);
        auto home = books->doc().getHomeCurrency();
        fresh->setUpNew(home ? home->mShortName().c_str() : "USD");
        settle();
        std::map<std::string, long> currencyIds;
        for (const auto& currency : fresh->doc().mCurrencyArray()) currencyIds[currency->mShortName()] = *currency->getId();
        for (const auto& currency : books->doc().mCurrencyArray()) {
            if (currencyIds.contains(currency->mShortName())) continue;
            arguments::CurrencyArguments values;
            values.symbol = currency->mShortName();
            values.description = currency->mDescription();
            values.baseCurrencyId = currencyIds[home->mShortName()];
            values.conversionQuantity = currency->mConversionQuantity().value_or(1);
            values.conversionFactor = currency->mConversionFactor().value_or(1.0);
            values.fluctuationPlAccountId = 1;
            values.fluctuationsReasonCodeId = 5;
            fresh->run(6, nullptr, &values);
            for (const auto& made : fresh->doc().mCurrencyArray()) currencyIds[made->mShortName()] = *made->getId();
        }
        for (const auto& share : books->doc().mShareArray()) {
            CurrencySheetLogic sheet(true);
            SheetParameters parameters;
            parameters.set(sheet_key::kDocument, static_cast<SheetDocument*>(&fresh->open()));
            parameters.set(sheet_key::kDialogAction, static_cast<long>(kActionCreate));
            parameters.set(sheet_key::kCurrencyId, currencyIds[home->mShortName()]);
            sheet.initialize(parameters);
            sheet.values().symbol = share->mShortName();
            sheet.values().fullName = share->mDescription();
            sheet.values().factor = share->mConversionFactor();
            if (sheet.checkContents()) sheet.dialogClosed(1, parameters);
        }
        for (const auto& made : fresh->doc().mShareArray()) currencyIds[made->mShortName()] = *made->getId();
        auto currencySymbol = [&](Books& of, std::optional<long> id) {
            for (const auto& currency : of.doc().mCurrencyArray())
                if (currency->getId() == id) return currency->mShortName();
            return std::string();
        };
        std::set<std::string> names;
        for (const auto& account : fresh->doc().allAccounts()) names.insert(account->getNameOnly());
        for (const auto& account : books->doc().allAccounts()) {
            if (books->isShareAccount(*account)) continue;
            if (names.contains(account->getNameOnly())) {
                // One of the books' own accounts kept in the former home
                // currency: the same currency here.
                const std::string symbol = currencySymbol(*books, account->getCurrencyId());
                for (const auto& same : fresh->doc().allAccounts())
                    if (same->getNameOnly() == account->getNameOnly() && currencyIds.contains(symbol) &&
                        same->getCurrencyId() != std::optional<long>(currencyIds[symbol])) {
                        arguments::AccountArguments values;
                        values.idKey = *same->getId();
                        values.name = same->getNameOnly();
                        values.currencyId = currencyIds[symbol];
                        fresh->run(12, same, &values);
                    }
                continue;
            }
            const std::string symbol = currencySymbol(*books, account->getCurrencyId());
            if (!currencyIds.contains(symbol)) continue;
            const long kind = account->isProperty() ? 1 : account->isDebt() ? 2 : 3;
            arguments::AccountArguments values(std::nullopt, account->getNameOnly(), std::nullopt, kind,
                                               currencyIds[symbol], std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, std::nullopt, std::nullopt);
            fresh->run(13, nullptr, &values);
        }
        // The settings name the same accounts here: an account the settings
        // book on keeps its kind, and the books may have moved one that no
        // setting names any more.
        if (auto settings = books->doc().mPreference())
            for (const book_settings::Setting& setting : book_settings::all()) {
                const std::string name = setting.name;
                if ((name.find("Accnt") == std::string::npos && name.find("Account") == std::string::npos) ||
                    name.find("AccountType") != std::string::npos)
                    continue;
                for (const auto& account : books->doc().allAccounts())
                    if (account->getId() == std::optional<long>(setting.read(*settings)))
                        for (const auto& same : fresh->doc().allAccounts())
                            if (same->getNameOnly() == account->getNameOnly())
                                fresh->setting(setting.name, *same->getId());
            }
        // One of the books' own accounts moved to another kind: the same
        // move here.
        for (const auto& account : books->doc().allAccounts()) {
            if (books->isShareAccount(*account) || !(account->isProperty() || account->isDebt())) continue;
            for (const auto& same : fresh->doc().allAccounts())
                if (same->getNameOnly() == account->getNameOnly() &&
                    (same->isProperty() != account->isProperty() || same->isDebt() != account->isDebt())) {
                    arguments::CDragAndDropRelocationArgument move;
                    move.idDroppedObject = *same->getId();
                    move.droppedObjectType = type::kAccount;
                    move.idReceivingObject = account->isProperty() ? 1 : 2;
                    move.receivingObjectType = type::kAccountType;
                    fresh->run(30, nullptr, &move);
                }
        }
        std::set<std::string> categoryNames;
        for (CExpenseType* category : fresh->categories()) categoryNames.insert(category->Get_StringrefName());
        for (CExpenseType* category : books->categories()) {
            if (categoryNames.contains(category->Get_StringrefName())) continue;
            arguments::CategoryParameters values;
            values.name = category->Get_StringrefName();
            values.mMasterTypeId = category->Get_mMasterType();
            values.mParentId = category->Get_mMasterType() == group_kind::kIncome ? 0 : 1;
            fresh->run(15, nullptr, &values);
        }
        settle();

        std::map<std::string, std::string> expected;
        bool anything = false;
        for (const auto& account : books->moneyAccounts()) anything = anything || account->hasTransactions();
        StatementImport& import = fresh->doc().statementImport();
        if (!import.importFile(file, StatementKind::QIF))
            return std::string(anything ? "the QIF file was not read\n" : "");
        import.doActualImport();
        settle();

        std::map<std::string, std::string> read;
        for (const auto& account : books->moneyAccounts())
            expected[account->getNameOnly()] = money(account->getBalance());
        for (const auto& account : fresh->moneyAccounts())
            if (expected.contains(account->getNameOnly())) read[account->getNameOnly()] = money(account->getBalance());
        // What an account's own lines give in its currency, to the fraction
        // of a cent where they hold one (which a file of cents cannot
        // carry): where the books' balance is not that, the books disagree
        // with themselves.
        // What the transaction moves on the account of that name, in the
        // account's own currency.
        auto movedOn = [](CTransaction* transaction, const std::string& name) {
            double moved = 0.0;
            for (const auto& [list, debit] : {std::pair{transaction->GetDebitList(), true},
                                              std::pair{transaction->GetCreditList(), false}})
                for (CDebit* line : objectsOf<CDebit>(list)) {
                    CNonVisual* object = line->Get_mAccountPtr();
                    auto* account =
                        object && object->Get_ObjectType() == type::kAccount ? static_cast<CAccount*>(object) : nullptr;
                    if (!account || account->Get_StringRefNameOnly() != name) continue;
                    const double amount = account->LineAmountInOwnCurrency(*line);
                    moved += debit == account->thisIsADebtAccount() ? amount : -amount;
                }
            return moved;
        };
        auto linesGive = [&](const std::string& name) {
            double total = 0.0;
            for (CTransaction* transaction : objectsOf<CTransaction>(books->root().mTransactionList.get()))
                total += movedOn(transaction, name);
            if (std::fabs(total * 100.0 - std::round(total * 100.0)) < 1e-6) return money(total);
            char text[64];
            std::snprintf(text, sizeof text, "%.4f", total);
            return std::string(text);
        };
        // What QIF carries of an account: each line's date, amount in the
        // account's currency to the cent, and name (the import capitalizes
        // names: compared in lower case).
        auto lowered = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            return text;
        };
        // A register carries what a transaction moves on the account as one
        // amount: lines of one transaction on the same account (a payment
        // from the supplier's payable account to itself) count as their sum.
        auto linesOf = [&lowered, &movedOn](Books& of, const std::string& name) {
            std::multiset<std::string> out;
            for (CTransaction* transaction : objectsOf<CTransaction>(of.root().mTransactionList.get())) {
                const double net = movedOn(transaction, name);
                // A line of nothing has nothing to carry.
                if (money(net) == "0.00") continue;
                out.insert(std::to_string(transaction->Get_mDate()) + " " + money(net) + " \"" +
                           lowered(transaction->Get_StringrefName()) + "\"");
            }
            return out;
        };
        std::map<std::string, std::multiset<std::string>> lines;
        for (const auto& account : books->moneyAccounts())
            lines[account->getNameOnly()] = linesOf(*books, account->getNameOnly());
        std::string out;
        for (const auto& [name, balance] : expected)
            if (const std::string given = linesGive(name); given != balance)
                out += "  " + name + ": " + balance + " in the books, its lines give " + given + "\n";
        for (const auto& [name, balance] : expected)
            if (read[name] != balance) out += "  " + name + ": " + balance + " in the books, " + read[name] + " imported\n";
        for (const auto& account : fresh->moneyAccounts()) {
            const std::string name = account->getNameOnly();
            if (!lines.contains(name)) continue;
            const std::multiset<std::string> imported = linesOf(*fresh, name);
            std::string missing;
            std::string extra;
            for (const std::string& line : lines[name])
                if (lines[name].count(line) > imported.count(line) && missing.find(line) == std::string::npos)
                    missing += " " + line;
            for (const std::string& line : imported)
                if (imported.count(line) > lines[name].count(line) && extra.find(line) == std::string::npos)
                    extra += " " + line;
            if (!missing.empty() || !extra.empty())
                out += "  " + name + ": lines not imported:" + missing + "; lines imported but not booked:" + extra + "\n";
        }
        if (!out.empty())
            for (const auto& line : import.mImportedTransactionArray())
            if (auto pending = std::dynamic_pointer_cast<CImpTItem>(line))
                out += "  not booked: \"" + pending->mTitle() + "\" " + money(pending->mAmount()) + ": " +
                       pending->mRemark() + "\n";
        out += freshImportFaults(*books, file);
        // The books the file was written from hold what the steps booked, and
        // their invoices what their payments settled, as the file tells it.
        out += ledgerCheck(books->ledger(), *books, "the books exported to QIF");
        out += books->invoiceFaultsAfterARoundTrip(books->invoicesKnown(), "the books exported to QIF");
        // RANDOM_BOOKS_SHOW_QIF shows the file beside a wrong balance.
        if (!out.empty() && std::getenv("RANDOM_BOOKS_SHOW_QIF")) {
            out += booked(*books);
            std::ifstream written(file, std::ios::binary);
            out += std::string(std::istreambuf_iterator<char>(written), {});
        }
        return out;
    });
}

TEST_P(RandomBooksTest, EverySheetOpenedToModifyAndOkayedUnchangedChangesNothing)
{
    checkEverySeed([&](const std::vector<Step>& steps) {
        std::unique_ptr<Books> books = build(steps);
        OpenDocument& open = books->open();
        MyDocument& doc = books->doc();
        CNonVisualDataItemController& registry = doc.dataItemController();
        auto sheet = [&](long action) {
            SheetParameters parameters;
            parameters.set(sheet_key::kDocument, static_cast<SheetDocument*>(&open));
            parameters.set(sheet_key::kDialogAction, action);
            return parameters;
        };
        std::string out;
        // The refusal a sheet okayed unchanged met, by its message: counted
        // where the books' rules call for it, a fault everywhere else.
        std::string refused;
        // A refusal as designed comes before the sheet checks the contents:
        // `asTheSheetChecks` checks them as the sheet would without it, and
        // contents it refuses are a fault the refusal hid.
        auto okayed = [&](const std::string& kind, const std::function<bool()>& check,
                          const std::function<bool()>& asTheSheetChecks = nullptr) {
            ++sheetsOpenedTallies()[kind];
            environment.alerts().clear();
            if (check()) return true;
            const std::vector<long> told = environment.alerts().numbers();
            const long message = told.empty() ? 0 : told.back();
            if (!isDesignedRefusal(kind, message)) {
                refused = kind + " sheet refused its unchanged contents with message " + std::to_string(message);
                return false;
            }
            ++sheetRefusalTallies()[kind][message];
            environment.alerts().clear();
            if (asTheSheetChecks && !asTheSheetChecks()) {
                const std::vector<long> said = environment.alerts().numbers();
                refused = kind + " sheet refused its unchanged contents as designed with message " +
                          std::to_string(message) + ", and they fail the sheet's own check with message " +
                          std::to_string(said.empty() ? 0 : said.back());
            }
            return false;
        };
        Figures before = figuresOf(*books);
        auto after = [&](const std::string& what) {
            if (!refused.empty()) out += "  " + what + ": the " + refused + "\n";
            refused.clear();
            settle();
            Figures now = figuresOf(*books);
            const std::string changed = differences(before, now);
            if (!changed.empty()) out += what + " changed:\n" + changed;
            before = std::move(now);
        };
        for (CAccount* account : books->accounts()) {
            SheetParameters parameters = sheet(kActionModify);
            parameters.set(sheet_key::kAccountToModify, books->accountItem(account));
            AccountSheetLogic logic;
            logic.initialize(parameters);
            if (okayed("account", [&] { return logic.checkContents(); })) logic.dialogClosed(1, parameters);
            after("the sheet of account " + account->Get_StringRefNameOnly());
        }
        for (CExpenseType* category : books->categories()) {
            SheetParameters parameters = sheet(kActionModify);
            parameters.set(sheet_key::kExpenseTypeToModify, registry.categoryItemForCategory(category));
            CategorySheetLogic logic;
            logic.initialize(parameters);
            if (okayed("category", [&] { return logic.checkContents(); })) logic.dialogClosed(1, parameters);
            after("the sheet of category " + category->Get_StringrefName());
        }
        for (CMasterExpenseType* group : books->groups()) {
            SheetParameters parameters = sheet(kActionModify);
            parameters.set(sheet_key::kMasterExpenseTypeToModify, registry.categoryTypeItemForCategoryType(group));
            CategoryGroupSheetLogic logic;
            logic.initialize(parameters);
            if (okayed("category group", [&] { return logic.checkContents(); })) logic.dialogClosed(1, parameters);
            after("the sheet of category group " + group->Get_StringrefName());
        }
        for (CNonVisual* type : books->accountTypes()) {
            SheetParameters parameters = sheet(kActionModify);
            parameters.set(sheet_key::kAccountTypeToModify, registry.accountTypeItemForAccountType(type));
            AccountTypeSheetLogic logic;
            logic.initialize(parameters);
            if (okayed("account type", [&] { return logic.checkContents(); })) logic.dialogClosed(1, parameters);
            after("the sheet of account type " + type->Get_StringrefName());
        }
        for (bool share : {false, true}) {
            std::vector<std::shared_ptr<CCurRItem>> list = share ? doc.mShareArray() : doc.mCurrencyArray();
            for (const auto& currency : list) {
                SheetParameters parameters = sheet(kActionModify);
                parameters.set(sheet_key::kCurrencyToModify, currency);
                if (auto home = doc.getHomeCurrency(); home && home->getId()) parameters.set(sheet_key::kCurrencyId, static_cast<long>(*home->getId()));
                CurrencySheetLogic logic(share);
                logic.initialize(parameters);
                if (okayed(share ? "share" : "currency", [&] { return logic.checkContents(); }))
                    logic.dialogClosed(1, parameters);
                after("the sheet of " + std::string(share ? "share " : "currency ") + currency->mShortName());
            }
        }
        for (const auto& owner : std::vector<std::shared_ptr<CAcoWItem>>(doc.mOwnerArray())) {
            SheetParameters parameters = sheet(kActionModify);
            parameters.set(sheet_key::kOwnerToModify, owner);
            OwnerSheetLogic logic;
            logic.initialize(parameters);
            if (okayed("owner", [&] { return logic.checkContents(false, false); }))
                logic.dialogClosed(1, parameters, false, false);
            after("the sheet of owner " + owner->getName());
        }
        // Invoices and credit notes through the invoice sheet, opened from
        // their owner as the owners page opens it.
        for (bool customer : {true, false}) {
            std::vector<std::pair<std::shared_ptr<CAcoWItem>, std::shared_ptr<CTrnSItem>>> invoices;
            for (const auto& owner : customer ? doc.customerArray() : doc.supplierArray())
                if (auto lines = customer ? owner->customerInvoiceArray() : owner->supplierInvoiceArray())
                    for (const auto& line : *lines)
                        if (auto invoice = line->parentTransaction();
                            invoice && (invoice->mTransactionType() == 4 || invoice->mTransactionType() == 5) &&
                            std::find_if(invoices.begin(), invoices.end(), [&](const auto& seen) {
                                return seen.second == invoice;
                            }) == invoices.end())
                            invoices.emplace_back(owner, invoice);
            for (const auto& [owner, invoice] : invoices) {
                if (!invoice->getSourceItem()) continue;
                business::AccountsReceivableInvoiceDialogController logic;
                logic.initializeFor({&doc, customer, owner, invoice});
                const std::string name = invoice->getName();
                const bool creditNote = invoice->mTransactionType() == (customer ? 4 : 5) &&
                                        invoice->mTotalAmount().value_or(0.0) < 0.0;
                const std::string kind = std::string(customer ? "customer " : "supplier ") +
                                         (creditNote ? "credit note" : "invoice");
                if (okayed(kind, [&] { return logic.checkContents(); }))
                    doc.commandExecutor().executeCommand(customer ? 39 : 42, invoice, logic.returnArguments());
                after("the invoice sheet of " + name);
            }
        }
        for (const auto& rate : std::vector<std::shared_ptr<business::GXVATRate>>(books->businessArrays().VATRateArray)) {
            business::VATRateSheetContext context;
            context.document = &doc;
            context.newObject = false;
            context.objectToModify = rate;
            context.arguments = std::shared_ptr<arguments::VATRateArguments>(rate->getAsArguments());
            business::CVATRateDialog logic;
            logic.initializeFor(context);
            if (okayed("VAT rate", [&] { return logic.checkContents(); }))
                doc.commandExecutor().executeCommand(34, rate, *context.arguments);
            after("the sheet of VAT rate " + rate->name().value_or(""));
        }
        for (const auto& budget : std::vector<std::shared_ptr<CBuDhItem>>(doc.mBudgetArray())) {
            if (!budget->getSourceItem()) continue;
            BudgetSheetContext context;
            context.document = &doc;
            context.header = budget;
            CModifyBudgetController logic;
            logic.initialize(context);
            if (okayed("budget", [&] { return logic.checkContents(); }))
                doc.commandExecutor().executeCommand(5, budget, CommandArgument(context.methodParam.get()));
            after("the sheet of budget " + budget->getName());
            // Each line's month sheet, as the budget page opens it: for a
            // month the line has cross-references in.
            std::vector<std::pair<std::shared_ptr<CBuDdItem>, std::string>> lines;
            for (CAccount* account : books->accounts())
                if (auto line = budget->getDetailForType(type::kAccount, account->Get_Id()))
                    lines.emplace_back(line, account->Get_StringRefNameOnly());
            for (CExpenseType* category : books->categories())
                if (auto line = budget->getDetailForType(type::kExpenseType, category->Get_Id()))
                    lines.emplace_back(line, category->Get_StringrefName());
            for (const auto& [line, name] : lines)
                for (int month = 0; month < 12; ++month) {
                    if (!line->getSourceItem() || line->xRefForPeriod(month).empty()) continue;
                    BudgetSheetContext lineContext;
                    lineContext.document = &doc;
                    lineContext.header = budget;
                    lineContext.detail = line;
                    lineContext.month = month;
                    CModifyBudgetDetailController lineSheet;
                    lineSheet.initialize(lineContext);
                    if (okayed("budget month", [&] { return lineSheet.checkContents(); }))
                        doc.commandExecutor().executeCommand(0, line, CommandArgument(lineContext.methodParam.get()));
                    after("the month " + std::to_string(month + 1) + " sheet of " + name + " in budget " +
                          budget->getName());
                }
        }
        std::vector<std::shared_ptr<CTrnSItem>> transactions;
        for (const auto& item : doc.mTransactionArray())
            if (item->getSourceItem() && item->mTransactionType() != 4 && item->mTransactionType() != 5)
                transactions.push_back(item);
        for (const auto& transaction : transactions) {
            if (!transaction->getSourceItem()) continue;
            SheetParameters parameters;
            parameters.set(transaction_sheet_key::kDocument, static_cast<SheetDocument*>(&open));
            parameters.set(transaction_sheet_key::kAction, static_cast<long>(kActionModify));
            parameters.set(transaction_sheet_key::kTransaction, transaction);
            TransactionEntryLogic logic;
            logic.initialize(parameters);
            const std::string name = transaction->getName();
            if (okayed("transaction", [&] { return logic.checkContents(name); },
                       [&] { return logic.temporaryTransaction()->validate(); }))
                logic.dialogClosed(1);
            after("the sheet of transaction " + name);
        }
        for (const auto& recurring : std::vector<std::shared_ptr<CRcrTItem>>(doc.mRecurringTransactionArray())) {
            SheetParameters parameters;
            parameters.set(transaction_sheet_key::kDocument, static_cast<SheetDocument*>(&open));
            parameters.set(transaction_sheet_key::kAction, static_cast<long>(kActionModify));
            parameters.set(transaction_sheet_key::kTransaction, recurring);
            TransactionEntryLogic logic(true);
            logic.initialize(parameters);
            const std::string name = recurring->getName();
            if (okayed("recurring transaction", [&] { return logic.checkContents(name); },
                       [&] { return logic.temporaryTransaction()->validate(); }))
                logic.dialogClosed(1);
            after("the sheet of recurring transaction " + name);
        }
        return out + ledgerCheck(books->ledger(), *books, "the books okayed unchanged") +
               books->invoiceFaultsAfterARoundTrip(books->invoicesKnown(), "the books okayed unchanged");
    });
}

INSTANTIATE_TEST_SUITE_P(Parts, RandomBooksTest, ::testing::Range(0, kShards));

// Each part draws too few steps to judge whether a kind is ever drawn: the
// series run by default, all parts together, draw every kind.
TEST(RandomBooksSeries, TheSeriesRunByDefaultDrawEveryKindOfStep)
{
    if (chosenByHand() || std::getenv("RANDOM_BOOKS_OPS") || std::getenv("RANDOM_BOOKS_STEPS")) GTEST_SKIP();
    std::set<Op> drawn;
    for (unsigned seed : seeds())
        for (const Step& step : randomSteps(seed, stepCount())) drawn.insert(step.op);
    for (const KeptSeries& kept : keptSeries())
        for (const Step& step : kept.steps) drawn.insert(step.op);
    for (int op = 0; op < static_cast<int>(Op::kCount); ++op)
        EXPECT_TRUE(drawn.contains(static_cast<Op>(op))) << opName(static_cast<Op>(op)) << " is in no series run by default";
}

} // namespace
} // namespace ch::test
