// Splits a text at a set of delimiter characters, one token at a time.
// Runs of delimiters and delimiters at either end yield no empty tokens.
#pragma once

#include <cstddef>
#include <string>

class StringTokenizer {
public:
    // A null `delimiters` means white space: " \f\n\r\t\v".
    StringTokenizer(const char* delimiters, std::string text);
    // The text may be a command line with passwords in it: its copy here is
    // wiped, and no token is copied out unless asked for.
    ~StringTokenizer();
    StringTokenizer(const StringTokenizer&) = delete;
    StringTokenizer& operator=(const StringTokenizer&) = delete;

    // Back to the first token.
    void reset();
    // The number of tokens in the whole text, whatever the current position.
    [[nodiscard]] int countTokens();
    // The current token ("" when none is left); moves on to the next one.
    [[nodiscard]] std::string nextToken();
    // Token `index` counted from 0, "" when there are fewer. Leaves the
    // tokenizer reset.
    [[nodiscard]] std::string tokenAt(int index);
    // Start offset of token `index`; past the last token that of the last
    // one; 0 for a text without tokens. Leaves the tokenizer reset.
    [[nodiscard]] int positionOf(int index);

private:
    // Moves on to the next token without copying the current one.
    void skipToken();

    std::string delimiters_;
    std::string text_;
    int tokenCount_ = 0; // 0: not counted yet
    std::size_t tokenStart_ = std::string::npos;
    std::size_t tokenEnd_ = std::string::npos;
};
