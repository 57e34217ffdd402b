#include "ModuleHooks.h"
#include "FerloModule.h"

namespace tavu::sim {

ModuleBlockHook* ModuleHooks::forModule(int enclosure, int bay, const Module& module)
{
    const auto key = std::make_pair(enclosure, bay);
    auto found = hooks_.find(key);
    if (found == hooks_.end()) {
        found = hooks_.emplace(key, makeModuleHook(module)).first;
    }
    return found->second.get();
}

std::unique_ptr<ModuleBlockHook> makeModuleHook(const Module& module)
{
    if (module.moduleType == "ZV-FC") {
        return std::make_unique<FerloModule>(FerloGeneration::First);
    }
    if (module.moduleType == "ZV-FC2" || module.moduleType == "ZV-FC3") {
        return std::make_unique<FerloModule>(FerloGeneration::Second);
    }
    return nullptr;
}

} // namespace tavu::sim
