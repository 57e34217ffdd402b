// loadFirmwarePackage: signature check, unpacking and the descriptor readers.
#include "Package/PackageLoad.h"

#include "Package/PackageDescription.h"
#include "Package/PackageResults.h"
#include "SignedFile.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

// A path with a directory part that is relative to the operator's directory
// ("./fw.bin", "../fw.bin") is read from the parent of the work directory.
std::string resolvePackagePath(const std::string& path)
{
    if (path.find('/') == std::string::npos) {
        return path;
    }
    const bool onlySlashes = path.find_first_not_of('/') == std::string::npos;
    if (path[0] == '.' || onlySlashes) {
        return "../" + path;
    }
    return path;
}

void logLoadFailure()
{
    TAVU_LOG("Could not load Zevrin firmware package.");
    TAVU_LOG("Please verify the file path given in the -l parameter.");
}

// Verifies the signature and names the file to unpack: the verified payload;
// for a package whose signature failed, its payload copied untrusted (so that
// it can still be described) or, when the blocks cannot even be read, the
// file; for an unsigned package the file.
std::string verifyPackageSignature(const std::string& path, bool& verified, bool& blocksPresent)
{
    if (signedfile::trustedSigningCertificate().empty()) {
        TAVU_LOG("%s", signedfile::kNoTrustedCertificateNote);
    }
    // A payload left by an earlier attempt must never stand in for this one.
    (void)std::remove(verifiedPayloadFile);
    TAVU_LOG("Verifying package signature...");
    const signedfile::VerifyResult verdict = signedfile::verifyWithBuiltInCertificate(path);
    verified = verdict.result == 0;
    blocksPresent = verdict.blocksPresent;
    if (verified) {
        return verifiedPayloadFile;
    }
    TAVU_LOG("Package signature verification failed");
    TAVU_LOG("Signature of %s: %s", path.c_str(), verdict.reason.c_str());
    if (!verdict.blocksPresent) {
        return path;
    }
    std::string reason;
    if (signedfile::extractSignedPayload(path, verifiedPayloadFile, reason) != 0) {
        // The file itself then: a payload on top still unpacks, since the
        // decompression stops at the end of its stream.
        TAVU_LOG("The payload of %s cannot be separated: %s", path.c_str(), reason.c_str());
        (void)std::remove(verifiedPayloadFile);
        return path;
    }
    return verifiedPayloadFile;
}

struct DescriptorReader {
    int (*read)(PackageDescription&);
    const char* failure;
};

int readImages(PackageDescription& package)
{
    return parsePackageDescription(packageDescriptionFile, package);
}

constexpr DescriptorReader descriptorReaders[] = {
    {getMinimumTavuVersion, "Failed to get minimum TAVU version"},
    {getMinimumBwVersion, "Failed to get minimum Bayward firmware version"},
    {getIpv6Support, "Failed to get IPv6 Support info"},
    {readImages, "Failed to parse the xml file"},
    {getSupportedWsdlVersions, "Failed to get supported firmware modes"},
};

int readDescriptor(PackageDescription& package)
{
    for (const DescriptorReader& reader : descriptorReaders) {
        if (const int result = reader.read(package); result != 0) {
            TAVU_LOG("%s", reader.failure);
            TAVU_LOG("ErrorCode :%d  Error :%s", result, tavuErrorText(result).c_str());
            return result;
        }
    }
    return 0;
}

} // namespace

int loadFirmwarePackage(TavuContext& context, const std::string& packagePath,
                        PackageDescription& description, bool& signatureVerified)
{
    if (context.packageLoaded) {
        return 0;
    }
    if (packagePath.size() >= maxPackagePathLength) {
        TAVU_LOG("Specified file path is too long");
        return TAVU_INVALID_PARAMETER;
    }
    const std::string path = resolvePackagePath(packagePath);
    bool verified = false;
    bool blocksPresent = false;
    const std::string source = verifyPackageSignature(path, verified, blocksPresent);
    context.packageSignatureValid = verified;
    context.packageSignatureBlocksPresent = blocksPresent;
    signatureVerified = verified;

    TAVU_LOG("Extracting package ");
    if (extractPackage(source) != 0) {
        logLoadFailure();
        return PACKAGE_NOT_EXTRACTED;
    }
    TAVU_LOG("Parsing package information ");
    if (const int result = extractReleaseNotes(); result != 0) {
        logLoadFailure();
        return result;
    }
    auto package = std::make_unique<PackageDescription>();
    if (const int result = readDescriptor(*package); result != 0) {
        return result;
    }
    description = *package;
    context.package = std::move(package);
    context.packageLoaded = true;
    TAVU_LOG("ReleaseNotes.htm saved in current directory");
    return 0;
}
