#pragma once
// The sysop's keys, read inside every wait for a key: time up and down, the digit filter, and the
// rest of the sysop's console.

#include <cstdint>

namespace dh3 {

// Serves an extended key of the local keyboard; false when it is not a sysop key.
bool HandleSysopKey(std::uint8_t scanCode);

}  // namespace dh3
