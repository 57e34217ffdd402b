/*
 * Builds a small archive and a matching in-memory context for tests, and reads archives back
 * through the system tar so results can be checked by a separate tool. A test passes the tree from
 * domainTree to makeArchive, which writes it to disk and packs it; gnuTarNames and gnuTarExtract
 * then give names or contents in the same relative-path form as that tree. makeDomainContext
 * supplies enclosures and bays whose numbers line up with the tree. WorkDirectory moves the whole
 * process into a scratch directory for its lifetime, so relative paths resolve there until it is
 * destroyed.
 */
#include "ArchiveFixture.h"

#include "SecureBuffer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tavu::test {
namespace {

namespace fs = std::filesystem;

// Single quotes make the shell pass a path with spaces as one argument.
std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

} // namespace

// Binary mode keeps CRLF bytes intact. A missing file gives the same empty string as an empty one,
// so callers can't tell them apart.
std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

std::string commandOutput(const std::string& command)
{
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t count = 0; (count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        output.append(buffer.data(), count);
    }
    // pclose waits for the command and returns its status. A non-zero status fails the test but
    // doesn't stop it, so the caller still receives whatever was printed.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return output;
}

// Callers store the result in slot bayNumber - 1, so bay 5 goes into bays[4].
std::unique_ptr<BayInfo_t> makeBay(int bayNumber, const char* address, const char* password)
{
    auto bay = std::make_unique<BayInfo_t>();
    bay->bayNumber = bayNumber;
    bay->moduleType = 6;
    bay->moduleAddress = address;
    bay->modulePassword.assign(password);
    bay->presence = 3;
    bay->powerState = 2;
    return bay;
}

} // namespace

// Enclosure0 carries enc-guid-1, so its bays 5 and 6 correspond to enclosures[1] in
// makeDomainContext, while bays 1 and 2 under Enclosure1 belong to enclosures[0]. Bay 9 lies
// beyond the bayCount of 8 set there. The networks vary on purpose-relevant points: equal GUID and
// Id, an Id repeated as VlanId, and CRLF line ends.
ArchiveTree domainTree()
{
    return {
        {"ZvDomain/Physical/config.dat", "EnetModuleGenNumber=3\nEnetModuleRandNumber=77\n"},
        // The directory number is not the position: the GUID's last digit is.
        {"ZvDomain/Physical/Enclosure0/config.dat", "GUID=enc-guid-1\n"},
        {"ZvDomain/Physical/Enclosure0/EnetModuleG1_5/config.dat",
         "Bay=5\nEnetModuleRandNumber=12\n"},
        {"ZvDomain/Physical/Enclosure0/EnetModuleG1_6/config.dat",
         "Bay=6\nEnetModuleRandNumber=0\n"},
        {"ZvDomain/Physical/Enclosure0/EnetModuleG1_9/config.dat",
         "Bay=9\nEnetModuleRandNumber=5\n"},
        {"ZvDomain/Physical/Enclosure1/config.dat", "Name=SIMENC0\nGUID=enc-guid-0\n"},
        {"ZvDomain/Physical/Enclosure1/EnetModuleG2_1/config.dat",
         "Bay=1\nEnetModuleRandNumber=77\n"},
        {"ZvDomain/Physical/Enclosure1/EnetModuleG2_2/config.dat",
         "Bay=2\nEnetModuleRandNumber=76\n"},
        {"ZvDomain/Logical/EnetNetworks/EnetNetwork_1/config.dat",
         "GUID=net-1\nId=net-1\nName=Prod\n"},
        {"ZvDomain/Logical/EnetNetworks/EnetNetwork_2/config.dat",
         "GUID=a1b2-guid\nName=Backup\nId=net-2\nVlanId=net-2\n"},
        {"ZvDomain/Logical/EnetNetworks/EnetNetwork_3/config.dat",
         "GUID=c3d4-guid\r\nId=net-3\r\nName=Storage\r\n"},
        {"ZvDomain/Logical/Uplinks/Uplink_1/config.dat",
         "Network=a1b2-guid\nPair=a1b2-guid a1b2-guid\n"},
        {"ZvDomain/Server/Profile_1/config.dat", "Net=c3d4-guid\nName=srv\n"},
        {"ZvDomain/Server/readme.txt", "no reference here\n"},
        {"userDb/users/config.dat", "User=Administrator\n"},
    };
}

