// The reader of a module's FTP credential file, over the bytes one read of
// the file can give. Besides the sanitizers: a success has both values, and
// each is a piece of the text without a separator in it.
#include "Enclosure/FtpCredentials.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t length = size < ftpCredentialFileBytes ? size : ftpCredentialFileBytes;
    SecureBuffer text;
    if (length > 0) {
        if (text.resize(length) != 0) {
            return 0;
        }
        std::memcpy(text.data(), data, length);
    }
    std::string user;
    SecureBuffer password;
    const int result = parseFtpCredentials(text, user, password);
    const std::string_view all(text.c_str(), strnlen(text.c_str(), length));
    const std::string_view secret(password.c_str(), password.length());
    const bool bothFound = !user.empty() && !secret.empty();
    if ((result == 0) != bothFound || user.find_first_of("=\n") != std::string::npos ||
        secret.find_first_of("=\n") != std::string_view::npos ||
        all.find(user) == std::string_view::npos || all.find(secret) == std::string_view::npos) {
        std::abort();
    }
    return 0;
}
