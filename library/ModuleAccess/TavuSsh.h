// The SSH client session to one interconnect module: connect, log in with the
// module account, run commands on exec channels and collect their standard
// output and exit status. TavuSftp and TavuScp build on it.
//
// Every library call is non-blocking; a call that answers "would block" is
// repeated after waiting for the session's socket, a bounded number of times
// and, for the start-up, within a time-out. On a worker thread asked to stop
// (Platform/WorkerThread.h) no call waits any more: each fails at once. Each task makes its own object;
// objects are never shared between threads.
#pragma once

#include "ModuleAccess/OutputBuffer.h"
#include "ModuleAccess/SshLimits.h"
#include "PeerTimeouts.h"
#include "Platform/Clock.h"
#include "Platform/Thread.h"
#include "SecureBuffer.h"

#include <libssh2.h>

#include <cstddef>
#include <mutex>
#include <string>

#include <sys/types.h>

class TavuSsh {
public:
    // execCommand's result when the command was taken but its output could
    // not be read to its end.
    static constexpr int kOutputUnreadable = 51;

    // While one lives, every session object that its thread makes is
    // limited to its deadline from the start (limitTo; nested ones keep the
    // earliest): for a caller whose several single-call module operations,
    // each opening sessions of its own, share one bound.
    class ThreadDeadline {
    public:
        explicit ThreadDeadline(tavu::platform::Clock::TimePoint deadline);
        ~ThreadDeadline();
        ThreadDeadline(const ThreadDeadline&) = delete;
        ThreadDeadline& operator=(const ThreadDeadline&) = delete;
        // The deadline in force on the calling thread; max() without one.
        [[nodiscard]] static tavu::platform::Clock::TimePoint current();

    private:
        tavu::platform::Clock::TimePoint previous_;
    };

    TavuSsh() : callDeadline_(ThreadDeadline::current()) {}
    virtual ~TavuSsh();
    TavuSsh(const TavuSsh&) = delete;
    TavuSsh& operator=(const TavuSsh&) = delete;

    // Connects to the module's port 22 and logs in with `user` and the text
    // of `password` (which is never logged). Results: 0; 1 missing
    // credentials or address; 33 the TCP connection failed; 52 the SSH library
    // or session could not be set up; 54 the SSH start-up failed (five
    // attempts, or its time-out); 55 the login was refused. After a failure
    // no session is left.
    [[nodiscard]] virtual int createSession(const std::string& address, const std::string& user,
                                            const SecureBuffer& password);

    // Ends the session; safe without one. Always 0.
    int closeSession();

    // Runs `command` on a new exec channel. With `output`, appends the
    // command's standard output and one zero byte to it (standard error is
    // discarded). Results: 0 (whatever the command's own exit status, see
    // exitStatus()); 57 no session; 58 empty command; 45 no channel; 50 the
    // exec request failed; kOutputUnreadable reading the output failed.
    [[nodiscard]] int execCommand(const std::string& command, OutputBuffer* output);

    // execCommand, but no wait of it runs past `limit` from the call: for a
    // command after which the module may go silent (a restart), whose
    // output is read only to be sure the module took the command.
    [[nodiscard]] int execCommandWithin(const std::string& command, OutputBuffer* output,
                                        tavu::platform::Clock::Duration limit);

    // From now on no connect, wait or retry of this object's sessions runs
    // past `deadline` (nor past an earlier one): for a caller whose whole
    // exchange with the module has a bound, whatever the module does.
    void limitTo(tavu::platform::Clock::TimePoint deadline);

    // Exit status of the last command; 0 before one and whenever its channel
    // did not close cleanly.
    [[nodiscard]] int exitStatus() const { return exitStatus_; }
    // Address of the established session; empty without one.
    [[nodiscard]] const std::string& host() const { return host_; }

protected:
    // Waits for the socket in the directions the session is blocked on, at
    // most its peer time-out and never past the current call deadline. True
    // when the socket became ready.
    bool waitSocket();

    // Writes `count` bytes through `write` (one library write call, made
    // under sshLock, answering bytes taken, 0, "would block" or an error).
    // Gives up after an error, or when no byte moved for its peer time-out or
    // writeStallTries tries in a row. `label` names the write in the log
    // ("Sftp", "Channel"). With `untilProgress` it returns as soon as some
    // bytes went. Returns the bytes written.
    template <typename Write>
    std::size_t writeAll(const char* buffer, std::size_t count, const char* label, Write write,
                         bool untilProgress = false)
    {
        if (count == 0) {
            logNothingToWrite();
            return 0;
        }
        std::size_t total = 0;
        WriteStall stall;
        while (total < count && !(untilProgress && total > 0)) {
            ssize_t rc = 0;
            {
                const std::lock_guard lock(sshLockRef());
                rc = write(buffer + total, count - total);
            }
            if (rc > 0) {
                total += static_cast<std::size_t>(rc);
                stall.progress();
            } else if (rc == 0 || rc == LIBSSH2_ERROR_EAGAIN) {
                if (!stall.wait(*this)) {
                    logWriteStalled(label);
                    break;
                }
            } else {
                logWriteFailure(label, static_cast<int>(rc));
                break;
            }
        }
        return total;
    }

