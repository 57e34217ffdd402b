/*
 * Downloads the support information of an enclosure and saves it. execute() reads the encryption
 * password, connects, has checkPasswordOption() check the password and then passes it with the
 * target name to getSupportDump(), which does the transfer. Because the check comes before the
 * transfer, a password problem ends the run with nothing downloaded.
 */
#include "Commands/SupportDumpHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"
#include "Operations/DomainFiles.h"
#include "SecureBuffer.h"

SupportDumpHandler::SupportDumpHandler()
{
    setName("supportdump");
    setDescription("Download Zevrin support information");
    addCommonOptions();
    // Not required here, unlike in the package actions: there "l" names the input to read, here
    // the file to write.
    addStringOption("l", "File name on local system or a URL", false, 3, 256,
                    optionchars::kFileSet);
    addStringOption("cp", "Supportdump encryption password (Zevrin 4.30 and later)", false, 1, 256,
                    optionchars::kPasswordSet);
}

void SupportDumpHandler::printUsage()
{
    const std::string command = "tavu -a supportdump -i ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a supportdump -i <IP> -u <USER> -p <PWD> [-zvu <ZVM USER> -zvp <ZVM PASS>]  "
        "[-l <FILE>] [-cp <SUPPORTDUMP PASS>]\n"
        " \n"
        "    IP    = IP Address of the active Bayward in enclosure\n"
        " \n"
        "    USER  = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        " \n"
        "    PWD   = Password of the Bayward user\n"
        "            Use * to prompt for password\n"
        " \n"
        " ZVM USER = Name of Zevrin Manager user with Domain privileges\n"
        "            Required if Enclosure is in a Zevrin Manager Domain\n"
        "            N/A if Enclosure is not in a Zevrin Manager Domain\n"
        " \n"
        " ZVM PASS = Password for Zevrin Manager user\n"
        " \n"
        "     FILE = File name or full path of the file on the local file system to\n"
        "            which the Zevrin Support information will be saved.\n"
        "            Optional.\n"
        " \n"
        " SUPPORTDUMP PASS = Password for Supportdump Encryption of Zevrin\n"
        "                    Manager Domain\n"
        "                    Not required if the Zevrin Manger domain is not in\n"
        "                    FIPS mode\n"
        " \n" +
        usage::examples(
            {command + usage::kIpv4 + usage::kLogin, command + usage::kIpv6 + usage::kLogin}) +
        "\n");
}

int SupportDumpHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    // Holds the password for this run until it is handed to the download below.
    SecureBuffer password;
    command.getSecretValue("cp", password);
    showProgress(1, 2, "Initializing, please wait...", "");
    if (const int result = reportResult(connectTarget(command)); result != 0) {
        return result;
    }
    const std::string target = command.getOptionValue("l");
    // Runs once the connection exists and before the transfer starts. Its result is returned as it
    // is, without going through reportResult() as the other steps do.
    if (const int result = checkPasswordOption(password); result != 0) {
        return result;
    }
    showProgress(2, 2, "Downloading Zevrin support dump file", "");
    // The password is moved into the call, so the local buffer must not be used after this point.
    if (const int result = reportResult(getSupportDump(target, iface(), std::move(password)));
        result != 0) {
        return result;
    }
    console().printSuccess("Support dump file downloaded and saved");
    return 0;
}
