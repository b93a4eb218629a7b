#pragma once
// MAP.ANS, the map picture the callers see: every square in its terrain symbol and colour, square
// (row, column) at screen row `row`, column `column`, so the picture always matches the map.

#include <string>

#include "setup/map_text.h"

namespace dh3 {

std::string MapPicture(const TerrainGrid& terrain);

}  // namespace dh3
