/*
 * Draws every square of the map onto the local screen. The map store is opened and loaded first
 * and released at the end. A square holding men shows the sun in yellow whatever its terrain;
 * otherwise it shows its terrain symbol; a terrain number outside the table leaves a blank in
 * color 0.
 */
#include "mapview/map_view.h"

#include "common/map_store.h"
#include "common/terrain.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {
constexpr std::uint8_t kMenMark = 15;  // the sun
constexpr int kMenColor = 14;
}  // namespace

void DrawMapView() {
    TextScreen& screen = Console().Screen;
    InitMapStore();
    screen.ClearScreen();
    LoadMap();
    MapCell square;
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            GetCell(square, row, column);
            TerrainSymbol symbol{' ', 0};
            if (square.GuardMen > 0) {
                symbol = TerrainSymbol{kMenMark, kMenColor};
            } else if (square.Terrain < kTerrainCount) {
                symbol = kTerrainSymbols[square.Terrain];
            }
            screen.SetTextColor(symbol.color);
            // Cells are set directly: the sun is a control character a console would not show.
            screen.SetCell(column, row, Cell{symbol.character, screen.TextAttr()});
        }
    }
    // The cursor is left on the row below the map.
    screen.GotoXY(1, kMapRowCount + 1);
    ReleaseMapStore();
}

}  // namespace dh3
