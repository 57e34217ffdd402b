// tavu: firmware updates and support data for the interconnect modules of
// blade enclosures.
#include "CommandObject.h"
#include "LineInput.h"
#include "ProcessUtil.h"

#include <cstdio>

int main(int argc, char** argv)
{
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
        // Leaving the scope ends the library and joins its log to ours.
    }
    if (pause) {
        std::clearerr(stdin);
        std::fputs("Press Return/Enter to exit...", stdout);
        std::fflush(stdout);
        waitForReturn();
    }
    return result;
}
