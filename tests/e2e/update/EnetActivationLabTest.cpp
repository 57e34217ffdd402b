// The activation of Ethernet modules against the module farm: a module with
// a staged version restarts into it and is read back into a fresh bay
// record (directly, and as a member of an activation group behind a Helmsor
// rack manager), every road on which the activation or its verification
// stops, and the domain's configuration-sync check, also as the check that
// the wait for a checkpoint repeats.
#include "ActivationGroups.h"
#include "Enclosure/Checkpoints.h"
#include "EnetActivation.h"
#include "EnetLab.h"
#include "Package/PackageDescription.h"
#include "ZvmConfigSync.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace tavu::test {
namespace {

constexpr const char* kStagedBuild = "2026-02-01";
constexpr const char* kBeforeBuild = "2026-01-05";
constexpr const char* kBeforeText = "4.45 2026-01-05";
constexpr const char* kStagedText = "4.50 2026-02-01";

std::string farmModulePointer(int bay)
{
    return "/enclosures/0/modules/" + std::to_string(bay - 1);
}

void stageFirmware(int bay)
{
    setState(farmModulePointer(bay) + "/cli/stagedVersion", "4.50");
    setState(farmModulePointer(bay) + "/cli/stagedBuild", kStagedBuild);
}

// The next `count` reads of a module property answer `value`.
void answerPropertyAs(int bay, const char* property, const char* value, int count)
{
    control({{"command", "moduleFault"},
             {"kind", "value"},
             {"address", moduleAddress(bay)},
             {"property", property},
             {"value", value},
             {"count", count}});
}

void refuseLoginsTo(int bay, int count)
{
    control({{"command", "moduleFault"},
             {"kind", "refuseLogin"},
             {"address", moduleAddress(bay)},
             {"count", count}});
}

class EnetActivationLab : public EnetLabTest {
protected:
    void SetUp() override
    {
        EnetLabTest::SetUp();
        enclosure_->bwSession = std::move(openEnclosure()->bwSession);
        ASSERT_NE(enclosure_->bwSession, nullptr);
        images_.resize(1);
        images_[0].moduleType = MODULE_TYPE_ZV_ENETFCOE;
        images_[0].version = "4.50";
        images_[0].build = kStagedBuild;
        for (const int number : {5, 6}) {
            BayInfo_t& module = bay(number);
            module.firmwareVersion = kBeforeText;
            module.okToUpgrade = 1;
            module.toBeUpdated = true;
            module.imageApplied = true;
            module.updateState = UPDATE_STATE_ACTIVATING;
            module.percent = 100;
            module.zvmMode = ZVM_MODE_SLAVE;
            ModuleUpdateContext& context =
                *(module.updateContext = std::make_unique<ModuleUpdateContext>());
            context.bayNumber = number;
            context.enclosure = enclosure_.get();
            context.packageImages = &images_;
            context.enclosures = enclosures_;
        }
        monitor_.enclosures = enclosures_;
        (void)clock_->take();
    }

    std::size_t occurrences(const std::string& text) const
    {
        const std::string all = log();
        std::size_t n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos;
             at = all.find(text, at + text.size())) {
            ++n;
        }
        return n;
    }

    // The journal holds the modules' SSH events beside the Baywards' calls.
    static std::size_t baywardCallsSince(std::size_t mark, const std::string& operation)
    {
        const std::vector<nlohmann::json> events = journal();
        std::size_t n = 0;
        for (std::size_t i = mark; i < events.size(); ++i) {
            n += events[i].value("operation", "") == operation ? 1 : 0;
        }
        return n;
    }

    std::vector<ImageInfo> images_;
    UpdateMonitorContext monitor_;
};

// Readings and checks without a restart, on faster time: only the engine's
// own pauses pass, each a fixed number of times.
class EnetVerificationLab : public EnetActivationLab {};

