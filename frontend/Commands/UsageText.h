// Pieces shared by the actions' usage texts.
#pragma once

#include <initializer_list>
#include <string>

namespace usage {

// Example command lines for the usage texts; documentation addresses only.
inline constexpr const char* kIpv4 = "192.0.2.10";
inline constexpr const char* kIpv6 = "2001:db8::10";
inline constexpr const char* kLogin = " -u Admin -p <password>";
inline constexpr const char* kWindowsPackage = "C:\\zvfw\\qvzvfw.bin";
inline constexpr const char* kUnixPackage = "/home/zvfw/qvzvfw.bin";
inline constexpr const char* kHttpPackage = "http://www.example.com/directory/qvzvfw.bin";
inline constexpr const char* kFtpPackage = "ftp://user:password@ftp.example.com:21/path/qvzvfw.bin";

// "   Example:" and the command lines, three blanks in, separated by "   or".
inline std::string examples(std::initializer_list<std::string> commands)
{
    std::string text = "   Example:\n";
    bool first = true;
    for (const std::string& command : commands) {
        if (!first) {
            text += "   or\n";
        }
        text += "   " + command + "\n";
        first = false;
    }
    return text;
}

} // namespace usage
