// Virtual and USB media, CA and user certificates, two-factor authentication and PDU type (ids 1638 to 1731).

enum qvbw__virtualMediaDeviceType {
    // There is no unknown value, so a request whose type was never set asks for the CD-ROM. Set
    // the type explicitly in each call that takes one.
    qvbw__virtualMediaDeviceType__VM_USCOREDEV_USCORECDROM = 0,
    qvbw__virtualMediaDeviceType__VM_USCOREDEV_USCOREFLOPPY = 1
};

// The values are not a progression: DISCONNECTING (3) and CONNECTING (4) both lie above CONNECTED
// (2). Test for equality with CONNECTED; a check for 2 or more would also accept the two
// transitional states.
enum qvbw__virtualMediaDeviceStatus {
    qvbw__virtualMediaDeviceStatus__VM_USCOREDEV_USCORESTATUS_USCOREUNKNOWN = 0,
    qvbw__virtualMediaDeviceStatus__VM_USCOREDEV_USCORESTATUS_USCOREDISCONNECTED = 1,
    qvbw__virtualMediaDeviceStatus__VM_USCOREDEV_USCORESTATUS_USCORECONNECTED = 2,
    qvbw__virtualMediaDeviceStatus__VM_USCOREDEV_USCORESTATUS_USCOREDISCONNECTING = 3,
    qvbw__virtualMediaDeviceStatus__VM_USCOREDEV_USCORESTATUS_USCORECONNECTING = 4
};

// Only SUPPORTED (3) is the positive answer. NOT_SUPPORTED is 4 and the other values give
// different reasons, so neither a truth test nor an ordered comparison works here.
enum qvbw__virtualMediaSupport {
    qvbw__virtualMediaSupport__VM_USCORESUPPORT_USCOREUNKNOWN = 0,
    qvbw__virtualMediaSupport__VM_USCOREDEV_USCOREABSENT = 1,
    qvbw__virtualMediaSupport__VM_USCOREBAY_USCORESUBSUMED = 2,
    qvbw__virtualMediaSupport__VM_USCORESUPPORTED = 3,
    qvbw__virtualMediaSupport__VM_USCORENOT_USCORESUPPORTED = 4,
    qvbw__virtualMediaSupport__VM_USCOREFIRMWARE_USCOREUPDATE_USCORENEEDED = 5
};

// The @ makes both members XML attributes of the element instead of child elements. Dropping it
// would change the message layout even though the C struct stayed the same.
struct _qvbw__virtualMediaProperty {
    @xsd__string property;
    @xsd__string value;
};

