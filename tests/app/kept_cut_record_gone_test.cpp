// A kept cut's record deleted or changed while no books were open: the
// books' file says that a cut waited for its Paste when they were saved, so
// the books opened next tell that it is lost and what it was (622), once,
// and book nothing in its place. Books saved with no cut waiting (pasted
// back, let go, the Cut cancelled) say nothing of one, and a record this
// program let go, or books that took the cut, are no loss to tell.

#include <QFileInfo>

#include <functional>

#include "bridge/CNSNumberAmountTBridge.h"
#include "business/BusinessArchive.h"
#include "document/KeptCutOfBooks.h"
#include "document/KeptCutTaker.h"
#include "document/WaitingCutNote.h"
#include "document/app/CutsKeptThisRun.h"
#include "document/app/KeptCutSeal.h"
#include "kept_cut_steps.h"
#include "platform/core/plist.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutRecordGoneTest : public KeptCutSteps {
protected:
    ~KeptCutRecordGoneTest() override { cuts_kept_this_run::forgetAll(); }

    // Books with the salary cut and saved, then closed; the record kept for
    // them, and its bytes.
    void cutTheSalaryAndClose()
    {
        cutTheSalaryAndSave();
        ASSERT_FALSE(HasFatalFailure());
        closeBooks();
        record = theRecord();
        ASSERT_FALSE(record.empty());
        written = bytesOf(record);
    }

    // Opened: told once that the salary is lost, with its date and amount
    // and `why`; nothing booked, Paste greyed, nothing changed.
    void expectToldTheSalaryIsLost(const std::string& why)
    {
        EXPECT_EQ(openBooks(booksPath), std::vector<long>{kKeptCutLost});
        const std::string told = toldText(kKeptCutLost);
        EXPECT_NE(told.find("\u201CSalary\u201D ("), std::string::npos) << told;
        EXPECT_NE(told.find(CNSNumberAmountTBridge::NSNumberToNSString(1000.0)), std::string::npos) << told;
        EXPECT_NE(told.find(why), std::string::npos) << told;
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(transactionsNamed("Salary"), 0);
        EXPECT_EQ(figures(), withoutTheSalary);
        EXPECT_FALSE(books().isDocumentEdited());
    }

    // File > Close asking nothing.
    void closeUnasked()
    {
        choose(localizedText("CLOSEDOCUMENTMENUITEM"));
        EXPECT_EQ(controller.openQuestion(), nullptr);
        answerCloseQuestion();
        EXPECT_TRUE(controller.windows().empty());
    }

    // Opened as saved: nothing told, no cut waiting, and the figures.
    void expectOpenedUntold(const QString& path, const std::vector<std::string>& expected)
    {
        EXPECT_TRUE(openBooks(path).empty()) << ::testing::PrintToString(environment.alerts().numbers()) << " "
                                             << toldText(kKeptCutLost);
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_EQ(figures(), expected);
    }

    std::filesystem::path record;
    std::string written;
};

// Deleted while no books were open, the record alone or the folder it was
// kept in: the next opening tells the salary lost, once. A change made then
// is asked about at Close, Cancel keeping the books open as they were.
// Put back from a backup, the record brings the salary back.
TEST_F(KeptCutRecordGoneTest, ARecordDeletedBetweenTwoRunsIsToldLostOnce)
{
    cutTheSalaryAndClose();
    ASSERT_FALSE(HasFatalFailure());

    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "the folder deleted" : "the record deleted");
        if (wholeFolder) std::filesystem::remove_all(keptCutsFolder());
        else std::filesystem::remove(record);
        expectToldTheSalaryIsLost(record.string());
        bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);
        choose(localizedText("CLOSEDOCUMENTMENUITEM"));
        ASSERT_NE(controller.openQuestion(), nullptr);
        EXPECT_EQ(controller.openQuestion()->objectName(), "saveChangesQuestion");
        answerCloseQuestion("cancel");
        ASSERT_EQ(controller.windows().size(), 1u);
        EXPECT_FALSE(pasteEnabled());
        closeBooks("dontSave");
        expectOpenedUntold(booksPath, withoutTheSalary);
        closeUnasked();
        // Put back for the next round.
        std::filesystem::create_directories(keptCutsFolder());
        write(record, written);
    }

    EXPECT_TRUE(openBooks(booksPath).empty()) << toldText(kKeptCutLost);
    pasteBack();
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(figures(), withTheSalary);
}

// The record rewritten in the form records had before they carried a check
// (a property list a person can edit), naming the salary otherwise: it is
// not the cut the books were saved without, so it is told (622), set aside
// and never booked; the next opening tells nothing more.
TEST_F(KeptCutRecordGoneTest, ARecordOfAnotherCutIsToldAndNeverBooked)
{
    cutTheSalaryAndClose();
    ASSERT_FALSE(HasFatalFailure());
    std::string why;
    const std::optional<std::string> inner = unsealedKeptCut(written, why);
    ASSERT_TRUE(inner.has_value()) << why;
    ParseResult parsed = readPlist(*inner);
    ASSERT_TRUE(parsed.ok());
    Dictionary fields = *parsed.value.asDictionary();
    Dictionary transaction = *fields["Transaction"].asDictionary();
    transaction.set(std::string(transaction_key::kName), Value("Salary, twice"));
    fields.set("Transaction", Value(transaction));
    write(record, writePlist(Value(fields), PlistFormat::Binary).bytes);

    expectToldTheSalaryIsLost(record.string() + ".unreadable");
    EXPECT_EQ(transactionsNamed("Salary, twice"), 0);
    EXPECT_FALSE(std::filesystem::exists(record));
    closeUnasked();
    expectOpenedUntold(booksPath, withoutTheSalary);
}

