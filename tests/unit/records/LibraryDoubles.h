// Doubles for the operations the library frame calls in subsystems that are
// not built yet: the Bayward session and the package member removal. They
// record every call so tests can check what clean-up did and did not do.
#pragma once

#include "BwWrap.h"

#include <deque>
#include <string>
#include <vector>

namespace records_test {

struct BwDouble {
    // "logout", "login <user>", "remove <user>", in call order.
    std::vector<std::string> calls;
    // Results handed out in order; 0 once a queue is empty.
    std::deque<int> logOutResults;
    std::deque<int> logInResults;
    std::deque<int> removeResults;
    int sessionsFreed = 0;
    // Current directory at each deletePackageFiles call.
    std::vector<std::string> packageDeletionDirectories;

    void reset() { *this = BwDouble(); }
};

BwDouble& bwDouble();

// A session as tavuInitBW leaves it, logged in as `loginUser`.
BwSessionPtr makeSession(const std::string& loginUser);

// The package member names the removal double deletes.
inline constexpr const char* packageMemberName = "PackageDesc.xml";

} // namespace records_test
