// SNMP, alert mail and network configuration (ids 1004 to 1192).

struct _qvbw__trapInfo {
    xsd__string ipAddress 1;
    xsd__string community 1;
    // The double underscore keeps this count out of the XML. It must stay directly before
    // extraData, because that pairing is what makes the pointer an array of repeated elements;
    // with another member between them, the pointer would be read as one optional element.
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__trapInfoArray {
    // Filled on receipt with the number of trapInfo elements found, and read on sending to decide
    // how many to write. With 3 set here, trapInfo must point to at least 3 consecutive structs.
    int __sizeTrapInfo;
    struct _qvbw__trapInfo *trapInfo;
};

struct _qvbw__snmpInfo {
    xsd__string sysName 1;
    xsd__string sysLocation 1;
    xsd__string sysContact 1;
    xsd__string roCommunity 1;
    xsd__string rwCommunity 1;
    // This count arrives as an element of its own, separate from the __sizeTrapInfo that the
    // deserializer sets inside traps. Bound loops over the array by __sizeTrapInfo, since only
    // that one reflects what was allocated.
    xsd__int numTraps 1;
    struct _qvbw__trapInfoArray traps 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// The leading underscore ties the struct to a response element of the same name. That is why the
// operations have separate structs even where the contents are identical: merging them into one
// shared type would change the element names on the wire.
struct _qvbw__addSnmpTrapReceiverResponse {
    // The 0 makes the element optional and the default fills the member when it is absent, so a
    // missing returnCodeOk is not an error. Judge success by the int result of the call, which is
    // SOAP_OK or an error code.
    xsd__string returnCodeOk 0 = "";
};
// In a gSOAP declaration the last parameter is the output and those before it form the request.
// The trailing 1 marks a required element (minOccurs 1); it is not a default value.
int qvbw__addSnmpTrapReceiver(xsd__string ipAddress 1, xsd__string community 1, struct _qvbw__addSnmpTrapReceiverResponse *response);

struct _qvbw__removeSnmpTrapReceiverResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeSnmpTrapReceiver(xsd__string ipAddress 1, struct _qvbw__removeSnmpTrapReceiverResponse *response);

struct _qvbw__removeSnmpTrapReceiverExResponse {
    xsd__string returnCodeOk 0 = "";
};
// Here community has no occurrence marker, and a string pointer without one is optional, so a null
// value leaves the element out. The plain remove operation above identifies the receiver by
// address alone.
int qvbw__removeSnmpTrapReceiverEx(xsd__string ipAddress 1, xsd__string community, struct _qvbw__removeSnmpTrapReceiverExResponse *response);

struct _qvbw__setSnmpCommunityResponse {
    xsd__string returnCodeOk 0 = "";
};
// Writes both communities in one request. Use the separate read and write operations below to send
// one without having to supply the other.
int qvbw__setSnmpCommunity(xsd__string ro 1, xsd__string rw 1, struct _qvbw__setSnmpCommunityResponse *response);

struct _qvbw__setSnmpReadCommunityResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setSnmpReadCommunity(xsd__string ro 1, struct _qvbw__setSnmpReadCommunityResponse *response);

struct _qvbw__setSnmpWriteCommunityResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setSnmpWriteCommunity(xsd__string rw 1, struct _qvbw__setSnmpWriteCommunityResponse *response);

struct _qvbw__setSnmpContactResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setSnmpContact(xsd__string contact 1, struct _qvbw__setSnmpContactResponse *response);

struct _qvbw__setSnmpLocationResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setSnmpLocation(xsd__string location 1, struct _qvbw__setSnmpLocationResponse *response);

struct _qvbw__getSnmpInfoResponse {
    struct _qvbw__snmpInfo snmpInfo 1;
};
int qvbw__getSnmpInfo(struct _qvbw__getSnmpInfoResponse *response);

// Constants travel as names, not numbers: gSOAP strips the type prefix and turns _USCORE into an
// underscore, so value 0 is sent as NET_PROTO_SNMP. Renaming a constant therefore changes the
// protocol, even if its number stays the same.
enum qvbw__networkProtocol {
    qvbw__networkProtocol__NET_USCOREPROTO_USCORESNMP = 0,
    qvbw__networkProtocol__NET_USCOREPROTO_USCORESSH = 1,
    qvbw__networkProtocol__NET_USCOREPROTO_USCORETELNET = 2,
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREHTTP = 3,
    qvbw__networkProtocol__NET_USCOREPROTO_USCORENTP = 4,
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREIPSECURITY = 5,
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREALERTMAIL = 6,
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREQOLVI_USCORESVB = 7,
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREQOLVI_USCORESWM = 8,
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREXMLREPLY = 9,
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREDYNDNS = 10,
    qvbw__networkProtocol__NET_USCOREPROTO_USCORELLF = 11,
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREIPSWAP = 12,
    qvbw__networkProtocol__NET_USCOREGUI_USCORELOGIN_USCOREDETAIL = 13,
    // The value jumps from 13 to 15, so do not loop over the range as if it had no gaps, and give
    // a table indexed by protocol 16 slots rather than 15.
    qvbw__networkProtocol__NET_USCOREPROTO_USCOREVERIDEX = 15
};

// The numeric values equal the speed in the name, so 1000 can be used directly in C code, while
// the XML carries NIC_SPEED_1000. The values are sparse and unsuitable as array indexes.
enum qvbw__nicSpeed {
    qvbw__nicSpeed__NIC_USCORESPEED_USCORE10 = 10,
    qvbw__nicSpeed__NIC_USCORESPEED_USCORE100 = 100,
    qvbw__nicSpeed__NIC_USCORESPEED_USCORE1000 = 1000,
    qvbw__nicSpeed__NIC_USCORESPEED_USCORE10000 = 10000
};

enum qvbw__nicDuplex {
    qvbw__nicDuplex__NIC_USCOREDUPLEX_USCOREHALF = 0,
    qvbw__nicDuplex__NIC_USCOREDUPLEX_USCOREFULL = 1
};

struct _qvbw__enclosureNetworkInfo {
    struct _qvbw__ipAddressArray ntpServers 1;
    xsd__int ntpPoll 1;
    struct _qvbw__ipAddressArray ipAllow 1;
    // These ten flags are optional and default to false_, so a reply that omits one looks the same
    // as a reply that reports it off. They correspond to protocol values 0 to 9; the constants
    // from 10 upwards have no flag in this struct.
    enum xsd__boolean httpsEnabled 0 = false_;
    enum xsd__boolean snmpEnabled 0 = false_;
    enum xsd__boolean sshEnabled 0 = false_;
    enum xsd__boolean telnetEnabled 0 = false_;
    enum xsd__boolean ntpEnabled 0 = false_;
    enum xsd__boolean ipSecurityEnabled 0 = false_;
    enum xsd__boolean alertmailEnabled 0 = false_;
    enum xsd__boolean qolviSvbEnabled 0 = false_;
    enum xsd__boolean qolviSwmEnabled 0 = false_;
    enum xsd__boolean xmlReplyEnabled 0 = false_;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bwNetworkInfo {
    // A signed 8-bit value in replies, whereas the request parameters use xsd__int for the bay.
    // Widening is harmless, but going the other way only values from -128 to 127 fit.
    xsd__byte bayNumber 1;
    enum xsd__boolean dhcpEnabled 1;
    enum xsd__boolean dynDnsEnabled 1;
    xsd__string macAddress 1;
    xsd__string ipAddress 1;
    xsd__string netmask 1;
    xsd__string gateway 1;
    struct _qvbw__ipAddressArray dns 1;
    xsd__string elinkIpAddress 1;
    enum xsd__boolean linkActive 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__alertmailInfo {
    xsd__string server 1;
    xsd__string receiver 1;
    xsd__string domain 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__configureBwDhcpResponse {
    xsd__string returnCodeOk 0 = "";
};
// The bay is required, so configuring several bays takes one call for each. The dynDns flag is
// also required and has to be stated even when it is not meant to change.
int qvbw__configureBwDhcp(xsd__int bayNumber 1, enum xsd__boolean dynDns 1, struct _qvbw__configureBwDhcpResponse *response);

struct _qvbw__configureBwStaticResponse {
    xsd__string returnCodeOk 0 = "";
};
// Carries only address and netmask. Gateway and DNS servers go through setBwDefaultGateway and
// setBwDns, or use setIpConfigStatic to send the whole set in a single request.
int qvbw__configureBwStatic(xsd__int bayNumber 1, xsd__string ipAddress 1, xsd__string netmask 1, struct _qvbw__configureBwStaticResponse *response);

struct _qvbw__setBwDefaultGatewayResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setBwDefaultGateway(xsd__int bayNumber 1, xsd__string ipAddress 1, struct _qvbw__setBwDefaultGatewayResponse *response);

struct _qvbw__setBwDnsResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setBwDns(xsd__int bayNumber 1, xsd__string dns1 1, xsd__string dns2 1, struct _qvbw__setBwDnsResponse *response);

struct _qvbw__setBwDnsIpv6Response {
    xsd__string returnCodeOk 0 = "";
};
// Same parameter list as setBwDns, so the compiler cannot catch a mix-up; the address family is
// selected purely by which operation is called.
int qvbw__setBwDnsIpv6(xsd__int bayNumber 1, xsd__string dns1 1, xsd__string dns2 1, struct _qvbw__setBwDnsIpv6Response *response);

struct _qvbw__setRouterAdvertisementIpv6Response {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setRouterAdvertisementIpv6(xsd__int bayNumber 1, enum xsd__boolean enable 1, struct _qvbw__setRouterAdvertisementIpv6Response *response);

struct _qvbw__setIpConfigDhcpIpv6Response {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setIpConfigDhcpIpv6(xsd__int bayNumber 1, enum xsd__boolean enable 1, struct _qvbw__setIpConfigDhcpIpv6Response *response);

struct _qvbw__setIpConfigIpv6Response {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setIpConfigIpv6(xsd__int bayNumber 1, enum xsd__boolean enable 1, struct _qvbw__setIpConfigIpv6Response *response);

struct _qvbw__setStaticIpv6Response {
    xsd__string returnCodeOk 0 = "";
};
// The prefix length is a separate integer and not part of the address string. The add argument is
// a plain integer too, unlike the boolean enable flags nearby, so the binding does not limit it to
// two values.
int qvbw__setStaticIpv6(xsd__int bayNumber 1, xsd__string ipAddress 1, xsd__int prefix 1, xsd__int add 1, struct _qvbw__setStaticIpv6Response *response);

struct _qvbw__setBwNetworkStaticIpv6Response {
    xsd__string returnCodeOk 0 = "";
    // Comes back in the normal response and not in a SOAP fault, so it can be read only after the
    // call itself has completed. Being required, it is present on success as well.
    xsd__int errIndex 1;
};
int qvbw__setBwNetworkStaticIpv6(xsd__int bayNumber 1, xsd__string staticIpv6Address1 1, xsd__string staticIpv6Address2 1, xsd__string staticIpv6Address3 1, xsd__string staticIpv6Dns1 1, xsd__string staticIpv6Dns2 1, struct _qvbw__setBwNetworkStaticIpv6Response *response);

struct _qvbw__setBwIpv6SettingsResponse {
    xsd__string returnCodeOk 0 = "";
};
// Combines the three switches that setIpConfigIpv6, setIpConfigDhcpIpv6 and
// setRouterAdvertisementIpv6 send one at a time. All three are required, so fetch or remember the
// current state before changing just one.
int qvbw__setBwIpv6Settings(xsd__int bayNumber 1, enum xsd__boolean ipv6Enable 1, enum xsd__boolean dhcpv6Enable 1, enum xsd__boolean routerAdvEnable 1, struct _qvbw__setBwIpv6SettingsResponse *response);

struct _qvbw__setIpConfigDhcpResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setIpConfigDhcp(xsd__int bayNumber 1, enum xsd__boolean dynDns 1, struct _qvbw__setIpConfigDhcpResponse *response);

struct _qvbw__setIpConfigStaticResponse {
    xsd__string returnCodeOk 0 = "";
};
// Five adjacent string arguments share one type, so a swapped netmask and gateway still compiles.
// Keep the order address, netmask, gateway, dns1, dns2.
int qvbw__setIpConfigStatic(xsd__int bayNumber 1, xsd__string ipAddress 1, xsd__string netmask 1, xsd__string gateway 1, xsd__string dns1 1, xsd__string dns2 1, struct _qvbw__setIpConfigStaticResponse *response);

struct _qvbw__addTrustedIpAddressResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addTrustedIpAddress(xsd__string ipAddress 1, struct _qvbw__addTrustedIpAddressResponse *response);

struct _qvbw__removeTrustedIpAddressResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeTrustedIpAddress(xsd__string ipAddress 1, struct _qvbw__removeTrustedIpAddressResponse *response);

struct _qvbw__setNtpPrimaryResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setNtpPrimary(xsd__string ipAddress 1, struct _qvbw__setNtpPrimaryResponse *response);

struct _qvbw__setNtpSecondaryResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setNtpSecondary(xsd__string ipAddress 1, struct _qvbw__setNtpSecondaryResponse *response);

struct _qvbw__setNtpPollResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setNtpPoll(xsd__int secs 1, struct _qvbw__setNtpPollResponse *response);

struct _qvbw__configureNtpResponse {
    xsd__string returnCodeOk 0 = "";
};
// Sends in one request what setNtpPrimary, setNtpSecondary and setNtpPoll send separately. The
// poll value corresponds to the secs argument of setNtpPoll.
int qvbw__configureNtp(xsd__string ntpPrimary 1, xsd__string ntpSecondary 1, xsd__int ntpPoll 1, struct _qvbw__configureNtpResponse *response);

struct _qvbw__getAlertmailInfoResponse {
    struct _qvbw__alertmailInfo alertmailInfo 1;
};
int qvbw__getAlertmailInfo(struct _qvbw__getAlertmailInfoResponse *response);

struct _qvbw__setAlertmailServerResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setAlertmailServer(xsd__string ipAddress 1, struct _qvbw__setAlertmailServerResponse *response);

struct _qvbw__setAlertmailReceiverResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setAlertmailReceiver(xsd__string emailAddress 1, struct _qvbw__setAlertmailReceiverResponse *response);

struct _qvbw__setAlertmailDomainResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setAlertmailDomain(xsd__string emailDomain 1, struct _qvbw__setAlertmailDomainResponse *response);

struct _qvbw__testAlertmailResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__testAlertmail(struct _qvbw__testAlertmailResponse *response);

struct _qvbw__testSnmpResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__testSnmp(struct _qvbw__testSnmpResponse *response);

struct _qvbw__setNetworkProtocolResponse {
    xsd__string returnCodeOk 0 = "";
};
// Switches one protocol, chosen by the enum; the request element takes its name from the
// parameter, so the spelling here is part of the wire format.
int qvbw__setNetworkProtocol(enum qvbw__networkProtocol protcol 1, enum xsd__boolean enable 1, struct _qvbw__setNetworkProtocolResponse *response);

struct _qvbw__setNetworkProtocolsResponse {
    xsd__string returnCodeOk 0 = "";
};
// Covers four protocols plus strongEncryption, which has no constant in qvbw__networkProtocol and
// so cannot be sent through setNetworkProtocol. Every flag is required: to turn off telnet alone,
// the other four must be sent with their present values.
int qvbw__setNetworkProtocols(enum xsd__boolean http 1, enum xsd__boolean ssh 1, enum xsd__boolean telnet 1, enum xsd__boolean xmlReply 1, enum xsd__boolean strongEncryption 1, struct _qvbw__setNetworkProtocolsResponse *response);

struct _qvbw__setFipsEnabledResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setFipsEnabled(enum xsd__boolean enable 1, struct _qvbw__setFipsEnabledResponse *response);

struct _qvbw__configureBwNicForcedResponse {
    xsd__string returnCodeOk 0 = "";
};
// Speed and duplex must both be given. Returning to negotiation is a separate operation,
// configureBwNicAuto, because neither enum has an automatic value.
int qvbw__configureBwNicForced(xsd__int bayNumber 1, enum qvbw__nicSpeed speed 1, enum qvbw__nicDuplex duplex 1, struct _qvbw__configureBwNicForcedResponse *response);

struct _qvbw__configureBwNicAutoResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__configureBwNicAuto(xsd__int bayNumber 1, struct _qvbw__configureBwNicAutoResponse *response);

struct _qvbw__setLinkFailoverEnabledResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setLinkFailoverEnabled(enum xsd__boolean enabled 1, struct _qvbw__setLinkFailoverEnabledResponse *response);

struct _qvbw__setLinkFailoverIntervalResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setLinkFailoverInterval(xsd__int interval 1, struct _qvbw__setLinkFailoverIntervalResponse *response);

// With a pointer to a simple type as output, gSOAP generates the response wrapper itself and names
// the result element after the parameter. Renaming isValidNtpServer would therefore break
// compatibility.
int qvbw__isValidNtpServer(xsd__string ipAddress 1, enum xsd__boolean *isValidNtpServer);

struct _qvbw__getEnclosureNetworkInfoResponse {
    struct _qvbw__enclosureNetworkInfo enclosureNetworkInfo 1;
};
int qvbw__getEnclosureNetworkInfo(struct _qvbw__getEnclosureNetworkInfoResponse *response);

struct _qvbw__getBwNetworkInfoResponse {
    struct _qvbw__bwNetworkInfo bwNetworkInfo 1;
};
int qvbw__getBwNetworkInfo(xsd__int bayNumber 1, struct _qvbw__getBwNetworkInfoResponse *response);

struct _qvbw__pingUrlResponse {
    // Optional, so check it for null before using the text.
    xsd__string pingUrlResult;
};
// The caller passes the size limit for the result text as part of the request. The string itself
// is allocated by the gSOAP context, so no buffer is handed in, and it must be copied if it has to
// outlive soap_end.
int qvbw__pingUrl(xsd__string url 1, xsd__int count 1, xsd__int pingUrlResultMaxSize 1, struct _qvbw__pingUrlResponse *response);
