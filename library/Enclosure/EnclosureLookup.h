// Lookups over the library's enclosure list: the n-th enclosure, the
// enclosure with a serial number, and the domain's primary ZVM module of an
// enclosure with its backup partner.
//
// The primary ZVM is not taken from the Bayward: the modules in the primary
// role are asked which address runs the domain, and an address counts only
// when the ZVM there names itself.
#pragma once

#include "Enclosure/BayPosition.h"
#include "Enclosure/ModuleIdentity.h"
#include "TavuContext.h"

#include <string>
#include <vector>

// 0 with the context's enclosure at `index`; 4 with null when the index is
// negative or not below the list's size. A null context is the fatal
// assertion.
[[nodiscard]] int getEnclosure(TavuContext* context, int index, EnclosureInfo_t*& enclosure);

// The first enclosure in list order that has a Bayward session and whose
// serial number equals `serialNumber` ignoring letter case; null when none
// or when the text is empty.
[[nodiscard]] EnclosureInfo_t* findEnclosureBySerial(const OwnedEnclosureList& enclosures,
                                                     const std::string& serialNumber);
[[nodiscard]] EnclosureInfo_t* findEnclosureBySerial(const EnclosureList& enclosures,
                                                     const std::string& serialNumber);

// 0 when the enclosure is in a ZV domain and one of its bays holds a module
// in the primary role; 84 when it is in a domain without one; 86 (logged
// "Enclosure is not imported") when it is not in a domain.
[[nodiscard]] int checkImportedPrimaryEnclosure(const EnclosureInfo_t& enclosure);

// The Ethernet modules of an enclosure that may run its domain.
struct PrimaryModuleCandidates {
    // In bay order: present or not known absent, Ethernet, in the primary role.
    std::vector<BayPosition> candidates;
    // The first Ethernet module that is not absent, in any role; none when
    // the enclosure has none.
    BayPosition firstEnetModule;
};
[[nodiscard]] PrimaryModuleCandidates listPrimaryModuleCandidates(const EnclosureInfo_t& enclosure);

// Asks each candidate's domain-control query which address runs the domain
// and confirms it at that address. 0 with the confirmed address and the
// candidate's place in `candidates`; 235 when no candidate is confirmed
// (`address` and `place` untouched).
[[nodiscard]] int findPrimaryZvm(const EnclosureInfo_t& enclosure,
                                 const std::vector<BayPosition>& candidates, std::string& address,
                                 std::size_t& place);

// Finds the address of the enclosure's primary ZVM and records the primary
// and backup positions (primaryModuleIndex, backupModuleIndex). A Helmsor
// enclosure answers its Bayward session's address and records no position.
// 0 when confirmed; otherwise 235 (logged "ZVM Domain is not present") with a
// position chosen anyway (the first candidate, else the first Ethernet
// module) and `address` untouched, or 228 (logged "Domain does not have any
// Enet Modules") when the enclosure has no Ethernet module: both positions
// are then -1. The backup is the primary's partner, -1 when there is no
// primary.
[[nodiscard]] int getPrimaryZvmAddress(EnclosureInfo_t& enclosure, std::string& address);
