// The option list of a command object as (name, value) pairs, in order.
#pragma once

#include "CommandObject.h"

#include <string>
#include <utility>
#include <vector>

using Options = std::vector<std::pair<std::string, std::string>>;

inline Options optionsOf(const CommandObject& command)
{
    Options options;
    CommandOption option;
    for (std::size_t i = 0; command.getOptionAt(i, option) == 0; ++i) {
        options.emplace_back(option.getName(), option.getValue());
    }
    return options;
}
