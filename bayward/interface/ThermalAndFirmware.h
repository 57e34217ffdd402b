// Thermal sensors, fans and blade firmware management (ids 567 to 652).

enum qvbw__sensorStatus {
    // From OK to CRITICAL the values rise with severity, so a test such as status >= CAUTION picks
    // out 4 and 5. The two values below OK mean no reading to judge by, not a healthier state, and
    // need handling of their own.
    qvbw__sensorStatus__SENSOR_USCORESTATUS_USCORENO_USCOREOP = 0,
    qvbw__sensorStatus__SENSOR_USCORESTATUS_USCOREUNKNOWN = 1,
    qvbw__sensorStatus__SENSOR_USCORESTATUS_USCOREOK = 2,
    qvbw__sensorStatus__SENSOR_USCORESTATUS_USCOREWARM = 3,
    qvbw__sensorStatus__SENSOR_USCORESTATUS_USCORECAUTION = 4,
    qvbw__sensorStatus__SENSOR_USCORESTATUS_USCORECRITICAL = 5
};

enum qvbw__sensorType {
    // Numbering starts at 1, so a zeroed variable matches no constant. Set the type explicitly
    // before calling getThermalInfo.
    qvbw__sensorType__SENSOR_USCORETYPE_USCOREBLADE = 1,
    qvbw__sensorType__SENSOR_USCORETYPE_USCOREINTERCONNECT = 2,
    qvbw__sensorType__SENSOR_USCORETYPE_USCOREBW = 3,
    qvbw__sensorType__SENSOR_USCORETYPE_USCOREENC = 4
};

