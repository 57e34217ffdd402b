// The download of a package given as a URL.
#include "Package/PackageLoad.h"

#include "TavuLog.h"
#include "Transfers/Download.h"

namespace {

// The URL as it may be logged: an ftp URL's password is replaced.
std::string loggableUrl(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return url;
    }
    const std::size_t hostStart = scheme + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    const std::size_t at = url.rfind('@', pathStart == std::string::npos ? url.size() : pathStart);
    if (at == std::string::npos || at < hostStart) {
        return url;
    }
    const std::size_t colon = url.find(':', hostStart);
    if (colon == std::string::npos || colon > at) {
        return url;
    }
    return url.substr(0, colon + 1) + "****" + url.substr(at);
}

} // namespace

int downloadPackage(const std::string& url, const std::string& localFile)
{
    TAVU_LOG("Downloading from remote URL: %s", loggableUrl(url).c_str());
    return tavu::transfers::downloadUrl(url, localFile);
}
