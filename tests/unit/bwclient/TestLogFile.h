// The library log of one test in a file of its own, read back whole: ctest
// runs the test programs side by side, so the file is named after the
// process.
#pragma once

#include "TavuLog.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

class TestLogFile {
public:
    explicit TestLogFile(const std::string& name)
        : path_(::testing::TempDir() + name + "-" + std::to_string(::getpid()) + ".log")
    {
        std::remove(path_.c_str());
        getLogger()->setPath(path_);
    }
    ~TestLogFile()
    {
        getLogger()->setPath("");
        std::remove(path_.c_str());
    }
    TestLogFile(const TestLogFile&) = delete;
    TestLogFile& operator=(const TestLogFile&) = delete;

    // Starts the file again, empty.
    void clear()
    {
        getLogger()->setPath("");
        std::remove(path_.c_str());
        getLogger()->setPath(path_);
    }

    std::string text() const
    {
        std::ifstream file(path_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};
