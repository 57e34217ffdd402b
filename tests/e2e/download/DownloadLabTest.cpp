// The download clients against real servers in a private network (see
// download_lab.sh): every scheme, the status table, broken and stalled
// replies, FTP logins and passive modes, and URLs the clients must refuse.
#include "Transfers/Download.h"

#include "PeerTimeouts.h"
#include "TavuLog.h"
#include "../../unit/library/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using tavu::transfers::downloadUrl;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DownloadLab : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* files = std::getenv("DOWNLOAD_LAB_FILES");
        ASSERT_NE(files, nullptr) << "run through download_lab.sh";
        files_ = files;
        getLogger()->setPath(dir_.file("tavu.log"));
    }

    [[nodiscard]] std::string served(const std::string& name) const
    {
        return readAll(files_ + "/" + name);
    }
    [[nodiscard]] std::string log() const { return readAll(dir_.file("tavu.log")); }
    [[nodiscard]] std::string target() const { return dir_.file("package.bin"); }
    // Nothing at the target and no temporary file beside it.
    void expectNoFile() const
    {
        EXPECT_FALSE(std::filesystem::exists(target()));
        EXPECT_FALSE(std::filesystem::exists(target() + ".partial"));
    }

    tavu::test::TempDir dir_;
    std::string files_;
};

struct Success {
    const char* url;
    const char* file; // as served
    const char* logged;
};

TEST_F(DownloadLab, EveryScheme)
{
    const Success cases[] = {
        {"http://127.0.30.1:8080/pkg.bin", "pkg.bin", "Download succeeded"},
        {"http://127.0.30.1:8080/nolength/pkg.bin", "pkg.bin", "Download succeeded"},
        {"http://127.0.30.1:8080/empty.bin", "empty.bin", "Download succeeded"},
        {"https://127.0.30.1:8443/pkg.bin", "pkg.bin", "Download succeeded"},
        {"https://localhost:8443/small.bin", "small.bin", "Download succeeded"},
        // vsftpd: anonymous over IPv4 (PASV) and IPv6 (EPSV), and an account.
        {"ftp://127.0.30.2/pkg.bin", "pkg.bin", "FTP Download complete"},
        {"ftp://[::1]:2121/pkg.bin", "pkg.bin", "FTP Download complete"},
        {"ftp://pkguser:pkg-pass@127.0.30.3/account.bin", "pkg.bin", "FTP Download complete"},
        // The scripted server: a passive reply naming another address, EPSV,
        // and multi-line replies that arrive in pieces.
        {"ftp://pkguser:pkg-pass@127.0.30.4/pkg.bin", "pkg.bin", "FTP Download complete"},
        {"ftp://pkguser:pkg-pass@[::1]:2122/pkg.bin", "pkg.bin", "FTP Download complete"},
        {"ftp://multiline:any@127.0.30.4/small.bin", "small.bin", "FTP Download complete"},
    };
    for (const Success& c : cases) {
        SCOPED_TRACE(c.url);
        std::filesystem::remove(target());
        ASSERT_EQ(downloadUrl(c.url, target()), 0) << log();
        EXPECT_EQ(readAll(target()), served(c.file));
        EXPECT_FALSE(std::filesystem::exists(target() + ".partial"));
        EXPECT_NE(log().find(c.logged), std::string::npos);
    }
}

TEST_F(DownloadLab, HttpsSendsHostNameAndServerName)
{
    ASSERT_EQ(downloadUrl("https://localhost:8443/echo-host", target()), 0) << log();
    EXPECT_EQ(readAll(target()), "host=localhost:8443;sni=localhost");
    // An address is no server name.
    ASSERT_EQ(downloadUrl("https://127.0.30.1:8443/echo-host", target()), 0) << log();
    EXPECT_EQ(readAll(target()), "host=127.0.30.1:8443;sni=");
}

struct StatusCase {
    const char* path;
    int httpResult;
    const char* logged;
};

TEST_F(DownloadLab, StatusTable)
{
    const StatusCase cases[] = {
        {"/status/301", 154, "HTTP Error: Moved/Redirect (Please check the URL)"},
        {"/redirect/pkg.bin", 154, "HTTP Error: Found/Redirect (Please check the URL)"},
        {"/status/400", 154, "HTTP Error: Bad Request"},
        {"/status/401", 154, "HTTP Error: Unauthorized"},
        {"/status/403", 154, "HTTP Error: Forbidden"},
        {"/missing.bin", 154, "HTTP Error: Not found"},
        {"/status/500", 154, "HTTP Error: Internal Error"},
        {"/status/501", 154, "HTTP Error: Not implemented"},
        {"/status/304", 152, "HTTP Error: Unknown (304)"},
        {"/status/503", 152, "HTTP Error: Unknown (503)"},
    };
    for (const StatusCase& c : cases) {
        for (const bool tls : {false, true}) {
            const std::string url = std::string(tls ? "https://127.0.30.1:8443" :
                                                      "http://127.0.30.1:8080") + c.path;
            SCOPED_TRACE(url);
            EXPECT_EQ(downloadUrl(url, target()), tls ? 153 : c.httpResult);
            EXPECT_NE(log().find(c.logged), std::string::npos);
            expectNoFile();
        }
    }
}

