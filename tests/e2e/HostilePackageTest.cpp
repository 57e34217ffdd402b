// Packages built to do harm, described by the real binary (packageinfo, the
// road that unpacks whatever the signature says): signed with the key the
// program trusts, unsigned, and signed with a key it does not trust. Each is
// refused as an extraction failure, says why in the log, keeps the records
// logged before it, leaves no work directory behind and writes nothing
// beside the operator's start directory, the package or the temporary
// directory.
#include "FrontEndSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string keys = TEST_KEYS;

struct Signing {
    const char* name;
    std::string options; // make_signed.py's; empty: unsigned
    bool verifies;
};

const Signing signings[] = {
    {"signed", "--cert " + keys + "/trusted.crt --key " + keys + "/trusted.key", true},
    {"unsigned", "", false},
    {"signed by an untrusted key", "--cert " + keys + "/other.crt --key " + keys + "/other.key",
     false},
};

struct HostileCase {
    const char* name;
    std::string packageOptions;  // make_package.py's
    Lines logged;                // texts the front-end log holds afterwards
    Lines notLogged;             // texts it must not hold
    unsigned long fileSizeLimit; // bytes; 0 for none
};

const std::string enet = "--image ZV-ENET:4.10:zvenet.img ";
const std::string fc2 = "--image ZV-FC2:1.20:zvfc2.img ";
constexpr unsigned long mebibyte = 1024 * 1024;

std::string runFileRow(const std::string& name)
{
    return "Refusing " + name + " in ZVpackage.tar: the name is one of the run's own files";
}

const HostileCase cases[] = {
    // The image's text ("ZV-ENET 4.10" and its padding) must never stand in
    // for the records logged before it.
    {"an image named like the library log",
     "--image ZV-ENET:4.10:tavu.log",
     {runFileRow("tavu.log")},
     {"ZZZZZZZZZZZZZZZZ"},
     0},
    {"an image named like the decompressed archive",
     enet + "--image ZV-FC:1.50:ZVpackage.tar",
     {runFileRow("ZVpackage.tar")},
     {},
     0},
    {"an image named like the signed payload",
     enet + "--image ZV-FC:1.50:zvpackage.binary",
     {runFileRow("zvpackage.binary")},
     {},
     0},
    {"an image named like the tree's archive",
     enet + "--image ZV-FC:1.50:zvfc2.tgz",
     {runFileRow("zvfc2.tgz")},
     {},
     0},
    {"a tree entry 2000 directories deep",
     enet + fc2 + "--tree-depth 2000",
     {"Refusing an entry of zvfc2.tgz 2000 levels deep, deeper than 64"},
     {"Could not remove the work directory"},
     0},
    // Zeros after the tree's bzip2 stream make zvfc2.img look large; the
    // tree behind it may take no more than the package's one budget.
    {"a tree bomb behind trailing zeros in zvfc2.img",
     enet + fc2 + "--bomb-tree " + std::to_string(64 * mebibyte) + " --tree-trailing-zeros " +
         std::to_string(8 * mebibyte),
     {"zvfc2.img expands beyond", "refused as a decompression bomb"},
     {},
     0},
    {"an image whose size runs past the archive's end",
     enet + "--damage zvenet.img:cut",
     {"Could not extract zvenet.img from ZVpackage.tar: the archive is truncated"},
     {},
     0},
    {"an image followed by a header that fails its check sum",
     enet + "--member notes.txt=x --damage zvenet.img:next",
     {"zvenet.img in ZVpackage.tar is followed by damage"},
     {},
     0},
    // Images of one repeated byte: a package of kilobytes whose archive
    // passes the file-size limit.
    {"an archive larger than the file-size limit",
     enet + "--image-size " + std::to_string(4 * mebibyte),
     {"Could not write ZVpackage.tar - File too large"},
     {"decompression bomb"},
     mebibyte},
};

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> entriesOf(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Builds the case's package, unsigned, as `raw`.
void buildRawPackage(const std::string& raw, const HostileCase& c)
{
    const std::string command = "/usr/bin/python3 " MAKE_PACKAGE " " + raw + " " + c.packageOptions;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The package as the run gets it, in `directory`: `raw` signed as `s` says.
std::string signedPackage(const std::string& raw, const std::string& directory, const Signing& s)
{
    const std::string out = directory + "/package.bin";
    if (s.options.empty()) {
        fs::copy_file(raw, out);
        return out;
    }
    const std::string command =
        "/usr/bin/python3 " MAKE_SIGNED " " + raw + " " + out + " " + s.options;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

TEST(HostilePackageTest, EveryHostilePackageIsRefusedInsideItsWorkDirectory)
{
    const Lines refused = golden("packageinfo-extraction-failed");
    for (const HostileCase& c : cases) {
        ScratchDirectory built;
        const std::string raw = built.path() + "/package.tbz";
        buildRawPackage(raw, c);
        for (const Signing& s : signings) {
            SCOPED_TRACE(std::string(c.name) + ", " + s.name);
            ScratchDirectory start;
            ScratchDirectory packages;
            ScratchDirectory temporary;
            const std::string package = signedPackage(raw, packages.path(), s);
            const std::string packageBytes = readWhole(package);
            TavuLaunch launch;
            launch.arguments = {"-a", "packageinfo", "-l", package};
            launch.directory = start.path();
            launch.environment = {{"TEMP", temporary.path()}, {"TMPDIR", temporary.path()}};
            // The usual limit of a login session.
            launch.openFileLimit = 1024;
            launch.fileSizeLimitBytes = c.fileSizeLimit;
            const TavuRun run = runTavu(launch);

            EXPECT_EQ(run.exitCode, 212);
            const Lines screen = afterBanner(screenLines(run.output));
            ASSERT_GE(screen.size(), refused.size());
            EXPECT_EQ(Lines(screen.begin(), screen.begin() + 2), refused);
            EXPECT_EQ(run.errors, "");

            // Only the front-end log stays in the start directory: the work
            // directory is gone, and nothing of the package landed beside it.
            const std::string logPath = logPathIn(start.path());
            ASSERT_FALSE(logPath.empty());
            EXPECT_EQ(entriesOf(start.path()),
                      std::vector<std::string>{fs::path(logPath).filename().string()});
            EXPECT_EQ(entriesOf(packages.path()), std::vector<std::string>{"package.bin"});
            EXPECT_EQ(readWhole(package), packageBytes);
            EXPECT_TRUE(entriesOf(temporary.path()).empty());

            const std::string log = readWhole(logPath);
            Lines logged = {"Verifying package signature...", "Extracting package ",
                            "Could not load Zevrin firmware package."};
            if (!s.verifies) {
                logged.emplace_back("Package signature verification failed");
            }
            logged.insert(logged.end(), c.logged.begin(), c.logged.end());
            for (const std::string& text : logged) {
                EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
            }
            for (const std::string& text : c.notLogged) {
                EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
            }
        }
    }
}

} // namespace
