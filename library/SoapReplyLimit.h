// The largest reply a SOAP context (Bayward and domain manager) accepts.
//
// For a reply with an HTTP error status the runtime reserves the whole body
// its Content-Length header declares before the first byte of it arrives:
// a peer that declares two gigabytes makes the program reserve them. The
// runtime's recv_maxlength does not prevent that, as it counts the bytes
// that arrive, not the ones declared. The header is refused instead when it
// declares more than any reply of these peers can need.
#pragma once

#include <cstdint>

struct soap;

// Far above any real reply of either peer, and far below what reserving it
// would cost.
inline constexpr std::uint64_t maxSoapReplyBytes = 64ULL * 1024 * 1024;

// Makes `context` refuse a reply whose Content-Length is above
// maxSoapReplyBytes, before any of its body is reserved or read. The
// refusal is logged; the runtime then ends the call with the reply's HTTP
// status as its error (200 included), so that the call fails. Every other
// header is read as before. Call again after the context is initialised
// afresh.
void limitSoapReplyLength(struct soap* context);
