/*
 * Keeps a count of refusals per IPv4 address in a kernel hash map and lets a socket-lookup program
 * spend it. start() makes the map, loads the program that refers to it, and attaches that program
 * to the network namespace, in this order because each step needs the descriptor of the one
 * before. After that refuse() and remaining() only write and read map entries, while the program
 * takes the counts down on its own as connections arrive. Both methods do nothing until the link
 * exists.
 */
#include "ConnectionRefuser.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <linux/bpf.h>
#include <netinet/in.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace tavu::sim {
namespace {

constexpr int kSshPort = 22;
constexpr int kSkDrop = 0; // the lookup fails: the kernel answers with a reset
constexpr int kSkPass = 1; // the usual lookup: the farm's listener
// A spent count keeps its entry, as nothing here deletes one, so this bounds the different
// addresses used over the object's life. Setting a count for one more fails.
constexpr std::uint32_t kMaxAddresses = 256;

long bpfCall(int command, bpf_attr& attr)
{
    return ::syscall(__NR_bpf, command, &attr, sizeof(attr));
}

// The register numbers go into 4-bit fields, hence the masks.
bpf_insn instruction(std::uint8_t code, std::uint8_t dst, std::uint8_t src, std::int16_t off,
                     std::int32_t imm)
{
    bpf_insn each{};
    each.code = code;
    each.dst_reg = dst & 0xf;
    each.src_reg = src & 0xf;
    each.off = off;
    each.imm = imm;
    return each;
}

// For each TCP lookup of port 22: the count of the local address, when it
// is above 0, taken down by one and the lookup failed; else the usual one.
std::vector<bpf_insn> filterProgram(int mapFd)
{
    const auto field = [](std::size_t offset) { return static_cast<std::int16_t>(offset); };
    constexpr std::uint8_t ld32 = BPF_LDX | BPF_MEM | BPF_W;
    // Index of the instruction that starts the usual lookup. A jump counts from the instruction
    // after it, so the one at index 2 uses 19 - 3 = 16 and lands on 2 + 1 + 16 = 19. Adding or
    // removing an instruction shifts this value and the number in each jump.
    constexpr std::int16_t pass = 19;
    // Register 6 keeps the context and the address goes to the stack as the map key, at register
    // 10 minus 4. Loading the map takes two slots, 7 and 8. An address without an entry passes. A
    // count of 2 goes 2 to 1 and 1 to 0, both dropped, and the third lookup sees 0 and passes. The
    // test and the atomic add are separate steps, so two lookups at once may both see 1 and leave
    // -1; the signed comparison treats that as spent.
    std::vector<bpf_insn> code{
        instruction(BPF_ALU64 | BPF_MOV | BPF_X, 6, 1, 0, 0),                          // 0
        instruction(ld32, 2, 6, field(offsetof(bpf_sk_lookup, local_port)), 0),        // 1
        instruction(BPF_JMP | BPF_JNE | BPF_K, 2, 0, pass - 3, kSshPort),              // 2
        instruction(ld32, 2, 6, field(offsetof(bpf_sk_lookup, protocol)), 0),          // 3
        instruction(BPF_JMP | BPF_JNE | BPF_K, 2, 0, pass - 5, IPPROTO_TCP),           // 4
        instruction(ld32, 2, 6, field(offsetof(bpf_sk_lookup, local_ip4)), 0),         // 5
        instruction(BPF_STX | BPF_MEM | BPF_W, 10, 2, -4, 0),                          // 6
        instruction(BPF_LD | BPF_DW | BPF_IMM, 1, BPF_PSEUDO_MAP_FD, 0, mapFd),        // 7
        instruction(0, 0, 0, 0, 0),                                                    // 8
        instruction(BPF_ALU64 | BPF_MOV | BPF_X, 2, 10, 0, 0),                         // 9
        instruction(BPF_ALU64 | BPF_ADD | BPF_K, 2, 0, 0, -4),                         // 10
        instruction(BPF_JMP | BPF_CALL, 0, 0, 0, BPF_FUNC_map_lookup_elem),            // 11
        instruction(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, pass - 13, 0),                    // 12
        instruction(ld32, 1, 0, 0, 0),                                                 // 13
        instruction(BPF_JMP32 | BPF_JSLE | BPF_K, 1, 0, pass - 15, 0),                 // 14
        instruction(BPF_ALU64 | BPF_MOV | BPF_K, 1, 0, 0, -1),                         // 15
        instruction(BPF_STX | BPF_ATOMIC | BPF_W, 0, 1, 0, BPF_ADD),                   // 16
        instruction(BPF_ALU64 | BPF_MOV | BPF_K, 0, 0, 0, kSkDrop),                    // 17
        instruction(BPF_JMP | BPF_EXIT, 0, 0, 0, 0),                                   // 18
        instruction(BPF_ALU64 | BPF_MOV | BPF_K, 0, 0, 0, kSkPass),                    // 19
        instruction(BPF_JMP | BPF_EXIT, 0, 0, 0, 0),                                   // 20
    };
    return code;
}

// Only dotted IPv4 text is taken; a host name or an IPv6 address gives false.
bool addressKey(const std::string& address, std::uint32_t& key)
{
    in_addr parsed{};
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1) {
        return false;
    }
    key = parsed.s_addr; // network order, as the filter sees it
    return true;
}

} // namespace

