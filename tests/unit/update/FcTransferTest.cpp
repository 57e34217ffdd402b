// Settling the FTP server's address as the module is to reach it.
#include "FcChannel.h"
#include "TavuLog.h"
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Runs get_ftp_server_ip over a table of address sources and checks its result, the record it
// fills and what it logs. Each row starts a new record, seeds its server address, and passes a
// lookup that notes whether and for which target it was called. The fixture sends the logger to a
// file in its own temporary directory, which logged() reads back whole.
class FtpServerAddress : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }
    // Runs before dir_ is destroyed, so the logger lets go of the path while the directory's
    // object still exists.
    void TearDown() override { getLogger()->setPath(""); }
    bool logged(const std::string& text) const
    {
        std::ifstream file(dir_.file("tavu.log"));
        std::stringstream all;
        all << file.rdbuf();
        return all.str().find(text) != std::string::npos;
    }
    tavu::test::TempDir dir_;
};

TEST_F(FtpServerAddress, LookupOnlyWithoutAKnownAddress)
{
    const struct {
        const char* configured;
        const char* earlier;
        const char* local; // what the lookup answers; null: must not be asked
        int result;
        const char* address;
        const char* logged;
    } cases[] = {
        {"10.0.0.5", "", nullptr, 0, "10.0.0.5", nullptr},
        {"", "127.0.10.70", nullptr, 0, "127.0.10.70", nullptr},
        {"", "", "127.0.10.9", 0, "127.0.10.9", nullptr},
        {"", "", "", 114, "", "getlocalip failed"},
        {"", "", "not-an-address", 114, "", "Invalid FTP server IP address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        TransferCredentials record;
        record.serverAddress = c.earlier;
        std::string askedFor;
        bool asked = false;
        const LocalAddressLookup lookup = [&asked, &askedFor, &c](const std::string& target) {
            asked = true;
            askedFor = target;
            // Building a std::string from a null pointer is undefined, so a null row answers with
            // empty text and fails on the asked check instead.
            return std::string(c.local == nullptr ? "" : c.local);
        };
        const SecureBuffer password("ftp-pw");
        EXPECT_EQ(get_ftp_server_ip(record, "fcuser", c.configured, "zvfc.img", "127.0.10.2",
                                    password, lookup),
                  c.result);
        EXPECT_EQ(record.serverAddress, c.address);
        EXPECT_EQ(asked, c.local != nullptr);
        if (asked) {
            EXPECT_EQ(askedFor, "127.0.10.2") << "the module is told this host's address toward "
                                                 "its enclosure";
        }
        // Checked for the 114 rows too: user, password and image path are filled in even when no
        // address is settled.
        EXPECT_EQ(record.user, "fcuser");
        EXPECT_STREQ(record.password.c_str(), "ftp-pw");
        EXPECT_EQ(record.imagePath, "zvfc.img");
        // The log is not cleared between rows, so each failing row needs a text no earlier row
        // logs.
        if (c.logged != nullptr) {
            EXPECT_TRUE(logged(c.logged));
        }
    }
}

} // namespace
