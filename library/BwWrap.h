// The Bayward session record and every Bayward operation the library, the
// enclosure core and the update engine use. The generated SOAP types stay
// behind these functions: callers see only texts, numbers and records of ours.
//
// Result codes are indices of the error table: 1 failed, 4 bad parameter,
// 21 bad address, 31 no memory, 67 init failed, 68 login failed, 69 logout
// failed, 70 no Bayward holds the address, 73 SOAP failure, 76 no domain
// mode, 78 bad vendor block, 79 no module access data, 82 block error answer,
// 207/208/209 user add/remove/name failures.
#pragma once

#include "SecureBuffer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct soap;

// Kind of endpoint behind a Bayward session.
enum BwEndpointKind : int {
    BW_ENDPOINT_BAYWARD = 0,
    BW_ENDPOINT_HELMSOR = 1,
    BW_ENDPOINT_UNKNOWN = 2,
};

// One Bayward session; owned by its enclosure record. The main thread and
// the update and activation threads call through one session at once, so
// every field says what makes that safe:
//   [lock]   read and written only with bwSoapLock held;
//   [atomic] read and written by any thread;
//   [setup]  written only while no other thread uses the session (creation,
//            the connect step, the update start, clean-up); read freely.
struct bw_info_t {
    std::atomic<int> bwBay = 0; // [atomic]
    std::string address;        // [lock]
    std::string user;           // [setup]
    SecureBuffer password;      // [setup]
    // Credentials of the automatic re-login: the temporary Bayward user once
    // it exists, empty before. [setup]
    SecureBuffer loginPassword;
    std::string loginUser;                               // [setup]
    std::string endpoint;                                // [lock]
    struct soap* soap = nullptr;                         // [lock]
    std::string sessionKey;                              // [lock]
    std::atomic<int> lastSoapError = -1;                 // [atomic], stored with bwSoapLock held
    std::string loggedInUser;                            // [lock]
    std::atomic<int> lastError = -1;                     // [atomic]
    std::string bwVersion = "0";                         // [setup]
    std::atomic<int> vlanEnabled = 0;                    // [atomic]
    std::atomic<int> vlanId = 0;                         // [atomic]
    std::atomic<int> endpointKind = BW_ENDPOINT_UNKNOWN; // [atomic]
    // Serialises the automatic re-login, so threads that meet one expired
    // key log in once; taken without bwSoapLock held.
    std::mutex reloginMutex;
    // The automatic re-logins that the Bayward refused since the last login
    // that succeeded, and when the first and the last of them were refused
    // (clock seam time). [lock]
    int refusedRelogins = 0;
    std::chrono::steady_clock::time_point firstRefusalAt{};
    std::chrono::steady_clock::time_point lastRefusalAt{};
    // The refusals outlasted bwReloginBound: no re-login is tried any more
    // and every call answers 68 without asking the Bayward, until a login
    // with the operator's credentials succeeds (clean-up). [atomic]
    std::atomic<bool> loginsGivenUp = false;
};

// How long the automatic re-login insists on a Bayward that refuses it: a
// refusal that lasts gives up the session's calls within minutes, so that a
// run waiting on the Bayward (for hours, at the end of a domain's checkpoint
// and recovery waits) ends instead, and a brief refusal is outlived.
struct BwReloginBound {
    // Refused re-logins in a row after which the session gives up.
    int refusals;
    // No re-login is tried sooner than this after a refused one; the calls in
    // between answer 68 at once.
    std::chrono::seconds spacing;
    // The session gives up at a refusal that comes this long after the first
    // refusal in the row.
    std::chrono::seconds streak;
};
inline constexpr BwReloginBound bwReloginBound{8, std::chrono::seconds(20),
                                               std::chrono::seconds(180)};

// Access-control levels of a Bayward user.
enum BwUserAcl : int {
    BW_ACL_ADMINISTRATOR = 0,
    BW_ACL_OPERATOR = 1,
    BW_ACL_USER = 2,
    BW_ACL_ANONYMOUS = 3,
};

// --- Session -------------------------------------------------------------

// New session for `address` (IPv4 or IPv6 literal), not logged in; null on
// failure (logged). Free it with fw_bw_free.
[[nodiscard]] bw_info_t* fw_bw_init(const std::string& address, const std::string& user,
                                    const SecureBuffer& password);