TEST_F(EnetActivationLab, RestartsIntoTheStagedFirmware)
{
    stageFirmware(5);
    stageFirmware(6);
    ModuleUpdateContext* context = bay(5).updateContext.get();
    const std::string partNumber = bay(5).partNumber;
    // What another thread of the run (a partner's activation, the status
    // poll) holds while this one re-reads the module: it must stay readable.
    const BayInfo_t* const heldByAnother = &bay(5);
    EXPECT_EQ(zvenetActivateFwThread(context), 0);
    // Read afresh into the same record, never a replacement of it.
    EXPECT_EQ(&bay(5), heldByAnother);
    EXPECT_EQ(context->result.load(), 0);
    EXPECT_EQ(context->running, 1);
    EXPECT_EQ(context->lock.holder(), ModuleLock::Holder::none);
    EXPECT_TRUE(ranCommandContaining(commands(5), "restart_system"));
    EXPECT_EQ(countOf(clock_->take(), 40000), 1U);

    // Read afresh: from the module, with what the run knew of it.
    const BayInfo_t& now = bay(5);
    EXPECT_EQ(now.updateContext.get(), context);
    EXPECT_EQ(now.firmwareRevision, "4.50");
    EXPECT_EQ(now.firmwareVersion, kStagedText);
    EXPECT_EQ(now.previousFirmwareRevision, "4.45");
    EXPECT_EQ(now.previousFirmwareVersion, kBeforeText);
    EXPECT_EQ(now.altFirmwareRevision, "4.45");
    EXPECT_EQ(now.moduleType, MODULE_TYPE_ZV_ENETFCOE);
    EXPECT_EQ(now.partNumber, farmState()["enclosures"][0]["modules"][4].value("partNumber", "?"));
    EXPECT_EQ(now.moduleAddress, moduleAddress(5));
    EXPECT_EQ(now.okToUpgrade, 1);
    EXPECT_TRUE(now.toBeUpdated);
    EXPECT_FALSE(now.imageApplied);
    EXPECT_TRUE(now.rebooted);
    EXPECT_EQ(now.updateState.load(), UPDATE_STATE_ACTIVATING);
    EXPECT_EQ(now.percent.load(), 100);
    EXPECT_EQ(now.update_result.load(), 0);
    EXPECT_EQ(now.presence, presencePresent);
    EXPECT_EQ(now.powerState, powerOn);
    EXPECT_EQ(now.moduleInfoAvailable, 1);
    EXPECT_EQ(now.zvmMode, ZVM_MODE_SLAVE);
    for (const char* line : {
             "[SIM10ENC:5] Module is resetting",
             "[SIM10ENC:5] Upgraded firmware version 4.50 2026-02-01",
             "[SIM10ENC:5] This activated module is configured by the ZVM and in the proper role.",
             "SUCCESS: Firmware activated on enet module. Version: 4.50 2026-02-01",
         }) {
        EXPECT_EQ(occurrences(line), 1U) << line << "\n" << log();
    }
    EXPECT_FALSE(logged("not yet configured")) << log();

    // Both modules as the members of a group, at once, behind a Helmsor rack
    // manager: the longer pause, and the shared session logged in afresh by
    // each without a logout.
    bw_info_t& session = *enclosure_->bwSession;
    session.endpointKind = BW_ENDPOINT_HELMSOR;
    const std::size_t mark = journalMark();
    const std::vector<std::string> selection = {"sim10enc:5", "SIM10ENC:6"};
    ASSERT_EQ(startModuleActivation(monitor_, selection, activationKindEnet), 0);
    EXPECT_EQ(waitModuleActivation(monitor_, selection, activationKindEnet), 0);
    for (const int number : {5, 6}) {
        SCOPED_TRACE("bay " + std::to_string(number));
        EXPECT_EQ(bay(number).firmwareVersion, kStagedText);
        EXPECT_TRUE(bay(number).rebooted);
        EXPECT_EQ(bay(number).updateContext->result.load(), 0);
    }
    EXPECT_EQ(bay(5).previousFirmwareVersion, kStagedText);
    EXPECT_EQ(bay(6).previousFirmwareVersion, kBeforeText);
    const std::vector<long> pauses = clock_->take();
    EXPECT_EQ(countOf(pauses, 300000), 2U);
    EXPECT_EQ(countOf(pauses, 40000), 0U);
    EXPECT_EQ(baywardCallsSince(mark, "userLogIn"), 2U);
    EXPECT_EQ(baywardCallsSince(mark, "userLogOut"), 0U);
    EXPECT_FALSE(session.sessionKey.empty());
    EXPECT_EQ(occurrences("SUCCESS: Firmware activated on enet module. Version: 4.50 2026-02-01"),
              3U);
    EXPECT_FALSE(logged("Failed update with error")) << log();
}

