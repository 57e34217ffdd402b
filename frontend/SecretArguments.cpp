// Keeping the passwords typed on the command line out of the process list:
// what the parser noted as secret is blanked in the process's own argument
// strings, which every local user can read while the program runs.
#include "CommandObject.h"
#include "Platform/ProcessArguments.h"
#include "StringUtil.h"
#include "Url.h"

#include <algorithm>
#include <string_view>

void CommandObject::noteSecretValue(const std::string& name, const std::string& value,
                                    const std::string& text, TextSpan where)
{
    if (where.length == 0) {
        return;
    }
    if (isSecretOption(name)) {
        // "*" asks for the password: it is no secret, and it tells a reader
        // of the process list that nothing was typed there.
        if (value != "*") {
            secretSpans_.push_back(where);
        }
        return;
    }
    // A package location may be an ftp URL with the server's user and
    // password in it.
    if (equalsIgnoreCase(name, "l")) {
        const auto password =
            urlPasswordRange(std::string_view(text).substr(where.offset, where.length));
        if (password) {
            secretSpans_.push_back({where.offset + password->first, password->second});
        }
    }
}

void CommandObject::blankSecretArguments(char* const* argv, int argc)
{
    const std::size_t arguments =
        std::min(argumentSpans_.size(), static_cast<std::size_t>(std::max(argc, 0)));
    for (const TextSpan& secret : secretSpans_) {
        // A secret may stand in more than one argument (a quoted value, or
        // words glued at a comma), and in part of one (a URL's password).
        for (std::size_t i = 1; i < arguments; ++i) {
            const TextSpan& argument = argumentSpans_[i];
            const std::size_t begin = std::max(secret.offset, argument.offset);
            const std::size_t end =
                std::min(secret.offset + secret.length, argument.offset + argument.length);
            if (begin < end) {
                tavu::platform::blankProcessArgument(argv[i], begin - argument.offset, end - begin);
            }
        }
    }
    secretSpans_.clear();
    argumentSpans_.clear();
}
