// Whether one module needs the package's image: the update threads ask it
// again before they touch the module.
#pragma once

#include "EnclosureRecords.h"
#include "Package/PackageDescription.h"

#include <vector>

// True when the module's version text differs from the package image's of
// its type (any difference: older packages count), or equals it and
// `forceFlags` holds FORCE_VERSION. Writes the verdict into the bay's
// resultText for the front end's report.
[[nodiscard]] bool isUpdateRequired(BayInfo_t& bay, const std::vector<ImageInfo>& images,
                                    int forceFlags);
