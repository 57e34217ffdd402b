// Packages made by the test builders at test time, loaded through the
// interface as the front end does, from inside a work directory that lies in
// an operator's start directory (the release notes go there).
#pragma once

#include "../library/TempDir.h"
#include "Operations/TavuOperations.h"
#include "Package/PackageLoad.h"
#include "TavuContext.h"
#include "TavuLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace package_test {

namespace fs = std::filesystem;

inline const std::string keys = TEST_KEYS;
inline const std::string trustedKey =
    " --cert " + keys + "/trusted.crt --key " + keys + "/trusted.key";
inline const std::string otherKey = " --cert " + keys + "/other.crt --key " + keys + "/other.key";

class PackageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(work());
        fs::create_directories(packages());
        getLogger()->setPath(dir_.file("tavu.log"));
        char* previous = getcwd(nullptr, 0);
        previous_ = previous == nullptr ? "/" : previous;
        std::free(previous);
        ASSERT_EQ(chdir(work().c_str()), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(previous_.c_str()), 0);
        getLogger()->setPath("");
    }

    [[nodiscard]] fs::path start() const { return dir_.path() / "start"; }
    [[nodiscard]] fs::path work() const { return start() / "work"; }
    [[nodiscard]] fs::path packages() const { return dir_.path() / "packages"; }
    [[nodiscard]] std::string log() const { return tavu::test::readFile(dir_.file("tavu.log")); }

    // Builds `name` from the builder's arguments and, when `signOptions` is
    // not empty, signs it with those. Returns the package's absolute path.
    std::string makePackage(const std::string& name, const std::string& packageOptions,
                            const std::string& signOptions = "")
    {
        const std::string raw = (packages() / (name + ".tbz")).string();
        const std::string out = (packages() / (name + ".bin")).string();
        std::string command = "/usr/bin/python3 " MAKE_PACKAGE " " + raw + " " + packageOptions;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        if (signOptions.empty()) {
            fs::rename(raw, out);
            return out;
        }
        command = "/usr/bin/python3 " MAKE_SIGNED " " + raw + " " + out + " " + signOptions;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }

    // Loads through the interface as the front end does, with a context of
    // its own: to describe the package (packageinfo) or to install it (the
    // slot of update and report). The context is handed back for inspection,
    // never cleaned up by the load.
    int load(const std::string& path, FirmwarePackageInfo& info, bool& valid,
             PackageUse use = PackageUse::describe)
    {
        TavuOperations operations;
        operations.adoptContext(context_ ? std::move(context_) : std::make_unique<TavuContext>());
        const int result = use == PackageUse::describe
                               ? operations.describeFirmwarePackage(path, info, valid)
                               : operations.getFirmwarePackageInfo(path, info, valid);
        context_ = operations.releaseContext();
        return result;
    }

    [[nodiscard]] bool inWork(const std::string& name) const
    {
        std::error_code error;
        return fs::symlink_status(work() / name, error).type() != fs::file_type::not_found;
    }

    tavu::test::TempDir dir_;
    std::string previous_;
    std::unique_ptr<TavuContext> context_;
};

} // namespace package_test
