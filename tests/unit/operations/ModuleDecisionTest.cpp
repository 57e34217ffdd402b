// The per-module update decision over bay records and a package, one row of
// the decision table per case, and the pre-checks it calls.
#include "../enclosure/EnclosureFixtures.h"
#include "ModuleModels.h"
#include "Operations/ModuleUpdateInfo.h"
#include "TavuContext.h"
#include "TavuInterface.h"
#include "UpdateDeciders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tavu::test;

namespace {

// Part number of the model table's first row. The bay records and both package images carry it, so
// a lookup by part number succeeds unless a case changes one side.
const std::string enetPart{ModuleModelTable[0].partNumber};

// Builds one package component for a single part number. The strings are taken by value and moved
// in, so literals and temporaries both work. FIPS compliance starts out true, and a case about a
// non-compliant image has to clear it.
PackageComponent image(int type, std::string version, std::string build, std::string part)
{
    PackageComponent c;
    c.moduleType = type;
    c.version = std::move(version);
    c.build = std::move(build);
    c.partNumbers = {std::move(part)};
    c.fipsCompliant = true;
    return c;
}

// A powered, readable module that the program and the package support and
// whose previous update completed.
void makeUpdatable(BayInfo_t& x)
{
    // For both status fields 2 is the good value. The table's rows set 3 to get "Module not
    // powered on" and "Module not operational".
    x.powerState = 2;
    x.operationalStatus = 2;
    x.moduleInfoAvailable = 1;
    x.moduleName = "module";
    x.partNumber = enetPart;
    x.previousUpdateComplete = 1;
    x.applicationSupportsModule = 1;
    x.packageSupportsModule = 1;
    x.firmwareSupportedInEnclosure = 1;
}

// One enclosure "ENC1" with an Ethernet module in bay 1 (4.10 build 7), an
// empty bay 2 and a ZV-FC2 module in bay 3; a package of Ethernet 4.20.
struct Farm {
    TavuContext context;
    std::vector<ModuleInfo> modules;

    Farm()
    {
        context.enclosures.push_back(makeEnclosure(
            "ENC1", 8,
            {bay(1, MODULE_TYPE_ZV_ENET, 3, ZVM_MODE_PRIMARY), bay(2, MODULE_TYPE_ZV_ENET, 2),
             bay(3, MODULE_TYPE_ZV_FC2)}));
        EnclosureInfo_t& e = *context.enclosures[0];
        e.primary = true;
        // Both indices count from zero into the bays vector, while bay numbers count from one: 0
        // is bay 1 and 1 is bay 2. The backup index points at bay 2 although that bay starts out
        // empty.
        e.primaryModuleIndex = 0;
        e.backupModuleIndex = 1;
        // Bay 2 is left out because it is empty. A case that wants a backup there has to fill in
        // that record itself, as PairOnTwoVersions does.
        for (int b : {1, 3}) {
            BayInfo_t& x = *e.bays[static_cast<std::size_t>(b - 1)];
            makeUpdatable(x);
            x.ftpPortUsable = 1;
            x.firmwareRevision = "4.10";
            // Version and build joined by a space, which is how an installed build is told from
            // the package's. Against image 4.20 build 9, "4.20 9" needs no update while "4.20 8"
            // does.
            x.firmwareVersion = "4.10 7";
        }
        // Replaces the Ethernet versions the loop gave bay 3. With 1.10 installed and a 1.20 image
        // in the package, the ZV-FC2 module is an upgrade by default.
        e.bays[2]->firmwareRevision = "1.10";
        e.bays[2]->firmwareVersion = "1.10 1";
        context.package = std::make_unique<FirmwarePackageInfo>();
        context.package->versionText = "4.20";
        context.package->ipv6Supported = true;
        // Both images list the same part number because makeUpdatable gives that one number to
        // bays 1 and 3 alike. The order matters to the cases: components[0] is the Ethernet image
        // and components[1] the ZV-FC2 one.
        context.package->components = {image(MODULE_TYPE_ZV_ENET, "4.20", "9", enetPart),
                                       image(MODULE_TYPE_ZV_FC2, "1.20", "3", enetPart)};
        // The caller's list stands beside the bay records and repeats some of their values, so
        // modules[i] describes bay i + 1. The two are not linked: the "absent" row changes the bay
        // record alone and the decision follows it, while the FTP staging cases change the version
        // and power state here.
        for (int b : {1, 2, 3}) {
            ModuleInfo m;
            m.moduleId = "ENC1:" + std::to_string(b);
            m.bay = b;
            m.enclosureSerial = "ENC1";
            m.moduleType = b == 3 ? MODULE_TYPE_ZV_FC2 : MODULE_TYPE_ZV_ENET;
            m.presence = b == 2 ? 2 : 3;
            // Role 0 goes with the primary in bay 1. PairOnTwoVersions sets 1 once bay 2 becomes
            // the backup.
            m.zvmRole = b == 1 ? 0 : 5;
            m.currentFirmware.version = b == 3 ? "1.10" : "4.10";
            m.powerState = 2;
            modules.push_back(m);
        }
    }
    // Returns the live record inside the context, so a change made through it is seen by the next
    // decision call, and results written by that call can be read back here.
    BayInfo_t& bay1() { return *context.enclosures[0]->bays[0]; }
    EnclosureInfo_t& enclosure() { return *context.enclosures[0]; }
};

// One case: setUp alters a fresh Farm, flags and ftpRequired go into the call, and the remaining
// fields are what is expected afterwards.
struct Row {
    const char* name;
    std::function<void(Farm&)> setUp;
    // Bits that relax a check. In the rows 1 keeps a module selected although its version equals
    // the package's, 4 passes a refused checkpoint test, and 32 lets a degraded module through.
    int flags;
    bool ftpRequired;
    // Return value of the whole call, separate from the module's own decision. A downgrade may end
    // in 241 here and still have decision 2 and be selected.
    int result;
    // Values seen in the rows: 0 update, 1 same version, 2 downgrade, 3 not supported by the
    // package, 4 not supported by the application, 5 cannot be updated as it stands, 6 not
    // operational, 7 unknown module or health.
    int decision;
    std::string status;
    bool selected;
    // 0 lets the run go on, 1 marks a state that stops the whole update, such as a pair out of
    // sync, and 2 accompanies missing module information or an unusable FTP port.
    int blocking;
    std::string bayText; // empty: same as status
};

// Compared as a whole string, so a change of wording or spacing in the decision code fails
// FtpRows. The text speaks of port 21 even in the case where a generated port, 2121, is the one in
// use; only the log tells the two apart.
const std::string inUse =
    "It appears that port 21 may be in use by another service (possibly another FTP server) "
    "running on the TAVU client. As a result, TAVU cannot update the ZV-FC module since this "
    "port is already being used. To remedy, please stop the service running on port 21 and try "
    "restarting the TAVU update for the targeted modules.";
const std::string noRights =
    "You do not have the permissions to start the FTP server on port 21. This module's current "
    "firmware version requires port 21 for firmware upgrade. Please run with Administrator or "
    "Power User privileges";

// For rows that test the Farm exactly as built, which is an upgrade from 4.10 to 4.20.
void noop(Farm&) {}

} // namespace