void makeArchive(const ArchiveTree& tree, const std::string& directory, const std::string& archive)
{
    fs::create_directories(directory);
    for (const auto& [path, bytes] : tree) {
        fs::create_directories(fs::path(directory) / fs::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before tar reads them.
        std::ofstream(fs::path(directory) / path, std::ios::binary) << bytes;
    }
    // Packing "." stores names with a leading "./", which gnuTarNames strips again.
    const std::string command = "tar -czf " + quoted(archive) + " -C " + quoted(directory) + " .";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<std::string> gnuTarNames(const std::string& archive)
{
    std::istringstream lines(commandOutput("tar -tzf " + quoted(archive)));
    std::vector<std::string> names;
    for (std::string name; std::getline(lines, name);) {
        // "./ZvDomain/Physical/" becomes "ZvDomain/Physical", and the root entry "./" becomes
        // empty and is dropped. Directories stay in the list alongside files.
        while (name.compare(0, 2, "./") == 0) {
            name.erase(0, 2);
        }
        while (!name.empty() && name.back() == '/') {
            name.pop_back();
        }
        if (!name.empty() && name != ".") {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The result covers every regular file under the directory, including any there beforehand, so
// pass an empty one. Directories themselves leave no entry.
ArchiveTree gnuTarExtract(const std::string& archive, const std::string& directory)
{
    fs::create_directories(directory);
    (void)commandOutput("tar -xzf " + quoted(archive) + " -C " + quoted(directory));
    ArchiveTree tree;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (entry.is_regular_file()) {
            tree[fs::relative(entry.path(), directory).string()] =
                readWholeFile(entry.path().string());
        }
    }
    return tree;
}

std::unique_ptr<TavuContext> makeDomainContext()
{
    auto context = std::make_unique<TavuContext>();
    for (std::size_t i = 0; i < contextEnclosureCount; ++i) {
        context->enclosures.push_back(std::make_unique<EnclosureInfo_t>());
    }
    // Both enclosures used below must exist by now, so contextEnclosureCount has to be at least 2.
    EnclosureInfo_t& first = *context->enclosures[0];
    first.primary = true;
    first.serialNumber = "SIMENC0";
    first.bayCount = 8;
    // These are slots in bays, not bay numbers: 0 selects bay 1 and 1 selects bay 2.
    first.primaryModuleIndex = 0;
    first.backupModuleIndex = 1;
    first.bays[0] = makeBay(1, primaryAddress, "modpass1");
    first.bays[1] = makeBay(2, backupAddress, "modpass2");
    first.bays[4] = makeBay(5, "127.0.10.15", "modpass5");
    first.bays[5] = makeBay(6, "127.0.10.16", "modpass6");
    EnclosureInfo_t& second = *context->enclosures[1];
    second.serialNumber = "SIMENC1";
    second.bayCount = 8;
    second.bays[4] = makeBay(5, "127.0.20.15", "modpass5");
    second.bays[5] = makeBay(6, "127.0.20.16", "modpass6");
    return context;
}

WorkDirectory::WorkDirectory()
{
    // Must be saved before the change below, or the destructor would return to the scratch
    // directory.
    previous_ = fs::current_path().string();
    fs::create_directories(work());
    fs::current_path(work());
}

WorkDirectory::~WorkDirectory()
{
    std::error_code error;
    // The error_code overload doesn't throw on a failed change, for instance when the old
    // directory is gone; an exception leaving a destructor would end the process.
    fs::current_path(previous_, error);
}

std::vector<std::string> WorkDirectory::leftovers() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so sorting makes comparisons repeatable. Only
    // direct children are listed, subdirectories included.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tavu::test
