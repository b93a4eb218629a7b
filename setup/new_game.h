#pragma once
// A fresh game: the data files deleted and a new map built from the map text.

#include <functional>

#include "setup/map_text.h"

namespace dh3 {

// Deletes DH3USER.DAT, DH3MAP.DAT and DH3CAMP.DAT; missing files are no error.
void DeleteGameFiles();
// Fills the map store from the terrain: exits open except at the map's edges, "Nobody" as the
// last cowboy, and gold on about one square in fifteen, drawn from the generator as it stands.
// beforeSquare runs before each square is made, row by row (the setup program ends there when the
// sysop presses a key).
void BuildMapFromGrid(const TerrainGrid& terrain, const std::function<void()>& beforeSquare = {});
// Writes the map store to DH3MAP.DAT.
void WriteMapFile();

}  // namespace dh3
