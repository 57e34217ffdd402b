#include "Package/ParallelBunzip2.h"

#include "Package/Bzip2Pipeline.h"
#include "Package/Bzip2Resume.h"
#include "Package/Compression.h"
#include "Package/FileHandle.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavu::package {

namespace {

using parallel::Pipeline;

// The one-thread decoder from the start of the file, writing only what
// follows the `skipBytes` bytes already in the target.
int decodeRestInOneThread(int sourceFd, int targetFd, std::uint64_t maxOutputBytes,
                          std::uint64_t skipBytes)
{
    const int copy = fcntl(sourceFd, F_DUPFD_CLOEXEC, 0);
    std::FILE* source = copy < 0 ? nullptr : fdopen(copy, "rb");
    if (source == nullptr) {
        const int error = errno;
        if (copy >= 0) {
            close(copy);
        }
        return -error;
    }
    // From the start; a pipe cannot seek, but it is read from the start
    // anyway (and never after a parallel start, which needs a regular file).
    int result = fseeko(source, 0, SEEK_SET) == 0 || skipBytes == 0 ? 0 : -errno;
    if (result == 0) {
        result = bunzip2Stream(source, targetFd, maxOutputBytes, skipBytes);
    }
    std::fclose(source);
    return result;
}

// The stream header: "BZh" and the level digit, which the wrapped blocks
// repeat (it bounds the block size that libbz2 accepts).
bool readLevel(int sourceFd, char& level)
{
    std::array<std::uint8_t, 4> header{};
    if (preadFull(sourceFd, header.data(), header.size(), 0) != 0 || header[0] != 'B' ||
        header[1] != 'Z' || header[2] != 'h' || header[3] < '1' || header[3] > '9') {
        return false;
    }
    level = static_cast<char>(header[3]);
    return true;
}

} // namespace

int bunzip2Parallel(int sourceFd, int targetFd, std::uint64_t maxOutputBytes,
                    const ParallelBunzip2Options& options)
{
    ParallelBunzip2Report unused;
    ParallelBunzip2Report& report = options.report != nullptr ? *options.report : unused;
    report = ParallelBunzip2Report{};
    report.handedOver = true;
    struct stat info {};
    char level = 0;
    if (options.workers == 0 || fstat(sourceFd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !readLevel(sourceFd, level)) {
        return decodeRestInOneThread(sourceFd, targetFd, maxOutputBytes, 0);
    }
    // The one-thread decoder writes in whole pieces and stops before the
    // piece that passes the limit; so the parallel road never writes beyond
    // the last whole piece within it, and output near the limit is left to
    // the one-thread decoder to cut exactly as it would.
    const std::uint64_t outputLimit = maxOutputBytes - maxOutputBytes % copyChunkBytes;
    Bzip2ResumePoint from;
    {
        // Gone, its pieces and threads with it, before the one-thread
        // decoder takes up the rest.
        Pipeline pipeline(sourceFd, targetFd, static_cast<std::uint64_t>(info.st_size), level,
                          outputLimit, options);
        if (!pipeline.startWorkers(options.workers)) {
            return decodeRestInOneThread(sourceFd, targetFd, maxOutputBytes, 0);
        }
        int writeError = 0;
        const bool whole = pipeline.run(writeError);
        pipeline.stopWorkers();
        report.blocksWritten = pipeline.blocksWritten();
        report.joinedRanges = pipeline.joinedRanges();
        report.decodedBytesHighWater = pipeline.decodedBytesHighWater();
        report.handedOverAtByte = pipeline.written();
        report.handedOver = !whole && writeError == 0;
        if (writeError != 0) {
            return -writeError;
        }
        if (whole) {
            return 0;
        }
        from = pipeline.resumePoint();
    }
    report.bytesReadAfterHandOver = static_cast<std::uint64_t>(info.st_size);
    if (report.blocksWritten == 0) {
        return decodeRestInOneThread(sourceFd, targetFd, maxOutputBytes, 0);
    }
    report.handedOverAtBit = from.bit;
    const int result = bunzip2Resume(sourceFd, static_cast<std::uint64_t>(info.st_size), targetFd,
                                     maxOutputBytes, from, &report.bytesReadAfterHandOver);
    if (result != bzip2ResumeImpossible) {
        return result;
    }
    report.handedOverAtBit = 0;
    report.bytesReadAfterHandOver = static_cast<std::uint64_t>(info.st_size);
    return decodeRestInOneThread(sourceFd, targetFd, maxOutputBytes, report.handedOverAtByte);
}

} // namespace tavu::package
