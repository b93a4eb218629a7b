#pragma once
// DH3.LOG, the sysop's log of visits: a line when a visit starts and one when it ends.

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace dh3 {

inline constexpr const char* kVisitLogName = "DH3.LOG";

// A text as a quoted log value: `"` and `\` escaped with a backslash, control bytes and DEL as
// \xNN, so that a program reading the log gets back exactly the text that was written.
std::string LogQuoted(std::string_view text);

// "2026-12-12 15:04:05 node=1 start caller="First Last" time=60 baud=38400 port=1 ansi=yes
// local=no security=10 dropfile=GAP line=stdio"
std::string VisitStartLine(const LocalTime& when, int node);
// "2026-12-12 15:30:00 node=1 end reason=quit"
std::string VisitEndLine(const LocalTime& when, int node, const std::string& reason);

// "2026-12-12 15:04:05 node=1 error reason=no-dropfile detail="No such file or directory""
std::string VisitErrorLine(const LocalTime& when, int node, std::string_view reason, std::string_view detail);
// "2026-12-12 15:04:05 node=1 warning reason=stale-dropfile detail="...""
std::string VisitWarningLine(const LocalTime& when, int node, std::string_view reason,
                             std::string_view detail);

void LogVisitStart(int node);
// An early end of the door, written whether or not a visit line was written before it; false when
// the log could not be written.
bool LogVisitError(int node, std::string_view reason, std::string_view detail);
void LogVisitWarning(int node, std::string_view reason, std::string_view detail);
// Writes the end line once, when a start line was written.
void LogVisitEnd();

}  // namespace dh3
