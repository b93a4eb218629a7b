#include "door/door_exit.h"

#include <cstdio>
#include <new>

#include "door/com_port.h"
#include "door/door_session.h"
#include "door/visit_log.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"

namespace dh3 {

const char* EndReasonName(EndReason reason) {
    switch (reason) {
        case EndReason::kQuit: return "quit";
        case EndReason::kKilled: return "killed";
        case EndReason::kRefused: return "refused";
        case EndReason::kNoAnsi: return "no-ansi";
        case EndReason::kTimeLimit: return "time-limit";
        case EndReason::kCarrierLost: return "carrier-lost";
        case EndReason::kError: return "error";
        case EndReason::kSysop: return "sysop";
        case EndReason::kNone: break;
    }
    return "sysop";
}

void EndVisit(EndReason reason) {
    Door().Ending = reason;
    EndProgram(0);
}

void EndVisitBySysop() { EndVisit(EndReason::kSysop); }

void DoorDeinit() {
    DoorSession& door = Door();
    if (door.LocalMode || !door.CallerLine) return;
    ComFlushOutput();
    Console().Screen.Write("De-Initializing Fossil Driver.\r\n");
    ComClose();
}

void DoorExitHandler() {
    DoorSession& door = Door();
    Delay(2000);
    DoorDeinit();
    if (door.FortyThreeLine && door.TwentyFiveExit) {
        Console().Screen.SetRows(25);
        door.ScreenRows = 25;
    }
}

int RunDoorProgram(const std::function<void()>& body) {
    InstallSignalHandlers();
    int code = 0;
    std::string errorMessage;
    try {
        body();
    } catch (const ProgramExit& exit) {
        code = exit.code;
    } catch (const RunTimeError& error) {
        Door().Ending = EndReason::kError;
        errorMessage = error.what();
        code = error.Code();
    } catch (const std::bad_alloc&) {
        // Not enough memory: the sysop is told, the caller is not, and nothing is saved.
        Door().Ending = EndReason::kError;
        errorMessage = "\a\aSorry, not enough memory! Program requires at least 256K";
    }
    if (!errorMessage.empty()) LocalNotice(errorMessage);
    try {
        DoorExitHandler();
        LogVisitEnd();
    } catch (...) {
        // The line is gone or the disk failed while ending: the program ends all the same.
    }
    bool shownOnTerminal = Console().Presenter != nullptr;
    DetachLocalTerminal();
    if (!errorMessage.empty() && shownOnTerminal) std::fprintf(stderr, "%s\n", errorMessage.c_str());
    return code;
}

}  // namespace dh3
