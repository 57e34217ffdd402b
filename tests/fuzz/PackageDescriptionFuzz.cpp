// Feeds arbitrary bytes as "PackageDesc.xml" and runs every reader of the
// descriptor on what parses. Nothing may crash, leak, read out of bounds or
// reach for the network or a file.
#include "Package/PackageDescription.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    packageDocument document;
    if (loadPkgDescriptionFromMemory(reinterpret_cast<const char*>(data), size, document) != 0) {
        return 0;
    }
    std::vector<std::string> names;
    (void)getImageNames(names, document);
    for (int type = -1; type <= MODULE_TYPE_NONE; ++type) {
        (void)xml_get_module_Info(type, document);
    }
    PackageDescription package;
    readPackageImages(document, package);
    (void)readMinimumTavuVersion(document, package);
    (void)readMinimumBwVersion(document, package);
    (void)readSupportedWsdlVersions(document, package);
    (void)readIpv6Support(document, package);
    return 0;
}
