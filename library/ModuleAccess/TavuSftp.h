// The file operations on a module over SFTP: copies to and from the module,
// directory trees, small remote files read into memory, marker files, the
// checkpoint rename that never overwrites, modification times, and finding
// or deleting directory entries by a part of their names.
//
// Remote paths are absolute SFTP paths on the module. Every operation opens
// and closes its own handles and returns a result code of the library's
// error table.
#pragma once

#include "ModuleAccess/TavuSsh.h"

#include <libssh2_sftp.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class TavuSftp : public TavuSsh {
public:
    // findFileContaining: no entry of the directory matched. Distinct from a
    // failed listing (1), so that callers can tell "there is none" apart.
    static constexpr int nothingMatched = 7;
    // uploadReplacing: the names of the incoming copy and of the replaced one
    // while the swap runs ("/images/archives/zvmConfig.tgz" + ".new").
    static constexpr const char* newCopySuffix = ".new";
    static constexpr const char* oldCopySuffix = ".old";

    TavuSftp() = default;
    ~TavuSftp() override;

    // The SSH session, then the SFTP subsystem. 0, the codes of
    // TavuSsh::createSession, 54 when no session came up, or 46 when the
    // SFTP subsystem could not be started (the SSH session is then closed by
    // the destructor or by the next createSession).
    [[nodiscard]] int createSession(const std::string& address, const std::string& user,
                                    const SecureBuffer& password) override;
    // Ends the SFTP subsystem. 0, or 59.
    int shutdown();

    // Copies the remote file to `localPath` (created or truncated). 0; 23 the
    // local file cannot be created; 46 the remote file cannot be opened; 47 a
    // remote read failed; 25 a local write failed. After any failure the
    // local file is removed, so a partial copy is never taken for a whole one.
    [[nodiscard]] int download(const std::string& remotePath, const std::string& localPath);
    // Copies `localPath` to the module (created or truncated, mode 0755).
    // 0; 23 the local file cannot be opened; 8 reading it failed; 46 the remote
    // file cannot be opened; 49 a write failed or stalled, or the module did
    // not confirm the close.
    [[nodiscard]] int upload(const std::string& localPath, const std::string& remotePath);
    // Recreates the local tree `localDir` as `remotePrefix` + `localDir` on the
    // module: that directory (unless it exists), every directory below it,
    // then every file. 1 when the tree holds no file (nothing is created);
    // otherwise 0 or the failing step's result.
    [[nodiscard]] int uploadDirectory(const std::string& localDir, const std::string& remotePrefix);
    // Appends the whole remote file and one zero byte to `output`; without an
    // output only tests that the file opens. 0; 46 not opened; 47 a read
    // failed (`output` is then released, nothing partial is kept).
    [[nodiscard]] int readFile(OutputBuffer* output, const std::string& remotePath);
    // One read of at most buffer.length() bytes into `buffer` (zeroed first).
    // 0; 46 not opened; 1 nothing could be read.
    [[nodiscard]] int readFileSecure(const std::string& remotePath, SecureBuffer& buffer);
    // Puts `localPath` on the module as `remotePath` so that `remotePath` only
    // ever names a whole copy: the upload goes to remotePath + newCopySuffix,
    // the old file steps aside to remotePath + oldCopySuffix, the new one is
    // renamed into place and the old one removed (a rename cannot overwrite
    // on these servers). A copy left under the old name by a replacement cut
    // off between its renames is put back first. Results: 0; upload's codes when the transfer
    // failed (the old file untouched, the partial copy removed when the
    // session still stands); 1 when a remove or rename failed (the old file
    // put back under its name where the session allows).
    [[nodiscard]] int uploadReplacing(const std::string& localPath,
                                      const std::string& remotePath);
    // Plain rename; fails when `destinationPath` exists. 0, or 1 (logged).
    [[nodiscard]] int renameFile(const std::string& sourcePath,
                                 const std::string& destinationPath);
    // Creates or truncates a marker file of 256 zero bytes. 0; 1 not opened;
    // 49 the write fell short.
    [[nodiscard]] int writeFile(const std::string& remotePath);
    // Removes a file. A file that does not exist is nothing to remove: 0
    // without an unlink request. 1 when the unlink failed.
    [[nodiscard]] int removeFile(const std::string& remotePath);
    // Renames `sourcePath` unless `destinationPath` exists already (then it
    // logs and answers 0, leaving both). 0, or 123 when the rename failed.
    [[nodiscard]] int renameCheckpoint(const std::string& sourcePath,
                                       const std::string& destinationPath);
    // Modification time (seconds since 1970). 0; 46 not opened; 1 no
    // attributes.
    [[nodiscard]] int statFile(const std::string& remotePath, std::int64_t& modificationTime);
    // Size in bytes. 0; 46 not opened; 1 no size in the attributes.
    [[nodiscard]] int fileSize(const std::string& remotePath, std::uint64_t& bytes);
    [[nodiscard]] bool fileExists(const std::string& remotePath);
    // Whether the file is there, told apart from a server that could not be
    // asked (a lost session): 0 with `exists`; 1 when the answer is unknown.
    [[nodiscard]] int lookUpFile(const std::string& remotePath, bool& exists);
    [[nodiscard]] bool dirExists(const std::string& remotePath);
    // 0, or 1 (logged).
    [[nodiscard]] int makeDirectory(const std::string& remotePath);
    [[nodiscard]] int removeDirectory(const std::string& remotePath);
    // Removes everything below `remoteDir`, depth first, then the directory
    // itself; the result is that of removing `remoteDir`. 1 when it cannot be
    // listed.
    [[nodiscard]] int removeTree(const std::string& remoteDir);
    // Stores in `name` the first entry of `remoteDir`, in the server's order,
    // whose name contains `pattern` ("." and ".." included; an empty pattern
    // matches any). 0 found; nothingMatched with `name` cleared; 1 the listing
    // failed (`name` cleared too).
    [[nodiscard]] int findFileContaining(std::string& name, const std::string& remoteDir,
                                         const std::string& pattern);
    // The names of the entries of `remoteDir` that begin with `prefix`, in
    // the server's order. 0; 1 the listing failed (`names` then empty).
    [[nodiscard]] int listNamesStarting(std::vector<std::string>& names,
                                        const std::string& remoteDir, const std::string& prefix);
    // Removes every file of `remoteDir` whose name contains `pattern`, but
    // the one named `except` (none when empty); stops at the first failure.
    // 0 or 1.
    [[nodiscard]] int deleteFilesContaining(const std::string& remoteDir,
                                            const std::string& pattern,
                                            const std::string& except = {});

