/*
 * Runs the encounters met on the map (an armed stranger, wandering men and a stranger selling
 * maps) with the random generator seeded so each draw is known. Each test sets the gold and men,
 * types the caller's keys ahead, calls one encounter, then checks the exact text sent, the changed
 * player and which keys were left unread. StrangerMapTest marks squares with gold, guards and a
 * camp. It then reads the bought map back through an ANSI screen, so each of the 22 by 79 squares
 * can be checked by row and column.
 */
#include "game/encounters.h"

#include <gtest/gtest.h>

#include "common/terrain.h"
#include "platform/random.h"
#include "tests/game/caller_screen.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

using EncountersTest = testing::GameTest;

TEST_F(EncountersTest, EachArmedStrangerKillsHisMenButNeverMoreThanThePlayerHas) {
    // The seeds make the first draw of Round(Random x 5) come out 0, 1, ..., 5.
    struct Case {
        std::uint32_t seed;
        const char* stranger;
        int killsOfMany;
    };
    // Seeds 1 and 4 give draws 0 and 1, and both bring the warrior with a rifle, so five strangers
    // cover the six draws.
    const Case cases[] = {
        {1, "Stray Warrior holding a Rifle", 25},     {4, "Stray Warrior holding a Rifle", 25},
        {10, "Peasant holding a Revolver", 2},        {16, "Stray Pioneer Member holding a Shotgun", 150},
        {23, "Bounty Hunter holding a Shotgun", 100}, {29, "Outlaw holding a Snubnose 38", 100}};
    for (const Case& c : cases) {
        for (int men : {1000, 10, 0}) {
            // A stranger kills at most the men the player has: with 10 men the warrior's 25
            // becomes 10, and with none nobody is killed.
            const int killed = std::min(men, c.killsOfMany);
            PlayerRecord& player = Visit().CurrentPlayer;
            player.Men = men;
            player.Gold = 5;
            SavePlayer();
            SetRandomSeed(c.seed);
            line->TakeSent();
            line->Type("x");
            MeetArmedStranger();
            EXPECT_NE(
                line->sent.find(std::string("\x1b[2J\x1b[H\x1b[1;37mYou encounter a ") + c.stranger +
                                " in his hand.\r\n\r\n\x1b[1;36mHe kills " + std::to_string(killed) +
                                " men before your army gets a chance\r\nto react, firing back and killing "
                                "him.\r\n\r\n\x1b[1;31mYour men find 10 gold on the dead body.\r\n"),
                std::string::npos)
                << c.seed << " " << men;
            EXPECT_EQ(player.Men, men - killed);
            // The 10 gold found is added to the 5 set, however many men were killed.
            EXPECT_EQ(player.Gold, 15);
        }
    }
}

TEST_F(EncountersTest, WanderingMenJoinAndOnlyEnterEndsTheWait) {
    struct Case {
        std::uint32_t seed;  // makes Round(Random x 25) the number that joins
        int joining;
    };
    // Seeds 32 and 95 give the two ends of the range, 0 and 25 men.
    for (const Case& c : {Case{32, 0}, Case{95, 25}}) {
        Visit().CurrentPlayer.Men = 50;
        SavePlayer();
        SetRandomSeed(c.seed);
        line->TakeSent();
        // The space, the y and the Esc are read and passed over; only the Enter after them ends
        // the wait.
        line->Type(" y\x1b\r");
        MeetWanderingMen();
        EXPECT_NE(
            line->sent.find("\x1b[1;31mYou encounter " + std::to_string(c.joining) +
                            " wandering men.\r\n\r\n\x1b[1;37mThey join up with your army and become loyal "
                            "to you.\r\n\r\n\x1b[1;31mPress [\x1b[1;37mENTER\x1b[1;31m] to continue:"),
            std::string::npos);
        EXPECT_EQ(Visit().CurrentPlayer.Men, 50 + c.joining);
        EXPECT_FALSE(line->ByteReady());  // everything up to Enter was read
    }
}

TEST_F(EncountersTest, TheMapScreenAfterAnEncounterIsShownWithItsNoticeOrAsTheTerminalCode) {
    SetRandomSeed(1);
    line->Type("x");
    MeetArmedStranger();
    // Without MAP.ANS, the map screen that follows an encounter shows the caller the missing-file
    // notice.
    EXPECT_NE(line->sent.find("File (MAP.ANS) is missing!  Please inform your sysop!"), std::string::npos);

    WriteFile("MAP.ANS", "the map picture");
    Visit().TerminalDetected = true;
    line->TakeSent();
    line->Type("x");
    MeetArmedStranger();
    // With the file present and the caller's terminal detected, the caller gets only a
    // clear-screen and a short code after the wait. The picture itself goes to the local screen.
    EXPECT_NE(line->sent.find(":\x1b[2J\x1b[H\x11\x14"
                              "B"),
              std::string::npos);
    EXPECT_EQ(line->sent.find("the map picture"), std::string::npos);
    EXPECT_EQ(Row(1), "the map picture");  // drawn on the local screen only
}

