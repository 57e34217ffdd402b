// Whether the target is in a ZV domain and where its manager runs, and the
// operations built on that answer.
#pragma once

#include "ApiRecords.h"
#include "TavuContext.h"

class TavuInterface;

// Fills `info`; only force bit 4 is read. 0 or a result code (10, 85, 227,
// the module list's).
[[nodiscard]] int getDomainInfo(DomainInfo& info, TavuInterface& iface, int forceFlags);

// The rollback part of the domain information, for a domain whose manager is
// initialised: the version a rollback would return to, cleared by each rule
// that forbids it. A module without a rollback copy means no rollback. 0 or
// the failing query's code.
[[nodiscard]] int analyseRollback(DomainInfo& info, TavuContext& context,
                                  EnclosureInfo_t& primary);
