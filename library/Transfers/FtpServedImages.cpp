/*
 * Keeps a mutex-guarded list of relative names and answers whether a path is one of them or lies
 * below one. The comparison is on text alone, so a path must go through normalize() before
 * serves() sees it.
 */
#include "Transfers/FtpServedImages.h"

#include <algorithm>

namespace tavu::ftp {

std::optional<std::string> FtpServedImages::normalize(std::string_view path)
{
    if (path.empty() || path.front() == '/') {
        return std::nullopt;
    }
    std::string result;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (step.empty() || step == ".") {
            continue;
        }
        // A ".." step is refused, not resolved: "a/../b" gives nothing, while "..a" passes as an
        // ordinary name.
        if (step == "..") {
            return std::nullopt;
        }
        if (!result.empty()) {
            result += '/';
        }
        result += step;
    }
    // "." and "./" leave no step, so the work directory as a whole cannot be added.
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

bool FtpServedImages::add(std::string_view relativePath)
{
    std::optional<std::string> name = normalize(relativePath);
    if (!name) {
        return false;
    }
    const std::lock_guard<std::mutex> hold(lock_);
    if (std::find(names_.begin(), names_.end(), *name) == names_.end()) {
        names_.push_back(std::move(*name));
    }
    return true;
}

bool FtpServedImages::serves(std::string_view normalizedPath) const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return std::any_of(names_.begin(), names_.end(), [normalizedPath](const std::string& name) {
        // With "img" added, "img/a" is served but "img2" is not; the size check keeps the index in
        // range.
        return normalizedPath == name ||
               (normalizedPath.size() > name.size() && normalizedPath.starts_with(name) &&
                normalizedPath[name.size()] == '/');
    });
}

void FtpServedImages::clear()
{
    const std::lock_guard<std::mutex> hold(lock_);
    names_.clear();
}

} // namespace tavu::ftp
