/*
 * Attaches a sysop's terminal to a running visit over the door's per-node Unix socket, or lists
 * the visits that answer. Without a node, each DH3<digits>.MON socket in the current directory is
 * sent kQuery, and each kVisitInfo reply becomes a table row. With a node, MonitorVisit connects,
 * checks the socket's owner, sends kAttach and needs kWelcome back. Watch then relays keys
 * translated by MonitorKeys and applies screen, beep and shell messages until the sysop leaves,
 * input ends, termination is requested, or the door ends or closes.
 */
#include "door/monitor_client.h"

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "door/monitor_protocol.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/local_console.h"
#include "platform/program_run.h"
#include "platform/run_time_error.h"
#include "platform/shell_command.h"
#include "platform/signals.h"
#include "platform/terminal_charset.h"
#include "platform/unix_socket.h"

namespace dh3 {
namespace {

// The door answers at its next wait for input; in the middle of a long pause that takes a while.
constexpr int kAnswerWaitMs = 10000;

// The connection to one visit's door.
class DoorConnection {
  public:
    // The object owns the descriptor: the destructor closes it and copying is deleted, so it is
    // closed once.
    explicit DoorConnection(int fd) : fd_(fd) {}
    ~DoorConnection() { ::close(fd_); }
    DoorConnection(const DoorConnection&) = delete;
    DoorConnection& operator=(const DoorConnection&) = delete;

    int Fd() const { return fd_; }

    bool Send(MonitorMessage type, std::string_view payload = {}) {
        const std::string message = EncodeMessage(type, payload);
        // The loop runs until every byte is out, since send may take only part of the message.
        // MSG_NOSIGNAL makes a closed peer a failed send instead of SIGPIPE, and a return of 0
        // also counts as failure.
        for (std::size_t done = 0; done < message.size();) {
            ssize_t sent = ::send(fd_, message.data() + done, message.size() - done, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) return false;
            done += static_cast<std::size_t>(sent);
        }
        return true;
    }

    // Takes what has arrived without waiting; false once the door has closed the connection.
    bool ReadArrived() {
        // Drains the socket until it would block; a zero-byte read means the door closed, and a
        // broken reader also gives false.
        for (;;) {
            char buffer[16384];
            ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno == EAGAIN) return !reader_.Broken();
            if (got <= 0) return false;
            reader_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }

    bool Next(MonitorMessage& type, std::string& payload) { return reader_.Next(type, payload); }

    // Waits for the door's next message; false when none came in time or the door closed.
    bool Receive(MonitorMessage& type, std::string& payload, int timeoutMs) {
        // The deadline runs on the monotonic clock from entry, and each poll waits only for what
        // is left. If the door has closed, a complete message that came with the last read is
        // still returned once.
        const std::int64_t start = CurrentClock().MonotonicMs();
        while (!Next(type, payload)) {
            const int left = static_cast<int>(start + timeoutMs - CurrentClock().MonotonicMs());
            pollfd ready{fd_, POLLIN, 0};
            if (left <= 0 || TerminationRequested()) return false;
            if (::poll(&ready, 1, left) > 0 && !ReadArrived()) return Next(type, payload);
        }
        return true;
    }

