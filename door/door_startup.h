#pragma once
// The door's start: configuration, the door's own switches, the caller from the drop file or the
// local keyboard, the line, the colours.

#include <string>

namespace dh3 {

// Called once, before any other door operation, with the configuration file's name and the
// program's first command-line argument (and the second: the node after a switch).
void DoorInit(const std::string& configName, const std::string& firstArgument,
              const std::string& secondArgument = "");

// Reads a line typed on the local keyboard, echoed on the local screen (at most maxLength).
std::string LocalReadLine(int maxLength);

}  // namespace dh3
