// One writer per set of books: while another running instance holds the
// books and saves them again and again, no opening here succeeds; the lock
// follows the books through Save As and Revert, goes with them, and one
// that cannot be made is told once. Books reached by another name (a
// symbolic or a hard link) are the same books.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "document/BooksLock.h"
#include "document/DocumentFile.h"
#include "document/arguments/CategoryParameters.h"
#include "document/commands/JournalNames.h"
#include "document/commands/RollForwardQuestion.h"
#include "document_fixture.h"
#include "no_locks.h"
#include "model/CNamedListArray.h"

extern char** environ;

namespace ch::test {
namespace {

// The program of that name beside this test program.
std::string besideThisProgram(const char* name)
{
    std::error_code error;
    return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / name).string();
}

// Another running instance that opens the books and saves them `saves`
// times (tests/helpers/books_saving_instance.cpp); what it says comes
// through a pipe. Killed if still running at the end.
class SavingInstance {
public:
    // Holding: it keeps the books open once it is done, until it is ended.
    SavingInstance(const std::string& books, int saves, bool holding = false)
    {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const std::string program = besideThisProgram("books_saving_instance");
        const std::string count = std::to_string(saves);
        char hold[] = "hold";
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(books.c_str()),
                        const_cast<char*>(count.c_str()), holding ? hold : nullptr, nullptr};
        if (::posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv, environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        mOutput = output[0];
    }
    ~SavingInstance()
    {
        end();
        if (mOutput >= 0) ::close(mOutput);
    }
    // Killed, and gone (with its locks) once this returns.
    void end()
    {
        if (mPid <= 0) return;
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
        mPid = -1;
    }
    SavingInstance(const SavingInstance&) = delete;
    SavingInstance& operator=(const SavingInstance&) = delete;

    // The next thing it says, waiting up to the time given: 0 when it said
    // nothing in time, 'e' when it ended without saying more.
    char next(std::chrono::milliseconds wait)
    {
        pollfd ready{mOutput, POLLIN, 0};
        char said = 0;
        if (::poll(&ready, 1, static_cast<int>(wait.count())) != 1) return 0;
        return ::read(mOutput, &said, 1) == 1 ? said : 'e';
    }
    // Its exit status once it has ended (-1: it did not end normally).
    int exitStatus()
    {
        int status = 0;
        if (mPid <= 0 || ::waitpid(mPid, &status, 0) != mPid) return -1;
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid = -1;
    int mOutput = -1;
};

class BooksLockTest : public DocumentTest {
protected:
    ~BooksLockTest() override { setBooksLockCall({}); }

    // The document saved under the name and closed.
    std::string savedAndClosed(const char* name)
    {
        const std::string path = folder.file(name);
        EXPECT_TRUE(saveDocumentAs(*document, path).ok());
        document.reset();
        return path;
    }

    static std::size_t groupsNamed(MyDocument& books, const std::string& name)
    {
        std::size_t count = 0;
        CNamedListArray* groups = books.getMasterExpenseTypeList();
        for (ArrayIndexT i = 1; i <= static_cast<ArrayIndexT>(groups->GetCount()); ++i)
            if (groups->ObjectAt(i)->Get_StringrefName() == name) ++count;
        return count;
    }

