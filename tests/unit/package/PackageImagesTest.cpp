// Version texts, image look-up and the rule for packages without a verified
// signature.
#include "ModuleModels.h"
#include "Package/PackageImages.h"

#include <gtest/gtest.h>

namespace {

ImageInfo image(int type, const std::string& version, const std::string& build = "b1")
{
    ImageInfo info;
    info.moduleType = type;
    info.version = version;
    info.build = build;
    return info;
}

TEST(PackageImages, ParseVersionTextReadsDecimalNumbers)
{
    struct Case {
        const char* text;
        int result;
        int major;
        int minor;
    } const cases[] = {
        {"4.08 2019-05-01", 0, 4, 8},   // a leading zero is not octal
        {"4.010 b", 0, 4, 10},
        {"  3.12   build7 ", 0, 3, 12}, // runs of blanks count as one
        {"1.4", 1, 0, 0},               // no build
        {"1.4 b c", 1, 0, 0},
        {"", 1, 0, 0},
        {"1.2.3 b", 1, 0, 0},           // three parts
        {"14 b", 1, 0, 0},
        {"x.9 b", 0, 0, 9},             // a part that is not digits reads 0
    };
    for (const Case& c : cases) {
        FirmwareComponent out;
        EXPECT_EQ(parseVersionText(c.text, out), c.result) << c.text;
        EXPECT_EQ(out.major, c.major) << c.text;
        EXPECT_EQ(out.minor, c.minor) << c.text;
    }
}

TEST(PackageImages, ImageVersionTextOfATypeOrAClearFailure)
{
    const std::vector<ImageInfo> images = {image(MODULE_TYPE_ZV_FC, "1.04", "B2"), image(MODULE_TYPE_ZV_ENET, "4.10"),
        image(MODULE_TYPE_ZV_FC, "9.99"), image(MODULE_TYPE_ZV_FC2, "1.01", "")};
    std::string text = "unchanged";
    EXPECT_EQ(getPackageImageVersion(text, MODULE_TYPE_ZV_FC, images), 0);
    EXPECT_EQ(text, "1.04 B2"); // the first image of the type
    EXPECT_EQ(getPackageImageVersion(text, MODULE_TYPE_ZV_FC3, images), 18);
    EXPECT_EQ(getPackageImageVersion(text, 42, images), 18);
    EXPECT_EQ(getPackageImageVersion(text, MODULE_TYPE_ZV_FC2, images), 17);
    EXPECT_EQ(getImageInfo(images, MODULE_TYPE_ZV_ENET), &images[1]);
    EXPECT_EQ(getImageInfo({}, MODULE_TYPE_ZV_ENET), nullptr);
}

TEST(PackageImages, UnsignedPackagesOnlyWithEveryImageBelowItsLegacyThreshold)
{
    using S = PackageSignature;
    struct Case {
        const char* name;
        S signature;
        std::vector<ImageInfo> images;
        bool acceptable;
    } const cases[] = {
        {"verified new images", S::Verified, {image(MODULE_TYPE_ZV_ENET, "4.10")}, true},
        {"verified without threshold", S::Verified, {image(MODULE_TYPE_ZV_FC3, "1.00")}, true},
        {"failed old images", S::Failed, {image(MODULE_TYPE_ZV_ENET, "2.02")}, false},
        {"unsigned old images", S::Unsigned,
            {image(MODULE_TYPE_ZV_ENET, "2.02"), image(MODULE_TYPE_ZV_FC, "1.03"),
                image(MODULE_TYPE_ZV_FC2, "1.00"), image(MODULE_TYPE_ZV_ENETFCOE, "3.00")},
            true},
        {"unsigned at the threshold", S::Unsigned, {image(MODULE_TYPE_ZV_FC2, "1.01")}, false},
        {"unsigned old rack image", S::Unsigned, {image(MODULE_TYPE_ZV_RACK, "3.1")}, true},
        {"unsigned rack image at its threshold", S::Unsigned, {image(MODULE_TYPE_ZV_RACK, "3.2")}, false},
        {"failed rack image", S::Failed, {image(MODULE_TYPE_ZV_RACK, "3.2")}, false},
        {"unsigned one new image", S::Unsigned,
            {image(MODULE_TYPE_ZV_ENET, "2.02"), image(MODULE_TYPE_ZV_FC, "1.40")}, false},
        {"unsigned 2.10 is not 2.1", S::Unsigned, {image(MODULE_TYPE_ZV_ENET, "2.10")}, false},
        {"unsigned 2.25 is minor 25", S::Unsigned, {image(MODULE_TYPE_ZV_ENET, "2.25")}, false},
        {"unsigned 2.2 below 2.3", S::Unsigned, {image(MODULE_TYPE_ZV_ENET, "2.2")}, true},
        {"unsigned type without threshold", S::Unsigned, {image(MODULE_TYPE_ZV_G2ENET, "0.01")}, false},
        {"unsigned unreadable version", S::Unsigned, {image(MODULE_TYPE_ZV_ENET, "old")}, false},
        {"unsigned without images", S::Unsigned, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packageSignatureAcceptable(c.signature, c.images), c.acceptable) << c.name;
}

} // namespace
