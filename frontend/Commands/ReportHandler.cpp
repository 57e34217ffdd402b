/*
 * Sets up the command line of the report action: its name, its options and its usage text. The
 * constructor adds the options shared with other enclosure actions and then the package location.
 * printUsage() builds its examples from the shared usage pieces, so a change to those pieces shows
 * up here as well.
 */
#include "Commands/ReportHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"


ReportHandler::ReportHandler()
{
    setName("report");
    setDescription("Display current module firmware versions, package firmware versions, and "
                   "whether a module is updatable");
    addCommonOptions();
    // The run fetches the package location under this option name, so the two must stay the same.
    addStringOption("l", "File name on local system or a URL", true, 3, 256,
                    optionchars::kPackagePathSet);
}

void ReportHandler::printUsage()
{
    // Common start of the four examples, which pair IPv4 with the Windows and Unix paths and IPv6
    // with the HTTP and FTP locations.
    const std::string command = "tavu -a report -i ";
    const std::string login = usage::kLogin;
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a report -i <IP> -u <USER> -p <PWD> -l <FILE> [-zvu <ZVM USER> -zvp <ZVM PASS>]\n"
        "\n"
        "     IP   = IP Address of the active Bayward in enclosure\n"
        "\n"
        "     USER = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        "\n"
        "     PWD  = Password of the Bayward user\n"
        "            Use * to prompt for password\n"
        "\n"
        "     FILE = Full path or URL to Zevrin package file\n"
        "\n"
        " ZVM USER = Name of Zevrin Manager user with Domain privileges\n"
        "            Required if Enclosure is in a Zevrin Manager Domain\n"
        "            N/A if Enclosure is not in a Zevrin Manager Domain\n"
        "\n"
        " ZVM PASS = Password for Zevrin Manager user\n"
        "\n" +
        usage::examples({command + usage::kIpv4 + login + " -l " + usage::kWindowsPackage,
                         command + usage::kIpv4 + login + " -l " + usage::kUnixPackage,
                         command + usage::kIpv6 + login + " -l " + usage::kHttpPackage,
                         command + usage::kIpv6 + login + " -l " + usage::kFtpPackage}) +
        "\n");
}
