/*
 * Runs the dialogue's fresh-game step on the local console. It draws a framed window, reports each
 * stage on its own row, reads MAP.ASC, builds the map square by square and then puts it in the old
 * game's place. A missing MAP.ASC or a key pressed while building ends the program before anything
 * is replaced.
 */
#include "setup/game_data_init.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"
#include "platform/text_window.h"
#include "setup/map_text.h"
#include "setup/new_game.h"
#include "setup/setup_dialogue.h"

namespace dh3 {
namespace {

// PC text attribute byte: foreground in the low four bits, background from bit 4 (1 is blue).
constexpr std::uint8_t kFrameAttribute = 15 | (1 << 4);     // white on blue
constexpr std::uint8_t kHeadingAttribute = 14 | (1 << 4);   // yellow on blue
constexpr std::uint8_t kProgressAttribute = 11 | (1 << 4);  // light cyan on blue

void ShowProgress(int row, std::string_view text) {
    WriteCentered(Console().Screen, row, text, kProgressAttribute);
}

std::string OpenMapText() {
    std::optional<std::string> text = ReadWholeFile("MAP.ASC");
    if (!text) {
        ClearSetupRows();
        LocalWrite(".. Unable To Access MAP.ASC ..\r\n");
        EndProgram(0);
    }
    return *text;
}

void BuildMapFromText(const std::string& mapText) {
    BuildMapFromGrid(ReadMapText(mapText), [] {
        // A key stops the sysop's fresh game; the old game stays as it was.
        if (Console().Keyboard.KeyPressed()) EndProgram(0);
        // Rewritten before each of the 22 × 79 = 1738 squares, so the progress line stays on row
        // 11 while the map is built.
        ShowProgress(11, "Initializing The Map");
    });
    // Reached only once every square is built; the map goes to a separate file first, which
    // ReplaceGame then moves over DH3MAP.DAT.
    ReplaceGame(WriteMapFile());
}

}  // namespace

void InitialiseGameData() {
    TextScreen& screen = Console().Screen;
    ClearSetupRows();
    DrawFramedWindow(screen, TextWindow{1, 1, TextScreen::kColumns, 23}, kFrameAttribute,
                     FrameStyle::Double());
    WriteCentered(screen, 2, "Dustharrow ]I[ Initialization Program", kHeadingAttribute);
    Delay(500);
    ShowProgress(7, "Opening Files");
    const std::string mapText = OpenMapText();
    ShowProgress(8, "Initializing Game");
    BuildMapFromText(mapText);
    ShowProgress(9, "Closing Files, Init Completed.");
    screen.RestoreCursor(TextScreen::CursorState{1, 25, false});
}

}  // namespace dh3
