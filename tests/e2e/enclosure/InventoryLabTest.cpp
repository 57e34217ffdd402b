// The enclosure model built from the "enclosure8-domain" scenario, field by
// field against the simulator's own state, and the reading's failure roads.
#include "../../moduleaccess/FarmControl.h"
#include "Enclosure/BayAddressing.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleInformation.h"
#include "EnclosureLab.h"

#include <filesystem>
#include <fstream>

namespace tavu::test {
namespace {

// Base stamp for the planted configuration archives. Bay 1's file gets this value and bay 2's gets
// it plus 60 seconds, so a reading that gave both bays the same time would fail.
constexpr std::int64_t kArchiveTime = 1700000000;

// The whole model, field by field.
class Inventory : public EnclosureLabTest {};
// The domain's primary module and what is asked through it.
class PrimaryModule : public EnclosureLabTest {};
// One bay's reading: its retries and the answers that decide it.
class ModuleReading : public EnclosureLabTest {};

// What a fully read Ethernet bay holds, from the scenario's module record.
void expectEnetBay(const BayInfo_t& bay, const nlohmann::json& module, int zvmMode,
                   std::int64_t archiveTime)
{
    // The helper runs once for each Ethernet bay, so the trace puts the bay number into a failure
    // that would otherwise show only the shared line.
    SCOPED_TRACE(module["bay"].get<int>());
    const std::string version = module["firmwareVersion"].get<std::string>();
    EXPECT_EQ(bay.moduleName, module["name"]);
    EXPECT_EQ(bay.partNumber, module["partNumber"]);
    // The type is tied to the part number that was just compared with the scenario: the expected
    // value comes from the same lookup, not from a list kept here.
    EXPECT_EQ(bay.moduleType, lookupModuleType(bay.partNumber));
    EXPECT_EQ(bay.presence, 3);
    EXPECT_EQ(bay.powerState, 2);
    EXPECT_EQ(bay.operationalStatus, 2);
    // The full version is the module's version, one space and its build, while firmwareRevision
    // below holds the version alone. ModuleAnswersDecideTheReading covers an answer with the build
    // part missing.
    EXPECT_EQ(bay.firmwareVersion, version + " " + module["cli"]["build"].get<std::string>());
    EXPECT_EQ(bay.firmwareRevision, version);
    EXPECT_EQ(bay.moduleAddress, module["address"]);
    // Both sides are compared as C strings, because EXPECT_EQ on two char pointers would compare
    // the addresses and not the text.
    EXPECT_STREQ(bay.modulePassword.c_str(), module["password"].get<std::string>().c_str());
    EXPECT_EQ(bay.ipv6AddressKind, BAY_ADDRESS_IPV4);
    EXPECT_EQ(bay.zvmMode, zvmMode);
    EXPECT_EQ(bay.modelGeneration, module["cli"]["modelGeneration"]);
    EXPECT_EQ(bay.discoveryGeneration, module["cli"]["discoveryGeneration"]);
    // This holds for subordinate bays too: 1 is also what the field holds when the checkpoint
    // question is not asked, as CheckpointIsAskedOfThePrimaryOnlyWhenWanted shows.
    EXPECT_EQ(bay.checkpointValid, 1);
    EXPECT_EQ(bay.configArchiveTime, archiveTime);
    EXPECT_EQ(bay.ftpPortUsable, 1);
    EXPECT_FALSE(bay.fipsBit);
    EXPECT_EQ(bay.moduleInfoAvailable, 1);
    EXPECT_EQ(bay.resultText.get(), "");
}

// One full inventory is read and then compared: first the enclosure, then the four Ethernet bays,
// then the four Fibre Channel bays. The archives and bay 8's missing address must be in place
// before inventory() runs, since the model is filled there and not read again.
TEST_F(Inventory, ModelFieldByField)
{
    // The pair's archives, each with a time stamp of its own that the
    // reading must bring back.
    for (const auto& [address, time] : {std::pair{"127.0.10.11", kArchiveTime},
                                        std::pair{"127.0.10.12", kArchiveTime + 60}}) {
        // An output stream does not create missing directories, so the archive's parent path is
        // made first.
        const std::string archive = farmTreeFile(address, zvmConfigArchivePath);
        std::filesystem::create_directories(std::filesystem::path(archive).parent_path());
        std::ofstream(archive) << "archive";
        // The file clock may count from another epoch than the system clock, so the time is
        // converted and not passed on as a bare number.
        const auto stamp = std::filesystem::file_time_type::clock::from_sys(
            std::chrono::system_clock::from_time_t(time));
        // The stamp is set after the temporary stream above has been closed at the end of its
        // statement. A later write or flush would replace it with the current time.
        std::filesystem::last_write_time(archive, stamp);
    }

    // Bay 8's module gets no IPv4 address from the Bayward here, so the
    // reading must try its IPv6 address, which does not answer.
    const nlohmann::json modules = state()["enclosures"][0]["modules"];
    std::string bay8Address;
    nlohmann::json plannedAddress;
    // The state path needs the module's position in the array, not its bay number, so the position
    // is searched for. A bay 8 found at position 7 gives "/enclosures/0/modules/7/address". The
    // planned address is kept so that it can be put back.
    for (std::size_t m = 0; m < modules.size(); ++m) {
        if (modules[m]["bay"] == 8) {
            bay8Address = "/enclosures/0/modules/" + std::to_string(m) + "/address";
            plannedAddress = modules[m].value("address", nlohmann::json(""));
        }
    }
    // Without a bay 8 in the scenario there is no path to change, so the test stops before it
    // touches the state.
    ASSERT_FALSE(bay8Address.empty());
    setState(bay8Address, "");

    auto enclosure = inventory();
    // The address goes back as soon as the reading is done. The expectations below work on the
    // finished model, and a failing one cannot leave the scenario changed.
    setState(bay8Address, plannedAddress);
    EXPECT_EQ(enclosure->productName, "ZV BladeFrame tolk-l Enclosure");
    EXPECT_EQ(enclosure->serialNumber, "SIM10ENC");
    EXPECT_EQ(enclosure->name, "sim-enclosure");
    EXPECT_EQ(enclosure->enclosureType, ENCLOSURE_TYPE_LARGE);
    EXPECT_EQ(enclosure->bayCount, 8);
    EXPECT_EQ(enclosure->zvMode, 1);
    EXPECT_EQ(enclosure->bwSession->endpointKind.load(), BW_ENDPOINT_BAYWARD);
    EXPECT_TRUE(checkEnclosurePartNumber(*enclosure));

    // The bays array counts from 0, so bay 1 is bays[0] and bay 5 is bays[4]. Archives were
    // planted only for bays 1 and 2; bays 5 and 6 are expected to report time 0.
    expectEnetBay(*enclosure->bays[0], scenarioModule(1), ZVM_MODE_PRIMARY, kArchiveTime);
    expectEnetBay(*enclosure->bays[1], scenarioModule(2), ZVM_MODE_BACKUP, kArchiveTime + 60);
    expectEnetBay(*enclosure->bays[4], scenarioModule(5), ZVM_MODE_SLAVE, 0);
    expectEnetBay(*enclosure->bays[5], scenarioModule(6), ZVM_MODE_SLAVE, 0);

    // Expected values for one Fibre Channel bay. The version starts with the revision: revision
    // "1.03" followed by the second block's "1.04" reads as "1.03 1.04".
    struct FcBay {
        int bay;
        int type;
        const char* revision; // block 27
        const char* version;  // revision and block 15 (16 for the ZV-FC)
        int addressKind;
    };
    const FcBay fcBays[] = {
        // A ZV-FC2 below 1.1 and a ZV-FC below 2.0 keep their IPv4 address
        // without a test.
        {3, MODULE_TYPE_ZV_FC2, "1.03", "1.03 1.04", BAY_ADDRESS_UNKNOWN},
        {4, MODULE_TYPE_ZV_FC2, "1.04", "1.04 1.04", BAY_ADDRESS_UNKNOWN},
        {7, MODULE_TYPE_ZV_FC, "1.07", "1.07 1.02", BAY_ADDRESS_UNKNOWN},
        // No IPv4 address, and the IPv6 address does not answer.
        {8, MODULE_TYPE_ZV_FC3, "1.08", "1.08 1.05", BAY_ADDRESS_NOT_REACHABLE},
    };
    for (const FcBay& expected : fcBays) {
        SCOPED_TRACE(expected.bay);
        const BayInfo_t& bay = *enclosure->bays[static_cast<std::size_t>(expected.bay - 1)];
        const nlohmann::json module = scenarioModule(expected.bay);
        EXPECT_EQ(bay.moduleType, expected.type);
        EXPECT_EQ(bay.moduleName, module["name"]);
        EXPECT_EQ(bay.partNumber, module["partNumber"]);
        EXPECT_EQ(bay.firmwareRevision, expected.revision);
        EXPECT_EQ(bay.firmwareVersion, expected.version);
        EXPECT_EQ(bay.ipv6AddressKind, expected.addressKind);
        EXPECT_EQ(bay.checkpointValid, 1);
        EXPECT_EQ(bay.moduleInfoAvailable, 1);
        EXPECT_EQ(bay.resultText.get(), "");
    }
    // The function takes a list of shared records, so the lambda moves the only owner into one.
    // The enclosure pointer is empty afterwards, which is why this comes after the checks that
    // read the model. Bay 8's unanswered IPv6 address does not count as IPv6 in use.
    EXPECT_FALSE(isIpv6InUse([&] {
        std::vector<std::shared_ptr<EnclosureInfo_t>> list;
        list.push_back(std::move(enclosure));
        return list;
    }()));
    // Nothing waited: every call answered at once.
    EXPECT_EQ(countOf(clock_->take(), 1000), 0U);
}

// identifyEnclosure returns 0 for an unknown product as well. It only records the unsupported
// type, and the refusal comes from checkEnclosurePartNumber, so a caller needs both.
TEST_F(Inventory, ProductNameDecidesTheEnclosureType)
{
    struct Case {
        const char* productName;
        int type;
        int bayCount; // 5: left as it was
        bool supported;
    };
    // The second row shows that letter case does not matter. The third names the small type first
    // and the large one after it, and still gives the large type with 8 bays, so the order within
    // the name does not decide.
    const Case cases[] = {
        {"ZV BladeFrame tolk-l Enclosure", ENCLOSURE_TYPE_LARGE, 8, true},
        {"ZV BLADEFRAME TOLK-S ENCLOSURE", ENCLOSURE_TYPE_SMALL, 4, true},
        {"tolk-s and tolk-l", ENCLOSURE_TYPE_LARGE, 8, true},
        {"ZV Other Enclosure", ENCLOSURE_TYPE_UNSUPPORTED, 5, false},
    };
    const std::string original = state()["enclosures"][0]["productName"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productName);
        setState("/enclosures/0/productName", c.productName);
        auto enclosure = openEnclosure();
        // 5 is neither of the counts the function sets, 4 or 8, so finding it again in the last
        // row proves that the field was not written.
        enclosure->bayCount = 5;
        EXPECT_EQ(identifyEnclosure(*enclosure), 0);
        EXPECT_EQ(enclosure->productName, c.productName);
        EXPECT_EQ(enclosure->enclosureType, c.type);
        EXPECT_EQ(enclosure->bayCount, c.bayCount);
        EXPECT_EQ(checkEnclosurePartNumber(*enclosure), c.supported);
    }
    setState("/enclosures/0/productName", original);
    EXPECT_TRUE(logged("This version of the application does not support the target enclosure"));
}

TEST_F(Inventory, VlanIdsAreReadOnlyWhenTheEnclosureTagsThem)
{
    // This is a copy of the simulator's list. The untouched second copy is what the end of the
    // test writes back.
    nlohmann::json ids = state()["enclosures"][0]["portVlanIds"];
    const nlohmann::json original = ids;
    ids[20] = 42; // the port of interconnect bay 5
    setState("/enclosures/0/portVlanIds", ids);
    // The ID 42 is already in place during the pass without tagging, so a result of 0 there comes
    // from the switch and not from a missing ID.
    for (const bool tagging : {false, true}) {
        SCOPED_TRACE(tagging);
        setState("/enclosures/0/vlanEnable", tagging);
        auto enclosure = openEnclosure();
        ASSERT_EQ(identifyEnclosure(*enclosure), 0);
        // The call gets nothing but the session and comes before the bay is filled, whose vlanId
        // is then expected to show the port's ID.
        ASSERT_EQ(fw_bw_get_VlanInfo(enclosure->bwSession.get()), 0);
        const BayInfo_t* bay = fillBayInfo(*enclosure, 5, false);
        ASSERT_NE(bay, nullptr);
        EXPECT_EQ(bay->vlanId, tagging ? 42 : 0);
        EXPECT_EQ(bay->vlanIdPresent, tagging);
    }
    setState("/enclosures/0/vlanEnable", false);
    setState("/enclosures/0/portVlanIds", original);
}

// The bays' roles give the candidate, and the domain manager at its address confirms it. The two
// indices count from 0, so 0 and 1 stand for bays 1 and 2.
TEST_F(PrimaryModule, PrimaryZvmIsConfirmedByTheDomainManager)
{
    auto enclosure = inventory();
    std::string address;
    EXPECT_EQ(getPrimaryZvmAddress(*enclosure, address), 0);
    EXPECT_EQ(address, "127.0.10.11");
    EXPECT_EQ(enclosure->primaryModuleIndex, 0);
    EXPECT_EQ(enclosure->backupModuleIndex, 1);
    EXPECT_TRUE(logged("Primary ZVM Found at : 127.0.10.11"));
    EXPECT_EQ(checkImportedPrimaryEnclosure(*enclosure), 0);
}

TEST_F(PrimaryModule, UnconfirmedCandidateIsChosenAnyway)
{
    // Bay 1 reads as a subordinate, bay 5 claims the primary role, but no
    // domain manager answers at bay 5's address.
    control({{"command", "drop"},
             {"service", "zvm"},
             {"operation", "*"},
             {"address", "127.0.10.15"},
             {"count", 1000}});
    // Both role faults must be set before inventory(), because the roles are read from the modules
    // there and getPrimaryZvmAddress works on the finished records.
    control({{"command", "moduleFault"},
             {"kind", "value"},
             {"address", "127.0.10.11"},
             {"property", "zvm_mode"},
             {"value", "slave"}});
    control({{"command", "moduleFault"},
             {"kind", "value"},
             {"address", "127.0.10.15"},
             {"property", "zvm_mode"},
             {"value", "primary"}});
    auto enclosure = inventory();
    // The dropped service is the domain manager's, not the module's own answers, so bay 5 can
    // still be read and appears as primary.
    ASSERT_EQ(enclosure->bays[4]->zvmMode, ZVM_MODE_PRIMARY);
    std::string address = "unchanged";
    // Failure leaves the address as the caller passed it, yet the indices below are set: 4 and 5,
    // for bays 5 and 6. A caller must therefore go by the result and not take a set index as
    // confirmation.
    EXPECT_EQ(getPrimaryZvmAddress(*enclosure, address), 235);
    EXPECT_EQ(address, "unchanged");
    EXPECT_EQ(enclosure->primaryModuleIndex, 4);
    EXPECT_EQ(enclosure->backupModuleIndex, 5);
    EXPECT_TRUE(logged("ZVM Domain is not present"));
    // The drop was planted for 1000 calls so that retries could not use it up. What is left has to
    // be removed here, because TearDown of the lab class clears the module faults with another
    // command.
    control({{"command", "clearFaults"}});
}

// The domain manager is reached through the enclosure marked primary, with the user and password
// of the context. The mark is set by hand here.
TEST_F(PrimaryModule, ServerPowerThroughThePrimaryDomainManager)
{
    TavuContext context;
    context.enclosures.push_back(inventory());
    context.enclosures[0]->primary = true;
    context.zvmUser = "zvadmin";
    context.zvmPassword.assign("zv-admin-pass");
    // It starts as the opposite of the expected answer, so the check below passes only if the call
    // writes it.
    bool anyOn = true;
    EXPECT_EQ(getServerPowerStatus(context, anyOn), 0);
    EXPECT_FALSE(anyOn);
    // One server that is on among others that are off is enough, and the odd spelling shows that
    // the state is compared without regard to letter case.
    setState("/domain/serverPowerStates", nlohmann::json({"Off", "oN"}));
    EXPECT_EQ(getServerPowerStatus(context, anyOn), 0);
    EXPECT_TRUE(anyOn);
    setState("/domain/serverPowerStates", nlohmann::json({"Off", "Off"}));

    context.enclosures[0]->primary = false;
    EXPECT_EQ(getServerPowerStatus(context, anyOn), 1);
    EXPECT_TRUE(logged("Failed to get primary enclosure"));
}

// The enclosure is named "sim10enc" while its serial number is "SIM10ENC", so the call also shows
// that the lookup by name ignores letter case.
TEST_F(PrimaryModule, AccessControlsSwitchAFibreChannelModulesServices)
{
    control({{"command", "ferlo"}, {"enclosure", 0}, {"bay", 7}, {"restart", true}});
    TavuContext context;
    context.enclosures.push_back(openEnclosure());
    ASSERT_EQ(identifyEnclosure(*context.enclosures[0]), 0);
    // The mark is taken after login and identification, so the count below covers only what
    // setModuleAccessControls caused.
    const std::size_t from = journalMark();
    EXPECT_EQ(setModuleAccessControls(context, "sim10enc", 7, true), 0);
    std::size_t servicesWrites = 0;
    const std::vector<nlohmann::json> events = journal();
    for (std::size_t i = from; i < events.size(); ++i) {
        // Operation, bay and block must all match. Other block writes during the call are allowed,
        // but block 18 of bay 7 must be written exactly once.
        if (events[i]["operation"] == "setInterconnectTrayVendorInfoBlock" &&
            events[i]["parameters"]["bayNumber"] == 7 &&
            events[i]["parameters"]["blockNumber"] == 18) {
            ++servicesWrites;
        }
    }
    EXPECT_EQ(servicesWrites, 1U);
    EXPECT_TRUE(logged("Successfully modified the services on Bay 7"));
}

// Two faults are planted, so the third attempt succeeds. That means two pauses and two log lines,
// and the bay ends up complete with no trace of the failures in its fields.
TEST_F(ModuleReading, TrayStatusRetriesOnTheClock)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    failBaywardCalls("getInterconnectTrayStatus", 2);
    // Taking the recorded pauses here discards those from opening the enclosure, so the later
    // count belongs to the bay's reading alone.
    clock_->take();
    const BayInfo_t* bay = fillBayInfo(*enclosure, 7, false);
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(bay->moduleInfoAvailable, 1);
    EXPECT_EQ(bay->firmwareVersion, "1.07 1.02");
    EXPECT_EQ(countOf(clock_->take(), 1000), 2U);
    const std::string text = log();
    std::size_t lines = 0;
    // Each search starts one character after the last match, which keeps the loop moving until the
    // text is no longer found.
    for (std::size_t at = text.find("trying again"); at != std::string::npos;
         at = text.find("trying again", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2U);
}

// Forty faults are more than the thirty attempts allowed, so no attempt can succeed and the limit
// itself ends the reading.
TEST_F(ModuleReading, TrayStatusGivesUpAfterThirtyAttempts)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    failBaywardCalls("getInterconnectTrayStatus", 40);
    const std::size_t from = journalMark();
    clock_->take();
    // The caller gets null, but the record stays in the enclosure with moduleInfoAvailable at 0
    // and the reason in resultText, so the failure can still be reported for that bay.
    EXPECT_EQ(fillBayInfo(*enclosure, 7, false), nullptr);
    const BayInfo_t* bay = enclosure->bays[6].get();
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(bay->moduleInfoAvailable, 0);
    EXPECT_EQ(bay->resultText.get(), "Unable to get module information");
    EXPECT_EQ(count(operationsSince(from), "getInterconnectTrayStatus"), 30U);
    // A pause between attempts, none after the last.
    EXPECT_EQ(countOf(clock_->take(), 1000), 29U);
}

