// The parts of a domain-manager conversation that live in the global SOAP
// binding (the security header and the fault record); kept apart because a
// source file includes the generated header of one binding only.
#pragma once

struct soap;

// Attaches the session-key header to the context, in the context's memory,
// so every later call on it sends the key. Returns false when the context
// cannot allocate the records.
[[nodiscard]] bool zvmAttachSessionKey(struct soap* soap, const char* key);

// The SOAP 1.2 reason text of the context's fault, or null when there is no
// fault record, no reason or no text.
[[nodiscard]] const char* zvmFaultReason(const struct soap* soap);