int ConnectionRefuser::start(std::string& error)
{
    bpf_attr map{};
    map.map_type = BPF_MAP_TYPE_HASH;
    map.key_size = sizeof(std::uint32_t);
    map.value_size = sizeof(std::int32_t);
    map.max_entries = kMaxAddresses;
    map_.reset(static_cast<int>(bpfCall(BPF_MAP_CREATE, map)));
    if (!map_.valid()) {
        error = std::string("cannot make the refusal counts: ") + std::strerror(errno);
        return 1;
    }
    const std::vector<bpf_insn> code = filterProgram(map_.get());
    static const char license[] = "GPL";
    // The kernel's verifier writes here why it rejects the program, and the text goes into
    // `error`.
    char log[4096] = {};
    bpf_attr load{};
    load.prog_type = BPF_PROG_TYPE_SK_LOOKUP;
    load.expected_attach_type = BPF_SK_LOOKUP;
    load.insns = reinterpret_cast<std::uintptr_t>(code.data());
    load.insn_cnt = static_cast<std::uint32_t>(code.size());
    load.license = reinterpret_cast<std::uintptr_t>(license);
    load.log_buf = reinterpret_cast<std::uintptr_t>(log);
    load.log_size = sizeof(log);
    load.log_level = 1;
    program_.reset(static_cast<int>(bpfCall(BPF_PROG_LOAD, load)));
    if (!program_.valid()) {
        error = std::string("cannot load the refusal filter: ") + std::strerror(errno) + ": " + log;
        map_.reset();
        return 1;
    }
    const UniqueFd netns(::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC));
    bpf_attr attach{};
    attach.link_create.prog_fd = static_cast<std::uint32_t>(program_.get());
    attach.link_create.target_fd = static_cast<std::uint32_t>(netns.get());
    attach.link_create.attach_type = BPF_SK_LOOKUP;
    // Without a namespace descriptor the attach is skipped, so errno still tells why open()
    // failed. The link is not pinned: the filter stays attached only while link_ is open.
    link_.reset(netns.valid() ? static_cast<int>(bpfCall(BPF_LINK_CREATE, attach)) : -1);
    if (!link_.valid()) {
        error = std::string("cannot attach the refusal filter: ") + std::strerror(errno);
        // Leaves the object as it was before start(), so active() stays false.
        program_.reset();
        map_.reset();
        return 1;
    }
    return 0;
}

bool ConnectionRefuser::refuse(const std::string& address, int count)
{
    std::uint32_t key = 0;
    if (!active() || !addressKey(address, key)) {
        return false;
    }
    std::int32_t value = count;
    bpf_attr update{};
    update.map_fd = static_cast<std::uint32_t>(map_.get());
    update.key = reinterpret_cast<std::uintptr_t>(&key);
    update.value = reinterpret_cast<std::uintptr_t>(&value);
    // Creates the entry or replaces it, so counts do not add up: with 3 refusals left, a new count
    // of 2 leaves 2.
    update.flags = BPF_ANY;
    return bpfCall(BPF_MAP_UPDATE_ELEM, update) == 0;
}

int ConnectionRefuser::remaining(const std::string& address) const
{
    std::uint32_t key = 0;
    std::int32_t value = 0;
    if (!active() || !addressKey(address, key)) {
        return 0;
    }
    bpf_attr lookup{};
    lookup.map_fd = static_cast<std::uint32_t>(map_.get());
    lookup.key = reinterpret_cast<std::uintptr_t>(&key);
    lookup.value = reinterpret_cast<std::uintptr_t>(&value);
    // The lookup also fails for an address that never had a count, which reads as 0.
    return bpfCall(BPF_MAP_LOOKUP_ELEM, lookup) == 0 ? value : 0;
}

} // namespace tavu::sim
