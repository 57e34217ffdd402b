#pragma once
// A flat view of an XML element tree, for comparing a hand-written reply with what the binding
// makes of it: every element without child elements and every attribute becomes one leaf,
// named by the local names of its ancestors ("a/b/@name" for an attribute). Prefixes, namespace
// declarations and xsi attributes are ignored, so the same tree written under other prefixes
// gives the same leaves.

#include <string>
#include <vector>

namespace tavu::test {

struct XmlLeaf {
    // Local names from the root down, joined by '/'; the second and later siblings of one name
    // carry their position, as in "item[1]".
    std::string path;
    // The element's text as written (entities are not decoded), empty when it is only layout;
    // "(nil)" for xsi:nil="true".
    std::string text;

    bool operator==(const XmlLeaf&) const = default;
};

// The leaves of the first element of the document, in document order. A document that is not
// well-formed in the simple sense this needs (matching tags, no CDATA) gives an empty list and
// sets the error text.
[[nodiscard]] std::vector<XmlLeaf> xmlLeaves(const std::string& xml, std::string* error);

// The leaves of the document with the path prefix (for example "Envelope/Body/reply/") removed;
// a malformed document or a leaf outside the prefix fails the current test.
[[nodiscard]] std::vector<XmlLeaf> leavesBelow(const std::string& xml, const std::string& prefix);

// Fails the current test at the first leaf whose path differs, and for every differing text.
void expectSameLeaves(const std::vector<XmlLeaf>& expected, const std::vector<XmlLeaf>& actual);

} // namespace tavu::test
