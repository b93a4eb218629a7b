#include "platform/stdio_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/raw_terminal.h"

namespace dh3 {
namespace {
// Output is handed over once this much has gathered, or at every wait for input.
constexpr std::size_t kFlushThreshold = 16384;
}  // namespace

StdioLine::~StdioLine() {
    if (opened_) Close();
}

bool StdioLine::Open() {
    if (::fcntl(input_, F_GETFL) < 0 || ::fcntl(output_, F_GETFL) < 0) return false;
    rawMode_ = EnterRawMode(input_);
    opened_ = true;
    return true;
}

void StdioLine::Close() {
    Flush();
    if (rawMode_) RestoreTerminalMode();
    rawMode_ = false;
    opened_ = false;
}

void StdioLine::Send(std::string_view bytes) {
    if (outputFailed_) return;
    pending_.append(bytes);
    if (pending_.size() >= kFlushThreshold) Flush();
}

void StdioLine::Flush() {
    std::size_t done = 0;
    while (done < pending_.size() && !outputFailed_) {
        ssize_t written = ::write(output_, pending_.data() + done, pending_.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            pollfd ready{output_, POLLOUT, 0};
            ::poll(&ready, 1, 1000);
            continue;
        }
        if (written <= 0) {
            outputFailed_ = true;  // EPIPE, EIO, ECONNRESET: the caller is gone
            break;
        }
        ++writeCalls_;
        bytesWritten_ += written;
        done += static_cast<std::size_t>(written);
    }
    pending_.clear();
}

void StdioLine::Drain() {
    Flush();
    if (rawMode_) ::tcdrain(output_);
}

void StdioLine::Purge() {
    pending_.clear();
    if (::isatty(output_)) ::tcflush(output_, TCOFLUSH);
}

void StdioLine::Receive() {
    if (inputEnded_) return;
    for (;;) {
        pollfd ready{input_, POLLIN, 0};
        int result = ::poll(&ready, 1, 0);
        if (result <= 0) return;
        char buffer[1024];
        ssize_t got = ::read(input_, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (got <= 0) {
            inputEnded_ = true;  // end of file or a line error: the caller hung up
            return;
        }
        for (ssize_t i = 0; i < got; ++i) {
            char byte = buffer[i];
            // Telnet and some terminals send Enter as CR LF or CR NUL: that is one key.
            bool follower = afterCarriageReturn_ && (byte == '\n' || byte == '\0');
            afterCarriageReturn_ = byte == '\r';
            if (!follower) received_ += byte;
        }
        if (got < static_cast<ssize_t>(sizeof buffer)) return;
    }
}

bool StdioLine::ByteReady() {
    if (receivedStart_ >= received_.size()) Receive();
    return receivedStart_ < received_.size();
}

bool StdioLine::ReadByte(std::uint8_t& byte) {
    if (!ByteReady()) return false;
    byte = static_cast<std::uint8_t>(received_[receivedStart_++]);
    if (receivedStart_ == received_.size()) {
        received_.clear();
        receivedStart_ = 0;
    }
    return true;
}

bool StdioLine::CarrierLost() {
    if (!inputEnded_ && receivedStart_ >= received_.size()) Receive();
    // Keys that arrived before the hang-up are still read; the caller is gone once they are used up.
    return outputFailed_ || (inputEnded_ && receivedStart_ >= received_.size());
}

}  // namespace dh3
