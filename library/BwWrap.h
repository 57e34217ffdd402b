// The Bayward session record and the session operations that the library
// frame calls. The SOAP client behind them lives with the Bayward binding.
#pragma once

#include "SecureBuffer.h"

#include <memory>
#include <string>

struct soap;

// Kind of endpoint behind a Bayward session.
enum BwEndpointKind : int {
    BW_ENDPOINT_BAYWARD = 0,
    BW_ENDPOINT_HELMSOR = 1,
    BW_ENDPOINT_UNKNOWN = 2,
};

// One Bayward session; owned by its enclosure record.
struct bw_info_t {
    int bwBay = 0;
    std::string address;
    std::string user;
    SecureBuffer password;
    // Credentials of the automatic re-login: the temporary Bayward user once
    // it exists, empty before.
    SecureBuffer loginPassword;
    std::string loginUser;
    std::string endpoint;
    struct soap* soap = nullptr;
    std::string sessionKey;
    int lastSoapError = -1;
    std::string loggedInUser;
    int lastError = -1;
    std::string bwVersion = "0";
    int vlanEnabled = 0;
    int vlanId = 0;
    int endpointKind = BW_ENDPOINT_UNKNOWN;
};

// Logs in as `user`; 0, or 68 when the Bayward refuses.
[[nodiscard]] int fw_bw_userLogIn(bw_info_t* session, const std::string& user,
                                  const SecureBuffer& password);
// Logs the current user out; 0, or 69.
[[nodiscard]] int fw_bw_userLogOut(bw_info_t* session);
// Removes `user` unless its full name shows that tavu did not create it
// (then 0 with the session's lastError set to 101); 0 or a result code.
[[nodiscard]] int fw_bw_removeUser(bw_info_t* session, const std::string& user);
// Releases the session's SOAP context and frees the record; null is ignored.
void fw_bw_free(bw_info_t* session);

struct BwSessionFree {
    void operator()(bw_info_t* session) const noexcept { fw_bw_free(session); }
};
using BwSessionPtr = std::unique_ptr<bw_info_t, BwSessionFree>;
