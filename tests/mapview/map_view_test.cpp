/*
 * Checks the map viewer. A map is built in the store with terrain cycling by column and a few
 * squares given an owner, men or both, then saved to DH3MAP.DAT and drawn. Each screen cell at
 * (column, row) must show its square's terrain symbol, or the cell {15, 14} where the square has
 * men. The file's bytes must be unchanged by the drawing.
 */
#include "mapview/map_view.h"

#include <gtest/gtest.h>

#include "common/map_store.h"
#include "common/terrain.h"
#include "platform/local_console.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

using MapViewTest = testing::DoorTest;

TEST_F(MapViewTest, DrawsEveryTerrainAndMarksSquaresWithMen) {
    InitMapStore();
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            MapCell cell;
            // Cycling by column makes row 1's 79 cells run through the terrain kinds in turn,
            // which the loop after drawing checks one by one.
            cell.Terrain = static_cast<std::uint8_t>(column % kTerrainCount);
            if (row == 2 && column == 79) cell.GuardMen = 3;  // mercenaries in the last column
            if (row == 3 && column == 5) {
                cell.GuardOwner = 2;  // a player's guards
                cell.GuardMen = 1;
            }
            if (row == 4 && column == 5) cell.GuardOwner = 2;  // an owner, but no men
            PutCell(cell, row, column);
        }
    }
    SaveMap();
    const std::string before = ReadFile("DH3MAP.DAT");
    // The store is released before drawing, so the viewer cannot rely on the cells still held
    // here.
    ReleaseMapStore();

    DrawMapView();
    const TextScreen& screen = Console().Screen;
    for (int column = 1; column <= 79; ++column) {
        const TerrainSymbol& symbol = kTerrainSymbols[column % kTerrainCount];
        EXPECT_EQ(screen.CellAt(column, 1), (Cell{symbol.character, symbol.color})) << column;
    }
    // Men alone mark a square: the mercenaries here (owner 0) and the player's guards (owner 2)
    // give the same cell.
    EXPECT_EQ(screen.CellAt(79, 2), (Cell{15, 14}));
    EXPECT_EQ(screen.CellAt(5, 3), (Cell{15, 14}));
    // An owner with no men still shows its terrain, so the mark follows GuardMen, not GuardOwner.
    EXPECT_EQ(screen.CellAt(5, 4).character, kTerrainSymbols[5].character);
    EXPECT_EQ(screen.CellAt(1, 5).character, kTerrainSymbols[1].character);  // rows stay aligned
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), before);                               // the viewer changes nothing
}

}  // namespace
}  // namespace dh3
