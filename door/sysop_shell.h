#pragma once
// The sysop's shell (Alt-D): the command interpreter runs on the sysop's terminal while the caller
// waits; the door carries on when it ends.

#include <string>

namespace dh3 {

void SysopShell();

// The command interpreter to run: COMSPEC, else SHELL, else /bin/sh (an empty variable counts as
// unset).
std::string CommandInterpreter();

}  // namespace dh3
