#include "door/door_startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/text_helpers.h"
#include "door/caller_line.h"
#include "door/carrier.h"
#include "door/com_port.h"
#include "door/connect_permission.h"
#include "door/door_arguments.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/drop_file.h"
#include "door/help_window.h"
#include "door/node_config.h"
#include "door/sysop_monitor.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "door/visit_log.h"
#include "platform/connect_line.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/serial_line.h"
#include "platform/signals.h"
#include "platform/utf8_line.h"

namespace dh3 {
namespace {

// A pause ends at once when the caller is gone, or in a local visit when the sysop's keyboard has
// closed.
std::vector<int> PauseWatchedDescriptors() {
    const Line* line = Door().CallerLine.get();
    return {line != nullptr ? line->WaitFd() : -1};
}
bool PauseCutShort() {
    DoorSession& door = Door();
    if (door.LocalMode) {
        LocalKeyboard& keyboard = Console().Keyboard;
        keyboard.KeyPressed();  // looks for the end of the sysop's input
        return !keyboard.HasSource() || keyboard.AtEnd();
    }
    if (!door.CallerLine) return false;
    door.CallerLine->TakeArrivals();
    return door.CallerLine->CarrierLost();
}

void FlushAndPresent() {
    if (Door().CallerLine) Door().CallerLine->Flush();
    PresentConsole();
}

// Why the caller's serial port did not open; a line that is no serial port answered nothing.
int SerialOpenErrorOf(const Line& line) {
    const auto* serial = dynamic_cast<const SerialLine*>(&line);
    return serial != nullptr ? serial->OpenError() : kSerialNoDevice;
}

// A drop file that puts the caller at the BBS's own keyboard: the visit is local, on the terminal of
// standard input and output, as with /L. Without a terminal there nobody could play it.
void TakeTheSysopsTerminalOrEnd(int node, bool alreadyAttached) {
    DoorSession& door = Door();
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        const std::string reason = std::strerror(errno);
        LocalNotice("The drop file puts the caller at this computer's keyboard, but standard input and");
        LocalNotice("output are no terminal to play on: the visit ends.");
        LogVisitError(node, "no-terminal", reason);
        EndVisit(EndReason::kSysop);
    }
    if (!alreadyAttached) door.AttachSysopTerminal();
    door.AnsiMode = true;  // the local screen shows ANSI, as in every local visit
}

bool OpenCallerLine(const LineChoice& choice) {
    DoorSession& door = Door();
    door.CallerLineChoice = choice;
    door.CallerLine = door.OpenCallerLine(choice);
    if (!door.CallerLine || !ComOpen()) return false;
    if (door.Charset == CallerCharset::kUtf8)
        door.CallerLine = std::make_unique<Utf8Line>(std::move(door.CallerLine));
    return true;
}

// Why the connection of --connect was not made; a line that is no connection answered nothing.
std::string ConnectProblemOf(const Line* line) {
    const auto* connection = dynamic_cast<const ConnectLine*>(line);
    return connection != nullptr ? connection->OpenProblem() : "the connection was not made";
}

// The BBS that was to wait for the door's connection is not there (any more): the caller is gone
// as surely as with a dropped connection, and the visit ends as a hang-up.
[[noreturn]] void EndForNoConnection(int node, const LineChoice& choice) {
    const std::string why = choice.Address.Text() + ": " + ConnectProblemOf(Door().CallerLine.get());
    LogVisitError(node, "connect-failed", why);
    EndVisitAsHangUp({"No connection to the BBS at " + why, "", "Returning to BBS!"},
                     EndReason::kCarrierLost);
}

// The address of --connect, when the node configuration lets the door connect there; otherwise the
// door ends with the reason before it reads the drop file.
TcpAddress ConnectAddressOrEnd(const std::string& target, const std::string& configName, int node) {
    const ConnectVerdict verdict = JudgeConnectTarget(target, Door().ConnectAllowed, configName);
    if (verdict.Address) return *verdict.Address;
    LogVisitError(node, "connect-not-allowed", verdict.Refusal);
    Console().Screen.ClearScreen();
    LocalNotice(verdict.Refusal);
    EndVisit(EndReason::kSysop);
}

[[noreturn]] void EndForNoLine(int node, const std::string& why) {
    LogVisitError(node, "no-line", why);
    Console().Screen.ClearScreen();
    LocalNotice("Fossil Driver Not Installed.  Aborting Program!");
    LocalNotice("(" + why + ")");
    EndVisit(EndReason::kSysop);
}

// A drop file that says how the caller is connected may put him on standard input and output (a
// handle of -1, a handle that names no descriptor, or a rate without a line). Standard input that
// cannot carry a caller (/dev/null, a file) would lose him at the first byte, so the visit ends here
// with the reason.
void CheckTheDropFilesStandardLine(const DropFileConnection& connection, int node) {
    const std::string handle =
        connection.UnusableHandle
            ? "the drop file's handle " + *connection.UnusableHandle + " names no descriptor"
            : "";
    if (StandardInputCanCarryACaller()) {
        if (!handle.empty())
            LogVisitWarning(node, "no-socket", handle + ": the caller is on standard input and output");
        return;
    }
    EndForNoLine(node, (handle.empty() ? "" : handle + ", and ") +
                           "standard input and output cannot carry the caller's line");
}

// Opens the caller's line of the choice; a line that will not open ends the visit with the reason
// on the sysop's screen. A drop file may name a socket the door did not get (a BBS that runs its
// doors on standard input and output and writes its own socket's number all the same): the caller
// is then on standard input and output, when they can carry one.
void OpenCallerLineOrEnd(const LineChoice choice, int node) {
    DoorSession& door = Door();
    if (choice.Kind == LineKind::kStdio && door.Connection)
        CheckTheDropFilesStandardLine(*door.Connection, node);
    if (OpenCallerLine(choice)) return;
    if (choice.Kind == LineKind::kTelnetSocket && StandardInputCanCarryACaller()) {
        LogVisitWarning(node, "no-socket",
                        "descriptor " + std::to_string(choice.SocketFd) +
                            " is no connected socket: the caller is on standard input and output");
        if (OpenCallerLine(LineChoice{LineKind::kStdio})) return;
    }
    if (choice.Kind == LineKind::kConnect) EndForNoConnection(node, choice);
    if (choice.Kind == LineKind::kSerial) {
        const int code = door.CallerLine ? SerialOpenErrorOf(*door.CallerLine) : kSerialNoDevice;
        const std::string message = "com_install error: code = " + std::to_string(code);
        LogVisitError(node, "serial-port", message);
        LocalNotice(message);
        EndVisit(EndReason::kSysop);
    }
    EndForNoLine(node,
                 choice.Kind == LineKind::kTelnetSocket
                     ? "the drop file's socket " + std::to_string(choice.SocketFd) + " is no connected socket"
                     : "standard input and output cannot carry the caller's line");
}

void SetLocalWindow() {
    TextScreen& screen = Console().Screen;
    screen.SetWindow(1, 1, TextScreen::kColumns, Door().ScreenRows - 1);
}

}  // namespace