struct _qvbw__fanInfo {
    xsd__byte bayNumber 1;
    enum qvbw__presence presence 1;
    xsd__string name 1;
    xsd__string partNumber 1;
    xsd__string sparePartNumber 1;
    xsd__string serialNumber 1;
    xsd__int powerConsumed 1;
    xsd__int fanSpeed 1;
    xsd__int maxFanSpeed 1;
    xsd__int lowLimitFanSpeed 1;
    enum qvbw__opStatus operationalStatus 1;
    struct _qvbw__diagnosticChecks diagnosticChecks 1;
    // Optional, yet embedded by value, so there is no pointer to test for null. When the element
    // is absent the member just holds its default contents, while diagnosticChecks above is always
    // expected.
    struct _qvbw__diagnosticChecksEx diagnosticChecksEx 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// Shared by getFanInfoArray and by each fan zone, so a change to this struct alters both replies.
struct _qvbw__fanInfoArray {
    int __sizeFanInfo;
    struct _qvbw__fanInfo *fanInfo;
};

struct _qvbw__fanZone {
    xsd__byte zoneNumber 1;
    enum qvbw__redundancy redundant 1;
    enum qvbw__opStatus operationalStatus 1;
    xsd__int targetRpm 1;
    xsd__int targetPwm 1;
    // The zone holds two independent lists: the device bays it covers and the fans belonging to
    // it. They have separate counts and their indexes do not correspond.
    struct _qvbw__bayArray deviceBayArray 1;
    struct _qvbw__fanInfoArray fanInfoArray 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__fanZoneArray {
    // Walking the full reply takes two nested loops: this count bounds the zones, and each zone's
    // fanInfoArray has its own __sizeFanInfo for the fans inside.
    int __sizeFanZone;
    struct _qvbw__fanZone *fanZone;
};

struct _qvbw__thermalSubsystemInfo {
    enum qvbw__opStatus operationalStatus 1;
    enum qvbw__redundancy redundancy 1;
    // Three separate signed bytes, each on its own element; the redundancy state above is reported
    // by the device and need not be worked out from them.
    xsd__byte goodFans 1;
    xsd__byte wantedFans 1;
    xsd__byte neededFans 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__thermalInfo {
    enum qvbw__sensorType sensorType 1;
    xsd__byte bayNumber 1;
    enum qvbw__sensorStatus sensorStatus 1;
    enum qvbw__opStatus operationalStatus 1;
    // Signed, so readings below zero can be represented but nothing above 127. Both thresholds use
    // the same type and can be compared with it directly.
    xsd__byte temperatureC 1;
    xsd__byte cautionThreshold 1;
    xsd__byte criticalThreshold 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeThermalInfo {
    xsd__unsignedByte sensorNumber 1;
    // A raw byte, not the qvbw__sensorType enum used in thermalInfo, so do not cast it to that
    // enum or compare it with its constants.
    xsd__unsignedByte sensorType 1;
    xsd__unsignedByte entityId 1;
    xsd__unsignedByte entityInstance 1;
    xsd__unsignedByte criticalThreshold 1;
    xsd__unsignedByte cautionThreshold 1;
    // Unsigned here, giving 0 to 255, unlike the signed field in thermalInfo. Convert both to int
    // before comparing or merging readings from the two structs.
    xsd__unsignedByte temperatureC 1;
    xsd__unsignedByte oem 1;
    xsd__string description 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeThermalInfoArray {
    int __sizeBladeThermalInfo;
    struct _qvbw__bladeThermalInfo *bladeThermalInfo;
};

struct _qvbw__getFanInfoResponse {
    struct _qvbw__fanInfo fanInfo 1;
};
int qvbw__getFanInfo(xsd__int bayNumber 1, struct _qvbw__getFanInfoResponse *response);

struct _qvbw__getThermalInfoResponse {
    struct _qvbw__thermalInfo thermalInfo 1;
};
// The bay number is required for every sensor type, and the reply holds a single reading.
// Surveying several bays means one call for each type and bay.
int qvbw__getThermalInfo(enum qvbw__sensorType sensorType 1, xsd__int bayNumber 1, struct _qvbw__getThermalInfoResponse *response);

struct _qvbw__getBladeThermalInfoArrayResponse {
    struct _qvbw__bladeThermalInfoArray bladeThermalInfoArray 1;
};
int qvbw__getBladeThermalInfoArray(xsd__int bayNumber 1, struct _qvbw__getBladeThermalInfoArrayResponse *response);

struct _qvbw__getThermalSubsystemInfoResponse {
    struct _qvbw__thermalSubsystemInfo thermalSubsystemInfo 1;
};
int qvbw__getThermalSubsystemInfo(struct _qvbw__getThermalSubsystemInfoResponse *response);

struct _qvbw__bladeFirmwareInfo {
    xsd__int bayNumber 1;
    // Declared as a string, so the document arrives as escaped text and has to be parsed in a
    // second step. It is optional: an entry can carry a bay number and a null pointer here.
    xsd__string bladeFirmwareXml;
};

struct _qvbw__getBladeFirmwareResponse {
    struct _qvbw__bladeFirmwareInfo bladeFirmwareInfo 1;
};
int qvbw__getBladeFirmware(xsd__int bayNumber 1, struct _qvbw__getBladeFirmwareResponse *response);

struct _qvbw__bladeFirmwareArray {
    int __sizeBladeFirmwareInfo;
    struct _qvbw__bladeFirmwareInfo *bladeFirmwareInfo;
};

struct _qvbw__getBladeFirmwareArrayResponse {
    struct _qvbw__bladeFirmwareArray bladeFirmwareArray 1;
};
// Takes an explicit bay array, while the discovery and update operations below take an
// enclosureBaysSelection; the two types are not interchangeable.
int qvbw__getBladeFirmwareArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBladeFirmwareArrayResponse *response);

struct _qvbw__firmwareLog {
    xsd__int bayNumber 1;
    xsd__string logContents;
};

struct _qvbw__getBladeFirmwareLogResponse {
    // The XML element is named after the member, bladeFirmwareLog, and not after its type, so the
    // type can be reused but the member cannot be renamed freely.
    struct _qvbw__firmwareLog bladeFirmwareLog 1;
};
int qvbw__getBladeFirmwareLog(xsd__int bayNumber 1, struct _qvbw__getBladeFirmwareLogResponse *response);

struct _qvbw__bladeManualDiscoveryResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__bladeManualDiscovery(struct _qvbw__enclosureBaysSelection baySelection 1, struct _qvbw__bladeManualDiscoveryResponse *response);

struct _qvbw__bladeManualUpdateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__bladeManualUpdate(struct _qvbw__enclosureBaysSelection baySelection 1, struct _qvbw__bladeManualUpdateResponse *response);

struct _qvbw__setFirmwareManagementBaysResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setFirmwareManagementBays(struct _qvbw__enclosureBaysSelection baySelection 1, struct _qvbw__setFirmwareManagementBaysResponse *response);

struct _qvbw__setFirmwareManagementScheduleResponse {
    xsd__string returnCodeOk 0 = "";
};
// Both parts are optional strings and not schema date types, so the binding checks neither their
// format nor that they are given together.
int qvbw__setFirmwareManagementSchedule(xsd__string date, xsd__string time, struct _qvbw__setFirmwareManagementScheduleResponse *response);

struct _qvbw__firmwareManagementSettings {
    enum xsd__boolean fwManagementEnabled 1;
    xsd__string isoUrl;
    // A signed byte here but an xsd__int in setFirmwareManagementPolicy. A policy of 200 could be
    // sent there, yet would not fit this field when the settings are read back.
    xsd__byte updatePolicy 1;
    xsd__string updateDate;
    xsd__string updateTime;
};

struct _qvbw__getFirmwareManagementSettingsResponse {
    struct _qvbw__firmwareManagementSettings firmwareManagementSettings 1;
};
int qvbw__getFirmwareManagementSettings(struct _qvbw__getFirmwareManagementSettingsResponse *response);

struct _qvbw__setFirmwareMangementIsoUrlResponse {
    xsd__string returnCodeOk 0 = "";
};

int qvbw__setFirmwareManagementIsoUrl(xsd__string isoUrl 1, struct _qvbw__setFirmwareMangementIsoUrlResponse *response);

struct _qvbw__setFirmwareMangementPolicyResponse {
    xsd__string returnCodeOk 0 = "";
};

int qvbw__setFirmwareManagementPolicy(xsd__int updatePolicy 1, struct _qvbw__setFirmwareMangementPolicyResponse *response);

struct _qvbw__setFirmwareMangementEnabledResponse {
    xsd__string returnCodeOk 0 = "";
};

// Enabling, image URL, policy, schedule and bays each have their own setter, so a full
// configuration takes several calls and a failure midway leaves the earlier ones sent. Read the
// result back with getFirmwareManagementSettings, which does not include the bays.
int qvbw__setFirmwareManagementEnabled(enum xsd__boolean enabled 1, struct _qvbw__setFirmwareMangementEnabledResponse *response);

struct _qvbw__getFanInfoArrayResponse {
    struct _qvbw__fanInfoArray fanInfoArray 1;
};
int qvbw__getFanInfoArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getFanInfoArrayResponse *response);

struct _qvbw__getFanZoneArrayResponse {
    struct _qvbw__fanZoneArray fanZoneArray 1;
};
int qvbw__getFanZoneArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getFanZoneArrayResponse *response);
