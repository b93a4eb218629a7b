#include "door/door_startup.h"

#include <memory>

#include "common/text_helpers.h"
#include "door/com_port.h"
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
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/serial_line.h"
#include "platform/signals.h"

namespace dh3 {
namespace {

bool IsLocalVisitSwitch(const std::string& upper) {
    return upper == "/L" || upper == "/S";
}
bool IsHelpSwitch(const std::string& argument) {
    return argument == "?" || argument == "/?";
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

void DoorInit(const std::string& configName, const std::string& firstArgument,
              const std::string& secondArgument) {
    DoorSession& door = Door();
    const std::string upper = UpperCase(firstArgument);
    const bool localVisit = IsLocalVisitSwitch(upper);
    door.VisitNode = NodeOfArguments(firstArgument, secondArgument);
    if (localVisit || IsHelpSwitch(firstArgument)) door.AttachSysopTerminal();
    SetBeforeWaitHook(FlushAndPresent);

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
    // The door's own serial driver leaves standard input and output to the sysop's terminal.
    if (door.InternalComm && !localVisit && !IsHelpSwitch(firstArgument)) door.AttachSysopTerminal();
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

    if (IsHelpSwitch(firstArgument)) {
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
    }

    door.ColorEnabled = door.AnsiMode;

    if (!door.LocalMode) {
        door.CallerLine = door.OpenCallerLine();
        if (!ComOpen()) {
            if (door.InternalComm) {
                const std::string message =
                    "com_install error: code = " + std::to_string(SerialOpenErrorOf(*door.CallerLine));
                LogVisitError(door.VisitNode, "serial-port", message);
                LocalNotice(message);
                EndVisit(EndReason::kSysop);
            }
            LogVisitError(door.VisitNode, "no-line",
                          "standard input and output cannot carry the caller's line");
            screen.ClearScreen();
            LocalNotice("Fossil Driver Not Installed.  Aborting Program!");
            LocalNotice("(standard input and output cannot carry the caller's line)");
            EndVisit(EndReason::kSysop);
        }
        screen.ClearScreen();
        if (!door.InternalComm) screen.Write("Fossil Initialized, Setting Baud Rate.\r\n");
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
