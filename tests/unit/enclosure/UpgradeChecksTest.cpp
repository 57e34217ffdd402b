/*
 * Exercises the decision whether an interconnect module may take the firmware of a package, from
 * one module up to a selection across enclosures. Each test builds enclosures with makeEnclosure,
 * sets module fields by hand, runs a check against a small package and then reads the verdict back
 * from the fields of the same BayInfo_t. The return value tells whether the check could run, while
 * okToUpgrade carries the decision. Two local flags passed through UpgradeCheckContext collect an
 * answer across modules, and HeldPort supplies real loopback ports, so the port cases depend on
 * the state of the sockets during the call.
 */
#include "Enclosure/UpgradeChecks.h"

#include "Enclosure/ModuleIdentity.h"
#include "EnclosureFixtures.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using tavu::test::bay;
using tavu::test::CapturedLog;
using tavu::test::makeEnclosure;

// A loopback listener that holds a port for the test's lifetime.
class HeldPort {
public:
    // The port stays zero in the zeroed address, so bind lets the system pick a free one and
    // getsockname then reads back which it was. Fixed numbers could collide with other processes
    // on the machine.
    HeldPort()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The order matters because || stops at the first failure: bind needs the socket, listen
        // needs the bound address, and getsockname overwrites address with the real port. A
        // constructor cannot report failure through a result, so the test program aborts instead
        // of running on with port 0.
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(fd_, 1) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::abort();
        }
        port_ = ntohs(address.sin_port);
    }
    ~HeldPort() { close(fd_); }
    // Copying is disabled because each object closes fd_ in its destructor, and two copies would
    // close the same descriptor twice.
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    [[nodiscard]] int port() const { return port_; }
    // A port that was free a moment ago.
    [[nodiscard]] static int freePort()
    {
        // The return value is read before held is destroyed, so the listener is closed by the time
        // the caller has the number and the port can be bound again.
        const HeldPort held;
        return held.port();
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The image lists exactly one part number, which lets a row miss the match on purpose: a module
// with TVX-E100-02 finds only TVX-E100-01 in the ZV-ENET image and expects hasImage 0.
ImageInfo image(int type, const std::string& version, const std::string& partNumber)
{
    ImageInfo info;
    info.moduleType = type;
    info.version = version;
    info.build = "1";
    info.imageLocation = "image-" + std::to_string(type) + ".bin";
    info.partNumbers = {partNumber};
    return info;
}

// Only the ZV-ENET version varies. The three FC images stay at 1.40, so the enetVersion given in
// an FC row does not describe the image meant for that row's own module.
PackageDescription package(const std::string& enetVersion)
{
    PackageDescription description;
    description.components = {image(MODULE_TYPE_ZV_ENET, enetVersion, "TVX-E100-01"),
                              image(MODULE_TYPE_ZV_FC, "1.40", "TVX-F200-01"),
                              image(MODULE_TYPE_ZV_FC2, "1.40", "TVX-F300-01"),
                              image(MODULE_TYPE_ZV_FC3, "1.40", "TVX-F400-01")};
    return description;
}

// One row holds the module's state, then the run's settings, then the expected fields. Rows are
// filled by position, so a field added or moved here needs the same change in every row, and many
// neighbours are ints that would swap without a compile error.
struct UpgradeCase {
    const char* name;
    int enclosureType;
    int moduleType;
    const char* partNumber;
    const char* revision;
    const char* enetVersion; // the package's ZV-ENET image
    int presence;
    int checkpointValid;
    unsigned flags;
    bool isAdmin;
    int port; // 0 free, 1 held, 2 not chosen yet (-1)
    // Expected.
    int ok;
    int supported;
    int hasImage;
    int enclosureOk;
    // Also the expected value of both run-wide flags in the FC rows, since each row checks a
    // single module.
    bool generatedPort;
    // A 0 here does not lower ok: the row with the port in use expects portUsable 0 and still ok
    // 1.
    int portUsable;
    // Differs from checkpointValid only in the overridden row, where an invalid checkpoint goes in
    // as 0 and comes out as 1.
    int checkpointAfter;
};

TEST(CheckOkToUpgrade, DecidesFromEachCheck)
{
    const int L = ENCLOSURE_TYPE_LARGE;
    const int S = ENCLOSURE_TYPE_SMALL;
    const int E = MODULE_TYPE_ZV_ENET;
    const int F = MODULE_TYPE_ZV_FC;
    const int F2 = MODULE_TYPE_ZV_FC2;
    const int F3 = MODULE_TYPE_ZV_FC3;
    const unsigned O = FORCE_OVERRIDE_CHECKPOINT;
    // Neighbouring rows change one input to pin a limit. ENET image 1.15 is refused in a small
    // enclosure but accepted in a large one, and 1.20 is accepted in both sizes' terms of the
    // small limit. For the generated port, ZV-FC changes between 1.31 and 1.32 and ZV-FC2 between
    // 0.90 and 1.00, while ZV-FC3 has it at 0.50 already.
    const UpgradeCase cases[] = {
        {"all checks pass", L, E, "TVX-E100-01", "4.10", "4.20", 3, 1, 0, false, 0, 1, 1, 1, 1,
         false, 1, 1},
        {"part number unknown to the program", L, E, "TVX-NONE", "4.10", "4.20", 3, 1, 0, false, 0,
         0, 0, 0, 1, false, 1, 1},
        {"image lists another part", L, E, "TVX-E100-02", "4.10", "4.20", 3, 1, 0, false, 0, 0, 1,
         0, 1, false, 1, 1},
        {"small enclosure below 1.20", S, E, "TVX-E100-01", "1.10", "1.15", 3, 1, 0, false, 0, 0, 1,
         1, 0, false, 1, 1},
        {"large enclosure below 1.20", L, E, "TVX-E100-01", "1.10", "1.15", 3, 1, 0, false, 0, 1, 1,
         1, 1, false, 1, 1},
        {"small enclosure at 1.20", S, E, "TVX-E100-01", "1.10", "1.20", 3, 1, 0, false, 0, 1, 1, 1,
         1, false, 1, 1},
        {"checkpoint invalid", L, E, "TVX-E100-01", "4.10", "4.20", 3, 0, 0, false, 0, 0, 1, 1, 1,
         false, 1, 0},
        {"checkpoint invalid, overridden", L, E, "TVX-E100-01", "4.10", "4.20", 3, 0, O, false, 0,
         1, 1, 1, 1, false, 1, 1},
        {"ZV-FC 1.31 without admin rights", L, F, "TVX-F200-01", "1.31", "4.20", 3, 1, 0, false, 0,
         1, 1, 1, 1, false, 0, 1},
        {"ZV-FC 1.32, generated port free", L, F, "TVX-F200-01", "1.32", "4.20", 3, 1, 0, false, 0,
         1, 1, 1, 1, true, 1, 1},
        {"ZV-FC 1.32, generated port in use", L, F, "TVX-F200-01", "1.32", "4.20", 3, 1, 0, false,
         1, 1, 1, 1, 1, true, 0, 1},
        // Before the run's server draws its port there is none to test.
        {"ZV-FC 1.32, generated port not chosen yet", L, F, "TVX-F200-01", "1.32", "4.20", 3, 1, 0,
         false, 2, 1, 1, 1, 1, true, 1, 1},
        {"ZV-FC2 0.90", L, F2, "TVX-F300-01", "0.90", "4.20", 3, 1, 0, false, 0, 1, 1, 1, 1, false,
         0, 1},
        {"ZV-FC2 1.00", L, F2, "TVX-F300-01", "1.00", "4.20", 3, 1, 0, false, 0, 1, 1, 1, 1, true,
         1, 1},
        {"ZV-FC3 0.50", L, F3, "TVX-F400-01", "0.50", "4.20", 3, 1, 0, false, 0, 1, 1, 1, 1, true,
         1, 1},
    };
    // One log spans all rows, so the checks after the loop say that some row wrote a message, or
    // that no row did, but not which one.
    const CapturedLog log;
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Bay numbers start at 1 while the vector starts at 0, so bay 3 is found at bays[2].
        auto enclosure = makeEnclosure("ENC1", 8, {bay(3, c.moduleType, c.presence)});
        enclosure->enclosureType = c.enclosureType;
        BayInfo_t& b = *enclosure->bays[2];
        b.powerState = 2;
        b.operationalStatus = 2;
        b.moduleInfoAvailable = 1;
        b.partNumber = c.partNumber;
        b.firmwareRevision = c.revision;
        b.firmwareVersion = std::string(c.revision) + " 1";
        b.checkpointValid = c.checkpointValid;
        // Lives until the end of the row, so in the rows with port 1 the port is still taken while
        // CheckOkToUpgrade runs.
        const HeldPort held;
        // Made anew for each row because the check only lets a module clear all or set some. A
        // single FC module without generated port support turns them from true and false into
        // false and false, and one with support into true and true.
        bool all = true;
        bool some = false;
        const int port = c.port == 1 ? held.port() : c.port == 2 ? -1 : HeldPort::freePort();
        UpgradeCheckContext checks{c.isAdmin, port, all, some};
        // The call answers 0 even for a refused module, as in the row with an unknown part number,
        // so callers have to look at okToUpgrade for the verdict.
        EXPECT_EQ(CheckOkToUpgrade(*enclosure, b, package(c.enetVersion), checks, c.flags), 0);
        EXPECT_EQ(b.okToUpgrade, c.ok);
        EXPECT_EQ(b.applicationSupportsModule, c.supported);
        EXPECT_EQ(b.packageSupportsModule, c.hasImage);
        EXPECT_EQ(b.firmwareSupportedInEnclosure, c.enclosureOk);
        EXPECT_EQ(b.generatedFtpPortSupported, c.generatedPort);
        EXPECT_EQ(b.ftpPortUsable, c.portUsable);
        EXPECT_EQ(b.checkpointValid, c.checkpointAfter);
        // Only FC modules take part in the two flags. Any other type must leave them at their
        // starting values, or an ENET module would change the answer for the FC modules of the
        // same run.
        if (isFcModuleType(c.moduleType)) {
            EXPECT_EQ(all, c.generatedPort);
            EXPECT_EQ(some, c.generatedPort);
        } else {
            EXPECT_TRUE(all);
            EXPECT_FALSE(some);
        }
    }
    EXPECT_TRUE(log.contains("F/W Revisions < 1.20 cannot be installed on Enet modules in a "
                             "tolk-s enclosure"));
    EXPECT_TRUE(log.contains("FTP server is running"));
    // Port -1 means that none has been drawn yet, so the check must not attempt to bind it.
    EXPECT_FALSE(log.contains("could not bind to port -1"));
    EXPECT_FALSE(log.contains("check_ftp_inUse failed"));
}

