/*
 * Names modules, finds them again and tells which port manages them. Lookups take either the
 * owning or the borrowed enclosure list; both overloads share one template, so they cannot drift
 * apart. The pointers handed out are borrowed from the enclosure records and last no longer than
 * those do. The port functions likewise feed two kinds of record into one rule.
 */
#include "Enclosure/ModuleIdentity.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureLookup.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TavuLog.h"
#include "TavuErrors.h"

namespace {

constexpr int sshPort = 22;
constexpr int ftpPort = 21;
constexpr int httpsPort = 443;
// ZV-FC firmware from this version is managed over SSH instead of FTP.
constexpr double fcSshFirmware = 2.0;

// Splits "SERIAL:BAY" at the colon and looks up the enclosure before the bay. Each part that leads
// nowhere gives null.
template <typename List>
BayInfo_t* bayByModuleId(const std::string& moduleId, const List& enclosures)
{
    StringTokenizer tokens(":", moduleId);
    if (tokens.countTokens() == 0) {
        return nullptr;
    }
    EnclosureInfo_t* enclosure = findEnclosureBySerial(enclosures, tokens.tokenAt(0));
    if (enclosure == nullptr) {
        return nullptr;
    }
    const unsigned long bayNumber = toUnsigned(tokens.tokenAt(1));
    // The range is tested on the unsigned long, before the cast: 4294967297 would otherwise
    // typically narrow to 1 and name a real bay.
    if (bayNumber == 0 || bayNumber > static_cast<unsigned long>(maxInterconnectBays)) {
        return nullptr;
    }
    return bayByNumber(*enclosure, static_cast<int>(bayNumber));
}

template <typename List> EnclosureInfo_t* firstPrimary(const List& enclosures)
{
    for (const auto& enclosure : enclosures) {
        if (enclosure != nullptr && enclosure->primary) {
            // `&*` gives a plain pointer from both a shared_ptr and a raw pointer, which lets one
            // template serve both lists.
            return &*enclosure;
        }
    }
    return nullptr;
}

int portRule(int type, const std::string& firmwareVersion, const std::string& partNumber, int& port)
{
    if (isEnetModuleType(type)) {
        port = sshPort;
    } else if (isZvFc(type)) {
        // A ZV-FC on "1.40" gets 21 and one on "2.00" gets 22; the boundary itself belongs to SSH.
        port = toDouble(firmwareVersion) >= fcSshFirmware ? sshPort : ftpPort;
    } else if (isFc2OrFc3ModuleType(type)) {
        port = httpsPort;
    } else {
        TAVU_LOG("Unsupported part number %s ", partNumber.c_str());
        return TAVU_MODULES_NOT_SUPPORTED;
    }
    return 0;
}

} // namespace

std::string makeModuleId(const std::string& serialNumber, int bayNumber)
{
    // Refusing bad parts here keeps out names that could not be resolved again: "ABC" and 3 give
    // "ABC:3", "ABC" and 0 give an empty text.
    if (serialNumber.empty() || bayNumber < 1 || bayNumber > maxInterconnectBays) {
        return {};
    }
    return serialNumber + ":" + toString(bayNumber);
}

BayInfo_t* findBayByModuleId(const std::string& moduleId, const OwnedEnclosureList& enclosures)
{
    return bayByModuleId(moduleId, enclosures);
}

BayInfo_t* findBayByModuleId(const std::string& moduleId, const EnclosureList& enclosures)
{
    return bayByModuleId(moduleId, enclosures);
}

EnclosureInfo_t* getPrimaryEnclosure(const OwnedEnclosureList& enclosures)
{
    return firstPrimary(enclosures);
}

EnclosureInfo_t* getPrimaryEnclosure(const EnclosureList& enclosures)
{
    return firstPrimary(enclosures);
}

bool isModulePresent(const BayInfo_t* bay)
{
    if (bay == nullptr) {
        TAVU_LOG("%s is null!!\n", "bay");
        return false;
    }
    return bay->presence == 3;
}

int getModulePortNumber(const ModuleInfo& module, int& port)
{
    return portRule(module.moduleType, module.currentFirmware.version, module.partNumber, port);
}

int getBayPortNumber(const BayInfo_t& bay, int& port)
{
    return portRule(bay.moduleType, bay.firmwareVersion, bay.partNumber, port);
}

void clearModuleResults(const EnclosureList& enclosures, int type)
{
    for (EnclosureInfo_t* enclosure : enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        // What writeBays returns lives to the end of this pass, so it covers the whole bay loop
        // and is released before the next enclosure's is taken.
        const auto hold = writeBays(*enclosure);
        for (int bayNumber = 1; bayNumber <= enclosure->bayCount; ++bayNumber) {
            BayInfo_t* bay = bayByNumber(*enclosure, bayNumber);
            // Only an image that waits for the operator's activation: an
            // update that failed stays failed; clearing it would report an
            // update that never reached the module as a success.
            if (bay != nullptr && bay->moduleType == type && bay->updateContext != nullptr &&
                bay->imageApplied) {
                bay->updateContext->result = 0;
            }
        }
    }
}
