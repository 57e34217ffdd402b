// The WS-Security header that carries the Bayward session key (ids 31 to 36).

enum wsse__FaultcodeEnum {
    wsse__UnsupportedSecurityToken,
    wsse__UnsupportedAlgorithm,
    wsse__InvalidSecurity,
    wsse__InvalidSecurityToken,
    wsse__FailedAuthentication,
    wsse__FailedCheck,
    wsse__SecurityTokenUnavailable
};

struct _qvbw__QvBwSessionKeyToken {
    @xsd__string wsu__Id;
    xsd__string bwSessionKey 1;
};

// mutable: the domain-manager binding adds its token member at the end of
// BaywardInterface.h without moving any id.
mutable struct _wsse__Security {
    struct _qvbw__QvBwSessionKeyToken *qvbw__QvBwSessionKeyToken;
};

struct SOAP_ENV__Header {
    struct _wsse__Security *wsse__Security;
};
