/*
 * Binds a Unix-domain socket at a path, listens with a backlog of 0 and fills the queue with its
 * own non-blocking connections, which stay open and are never accepted. The constructor stops at
 * the first failure, and ready_ becomes true only when a connect is refused with EAGAIN after at
 * least one connection has been queued.
 */
#include "tests/support/silent_listener.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dh3::testing {

SilentListener::SilentListener(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path with no room left for its terminating zero is refused, and listenFd_ stays -1.
    if (path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const auto* name = reinterpret_cast<const sockaddr*>(&address);
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 || ::bind(listenFd_, name, sizeof address) != 0 || ::listen(listenFd_, 0) != 0) return;
    // Connections that do not wait, until the queue takes no more.
    for (int tries = 0; tries < 64 && !ready_; ++tries) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return;
        if (::connect(fd, name, sizeof address) == 0) {
            waiting_.push_back(fd);
            continue;
        }
        // Any other error, or EAGAIN with nothing queued yet, leaves ready_ false and ends
        // construction.
        ready_ = errno == EAGAIN && !waiting_.empty();
        ::close(fd);
        if (!ready_) return;
    }
}

SilentListener::~SilentListener() {
    for (int fd : waiting_) ::close(fd);
    if (listenFd_ >= 0) ::close(listenFd_);
}

}  // namespace dh3::testing
