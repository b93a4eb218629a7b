/*
 * Reads a text map into a 22 by 79 grid of terrains, draws that grid as a terminal picture, and
 * turns it into a saved game. The text tests build every line from kTerrainSymbols, so each
 * square's expected terrain follows from its row and column alone. NewGameTest seeds the
 * generator, opens the map store, builds from the grid, writes the map aside and swaps it in with
 * ReplaceGame. Its TearDown releases the store before the fixture's own cleanup. The last tests
 * check that a new game replaces the old one only whole, and not while a record stays locked.
 */
#include "setup/map_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/map_store.h"
#include "platform/random.h"
#include "platform/record_file.h"
#include "setup/map_picture.h"
#include "setup/new_game.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

// A map line of 79 characters cycling through the terrains, shifted by `shift`.
std::string Line(int shift, std::size_t length = 79) {
    // The character for terrain (column + shift) mod kTerrainCount is used. With shift 0, column 0
    // is terrain 0. With shift 1, column 0 is terrain 1.
    std::string line;
    for (std::size_t column = 0; column < length; ++column) {
        line += static_cast<char>(kTerrainSymbols[(column + shift) % kTerrainCount].character);
    }
    return line;
}

// Gives the terrain that Line puts at a column, as the table index cast to Terrain. For shift 2,
// column 78 is terrain 80 mod kTerrainCount.
Terrain Expected(int shift, int column) {
    return static_cast<Terrain>((column + shift) % kTerrainCount);
}

TEST(MapText, TwentyTwoLinesOf79CharactersMatchSquareForSquare) {
    // CRLF and bare LF line ends must give the same grid.
    for (const char* lineEnd : {"\r\n", "\n"}) {
        std::string text;
        for (int row = 0; row < 22; ++row) text += Line(row) + lineEnd;
        TerrainGrid grid = ReadMapText(text);
        for (int row = 0; row < 22; ++row) {
            for (int column = 0; column < 79; ++column) ASSERT_EQ(grid[row][column], Expected(row, column));
        }
    }
}

TEST(MapText, ShortAndLongLinesAndAShortText) {
    std::string text = Line(0) + "XYZ\r\n"     // columns 80 on are ignored
                       + Line(1, 78) + "\r\n"  // its CR becomes column 79, the next line is swallowed
                       + Line(2) + "\r\n" + Line(3) + "\r\n";
    TerrainGrid grid = ReadMapText(text);
    EXPECT_EQ(grid[0][78], Expected(0, 78));
    EXPECT_EQ(grid[1][77], Expected(1, 77));
    // The CR that fills column 79 matches no terrain, so that square is Flat Land.
    EXPECT_EQ(grid[1][78], kFlatLand);
    EXPECT_EQ(grid[2][0], Expected(3, 0));  // row 3 comes from the fourth line
    for (int row = 3; row < 22; ++row) EXPECT_EQ(grid[row][0], kFlatLand);  // past the end: Flat Land
}

TEST(MapText, CharactersOfNoTerrainAreFlatLand) {
    // The 76 dots pad the line. The first character and a dot match no terrain, so both give Flat
    // Land.
    TerrainGrid grid = ReadMapText("A\xe8\xdb" + std::string(76, '.') + "\r\n");
    EXPECT_EQ(grid[0][0], kFlatLand);
    EXPECT_EQ(grid[0][1], kTown);
    EXPECT_EQ(grid[0][2], kDirtRoad);
    EXPECT_EQ(grid[0][3], kFlatLand);
}

TEST(MapPicture, PutsEachSquareAtItsRowAndColumnInItsColour) {
    TerrainGrid grid{};
    for (auto& row : grid) row.fill(kFlatLand);
    grid[0][0] = kDesert;
    grid[21][78] = kTown;
    std::string picture = MapPicture(grid);
    // Terminal positions count from 1, so the first square comes after a move to row 1, column 1
    // and a colour sequence. The last row, 22, is reached too, and the town square is drawn in
    // bright white.
    EXPECT_NE(picture.find("\x1b[1;1H\x1b[1;33m\xb2"), std::string::npos);
    EXPECT_NE(picture.find("\x1b[22;1H"), std::string::npos);
    EXPECT_NE(picture.find("\x1b[1;37m\xe8"), std::string::npos);
}

class NewGameTest : public testing::DoorTest {
  protected:
    void TearDown() override {
        ReleaseMapStore();
        testing::DoorTest::TearDown();
    }
    std::string BuildAndSave(const TerrainGrid& grid) {
        // Seed 0 makes gold placement repeat, which the second BuildAndSave in the first test
        // relies on.
        SetRandomSeed(0);  // the generator as a program starts it
        InitMapStore();
        BuildMapFromGrid(grid);
        ReplaceGame(WriteMapFile());
        return ReadFile("DH3MAP.DAT");
    }
};

