// Copies the Bayward peer's records into the generated reply elements and
// reads the generated request records the peer takes.
#pragma once

#include "BaywardPeer.h"
#include "soapH.h"

#include <nlohmann/json.hpp>

namespace tavu::sim::soap_glue {

void fillInterfaceInfo(soap* s, const InterfaceInfo& info, _qvbw__soapInterfaceInfo& out);
void fillEnclosureInfo(soap* s, const Enclosure& enclosure, _qvbw__enclosureInfo& out);
void fillBwInfo(soap* s, const BwBay& bay, bool youAreHere, _qvbw__bwInfo& out);
void fillBwStatus(soap* s, const BwBay& bay, _qvbw__bwStatus& out);
void fillBwNetworkInfo(soap* s, const BwBay& bay, _qvbw__bwNetworkInfo& out);
void fillVlanInfo(soap* s, bool enabled, const std::vector<std::uint16_t>& ports,
                  _qvbw__vlanInfo& out);
void fillTrayStatus(soap* s, int bay, const TrayStatus& status, _qvbw__interconnectTrayStatus& out);
void fillTrayInfo(soap* s, int bay, const Module& module, _qvbw__interconnectTrayInfo& out);
void fillUserInfo(soap* s, const BwUser& user, _qvbw__userInfo& out);

// The access level's text; an unlisted value gives its number, which the
// peer then refuses.
[[nodiscard]] std::string aclText(int acl);
[[nodiscard]] BaySelection readBaySelection(const _qvbw__enclosureBaysSelection& bays);
[[nodiscard]] nlohmann::json toJson(const BaySelection& bays);

} // namespace tavu::sim::soap_glue
