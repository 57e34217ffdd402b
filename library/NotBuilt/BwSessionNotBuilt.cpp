// Stand-ins for the Bayward session operations until the Bayward client is
// built: they refuse with 28 ("not currently implemented") and say so in the
// log, so a run that needs them fails visibly instead of pretending. The
// real client replaces this file; tests link their own doubles instead.
#include "BwWrap.h"
#include "TavuErrors.h"
#include "TavuLog.h"

int fw_bw_userLogIn(bw_info_t* /*session*/, const std::string& /*user*/,
                    const SecureBuffer& /*password*/)
{
    TAVU_LOG("fw_bw_userLogIn: the Bayward client is not built yet");
    return TAVU_NOT_IMPLEMENTED;
}

int fw_bw_userLogOut(bw_info_t* /*session*/)
{
    TAVU_LOG("fw_bw_userLogOut: the Bayward client is not built yet");
    return TAVU_NOT_IMPLEMENTED;
}

int fw_bw_removeUser(bw_info_t* /*session*/, const std::string& /*user*/)
{
    TAVU_LOG("fw_bw_removeUser: the Bayward client is not built yet");
    return TAVU_NOT_IMPLEMENTED;
}

void fw_bw_free(bw_info_t* session) { delete session; }
