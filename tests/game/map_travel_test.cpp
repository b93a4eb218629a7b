/*
 * Tests the map travel loop, which reads keypad digits as one-square steps and spends a turn on
 * each step. It refuses steps off the map edge and repaints the square left behind before drawing
 * the marker on the new one. Each test types its keys ahead and runs MoveOnMap until a key or
 * running out of turns ends the travel. It then checks the position, the turns and the output,
 * both in the visit's copy of the player and in the stored record. XPosition holds the row and
 * YPosition the column.
 */
#include "game/map_travel.h"

#include <gtest/gtest.h>

#include "platform/local_console.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

using MapTravelTest = testing::GameTest;

TEST_F(MapTravelTest, KeypadDigitsStepOneSquareAndSpendATurn) {
    // Flat land has no hazards, and the seed is one under which no stranger comes along.
    for (int row = 9; row <= 11; ++row) {
        for (int column = 8; column <= 11; ++column) {
            MapCell cell;
            GetCell(cell, row, column);
            cell.Terrain = 5;
            PutCell(cell, row, column);
        }
    }
    ::setenv("DH3_SEED", "7", 1);
    PlaceAt(10, 10);
    // Six steps from (10,10): 8 goes up to row 9, 6 right to column 11, 2 twice down to row 11,
    // and 4 twice left to column 9. That ends at (11,9) with 150 − 6 = 144 turns. The 5, the arrow
    // escape and the x move nothing, and Enter ends the travel.
    line->Type(
        "8"
        "6"
        "2"
        "2"
        "4"
        "4"
        "5"
        "\x1b[A"
        "x"
        "\r");
    MoveOnMap();
    const PlayerRecord& player = Visit().CurrentPlayer;
    EXPECT_EQ(player.XPosition, 11);
    EXPECT_EQ(player.YPosition, 9);
    EXPECT_EQ(player.Turns, 144);
    EXPECT_EQ(Stored(1).Turns, 144);  // every step is written when it is taken
    EXPECT_NE(line->sent.find("Zooming Up On Spot....\r\n"), std::string::npos);
    ::unsetenv("DH3_SEED");
}

TEST_F(MapTravelTest, EdgesOfTheMapRefuseTheStepWithoutATurn) {
    struct Case {
        int row, column;
        char key;
    };
    // Each case stands on an edge of the 22-row, 79-column map and steps outward: up from row 1,
    // down from row 22, left from column 1 and right from column 79.
    for (const Case& c : {Case{1, 5, '8'}, Case{22, 5, '2'}, Case{5, 1, '4'}, Case{5, 79, '6'}}) {
        PlaceAt(c.row, c.column);
        Visit().CurrentPlayer.Turns = 10;
        SavePlayer();
        line->TakeSent();
        line->Type(std::string(1, c.key) + "\r");
        MoveOnMap();
        EXPECT_EQ(Visit().CurrentPlayer.Turns, 10) << c.key;
        // XPosition is the row, so an unchanged value shows the refused step left the player in
        // place.
        EXPECT_EQ(Visit().CurrentPlayer.XPosition, c.row);
        EXPECT_NE(line->sent.find("\x1b[24;32H\x1b[1;37mYou can't move that way!                 "),
                  std::string::npos);
    }
}

TEST_F(MapTravelTest, WithoutTurnsTheStepEndsTheTravel) {
    // With one turn, the first 6 moves from column 1 to 2. The second 6 finds no turns left and
    // ends the travel without an Enter.
    Visit().CurrentPlayer.Turns = 1;
    SavePlayer();
    line->Type("66");
    MoveOnMap();
    EXPECT_EQ(Visit().CurrentPlayer.Turns, 0);
    EXPECT_EQ(Visit().CurrentPlayer.YPosition, 2);
    EXPECT_NE(line->sent.find("\x1b[1;31m\x1b[24;32HYou don't have anymore turns left!    "),
              std::string::npos);
    EXPECT_EQ(Stored(1).Turns, 0);  // the step was written when taken
    EXPECT_EQ(Stored(1).YPosition, 2);
}

TEST_F(MapTravelTest, TheSquareLeftBehindShowsItsMapCharacterAgain) {
    // The map picture: grassland dots, and a road square in brown where the player stands.
    WriteFile("MAP.ANS", "\x1b[0;32m\x1b[10;1H\xdb\xf9\xf9");
    line->Type("6\r");
    MoveOnMap();
    const std::string sent = line->sent;
    // The square at (10,1) is repainted with its character in brown. After that, the marker must
    // appear at column 2.
    std::size_t step = sent.find("\x1b[10;1H\x1b[0;33m\xdb");
    ASSERT_NE(step, std::string::npos);
    EXPECT_NE(sent.find("\x1b[10;2H\x01", step), std::string::npos);  // the marker moved on
}

TEST_F(MapTravelTest, TheTravelScreenNamesTheTerrainAndTurns) {
    // The player's square at (10,1) gets terrain 6, which the travel screen names Dirt Road.
    ChangeSquare(10, 1, [](MapCell& cell) { cell.Terrain = 6; });
    line->Type("r\r");
    MoveOnMap();
    EXPECT_NE(line->sent.find("Current Terrain Is: Dirt Road    \x1b[1;32mYou have 150 turns left."),
              std::string::npos);
}

TEST_F(MapTravelTest, DisplayMapShowsTheMarker) {
    // The marker is drawn at the player's row and column in magenta, and the x answers the
    // continue prompt.
    PlaceAt(3, 7);
    line->Type("x");
    DisplayMap();
    EXPECT_NE(line->sent.find("\x1b[3;7H\x1b[1;35m\x01"), std::string::npos);
    EXPECT_NE(line->sent.find(" on the screen.  Press Any Key To Continue."), std::string::npos);
}

}  // namespace
}  // namespace dh3
