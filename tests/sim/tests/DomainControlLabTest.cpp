// Whether an enclosure's modules form a domain: the Bayward's word first,
// then the domain manager of the first present, powered Ethernet module.
#include "ModuleModels.h"
#include "Package/DomainControl.h"
#include "ZvmLab.h"

#include <memory>

namespace tavu::sim::zvmlab {
namespace {

using DomainControlLab = ZvmLabTest;

// One bay of a test enclosure, written as a positional row, so the field order is part of every
// table below. The bay number is no field: fill() derives it from the row's position.
struct Bay {
    int moduleType;
    int presence;
    int powerState;
    const char* address;
};

// Writes one record per row and leaves the slots past the last row alone, so it expects a fresh
// enclosure; one filled before with more rows would keep the old records.
void fill(EnclosureInfo_t& enclosure, int zvMode, const std::vector<Bay>& bays)
{
    enclosure.zvMode = zvMode;
    enclosure.bayCount = static_cast<int>(bays.size());
    for (std::size_t i = 0; i < bays.size(); ++i) {
        auto record = std::make_unique<BayInfo_t>();
        // Slots count from 0 and bay numbers from 1: the fourth row goes to slot 3 as bay 4.
        record->bayNumber = static_cast<int>(i) + 1;
        record->moduleType = bays[i].moduleType;
        record->presence = bays[i].presence;
        record->powerState = bays[i].powerState;
        record->moduleAddress = bays[i].address;
        enclosure.bays.at(i) = std::move(record);
    }
}

// Presence and power use separate codes that overlap: 2 is absent for one and on for the other, 3
// is present and off. Swapped columns still compile.
constexpr int present = 3;
constexpr int absent = 2;
constexpr int on = 2;
constexpr int off = 3;

// The Fibre Channel module, the absent and the powered-off Ethernet modules
// point at an address where nothing answers: asking them would show.
const std::vector<Bay> mixedBays = {
    {MODULE_TYPE_ZV_FC, present, on, "127.0.10.250"},
    {MODULE_TYPE_ZV_ENET, absent, on, "127.0.10.250"},
    {MODULE_TYPE_ZV_G2ENET, present, off, "127.0.10.250"},
    {MODULE_TYPE_ZV_ENETFCOE, present, on, kManager},
    {MODULE_TYPE_ZV_ENET, present, on, "127.0.10.250"},
};

TEST_F(DomainControlLab, AskTheFirstPresentPoweredEthernetModule)
{
    const struct {
        const char* name;
        const char* controlMode;
        bool present;
    } cases[] = {
        {"formed domain", "MODE-MASTER-LOCAL", true},
        {"standby", "MODE-STANDBY", true},
        {"potential, local", "MODE-POTENTIAL-LOCAL", false},
        {"potential, remote", "MODE-POTENTIAL-REMOTE", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setState("/domain/controlMode", c.controlMode);
        EnclosureInfo_t enclosure;
        fill(enclosure, 1, mixedBays);
        const std::size_t before = journalSize();
        // Starts as the opposite of the expected value, so a check that never sets its output
        // fails.
        bool domainPresent = !c.present;
        EXPECT_EQ(checkDomainControlMode(enclosure, domainPresent), 0);
        EXPECT_EQ(domainPresent, c.present);
        // One request in all: bays 1 to 3 are passed over and bay 4 answers. Bay 5 would qualify
        // too, but is not asked.
        EXPECT_EQ(operations(zvmRequests(before)), std::vector<std::string>{"getDomainMode"});
    }
}

TEST_F(DomainControlLab, NoQuestionWithoutDomainControlOrASuitableModule)
{
    // Asked in this state, the manager would yield false, so the true expected of the last two
    // rows cannot come from it.
    setState("/domain/controlMode", "MODE-POTENTIAL-LOCAL");
    const struct {
        const char* name;
        int zvMode;
        std::vector<Bay> bays;
        bool present;
    } cases[] = {
        {"not under domain control", 0, mixedBays, false},
        {"every Ethernet module powered off", 1,
         {{MODULE_TYPE_ZV_ENET, present, off, kManager}, {MODULE_TYPE_ZV_FC, present, on, kManager}},
         true},
        {"no bays", 1, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnclosureInfo_t enclosure;
        fill(enclosure, c.zvMode, c.bays);
        const std::size_t before = journalSize();
        bool domainPresent = !c.present;
        EXPECT_EQ(checkDomainControlMode(enclosure, domainPresent), 0);
        EXPECT_EQ(domainPresent, c.present);
        EXPECT_EQ(journalSize(), before);
    }
}

TEST_F(DomainControlLab, AManagerThatCannotBeAskedLeavesTheDomainPresent)
{
    EnclosureInfo_t enclosure;
    // The only bay qualifies, yet nothing answers there. The check still returns 0, and the flag
    // must change from false to true.
    fill(enclosure, 1, {{MODULE_TYPE_ZV_ENET, present, on, "127.0.10.250"}});
    bool domainPresent = false;
    EXPECT_EQ(checkDomainControlMode(enclosure, domainPresent), 0);
    EXPECT_TRUE(domainPresent);
}

} // namespace
} // namespace tavu::sim::zvmlab