private:
    class Handle;

    // What a directory visitor wants after an entry.
    enum class Visit { next, stop };
    using EntryVisitor =
        std::function<Visit(const std::string& name, const LIBSSH2_SFTP_ATTRIBUTES& attributes)>;
    // Results of forEachEntry besides 0 (listed to the end, or the visitor
    // stopped): the directory could not be opened, or the listing broke off
    // part-way. Each is logged.
    static constexpr int directoryNotOpened = 1;
    static constexpr int listingFailed = 2;
    // Calls `visitor` for every entry of `remoteDir` in the server's order,
    // "." and ".." included, until it answers stop. The directory handle is
    // open while the visitor runs. 0, directoryNotOpened or listingFailed.
    [[nodiscard]] int forEachEntry(const std::string& remoteDir, const EntryVisitor& visitor);

    // The file's attributes, of which `wanted` (LIBSSH2_SFTP_ATTR_ flags)
    // must be there. 0; 46 not opened; 1 not read or not there.
    [[nodiscard]] int readAttributes(const std::string& remotePath, unsigned long wanted,
                                     LIBSSH2_SFTP_ATTRIBUTES& attributes);
    [[nodiscard]] LIBSSH2_SFTP_HANDLE* openFile(const std::string& path, unsigned long flags,
                                                long mode, bool quiet = false);
    [[nodiscard]] LIBSSH2_SFTP_HANDLE* openDir(const std::string& path, bool quiet = false);
    int closeHandle(LIBSSH2_SFTP_HANDLE* handle);
    [[nodiscard]] ssize_t readHandle(char* buffer, std::size_t size, LIBSSH2_SFTP_HANDLE* handle);
    [[nodiscard]] int readdirRetry(char* buffer, std::size_t size, LIBSSH2_SFTP_HANDLE* handle,
                                   LIBSSH2_SFTP_ATTRIBUTES& attributes);
    std::size_t writeHandle(LIBSSH2_SFTP_HANDLE* handle, const char* buffer, std::size_t count);
    [[nodiscard]] int copyToLocal(LIBSSH2_SFTP_HANDLE* handle, std::FILE* file,
                                  const std::string& remotePath);
    [[nodiscard]] int copyToRemote(std::FILE* file, LIBSSH2_SFTP_HANDLE* handle,
                                   const std::string& localPath);

    // The SFTP status or library error of the last failed call, with its text.
    [[nodiscard]] int lastSftpError() const;
    [[nodiscard]] std::string lastSftpErrorText() const;
    // The last failure was the server's "no such file".
    [[nodiscard]] bool lastWasNoSuchFile() const;

    LIBSSH2_SFTP* sftp_ = nullptr; // null until createSession started it
};
