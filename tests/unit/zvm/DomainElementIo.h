#pragma once
// One domain-manager element read from or written to memory, outside any SOAP call: how the
// tests reach the elements of operations that no client call carries.

#include "ElementContext.h"

#include <sstream>
#include <stdsoap2.h>
#include <string>

namespace tavu::test {

// The generated getter of an element class (zvm::soap_get_<class>).
template <typename T> using Getter = T* (*)(struct soap*, T*, const char*, const char*);

// "<d:NAME xmlns:d=...>CHILDREN</d:NAME>", the prefix d bound to the resource domain.
[[nodiscard]] std::string domainElement(const std::string& name, const std::string& children);

// Reads the document's root element, whatever its name, through the class's getter into
// `into`, or into an object the reader allocates when `into` is null. Returns the object read,
// or null with the context's error set.
template <typename T>
[[nodiscard]] T* readElement(struct soap* soap, const std::string& xml, Getter<T> get, T* into)
{
    std::istringstream in(xml);
    soap->is = &in;
    T* result = nullptr;
    if (soap_begin_recv(soap) == SOAP_OK) {
        result = get(soap, into, nullptr, nullptr);
        if (result != nullptr && soap_end_recv(soap) != SOAP_OK) {
            result = nullptr;
        }
    }
    soap->is = nullptr;
    return result;
}

// The document with the namespace declarations of its start tags and the XML declaration
// removed, so that a golden text shows only elements and their content.
[[nodiscard]] std::string withoutDeclarations(const std::string& xml);

// Writes the object as a document under its own element name, as a request body would carry
// it. Returns the text without declarations, or the empty text with the context's error set.
template <typename T> [[nodiscard]] std::string writeElement(struct soap* soap, const T& object)
{
    std::ostringstream out;
    soap->os = &out;
    object.soap_serialize(soap);
    const bool ok = soap_begin_send(soap) == SOAP_OK &&
                    object.soap_put(soap, nullptr, nullptr) == SOAP_OK &&
                    soap_end_send(soap) == SOAP_OK;
    soap->os = nullptr;
    return ok ? withoutDeclarations(out.str()) : std::string();
}

} // namespace tavu::test
