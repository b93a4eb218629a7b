// The local ANSI interpreter: the text the caller is sent, drawn on the sysop's screen. The first
// byte picks the screen's height (25, 43 or 50 rows) and a window within it, as the door sets them.

#include <cstddef>
#include <cstdint>

#include "door/local_ansi.h"
#include "platform/delay.h"
#include "platform/local_keyboard.h"
#include "platform/text_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dh3;
    if (size == 0) return 0;
    SetFastMode(true);  // its beeps pause
    const int heights[] = {25, 43, 50};
    TextScreen screen(heights[data[0] % 3]);
    // The door's windows leave the status line out, or take part of the screen for a chat.
    if (data[0] & 4) screen.SetWindow(1, 1, 80, screen.Rows() - 1);
    if (data[0] & 8) screen.SetWindow(10, 5, 70, 12);
    LocalKeyboard keyboard;
    LocalAnsiInterpreter interpreter;
    for (std::size_t i = 1; i < size; ++i) interpreter.Render(data[i], screen, keyboard);
    while (keyboard.KeyPressed()) keyboard.ReadKey();
    return 0;
}
