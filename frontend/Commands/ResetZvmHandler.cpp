/*
 * Resets the Zevrin Manager of an enclosure. execute() starts the library, logs in to the Bayward
 * and then asks the library to reset one component. The order matters, since the reset follows
 * from the login just made. A step that fails ends the run with its own code, so the success line
 * appears only after the reset call has returned 0.
 */
#include "Commands/ResetZvmHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"

ResetZvmHandler::ResetZvmHandler()
{
    setName("resetzvm");
    setDescription("Reset the Zevrin Manager on the remote management configuration");
    // These also provide "i", "u" and "p", which execute() reads by name.
    addCommonOptions();
}

void ResetZvmHandler::printUsage()
{
    const std::string command = "tavu -a resetzvm -i ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a resetzvm -i <IP> -u <USER> -p <PWD> [-zvu <ZVM USER> -zvp <ZVM PASS>] \n"
        " \n"
        "     IP   = IP Address of the active Bayward in enclosure\n"
        " \n"
        "     USER = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        " \n"
        "     PWD  = Password of the Bayward user\n"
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

int ResetZvmHandler::execute(CommandObject& command)
{
    // The domain manager is reset through the Bayward alone: no domain
    // credentials are asked for or used.
    constexpr int kDomainManager = 2;
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    showProgress(1, 2, "Initializing, please wait...", "");
    // The login is filled in here rather than through connectTarget(), which the health check,
    // report and support dump actions use.
    LoginCredentials credentials;
    credentials.address = command.getOptionValue("i");
    credentials.user = command.getOptionValue("u");
    // The password is written straight into the credentials, so this method makes no copy of its
    // own.
    command.getSecretValue("p", credentials.password);
    if (const int result = reportResult(iface().authenticateUser(credentials)); result != 0) {
        return result;
    }
    showProgress(2, 2, "Resetting Zevrin Manager", "");
    // No wait follows: the run ends as soon as this call returns.
    if (const int result = reportResult(iface().resetComponent(kDomainManager)); result != 0) {
        return result;
    }
    console().printSuccess("Zevrin Manager reset complete");
    return 0;
}
