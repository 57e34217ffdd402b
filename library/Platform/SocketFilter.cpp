#include "Platform/SocketFilter.h"

#include "Platform/Result.h"

#include <arpa/inet.h>
#include <cerrno>
#include <linux/filter.h>
#include <sys/socket.h>

namespace tavu::platform {

int acceptOnlyFrom(int fd, std::uint32_t peerAddress, int& errnoOut)
{
    // The filter sees a TCP packet from its TCP header on; the negative
    // offset reaches back to the IPv4 header, whose source address is at
    // byte 12. A word load yields it in host order.
    const std::uint32_t wanted = ntohl(peerAddress);
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(SKF_NET_OFF) + 12),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, wanted, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFFU), // the whole packet
        BPF_STMT(BPF_RET | BPF_K, 0),           // dropped
    };
    const sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]),
                            program};
    if (::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter) != 0) {
        errnoOut = errno;
        return kSystemError;
    }
    return kOk;
}

} // namespace tavu::platform
