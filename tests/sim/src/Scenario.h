// The simulated world: enclosures with their Baywards, bays and modules, and
// the ZV domain that spans some of them. A scenario file describes it in JSON;
// the simulator keeps the live state in the same records, so a test can read
// it back or change it through the control channel in the same format.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavu::sim {

class ObjectReader;

using Bytes = std::vector<std::uint8_t>;

// Largest vendor information block the simulated modules hold; the program
// reads and writes at most 45 bytes, so anything far beyond is a client bug.
inline constexpr int kMaxVendorBlockBytes = 256;
inline constexpr int kMaxInterconnectBays = 8;

struct BwUser {
    std::string name;
    std::string password;
    std::string fullName;
    std::string contactInfo;
    std::string acl = "ADMINISTRATOR"; // qvbw userAcl text
    bool enabled = true;
    bool bwAccess = false;
    std::vector<int> bladeBays;        // 1..16, sorted, unique
    std::vector<int> interconnectBays; // 1..8, sorted, unique
};

// One of the two Bayward bays of an enclosure.
struct BwBay {
    int bay = 1;
    std::string address;         // IPv4 literal inside 127.0.0.0/8
    std::string role = "ACTIVE"; // qvbw bwRole text
    std::string fwVersion = "4.50";
    std::string macAddress = "02:00:00:00:00:01";
    std::vector<std::string> extraData; // texts of bwNetworkInfo extraData
};

struct ExtraData {
    std::string name;
    std::string text;
};

struct DomainModuleState {
    std::string operationalStatus = "OK"; // domain manager's view
    std::string managedStatus = "NORMAL";
    bool fipsConfigured = false;
};

// Ports of an Ethernet module, numbered from 1.
inline constexpr int kModulePorts = 24;

// What an Ethernet module's own command line reports and keeps: the state
// behind its "show" and "set" commands. The domain role is derived from the
// domain's primary and backup (see ModuleCli), so the SOAP view and the
// command-line view of a module cannot disagree.
struct ModuleCliState {
    std::string build = "2026-01-05";  // composite_fw_version: firmwareVersion, blank, build
    std::string altFirmwareVersion;    // the other image; empty: none
    std::string altBuild = "2025-06-30";
    std::string configZvmMode = "auto"; // "auto" or "slave"
    std::string zvmMode;                // a role other than primary/backup; empty: derived
    bool checkpointValid = true;
    int modelGeneration = 1;
    int discoveryGeneration = 1;
    int dipSwitches = 0;
    bool createDomain = false;
    std::string maintenanceMode = "off";
    std::string updateState = "idle";
    int updateProgress = 0;
    int ftpStatus = 0;            // exit status of "ftpctl -s": 0 off, 2 on
    std::string stagedVersion;    // what apply.update staged, taken at restart
    std::string stagedBuild;
    bool away = false;            // restarting: refuses SSH and the management port
    std::vector<int> disabledPorts;
};

// A file the module holds from the start, in its own tree.
struct ModuleFile {
    std::string path; // absolute module path
    Bytes content;
};

// What a Fibre Channel module's controller is told of the update a test
// runs: the image it must receive, and what it runs once the reset that image
// needs has booted it. Settable in the scenario (member `ferlo`) and through
// the control command "ferlo".
struct FerloSettings {
    // Host path of the image the module must receive (a file; for the second
    // generation's FTP fetch also a directory, compared file by file); empty:
    // anything received is taken.
    std::string expectedImage;
    // Revision and build after the reset; empty: unchanged.
    std::string newRevision;
    std::string newBuild;
    // Only a hard reset boots the new image; a soft one boots the old again.
    bool hardResetRequired = false;
};

struct Module {
    std::string moduleType; // "ZV-ENET", ..., "ZV-FC3"
    std::string name;       // product name as the Bayward reports it
    std::string partNumber;
    std::string serialNumber;
    std::string trayType; // qvbw interconnectTrayType text
    std::string address;  // IPv4 management address
    std::string firmwareVersion;
    std::string password; // login account; Ethernet kinds only
    std::string presence = "PRESENT";
    std::string operationalStatus = "OP_STATUS_OK";
    std::string power = "POWER_ON";
    std::vector<ExtraData> extraData; // IPv6 addresses by name
    std::map<int, Bytes> vendorBlocks;
    DomainModuleState domain;
    ModuleCliState cli;            // Ethernet kinds
    std::vector<ModuleFile> files; // Ethernet kinds
    FerloSettings ferlo;           // Fibre Channel kinds
};

struct ZvmModeInfo {
    bool isZvmMode = false;
    std::string zvmUrl;
    std::string zvmDomainId;
    std::string zvmDomainName;
};

struct Enclosure {
    std::string productName;
    std::string serialNumber;
    std::string enclosureName;
    std::string rackName;
    std::string partNumber;
    std::string hwVersion;
    std::string uuid;
    int interconnectTrayBays = 8;
    std::string interfaceName = "Bayward SOAP Interface";
    // What getSoapInterfaceInfo answers as the version; empty: the active
    // Bayward's fwVersion, as an enclosure manager reports its firmware.
    std::string interfaceVersion;
    std::vector<BwBay> baywards; // one or two, bay numbers 1 and 2
    ZvmModeInfo zvm;
    bool vlanEnable = false;
    std::vector<std::uint16_t> portVlanIds; // getVlanInfo portArray
    std::vector<BwUser> users;
    std::map<int, Module> modules; // by interconnect bay, 1..8
    // Status polls that still report the old power state after a power
    // request: the program must poll until the change shows.
    int powerTransitionPolls = 2;
};

