// Walks a tar archive in the GNU layout header by header. Member contents are
// skipped by their size, so bytes inside a member (a nested archive, say) are
// never taken for headers, and nothing is held in memory beyond one block and
// a GNU long name. Used by the extraction routines and the fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tavu::package {

inline constexpr std::size_t tarBlockBytes = 512;
// A GNU long name longer than this is refused as damage: no file system here
// takes a path that long.
inline constexpr std::uint64_t maxTarLongNameBytes = 4096;

enum class TarStatus {
    ok,
    end,        // the zero block that ends the archive
    missingEnd, // the file ended where a header was due, without end block
    truncated,  // the file ended inside a header, a member or its padding
    damaged,    // a header that is not one (magic, checksum, size field)
    readError,  // the source failed; errno tells why
    sinkError,  // the content consumer refused the bytes
};

// A short operator-readable phrase for a status ("truncated", ...).
[[nodiscard]] const char* tarStatusText(TarStatus status);

// Bytes to walk: a file or a buffer.
class TarSource {
public:
    virtual ~TarSource() = default;
    // Up to `size` bytes; fewer only at the end. -1 on a read error.
    [[nodiscard]] virtual std::int64_t read(char* buffer, std::size_t size) = 0;
    // Moves past `count` bytes: ok, truncated when fewer remain, readError.
    [[nodiscard]] virtual TarStatus skip(std::uint64_t count) = 0;
};

// A descriptor opened for reading; regular files are skipped through by
// seeking, after checking against their size that the bytes exist.
class FdTarSource final : public TarSource {
public:
    // 0, or errno when the descriptor cannot be examined.
    [[nodiscard]] int open(int fd);
    [[nodiscard]] std::int64_t read(char* buffer, std::size_t size) override;
    [[nodiscard]] TarStatus skip(std::uint64_t count) override;

private:
    int fd_ = -1;
    bool seekable_ = false;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

class MemoryTarSource final : public TarSource {
public:
    MemoryTarSource(const char* data, std::size_t size) : data_(data), size_(size) {}
    [[nodiscard]] std::int64_t read(char* buffer, std::size_t size) override;
    [[nodiscard]] TarStatus skip(std::uint64_t count) override;

private:
    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

struct TarEntry {
    // The GNU long name when one preceded the header, else the name field.
    std::string name;
    // The header's type flag, never derived from the mode.
    char type = '0';
    std::uint64_t size = 0;
};

// Kinds of entry as the extraction routines treat them.
[[nodiscard]] bool isTarRegularFile(char type);
[[nodiscard]] bool isTarDirectory(char type);

class TarReader {
public:
    explicit TarReader(TarSource& source) : source_(source) {}

    // Moves to the next entry, first skipping whatever of the current entry's
    // content and padding was not consumed. GNU long-name and long-link
    // entries are taken in here and never returned.
    [[nodiscard]] TarStatus next(TarEntry& entry);

    // Hands the current entry's content to `sink` in pieces of at most
    // copyChunkBytes; a false from the sink stops with sinkError.
    [[nodiscard]] TarStatus readContent(const std::function<bool(const char*, std::size_t)>& sink);

private:
    [[nodiscard]] TarStatus skipRest();
    [[nodiscard]] TarStatus readHeader(const char* block, TarEntry& entry);
    [[nodiscard]] TarStatus readLongName(std::uint64_t size, std::string& name);

    TarSource& source_;
    std::uint64_t remaining_ = 0; // unread content of the current entry
    std::uint64_t padding_ = 0;   // zero bytes after it up to the next block
};

// Walks the tar file `archive` from its first header to its end block,
// handing every entry to `visit`. 0 when the end block was reached; 1 when
// the file cannot be opened or is damaged, truncated or without its end
// block (logged with the archive's name).
[[nodiscard]] int forEachTarEntry(const std::string& archive,
                                  const std::function<void(const TarEntry&)>& visit);

// The value of a numeric header field: octal digits (leading blanks allowed,
// ended by a NUL, a blank or the field's end) or the GNU base-256 form.
// False for anything else and for values beyond 63 bits.
[[nodiscard]] bool parseTarNumber(const char* field, std::size_t length, std::uint64_t& value);

} // namespace tavu::package
