// Feeds arbitrary bytes to the tar reader. The first byte picks the road:
// even walks the archive in memory header by header, reading some contents
// and skipping others; odd extracts it with untarAll into a scratch
// directory, which must then hold nothing outside it and no link. Nothing
// may crash, hang, leak or read out of bounds.
#include "Package/TarArchive.h"
#include "Package/TarReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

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

void extract(const char* data, std::size_t size)
{
    static const std::filesystem::path scratch = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tar-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    const std::filesystem::path target = scratch / "target";
    std::filesystem::remove_all(target);
    std::filesystem::create_directory(target);
    const int fd = memfd_create("archive", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    (void)untarAll("/proc/self/fd/" + std::to_string(fd), target.string());
    close(fd);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch)) {
        if (entry.is_symlink() || !entry.path().string().starts_with(target.string())) {
            std::abort(); // something was written where extraction must never write
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    if (data[0] % 2 == 0) {
        walk(bytes, size - 1);
    } else {
        extract(bytes, size - 1);
    }
    return 0;
}
