// Whether an enclosure's Ethernet modules form a domain, as the domain
// information and the pre-update checks need to know.
#pragma once

#include "EnclosureRecords.h"

// `domainPresent` false when the Bayward does not report the enclosure under
// domain-manager control, or when the first present, powered Ethernet-kind
// module's domain manager answers that its domain is only potential (local);
// true otherwise, also when no such module exists or its manager cannot be
// asked. Bays 1 to bayCount must all have records. Always returns 0.
[[nodiscard]] int checkDomainControlMode(const EnclosureInfo_t& enclosure, bool& domainPresent);