// The address comes from a vendor information block, with a retry of its own: three faults, then
// an answer on the fourth call, so three pauses of 1000.
TEST_F(ModuleReading, AddressRetriesOnTheClock)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    failBaywardCalls("getInterconnectTrayVendorInfoBlock", 3);
    clock_->take();
    const BayInfo_t* bay = fillBayInfo(*enclosure, 5, false);
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(bay->moduleAddress, "127.0.10.15");
    EXPECT_EQ(countOf(clock_->take(), 1000), 3U);
    EXPECT_TRUE(logged("Failed to get Bay IP address, trying again"));
}

// The module's answers that change what the reading concludes.
TEST_F(ModuleReading, ModuleAnswersDecideTheReading)
{
    struct Case {
        const char* name;
        nlohmann::json fault; // moduleFault members
        // What fillEnetTrayInfo returns. It does not tell the whole story: two rows return 0 and
        // still leave a message in resultText, so a caller has to look at both.
        int result;
        const char* resultText;
        // Null where the row expects no particular log line; the check is then skipped.
        const char* logged;
    };
    // Made of 300 digits, so its length is what sets it apart from a short version text like the
    // first row's.
    const std::string longText(300, '9');
    const Case cases[] = {
        {"version without build",
         {{"property", "composite_fw_version"}, {"value", "4.45"}},
         0,
         "Unsupported module firmware version format",
         "Version (4.45) does not seem proper."},
        {"update running",
         {{"property", "update_progress"}, {"value", "45"}},
         13,
         "Update already in progress",
         "Update already in progress: 45"},
        {"role text in capitals", {{"property", "zvm_mode"}, {"value", "Primary"}}, 0, "", nullptr},
        {"generation beyond an int",
         {{"property", "model_generation"}, {"value", "1e30"}},
         51,
         "Incompatible module interface",
         "model_generation does not fit its field"},
        {"version beyond any reply",
         {{"property", "composite_fw_version"}, {"value", longText}},
         47,
         "Incompatible module interface",
         "fw_get_cli_property failed"},
        {"negative dip switches",
         {{"property", "dip_switches"}, {"value", "-1"}},
         0,
         "Failed to get the dip switches value",
         "Failed to get the dip switches value"},
    };
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const, so each row's fault is copied before the members common to all of
        // them are added.
        nlohmann::json fault = c.fault;
        fault["command"] = "moduleFault";
        fault["kind"] = "value";
        fault["address"] = "127.0.10.15";
        control(fault);
        BayInfo_t bay;
        initBayInfo(bay, 5);
        // fillEnetTrayInfo is called directly, without fillBayInfo before it, so the test has to
        // supply the module type itself.
        bay.moduleType = MODULE_TYPE_ZV_ENETFCOE;
        EXPECT_EQ(fillEnetTrayInfo(*enclosure, bay, true), c.result);
        EXPECT_EQ(bay.resultText.get(), c.resultText);
        if (c.logged != nullptr) {
            EXPECT_TRUE(logged(c.logged));
        }
        // Removed after each row, or an answer planted for one property would still be in force
        // when the next property is tested.
        control({{"command", "clearModuleFaults"}});
    }
}

