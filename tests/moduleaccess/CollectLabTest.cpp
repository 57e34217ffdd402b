// The collect action's "show" files against the simulator's managers: the
// Bayward's "show all" and the domain manager's show commands for old and
// new domain-manager versions, compared byte for byte with files built
// here from the echo lines and the CR LF line ends the file format asks for.
#include "FarmControl.h"
#include "ModuleAccess/CollectCommands.h"
#include "SshLab.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace tavu::test;

namespace {

struct Endpoint {
    std::string address;
    const char* user;
    const char* password;
};
// enclosure8-domain: the active Bayward, and the domain manager on the
// primary module in bay 1.
const Endpoint bayward{"127.0.10.2", "Administrator", "bw-admin-pass"};
const Endpoint manager{"127.0.10.11", "zvadmin", "zv-admin-pass"};

const std::array<const char*, 8> oldBatch{
    "show enclosure *", "show domain",       "show network *",      "show fabric *",
    "show profile *",   "show stackinglink", "show interconnect *", "show firmware"};

class CollectLab : public ::testing::Test {
protected:
    void TearDown() override { farmControl({{"command", "clearModuleFaults"}}); }

    // The reply of `command` as the OpenSSH client gets it: what the file
    // must hold, independent of the program's own SSH code.
    std::string opensshReply(const Endpoint& endpoint, const std::string& command)
    {
        const std::string askpass = scratch_.path() + "/askpass";
        {
            std::ofstream script(askpass);
            script << "#!/bin/sh\necho '" << endpoint.password << "'\n";
        }
        ::chmod(askpass.c_str(), 0700);
        const std::string line =
            "SSH_ASKPASS='" + askpass + "' SSH_ASKPASS_REQUIRE=force DISPLAY=: setsid -w ssh" +
            " -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR" +
            " -o PubkeyAuthentication=no -o ConnectTimeout=20 " + endpoint.user + "@" +
            endpoint.address + " '" + command + "' </dev/null";
        std::string out;
        if (std::FILE* pipe = ::popen(line.c_str(), "r"); pipe != nullptr) {
            std::array<char, 4096> chunk{};
            std::size_t n = 0;
            while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
                out.append(chunk.data(), n);
            }
            EXPECT_NE(::pclose(pipe), -1);
        }
        EXPECT_FALSE(out.empty()) << "no reply to " << command << " from " << endpoint.address;
        return out;
    }
    [[nodiscard]] std::string output() const { return scratch_.path() + "/show.txt"; }

    ScratchDir scratch_;
    LogCapture log_;
};

} // namespace

TEST_F(CollectLab, OldManagerBatchByteForByte)
{
    // Hand-made replies: lines with and without CR, an empty reply, a last
    // line without a line feed, and a command that runs but fails.
    const char* const replies[] = {"Enclosure enc0\nName: SIM\n",
                                   "Domain: simdomain\r\n",
                                   "",
                                   "No fabrics\n\n",
                                   "last line without a line feed",
                                   "a=b\n",
                                   "x\n",
                                   "ERROR: not allowed\n"};
    for (std::size_t i = 0; i < oldBatch.size(); ++i) {
        plantReply(manager.address, oldBatch[i], replies[i], i + 1 == oldBatch.size() ? 1 : 0);
    }
    ASSERT_EQ(collect_show_commands(manager.address, manager.user, "1.25", output(),
                                    SecureBuffer(manager.password)),
              0);
    const std::string expected = "\r\rshow enclosure *\rEnclosure enc0\r\nName: SIM\r\n"
                                 "\r\rshow domain\rDomain: simdomain\r\r\n"
                                 "\r\rshow network *\r"
                                 "\r\rshow fabric *\rNo fabrics\r\n\r\n"
                                 "\r\rshow profile *\rlast line without a line feed"
                                 "\r\rshow stackinglink\ra=b\r\n"
                                 "\r\rshow interconnect *\rx\r\n"
                                 "\r\rshow firmware\rERROR: not allowed\r\n";
    EXPECT_EQ(fileText(output()), expected);
}

