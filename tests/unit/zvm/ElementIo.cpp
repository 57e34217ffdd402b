/*
 * Reading and writing share one gSOAP context: each call lends it a local string stream, runs the
 * begin, element and end steps in order, and takes the stream back before returning.
 */
#include "ElementIo.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdsoap2.h>

namespace tavu::test {

ElementIo::ElementIo(bool strict) : soap_(newSoapContext(strict ? SOAP_XML_STRICT : 0))
{
    soap_set_imode(soap(), SOAP_ENC_XML);
    soap_set_omode(soap(), SOAP_XML_TREE);
}

int ElementIo::read(const std::string& xml, const std::function<void*(struct soap*)>& reader)
{
    std::istringstream in(xml);
    soap_->is = &in;
    if (soap_begin_recv(soap()) == SOAP_OK && reader(soap()) != nullptr) {
        (void)soap_end_recv(soap());
    }
    // The stream dies with this call, so the context must not keep its address.
    soap_->is = nullptr;
    return soap_->error;
}

std::string ElementIo::write(const std::function<int(struct soap*)>& writer)
{
    std::ostringstream out;
    soap_->os = &out;
    const bool ok = soap_begin_send(soap()) == SOAP_OK && writer(soap()) == SOAP_OK &&
                    soap_end_send(soap()) == SOAP_OK;
    soap_->os = nullptr;
    EXPECT_TRUE(ok) << "writing failed with " << soap_->error;
    return ok ? out.str() : std::string();
}

} // namespace tavu::test
