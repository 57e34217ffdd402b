// The operations of the domain manager that the program never calls. The generated dispatcher
// needs a definition of every operation of the interface; these answer with a fault that names
// the operation, so that a request the simulator cannot carry out never passes for a success.
#include "DomainOperations.h"
#include "zvmH.h"

#include <string>

namespace zvm {
namespace {

int notSimulated(struct soap* soap, const char* operation)
{
    const std::string reason = std::string("Operation ") + operation + " is not simulated";
    return soap_receiver_fault(soap, soap_strdup(soap, reason.c_str()), nullptr);
}

} // namespace

#define TAVU_ZVM_SIMULATED_ELSEWHERE(ns, op)
#define TAVU_ZVM_NOT_SIMULATED(ns, op)                                                             \
    int __qvzvm__##op(struct soap* soap, TAVU_ZVM_REQUEST(ns, op)*, TAVU_ZVM_RESPONSE(ns, op)*)    \
    {                                                                                              \
        return notSimulated(soap, #op);                                                            \
    }
TAVU_ZVM_OPERATIONS(TAVU_ZVM_SIMULATED_ELSEWHERE, TAVU_ZVM_NOT_SIMULATED)
#undef TAVU_ZVM_NOT_SIMULATED
#undef TAVU_ZVM_SIMULATED_ELSEWHERE

} // namespace zvm
