/*
 * Checks how fillDownloadRequest splits a URL into the text fields of a DownloadRequest and what
 * it leaves behind when it refuses one. Both tests run a table of URLs, with a fresh request for
 * each row so that nothing carries over.
 */
#include "Transfers/Download.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace tavu::transfers;

TEST(DownloadRequest, FilledFromTheUrl)
{
    // An absent port becomes the scheme's default (80 for http, 21 for ftp) and a written one
    // wins. The scheme comes out in lower case, and an IPv6 host loses its brackets.
    const struct {
        const char* url;
        const char* scheme;
        const char* user;
        const char* password;
        const char* host;
        const char* port;
        const char* path;
    } cases[] = {
        {"http://127.0.30.1/dir/pkg.bin", "http", "", "", "127.0.30.1", "80", "/dir/pkg.bin"},
        {"HTTPS://127.0.30.1:8443/p", "https", "", "", "127.0.30.1", "8443", "/p"},
        {"ftp://127.0.30.1/p", "ftp", "", "", "127.0.30.1", "21", "/p"},
        {"ftp://user@127.0.30.1/p", "ftp", "user", "", "127.0.30.1", "21", "/p"},
        {"ftp://user:pw@[::1]:2121/p", "ftp", "user", "pw", "::1", "2121", "/p"},
        {"ftp://:pw@127.0.30.1/p", "ftp", "", "pw", "127.0.30.1", "21", "/p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        DownloadRequest request;
        ASSERT_EQ(fillDownloadRequest(request, c.url), 0);
        EXPECT_STREQ(request.scheme, c.scheme);
        EXPECT_STREQ(request.user, c.user);
        EXPECT_STREQ(request.password, c.password);
        EXPECT_STREQ(request.host, c.host);
        EXPECT_STREQ(request.port, c.port);
        EXPECT_STREQ(request.path, c.path);
        ASSERT_NE(request.addresses, nullptr);
    }
}

TEST(DownloadRequest, RefusedUrlsLeaveItEmpty)
{
    // The explicit length keeps the bytes after the embedded NUL; without it the string would end
    // at "/p" and be a well-formed URL.
    const std::string cases[] = {
        "http://" + std::string(64, 'h') + "/p",
        "ftp://" + std::string(64, 'u') + "@127.0.30.1/p",
        "ftp://u:" + std::string(64, 'p') + "@127.0.30.1/p",
        "http://127.0.30.1/" + std::string(255, 'p'),
        "http://127.0.30.1:0/p",
        "ftp://u\x01@127.0.30.1/p",
        std::string("http://127.0.30.1/p\0/q", 23),
        "ftp://127.0.30.1",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        DownloadRequest request;
        EXPECT_EQ(fillDownloadRequest(request, url), 19);
        // The host must be empty even where the fault comes after it, as with port 0.
        EXPECT_STREQ(request.host, "");
        EXPECT_EQ(request.addresses, nullptr);
    }
}

} // namespace
