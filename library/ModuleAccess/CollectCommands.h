// The "show" output that the collect action saves for support: one "show
// all" of any SSH endpoint (the enclosure manager, say), and the domain
// manager's show commands, one or a batch by its firmware version. Each call
// opens its own session with the caller's credentials and closes it again.
//
// The file is written as a text file with CR LF line ends: every line feed
// of a reply is stored as a carriage return and a line feed; the echo lines'
// lone carriage returns are stored as they are.
#pragma once

#include "ModuleAccess/TavuSsh.h"
#include "SecureBuffer.h"

#include <cstdio>
#include <string>

// Runs "show all" and writes its reply to fileName (created or truncated).
// 0; the session's code; the command's code (no file is created then); 23
// the file cannot be opened; 25 writing it failed.
[[nodiscard]] int save_show_all(const std::string& address, const std::string& user,
                                const std::string& fileName, const SecureBuffer& password);

// The domain manager's show commands: below version 1.2 nothing (17, no
// session); from 1.2 up to 1.3 the eight commands of the older managers, each
// after its echo line, stopping at the first that cannot be run (the file
// keeps what was written, that command's echo included); from 1.3 "show all
// *" after its echo. 0; 17; 23; 25; the session's or the failing command's
// code.
[[nodiscard]] int collect_show_commands(const std::string& address, const std::string& user,
                                        const std::string& version, const std::string& fileName,
                                        const SecureBuffer& password);

// Writes `echo` to `file`, runs `command` and writes its reply. 0, 25 a
// write failed, or the command's code.
[[nodiscard]] int exec_show_command(std::FILE* file, TavuSsh& ssh, const std::string& command,
                                    const std::string& echo);
