/*
 * Draws the status screen: a box of seven labelled lines sent as one ANSI string, then the visit's
 * copy of the player record written beside the labels in white, then a key prompt.
 */
#include "game/player_status.h"

#include <string>

#include "common/text_helpers.h"
#include "door/terminal_output.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"

namespace dh3 {
namespace {

// ANSI cursor position with the row first, then the column, both counted from 1.
std::string At(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The box and its labels, as ANSI text with bold on throughout.
std::string StatusFrame() {
    static const char* const kLabels[] = {"Cowboy Name",  "Gold",       "Turns",     "Men",
                                          "Last Date On", "X Position", "Y Position"};
    // 48 characters fill columns 3 to 50, so each closing corner and side bar lands in column 51.
    const std::string rule(48, '\xcd');
    std::string picture = "\x1b[1;31m" + At(3, 4) + "Your Current Status";
    picture += "\x1b[36m" + At(4, 2) + "\xd5" + rule + "\xb8";
    for (int row = 5; row <= 11; ++row) picture += At(row, 2) + "\xb3" + At(row, 51) + "\xb3";
    picture += At(12, 2) + "\xd4" + rule + "\xbe";
    for (int i = 0; i < 7; ++i) {
        // Labels start at column 4 and the colon sits at column 17; the values go in column 19.
        picture += "\x1b[34m" + At(5 + i, 4) + kLabels[i] + "\x1b[37m" + At(5 + i, 17) + ":";
    }
    return picture;
}

}  // namespace

void YourStats() {
    const PlayerRecord& player = Visit().CurrentPlayer;
    DoorClearScreen();
    WriteAnsiText(StatusFrame());
    DoorNewLine();
    // Kept in the same order as kLabels, one value for each row from 5 to 11.
    const std::string values[] = {ProperCase(player.Alias.Text()), std::to_string(player.Gold),
                                  std::to_string(player.Turns),    std::to_string(player.Men),
                                  player.LastDateOn.Text(),        std::to_string(player.XPosition),
                                  std::to_string(player.YPosition)};
    DoorSetColor(15);
    for (int i = 0; i < 7; ++i) {
        // DoorGotoXY takes the column first, the reverse of At.
        DoorGotoXY(19, 5 + i);
        DoorWrite(values[i]);
    }
    DoorGotoXY(1, 14);
    PressAnyKey();
    DoorNewLine();
}

}  // namespace dh3
