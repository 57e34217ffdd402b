// Rack topology, enclosure links and the remote support service (ids 81 to 145).

struct _qvbw__encLink {
    xsd__byte enclosureNumber 1;
    // This and the next three strings have no occurrence mark, so each may be null when an
    // enclosure does not supply it. Only url is a required string here.
    xsd__string bwName;
    xsd__string uuid;
    xsd__string rackName;
    xsd__string enclosureName;
    xsd__string url 1;
    enum xsd__boolean local 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__encLinkArray {
    int __sizeEnclosure;
    struct _qvbw__encLink *enclosure;
};

struct _qvbw__rackTopology {
    xsd__string ruid;
    struct _qvbw__encLinkArray enclosures 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__encLinkBw {
    enum xsd__boolean activeBw 1;
    xsd__byte bayNumber 1;
    xsd__string bwName 1;
    xsd__string ipAddress 1;
    xsd__string macAddress 1;
    xsd__string fwVersion 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__encLinkBwArray {
    int __sizeEncLinkBw;
    struct _qvbw__encLinkBw *encLinkBw;
};

// A fuller form of _qvbw__encLink rather than an extension of it: uuid becomes enclosureUuid, url
// becomes enclosureUrl, and local has no counterpart. Code that converts between the two has to
// map the members one by one.
struct _qvbw__encLink2 {
    xsd__byte enclosureNumber 1;
    xsd__byte productId 1;
    xsd__byte mfgId 1;
    xsd__string enclosureUuid 1;
    xsd__string enclosureSerialNumber 1;
    xsd__string enclosureName 1;
    xsd__string enclosureProductName 1;
    enum qvbw__opStatus enclosureStatus 1;
    xsd__string enclosureRackIpAddress 1;
    xsd__string enclosureUrl 1;
    xsd__string rackName 1;
    enum xsd__boolean primaryEnclosure 1;
    // A second level of repetition: each enclosure holds its own list, so __sizeEncLinkBw has to
    // be read anew for every enclosure.
    struct _qvbw__encLinkBwArray encLinkBwArray 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__encLinkArray2 {
    int __sizeEnclosure;
    struct _qvbw__encLink2 *enclosure;
};

struct _qvbw__rackTopology2 {
    xsd__string ruid;
    // The member is named enclosures as in _qvbw__rackTopology, but its entries are the fuller
    // type. The two replies therefore need separate walking code.
    struct _qvbw__encLinkArray2 enclosures 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__setRackNameResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setRackName(xsd__string rackName 1, struct _qvbw__setRackNameResponse *response);

struct _qvbw__getRackNameResponse {
    // Optional, so a successful call can still leave this null.
    xsd__string rackName;
};
int qvbw__getRackName(struct _qvbw__getRackNameResponse *response);

struct _qvbw__getRackTopologyResponse {
    struct _qvbw__rackTopology rackTopology 1;
};
int qvbw__getRackTopology(struct _qvbw__getRackTopologyResponse *response);

struct _qvbw__getRackTopology2Response {
    struct _qvbw__rackTopology2 rackTopology2 1;
};
int qvbw__getRackTopology2(struct _qvbw__getRackTopology2Response *response);

struct _qvbw__getEncLink2Response {
    struct _qvbw__encLink2 encLink2 1;
};
int qvbw__getEncLink2(struct _qvbw__getEncLink2Response *response);

enum qvbw__tamskMode {
    qvbw__tamskMode__TAMSK_USCOREMODE_USCOREDISABLED = 0,
    qvbw__tamskMode__TAMSK_USCOREMODE_USCOREDIRECT = 1,
    qvbw__tamskMode__TAMSK_USCOREMODE_USCOREPONDEL = 2
};

struct _qvbw__tamskServiceEvent {
    // A time_t, sent by gSOAP as an XML dateTime. The string member that follows is a separate
    // element, and nothing here keeps the two in step, so fill in both.
    xsd__dateTime_ timeOfEvent 1;
    xsd__string timeOfEventStr 1;
    xsd__int typeOfEvent 1;
    enum xsd__boolean submitStatus 1;
    // The enum's body comes after this struct, which makes this its first mention. Ids are given
    // out as types are met, so moving the definition could alter the numbering.
    enum qvbw__device deviceType 1;
    xsd__int bayNumber 1;
    enum qvbw__opStatus severityOfEvent 1;
    xsd__string deviceSerialNumber;
    xsd__unsignedInt sequence 1;
    xsd__string indicationIdentifier 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

enum qvbw__device {
    qvbw__device__DEVICE_USCOREBLADE = 0,
    qvbw__device__DEVICE_USCOREINTERCONNECT_USCORETRAY = 1,
    qvbw__device__DEVICE_USCOREPOWER_USCORESUPPLY = 2,
    qvbw__device__DEVICE_USCOREFAN = 3,
    qvbw__device__DEVICE_USCOREBW = 4,
    qvbw__device__DEVICE_USCORELCD = 5,
    qvbw__device__DEVICE_USCOREENCLOSURE = 6,
    qvbw__device__DEVICE_USCOREINTERPOSER = 7
};

struct _qvbw__tamskServiceEvents {
    // Sent as an element of its own, unlike the __size member that follows, which only drives the
    // loop over the events.
    xsd__int numServiceEvents 1;
    // The occurrence mark on the size applies to the repeated element, so at least one event is
    // expected. The other arrays here have no such minimum, and strict validation can reject a
    // reply with none.
    int __sizeTamskServiceEvent 1;
    struct _qvbw__tamskServiceEvent *tamskServiceEvent;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__tamskConfigInfo {
    enum xsd__boolean tamskEnabled 1;
    enum qvbw__tamskMode tamskMode 1;
    // An integer here, while the optin parameter of enableTamsk is an xsd__boolean.
    xsd__int tamskOptIn 1;
    xsd__string tamskLocale;
    xsd__string tamskProxyUrl;
    xsd__unsignedShort tamskProxyPort 1;
    xsd__string tamskProxyUsername;
    xsd__string tamskProxyPassword;
    xsd__string pondelHostname;
    // Optional but not a pointer, so an omitted port and a port of 0 look the same to the reader.
    xsd__unsignedShort pondelPort 0;
    xsd__dateTime_ tamskLastRegTimeStamp 1;
    xsd__dateTime_ tamskLastUnregTimeStamp 1;
    // An unsigned long is 32 bits wide on Windows and 64 bits on common 64-bit Unix systems, so do
    // not count on the larger range.
    xsd__unsignedLong tamskInterval 1;
    xsd__dateTime_ tamskLastInventoryTimeStamp 1;
    xsd__dateTime_ tamskNextScheduledDataCollectionTimeStamp 1;
    xsd__string tamskLastInventoryTimeStampStr 1;
    xsd__string tamskNextScheduledDataCollectionTimeStampStr 1;
    xsd__unsignedInt tamskNumFailedAttemptsInventory 1;
    xsd__string tamskLastInventoryErrorStr;
    enum xsd__boolean tamskMaintenanceMode 1;
    xsd__dateTime_ tamskMaintenanceStartTimeStamp 1;
    xsd__string tamskMaintenanceStartTimeStampStr 1;
    xsd__dateTime_ tamskMaintenanceEndTimeStamp 1;
    xsd__string tamskMaintenanceEndTimeStampStr 1;
    xsd__dateTime_ tamskLastServiceAlertTimeStamp 1;
    xsd__string tamskLastServiceAlertTimeStampStr 1;
    xsd__string tamskLastTestAlertErrorStr;
    xsd__unsignedInt tamskNumFailedAttemptsServiceAlerts 1;
    struct _qvbw__tamskServiceEvents tamskServiceEvents 1;
    xsd__unsignedInt tamskSerEventSeqCtr 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getTamskConfigInfoResponse {
    struct _qvbw__tamskConfigInfo tamskConfigInfo 1;
};
int qvbw__getTamskConfigInfo(struct _qvbw__getTamskConfigInfoResponse *response);

struct _qvbw__clearTamskServiceEventsResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__clearTamskServiceEvents(struct _qvbw__clearTamskServiceEventsResponse *response);

struct _qvbw__enableTamskResponse {
    xsd__string returnCodeOk 0 = "";
};
// The user name, password and pondelHostname may be null, but the mode, opt-in, locale and
// agreement flag are required. Mode has DISABLED as its zero value, so an unset mode does not
// select a connection type.
int qvbw__enableTamsk(enum qvbw__tamskMode mode 1, xsd__string user, xsd__string passwd, xsd__string pondelHostname, xsd__unsignedShort pondelPort 0, enum xsd__boolean optin 1, xsd__string locale 1, enum xsd__boolean iHaveReadAndAgreetoEndUserLicenseAgreement 1, struct _qvbw__enableTamskResponse *response);

struct _qvbw__disableTamskResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__disableTamsk(struct _qvbw__disableTamskResponse *response);

struct _qvbw__setTamskMaintenanceResponse {
    xsd__string returnCodeOk 0 = "";
};
// minutes is required even when enabled is false_, so a caller that ends maintenance still has to
// send a number.
int qvbw__setTamskMaintenance(enum xsd__boolean enabled 1, xsd__unsignedInt minutes 1, struct _qvbw__setTamskMaintenanceResponse *response);

struct _qvbw__testTamskResponse {
    xsd__string returnCodeOk 0 = "";
};
// Takes no input and returns only an acknowledgement. Details such as tamskLastTestAlertErrorStr
// are read through getTamskConfigInfo, where that string may be null.
int qvbw__testTamsk(struct _qvbw__testTamskResponse *response);

struct _qvbw__sendTamskDataCollectionResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__sendTamskDataCollection(struct _qvbw__sendTamskDataCollectionResponse *response);
