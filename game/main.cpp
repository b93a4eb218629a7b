// dh3: the game door. The BBS starts it with the node number; the sysop with /L or /S, or with
// --monitor to watch and join the visits the BBS runs.

#include <cstdio>
#include <string>
#include <vector>

#include "door/door_arguments.h"
#include "door/door_exit.h"
#include "door/monitor_client.h"
#include "game/visit_start.h"
#include "platform/program_switches.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = dh3::AnswerInformationSwitch(arguments, "dh3", dh3::kDoorUsage))
        return *answered;
    const dh3::DoorCommandLine commandLine = dh3::ReadDoorCommandLine(arguments);
    switch (commandLine.Command) {
        case dh3::DoorCommand::kNoArguments:
            // Started by hand without a node: how to call it, and the door's usual exit code.
            std::fputs(dh3::kDoorUsage, stderr);
            return 0;
        case dh3::DoorCommand::kUsageError:
            return dh3::RefuseCommandLine("dh3", commandLine.Problem, dh3::kDoorUsage);
        case dh3::DoorCommand::kMonitor:
            return dh3::RunMonitorCommand(commandLine.MonitorArguments);
        case dh3::DoorCommand::kVisit:
            break;
    }
    return dh3::RunDoorProgram([&] { dh3::RunVisit(commandLine.Visit); });
}
