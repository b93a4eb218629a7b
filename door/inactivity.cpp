#include "door/inactivity.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "door/carrier.h"
#include "door/door_session.h"
#include "door/terminal_output.h"
#include "platform/clock.h"

namespace dh3 {
namespace {

constexpr std::int64_t kMinuteMs = 60 * 1000;

std::string MinutesText(int minutes) {
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// A minute before the end; with a limit of one minute, half-way.
std::int64_t WarningAfterMs(std::int64_t limitMs) {
    return std::max(limitMs - kMinuteMs, limitMs / 2);
}

}  // namespace

void NoteKeyPressed() {
    DoorSession& door = Door();
    door.LastKeyMs = CurrentClock().TimerMs();
    door.InactivityWarned = false;
}

void CheckInactivity() {
    DoorSession& door = Door();
    // The sysop playing at the console is never sent away.
    if (door.LocalMode || door.InactiveMinutes <= 0) return;
    const std::int64_t now = CurrentClock().TimerMs();
    if (door.LastKeyMs < 0) door.LastKeyMs = now;
    const std::int64_t idleMs = now - door.LastKeyMs;
    const std::int64_t limitMs = door.InactiveMinutes * kMinuteMs;
    if (idleMs >= limitMs) {
        // Written without counting lines, so no pause prompt can start inside the wait.
        DoorWrite("\r\nYou dozed off in the saddle.  Back to the BBS you go!\r\n");
        EndVisitAsHangUp({"No key for " + MinutesText(door.InactiveMinutes) + ": the caller was logged off.",
                          "", "Returning to BBS!"},
                         EndReason::kInactive);
    }
    if (!door.InactivityWarned && idleMs >= WarningAfterMs(limitMs)) {
        door.InactivityWarned = true;
        DoorWrite("\a\r\nWake up, partner!  Press a key soon or you ride back to the BBS.\r\n");
    }
}

}  // namespace dh3
