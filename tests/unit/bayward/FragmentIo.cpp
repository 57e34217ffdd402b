#include "FragmentIo.h"

#include "TavuNamespaces.h"

namespace tavu::test {

FragmentIo::FragmentIo() : ctx_(soap_new()) {}

FragmentIo::~FragmentIo()
{
    soap_destroy(ctx_);
    soap_end(ctx_);
    soap_free(ctx_);
}

int FragmentIo::beginRead(const std::string& xml, bool strict)
{
    soap_set_imode(ctx_, strict ? SOAP_XML_STRICT : 0);
    if (!strict) {
        soap_clr_imode(ctx_, SOAP_XML_STRICT);
    }
    in_.clear();
    in_.str(xml);
    ctx_->is = &in_;
    const int rc = soap_begin_recv(ctx_);
    // href and id count only in an encoded message; without an envelope to
    // say so, read the fragment as SOAP 1.1 as the Bayward writes it.
    ctx_->version = 1;
    return rc;
}

int FragmentIo::endRead()
{
    const int rc = soap_end_recv(ctx_);
    ctx_->is = nullptr;
    return rc;
}

std::string FragmentIo::content(const std::string& xml)
{
    // The element is the last thing written, after the XML declaration.
    const size_t close = xml.rfind("</");
    const size_t open = close == std::string::npos ? close : xml.rfind('>', close);
    if (open == std::string::npos) {
        return std::string();
    }
    return xml.substr(open + 1, close - open - 1);
}

std::string FragmentIo::xsiType(const std::string& xml)
{
    const std::string key = "xsi:type=\"";
    const size_t at = xml.find(key);
    if (at == std::string::npos) {
        return std::string();
    }
    const size_t end = xml.find('"', at + key.size());
    return xml.substr(at + key.size(), end - at - key.size());
}

std::string FragmentIo::declarations()
{
    return std::string(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"") +
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"" + " xmlns:qvbw=\"" +
           soapns::kBaywardNamespace + "\"" +
           " xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
           "oasis-200401-wss-wssecurity-secext-1.0.xsd\"";
}

} // namespace tavu::test
