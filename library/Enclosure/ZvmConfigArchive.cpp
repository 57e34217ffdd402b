/*
 * Fetches the domain manager's configuration archive over SFTP, unpacks it below the current
 * directory and copies what its records say into the enclosure model. checkZvmConfigArchive drives
 * a full run: clean up, download, gunzip, untar, then read the physical record, the enclosure and
 * module records and the network records, and clean up again. The readers work on relative paths,
 * so they need an extracted tree and an unchanged current directory. The download, listing and
 * record check are also steps of the archive repair.
 */
#include "Enclosure/ZvmConfigArchive.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/ConfigRecord.h"
#include "Enclosure/ModuleIdentity.h"
#include "FileUtil.h"
#include "ModuleAccess/TavuSftp.h"
#include "Package/Compression.h"
#include "Package/TarArchive.h"
#include "Platform/RemoveTree.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include "TavuErrors.h"

namespace {

// These paths are relative and start with the name in zvmConfigDirectory, so they must change
// together with it.
constexpr const char* kPhysicalDirectory = "Config/ZvDomain/Physical";
constexpr const char* kPhysicalRecord = "Config/ZvDomain/Physical/config.dat";
constexpr const char* kNetworksDirectory = "Config/ZvDomain/Logical/EnetNetworks";
constexpr const char* kRecordName = "config.dat";
// Tells a missing enclosure directory apart from a real failure; getDiscoveryGeneration skips on
// it and readArchive accepts it.
constexpr int kNotFound = 7;

// The error_code overload does not throw; a path that cannot be examined simply counts as no
// directory.
bool isDirectory(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool isFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// "a/b/config.dat" gives "config.dat"; a path without a slash is returned whole.
std::string lastComponent(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Matches on the last component only, so that a parent directory's name cannot make a child match.
// The listing's own code is dropped, and callers see only which directories were found.
std::vector<std::string> subdirectoriesNamed(const std::string& directory, const char* part)
{
    std::vector<std::string> directories;
    std::vector<std::string> files;
    (void)listDirectory(directory, directories, files, false);
    std::vector<std::string> found;
    for (const std::string& path : directories) {
        if (containsText(part, lastComponent(path))) {
            found.push_back(path);
        }
    }
    return found;
}

// The value of `key` as a number (toInt); `fallback` when the key is absent.
int recordNumber(const std::string& text, const char* key, int fallback)
{
    const auto value = findConfigValue(text, key);
    return value ? toInt(*value) : fallback;
}

// Returns early at several points and leaves its working files behind; checkZvmConfigArchive
// removes them whatever the outcome.
int readArchive(TavuContext& context, EnclosureInfo_t& primary)
{
    BayInfo_t* bay = primaryModuleBay(primary);
    if (bay == nullptr) {
        TAVU_LOG("[%s] The domain's primary module is not known", primary.serialNumber.c_str());
        return 1;
    }
    TavuSftp session;
    if (const int rc =
            session.createSession(bay->moduleAddress, zvmModuleUser, bay->modulePassword);
        rc != 0) {
        TAVU_LOG("[%s:%d] SFTP create failed", primary.serialNumber.c_str(), bay->bayNumber);
        return rc;
    }
    // An existing directory is accepted here, because nothing is packed from it again; the repair
    // is stricter.
    if (::mkdir(zvmConfigDirectory, 0700) != 0 && errno != EEXIST) {
        TAVU_LOG("Failed to create config dir");
        (void)session.shutdown();
        return 1;
    }
    const char* remotePath = context.fipsMode ? zvmConfigFipsArchivePath : zvmConfigArchivePath;
    int result = downloadZvmConfig(session, remotePath);
    (void)session.shutdown();
    // The session is closed before the result is looked at, since everything after this reads
    // local files only.
    if (result != 0) {
        TAVU_LOG("Failed to download and extract the config file");
        return result;
    }
    if (getModelGeneration(context) != 0) {
        TAVU_LOG("Getting Model generation failed.");
        return 1;
    }
    result = getDiscoveryGeneration(context);
    // A 7 only means that the last directory number tried is not in the archive. With three
    // enclosures in the context and just Enclosure0 and Enclosure1 unpacked, the try for 2 ends
    // with 7 although both were read.
    if (result != 0 && result != kNotFound) {
        TAVU_LOG("Getting Discovery generation failed.");
        return result;
    }
    (void)checkNetworkConfigMismatch(context);
    return 0;
}

} // namespace

void removeZvmConfigWorkingFiles()
{
    // Results are ignored because any of these files may never have been made.
    for (const char* name :
         {zvmConfigLocalArchive, zvmConfigLocalTar, zvmConfigNewArchive, "tempConfig.dat"}) {
        (void)std::remove(name);
    }
    std::error_code error;
    const std::filesystem::path tree = std::filesystem::current_path(error) / zvmConfigDirectory;
    // symlink_status does not follow links, so a link named "Config" counts as existing even when
    // its target is gone.
    if (!error && std::filesystem::exists(std::filesystem::symlink_status(tree, error))) {
        int errnoValue = 0;
        if (tavu::platform::removeDirectoryTree(tree.string(), errnoValue) != 0) {
            TAVU_LOG("Could not remove %s: %d", tree.c_str(), errnoValue);
        }
    }
}

// Version "4.30" and serial "AB12" give "zvmConfig-4.30-AB12.tgz". splitRollbackConfigName takes
// such a name apart at the dashes, and keepsRollbackCopyFor searches by its start, so the three
// must agree on the layout.
std::string rollbackConfigName(const std::string& firmwareVersion, const std::string& serialNumber)
{
    return std::string(keptArchivePrefix) + firmwareVersion + "-" + serialNumber + ".tgz";
}

int checkZvmConfigArchive(TavuContext& context)
{
    // A tree left by a run that was cut off must not mix with this archive.
    removeZvmConfigWorkingFiles();
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    int result = TAVU_NO_PRIMARY_ENCLOSURE;
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
    } else {
        result = readArchive(context, *primary);
    }
    removeZvmConfigWorkingFiles();
    return result;
}

int downloadZvmConfig(TavuSftp& session, const std::string& remotePath)
{
    // Each step runs only when the one before returned 0, and result keeps the code of the step
    // that failed.
    int result = session.download(remotePath, zvmConfigLocalArchive);
    if (result != 0) {
        TAVU_LOG("Download of ZVM config file failed");
    } else if ((result = gunzipFile(zvmConfigLocalArchive, zvmConfigLocalTar)) != 0) {
        TAVU_LOG("Extraction of ZVM config failed.");
    } else if ((result = untarAll(zvmConfigLocalTar, zvmConfigDirectory)) != 0) {
        TAVU_LOG("Extraction of ZVM config failed.");
    }
    // Only the two flat files go here; whatever was already extracted below "Config" stays for the
    // caller's clean-up.
    if (result != 0) {
        (void)std::remove(zvmConfigLocalArchive);
        (void)std::remove(zvmConfigLocalTar);
    }
    return result;
}

int getModelGeneration(TavuContext& context)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return 1;
    }
    if (!isFile(kPhysicalRecord)) {
        TAVU_LOG("File %s does not exist", kPhysicalRecord);
        return 1;
    }
    const std::string text = readConfigRecord(kPhysicalRecord, configRecordReadBytes);
    // The field's present value is passed as the fallback, so an absent key writes back what was
    // there.
    primary->configModelGeneration =
        recordNumber(text, "EnetModuleGenNumber", primary->configModelGeneration);
    primary->configDiscoveryGeneration =
        recordNumber(text, "EnetModuleRandNumber", primary->configDiscoveryGeneration);
    return 0;
}

