#pragma once
// What the tests of a cut kept on the disk do as a person does: books with
// a salary saved, Edit > Cut and File > Save, File > Close and File > Open
// by their titles, Edit > Paste okayed; and what they look at: the folder
// the cuts are kept in and what was told.

#include <QAction>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/wait.h>

#include "cut_and_paste_steps.h"
#include "ui/ApplicationShell.h"

namespace ch::test {

class KeptCutSteps : public CutAndPasteSteps {
protected:
    // Saved books at `name` with the salary "Salary" of 1,000.00 from the
    // books' income account into cash, and a bonus of 42.50 beside it.
    void makeBooksWithASalary(const QString& name)
    {
        booksPath = folder.filePath(name);
        controller.makeNewDocument(false);
        settle();
        bookTransaction(books(), 2, 4, 2, 1000.0, "Salary", 20250903);
        bookTransaction(books(), 2, 4, 2, 42.5, "Bonus", 20250905);
        ASSERT_EQ(transactionsNamed("Salary"), 1);
        controller.saveAs(window());
        settle();
        ASSERT_FALSE(books().isDocumentEdited());
    }

    // Edit > Cut of the transaction, then File > Save: the books keep it.
    void cutAndSave(const std::string& name)
    {
        cut(name);
        choose(localizedText("SAVEDOCUMENTMENUITEM"));
        ASSERT_NE(books().waitingCut(), nullptr);
        ASSERT_FALSE(books().isDocumentEdited());
    }

    // Books with a salary, their figures read; the salary cut and saved,
    // their figures read again.
    void cutTheSalaryAndSave()
    {
        makeBooksWithASalary("Accounts.books");
        ASSERT_FALSE(HasFatalFailure());
        withTheSalary = figures();
        cutAndSave("Salary");
        ASSERT_FALSE(HasFatalFailure());
        withoutTheSalary = figures();
    }

    // Edit > Paste okayed, File > Save, then File > Close and File > Open:
    // the books hold the salary once, and nothing waits to paste.
    void pasteBackSaveAndReopen()
    {
        ASSERT_NO_FATAL_FAILURE(pasteBack());
        EXPECT_EQ(figures(), withTheSalary);
        choose(localizedText("SAVEDOCUMENTMENUITEM"));
        closeBooks();
        EXPECT_TRUE(openBooks(booksPath).empty());
        EXPECT_EQ(transactionsNamed("Salary"), 1);
        EXPECT_EQ(figures(), withTheSalary);
        EXPECT_FALSE(pasteEnabled());
    }

    // Another run of the program doing `work`, killed once it answered, as
    // a crash stops it; its answer is to be `expected`.
    void anotherRunStopped(const std::function<char()>& work, char expected)
    {
        const auto [child, answer] = childThatWaits(work);
        ASSERT_GE(child, 0);
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        ASSERT_EQ(answer, expected) << "the stopped run";
    }

    // File > Close of the only window; a question it asks is answered with
    // the button named.
    void closeBooks(const char* button = "dontSave")
    {
        choose(localizedText("CLOSEDOCUMENTMENUITEM"));
        answerCloseQuestion(button);
        EXPECT_TRUE(controller.windows().empty());
    }

