/*
 * Constant tables pair enumeration codes with their wire words, and the macro at the end repeats
 * the table names so that an X passed to it is expanded once per table. An array has the same name
 * as its macro entry, so adding, renaming or removing a table means changing both places. The
 * tables carry no end marker and are walked by their array bound. Tables with like names under the
 * two prefixes are separate data: some are equal, while others give the same word a different
 * code, so one can't stand in for the other.
 */
#pragma once
// The 124 enumerations of the domain manager's interface in catalogue order (type ids 680 to
// 803), each with the code and the wire text of every value, in code order. Test data, written
// from the interface's lists independently of zvm.h.

// Data laid out by hand.
// clang-format off
namespace tavu::test::zvm_enums {

// One row of a table. The code is written out because the position may differ from it: in
// qvzvd__FCoEPreDefinedPortSpeed the row at index 2 has code 4. Case, blanks and hyphens are part
// of the text.
struct Value {
    int code;
    const char* text;
};

// NONE comes last, so a value left at zero means OBJ-ADD and not the absence of a change. The
// qvzvd table of the same name has the same rows.
inline constexpr Value qvzvm__ZvEventChangeType[] = {
    {0, "OBJ-ADD"}, {1, "OBJ-MOD"}, {2, "OBJ-DEL"}, {3, "NONE"}
};
inline constexpr Value qvzvm__EnclosureChassisType[] = {
    {0, "ENC-TYPE-UNKNOWN"}, {1, "ENC-TYPE-TOLK-L"}, {2, "ENC-TYPE-TOLK-S"},
    {3, "ENC-TYPE-RACK1"}
};
inline constexpr Value qvzvm__CheckpointRedundancyState[] = {
    {0, "UNKNOWN"}, {1, "REDUNDANCY-NOT-CONFIGURED"}, {2, "CHECKPOINT-IN-QUEUE"},
    {3, "REDUNDANCY-PENDING"}, {4, "REDUNDANT"}
};
// Agrees with qvzvd__ZvObjectType up to code 20 and at 22 and 23. Code 21 is EXT-MANAGER here and
// EXT-MANAGER-LOCK there, 24 is RADIUS-CONFIG here and EVENTS-FLUSHED there, and 25 and 26 exist
// only here.
inline constexpr Value qvzvm__ZvObjectType[] = {
    {0, "UNKNOWN-TYPE"}, {1, "DOMAIN"}, {2, "SHARED-PORT-SET"}, {3, "ZV-FC-MODULE-UPLINK-SET"},
    {4, "NETWORK"}, {5, "FABRIC"}, {6, "PROFILE"}, {7, "PHY-SERVER"}, {8, "ZV-ENET-MODULE"},
    {9, "ZV-FC-MODULE"}, {10, "UNKNOWN-MODULE"}, {11, "BAYWARD"}, {12, "ENCLOSURE"},
    {13, "ENET-MODULE-PORT"}, {14, "FC-MODULE-PORT"}, {15, "PHY-SERVER-ENET-PORT"},
    {16, "PHY-SERVER-FC-PORT"}, {17, "USER"}, {18, "FIRMWARE-PROGRESS"}, {19, "HEARTBEAT"},
    {20, "TYPE-NOT-SET"}, {21, "EXT-MANAGER"}, {22, "PORT-MONITOR"}, {23, "LDAP-CONFIG"},
    {24, "RADIUS-CONFIG"}, {25, "TACACS-CONFIG"}, {26, "ROLE-CONFIG"}
};
// Differs from the qvzvd table in two places: code 24 reads CONNECTION-NOT-MAPPED here and
// NOT-MAPPED there, and the list ends at 27 where the other goes on to 28.
inline constexpr Value qvzvm__OperationalStatus[] = {
    {0, "UNKNOWN"}, {1, "OK"}, {2, "DEGRADED"}, {3, "FAILED"}, {4, "INCOMPATIBLE"},
    {5, "INCOMPATIBLE-FW-FAILOVER-CRITICAL"}, {6, "INCOMPATIBLE-FW-FAILOVER-MAJOR"},
    {7, "INCOMPATIBLE-FW-LESS-CAPABLE"}, {8, "INCOMPATIBLE-FW-MISMATCH"}, {9, "DISABLED"},
    {10, "MISCONFIGURED"}, {11, "MISSING"}, {12, "NO-COMM"}, {13, "UNAVAILABLE"},
    {14, "INITIALIZING"}, {15, "PROFILE-PENDING"}, {16, "PROFILE-RECOVERED"},
    {17, "NO-REDUNDANCY"}, {18, "OVER-PROVISIONED"}, {19, "INCOMPATIBLE-FW-MAJOR"},
    {20, "INCOMPATIBLE-FW-MINOR"}, {21, "DISABLED-DUP-NET-ON-PLYO-10"},
    {22, "DEGRADED-PXE-PLYO-10"}, {23, "BOOT-CONFIG-FAILED"}, {24, "CONNECTION-NOT-MAPPED"},
    {25, "DEGRADED-ISCSI-BOOT-PLYO10"}, {26, "DEGRADED-MISSING-MBS-INFO"},
    {27, "DISABLED-DOWNLINK-TRANSLATION-RESOURCE-LIMIT-EXCEEDED"}
};
// The words carry the POWER- prefix, unlike those of qvzvd__PowerStateConfig. Codes 0 and 1 mean
// on and off in both, but code 2 is POWER-STAGED-OFF here and NOT-APPLICABLE there.
inline constexpr Value qvzvm__Power[] = {
    {0, "POWER-ON"}, {1, "POWER-OFF"}, {2, "POWER-STAGED-OFF"}, {3, "POWER-REBOOT"},
    {4, "POWER-UNKNOWN"}
};
inline constexpr Value qvzvm__Presence[] = {
    {0, "PRESENCE-UNKNOWN"}, {1, "PRESENCE-ABSENT"}, {2, "PRESENCE-PRESENT"},
    {3, "PRESENCE-SUBSUMED"}
};
inline constexpr Value qvzvm__certType[] = {{0, "SSL"}, {1, "LDAP"}, {2, "SSO"}};
// FAILED comes before DEGRADED, the reverse of the operational status tables, where DEGRADED is 2
// and FAILED is 3. A code copied from one kind to the other would swap the two states.
inline constexpr Value qvzvm__BwStatus[] = {
    {0, "UNKNOWN"}, {1, "OK"}, {2, "FAILED"}, {3, "DEGRADED"}
};
// OK is code 0, so a value that was never filled in looks like working communication. The qvzvd
// table has the same rows.
inline constexpr Value qvzvm__CommStatus[] = {
    {0, "OK"}, {1, "FAILED"}, {2, "FAILED-PARENT"}, {3, "FAILED-INVALID-CREDENTIALS"},
    {4, "FAILED-SERIALNUMBER-MISMATCH"}
};
// Same order as qvzvm__BwStatus, but each word has the prefix IOMODULE-, so the codes agree while
// the texts don't.
inline constexpr Value qvzvm__IoModuleStatus[] = {
    {0, "IOMODULE-UNKNOWN"}, {1, "IOMODULE-OK"}, {2, "IOMODULE-FAILED"},
    {3, "IOMODULE-DEGRADED"}
};
// Two LOM entries come first, which puts MEZZ1 at code 2; in qvzvm__AdapterLocation, with a single
// LOM, MEZZ1 is 1.
inline constexpr Value qvzvm__EnetAdapterId[] = {
    {0, "LOM1"}, {1, "LOM2"}, {2, "MEZZ1"}, {3, "MEZZ2"}, {4, "MEZZ3"}, {5, "MEZZ4"}
};
// UNKNOWN is the last code and the one word without the MODE- prefix; zero stands for
// MODE-MASTER-LOCAL.
inline constexpr Value qvzvm__ZvDomainControlMode[] = {
    {0, "MODE-MASTER-LOCAL"}, {1, "MODE-MASTER-REMOTE"}, {2, "MODE-SLAVE"}, {3, "MODE-STANDBY"},
    {4, "MODE-POTENTIAL-LOCAL"}, {5, "MODE-POTENTIAL-REMOTE"}, {6, "UNKNOWN"}
};
// UNKNOWN takes code 0, so FH and HH are 1 and 2 here but 0 and 1 in qvzvm__BayType.
inline constexpr Value qvzvm__ServerBladeType[] = {
    {0, "UNKNOWN"}, {1, "FH"}, {2, "HH"}, {3, "ALL"}
};
inline constexpr Value qvzvm__FabricType[] = {
    {0, "CONFIGURABLE"}, {1, "PATCH"}, {2, "OPAQUE"}, {3, "SEMIOPAQUE"}
};
// Ethernet comes first here, while qvzvm__IOBayType lists ZV-FC as 0 and ZV-ENET as 1.
inline constexpr Value qvzvm__FirmwareType[] = {{0, "ENET-ZV-MODULE"}, {1, "FC-ZV-MODULE"}};
inline constexpr Value qvzvm__LogLevel[] = {{0, "USER"}, {1, "DETAILED"}};
inline constexpr Value qvzvm__LogType[] = {{0, "ZvmLog"}, {1, "EnetIoLog"}, {2, "FcIoLog"}};
// Shares words with the longer qvzvd__ObjectType but not their codes: EnetNetwork is 0 here and 2
// there, PhysicalServer 9 here and 13 there.
inline constexpr Value qvzvm__ObjectType[] = {
    {0, "EnetNetwork"}, {1, "FcFabric"}, {2, "EnetModulePort"}, {3, "FcModulePort"},
    {4, "EnetModuleUplinkPortSet"}, {5, "FcModuleUplinkPortSet"}, {6, "EnetModule"},
    {7, "FcModule"}, {8, "UnknownModule"}, {9, "PhysicalServer"}
};
// MIXED is 2 and LIT is 3; the qvzvd table has these two the other way round and adds UNKNOWN and
// NONE.
inline constexpr Value qvzvm__LedStatus[] = {
    {0, "DISABLED"}, {1, "UNLIT"}, {2, "MIXED"}, {3, "LIT"}
};
// The first six rows of the qvzvd table of the same name, which continues with SFP types up to
// code 10.
inline constexpr Value qvzvm__EnetModulePortPhysLayer[] = {
    {0, "UNKNOWN"}, {1, "BACKPLANE"}, {2, "1000-T"}, {3, "CX-4"}, {4, "1000-SX"}, {5, "10G-SX"}
};
inline constexpr Value qvzvm__EnetDuplexMode[] = {{0, "AUTO"}, {1, "HALF"}, {2, "FULL"}};
// Texts such as "10" and "1000" are words and not codes: "1000" has code 3. Beyond that the codes
// part from qvzvd__EnetPortSpeedConfig, where "2000" comes in between, so "2500" is 4 here and 5
// there.
inline constexpr Value qvzvm__EnetLinkSpeed[] = {
    {0, "AUTO"}, {1, "10"}, {2, "100"}, {3, "1000"}, {4, "2500"}, {5, "10000"}
};
inline constexpr Value qvzvm__TestCode[] = {{0, "TERMINATE"}, {1, "RESTART"}};
inline constexpr Value qvzvm__AffinityType[] = {{0, "LOCATION"}, {1, "SERVER"}};
// The four return-code tables overlap in words but not in codes. FAILED is 3 here, 4 in
// qvzvm__internalErrorType and qvzvm__ActionReturnCode, and 2 in qvzvm__ShowReturnCode.
inline constexpr Value qvzvm__UpdateReturnCode[] = {
    {0, "OK"}, {1, "PERMISSION-DENIED"}, {2, "UNABLE-TO-CONNECT"}, {3, "FAILED"},
    {4, "UNIMPLEMENTED"}
};
// Apart from the first two rows, the words name an operation with the prefix QV-ZV-.
inline constexpr Value qvzvm__errorType[] = {
    {0, "ERROR-UNKNOWN"}, {1, "USER-REQUEST"}, {2, "QV-ZV-MANAGER"}, {3, "QV-ZV-CREATE-PROFILE"},
    {4, "QV-ZV-UPDATE-PROFILE"}, {5, "QV-ZV-DELETE-NETWORK"}, {6, "QV-ZV-CREATE-NETWORK"},
    {7, "QV-ZV-UPDATE-NETWORK"}, {8, "QV-ZV-CREATE-FABRIC"}, {9, "QV-ZV-UPDATE-FABRIC"},
    {10, "QV-ZV-CREATE-PORT-SET"}, {11, "QV-ZV-UPDATE-PORT-SET"},
    {12, "QV-ZV-RESET-PORT-STATISTICS"}, {13, "QV-ZV-FIND-ENCLOSURE"}, {14, "QV-ZV-XML-IMPORT"},
    {15, "QV-ZV-XML-EXPORT"}, {16, "QV-ZV-RESET-DOMAIN"}, {17, "QV-ZV-REMOVE-MODULE"},
    {18, "QV-ZV-RESET-PORT-LOOP-PROTECTION"}
};
// Codes 0 to 5 match qvzvm__ActionReturnCode; from 6 on the tables part. NOT-EMPTY, for example,
// is 8 here and 6 there, and INTERNAL-ERROR is 12 here and 9 there.
inline constexpr Value qvzvm__internalErrorType[] = {
    {0, "OK"}, {1, "OK-RESTART"}, {2, "PERMISSION-DENIED"}, {3, "UNABLE-TO-CONNECT"},
    {4, "FAILED"}, {5, "NOT-FOUND"}, {6, "NOT-COMPATIBLE"}, {7, "NOT-COMPATIBLE-BW-FW-REV"},
    {8, "NOT-EMPTY"}, {9, "IN-USE"}, {10, "NOT-MODIFIABLE"}, {11, "UNIMPLEMENTED"},
    {12, "INTERNAL-ERROR"}, {13, "CREDENTIALS-ERROR"}, {14, "BAD-REQUEST"},
    {15, "BAD-FILE-FORMAT"}, {16, "FILE-TRANSFER-ERROR"}, {17, "BLOCKED-PRIOR-OPERATION"},
    {18, "INVALID-NULL-VALUE"}, {19, "INVALID-ADDRESS-RANGE"}, {20, "INVALID-GROUP-VALUE"},
    {21, "INVALID-FORMAT"}, {22, "INVALID-ADDRESS"}, {23, "INVALID-CONFIGURATION"},
    {24, "INVALID-OPERATIONAL-MODE"}, {25, "INVALID-POWER-STATE"}, {26, "NAME-IS-IN-USE"},
    {27, "INSUFFICIENT-MAC-ADDRESSES"}, {28, "INSUFFICIENT-WWN-ADDRESSES"},
    {29, "INSUFFICIENT-VIRTUAL-SERVER-IDS"}, {30, "CANNOT-ASSIGN-PROFILE-TO-AUX-BAY"},
    {31, "CANNOT-ASSIGN-PROFILE-TO-STORAGE-BLADE"},
    {32, "CANNOT-ASSIGN-PROFILE-BAY-ALREADY-IN-USE"}, {33, "SOAP-SERIALIZATION-ERROR"},
    {34, "SOAP-DESERIALIZATION-ERROR"}, {35, "MAC-ADDRESS-INVALID"}, {36, "WWN-ADDRESS-INVALID"},
    {37, "MAC-ADDRESS-DUPLICATE"}, {38, "WWN-ADDRESS-DUPLICATE"},
    {39, "INVALID-OR-DUPLICATE-CERTIFICATE"}, {40, "INSUFFICENT-UPLINK-VLAN-MAPPINGS"},
    {41, "INSUFFICENT-NET-VLAN-MAPPINGS"}, {42, "INSUFFICIENT-XNET-IDS"},
    {43, "OPERATION-NOT-SUPPORTED-IN-RACK"}, {44, "NOT-COMPATIBLE-RACK-BW-FW-REV"},
    {45, "INSUFFICIENT-PORTMONITOR-UPLINKPORTSET-IDS"}
};
// Both 0 and 1 begin with OK, so a comparison with zero alone would take OK-RESTART for a failure.
inline constexpr Value qvzvm__ActionReturnCode[] = {
    {0, "OK"}, {1, "OK-RESTART"}, {2, "PERMISSION-DENIED"}, {3, "UNABLE-TO-CONNECT"},
    {4, "FAILED"}, {5, "NOT-FOUND"}, {6, "NOT-EMPTY"}, {7, "NOT-MODIFIABLE"},
    {8, "UNIMPLEMENTED"}, {9, "INTERNAL-ERROR"}, {10, "CREDENTIALS-ERROR"}, {11, "BAD-REQUEST"}
};
// Has neither OK-RESTART nor UNABLE-TO-CONNECT, which moves the later words down: NOT-FOUND is 3
// here and 5 in qvzvm__ActionReturnCode.
inline constexpr Value qvzvm__ShowReturnCode[] = {
    {0, "OK"}, {1, "PERMISSION-DENIED"}, {2, "FAILED"}, {3, "NOT-FOUND"}, {4, "UNIMPLEMENTED"},
    {5, "INTERNAL-ERROR"}
};
inline constexpr Value qvzvm__PortAssigned[] = {
    {0, "ASSIGNED"}, {1, "UNASSIGNED"}, {2, "ASSIGNED-UNASSIGNED"}, {3, "SERVER"},
    {4, "NON-SERVER"}
};
inline constexpr Value qvzvm__IOBayType[] = {{0, "ZV-FC"}, {1, "ZV-ENET"}, {2, "OTHER"}};
inline constexpr Value qvzvm__BayType[] = {{0, "FH"}, {1, "HH"}};
inline constexpr Value qvzvm__EnetModulePortMode[] = {
    {0, "ACTIVE"}, {1, "STANDBY"}, {2, "FAILED"}, {3, "NA"}
};
inline constexpr Value qvzvm__FcFabricCollectionfpStatus[] = {
    {0, "PRESENT"}, {1, "FAULT"}, {2, "ABSENT"}, {3, "UNKNOWN"}
};
// "1000" is the text of code 2, a word among names and not a number to convert.
inline constexpr Value qvzvm__FcNpivMode[] = {
    {0, "NPORT"}, {1, "NPIV"}, {2, "1000"}, {3, "AUTO"}, {4, "UNKNOWN"}
};
// UNKNOWN comes last here and LOM has code 0. In qvzvd__ServerPortAdapterLocation UNKNOWN is 0, so
// every shared location is one higher there, and MEZZ4 is absent.
inline constexpr Value qvzvm__AdapterLocation[] = {
    {0, "LOM"}, {1, "MEZZ1"}, {2, "MEZZ2"}, {3, "MEZZ3"}, {4, "MEZZ4"}, {5, "UNKNOWN"}
};
inline constexpr Value qvzvm__DuplexStatus[] = {{0, "UNKNOWN"}, {1, "HALF"}, {2, "FULL"}};
// Twenty rows, equal to those of qvzvd__LinkStatus. Several codes describe a working link, among
// them LINKED at 0 and LINKED-ACTIVE-UNCERTIFIED at 17, so a test for one code or for a range
// would miss some.
inline constexpr Value qvzvm__LinkStatus[] = {
    {0, "LINKED"}, {1, "LINKED-ACTIVE"}, {2, "LINKED-STANDBY"}, {3, "NOT-LINKED"},
    {4, "EKEY-FAULT"}, {5, "NETWORK-DEPENDANT-UNLINKED"}, {6, "UNKNOWN"}, {7, "REMOVED"},
    {8, "INCOMPATIBLE"}, {9, "UNSUPPORTED"}, {10, "ADMINISTRATIVELY-DISABLED"},
    {11, "UNPOPULATED"}, {12, "UNRECOGNIZED"}, {13, "FAILED-VALIDATION"},
    {14, "PORT-PAIR-VIOLATION"}, {15, "SMART-LINK"}, {16, "LINKED-UNCERTIFIED"},
    {17, "LINKED-ACTIVE-UNCERTIFIED"}, {18, "LINKED-STANDBY-UNCERTIFIED"},
    {19, "DISABLED-LOOP-PROTECTED"}
};
// Three values, so the code can't be used as a bool: UNKNOWN is 2 and would count as true.
inline constexpr Value qvzvm__BooleanStatus[] = {{0, "FALSE"}, {1, "TRUE"}, {2, "UNKNOWN"}};
inline constexpr Value qvzvm__ImportStatus[] = {
    {0, "NOT-IMPORTED"}, {1, "IMPORTED"}, {2, "UNKNOWN"}
};
inline constexpr Value qvzvm__ImportState[] = {{0, "DONE"}, {1, "MESSAGE"}, {2, "NOTAVAILABLE"}};
// Matches qvzvd__HwAddressPoolType except for the text of code 3, EXTERNAL here and
// EXTERNALLY-DEFINED there.
inline constexpr Value qvzvm__RangeType[] = {
    {0, "HW-DEFAULTS"}, {1, "USER-DEFINED"}, {2, "ZV-DEFINED"}, {3, "EXTERNAL"},
    {4, "UNDEFINED"}
};
inline constexpr Value qvzvm__ObjectImportState[] = {
    {0, "IMPORTING"}, {1, "IMPORTED"}, {2, "FAILEDIMPORT"}, {3, "SECONDARY"}
};
inline constexpr Value qvzvm__EnetModulePortFilterMode[] = {
    {0, "HOST"}, {1, "EXTERNAL"}, {2, "ICL"}, {3, "ALL"}
};
// The same four rows appear in qvzvd__FcBootPriorityModeConfig and qvzvd__BootPriorityModeConfig,
// so the codes agree across the three although the enumerations are distinct types.
inline constexpr Value qvzvm__PortPriorityMode[] = {
    {0, "DISABLED"}, {1, "PRIMARY"}, {2, "SECONDARY"}, {3, "USE-BIOS"}
};
inline constexpr Value qvzvm__EnetModulePortTrunkingMode[] = {
    {0, "AUTO"}, {1, "PRIMARY"}, {2, "SECONDARY"}
};
// The wire words say SHARABLE while the enumeration's name says Shareable; the text and the
// identifier are independent.
inline constexpr Value qvzvm__ShareablePortSet[] = {
    {0, "SHARABLE"}, {1, "UNSHARABLE"}, {2, "ALL"}, {3, "UNKNOWN"}
};
inline constexpr Value qvzvm__EnetModuleUplinkPortSetMode[] = {{0, "AUTO"}, {1, "FAILOVER"}};
inline constexpr Value qvzvm__FwUpdateState[] = {
    {0, "FWUP-IDLE"}, {1, "FWUP-STAGING"}, {2, "FWUP-TRANSFERRING"}, {3, "FWUP-INSTALLING"},
    {4, "FWUP-INSTALLED"}, {5, "FWUP-ACTIVATING"}, {6, "FWUP-UP-TO-DATE"},
    {7, "FWUP-OUT-OF-DATE"}, {8, "FWUP-DOWNGRADE"}, {9, "FWUP-GLOBAL-UPDATE-IN-PROGRESS"},
    {10, "FWUP-LOCAL-UPDATE-IN-PROGRESS"}, {11, "FWUP-UNKNOWN"}
};
inline constexpr Value qvzvm__BayState[] = {
    {0, "EMPTY"}, {1, "COVERED"}, {2, "PRESENT"}, {3, "PRESENT-UNSUPPORTED"},
    {4, "PRESENT-STORAGE"}, {5, "UNKNOWN"}
};
// The same words and codes as qvzvd__HwAddressAssignmentType under another name.
inline constexpr Value qvzvm__ProfileConnectionGUIDType[] = {
    {0, "ZV-DEFAULT"}, {1, "FACTORY-DEFAULT"}, {2, "EXTERNALLY-DEFINED"}
};
// EGRESS comes first here, whereas qvzvm__PortMonitorStatus puts ingress at 1 and egress at 2. The
// absence of mirroring is 3 here, and not being monitored is 0 there.
inline constexpr Value qvzvm__EnetMirrorDownlinkDirection[] = {
    {0, "EGRESS"}, {1, "INGRESS"}, {2, "EGRESS-INGRESS"}, {3, "NONE"}
};
inline constexpr Value qvzvm__PortMonitorStatus[] = {
    {0, "NOT-MONITORED"}, {1, "MONITORED-INGRESS"}, {2, "MONITORED-EGRESS"},
    {3, "MONITORED-BOTH"}, {4, "MIRROR-TO-PORT"}
};
inline constexpr Value qvzvm__PxeBootSetting[] = {{0, "DISABLED"}, {1, "ENABLED"}, {2, "USE-BIOS"}};
// Codes run against the speeds: "8" is code 0 and "1" is code 3. The text "0" is code 4, so text
// and code must not be confused.
inline constexpr Value qvzvm__FcSpeed[] = {
    {0, "8"}, {1, "4"}, {2, "2"}, {3, "1"}, {4, "0"}, {5, "UNKNOWN"}
};
// Same speeds and codes as qvzvm__FcSpeed up to 3, then AUTO and DISABLED. The qvzvd table for
// configured speeds is ordered the other way, with "8" at 5.
inline constexpr Value qvzvm__FcSpeedConfig[] = {
    {0, "8"}, {1, "4"}, {2, "2"}, {3, "1"}, {4, "AUTO"}, {5, "DISABLED"}
};
// LOGGED-IN is 0 here and 2 in qvzvd__FcPortStatus, where 0 is UNKNOWN. A value left at zero
// therefore means opposite things in the two tables.
inline constexpr Value qvzvm__FcPortStatus[] = {
    {0, "LOGGED-IN"}, {1, "NOT-LOGGED-IN"}, {2, "EKEY-FAULT"}, {3, "UNKNOWN"}
};
inline constexpr Value qvzvm__ConfigResponseErrorCodes[] = {{0, "SUCCESS"}, {1, "FAILURE"}};
// NORMAL is 0 and CRITICAL is 1, after which severity falls as the code grows. The codes as a
// whole don't sort by severity.
inline constexpr Value qvzvd__ManagedStatus[] = {
    {0, "NORMAL"}, {1, "CRITICAL"}, {2, "MAJOR"}, {3, "MINOR"}, {4, "WARNING"}, {5, "INFO"},
    {6, "DISABLED"}, {7, "UNKNOWN"}
};
// The reply of the managed objects uses the qvzvd types, so its status words are looked up here,
// including code 28, which the qvzvm table lacks.
inline constexpr Value qvzvd__OperationalStatus[] = {
    {0, "UNKNOWN"}, {1, "OK"}, {2, "DEGRADED"}, {3, "FAILED"}, {4, "INCOMPATIBLE"},
    {5, "INCOMPATIBLE-FW-FAILOVER-CRITICAL"}, {6, "INCOMPATIBLE-FW-FAILOVER-MAJOR"},
    {7, "INCOMPATIBLE-FW-LESS-CAPABLE"}, {8, "INCOMPATIBLE-FW-MISMATCH"}, {9, "DISABLED"},
    {10, "MISCONFIGURED"}, {11, "MISSING"}, {12, "NO-COMM"}, {13, "UNAVAILABLE"},
    {14, "INITIALIZING"}, {15, "PROFILE-PENDING"}, {16, "PROFILE-RECOVERED"},
    {17, "NO-REDUNDANCY"}, {18, "OVER-PROVISIONED"}, {19, "INCOMPATIBLE-FW-MAJOR"},
    {20, "INCOMPATIBLE-FW-MINOR"}, {21, "DISABLED-DUP-NET-ON-PLYO-10"},
    {22, "DEGRADED-PXE-PLYO-10"}, {23, "BOOT-CONFIG-FAILED"}, {24, "NOT-MAPPED"},
    {25, "DEGRADED-ISCSI-BOOT-PLYO10"}, {26, "DEGRADED-MISSING-MBS-INFO"},
    {27, "DISABLED-DOWNLINK-TRANSLATION-RESOURCE-LIMIT-EXCEEDED"},
    {28, "MCAST-FILTERING-NOT-IN-EFFECT"}
};
inline constexpr Value qvzvd__HwAddressPoolType[] = {
    {0, "HW-DEFAULTS"}, {1, "USER-DEFINED"}, {2, "ZV-DEFINED"}, {3, "EXTERNALLY-DEFINED"},
    {4, "UNDEFINED"}
};
inline constexpr Value qvzvd__HwAddressAssignmentType[] = {
    {0, "ZV-DEFAULT"}, {1, "FACTORY-DEFAULT"}, {2, "EXTERNALLY-DEFINED"}
};
// Case is irregular and belongs to the words: code 10 begins with Fcoe, code 40 with iSCSI and
// code 41 with FCoE.
inline constexpr Value qvzvd__ObjectType[] = {
    {0, "EnetZvModuleG1"}, {1, "EnetModulePort"}, {2, "EnetNetwork"}, {3, "EnetModuleUplinkSet"},
    {4, "EnetZvProfileConnection"}, {5, "FcZvModuleG1"}, {6, "FcModulePort"}, {7, "FcFabric"},
    {8, "FcSlice"}, {9, "FcModuleLogicalPort"}, {10, "FcoeModuleLogicalPort"},
    {11, "FcZvProfileConnection"}, {12, "UnknownModule"}, {13, "PhysicalServer"}, {14, "Domain"},
    {15, "Enclosure"}, {16, "SharedEnetNetwork"}, {17, "ServerZvProfile"}, {18, "Trap"},
    {19, "NotApplicable"}, {20, "ZvDomain"}, {21, "EnetCommonUnique"}, {22, "FcCommonUnique"},
    {23, "EnetCommon"}, {24, "FcCommon"}, {25, "DomainCommonConfig"}, {26, "SnmpConfig"},
    {27, "AccessConfig"}, {28, "LdapConfig"}, {29, "RadiusConfig"}, {30, "TacacsConfig"},
    {31, "RoleConfig"}, {32, "LdapGroupConfig"}, {33, "RadiusGroupConfig"},
    {34, "DomainBaseConfig"}, {35, "ServerBay"}, {36, "VirtualIdSettings"}, {37, "FcBayGroup"},
    {38, "StrongPasswordConfig"}, {39, "RemoteLogConfig"}, {40, "iSCSIZvProfileConnection"},
    {41, "FCoEZvProfileConnection"}, {42, "NetworkAccessGroup"}, {43, "Log"},
    {44, "CommonIOModuleConfig"}, {45, "EnetServerPort"}, {46, "ServiceAccessConfig"},
    {47, "RoleOperationConfig"}, {48, "Sflow"}, {49, "SflowUplink"}, {50, "SflowReceiver"},
    {51, "SflowModuleNet"}, {52, "SflowModuleStatus"}, {53, "QosConfig"}, {54, "McastFilter"},
    {55, "McastFilterSet"}, {56, "McastFilterRule"}
};
inline constexpr Value qvzvd__PowerStateConfig[] = {{0, "ON"}, {1, "OFF"}, {2, "NOT-APPLICABLE"}};
inline constexpr Value qvzvd__EnetPortDuplexModeConfig[] = {{0, "AUTO"}, {1, "HALF"}, {2, "FULL"}};
// Includes "2000", "4000" and "8000", which qvzvm__EnetLinkSpeed doesn't have, so "10000" is 8
// here and 5 there.
inline constexpr Value qvzvd__EnetPortSpeedConfig[] = {
    {0, "AUTO"}, {1, "10"}, {2, "100"}, {3, "1000"}, {4, "2000"}, {5, "2500"}, {6, "4000"},
    {7, "8000"}, {8, "10000"}, {9, "40000"}
};
inline constexpr Value qvzvd__ZvBooleanType[] = {{0, "FALSE"}, {1, "TRUE"}, {2, "UNKNOWN"}};
inline constexpr Value qvzvd__FcBootPriorityModeConfig[] = {
    {0, "DISABLED"}, {1, "PRIMARY"}, {2, "SECONDARY"}, {3, "USE-BIOS"}
};
inline constexpr Value qvzvd__EnetPortTrunkingModeConfig[] = {
    {0, "AUTO"}, {1, "PRIMARY"}, {2, "SECONDARY"}
};
inline constexpr Value qvzvd__EnetUplinkSetAggregationMode[] = {{0, "AUTO"}, {1, "FAILOVER"}};
// Takes in link conditions as well as login states, with codes of its own: DISABLED-LOOP-PROTECTED
// is 13 here and 19 in qvzvd__LinkStatus.
inline constexpr Value qvzvd__FcPortStatus[] = {
    {0, "UNKNOWN"}, {1, "NOT-LOGGED-IN"}, {2, "LOGGED-IN"}, {3, "EKEY-FAULT"},
    {4, "INIT-FAILURE"}, {5, "INCOMPATIBLE"}, {6, "UNSUPPORTED"},
    {7, "ADMINISTRATIVELY-DISABLED"}, {8, "UNPOPULATED"}, {9, "UNRECOGNIZED"},
    {10, "FAILED-VALIDATION"}, {11, "SMART-LINK"}, {12, "LOGGED-IN-UNCERTIFIED"},
    {13, "DISABLED-LOOP-PROTECTED"}, {14, "DISABLED-PAUSE-PROTECTED"},
    {15, "FABRIC-TYPE-MISMATCH"}, {16, "UNSUPPORTED-STORAGE"}
};
// The word "0" has code 4, which is what the domain tree test expects for the current speed of an
// FCoE port.
inline constexpr Value qvzvd__FcPortSpeed[] = {
    {0, "8"}, {1, "4"}, {2, "2"}, {3, "1"}, {4, "0"}, {5, "UNKNOWN"}
};
inline constexpr Value qvzvd__LedStatus[] = {
    {0, "DISABLED"}, {1, "UNLIT"}, {2, "LIT"}, {3, "MIXED"}, {4, "UNKNOWN"}, {5, "NONE"}
};
// Speeds rise with the codes, the reverse of qvzvd__FcPortSpeed: "8" is 5 here and 0 there. "4"
// happens to have code 4.
inline constexpr Value qvzvd__FcPortSpeedConfig[] = {
    {0, "DISABLED"}, {1, "AUTO"}, {2, "1"}, {3, "2"}, {4, "4"}, {5, "8"}
};
inline constexpr Value qvzvd__ZvEventChangeType[] = {
    {0, "OBJ-ADD"}, {1, "OBJ-MOD"}, {2, "OBJ-DEL"}, {3, "NONE"}
};
inline constexpr Value qvzvd__ZvObjectOperation[] = {
    {0, "REDISTRIBUTE-UPLINK-CONNECTIONS"}, {1, "LED-LIT"}, {2, "LED-UNLIT"},
    {3, "RESET-PORT-STATISTICS"}, {4, "RESET-PORT-LOOP-PROTECTION"}
};
// Code 8, ZV-ENET-MODULE, is the type the domain tree test expects in the interconnect
// information.
inline constexpr Value qvzvd__ZvObjectType[] = {
    {0, "UNKNOWN-TYPE"}, {1, "DOMAIN"}, {2, "SHARED-PORT-SET"}, {3, "ZV-FC-MODULE-UPLINK-SET"},
    {4, "NETWORK"}, {5, "FABRIC"}, {6, "PROFILE"}, {7, "PHY-SERVER"}, {8, "ZV-ENET-MODULE"},
    {9, "ZV-FC-MODULE"}, {10, "UNKNOWN-MODULE"}, {11, "BAYWARD"}, {12, "ENCLOSURE"},
    {13, "ENET-MODULE-PORT"}, {14, "FC-MODULE-PORT"}, {15, "PHY-SERVER-ENET-PORT"},
    {16, "PHY-SERVER-FC-PORT"}, {17, "USER"}, {18, "FIRMWARE-PROGRESS"}, {19, "HEARTBEAT"},
    {20, "TYPE-NOT-SET"}, {21, "EXT-MANAGER-LOCK"}, {22, "PORT-MONITOR"}, {23, "LDAP-CONFIG"},
    {24, "EVENTS-FLUSHED"}
};
inline constexpr Value qvzvd__PxeBootSetting[] = {{0, "DISABLED"}, {1, "ENABLED"}, {2, "USE-BIOS"}};
// The first two rows agree with qvzvm__FcPortStatus and not with qvzvd__FcPortStatus, although the
// latter shares the prefix.
inline constexpr Value qvzvd__LoginStatus[] = {
    {0, "LOGGED-IN"}, {1, "NOT-LOGGED-IN"}, {2, "LOGIN-FAILED"}, {3, "NO-NPIV-SUPPORT"}
};
inline constexpr Value qvzvd__FcTopology[] = {
    {0, "LOOP-ONLY"}, {1, "POINT-TO-POINT"}, {2, "LOOP-PREFERRED"}
};
// From here to the log severities the words are in lower case, unlike most of their neighbours.
inline constexpr Value qvzvd__Transport[] = {{0, "udp"}, {1, "tcp"}};
inline constexpr Value qvzvd__Security[] = {{0, "none"}, {1, "stunnel"}};
inline constexpr Value qvzvd__TimeFormat[] = {{0, "rfc3164"}, {1, "iso8601"}};
// A higher code means a less severe message: critical is 0 and info is 3.
inline constexpr Value qvzvd__LogSeverity[] = {
    {0, "critical"}, {1, "error"}, {2, "warning"}, {3, "info"}
};
inline constexpr Value qvzvd__RoleType[] = {
    {0, "ROLE-UNKNOWN"}, {1, "ROLE-DOMAIN"}, {2, "ROLE-NETWORK"}, {3, "ROLE-STORAGE"},
    {4, "ROLE-SERVER"}
};
inline constexpr Value qvzvd__OperationType[] = {
    {0, "OPERATION-UNKNOWN"}, {1, "OPERATION-FIRMWARE-UPDATE"}, {2, "OPERATION-SAVE-CONFIG"},
    {3, "OPERATION-RESTORE-CONFIG"}, {4, "OPERATION-SUPPORT-FILES"},
    {5, "OPERATION-PORT-MONITORING"}
};
inline constexpr Value qvzvd__PrimaryLoginMethod[] = {
    {0, "NONE"}, {1, "LDAP"}, {2, "RADIUS"}, {3, "TACACS"}, {4, "UNKNOWN"}
};
inline constexpr Value qvzvd__SSLStrength[] = {{0, "ANY"}, {1, "HIGH"}};
inline constexpr Value qvzvd__BwReportedDeviceStatus[] = {
    {0, "UNKNOWN"}, {1, "OK"}, {2, "FAILED"}, {3, "DEGRADED"}
};
// MEZZ1 is 2 here because UNKNOWN and LOM come first; the list stops at MEZZ3.
inline constexpr Value qvzvd__ServerPortAdapterLocation[] = {
    {0, "UNKNOWN"}, {1, "LOM"}, {2, "MEZZ1"}, {3, "MEZZ2"}, {4, "MEZZ3"}
};
inline constexpr Value qvzvd__ImportStatus[] = {
    {0, "NOT-IMPORTED"}, {1, "IMPORTED"}, {2, "UNKNOWN"}
};
// Has no word for success: code 0 is PARSE-ERROR, so a zero must not be read as good news here.
inline constexpr Value qvzvd__XMLConfigurationStatus[] = {
    {0, "PARSE-ERROR"}, {1, "VERSION-ERROR"}, {2, "HW-SIGNITURE-ERROR"},
    {3, "CONFIGURATION-ERROR"}, {4, "DOMAIN-STATE-ERROR"}
};
// SUCCESS is 0 and every other word begins with ERROR-. Codes run without a gap up to 93, so a row
// inserted in the middle would shift the meaning of those after it.
inline constexpr Value qvzvd__XMLConfigurationObjectChangeStatus[] = {
    {0, "SUCCESS"}, {1, "ERROR-ID-NOT-FOUND"}, {2, "ERROR-INSUFFICIENT-PERMISSIONS"},
    {3, "ERROR-PORT-IN-USE"}, {4, "ERROR-ID-IN-USE"}, {5, "ERROR-NAME-IN-USE"},
    {6, "ERROR-VLAN-ID-IN-USE"}, {7, "ERROR-DOMAIN-VERSION-MISMATCH"},
    {8, "ERROR-DOMAIN-IOSIGNATURE-MISMATCH"}, {9, "ERROR-INVALID-ZVM-STATIC-CONFIGURATION"},
    {10, "ERROR-INVALID-MAC-CACHE-REFRESH-INTERVAL"}, {11, "ERROR-INVALID-HWADDRESS-ID"},
    {12, "ERROR-HWADDRESS-READ-ONLY"}, {13, "ERROR-INVALID-VLAN-ID"}, {14, "ERROR-INVALID-NAME"},
    {15, "ERROR-NAME-NOT-GIVEN"}, {16, "ERROR-INVALID-PORT-TYPE"},
    {17, "ERROR-FAILOVER-PORTSET-WITH-AUTO-PORT-MODE"},
    {18, "ERROR-FAILOVER-PORTSET-WITH-MULTIPLE-PRIMARY-PORT-MODE"},
    {19, "ERROR-AUTO-PORTSET-WITH-PRIMARY-PORT-MODE"},
    {20, "ERROR-AUTO-PORTSET-WITH-SECONDARY-PORT-MODE"},
    {21, "ERROR-FAILOVER-PORTSET-WITH-NULL-PORT-MODE"},
    {22, "ERROR-FABRIC-WITH-INVALID-LOGICAL-PORT"}, {23, "ERROR-FABRIC-CREATION-NOT-ALLOWED"},
    {24, "ERROR-FABRIC-IOBAY-CHANGE-NOT-ALLOWED"}, {25, "ERROR-FABRIC-DELETION-NOT-ALLOWED"},
    {26, "ERROR-FABRICS-CAN-NEITHER-BE-CREATED-NOR-BE-DESTROYED"},
    {27, "ERROR-FABRIC-WITH-INVALID-NUMBER-OF-LOGICAL-PORTS"},
    {28, "ERROR-SMARTLINK-ENABLED-WITH-NO-PORTS"},
    {29, "ERROR-UPLINKSET-WITH-MULTIPLE-NATIVE-NETWORKS"},
    {30, "ERROR-NETWORK-IN-USE-BY-PROFILE"}, {31, "ERROR-FABRIC-IN-USE-BY-PROFILE"},
    {32, "ERROR-FABRIC-WITH-INVALID-BAY-PORT"}, {33, "ERROR-DUPLICATE-TRAP-DESTINATION"},
    {34, "ERROR-INVALID-TRAP-DESTINATION"}, {35, "ERROR-INVALID-TRAP-CONFIGURATION"},
    {36, "ERROR-INVALID-SNMP-COMMUNITY"}, {37, "ERROR-INVALID-SNMP-SYSCONTACT"},
    {38, "ERROR-INVALID-SNMP-CONFIGURATION"}, {39, "ERROR-INVALID-ID-FORMAT"},
    {40, "ERROR-INVALID-NAME-FORMAT"}, {41, "ERROR-INVALID-ULMDATA-FORMAT"},
    {42, "ERROR-DELETE-OBJ-FAILED"}, {43, "ERROR-CREATE-OBJ-FAILED"},
    {44, "ERROR-UPDATE-OBJ-FAILED"}, {45, "ERROR-FAILOVER-PORTSET-WITH-NO-PRIMARY-PORT-MODE"},
    {46, "ERROR-SOAP-DESERIALIZATION-FAILED"}, {47, "ERROR-SOAP-SERIALIZATION-FAILED"},
    {48, "ERROR-UNDEFINED"}, {49, "ERROR-INVALID-ENET-MAC-POOL-SETTING"},
    {50, "ERROR-INVALID-FC-WWN-POOL-SETTING"}, {51, "ERROR-INVALID-ENET-MAC-USER-POOL-SETTING"},
    {52, "ERROR-INVALID-FC-WWN-USER-POOL-SETTING"}, {53, "ERROR-PARTIAL-LIST-NOT-ALLOWED"},
    {54, "ERROR-PORT-CHANGE-NOT-ALLOWED"}, {55, "ERROR-MAC-CHANGE-NOT-ALLOWED"},
    {56, "ERROR-WWN-CHANGE-NOT-ALLOWED"}, {57, "ERROR-DELETE-PROFILE-CONNECTIONS-FAILED"},
    {58, "ERROR-ASSIGN-PROFILE-TO-SLOT-FAILED"},
    {59, "ERROR-MULTIPLE-ENET-CONNECTIONS-WITH-PXE-ENABLED"},
    {60, "ERROR-MULTIPLE-FC-CONNECTIONS-WITH-PRIMARY-SANBOOT"},
    {61, "ERROR-SECONDARY-SANBOOT-FC-CONNECTION-WITH-NO-PRIMARY-SANBOOT"},
    {62, "ERROR-FC-CONNECTION-WITH-INVALID-BOOTLUN"},
    {63, "ERROR-EXTERNALLY-DEFINED-ASSIGNMENT-TYPE-WITH-NO-WWNS"},
    {64, "ERROR-EXTERNALLY-DEFINED-ASSIGNMENT-TYPE-WITH-NO-MACS"},
    {65, "ERROR-REQUESTED-OBJECT-ALREADY-EXISTS"}, {66, "ERROR-INVALID-CONFIGURATION"},
    {67, "ERROR-INVALID-BW-FW-REVISION"}, {68, "ERROR-FW-INCOMPATIBLE"},
    {69, "ERROR-INTERNAL-ERROR"}, {70, "ERROR-OPERATION-NOT-SUPPORTED-IN-DOMAIN-MODE"},
    {71, "ERROR-INVALID-ADDRESS"}, {72, "ERROR-INVALID-ADDRESS-RANGE"},
    {73, "ERROR-INVALID-ADDRESS-GROUP-VALUE"}, {74, "ERROR-INVALID-ADDRESS-FORMAT"},
    {75, "ERROR-INVALID-DEVICE-POWER-STATE"}, {76, "ERROR-INSUFFICIENT-MAC-ADDRESSES"},
    {77, "ERROR-INSUFFICIENT-WWN-ADDRESSES"}, {78, "ERROR-BW-NOT-AVAILABLE"},
    {79, "ERROR-CANNOT-ASSIGN-TO-DEVICE-TYPE"}, {80, "ERROR-DEVICE-BAY-IN-USE"},
    {81, "ERROR-INVALID-MAC-ADDRESS"}, {82, "ERROR-INVALID-WWN-ADDRESS"},
    {83, "ERROR-DUPLICATE-MAC-ADDRESS"}, {84, "ERROR-DUPLICATE-WWN-ADDRESS"},
    {85, "ERROR-TOO-MANY-OBJECTS"}, {86, "ERROR-CHECKSUM-MISMATCH"}, {87, "ERROR-OBJECT-IN-USE"},
    {88, "ERROR-PORT-SET-DOES-NOT-EXIST"}, {89, "ERROR-INVALID-CREDENTIALS"},
    {90, "ERROR-FABRIC-DELETION-OR-IOBAY-CHANGE-NOT-ALLOWED"}, {91, "ERROR-NOT-LOCAL-USER"},
    {92, "ERROR-NOT-LDAP-USER"}, {93, "ERROR-INVALID-OPERATION"}
};
inline constexpr Value qvzvd__XMLConfigurationObjectChangeAction[] = {
    {0, "ADDED"}, {1, "REMOVED"}, {2, "MODIFIED"}, {3, "NOT-CHANGED"}
};
// The third role is called SLAVE here and SUBORDINATE in qvzvd__IoModuleZvManagerRole; the other
// rows are the same.
inline constexpr Value qvzvd__ZvManagerMode[] = {
    {0, "PRIMARY"}, {1, "STANDBY"}, {2, "SLAVE"}, {3, "UNKNOWN"}
};
// Adds two configured states to qvzvd__DomainConfigurationState in the middle of the list, so the
// tables agree up to code 2 only. CREATED-CONFIGURED-PROFILES is 6 here and 4 there.
inline constexpr Value qvzvd__EnhancedDomainConfigurationState[] = {
    {0, "POTENTIAL-NOT-DISCOVERED"}, {1, "POTENTIAL-DISCOVERED"}, {2, "CREATED-UNCONFIGURED"},
    {3, "CREATED-CONFIGURED-USER"}, {4, "CREATED-CONFIGURED-UNIQUE"},
    {5, "CREATED-CONFIGURED-NO-PROFILES"}, {6, "CREATED-CONFIGURED-PROFILES"}, {7, "UNKNOWN"}
};
inline constexpr Value qvzvd__DomainConfigurationState[] = {
    {0, "POTENTIAL-NOT-DISCOVERED"}, {1, "POTENTIAL-DISCOVERED"}, {2, "CREATED-UNCONFIGURED"},
    {3, "CREATED-CONFIGURED-NO-PROFILES"}, {4, "CREATED-CONFIGURED-PROFILES"}, {5, "UNKNOWN"}
};
inline constexpr Value qvzvd__ExternalManagerLockState[] = {
    {0, "UNLOCKED"}, {1, "SUSPENDED"}, {2, "LOCKED"}, {3, "UNKNOWN"}
};
// The codes are a plain sequence and not bit flags: both protocols together are 2, not the
// combination of 0 and 1.
inline constexpr Value qvzvd__DomainIpMode[] = {
    {0, "IPV4"}, {1, "IPV6"}, {2, "IPV4-IPV6"}, {3, "UNKNOWN"}
};
inline constexpr Value qvzvd__AuthenticationMethod[] = {{0, "NONE"}, {1, "CHAP"}, {2, "CHAPM"}};
inline constexpr Value qvzvd__BootPriorityModeConfig[] = {
    {0, "DISABLED"}, {1, "PRIMARY"}, {2, "SECONDARY"}, {3, "USE-BIOS"}
};
// CUSTOM is 3 here but 2 in the three other speed-type tables below, and DISABLED is 4 here but 3
// in qvzvd__FCoEProfileConnectionSpeedType.
inline constexpr Value qvzvd__ProfileConnectionSpeedType[] = {
    {0, "UNKNOWN"}, {1, "AUTO"}, {2, "PREFERRED"}, {3, "CUSTOM"}, {4, "DISABLED"}
};
// The one table whose codes have gaps: 1, 2, 4 and 8, each equal to its text. There is no row for
// 0, so a value left at zero has no wire word, and a loop over consecutive codes would run into
// numbers without a row.
inline constexpr Value qvzvd__FCoEPreDefinedPortSpeed[] = {{1, "1"}, {2, "2"}, {4, "4"}, {8, "8"}};
inline constexpr Value qvzvd__DomainPortAssignmentAlgorithm[] = {
    {0, "UNKNOWN"}, {1, "ROUND-ROBIN"}
};
// ZV-DOMAIN takes code 1, so ROUND-ROBIN is 2 here and 1 in qvzvd__DomainPortAssignmentAlgorithm.
inline constexpr Value qvzvd__ProfilePortAssignmentAlgorithm[] = {
    {0, "UNKNOWN"}, {1, "ZV-DOMAIN"}, {2, "ROUND-ROBIN"}, {3, "MB-EQUAL-DIST"}
};
inline constexpr Value qvzvd__PreferredPortSpeedType[] = {
    {0, "UNKNOWN"}, {1, "AUTO"}, {2, "CUSTOM"}
};
inline constexpr Value qvzvd__MatchByIdType[] = {
    {0, "MatchById"}, {1, "MatchByGuid"}, {2, "MatchByName"}, {3, "MatchByModuleGuid"},
    {4, "MatchByPortGuid"}
};
// Code 1 is UNRESTRICTED where qvzvd__PreferredPortSpeedType has AUTO; the other two rows match.
inline constexpr Value qvzvd__MaxPortSpeedType[] = {
    {0, "UNKNOWN"}, {1, "UNRESTRICTED"}, {2, "CUSTOM"}
};
inline constexpr Value qvzvd__FCoEProfileConnectionSpeedType[] = {
    {0, "UNKNOWN"}, {1, "PRE-DEFINED"}, {2, "CUSTOM"}, {3, "DISABLED"}
};
// The words are phrases with blanks, which a C++ identifier can't hold: "Peer disabled" becomes
// Peer_x0020disabled in the generated name. Unknown is 8 here but 0 in the status table that
// follows.
inline constexpr Value qvzvd__DCBXReason[] = {
    {0, "Disabled"}, {1, "Ok"}, {2, "Peer disabled"}, {3, "Error during configuration"},
    {4, "Not advertising dcbx support"}, {5, "Does not support dcbx"},
    {6, "Incompatible configuration"}, {7, "Not accepting changes"}, {8, "Unknown"}
};
inline constexpr Value qvzvd__DCBXStatus[] = {{0, "Unknown"}, {1, "Ok"}, {2, "Failed"}};
inline constexpr Value qvzvd__PortCapabilityType[] = {
    {0, "PORT-CAPABILITY-AVAILABLE"}, {1, "PORT-CAPABILITY-ENET"}, {2, "PORT-CAPABILITY-FC"}
};
inline constexpr Value qvzvd__PortMonitorStatus[] = {
    {0, "NOT-MONITORED"}, {1, "MONITORED-INGRESS"}, {2, "MONITORED-EGRESS"},
    {3, "MONITORED-BOTH"}, {4, "MIRROR-TO-PORT"}
};
inline constexpr Value qvzvd__BooleanStatus[] = {{0, "FALSE"}, {1, "TRUE"}, {2, "UNKNOWN"}};
// WHITE follows UNKNOWN, so UNKNOWN isn't the last code and can't serve as an upper bound for the
// colours.
inline constexpr Value qvzvd__PidLedColor[] = {
    {0, "OFF"}, {1, "GREEN"}, {2, "GREEN-FLASHING"}, {3, "AMBER"}, {4, "AMBER-FLASHING"},
    {5, "BLUE"}, {6, "PURPLE"}, {7, "UNKNOWN"}, {8, "WHITE"}
};
inline constexpr Value qvzvd__DuplexStatus[] = {{0, "UNKNOWN"}, {1, "HALF"}, {2, "FULL"}};
inline constexpr Value qvzvd__LinkStatus[] = {
    {0, "LINKED"}, {1, "LINKED-ACTIVE"}, {2, "LINKED-STANDBY"}, {3, "NOT-LINKED"},
    {4, "EKEY-FAULT"}, {5, "NETWORK-DEPENDANT-UNLINKED"}, {6, "UNKNOWN"}, {7, "REMOVED"},
    {8, "INCOMPATIBLE"}, {9, "UNSUPPORTED"}, {10, "ADMINISTRATIVELY-DISABLED"},
    {11, "UNPOPULATED"}, {12, "UNRECOGNIZED"}, {13, "FAILED-VALIDATION"},
    {14, "PORT-PAIR-VIOLATION"}, {15, "SMART-LINK"}, {16, "LINKED-UNCERTIFIED"},
    {17, "LINKED-ACTIVE-UNCERTIFIED"}, {18, "LINKED-STANDBY-UNCERTIFIED"},
    {19, "DISABLED-LOOP-PROTECTED"}
};
// The code equals the port number, PORT1 being 1 and PORT8 being 8, with 0 left for UNKNOWN.
inline constexpr Value qvzvd__ServerNicPortNumber[] = {
    {0, "UNKNOWN"}, {1, "PORT1"}, {2, "PORT2"}, {3, "PORT3"}, {4, "PORT4"}, {5, "PORT5"},
    {6, "PORT6"}, {7, "PORT7"}, {8, "PORT8"}
};
// Here 0 is NONE and UNKNOWN is 5; the codes between equal the number in the word, as in the port
// table above.
inline constexpr Value qvzvd__ServerVirtualNicNumber[] = {
    {0, "NONE"}, {1, "VIRT-NIC1"}, {2, "VIRT-NIC2"}, {3, "VIRT-NIC3"}, {4, "VIRT-NIC4"},
    {5, "UNKNOWN"}
};
// The words of codes 8 to 10 differ only at the end, so a comparison by prefix would take
// 10G-SFP-CX4 for 10G-SFP. Code 10 is the one the domain tree test expects.
inline constexpr Value qvzvd__EnetModulePortPhysLayer[] = {
    {0, "UNKNOWN"}, {1, "BACKPLANE"}, {2, "1000-T"}, {3, "CX-4"}, {4, "1000-SX"}, {5, "10G-SX"},
    {6, "SFP"}, {7, "XFP"}, {8, "10G-SFP"}, {9, "10G-SFP-BACKPLANE"}, {10, "10G-SFP-CX4"}
};
inline constexpr Value qvzvd__IoModuleZvManagerRole[] = {
    {0, "PRIMARY"}, {1, "STANDBY"}, {2, "SUBORDINATE"}, {3, "UNKNOWN"}
};
// Code 1, FC-MODULE-4P-4G, is the digit that ends the expected "[]1" in the domain tree test.
inline constexpr Value qvzvd__FcModuleType[] = {
    {0, "FC-MODULE-UNKNOWN"}, {1, "FC-MODULE-4P-4G"}, {2, "FC-MODULE-8P-8G"},
    {3, "FC-MODULE-4FP-4EP-10G"}, {4, "FC-MODULE-8FP-8EP-10G"}
};
inline constexpr Value qvzvd__CommStatus[] = {
    {0, "OK"}, {1, "FAILED"}, {2, "FAILED-PARENT"}, {3, "FAILED-INVALID-CREDENTIALS"},
    {4, "FAILED-SERIALNUMBER-MISMATCH"}
};

} // namespace tavu::test::zvm_enums

