// The health report that gates an update: every module's power, status,
// reachability and domain role problems, and the domain's stacking links.
#pragma once

#include "ApiRecords.h"

#include <vector>

class TavuInterface;
struct EnclosureInfo_t;

// The health code that says problems were found; never a result code.
inline constexpr int healthNotGood = 158;

// Appends one entry per module that has problems and, in a domain, one per
// problem of the domain, to `entries`. `healthCode` is 0 when nothing was
// found, else 158. The session checks' code, 98 when the domain manager's
// configuration could not be read, the module list's or the domain
// information's code, 119 without modules; else 0.
[[nodiscard]] int getHealthStatus(int& healthCode, std::vector<HealthEntry>& entries,
                                  TavuInterface& iface);

// The report itself from what getHealthStatus gathered: `modules` with their
// reachability, the domain information, and the primary enclosure whose bays
// the pair checks read (null: those checks find nothing to compare with).
// Returns the health code.
[[nodiscard]] int appendHealthEntries(const std::vector<ModuleInfo>& modules,
                                      const DomainInfo& domain, bool inDomain,
                                      const EnclosureInfo_t* primary,
                                      std::vector<HealthEntry>& entries);