// Bay 1 is the module looked at (bay 3 for the FTP rows).
TEST(ModuleDecision, TableRows)
{
    // Each setUp changes just what departs from an updatable module, so the expected text can be
    // put down to that change. Rows that combine two conditions show which check comes first.
    const std::vector<Row> rows = {
        {"update", noop, 0, false, 0, 0, "Update needed", true, 0, ""},
        {"missing", [](Farm& f) { f.bay1().missingModule = true; }, 0, false, 0, 3,
         "Missing Module and Package does not support the hardware. Part #: " + enetPart, false,
         0, ""},
        {"absent", [](Farm& f) { f.bay1().presence = 2; }, 0, false, 0, 5, "Module not present",
         false, 0, ""},
        {"powered off", [](Farm& f) { f.bay1().powerState = 3; }, 0, false, 0, 5,
         "Module not powered on", false, 0, ""},
        {"powered off, no image for the part",
         [](Farm& f) {
             // Power state 3 alone gives decision 5, as the row before shows. With no image for
             // the part as well, the missing hardware support wins and the decision is 3, so
             // swapping these two checks would fail this row.
             f.bay1().powerState = 3;
             f.context.package->components[0].partNumbers = {"other"};
         },
         0, false, 0, 3, "Package does not support the hardware. Part #: " + enetPart, false, 0,
         ""},
        {"degraded", [](Farm& f) { f.bay1().operationalStatus = 3; }, 0, false, 0, 6,
         "Module not operational", false, 0, ""},
        {"degraded, health forced", [](Farm& f) { f.bay1().operationalStatus = 3; }, 32, false,
         0, 0, "Update needed", true, 0, ""},
        {"no information", [](Farm& f) { f.bay1().moduleInfoAvailable = 0; }, 0, false, 0, 5,
         "Module information not available", false, 2, ""},
        {"unknown module", [](Farm& f) { f.bay1().moduleName.clear(); }, 0, false, 0, 7,
         "Unknown or unsupported module", false, 0, ""},
        {"previous update", [](Farm& f) { f.bay1().previousUpdateComplete = 0; }, 0, false, 0, 5,
         "Previous firmware update was not completed", false, 1, ""},
        // Its markers could not be looked at: it blocks, but is not named
        // unfinished.
        {"previous update not checked, module unreachable",
         [](Farm& f) {
             f.bay1().previousUpdateComplete = 0;
             f.bay1().previousUpdateUnreachable = true;
         },
         0, false, 0, 5, "Unable to communicate with the interconnect module in specified bay",
         false, 1, ""},
        {"application", [](Farm& f) { f.bay1().applicationSupportsModule = 0; }, 0, false, 0, 4,
         "Application does not support the hardware. Part #: " + enetPart, false, 0, ""},
        {"package", [](Farm& f) { f.bay1().packageSupportsModule = 0; }, 0, false, 0, 3,
         "Package does not support the hardware. Part #: " + enetPart, false, 0, ""},
        {"same text", [](Farm& f) { f.bay1().firmwareVersion = "4.20 9"; f.bay1().firmwareRevision = "4.20"; },
         0, false, 0, 1, "No update needed", false, 0, ""},
        {"same text, forced", [](Farm& f) { f.bay1().firmwareVersion = "4.20 9"; f.bay1().firmwareRevision = "4.20"; },
         1, false, 0, 1, "No update needed", true, 0, ""},
        {"other build", [](Farm& f) { f.bay1().firmwareVersion = "4.20 8"; f.bay1().firmwareRevision = "4.20"; },
         0, false, 0, 0, "Update needed", true, 0, "Unknown"},
        {"downgrade", [](Farm& f) { f.bay1().firmwareVersion = "4.30 1"; f.bay1().firmwareRevision = "4.30"; },
         0, false, 0, 2, "Downgrade", true, 0, ""},
        // Numbers, not texts: 10.10 installed is newer than the package's 4.20.
        {"two-digit major", [](Farm& f) { f.bay1().firmwareVersion = "10.10 1"; f.bay1().firmwareRevision = "10.10"; },
         0, false, 0, 2, "Downgrade", true, 0, ""},
        {"FIPS downgrade outside a domain",
         [](Farm& f) {
             // Code 241 is reached in two ways in this table: here by a downgrade from 4.40 to
             // 4.20 outside a domain, and further down by an upgrade inside one. Both have the
             // bay's FIPS bit set.
             f.bay1().firmwareRevision = "4.40";
             f.bay1().firmwareVersion = "4.40 1";
             f.bay1().fipsBit = true;
             f.context.package->components[0].build = "4.20";
         },
         0, false, 241, 2, "Downgrade", true, 0, ""},
        {"IPv6 in use",
         [](Farm& f) {
             // Three conditions are set up together: a package without IPv6 support, a bay marked
             // as having an IPv6 address, and the address itself. The downgrade is still recorded
             // for the module; the refusal shows in the return value 231.
             f.bay1().firmwareRevision = "4.40";
             f.bay1().firmwareVersion = "4.40 1";
             f.context.package->ipv6Supported = false;
             f.bay1().ipv6AddressKind = 1;
             f.bay1().moduleAddress = "::1";
         },
         0, false, 231, 2, "Downgrade", true, 0, ""},
        {"domain primary downgraded without rollback",
         [](Farm& f) {
             // Three related rows share this downgrade from 4.40 in a domain. Without a rollback
             // version the result is 143; with one that matches the package but cannot be used it
             // is 234; with a 3.16 image it is 197.
             f.bay1().firmwareRevision = "4.40";
             f.bay1().firmwareVersion = "4.40 1";
             f.context.inZvDomain = true;
         },
         0, false, 143, 2, "Downgrade", true, 0, ""},
        {"rollback refused",
         [](Farm& f) {
             f.bay1().firmwareRevision = "4.40";
             f.bay1().firmwareVersion = "4.40 1";
             f.context.inZvDomain = true;
             // Equals the package's 4.20, but rollbackPossible is not set, which is what turns the
             // result into 234. RollbackDowngrade below shows the same call passing once it is
             // set.
             f.context.rollbackVersion = "4.20";
         },
         0, false, 234, 2, "Downgrade", true, 0, ""},
        {"rollback target too old",
         [](Farm& f) {
             f.bay1().firmwareRevision = "4.40";
             f.bay1().firmwareVersion = "4.40 1";
             f.context.inZvDomain = true;
             // Just below the limit of 3.17 checked in RollbackDowngrade. No rollback version is
             // set here either, yet the result is 197 and not 143, so the age of the target is
             // judged first. The package's own text stays 4.20; the image's version is the one
             // that counts.
             f.context.package->components[0].version = "3.16";
         },
         0, false, 197, 2, "Downgrade", true, 0, ""},
        {"FIPS upgrade in a domain",
         [](Farm& f) {
             // Bay 1 stays on 4.10, so this is an upgrade and the decision is 0, yet the call
             // still returns 241.
             f.context.inZvDomain = true;
             f.bay1().fipsBit = true;
             f.context.package->components[0].build = "4.30";
         },
         0, false, 241, 0, "Update needed", true, 0, ""},
        {"4.30 without the configuration file",
         [](Farm& f) {
             f.context.zvmInitOk = false;
             // The stored initialisation code comes back unchanged as the result of the call, so
             // any distinctive number would do for the comparison.
             f.context.zvmInitResult = 98;
             f.context.package->components[0].build = "4.30";
         },
         0, false, 98, 0, "Update needed", true, 0, ""},
        {"checkpoint out of sync",
         [](Farm& f) {
             // zvMode 1 brings in the checkpoint test. An invalid checkpoint on bay 1 with a
             // readable backup in bay 2 blocks the update, whereas the following row, with bay 2
             // left empty, goes ahead.
             f.enclosure().zvMode = 1;
             f.bay1().checkpointValid = 0;
             f.bay1().zvmMode = ZVM_MODE_SLAVE;
             f.enclosure().bays[1]->presence = 3;
             f.enclosure().bays[1]->moduleInfoAvailable = 1;
             f.enclosure().bays[1]->zvmMode = ZVM_MODE_BACKUP;
             f.enclosure().bays[0]->zvmMode = ZVM_MODE_PRIMARY;
         },
         0, false, 0, 5, "ZVM configuration out of sync", false, 1, ""},
        {"checkpoint, primary without backup",
         [](Farm& f) { f.enclosure().zvMode = 1; }, 0, false, 0, 0, "Update needed", true, 0, ""},
        {"checkpoint, force outside the domain",
         [](Farm& f) {
             f.enclosure().zvMode = 1;
             f.bay1().moduleInfoAvailable = 1;
             f.enclosure().primaryModuleIndex = 5; // no such bay: refused unless forced
         },
         4, false, 0, 0, "Update needed", true, 0, ""},
        {"checkpoint, health unknown",
         [](Farm& f) {
             // A backup that is present but gives no information leaves the health of the pair
             // undecided. That is reported through the return value 196 and decision 7, with no
             // status text for the module.
             f.enclosure().zvMode = 1;
             f.enclosure().bays[1]->presence = 3;
             f.enclosure().bays[1]->moduleInfoAvailable = 0;
         },
         0, false, 196, 7, "", false, 0, ""},
        {"not in maintenance mode",
         [](Farm& f) { f.bay1().resultText.set("MODULE NOT IN MAINTENANCE MODE"); }, 0, false, 0,
         5, "", false, 0, "MODULE NOT IN MAINTENANCE MODE"},
    };
    // The checks are EXPECTs, so a failing row does not hide the ones after it, and the trace puts
    // the row's name into the failure message.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CapturedLog log;
        // Built anew for each row because both setUp and the decision call write into it; a shared
        // Farm would carry one row's texts and flags into the next.
        Farm farm;
        row.setUp(farm);
        // The results are written into the elements of the list passed in, so they are read from
        // this copy and not from farm.modules. The bay record is reached through the context and
        // is not copied.
        std::vector<ModuleInfo> one = {farm.modules[0]};
        EXPECT_EQ(decideModuleUpdates(one, farm.context, row.flags, 0, row.ftpRequired, 0),
                  row.result);
        EXPECT_EQ(one[0].updateDecision, row.decision);
        EXPECT_EQ(one[0].statusText, row.status);
        EXPECT_EQ(one[0].selected, row.selected);
        EXPECT_EQ(one[0].blockingLevel, row.blocking);
        // The bay's own text is compared only where the call succeeds and the module is known. It
        // can differ from the module's status: for the same version with another build the module
        // says "Update needed" and the bay "Unknown", and a maintenance mode message stays in the
        // bay while the status is empty.
        if (row.result == 0 && row.decision != 7) {
            EXPECT_EQ(farm.bay1().resultText.get(), row.bayText.empty() ? row.status : row.bayText);
        }
    }
}

