#pragma once
// The ways dh3init runs; each returns the program's exit code.

namespace dh3 {

// The setup dialogue for every node, then a fresh game.
int RunSetupProgram();
int RunNewGame();
int RunDrawMap();

}  // namespace dh3
