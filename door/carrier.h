#pragma once
// The watch on the caller: when the caller has hung up (or the program was told to end), the
// hang-up is logged to HANG.TXT and the door ends at once.

#include <string>

#include "platform/clock.h"

namespace dh3 {

// Returns only while the caller is there.
void CheckCarrier();

// "Nedro Quillby Hung Up On Thursday December 10, 1992 at 9:05:07 a.m."
std::string HangUpLine(const std::string& firstName, const std::string& lastName, const LocalTime& when);

}  // namespace dh3
