/*
 * Keeps the user accounts of an enclosure: lookup, creation, removal, rights and bay access.
 * Operations that change accounts go through administrator(), while userExists() and getUserInfo()
 * need only a valid session. Both paths end in findUser(), which hands out pointers into the
 * enclosure's user vector, so these are valid only under the state's lock and until the vector
 * changes. The bay lists edited here are the ones trayAccess() searches, and removing a user also
 * ends that user's sessions.
 */
#include "BaywardPeer.h"
#include "Enumerations.h"

#include <algorithm>
#include <cctype>

namespace tavu::sim {
namespace {

// Limits of the simulated user store: names and passwords as a Bayward
// accepts them.
constexpr std::size_t kMaxUserNameChars = 40;
// Compared with std::string::size(), so both limits count bytes: a character that takes two bytes
// in UTF-8 counts twice.
constexpr std::size_t kMaxPasswordChars = 40;
constexpr std::size_t kMaxUsers = 30;

// Applies the requests in order and keeps granted ascending and free of duplicates, as the binary
// searches here and in trayAccess() require. With granted 1, 3 and maximum 16, the requests 2
// true, 3 false, 99 true leave 1, 2.
void applyBays(const std::vector<std::pair<int, bool>>& requested, int maximum,
               std::vector<int>& granted)
{
    for (const auto& [bay, access] : requested) {
        // Bays out of range are skipped without a fault, and the remaining requests still apply.
        if (bay < 1 || bay > maximum) {
            continue;
        }
        // Finds the bay or the place where it belongs, so the insert below keeps the order.
        const auto at = std::lower_bound(granted.begin(), granted.end(), bay);
        const bool present = at != granted.end() && *at == bay;
        if (access && !present) {
            granted.insert(at, bay);
        } else if (!access && present) {
            granted.erase(at);
        }
    }
}

} // namespace

BwUser* BaywardPeer::findUser(const std::string& name)
{
    // Bayward user names compare without regard to case.
    for (BwUser& user : enclosure().users) {
        // The sizes must be compared first: std::equal() gets no end for the stored name and would
        // read past a shorter one.
        if (user.name.size() == name.size() &&
            std::equal(name.begin(), name.end(), user.name.begin(), [](char a, char b) {
                // std::tolower() is undefined for negative values other than EOF, and a plain char
                // above 127 can be negative.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return &user;
        }
    }
    return nullptr;
}

Refusal BaywardPeer::administrator(const SessionKey& key)
{
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    const BwUser* account = findUser(user);
    // The rights are read from the account on each call, so a changed acl takes effect at once,
    // even for an open session.
    if (account == nullptr || account->acl != "ADMINISTRATOR") {
        return senderFault("User " + user + " may not manage users");
    }
    return std::nullopt;
}

// A missing name and an unknown one give the same fault. On success out points to the stored
// account, so writing through it changes the store.
Refusal BaywardPeer::existingUser(const std::optional<std::string>& name, BwUser*& out)
{
    out = name ? findUser(*name) : nullptr;
    if (out == nullptr) {
        return senderFault("The user does not exist");
    }
    return std::nullopt;
}

Refusal BaywardPeer::userExists(const SessionKey& key, const std::optional<std::string>& user,
                                bool& exists)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string caller;
    if (Refusal refused = session(key, caller)) {
        return refused;
    }
    // A missing name is no fault here; it answers false.
    exists = user && findUser(*user) != nullptr;
    return std::nullopt;
}

Refusal BaywardPeer::addUser(const SessionKey& key, const std::optional<std::string>& user,
                             const std::optional<std::string>& password)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = administrator(key)) {
        return refused;
    }
    if (!user || user->empty() || user->size() > kMaxUserNameChars) {
        return senderFault("Invalid user name");
    }
    if (!password || password->empty() || password->size() > kMaxPasswordChars) {
        return senderFault("Invalid password");
    }
    // The lookup ignores case, so Bob is refused while bob exists.
    if (findUser(*user) != nullptr) {
        return senderFault("User " + *user + " already exists");
    }
    // With 29 users one more fits; with 30 the next is refused.
    if (enclosure().users.size() >= kMaxUsers) {
        return senderFault("The user store is full");
    }
    BwUser added;
    added.name = *user;
    added.password = *password;
    added.acl = "USER"; // no rights until the caller grants them
    enclosure().users.push_back(std::move(added));
    return std::nullopt;
}

Refusal BaywardPeer::removeUser(const SessionKey& key, const std::optional<std::string>& user)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = administrator(key)) {
        return refused;
    }
    BwUser* found = nullptr;
    if (Refusal refused = existingUser(user, found)) {
        return refused;
    }
    // A copy, because found points into the vector and the erase below moves or destroys what it
    // points to.
    const std::string name = found->name;
    auto& users = enclosure().users;
    users.erase(std::remove_if(users.begin(), users.end(),
                               [&name](const BwUser& entry) { return entry.name == name; }),
                users.end());
    // Without this, a key opened before the removal would still pass session().
    state_.baywardSessions[static_cast<std::size_t>(enclosure_)].closeUser(name);
    return std::nullopt;
}

Refusal BaywardPeer::setUserFullname(const SessionKey& key, const std::optional<std::string>& user,
                                     const std::optional<std::string>& fullName)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = administrator(key)) {
        return refused;
    }
    BwUser* found = nullptr;
    if (Refusal refused = existingUser(user, found)) {
        return refused;
    }
    // A missing full name clears the stored one.
    found->fullName = fullName.value_or("");
    return std::nullopt;
}

Refusal BaywardPeer::setUserBayAcl(const SessionKey& key, const std::optional<std::string>& user,
                                   const std::string& acl)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = administrator(key)) {
        return refused;
    }
    BwUser* found = nullptr;
    if (Refusal refused = existingUser(user, found)) {
        return refused;
    }
    // Checked before the assignment, so an unknown level leaves the old acl in place.
    if (enums::valueOf(enums::userAcl(), acl) < 0) {
        return senderFault("Invalid access level " + acl);
    }
    found->acl = acl;
    return std::nullopt;
}

Refusal BaywardPeer::addUserBayAccess(const SessionKey& key, const std::optional<std::string>& user,
                                      const BaySelection& bays)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = administrator(key)) {
        return refused;
    }
    BwUser* found = nullptr;
    if (Refusal refused = existingUser(user, found)) {
        return refused;
    }
    // Bayward access can only be gained here: a false in the request leaves it unchanged. The bay
    // lists differ, since a false there revokes the bay.
    found->bwAccess = found->bwAccess || bays.bwAccess;
    applyBays(bays.bladeBays, 16, found->bladeBays);
    applyBays(bays.interconnectBays, kMaxInterconnectBays, found->interconnectBays);
    return std::nullopt;
}

Refusal BaywardPeer::getUserInfo(const SessionKey& key, const std::optional<std::string>& user,
                                 BwUser& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string caller;
    if (Refusal refused = session(key, caller)) {
        return refused;
    }
    BwUser* found = nullptr;
    if (Refusal refused = existingUser(user, found)) {
        return refused;
    }
    out = *found;
    // Clears the copy only; the stored password is still needed by userLogIn().
    out.password.clear(); // never leaves the store
    return std::nullopt;
}

} // namespace tavu::sim
