// Package images by module type, version texts and whether a package may be
// used without a verified signature.
#pragma once

#include "Package/PackageDescription.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first image of `images` for module type `moduleType`, or nothing.
[[nodiscard]] const ImageInfo* getImageInfo(const std::vector<ImageInfo>& images, int moduleType);

// `text` = the image's version, a blank and its build. 0; 18 when the package
// has no image of the type; 17 when the image's version or build is empty.
[[nodiscard]] int getPackageImageVersion(std::string& text, int moduleType, const std::vector<ImageInfo>& images);

// Reads "major.minor build". Both numbers are decimal: "4.08" is 4 and 8.
// 0; 1 when the text is not a version and a build separated by blanks, or
// the version is not two parts (version and build texts stay set then).
[[nodiscard]] int parseVersionText(std::string_view text, FirmwareComponent& out);

// The outcome of the signature check of one package.
enum class PackageSignature {
    Verified, // the signature blocks verified with the trusted certificate
    Unsigned, // the file carries no signature blocks at all
    Failed,   // blocks present, verification failed
};

// Whether a package may be used. A verified package always may; one whose
// signature failed never may; an unsigned one only when every image is of a
// type with a legacy threshold and below it (older firmware was released
// before packages were signed); an unsigned package without images may not.
[[nodiscard]] bool packageSignatureAcceptable(PackageSignature signature, const std::vector<ImageInfo>& images);

// Whether `version` lies below `threshold`, both "major.minor" texts. It must
// lie below both as decimal numbers and as numeric major and minor, so that
// neither "2.10" (2.1 as a decimal) nor "2.08" slips under 2.3 by a reading.
[[nodiscard]] bool versionBelow(std::string_view version, std::string_view threshold);
