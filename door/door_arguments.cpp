#include "door/door_arguments.h"

#include <cstdlib>

#include "common/text_helpers.h"

namespace dh3 {
namespace {

constexpr std::string_view kConnectSwitch = "--connect";

DoorCommandLine Refused(std::string problem) {
    DoorCommandLine line;
    line.Command = DoorCommand::kUsageError;
    line.Problem = std::move(problem);
    return line;
}

// A switch the door does not know: anything that starts with "-", and a first argument that starts
// with "/" but is none of the door's switches (a node is a number).
bool IsUnknownSwitch(const std::string& argument, bool first) {
    if (argument.starts_with('-')) return true;
    return first && argument.starts_with('/') && !IsDoorSwitch(argument);
}

// The node (or the switch and its node) and --connect with its address, in any order.
DoorCommandLine ReadVisit(const std::vector<std::string>& arguments) {
    DoorCommandLine line;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == kConnectSwitch) {
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                return Refused("--connect needs the address and port: --connect HOST:PORT");
            line.Visit.ConnectTarget = arguments[++i];
        } else if (argument.starts_with(std::string(kConnectSwitch) + "=")) {
            line.Visit.ConnectTarget = argument.substr(kConnectSwitch.size() + 1);
        } else if (IsUnknownSwitch(argument, positional.empty())) {
            return Refused("unknown switch " + argument);
        } else {
            positional.push_back(argument);  // a third and more are passed over, as a BBS may add them
        }
    }
    if (positional.empty() || positional.front().empty()) {
        if (line.Visit.ConnectTarget.empty()) return DoorCommandLine{};  // as without an argument
        return Refused("--connect needs the node it serves: dh3 <node> --connect HOST:PORT");
    }
    line.Visit.First = positional.front();
    if (positional.size() > 1) line.Visit.Second = positional[1];
    const std::string& first = line.Visit.First;
    if (!line.Visit.ConnectTarget.empty() && (IsLocalVisitSwitch(first) || IsHelpWindowSwitch(first)))
        return Refused("--connect is for a caller's visit; " + line.Visit.First + " has no caller's line");
    line.Command = DoorCommand::kVisit;
    return line;
}

}  // namespace

DoorCommandLine ReadDoorCommandLine(const std::vector<std::string>& arguments) {
    DoorCommandLine line;
    if (arguments.empty()) return line;
    if (arguments.front() == "--monitor") {
        line.Command = DoorCommand::kMonitor;
        line.MonitorArguments.assign(arguments.begin() + 1, arguments.end());
        return line;
    }
    return ReadVisit(arguments);
}

bool IsLocalVisitSwitch(const std::string& argument) {
    const std::string upper = UpperCase(argument);
    return upper == "/L" || upper == "/S";
}

bool IsHelpWindowSwitch(const std::string& argument) {
    return argument == "?" || argument == "/?";
}

bool IsDoorSwitch(const std::string& argument) {
    return IsLocalVisitSwitch(argument) || UpperCase(argument) == "/M" || IsHelpWindowSwitch(argument);
}

std::string NodeNameOfArguments(const std::string& firstArgument, const std::string& secondArgument) {
    if (!IsDoorSwitch(firstArgument)) return firstArgument;
    return secondArgument.empty() ? "1" : secondArgument;
}

int NodeOfArguments(const std::string& firstArgument, const std::string& secondArgument) {
    return std::atoi(NodeNameOfArguments(firstArgument, secondArgument).c_str());
}

}  // namespace dh3
