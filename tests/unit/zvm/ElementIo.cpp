#include "ElementIo.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdsoap2.h>

namespace tavu::test {

ElementIo::ElementIo(bool strict) : soap_(soap_new1(strict ? SOAP_XML_STRICT : 0))
{
    soap_set_imode(soap_, SOAP_ENC_XML);
    soap_set_omode(soap_, SOAP_XML_TREE);
}

ElementIo::~ElementIo()
{
    soap_destroy(soap_);
    soap_end(soap_);
    soap_free(soap_);
}

int ElementIo::read(const std::string& xml, const std::function<void*(struct soap*)>& reader)
{
    std::istringstream in(xml);
    soap_->is = &in;
    if (soap_begin_recv(soap_) == SOAP_OK && reader(soap_) != nullptr) {
        (void)soap_end_recv(soap_);
    }
    soap_->is = nullptr;
    return soap_->error;
}

std::string ElementIo::write(const std::function<int(struct soap*)>& writer)
{
    std::ostringstream out;
    soap_->os = &out;
    const bool ok = soap_begin_send(soap_) == SOAP_OK && writer(soap_) == SOAP_OK &&
                    soap_end_send(soap_) == SOAP_OK;
    soap_->os = nullptr;
    EXPECT_TRUE(ok) << "writing failed with " << soap_->error;
    return ok ? out.str() : std::string();
}

} // namespace tavu::test