// Holds a status and URL pair for each device type, although getVirtualMediaStatus is asked about
// one type. Pick the pair that matches the type in the request.
struct _qvbw__virtualMediaStatus {
    xsd__byte bayNumber 1;
    enum qvbw__virtualMediaSupport support 1;
    enum qvbw__virtualMediaDeviceStatus cdromStatus 1;
    xsd__string cdromUrl 1;
    enum qvbw__virtualMediaDeviceStatus floppyStatus 1;
    xsd__string floppyUrl 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bwMediaDevice {
    xsd__int bayNumber 1;
    xsd__int deviceIndex 1;
    // A plain integer, not qvbw__virtualMediaDeviceType, so do not compare it with that enum's
    // constants.
    xsd__int deviceType 1;
    // Drive and medium are reported apart, with the same enum type. A swap of the two compiles
    // without complaint.
    enum qvbw__presence devicePresence 1;
    enum qvbw__presence mediaPresence 1;
    xsd__string volumeLabel 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bwMediaDeviceArray {
    int __sizeBwMediaDevice;
    struct _qvbw__bwMediaDevice *bwMediaDevice;
};

struct _qvbw__getVirtualMediaStatusResponse {
    struct _qvbw__virtualMediaStatus virtualMediaStatus 1;
};
int qvbw__getVirtualMediaStatus(xsd__int bayNumber 1, enum qvbw__virtualMediaDeviceType virtualMediaDeviceType 1, struct _qvbw__getVirtualMediaStatusResponse *response);

struct _qvbw__insertVirtualMediaResponse {
    xsd__string returnCodeOk 0 = "";
};
// The reply holds only an acknowledgement. Use getVirtualMediaStatus for the state of the device;
// its CONNECTING value means that the connection may still be under way.
int qvbw__insertVirtualMedia(xsd__int bayNumber 1, enum qvbw__virtualMediaDeviceType virtualMediaDeviceType 1, xsd__string virtualMediaUrl 1, struct _qvbw__insertVirtualMediaResponse *response);

struct _qvbw__ejectVirtualMediaResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__ejectVirtualMedia(xsd__int bayNumber 1, enum qvbw__virtualMediaDeviceType virtualMediaDeviceType 1, struct _qvbw__ejectVirtualMediaResponse *response);

// The repeated element sits directly in the response, without the wrapper struct that the USB
// media replies below use. An empty list shows up as a size of 0.
struct _qvbw__getVirtualMediaUrlListResponse {
    int __sizeVirtualMediaProperty;
    struct _qvbw__virtualMediaProperty *virtualMediaProperty;
};

int qvbw__getVirtualMediaUrlList(enum qvbw__virtualMediaDeviceType virtualMediaDeviceType 1, struct _qvbw__getVirtualMediaUrlListResponse *response);

struct _qvbw__firmwareImage {
    xsd__string fileName 1;
    xsd__string fwVersion 1;
};

// Two independent repeated elements follow one another, each with its own count. Never use
// __sizeImage to walk extraData.
struct _qvbw__usbMediaFirmwareImages {
    int __sizeImage;
    struct _qvbw__firmwareImage *image;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getUsbMediaFirmwareImagesResponse {
    struct _qvbw__usbMediaFirmwareImages usbMediaFirmwareImages 1;
};
int qvbw__getUsbMediaFirmwareImages(struct _qvbw__getUsbMediaFirmwareImagesResponse *response);

// A struct with a single member still adds a level to the XML: script elements each contain a
// fileName element. Replacing it with a plain string array would flatten the message.
struct _qvbw__usbMediaConfigScript {
    xsd__string fileName 1;
};

struct _qvbw__usbMediaConfigScripts {
    int __sizeScript;
    struct _qvbw__usbMediaConfigScript *script;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getUsbMediaConfigScriptsResponse {
    struct _qvbw__usbMediaConfigScripts configScripts 1;
};
int qvbw__getUsbMediaConfigScripts(struct _qvbw__getUsbMediaConfigScriptsResponse *response);

struct _qvbw__getBwMediaDeviceArrayResponse {
    struct _qvbw__bwMediaDeviceArray bwMediaDeviceArray 1;
};
int qvbw__getBwMediaDeviceArray(xsd__int bayNumber 1, struct _qvbw__getBwMediaDeviceArrayResponse *response);

struct _qvbw__generateBwConfigUsbResponse {
    xsd__string returnCodeOk 0 = "";
};
// fileName has no occurrence mark, which for a pointer means optional, so a handler has to expect
// null.
int qvbw__generateBwConfigUsb(xsd__string fileName, struct _qvbw__generateBwConfigUsbResponse *response);

struct _qvbw__addCaCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
// Takes the certificate text itself, whereas downloadCaCertificate takes a URL to it. Both
// parameters are plain strings, so the compiler cannot catch a mix-up.
int qvbw__addCaCertificate(xsd__string certificate 1, struct _qvbw__addCaCertificateResponse *response);

struct _qvbw__downloadCaCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__downloadCaCertificate(xsd__string url 1, struct _qvbw__downloadCaCertificateResponse *response);

struct _qvbw__removeCaCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
// CA certificates are removed by fingerprint, while the user certificate calls are keyed by user
// name.
int qvbw__removeCaCertificate(xsd__string fingerprint 1, struct _qvbw__removeCaCertificateResponse *response);

struct _qvbw__setUserCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setUserCertificate(xsd__string username 1, xsd__string certificate 1, struct _qvbw__setUserCertificateResponse *response);

struct _qvbw__downloadUserCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__downloadUserCertificate(xsd__string username 1, xsd__string url 1, struct _qvbw__downloadUserCertificateResponse *response);

struct _qvbw__enableTwoFactorAuthenticationResponse {
    xsd__string returnCodeOk 0 = "";
};
// All three flags are required and are sent together. To change one, read the current settings
// with getTwoFactorAuthenticationConf first and send the other two back as they were, or they will
// be overwritten.
int qvbw__enableTwoFactorAuthentication(enum xsd__boolean enableTwoFactor 1, enum xsd__boolean enableCrl 1, enum xsd__boolean subjectAltName 1, struct _qvbw__enableTwoFactorAuthenticationResponse *response);

struct _qvbw__tfaSettings {
    enum xsd__boolean enableTwoFactor 1;
    enum xsd__boolean enableCrl 1;
    enum xsd__boolean subjectAltName 1;
    // With no __size member in front, this is a pointer to at most one element, not an array. Code
    // that loops over extraData in other structs must not be reused here; test for null instead.
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getTwoFactorAuthenticationConfResponse {
    struct _qvbw__tfaSettings tfa_conf 1;
};
int qvbw__getTwoFactorAuthenticationConf(struct _qvbw__getTwoFactorAuthenticationConfResponse *response);

struct _qvbw__userCertificateInfo {
    xsd__string fingerprint 1;
};

struct _qvbw__getUserCertificateInfoResponse {
    struct _qvbw__userCertificateInfo user_cert 1;
};
int qvbw__getUserCertificateInfo(xsd__string username 1, struct _qvbw__getUserCertificateInfoResponse *response);

struct _qvbw__removeUserCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeUserCertificate(xsd__string username 1, struct _qvbw__removeUserCertificateResponse *response);

struct _qvbw__caCertsInfo {
    struct _qvbw__certificates certificates 1;
};

struct _qvbw__getCaCertificatesInfoResponse {
    struct _qvbw__certificates certificates 1;
};
int qvbw__getCaCertificatesInfo(struct _qvbw__getCaCertificatesInfoResponse *response);

struct _qvbw__qvqSetEnclosurePduTypeResponse {
    xsd__string returnCodeOk 0 = "";
};
// Because the type is a bare integer rather than an enum, the parser checks only that the text is
// a number. Any limit on the accepted types has to be enforced by the code that handles the call.
int qvbw__qvqSetEnclosurePduType(xsd__int enclosurePduType 1, struct _qvbw__qvqSetEnclosurePduTypeResponse *response);
