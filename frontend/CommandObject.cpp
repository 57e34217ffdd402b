#include "CommandObject.h"

#include "CommandHandler.h"
#include "Commands/CollectHandler.h"
#include "Commands/ConfigBackupHandler.h"
#include "Commands/DiscoverHandler.h"
#include "Commands/HealthCheckHandler.h"
#include "Commands/HelpHandler.h"
#include "Commands/PackageInfoHandler.h"
#include "Commands/ReportHandler.h"
#include "Commands/ResetZvmHandler.h"
#include "Commands/SupportDumpHandler.h"
#include "Commands/UpdateHandler.h"
#include "Commands/VersionHandler.h"
#include "FileUtil.h"
#include "Platform/Clock.h"
#include "ProcessUtil.h"
#include "StringUtil.h"
#include "TableFormatter.h"
#include "TavuLog.h"
#include "TavuNotice.h"

#include <chrono>
#include <cstdlib>
#include <unistd.h>

namespace {

// The temporary directories the front-end log may fall back to, in the order
// the library looks for it when it joins its own log to it.
std::vector<std::string> temporaryDirectories(bool& namedInEnvironment)
{
    std::vector<std::string> directories;
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            directories.emplace_back(value);
        }
    }
    namedInEnvironment = !directories.empty();
    directories.emplace_back("/tmp");
    return directories;
}

// Seconds on the clock seam, so a test clock can stand in for a long run.
std::int64_t wallClockSeconds()
{
    const auto now = tavu::platform::clock().now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

} // namespace

int CommandObjectBase::getOptionAt(std::size_t index, CommandOption& option) const
{
    if (index >= options_.size()) {
        return kNoSuchOption;
    }
    option = options_[index];
    return 0;
}

int CommandObjectBase::findOption(const std::string& name, CommandOption& option) const
{
    for (const CommandOption& candidate : options_) {
        if (candidate.getName() == name) {
            option = candidate;
            return 0;
        }
    }
    return kNoSuchOption;
}

std::string CommandObjectBase::getOptionValue(const std::string& name) const
{
    CommandOption option;
    return findOption(name, option) == 0 ? option.getValue() : std::string();
}

void CommandObjectBase::getSecretValue(const std::string& name, SecureBuffer& secret) const
{
    for (const CommandOption& candidate : options_) {
        if (candidate.getName() == name) {
            secret.assign(candidate.getValue().c_str());
            return;
        }
    }
    secret.clear();
}

bool CommandObjectBase::hasOption(const std::string& name) const
{
    CommandOption option;
    return findOption(name, option) == 0;
}

int CommandObjectBase::replaceOption(const CommandOption& option)
{
    for (CommandOption& candidate : options_) {
        if (candidate.getName() == option.getName()) {
            candidate = option;
            return 0;
        }
    }
    return kNoSuchOption;
}

CommandObject::CommandObject(std::FILE* output) : writer_(output)
{
    console_ = &writer_;
    // The library's notices are console lines like ours: wrapped and logged.
    setTavuNoticeSink([this](const std::string& line) { writer_.print(line); });
    registerHandlers();
}

// Handlers go first, in registry order: each ends the library it started and
// the library log is joined to the front-end log then.
CommandObject::~CommandObject()
{
    for (auto& handler : handlers_) {
        handler.reset();
    }
    setTavuNoticeSink(nullptr);
}

void CommandObject::registerHandlers()
{
    // The registry order is also the row order of the general usage.
    handlers_.push_back(std::make_unique<UpdateHandler>());
    handlers_.push_back(std::make_unique<DiscoverHandler>());
    handlers_.push_back(std::make_unique<CollectHandler>());
    handlers_.push_back(std::make_unique<ConfigBackupHandler>());
    handlers_.push_back(std::make_unique<HealthCheckHandler>());
    handlers_.push_back(std::make_unique<HelpHandler>());
    handlers_.push_back(std::make_unique<PackageInfoHandler>());
    handlers_.push_back(std::make_unique<ReportHandler>());
    handlers_.push_back(std::make_unique<ResetZvmHandler>());
    handlers_.push_back(std::make_unique<SupportDumpHandler>());
    handlers_.push_back(std::make_unique<VersionHandler>());
}

