#pragma once

// fork() for tests that need a second process of the program. A child
// forked while another thread held a lock (the toolkit's painting pool; the
// sanitizers' allocator, which a thread takes as it ends) waits for it
// forever: the fork waits until this thread is the process's only one.

#include <filesystem>
#include <iterator>

#include <unistd.h>

#include <QThreadPool>

namespace ch::test {

inline std::ptrdiff_t threadsOfThisProcess()
{
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return error ? 1 : std::distance(tasks, std::filesystem::directory_iterator());
}

// The process's other threads are given up to two seconds to end; forks
// all the same after that.
inline pid_t forkAlone()
{
    QThreadPool::globalInstance()->waitForDone();
    for (int waited = 0; waited < 200 && threadsOfThisProcess() > 1; ++waited) ::usleep(10'000);
    return ::fork();
}

} // namespace ch::test
