// The reader of a module's FTP credential file over the forms a module or a
// damaged file may hold.
#include "Enclosure/FtpCredentials.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Copies the text by its size, not up to a zero byte, so embedded zeros reach the parser. The
// resize is checked with EXPECT because the ASSERT macros need a function returning void.
SecureBuffer bytes(const std::string& text)
{
    SecureBuffer buffer;
    EXPECT_EQ(buffer.resize(text.size()), 0);
    std::memcpy(buffer.data(), text.data(), text.size());
    return buffer;
}

} // namespace

// The values are taken by position: the first line gives the user and the second the password,
// whatever the keys say. Result 1 means that the password is missing or empty, and a user that was
// read is still handed out.
TEST(FtpCredentials, FileForms)
{
    struct Case {
        const char* name;
        std::string text;
        int result;
        const char* user;
        const char* password;
    };
    // The row with the zero byte gives its length, 17 (6 + 1 + 10), because a string built from
    // the bare literal would already end at the zero and not test the parser.
    const Case cases[] = {
        {"plain", "user=ftpuser\npassword=s3cret\n", 0, "ftpuser", "s3cret"},
        {"no final line feed", "user=ftpuser\npassword=s3cret", 0, "ftpuser", "s3cret"},
        {"keys are not checked", "a=u\nb=p", 0, "u", "p"},
        {"runs of separators count as one", "\n\nuser==u\n\n=pass==p==\n", 0, "u", "p"},
        {"empty password line", "user=ftpuser\npassword=\n", 1, "ftpuser", ""},
        {"no password line", "user=ftpuser\n", 1, "ftpuser", ""},
        {"empty file", "", 1, "", ""},
        {"text ends at the first zero byte", std::string("user=u\0password=p", 17), 1, "u", ""},
        {"carriage returns stay in the values", "user=u\r\npassword=p\r\n", 0, "u\r", "p\r"},
        {"a third line is ignored", "user=u\npassword=p\nextra=x\n", 0, "u", "p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with old content, so the rows with result 1 also show that a failed
        // parse replaces it.
        std::string user = "stale";
        SecureBuffer password("stale");
        EXPECT_EQ(parseFtpCredentials(bytes(c.text), user, password), c.result);
        EXPECT_EQ(user, c.user);
        EXPECT_STREQ(password.c_str(), c.password);
        // The length counts the password's characters only, without a terminator or spare buffer
        // space.
        EXPECT_EQ(password.length(), std::strlen(c.password));
    }
}

TEST(FtpCredentials, OnlyTheBufferIsRead)
{
    // A file longer than the buffer: the password is cut where the read
    // stopped, never read beyond it.
    std::string text = "user=u\npassword=" + std::string(ftpCredentialFileBytes, 'x');
    // The text is 16 bytes of keys, user and separators followed by ftpCredentialFileBytes
    // characters, so cutting it to the buffer size drops the last 16 of them. The password then
    // has ftpCredentialFileBytes - 16 characters and the result is still 0.
    SecureBuffer buffer = bytes(text.substr(0, ftpCredentialFileBytes));
    std::string user;
    SecureBuffer password;
    EXPECT_EQ(parseFtpCredentials(buffer, user, password), 0);
    EXPECT_EQ(password.length(), ftpCredentialFileBytes - std::strlen("user=u\npassword="));
}
