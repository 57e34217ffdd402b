/*
 * Tells whether the ZVM has configured the modules that it can configure, enclosure by enclosure.
 * checkZvmConfigSync finds the primary enclosure and hands each enclosure to getModuleConfigState,
 * which reads the bays again and asks for a module's configured state and, failing that, its
 * firmware compatibility with the primary ZVM. The first nonzero result ends the whole scan, so 0
 * means that no examined module is still waiting to be configured.
 */
#include "ZvmConfigSync.h"

#include "Enclosure/BayRefresh.h"
#include "Enclosure/Checkpoints.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "EngineLog.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>
#include <string>

namespace {

constexpr int resultConfigNotInSync = 99;

// What a wait on the domain can learn from the module at all.
bool configStateExaminable(const BayInfo_t* bay)
{
    // The null test must come first, as the other tests read the bay. A bay that fails here is
    // skipped, not counted as out of sync.
    return bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn &&
           isEnetModuleType(bay->moduleType) && bay->moduleInfoAvailable == 1;
}

} // namespace

int getModuleConfigState(const EnclosureInfo_t* primaryEnclosure, EnclosureInfo_t* enclosure,
                         bool oddSide)
{
    TAVU_ASSERT(primaryEnclosure != nullptr && enclosure != nullptr);
    std::string primaryVersion;
    (void)getPrimaryZvmFwVersion(primaryEnclosure, primaryVersion);
    // The lookup's return code is dropped; an empty text is what marks failure here.
    if (primaryVersion.empty()) {
        TAVU_LOG("Unable to find Primary ZVM Version");
        return TAVU_NO_PRIMARY_ZVM;
    }
    // With four bays to scan, oddSide visits 1 and 3, otherwise 1, 2, 3 and 4.
    const int step = oddSide ? 2 : 1;
    const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
    for (int bayNumber = 1; bayNumber <= bayCount; bayNumber += step) {
        BayInfo_t* bay = enclosure->bays[static_cast<std::size_t>(bayNumber - 1)].get();
        if (!configStateExaminable(bay)) {
            continue;
        }
        const bool inDomain = enclosure->zvMode == 1;
        // The bay is refreshed before the two questions below, so that they judge a new reading
        // and not the stored one.
        if (const int result = refreshBay(*enclosure, *bay,
                                          [enclosure, inDomain](BayInfo_t& reading) {
                                              return fillEnetTrayInfo(*enclosure, reading,
                                                                      inDomain);
                                          });
            result != 0) {
            TAVU_LOG("Failed to read Enet Information for bay %d", bayNumber);
            return result;
        }
        bool configured = false;
        if (const int result = isModuleConfiguredByZvm(*bay, configured); result != 0) {
            TAVU_LOG("Failed to get Zvm Config sync state");
            return result;
        }
        if (configured) {
            logBay(*enclosure, bayNumber, "This module is configured by ZVM");
            continue;
        }
        bool compatible = false;
        if (const int result =
                checkFwCompatibility(*bay, primaryEnclosure, compatible, enclosure, primaryVersion);
            result != 0) {
            TAVU_LOG("Failed to get Firmware compatibility state");
            return result;
        }
        // An incompatible module stays unconfigured, so counting it would keep the result at 99
        // however often the caller asked.
        if (!compatible) {
            logBay(*enclosure, bayNumber,
                   "This module is incompatible and will not be configured by ZVM");
            continue;
        }
        logBay(*enclosure, bayNumber, "This module is not yet configured by ZVM");
        return resultConfigNotInSync;
    }
    return 0;
}

int checkZvmConfigSync(const EnclosureList& enclosures, bool oddSide)
{
    const EnclosureInfo_t* primary = getPrimaryEnclosure(enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    // Stands only if the loop has no enclosure to visit.
    int result = TAVU_FAILED;
    for (EnclosureInfo_t* enclosure : enclosures) {
        result = getModuleConfigState(primary, enclosure, oddSide);
        if (result != 0) {
            logEnclosure(*enclosure, "ZVM configurations are not in sync");
            return result;
        }
    }
    return result;
}
