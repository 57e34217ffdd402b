#pragma once
// A SOAP context that reads single elements from text and writes objects back to text, outside
// any envelope or HTTP exchange, for tests of the generated readers and writers of one type.

#include "ElementContext.h"

#include <functional>
#include <string>

namespace tavu::test {

class ElementIo {
public:
    // strict: the context reads in the generator's strict mode (occurrence and bounds checked).
    explicit ElementIo(bool strict);

    // Reads the text with the reader, which returns the object read or null; returns the
    // context's error, 0 when the element was taken. Objects belong to the context.
    [[nodiscard]] int read(const std::string& xml,
                           const std::function<void*(struct soap*)>& reader);

    // The text the writer writes (one element); empty, with a failed test, when it fails.
    [[nodiscard]] std::string write(const std::function<int(struct soap*)>& writer);

    [[nodiscard]] struct soap* soap() const { return soap_.get(); }

private:
    SoapContext soap_;
};

} // namespace tavu::test
