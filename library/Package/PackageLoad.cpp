// loadFirmwarePackage: signature check, unpacking and the descriptor readers.
#include "Package/PackageLoad.h"

#include "Package/PackageDescription.h"
#include "Package/PackageResults.h"
#include "Package/WriteBudget.h"
#include "SignedFile.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <sys/stat.h>

using tavu::package::WriteBudget;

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

// The size of a file; 0 when it cannot be read (it then fails to open later).
std::uint64_t fileBytes(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// What the signature check found, and which file to unpack.
struct SignatureOutcome {
    bool verified = false;
    bool blocksPresent = false;
    std::string source; // empty: nothing is to be unpacked
};

// Verifies the signature and names the file to unpack: the verified payload;
// for a package whose signature failed, nothing when it is to be installed,
// else its payload copied untrusted (so that it can still be described) or,
// when the blocks cannot even be read, the file; for an unsigned package the
// file. The payload copies take from `budget`.
SignatureOutcome verifyPackageSignature(const std::string& path, PackageUse use,
                                        WriteBudget& budget)
{
    if (signedfile::trustedSigningCertificate().empty()) {
        TAVU_LOG("%s", signedfile::kNoTrustedCertificateNote);
    }
    // A payload left by an earlier attempt must never stand in for this one.
    (void)std::remove(verifiedPayloadFile);
    TAVU_LOG("Verifying package signature...");
    const signedfile::VerifyResult verdict = signedfile::verifyWithBuiltInCertificate(path);
    SignatureOutcome outcome;
    outcome.verified = verdict.result == 0;
    outcome.blocksPresent = verdict.blocksPresent;
    if (outcome.verified) {
        outcome.source = verifiedPayloadFile;
    } else {
        TAVU_LOG("Package signature verification failed");
        TAVU_LOG("Signature of %s: %s", path.c_str(), verdict.reason.c_str());
        if (!verdict.blocksPresent) {
            outcome.source = path;
            return outcome;
        }
        (void)std::remove(verifiedPayloadFile);
        if (use == PackageUse::install) {
            return outcome;
        }
        std::string reason;
        if (signedfile::extractSignedPayload(path, verifiedPayloadFile, reason) != 0) {
            // The file itself then: a payload on top still unpacks, since the
            // decompression stops at the end of its stream.
            TAVU_LOG("The payload of %s cannot be separated: %s", path.c_str(), reason.c_str());
            (void)std::remove(verifiedPayloadFile);
            outcome.source = path;
            return outcome;
        }
        outcome.source = verifiedPayloadFile;
    }
    // A copy of part of the package file, so within any budget; but written
    // all the same.
    if (!budget.take(fileBytes(verifiedPayloadFile))) {
        TAVU_LOG("The payload of %s passes what its package may write", path.c_str());
        outcome.source.clear();
    }
    return outcome;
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
                        PackageDescription& description, bool& signatureVerified, PackageUse use)
{
    if (context.packageLoaded) {
        return 0;
    }
    if (packagePath.size() >= maxPackagePathLength) {
        TAVU_LOG("Specified file path is too long");
        return TAVU_INVALID_PARAMETER;
    }
    const std::string path = resolvePackagePath(packagePath);
    WriteBudget budget = WriteBudget::forPackage(fileBytes(path));
    const SignatureOutcome signature = verifyPackageSignature(path, use, budget);
    context.packageSignatureValid = signature.verified;
    context.packageSignatureBlocksPresent = signature.blocksPresent;
    signatureVerified = signature.verified;
    if (!signature.verified && signature.blocksPresent && use == PackageUse::install) {
        // Nothing of a package that its own signature disowns is unpacked.
        TAVU_LOG("Firmware Signature not valid. Will not continue.");
        return PACKAGE_SIGNATURE_FAILED;
    }

    TAVU_LOG("Extracting package ");
    if (signature.source.empty() || extractPackage(signature.source, budget) != 0) {
        logLoadFailure();
        return PACKAGE_NOT_EXTRACTED;
    }
    TAVU_LOG("Parsing package information ");
    if (const int result = extractReleaseNotes(budget); result != 0) {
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
