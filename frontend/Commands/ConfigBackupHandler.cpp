/*
 * Saves the domain configuration of a target to a backup file. The constructor declares the
 * options, and execute() starts the library, checks the endpoint type, connects, checks the backup
 * password and then fetches the backup. Each step depends on the one before it, and the first
 * non-zero result becomes the exit code.
 */
#include "Commands/ConfigBackupHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"
#include "Operations/DomainFiles.h"
#include "SecureBuffer.h"

ConfigBackupHandler::ConfigBackupHandler()
{
    setName("configbackup");
    setDescription("Download Zevrin configuration backup file");
    addCommonOptions();
    // Validation accepts 3 to 256 characters from the file set, which has no space, so "a b.cfg"
    // is rejected.
    addStringOption("l", "File name on local system or a URL", false, 3, 256,
                    optionchars::kFileSet);
    // The minimum of 1 makes an empty "cp" value invalid when the option is given; leaving the
    // option out is allowed.
    addStringOption("cp", "Configuration backup password (Zevrin 3.00 and later)", false, 1, 256,
                    optionchars::kPasswordSet);
}

void ConfigBackupHandler::printUsage()
{
    const std::string command = "tavu -a configbackup -i ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a configbackup -i <IP> -u <USER> -p <PWD> [-zvu <ZVM USER> -zvp <ZVM PASS>] "
        "[-l <FILE>] [-cp <CFG PASS>]\n"
        " \n"
        "    IP    = IP Address of the active Bayward in enclosure\n"
        " \n"
        "    USER  = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        "\n"
        "    PWD   = Password of the Bayward user\n"
        "            Use * to prompt for password\n"
        " \n"
        " ZVM USER = Name of Zevrin Manager user with Domain privileges\n"
        "            Required if Enclosure is in a Zevrin Manager Domain\n"
        "            N/A if Enclosure is not in a Zevrin Manager Domain\n"
        "\n"
        " ZVM PASS = Password for Zevrin Manager user\n"
        "\n"
        "     FILE = File name or full path of the file on the local file system to\n"
        "            which the Zevrin Manager domain configuration will be saved.\n"
        "            Optional.\n"
        "\n"
        " CFG PASS = Password for Config Backup of Zevrin Manager Domain\n"
        "            Optional. Only used in Zevrin 3.00 and later\n"
        "            Mandatory if the Zevrin domain is in FIPS mode\n"
        "\n" +
        usage::examples(
            {command + usage::kIpv4 + usage::kLogin, command + usage::kIpv6 + usage::kLogin}) +
        "\n");
}

int ConfigBackupHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    // A rack manager keeps no domain configuration to back up: refused
    // before any login.
    constexpr int notSupportedOnTarget = 42;
    RemoteEndpointInfo endpoint;
    // The endpoint type is read ahead of connectTarget(), because the refusal below has to come
    // before the login.
    if (const int result =
            reportResult(iface().getRemoteEndpointInfo(command.getOptionValue("i"), endpoint));
        result != 0) {
        return result;
    }
    if (endpoint.endpointType == REMOTE_ENDPOINT_HELMSOR) {
        return reportResult(notSupportedOnTarget);
    }
    showProgress(1, 2, "Initializing, please wait...", "");
    if (const int result = reportResult(connectTarget(command)); result != 0) {
        return result;
    }
    // Empty when "-l" was not given, since the option is optional; getConfigBackup() is then
    // called with an empty target.
    const std::string target = command.getOptionValue("l");
    SecureBuffer password;
    // The password goes straight into the buffer. Reading it with getOptionValue() would leave
    // another plain string copy in memory.
    command.getSecretValue("cp", password);
    // Checked before the backup starts, so a rejected password ends the run with nothing
    // downloaded. An omitted "cp" arrives here as an empty buffer.
    if (const int result = checkPasswordOption(password); result != 0) {
        return result;
    }
    showProgress(2, 2, "Backing up the domain configuration", "");
    // The password is handed over by move, so the local buffer must not be read after this call.
    if (const int result = reportResult(getConfigBackup(target, iface(), std::move(password)));
        result != 0) {
        return result;
    }
    console().printSuccess("Domain configuration file downloaded and saved");
    return 0;
}
