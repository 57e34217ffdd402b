// Shared enumerations, system log, shared lists, fault information, certificates and the interface description (ids 37 to 80).

enum qvbw__presence {
    // Neither 0 nor 1 says whether the device is there. Compare with PRESENT (3) by name, since a
    // nonzero test would also accept ABSENT (2).
    qvbw__presence__PRESENCE_USCORENO_USCOREOP = 0,
    qvbw__presence__PRESENCE_USCOREUNKNOWN = 1,
    qvbw__presence__ABSENT = 2,
    qvbw__presence__PRESENT = 3,
    qvbw__presence__SUBSUMED = 4
};

// OK is 2, not 0, and the values are not ordered by severity: ERROR (6) lies below STARTING (8)
// and COMPLETED (17). Compare with named constants rather than ranges.
enum qvbw__opStatus {
    qvbw__opStatus__OP_USCORESTATUS_USCOREUNKNOWN = 0,
    qvbw__opStatus__OP_USCORESTATUS_USCOREOTHER = 1,
    qvbw__opStatus__OP_USCORESTATUS_USCOREOK = 2,
    qvbw__opStatus__OP_USCORESTATUS_USCOREDEGRADED = 3,
    qvbw__opStatus__OP_USCORESTATUS_USCORESTRESSED = 4,
    qvbw__opStatus__OP_USCORESTATUS_USCOREPREDICTIVE_USCOREFAILURE = 5,
    qvbw__opStatus__OP_USCORESTATUS_USCOREERROR = 6,
    // The single underscore in NON_RECOVERABLE stands for a hyphen under gSOAP's naming rules, so
    // the text sent is OP_STATUS_NON-RECOVERABLE_ERROR. Writing _USCORE there would change the
    // message.
    qvbw__opStatus__OP_USCORESTATUS_USCORENON_RECOVERABLE_USCOREERROR = 7,
    qvbw__opStatus__OP_USCORESTATUS_USCORESTARTING = 8,
    qvbw__opStatus__OP_USCORESTATUS_USCORESTOPPING = 9,
    qvbw__opStatus__OP_USCORESTATUS_USCORESTOPPED = 10,
    qvbw__opStatus__OP_USCORESTATUS_USCOREIN_USCORESERVICE = 11,
    qvbw__opStatus__OP_USCORESTATUS_USCORENO_USCORECONTACT = 12,
    qvbw__opStatus__OP_USCORESTATUS_USCORELOST_USCORECOMMUNICATION = 13,
    qvbw__opStatus__OP_USCORESTATUS_USCOREABORTED = 14,
    qvbw__opStatus__OP_USCORESTATUS_USCOREDORMANT = 15,
    qvbw__opStatus__OP_USCORESTATUS_USCORESUPPORTING_USCOREENTITY_USCOREIN_USCOREERROR = 16,
    qvbw__opStatus__OP_USCORESTATUS_USCORECOMPLETED = 17,
    qvbw__opStatus__OP_USCORESTATUS_USCOREPOWER_USCOREMODE = 18,
    qvbw__opStatus__OP_USCORESTATUS_USCOREDMTF_USCORERESERVED = 19,
    qvbw__opStatus__OP_USCORESTATUS_USCOREVENDER_USCORERESERVED = 20
};

// Commands, kept apart from the uidStatus readings below. ON, OFF and BLINK are 2, 3 and 4 in
// both, but 1 is TOGGLE here and UNKNOWN there, so a status must not be passed on as a command
// without mapping it.
enum qvbw__uidControl {
    qvbw__uidControl__UID_USCORECMD_USCORETOGGLE = 1,
    qvbw__uidControl__UID_USCORECMD_USCOREON = 2,
    qvbw__uidControl__UID_USCORECMD_USCOREOFF = 3,
    qvbw__uidControl__UID_USCORECMD_USCOREBLINK = 4
};

enum qvbw__uidStatus {
    qvbw__uidStatus__UID_USCORENO_USCOREOP = 0,
    qvbw__uidStatus__UID_USCOREUNKNOWN = 1,
    qvbw__uidStatus__UID_USCOREON = 2,
    qvbw__uidStatus__UID_USCOREOFF = 3,
    qvbw__uidStatus__UID_USCOREBLINK = 4,
    qvbw__uidStatus__UID_USCOREDEMONSTRATION = 5
};

enum qvbw__power {
    qvbw__power__POWER_USCORENO_USCOREOP = 0,
    qvbw__power__POWER_USCOREUNKNOWN = 1,
    qvbw__power__POWER_USCOREON = 2,
    qvbw__power__POWER_USCOREOFF = 3,
    qvbw__power__POWER_USCORESTAGED_USCOREOFF = 4,
    qvbw__power__POWER_USCOREREBOOT = 5
};

