// Multi-enclosure ZV domains: how the named enclosure's domain is run, and
// for a domain of several enclosures a Bayward session, logged in as the
// temporary user, and a bay inventory for every other enclosure of it.
#pragma once

#include "SecureBuffer.h"
#include "TavuContext.h"

#include <functional>
#include <string>

// The two Bayward steps the gathering takes for a remote enclosure; the
// library's start-up hands in its own, tests may hand in others.
struct RemoteEnclosureSteps {
    // Opens and logs in the session of enclosure `index` of the context at
    // `address` with the operator's Bayward credentials, identifies the
    // enclosure and checks that its Bayward is the active one (75 when not).
    std::function<int(TavuContext& context, const std::string& address, int index)> connect;
    // Reads the Bayward's state, the enclosure type and every bay.
    std::function<int(EnclosureInfo_t& enclosure)> initialise;
};

// The steps built from the enclosure core's own calls.
[[nodiscard]] const RemoteEnclosureSteps& defaultRemoteEnclosureSteps();

// Asks the primary enclosure's reachable Ethernet modules, in bay order, how
// the domain is run, until one answers 0 (nothing more to do), 90 (held by
// an external manager) or 89 with a gathering that succeeded. The last
// answer is the result; 1 when no module was asked or no primary enclosure
// exists. A gathering that failed stays the result when a later module only
// answers 0; one refused because another run holds a Bayward (135) ends the
// asking.
[[nodiscard]] int
detectZvmDomainMode(TavuContext& context, const std::string& user, SecureBuffer password,
                    const RemoteEnclosureSteps& steps = defaultRemoteEnclosureSteps());

// Reaches every other enclosure of the domain run from `zvmAddress`: 0 when
// every enclosure the domain manager names was gathered or skipped for want
// of an address or an active Bayward; 85 without a primary enclosure; 84 when
// the domain's primary module is not in it; otherwise the code of the step
// that stopped the gathering (4 for a missing list entry, or the temporary
// user's or the re-login's code); 135 when another run on this machine holds
// an enclosure's Bayward lock (ProcessServices.h), where nothing was added.
// A temporary user added on an enclosure whose gathering then failed is
// removed again before the call returns.
[[nodiscard]] int
gatherRemoteEnclosures(TavuContext& context, const std::string& zvmAddress, const std::string& user,
                       SecureBuffer password,
                       const RemoteEnclosureSteps& steps = defaultRemoteEnclosureSteps());
