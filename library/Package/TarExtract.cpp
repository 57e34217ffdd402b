// untarMember and untarAll: extraction that trusts no name and no size of
// the archive further than the file system lets it go.
#include "Package/FileHandle.h"
#include "Package/PackageResults.h"
#include "Package/TarArchive.h"
#include "Package/TarReader.h"
#include "Package/WriteBudget.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tavu::package;

namespace {

// O_NONBLOCK: a FIFO planted under an entry's name fails at once instead of
// waiting for a reader; regular files ignore the flag.
constexpr int newFileFlags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// Both modes are upper bounds that the process umask narrows. They apply to whatever is created
// here, since no permission bits are taken from an archive entry.
constexpr mode_t newFileMode = 0666;
constexpr mode_t newDirectoryMode = 0777;

// Members only ever become regular files, never a device or FIFO that
// happened to carry the name.
bool isRegularFile(int fd)
{
    // Asks the open descriptor and not the name, so the object checked is the very one that will
    // be written to.
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Copies the current entry's content into `fd`; the errno of a failed write
// is left in `writeError`.
TarStatus copyEntry(TarReader& reader, int fd, int& writeError)
{
    // Reset first, so that after a failure that came from the archive the callers find 0 here and
    // don't mistake it for a write error.
    writeError = 0;
    return reader.readContent([fd, &writeError](const char* data, std::size_t size) {
        writeError = writeAll(fd, data, size);
        return writeError == 0;
    });
}

// Splits an entry name into the path components below the target directory.
// False for an absolute name or one with a ".." component.
bool entryComponents(const std::string& name, std::vector<std::string>& parts)
{
    parts.clear();
    if (name.empty() || name[0] == '/') {
        return false;
    }
    std::size_t start = 0;
    // `<=` lets a name that ends in '/' run one last round with an empty part, which is dropped
    // below. "./a//b/" (7 characters) yields ".", "a", "", "b" and, at start 7, ""; kept are "a"
    // and "b". The last round sets start to size + 1, which ends the loop.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            slash = name.size();
        }
        const std::string part = name.substr(start, slash - start);
        // Refused outright and not resolved: "a/../b" fails too, although it would stay below the
        // target. `parts` may then hold the components before it, so callers must not use it after
        // false.
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    return true;
}

// Opens (creating where missing) each directory of `parts` but the last,
// from `rootFd` down, never through a symbolic link. 0 or errno.
int openParent(int rootFd, const std::vector<std::string>& parts, UniqueFd& parent)
{
    // Works on a duplicate, because `parent` is replaced at each level while `rootFd` must stay
    // open for the next entries. For a name of one component the loop does not run and the
    // duplicate itself is the parent.
    parent = UniqueFd(fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
    if (!parent.valid()) {
        return errno;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // EEXIST says only that something has this name. The openat below decides whether it is a
        // real directory: O_DIRECTORY and O_NOFOLLOW make it fail on a file or a symbolic link.
        if (mkdirat(parent.get(), parts[i].c_str(), newDirectoryMode) != 0 && errno != EEXIST) {
            return errno;
        }
        UniqueFd child(openat(parent.get(), parts[i].c_str(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!child.valid()) {
            return errno;
        }
        parent = std::move(child);
    }
    return 0;
}

// Returns 0 or an errno. A directory that already exists counts as success, so an archive may list
// one twice or after files that lie in it.
int makeDirectoryEntry(int parentFd, const std::string& name)
{
    if (mkdirat(parentFd, name.c_str(), newDirectoryMode) != 0 && errno != EEXIST) {
        return errno;
    }
    struct stat info {};
    // Without AT_SYMLINK_NOFOLLOW a link to a directory would pass as one. With it, a link or a
    // file under this name ends as EEXIST.
    if (fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    return S_ISDIR(info.st_mode) ? 0 : EEXIST;
}

// What stays the same for all entries of one untarAll call. It only borrows: the strings, the
// descriptor and the budget (null for no limit) belong to untarAll or its caller and must outlive
// it.
struct Extraction {
    const std::string& archive;
    const std::string& directory;
    int rootFd;
    WriteBudget* budget;
};

void logBudgetSpent(const std::string& name, const std::string& archive, const WriteBudget& budget)
{
    TAVU_LOG("Could not extract %s from %s: it would pass the %llu bytes its package may write: "
             "refused as a decompression bomb",
             name.c_str(), archive.c_str(), static_cast<unsigned long long>(budget.limit()));
}

// Writes one regular file entry below the target; the result code of
// untarAll for this entry.
int extractFile(const Extraction& job, TarReader& reader, int parentFd, const std::string& last,
                const std::string& path)
{
    UniqueFd out(openat(parentFd, last.c_str(), newFileFlags, newFileMode));
    // Both checks are needed: a FIFO without a reader already fails in openat, but one that has a
    // reader opens and is caught only by isRegularFile.
    if (!out.valid() || !isRegularFile(out.get())) {
        // An object that opened but is no regular file leaves no errno of its own, so EINVAL
        // stands in for the log.
        const int error = out.valid() ? EINVAL : errno;
        TAVU_LOG("Can not open %s with errorcode as %s", path.c_str(), errorText(error).c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    int writeError = 0;
    const TarStatus copied = copyEntry(reader, out.get(), writeError);
    // Closed by hand and not left to the destructor, since some file systems report a failed write
    // only at close.
    const int closeError = out.close();
    if (copied == TarStatus::ok && closeError == 0) {
        return 0;
    }
    removePartialFile(last, parentFd);
    // A close error counts as the cause only when the content was copied whole; otherwise the
    // archive's fault is the one reported.
    if (copied == TarStatus::sinkError || (copied == TarStatus::ok && closeError != 0)) {
        const int error = writeError != 0 ? writeError : closeError;
        TAVU_LOG("Could not write %s - %s", path.c_str(), errorText(error).c_str());
        return TAVU_FAILED;
    }
    TAVU_LOG("Could not extract %s from %s: %s", path.c_str(), job.archive.c_str(),
             tarStatusText(copied));
    return copied == TarStatus::readError ? PACKAGE_FILE_NOT_READ : PACKAGE_TREE_NOT_EXTRACTED;
}

// Runs the checks that need no file system first (type, name, depth, budget), so a refused entry
// leaves nothing behind, not even parent directories. A skipped type returns 0 before its name is
// looked at, so a link with ".." in its name does not stop the extraction.
int extractEntry(const Extraction& job, TarReader& reader, const TarEntry& entry)
{
    const bool isFile = isTarRegularFile(entry.type);
    if (!isFile && !isTarDirectory(entry.type)) {
        TAVU_LOG("Skipping %s in %s: entry type '%c' is not extracted", entry.name.c_str(),
                 job.archive.c_str(), entry.type);
        return 0;
    }
    std::vector<std::string> parts;
    // A file needs a last component to be created under, so a file entry named "./" is refused,
    // while a directory of that name is accepted below.
    if (!entryComponents(entry.name, parts) || (isFile && parts.empty())) {
        TAVU_LOG("Refusing %s in %s: the name leads outside %s", entry.name.c_str(),
                 job.archive.c_str(), job.directory.c_str());
        return PACKAGE_TREE_NOT_EXTRACTED;
    }
    if (parts.empty()) {
        return 0; // "./": the target directory itself
    }
    if (parts.size() > maxTarTreeDepth) {
        // The name last: a long one is cut by the log, the reason is not.
        TAVU_LOG("Refusing an entry of %s %zu levels deep, deeper than %zu: %s",
                 job.archive.c_str(), parts.size(), maxTarTreeDepth, entry.name.c_str());
        return PACKAGE_TREE_NOT_EXTRACTED;
    }
    // A directory is charged the fixed cost alone, whatever size its header gives. An entry that
    // repeats an earlier name is charged again.
    if (job.budget != nullptr &&
        !job.budget->take(treeEntryCostBytes + (isFile ? entry.size : 0))) {
        logBudgetSpent(job.directory + "/" + entry.name, job.archive, *job.budget);
        return PACKAGE_TREE_NOT_EXTRACTED;
    }
    // Used for log messages only. The file system is reached through `parent` and the last
    // component, never through this joined path.
    const std::string path = job.directory + "/" + entry.name;
    UniqueFd parent;
    int error = openParent(job.rootFd, parts, parent);
    if (error == 0 && !isFile) {
        error = makeDirectoryEntry(parent.get(), parts.back());
    }
    if (error != 0) {
        TAVU_LOG("Can not open %s with errorcode as %s", path.c_str(), errorText(error).c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    return isFile ? extractFile(job, reader, parent.get(), parts.back(), path) : 0;
}

// Copies the content, closes the file, then reads one header further before it calls the member
// good. `copied` takes over the status of that header, so the failure code below serves both
// steps.
int extractMemberContent(TarReader& reader, const std::string& member, const std::string& archive)
{
    // O_NOFOLLOW guards only the last component of a path, which is enough here because
    // untarMember has checked that `member` is a single one.
    UniqueFd out(open(member.c_str(), newFileFlags, newFileMode));
    if (!out.valid() || !isRegularFile(out.get())) {
        TAVU_LOG("Can not open %s", member.c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    int writeError = 0;
    TarStatus copied = copyEntry(reader, out.get(), writeError);
    const int closeError = out.close();
    if (copied == TarStatus::ok && closeError == 0) {
        TarEntry following;
        copied = reader.next(following);
        // A missing end block is accepted here, unlike in untarAll: the member itself is complete
        // by then.
        if (copied == TarStatus::ok || copied == TarStatus::end ||
            copied == TarStatus::missingEnd) {
            TAVU_LOG("Done extracting %s from %s", member.c_str(), archive.c_str());
            return 0;
        }
        TAVU_LOG("%s in %s is followed by damage: its size cannot be trusted", member.c_str(),
                 archive.c_str());
    }
    removePartialFile(member);
    // `ok` at this point can only mean that close failed, because a sound following header has
    // already returned 0. Damage after the member falls through to PACKAGE_FILE_NOT_READ.
    if (copied == TarStatus::sinkError || (copied == TarStatus::ok && closeError != 0)) {
        const int error = writeError != 0 ? writeError : closeError;
        TAVU_LOG("Could not write %s - %s", member.c_str(), errorText(error).c_str());
        return TAVU_FAILED;
    }
    TAVU_LOG("Could not extract %s from %s: %s", member.c_str(), archive.c_str(),
             tarStatusText(copied));
    return PACKAGE_FILE_NOT_READ;
}

} // namespace

bool isPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        // The cast matters where char is signed: byte 0xC3 of a UTF-8 name would be -61, below
        // 0x20, and be refused; as unsigned it is 195 and passes.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

int untarMember(const std::string& member, const std::string& archive, WriteBudget* budget)
{
    if (!isPlainFileName(member)) {
        TAVU_LOG("Refusing to extract %s: not a plain file name", member.c_str());
        return TAVU_INVALID_PARAMETER;
    }
    UniqueFd in(open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    FdTarSource source;
    if (!in.valid() || source.open(in.get()) != 0) {
        TAVU_LOG("Can not open Tar");
        return PACKAGE_FILE_NOT_OPENED;
    }
    TarReader reader(source);
    TarEntry entry;
    for (;;) {
        const TarStatus status = reader.next(entry);
        // Running out of entries, with or without an end block, means not found; damage met during
        // the search gets the other code below.
        if (status == TarStatus::end || status == TarStatus::missingEnd) {
            TAVU_LOG("Could not find %s", member.c_str());
            return PACKAGE_FILE_NOT_FOUND;
        }
        if (status != TarStatus::ok) {
            TAVU_LOG("Could not find %s in %s: %s", member.c_str(), archive.c_str(),
                     tarStatusText(status));
            return PACKAGE_FILE_NOT_READ;
        }
        // Compared as stored, without dropping "./": an entry "./x" does not match member "x".
        if (entry.name != member) {
            continue;
        }
        if (isTarRegularFile(entry.type)) {
            // Taken before the file is opened with O_TRUNC, so a refusal leaves an existing file
            // of that name as it was. Only the content is charged here, without the cost per entry
            // that untarAll adds.
            if (budget != nullptr && !budget->take(entry.size)) {
                logBudgetSpent(member, archive, *budget);
                return PACKAGE_NOT_EXTRACTED;
            }
            return extractMemberContent(reader, member, archive);
        }
        // The search goes on after this, so a regular file of the same name later in the archive
        // is still found.
        TAVU_LOG("Skipping %s in %s: entry type '%c' is not a regular file", member.c_str(),
                 archive.c_str(), entry.type);
    }
}

int untarAll(const std::string& archive, const std::string& directory, WriteBudget* budget)
{
    UniqueFd in(open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        const int error = errno;
        TAVU_LOG("Can not open Tar %s with errorcode as %s", archive.c_str(),
                 errorText(error).c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    FdTarSource source;
    if (const int error = source.open(in.get()); error != 0) {
        TAVU_LOG("Could not get info on %s - %s", archive.c_str(), errorText(error).c_str());
        return PACKAGE_FILE_NOT_READ;
    }
    // No O_NOFOLLOW here: the target is the caller's choice and may be a symbolic link. The ban on
    // links begins with the components below it.
    UniqueFd root(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) {
        const int error = errno;
        TAVU_LOG("Can not open %s with errorcode as %s", directory.c_str(),
                 errorText(error).c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    const Extraction job{archive, directory, root.get(), budget};
    TarReader reader(source);
    TarEntry entry;
    // `first` only adds a log line when not even one header could be read; the result code does
    // not depend on it.
    for (bool first = true;; first = false) {
        const TarStatus status = reader.next(entry);
        if (status == TarStatus::end) {
            return 0;
        }
        // missingEnd lands here as well, so an archive cut off cleanly between two entries fails
        // even though each entry before the cut was extracted.
        if (status != TarStatus::ok) {
            if (first) {
                TAVU_LOG("Could not find next file");
            }
            TAVU_LOG("Could not extract %s: %s", archive.c_str(), tarStatusText(status));
            return status == TarStatus::readError ? PACKAGE_FILE_NOT_READ
                                                  : PACKAGE_TREE_NOT_EXTRACTED;
        }
        // The first entry that fails ends the run. A later entry with the name of an earlier file
        // overwrites it, since extractFile opens with O_TRUNC.
        if (const int result = extractEntry(job, reader, entry); result != 0) {
            return result;
        }
    }
}
