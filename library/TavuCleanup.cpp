#include "BwWrap.h"
#include "FileUtil.h"
#include "Platform/Clock.h"
#include "Platform/RemoveTree.h"
#include "Platform/Result.h"
#include "PackageFiles.h"
#include "ProcessServices.h"
#include "ProcessUtil.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "TavuNotice.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

bool isTemporaryBwUser(const std::string& user)
{
    return user == "zvmuser-tavu" || user == "zvmuser";
}

// The front-end log as the front end names it: in the start directory, else
// in the first of $TEMP, $TMPDIR and /tmp that took it. When none exists, the
// merged log goes next to the work directory, a place known to be writable.
std::string frontEndLogPath()
{
    const std::string name = "tavu-" + getProcessIdString() + ".log";
    std::vector<std::string> directories{initialDirectory};
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            // As the front end read it: relative to the start directory.
            directories.push_back(makeAbsolutePath(initialDirectory, value));
        }
    }
    directories.emplace_back("/tmp");
    for (const std::string& directory : directories) {
        // The front end's own file, not a link someone planted there.
        if (!directory.empty() && isRegularFileNoFollow(directory + "/" + name)) {
            return directory + "/" + name;
        }
    }
    const std::string fallback = workDirectory.empty()
                                     ? initialDirectory
                                     : std::filesystem::path(workDirectory).parent_path().string();
    return fallback + "/" + name;
}

// Appends the library log to `target`, creating it when it is missing, as
// the front end appends to it: never through a link planted at its name.
void appendLibraryLog(const std::string& libraryLogPath, const std::string& target)
{
    const int result = appendFileToFile(libraryLogPath, target);
    if (result != 0 && result != ENOENT) {
        TAVU_LOG("Could not merge the library log into %s: %s", target.c_str(),
                 std::strerror(result));
    }
}

void leaveWorkDirectory()
{
    if (!initialDirectory.empty() && ::chdir(initialDirectory.c_str()) == 0) {
        return;
    }
    const std::string parent = std::filesystem::path(workDirectory).parent_path().string();
    if (::chdir(parent.c_str()) != 0 && ::chdir("/") != 0) {
        TAVU_LOG("Could not leave work directory %s", workDirectory.c_str());
    }
}

// How long the library's end waits for a run that still goes: the monitor
// gives its own threads threadStopBound, and itself as much again to write
// the summary and let go of the records.
constexpr int runStopBounds = 2;
constexpr std::chrono::milliseconds runEndLook{50};

// Ends an update run that still goes (the front end returned early): its
// monitor is asked to stop, stops the module threads, writes the summary and
// marks the run finished. One that does not end in time is let go, with
// what it keeps alive.
void endLiveRun(const std::shared_ptr<TavuContext>& context)
{
    UpdateMonitorContext* monitor = context->monitorContext.get();
    if (monitor == nullptr || !monitor->threadHandle.joinable()) {
        return;
    }
    if (!monitor->threadHandle.finished()) {
        TAVU_LOG("Ending the update run that is still going");
        monitor->threadHandle.requestStop();
    }
    const auto deadline =
        tavu::platform::clock().now() + tavu::platform::peerLimit(runStopBounds * threadStopBound);
    while (!monitor->threadHandle.waitFinished(runEndLook) &&
           tavu::platform::clock().now() < deadline) {
    }
    if (monitor->threadHandle.finished()) {
        (void)monitor->threadHandle.join();
        return;
    }
    TAVU_LOG("The update monitor did not end within %d s; it is left to end by itself",
             static_cast<int>((runStopBounds * threadStopBound).count()));
    // What it still writes (the run's end) lands in a context nobody reads.
    monitor->libraryContext = context;
    (void)monitor->threadHandle.abandon();
}

std::string sessionAddress(const bw_info_t& session)
{
    const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock);
    return session.address;
}

// The operator's login for the removal. A Bayward that refuses a login for
// a moment must not keep a privileged account of ours, and one that keeps
// refusing must not hold the program's end for long.
constexpr int cleanupLoginAttempts = 4;
constexpr std::uint32_t cleanupLoginPauseMs = 10000;