TEST_F(EncountersTest, TheMapStrangerOffersOneOfThreeMaps) {
    // The seeds make Round(Random x 3) come out 0, 1, 2 and 3.
    struct Case {
        std::uint32_t seed;
        const char* pitch;
        const char* offer;
    };
    // Draws 0 and 1 both offer the gold map for 50, 2 offers the mercenary map for 75, and 3
    // offers the camp map for 100.
    const Case cases[] = {{1, "and says, how would you like to make a fortune of gold.\r\n",
                           "He says for 50 gold pieces I will give you a map that\r\n"
                           "will show you where all of the gold is.  Do it (y/n): "},
                          {6, "and says, how would you like to make a fortune of gold.\r\n",
                           "He says for 50 gold pieces I will give you a map that\r\n"
                           "will show you where all of the gold is.  Do it (y/n): "},
                          {16,
                           "and says, how would you like to know where all of the\r\n"
                           "mercenaries are hiding at so you don't run into them?\r\n",
                           "He says for 75 gold pieces I will give you a map that\r\n"
                           "will show you where all of the mercenaries are.  Do it (y/n): "},
                          {27,
                           "and says, how would you like to know where all of the\r\n"
                           "camps are at so you know where to go and invade?\r\n",
                           "He says for 100 gold pieces I will give you a map that\r\n"
                           "will show you where all of the camps are.  Do it (y/n): "}};
    for (const Case& c : cases) {
        SetRandomSeed(c.seed);
        line->TakeSent();
        // The x is passed over by the yes/no question, since the echoed No follows the offer
        // directly. Declining takes no gold.
        line->Type("xn");
        MeetMapStranger();
        EXPECT_NE(
            line->sent.find(
                std::string("\x1b[2J\x1b[H\x1b[1;36mA Stranger Comes Up To You As You're walking by,\r\n") +
                c.pitch + "\r\n\x1b[1;31m" + c.offer + "\x1b[1;34mNo\r\n\x1b[2J\x1b[H"),
            std::string::npos)
            << c.seed;
        EXPECT_EQ(Visit().CurrentPlayer.Gold, 1000);
    }
}

TEST_F(EncountersTest, WithoutEnoughGoldTheStrangerSendsThePlayerAwayAtOnce) {
    Visit().CurrentPlayer.Gold = 99;
    SavePlayer();
    // 99 gold is one short of the camp map's 100.
    SetRandomSeed(27);  // the camp map, for 100
    line->Type("Yx");
    MeetMapStranger();
    const std::string& sent = line->sent;
    const std::string last =
        "(y/n): \x1b[1;34mYes\r\n\x1b[1;31m\r\nGet out of here!  You don't got enough gold!\r\n\r\n";
    ASSERT_GT(sent.size(), last.size());
    // The refusal is the last text sent: no map and no wait follow, which is why the x is still
    // unread.
    EXPECT_EQ(sent.substr(sent.size() - last.size()), last);
    EXPECT_EQ(Visit().CurrentPlayer.Gold, 99);
    EXPECT_TRUE(line->ByteReady());  // no key was waited for
}

// A square of each kind the maps tell apart, on the fixture's grassland.
class StrangerMapTest : public EncountersTest {
  protected:
    void SetUp() override {
        EncountersTest::SetUp();
        // Squares 1,1 and 5,5 get other terrains, so the check shows that each square draws its
        // own terrain. Gold of 5 at 2,3 and of 1 at the far corner 22,79 is marked, but the
        // negative gold at 4,4 is not. Guards without an owner set, or with owner -1, are the
        // mercenaries, while the guards owned by player 1 at 7,10 are left unmarked.
        Change(1, 1, [](MapCell& cell) { cell.Terrain = kFlatLand; });
        Change(5, 5, [](MapCell& cell) { cell.Terrain = kTown; });
        Change(2, 3, [](MapCell& cell) { cell.AreaGold = 5; });
        Change(22, 79, [](MapCell& cell) { cell.AreaGold = 1; });
        Change(4, 4, [](MapCell& cell) { cell.AreaGold = -5; });
        Change(7, 8, [](MapCell& cell) { cell.GuardMen = 3; });                        // mercenaries
        Change(7, 9, [](MapCell& cell) { cell.GuardMen = 3, cell.GuardOwner = -1; });  // mercenaries as well
        Change(7, 10, [](MapCell& cell) { cell.GuardMen = 3, cell.GuardOwner = 1; });
        Change(7, 11, [](MapCell& cell) { cell.GuardOwner = 0, cell.GuardMen = 0, cell.CampNumber = 0; });
        Change(12, 40, [](MapCell& cell) { cell.CampNumber = 2; });
    }
    template <typename Edit>
    void Change(int row, int column, Edit edit) {
        ChangeSquare(row, column, edit);
    }
    // The map as the caller saw it after paying.
    std::unique_ptr<TextScreen> BoughtMap() {
        const std::string& sent = line->sent;
        // The map starts at the first clear-screen after the capture notice and ends before the
        // red Press prompt. The 4 bytes of the clear itself are skipped, so the drawing starts on
        // a fresh screen. A missing start or end gives nullptr.
        std::size_t start = sent.find("\x1b[2J\x1b[H", sent.find("This is a one time thing."));
        std::size_t end = sent.find("\x1b[1;31mPress ", start);
        if (start == std::string::npos || end == std::string::npos) return nullptr;
        return testing::CallerScreenOf(sent.substr(start + 4, end - start - 4));
    }
};

