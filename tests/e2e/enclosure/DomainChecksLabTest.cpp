// The questions put to the domain manager before a report or an update:
// the multi-domain manager's hold, the domain user's rights on both sides
// of the version gates, incompatible and missing modules, FIPS per module
// and the stacking links.
#include "DomainLab.h"
#include "Enclosure/DomainChecks.h"

namespace tavu::test {
namespace {

// Each test builds one context with makeContext, then changes either the simulator, through
// setState and setModule, or the context's own records. The two do not follow each other:
// makeContext copies the domain manager's version and the inventory once, so a later setState
// stays invisible in the context until a check asks again.
class DomainChecks : public DomainLabTest {
protected:
    // These domain members are put back before the base class tears down, whichever table row a
    // test ended on. Module members and the stacking flag are not covered here; a test that
    // changes them has to restore them itself.
    void TearDown() override
    {
        setState("/domain/firmwareVersion", "4.30");
        setState("/domain/externalManagerLockState", "UNLOCKED");
        setState("/domain/zvemOffline", false);
        setState("/domain/externalManagerUser", "");
        setState("/domain/externalManagerContact", "");
        setState("/domain/roleOperations/1/operations/OPERATION-SAVE-CONFIG", true);
        setState("/domain/roleOperations/1/operations/OPERATION-SUPPORT-FILES", true);
        DomainLabTest::TearDown();
    }

    // The bay counts from 1, the simulator's array from 0: bay 5 writes to
    // /enclosures/0/modules/4/domain/ plus the member name. Members outside the domain object,
    // such as partNumber, are out of its reach and are set with setState directly.
    static void setModule(int bay, const char* member, const nlohmann::json& value)
    {
        setState("/enclosures/0/modules/" + std::to_string(bay - 1) + "/domain/" + member, value);
    }

    static void useUser(TavuContext& context, const char* user, const char* password)
    {
        context.zvmUser = user;
        context.zvmPassword = SecureBuffer(password);
    }
};

constexpr const char* kNetwork = "zvnetwork";
constexpr const char* kNetworkPassword = "zv-network-pass";

TEST_F(DomainChecks, ZvemMode)
{
    auto context = makeContext();
    const struct {
        const char* lock;
        const char* firmware;
        bool offline;
        const char* managerUser;
        bool admin; // the domain user holds the domain role
        int result;
        int zvemMode;
        const char* message;
    } cases[] = {
        {"UNLOCKED", "4.30", false, "", true, 0, ZVEM_UNLOCKED, "ZVM is in Unlocked mode"},
        {"UNLOCKED", "4.30", false, "zvem", true, 0, ZVEM_DOMAIN_MAINTENANCE,
         "ZVM is in domain maintenance mode"},
        {"LOCKED", "3.40", false, "zvem", false, 95, ZVEM_LOCKED_MAINTAINED,
         "ZVM is Locked and Maintained by ZVEM"},
        {"LOCKED", "4.30", true, "zvem", false, 0, ZVEM_FIRMWARE_MAINTENANCE,
         "ZVM is under ZVEM Firmware Maintenance mode"},
        // Not locked, rights lacking: left to the privileges check.
        {"UNLOCKED", "4.30", false, "", false, 0, ZVEM_NOT_DETERMINED, nullptr},
    };
    // With both operations on, zvnetwork is granted configuration and support rights, as the 4.30
    // row of UserPrivileges shows. They are withdrawn here so that the rows with admin false run
    // with a user who lacks them; TearDown gives them back.
    setState("/domain/roleOperations/1/operations/OPERATION-SAVE-CONFIG", false);
    setState("/domain/roleOperations/1/operations/OPERATION-SUPPORT-FILES", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lock) + " " + c.firmware + " " + c.managerUser);
        setState("/domain/externalManagerLockState", c.lock);
        setState("/domain/firmwareVersion", c.firmware);
        setState("/domain/zvemOffline", c.offline);
        setState("/domain/externalManagerUser", c.managerUser);
        setState("/domain/externalManagerContact",
                 c.managerUser[0] == '\0' ? "" : "zvem.example [127.0.10.40]");
        if (c.admin) {
            useUser(*context, kZvmAdmin, kZvmAdminPassword);
        } else {
            useUser(*context, kNetwork, kNetworkPassword);
        }
        // The context is shared by all rows. Without this reset the last row, which expects
        // ZVEM_NOT_DETERMINED, would start from the ZVEM_FIRMWARE_MAINTENANCE the row before it
        // stored.
        context->zvemMode = ZVEM_NOT_DETERMINED;
        // The two LOCKED rows use the same user but get 95 and 0. They differ in zvemOffline and
        // also in the version, so a change to either column can move the result.
        EXPECT_EQ(checkZvemMode(*context), c.result);
        EXPECT_EQ(context->zvemMode, c.zvemMode);
        if (c.message != nullptr) {
            EXPECT_TRUE(logged(c.message));
        }
    }
    // The manager's address is the part of the contact between the brackets. The last row plants
    // an empty contact, so this also pins that an empty contact does not wipe an address recorded
    // earlier.
    EXPECT_EQ(context->externalManager, "127.0.10.40");

