// Package images by module type, version texts and the unsigned-package rule.
#include "Package/PackageImages.h"

#include "ModuleModels.h"
#include "Package/PackagePolicy.h"
#include "TavuLog.h"

#include <charconv>
#include <cstdlib>

namespace {

// Legacy thresholds: images of these types below these versions were
// published unsigned. Types not listed have always been signed.
struct LegacyThreshold {
    int moduleType;
    const char* version;
};
constexpr LegacyThreshold legacyThresholds[] = {
    {MODULE_TYPE_ZV_ENET, "2.3"},
    {MODULE_TYPE_ZV_FC, "1.4"},
    {MODULE_TYPE_ZV_FC2, "1.01"},
    {MODULE_TYPE_ZV_ENETFCOE, "3.1"},
    {MODULE_TYPE_ZV_RACK, "3.2"},
};

// A run of decimal digits only; nothing for anything else or an overflow.
std::optional<int> decimal(std::string_view text)
{
    int value = 0;
    if (text.empty())
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "major.minor" as two decimal numbers.
std::optional<std::pair<int, int>> splitVersion(std::string_view text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto major = decimal(text.substr(0, dot));
    const auto minor = decimal(text.substr(dot + 1));
    if (!major || !minor)
        return std::nullopt;
    return std::pair{*major, *minor};
}

} // namespace

const ImageInfo* getImageInfo(const std::vector<ImageInfo>& images, int moduleType)
{
    for (const ImageInfo& image : images)
        if (image.moduleType == moduleType)
            return &image;
    return nullptr;
}

int getPackageImageVersion(std::string& text, int moduleType, const std::vector<ImageInfo>& images)
{
    const ImageInfo* image = nullptr;
    (void)getPackageImage(image, images, moduleType); // an unknown type is logged there
    if (image == nullptr) {
        TAVU_LOG("Image not found");
        return 18;
    }
    if (image->version.empty() || image->build.empty()) {
        TAVU_LOG("Invalid module type: %d", moduleType);
        return 17;
    }
    text = image->version + " " + image->build;
    return 0;
}

int parseVersionText(std::string_view text, FirmwareComponent& out)
{
    std::vector<std::string_view> tokens;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find(' ', start), text.size());
        tokens.push_back(text.substr(start, end - start));
        pos = end;
    }
    if (tokens.size() != 2)
        return 1;
    out.version = tokens[0];
    out.build = tokens[1];
    const std::size_t dot = tokens[0].find('.');
    if (dot == std::string_view::npos || tokens[0].find('.', dot + 1) != std::string_view::npos)
        return 1;
    // Decimal whatever the leading zeros: "4.08" is minor 8, not an octal error.
    out.major = decimal(tokens[0].substr(0, dot)).value_or(0);
    out.minor = decimal(tokens[0].substr(dot + 1)).value_or(0);
    return 0;
}

bool versionBelow(std::string_view version, std::string_view threshold)
{
    const auto ours = splitVersion(version);
    const auto limit = splitVersion(threshold);
    if (!ours || !limit)
        return false;
    const double oursDecimal = std::strtod(std::string(version).c_str(), nullptr);
    const double limitDecimal = std::strtod(std::string(threshold).c_str(), nullptr);
    return *ours < *limit && oursDecimal < limitDecimal;
}

bool packageSignatureAcceptable(PackageSignature signature, const std::vector<ImageInfo>& images)
{
    if (signature != PackageSignature::Unsigned)
        return signature == PackageSignature::Verified;
    // A package without images shows no age, so nothing vouches for it.
    if (images.empty())
        return false;
    for (const ImageInfo& image : images) {
        const LegacyThreshold* threshold = nullptr;
        for (const LegacyThreshold& entry : legacyThresholds)
            if (entry.moduleType == image.moduleType)
                threshold = &entry;
        if (threshold == nullptr || !versionBelow(image.version, threshold->version))
            return false;
    }
    return true;
}
