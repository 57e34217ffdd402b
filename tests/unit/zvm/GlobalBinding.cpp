/*
 * Works on the gSOAP context alone: the security header goes in before a call, and the readers
 * look at whatever header or fault that context holds afterwards.
 */
#include "GlobalBinding.h"

#include "soapH.h"

namespace tavu::test {

void attachZvmSessionKey(struct soap* soap, const char* key)
{
    auto* token = soap_new__qvzvm__QvZvmSessionKeyToken(soap);
    // Copied into the context's memory, so the caller's buffer need not outlive this function.
    token->zvmSessionKey = key ? soap_strdup(soap, key) : nullptr;
    auto* security = soap_new__wsse__Security(soap);
    security->qvzvm__QvZvmSessionKeyToken = token;
    auto* header = soap_new_SOAP_ENV__Header(soap);
    header->wsse__Security_ = security; // the member written with mustUnderstand
    soap->header = header;
}

const char* replyZvmSessionKey(const struct soap* soap)
{
    if (!soap->header || !soap->header->wsse__Security ||
        !soap->header->wsse__Security->qvzvm__QvZvmSessionKeyToken) {
        return nullptr;
    }
    return soap->header->wsse__Security->qvzvm__QvZvmSessionKeyToken->zvmSessionKey;
}

const char* faultReasonText(const struct soap* soap)
{
    // A fault may arrive without a Reason record, so null here does not prove that the call
    // succeeded.
    if (!soap->fault || !soap->fault->SOAP_ENV__Reason) {
        return nullptr;
    }
    return soap->fault->SOAP_ENV__Reason->SOAP_ENV__Text;
}

const char* faultString(const struct soap* soap)
{
    return soap->fault ? soap->fault->faultstring : nullptr;
}

int baywardUserExists(struct soap* soap, const char* user, bool* exists)
{
    // Starts as false, so after a failed call exists says nothing about the user; check the return
    // code first.
    xsd__boolean answer = false_;
    const int rc = soap_call_qvbw__userExists(soap, "https://127.0.0.1/qvbw", "",
                                              soap_strdup(soap, user), &answer);
    *exists = answer == true_;
    return rc;
}

} // namespace tavu::test
