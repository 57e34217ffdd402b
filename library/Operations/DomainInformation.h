// Whether the target is in a ZV domain and where its manager runs, and the
// operations built on that answer.
#pragma once

#include "ApiRecords.h"
#include "TavuContext.h"

#include <string>

class TavuInterface;

// Fills `info`; only force bit 4 is read. 0 or a result code (10, 85, 227,
// the module list's).
[[nodiscard]] int getDomainInfo(DomainInfo& info, TavuInterface& iface, int forceFlags);

// The name pieces of the rollback copy the domain's pair keeps (version,
// enclosure serial, third piece): read from the backup when the primary does
// not sit in a lower bay, and then from the primary when the backup says it
// keeps none; else from the primary alone. A module not powered on or
// without information is not read (the first such moves nothing: no
// rollback). 0;
// TavuSftp::nothingMatched when no module read keeps one, or the partner's
// copy cannot be read (logged); the first module's failing read's code.
[[nodiscard]] int readPairRollbackCopy(EnclosureInfo_t& primary, std::string& version,
                                       std::string& serial, std::string& third);

// The rollback part of the domain information, for a domain whose manager is
// initialised: the version a rollback would return to, cleared by each rule
// that forbids it. A module without a rollback copy means no rollback. 0 or
// the failing query's code.
[[nodiscard]] int analyseRollback(DomainInfo& info, TavuContext& context,
                                  EnclosureInfo_t& primary);
