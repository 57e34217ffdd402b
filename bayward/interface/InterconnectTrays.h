// Interconnect trays, including their vendor information blocks (ids 930 to 1003).

enum qvbw__interconnectTrayType {
    // soapcpp2 builds the XML text of a constant from the part after the type prefix and turns
    // _USCORE into an underscore, so this one travels as INTERCONNECT_TRAY_TYPE_NO_CONNECTION.
    // Renaming a constant changes the wire format, not just the C name.
    qvbw__interconnectTrayType__INTERCONNECT_USCORETRAY_USCORETYPE_USCORENO_USCORECONNECTION = 0,
    qvbw__interconnectTrayType__INTERCONNECT_USCORETRAY_USCORETYPE_USCORENIC = 1,
    qvbw__interconnectTrayType__INTERCONNECT_USCORETRAY_USCORETYPE_USCOREFC = 2,
    qvbw__interconnectTrayType__INTERCONNECT_USCORETRAY_USCORETYPE_USCORE10GETH = 3,
    qvbw__interconnectTrayType__INTERCONNECT_USCORETRAY_USCORETYPE_USCOREIB = 4,
    qvbw__interconnectTrayType__INTERCONNECT_USCORETRAY_USCORETYPE_USCOREPCIE = 5,
    qvbw__interconnectTrayType__INTERCONNECT_USCORETRAY_USCORETYPE_USCORESAS = 6,
    // One above the highest tray type, 6, so a table of this size has a slot for each value from 0
    // to 6. It is also a named value that the parser accepts, so check for 7 before using a
    // received type as an index.
    qvbw__interconnectTrayType__INTERCONNECT_USCORETRAY_USCORETYPE_USCOREMAX = 7
};

// Zero is the unknown value, so a cleared struct claims neither on nor off. The numbers do not
// line up with xsd__boolean: casting true_ (1) gives OFF, and a plain truth test passes for OFF as
// well as ON. Compare against the constants.
enum qvbw__interconnectTrayPortLinkLedStatus {
    qvbw__interconnectTrayPortLinkLedStatus__INTERCONNECT_USCORETRAY_USCORELINK_USCORELED_USCOREUNKNOWN = 0,
    qvbw__interconnectTrayPortLinkLedStatus__INTERCONNECT_USCORETRAY_USCORELINK_USCORELED_USCOREOFF = 1,
    qvbw__interconnectTrayPortLinkLedStatus__INTERCONNECT_USCORETRAY_USCORELINK_USCORELED_USCOREON = 2
};

enum qvbw__interconnectTrayPortUidStatus {
    qvbw__interconnectTrayPortUidStatus__INTERCONNECT_USCORETRAY_USCOREUID_USCOREUNKNOWN = 0,
    qvbw__interconnectTrayPortUidStatus__INTERCONNECT_USCORETRAY_USCOREUID_USCOREOFF = 1,
    qvbw__interconnectTrayPortUidStatus__INTERCONNECT_USCORETRAY_USCOREUID_USCOREON = 2
};

// There is no unknown value here, so a zeroed field reads as the MT constant. XML text is matched
// by case, and the two sizes differ in it: capital X in 1X1, small x in 2x1.
enum qvbw__interconnectTraySizeType {
    qvbw__interconnectTraySizeType__INTERCONNECT_USCORETRAY_USCORESIZE_USCORETYPE_USCOREMT = 0,
    qvbw__interconnectTraySizeType__INTERCONNECT_USCORETRAY_USCORESIZE_USCORETYPE_1X1 = 1,
    qvbw__interconnectTraySizeType__INTERCONNECT_USCORETRAY_USCORESIZE_USCORETYPE_2x1 = 2
};

enum qvbw__interconnectTrayPassThroughEnabled {
    qvbw__interconnectTrayPassThroughEnabled__INTERCONNECT_USCORETRAY_USCOREPASSTHROUGH_USCOREUNKNOWN = 0,
    qvbw__interconnectTrayPassThroughEnabled__INTERCONNECT_USCORETRAY_USCOREPASSTHROUGH_USCOREDISABLED = 1,
    qvbw__interconnectTrayPassThroughEnabled__INTERCONNECT_USCORETRAY_USCOREPASSTHROUGH_USCOREENABLED = 2
};

enum qvbw__interconnectTrayPortStatus {
    qvbw__interconnectTrayPortStatus__INTERCONNECT_USCORETRAY_USCOREPORT_USCORESTATUS_USCOREUNKNOWN = 0,
    qvbw__interconnectTrayPortStatus__INTERCONNECT_USCORETRAY_USCOREPORT_USCORESTATUS_USCOREOK = 1,
    qvbw__interconnectTrayPortStatus__INTERCONNECT_USCORETRAY_USCOREPORT_USCORESTATUS_USCOREMISMATCH = 2
};

