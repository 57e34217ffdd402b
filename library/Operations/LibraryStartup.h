// The roads by which the library reaches a target: the Bayward session of an
// enclosure, the Bayward's checks and the temporary user, and the choice
// between Bayward and domain-manager initialisation by what answers.
#pragma once

#include "ApiRecords.h"
#include "BwWrap.h"
#include "EnclosureRecords.h"
#include "SecureBuffer.h"
#include "TavuContext.h"

#include <string>

class TavuInterface;

// Creates the session of enclosure `index` and logs in as the operator.
// 0; 4 (no such enclosure), 67 (no session) or 68 (login refused).
[[nodiscard]] int tavuInitBWInterface(const std::string& address, const std::string& user,
                                      int index, TavuContext* context,
                                      const SecureBuffer& password);

// Session, login, identification, firmware version and Bayward state of
// enclosure `index`. 0 or the failing step's code (75: not the active one).
[[nodiscard]] int tavuConnectBW(const std::string& address, const std::string& user, int index,
                                TavuContext* context, const SecureBuffer& password);

// Attaches `session` to the enclosure and reads its state, part number and
// interconnect bays. 0, 80, 213 or the state check's code.
[[nodiscard]] int tavuInitEnclosure(BwSessionPtr session, EnclosureInfo_t* enclosure, int zvMode);

// The whole Bayward initialisation of the target's enclosure (index 0).
[[nodiscard]] int tavuInitBW(TavuContext* context, const std::string& address,
                             const std::string& user, const SecureBuffer& password);

// Resolves and reaches the target, asks what answers there and initialises
// the Bayward or the domain manager accordingly. 0, 60 or the
// initialisation's code.
[[nodiscard]] int authenticateTarget(const LoginCredentials& credentials, TavuInterface& iface);


// Authenticates the operator's domain user at the domain manager and reads
// once what later operations need of the ZV domain. 0 or a result code.
[[nodiscard]] int tavuInitZVM(TavuContext* context, const std::string& address,
                              const std::string& user, const SecureBuffer& password);

// Asks `address` for a domain manager: 0 with type 2 and its version.
[[nodiscard]] int probeDomainManager(const std::string& address, RemoteEndpointInfo& info);
