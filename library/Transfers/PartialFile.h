// The local file a download writes. It is written under a temporary name
// beside the target and takes the target's name only once the transfer is
// complete, so an interrupted download never looks like a package and never
// destroys a file that stood there before. It is readable and writable by
// its owner only (0600): what is saved may be a domain's configuration.
#pragma once

#include <cstddef>
#include <string>

namespace tavu::transfers {

class PartialFile {
public:
    PartialFile() = default;
    // Removes the temporary file unless commit() succeeded.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // Creates the temporary file for `target` afresh (a file already under
    // the temporary name is removed first). False when it cannot be made.
    [[nodiscard]] bool create(const std::string& target);
    // Writes all `size` bytes. False on any write error.
    [[nodiscard]] bool write(const void* data, std::size_t size);
    // Closes the file and gives it the target's name. False when that fails
    // (the temporary file is then removed).
    [[nodiscard]] bool commit();
    // Closes and removes the temporary file.
    void discard();

    [[nodiscard]] std::size_t written() const { return written_; }

private:
    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    std::size_t written_ = 0;
};

} // namespace tavu::transfers
