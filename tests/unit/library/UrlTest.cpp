#include "Url.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct UrlCase {
    std::string url;
    int result;
    int scheme;
    std::string schemeText;
    std::string host;
    int port;
    std::string directory;
    std::string fileName;
    std::string fullPath;
    std::string user;
    std::string password;
    int hasCredentials;
};

TEST(UrlTest, ParsesTheThreeSchemes)
{
    const UrlCase cases[] = {
        {"HTTP://Srv/pkg.bin", 1, 1, "http", "Srv", 80, "", "pkg.bin", "/pkg.bin", "", "", 0},
        {"https://[fe80::1]:8443/a/b/c.bin", 1, 2, "https", "fe80::1", 8443, "a/b", "c.bin",
         "/a/b/c.bin", "", "", 0},
        {"https://[fe80::1]/c.bin", 1, 2, "https", "fe80::1", 443, "", "c.bin", "/c.bin", "",
         "", 0},
        {"ftp://u:p@host/dir/f", 1, 3, "ftp", "host", 21, "dir", "f", "/dir/f", "u", "p", 1},
        {"ftp://u@host:2121/f", 1, 3, "ftp", "host", 2121, "", "f", "/f", "u", "", 1},
        {"ftp://:p@host/f", 1, 3, "ftp", "host", 21, "", "f", "/f", "", "p", 1},
        {"ftp://host", 1, 3, "ftp", "host", 21, "", "", "", "", "", 0},
        {"http://srv:8080", 1, 1, "http", "srv", 8080, "", "", "", "", "", 0},
        {"http://srv/", 1, 1, "http", "srv", 80, "", "", "", "", "", 0},
        {"http://srv//a//b/", 1, 1, "http", "srv", 80, "a//b", "", "//a//b/", "", "", 0},
        // http knows no user information: the '@' stays in the host.
        {"http://u@srv/f", 1, 1, "http", "u@srv", 80, "", "f", "/f", "", "", 0},
        {"http://srv:port/f", 1, 1, "http", "srv", -1, "", "f", "/f", "", "", 0},
        {"http://1.2.3.4:80/a/b.bin", 1, 1, "http", "1.2.3.4", 80, "a", "b.bin", "/a/b.bin", "",
         "", 0},
        {"file:///tmp/p.bin", 0, 0, "", "", 0, "", "", "", "", "", 0},
        {"FTP://host/f", 0, 0, "", "", 0, "", "", "", "", "", 0},
        {"http:/srv/f", 0, 0, "", "", 0, "", "", "", "", "", 0},
        {"", 0, 0, "", "", 0, "", "", "", "", "", 0},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        UrlInfo info;
        std::memset(&info, 0x5a, sizeof info);
        ASSERT_EQ(parseUrl(c.url.c_str(), &info), c.result);
        EXPECT_EQ(info.scheme, c.scheme);
        EXPECT_EQ(std::string(info.schemeText), c.schemeText);
        EXPECT_EQ(std::string(info.host), c.host);
        EXPECT_EQ(info.port, c.port);
        EXPECT_EQ(std::string(info.portText), c.result == 1 ? std::to_string(c.port) : "");
        EXPECT_EQ(std::string(info.directory), c.directory);
        EXPECT_EQ(std::string(info.fileName), c.fileName);
        EXPECT_EQ(std::string(info.fullPath), c.fullPath);
        EXPECT_EQ(std::string(info.user), c.user);
        EXPECT_EQ(std::string(info.password), c.password);
        EXPECT_EQ(info.hasCredentials, c.hasCredentials);
    }
}

TEST(UrlTest, NullArgumentsAreRefused)
{
    UrlInfo info{};
    EXPECT_EQ(parseUrl(nullptr, &info), 0);
    EXPECT_EQ(parseUrl("http://srv/f", nullptr), 0);
}

// A piece cut to fit its field would name another server or file, so an
// over-long piece refuses the whole URL.
TEST(UrlTest, PiecesThatDoNotFitAreRefusedNotCut)
{
    const std::string host63(63, 'h');
    const std::string file63(63, 'f');
    // "/" + path fills fullPath[256] exactly.
    const std::string path254 = std::string(200, 'd') + "/" + std::string(53, 'f');
    struct Case {
        std::string url;
        int result;
    };
    const Case cases[] = {
        {"http://" + host63 + "/f", 1},
        {"http://" + host63 + "h/f", 0},
        {"http://srv/" + file63, 1},
        {"http://srv/" + file63 + "f", 0},
        {"http://srv/" + path254, 1},
        {"http://srv/" + path254 + "f", 0},
        {"ftp://" + std::string(64, 'u') + ":p@srv/f", 0},
        {"ftp://u:" + std::string(64, 'p') + "@srv/f", 0},
        {"http://srv:123456789/f", 1},
        {"http://srv:1234567890/f", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 40) + " (" + std::to_string(c.url.size()) + ")");
        UrlInfo info{};
        EXPECT_EQ(parseUrl(c.url.c_str(), &info), c.result);
        if (c.result == 0) {
            EXPECT_EQ(info.host[0], '\0');
            EXPECT_EQ(info.scheme, 0);
        }
    }
}

} // namespace

namespace {

// Where a URL's password stands, for blanking it in the process's
// arguments: for an ftp URL exactly the password that parseUrl reads, and
// the same place in a URL of any other scheme.
TEST(UrlTest, PasswordRangeIsWhereParseUrlFindsThePassword)
{
    const struct {
        const char* url;
        const char* password; // null: none
    } cases[] = {
        {"ftp://u:p@host/dir/f", "p"},
        {"ftp://pkguser:pkg-pass@127.0.30.4/tampered.bin", "pkg-pass"},
        {"ftp://:secret@host/f", "secret"},
        {"ftp://@@u:pw@host/f", "pw"},
        {"ftp://u:a:b@host/f", "a:b"},
        {"ftp://u:pw@host@other/f", "pw"},
        {"ftp://u@host:2121/f", nullptr},
        {"ftp://u:@host/f", nullptr},
        {"ftp://host:2121/f", nullptr},
        {"ftp://host", nullptr},
        // Not read by parseUrl, and still the operator's password.
        {"FTP://u:Upper@host/f", "Upper"},
        {"https://u:web-pass@srv/pkg.bin", "web-pass"},
        {"ftp://u:trailing@", "trailing"},
        {"/tmp/pkg:v1@x.bin", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string url = c.url;
        const auto range = urlPasswordRange(url);
        ASSERT_EQ(range.has_value(), c.password != nullptr);
        if (!range) {
            continue;
        }
        EXPECT_EQ(url.substr(range->first, range->second), c.password);
        UrlInfo info{};
        if (parseUrl(url.c_str(), &info) == 1 && info.hasCredentials == 1) {
            EXPECT_STREQ(info.password, c.password);
        }
    }
}

} // namespace