// Releases the session's SOAP context and frees the record; null is ignored.
void fw_bw_free(bw_info_t* session);
// Points the session at another Bayward with other credentials: releases
// the session's SOAP context (soap is null afterwards: the caller creates a
// new one) and forgets the session key.
void fw_bw_setTarget(bw_info_t* session, const std::string& address, const std::string& user,
                     const SecureBuffer& password);
// A copy of the session's address, taken under bwSoapLock: another thread
// may re-target a shared session.
[[nodiscard]] std::string bwAddress(const bw_info_t* session);
// Builds the endpoint URL from the address; 0 or 21. Call with bwSoapLock
// held once the session is shared.
[[nodiscard]] int createEndPoint(bw_info_t* session);
// Re-targets the session to the Bayward in `bay` (1 or 2) at `address`; not
// logged in afterwards. 0, 1, 4 or 21.
[[nodiscard]] int fw_bw_initForBay(int bay, bw_info_t* session, const std::string& address);
// Installs the session key header into the session's context; always 0.
// Call with bwSoapLock held.
[[nodiscard]] int fw_bw_setSecurityHeader(bw_info_t* session);
// Logs in as `user`; 0, or 68 when the Bayward refuses.
[[nodiscard]] int fw_bw_userLogIn(bw_info_t* session, const std::string& user,
                                  const SecureBuffer& password);
// Logs the current user out; 0, or 69.
[[nodiscard]] int fw_bw_userLogOut(bw_info_t* session);
[[nodiscard]] int fw_bw_get_SoapInterfaceInfo(std::string& name, bw_info_t* session,
                                              std::string& version);
// True once the session gave up its automatic re-logins (bwReloginBound):
// its calls then answer 68 at once. Waits on what the Bayward reports end
// when it is true; any thread may ask.
[[nodiscard]] bool bwLoginsGivenUp(const bw_info_t* session);
// Asks an address what answers there, without logging in; 0, 1 or 67.
[[nodiscard]] int fw_bw_probeEndpoint(int& kind, const std::string& address, std::string& version);

// --- Users ---------------------------------------------------------------

[[nodiscard]] int fw_bw_userExists(bw_info_t* session, const std::string& user, bool& exists);
[[nodiscard]] int fw_bw_addUser(bw_info_t* session, const std::string& user,
                                const SecureBuffer& password);
[[nodiscard]] int fw_bw_setUserFullName(bw_info_t* session, const std::string& user,
                                        const std::string& fullName);
[[nodiscard]] int fw_bw_setUserBayAcl(bw_info_t* session, const std::string& user, int acl);
[[nodiscard]] int fw_bw_addUserBayAccess(bw_info_t* session, const std::string& user);
[[nodiscard]] int fw_bw_getUserFullName(bw_info_t* session, const std::string& user,
                                        std::string& fullName);
// Removes `user` unless its full name shows that tavu did not create it
// (then 0 with the session's lastError set to 101); 0 or a result code.
[[nodiscard]] int fw_bw_removeUser(bw_info_t* session, const std::string& user);
// Adds `user` marked as ours. A same-named user that is not ours is left
// alone and the result is 207 with lastError 101.
[[nodiscard]] int fw_bw_createUser(bw_info_t* session, const std::string& user,
                                   const SecureBuffer& password);
// Logs in again as `user` and removes the session's temporary user.
[[nodiscard]] int fw_bw_cleanupUser(bw_info_t* session, const std::string& user,
                                    const SecureBuffer& password);

// --- Enclosure and manager queries ----------------------------------------

[[nodiscard]] int fw_bw_get_EnclosureName(bw_info_t* session, std::string& productName,
                                          std::string& serialNumber, std::string& enclosureName);
