/*
 * Wraps child markup in a namespaced root element so that a reader can parse it, and strips the
 * declarations from written documents so that they compare equal to short hand-written texts.
 */
#include "DomainElementIo.h"

#include "TavuNamespaces.h"

#include <regex>

namespace tavu::test {

// The children are inserted as they are, so they must already be escaped and must use the prefix
// d.
std::string domainElement(const std::string& name, const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><d:" + name + " xmlns:d=\"" +
           tavu::soapns::kZvmResourceDomainNamespace + "\">" + children + "</d:" + name + ">";
}

std::string withoutDeclarations(const std::string& xml)
{
    // Compiled once and reused. The space before xmlns belongs to the match, so no gap stays in
    // the start tag, while other attributes such as xsi:nil are kept.
    static const std::regex declarations(R"(<\?xml[^>]*\?>\s*| xmlns:[A-Za-z0-9_-]+="[^"]*")");
    std::string text = std::regex_replace(xml, declarations, "");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace tavu::test
