#pragma once
// A fresh game: a new map built from the map text, which takes the old game's place only once it is
// complete, so that a sysop who stops the building (or has no map text) keeps the old game.

#include <functional>
#include <string>

#include "setup/map_text.h"

namespace dh3 {

// How many players DH3USER.DAT holds (0 when there is no such file).
int PlayerCount();
// "1 player", "40 players".
std::string PlayersText(int players);

// Deletes DH3USER.DAT, DH3MAP.DAT and DH3CAMP.DAT; missing files are no error.
void DeleteGameFiles();
// Fills the map store from the terrain: exits open except at the map's edges, "Nobody" as the
// last cowboy, and gold on about one square in fifteen, drawn from the generator as it stands.
// beforeSquare runs before each square is made, row by row (the setup program ends there when the
// sysop presses a key).
void BuildMapFromGrid(const TerrainGrid& terrain, const std::function<void()>& beforeSquare = {});
// Writes the map store to a new map file beside DH3MAP.DAT and returns its name.
std::string WriteMapFile();
// Puts the new game in place: the players and camps of the old one deleted and the new map file
// moved in, under locks of the old files, so that no visit is halfway through a change meanwhile.
void ReplaceGame(const std::string& newMapFile);

}  // namespace dh3
