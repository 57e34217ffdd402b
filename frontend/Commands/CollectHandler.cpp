#include "Commands/CollectHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"

CollectHandler::CollectHandler()
{
    setName("collect");
    setDescription("Collect diagnostic information from a target configuration");
    addCommonOptions();
}

void CollectHandler::printUsage()
{
    const std::string command = "tavu -a collect -i ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a collect -i <IP> -u <USER> -p <PWD> [-zvu <ZVM USER> -zvp <ZVM PASS>]\n"
        "     IP   = IP Address of the active Bayward in enclosure\n"
        " \n"
        "     USER = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        " \n"
        "      PWD = Password of the Bayward user\n"
        "            Use * to prompt for password\n"
        " \n"
        " ZVM USER = Name of Zevrin Manager user with Domain privileges\n"
        "            Required if Enclosure is in a Zevrin Manager Domain\n"
        "            N/A if Enclosure is not in a Zevrin Manager Domain\n"
        " \n"
        " ZVM PASS = Password for Zevrin Manager user\n"
        " \n" +
        usage::examples(
            {command + usage::kIpv4 + usage::kLogin, command + usage::kIpv6 + usage::kLogin}) +
        "\n");
}

int CollectHandler::execute(CommandObject& /*command*/)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    std::string fileName = "bwShowAll.txt";
    return reportUnbuilt(iface().collectShowAllFiles(1, fileName));
}
