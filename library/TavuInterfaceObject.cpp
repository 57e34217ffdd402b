// The interface object's own life: kept apart from the error table and the
// session checks, which every subsystem uses, so that only a program that
// makes an interface object links the operations behind its slots.
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuInterface.h"

TavuInterface::TavuInterface() = default;

TavuInterface::~TavuInterface()
{
    if (context_) {
        terminateLibrary(*this);
    }
    context_.reset();
}
