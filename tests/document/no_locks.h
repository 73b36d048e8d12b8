#pragma once
// A file system without locks, for as long as the object lives: every flock
// fails, as on a network share that has none.

#include <cerrno>

#include "document/BooksLock.h"

namespace ch::test {

struct NoLocks {
    LockCall before = setBooksLockCall([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    ~NoLocks() { setBooksLockCall(std::move(before)); }
};

} // namespace ch::test
