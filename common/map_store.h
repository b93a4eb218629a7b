#pragma once
// The map in memory: all 22 x 79 squares, handed out and taken back as copies, and the map file
// DH3MAP.DAT, 1738 squares in row order.

#include "common/map_cell.h"

namespace dh3 {

inline constexpr int kMapRowCount = 22;
inline constexpr int kMapColumnCount = 79;
inline constexpr const char* kMapFileName = "DH3MAP.DAT";

void InitMapStore();
void ReleaseMapStore();
// Copies the square into the cell; a row outside 1-22 (or a column outside 1-79) copies nothing.
void GetCell(MapCell& cell, int row, int column);
// Copies the cell into the square; a row outside 1-22 (or a column outside 1-79) stores nothing.
void PutCell(const MapCell& cell, int row, int column);
// Fills the store from the map file; a missing or short file is a run-time error.
void LoadMap();
// Writes the store to the map file. The new file replaces the old one only once it is complete,
// so an interrupted save leaves the old map in place.
void SaveMap();

}  // namespace dh3
