// The descriptor readers that fill the image and package records.
#include "Package/PackageDescription.h"
#include "Package/PackageXmlText.h"
#include "Package/TarArchive.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <array>
#include <charconv>
#include <strings.h>

namespace {

// Indexed by module type, so the order has to follow the MODULE_TYPE_ constants. The texts are
// compared with the descriptor's ImageType exactly, which keeps "ZV-FC" from matching "ZV-FC2".
constexpr std::array<const char*, 8> imageTypeNames = {
    "ZV-ENET", "ZV-FC", "ZV-FC2", "ZV-FC3", "ZV-ENETFCOE", "ZV-RACK", "ZV-G2ENET", "ZV-G2ENETFCOE",
};

// The types a package record holds, in its order; ZV-RACK images are never read.
constexpr std::array<int, 7> packageImageTypes = {
    MODULE_TYPE_ZV_ENET,     MODULE_TYPE_ZV_FC,     MODULE_TYPE_ZV_FC2,        MODULE_TYPE_ZV_FC3,
    MODULE_TYPE_ZV_ENETFCOE, MODULE_TYPE_ZV_G2ENET, MODULE_TYPE_ZV_G2ENETFCOE,
};

// Digits, optionally after one "-", give their value; anything else -1.
int versionPart(std::string_view text)
{
    // The digits are checked without the sign, but the conversion below reads the whole text: "08"
    // gives 8, "-3" gives -3, while "", "-" and "4a" give -1.
    const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return -1;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int leaves an error code and gives -1 as well.
    return error == std::errc{} && end == text.data() + text.size() ? value : -1;
}

// Text of a required element; logs the Part's lines when it is missing.
std::optional<std::string> requiredText(const xmlNode* parent, const char* name)
{
    // A null parent is allowed and ends here as a missing element, since xml_getChild_ByName
    // passes null on.
    const xmlNode* element = xml_getChild_ByName(parent, name);
    if (element == nullptr) {
        TAVU_LOG("failed xml_getChild_ByName for %s\n", name);
        return std::nullopt;
    }
    // An element that is present but empty also yields no text, so it counts as missing.
    std::optional<std::string> text = xmlElementText(element);
    if (!text) {
        TAVU_LOG("xmlNodeListGetString failed\n");
    }
    return text;
}

// The first Image whose ImageType equals `typeName`; null (logged) otherwise.
const xmlNode* findImage(const packageDocument& document, const char* typeName)
{
    // A missing Images element makes both pointers null, so the one test below covers both cases
    // and the log line tells them apart.
    const xmlNode* images = xml_getChild_ByName(document.root, "Images");
    const xmlNode* image = xml_getChild_ByName(images, "Image");
    if (image == nullptr) {
        TAVU_LOG("failed xml_getChild_ByName for %s\n", images == nullptr ? "Images" : "Image");
        return nullptr;
    }
    for (; image != nullptr; image = xml_getSibling_ByName(image)) {
        const std::optional<std::string> type = requiredText(image, "ImageType");
        // An Image without a type text ends the search, even if a later Image would have matched.
        if (!type) {
            return nullptr;
        }
        if (*type == typeName) {
            return image;
        }
    }
    TAVU_LOG("Information for module type %s is not available in this package", typeName);
    return nullptr;
}

// Fills the version, its two numbers and the build. On false, `info` may be partly filled, so the
// caller has to drop it.
bool readVersion(const xmlNode* image, ImageInfo& info)
{
    const xmlNode* version = xml_getChild_ByName(image, "Version");
    if (version == nullptr) {
        TAVU_LOG("failed xml_getChild_ByName for %s\n", "Version");
        return false;
    }
    std::optional<std::string> text = requiredText(version, "VersionID");
    if (!text) {
        return false;
    }
    // Exactly one point is required: "4.08" is split at position 1 into "4" and "08", giving 4 and
    // 8, while "4" and "4.1.2" are refused. A part that is not a number, as in "4.x", does pass
    // and is stored as -1.
    const std::size_t point = text->find('.');
    if (point == std::string::npos || text->find('.', point + 1) != std::string::npos) {
        TAVU_LOG("VersionID %s is not two numbers joined by a point; the image is refused",
                 text->c_str());
        return false;
    }
    info.version = *text;
    info.major = versionPart(std::string_view(info.version).substr(0, point));
    info.minor = versionPart(std::string_view(info.version).substr(point + 1));
    text = requiredText(version, "BuildID");
    if (!text) {
        return false;
    }
    info.build = *text;
    return true;
}

// Nothing read here can refuse an image: a missing element leaves an empty threshold or the
// default FIPS value. The threshold is read for the Fibre Channel types, and its absence is logged
// for ZV-FC alone.
void readOptionalElements(const xmlNode* image, ImageInfo& info)
{
    const int type = info.moduleType;
    if (type == MODULE_TYPE_ZV_FC || type == MODULE_TYPE_ZV_FC2 || type == MODULE_TYPE_ZV_FC3) {
        const xmlNode* threshold = xml_getChild_ByName(image, "SoftResetThreshold");
        if (threshold == nullptr && type == MODULE_TYPE_ZV_FC) {
            TAVU_LOG("failed xml_getChild_ByName for %s\n", "SoftResetThreshold");
        }
        info.softResetThreshold = xmlElementText(threshold).value_or("");
    }
    const xmlNode* fips = xml_getChild_ByName(image, "FIPSCompliant");
    if (fips == nullptr) {
        TAVU_LOG("FIPSCompliant tag is not found");
    } else {
        const std::optional<std::string> text = xmlElementText(fips);
        // An empty element counts as "no"; "YES" and "Yes" count as "yes".
        info.fipsCompliant = text && strcasecmp(text->c_str(), "yes") == 0;
    }
}

// Collects the part numbers in document order, which checkImageVersion later compares with the
// bay's. At least one Hardware element is required, and a single empty one fails the whole image.
bool readHardware(const xmlNode* image, ImageInfo& info)
{
    const xmlNode* hardware = xml_getChild_ByName(image, "Hardware");
    if (hardware == nullptr) {
        TAVU_LOG("failed xml_getChild_ByName for %s\n", "Hardware");
        return false;
    }
    for (; hardware != nullptr; hardware = xml_getSibling_ByName(hardware)) {
        std::optional<std::string> text = xmlElementText(hardware);
        if (!text) {
            TAVU_LOG("xmlNodeListGetString failed\n");
            return false;
        }
        info.partNumbers.push_back(std::move(*text));
    }
    return true;
}

// Loads "PackageDesc.xml" for one package-value reader; logs a failure.
int loadForReader(packageDocument& document)
{
    const int result = loadPkgDescription(packageDescriptionFile, document);
    if (result != 0) {
        TAVU_LOG("Failed to load the package description file");
        TAVU_LOG("ErrorCode :%d  Error :%s", result, tavuErrorText(result).c_str());
    }
    return result;
}

// The element name and the two log lines by which the TAVU and BW readers differ, so that
// readMinimumVersion can serve both.
struct MinimumVersionTexts {
    const char* parent;
    const char* parentMissing;
    const char* childMissing;
};

// A missing parent element means that the package sets no minimum: 0 is returned and `out` keeps
// its value. A parent without a MinimumVersion text is an error.
int readMinimumVersion(const packageDocument& document, const MinimumVersionTexts& texts,
                       std::string& out)
{
    const xmlNode* parent = xml_getChild_ByName(document.root, texts.parent);
    if (parent == nullptr) {
        TAVU_LOG("%s", texts.parentMissing);
        return 0;
    }
    // The child is passed on unchecked because xmlElementText takes null; a missing and an empty
    // MinimumVersion end alike.
    const std::optional<std::string> text =
        xmlElementText(xml_getChild_ByName(parent, "MinimumVersion"));
    if (!text) {
        TAVU_LOG("%s", texts.childMissing);
        return TAVU_FAILED;
    }
    out = *text;
    return 0;
}

} // namespace

