// Power supplies, power capping and power statistics (ids 458 to 566).

enum qvbw__powerSystemType {
    // Zero is a no-op value and unknown is 1, unlike enums here that put unknown at 0. Code that
    // looks for a usable type has to rule out both.
    qvbw__powerSystemType__SUBSYSTEM_USCORENO_USCOREOP = 0,
    qvbw__powerSystemType__SUBSYSTEM_USCOREUNKNOWN = 1,
    qvbw__powerSystemType__INTERNAL_USCOREAC = 2,
    qvbw__powerSystemType__INTERNAL_USCOREDC = 3,
    qvbw__powerSystemType__EXTERNAL_USCOREDC = 4
};

enum qvbw__powerRedundancy {
    qvbw__powerRedundancy__REDUNDANT_USCOREUNKNOWN = 0,
    qvbw__powerRedundancy__NON_USCOREREDUNDANT = 1,
    qvbw__powerRedundancy__AC_USCOREREDUNDANT = 2,
    qvbw__powerRedundancy__POWER_USCORESUPPLY_USCOREREDUNDANT = 3,
    // Values 4 to 6 repeat the earlier modes with a power ceiling, but not in the same order: 2
    // pairs with 4, 3 with 5, and 1 with 6. No fixed offset converts between the two groups, so
    // use an explicit mapping.
    qvbw__powerRedundancy__AC_USCOREREDUNDANT_USCOREWITH_USCOREPOWER_USCORECEILING = 4,
    qvbw__powerRedundancy__POWER_USCORESUPPLY_USCOREREDUNDANT_USCOREWITH_USCOREPOWER_USCORECEILING = 5,
    qvbw__powerRedundancy__NON_USCOREREDUNDANT_USCOREWITH_USCOREPOWER_USCORECEILING = 6
};

// Numbering starts at 1, so a struct cleared to zero holds a value that matches neither constant.
// Set the mode explicitly before sending it.
enum qvbw__enclosurePowerCollectionMode {
    qvbw__enclosurePowerCollectionMode__FIVE_USCOREMIN = 1,
    qvbw__enclosurePowerCollectionMode__TEN_USCORESECS = 2
};

enum qvbw__powerReductionState {
    qvbw__powerReductionState__SPRS_USCORENO_USCOREOP = 0,
    qvbw__powerReductionState__SPRS_USCOREUNKNOWN = 1,
    qvbw__powerReductionState__SPRS_USCOREFIRED = 2,
    qvbw__powerReductionState__SPRS_USCORERESTORED = 3
};

// Do not compare these numbers with qvbw__powerReductionState: 2 is DISARMED here but FIRED there,
// and 3 is ARMED here but RESTORED there.
enum qvbw__powerReductionArmedState {
    qvbw__powerReductionArmedState__SPRAS_USCORENO_USCOREOP = 0,
    qvbw__powerReductionArmedState__SPRAS_USCOREUNKNOWN = 1,
    qvbw__powerReductionArmedState__SPRAS_USCOREDISARMED = 2,
    qvbw__powerReductionArmedState__SPRAS_USCOREARMED = 3
};

