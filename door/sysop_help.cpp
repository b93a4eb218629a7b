/*
 * Tells the caller to stand by, then replaces the local screen with a framed blue page listing the
 * sysop's keys.
 */
#include "door/sysop_help.h"

#include <cstdint>

#include "door/door_session.h"
#include "door/terminal_output.h"
#include "platform/local_console.h"
#include "platform/text_window.h"

namespace dh3 {
namespace {

// Puts background colour 1 in bits 4-6: OnBlue(15) is 0x1F, white on blue.
constexpr std::uint8_t OnBlue(int color) {
    return static_cast<std::uint8_t>(color | (1 << 4));
}

// One key a line, from row 5 down.
constexpr const char* kKeyLines[] = {
    "Alt-I: System Info",        "Alt-C: Chat Mode",        "Alt-D: Drop to DOS",
    "Alt-H: Help (This Screen)", "Alt-F: Filter Toggle",    "Alt-E: On-Line Editor (If Any)",
    "Up-Arrow: Time Limit +2",   "Dn-Arror: Time Limit -2",
};
// The eight key lines fill rows 5 to 12 inside the frame, which spans rows 1 to 23.
constexpr int kFirstKeyRow = 5;

}  // namespace

void SysopHelpWindow() {
    DoorWriteLn("");
    DoorWriteLn("Sysop using system, please stand-by....");
    TextScreen& screen = Console().Screen;
    screen.ClearScreen();
    DrawFramedWindow(screen, TextWindow{1, 1, 80, 23}, OnBlue(15), FrameStyle::Double());
    WriteCentered(screen, 2, "<<< (DOOR HELP WINDOW) >>>", OnBlue(14));
    int row = kFirstKeyRow;
    for (const char* line : kKeyLines) WriteCentered(screen, row++, line, OnBlue(11));
    // The door's title sits on row 22, just above the bottom frame.
    WriteCentered(screen, 22, Door().Title, OnBlue(14));
    // The window stays until later output covers it; that output starts here.
    screen.GotoXY(1, 20);
}

}  // namespace dh3
