/*
 * Carries a caller from the door's start, through login and map loading, to the main menu. Callers
 * without ANSI are turned away, and the companion terminal is probed for only on remote calls.
 * Login and map loading sit inside a try that ends the visit when a lock is refused. A random
 * retreat square is set before the first area is entered, and a KilledElsewhere thrown from the
 * area or the menu ends the visit.
 */
#include "game/visit_start.h"

#include <algorithm>

#include "common/map_store.h"
#include "common/text_helpers.h"
#include "door/door_arguments.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/door_startup.h"
#include "door/terminal_output.h"
#include "door/visit_log.h"
#include "game/area_entry.h"
#include "game/blocked_trail.h"
#include "game/game_access_check.h"
#include "game/login.h"
#include "game/main_menu.h"
#include "game/own_player.h"
#include "game/screen_helpers.h"
#include "game/terminal_detect.h"
#include "game/visit_state.h"
#include "platform/delay.h"
#include "platform/random.h"

namespace dh3 {

std::string NodeConfigName(const std::string& firstArgument, const std::string& secondArgument) {
    return "DH3" + NodeNameOfArguments(firstArgument, secondArgument) + ".CFG";
}

void RunVisit(const DoorArguments& arguments) {
    DoorSession& door = Door();
    VisitState& visit = Visit();
    DoorInit(NodeConfigName(arguments.First, arguments.Second), arguments);
    door.Title = "Dustharrow ]I[ v.12 Beta";
    CloseUnlessGameWritable();

    // EndVisit does not return, so nothing below runs for a caller without ANSI.
    if (!door.AnsiMode) {
        LogVisitError(door.LoggedNode, "no-ansi", "the drop file gives the caller no ANSI terminal");
        DoorClearScreen();
        DoorNewLine();
        DoorWriteLn("Sorry, you must have ansi to play Dustharrow ]I[.");
        DoorNewLine();
        EndVisit(EndReason::kNoAnsi);
    }

    visit.TerminalDetected = false;
    // A local session skips the probe and is always reported as not detected.
    if (!door.LocalMode) visit.TerminalDetected = DetectTerminal();
    DoorClearScreen();
    DoorSetColor(12);
    if (visit.TerminalDetected) {
        DoorWriteLn("DH3-Term DETECTED!");
        DoorNewLine();
        DoorWriteLn("Initializing!");
    } else {
        DoorWriteLn("DH3-Term Not Detected!");
        DoorNewLine();
        DoorSetColor(15);
        DoorWriteLn("Download DH3-Term for instant screen displays, high resolution graphics,");
        DoorWriteLn("and much more!  If not available for download, ask your SysOp for");
        DoorWriteLn("a copy.");
    }
    DoorNewLine();
    PressAnyKey();

    DoorClearScreen();
    DoorShowFile("DH3.ANS");
    DoorNewLine();
    PressAnyKey();

    try {
        Login();

        DoorNewLine();
        DoorNewLine();
        Delay(2500);
        DoorSetColor(12);
        DoorWriteLn(CenterText("Reading Map File... Please Wait!"));
        InitMapStore();
        LoadMap();
        RefreshCurrentCell();
    } catch (const LockNotGranted& notGranted) {
        EndVisitForLock(notGranted);
    }

    Randomize();
    // The square a retreat from the first square leads to is drawn at random.
    int column = static_cast<int>(Round(Random() * 70));
    int row = static_cast<int>(Round(Random() * 23));
    visit.PreviousColumn = std::max(column, 1);
    visit.PreviousRow = std::clamp(row, 1, 22);

    try {
        RunUnlessBlocked(EnterArea);
        MainMenu();
    } catch (const KilledElsewhere&) {
        EndKilledElsewhere();
    }
}

}  // namespace dh3
