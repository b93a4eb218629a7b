#pragma once
// Puts a terminal into raw mode (every key at once, no echo, no signals from keys) and puts it back
// as it was on every way out of the program.

namespace dh3 {

// Raw mode on the descriptor when it is a terminal; false otherwise. With rawOutput the bytes
// written go out unchanged too (no LF to CR LF), as a caller's line needs.
bool EnterRawMode(int fd, bool rawOutput = false);
// Puts back the settings saved by EnterRawMode; harmless when there are none.
void RestoreTerminalMode();

}  // namespace dh3
