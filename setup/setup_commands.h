#pragma once
// The ways dh3init runs; each returns the program's exit code.

namespace dh3 {

// The setup dialogue for every node, then a fresh game (in a game with players only when asked).
int RunSetupProgram();
// A fresh game without questions; a game with players only with deletePlayers (--yes), else
// exit code 1 with a message on standard error.
int RunNewGame(bool deletePlayers);
int RunDrawMap();

}  // namespace dh3
