// Removal of the extracted package members, by name, from the current
// directory (the work directory: clean-up calls this only there).
#include "PackageFiles.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char* packageMembers[] = {
    "zvfc.img",         "zvenet.img",       "PackageDesc.xml",  "zvfc.img.sig",
    "zvenet.img.sig",   "PackageDesc.sig",  "ReleaseNotes.txt", "zvenet.txt",
    "zvfc.txt",         "zvfc2.img",        "zvenetfcoe.img",   "zvg2enet.img",
    "zvg2enetfcoe.img", "zvpackage.binary",
};

} // namespace

void deletePackageFiles()
{
    for (const char* member : packageMembers) {
        (void)std::remove(member);
    }
    // Only when empty; the work directory goes with everything in it later.
    (void)::rmdir("zvfc2");
}
