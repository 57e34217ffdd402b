// The reader of a module's "show" reply: the first input byte picks the
// property looked for, the rest is the reply. Besides the sanitizers, a
// found value must fit its field and be one '='-free piece of one line of
// the reply.
#include "ModuleAccess/CliReply.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static constexpr std::array<std::string_view, 5> names{
        "zvm_mode", "update_state", "composite_fw_version", "dip_switches", "a"};
    const std::string_view property = names[data[0] % names.size()];
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string value;
    if (readCliReply(reply, property, value) == CliReplyRead::found) {
        if (value.size() >= cliFieldSize || value.find_first_of("\n=") != std::string::npos ||
            reply.find(value) == std::string_view::npos) {
            std::abort();
        }
    }
    return 0;
}
