#pragma once
// A program running in a pseudo-terminal of a chosen size, as a sysop runs it at the console: the
// test types keys (the bytes a terminal sends), the output goes into an independent terminal
// emulator, and every wait has a deadline that fails the test with the screen as it stands.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/vterm_screen.h"
#include "tests/support/telnet_peer.h"

namespace dh3::e2e {

// Long enough for a loaded machine; a wait ends as soon as its condition holds.
constexpr std::chrono::milliseconds kDeadline{10000};

struct PtyOptions {
    std::vector<std::string> command;  // the first word is a path or a name in PATH
    std::filesystem::path directory;   // the program's current directory
    int columns = 80;
    int rows = 25;
    std::map<std::string, std::string> environment;  // added to the fixed child environment
    // The program is a door talking to a caller: its CP437 bytes are shown as an ANSI-BBS terminal
    // shows them (each byte its PC glyph, and a cleared screen homes the cursor).
    bool callerTerminal = false;
    // The caller is on a telnet connection instead of the terminal: the program inherits its end
    // of a socket pair as this descriptor (as a BBS hands over a caller's socket), and the test
    // speaks telnet on the other end. The terminal stays the program's standard input and output.
    int telnetSocketFd = -1;
    // The caller is on a TCP connection that the program opens to this listening socket, as a BBS
    // that waits for its door to connect: the session takes the connection when it comes, and the
    // test passes the caller's bytes on it as they are (the BBS speaks telnet with the caller). The
    // terminal stays the program's standard input and output. The socket stays the test's.
    int connectListenerFd = -1;
};

class PtySession {
  public:
    explicit PtySession(const PtyOptions& options);
    // Kills the program if it still runs.
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Bytes as a terminal sends them for keys: "\r" for Enter, "\x1b[A" for Up. On a telnet
    // connection they are sent as telnet data (a 0xFF doubled).
    void Send(std::string_view keys);
    // On a telnet connection: bytes sent as they stand (negotiation), and the caller hanging up (on
    // a connection the program opened: the BBS closing it).
    void SendRaw(std::string_view bytes);
    void CloseCallerConnection();
    // Whether the program has connected to the listening socket (taken by the last read).
    bool CallerConnected() const { return socket_ >= 0; }
    void Signal(int signal);
    // Reads what the program wrote so far without waiting: keeps its output flowing while the test
    // waits on another program.
    void ReadPending();

    // Reads the program's output until the text stands on the screen.
    ::testing::AssertionResult WaitForText(std::string_view text,
                                           std::chrono::milliseconds deadline = kDeadline);
    // Reads the program's output until the condition holds for the screen.
    ::testing::AssertionResult WaitUntil(const std::function<bool(const VtermScreen&)>& condition,
                                         std::string_view what,
                                         std::chrono::milliseconds deadline = kDeadline);
    // Reads the program's output until it has ended; a program that outlives the deadline is killed.
    ::testing::AssertionResult WaitForExit(std::chrono::milliseconds deadline = kDeadline);

    bool Running() const { return !status_.has_value(); }
    // The exit code of the ended program; the negative signal number when a signal killed it.
    static constexpr int kStillRunning = -1000;
    int ExitCode() const;
    pid_t Pid() const { return pid_; }
    const VtermScreen& Screen() const { return screen_; }
    // Every byte the program wrote to the caller: to the terminal, or the data of the telnet
    // connection, or the bytes of the connection the program opened.
    const std::string& Transcript() const { return transcript_; }
    // The telnet connection as the caller's side read it: every byte, and the commands apart.
    const std::string& TelnetWire() const { return telnetWire_; }
    const testing::TelnetPeer& Telnet() const { return telnet_; }
    // What the program wrote to the terminal while the caller was on a socket.
    const std::string& TerminalOutput() const { return terminalOutput_; }

    // The terminal's settings (termios) equal those it had before the program started.
    ::testing::AssertionResult SettingsRestored() const;

  private:
    // Waits for output or the program's end until the time; false when the time has passed.
    bool Pump(std::chrono::steady_clock::time_point until);
    void ReadAvailable();
    // Takes the program's connection to the listening socket when it has come.
    void TakeConnection();
    // Bytes for the caller's screen.
    void Show(std::string_view bytes);
    void Reap();
    std::string Describe() const;

    VtermScreen screen_;
    bool callerTerminal_ = false;
    // Writes the bytes to the caller's end, keeping the program's output flowing meanwhile.
    void WriteToCaller(std::string_view bytes);

    int master_ = -1;
    bool telnetCaller_ = false;
    int listener_ = -1;          // the socket the program connects to; not owned
    bool socketCaller_ = false;  // the caller is on socket_, not on the terminal
    int socket_ = -1;            // the caller's end of a telnet connection or of the program's own
    testing::TelnetPeer telnet_;
    std::string telnetWire_;
    std::string terminalOutput_;
    int slave_ = -1;  // held open, so the terminal and its settings outlive the program
    int pidfd_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
    termios initialSettings_{};
    std::string transcript_;
};

}  // namespace dh3::e2e
