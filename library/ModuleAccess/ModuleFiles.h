// Single-call file operations on a module: each opens its own SFTP session
// as the module account, does one job (delete, time stamp, checkpoint
// rename, copy between or on modules, clearing old configuration backups)
// and closes the session again on every path.
//
// Remote paths are whole module paths; a local name is relative to the
// current (work) directory. Results are codes of the library's error table.
#pragma once

#include "SecureBuffer.h"

#include <cstdint>
#include <string>

// Removes directory + fileName (joined as given: the directory ends in "/").
// 0, also when the file is absent; 1 the removal failed, or fileName is not a
// plain file name (no session is opened); otherwise the session's code.
[[nodiscard]] int deleteRemoteFile(const std::string& fileName, const std::string& directory,
                                   const std::string& address, const SecureBuffer& password);

// The file's modification time in seconds since 1970, or 0 when there is no
// session, no file or no attributes: this never fails visibly.
[[nodiscard]] std::int64_t getRemoteFileTime(const std::string& remotePath,
                                             const std::string& address,
                                             const SecureBuffer& password);

// Renames a checkpoint file without overwriting: an existing destination is
// left as it is, with the source, and answers 0. 56 no session; 123 the
// rename failed.
[[nodiscard]] int renameRemoteCheckpoint(const std::string& sourcePath,
                                         const std::string& destinationPath,
                                         const std::string& address, const SecureBuffer& password);

// With downloadFirst, fetches sourcePath from the source module into
// localName; then uploads localName to destinationDir + localName on the
// destination module. Without downloadFirst the source module is not
// contacted. The local file is left for the caller to remove. 0; 56 a session
// could not be opened; 1 localName is missing afterwards, is not a plain file
// name, or the destination address is empty; otherwise the download's or the
// upload's code.
[[nodiscard]] int copyRemoteFileBetweenModules(
    const std::string& sourcePath, const std::string& destinationDir, const std::string& localName,
    const std::string& sourceAddress, const std::string& destinationAddress, bool downloadFirst,
    const SecureBuffer& sourcePassword, const SecureBuffer& destinationPassword);

// The same on one module, through one session: download sourcePath into
// localName, upload it to destinationDir + localName. Codes as above.
[[nodiscard]] int copyRemoteFileOnModule(const std::string& sourcePath,
                                         const std::string& destinationDir,
                                         const std::string& localName, const std::string& address,
                                         const SecureBuffer& password);

// Removes every file of `directory` whose name contains `pattern`. 0; the
// session's code; the deletion's code (1).
[[nodiscard]] int deleteOldConfigBackups(const std::string& directory, const std::string& pattern,
                                         const std::string& address, const SecureBuffer& password);
