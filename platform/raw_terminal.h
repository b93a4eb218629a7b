#pragma once
// Puts a terminal into raw mode (every key at once, no echo, no signals from keys) and puts it back
// as it was on every way out of the program.

namespace dh3 {

// Raw mode on the descriptor when it is a terminal; false otherwise.
bool EnterRawMode(int fd);
// Puts back the settings saved by EnterRawMode; harmless when there are none.
void RestoreTerminalMode();

}  // namespace dh3
