// The domain-manager client: short-lived sessions and the queries that the
// library and the enclosure core ask of a ZV domain's manager.
//
// Every query owns its SOAP context: it logs in, sends one request, logs out
// and releases the context on every path, so calls from several threads
// share nothing and take no lock. getDomainMode and showDomainOverview are
// sent without a login. Results are codes of the library's error table;
// passwords are taken by value and wiped when the call returns.
#pragma once

#include "SecureBuffer.h"

#include <string>
#include <vector>

class FirmwareVersion;
struct soap;

// One module as the domain manager reports it to the enclosure core.
struct ZvmModuleInfo {
    int bay = 0;
    std::string enclosureId;
    std::string partNumber;
    std::string productName;
    std::string firmwareVersion;
    std::string enclosureSerial;
    std::string moduleId; // enclosureSerial ":" bay
    bool missing = false;
};

// One module's FIPS state.
struct ZvmModuleFips {
    int bay = 0;
    bool fipsConfigured = false;
    std::string enclosureSerial;
};

// ---- Session layer ----

// Creates a context in *soap, logs in and attaches the session key as the
// security header, so one more call may follow on the context. *soap is set
// also after a failed login (null only when TLS set-up failed: 74); the
// caller releases it with fw_zvm_closeContext. 0, 1 (answer without a key)
// or the fault mapping.
[[nodiscard]] int fw_zvm_openSession(struct soap** soap, std::string& endpoint,
                                     const std::string& address, const std::string& user,
                                     std::string& sessionKey, SecureBuffer password);
// Logs in only and hands back the key; the session stays open on the peer
// until fw_zvm_userLogOut. 4 for an empty address or user or password.
[[nodiscard]] int fw_zvm_userLogIn(const std::string& address, const std::string& user,
                                   std::string& sessionKey, SecureBuffer password);
// Ends the session named by the key; 4 for an empty address or key.
[[nodiscard]] int fw_zvm_userLogOut(const std::string& address, const std::string& sessionKey);
// Result code of a failed call: 4 without a SOAP 1.2 reason text, 3 for
// "PERMISSION-DENIED", 0 for "UNIMPLEMENTED", 17 for "NOT-FOUND", else 74.
[[nodiscard]] int fw_zvm_faultResult(const struct soap* soap);
// Releases a context (null is ignored) and empties the endpoint.
void fw_zvm_closeContext(struct soap* soap, std::string& endpoint);
// "https://" + host + "/zv"; an IPv6 literal in brackets, anything that is
// no IP literal leaves the host out, so the call fails in the runtime.
[[nodiscard]] std::string fw_zvm_endpoint(const std::string& address);

// ---- Domain mode and firmware-update mode (anonymous where marked) ----

// Anonymous; 4 for an empty address.
[[nodiscard]] int fw_zvm_get_DomainMode(const std::string& address, int& controlMode);
// Anonymous; 0 with an address that reaches the primary manager, 149 when
// none does.
[[nodiscard]] int fw_zvm_get_DomainControlMode(const std::string& address,
                                               std::string& primaryAddress);
// Anonymous; flag true when the domain has more than one enclosure.
[[nodiscard]] int fw_zvm_get_EnclosureCount(const std::string& address, bool& multiEnclosure);
// 96 not locked, 95 locked, 97 locked in firmware maintenance, 3 without
// privileges; 4 for an empty address.
[[nodiscard]] int fw_zvm_get_FirmwareUpdateMode(const std::string& address, const std::string& user,
                                                SecureBuffer password);
// Sets `offline` when the multi-domain manager holds the domain offline; 1
// when the answer lacks the data.
[[nodiscard]] int fw_zvm_get_ZvemFirmwareUpdateMode(bool& offline, const std::string& address,
                                                    const std::string& user, SecureBuffer password);
// The domain group's firmware mode from the first ulmData piece; 1 when the
// answer lacks the data; 4 for an empty address.
[[nodiscard]] int fw_zvm_get_ZvemMaintenanceMode(const std::string& address,
                                                 const std::string& user, FirmwareVersion& mode,
                                                 SecureBuffer password);

// ---- User rights (role lists are appended to, flags only ever set) ----

// 0 with the domain role, 3 without.
[[nodiscard]] int fw_zvm_get_AccessLevel(const std::string& address, const std::string& user,
                                         SecureBuffer password, std::vector<std::string>& roles);
// 0 for a domain administrator, 3 otherwise, 1 without a user record.
[[nodiscard]] int fw_zvm_get_UserPrivileges(const std::string& address, const std::string& user,
                                            SecureBuffer password);
// 0, or 1 without a user record.
[[nodiscard]] int fw_zvm_get_UserRoles(const std::string& address, const std::string& user,
                                       SecureBuffer password, std::vector<std::string>& roles);
