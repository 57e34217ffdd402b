/*
 * Parses version text into three numbers, formats them back and compares them, with -1 marking an
 * absent minor or build.
 */
#include "FirmwareVersion.h"

#include "StringTokenizer.h"
#include "StringUtil.h"

#include <cstdio>
#include <string>
#include <tuple>

FirmwareVersion::FirmwareVersion(std::string_view text)
{
    parse(text);
}

void FirmwareVersion::parse(std::string_view text)
{
    StringTokenizer pieces(".", std::string(text));
    const std::string majorText = pieces.nextToken();
    const std::string minorText = pieces.nextToken();
    const std::string buildText = pieces.nextToken();
    major = majorText.empty() ? 0 : toInt(majorText);
    minor = minorText.empty() ? -1 : toInt(minorText);
    build = buildText.empty() ? -1 : toInt(buildText);
}

std::string FirmwareVersion::toString() const
{
    // Three ints of at most 11 characters, two dots and the terminator need 36 bytes. 4.1 without
    // a build prints as 4.01, with build 2 as 4.1.2.
    char text[48];
    if (build == -1) {
        std::snprintf(text, sizeof text, "%d.%02d", major, minor);
    } else {
        std::snprintf(text, sizeof text, "%d.%d.%d", major, minor, build);
    }
    return text;
}

bool FirmwareVersion::isZero() const
{
    // 0.0.0 has a build and so does not count as zero.
    return major == 0 && minor == 0 && build == -1;
}

bool FirmwareVersion::operator<(const FirmwareVersion& other) const
{
    // tie compares member by member, so 4.9 comes before 4.10, which a text comparison would
    // reverse.
    return std::tie(major, minor, build) < std::tie(other.major, other.minor, other.build);
}
