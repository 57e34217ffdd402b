// What the Bayward says about the enclosure and about itself.
#include "AddressUtil.h"
#include "BwCall.h"
#include "StringUtil.h"
#include "TavuInit.h"
#include "TavuLog.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

// Takes the place of bwCall's 73 in the two ZVM queries.
constexpr int resultNoZvmMode = 76;
constexpr int resultNoBayward = 70;
constexpr double vlanFirmware = 3.0;
// Entries of the VLAN port array: the management network, then the tray
// ports (bay + 15).
constexpr int managementPort = 24;
// Read only when entry 24 is missing or holds id 0.
constexpr int managementPortAlternate = 26;
// Bay 1 reads entry 16 and bay 8 entry 23, which ends just below managementPort.
constexpr int trayPortOffset = 15;

// VLAN id of a port by position; 0 when the answer has no such entry.
int portVlanId(const _qvbw__vlanPortArray& ports, int index)
{
    // The index is checked against the count the answer reports, and the array pointer may be
    // null, so both are tested before the access.
    if (index < 0 || index >= ports.__sizePort || ports.port == nullptr) {
        return 0;
    }
    return ports.port[index].portVlanId;
}

} // namespace

int fw_bw_get_EnclosureName(bw_info_t* session, std::string& productName, std::string& serialNumber,
                            std::string& enclosureName)
{
    // The texts are copied inside the operation because bwCallOnce releases the answer's memory as
    // soon as it returns. On failure the three outputs keep what they held.
    return bwCall(session, [&](struct soap* context, const char* endpoint) {
        _qvbw__getEnclosureInfoResponse answer{};
        const int result = soap_call_qvbw__getEnclosureInfo(context, endpoint, "", &answer);
        if (result == SOAP_OK) {
            productName = bwText(answer.enclosureInfo.name);
            serialNumber = bwText(answer.enclosureInfo.serialNumber);
            enclosureName = bwText(answer.enclosureInfo.enclosureName);
        }
        return result;
    });
}

int fw_bw_get_InterconnectTrayBays(bw_info_t* session, int& count)
{
    TAVU_ASSERT(session != nullptr);
    const int result = bwCall(session, [&count](struct soap* context, const char* endpoint) {
        _qvbw__getEnclosureInfoResponse answer{};
        const int call = soap_call_qvbw__getEnclosureInfo(context, endpoint, "", &answer);
        if (call == SOAP_OK) {
            count = answer.enclosureInfo.interconnectTrayBays;
        }
        return call;
    });
    if (result == 0) {
        TAVU_LOG("fw_bw_get_InterconnectTrayBays: number of bays = %d", count);
    }
    return result;
}

int fw_bw_get_ZvmMode(bw_info_t* session, int& isZvmMode)
{
    TAVU_ASSERT(session != nullptr);
    const int result = bwCall(session, [&isZvmMode](struct soap* context, const char* endpoint) {
        _qvbw__getBwZvmModeResponse answer{};
        const int call = soap_call_qvbw__getBwZvmMode(context, endpoint, "", &answer);
        if (call == SOAP_OK) {
            isZvmMode = answer.zvmMode.isZvmMode == true_ ? 1 : 0;
        }
        return call;
    });
    // Only the plain call failure is translated, 73 into 76. A login result such as 68 passes
    // through unchanged, so the caller can still tell a refused login from an enclosure that does
    // not answer the query.
    return result == bwResultSoapFailed ? resultNoZvmMode : result;
}

int fw_bw_get_ZvmDomainName(bw_info_t* session, std::string& domainName)
{
    // Makes its one exchange directly instead of through bwCall: an expired session is not logged
    // in again and nothing is repeated. Every failure, an authentication fault included, comes
    // back as 76. Without bwCallOnce, the lock, the security header, lastSoapError and the release
    // of the call's memory have to be handled here.
    TAVU_ASSERT(session != nullptr && session->soap != nullptr);
    const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock);
    (void)fw_bw_setSecurityHeader(session);
    _qvbw__getBwZvmModeResponse answer{};
    const int result =
        soap_call_qvbw__getBwZvmMode(session->soap, session->endpoint.c_str(), "", &answer);
    session->lastSoapError = result;
    if (result == SOAP_OK) {
        domainName = bwText(answer.zvmMode.zvmDomainName);
    }
    // Must stay after the copy into domainName, since the answer's text lives in the memory
    // released here, and must run on failure too.
    bwReleaseCallMemory(session->soap);
    return result == SOAP_OK ? 0 : resultNoZvmMode;
}

