#include "FerloFetch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace tavu::sim {
namespace {

// Longest time a module's fetch may take; curl ends itself after it.
constexpr const char* kFetchTimeLimitSeconds = "60";

// A value in curl's configuration syntax: quoted, with \ and " escaped.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}


// Runs curl with its settings in a file only we can read, so the account's
// password never shows in a process list. Returns curl's exit status or -1.
int runClient(const std::string& directory, const FtpLocation& location)
{
    const std::string config = directory + "/curl.conf";
    {
        std::ofstream file(config);
        file << "url = " << quoted(ftpUrl(location)) << "\n"
             << "user = " << quoted(location.user + ":" + location.password) << "\n"
             << "output = " << quoted(directory + "/image") << "\n"
             << "max-time = " << kFetchTimeLimitSeconds << "\n"
             << "silent\nshow-error\n";
        if (!file) {
            return -1;
        }
    }
    ::chmod(config.c_str(), 0600);
    const std::string errors = directory + "/curl.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // curl must not keep the simulator's listeners, which are not close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<std::string> arguments{"curl", "--config", config};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/usr/bin/curl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool sameContents(const std::string& left, const std::string& right)
{
    std::ifstream a(left, std::ios::binary);
    std::ifstream b(right, std::ios::binary);
    if (!a || !b) {
        return false;
    }
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

std::string ftpUrl(const FtpLocation& location)
{
    // In an FTP URL the first slash only separates; an absolute path needs
    // its own slash encoded.
    const std::string path =
        !location.path.empty() && location.path[0] == '/' ? "%2F" + location.path.substr(1)
                                                          : location.path;
    return "ftp://" + location.address + ":" + std::to_string(location.port) + "/" + path;
}

FerloFetch::FerloFetch(const FtpLocation& location, std::string expectedImage)
    : thread_([this, location, expectedImage]() { run(location, expectedImage); })
{
}

FerloFetch::~FerloFetch()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

void FerloFetch::run(FtpLocation location, std::string expectedImage)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ferlo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        outcome_ = Outcome::FetchFailed;
        return;
    }
    const int status = runClient(pattern, location);
    clientStatus_ = status;
    Outcome outcome = Outcome::FetchFailed;
    if (status == 0) {
        outcome = expectedImage.empty() || sameContents(pattern + "/image", expectedImage)
                      ? Outcome::Received
                      : Outcome::WrongImage;
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    outcome_ = outcome;
}

} // namespace tavu::sim
