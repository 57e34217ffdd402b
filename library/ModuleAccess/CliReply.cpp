/*
 * Finds one property's value in a reply by cutting the text twice with the same helper: into lines
 * at line feeds, then each line at '='. The pieces are views into the reply; just the accepted
 * value is copied out.
 */
#include "ModuleAccess/CliReply.h"

#include <algorithm>
#include <cctype>

namespace {

// The next run of characters other than `separator` from `position`, which
// is moved past it; empty when none is left.
std::string_view nextRun(std::string_view text, std::size_t& position, char separator)
{
    const std::size_t start = text.find_first_not_of(separator, position);
    if (start == std::string_view::npos) {
        position = text.size();
        return {};
    }
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    // Left on the separator, which the next call skips. Neighbouring separators collapse, so a
    // returned run is empty only when the text is used up; this is what ends the line loop in
    // readCliReply.
    position = end;
    return text.substr(start, end - start);
}

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&lower](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

} // namespace

CliReplyRead readCliReply(std::string_view reply, std::string_view propertyName, std::string& value)
{
    std::size_t linePosition = 0;
    for (std::string_view line = nextRun(reply, linePosition, '\n'); !line.empty();
         line = nextRun(reply, linePosition, '\n')) {
        std::size_t position = 0;
        const std::string_view name = nextRun(line, position, '=');
        if (name.empty() || !containsIgnoringCase(name, propertyName)) {
            continue;
        }
        // A further '=' ends the value: "a=b=c" gives "b", and "a==b" gives "b" as well.
        const std::string_view found = nextRun(line, position, '=');
        if (found.size() >= cliFieldSize) {
            return CliReplyRead::tooLong;
        }
        value.assign(found);
        return CliReplyRead::found;
    }
    return CliReplyRead::notFound;
}
