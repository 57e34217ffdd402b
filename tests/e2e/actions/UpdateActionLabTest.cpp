// The update action from its options to its exit code, in this process
// against the simulated enclosure, with a stand-in for the update engine
// plugged into the start seam: the stand-in plays a run through the status
// poll's pauses, so each phase, each outcome and each failure of the poll
// is shown exactly as the action prints it.
#include "../../unit/frontend/MemoryConsole.h"
#include "CommandObject.h"
#include "ControlClient.h"
#include "Operations/UpdateStart.h"
#include "Update/EngineInstall.h"
#include "Platform/Clock.h"
#include "Platform/Signals.h"
#include "TavuContext.h"
#include "TavuInterface.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string keys = TEST_KEYS;
constexpr const char* kSerial = "SIM10SML";

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

void setState(const std::string& pointer, const nlohmann::json& value)
{
    nlohmann::json answer;
    ASSERT_EQ(tavu::sim::controlRequest(
                  environment("TAVU_SIM_CONTROL"),
                  {{"command", "set"}, {"pointer", pointer}, {"value", value}}, answer),
              0);
    ASSERT_EQ(answer["ok"], true) << answer.dump();
}

// The status poll's pauses play the run; every other pause passes as usual.
class RunClock final : public tavu::platform::Clock {
public:
    explicit RunClock(Clock& real) : real_(real) {}
    TimePoint now() override { return real_.now(); }
    void sleepFor(Duration duration) override
    {
        if (duration != 5000ms || !onPoll) {
            real_.sleepFor(duration);
            return;
        }
        ++polls;
        onPoll(polls);
    }
    std::function<void(int poll)> onPoll;
    int polls = 0;

private:
    Clock& real_;
};

// What the stand-in engine was handed, and the run it plays.
struct FakeEngine {
    int answer = 0;
    bool called = false;
    std::vector<std::string> ids;
    UpdateOptions options;
    std::string backupPassword;
    std::string packagePath;
    bool packagePresent = false;
    TavuContext* context = nullptr;
    // The run: the phase it starts in, then a step per status pause.
    std::function<void(TavuContext&, int poll)> play;
};

BayInfo_t& bayOf(TavuContext& context, int bay)
{
    return *context.enclosures.front()->bays[static_cast<std::size_t>(bay - 1)];
}

// Bay `bay` ended: 0 success, 1 failure.
void finish(TavuContext& context, int bay, int result)
{
    bayOf(context, bay).update_result = result;
    bayOf(context, bay).updateThreadStatus = result;
}

// A web server of the package for the test's lifetime: Python's own, on an
// address of the lab.
class WebServer {
public:
    static constexpr const char* kAddress = "127.0.30.1";
    static constexpr int kPort = 8080;

