// One firmware update per Bayward on this machine: a lock (an open file
// description lock, which can be tested without taking it) on a file whose
// name is derived from the Bayward's address in its one canonical text
// (lockAddressKey), so that two spellings of one address are one lock. The
// kernel releases the lock when the process ends, however it ends, so a
// crashed run never blocks the next one.
//
// The lock files live in kUpdateLockDirectory when that is a world-writable
// sticky directory (it is a tmpfs emptied at boot), else in /tmp. Every user
// of the machine sees the same directory, so the lock is machine-wide.
// Files are opened without following symlinks and unlinked by their holder
// on release.
#pragma once

#include <string>
#include <vector>

namespace tavu::platform {

inline constexpr const char* kUpdateLockDirectory = "/run/lock";

// The directory the lock files of this process go to (see above).
[[nodiscard]] std::string updateLockDirectory();

// The text under which an address is locked: a numeric address in its one
// canonical text (Platform/Net.h canonicalAddressText: an IPv4-mapped IPv6
// address is its IPv4 address, an IPv6 address has one text), a host name
// in lower case without a trailing dot. No name is looked up here: the
// library locks the address it resolved a name to, and with it every
// address the Bayward reports for itself (addBaywardLockAliases).
[[nodiscard]] std::string lockAddressKey(const std::string& address);

// The lock file name for an address: "tavu-update-" and the address's key
// with every byte outside [A-Za-z0-9.-_] written as %XX, so distinct keys
// give distinct names and no name can leave the directory; a key too long
// for one file name is cut and completed by a hash of the whole key.
[[nodiscard]] std::string updateLockFileName(const std::string& address);

// Takes the update lock of the address for this process. Results:
// - kOk: held until releaseUpdateMutex or the end of the process;
// - kBusy: an update already holds it (another process, or this one);
// - kInvalidArgument: empty address, or this process already holds the lock
//   of another address (one process runs one update);
// - kSystemError with errnoOut: the lock file cannot be opened or locked.
[[nodiscard]] int acquireUpdateMutex(const std::string& address, int& errnoOut);

// Same, with the lock directory given (tests use a scratch directory).
[[nodiscard]] int acquireUpdateMutex(const std::string& address, const std::string& directory,
                                     int& errnoOut);

// Whether an update holds the lock of the address, in any process including
// this one. Creates nothing when no lock exists. Results: kOk with heldOut
// set; kInvalidArgument for an empty address; kSystemError with errnoOut
// when the lock file exists but cannot be examined.
[[nodiscard]] int mutexExists(const std::string& address, bool& heldOut, int& errnoOut);
[[nodiscard]] int mutexExists(const std::string& address, const std::string& directory,
                              bool& heldOut, int& errnoOut);

// Releases the lock this process holds, if any, and removes its file.
void releaseUpdateMutex() noexcept;

// The Bayward lock: a run holds it from before it adds its temporary user to
// a Bayward (one fixed name, which another run's creation would replace)
// until its clean-up has removed that user again, so that a second run on
// this machine refuses before it touches that Bayward. It is taken earlier
// and held longer than the update lock, which stays the update's own. A
// file of its own in the same directory, named and locked like the update
// lock; a process may hold the locks of several Baywards (the enclosures of
// one domain).

// "tavu-bayward-" and the address, encoded as for updateLockFileName.
[[nodiscard]] std::string baywardLockFileName(const std::string& address);

// Takes the Bayward lock of the address for this process. Results:
// - kOk: held until releaseBaywardLock(s) or the end of the process; also
//   when this process holds it already, as an address or as the alias of one
//   (one library context per process);
// - kBusy: another process holds it;
// - kInvalidArgument: empty address;
// - kSystemError with errnoOut: the lock file cannot be opened or locked.
[[nodiscard]] int acquireBaywardLock(const std::string& address, int& errnoOut);
[[nodiscard]] int acquireBaywardLock(const std::string& address, const std::string& directory,
                                     int& errnoOut);

// Adds to this process's Bayward lock of `address` the locks of `aliases`,
// the Bayward's other addresses (as it reports them for itself), so that a
// run given one of those is kept away too; they go with the lock of
// `address`. Aliases that this process holds already (the address itself in
// another spelling) are skipped. Results:
// - kOk: every alias held;
// - kBusy with busyOut naming the alias: another process holds its lock (the
//   aliases taken until then stay with the hold);
// - kInvalidArgument: this process holds no Bayward lock of `address`;
// - kSystemError with errnoOut and busyOut: an alias's lock file cannot be
//   opened or locked.
[[nodiscard]] int addBaywardLockAliases(const std::string& address,
                                        const std::vector<std::string>& aliases,
                                        std::string& busyOut, int& errnoOut);
[[nodiscard]] int addBaywardLockAliases(const std::string& address,
                                        const std::vector<std::string>& aliases,
                                        const std::string& directory, std::string& busyOut,
                                        int& errnoOut);

// Releases this process's Bayward lock of the address, if held, with its
// aliases, and removes their files.
void releaseBaywardLock(const std::string& address) noexcept;

// Releases every Bayward lock this process holds.
void releaseBaywardLocks() noexcept;

} // namespace tavu::platform
