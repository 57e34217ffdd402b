#include "PairArchiveDecider.h"

#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/HeldArchives.h"
#include "Enclosure/ZvmConfigRepair.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "ModuleAccess/TavuSftp.h"
#include "ModuleAccess/TavuSsh.h"
#include "TavuErrors.h"
#include "TavuLog.h"

namespace {

constexpr int propertyFirmwareVersion = 1;
constexpr int propertyIntendedVersion = 3;

int readVersions(const BayInfo_t& bay, NextBootReading& reading)
{
    TavuSsh ssh;
    if (ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword) != 0) {
        reading.unread = "the module could not be reached";
        return TAVU_NO_SSH_SESSION;
    }
    std::string shown;
    int result = fw_get_cli_property(ssh, propertyFirmwareVersion, shown);
    if (result == 0 && !versionOf(shown).empty()) {
        reading.runs = versionOf(shown);
        result = fw_get_cli_property(ssh, propertyIntendedVersion, shown);
        if (result == 0 && !versionOf(shown).empty()) {
            reading.bootsNext = versionOf(shown);
        } else {
            reading.unread = "the firmware its next reset boots could not be read";
        }
    } else {
        reading.unread = "the firmware it runs could not be read";
    }
    (void)ssh.closeSession();
    return reading.read() ? 0 : (result != 0 ? result : 1);
}

// The version of a kept copy's name ("zvmConfig-" version "-" ...), empty
// when `path` is none.
std::string keptNameVersion(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string prefix = keptArchivePrefix;
    if (name.rfind(prefix, 0) != 0) {
        return std::string();
    }
    const std::string rest = name.substr(prefix.size());
    return rest.substr(0, rest.find('-'));
}

// Whether it has an active archive, and the copy it keeps that is held
// aside for a restart (the first, as the kept-copy lookup takes the first
// kept name). 0, or 1 with nothing filled.
int readActiveAndHeld(TavuSftp& sftp, NextBootReading& reading)
{
    std::vector<std::string> names;
    if (sftp.lookUpFile(zvmConfigArchivePath, reading.activeStands) != 0 ||
        sftp.listNamesStarting(names, zvmArchivesDirectory, heldArchivePrefix) != 0) {
        return 1;
    }
    for (const std::string& name : names) {
        std::string origin;
        std::string version;
        if (heldArchiveOrigin(name, origin, version) && !keptNameVersion(origin).empty()) {
            reading.heldKeptPath = zvmArchivesDirectory + name;
            reading.heldKeptVersion = keptNameVersion(origin);
            break;
        }
    }
    return 0;
}

} // namespace

std::string versionOf(const std::string& shown)
{
    return shown.substr(0, shown.find(' '));
}

int readNextBoot(const BayInfo_t& bay, const std::string& serial, NextBootReading& reading)
{
    reading = NextBootReading{};
    if (const int result = readVersions(bay, reading); result != 0) {
        TAVU_LOG("%s: %s", bay.moduleAddress.c_str(), reading.unread.c_str());
        return result;
    }
    return readNextBootArchives(bay, serial, reading);
}

int readNextBootArchives(const BayInfo_t& bay, const std::string& serial,
                         NextBootReading& reading)
{
    std::string version;
    std::string keptSerial;
    std::string third;
    const int looked = getRollbackConfigFileName(bay, version, keptSerial, third);
    if (looked != 0 && looked != TavuSftp::nothingMatched) {
        reading.unread = "its kept configuration copies could not be listed";
        TAVU_LOG("%s: %s", bay.moduleAddress.c_str(), reading.unread.c_str());
        return looked;
    }
    reading.keptVersion = version;
    reading.keptSerial = keptSerial;
    reading.keptThird = third;
    reading.activeIsKept = !version.empty() && activeIsKeptCopy(bay, version, serial);
    ModuleSftpSession session;
    if (const int result = session.open(bay.moduleAddress, bay.modulePassword);
        result != 0 || session->lookUpFile(asideArchivePath, reading.asideStands) != 0 ||
        readActiveAndHeld(session.sftp(), reading) != 0) {
        reading.unread = "whether it keeps an archive set aside could not be read";
        TAVU_LOG("%s: %s", bay.moduleAddress.c_str(), reading.unread.c_str());
        return result != 0 ? result : 1;
    }
    TAVU_LOG("%s runs %s, boots %s at its next reset, keeps a copy for %s%s",
             bay.moduleAddress.c_str(), reading.runs.c_str(), reading.bootsNext.c_str(),
             version.empty() ? "no firmware" : version.c_str(),
             reading.activeIsKept ? ", active" : "");
    return 0;
}

int readNextBootVersions(const BayInfo_t& bay, NextBootReading& reading)
{
    reading = NextBootReading{};
    const int result = readVersions(bay, reading);
    if (result != 0) {
        TAVU_LOG("%s: %s", bay.moduleAddress.c_str(), reading.unread.c_str());
    }
    return result;
}

