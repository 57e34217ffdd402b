// TavuSsh against real sshd peers: login, commands, start-up failures and
// their time-outs, the transport methods, and the session lock.
#include "ModuleAccess/TavuSsh.h"
#include "Platform/Clock.h"
#include "SshLab.h"
#include "TavuInit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tavu::test;

namespace {

// Exposes the library session so a test can ask what was negotiated.
class ProbeSsh : public TavuSsh {
public:
    using TavuSsh::session;
};

} // namespace

// Each case pins the result code together with the log text, since several failures share a code:
// 1 for a missing user or address, 33 for a peer that cannot be resolved or connected to, 55 for a
// rejected login.
TEST(SshSessionLab, LoginOutcomes)
{
    struct Case {
        const char* name;
        std::string address;
        std::string user;
        bool rightPassword;
        int result;
        std::vector<const char*> logged;
    };
    const std::vector<Case> cases{
        {"right", moduleAddress(1), moduleUser, true, 0, {"Successfully established session to"}},
        {"wrong password", moduleAddress(1), moduleUser, false, 55, {"Failed to Login"}},
        {"unknown user", moduleAddress(1), "nobody-here", true, 55, {"Failed to Login"}},
        {"empty user", moduleAddress(1), "", true, 1, {"Invalid login credentials"}},
        {"empty address", "", moduleUser, true, 1, {"Invalid IP Address"}},
        {"unresolvable", "no-such-module.invalid", moduleUser, true, 33,
         {"Failed to get address info", "createsocket failed"}},
        {"refused", refusingAddress, moduleUser, true, 33,
         {"Failed to connect, errno = 111", "createsocket failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the session and so destroyed after it: messages logged while the session
        // closes still reach this capture. A new capture for each case keeps the counts from
        // adding up across cases.
        const LogCapture log;
        TavuSsh ssh;
        const SecureBuffer password = c.rightPassword ? modulePassword() : SecureBuffer("wrong");
        EXPECT_EQ(ssh.createSession(c.address, c.user, password), c.result);
        for (const char* text : c.logged) {
            EXPECT_EQ(log.count(text), 1) << text << "\n" << log.text();
        }
        EXPECT_EQ(log.count(password.c_str()), 0) << "the password reached the log";
        if (c.result == 0) {
            EXPECT_EQ(ssh.host(), c.address);
        } else {
            EXPECT_EQ(ssh.host(), "");
            OutputBuffer output;
            // A failed start must leave the object as if never connected: no host name, and
            // commands refused with 57 without any output.
            EXPECT_EQ(ssh.execCommand("show version", &output), 57) << "no session may be left";
            EXPECT_EQ(output.size(), 0);
        }
    }
}

TEST(SshSessionLab, SessionStartLogsTheHostKeyFingerprint)
{
    for (int module : {1, 2}) {
        const LogCapture log;
        TavuSsh ssh;
        ASSERT_EQ(ssh.createSession(moduleAddress(module), moduleUser, modulePassword()), 0);
        const std::string fingerprint = moduleFingerprint(module);
        // rfind with position 0 tests only the start of the string. Without this check a missing
        // fingerprint file would give an empty string, and the log search below would match on the
        // text before the fingerprint alone.
        ASSERT_EQ(fingerprint.rfind("SHA256:", 0), 0U);
        EXPECT_EQ(log.count("Host key of " + moduleAddress(module) + " (ssh-rsa): " + fingerprint),
                  1)
            << log.text();
    }
}

TEST(SshSessionLab, NegotiatesTheModuleMethods)
{
    ProbeSsh ssh;
    ASSERT_EQ(ssh.createSession(moduleAddress(1), moduleUser, modulePassword()), 0);
    // The library's own preference would be an elliptic-curve exchange and
    // host key; the modules' lists put group exchange and ssh-rsa first.
    EXPECT_STREQ(libssh2_session_methods(ssh.session(), LIBSSH2_METHOD_KEX),
                 "diffie-hellman-group-exchange-sha256");
    EXPECT_STREQ(libssh2_session_methods(ssh.session(), LIBSSH2_METHOD_HOSTKEY), "ssh-rsa");
    // SSH negotiates cipher, MAC and compression separately for each direction. CS is client to
    // server and SC is server to client, so each of these checks covers one direction.
    EXPECT_STREQ(libssh2_session_methods(ssh.session(), LIBSSH2_METHOD_CRYPT_CS), "aes128-ctr");
    EXPECT_STREQ(libssh2_session_methods(ssh.session(), LIBSSH2_METHOD_MAC_SC), "hmac-sha2-256");
    EXPECT_STREQ(libssh2_session_methods(ssh.session(), LIBSSH2_METHOD_COMP_CS), "none");
}

TEST(SshSessionLab, CommandsGiveStandardOutputAndExitStatus)
{
    struct Case {
        const char* command;
        std::string output;
        int exitStatus;
    };
    // The 2000 lines come to 106890 bytes, far more than one SSH packet usually carries, so the
    // output has to be put together from several pieces.
    std::string lots;
    for (int i = 0; i < 2000; ++i) {
        lots += "line " + std::to_string(i) + " of a long listing that a module might print\n";
    }
    // The string form of the output ends at the first zero byte, hence "before" for "show nul",
    // and leaves out what went to standard error. A command that fails on the module still counts
    // as sent: the call returns 0 and only exitStatus() tells, as with 3 for "fail 3".
    const std::vector<Case> cases{
        {"show version", "ModOS 4.2.1 build 77\n", 0},
        {"show nothing", "", 0},
        {"show nul", "before", 0},
        {"show both", "to stdout\n", 0},
        {"show lots", lots, 0},
        {"fail 3", "partial output\n", 3},
        {"no such command", "", 2},
    };
    TavuSsh ssh;
    ASSERT_EQ(ssh.createSession(moduleAddress(2), moduleUser, modulePassword()), 0);
    // One session runs every command, one channel after the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Filled beforehand so that a command without output must clear the string; otherwise text
        // from an earlier command could pass for its answer.
        std::string output = "stale";
        EXPECT_EQ(send_commandCLI(ssh, c.command, output), 0);
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(ssh.exitStatus(), c.exitStatus);
    }
}

TEST(SshSessionLab, OutputBufferHoldsTheBytesAndOneZero)
{
    TavuSsh ssh;
    ASSERT_EQ(ssh.createSession(moduleAddress(2), moduleUser, modulePassword()), 0);
    OutputBuffer output;
    ASSERT_EQ(ssh.execCommand("show nul", &output), 0);
    // "before", a zero, "after" with its newline and the closing zero make 6 + 1 + 6 + 1 = 14
    // bytes. The length is passed because the constructor would otherwise stop at the first zero.
    const std::string expected("before\0after\n\0", 14);
    ASSERT_EQ(output.size(), 14);
    EXPECT_EQ(std::string(output.data(), 14), expected);

    OutputBuffer empty;
    ASSERT_EQ(ssh.execCommand("show nothing", &empty), 0);
    // Even without output the buffer holds its closing zero, so size() is one more than the number
    // of bytes the command printed.
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty.data()[0], '\0');

    EXPECT_EQ(ssh.execCommand("", &empty), 58);
    EXPECT_EQ(ssh.execCommand("show version", nullptr), 0) << "a command whose output is not read";
}

