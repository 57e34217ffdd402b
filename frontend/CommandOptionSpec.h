// The declaration of one option an action accepts, and the check of its value.
// Handlers own their option specs; prepare() asks the option spec of every
// option given whether its value is acceptable and shows that option spec's
// message when not.
#pragma once

#include <cstdint>
#include <string>

// The allowed-character texts of the option tables. They are shown to the
// operator verbatim in the "invalid characters" message, so their order and
// their repeats are part of the console output.
namespace optionchars {
extern const char* const kFileSet;        // package/output file names and paths
extern const char* const kPasswordSet;    // printable ASCII except "{", "|", "}"
extern const char* const kPackagePathSet; // the password set without repeats
extern const char* const kHexAddressSet;  // IPv4/IPv6 literals
extern const char* const kAddressSet;     // literals and DNS names
extern const char* const kUserSet;        // user names
} // namespace optionchars

// A flag or any option whose value is not examined: every value is accepted.
class CommandOptionSpec {
public:
    CommandOptionSpec(std::string name, std::string description, bool required);
    virtual ~CommandOptionSpec() = default;
    CommandOptionSpec(const CommandOptionSpec&) = delete;
    CommandOptionSpec& operator=(const CommandOptionSpec&) = delete;

    // True when the value is acceptable. A text option may leave the reason
    // for a rejection in message().
    [[nodiscard]] virtual bool validate(const std::string& value);

    [[nodiscard]] const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getDescription() const { return description_; }
    void setDescription(const std::string& description) { description_ = description; }
    [[nodiscard]] bool isRequired() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    [[nodiscard]] const std::string& getMessage() const { return message_; }
    void setMessage(const std::string& message) { message_ = message; }

private:
    std::string name_;
    std::string description_;
    bool required_;
    std::string message_;
};

// A decimal integer within [minimum, maximum].
class NumberCommandOptionSpec final : public CommandOptionSpec {
public:
    NumberCommandOptionSpec(std::string name, std::string description, bool required,
                            std::int32_t minimum, std::int32_t maximum);
    [[nodiscard]] bool validate(const std::string& value) override;

    [[nodiscard]] std::int32_t getMinimum() const { return minimum_; }
    void setMinimum(std::int32_t minimum) { minimum_ = minimum; }
    [[nodiscard]] std::int32_t getMaximum() const { return maximum_; }
    void setMaximum(std::int32_t maximum) { maximum_ = maximum; }

private:
    std::int32_t minimum_;
    std::int32_t maximum_;
};

// A text of bounded length made only of the allowed characters.
class StringCommandOptionSpec final : public CommandOptionSpec {
public:
    StringCommandOptionSpec(std::string name, std::string description, bool required,
                            std::uint32_t minLength, std::uint32_t maxLength,
                            std::string allowedCharacters);
    [[nodiscard]] bool validate(const std::string& value) override;

    [[nodiscard]] std::uint32_t getMinLength() const { return minLength_; }
    void setMinLength(std::uint32_t length) { minLength_ = length; }
    [[nodiscard]] std::uint32_t getMaxLength() const { return maxLength_; }
    void setMaxLength(std::uint32_t length) { maxLength_ = length; }
    [[nodiscard]] const std::string& getAllowedCharacters() const { return allowedCharacters_; }
    void setAllowedCharacters(const std::string& set) { allowedCharacters_ = set; }

private:
    std::uint32_t minLength_;
    std::uint32_t maxLength_;
    std::string allowedCharacters_;
};

// A comma-separated list of words, each one of the allowed words (exact case).
class ValuemapCommandOptionSpec final : public CommandOptionSpec {
public:
    ValuemapCommandOptionSpec(std::string name, std::string description, bool required,
                              std::string allowedWords);
    [[nodiscard]] bool validate(const std::string& value) override;

    [[nodiscard]] const std::string& getAllowedWords() const { return allowedWords_; }
    void setAllowedWords(const std::string& words) { allowedWords_ = words; }

private:
    std::string allowedWords_;
};