// With presence 2 the check ends early with result 0 and the text "Module not present". The 1 set
// beforehand survives, so okToUpgrade is only a fresh verdict for a module that could be reached.
TEST(CheckOkToUpgrade, InaccessibleModuleKeepsItsDecision)
{
    const CapturedLog log;
    auto enclosure = makeEnclosure("ENC1", 8, {bay(1, MODULE_TYPE_ZV_ENET, 2)});
    BayInfo_t& b = *enclosure->bays[0];
    b.okToUpgrade = 1;
    bool all = true;
    bool some = false;
    UpgradeCheckContext checks{false, 0, all, some};
    EXPECT_EQ(CheckOkToUpgrade(*enclosure, b, package("4.20"), checks, 0), 0);
    EXPECT_EQ(b.okToUpgrade, 1);
    EXPECT_EQ(b.resultText.get(), "Module not present");
}

// The module has a known part number and a valid checkpoint, but the package holds just a ZV-FC
// image. This is the case where CheckOkToUpgrade itself answers 1, in addition to clearing
// okToUpgrade.
TEST(CheckOkToUpgrade, PackageWithoutEnetImageFailsTheRun)
{
    const CapturedLog log;
    auto enclosure = makeEnclosure("ENC1", 8, {bay(1)});
    BayInfo_t& b = *enclosure->bays[0];
    b.powerState = 2;
    b.operationalStatus = 2;
    b.moduleInfoAvailable = 1;
    b.partNumber = "TVX-E100-01";
    b.checkpointValid = 1;
    PackageDescription fcOnly;
    fcOnly.components = {image(MODULE_TYPE_ZV_FC, "1.40", "TVX-F200-01")};
    bool all = true;
    bool some = false;
    UpgradeCheckContext checks{false, 0, all, some};
    EXPECT_EQ(CheckOkToUpgrade(*enclosure, b, fcOnly, checks, 0), 1);
    EXPECT_EQ(b.okToUpgrade, 0);
    EXPECT_TRUE(log.contains("This firmware package does not support the module type 0"));
}

