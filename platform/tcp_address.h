#pragma once
// An address and port to connect to over TCP, as a sysop writes it: HOST:PORT with HOST a numeric
// IPv4 address (127.0.0.1), an IPv6 address in brackets ([::1]) or localhost. Names are not looked
// up: a lookup could keep the door waiting, and what a name stands for can change under it.

#include <sys/socket.h>

#include <optional>
#include <string>
#include <string_view>

namespace dh3 {

struct TcpAddress {
    sockaddr_storage Storage{};
    socklen_t Length = 0;

    // "127.0.0.1:5000", "[::1]:5000"
    std::string Text() const;
    // This computer's own: 127.0.0.0/8, ::1 and ::ffff:127.0.0.0/104.
    bool IsLoopback() const;
    // The same host, whatever the port.
    bool SameHost(const TcpAddress& other) const;
};

// HOST:PORT; nothing when it is not one (a missing or out-of-range port, a host that is no
// numeric address).
std::optional<TcpAddress> ParseTcpAddress(std::string_view text);
// A host alone (no port), as a list of allowed hosts gives it: 192.0.2.7, ::1 or [::1].
std::optional<TcpAddress> ParseTcpHost(std::string_view text);

}  // namespace dh3
