// Type-checked reading of JSON objects without exceptions: every accessor
// tests the member's type first, and the first failure is kept with the path
// of the member, so a scenario author or a test sees exactly what is wrong.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavu::sim {

class ObjectReader {
public:
    // `error` is shared by nested readers; it holds the first failure only.
    ObjectReader(const nlohmann::json& object, std::string path, std::string& error);

    [[nodiscard]] bool ok() const { return error_.empty(); }
    [[nodiscard]] const std::string& path() const { return path_; }

    // Each returns false (and records an error) when the member is present
    // with the wrong type or value, or missing while required.
    bool text(const char* key, std::string& out, bool required = false);
    bool integer(const char* key, int& out, int minimum, int maximum, bool required = false);
    bool boolean(const char* key, bool& out, bool required = false);
    bool optionalBoolean(const char* key, std::optional<bool>& out);
    // A text that must be one of `allowed` (exact, case-sensitive).
    bool oneOf(const char* key, std::string& out, const std::vector<std::string>& allowed,
               bool required = false);
    bool textList(const char* key, std::vector<std::string>& out);
    // With `asSet` the list is sorted and duplicates dropped (bay lists);
    // without, positions are kept (per-port tables).
    bool integerList(const char* key, std::vector<int>& out, int minimum, int maximum,
                     bool asSet = true);

    // The member as an array or object for nested reading; null when absent
    // (or when it has the wrong type, which is then recorded).
    [[nodiscard]] const nlohmann::json* array(const char* key, bool required = false);
    [[nodiscard]] const nlohmann::json* object(const char* key, bool required = false);

    // Records a failure of a member that the caller checked itself.
    void fail(const std::string& key, const std::string& message);

    // Refuses members that no accessor asked for. Call after reading.
    bool noUnknownMembers();

private:
    const nlohmann::json* member(const char* key, bool required);

    const nlohmann::json& object_;
    std::string path_;
    std::string& error_;
    std::set<std::string> seen_;
};

// Path of a child: "enclosures" + 3 -> "enclosures/3".
[[nodiscard]] std::string childPath(const std::string& parent, const std::string& key);

} // namespace tavu::sim
