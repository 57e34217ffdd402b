#include "Platform/ProcessArguments.h"

#include <algorithm>
#include <cstring>

namespace tavu::platform {

void blankProcessArgument(char* argument, std::size_t offset, std::size_t count)
{
    if (argument == nullptr) {
        return;
    }
    const std::size_t length = std::strlen(argument);
    if (offset >= length) {
        return;
    }
    // The kernel reads the arguments from this very memory; explicit_bzero
    // keeps the compiler from dropping a store that nothing here reads back.
    ::explicit_bzero(argument + offset, std::min(count, length - offset));
}

} // namespace tavu::platform
