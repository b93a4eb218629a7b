#pragma once
// Every way a door program ends: the reason is kept for the visit log, the exit handler pauses so
// the last output reaches the caller and hands the line back, and the terminal is restored.

#include <functional>

namespace dh3 {

enum class EndReason {
    kNone,
    kQuit,
    kKilled,
    kRefused,
    kNoAnsi,
    kTimeLimit,
    kCarrierLost,
    kInactive,
    kError,
    kSysop
};
const char* EndReasonName(EndReason reason);

// Ends the program with exit code 0 for the reason.
[[noreturn]] void EndVisit(EndReason reason);
// The sysop ended a local visit (the local keyboard closed, or a signal).
[[noreturn]] void EndVisitBySysop();

void DoorExitHandler();
void DoorDeinit();

// Runs a program's body: catches its end (an exit code, a run-time error with its message), runs
// the exit handler and restores the terminal; returns the exit code.
int RunDoorProgram(const std::function<void()>& body);

}  // namespace dh3
