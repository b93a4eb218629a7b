#include "platform/line_buffers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

#include "platform/clock.h"
#include "platform/signals.h"

namespace dh3 {
namespace {

std::int64_t stallLimitMs = kOutputStallLimitMs;

// How often a write that blocks is interrupted to look at the time and at signals.
constexpr timeval kWriteWatchInterval{1, 0};

void IgnoreAlarm(int) {}

// A descriptor the BBS handed over may block, and changing it to non-blocking would change it for
// the BBS too. A blocking write is therefore interrupted by a timer signal once a second while
// this watch lives, so that no write waits longer than that.
class BlockingWriteWatch {
  public:
    explicit BlockingWriteWatch(bool needed) : armed_(needed) {
        if (!armed_) return;
        static const bool handled = [] {
            struct sigaction action {};
            action.sa_handler = IgnoreAlarm;
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;  // no SA_RESTART: the write returns
            return sigaction(SIGALRM, &action, nullptr) == 0;
        }();
        (void)handled;
        itimerval every{kWriteWatchInterval, kWriteWatchInterval};
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~BlockingWriteWatch() {
        if (!armed_) return;
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
    }
    BlockingWriteWatch(const BlockingWriteWatch&) = delete;
    BlockingWriteWatch& operator=(const BlockingWriteWatch&) = delete;

  private:
    bool armed_;
};

bool IsSocket(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool IsBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) == 0;
}

// A blocking terminal or pipe opened once more for the door alone, without blocking: the BBS's
// description keeps its settings, and a write that would wait says so instead. -1 when it cannot
// be done (anything else, or no /proc).
int OpenWithoutBlocking(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return -1;
    if (!S_ISFIFO(status.st_mode) && !(S_ISCHR(status.st_mode) && ::isatty(fd))) return -1;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Whether to go on waiting for a line that takes nothing: not when the program is told to end, nor
// once nothing has gone out for the stall limit.
bool MayWaitLonger(std::int64_t lastProgress) {
    return !TerminationRequested() && CurrentClock().MonotonicMs() - lastProgress < stallLimitMs;
}

bool WritableNow(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    return ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLOUT) != 0;
}

// Waits until the descriptor takes output, a signal arrives or a second passes.
void WaitWritable(int fd, std::int64_t lastProgress) {
    const std::int64_t left = stallLimitMs - (CurrentClock().MonotonicMs() - lastProgress);
    pollfd ready[2] = {{fd, POLLOUT, 0}, {TerminationWakeFd(), POLLIN, 0}};
    ::poll(ready, ready[1].fd >= 0 ? 2 : 1, static_cast<int>(std::clamp<std::int64_t>(left, 0, 1000)));
}

}  // namespace

void SetOutputStallLimitForTests(std::int64_t ms) {
    stallLimitMs = ms > 0 ? ms : kOutputStallLimitMs;
}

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

bool ReadWhatArrived(int fd, const std::function<void(std::string_view)>& take, ReadKind kind) {
    for (;;) {
        // A descriptor the BBS handed over may block; poll first, so that a read never waits.
        if (kind == ReadKind::kAskFirst) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 0) <= 0) return true;
        }
        if (kind == ReadKind::kFoundReadable) kind = ReadKind::kAskFirst;  // for the next piece
        char buffer[4096];
        ssize_t got = kind == ReadKind::kSocket ? ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)
                                                : ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (got <= 0) return false;
        take(std::string_view(buffer, static_cast<std::size_t>(got)));
        if (got < static_cast<ssize_t>(sizeof buffer)) return true;
    }
}

GatheredOutput::~GatheredOutput() {
    if (kind_.nonBlockingFd >= 0) ::close(kind_.nonBlockingFd);
}

void GatheredOutput::Know(int fd) {
    if (kind_.nonBlockingFd >= 0) ::close(kind_.nonBlockingFd);
    kind_ = DescriptorKind{fd, IsSocket(fd), IsBlocking(fd)};
    if (!kind_.socket && kind_.blocking) kind_.nonBlockingFd = OpenWithoutBlocking(fd);
}

bool GatheredOutput::WriteTo(int lineFd, const std::function<bool()>& keepWaiting) {
    if (pending_.empty()) return true;
    // What the descriptor is, found once: a line keeps its descriptor for the whole visit.
    if (lineFd != kind_.fd) Know(lineFd);
    const bool socket = kind_.socket;
    const int fd = kind_.nonBlockingFd >= 0 ? kind_.nonBlockingFd : lineFd;
    BlockingWriteWatch watch(!socket && kind_.blocking && kind_.nonBlockingFd < 0);
    std::int64_t lastProgress = CurrentClock().MonotonicMs();
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < pending_.size()) {
        // Told to end, the program writes what goes at once and waits for nothing.
        if (TerminationRequested() && !WritableNow(fd)) {
            ok = false;
            break;
        }
        const char* from = pending_.data() + done;
        const std::size_t count = pending_.size() - done;
        // A socket shared with the BBS stays blocking for the BBS; this send alone does not wait.
        ssize_t written =
            socket ? ::send(fd, from, count, MSG_DONTWAIT | MSG_NOSIGNAL) : ::write(fd, from, count);
        if (written > 0) {
            ++writeCalls_;
            bytesWritten_ += written;
            done += static_cast<std::size_t>(written);
            lastProgress = CurrentClock().MonotonicMs();
            continue;
        }
        if (written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            ok = MayWaitLonger(lastProgress) && (!keepWaiting || keepWaiting());
            if (ok) WaitWritable(fd, lastProgress);
            continue;
        }
        ok = false;  // EPIPE, EIO, ECONNRESET: the caller is gone
    }
    pending_.clear();
    return ok;
}

bool BufferedLine::ByteReady() {
    if (!received_.Ready()) Receive();
    return received_.Ready();
}

bool BufferedLine::ReadByte(std::uint8_t& byte) {
    return ByteReady() && received_.Take(byte);
}

void BufferedLine::FlushTo(int fd) {
    if (outputFailed_) {
        gathered_.Drop();
        return;
    }
    if (gathered_.Empty()) return;
    lookDue_ = true;
    if (!gathered_.WriteTo(fd)) outputFailed_ = true;
}

ReadKind BufferedLine::NextRead() {
    const bool found = foundReadable_;
    foundReadable_ = false;
    return found ? ReadKind::kFoundReadable : ReadKind::kAskFirst;
}

bool BufferedLine::HangUpLookDue() {
    const bool due = lookDue_;
    lookDue_ = false;
    return due;
}

bool DrainTerminalOutput(int fd) {
    if (!::isatty(fd)) return true;
    std::int64_t lastProgress = CurrentClock().MonotonicMs();
    int before = -1;
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued == 0) return true;
        if (before < 0 || queued < before) lastProgress = CurrentClock().MonotonicMs();
        before = queued;
        if (!MayWaitLonger(lastProgress)) return false;
        // A terminal says nothing when its queue empties: look again in a moment.
        CurrentClock().Sleep(20);
    }
}

}  // namespace dh3
