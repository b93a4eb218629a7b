/*
 * Draws the command-line help as a framed full-screen window of centred lines on the local
 * console, then restores the whole-screen window, parks the cursor on row 23 and drops pending
 * keys.
 */
#include "door/help_window.h"

#include "door/door_session.h"
#include "platform/local_console.h"
#include "platform/text_window.h"

namespace dh3 {

void ShowCommandLineHelp() {
    TextScreen& screen = Console().Screen;
    screen.ClearScreen();
    // The low four bits are the foreground and bits 4-6 the background, which every line below
    // shares.
    const std::uint8_t attribute = 15 | (1 << 4);
    DrawFramedWindow(screen, TextWindow{1, 1, 80, 23}, attribute, FrameStyle::Uniform(7));
    WriteCentered(screen, 2, "Dustharrow Door Kit for Linux", 14 | (1 << 4));
    WriteCentered(screen, 5, "Command Line Options", 11 | (1 << 4));
    WriteCentered(screen, 7, "/L Local Mode", 10 | (1 << 4));
    WriteCentered(screen, 8, "/S Sysop Fast-Logon", 10 | (1 << 4));
    WriteCentered(screen, 22, kInitialTitle, 14 | (1 << 4));
    screen.SetWindow(1, 1, TextScreen::kColumns, screen.Rows());
    screen.GotoXY(1, 23);
    Console().Keyboard.Clear();
}

}  // namespace dh3
