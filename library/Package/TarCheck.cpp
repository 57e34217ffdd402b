// Whether a gzip-compressed tar file is whole: a configuration archive kept
// on a module is only worth keeping, or restoring, when every byte of it
// arrived.
#include "Package/Compression.h"
#include "Package/FileHandle.h"
#include "Package/TarArchive.h"
#include "Package/TarReader.h"
#include "TavuLog.h"

#include <fcntl.h>
#include <unistd.h>

using namespace tavu::package;

namespace {

// The decompressed tar beside the archive while it is walked.
constexpr const char* tarSuffix = ".check.tar";

} // namespace

int checkWholeGzipTar(const std::string& archive)
{
    const std::string tar = archive + tarSuffix;
    int result = gunzipFile(archive, tar);
    if (result != 0) {
        TAVU_LOG("%s is no whole gzip file", archive.c_str());
    } else {
        result = forEachTarEntry(tar, [](const TarEntry&) {});
        if (result != 0) {
            TAVU_LOG("%s is no whole tar archive", archive.c_str());
        }
    }
    (void)unlink(tar.c_str());
    return result == 0 ? 0 : 1;
}

int tavu::package::forEachTarEntry(const std::string& archive,
                                   const std::function<void(const TarEntry&)>& visit)
{
    UniqueFd in(open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    FdTarSource source;
    if (!in.valid() || source.open(in.get()) != 0) {
        TAVU_LOG("Can not open Tar %s", archive.c_str());
        return 1;
    }
    TarReader reader(source);
    TarEntry entry;
    for (;;) {
        const TarStatus status = reader.next(entry);
        if (status == TarStatus::end) {
            return 0;
        }
        if (status != TarStatus::ok) {
            TAVU_LOG("Tar %s is %s", archive.c_str(), tarStatusText(status));
            return 1;
        }
        visit(entry);
    }
}
