/*
 * Converts whole files between bzip2 or gzip and plain form. The file routines open the source and
 * then the target, hand the descriptors to a stream core, and turn its answer into log lines and a
 * return code. The decoding cores share one convention: zero for success, a positive code for bad
 * input, a negated errno for a failed write. Bzip2 output is also held to a byte bound taken from
 * the caller's budget. A target is kept only when decoding or encoding and the final close both
 * succeed.
 */
#include "Package/Compression.h"

#include "FileUtil.h"
#include "Package/FileHandle.h"
#include "Package/PackageResults.h"
#include "Package/ParallelBunzip2.h"
#include "Package/WriteBudget.h"
#include "Platform/Thread.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>
#include <bzlib.h>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace tavu::package;

namespace {

// Targets may hold the configuration archive with its user database.
constexpr mode_t targetMode = 0600;
// O_TRUNC empties an existing target at open, so its old content is gone even if the conversion
// then fails. The mode counts only when the file is created.
constexpr int targetFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;

// BZ2_bzReadClose frees the decoder but leaves the FILE open, which is how the caller of
// bunzip2Stream keeps its `source`.
struct BzReadCloser {
    void operator()(BZFILE* file) const
    {
        int ignored = BZ_OK;
        BZ2_bzReadClose(&ignored, file);
    }
};
using BzReader = std::unique_ptr<BZFILE, BzReadCloser>;

// Closes the target; on any failure before or at the close it is removed.
int finishTarget(UniqueFd& target, const std::string& name, bool ok)
{
    // The close comes first and its error counts, since a file system may report a delayed write
    // failure only here.
    const int closeError = target.close();
    if (ok && closeError != 0) {
        TAVU_LOG("Could not close %s - %s", name.c_str(), errorText(closeError).c_str());
    }
    if (!ok || closeError != 0) {
        removePartialFile(name);
        return 1;
    }
    return 0;
}

} // namespace

std::uint64_t bzip2OutputLimit(std::uint64_t sourceBytes)
{
    // Comparing against the divided cap keeps the multiplication below from overflowing. The cap
    // takes over at 254 MiB: (4096 - 32) / 16. A source of 1 MiB gets 16 + 32 = 48 MiB, and an
    // empty one just the slack of 32 MiB.
    if (sourceBytes >= (maxBzip2OutputBytes - bzip2ExpansionSlackBytes) / maxBzip2Expansion) {
        return maxBzip2OutputBytes;
    }
    return sourceBytes * maxBzip2Expansion + bzip2ExpansionSlackBytes;
}

int tavu::package::bunzip2Stream(std::FILE* source, int targetFd, std::uint64_t maxOutputBytes,
                                 std::uint64_t skipBytes)
{
    // Counts decoded bytes, the skipped ones included, so the bound applies to the whole output
    // and not just to what this call writes.
    std::uint64_t written = 0;
    int error = BZ_OK;
    const BzReader reader(BZ2_bzReadOpen(&error, source, 0, 0, nullptr, 0));
    if (error != BZ_OK) {
        return PACKAGE_FIRMWARE_NOT_EXTRACTED;
    }
    std::vector<char> buffer(copyChunkBytes);
    for (;;) {
        const int count =
            BZ2_bzRead(&error, reader.get(), buffer.data(), static_cast<int>(buffer.size()));
        // Tested before `count` is used: the bytes of a call that ends in an error are not
        // written.
        if (error != BZ_OK && error != BZ_STREAM_END) {
            return PACKAGE_FIRMWARE_NOT_EXTRACTED;
        }
        if (count > 0) {
            const std::uint64_t before = written;
            written += static_cast<std::uint64_t>(count);
            // Checked before the write, so the piece that would cross the bound never reaches the
            // target.
            if (written > maxOutputBytes) {
                return bunzip2OutputBoundReached;
            }
            // How much of this piece falls within the skipped prefix. With skipBytes 300, a
            // 100-byte piece starting at 250 gives 50, so its last 50 bytes are written; one
            // starting at 100 gives 200, so none are.
            const std::uint64_t skip = before >= skipBytes ? 0 : skipBytes - before;
            if (skip < static_cast<std::uint64_t>(count)) {
                if (const int writeError = writeAll(
                        targetFd, buffer.data() + skip,
                        static_cast<std::size_t>(static_cast<std::uint64_t>(count) - skip));
                    writeError != 0) {
                    return -writeError;
                }
            }
        }
        // The end of the first stream ends the work: what follows it is the
        // signature trailer, not more data.
        if (error == BZ_STREAM_END) {
            return 0;
        }
    }
}