    void makeGroup(MyDocument& books, const char* name)
    {
        arguments::CategoryGroupParameters group;
        group.name = name;
        books.commandExecutor().executeCommand(17, nullptr, group);
    }
};

TEST_F(BooksLockTest, NoOpeningSucceedsWhileAnotherInstanceSavesTheBooksAgainAndAgain)
{
    constexpr int kSaves = 100;
    const std::string path = savedAndClosed("Shared.books");
    SavingInstance other(path, kSaves);
    ASSERT_EQ(other.next(std::chrono::seconds(60)), 'o') << "the other instance opened the books";

    int openings = 0;
    int succeeded = 0;
    for (;;) {
        MyDocument here(dispatcher);
        const bool opened = readFromFile(here, path).ok();
        // An opening the other instance's end overlapped may rightly
        // succeed: it lets the books go once it has said it is done. Only
        // an opening it still held the books after counts.
        const char said = other.next(std::chrono::milliseconds(0));
        if (said != 0) {
            EXPECT_EQ(said, 'd') << "the other instance ended without saving its last change";
            break;
        }
        ++openings;
        if (opened) ++succeeded;
    }
    EXPECT_EQ(other.exitStatus(), 0);
    std::printf("%d of %d openings succeeded while the other instance held the books\n", succeeded, openings);
    EXPECT_GT(openings, 0);
    EXPECT_EQ(succeeded, 0) << succeeded << " of " << openings
                            << " openings succeeded while the other instance held the books";

    // Once it has ended the books open here, with all it saved.
    MyDocument after(dispatcher);
    ASSERT_TRUE(readFromFile(after, path).ok());
    EXPECT_EQ(groupsNamed(after, "Saved " + std::to_string(kSaves - 1)), 1u);
}

// The lock follows the books: Save As takes the new path's, Revert and
// saving keep it, closing lets it go and leaves nothing beside the books;
// untitled books hold none.
TEST_F(BooksLockTest, TheLockFollowsTheBooksThroughSaveAsRevertAndClosing)
{
    const std::string first = folder.file("First.books");
    const std::string second = folder.file("Second.books");
    auto heldElsewhere = [](const std::string& books) {
        // A lock tried as another process tries it: an open file of its own.
        const int fd = ::open(BooksLock::lockPathFor(books).c_str(), O_RDONLY | O_CLOEXEC);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0) ::close(fd);
        return held;
    };
    EXPECT_FALSE(document->booksLock().holding());

    ASSERT_TRUE(saveDocumentAs(*document, first).ok());
    EXPECT_TRUE(heldElsewhere(first));
    makeGroup(*document, "Kept");
    ASSERT_TRUE(saveDocument(*document).ok());
    EXPECT_TRUE(heldElsewhere(first));
    ASSERT_TRUE(revertDocumentToSaved(*document).ok());
    EXPECT_TRUE(heldElsewhere(first));

    ASSERT_TRUE(saveDocumentAs(*document, second).ok());
    EXPECT_TRUE(heldElsewhere(second));
    EXPECT_FALSE(heldElsewhere(first));

    document.reset();
    EXPECT_FALSE(heldElsewhere(second));
    EXPECT_FALSE(std::filesystem::exists(BooksLock::lockPathFor(first)));
    EXPECT_FALSE(std::filesystem::exists(BooksLock::lockPathFor(second)));
    EXPECT_TRUE(environment.alerts().records().empty());
}

// A lock file left by an instance that crashed is taken over; one that a
// holder removed between another's opening and locking it is made anew.
TEST_F(BooksLockTest, ALockFileLeftOrRemovedMeanwhileIsTakenOver)
{
    const std::string path = savedAndClosed("Home.books");
    const std::string lockPath = BooksLock::lockPathFor(path);
    writeFile(lockPath, "");
    {
        MyDocument here(dispatcher);
        ASSERT_TRUE(readFromFile(here, path).ok());
    }
    EXPECT_FALSE(std::filesystem::exists(lockPath));

    // The file locked is removed by its holder before the lock is looked at.
    int locks = 0;
    setBooksLockCall([&lockPath, &locks](int fd, int operation) {
        if (++locks == 1) ::unlink(lockPath.c_str());
        return ::flock(fd, operation);
    });
    MyDocument here(dispatcher);
    ASSERT_TRUE(readFromFile(here, path).ok());
    EXPECT_TRUE(here.booksLock().holding());
    // The lock file twice, then the books file.
    EXPECT_EQ(locks, 3);
    EXPECT_TRUE(std::filesystem::exists(lockPath));
    EXPECT_TRUE(environment.alerts().records().empty());
}

// Where no lock can be made (a file system without locks, a folder that
// cannot take the lock file) the books open and save all the same, and the
// person is told once, at the opening.
TEST_F(BooksLockTest, ALockThatCannotBeMadeIsToldOnceAndTheBooksStillOpenAndSave)
{
    const std::string path = savedAndClosed("Home.books");
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        setBooksLockCall([error](int, int) {
            errno = error;
            return -1;
        });
        environment.alerts().clear();
        MyDocument here(dispatcher);
        ASSERT_TRUE(readFromFile(here, path).ok());
        ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{kBooksNotLocked});
        const std::string message = environment.alerts().records().front().alert.message;
        EXPECT_NE(message.find("Home.books"), std::string::npos) << message;
        EXPECT_NE(message.find(std::strerror(error)), std::string::npos) << message;

