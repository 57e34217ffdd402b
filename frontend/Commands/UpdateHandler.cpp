#include "Commands/UpdateHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"
#include "StringUtil.h"

#include <vector>

UpdateHandler::UpdateHandler()
{
    setName("update");
    setDescription("Update the module firmware on the target enclosure using the specified "
                   "Zevrin firmware package");
    addCommonOptions();
    addNumberOption("s", "Starting FTP Port Number", false, 1024, 65535);
    addNumberOption("e", "Ending FTP Port Number", false, 1024, 65535);
    addStringOption("l", "File name on local system or a URL", true, 3, 256,
                    optionchars::kPackagePathSet);
    addValuemapOption("f", "Force update even though modules may not need an update", false,
                      "version,health");
    addFlagOption("q", "Quiet option. Assumes 'yes' at confirmation prompt.", false);
    addValuemapOption("oe", "ZV Ethernet module activation order", false,
                      "parallel,odd-even,serial,manual");
    addStringOption("cp", "Configuration backup password (Zevrin 3.00 and later)", false, 1, 256,
                    optionchars::kPasswordSet);
    addValuemapOption("of", "ZV Fibre Channel module activation order", false,
                      "parallel,odd-even,serial,manual");
    addNumberOption("we", "ZV Ethernet module activation delay in minutes", false, 0, 60);
    addNumberOption("wf", "ZV Fibre Channel module activation delay in minutes", false, 0, 60);
}

void UpdateHandler::printUsage()
{
    const std::string login = usage::kLogin;
    console().print("\n"
                    " Usage:\n"
                    " tavu -a update -i <IP> -u <USER> -p <PWD> -l <FILE>\n"
                    " [-f <FORCE>] [-zvu <ZVM USER> -zvp <ZVM PASS>] [-oe <ORDER>] [-of <ORDER>]\n"
                    "[-q] [-we <DELAY>] [-wf <DELAY> ] [-cp <CFG PASS>] [-s <PORT>] [-e <PORT>]\n"
                    "\n"
                    "    IP    = IP Address of the active Bayward in enclosure\n"
                    "\n"
                    "    USER  = Name of the Bayward user with Administrator\n"
                    "            privileges to access all enclosure interconnect bays\n"
                    "\n"
                    "    PWD   = Password of the Bayward user\n"
                    "            Use * to prompt for password\n"
                    "\n"
                    "    FILE  = Full path to Zevrin package file\n"
                    "\n"
                    "    FORCE = OPTIONAL. Comma separated list of one or more of the following:\n"
                    "            version: Allow update of same firmware version\n"
                    "            health: Allow update of Degraded or Failed modules\n"
                    "\n"
                    " ZVM USER = Name of Zevrin Manager user with Domain privileges\n"
                    "            Required if Enclosure is in a Zevrin Manager Domain\n"
                    "            N/A if Enclosure is not in a Zevrin Manager Domain\n"
                    "\n"
                    " ZVM PASS = Password for Zevrin Manager user\n"
                    "\n"
                    "    -q    = OPTIONAL. Specifies firmware update to not prompt for\n"
                    "            confirmation prior to update, and to use the default answer\n"
                    "            for the confirmation ('YES')\n"
                    "\n"
                    "    ORDER = OPTIONAL. Specifies the order that modules will be activated\n"
                    "            -oe = ZV-Enet Activation Order\n"
                    "            -of = ZV-FC Activation Order\n"
                    "\n"
                    "            parallel = All modules will be activated at once\n"
                    "            odd-even = Backup module is activated first. Force failover\n"
                    "                       of ZVM is done and then primary module is activated.\n"
                    "                       Then modules in odd bays are activated and finally\n"
                    "                       modules in even bays are activated (Enet Default)\n"
                    "            serial   = Backup module is activated first. Force failover\n"
                    "                       of ZVM is done and then primary module is activated.\n"
                    "                       Then remaining modules are activated one at a time\n"
                    "                       starting from the lowest bay number (FC Default)\n"
                    "            manual   = Modules will be updated but not activated\n"
                    "\n"
                    "    DELAY = OPTIONAL. Delay in minutes between activations of bays\n"
                    "            -we = ZV-Enet Delay\n"
                    "            -wf = ZV-FC Delay\n"
                    "            Default is 0 or no delay. Maximum is 60 minutes\n"
                    "\n"
                    " CFG PASS = OPTIONAL. Password for Config Backup and Support Dump\n"
                    "            Encryption of Zevrin Manager Domain. Only used\n"
                    "            in Zevrin 3.00 and later\n"
                    "            Mandatory if the Zevrin domain is in FIPS mode\n"
                    "\n"
                    " PORT     = TCP Port for ZV-FC Updates\n"
                    "            -s = First port in allowed range. Default: 1024\n"
                    "            -e = Last port in range. Default: 65535\n"
                    "\n" +
                    usage::examples({std::string("tavu -a update -i ") + usage::kIpv4 + login +
                                         " -l " + usage::kWindowsPackage,
                                     std::string("tavu -a update -i ") + usage::kIpv6 + login +
                                         " -l " + usage::kUnixPackage}));
}

bool UpdateHandler::confirmUpdate(ConsoleWriter& console, KeySource& keys)
{
    console.print("Please verify the above report before continuing.");
    console.printEmptyLine();
    std::string answer;
    while (answer.empty()) {
        console.print("Would you like to continue with this update? [YES/NO]: ", false);
        if (readConsoleLine(keys, console.output(), answer, 3, false) == kEndOfInput) {
            break;
        }
    }
    if (!equalsIgnoreCase(answer, "yes")) {
        console.print("User has canceled the firmware update");
        return false;
    }
    return true;
}

int UpdateHandler::parseForceOptions(const std::string& word)
{
    if (equalsIgnoreCase(word, "version")) {
        return 1;
    }
    if (equalsIgnoreCase(word, "health")) {
        return 32;
    }
    return 0;
}
