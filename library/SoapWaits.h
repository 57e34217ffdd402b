// The waits of a SOAP context (Bayward and domain manager) that a worker
// thread asked to stop does not sit out: waiting for a reply, the context
// looks at the thread's stop request every fraction of a second and gives the
// call up with a receive failure, as it would at its own time-out.
//
// The connect is not covered: the runtime makes it in one wait of up to its
// connect time-out.
#pragma once

struct soap;

// Makes the receive waits of `context` end early for a worker thread asked
// to stop; the context's own time-outs keep their meaning. Call again after
// the context is initialised afresh.
void makeSoapWaitsStoppable(struct soap* context);

// What every call context of the Bayward and the domain manager gets: the
// SOAP limit on a peer's connect, send and receive (PeerTimeouts.h), waits
// that a stop request ends, and the limit on a reply's declared length
// (SoapReplyLimit.h). Call again after the context is initialised afresh.
void prepareSoapCallContext(struct soap* context);