        makeGroup(here, "Unlocked");
        ASSERT_TRUE(saveDocument(here).ok());
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{kBooksNotLocked});
    }
}

// A symbolic link to books another instance has open is those books: opening
// it and Save As onto it are refused as the books themselves are, and the
// other instance's books stay as they are. Once it has ended, Save As onto
// the link saves through it; books open here, by either name, are not
// opened by the other name there.
TEST_F(BooksLockTest, ASymbolicLinkToBooksOpenElsewhereIsRefusedAtOpeningAndSaveAs)
{
    const std::string books = savedAndClosed("Shared.books");
    const std::string link = folder.file("Link.books");
    std::filesystem::create_symlink(books, link);
    const std::string theirs = readFile(books);

    SavingInstance other(books, 0, true);
    ASSERT_EQ(other.next(std::chrono::seconds(60)), 'o') << "the other instance opened the books";
    ASSERT_EQ(other.next(std::chrono::seconds(60)), 'd');

    MyDocument opened(dispatcher);
    EXPECT_EQ(readFromFile(opened, link).error, kBooksOpenElsewhere);
    std::unique_ptr<MyDocument> mine = newDocument();
    makeGroup(*mine, "Mine");
    EXPECT_EQ(saveDocumentAs(*mine, link).error, kBooksOpenElsewhere);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(readFile(books) == theirs) << "the other instance's books were replaced";
    EXPECT_EQ(environment.alerts().numbers(), (std::vector<long>{kBooksOpenElsewhere, kBooksOpenElsewhere}));
    ASSERT_TRUE(mine->fileName().empty());

    other.end();
    ASSERT_TRUE(saveDocumentAs(*mine, link).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Open here through the link: not there by the books' own name.
    SavingInstance byName(books, 0);
    EXPECT_EQ(byName.exitStatus(), 2) << "the books opened in another instance while open here";
    mine.reset();
    // Open here by their name: not there through the link.
    MyDocument reopened(dispatcher);
    ASSERT_TRUE(readFromFile(reopened, books).ok());
    EXPECT_EQ(groupsNamed(reopened, "Mine"), 1u);
    SavingInstance byLink(link, 0);
    EXPECT_EQ(byLink.exitStatus(), 2) << "the books opened through a link while open here";
}

// A hard link, the same file by another name in another folder, is the same
// books: while another instance has them open (and has saved them: the file
// it put in place), opening the other name and Save As onto it are refused,
// and the two names stay one file; books open here are refused to another
// instance by either name.
TEST_F(BooksLockTest, AHardLinkToBooksOpenElsewhereIsRefusedAtOpeningAndSaveAs)
{
    const std::string books = savedAndClosed("Shared.books");
    SavingInstance other(books, 1, true);
    ASSERT_EQ(other.next(std::chrono::seconds(60)), 'o') << "the other instance opened the books";
    ASSERT_EQ(other.next(std::chrono::seconds(60)), 'd') << "the other instance saved the books";
    std::filesystem::create_directory(folder.file("elsewhere"));
    const std::string otherName = folder.file("elsewhere/Other name.books");
    std::filesystem::create_hard_link(books, otherName);

    MyDocument opened(dispatcher);
    EXPECT_EQ(readFromFile(opened, otherName).error, kBooksOpenElsewhere);
    std::unique_ptr<MyDocument> mine = newDocument();
    makeGroup(*mine, "Mine");
    EXPECT_EQ(saveDocumentAs(*mine, otherName).error, kBooksOpenElsewhere);
    EXPECT_TRUE(std::filesystem::equivalent(books, otherName)) << "the link was broken";
    EXPECT_EQ(std::filesystem::hard_link_count(books), 2u);
    EXPECT_EQ(environment.alerts().numbers(), (std::vector<long>{kBooksOpenElsewhere, kBooksOpenElsewhere}));

    other.end();
    MyDocument here(dispatcher);
    ASSERT_TRUE(readFromFile(here, otherName).ok());
    for (const std::string& name : {books, otherName}) {
        SCOPED_TRACE(name);
        SavingInstance another(name, 0);
        EXPECT_EQ(another.exitStatus(), 2) << "the books opened in another instance while open here";
    }
}

// Held books keep files beside them: their journal, its backup, a journal set
// aside, their backup and their lock file. Save As onto any of them, from
// another instance or from other books here, is refused while the books are
// held, and each stays as it was (or absent); once they are let go, other
// books save beside them as before.
TEST_F(BooksLockTest, SaveAsOntoTheFilesHeldBooksKeepBesideThemIsRefused)
{
    const std::string books = savedAndClosed("Shared.books");
    const std::string journal = journalPathForDocument(books);
    writeFile(setAsidePathForJournal(journal), "set aside");
    struct Beside {
        const char* what;
        std::string path;
    };
    const std::vector<Beside> beside = {
        {"journal", journal},
        {"journal's backup", backupPathForJournal(journal)},
        {"journal set aside", folder.file("Shared.books.set-aside.~log")},
        {"backup", backupPathForDocument(books)},
        {"lock file", BooksLock::lockPathFor(books)},
    };
    // What each holds (or that it is absent) before the refusals.
    auto contents = [&beside] {
        std::vector<std::string> held;
        for (const Beside& file : beside)
            held.push_back(std::filesystem::exists(file.path) ? "=" + readFile(file.path) : "absent");
        return held;
    };
    std::unique_ptr<MyDocument> mine = newDocument();
    makeGroup(*mine, "Mine");
    auto refusedOntoEach = [&] {
        const std::vector<std::string> before = contents();
        for (const Beside& file : beside) {
            SCOPED_TRACE(file.what);
            environment.alerts().clear();
            EXPECT_EQ(saveDocumentAs(*mine, file.path).error, kFileKeptByOpenBooks);
            ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{kFileKeptByOpenBooks});
            const std::string message = environment.alerts().records().front().alert.message;
            EXPECT_NE(message.find(std::filesystem::path(file.path).filename().string()), std::string::npos)
                << message;
            EXPECT_NE(message.find("Shared.books"), std::string::npos) << message;
            EXPECT_TRUE(mine->fileName().empty());
        }
        EXPECT_EQ(contents(), before);
    };

    {
        SCOPED_TRACE("held by another instance");
        SavingInstance other(books, 1, true);
        ASSERT_EQ(other.next(std::chrono::seconds(60)), 'o') << "the other instance opened the books";
        ASSERT_EQ(other.next(std::chrono::seconds(60)), 'd') << "the other instance saved the books";
        refusedOntoEach();
        // A symbolic link to the journal leads a save onto the journal itself.
        const std::string link = folder.file("Link to the journal.log");
        std::filesystem::create_symlink(backupPathForJournal(journal), link);
        EXPECT_EQ(saveDocumentAs(*mine, link).error, kFileKeptByOpenBooks);
    }
    {
        SCOPED_TRACE("held here");
        MyDocument here(dispatcher);
        ASSERT_TRUE(readFromFile(here, books).ok());
        makeGroup(here, "Here");
        refusedOntoEach();
        EXPECT_EQ(groupsNamed(here, "Here"), 1u);
    }
    environment.alerts().clear();
    ASSERT_TRUE(saveDocumentAs(*mine, folder.file("Shared.books.copy")).ok());
    EXPECT_TRUE(environment.alerts().records().empty());
}

