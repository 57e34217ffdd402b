/*
 * Splits the text at angle brackets and feeds tags, and the text between them, to a collector that
 * keeps a stack of the open elements. An element that closes without children below the root
 * becomes one line. Text is handed over before the tag that follows it, so a closing tag finds its
 * element's text complete. Scanning ends at the root's closing tag.
 */
#include "LeafList.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavu::test {

namespace {

struct OpenElement {
    std::string name;
    bool hasChild = false;
    std::string text;
};

std::string localName(const std::string& tag)
{
    const auto end = tag.find_first_of(" \t\r\n/");
    // The slash ends the name as well, so the self-closing tag "m:id/" gives "id".
    const std::string qualified = tag.substr(0, end);
    const auto colon = qualified.find(':');
    return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
}

class LeafCollector {
public:
    explicit LeafCollector(std::string root) : root_(std::move(root)) {}

    // Returns false once the root element has closed.
    bool onTag(const std::string& tag)
    {
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') {
            return true;
        }
        if (tag[0] == '/') {
            return close(false);
        }
        if (!stack_.empty()) {
            stack_.back().hasChild = true;
        }
        stack_.push_back({localName(tag), false, {}});
        // Depths start at 1 after the push, which leaves 0 to mean that no root was found yet. A
        // deeper element of the same name is then an ordinary one.
        if (rootDepth_ == 0 && stack_.back().name == root_) {
            rootDepth_ = stack_.size();
        }
        if (tag.back() == '/') {
            return close(tag.find("nil=\"true\"") != std::string::npos);
        }
        return true;
    }

    void onText(const std::string& text)
    {
        if (!stack_.empty()) {
            stack_.back().text += text;
        }
    }

    std::vector<std::string> leaves;

private:
    bool close(bool nil)
    {
        if (stack_.empty()) {
            return false;
        }
        const OpenElement& top = stack_.back();
        // With a, root, x and y open, rootDepth_ is 2 and the loop joins entries 2 and 3: a y
        // holding 1 gives "x/y=1".
        if (rootDepth_ != 0 && stack_.size() > rootDepth_ && !top.hasChild) {
            std::string path;
            for (std::size_t i = rootDepth_; i < stack_.size(); ++i) {
                path += (i == rootDepth_ ? "" : "/") + stack_[i].name;
            }
            leaves.push_back(path + "=" + (nil ? std::string("(nil)") : top.text));
        }
        const bool rootClosed = stack_.size() == rootDepth_;
        stack_.pop_back();
        return !rootClosed;
    }

    std::string root_;
    std::vector<OpenElement> stack_;
    std::size_t rootDepth_ = 0;
};

} // namespace

std::vector<std::string> leavesUnder(const std::string& xml, const std::string& root)
{
    LeafCollector collector(root);
    std::size_t pos = 0;
    while (pos < xml.size()) {
        const auto open = xml.find('<', pos);
        // Without a further tag, open is npos, the largest size, and min cuts it to the end of the
        // text.
        collector.onText(xml.substr(pos, std::min(open, xml.size()) - pos));
        if (open == std::string::npos) {
            break;
        }
        const auto close = xml.find('>', open);
        if (close == std::string::npos) {
            ADD_FAILURE() << "unterminated tag at offset " << open;
            break;
        }
        if (!collector.onTag(xml.substr(open + 1, close - open - 1))) {
            break;
        }
        pos = close + 1;
    }
    return collector.leaves;
}

void expectSameLeaves(const std::vector<std::string>& expected,
                      const std::vector<std::string>& actual)
{
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (expected[i] != actual[i]) {
            ADD_FAILURE() << "leaf " << i << " differs\n  expected: " << expected[i]
                          << "\n  actual:   " << actual[i];
            // One missing leaf shifts all later ones, so only the first difference is worth
            // reporting.
            return;
        }
    }
    if (expected.size() != actual.size()) {
        ADD_FAILURE() << "expected " << expected.size() << " leaves, got " << actual.size()
                      << "; first extra: "
                      << (expected.size() > common ? expected[common] : actual[common]);
    }
}

} // namespace tavu::test
