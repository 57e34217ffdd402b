/*
 * Decides for one bay whether the package image is to be installed, by fetching the image version
 * for the module's type and comparing it with the bay's version as text. Each outcome leaves its
 * own wording in resultText, so a false return still tells an unsupported module from a current
 * one.
 */
#include "UpdateRequired.h"

#include "Package/PackageImages.h"
#include "TavuLog.h"

namespace {

constexpr int resultModuleUnsupported = 17;
constexpr int resultNoImageForModule = 18;

} // namespace

bool isUpdateRequired(BayInfo_t& bay, const std::vector<ImageInfo>& images, int forceFlags)
{
    std::string packageVersion;
    // The range test runs first, so the lookup sees only types from 0 to
    // MODULE_TYPE_ZV_G2ENETFCOE; others get code 18 and share the branch for a missing image.
    const int result = bay.moduleType > MODULE_TYPE_ZV_G2ENETFCOE || bay.moduleType < 0
                           ? resultNoImageForModule
                           : getPackageImageVersion(packageVersion, bay.moduleType, images);
    if (result == resultNoImageForModule) {
        bay.resultText.set("The specified firmware package does not support the module");
        TAVU_LOG("Package does not support the module. Returning false for bay %d", bay.bayNumber);
        return false;
    }
    if (result == resultModuleUnsupported || result != 0) {
        bay.resultText.set("Unsupported Module");
        TAVU_LOG("Module is unsupported. Returning false for bay %d", bay.bayNumber);
        return false;
    }
    if (packageVersion.empty()) {
        TAVU_LOG("Firmware package version is blank");
    }
    // Texts, not numbers: a different build of the same version is another
    // image, and an older package is installed as readily as a newer one.
    if (bay.firmwareVersion != packageVersion) {
        bay.resultText.set("Update needed (newer firmware version)");
        return true;
    }
    // Reached only with equal texts, so the force bit matters just for a reinstall.
    if ((forceFlags & FORCE_VERSION) != 0) {
        bay.resultText.set("Same version (forced update)");
        return true;
    }
    bay.resultText.set("No update needed (same version)");
    TAVU_LOG("Package version same as module version, and no force version specified. "
             "Returning false for bay %d",
             bay.bayNumber);
    return false;
}
