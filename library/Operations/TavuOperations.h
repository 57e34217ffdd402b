// The interface as the front end uses it: the slots whose operations are
// built answer here, above the library frame, so that the frame links none
// of the subsystems that carry them out (package load, downloads).
#pragma once

#include "TavuInterface.h"

enum class PackageUse; // Package/PackageLoad.h

class TavuOperations : public TavuInterface {
public:
    // 19 when the URL does not begin with "http://", "https://" or "ftp://"
    // (letter case as written); 22 for an empty target; else the download's
    // result. No session is needed.
    [[nodiscard]] int downloadPackage(const std::string& url,
                                      const std::string& targetPath) override;
    // The package that is to be used (update, report). 22 for an empty
    // path; 1 without a library context; the write test's 22 (a directory)
    // or 24; else the package load's result: 157 at once, nothing of it
    // unpacked, for a package whose signature blocks do not verify.
    // `signatureValid` tells whether the package may be used as far as its
    // signature goes: verified, or unsigned with every image below its
    // type's legacy threshold; never when a signature failed.
    [[nodiscard]] int getFirmwarePackageInfo(const std::string& packagePath,
                                             FirmwarePackageInfo& info,
                                             bool& signatureValid) override;
    // As getFirmwarePackageInfo for a package that is only to be described
    // (packageinfo): one whose signature fails is unpacked all the same,
    // within the same bounds, and reported with `signatureValid` false.
    [[nodiscard]] int describeFirmwarePackage(const std::string& packagePath,
                                              FirmwarePackageInfo& info, bool& signatureValid);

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
    // Saves the show output of `source` (1 Bayward, 2 domain manager, 3
    // rack manager) under `fileName`, or under its fixed name when that is
    // empty ("bwShowAll.txt", "zvmShowAll.txt", "rmShowAll.txt"; the caller
    // sees the name used). A relative name lands in the start directory; a
    // file of that name is replaced. The session checks' code, 17 for
    // another source, the write test's 22 or 24, else the collection's.
    [[nodiscard]] int collectShowAllFiles(int source, std::string& fileName) override;
    // Resets the domain manager (type 2; any other 37) through the
    // Bayward: 27 or 9 without an initialised Bayward, else the reset's code.
    [[nodiscard]] int resetComponent(int componentType) override;
    // Whether the multi-domain manager holds the domain locked, and which
    // manager that is: 27 or 9 without an initialised Bayward, else 0.
    [[nodiscard]] int getZvemInfo(ZvemInfo& info) override;
    // Switches a module's power (2 on, 3 off, 5 reboot; any other 4) in the
    // target's enclosure: 27 or 9 without an initialised Bayward, 133 for a
    // module id of another enclosure, else the power switch's code.
    [[nodiscard]] int interconnectPowerControl(const std::string& moduleId, int operation) override;

private:
    [[nodiscard]] int loadPackage(const std::string& packagePath, FirmwarePackageInfo& info,
                                  bool& signatureValid, PackageUse use);
};
