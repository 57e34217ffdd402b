/*
 * Defines recording doubles for the session calls and the package removal. They share the one
 * BwDouble that bwDouble returns; login, logout and user removal take their results from queues a
 * test fills beforehand. That object lasts for the whole process, so calls and unused results
 * carry over until reset is called.
 */
#include "LibraryDoubles.h"

#include "PackageFiles.h"

#include <filesystem>
#include <system_error>

namespace records_test {

BwDouble& bwDouble()
{
    static BwDouble instance;
    return instance;
}

BwSessionPtr makeSession(const std::string& loginUser)
{
    BwSessionPtr session(new bw_info_t);
    session->loginUser = loginUser;
    session->loggedInUser = loginUser;
    return session;
}

namespace {

int next(std::deque<int>& results)
{
    // A call without a queued result succeeds: with only 69 queued, the first call returns 69 and
    // the second 0.
    if (results.empty()) {
        return 0;
    }
    const int result = results.front();
    results.pop_front();
    return result;
}

} // namespace

} // namespace records_test

using records_test::bwDouble;

int fw_bw_userLogIn(bw_info_t* session, const std::string& user, const SecureBuffer& /*password*/)
{
    bwDouble().calls.push_back("login " + user);
    const int result = records_test::next(bwDouble().logInResults);
    // A failed login leaves the previous user in the session.
    if (result == 0) {
        session->loggedInUser = user;
    }
    return result;
}

int fw_bw_userLogOut(bw_info_t* session)
{
    bwDouble().calls.emplace_back("logout");
    const int result = records_test::next(bwDouble().logOutResults);
    if (result == 0) {
        session->loggedInUser.clear();
    }
    return result;
}

int fw_bw_removeUser(bw_info_t* /*session*/, const std::string& user)
{
    bwDouble().calls.push_back("remove " + user);
    return records_test::next(bwDouble().removeResults);
}

void fw_bw_free(bw_info_t* session)
{
    // Null is not counted, so sessionsFreed is the number of real sessions released.
    if (session != nullptr) {
        ++bwDouble().sessionsFreed;
    }
    delete session;
}

// Like the real removal: by name, relative to the current directory.
void deletePackageFiles()
{
    std::error_code error;
    bwDouble().packageDeletionDirectories.push_back(std::filesystem::current_path(error).string());
    std::filesystem::remove(records_test::packageMemberName, error);
}
