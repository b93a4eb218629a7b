#pragma once
// The ways dh3init runs; each returns the program's exit code.

namespace dh3 {

int RunSetupDialogue();
int RunNewGame();
int RunDrawMap();

}  // namespace dh3