TEST_F(ModuleReading, ModuleRoleAndSwitches)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    struct Case {
        const char* property;
        const char* value;
        int zvmMode;
        bool fips;
    };
    // "Primary" with a capital gives the auto mode, whereas "primary" in
    // UnconfirmedCandidateIsChosenAnyway gives the primary one, so role texts are matched exactly.
    // For the switches, 5 is binary 101 and 3 is binary 011: the lowest bit is set in both and
    // cannot decide, and fipsBit goes with the bit worth 4. Those two rows leave the role alone,
    // so bay 6 stays a subordinate.
    const Case cases[] = {
        {"zvm_mode", "Primary", ZVM_MODE_AUTO, false},
        {"zvm_mode", "unintegrated", ZVM_MODE_UNINTEGRATED, false},
        {"dip_switches", "5", ZVM_MODE_SLAVE, true},
        {"dip_switches", "3", ZVM_MODE_SLAVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + "=" + c.value);
        control({{"command", "moduleFault"},
                 {"kind", "value"},
                 {"address", "127.0.10.16"},
                 {"property", c.property},
                 {"value", c.value}});
        BayInfo_t bay;
        initBayInfo(bay, 6);
        bay.moduleType = MODULE_TYPE_ZV_ENETFCOE;
        EXPECT_EQ(fillEnetTrayInfo(*enclosure, bay, true), 0);
        EXPECT_EQ(bay.zvmMode, c.zvmMode);
        EXPECT_EQ(bay.fipsBit, c.fips);
        control({{"command", "clearModuleFaults"}});
    }
}

