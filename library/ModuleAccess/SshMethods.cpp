/*
 * Holds the algorithm lists for module sessions and hands them to libssh2, one call per list,
 * before the handshake that negotiates from them.
 */
#include "ModuleAccess/SshMethods.h"

#include "TavuLog.h"

#include <libssh2.h>

#include <string>

namespace tavu::moduleaccess {

// Order matters: SSH takes the client's first cipher that the server also offers, so a module with
// only 3des-cbc and aes256-cbc gets aes256-cbc. The two directions are negotiated separately,
// hence the paired rows.
const std::array<MethodPreference, 8> moduleMethodPreferences{{
    {LIBSSH2_METHOD_KEX,
     "diffie-hellman-group-exchange-sha256,diffie-hellman-group14-sha1,"
     "diffie-hellman-group-exchange-sha1,diffie-hellman-group1-sha1"},
    {LIBSSH2_METHOD_HOSTKEY, "ssh-rsa,ssh-dss"},
    {LIBSSH2_METHOD_CRYPT_CS,
     "aes128-ctr,aes192-ctr,aes256-ctr,aes256-cbc,rijndael-cbc@lysator.liu.se,aes192-cbc,"
     "aes128-cbc,blowfish-cbc,arcfour128,arcfour,cast128-cbc,3des-cbc"},
    {LIBSSH2_METHOD_CRYPT_SC,
     "aes128-ctr,aes192-ctr,aes256-ctr,aes256-cbc,rijndael-cbc@lysator.liu.se,aes192-cbc,"
     "aes128-cbc,blowfish-cbc,arcfour128,arcfour,cast128-cbc,3des-cbc"},
    {LIBSSH2_METHOD_MAC_CS,
     "hmac-sha2-256,hmac-sha2-512,hmac-sha1,hmac-sha1-96,hmac-md5,hmac-md5-96,hmac-ripemd160,"
     "hmac-ripemd160@openssh.com"},
    {LIBSSH2_METHOD_MAC_SC,
     "hmac-sha2-256,hmac-sha2-512,hmac-sha1,hmac-sha1-96,hmac-md5,hmac-md5-96,hmac-ripemd160,"
     "hmac-ripemd160@openssh.com"},
    {LIBSSH2_METHOD_COMP_CS, "none"},
    {LIBSSH2_METHOD_COMP_SC, "none"},
}};

int applyModuleMethodPreferences(LIBSSH2_SESSION* session)
{
    int failed = 0;
    for (const MethodPreference& preference : moduleMethodPreferences) {
        // libssh2 expects a null-terminated string, which a string_view does not promise.
        const std::string list(preference.list);
        const int rc = libssh2_session_method_pref(session, preference.kind, list.c_str());
        if (rc != 0) {
            TAVU_LOG("SSH method list %d (%s) not accepted by the SSH library: %d", preference.kind,
                     list.c_str(), rc);
            // The loop goes on after a refusal, so the other lists still take effect; two refused
            // lists return 2.
            ++failed;
        }
    }
    return failed;
}

} // namespace tavu::moduleaccess
