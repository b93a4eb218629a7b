/*
 * Parses numeric HOST:PORT or bare-host text into a sockaddr_storage that holds either a
 * sockaddr_in or a sockaddr_in6, and answers questions about such addresses. HostAddress parses
 * the host for both parsers, trying IPv4 before IPv6 with inet_pton. ParseTcpAddress splits the
 * text at the last colon and then writes the port in network byte order. Text, IsLoopback and
 * SameHost read ss_family to choose which view of Storage to use.
 */
#include "platform/tcp_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <cstring>

namespace dh3 {
namespace {

constexpr std::uint32_t kLoopbackNetwork = 0x7f000000;  // 127.0.0.0/8
constexpr std::uint32_t kLoopbackMask = 0xff000000;

const sockaddr_in& Ipv4(const TcpAddress& address) {
    return *reinterpret_cast<const sockaddr_in*>(&address.Storage);
}
const sockaddr_in6& Ipv6(const TcpAddress& address) {
    return *reinterpret_cast<const sockaddr_in6*>(&address.Storage);
}

bool IsLoopbackIpv4(const in_addr& address) {
    return (ntohl(address.s_addr) & kLoopbackMask) == kLoopbackNetwork;
}

// The host's address, the port left 0: an IPv4 address, an IPv6 address with or without its
// brackets, or localhost.
std::optional<TcpAddress> HostAddress(std::string_view host) {
    if (host == "localhost") host = "127.0.0.1";
    // Brackets are stripped before parsing, so "[::1]" and "::1" give the same address.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string text(host);
    TcpAddress address;
    auto* ipv4 = reinterpret_cast<sockaddr_in*>(&address.Storage);
    if (::inet_pton(AF_INET, text.c_str(), &ipv4->sin_addr) == 1) {
        ipv4->sin_family = AF_INET;
        address.Length = sizeof(sockaddr_in);
        return address;
    }
    auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&address.Storage);
    if (::inet_pton(AF_INET6, text.c_str(), &ipv6->sin6_addr) == 1) {
        ipv6->sin6_family = AF_INET6;
        address.Length = sizeof(sockaddr_in6);
        return address;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> PortNumber(std::string_view text) {
    // Only digits, five at most, so no sign or space is accepted; "00080" gives 80, while "0" and
    // "65536" are refused by the range check below.
    if (text.empty() || text.size() > 5) return std::nullopt;
    std::uint32_t port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Five digits come to at most 99999, so this sum cannot overflow.
        port = port * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (port == 0 || port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

}  // namespace

std::string TcpAddress::Text() const {
    char host[INET6_ADDRSTRLEN] = "";
    if (Storage.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &Ipv4(*this).sin_addr, host, sizeof host);
        return std::string(host) + ":" + std::to_string(ntohs(Ipv4(*this).sin_port));
    }
    ::inet_ntop(AF_INET6, &Ipv6(*this).sin6_addr, host, sizeof host);
    // Any family other than AF_INET is written as IPv6 in brackets, e.g. "[::1]:5000".
    return "[" + std::string(host) + "]:" + std::to_string(ntohs(Ipv6(*this).sin6_port));
}

bool TcpAddress::IsLoopback() const {
    if (Storage.ss_family == AF_INET) return IsLoopbackIpv4(Ipv4(*this).sin_addr);
    const in6_addr& address = Ipv6(*this).sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&address)) return true;
    if (!IN6_IS_ADDR_V4MAPPED(&address)) return false;
    in_addr mapped{};
    std::memcpy(&mapped, &address.s6_addr[12], sizeof mapped);
    return IsLoopbackIpv4(mapped);
}

bool TcpAddress::SameHost(const TcpAddress& other) const {
    // An IPv4 address and its IPv4-mapped IPv6 form count as different hosts here because their
    // families differ; ports are never compared.
    if (Storage.ss_family != other.Storage.ss_family) return false;
    if (Storage.ss_family == AF_INET) return Ipv4(*this).sin_addr.s_addr == Ipv4(other).sin_addr.s_addr;
    return IN6_ARE_ADDR_EQUAL(&Ipv6(*this).sin6_addr, &Ipv6(other).sin6_addr);
}

std::optional<TcpAddress> ParseTcpHost(std::string_view text) {
    return HostAddress(text);
}

std::optional<TcpAddress> ParseTcpAddress(std::string_view text) {
    // The port follows the last colon: "[::1]:5000" splits into "[::1]" and "5000".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view host = text.substr(0, colon);
    // An IPv6 address holds colons of its own: it comes in brackets.
    if (host.find(':') != std::string_view::npos && !(host.starts_with('[') && host.ends_with(']')))
        return std::nullopt;
    std::optional<TcpAddress> address = HostAddress(host);
    const std::optional<std::uint16_t> port = PortNumber(text.substr(colon + 1));
    // Both parts must parse; the port is filled in only now because HostAddress leaves it 0.
    if (!address || !port) return std::nullopt;
    if (address->Storage.ss_family == AF_INET) {
        reinterpret_cast<sockaddr_in*>(&address->Storage)->sin_port = htons(*port);
    } else {
        reinterpret_cast<sockaddr_in6*>(&address->Storage)->sin6_port = htons(*port);
    }
    return address;
}

}  // namespace dh3
