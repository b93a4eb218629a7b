#pragma once
// DH3.LOG, the sysop's log of visits: a line when a visit starts and one when it ends.

#include <string>

#include "platform/clock.h"

namespace dh3 {

// "2026-12-12 15:04:05 node=1 start caller="First Last" time=60 baud=38400 port=1 ansi=yes
// local=no security=10 dropfile=GAP"
std::string VisitStartLine(const LocalTime& when, int node);
// "2026-12-12 15:30:00 node=1 end reason=quit"
std::string VisitEndLine(const LocalTime& when, int node, const std::string& reason);

void LogVisitStart(int node);
// Writes the end line once, when a start line was written.
void LogVisitEnd();

}  // namespace dh3
