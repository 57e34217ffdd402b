#include "ModuleHooks.h"
#include "FerloModule.h"

namespace tavu::sim {

ModuleBlockHook* ModuleHooks::forModule(int enclosure, int bay, const Module& module)
{
    Entry& entry = hooks_[std::make_pair(enclosure, bay)];
    if (entry.hook == nullptr || entry.moduleType != module.moduleType) {
        entry.moduleType = module.moduleType;
        entry.hook = makeModuleHook(module);
    }
    return entry.hook.get();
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
