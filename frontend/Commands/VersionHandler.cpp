#include "Commands/VersionHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"

#include <vector>

VersionHandler::VersionHandler()
{
    setName("version");
    setDescription("Display list of current module firmware versions on target configuration");
    addCommonOptions();
}

void VersionHandler::printUsage()
{
    const std::string command = "tavu -a version -i ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a version -i <IP> -u <USER> -p <PWD> [-zvu <ZVM USER> -zvp <ZVM PASS>]\n"
        "\n"
        "     IP   = IP Address of the active Bayward in enclosure\n"
        "\n"
        "     USER = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        "\n"
        "     PWD  = Password of the Bayward user\n"
        "            Use * to prompt for password\n"
        "\n"
        " ZVM USER = Name of Zevrin Manager user with Domain privileges\n"
        "            Required if Enclosure is in a Zevrin Manager Domain\n"
        "            N/A if Enclosure is not in a Zevrin Manager Domain\n"
        "\n"
        " ZVM PASS = Password for Zevrin Manager user\n"
        "\n" +
        usage::examples(
            {command + usage::kIpv4 + usage::kLogin, command + usage::kIpv6 + usage::kLogin}) +
        "\n");
}

int VersionHandler::execute(CommandObject& /*command*/)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    std::vector<ModuleInfo> modules;
    return reportUnbuilt(iface().getModuleList(modules));
}
