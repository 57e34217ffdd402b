/*
 * Feeds scripted key presses to UpdateHandler::confirmUpdate and compares both its answer and the
 * exact console text. Each table row supplies the typed text, which TypedLines turns into keys,
 * while the writer sends its output to a MemoryConsole whose text is checked against the expected
 * transcript. Every row gets its own console, writer and key source, so neither output nor an
 * unread key carries over into the next row.
 */
#include "Commands/UpdateHandler.h"
#include "MemoryConsole.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

using tavu::platform::Key;
using tavu::platform::KeyKind;

// Typed lines; running out of them is the end of the input.
class TypedLines final : public KeySource {
public:
    // A newline becomes an enter key without a character and anything else a character key, so
    // "y\n" gives two keys.
    explicit TypedLines(const std::string& text)
    {
        for (char c : text) {
            keys_.push_back(c == '\n' ? Key{KeyKind::enter, '\0'} : Key{KeyKind::character, c});
        }
    }
    // Keys leave in typing order; once the queue is empty the call returns false and key keeps its
    // old value.
    bool nextKey(Key& key) override
    {
        if (keys_.empty()) {
            return false;
        }
        key = keys_.front();
        keys_.pop_front();
        return true;
    }

private:
    std::deque<Key> keys_;
};

TEST(UpdateConfirmationTest, OnlyYesGoesOnAndTheEndOfInputMeansNo)
{
    const std::string question = "Would you like to continue with this update? [YES/NO]: ";
    const std::string intro = "Please verify the above report before continuing.\n\n";
    const std::string cancel = "User has canceled the firmware update\n";
    struct Case {
        const char* name;
        const char* typed;
        bool proceed;
        std::string shown;
    };
    // The transcripts include the echo. For "yess" the second s is neither taken nor shown, so
    // enter submits "yes" and the update goes on.
    const Case cases[] = {
        {"yes", "yes\n", true, intro + question + "yes\n"},
        {"YES in capitals", "YES\n", true, intro + question + "YES\n"},
        {"a single letter cancels", "y\n", false, intro + question + "y\n" + cancel},
        {"no cancels", "no\n", false, intro + question + "no\n" + cancel},
        {"more than three letters cannot be typed", "yess\n", true, intro + question + "yes\n"},
        {"an empty answer asks again", "\n\nyes\n", true,
         intro + question + "\n" + question + "\n" + question + "yes\n"},
        {"end of input at the question is no", "", false, intro + question + "\n" + cancel},
        {"end of input after empty answers is no", "\n", false,
         intro + question + "\n" + question + "\n" + cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryConsole console;
        ConsoleWriter writer(console.stream());
        TypedLines keys(c.typed);
        EXPECT_EQ(UpdateHandler::confirmUpdate(writer, keys), c.proceed);
        EXPECT_EQ(console.text(), c.shown);
    }
}

} // namespace