TEST_F(StrangerMapTest, EachMapMarksItsSquaresAndShowsTheTerrainElsewhere) {
    struct Case {
        std::uint32_t seed;
        int price;
        std::vector<std::pair<int, int>> marked;
        Cell mark;
    };
    // Each map puts its own character and colour on the squares it marks. Every other square must
    // show its terrain's symbol and colour.
    const Case cases[] = {{1, 50, {{2, 3}, {22, 79}}, {15, 14}},
                          {16, 75, {{7, 8}, {7, 9}}, {20, 14}},
                          {27, 100, {{12, 40}}, {5, 10}}};
    for (const Case& c : cases) {
        Visit().CurrentPlayer.Gold = 1000;
        SavePlayer();
        SetRandomSeed(c.seed);
        line->TakeSent();
        line->Type("yxx");
        MeetMapStranger();
        EXPECT_EQ(Visit().CurrentPlayer.Gold, 1000 - c.price);
        const std::string price = std::to_string(c.price);
        EXPECT_NE(
            line->sent.find("\x1b[1;34mYes\r\n\x1b[1;31m\r\nThe stranger takes your " + price +
                            " gold pieces, gives you the map,\r\nand then he walks off with a smirk on his "
                            "face! hahaha!\r\n\x1b[1;36m\r\nPlease Turn On Capture If You Would Like To See "
                            "The Map More\r\nthan once.  This is a one time thing.\r\n"),
            std::string::npos);
        auto screen = BoughtMap();
        ASSERT_NE(screen, nullptr);
        for (int row = 1; row <= 22; ++row) {
            for (int column = 1; column <= 79; ++column) {
                MapCell square;
                GetCell(square, row, column);
                // The expected terrain is read back from the map file, so SetUp's changes are
                // included.
                Cell expected{kTerrainSymbols[square.Terrain].character,
                              kTerrainSymbols[square.Terrain].color};
                for (auto [markedRow, markedColumn] : c.marked) {
                    if (markedRow == row && markedColumn == column) expected = c.mark;
                }
                const Cell shown = screen->CellAt(column, row);
                ASSERT_EQ(shown.character, expected.character) << c.seed << " " << row << "," << column;
                // Only the foreground colour is compared, and not for blanks, whose colour cannot
                // be seen.
                if (expected.character != ' ') {
                    ASSERT_EQ(testing::ForegroundOf(shown), expected.attribute) << row << "," << column;
                }
            }
            // Column 80 stays blank, because each row holds only 79 squares.
            EXPECT_EQ(screen->CellAt(80, row).character, ' ');  // 79 squares, then the line ends
        }
        // Row 23 stays blank, because the map ends at row 22.
        EXPECT_EQ(screen->RowText(23), std::string(80, ' '));
    }
}

TEST_F(StrangerMapTest, AGoldMapWithoutGoldShowsOnlyTerrain) {
    // With gold removed from both squares, only the negative gold at 4,4 is left, and the gold map
    // marks nothing. The town at 5,5 still shows its own symbol.
    for (auto [row, column] : {std::pair{2, 3}, {22, 79}})
        Change(row, column, [](MapCell& cell) { cell.AreaGold = 0; });
    SetRandomSeed(1);
    line->Type("yxx");
    MeetMapStranger();
    auto screen = BoughtMap();
    ASSERT_NE(screen, nullptr);
    for (int row = 1; row <= 22; ++row) {
        for (int column = 1; column <= 79; ++column) {
            EXPECT_NE(screen->CellAt(column, row).character, 15) << row << "," << column;
        }
    }
    EXPECT_EQ(screen->CellAt(5, 5).character, kTerrainSymbols[kTown].character);
}

}  // namespace
}  // namespace dh3
