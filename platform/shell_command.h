#pragma once
// Running the command interpreter for the sysop: the terminal handed over in its normal mode and
// taken back afterwards, and a program run to its end.

#include <string>

namespace dh3 {

// COMSPEC, else SHELL, else /bin/sh (an empty variable counts as unset).
std::string CommandInterpreter();

// The sysop sits at a terminal: the local screen is shown on standard output and the sysop's keys
// come from standard input. In a stdio visit those belong to the caller and there is none.
bool SysopHasTerminal();
// Hands the terminal over in its normal mode, the local picture left above the cursor.
void LeaveSysopTerminal();
// Takes the terminal back: raw mode, and the whole local screen drawn anew over what was left.
void ReturnToSysopTerminal();

// The sysop's shell: on the sysop's terminal when there is one (handed over in its normal mode
// and taken back), otherwise where it can take nothing from the caller. Returns at its end.
void RunSysopShell();

// Runs the program with no arguments and waits for its end; one that cannot be started ends at
// once. Not on the sysop's terminal, it reads nothing and writes its output nowhere, so it cannot
// take the caller's keys or write onto the caller's line.
void RunAndWait(const std::string& program, bool onSysopTerminal);

}  // namespace dh3
