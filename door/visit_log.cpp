/*
 * Builds the lines of the visit log kVisitLogName and appends them: a start line with the caller's
 * session fields, an end line naming how the session ended, and error and warning events whose
 * free text goes through LogQuoted. Every line begins with Stamp's time and node. LogVisitStart
 * stores its node in the session's LoggedNode. LogVisitEnd writes only while that value is not
 * negative and then sets it to -1, so a repeated end call writes nothing. Errors and warnings need
 * no start line.
 */
#include "door/visit_log.h"

#include <cstdio>

#include "door/door_exit.h"
#include "door/door_session.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

// Fills a 48-byte buffer, and snprintf truncates instead of overflowing if a wide year or node
// would make the text longer; 2026-12-12 15:04:05 at node 1 gives "2026-12-12 15:04:05 node=1".
std::string Stamp(const LocalTime& when, int node) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d node=%d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second, node);
    return text;
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// The kind and the reason are written as given, unquoted and unescaped; only the detail passes
// through LogQuoted.
std::string Event(const LocalTime& when, int node, std::string_view kind, std::string_view reason,
                  std::string_view detail) {
    return Stamp(when, node) + " " + std::string(kind) + " reason=" + std::string(reason) +
           " detail=" + LogQuoted(detail);
}

}  // namespace

std::string LogQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Tested as unsigned so that bytes from 128 up pass through unchanged instead of counting
        // as negative, and so below 32.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 32 || byte == 127) {
            // Five bytes hold "\xNN" and its terminator: a tab (9) becomes \x09 and DEL becomes
            // \x7F.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string VisitStartLine(const LocalTime& when, int node) {
    const DoorSession& door = Door();
    // The first and last names joined by a blank form one quoted value; dropfile reads "none" in
    // local mode, whatever BbsTypeWord holds.
    return Stamp(when, node) + " start caller=" + LogQuoted(door.FirstName + " " + door.LastName) +
           " time=" + std::to_string(door.TimeLeft) + " baud=" + std::to_string(door.BaudRate) +
           " port=" + std::to_string(door.ComPort) + " ansi=" + YesNo(door.AnsiMode) +
           " local=" + YesNo(door.LocalMode) + " security=" + std::to_string(door.SecurityLevel) +
           " dropfile=" + (door.LocalMode ? std::string("none") : door.BbsTypeWord) +
           " line=" + LineKindName(door.CallerLineChoice.Kind);
}

std::string VisitEndLine(const LocalTime& when, int node, const std::string& reason) {
    return Stamp(when, node) + " end reason=" + reason;
}

std::string VisitErrorLine(const LocalTime& when, int node, std::string_view reason,
                           std::string_view detail) {
    return Event(when, node, "error", reason, detail);
}

std::string VisitWarningLine(const LocalTime& when, int node, std::string_view reason,
                             std::string_view detail) {
    return Event(when, node, "warning", reason, detail);
}

bool LogVisitError(int node, std::string_view reason, std::string_view detail) {
    // Unlike the warning, this hands back AppendTextLine's result so the caller can tell when the
    // line was not written.
    return AppendTextLine(kVisitLogName, VisitErrorLine(CurrentClock().Now(), node, reason, detail));
}

void LogVisitWarning(int node, std::string_view reason, std::string_view detail) {
    AppendTextLine(kVisitLogName, VisitWarningLine(CurrentClock().Now(), node, reason, detail));
}

void LogVisitStart(int node) {
    AppendTextLine(kVisitLogName, VisitStartLine(CurrentClock().Now(), node));
    // Remembers the node so that LogVisitEnd knows a start line exists and which node to close.
    Door().LoggedNode = node;
}

void LogVisitEnd() {
    DoorSession& door = Door();
    // A negative value means no start line is waiting for its end: either LogVisitStart was never
    // called, or its end was already written.
    if (door.LoggedNode < 0) return;
    AppendTextLine(kVisitLogName,
                   VisitEndLine(CurrentClock().Now(), door.LoggedNode, EndReasonName(door.Ending)));
    // Cleared after writing, so a second call writes no second end line.
    door.LoggedNode = -1;
}

}  // namespace dh3
