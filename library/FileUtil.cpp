/*
 * Lists directory trees and joins, rewrites, loads or searches files, mostly line by line through
 * standard streams. Output streams are closed explicitly before their state is checked, because
 * buffered data may fail to reach the file only at that point. The rewrite uses a work file with a
 * fixed name in the current directory, so two rewrites must not run at once there.
 */
#include "FileUtil.h"

#include "ProcessUtil.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr const char* tempConfigName = "tempConfig.dat";

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};
using Directory = std::unique_ptr<DIR, DirectoryCloser>;

// Copies every line of `in` to `out` with "\n", reading until end of file:
// a last line end yields one more, empty, line.
void copyLines(std::istream& in, std::ostream& out)
{
    std::string line;
    for (;;) {
        std::getline(in, line);
        // getline sets fail together with eof when nothing is left to read, so fail counts as an
        // error only without eof. An empty input therefore writes one empty line, and "a\n" gives
        // "a" followed by an empty line.
        if (in.bad() || (in.fail() && !in.eof())) {
            return; // a read error, not the end: stop rather than loop
        }
        out << line << '\n';
        if (in.eof()) {
            return;
        }
    }
}

} // namespace

LocalFileRemover::~LocalFileRemover()
{
    if (name_.empty() || name_ == "." || name_ == ".." || name_.find('/') != std::string::npos) {
        return;
    }
    // The error_code overload reports a failure without throwing; an exception leaving a
    // destructor would end the process.
    std::error_code error;
    std::filesystem::remove(name_, error);
}

// Entries are appended, so whatever the two vectors already hold stays in front. The count covers
// files only, including those found in sub-directories when `recursive` is set.
int listDirectory(const std::string& directory, std::vector<std::string>& directories,
                  std::vector<std::string>& files, bool recursive)
{
    const Directory listing(opendir(directory.c_str()));
    if (!listing) {
        return 0;
    }
    int count = 0;
    while (const dirent* entry = readdir(listing.get())) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string path = directory + "/" + entry->d_name;
        struct stat status {};
        // lstat describes the link itself, so a link to a directory fails the S_ISDIR test below
        // and is listed as a file. An entry that has vanished since readdir returned it is
        // skipped.
        if (lstat(path.c_str(), &status) != 0) {
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            ++count;
            files.push_back(path);
            continue;
        }
        directories.push_back(path);
        if (recursive) {
            std::vector<std::string> subDirectories;
            std::vector<std::string> subFiles;
            count += listDirectory(path, subDirectories, subFiles, true);
            directories.insert(directories.end(), subDirectories.begin(), subDirectories.end());
            files.insert(files.end(), subFiles.begin(), subFiles.end());
        }
    }
    return count;
}

int concatenateFiles(const std::string& first, const std::string& second,
                     const std::string& output)
{
    std::ifstream firstIn(first);
    std::ifstream secondIn(second);
    // Both inputs are checked before the output is opened, since opening it already empties it.
    if (!firstIn.is_open() || !secondIn.is_open()) {
        return 1;
    }
    std::ofstream out(output, std::ios::trunc);
    if (!out.is_open()) {
        return 1;
    }
    copyLines(firstIn, out);
    copyLines(secondIn, out);
    out.close();
    return out.fail() ? 1 : 0;
}

void readFileToBuffer(SecureBuffer& out, const std::string& path)
{
    if (out.data() == nullptr) {
        return;
    }
    // A file shorter than the buffer is thus followed by zero bytes; a longer one is cut off at
    // the buffer's length.
    std::memset(out.data(), 0, out.length());
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return;
    }
    in.read(out.data(), static_cast<std::streamsize>(out.length()));
}

namespace {

std::string rewrittenLine(std::string line, const std::string& from, const std::string& to)
{
    const std::size_t at = line.find(from);
    if (at == std::string::npos) {
        return line;
    }
    // With `from` "ab" and `to` "abc", the line "xabc" already has `to` at position 1 and stays,
    // while "xabd" becomes "xabcd". compare stops at the end of the line, so a rest shorter than
    // `to` simply compares unequal.
    const bool alreadyRewritten = from.size() < to.size() && line.compare(at, to.size(), to) == 0;
    if (!alreadyRewritten) {
        line.replace(at, from.size(), to);
    }
    return line;
}

} // namespace

int rewriteTempConfig(const std::string& path, const std::string& from, const std::string& to)
{
    // An empty `from` would match at position 0 of every line and insert `to` there.
    if (!fileExists(path) || from.empty()) {
        return 1;
    }
    {
        // The inner block closes the input before the same path is opened for writing.
        std::ifstream in(path, std::ios::binary);
        std::ofstream temp(tempConfigName, std::ios::binary | std::ios::trunc);
        if (!in.is_open() || !temp.is_open()) {
            return 1;
        }
        std::string line;
        while (std::getline(in, line)) {
            // The streams are binary, so a carriage return stays in the line, and a line holding
            // only that is not dropped.
            if (!line.empty()) {
                temp << rewrittenLine(line, from, to) << '\n';
            }
        }
        temp.close();
        if (in.bad() || temp.fail()) {
            std::remove(tempConfigName);
            return 1;
        }
    }
    // Copy back over the original only now that the whole copy is on disk.
    std::ifstream temp(tempConfigName, std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!temp.is_open() || !out.is_open()) {
        return 1;
    }
    std::string line;
    while (std::getline(temp, line)) {
        out << line << '\n';
    }
    out.close();
    temp.close();
    if (out.fail()) {
        return 1; // tempConfig.dat stays: it is now the only complete copy
    }
    std::remove(tempConfigName);
    return 0;
}

bool fileContainsText(const std::string& path, const std::string& text)
{
    std::ifstream in(path);
    if (!in.is_open()) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // An empty `text` is found in any non-empty line; a match that spans a line break is not
        // seen.
        if (!line.empty() && line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}
