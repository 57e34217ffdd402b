// The interface's power switch for one interconnect module and its report of
// the multi-domain manager's hold on the domain.
#include "Enclosure/PowerReset.h"
#include "Operations/TavuOperations.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuLog.h"

namespace {

constexpr int parametersNotValid = 4;
constexpr int moduleIdNotValid = 133;

bool knownPowerOperation(int operation)
{
    return operation == MODULE_POWER_ON || operation == MODULE_POWER_OFF ||
           operation == MODULE_POWER_REBOOT;
}

} // namespace

int TavuOperations::interconnectPowerControl(const std::string& moduleId, int operation)
{
    if (!knownPowerOperation(operation)) {
        TAVU_LOG("Unsupported power operation %d", operation);
        return parametersNotValid;
    }
    TavuContext* const context = this->context();
    TAVU_ASSERT(context != nullptr);
    if (context->bwSessionKey.empty()) {
        return TAVU_AUTHENTICATION_REQUIRED;
    }
    if (!context->bwInitialised) {
        return TAVU_BW_NOT_INITIALISED;
    }
    // The power is switched in the target's own enclosure: an identifier of
    // another enclosure's module must not power the same bay here.
    StringTokenizer parts(":", moduleId);
    const std::string serial = parts.nextToken();
    const EnclosureInfo_t* target =
        context->enclosures.empty() ? nullptr : context->enclosures.front().get();
    if (target == nullptr || serial != target->serialNumber) {
        TAVU_LOG("Module id %s names no module of enclosure %s", moduleId.c_str(),
                 target == nullptr ? "" : target->serialNumber.c_str());
        return moduleIdNotValid;
    }
    return setModulePower(*context, toInt(parts.nextToken()), operation);
}

int TavuOperations::getZvemInfo(ZvemInfo& info)
{
    TavuContext* const context = this->context();
    TAVU_ASSERT(context != nullptr);
    if (context->bwSessionKey.empty()) {
        return TAVU_AUTHENTICATION_REQUIRED;
    }
    if (!context->bwInitialised) {
        return TAVU_BW_NOT_INITIALISED;
    }
    info.managedByZvem = context->zvemMode == ZVEM_LOCKED_MAINTAINED;
    info.externalManager = context->externalManager;
    return 0;
}
