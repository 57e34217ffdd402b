// Feeds the same bytes to the parallel and the one-thread bzip2 decoder and
// fails on any difference in their results or in the bytes they wrote. The
// first input byte picks the parallel decoder's workers (1 to 4), how much
// of a block's output a worker keeps (all of it, or 1 kB, so that the writer
// decodes the block again), and the output limit (the program's bound for a
// file of this size up to 4 MB, or a small one that damaged and planted
// data can pass).
#include "Package/Compression.h"
#include "Package/ParallelBunzip2.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int memoryFile(const char* name)
{
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) {
        std::abort();
    }
    return fd;
}

std::string contents(int fd)
{
    std::string bytes;
    char buffer[65536];
    for (std::uint64_t offset = 0;;) {
        const ssize_t count = pread(fd, buffer, sizeof buffer, static_cast<off_t>(offset));
        if (count < 0) {
            std::abort();
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        offset += static_cast<std::uint64_t>(count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0; // a byte of choices and at least one byte of stream
    }
    const std::uint8_t choice = data[0];
    const std::size_t length = size - 1;
    const int source = memoryFile("stream");
    if (write(source, data + 1, length) != static_cast<ssize_t>(length)) {
        std::abort();
    }
    // 4 MB rather than the program's bound (32 MB and more): an input that
    // expands that far is cut as surely, and both decoders stay quick.
    constexpr std::uint64_t generousLimit = 4 * 1024 * 1024;
    const std::uint64_t limit = (choice & 0x10) != 0
                                    ? 200000 + 4096 * (choice >> 5)
                                    : std::min(bzip2OutputLimit(length), generousLimit);

    const int oneThreadTarget = memoryFile("one");
    std::FILE* stream = fdopen(fcntl(source, F_DUPFD_CLOEXEC, 0), "rb");
    if (stream == nullptr || fseek(stream, 0, SEEK_SET) != 0) {
        std::abort();
    }
    const int expected = tavu::package::bunzip2Stream(stream, oneThreadTarget, limit);
    std::fclose(stream);

    const int parallelTarget = memoryFile("parallel");
    tavu::package::ParallelBunzip2Options options;
    options.workers = 1 + (choice & 0x3);
    options.keepBytes = (choice & 0x4) != 0 ? 1024 : tavu::package::keptBlockOutputBytes;
    const int result = tavu::package::bunzip2Parallel(source, parallelTarget, limit, options);

    if (result != expected || contents(parallelTarget) != contents(oneThreadTarget)) {
        std::fprintf(stderr, "parallel decoder: result %d, one-thread decoder: result %d\n", result,
                     expected);
        std::abort();
    }
    close(parallelTarget);
    close(oneThreadTarget);
    close(source);
    return 0;
}