int logInAsOperator(bw_info_t* session, const std::string& user, const SecureBuffer& password)
{
    int login = TAVU_SUCCESS;
    for (int attempt = 1; attempt <= cleanupLoginAttempts; ++attempt) {
        login = fw_bw_userLogIn(session, user, password);
        if (login == TAVU_SUCCESS) {
            return login;
        }
        TAVU_LOG("tavuCleanUp::Could not login to BW");
        if (attempt < cleanupLoginAttempts) {
            tavu::platform::sleepMs(cleanupLoginPauseMs);
        }
    }
    return login;
}

// The failed step's code of the first temporary user left in this process
// (takeTemporaryUserLeftCode).
std::atomic<int> userLeftCode{TAVU_SUCCESS};

// A privileged account of ours left on the Bayward is the operator's to
// remove: the console says so, whatever the action's outcome, and a run that
// did all its work does not end 0 (`code`, the failed step's, is its exit
// code then).
void tellUserLeft(const bw_info_t& session, const std::string& temporaryUser, int code)
{
    int none = TAVU_SUCCESS;
    (void)userLeftCode.compare_exchange_strong(none, code);
    TAVU_LOG("The temporary user %s is left on BW %s", temporaryUser.c_str(),
             sessionAddress(session).c_str());
    tavuNotice("ERROR: Unable to remove the temporary BW user " + temporaryUser + " from BW " +
               sessionAddress(session) + ". Please remove it manually.");
}

// Logs the session out and, when it worked as our temporary user, removes
// that user as the operator.
int removeTemporaryUser(const SecureBuffer& password, bw_info_t* session, const std::string& user,
                        bool bwInitialised)
{
    int result = TAVU_SUCCESS;
    if (bwInitialised && session != nullptr && bwLoginsGivenUp(session)) {
        // Why modules of its enclosure ended "Update Failed" or "Not Attempted".
        tavuNotice("ERROR: BW " + sessionAddress(*session) +
                   " kept refusing logins; the work on its enclosure could not be finished.");
    }
    if (bwInitialised && session != nullptr) {
        // A session that expired while it idled refuses the logout; the
        // temporary administrator must go all the same, so a failed logout
        // does not end the clean-up. The result is the first failed step's.
        result = fw_bw_userLogOut(session);
        if (result != TAVU_SUCCESS) {
            TAVU_LOG("tavuCleanUp::Could not logout(User) of BW");
        }
        const std::string temporaryUser = session->loginUser;
        if (!isTemporaryBwUser(temporaryUser)) {
            if (result == TAVU_SUCCESS) {
                TAVU_LOG("Logged in as Administrator");
            }
        } else {
            // From here on the session works as the operator: should it expire
            // again, the automatic re-login must not bring back the user being
            // removed.
            session->loginUser = user;
            session->loginPassword.assign(password.c_str());
            if (const int login = logInAsOperator(session, user, password); login != TAVU_SUCCESS) {
                result = result != TAVU_SUCCESS ? result : login;
                tellUserLeft(*session, temporaryUser, login);
            } else {
                if (const int removed = fw_bw_removeUser(session, temporaryUser);
                    removed != TAVU_SUCCESS) {
                    TAVU_LOG("tavuCleanUp::Could not delete the user");
                    tellUserLeft(*session, temporaryUser, removed);
                }
                if (const int logout = fw_bw_userLogOut(session); logout != TAVU_SUCCESS) {
                    TAVU_LOG("tavuCleanUp::Could not logout of BW");
                    result = result != TAVU_SUCCESS ? result : logout;
                }
            }
        }
    }
    return result;
}

bool sessionLoggedIn(const EnclosureInfo_t& enclosure)
{
    const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock);
    return !enclosure.bwSession->loggedInUser.empty();
}

} // namespace

int takeTemporaryUserLeftCode()
{
    return userLeftCode.exchange(TAVU_SUCCESS);
}

