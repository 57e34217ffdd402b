#pragma once
// What the tests need of the global binding, behind plain functions: the global binding's
// generated header and the domain-manager binding's must not meet in one source file.

struct soap;

namespace tavu::test {

// Attaches the security header of a domain-manager request, carrying the session key (null:
// a nil key). The records live in the context's memory.
void attachZvmSessionKey(struct soap* soap, const char* key);

// The session key of the token in the header the last reply carried, or null.
[[nodiscard]] const char* replyZvmSessionKey(const struct soap* soap);

// The SOAP 1.2 reason text of the fault the last call received, or null.
[[nodiscard]] const char* faultReasonText(const struct soap* soap);

// The SOAP 1.1 fault string of the fault the last call received, or null.
[[nodiscard]] const char* faultString(const struct soap* soap);

// Asks the Bayward whether the user exists, through the global binding's stub; returns the
// stub's result.
[[nodiscard]] int baywardUserExists(struct soap* soap, const char* user, bool* exists);

} // namespace tavu::test
