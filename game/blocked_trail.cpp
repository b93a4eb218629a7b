/*
 * Catches the LockNotGranted an action throws and turns it into the blocked-trail line and a
 * logged lock-timeout. RunUnlessBlocked lets the visit go on afterwards; EndVisitForLock ends it
 * with an error.
 */
#include "game/blocked_trail.h"

#include "door/carrier.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/terminal_output.h"
#include "door/visit_log.h"
#include "game/screen_helpers.h"

namespace dh3 {
namespace {

void TellBlocked(const LockNotGranted& notGranted) {
    // A wait ended by a hang-up (or the sysop) ends the visit here.
    if (notGranted.Interrupted()) CheckCarrier();
    // The lock's detail is logged under the logged node, after CheckCarrier has dealt with any
    // hang-up.
    LogVisitError(Door().LoggedNode, "lock-timeout", notGranted.Detail());
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("The trail is blocked right now, partner.  Try again in a moment.");
}

}  // namespace

bool RunUnlessBlocked(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const LockNotGranted& notGranted) {
        TellBlocked(notGranted);
        return false;
    }
}

void EndVisitForLock(const LockNotGranted& notGranted) {
    TellBlocked(notGranted);
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning To BBS, Please Wait!");
    EndVisit(EndReason::kError);
}

}  // namespace dh3
