/*
 * Reads the members of a JSON object into typed variables and reports the first problem as a
 * message that starts with the member's path. Each typed reader goes through member(), which looks
 * the key up and marks it as seen, then checks the type and any limits, and writes its output only
 * once the value has passed. noUnknownMembers() compares the object with the marked keys, so it
 * belongs after the last read.
 */
#include "JsonFields.h"

#include <algorithm>

namespace tavu::sim {

std::string childPath(const std::string& parent, const std::string& key)
{
    // A top-level key gets no leading slash: "" and "b" give "b", "a" and "b" give "a/b".
    return parent.empty() ? key : parent + "/" + key;
}

ObjectReader::ObjectReader(const nlohmann::json& object, std::string path, std::string& error)
    : object_(object), path_(std::move(path)), error_(error)
{
    if (!object_.is_object()) {
        fail("", "must be an object");
    }
}

void ObjectReader::fail(const std::string& key, const std::string& message)
{
    // The first failure wins; later ones leave the message as it is, so one cause is not hidden by
    // its consequences.
    if (error_.empty()) {
        const std::string where = key.empty() ? path_ : childPath(path_, key);
        error_ = (where.empty() ? std::string("document") : where) + ": " + message;
    }
}

const nlohmann::json* ObjectReader::member(const char* key, bool required)
{
    // Marked before the lookup, so a key counts as known even when it is absent or its value is
    // refused.
    seen_.insert(key);
    if (!object_.is_object()) {
        // No message here: the constructor has already reported that this is not an object.
        return nullptr;
    }
    const auto found = object_.find(key);
    if (found == object_.end()) {
        if (required) {
            fail(key, "is required");
        }
        return nullptr;
    }
    return &*found;
}

bool ObjectReader::text(const char* key, std::string& out, bool required)
{
    const nlohmann::json* value = member(key, required);
    if (value == nullptr) {
        // An absent optional member counts as success and leaves the caller's default in out.
        return !required;
    }
    if (!value->is_string()) {
        fail(key, "must be a string");
        return false;
    }
    out = value->get_ref<const std::string&>();
    return true;
}

bool ObjectReader::integer(const char* key, int& out, int minimum, int maximum, bool required)
{
    const nlohmann::json* value = member(key, required);
    if (value == nullptr) {
        return !required;
    }
    if (!value->is_number_integer()) {
        fail(key, "must be an integer");
        return false;
    }
    // Compared at 64 bits before narrowing: 4294967297 cast to int first would typically become 1
    // and pass a range of 0..10.
    const std::int64_t number = value->get<std::int64_t>();
    if (number < minimum || number > maximum) {
        fail(key, "must lie in " + std::to_string(minimum) + ".." + std::to_string(maximum));
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool ObjectReader::boolean(const char* key, bool& out, bool required)
{
    const nlohmann::json* value = member(key, required);
    if (value == nullptr) {
        return !required;
    }
    if (!value->is_boolean()) {
        fail(key, "must be true or false");
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool ObjectReader::optionalBoolean(const char* key, std::optional<bool>& out)
{
    const nlohmann::json* value = member(key, false);
    // An explicit null means the same as an absent member, and both clear an earlier value;
    // boolean() refuses null.
    if (value == nullptr || value->is_null()) {
        out.reset();
        return true;
    }
    if (!value->is_boolean()) {
        fail(key, "must be true, false or null");
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool ObjectReader::oneOf(const char* key, std::string& out, const std::vector<std::string>& allowed,
                         bool required)
{
    // Starts from the caller's default, so when the optional member is absent the default itself
    // must be in the allowed list.
    std::string candidate = out;
    if (!text(key, candidate, required)) {
        return false;
    }
    if (std::find(allowed.begin(), allowed.end(), candidate) == allowed.end()) {
        fail(key, "\"" + candidate + "\" is not a known value");
        return false;
    }
    out = candidate;
    return true;
}

bool ObjectReader::textList(const char* key, std::vector<std::string>& out)
{
    const nlohmann::json* list = array(key);
    if (list == nullptr) {
        // Null stands for an absent list as well as for one of the wrong type, so ok() decides the
        // result.
        return ok();
    }
    // Collected aside, so a bad entry halfway leaves out untouched.
    std::vector<std::string> values;
    for (const auto& entry : *list) {
        if (!entry.is_string()) {
            fail(key, "must hold strings only");
            return false;
        }
        values.push_back(entry.get<std::string>());
    }
    out = std::move(values);
    return true;
}

bool ObjectReader::integerList(const char* key, std::vector<int>& out, int minimum, int maximum,
                               bool asSet)
{
    const nlohmann::json* list = array(key);
    if (list == nullptr) {
        return ok();
    }
    std::vector<int> values;
    for (const auto& entry : *list) {
        if (!entry.is_number_integer() || entry.get<std::int64_t>() < minimum ||
            entry.get<std::int64_t>() > maximum) {
            fail(key, "must hold integers in " + std::to_string(minimum) + ".." +
                          std::to_string(maximum));
            return false;
        }
        values.push_back(entry.get<int>());
    }
    if (asSet) {
        // unique() drops only neighbouring duplicates, hence the sort first: 3, 1, 3 becomes 1, 3.
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
    }
    out = std::move(values);
    return true;
}

const nlohmann::json* ObjectReader::array(const char* key, bool required)
{
    const nlohmann::json* value = member(key, required);
    if (value != nullptr && !value->is_array()) {
        fail(key, "must be an array");
        return nullptr;
    }
    return value;
}

const nlohmann::json* ObjectReader::object(const char* key, bool required)
{
    const nlohmann::json* value = member(key, required);
    if (value != nullptr && !value->is_object()) {
        fail(key, "must be an object");
        return nullptr;
    }
    return value;
}

bool ObjectReader::noUnknownMembers()
{
    if (!object_.is_object()) {
        return false;
    }
    for (const auto& item : object_.items()) {
        // Only this object's own keys are checked; a nested object needs a reader of its own.
        if (seen_.count(item.key()) == 0) {
            fail(item.key(), "is not a known member");
            return false;
        }
    }
    return ok();
}

} // namespace tavu::sim
