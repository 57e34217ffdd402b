// What a copy road left on a simulated Fibre Channel module, checked when the
// program starts the update (START_FIRMWARE_UPDATE).
#include "FerloModule.h"

#include <filesystem>

namespace tavu::sim {
namespace {

namespace fs = std::filesystem;

// The newest regular file in `directory`, or an empty path.
fs::path newestFileIn(const fs::path& directory)
{
    std::error_code failed;
    fs::path newest;
    fs::file_time_type newestTime{};
    for (auto it = fs::directory_iterator(directory, failed);
         !failed && it != fs::directory_iterator(); it.increment(failed)) {
        const fs::file_time_type time = it->last_write_time(failed);
        if (!failed && it->is_regular_file(failed) && (newest.empty() || time > newestTime)) {
            newest = it->path();
            newestTime = time;
        }
    }
    return newest;
}

} // namespace

// The first generation takes the file at the location it reports; the second
// the newest file in the directory it reports (the program names the file
// after its package image). Answers the start command's status: 0,
// kFerloStatusNoUpdate when no image is there, kFerloStatusWrongImage for
// another image. Without an expected image (or a file tree) anything, even
// nothing, is taken, as by a module whose test does not look at the image.
int FerloModule::checkCopiedImage(const Module& module)
{
    copiedImage_.clear();
    const std::string& expectedImage = module.ferlo.expectedImage;
    if (expectedImage.empty() || root_.empty()) {
        copiedImageCheck_ = "unchecked";
        return 0;
    }
    const fs::path reported = fs::path(root_) / fs::path(imageDirectory_).relative_path();
    std::error_code failed;
    fs::path found;
    if (!first()) {
        found = newestFileIn(reported);
    } else if (fs::is_regular_file(reported, failed)) {
        found = reported;
    }
    if (found.empty()) {
        copiedImageCheck_ = "missing";
        return kFerloStatusNoUpdate;
    }
    copiedImage_ = "/" + found.lexically_relative(root_).string();
    if (!sameContents(found.string(), expectedImage)) {
        copiedImageCheck_ = "wrong";
        return kFerloStatusWrongImage;
    }
    copiedImageCheck_ = "ok";
    return 0;
}

} // namespace tavu::sim