int getDiscoveryGeneration(TavuContext& context)
{
    // The first match is used only for its path without the last character; the numbers tried come
    // from the loop below.
    const std::vector<std::string> found = subdirectoriesNamed(kPhysicalDirectory, "Enclosure");
    if (found.empty()) {
        TAVU_LOG("Unable to find enclosure details");
        return 1;
    }
    // "…/Enclosure0" without its number; the directories are that and k.
    const std::string prefix = found.front().substr(0, found.front().size() - 1);
    int result = 0;
    // k numbers the archive's directories, while position is the index in the context's list, and
    // the two may differ: an Enclosure0 whose GUID ends in 1 fills context.enclosures[1].
    for (std::size_t k = 0; k < context.enclosures.size(); ++k) {
        const std::string directory = prefix + std::to_string(k);
        int position = -1;
        result = getArchiveEnclosureIndex(position, directory);
        if (result == kNotFound) {
            // result keeps the 7 if this was the last round; otherwise the next lookup overwrites
            // it.
            continue;
        }
        // position is meaningful only after a 0, so that is tested first. It then lies between 0
        // and 9, which makes the cast harmless, but the list may be shorter or hold an empty slot
        // there.
        if (result == 0 && (static_cast<std::size_t>(position) >= context.enclosures.size() ||
                            !context.enclosures[static_cast<std::size_t>(position)])) {
            TAVU_LOG("The archive names enclosure %d, which this run does not know", position);
            result = 1;
        }
        if (result != 0) {
            TAVU_LOG("Failed to get the enclosure index");
            // Ends the whole loop: directories with higher numbers stay unread, while those
            // already read keep their effect on the model.
            break;
        }
        (void)getEnclosureDiscoveryGenerations(
            *context.enclosures[static_cast<std::size_t>(position)], directory);
    }
    if (result != 0 && result != kNotFound) {
        TAVU_LOG("Failed to get discovery genaration number");
    }
    return result;
}

