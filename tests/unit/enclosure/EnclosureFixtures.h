// Small enclosure models for the enclosure core's tests, and the library log
// captured into a scratch file.
#pragma once

#include "EnclosureRecords.h"
#include "TavuLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tavu::test {

// One bay as a test describes it.
struct BaySketch {
    int bayNumber = 0;
    int moduleType = MODULE_TYPE_ZV_ENET;
    // Presence 3 is the one value isModulePresent accepts, so a sketch left at its defaults is a
    // present Ethernet module in the slave role.
    int presence = 3;
    int zvmMode = ZVM_MODE_SLAVE;
    std::string address;
};

inline BaySketch bay(int bayNumber, int moduleType = MODULE_TYPE_ZV_ENET, int presence = 3,
                     int zvmMode = ZVM_MODE_SLAVE, std::string address = {})
{
    BaySketch sketch;
    sketch.bayNumber = bayNumber;
    sketch.moduleType = moduleType;
    sketch.presence = presence;
    sketch.zvmMode = zvmMode;
    sketch.address = std::move(address);
    return sketch;
}

// The serial, the bay count and the sketches are stored as given and not checked against each
// other, so a test can place a record beyond bayCount. With withSession false, bwSession keeps its
// initial state, which lookups by serial or module id use to pass the enclosure over.
inline std::unique_ptr<EnclosureInfo_t> makeEnclosure(const std::string& serial, int bayCount,
                                                      const std::vector<BaySketch>& bays,
                                                      bool withSession = true)
{
    auto enclosure = std::make_unique<EnclosureInfo_t>();
    enclosure->serialNumber = serial;
    enclosure->bayCount = bayCount;
    if (withSession) {
        enclosure->bwSession.reset(new bw_info_t);
    }
    for (const BaySketch& sketch : bays) {
        auto bay = std::make_unique<BayInfo_t>();
        bay->bayNumber = sketch.bayNumber;
        bay->moduleType = sketch.moduleType;
        bay->presence = sketch.presence;
        bay->zvmMode = sketch.zvmMode;
        bay->moduleAddress = sketch.address;
        // Bay numbers start at 1 and slots at 0, so bay 3 goes to slot 2. A sketch must have a bay
        // number of at least 1: 0 would turn into a huge index. A second sketch for the same bay
        // replaces the first.
        enclosure->bays[static_cast<std::size_t>(sketch.bayNumber - 1)] = std::move(bay);
    }
    return enclosure;
}

// Points the library log at a scratch file for the test's lifetime.
class CapturedLog {
public:
    CapturedLog()
    {
        // mkdtemp writes the unique name over the six X characters in place, so the pattern has to
        // be a mutable string. Afterwards it holds the real directory name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavu-enclosure-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory_ = pattern;
        getLogger()->setPath((directory_ / "tavu.log").string());
    }
    ~CapturedLog()
    {
        // The logger leaves the scratch file before its directory is removed. The logger outlives
        // this object, so a later message would otherwise still go to the deleted path.
        getLogger()->setPath("");
        // The overload with an error code does not report a failed removal by throwing, which in a
        // destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    // Each object owns its directory, and a copy's destructor would delete it while the other
    // still uses it.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The whole log so far.
    [[nodiscard]] std::string text() const
    {
        // The file is opened afresh for each call, so the answer includes what was written since
        // the last one. If nothing has created the file yet, the text is empty.
        std::ifstream in(directory_ / "tavu.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    [[nodiscard]] bool contains(const std::string& part) const
    {
        return text().find(part) != std::string::npos;
    }

private:
    std::filesystem::path directory_;
};

} // namespace tavu::test
