/*
 * Tests the commands a player runs on the square where they stand: leaving men on guard, taking
 * gold, searching the map for their own guards, and praying for gold. Each test edits the square
 * at (10,1), where the fixture player stands, and types any answers ahead. It then checks the
 * output, the visit's copies of the player and the square, and the stored records, which each
 * command writes at once. The last test reaches the same commands through the main menu keys.
 */
#include "game/square_commands.h"

#include <gtest/gtest.h>

#include "common/terrain.h"
#include "door/terminal_output.h"
#include "game/main_menu.h"
#include "platform/random.h"
#include "tests/game/caller_screen.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

using SquareCommandsTest = testing::GameTest;

TEST_F(SquareCommandsTest, PutOnGuardPoolsTheBandWithTheMenOnTheSquare) {
    const int other = AddPlayer("bart", 1, 1, 10);
    struct Case {
        const char* what;
        std::uint8_t terrain;
        int owner, guards, men;
        const char* typed;
        const char* answer;
        int menAfter, guardsAfter, ownerAfter;
    };
    // The pool is the men with the player plus the guards already on the square, when those are
    // the player's own or mercenaries with owner 0. For example, 10 men and 7 mercenaries make 17;
    // leaving 3 keeps 14 and makes the square player 1's. Leaving 0 frees the square to owner 0.
    // The number is read from the typed digits, so "3 men" is 3 and "lots" is 0. Roads are refused
    // even when free, and so are squares guarded by another player.
    const Case cases[] = {
        {"a road, even a free one", kDirtRoad, 0, 0, 50, "",
         "\r\n\x1b[1;34mYou're not allowed to leave men guarding roads.\r\n", 50, 0, 0},
        {"another's guards", kGrassland, other, 4, 50, "",
         "\r\n\x1b[1;34mSorry, there are already men guarding this area.\r\n", 50, 4, other},
        {"too many", kGrassland, 1, 5, 10, "16\r",
         "\r\n\x1b[1;34mSorry, but you don't have that many men!\r\n", 10, 5, 1},
        {"a town", kTown, 0, 0, 50, "20\r", "You now have 30 with you, and 20\r\nare on guard.\r\n", 30, 20,
         1},
        {"all of a pool with own guards", kGrassland, 1, 5, 10, "15\r",
         "\r\n\x1b[1;37mYou have 15 to put on guard.\r\n\x1b[1;31mHow many men do you wish to leave here? "
         "15\r\n"
         "\r\n\x1b[1;34mDone.\r\n\r\n\x1b[1;33mYou now have 0 with you, and 15\r\nare on guard.\r\n",
         0, 15, 1},
        {"none, which frees the square", kGrassland, 1, 5, 10, "0\r", "You now have 15 with you, and 0\r\n",
         15, 0, 0},
        {"some, the mercenaries joining", kGrassland, 0, 7, 10, "3 men\r", "You have 17 to put on guard.", 14,
         3, 1},
        {"no digits at all", kGrassland, 0, 0, 10, "lots\r", "You now have 10 with you, and 0\r\n", 10, 0, 0},
    };
    for (const Case& c : cases) {
        ChangeSquare(10, 1, [&c](MapCell& square) {
            square.Terrain = c.terrain;
            square.GuardOwner = static_cast<std::int16_t>(c.owner);
            square.GuardMen = c.guards;
        });
        // cell is a reference to the visit's copy of the current square, which ChangeSquare keeps
        // in step, so it shows the command's effect directly.
        const MapCell& cell = Visit().CurrentCell;
        Visit().CurrentPlayer.Men = c.men;
        WritePlayer(Visit().CurrentPlayer, 1);
        // The stored square before the command, compared against when the command did not finish
        // with Done.
        const MapCell storedBefore = SquareAt(10, 1);
        line->TakeSent();
        line->Type(c.typed);
        PutOnGuard();
        EXPECT_NE(line->sent.find(c.answer), std::string::npos) << c.what << "\n" << line->sent;
        EXPECT_EQ(Visit().CurrentPlayer.Men, c.menAfter) << c.what;
        EXPECT_EQ(cell.GuardMen, c.guardsAfter) << c.what;
        EXPECT_EQ(cell.GuardOwner, c.ownerAfter) << c.what;
        const bool done = line->sent.find("Done.") != std::string::npos;
        // Only a done command changes the square; both records are written at once.
        EXPECT_EQ(SquareAt(10, 1), done ? cell : storedBefore) << c.what;
        EXPECT_EQ(Stored(1).Men, c.menAfter) << c.what;
    }
}

