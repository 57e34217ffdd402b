// The interface as the front end uses it: the slots whose operations are
// built answer here, above the library frame, so that the frame links none
// of the subsystems that carry them out (package load, downloads).
#pragma once

#include "TavuInterface.h"

class TavuOperations : public TavuInterface {
public:
    // 19 when the URL does not begin with "http://", "https://" or "ftp://"
    // (letter case as written); 22 for an empty target; else the download's
    // result. No session is needed.
    [[nodiscard]] int downloadPackage(const std::string& url,
                                      const std::string& targetPath) override;
    // 22 for an empty path; 1 without a library context; else the package
    // load's result. `signatureValid` tells whether the package may be used
    // as far as its signature goes: verified, or unsigned with every image
    // below its type's legacy threshold; never when a signature failed.
    [[nodiscard]] int getFirmwarePackageInfo(const std::string& packagePath,
                                             FirmwarePackageInfo& info,
                                             bool& signatureValid) override;

    // Checks the credentials (21 for no address or host name, 26 for an
    // empty user or password), then authenticateTarget.
    [[nodiscard]] int authenticateUser(LoginCredentials& credentials) override;
    // One record per interconnect bay of the domain's enclosures (at most
    // four). The session checks' code, else 0.
    [[nodiscard]] int getModuleList(std::vector<ModuleInfo>& modules) override;
    // What answers at `address`: a Bayward or rack manager (38 for a Bayward
    // below 1.20), else a domain manager; 19, 20 or 39 (nothing known).
    [[nodiscard]] int getRemoteEndpointInfo(const std::string& address,
                                            RemoteEndpointInfo& info) override;
    // The module list with each present module's reachability on its
    // management port.
    [[nodiscard]] int getHealthInfo(HealthInfo& modules) override;
    // The update run's phase, percent and selected modules (UpdateStart.h).
    [[nodiscard]] int getUpdateStatus(UpdateStatus& status) override;
    // Resets the domain manager (type 2; any other 37) through the
    // Bayward: 27 or 9 without an initialised Bayward, else the reset's code.
    [[nodiscard]] int resetComponent(int componentType) override;
};
