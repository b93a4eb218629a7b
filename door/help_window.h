#pragma once
// The door's help window for the sysop ("?" or "/?" on the command line).

namespace dh3 {

void ShowCommandLineHelp();

}  // namespace dh3
