// The health report that stops an update: which problems a module shows,
// how its text is joined, and when the operation answers before looking.
#include "Operations/HealthStatus.h"

#include "../enclosure/EnclosureFixtures.h"
#include "TavuContext.h"
#include "TavuInterface.h"

#include <gtest/gtest.h>

using namespace tavu::test;

namespace {

// A present, powered, healthy and reachable module in bay `b`.
ModuleInfo healthy(int b, int type = MODULE_TYPE_ZV_ENET)
{
    ModuleInfo m;
    m.bay = b;
    m.moduleType = type;
    m.moduleName = "ZV Flex-10 Enet Module";
    m.presence = presencePresent;
    m.powerState = powerOn;
    m.operationalStatus = 2;
    m.ipConnectivity = 0;
    m.zvmRole = 2;
    m.generationMatch = 0;
    m.checkpointState = 0;
    m.partnerState = 1;
    return m;
}

DomainInfo goodDomain()
{
    DomainInfo d;
    d.present = true;
    d.stackingConnected = true;
    d.stackingRedundant = true;
    return d;
}

struct HealthCase {
    const char* name;
    void (*change)(ModuleInfo&);
    bool inDomain;
    const char* entry; // the module's entry; null: none
};

} // namespace

TEST(HealthStatus, EachProblemOfOneModule)
{
    const HealthCase cases[] = {
        {"healthy", [](ModuleInfo&) {}, true, nullptr},
        {"powered off, status OK: the part's comma is dropped",
         [](ModuleInfo& m) { m.powerState = 3; }, true, "Power: Off"},
        {"powered off and degraded",
         [](ModuleInfo& m) {
             m.powerState = 3;
             m.operationalStatus = 3;
         },
         true, "Power: Off,Health: Degraded"},
        {"no op", [](ModuleInfo& m) { m.powerState = 0; }, true, "Power: No Op"},
        {"power 1 is unknown", [](ModuleInfo& m) { m.powerState = 1; }, true, "Power: Unknown"},
        {"staged off", [](ModuleInfo& m) { m.powerState = 4; }, true, "Power: Staged Off"},
        {"reboot", [](ModuleInfo& m) { m.powerState = 5; }, true, "Power: Reboot"},
        {"power above 5 is unknown", [](ModuleInfo& m) { m.powerState = 6; }, true,
         "Power: Unknown"},
        {"negative power is unknown", [](ModuleInfo& m) { m.powerState = -1; }, true,
         "Power: Unknown"},
        {"status 0", [](ModuleInfo& m) { m.operationalStatus = 0; }, true, "Health: Unknown"},
        {"status other", [](ModuleInfo& m) { m.operationalStatus = 1; }, true, "Health: Other"},
        {"status 7", [](ModuleInfo& m) { m.operationalStatus = 7; }, true,
         "Health: Non Recoverable Error"},
        {"status 16", [](ModuleInfo& m) { m.operationalStatus = 16; }, true,
         "Health: Supporting Entity In Error"},
        {"status 19 keeps its own spelling", [](ModuleInfo& m) { m.operationalStatus = 19; }, true,
         "Health: DMTF Reserved"},
        {"status 20 keeps its own spelling", [](ModuleInfo& m) { m.operationalStatus = 20; }, true,
         "Health: Vendor Reserved"},
        {"status above 20", [](ModuleInfo& m) { m.operationalStatus = 21; }, true,
         "Health: Unknown"},
        {"not reachable: the Ethernet checks are skipped",
         [](ModuleInfo& m) {
             m.ipConnectivity = 1;
             m.zvmRole = 7;
         },
         true, "Ip Connectivity: Unable to communicate with bay"},
        {"reachability not tested", [](ModuleInfo& m) { m.ipConnectivity = 2; }, true,
         "Ip Connectivity: Unknown module in bay"},
        {"degraded and not reachable",
         [](ModuleInfo& m) {
             m.operationalStatus = 3;
             m.ipConnectivity = 1;
         },
         true, "Health: Degraded,Ip Connectivity: Unable to communicate with bay"},
        {"a powered-off module is not tested further",
         [](ModuleInfo& m) {
             m.powerState = 3;
             m.ipConnectivity = 1;
             m.zvmRole = 7;
         },
         true, "Power: Off"},
        {"unknown role", [](ModuleInfo& m) { m.zvmRole = 5; }, false,
         "Operational Mode: Unknown operational mode of the module"},
        {"module configuration not in sync", [](ModuleInfo& m) { m.generationMatch = 1; }, true,
         "Module Configuration: Not in sync"},
        {"module configuration invalid", [](ModuleInfo& m) { m.generationMatch = 2; }, true,
         "Module Configuration: Invalid"},
        {"module configuration 3 is fine", [](ModuleInfo& m) { m.generationMatch = 3; }, true,
         nullptr},
        {"outside a domain no configuration is compared",
         [](ModuleInfo& m) {
             m.generationMatch = 2;
             m.zvmRole = 0;
             m.checkpointState = 1;
             m.partnerState = 0;
         },
         false, nullptr},
        {"a Fibre Channel module has no domain role",
         [](ModuleInfo& m) {
             m.moduleType = MODULE_TYPE_ZV_FC;
             m.zvmRole = 5;
             m.generationMatch = 2;
         },
         true, nullptr},
        {"an absent module is not reported",
         [](ModuleInfo& m) {
             m.presence = presenceAbsent;
             m.powerState = 3;
         },
         true, nullptr},
        {"a module of unknown type is not reported",
         [](ModuleInfo& m) {
             m.moduleType = MODULE_TYPE_NONE;
             m.powerState = 3;
         },
         true, nullptr},
        {"several parts in order",
         [](ModuleInfo& m) {
             m.zvmRole = 6;
             m.generationMatch = 1;
         },
         true,
         "Operational Mode: Unknown operational mode of the module,"
         "Module Configuration: Not in sync"},
    };
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ModuleInfo> modules = {healthy(3)};
        c.change(modules[0]);
        std::vector<HealthEntry> entries;
        const int code = appendHealthEntries(modules, goodDomain(), c.inDomain, nullptr, entries);
        if (c.entry == nullptr) {
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(entries.empty());
            continue;
        }
        EXPECT_EQ(code, healthNotGood);
        ASSERT_EQ(entries.size(), 1U);
        EXPECT_EQ(entries[0].text, c.entry);
        EXPECT_EQ(entries[0].moduleIndex, 0);
    }
}

