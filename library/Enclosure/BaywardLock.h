// The lock that keeps every other run on this machine away from a Bayward
// while this run's temporary user lives there (one fixed name: another run's
// creation would replace it, and its removal would leave this run without a
// session). A Bayward answers under several addresses (its IPv4 address, its
// IPv6 addresses): the lock covers each of them, so that a run given another
// of them is refused before it touches the Bayward.
#pragma once

#include "BwWrap.h"

#include <string>
#include <vector>

// The addresses in the texts with which a Bayward reports its own addresses
// (fw_bw_get_BwAddressTexts): every word of a text, cut at a '/' (a prefix
// length), that is a numeric IPv4 or IPv6 address. Words of other kinds are
// left out.
[[nodiscard]] std::vector<std::string>
reportedBaywardAddresses(const std::vector<std::string>& texts);

// Extends this process's Bayward lock of the session's address (taken before
// anything was asked of the Bayward) to every address the Bayward in the
// session's Bayward bay reports for itself; called before the temporary user
// is added. 0, also when the addresses cannot be read (logged: the lock of
// the session's address stays the only one); 135 after the two lines of an
// update already running when another run holds one of them.
[[nodiscard]] int lockReportedBaywardAddresses(bw_info_t* session);
