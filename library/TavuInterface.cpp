/*
 * Gives each slot of the base interface a default body and manages the lifetime of the library
 * context in the derived class. Most defaults ignore their arguments and answer 28, so an
 * operation works only once a subclass overrides it. The context arrives through adoptContext and
 * leaves through releaseContext or the destructor, while checkSession reads its login state
 * without changing it.
 */
#include "TavuInterface.h"

#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInit.h"

#include <utility>

TavuInterfaceBase::~TavuInterfaceBase() = default;

int TavuInterfaceBase::reserved1() { return TAVU_SUCCESS; }

// Fills the caller's record and returns that same reference. The numbers are separate literals
// from libraryVersionText and from those tavuInit logs, so all three must change together.
LibraryVersion& TavuInterfaceBase::getLibraryVersion(LibraryVersion& version)
{
    version.text = libraryVersionText;
    version.major = 1;
    version.minor = 11;
    version.patch = 1;
    version.build = 9;
    return version;
}

std::string TavuInterfaceBase::getErrorString(int code) { return tavuErrorText(code); }

int TavuInterfaceBase::authenticateUser(LoginCredentials& /*credentials*/)
{
    return TAVU_NOT_IMPLEMENTED;
}

int TavuInterfaceBase::getModuleList(std::vector<ModuleInfo>& /*modules*/)
{
    return TAVU_NOT_IMPLEMENTED;
}

int TavuInterfaceBase::reserved6(std::string /*text*/, int /*value*/)
{
    return TAVU_NOT_IMPLEMENTED;
}

int TavuInterfaceBase::downloadPackage(const std::string& /*url*/,
                                       const std::string& /*targetPath*/)
{
    return TAVU_NOT_IMPLEMENTED;
}

int TavuInterfaceBase::getFirmwarePackageInfo(const std::string& /*packagePath*/,
                                              FirmwarePackageInfo& /*info*/,
                                              bool& /*signatureValid*/)
{
    return TAVU_NOT_IMPLEMENTED;
}

int TavuInterfaceBase::reserved9(int /*first*/, int /*second*/) { return TAVU_NOT_IMPLEMENTED; }

int TavuInterfaceBase::getUpdateStatus(UpdateStatus& /*status*/) { return TAVU_NOT_IMPLEMENTED; }

int TavuInterfaceBase::reserved11(int /*value*/) { return TAVU_NOT_IMPLEMENTED; }

int TavuInterfaceBase::reserved12(int /*value*/) { return TAVU_NOT_IMPLEMENTED; }

int TavuInterfaceBase::getRemoteEndpointInfo(const std::string& /*address*/,
                                             RemoteEndpointInfo& /*info*/)
{
    return TAVU_NOT_IMPLEMENTED;
}

int TavuInterfaceBase::reserved14(int /*value*/) { return TAVU_NOT_IMPLEMENTED; }

int TavuInterfaceBase::collectShowAllFiles(int /*source*/, std::string& /*fileName*/)
{
    return TAVU_NOT_IMPLEMENTED;
}

int TavuInterfaceBase::resetComponent(int /*componentType*/) { return TAVU_NOT_IMPLEMENTED; }

int TavuInterfaceBase::getZvemInfo(ZvemInfo& /*info*/) { return TAVU_NOT_IMPLEMENTED; }

int TavuInterfaceBase::getHealthInfo(HealthInfo& /*modules*/) { return TAVU_NOT_IMPLEMENTED; }

int TavuInterfaceBase::interconnectPowerControl(const std::string& /*moduleId*/,
                                                int /*operation*/)
{
    return TAVU_NOT_IMPLEMENTED;
}

TavuInterface::TavuInterface() = default;

// The session ends while context_ is still set, because terminateLibrary reaches the context
// through this object.
TavuInterface::~TavuInterface()
{
    if (context_) {
        terminateLibrary(*this);
    }
    context_.reset();
}

// A context already held would be freed here without terminateLibrary; initializeLibrary asserts
// beforehand that there is none.
void TavuInterface::adoptContext(std::unique_ptr<TavuContext> context)
{
    context_ = std::move(context);
}

// The move leaves context_ null, so context() then answers null and the destructor skips
// terminateLibrary.
std::unique_ptr<TavuContext> TavuInterface::releaseContext() { return std::move(context_); }

// The first failing check decides the code: with a Bayward key, bwInitialised false and an empty
// domain key, the answer is 9, not 27.
int checkSession(const TavuContext& context)
{
    if (context.bwSessionKey.empty()) {
        return TAVU_AUTHENTICATION_REQUIRED;
    }
    if (!context.bwInitialised) {
        return TAVU_BW_NOT_INITIALISED;
    }
    // Outside a ZV domain the zvm fields are ignored, so their empty defaults do no harm.
    if (context.inZvDomain && context.zvmSessionKey.empty()) {
        return TAVU_AUTHENTICATION_REQUIRED;
    }
    if (context.inZvDomain && !context.zvmInitialised) {
        return TAVU_ZVM_NOT_INITIALISED;
    }
    return TAVU_SUCCESS;
}
