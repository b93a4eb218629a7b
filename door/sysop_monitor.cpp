#include "door/sysop_monitor.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/text_helpers.h"
#include "door/door_session.h"
#include "door/status_line.h"
#include "door/visit_log.h"
#include "platform/clock.h"
#include "platform/signals.h"

namespace dh3 {
namespace {

// How long a new connection may take to say what it wants; the monitor says it at once.
constexpr int kGreetingMs = 200;
constexpr std::size_t kLongestWatcherText = 80;
// What a monitor may leave untaken before it is let go: one that takes nothing is stopped.
constexpr std::size_t kMostQueued = 64 * 1024;

bool TrustedPeer(int fd) {
    uid_t user = 0;
    return PeerUser(fd, user) && (user == ::geteuid() || user == 0);
}

// One message from a new connection, waiting at most a moment for it.
bool ReadGreeting(int fd, MessageReader& reader, MonitorMessage& type, std::string& payload) {
    const std::int64_t start = CurrentClock().MonotonicMs();
    while (!reader.Next(type, payload)) {
        const int left = static_cast<int>(start + kGreetingMs - CurrentClock().MonotonicMs());
        pollfd ready{fd, POLLIN, 0};
        if (left <= 0 || reader.Broken() || ::poll(&ready, 1, left) <= 0) return false;
        char buffer[512];
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0 && !(got < 0 && (errno == EINTR || errno == EAGAIN))) return false;
        if (got > 0) reader.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    return true;
}

// What the monitor says about its sysop, made safe to show and to log.
std::string WatcherText(std::string_view said) {
    std::string text = ControlBytesAsDots(said.substr(0, kLongestWatcherText));
    if (text.empty()) text = "a monitor";
    const LocalTime now = CurrentClock().Now();
    char since[16];
    std::snprintf(since, sizeof since, " since %02d:%02d", now.hour, now.minute);
    return text + since;
}

// A short answer to a connection that is not kept.
void AnswerAndClose(int fd, MonitorMessage type, std::string_view payload) {
    const std::string message = EncodeMessage(type, payload);
    [[maybe_unused]] ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
}

}  // namespace

std::unique_ptr<SysopMonitor> SysopMonitor::Offer(int node, std::string& problem) {
    SocketFile file;
    int fd = ListenAtPath(MonitorSocketName(node), file, problem);
    if (fd < 0) return nullptr;
    return std::unique_ptr<SysopMonitor>(new SysopMonitor(fd, std::move(file), node));
}

SysopMonitor::SysopMonitor(int listenFd, SocketFile file, int node)
    : listenFd_(listenFd), file_(std::move(file)), node_(node) {}

SysopMonitor::~SysopMonitor() {
    if (Console().Mirror == this) Console().Mirror = nullptr;
    End("");
    Detach();
    ::close(listenFd_);
    RemoveSocketFile(file_);
}

void SysopMonitor::AddWaitFds(std::vector<int>& fds) const {
    fds.push_back(listenFd_);
    if (watcherFd_ >= 0) fds.push_back(watcherFd_);
}

void SysopMonitor::Serve() {
    // A monitor that has just left makes room for one that is just coming.
    ReadFromWatcher();
    AcceptWaiting();
}

void SysopMonitor::Serve(const std::vector<int>& readable) {
    const auto found = [&readable](int fd) {
        return fd >= 0 && std::find(readable.begin(), readable.end(), fd) != readable.end();
    };
    if (found(watcherFd_)) ReadFromWatcher();
    if (found(listenFd_)) AcceptWaiting();
}

void SysopMonitor::AcceptWaiting() {
    for (;;) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // none waiting
        }
        Greet(fd);
    }
}

