// Feeds arbitrary bytes to the bzip2 and gzip decompressors (the first byte
// picks which). Damaged, cut-off and foreign data must end in an error code,
// never in a crash, a hang, a leak or a read out of bounds.
#include "Package/Compression.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) {
        std::abort();
    }
    char* bytes = reinterpret_cast<char*>(const_cast<std::uint8_t*>(data)) + 1;
    const std::size_t length = size - 1;
    if (data[0] % 2 == 0) {
        if (length == 0) {
            return 0; // fmemopen refuses an empty buffer
        }
        std::FILE* source = fmemopen(bytes, length, "rb");
        if (source == nullptr) {
            std::abort();
        }
        // With the bound the program's own bunzip2File puts on a file of
        // this size; without it a few hundred bytes could keep the input
        // busy for tens of seconds, up to the stream's own limit of 4 GiB.
        (void)tavu::package::bunzip2Stream(source, sink, bzip2OutputLimit(length));
        std::fclose(source);
    } else {
        const int fd = memfd_create("gzip", MFD_CLOEXEC);
        if (fd < 0 || write(fd, bytes, length) != static_cast<ssize_t>(length) ||
            lseek(fd, 0, SEEK_SET) != 0) {
            std::abort();
        }
        (void)tavu::package::gunzipStream(fd, sink);
        close(fd);
    }
    return 0;
}
