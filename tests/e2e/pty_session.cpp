/*
 * Runs a program on a pseudo-terminal and drives it the way a test needs. The constructor opens
 * the terminal, records its settings, builds the caller's socket if one is asked for, and forks
 * the child onto the terminal. Every read goes through ReadAvailable, which passes the terminal's
 * bytes, or the socket's bytes when the caller is on a socket, through Show into the transcript
 * and the emulated screen. Pump is the only place that blocks: it polls the terminal, the socket,
 * the process descriptor and the listener, then reads and reaps, and the Wait methods loop on it
 * until their condition holds, the program ends or the deadline passes. Once the child is reaped,
 * status_ is set and Running stays false.
 */
#include "tests/e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "tests/e2e/ansi_reference.h"
#include "tests/e2e/child_process.h"

namespace dh3::e2e {
namespace {

// What a caller's terminal makes of a door's bytes: every byte is a PC glyph (the emulator takes
// UTF-8). Like xterm and PuTTY, and unlike the PC's ANSI driver, the emulator leaves the cursor
// where it was on ESC[2J, so the door must home it itself.
std::string AsCallerTerminalShows(std::string_view bytes) {
    return Cp437AsBbsTerminalShows(bytes);
}

using SteadyClock = std::chrono::steady_clock;

// The flag keeps master_ and slave_ out of the executed program, while login_tty's copies on 0, 1
// and 2 carry no such flag, so the program still gets its terminal.
void SetCloseOnExec(int fd) {
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// Returns one entry such as " c_iflag 05 -> 07;" in octal, or "" when the flags are equal, so an
// empty total means nothing changed.
std::string FlagDifference(const char* name, tcflag_t before, tcflag_t after) {
    if (before == after) return "";
    char text[96];
    std::snprintf(text, sizeof text, " %s %#o -> %#o;", name, static_cast<unsigned>(before),
                  static_cast<unsigned>(after));
    return text;
}

std::string SettingsDifference(const termios& before, const termios& after) {
    std::string difference = FlagDifference("c_iflag", before.c_iflag, after.c_iflag) +
                             FlagDifference("c_oflag", before.c_oflag, after.c_oflag) +
                             FlagDifference("c_cflag", before.c_cflag, after.c_cflag) +
                             FlagDifference("c_lflag", before.c_lflag, after.c_lflag);
    for (int i = 0; i < NCCS; ++i) {
        if (before.c_cc[i] != after.c_cc[i]) {
            difference += " c_cc[" + std::to_string(i) + "] " + std::to_string(before.c_cc[i]) + " -> " +
                          std::to_string(after.c_cc[i]) + ";";
        }
    }
    if (::cfgetispeed(&before) != ::cfgetispeed(&after) || ::cfgetospeed(&before) != ::cfgetospeed(&after)) {
        difference += " speed changed;";
    }
    return difference;
}

}  // namespace

PtySession::PtySession(const PtyOptions& options)
    : screen_(options.rows, options.columns), callerTerminal_(options.callerTerminal) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    // openpty, fork and login_tty are what forkpty does; doing them apart lets the test hold the
    // terminal's own end and read its settings before the program can change them.
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    }
    SetCloseOnExec(master_);
    SetCloseOnExec(slave_);
    ::tcgetattr(slave_, &initialSettings_);
    int doorSocket = -1;
    if (options.telnetSocketFd >= 0) {
        int sockets[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
            throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
        }
        socket_ = sockets[0];
        doorSocket = sockets[1];
        telnetCaller_ = true;
    }
    listener_ = options.connectListenerFd;
    socketCaller_ = telnetCaller_ || listener_ >= 0;
    ChildCommand command(options.command, options.directory, ChildEnvironment(options.environment));

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        ::close(master_);
        // A failure here ends the child with 127 before the program runs.
        if (::login_tty(slave_) != 0) ::_exit(127);
        // Both socket ends were made close-on-exec. The child either clears the flag or dup2s onto
        // telnetSocketFd, whose copy has no flag, so only that descriptor reaches the program.
        if (doorSocket >= 0) {
            // The descriptor the drop file names, inherited across exec.
            if (doorSocket == options.telnetSocketFd) {
                ::fcntl(doorSocket, F_SETFD, 0);
            } else if (::dup2(doorSocket, options.telnetSocketFd) < 0) {
                ::_exit(127);
            }
        }
        command.Exec();
    }
    // The parent drops its copy of the program's end, so once the program ends, reads on socket_
    // see end of file instead of waiting.
    if (doorSocket >= 0) ::close(doorSocket);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (socket_ >= 0) ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
    // pidfd_open may fail and leave -1; Pump then falls back to short polls.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

