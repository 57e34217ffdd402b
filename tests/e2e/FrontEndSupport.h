// What the tests of the tavu binary share: scratch directories, golden
// screens, the banner check and a runner for one start directory.
#pragma once

#include "TavuProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// Owns a new directory for one run and deletes it with all its contents at the end of the scope.
// mkdtemp fills in the X characters in place, so it gets the string's own buffer. Copying is ruled
// out because two owners would delete the same directory.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavu-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchDirectory()
    {
        // The error code overload keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline constexpr std::size_t kBannerLines = 9;

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
inline Lines golden(const std::string& name)
{
    const Lines lines = fileLines(std::string(TAVU_GOLDEN_DIR) + "/" + name + ".txt");
    EXPECT_FALSE(lines.empty()) << "golden file " << name << " is missing";
    return lines;
}

// Takes the first list by value, so shared lists such as a golden screen stay unchanged.
inline Lines concat(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Checks the banner and returns what follows it.
inline Lines afterBanner(const Lines& screen)
{
    const std::string dashes(79, '-');
    EXPECT_GE(screen.size(), kBannerLines);
    // EXPECT does not stop the function, so a short screen must leave here before it is indexed.
    if (screen.size() < kBannerLines) {
        return {};
    }
    EXPECT_EQ(screen[0], "");
    EXPECT_EQ(screen[1], dashes);
    EXPECT_EQ(screen[2], " QV Racklyn Dunvik Zevrin Support Utility");
    EXPECT_EQ(screen[3], " Version 1.11.1 (Build 9)");
    // The day may be padded with a blank, so both " 5" and "15" match.
    EXPECT_TRUE(std::regex_match(screen[4],
                                 std::regex(R"( Build Date: \w{3} [ \d]\d \d{4} \d\d:\d\d:\d\d)")))
        << screen[4];
    EXPECT_EQ(screen[7], dashes);
    EXPECT_EQ(screen[8], "");
    return Lines(screen.begin() + kBannerLines, screen.end());
}

inline TavuRun runIn(const ScratchDirectory& scratch, Lines arguments,
                     const std::string& input = "")
{
    TavuLaunch launch;
    launch.arguments = std::move(arguments);
    launch.input = input;
    launch.directory = scratch.path();
    return runTavu(launch);
}

// Returns the first match, or an empty string without one. The dash is part of the prefix:
// "tavu-1.log" matches, "tavu.log" does not.
inline std::string logPathIn(const std::string& directory)
{
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("tavu-", 0) == 0 && name.size() > 4 &&
            name.substr(name.size() - 4) == ".log") {
            return entry.path().string();
        }
    }
    return "";
}
