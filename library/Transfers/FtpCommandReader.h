// Cuts the byte stream of an FTP control connection into command lines,
// whatever the reads look like: a line split over several reads, or several
// lines in one read, come out as whole lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavu::ftp {

class FtpCommandReader {
public:
    enum class Kind {
        command,  // a line, without its CR LF or LF
        tooLong,  // a line longer than kMaxCommandLength; the rest is skipped
        malformed // a line holding a byte other than printable ASCII
    };
    struct Line {
        Kind kind = Kind::command;
        std::string text;
    };

    // Adds received bytes. Memory stays bounded: an over-long line is not
    // kept beyond the limit.
    void append(std::string_view bytes);

    // The next line, once its line end has arrived (an over-long line as
    // soon as it is known to be over-long); nothing while a line is
    // incomplete.
    [[nodiscard]] std::optional<Line> next();

private:
    std::string pending_;
    // Within an over-long line that was already reported: skip to its end.
    bool skipping_ = false;
};

} // namespace tavu::ftp
