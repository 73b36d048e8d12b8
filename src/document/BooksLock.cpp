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

} // namespace

LockCall setBooksLockCall(LockCall call)
{
    std::swap(lockCall(), call);
    return call;
}

std::string BooksLock::lockPathFor(const std::string& booksPath)
{
    const std::filesystem::path books(booksPath);
    return (books.parent_path() / ("." + books.filename().string() + ".lock")).string();
}

BooksLockOutcome BooksLock::hold(const std::string& booksPath)
{
    const std::string lockPath = lockPathFor(booksPath);
    if (lockPath == mLockPath) return {BooksLockOutcome::Kind::Held, 0, lockPath};
    auto& locks = heldLocks();
    if (auto found = locks.find(lockPath); found != locks.end()) {
        release();
        ++found->second.holders;
        mLockPath = lockPath;
        return {BooksLockOutcome::Kind::Held, 0, lockPath};
    }
    int fd = -1;
    BooksLockOutcome outcome = lockedFile(lockPath, fd);
    if (outcome.openElsewhere()) return outcome;
    release();
    if (outcome.notLockable()) return outcome;
    locks[lockPath] = Held{fd, 1};
    mLockPath = lockPath;
    return outcome;
}

void BooksLock::release()
{
    if (mLockPath.empty()) return;
    auto& locks = heldLocks();
    if (auto found = locks.find(mLockPath); found != locks.end() && --found->second.holders == 0) {
        // Removed while still locked, and only when it is still ours: a
        // newcomer that opened it meanwhile finds it gone and makes another.
        struct stat opened {}, atPath {};
        if (::fstat(found->second.fd, &opened) == 0 && ::lstat(mLockPath.c_str(), &atPath) == 0 &&
            sameFile(opened, atPath))
            ::unlink(mLockPath.c_str());
        ::close(found->second.fd);
        locks.erase(found);
    }
    mLockPath.clear();
}

} // namespace ch
