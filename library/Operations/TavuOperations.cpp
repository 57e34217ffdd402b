/*
 * Implements the package, download and show-file operations of the interface by checking arguments
 * and context before handing over to the subsystem that does the work. Both package calls share
 * loadPackage and differ only in the use they pass, which decides how a failed signature is
 * treated. The loaded package and the outcome of its signature check live in the context, so a
 * later call may be answered from there.
 */
#include "Operations/TavuOperations.h"

#include "Enclosure/WritePermission.h"
#include "Enclosure/ZvmCollect.h"
#include "Package/PackageImages.h"
#include "Package/PackageLoad.h"
#include "Operations/UpdateStart.h"
#include "StringUtil.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <string_view>
#include <vector>

namespace {

constexpr int modulesNotSupported = 17;
constexpr int urlNotValid = 19;
constexpr int targetNotValid = 22;

bool hasDownloadScheme(const std::string& url)
{
    for (const std::string_view scheme : {"http://", "https://", "ftp://"}) {
        if (url.compare(0, scheme.size(), scheme) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int TavuOperations::downloadPackage(const std::string& url, const std::string& targetPath)
{
    if (!hasDownloadScheme(url)) {
        return urlNotValid;
    }
    if (targetPath.empty()) {
        return targetNotValid;
    }
    // The leading :: selects the free function; the plain name would find this member instead.
    return ::downloadPackage(copyCString(url), copyCString(targetPath));
}

int TavuOperations::getFirmwarePackageInfo(const std::string& packagePath,
                                           FirmwarePackageInfo& info, bool& signatureValid)
{
    return loadPackage(packagePath, info, signatureValid, PackageUse::install);
}

int TavuOperations::describeFirmwarePackage(const std::string& packagePath,
                                            FirmwarePackageInfo& info, bool& signatureValid)
{
    return loadPackage(packagePath, info, signatureValid, PackageUse::describe);
}

int TavuOperations::loadPackage(const std::string& packagePath, FirmwarePackageInfo& info,
                                bool& signatureValid, PackageUse use)
{
    if (packagePath.empty()) {
        return targetNotValid;
    }
    TavuContext* const context = this->context();
    if (context == nullptr) {
        TAVU_LOG("getFirmwarePackageInfo: the library is not initialised");
        return TAVU_FAILED;
    }
    // Runs before the load, so a path that fails the test leaves the context's package as it was.
    if (const int result = checkWritePermission(packagePath, true); result != 0) {
        return result;
    }
    bool verified = false;
    const int result = loadFirmwarePackage(*context, packagePath, info, verified, use);
    if (result != 0) {
        return result;
    }
    // A load that found the package already loaded leaves `verified` alone:
    // the context remembers the outcome of the check.
    verified = context->packageSignatureValid;
    // The order matters: an unverified package counts as unsigned only if it carries no signature
    // blocks. With blocks present and verified false it is Failed, which the legacy allowance for
    // unsigned packages must not cover.
    const PackageSignature signature = verified ? PackageSignature::Verified
                                       : context->packageSignatureBlocksPresent
                                           ? PackageSignature::Failed
                                           : PackageSignature::Unsigned;
    // Stands in for the component list when the context holds no package, and is static so that
    // the reference stays valid.
    static const std::vector<ImageInfo> noImages;
    signatureValid = packageSignatureAcceptable(
        signature, context->package ? context->package->components : noImages);
    return 0;
}

int TavuOperations::getUpdateStatus(UpdateStatus& status) { return ::getUpdateStatus(*this, status); }

int TavuOperations::collectShowAllFiles(int source, std::string& fileName)
{
    TavuContext* const context = this->context();
    if (context == nullptr) {
        TAVU_LOG("collectShowAllFiles: the library is not initialised");
        return TAVU_FAILED;
    }
    // The session is checked before the source, so an expired session is reported even for an
    // unsupported source.
    if (const int result = checkSession(*context); result != 0) {
        return result;
    }
    const char* defaultName = nullptr;
    switch (source) {
    case COLLECT_TARGET_BAYWARD:
        defaultName = "bwShowAll.txt";
        break;
    case COLLECT_TARGET_ZVM:
        defaultName = "zvmShowAll.txt";
        break;
    case COLLECT_TARGET_REMOTE_ENDPOINT:
        defaultName = "rmShowAll.txt";
        break;
    default:
        return modulesNotSupported;
    }
    // The default is written back to the caller before the write test, so the name is set even
    // when that test then fails. The caller sees the bare name, while the collection gets the full
    // path.
    if (fileName.empty()) {
        fileName = defaultName;
    }
    // The write test looks at the file where it will land, not in the work
    // directory that a relative name would otherwise be read from.
    const std::string path = collectOutputPath(fileName);
    if (const int result = checkWritePermission(path, true); result != 0) {
        return result;
    }
    return collectZvmInfo(source, path, *context);
}