    context->enclosures[0]->primary = false;
    EXPECT_EQ(checkZvemMode(*context), 85);
}

TEST_F(DomainChecks, UserPrivileges)
{
    auto context = makeContext();
    const struct {
        int zvemMode;
        const char* firmware;
        bool admin;
        int result;
        bool domain;
        bool update;
        bool config;
        bool support;
    } cases[] = {
        // Unlocked: the access level decides the domain flag, the roles the rest.
        {ZVEM_UNLOCKED, "4.30", true, 0, true, true, true, true},
        {ZVEM_UNLOCKED, "4.30", false, 0, false, false, true, true},
        // A refused privileges question is final below 4.00 only.
        {ZVEM_FIRMWARE_MAINTENANCE, "4.00", false, 0, false, false, true, true},
        {ZVEM_FIRMWARE_MAINTENANCE, "3.70", false, 3, false, false, false, false},
        // Operation permissions not implemented below 4.00: the domain flag
        // for all three, no configuration backup below 3.70 in maintenance.
        {ZVEM_FIRMWARE_MAINTENANCE, "3.60", true, 0, true, true, false, true},
        // Locked: the privileges answer sets no domain flag, but the
        // configuration and support files stay allowed (not below 3.70 for
        // the configuration).
        {ZVEM_LOCKED_MAINTAINED, "3.90", true, 0, false, false, true, true},
        {ZVEM_LOCKED_MAINTAINED, "3.60", true, 0, false, false, false, true},
        {ZVEM_LOCKED_MAINTAINED, "3.90", false, 3, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.zvemMode) + " " + c.firmware + (c.admin ? " admin" : ""));
        // The version lives in two places, the simulator and the context's copy made by
        // makeContext. Both are set, so the version gates see the same number whichever of the two
        // they read.
        setState("/domain/firmwareVersion", c.firmware);
        context->zvmVersion = c.firmware;
        context->zvemMode = c.zvemMode;
        // All four flags start false, so a true can come from this call alone. Without this, row
        // 2, which expects no domain flag, could find the one row 1 set.
        context->hasDomainPrivileges = false;
        context->firmwareUpdateAllowed = false;
        context->configBackupAllowed = false;
        context->supportDumpAllowed = false;
        const char* user = c.admin ? kZvmAdmin : kNetwork;
        const char* password = c.admin ? kZvmAdminPassword : kNetworkPassword;
        EXPECT_EQ(checkZvmUserPrivileges(*context, kZvmManager, user, SecureBuffer(password)),
                  c.result);
        EXPECT_EQ(context->hasDomainPrivileges, c.domain);
        EXPECT_EQ(context->firmwareUpdateAllowed, c.update);
        EXPECT_EQ(context->configBackupAllowed, c.config);
        EXPECT_EQ(context->supportDumpAllowed, c.support);
    }
    EXPECT_TRUE(logged("Insufficient permissions for ZVM user. Please supply a ZVM user with "
                       "Domain permissions."));
}

