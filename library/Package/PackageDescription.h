// The package descriptor "PackageDesc.xml": its parsed document and the
// readers that fill the package records. Parsing never touches the network,
// loads no DTD and no external entity, refuses documents that declare
// entities, and refuses a file larger than maxDescriptorBytes or nested
// deeper than libxml2's default limit.
#pragma once

#include "ApiRecords.h"

#include <cstddef>
#include <libxml/tree.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One image of the package and the loaded package are the records the library
// reports to the front end; the descriptor's elements map onto them as:
//   VersionID -> version, major, minor; BuildID -> build;
//   SoftResetThreshold -> softResetThreshold; FIPSCompliant -> fipsCompliant;
//   ImageLocation -> imageLocation; Hardware -> partNumbers;
//   TAVU/MinimumVersion -> minimumTavuVersion; BW/MinimumVersion ->
//   minimumBwVersion; WSDL/SupportedVersion -> zvemModes; Ipv6Support ->
//   ipv6Supported; the ZV-ENET image's version -> versionText, major, minor
//   (numbers replaced by those of a ZV-G2ENET image).
using ImageInfo = PackageComponent;
using PackageDescription = FirmwarePackageInfo;

inline constexpr const char* packageDescriptionFile = "PackageDesc.xml";
// Real descriptors are a few kilobytes; anything near this is no descriptor.
inline constexpr std::size_t maxDescriptorBytes = 1024 * 1024;

struct XmlDocFreer {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// A parsed descriptor and its root element. Owns the document (released by
// xmlFreeDoc when the value goes); `root` points into it. Move-only.
struct packageDocument {
    std::unique_ptr<xmlDoc, XmlDocFreer> doc;
    xmlNode* root = nullptr;
};

// Parses `fileName`. Returns 0; 146 when the file cannot be read or parsed,
// is too large, too deeply nested or declares entities; 147 when it has no
// root element; 148 when the root is neither "PackageDesc" nor
// "PackageDescription". On failure `out` is left empty.
[[nodiscard]] int loadPkgDescription(const std::string& fileName, packageDocument& out);
// The same on bytes in memory (used by the fuzz target and the loader above).
[[nodiscard]] int loadPkgDescriptionFromMemory(const char* data, std::size_t size,
                                               packageDocument& out);

// The first child element named exactly `name`, or null (also for no node).
[[nodiscard]] xmlNode* xml_getChild_ByName(const xmlNode* element, const char* name);
// The next sibling element with the node's own name, or null.
[[nodiscard]] xmlNode* xml_getSibling_ByName(const xmlNode* node);

// Appends the ImageLocation of every Images/Image to `names`, in document
// order. A location that is not a plain file name is logged and left out (its
// image is refused). Returns 0, or 1 when Images, an Image or an ImageLocation
// is missing or a location has no text; names appended so far stay.
[[nodiscard]] int getImageNames(std::vector<std::string>& names, const packageDocument& document);

// The first image whose ImageType is the name of module type `moduleType`
// (0..7), or nothing (logged) when the type is unknown, no image matches, a
// required element (ImageLocation, Version/VersionID, Version/BuildID, at
// least one Hardware) is missing or empty, the VersionID is not two parts
// joined by one ".", or the ImageLocation is not a plain file name.
[[nodiscard]] std::optional<ImageInfo> xml_get_module_Info(int moduleType,
                                                           const packageDocument& document);

// Fills `package` from `fileName`: the images of the types ZV-ENET, ZV-FC,
// ZV-FC2, ZV-FC3, ZV-ENETFCOE, ZV-G2ENET, ZV-G2ENETFCOE in this order (an
// image that cannot be read is logged and left out) and the package version.
// Returns 0, or the result of loadPkgDescription.
[[nodiscard]] int parsePackageDescription(const std::string& fileName, PackageDescription& package);
// The image part of parsePackageDescription on a document already parsed;
// `fileName` only names the file in the log.
void readPackageImages(const packageDocument& document, PackageDescription& package,
                       const std::string& fileName = packageDescriptionFile);

// The package-value readers: each parses "PackageDesc.xml" in the current
// directory. 0 when the value was stored or its parent element is absent
// (nothing stored); 1 when the value element is missing or empty; otherwise
// the result of loadPkgDescription. A value stored earlier stays on failure.
[[nodiscard]] int getMinimumTavuVersion(PackageDescription& package);
[[nodiscard]] int getMinimumBwVersion(PackageDescription& package);
[[nodiscard]] int getSupportedWsdlVersions(PackageDescription& package);
[[nodiscard]] int getIpv6Support(PackageDescription& package);

// The same readers on a document already parsed.
[[nodiscard]] int readMinimumTavuVersion(const packageDocument& document,
                                         PackageDescription& package);
[[nodiscard]] int readMinimumBwVersion(const packageDocument& document,
                                       PackageDescription& package);
[[nodiscard]] int readSupportedWsdlVersions(const packageDocument& document,
                                            PackageDescription& package);
[[nodiscard]] int readIpv6Support(const packageDocument& document, PackageDescription& package);
