#pragma once
// The map in memory: all 22 x 79 squares, handed out and taken back as copies, and the map file
// DH3MAP.DAT, 1738 squares in row order.

#include <cstdint>
#include <vector>

#include "common/map_cell.h"

namespace dh3 {

inline constexpr int kMapRowCount = 22;
inline constexpr int kMapColumnCount = 79;
inline constexpr const char* kMapFileName = "DH3MAP.DAT";

// Whether the row is one of 1-22 and the column one of 1-79.
bool OnMap(int row, int column);

void InitMapStore();
void ReleaseMapStore();
// Copies the square into the cell; a row outside 1-22 (or a column outside 1-79) copies nothing.
void GetCell(MapCell& cell, int row, int column);
// Copies the cell into the square; a row outside 1-22 (or a column outside 1-79) stores nothing.
void PutCell(const MapCell& cell, int row, int column);
// Fills the store from the map file, read whole under a shared lock (a screen that shows squares
// loads it afresh, so that it shows what other nodes did meanwhile); a missing or short file is a
// run-time error.
void LoadMap();
// Writes the store to the map file as a new file that replaces the old one once it is complete (a
// new game); during visits the map changes a square at a time.
void SaveMap();

// The store as the bytes of a map file.
std::vector<std::uint8_t> MapFileBytes();

// The record number (from 1) of a square in the map file; a square off the map is a range error.
int SquareNumber(int row, int column);
// The square as the map file holds it now.
MapCell ReadSquare(int row, int column);
// Whether a square of the map file names the camp.
bool MapFileNamesCamp(int campNumber);

}  // namespace dh3
