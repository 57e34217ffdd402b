// The domain-manager queries over the scenario matrix: control modes, lock
// states and firmware versions on both sides of each gate, FIPS, checkpoint,
// import and managed states, missing modules and stacking links.
#include "FirmwareVersion.h"
#include "SecureBuffer.h"
#include "ZvmLab.h"
#include "ZvmWrap.h"

#include <algorithm>

namespace tavu::sim::zvmlab {
namespace {

// Builds a new buffer for each call, so queries in one test do not share a password object.
SecureBuffer admin()
{
    return SecureBuffer(kAdminPassword);
}

// Module bay `bay` of the first enclosure, as the domain manager sees it.
void setModule(int bay, const char* member, const nlohmann::json& value)
{
    // Bays count from 1 but the state's array from 0: bay 2 with member "managedStatus" becomes
    // /enclosures/0/modules/1/domain/managedStatus.
    setState("/enclosures/0/modules/" + std::to_string(bay - 1) + "/domain/" + member, value);
}

using ZvmQueriesLab = ZvmLabTest;

// Walks the detection through control mode, login, lock state and firmware version. In these rows
// 0 lets the update go ahead, 1 answers both REMOTE modes, 3 means the user lacks the right, and
// 90 means the lock blocks a user who has no domain role.
TEST_F(ZvmQueriesLab, DomainModeDetection)
{
    const struct {
        const char* mode;
        const char* user;
        const char* password;
        const char* lock;
        const char* firmware;
        bool networkMayUpdate;
        bool offline; // the external manager has the domain in firmware maintenance
        int result;
    } cases[] = {
        {"MODE-MASTER-LOCAL", kAdmin, kAdminPassword, "UNLOCKED", "4.30", false, false, 0},
        {"MODE-STANDBY", kAdmin, kAdminPassword, "UNLOCKED", "4.30", false, false, 0},
        {"MODE-SLAVE", kAdmin, kAdminPassword, "UNLOCKED", "4.30", false, false, 0},
        {"MODE-MASTER-REMOTE", kAdmin, kAdminPassword, "UNLOCKED", "4.30", false, false, 1},
        {"MODE-POTENTIAL-REMOTE", kAdmin, kAdminPassword, "UNLOCKED", "4.30", false, false, 1},
        {"MODE-POTENTIAL-LOCAL", kAdmin, kAdminPassword, "LOCKED", "4.30", false, false, 0},
        {"UNKNOWN", kAdmin, kAdminPassword, "LOCKED", "4.30", false, false, 0},
        // Without the domain role: the operations granted to the user's roles.
        {"MODE-MASTER-LOCAL", kNetwork, kNetworkPassword, "UNLOCKED", "4.30", true, false, 0},
        {"MODE-MASTER-LOCAL", kNetwork, kNetworkPassword, "UNLOCKED", "4.30", false, false, 3},
        {"MODE-MASTER-LOCAL", kNetwork, kNetworkPassword, "LOCKED", "4.30", false, false, 90},
        {"MODE-MASTER-LOCAL", kNetwork, kNetworkPassword, "LOCKED", "3.40", false, false, 90},
        // Locked, but in firmware maintenance: the update may go ahead.
        {"MODE-MASTER-LOCAL", kNetwork, kNetworkPassword, "LOCKED", "4.30", false, true, 0},
        // The offline flag counts only from 3.50 on.
        {"MODE-MASTER-LOCAL", kNetwork, kNetworkPassword, "LOCKED", "3.40", false, true, 90},
        // Below 4.00 role operations are unknown: no right without the domain role.
        {"MODE-MASTER-LOCAL", kNetwork, kNetworkPassword, "UNLOCKED", "3.90", true, false, 3},
        // A failed login is no permission either.
        {"MODE-MASTER-LOCAL", kAdmin, "wrong", "UNLOCKED", "4.30", false, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.user + " " + c.lock + " " + c.firmware);
        // Every row writes all the values it depends on, because the simulator keeps the previous
        // row's state until TearDown.
        setState("/domain/controlMode", c.mode);
        setState("/domain/externalManagerLockState", c.lock);
        setState("/domain/firmwareVersion", c.firmware);
        setState("/domain/zvemOffline", c.offline);
        // Both operations are granted or refused together, so the rows do not cover a user who
        // holds only one of them.
        for (const char* operation : {"OPERATION-SAVE-CONFIG", "OPERATION-SUPPORT-FILES"}) {
            setState(std::string("/domain/roleOperations/1/operations/") + operation,
                     c.networkMayUpdate);
        }
        EXPECT_EQ(fw_zvm_detectDomainMode(kManager, c.user, SecureBuffer(c.password)), c.result);
        // Holds for the failing rows as well: a refused or stopped detection must not leave a
        // session open.
        EXPECT_EQ(zvmSessions(), 0U);
    }
}

// The result depends on three inputs. An unlocked domain or firmware below 1.21 gives 96 whatever
// the offline flag says. Any other lock state, SUSPENDED included, gives 95, unless the firmware
// is at least 3.50 and the flag is set, which gives 97. The rows sit on both sides of each gate:
// 1.20 and 1.21, then 3.49 and 3.50.
TEST_F(ZvmQueriesLab, FirmwareUpdateModeByLockAndVersion)
{
    const struct {
        const char* lock;
        const char* firmware;
        bool offline;
        int result;
    } cases[] = {
        {"UNLOCKED", "4.30", true, 96}, {"LOCKED", "1.20", true, 96},
        {"LOCKED", "1.21", false, 95},  {"SUSPENDED", "3.49", true, 95},
        {"LOCKED", "3.50", false, 95},  {"LOCKED", "3.50", true, 97},
        {"LOCKED", "4.30", true, 97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lock) + " " + c.firmware);
        setState("/domain/externalManagerLockState", c.lock);
        setState("/domain/firmwareVersion", c.firmware);
        setState("/domain/zvemOffline", c.offline);
        const std::size_t start = journalSize();
        EXPECT_EQ(fw_zvm_get_FirmwareUpdateMode(kManager, kAdmin, admin()), c.result);
        // The offline flag is asked for only from 3.50 on, and only of a locked domain.
        const bool asks = c.result != 96 && std::string(c.firmware) >= "3.50";
        // The text comparison above orders these versions correctly because each has one digit
        // before the point and two after it. A row such as "10.00" would sort below "3.50" and
        // would need a real version comparison.
        const auto names = operations(zvmRequests(start));
        const bool asked =
            std::find(names.begin(), names.end(), "getZvUniqueConfiguration") != names.end();
        // Checks both directions: the request must be sent when the flag matters and must be
        // absent when it does not. LOCKED at 3.49 expects none, LOCKED at 3.50 expects one.
        EXPECT_EQ(asked, asks);
    }
}

// A version below 4.30, or one that does not start with a digit, is refused with 28. A trailing
// letter as in "4.30a" does no harm. A null flag on firmware that passes the gate gives 1 and
// leaves the output false.
TEST_F(ZvmQueriesLab, FipsModeFromFirmware430)
{
    const struct {
        const char* firmware;
        nlohmann::json fips;
        int result;
        bool value;
    } cases[] = {
        {"4.30", true, 0, true},   {"4.30", false, 0, false},  {"4.30a", true, 0, true},
        {"4.10", true, 28, false}, {"x4.30", true, 28, false}, {"4.50", nullptr, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        setState("/domain/firmwareVersion", c.firmware);
        setState("/domain/fipsMode", c.fips);
        bool fips = false;
        const std::size_t start = journalSize();
        EXPECT_EQ(fw_zvm_get_FipsMode(kManager, fips), c.result);
        EXPECT_EQ(fips, c.value);
        // The query reads the version first. When that fails the gate it stops after one request;
        // otherwise a second request fetches the flag, even in the row where the flag turns out to
        // be null.
        const std::size_t requests = c.result == 28 ? 1U : 2U;
        EXPECT_EQ(zvmRequests(start).size(), requests);
    }
    // The log runs on over all rows, so the message has to appear at least once, not once per row
    // with a false flag.
    EXPECT_NE(libraryLog().find("ZVM FIPS Mode is disabled"), std::string::npos);
}

// Only REDUNDANT counts as success. REDUNDANCY-PENDING has a code of its own, 94, while a queued
// checkpoint and an unknown state share 93.
TEST_F(ZvmQueriesLab, CheckpointAndImportStates)
{
    const struct {
        const char* checkpoint;
        int result;
    } checkpoints[] = {
        {"REDUNDANT", 0},
        {"REDUNDANCY-PENDING", 94},
        {"CHECKPOINT-IN-QUEUE", 93},
        {"UNKNOWN", 93},
    };
    for (const auto& c : checkpoints) {
        SCOPED_TRACE(c.checkpoint);
        setState("/domain/checkpointState", c.checkpoint);
        EXPECT_EQ(fw_zvm_get_CheckpointStatus(kManager, kAdmin, admin()), c.result);
    }

    std::string first;
    std::string second;
    EXPECT_EQ(fw_zvm_get_EnclosureImportStatus(kManager, kAdmin, admin()), 0);
    // Mind the argument order: the second address is the first argument, and the first address
    // follows the enclosure index.
    EXPECT_EQ(fw_zvm_get_EnclosureBwAddresses(second, kManager, kAdmin, 0, first, admin()), 0);
    EXPECT_EQ(first, "127.0.10.2");
    EXPECT_EQ(second, "127.0.10.3");
    // From here on the enclosure counts as not imported, so the successful address checks have to
    // come before this line.
    setState("/domain/enclosures/0/importStatus", "NOT-IMPORTED");
    // A marker value: both address queries must fail with 86 without touching this output.
    first = "kept";
    EXPECT_EQ(fw_zvm_get_EnclosureImportStatus(kManager, kAdmin, admin()), 1);
    EXPECT_EQ(fw_zvm_get_EnclosureBwAddresses(second, kManager, kAdmin, 0, first, admin()), 86);
    EXPECT_EQ(fw_zvm_get_RemoteEnclosureBwAddresses(second, kManager, kAdmin, 0, first, admin()),
              86);
    EXPECT_EQ(first, "kept");
    // The index is out of range, which gives 17 and not the 86 of an enclosure that is present but
    // not imported. The session tests get the same 17 from a NOT-FOUND fault.
    EXPECT_EQ(fw_zvm_get_EnclosureBwAddresses(second, kManager, kAdmin, 3, first, admin()), 17)
        << "an enclosure the domain does not have";
}

// Gives several bays different troubles at once, so each query has to pick out its own kind:
// missing modules, incompatible firmware, managed status or the FIPS setting.
TEST_F(ZvmQueriesLab, MissingIncompatibleAndManagedModules)
{
    setModule(2, "operationalStatus", "MISSING");
    setModule(3, "operationalStatus", "MISSING");
    setModule(5, "operationalStatus", "INCOMPATIBLE");
    setModule(6, "managedStatus", "MAJOR");
    setModule(1, "fipsConfigured", true);

    std::vector<ZvmModuleInfo> fromEnclosure;
    ASSERT_EQ(fw_zvm_get_FcModules(kManager, kAdmin, 0, fromEnclosure, admin()), 0);
    std::vector<ZvmModuleInfo> fromDomain;
    ASSERT_EQ(fw_zvm_get_ManagedModules(kManager, kAdmin, fromDomain, admin()), 0);
    // One query asks for a single enclosure and the other for the whole domain, yet both must give
    // the same list. Only bays 2 and 3 belong in it; the incompatible bay 5 and the MAJOR bay 6
    // are present and stay out.
    for (const auto* list : {&fromEnclosure, &fromDomain}) {
        // Fatal on purpose, since the checks below index the first two entries.
        ASSERT_EQ(list->size(), 2U);
        // The module id joins the enclosure's serial and the bay: serial SIM10ENC and bay 2 give
        // SIM10ENC:2.
        EXPECT_EQ((*list)[0].moduleId, "SIM10ENC:2"); // Ethernet modules come first
        EXPECT_EQ((*list)[0].partNumber, "TVX-G700-01");
        EXPECT_EQ((*list)[0].firmwareVersion, "4.45");
        EXPECT_EQ((*list)[0].enclosureId, "enc0");
        EXPECT_TRUE((*list)[0].missing);
        EXPECT_EQ((*list)[1].moduleId, "SIM10ENC:3");
    }

    std::vector<ZvmModuleFips> fips;
    ASSERT_EQ(fw_zvm_get_ModuleFipsModes(kManager, kAdmin, fips, admin()), 0);
    ASSERT_EQ(fips.size(), 6U) << "the two missing modules are left out";
    EXPECT_EQ(fips[0].bay, 1);
    EXPECT_TRUE(fips[0].fipsConfigured);
    EXPECT_EQ(fips[0].enclosureSerial, "SIM10ENC");
    // List positions are not bay numbers: with bay 2 left out, the entry after bay 1 belongs to a
    // later bay.
    EXPECT_FALSE(fips[1].fipsConfigured);

    const struct {
        int bay;
        bool incompatible;
    } bays[] = {{5, true}, {6, false}, {9, false}};
    for (const auto& c : bays) {
        SCOPED_TRACE(c.bay);
        bool incompatible = false;
        // Bay 6 shows that a bad managed status is not taken for incompatible firmware. Bay 9
        // shows that a bay without such a report gives 0 and false instead of an error.
        EXPECT_EQ(fw_zvm_get_FirmwareIncompatibleStatus(kManager, kAdmin, 0, c.bay, incompatible,
                                                        admin()),
                  0);
        EXPECT_EQ(incompatible, c.incompatible);
    }

    bool normal = false;
    // The flag before the password selects the half of the bays to judge: false covers the even
    // ones, where bay 6 is MAJOR.
    EXPECT_EQ(fw_zvm_get_ModuleManagedStatus(normal, kManager, kAdmin, false, admin()), 0);
    EXPECT_FALSE(normal);
    // The odd bays pass although 3 is missing and 5 is incompatible, because the query judges
    // managedStatus and not operationalStatus.
    EXPECT_EQ(fw_zvm_get_ModuleManagedStatus(normal, kManager, kAdmin, true, admin()), 0);
    EXPECT_TRUE(normal) << "bay 6 is even";
}

TEST_F(ZvmQueriesLab, StackingPowerRightsAndExternalManager)
{
    setState("/domain/stackingConnectionOk", false);
    // Both flags start as the opposite of what is expected, so a query that returned 0 without
    // writing them would fail here.
    bool connection = true;
    bool redundancy = false;
    EXPECT_EQ(fw_zvm_get_StackingLinks(redundancy, kManager, kAdmin, connection, admin()), 0);
    EXPECT_FALSE(connection);
    EXPECT_TRUE(redundancy);
    EXPECT_NE(libraryLog().find("Domain has Failed Stacking Connection"), std::string::npos);

    bool on = true;
    EXPECT_EQ(fw_zvm_get_ServerPowerStatus(kManager, kAdmin, on, admin()), 0);
    EXPECT_FALSE(on);
    // One server that is on is enough for true, and the lower-case "on" must be recognised.
    setState("/domain/serverPowerStates", nlohmann::json::array({"Off", "on"}));
    EXPECT_EQ(fw_zvm_get_ServerPowerStatus(kManager, kAdmin, on, admin()), 0);
    EXPECT_TRUE(on);

    std::vector<std::string> roles{"kept"};
    // The code and the output are independent: the query returns 3 because the user lacks the
    // domain role, but still hands over the roles it found, appended to what the caller's vector
    // already held.
    EXPECT_EQ(fw_zvm_get_AccessLevel(kManager, kNetwork, SecureBuffer(kNetworkPassword), roles), 3);
    EXPECT_EQ(roles, (std::vector<std::string>{"kept", "network"}));
    EXPECT_EQ(fw_zvm_get_UserPrivileges(kManager, kNetwork, SecureBuffer(kNetworkPassword)), 3);
    EXPECT_EQ(fw_zvm_get_UserPrivileges(kManager, kAdmin, admin()), 0);
    // Emptied so that the exact comparison below sees only what this query delivers.
    roles.clear();
    EXPECT_EQ(fw_zvm_get_UserRoles(kManager, kAdmin, admin(), roles), 0);
    EXPECT_EQ(roles, (std::vector<std::string>{"network", "server", "storage", "domain"}));

    const struct {
        const char* user;
        const char* contact;
        int result;
        bool managed;
        const char* address;
    } managers[] = {
        {"", "", 0, false, "kept"},
        {"zvem", "zvem.example [127.0.10.40]", 0, true, "127.0.10.40"},
        {"", "[::1]", 0, false, "::1"},
        {"zvem", "zvem.example", 21, true, "zvem.example"},
    };
    for (const auto& c : managers) {
        SCOPED_TRACE(c.contact);
        setState("/domain/externalManagerUser", c.user);
        setState("/domain/externalManagerContact", c.contact);
        std::string address = "kept";
        // Starts as the opposite of the expected value, so the query has to write it, even in the
        // row that ends with 21.
        bool managed = !c.managed;
        EXPECT_EQ(fw_zvm_get_ExternalManager(address, kManager, kAdmin, managed, admin()),
                  c.result);
        EXPECT_EQ(managed, c.managed);
        EXPECT_EQ(address, c.address);
    }
}

// The version is what follows the equals sign in the first comma-separated piece, whatever the key
// is called: "group=3.70,other=1.00" gives 3.70 and never looks at the 1.00. A piece without a
// value still succeeds and reads as 0.00.
TEST_F(ZvmQueriesLab, MaintenanceModeFromFirstUlmPiece)
{
    const struct {
        const char* ulm;
        const char* version;
    } cases[] = {
        {"group=3.70,other=1.00", "3.70"},
        {"anything=4.10", "4.10"},
        {"novalue", "0.00"},
        {"key=", "0.00"},
        {"", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ulm);
        setState("/domain/ulmData", c.ulm);
        // Declared inside the loop, so a version parsed for an earlier row cannot satisfy a later
        // one.
        FirmwareVersion version;
        EXPECT_EQ(fw_zvm_get_ZvemMaintenanceMode(kManager, kAdmin, version, admin()),
                  std::string(c.ulm).empty() ? 1 : 0);
        EXPECT_EQ(version.toString(), c.version);
    }
}

// A plain TEST without the fixture: it changes no state and restores none. It needs a scenario
// that already has two enclosures, whereas the detection rows above need one that does not, as
// they would otherwise all get 89.
TEST(ZvmMultiEnclosure, TwoEnclosuresStopTheDetection)
{
    bool multi = false;
    EXPECT_EQ(fw_zvm_get_EnclosureCount(kManager, multi), 0);
    EXPECT_TRUE(multi);
    const std::size_t start = journalSize();
    EXPECT_EQ(fw_zvm_detectDomainMode(kManager, kAdmin, admin()), 89);
    // Detection must stop at the enclosure count, before it spends a login on the permission
    // check.
    for (const auto& name : operations(zvmRequests(start))) {
        EXPECT_NE(name, "userLogIn") << "no permission is asked";
    }
}

} // namespace
} // namespace tavu::sim::zvmlab
