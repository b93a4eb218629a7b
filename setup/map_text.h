#pragma once
// MAP.ASC, the sysop's map text: 22 lines of 79 map characters, read square by square.

#include <array>
#include <string_view>

#include "common/terrain.h"

namespace dh3 {

inline constexpr int kMapRows = 22;
inline constexpr int kMapColumns = 79;

using TerrainGrid = std::array<std::array<Terrain, kMapColumns>, kMapRows>;  // [row - 1][column - 1]

// Reads the squares in order: the 79 squares of a row are the next 79 characters (line ends
// included, which become Flat Land like every character of no terrain); after column 79 the rest
// of the line and its line end (CR and an LF behind it; or LF in a text without CRs) are skipped.
// Past the end of the text every square is Flat Land.
TerrainGrid ReadMapText(std::string_view text);

}  // namespace dh3