[[nodiscard]] int fw_bw_get_InterconnectTrayBays(bw_info_t* session, int& count);
[[nodiscard]] int fw_bw_get_ZvmMode(bw_info_t* session, int& isZvmMode);
[[nodiscard]] int fw_bw_get_ZvmDomainName(bw_info_t* session, std::string& domainName);
[[nodiscard]] int fw_bw_get_BwRole(bw_info_t* session, int& role);
[[nodiscard]] const char* fw_bw_roleName(int role);
[[nodiscard]] int fw_bw_get_BwNetworkInfo(bw_info_t* session, int bay, int& matchedBay);
[[nodiscard]] int fw_bw_get_BwInfo(bw_info_t* session, std::string& version);
// The texts with which the Bayward in Bayward bay `bay` (1 or 2) reports its
// own addresses: its `ipAddress` (when the answer has one), then the texts of
// its `extraData` list, as they come. 0, 4 for a bay outside 1..2 (no call),
// 73 or the re-login's result.
[[nodiscard]] int fw_bw_get_BwAddressTexts(bw_info_t* session, int bay,
                                           std::vector<std::string>& texts);
[[nodiscard]] int fw_bw_get_VlanInfo(bw_info_t* session);
[[nodiscard]] int fw_bw_get_TrayVlanId(bw_info_t* session, int bay, int& vlanId, bool& vlanTagged);

// --- Interconnect trays ----------------------------------------------------

// Presence, operational status and power of one tray, as the Bayward's
// enumeration values (PRESENT 3, OP_STATUS_OK 2, POWER_ON 2, POWER_OFF 3).
struct TrayStatus {
    int presence = 0;
    int operationalStatus = 0;
    int power = 0;
};

// Which IPv6 address of a tray is wanted or was found.
enum TrayIpv6Kind : int {
    TRAY_IPV6_QOLVI = 1,
    TRAY_IPV6_DHCP = 2,
    TRAY_IPV6_SLAAC1 = 3,
    TRAY_IPV6_SLAAC6 = 8,
    TRAY_IPV6_LINK_LOCAL = 9,
    TRAY_IPV6_NONE_REACHABLE = 10,
    TRAY_IPV6_MOST_PREFERRED = 11,
};

enum TrayPowerOp : int {
    TRAY_POWER_OFF = 1,
    TRAY_POWER_ON = 2,
    TRAY_POWER_CYCLE = 3,
};

[[nodiscard]] int fw_bw_get_interconnectTrayStatus(bw_info_t* session, int bay, TrayStatus* status);
[[nodiscard]] int fw_bw_get_InterconnectTrayInfo(bw_info_t* session, int bay, int& type,
                                                 std::string& name, std::string& partNumber);
[[nodiscard]] int fw_bw_get_TrayIpAddress(bw_info_t* session, int bay, std::string& address);
[[nodiscard]] int fw_bw_get_TrayIpv6Address(bw_info_t* session, int bay, int port, int& kind,
                                            std::string& address);
// Switches a tray's power and waits, bounded, until the Bayward reports it.
[[nodiscard]] int fw_bw_setInterconnectTrayPower(bw_info_t* session, int bay, int op);

// --- Vendor information blocks ---------------------------------------------

// 0, or 1 when one of the first maxDigits characters is not a hex digit.
[[nodiscard]] int Hex2bin(const char* text, unsigned char* out, int maxDigits);
// Bytes written, or -1 for a non-hex text or one longer than capacity.
[[nodiscard]] int hexDecode(unsigned char* out, const char* text, int capacity);
[[nodiscard]] int fw_get_vendor_info_block(bw_info_t* session, int bay, int block, int count,
                                           unsigned char* out);
// As fw_get_vendor_info_block, for a caller that reads the block's first
// `needed` bytes: an answer shorter than that, or odd, is 78 with out
// untouched. A shorter answer that holds them fills only its own bytes.
[[nodiscard]] int fw_get_vendor_info_block_holding(bw_info_t* session, int bay, int block,
                                                   int count, int needed, unsigned char* out);
[[nodiscard]] int fw_set_vendor_info_block(bw_info_t* session, int bay, int block, int count,
                                           const unsigned char* data);
[[nodiscard]] int fw_get_revision_info(bw_info_t* session, int bay, std::string& revision);
[[nodiscard]] int fw_checkversion(bw_info_t* session, int bay, int block, int count,
                                  std::string& version);
// The Ethernet module's management address and password from its block 16.
[[nodiscard]] int fw_bw_get_TrayCredentials(bw_info_t* session, int bay, std::string& address,
                                            SecureBuffer& password);

struct BwSessionFree {
    void operator()(bw_info_t* session) const noexcept { fw_bw_free(session); }
};
using BwSessionPtr = std::unique_ptr<bw_info_t, BwSessionFree>;