  private:
    int fd_;
    MessageReader reader_;
};

// The socket of the node's visit, when the door behind it runs as this user (or either is root).
int ConnectToVisit(int node, std::string& problem) {
    const std::string name = MonitorSocketName(node);
    int fd = ConnectToPath(name);
    if (fd < 0) {
        // A missing socket file and a socket nobody listens on both mean that no visit runs on
        // that node.
        if (errno == ENOENT || errno == ECONNREFUSED) {
            problem = "No visit is running on node " + std::to_string(node) + " in this game directory.";
        } else {
            problem = name + ": " + std::strerror(errno);
        }
        return -1;
    }
    uid_t user = 0;
    // The peer's uid must equal our effective uid unless one of the two is root; otherwise the
    // socket is closed and refused.
    if (!PeerUser(fd, user) || (user != ::geteuid() && user != 0 && ::geteuid() != 0)) {
        ::close(fd);
        problem = name + " belongs to another user.";
        return -1;
    }
    return fd;
}

// Who sits at this monitor, for another monitor that would attach.
std::string WhoIsWatching() {
    std::string user = "user " + std::to_string(::getuid());
    // Falls back to the numeric uid when there is no password entry, and names the terminal only
    // when stdin is one.
    if (const passwd* entry = ::getpwuid(::getuid())) user = entry->pw_name;
    const char* terminal = ::ttyname(STDIN_FILENO);
    return terminal != nullptr ? user + " on " + terminal : user;
}

// The nodes whose socket is in the current directory.
std::vector<int> NodesWithSockets() {
    namespace fs = std::filesystem;
    std::vector<int> nodes;
    std::error_code error;
    for (fs::directory_iterator entry(".", error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() < 8 || !name.starts_with("DH3") || !name.ends_with(".MON")) continue;
        // Takes the part between DH3 and .MON: DH312.MON (9 bytes) gives substr(3, 2) = "12". The
        // 8-byte minimum needs one digit, and the 5-digit maximum keeps stoi in range.
        const std::string digits = name.substr(3, name.size() - 7);
        if (digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        std::error_code statusError;
        if (entry->is_socket(statusError)) nodes.push_back(std::stoi(digits));
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

// What the door sends while the monitor is attached; the text to leave with once it is over.
class Watch {
  public:
    Watch(DoorConnection& door, int node) : door_(door), node_(node) {}

    // Each round reads all pending local keys, releases an expired ESC, checks for leaving and
    // forwards the keys. It then applies the door's messages, redraws, and sleeps until the socket
    // or keyboard is readable or the ESC wait ends.
    std::string Run() {
        for (;;) {
            const std::int64_t now = CurrentClock().MonotonicMs();
            std::string keys;
            LocalKeyboard& keyboard = Console().Keyboard;
            while (keyboard.KeyPressed()) keys_.Take(keyboard.ReadKey(), now, keys);
            keys_.Tick(now, keys);
            // Leaving is checked before sending, so keys typed in the same round as the leave key
            // are not forwarded.
            if (keys_.LeaveRequested() || keyboard.AtEnd() || TerminationRequested()) return Left();
            if (!keys.empty() && !door_.Send(MonitorMessage::kKeys, keys)) return Ended("");
            // What came before the door closed the connection is still shown.
            const bool open = door_.ReadArrived();
            MonitorMessage type{};
            std::string payload;
            while (door_.Next(type, payload)) {
                // kEnded stops at once, and its payload becomes the reason in the farewell.
                if (type == MonitorMessage::kEnded) return Ended(payload);
                Take(type, payload);
            }
            if (!open) return Ended("");
            PresentConsole();
            CurrentClock().WaitReadable({door_.Fd(), keyboard.WaitFd()}, keys_.WaitMs(now));
        }
    }

  private:
    void Take(MonitorMessage type, const std::string& payload) {
        switch (type) {
            case MonitorMessage::kScreen:
                ApplyScreenUpdate(payload, Console().Screen);
                break;
            case MonitorMessage::kBeep:
                if (Console().Presenter) Console().Presenter->Beep();
                break;
            case MonitorMessage::kRunShell:
                // The console is brought up to date before the shell takes the terminal;
                // kShellDone then tells the door that the shell is over.
                PresentConsole();
                RunSysopShell();
                door_.Send(MonitorMessage::kShellDone);
                break;
            default:
                break;
        }
    }

    std::string Left() const { return "Left node " + std::to_string(node_) + "; the visit goes on."; }
    std::string Ended(const std::string& why) {
        PresentConsole();
        return "The visit on node " + std::to_string(node_) + " has ended" +
               (why.empty() ? "" : " (" + why + ")") + ".";
    }

    DoorConnection& door_;
    int node_;
    MonitorKeys keys_;
};

}  // namespace

// A 0 key makes the next key a scan code, sent as \0 and that byte. ESC is held back: if an
// alphanumeric key with an Alt scan code follows, \0 and that code are sent instead; otherwise the
// ESC goes out before the key. ESC ESC sends one ESC and holds nothing. kLeave is never forwarded.
void MonitorKeys::Take(std::uint8_t key, std::int64_t nowMs, std::string& out) {
    if (scanCodeNext_) {
        scanCodeNext_ = false;
        out += '\0';
        out += static_cast<char>(key);
        return;
    }
    if (escapeHeld_) {
        escapeHeld_ = false;
        const int alt = std::isalnum(key) ? scan::AltScanCode(static_cast<char>(key)) : 0;
        if (alt != 0) {
            out += '\0';
            out += static_cast<char>(alt);
            return;
        }
        out += '\x1b';
        if (key == 27) return;  // ESC twice: one ESC at once
    }
    if (key == kLeave) {
        leave_ = true;
    } else if (key == 0) {
        scanCodeNext_ = true;
    } else if (key == 27) {
        escapeHeld_ = true;
        escapeSince_ = nowMs;
    } else {
        out += static_cast<char>(key);
    }
}

void MonitorKeys::Tick(std::int64_t nowMs, std::string& out) {
    // A lone ESC is released once kAltWaitMs passes with no key after it.
    if (escapeHeld_ && nowMs - escapeSince_ >= kAltWaitMs) {
        escapeHeld_ = false;
        out += '\x1b';
    }
}

int MonitorKeys::WaitMs(std::int64_t nowMs) const {
    // Returns -1 with no ESC held; otherwise the time left until the ESC deadline, never below 0.
    if (!escapeHeld_) return -1;
    return static_cast<int>(std::max<std::int64_t>(0, escapeSince_ + kAltWaitMs - nowMs));
}

int RunMonitorCommand(const std::vector<std::string>& arguments) {
    return RunProgram([&arguments] {
        if (arguments.empty()) EndProgram(ListRunningVisits());
        const std::string& node = arguments.front();
        if (node.empty() || node.size() > 5 ||
            !std::all_of(node.begin(), node.end(), [](unsigned char c) { return std::isdigit(c); })) {
            std::fprintf(stderr, "dh3 --monitor: the node is a number, as the BBS gives it to the door.\n");
            EndProgram(1);
        }
        EndProgram(MonitorVisit(std::stoi(node)));
    });
}

int ListRunningVisits() {
    std::vector<VisitInfo> visits;
    // Each node gets its own connection, closed at the end of its iteration. A node is left out if
    // it does not answer kQuery with kVisitInfo in time or its payload does not decode.
    for (int node : NodesWithSockets()) {
        std::string problem;
        int fd = ConnectToVisit(node, problem);
        if (fd < 0) continue;  // a socket left behind by a visit that was killed
        DoorConnection door(fd);
        MonitorMessage type{};
        std::string payload;
        if (!door.Send(MonitorMessage::kQuery) || !door.Receive(type, payload, kAnswerWaitMs) ||
            type != MonitorMessage::kVisitInfo) {
            continue;
        }
        if (auto info = DecodeVisitInfo(payload)) visits.push_back(*info);
    }
    if (visits.empty()) {
        std::printf("No visit is running in this game directory.\n");
        return 0;
    }
    std::printf("Node  Caller                          Minutes left  Monitor\n");
    const bool utf8 = LocaleTakesUtf8();
    for (const VisitInfo& visit : visits) {
        // Caller names are CP437 bytes and are converted only when the locale takes UTF-8.
        const std::string caller = utf8 ? Cp437ToUtf8(visit.caller) : visit.caller;
        std::printf("%4d  %-30s  %12d  %s\n", visit.node, caller.c_str(), visit.minutesLeft,
                    visit.watcher.empty() ? "-" : visit.watcher.c_str());
    }
    return 0;
}

int MonitorVisit(int node) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "dh3 --monitor %d needs a terminal to show the visit on.\n", node);
        return 1;
    }
    std::string problem;
    int fd = ConnectToVisit(node, problem);
    if (fd < 0) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    DoorConnection door(fd);
    MonitorMessage type{};
    std::string payload;
    // The first reply decides: kBusy carries who is already watching, kWelcome starts the watch,
    // and anything else, or silence for kAnswerWaitMs, counts as no answer.
    if (!door.Send(MonitorMessage::kAttach, WhoIsWatching()) || !door.Receive(type, payload, kAnswerWaitMs)) {
        std::fprintf(stderr, "The visit on node %d does not answer.\n", node);
        return 1;
    }
    if (type == MonitorMessage::kBusy) {
        std::fprintf(stderr, "Node %d is watched already by %s.\n", node, payload.c_str());
        return 1;
    }
    if (type != MonitorMessage::kWelcome) {
        std::fprintf(stderr, "The visit on node %d does not answer.\n", node);
        return 1;
    }
    // The terminal is taken over only after the welcome, so refusals print on a terminal left as
    // it was.
    AttachLocalTerminal();
    // The screen in the characters the sysop's terminal takes.
    if (Console().Presenter && !LocaleTakesUtf8()) Console().Presenter->SendCodePageBytes();
    const std::string farewell = Watch(door, node).Run();
    // The terminal as it was before the last word.
    DetachLocalTerminal();
    Console().Presenter.reset();
    std::printf("%s\n", farewell.c_str());
    return 0;
}

}  // namespace dh3
