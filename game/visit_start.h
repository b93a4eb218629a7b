#pragma once
// The start of a visit, from the node's configuration to the caller's first command.

#include <string>

#include "door/door_arguments.h"

namespace dh3 {

// The node configuration file for the command line: DH3 + the node number the BBS passes + .CFG;
// a door switch (/L, /S, /M, ?) reads DH31.CFG, or the configuration of the node that follows it
// ("/S 2" reads DH32.CFG).
std::string NodeConfigName(const std::string& firstArgument, const std::string& secondArgument = "");

// Runs a whole visit; it ends the program through the door layer, never by returning normally.
void RunVisit(const DoorArguments& arguments);

}  // namespace dh3
