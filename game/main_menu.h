#pragma once
// The command loop of a visit: one key per command, until the caller quits.

namespace dh3 {

[[noreturn]] void MainMenu();
void ShowMainScreen();
// Saves the player and the map and ends the visit.
[[noreturn]] void QuitGame();

}  // namespace dh3
