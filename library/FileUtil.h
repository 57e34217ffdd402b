// Directory listing and the line-oriented text-file helpers of the log merge
// and of the configuration-archive repair. Missing or unreadable files are
// simply not used; none of these report or log.
#pragma once

#include "SecureBuffer.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Closes a stdio file when its owner goes out of scope. A caller that must
// know whether the data reached the file releases it and closes it itself.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Removes a work file of the current directory (a download checked there,
// a copy on its way to a module) when its owner goes out of scope, on every
// way out; a file that is not there is no failure. Only a plain file name is
// removed: a name with a directory part, ".", ".." or an empty one names no
// work file and is left alone.
class LocalFileRemover {
public:
    explicit LocalFileRemover(std::string name) : name_(std::move(name)) {}
    ~LocalFileRemover();
    LocalFileRemover(const LocalFileRemover&) = delete;
    LocalFileRemover& operator=(const LocalFileRemover&) = delete;

private:
    std::string name_;
};

// Lists `directory` (entries whose names begin with '.' are skipped); paths are
// directory + "/" + name. With `recursive`, each sub-directory's directories
// and files follow its own entry. Symbolic links are listed as files and never
// followed, so a link cannot loop the walk or lead it out of the tree.
// Returns the number of files, 0 when the directory cannot be read.
int listDirectory(const std::string& directory, std::vector<std::string>& directories,
                  std::vector<std::string>& files, bool recursive);

// Writes the lines of `first`, then those of `second`, to `output`, each line
// followed by "\n". A file that ends with a line end contributes one empty
// line after its content. When either input cannot be opened, `output` is
// left untouched. Returns 0, or 1 when nothing (or not everything) was written.
[[nodiscard]] int concatenateFiles(const std::string& first, const std::string& second,
                                   const std::string& output);

// Zeroes `out`, then reads up to out.length() bytes of the file into it. The
// caller sizes `out` beforehand; a missing file leaves it zeroed.
void readFileToBuffer(SecureBuffer& out, const std::string& path);

// Rewrites `path` through "tempConfig.dat" in the current directory: empty
// lines are dropped and in every other line the first `from` becomes `to`
// (not where `to` already stands there and is the longer, so a second run
// changes nothing). `path` is only replaced once the rewritten copy is
// complete. Returns 0, or 1 when the file was left as it was (or, should the
// copy back fail, when "tempConfig.dat" is kept as the complete copy).
[[nodiscard]] int rewriteTempConfig(const std::string& path, const std::string& from,
                                    const std::string& to);

// Some non-empty line of the file contains `text`.
[[nodiscard]] bool fileContainsText(const std::string& path, const std::string& text);

// Opens `path` for appending, creating it private to the operator (0600)
// when missing. Never through a symbolic link at `path`, and only when it is
// a regular file (a directory, FIFO or device there is refused): the logs
// may live in a shared directory such as /tmp. Returns a descriptor for the
// caller to close, or -1 with errno set.
[[nodiscard]] int openForAppend(const std::string& path);

// Appends `bytes` to `path` through openForAppend with one write, so
// records of different writers never interleave. 0 or an errno value.
[[nodiscard]] int appendToFile(const std::string& path, const std::string& bytes);

// Appends the file `source` (not read through a link either) to `target`
// the same way. 0 or an errno value (ENOENT: no source).
[[nodiscard]] int appendFileToFile(const std::string& source, const std::string& target);

// Opens `path` for writing from its start, emptied or created, as
// openForAppend does (never through a link, a regular file only), and leaves
// it readable and writable by its owner only: a file that was there keeps
// its contents no longer open to others than the mode it had. Returns a
// descriptor for the caller to close, or -1 with errno set (EPERM: a file of
// another owner, whose mode cannot be narrowed, is not written into).
[[nodiscard]] int openPrivateOutput(const std::string& path);

// `path` itself is a regular file; a link to one is not.
[[nodiscard]] bool isRegularFileNoFollow(const std::string& path);
