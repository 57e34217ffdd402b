/*
 * Scans XML text tag by tag and flattens its first element tree into path and text pairs that
 * tests can compare. The scan keeps a stack of open elements: a start tag pushes one and emits its
 * attributes at once, text collects on the top entry, and an end tag pops it, emitting a leaf if
 * it had no child element. The helpers for tests run that scan, turning its error text into a test
 * failure, and compare two leaf lists in order.
 */
#include "XmlLeaves.h"

#include <gtest/gtest.h>
#include <map>

namespace tavu::test {

namespace {

std::string localName(const std::string& qname)
{
    const auto colon = qname.find(':');
    return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

struct Open {
    std::string name;
    std::string path;
    std::string text;
    bool hasChild = false;
    bool nil = false;
    // Counts children by local name, so siblings that differ only in prefix share one numbering.
    std::map<std::string, int> childCount;
};

// The attributes of a start tag as leaves below the element's path, in the order written;
// namespace declarations and the schema-instance attributes are markup, not content.
void attributeLeaves(const std::string& tag, const std::string& path, std::vector<XmlLeaf>& out)
{
    std::size_t pos = tag.find_first_of(" \t\r\n");
    while (pos != std::string::npos) {
        // Skipping the slash too keeps the end of a self-closing tag from being read as an
        // attribute name.
        const auto nameBegin = tag.find_first_not_of(" \t\r\n/", pos);
        const auto eq = tag.find('=', nameBegin);
        if (nameBegin == std::string::npos || eq == std::string::npos || eq + 1 >= tag.size()) {
            return;
        }
        const char quote = tag[eq + 1];
        const auto valueEnd = tag.find(quote, eq + 2);
        if (valueEnd == std::string::npos) {
            return;
        }
        const std::string name = tag.substr(nameBegin, eq - nameBegin);
        if (name.rfind("xmlns", 0) != 0 && name.rfind("xsi:", 0) != 0) {
            out.push_back({path + "/@" + localName(name), tag.substr(eq + 2, valueEnd - eq - 2)});
        }
        pos = valueEnd + 1;
    }
}

// Opens an element under the innermost open one and gives it its indexed path.
void openElement(std::vector<Open>& stack, const std::string& qname, bool nil)
{
    Open element;
    element.name = localName(qname);
    element.nil = nil;
    std::string step = element.name;
    if (!stack.empty()) {
        Open& parent = stack.back();
        parent.hasChild = true;
        // The count before the increment is the index: the first "item" sees 0 and stays plain,
        // the next two become "item[1]" and "item[2]".
        const int seen = parent.childCount[element.name]++;
        if (seen > 0) {
            step += "[" + std::to_string(seen) + "]";
        }
        element.path = parent.path + "/" + step;
    } else {
        element.path = step;
    }
    stack.push_back(std::move(element));
}

// Closes the innermost element; false when the end tag names another one.
bool closeElement(std::vector<Open>& stack, const std::string& qname, std::vector<XmlLeaf>& out)
{
    if (stack.empty() || stack.back().name != localName(qname)) {
        return false;
    }
    // This refers into the stack, so the leaf must be built before the pop below.
    const Open& element = stack.back();
    if (!element.hasChild) {
        // Layout between the tags of an element without content is no text.
        const bool blank = element.text.find_first_not_of(" \t\r\n") == std::string::npos;
        const std::string text = blank ? std::string() : element.text;
        out.push_back({element.path, element.nil ? std::string("(nil)") : text});
    }
    stack.pop_back();
    return true;
}

} // namespace

std::vector<XmlLeaf> xmlLeaves(const std::string& xml, std::string* error)
{
    std::vector<XmlLeaf> out;
    std::vector<Open> stack;
    bool rootDone = false;
    std::size_t pos = 0;
    auto failWith = [error](const std::string& why) {
        *error = why;
        return std::vector<XmlLeaf>{};
    };
    while (pos < xml.size() && !rootDone) {
        const auto lt = xml.find('<', pos);
        if (lt == std::string::npos) {
            break;
        }
        if (!stack.empty()) {
            // Appended, because a comment or child tag splits the text: "a", a comment, then "b"
            // gives "ab". Text of an element with children is collected but never emitted.
            stack.back().text += xml.substr(pos, lt - pos);
        }
        const auto gt = xml.find('>', lt);
        if (gt == std::string::npos || xml.compare(lt, 9, "<![CDATA[") == 0) {
            return failWith("unterminated or unsupported markup at " + std::to_string(lt));
        }
        const std::string tag = xml.substr(lt + 1, gt - lt - 1);
        pos = gt + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') {
            continue;
        }
        if (tag[0] == '/') {
            if (!closeElement(stack, tag.substr(1), out)) {
                return failWith("unmatched end tag </" + tag.substr(1) + ">");
            }
            rootDone = stack.empty();
            continue;
        }
        const bool selfClosing = tag.back() == '/';
        const std::string qname = tag.substr(0, tag.find_first_of(" \t\r\n/"));
        const bool nil = tag.find(":nil=\"true\"") != std::string::npos;
        openElement(stack, qname, nil);
        // Attributes don't count as children, so an element x with attribute k="1" and no child
        // elements gives two leaves, "x/@k" and then "x".
        attributeLeaves(tag, stack.back().path, out);
        // No end tag will follow, so the element is closed here; a self-closing root also ends the
        // scan.
        if (selfClosing) {
            closeElement(stack, qname, out);
            rootDone = stack.empty();
        }
    }
    // Also reached for empty input or input without any element.
    if (!rootDone) {
        return failWith("the root element does not end");
    }
    return out;
}

std::vector<XmlLeaf> leavesBelow(const std::string& xml, const std::string& prefix)
{
    // Must start empty, since the scan writes it only on failure.
    std::string error;
    std::vector<XmlLeaf> leaves = xmlLeaves(xml, &error);
    EXPECT_EQ(error, "");
    for (XmlLeaf& leaf : leaves) {
        EXPECT_EQ(leaf.path.rfind(prefix, 0), 0u) << leaf.path;
        leaf.path.erase(0, prefix.size());
    }
    return leaves;
}

void expectSameLeaves(const std::vector<XmlLeaf>& expected, const std::vector<XmlLeaf>& actual)
{
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A differing path means the lists are out of step, so the assertion leaves the function,
        // skipping the later leaves and the size check; a differing text lets the loop go on.
        ASSERT_EQ(actual[i].path, expected[i].path) << "first difference at leaf " << i;
        EXPECT_EQ(actual[i].text, expected[i].text) << actual[i].path;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

} // namespace tavu::test
