#pragma once
// The door's command line: the node number the BBS passes, or one of the door's own switches
// (/L local visit, /S sysop fast-logon, /M no drop file, ? and /? help), optionally followed by the
// node whose configuration the switch uses.

#include <string>

namespace dh3 {

// Printed on standard error when the door is started without an argument.
inline constexpr const char* kDoorUsage =
    "usage: dh3 <node> | dh3 /L [node] | dh3 /S [node] | dh3 ? [node] | dh3 --monitor [node]   (a switch "
    "alone reads DH31.CFG)";

// /L, /S, /M in either case, ? and /?.
bool IsDoorSwitch(const std::string& argument);

// The node a visit runs on: after a switch the number that follows it (1 when none does), else
// the first argument's number.
int NodeOfArguments(const std::string& firstArgument, const std::string& secondArgument);

// The node's part of the configuration file's name DH3<node>.CFG: after a switch the argument
// that follows it ("1" when none does), else the first argument as given.
std::string NodeNameOfArguments(const std::string& firstArgument, const std::string& secondArgument);

}  // namespace dh3
