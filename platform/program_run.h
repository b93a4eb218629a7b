#pragma once
// The top of every program: runs its body and turns each way it can end into an exit code. A
// run-time error shows its message once, on the local screen (on standard error where no terminal
// shows that screen, or shows it too small), and its number becomes the exit code; running out of
// memory is reported and ends with 0. The exit path runs after the body whatever happened, and the
// terminal is restored last.

#include <functional>

namespace dh3 {

int RunProgram(const std::function<void()>& body, const std::function<void()>& exitPath = {});

}  // namespace dh3
