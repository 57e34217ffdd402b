// Fixtures for the package tests, made at test time by independent tools:
// Python's tarfile (GNU format), GNU tar, bzip2 and gzip. Nothing here is
// produced by the code under test.
#pragma once

#include "../library/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>

namespace tavu::test {

// Runs a shell command; its exit status (-1 when it could not run).
inline int runCommand(const std::string& command)
{
    const int status = std::system(command.c_str());
    return status == -1 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
}

// Single quotes for the shell.
inline std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Writes the archive `out` from a JSON description:
//   {"entries": [{"name": ..., "type": "file"|"dir"|"sym"|"hard"|"fifo",
//                 "data": text | "file": path, "size": n (the header's size,
//                 default the data's), "mode": n, "link": target,
//                 "base256": true (size field in GNU base-256 form),
//                 "badsum": true (a wrong header checksum)}],
//    "end": false (no end blocks), "cut": n (truncate the archive to n bytes)}
// Headers come from tarfile in GNU format, long names as GNU long-name entries.
inline constexpr const char* pythonTarScript = R"PY(
import json, sys, tarfile
desc = json.load(open(sys.argv[1]))
out = sys.argv[2]
with open(out, 'wb') as f:
    for e in desc['entries']:
        kind = e.get('type', 'file')
        info = tarfile.TarInfo(e['name'])
        info.mtime = 1700000000
        info.mode = e.get('mode', 0o644)
        data = b''
        if kind == 'dir':
            info.type = tarfile.DIRTYPE
        elif kind == 'sym':
            info.type = tarfile.SYMTYPE
            info.linkname = e['link']
        elif kind == 'hard':
            info.type = tarfile.LNKTYPE
            info.linkname = e['link']
        elif kind == 'fifo':
            info.type = tarfile.FIFOTYPE
        else:
            data = open(e['file'], 'rb').read() if 'file' in e else e.get('data', '').encode()
            info.size = e.get('size', len(data))
        header = bytearray(info.tobuf(tarfile.GNU_FORMAT, 'utf-8', 'surrogateescape'))
        if e.get('base256'):
            last = len(header) - 512
            header[last + 124:last + 136] = b'\x80' + info.size.to_bytes(11, 'big')
            header[last + 148:last + 156] = b'        '
            header[last + 148:last + 156] = b'%06o\x00 ' % tarfile.calc_chksums(bytes(header[last:]))[0]
        if e.get('badsum'):
            header[len(header) - 512 + 148:len(header) - 512 + 156] = b'0000001\x00'
        f.write(header)
        f.write(data)
        if len(data) % 512:
            f.write(b'\0' * (512 - len(data) % 512))
    if desc.get('end', True):
        f.write(b'\0' * 1024)
if 'cut' in desc:
    with open(out, 'r+b') as f:
        f.truncate(desc['cut'])
)PY";

inline void makePythonTar(const TempDir& dir, const std::string& description,
                          const std::string& out)
{
    const std::string script = dir.file("maketar.py");
    const std::string json = dir.file("archive.json");
    writeFile(script, pythonTarScript);
    writeFile(json, description);
    ASSERT_EQ(
        runCommand("/usr/bin/python3 " + quoted(script) + " " + quoted(json) + " " + quoted(out)),
        0)
        << description;
}

// Every path below `root` (relative, "/"-joined) with what it is: the file's
// contents, "<dir>", "<symlink>" or "<other>". Links are not followed.
inline std::map<std::string, std::string> treeContents(const std::filesystem::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink()) {
            tree[name] = "<symlink>";
        } else if (entry.is_directory()) {
            tree[name] = "<dir>";
        } else if (entry.is_regular_file()) {
            tree[name] = readFile(entry.path().string());
        } else {
            tree[name] = "<other>";
        }
    }
    return tree;
}

// Runs the test body inside a directory and returns to the previous one.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& path)
        : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~ScopedCurrentDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// A byte string of `size` bytes that is not all one value, so a misplaced
// block shows.
inline std::string patternBytes(std::size_t size, unsigned seed = 1)
{
    std::string bytes(size, '\0');
    unsigned value = seed;
    for (char& c : bytes) {
        value = value * 1103515245U + 12345U;
        c = static_cast<char>(value >> 16);
    }
    return bytes;
}

} // namespace tavu::test
