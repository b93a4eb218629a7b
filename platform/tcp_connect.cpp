/*
 * Opens a non-blocking TCP socket and connects it. A connection still in progress is handed to
 * WaitForConnection, which polls the socket for writability together with the termination wake
 * descriptor and rechecks the signal flag and the deadline each time poll returns. Every failure
 * goes through Fail, which closes the socket and stores the reason in problem, so the caller gets
 * either a connected descriptor or -1 with text.
 */
#include "platform/tcp_connect.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/clock.h"
#include "platform/signals.h"

namespace dh3 {
namespace {

int Fail(int fd, std::string& problem, std::string reason) {
    if (fd >= 0) ::close(fd);
    problem = std::move(reason);
    return -1;
}

std::string SignalReason() {
    return std::string("told to end (") + ::strsignal(TerminationSignal()) + ") while connecting";
}

std::string NoAnswerReason(int limitMs) {
    // Whole seconds are given in seconds, anything else in milliseconds: 5000 gives "5 seconds",
    // 2500 gives "2500 ms".
    const std::string limit =
        limitMs % 1000 == 0 ? std::to_string(limitMs / 1000) + " seconds" : std::to_string(limitMs) + " ms";
    return "no answer within " + limit;
}

// Waits until the connection is made or has failed (0, or the system's error number), the limit
// has passed or a termination signal came (-1 for both, with the reason).
int WaitForConnection(int fd, int limitMs, std::string& reason) {
    const std::int64_t deadline = CurrentClock().MonotonicMs() + limitMs;
    for (;;) {
        if (TerminationRequested()) {
            reason = SignalReason();
            return -1;
        }
        const std::int64_t left = deadline - CurrentClock().MonotonicMs();
        if (left <= 0) {
            reason = NoAnswerReason(limitMs);
            return -1;
        }
        pollfd ready[2] = {{fd, POLLOUT, 0}, {TerminationWakeFd(), POLLIN, 0}};
        const int count =
            ::poll(ready, ready[1].fd >= 0 ? 2 : 1, static_cast<int>(std::min<std::int64_t>(left, 1000)));
        // A readable wake pipe alone leaves the socket's revents at 0 and loops back to the
        // termination check; for the socket, SO_ERROR tells a made connection (0) from a failed
        // one.
        if (count > 0 && ready[0].revents != 0) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
            return error;
        }
    }
}

}  // namespace

int ConnectTcp(const TcpAddress& address, int limitMs, std::string& problem) {
    const int fd = ::socket(address.Storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Fail(fd, problem, std::strerror(errno));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.Storage), address.Length) != 0) {
        if (errno != EINPROGRESS) return Fail(fd, problem, std::strerror(errno));
        std::string reason;
        const int error = WaitForConnection(fd, limitMs, reason);
        if (error < 0) return Fail(fd, problem, reason);
        if (error > 0) return Fail(fd, problem, std::strerror(error));
    }
    // The door gathers its output into large writes already; what it does send must not wait.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace dh3
