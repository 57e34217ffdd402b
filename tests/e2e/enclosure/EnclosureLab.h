// What the enclosure core's lab tests share: an enclosure record with a
// Bayward session of the scenario's target, the simulator's state, journal
// and farm, and a clock that records every pause the core asks for.
#pragma once

#include "../bwclient/BwLab.h"
#include "../fcchannel/FcLab.h"
#include "Enclosure/BaywardChecks.h"
#include "Enclosure/EnclosureInventory.h"
#include "EnclosureRecords.h"
#include "Platform/Signals.h"

#include <map>
#include <memory>

namespace tavu::test {

class EnclosureLabTest : public BwLabTest {
protected:
    void SetUp() override
    {
        // As the program does at start-up: a peer that closes its socket
        // (the listener on a module's port where no domain manager runs) is
        // an error of that call, not the end of the process.
        platform::ignoreBrokenPipe();
        BwLabTest::SetUp();
        // As the library's start-up does: a peer that closes its socket
        // during a write (a module's port that only accepts and closes)
        // must give an error, not end the process.
        platform::ignoreBrokenPipe();
        control({{"command", "clearModuleFaults"}});
        // Time runs fast in these labs: keep sessions from expiring.
        setState("/sessionTimeoutSeconds", 86400);
        clock_ = std::make_unique<RecordingClock>(platform::clock());
        installed_ = std::make_unique<platform::ScopedClock>(*clock_);
    }
    void TearDown() override
    {
        installed_.reset();
        control({{"command", "clearModuleFaults"}});
        BwLabTest::TearDown();
    }

    // An enclosure whose session is logged in as the administrator at
    // `bayward`, with the Bayward's firmware version read as the connect
    // step reads it.
    std::unique_ptr<EnclosureInfo_t> openEnclosure(const char* bayward = kActiveBayward)
    {
        auto enclosure = std::make_unique<EnclosureInfo_t>();
        enclosure->bwSession = adminSession(bayward);
        if (enclosure->bwSession != nullptr) {
            std::string version;
            EXPECT_EQ(fw_bw_get_BwInfo(enclosure->bwSession.get(), version), 0);
            enclosure->bwSession->bwVersion = version;
        }
        return enclosure;
    }

    // identifyEnclosure, validateBwState and the inventory, as the library's
    // initialisation runs them.
    std::unique_ptr<EnclosureInfo_t> inventory(const char* bayward = kActiveBayward)
    {
        auto enclosure = openEnclosure(bayward);
        EXPECT_EQ(identifyEnclosure(*enclosure), 0);
        EXPECT_EQ(validateBwState(enclosure.get()), 0);
        EXPECT_EQ(fillEnclosureTrayInfo(*enclosure, enclosure->zvMode == 1), 0);
        return enclosure;
    }

    // The next `count` calls of a Bayward operation answer a SOAP fault.
    static void failBaywardCalls(const std::string& operation, int count)
    {
        control({{"command", "fault"},
                 {"service", "bayward"},
                 {"operation", operation},
                 {"code", "SOAP-ENV:Receiver"},
                 {"reason", "busy"},
                 {"count", count}});
    }

    // The scenario's module record of a bay of enclosure `index` (null when
    // the scenario has none).
    static nlohmann::json scenarioModule(int bay, int index = 0)
    {
        const nlohmann::json now = state();
        for (const auto& module : now["enclosures"][index]["modules"]) {
            if (module["bay"] == bay) {
                return module;
            }
        }
        return nullptr;
    }

    std::unique_ptr<RecordingClock> clock_;
    std::unique_ptr<platform::ScopedClock> installed_;
};

} // namespace tavu::test