// The domain pair of bays 1 (primary) and 2 (backup) on two firmware
// versions. An upgrade stopped between the backup's restart and the
// failover leaves the backup on the package's version beside an older
// primary; a rollback stopped once its older firmware runs on the backup
// leaves the backup on the package's older version beside a newer primary.
// Only those splits go on, and only with the modules' proof that a run of
// ours made them (pairSplitProven) and a checkpoint both report valid. A
// third version and a split without proof stay out of sync.
TEST(ModuleDecision, PairOnTwoVersions)
{
    struct PairCase {
        const char* name;
        std::string primaryVersion;
        std::string backupVersion;
        // Applies to the backup only; the primary's checkpoint is set valid in each case, so one
        // invalid side is enough to refuse a proven split.
        bool backupCheckpointValid;
        // Stands in for the answer the modules would give, and is copied to the context as it is.
        // It has no effect on which split is recognised.
        bool proven;
        // The package's own text, its ZV-ENET image's version ("" without
        // one: the pair's type has an image of its own).
        std::string packageText;
        // The package's image for the pair's type.
        std::string imageVersion;
        // Expected results follow the shape of the pair. In the proven upgrade split, 4.10 beside
        // 4.20 with package 4.20, the primary gets 0 and the backup 1. In the proven rollback
        // split, 4.45 beside 4.40 with package 4.40, the primary gets 2 and the backup 1.
        int primaryDecision;
        std::string primaryStatus;
        int backupDecision;
        std::string backupStatus;
        // The split the pair stands in, which is when the modules are read
        // for the proof.
        PairSplit split;
    };
    const std::string outOfSync = "ZVM configuration out of sync";
    const auto up = PairSplit::upgrade;
    const auto back = PairSplit::rollback;
    const auto none = PairSplit::none;
    // Only a backup on the package's version beside a different primary counts as a split. The
    // reverse, a primary already on 4.20 beside a backup on 4.10, is none and simply updates the
    // backup without any proof. 4.10 beside 4.15 is none too, but stays out of sync even with
    // proof.
    const std::vector<PairCase> cases = {
        {"upgrade split, proven", "4.10", "4.20", true, true, "4.20", "4.20", 0, "Update needed", 1,
         "No update needed", up},
        {"upgrade split, no proof", "4.10", "4.20", true, false, "4.20", "4.20", 5, outOfSync, 5,
         outOfSync, up},
        {"upgrade split, proven, its checkpoint invalid", "4.10", "4.20", false, true, "4.20",
         "4.20", 5, outOfSync, 5, outOfSync, up},
        {"rollback split, proven", "4.45", "4.40", true, true, "4.40", "4.40", 2, "Downgrade", 1,
         "No update needed", back},
        {"rollback split, no proof", "4.45", "4.40", true, false, "4.40", "4.40", 5, outOfSync, 5,
         outOfSync, back},
        {"rollback split, proven, its checkpoint invalid", "4.45", "4.40", false, true, "4.40",
         "4.40", 5, outOfSync, 5, outOfSync, back},
        {"rollback split on the image's version, proven", "4.45", "4.40", true, true, "", "4.40", 2,
         "Downgrade", 1, "No update needed", back},
        {"backup on a third version", "4.10", "4.15", true, true, "4.20", "4.20", 5, outOfSync, 5,
         outOfSync, none},
        {"backup on a version older than the package's", "4.45", "4.30", true, true, "4.40", "4.40",
         5, outOfSync, 5, outOfSync, none},
        {"primary on the package's version", "4.20", "4.10", true, false, "4.20", "4.20", 1,
         "No update needed", 0, "Update needed", none},
        {"both on the old version", "4.10", "4.10", true, false, "4.20", "4.20", 0, "Update needed",
         0, "Update needed", none},
        {"primary on the image's version, no ZV-ENET text", "4.20", "4.10", true, false, "", "4.20",
         1, "No update needed", 0, "Update needed", none},
        {"upgrade split on the image's version, proven", "4.10", "4.20", true, true, "", "4.20", 0,
         "Update needed", 1, "No update needed", up},
        {"upgrade split on the image's version, no proof", "4.10", "4.20", true, false, "", "4.20",
         5, outOfSync, 5, outOfSync, up},
        {"third version, no ZV-ENET text", "4.10", "4.15", true, true, "", "4.20", 5, outOfSync, 5,
         outOfSync, none},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        Farm farm;
        // With an empty text here the comparison falls back on the image's version set in the next
        // line, and the cases without a ZV-ENET text must give the same outcomes as those with
        // one.
        farm.context.package->versionText = c.packageText;
        farm.context.package->components[0].version = c.imageVersion;
        farm.context.pairSplitProven = c.proven;
        EnclosureInfo_t& e = farm.enclosure();
        e.zvMode = 1;
        BayInfo_t& primary = farm.bay1();
        BayInfo_t& backup = *e.bays[1];
        // Farm leaves bay 2 empty, so the backup has to be built up in the bay record here and in
        // the module list further down.
        backup.presence = 3;
        makeUpdatable(backup);
        backup.zvmMode = ZVM_MODE_BACKUP;
        primary.zvmMode = ZVM_MODE_PRIMARY;
        primary.checkpointValid = 1;
        primary.firmwareRevision = c.primaryVersion;
        // Build 9 is also the build of the package's image. A module on the package's version
        // therefore matches it in full and reads "No update needed"; another build would turn that
        // into "Update needed".
        primary.firmwareVersion = c.primaryVersion + " 9";
        backup.checkpointValid = c.backupCheckpointValid ? 1 : 0;
        backup.firmwareRevision = c.backupVersion;
        backup.firmwareVersion = c.backupVersion + " 9";
        farm.modules[1].presence = 3;
        farm.modules[1].zvmRole = 1;
        // Asked before the decision call, because that call may clear the checkpoint flags. The
        // split is reported with or without proof: proof decides whether the update may go on, not
        // what the pair looks like.
        EXPECT_EQ(pairSplitOf(farm.context), c.split);
        std::vector<ModuleInfo> pair = {farm.modules[0], farm.modules[1]};
        // The call returns 0 even for a pair out of sync. The refusal is carried by the two
        // modules' decisions and blocking levels, so a caller that looks at the return value alone
        // would miss it.
        EXPECT_EQ(decideModuleUpdates(pair, farm.context, 0, 0, false, 0), 0);
        EXPECT_EQ(pair[0].updateDecision, c.primaryDecision);
        EXPECT_EQ(pair[0].statusText, c.primaryStatus);
        EXPECT_EQ(pair[1].updateDecision, c.backupDecision);
        EXPECT_EQ(pair[1].statusText, c.backupStatus);
        // A refused pair has the checkpoint flag cleared on both records, even on a side that
        // started out valid. The primary always starts at 1 here, so a 0 can only come from the
        // decision call; a pair that goes on must keep both flags.
        EXPECT_EQ(primary.checkpointValid == 0, c.primaryStatus == outOfSync);
        EXPECT_EQ(backup.checkpointValid == 0, c.backupStatus == outOfSync);
        // An out-of-sync pair stops the whole update; neither is selected.
        EXPECT_EQ(pair[0].blockingLevel == 1, c.primaryStatus == outOfSync);
        EXPECT_EQ(pair[1].selected, c.backupStatus == "Update needed");
    }
}

