#pragma once
// The whole map drawn in text, 22 lines of 79 squares, each square in its terrain symbol or, where
// a command marks it, in the mark: the camp overview, the search for guards, the stranger's maps.

#include <cstdint>
#include <functional>
#include <optional>

#include "common/map_cell.h"

namespace dh3 {

struct OverlayMark {
    std::uint8_t character;
    std::uint8_t color;
};

// The mark of a square that belongs to the player: the filled smiling face in light magenta.
inline constexpr OverlayMark kOwnSquareMark{2, 13};

// Walks the map store through the scan cell, setting the colour before each square; column 79
// ends its line.
void DrawMapOverlay(const std::function<std::optional<OverlayMark>(const MapCell& square)>& markOf);

}  // namespace dh3