TEST_F(CollectLab, ManagersRealRepliesByteForByte)
{
    struct Case {
        const char* name;
        const char* version; // null: the Bayward's "show all"
        bool batch;
    };
    const Case cases[] = {{"Bayward", nullptr, false},
                          {"manager 1.20", "1.20", true},
                          {"manager 1.29", "1.29", true},
                          {"manager 1.3", "1.3", false},
                          {"manager 3.70 with a build", "3.70 2014-05-06", false},
                          {"manager 4.30", "4.30", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        int result = 0;
        if (c.version == nullptr) {
            expected = crlf(opensshReply(bayward, "show all"));
            result = save_show_all(bayward.address, bayward.user, output(),
                                   SecureBuffer(bayward.password));
        } else if (c.batch) {
            for (const char* command : oldBatch) {
                expected += echo(command) + crlf(opensshReply(manager, command));
            }
            result = collect_show_commands(manager.address, manager.user, c.version, output(),
                                           SecureBuffer(manager.password));
        } else {
            expected = echo("show all *") + crlf(opensshReply(manager, "show all *"));
            result = collect_show_commands(manager.address, manager.user, c.version, output(),
                                           SecureBuffer(manager.password));
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(fileText(output()), expected);
    }
    // What the farm's managers say, so the comparison is not between two
    // empty files.
    EXPECT_NE(fileText(output()).find("Domain Name         : simdomain\r\n"), std::string::npos);
}

TEST_F(CollectLab, OldVersionAndFailures)
{
    // Too old: nothing is asked, nothing written.
    EXPECT_EQ(collect_show_commands(manager.address, manager.user, "1.10", output(),
                                    SecureBuffer(manager.password)),
              17);
    EXPECT_EQ(collect_show_commands(manager.address, manager.user, "not a version", output(),
                                    SecureBuffer(manager.password)),
              17);
    EXPECT_EQ(log_.count("Collect for ZVM requires 1.20 or later firmware"), 2);
    EXPECT_FALSE(pathExists(output()));

    // The connection goes while the third command runs: two echoes with
    // their replies and the third echo stay, the send's code comes back.
    // Which code depends on whether the module's acknowledgement of the
    // command left before the connection went (51, the output could not be
    // read) or not (50, the command could not be sent): a race of the
    // module's own processes that only load decides.
    const auto lost = [](int code) { return code == 50 || code == 51; };
    plantReply(manager.address, "show enclosure *", "one\n");
    plantReply(manager.address, "show domain", "two\n");
    farmControl({{"command", "moduleFault"},
                 {"kind", "cut"},
                 {"address", manager.address},
                 {"match", "show network *"},
                 {"count", 1}});
    const int cut = collect_show_commands(manager.address, manager.user, "1.25", output(),
                                          SecureBuffer(manager.password));
    EXPECT_PRED1(lost, cut) << "the connection went during the command";
    EXPECT_EQ(fileText(output()), "\r\rshow enclosure *\rone\r\n\r\rshow domain\rtwo\r\n"
                                  "\r\rshow network *\r");
    EXPECT_EQ(log_.count("Ssh command failed"), 1);

    // save_show_all whose command cannot be run leaves no file.
    std::remove(output().c_str());
    farmControl({{"command", "moduleFault"},
                 {"kind", "cut"},
                 {"address", bayward.address},
                 {"match", "show all"},
                 {"count", 1}});
    EXPECT_PRED1(lost, save_show_all(bayward.address, bayward.user, output(),
                                     SecureBuffer(bayward.password)));
    EXPECT_FALSE(pathExists(output()));

    // Refused logins and unwritable files.
    EXPECT_EQ(save_show_all(bayward.address, bayward.user, output(), SecureBuffer("wrong")), 55);
    EXPECT_EQ(collect_show_commands(manager.address, manager.user, "4.30", output(),
                                    SecureBuffer("wrong")),
              55);
    EXPECT_EQ(log_.count("Ssh connection failed"), 2);
    const std::string nowhere = scratch_.path() + "/no/such/dir/show.txt";
    const nlohmann::json showAll{{"event", "command"}, {"command", "show all *"}};
    const std::size_t commands = farmSshEvents(manager.address, showAll).size();
    EXPECT_EQ(save_show_all(bayward.address, bayward.user, nowhere, SecureBuffer(bayward.password)),
              23);
    EXPECT_EQ(collect_show_commands(manager.address, manager.user, "4.30", nowhere,
                                    SecureBuffer(manager.password)),
              23);
    EXPECT_EQ(log_.count("Unable to open file " + nowhere), 2);
    EXPECT_EQ(farmSshEvents(manager.address, showAll).size(), commands)
        << "no command without a file to write to";
}
