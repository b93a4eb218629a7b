#include "platform/line_buffers.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"

namespace dh3 {

void ReceivedBytes::Add(std::string_view bytes) {
    for (char byte : bytes) {
        bool follower = afterCarriageReturn_ && (byte == '\n' || byte == '\0');
        afterCarriageReturn_ = byte == '\r';
        if (!follower) bytes_ += byte;
    }
}

bool ReceivedBytes::Take(std::uint8_t& byte) {
    if (!Ready()) return false;
    byte = static_cast<std::uint8_t>(bytes_[start_++]);
    if (start_ == bytes_.size()) {
        bytes_.clear();
        start_ = 0;
    }
    return true;
}

void ReceivedBytes::Clear() {
    bytes_.clear();
    start_ = 0;
    afterCarriageReturn_ = false;
}

bool ReadWhatArrived(int fd, const std::function<void(std::string_view)>& take) {
    for (;;) {
        // A descriptor the BBS handed over may block; poll first, so that a read never waits.
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) return true;
        char buffer[4096];
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (got <= 0) return false;
        take(std::string_view(buffer, static_cast<std::size_t>(got)));
        if (got < static_cast<ssize_t>(sizeof buffer)) return true;
    }
}

bool ProbeInterval::Due() {
    std::int64_t now = CurrentClock().MonotonicMs();
    if (probed_ && now - last_ < kIntervalMs && now >= last_) return false;
    probed_ = true;
    last_ = now;
    return true;
}

bool GatheredOutput::WriteTo(int fd, const std::function<bool()>& keepWaiting) {
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < pending_.size()) {
        ssize_t written = ::write(fd, pending_.data() + done, pending_.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            ok = keepWaiting();
            if (ok) {
                pollfd ready{fd, POLLOUT, 0};
                ::poll(&ready, 1, 1000);
            }
            continue;
        }
        ok = written > 0;  // EPIPE, EIO, ECONNRESET: the caller is gone
        if (ok) {
            ++writeCalls_;
            bytesWritten_ += written;
            done += static_cast<std::size_t>(written);
        }
    }
    pending_.clear();
    return ok;
}

}  // namespace dh3
