// What the module SSH lab (module-ssh-lab) offers a test: the peers'
// addresses, the module account, each module's file tree as seen from here,
// and the library log of the test.
#pragma once

#include "Platform/Clock.h"
#include "SecureBuffer.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tavu::test {

// While it lives, passes every pause on to the clock in force and counts
// those of one length: a count that the lab's time scale cannot change, as
// it changes how long the work between the pauses seems to take.
class PauseCounter final : public platform::Clock {
public:
    explicit PauseCounter(Duration counted)
        : counted_(counted), inner_(platform::clock()), installed_(*this)
    {
    }
    TimePoint now() override { return inner_.now(); }
    void sleepFor(Duration duration) override
    {
        if (duration == counted_) {
            ++count_;
        }
        inner_.sleepFor(duration);
    }
    [[nodiscard]] int count() const { return count_; }

private:
    Duration counted_;
    Clock& inner_;
    platform::ScopedClock installed_;
    int count_ = 0;
};

// Modules 1 to 3: module sshds with their own trees.
[[nodiscard]] std::string moduleAddress(int module);
inline const std::string ecdhOnlyAddress = "127.0.40.4";
inline const std::string silentAddress = "127.0.40.5";
inline const std::string refusingAddress = "127.0.40.6";
inline const std::string moduleUser = "zvmadm_";

[[nodiscard]] SecureBuffer modulePassword();
// The local path of `remotePath` in module N's tree.
[[nodiscard]] std::string moduleFile(int module, const std::string& remotePath);
// The SHA-256 fingerprint of module N's host key, as "SHA256:...".
[[nodiscard]] std::string moduleFingerprint(int module);

// Kills every process below module N's listening sshd: its sessions' TCP
// connections drop as a module's would when it fails.
void cutModuleConnections(int module);
// Lines of module N's shell log (every request, and "stalled" when a fault
// stopped the data).
[[nodiscard]] int moduleShellLogCount(int module, const std::string& line);

// Bytes of the heap in use now: what a test compares before and after a
// session, so that memory the SSH library kept after its session ended
// fails the test itself (the labs run without the leak checker).
[[nodiscard]] std::size_t heapBytesInUse();

// Whole-file helpers; readBytes answers an empty vector for a missing file.
[[nodiscard]] std::vector<char> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<char>& bytes);
[[nodiscard]] std::vector<char> randomBytes(std::size_t size, std::uint32_t seed);
[[nodiscard]] bool pathExists(const std::string& path);
[[nodiscard]] unsigned modeOf(const std::string& path);

// Points the library log at a fresh file for one test and reads it back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    [[nodiscard]] std::string text() const;
    [[nodiscard]] int count(const std::string& needle) const;

private:
    std::string path_;
};

// A scratch directory of the test, removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A scratch directory that is the current directory while it lives, as
// the library's work directory is for operations that name local files
// relative to it.
class ScratchWorkDir {
public:
    ScratchWorkDir();
    ~ScratchWorkDir();
    ScratchWorkDir(const ScratchWorkDir&) = delete;
    ScratchWorkDir& operator=(const ScratchWorkDir&) = delete;
    [[nodiscard]] const std::string& path() const { return scratch_.path(); }

private:
    ScratchDir scratch_;
    std::string previous_;
};

} // namespace tavu::test
