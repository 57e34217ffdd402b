/*
 * Walks a text with two offsets, tokenStart_ and tokenEnd_, which bracket the current token; a
 * start of npos means none is left. Reading and skipping share one step forward, while lookups by
 * index rewind, walk from the front and rewind again, so they lose the caller's position.
 */
#include "StringTokenizer.h"

#include "SecureBuffer.h"

#include <utility>

namespace {
constexpr const char* whiteSpace = " \f\n\r\t\v";
}

StringTokenizer::StringTokenizer(const char* delimiters, std::string text)
    : delimiters_(delimiters == nullptr ? whiteSpace : delimiters), text_(std::move(text))
{
    reset();
}

StringTokenizer::~StringTokenizer()
{
    wipeString(text_);
}

void StringTokenizer::reset()
{
    tokenCount_ = 0;
    tokenStart_ = text_.find_first_not_of(delimiters_);
    // Searching from npos finds nothing, so a text without tokens leaves both offsets at npos.
    tokenEnd_ = text_.find_first_of(delimiters_, tokenStart_);
}

int StringTokenizer::countTokens()
{
    if (tokenCount_ > 0) {
        return tokenCount_;
    }
    int count = 0;
    // Local offsets keep the count from disturbing the current token.
    std::size_t start = text_.find_first_not_of(delimiters_);
    while (start != std::string::npos) {
        ++count;
        const std::size_t end = text_.find_first_of(delimiters_, start);
        start = text_.find_first_not_of(delimiters_, end);
    }
    tokenCount_ = count;
    return count;
}

std::string StringTokenizer::nextToken()
{
    if (tokenStart_ == std::string::npos) {
        return {};
    }
    std::string token = text_.substr(tokenStart_, tokenEnd_ == std::string::npos
                                                      ? std::string::npos
                                                      : tokenEnd_ - tokenStart_);
    skipToken();
    return token;
}

void StringTokenizer::skipToken()
{
    if (tokenStart_ == std::string::npos) {
        return;
    }
    // With blanks as delimiters, "a  bc" goes from start 0, end 1 to start 3, end npos: the last
    // token runs to the end of the text.
    tokenStart_ = text_.find_first_not_of(delimiters_, tokenEnd_);
    tokenEnd_ = text_.find_first_of(delimiters_, tokenStart_);
}

std::string StringTokenizer::tokenAt(int index)
{
    reset();
    std::string token;
    if (index >= 0) {
        for (int i = 0; i < index && tokenStart_ != std::string::npos; ++i) {
            skipToken();
        }
        token = nextToken();
    }
    reset();
    return token;
}

int StringTokenizer::positionOf(int index)
{
    reset();
    std::size_t position = 0;
    for (int i = 0; tokenStart_ != std::string::npos; ++i) {
        position = tokenStart_;
        // An index of 0 or below stops at the first token.
        if (i >= index) {
            break;
        }
        skipToken();
    }
    reset();
    return static_cast<int>(position);
}
