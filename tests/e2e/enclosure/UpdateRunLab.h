// A lab for whole update runs against the simulator: the process
// starts in a directory of its own and works in another, as the front end
// does; a domain has a backup and a support dump to save; the engine's
// hooks and the run's locks are given back after each test.
#pragma once

#include "DomainLab.h"
#include "ProcessServices.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "Update/EngineHooks.h"

#include <cstdlib>
#include <filesystem>

namespace tavu::test {

class UpdateRunLab : public DomainLabTest {
protected:
    void SetUp() override
    {
        DomainLabTest::SetUp();
        saved_ = updateEngineHooks();
        char name[] = "/tmp/tavu-update-run.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        std::filesystem::create_directories(root_ / "start");
        std::filesystem::create_directories(root_ / "work");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_ / "work");
        initialDirectory = (root_ / "start").string();
        if (state()["domain"].is_object()) {
            setState("/domain/configBackup",
                     {{"fileName", "zvConfig-RUN.dat"}, {"text", "backup"}});
            setState("/domain/supportDump", {{"fileName", "zvSupport-RUN"}, {"text", "dump"}});
        }
    }
    void TearDown() override
    {
        updateEngineHooks() = saved_;
        releaseUpdateMutex();
        initialDirectory.clear();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
        DomainLabTest::TearDown();
    }

    // As the front end leaves the context once it has signed in to the
    // lab's Bayward and domain manager.
    static void signIn(TavuContext& context)
    {
        context.contextKind = CONTEXT_KIND_BAYWARD;
        context.bwAddress = kActiveBayward;
        context.bwSessionKey = "lab";
        context.bwInitialised = true;
        context.zvmSessionKey = "lab";
        context.zvmInitialised = true;
    }

    std::filesystem::path root_;

private:
    std::filesystem::path previous_;
    UpdateEngineHooks saved_;
};

} // namespace tavu::test
