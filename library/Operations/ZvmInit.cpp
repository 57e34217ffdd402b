// The domain-manager road waits for the domain checks of the enclosure core;
// until they exist it answers 28, so no domain is ever taken as initialised.
#include "Operations/LibraryStartup.h"

namespace {
constexpr int resultNotImplemented = 28;
}

int tavuInitZVM(TavuContext* /*context*/, const std::string& /*address*/,
                const std::string& /*user*/, const SecureBuffer& /*password*/)
{
    return resultNotImplemented;
}

int probeDomainManager(const std::string& /*address*/, RemoteEndpointInfo& /*info*/)
{
    return resultNotImplemented;
}
