// Text of a descriptor element, shared by the descriptor readers.
#pragma once

#include <libxml/tree.h>
#include <optional>
#include <string>

// The element's text with entities replaced, or nothing when the element is
// missing or its text is empty.
[[nodiscard]] std::optional<std::string> xmlElementText(const xmlNode* element);
