#include "game/game_access_check.h"

#include <syslog.h>

#include <cstdio>
#include <string>

#include "common/game_directory_access.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/terminal_output.h"
#include "door/visit_log.h"
#include "game/screen_helpers.h"

namespace dh3 {

void CloseUnlessGameWritable() {
    const std::optional<AccessProblem> problem = FindAccessProblem({kVisitLogName, "HANG.TXT"});
    if (!problem) return;
    const std::string what = AccessProblemText(*problem);
    const std::string mend = AccessMendCommand(*problem);
    // Standard error reaches the sysop who starts the door by hand; the log (or, when the log is
    // what cannot be written, the system's log) reaches the one who reads it later.
    std::fprintf(stderr, "dh3: %s: the game is closed until it is mended with: %s\n", what.c_str(),
                 mend.c_str());
    if (!LogVisitError(Door().LoggedNode, "no-access", what + "; mend: " + mend)) {
        ::openlog("dh3", LOG_PID, LOG_USER);
        ::syslog(LOG_ERR, "%s: the game is closed until it is mended with: %s", what.c_str(), mend.c_str());
        ::closelog();
    }
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("Dustharrow ]I[ is closed for maintenance.  Please call again later.");
    EndVisit(EndReason::kError);
}

}  // namespace dh3
