#include "setup/map_text.h"

namespace dh3 {

TerrainGrid ReadMapText(std::string_view text) {
    TerrainGrid grid{};
    std::size_t position = 0;
    auto next = [&]() -> unsigned char {
        return position < text.size() ? static_cast<unsigned char>(text[position++]) : 26;
    };
    for (int row = 0; row < kMapRows; ++row) {
        for (int column = 0; column < kMapColumns; ++column) {
            grid[row][column] = TerrainOfCharacter(next()).value_or(kFlatLand);
        }
        // Skip to the end of the line: up to and including a CR (with an LF right behind it) or a
        // lone LF, so maps saved with Linux line ends read as well as DOS ones.
        while (position < text.size()) {
            char c = text[position++];
            if (c == '\r') {
                if (position < text.size() && text[position] == '\n') ++position;
                break;
            }
            if (c == '\n') break;
        }
    }
    return grid;
}

}  // namespace dh3
