// Picks one property's value out of a module command line's reply to a
// "show" command. Kept apart from the session code so that it can be tested
// and fuzzed on its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A property value fills a 64-byte text field with its terminating zero.
inline constexpr std::size_t cliFieldSize = 64;

enum class CliReplyRead {
    found,
    notFound, // no line names the property
    tooLong,  // the value would not fit cliFieldSize
};

// The reply is read line by line (line feeds; empty lines are skipped). A
// line's name is its first run of characters other than '=', its value the
// second such run (empty when there is none); blanks and carriage returns
// stay part of both. The first line whose name contains `propertyName`,
// ignoring letter case, decides. `value` is set only when the result is
// found.
[[nodiscard]] CliReplyRead readCliReply(std::string_view reply, std::string_view propertyName,
                                        std::string& value);
