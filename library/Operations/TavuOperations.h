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
};
