// Test stand-in for the program's global SOAP binding (the enclosure manager's), reduced to
// what the domain-manager binding needs from it: the SOAP header with the WS-Security block
// that carries the domain manager's session-key token, and the fault. The runtime reads every
// reply header and fault through the global binding, whichever binding reads the body.

//gsoap wsse schema namespace: http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd
//gsoap wsse schema form: qualified
//gsoap wsu schema namespace: http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd
//gsoap wsu schema form: qualified
//gsoap qvzvm schema namespace: https://zvm.tavu.invalid/dvz/net/zvm/resourceModel
//gsoap qvzvm schema form: qualified

struct _qvzvm__QvZvmSessionKeyToken
{
    char *zvmSessionKey 1;
    int *wsu__Id 0;
};

struct _wsse__Security
{
    struct _qvzvm__QvZvmSessionKeyToken *qvzvm__QvZvmSessionKeyToken 0;
};

struct SOAP_ENV__Header
{
    mustUnderstand struct _wsse__Security *wsse__Security 0;
};
