// dh3: the game door. The BBS starts it with the node number; the sysop with /L or /S.

#include <string>

#include "door/door_exit.h"
#include "game/visit_start.h"

int main(int argc, char** argv) {
    const std::string firstArgument = argc > 1 ? argv[1] : "";
    return dh3::RunDoorProgram([&] { dh3::RunVisit(firstArgument); });
}
