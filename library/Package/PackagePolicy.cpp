/*
 * Decides from a package's images and one bay record which image serves the bay, and whether its
 * checkpoint or an earlier update must be looked at. checkImageVersion picks the image through
 * getPackageImage and records its findings in the bay. isCheckpointCheckNeeded asks
 * isBackupCheckpointCheckNeeded first and applies the role and the force flag afterwards. Both
 * write `needed` just to turn a check off, so the caller has to set it before the call.
 */
#include "Package/PackagePolicy.h"

#include "ApiRecords.h"
#include "ModuleModels.h"
#include "Package/PackageImages.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <cctype>
#include "EnclosureRecords.h"

namespace {

constexpr double checkpointVersion = 3.0;
constexpr int lastBayWithOldCheckpoints = 2;

bool sameIgnoringCase(const std::string& left, const std::string& right)
{
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // may become; hence the casts.
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[i]);
        if (std::tolower(a) != std::tolower(b)) {
            return false;
        }
    }
    return true;
}

} // namespace

int getPackageImage(const ImageInfo*& image, const std::vector<ImageInfo>& images, int moduleType)
{
    image = nullptr;
    if (moduleType < MODULE_TYPE_ZV_ENET || moduleType >= MODULE_TYPE_NONE) {
        TAVU_LOG("Unsupported module type passed");
        return 17;
    }
    image = getImageInfo(images, moduleType);
    return 0;
}

bool checkImageVersion(BayInfo_t& bay, const std::vector<ImageInfo>& images)
{
    // Cleared before the first return, so a bay without a matching image cannot keep an earlier
    // answer. packageImageName stays as it was unless a part number matches.
    bay.packageSupportsModule = 0;
    const ImageInfo* image = nullptr;
    if (getPackageImage(image, images, bay.moduleType) != 0 || image == nullptr) {
        return false;
    }
    // 0.0 stands for "no threshold" and switches off the comparison below.
    const double threshold =
        image->softResetThreshold.empty() ? 0.0 : toDouble(image->softResetThreshold);
    const std::string packageText = image->version + " " + image->build;
    const double installed = toDouble(bay.firmwareRevision);
    if (threshold != 0.0 && installed != 0.0 && threshold > installed) {
        bay.hardResetRequired = 1;
    }
    // std::string compares as unsigned bytes, a prefix first.
    if (bay.firmwareVersion.compare(packageText) > 0) {
        bay.hardResetRequired = 1;
    }
    for (const std::string& partNumber : image->partNumbers) {
        if (sameIgnoringCase(partNumber, bay.partNumber)) {
            bay.packageSupportsModule = 1;
            bay.packageImageName = image->imageLocation;
            break;
        }
    }
    return true;
}

int isBackupCheckpointCheckNeeded(const BayInfo_t* bay, bool& needed)
{
    if (bay == nullptr) {
        needed = false;
        return 1;
    }
    if (bay->presence != presencePresent) {
        TAVU_LOG("No backup module present. Returning true for checkpoint validation");
        needed = false;
        return 0;
    }
    FirmwareComponent parsed;
    const int result = parseVersionText(bay->firmwareVersion, parsed);
    // Bay 3 with "2.30 x" needs no check; bay 2 with the same text, or bay 3 with "3.00 x", keeps
    // `needed` as given.
    if (result == 0 && bay->bayNumber > lastBayWithOldCheckpoints &&
        toDouble(parsed.version) < checkpointVersion) {
        TAVU_LOG("Backup bay has version less than 3.00 and is not in Bay 1 or 2. Returning true "
                 "for checkpoint validation");
        needed = false;
        return 0;
    }
    return result;
}

int isCheckpointCheckNeeded(const BayInfo_t& bay, unsigned flags, bool& needed, bool checkAnyRole)
{
    // Starts true because the backup rule writes nothing but false: false afterwards means that
    // the rule has decided. A result of 1 (unreadable version text) does not end the function; the
    // role and force tests below can still turn it into 0.
    bool backupNeeded = true;
    const int result = isBackupCheckpointCheckNeeded(&bay, backupNeeded);
    if (result == 0 && !backupNeeded) {
        needed = false;
        return 0;
    }
    if (!checkAnyRole && bay.zvmMode != ZVM_MODE_BACKUP) {
        needed = false;
        return 0;
    }
    if ((flags & FORCE_OVERRIDE_CHECKPOINT) != 0) {
        TAVU_LOG("Force option specified to override checkpoint validation. Returning checkpoint "
                 "valid");
        needed = false;
        return 0;
    }
    return result;
}

bool isPreviousUpdateCheckNeeded(const BayInfo_t& bay, unsigned flags)
{
    if ((flags & FORCE_SKIP_PREVIOUS_UPDATE_CHECK) != 0) {
        TAVU_LOG("Not checking previous update due to force parameter");
        return false;
    }
    return isEthernetModuleType(bay.moduleType) && bay.moduleInfoAvailable != 0;
}
