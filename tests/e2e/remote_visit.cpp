/*
 * Sets up a game directory as a BBS hands a door to a remote caller: the local game's files plus a
 * node configuration and a DOOR.SYS drop file. The door is then started on node 1, with its output
 * shown as a caller's terminal shows it. ReachMainMenu walks a new player to the main menu.
 */
#include "tests/e2e/remote_visit.h"

#include "tests/e2e/local_visit.h"

namespace dh3::e2e {

const char* const kRemoteNodeConfig =
    "BBSTYPE GAP\r\n"
    "BBSFILE door.sys\r\n"
    "STATUS ON\r\n"
    "MAXTIME 30\r\n";

// Builds the drop file from fixed lines, with the caller's node, name, time left and graphics
// setting in their places, and ends each line with CR LF.
std::string DoorSys(const DoorSysCaller& caller) {
    const std::string lines[] = {"COM1:",
                                 "38400",
                                 "8",
                                 std::to_string(caller.node),
                                 "38400",
                                 "Y",
                                 "Y",
                                 "Y",
                                 "Y",
                                 caller.name,
                                 "Deadwood, SD",
                                 "605-555-0142",
                                 "605-555-0142",
                                 "XYZZY",
                                 "50",
                                 "127",
                                 "05/01/26",
                                 std::to_string(caller.secondsLeft),
                                 std::to_string(caller.minutesLeft),
                                 caller.graphics,
                                 "24",
                                 "N"};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void PrepareRemoteGame(const GameDirectory& game) {
    PrepareLocalGame(game);  // the map and the title fixture
    game.Write("DH31.CFG", kRemoteNodeConfig);
    game.Write("DOOR.SYS", DoorSys());
}

PtyOptions CallerCommand(const GameDirectory& game) {
    PtyOptions options = DoorCommand(game, {"1"});
    options.callerTerminal = true;
    return options;
}

::testing::AssertionResult ReachMainMenu(PtySession& door, std::string_view enter) {
    // A failure on the way to the status screen is returned as it stands; otherwise a space leaves
    // that screen and the menu's prompt is awaited.
    if (auto found = NewPlayerToStatusScreen(door, "Jane", enter); !found) return found;
    door.Send(" ");
    return door.WaitForText("(?=Help)");
}

// Matches one log line: the name, then a full weekday and month name, a day, a four-digit year
// starting with 20, and a time ending in a.m. or p.m.
std::regex HangUpLinePattern(const std::string& name) {
    return std::regex(
        name +
        " Hung Up On (Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day "
        "(January|February|March|April|May|June|July|August|September|October|November|December) "
        "[1-9][0-9]?, 20[0-9][0-9] at ([1-9]|1[0-2]|0|  ?[1-9]):[0-5][0-9]:[0-5][0-9] [ap]\\.m\\.\n");
}

}  // namespace dh3::e2e
