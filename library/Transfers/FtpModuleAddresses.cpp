/*
 * Keeps a list of addresses without duplicates and flags the connections whose peer is on it.
 * Peers are matched as text, so add stores each address in the form the server shows, and one
 * mutex guards every use of the list.
 */
#include "Transfers/FtpModuleAddresses.h"

#include "Transfers/FtpSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>

namespace tavu::ftp {

bool FtpModuleAddresses::add(std::string_view address)
{
    sockaddr_in parsed{};
    parsed.sin_family = AF_INET;
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(address);
    if (::inet_pton(AF_INET, text.c_str(), &parsed.sin_addr) != 1) {
        return false;
    }
    // The form in which the server shows a peer's address.
    std::string dotted = dottedAddress(parsed);
    const std::lock_guard<std::mutex> hold(lock_);
    if (std::find(addresses_.begin(), addresses_.end(), dotted) == addresses_.end()) {
        addresses_.push_back(std::move(dotted));
    }
    // Also true for an address that was there already.
    return true;
}

bool FtpModuleAddresses::mark(std::span<OpenConnection> open, std::string_view peer) const
{
    const std::lock_guard<std::mutex> hold(lock_);
    const auto isModule = [this](std::string_view address) {
        return std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end();
    };
    for (OpenConnection& connection : open) {
        // Written in either case, so a flag from an earlier call does not linger.
        connection.module = !addresses_.empty() && isModule(connection.peer);
    }
    return !addresses_.empty() && isModule(peer);
}

void FtpModuleAddresses::clear()
{
    const std::lock_guard<std::mutex> hold(lock_);
    addresses_.clear();
}

} // namespace tavu::ftp
