// Blades: inventory, status, power, boot, management processor, mezzanines, port maps, CLP strings and signatures (ids 653 to 929).

enum qvbw__powerState {
    // Zero is the no-op value, and it is also what a freshly defaulted struct holds. A powerState
    // nobody filled in therefore reads as PS_NO_OP, not as PS_UNKNOWN.
    qvbw__powerState__PS_USCORENO_USCOREOP = 0,
    qvbw__powerState__PS_USCOREUNKNOWN = 1,
    qvbw__powerState__PS_USCOREOFF = 2,
    qvbw__powerState__PS_USCORELOW = 3,
    qvbw__powerState__PS_USCOREAUTOMATIC = 4,
    qvbw__powerState__PS_USCOREMAXIMUM = 5
};

enum qvbw__iplDevice {
    qvbw__iplDevice__IPL_USCORENO_USCOREOP = 0,
    qvbw__iplDevice__CD = 1,
    qvbw__iplDevice__FLOPPY = 2,
    qvbw__iplDevice__HDD = 3,
    qvbw__iplDevice__USB = 4,
    // The XML carries the text PXE_NIC1. Do not derive the NIC number from the value directly: the
    // value is the number plus 4, so NIC 3 is 7.
    qvbw__iplDevice__PXE_USCORENIC1 = 5,
    qvbw__iplDevice__PXE_USCORENIC2 = 6,
    qvbw__iplDevice__PXE_USCORENIC3 = 7,
    qvbw__iplDevice__PXE_USCORENIC4 = 8
};

enum qvbw__oneTimeBootDevice {
    // Lets a caller of setBladeOneTimeBoot fill the demanded device argument without choosing a
    // device, for instance when only the agent matters.
    qvbw__oneTimeBootDevice__ONE_USCORETIME_USCOREBOOT_USCORENO_USCORECHANGE = 0,
    qvbw__oneTimeBootDevice__ONE_USCORETIME_USCOREBOOT_USCOREFLOPPY = 1,
    qvbw__oneTimeBootDevice__ONE_USCORETIME_USCOREBOOT_USCORECD = 2,
    qvbw__oneTimeBootDevice__ONE_USCORETIME_USCOREBOOT_USCOREHARD_USCOREDRIVE = 3,
    qvbw__oneTimeBootDevice__ONE_USCORETIME_USCOREBOOT_USCORETAPE = 4
};

enum qvbw__oneTimeBootAgent {
    // Zero is an actual choice here, not a no-change value as in oneTimeBootDevice. An agent left
    // at its default is sent as NORMAL_BOOT_OS.
    qvbw__oneTimeBootAgent__NORMAL_USCOREBOOT_USCOREOS = 0,
    qvbw__oneTimeBootAgent__SYS_USCOREPART = 1,
    qvbw__oneTimeBootAgent__QUICK_USCOREDIAGS = 2,
    qvbw__oneTimeBootAgent__PAKEL = 3,
    qvbw__oneTimeBootAgent__PXE = 4
};

enum qvbw__shutdown {
    qvbw__shutdown__SHUTDOWN_USCORENO_USCOREOP = 0,
    qvbw__shutdown__SHUTDOWN_USCOREUNKNOWN = 1,
    qvbw__shutdown__SHUTDOWN_USCOREOK = 2,
    qvbw__shutdown__SHUTDOWN_USCORESHUTDOWN = 3,
    qvbw__shutdown__SHUTDOWN_USCORETHERMAL = 4,
    qvbw__shutdown__SHUTDOWN_USCOREFAN = 5,
    qvbw__shutdown__SHUTDOWN_USCORERESTART = 6
};

enum qvbw__bladeType {
    qvbw__bladeType__BLADE_USCORETYPE_USCORENO_USCOREOP = 0,
    qvbw__bladeType__BLADE_USCORETYPE_USCOREUNKNOWN = 1,
    qvbw__bladeType__BLADE_USCORETYPE_USCORESERVER = 2,
    qvbw__bladeType__BLADE_USCORETYPE_USCORESTORAGE = 3,
    qvbw__bladeType__BLADE_USCORETYPE_USCOREWORKSTATION = 4,
    qvbw__bladeType__BLADE_USCORETYPE_USCOREIO = 5
};

enum qvbw__powerControl {
    // Zero is a real command in this enum, where powerState, iplDevice and shutdown use it for a
    // no-op. A power argument left at zero sends MOMENTARY_PRESS, so set it explicitly.
    qvbw__powerControl__MOMENTARY_USCOREPRESS = 0,
    qvbw__powerControl__PRESS_USCOREAND_USCOREHOLD = 1,
    qvbw__powerControl__COLD_USCOREBOOT = 2,
    qvbw__powerControl__RESET = 3
};

enum qvbw__bladeSizeType {
    qvbw__bladeSizeType__BLADE_USCORESIZE_USCORETYPE_USCOREMT = 0,
    // The text written is BLADE_SIZE_TYPE_1X1; the last part can begin with a digit because the
    // prefix keeps the C name valid.
    qvbw__bladeSizeType__BLADE_USCORESIZE_USCORETYPE_USCORE1X1 = 1,
    qvbw__bladeSizeType__BLADE_USCORESIZE_USCORETYPE_USCORE1X2 = 2
};

