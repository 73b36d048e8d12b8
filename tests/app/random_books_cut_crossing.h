#pragma once
// What a person does with the books while a cut waits for its Paste, beyond
// the books' own steps: File > Save, File > Close in the program's window,
// and Open; a crash and the journal made again, before a save, and after a
// save made by a process then killed; File > Quit answered Cancel;
// the file replaced by its copy from before the Cut, or changed by another
// program, while the books are closed; a Copy or another Cut in its place.
// After each the cut is pasted back once, or the person was told that it
// will not be: never twice, never lost untold. Included by
// random_books_steps.h after the class Books.

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fork_alone.h"
#include "app/DocumentController.h"
#include "app/DocumentWindow.h"
#include "ui/DocumentWindowFrame.h"
#include "document/arguments/CategoryParameters.h"
#include "platform/core/user_defaults.h"
#include "platform/gui/localized_text.h"

namespace ch::test {
namespace {

// What the books tell of a cut kept for them: kept for another state of
// their file (583), unreadable (587), not kept at a save (588); and the
// question a Copy or a Cut asks when a cut waits (584).
constexpr long kCutKeptForAnotherState = 583;
constexpr long kKeptCutCannotBeRead = 587;
constexpr long kCutCouldNotBeKept = 588;
constexpr long kReplaceTheWaitingCut = 584;

Books::Crossing Books::crossingDrawn(unsigned pick)
{
    static const Crossing drawn[] = {Crossing::None,
                                     Crossing::SaveCloseOpen,
                                     Crossing::SaveCloseOpen,
                                     Crossing::CrashBeforeASave,
                                     Crossing::CrashAfterASave,
                                     Crossing::QuitAnsweredCancel,
                                     Crossing::ReplacedByACopyFromBefore,
                                     Crossing::ChangedByAnotherProgram,
                                     Crossing::CopyInItsPlace,
                                     Crossing::AnotherCut};
    return drawn[pick % std::size(drawn)];
}

const char* Books::crossingName(Crossing crossing)
{
    switch (crossing) {
    case Crossing::None: return "nothing";
    case Crossing::SaveCloseOpen: return "save, close and open";
    case Crossing::CrashBeforeASave: return "a crash before a save, made again";
    case Crossing::CrashAfterASave: return "a crash after a save, made again";
    case Crossing::QuitAnsweredCancel: return "Quit answered Cancel";
    case Crossing::ReplacedByACopyFromBefore: return "the file replaced by its copy from before the Cut";
    case Crossing::ChangedByAnotherProgram: return "the file changed by another program";
    case Crossing::CopyInItsPlace: return "a Copy in its place";
    case Crossing::AnotherCut: return "another Cut, answered Cancel";
    }
    return "?";
}

bool Books::saveTheBooks(const std::string& failed)
{
    // File > Save where the books have a file; Save As the first time.
    mPath = doc().fileName().empty() ? mJournalFolder + "/Random.books" : doc().fileName();
    AnswersAsAPerson::shown().clear();
    // Saved, the books count their edits afresh too.
    ++mOpenings;
    const FileOutcome saved = saveDocumentAs(doc(), mPath);
    if (!saved.ok()) {
        mLedger.faults.push_back(failed + ": File > Save failed with " + std::to_string(saved.error));
        return false;
    }
    for (long told : AnswersAsAPerson::shown())
        if (told == kCutCouldNotBeKept || told == kKeptCutCannotBeRead)
            mLedger.faults.push_back(failed + ": File > Save told " + std::to_string(told));
    return true;
}

bool Books::closeAndOpen(const std::string& failed)
{
    // The lock goes with the books, as when the window closes or the
    // program dies.
    mOpen.reset();
    mOpen = std::make_unique<OpenDocument>(mDispatcher, false);
    doc().setUntitledJournalFolder(mJournalFolder);
    ++mOpenings;
    AnswersAsAPerson::shown().clear();
    const FileOutcome outcome = readFromFile(doc(), mPath);
    if (auto* manual = dynamic_cast<ManualDispatcher*>(&mDispatcher)) manual->advance(std::chrono::milliseconds(200));
    if (!outcome.ok()) {
        mLedger.faults.push_back(failed + ": the books did not open again: error " + std::to_string(outcome.error));
        return false;
    }
    for (const std::string& line : doc().commandExecutor().lastReplayReport())
        mLedger.faults.push_back(failed + ": not made again: " + line);
    return true;
}

bool Books::quitAnsweredCancel(const std::string& failed)
{
    // The books in the program's window: closed here, opened there.
    mOpen.reset();
    std::string why;
    {
        DocumentController controller(UserDefaults::standard(), mDispatcher);
        controller.setUntitledJournalFolder(mJournalFolder);
        if (!controller.openDocumentFile(mPath) || controller.windows().size() != 1) {
            why = "the books did not open in a window";
        } else {
            controller.quit();
            QMessageBox* box = controller.openQuestion();
            if (!box || box->objectName() != QLatin1String("cutLostAtQuitQuestion")) {
                why = "Quit asked nothing about the cut waiting";
            } else {
                box->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
                QCoreApplication::processEvents();
                if (controller.windows().size() != 1) why = "Quit answered Cancel closed the books";
                else if (!controller.windows().front()->document().waitingCut())
                    why = "Quit answered Cancel let the cut go";
            }
            if (!controller.windows().empty()) {
                controller.close(*controller.windows().front());
                if (QMessageBox* asked = controller.openQuestion()) {
                    why += (why.empty() ? "" : "; ") + std::string("closing the books unchanged asked: ") +
                           asked->text().toStdString();
                    controller.discard(*controller.windows().front());
                }
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!why.empty()) mLedger.faults.push_back(failed + ": " + why);
    return closeAndOpen(failed);
}

bool Books::closeInTheWindow(const std::string& failed)
{
    // The saved books in the program's window, closed there as a person
    // closes them: File > Close, by its title.
    mOpen.reset();
    std::string why;
    {
        DocumentController controller(UserDefaults::standard(), mDispatcher);
        controller.setUntitledJournalFolder(mJournalFolder);
        if (!controller.openDocumentFile(mPath) || controller.windows().size() != 1) {
            why = "the books did not open in a window";
        } else {
            DocumentWindow& window = *controller.windows().front();
            if (!window.document().waitingCut()) why = "the books opened in a window without the cut waiting";
            QMenuBar* bar = window.frame() ? window.frame()->menuBar() : nullptr;
            QMenu* file = bar ? bar->findChild<QMenu*>(QStringLiteral("FILEMENU")) : nullptr;
            QAction* close = nullptr;
            if (file) {
                emit file->aboutToShow();
                for (QAction* action : file->actions())
                    if (action->text() == localizedText("CLOSEDOCUMENTMENUITEM")) close = action;
            }
            if (!close || !close->isEnabled()) {
                why += (why.empty() ? "" : "; ") + std::string("the window's File menu offers no Close");
                controller.discard(window);
            } else {
                close->trigger();
                QCoreApplication::processEvents();
                // Saved, they close without a question.
                if (QMessageBox* asked = controller.openQuestion()) {
                    why += (why.empty() ? "" : "; ") + std::string("closing the saved books asked: ") +
                           asked->text().toStdString();
                    if (!controller.windows().empty()) controller.discard(*controller.windows().front());
                } else if (!controller.windows().empty()) {
                    why += (why.empty() ? "" : "; ") + std::string("File > Close left the window open");
                    controller.discard(*controller.windows().front());
                }
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!why.empty()) mLedger.faults.push_back(failed + ": " + why);
    return closeAndOpen(failed);
}

bool Books::savedInAChildKilled(const std::string& failed)
{
    // Another process holds the books with the cut waiting, saves them and
    // is killed: what it left on the disk is all there is. This one lets
    // its own copy of the books go unsaved.
    int told[2];
    if (pipe(told) != 0) {
        mLedger.faults.push_back(failed + ": no pipe to the child");
        return false;
    }
    const pid_t child = forkAlone();
    if (child < 0) {
        close(told[0]);
        close(told[1]);
        mLedger.faults.push_back(failed + ": no child process");
        return false;
    }
    if (child == 0) {
        close(told[0]);
        const bool saved = saveTheBooks(failed);
        std::string said = saved ? "k" : "f";
        for (const std::string& fault : mLedger.faults) said += fault + "\n";
        if (write(told[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) _exit(2);
        close(told[1]);
        for (;;) pause();
    }
    close(told[1]);
    pollfd ready{told[0], POLLIN, 0};
    std::string said;
    if (poll(&ready, 1, 300000) == 1) {
        char buffer[4096];
        // The whole answer comes in one write; a fault or two at most.
        const ssize_t got = read(told[0], buffer, sizeof buffer);
        if (got > 0) said.assign(buffer, static_cast<std::size_t>(got));
    }
    close(told[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (said.empty()) {
        mLedger.faults.push_back(failed + ": the child saving the books did not answer");
        return false;
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        mLedger.faults.push_back(failed + ": the child saving the books was not killed");
        return false;
    }
    // Its faults are this series' faults; the file is where the child put it.
    const std::string faults = said.substr(1);
    for (std::size_t at = 0; at < faults.size();) {
        const std::size_t end = faults.find('\n', at);
        const std::string line = faults.substr(at, end - at);
        if (std::find(mLedger.faults.begin(), mLedger.faults.end(), line) == mLedger.faults.end())
            mLedger.faults.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    mPath = doc().fileName().empty() ? mJournalFolder + "/Random.books" : doc().fileName();
    ++mOpenings;
    return said.front() == 'k' && closeAndOpen(failed);
}

Books::Crossed Books::crossTheCut(Crossing crossing, const Step& step, const std::string& name, ObjectIdT cutId,
                                  const std::string& olderCopy, const Ledger& kept, const std::string& before,
                                  bool isTemplate)
{
    ++ledgerReach().crossings[crossingName(crossing)];
    Crossed out;
    out.said = crossingName(crossing);
    const std::string failed = describe({step}) + "    the cut " + name + " waiting, " + out.said;
    auto told = [](long number) {
        const auto& shown = AnswersAsAPerson::shown();
        return std::find(shown.begin(), shown.end(), number) != shown.end();
    };
    // Opened again as the state the cut was kept for, the books give it
    // back, and nothing about it is told.
    auto givenBack = [&] {
        for (long number : {kCutKeptForAnotherState, kKeptCutCannotBeRead, kCutCouldNotBeKept})
            if (told(number))
                mLedger.faults.push_back(failed + ": opening the books told " + std::to_string(number));
        return true;
    };
    switch (crossing) {
    case Crossing::None: return out;
    case Crossing::SaveCloseOpen:
        out.pasteFollows = saveTheBooks(failed) && closeInTheWindow(failed) && givenBack();
        return out;
    case Crossing::CrashBeforeASave:
        // The file holds the books from before the Cut; the journal, the Cut.
        out.pasteFollows = closeAndOpen(failed) && givenBack();
        return out;
    case Crossing::CrashAfterASave:
        out.pasteFollows = savedInAChildKilled(failed) && givenBack();
        return out;
    case Crossing::QuitAnsweredCancel:
        out.pasteFollows = saveTheBooks(failed) && quitAnsweredCancel(failed) && givenBack();
        return out;
    case Crossing::ReplacedByACopyFromBefore:
    case Crossing::ChangedByAnotherProgram: {
        if (!saveTheBooks(failed)) return out;
        const bool older = crossing == Crossing::ReplacedByACopyFromBefore;
        mOpen.reset();
        // A real second process: a backup restored, or another program of
        // its own data folder that opens the books, adds a category and
        // saves them.
        const std::string otherData = mJournalFolder + "/other program";
        const pid_t child = forkAlone();
        if (child == 0) {
            if (older) {
                std::ofstream file(mPath, std::ios::binary | std::ios::trunc);
                file << olderCopy;
                file.close();
                _exit(file ? 0 : 1);
            }
            std::filesystem::create_directories(otherData);
            setenv("XDG_DATA_HOME", otherData.c_str(), 1);
            Books other(mDispatcher, otherData);
            AnswersAsAPerson person(true);
            if (!readFromFile(other.doc(), mPath).ok()) _exit(2);
            arguments::CategoryParameters category;
            // A name of its own each time: the same name again makes no
            // category, the file's bytes stay as they were, and the cut is
            // rightly given back to what is the state it was kept for.
            category.name = "Added elsewhere " + std::to_string(mOpenings);
            for (CMasterExpenseType* group : other.groups())
                if (group->Get_mMasterExpenseType() == group_kind::kExpense) {
                    category.mParentId = group->Get_Id();
                    category.mMasterTypeId = group_kind::kExpense;
                }
            if (!category.mParentId) _exit(3);
            other.doc().commandExecutor().executeCommand(15, nullptr, category);
            _exit(saveDocumentAs(other.doc(), mPath).ok() ? 0 : 4);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            mLedger.faults.push_back(failed + ": the other process failed with " + std::to_string(WEXITSTATUS(status)));
            closeAndOpen(failed);
            return out;
        }
        if (!closeAndOpen(failed)) return out;
        if (!told(kCutKeptForAnotherState))
            mLedger.faults.push_back(failed + ": opening the books told nothing (" +
                                     std::to_string(kCutKeptForAnotherState) + ") of the cut kept for another state");
        if (doc().waitingCut())
            mLedger.faults.push_back(failed + ": the cut waits again, for books that " +
                                     (older ? "hold it again" : "another program wrote"));
        // The copy from before holds it as it was: nothing to paste twice.
        std::shared_ptr<CTrnSItem> again;
        for (const auto& item : everyTransactionOf(doc()))
            if (item->getId() == std::optional<long>(cutId)) again = item;
        if (older) {
            if (!again)
                mLedger.faults.push_back(failed + ": the copy from before the Cut opened without it");
            else if (const std::string now = cutPicture(doc(), businessArrays(), *again); now != before)
                mLedger.faults.push_back(failed + ": the copy from before the Cut holds it otherwise:\n" +
                                         pictureDifference(before, now));
            std::vector<std::string> faults = std::move(mLedger.faults);
            mLedger = kept;
            mLedger.faults = std::move(faults);
        } else if (again && !isTemplate) {
            mLedger.faults.push_back(failed + ": the books another program wrote hold it again");
        }
        return out;
    }
    case Crossing::CopyInItsPlace:
    case Crossing::AnotherCut: {
        if ((step.b >> 3) % 2 && !saveTheBooks(failed)) return out;
        const bool cut = crossing == Crossing::AnotherCut;
        // The other: any transaction a person sees in the list.
        std::vector<std::shared_ptr<CTrnSItem>> others;
        for (const auto& item : doc().mTransactionArray())
            if (item->getSourceItem()) others.push_back(item);
        std::shared_ptr<CTrnSItem> other = pick(others, step.c);
        if (!other) {
            // Nothing came between: counted apart, not as the crossing.
            auto& crossings = ledgerReach().crossings;
            if (--crossings[crossingName(crossing)] == 0) crossings.erase(crossingName(crossing));
            ++crossings[std::string("nothing, no other transaction for ") + crossingName(crossing)];
            out.pasteFollows = true;
            out.said += " (no other transaction)";
            return out;
        }
        const std::string otherName = other->getName();
        // A Copy is answered OK or Cancel; another Cut Cancel, so that the
        // first still waits.
        const bool yes = !cut && (step.b >> 4) % 2;
        AnswersAsAPerson::shown().clear();
        AnswersAsAPerson::lastAsked() = 0;
        {
            AnswersAsAPerson person(yes);
            if (cut) mOpen->cutTransaction(other);
            else mOpen->copyTransaction(other);
        }
        if (AnswersAsAPerson::lastAsked() != kReplaceTheWaitingCut && !told(kReplaceTheWaitingCut))
            mLedger.faults.push_back(failed + ": " + (cut ? "the Cut" : "the Copy") + " of " + otherName +
                                     " did not ask (" + std::to_string(kReplaceTheWaitingCut) + ")");
        if (!yes) {
            if (cut && !other->getSourceItem())
                mLedger.faults.push_back(failed + ": answered Cancel, the Cut of " + otherName + " took it out");
            out.said += yes ? "" : " (Cancel)";
            out.pasteFollows = true;
            return out;
        }
        // Let go as the person agreed: the clipboard holds the copy, and
        // the books saved without the cut give it back no more.
        if (doc().waitingCut()) mLedger.faults.push_back(failed + " (OK): the cut still waits");
        if (!mPath.empty()) {
            if (saveTheBooks(failed) && closeAndOpen(failed)) {
                if (doc().waitingCut()) mLedger.faults.push_back(failed + " (OK): opened again, the books give it back");
                if (told(kCutKeptForAnotherState))
                    mLedger.faults.push_back(failed + " (OK): opened again, the books told " +
                                             std::to_string(kCutKeptForAnotherState));
            }
        }
        return out;
    }
    }
    return out;
}

void Books::pastedOnlyOnce(const std::string& failed)
{
    if (doc().waitingCut()) mLedger.faults.push_back(failed + ": pasted, the cut still waits for a Paste");
    if (mPath.empty()) return;
    if (!saveTheBooks(failed) || !closeAndOpen(failed)) return;
    if (doc().waitingCut())
        mLedger.faults.push_back(failed + ": pasted and saved, the books opened again give the cut back a second time");
}

} // namespace
} // namespace ch::test