// Books saved with no cut waiting, and records this program let go: each
// opened after every record is deleted tells nothing. The salary pasted
// back before the save; the Cut's question answered Cancel; the cut let go
// for a Copy (its question answered Cancel first, then OK), then a change
// reverted (File > Revert to Saved); pasted back and saved over the state
// kept for, whose backup is opened; saved under another name and pasted
// back there, or pasted back and then saved under another name, the file it
// came from told where it went (618).
TEST_F(KeptCutRecordGoneTest, NoCutWaitingOrOneLetGoLeavesNothingToTell)
{
    struct Case {
        const char* what;
        std::function<void()> afterSave; // the salary cut and saved first when given
        std::function<void()> instead;   // else this, then File > Save if it changed anything
        std::vector<long> toldAtOpening;
        bool salaryBooked;
    };
    QString opened;
    const Case cases[] = {
        {"pasted back before the save", nullptr,
         [&] {
             cut("Salary");
             pasteBack();
         },
         {}, true},
        {"the Cut cancelled", nullptr, [&] { cut("Salary", false); }, {}, true},
        {"let go for a Copy, then reverted",
         [&] {
             selectTransaction("Bonus");
             environment.alerts().scriptAnswer(AlertAnswer::Default);
             choose(localizedText("COPYMENUITEM"));
             ASSERT_NE(books().waitingCut(), nullptr);
             selectTransaction("Bonus");
             environment.alerts().scriptAnswer(AlertAnswer::Alternate);
             choose(localizedText("COPYMENUITEM"));
             ASSERT_EQ(books().waitingCut(), nullptr);
             bookTransaction(books(), 2, 4, 2, 7.0, "Tip", 20250906);
             environment.alerts().clear();
             choose(localizedText("REVERTDOCUMENTMENUITEM"));
             answerCloseQuestion("revert");
             EXPECT_TRUE(environment.alerts().numbers().empty()) << toldText(kKeptCutLost);
             EXPECT_EQ(transactionsNamed("Tip"), 0);
             EXPECT_FALSE(pasteEnabled());
         },
         nullptr, {}, false},
        {"pasted back and saved, the backup opened",
         [&] {
             pasteBack();
             choose(localizedText("SAVEDOCUMENTMENUITEM"));
             opened = booksPath + "~";
         },
         nullptr, {}, false},
        {"saved under another name and pasted back there",
         [&] {
             const QString original = booksPath;
             booksPath = folder.filePath("Other " + QFileInfo(original).fileName());
             choose(localizedText("SAVEASDOCUMENTMENUITEM"));
             pasteBack();
             choose(localizedText("SAVEDOCUMENTMENUITEM"));
             opened = original;
         },
         nullptr, {kKeptCutTakenElsewhere}, false},
        {"pasted back, then saved under another name",
         [&] {
             pasteBack();
             const QString original = booksPath;
             booksPath = folder.filePath("Other " + QFileInfo(original).fileName());
             choose(localizedText("SAVEASDOCUMENTMENUITEM"));
             opened = original;
         },
         nullptr, {kKeptCutTakenElsewhere}, false},
    };
    int made = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        makeBooksWithASalary(QStringLiteral("Books %1.books").arg(made++));
        ASSERT_FALSE(HasFatalFailure());
        // Each case its own states: the books differ by a transaction.
        bookTransaction(books(), 2, 4, 2, 1.0 + made, "Stamp", 20250901);
        choose(localizedText("SAVEDOCUMENTMENUITEM"));
        opened = booksPath;
        if (each.afterSave) {
            cutAndSave("Salary");
            ASSERT_FALSE(HasFatalFailure());
            each.afterSave();
        } else {
            each.instead();
            if (books().isDocumentEdited()) choose(localizedText("SAVEDOCUMENTMENUITEM"));
        }
        ASSERT_FALSE(HasFatalFailure());
        closeBooks();
        std::error_code none;
        for (std::filesystem::directory_iterator entry(keptCutsFolder(), none), end; !none && entry != end;
             entry.increment(none))
            if (entry->path().extension() == ".cut") std::filesystem::remove(entry->path());

        EXPECT_EQ(openBooks(opened), each.toldAtOpening) << toldText(kKeptCutLost);
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(transactionsNamed("Salary"), each.salaryBooked ? 1 : 0);
        closeBooks();
    }
}

// The note is an entry beside the business arrays that readers of the
// business data pass by: the file of books saved with a cut waiting reads
// complete and as saved, as one saved without it does.
TEST_F(KeptCutRecordGoneTest, TheNoteLeavesTheBusinessDataReadingAsSaved)
{
    cutTheSalaryAndSave();
    ASSERT_FALSE(HasFatalFailure());
    const std::string saved = bytesOf(booksPath.toStdString());
    closeBooks();
    const std::size_t archiveAt = saved.find("bplist00");
    ASSERT_NE(archiveAt, std::string::npos);
    const business::BusinessArchiveContents read =
        business::decodeBusinessArchive(std::string_view(saved).substr(archiveAt), nullptr);
    EXPECT_TRUE(read.complete()) << read.problem;
    EXPECT_TRUE(read.matchesChecksum);
}

} // namespace
} // namespace ch