// Three-valued, unlike the boolean in _qvbw__portEnabled. Converting from that boolean takes an
// offset of one: false_ (0) becomes DISABLED (1) and true_ (1) becomes ENABLED (2), which leaves 0
// for unknown.
enum qvbw__interconnectTrayPortEnabled {
    qvbw__interconnectTrayPortEnabled__INTERCONNECT_USCORETRAY_USCOREPORT_USCOREENABLED_USCOREUNKNOWN = 0,
    qvbw__interconnectTrayPortEnabled__INTERCONNECT_USCORETRAY_USCOREPORT_USCOREDISABLED = 1,
    qvbw__interconnectTrayPortEnabled__INTERCONNECT_USCORETRAY_USCOREPORT_USCOREENABLED = 2
};

// The number after a member is its minimum occurrence in the XML: 1 is required, 0 is optional.
// Under strict validation gSOAP rejects a message that lacks a required element.
struct _qvbw__portEnabled {
    xsd__byte portNumber 1;
    enum xsd__boolean enabled 1;
};

// A __size member followed directly by a pointer is how gSOAP describes a repeated element. The
// count itself is not sent; port is written __sizePort times. Keep the two adjacent and in this
// order, and keep the count equal to what the pointer really holds.
struct _qvbw__portEnabledArray {
    int __sizePort;
    struct _qvbw__portEnabled *port;
};