TEST_F(DomainChecks, IncompatibleAndMissingModules)
{
    auto context = makeContext();
    setModule(5, "operationalStatus", "INCOMPATIBLE");
    EXPECT_EQ(getFirmwareIncompatibleStatus(*context), 0);
    EXPECT_TRUE(context->enclosures[0]->bays[4]->firmwareIncompatible);
    EXPECT_FALSE(context->enclosures[0]->bays[5]->firmwareIncompatible);
    setModule(5, "operationalStatus", "OK");

    // Outside a domain nothing is asked.
    std::vector<ModuleInfo> modules(2);
    // Bay 2 is the module that will go missing, bay 6 the control whose entry must stay unfilled.
    // The id is the enclosure serial, a colon and the bay number.
    modules[0].moduleId = "SIM10ENC:2";
    modules[0].bay = 2;
    modules[1].moduleId = "SIM10ENC:6";
    modules[1].bay = 6;
    std::size_t mark = journalMark();
    EXPECT_EQ(checkMissingUnsupportedModule(*context, modules), 0);
    EXPECT_TRUE(soapOperationsSince(mark, "zvm").empty());

    context->inZvDomain = true;
    setModule(2, "operationalStatus", "MISSING");
    const std::string partNumber = scenarioModule(2)["partNumber"];
    // The package has an image for the module: not marked, entry filled.
    auto package = std::make_unique<FirmwarePackageInfo>();
    PackageComponent image;
    image.moduleType = MODULE_TYPE_ZV_G2ENET;
    // The package's version and build differ from the 4.45 expected in currentFirmware.build
    // below, so a check that copied the package's numbers into the entry would fail.
    image.version = "4.50";
    image.build = "2026-02-01";
    image.imageLocation = "g2enet.img";
    image.partNumbers = {partNumber};
    package->components.push_back(image);
    context->package = std::move(package);
    EXPECT_EQ(checkMissingUnsupportedModule(*context, modules), 0);
    EXPECT_FALSE(context->enclosures[0]->bays[1]->missingModule);
    EXPECT_EQ(modules[0].partNumber, partNumber);
    EXPECT_EQ(modules[0].currentFirmware.build, "4.45");
    EXPECT_EQ(modules[0].enclosureSerial, "SIM10ENC");
    EXPECT_FALSE(modules[0].moduleName.empty());
    EXPECT_TRUE(modules[1].partNumber.empty()) << "bay 6 is not missing";

    // Without an image for it: marked.
    context->package.reset();
    modules[0] = ModuleInfo{};
    modules[0].moduleId = "SIM10ENC:2";
    modules[0].bay = 2;
    EXPECT_EQ(checkMissingUnsupportedModule(*context, modules), 0);
    EXPECT_TRUE(context->enclosures[0]->bays[1]->missingModule);
    EXPECT_TRUE(logged("Bay 2 is missing from ZV domain which was configured earlier. And this "
                       "ZV module is not supported by Package"));

    // A part number the program does not know: neither marked nor entered.
    context->enclosures[0]->bays[1]->missingModule = false;
    setState("/enclosures/0/modules/1/partNumber", "QV-NOT-A-MODEL");
    modules[0] = ModuleInfo{};
    modules[0].moduleId = "SIM10ENC:2";
    modules[0].bay = 2;
    EXPECT_EQ(checkMissingUnsupportedModule(*context, modules), 0);
    EXPECT_FALSE(context->enclosures[0]->bays[1]->missingModule);
    EXPECT_TRUE(modules[0].partNumber.empty());
    setState("/enclosures/0/modules/1/partNumber", partNumber);

    // Up to 3.30 the enclosures are asked one by one, above once for all.
    for (const char* firmware : {"3.30", "3.31"}) {
        SCOPED_TRACE(firmware);
        // Just the simulator's version changes between the two rounds, while the context's
        // zvmVersion keeps what makeContext copied. The different roads therefore show that the
        // version used is the one the domain manager reports at the time.
        setState("/domain/firmwareVersion", firmware);
        mark = journalMark();
        EXPECT_EQ(checkMissingUnsupportedModule(*context, modules), 0);
        const std::vector<std::string> asked = soapOperationsSince(mark, "zvm");
        const bool old = std::string(firmware) == "3.30";
        // One showEnclosure is expected although the context holds four records: the other three
        // are empty and cost no call.
        EXPECT_EQ(count(asked, "showEnclosure"), old ? 1U : 0U);
        EXPECT_EQ(count(asked, "showManagedObjects"), old ? 0U : 1U);
    }
    setModule(2, "operationalStatus", "OK");
}