// The module is made to answer "no" in both passes. When the checkpoint is wanted, that answer
// turns the field to 0; when it is not, the field stays 1, which shows that the answer played no
// part.
TEST_F(ModuleReading, CheckpointIsAskedOfThePrimaryOnlyWhenWanted)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    for (const bool wanted : {true, false}) {
        SCOPED_TRACE(wanted);
        control({{"command", "moduleFault"},
                 {"kind", "value"},
                 {"address", "127.0.10.11"},
                 {"property", "zvm_checkpoint_valid"},
                 {"value", "no"}});
        BayInfo_t bay;
        initBayInfo(bay, 1);
        bay.moduleType = MODULE_TYPE_ZV_G2ENET;
        EXPECT_EQ(fillEnetTrayInfo(*enclosure, bay, wanted), 0);
        EXPECT_EQ(bay.zvmMode, ZVM_MODE_PRIMARY);
        EXPECT_EQ(bay.checkpointValid, wanted ? 0 : 1);
        control({{"command", "clearModuleFaults"}});
    }
}

// Bay 7 holds a ZV-FC and bay 3 a ZV-FC2. The first must be read without writing any vendor block,
// while the second needs one write to block 14 before its status can be read.
TEST_F(ModuleReading, FibreChannelGenerationsReadTheirOwnBlocks)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    for (const int bayNumber : {7, 3}) {
        control({{"command", "ferlo"}, {"enclosure", 0}, {"bay", bayNumber}, {"restart", true}});
    }
    std::size_t from = journalMark();
    ASSERT_NE(fillBayInfo(*enclosure, 7, false), nullptr);
    std::vector<nlohmann::json> events = journal();
    std::size_t commands = 0;
    for (std::size_t i = from; i < events.size(); ++i) {
        // There is no filter on the block number here, unlike in the second count, because a write
        // to any block would break the rule for this generation.
        if (events[i]["operation"] == "setInterconnectTrayVendorInfoBlock") {
            ++commands;
        }
    }
    EXPECT_EQ(commands, 0U); // the first generation is read without a command
    // The mark moves forward so that bay 7's reading is not counted again with bay 3's.
    from = journalMark();
    ASSERT_NE(fillBayInfo(*enclosure, 3, false), nullptr);
    events = journal();
    commands = 0;
    for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i]["operation"] == "setInterconnectTrayVendorInfoBlock" &&
            events[i]["parameters"]["blockNumber"] == 14) {
            ++commands;
        }
    }
    EXPECT_EQ(commands, 1U); // one get-module-status command
}