enum qvbw__bayType {
    qvbw__bayType__BAYWARD_USCOREBAY = 0,
    qvbw__bayType__SERVER_USCOREBLADE_USCOREBAY = 1,
    qvbw__bayType__INTERCONNECT_USCORETRAY_USCOREBAY = 2,
    qvbw__bayType__QOLVI_USCOREDEVICE_USCOREBOTH = 3,
    qvbw__bayType__POWER_USCORESUPPLIES = 4
};

// The numbers rise as the named role falls, from ADMINISTRATOR at 0 to ANONYMOUS at 3, so "at
// least OPERATOR" is a value of 1 or less, not 1 or more.
enum qvbw__userAcl {
    qvbw__userAcl__ADMINISTRATOR = 0,
    qvbw__userAcl__OPERATOR = 1,
    qvbw__userAcl__USER = 2,
    qvbw__userAcl__ANONYMOUS = 3
};

enum qvbw__errorType {
    qvbw__errorType__ERROR_USCOREUNKNOWN = 0,
    qvbw__errorType__USER_USCOREREQUEST = 1,
    qvbw__errorType__BAYWARD = 2,
    qvbw__errorType__BAYWARD_USCORESOAP_USCOREINTERFACE = 3,
    qvbw__errorType__BAYWARD_USCOREUPLOAD_USCOREFILE = 4,
    qvbw__errorType__BAYWARD_USCOREGET_USCORELCD_USCOREIMAGE = 5
};

// Only ERROR (3) reports a failed check. NO_ERROR is 2, and 0 and 1 mean that there is no result,
// so neither a zero test nor a nonzero test separates good from bad.
enum qvbw__diagnosticStatus {
    qvbw__diagnosticStatus__NOT_USCORERELEVANT = 0,
    qvbw__diagnosticStatus__DIAGNOSTIC_USCORECHECK_USCORENOT_USCOREPERFORMED = 1,
    qvbw__diagnosticStatus__NO_USCOREERROR = 2,
    qvbw__diagnosticStatus__ERROR = 3
};

enum qvbw__portMapStatus {
    qvbw__portMapStatus__UNKNOWN = 0,
    qvbw__portMapStatus__OK = 1,
    qvbw__portMapStatus__MISMATCH = 2
};

enum qvbw__redundancy {
    qvbw__redundancy__REDUNDANCY_USCORENO_USCOREOP = 0,
    qvbw__redundancy__REDUNDANCY_USCOREUNKNOWN = 1,
    qvbw__redundancy__NOT_USCOREREDUNDANT = 2,
    qvbw__redundancy__REDUNDANT = 3
};

// No constant has the value 0, so a zero-filled variable is not a valid mode; set it explicitly
// before sending.
enum qvbw__usbMode {
    qvbw__usbMode__USB_USCOREKVM_USCOREENABLED = 1,
    qvbw__usbMode__USB_USCOREDVD_USCOREENABLED = 2
};

enum qvbw__testStatus {
    qvbw__testStatus__TEST_USCORENOT_USCORERUN = 0,
    qvbw__testStatus__TEST_USCOREPASSED = 1,
    qvbw__testStatus__TEST_USCOREFAILED = 2
};

// A name and value pair that lets a message carry additional data without a new member. __item is
// the element's text and the @ makes name an XML attribute, so both belong to a single extraData
// element.
struct _qvbw__extraData {
    xsd__string __item;
    @xsd__string name;
};

