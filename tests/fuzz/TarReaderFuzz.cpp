// Feeds arbitrary bytes to the tar reader. The first byte picks the road
// (its value modulo 3): 0 walks the archive in memory header by header,
// reading some contents and skipping others; 1 extracts it with untarAll
// into a scratch directory, which must then hold nothing outside it and no
// link; 2 unpacks it as a package's decompressed archive in a scratch work
// directory (the descriptor, the images it names and, for "zvfc2.img", the
// nested ZV-FC2 tree), within a write budget, after which the work directory
// must hold no link and nothing may lie beside it. Nothing may crash, hang,
// leak or read out of bounds.
#include "Package/PackageLoad.h"
#include "Package/TarArchive.h"
#include "Package/TarReader.h"
#include "Package/WriteBudget.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void walk(const char* data, std::size_t size)
{
    tavu::package::MemoryTarSource source(data, size);
    tavu::package::TarReader reader(source);
    tavu::package::TarEntry entry;
    for (unsigned i = 0; reader.next(entry) == tavu::package::TarStatus::ok; ++i) {
        if (i % 2 == 0) {
            (void)reader.readContent([](const char*, std::size_t) { return true; });
        }
    }
}

struct Entry {
    std::string name;
    unsigned char type;
};

// The entries of a directory, read through one buffer for the whole run:
// opendir allocates a large buffer for every directory it opens, and with
// the sanitizer's allocator that took most of each input's time.
std::vector<Entry> entries(int directoryFd)
{
    alignas(dirent64) static std::array<char, 65536> buffer;
    std::vector<Entry> found;
    if (lseek(directoryFd, 0, SEEK_SET) != 0) { // the scratch directory is read once per input
        std::abort();
    }
    for (;;) {
        const ssize_t count = getdents64(directoryFd, buffer.data(), buffer.size());
        if (count < 0) {
            std::abort();
        }
        if (count == 0) {
            return found;
        }
        for (ssize_t at = 0; at < count;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += entry->d_reclen;
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            unsigned char type = entry->d_type;
            struct stat status {};
            if (type == DT_UNKNOWN) {
                if (fstatat(directoryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                    std::abort();
                }
                type = S_ISLNK(status.st_mode) ? DT_LNK : S_ISDIR(status.st_mode) ? DT_DIR : DT_REG;
            }
            found.push_back({name, type});
        }
    }
}

// Removes everything below a directory; a link anywhere is a fault, as
// extraction must never make one.
void clear(int directoryFd)
{
    for (const Entry& entry : entries(directoryFd)) {
        if (entry.type == DT_LNK) {
            std::abort();
        }
        if (entry.type == DT_DIR) {
            const int child = openat(directoryFd, entry.name.c_str(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                std::abort();
            }
            clear(child);
            close(child);
        }
        if (unlinkat(directoryFd, entry.name.c_str(), entry.type == DT_DIR ? AT_REMOVEDIR : 0) !=
            0) {
            std::abort();
        }
    }
}

// A scratch directory of the road's own, made once per run.
std::string makeScratch(const char* prefix)
{
    // In memory where the system has such a file system: every input
    // creates and removes a tree, which on a disk file system went
    // through its journal.
    const std::filesystem::path root =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (root / (std::string(prefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

// Checks that the scratch directory holds only `target` (no link), and
// empties that.
void checkAndClear(int scratchFd, const char* target)
{
    for (const Entry& entry : entries(scratchFd)) {
        if (entry.name != target || entry.type == DT_LNK) {
            std::abort();
        }
        if (entry.type != DT_DIR) {
            if (unlinkat(scratchFd, target, 0) != 0) {
                std::abort();
            }
            continue;
        }
        const int targetFd =
            openat(scratchFd, target, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (targetFd < 0) {
            std::abort();
        }
        clear(targetFd);
        close(targetFd);
    }
}

void extract(const char* data, std::size_t size)
{
    static const std::string scratch = makeScratch("tar-fuzz-");
    static const int scratchFd = open(scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    static const std::string target = scratch + "/target";
    if (scratchFd < 0 || (mkdir(target.c_str(), 0700) != 0 && errno != EEXIST)) {
        std::abort();
    }
    const int fd = memfd_create("archive", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    (void)untarAll("/proc/self/fd/" + std::to_string(fd), target);
    close(fd);
    // Extraction writes below the target only, and makes no link there;
    // what it made is then removed, the target kept for the next input.
    checkAndClear(scratchFd, "target");
}

// What the package road may write for one input: enough for a nested tree
// to unpack, little enough that an input runs in a moment.
constexpr std::uint64_t packageBudgetBytes = 16 * 1024 * 1024;

void unpackPackage(const char* data, std::size_t size)
{
    static const std::string scratch = makeScratch("package-fuzz-");
    static const int scratchFd = open(scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    static const std::string work = scratch + "/work";
    // The package is unpacked in the working directory, as the program does;
    // libFuzzer's corpus and artifact paths are relative to the directory it
    // was started in, so that one is taken back after every input.
    static const int startFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scratchFd < 0 || startFd < 0 || (mkdir(work.c_str(), 0700) != 0 && errno != EEXIST) ||
        chdir(work.c_str()) != 0) {
        std::abort();
    }
    const int fd = open(packageArchiveFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    close(fd);
    tavu::package::WriteBudget budget(packageBudgetBytes);
    (void)extractPackageArchive("package.bin", budget);
    if (fchdir(startFd) != 0) {
        std::abort();
    }
    checkAndClear(scratchFd, "work");
}

} // namespace

// Every input allocates the reader's buffers and the names of what it
// extracted. With the sanitizer's default quarantine of 256 MB each came
// from memory never touched before, and the page faults took a third of
// the run. A quarantine of 16 MB still holds what the last hundreds of
// inputs freed, so a use after free within an input is caught as before.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    switch (data[0] % 3) {
    case 0:
        walk(bytes, size - 1);
        break;
    case 1:
        extract(bytes, size - 1);
        break;
    default:
        unpackPackage(bytes, size - 1);
        break;
    }
    return 0;
}
