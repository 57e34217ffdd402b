// Users, passwords and sessions (ids 342 to 457).

struct _qvbw__userInfo {
    // Member order sets the element order in the generated schema, so add new data through
    // extraData or coordinate the change with the peer.
    xsd__string username 1;
    xsd__string fullname 1;
    xsd__string contactInfo 1;
    enum xsd__boolean isEnabled 1;
    enum qvbw__userAcl acl 1;
    // Embedded by value, so it is part of every user entry. The acl gives the level and this
    // selection gives the bays; setUserBayAcl changes the former, addUserBayAccess and
    // removeUserBayAccess the latter.
    struct _qvbw__enclosureBaysSelection bayPermissions 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__userInfoArray {
    int __sizeUserInfo;
    struct _qvbw__userInfo *userInfo;
};

struct _qvbw__bwSession {
    xsd__string session 1;
    xsd__byte userType 1;
    xsd__string username 1;
    xsd__string ipAddress;
    // gSOAP drops the trailing underscore from the XML name, so this is sent as xsd:dateTime
    // although the C type is distinct. The optional idleTime and ageTime strings are separate
    // elements and may be null.
    xsd__dateTime_ idle 1;
    xsd__dateTime_ age 1;
    xsd__string idleTime;
    xsd__string ageTime;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__passwordSettings {
    enum xsd__boolean strictPasswordsEnabled 1;
    xsd__int minPasswordLength 1;
};

struct _qvbw__getPasswordSettingsResponse {
    struct _qvbw__passwordSettings passwordSettings 1;
};
int qvbw__getPasswordSettings(struct _qvbw__getPasswordSettingsResponse *response);

struct _qvbw__setStrictPasswordsEnabledResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setStrictPasswordsEnabled(enum xsd__boolean enabled 1, struct _qvbw__setStrictPasswordsEnabledResponse *response);

struct _qvbw__setMinimumPasswordLengthResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setMinimumPasswordLength(xsd__int length 1, struct _qvbw__setMinimumPasswordLengthResponse *response);

// Answers through a plain boolean output, so first check the call's int result: after a failed
// call the flag says nothing about the user.
int qvbw__userExists(xsd__string username 1, enum xsd__boolean *userExists);

int qvbw__isMaxUsersReached(enum xsd__boolean *isMaxUsersReached);

struct _qvbw__addUserResponse {
    xsd__string returnCodeOk 0 = "";
};
// Carries only the name and password. Full name, contact, access level and bays are set by later
// calls that use the same username, so creating a complete account is not a single step.
int qvbw__addUser(xsd__string username 1, xsd__string password 1, struct _qvbw__addUserResponse *response);

struct _qvbw__removeUserResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeUser(xsd__string username 1, struct _qvbw__removeUserResponse *response);

struct _qvbw__enableUserResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__enableUser(xsd__string username 1, struct _qvbw__enableUserResponse *response);

struct _qvbw__disableUserResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__disableUser(xsd__string username 1, struct _qvbw__disableUserResponse *response);

int qvbw__isBwAccess(enum xsd__boolean *isBwAccess);

struct _qvbw__isValidSessionResponse {
    xsd__string returnCodeOk 0 = "";
};
// Has no boolean output, unlike userExists, so the verdict shows in whether the call succeeds. The
// body is empty too; the session key travels in the SOAP header.
int qvbw__isValidSession(struct _qvbw__isValidSessionResponse *response);

int qvbw__getCurrentAccessLevel(enum qvbw__userAcl *acl);

struct _qvbw__setUserContactResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setUserContact(xsd__string username 1, xsd__string contact 1, struct _qvbw__setUserContactResponse *response);

struct _qvbw__setUserFullnameResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setUserFullname(xsd__string username 1, xsd__string fullname 1, struct _qvbw__setUserFullnameResponse *response);

struct _qvbw__setUserPasswordResponse {
    xsd__string returnCodeOk 0 = "";
};
// Same signature shape as addUser: swapping the two strings compiles unnoticed. The request has no
// field for the old password.
int qvbw__setUserPassword(xsd__string username 1, xsd__string password 1, struct _qvbw__setUserPasswordResponse *response);

struct _qvbw__addUserBayAccessResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addUserBayAccess(xsd__string username 1, struct _qvbw__enclosureBaysSelection bays 1, struct _qvbw__addUserBayAccessResponse *response);

struct _qvbw__removeUserBayAccessResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeUserBayAccess(xsd__string username 1, struct _qvbw__enclosureBaysSelection bays 1, struct _qvbw__removeUserBayAccessResponse *response);

struct _qvbw__setUserBayAclResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setUserBayAcl(xsd__string username 1, enum qvbw__userAcl acl 1, struct _qvbw__setUserBayAclResponse *response);

struct _qvbw__getUserInfoResponse {
    struct _qvbw__userInfo userInfo 1;
};
int qvbw__getUserInfo(xsd__string username 1, struct _qvbw__getUserInfoResponse *response);

struct _qvbw__getCurrentUserInfoResponse {
    // The fields sit directly in the response without a userInfo wrapper, and this is a smaller
    // set: full name, contact and the enabled flag come only from getUserInfo or getUsers.
    xsd__string username 1;
    xsd__byte userType 1;
    enum qvbw__userAcl acl 1;
    struct _qvbw__enclosureBaysSelection bayPermissions 1;
};
int qvbw__getCurrentUserInfo(struct _qvbw__getCurrentUserInfoResponse *response);

struct _qvbw__getUsersResponse {
    struct _qvbw__userInfoArray userInfoArray 1;
};
int qvbw__getUsers(struct _qvbw__getUsersResponse *response);

struct _qvbw__userLogOutResponse {
    xsd__string returnCodeOk 0 = "";
};
// Names no session in its body, so the header must still hold the key when this is called. Clear
// the stored key only afterwards.
int qvbw__userLogOut(struct _qvbw__userLogOutResponse *response);

struct _qvbw__userLogInResponse {
    // The same token type that _wsse__Security holds. A client copies bwSessionKey from here into
    // the header of its later requests, and must do so before soap_end releases the deserialized
    // reply.
    struct _qvbw__QvBwSessionKeyToken QvBwSessionKeyToken 1;
};
int qvbw__userLogIn(xsd__string username 1, xsd__string password 1, struct _qvbw__userLogInResponse *response);

struct _qvbw__getBwSessionArrayResponse {
    // The count and pointer are direct members, so bwSession elements repeat right under the
    // response. getUsers differs, nesting its entries in a userInfoArray element.
    int __sizeBwSession;
    struct _qvbw__bwSession *bwSession;
};

int qvbw__getBwSessionArray(xsd__int bay 1, struct _qvbw__getBwSessionArrayResponse *response);

struct _qvbw__removeBwSessionResponse {
    xsd__string returnCodeOk 0 = "";
};
// Needs both the bay and the session string, which matches the session member returned by
// getBwSessionArray for that bay.
int qvbw__removeBwSession(xsd__int bay 1, xsd__string session 1, struct _qvbw__removeBwSessionResponse *response);

struct _qvbw__removeBwSessionsAndProcessesResponse {
    xsd__string returnCodeOk 0 = "";
};
// Four integers of the same type form two start and end pairs, so their order matters and the
// compiler will not notice a swap. The address list is passed by value and required.
int qvbw__removeBwSessionsAndProcesses(xsd__int uidStart 1, xsd__int uidEnd 1, xsd__int lgroupStart 1, xsd__int lgroupEnd 1, struct _qvbw__ipAddressArray ipAllow 1, struct _qvbw__removeBwSessionsAndProcessesResponse *response);

struct _qvbw__getBwSessionTimeoutResponse {
    xsd__int timeout 1;
};
int qvbw__getBwSessionTimeout(struct _qvbw__getBwSessionTimeoutResponse *response);

struct _qvbw__setBwSessionTimeoutResponse {
    xsd__string returnCodeOk 0 = "";
};
// Uses the same integer type as getBwSessionTimeout, so a value read there can be stored and
// restored here without conversion.
int qvbw__setBwSessionTimeout(xsd__int timeout 1, struct _qvbw__setBwSessionTimeoutResponse *response);
