#pragma once
// The watch on the caller: when the caller has hung up (or the program was told to end), the
// hang-up is logged to HANG.TXT and the door ends at once.

#include <initializer_list>
#include <string>
#include <string_view>

#include "door/door_exit.h"
#include "platform/clock.h"

namespace dh3 {

// Returns only while the caller is there.
void CheckCarrier();

// Ends a visit whose caller is gone, as a hang-up ends it: the notices on the cleared local screen,
// the hang-up line in HANG.TXT, nothing saved, and the reason in the visit log.
[[noreturn]] void EndVisitAsHangUp(std::initializer_list<std::string_view> notices, EndReason reason);

// "Nedro Quillby Hung Up On Thursday December 10, 1992 at 9:05:07 a.m."
std::string HangUpLine(const std::string& firstName, const std::string& lastName, const LocalTime& when);

}  // namespace dh3
