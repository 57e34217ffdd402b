// Loading a firmware package into the library context: signature check,
// unpacking into the work directory (the current directory), release notes
// and descriptor. Also the download of a package given as a URL.
#pragma once

#include "Package/PackageDescription.h"

#include <cstddef>
#include <string>

struct TavuContext;

namespace tavu::package {
class WriteBudget;
}

// Longest package path taken (in characters, exclusive).
inline constexpr std::size_t maxPackagePathLength = 255;

// The payload of a signed package as the verification writes it; the
// package is unpacked from these bytes, never from the file again.
inline constexpr const char* verifiedPayloadFile = "zvpackage.binary";
// The decompressed package archive; removed once the release notes are out.
inline constexpr const char* packageArchiveFile = "ZVpackage.tar";
// The ZV-FC2 image, itself a bzip2-compressed tree, and where it is unpacked.
inline constexpr const char* fc2ImageFile = "zvfc2.img";
inline constexpr const char* fc2TreeDirectory = "zvfc2";
inline constexpr const char* releaseNotesMember = "ReleaseNotes.txt";
// In the directory that holds the work directory: the operator's copy.
inline constexpr const char* releaseNotesCopy = "../ReleaseNotes.htm";

// What the caller means to do with the package it loads.
enum class PackageUse {
    // Update it (update, report): a package whose signature blocks do not
    // verify is refused before anything of it is unpacked.
    install,
    // Describe it (packageinfo): unpacked whatever its signature, within the
    // same bounds, so that the operator sees what it claims to hold.
    describe,
};

// Loads the package at `packagePath` once per context. A later call, with
// any path, returns 0 at once and changes nothing. On success `description`
// receives a copy of the package, the context keeps its own and
// packageLoaded is set. `signatureVerified` tells whether the signature
// verified with the trusted certificate; a package without signature blocks
// still loads (its callers decide whether it may be used), and so does one
// whose blocks fail when it is only to be described. Everything the load
// writes takes from one WriteBudget sized by the package file.
// Returns 0; 4 for a path of maxPackagePathLength characters or more; 157
// when the package is to be installed and its signature blocks do not
// verify; 212 when the package cannot be decompressed, its descriptor cannot
// be taken out or read, or an image it names is damaged, named like one of
// the run's own files or passes the budget; 7, 8, 23, 146, 147, 148 or 212
// when the release notes or the descriptor cannot be taken out or parsed; a
// descriptor reader's code.
[[nodiscard]] int loadFirmwarePackage(TavuContext& context, const std::string& packagePath,
                                      PackageDescription& description, bool& signatureVerified,
                                      PackageUse use = PackageUse::install);

// Unpacks the package archive (a bzip2-compressed tar) at `source` into the
// current directory: the descriptor, the images it names (up to the first
// one the archive lacks) and the ZV-FC2 tree. Returns 0, or the failing
// step's code.
[[nodiscard]] int extractPackage(const std::string& source, tavu::package::WriteBudget& budget);

// The part of extractPackage after the decompression: from packageArchiveFile
// in the current directory. `source` is the package file (no image may take
// its name when it lies in the current directory).
[[nodiscard]] int extractPackageArchive(const std::string& source,
                                        tavu::package::WriteBudget& budget);

// Moves the release notes out to releaseNotesCopy, removes the decompressed
// archive and checks that the descriptor parses. 0, or the failing step's
// code (7 when the package has no release notes).
[[nodiscard]] int extractReleaseNotes(tavu::package::WriteBudget& budget);

// Downloads the package at `url` (http, https or ftp) into `localFile`; the
// result of downloadUrl. A password in the URL is not logged.
[[nodiscard]] int downloadPackage(const std::string& url, const std::string& localFile);
