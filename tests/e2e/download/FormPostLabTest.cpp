// The form post against the simulated domain manager (logins, logouts and
// sessions are the simulator's) with formpeer.py as its CGI side: the bytes
// of the form, the file names the reply offers, and a logout for every login.
#include "Transfers/FormPost.h"

#include "../../sim/tests/ZvmLab.h"
#include "../../unit/transfers/FormBody.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tavu::sim::zvmlab;
using namespace tavu::transfers;
using tavu::test::form::kClosing;
using tavu::test::form::part;

// formpeer.py's address: SOAP goes on to the simulated manager.
constexpr const char* kPeer = "127.0.10.90";

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FormPostLab : public ZvmLabTest {
protected:
    void SetUp() override
    {
        ZvmLabTest::SetUp();
        const char* peer = std::getenv("FORM_PEER_DIR");
        ASSERT_NE(peer, nullptr) << "run through formpost_lab.sh";
        peerDir_ = peer;
        static int runs = 0;
        // The post saves offered names in the parent of the work directory.
        parent_ = fs::path(peer) / ("run-" + std::to_string(++runs));
        fs::create_directories(parent_ / "work");
        previous_ = fs::current_path();
        fs::current_path(parent_ / "work");
        sessionsBefore_ = zvmSessions();
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        ZvmLabTest::TearDown();
    }

    void reply(const nlohmann::json& answer) const
    {
        std::ofstream(peerDir_ / "reply.json") << answer.dump();
    }
    [[nodiscard]] int post(int kind, const std::string& target, int endpoint = 0,
                           const char* crypt = "", const char* address = kPeer) const
    {
        const SecureBuffer password(kAdminPassword);
        const SecureBuffer cryptPassword(crypt);
        return httpsPostDownload(address, kAdmin, kind, target, endpoint, password,
                                 cryptPassword);
    }
    // The files in the run's directory apart from "work".
    [[nodiscard]] std::vector<std::string> savedFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(parent_)) {
            if (entry.is_regular_file()) {
                names.push_back(fs::relative(entry.path(), parent_).string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Every login of the post was followed by a logout with its key, and no
    // session is left.
    void expectLoginLogoutPairs(std::size_t logins) const
    {
        const auto requests = zvmRequests(journalStart_);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < logins; ++i) {
            expected.push_back("userLogIn");
            expected.push_back("userLogOut");
        }
        EXPECT_EQ(operations(requests), expected);
        EXPECT_EQ(zvmSessions(), sessionsBefore_);
    }
    // Forms the peer has recorded so far.
    [[nodiscard]] std::size_t postCount() const
    {
        std::size_t count = 0;
        while (fs::exists(peerDir_ / ("req-" + std::to_string(count + 1) + ".json"))) {
            ++count;
        }
        return count;
    }
    [[nodiscard]] nlohmann::json lastPost() const
    {
        const std::string base = (peerDir_ / ("req-" + std::to_string(postCount()))).string();
        nlohmann::json post = nlohmann::json::parse(readAll(base + ".json"));
        post["head"] = readAll(base + ".head");
        post["body"] = readAll(base + ".body");
        return post;
    }

    fs::path peerDir_;
    fs::path parent_;
    fs::path previous_;
    std::size_t sessionsBefore_ = 0;
};

const char* const kOffered = "zvconfig-20261212135012.dat"; // carries its own time
// The body holds a blank line of its own: only the first one ends the head.
const char* const kFile = "config line\r\n\r\nmore\x01\x7f";

TEST_F(FormPostLab, ConfigBackupUnderTheOfferedName)
{
    reply({{"status", 200},
           {"headers", {std::string("Content-disposition: filename=") + kOffered}},
           {"body", kFile}});
    ASSERT_EQ(post(ZvmConfigBackup, ""), 0) << libraryLog();
    EXPECT_EQ(savedFiles(), std::vector<std::string>{kOffered});
    EXPECT_EQ(readAll(parent_ / kOffered), kFile);

    const nlohmann::json sent = lastPost();
    EXPECT_EQ(sent["path"], "/cgi-bin/save_zv_config.cgi");
    EXPECT_EQ(sent["live"], true) << "the key was a session of the manager when posted";
    const std::string key = sent["key"];
    EXPECT_EQ(sent["body"], tavu::test::form::backupParts(key) + kClosing);
    const std::string head = sent["head"];
    EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /cgi-bin/save_zv_config.cgi HTTP/1.1");
    EXPECT_NE(head.find("Content-Length: " + std::to_string(397 + key.size()) + "\r\n"),
              std::string::npos);
    EXPECT_NE(head.find("Host: 127.0.10.90\r\n"), std::string::npos);
    expectLoginLogoutPairs(1);
    const auto requests = zvmRequests(journalStart_);
    EXPECT_EQ(requestFor(requests, "userLogOut")["sessionKey"], key);
}

TEST_F(FormPostLab, SupportDumpWithPasswordToTargetPath)
{
    reply({{"status", 200},
           {"headers", {"Content-disposition: filename=dump-1.tgz"}},
           {"body", "dump"},
           {"length", false}});
    ASSERT_EQ(post(ZvmSupportDump, "dump.tgz", 1, "crypt pass"), 0) << libraryLog();
    EXPECT_EQ(savedFiles(), std::vector<std::string>{"dump.tgz"});
    EXPECT_EQ(readAll(parent_ / "dump.tgz"), "dump");
    const nlohmann::json sent = lastPost();
    EXPECT_EQ(sent["path"], "/zvm-bin/dump_zv_info.cgi");
    EXPECT_EQ(sent["body"], part("zvSessionKey", sent["key"]) +
                                part("cryptKeyDebugDump", "crypt pass") + kClosing);
    expectLoginLogoutPairs(1);
    EXPECT_EQ(libraryLog().find("crypt pass"), std::string::npos);
}

struct NameCase {
    const char* offered;
    int result;
    const char* savedPrefix; // nullptr: nothing saved
};

TEST_F(FormPostLab, OfferedNames)
{
    const NameCase cases[] = {
        {"zv-20261212135012.dat", 0, "zv-20261212135012.dat"},
        {"zv-s.dat", 0, "zv-s.dat"},               // time of day appended
        {"../../escape-1.dat", 0, "escape-1.dat"},  // only the last component
        {"/etc/cron.d/zz-20261212135012", 0, "zz-20261212135012"},
        {"..", 151, nullptr},
        {".", 151, nullptr},
        {"bad\x01name", 151, nullptr},
        {"", 151, nullptr},
    };
    std::size_t logins = 0;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.offered);
        for (const std::string& saved : savedFiles()) {
            fs::remove(parent_ / saved);
        }
        reply({{"status", 200},
               {"headers", {std::string("Content-disposition: filename=") + c.offered}},
               {"body", "x"}});
        EXPECT_EQ(post(ZvmConfigBackup, ""), c.result);
        ++logins;
        const auto files = savedFiles();
        if (c.savedPrefix == nullptr) {
            EXPECT_TRUE(files.empty());
            continue;
        }
        ASSERT_EQ(files.size(), 1U);
        EXPECT_EQ(files[0].rfind(c.savedPrefix, 0), 0U) << files[0];
        EXPECT_EQ(files[0].find('/'), std::string::npos) << "saved beside the work directory";
    }
    EXPECT_FALSE(fs::exists(parent_.parent_path() / "escape-1.dat"));
    expectLoginLogoutPairs(logins);
}