TEST(SshSessionLab, HandshakeFailingEveryTimeTakesFiveAttemptsAndPauses)
{
    const LogCapture log;
    TavuSsh ssh;
    // Counts only pauses of exactly one second and passes them on to the clock that was in force,
    // so the number is the same however much the lab shortens them.
    const PauseCounter pauses(std::chrono::seconds(1));
    EXPECT_EQ(ssh.createSession(ecdhOnlyAddress, moduleUser, modulePassword()), 54);
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_EQ(log.count("Failed to create session in iteration " + std::to_string(attempt)), 1)
            << log.text();
    }
    // The newline in the needle sets the final message apart from the five "in iteration N" lines,
    // which begin with the same words.
    EXPECT_EQ(log.count("Failed to create session\n"), 1);
    EXPECT_EQ(log.count("Connection established"), 0);
    EXPECT_EQ(pauses.count(), 5) << "one second of pause after every attempt";
}

// The limit is the peer's time to answer: the lab's scaled clock shortens
// the pauses between attempts but never that, so it lasts in real time.
TEST(SshSessionLab, PeerThatNeverSpeaksCostsTheHandshakeTimeLimit)
{
    // Replaces the handshake limit for this test only. The log check at the end looks for the same
    // 3 s, which shows that this limit was the one that ran out.
    const ScopedPeerTimeout shortStart(PeerTimeout::SshHandshake, std::chrono::seconds(3));
    const LogCapture log;
    TavuSsh ssh;
    // Measured on the steady clock, not the platform clock, which the lab scales. The 30 s of
    // slack in the upper bound is for a slow machine.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ssh.createSession(silentAddress, moduleUser, modulePassword()), 54);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed.count(), 3.0) << "a scaled clock cut the peer's time to answer";
    EXPECT_LE(elapsed.count(), 3.0 + 30.0) << "the start-up must give up at its time limit";
    EXPECT_EQ(log.count("SSH start-up did not complete within 3 s"), 1) << log.text();
}

TEST(SshSessionLab, SessionStartWaitsForTheSessionLock)
{
    std::atomic<bool> done{false};
    std::atomic<int> result{-1};
    std::thread starter;
    {
        // The lock is held before the thread starts, so the session start cannot get ahead of it.
        // The block ends before join(): joining with the lock still held would deadlock, as the
        // thread needs it to finish.
        const std::lock_guard held(sshLock);
        starter = std::thread([&done, &result] {
            TavuSsh ssh;
            result = ssh.createSession(moduleAddress(3), moduleUser, modulePassword());
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(done.load()) << "the handshake ran while another thread held sshLock";
    }
    starter.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(result.load(), 0);
}
