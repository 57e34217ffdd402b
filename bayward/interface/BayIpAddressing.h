// Bay IP addressing for IPv6 and IPv4 (ids 1304 to 1405).

struct _qvbw__qolviv6DevBay {
    // Bay number, flag and address are demanded even for a bay that is switched off, while domain
    // and DNS may be missing. A null ipAddress therefore goes out as xsi:nil, whereas a null dns3
    // is simply left out.
    xsd__int bayNumber 1;
    enum xsd__boolean enabled 1;
    xsd__string ipAddress 1;
    xsd__string domain;
    xsd__string dns1;
    xsd__string dns2;
    xsd__string dns3;
    // The count has to stand directly before its pointer, because soapcpp2 pairs the two into one
    // repeated extraData element. The count itself is not written to the XML; zero means no
    // element at all.
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__qolviv6DevBayArray {
    // The 1 on a count sets the lowest number of bay elements, so a strict read refuses an array
    // without bays; a lenient read accepts it.
    int __sizeBay 1;
    struct _qvbw__qolviv6DevBay *bay;
};

struct _qvbw__qolviv6Info {
    // Both arrays are held by value, so after a read an absent deviceBays looks the same as an
    // empty one: a count of 0. Code that must tell the two apart cannot do it from this struct.
    struct _qvbw__qolviv6DevBayArray deviceBays 0;
    struct _qvbw__qolviv6DevBayArray interconnectBays 0;
};

struct _qvbw__qolviv6DevBayResult {
    xsd__int bayNumber 1;
    // From here to dns3 the members are flags, one for each setting of the same name in the
    // request bay, not the settings themselves. The bayNumber above ties the flags to their bay.
    enum xsd__boolean ipAddress 1;
    enum xsd__boolean domain 1;
    enum xsd__boolean dns1 1;
    enum xsd__boolean dns2 1;
    enum xsd__boolean dns3 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__qolviv6DevBayResArray {
    int __sizeBay 1;
    struct _qvbw__qolviv6DevBayResult *bay;
};

struct _qvbw__qolviv6OperationResult {
    struct _qvbw__qolviv6DevBayResArray deviceBays 0;
    struct _qvbw__qolviv6DevBayResArray interconnectBays 0;
};

struct _qvbw__setQolviv6InfoResponse {
    struct _qvbw__qolviv6OperationResult qolviv6OpRes 1;
};

int qvbw__setQolviv6Info(struct _qvbw__qolviv6Info *qolviv6Info 1, struct _qvbw__setQolviv6InfoResponse *response);

struct _qvbw__qolviv6InfoResponse {
    struct _qvbw__qolviv6Info qolviv6Info 1;
};

int qvbw__getQolviv6Info(struct _qvbw__qolviv6InfoResponse *response);

struct _qvbw__getQolviv6AddressListResponse {
    // Counts text pointers, not characters: three addresses give 3 here and three pointers in
    // ipAddress.
    int __sizeIpAddress;
    xsd__string *ipAddress;
};
int qvbw__getQolviv6AddressList(xsd__string beginAddress, struct _qvbw__bayArray bayArray 1, struct _qvbw__getQolviv6AddressListResponse *response);

struct _qvbw__qolviInfo {
    // The svb and swm groups hold the same six settings. Their members are demanded whether or not
    // the group is in use, so read isConfiguredSvb or isConfiguredSwm before relying on the texts.
    xsd__string svbIpAddress 1;
    xsd__string svbNetmask 1;
    xsd__string svbGateway 1;
    xsd__string svbDomain 1;
    struct _qvbw__ipAddressArray svbDns 1;
    struct _qvbw__ipAddressArray svbNtpServer 1;
    xsd__string swmIpAddress 1;
    xsd__string swmNetmask 1;
    xsd__string swmGateway 1;
    xsd__string swmDomain 1;
    struct _qvbw__ipAddressArray swmDns 1;
    struct _qvbw__ipAddressArray swmNtpServer 1;
    enum xsd__boolean isConfiguredSvb 1;
    enum xsd__boolean isConfiguredSwm 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__qolviBay {
    // Only what differs from bay to bay is kept here. In a request, netmask, gateway, DNS and NTP
    // come once from the enclosing qolviConfig and hold for its whole bay list.
    xsd__int bayNumber 1;
    enum xsd__boolean enabled 1;
    xsd__string ipAddress 1;
};

struct _qvbw__qolviDevBay {
    // Carries a full set of settings for one bay, so two bays in one array can have different
    // netmasks or gateways, which qolviConfig cannot express.
    xsd__int bayNumber 1;
    enum xsd__boolean enabled 1;
    xsd__string ipAddress 1;
    xsd__string netmask 1;
    xsd__string gateway;
    xsd__string domain;
    xsd__string dns1;
    xsd__string dns2;
    xsd__string dns3;
    xsd__string ntp1;
    xsd__string ntp2;
};

struct _qvbw__qolviBayArray {
    int __sizeBay 1;
    struct _qvbw__qolviBay *bay;
};

struct _qvbw__qolviDevBayArray {
    int __sizeBay 1;
    struct _qvbw__qolviDevBay *bay;
};

struct _qvbw__qolviConfig {
    // One netmask and gateway serve the whole list: bays 1 and 2 each bring their own ipAddress in
    // bays, but share this single netmask.
    xsd__string netmask 1;
    xsd__string gateway 1;
    xsd__string domain;
    xsd__string dns1;
    xsd__string dns2;
    xsd__string dns3;
    xsd__string ntp1;
    xsd__string ntp2;
    struct _qvbw__qolviBayArray bays 1;
};

struct _qvbw__qolviInfoEx {
    struct _qvbw__qolviInfo info 1;
    struct _qvbw__qolviBayArray deviceBays 1;
    struct _qvbw__qolviBayArray interconnectBays 1;
};

struct _qvbw__qolviDevInfo {
    struct _qvbw__qolviDevBayArray deviceBays 0;
    struct _qvbw__qolviDevBayArray interconnectBays 0;
};

struct _qvbw__getQolviInfoResponse {
    struct _qvbw__qolviInfo qolviInfo 1;
};
int qvbw__getQolviInfo(struct _qvbw__getQolviInfoResponse *response);

struct _qvbw__getQolviInfoExResponse {
    // The three get replies use the same element name, qolviInfo, for three different types. Only
    // the enclosing response element tells them apart, so these structs are not interchangeable.
    struct _qvbw__qolviInfoEx qolviInfo 1;
};
int qvbw__getQolviInfoEx(struct _qvbw__getQolviInfoExResponse *response);

struct _qvbw__getQolviDevInfoResponse {
    struct _qvbw__qolviDevInfo qolviInfo 1;
};
int qvbw__getQolviDevInfo(struct _qvbw__getQolviDevInfoResponse *response);

struct _qvbw__setQolviIpAddressResponse {
    // This text carries no result to test: it is empty when the reply omits it. Success or failure
    // is told by the return value of the call, where SOAP_OK is zero.
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setQolviIpAddress(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress 1, struct _qvbw__setQolviIpAddressResponse *response);

struct _qvbw__setQolviNetmaskResponse {
    xsd__string returnCodeOk 0 = "";
};
// Parameter names become element names, so the netmask travels in an element called ipAddress.
// Renaming the parameter would change the message, not just the code.
int qvbw__setQolviNetmask(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress 1, struct _qvbw__setQolviNetmaskResponse *response);

struct _qvbw__setQolviGatewayResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setQolviGateway(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress 1, struct _qvbw__setQolviGatewayResponse *response);

struct _qvbw__setQolviDomainResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setQolviDomain(enum qvbw__bayType qolviDevice 1, xsd__string domain 1, struct _qvbw__setQolviDomainResponse *response);

struct _qvbw__addQolviDnsServerResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addQolviDnsServer(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress 1, struct _qvbw__addQolviDnsServerResponse *response);

struct _qvbw__removeQolviDnsServerResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeQolviDnsServer(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress 1, struct _qvbw__removeQolviDnsServerResponse *response);

struct _qvbw__addQolviNtpServerResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addQolviNtpServer(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress 1, struct _qvbw__addQolviNtpServerResponse *response);

struct _qvbw__removeQolviNtpServerResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeQolviNtpServer(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress 1, struct _qvbw__removeQolviNtpServerResponse *response);

struct _qvbw__setQolviNtpServersResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setQolviNtpServers(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress1 1, xsd__string ipAddress2 1, struct _qvbw__setQolviNtpServersResponse *response);

struct _qvbw__setQolviDnsServersResponse {
    xsd__string returnCodeOk 0 = "";
};
// All three addresses are demanded, so a caller with one server still passes three arguments, and
// a null one is written as xsi:nil instead of being dropped.
int qvbw__setQolviDnsServers(enum qvbw__bayType qolviDevice 1, xsd__string ipAddress1 1, xsd__string ipAddress2 1, xsd__string ipAddress3 1, struct _qvbw__setQolviDnsServersResponse *response);

struct _qvbw__configureQolviResponse {
    xsd__string returnCodeOk 0 = "";
};

// config is a pointer and can be null, which is sent as xsi:nil; configureQolviDev takes its
// struct by value and so cannot be sent without one.
int qvbw__configureQolvi(enum qvbw__bayType qolviDevice 1, struct _qvbw__qolviConfig *config 1, struct _qvbw__configureQolviResponse *response);

struct _qvbw__configureQolviExResponse {
    xsd__string returnCodeOk 0 = "";
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__configureQolviDevBay {
    // The bay number is text here, unlike the integer in the other bay structs of this interface
    // part, so convert it before comparing it with a qolviDevBay.
    xsd__string bayNumber;
    enum xsd__boolean ipAddress 1;
    enum xsd__boolean netmask 1;
    // This flag has no counterpart among the settings of qolviDevBay; the flags around it each
    // share the name of one.
    enum xsd__boolean missingNetmask 1;
    enum xsd__boolean gateway 1;
    enum xsd__boolean domain 1;
    enum xsd__boolean dns1 1;
    enum xsd__boolean dns2 1;
    enum xsd__boolean dns3 1;
    enum xsd__boolean ntp1 1;
    enum xsd__boolean ntp2 1;
};

struct _qvbw__configureQolviDevResponse {
    int __sizeDeviceBay;
    struct _qvbw__configureQolviDevBay *deviceBay;
    int __sizeInterconnectBay;
    struct _qvbw__configureQolviDevBay *interconnectBay;
};

int qvbw__configureQolviDev(struct _qvbw__qolviDevInfo qolviInfo 1, struct _qvbw__configureQolviDevResponse *response);

// Declared after configureQolviDev although its response struct stands before that operation.
// Moving the two together would renumber the types between them.
int qvbw__configureQolviEx(enum qvbw__bayType qolviDevice 1, struct _qvbw__qolviConfig *config 1, struct _qvbw__configureQolviExResponse *response);

struct _qvbw__getQolviAddressListResponse {
    int __sizeIpAddress;
    xsd__string *ipAddress;
};
int qvbw__getQolviAddressList(xsd__string beginAddress, xsd__string netmask, struct _qvbw__bayArray bayArray 1, struct _qvbw__getQolviAddressListResponse *response);
