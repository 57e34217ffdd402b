// tarDirectory: packs a directory tree in the GNU layout that the modules'
// configuration archives use, so a rebuilt archive reads back like the one it
// replaces.
#include "FileUtil.h"
#include "Package/FileHandle.h"
#include "Package/TarArchive.h"
#include "Package/TarReader.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tavu::package;

namespace {

using TarBlock = std::array<char, tarBlockBytes>;

constexpr std::size_t longNameThreshold = 100;
// Sizes from 8 GiB on no longer fit eleven octal digits and go base-256.
constexpr std::uint64_t octalSizeLimit = 1ULL << 33;

void putOctal(char* field, std::size_t digits, std::uint64_t value)
{
    // digits + 1 bytes: the digits, most significant first, and a 0 byte.
    for (std::size_t i = digits; i > 0; --i) {
        field[i - 1] = static_cast<char>('0' + (value & 7));
        value >>= 3;
    }
    field[digits] = '\0';
}

void putSize(char* field, std::uint64_t size)
{
    if (size < octalSizeLimit) {
        putOctal(field, 11, size);
        return;
    }
    field[0] = static_cast<char>(0x80);
    for (int i = 11; i >= 4; --i) {
        field[i] = static_cast<char>(size & 0xff);
        size >>= 8;
    }
}

void putChecksum(TarBlock& block)
{
    std::memset(block.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (const char c : block) {
        sum += static_cast<unsigned char>(c);
    }
    putOctal(block.data() + 148, 7, sum);
}

void putMagic(TarBlock& block)
{
    std::memcpy(block.data() + 257, "ustar ", 6);
}

// Fills the header of a directory or file entry; names of 100 characters or
// more are cut (their whole name went before in a long-name entry).
void writeTarHeader(bool isDirectory, const std::string& name, std::uint64_t size, TarBlock& block)
{
    block.fill(0);
    std::memcpy(block.data(), name.data(), std::min(name.size(), longNameThreshold));
    const char* mode = isDirectory                                      ? "0000770"
                       : name.find("userDb/users") != std::string::npos ? "0000600"
                                                                        : "0000666";
    std::memcpy(block.data() + 100, mode, 8);
    putSize(block.data() + 124, isDirectory ? 0 : size);
    putOctal(block.data() + 136, 11, static_cast<std::uint64_t>(std::time(nullptr)) & 0xffffffffU);
    block[156] = isDirectory ? '5' : '0';
    putMagic(block);
    std::memcpy(block.data() + 265, "root", 4);
    std::memcpy(block.data() + 297, "root", 4);
    putChecksum(block);
}

// Collects blocks into large writes and remembers the first error.
class ArchiveWriter {
public:
    explicit ArchiveWriter(UniqueFd fd) : fd_(std::move(fd)) { buffer_.reserve(copyChunkBytes); }

    void put(const char* data, std::size_t size)
    {
        while (size > 0 && error_ == 0) {
            const std::size_t piece = std::min(size, copyChunkBytes - buffer_.size());
            buffer_.insert(buffer_.end(), data, data + piece);
            data += piece;
            size -= piece;
            if (buffer_.size() == copyChunkBytes) {
                flush();
            }
        }
    }
    void padTo512(std::uint64_t written)
    {
        static const TarBlock zeros{};
        put(zeros.data(), (tarBlockBytes - written % tarBlockBytes) % tarBlockBytes);
    }
    // Flushes, syncs and closes; 0 or the first errno met.
    [[nodiscard]] int finish()
    {
        flush();
        if (error_ == 0 && fsync(fd_.get()) != 0) {
            error_ = errno;
        }
        const int closeError = fd_.close();
        return error_ != 0 ? error_ : closeError;
    }
    [[nodiscard]] int error() const { return error_; }

private:
    void flush()
    {
        if (error_ == 0 && !buffer_.empty()) {
            error_ = writeAll(fd_.get(), buffer_.data(), buffer_.size());
        }
        buffer_.clear();
    }

    UniqueFd fd_;
    std::vector<char> buffer_;
    int error_ = 0;
};

void addTarLongLink(ArchiveWriter& out, const std::string& name)
{
    TarBlock block{};
    std::memcpy(block.data(), "././@LongLink", 13);
    putSize(block.data() + 124, name.size());
    block[156] = 'L';
    putMagic(block);
    putChecksum(block);
    out.put(block.data(), block.size());
    out.put(name.data(), name.size());
    out.padTo512(name.size());
}

void addHeader(ArchiveWriter& out, bool isDirectory, const std::string& name, std::uint64_t size)
{
    if (name.size() >= longNameThreshold) {
        addTarLongLink(out, name);
    }
    TarBlock block{};
    writeTarHeader(isDirectory, name, size, block);
    out.put(block.data(), block.size());
}

// "./" and the path below `directory`, as the modules' own archives name
// their members.
std::string entryName(const std::string& directory, const std::string& path)
{
    std::size_t start = directory.size();
    while (start < path.size() && path[start] == '/') {
        ++start;
    }
    return "./" + path.substr(start);
}

// Opens a file to pack; 0 or the errno (EINVAL for anything but a regular
// file: links are not followed and devices are not archived). O_NONBLOCK
// keeps a FIFO in the tree from stalling the open until it is refused.
int openRegular(const std::string& path, UniqueFd& in, std::uint64_t& size)
{
    in = UniqueFd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!in.valid() || fstat(in.get(), &info) != 0) {
        return errno;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return S_ISREG(info.st_mode) ? 0 : EINVAL;
}

// Appends one file; 0 or the errno that stopped it (logged here).
int addFile(ArchiveWriter& out, const std::string& path, const std::string& name)
{
    UniqueFd in;
    std::uint64_t size = 0;
    if (const int error = openRegular(path, in, size); error != 0) {
        TAVU_LOG("Could not get info on %s - %s", path.c_str(), errorText(error).c_str());
        return error;
    }
    addHeader(out, false, name, size);
    std::vector<char> buffer(copyChunkBytes);
    std::uint64_t left = size;
    while (left > 0 && out.error() == 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const std::int64_t got = readFull(in.get(), buffer.data(), piece);
        if (got < 0) {
            const int error = errno;
            TAVU_LOG("Could not read %s - %s", path.c_str(), errorText(error).c_str());
            return error;
        }
        if (static_cast<std::size_t>(got) < piece) {
            // The header already promised `size` bytes.
            TAVU_LOG("Could not read %s - the file shrank while it was read", path.c_str());
            return EIO;
        }
        out.put(buffer.data(), piece);
        left -= piece;
    }
    out.padTo512(size);
    return 0;
}

// The listing passes over directories it cannot read; packing must not.
int checkListable(const std::string& path)
{
    DIR* listing = opendir(path.c_str());
    if (listing == nullptr) {
        const int error = errno;
        TAVU_LOG("Could not get info on %s - %s", path.c_str(), errorText(error).c_str());
        return error;
    }
    closedir(listing);
    return 0;
}

int writeTree(ArchiveWriter& out, const std::string& directory)
{
    std::vector<std::string> directories;
    std::vector<std::string> files;
    (void)listDirectory(directory, directories, files, true);
    if (const int error = checkListable(directory); error != 0) {
        return error;
    }
    for (const std::string& path : directories) {
        if (const int error = checkListable(path); error != 0) {
            return error;
        }
        addHeader(out, true, entryName(directory, path), 0);
    }
    for (const std::string& path : files) {
        if (const int error = addFile(out, path, entryName(directory, path)); error != 0) {
            return error;
        }
    }
    static const TarBlock zeros{};
    out.put(zeros.data(), zeros.size());
    out.put(zeros.data(), zeros.size());
    return 0;
}

} // namespace

int tarDirectory(const std::string& directory, const std::string& archive)
{
    struct stat info {};
    const int statResult = stat(directory.c_str(), &info);
    if (statResult != 0 || !S_ISDIR(info.st_mode)) {
        const int error = statResult != 0 ? errno : ENOTDIR;
        TAVU_LOG("Could not get info on %s - %s", directory.c_str(), errorText(error).c_str());
        return TAVU_FAILED;
    }
    // The archive may carry the user database: only its owner reads it.
    UniqueFd fd(open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        TAVU_LOG("Failed to create tar file");
        return TAVU_FAILED;
    }
    ArchiveWriter out(std::move(fd));
    const int treeError = writeTree(out, directory);
    const int writeError = out.finish();
    if (treeError == 0 && writeError == 0) {
        return 0;
    }
    if (treeError == 0) {
        TAVU_LOG("Could not write %s - %s", archive.c_str(), errorText(writeError).c_str());
    }
    removePartialFile(archive);
    return TAVU_FAILED;
}