int getArchiveEnclosureIndex(int& position, const std::string& directory)
{
    if (!isDirectory(directory)) {
        return kNotFound;
    }
    std::vector<std::string> directories;
    std::vector<std::string> files;
    (void)listDirectory(directory, directories, files, false);
    // Stays 1 unless some record yields a GUID, so a directory without a usable record is a
    // failure and not a 7.
    int result = 1;
    for (const std::string& path : files) {
        if (!containsText(kRecordName, lastComponent(path))) {
            continue;
        }
        const auto guid = findConfigValue(readConfigRecord(path, configRecordReadBytes), "GUID");
        if (!guid) {
            continue;
        }
        // The empty test must come first, because back() on an empty string is undefined.
        if (guid->empty() || guid->back() < '0' || guid->back() > '9') {
            TAVU_LOG("The enclosure GUID %s does not end in a digit", guid->c_str());
            return 1;
        }
        // The digit's character code less that of '0' is its value: a GUID ending in "2" gives 2.
        // The loop goes on, so with several matching records the last one decides.
        position = guid->back() - '0';
        result = 0;
    }
    return result;
}

int getEnclosureDiscoveryGenerations(EnclosureInfo_t& enclosure, const std::string& directory)
{
    if (!isDirectory(directory)) {
        return 0;
    }
    for (const std::string& module : subdirectoriesNamed(directory, "EnetModuleG")) {
        (void)getModuleDiscoveryGeneration(enclosure, module + "/" + kRecordName);
    }
    return 0;
}

int getModuleDiscoveryGeneration(EnclosureInfo_t& enclosure, const std::string& path)
{
    if (!isFile(path)) {
        return 0;
    }
    const std::string text = readConfigRecord(path, configRecordReadBytes);
    // Both numbers fall back to 0, which the test below treats as nothing to store.
    const int bayNumber = recordNumber(text, "Bay", 0);
    const int number = recordNumber(text, "EnetModuleRandNumber", 0);
    BayInfo_t* bay = bayByNumber(enclosure, bayNumber);
    if (bay != nullptr && number != 0) {
        // Goes into a field of its own; discoveryGeneration, which isModuleConfiguredByZvm reads,
        // is left untouched.
        bay->altDiscoveryGeneration = number;
    }
    return 0;
}

std::vector<std::string> listNetworkDirectories()
{
    // Both the check and the repair take their networks from here, so they look at the same set of
    // records.
    return subdirectoriesNamed(kNetworksDirectory, "EnetNetwork_");
}

int checkNetworkConfigMismatch(TavuContext& context)
{
    for (const std::string& network : listNetworkDirectories()) {
        std::string guid;
        std::string name;
        std::string id;
        if (checkNetworkConfig(network + "/" + kRecordName, guid, name, id)) {
            // The flag is only ever set here, so one affected network is enough and the rest need
            // no reading. A run without a mismatch leaves the flag as it was.
            context.zvm430Issue = true;
            TAVU_LOG("ZV 4.30 upgrade network issue detected");
            break;
        }
    }
    return 0;
}

bool checkNetworkConfig(const std::string& path, std::string& guid, std::string& name,
                        std::string& id)
{
    // Cleared first, so that a missing record cannot leave a previous network's values with the
    // caller.
    guid.clear();
    name.clear();
    id.clear();
    if (!isFile(path)) {
        return false;
    }
    const std::string text = readConfigRecord(path, networkRecordReadBytes);
    guid = findConfigValue(text, "GUID").value_or("");
    id = findConfigValue(text, "Id").value_or("");
    name = findConfigValue(text, "Name").value_or("");
    // Two missing keys both read as "" and count as equal. If just one is missing the record is
    // reported as a mismatch, but replaceNetworkReference will not change it.
    if (guid == id) {
        return false;
    }
    TAVU_LOG("ZV 4.30 upgrade issue detected for network %s", name.c_str());
    return true;
}

int isModuleConfiguredByZvm(const BayInfo_t& bay, bool& configured)
{
    // Both numbers must be positive: a model generation of 5 with a discovery generation of 0
    // gives false.
    configured = bay.modelGeneration >= 1 && bay.discoveryGeneration >= 1;
    return 0;
}
