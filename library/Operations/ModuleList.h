// The front end's view of the modules: one ModuleInfo per interconnect bay,
// built from the library's enclosure model.
#pragma once

#include "ApiRecords.h"
#include "TavuContext.h"

#include <vector>

// The generation numbers of the domain's primary module and of the domain
// configuration kept in the primary enclosure.
struct ModelGenerationInfo {
    int primaryModelGeneration = 0;
    int primaryDiscoveryGeneration = 0;
    int configModelGeneration = 0;
    int configDiscoveryGeneration = 0;
};

// Appends one record per bay of enclosure `index`. 0, also when there is no
// such enclosure.
[[nodiscard]] int getEnclosureModuleList(std::vector<ModuleInfo>& modules, TavuContext& context,
                                         int index, const ModelGenerationInfo& generations);

// 0 with the record filled; 85 without a primary enclosure; 1 when it holds
// no primary module (the record stays zero).
[[nodiscard]] int getPrimaryModelGenerationInfo(ModelGenerationInfo& info, TavuContext& context);
