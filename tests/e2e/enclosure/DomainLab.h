// A library context over the lab's enclosures, as the library's start-up
// leaves it: four enclosure records, the first one read from its Bayward and
// checked for its domain, the operator's and the domain user's credentials.
#pragma once

#include "Enclosure/DomainState.h"
#include "EnclosureLab.h"
#include "TavuContext.h"

#include <memory>

namespace tavu::test {

inline constexpr const char* kZvmManager = "127.0.10.11";
inline constexpr const char* kZvmAdmin = "zvadmin";
inline constexpr const char* kZvmAdminPassword = "zv-admin-pass";

class DomainLabTest : public EnclosureLabTest {
protected:
    // The context with enclosure 0 read from the active Bayward and marked
    // by the domain check; the other three records empty.
    std::unique_ptr<TavuContext> makeContext()
    {
        auto context = std::make_unique<TavuContext>();
        context->bwUser = kAdministrator;
        context->bwPassword = SecureBuffer(kAdministratorPassword);
        context->zvmUser = kZvmAdmin;
        context->zvmPassword = SecureBuffer(kZvmAdminPassword);
        const nlohmann::json domain = state()["domain"];
        context->zvmVersion = domain.is_object() ? domain.value("firmwareVersion", "") : "";
        context->enclosures.push_back(inventory());
        for (std::size_t i = 1; i < contextEnclosureCount; ++i) {
            context->enclosures.push_back(std::make_unique<EnclosureInfo_t>());
        }
        EXPECT_EQ(checkDomainConfiguration(*context->enclosures[0]), 0);
        return context;
    }

    // The SOAP operations journalled since `mark` (a journal size), of one
    // service ("bayward" or "zvm") or of both when `service` is empty.
    static std::vector<std::string> soapOperationsSince(std::size_t mark,
                                                        const std::string& service = "")
    {
        std::vector<std::string> names;
        const std::vector<nlohmann::json> events = journal();
        for (std::size_t i = mark; i < events.size(); ++i) {
            const std::string kind = events[i].value("service", "");
            if ((kind == "bayward" || kind == "zvm") && (service.empty() || kind == service)) {
                names.push_back(events[i].value("operation", ""));
            }
        }
        return names;
    }

    // The users of enclosure `index` in the simulator's state.
    static std::vector<std::string> bwUsers(int index)
    {
        std::vector<std::string> names;
        const nlohmann::json now = state();
        for (const auto& user : now["enclosures"][index]["users"]) {
            names.push_back(user["name"].get<std::string>());
        }
        return names;
    }
};

} // namespace tavu::test
