// The ZV domain's state as the domain manager sees it, compared with what
// the Bayward claims: whether the named enclosure runs the domain or only
// belongs to it, and whether the domain exists at all.
#pragma once

#include "EnclosureRecords.h"
#include "SecureBuffer.h"
#include "TavuContext.h"

#include <string>

// Domain control modes of the domain manager's answer.
enum ZvDomainControlMode : int {
    ZV_MODE_MASTER_LOCAL = 0,
    ZV_MODE_MASTER_REMOTE = 1,
    ZV_MODE_SLAVE = 2,
    ZV_MODE_STANDBY = 3,
    ZV_MODE_POTENTIAL_LOCAL = 4,
    ZV_MODE_POTENTIAL_REMOTE = 5,
    ZV_MODE_UNKNOWN = 6,
};

// Marks the enclosure primary unless every present, powered Ethernet module
// answers that its domain is run from another enclosure: then the flag is
// cleared and the result is 84. An enclosure outside a domain is primary. A
// domain enclosure without such a module keeps its flag and answers 0.
[[nodiscard]] int checkDomainConfiguration(EnclosureInfo_t& enclosure);

// Compares the Bayward's domain claim of the primary enclosure with the
// domain manager at `zvmAddress` and corrects the claim. In a domain, the
// domain-mode detection (multi-enclosure gathering included) follows and
// its result is returned. 85 without a primary enclosure.
[[nodiscard]] int checkZvmDomainState(TavuContext& context, const std::string& zvmAddress,
                                      const std::string& user, SecureBuffer password);

// 0 with the domain manager's firmware version in `version`; 1 when it
// cannot be read or is empty.
[[nodiscard]] int getZvmEndpointInfo(const std::string& zvmAddress, std::string& version);
