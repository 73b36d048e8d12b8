// One writer per set of books among the program's own windows: File > Save
// As in one window onto books another window holds, by their name, a
// symbolic link or a hard link, is refused (585) and leaves those books and
// that window's unsaved work as they were; onto the files those books keep
// beside them (their journal, their backup, their lock file) it is refused
// too (586), on a file system without locks as well. File >
// Open of books a window holds, by any name, brings that window forward
// instead of opening them a second time.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_test_steps.h"
#include "document/BooksLock.h"
#include "document/DocumentFile.h"
#include "document/MyDocument.h"
#include "document/commands/JournalNames.h"
#include "platform/gui/localized_text.h"
#include "ui/DocumentWindowFrame.h"
#include "../document/no_locks.h"

namespace ch {
namespace {

using namespace ch::test;

std::string contentsOf(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OneWriterTest : public ApplicationFixture {
protected:
    // The item of the window's menus with the title of that key, validated
    // as when its menu opens, then chosen.
    void chooseIn(DocumentWindow& window, const char* titleKey)
    {
        const QString title = localizedText(titleKey);
        QMenuBar* bar = window.frame()->menuBar();
        for (QMenu* menu : bar->findChildren<QMenu*>()) emit menu->aboutToShow();
        QAction* found = nullptr;
        for (QMenu* menu : bar->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->text() == title) found = action;
        ASSERT_NE(found, nullptr) << titleKey;
        ASSERT_TRUE(found->isEnabled()) << titleKey;
        found->trigger();
        settle();
    }

    // Window A: the books saved as Household.books, then a change not saved.
    DocumentWindow& holdingWindow()
    {
        DocumentWindow& window = controller.makeNewDocument(false);
        booksPath = books;
        chooseIn(window, "SAVEASDOCUMENTMENUITEM");
        EXPECT_FALSE(window.document().fileName().empty());
        makeExpenseCategory(window.document(), "Garden");
        return window;
    }

    // The books by two other names: a symbolic link beside them and a hard
    // link in another folder.
    void otherNames()
    {
        QDir(folder.path()).mkdir("elsewhere");
        std::filesystem::create_symlink(books.toStdString(), link.toStdString());
        std::filesystem::create_hard_link(books.toStdString(), hardLink.toStdString());
    }

    void expectOneWriterPerBooks();

    const QString books = folder.filePath("Household.books");
    const QString link = folder.filePath("Link.books");
    const QString hardLink = folder.filePath("elsewhere/Hard.books");
};

// Window B's File > Save As onto the books window A holds, by any name, or
// onto the files they keep beside them, is refused, and each window then
// saves its own work.
void OneWriterTest::expectOneWriterPerBooks()
{
    DocumentWindow& first = holdingWindow();
    otherNames();
    const std::string saved = contentsOf(books);
    const std::string journal = journalPathForDocument(first.document().fileName());
    ASSERT_TRUE(std::filesystem::exists(journal));
    const std::string journalBefore = contentsOf(QString::fromStdString(journal));

    DocumentWindow& second = controller.makeNewDocument(false);
    makeExpenseCategory(second.document(), "Pond");
    const QString secondTitle = second.frame()->windowTitle();
    const struct {
        QString path;
        long refusal;
    } ontos[] = {
        {books, kBooksOpenInAnotherWindow},
        {link, kBooksOpenInAnotherWindow},
        {hardLink, kBooksOpenInAnotherWindow},
        {QString::fromStdString(journal), kFileKeptByOpenBooks},
        {QString::fromStdString(backupPathForDocument(books.toStdString())), kFileKeptByOpenBooks},
        {QString::fromStdString(BooksLock::lockPathFor(books.toStdString())), kFileKeptByOpenBooks},
    };
    for (const auto& onto : ontos) {
        SCOPED_TRACE(onto.path.toStdString());
        environment.alerts().clear();
        booksPath = onto.path;
        chooseIn(second, "SAVEASDOCUMENTMENUITEM");
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{onto.refusal});
        EXPECT_TRUE(second.document().fileName().empty());
        EXPECT_EQ(second.frame()->windowTitle(), secondTitle);
        EXPECT_TRUE(second.document().isDocumentEdited());
    }
    EXPECT_EQ(contentsOf(books), saved) << "the books the first window holds were replaced";
    EXPECT_EQ(contentsOf(QString::fromStdString(journal)), journalBefore) << "their journal was replaced";
    EXPECT_TRUE(std::filesystem::is_symlink(link.toStdString()));
    EXPECT_TRUE(std::filesystem::equivalent(books.toStdString(), hardLink.toStdString()));
    EXPECT_FALSE(std::filesystem::exists(backupPathForDocument(books.toStdString())));

    // Each window saves its own work, the second under a name of its own.
    environment.alerts().clear();
    chooseIn(first, "SAVEDOCUMENTMENUITEM");
    EXPECT_FALSE(first.document().isDocumentEdited());
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{kOtherNamesKeepOldVersion}) << "the hard link";
    booksPath = folder.filePath("Pond.books");
    chooseIn(second, "SAVEASDOCUMENTMENUITEM");
    EXPECT_FALSE(second.document().isDocumentEdited());
    EXPECT_TRUE(second.frame()->windowTitle().startsWith("Pond.books"));
    EXPECT_NE(first.document().getExpenseTypeForName("Garden"), nullptr);
    EXPECT_EQ(first.document().getExpenseTypeForName("Pond"), nullptr);
}

TEST_F(OneWriterTest, SaveAsOntoBooksAnotherWindowHoldsOrTheFilesTheyKeepIsRefused)
{
    expectOneWriterPerBooks();
}

// On a file system without locks (every flock fails) no lock records the
// holder, but the program still knows its own windows: the same refusals.
TEST_F(OneWriterTest, WithoutLocksSaveAsOntoBooksAnotherWindowHoldsOrTheFilesTheyKeepIsStillRefused)
{
    const test::NoLocks noLocks;
    expectOneWriterPerBooks();
}

TEST_F(OneWriterTest, OpeningBooksAWindowHoldsByAnyNameBringsThatWindowForward)
{
    DocumentWindow& first = holdingWindow();
    otherNames();
    DocumentWindow& second = controller.makeNewDocument(false);
    for (const QString& name : {books, link, hardLink}) {
        SCOPED_TRACE(name.toStdString());
        second.frame()->activateWindow();
        settle();
        environment.alerts().clear();
        booksPath = name;
        chooseIn(second, "OPENDOCUMENTMENUITEM");
        EXPECT_EQ(controller.windows().size(), 2u) << "the books opened a second time";
        EXPECT_EQ(QApplication::activeWindow(), first.frame());
        EXPECT_TRUE(environment.alerts().records().empty());
    }
    EXPECT_NE(first.document().getExpenseTypeForName("Garden"), nullptr);
    EXPECT_TRUE(first.document().isDocumentEdited());
}

} // namespace
} // namespace ch
