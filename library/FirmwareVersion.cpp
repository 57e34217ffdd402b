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
    major_ = majorText.empty() ? 0 : toInt(majorText);
    minor_ = minorText.empty() ? -1 : toInt(minorText);
    build_ = buildText.empty() ? -1 : toInt(buildText);
}

std::string FirmwareVersion::toString() const
{
    char text[48];
    if (build_ == -1) {
        std::snprintf(text, sizeof text, "%d.%02d", major_, minor_);
    } else {
        std::snprintf(text, sizeof text, "%d.%d.%d", major_, minor_, build_);
    }
    return text;
}

bool FirmwareVersion::isZero() const
{
    return major_ == 0 && minor_ == 0 && build_ == -1;
}

bool FirmwareVersion::operator<(const FirmwareVersion& other) const
{
    return std::tie(major_, minor_, build_) < std::tie(other.major_, other.minor_, other.build_);
}