struct _qvbw__powerSupplyStatus {
    xsd__byte bayNumber 1;
    enum qvbw__presence presence 1;
    enum qvbw__opStatus operationalStatus 1;
    // Same enum type as operationalStatus, so the two can be swapped without a compile error. Look
    // at both, since a supply reports its input separately from its own state.
    enum qvbw__opStatus inputStatus 1;
    struct _qvbw__diagnosticChecks diagnosticChecks 1;
    struct _qvbw__diagnosticChecksEx diagnosticChecksEx 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__powerSupplyStatusArray {
    int __sizePowerSupplyStatus;
    struct _qvbw__powerSupplyStatus *powerSupplyStatus;
};

struct _qvbw__powerSupplyInfo {
    xsd__byte bayNumber 1;
    enum qvbw__presence presence 1;
    xsd__string modelNumber 1;
    xsd__string sparePartNumber 1;
    xsd__string serialNumber 1;
    xsd__int capacity 1;
    xsd__int actualOutput 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__powerSupplyInfoArray {
    int __sizePowerSupplyInfo;
    struct _qvbw__powerSupplyInfo *powerSupplyInfo;
};

struct _qvbw__powerSubsystemInfo {
    enum qvbw__powerSystemType subsystemType 1;
    enum qvbw__opStatus operationalStatus 1;
    enum qvbw__redundancy redundancy 1;
    enum qvbw__powerRedundancy redundancyMode 1;
    xsd__int capacity 1;
    xsd__int redundantCapacity 1;
    xsd__int outputPower 1;
    xsd__int powerConsumed 1;
    xsd__float inputPowerVa 1;
    xsd__float inputPowerCapacityVa 1;
    // Optional, as is inputPowerCapacity, while the two VA figures above are required. These are
    // plain floats rather than pointers, so an omitted element leaves the default of 0 and cannot
    // be told from a reported zero.
    xsd__float inputPower 0;
    xsd__float inputPowerCapacity 0;
    // The three supply counts are separate numbers in one small type. Widen them to a signed int
    // before subtracting and storing the result, because a shortfall does not fit an unsigned
    // byte: 2 minus 3 would be stored as 255.
    xsd__byte goodPowerSupplies 1;
    xsd__byte wantedPowerSupplies 1;
    xsd__byte neededPowerSupplies 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__powerConfigInfo {
    xsd__int powerCeiling 1;
    enum qvbw__powerRedundancy redundancyMode 1;
    enum xsd__boolean dynamicPowerSaverEnabled 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// The flags carry no bay number, so the position in the array is the only link between a flag and
// its bay. Leaving out an entry shifts the meaning of those after it.
struct _qvbw__bayOptOutArray {
    int __sizeBay;
    enum xsd__boolean *bay;
};

struct _qvbw__powerCapConfig {
    xsd__int powerCap 1;
    // Optional when sent, but held by value. A missing element and an empty one therefore look
    // alike after parsing: both give a __sizeBay of 0.
    struct _qvbw__bayOptOutArray optOutBayArray 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// The readable counterpart of _qvbw__powerCapConfig, with measured figures and bounds added. When
// writing a setting back, copy over just the cap and the opt-out flags; the rest has no place in
// the request struct.
struct _qvbw__powerCapConfigInfo {
    xsd__int enclosureMinWattageMeasured 1;
    xsd__int enclosureMaxWattageMeasured 1;
    xsd__int enclosurePowerCapLowerBound 1;
    xsd__int enclosurePowerCapUpperBound 1;
    enum xsd__boolean enclosureHighLine 1;
    xsd__int enclosureAcPhaseType 1;
    xsd__int enclosureEstimatedVoltage 1;
    xsd__int powerCap 1;
    struct _qvbw__bayOptOutArray optOutBayArray 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__powerCapBladeStatus {
    xsd__int blade 1;
    // Has no occurrence mark and may be null, so fall back on the required blade number when
    // printing.
    xsd__string symbolicBladeNumber;
    int __sizeCodes;
    // A repeated plain integer, so one blade can report several codes. None at all is a
    // __sizeCodes of 0, not a code of zero.
    xsd__int *codes;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__powerCapBladeStatusArray {
    int __sizeStatus;
    struct _qvbw__powerCapBladeStatus *status;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// Every member is an attribute, so a record becomes a single element without children. Attributes
// cannot repeat, which means that an array such as extraData cannot be added in the same style.
struct _qvbw__enclosurePowerRecord {
    @xsd__string timeStamp;
    @xsd__unsignedShort averageWattage 1;
    @xsd__unsignedShort minWattage 1;
    @xsd__unsignedShort peakWattage 1;
    @xsd__unsignedShort powerCeiling 1;
    // An unsigned byte covers 0 to 255 and cannot hold a temperature below zero: storing -5 would
    // read back as 251.
    @xsd__unsignedByte ambientTemperature 1;
};

// The wattages are 16-bit and unsigned, so 65535 is the largest value. Add them up in a wider
// type: two readings of 40000 make 80000, which would be cut to 14464 if stored back in this type.
struct _qvbw__enclosurePowerStatistics {
    xsd__unsignedShort sampleCount 1;
    xsd__unsignedShort averageWattage 1;
    xsd__unsignedShort minWattage 1;
    xsd__unsignedShort peakWattage 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__enclosurePowerRecords {
    int __sizeEnclosurePowerRecord;
    struct _qvbw__enclosurePowerRecord *enclosurePowerRecord;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// Joins the statistics and the records in one reply, both by value. The sampleCount in the
// statistics and the __size of the records are separate numbers, so walk the records by their own
// __size.
struct _qvbw__enclosurePowerData {
    struct _qvbw__enclosurePowerStatistics enclosurePowerStatistics 1;
    struct _qvbw__enclosurePowerRecords enclosurePowerRecords 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__enclosurePowerCollectionInfo {
    enum qvbw__enclosurePowerCollectionMode enclosurePowerCollectionMode 1;
    xsd__unsignedShort sampleCount 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// The first and third members share an enum, while the armed state between them has its own. Take
// care which of the two is read when checking for FIRED.
struct _qvbw__powerReductionStatus {
    enum qvbw__powerReductionState powerReductionState 1;
    enum qvbw__powerReductionArmedState powerReductionArmedState 1;
    enum qvbw__powerReductionState powerReductionFiredState 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__setEnclosurePowerCollectionInfoResponse {
    xsd__string returnCodeOk 0 = "";
};
// sampleCount is an unsigned short, so a larger count is cut on assignment: 70000 would be passed
// as 4464. Check the range before the call.
int qvbw__setEnclosurePowerCollectionInfo(enum qvbw__enclosurePowerCollectionMode enclosurePowerCollectionMode 1, xsd__unsignedShort sampleCount 1, struct _qvbw__setEnclosurePowerCollectionInfoResponse *response);

struct _qvbw__getEnclosurePowerCollectionInfoResponse {
    struct _qvbw__enclosurePowerCollectionInfo enclosurePowerCollectionInfo 1;
};
int qvbw__getEnclosurePowerCollectionInfo(struct _qvbw__getEnclosurePowerCollectionInfoResponse *response);

struct _qvbw__getEnclosurePowerRecordsResponse {
    struct _qvbw__enclosurePowerRecords enclosurePowerRecords 1;
};
int qvbw__getEnclosurePowerRecords(struct _qvbw__getEnclosurePowerRecordsResponse *response);

// Its call comes much further down, after the summary types. Type ids follow the order of
// declaration, so moving this struct next to the call would shift the ids of the types it passes.
struct _qvbw__getEnclosurePowerDataResponse {
    struct _qvbw__enclosurePowerData enclosurePowerData 1;
};

struct _qvbw__enclosureOutputSummary {
    xsd__int powerCapacity 1;
    xsd__int allocatedPower 1;
    xsd__int availablePower 1;
};

struct _qvbw__enclosureInputSummary {
    xsd__int presentPower 1;
    xsd__int maxPower 1;
    xsd__int powerCap 1;
    xsd__int powerLimit 1;
};

struct _qvbw__enclosureBayOutputSummary {
    xsd__int devicePower 1;
    xsd__int interconnectPower 1;
    xsd__int fanPower 1;
    xsd__int powerAllocated 1;
};

// The member widths differ: powerAllocated is a 32-bit int, but the other wattages are signed
// shorts that end at 32767. On the usual platforms, storing 40000 in one of them gives -25536.
struct _qvbw__bladePowerSummary {
    xsd__int bayNumber 1;
    xsd__string symbolicBladeNumber;
    xsd__int powerAllocated 1;
    xsd__short presentPower 1;
    xsd__short maxPower 1;
    xsd__short powerCap 1;
    xsd__short presentPowerPercentPowerCap 1;
};

struct _qvbw__enclosureBladePowerSummary {
    int __sizeBladePowerSummary;
    struct _qvbw__bladePowerSummary *bladePowerSummary;
    // Sent once after the repeated blades, and separate from the member of the same name in each
    // blade entry. In XML the two are told apart only by their nesting.
    xsd__int powerAllocated 1;
};

struct _qvbw__interconnectPowerSummary {
    xsd__int bayNumber 1;
    xsd__short powerAllocated 1;
};

// The enclosure figure is a short, just like the figure of each tray. Sum the trays in an int
// before comparing: three at 12000 make 36000, which is more than a short can hold.
struct _qvbw__enclosureInterconnectPowerSummary {
    int __sizeInterconnectPowerSummary;
    struct _qvbw__interconnectPowerSummary *interconnectPowerSummary;
    xsd__short powerAllocated 1;
};

struct _qvbw__enclosureFanPowerSummary {
    xsd__short fanCount 1;
    xsd__short fanRule 1;
    xsd__short powerAllocated 1;
    xsd__short presentPower 1;
};

// All parts are held by value, so none of them can be null. Only the blade and interconnect parts
// contain pointers, and those are covered by their counts.
struct _qvbw__enclosurePowerSummary {
    struct _qvbw__enclosureOutputSummary enclosureOutputSummary 1;
    struct _qvbw__enclosureInputSummary enclosureInputSummary 1;
    struct _qvbw__enclosureBayOutputSummary enclosureBayOutputSummary 1;
    struct _qvbw__enclosureBladePowerSummary enclosureBladePowerSummary 1;
    struct _qvbw__enclosureInterconnectPowerSummary enclosureInterconnectPowerSummary 1;
    struct _qvbw__enclosureFanPowerSummary enclosureFanPowerSummary 1;
};

// Repeats _qvbw__bladePowerSummary and then adds minPowerCap and extraData. The two are separate
// types, so a member added to the shorter one does not appear here unless it is added by hand.
struct _qvbw__bladePowerSummaryExt {
    xsd__int bayNumber 1;
    xsd__string symbolicBladeNumber;
    xsd__int powerAllocated 1;
    xsd__short presentPower 1;
    xsd__short maxPower 1;
    xsd__short powerCap 1;
    xsd__short presentPowerPercentPowerCap 1;
    xsd__short minPowerCap 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__enclosureBladePowerSummaryExt {
    int __sizeBladePowerSummary;
    // The XML element has the same name as in the plain summary although its content is larger.
    // Choose the struct by the call being answered, not by the element name.
    struct _qvbw__bladePowerSummaryExt *bladePowerSummary;
    xsd__int powerAllocated 1;
    xsd__int minPowerCap 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getEnclosurePowerSummaryResponse {
    struct _qvbw__enclosurePowerSummary enclosurePowerSummary 1;
};
int qvbw__getEnclosurePowerSummary(struct _qvbw__getEnclosurePowerSummaryResponse *response);

struct _qvbw__getEnclosureBladePowerSummaryResponse {
    struct _qvbw__enclosureBladePowerSummaryExt enclosureBladePowerSummary 1;
};
// Returns the extended blade summary, while getEnclosurePowerSummary embeds the plain one. The
// results are not interchangeable, and minPowerCap is available only through this call.
int qvbw__getEnclosureBladePowerSummary(struct _qvbw__getEnclosureBladePowerSummaryResponse *response);

int qvbw__getEnclosurePowerData(struct _qvbw__getEnclosurePowerDataResponse *response);

struct _qvbw__getPowerSupplyInfoResponse {
    struct _qvbw__powerSupplyInfo powerSupplyInfo 1;
};
int qvbw__getPowerSupplyInfo(xsd__int bayNumber 1, struct _qvbw__getPowerSupplyInfoResponse *response);

struct _qvbw__getPowerSupplyInfoArrayResponse {
    struct _qvbw__powerSupplyInfoArray powerSupplyInfoArray 1;
};
int qvbw__getPowerSupplyInfoArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getPowerSupplyInfoArrayResponse *response);

struct _qvbw__getPowerSupplyStatusResponse {
    struct _qvbw__powerSupplyStatus powerSupplyStatus 1;
};
int qvbw__getPowerSupplyStatus(xsd__int bayNumber 1, struct _qvbw__getPowerSupplyStatusResponse *response);

struct _qvbw__getPowerSupplyStatusArrayResponse {
    struct _qvbw__powerSupplyStatusArray powerSupplyStatusArray 1;
};
int qvbw__getPowerSupplyStatusArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getPowerSupplyStatusArrayResponse *response);

struct _qvbw__getPowerSubsystemInfoResponse {
    struct _qvbw__powerSubsystemInfo powerSubsystemInfo 1;
};
int qvbw__getPowerSubsystemInfo(struct _qvbw__getPowerSubsystemInfoResponse *response);

struct _qvbw__setPowerConfigInfoResponse {
    xsd__string returnCodeOk 0 = "";
};
// The parameter order differs from _qvbw__powerConfigInfo, where powerCeiling comes first. In C an
// enum converts to int silently, so swapped arguments may still compile. All three values are
// required, so read the current ones before changing just one.
int qvbw__setPowerConfigInfo(enum qvbw__powerRedundancy redundancyMode 1, xsd__int powerCeiling 1, enum xsd__boolean dynamicPowerSaverEnabled 1, struct _qvbw__setPowerConfigInfoResponse *response);

struct _qvbw__getPowerConfigInfoResponse {
    struct _qvbw__powerConfigInfo powerConfigInfo 1;
};
int qvbw__getPowerConfigInfo(struct _qvbw__getPowerConfigInfoResponse *response);

struct _qvbw__getPowerCapConfigResponse {
    // The element is called powerCapConfig, but the type is the larger Info struct, not the one
    // that setPowerCapConfig takes.
    struct _qvbw__powerCapConfigInfo powerCapConfig 1;
};
int qvbw__getPowerCapConfig(struct _qvbw__getPowerCapConfigResponse *response);

struct _qvbw__getPowerCapBladeStatusResponse {
    struct _qvbw__powerCapBladeStatusArray info 1;
};
int qvbw__getPowerCapBladeStatus(struct _qvbw__getPowerCapBladeStatusResponse *response);

struct _qvbw__setPowerCapConfigResponse {
    xsd__string returnCodeOk 0 = "";
};
// The config struct is passed by value, but that copies only the pointers inside it. The bay and
// extraData arrays must stay valid until the call returns.
int qvbw__setPowerCapConfig(struct _qvbw__powerCapConfig config 1, struct _qvbw__setPowerCapConfigResponse *response);

struct _qvbw__getPowerReductionStatusResponse {
    struct _qvbw__powerReductionStatus powerReductionStatus 1;
};
int qvbw__getPowerReductionStatus(struct _qvbw__getPowerReductionStatusResponse *response);
