// A run of the program stopped (a crash, a kill) while it held a kept cut,
// on the paths where the record or the books' name changed under it: the
// next run books the salary once, and where the cut went is told.

#include <QApplication>
#include <QTest>

#include <map>

#include "app/OpenDocument.h"
#include "bridge/TransactionAsBooked.h"
#include "document/CutTransactionLinks.h"
#include "document/DocumentFile.h"
#include "document/arguments/CTransactionArguments.h"
#include "kept_cut_steps.h"
#include "app/RollForwardSheet.h"
#include "ui/sheets/CommandSink.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutStoppedRunTest : public KeptCutSteps {
protected:
    // Another run of the program, reading the books at `path` as it reads
    // books, the cut taken back; `work` then runs on them and the run is
    // killed once it answered. 'c' when the cut did not come back.
    void runStoppedAfter(const std::function<char(MyDocument&)>& work, char expected)
    {
        anotherRunStopped(
            [&] {
                OpenDocument& other = *new OpenDocument(dispatcher, false);
                if (!readFromFile(other.document(), booksPath.toStdString()).ok()) return 'r';
                if (!other.document().waitingCut()) return 'c';
                return work(other.document());
            },
            expected);
    }

    // Pasted back as the transaction sheet's OK books the cut.
    static bool pastedBack(MyDocument& books)
    {
        arguments::CTransactionArguments arguments;
        arguments.mTransactionDictionary = transactionDictionaryAsBooked(*books.waitingCut());
        arguments.mTransactionDictionary->set(std::string(transaction_key::kCutPastedBack), 1L);
        books.commandExecutor().executeCommand(command::kNewTransaction, nullptr, &arguments);
        return books.waitingCut() == nullptr;
    }

    static RollForwardSheet* replaySheet()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* sheet = qobject_cast<RollForwardSheet*>(widget); sheet && sheet->isVisible()) return sheet;
        return nullptr;
    }

    // The salary's books, cut and saved, closed.
    void cutTheSalaryAndClose()
    {
        cutTheSalaryAndSave();
        ASSERT_FALSE(HasFatalFailure());
        closeBooks();
    }

};

// The record damaged while a run held the cut, the salary pasted back, the
// run stopped: opened again, the damaged record is told (587) and set
// aside, and the journal's replay books the salary; saved, it is there
// once and nothing waits.
TEST_F(KeptCutStoppedRunTest, PastedBackOverADamagedRecordAndStoppedTheReplayBooksTheSalaryOnce)
{
    cutTheSalaryAndClose();
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path record = theRecord();
    ASSERT_FALSE(record.empty());
    runStoppedAfter(
        [&](MyDocument& books) {
            damage(record);
            return pastedBack(books) ? 'p' : 'n';
        },
        'p');
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(openBooks(booksPath), std::vector<long>{587});
    QTRY_VERIFY(replaySheet() != nullptr);
    click(*replaySheet(), "replayButton");
    settle();
    EXPECT_EQ(transactionsNamed("Salary"), 1);
    EXPECT_EQ(figures(), withTheSalary);
    EXPECT_EQ(books().waitingCut(), nullptr);
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    closeBooks();
    EXPECT_TRUE(openBooks(booksPath).empty());
    EXPECT_EQ(figures(), withTheSalary);
    EXPECT_FALSE(pasteEnabled());
}

// Saved under another name with the cut waiting (as they were, or changed
// first), the run stopped: both files opened after, in either order; the
// salary goes to one of them (the new file when it was changed), and the
// other is told where (618) and offers no Paste.
TEST_F(KeptCutStoppedRunTest, SavedAsWithTheCutWaitingAndStoppedOneFileTakesTheCut)
{
    struct Case {
        const char* what;
        bool changedFirst;
        bool otherFirst;
    };
    const Case cases[] = {
        {"as they were, the original first", false, false},
        {"as they were, the new file first", false, true},
        {"changed, the original first", true, false},
        {"changed, the new file first", true, true},
    };
    int made = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QString name = QStringLiteral("Books %1").arg(made++);
        makeBooksWithASalary(name + ".books");
        ASSERT_FALSE(HasFatalFailure());
        const QString original = booksPath;
        // Each case its own states: the books differ by a transaction.
        bookTransaction(books(), 2, 4, 2, 1.0 + made, "Stamp", 20250901);
        choose(localizedText("SAVEDOCUMENTMENUITEM"));
        cutAndSave("Salary");
        ASSERT_FALSE(HasFatalFailure());
        closeBooks();
        const QString other = folder.filePath(name + " other.books");
        runStoppedAfter(
            [&](MyDocument& books) {
                if (each.changedFirst) bookTransaction(books, 2, 4, 2, 7.0, "Tip", 20250906);
                return saveDocumentAs(books, other.toStdString()).ok() && books.waitingCut() ? 's' : 'n';
            },
            's');
        ASSERT_FALSE(HasFatalFailure());

        const QString first = each.otherFirst ? other : original;
        const QString second = each.otherFirst ? original : other;
        // Saved past the state, the note of where it went stays beside it
        // and only the new file has the cut.
        std::map<QString, std::vector<long>> told;
        std::map<QString, std::string> text;
        for (const QString& path : {first, second}) {
            told[path] = path == first ? openBooks(path) : openBesides(*windowOf(first), path);
            text[path] = toldText(618);
            ASSERT_NE(windowOf(path), nullptr);
        }
        const bool originalTook = pasteEnabled(*windowOf(original));
        const QString taker = originalTook ? original : other;
        const QString toldOne = originalTook ? other : original;
        if (each.changedFirst) EXPECT_EQ(taker, other);
        EXPECT_FALSE(pasteEnabled(*windowOf(toldOne)));
        EXPECT_TRUE(told[taker].empty());
        EXPECT_EQ(told[toldOne], std::vector<long>{618});
        EXPECT_NE(text[toldOne].find("\u201C" + taker.toStdString() + "\u201D took it"), std::string::npos)
            << text[toldOne];
        for (const QString& path : {second, first}) {
            chooseIn(*windowOf(path), localizedText("CLOSEDOCUMENTMENUITEM"));
            answerCloseQuestion();
        }
        ASSERT_TRUE(controller.windows().empty());
    }
}

} // namespace
} // namespace ch