TEST_F(DomainChecks, FipsPerModuleAndStackingLinks)
{
    auto context = makeContext();
    std::size_t mark = journalMark();
    EXPECT_EQ(populateFipsInfo(*context), 0);
    EXPECT_TRUE(soapOperationsSince(mark, "zvm").empty()) << "not a FIPS domain: nothing asked";

    context->fipsMode = true;
    EnclosureInfo_t& enclosure = *context->enclosures[0];
    // The starting point is eight bays with both signs on, the domain record in the simulator and
    // the dip switch in the context. Each case then breaks one bay, so a 240 points to that bay.
    for (int bay = 1; bay <= 8; ++bay) {
        setModule(bay, "fipsConfigured", true);
        enclosure.bays[static_cast<std::size_t>(bay - 1)]->fipsBit = true;
    }
    EXPECT_EQ(populateFipsInfo(*context), 0);

    // An Ethernet module whose dip switch is set but whose domain record
    // shows FIPS off; one whose dip switch is clear; a Fibre Channel module
    // without FIPS.
    const struct {
        int bay;
        bool configured;
        bool dipSwitch;
        const char* message;
    } cases[] = {
        {2, false, true, "[SIM10ENC:2] FIPS bit is not set"},
        {5, true, false, "[SIM10ENC:5] FIPS bit is not set"},
        {3, false, true, "[SIM10ENC:3] FIPS is not configured on this module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bay);
        setModule(c.bay, "fipsConfigured", c.configured);
        enclosure.bays[static_cast<std::size_t>(c.bay - 1)]->fipsBit = c.dipSwitch;
        EXPECT_EQ(populateFipsInfo(*context), 240);
        EXPECT_TRUE(logged(c.message));
        EXPECT_TRUE(logged("FIPS bit is not set on one or more modules"));
        // A module that could not be read is not judged.
        enclosure.bays[static_cast<std::size_t>(c.bay - 1)]->moduleInfoAvailable = 0;
        // The fault is still planted here, so the 0 shows that hiding this one bay is enough and
        // that no other bay was adding to the 240.
        EXPECT_EQ(populateFipsInfo(*context), 0);
        enclosure.bays[static_cast<std::size_t>(c.bay - 1)]->moduleInfoAvailable = 1;
        // Both sides go back to on before the next case, or its 240 could come from this bay.
        setModule(c.bay, "fipsConfigured", true);
        enclosure.bays[static_cast<std::size_t>(c.bay - 1)]->fipsBit = true;
    }
    for (int bay = 1; bay <= 8; ++bay) {
        setModule(bay, "fipsConfigured", false);
    }

    DomainInfo domain;
    setState("/domain/stackingConnectionOk", false);
    EXPECT_EQ(getStackingLinks(domain, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_FALSE(domain.stackingConnected);
    EXPECT_TRUE(domain.stackingRedundant);
    // TearDown does not cover this member. It can be put back before the next call because a wrong
    // password fails whatever the links are.
    setState("/domain/stackingConnectionOk", true);
    EXPECT_NE(getStackingLinks(domain, kZvmManager, kZvmAdmin, SecureBuffer("wrong")), 0);
    EXPECT_TRUE(logged("Failed to get the Stacking links"));
}

} // namespace
} // namespace tavu::test
