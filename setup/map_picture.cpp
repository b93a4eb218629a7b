#include "setup/map_picture.h"

#include "platform/pc_colors.h"

namespace dh3 {
namespace {

// The colour sequence a caller's terminal gets for a PC colour, as the door sends it.
std::string ColorSequence(int color) {
    return std::string(color >= 8 ? "\x1b[1;" : "\x1b[0;") + std::to_string(30 + AnsiHueOf(color)) + "m";
}

}  // namespace

std::string MapPicture(const TerrainGrid& terrain) {
    std::string picture = "\x1b[0m\x1b[2J";
    int color = -1;
    for (int row = 0; row < kMapRows; ++row) {
        picture += "\x1b[" + std::to_string(row + 1) + ";1H";
        for (int column = 0; column < kMapColumns; ++column) {
            const TerrainSymbol& symbol = kTerrainSymbols[terrain[row][column]];
            // A blank looks the same in any colour, so it changes none.
            if (symbol.character != ' ' && symbol.color != color) {
                color = symbol.color;
                picture += ColorSequence(color);
            }
            picture += static_cast<char>(symbol.character);
        }
        // Each row is a line of its own: the game also shows the picture line by line.
        picture += "\r\n";
    }
    return picture + "\x1b[0m";
}

}  // namespace dh3
