// The simulator's SOAP services: the Bayward and the domain manager.
#include "Services.h"
#include "soap/SoapGlue.h"

namespace tavu::sim {

SoapServices soapServices()
{
    SoapServices services;
    services.bayward = soap_glue::startBaywardService;
    services.domainManager = soap_glue::startDomainService;
    return services;
}

} // namespace tavu::sim
