#include "TavuNamespaces.h"

#include <stdsoap2.h>

// Requests go out as SOAP 1.2 (rows 0 and 1 carry the 1.2 URIs); the second
// column is what the runtime also accepts on input, so SOAP 1.1 replies and
// older XML Schema years are read too. Only URIs count on input, never the
// peer's prefixes. The domain-manager rows accept any scheme and authority
// before their fixed path: a real domain manager writes its own host there.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the runtime's extern table
struct Namespace namespaces[] = {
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
    {"qvbw", tavu::soapns::kBaywardNamespace, nullptr, nullptr},
    {"qvzvm", tavu::soapns::kZvmResourceModelNamespace, "*/dvz/net/zvm/resourceModel", nullptr},
    {"qvzvd", tavu::soapns::kZvmResourceDomainNamespace, "*/dvz/net/zvm/resourceDomain", nullptr},
    {"ds", "http://www.w3.org/2000/09/xmldsig#", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
