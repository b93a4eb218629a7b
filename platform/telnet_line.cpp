#include "platform/telnet_line.h"

#include <libtelnet.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace dh3 {
namespace {

// What the door does and asks of the caller's terminal; everything else is refused. ECHO: the door
// echoes what it wants shown. SGA: no go-ahead signals, characters go both ways at once. BINARY:
// CP437 bytes pass untouched. NAWS: the terminal reports its window size.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};

// A caller's connection: a stream socket with a peer. Any other descriptor of that number is not
// the caller's, and the door must not talk telnet to it.
bool IsConnectedStreamSocket(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return false;
    int type = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return false;
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0;
}

}  // namespace

TelnetLine::~TelnetLine() {
    if (telnet_ != nullptr) Close();
}

bool TelnetLine::Open() {
    if (!IsConnectedStreamSocket(fd_)) return false;
    telnet_ = telnet_init(kOptions, OnEvent, 0, this);
    if (telnet_ == nullptr) return false;
    inputEnded_ = false;
    outputFailed_ = false;
    // The BBS may have agreed on these already; a terminal answers a request for what is on with
    // nothing, and that is fine.
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_NAWS);
    Flush();
    return true;
}

void TelnetLine::Close() {
    if (telnet_ == nullptr) return;
    Flush();
    telnet_free(telnet_);
    telnet_ = nullptr;
}

void TelnetLine::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
    auto& line = *static_cast<TelnetLine*>(self);
    switch (event->type) {
        case TELNET_EV_DATA:
            line.received_.Add(std::string_view(event->data.buffer, event->data.size));
            break;
        case TELNET_EV_SEND:
            line.gathered_.Add(std::string_view(event->data.buffer, event->data.size));
            break;
        case TELNET_EV_SUBNEGOTIATION:
            if (event->sub.telopt == TELNET_TELOPT_NAWS && event->sub.size == 4) {
                const auto* size = reinterpret_cast<const unsigned char*>(event->sub.buffer);
                line.columns_ = size[0] << 8 | size[1];
                line.rows_ = size[2] << 8 | size[3];
            }
            break;
        case TELNET_EV_ERROR:
            line.inputEnded_ = true;  // the stream makes no sense any more: nothing more can be read
            break;
        default:
            break;  // options are answered by libtelnet; warnings change nothing
    }
}

void TelnetLine::Send(std::string_view bytes) {
    if (telnet_ == nullptr || outputFailed_) return;
    telnet_send(telnet_, bytes.data(), bytes.size());  // doubles every 0xFF
    if (gathered_.Full()) Flush();
}

void TelnetLine::Flush() {
    FlushTo(fd_);
}

void TelnetLine::Receive() {
    if (telnet_ == nullptr || inputEnded_) return;
    const bool open = ReadWhatArrived(
        fd_,
        [this](std::string_view bytes) {
            if (!inputEnded_) telnet_recv(telnet_, bytes.data(), bytes.size());
        },
        ReadKind::kSocket);
    if (!open) inputEnded_ = true;  // closed by the peer, reset, or failed
}

bool TelnetLine::CarrierLost() {
    if (telnet_ == nullptr) return false;
    if (!inputEnded_ && !received_.Ready() && HangUpLookDue()) Receive();
    // Keys that arrived before the hang-up are still read; the caller is gone once they are used up.
    return outputFailed_ || (inputEnded_ && !received_.Ready());
}

bool TelnetLine::WindowSize(int& columns, int& rows) const {
    if (columns_ <= 0 || rows_ <= 0) return false;
    columns = columns_;
    rows = rows_;
    return true;
}

}  // namespace dh3
