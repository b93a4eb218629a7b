#include "platform/connect_line.h"

#include <sys/socket.h>
#include <unistd.h>

namespace dh3 {
namespace {

// What the system holds for the BBS beyond what the door gathers itself. A loopback connection's
// buffers grow to megabytes, more than a whole visit sends: a BBS that takes nothing more must show
// as output that finds no way out within the stall limit, as on every other line.
constexpr int kSendBufferBytes = 64 * 1024;

}  // namespace

ConnectLine::~ConnectLine() {
    if (fd_ >= 0) Close();
}

bool ConnectLine::Open() {
    if (fd_ >= 0) return true;
    fd_ = ConnectTcp(address_, connectLimitMs_, openProblem_);
    if (fd_ < 0) return false;
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
    inputEnded_ = false;
    outputFailed_ = false;
    return true;
}

void ConnectLine::Close() {
    if (fd_ < 0) return;
    Flush();
    ::close(fd_);
    fd_ = -1;
}

void ConnectLine::Send(std::string_view bytes) {
    if (fd_ < 0 || outputFailed_) return;
    gathered_.Add(bytes);
    if (gathered_.Full()) Flush();
}

void ConnectLine::Flush() {
    if (fd_ >= 0) FlushTo(fd_);
}

void ConnectLine::Receive() {
    if (fd_ < 0 || inputEnded_) return;
    // End of file, a reset or a failed socket: the BBS has closed the caller's connection.
    inputEnded_ = !ReadWhatArrived(
        fd_, [this](std::string_view bytes) { received_.Add(bytes); }, ReadKind::kSocket);
}

bool ConnectLine::CarrierLost() {
    if (fd_ < 0) return false;
    if (!inputEnded_ && !received_.Ready() && HangUpLookDue()) Receive();
    // Keys that arrived before the hang-up are still read; the caller is gone once they are used up.
    return outputFailed_ || (inputEnded_ && !received_.Ready());
}

}  // namespace dh3