// A save moves the old books to their backup's name. Books held open under
// that name (by another instance, by other books here, by other books here
// where no lock can be made) are someone's work: the save keeps no backup,
// says so (601), and those books stay as their holder saved them. Once they
// are let go the backup is kept again.
TEST_F(BooksLockTest, ASaveNeverPutsItsBackupOverBooksHeldUnderThatName)
{
    const std::string books = savedAndClosed("Home.books");
    const std::string backup = backupPathForDocument(books);
    enum class Holder { AnotherInstance, OtherBooksHere, OtherBooksHereWithoutLocks };
    for (const Holder holder : {Holder::AnotherInstance, Holder::OtherBooksHere, Holder::OtherBooksHereWithoutLocks}) {
        const std::string round = std::to_string(static_cast<int>(holder));
        SCOPED_TRACE(round);
        {
            MyDocument saved(dispatcher);
            ASSERT_TRUE(readFromFile(saved, books).ok());
            ASSERT_TRUE(saveDocument(saved).ok());
        }
        ASSERT_TRUE(std::filesystem::exists(backup));
        // The backup opened as books, worked on and saved by its holder.
        std::optional<NoLocks> noLocks;
        std::optional<SavingInstance> other;
        std::unique_ptr<MyDocument> theirs;
        if (holder == Holder::AnotherInstance) {
            other.emplace(backup, 1, true);
            ASSERT_EQ(other->next(std::chrono::seconds(60)), 'o') << "the other instance opened the books";
            ASSERT_EQ(other->next(std::chrono::seconds(60)), 'd') << "the other instance saved the books";
        } else {
            if (holder == Holder::OtherBooksHereWithoutLocks) noLocks.emplace();
            theirs = std::make_unique<MyDocument>(dispatcher);
            ASSERT_TRUE(readFromFile(*theirs, backup).ok());
            makeGroup(*theirs, "Saved 0");
            ASSERT_TRUE(saveDocument(*theirs).ok());
        }
        const std::string theirBooks = readFile(backup);

        MyDocument mine(dispatcher);
        ASSERT_TRUE(readFromFile(mine, books).ok());
        environment.alerts().clear();
        makeGroup(mine, ("Mine " + round).c_str());
        ASSERT_TRUE(saveDocument(mine).ok());
        EXPECT_TRUE(readFile(backup) == theirBooks) << "the books held under the backup's name were replaced";
        ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{kBackupNameHeldByBooks});
        const std::string message = environment.alerts().records().front().alert.message;
        EXPECT_NE(message.find("Home.books~"), std::string::npos) << message;

        // Let go, they still hold what was saved; the next save keeps its backup.
        other.reset();
        theirs.reset();
        noLocks.reset();
        {
            MyDocument reopened(dispatcher);
            ASSERT_TRUE(readFromFile(reopened, backup).ok());
            EXPECT_EQ(groupsNamed(reopened, "Saved 0"), 1u);
            EXPECT_EQ(groupsNamed(reopened, "Mine " + round), 0u);
        }
        environment.alerts().clear();
        makeGroup(mine, ("After " + round).c_str());
        ASSERT_TRUE(saveDocument(mine).ok());
        EXPECT_TRUE(environment.alerts().records().empty());
        MyDocument keptBackup(dispatcher);
        ASSERT_TRUE(readFromFile(keptBackup, backup).ok());
        EXPECT_EQ(groupsNamed(keptBackup, "Mine " + round), 1u);
        EXPECT_EQ(groupsNamed(keptBackup, "After " + round), 0u);
    }
}

