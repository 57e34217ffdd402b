// Support of the domain-manager client tests in the lab: the control
// channel, the journal, the library log and a state that each test starts
// from afresh.
#pragma once

#include "ControlClient.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavu::sim::zvmlab {

// The domain manager of the scenarios and its users.
inline constexpr const char* kManager = "127.0.10.11";
inline constexpr const char* kAdmin = "zvadmin";
inline constexpr const char* kAdminPassword = "zv-admin-pass";
inline constexpr const char* kNetwork = "zvnetwork";
inline constexpr const char* kNetworkPassword = "zv-network-pass";

[[nodiscard]] nlohmann::json control(const nlohmann::json& request);
// Sets one member of the simulator's state.
void setState(const std::string& pointer, const nlohmann::json& value);
// The next call of `operation` answers a fault with `reason`.
void plantFault(const std::string& operation, const std::string& reason);

// The domain-manager requests the journal holds after its first `from`
// requests, in the order they arrived.
[[nodiscard]] std::vector<nlohmann::json> zvmRequests(std::size_t from);
[[nodiscard]] std::size_t journalSize();
// The operations of those requests, in order.
[[nodiscard]] std::vector<std::string> operations(const std::vector<nlohmann::json>& requests);
// The first of `requests` for `operation`; null when there is none.
[[nodiscard]] nlohmann::json requestFor(const std::vector<nlohmann::json>& requests,
                                        const std::string& operation);
// Live domain-manager sessions.
[[nodiscard]] std::size_t zvmSessions();
// Library log records written since the test began.
[[nodiscard]] std::string libraryLog();

// Restores the scenario's domain and modules after each test and points the
// library log at a file of its own.
class ZvmLabTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::size_t journalStart_ = 0;
};

} // namespace tavu::sim::zvmlab