struct DomainUser {
    std::string name;
    std::string password;
    std::string fullName;
    std::string contactInfo;
    bool enabled = true;
    bool domainAdministrator = false;
    bool networkAdministrator = false;
    bool storageAdministrator = false;
    bool serverAdministrator = false;
};

struct RoleOperations {
    std::string role;                       // qvzvd RoleType text
    std::map<std::string, bool> operations; // qvzvd OperationType text -> enabled
};

struct DomainEnclosure {
    std::string id;    // "enc0", "enc1", ...
    int enclosure = 0; // index into Scenario::enclosures
    std::string importStatus = "IMPORTED";
};

struct ModuleRef {
    int enclosure = 0;
    int bay = 1;
};

// A file the domain manager's form scripts hand out, under its offered name.
struct OfferedFile {
    std::string fileName;
    Bytes content;
};

struct Domain {
    std::string name;
    std::string id;
    std::string controlMode = "MODE-MASTER-LOCAL";
    std::string firmwareVersion = "4.30";
    std::optional<bool> fipsMode;
    std::string checkpointState = "REDUNDANT";
    std::string externalManagerLockState = "UNLOCKED";
    std::optional<bool> zvemOffline;
    std::string ulmData;
    std::string externalManagerUser;
    std::string externalManagerContact;
    bool stackingConnectionOk = true;
    bool stackingRedundancyOk = true;
    ModuleRef primary;
    std::optional<ModuleRef> backup;
    std::vector<DomainEnclosure> enclosures;
    std::vector<DomainUser> users;
    std::vector<RoleOperations> roleOperations;
    std::vector<std::string> serverPowerStates; // "On", "Off", ...
    OfferedFile configBackup{"zvConfig-SIMDOMAIN-20260105.dat",
                             Bytes{'c', 'o', 'n', 'f', 'i', 'g', '\n'}};
    OfferedFile supportDump{"zvSupport-SIMDOMAIN-20260105.tgz", Bytes{'d', 'u', 'm', 'p', '\n'}};
    // The configuration archive the primary module keeps from the start:
    // record name (inside the archive, without "./") -> text.
    std::map<std::string, std::string> configArchive;
    // Makes the archive larger: a record "ZvDomain/fill.dat" of this many
    // KiB of scrambled letters, which compress to about three quarters.
    int configArchiveFillKiB = 0;
    // A kept rollback copy on the primary module from the start, under this
    // name in "/images/archives/" ("zvmConfig-" version "-" serial ... ".tgz"):
    // the archive with one more record, "ZvDomain/kept.dat", holding the name.
    std::string keptArchive;
};

// How long the modules take for what they do over time, in milliseconds of
// the simulator's clock (scaled like every wait in a test build).
struct ModuleTimes {
    int applyUpdateMs = 2000;  // apply.update from 0 to 100 %
    int restartAwayMs = 3000;  // restart_system: away, then back
    // restart_system goes down when the connection that carried it ends, or
    // after this much real time (never scaled) if the client keeps it open.
    int restartGraceMs = 300;
    int roleChangeMs = 1000;   // config_zvm_mode takes effect
    int failoverMs = 1000;     // zvm_failover_force moves the domain manager
};

struct Scenario {
    std::string name;
    int sessionTimeoutSeconds = 600;
    ModuleTimes moduleTimes;
    std::vector<Enclosure> enclosures;
    std::optional<Domain> domain;
};

// Reads a scenario from its JSON form. Returns 0, or 1 with `error` naming
// the offending member by its path ("enclosures/0/modules/3/power: ...").
// Unknown members are refused too, so a typo in a scenario cannot pass
// silently. On failure `out` is left unchanged.
[[nodiscard]] int parseScenario(const nlohmann::json& document, Scenario& out, std::string& error);

// Reads a scenario file. Returns 0, or 1 with `error` set (unreadable file,
// malformed JSON, or what parseScenario refuses).
[[nodiscard]] int loadScenarioFile(const std::string& path, Scenario& out, std::string& error);

// The JSON form of a scenario; parseScenario reads it back unchanged.
[[nodiscard]] nlohmann::json scenarioToJson(const Scenario& scenario);

// The address of the module that runs the domain manager, or empty when the
// scenario has no domain.
[[nodiscard]] std::string domainManagerAddress(const Scenario& scenario);

// The addresses of the Ethernet modules of the domain's enclosures, the
// primary's included: each answers the domain-mode query at its own address,
// the domain manager where it runs, every other module with its own mode.
// Empty outside a domain.
[[nodiscard]] std::vector<std::string> domainModuleAddresses(const Scenario& scenario);

// Every IPv4 address the scenario uses (Baywards and modules), without
// duplicates, in scenario order.
[[nodiscard]] std::vector<std::string> scenarioAddresses(const Scenario& scenario);

// True for the Ethernet module kinds, which carry login credentials in
// vendor block 16 and can run the domain manager.
[[nodiscard]] bool isEthernetModuleType(const std::string& moduleType);

// The module-side members of a scenario (command-line state, seeded files,
// module times): read and written beside the rest.
bool readModuleCli(ObjectReader& parent, Module& module, std::string& error);
bool readModuleTimes(ObjectReader& parent, ModuleTimes& times, std::string& error);
void writeModuleCli(const Module& module, nlohmann::json& out);
bool readOfferedFile(ObjectReader& parent, const char* key, OfferedFile& file, std::string& error);
[[nodiscard]] nlohmann::json offeredFileToJson(const OfferedFile& file);
[[nodiscard]] nlohmann::json moduleTimesToJson(const ModuleTimes& times);

} // namespace tavu::sim