struct _qvbw__interconnectTrayStatus {
    xsd__byte bayNumber 1;
    enum qvbw__opStatus operationalStatus 1;
    enum qvbw__presence presence 1;
    enum qvbw__sensorStatus thermal 1;
    enum xsd__boolean cpuFault 1;
    enum xsd__boolean healthLed 1;
    enum qvbw__uidStatus uid 1;
    enum qvbw__power powered 1;
    struct _qvbw__portEnabledArray ports 1;
    struct _qvbw__diagnosticChecks diagnosticChecks 1;
    // Optional, yet held by value, so there is no null pointer to test: an omitted element just
    // leaves the struct at its defaults.
    struct _qvbw__diagnosticChecksEx diagnosticChecksEx 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__interconnectTrayStatusArray {
    int __sizeInterconnectTrayStatus;
    struct _qvbw__interconnectTrayStatus *interconnectTrayStatus;
};

// Strings and arrays that gSOAP parses into this struct belong to the soap context and are
// released by soap_end. Copy whatever has to outlive the call.
struct _qvbw__interconnectTrayInfo {
    // xsd__byte is an unsigned char, holding 0 to 255, while the calls below take bayNumber as
    // xsd__int. Check the range before narrowing: 258 would turn into bay 2.
    xsd__byte bayNumber 1;
    enum qvbw__interconnectTrayType interconnectTrayType 1;
    enum xsd__boolean passThroughSupport 1;
    enum xsd__boolean portDisableSupport 1;
    enum xsd__boolean temperatureSensorSupport 1;
    xsd__byte width 1;
    xsd__string manufacturer 1;
    xsd__string name 1;
    xsd__string partNumber 1;
    xsd__string serialNumber 1;
    xsd__string sparePartNumber 1;
    enum xsd__boolean rs232PortRoute 1;
    enum xsd__boolean ethernetPortRoute 1;
    xsd__string userAssignedName 1;
    xsd__string inBandIpAddress 1;
    xsd__string urlToMgmt 1;
    xsd__int powerOnWatts 1;
    xsd__int powerOffWatts 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__interconnectTrayInfoArray {
    int __sizeInterconnectTrayInfo;
    struct _qvbw__interconnectTrayInfo *interconnectTrayInfo;
};

// Carries neither the tray's bay number nor the slot number. Those sit in the enclosing slot and
// port map structs, so keep them at hand when flattening ports into one list.
struct _qvbw__interconnectTrayPortInfo {
    xsd__byte interconnectTraySlotPortNumber 1;
    xsd__byte bladeBayNumber 1;
    xsd__byte bladeMezzNumber 1;
    xsd__byte bladeMezzPortNumber 1;
    enum qvbw__interconnectTrayPortStatus portStatus 1;
    enum qvbw__interconnectTrayPortEnabled portEnabled 1;
    enum qvbw__interconnectTrayPortUidStatus portUidStatus 1;
    enum qvbw__interconnectTrayPortLinkLedStatus portLinkLedStatus 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__interconnectTraySlotInfo {
    xsd__byte interconnectTraySlotNumber 1;
    enum qvbw__interconnectTrayType type 1;
    int __sizePort;
    struct _qvbw__interconnectTrayPortInfo *port;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__interconnectTrayPortMap {
    xsd__byte interconnectTrayBayNumber 1;
    enum qvbw__portMapStatus status 1;
    enum qvbw__interconnectTraySizeType sizeType 1;
    enum qvbw__interconnectTrayPassThroughEnabled passThroughModeEnabled 1;
    // Ordinary data that is sent as its own element. Loops over slot must use __sizeSlot, since
    // nothing in the types ties the two numbers together.
    xsd__byte numberOfSlots 1;
    int __sizeSlot;
    struct _qvbw__interconnectTraySlotInfo *slot;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// soapcpp2 numbers types in the order it meets them. This response and the next stand well ahead
// of the calls that use them, so moving them down beside those calls would renumber them and the
// types in between.
struct _qvbw__getInterconnectTrayVendorInfoBlockResponse {
    xsd__hexBinary blockData;
};

struct _qvbw__setInterconnectTrayVendorInfoBlockResponse {
    xsd__string returnCodeOk 0 = "";
};

struct _qvbw__interconnectTrayPortMapArray {
    int __sizeInterconnectTrayPortMap;
    struct _qvbw__interconnectTrayPortMap *interconnectTrayPortMap;
};

// Has no bay number, so an entry's position in the array is the only thing here that tells one
// tray from another. Keep the order when copying or filtering.
struct _qvbw__interconnectTrayZvmInfo {
    xsd__int zvmCapableTechnology 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__interconnectTrayZvmInfoArray {
    int __sizeInterconnectTrayZvmInfo;
    struct _qvbw__interconnectTrayZvmInfo *interconnectTrayZvmInfo;
};

struct _qvbw__getInterconnectTrayInfoArrayResponse {
    struct _qvbw__interconnectTrayInfoArray interconnectTrayInfoArray 1;
};
// The last parameter is the reply; those before it become members of the request struct that
// soapcpp2 generates. The int result is a gSOAP status, so read the response only after it equals
// SOAP_OK.
int qvbw__getInterconnectTrayInfoArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getInterconnectTrayInfoArrayResponse *response);

// Each returned entry has its own bayNumber. Match entries to the requested bays by that number
// rather than by index.
struct _qvbw__getInterconnectTrayStatusArrayResponse {
    struct _qvbw__interconnectTrayStatusArray interconnectTrayStatusArray 1;
};
int qvbw__getInterconnectTrayStatusArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getInterconnectTrayStatusArrayResponse *response);

struct _qvbw__getInterconnectTrayStatusResponse {
    struct _qvbw__interconnectTrayStatus interconnectTrayStatus 1;
};
int qvbw__getInterconnectTrayStatus(xsd__int bayNumber 1, struct _qvbw__getInterconnectTrayStatusResponse *response);

struct _qvbw__getInterconnectTrayInfoResponse {
    struct _qvbw__interconnectTrayInfo interconnectTrayInfo 1;
};
int qvbw__getInterconnectTrayInfo(xsd__int bayNumber 1, struct _qvbw__getInterconnectTrayInfoResponse *response);

// The acknowledgement structs share one shape but stay separate types, because the reply's XML
// element name is taken from the struct name.
struct _qvbw__resetInterconnectTrayResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__resetInterconnectTray(xsd__int bayNumber 1, struct _qvbw__resetInterconnectTrayResponse *response);

struct _qvbw__setInterconnectTrayUidResponse {
    xsd__string returnCodeOk 0 = "";
};
// Takes qvbw__uidControl, while the status struct reports qvbw__uidStatus. They are different
// enums, so a value read back from the status must be translated, not cast.
int qvbw__setInterconnectTrayUid(xsd__int bayNumber 1, enum qvbw__uidControl uid 1, struct _qvbw__setInterconnectTrayUidResponse *response);

struct _qvbw__setInterconnectTrayPowerResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setInterconnectTrayPower(xsd__int bayNumber 1, enum xsd__boolean on 1, struct _qvbw__setInterconnectTrayPowerResponse *response);

struct _qvbw__getInterconnectTrayPortMapResponse {
    struct _qvbw__interconnectTrayPortMap interconnectTrayPortMap 1;
};
int qvbw__getInterconnectTrayPortMap(xsd__int bayNumber 1, struct _qvbw__getInterconnectTrayPortMapResponse *response);

// blockData in the reply is a char pointer (see xsd__hexBinary), so gSOAP hands over the hex
// digits as text without decoding them. A request for 16 bytes corresponds to 32 characters plus
// the terminator.
int qvbw__getInterconnectTrayVendorInfoBlock(xsd__int bayNumber 1, xsd__int blockNumber 1, xsd__int numberOfBytes 1, struct _qvbw__getInterconnectTrayVendorInfoBlockResponse *response);

// Has no byte count: the length follows from the text, two digits per byte, so 32 digits carry 16
// bytes. blockData has no occurrence mark and may arrive as null.
int qvbw__setInterconnectTrayVendorInfoBlock(xsd__int bayNumber 1, xsd__int blockNumber 1, xsd__hexBinary blockData, struct _qvbw__setInterconnectTrayVendorInfoBlockResponse *response);

struct _qvbw__getInterconnectTrayPortMapArrayResponse {
    struct _qvbw__interconnectTrayPortMapArray interconnectTrayPortMapArray 1;
};
int qvbw__getInterconnectTrayPortMapArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getInterconnectTrayPortMapArrayResponse *response);

struct _qvbw__getInterconnectTrayZvmInfoArrayResponse {
    struct _qvbw__interconnectTrayZvmInfoArray interconnectTrayZvmInfoArray 1;
};
int qvbw__getInterconnectTrayZvmInfoArray(struct _qvbw__getInterconnectTrayZvmInfoArrayResponse *response);
