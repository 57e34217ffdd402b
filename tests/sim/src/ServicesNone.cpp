// Built when the SOAP bindings are not part of the build: the simulator then
// serves only its plain listeners and the control channel, and says so.
#include "Services.h"

#include <cstdio>

namespace tavu::sim {

SoapServices soapServices()
{
    std::fprintf(stderr, "tavu-sim: built without the SOAP bindings: the Bayward and "
                         "domain-manager addresses are not served\n");
    return SoapServices{};
}

} // namespace tavu::sim
