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

// Longest time one transfer of a module's fetch may take; curl ends itself
// after it.
constexpr const char* kFetchTimeLimitSeconds = "60";
// The status of a directory fetch whose listing named no file.
constexpr int kEmptyListing = 100;

std::error_code& ignoredError()
{
    thread_local std::error_code ignored;
    return ignored;
}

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


// Waits for the client. With `cutAfterBytes`, the client was to take that
// much of the file and then close the data connection: when it holds just
// that much, the fetch counts as cut (`cut` set); less is a file that ended
// before the cut, more a client that did not cut. curl's exit status, or -1
// when it could not be waited for or was cut.
int awaitClient(pid_t pid, const std::string& output, long long cutAfterBytes, bool& cut)
{
    int status = 0;
    pid_t done = -1;
    while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (done != pid) {
        return -1;
    }
    struct stat arrived {};
    if (cutAfterBytes > 0 && ::stat(output.c_str(), &arrived) == 0 &&
        arrived.st_size == cutAfterBytes) {
        cut = true;
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs curl for `url` into `output` with its settings in a file only we can
// read, so the account's password never shows in a process list. Passive
// mode (PASV, as the modules speak it), one CWD into the whole directory.
// Returns curl's exit status or -1 (`cut` set when the planted cut ended it).
int runClient(const std::string& directory, const FtpLocation& location, const std::string& url,
              const std::string& output, long long cutAfterBytes, bool& cut)
{
    const std::string config = directory + "/curl.conf";
    {
        std::ofstream file(config);
        file << "url = " << quoted(url) << "\n"
             << "user = " << quoted(location.user + ":" + location.password) << "\n"
             << "output = " << quoted(output) << "\n"
             << "max-time = " << kFetchTimeLimitSeconds << "\n"
             << "ftp-pasv\ndisable-epsv\nftp-method = singlecwd\n"
             << "silent\nshow-error\n";
        // The cut is made in the data stream: curl reads the first bytes of
        // the file and closes the data connection while the server still
        // sends, however fast the machine (a client ended from outside once
        // enough had arrived could receive the whole file between looks).
        if (cutAfterBytes > 0) {
            file << "range = 0-" << cutAfterBytes - 1 << "\n";
        }
        if (!file) {
            return -1;
        }
    }
    ::chmod(config.c_str(), 0600);
    const std::string errors = directory + "/curl.err";
    // Each run's own error file: a second run must not hide the first's.
    std::filesystem::remove(errors, ignoredError());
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
    return awaitClient(pid, output, cutAfterBytes, cut);
}

// Fetches the image directory: the listing, then each file into `tree`.
// curl's status of the first failing step, or 0.
int fetchDirectory(const std::string& work, const FtpLocation& location, const std::string& tree,
                   bool& cut)
{
    std::string base = ftpUrl(location);
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    const std::string listing = work + "/listing";
    if (const int status = runClient(work, location, base, listing, 0, cut); status != 0) {
        return status;
    }
    std::ifstream in(listing, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> names = listedNames(text);
    if (names.empty()) {
        return kEmptyListing;
    }
    std::filesystem::create_directories(tree, ignoredError());
    for (const std::string& name : names) {
        if (const int status = runClient(work, location, base + name, tree + "/" + name,
                                         location.cutAfterBytes, cut);
            status != 0) {
            return status;
        }
    }
    return 0;
}

// The regular files directly in `directory`, by name.
std::vector<std::string> filesIn(const std::string& directory)
{
    std::vector<std::string> names;
    std::error_code failed;
    for (auto it = std::filesystem::directory_iterator(directory, failed);
         !failed && it != std::filesystem::directory_iterator(); it.increment(failed)) {
        if (it->is_regular_file(failed)) {
            names.push_back(it->path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What arrived in `tree` against what the test expects there.
bool treeMatches(const std::string& tree, const std::string& expected)
{
    const std::vector<std::string> received = filesIn(tree);
    std::error_code failed;
    if (!std::filesystem::is_directory(expected, failed)) {
        return received.size() == 1 && sameContents(tree + "/" + received[0], expected);
    }
    if (received != filesIn(expected)) {
        return false;
    }
    return std::all_of(received.begin(), received.end(), [&](const std::string& name) {
        return sameContents(tree + "/" + name, expected + "/" + name);
    });
}

} // namespace

std::vector<std::string> listedNames(const std::string& listing)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string::npos) {
            end = listing.size();
        }
        std::string line = listing.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        const std::size_t blank = line.find_last_of(' ');
        const std::string name = blank == std::string::npos ? line : line.substr(blank + 1);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
            (!line.empty() && line[0] == 'd')) {
            continue; // no name, or a directory of a long listing
        }
        names.push_back(name);
    }
    return names;
}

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
    Outcome outcome = Outcome::FetchFailed;
    bool cut = false;
    if (location.directory) {
        const std::string tree = pattern + "/tree";
        const int status = fetchDirectory(pattern, location, tree, cut);
        clientStatus_ = status;
        if (status == 0) {
            outcome = expectedImage.empty() || treeMatches(tree, expectedImage)
                          ? Outcome::Received
                          : Outcome::WrongImage;
        }
    } else {
        const int status = runClient(pattern, location, ftpUrl(location), pattern + "/image",
                                     location.cutAfterBytes, cut);
        clientStatus_ = status;
        if (status == 0) {
            outcome = expectedImage.empty() || sameContents(pattern + "/image", expectedImage)
                          ? Outcome::Received
                          : Outcome::WrongImage;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    cut_ = cut;
    outcome_ = outcome;
}

} // namespace tavu::sim
