#pragma once
// BooksLock: a lock held while a set of books is open, so that another
// running instance of the program that opens them learns that they are open
// elsewhere and never takes the journal the first one is writing.
//
// The lock is taken twice. First on a small hidden file beside the books
// (".<name>.lock"), which covers the name: a save puts a new books file in
// place, and a lock on the old file alone would leave a moment with no lock
// at all. The system drops the lock when its holder ends, a crash too; a
// lock file left by a crash is taken over by the next holder. The last
// holder removes the file while it still holds the lock, and whoever takes a
// lock checks that the file it locked is still the one at the name (else it
// tries again), so that two holders never hold two different files of one
// name.
//
// Then on the books file itself (its device and inode), beside the first:
// the books are named by the file they are, not by the name they were
// reached by. A symbolic link is followed to the books it points at, whose
// lock file is the one looked at (where an instance that opened the books
// themselves holds it); a hard link, another name of the same file in any
// folder, is caught by the lock on the file. That one follows the file a
// save puts in place: holding again after a save locks the new file before
// the old one is let go, while the lock file keeps the name covered.
//
// Several holders in one process share the lock, so that one opening does
// not lock itself out; what taking it came to says whether another holder
// here held it already, so that the program can keep one writer per set of
// books among its own windows too. Where no lock can be made (a file system
// without locks) the books are held in this process's record all the same:
// its own windows still keep to one writer, though other instances are not
// kept out.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace ch {

// How a lock file, and then the books file, is locked: 0, or -1 with errno
// set, as flock(). A process-wide seam, so that tests can make a file system
// without locks.
using LockCall = std::function<int(int fd, int operation)>;
// Empty: flock(). Answers the call that was set before.
LockCall setBooksLockCall(LockCall call);

// What taking the lock of a set of books came to.
struct BooksLockOutcome {
    enum class Kind {
        Held,          // held here now
        OpenElsewhere, // another process holds it
        NotLockable,   // no lock could be made (error): the books open unlocked
    };
    Kind kind = Kind::Held;
    int error = 0;
    // The lock file's path, for what is told about it.
    std::string lockPath;
    // Held: another holder in this process held these books already.
    bool heldHere = false;

    bool openElsewhere() const { return kind == Kind::OpenElsewhere; }
    bool notLockable() const { return kind == Kind::NotLockable; }
};

class BooksLock {
public:
    BooksLock() = default;
    ~BooksLock() { release(); }
    BooksLock(const BooksLock&) = delete;
    BooksLock& operator=(const BooksLock&) = delete;

    // Holds the lock of the books at the path, and then lets go of one held
    // before (unless another process holds the new one: then the old one
    // stays held). A lock that cannot be made (a folder without write access,
    // a file system without locks) holds the books in this process's record
    // only and says why. Called again
    // with the same books after a save, it moves the lock on the books file
    // to the file now there.
    BooksLockOutcome hold(const std::string& booksPath);
    void release();
    // Whether books are held (by a lock, or in this process's record only).
    bool holding() const { return !mLockPath.empty(); }

    // The hidden lock file beside the books at the path (links followed).
    static std::string lockPathFor(const std::string& booksPath);
    // Who holds the books at the path, looked at without holding them
    // afterwards. Books that are not there are held by nobody; so are books
    // that no lock can be made for, unless this process holds them.
    enum class HeldBy { Nobody, ThisProcess, AnotherProcess };
    static HeldBy heldBy(const std::string& booksPath);
    // Whether books are held by this name (links followed), here or in
    // another instance: its lock file is held. The same file held under
    // another name does not count; nothing is created.
    static bool heldUnderName(const std::string& booksPath);

    // A file as the system knows it, whatever name reaches it.
    using FileIdentity = std::pair<dev_t, ino_t>;

private:
    std::string mLockPath;
    std::optional<FileIdentity> mIdentity;
};

} // namespace ch
