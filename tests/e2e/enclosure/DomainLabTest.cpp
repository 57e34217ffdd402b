// One enclosure in a domain: which enclosure is primary, the Bayward's
// domain claim against the domain manager's, the domain manager's version,
// module power through the Bayward and the domain manager's reset.
#include "DomainLab.h"

#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/MultiEnclosure.h"
#include "Enclosure/PowerReset.h"
#include "TavuInit.h"

#include <algorithm>

namespace tavu::test {
namespace {

// Each test drives the library against one enclosure and then looks at the result code, the
// records in the context and what the simulator saw. The simulator's journal holds SOAP operations
// and module commands side by side; soapOperationsSince and commandsSince each pick out one kind.
class Domain : public DomainLabTest {
protected:
    void TearDown() override
    {
        setState("/domain/controlMode", "MODE-MASTER-LOCAL");
        setState("/domain/firmwareVersion", "4.30");
        DomainLabTest::TearDown();
    }

    // The module commands run since `mark`, in order.
    static std::vector<std::string> commandsSince(std::size_t mark)
    {
        std::vector<std::string> commands;
        const std::vector<nlohmann::json> events = journal();
        for (std::size_t i = mark; i < events.size(); ++i) {
            if (events[i].value("event", "") == "command") {
                commands.push_back(events[i].value("command", ""));
            }
        }
        return commands;
    }

