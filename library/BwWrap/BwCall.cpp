#include "BwCall.h"

#include "StringUtil.h"
#include "TavuInit.h"
#include "Platform/Clock.h"
#include "Platform/WorkerThread.h"
#include "TavuLog.h"

#include <chrono>
#include <mutex>

namespace {

// The SOAP 1.2 subcode value of the last reply's fault, or null. Read
// directly, because the runtime's accessor answers the SOAP 1.1 faultcode
// when there is no 1.2 Code, and a subcode without a value is no subcode.
const char* faultSubcode(const struct soap* context)
{
    const SOAP_ENV__Fault* fault = context->fault;
    if (fault == nullptr || fault->SOAP_ENV__Code == nullptr) {
        return nullptr;
    }
    const SOAP_ENV__Code* subcode = fault->SOAP_ENV__Code->SOAP_ENV__Subcode;
    if (subcode == nullptr || subcode->SOAP_ENV__Value == nullptr) {
        return nullptr;
    }
    return subcode->SOAP_ENV__Value;
}

} // namespace

void bwReleaseCallMemory(struct soap* context)
{
    soap_destroy(context);
    soap_end(context);
    // Both lived in the memory just released.
    context->header = nullptr;
    context->fault = nullptr;
}

BwCallOutcome bwCallOnce(bw_info_t* session, const BwOperation& operation)
{
    TAVU_ASSERT(session != nullptr && session->soap != nullptr);
    BwCallOutcome outcome;
    // Another thread's call may hold the lock for as long as the Bayward
    // takes to answer; a thread asked to stop does not wait for it.
    if (!bwSoapLock.enterUnlessStopped()) {
        TAVU_LOG("BW Soap Call not made: the thread was asked to stop");
        outcome.result = SOAP_EOF;
        outcome.stopped = true;
        return outcome;
    }
    const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock, std::adopt_lock);
    // Installed for every call: a reply without a header must not strip the
    // key from the next request.
    (void)fw_bw_setSecurityHeader(session);
    outcome.keyUsed = session->sessionKey;
    // A fault left by an earlier exchange must not be taken for this one's.
    session->soap->fault = nullptr;
    outcome.result = operation(session->soap, session->endpoint.c_str());
    session->lastSoapError = outcome.result;
    outcome.stopped = outcome.result != SOAP_OK && tavu::platform::currentThreadStopRequested();
    if (outcome.result != SOAP_OK) {
        TAVU_LOG("BW Soap Call failed with error %d", outcome.result);
        if (const char* value = faultSubcode(session->soap)) {
            TAVU_LOG("BW Soap error value is %s", value);
            outcome.subcode = value;
        }
    }
    bwReleaseCallMemory(session->soap);
    return outcome;
}

namespace {

// Counts a refused re-login, and gives the session's re-logins up once the
// refusals outlast bwReloginBound.
void noteRefusedRelogin(bw_info_t& session)
{
    const auto now = tavu::platform::clock().now();
    std::string address;
    int refused = 0;
    long long lastedSeconds = 0;
    {
        const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock);
        if (session.refusedRelogins == 0) {
            session.firstRefusalAt = now;
        }
        ++session.refusedRelogins;
        session.lastRefusalAt = now;
        const auto lasted = now - session.firstRefusalAt;
        if (session.refusedRelogins < bwReloginBound.refusals && lasted < bwReloginBound.streak) {
            return;
        }
        session.loginsGivenUp = true;
        address = session.address;
        refused = session.refusedRelogins;
        lastedSeconds = std::chrono::duration_cast<std::chrono::seconds>(lasted).count();
    }
    TAVU_LOG("BW %s refused %d logins in %lld s: no more logins are tried, and its calls fail",
             address.c_str(), refused, lastedSeconds);
}

} // namespace

bool bwLoginsGivenUp(const bw_info_t* session)
{
    return session != nullptr && session->loginsGivenUp.load();
}

int bwRelogin(bw_info_t* session, const std::string& keyUsed)
{
    const std::lock_guard<std::mutex> serial(session->reloginMutex);
    {
        const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock);
        if (!session->sessionKey.empty() && session->sessionKey != keyUsed) {
            // Another thread logged in again while this one waited.
            return 0;
        }
        // A Bayward that refused a moment ago is not asked again so soon,
        // however many calls meet the expired session meanwhile.
        if (session->loginsGivenUp.load() ||
            (session->refusedRelogins > 0 &&
             tavu::platform::clock().now() - session->lastRefusalAt < bwReloginBound.spacing)) {
            TAVU_LOG("Could not login to BW: it refused the last login a moment ago");
            return bwResultLoginFailed;
        }
    }
    (void)fw_bw_userLogOut(session);
    const int login = fw_bw_userLogIn(session, session->loginUser, session->loginPassword);
    if (login != 0) {
        TAVU_LOG("Could not login to BW");
        noteRefusedRelogin(*session);
    }
    return login;
}

int bwCall(bw_info_t* session, const BwOperation& operation)
{
    if (bwLoginsGivenUp(session)) {
        // Its session has expired and the Bayward refuses to give another.
        TAVU_LOG("BW Soap Call not made: the BW refused the logins of this run");
        return bwResultLoginFailed;
    }
    const BwCallOutcome first = bwCallOnce(session, operation);
    if (first.result == SOAP_OK) {
        return 0;
    }
    if (first.stopped) {
        return bwResultSoapFailed;
    }
    if (!first.subcode.empty()) {
        if (first.subcode != bwAuthenticationSubcode) {
            return bwResultSoapFailed;
        }
        if (const int login = bwRelogin(session, first.keyUsed); login != 0) {
            return login;
        }
        return bwCallOnce(session, operation).result == SOAP_OK ? 0 : bwResultSoapFailed;
    }
    if (first.result >= 0) {
        return bwResultSoapFailed;
    }
    // The peer closed the connection: log in again for the next call, but
    // do not repeat this one, whose effect is unknown.
    if (const int login = bwRelogin(session, first.keyUsed); login != 0) {
        return login;
    }
    return bwResultSoapFailed;
}

std::string bwAddress(const bw_info_t* session)
{
    const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock);
    return session->address;
}

bool bwTrayBayValid(int bay)
{
    if (bay < 1 || bay > 8) {
        TAVU_LOG("Invalid bay number: %d", bay);
        return false;
    }
    return true;
}

double bwFirmwareNumber(const bw_info_t* session)
{
    return stringToDouble(session->bwVersion);
}