PtySession::~PtySession() {
    // Kills and reaps first so no zombie is left, then closes the descriptors.
    if (Running()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (pidfd_ >= 0) ::close(pidfd_);
    if (socket_ >= 0) ::close(socket_);
    ::close(master_);
    ::close(slave_);
}

void PtySession::Send(std::string_view keys) {
    if (telnetCaller_) {
        WriteToCaller(testing::TelnetPeer::Typed(keys));
    } else {
        WriteToCaller(keys);
    }
}

void PtySession::SendRaw(std::string_view bytes) {
    WriteToCaller(bytes);
}

void PtySession::CloseCallerConnection() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

void PtySession::WriteToCaller(std::string_view keys) {
    // For a socket caller, typing goes to socket_ even though the terminal stays open; after
    // CloseCallerConnection that is -1, and the write fails the test.
    const int to = socketCaller_ ? socket_ : master_;
    if (to < 0) {
        ADD_FAILURE() << "typing to the program failed: the caller's connection is not there";
        return;
    }
    while (!keys.empty()) {
        ssize_t written = ::write(to, keys.data(), keys.size());
        if (written > 0) {
            keys.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The program is not reading: keep its output flowing so it can get back to its keys.
            Pump(SteadyClock::now() + std::chrono::milliseconds(50));
        } else {
            ADD_FAILURE() << "typing to the program failed: " << std::strerror(errno);
            return;
        }
    }
}

void PtySession::ReadPending() {
    ReadAvailable();
    if (Running()) Reap();
}

void PtySession::Signal(int signal) {
    if (Running()) ::kill(pid_, signal);
}

void PtySession::ReadAvailable() {
    char buffer[65536];
    // EAGAIN: all read; EIO: nobody holds the terminal any more.
    for (ssize_t count; (count = ::read(master_, buffer, sizeof buffer)) > 0;) {
        std::string_view bytes(buffer, static_cast<std::size_t>(count));
        if (socketCaller_) {
            terminalOutput_ += bytes;  // the caller is elsewhere: this is for the sysop
        } else {
            Show(bytes);
        }
    }
    // The listener is checked only after the terminal is drained, and only while no connection is
    // held.
    TakeConnection();
    if (socket_ < 0) return;
    for (ssize_t count; (count = ::read(socket_, buffer, sizeof buffer)) > 0;) {
        std::string_view bytes(buffer, static_cast<std::size_t>(count));
        if (!telnetCaller_) {
            Show(bytes);
            continue;
        }
        telnetWire_ += bytes;
        // The peer appends decoded data to telnet_.data; only the part this read added is shown,
        // so telnet commands never reach the screen.
        const std::size_t before = telnet_.data.size();
        telnet_.Receive(bytes);
        Show(std::string_view(telnet_.data).substr(before));
    }
}

void PtySession::TakeConnection() {
    // A zero poll timeout makes this a check, not a wait. After one accept, listener_ is forgotten
    // but not closed, so later connections are never accepted.
    if (listener_ < 0 || socket_ >= 0) return;
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) <= 0) return;
    socket_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    listener_ = -1;  // one connection: the door's
}

void PtySession::Show(std::string_view bytes) {
    transcript_ += bytes;
    if (callerTerminal_) {
        screen_.Feed(AsCallerTerminalShows(bytes));
    } else {
        screen_.Feed(bytes);
    }
    // Answers the emulator produces are typed back to the program, but only while it still runs.
    std::string replies = screen_.TakeReplies();
    if (!replies.empty() && Running()) Send(replies);
}

