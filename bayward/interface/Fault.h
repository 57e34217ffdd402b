// The SOAP fault, declared here rather than left to soapcpp2: the generator
// appends its own fault declarations after the last type of the definition,
// so anything appended to the definition later (the domain-manager token of
// the security header) would move their ids. Declared here, they keep ids
// 1795 to 1801 whatever follows. The members are the generator's own.

struct SOAP_ENV__Code {
    _QName SOAP_ENV__Value;
    struct SOAP_ENV__Code *SOAP_ENV__Subcode;
};

struct SOAP_ENV__Detail {
    _XML __any;
    int __type;
    void *fault;
};

struct SOAP_ENV__Reason {
    char *SOAP_ENV__Text;
};

struct SOAP_ENV__Fault {
    _QName faultcode;
    char *faultstring;
    char *faultactor;
    struct SOAP_ENV__Detail *detail;
    struct SOAP_ENV__Code *SOAP_ENV__Code;
    struct SOAP_ENV__Reason *SOAP_ENV__Reason;
    char *SOAP_ENV__Node;
    char *SOAP_ENV__Role;
    struct SOAP_ENV__Detail *SOAP_ENV__Detail;
};
