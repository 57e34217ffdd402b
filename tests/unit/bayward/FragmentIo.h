#pragma once

#include <cstring>
#include <sstream>
#include <stdsoap2.h>
#include <string>

namespace tavu::test {

// A text that a reader set, equal to `expected`.
inline bool sameText(const char* actual, const char* expected)
{
    return actual != nullptr && std::strcmp(actual, expected) == 0;
}

// A SOAP context that reads XML fragments from memory and writes elements to
// memory, for exercising single readers and writers without an envelope.
class FragmentIo {
public:
    FragmentIo();
    FragmentIo(const FragmentIo&) = delete;
    FragmentIo& operator=(const FragmentIo&) = delete;
    ~FragmentIo();

    [[nodiscard]] struct soap* context() const { return ctx_; }

    // Starts reading `xml`; the declarations of the namespace table's
    // prefixes xsi, qvbw and wsse are in scope. Returns the context's code.
    [[nodiscard]] int beginRead(const std::string& xml, bool strict = false);
    // Finishes reading; returns the context's code.
    [[nodiscard]] int endRead();

    // Runs `write` between the send calls and returns what it produced, or
    // the empty text when a step failed.
    template <class Write> [[nodiscard]] std::string written(Write write)
    {
        std::ostringstream out;
        ctx_->os = &out;
        const bool ok = soap_begin_send(ctx_) == SOAP_OK && write(ctx_) == SOAP_OK &&
                        soap_end_send(ctx_) == SOAP_OK;
        ctx_->os = nullptr;
        return ok ? out.str() : std::string();
    }

    // The text content of the element that `xml` ends with and the value of its
    // xsi:type attribute ("" when absent).
    [[nodiscard]] static std::string content(const std::string& xml);
    [[nodiscard]] static std::string xsiType(const std::string& xml);

    // Namespace declarations for the prefixes the fixtures use.
    [[nodiscard]] static std::string declarations();

private:
    struct soap* ctx_;
    std::istringstream in_;
};

} // namespace tavu::test
