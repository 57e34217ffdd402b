// The questions put to the domain's primary manager before anything is
// reported or updated in a ZV domain: the multi-domain manager's hold, the
// domain user's rights, firmware-incompatible and missing modules, FIPS on
// every module, and the stacking links. The answers land in the context and
// the bay records.
#pragma once

#include "ApiRecords.h"
#include "SecureBuffer.h"
#include "TavuContext.h"
#include "ZvmWrap/ZvmWrap.h"

#include <string>
#include <vector>

// Sets zvemMode from the external manager and the domain's lock. 0; 95 when
// the domain is locked by the multi-domain manager; 3; 85; 1; or the failing
// question's code.
[[nodiscard]] int checkZvemMode(TavuContext& context);

// Sets hasDomainPrivileges and the three operation permissions of `user`.
[[nodiscard]] int checkZvmUserPrivileges(TavuContext& context, const std::string& zvmAddress,
                                         const std::string& user, SecureBuffer password);

// Sets firmwareIncompatible on every present, powered bay of every enclosure.
[[nodiscard]] int getFirmwareIncompatibleStatus(TavuContext& context);

// Marks the modules the domain had configured that are missing now and that
// the loaded package cannot update (missingModule), and gives their entries
// of `modules` the domain manager's data. Records naming an enclosure or a
// bay the enclosures do not have are skipped, never used as an index.
[[nodiscard]] int checkMissingUnsupportedModule(TavuContext& context,
                                                std::vector<ModuleInfo>& modules);

// In a FIPS domain: 0 when every reachable module has FIPS set, 240 when not.
[[nodiscard]] int populateFipsInfo(TavuContext& context);
[[nodiscard]] int getModulesFipsMode(TavuContext& context, const std::string& zvmAddress);
// Clears `allSet` when bay index `index` of the enclosure shows FIPS unset.
// Always 0.
[[nodiscard]] int getModuleFipsMode(int index, bool& allSet, const EnclosureInfo_t& enclosure,
                                    const std::vector<ZvmModuleFips>& records);

// Fills the stacking fields of `domain`.
[[nodiscard]] int getStackingLinks(DomainInfo& domain, const std::string& zvmAddress,
                                   const std::string& user, SecureBuffer password);
