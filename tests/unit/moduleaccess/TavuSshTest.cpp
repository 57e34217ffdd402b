// What TavuSsh, TavuSftp and TavuScp do without reaching any peer.
#include "ModuleAccess/TavuScp.h"
#include "ModuleAccess/TavuSftp.h"

#include <gtest/gtest.h>

TEST(TavuSshOffline, RefusesWorkWithoutASession)
{
    TavuSsh ssh;
    OutputBuffer output;
    EXPECT_EQ(ssh.execCommand("show version", &output), 57);
    EXPECT_EQ(output.size(), 0);
    EXPECT_EQ(ssh.closeSession(), 0);
    EXPECT_EQ(ssh.closeSession(), 0);
    std::string text = "stale";
    EXPECT_EQ(send_commandCLI(ssh, "show version", text), 57);
    EXPECT_EQ(text, "");
}

TEST(TavuSshOffline, MissingCredentialsOrAddressFailBeforeConnecting)
{
    struct Case {
        const char* address;
        const char* user;
        const char* password; // null: no password text at all
    };
    for (const Case& c : {Case{"127.0.0.9", "", "pw"}, Case{"127.0.0.9", "zvmadm_", nullptr},
                          Case{"", "zvmadm_", "pw"}}) {
        SCOPED_TRACE(std::string(c.address) + "/" + c.user);
        TavuSftp sftp;
        const SecureBuffer password(c.password);
        EXPECT_EQ(sftp.createSession(c.address, c.user, password), 1);
        EXPECT_EQ(sftp.host(), "");
    }
}

TEST(TavuSshOffline, FileOperationsWithoutASessionFail)
{
    TavuSftp sftp;
    std::string name = "stale";
    EXPECT_EQ(sftp.findFileContaining(name, "/images", "x"), 1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(sftp.makeDirectory("/images/x"), 1);
    EXPECT_FALSE(sftp.fileExists("/images/x"));
    EXPECT_EQ(sftp.removeFile("/images/x"), 1);
    EXPECT_EQ(sftp.shutdown(), 0);
    TavuScp scp;
    EXPECT_EQ(scp.sendFile("/etc/hostname", "/images/x"), 229);
}