struct _qvbw__syslog {
    xsd__byte bayNumber 0;
    // An optional member held by value: when the element is missing gSOAP leaves 0, so a missing
    // length and a length of zero look the same.
    xsd__int syslogStrlen 0;
    xsd__string logContents;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__syslogSettings {
    xsd__string syslogServer;
    xsd__int syslogPort 0;
    enum xsd__boolean remoteEnabled 1;
};

struct _qvbw__getSyslogResponse {
    struct _qvbw__syslog syslog 1;
};

struct _qvbw__urlArray {
    int __sizeUrl;
    xsd__string *url;
};

struct _qvbw__ipAddressArray {
    int __sizeIpAddress;
    xsd__string *ipAddress;
};

struct _qvbw__timeZoneArray {
    int __sizeTimeZone;
    xsd__string *timeZone;
};

struct _qvbw__bayAccess {
    xsd__byte bayNumber 1;
    enum xsd__boolean access 1;
};

struct _qvbw__bayArray {
    int __sizeBay;
    // Because the count is called __sizeBay rather than plain __size, this is sent as repeated bay
    // elements, not as base64 binary. Bays 1 and 3 give a count of 2 and two elements.
    xsd__byte *bay;
};

struct _qvbw__bladeBayList {
    int __sizeBlade;
    // Entries carry their own bayNumber, so search by that instead of using the bay as an index.
    // Being listed is not a grant, as access may be false.
    struct _qvbw__bayAccess *blade;
};

struct _qvbw__interconnectTrayBayList {
    int __sizeInterconnectTray;
    struct _qvbw__bayAccess *interconnectTray;
};

struct _qvbw__enclosureBaysSelection {
    // Optional with a default of false_, so a selection that omits it reads as no access.
    enum xsd__boolean bwAccess 0 = false_;
    struct _qvbw__bladeBayList bladeBays 1;
    struct _qvbw__interconnectTrayBayList interconnectTrayBays 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__faultInfo {
    // Optional and held by value, so a fault without it reads as 0, ERROR_UNKNOWN. errorText is
    // the one member marked as required.
    enum qvbw__errorType errorType 0;
    xsd__string errorCode;
    xsd__string internalErrorCode;
    xsd__string operationName;
    xsd__string operationBayNumber;
    xsd__string errorText 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__x509certificateInfo {
    xsd__byte certificateVersion 1;
    xsd__string issuerOrganization 1;
    xsd__string issuerOrganizationalUnit 1;
    xsd__string issuerCommonName 1;
    xsd__string subjectOrganization 1;
    xsd__string subjectOrganizationalUnit 1;
    xsd__string subjectCommonName 1;
    xsd__dateTime validFrom 1;
    xsd__dateTime validTo 1;
    xsd__string serialNumber 1;
    xsd__int extensionCount 1;
    xsd__string md5Fingerprint 1;
    xsd__string sha1Fingerprint 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__certificates {
    // An element of its own in the message, unlike __sizeCertificate, which gSOAP sets by counting
    // the certificate elements received. Bound loops by __sizeCertificate, since that is the
    // length of the array.
    xsd__int numberOfCertificates 1;
    int __sizeCertificate;
    struct _qvbw__x509certificateInfo *certificate;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__x509certificateData {
    xsd__string subjectCommonName 1;
    xsd__string organizationName 1;
    xsd__string cityOrLocality 1;
    xsd__string stateOrProvince 1;
    xsd__string country 1;
    // From here on the members have no occurrence mark and may be left out; the five above are
    // required.
    xsd__string organizationalUnit;
    xsd__string contactPerson;
    xsd__string emailAddress;
    xsd__string surname;
    xsd__string givenName;
    xsd__string initials;
    xsd__string dnQualifier;
    xsd__string challengePassword;
    xsd__string unstructuredName;
};

struct _qvbw__x509certificateDataEx {
    xsd__string subjectCommonName 1;
    xsd__string organizationName 1;
    // Sits third, ahead of cityOrLocality, so the members after it have other offsets than in
    // x509certificateData. Copy between the two structs field by field; a cast or block copy would
    // put the city in this field.
    xsd__string subjectAlternativeName;
    xsd__string cityOrLocality 1;
    xsd__string stateOrProvince 1;
    xsd__string country 1;
    xsd__string organizationalUnit;
    xsd__string contactPerson;
    xsd__string emailAddress;
    xsd__string surname;
    xsd__string givenName;
    xsd__string initials;
    xsd__string dnQualifier;
    xsd__string challengePassword;
    xsd__string unstructuredName;
};

struct _qvbw__diagnosticChecks {
    enum qvbw__diagnosticStatus internalDataError 1;
    enum qvbw__diagnosticStatus managementProcessorError 1;
    enum qvbw__diagnosticStatus thermalWarning 1;
    enum qvbw__diagnosticStatus thermalDanger 1;
    enum qvbw__diagnosticStatus ioConfigurationError 1;
    enum qvbw__diagnosticStatus devicePowerRequestError 1;
    enum qvbw__diagnosticStatus insufficientCooling 1;
    enum qvbw__diagnosticStatus deviceLocationError 1;
    enum qvbw__diagnosticStatus deviceFailure 1;
    enum qvbw__diagnosticStatus deviceDegraded 1;
    enum qvbw__diagnosticStatus acFailure 1;
    enum qvbw__diagnosticStatus i2cBuses 1;
    enum qvbw__diagnosticStatus redundancy 1;
};

struct _qvbw__diagnosticData {
    enum qvbw__diagnosticStatus __item;
    @xsd__string name;
};

// Open-ended counterpart of diagnosticChecks: an entry names its check in an attribute, so a new
// check needs no schema change, but the reader has to search by name instead of using a fixed
// member.
struct _qvbw__diagnosticChecksEx {
    int __sizeDiagnosticData;
    struct _qvbw__diagnosticData *diagnosticData;
};

struct _qvbw__soapInterfaceInfo {
    xsd__string version 1;
    xsd__string manufacturer 1;
    xsd__string name 1;
    xsd__dateTime compiledDateTime 1;
    xsd__string credits 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getSoapInterfaceInfoResponse {
    struct _qvbw__soapInterfaceInfo soapInterfaceInfo 1;
};
int qvbw__getSoapInterfaceInfo(struct _qvbw__getSoapInterfaceInfoResponse *response);
