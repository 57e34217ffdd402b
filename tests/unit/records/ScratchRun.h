// A library run in a scratch tree: root/start is the current directory (the
// operator's start directory) and root/temp the temporary directory ($TEMP).
// Everything is put back and removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace records_test {

class ScratchRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] std::filesystem::path start() const { return root_ / "start"; }
    [[nodiscard]] std::filesystem::path temp() const { return root_ / "temp"; }
    // "tavu-" + this process's id: the work directory's name.
    [[nodiscard]] static std::string processName();
    // The front-end log in the start directory.
    [[nodiscard]] std::filesystem::path frontEndLog() const;

    static void setEnvironment(const char* name, const std::optional<std::string>& value);

private:
    std::filesystem::path root_;
    std::filesystem::path savedDirectory_;
    std::optional<std::string> savedTemp_;
    std::optional<std::string> savedTmpdir_;
};

// The operator's own files that carry package members' names: two files and
// an empty "zvfc2" directory, all of which the removal of the package members
// takes from the directory it runs in. Planted to show that clean-up leaves
// them alone.
void plantOperatorFiles(const std::filesystem::path& directory);
// Whether they are all still there, contents unchanged.
[[nodiscard]] bool operatorFilesIntact(const std::filesystem::path& directory);
// The names plantOperatorFiles uses, sorted.
[[nodiscard]] std::vector<std::string> operatorFileNames();

[[nodiscard]] std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& contents);
[[nodiscard]] std::vector<std::string> readLines(const std::filesystem::path& path);
// Whether some line of the file contains `text`.
[[nodiscard]] bool fileHasLine(const std::filesystem::path& path, const std::string& text);

} // namespace records_test