TEST(HealthStatus, VlanWarningKeepsItsLastCharacterAndEndsTheModule)
{
    std::vector<ModuleInfo> modules = {healthy(1)};
    modules[0].vlanId = 20;
    modules[0].operationalStatus = 3;
    modules[0].ipConnectivity = 1;
    DomainInfo domain = goodDomain();
    domain.bwVlanEnabled = true;
    domain.bwVlanId = 10;
    std::vector<HealthEntry> entries;
    EXPECT_EQ(appendHealthEntries(modules, domain, true, nullptr, entries), healthNotGood);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].text, "Health: Degraded,Vlan Id: WARNING: Interconnect Module VLAN ID is "
                               "different from BW.Zevrin Management may be impacted");

    // The same id, or the Bayward's VLAN off: nothing about the VLAN.
    entries.clear();
    modules[0].vlanId = 10;
    modules[0].operationalStatus = 2;
    modules[0].ipConnectivity = 0;
    EXPECT_EQ(appendHealthEntries(modules, domain, true, nullptr, entries), 0);
    domain.bwVlanEnabled = false;
    modules[0].vlanId = 20;
    EXPECT_EQ(appendHealthEntries(modules, domain, true, nullptr, entries), 0);
    EXPECT_TRUE(entries.empty());
}

TEST(HealthStatus, PairChecksLookAtThePartnerBayOfThePrimaryEnclosure)
{
    // Bays 1 and 2 pair; bay 4 pairs with 3, which is empty.
    auto primary = makeEnclosure("S1", 8, {bay(1), bay(2), bay(4)});
    struct PairCase {
        const char* name;
        int moduleBay;
        int role;
        int checkpoint;
        int partnerState;
        bool partnerIncompatible;
        const char* entry;
    };
    const PairCase cases[] = {
        {"primary in sync", 1, 0, 0, 1, false, nullptr},
        {"backup's checkpoint not valid", 2, 1, 1, 1, false, "Domain Configuration: Not in sync"},
        {"partner marked incompatible", 2, 1, 1, 1, true, nullptr},
        {"subordinate's checkpoint is not read", 1, 2, 1, 0, false, nullptr},
        {"partner of another kind", 1, 0, 0, 0, false,
         "Adjacency Mode: Module in adjacent bay to this must be 'ZV Flex-10 Enet Module'"},
        {"partner state 3 is fine", 2, 0, 0, 3, false, nullptr},
        {"no module in the partner bay", 4, 0, 0, 0, false, nullptr},
        {"no partner record: the checkpoint still counts", 4, 1, 1, 0, false,
         "Domain Configuration: Not in sync"},
        {"both", 1, 1, 1, 2, false,
         "Domain Configuration: Not in sync,Adjacency Mode: Module in adjacent bay to this "
         "must be 'ZV Flex-10 Enet Module'"},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        primary->bays[0]->firmwareIncompatible = c.partnerIncompatible;
        primary->bays[1]->firmwareIncompatible = c.partnerIncompatible;
        std::vector<ModuleInfo> modules = {healthy(c.moduleBay)};
        modules[0].zvmRole = c.role;
        modules[0].checkpointState = c.checkpoint;
        modules[0].partnerState = c.partnerState;
        std::vector<HealthEntry> entries;
        (void)appendHealthEntries(modules, goodDomain(), true, primary.get(), entries);
        if (c.entry == nullptr) {
            EXPECT_TRUE(entries.empty());
        } else {
            ASSERT_EQ(entries.size(), 1U);
            EXPECT_EQ(entries[0].text, c.entry);
        }
    }
}

