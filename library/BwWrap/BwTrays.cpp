// What the Bayward says about one interconnect tray, and the tray's IPv6
// management address.
#include "AddressUtil.h"
#include "BwCall.h"
#include "LocalIp.h"
#include "TavuInit.h"
#include "TavuLog.h"

#include <array>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// Reads one interconnect tray's status, description and management addresses over SOAP, and picks
// an IPv6 address from those the tray lists. Bay numbers are checked before any exchange, and
// results are gathered in locals so that the caller's status and description fields change only on
// success. The plain readers go through bwCall. The IPv6 reader instead holds bwSoapLock itself
// for one exchange, copies the addresses out, and then chooses among them with the lock released.
constexpr double ipv6Firmware = 4.0;

// extraData entry names by TrayIpv6Kind, 1 to 9.
constexpr std::array<std::string_view, 9> ipv6EntryNames = {
    "swmIPv6QOLVIAddress",  "swmIPv6DHCPAddress",   "swmIPv6SLAACAddress1",
    "swmIPv6SLAACAddress2", "swmIPv6SLAACAddress3", "swmIPv6SLAACAddress4",
    "swmIPv6SLAACAddress5", "swmIPv6SLAACAddress6", "swmIPv6LLAddress",
};

// An address the tray listed, without its prefix length, and its rank: the lower the kind, the
// more it is preferred.
struct Ipv6Candidate {
    std::string address;
    int kind = 0; // 0: a name outside the table
};

// Turns an entry name into its place in the table plus one: "swmIPv6SLAACAddress1" is at index 2
// and gives 3, "swmIPv6LLAddress" at index 8 gives 9. A null or unlisted name gives 0.
int kindOf(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < ipv6EntryNames.size(); ++i) {
        if (ipv6EntryNames[i] == name) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void collectCandidates(const _qvbw__interconnectTrayInfo& info, std::vector<Ipv6Candidate>& out)
{
    // A null array ends the loop before its first pass, whatever the count says.
    for (int i = 0; info.extraData != nullptr && i < info.__sizeExtraData; ++i) {
        const _qvbw__extraData& entry = info.extraData[i];
        const std::string value = bwText(entry.__item);
        // A cheap first test: text without a colon can't be an IPv6 address.
        if (value.find(':') == std::string::npos) {
            continue;
        }
        // Cuts off a prefix length such as "/64". Without a slash, find returns npos and substr
        // keeps the whole text.
        std::string address = value.substr(0, value.find('/'));
        if (!isValidIpv6(address)) {
            continue;
        }
        out.push_back(Ipv6Candidate{std::move(address), kindOf(entry.name)});
    }
}

// The most preferred candidate this host reaches at `port`.
int chooseReachable(const std::vector<Ipv6Candidate>& candidates, int port, int& kind,
                    std::string& address)
{
    bool chosen = false;
    for (const Ipv6Candidate& candidate : candidates) {
        // `kind` comes in as the caller's request and then holds the best rank found so far. After
        // a reachable address of kind 5, entries of kinds 5 to 9 are skipped without a slow
        // connection test, while kinds 1 to 4 are still tried.
        if (candidate.kind == 0 || candidate.kind >= kind) {
            continue;
        }
        if (getLocalIpAddress(port, candidate.address) != 0) {
            continue;
        }
        address = candidate.address;
        kind = candidate.kind;
        chosen = true;
        // This kind heads the table, so no later candidate could replace it.
        if (kind == TRAY_IPV6_QOLVI) {
            break;
        }
    }
    // The caller learns from `kind` that nothing answered; `address` keeps its former value.
    if (!chosen) {
        kind = TRAY_IPV6_NONE_REACHABLE;
        return 1;
    }
    return 0;
}

} // namespace

// Returns 4 for an invalid bay, the call's error, or 1 if `status` is null, which is tested only
// after the exchange.
int fw_bw_get_interconnectTrayStatus(bw_info_t* session, int bay, TrayStatus* status)
{
    TAVU_ASSERT(session != nullptr);
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    TrayStatus answered;
    const int result =
        bwCall(session, [bay, &answered](struct soap* context, const char* endpoint) {
            _qvbw__getInterconnectTrayStatusResponse answer{};
            const int call =
                soap_call_qvbw__getInterconnectTrayStatus(context, endpoint, "", bay, &answer);
            if (call == SOAP_OK) {
                answered.presence = answer.interconnectTrayStatus.presence;
                answered.operationalStatus = answer.interconnectTrayStatus.operationalStatus;
                answered.power = answer.interconnectTrayStatus.powered;
            }
            return call;
        });
    if (result != 0) {
        return result;
    }
    if (status == nullptr) {
        TAVU_LOG("%s is null!!\n", "status");
        return 1;
    }
    *status = answered;
    return 0;
}

