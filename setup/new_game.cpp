/*
 * Builds a new game map in the map store from a terrain grid and swaps it in for the old game.
 * BuildMapFromGrid fills every cell, WriteMapFile saves the store to a file beside DH3MAP.DAT, and
 * ReplaceGame then locks the old player, map and camp files, deletes them and moves the new map
 * in. The old files are touched only once the new map file exists.
 */
#include "setup/new_game.h"

#include <cstdio>
#include <filesystem>

#include "common/camp_file.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "platform/random.h"
#include "platform/record_file.h"
#include "platform/text_file.h"

namespace dh3 {

int PlayerCount() {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(kPlayerFileName, error);
    // Integer division drops a partial trailing record: bytes for 2.5 records count as 2 players.
    return error ? 0 : static_cast<int>(bytes / PlayerRecord::kSize);
}

std::string PlayersText(int players) {
    return std::to_string(players) + (players == 1 ? " player" : " players");
}

void DeleteGameFiles() {
    std::remove(kPlayerFileName);
    std::remove(kMapFileName);
    std::remove(kCampFileName);
}

void BuildMapFromGrid(const TerrainGrid& terrain, const std::function<void()>& beforeSquare) {
    for (int row = 1; row <= kMapRows; ++row) {
        for (int column = 1; column <= kMapColumns; ++column) {
            if (beforeSquare) beforeSquare();
            MapCell cell;
            cell.Terrain = terrain[row - 1][column - 1];
            // Exits hold row numbers, with 0 at the map's edge: up and down name the neighbouring
            // row, left and right the same row. Row 1, column 79 gets ExitUp 0, ExitDown 2,
            // ExitRight 0 and ExitLeft 1.
            cell.ExitUp = static_cast<std::uint8_t>(row == 1 ? 0 : row - 1);
            cell.ExitDown = static_cast<std::uint8_t>(row == kMapRows ? 0 : row + 1);
            cell.ExitRight = static_cast<std::uint8_t>(column == kMapColumns ? 0 : row);
            cell.ExitLeft = static_cast<std::uint8_t>(column == 1 ? 0 : row);
            // One square in fifteen gets a little gold, 0 to 250 pieces.
            if (Round(Random() * 15) == 10) cell.AreaGold = static_cast<std::int32_t>(Round(Random() * 250));
            cell.LastCowboy = "Nobody";
            PutCell(cell, row, column);
        }
    }
}

std::string WriteMapFile() {
    return WriteAside(kMapFileName, MapFileBytes());
}

void ReplaceGame(const std::string& newMapFile) {
    // Locked in the order every program takes them: players, map, camps.
    RecordFile players(kPlayerFileName, 1), map(kMapFileName, 1), camps(kCampFileName, 1);
    try {
        for (RecordFile* file : {&players, &map, &camps}) {
            // A file is locked only when Reset returns 0; the others are passed over without a
            // lock.
            if (file->Reset() == 0) file->Lock();
        }
    } catch (const LockNotGranted&) {
        // A program that keeps a record locked keeps the old game too; the new map goes.
        std::remove(newMapFile.c_str());
        throw;
    }
    // Runs while the three locks are held, after every lock was taken.
    DeleteGameFiles();
    MoveIntoPlace(newMapFile, kMapFileName);
}

}  // namespace dh3
