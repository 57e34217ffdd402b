// Which management address of a bay the program talks to, and the module
// password that goes with it; plus the small domain and module services the
// library's queries need around addresses.
//
// A bay's IPv4 address is used when it answers on the module's management
// port; otherwise the Bayward's IPv6 addresses of the bay are probed in order
// of preference. When no IPv6 address answers either, that is no failure:
// the bay keeps its IPv4 address, its kind becomes "Not Reachable", and the
// module's own reading then shows it unreachable.
#pragma once

#include "EnclosureRecords.h"
#include "TavuContext.h"

#include <string>

// Address kinds of a bay (BayInfo_t::ipv6AddressKind). 1 to 9 are the IPv6
// kinds of the Bayward's tray information (TrayIpv6Kind).
enum BayAddressKind : int {
    BAY_ADDRESS_IPV4 = 0,
    BAY_ADDRESS_NOT_REACHABLE = 10,
    BAY_ADDRESS_UNKNOWN = 11,
};

// The management port of an Ethernet module's reachability test.
inline constexpr int enetProbePort = 443;

// The kind's name: "IPv4", "QOLVI", "DHCPv6", "SLAAC1" to "SLAAC6", "Link
// Local", "Not Reachable", or "Unknown" for any other value.
[[nodiscard]] const char* ipAddressTypeName(int kind);

// Ethernet bays: the IPv4 address and the module password from the Bayward's
// credential block, then the address choice. 0, also when no address
// answers; else the failing Bayward query's code (logged), the bay keeping
// what the query left.
[[nodiscard]] int getBayAddressAndCredentials(EnclosureInfo_t& enclosure, BayInfo_t& bay);

// Fibre Channel bays: the IPv4 address from the tray information, kept without
// a test for a ZV-FC below firmware 2.0 and a ZV-FC2 below 1.1, otherwise
// chosen by reachability on the module's port. 0; the failing query's code;
// 17 for a module type without a port.
[[nodiscard]] int getBayAddress(EnclosureInfo_t& enclosure, BayInfo_t& bay);

// True when some bay of some enclosure is reached through an IPv6 address
// (kinds 1 to 9).
[[nodiscard]] bool isIpv6InUse(const std::vector<std::shared_ptr<EnclosureInfo_t>>& enclosures);

// Replaces `host` by the numeric text of the first address the system's
// lookup gives (IPv4 or IPv6). 0, or 1 (logged) with `host` unchanged.
[[nodiscard]] int resolveHostAddress(std::string& host);

// `anyOn` true when some server of the domain is powered on, as the primary
// enclosure's domain manager reports with the context's domain credentials.
// 0, or 1 (logged).
[[nodiscard]] int getServerPowerStatus(TavuContext& context, bool& anyOn);

// Switches the services of the Fibre Channel module in `bayNumber` of the
// enclosure with that serial number on or off. 0; 4 for a bay outside 1 to 8;
// 1 for an empty or unknown serial number; the services command's code.
[[nodiscard]] int setModuleAccessControls(TavuContext& context, const std::string& serialNumber,
                                          int bayNumber, bool on);