namespace {

struct TrayInfo {
    int type = 0;
    std::string name;
    std::string partNumber;
    std::string inBandIpAddress;
};

// Shared by the two readers below. The strings are copied inside the operation, because the
// answer's text belongs to the context and doesn't outlive the call.
int readTrayInfo(bw_info_t* session, int bay, TrayInfo& info)
{
    return bwCall(session, [bay, &info](struct soap* context, const char* endpoint) {
        _qvbw__getInterconnectTrayInfoResponse answer{};
        const int call =
            soap_call_qvbw__getInterconnectTrayInfo(context, endpoint, "", bay, &answer);
        if (call == SOAP_OK) {
            const _qvbw__interconnectTrayInfo& tray = answer.interconnectTrayInfo;
            info.type = tray.interconnectTrayType;
            info.name = bwText(tray.name);
            info.partNumber = bwText(tray.partNumber);
            info.inBandIpAddress = bwText(tray.inBandIpAddress);
        }
        return call;
    });
}

} // namespace

int fw_bw_get_InterconnectTrayInfo(bw_info_t* session, int bay, int& type, std::string& name,
                                   std::string& partNumber)
{
    TAVU_ASSERT(session != nullptr);
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    TrayInfo info;
    // An error leaves all three output arguments as the caller passed them.
    if (const int result = readTrayInfo(session, bay, info); result != 0) {
        return result;
    }
    type = info.type;
    name = info.name;
    partNumber = info.partNumber;
    return 0;
}

int fw_bw_get_TrayIpAddress(bw_info_t* session, int bay, std::string& address)
{
    TAVU_ASSERT(session != nullptr);
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    TrayInfo info;
    if (const int result = readTrayInfo(session, bay, info); result != 0) {
        return result;
    }
    address = info.inBandIpAddress;
    return 0;
}

// `kind` is both input and output. With TRAY_IPV6_MOST_PREFERRED the reachable address of the
// lowest kind is chosen and its kind returned; with a specific kind the first listed address of
// that kind is returned without a reachability test. Returns 4 for a bad bay or port, 1 if the
// firmware is too old or no address fits, and bwResultSoapFailed if the call fails.
int fw_bw_get_TrayIpv6Address(bw_info_t* session, int bay, int port, int& kind,
                              std::string& address)
{
    TAVU_ASSERT(session != nullptr && session->soap != nullptr);
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    if (port < 1 || port > 65534) {
        TAVU_LOG("Invalid port number: %d", port);
        return 4;
    }
    // Firmware 4.0 itself passes; anything lower stops here, before the tray is asked.
    if (bwFirmwareNumber(session) < ipv6Firmware) {
        TAVU_LOG("This version of BW does not support IPv6 Address");
        return 1;
    }
    std::vector<Ipv6Candidate> candidates;
    {
        // The candidates are copied out so that the reachability tests below
        // run without bwSoapLock: they may take seconds per address.
        const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock);
        (void)fw_bw_setSecurityHeader(session);
        _qvbw__getInterconnectTrayInfoResponse answer{};
        const int call = soap_call_qvbw__getInterconnectTrayInfo(
            session->soap, session->endpoint.c_str(), "", bay, &answer);
        session->lastSoapError = call;
        if (call == SOAP_OK) {
            collectCandidates(answer.interconnectTrayInfo, candidates);
        }
        // Has to come after collectCandidates, which reads the answer's memory, and before the
        // error return, so that both outcomes release it.
        bwReleaseCallMemory(session->soap);
        if (call != SOAP_OK) {
            return bwResultSoapFailed;
        }
    }
    if (kind == TRAY_IPV6_MOST_PREFERRED) {
        return chooseReachable(candidates, port, kind, address);
    }
    if (kind < TRAY_IPV6_QOLVI || kind > TRAY_IPV6_LINK_LOCAL) {
        return 1;
    }
    for (const Ipv6Candidate& candidate : candidates) {
        if (candidate.kind == kind) {
            address = candidate.address;
            return 0;
        }
    }
    return 1;
}
