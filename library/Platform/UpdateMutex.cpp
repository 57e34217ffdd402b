#include "Platform/UpdateMutex.h"

#include "Platform/Net.h"
#include "Platform/Result.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Open-file-description locks rather than flock: the test of mutexExists
// (F_OFD_GETLK) looks without taking the lock, so asking whether an update
// runs can never make a starting update fail. Like flock they belong to the
// open file, conflict between two opens in one process too, and the kernel
// drops them when the last descriptor closes.
namespace tavu::platform {
namespace {

constexpr char kLockPrefix[] = "tavu-update-";
constexpr char kBaywardLockPrefix[] = "tavu-bayward-";
constexpr char kFallbackDirectory[] = "/tmp";
// Keeps the name well below NAME_MAX (255) with prefix and hash.
constexpr std::size_t kMaxEncodedLength = 180;
// Never produced by the encoding, so a cut name cannot equal a whole one.
constexpr char kHashSeparator = '+';
// Another process may unlink the file between our open and our lock; a few
// rounds settle it, more would mean a storm of updates.
constexpr int kAcquireRounds = 4;

struct HeldLock {
    std::mutex lock; // guards the fields below
    int fd = -1;
    std::string path;
    std::string address;
};

HeldLock& held()
{
    static HeldLock instance;
    return instance;
}

bool isSafeByte(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_';
}

std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

void appendHex(std::string& out, std::uint64_t value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += "0123456789ABCDEF"[(value >> shift) & 0xF];
    }
}

struct flock wholeFileLock(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    range.l_pid = 0; // required 0 for open-file-description locks
    return range;
}

bool sameFile(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Opens the lock file, creating it when missing. Plain open first: in a
// sticky directory the kernel may refuse O_CREAT on another user's file.
int openLockFile(const std::string& path, int& errnoOut)
{
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    for (int round = 0; round < kAcquireRounds; ++round) {
        int fd = ::open(path.c_str(), flags);
        if (fd >= 0 || errno != ENOENT) {
            errnoOut = fd >= 0 ? 0 : errno;
            return fd;
        }
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            // Whatever the umask, other users must be able to test and take it.
            (void)::fchmod(fd, 0666);
            return fd;
        }
        if (errno != EEXIST) {
            errnoOut = errno;
            return -1;
        }
    }
    errnoOut = EAGAIN;
    return -1;
}

// One round: kOk with fdOut locked, kBusy, kSystemError, or -1 to go again.
int tryLock(const std::string& path, int& fdOut, int& errnoOut)
{
    const int fd = openLockFile(path, errnoOut);
    if (fd < 0) {
        return kSystemError;
    }
    struct flock range = wholeFileLock(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES) {
            return kBusy;
        }
        errnoOut = error;
        return kSystemError;
    }
    if (!sameFile(fd, path)) {
        ::close(fd); // the former holder removed it after our open
        return -1;
    }
    fdOut = fd;
    return kOk;
}

// Takes the lock of the file at `path`, going again while former holders
// remove it under us. kOk with fdOut locked, kBusy or kSystemError.
int takeLockFile(const std::string& path, int& fdOut, int& errnoOut)
{
    for (int round = 0; round < kAcquireRounds; ++round) {
        const int result = tryLock(path, fdOut, errnoOut);
        if (result != -1) {
            return result;
        }
    }
    return kBusy;
}

// Removed while still locked, so nobody can take a lock on a name that is
// about to vanish; a file of another owner may refuse and stays.
void dropLockFile(int fd, const std::string& path) noexcept
{
    if (sameFile(fd, path)) {
        (void)::unlink(path.c_str());
    }
    ::close(fd);
}

std::string lockFileName(const char* prefix, const std::string& address)
{
    const std::string key = lockAddressKey(address);
    std::string encoded;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (isSafeByte(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            appendHex(encoded, byte, 2);
        }
    }
    if (encoded.size() > kMaxEncodedLength) {
        encoded.resize(kMaxEncodedLength);
        encoded += kHashSeparator;
        appendHex(encoded, fnv1a(key), 16);
    }
    return prefix + encoded;
}

// One locked file: its descriptor and path.
struct LockedFile {
    int fd = -1;
    std::string path;
};

// The Bayward locks this process holds, by the key of the address it was
// given: several in a domain of several enclosures. Each hold carries the
// locks of the Bayward's other addresses (its aliases, by key). A child
// forked from the holder inherits the table but not the hold: the owner's
// pid tells them apart.
struct HeldBaywardLock {
    LockedFile file;
    pid_t owner = 0;
    std::map<std::string, LockedFile> aliases;
};

struct HeldBaywardLocks {
    std::mutex lock; // guards byAddress
    std::map<std::string, HeldBaywardLock> byAddress;
};

// Removes the files only when this process is the one that took the locks.
void dropBaywardLock(const HeldBaywardLock& held) noexcept
{
    const bool own = held.owner == ::getpid();
    for (const auto& entry : held.aliases) {
        if (own) {
            dropLockFile(entry.second.fd, entry.second.path);
        } else {
            ::close(entry.second.fd);
        }
    }
    if (own) {
        dropLockFile(held.file.fd, held.file.path);
    } else {
        ::close(held.file.fd);
    }
}

// Whether this process holds the lock of the key, as an address or as the
// alias of one.
bool holdsKey(const HeldBaywardLocks& state, const std::string& key)
{
    for (const auto& entry : state.byAddress) {
        if (entry.second.owner != ::getpid()) {
            continue;
        }
        if (entry.first == key || entry.second.aliases.count(key) != 0) {
            return true;
        }
    }
    return false;
}

HeldBaywardLocks& heldBaywards()
{
    static HeldBaywardLocks instance;
    return instance;
}

