#include "platform/unix_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dh3 {
namespace {

bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connection is tried this often, this far apart, while the listener's queue is full: about a
// tenth of a second in all, and never more.
constexpr int kConnectTries = 10;
constexpr int kConnectPauseMs = 10;

int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// One connection that does not wait: a listener whose queue is full answers EAGAIN at once.
int TryConnect(const sockaddr_un& address) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Whether the socket left at the path may be replaced: only one that nobody listens at. A socket
// that takes the connection belongs to a running program; one whose listener takes none (its queue
// stays full) or that cannot be reached is someone else's too, and is left alone.
bool Replaceable(const std::string& path, std::string& problem) {
    int fd = ConnectToPath(path);
    if (fd >= 0) {
        ::close(fd);
        problem = "another program answers at " + path;
        return false;
    }
    if (errno == ECONNREFUSED || errno == ENOENT) return true;
    if (errno == EAGAIN) {
        problem = "another program holds " + path + " and does not answer";
    } else {
        problem = path + ": " + std::strerror(errno);
    }
    return false;
}

}  // namespace

int ListenAtPath(const std::string& path, SocketFile& file, std::string& problem) {
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        problem = path + ": the name is too long for a socket";
        return -1;
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode)) {
            problem = path + " is in the way and is no socket";
            return -1;
        }
        if (!Replaceable(path, problem)) return -1;
        ::unlink(path.c_str());  // left by a program that was killed
    }
    int fd = NewSocket();
    if (fd < 0) {
        problem = std::strerror(errno);
        return -1;
    }
    // The socket file is made with no rights for anyone else, and so never exists without them.
    mode_t previousMask = ::umask(0177);
    int result = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    int bindError = errno;
    ::umask(previousMask);
    if (result != 0 || ::listen(fd, 4) != 0) {
        problem = path + ": " + std::strerror(result != 0 ? bindError : errno);
        ::close(fd);
        if (result == 0) ::unlink(path.c_str());
        return -1;
    }
    ::chmod(path.c_str(), 0600);
    file = SocketFile{path};
    if (::lstat(path.c_str(), &status) == 0) {
        file.device = status.st_dev;
        file.inode = status.st_ino;
    }
    SetNonBlocking(fd);
    return fd;
}

void RemoveSocketFile(const SocketFile& file) {
    struct stat status {};
    if (file.path.empty() || ::lstat(file.path.c_str(), &status) != 0) return;
    if (S_ISSOCK(status.st_mode) && status.st_dev == file.device && status.st_ino == file.inode)
        ::unlink(file.path.c_str());
}

int ConnectToPath(const std::string& path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    for (int tries = 1;; ++tries) {
        int fd = TryConnect(address);
        if (fd >= 0 || (errno != EAGAIN && errno != EINTR)) return fd;
        if (tries == kConnectTries) {
            errno = EAGAIN;
            return -1;
        }
        ::poll(nullptr, 0, kConnectPauseMs);
    }
}

bool PeerUser(int fd, uid_t& user) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    user = credentials.uid;
    return true;
}

void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace dh3
