#pragma once
// A SOAP context of its own for reading and writing single elements of the domain-manager
// binding outside any call.

#include <memory>
#include <stdsoap2.h>

namespace tavu::test {

struct SoapContextDeleter {
    void operator()(struct soap* soap) const
    {
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }
};
using SoapContext = std::unique_ptr<struct soap, SoapContextDeleter>;

inline SoapContext newSoapContext(int mode = SOAP_IO_DEFAULT)
{
    return SoapContext(soap_new1(mode));
}

} // namespace tavu::test