bool isStickyWorldWritable(const char* directory)
{
    struct stat status {};
    return ::stat(directory, &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
}

} // namespace

std::string updateLockDirectory()
{
    return isStickyWorldWritable(kUpdateLockDirectory) ? kUpdateLockDirectory : kFallbackDirectory;
}

std::string lockAddressKey(const std::string& address)
{
    std::string key;
    if (canonicalAddressText(address, key)) {
        return key;
    }
    // A host name: one host however its letters are cased, and with or
    // without the root's dot.
    key = address;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (key.size() > 1 && key.back() == '.') {
        key.pop_back();
    }
    return key;
}

std::string updateLockFileName(const std::string& address)
{
    return lockFileName(kLockPrefix, address);
}

std::string baywardLockFileName(const std::string& address)
{
    return lockFileName(kBaywardLockPrefix, address);
}

int acquireUpdateMutex(const std::string& address, int& errnoOut)
{
    return acquireUpdateMutex(address, updateLockDirectory(), errnoOut);
}

int acquireUpdateMutex(const std::string& address, const std::string& directory, int& errnoOut)
{
    errnoOut = 0;
    HeldLock& state = held();
    std::lock_guard<std::mutex> guard(state.lock);
    if (address.empty()) {
        return kInvalidArgument;
    }
    const std::string key = lockAddressKey(address);
    if (state.fd >= 0) {
        return state.address == key ? kBusy : kInvalidArgument;
    }
    const std::string path = directory + "/" + updateLockFileName(address);
    int fd = -1;
    const int result = takeLockFile(path, fd, errnoOut);
    if (result == kOk) {
        state.fd = fd;
        state.path = path;
        state.address = key;
    }
    return result;
}

int mutexExists(const std::string& address, bool& heldOut, int& errnoOut)
{
    return mutexExists(address, updateLockDirectory(), heldOut, errnoOut);
}

int mutexExists(const std::string& address, const std::string& directory, bool& heldOut,
                int& errnoOut)
{
    heldOut = false;
    errnoOut = 0;
    if (address.empty()) {
        return kInvalidArgument;
    }
    const std::string path = directory + "/" + updateLockFileName(address);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return kOk;
        }
        errnoOut = errno;
        return kSystemError;
    }
    struct flock range = wholeFileLock(F_WRLCK);
    const int tested = ::fcntl(fd, F_OFD_GETLK, &range);
    const int error = errno;
    ::close(fd);
    if (tested != 0) {
        errnoOut = error;
        return kSystemError;
    }
    heldOut = range.l_type != F_UNLCK;
    return kOk;
}

void releaseUpdateMutex() noexcept
{
    HeldLock& state = held();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.fd < 0) {
        return;
    }
    dropLockFile(state.fd, state.path);
    state.fd = -1;
    state.path.clear();
    state.address.clear();
}

int acquireBaywardLock(const std::string& address, int& errnoOut)
{
    return acquireBaywardLock(address, updateLockDirectory(), errnoOut);
}

int acquireBaywardLock(const std::string& address, const std::string& directory, int& errnoOut)
{
    errnoOut = 0;
    if (address.empty()) {
        return kInvalidArgument;
    }
    const std::string key = lockAddressKey(address);
    HeldBaywardLocks& state = heldBaywards();
    std::lock_guard<std::mutex> guard(state.lock);
    if (holdsKey(state, key)) {
        return kOk;
    }
    const auto found = state.byAddress.find(key);
    if (found != state.byAddress.end()) {
        dropBaywardLock(found->second); // a forked parent's, inherited
        state.byAddress.erase(found);
    }
    const std::string path = directory + "/" + baywardLockFileName(address);
    int fd = -1;
    const int result = takeLockFile(path, fd, errnoOut);
    if (result == kOk) {
        state.byAddress.emplace(key, HeldBaywardLock{LockedFile{fd, path}, ::getpid(), {}});
    }
    return result;
}

int addBaywardLockAliases(const std::string& address, const std::vector<std::string>& aliases,
                          std::string& busyOut, int& errnoOut)
{
    return addBaywardLockAliases(address, aliases, updateLockDirectory(), busyOut, errnoOut);
}

int addBaywardLockAliases(const std::string& address, const std::vector<std::string>& aliases,
                          const std::string& directory, std::string& busyOut, int& errnoOut)
{
    errnoOut = 0;
    busyOut.clear();
    HeldBaywardLocks& state = heldBaywards();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto found = state.byAddress.find(lockAddressKey(address));
    if (address.empty() || found == state.byAddress.end() || found->second.owner != ::getpid()) {
        return kInvalidArgument;
    }
    for (const std::string& alias : aliases) {
        if (alias.empty()) {
            continue;
        }
        const std::string key = lockAddressKey(alias);
        if (holdsKey(state, key)) {
            continue;
        }
        const std::string path = directory + "/" + baywardLockFileName(alias);
        int fd = -1;
        const int result = takeLockFile(path, fd, errnoOut);
        if (result != kOk) {
            busyOut = alias;
            return result;
        }
        found->second.aliases.emplace(key, LockedFile{fd, path});
    }
    return kOk;
}

void releaseBaywardLock(const std::string& address) noexcept
{
    HeldBaywardLocks& state = heldBaywards();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto found = state.byAddress.find(lockAddressKey(address));
    if (found == state.byAddress.end()) {
        return;
    }
    dropBaywardLock(found->second);
    state.byAddress.erase(found);
}

void releaseBaywardLocks() noexcept
{
    HeldBaywardLocks& state = heldBaywards();
    std::lock_guard<std::mutex> guard(state.lock);
    for (const auto& entry : state.byAddress) {
        dropBaywardLock(entry.second);
    }
    state.byAddress.clear();
}

} // namespace tavu::platform