int fw_bw_get_BwRole(bw_info_t* session, int& role)
{
    TAVU_ASSERT(session != nullptr);
    // The request names the bay stored in the session, which fw_bw_get_BwInfo looks up when it is
    // 0.
    const int bay = session->bwBay;
    int answered = 0;
    const int result =
        bwCall(session, [bay, &answered](struct soap* context, const char* endpoint) {
            _qvbw__getBwStatusResponse answer{};
            const int call = soap_call_qvbw__getBwStatus(context, endpoint, "", bay, &answer);
            if (call == SOAP_OK) {
                answered = answer.bwStatus.bwRole;
            }
            return call;
        });
    if (result == 0) {
        TAVU_LOG("Bayward Role: %s", fw_bw_roleName(answered));
        role = answered;
    }
    return result;
}

const char* fw_bw_roleName(int role)
{
    switch (role) {
    case 0:
        return "Absent";
    case 1:
        return "Standby";
    case 2:
        return "Transition";
    case 4:
        return "Active";
    default:
        return "Unknown";
    }
}

// Tells whether the Bayward in `bay` is the one this session talks to, by comparing the addresses
// it reports with the session's own. matchedBay is written only on a match.
int fw_bw_get_BwNetworkInfo(bw_info_t* session, int bay, int& matchedBay)
{
    TAVU_ASSERT(session != nullptr);
    if (bay < 1 || bay > 2) {
        TAVU_LOG("Invalid BW bay number: %d", bay);
        return 4;
    }
    // bwAddress takes bwSoapLock and returns a copy, so the comparisons below need no lock.
    const std::string address = bwAddress(session);
    TAVU_LOG("BW IP Address: %s", address.c_str());
    bool hasIp = false;
    std::string ipAddress;
    std::vector<std::string> extra;
    // bwCall may run this operation a second time after a re-login. The list is filled only on
    // SOAP_OK, and a successful run is never repeated, so no entry is added twice.
    const int result = bwCall(session, [&](struct soap* context, const char* endpoint) {
        _qvbw__getBwNetworkInfoResponse answer{};
        const int call = soap_call_qvbw__getBwNetworkInfo(context, endpoint, "", bay, &answer);
        if (call == SOAP_OK) {
            const _qvbw__bwNetworkInfo& info = answer.bwNetworkInfo;
            hasIp = info.ipAddress != nullptr;
            ipAddress = bwText(info.ipAddress);
            for (int i = 0; info.extraData != nullptr && i < info.__sizeExtraData; ++i) {
                extra.push_back(bwText(info.extraData[i].__item));
            }
        }
        return call;
    });
    if (result != 0) {
        return result;
    }
    bool matched = false;
    if (hasIp) {
        TAVU_LOG("BW1 IP Address: %s", ipAddress.c_str());
        matched = ipAddress == address;
    }
    // The extra entries count only for a session address that is IPv6. An IPv4 session can match
    // on the main address alone, which has to be equal character for character.
    if (isValidIpv6(address)) {
        for (const std::string& text : extra) {
            if (containsIgnoreCase(text, address)) {
                matched = true;
                break;
            }
        }
    }
    // An answer without a match gives the same 73 as a failed call, so the caller cannot tell the
    // two apart by the result.
    if (!matched) {
        return bwResultSoapFailed;
    }
    matchedBay = bay;
    return 0;
}

int fw_bw_get_BwAddressTexts(bw_info_t* session, int bay, std::vector<std::string>& texts)
{
    TAVU_ASSERT(session != nullptr);
    if (bay < 1 || bay > 2) {
        TAVU_LOG("Invalid BW bay number: %d", bay);
        return 4;
    }
    // Collected apart from texts, so that a failed call leaves the caller's list as it was and a
    // successful one replaces it whole.
    std::vector<std::string> found;
    const int result = bwCall(session, [bay, &found](struct soap* context, const char* endpoint) {
        _qvbw__getBwNetworkInfoResponse answer{};
        const int call = soap_call_qvbw__getBwNetworkInfo(context, endpoint, "", bay, &answer);
        if (call == SOAP_OK) {
            const _qvbw__bwNetworkInfo& info = answer.bwNetworkInfo;
            // A missing main address adds no entry, while an extra entry without text is kept as
            // an empty string. The first element is therefore not necessarily the main address.
            if (info.ipAddress != nullptr) {
                found.push_back(bwText(info.ipAddress));
            }
            for (int i = 0; info.extraData != nullptr && i < info.__sizeExtraData; ++i) {
                found.push_back(bwText(info.extraData[i].__item));
            }
        }
        return call;
    });
    if (result == 0) {
        texts = std::move(found);
    }
    return result;
}