void terminateLibrary(TavuInterface& interface)
{
    std::unique_ptr<TavuContext> released = interface.releaseContext();
    if (!released) {
        return;
    }
    const std::shared_ptr<TavuContext> context(std::move(released));
    // First the run, if one still goes: nothing it uses may go before it.
    endLiveRun(context);
    context->monitorContext.reset();
    const bool bwInitialised = context->bwInitialised;
    bool anyFailed = false;
    for (std::shared_ptr<EnclosureInfo_t>& enclosure : context->enclosures) {
        if (enclosure && enclosure->bwSession) {
            // A start-up that failed after the temporary user was added left
            // the session logged in: that user goes too.
            const bool loggedIn = bwInitialised || sessionLoggedIn(*enclosure);
            int status = TAVU_SUCCESS;
            if (enclosure.use_count() == 1) {
                status = tavuCleanUp(context->bwPassword, enclosure.get(), context->bwUser,
                                     loggedIn);
            } else {
                // A thread of the run that was let go still holds the
                // enclosure (it makes no more calls): the users go, the
                // records stay for that thread and go with it.
                TAVU_LOG("[%s] A stopped thread of the update run still holds the enclosure",
                         enclosure->serialNumber.c_str());
                status = tavuLogOutOfBayward(context->bwPassword, enclosure.get(),
                                             context->bwUser, loggedIn);
            }
            anyFailed = anyFailed || status != TAVU_SUCCESS;
        }
        enclosure.reset();
    }
    if (anyFailed) {
        TAVU_LOG("Cleanup failed for one or more reasons");
    }
    // Also those of a start that failed before its enclosure had a session.
    releaseBaywardLocks();
    context->enclosures.clear();
    context->package.reset();
    TavuLog* logger = getLogger();
    TAVU_ASSERT(logger != nullptr);
    tavuMergeLogs(logger->getPath(), *context);
    destroyLogger();
}

int tavuLogOutOfBayward(const SecureBuffer& password, EnclosureInfo_t* enclosure,
                        const std::string& user, bool bwInitialised)
{
    TAVU_ASSERT(enclosure != nullptr);
    bw_info_t* session = enclosure->bwSession.get();
    int result = removeTemporaryUser(password, session, user, bwInitialised);
    if (session != nullptr) {
        // Our user is gone (or could not be removed, and the next run's
        // creation replaces it): other runs may use this Bayward again.
        releaseBaywardLock(sessionAddress(*session));
    }
    return result;
}

int tavuCleanUp(const SecureBuffer& password, EnclosureInfo_t* enclosure, const std::string& user,
                bool bwInitialised)
{
    TAVU_ASSERT(enclosure != nullptr);
    const int result = tavuLogOutOfBayward(password, enclosure, user, bwInitialised);
    enclosure->bwSession.reset();
    freeEnclosureBays(enclosure);
    return result;
}

void freeEnclosureBays(EnclosureInfo_t* enclosure)
{
    TAVU_ASSERT(enclosure != nullptr);
    // Every slot, not only the first bayCount: a count the Bayward reported
    // must not decide how far we reach into the table.
    for (std::unique_ptr<BayInfo_t>& bay : enclosure->bays) {
        bay.reset();
    }
}

void tavuMergeLogs(const std::string& libraryLogPath, TavuContext& context)
{
    std::string target = frontEndLogPath();
    if (context.logPathGiven && !context.logPath.empty() && context.logPath != libraryLogPath) {
        target = context.logPath;
    }
    if (!libraryLogPath.empty()) {
        appendLibraryLog(libraryLogPath, target);
    }
    if (workDirectory.empty()) {
        return;
    }
    // Package members are deleted by name from the current directory, so
    // only from inside the work directory: never from the operator's.
    if (::chdir(workDirectory.c_str()) == 0) {
        deletePackageFiles();
    }
    leaveWorkDirectory();
    int errnoValue = 0;
    struct stat left {};
    // One that is gone all the same (removed by hand meanwhile) leaves
    // nothing to tell.
    if (tavu::platform::removeDirectoryTree(workDirectory, errnoValue) != tavu::platform::kOk &&
        ::lstat(workDirectory.c_str(), &left) == 0) {
        // The library log is merged by now, and what is left of the work
        // directory may hold unpacked images: the operator hears of it on
        // the console, whose lines the front-end log keeps too.
        tavuNotice("WARNING: Could not remove the work directory " + workDirectory + ": " +
                   std::strerror(errnoValue) + ". Please remove it.");
    }
    workDirectory.clear();
}
