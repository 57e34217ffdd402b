// The enumeration texts of both peers that the simulated state holds, in the
// order of their wire values. The state keeps texts, so a scenario reads the
// way the wire does; the SOAP glue turns them into the generated values.
#pragma once

#include <string>
#include <vector>

namespace tavu::sim::enums {

// Bayward (qvbw). bwRole has no value 3, so its texts carry their values.
struct Valued {
    int value;
    const char* text;
};
[[nodiscard]] const std::vector<Valued>& bwRole();
[[nodiscard]] const std::vector<std::string>& userAcl();
[[nodiscard]] const std::vector<std::string>& opStatus();
[[nodiscard]] const std::vector<std::string>& presence();
[[nodiscard]] const std::vector<std::string>& power();
[[nodiscard]] const std::vector<std::string>& interconnectTrayType();

// Domain manager (qvzvm, qvzvd).
[[nodiscard]] const std::vector<std::string>& domainControlMode();
[[nodiscard]] const std::vector<std::string>& externalManagerLockState();
[[nodiscard]] const std::vector<std::string>& checkpointRedundancyState();
[[nodiscard]] const std::vector<std::string>& importStatus();
[[nodiscard]] const std::vector<std::string>& managedStatus();
[[nodiscard]] const std::vector<std::string>& operationalStatus();
[[nodiscard]] const std::vector<std::string>& roleType();
[[nodiscard]] const std::vector<std::string>& operationType();

// Module kinds as the program names them.
[[nodiscard]] const std::vector<std::string>& moduleType();

// Texts of a Valued table, for validation.
[[nodiscard]] std::vector<std::string> texts(const std::vector<Valued>& table);

// Wire value of a text: its position in the list (or its Valued value), -1
// when the text is not listed.
[[nodiscard]] int valueOf(const std::vector<std::string>& table, const std::string& text);
[[nodiscard]] int valueOf(const std::vector<Valued>& table, const std::string& text);

} // namespace tavu::sim::enums