int fw_bw_get_BwInfo(bw_info_t* session, std::string& version)
{
    TAVU_ASSERT(session != nullptr);
    // The bay is looked up once and then kept in the session. Bay 2 is asked only when bay 1 fails
    // or does not match; if both do, found is still 0 and bwBay stays unset, so the next call
    // searches again.
    if (session->bwBay == 0) {
        int found = 0;
        if (fw_bw_get_BwNetworkInfo(session, 1, found) != 0 &&
            fw_bw_get_BwNetworkInfo(session, 2, found) != 0) {
            TAVU_LOG("Could not get network information from either Bayward.");
            TAVU_LOG("bay == %d", found);
            TAVU_LOG("something went wrong, this should never happen");
            return resultNoBayward;
        }
        session->bwBay = found;
    }
    const int bay = session->bwBay;
    return bwCall(session, [bay, &version](struct soap* context, const char* endpoint) {
        _qvbw__getBwInfoResponse answer{};
        const int call = soap_call_qvbw__getBwInfo(context, endpoint, "", bay, &answer);
        if (call == SOAP_OK) {
            version = bwText(answer.bwInfo.fwVersion);
        }
        return call;
    });
}

namespace {

// The port VLAN ids and the enable flag of one getVlanInfo answer.
int readVlanInfo(bw_info_t* session, int& enabled, std::vector<int>& ids)
{
    return bwCall(session, [&enabled, &ids](struct soap* context, const char* endpoint) {
        _qvbw__getVlanInfoResponse answer{};
        const int call = soap_call_qvbw__getVlanInfo(context, endpoint, "", &answer);
        if (call == SOAP_OK) {
            enabled = answer.vlanInfo.vlanEnable;
            const _qvbw__vlanPortArray& ports = answer.vlanInfo.portArray;
            // One id is pushed per port, in order, so a position in ids equals the port's position
            // in the answer. idAt relies on this.
            for (int i = 0; ports.port != nullptr && i < ports.__sizePort; ++i) {
                ids.push_back(portVlanId(ports, i));
            }
        }
        return call;
    });
}

int idAt(const std::vector<int>& ids, int index)
{
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. Past the end gives 0, the same value as a port without a VLAN id.
    return index >= 0 && static_cast<std::size_t>(index) < ids.size()
               ? ids[static_cast<std::size_t>(index)]
               : 0;
}

} // namespace

int fw_bw_get_VlanInfo(bw_info_t* session)
{
    TAVU_ASSERT(session != nullptr);
    // Compares the number at the start of session->bwVersion, which must be filled before this
    // call. With 2.85 the function reports success and leaves the session's VLAN fields alone.
    if (bwFirmwareNumber(session) < vlanFirmware) {
        TAVU_LOG("Vlan is not supported by this version of the Bayward firmware");
        return 0;
    }
    int enabled = 0;
    std::vector<int> ids;
    if (const int result = readVlanInfo(session, enabled, ids); result != 0) {
        return result;
    }
    session->vlanEnabled = enabled;
    // vlanId is written only when the flag is 1; otherwise it keeps its earlier value.
    if (enabled == 1) {
        const int primary = idAt(ids, managementPort);
        // With 0 at entry 24 and 100 at entry 26, the management VLAN becomes 100.
        session->vlanId = primary != 0 ? primary : idAt(ids, managementPortAlternate);
    }
    return 0;
}

int fw_bw_get_TrayVlanId(bw_info_t* session, int bay, int& vlanId, bool& vlanTagged)
{
    TAVU_ASSERT(session != nullptr);
    if (bwFirmwareNumber(session) < vlanFirmware) {
        // Older firmware counts as success with no VLAN, so both outputs are set here rather than
        // left to the caller.
        vlanTagged = false;
        vlanId = 0;
        TAVU_LOG("Vlan is not supported by this version of the Bayward firmware");
        return 0;
    }
    int enabled = 0;
    std::vector<int> ids;
    if (const int result = readVlanInfo(session, enabled, ids); result != 0) {
        return result;
    }
    // A port the answer does not list has no VLAN id.
    vlanId = idAt(ids, bay + trayPortOffset);
    // The flag tested is the one fw_bw_get_VlanInfo stored in the session, so that call has to
    // come first. Id 0 is never tagged.
    vlanTagged = vlanId > 0 && session->vlanEnabled == 1;
    return 0;
}
