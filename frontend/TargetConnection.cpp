// The first library steps that the enclosure actions share: the Bayward
// login, the domain information and the domain login, and the progress line.
#include "CommandHandler.h"
#include "CommandObject.h"
#include "Commands/UpdateHandler.h"
#include "LineInput.h"
#include "Operations/DomainInformation.h"
#include "Operations/ModuleUpdateInfo.h"
#include "ProcessUtil.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <filesystem>
#include <system_error>

namespace {

// These limits apply to credentials typed at the prompt, not to those given as options.
constexpr std::size_t kDomainUserMaxLength = 31;
constexpr std::size_t kDomainPasswordMaxLength = 40;
// "The specified target file is not valid or does not exist".
constexpr int packageMissing = 22;

} // namespace

int CommandHandler::connectTarget(CommandObject& command)
{
    // The order matters: the Bayward login comes first, then the domain query, and the domain
    // login only when a domain is present. The first step that fails ends the sequence and its
    // code is returned; 0 means that every login needed has succeeded.
    LoginCredentials bayward;
    bayward.address = command.getOptionValue("i");
    bayward.user = command.getOptionValue("u");
    command.getSecretValue("p", bayward.password);
    if (const int result = iface_.authenticateUser(bayward); result != 0) {
        return result;
    }
    int forceFlags = 0;
    if (command.hasOption("f")) {
        StringTokenizer words(",", command.getOptionValue("f"));
        // An empty token ends the list. The words' bits are combined, so words that yield 1 and 32
        // give 33.
        for (std::string word = words.nextToken(); !word.empty(); word = words.nextToken()) {
            forceFlags |= UpdateHandler::parseForceOptions(word);
        }
    }
    DomainInfo domain;
    if (const int result = getDomainInfo(domain, iface_, forceFlags); result != 0) {
        return result;
    }
    if (!domain.present) {
        return 0;
    }
    LoginCredentials manager;
    manager.address = domain.primaryAddress;
    manager.user = command.getOptionValue("zvu");
    std::string password = command.getOptionValue("zvp");
    // Declared ahead of the prompt and the returns below, so that the guard's scope spans every
    // later use of the password.
    const WipeOnExit wipePassword(password);
    // Asks only when both values are missing. If just one was given, the login is tried with the
    // other left empty.
    if (manager.user.empty() && password.empty()) {
        console_->print("The target configuration is integrated into a Zevrin Domain. Please "
                        "enter the Zevrin Domain administrative user credentials to continue.");
        console_->print("User Name: ", false);
        (void)readConsoleLine(console_->output(), manager.user, kDomainUserMaxLength, false);
        if (manager.user.empty()) {
            console_->printError("Invalid input");
            return 1;
        }
        // Stored in the command, as the password is below, so that later steps reading these
        // options need not ask again.
        command.addOption(CommandOption("zvu", manager.user));
        console_->print("Password: ", false);
        (void)readConsoleLine(console_->output(), password, kDomainPasswordMaxLength, true);
        if (password.empty()) {
            console_->printError("Invalid input");
            return 1;
        }
        command.addOption(CommandOption("zvp", password));
    }
    manager.password.assign(password.c_str());
    return iface_.authenticateUser(manager);
}

int CommandHandler::isDomainPresent(bool& present)
{
    DomainInfo domain;
    const int result = getDomainInfo(domain, iface_, 0);
    // On failure `present` keeps the caller's value, so the result has to be checked before it is
    // used.
    if (result == 0) {
        present = domain.present;
    }
    return result;
}

void CommandHandler::showProgress(int step, int steps, const std::string& phase,
                                  const std::string& detail)
{
    // Phase "Updating", step 2 of 5 and detail "40%" give "Updating [Step 2 of 5 : 40%]"; without
    // a detail the colon goes too.
    const std::string suffix = detail.empty() ? std::string() : " : " + detail;
    const std::string line = phase + " [Step " + std::to_string(step) + " of " +
                             std::to_string(steps) + suffix + "]";
    // A caller may report the same state repeatedly; only a line that differs from the last one
    // printed is shown.
    if (line == lastProgressLine_) {
        return;
    }
    lastProgressLine_ = line;
    console_->print(line, false);
}

std::string CommandHandler::enclosureKindTitle(int chassisKind)
{
    switch (chassisKind) {
    case 0: return "Enclosure";
    case 1: return "Rack";
    default: return "Chassis";
    }
}

std::string CommandHandler::resolvePackagePath(const std::string& location, int& failure)
{
    // An empty path is returned exactly when `failure` is set to a nonzero code, and the error has
    // then already been printed.
    failure = 0;
    if (isUrl(location)) {
        // The download goes to a fixed name relative to the current directory, whereas a local
        // path is made absolute from the start directory.
        const std::string path = "localFirmwarePackageFile";
        if (const int code = iface_.downloadPackage(location, path); code != 0) {
            console_->printError(iface_.getErrorString(code));
            failure = code;
            return {};
        }
        return path;
    }
    const std::string path = makeAbsolutePath(startDirectory_, location);
    std::error_code ignored;
    // The error_code overload does not throw: a path that cannot be examined counts as missing.
    if (!std::filesystem::exists(path, ignored)) {
        console_->printError("Zevrin package doesn't exist in the given path", path);
        failure = packageMissing;
        return {};
    }
    return path;
}

int CommandHandler::checkPasswordOption(const SecureBuffer& password)
{
    SecureBuffer checked;
    // The check takes its buffer by move and a SecureBuffer cannot be copied, so a second one is
    // filled and the caller's password stays usable.
    checked.assign(password.c_str());
    if (const int result = checkEncryptionPassword(iface(), std::move(checked)); result != 0) {
        TAVU_LOG("Failed to check the encryption password");
        return reportResult(result);
    }
    return 0;
}
