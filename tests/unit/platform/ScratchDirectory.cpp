/*
 * Gives the platform tests a temporary directory that cleans up after itself, small file helpers,
 * and a way to run code in a forked child whose output and wait status come back to the test.
 */
#include "ScratchDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavu::platform::test {

ScratchDirectory::ScratchDirectory()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/tavu-platform-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed, errno " << errno;
        // path_ stays empty, which tells the destructor to remove nothing.
        return;
    }
    path_ = buffer.data();
}

ScratchDirectory::~ScratchDirectory()
{
    if (!path_.empty()) {
        std::error_code ignored;
        // A test may have taken away its own access, which would stop the removal. The error_code
        // forms do not throw, as a destructor requires.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
}

std::string ScratchDirectory::at(const std::string& name) const
{
    return path_ + "/" + name;
}

ChildResult runInChild(const std::function<void()>& body, unsigned alarmSeconds)
{
    ChildResult result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[1]);
        ::alarm(alarmSeconds);
        body();
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    // Output is read to its end before waitpid: a child that fills the pipe would otherwise block
    // while the parent waits for it. The parent closed its write end above, or the end would never
    // come.
    for (;;) {
        const ssize_t count = ::read(pipeFds[0], buffer, sizeof(buffer));
        if (count > 0) {
            result.output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    while (::waitpid(child, &result.status, 0) < 0 && errno == EINTR) {
    }
    return result;
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tavu::platform::test