CommandHandler* CommandObject::findHandler(const std::string& name, bool ignoreCase) const
{
    for (const auto& handler : handlers_) {
        if (!handler) {
            continue;
        }
        const bool same =
            ignoreCase ? equalsIgnoreCase(handler->getName(), name) : handler->getName() == name;
        if (same) {
            return handler.get();
        }
    }
    return nullptr;
}

bool CommandObject::tryLogPath(const std::string& directory)
{
    // An unreadable current directory must not turn into the root directory.
    if (directory.empty()) {
        return false;
    }
    logPath_ = directory + "/tavu-" + getProcessIdString() + ".log";
    // As every later append opens it: never through a planted link.
    const int fd = openForAppend(logPath_);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

int CommandObject::openLogFile()
{
    if (tryLogPath(getCurrentDirectory())) {
        writer_.setLogPath(logPath_);
        return 0;
    }
    bool namedInEnvironment = false;
    for (const std::string& directory : temporaryDirectories(namedInEnvironment)) {
        if (tryLogPath(directory)) {
            writer_.setLogPath(logPath_);
            return 0;
        }
    }
    logPath_.clear();
    writer_.print(namedInEnvironment ? "Error creating log file" : "Error creating the log file");
    return 1;
}

void CommandObject::printBanner()
{
    writer_.printEmptyLine();
    writer_.printRepeated(ConsoleWriter::kWidth, "-");
    writer_.print(" QV Racklyn Dunvik Zevrin Support Utility");
    writer_.print(formatText(" Version %d.%d.%d (Build %d)", 1, 11, 1, 9));
    writer_.print(formatText(" Build Date: %s %s", __DATE__, __TIME__));
    writer_.print(" This program comes with ABSOLUTELY NO WARRANTY. It is free software under");
    writer_.print(" the GNU General Public License, version 2 or later.");
    writer_.printRepeated(ConsoleWriter::kWidth, "-");
    writer_.printEmptyLine();
}

int CommandObject::runHandler(CommandHandler& handler)
{
    handler.setConsole(&writer_);
    handler.setStartDirectory(startDirectory_);
    const int prepared = handler.prepare(*this);
    if (prepared != 0) {
        handler.printUsage();
        return prepared;
    }
    ElapsedTimer timer;
    timer.start = wallClockSeconds();
    const int result = handler.execute(*this);
    timer.stop = wallClockSeconds();
    timer.stopped = true;
    writer_.printEmptyLine();
    writer_.print("Total execution time: " + formatElapsedTime(timer));
    writer_.printEmptyLine();
    writer_.print("TAVU log file is available at the following location: " + logPath_);
    return result;
}

int CommandObject::run(int argc, char* const* argv)
{
    console_ = &writer_;
    // Started without arguments (from a desktop, say): ask, and keep the
    // window open at the end.
    pauseAtExit_ = argc < 2;
    const int collected = pauseAtExit_ ? runInteractive() : joinArguments(argv, argc);
    // Any local user can read the arguments of a running process: an update
    // runs for the better part of an hour. Even a command line that failed
    // to parse may hold a password.
    blankSecretArguments(argv, argc);
    if (collected != 0) {
        return collected;
    }
    if (action_.empty()) {
        printGeneralUsage();
        return kSyntaxError;
    }
    if (equalsIgnoreCase(action_, "help")) {
        printGeneralUsage();
        return 0;
    }
    CommandHandler* handler = findHandler(action_, false);
    if (handler == nullptr) {
        writer_.printError("Invalid command action specified");
        return kSyntaxError;
    }
    return runHandler(*handler);
}

void CommandObject::printGeneralUsage()
{
    TableFormatter table;
    table.addColumn("Action", 15);
    table.addColumn("Description", 63);
    std::size_t row = 0;
    for (const auto& handler : handlers_) {
        if (!handler) {
            continue;
        }
        table.setCell(row, 0, handler->getName());
        table.setCell(row, 1, handler->getDescription());
        ++row;
    }
    writer_.printTable(table);
    writer_.printEmptyLine();
    writer_.print("\n Usage:\n  tavu -a <Action> <Parameters>\n\n  tavu -a <Action>\n"
                  "This displays the action specific help");
    writer_.printEmptyLine();
}

int CommandObject::printActionUsage(const std::string& action)
{
    CommandHandler* handler = findHandler(action, true);
    if (handler == nullptr) {
        writer_.printError("Invalid command action specified");
        return 1;
    }
    handler->setConsole(&writer_);
    handler->printUsage();
    return 1;
}