// A ZV-FC2 module that needs the FTP server while its port is unusable. The module is skipped with
// a text naming the cause, and the three cases fix the order in which the causes are looked at.
TEST(ModuleDecision, FtpRows)
{
    struct FtpCase {
        bool generated;
        bool admin;
        std::string text;
        const char* log;
    };
    // A supported generated port is judged first: the first case lacks administrator rights and
    // still reports a port in use. Rights matter only for port 21, where an administrator gets the
    // "in use" text and anyone else the text about permissions.
    const std::vector<FtpCase> cases = {
        {true, false, inUse, "Generated FTP port 2121 is currently in use"},
        {false, true, inUse, "FTP port 21 is currently in use"},
        {false, false, noRights, "No Administrator or Power User privilege"},
    };
    for (const FtpCase& c : cases) {
        CapturedLog log;
        Farm farm;
        BayInfo_t& fc = *farm.enclosure().bays[2];
        fc.ftpPortUsable = 0;
        fc.generatedFtpPortSupported = c.generated;
        farm.context.isAdmin = c.admin;
        farm.context.ftpServerPort = 2121;
        std::vector<ModuleInfo> one = {farm.modules[2]};
        // One unusable port is a matter for that module, so the call as a whole still succeeds.
        EXPECT_EQ(decideModuleUpdates(one, farm.context, 0, 0, true, 0), 0);
        EXPECT_EQ(one[0].updateDecision, 5);
        EXPECT_EQ(one[0].statusText, c.text);
        EXPECT_EQ(one[0].blockingLevel, 2);
        EXPECT_EQ(fc.resultText.get(), c.text);
        EXPECT_TRUE(log.contains(c.log)) << log.text();
        EXPECT_TRUE(log.contains("[ENC1:3] Update of module will be skipped")) << log.text();
    }
    // Without the FTP server the same module is simply updated.
    Farm farm;
    // The same unusable port, but the call now says that no FTP server is required. The port is
    // then ignored and the upgrade from 1.10 to 1.20 goes ahead.
    farm.enclosure().bays[2]->ftpPortUsable = 0;
    std::vector<ModuleInfo> one = {farm.modules[2]};
    EXPECT_EQ(decideModuleUpdates(one, farm.context, 0, 0, false, 0), 0);
    EXPECT_EQ(one[0].updateDecision, 0);
}

