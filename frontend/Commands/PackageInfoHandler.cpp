/*
 * Shows what a firmware package contains. execute() resolves the given file name or URL to a local
 * path, has the library read the package, and hands the result to printDetails(), which prints a
 * block for each component and then the version and mode requirements that the package states. The
 * resolved package belongs to a local object in execute(), so its path must be used while that
 * object lives.
 */
#include "Commands/PackageInfoHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"
#include "ModuleTables.h"

namespace {

// This action's own words for the module families; type 4 reads "ZV-FCOE"
// here.
std::string familyWord(int moduleType)
{
    // Indexed by the module type code, so the order matters: 0 is "ZV-ENET" and 6 is "ZV-G2ENET".
    static const char* const words[] = {"ZV-ENET", "ZV-FC",   "ZV-FC2",    "ZV-FC3",
                                        "ZV-FCOE", "ZV-RACK", "ZV-G2ENET", "ZV-G2ENETFCOE"};
    // Both bounds are tested before the lookup: with eight words, types 0 to 7 have a name, and -1
    // or 8 reads "UNKNOWN".
    if (moduleType < 0 || moduleType >= static_cast<int>(std::size(words))) {
        return "UNKNOWN";
    }
    return words[moduleType];
}

} // namespace

// No enclosure is involved: only the action and the package are accepted.
PackageInfoHandler::PackageInfoHandler()
{
    setName("packageinfo");
    setDescription("Display information for a given Zevrin firmware package file");
    addValuemapOption("a", "Action", true, getName());
    addStringOption("l", "File name on local system or a URL", true, 3, 256,
                    optionchars::kPackagePathSet);
}

void PackageInfoHandler::printUsage()
{
    const std::string command = "tavu -a packageinfo -l ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a packageinfo -l <FILE>\n"
        "\n"
        "     FILE = Full path or URL to Zevrin package file\n"
        "\n" +
        usage::examples({command + usage::kWindowsPackage, command + usage::kUnixPackage,
                         command + usage::kHttpPackage, command + usage::kFtpPackage}) +
        "\n");
}

int PackageInfoHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    const std::string location = command.getOptionValue("l");
    if (location.empty()) {
        return 0;
    }
    // Receives the error code from resolvePackagePath(). The empty path below is the sign of
    // failure, and this code then becomes the result of the run.
    int failure = 0;
    // A downloaded package is removed when the action ends, on every path.
    const moduletables::DownloadedPackage package(resolvePackagePath(location, failure));
    if (package.path.empty()) {
        return failure;
    }
    showProgress(1, 1, "Retrieving firmware package information", "");
    FirmwarePackageInfo info;
    bool signatureValid = false;
    // Described whatever its signature says; the update refuses what fails.
    if (const int result =
            reportResult(operations().describeFirmwarePackage(package.path, info, signatureValid));
        result != 0) {
        return result;
    }
    printDetails(info, signatureValid);
    return 0;
}

// Only prints and has no failure result. The validity flag affects just the signature line, so a
// package with an invalid signature still has its components and requirements listed.
void PackageInfoHandler::printDetails(const FirmwarePackageInfo& info, bool signatureValid)
{
    constexpr int ruleWidth = 79;
    constexpr int firstSignedMajor = 2;
    constexpr int firstSignedMinor = 30;
    console().printEmptyLine();
    console().printRepeated(ruleWidth, "-");
    console().print("Firmware Package Details");
    console().printRepeated(ruleWidth, "-");
    if (info.major > firstSignedMajor || info.minor >= firstSignedMinor) {
        console().print(std::string("Package Signature: ") +
                        (signatureValid ? "Valid" : "Invalid"));
        console().printEmptyLine();
    }
    for (std::size_t i = 0; i < info.components.size(); ++i) {
        const auto& component = info.components[i];
        console().print(familyWord(component.moduleType) + " Modules: Revision = " +
                        component.version + ", Build ID = " + component.build);
        console().print("Supported Hardware Types (part numbers):");
        for (const std::string& part : component.partNumbers) {
            console().print("   " + part);
        }
        // Separates components without a blank line after the last: with three of them, it is
        // printed after the first two.
        if (i + 1 < info.components.size()) {
            console().printEmptyLine();
        }
    }
    // The three requirements are independent, and each is printed only if the package states it.
    if (!info.minimumBwVersion.empty()) {
        console().printEmptyLine();
        console().print("Minimum Bayward firmware version required: " + info.minimumBwVersion);
    }
    if (!info.minimumTavuVersion.empty()) {
        console().print("Minimum TAVU version required: " + info.minimumTavuVersion);
    }
    if (!info.zvemModes.empty()) {
        std::string modes;
        for (const std::string& mode : info.zvemModes) {
            // The separator goes in front of a mode once the text is no longer empty, so "A" and
            // "B" become "A, B" with no comma at either end.
            modes += (modes.empty() ? "" : ", ") + mode;
        }
        console().print("Supported ZVEM Firmware Modes: " + modes);
    }
}
