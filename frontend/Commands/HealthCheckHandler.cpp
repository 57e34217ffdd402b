#include "Commands/HealthCheckHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"

HealthCheckHandler::HealthCheckHandler()
{
    setName("healthcheck");
    setDescription("Check the configuration status of a target enclosure");
    addCommonOptions();
}

void HealthCheckHandler::printUsage()
{
    const std::string command = "tavu -a healthcheck -i ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a healthcheck -i <IP> -u <USER> -p <PWD> [-zvu <ZVM USER> -zvp <ZVM PASS>]\n"
        " \n"
        "     IP   = IP Address of the active Bayward in enclosure\n"
        " \n"
        "     USER = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        " \n"
        "     PWD  = Password of the Bayward user\n"
        "            Use * to prompt for password\n"
        " \n" +
        usage::examples(
            {command + usage::kIpv4 + usage::kLogin, command + usage::kIpv6 + usage::kLogin}) +
        "\n");
}

int HealthCheckHandler::execute(CommandObject& /*command*/)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    HealthInfo modules;
    return reportUnbuilt(iface().getHealthInfo(modules));
}
