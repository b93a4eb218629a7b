#pragma once
// The maintenance run: fresh gold and mercenaries on the map, and 3 % more men in every camp.

#include <cstdint>

#include "common/map_cell.h"

namespace dh3 {

// Renews one square: sometimes new gold in place of the old, sometimes mercenaries on a square
// without men; a square without men loses its owner.
void RenewSquare(MapCell& square);
// The men of a camp after one run: 3 % more, rounded half away from zero.
std::int32_t GrownCampMen(std::int32_t men);

// The whole run on the files of the current directory, with its progress line.
void RunMaintenance();

}  // namespace dh3
