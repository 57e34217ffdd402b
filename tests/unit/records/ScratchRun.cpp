/*
 * Sets up and removes the scratch tree for the fixture, and supplies helpers that plant, read and
 * compare files. The current directory and the environment belong to the whole process, so SetUp
 * saves both before changing them and TearDown puts them back. Planted files need no record of
 * their contents, since the check computes the expected text again.
 */
#include "ScratchRun.h"

#include "Platform/Thread.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

namespace records_test {

namespace {

// Keeps an unset variable apart from an empty one, so that TearDown can restore either. The value
// is copied because a later setenv may invalidate getenv's pointer.
std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

} // namespace

void ScratchRun::setEnvironment(const char* name, const std::optional<std::string>& value)
{
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

void ScratchRun::SetUp()
{
    // mkdtemp replaces the X characters in place, so the pattern must be writable and afterwards
    // holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavu-records-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Resolves symbolic links, so that start() compares equal to what current_path() reports.
    root_ = std::filesystem::canonical(pattern);
    std::filesystem::create_directory(start());
    std::filesystem::create_directory(temp());
    savedDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(start());
    savedTemp_ = environment("TEMP");
    savedTmpdir_ = environment("TMPDIR");
    setEnvironment("TEMP", temp().string());
    // An inherited TMPDIR could still point outside the scratch tree.
    setEnvironment("TMPDIR", std::nullopt);
}

void ScratchRun::TearDown()
{
    // Leave the tree before removing it, or the process would be left in a deleted directory.
    std::filesystem::current_path(savedDirectory_);
    setEnvironment("TEMP", savedTemp_);
    setEnvironment("TMPDIR", savedTmpdir_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ScratchRun::processName()
{
    return "tavu-" + std::to_string(tavu::platform::currentProcessId());
}

std::filesystem::path ScratchRun::frontEndLog() const { return start() / (processName() + ".log"); }

namespace {

constexpr const char* operatorFiles[] = {"PackageDesc.xml", "zvpackage.binary"};
constexpr const char* operatorDirectory = "zvfc2";

// The text includes the directory, so a file brought in from elsewhere does not pass as the
// original. Planting and checking must therefore spell the path the same way.
std::string operatorText(const std::filesystem::path& directory, const char* name)
{
    return "the operator's " + std::string(name) + " in " + directory.string() + "\n";
}

} // namespace

void plantOperatorFiles(const std::filesystem::path& directory)
{
    for (const char* name : operatorFiles) {
        writeFile(directory / name, operatorText(directory, name));
    }
    std::filesystem::create_directory(directory / operatorDirectory);
}

bool operatorFilesIntact(const std::filesystem::path& directory)
{
    for (const char* name : operatorFiles) {
        // A missing file reads as an empty string, which never equals the expected text, so loss
        // and change are both caught here.
        if (readFile(directory / name) != operatorText(directory, name)) {
            return false;
        }
    }
    std::error_code error;
    // With the error code a missing directory gives false instead of an exception. Its contents
    // are not checked.
    return std::filesystem::is_directory(directory / operatorDirectory, error);
}

std::vector<std::string> operatorFileNames()
{
    std::vector<std::string> names(std::begin(operatorFiles), std::end(operatorFiles));
    names.emplace_back(operatorDirectory);
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    // getline drops the line break and still delivers a last line that has none. A missing file
    // yields no lines, so fileHasLine then returns false.
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

bool fileHasLine(const std::filesystem::path& path, const std::string& text)
{
    for (const std::string& line : readLines(path)) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace records_test