TEST_F(SquareCommandsTest, GetGoldTakesWhatLiesThereAndWritesItAtOnce) {
    ChangeSquare(10, 1, [](MapCell& square) { square.AreaGold = 1; });
    GetGold();
    EXPECT_EQ(line->TakeSent(), "\r\n\x1b[1;34mYou take 1 gold pieces from this area.\r\n");
    EXPECT_EQ(Visit().CurrentPlayer.Gold, 1001);
    EXPECT_EQ(SquareAt(10, 1).AreaGold, 0);
    EXPECT_EQ(Stored(1).Gold, 1001);

    // The second call finds the square emptied, so the gold stays at 1001.
    GetGold();
    EXPECT_EQ(line->TakeSent(), "\r\n\x1b[1;34mThere isn't any gold here to take!\r\n");
    EXPECT_EQ(Visit().CurrentPlayer.Gold, 1001);
}

// Men and gold stop at the largest count a record holds; what does not fit stays where it was.
TEST_F(SquareCommandsTest, AFullPurseOrBandLeavesTheRestOnTheSquare) {
    constexpr std::int32_t kMost = 2147483647;
    Visit().CurrentPlayer.Gold = kMost - 100;
    Visit().CurrentPlayer.Men = kMost - 10;
    SavePlayer();
    ChangeSquare(10, 1, [](MapCell& square) {
        square.AreaGold = 250;
        square.GuardOwner = 1;
        square.GuardMen = 2000000000;
    });
    // Only 100 of the 250 pieces fit below the limit, so 150 stay on the square.
    GetGold();
    EXPECT_NE(line->TakeSent().find("You take 100 gold pieces from this area."), std::string::npos);
    // Leaving 0 would bring all 2,000,000,000 guards back, but only 10 more men fit. So
    // 1,999,999,990 stay on guard and the square keeps its owner.
    line->Type("0\r");
    PutOnGuard();
    EXPECT_NE(line->TakeSent().find("You now have 2147483647 with you, and 1999999990\r\n"),
              std::string::npos);
    const PlayerRecord stored = Stored(1);
    EXPECT_EQ(stored.Gold, kMost);
    EXPECT_EQ(stored.Men, kMost);
    const MapCell square = SquareAt(10, 1);
    EXPECT_EQ(square.AreaGold, 150);
    EXPECT_EQ(square.GuardMen, 1999999990);
    EXPECT_EQ(square.GuardOwner, 1);  // his men are still on guard there
}

TEST_F(SquareCommandsTest, TheSearchShowsOnlyThePlayersOwnGuards) {
    const int other = AddPlayer("bart", 1, 1, 10);
    auto change = [this](int row, int column, auto edit) { ChangeSquare(row, column, edit); };
    change(3, 3, [](MapCell& cell) { cell.GuardOwner = 1, cell.GuardMen = 4; });
    change(22, 79, [](MapCell& cell) { cell.GuardOwner = 1, cell.GuardMen = 1; });
    change(3, 4, [](MapCell& cell) { cell.GuardOwner = 1, cell.GuardMen = 0; });  // no men left there
    change(3, 5,
           [other](MapCell& cell) { cell.GuardOwner = static_cast<std::int16_t>(other), cell.GuardMen = 9; });
    change(3, 6, [](MapCell& cell) { cell.GuardMen = 9; });  // mercenaries
    change(3, 7, [](MapCell& cell) { cell.Terrain = kFlatLand; });
    change(3, 8, [](MapCell& cell) { cell.Terrain = kDirtRoad; });
    change(10, 1, [](MapCell& cell) { cell.GuardOwner = 1, cell.GuardMen = 2; });
    // A key after the map, and one for the page prompt that the 23rd line brings.
    line->Type("xx");
    SearchMen();

    const std::string& sent = line->sent;
    const std::string trailer =
        "\x1b[1;37mYou have men where the \x1b[1;35m\x02\x1b[1;37m's are at.\r\n"
        "\x1b[0;36m<\x1b[1;36mMore\x1b[0;36m>\b\b\b\b\b\b      \b\b\b\b\b\b";
    ASSERT_GT(sent.size(), trailer.size());
    // The output must end with the legend and the More prompt, which backspaces and blanks then
    // erase.
    EXPECT_EQ(sent.substr(sent.size() - trailer.size()), trailer);
    EXPECT_EQ(sent.substr(0, 7), "\x1b[2J\x1b[H");
    // The first 4 bytes, the clear, are cut so the screen model starts at the home code, and the
    // trailer is cut from the end.
    auto screen = testing::CallerScreenOf(sent.substr(4, sent.size() - 4 - trailer.size()));
    // Every one of the 22 × 79 squares shows its terrain symbol and colour, with two exceptions.
    // Flat land is drawn as ^ in colour 0, and squares where the player has men are drawn as
    // character 2 in colour 13. The square at (3,4), which has no men, and the squares of Bart and
    // the mercenaries keep their plain terrain.
    for (int row = 1; row <= 22; ++row) {
        for (int column = 1; column <= 79; ++column) {
            MapCell square;
            GetCell(square, row, column);
            const bool own =
                (row == 3 && column == 3) || (row == 22 && column == 79) || (row == 10 && column == 1);
            Cell expected{kTerrainSymbols[square.Terrain].character, kTerrainSymbols[square.Terrain].color};
            if (square.Terrain == kFlatLand) expected = Cell{'^', 0};
            if (own) expected = Cell{2, 13};
            const Cell shown = screen->CellAt(column, row);
            ASSERT_EQ(shown.character, expected.character) << row << "," << column;
            ASSERT_EQ(testing::ForegroundOf(shown), expected.attribute) << row << "," << column;
        }
        // Column 80 is left blank on every row.
        EXPECT_EQ(screen->CellAt(80, row).character, ' ');
    }
}

