#pragma once

// A folder locked by another process, as the settings and kept-tape writers lock theirs: a second
// suite in the middle of a write, or a hung one.
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qwerl::testing {

// The folder locked by a forked process until release(). `whileHeld` runs in that process once it
// holds the lock.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const std::string& folder,
                               const std::function<void()>& whileHeld = {})
    {
        int locked[2];
        int release[2];
        if (::pipe(locked) != 0 || ::pipe(release) != 0)
            ADD_FAILURE() << "no pipe";
        m_child = ::fork();
        if (m_child == 0) {
            ::close(locked[0]);
            ::close(release[1]);
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            if (whileHeld)
                whileHeld();
            [[maybe_unused]] const ssize_t told = ::write(locked[1], "l", 1);
            char end = 0;
            [[maybe_unused]] const ssize_t released = ::read(release[0], &end, 1);
            ::_exit(0);
        }
        ::close(locked[1]);
        ::close(release[0]);
        m_release = release[1];
        char told = 0;
        EXPECT_EQ(::read(locked[0], &told, 1), 1) << "the other process did not lock the folder";
        ::close(locked[0]);
    }
    ~LockHeldElsewhere() { release(); }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

    void release()
    {
        if (m_release < 0)
            return;
        ::close(m_release);
        m_release = -1;
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
};

} // namespace qwerl::testing
