// The result codes of the package routines, by name (texts in the library's
// error table). The loader and the download work pass them up unchanged.
#pragma once

enum PackageResult : int {
    PACKAGE_FILE_NOT_FOUND = 7,           // "The specified file could not be found"
    PACKAGE_FILE_NOT_READ = 8,            // "The specified file could not be read"
    PACKAGE_FILE_NOT_OPENED = 23,         // "The specified file could not be opened"
    PACKAGE_TREE_NOT_EXTRACTED = 136,     // "Extraction of ZV FC2 firmware package failed"
    PACKAGE_DESCRIPTION_NOT_PARSED = 146, // "XML parsing of description file failed"
    PACKAGE_DESCRIPTION_EMPTY = 147,      // "Empty XML file"
    PACKAGE_DESCRIPTION_INVALID = 148,    // "XML file format is invalid"
    PACKAGE_FIRMWARE_NOT_EXTRACTED = 155, // "The specified firmware file could not be extracted"
    PACKAGE_SIGNATURE_FAILED = 157, // "The signature verification of specified package has failed"
    PACKAGE_NOT_EXTRACTED = 212,    // "Failed to Extract the ZV Firmware Package"
};
