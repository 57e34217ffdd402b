/*
 * Both functions apply one staging rule to the pair in the primary enclosure: one kind of image
 * goes to the primary module, and the second needs a powered-on backup once the first is selected
 * too. Negative pair indexes are rejected before any bay is looked up. The first function answers
 * for the whole selection, the second for one kind.
 */
#include "UpdateDeciders.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PreviousUpdate.h"
#include "ModuleModels.h"
#include "TavuContext.h"
#include "TavuLog.h"
#include "EnclosureRecords.h"

int IsFtpServiceRequired(TavuContext& context, const std::vector<std::string>& selection,
                         bool& required)
{
    // Stays true when a lookup below fails; the return code is 0 even then.
    required = true;
    const EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Failed to get primary enclosure");
        return 0;
    }
    if (primary->primaryModuleIndex < 0 || primary->backupModuleIndex < 0) {
        TAVU_LOG("Failed to get Primary ZVM bay pair");
        return 0;
    }
    const BayInfo_t* backup = bayAt(*primary, backupModulePosition(*primary));
    if (bayAt(*primary, primaryModulePosition(*primary)) != nullptr && backup != nullptr &&
        backup->powerState == powerOn) {
        required = false;
        return 0;
    }
    const bool all = context.multiEnclosure;
    // A single kind can still be staged on the primary module, so one alone does not need the
    // server.
    required = isFcModuleSelected(context.enclosures, selection, MODULE_TYPE_ZV_FC2, all) &&
               isFcModuleSelected(context.enclosures, selection, MODULE_TYPE_ZV_FC, all);
    return 0;
}

int findFcStagingModule(int& index, const EnclosureInfo_t& primary, int kind, bool fcSelected)
{
    index = -1;
    if (primary.primaryModuleIndex < 0 || primary.backupModuleIndex < 0) {
        TAVU_LOG("Failed to get Primary ZVM bay pair");
        return 1;
    }
    const BayInfo_t* p = bayAt(primary, primaryModulePosition(primary));
    const BayInfo_t* b = bayAt(primary, backupModulePosition(primary));
    if (kind == MODULE_TYPE_ZV_FC && p != nullptr) {
        index = primary.primaryModuleIndex;
        return 0;
    }
    if (kind == MODULE_TYPE_ZV_FC2) {
        if (b != nullptr && b->powerState == powerOn) {
            index = primary.backupModuleIndex;
            return 0;
        }
        // With the backup off, primary index 0 is chosen if `fcSelected` is false; otherwise the
        // call returns 1 and `index` stays -1.
        if (!fcSelected && p != nullptr) {
            index = primary.primaryModuleIndex;
            return 0;
        }
    }
    TAVU_LOG("Failed to identify staging module for FC update");
    return 1;
}
