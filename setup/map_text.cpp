#include "setup/map_text.h"

namespace dh3 {

TerrainGrid ReadMapText(std::string_view text) {
    TerrainGrid grid{};
    // A map saved with Linux line ends has no CR: its lines end at the LF instead.
    const char lineEnd = text.find('\r') != std::string_view::npos ? '\r' : '\n';
    std::size_t position = 0;
    auto next = [&]() -> unsigned char {
        return position < text.size() ? static_cast<unsigned char>(text[position++]) : 26;
    };
    for (int row = 0; row < kMapRows; ++row) {
        for (int column = 0; column < kMapColumns; ++column) {
            grid[row][column] = TerrainOfCharacter(next()).value_or(kFlatLand);
        }
        // Skip the rest of the line: up to and including the line end, and an LF right behind a CR.
        while (position < text.size() && text[position++] != lineEnd) {
        }
        if (lineEnd == '\r' && position < text.size() && text[position] == '\n') ++position;
    }
    return grid;
}

}  // namespace dh3
