#pragma once
// The door's start: configuration, the door's own switches, the caller from the drop file or the
// local keyboard, the line, the colours.

#include <string>

#include "door/door_arguments.h"

namespace dh3 {

// Called once, before any other door operation, with the configuration file's name and the
// program's command line.
void DoorInit(const std::string& configName, const DoorArguments& arguments);

// Reads a line typed on the local keyboard, echoed on the local screen (at most maxLength).
std::string LocalReadLine(int maxLength);

}  // namespace dh3