// Books nobody holds still need the files beside them at their next
// opening: the journal a crash left, its backup, journals set aside, their
// backup and their lock file. Save As onto any of them is refused (600)
// while the books are there, and each stays as it was; the crash's journal
// is then offered whole. Where no books need it, the name is free.
TEST_F(BooksLockTest, SaveAsOntoTheFilesOfBooksNobodyHoldsIsRefusedWhileTheyNeedThem)
{
    const std::string books = savedAndClosed("Crashed.books");
    const std::string journal = journalPathForDocument(books);
    {
        MyDocument crashed(dispatcher);
        ASSERT_TRUE(readFromFile(crashed, books).ok());
        for (const char* name : {"Lost 1", "Lost 2", "Lost 3"}) makeGroup(crashed, name);
        // Gone without closing, as a crash leaves it.
    }
    ASSERT_TRUE(std::filesystem::exists(journal));
    writeFile(backupPathForJournal(journal), "an older journal");
    writeFile(setAsidePathForJournal(journal), "set aside");
    const std::vector<std::string> beside = {
        journal,
        backupPathForJournal(journal),
        folder.file("Crashed.books.set-aside.~log"),
        backupPathForDocument(books),
        BooksLock::lockPathFor(books),
    };
    auto contents = [&beside] {
        std::vector<std::string> held;
        for (const std::string& file : beside)
            held.push_back(std::filesystem::exists(file) ? "=" + readFile(file) : "absent");
        return held;
    };
    const std::vector<std::string> before = contents();

    std::unique_ptr<MyDocument> mine = newDocument();
    makeGroup(*mine, "Mine");
    for (const std::string& file : beside) {
        SCOPED_TRACE(file);
        environment.alerts().clear();
        EXPECT_EQ(saveDocumentAs(*mine, file).error, kFileKeptByBooksBeside);
        ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{kFileKeptByBooksBeside});
        const std::string message = environment.alerts().records().front().alert.message;
        EXPECT_NE(message.find(std::filesystem::path(file).filename().string()), std::string::npos) << message;
        EXPECT_NE(message.find("\u201CCrashed.books\u201D"), std::string::npos) << message;
        EXPECT_TRUE(mine->fileName().empty());
    }
    EXPECT_EQ(contents(), before);

    environment.alerts().clear();
    ASSERT_TRUE(saveDocumentAs(*mine, folder.file("Nowhere.books.log")).ok());
    EXPECT_TRUE(environment.alerts().records().empty());
    MyDocument reopened(dispatcher);
    ASSERT_TRUE(readFromFile(reopened, books).ok());
    EXPECT_EQ(reopened.commandExecutor().commandsToRecover().size(), 3u);
}

