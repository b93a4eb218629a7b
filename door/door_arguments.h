#pragma once
// The door's command line: the node number the BBS passes, or one of the door's own switches
// (/L local visit, /S sysop fast-logon, /M no drop file, ? and /? help), optionally followed by the
// node whose configuration the switch uses; --connect HOST:PORT for a caller on a connection the
// door opens itself; --monitor and its node. --help, -h and --version are answered before the
// command line is read (platform/program_switches).

#include <string>
#include <vector>

namespace dh3 {

// Printed on standard output for --help, on standard error without an argument or with a switch the
// door does not know.
inline constexpr const char* kDoorUsage =
    "usage: dh3 <node> [--connect HOST:PORT]\n"
    "       dh3 /L [node] | /S [node] | /M [node] | ? [node]\n"
    "       dh3 --monitor [node]\n"
    "       dh3 --help | -h | --version\n"
    "\n"
    "  <node>               the caller of that node: DH3<node>.CFG and the drop file it names\n"
    "  --connect HOST:PORT  the caller's line is a TCP connection the door opens to HOST:PORT,\n"
    "                       plain bytes (the BBS speaks telnet with the caller); HOST is this\n"
    "                       computer's own (127.0.0.1, [::1], localhost) or an address that a\n"
    "                       CONNECTALLOW line of DH3<node>.CFG names\n"
    "  /L                   a local visit: the door asks for the player's name\n"
    "  /S                   the sysop's fast logon: a local visit as SYSOPFIRST SYSOPLAST\n"
    "  /M                   a visit without reading a drop file\n"
    "  ? or /?              the door's switches in a window on this terminal\n"
    "  --monitor [node]     the visits running here; with a node, watch and join that visit\n"
    "  --help, -h           this text\n"
    "  --version            the version\n"
    "A switch reads DH31.CFG unless a node follows it: dh3 /S 2 reads DH32.CFG.\n";

// What a visit is started with.
struct DoorArguments {
    std::string First{};          // the node the BBS passes, or /L, /S, /M, ? or /?
    std::string Second{};         // the node after a switch; empty when none follows
    std::string ConnectTarget{};  // HOST:PORT after --connect; empty without it
};

enum class DoorCommand {
    kNoArguments,  // started by hand without a node
    kVisit,        // a visit (or the help window of ?)
    kMonitor,      // dh3 --monitor
    kUsageError,   // a switch the door does not know, or --connect without its address or node
};

struct DoorCommandLine {
    DoorCommand Command = DoorCommand::kNoArguments;
    DoorArguments Visit;
    std::vector<std::string> MonitorArguments;  // what follows --monitor
    std::string Problem;                        // what is wrong with a kUsageError
};

// The arguments after the program's name.
DoorCommandLine ReadDoorCommandLine(const std::vector<std::string>& arguments);

// /L, /S, /M in either case, ? and /?.
bool IsDoorSwitch(const std::string& argument);
// /L and /S in either case: a visit at the sysop's keyboard.
bool IsLocalVisitSwitch(const std::string& argument);
// ? and /?: the help window.
bool IsHelpWindowSwitch(const std::string& argument);

// The node a visit runs on: after a switch the number that follows it (1 when none does), else
// the first argument's number.
int NodeOfArguments(const std::string& firstArgument, const std::string& secondArgument);

// The node's part of the configuration file's name DH3<node>.CFG: after a switch the argument
// that follows it ("1" when none does), else the first argument as given.
std::string NodeNameOfArguments(const std::string& firstArgument, const std::string& secondArgument);

}  // namespace dh3
