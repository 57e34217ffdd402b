#include "Commands/PackageInfoHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"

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
    FirmwarePackageInfo info;
    bool signatureValid = false;
    return reportUnbuilt(
        iface().getFirmwarePackageInfo(command.getOptionValue("l"), info, signatureValid));
}