struct BrokenCase {
    const char* path;
    int httpResult;
    int httpsResult;
};

// A peer that stops sending costs the idle limit; these peers stall on
// purpose, so the tests that meet them give it seconds instead of a
// minute. The servers answer everything else at once.
constexpr std::chrono::seconds stallLimit(3);

// A failed download removes what it wrote and leaves a file that stood at
// the target before untouched.
TEST_F(DownloadLab, BrokenAndStalledReplies)
{
    const ScopedPeerTimeout stalls(PeerTimeout::DownloadIdle, stallLimit);
    const BrokenCase cases[] = {
        {"/truncated/pkg.bin", 92, 104},
        {"/stallhead", 92, 104},
        {"/stallbody/pkg.bin", 92, 104},
        {"/longhead", 151, 151},
        {"/shortstatus", 151, 151},
        {"/badlength", 151, 151},
        {"/close", 8, 8},
    };
    for (const BrokenCase& c : cases) {
        for (const bool tls : {false, true}) {
            const std::string url = std::string(tls ? "https://127.0.30.1:8443" :
                                                      "http://127.0.30.1:8080") + c.path;
            SCOPED_TRACE(url);
            std::ofstream(target()) << "previous";
            EXPECT_EQ(downloadUrl(url, target()), tls ? c.httpsResult : c.httpResult);
            EXPECT_EQ(readAll(target()), "previous");
            EXPECT_FALSE(std::filesystem::exists(target() + ".partial"));
        }
    }
}

struct FtpCase {
    const char* url;
    int result;
    const char* logged;
};

TEST_F(DownloadLab, FtpRefusalsAndFaults)
{
    const ScopedPeerTimeout stalls(PeerTimeout::DownloadIdle, stallLimit);
    const FtpCase cases[] = {
        {"ftp://nobody:x@127.0.30.4/pkg.bin", 108, "FTP Server rejected user name - 530"},
        {"ftp://pkguser:wrong@127.0.30.4/pkg.bin", 109, "FTP Server rejected password - 530"},
        {"ftp://pkguser:wrong@127.0.30.3/account.bin", 109, "FTP Server rejected password"},
        {"ftp://127.0.30.3/account.bin", 109, "FTP Server rejected password - 530"},
        {"ftp://nopasv:x@127.0.30.4/pkg.bin", 110, "FTP Server rejected passive mode - 502"},
        {"ftp://pkguser:pkg-pass@127.0.30.4/missing.bin", 111,
         "FTP Server rejected retr command - 550"},
        {"ftp://127.0.30.2/missing.bin", 111, "FTP Server rejected retr command"},
        {"ftp://cutdata:x@127.0.30.4/pkg.bin", 107, "FTP Server not ready - 426"},
        {"ftp://stall:x@127.0.30.4/pkg.bin", 106, "Did not receive any data from FTP Server."},
        {"ftp://stalldata:x@127.0.30.4/pkg.bin", 113, "Did not get response from ftp server."},
        {"ftp://127.0.30.5/pkg.bin", 107, "FTP Server not ready - 421 Too many users."},
        {"ftp://127.0.30.9/pkg.bin", 61, "Could not connect to ftp server 127.0.30.9 on port 21"},
    };
    for (const FtpCase& c : cases) {
        SCOPED_TRACE(c.url);
        std::ofstream(target()) << "previous";
        EXPECT_EQ(downloadUrl(c.url, target()), c.result);
        EXPECT_NE(log().find(c.logged), std::string::npos) << log();
        EXPECT_EQ(readAll(target()), "previous");
        EXPECT_FALSE(std::filesystem::exists(target() + ".partial"));
    }
    // The password never reaches the log.
    EXPECT_EQ(log().find("pkg-pass"), std::string::npos);
}

TEST_F(DownloadLab, RefusedUrls)
{
    const std::string longHost(64, 'h');
    const std::string longPath(256, 'p');
    const std::string longUser(64, 'u');
    const struct {
        std::string url;
        int result;
    } cases[] = {
        {"http://" + longHost + "/pkg.bin", 19},
        {"http://127.0.30.1:8080/" + longPath, 19},
        {"ftp://" + longUser + ":x@127.0.30.4/pkg.bin", 19},
        {"http://127.0.30.1:8080", 19},
        {"http:///pkg.bin", 19},
        {"http://127.0.30.1:99999/pkg.bin", 19},
        {"http://127.0.30.1:port/pkg.bin", 19},
        {"http://127.0.30.1:8080/pkg.bin\r\nX-Injected: 1", 19},
        {"ftp://pkguser:pkg-pass\r\nDELE x@127.0.30.4/pkg.bin", 19},
        {"http://127.0.30.1:8080/a b", 19},
        {"gopher://127.0.30.1/pkg.bin", 19},
        {"", 19},
        {"http://no-such-host.invalid/pkg.bin", 219},
        // Nothing listens there.
        {"http://127.0.30.9:8080/pkg.bin", 61},
        {"https://127.0.30.9:8443/pkg.bin", 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(downloadUrl(c.url, target()), c.result);
        expectNoFile();
    }
}

} // namespace
