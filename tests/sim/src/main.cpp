// tavu-sim: runs the enclosure simulator for one scenario until it is told to
// stop (SIGTERM, SIGINT or SIGHUP).
//
//   tavu-sim --scenario FILE --control SOCKET [--journal FILE] [--ready FILE]
//            [--port N] [--certificate PEM] [--farm DIR [--module-shell PATH]]
//   tavu-sim --addresses FILE
//
// The second form checks a scenario and prints the addresses it uses, one a
// line, for the lab to put on its loopback device.
//
// --farm starts an sshd per Ethernet module (see farm/ModuleFarm.h), with
// the modules' files under DIR; it needs root, and puts the simulator into a
// mount namespace of its own. The module shell defaults to
// "tavu-sim-modshell" beside this program.
//
// --ready names a file that is created once every listener is up, so a
// starter can wait for it instead of guessing. Exit codes: 0 after a stop,
// 2 for bad arguments, 1 when the simulator could not start.
#include "Services.h"
#include "Simulator.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kUsageError = 2;

void usage()
{
    std::fprintf(stderr, "usage: tavu-sim --scenario FILE --control SOCKET [--journal FILE] "
                         "[--ready FILE] [--port N] [--certificate PEM] "
                         "[--farm DIR [--module-shell PATH]]\n"
                         "       tavu-sim --addresses FILE\n");
}

bool parseArguments(int argc, char** argv, tavu::sim::SimulatorOptions& options,
                    std::string& readyPath)
{
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tavu-sim: %s needs a value\n", name.c_str());
            return false;
        }
        const std::string value = argv[i + 1];
        if (name == "--scenario") {
            options.scenarioPath = value;
        } else if (name == "--control") {
            options.controlPath = value;
        } else if (name == "--journal") {
            options.journalPath = value;
        } else if (name == "--ready") {
            readyPath = value;
        } else if (name == "--certificate") {
            options.certificatePath = value;
        } else if (name == "--farm") {
            options.farmDirectory = value;
        } else if (name == "--module-shell") {
            options.moduleShell = value;
        } else if (name == "--port") {
            unsigned port = 0;
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), port);
            if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() ||
                port > 65535) {
                std::fprintf(stderr, "tavu-sim: --port needs a number 0..65535\n");
                return false;
            }
            options.port = static_cast<std::uint16_t>(port);
        } else {
            std::fprintf(stderr, "tavu-sim: unknown option %s\n", name.c_str());
            return false;
        }
    }
    return !options.scenarioPath.empty() && !options.controlPath.empty();
}

// Written under a temporary name and renamed, so a waiting starter never
// sees a half-written file.
bool writeReadyFile(const std::string& path)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary);
        file << "ready\n";
        if (!file) {
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int printAddresses(const char* path)
{
    tavu::sim::Scenario scenario;
    std::string error;
    if (tavu::sim::loadScenarioFile(path, scenario, error) != 0) {
        std::fprintf(stderr, "tavu-sim: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& address : tavu::sim::scenarioAddresses(scenario)) {
        std::printf("%s\n", address.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--addresses") == 0) {
        return printAddresses(argv[2]);
    }
    tavu::sim::SimulatorOptions options;
    std::string readyPath;
    if (!parseArguments(argc, argv, options, readyPath)) {
        usage();
        return kUsageError;
    }
    // Blocked before any thread starts, so every thread inherits the mask and
    // only the sigwait below sees the stop signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up while TLS writes to it must cost that write, not
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    if (!options.farmDirectory.empty()) {
        if (options.moduleShell.empty()) {
            const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
            options.moduleShell = (self.parent_path() / "tavu-sim-modshell").string();
        }
        // Still one thread here, as the mount namespace change requires.
        if (tavu::sim::enterFarmNamespace(error) != 0) {
            std::fprintf(stderr, "tavu-sim: %s\n", error.c_str());
            return 1;
        }
    }
    tavu::sim::Simulator simulator;
    if (simulator.start(options, tavu::sim::soapServices(), error) != 0) {
        std::fprintf(stderr, "tavu-sim: %s\n", error.c_str());
        return 1;
    }
    if (!readyPath.empty() && !writeReadyFile(readyPath)) {
        std::fprintf(stderr, "tavu-sim: cannot write %s: %s\n", readyPath.c_str(),
                     std::strerror(errno));
        return 1;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    simulator.stop();
    return 0;
}