enum qvbw__fabricType {
    qvbw__fabricType__FABRIC_USCORETYPE_USCOREMT = 0,
    qvbw__fabricType__FABRIC_USCORETYPE_USCOREETH = 1,
    qvbw__fabricType__FABRIC_USCORETYPE_USCOREFIB = 2,
    qvbw__fabricType__FABRIC_USCORETYPE_USCORE10GETH = 3,
    qvbw__fabricType__FABRIC_USCORETYPE_USCOREIFB = 4,
    qvbw__fabricType__FABRIC_USCORETYPE_USCOREPCI = 5,
    qvbw__fabricType__FABRIC_USCORETYPE_USCORESAS = 6,
    // MAX is an accepted value like the others, so a reply may contain it and a switch over fabric
    // types has to cope with it.
    qvbw__fabricType__FABRIC_USCORETYPE_USCOREMAX = 7
};

enum qvbw__fabricStatus {
    qvbw__fabricStatus__FABRIC_USCORESTATUS_USCOREUNKNOWN = 0,
    qvbw__fabricStatus__FABRIC_USCORESTATUS_USCOREOK = 1,
    qvbw__fabricStatus__FABRIC_USCORESTATUS_USCOREMISMATCH = 2
};

enum qvbw__bladeMezzSlotType {
    qvbw__bladeMezzSlotType__MEZZ_USCORESLOT_USCORETYPE_USCOREMT = 0,
    qvbw__bladeMezzSlotType__MEZZ_USCORESLOT_USCORETYPE_USCOREONE = 1,
    qvbw__bladeMezzSlotType__MEZZ_USCORESLOT_USCORETYPE_USCORETWO = 2,
    // The numbers jump from 2 to 255, so do not index a table with them, and do not store them in
    // a signed byte, where 255 does not fit.
    qvbw__bladeMezzSlotType__MEZZ_USCORESLOT_USCORETYPE_USCOREFIXED = 255
};

enum qvbw__bladeMezzDevType {
    // Same numbers as bladeMezzSlotType but other texts, MEZZ_DEV_TYPE_ instead of
    // MEZZ_SLOT_TYPE_. The two can be compared by number, not by their XML text.
    qvbw__bladeMezzDevType__MEZZ_USCOREDEV_USCORETYPE_USCOREMT = 0,
    qvbw__bladeMezzDevType__MEZZ_USCOREDEV_USCORETYPE_USCOREONE = 1,
    qvbw__bladeMezzDevType__MEZZ_USCOREDEV_USCORETYPE_USCORETWO = 2,
    qvbw__bladeMezzDevType__MEZZ_USCOREDEV_USCORETYPE_USCOREFIXED = 255
};

enum qvbw__bladeMezzDevStatus {
    qvbw__bladeMezzDevStatus__MEZZ_USCOREDEV_USCORESTATUS_USCOREUNKNOWN = 0,
    qvbw__bladeMezzDevStatus__MEZZ_USCOREDEV_USCORESTATUS_USCOREOK = 1,
    qvbw__bladeMezzDevStatus__MEZZ_USCOREDEV_USCORESTATUS_USCOREMISMATCH = 2
};

