// The program's FTP server as one update run sees it. The Fibre Channel
// modules that fetch their image from this host need it; the run starts it
// when the modules need it and not before: at the run's start when no
// staging module can serve them, or later, from a module's road that falls
// back to this host. It is started at most once, under a lock, on a control
// port chosen by the run's rule: drawn from the run's FTP port range when the
// modules can be told a port, else 21.
#pragma once

#include <mutex>

struct TavuContext;

class FtpRunServer {
public:
    // Keeps a reference to `context` (its FTP fields and the package's
    // work directory): the run's context outlives the run.
    explicit FtpRunServer(TavuContext& context) : context_(context) {}
    FtpRunServer(const FtpRunServer&) = delete;
    FtpRunServer& operator=(const FtpRunServer&) = delete;

    // Starts the server unless this run did already. 0; 122 when port 21 is
    // needed and the process may not listen there; the port draw's or the
    // server's code (logged "Failed to launch the FTP server"); 1 on a
    // worker thread asked to stop, which starts nothing. A failed start is
    // tried again by the next caller.
    [[nodiscard]] int ensureStarted();

    // Once started: the control port, and whether the modules are told it
    // (otherwise they fetch from port 21).
    [[nodiscard]] int port() const;
    [[nodiscard]] bool generatedPort() const;
    [[nodiscard]] bool started() const;

private:
    TavuContext& context_;
    mutable std::mutex mutex_;
    bool started_ = false;   // guarded by mutex_
    int port_ = 0;           // guarded by mutex_
    bool generated_ = false; // guarded by mutex_
};
