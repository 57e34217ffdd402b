// Test helpers: a scratch directory that is removed again, and a child
// process whose standard output and exit status the test inspects.
#pragma once

#include <functional>
#include <string>

namespace tavu::platform::test {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    // path() + "/" + name
    [[nodiscard]] std::string at(const std::string& name) const;

private:
    std::string path_;
};

struct ChildResult {
    int status = 0; // as waitpid reports it
    std::string output;
};

// Runs body in a forked child with standard output captured; the child ends
// with _exit(0) when body returns. An alarm ends a child that hangs.
[[nodiscard]] ChildResult runInChild(const std::function<void()>& body, unsigned alarmSeconds = 20);

// Writes a whole text to a file (test fixtures).
void writeFile(const std::string& path, const std::string& text);
[[nodiscard]] std::string readFile(const std::string& path);

} // namespace tavu::platform::test
