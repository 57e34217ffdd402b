// Built when the Bayward binding is part of the build.
#include "Services.h"
#include "soap/SoapGlue.h"

namespace tavu::sim {

SoapServices soapServices()
{
    SoapServices services;
    services.bayward = soap_glue::startBaywardService;
    return services;
}

} // namespace tavu::sim
