// The enclosure model of the other scenarios: a small enclosure outside a
// domain, a domain of two enclosures, a small enclosure whose bays hold what
// the inventory must not trip over, and a rack manager. Each suite runs in
// the lab of its own scenario.
#include "../../moduleaccess/FarmControl.h"
#include "Enclosure/BayAddressing.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleInformation.h"
#include "EnclosureLab.h"
#include "LocalIp.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ModuleCommands.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tavu::test {
namespace {

// Counts the SSH logins the simulator journalled for one module address. Zero shows that the
// program never signed in to that module, which the bay record alone could not prove.
std::size_t sshLogins(const std::string& address)
{
    return farmSshEvents(address, {{"event", "login"}}).size();
}

// --- enclosure4-standalone ---------------------------------------------------

class Standalone : public EnclosureLabTest {};

TEST_F(Standalone, SmallEnclosureOutsideADomain)
{
    auto enclosure = inventory();
    EXPECT_EQ(enclosure->serialNumber, "SIM10SML");
    EXPECT_EQ(enclosure->enclosureType, ENCLOSURE_TYPE_SMALL);
    EXPECT_EQ(enclosure->bayCount, 4);
    EXPECT_EQ(enclosure->zvMode, 0);
    for (const int bayNumber : {1, 2}) {
        SCOPED_TRACE(bayNumber);
        // Bay numbers start at 1 and the array at 0, so bay 1 is bays[0] and bay 2 is bays[1].
        const BayInfo_t& bay = *enclosure->bays[static_cast<std::size_t>(bayNumber - 1)];
        EXPECT_EQ(bay.moduleType, MODULE_TYPE_ZV_ENET);
        EXPECT_EQ(bay.firmwareRevision, "3.70");
        EXPECT_EQ(bay.zvmMode, ZVM_MODE_UNINTEGRATED);
        EXPECT_EQ(bay.checkpointValid, 1); // not asked outside a domain
        EXPECT_EQ(bay.ipv6AddressKind, BAY_ADDRESS_IPV4);
        EXPECT_EQ(bay.moduleInfoAvailable, 1);
    }
    EXPECT_EQ(enclosure->bays[2]->moduleType, MODULE_TYPE_ZV_FC);
    EXPECT_EQ(enclosure->bays[2]->firmwareVersion, "1.03 1.02");
    const BayInfo_t& empty = *enclosure->bays[3];
    EXPECT_EQ(empty.presence, 2);
    EXPECT_EQ(empty.resultText.get(), "ABSENT");
    EXPECT_EQ(empty.moduleInfoAvailable, 0);
    // The array has more slots than bayCount: index 4 would be bay 5 of a 4-bay enclosure and
    // holds a null pointer. Code that walks the slots has to test each pointer before using it.
    EXPECT_EQ(enclosure->bays[4], nullptr); // beyond the enclosure's bays

    // No module in the primary role: the first Ethernet module is chosen.
    std::string address = "unchanged";
    // The failure code goes with an untouched output string, which is why the string starts with a
    // marker text. The two indexes are set all the same: 0 and 1 stand for bays 1 and 2, the
    // Ethernet modules checked above.
    EXPECT_EQ(getPrimaryZvmAddress(*enclosure, address), 235);
    EXPECT_EQ(address, "unchanged");
    EXPECT_EQ(enclosure->primaryModuleIndex, 0);
    EXPECT_EQ(enclosure->backupModuleIndex, 1);
    // An enclosure outside a domain gives 86. That is distinct from the 84 which the next suite
    // expects for a domain enclosure without the primary module.
    EXPECT_EQ(checkImportedPrimaryEnclosure(*enclosure), 86);
}

// --- domain2-enclosures ------------------------------------------------------

class TwoEnclosures : public EnclosureLabTest {};

TEST_F(TwoEnclosures, LookupsAcrossTheDomain)
{
    OwnedEnclosureList enclosures;
    enclosures.push_back(inventory("127.0.10.2"));
    enclosures.push_back(inventory("127.0.20.2"));
    EXPECT_EQ(enclosures[0]->serialNumber, "SIM10ENC");
    EXPECT_EQ(enclosures[1]->serialNumber, "SIM20ENC");
    // The serial number matches whatever its letter case. The result is compared by address: it
    // points at the list's own record, so it must not outlive the list.
    EXPECT_EQ(findEnclosureBySerial(enclosures, "sim20enc"), enclosures[1].get());
    // A module id is the serial number, a colon and the bay number counted from 1. "SIM20ENC:3"
    // therefore leads to bays[2] of the second enclosure.
    const BayInfo_t* fc3 = findBayByModuleId("SIM20ENC:3", enclosures);
    ASSERT_NE(fc3, nullptr);
    EXPECT_EQ(fc3->moduleType, MODULE_TYPE_ZV_FC3);
    EXPECT_EQ(fc3->firmwareVersion, "1.03 1.05");
    EXPECT_EQ(enclosures[1]->bays[0]->moduleAddress, "127.0.20.11");

    std::string address;
    EXPECT_EQ(getPrimaryZvmAddress(*enclosures[0], address), 0);
    EXPECT_EQ(address, "127.0.10.11");
    EXPECT_EQ(enclosures[0]->primaryModuleIndex, 0);
    EXPECT_EQ(enclosures[0]->backupModuleIndex, 1);
    EXPECT_EQ(checkImportedPrimaryEnclosure(*enclosures[0]), 0);
    // The second enclosure holds no module in the primary role.
    EXPECT_EQ(checkImportedPrimaryEnclosure(*enclosures[1]), 84);
    EXPECT_EQ(getPrimaryZvmAddress(*enclosures[1], address), 235);
}

// --- enclosure4-faults -------------------------------------------------------

// Listens on [::1]:443 while it lives, as a module's IPv6 address would.
class Ipv6Listener {
public:
    // Nothing is thrown or asserted here. A failure at any step only leaves ok_ false, so a test
    // has to check ok() before it relies on the listener. Port 443 is a privileged port on Linux
    // by default, so the bind depends on the rights of the test process.
    Ipv6Listener()
    {
        fd_ = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        (void)::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(443);
        address.sin6_addr = in6addr_loopback;
        // The && chain stops at the first failure, so no bind is tried on a descriptor of -1. No
        // accept is needed: the kernel completes connections into the backlog of 8, which is
        // enough for a peer that only tries to connect.
        ok_ = fd_ >= 0 &&
              ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(fd_, 8) == 0;
    }
    ~Ipv6Listener()
    {
        // The descriptor is closed even when bind or listen failed, since only a failed socket
        // call leaves it negative.
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time, so copying is ruled out.
    Ipv6Listener(const Ipv6Listener&) = delete;
    Ipv6Listener& operator=(const Ipv6Listener&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

// The fault that takeAway sets lives in the simulator and not in the fixture. A test that takes a
// module away has to call bringBack itself, or the module stays silent for the tests that run
// after it in the same lab.
class Faults : public EnclosureLabTest {
protected:
    // Restarts the module and keeps it away: its IPv4 address answers
    // nothing until it is brought back.
    static void takeAway(const std::string& address, const char* password)
    {
        // The fault is set before the restart is ordered, so the module already has it when it
        // goes down.
        control(
            {{"command", "moduleFault"}, {"kind", "stayDown"}, {"address", address}, {"count", 1}});
        TavuSsh ssh;
        // ASSERT_EQ and FAIL leave by a plain return, so this helper has to keep its void return
        // type.
        ASSERT_EQ(ssh.createSession(address, cliModuleUser, SecureBuffer(password)), 0);
        ASSERT_EQ(fw_exec_restartSystem(ssh), 0);
        // The restart does not take effect at once, so the address is probed until it stops
        // answering. 100 rounds with 50 ms of sleep give it about 5 seconds, plus the time of the
        // probes.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (getLocalIpAddress(enetProbePort, address) != 0) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FAIL() << address << " is still there";
    }
    // There is no wait loop here, unlike in takeAway: a caller that needs the module at once has
    // to probe for it.
    static void bringBack(const std::string& address)
    {
        control({{"command", "moduleBack"}, {"address", address}});
    }
};

TEST_F(Faults, EveryBayIsAccountedFor)
{
    auto enclosure = inventory();
    EXPECT_EQ(enclosure->serialNumber, "SIM30FLT");
    EXPECT_EQ(enclosure->bayCount, 4);

    // Firmware 1.10 cannot report update progress: read anyway.
    const BayInfo_t& old = *enclosure->bays[0];
    EXPECT_EQ(old.firmwareRevision, "1.10");
    EXPECT_EQ(old.moduleInfoAvailable, 1);
    EXPECT_EQ(old.resultText.get(), "");
    EXPECT_TRUE(logged("Unable to get current fwupdate progress. Continuing anyway. Current fw "
                       "version: 1.10"));

    // Switched off: known, not read, and shown by its presence.
    const BayInfo_t& off = *enclosure->bays[1];
    EXPECT_EQ(off.powerState, 3);
    EXPECT_EQ(off.resultText.get(), "PRESENT");
    EXPECT_EQ(off.moduleInfoAvailable, 0);
    // Bay 2 has the address ending in 12. The absence of a login shows that the module was left
    // alone, not that an attempt to read it failed.
    EXPECT_EQ(sshLogins("127.0.10.12"), 0U);

    const BayInfo_t& empty = *enclosure->bays[2];
    EXPECT_EQ(empty.resultText.get(), "ABSENT");
    EXPECT_EQ(empty.moduleInfoAvailable, 0);

    // A model the program does not know is listed but never read.
    const BayInfo_t& unknown = *enclosure->bays[3];
    EXPECT_EQ(unknown.partNumber, "XX-UNKNOWN-1");
    EXPECT_EQ(unknown.moduleType, MODULE_TYPE_NONE);
    EXPECT_EQ(unknown.firmwareVersion, "");
    EXPECT_EQ(sshLogins("127.0.10.14"), 0U);
    // The fresh record carries nothing but the part number, so the verdict rests on that alone and
    // the inventory's own record is not altered.
    BayInfo_t copy;
    copy.partNumber = unknown.partNumber;
    checkModuleSupported(copy);
    EXPECT_EQ(copy.applicationSupportsModule, 0);
}

TEST_F(Faults, DegradedModuleIsReadButNotAccessibleUnlessForced)
{
    setState("/enclosures/0/modules/0/operationalStatus", "OP_STATUS_DEGRADED");
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    // The record keeps the status it was read with. The simulator can therefore go back to OK
    // right away, before the null check that may end the test, and the checks below still see a
    // degraded module.
    BayInfo_t* bay = fillBayInfo(*enclosure, 1, false);
    setState("/enclosures/0/modules/0/operationalStatus", "OP_STATUS_OK");
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(bay->firmwareRevision, "1.10");
    EXPECT_FALSE(checkModuleAccessible(bay, 0));
    // The text belongs to the refused call above, so it is checked before the forced call is made.
    EXPECT_EQ(bay->resultText.get(), "Module not operational");
    EXPECT_TRUE(checkModuleAccessible(bay, updateFlagForceHealth));
}

TEST_F(Faults, AddressChosenByReachability)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    takeAway("127.0.10.11", "modpass1");

    // The IPv4 address is silent, the IPv6 one answers.
    {
        const Ipv6Listener listener;
        ASSERT_TRUE(listener.ok());
        BayInfo_t bay;
        initBayInfo(bay, 1);
        EXPECT_EQ(getBayAddressAndCredentials(*enclosure, bay), 0);
        EXPECT_EQ(bay.moduleAddress, "::1");
        EXPECT_EQ(bay.ipv6AddressKind, 4);
        EXPECT_TRUE(logged("Bay 1 IP Address is ::1 and type is SLAAC2"));
        // This second enclosure is never identified, so its bay count and its one bay are filled
        // in by hand. The answer then hangs on the address kind found above.
        OwnedEnclosureList list;
        list.push_back(openEnclosure());
        list[0]->bayCount = 4;
        list[0]->bays[0] = std::make_unique<BayInfo_t>();
        list[0]->bays[0]->ipv6AddressKind = bay.ipv6AddressKind;
        EXPECT_TRUE(isIpv6InUse(list));
    }

    // Nothing answers: no failure, the IPv4 address stays, and the module is
    // shown unreachable without any retry.
    clock_->take();
    BayInfo_t bay;
    initBayInfo(bay, 1);
    bay.moduleType = MODULE_TYPE_ZV_ENET;
    // An unreachable module still gives 0. Callers have to look at ipv6AddressKind, because the
    // failure itself shows only when fillEnetTrayInfo tries to open a session.
    EXPECT_EQ(getBayAddressAndCredentials(*enclosure, bay), 0);
    EXPECT_EQ(bay.moduleAddress, "127.0.10.11");
    EXPECT_EQ(bay.ipv6AddressKind, BAY_ADDRESS_NOT_REACHABLE);
    EXPECT_TRUE(logged("Bay 1 IP Address is 127.0.10.11 and type is Not Reachable"));
    EXPECT_NE(fillEnetTrayInfo(*enclosure, bay, false), 0);
    EXPECT_EQ(bay.resultText.get(), "Unable to setup command session");
    EXPECT_EQ(countOf(clock_->take(), bayAddressRetryDelayMs), 0U);

    // Read again once its IPv6 address answers, the same record finds it.
    {
        // The second listener binds the port that the first one gave up at the end of its scope.
        // The record still holds the IPv4 address and the unreachable mark, and both have to be
        // replaced.
        const Ipv6Listener listener;
        ASSERT_TRUE(listener.ok());
        EXPECT_EQ(getBayAddressAndCredentials(*enclosure, bay), 0);
        EXPECT_EQ(bay.moduleAddress, "::1");
        EXPECT_EQ(bay.ipv6AddressKind, 4);
    }
    bringBack("127.0.10.11");
}

// --- rackmanager -----------------------------------------------------------------

class RackManager : public EnclosureLabTest {};

TEST_F(RackManager, ItsOwnBaysAndNoDomainModule)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    EXPECT_EQ(enclosure->enclosureType, ENCLOSURE_TYPE_RACK_MANAGER);
    EXPECT_EQ(enclosure->bayCount, 2);
    EXPECT_EQ(enclosure->bwSession->endpointKind.load(), BW_ENDPOINT_HELMSOR);
    EXPECT_TRUE(checkEnclosurePartNumber(*enclosure));
    // Its firmware (1.00) is not checked.
    EXPECT_EQ(validateBwVersion(enclosure->bwSession.get()), 0);
    EXPECT_EQ(fillEnclosureTrayInfo(*enclosure, false), 0);
    const BayInfo_t& rack = *enclosure->bays[0];
    EXPECT_EQ(rack.moduleType, MODULE_TYPE_ZV_RACK);
    EXPECT_EQ(rack.firmwareRevision, "4.45");
    EXPECT_FALSE(rack.createDomain);
    EXPECT_EQ(rack.moduleInfoAvailable, 1);
    EXPECT_EQ(enclosure->bays[1]->resultText.get(), "ABSENT");

    std::string address;
    // Success brings the Bayward's own address here, not that of a module. Both indexes stay at
    // -1, so a caller must test them before using them to reach into bays.
    EXPECT_EQ(getPrimaryZvmAddress(*enclosure, address), 0);
    EXPECT_EQ(address, kActiveBayward);
    EXPECT_EQ(enclosure->primaryModuleIndex, -1);
    EXPECT_EQ(enclosure->backupModuleIndex, -1);
}

} // namespace
} // namespace tavu::test