// In contrast to the tray status, this command is not retried. Only one failure is planted, so a
// second attempt would have shown up in the count of block 14 writes.
TEST_F(ModuleReading, FibreChannelStatusCommandFailureFailsThatBayOnly)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    control({{"command", "ferlo"},
             {"enclosure", 0},
             {"bay", 4},
             {"restart", true},
             {"fault", "fail"},
             {"count", 1}});
    const std::size_t from = journalMark();
    EXPECT_EQ(fillBayInfo(*enclosure, 4, false), nullptr);
    std::size_t commands = 0;
    const std::vector<nlohmann::json> events = journal();
    for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i]["operation"] == "setInterconnectTrayVendorInfoBlock" &&
            events[i]["parameters"]["blockNumber"] == 14) {
            ++commands;
        }
    }
    EXPECT_EQ(commands, 1U); // the command is not repeated
    EXPECT_EQ(enclosure->bays[3]->resultText.get(), "Unable to get module build id information");
    EXPECT_EQ(enclosure->bays[3]->moduleInfoAvailable, 0);
    EXPECT_TRUE(logged("Get status command failed to retrieve the build ID from FERLO block 15"));
    // Bay 8 is also a Fibre Channel module and is read through the same enclosure record and
    // session, so this shows that bay 4's failure does not stop the bays read after it.
    ASSERT_NE(fillBayInfo(*enclosure, 8, false), nullptr);
}

} // namespace
} // namespace tavu::test