    // Calls `call` while it returns LIBSSH2_ERROR_EAGAIN, waiting between
    // tries: at most `tries` calls, none after the call deadline. Returns the
    // last result.
    template <typename Call> auto retryCall(int tries, Call call) -> decltype(call())
    {
        auto rc = call();
        for (int attempt = 1; attempt < tries && rc == LIBSSH2_ERROR_EAGAIN && !pastDeadline();
             ++attempt) {
            waitSocket();
            rc = call();
        }
        return rc;
    }

    // retryCall for a call that frees what the SSH library holds (a
    // channel, the SFTP subsystem, the session). One that still would block
    // once its tries or its deadline are spent would leave it allocated for
    // good: the connection is then shut, so that the library fails the
    // goodbyes at once and frees the rest, and the call is made again.
    template <typename Free> auto releaseCall(int tries, Free free) -> decltype(free())
    {
        auto rc = retryCall(tries, free);
        if (rc == LIBSSH2_ERROR_EAGAIN) {
            shutPeer();
            for (int attempt = 0; attempt < tries && rc == LIBSSH2_ERROR_EAGAIN; ++attempt) {
                rc = free();
            }
        }
        return rc;
    }

    // The same for calls that answer a handle, where "would block" is a null
    // handle with the session's last error LIBSSH2_ERROR_EAGAIN.
    template <typename Open> auto retryOpen(int tries, Open open) -> decltype(open())
    {
        auto handle = open();
        for (int attempt = 1;
             attempt < tries && handle == nullptr && lastErrno() == LIBSSH2_ERROR_EAGAIN &&
             !pastDeadline();
             ++attempt) {
            waitSocket();
            handle = open();
        }
        return handle;
    }

    // The session's last error code and its text (for logs).
    [[nodiscard]] int lastErrno() const;
    [[nodiscard]] std::string lastErrorText() const;

    // Shuts the connection in both directions (the session is over).
    void shutPeer();

    // True past the call deadline, and on a worker thread asked to stop.
    [[nodiscard]] bool pastDeadline() const;
    // While it lives, no wait or retry of the session runs past `limit` from
    // its construction (nor past an earlier limit already in force): for the
    // steps that must not hang on a silent module.
    class CallTimeLimit {
    public:
        CallTimeLimit(TavuSsh& ssh, tavu::platform::Clock::Duration limit);
        ~CallTimeLimit();
        CallTimeLimit(const CallTimeLimit&) = delete;
        CallTimeLimit& operator=(const CallTimeLimit&) = delete;

    private:
        TavuSsh& ssh_;
        tavu::platform::Clock::TimePoint previous_;
    };
    [[nodiscard]] LIBSSH2_SESSION* session() const { return session_; }
    [[nodiscard]] int socketHandle() const { return socket_; }

private:
    // Tries and time without progress of one writeAll.
    class WriteStall {
    public:
        void progress();
        // Waits for the socket (and pauses when it did not become ready);
        // false when the write is to be given up.
        [[nodiscard]] bool wait(TavuSsh& ssh);

    private:
        int tries_ = 0;
        tavu::platform::Clock::TimePoint since_ = tavu::platform::clock().now();
    };

    static tavu::platform::CriticalSection& sshLockRef();
    static void logNothingToWrite();
    void logWriteStalled(const char* label) const;
    void logWriteFailure(const char* label, int rc) const;

    [[nodiscard]] int startSession(const std::string& address);
    [[nodiscard]] int handshake();
    void logHostKey(const std::string& address);
    [[nodiscard]] int readOutput(OutputBuffer& output);
    void finishChannel();
    void abandonPeerOnStop();

    LIBSSH2_SESSION* session_ = nullptr; // null when no session exists
    LIBSSH2_CHANNEL* channel_ = nullptr; // the exec channel while a command runs
    std::string host_;
    int exitStatus_ = 0;
    int socket_ = -1;
    // While set, no wait or retry runs past it (the start-up's time-out).
    tavu::platform::Clock::TimePoint callDeadline_;
};

// Runs `command` through `ssh` and hands back its standard output up to the
// first zero byte. `output` is cleared first and stays empty on failure.
// Returns execCommand's result; the command's status is ssh.exitStatus().
[[nodiscard]] int send_commandCLI(TavuSsh& ssh, const std::string& command, std::string& output);
