// The runtime's default namespace table, as the program defines it once for both bindings.
// The domain-manager rows accept any scheme and host on input: the peer writes its maker's
// own host, which only the path identifies.
#include <stdsoap2.h>

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the runtime links to it
SOAP_NMAC struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope",
     "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding",
     "http://schemas.xmlsoap.org/soap/encoding/", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance",
     nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"wsu", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd",
     nullptr, nullptr},
    {"wsse", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd",
     nullptr, nullptr},
    {"qvbw", "qvbw.xsd", nullptr, nullptr},
    {"qvzvm", "https://zvm.tavu.invalid/dvz/net/zvm/resourceModel", "*/dvz/net/zvm/resourceModel",
     nullptr},
    {"qvzvd", "https://zvm.tavu.invalid/dvz/net/zvm/resourceDomain", "*/dvz/net/zvm/resourceDomain",
     nullptr},
    {"ds", "http://www.w3.org/2000/09/xmldsig#", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
