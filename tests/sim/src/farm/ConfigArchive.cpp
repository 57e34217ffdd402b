#include "ConfigArchive.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace tavu::sim {
namespace {

constexpr std::size_t kBlock = 512;
// The records are from the scenario; their time is fixed so that a domain
// keeps the same archive from one run to the next.
constexpr unsigned long kRecordTime = 1767571200; // 2026-01-05

void putOctal(std::array<char, kBlock>& header, std::size_t at, std::size_t width,
              unsigned long value)
{
    // width - 1 digits and a terminating NUL, as GNU tar writes them.
    std::snprintf(&header[at], width, "%0*lo", static_cast<int>(width - 1), value);
}

void appendMember(Bytes& tar, const std::string& name, const std::string& text)
{
    std::array<char, kBlock> header{};
    const std::string stored = "./" + name;
    std::memcpy(header.data(), stored.data(), std::min(stored.size(), std::size_t{99}));
    putOctal(header, 100, 8, 0644);
    putOctal(header, 108, 8, 0);
    putOctal(header, 116, 8, 0);
    putOctal(header, 124, 12, text.size());
    putOctal(header, 136, 12, kRecordTime);
    header[156] = '0';
    std::memcpy(&header[257], "ustar  ", 8); // GNU magic and version
    std::memset(&header[148], ' ', 8);
    unsigned long sum = 0;
    for (char c : header) {
        sum += static_cast<unsigned char>(c);
    }
    std::snprintf(&header[148], 8, "%06lo", sum);
    header[155] = ' ';
    tar.insert(tar.end(), header.begin(), header.end());
    tar.insert(tar.end(), text.begin(), text.end());
    tar.resize(tar.size() + (kBlock - text.size() % kBlock) % kBlock, 0);
}

} // namespace

Bytes makeConfigArchive(const std::map<std::string, std::string>& records)
{
    Bytes tar;
    for (const auto& [name, text] : records) {
        appendMember(tar, name, text);
    }
    tar.resize(tar.size() + 2 * kBlock, 0);

    z_stream stream{};
    // 15 + 16: a gzip wrapper around the deflate stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    Bytes out(deflateBound(&stream, static_cast<uLong>(tar.size())) + 32);
    stream.next_in = tar.data();
    stream.avail_in = static_cast<uInt>(tar.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const std::size_t written = out.size() - stream.avail_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return {};
    }
    out.resize(written);
    return out;
}

namespace {

// Letters from a fixed xorshift sequence: the same fill on every run, and
// hardly compressible, so the archive grows with it.
std::string fillText(int kib)
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
    std::string text(static_cast<std::size_t>(kib) * 1024, ' ');
    std::uint32_t state = 2463534242U;
    for (char& c : text) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = letters[state % 64];
    }
    return text;
}

} // namespace

std::vector<std::pair<std::string, Bytes>> domainArchiveFiles(const Domain& domain)
{
    std::vector<std::pair<std::string, Bytes>> files;
    if (domain.configArchive.empty()) {
        return files;
    }
    std::map<std::string, std::string> records = domain.configArchive;
    if (domain.configArchiveFillKiB > 0) {
        records["ZvDomain/fill.dat"] = fillText(domain.configArchiveFillKiB);
    }
    files.emplace_back(kConfigArchivePath, makeConfigArchive(records));
    if (!domain.keptArchive.empty()) {
        records["ZvDomain/kept.dat"] = domain.keptArchive + "\n";
        files.emplace_back("/images/archives/" + domain.keptArchive, makeConfigArchive(records));
    }
    return files;
}

} // namespace tavu::sim
