// Which modules belong to an update, and whether an earlier update of an
// Ethernet module was left unfinished (its markers are still on the module).
#pragma once

#include "Enclosure/ModuleIdentity.h"
#include "EnclosureRecords.h"
#include "TavuContext.h"

#include <string>
#include <vector>

// True when an entry of the selection equals the ModuleId, case ignored.
[[nodiscard]] bool isModuleSelected(const std::string& moduleId,
                                    const std::vector<std::string>& selection);

// True when a module counted in the update (every module with `allModules`,
// else the selected ones) is of Fibre Channel type `fcType` (1 or 2 only).
[[nodiscard]] bool isFcModuleSelected(const OwnedEnclosureList& enclosures,
                                      const std::vector<std::string>& selection, int fcType,
                                      bool allModules);
[[nodiscard]] bool isFcModuleSelected(const EnclosureList& enclosures,
                                      const std::vector<std::string>& selection, int fcType,
                                      bool allModules);

// Looks for the markers of one module in their fixed order. 0 (also when the
// check is not needed: previousUpdateComplete 1); 54 when no SFTP session
// came up or the module did not answer whether a marker is there
// (previousUpdateUnreachable set); 134 with the finding's text in the bay's
// resultText.
[[nodiscard]] int checkIncompleteFwUpdate(BayInfo_t& bay, unsigned updateFlags);

// checkIncompleteFwUpdate over the modules of the update (the selected ones
// of the first enclosure, or every module of a multi-enclosure domain),
// each of them whatever the ones before found; the first non-zero result
// is returned.
[[nodiscard]] int checkAllModulesState(TavuContext& context, unsigned updateFlags,
                                       const std::vector<std::string>& selection);
