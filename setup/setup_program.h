#pragma once
// dh3init's main body without questions about where it runs: the start-up line, the setup
// dialogue for every node, and a fresh game (in a game with players only when the sysop asks).

namespace dh3 {

// Clears the screen, shows the start-up line and pauses a second.
void ShowLoading();

// Everything dh3init does after its terminal is attached; the program's end comes by returning
// or by a ProgramExit (Escape, no MAP.ASC, a key during the map building). askOwner: ask which
// user the BBS runs its doors as, and give that user the game directory at the end.
void RunSetupSteps(bool askOwner = false);

}  // namespace dh3