    explicit WebServer(const fs::path& directory)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            // An earlier action of this process left SIGINT and SIGTERM
            // blocked (its interrupt watcher takes them), and a blocked set
            // outlives exec: the server would never end on our SIGTERM.
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl("/usr/bin/python3", "python3", "-m", "http.server",
                    std::to_string(kPort).c_str(), "--bind", kAddress, "--directory",
                    directory.c_str(), nullptr);
            ::_exit(127);
        }
    }
    ~WebServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Whether it accepts connections within ten seconds.
    [[nodiscard]] bool ready() const
    {
        for (int i = 0; i < 200 && pid_ > 0; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(kPort);
            ::inet_pton(AF_INET, kAddress, &address.sin_addr);
            const bool connected =
                ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (connected) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

class UpdateActionLab : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavu::platform::ignoreBrokenPipe();
        setState("/sessionTimeoutSeconds", 86400);
        char name[] = "/tmp/tavu-update-action.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        fs::create_directories(root_ / "start");
        previous_ = fs::current_path();
        fs::current_path(root_ / "start");
        // The handler installs the engine when it starts the library, once
        // a process: installed first, the stand-in below stays.
        installUpdateEngine();
        saved_ = updateEngineStart();
        clock_ = std::make_unique<RunClock>(tavu::platform::clock());
        installed_ = std::make_unique<tavu::platform::ScopedClock>(*clock_);
        updateEngineStart() = [this](TavuContext& context, const std::vector<std::string>& ids,
                                     const std::string& packagePath, const UpdateOptions& options) {
            return start(context, ids, packagePath, options);
        };
        package_ = makePackage();
    }
    void TearDown() override
    {
        installed_.reset();
        updateEngineStart() = saved_;
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    int start(TavuContext& context, const std::vector<std::string>& ids,
              const std::string& packagePath, const UpdateOptions& options)
    {
        engine_.called = true;
        engine_.packagePath = packagePath;
        engine_.packagePresent = fs::exists(packagePath);
        engine_.ids = ids;
        engine_.options.enetOrderOption = options.enetOrderOption;
        engine_.options.enetWaitMinutes = options.enetWaitMinutes;
        engine_.options.fcOrderOption = options.fcOrderOption;
        engine_.options.fcWaitMinutes = options.fcWaitMinutes;
        engine_.options.ftpPortFirst = options.ftpPortFirst;
        engine_.options.ftpPortLast = options.ftpPortLast;
        engine_.options.forceFlags = options.forceFlags;
        engine_.backupPassword = options.backupPassword.c_str();
        engine_.context = &context;
        if (engine_.answer != 0) {
            return engine_.answer;
        }
        // As the engine leaves a run it has started.
        context.selectedModuleIds = ids;
        for (int bay = 1; bay <= 3; ++bay) {
            bayOf(context, bay).okToUpgrade = 1;
            bayOf(context, bay).applicationSupportsModule = 1;
            bayOf(context, bay).update_result = -1;
        }
        context.updatePhase = 4;
        clock_->onPoll = [this](int poll) { engine_.play(*engine_.context, poll); };
        return 0;
    }

    // A signed package with newer images for the scenario's modules.
    std::string makePackage()
    {
        const fs::path raw = root_ / "newer.tar";
        const fs::path out = root_ / "newer.bin";
        std::string command = "/usr/bin/python3 " MAKE_PACKAGE " " + raw.string() +
                              " --image ZV-ENET:3.80:zvenet.img:TVX-E100-01"
                              " --image ZV-FC:1.04:zvfc.img:TVX-F200-01";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        command = "/usr/bin/python3 " MAKE_SIGNED " " + raw.string() + " " + out.string() +
                  " --cert " + keys + "/trusted.crt --key " + keys + "/trusted.key";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out.string();
    }

    // Runs the action as main does; `afterRun` sees the work directory
    // before the library ends. The console as it was shown, between the
    // banner and the closing lines.
    int run(std::vector<std::string> args, std::string& shown,
            const std::function<void()>& afterRun = {})
    {
        args.insert(args.begin(), "tavu");
        // As main's: the program blanks the passwords in them.
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        MemoryConsole memory;
        int result = 0;
        {
            CommandObject command(memory.stream());
            EXPECT_EQ(command.openLogFile(), 0);
            command.setStartDirectory((root_ / "start").string());
            result = command.run(static_cast<int>(argv.size()), argv.data());
            if (afterRun) {
                afterRun();
            }
        }
        shown = actionLines(memory.raw());
        return result;
    }

    std::vector<std::string> update(std::vector<std::string> extra,
                                    const std::string& location = {}) const
    {
        std::vector<std::string> args = {
            "-a", "update", "-i", "127.0.10.2", "-u", "Administrator", "-p", "bw-admin-pass", "-q"};
        // The enclosure's old Fibre Channel module has no address to be
        // reached at: its health is forced, as an operator would, unless the
        // case gives -f itself.
        if (std::find(extra.begin(), extra.end(), "-f") == extra.end()) {
            args.insert(args.end(), {"-f", "health"});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("-l");
        args.push_back(location.empty() ? package_ : location);
        return args;
    }

    // The lines the console showed one after the other (a progress line the
    // next output replaced is a line of its own), up to the closing lines.
    static std::string actionLines(const std::string& raw)
    {
        const std::string blank = "\r" + std::string(77, ' ') + "\r";
        std::string text;
        std::size_t at = 0;
        for (std::size_t found = raw.find(blank); found != std::string::npos;
             found = raw.find(blank, at)) {
            text += raw.substr(at, found - at);
            if (!text.empty() && text.back() != '\n') {
                text += '\n';
            }
            at = found + blank.size();
        }
        text += raw.substr(at);
        const std::size_t end = text.find("\nTotal execution time: ");
        if (end != std::string::npos) {
            text.erase(end);
        }
        return text;
    }

    static std::string golden(const std::string& name)
    {
        std::ifstream in(std::string(GOLDEN_DIR) + "/" + name + ".txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    FakeEngine engine_;
    std::unique_ptr<RunClock> clock_;
    std::string package_;
    fs::path root_;

private:
    fs::path previous_;
    UpdateEngineStart saved_;
    std::unique_ptr<tavu::platform::ScopedClock> installed_;
};

const std::vector<std::string> allThree = {"SIM10SML:1", "SIM10SML:2", "SIM10SML:3"};

// Every phase of a run, then the bays' outcomes (bay, 0 success or 1 failure)
// at the fourth poll.
std::function<void(TavuContext&, int)> everyPhaseThen(std::vector<std::pair<int, int>> outcomes)
{
    return [outcomes](TavuContext& context, int poll) {
        if (poll == 1) {
            context.updatePhase = 2;
            bayOf(context, 1).percent = 40;
            bayOf(context, 2).percent = 60;
            bayOf(context, 3).percent = 50;
        } else if (poll == 3) {
            context.updatePhase = 3;
            context.enclosures.front()->updatePercent = 75;
        } else if (poll == 4) {
            for (const auto& [bay, outcome] : outcomes) {
                finish(context, bay, outcome);
            }
            context.updateFinished = true;
        }
    };
}

const std::vector<std::string> everyOption = {"-s",  "2000", "-oe", "parallel", "-of", "manual",
                                              "-we", "5",    "-wf", "60",       "-cp",
                                              "Backup-pass-1"};

} // namespace

TEST_F(UpdateActionLab, EveryPhaseThenEachOutcomeInItsTable)
{
    engine_.play = everyPhaseThen({{1, 0}, {2, 1}});
    std::string shown;
    const int result = run(update(everyOption), shown);
    EXPECT_EQ(shown, golden("update-run-outcomes"));
    EXPECT_EQ(result, 1);
    // A poll every 5 seconds until the run ended, each through the clock.
    EXPECT_EQ(clock_->polls, 4);
    EXPECT_EQ(engine_.ids, allThree);
    EXPECT_EQ(engine_.options.enetOrderOption, 1);
    EXPECT_EQ(engine_.options.fcOrderOption, 3);
    EXPECT_EQ(engine_.options.enetWaitMinutes, 5);
    EXPECT_EQ(engine_.options.fcWaitMinutes, 60);
    EXPECT_EQ(engine_.options.ftpPortFirst, 2000);
    EXPECT_EQ(engine_.options.ftpPortLast, 65535);
    EXPECT_EQ(engine_.options.forceFlags, 32);
    EXPECT_EQ(engine_.backupPassword, "Backup-pass-1");
}

// Each result table is laid out from its own rows: the wrapped module name
// of the first gives it dash lines, the short names of the next none.
TEST_F(UpdateActionLab, EachResultTableHasItsOwnLayout)
{
    engine_.play = everyPhaseThen({{3, 0}, {1, 1}, {2, 1}});
    std::string shown;
    const int result = run(update(everyOption), shown);
    EXPECT_EQ(shown, golden("update-wrapped-then-short"));
    EXPECT_EQ(result, 1);
}

TEST_F(UpdateActionLab, EveryModuleUpdatedEndsWithZero)
{
    engine_.play = [](TavuContext& context, int) {
        for (int bay = 1; bay <= 3; ++bay) {
            finish(context, bay, 0);
        }
        context.updateFinished = true;
    };
    std::string shown;
    EXPECT_EQ(run(update({"-e", "1500", "-f", "version,health"}), shown), 0);
    EXPECT_EQ(shown, golden("update-run-updated"));
    EXPECT_EQ(clock_->polls, 1);
    // Defaults where an option is absent; -f as given.
    EXPECT_EQ(engine_.options.enetOrderOption, 0);
    EXPECT_EQ(engine_.options.fcOrderOption, 2);
    EXPECT_EQ(engine_.options.enetWaitMinutes, 0);
    EXPECT_EQ(engine_.options.fcWaitMinutes, 0);
    EXPECT_EQ(engine_.options.ftpPortFirst, 1024);
    EXPECT_EQ(engine_.options.ftpPortLast, 1500);
    EXPECT_EQ(engine_.options.forceFlags, 33);
    EXPECT_EQ(engine_.backupPassword, "");
}

TEST_F(UpdateActionLab, ModuleWithoutAResultIsNeverASuccess)
{
    // The run ends, but one selected module has no outcome the status can
    // show: it was not given to the run (not marked for it).
    engine_.play = [](TavuContext& context, int) {
        finish(context, 1, 0);
        finish(context, 3, 0);
        bayOf(context, 2).okToUpgrade = 0;
        context.updateFinished = true;
    };
    std::string shown;
    EXPECT_EQ(run(update({}), shown), 1);
    EXPECT_EQ(shown, golden("update-run-unreported"));
}

TEST_F(UpdateActionLab, EngineThatDoesNotStartEndsWithItsCode)
{
    engine_.answer = 135;
    std::string shown;
    EXPECT_EQ(run(update({}), shown), 135);
    EXPECT_EQ(shown, golden("update-run-not-started"));
    EXPECT_EQ(clock_->polls, 0);
}

TEST_F(UpdateActionLab, StatusThatCannotBeReadEndsWithItsCode)
{
    engine_.play = [](TavuContext& context, int poll) {
        if (poll == 1) {
            context.updatePhase = 2;
            bayOf(context, 1).percent = 30;
            bayOf(context, 2).percent = 30;
            bayOf(context, 3).percent = 30;
        } else {
            // The Bayward session is gone: the status query answers 27.
            context.bwInitialised = false;
        }
    };
    std::string shown;
    const int result = run(update({}), shown, [this] {
        // Given back, so that the library's clean-up still signs out.
        if (engine_.context != nullptr) {
            engine_.context->bwInitialised = true;
        }
    });
    EXPECT_EQ(result, 9);
    EXPECT_EQ(shown, golden("update-run-status-failed"));
    EXPECT_EQ(clock_->polls, 2);
}

TEST_F(UpdateActionLab, PortRangeThatIsNoRangeStopsBeforeTheTarget)
{
    std::string shown;
    EXPECT_EQ(run(update({"-s", "5000", "-e", "5000"}), shown), 36);
    EXPECT_EQ(shown, "ERROR: Invalid ZV-FC Port Numbers.\n");
    EXPECT_FALSE(engine_.called);
}

TEST_F(UpdateActionLab, DownloadedPackageIsRemovedHoweverTheActionEnds)
{
    fs::create_directories(root_ / "web");
    fs::copy_file(package_, root_ / "web" / "newer.bin");
    WebServer web(root_ / "web");
    ASSERT_TRUE(web.ready());
    const std::string url = std::string("http://") + WebServer::kAddress + ":" +
                            std::to_string(WebServer::kPort) + "/newer.bin";
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int engineAnswer;
        bool started;
        int exit;
    };
    const Case cases[] = {
        {"the run ends", {}, 0, true, 0},
        {"the engine does not start", {}, 135, true, 135},
        // Without -f health the unreachable ZV-FC module stops the action.
        {"the health gate stops it", {"-f", "version"}, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_ = FakeEngine{};
        engine_.answer = c.engineAnswer;
        engine_.play = [](TavuContext& context, int) {
            for (int bay = 1; bay <= 3; ++bay) {
                finish(context, bay, 0);
            }
            context.updateFinished = true;
        };
        bool leftBehind = true;
        std::string shown;
        EXPECT_EQ(run(update(c.options, url), shown,
                      [&leftBehind] { leftBehind = fs::exists("localFirmwarePackageFile"); }),
                  c.exit)
            << shown;
        EXPECT_EQ(engine_.called, c.started);
        if (c.started) {
            // The run had the downloaded file while it was starting.
            EXPECT_EQ(engine_.packagePath, "localFirmwarePackageFile");
            EXPECT_TRUE(engine_.packagePresent);
        }
        EXPECT_FALSE(leftBehind);
    }
}