// Only books keep files beside them: beside a folder or a dangling link of
// the name books would have, Save As may take the name of their journal or
// backup (and beside the folder, books saved as its journal's name do not
// keep its backup's); beside a link to books it may not.
TEST_F(BooksLockTest, OnlyBooksKeepTheNamesBesideThem)
{
    std::filesystem::create_directory(folder.file("2027"));
    std::filesystem::create_symlink(folder.file("nothing"), folder.file("Gone"));
    savedAndClosed("Real.books");
    std::filesystem::create_symlink(folder.file("Real.books"), folder.file("Linked"));
    const struct {
        const char* name;
        long refusal;
    } cases[] = {
        {"2027.log", 0},
        {"2027~", 0},
        {"Gone~", 0},
        {"Gone.log", 0},
        {"Linked.log", kFileKeptByBooksBeside},
        {"Linked~", kFileKeptByBooksBeside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        environment.alerts().clear();
        std::unique_ptr<MyDocument> mine = newDocument();
        EXPECT_EQ(saveDocumentAs(*mine, folder.file(c.name)).error, c.refusal);
        EXPECT_EQ(environment.alerts().numbers(), c.refusal ? std::vector<long>{c.refusal} : std::vector<long>{});
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("2027")));
}

// Books held open under the name of other books' journal, or of its backup,
// are no journal: opening those other books leaves them where they are,
// unread, and says so (602); nothing is journaled over them, no save moves
// or removes them, and their holder's books stay as it saved them.
TEST_F(BooksLockTest, BooksHeldUnderTheNameOfAJournalStayWhereTheyAre)
{
    const struct {
        const char* books;
        const char* held;
    } cases[] = {
        {"Journal.books", "Journal.books.log"},
        {"Backup.books", "Backup.books.~log"},
    };
    for (const auto& names : cases) {
        SCOPED_TRACE(names.held);
        const std::string heldPath = folder.file(names.held);
        // Saved under that name while nothing was beside it.
        {
            std::unique_ptr<MyDocument> theirs = newDocument();
            ASSERT_TRUE(saveDocumentAs(*theirs, heldPath).ok());
        }
        const std::string books = folder.file(names.books);
        ASSERT_TRUE(saveDocumentAs(*newDocument(), books).ok());
        SavingInstance other(heldPath, 1, true);
        ASSERT_EQ(other.next(std::chrono::seconds(60)), 'o') << "the other instance opened the books";
        ASSERT_EQ(other.next(std::chrono::seconds(60)), 'd') << "the other instance saved the books";
        const std::string theirBooks = readFile(heldPath);

        environment.alerts().clear();
        MyDocument here(dispatcher);
        ASSERT_TRUE(readFromFile(here, books).ok());
        dispatcher.advance(std::chrono::milliseconds(200));
        ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{kJournalNameHeld});
        const std::string message = environment.alerts().records().front().alert.message;
        EXPECT_NE(message.find(names.held), std::string::npos) << message;
        makeGroup(here, "Here");
        ASSERT_TRUE(saveDocument(here).ok());
        makeGroup(here, "After the save");
        ASSERT_TRUE(saveDocument(here).ok());
        EXPECT_TRUE(readFile(heldPath) == theirBooks) << "the held books were read, moved or written";
        EXPECT_FALSE(std::filesystem::exists(folder.file(std::string(names.books) + ".set-aside.~log")));

        other.end();
        MyDocument reopened(dispatcher);
        ASSERT_TRUE(readFromFile(reopened, heldPath).ok());
        EXPECT_EQ(groupsNamed(reopened, "Saved 0"), 1u);
    }
}

