#include "Enclosure/FtpCredentials.h"

#include <cstring>
#include <string_view>

namespace {

// Piece `index` (from 0) of `text`, split at runs of "=" and line feeds;
// empty when there are fewer pieces. A view into `text`: the password is
// never copied anywhere but into its SecureBuffer.
std::string_view pieceAt(std::string_view text, int index)
{
    static constexpr std::string_view separators = "=\n";
    std::size_t start = text.find_first_not_of(separators);
    for (int piece = 0; start != std::string_view::npos; ++piece) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (piece == index) {
            return text.substr(start, end - start);
        }
        start = text.find_first_not_of(separators, end);
    }
    return {};
}

} // namespace

int parseFtpCredentials(const SecureBuffer& text, std::string& user, SecureBuffer& password)
{
    user.clear();
    password.clear();
    const char* bytes = text.c_str();
    const std::string_view contents(bytes, strnlen(bytes, text.length()));
    user = pieceAt(contents, 1);
    const std::string_view secret = pieceAt(contents, 3);
    if (!secret.empty() && password.resize(secret.size()) == 0) {
        std::memcpy(password.data(), secret.data(), secret.size());
    }
    return user.empty() || password.empty() ? 1 : 0;
}
