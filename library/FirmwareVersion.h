// A firmware version of the form major.minor[.build], kept as numbers so that
// versions order numerically.
#pragma once

#include <string>
#include <string_view>

class FirmwareVersion {
public:
    // The zero value, 0.0 without build.
    FirmwareVersion() = default;
    explicit FirmwareVersion(std::string_view text);

    // Replaces the value with `text` split at '.': a missing major is 0, a
    // missing minor or build -1, a piece that is not an integer -1; pieces
    // after the third are ignored.
    void parse(std::string_view text);
    // "%d.%02d" without build, "%d.%d.%d" with one.
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] bool isZero() const;
    // Major, then minor, then build; a missing build (-1) sorts first, so
    // 4.10 < 4.10.0.
    [[nodiscard]] bool operator<(const FirmwareVersion& other) const;

    int major = 0;
    int minor = 0;
    int build = -1; // -1: the version has no third part
};
