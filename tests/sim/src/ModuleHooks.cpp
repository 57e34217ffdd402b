/*
 * Keeps one controller hook per enclosure and bay, made by a factory that picks it from the
 * module's type text. When the type in a bay changes, the old hook is destroyed, so a pointer
 * handed out earlier must not be kept.
 */
#include "ModuleHooks.h"
#include "FerloModule.h"

namespace tavu::sim {

ModuleBlockHook* ModuleHooks::forModule(int enclosure, int bay, const Module& module)
{
    // The lookup inserts an empty entry for a new bay, whose null hook leads to the factory call
    // below.
    Entry& entry = hooks_[std::make_pair(enclosure, bay)];
    if (entry.hook == nullptr || entry.moduleType != module.moduleType) {
        entry.moduleType = module.moduleType;
        const bool hasTree = !farmDirectory.empty() && !module.address.empty();
        entry.hook =
            makeModuleHook(module, hasTree ? farmDirectory + "/" + module.address + "/root" : "");
    }
    return entry.hook.get();
}

std::unique_ptr<ModuleBlockHook> makeModuleHook(const Module& module, const std::string& root)
{
    if (module.moduleType == "ZV-FC") {
        return std::make_unique<FerloModule>(FerloGeneration::First, root);
    }
    if (module.moduleType == "ZV-FC2" || module.moduleType == "ZV-FC3") {
        return std::make_unique<FerloModule>(FerloGeneration::Second, root);
    }
    return nullptr;
}

} // namespace tavu::sim
