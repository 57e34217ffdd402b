// Built when the Bayward binding is part of the build; the domain manager
// joins when its binding is built too.
#include "Services.h"
#include "soap/SoapGlue.h"

namespace tavu::sim {

SoapServices soapServices()
{
    SoapServices services;
    services.bayward = soap_glue::startBaywardService;
#ifdef TAVU_SIM_DOMAIN_MANAGER
    services.domainManager = soap_glue::startDomainService;
#endif
    return services;
}

} // namespace tavu::sim
