#pragma once
// The status line on the last row of the sysop's screen, and the time limit it enforces.

#include "platform/clock.h"

namespace dh3 {

struct Elapsed {
    int hours = 0, minutes = 0, seconds = 0;
};

// Time since the start; a now-hour below the start hour counts as one crossing of midnight.
Elapsed ElapsedSince(const LocalTime& start, const LocalTime& now);
// TimeLeft + TimeAdjust - elapsed whole minutes.
int MinutesRemaining();

void UpdateStatusLine();

}  // namespace dh3
