// The library's view of the process services it needs from the operating
// system: the port-21 right, the per-Bayward update lock and the removal of a
// directory tree. Thin shells over the POSIX layer that log what went wrong.
#pragma once

#include <string>
#include <vector>

// Whether this process may run its FTP server on port 21.
[[nodiscard]] bool isAdminOrPowerUser();

// true when this process now holds the update lock of the Bayward named
// `name` (its address exactly as the operator gave it); false when another
// update holds it or it cannot be taken (logged). Held until
// releaseUpdateMutex or the end of the process.
[[nodiscard]] bool acquireUpdateMutex(const std::string& name);

// true when an update holds the lock of `name`; creates nothing.
[[nodiscard]] bool mutexExists(const std::string& name);

// The result of a run refused because another run holds its lock.
constexpr int kUpdateAlreadyRunning = 135;

// Logs the operator's two lines for an update already running against this
// Bayward; gives kUpdateAlreadyRunning.
[[nodiscard]] int refuseUpdateAlreadyRunning();

// Ends this process's hold on its update lock, if any.
void releaseUpdateMutex();

// Takes the lock that keeps every other run on this machine away from the
// Bayward at `address` while this run's temporary user lives there (see
// Platform/UpdateMutex.h). 0 (also when this process holds it already), or
// kUpdateAlreadyRunning after refuseUpdateAlreadyRunning's two lines when
// another process holds it or it cannot be taken (the reason logged): a run
// that cannot keep others away does not touch the Bayward either.
[[nodiscard]] int takeBaywardLock(const std::string& address);

// Extends the Bayward lock of `address`, which this process holds, to the
// Bayward's other addresses `aliases` (Platform/UpdateMutex.h): a run given
// any of them is kept away as well. 0, or kUpdateAlreadyRunning after
// refuseUpdateAlreadyRunning's two lines when another process holds the lock
// of one of them or it cannot be taken (the alias and the reason logged).
[[nodiscard]] int takeBaywardAliasLocks(const std::string& address,
                                        const std::vector<std::string>& aliases);

// Gives back the Bayward lock of `address` (after its temporary user was
// removed) with its aliases, or every Bayward lock this process holds.
void releaseBaywardLock(const std::string& address);
void releaseBaywardLocks();

// Removes the directory at `absolutePath` with everything below it, never
// following links out of it. Relative paths and "/" are refused. 0, or 1
// after a log line naming the path and the reason.
[[nodiscard]] int deleteDirectoryTree(const std::string& absolutePath);