// Sets the flags the caller's roles are granted; 28 below firmware 4.00, 1
// without a role-operation list.
[[nodiscard]] int fw_zvm_get_OperationPermissions(const std::string& address,
                                                  const std::string& user, SecureBuffer password,
                                                  bool& firmwareUpdate, bool& saveConfig,
                                                  bool& saveSupportInfo,
                                                  const std::vector<std::string>& roles);
// 0 when the user may act, 3 when not, other codes passed through.
[[nodiscard]] int fw_zvm_checkUserPermissions(const std::string& address, const std::string& user,
                                              SecureBuffer password);

// ---- Module status and stacking links ----

// Sets `incompatible` when the module in `bay` of enclosure `enclosure` is
// marked incompatible; 1 when the answer lacks the enclosure or a module.
[[nodiscard]] int fw_zvm_get_FirmwareIncompatibleStatus(const std::string& address,
                                                        const std::string& user, int enclosure,
                                                        int bay, bool& incompatible,
                                                        SecureBuffer password);
// 1 when the answer lacks the interconnect list.
[[nodiscard]] int fw_zvm_get_StackingLinks(bool& redundancyOk, const std::string& address,
                                           const std::string& user, bool& connectionOk,
                                           SecureBuffer password);

// ---- Domain-mode detection and external manager ----

// 0 go on, 1 not updatable from here, 89 several enclosures, 90 held by an
// external manager, 3 no privileges, or a step's own failure.
[[nodiscard]] int fw_zvm_detectDomainMode(const std::string& address, const std::string& user,
                                          SecureBuffer password);
// 21 when the manager's bracketed address is no IP literal (the text is
// still handed back); 1 without a user record; 4 for an empty address.
[[nodiscard]] int fw_zvm_get_ExternalManager(std::string& managerAddress,
                                             const std::string& address, const std::string& user,
                                             bool& managed, SecureBuffer password);

// ---- Enclosure addresses and import state ----

// 86 when the enclosure is not imported, 1 when the answer lacks parts or
// both addresses are empty.
[[nodiscard]] int fw_zvm_get_EnclosureBwAddresses(std::string& bwAddress2,
                                                  const std::string& address,
                                                  const std::string& user, int enclosure,
                                                  std::string& bwAddress1, SecureBuffer password);
// The IPv6 addresses without prefix length; 4 for an index outside 0..3.
[[nodiscard]] int fw_zvm_get_RemoteEnclosureBwAddresses(std::string& bwAddress2,
                                                        const std::string& address,
                                                        const std::string& user, int enclosure,
                                                        std::string& bwAddress1,
                                                        SecureBuffer password);
// 0 when every enclosure of the domain is imported, 1 otherwise.
[[nodiscard]] int fw_zvm_get_EnclosureImportStatus(const std::string& address,
                                                   const std::string& user, SecureBuffer password);

// ---- Firmware version, FIPS mode and checkpoint ----

// Anonymous; the manager's firmware version text.
[[nodiscard]] int fw_zvm_get_FirmwareVersion(const std::string& address, std::string& version);
// Anonymous; 28 below firmware 4.30, 1 when the answer lacks the flag.
[[nodiscard]] int fw_zvm_get_FipsMode(const std::string& address, bool& fipsMode);
// 0 redundant, 94 redundancy pending, 93 not redundant.
[[nodiscard]] int fw_zvm_get_CheckpointStatus(const std::string& address, const std::string& user,
                                              SecureBuffer password);

// ---- Managed objects and modules (records are appended) ----

// Missing modules of one enclosure.
[[nodiscard]] int fw_zvm_get_FcModules(const std::string& address, const std::string& user,
                                       int enclosure, std::vector<ZvmModuleInfo>& modules,
                                       SecureBuffer password);
// Missing modules of the whole domain.
[[nodiscard]] int fw_zvm_get_ManagedModules(const std::string& address, const std::string& user,
                                            std::vector<ZvmModuleInfo>& modules,
                                            SecureBuffer password);
// FIPS state of every module that is not missing.
[[nodiscard]] int fw_zvm_get_ModuleFipsModes(const std::string& address, const std::string& user,
                                             std::vector<ZvmModuleFips>& modules,
                                             SecureBuffer password);
// `anyOn` false on entry, true when a server is powered on.
[[nodiscard]] int fw_zvm_get_ServerPowerStatus(const std::string& address, const std::string& user,
                                               bool& anyOn, SecureBuffer password);
// `allNormal` true on entry, false when a considered module is not normal.
[[nodiscard]] int fw_zvm_get_ModuleManagedStatus(bool& allNormal, const std::string& address,
                                                 const std::string& user, bool oddBaysOnly,
                                                 SecureBuffer password);