TEST(HealthStatus, DomainProblemsFollowTheModulesWithoutAnIndex)
{
    std::vector<ModuleInfo> modules = {healthy(1), healthy(2), healthy(3)};
    modules[2].powerState = 3;
    DomainInfo domain = goodDomain();
    domain.stackingConnected = false;
    domain.stackingRedundant = false;
    std::vector<HealthEntry> entries;
    EXPECT_EQ(appendHealthEntries(modules, domain, true, nullptr, entries), healthNotGood);
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].text, "Power: Off");
    EXPECT_EQ(entries[0].moduleIndex, 2);
    EXPECT_EQ(entries[1].text, "Stacking Connection: Failed");
    EXPECT_EQ(entries[1].moduleIndex, -1);
    EXPECT_EQ(entries[2].text, "Stacking Redundancy: No Redundancy");
    EXPECT_EQ(entries[2].moduleIndex, -1);

    // Outside a domain its stacking links are not looked at.
    entries.clear();
    modules[2].powerState = powerOn;
    EXPECT_EQ(appendHealthEntries(modules, domain, false, nullptr, entries), 0);
    EXPECT_TRUE(entries.empty());
}

namespace {

// The health information answers from what the test gives.
class HealthInterface : public TavuInterface {
public:
    int answer = 0;
    std::vector<ModuleInfo> list;
    int calls = 0;
    int getHealthInfo(HealthInfo& modules) override
    {
        ++calls;
        modules = list;
        return answer;
    }
};

} // namespace

TEST(HealthStatus, AnswersBeforeLookingAtTheModules)
{
    CapturedLog log;
    HealthInterface iface;
    iface.adoptContext(std::make_unique<TavuContext>());
    TavuContext& context = *iface.context();
    int health = -1;
    std::vector<HealthEntry> entries;

    EXPECT_EQ(getHealthStatus(health, entries, iface), 27);
    context.bwSessionKey = "key";
    EXPECT_EQ(getHealthStatus(health, entries, iface), 9);
    context.bwInitialised = true;
    // The domain manager's configuration could not be read: that code.
    context.zvmInitOk = false;
    context.zvmInitResult = 98;
    EXPECT_EQ(getHealthStatus(health, entries, iface), 98);
    EXPECT_EQ(iface.calls, 0);
    // Another initialisation failure does not stop the report.
    context.zvmInitResult = 74;
    iface.answer = 73;
    EXPECT_EQ(getHealthStatus(health, entries, iface), 73);
    EXPECT_TRUE(log.contains("Failed to get the health info"));
    iface.answer = 0;
    EXPECT_EQ(getHealthStatus(health, entries, iface), 119);
    EXPECT_TRUE(log.contains("NO module exist!"));
    EXPECT_EQ(iface.calls, 2);
    EXPECT_TRUE(entries.empty());
    (void)iface.releaseContext();
}
