// The domain configuration archive that the domain manager keeps on its
// modules ("/images/archives/zvmConfig.tgz", a gzip-compressed tar of text
// records): downloaded once per run, unpacked into the work directory, and
// read for the domain's generation numbers and for the network records whose
// saved GUID differs from their Id (the 4.30 upgrade network issue).
#pragma once

#include "EnclosureRecords.h"
#include "TavuContext.h"

#include <string>
#include <vector>

class TavuSftp;

// Working names in the work directory, removed by the operation that made
// them.
inline constexpr const char* zvmConfigLocalArchive = "config.dat";
inline constexpr const char* zvmConfigLocalTar = "config.tar";
inline constexpr const char* zvmConfigDirectory = "Config";
// The rebuilt archive of the repair.
inline constexpr const char* zvmConfigNewArchive = "configNew.dat";

// The archive on the modules, in the directory that also holds its kept
// copies; a domain in FIPS mode is read from /tmp.
inline constexpr const char* zvmArchivesDirectory = "/images/archives/";
inline constexpr const char* zvmConfigArchivePath = "/images/archives/zvmConfig.tgz";
// Every kept copy's name begins so (the stale copy's does not).
inline constexpr const char* keptArchivePrefix = "zvmConfig-";
inline constexpr const char* zvmConfigFipsArchivePath = "/tmp/zvmConfig.tgz";
inline constexpr const char* zvmModuleUser = "zvmadm_";

// The name under which the active archive is kept for a rollback:
// "zvmConfig-" version "-" serial ".tgz".
[[nodiscard]] std::string rollbackConfigName(const std::string& firmwareVersion,
                                             const std::string& serialNumber);

// Reads the archive from the primary enclosure's primary module into the
// enclosure model: the domain's generation numbers into the primary
// enclosure, each module's discovery number into its bay, and the network
// issue into the context's zvm430Issue. Removes every working file it made.
// 0; 85 no primary enclosure; 1 the primary module is not known or has no
// bay record; the SFTP session's code; the failing step's code.
[[nodiscard]] int checkZvmConfigArchive(TavuContext& context);

// Downloads `remotePath` to "config.dat", decompresses it to "config.tar"
// and extracts that below "Config" (which must exist) with the safe
// extraction: nothing is written outside "Config". A damaged or truncated
// archive is a failure, never an empty configuration. 0, the download's
// code, 1 (not gzip data or damaged) or the extraction's code; on failure
// "config.dat" and "config.tar" are removed.
[[nodiscard]] int downloadZvmConfig(TavuSftp& session, const std::string& remotePath);

// The domain's EnetModuleGenNumber and EnetModuleRandNumber from the
// physical record into the primary enclosure (a missing key leaves its field
// as it was). 0, or 1 without a primary enclosure or physical record.
[[nodiscard]] int getModelGeneration(TavuContext& context);

// Each enclosure directory of the archive ("Physical/Enclosure" + k) into the
// enclosure its GUID names. 0; 7 when the last directory tried was missing
// (no failure); 1 or the failing lookup's code.
[[nodiscard]] int getDiscoveryGeneration(TavuContext& context);

// The enclosure's position in the context's list: the last character of the
// GUID of the directory's record, a decimal digit. 0; 7 the directory does
// not exist; 1 no GUID, or one that does not end in a digit.
[[nodiscard]] int getArchiveEnclosureIndex(int& position, const std::string& directory);

// Every "EnetModuleG..." directory of an enclosure directory into its bay.
// Always 0.
int getEnclosureDiscoveryGenerations(EnclosureInfo_t& enclosure, const std::string& directory);

// One module record: its EnetModuleRandNumber into the bay its Bay key names
// (bay 1 to 8 with a record; a 0 or missing number changes nothing).
// Always 0.
int getModuleDiscoveryGeneration(EnclosureInfo_t& enclosure, const std::string& path);

// Sets zvm430Issue when some network record's GUID differs from its Id (the
// first one found is logged). Always 0.
int checkNetworkConfigMismatch(TavuContext& context);

// Reads a network record's GUID, Name and Id (missing keys read as empty).
// True when the record exists and GUID and Id differ.
[[nodiscard]] bool checkNetworkConfig(const std::string& path, std::string& guid, std::string& name,
                                      std::string& id);

// The module's own generation numbers say the domain manager configured it:
// both model and discovery generation are 1 or more. Always 0.
int isModuleConfiguredByZvm(const BayInfo_t& bay, bool& configured);

// The network directories of the extracted archive ("EnetNetwork_..."), in
// listing order.
[[nodiscard]] std::vector<std::string> listNetworkDirectories();

// Removes "config.dat", "config.tar", "configNew.dat", "tempConfig.dat"
// and the "Config" tree from the current directory where they exist.
void removeZvmConfigWorkingFiles();