// Passes the full list, so the cases show how one module's failure affects the rows of the others
// and which code is returned in the end.
TEST(ModuleDecision, WholeListAndFinalResult)
{
    CapturedLog log;
    {
        // 228 (no FTP need) becomes 0; the absent bay still gets its row.
        Farm farm;
        EXPECT_EQ(decideModuleUpdates(farm.modules, farm.context, 0, 0, false, 228), 0);
        EXPECT_EQ(farm.modules[1].statusText, "Module not present");
        EXPECT_EQ(farm.modules[2].statusText, "Update needed");
    }
    {
        // A module of an enclosure the target does not have.
        Farm farm;
        // The serial no longer matches the one enclosure in the context, so the module cannot be
        // found. A bay number out of range, as in the next case, ends in the same code 142.
        farm.modules[2].enclosureSerial = "ENC9";
        EXPECT_EQ(decideModuleUpdates(farm.modules, farm.context, 0, 0, false, 0), 142);
        EXPECT_TRUE(log.contains("Invalid Module - ENC1:3"));
    }
    {
        Farm farm;
        farm.modules[0].bay = 9;
        EXPECT_EQ(decideModuleUpdates(farm.modules, farm.context, 0, 0, false, 0), 142);
    }
    {
        Farm farm;
        // Without an enclosure marked primary the call fails with 85, although the modules
        // themselves are unchanged.
        farm.enclosure().primary = false;
        EXPECT_EQ(decideModuleUpdates(farm.modules, farm.context, 0, 0, false, 0), 85);
    }
    {
        // 143 wins over a later failure and the list is still filled up to it.
        Farm farm;
        farm.context.inZvDomain = true;
        farm.bay1().firmwareRevision = "4.40";
        farm.bay1().firmwareVersion = "4.40 1";
        // On its own this bay number gives 142, as shown above. Bay 1 has already produced 143 by
        // then, and the earlier code must survive.
        farm.modules[2].bay = 9;
        EXPECT_EQ(decideModuleUpdates(farm.modules, farm.context, 0, 0, false, 0), 143);
        EXPECT_EQ(farm.modules[1].statusText, "Module not present");
        // The refusal also has to keep the module from being marked for update in its bay record.
        EXPECT_FALSE(farm.bay1().toBeUpdated);
    }
}

