// Behaviour of the simulated modules behind their vendor blocks. Blocks are
// plain storage for most module types; a type with a controller of its own
// (the Fibre Channel modules' Ferlo) gets a hook that the Bayward calls around
// every block exchange, with the state's lock held. The hooks keep time on
// the simulator's clock, so a test build's time scale speeds them up exactly
// as it speeds up the program's waits.
#pragma once

#include "Platform/Clock.h"
#include "Scenario.h"

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

namespace tavu::sim {

class ModuleBlockHook {
public:
    virtual ~ModuleBlockHook() = default;
    // Brings the module up to `now` before one of its blocks is read or
    // written.
    virtual void advance(Module& module, platform::Clock::TimePoint now) = 0;
    // After the Bayward stored a written block.
    virtual void blockWritten(Module& module, int block, platform::Clock::TimePoint now) = 0;
    // May change the hex text a block read answers (planted faults).
    virtual void shapeAnswer(int block, std::string& hex) = 0;
    // Test settings and planted faults from the control channel; 0, or 1
    // with `error` set.
    [[nodiscard]] virtual int control(Module& module, const nlohmann::json& request,
                                      std::string& error) = 0;
    // What a test may check of the module's inner state.
    [[nodiscard]] virtual nlohmann::json describe() const = 0;
};

// The hooks of every module of a scenario, by (enclosure, bay). Guarded by
// the state's lock, like the scenario it belongs to.
class ModuleHooks {
public:
    // Where the module farm keeps the modules' file trees ("" without a
    // farm): a controller finds there what was copied onto its module.
    std::string farmDirectory;

    // The hook of the module in that bay, made on first use for its type
    // (and made anew when a test put a module of another type there); null
    // for a type whose blocks are plain storage.
    [[nodiscard]] ModuleBlockHook* forModule(int enclosure, int bay, const Module& module);

private:
    struct Entry {
        std::string moduleType; // the type the hook was made for
        std::unique_ptr<ModuleBlockHook> hook;
    };
    std::map<std::pair<int, int>, Entry> hooks_;
};

// The hook for a module type, or null. `root` is the module's file tree
// ("" when it has none).
[[nodiscard]] std::unique_ptr<ModuleBlockHook> makeModuleHook(const Module& module,
                                                              const std::string& root);

} // namespace tavu::sim
