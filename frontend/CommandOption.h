// One command-line option as the parser and the dialogue collect it: the name
// without its leading "-" and the value, which may be empty.
#pragma once

#include <string>

class CommandOption {
public:
    CommandOption() = default;
    CommandOption(std::string name, std::string value)
        : name_(std::move(name)), value_(std::move(value))
    {
    }

    [[nodiscard]] const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getValue() const { return value_; }
    void setValue(const std::string& value) { value_ = value; }

private:
    std::string name_;
    std::string value_;
};
