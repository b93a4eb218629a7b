/*
 * Watches for a caller who is gone and ends the visit as a hang-up. CheckCarrier tests the
 * termination flag and the line's carrier. EndVisitAsHangUp clears the local screen, shows its
 * notices, appends a dated line to HANG.TXT and ends the program through EndVisit. When the
 * visit's start line never reached the visit log, an error line is written first so that the end
 * is still recorded.
 */
#include "door/carrier.h"

#include <cstring>
#include <string>

#include "door/com_port.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/visit_log.h"
#include "platform/local_console.h"
#include "platform/signals.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

std::string TwoDigitsWithZero(int n) {
    // Pads to two digits: 7 gives "07" and 42 gives "42".
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A visit that ends before its start line is in the visit log gets no end line there, so the end
// leaves an error line of its own.
void LogEndBeforeTheStart(std::string_view reason) {
    const DoorSession& door = Door();
    // A LoggedNode of 0 or more means the start line is already in the log, so the usual end line
    // will follow.
    if (door.LoggedNode >= 0) return;
    const std::string why = TerminationRequested() ? std::string("the door was told to end (") +
                                                         ::strsignal(TerminationSignal()) + ")"
                                                   : std::string("the caller's line was gone");
    LogVisitError(door.VisitNode, reason, why + " before the visit started");
}

}  // namespace

std::string HangUpLine(const std::string& firstName, const std::string& lastName, const LocalTime& when) {
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    // The month is taken as 1 to 12 and the weekday as 0 for Sunday: month 12 maps to index 11,
    // December.
    std::string date = std::string(kDays[when.weekday % 7]) + " " + kMonths[(when.month + 11) % 12] + " " +
                       std::to_string(when.day) + ", " + std::to_string(when.year);
    std::string hour;
    std::string suffix;
    if (when.hour < 12) {
        hour = std::to_string(when.hour);
        suffix = " a.m.";
    } else if (when.hour == 12) {
        hour = "12";
        suffix = " p.m.";
    } else {
        int afternoon = when.hour - 12;
        // Afternoon hours below 10 get a leading blank: 15:05:07 gives " 3:05:07 p.m.".
        hour = (afternoon < 10 ? " " : "") + std::to_string(afternoon);
        suffix = " p.m.";
    }
    std::string time =
        hour + ":" + TwoDigitsWithZero(when.minute) + ":" + TwoDigitsWithZero(when.second) + suffix;
    return firstName + " " + lastName + " Hung Up On " + date + " at " + time;
}

void CheckCarrier() {
    DoorSession& door = Door();
    if (door.LocalMode) {
        if (!TerminationRequested()) return;
        LogEndBeforeTheStart(EndReasonName(EndReason::kSysop));
        // EndVisitBySysop does not return, so a local visit never reaches the carrier test below.
        EndVisitBySysop();
    }
    if (!TerminationRequested() && !ComCarrierLost()) return;
    LogEndBeforeTheStart(EndReasonName(EndReason::kCarrierLost));
    EndVisitAsHangUp({"Carrier Lost!  There goes Alt-H <grin>!", "", "Returning to BBS!"},
                     EndReason::kCarrierLost);
}

void EndVisitAsHangUp(std::initializer_list<std::string_view> notices, EndReason reason) {
    DoorSession& door = Door();
    Console().Screen.ClearScreen();
    for (std::string_view notice : notices) LocalNotice(notice);
    AppendTextLine("HANG.TXT", HangUpLine(door.FirstName, door.LastName, CurrentClock().Now()));
    EndVisit(reason);
}

}  // namespace dh3
