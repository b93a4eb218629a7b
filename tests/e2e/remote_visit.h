#pragma once
// The steps of a remote visit of dh3 that several end-to-end tests share: node 1 configured for a
// DOOR.SYS caller, the caller's drop file, the door's command with the caller on a terminal, and
// the keys of a new caller up to the main menu.

#include <regex>
#include <string>
#include <string_view>

#include "tests/e2e/game_directory.h"
#include "tests/e2e/pty_session.h"

namespace dh3::e2e {

// Node 1 reads DOOR.SYS (as door.sys: the name differs only in case), 30 minutes at most.
extern const char* const kRemoteNodeConfig;

// Who DOOR.SYS names, on which node, with how much time.
struct DoorSysCaller {
    std::string graphics = "GR";
    std::string name = "Calamity Jane";
    int node = 3;
    int secondsLeft = 2712;
    int minutesLeft = 45;
};

// DOOR.SYS as Synchronet writes it for the caller.
std::string DoorSys(const DoorSysCaller& caller = {});

// A game ready for a remote visit on node 1: the local game, kRemoteNodeConfig and DOOR.SYS.
void PrepareRemoteGame(const GameDirectory& game);

// dh3 1 in the game directory, the caller's ANSI-BBS terminal on its standard input and output.
PtyOptions CallerCommand(const GameDirectory& game);

// The keys of a new caller, Jane, from the notice through the status screen to the main menu;
// `enter` is the caller terminal's Enter.
::testing::AssertionResult ReachMainMenu(PtySession& door, std::string_view enter = "\r");

// The line HANG.TXT gets when the caller hangs up: the name, the day, the date and the time of day.
std::regex HangUpLinePattern(const std::string& name);

}  // namespace dh3::e2e
