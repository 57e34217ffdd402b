// Test helper: a pseudo-terminal. The controller side plays the operator's
// keyboard and screen, the terminal side is what the program reads.
#pragma once

#include <string>
#include <termios.h>

namespace tavu::platform::test {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    void type(const std::string& keys);
    // What the terminal shows within a short time (an echo would be there).
    [[nodiscard]] std::string screen();
    [[nodiscard]] tcflag_t localFlags() const;
    [[nodiscard]] int terminal() const { return terminal_; }

private:
    int controller_ = -1;
    int terminal_ = -1;
};

} // namespace tavu::platform::test
