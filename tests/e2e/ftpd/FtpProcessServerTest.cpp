// The update engine's way to this host's FTP server (the default hooks):
// nothing is offered while the server is not running; once it runs, the
// image offered for a module is served with the password handed out for the
// module's credentials block, and nothing else of the work directory is; the
// server learns the module's address (an address it cannot use fails
// nothing).
// Runs inside a private network namespace (see run-in-netns.sh), curl as the
// module.
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Update/EngineHooks.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kPort = 45121;

// curl's exit status for a fetch of `name` as the module would fetch it.
int fetch(const std::string& password, const std::string& name, const fs::path& out)
{
    const std::string command =
        "curl -sS --max-time 30 -o '" + out.string() + "' 'ftp://zvfcuser:" + password +
        "@127.0.0.1:" + std::to_string(kPort) + "/" + name + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FtpProcessServer, OffersOnlyWhileRunningAndServesWhatWasOffered)
{
    const fs::path work =
        fs::temp_directory_path() / ("ftpd-process-" + std::to_string(::getpid()));
    fs::create_directories(work);
    fs::current_path(work);
    getLogger()->setPath((work / "tavu.log").string());
    std::ofstream("zvfc.img") << "image for the module";
    std::ofstream("lockfile.txt") << "not for modules";

    UpdateEngineHooks& hooks = updateEngineHooks();
    SecureBuffer password("left over");
    EXPECT_EQ(hooks.offerLocalFtpImage("zvfc.img", "127.0.0.1", password),
              TAVU_FTP_SERVER_NOT_READY);
    EXPECT_TRUE(password.empty());

    TavuContext context;
    context.useGeneratedFtpPort = true;
    context.ftpServerPort = kPort;
    context.ftpPortFirst = 46000;
    context.ftpPortLast = 46100;
    unsigned threadId = 0;
    ASSERT_EQ(hooks.startFtpServer(context, threadId), 0);
    EXPECT_NE(threadId, 0U);

    ASSERT_EQ(hooks.offerLocalFtpImage("zvfc.img", "127.0.0.1", password), 0);
    const std::string word = password.c_str();
    ASSERT_EQ(word.size(), 8U);
    EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        << word;

    EXPECT_EQ(fetch(word, "zvfc.img", work / "got.img"), 0);
    EXPECT_EQ(contents(work / "got.img"), "image for the module");
    // curl 78: the server answered 550.
    EXPECT_EQ(fetch(word, "lockfile.txt", work / "got.txt"), 78);
    // curl 67: the login was refused.
    EXPECT_EQ(fetch("mqrdlowe", "zvfc.img", work / "got2.img"), 67);

    // The second offer of the run hands out the same password.
    SecureBuffer again;
    ASSERT_EQ(hooks.offerLocalFtpImage("zvfc2", "fe80::7", again), 0);
    EXPECT_STREQ(again.c_str(), word.c_str());
    const std::string log = contents(work / "tavu.log");
    EXPECT_EQ(log.find(word), std::string::npos);
    EXPECT_NE(log.find("FTP server admits connections from the module at 127.0.0.1 before "
                       "strangers'"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("FTP server: the module address fe80::7 is no IPv4 address; its "
                       "connections are admitted as any client's"),
              std::string::npos)
        << log;
    // The server serves until the process ends; its directory goes now.
    fs::current_path("/");
    std::error_code ignored;
    fs::remove_all(work, ignored);
}

} // namespace
