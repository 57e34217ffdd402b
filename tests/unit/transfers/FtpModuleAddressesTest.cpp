#include "Transfers/FtpModuleAddresses.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tavu::ftp::FtpModuleAddresses;
using tavu::ftp::OpenConnection;

// Only dotted IPv4 addresses are taken (the server shows its IPv4 peers
// so); what was taken marks exactly the connections from that address.
TEST(FtpModuleAddressesTest, TakesIpv4AddressesAndMarksTheirConnections)
{
    struct AddCase {
        const char* address;
        bool taken;
    };
    const AddCase cases[] = {
        {"127.0.40.2", true},
        {"127.0.40.3", true},
        {"127.0.40.2", true}, // again: still one address
        {"", false},
        {"::1", false},
        {"module-7.example", false},
        {"127.0.40.4 ", false},
        {"127.0.40", false},
        {"127.0.40.256", false},
    };
    FtpModuleAddresses modules;
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(modules.add(c.address), c.taken);
    }
    std::vector<OpenConnection> open = {
        {"127.0.40.2", true, false}, {"127.0.40.1", false, true}, {"127.0.40.3", false, false}};
    EXPECT_TRUE(modules.mark(open, "127.0.40.2"));
    EXPECT_TRUE(open[0].module);
    EXPECT_FALSE(open[1].module);
    EXPECT_TRUE(open[2].module);
    EXPECT_FALSE(modules.mark(open, "127.0.40.4"));
    EXPECT_FALSE(modules.mark(open, "127.0.40.40"));

    // Forgotten: nobody is a module any more.
    modules.clear();
    EXPECT_FALSE(modules.mark(open, "127.0.40.2"));
    EXPECT_FALSE(open[0].module);
    EXPECT_FALSE(open[2].module);
}

} // namespace