struct FailureCase {
    const char* name;
    nlohmann::json answer;
    const char* target;
    int endpoint;
    int result;
};

TEST_F(FormPostLab, FailuresSaveNothingAndLogOut)
{
    const nlohmann::json named = {"Content-disposition: filename=zv-20261212135012.dat"};
    const FailureCase cases[] = {
        {"redirect", {{"status", 302}, {"headers", named}, {"body", ""}}, "", 0, 145},
        {"server error", {{"status", 500}, {"headers", named}, {"body", "x"}}, "", 0, 145},
        {"no offered name, target given", {{"status", 200}, {"body", "x"}}, "t.dat", 0, 151},
        {"body cut short", {{"status", 200}, {"headers", named}, {"body", "0123456789"},
                            {"cut", true}}, "", 0, 145},
        {"target not yet identified", {{"status", 200}, {"headers", named}, {"body", "x"}}, "",
         2, 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.answer);
        EXPECT_EQ(post(ZvmConfigBackup, c.target, c.endpoint), c.result);
        EXPECT_TRUE(savedFiles().empty());
    }
    expectLoginLogoutPairs(std::size(cases));
    EXPECT_NE(libraryLog().find("Error: invalid CGI path"), std::string::npos);
    EXPECT_NE(libraryLog().find("Did not get file name in response"), std::string::npos);
    EXPECT_NE(libraryLog().find("HTTP Error: Found/Redirect (Please check the URL)"),
              std::string::npos);
}