// X(enumeration): one entry per enumeration.
#define TAVU_ZVM_ENUMERATIONS(X)                                                                   \
    X(qvzvm__ZvEventChangeType) X(qvzvm__EnclosureChassisType)                                     \
    X(qvzvm__CheckpointRedundancyState) X(qvzvm__ZvObjectType) X(qvzvm__OperationalStatus)         \
    X(qvzvm__Power) X(qvzvm__Presence) X(qvzvm__certType) X(qvzvm__BwStatus) X(qvzvm__CommStatus)  \
    X(qvzvm__IoModuleStatus) X(qvzvm__EnetAdapterId) X(qvzvm__ZvDomainControlMode)                 \
    X(qvzvm__ServerBladeType) X(qvzvm__FabricType) X(qvzvm__FirmwareType) X(qvzvm__LogLevel)       \
    X(qvzvm__LogType) X(qvzvm__ObjectType) X(qvzvm__LedStatus) X(qvzvm__EnetModulePortPhysLayer)   \
    X(qvzvm__EnetDuplexMode) X(qvzvm__EnetLinkSpeed) X(qvzvm__TestCode) X(qvzvm__AffinityType)     \
    X(qvzvm__UpdateReturnCode) X(qvzvm__errorType) X(qvzvm__internalErrorType)                     \
    X(qvzvm__ActionReturnCode) X(qvzvm__ShowReturnCode) X(qvzvm__PortAssigned)                     \
    X(qvzvm__IOBayType) X(qvzvm__BayType) X(qvzvm__EnetModulePortMode)                             \
    X(qvzvm__FcFabricCollectionfpStatus) X(qvzvm__FcNpivMode) X(qvzvm__AdapterLocation)            \
    X(qvzvm__DuplexStatus) X(qvzvm__LinkStatus) X(qvzvm__BooleanStatus) X(qvzvm__ImportStatus)     \
    X(qvzvm__ImportState) X(qvzvm__RangeType) X(qvzvm__ObjectImportState)                          \
    X(qvzvm__EnetModulePortFilterMode) X(qvzvm__PortPriorityMode)                                  \
    X(qvzvm__EnetModulePortTrunkingMode) X(qvzvm__ShareablePortSet)                                \
    X(qvzvm__EnetModuleUplinkPortSetMode) X(qvzvm__FwUpdateState) X(qvzvm__BayState)               \
    X(qvzvm__ProfileConnectionGUIDType) X(qvzvm__EnetMirrorDownlinkDirection)                      \
    X(qvzvm__PortMonitorStatus) X(qvzvm__PxeBootSetting) X(qvzvm__FcSpeed)                         \
    X(qvzvm__FcSpeedConfig) X(qvzvm__FcPortStatus) X(qvzvm__ConfigResponseErrorCodes)              \
    X(qvzvd__ManagedStatus) X(qvzvd__OperationalStatus) X(qvzvd__HwAddressPoolType)                \
    X(qvzvd__HwAddressAssignmentType) X(qvzvd__ObjectType) X(qvzvd__PowerStateConfig)              \
    X(qvzvd__EnetPortDuplexModeConfig) X(qvzvd__EnetPortSpeedConfig) X(qvzvd__ZvBooleanType)       \
    X(qvzvd__FcBootPriorityModeConfig) X(qvzvd__EnetPortTrunkingModeConfig)                        \
    X(qvzvd__EnetUplinkSetAggregationMode) X(qvzvd__FcPortStatus) X(qvzvd__FcPortSpeed)            \
    X(qvzvd__LedStatus) X(qvzvd__FcPortSpeedConfig) X(qvzvd__ZvEventChangeType)                    \
    X(qvzvd__ZvObjectOperation) X(qvzvd__ZvObjectType) X(qvzvd__PxeBootSetting)                    \
    X(qvzvd__LoginStatus) X(qvzvd__FcTopology) X(qvzvd__Transport) X(qvzvd__Security)              \
    X(qvzvd__TimeFormat) X(qvzvd__LogSeverity) X(qvzvd__RoleType) X(qvzvd__OperationType)          \
    X(qvzvd__PrimaryLoginMethod) X(qvzvd__SSLStrength) X(qvzvd__BwReportedDeviceStatus)            \
    X(qvzvd__ServerPortAdapterLocation) X(qvzvd__ImportStatus) X(qvzvd__XMLConfigurationStatus)    \
    X(qvzvd__XMLConfigurationObjectChangeStatus) X(qvzvd__XMLConfigurationObjectChangeAction)      \
    X(qvzvd__ZvManagerMode) X(qvzvd__EnhancedDomainConfigurationState)                             \
    X(qvzvd__DomainConfigurationState) X(qvzvd__ExternalManagerLockState) X(qvzvd__DomainIpMode)   \
    X(qvzvd__AuthenticationMethod) X(qvzvd__BootPriorityModeConfig)                                \
    X(qvzvd__ProfileConnectionSpeedType) X(qvzvd__FCoEPreDefinedPortSpeed)                         \
    X(qvzvd__DomainPortAssignmentAlgorithm) X(qvzvd__ProfilePortAssignmentAlgorithm)               \
    X(qvzvd__PreferredPortSpeedType) X(qvzvd__MatchByIdType) X(qvzvd__MaxPortSpeedType)            \
    X(qvzvd__FCoEProfileConnectionSpeedType) X(qvzvd__DCBXReason) X(qvzvd__DCBXStatus)             \
    X(qvzvd__PortCapabilityType) X(qvzvd__PortMonitorStatus) X(qvzvd__BooleanStatus)               \
    X(qvzvd__PidLedColor) X(qvzvd__DuplexStatus) X(qvzvd__LinkStatus)                              \
    X(qvzvd__ServerNicPortNumber) X(qvzvd__ServerVirtualNicNumber)                                 \
    X(qvzvd__EnetModulePortPhysLayer) X(qvzvd__IoModuleZvManagerRole) X(qvzvd__FcModuleType)       \
    X(qvzvd__CommStatus)
// clang-format on
