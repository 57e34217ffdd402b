#include "Transfers/FtpCommandReader.h"

#include "Transfers/FtpLimits.h"

#include <algorithm>

namespace tavu::ftp {

void FtpCommandReader::append(std::string_view bytes)
{
    pending_.append(bytes);
}

std::optional<FtpCommandReader::Line> FtpCommandReader::next()
{
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (skipping_) {
            if (end == std::string::npos) {
                pending_.clear();
                return std::nullopt;
            }
            pending_.erase(0, end + 1);
            skipping_ = false;
            continue;
        }
        if (end == std::string::npos) {
            // One more byte than the limit may still be the CR of CR LF.
            if (pending_.size() <= kMaxCommandLength + 1) {
                return std::nullopt;
            }
            pending_.clear();
            skipping_ = true;
            return Line{Kind::tooLong, {}};
        }
        std::string text = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        if (text.size() > kMaxCommandLength) {
            return Line{Kind::tooLong, {}};
        }
        // Commands, account names and file names are printable ASCII; any
        // other byte (a NUL, a terminal escape, an eight-bit character) is
        // refused here, so that no peer text brings one into a reply or the
        // log.
        if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; })) {
            return Line{Kind::malformed, {}};
        }
        return Line{Kind::command, std::move(text)};
    }
}

} // namespace tavu::ftp
