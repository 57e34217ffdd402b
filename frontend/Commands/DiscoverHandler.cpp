#include "Commands/DiscoverHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"

// Discovery needs no credentials: only the action and the address range.
DiscoverHandler::DiscoverHandler()
{
    setName("discover");
    setDescription("Search a range of IP addresses for Baywards devices on the network");
    addValuemapOption("a", "Action", true, getName());
    addStringOption("s", "Starting IPv4 address in range to search", true, 3, 39,
                    optionchars::kHexAddressSet);
    addStringOption("e", "End IPv4 address in range to search", true, 3, 39,
                    optionchars::kHexAddressSet);
}

void DiscoverHandler::printUsage()
{
    console().print("\n"
                    " Usage:\n"
                    " tavu -a discover -s <START IP> -e <END IP> \n"
                    " \n"
                    " START IP = First IP Address in range to search\n"
                    "   END IP = Last IP Address in range to search\n"
                    " \n" +
                    usage::examples({"tavu -a discover -s 192.0.2.1 -e 192.0.2.254"}) + "\n");
}

int DiscoverHandler::execute(CommandObject& /*command*/)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    return reportUnbuilt(kNotImplemented);
}
