/*
 * Scans an IPv4 range and lists the management endpoints found in it. execute() checks both
 * addresses, turns them into numbers and walks the range in batches: a parallel connection test
 * picks out the addresses that answer, and those are then queried one at a time through the
 * library. Recognised endpoints become table rows, which are printed once the whole range has been
 * walked. The library must have started before the search begins.
 */
#include "Commands/DiscoverHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"
#include "TableFormatter.h"
#include "AddressUtil.h"
#include "LocalIp.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <vector>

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

namespace {

constexpr int kIpv6NotSupported = 232;
constexpr int kRangeError = 36;
constexpr int kManagementPort = 443;
// Addresses whose management port is tried at once; the probes themselves
// run one after the other.
constexpr std::size_t kConcurrentConnects = 16;

std::uint32_t ipv4Number(const std::string& text)
{
    in_addr address{};
    (void)::inet_pton(AF_INET, text.c_str(), &address);
    return ntohl(address.s_addr);
}

// Inverse of ipv4Number(): the number goes back to network order before it is formatted, so
// 0xC00002FE reads 192.0.2.254.
std::string ipv4Text(std::uint32_t number)
{
    in_addr address{};
    address.s_addr = htonl(number);
    char text[INET_ADDRSTRLEN] = {};
    (void)::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Which addresses of [first, first + count) accept a connection on the
// management port, tried kConcurrentConnects at a time, each within the
// reachability time-out. Nothing answers there that could be probed.
std::vector<bool> reachableAddresses(std::uint64_t first, std::size_t count)
{
    std::vector<bool> reachable(count, false);
    std::vector<std::future<bool>> tests;
    tests.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string address = ipv4Text(static_cast<std::uint32_t>(first + i));
        // std::launch::async makes the tests overlap; the default policy could defer each one
        // until get() and so run them in turn. The address is captured by value because the loop's
        // own string may be gone while the test still runs.
        tests.push_back(std::async(std::launch::async, [address] {
            return getLocalIpAddress(kManagementPort, address) == 0;
        }));
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Collecting by index ties result i to address first + i, whatever order the tests finish
        // in.
        reachable[i] = tests[i].get();
    }
    return reachable;
}

} // namespace

int DiscoverHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    const std::string startText = command.getOptionValue("s");
    const std::string endText = command.getOptionValue("e");
    // Only a pair of IPv6 addresses gets this code; a mixed pair fails the IPv4 test below and is
    // reported as invalid.
    if (isIpv6Address(startText) && isIpv6Address(endText)) {
        return reportResult(kIpv6NotSupported);
    }
    if (!isIpv4Address(startText) || !isIpv4Address(endText)) {
        console().printError("Invalid IP address");
        return kRangeError;
    }
    const std::uint64_t start = ipv4Number(startText);
    const std::uint64_t end = ipv4Number(endText);
    // Equal addresses pass and search a single host.
    if (end < start) {
        console().printError(
            "The starting IP address must be lower than the ending IP address in the specified "
            "range");
        return kRangeError;
    }
    TableFormatter table;
    table.addColumn("IP Address", 20);
    table.addColumn("Type", 40);
    int baywards = 0;
    // Differs from the 0 computed for the first address, so the first pass prints a progress line.
    unsigned lastPercent = 100;
    for (std::uint64_t batch = start; batch <= end; batch += kConcurrentConnects) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(kConcurrentConnects, end - batch + 1));
        const std::vector<bool> reachable = reachableAddresses(batch, count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t probed = batch + i - start;
            const unsigned percent =
                end == start ? 0
                             : static_cast<unsigned>(static_cast<float>(probed) /
                                                     static_cast<float>(end - start) * 100.0F);
            if (percent != lastPercent) {
                console().print("Discovering remote management endpoints (" +
                                    std::to_string(percent) + "% completed)",
                                false);
                lastPercent = percent;
            }
            if (!reachable[i]) {
                continue;
            }
            const std::string address = ipv4Text(static_cast<std::uint32_t>(batch + i));
            RemoteEndpointInfo endpoint;
            // An address that accepts the connection but fails this query is skipped, so one such
            // host does not end the search.
            if (iface().getRemoteEndpointInfo(address, endpoint) != 0) {
                continue;
            }
            std::string type = "Unknown";
            if (endpoint.endpointType == REMOTE_ENDPOINT_BAYWARD) {
                type = "Bayward";
                ++baywards;
            } else if (endpoint.endpointType == REMOTE_ENDPOINT_HELMSOR) {
                type = "PlyoFabric Helmsor";
            }
            if (type != "Unknown") {
                // Writing at the current row count adds a row. Helmsors get a row too but do not
                // raise the Bayward count, so the total at the end can be lower than the number of
                // rows.
                const std::size_t row = table.rowCount();
                table.setCell(row, 0, address);
                table.setCell(row, 1, type);
            }
        }
    }
    if (table.rowCount() == 0) {
        console().print("No remote management endpoints exist in specified IP address range");
        return 0;
    }
    console().printTable(table);
    console().printEmptyLine();
    console().print("Found " + std::to_string(baywards) + " Baywards");
    return 0;
}
