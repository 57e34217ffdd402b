/*
 * Reduces the platform layer's result codes to a bool, or to 0 for success and another value for
 * failure; the errno text of a system error goes to the log and not to the caller. The locks
 * themselves are kept in process-wide tables of the platform layer, so nothing is stored here. A
 * Bayward's lock has to be taken before those of its aliases, and both Bayward calls answer
 * failure through the same refusal.
 */
#include "ProcessServices.h"

#include "Platform/Privilege.h"
#include "Platform/RemoveTree.h"
#include "Platform/Result.h"
#include "Platform/UpdateMutex.h"
#include "TavuLog.h"

#include <cstring>

bool isAdminOrPowerUser() { return tavu::platform::isAdminOrPowerUser(); }

// False covers a held lock, an empty name and a process that already holds another address's lock;
// only a system error is logged here.
bool acquireUpdateMutex(const std::string& name)
{
    int errnoValue = 0;
    const int result = tavu::platform::acquireUpdateMutex(name, errnoValue);
    if (result == tavu::platform::kOk) {
        return true;
    }
    if (result == tavu::platform::kSystemError) {
        TAVU_LOG("Could not take the update lock for %s: %s", name.c_str(),
                 std::strerror(errnoValue));
    }
    return false;
}

// A lock held by this process counts too, while an empty name yields false.
bool mutexExists(const std::string& name)
{
    int errnoValue = 0;
    bool held = false;
    const int result = tavu::platform::mutexExists(name, held, errnoValue);
    if (result == tavu::platform::kSystemError) {
        // An update lock that cannot be examined may well be held: saying
        // "no update running" could start a second one.
        TAVU_LOG("Could not examine the update lock for %s: %s", name.c_str(),
                 std::strerror(errnoValue));
        return true;
    }
    return result == tavu::platform::kOk && held;
}

int refuseUpdateAlreadyRunning()
{
    TAVU_LOG("Another firmware update operation is already running for this BW.");
    TAVU_LOG("Please wait until all other instances are completed and try again.");
    return kUpdateAlreadyRunning;
}

void releaseUpdateMutex() { tavu::platform::releaseUpdateMutex(); }

// Also 0 when this process already holds the address, even as an alias. A system error returns the
// same code as a busy lock, so only the log tells them apart.
int takeBaywardLock(const std::string& address)
{
    int errnoValue = 0;
    const int result = tavu::platform::acquireBaywardLock(address, errnoValue);
    if (result == tavu::platform::kOk) {
        return 0;
    }
    if (result == tavu::platform::kSystemError) {
        TAVU_LOG("Could not take the Bayward lock for %s: %s", address.c_str(),
                 std::strerror(errnoValue));
    }
    return refuseUpdateAlreadyRunning();
}

// Stops at the first alias that fails: with A, B, C and B busy, A stays held and C is not tried.
// Releasing the address drops A too.
int takeBaywardAliasLocks(const std::string& address, const std::vector<std::string>& aliases)
{
    int errnoValue = 0;
    std::string alias;
    const int result = tavu::platform::addBaywardLockAliases(address, aliases, alias, errnoValue);
    if (result == tavu::platform::kOk) {
        return 0;
    }
    // The lock of the address itself is taken first, always.
    TAVU_ASSERT(result != tavu::platform::kInvalidArgument);
    if (result == tavu::platform::kBusy) {
        TAVU_LOG("Another run holds the Bayward at %s, which is this Bayward's address too",
                 alias.c_str());
    } else {
        TAVU_LOG("Could not take the Bayward lock for %s: %s", alias.c_str(),
                 std::strerror(errnoValue));
    }
    return refuseUpdateAlreadyRunning();
}

// Finds the hold only by the address it was taken under, not by an alias.
void releaseBaywardLock(const std::string& address)
{
    tavu::platform::releaseBaywardLock(address);
}

void releaseBaywardLocks() { tavu::platform::releaseBaywardLocks(); }

int deleteDirectoryTree(const std::string& absolutePath)
{
    int errnoValue = 0;
    const int result = tavu::platform::removeDirectoryTree(absolutePath, errnoValue);
    if (result == tavu::platform::kOk) {
        return 0;
    }
    TAVU_LOG("Could not remove directory %s: %s", absolutePath.c_str(),
             std::strerror(errnoValue));
    return 1;
}