// Books saved under the name of other books' journal, or of its backup,
// while those were elsewhere, whose holder then stopped with two changes
// journaled: opening the other books leaves them where they are, unread,
// and says so (607); nothing is journaled over them, and opened by their
// own name they offer their two changes.
TEST_F(BooksLockTest, BooksWhoseJournalWaitsUnderTheNameOfAJournalStayAndOfferTheirChanges)
{
    const struct {
        const char* books;
        const char* theirs;
    } cases[] = {
        {"Journal.books", "Journal.books.log"},
        {"Backup.books", "Backup.books.~log"},
    };
    for (const auto& names : cases) {
        SCOPED_TRACE(names.theirs);
        const std::string books = folder.file(names.books);
        const std::string theirsPath = folder.file(names.theirs);
        ASSERT_TRUE(saveDocumentAs(*newDocument(), books).ok());
        // Saved under that name while the books were elsewhere.
        const std::string away = folder.file(std::string(names.books) + " elsewhere");
        std::filesystem::rename(books, away);
        ASSERT_TRUE(saveDocumentAs(*newDocument(), theirsPath).ok());
        std::filesystem::rename(away, books);
        {
            MyDocument crashed(dispatcher);
            ASSERT_TRUE(readFromFile(crashed, theirsPath).ok());
            makeGroup(crashed, "Lost 1");
            makeGroup(crashed, "Lost 2");
            // Gone without closing, as a crash leaves it.
        }
        const std::string theirBooks = readFile(theirsPath);

        environment.alerts().clear();
        {
            MyDocument here(dispatcher);
            ASSERT_TRUE(readFromFile(here, books).ok());
            dispatcher.advance(std::chrono::milliseconds(200));
            ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{kJournalNameTakenByBooks});
            const std::string message = environment.alerts().records().front().alert.message;
            EXPECT_NE(message.find(names.theirs), std::string::npos) << message;
            makeGroup(here, "Here");
            ASSERT_TRUE(saveDocument(here).ok());
            makeGroup(here, "After the save");
        }
        EXPECT_TRUE(readFile(theirsPath) == theirBooks) << "their books were read, moved or written";
        EXPECT_FALSE(std::filesystem::exists(folder.file(std::string(names.books) + ".set-aside.~log")));

        MyDocument reopened(dispatcher);
        ASSERT_TRUE(readFromFile(reopened, theirsPath).ok());
        EXPECT_EQ(reopened.commandExecutor().commandsToRecover().size(), 2u);
    }
}

// A save puts a new file in place under the one name saved to: a hard link
// to the books keeps the version before it, and the person is told so, once.
TEST_F(BooksLockTest, SavingBooksThatHaveAnotherNameSaysThatItKeepsTheVersionBefore)
{
    const std::string books = savedAndClosed("Home.books");
    const std::string otherName = folder.file("Also home.books");
    std::filesystem::create_hard_link(books, otherName);
    MyDocument here(dispatcher);
    ASSERT_TRUE(readFromFile(here, books).ok());
    environment.alerts().clear();

    makeGroup(here, "After");
    ASSERT_TRUE(saveDocument(here).ok());
    ASSERT_EQ(environment.alerts().numbers(), std::vector<long>{kOtherNamesKeepOldVersion});
    const std::string message = environment.alerts().records().front().alert.message;
    EXPECT_NE(message.find("Home.books"), std::string::npos) << message;
    MyDocument byOtherName(dispatcher);
    ASSERT_TRUE(readFromFile(byOtherName, otherName).ok());
    EXPECT_EQ(groupsNamed(byOtherName, "After"), 0u);

    environment.alerts().clear();
    makeGroup(here, "Again");
    ASSERT_TRUE(saveDocument(here).ok());
    EXPECT_TRUE(environment.alerts().records().empty());
}

} // namespace
} // namespace ch::test
