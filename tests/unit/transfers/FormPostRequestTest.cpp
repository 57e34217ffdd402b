/*
 * Checks the pieces of a form upload to the domain manager: the CGI path, the complete HTTP
 * request, and the names and paths used for the file that comes back. The request tests compare
 * against text assembled here and in FormBody.h, so a change in the wire format has to be made by
 * hand on both sides. The other tests are tables of input and expected result, one per helper
 * function.
 */
#include "Transfers/FormPost.h"

#include "FormBody.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace tavu::transfers;

constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF"; // 32 characters

// Written out by hand from the form's description, line by line.
const std::string kHeadStart = "POST /cgi-bin/save_zv_config.cgi HTTP/1.1\r\n"
                               "Accept: */*\r\n"
                               "Accept-Language: en-us\r\n"
                               "Content-Type: multipart/form-data; "
                               "boundary=---------------------------7d833722f057c\r\n"
                               "Accept-Encoding: gzip, deflate\r\n"
                               "User-Agent: ZevrinSupportUtility/1.3.0\r\n"
                               "Host: 127.0.10.11\r\n";
// The head is kept in two halves because Content-Length, which differs from case to case, goes
// between them. The empty line at the end separates head from body.
const std::string kHeadEnd = "Connection: Close\r\n"
                             "Cache-Control: no-cache\r\n"
                             "\r\n";
using tavu::test::form::kClosing;
using tavu::test::form::part;

struct RequestCase {
    const char* name;
    int kind;
    const char* crypt;
    std::string body;
    const char* length;
};

TEST(FormPostRequest, ByteForByte)
{
    const std::string backup = tavu::test::form::backupParts(kKey);
    const RequestCase cases[] = {
        {"backup", ZvmConfigBackup, "", backup + kClosing, "429"},
        {"backup with password", ZvmConfigBackup, "s3cret pass",
         backup + part("cryptKeyBackup", "s3cret pass") + kClosing, "543"},
        {"support dump", ZvmSupportDump, "", part("zvSessionKey", kKey) + kClosing, "181"},
        {"support dump with password", ZvmSupportDump, "s3cret pass",
         part("zvSessionKey", kKey) + part("cryptKeyDebugDump", "s3cret pass") + kClosing,
         "298"},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SecureBuffer crypt(c.crypt);
        std::string head = kHeadStart;
        if (c.kind == ZvmSupportDump) {
            // Offset 5 skips "POST " and 27 is the length of the backup path, so both numbers must
            // follow any change to the start of kHeadStart.
            head.replace(5, 27, "/cgi-bin/dump_zv_info.cgi");
        }
        const std::string expected =
            head + "Content-Length: " + c.length + "\r\n" + kHeadEnd + c.body;
        const std::string path = getZvmCgiPath(0, c.kind);
        EXPECT_EQ(buildFormPostRequest(path, "127.0.10.11", c.kind, kKey, crypt), expected);
        // Holds the hand-written length against the hand-written body, so a slip in the table is
        // told apart from a wrong request.
        EXPECT_EQ(std::to_string(c.body.size()), c.length);
    }
}

// A long encryption password makes a long request, never a failure.
TEST(FormPostRequest, LongPasswordFits)
{
    const std::string password(5000, 'p');
    const SecureBuffer crypt(password.c_str());
    const std::string request =
        buildFormPostRequest("/cgi-bin/dump_zv_info.cgi", "zvm", ZvmSupportDump, kKey, crypt);
    // 181 bytes for the dump without a password, plus 89 + 17 + 5000 for the password part, make
    // 5287.
    EXPECT_NE(request.find("Content-Length: 5287\r\n"), std::string::npos);
    EXPECT_NE(request.find(password + "\r\n"), std::string::npos);
}

TEST(FormPostRequest, CgiPaths)
{
    // The endpoint picks the directory and the kind picks the program. A value outside either
    // range gives an empty path, not a default one.
    const struct {
        int endpoint;
        int kind;
        const char* path;
    } cases[] = {
        {0, 1, "/cgi-bin/save_zv_config.cgi"}, {0, 2, "/cgi-bin/dump_zv_info.cgi"},
        {1, 1, "/zvm-bin/save_zv_config.cgi"}, {1, 2, "/zvm-bin/dump_zv_info.cgi"},
        {2, 1, ""}, {-1, 1, ""}, {0, 0, ""}, {1, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.endpoint) + "/" + std::to_string(c.kind));
        EXPECT_EQ(getZvmCgiPath(c.endpoint, c.kind), c.path);
    }
}

TEST(FormPostRequest, TimeString)
{
    // Only the hour and minute are set, as the stamp is those two padded to two digits: 13 and 5
    // give "1305". What decides is the length of the text after the last hyphen, or of the whole
    // name if there is none: up to eight characters are stamped, nine or more are left alone. The
    // stamp goes at the very end, even after an extension.
    std::tm at{};
    at.tm_hour = 13;
    at.tm_min = 5;
    const struct {
        const char* offered;
        const char* saved;
    } cases[] = {
        {"zvconfig-20261212.dat", "zvconfig-20261212.dat"},       // last piece has 12
        {"zvconfig-12345678", "zvconfig-123456781305"},           // eight: stamped
        {"zvconfig-1234567890", "zvconfig-1234567890"},           // ten: unchanged
        {"dump--a.tgz", "dump--a.tgz1305"},
        {"plainname", "plainname"},
        {"plainnam", "plainnam1305"},
        {"named-", "named-1305"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        EXPECT_EQ(makeTimeString(c.offered, at), c.saved);
    }
}

TEST(FormPostRequest, TargetPath)
{
    // A path that starts with a dot or holds no slash gets "../" put in front; the others are used
    // as given.
    const struct {
        const char* given;
        const char* used;
    } cases[] = {
        {"backup.dat", "../backup.dat"},
        {"./backup.dat", ".././backup.dat"},
        {"../backup.dat", "../../backup.dat"},
        {"./sub/backup.dat", ".././sub/backup.dat"},
        {"sub/backup.dat", "sub/backup.dat"},
        {"/var/backups/backup.dat", "/var/backups/backup.dat"},
        {"/backup.dat", "/backup.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(formPostTargetPath(c.given), c.used);
    }
}

TEST(FormPostRequest, OfferedNames)
{
    // Both kinds of slash end a directory, and just the last component is kept. If that is empty,
    // "." or "..", or holds a control character, there is no name at all.
    const struct {
        const char* offered;
        std::optional<std::string> name;
    } cases[] = {
        {"zvconfig-1.dat", "zvconfig-1.dat"},
        {"../../etc/cron.d/job", "job"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\boot.ini", "boot.ini"},
        {"dir/", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"a/..", std::nullopt},
        {"bad\tname", std::nullopt},
        {"bad\x1b[2Jname", std::nullopt},
        {"bad\x7fname", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        EXPECT_EQ(safeOfferedName(c.offered), c.name);
    }
}

} // namespace
