// The call discipline every Bayward operation follows, and the small helpers
// the operation files share. Only BwWrap sources include this header: it
// brings in the generated binding.
#pragma once

#include "BwWrap.h"
#include "soapH.h"

#include <functional>
#include <string>

// One SOAP exchange: makes the generated call with the context and endpoint
// and, on 0, copies what the caller needs out of the answer. It runs under
// bwSoapLock, before the context's memory is released.
using BwOperation = std::function<int(struct soap* context, const char* endpoint)>;

inline constexpr int bwResultSoapFailed = 73;
inline constexpr int bwResultLoginFailed = 68;
inline constexpr const char* bwAuthenticationSubcode = "wsse:FailedAuthentication";

// What one exchange left behind.
struct BwCallOutcome {
    int result = 0;      // the runtime's code
    std::string keyUsed; // the session key the request carried
    std::string subcode; // SOAP 1.2 fault subcode, empty when there was none
    // The calling worker thread was asked to stop: the call was not made, or
    // its wait was given up. Nothing is repeated and nobody logs in again.
    bool stopped = false;
};

// One exchange under bwSoapLock with the session header installed; logs a
// failure. Never re-logs in.
[[nodiscard]] BwCallOutcome bwCallOnce(bw_info_t* session, const BwOperation& operation);

// The full discipline: one re-login and a repeated call after an
// authentication fault, a re-login without repeat after a closed connection,
// 73 for every other failure (and for a worker thread asked to stop). 0, 73
// or the login's result.
[[nodiscard]] int bwCall(bw_info_t* session, const BwOperation& operation);

// Logs out and in again with the re-login credentials, unless another thread
// already replaced `keyUsed` with a fresh key. 0 or the login's result.
[[nodiscard]] int bwRelogin(bw_info_t* session, const std::string& keyUsed);

// Frees what a call left in the context (answer, fault, header).
void bwReleaseCallMemory(struct soap* context);

// A generated text member that may be missing: the empty text then.
[[nodiscard]] inline std::string bwText(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

// Logs "Invalid bay number: %d" and answers false for a bay outside 1..8.
[[nodiscard]] bool bwTrayBayValid(int bay);

// The Bayward firmware version as a number (its leading decimal number).
[[nodiscard]] double bwFirmwareNumber(const bw_info_t* session);
