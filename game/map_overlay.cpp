/*
 * Draws the whole map, reloaded first, one character per square, row by row: the callback's mark
 * if it gives one, else the terrain's symbol, else a blank in color 0 for terrain past the symbol
 * table.
 */
#include "game/map_overlay.h"

#include <string>

#include "common/map_store.h"
#include "common/terrain.h"
#include "door/terminal_output.h"
#include "game/visit_state.h"

namespace dh3 {

void DrawMapOverlay(const std::function<std::optional<OverlayMark>(const MapCell& square)>& markOf) {
    MapCell& scan = Visit().ScanCell;
    LoadMap();  // the map as it is now, with what other nodes did meanwhile
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            // Each square is read into the visit's shared scan cell, which the next square
            // overwrites.
            GetCell(scan, row, column);
            OverlayMark shown{' ', 0};
            if (auto mark = markOf(scan)) {
                shown = *mark;
            } else if (scan.Terrain < kTerrainCount) {
                shown =
                    OverlayMark{kTerrainSymbols[scan.Terrain].character, kTerrainSymbols[scan.Terrain].color};
            }
            DoorSetColor(shown.color);
            const std::string square(1, static_cast<char>(shown.character));
            // The last column ends the line, so each map row takes one screen line.
            if (column == kMapColumnCount) {
                DoorWriteLn(square);
            } else {
                DoorWrite(square);
            }
        }
    }
}

}  // namespace dh3
