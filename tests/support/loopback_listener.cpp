#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace dh3::testing {
namespace {

// A socket bound to 127.0.0.1 at a port the system picks, and that port; -1 when that failed.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address is zero-initialised, so sin_port is 0 and the system chooses; getsockname then
    // overwrites the address with the bound one, whose port ntohs turns into host order.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LoopbackListener::LoopbackListener() {
    fd_ = BindLoopback(port_);
    // If listen fails, Close releases the bound socket so Fd() reports -1, while port_ keeps the
    // number that was bound.
    if (fd_ >= 0 && ::listen(fd_, 4) != 0) Close();
}

LoopbackListener::~LoopbackListener() {
    Close();
}

std::string LoopbackListener::Target() const {
    return "127.0.0.1:" + std::to_string(port_);
}

int LoopbackListener::Accept(int waitMs) const {
    if (fd_ < 0) return -1;
    pollfd ready{fd_, POLLIN, 0};
    // A timeout (0) and a poll error (-1) both return -1 without calling accept4.
    if (::poll(&ready, 1, waitMs) <= 0) return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

void LoopbackListener::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

SilentLoopbackListener::SilentLoopbackListener() {
    fd_ = BindLoopback(port_);
    // A backlog of 0 holds one connection that nobody takes.
    if (fd_ < 0 || ::listen(fd_, 0) != 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // filled_ is true only when the filler's blocking connect succeeded; that connection is never
    // accepted.
    filled_ = filler_ >= 0 && ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

SilentLoopbackListener::~SilentLoopbackListener() {
    for (int fd : {filler_, fd_})
        if (fd >= 0) ::close(fd);
}

std::string SilentLoopbackListener::Target() const {
    return "127.0.0.1:" + std::to_string(port_);
}

int UnusedLoopbackPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    if (fd < 0) return 0;
    ::close(fd);
    return port;
}

}  // namespace dh3::testing