int bunzip2File(const std::string& source, const std::string& target, WriteBudget& budget)
{
    // The source is opened first, so a missing one leaves an existing target untouched.
    const UniqueFd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        TAVU_LOG("Can not open %s for reading.", source.c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    UniqueFd out(open(target.c_str(), targetFlags, targetMode));
    if (!out.valid()) {
        TAVU_LOG("Cannot open %s for writing.", target.c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    const std::uint64_t limit = budget.remaining();
    ParallelBunzip2Options options;
    options.workers = std::min(tavu::platform::availableCpuCount(), maxParallelWorkers);
    // One CPU gains nothing from the split: the one-thread decoder then.
    if (options.workers < 2) {
        options.workers = 0;
    }
    int result = bunzip2Parallel(in.get(), out.get(), limit, options);
    struct stat written {};
    // The size charged to the budget is read from the target itself, not taken from the decoder. A
    // failed fstat is reported like a write error.
    if (result == 0 && fstat(out.get(), &written) != 0) {
        result = -errno;
    }
    // The decoders write no more than the bound they are given; the budget
    // checks it all the same.
    if (result == 0 && !budget.take(static_cast<std::uint64_t>(written.st_size))) {
        result = bunzip2OutputBoundReached;
    }
    // The bound's code is negative too, so it must be tested before the branch that reads negative
    // results as an errno.
    if (result == bunzip2OutputBoundReached) {
        TAVU_LOG("%s expands beyond %llu bytes, what is left of the %llu bytes its package may "
                 "write: refused as a decompression bomb",
                 source.c_str(), static_cast<unsigned long long>(limit),
                 static_cast<unsigned long long>(budget.limit()));
    } else if (result > 0) {
        TAVU_LOG("BZ2_bzread failed");
        TAVU_LOG("%s is no complete bzip2 stream", source.c_str());
    } else if (result < 0) {
        TAVU_LOG("Could not write %s - %s", target.c_str(), errorText(-result).c_str());
    }
    return finishTarget(out, target, result == 0) == 0 ? 0 : PACKAGE_FIRMWARE_NOT_EXTRACTED;
}

int tavu::package::gunzipStream(int sourceFd, int targetFd)
{
    struct stat info {};
    // zlib reads an empty file as an empty gzip file; it is none.
    if (fstat(sourceFd, &info) != 0 || (S_ISREG(info.st_mode) && info.st_size == 0)) {
        return TAVU_FAILED;
    }
    // gzclose_r closes the descriptor it was given, hence the duplicate. Both share one file
    // offset, so reading here also moves the caller's.
    const int ownFd = fcntl(sourceFd, F_DUPFD_CLOEXEC, 0);
    gzFile in = ownFd < 0 ? nullptr : gzdopen(ownFd, "rb");
    if (in == nullptr) {
        // gzdopen takes over the descriptor only when it succeeds.
        if (ownFd >= 0) {
            close(ownFd);
        }
        return TAVU_FAILED;
    }
    std::vector<char> buffer(copyChunkBytes);
    int result = 0;
    for (;;) {
        const int count = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count < 0) {
            result = TAVU_FAILED;
            break;
        }
        if (count == 0) {
            int error = Z_OK;
            gzerror(in, &error);
            // Z_BUF_ERROR: the file ended inside a member. gzdirect: zlib
            // passed bytes through that were no gzip data at all.
            result = error != Z_OK || gzdirect(in) != 0 ? TAVU_FAILED : 0;
            break;
        }
        // Checked before the write, so that bytes zlib merely passed through don't land in the
        // target.
        if (gzdirect(in) != 0) {
            result = TAVU_FAILED;
            break;
        }
        if (const int writeError =
                writeAll(targetFd, buffer.data(), static_cast<std::size_t>(count));
            writeError != 0) {
            result = -writeError;
            break;
        }
    }
    gzclose_r(in);
    return result;
}

int gunzipFile(const std::string& source, const std::string& target)
{
    UniqueFd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        TAVU_LOG("Gzip File Open failed");
        return TAVU_FAILED;
    }
    UniqueFd out(open(target.c_str(), targetFlags, targetMode));
    if (!out.valid()) {
        TAVU_LOG("File Open failed");
        return TAVU_FAILED;
    }
    const int result = gunzipStream(in.get(), out.get());
    if (result > 0) {
        TAVU_LOG("Error occured while extracting");
        TAVU_LOG("%s is no complete gzip file", source.c_str());
    } else if (result < 0) {
        TAVU_LOG("Error occured while writing file");
        TAVU_LOG("Could not write %s - %s", target.c_str(), errorText(-result).c_str());
    }
    return finishTarget(out, target, result == 0);
}

namespace {

// Compresses everything `in` holds into `out`; 0 or 1, logged here.
int deflateInto(int in, gzFile out, const std::string& source)
{
    std::vector<char> buffer(copyChunkBytes);
    for (;;) {
        const std::int64_t count = readFull(in, buffer.data(), buffer.size());
        if (count < 0) {
            // Saved at once, because later calls may change errno.
            const int error = errno;
            TAVU_LOG("Could not read %s - %s", source.c_str(), errorText(error).c_str());
            return TAVU_FAILED;
        }
        if (count == 0) {
            return 0;
        }
        // gzwrite returns 0 on error, which differs from `count`, as that is above zero here.
        if (gzwrite(out, buffer.data(), static_cast<unsigned>(count)) != count) {
            TAVU_LOG("Error occured while creating zip file");
            return TAVU_FAILED;
        }
    }
}

} // namespace

int gzipFile(const std::string& source, const std::string& target)
{
    const UniqueFd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        TAVU_LOG("File Open failed for %s", source.c_str());
        return TAVU_FAILED;
    }
    UniqueFd out(open(target.c_str(), targetFlags, targetMode));
    gzFile gz = out.valid() ? gzdopen(out.get(), "wb") : nullptr;
    if (gz == nullptr) {
        TAVU_LOG("Gzip File Open failed for %s", target.c_str());
        // `out` still owns the descriptor when gzdopen fails, so it is closed here before the file
        // is removed.
        if (out.valid()) {
            (void)out.close();
            removePartialFile(target);
        }
        return TAVU_FAILED;
    }
    (void)out.release(); // gzclose closes it
    int result = deflateInto(in.get(), gz, source);
    // Runs even after a failed deflateInto, as it frees zlib's state and closes the descriptor. It
    // also writes out data zlib still buffers and the gzip trailer, so a full disk may show up
    // only here.
    if (gzclose_w(gz) != Z_OK) {
        TAVU_LOG("Gzfile close failed");
        result = TAVU_FAILED;
    }
    if (result != 0) {
        removePartialFile(target);
    }
    return result;
}
