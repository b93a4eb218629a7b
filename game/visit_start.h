#pragma once
// The start of a visit, from the node's configuration to the caller's first command.

#include <string>

namespace dh3 {

// The node configuration file for the first command-line argument: DH31.CFG for /L, else
// DH3 + the argument + .CFG.
std::string NodeConfigName(const std::string& firstArgument);

// Runs a whole visit; it ends the program through the door layer, never by returning normally.
void RunVisit(const std::string& firstArgument);

}  // namespace dh3
