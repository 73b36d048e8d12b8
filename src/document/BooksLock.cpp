#include "document/BooksLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <utility>

namespace ch {

namespace {

struct Held {
    int fd = -1;
    int holders = 0;
};

// The locks this process holds, by lock file: a lock is one open file, so
// that a second holder here does not lock itself out.
std::map<std::string, Held>& heldLocks()
{
    static std::map<std::string, Held> locks;
    return locks;
}

// The books files this process holds locked, by identity.
std::map<BooksLock::FileIdentity, Held>& heldFiles()
{
    static std::map<BooksLock::FileIdentity, Held> files;
    return files;
}

LockCall& lockCall()
{
    static LockCall call;
    return call;
}

int lockFile(int fd, int operation)
{
    if (const LockCall& call = lockCall()) return call(fd, operation);
    return ::flock(fd, operation);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Tries a few times: each retry follows a holder that removed the file
// between our opening and our locking it.
constexpr int kAttempts = 8;

// The lock file at the path, opened and locked.
BooksLockOutcome lockedFile(const std::string& path, int& lockedFd)
{
    BooksLockOutcome outcome;
    outcome.lockPath = path;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Never follows a link, never waits for a pipe's writer; owner
        // writable, readable by all, so that another user's instance that
        // opens the books sees the lock too.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            outcome.kind = BooksLockOutcome::Kind::NotLockable;
            outcome.error = errno;
            return outcome;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            outcome.kind = BooksLockOutcome::Kind::NotLockable;
            outcome.error = EINVAL;
            return outcome;
        }
        if (lockFile(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            outcome.kind = error == EWOULDBLOCK ? BooksLockOutcome::Kind::OpenElsewhere
                                                : BooksLockOutcome::Kind::NotLockable;
            outcome.error = error;
            return outcome;
        }
        struct stat atPath {};
        if (::stat(path.c_str(), &atPath) == 0 && sameFile(opened, atPath)) {
            lockedFd = fd;
            outcome.kind = BooksLockOutcome::Kind::Held;
            return outcome;
        }
        // Its holder removed it meanwhile: the lock is on a file nobody else
        // will look at.
        ::close(fd);
    }
    outcome.kind = BooksLockOutcome::Kind::NotLockable;
    outcome.error = EAGAIN;
    return outcome;
}

// The books at the path as the file they are: links followed, made
// absolute (a name not there yet keeps its last part).
std::string resolvedBooksPath(const std::string& booksPath)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(booksPath, error);
    return error || resolved.empty() ? booksPath : resolved.string();
}

std::string lockPathBeside(const std::string& resolvedBooks)
{
    const std::filesystem::path books(resolvedBooks);
    return (books.parent_path() / ("." + books.filename().string() + ".lock")).string();
}

// Takes the lock file at the path, or shares the one this process holds;
// `taken` says whether a lock is held for the caller now.
BooksLockOutcome takeLockFile(const std::string& lockPath, bool& taken)
{
    taken = false;
    auto& locks = heldLocks();
    if (auto found = locks.find(lockPath); found != locks.end()) {
        ++found->second.holders;
        taken = true;
        return {BooksLockOutcome::Kind::Held, 0, lockPath, true};
    }
    int fd = -1;
    BooksLockOutcome outcome = lockedFile(lockPath, fd);
    if (outcome.openElsewhere()) return outcome;
    // Where no lock can be made the books are held all the same, in this
    // process's record alone (no file): its other windows must not write
    // over them either.
    locks[lockPath] = Held{fd, 1};
    taken = true;
    return outcome;
}

void dropLockFile(const std::string& lockPath)
{
    auto& locks = heldLocks();
    auto found = locks.find(lockPath);
    if (found == locks.end() || --found->second.holders > 0) return;
    if (found->second.fd < 0) {
        locks.erase(found);
        return;
    }
    // Removed while still locked, and only when it is still ours: a newcomer
    // that opened it meanwhile finds it gone and makes another.
    struct stat opened {}, atPath {};
    if (::fstat(found->second.fd, &opened) == 0 && ::lstat(lockPath.c_str(), &atPath) == 0 && sameFile(opened, atPath))
        ::unlink(lockPath.c_str());
    ::close(found->second.fd);
    locks.erase(found);
}

enum class FileLock { None, Held, Elsewhere };

// Locks the books file at the (resolved) path itself, or shares the lock
// this process holds on it (`holdersBefore` says how many held it). Nothing
// there, or no lock to be had on it, holds nothing: the lock file stands for
// the books on its own then.
FileLock takeBooksFile(const std::string& resolvedBooks, BooksLock::FileIdentity& identity, int& holdersBefore)
{
    holdersBefore = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(resolvedBooks.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) return FileLock::None;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return FileLock::None;
        }
        identity = {opened.st_dev, opened.st_ino};
        auto& files = heldFiles();
        if (auto found = files.find(identity); found != files.end()) {
            ::close(fd);
            holdersBefore = found->second.holders;
            ++found->second.holders;
            return FileLock::Held;
        }
        if (lockFile(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) return FileLock::Elsewhere;
            // No lock to be had: held in this process's record alone, so
            // that another name of the file here is still these books.
            files[identity] = Held{-1, 1};
            return FileLock::Held;
        }
        struct stat atPath {};
        if (::stat(resolvedBooks.c_str(), &atPath) == 0 && sameFile(opened, atPath)) {
            files[identity] = Held{fd, 1};
            return FileLock::Held;
        }
        // A save put another file in place meanwhile: lock that one.
        ::close(fd);
    }
    return FileLock::None;
}

