#pragma once
// The sysop's shell (Alt-D): the command interpreter runs on the sysop's terminal while the caller
// waits; the door carries on when it ends.

namespace dh3 {

void SysopShell();

}  // namespace dh3
