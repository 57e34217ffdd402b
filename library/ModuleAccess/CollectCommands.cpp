/*
 * Saves the replies of show commands to a private text file for support. Both entry points log in
 * before opening the file, so a failed login creates none, and both close it through closeOutput,
 * where a late write error can still turn success into 25. A plain "show all" is fetched before
 * its file is opened; the collection by version opens the file first and writes each echo and
 * reply as it goes.
 */
#include "ModuleAccess/CollectCommands.h"

#include "StringUtil.h"
#include "TavuLog.h"
#include "FileUtil.h"

#include <array>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

using File = std::unique_ptr<std::FILE, FileCloser>;

// The older domain managers' batch, in the order support expects it.
constexpr std::array<const char*, 8> showBatch{
    "show enclosure *", "show domain",       "show network *",      "show fabric *",
    "show profile *",   "show stackinglink", "show interconnect *", "show firmware"};

constexpr double collectMinimumVersion = 1.2;
constexpr double showAllVersion = 1.3;

// Holds no line feed of its own, so writeText stores it unchanged: "show domain" becomes two
// carriage returns, the text and one more.
std::string echoLine(const std::string& command)
{
    return "\r\r" + command + "\r";
}

// Text-mode write: each line feed goes out as CR LF. False when the file
// took fewer bytes than given.
bool writeText(std::FILE* file, const std::string& text)
{
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    // An empty text counts as written: 0 bytes asked, 0 taken. A full count does not prove that
    // the bytes reached the disk, as the stream buffers them; closeOutput finds that out.
    return std::fwrite(converted.data(), 1, converted.size(), file) == converted.size();
}

// The show-all output is the manager's whole configuration (its users, SNMP
// communities and directory settings): for the operator's eyes only, as the
// log is, whatever the umask and whatever mode an earlier collection had.
File openOutput(const std::string& fileName)
{
    const int fd = openPrivateOutput(fileName);
    // fdopen takes over the descriptor only when it succeeds. After a failure nothing owns it, so
    // it is closed by hand below or it would leak.
    File file(fd < 0 ? nullptr : ::fdopen(fd, "wb"));
    if (!file) {
        TAVU_LOG("Unable to open file %s", fileName.c_str());
        if (fd >= 0) {
            ::close(fd);
        }
    }
    return file;
}

// Closes the file and reports a write that did not reach it.
int closeOutput(File file, const std::string& fileName, int result)
{
    // release() gives up the pointer before fclose, or the unique_ptr would close the stream a
    // second time. fclose flushes the buffer, so a full disk may first show up here. An earlier
    // error code is kept.
    const bool flushed = std::fclose(file.release()) == 0;
    if (!flushed && result == 0) {
        TAVU_LOG("Unable to write file %s", fileName.c_str());
        return 25;
    }
    return result;
}

int connect(TavuSsh& ssh, const std::string& address, const std::string& user,
            const SecureBuffer& password)
{
    const int result = ssh.createSession(address, user, password);
    if (result != 0) {
        TAVU_LOG("Ssh connection failed");
    }
    return result;
}

} // namespace

int exec_show_command(std::FILE* file, TavuSsh& ssh, const std::string& command,
                      const std::string& echo)
{
    if (!writeText(file, echo)) {
        return 25;
    }
    std::string reply;
    const int result = send_commandCLI(ssh, command, reply);
    if (result != 0) {
        TAVU_LOG("Ssh command failed");
        return result;
    }
    return writeText(file, reply) ? 0 : 25;
}

int save_show_all(const std::string& address, const std::string& user, const std::string& fileName,
                  const SecureBuffer& password)
{
    TavuSsh ssh;
    if (const int result = connect(ssh, address, user, password); result != 0) {
        return result;
    }
    std::string reply;
    // Run before openOutput, so a failed command leaves a file from an earlier run as it was.
    if (const int result = send_commandCLI(ssh, "show all", reply); result != 0) {
        TAVU_LOG("Ssh command failed");
        return result;
    }
    File file = openOutput(fileName);
    if (!file) {
        return 23;
    }
    const int result = writeText(file.get(), reply) ? 0 : 25;
    if (result != 0) {
        TAVU_LOG("Unable to write file %s", fileName.c_str());
    }
    return closeOutput(std::move(file), fileName, result);
}

int collect_show_commands(const std::string& address, const std::string& user,
                          const std::string& version, const std::string& fileName,
                          const SecureBuffer& password)
{
    const double versionNumber = toDouble(version);
    if (versionNumber < collectMinimumVersion) {
        TAVU_LOG("Collect for ZVM requires 1.20 or later firmware");
        return 17;
    }
    TavuSsh ssh;
    if (const int result = connect(ssh, address, user, password); result != 0) {
        return result;
    }
    File file = openOutput(fileName);
    if (!file) {
        return 23;
    }
    int result = 0;
    // 1.25 runs the batch, 1.30 the single command.
    if (versionNumber >= showAllVersion) {
        result = exec_show_command(file.get(), ssh, "show all *", echoLine("show all *"));
    } else {
        for (const char* command : showBatch) {
            result = exec_show_command(file.get(), ssh, command, echoLine(command));
            if (result != 0) {
                break;
            }
        }
    }
    // exec_show_command is not given the file name, so its write failures are logged with the name
    // here.
    if (result == 25) {
        TAVU_LOG("Unable to write file %s", fileName.c_str());
    }
    return closeOutput(std::move(file), fileName, result);
}
