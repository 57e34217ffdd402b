// The records through which the library reports to the front end and takes
// its options. Plain values: copying one copies every member, except that a
// record holding a SecureBuffer can only be moved, so no secret is duplicated
// by accident.
#pragma once

#include "ModuleModels.h"
#include "SecureBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

// A firmware image as seen on a module or in a package. The front end prints
// it as `version` and `build` joined by one blank.
struct FirmwareComponent {
    std::string version;
    std::string build;
    int major = 0;
    int minor = 0;
    bool fipsCompliant = false;
    // Decimal version text below which a Fibre Channel module needs a hard
    // reset; empty when the package does not say.
    std::string softResetThreshold;
};

// One module image of a package.
struct PackageComponent : FirmwareComponent {
    // Member name of the image file in the package archive.
    std::string imageLocation;
    int moduleType = MODULE_TYPE_NONE;
    // Part numbers of the module models the image fits, in descriptor order.
    std::vector<std::string> partNumbers;
};

// A loaded firmware package.
struct FirmwarePackageInfo {
    std::string versionText;
    int major = 0;
    int minor = 0;
    std::vector<PackageComponent> components;
    std::string minimumTavuVersion;
    std::string minimumBwVersion;
    std::vector<std::string> zvemModes;
    bool ipv6Supported = false;
};

// What the update decision, the health check and the status columns tell of
// one module.
struct ModuleInfo {
    std::string moduleId;
    int bay = 0;
    std::string moduleName;
    std::string partNumber;
    std::string moduleAddress;
    int moduleType = MODULE_TYPE_NONE;
    bool vlanIdPresent = false;
    int vlanId = 0;
    FirmwareComponent currentFirmware;
    FirmwareComponent packageFirmware;
    int updateState = 0;
    int updatePercent = 0;
    int updateDecision = 7; // undecided
    int presence = 2;       // absent
    int powerState = 1;
    int operationalStatus = 0;
    int ipConnectivity = 2; // not tested
    int zvmRole = 5;
    int generationMatch = 2;
    int checkpointState = 2; // unknown
    int partnerState = 0;
    int blockingLevel = 0;
    int chassisKind = 2; // other
    std::string enclosureSerial;
    std::string statusText;
    bool rebooted = false;
    std::string enclosureName;
    bool selected = false;
};

using HealthInfo = std::vector<ModuleInfo>;

struct DomainInfo {
    bool present = false;
    int bwVlanId = 0;
    bool bwVlanEnabled = false;
    std::string primaryAddress;
    bool updateRunning = false;
    std::string domainName;
    std::string zvmVersion;
    std::string rollbackVersion;
    bool rollbackPossible = false;
    bool stackingConnected = false;
    bool stackingRedundant = false;
    bool fipsMode = false;
};

struct LoginCredentials {
    std::string address;
    std::string user;
    SecureBuffer password;
};

// Bits of the force flags of a run. The command line sets only version and
// health; the others are kept for the callers that pass them explicitly.
enum ForceFlag : unsigned {
    FORCE_VERSION = 0x01,
    FORCE_OLD_BW = 0x02,
    FORCE_NOT_IN_ZV_DOMAIN = 0x04,
    FORCE_SKIP_PREVIOUS_UPDATE_CHECK = 0x08,
    FORCE_OVERRIDE_CHECKPOINT = 0x10,
    FORCE_HEALTH = 0x20,
    FORCE_UNSIGNED_PACKAGE = 0x40,
};

// Activation orders as the update engine runs them.
enum ActivationOrder : int {
    ACTIVATION_PARALLEL = 1,
    ACTIVATION_ODD_EVEN = 2,
    ACTIVATION_SERIAL = 3,
    ACTIVATION_MANUAL = 4,
};

// The order indexes of the command line words: 0 odd-even, 1 parallel,
// 2 serial, 3 manual.
// Bits of UpdateOptions::forceFlags: each lets a run past one check.
inline constexpr int forceSameVersion = 1;
inline constexpr int forceBwVersion = 2;
inline constexpr int forceNoDomain = 4;
inline constexpr int forceHealth = 32;
inline constexpr int forceSignature = 64;

struct UpdateOptions {
    int enetOrderOption = 0;
    int enetWaitMinutes = 0;
    int fcOrderOption = 2;
    int fcWaitMinutes = 0;
    int ftpPortFirst = 1024;
    int ftpPortLast = 65535;
    int forceFlags = 0;
    SecureBuffer backupPassword;
};

struct LibraryVersion {
    std::string text;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
    std::int32_t build = 0;
};

struct ZvemInfo {
    bool managedByZvem = false;
    std::string externalManager;
};

// One problem of the health report: its text and the index of its module in
// the module list, or -1 for a problem of the domain as a whole.
struct HealthEntry {
    std::string text;
    int moduleIndex = -1;
};

// The progress of an update run as the front end polls it.
struct UpdateStatus {
    // 4 transferring, 2 updating, 3 activating; 0 once the run has ended.
    int phase = 0;
    int percent = 0;
    std::vector<ModuleInfo> modules;
    // Once the run has ended: what it could not undo (a domain-manager
    // module left in slave mode), one line each without "ERROR: ", and the
    // result code of the first (0: none given, 139); what the operator is
    // told without failing the run, one line each without "WARNING: ".
    std::vector<std::string> runErrors;
    int runErrorResult = 0;
    std::vector<std::string> runWarnings;
};

enum RemoteEndpointType : int {
    REMOTE_ENDPOINT_UNKNOWN = 0,
    REMOTE_ENDPOINT_BAYWARD = 1,
    REMOTE_ENDPOINT_DOMAIN_MANAGER = 2,
    REMOTE_ENDPOINT_HELMSOR = 3,
};

struct RemoteEndpointInfo {
    int endpointType = REMOTE_ENDPOINT_UNKNOWN;
    std::string version;
};
