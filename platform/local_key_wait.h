#pragma once
// Waiting for the sysop's next key in the programs that have no caller: the setup dialogue's fields.

#include <cstdint>
#include <optional>

namespace dh3 {

// The next local key code (0 starts an extended key; its scan code is the next key). Sleeps on the
// keyboard's descriptor between keys, so a waiting program uses no processor time. nullopt when no
// key will ever come again (standard input was closed, or a signal asked the program to end).
std::optional<std::uint8_t> WaitLocalKey();

// No key is waiting and none will ever come again.
bool LocalKeysEnded();

}  // namespace dh3
