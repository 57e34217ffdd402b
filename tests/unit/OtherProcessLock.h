// Another process that takes one of this machine's locks (the update lock or
// a Bayward's) and holds it until it is told to go or is killed, as another
// run of the program would. The pipes make the order of events certain
// without any pause.
#pragma once

#include "Platform/Result.h"
#include "Platform/UpdateMutex.h"

#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavu::test {

class OtherProcessLock {
public:
    // `take` runs in the other process and answers the lock's result code.
    explicit OtherProcessLock(const std::function<int()>& take)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(30);
            ::close(ready[0]);
            ::close(release[1]); // so that the parent's close ends the wait below
            const char result = static_cast<char>(take());
            char go = 0;
            if (::write(ready[1], &result, 1) == 1 && ::read(release[0], &go, 1) == 1 &&
                go == 'r') {
                platform::releaseUpdateMutex();
                platform::releaseBaywardLocks();
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        releaseFd_ = release[1];
        char result = -1;
        if (::read(ready[0], &result, 1) != 1) {
            ADD_FAILURE() << "the other process did not report";
        }
        ::close(ready[0]);
        childResult_ = static_cast<unsigned char>(result);
    }

    ~OtherProcessLock() { finish('r'); }
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;

    [[nodiscard]] int childResult() const { return childResult_; }
    [[nodiscard]] bool holds() const { return childResult_ == platform::kOk; }

    // 'r': release and exit; 'x': exit holding it (the kernel drops it).
    // Nothing is written for 'x': the closed pipe ends the other's wait, and
    // a write to a process that is already gone would raise SIGPIPE here.
    void finish(char how)
    {
        if (pid_ <= 0) {
            return;
        }
        if (how == 'r') {
            EXPECT_EQ(::write(releaseFd_, &how, 1), 1);
        }
        ::close(releaseFd_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    void kill()
    {
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(releaseFd_);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    int childResult_ = -1;
};

} // namespace tavu::test
