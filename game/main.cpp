// dh3: the game door. The BBS starts it with the node number; the sysop with /L or /S, or with
// --monitor to watch and join the visits the BBS runs.

#include <cstdio>
#include <string>
#include <vector>

#include "door/door_arguments.h"
#include "door/door_exit.h"
#include "door/monitor_client.h"
#include "game/visit_start.h"

int main(int argc, char** argv) {
    const std::string firstArgument = argc > 1 ? argv[1] : "";
    if (firstArgument == "--monitor")
        return dh3::RunMonitorCommand(std::vector<std::string>(argv + 2, argv + argc));
    const std::string secondArgument = argc > 2 ? argv[2] : "";
    if (firstArgument.empty()) {
        // Started by hand without a node: how to call it, and the door's usual exit code.
        std::fprintf(stderr, "%s\n", dh3::kDoorUsage);
        return 0;
    }
    return dh3::RunDoorProgram([&] { dh3::RunVisit(firstArgument, secondArgument); });
}