TEST(UpdatePreChecks, RollbackDowngrade)
{
    CapturedLog log;
    TavuContext context;
    // 3.16 and 3.17 lie on the two sides of the oldest version accepted as a target.
    EXPECT_EQ(checkRollbackDowngrade(context, "3.16", 0), 197);
    EXPECT_EQ(checkRollbackDowngrade(context, "3.17", 0), 0);
    EXPECT_FALSE(context.rollbackRequested);
    context.rollbackVersion = "4.10";
    // The target equals the recorded rollback version, but rollbackPossible is still unset, so the
    // match alone is not enough.
    EXPECT_EQ(checkRollbackDowngrade(context, "4.10", 0), 234);
    context.rollbackPossible = true;
    EXPECT_EQ(checkRollbackDowngrade(context, "4.10", 0), 0);
    // Side effect of a check that passes with a usable rollback version. getZvemWarnings reads
    // this flag later, so the check has to run before the warnings are collected.
    EXPECT_TRUE(context.rollbackRequested);
    // A target other than the recorded 4.10 ends in 200 even though a rollback is possible.
    EXPECT_EQ(checkRollbackDowngrade(context, "4.00", 3), 200);
}

TEST(UpdatePreChecks, FipsSupport)
{
    CapturedLog log;
    Farm farm;
    // Only the ZV-FC2 image loses its compliance. In FIPS mode modules[2] is then refused with
    // 239, while modules[0] is matched to the Ethernet image and still passes.
    farm.context.package->components[1].fipsCompliant = false;
    EXPECT_EQ(checkModuleFipsSupport(farm.modules[2], farm.context), 0); // domain not FIPS
    farm.context.fipsMode = true;
    EXPECT_EQ(checkModuleFipsSupport(farm.modules[2], farm.context), 239);
    EXPECT_EQ(checkModuleFipsSupport(farm.modules[0], farm.context), 0);
}