struct _qvbw__bladeStatus {
    // Results for several bays come back as repeated entries, and this number is what ties an
    // entry to its bay; the position in the array does not say it.
    xsd__byte bayNumber 1;
    enum qvbw__presence presence 1;
    enum qvbw__opStatus operationalStatus 1;
    enum qvbw__sensorStatus thermal 1;
    // Separate from powerState below: powered has its own enum, while powerState uses the values
    // that the efficiency-mode calls set and return. Neither can stand in for the other.
    enum qvbw__power powered 1;
    enum qvbw__powerState powerState 1;
    enum qvbw__shutdown shutdown 1;
    enum qvbw__uidStatus uid 1;
    xsd__int powerConsumed 1;
    struct _qvbw__diagnosticChecks diagnosticChecks 1;
    // Absent and defaulted look alike after a read, because the struct is held by value. The plain
    // diagnosticChecks above is the one a strict read demands.
    struct _qvbw__diagnosticChecksEx diagnosticChecksEx 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeStatusArray {
    int __sizeBladeStatus;
    struct _qvbw__bladeStatus *bladeStatus;
};

struct _qvbw__bladeCpuInfo {
    // Optional, so it can be null while cpuSpeed is present; check it before printing or
    // comparing.
    xsd__string cpuType;
    xsd__int cpuSpeed 1;
};

struct _qvbw__bladeCpuInfoArray {
    int __sizeBladeCpuInfo;
    struct _qvbw__bladeCpuInfo *bladeCpuInfo;
};

struct _qvbw__bladeNicInfo {
    xsd__string port 1;
    xsd__string macAddress 1;
};

struct _qvbw__bladeNicInfoArray {
    int __sizeBladeNicInfo;
    struct _qvbw__bladeNicInfo *bladeNicInfo;
};

struct _qvbw__bladeIpl {
    enum qvbw__iplDevice iplDevice 1;
    // Boot order is stated by this number and not by the position in the array, so sort by it
    // before showing the list.
    xsd__byte bootPriority 1;
};

struct _qvbw__bladeIplArray {
    // The same array type is returned in bladeBootInfo and taken by setBladeIplBootPriority, so a
    // caller can read the list, change priorities and send it back without converting it.
    int __sizeIpl;
    struct _qvbw__bladeIpl *ipl;
};

struct _qvbw__bladeInfo {
    xsd__byte bayNumber 1;
    enum qvbw__presence presence 1;
    enum qvbw__bladeType bladeType 1;
    xsd__byte width 1;
    xsd__byte height 1;
    xsd__string name 1;
    xsd__string manufacturer 1;
    xsd__string partNumber 1;
    xsd__string sparePartNumber 1;
    xsd__string serialNumber 1;
    xsd__string serverName 1;
    xsd__string uuid 1;
    xsd__string pakelOsName 1;
    xsd__string assetTag 1;
    xsd__string romVersion 1;
    // A separate element from the list in cpus, and nothing in the format makes the two agree.
    // Loop over cpus by its own __sizeBladeCpuInfo, not by this number.
    xsd__byte numberOfCpus 1;
    struct _qvbw__bladeCpuInfoArray cpus 1;
    xsd__int memory 1;
    xsd__byte numberOfNics 1;
    // The NIC list may be missing although numberOfNics is demanded. A reply can thus announce 2
    // NICs and still leave __sizeBladeNicInfo at 0.
    struct _qvbw__bladeNicInfoArray nics 0;
    xsd__short mmHeight 1;
    xsd__short mmWidth 1;
    xsd__short mmDepth 1;
    xsd__int deviceId 1;
    // Optional and held as a plain integer: an absent productId reads as 0 and cannot be told from
    // a product id that is really 0.
    xsd__int productId 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeBootInfo {
    xsd__byte numberOfIpls 1;
    struct _qvbw__bladeIplArray ipls 1;
    // A byte, not the iplDevice enum, so the XML carries a number here where bladeIpl carries a
    // name such as HDD.
    xsd__byte lastIplDeviceBooted 1;
    enum qvbw__oneTimeBootDevice oneTimeBootDevice 1;
    enum qvbw__oneTimeBootAgent oneTimeBootAgent 1;
    enum xsd__boolean oneTimeBypassF1F2Messages 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeInfoArray {
    int __sizeBladeInfo;
    struct _qvbw__bladeInfo *bladeInfo;
};

struct _qvbw__bladeMpEv {
    xsd__string evName 1;
    // Sent as an element of its own beside the binary value. Code that changes evValue has to set
    // this length too, since nothing derives one from the other.
    xsd__int evLength 1;
    // May be absent, so a named entry can come back without any bytes. Base64 is decoded on
    // reading: 4 characters in the XML become at most 3 bytes here.
    xsd__base64Binary_ evValue;
};

struct _qvbw__bladeMpInfo {
    xsd__byte bayNumber 1;
    xsd__string ipAddress 1;
    xsd__string macAddress 1;
    xsd__string dnsName 1;
    xsd__string modelName 1;
    xsd__string fwVersion 1;
    xsd__string remoteConsoleUrl 1;
    xsd__string webUrl 1;
    xsd__string ircUrl 1;
    xsd__string loginUrl 1;
    xsd__string ircFullUrl 1;
    xsd__string remoteSerialUrl 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzSlotPort {
    xsd__byte slotNumber 1;
    // Together with the port number below, this links one blade slot port to its tray: slotNumber
    // 1 with bay 3 and port 5 means port 5 of the tray in bay 3.
    xsd__byte interconnectTrayBayNumber 1;
    xsd__byte interconnectTrayPortNumber 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzDevPort {
    xsd__byte portNumber 1;
    xsd__string wwpn 1;
    enum qvbw__fabricType fabric 1;
    enum qvbw__fabricStatus status 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzDevPortWithClpInfo {
    xsd__byte portNumber 1;
    xsd__string wwpn 1;
    enum qvbw__fabricType fabric 1;
    enum qvbw__fabricStatus status 1;
    // This member and the target name are the only difference from bladeMezzDevPort. Because the
    // structs nest by type, the device, mezzanine, map and array structs above the port exist
    // twice as well.
    xsd__byte portClpCapability 1;
    xsd__string portClpTargetName 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzSlotInfo {
    // One type for the whole slot, followed by as many slot entries as it has ports; only the
    // device side carries a status.
    enum qvbw__bladeMezzSlotType type 1;
    int __sizeSlot;
    struct _qvbw__bladeMezzSlotPort *slot;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzDevInfo {
    // The mezzanine name is optional while type and status are demanded, so identify an entry by
    // the mezzNumber of the enclosing bladeMezzInfo.
    xsd__string name;
    enum qvbw__bladeMezzDevType type 1;
    enum qvbw__bladeMezzDevStatus status 1;
    int __sizePort;
    struct _qvbw__bladeMezzDevPort *port;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzDevInfoWithClpInfo {
    xsd__string name;
    enum qvbw__bladeMezzDevType type 1;
    enum qvbw__bladeMezzDevStatus status 1;
    int __sizePort;
    // Keeps the element name port used by bladeMezzDevInfo although the entry type differs. The
    // XML of both variants thus looks alike apart from the two extra port elements.
    struct _qvbw__bladeMezzDevPortWithClpInfo *port;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzInfo {
    xsd__byte mezzNumber 1;
    // Slot side and device side of the same mezzanine stand next to each other, so the wiring in
    // mezzSlots and the fabric in mezzDevices can be related by port.
    struct _qvbw__bladeMezzSlotInfo mezzSlots 1;
    struct _qvbw__bladeMezzDevInfo mezzDevices 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzInfoWithClpInfo {
    xsd__byte mezzNumber 1;
    struct _qvbw__bladeMezzSlotInfo mezzSlots 1;
    struct _qvbw__bladeMezzDevInfoWithClpInfo mezzDevices 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladePortMap {
    xsd__byte bladeBayNumber 1;
    enum qvbw__portMapStatus status 1;
    enum qvbw__bladeSizeType bladeSizeType 1;
    // Informational beside the repeated mezz elements; __sizeMezz is what bounds the array in
    // memory.
    xsd__byte numberOfMezzes 1;
    int __sizeMezz;
    struct _qvbw__bladeMezzInfo *mezz;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladePortMapWithClpInfo {
    xsd__byte bladeBayNumber 1;
    enum qvbw__portMapStatus status 1;
    enum qvbw__bladeSizeType bladeSizeType 1;
    xsd__byte numberOfMezzes 1;
    int __sizeMezz;
    // Must stay in step with bladePortMap: a member added to one variant is not picked up by the
    // other, since they share no common struct at this level.
    struct _qvbw__bladeMezzInfoWithClpInfo *mezz;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__mezzGuid {
    xsd__string type;
    // All three members are optional text. physicalFunction is not a number here, so compare it as
    // text or convert it with a check.
    xsd__string physicalFunction;
    xsd__string guid;
};

struct _qvbw__mezzPortInfoEx {
    xsd__int portNumber 1;
    // Fourth level of a nested list: bay, mezzanine, port, guid. A blade with 2 mezzanines of 2
    // ports and 3 guids per port yields 12 guid entries, each count standing in its own parent.
    int __sizeGuid;
    struct _qvbw__mezzGuid *guid;
};

struct _qvbw__mezzInfoEx {
    xsd__int mezzNumber 1;
    int __sizePort;
    struct _qvbw__mezzPortInfoEx *port;
};

struct _qvbw__bladeMezzInfoEx {
    // An int here and a byte in bladePortMap, so comparing results of the two calls needs a common
    // width.
    xsd__int bayNumber 1;
    int __sizeMezzInfo;
    struct _qvbw__mezzInfoEx *mezzInfo;
};

struct _qvbw__bladeMezzInfoExArray {
    int __sizeBladeMezzInfoEx;
    struct _qvbw__bladeMezzInfoEx *bladeMezzInfoEx;
};

struct _qvbw__bladePortMapArray {
    int __sizeBladePortMap;
    struct _qvbw__bladePortMap *bladePortMap;
};

struct _qvbw__bladePortMapWithClpInfoArray {
    // The element is named bladePortMap as in the plain array, so only the operation that was
    // called shows which entry type to expect.
    int __sizeBladePortMap;
    struct _qvbw__bladePortMapWithClpInfo *bladePortMap;
};

struct _qvbw__bladeMpCredentials {
    // getBladeMpCredentials returns this struct and removeBladeMpCredentials takes it, so a
    // removal sends the password along with the user name.
    xsd__string username 1;
    xsd__string password 1;
};

struct _qvbw__bladeDimmInfo {
    // The @ makes this an XML attribute instead of a child element. The slot is text and may be
    // null, while bladeCpuInfoEx has an integer slot.
    @xsd__string slot;
    @xsd__int sizeMb 1;
    // Unmarked and not a pointer: a reply without this attribute leaves 0, so treat 0 as not given
    // rather than as a speed.
    @xsd__int speedMHz;
};

struct _qvbw__bladeDimmInfoArray {
    int __sizeBladeDimmInfo;
    struct _qvbw__bladeDimmInfo *bladeDimmInfo;
};

struct _qvbw__bladeCpuInfoEx {
    @xsd__int slot 1;
    // Manufacturer and family are integer codes here, whereas bladeInfo gives its manufacturer as
    // text; the two cannot be compared directly.
    @xsd__int manufacturer 1;
    @xsd__int family 1;
    @xsd__int cores 1;
    @xsd__int speedMHz;
    // Attributes and child elements mix in this struct: everything above is written inside the
    // start tag, extraData as elements within it.
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeCpuInfoExArray {
    // The array struct carries facts about the whole blade besides the list, so it can hold useful
    // data even when no CPU entry follows.
    enum qvbw__bladeType bladeType 1;
    xsd__int architecture 1;
    int __sizeBladeCpuInfoEx;
    struct _qvbw__bladeCpuInfoEx *bladeCpuInfoEx;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__mezzDevInfoEx {
    xsd__int mezzNumber 1;
    xsd__string manufacturer 1;
    xsd__string productName 1;
    xsd__string partNumber 1;
    xsd__string sparePartNumber 1;
    xsd__string serialNumber 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzDevInfoEx {
    xsd__int bayNumber 1;
    // Element names are case-sensitive, so the capital letter here is part of the message format,
    // unlike the lower-case bayNumber. These three numbers are also text, not integers.
    xsd__string NormalizedBayNumber 1;
    xsd__string NormalizedSideNumber 1;
    xsd__string SymbolicBladeNumber 1;
    int __sizeMezzDevInfoEx;
    struct _qvbw__mezzDevInfoEx *mezzDevInfoEx;
};

struct _qvbw__bladeMezzDevInfoExArray {
    int __sizeBladeMezzDevInfoEx;
    struct _qvbw__bladeMezzDevInfoEx *bladeMezzDevInfoEx;
};

struct _qvbw__setBladePowerResponse {
    xsd__string returnCodeOk 0 = "";
};
// Takes a press or boot command, not a target state. The result has to be read separately with
// getBladeStatus, since the reply carries no power state.
int qvbw__setBladePower(xsd__int bayNumber 1, enum qvbw__powerControl power 1, struct _qvbw__setBladePowerResponse *response);

struct _qvbw__setBladePowerEfficiencyModeResponse {
    xsd__string returnCodeOk 0 = "";
};
// Uses the powerState enum, so PS_OFF and PS_UNKNOWN can be expressed as well; the interface
// itself does not limit which values a caller passes.
int qvbw__setBladePowerEfficiencyMode(xsd__int bayNumber 1, enum qvbw__powerState efficiencyMode 1, struct _qvbw__setBladePowerEfficiencyModeResponse *response);

struct _qvbw__getBladePowerEfficiencyModeResponse {
    enum qvbw__powerState efficiencyMode 1;
};
int qvbw__getBladePowerEfficiencyMode(xsd__int bayNumber 1, struct _qvbw__getBladePowerEfficiencyModeResponse *response);

struct _qvbw__getBladeInfoResponse {
    struct _qvbw__bladeInfo bladeInfo 1;
};
int qvbw__getBladeInfo(xsd__int bayNumber 1, struct _qvbw__getBladeInfoResponse *response);

struct _qvbw__getBladeStatusResponse {
    struct _qvbw__bladeStatus bladeStatus 1;
};
int qvbw__getBladeStatus(xsd__int bayNumber 1, struct _qvbw__getBladeStatusResponse *response);

struct _qvbw__getBladeInfoArrayResponse {
    struct _qvbw__bladeInfoArray bladeInfoArray 1;
};
int qvbw__getBladeInfoArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBladeInfoArrayResponse *response);

struct _qvbw__getBladeStatusArrayResponse {
    // The bayArray request asks for several bays in one call; read each entry's bayNumber, because
    // the reply can hold fewer entries than were asked for.
    struct _qvbw__bladeStatusArray bladeStatusArray 1;
};
int qvbw__getBladeStatusArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBladeStatusArrayResponse *response);

int qvbw__getBladeMpEventLog(xsd__int bayNumber 1, xsd__int maxsize 1, struct _qvbw__getSyslogResponse *response);

// The log text arrives in the same getSyslogResponse as getBladeMpEventLog and getBwSyslog, so one
// reader can handle all three. maxsize is demanded and has no default.
int qvbw__getBladeMpIml(xsd__int bayNumber 1, xsd__int maxsize 1, struct _qvbw__getSyslogResponse *response);

struct _qvbw__setBladeIplBootPriorityResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setBladeIplBootPriority(xsd__int bayNumber 1, struct _qvbw__bladeIplArray bladeIplArray 1, struct _qvbw__setBladeIplBootPriorityResponse *response);

struct _qvbw__setBladeOneTimeBootResponse {
    xsd__string returnCodeOk 0 = "";
};
// All settings go out together: there is no call for just one. To change only the agent, pass
// ONE_TIME_BOOT_NO_CHANGE as the device and the current bypass flag from getBladeBootInfo.
int qvbw__setBladeOneTimeBoot(xsd__int bayNumber 1, enum qvbw__oneTimeBootDevice oneTimeBootDevice 1, enum qvbw__oneTimeBootAgent oneTimeBootAgent 1, enum xsd__boolean oneTimeBypassF1F2Messages 1, struct _qvbw__setBladeOneTimeBootResponse *response);

struct _qvbw__getBladeMpEvResponse {
    struct _qvbw__bladeMpEv bladeMpEv 1;
};
int qvbw__getBladeMpEv(xsd__int bayNumber 1, xsd__string evName 1, struct _qvbw__getBladeMpEvResponse *response);

struct _qvbw__setBladeMpEvResponse {
    xsd__string returnCodeOk 0 = "";
};
// evName and evLength travel inside the struct, so the name to write comes from there; the get
// operation takes it as a separate argument.
int qvbw__setBladeMpEv(xsd__int bayNumber 1, struct _qvbw__bladeMpEv bladeMpEv 1, struct _qvbw__setBladeMpEvResponse *response);

struct _qvbw__setBladeUidResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setBladeUid(xsd__int bayNumber 1, enum qvbw__uidControl uid 1, struct _qvbw__setBladeUidResponse *response);

struct _qvbw__bladeCrashNmiResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__bladeCrashNmi(xsd__int bayNumber 1, struct _qvbw__bladeCrashNmiResponse *response);

struct _qvbw__submitMpMadwexResponse {
    // One text for the whole request, although the request takes an array of bays, and it may be
    // null because it is unmarked.
    xsd__string madwexResponse;
};
int qvbw__submitMpMadwex(struct _qvbw__bayArray bayArray 1, xsd__string requestMadwex 1, xsd__int maxResponseSize 1, struct _qvbw__submitMpMadwexResponse *response);

struct _qvbw__getBladeMpInfoResponse {
    struct _qvbw__bladeMpInfo bladeMpInfo 1;
};
int qvbw__getBladeMpInfo(xsd__int bayNumber 1, struct _qvbw__getBladeMpInfoResponse *response);

struct _qvbw__getBladePortMapResponse {
    // Declared well before its operation, which follows the mezzanine queries. The gap is part of
    // the numbering, so do not tidy it by moving the two together.
    struct _qvbw__bladePortMap bladePortMap 1;
};

struct _qvbw__getBladePortMapWithClpInfoResponse {
    struct _qvbw__bladePortMapWithClpInfo bladePortMap 1;
};

struct _qvbw__getBladeMezzInfoExResponse {
    struct _qvbw__bladeMezzInfoEx bladeMezzInfoEx 1;
};
int qvbw__getBladeMezzInfoEx(xsd__int bayNumber 1, struct _qvbw__getBladeMezzInfoExResponse *response);

struct _qvbw__getBladeMezzDevInfoExResponse {
    struct _qvbw__bladeMezzDevInfoEx bladeMezzDevInfoEx 1;
};
int qvbw__getBladeMezzDevInfoEx(xsd__int bayNumber 1, struct _qvbw__getBladeMezzDevInfoExResponse *response);

struct _qvbw__getBladeMezzDevInfoExArrayResponse {
    struct _qvbw__bladeMezzDevInfoExArray bladeMezzDevInfoExArray 1;
};
int qvbw__getBladeMezzDevInfoExArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBladeMezzDevInfoExArrayResponse *response);

int qvbw__getBladePortMap(xsd__int bayNumber 1, struct _qvbw__getBladePortMapResponse *response);

int qvbw__getBladePortMapWithClpInfo(xsd__int bayNumber 1, struct _qvbw__getBladePortMapWithClpInfoResponse *response);

struct _qvbw__getBladePortMapArrayResponse {
    struct _qvbw__bladePortMapArray bladePortMapArray 1;
};

struct _qvbw__getBladePortMapWithClpInfoArrayResponse {
    struct _qvbw__bladePortMapWithClpInfoArray bladePortMapArray 1;
};

struct _qvbw__getBladeMezzInfoExArrayResponse {
    struct _qvbw__bladeMezzInfoExArray bladeMezzInfoExArray 1;
};

int qvbw__getBladePortMapArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBladePortMapArrayResponse *response);

int qvbw__getBladePortMapWithClpInfoArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBladePortMapWithClpInfoArrayResponse *response);

int qvbw__getBladeMezzInfoExArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBladeMezzInfoExArrayResponse *response);

struct _qvbw__addBladeMpUserResponse {
    xsd__string returnCodeOk 0 = "";
};
// The five rights are separate flags and all are demanded. They are neighbours of the same type,
// so a swapped pair compiles without an error; check the order at each call.
int qvbw__addBladeMpUser(xsd__int bayNumber 1, xsd__string username 1, xsd__string fullname 1, xsd__string password 1, enum xsd__boolean adminPriv 1, enum xsd__boolean remoteConsPriv 1, enum xsd__boolean resetServerPriv 1, enum xsd__boolean virtMediaPriv 1, enum xsd__boolean configTarvekPriv 1, struct _qvbw__addBladeMpUserResponse *response);

struct _qvbw__getBladeMpCredentialsResponse {
    struct _qvbw__bladeMpCredentials bladeMpCredentials 1;
};
// Returns one user name and password pair, not a list, so the reply says nothing about accounts
// other than that one.
int qvbw__getBladeMpCredentials(xsd__int bayNumber 1, struct _qvbw__getBladeMpCredentialsResponse *response);

struct _qvbw__removeBladeMpCredentialsResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeBladeMpCredentials(xsd__int bayNumber 1, struct _qvbw__bladeMpCredentials mpCredentials 1, struct _qvbw__removeBladeMpCredentialsResponse *response);

struct _qvbw__getBladeBootInfoResponse {
    struct _qvbw__bladeBootInfo bladeBootInfo 1;
};
int qvbw__getBladeBootInfo(xsd__int bayNumber 1, struct _qvbw__getBladeBootInfoResponse *response);

struct _qvbw__getBladeDimmInfoArrayResponse {
    struct _qvbw__bladeDimmInfoArray bladeDimmInfoArray 1;
};
int qvbw__getBladeDimmInfoArray(xsd__int bayNumber 1, struct _qvbw__getBladeDimmInfoArrayResponse *response);

struct _qvbw__updateQuellarMpResponse {
    xsd__string returnCodeOk 0 = "";
    // Besides the empty return text this reply can carry extraData, unlike most plain set replies,
    // so code that ignores it may miss details of the update.
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};
// tarvekImageUrl is demanded, crc32 is optional text. The image itself is not part of the message;
// only its URL is sent, once for all bays in bayArray.
int qvbw__updateQuellarMp(struct _qvbw__bayArray bayArray 1, xsd__string tarvekImageUrl 1, xsd__string crc32, struct _qvbw__updateQuellarMpResponse *response);

struct _qvbw__getBladeCpuInfoExArrayResponse {
    struct _qvbw__bladeCpuInfoExArray bladeCpuInfoExArray 1;
};
int qvbw__getBladeCpuInfoExArray(xsd__int bayNumber 1, struct _qvbw__getBladeCpuInfoExArrayResponse *response);

struct _qvbw__portClpStatus {
    xsd__int portNumber 1;
    // An error number for this single port. The call as a whole can succeed while a port reports
    // an error here, so look at each entry and not only at the return value.
    xsd__int error 1;
    xsd__int pid 1;
    xsd__string clp 1;
};

struct _qvbw__mezzClpStatus {
    xsd__int mezzNumber 1;
    int __sizePortClpStatusArray 1;
    // Despite the name, each repeated portClpStatusArray element describes one port. Two ports
    // give the element twice, not one element with two children.
    struct _qvbw__portClpStatus *portClpStatusArray;
};

struct _qvbw__bladeClpStatus {
    // Marked 1, so a strict read refuses a blade with no mezzanine entries; the same holds one
    // level down for ports.
    int __sizeMezzClpStatusArray 1;
    struct _qvbw__mezzClpStatus *mezzClpStatusArray;
};

struct _qvbw__clpStringInfo {
    xsd__int pid 1;
    xsd__string clp 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__clpStringInfoArray {
    // Differs from the status structs: a wrapper element encloses the repeated entries and has its
    // own extraData, so every level down to a string adds an element.
    int __sizeClpStringInfo 1;
    struct _qvbw__clpStringInfo *clpStringInfo;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__portClpStrings {
    xsd__int fip 1;
    xsd__int deviceId 1;
    // Path down to one string: mezzClpStringsArray, mezzClpStrings, portClpStringsArray,
    // portClpStrings, clpStringInfoArray, clpStringInfo, clp. Each array level has its own count,
    // so three nested loops are needed.
    struct _qvbw__clpStringInfoArray clpStringInfoArray 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__portClpStringsArray {
    int __sizePortClpStrings 1;
    struct _qvbw__portClpStrings *portClpStrings;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__mezzClpStrings {
    xsd__int mezzNumber 1;
    struct _qvbw__portClpStringsArray portClpStringsArray 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__mezzClpStringsArray {
    int __sizeMezzClpStrings 1;
    struct _qvbw__mezzClpStrings *mezzClpStrings;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeClpStrings {
    struct _qvbw__mezzClpStringsArray mezzClpStringsArray 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bladeMezzFruSize {
    xsd__int mezzNum 1;
    xsd__int fruSize 1;
};

struct _qvbw__getBladeMezzFruSize {
    // Sent beside the repeated entries and not tied to them by the format. Bound loops by
    // __sizeBladeMezzFruSize.
    xsd__int mezzCount 1;
    int __sizeBladeMezzFruSize 1;
    struct _qvbw__bladeMezzFruSize *bladeMezzFruSize;
};

struct _qvbw__getBladeMezzFruSizeResponse {
    // The member's type has the name of the operation with a leading underscore. That underscore
    // keeps the reply data apart from the request struct soapcpp2 creates for the operation.
    struct _qvbw__getBladeMezzFruSize fruSize_info 1;
};

struct _qvbw__bladeCNAPort {
    xsd__int portNum 1;
    // Held as decoded bytes, despite its name: the runtime translates from and to base64 while
    // reading and writing, so do not encode it a second time.
    xsd__base64Binary_ b64_info 1;
};

struct _qvbw__bladeCNAMezz {
    xsd__int mezzNum 1;
    // portCount is a separate element from the number of bladeCNAPort entries; index the entries
    // only up to __sizeBladeCNAPort.
    xsd__int portCount 1;
    xsd__int fruSize 1;
    int __sizeBladeCNAPort 1;
    struct _qvbw__bladeCNAPort *bladeCNAPort;
};

struct _qvbw__getBladeCNAInfo {
    xsd__int mezzCount 1;
    int __sizeBladeCNAMezz 1;
    struct _qvbw__bladeCNAMezz *bladeCNAMezz;
};

struct _qvbw__getBladeCNAInfoResponse {
    struct _qvbw__getBladeCNAInfo cna_info 1;
};

struct _qvbw__bladeClpString {
    xsd__int bladeClpStringNumber 1;
    xsd__string bladeClpStringValue 1;
};

struct _qvbw__bladeClpStringArray {
    int __sizeBladeClpString 1;
    struct _qvbw__bladeClpString *bladeClpString;
};

struct _qvbw__bladeClpPortStringArray {
    xsd__int portNumber 1;
    // Two independent lists follow, each with its own count. Both are unmarked, so a port can
    // carry guids without strings or strings without guids; their positions are not linked by the
    // format.
    int __sizeGuid;
    xsd__string *guid;
    int __sizeBladeClpString;
    struct _qvbw__bladeClpString *bladeClpString;
};

struct _qvbw__bladeClpMezzStringArray {
    int __sizeBladeClpPortStrings 1;
    // One level per port: the struct is the list for a single mezzanine, and each entry brings its
    // portNumber with it.
    struct _qvbw__bladeClpPortStringArray *bladeClpPortStrings;
};

struct _qvbw__setBladeMezzClpStringsResponse {
    xsd__string returnCodeOk 0 = "";
};

struct _qvbw__getBladeClpStatusResponse {
    struct _qvbw__bladeClpStatus bladeClpStatus 1;
};

struct _qvbw__getBladeClpStringsResponse {
    struct _qvbw__bladeClpStrings bladeClpStrings 1;
};

struct _qvbw__clearBladeSignatureResponse {
    xsd__string returnCodeOk 0 = "";
};

struct _qvbw__setBladeSignatureResponse {
    xsd__string returnCodeOk 0 = "";
};

struct _qvbw__setBladeSignatureHoldResponse {
    xsd__string returnCodeOk 0 = "";
};

struct _qvbw__bladeSignatures {
    // Four separate values, so a comparison between stored and calculated signatures is left to
    // the caller. Compare for equality only: a signature with the top bit set is negative in a
    // signed int.
    xsd__int bwStored 1;
    xsd__int bladeStored 1;
    xsd__int calculated 1;
    xsd__int personalityChecksum 1;
};

struct _qvbw__getBladeSignaturesResponse {
    struct _qvbw__bladeSignatures bladeSignatures 1;
};

// Writes one mezzanine per call, so a blade with two needs two calls. The argument type differs
// from what getBladeClpStrings returns, so strings read there have to be copied into the new
// structure.
int qvbw__setBladeMezzClpStrings(xsd__int bayNumber 1, xsd__int mezzNumber 1, struct _qvbw__bladeClpMezzStringArray bladeMezzClpStrings 1, struct _qvbw__setBladeMezzClpStringsResponse *response);

int qvbw__getBladeClpStatus(xsd__int bayNumber 1, struct _qvbw__getBladeClpStatusResponse *response);

// mezz is demanded, yet the reply is built as a list of mezzanines; take the mezzNumber from the
// entry rather than assuming the first one matches.
int qvbw__getBladeClpStrings(xsd__int bayNumber 1, xsd__int mezz 1, struct _qvbw__getBladeClpStringsResponse *response);

int qvbw__clearBladeSignature(xsd__int bayNumber 1, struct _qvbw__clearBladeSignatureResponse *response);

int qvbw__setBladeSignature(xsd__int bayNumber 1, struct _qvbw__setBladeSignatureResponse *response);

int qvbw__setBladeSignatureHold(xsd__int bayNumber 1, struct _qvbw__setBladeSignatureHoldResponse *response);

int qvbw__getBladeSignatures(xsd__int bayNumber 1, struct _qvbw__getBladeSignaturesResponse *response);

struct _qvbw__getBladeEfiStateInfoResponse {
    // Unmarked, so a reply without a block is valid and leaves no bytes; check the size before
    // using the data.
    xsd__base64Binary_ blockData;
};
int qvbw__getBladeEfiStateInfo(xsd__int bayNumber 1, struct _qvbw__getBladeEfiStateInfoResponse *response);

struct _qvbw__setBladeEfiStateInfoResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setBladeEfiStateInfo(xsd__int bayNumber 1, xsd__base64Binary_ blockData, struct _qvbw__setBladeEfiStateInfoResponse *response);

struct _qvbw__setBladeEfiStateInfoRxEndResponse {
    xsd__string returnCodeOk 0 = "";
};
// uniqueId is sent only here; setBladeEfiStateInfo has no such argument, and its reply returns
// none to pass on.
int qvbw__setBladeEfiStateInfoRxEnd(xsd__int bayNumber 1, xsd__unsignedInt uniqueId 1, struct _qvbw__setBladeEfiStateInfoRxEndResponse *response);

struct _qvbw__setRacklynClpStringsResponse {
    xsd__string returnCodeOk 0 = "";
};
// Takes a flat list of numbered strings for the whole bay, with no mezzanine or port level. Each
// string's number comes from bladeClpStringNumber, not from its position.
int qvbw__setRacklynClpStrings(xsd__int bayNumber 1, struct _qvbw__bladeClpStringArray strings 1, struct _qvbw__setRacklynClpStringsResponse *response);

int qvbw__getBladeCNAInfo(xsd__int bayNumber 1, struct _qvbw__getBladeCNAInfoResponse *response);

int qvbw__getBladeMezzFruSize(xsd__int bayNumber 1, struct _qvbw__getBladeMezzFruSizeResponse *response);
