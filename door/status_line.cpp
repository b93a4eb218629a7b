/*
 * Draws the status row on the local screen and enforces the time limit. UpdateStatusLine saves the
 * caller's cursor, window and colour and opens the whole screen. It redraws the name and title
 * only when StatusRedraw is set, keeps the filter marker in step with FilterOn and writes the time
 * left. It then restores everything before ending the visit if the time left has fallen below
 * TimeWarnMinutes. ElapsedSince measures clock-time differences for the display and for
 * MinutesRemaining.
 */
#include "door/status_line.h"

#include <string>

#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/terminal_output.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {

// Under MONO the status row keeps whatever colours are current.
void SetLocalColors(int foreground, int background) {
    if (!Door().LocalColor) return;
    TextScreen& screen = Console().Screen;
    screen.SetTextColor(foreground);
    screen.SetTextBackground(background);
}

// The drop file's node when it names one, else the node the door was started for.
int ShownNode(const DoorSession& door) {
    return door.NodeNumber != 0 ? door.NodeNumber : door.VisitNode;
}

// Writes on row ScreenRows, which is reachable only while the window covers the whole screen.
void WriteAt(int column, std::string_view text) {
    TextScreen& screen = Console().Screen;
    screen.GotoXY(column, Door().ScreenRows);
    screen.Write(text);
}

}  // namespace

// From 23:50:00 to 00:10:30, hour 0 counts as 24 and 1230 seconds pass: 0 h 20 min 30 s.
Elapsed ElapsedSince(const LocalTime& start, const LocalTime& now) {
    int nowHour = now.hour < start.hour ? now.hour + 24 : now.hour;
    int seconds = (nowHour * 3600 + now.minute * 60 + now.second) -
                  (start.hour * 3600 + start.minute * 60 + start.second);
    Elapsed elapsed;
    elapsed.hours = seconds >= 3600 ? seconds / 3600 : 0;
    seconds -= elapsed.hours * 3600;
    elapsed.minutes = seconds >= 60 ? seconds / 60 : 0;
    elapsed.seconds = seconds - elapsed.minutes * 60;
    return elapsed;
}

int MinutesRemaining() {
    DoorSession& door = Door();
    Elapsed elapsed = ElapsedSince(door.StartTime, CurrentClock().Now());
    // TimeLeft 30, TimeAdjust 2 and 0:20:30 elapsed give 12; the partial minute is not counted.
    return door.TimeLeft + door.TimeAdjust - (elapsed.hours * 60 + elapsed.minutes);
}

void UpdateStatusLine() {
    DoorSession& door = Door();
    TextScreen& screen = Console().Screen;
    TextScreen::CursorState cursor = screen.SaveCursor();
    TextWindow window = screen.Window();
    std::uint8_t attribute = screen.TextAttr();
    screen.SetCursorVisible(false);
    // The full-screen window lets the status row be written even when the caller's window leaves
    // it out.
    screen.SetWindow(1, 1, TextScreen::kColumns, door.ScreenRows);
    SetLocalColors(door.StatFore, door.StatBack);

    if (door.StatusRedraw) {
        screen.GotoXY(1, door.ScreenRows);
        screen.ClearToEndOfLine();
        WriteAt(1, ProperCase(door.FirstName + " " + door.LastName));
        std::string title = door.Title + " - Node " + std::to_string(ShownNode(door));
        // Centred on column 40: a 20-character title starts at column 30.
        WriteAt(40 - static_cast<int>(title.size()) / 2, title);
        door.StatusRedraw = false;
        if (door.FilterAllowed) WriteAt(64, "F-OFF");
    }
    if (door.FilterAllowed) {
        if (door.FilterShown && !door.FilterOn) {
            WriteAt(64, "F-OFF");
            door.FilterShown = false;
        } else if (!door.FilterShown && door.FilterOn) {
            WriteAt(64, "F-ON ");
            door.FilterShown = true;
        }
    }
    Elapsed elapsed = ElapsedSince(door.StartTime, CurrentClock().Now());
    // One minute less than MinutesRemaining, shown with the seconds left of the current minute:
    // TimeLeft 30 and 0:20:30 elapsed show 9:30. The trailing blanks wipe the digits of a longer
    // earlier value.
    int minutes = door.TimeLeft - 1 + door.TimeAdjust - (elapsed.hours * 60 + elapsed.minutes);
    WriteAt(70, std::to_string(minutes) + ":" + std::to_string(60 - elapsed.seconds) + "   ");

    // Back to the window before anything else is written, so the time-limit message lands where
    // the caller's text is and not on the status row.
    screen.SetTextAttr(attribute);
    screen.SetWindow(window.left, window.top, window.right, window.bottom);
    screen.RestoreCursor(cursor);
    screen.SetCursorVisible(true);
    // This check uses the full minutes left, without the display's minus one.
    if (door.TimeLeft + door.TimeAdjust - (elapsed.hours * 60 + elapsed.minutes) < door.TimeWarnMinutes) {
        DoorWriteLn("(*** Time limit exceeded ***)");
        DoorWriteLn("");
        EndVisit(EndReason::kTimeLimit);
    }
}

}  // namespace dh3