// Gives a module the same values as the row "all checks pass", so that okToUpgrade becomes 1
// whenever the module is really checked against package("4.20").
void makeCheckable(BayInfo_t& b)
{
    b.powerState = 2;
    b.operationalStatus = 2;
    b.moduleInfoAvailable = 1;
    b.partNumber = "TVX-E100-01";
    b.firmwareRevision = "4.10";
    b.firmwareVersion = "4.10 1";
    b.checkpointValid = 1;
}

TEST(CheckModulesForFwUpdate, ChecksTheSelectionOfTheFirstEnclosureOnly)
{
    const CapturedLog log;
    TavuContext context;
    context.enclosures.push_back(makeEnclosure("ENC1", 8, {bay(1), bay(2)}));
    context.enclosures.push_back(makeEnclosure("ENC2", 8, {bay(1)}));
    for (auto& enclosure : context.enclosures) {
        for (auto& b : enclosure->bays) {
            if (b != nullptr) {
                makeCheckable(*b);
                b->okToUpgrade = 7; // marks a module that was not checked
            }
        }
    }
    // The name enc1 matches ENC1 despite its case, and only bay 2 loses its marker. ENC2:1 is
    // selected too but keeps 7, because multiEnclosure is not set yet.
    EXPECT_EQ(checkModulesForFwUpdate({"enc1:2", "ENC2:1"}, package("4.20"), context, 0), 0);
    EXPECT_EQ(context.enclosures[0]->bays[0]->okToUpgrade, 7);
    EXPECT_EQ(context.enclosures[0]->bays[1]->okToUpgrade, 1);
    EXPECT_EQ(context.enclosures[1]->bays[0]->okToUpgrade, 7);

    context.multiEnclosure = true;
    // An empty selection stands for all modules, and with multiEnclosure set that includes the
    // second enclosure. Both modules tested below still held 7 from the first call, so a 1 proves
    // that this call reached them.
    EXPECT_EQ(checkModulesForFwUpdate({}, package("4.20"), context, FORCE_OVERRIDE_CHECKPOINT), 0);
    EXPECT_EQ(context.enclosures[0]->bays[0]->okToUpgrade, 1);
    EXPECT_EQ(context.enclosures[1]->bays[0]->okToUpgrade, 1);
    EXPECT_TRUE(log.contains("WARNING: Checkpoint validation is disabled. This could result in an "
                             "old configuration being activated."));
}

TEST(CheckModuleUpgradable, RefusesBadBaysAndMissingSessions)
{
    const CapturedLog log;
    auto enclosure = makeEnclosure("ENC1", 8, {bay(1)});
    auto detached = makeEnclosure("ENC2", 8, {bay(1)}, false);
    bool all = true;
    bool some = false;
    UpgradeCheckContext checks{false, 0, all, some};
    // Bays 0 and 9 lie just outside the range 1 to 8 and give 4. Bay 2 is within the range but
    // holds no module, and gives 133 like the enclosure made without a session.
    EXPECT_EQ(checkModuleUpgradable(*enclosure, 0, package("4.20"), checks, 0), 4);
    EXPECT_EQ(checkModuleUpgradable(*enclosure, 9, package("4.20"), checks, 0), 4);
    EXPECT_EQ(checkModuleUpgradable(*detached, 1, package("4.20"), checks, 0), 133);
    EXPECT_EQ(checkModuleUpgradable(*enclosure, 2, package("4.20"), checks, 0), 133);
}

} // namespace
