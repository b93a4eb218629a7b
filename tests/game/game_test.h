#pragma once
// The fixture of game tests: a remote caller on a scripted line (the caller's screen is what the
// line receives), a map of grassland with open exits, and the caller as player 1.

#include <cstdlib>
#include <functional>

#include "common/map_store.h"
#include "common/player_file.h"
#include "door/door_session.h"
#include "game/login.h"
#include "game/visit_state.h"
#include "platform/local_console.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3::testing {

class GameTest : public DoorTest {
  protected:
    void SetUp() override {
        DoorTest::SetUp();
        // Every step on the map seeds the generator from the clock; a fixed seed keeps the
        // hazards and encounters of a test's walk the same from run to run (this one brings none
        // in the first fifty steps).
        ::setenv("DH3_SEED", "1117", 1);
        ResetVisitState();
        line = &StartRemote();
        Door().StatusOn = false;
        Door().FirstName = "Dusty";
        Door().LastName = "Trails";
        Console().Screen.SetWindow(1, 1, 80, 24);
        InitMapStore();
        for (int row = 1; row <= kMapRowCount; ++row) {
            for (int column = 1; column <= kMapColumnCount; ++column) {
                MapCell cell;
                cell.Terrain = 8;  // grassland
                cell.ExitUp = row > 1;
                cell.ExitDown = row < kMapRowCount;
                cell.ExitLeft = column > 1;
                cell.ExitRight = column < kMapColumnCount;
                cell.LastCowboy = "nobody";
                PutCell(cell, row, column);
            }
        }
        SaveMap();  // the files are what the game reads and writes
        VisitState& visit = Visit();
        visit.CurrentPlayer = NewPlayerRecord("Dusty", "Trails");
        visit.CurrentPlayer.Alias = "kid dusty";
        visit.PlayerNumber = AppendPlayer(visit.CurrentPlayer);
        PlaceAt(10, 1);
    }
    void TearDown() override {
        ::unsetenv("DH3_SEED");
        ReleaseMapStore();
        DoorTest::TearDown();
    }

    void PlaceAt(int row, int column) {
        VisitState& visit = Visit();
        visit.CurrentPlayer.XPosition = static_cast<std::int16_t>(row);
        visit.CurrentPlayer.YPosition = static_cast<std::int16_t>(column);
        SavePlayer();
        visit.CurrentCell = ReadSquare(row, column);
    }
    // Writes the visit's copy of the caller to the player file, where the game reads him from.
    void SavePlayer() {
        const VisitState& visit = Visit();
        WritePlayer(visit.CurrentPlayer, visit.PlayerNumber);
    }
    // Changes a square in the map file (and the visit's copy when it is the caller's square).
    void ChangeSquare(int row, int column, const std::function<void(MapCell&)>& change) {
        MapCell square = ReadSquare(row, column);
        change(square);
        PutCell(square, row, column);
        WriteRecordAt(kMapFileName, SquareNumber(row, column), EncodeMapCell(square));
        const PlayerRecord& player = Visit().CurrentPlayer;
        if (player.XPosition == row && player.YPosition == column) Visit().CurrentCell = square;
    }
    // The square as the map file holds it.
    MapCell SquareAt(int row, int column) { return ReadSquare(row, column); }
    // Another player on the file; returns its number.
    int AddPlayer(const std::string& alias, int row, int column, int men, bool killed = false) {
        PlayerRecord other = NewPlayerRecord("Other", alias);
        other.Alias = alias;
        other.XPosition = static_cast<std::int16_t>(row);
        other.YPosition = static_cast<std::int16_t>(column);
        other.Men = men;
        other.Killed = killed;
        return AppendPlayer(other);
    }
    PlayerRecord Stored(int number) {
        PlayerRecord player;
        ReadPlayer(player, number);
        return player;
    }

    ScriptedLine* line = nullptr;
};

}  // namespace dh3::testing