TEST_F(SquareCommandsTest, PrayingSpendsATurnForASmallChanceOfGold) {
    struct Case {
        std::uint32_t seed;  // chosen for its draws of Round(Random x 100) and Round(Random x 25)
        int gift;            // -1: no luck
    };
    // Seed 99 brings no luck, 417 luck with a gift of 0, and 194 a gift of 25. In each case the
    // one turn is spent and the gold grows by the gift.
    for (const Case& c : {Case{99, -1}, Case{417, 0}, Case{194, 25}}) {
        PlayerRecord& player = Visit().CurrentPlayer;
        player.Gold = 100;
        player.Turns = 1;
        SavePlayer();
        SetRandomSeed(c.seed);
        line->TakeSent();
        Pray();
        std::string expected = "\r\n\x1b[1;34mYou give your blessings to God.\r\n\r\n";
        if (c.gift >= 0) {
            expected +=
                "\x1b[1;31mGod gives you good luck, and " + std::to_string(c.gift) + " gold pieces.\r\n";
        }
        EXPECT_EQ(line->sent, expected + "\r\n") << c.seed;
        EXPECT_EQ(player.Gold, 100 + std::max(c.gift, 0));
        EXPECT_EQ(player.Turns, 0);
    }

    // With no turn left, the prayer is refused and the turns stay at 0.
    line->TakeSent();
    Pray();
    EXPECT_EQ(line->sent, "\r\n\x1b[1;34mYou must have a turn to pray to God!\r\n");
    EXPECT_EQ(Visit().CurrentPlayer.Turns, 0);
    EXPECT_EQ(Stored(1).Turns, 0);  // every prayer is written at once
}

TEST_F(SquareCommandsTest, AboutOnePrayerInTenIsHeard) {
    PlayerRecord& player = Visit().CurrentPlayer;
    constexpr int kPrayers = 20000;
    player.Turns = kPrayers;
    player.Gold = 0;
    SavePlayer();
    // One fixed seed makes the 20,000 draws, and so the checked rates, the same on every run.
    SetRandomSeed(20260305);
    int heard = 0;
    for (int prayer = 0; prayer < kPrayers; ++prayer) {
        DoorClearScreen();  // no page prompt between the prayers
        Pray();
        heard += testing::CountOf(line->TakeSent(), "God gives you good luck");
    }
    // The share heard must lie within 0.008 of 0.105.
    EXPECT_NEAR(heard / double(kPrayers), 0.105, 0.008);
    EXPECT_NEAR(player.Gold / double(heard), 12.5, 0.8);  // 0 to 25, the ends half as likely
    EXPECT_EQ(player.Turns, 0);
}

TEST_F(SquareCommandsTest, TheMenuRunsTheSquareCommands) {
    ChangeSquare(10, 1, [](MapCell& square) { square.AreaGold = 40; });
    SetRandomSeed(99);  // a prayer that is not heard
    // The keys run get gold on the 40 pieces, a prayer that is not heard, and a guard order
    // answered with 5. Then comes the search, with two keys for its map and page prompt, and
    // finally q. That leaves 1040 gold, 149 turns and 45 men with 5 on guard.
    line->Type("gcp5\rsxxq");
    EXPECT_THROW(MainMenu(), ProgramExit);
    const PlayerRecord stored = Stored(1);
    EXPECT_EQ(stored.Gold, 1040);
    EXPECT_EQ(stored.Turns, 149);
    EXPECT_EQ(stored.Men, 45);
    EXPECT_EQ(Visit().CurrentCell.GuardMen, 5);
    // The search's echo has no line end: the map follows on a cleared screen.
    EXPECT_NE(line->sent.find("S\x1b[1;31m=\x1b[1;37mSearch For Your Men\x1b[2J\x1b[H"), std::string::npos);
    EXPECT_NE(line->sent.find("You have men where the "), std::string::npos);
}

}  // namespace
}  // namespace dh3
