// tavu: firmware updates and support data for the interconnect modules of
// blade enclosures.
#include "CommandObject.h"
#include "LineInput.h"
#include "ProcessUtil.h"
#include "TavuInit.h"

#include <cstdio>

#ifdef TAVU_TEST_TIME_SCALE
#include "ConsoleWriter.h"
#include "Platform/PauseAccount.h"
#include "TavuLog.h"

#include <chrono>
#include <cstdlib>

namespace {

// Test builds only: the benchmarks subtract this from the run's wall time
// (Platform/PauseAccount.h). Written last, once the library has ended, and
// only when a benchmark asks for it (TAVU_TEST_REPORT_PAUSES), so that every
// other run's log ends as the product's does.
void logPausedTime(const std::string& logPath)
{
    if (std::getenv("TAVU_TEST_REPORT_PAUSES") == nullptr) {
        return;
    }
    ConsoleWriter log;
    log.setLogPath(logPath);
    const std::chrono::duration<double> paused = tavu::platform::processPausedTime();
    log.appendToLog(formatText("Clock seam pauses: %.3f s", paused.count()));
}

} // namespace
#endif

int main(int argc, char** argv)
{
#ifdef TAVU_TEST_TIME_SCALE
    tavu::platform::countThreadInPauses();
    std::string logPath;
#endif
    const std::string startDirectory = getCurrentDirectory();
    int result = 0;
    bool pause = false;
    {
        CommandObject command;
        if (const int opened = command.openLogFile(); opened != 0) {
            return opened;
        }
        command.printBanner();
        command.setStartDirectory(startDirectory);
        result = command.run(argc, argv);
        pause = command.getPauseAtExit();
#ifdef TAVU_TEST_TIME_SCALE
        logPath = command.getLogPath();
#endif
        // Leaving the scope ends the library and joins its log to ours.
    }
    if (const int userLeft = takeTemporaryUserLeftCode(); result == 0 && userLeft != 0) {
        result = userLeft;
    }
#ifdef TAVU_TEST_TIME_SCALE
    logPausedTime(logPath);
#endif
    if (pause) {
        std::clearerr(stdin);
        std::fputs("Press Return/Enter to exit...", stdout);
        std::fflush(stdout);
        waitForReturn();
    }
    return result;
}