    // False for an empty list, so an EXPECT_FALSE on it also holds when no command ran at all;
    // ResetRoad checks the log line as well to tell the two apart.
    static bool anyContains(const std::vector<std::string>& texts, const std::string& part)
    {
        return std::any_of(texts.begin(), texts.end(), [&part](const std::string& text) {
            return text.find(part) != std::string::npos;
        });
    }
};

TEST_F(Domain, WhichEnclosureIsPrimary)
{
    auto context = makeContext();
    EnclosureInfo_t& enclosure = *context->enclosures[0];
    EXPECT_TRUE(enclosure.primary);
    EXPECT_TRUE(logged("This is primary enclosure"));

    // The domain is run from elsewhere: bay 1 answers MODE-SLAVE, and bay 2,
    // the domain's backup, answers MODE-STANDBY and so counts as primary
    // (the scan ends there).
    setState("/domain/controlMode", "MODE-SLAVE");
    // Cleared first, so the true below has to come from this scan and not from makeContext, which
    // had already set it.
    enclosure.primary = false;
    EXPECT_EQ(checkDomainConfiguration(enclosure), 0);
    EXPECT_TRUE(enclosure.primary);

    // Only bay 1 is a present, powered Ethernet module: subordinate.
    const int bay2Presence = enclosure.bays[1]->presence;
    const int bay5Power = enclosure.bays[4]->powerState;
    const int bay6Type = enclosure.bays[5]->moduleType;
    // Bays 2, 5 and 6 are ruled out in three different ways, by presence, by power and by type, so
    // the scan has to apply all three conditions to be left with bay 1.
    enclosure.bays[1]->presence = 1;
    enclosure.bays[4]->powerState = 3;
    enclosure.bays[5]->moduleType = MODULE_TYPE_ZV_FC;
    EXPECT_EQ(checkDomainConfiguration(enclosure), 84);
    EXPECT_FALSE(enclosure.primary);
    EXPECT_TRUE(logged("This is a subordinate enclosure"));

    // No bay qualifies: 0, the flag as it was.
    enclosure.bays[0]->powerState = 3;
    // A 0 does not mean primary: here no bay could answer, and the flag keeps the false set
    // beforehand. Callers have to read the flag, not just the result.
    enclosure.primary = false;
    EXPECT_EQ(checkDomainConfiguration(enclosure), 0);
    EXPECT_FALSE(enclosure.primary);

    // Outside a domain the enclosure is primary.
    enclosure.zvMode = 0;
    // The bays are still ruled out from the step before, so it is zvMode alone that turns the flag
    // true.
    EXPECT_EQ(checkDomainConfiguration(enclosure), 0);
    EXPECT_TRUE(enclosure.primary);
    EXPECT_TRUE(logged("No domain configuration present"));

    enclosure.bays[0]->powerState = 2;
    enclosure.bays[1]->presence = bay2Presence;
    enclosure.bays[4]->powerState = bay5Power;
    enclosure.bays[5]->moduleType = bay6Type;
}

TEST_F(Domain, BaywardClaimAgainstTheDomainManager)
{
    auto context = makeContext();
    // The steps below are chained: the zvMode that one call leaves is the claim the next one
    // starts from, 1, 0, 1, 0 and 0 again. Moving or dropping a step changes what the next one
    // tests.
    EnclosureInfo_t& enclosure = *context->enclosures[0];
    const SecureBuffer password(kZvmAdminPassword);

    // The Bayward claims a domain, the domain manager holds none.
    setState("/domain/controlMode", "MODE-POTENTIAL-LOCAL");
    EXPECT_EQ(
        checkZvmDomainState(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_TRUE(logged("WARNING: BW's ZVM Mode, and ZVM's Domain State differ. BW = 1. ZVM = 4"));
    EXPECT_EQ(enclosure.zvMode, 0);

    // The Bayward claims none, the domain manager runs one.
    setState("/domain/controlMode", "MODE-MASTER-LOCAL");
    EXPECT_EQ(
        checkZvmDomainState(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    // The two numbers use different scales. BW is the claim, where 0 means no domain; ZVM is the
    // mode, where 0 stands for MODE-MASTER-LOCAL, a running domain, and 4 above for
    // MODE-POTENTIAL-LOCAL.
    EXPECT_TRUE(logged("BW = 0. ZVM = 0"));
    EXPECT_EQ(enclosure.zvMode, 1);

    // A domain manager that cannot be reached ends a claimed domain, and
    // fails the call when no domain was claimed.
    control(
        {{"command", "drop"}, {"service", "zvm"}, {"operation", "getDomainMode"}, {"count", 1}});
    (void)checkZvmDomainState(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword));
    EXPECT_TRUE(logged("Got error communicating with Zevrin."));
    EXPECT_EQ(enclosure.zvMode, 0);
    // The first drop had a count of 1 and is used up, so the same fault is planted again, this
    // time with zvMode already 0.
    control(
        {{"command", "drop"}, {"service", "zvm"}, {"operation", "getDomainMode"}, {"count", 1}});
    EXPECT_NE(
        checkZvmDomainState(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_EQ(enclosure.zvMode, 0);

    enclosure.primary = false;
    EXPECT_EQ(
        checkZvmDomainState(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 85);
}

TEST_F(Domain, SingleEnclosureDetectionAndEndpoint)
{
    auto context = makeContext();
    EXPECT_EQ(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_FALSE(context->multiEnclosure);
    EXPECT_EQ(context->enclosures[1]->bwSession, nullptr);

    // A wrong password: every Ethernet module is asked, the last answer wins.
    EXPECT_NE(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer("wrong")), 0);
    EXPECT_TRUE(logged("User zvadmin can not log in with supplied password or does not have "
                       "Domain privileges"));

    std::string version;
    EXPECT_EQ(getZvmEndpointInfo(kZvmManager, version), 0);
    EXPECT_EQ(version, "4.30");
    EXPECT_TRUE(logged("ZVM Firmware Version: 4.30"));
    // The text planted here shows that a failed call leaves the output argument alone, so a caller
    // must go by the result and not by the string.
    std::string none = "kept";
    EXPECT_EQ(getZvmEndpointInfo("127.0.10.12", none), 1) << "no domain manager answers there";
    EXPECT_EQ(none, "kept");
}

TEST_F(Domain, ModulePower)
{
    auto context = makeContext();
    EnclosureInfo_t& enclosure = *context->enclosures[0];
    // One mark covers all three refusals that follow, and the count of 0 shows that none of them
    // reached the power operation.
    std::size_t mark = journalMark();
    EXPECT_EQ(setModulePower(*context, 9, MODULE_POWER_OFF), 4);
    EXPECT_TRUE(logged("Invalid bay number: 9"));
    EXPECT_EQ(setModulePower(*context, 6, 4), 4);
    EXPECT_EQ(setModulePower(*context, 6, MODULE_POWER_ON), 233);
    EXPECT_TRUE(logged("[SIM10ENC:6] The module is already powered on."));
    EXPECT_EQ(count(soapOperationsSince(mark), "setInterconnectTrayPower"), 0U);

    mark = journalMark();
    EXPECT_EQ(setModulePower(*context, 6, MODULE_POWER_OFF), 0);
    EXPECT_EQ(count(soapOperationsSince(mark), "setInterconnectTrayPower"), 1U);
    EXPECT_EQ(scenarioModule(6)["power"], "POWER_OFF");
    // The bay is read afresh each time: now it is off.
    EXPECT_EQ(setModulePower(*context, 6, MODULE_POWER_OFF), 233);
    // The record was refreshed by the call itself: 3 is the off state, which makeContext could not
    // have read while the module was still on.
    EXPECT_EQ(enclosure.bays[5]->powerState, 3);
    EXPECT_TRUE(logged("[SIM10ENC:6] The module is already powered off."));
    EXPECT_EQ(setModulePower(*context, 6, MODULE_POWER_ON), 0);
    EXPECT_EQ(scenarioModule(6)["power"], "POWER_ON");

    // A reboot is always carried out: off, then on.
    mark = journalMark();
    EXPECT_EQ(setModulePower(*context, 6, MODULE_POWER_REBOOT), 0);
    // Two operations, off and on. The module was on already, which made a plain MODULE_POWER_ON
    // return 233 earlier, but a reboot is not held back by that.
    EXPECT_EQ(count(soapOperationsSince(mark), "setInterconnectTrayPower"), 2U);
    EXPECT_EQ(scenarioModule(6)["power"], "POWER_ON");

    setState("/enclosures/0/modules/5/presence", "ABSENT");
    EXPECT_EQ(setModulePower(*context, 6, MODULE_POWER_REBOOT), 119);
    EXPECT_TRUE(logged("[SIM10ENC:6] Module not present"));
    setState("/enclosures/0/modules/5/presence", "PRESENT");

    // Failures are planted for as many calls as trayStatusAttempts, so a repeated read fails too;
    // with fewer, a later try could succeed and the reboot would go ahead.
    failBaywardCalls("getInterconnectTrayStatus", trayStatusAttempts);
    EXPECT_EQ(setModulePower(*context, 6, MODULE_POWER_REBOOT), 1);
    EXPECT_TRUE(logged("[SIM10ENC:6] Failed to retrieve the module information."));
    EXPECT_TRUE(logged("ErrorCode :1  Error :The operation failed"));
}

TEST_F(Domain, ResetRoad)
{
    auto context = makeContext();
    EnclosureInfo_t& enclosure = *context->enclosures[0];
    // The road below needs bay 1 in the primary role; without it resetZvm would end at 150, as the
    // step near the end shows, and the rest would say nothing.
    ASSERT_EQ(enclosure.bays[0]->zvmMode, ZVM_MODE_PRIMARY);
    (void)clock_->take();
    std::size_t mark = journalMark();
    EXPECT_EQ(resetZvm(*context), 0);
    const std::vector<std::string> commands = commandsSince(mark);
    ASSERT_GE(commands.size(), 2U);
    const auto slave = std::find_if(commands.begin(), commands.end(), [](const std::string& c) {
        return c.find("config_zvm_mode") != std::string::npos &&
               c.find("slave") != std::string::npos;
    });
    const auto automatic = std::find_if(commands.begin(), commands.end(), [](const std::string& c) {
        return c.find("config_zvm_mode") != std::string::npos &&
               c.find("auto") != std::string::npos;
    });
    ASSERT_NE(slave, commands.end());
    ASSERT_NE(automatic, commands.end());
    EXPECT_LT(slave - commands.begin(), automatic - commands.begin());
    EXPECT_EQ(countOf(clock_->take(), zvmResetPauseMs), 1U);
    EXPECT_TRUE(logged("[SIM10ENC:1] Setting to subordinate"));
    EXPECT_TRUE(logged("Waiting 15 seconds..."));
    EXPECT_TRUE(logged("[SIM10ENC:1] Reset complete"));
    // The recorded role is left as it was.
    EXPECT_EQ(enclosure.bays[0]->zvmMode, ZVM_MODE_PRIMARY);

    // The subordinate step fails: no auto step.
    control({{"command", "moduleFault"},
             {"kind", "exitStatus"},
             {"address", kZvmManager},
             {"match", "config_zvm_mode"},
             {"exitStatus", 1},
             {"count", 1}});
    mark = journalMark();
    // The fault has a count of 1 and matches both steps' commands. An auto step sent after the
    // failure would thus have run and shown in the journal, so its absence means the road stopped.
    EXPECT_EQ(resetZvm(*context), 214);
    EXPECT_TRUE(logged("[SIM10ENC:1] Error: could not set to subordinate"));
    EXPECT_FALSE(anyContains(commandsSince(mark), "auto"));
    control({{"command", "clearModuleFaults"}});

    enclosure.bays[0]->moduleInfoAvailable = 0;
    mark = journalMark();
    EXPECT_EQ(resetZvm(*context), 88);
    EXPECT_TRUE(logged("[SIM10ENC:1] Unable to communicate"));
    EXPECT_TRUE(commandsSince(mark).empty());
    enclosure.bays[0]->moduleInfoAvailable = 1;

    enclosure.bays[0]->zvmMode = ZVM_MODE_AUTO;
    EXPECT_EQ(resetZvm(*context), 150);
    EXPECT_TRUE(logged("Error: Primary ZVM not found"));

    enclosure.primary = false;
    // The role is still ZVM_MODE_AUTO, which gave 150 a moment ago. Getting 85 now shows that the
    // primary flag is judged before the bays are searched.
    EXPECT_EQ(resetZvm(*context), 85) << "nothing was reset: no success";
}

} // namespace
} // namespace tavu::test
