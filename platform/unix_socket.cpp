#include "platform/unix_socket.h"

#include <fcntl.h>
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

int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Someone answers at the socket of the path.
bool Answered(const std::string& path) {
    int fd = ConnectToPath(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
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
        if (Answered(path)) {
            problem = "another program answers at " + path;
            return -1;
        }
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
    int fd = NewSocket();
    if (fd < 0) return -1;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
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
