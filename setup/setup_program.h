#pragma once
// dh3init's main body without questions about where it runs: the start-up line, the setup
// dialogue for every node, and a fresh game.

namespace dh3 {

// Clears the screen, shows the start-up line and pauses a second.
void ShowLoading();

// Everything dh3init does after its terminal is attached; the program's end comes by returning
// or by a ProgramExit (Escape, no MAP.ASC, a key during the map building).
void RunSetupSteps();

}  // namespace dh3