TEST_F(FormPostLab, RefusedLoginPostsNothing)
{
    const SecureBuffer wrong("not-the-password");
    const SecureBuffer none;
    const std::size_t posts = postCount();
    EXPECT_NE(httpsPostDownload(kPeer, kAdmin, ZvmConfigBackup, "", 0, wrong, none), 0);
    const auto requests = zvmRequests(journalStart_);
    EXPECT_EQ(operations(requests), std::vector<std::string>{"userLogIn"});
    EXPECT_EQ(postCount(), posts);
    EXPECT_TRUE(savedFiles().empty());
}

// Straight to the simulated domain manager's own form scripts: the key it
// checks is the one its login handed out, and its journal shows the login,
// the form and the logout with one key.
TEST_F(FormPostLab, SimulatedManagerScripts)
{
    const std::string backup = "line 1\r\n\r\nline 2";
    setState("/domain/configBackup", {{"fileName", "zvConfig-SIM-backup.dat"}, {"text", backup}});
    setState("/domain/supportDump", {{"fileName", "../../zvSupport-x"}, {"text", "dump\n"}});
    const struct {
        int kind;
        int endpoint;
        const char* crypt;
        const char* target;
        const char* script;
        std::vector<std::string> parts;
    } cases[] = {
        {ZvmConfigBackup, 0, "Se cret!", "", "save_zv_config.cgi",
         {"cryptKeyBackup", "fileType", "stylesheetUrl", "zvSessionKey"}},
        {ZvmSupportDump, 1, "", "dump.tgz", "dump_zv_info.cgi", {"zvSessionKey"}},
        // The offered name climbs out of the directory: only its last
        // component is used, with the time of day after it.
        {ZvmSupportDump, 0, "", "", "dump_zv_info.cgi", {"zvSessionKey"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::size_t start = journalSize();
        ASSERT_EQ(post(c.kind, c.target, c.endpoint, c.crypt, kManager), 0) << libraryLog();
        const auto requests = zvmRequests(start);
        EXPECT_EQ(operations(requests),
                  (std::vector<std::string>{"userLogIn", c.script, "userLogOut"}));
        const nlohmann::json form = requestFor(requests, c.script);
        EXPECT_EQ(form["outcome"], "ok");
        EXPECT_EQ(form["parts"], c.parts);
        EXPECT_EQ(requestFor(requests, "userLogOut")["sessionKey"], form["sessionKey"]);
    }
    const auto files = savedFiles();
    ASSERT_EQ(files.size(), 3U);
    EXPECT_EQ(files[0], "dump.tgz");
    EXPECT_EQ(readAll(parent_ / "dump.tgz"), "dump\n");
    EXPECT_EQ(files[1], "zvConfig-SIM-backup.dat");
    EXPECT_EQ(readAll(parent_ / files[1]), backup);
    EXPECT_EQ(files[2].rfind("zvSupport-x", 0), 0U);
    EXPECT_EQ(files[2].size(), std::string("zvSupport-x").size() + 4);
    EXPECT_EQ(zvmSessions(), sessionsBefore_);
    EXPECT_EQ(libraryLog().find("Se cret!"), std::string::npos);
}

} // namespace
