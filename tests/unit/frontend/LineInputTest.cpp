#include "LineInput.h"

#include "MemoryConsole.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

using tavu::platform::Key;
using tavu::platform::KeyKind;

class ScriptedKeys final : public KeySource {
public:
    explicit ScriptedKeys(std::deque<Key> keys) : keys_(std::move(keys)) {}
    bool nextKey(Key& key) override
    {
        if (keys_.empty()) {
            return false;
        }
        key = keys_.front();
        keys_.pop_front();
        return true;
    }
    [[nodiscard]] std::size_t left() const { return keys_.size(); }

private:
    std::deque<Key> keys_;
};

std::deque<Key> typed(const std::string& text)
{
    std::deque<Key> keys;
    for (char c : text) {
        keys.push_back(Key{KeyKind::character, c});
    }
    return keys;
}

std::deque<Key> operator+(std::deque<Key> keys, const std::deque<Key>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

const std::deque<Key> kEnter{Key{KeyKind::enter, '\0'}};
const std::deque<Key> kBackspace{Key{KeyKind::backspace, '\0'}};
const std::deque<Key> kDelete{Key{KeyKind::deleteKey, '\0'}};
const std::deque<Key> kFunction{Key{KeyKind::functionKey, '\0'}};
const std::deque<Key> kArrow{Key{KeyKind::other, '\0'}};

struct LineCase {
    const char* name;
    std::deque<Key> keys;
    std::size_t maxLength;
    bool masked;
    int result;
    std::string text;
    std::string echo;
};

TEST(LineInputTest, KeysBecomeTheLineAndTheEcho)
{
    const LineCase cases[] = {
        {"plain line", typed("admin") + kEnter, 40, false, 5, "admin", "admin\n"},
        {"masked line", typed("pw1") + kEnter, 40, true, 3, "pw1", "***\n"},
        {"extra characters are not taken", typed(std::string(45, 'x')) + kEnter, 40, false, 40,
         std::string(40, 'x'), std::string(40, 'x') + "\n"},
        {"backspace at an empty line does nothing", kBackspace + typed("ab") + kEnter, 40, false, 2,
         "ab", "ab\n"},
        {"backspace and delete remove the last character",
         typed("abc") + kBackspace + kDelete + typed("z") + kEnter, 40, false, 2, "az",
         "abc\b \b\b \bz\n"},
        {"braces, bar and tilde cannot be typed", typed("a{|}~b") + kEnter, 40, false, 2, "ab",
         "ab\n"},
        {"other keys are ignored", typed("a") + kArrow + typed("b") + kEnter, 40, false, 2, "ab",
         "ab\n"},
        {"a function key ends the line without a line end", typed("ab") + kFunction + typed("c"),
         40, false, 2, "ab", "ab"},
        {"end of input with nothing typed", {}, 40, false, kEndOfInput, "", "\n"},
        {"end of input keeps what was typed", typed("yes"), 3, false, 3, "yes", "yes\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedKeys keys(c.keys);
        MemoryConsole echo;
        std::string text;
        EXPECT_EQ(readConsoleLine(keys, echo.stream(), text, c.maxLength, c.masked), c.result);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(echo.raw(), c.echo);
    }
}

TEST(LineInputTest, ReadingStopsAtTheLineEnd)
{
    ScriptedKeys keys(typed("one") + kEnter + typed("two") + kEnter);
    MemoryConsole echo;
    std::string first;
    ASSERT_EQ(readConsoleLine(keys, echo.stream(), first, 40, false), 3);
    EXPECT_EQ(keys.left(), 4u);
    std::string second;
    ASSERT_EQ(readConsoleLine(keys, echo.stream(), second, 40, false), 3);
    EXPECT_EQ(second, "two");
}

} // namespace
