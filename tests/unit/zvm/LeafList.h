#pragma once
// Flattens an XML element into the list of its leaf elements, in document order, as
// "path=text" lines: the path is the chain of local names below the element, a nil leaf reads
// "(nil)". Prefixes and namespace declarations are dropped, so a reply written by hand with the
// peer's own prefixes compares with what the generated writer produces.

#include <string>
#include <vector>

namespace tavu::test {

// The leaves below the first element whose local name is root; empty when there is none.
// Handles only what the fixtures hold: no comments, CDATA or entities inside leaf texts.
[[nodiscard]] std::vector<std::string> leavesUnder(const std::string& xml, const std::string& root);

// Fails the current test at the first line where the two lists differ, naming both lines.
void expectSameLeaves(const std::vector<std::string>& expected,
                      const std::vector<std::string>& actual);

} // namespace tavu::test
