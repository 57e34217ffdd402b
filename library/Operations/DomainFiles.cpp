/*
 * Saves a file of the domain manager, the configuration backup or the support dump, to a path the
 * operator chose. Both public calls lead to saveDomainFile, which checks the session, then the
 * resolved path, and starts the save only when both pass. The DomainFile value selects the
 * permission that is needed and the save routine.
 */
#include "Operations/DomainFiles.h"

#include "Enclosure/WritePermission.h"
#include "Enclosure/ZvmFileSave.h"
#include "ProcessUtil.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuLog.h"

namespace {

constexpr int resultNoPrivilege = 3;
constexpr int resultNotInDomain = 86;

enum class DomainFile { ConfigBackup, SupportDump };

// The session steps: Bayward, domain, domain login, domain manager, right.
int checkDomainFileSession(const TavuContext& context, DomainFile file)
{
    // The order decides which code is returned when several conditions fail: with a Bayward
    // session but neither a domain nor a domain login, the result is 86 and not
    // TAVU_AUTHENTICATION_REQUIRED.
    if (context.bwSessionKey.empty()) {
        return TAVU_AUTHENTICATION_REQUIRED;
    }
    if (!context.inZvDomain) {
        return resultNotInDomain;
    }
    if (context.zvmUser.empty() || context.zvmSessionKey.empty()) {
        return TAVU_AUTHENTICATION_REQUIRED;
    }
    if (!context.zvmInitialised) {
        return TAVU_ZVM_NOT_INITIALISED;
    }
    const bool allowed =
        file == DomainFile::ConfigBackup ? context.configBackupAllowed : context.supportDumpAllowed;
    return allowed ? TAVU_SUCCESS : resultNoPrivilege;
}

int saveDomainFile(const std::string& targetPath, TavuInterface& iface, SecureBuffer cryptPassword,
                   DomainFile file)
{
    TavuContext* const context = iface.context();
    TAVU_ASSERT(context != nullptr);
    if (const int result = checkDomainFileSession(*context, file); result != 0) {
        return result;
    }
    const std::string path = operatorOutputPath(targetPath);
    // An existing file passes: the save replaces it once the new one is whole.
    if (const int result = checkWritePermission(path, true); result != 0) {
        return result;
    }
    return file == DomainFile::ConfigBackup
               ? saveZvConfigFile(context, path, std::move(cryptPassword))
               : saveZvSupportFile(context, path, std::move(cryptPassword));
}

} // namespace

std::string operatorOutputPath(const std::string& path)
{
    // An empty path stays empty, so that the save can still tell that the operator gave no name.
    return path.empty() ? path : makeAbsolutePath(initialDirectory, path);
}

int getConfigBackup(const std::string& targetPath, TavuInterface& iface, SecureBuffer cryptPassword)
{
    return saveDomainFile(targetPath, iface, std::move(cryptPassword), DomainFile::ConfigBackup);
}

int getSupportDump(const std::string& targetPath, TavuInterface& iface, SecureBuffer cryptPassword)
{
    return saveDomainFile(targetPath, iface, std::move(cryptPassword), DomainFile::SupportDump);
}
