/*
 * Draws random characters from OpenSSL's generator and builds passwords from them. A text is drawn
 * position by position, with a callback choosing the character class for each index; the two
 * password functions differ in that callback. A failed draw leaves their output empty and returns
 * 1, but ends the process in the single-character function, whose return value has no room for an
 * error.
 */
#include "GetPassword.h"

#include "TavuLog.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <vector>

namespace {

// A uniform value from `low` to `high`: bytes at or above the largest
// multiple of the range are drawn again, so no character is favoured.
bool drawCharacter(char low, char high, char& out)
{
    const unsigned range = static_cast<unsigned char>(high) - static_cast<unsigned char>(low) + 1;
    // For the 94 printable characters 256 % 94 is 68, so the limit is 188: bytes 188 to 255 are
    // drawn again, and 0 to 187 cover each character exactly twice.
    const unsigned limit = 256 - (256 % range);
    for (;;) {
        unsigned char byte = 0;
        if (RAND_bytes(&byte, 1) != 1) {
            return false;
        }
        if (byte < limit) {
            out = static_cast<char>(static_cast<unsigned char>(low) + byte % range);
            return true;
        }
    }
}

struct CharacterClass {
    char low;
    char high;
};

constexpr CharacterClass upperCase{'A', 'Z'};
constexpr CharacterClass lowerCase{'a', 'z'};
constexpr CharacterClass digit{'0', '9'};
constexpr CharacterClass printable{'!', '~'}; // the 94 printable characters without the blank

} // namespace

// `high` comes first here, the reverse of drawCharacter's order; both are char, so the compiler
// would not notice a swap.
char randomCharacter(char high, char low)
{
    TAVU_ASSERT(static_cast<unsigned char>(high) >= static_cast<unsigned char>(low));
    char result = 0;
    if (!drawCharacter(low, high, result)) {
        TAVU_LOG("The system's random source failed");
        tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);
    }
    return result;
}

namespace {

// Draws `length` characters, the i-th from classOf(i), into `out`.
template <typename ClassOf>
int drawText(unsigned length, SecureBuffer& out, ClassOf classOf)
{
    out.clear();
    // The extra zero element terminates the text for assign.
    std::vector<char> text(length + 1, '\0');
    int result = 0;
    for (unsigned i = 0; i < length && result == 0; ++i) {
        const CharacterClass& set = classOf(i);
        if (!drawCharacter(set.low, set.high, text[i])) {
            TAVU_LOG("The system's random source failed");
            result = 1;
        }
    }
    if (result == 0) {
        out.assign(text.data());
        // The classes in use do not contain '\0', so a different length means that the buffer did
        // not take the whole text.
        if (out.length() != length) {
            result = 1;
        }
    }
    // Runs on failure too, when some characters may already be drawn. A plain memset just before
    // the vector is freed could be optimised away.
    OPENSSL_cleanse(text.data(), text.size());
    if (result != 0) {
        out.clear();
    }
    return result;
}

} // namespace

int generatePassword(unsigned length, SecureBuffer& out)
{
    TAVU_ASSERT(length >= 3);
    return drawText(length, out, [](unsigned i) -> const CharacterClass& {
        // The three fixed positions guarantee one character of each class, whatever the rest turns
        // out to be.
        return i == 0 ? upperCase : i == 1 ? lowerCase : i == 2 ? digit : printable;
    });
}

int generateLetters(unsigned length, SecureBuffer& out)
{
    return drawText(length, out, [](unsigned) -> const CharacterClass& { return lowerCase; });
}
