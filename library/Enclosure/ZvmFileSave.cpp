/*
 * Fetches a file from the primary enclosure's domain manager with an HTTPS form post and saves it
 * locally. Both public functions go through one shared routine and differ only in the constant
 * record they pass, which selects the requested kind and the log texts. The first step that fails
 * ends the work, and its code goes back to the caller.
 */
#include "Enclosure/ZvmFileSave.h"

#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "TavuLog.h"
#include "Transfers/FormPost.h"
#include "TavuErrors.h"

namespace {


struct FileKind {
    tavu::transfers::ZvmFileKind kind;
    const char* saving;
    const char* failed;
};

constexpr FileKind kConfigBackup{tavu::transfers::ZvmConfigBackup,
                                 "Saving Zevrin configuration file",
                                 "Error: Failed to save the Zevrin configuration backup"};
constexpr FileKind kSupportDump{tavu::transfers::ZvmSupportDump, "Saving Zevrin Support file",
                                "Error: Failed to save the Zevrin Support Information"};

// `cryptPassword` refers to the public function's own by-value parameter, so clearing it here
// changes what is posted but not the caller's buffer.
int saveZvFile(TavuContext* context, const std::string& targetPath, SecureBuffer& cryptPassword,
               const FileKind& file)
{
    TAVU_ASSERT(context != nullptr);
    EnclosureInfo_t* primary = getPrimaryEnclosure(context->enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    TAVU_LOG("%s", file.saving);
    std::string address;
    // The lookup's code is returned as it is, without the `failed` text, which is logged for a
    // failed post alone.
    if (const int rc = getPrimaryZvmAddress(*primary, address); rc != 0) {
        return rc;
    }
    // This has to come before the post, which is handed the same buffer.
    if (file.kind == tavu::transfers::ZvmSupportDump && !context->fipsMode) {
        cryptPassword.clear();
        TAVU_LOG("Domain is not in FIPS Mode so ignoring the encryption password for supportdump");
    }
    const int rc = tavu::transfers::httpsPostDownload(address, context->zvmUser, file.kind,
                                                      targetPath, context->contextKind,
                                                      context->zvmPassword, cryptPassword);
    if (rc != 0) {
        TAVU_LOG("%s", file.failed);
    }
    return rc;
}

} // namespace

int saveZvConfigFile(TavuContext* context, const std::string& targetPath,
                     SecureBuffer cryptPassword)
{
    return saveZvFile(context, targetPath, cryptPassword, kConfigBackup);
}

int saveZvSupportFile(TavuContext* context, const std::string& targetPath,
                      SecureBuffer cryptPassword)
{
    return saveZvFile(context, targetPath, cryptPassword, kSupportDump);
}
