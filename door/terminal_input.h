#pragma once
// Input from the caller and the sysop alike: every key read waits in DoorWaitKey, which watches
// the carrier, keeps the status line and the time limit, and serves the sysop's keys.

#include <cstdint>
#include <string>

namespace dh3 {

std::uint8_t DoorWaitKey();
bool DoorKeyAvailable();
// One key from either side; the caller's arrow keys come as 5 (up), 24 (down), 4 (right), 19 (left).
std::uint8_t DoorReadKey();
std::string TakeStackedWord();
std::string DoorReadLine();
std::string DoorReadField(int maxLength, bool boxed);

// Sleeps until a key may have arrived or the timeout passes, after showing what was written.
void WaitForInput(int timeoutMs);

}  // namespace dh3