TEST(UpdatePreChecks, FtpStaging)
{
    CapturedLog log;
    {
        // ZV-FC2 on 1.10 needs no FTP service.
        Farm farm;
        EXPECT_EQ(checkFtpStagingRequirement(farm.context, farm.modules), 0);
        EXPECT_FALSE(farm.context.ftpOnPrimaryNeeded);
        EXPECT_FALSE(farm.context.ftpOnBackupNeeded);
    }
    {
        // Older ZV-FC2 firmware: the primary stages while the backup is off.
        Farm farm;
        // Set in the module list and not in the bay record, since the list is where this check
        // takes the module's version from. 1.05 lies below the 1.10 that needed no FTP service in
        // the case before.
        farm.modules[2].currentFirmware.version = "1.05";
        EXPECT_EQ(checkFtpStagingRequirement(farm.context, farm.modules), 0);
        EXPECT_TRUE(farm.context.ftpOnPrimaryNeeded);
        EXPECT_FALSE(farm.context.ftpOnBackupNeeded);
    }
    {
        // A powered backup on 4.10 stages instead.
        Farm farm;
        farm.modules[2].currentFirmware.version = "1.05";
        BayInfo_t& backup = *farm.enclosure().bays[1];
        // Presence, power and a firmware version are all filled in to make bay 2 a usable backup.
        // Once it is, staging moves there and the primary's flag stays clear, so the two are not
        // both set.
        backup.presence = 3;
        backup.powerState = 2;
        backup.firmwareRevision = "4.10";
        EXPECT_EQ(checkFtpStagingRequirement(farm.context, farm.modules), 0);
        EXPECT_FALSE(farm.context.ftpOnPrimaryNeeded);
        EXPECT_TRUE(farm.context.ftpOnBackupNeeded);
    }
    {
        // A powered-off module with old firmware sets nothing.
        Farm farm;
        farm.modules[2].currentFirmware.version = "1.05";
        farm.modules[2].powerState = 3;
        EXPECT_EQ(checkFtpStagingRequirement(farm.context, farm.modules), 0);
        EXPECT_FALSE(farm.context.ftpOnPrimaryNeeded);
    }
    {
        // No backup index: the ZV-FC2 lookup fails and its code is returned.
        Farm farm;
        farm.enclosure().backupModuleIndex = -1;
        EXPECT_EQ(checkFtpStagingRequirement(farm.context, farm.modules), 1);
        EXPECT_TRUE(log.contains("ErrorCode :1  Error :"));
        // With the primary index gone too, the result is 0 again, so the failure above depends on
        // a primary being there without its backup.
        farm.enclosure().primaryModuleIndex = -1;
        EXPECT_EQ(checkFtpStagingRequirement(farm.context, farm.modules), 0);
    }
}