void SysopMonitor::Greet(int fd) {
    // The file's mode keeps other users out already; the check holds where the mode cannot.
    MessageReader reader;
    MonitorMessage type{};
    std::string payload;
    if (!TrustedPeer(fd) || !ReadGreeting(fd, reader, type, payload)) {
        ::close(fd);
        return;
    }
    if (type == MonitorMessage::kQuery) {
        const DoorSession& door = Door();
        VisitInfo info{node_, door.FirstName + " " + door.LastName, MinutesRemaining(), watcher_};
        AnswerAndClose(fd, MonitorMessage::kVisitInfo, EncodeVisitInfo(info));
        return;
    }
    if (type != MonitorMessage::kAttach) {
        ::close(fd);
        return;
    }
    if (Attached()) {
        AnswerAndClose(fd, MonitorMessage::kBusy, watcher_);
        return;
    }
    watcherFd_ = fd;
    watcher_ = WatcherText(payload);
    reader_ = std::move(reader);
    shown_ = ScreenCopy{};
    Send(MonitorMessage::kWelcome);
    Present(Console().Screen);
}

void SysopMonitor::ReadFromWatcher() {
    while (watcherFd_ >= 0) {
        char buffer[4096];
        ssize_t got = ::recv(watcherFd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) break;
        if (got <= 0) {
            Detach();  // the monitor left (Ctrl-], closed, killed)
            return;
        }
        reader_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    MonitorMessage type{};
    std::string payload;
    while (watcherFd_ >= 0 && reader_.Next(type, payload)) {
        if (type == MonitorMessage::kKeys) Console().Keyboard.PushKeys(payload);
        if (type == MonitorMessage::kShellDone) shellDone_ = true;
    }
    if (reader_.Broken()) Detach();
}

void SysopMonitor::Present(const TextScreen& screen) {
    if (!Attached()) return;
    SendQueued();
    // A monitor that has not taken the last picture gets the screen as it is once it has.
    if (!queued_.empty()) return;
    if (auto update = ScreenUpdate(shown_, screen)) Send(MonitorMessage::kScreen, *update);
}

void SysopMonitor::Beep() {
    if (Attached()) Send(MonitorMessage::kBeep);
}

void SysopMonitor::RunShell(const std::function<void()>& duringWait) {
    if (!Attached()) return;
    Present(Console().Screen);  // the stand-by line first
    shellDone_ = false;
    Send(MonitorMessage::kRunShell);
    while (Attached() && !shellDone_) {
        std::vector<int> fds;
        AddWaitFds(fds);
        std::vector<int> readable;
        CurrentClock().WaitReadableFound(fds, 1000, readable);
        Serve(readable);
        duringWait();
    }
}

void SysopMonitor::End(std::string_view why) {
    if (!Attached()) return;
    Present(Console().Screen);
    Send(MonitorMessage::kEnded, why);
    Detach();
}

void SysopMonitor::Send(MonitorMessage type, std::string_view payload) {
    if (!Attached()) return;
    queued_ += EncodeMessage(type, payload);
    if (queued_.size() > kMostQueued) {
        Detach();
        return;
    }
    SendQueued();
}

void SysopMonitor::SendQueued() {
    while (watcherFd_ >= 0 && !queued_.empty()) {
        ssize_t sent = ::send(watcherFd_, queued_.data(), queued_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            queued_.erase(0, static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && errno == EAGAIN) {
            return;  // the monitor is busy; the door does not wait for it
        } else {
            Detach();
        }
    }
}

void SysopMonitor::Detach() {
    if (watcherFd_ >= 0) ::close(watcherFd_);
    watcherFd_ = -1;
    watcher_.clear();
    queued_.clear();
    reader_ = MessageReader{};
    shown_ = ScreenCopy{};
}

void OfferSysopMonitor(int node) {
    DoorSession& door = Door();
    if (door.LocalMode) return;  // the sysop has the visit on his own terminal
    std::string problem;
    door.Monitor = SysopMonitor::Offer(node, problem);
    if (!door.Monitor) {
        LogVisitWarning(node, "no-monitor", problem);
        return;
    }
    Console().Mirror = door.Monitor.get();
}

void WithdrawSysopMonitor() {
    DoorSession& door = Door();
    if (!door.Monitor) return;
    door.Monitor->End(EndReasonName(door.Ending));
    door.Monitor.reset();
}

SysopMonitor* AttachedSysopMonitor() {
    SysopMonitor* monitor = Door().Monitor.get();
    return monitor != nullptr && monitor->Attached() ? monitor : nullptr;
}

}  // namespace dh3