int readNextBootVersions(const std::string& address, const SecureBuffer& password,
                         NextBootReading& reading)
{
    BayInfo_t reach;
    reach.moduleAddress = address;
    reach.modulePassword.assign(password.c_str());
    return readNextBootVersions(reach, reading);
}

namespace {

PairArchiveMove atStart(const NextBootReading& reading)
{
    if (reading.read() && !reading.imageInPlace() && reading.activeIsKept &&
        reading.keptVersion != reading.bootsNext && reading.asideStands) {
        return PairArchiveMove::putAsideBack;
    }
    if (!reading.imageInPlace() || !(reading.bootsNext < reading.runs) ||
        reading.keptVersion != reading.bootsNext || reading.activeIsKept) {
        return PairArchiveMove::none;
    }
    return PairArchiveMove::makeKeptActive;
}

// Its copy was made active for its restart into the copy's firmware.
PairArchiveMove afterKeptRestart(const NextBootReading& reading, const PairRunFacts& facts)
{
    if (facts.restartVerified) {
        return PairArchiveMove::dropAside;
    }
    // A restart answered, or refused, and not taken leaves the image in
    // place for the next reset, which boots it on the copy.
    if (reading.read() && reading.runs == facts.ranBefore && !reading.imageInPlace()) {
        return PairArchiveMove::putAsideBack;
    }
    return PairArchiveMove::none;
}

// The lower module of a rollback whose archive the run restored, at an
// exit: the restored archive serves only an image its next reset boots.
PairArchiveMove restoredAtExit(const NextBootReading& reading, const PairRunFacts& facts)
{
    if (!facts.imageApplied) {
        return PairArchiveMove::putAsideBack;
    }
    // The versions decide, whatever else of it could be read.
    if (reading.bootsNext.empty() || reading.bootsNext != reading.runs) {
        return PairArchiveMove::none;
    }
    return PairArchiveMove::putAsideBack;
}

// Its archives were held aside for its restart into facts.heldFor.
PairArchiveMove afterHeldRestart(const NextBootReading& reading, const PairRunFacts& facts)
{
    // Not restarted, or not shown to be: its next reset boots the older
    // image, which takes the restored configuration from its partner.
    if (facts.shownStaged && (!reading.read() || reading.imageInPlace())) {
        return PairArchiveMove::none;
    }
    // A restart answered is not a restart taken.
    if (!facts.restartVerified && reading.read() && reading.imageInPlace() &&
        reading.bootsNext == facts.heldFor) {
        return PairArchiveMove::none;
    }
    if (facts.restartVerified || (!facts.shownRuns.empty() && facts.shownRuns == facts.heldFor)) {
        return PairArchiveMove::dropHeld;
    }
    // Back on the firmware it ran, or not read: what it boots next is not
    // shown to be the older firmware.
    return PairArchiveMove::putHeldBack;
}

} // namespace

PairArchiveMove decidePairArchives(const NextBootReading& reading, const PairRunFacts& facts)
{
    using Did = PairRunFacts::Did;
    using Moment = PairRunFacts::Moment;
    if (facts.moment == Moment::start) {
        return atStart(reading);
    }
    if (facts.did == Did::archivesHeld) {
        return afterHeldRestart(reading, facts);
    }
    if (facts.did == Did::keptMadeActive) {
        return facts.moment == Moment::restartEnded ? afterKeptRestart(reading, facts)
                                                    : restoredAtExit(reading, facts);
    }
    if (facts.moment != Moment::exit) {
        return PairArchiveMove::none;
    }
    if (reading.imageInPlace() && !reading.activeStands &&
        reading.heldKeptVersion == reading.bootsNext) {
        return PairArchiveMove::copyHeldKeptActive;
    }
    // A reset of its own, not the run's restart, booted the image it had in
    // place: its copy kept for that firmware is the archive for it.
    if (reading.read() && !reading.imageInPlace() && !facts.ranBefore.empty() &&
        reading.runs != facts.ranBefore && reading.keptVersion == reading.runs &&
        !reading.activeIsKept) {
        return PairArchiveMove::makeKeptActive;
    }
    // The start's rule for an older image in place: an end that leaves it
    // staged over another archive (its module not restarted) settles it
    // before the reset that boots it rather than at the next run's start.
    if (atStart(reading) == PairArchiveMove::makeKeptActive) {
        return PairArchiveMove::makeKeptActive;
    }
    return PairArchiveMove::none;
}

std::string unreadNotice(const BayInfo_t& bay, const NextBootReading& reading)
{
    return "WARNING: The module " + bay.moduleAddress +
           " could not say which firmware its next reset boots (" + reading.unread +
           "): its configuration archives are left as they are.";
}
