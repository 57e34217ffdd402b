// Enclosure, time, power delay and domain types and operations (ids 146 to 231).

enum qvbw__wizardStatus {
    // Two values report completion, LCD_WIZARD_COMPLETE (1) and WIZARD_SETUP_COMPLETE (2), so a
    // test for a finished setup must choose between nonzero and exactly 2.
    qvbw__wizardStatus__WIZARD_USCORENOT_USCORECOMPLETED = 0,
    qvbw__wizardStatus__LCD_USCOREWIZARD_USCORECOMPLETE = 1,
    qvbw__wizardStatus__WIZARD_USCORESETUP_USCORECOMPLETE = 2
};

struct _qvbw__enclosureTime {
    xsd__dateTime dateTime 1;
    xsd__string timeZone 1;
    // The trailing underscore makes a separate C type name; gSOAP drops it in the XML, so this
    // still travels as xsd:dateTime. Do not assume it can be assigned to or from dateTime above,
    // and allow for its absence.
    xsd__dateTime_ universalDateTime 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__enclosureStatus {
    enum qvbw__opStatus operationalStatus 1;
    enum qvbw__uidStatus uid 1;
    enum qvbw__wizardStatus wizardStatus 1;
    struct _qvbw__diagnosticChecks diagnosticChecks 1;
    // Optional, while the fixed diagnosticChecks is required, so a reader must cope with an empty
    // list here.
    struct _qvbw__diagnosticChecksEx diagnosticChecksEx 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__enclosureInfo {
    xsd__string rackName 1;
    xsd__string enclosureName 1;
    xsd__string hwVersion 1;
    // The six bay and sensor counts from here to bwBays are optional and default to 0, so zero can
    // mean either none or not reported.
    xsd__byte bladeBays 0 = 0;
    xsd__byte fanBays 0 = 0;
    xsd__byte powerSupplyBays 0 = 0;
    xsd__byte thermalSensors 0 = 0;
    xsd__byte interconnectTrayBays 0 = 0;
    xsd__byte bwBays 0 = 0;
    xsd__string name 1;
    xsd__string partNumber 1;
    xsd__string serialNumber 1;
    xsd__string uuid 1;
    xsd__string assetTag 1;
    xsd__string manufacturer 1;
    xsd__string chassisSparePartNumber 1;
    xsd__string interposerManufacturer 1;
    xsd__string interposerName 1;
    xsd__string interposerPartNumber 1;
    xsd__string interposerSerialNumber 1;
    xsd__string pduType 1;
    xsd__short mmHeight 1;
    xsd__short mmWidth 1;
    xsd__short mmDepth 1;
    xsd__string pduPartNumber 1;
    xsd__string pduSparePartNumber 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__kvmInfo {
    xsd__int version 1;
    xsd__byte slotNumber 0 = 0;
    enum qvbw__presence presence 1;
    xsd__string name 1;
    xsd__string manufacturer 1;
    xsd__string partNumber 1;
    xsd__string sparePartNumber 1;
    xsd__string serialNumber 1;
};

struct _qvbw__powerdelayBay {
    xsd__int bayNumber 1;
    // xsd__short reaches at most 32767, so a larger delay has to be rejected before it is stored
    // here.
    xsd__short delay 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__powerdelayBayArray {
    // The 1 on a __size member sets the minimum number of elements in the array, so the schema
    // asks for at least one bays entry and an empty array does not meet it.
    int __sizeBays 1;
    struct _qvbw__powerdelayBay *bays;
};

struct _qvbw__powerdelaySettings {
    enum xsd__boolean isPowerdelayInProgress 1;
    struct _qvbw__powerdelayBayArray interconnects 1;
    struct _qvbw__powerdelayBayArray servers 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__partition {
    xsd__int number 1;
    xsd__string name 1;
    xsd__int enclosureNumber 1;
    // Reported separately from bays; use bays.__sizeBay, not this value, as the bound when walking
    // the bay array.
    xsd__int size 1;
    xsd__int mmpBlade 1;
    struct _qvbw__bayArray bays 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__partitionArray {
    int __sizePartition 1;
    struct _qvbw__partition *partition;
};

struct _qvbw__domain {
    xsd__int number 1;
    xsd__string name 1;
    xsd__int type 1;
    xsd__int size 1;
    xsd__int monarchBlade 1;
    struct _qvbw__bayArray bays 1;
    // Adds a further level: the bays of partition j are at partitions.partition[j].bays.bay[k],
    // and both arrays have their own count. The bays member above belongs to the domain itself.
    struct _qvbw__partitionArray partitions 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__domainArray {
    int __sizeDomain 1;
    struct _qvbw__domain *domain;
};

struct _qvbw__domainInfo {
    struct _qvbw__domainArray domains 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getDeviceFruResponse {
    xsd__base64Binary_ deviceFru;
};
// Only device is required. The four numbers after it are optional and held by value, so the
// receiver sees 0 for one that the request leaves out.
int qvbw__getDeviceFru(enum qvbw__device device 1, xsd__int bayNumber 0, xsd__int address 0, xsd__int offset 0, xsd__int length 0, struct _qvbw__getDeviceFruResponse *response);

struct _qvbw__getEnclosureInfoResponse {
    struct _qvbw__enclosureInfo enclosureInfo 1;
};
int qvbw__getEnclosureInfo(struct _qvbw__getEnclosureInfoResponse *response);

struct _qvbw__getEnclosureStatusResponse {
    struct _qvbw__enclosureStatus enclosureStatus 1;
};
int qvbw__getEnclosureStatus(struct _qvbw__getEnclosureStatusResponse *response);

struct _qvbw__setEnclosureNameResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setEnclosureName(xsd__string enclosureName 1, struct _qvbw__setEnclosureNameResponse *response);

struct _qvbw__setEnclosureAssetTagResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setEnclosureAssetTag(xsd__string assetTag 1, struct _qvbw__setEnclosureAssetTagResponse *response);

struct _qvbw__setEnclosureTimeResponse {
    xsd__string returnCodeOk 0 = "";
};
// dateTime has no occurrence mark here, though it is required in enclosureTime. The zone name is
// set separately through setEnclosureTimeZone, while getEnclosureTime returns both.
int qvbw__setEnclosureTime(xsd__dateTime dateTime, struct _qvbw__setEnclosureTimeResponse *response);

struct _qvbw__setEnclosureTimeZoneResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setEnclosureTimeZone(xsd__string timeZone 1, struct _qvbw__setEnclosureTimeZoneResponse *response);

struct _qvbw__setEnclosureUidResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setEnclosureUid(enum qvbw__uidControl uid 1, struct _qvbw__setEnclosureUidResponse *response);

struct _qvbw__setSolutionsIdResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setSolutionsId(xsd__string solutionsID 1, struct _qvbw__setSolutionsIdResponse *response);

struct _qvbw__setEnclosureUsbModeResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setEnclosureUsbMode(enum qvbw__usbMode mode 1, struct _qvbw__setEnclosureUsbModeResponse *response);

struct _qvbw__getEnclosureTimeResponse {
    struct _qvbw__enclosureTime enclosureTime 1;
};
int qvbw__getEnclosureTime(struct _qvbw__getEnclosureTimeResponse *response);

struct _qvbw__getSolutionsIdResponse {
    // Spelled solutionsID although the operation names end in Id. XML names are case-sensitive, so
    // keep the capitals as they are.
    xsd__string solutionsID;
};
int qvbw__getSolutionsId(struct _qvbw__getSolutionsIdResponse *response);

struct _qvbw__getTimeZonesResponse {
    struct _qvbw__timeZoneArray timeZoneArray 1;
};
int qvbw__getTimeZones(struct _qvbw__getTimeZonesResponse *response);

struct _qvbw__getKvmInfoResponse {
    struct _qvbw__kvmInfo kvmInfo 1;
};
int qvbw__getKvmInfo(struct _qvbw__getKvmInfoResponse *response);

struct _qvbw__getPowerdelaySettingsResponse {
    struct _qvbw__powerdelaySettings powerdelaySettings 1;
};
int qvbw__getPowerdelaySettings(struct _qvbw__getPowerdelaySettingsResponse *response);

struct _qvbw__setPowerdelaySettingsResponse {
    xsd__string returnCodeOk 0 = "";
};

// This and setPowerdelayServerSettings share one reply struct, so a change to it reaches both. The
// array struct is passed by value, but its bays pointer still refers to the caller's entries,
// which must stay valid until the call returns.
int qvbw__setPowerdelayInterconnectSettings(struct _qvbw__powerdelayBayArray powerdelaySettings 1, struct _qvbw__setPowerdelaySettingsResponse *response);

int qvbw__setPowerdelayServerSettings(struct _qvbw__powerdelayBayArray powerdelaySettings 1, struct _qvbw__setPowerdelaySettingsResponse *response);

struct _qvbw__getDomainInfoResponse {
    struct _qvbw__domainInfo domainInfo 1;
};
// gSOAP allocates the nested arrays of a received reply in its own context, so copy whatever is
// needed before soap_end releases them.
int qvbw__getDomainInfo(struct _qvbw__getDomainInfoResponse *response);