TEST(UpdatePreChecks, FtpServiceNeededOnlyForBothFibreChannelKinds)
{
    CapturedLog log;
    Farm farm;
    // Index 3 is bay 4, which gives the enclosure a ZV-FC module next to the ZV-FC2 one in bay 3.
    farm.enclosure().bays[3] = std::make_unique<BayInfo_t>();
    farm.enclosure().bays[3]->moduleType = MODULE_TYPE_ZV_FC;
    bool required = false;
    EXPECT_EQ(IsFtpServiceRequired(farm.context, {"ENC1:3"}, required), 0);
    EXPECT_FALSE(required); // ZV-FC2 alone
    // The lower-case serial is deliberate: module ids must match whatever their case, or bay 3
    // would drop out and only one kind would be left.
    EXPECT_EQ(IsFtpServiceRequired(farm.context, {"enc1:3", "ENC1:4"}, required), 0);
    EXPECT_TRUE(required);
    // The flag still holds true from the call before, so the false expected next shows that the
    // function writes its output in both directions.
    farm.enclosure().bays[1]->powerState = 2; // the backup stages one kind
    EXPECT_EQ(IsFtpServiceRequired(farm.context, {"ENC1:3", "ENC1:4"}, required), 0);
    EXPECT_FALSE(required);
    farm.enclosure().backupModuleIndex = -1;
    // Even with an empty id list the service is required once there is no backup to stage one of
    // the two kinds.
    EXPECT_EQ(IsFtpServiceRequired(farm.context, {}, required), 0);
    EXPECT_TRUE(required);
}

namespace {

// An interface holding a context for one call, taken back before the
// interface ends so that no library clean-up runs.
template <typename Call>
auto withContext(std::unique_ptr<TavuContext>& context, Call call)
{
    TavuInterface iface;
    // Ownership moves into the interface, so the caller's pointer is empty while the call runs;
    // the callable must reach the context through the interface it is given.
    iface.adoptContext(std::move(context));
    auto result = call(iface);
    // Must come before the return, while the interface still exists. It also refills the caller's
    // pointer, which is what lets a test change the context between calls.
    context = iface.releaseContext();
    return result;
}

} // namespace

TEST(UpdatePreChecks, EncryptionPassword)
{
    CapturedLog log;
    auto context = std::make_unique<TavuContext>();
    // Makes a new buffer for each password because the check takes it by move and a used one could
    // not be passed again.
    const auto check = [&context](const char* password) {
        SecureBuffer buffer;
        buffer.assign(password);
        return withContext(context, [&buffer](TavuInterface& i) {
            return checkEncryptionPassword(i, std::move(buffer));
        });
    };
    EXPECT_EQ(check(""), 0); // not FIPS
    EXPECT_EQ(check("short"), 0);
    context->fipsMode = true;
    // Under FIPS an empty password has its own code, 237, apart from one that is merely too short.
    // Seven characters give 238 and eight pass, which fixes the minimum length at eight.
    EXPECT_EQ(check(""), 237);
    EXPECT_EQ(check("1234567"), 238);
    EXPECT_EQ(check("12345678"), 0);
}

TEST(UpdatePreChecks, ZvemWarnings)
{
    auto context = std::make_unique<TavuContext>();
    const auto warnings = [&context] {
        // Starting with some text shows that warnings are appended and that what the caller
        // already had is kept.
        std::string text = "before";
        EXPECT_EQ(withContext(context, [&text](TavuInterface& i) { return getZvemWarnings(i, text); }), 0);
        return text;
    };
    // Mode 1 adds no warning; the last case uses 2, together with the domain's maintenance mode,
    // to get the one about network issues.
    context->networkFixMode = 1;
    EXPECT_EQ(warnings(), "before");
    context->rollbackRequested = true;
    EXPECT_EQ(warnings(), "before\nWarning: Any modification of the ZVM configuration since previous "
                          "upgrade and performing a downgrade may result in an outage.\n");
    // All three warnings now apply, and their order is fixed: the one about the manager, the one
    // about configuration changes, then the one about network issues.
    context->zvemMode = ZVEM_DOMAIN_MAINTENANCE;
    context->networkFixMode = 2;
    const std::string text = warnings();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("before\nWarning: If Zevrin Enterprise Manager (ZVEM) is managing", 0), 0u);
    // Each warning brings a line break before and after it, so two in a row are separated by a
    // blank line.
    EXPECT_NE(text.find("removed.\n\nWarning: Any modification"), std::string::npos);
    EXPECT_NE(text.find("outage.\n\nWarning: This domain is managed by Zevrin Enterprise Manager "
                        "(ZVEM) and network configuration issues are detected on this domain. "
                        "TAVU will fix the issues during firmware update which may result in "
                        "temporary network outage.\n"),
              std::string::npos);
}