TEST_F(EnetActivationLab, FailureRoads)
{
    struct Case {
        const char* name;
        const char* revision; // chooses the restart road
        std::function<void()> fault;
        int result; // -1: the failing call's own code
        bool restarted;
        const char* line;
    };
    const Case cases[] = {
        {"no session for the restart", "4.45", [] { refuseLoginsTo(5, 1); }, 52, false,
         "[SIM10ENC:5] Firmware activation failed (FW Version: 2026-02-01)"},
        {"model generation not taken", "3.20",
         [] { answerPropertyAs(5, "model_generation", "-20", 1); }, 1, false,
         "[SIM10ENC:5] Firmware activation failed (FW Version: 2026-02-01)"},
        {"tray status unreadable after the restart", "4.45",
         [] { EnclosureLabTest::failBaywardCalls("getInterconnectTrayStatus", 30); }, -1, true,
         "Firmware activation failed verify (FW Version: 2026-02-01)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitUntilBack(5));
        std::filesystem::remove(logPath_);
        (void)clock_->take();
        bay(5).firmwareRevision = c.revision;
        ModuleUpdateContext* context = bay(5).updateContext.get();
        const std::size_t mark = commands(5).size();
        c.fault();
        EXPECT_EQ(zvenetActivateFwThread(context), 1);
        const int result = context->result.load();
        if (c.result >= 0) {
            EXPECT_EQ(result, c.result);
        } else {
            EXPECT_NE(result, 0);
        }
        EXPECT_EQ(context->lock.holder(), ModuleLock::Holder::none);
        EXPECT_TRUE(logged(c.line)) << log();
        EXPECT_FALSE(logged("SUCCESS")) << log();
        const BayInfo_t& now = bay(5);
        EXPECT_EQ(now.updateContext.get(), context);
        const std::vector<long> pauses = clock_->take();
        EXPECT_EQ(countOf(pauses, 40000), c.restarted ? 1U : 0U);
        EXPECT_EQ(logged("Module is resetting"), c.restarted);
        if (c.restarted) {
            EXPECT_TRUE(now.rebooted);
            EXPECT_EQ(now.moduleInfoAvailable, 0);
            EXPECT_EQ(now.resultText.get(), "Verification failed");
            EXPECT_TRUE(logged("Get Interconnect Tray Status failed all attempts"));
            EXPECT_EQ(occurrences("Get Interconnect Tray Status Failed, trying again"), 30U);
            // The tray status ended the verification: every try of it came
            // after the last reading pause, with none after them. (A reading
            // before them may have found the module still away.)
            const auto lastReading = std::find(pauses.rbegin(), pauses.rend(), 20000L);
            EXPECT_EQ(std::count(pauses.rbegin(), lastReading, 1000L), 30);
        } else {
            // Left waiting for activation, as it was.
            EXPECT_TRUE(now.imageApplied);
            EXPECT_FALSE(now.rebooted);
            EXPECT_EQ(now.moduleInfoAvailable, 1);
            EXPECT_FALSE(ranCommandContaining(commandsSince(5, mark), "restart_system"));
        }
    }
}

TEST_F(EnetVerificationLab, VerificationReadings)
{
    struct Case {
        const char* name;
        int zvMode;
        std::function<void()> fault;
        int result; // -1: the failing reading's own code
        std::size_t readingPauses;
        std::vector<std::pair<const char*, std::size_t>> lines; // and how often
        const char* expected = "4.45"; // the package's version for the module
        const char* runs = "4.45";     // what the module runs
        const char* build = kBeforeBuild;     // the package's build for the module
        const char* runsBuild = kBeforeBuild; // the build the module runs
    };
    const char* oldFirmware =
        "[SIM10ENC:6] The module runs firmware 4.45 2026-01-05, not yet the package's 4.50 "
        "2026-02-01";
    const char* previousBuild = "[SIM10ENC:6] The module runs firmware 4.45 2026-01-05, not yet "
                                "the package's 4.45 2026-02-01";
    const char* configured =
        "[SIM10ENC:6] This activated module is configured by the ZVM and in the proper role.";
    const char* notConfigured = "[SIM10ENC:6] This activated module is not yet configured by ZVM";
    const char* neverConfigured =
        "[SIM10ENC:6] This activated module is not yet configured by the ZVM";
    const char* noRole = "[SIM10ENC:6] This module has not yet taken the proper role";
    const Case cases[] = {
        {"read at once", 1, [] {}, 0, 0, {{configured, 1}, {notConfigured, 0}}},
        {"first reading fails",
         1,
         [] { refuseLoginsTo(6, 1); },
         0,
         1,
         {{"count = 14", 1}, {"fillEnetTrayInfo failed.", 1}, {configured, 1}}},
        {"configured at the second reading",
         1,
         [] { answerPropertyAs(6, "discovery_generation", "0", 1); },
         0,
         1,
         {{notConfigured, 1}, {configured, 1}, {neverConfigured, 0}}},
        {"outside a domain nothing is checked",
         0,
         [] { answerPropertyAs(6, "discovery_generation", "0", 1); },
         0,
         0,
         {{"[SIM10ENC:6] Upgraded firmware version ", 1},
          {configured, 0},
          {notConfigured, 0},
          {neverConfigured, 0}}},
        {"stays unintegrated",
         1,
         [] { setState(farmModulePointer(6) + "/cli/zvmMode", "unintegrated"); },
         0,
         15,
         {{noRole, 15}, {configured, 0}, {neverConfigured, 0}}},
        {"every reading fails",
         1,
         [] {
             // Each reading stops at the module's first answer.
             control({{"command", "moduleFault"},
                      {"kind", "exitStatus"},
                      {"address", moduleAddress(6)},
                      {"match", "composite_fw_version"},
                      {"exitStatus", 1},
                      {"count", 15}});
         },
         -1,
         15,
         {{"count = 0", 1}, {"fillEnetTrayInfo failed.", 15}, {neverConfigured, 1}}},
        // A module that never restarted, or came back on its previous image:
        // what it answers is read again until the readings are spent.
        {"stays on its old firmware",
         1,
         [] {},
         131,
         15,
         {{oldFirmware, 15},
          {"[SIM10ENC:6] Firmware not activated: after 15 readings the module runs 4.45 "
           "2026-01-05, expected the package's 4.50 2026-02-01",
           1},
          {configured, 0}},
         "4.50",
         "4.45",
         kStagedBuild},
        // Not gone down yet at the first reading.
        {"the new firmware at the second reading",
         1,
         [] { answerPropertyAs(6, "composite_fw_version", "4.45 2026-01-05", 1); },
         0,
         1,
         {{oldFirmware, 1}, {configured, 1}, {"Firmware not activated", 0}},
         "4.50",
         "4.50",
         kStagedBuild,
         kStagedBuild},
        {"the same version in another form",
         0,
         [] { answerPropertyAs(6, "composite_fw_version", "04.50.0 2026-02-01", 1); },
         0,
         0,
         {{"[SIM10ENC:6] Upgraded firmware version 04.50.0 2026-02-01", 1},
          {"not yet the package's", 0}},
         "4.50.00",
         "4.45",
         kStagedBuild},
        // A package of the version the module ran, with another build: back
        // on its previous image, the module runs that version still, but not
        // the package's firmware.
        {"back on its previous build of the same version",
         1,
         [] {},
         131,
         15,
         {{previousBuild, 15},
          {"[SIM10ENC:6] Firmware not activated: after 15 readings the module runs 4.45 "
           "2026-01-05, expected the package's 4.45 2026-02-01",
           1},
          {configured, 0}},
         "4.45",
         "4.45",
         kStagedBuild},
        {"the new build at the second reading",
         1,
         [] { answerPropertyAs(6, "composite_fw_version", "4.45 2026-01-05", 1); },
         0,
         1,
         {{previousBuild, 1}, {configured, 1}, {"Firmware not activated", 0}},
         "4.45",
         "4.45",
         kStagedBuild,
         kStagedBuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(logPath_);
        (void)clock_->take();
        setState(farmModulePointer(6) + "/cli/zvmMode", "");
        setState(farmModulePointer(6) + "/firmwareVersion", c.runs);
        setState(farmModulePointer(6) + "/cli/build", c.runsBuild);
        enclosure_->zvMode = c.zvMode;
        c.fault();
        ImageInfo image;
        image.moduleType = MODULE_TYPE_ZV_ENETFCOE;
        image.version = c.expected;
        image.build = c.build;
        const int result = verifyEnetActivation(enclosure_.get(), 6, &image);
        if (c.result >= 0) {
            EXPECT_EQ(result, c.result);
        } else {
            EXPECT_NE(result, 0);
        }
        EXPECT_EQ(countOf(clock_->take(), 20000), c.readingPauses);
        for (const auto& [line, times] : c.lines) {
            EXPECT_EQ(occurrences(line), times) << line << "\n" << log();
        }
        const BayInfo_t& now = bay(6);
        EXPECT_EQ(now.moduleInfoAvailable, result == 0 ? 1 : 0);
        EXPECT_EQ(now.resultText.get() == "Verification failed", result != 0);
        EXPECT_NE(now.updateContext, nullptr);
        EXPECT_EQ(now.okToUpgrade, 1);
    }
    setState(farmModulePointer(6) + "/firmwareVersion", "4.45");
    setState(farmModulePointer(6) + "/cli/build", kBeforeBuild);
}

TEST_F(EnetVerificationLab, ConfigurationSync)
{
    for (const int number : {5, 6}) {
        setState(farmModulePointer(number) + "/cli/modelGeneration", 1);
        setState(farmModulePointer(number) + "/cli/discoveryGeneration", 1);
    }
    // Bays 1, 2, 5 and 6 hold Ethernet modules, all configured at first.
    EXPECT_EQ(checkZvmConfigSync(enclosures_, false), 0);
    for (const int number : {1, 2, 5, 6}) {
        EXPECT_TRUE(
            logged("[SIM10ENC:" + std::to_string(number) + "] This module is configured by ZVM"))
            << log();
    }
    EXPECT_FALSE(logged("[SIM10ENC:3]"));

    struct Case {
        const char* name;
        bool oddSide;
        std::function<void()> fault;
        int result; // -1: the failing reading's own code
        const char* line;
        const char* absent; // a line that must not be logged
    };
    const Case cases[] = {
        {"compatible, unconfigured", false,
         [] { answerPropertyAs(5, "discovery_generation", "0", 1); }, 99,
         "[SIM10ENC:5] This module is not yet configured by ZVM", "[SIM10ENC:6]"},
        {"the odd side only", true, [] { answerPropertyAs(6, "discovery_generation", "0", 1); }, 0,
         "[SIM10ENC:5] This module is configured by ZVM", "[SIM10ENC:6]"},
        {"incompatible, unconfigured", false,
         [] {
             answerPropertyAs(6, "model_generation", "0", 1);
             answerPropertyAs(6, "composite_fw_version", "4.50 2026-02-01", 1);
             answerPropertyAs(6, "composite_alt_fw_version", "4.30 2025-01-01", 1);
         },
         0, "[SIM10ENC:6] This module is incompatible and will not be configured by ZVM",
         "not in sync"},
        {"a module that cannot be read", false, [] { refuseLoginsTo(2, 1); }, -1,
         "Failed to read Enet Information for bay 2", "[SIM10ENC:5]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(logPath_);
        c.fault();
        const int result = checkZvmConfigSync(enclosures_, c.oddSide);
        if (c.result >= 0) {
            EXPECT_EQ(result, c.result);
        } else {
            EXPECT_NE(result, 0);
        }
        EXPECT_TRUE(logged(c.line)) << log();
        EXPECT_FALSE(logged(c.absent)) << log();
        EXPECT_EQ(logged("[SIM10ENC] ZVM configurations are not in sync"), result != 0) << log();
        control({{"command", "clearModuleFaults"}});
    }

    // The check that the wait for a checkpoint repeats: out of sync for one
    // round, then in sync.
    std::filesystem::remove(logPath_);
    (void)clock_->take();
    answerPropertyAs(5, "discovery_generation", "0", 1);
    const SecureBuffer password("zv-admin-pass");
    EXPECT_EQ(
        waitForCheckpoint(900, 0, enclosures_, 0, "zvadmin", false, password, checkZvmConfigSync),
        0);
    EXPECT_EQ(occurrences("ZVM configuration is not in sync"), 1U) << log();
    EXPECT_TRUE(logged("Checkpointing is Successful")) << log();
    EXPECT_EQ(countOf(clock_->take(), 10000), 1U);
}

} // namespace
} // namespace tavu::test