    // The question closing asks, if any, answered with the button named.
    void answerCloseQuestion(const char* button = "dontSave")
    {
        if (QMessageBox* box = controller.openQuestion()) {
            QPushButton* answer = box->findChild<QPushButton*>(QString::fromLatin1(button));
            if (answer) QTest::mouseClick(answer, Qt::LeftButton);
            else ADD_FAILURE() << "no " << button << " in " << box->text().toStdString();
            settle();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // File > Open of the application's window, on screen once no books
    // are, the books chosen in its panel; what was told on the way.
    std::vector<long> openBooks(const QString& path)
    {
        environment.alerts().clear();
        QMainWindow* main = shell.mainWindow();
        EXPECT_TRUE(main && main->isVisible());
        if (!main) return {};
        QAction* open = nullptr;
        for (QAction* action : main->menuBar()->findChildren<QAction*>())
            if (action->text() == localizedText("OPENDOCUMENTMENUITEM")) open = action;
        EXPECT_NE(open, nullptr);
        if (!open) return {};
        open->trigger();
        QFileDialog* panel = shell.openPanel();
        EXPECT_NE(panel, nullptr);
        if (!panel) return {};
        panel->selectFile(path);
        static_cast<QDialog*>(panel)->accept();
        settle();
        EXPECT_EQ(controller.windows().size(), 1u);
        return environment.alerts().numbers();
    }

    // Whether Edit > Paste is enabled on the transactions page of the window.
    bool pasteEnabled(DocumentWindow& in)
    {
        DocumentWindowFrame& shown = *in.frame();
        shown.showMainTab("V2");
        for (QMenu* menu : shown.menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
        for (QMenu* menu : shown.menuBar()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->text() == localizedText("PASTEMENUITEM")) return action->isEnabled();
        ADD_FAILURE() << "no Paste";
        return false;
    }
    bool pasteEnabled()
    {
        choose("TRANSBUTTON");
        return pasteEnabled(window());
    }

    // Edit > Paste okayed: the cut transaction is booked again.
    void pasteBack()
    {
        ASSERT_TRUE(pasteEnabled());
        CCreateTransactionPopupController* sheet = paste();
        ASSERT_NE(sheet, nullptr);
        ok(*sheet);
    }

    std::filesystem::path keptCutsFolder() const
    {
        return folder.filePath("data/countinghouse/Kept Cuts").toStdString();
    }

    // The one record kept in the folder; empty (and a failure) when there is
    // not exactly one.
    std::filesystem::path theRecord() const
    {
        std::vector<std::filesystem::path> records;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(keptCutsFolder(), error), end; !error && entry != end;
             entry.increment(error))
            if (entry->path().extension() == ".cut") records.push_back(entry->path());
        EXPECT_EQ(records.size(), 1u);
        return records.size() == 1 ? records.front() : std::filesystem::path();
    }

    // "Kept Cuts" and what it held gone, a plain file in its place: no
    // record can be written there.
    void takeTheFolder()
    {
        std::filesystem::remove_all(keptCutsFolder());
        std::filesystem::create_directories(keptCutsFolder().parent_path());
        write(keptCutsFolder(), "a file where the folder goes");
    }

    // A byte in the middle of the record flipped, as a damaged disk leaves it.
    static void damage(const std::filesystem::path& record)
    {
        std::string altered = bytesOf(record);
        altered[altered.size() / 2] ^= 0x20;
        write(record, altered);
    }

    static std::string bytesOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The text told with the number, as the person reads it; empty when
    // none was.
    std::string toldText(long number)
    {
        for (const RecordingAlertPresenter::Record& told : environment.alerts().records())
            if (told.alert.number == number) return told.alert.message;
        return {};
    }

    // The window of the books at the path; none where they are not open.
    DocumentWindow* windowOf(const QString& path)
    {
        for (const auto& open : controller.windows())
            if (open->document().fileName() == path.toStdString()) return open.get();
        return nullptr;
    }

    // The item of the window's menus of that title, validated, then chosen.
    void chooseIn(DocumentWindow& in, const QString& title)
    {
        for (QMenu* menu : in.frame()->menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
        for (QMenu* menu : in.frame()->menuBar()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->text() == title) {
                    ASSERT_TRUE(action->isEnabled()) << title.toStdString();
                    action->trigger();
                    settle();
                    return;
                }
        ADD_FAILURE() << "no " << title.toStdString();
    }

    // File > Open in the window of books already open, the file chosen: a
    // second window; what was told on the way.
    std::vector<long> openBesides(DocumentWindow& in, const QString& path)
    {
        environment.alerts().clear();
        booksPath = path;
        chooseIn(in, localizedText("OPENDOCUMENTMENUITEM"));
        EXPECT_NE(windowOf(path), nullptr);
        return environment.alerts().numbers();
    }

    std::vector<std::string> withTheSalary;
    std::vector<std::string> withoutTheSalary;
};

} // namespace ch::test