std::string LocalReadLine(int maxLength) {
    LocalConsole& local = Console();
    std::string line;
    for (;;) {
        while (!local.Keyboard.KeyPressed()) {
            if (local.Keyboard.AtEnd() || TerminationRequested()) EndVisitBySysop();
            WaitForInput(1000);
        }
        std::uint8_t key = local.Keyboard.ReadKey();
        if (key == 0) {
            local.Keyboard.ReadKey();  // an extended key: nothing to type
            continue;
        }
        if (key == 13) break;
        if (key == 8) {
            if (!line.empty()) {
                line.pop_back();
                local.Screen.Write("\b \b");
            }
            continue;
        }
        if (key < 32 || static_cast<int>(line.size()) >= maxLength) continue;
        line += static_cast<char>(key);
        local.Screen.WriteChar(key);
    }
    local.Screen.Write("\r\n");
    return line;
}

void DoorInit(const std::string& configName, const DoorArguments& arguments) {
    DoorSession& door = Door();
    const std::string& firstArgument = arguments.First;
    const std::string upper = UpperCase(firstArgument);
    const bool localVisit = IsLocalVisitSwitch(firstArgument);
    door.VisitNode = NodeOfArguments(firstArgument, arguments.Second);
    // The sysop's terminal, where standard input and output are not the caller's line.
    bool sysopTerminalAttached = localVisit || IsHelpWindowSwitch(firstArgument);
    if (sysopTerminalAttached) door.AttachSysopTerminal();
    SetBeforeWaitHook(FlushAndPresent);
    SetPauseWatch(PauseWatchedDescriptors, PauseCutShort);

    TextScreen& screen = Console().Screen;
    screen.SetRows(25);
    door.ScreenRows = 25;
    screen.ClearScreen();
    SetLocalWindow();
    door.PendingKey = 0;
    door.StackBuffer.clear();
    door.NodeNumber = 0;
    door.Title = kInitialTitle;
    door.StatusRedraw = true;
    door.FilterOn = false;
    door.FilterShown = false;

    ReadNodeConfig(configName);
    if (!arguments.ConnectTarget.empty())
        door.ConnectAddress = ConnectAddressOrEnd(arguments.ConnectTarget, configName, door.VisitNode);
    // The door's own serial driver leaves standard input and output to the sysop's terminal.
    if (door.InternalComm && !sysopTerminalAttached) {
        door.AttachSysopTerminal();
        sysopTerminalAttached = true;
    }
    if (door.FortyThreeLine) {
        door.ScreenRows = LocalDisplayRowsFor43Line();
        screen.SetRows(door.ScreenRows);
    }

    screen.ClearScreen();
    SetLocalWindow();
    if (door.LocalColor) {
        screen.SetTextColor(door.DefaultForeground);
        screen.SetTextBackground(door.DefaultBackground);
    }

    if (IsHelpWindowSwitch(firstArgument)) {
        ShowCommandLineHelp();
        EndVisit(EndReason::kSysop);
    }

    door.StartTime = CurrentClock().Now();

    if (localVisit) {
        door.LocalMode = true;
        screen.ClearScreen();
        LocalNotice("Local mode operation enabled.");
        LocalNotice("");
        if (upper == "/L") {
            LocalNotice("Please enter your first name:");
            screen.Write(">");
            door.FirstName = ProperCase(LocalReadLine(30));
            LocalNotice("Please enter your last name:");
            screen.Write(">");
            door.LastName = ProperCase(LocalReadLine(30));
        } else {
            door.FirstName = door.SysopFirst;
            door.LastName = door.SysopLast;
            LocalNotice("Sysop Fast-Logon. Assuming user name of : " + door.FirstName + " " + door.LastName);
        }
        door.AnsiMode = true;
        door.TimeLeft = 120;
        door.SecurityLevel = 255;
    } else if (upper != "/M") {
        ReadDropFile(firstArgument);
        if (door.TimeLeft > door.MaxTime) door.TimeLeft = door.MaxTime;
        // The command line's connection is where the caller is, whatever the drop file says.
        if (door.ConnectAddress) door.LocalMode = false;
        if (door.LocalMode) {
            TakeTheSysopsTerminalOrEnd(door.VisitNode, sysopTerminalAttached);
            sysopTerminalAttached = true;
        }
    }

    door.ColorEnabled = door.AnsiMode;

    door.CallerLineChoice = ChooseCallerLine(door);
    const LineKind lineKind = door.CallerLineChoice.Kind;
    // On a line other than standard input and output, the terminal there is the sysop's.
    const bool lineElsewhere = lineKind == LineKind::kSerial || lineKind == LineKind::kConnect;
    if (lineElsewhere && !sysopTerminalAttached) door.AttachSysopTerminal();
    if (lineKind != LineKind::kLocal) {
        OpenCallerLineOrEnd(door.CallerLineChoice, door.VisitNode);
        screen.ClearScreen();
        if (lineKind != LineKind::kSerial) screen.Write("Fossil Initialized, Setting Baud Rate.\r\n");
        if (door.Locked != 0) {
            screen.Write("Setting Locked Baud Rate To: " + std::to_string(door.Locked) + "\r\n");
            ComSetBaud(door.Locked);
        } else {
            ComSetBaud(door.BaudRate);
        }
    }

    door.CurrentForeground = door.DefaultForeground;
    door.CurrentBackground = door.DefaultBackground;
    DoorSetColor(door.DefaultForeground);
    DoorSetBackground(door.DefaultBackground);

    door.LineCount = 1;
    door.TimeAdjust = 0;
    door.TimeWarnMinutes = 2;
    Console().Keyboard.Clear();
    door.FirstName = ProperCase(door.FirstName);
    door.LastName = ProperCase(door.LastName);
    door.StackingOn = true;
    LogVisitStart(door.VisitNode);
    OfferSysopMonitor(door.VisitNode);
}

}  // namespace dh3