// GetCell counts rows and columns from 1. Exits that would leave the map are 0: up and left at
// (1,1), down and right at (22,79).
TEST_F(NewGameTest, SquaresStartWithExitsNobodyAndSomeGold) {
    TerrainGrid grid{};
    for (auto& row : grid) row.fill(kGrassland);
    std::string first = BuildAndSave(grid);
    EXPECT_EQ(first.size(), 92114u);
    MapCell corner;
    GetCell(corner, 1, 1);
    EXPECT_EQ(corner.ExitUp, 0);
    EXPECT_EQ(corner.ExitLeft, 0);
    EXPECT_EQ(corner.ExitDown, 2);
    EXPECT_EQ(corner.ExitRight, 1);
    EXPECT_EQ(corner.LastCowboy.Text(), "Nobody");
    EXPECT_EQ(corner.Terrain, kGrassland);
    MapCell far;
    GetCell(far, 22, 79);
    EXPECT_EQ(far.ExitDown, 0);
    EXPECT_EQ(far.ExitRight, 0);
    EXPECT_EQ(far.ExitUp, 21);
    EXPECT_EQ(far.ExitLeft, 22);

    int withGold = 0;
    for (int row = 1; row <= 22; ++row) {
        for (int column = 1; column <= 79; ++column) {
            MapCell cell;
            GetCell(cell, row, column);
            EXPECT_GE(cell.AreaGold, 0);
            EXPECT_LE(cell.AreaGold, 250);
            withGold += cell.AreaGold > 0;
        }
    }
    // 22 rows times 79 columns is 1738 squares. In integer arithmetic the bounds are 1738/15/2 =
    // 57 and 1738/15*2 = 230, so from 58 to 229 squares must hold gold.
    EXPECT_GT(withGold, 1738 / 15 / 2);  // about one square in fifteen
    EXPECT_LT(withGold, 1738 / 15 * 2);
    // Built again from the same text, the map comes out the same, gold included.
    EXPECT_EQ(BuildAndSave(grid), first);
}

TEST_F(NewGameTest, TheNewGameTakesTheOldOnesPlaceOnlyWhenComplete) {
    WriteFile("DH3USER.DAT", "old players");
    WriteFile("DH3CAMP.DAT", "old camps");
    WriteFile("DH3MAP.DAT", "old map");
    InitMapStore();
    const std::string aside = WriteMapFile();
    // Written beside the old map under a name of its own; the old game is still whole.
    EXPECT_NE(aside, "DH3MAP.DAT");
    EXPECT_EQ(std::filesystem::file_size(aside), 92114u);
    EXPECT_EQ(ReadFile("DH3USER.DAT"), "old players");
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), "old map");
    // ReplaceGame removes the old player and camp files, and the aside file takes the DH3MAP.DAT
    // name. Afterwards the aside name no longer exists.
    ReplaceGame(aside);
    EXPECT_FALSE(std::filesystem::exists("DH3USER.DAT"));
    EXPECT_FALSE(std::filesystem::exists("DH3CAMP.DAT"));
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_EQ(std::filesystem::file_size("DH3MAP.DAT"), 92114u);
}

// Another program that keeps a record locked (a stopped door) keeps the old game: the new map goes.
TEST_F(NewGameTest, AGameWithARecordThatStaysLockedIsKept) {
    const std::string players(488, 'p');
    WriteFile("DH3USER.DAT", players);
    WriteFile("DH3MAP.DAT", "old map");
    InitMapStore();
    const std::string aside = WriteMapFile();
    // The player file is exactly one record of 488 bytes. Its records are locked through a second
    // handle before ReplaceGame runs. ReplaceGame must then throw LockNotGranted, delete the aside
    // map, and leave both old files as they were.
    RecordFile holder("DH3USER.DAT", 488);
    ASSERT_EQ(holder.Reset(), 0);
    holder.LockRecords(0, 1, true);
    EXPECT_THROW(ReplaceGame(aside), LockNotGranted);
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadFile("DH3USER.DAT"), players);
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), "old map");
}

TEST_F(NewGameTest, DeletingTheGameFilesIgnoresMissingOnes) {
    WriteFile("DH3USER.DAT", "x");
    WriteFile("DH3CAMP.DAT", "x");
    // No DH3MAP.DAT exists here, and the call must still succeed and remove the two files that do.
    DeleteGameFiles();
    EXPECT_FALSE(std::filesystem::exists("DH3USER.DAT"));
    EXPECT_FALSE(std::filesystem::exists("DH3CAMP.DAT"));
}

}  // namespace
}  // namespace dh3