void PtySession::Reap() {
    int status = 0;
    // WNOHANG returns at once; status_ is set only when this child is the one reaped.
    pid_t result = ::waitpid(pid_, &status, WNOHANG);
    if (result == pid_) {
        status_ = status;
        // Whatever it wrote before it ended is still in the terminal.
        ReadAvailable();
    }
}

bool PtySession::Pump(SteadyClock::time_point until) {
    auto now = SteadyClock::now();
    if (now >= until) return false;
    // The extra millisecond keeps poll from waking just before until when less than a millisecond
    // is left: 0.4 ms gives 0, then 1.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
    // A descriptor of -1 is passed over by poll.
    pollfd fds[4] = {{master_, POLLIN, 0}, {socket_, POLLIN, 0}, {pidfd_, POLLIN, 0}, {listener_, POLLIN, 0}};
    // Without a process descriptor the end of the program is looked for every 20 ms.
    int timeout = pidfd_ >= 0 ? static_cast<int>(left) : static_cast<int>(std::min<long long>(left, 20));
    // A timeout or EINTR still reads, reaps and returns true; callers loop until their condition
    // holds or Pump finds the time has passed.
    int ready = ::poll(fds, 4, timeout);
    if (ready < 0 && errno != EINTR) throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    ReadAvailable();
    if (Running()) Reap();
    return true;
}

::testing::AssertionResult PtySession::WaitUntil(const std::function<bool(const VtermScreen&)>& condition,
                                                 std::string_view what, std::chrono::milliseconds deadline) {
    const auto until = SteadyClock::now() + deadline;
    for (;;) {
        // The condition is tested before the program's end, so a screen that shows the text after
        // the program ended still succeeds.
        if (condition(screen_)) return ::testing::AssertionSuccess();
        if (!Running()) {
            return ::testing::AssertionFailure() << "the program ended before " << what << "\n" << Describe();
        }
        if (!Pump(until)) {
            return ::testing::AssertionFailure()
                   << "waited " << deadline.count() << " ms in vain for " << what << "\n"
                   << Describe();
        }
    }
}

::testing::AssertionResult PtySession::WaitForText(std::string_view text,
                                                   std::chrono::milliseconds deadline) {
    return WaitUntil([text](const VtermScreen& screen) { return screen.Contains(text); },
                     "\"" + std::string(text) + "\" on the screen", deadline);
}

::testing::AssertionResult PtySession::WaitForExit(std::chrono::milliseconds deadline) {
    const auto until = SteadyClock::now() + deadline;
    while (Running()) {
        if (!Pump(until)) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
            ReadAvailable();
            return ::testing::AssertionFailure()
                   << "the program still ran after " << deadline.count() << " ms and was killed\n"
                   << Describe();
        }
    }
    return ::testing::AssertionSuccess();
}

int PtySession::ExitCode() const {
    // A normal exit gives its code (exit(3) gives 3); a signal gives its negated number (SIGKILL
    // gives -9).
    if (!status_) return kStillRunning;
    if (WIFEXITED(*status_)) return WEXITSTATUS(*status_);
    return -WTERMSIG(*status_);
}

::testing::AssertionResult PtySession::SettingsRestored() const {
    termios now{};
    // slave_ stays open after the program has ended, so its settings can still be read then.
    if (::tcgetattr(slave_, &now) != 0) {
        return ::testing::AssertionFailure()
               << "the terminal's settings cannot be read: " << std::strerror(errno);
    }
    std::string difference = SettingsDifference(initialSettings_, now);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the terminal's settings changed:" << difference;
}

// Added to every failed wait: the size, the screen's dump and, once the program has ended, its
// exit code.
std::string PtySession::Describe() const {
    std::string text = "the screen (" + std::to_string(screen_.Columns()) + "x" +
                       std::to_string(screen_.Rows()) + "):\n" + screen_.Dump();
    if (!Running()) text += "the program ended with " + std::to_string(ExitCode()) + "\n";
    return text;
}

}  // namespace dh3::e2e
