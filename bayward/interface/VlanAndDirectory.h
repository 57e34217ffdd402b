// VLAN and LDAP directory settings (ids 1406 to 1527).

struct _qvbw__vlanCfg {
    // A 16-bit value here, while addVlan, removeVlan and editVlan take vlanId as a 32-bit
    // xsd__int. A caller passing a number from one to the other must keep it within 0 to 65535.
    xsd__unsignedShort vlanId 1;
    xsd__string vlanName 1;
    // The size member and the pointer under it form one gSOAP dynamic array: __sizeExtraData
    // counts the entries extraData points at. Set both together; with a size of 0 no extraData
    // element is written and the pointer is not followed.
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__vlanCfgArray {
    // For a dynamic array the occurrence mark sits on the size member. The 1 asks for at least one
    // cfg element, whereas __sizeExtraData above has no mark and may be 0.
    int __sizeCfg 1;
    struct _qvbw__vlanCfg *cfg;
};

struct _qvbw__vlanPort {
    // The @ makes portNumber, bayNumber and deviceType XML attributes of the port element. The
    // VLAN number after them is a child element, so the two kinds are read from different places
    // in the message.
    @xsd__int portNumber;
    @xsd__int bayNumber;
    @xsd__string deviceType;
    xsd__unsignedShort portVlanId 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__vlanPortArray {
    int __sizePort 1;
    struct _qvbw__vlanPort *port;
};

struct _qvbw__vlanInfo {
    // Optional, yet a plain value and not a pointer: when the element is missing the member reads
    // as 0, just as if 0 had been sent. vlanChanged behaves the same way.
    xsd__byte vlanVersion 0;
    xsd__byte vlanEnable 1;
    xsd__byte vlanChanged 0;
    struct _qvbw__vlanCfgArray cfgArray 1;
    struct _qvbw__vlanPortArray portArray 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getVlanInfoResponse {
    struct _qvbw__vlanInfo vlanInfo 1;
};
int qvbw__getVlanInfo(struct _qvbw__getVlanInfoResponse *response);

struct _qvbw__setVlanInfoResponse {
    struct _qvbw__vlanInfo vlanInfo 1;
};
// Takes the whole record by value, so both arrays must be filled with at least one entry each even
// when a single VLAN changes. addVlan, editVlan and removeVlan address one VLAN by number instead.
int qvbw__setVlanInfo(struct _qvbw__vlanInfo vlanInfo 1, struct _qvbw__setVlanInfoResponse *response);

struct _qvbw__addVlanResponse {
    // An optional element with a default, so whether it was sent tells nothing about the outcome.
    // Success is the int result of the call, 0 (SOAP_OK) in gSOAP.
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addVlan(xsd__int vlanId 1, xsd__string vlanName, struct _qvbw__addVlanResponse *response);

struct _qvbw__removeVlanResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeVlan(xsd__int vlanId 1, struct _qvbw__removeVlanResponse *response);

struct _qvbw__editVlanResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__editVlan(xsd__int vlanId 1, xsd__string vlanName, struct _qvbw__editVlanResponse *response);

struct _qvbw__saveConfigResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__saveConfig(struct _qvbw__saveConfigResponse *response);

struct _qvbw__revertVlanResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__revertVlan(xsd__int delay 1, struct _qvbw__revertVlanResponse *response);

struct _qvbw__ldapInfo {
    enum xsd__boolean ldapEnabled 1;
    enum xsd__boolean localUsersEnabled 1;
    xsd__string directoryServerAddress 1;
    // Signed 16 bits as in setLdapInfo, so the largest port it can hold is 32767. setLdapInfo2 and
    // setLdapInfoEx take the port unsigned, up to 65535.
    xsd__short directoryServerSslPort 1;
    xsd__string searchContext1 1;
    xsd__string searchContext2 1;
    xsd__string searchContext3 1;
    enum xsd__boolean userNtAccountNameMapping 1;
    struct _qvbw__certificates certificates 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__ldapGroupInfo {
    xsd__string ldapGroupName 1;
    xsd__string description 1;
    enum qvbw__userAcl acl 1;
    struct _qvbw__enclosureBaysSelection bayPermissions 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__ldapGroupInfoArray {
    // Without an occurrence mark the group list may be empty, unlike the cfg and port arrays of
    // the VLAN part. Check the size before touching ldapGroupInfo[0].
    int __sizeLdapGroupInfo;
    struct _qvbw__ldapGroupInfo *ldapGroupInfo;
};

struct _qvbw__ldapTestStatus {
    xsd__string testDescription 1;
    enum qvbw__testStatus testStatus 1;
    xsd__int testIndex 1;
};

struct _qvbw__ldapTestStatusArray {
    int __sizeLdapTestStatus;
    struct _qvbw__ldapTestStatus *ldapTestStatus;
};

// One status for the run as a whole, and an array with a status for each single test. testLdap and
// getLdapTestStatus both return this type, so the same code can read the first answer and later
// ones.
struct _qvbw__ldapTestResult {
    enum qvbw__testStatus testStatus 1;
    xsd__string testLog;
    struct _qvbw__ldapTestStatusArray ldapTestStatusArray 1;
};

struct _qvbw__testLdapResponse {
    struct _qvbw__ldapTestResult ldapTestResult 1;
};

struct _qvbw__getLdapTestStatusResponse {
    struct _qvbw__ldapTestResult ldapTestResult 1;
};

int qvbw__testLdap(xsd__string username, xsd__string password, struct _qvbw__testLdapResponse *response);

int qvbw__getLdapTestStatus(struct _qvbw__getLdapTestStatusResponse *response);

struct _qvbw__getLdapGroupsResponse {
    struct _qvbw__ldapGroupInfoArray ldapGroupInfoArray 1;
};
int qvbw__getLdapGroups(struct _qvbw__getLdapGroupsResponse *response);

// The last parameter of a gSOAP operation is its output. Here it is a bare enum and not a response
// struct, so the caller supplies the storage and may read it only after a result of 0.
int qvbw__ldapGroupExists(xsd__string ldapGroup 1, enum xsd__boolean *ldapGroupExists);

struct _qvbw__enableLdapAuthenticationResponse {
    xsd__string returnCodeOk 0 = "";
};
// Both flags are required, so a call sets directory and local logins together. To change one, pass
// the current value of the other as well; getLdapInfo returns both.
int qvbw__enableLdapAuthentication(enum xsd__boolean enableLdap 1, enum xsd__boolean enableLocalUsers 1, struct _qvbw__enableLdapAuthenticationResponse *response);

struct _qvbw__setLdapInfoResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setLdapInfo(xsd__string directoryServerAddress 1, xsd__short directoryServerSslPort 1, xsd__string searchContext1 1, xsd__string searchContext2 1, xsd__string searchContext3 1, enum xsd__boolean userNtAccountNameMapping 1, struct _qvbw__setLdapInfoResponse *response);

struct _qvbw__ldapSearchContexts {
    int __sizeSearchContext;
    xsd__string *searchContext;
};

struct _qvbw__setLdapInfo2Response {
    xsd__string returnCodeOk 0 = "";
};
// Search contexts come as a counted list here, so their number is not fixed at three as in
// setLdapInfo and setLdapInfoEx.
int qvbw__setLdapInfo2(xsd__string directoryServerAddress 1, xsd__unsignedShort directoryServerSslPort 1, enum xsd__boolean userNtAccountNameMapping 1, struct _qvbw__ldapSearchContexts searchContexts 1, struct _qvbw__setLdapInfo2Response *response);

struct _qvbw__setLdapInfoExResponse {
    xsd__string returnCodeOk 0 = "";
};
// Differs from setLdapInfo in the port alone, which is unsigned here: 40000 fits this parameter
// but not the signed one.
int qvbw__setLdapInfoEx(xsd__string directoryServerAddress 1, xsd__unsignedShort directoryServerSslPort 1, xsd__string searchContext1 1, xsd__string searchContext2 1, xsd__string searchContext3 1, enum xsd__boolean userNtAccountNameMapping 1, struct _qvbw__setLdapInfoExResponse *response);

struct _qvbw__getLdapInfoResponse {
    struct _qvbw__ldapInfo ldapInfo 1;
};
int qvbw__getLdapInfo(struct _qvbw__getLdapInfoResponse *response);

struct _qvbw__addLdapGroupResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addLdapGroup(xsd__string ldapGroup 1, struct _qvbw__addLdapGroupResponse *response);

struct _qvbw__removeLdapGroupResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeLdapGroup(xsd__string ldapGroup 1, struct _qvbw__removeLdapGroupResponse *response);

struct _qvbw__addLdapGroupBayAccessResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addLdapGroupBayAccess(xsd__string ldapGroup 1, struct _qvbw__enclosureBaysSelection bays 1, struct _qvbw__addLdapGroupBayAccessResponse *response);

struct _qvbw__removeLdapGroupBayAccessResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeLdapGroupBayAccess(xsd__string ldapGroup 1, struct _qvbw__enclosureBaysSelection bays 1, struct _qvbw__removeLdapGroupBayAccessResponse *response);

struct _qvbw__setLdapGroupBayAclResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setLdapGroupBayAcl(xsd__string ldapGroup 1, enum qvbw__userAcl acl 1, struct _qvbw__setLdapGroupBayAclResponse *response);

int qvbw__isMaxLdapGroupsReached(enum xsd__boolean *isMaxLdapGroupsReached);

struct _qvbw__getLdapGroupInfoResponse {
    struct _qvbw__ldapGroupInfo ldapGroupInfo 1;
};
int qvbw__getLdapGroupInfo(xsd__string ldapGroup 1, struct _qvbw__getLdapGroupInfoResponse *response);

struct _qvbw__setLdapGroupDescriptionResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setLdapGroupDescription(xsd__string ldapGroup 1, xsd__string description 1, struct _qvbw__setLdapGroupDescriptionResponse *response);

struct _qvbw__addLdapDirectoryServerCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addLdapDirectoryServerCertificate(xsd__string ldapDirectoryServerCertificate 1, struct _qvbw__addLdapDirectoryServerCertificateResponse *response);

struct _qvbw__downloadLdapDirectoryServerCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__downloadLdapDirectoryServerCertificate(xsd__string url 1, struct _qvbw__downloadLdapDirectoryServerCertificateResponse *response);

struct _qvbw__removeLdapDirectoryServerCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
// The certificate is named by its MD5 fingerprint, not by the text given to
// addLdapDirectoryServerCertificate, so a caller has to know the fingerprint before it can remove
// one.
int qvbw__removeLdapDirectoryServerCertificate(xsd__string ldapDirectoryServerCertificateMd5Fingerprint 1, struct _qvbw__removeLdapDirectoryServerCertificateResponse *response);
