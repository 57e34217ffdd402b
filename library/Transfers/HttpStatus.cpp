/*
 * Turns an HTTP status into a log line and a result code for the download. A status of 200 gives
 * 0, one listed in the table logs its own text, and the rest share a single message with the
 * number in it.
 */
#include "Transfers/HttpTransfer.h"

#include "TavuLog.h"

namespace tavu::transfers {
namespace {

struct StatusText {
    int status;
    const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {301, "HTTP Error: Moved/Redirect (Please check the URL)"},
    {302, "HTTP Error: Found/Redirect (Please check the URL)"},
    {400, "HTTP Error: Bad Request"},
    {401, "HTTP Error: Unauthorized"},
    {403, "HTTP Error: Forbidden"},
    {404, "HTTP Error: Not found"},
    {500, "HTTP Error: Internal Error"},
    {501, "HTTP Error: Not implemented"},
};

constexpr int kHttpMethodError = 154;
constexpr int kUnknownHttpError = 152;

} // namespace

int httpStatusMessage(int status)
{
    // Only 200 counts as success; another 2xx status such as 204 ends in the unknown result, 152.
    if (status == 200) {
        TAVU_LOG("Download succeeded");
        return 0;
    }
    for (const StatusText& entry : kStatusTexts) {
        if (entry.status == status) {
            TAVU_LOG("%s", entry.text);
            return kHttpMethodError;
        }
    }
    TAVU_LOG("HTTP Error: Unknown (%d)", status);
    return kUnknownHttpError;
}

} // namespace tavu::transfers
