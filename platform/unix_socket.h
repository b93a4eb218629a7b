#pragma once
// Unix-domain stream sockets between programs of one machine: a listening socket at a path that
// only its owner may use (mode 0600), the connection to one, and who is at the other end. No
// network is involved. Every descriptor is closed on exec.

#include <sys/types.h>

#include <string>

namespace dh3 {

// Which file a socket was bound to, to recognise it when it is removed.
struct SocketFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

// Listens at the path (at most a few connections waiting). A socket left behind by a program that
// ended without removing it (nobody listens there) is replaced. Anything else at the path is left
// alone: a socket that some program answers at, one whose listener takes no connection, a file
// that is no socket: -1 with the reason in `problem`. It never waits more than ConnectToPath does.
int ListenAtPath(const std::string& path, SocketFile& file, std::string& problem);

// Removes the socket file if it is still the one that was bound (another program may have
// replaced it since).
void RemoveSocketFile(const SocketFile& file);

// Connects to the socket at the path, waiting about a tenth of a second at most; -1 with errno set
// when nobody answers there: ECONNREFUSED when nobody listens, EAGAIN when the listener took no
// connection in that time (its queue stayed full). The connection is blocking.
int ConnectToPath(const std::string& path);

// The user the process at the other end of a connected socket runs as; false when unknown.
bool PeerUser(int fd, uid_t& user);

// Makes reads and writes on the descriptor return at once instead of waiting.
void SetNonBlocking(int fd);

}  // namespace dh3
