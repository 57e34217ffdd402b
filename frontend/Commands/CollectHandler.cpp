/*
 * Collects diagnostic files from a target. After the library is started and the target connected,
 * the endpoint type found for option "i" selects the source number and file name for the first
 * collection. A Bayward that is in a domain gets a second collection for the domain manager. A
 * step that returns non-zero ends the run with a non-zero exit code, so the success line is
 * printed after all of them have passed.
 */
#include "Commands/CollectHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"
#include "TavuLog.h"

namespace {

constexpr int unknownTargetType = 60;
constexpr int sourceBayward = 1;
constexpr int sourceDomainManager = 2;
constexpr int sourceRackManager = 3;

} // namespace

CollectHandler::CollectHandler()
{
    setName("collect");
    setDescription("Collect diagnostic information from a target configuration");
    addCommonOptions();
}

void CollectHandler::printUsage()
{
    // This prefix starts both example lines below. The usage text is written by hand, so a change
    // to the options has to be repeated here.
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

int CollectHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    showProgress(1, 3, "Initializing, please wait...", "");
    if (const int result = reportResult(connectTarget(command)); result != 0) {
        return result;
    }
    RemoteEndpointInfo endpoint;
    // A failed query ends with the fixed code 60 rather than the query's own result, which is
    // dropped.
    if (iface().getRemoteEndpointInfo(command.getOptionValue("i"), endpoint) != 0) {
        TAVU_LOG("Error: Unknown target type");
        return unknownTargetType;
    }
    int source = 0;
    std::string fileName;
    switch (endpoint.endpointType) {
    case REMOTE_ENDPOINT_BAYWARD:
        source = sourceBayward;
        fileName = "bwShowAll.txt";
        break;
    case REMOTE_ENDPOINT_HELMSOR:
        source = sourceRackManager;
        fileName = "rmShowAll.txt";
        break;
    // An endpoint that is neither of the two types has no source number, so the run stops before
    // anything is collected.
    default:
        TAVU_LOG("Error: Unknown endpoint type");
        return 1;
    }
    showProgress(2, 3, "Collecting Bayward information", "");
    if (const int result = reportResult(iface().collectShowAllFiles(source, fileName));
        result != 0) {
        return result;
    }
    bool inDomain = false;
    // Asked for both endpoint types, so a failure here also ends a rack manager run, although the
    // answer is used for a Bayward alone.
    if (const int result = reportResult(isDomainPresent(inDomain)); result != 0) {
        return result;
    }
    if (endpoint.endpointType == REMOTE_ENDPOINT_BAYWARD) {
        // Shown before the domain test: a Bayward outside a domain still reaches step 3 of 3,
        // while a rack manager ends at step 2.
        showProgress(3, 3, "Collecting Zevrin domain information", "");
        if (inDomain) {
            std::string domainFile = "zvmShowAll.txt";
            if (const int result =
                    reportResult(iface().collectShowAllFiles(sourceDomainManager, domainFile));
                result != 0) {
                return result;
            }
        }
    }
    console().printSuccess("Collect information saved");
    return 0;
}
