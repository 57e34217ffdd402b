/*
 * Builds the session-key header of a SOAP context and reads the reason text out of its fault. Both
 * functions work on the header and fault pointers that the context holds; neither sends anything
 * itself.
 */
#include "ZvmGlobal.h"

#include "soapH.h"

bool zvmAttachSessionKey(struct soap* soap, const char* key)
{
    auto* token = static_cast<_qvzvm__QvZvmSessionKeyToken*>(
        soap_malloc(soap, sizeof(_qvzvm__QvZvmSessionKeyToken)));
    auto* security = static_cast<_wsse__Security*>(soap_malloc(soap, sizeof(_wsse__Security)));
    auto* header = static_cast<SOAP_ENV__Header*>(soap_malloc(soap, sizeof(SOAP_ENV__Header)));
    if (token == nullptr || security == nullptr || header == nullptr) {
        return false;
    }
    // soap_malloc returns uninitialised memory, so the defaults must be set before the fields
    // below are filled in; the other order would wipe the key.
    soap_default__qvzvm__QvZvmSessionKeyToken(soap, token);
    soap_default__wsse__Security(soap, security);
    soap_default_SOAP_ENV__Header(soap, header);
    token->zvmSessionKey = key == nullptr ? nullptr : soap_strdup(soap, key);
    token->wsu__Id = nullptr;
    security->qvzvm__QvZvmSessionKeyToken = token;
    // The member written with mustUnderstand: the peer must not ignore it.
    header->wsse__Security_ = security;
    soap->header = header;
    return true;
}

const char* zvmFaultReason(const struct soap* soap)
{
    if (soap == nullptr || soap->fault == nullptr || soap->fault->SOAP_ENV__Reason == nullptr) {
        return nullptr;
    }
    return soap->fault->SOAP_ENV__Reason->SOAP_ENV__Text;
}
