/*
 * Gives SSH tests their view of a lab of local sshd peers: loopback addresses, the account's
 * password, and each module's files, log and process id, found under the directory that
 * TAVU_SSH_LAB_DIR names. A module's tree is reached as local files, so a test can plant a file or
 * check an uploaded one without going through SSH. The rest is support: seeded data, heap
 * measurement, and scoped objects that redirect the log or the working directory and clean up on
 * destruction.
 */
#include "SshLab.h"

#include "TavuLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <csignal>

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAVU_LAB_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVU_LAB_SANITIZED_HEAP 1
#endif
#ifdef TAVU_LAB_SANITIZED_HEAP
// The sanitizers' runtimes (of either compiler) answer it; GCC ships no
// header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <sys/stat.h>
#include <unistd.h>

namespace tavu::test {
namespace {

// ADD_FAILURE marks the test as failed but does not stop it, so callers still need a path to build
// on.
std::string labDirectory()
{
    const char* dir = std::getenv("TAVU_SSH_LAB_DIR");
    if (dir == nullptr) {
        ADD_FAILURE() << "TAVU_SSH_LAB_DIR is not set: run this test through module-ssh-lab";
        return "/nonexistent";
    }
    return dir;
}

} // namespace

std::string moduleAddress(int module) { return "127.0.40." + std::to_string(module); }

SecureBuffer modulePassword()
{
    const char* password = std::getenv("TAVU_SSH_LAB_PASSWORD");
    return SecureBuffer(password == nullptr ? "" : password);
}

std::string moduleFile(int module, const std::string& remotePath)
{
    // `remotePath` must begin with a slash, as none is added: module 2 and "/images/a" give
    // <lab>/mod2/jail/images/a.
    return labDirectory() + "/mod" + std::to_string(module) + "/jail" + remotePath;
}

std::string moduleFingerprint(int module)
{
    std::ifstream in(labDirectory() + "/mod" + std::to_string(module) + "/fingerprint");
    std::string line;
    std::getline(in, line);
    return line;
}

namespace {

// Parent pid of a process, from /proc; -1 when it is gone.
int parentOf(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The process name stands in parentheses and may itself hold spaces or ")", so fields are
    // counted from the last one: "70 (a) b) S 45" leaves "S 45", and the parent is 45.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(stat.substr(close + 2));
    char state = 0;
    int parent = -1;
    fields >> state >> parent;
    return parent;
}

} // namespace

void cutModuleConnections(int module)
{
    std::ifstream in(labDirectory() + "/mod" + std::to_string(module) + "/pid");
    int listener = 0;
    in >> listener;
    ASSERT_GT(listener, 1);
    // Every process below the listener, found by walking up from each pid.
    std::vector<int> below;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        int pid = 0;
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        pid = std::stoi(name);
        // With listener 100, session 120 below it and shell 130 below that, pid 130 walks 120, 100
        // and matches. The walk starts at the parent, so the listener itself is not collected and
        // can accept new connections.
        for (int up = parentOf(pid); up > 1; up = parentOf(up)) {
            if (up == listener) {
                below.push_back(pid);
                break;
            }
        }
    }
    // Killing waits until the search is over: a dead parent's children get a new parent, and the
    // walk up from them would then miss the listener.
    for (const int pid : below) {
        ::kill(pid, SIGKILL);
    }
}

int moduleShellLogCount(int module, const std::string& line)
{
    std::ifstream in(moduleFile(module, "/tmp/.modshell.log"));
    int found = 0;
    for (std::string read; std::getline(in, read);) {
        found += read == line ? 1 : 0;
    }
    return found;
}

std::vector<char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::vector<char> randomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::vector<char> bytes(size);
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

std::size_t heapBytesInUse()
{
#ifdef TAVU_LAB_SANITIZED_HEAP
    // The sanitizers keep their own heap, which the C library cannot see.
    return __sanitizer_get_current_allocated_bytes();
#else
    return ::mallinfo2().uordblks;
#endif
}

bool pathExists(const std::string& path)
{
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

unsigned modeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777U) : 0U;
}

LogCapture::LogCapture()
{
    char name[] = "/tmp/tavu-ssh-log.XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) {
        ::close(fd);
    }
    path_ = name;
    getLogger()->setPath(path_);
}

LogCapture::~LogCapture()
{
    getLogger()->setPath("");
    std::remove(path_.c_str());
}

std::string LogCapture::text() const
{
    const std::vector<char> bytes = readBytes(path_);
    return {bytes.begin(), bytes.end()};
}

int LogCapture::count(const std::string& needle) const
{
    const std::string all = text();
    int found = 0;
    // Matches do not overlap, as the search resumes behind each one. The needle must not be empty,
    // or `at` would never advance.
    for (std::size_t at = all.find(needle); at != std::string::npos;
         at = all.find(needle, at + needle.size())) {
        ++found;
    }
    return found;
}

ScratchDir::ScratchDir()
{
    char name[] = "/tmp/tavu-ssh-scratch.XXXXXX";
    const char* made = ::mkdtemp(name);
    path_ = made == nullptr ? std::string() : std::string(made);
}

ScratchDir::~ScratchDir()
{
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

ScratchWorkDir::ScratchWorkDir()
{
    std::error_code error;
    previous_ = std::filesystem::current_path(error).string();
    std::filesystem::current_path(scratch_.path(), error);
    EXPECT_FALSE(error) << "cannot work in " << scratch_.path();
}

// This body runs before `scratch_` is destroyed, so the process has left the directory by the time
// it is removed.
ScratchWorkDir::~ScratchWorkDir()
{
    std::error_code error;
    std::filesystem::current_path(previous_, error);
}

} // namespace tavu::test