void dropBooksFile(const BooksLock::FileIdentity& identity)
{
    auto& files = heldFiles();
    auto found = files.find(identity);
    if (found == files.end() || --found->second.holders > 0) return;
    if (found->second.fd >= 0) ::close(found->second.fd);
    files.erase(found);
}

} // namespace

LockCall setBooksLockCall(LockCall call)
{
    std::swap(lockCall(), call);
    return call;
}

std::string BooksLock::lockPathFor(const std::string& booksPath)
{
    return lockPathBeside(resolvedBooksPath(booksPath));
}

BooksLockOutcome BooksLock::hold(const std::string& booksPath)
{
    const std::string resolved = resolvedBooksPath(booksPath);
    const std::string lockPath = lockPathBeside(resolved);
    const bool otherBooks = lockPath != mLockPath;
    bool lockFileTaken = false;
    BooksLockOutcome outcome{BooksLockOutcome::Kind::Held, 0, lockPath};
    if (otherBooks) {
        outcome = takeLockFile(lockPath, lockFileTaken);
        if (outcome.openElsewhere()) return outcome;
    }
    // The same file under another name is the same books.
    FileIdentity identity;
    int fileHoldersBefore = 0;
    const FileLock file = takeBooksFile(resolved, identity, fileHoldersBefore);
    if (file == FileLock::Elsewhere) {
        if (lockFileTaken) dropLockFile(lockPath);
        return {BooksLockOutcome::Kind::OpenElsewhere, EWOULDBLOCK, lockPath};
    }
    // This lock's own hold on the file (held again without a save) is no
    // other holder.
    if (fileHoldersBefore > (mIdentity == identity ? 1 : 0)) outcome.heldHere = true;
    if (mIdentity) dropBooksFile(*mIdentity);
    mIdentity.reset();
    if (file == FileLock::Held) mIdentity = identity;
    if (otherBooks) {
        if (!mLockPath.empty()) dropLockFile(mLockPath);
        mLockPath = lockFileTaken ? lockPath : std::string();
    }
    return outcome;
}

BooksLock::HeldBy BooksLock::heldBy(const std::string& booksPath)
{
    struct stat info {};
    if (::stat(booksPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return HeldBy::Nobody;
    BooksLock probe;
    const BooksLockOutcome outcome = probe.hold(booksPath);
    if (outcome.openElsewhere()) return HeldBy::AnotherProcess;
    return outcome.heldHere ? HeldBy::ThisProcess : HeldBy::Nobody;
}

bool BooksLock::heldUnderName(const std::string& booksPath)
{
    const std::string lockPath = lockPathFor(booksPath);
    if (heldLocks().count(lockPath)) return true;
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    // A lock file a crash left behind is locked by nobody.
    const bool held = lockFile(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void BooksLock::release()
{
    if (mIdentity) dropBooksFile(*mIdentity);
    mIdentity.reset();
    if (!mLockPath.empty()) dropLockFile(mLockPath);
    mLockPath.clear();
}

} // namespace ch