// Builds the record of one module type, or nothing: the first required element that is missing or
// refused drops the whole image, so a caller does not see a half-filled record.
std::optional<ImageInfo> xml_get_module_Info(int moduleType, const packageDocument& document)
{
    // Guards the index into imageTypeNames. The type of ZV-RACK passes here too; it is
    // packageImageTypes that leaves it out.
    if (moduleType < 0 || moduleType >= static_cast<int>(imageTypeNames.size())) {
        TAVU_LOG("Unknown module type passed to funcion xml_get_module_Info");
        return std::nullopt;
    }
    ImageInfo info;
    info.moduleType = moduleType;
    const xmlNode* image =
        findImage(document, imageTypeNames[static_cast<std::size_t>(moduleType)]);
    if (image == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::string> location = requiredText(image, "ImageLocation");
    if (!location) {
        return std::nullopt;
    }
    // The location names the file that is unpacked into the work directory, so it is tested before
    // it enters the record.
    if (!isPlainFileName(*location)) {
        TAVU_LOG("Image location %s is not a plain file name; the image is refused",
                 location->c_str());
        return std::nullopt;
    }
    info.imageLocation = *location;
    if (!readVersion(image, info)) {
        return std::nullopt;
    }
    readOptionalElements(image, info);
    if (!readHardware(image, info)) {
        return std::nullopt;
    }
    return info;
}

// Appends the images found to `package.components` in the order of packageImageTypes, not that of
// the descriptor. A type that is absent or refused is logged and skipped, so even a package
// without a usable image does not fail here.
void readPackageImages(const packageDocument& document, PackageDescription& package,
                       const std::string& fileName)
{
    for (const int type : packageImageTypes) {
        std::optional<ImageInfo> image = xml_get_module_Info(type, document);
        if (!image) {
            TAVU_LOG("xml_get_module_Info %s failed for %s",
                     imageTypeNames[static_cast<std::size_t>(type)], fileName.c_str());
            continue;
        }
        // The version text comes from the ZV-ENET image alone and stays unchanged when there is
        // none.
        if (type == MODULE_TYPE_ZV_ENET) {
            package.versionText = image->version;
        }
        // ZV-G2ENET follows ZV-ENET in packageImageTypes, so its numbers win when both exist: with
        // ZV-ENET "4.10" and ZV-G2ENET "5.02" the text is "4.10", but major and minor are 5 and 2.
        if (type == MODULE_TYPE_ZV_ENET || type == MODULE_TYPE_ZV_G2ENET) {
            package.major = image->major;
            package.minor = image->minor;
        }
        package.components.push_back(std::move(*image));
    }
}

// The result tells whether the document could be loaded, not whether it held an image. When
// loading fails, `package` is left untouched.
int parsePackageDescription(const std::string& fileName, PackageDescription& package)
{
    packageDocument document;
    const int result = loadPkgDescription(fileName, document);
    if (result != 0) {
        TAVU_LOG("loadPkgDescription failed for %s", fileName.c_str());
        return result;
    }
    readPackageImages(document, package, fileName);
    return 0;
}

int readMinimumTavuVersion(const packageDocument& document, PackageDescription& package)
{
    static constexpr MinimumVersionTexts texts{
        "TAVU", "TAVU minimum version tag not found",
        "Failed to read minimum version information for TAVU"};
    return readMinimumVersion(document, texts, package.minimumTavuVersion);
}

int readMinimumBwVersion(const packageDocument& document, PackageDescription& package)
{
    static constexpr MinimumVersionTexts texts{
        "BW", "Bayward minimum firmware version tag not found",
        "Failed to read minimum firmware version information for Bayward"};
    return readMinimumVersion(document, texts, package.minimumBwVersion);
}

// Appends the modes in document order. An empty SupportedVersion stops with TAVU_FAILED, and the
// modes read before it stay in the list. A missing WSDL element, or one without versions, gives 0
// and adds nothing.
int readSupportedWsdlVersions(const packageDocument& document, PackageDescription& package)
{
    const xmlNode* wsdl = xml_getChild_ByName(document.root, "WSDL");
    if (wsdl == nullptr) {
        TAVU_LOG("WSDL tag not found");
        return 0;
    }
    for (const xmlNode* version = xml_getChild_ByName(wsdl, "SupportedVersion"); version != nullptr;
         version = xml_getSibling_ByName(version)) {
        std::optional<std::string> text = xmlElementText(version);
        if (!text) {
            TAVU_LOG("Failed to read supported firmware modes");
            return TAVU_FAILED;
        }
        package.zvemModes.push_back(std::move(*text));
    }
    return 0;
}

// The presence of the element decides; its text is not read. Without it the flag keeps its value.
int readIpv6Support(const packageDocument& document, PackageDescription& package)
{
    if (xml_getChild_ByName(document.root, "Ipv6Support") == nullptr) {
        TAVU_LOG("IPV6 Support Info tag not found");
        return 0;
    }
    package.ipv6Supported = true;
    return 0;
}

namespace {

// Loads the descriptor from the current directory, runs one reader on it and frees it on return.
// Each get function below thus parses the file anew and needs it already unpacked. The readers
// copy their texts into `package`, so nothing there points into the freed document.
int readPackageValue(int (*reader)(const packageDocument&, PackageDescription&),
                     PackageDescription& package)
{
    packageDocument document;
    if (const int result = loadForReader(document); result != 0) {
        return result;
    }
    return reader(document, package);
}

} // namespace

// Takes just the package, the signature that the loader's table of descriptor readers calls for;
// the same holds for the three functions below.
int getMinimumTavuVersion(PackageDescription& package)
{
    return readPackageValue(readMinimumTavuVersion, package);
}

int getMinimumBwVersion(PackageDescription& package)
{
    return readPackageValue(readMinimumBwVersion, package);
}

int getSupportedWsdlVersions(PackageDescription& package)
{
    return readPackageValue(readSupportedWsdlVersions, package);
}

int getIpv6Support(PackageDescription& package)
{
    return readPackageValue(readIpv6Support, package);
}
