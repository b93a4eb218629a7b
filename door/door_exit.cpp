/*
 * Names the end reasons, ends the program for a reason, and wraps a program's body so that its end
 * runs the same closing steps. EndVisit stores the reason in the session before EndProgram. The
 * steps passed to RunProgram pause, close the caller's line, withdraw the sysop monitor and write
 * the visit's end to the log.
 */
#include "door/door_exit.h"

#include <new>

#include "door/carrier.h"
#include "door/com_port.h"
#include "door/door_session.h"
#include "door/sysop_monitor.h"
#include "door/visit_log.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/program_run.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"

namespace dh3 {

const char* EndReasonName(EndReason reason) {
    switch (reason) {
        case EndReason::kQuit:
            return "quit";
        case EndReason::kKilled:
            return "killed";
        case EndReason::kRefused:
            return "refused";
        case EndReason::kNoAnsi:
            return "no-ansi";
        case EndReason::kTimeLimit:
            return "time-limit";
        case EndReason::kCarrierLost:
            return "carrier-lost";
        case EndReason::kInactive:
            return "inactive";
        case EndReason::kError:
            return "error";
        case EndReason::kSysop:
            return "sysop";
        case EndReason::kNone:
            break;
    }
    return "sysop";
}

void EndVisit(EndReason reason) {
    // The reason is stored before EndProgram so that the closing steps, which run afterwards, can
    // read it.
    Door().Ending = reason;
    EndProgram(0);
}

void EndVisitBySysop() {
    EndVisit(EndReason::kSysop);
}

void DoorDeinit() {
    DoorSession& door = Door();
    // A local visit, or a session whose line was never made, has nothing to hand back.
    if (door.LocalMode || !door.CallerLine) return;
    // Output is drained before the close so the last screens reach the caller.
    ComFlushOutput();
    if (door.CallerLineChoice.Kind != LineKind::kSerial) {
        Console().Screen.Write("De-Initializing Fossil Driver.\r\n");
    }
    ComClose();
}

void DoorExitHandler() {
    DoorSession& door = Door();
    // There is a two-second pause before the line is closed. A 43-line screen goes back to 25 rows
    // only when TwentyFiveExit asks for it.
    Delay(2000);
    DoorDeinit();
    if (door.FortyThreeLine && door.TwentyFiveExit) {
        Console().Screen.SetRows(25);
        door.ScreenRows = 25;
    }
}

int RunDoorProgram(const std::function<void()>& body) {
    auto recordingErrors = [&body] {
        try {
            body();
        } catch (const RunTimeError&) {
            Door().Ending = EndReason::kError;
            // The visit is marked as an error, then the exception is rethrown for RunProgram to
            // handle.
            throw;
        } catch (const std::bad_alloc&) {
            Door().Ending = EndReason::kError;
            throw;
        } catch (const LockNotGranted& notGranted) {
            // A lock the game did not wait for itself: a hang-up during the wait ends the visit as
            // a hang-up; a record that stayed locked ends it with its line in the log.
            if (notGranted.Interrupted()) CheckCarrier();
            LogVisitError(Door().LoggedNode, "lock-timeout", notGranted.Detail());
            EndVisit(EndReason::kError);
        } catch (const std::exception&) {
            // Anything else the program did not foresee ends the visit as a run-time error does.
            Door().Ending = EndReason::kError;
            throw;
        }
    };
    return RunProgram(recordingErrors, [] {
        DoorExitHandler();
        WithdrawSysopMonitor();
        LogVisitEnd();
    });
}

}  // namespace dh3
