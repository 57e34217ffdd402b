// The checks run on a freshly opened Bayward session, and the temporary
// Bayward user the program works as instead of the operator's account.
//
// The temporary user ("zvmuser-tavu", or "zvmuser" before Bayward firmware
// 2.2) gets a random password from the system's cryptographic source, which
// lives only in the session's SecureBuffer and is never logged; the library's
// clean-up logs in as the operator again and removes the user.
#pragma once

#include "BwWrap.h"
#include "EnclosureRecords.h"

// Oldest Bayward firmware that works at all, and the oldest that works
// without the operator's force flag.
inline constexpr const char* bwMinimumVersion = "1.20";
inline constexpr const char* bwSupportedVersion = "1.30";

// 0; 71 below 1.20 (or no number); 72 below 1.30 (the caller decides
// whether to go on); 2 when the endpoint's kind is not known. A rack
// manager is not checked.
[[nodiscard]] int validateBwVersion(bw_info_t* session);

// The enclosure's Bayward must be the active one; records the enclosure's
// ZV mode. 0; 75 when the Bayward is not active (the mode is then not read);
// or the failing Bayward call's code.
[[nodiscard]] int validateBwState(EnclosureInfo_t* enclosure);

// Name of the temporary user for a Bayward firmware version text.
[[nodiscard]] const char* temporaryBwUserName(const std::string& bwVersion);
// Length of its password: 40 from firmware 2.0, else 8.
[[nodiscard]] unsigned temporaryBwPasswordLength(const std::string& bwVersion);

// Creates the temporary user with administrator rights and access to every
// bay and leaves its name and password as the session's login credentials
// (loginUser, loginPassword), for reloginBw and the automatic re-login.
// 0; 1 when no password could be drawn; or the failing call's code. A user
// of that name that the program did not create is never touched.
[[nodiscard]] int addZvmUser(bw_info_t* session);

// Logs the session out (when logged in) and in again with its login
// credentials. 0, or the failing call's code.
[[nodiscard]] int reloginBw(bw_info_t* session);
