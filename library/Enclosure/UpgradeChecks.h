// The checks that decide, before an update (and for its report), whether
// each selected module may be updated. The outcome is kept in the module's
// bay record (okToUpgrade and the fields beside it); result codes report
// only faults of the run itself.
#pragma once

#include "EnclosureRecords.h"
#include "Package/PackageDescription.h"
#include "TavuContext.h"

#include <string>
#include <vector>

// What of the context the checks read and write, so the report and the
// update hand in the same values.
struct UpgradeCheckContext {
    bool isAdmin = false;       // the user may open port 21
    int ftpServerPort = -1;     // the generated FTP port of the run
    bool& allFcSupportFtpPort;  // cleared when an FC module cannot use it
    bool& someFcSupportFtpPort; // set when one can
};

// A small enclosure's ZV-ENET modules take no package below 1.20: clears
// firmwareSupportedInEnclosure then, else leaves it alone.
void checkSmallEnclosureEnetFloor(const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                                  const ImageInfo& enetImage);

// Whether the module can fetch its image from a generated (non-21) FTP port;
// sets generatedFtpPortSupported for Fibre Channel kinds and the two context
// flags. Other kinds answer true and change nothing.
[[nodiscard]] bool supportsGeneratedFtpPort(BayInfo_t& bay, UpgradeCheckContext& checks);

// Sets ftpPortUsable: 1 for Ethernet kinds; for Fibre Channel kinds 0 when
// the port it would fetch from is taken, or is 21 and the user is no admin.
// A port test that cannot run leaves it 1.
void checkFtpServerRunning(BayInfo_t& bay, bool isAdmin, int ftpServerPort);

// Runs every check on one module and sets okToUpgrade. 0, or 1 when the
// package holds no ZV-ENET image. A module that is not accessible keeps the
// okToUpgrade it had.
[[nodiscard]] int CheckOkToUpgrade(const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                                   const PackageDescription& package, UpgradeCheckContext& checks,
                                   unsigned updateFlags);

// CheckOkToUpgrade on bay `bayNumber` of the enclosure: 4 for a bay outside
// 1 to 8, 133 when the enclosure has no Bayward session or no record of the
// bay.
[[nodiscard]] int checkModuleUpgradable(EnclosureInfo_t& enclosure, int bayNumber,
                                        const PackageDescription& package,
                                        UpgradeCheckContext& checks, unsigned updateFlags);

// Checks the selected modules of the first enclosure, or every module of
// every enclosure in a multi-enclosure domain. The result of the last module
// checked (0 when none was).
[[nodiscard]] int checkModulesForFwUpdate(const std::vector<std::string>& selection,
                                          const PackageDescription& package, TavuContext& context,
                                          unsigned updateFlags);
