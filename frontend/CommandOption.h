// One command-line option as the parser and the dialogue collect it: the name
// without its leading "-" and the value, which may be empty. A value may be a
// password: whatever the option, its bytes are wiped before its storage is
// let go or reused, so no copy of it lingers in freed memory.
#pragma once

#include "SecureBuffer.h"
#include "StringUtil.h"

#include <string>

class CommandOption {
public:
    CommandOption() = default;
    CommandOption(std::string name, std::string value)
        : name_(std::move(name)), value_(std::move(value))
    {
    }
    ~CommandOption() { wipeString(value_); }
    // No moves: a moved-from value keeps its bytes where nothing wipes them,
    // so a vector that grows copies, and the old copies are wiped.
    CommandOption(const CommandOption& other) = default;
    CommandOption& operator=(const CommandOption& other)
    {
        if (this != &other) {
            name_ = other.name_;
            setValue(other.value_);
        }
        return *this;
    }

    [[nodiscard]] const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getValue() const { return value_; }
    void setValue(const std::string& value)
    {
        if (&value != &value_) {
            wipeString(value_);
            value_ = value;
        }
    }

private:
    std::string name_;
    std::string value_;
};

// Options whose values are secrets (the Bayward, domain and backup
// passwords): where a value has to be shown, it is shown masked. Any letter
// case counts, so a password given as -P is not shown either.
[[nodiscard]] inline bool isSecretOption(const std::string& name)
{
    return equalsIgnoreCase(name, "p") || equalsIgnoreCase(name, "zvp") ||
           equalsIgnoreCase(name, "cp");
}

// The value as the console and the log may show it: a fixed mask, which
// tells neither the secret nor its length, for a non-empty secret.
[[nodiscard]] inline std::string shownValue(const std::string& name, const std::string& value)
{
    return isSecretOption(name) && !value.empty() ? std::string("********") : value;
}
