#include "TavuInit.h"

#include "Platform/CrashHandler.h"
#include "Platform/Result.h"
#include "Platform/Signals.h"
#include "ProcessServices.h"
#include "ProcessUtil.h"
#include "SignedFile.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

std::string workDirectory;
std::string initialDirectory;

tavu::platform::CriticalSection bwSoapLock;
tavu::platform::CriticalSection vendorBlockLock;
// Built with the process, so it is ready even when nothing else of the
// network start-up is.
tavu::platform::CriticalSection sshLock;

std::string tavuTempDirectory()
{
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            // Relative to where the operator started us, whatever the
            // current directory is by now.
            const std::string path = makeAbsolutePath(initialDirectory, value);
            return std::filesystem::path(path).lexically_normal().string();
        }
    }
    return "/tmp";
}

namespace {

std::string processDirectoryName() { return "tavu-" + getProcessIdString(); }

// Where the work directory may go, in order of preference.
std::vector<std::string> workDirectoryBases()
{
    std::vector<std::string> bases;
    if (!initialDirectory.empty()) {
        bases.push_back(initialDirectory);
    }
    bases.push_back(tavuTempDirectory());
    return bases;
}

// The library log's file name and the merge target from the log path the
// front end gave.
void applyLogPath(TavuContext& context, const std::string& logPath, std::string& fileName)
{
    fileName = libraryLogFileName;
    if (logPath.empty()) {
        return;
    }
    context.logPathGiven = true;
    if (logPath.back() == '/') {
        return;
    }
    const std::size_t slash = logPath.find_last_of('/');
    fileName = slash == std::string::npos ? logPath : logPath.substr(slash + 1);
    // Kept absolute: by the time the logs are merged the current directory
    // is the work directory, which is about to go.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(logPath, error);
    context.logPath = error ? logPath : absolute.lexically_normal().string();
}

void installInterruptHandling()
{
    int errnoValue = 0;
    const int result = tavu::platform::installInterruptWatcher(
        [](int signalNumber) { tavuSignalHandler(signalNumber); }, errnoValue);
    // A second start-up in one process finds the watcher in place already.
    if (result == tavu::platform::kSystemError) {
        TAVU_LOG("Could not install the interrupt handler: %s", std::strerror(errnoValue));
    }
}

} // namespace

int initializeLibrary(TavuInterface& interface, const std::string& logPath)
{
    // A second start-up would orphan the first run's work directory.
    TAVU_ASSERT(interface.context() == nullptr);
    auto context = std::make_unique<TavuContext>();
    for (std::size_t i = 0; i < contextEnclosureCount; ++i) {
        context->enclosures.push_back(std::make_unique<EnclosureInfo_t>());
    }
    std::string fileName;
    applyLogPath(*context, logPath, fileName);
    const int result = tavuInit(*context, fileName);
    if (result != TAVU_SUCCESS) {
        return result;
    }
    interface.adoptContext(std::move(context));
    return TAVU_SUCCESS;
}

int tavuInit(TavuContext& context, const std::string& logFileName)
{
    std::error_code error;
    const std::filesystem::path start = std::filesystem::current_path(error);
    initialDirectory = error ? std::string() : start.string();

    if (tavuMakeWorkDirectory() != 0) {
        return TAVU_NO_WRITE_PERMISSION;
    }
    if (::chdir(workDirectory.c_str()) != 0) {
        const int errnoValue = errno;
        ::rmdir(workDirectory.c_str());
        TAVU_LOG("Could not enter work directory %s: %s", workDirectory.c_str(),
                 std::strerror(errnoValue));
        workDirectory.clear();
        return TAVU_NO_WRITE_PERMISSION;
    }
    (void)tavuSetLogPath(logFileName);
    context.logger = getLogger();
    TAVU_LOG("TAVU Library Version: %d.%d.%d.%d", 1, 11, 1, 9);
    if (signedfile::trustedSigningCertificate().empty()) {
        TAVU_LOG("%s", signedfile::kNoTrustedCertificateNote);
    }
    installInterruptHandling();
    context.isAdmin = tavuCheckAdmin();
    // The network start-up: a peer that closes its end must fail the write,
    // not end the process.
    tavu::platform::ignoreBrokenPipe();
    return TAVU_SUCCESS;
}

int tavuMakeWorkDirectory()
{
    const std::string name = processDirectoryName();
    workDirectory.clear();
    for (const std::string& base : workDirectoryBases()) {
        const std::string candidate = base == "/" ? "/" + name : base + "/" + name;
        // Exclusive: a directory or link of that name that is already there
        // is not ours to fill or to remove.
        if (::mkdir(candidate.c_str(), 0700) == 0) {
            workDirectory = candidate;
            return 0;
        }
    }
    return 1;
}

int tavuSetLogPath(const std::string& logFileName)
{
    std::error_code error;
    if (workDirectory.empty() || !std::filesystem::is_directory(workDirectory, error)) {
        return 1;
    }
    TavuLog* logger = getLogger();
    TAVU_ASSERT(logger != nullptr);
    logger->setPath(workDirectory + "/" + logFileName);
    return 0;
}

bool tavuCheckAdmin()
{
    if (isAdminOrPowerUser()) {
        return true;
    }
    TAVU_LOG("User does not have Administrator privilege");
    return false;
}

void tavuSignalHandler(int signalNumber)
{
    if (signalNumber != 0) {
        TAVU_LOG("Got signal %d", signalNumber);
    }
    TAVU_LOG("WARNING: User may not interrupt Firmware update process");
}

int tavuCrashFilter()
{
    int errnoValue = 0;
    if (tavu::platform::installCrashHandler(errnoValue) != tavu::platform::kOk) {
        TAVU_LOG("Could not install the crash handler: %s", std::strerror(errnoValue));
        return 1;
    }
    return 0;
}
