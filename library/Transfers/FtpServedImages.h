// The files the image FTP server hands out: the images the run tells its
// modules to fetch, by their names relative to the work directory, and
// nothing else of that directory (logs, lock file, configuration files).
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavu::ftp {

class FtpServedImages {
public:
    // A path as the server compares it: its steps joined by single "/",
    // without empty and "." steps. Nothing for an empty or absolute path, or
    // one with a ".." step: those never lead to a served image.
    [[nodiscard]] static std::optional<std::string> normalize(std::string_view path);

    // Serves `relativePath`: a file, or a directory whose files below it are
    // all served (the second-generation image tree). False, and nothing
    // added, for a path that normalize() refuses.
    [[nodiscard]] bool add(std::string_view relativePath);

    // Whether a normalized path names a served file: an added path itself,
    // or a path below an added one.
    [[nodiscard]] bool serves(std::string_view normalizedPath) const;

    void clear();

private:
    mutable std::mutex lock_;
    std::vector<std::string> names_; // normalized; guarded by lock_
};

} // namespace tavu::ftp
