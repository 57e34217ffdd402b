#include "LineInput.h"

#include "Platform/Result.h"

namespace {

using tavu::platform::Key;
using tavu::platform::KeyKind;

void echoText(std::FILE* echo, const char* text)
{
    (void)std::fputs(text, echo);
    std::fflush(echo);
}

// The console in raw, no-echo mode for as long as one read lasts, so the
// terminal is never left without echo between prompts.
class ConsoleKeys final : public KeySource {
public:
    bool nextKey(Key& key) override
    {
        int error = 0;
        return console_.readKey(key, error) == tavu::platform::kOk;
    }

private:
    tavu::platform::RawConsole console_;
};

} // namespace

int readConsoleLine(KeySource& keys, std::FILE* echo, std::string& text, std::size_t maxLength,
                    bool masked)
{
    std::size_t typed = 0;
    // The answer may be a password: room for all of it at once, so that
    // growing it leaves no earlier copy behind in freed memory.
    text.reserve(text.size() + maxLength);
    Key key;
    for (;;) {
        if (!keys.nextKey(key)) {
            echoText(echo, "\n");
            // Whatever was typed before the end still counts as the answer.
            return typed == 0 ? kEndOfInput : static_cast<int>(text.size());
        }
        switch (key.kind) {
        case KeyKind::enter:
            echoText(echo, "\n");
            return static_cast<int>(text.size());
        case KeyKind::functionKey:
            return static_cast<int>(text.size());
        case KeyKind::backspace:
        case KeyKind::deleteKey:
            if (typed > 0) {
                echoText(echo, "\b \b");
                text.back() = '\0'; // not left behind the text's end
                text.pop_back();
                --typed;
            }
            break;
        case KeyKind::character: {
            const auto code = static_cast<unsigned char>(key.ch);
            if (code >= 32 && code <= 122 && typed < maxLength) {
                text += key.ch;
                ++typed;
                const char shown[2] = {masked ? '*' : key.ch, '\0'};
                echoText(echo, shown);
            }
            break;
        }
        case KeyKind::other:
            break;
        }
    }
}

std::unique_ptr<KeySource> consoleKeys()
{
    return std::make_unique<ConsoleKeys>();
}

int readConsoleLine(std::FILE* echo, std::string& text, std::size_t maxLength, bool masked)
{
    ConsoleKeys keys;
    return readConsoleLine(keys, echo, text, maxLength, masked);
}

void waitForReturn()
{
    ConsoleKeys keys;
    Key key;
    while (keys.nextKey(key) && key.kind != KeyKind::enter) {
    }
}
