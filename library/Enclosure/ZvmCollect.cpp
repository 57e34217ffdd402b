/*
 * Collects diagnostic output into a file, either through the enclosure manager or from the primary
 * ZVM, depending on the target. collectZvmInfo first makes sure there is a primary enclosure,
 * which both collectors dereference without a test of their own, then settles the output path and
 * picks the collector.
 */
#include "Enclosure/ZvmCollect.h"

#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "ModuleAccess/CollectCommands.h"
#include "TavuInit.h"
#include "TavuLog.h"
#include "TavuErrors.h"

namespace {

constexpr int resultInvalidComponent = 37;

// The part of `path` before its last "/", leading and trailing "/" removed.
std::string relativeDirectory(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::size_t first = directory.find_first_not_of('/');
    if (first == std::string::npos) {
        return {};
    }
    directory = directory.substr(first);
    // For "logs//out.txt" the cut at the last slash leaves "logs/", and this makes it "logs". A
    // character other than "/" is known to exist here, so the search cannot come back empty.
    return directory.substr(0, directory.find_last_not_of('/') + 1);
}

int collectFromManager(const std::string& path, TavuContext& context)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    // The login held by the enclosure's session takes precedence; the context's user and password
    // serve only when there is no session.
    const bw_info_t* session = primary->bwSession.get();
    const std::string& user = session != nullptr ? session->user : context.bwUser;
    const SecureBuffer& password = session != nullptr ? session->password : context.bwPassword;
    return save_show_all(context.bwAddress, user, path, password);
}

int collectFromZvm(const std::string& path, TavuContext& context)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary->zvMode != 1) {
        // No domain, so no domain manager to ask: nothing is collected.
        TAVU_LOG("zvm diagnostic log get failed");
        return TAVU_NO_PRIMARY_ZVM;
    }
    TAVU_LOG("Collecting ZVM information...");
    std::string address;
    if (const int result = getPrimaryZvmAddress(*primary, address); result != 0) {
        return result;
    }
    const int index = primary->primaryModuleIndex;
    // The index is checked before it is used, and the record has to exist because its firmware
    // revision is passed to the collection below.
    if (index < 0 || index >= maxInterconnectBays ||
        primary->bays[static_cast<std::size_t>(index)] == nullptr) {
        TAVU_LOG("zvm diagnostic log get failed");
        return TAVU_NO_PRIMARY_ZVM;
    }
    const int result = collect_show_commands(
        address, context.zvmUser, primary->bays[static_cast<std::size_t>(index)]->firmwareRevision,
        path, context.zvmPassword);
    TAVU_LOG(result == 0 ? "Completed collecting ZVM information."
                         : "zvm diagnostic log get failed");
    return result;
}

} // namespace

std::string collectOutputPath(const std::string& path)
{
    if (path.empty() || path.front() == '/') {
        return path;
    }
    // With initialDirectory "/home/op", "out.txt" becomes "/home/op/out.txt"; the rules below
    // apply only when it is empty.
    if (!initialDirectory.empty()) {
        return initialDirectory + "/" + path;
    }
    const std::string directory = relativeDirectory(path);
    const std::string first = directory.substr(0, directory.find('/'));
    // "out.txt" becomes "../out.txt" and "./out.txt" becomes ".././out.txt", while "logs/out.txt"
    // stays as it is because it starts with a named directory.
    if (directory.empty() || first == "." || first == "..") {
        return "../" + path;
    }
    return path;
}

int collectZvmInfo(int target, const std::string& path, TavuContext& context)
{
    if (getPrimaryEnclosure(context.enclosures) == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    const std::string output = collectOutputPath(path);
    switch (target) {
    case COLLECT_TARGET_BAYWARD:
    case COLLECT_TARGET_REMOTE_ENDPOINT:
        return collectFromManager(output, context);
    case COLLECT_TARGET_ZVM:
        return collectFromZvm(output, context);
    default:
        return resultInvalidComponent;
    }
}
