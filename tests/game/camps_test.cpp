/*
 * Drives the camp commands (building, entering, leaving men, storming and the overview of the
 * player's own camps) against the real camp and map files through the battle fixture. Each test
 * sets up the player, the square and the files, types the caller's keys ahead into the line, runs
 * one command, and compares the exact bytes sent with what ends up stored. Battles have their
 * draws fixed beforehand with FixDraws, so every round's losses are known. AddCamp numbers camps
 * in file order, and CampHere puts one under the player, who stands on row 10, column 1 in these
 * tests.
 */
#include "game/camps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/record_codec.h"
#include "common/terrain.h"
#include "door/door_exit.h"
#include "game/main_menu.h"
#include "tests/game/battle_test.h"

namespace dh3 {
namespace {

using CampsTest = testing::BattleTest;

// Bold blue, the colour the refusals below are sent in.
constexpr const char* kBlue = "\x1b[1;34m";

// Each case fails one check while also failing every later one, so the message shows which check
// runs first. The swamp, river, road and town cases have a camp and no gold, yet get the terrain
// message. The grassland case with a camp and no gold gets the camp message.
TEST_F(CampsTest, BuildingIsRefusedForTerrainThenCampThenGold) {
    const int theirs = AddCamp("their camp", 2, 4);
    struct Case {
        std::uint8_t terrain;
        int campNumber;
        std::int32_t gold;
        const char* message;
    };
    const Case cases[] = {
        {kSwamp, theirs, 0, "Sorry, you can't build a camp on this terrain."},
        {kRiver, theirs, 0, "Sorry, you can't build a camp on this terrain."},
        {kDirtRoad, theirs, 0, "Sorry, you can't build a camp on this terrain."},
        {kTown, theirs, 0, "Sorry, you can't build a camp on this terrain."},
        {kGrassland, theirs, 0, "Sorry, but there is already a camp here."},
        {kGrassland, 0, 199, "You must have 200 gold pieces to build a camp."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::to_string(c.terrain));
        // Clears the bytes sent so far, so each case compares only its own output.
        line->TakeSent();
        Visit().CurrentCell.Terrain = c.terrain;
        Visit().CurrentCell.CampNumber = c.campNumber;
        Visit().CurrentPlayer.Gold = c.gold;
        SavePlayer();
        BuildCamp();
        EXPECT_EQ(line->sent, "\r\n" + std::string(kBlue) + c.message + "\r\n");
        EXPECT_EQ(Visit().CurrentPlayer.Gold, c.gold);
        // The only record stays the one AddCamp made; no refusal appends a camp.
        EXPECT_EQ(CampCount(), 1);
    }
}

TEST_F(CampsTest, TheFirstCampIsNumberOneAndCostsExactly200) {
    Visit().CurrentPlayer.Gold = 200;
    SavePlayer();
    // The leading x is passed over by the yes/no question, because the echo shows Yes right after
    // the prompt. A capital Y counts as yes, and the rest of the line up to the carriage return is
    // the name.
    line->Type("xYFort dust\r");
    BuildCamp();
    EXPECT_NE(
        line->sent.find("\r\n\x1b[1;37mWould you like to build a camp for 200 gold (y/n): \x1b[1;34mYes\r\n"
                        "\r\n\x1b[1;36mWhat would you like to name this camp: "),
        std::string::npos);
    EXPECT_NE(line->sent.find("\r\n\x1b[1;34mCamp (Fort dust) Created!\r\n"), std::string::npos);
    EXPECT_EQ(Visit().CurrentPlayer.Gold, 0);
    EXPECT_EQ(Visit().CurrentCell.CampNumber, 1);
    EXPECT_EQ(SquareAt(10, 1).CampNumber, 1);

    // A camp record is 76 bytes: a length byte and the name from offset 0, the production percent
    // as a 32-bit integer at 33, the men at 37, the owner as a 16-bit integer at 41, and the
    // owner's name, with its length byte, at 43.
    const std::string bytes = ReadFile("DH3CAMP.DAT");
    ASSERT_EQ(bytes.size(), 76u);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(bytes.substr(0, 10), std::string(1, 9) + "Fort dust");
    EXPECT_EQ(ReadInt32(raw + 33), 3);
    EXPECT_EQ(ReadInt32(raw + 37), 0);
    EXPECT_EQ(ReadInt16(raw + 41), 1);
    EXPECT_EQ(bytes.substr(43, 10), std::string(1, 9) + "Kid Dusty");
    // The 200 gold is written to the player file right away, not only to the visit's copy.
    EXPECT_EQ(Stored(1).Gold, 0);  // paid at once
}

TEST_F(CampsTest, MountainsForestAndGraveYardTakeACamp) {
    // The three camps stand on columns 1 to 3, so their numbers 1, 2 and 3 match the columns. Each
    // costs 200 of the fixture's 1000 gold, which leaves 400.
    int column = 1;
    for (std::uint8_t terrain : {kMountains, kForest, kGraveYard}) {
        PlaceAt(10, column);
        Visit().CurrentCell.Terrain = terrain;
        line->Type("yCamp " + std::to_string(column) + "\r");
        BuildCamp();
        EXPECT_EQ(Visit().CurrentCell.CampNumber, column);
        ++column;
    }
    EXPECT_EQ(std::filesystem::file_size("DH3CAMP.DAT"), 3 * 76u);
    EXPECT_EQ(StoredCamp(3).CampName.Text(), "Camp 3");
    EXPECT_EQ(Visit().CurrentPlayer.Gold, 1000 - 3 * 200);
}

TEST_F(CampsTest, TheCampAndItsSquareAreWrittenAtOnce) {
    AddCamp("older", 2, 0);
    line->Type("yNew camp\r");
    BuildCamp();
    const std::string map = ReadFile("DH3MAP.DAT");
    ASSERT_EQ(map.size(), 92114u);
    // The map file holds 22 rows of 79 squares of 53 bytes, 92114 in all. Row 10, column 1 starts
    // at (9 × 79 + 0) × 53 = 37683, and the camp number is the 32-bit integer 9 bytes in. It is 2
    // because "older" already holds record 1.
    const std::size_t square = ((10 - 1) * 79 + (1 - 1)) * 53;
    EXPECT_EQ(ReadInt32(reinterpret_cast<const std::uint8_t*>(map.data()) + square + 9), 2);
    EXPECT_EQ(Stored(1).Gold, 800);
}

// Answering n ends before anything is counted, so no camp file appears. An empty name after yes
// leaves the gold and the square untouched.
TEST_F(CampsTest, AnEmptyNameOrNoBuildsNothingAndCostsNothing) {
    line->Type("n");
    BuildCamp();
    EXPECT_FALSE(std::filesystem::exists("DH3CAMP.DAT"));
    line->Type("y\r");
    BuildCamp();
    // The count before the name question has created the file all the same.
    ASSERT_TRUE(std::filesystem::exists("DH3CAMP.DAT"));
    EXPECT_EQ(std::filesystem::file_size("DH3CAMP.DAT"), 0u);
    EXPECT_EQ(Visit().CurrentPlayer.Gold, 1000);
    EXPECT_EQ(Visit().CurrentCell.CampNumber, 0);
    EXPECT_EQ(line->sent.find("Created"), std::string::npos);
}

TEST_F(CampsTest, EnteringWhereThereIsNoCamp) {
    EnterCamp();
    EXPECT_EQ(line->sent, "\r\n" + std::string(kBlue) + "Sorry, there isn't a camp here.\r\n");
}

TEST_F(CampsTest, TheOwnCampShowsItsMenuAndExitWritesTheOwnersName) {
    CampHere(AddCamp("home", 1, 5));
    line->Type("zx");
    EnterCamp();
    const std::string menu =
        "\r\n\x1b[1;34mCamp Status\r\n\x1b[1;37m" + std::string(41, '=') +
        "\r\n\x1b[1;36mCamp Percent Production: 3%\r\nMen In Camp            : 5\r\n\x1b[1;37m" +
        std::string(41, '=') + "\r\n\r\n\x1b[1;31m[L] Leave Men In Camp\r\n[X] Exit Camp\r\n\r\n\x1b[1;34m> ";
    EXPECT_EQ(line->sent, menu + menu + "\x1b[1;37mExit Camp\r\n");  // z shows the menu again
    // The owner's name is written when the player leaves with x, so it replaces the "Somebody"
    // that AddCamp stored.
    EXPECT_EQ(StoredCamp(1).OwnerName.Text(), "Kid Dusty");
    EXPECT_EQ(StoredCamp(1).CampMen, 5);
}

TEST_F(CampsTest, LeavingMenPoolsThemAndSplitsThem) {
    struct Case {
        const char* typed;
        std::int32_t campMen;
        std::int32_t playerMen;
        bool refused;
    };
    // The men on offer are the band's 50 plus the camp's 5, 55 in all. The number typed stays in
    // the camp and the rest go with the band, so "1a2" leaves 12 and 43. A number above 55 is
    // refused, and both sides keep what they had.
    const Case cases[] = {
        {"1a2", 12, 43, false},  // the digits of the line, other characters skipped
        {"none", 0, 55, false},  // no digits: the camp is emptied into the band
        {"55", 55, 0, false},
        {"56", 5, 50, true},
    };
    const int camp = AddCamp("home", 1, 5);
    CampHere(camp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts again from a camp of 5 men and a band of 50, in the files as well as in
        // the visit.
        WriteCamp(camp, [] {
            CampRecord fresh = StoredCamp(1);
            fresh.CampMen = 5;
            return fresh;
        }());
        Visit().CurrentPlayer.Men = 50;
        SavePlayer();
        WritePlayer(Visit().CurrentPlayer, 1);
        line->TakeSent();
        Door().LineCount = 1;  // as on a fresh screen, so no pause prompt takes a key
        line->Type(std::string("l") + c.typed + "\rx");
        EnterCamp();
        EXPECT_NE(
            line->sent.find("\x1b[1;37mLeave Men In Camp\r\n\r\n\x1b[1;36mYou have 55 men available.\r\n"
                            "How many do you wish to leave in the camp? "),
            std::string::npos);
        EXPECT_EQ(line->sent.find("Sorry, you don't have that many men.") != std::string::npos, c.refused);
        if (!c.refused) {
            EXPECT_NE(line->sent.find("\r\n\x1b[1;31mDone.\r\n\r\n\x1b[1;37mYou now have " +
                                      std::to_string(c.playerMen) + " with you.\r\n"),
                      std::string::npos);
        }
        EXPECT_EQ(StoredCamp(camp).CampMen, c.campMen);
        EXPECT_EQ(Stored(1).Men, c.playerMen);
        EXPECT_EQ(Visit().CurrentPlayer.Men, c.playerMen);
    }
}

TEST_F(CampsTest, DecliningToStormChangesNothing) {
    CampHere(AddCamp("theirs", 2, 7));
    line->Type("n");
    EnterCamp();
    EXPECT_EQ(line->sent,
              "\r\n\x1b[1;36mYou don't own this camp!  There are 7 men in it.\r\n"
              "Would you still like to try and enter it (y/n): \x1b[1;34mNo\r\n\r\n");
    EXPECT_EQ(StoredCamp(1).CampOwner, 2);
    // Declining stores nothing: the camp keeps its owner, and the stored band keeps its 50 men.
    EXPECT_EQ(Stored(1).Men, 50);
}

TEST_F(CampsTest, AnEmptyCampFallsInOneRoundAndTheAttackerKeepsAMan) {
    struct Case {
        std::vector<int> draws;  // the player's loss, then the camp's
        std::int32_t menLeft;
    };
    // Two men storm an empty camp, and the player's loss draw is taken off but never below one
    // man. A loss of 0 leaves 2; a loss of 1 or 2 leaves 1. The camp's draw changes nothing, since
    // it has no men to lose.
    const Case cases[] = {{{0, 0}, 2}, {{1, 1}, 1}, {{2, 2}, 1}, {{2, 0}, 1}};
    for (const Case& c : cases) {
        // The two draws show as one number in the trace, 20 for {2, 0}.
        SCOPED_TRACE(c.draws[0] * 10 + c.draws[1]);
        // Removing the file makes each case's camp number 1 again, which the checks on
        // StoredCamp(1) rely on.
        std::filesystem::remove("DH3CAMP.DAT");
        CampHere(AddCamp("theirs", 2, 0));
        Visit().CurrentPlayer.Men = 2;
        SavePlayer();
        FixDraws(c.draws);
        line->TakeSent();
        line->Type("yx");
        EnterCamp();
        const std::string& sent = line->sent;
        EXPECT_NE(sent.find("\x1b[1;36mFighing\x1b[1;31m.\x1b[1;37m.\x1b[2J\x1b[H"),
                  std::string::npos);  // one round
        EXPECT_NE(sent.find("\x1b[2J\x1b[H\x1b[1;31mCongratulations!  You won the battle!\r\nYou now have " +
                            std::to_string(c.menLeft) + " men left.\r\n"),
                  std::string::npos);
        EXPECT_NE(sent.find("Men In Camp            : 0\r\n"), std::string::npos);
        EXPECT_EQ(StoredCamp(1).CampOwner, 1);
        EXPECT_EQ(StoredCamp(1).CampMen, 0);
        EXPECT_EQ(Stored(1).Men, c.menLeft);
    }
}

TEST_F(CampsTest, AStormEmptyingBothSidesGoesToTheAttacker) {
    CampHere(AddCamp("theirs", 2, 2));
    Visit().CurrentPlayer.Men = 2;
    SavePlayer();
    // Both sides lose all 2 of their men. The attacker still keeps one man and takes the camp,
    // which is left with none.
    FixDraws({2, 2});
    line->Type("yx");
    EnterCamp();
    EXPECT_NE(line->sent.find("You have 2 men.\r\nThe camp has 2 men.\r\n"), std::string::npos);
    EXPECT_NE(line->sent.find("You now have 1 men left.\r\n"), std::string::npos);
    const CampRecord camp = StoredCamp(1);
    EXPECT_EQ(camp.CampOwner, 1);
    EXPECT_EQ(camp.CampMen, 0);
    EXPECT_EQ(camp.OwnerName.Text(), "Kid Dusty");  // written on leaving the menu
    EXPECT_EQ(camp.CampName.Text(), "theirs");
    EXPECT_EQ(Stored(1).Men, 1);
}

TEST_F(CampsTest, LosingTheStormKillsThePlayerAndLeavesTheSquare) {
    CampHere(AddCamp("theirs", 2, 5));
    Visit().CurrentPlayer.Men = 1;
    SavePlayer();
    ChangeSquare(10, 1, [](MapCell& square) { square.AreaGold = 77; });
    // The player's only man is lost in the first round while the camp loses none. The player dies,
    // and the visit ends by throwing ProgramExit. The camp keeps its owner, its men and its
    // owner's name.
    FixDraws({1, 0});
    line->Type("y");
    EXPECT_THROW(EnterCamp(), ProgramExit);
    EXPECT_EQ(Door().Ending, EndReason::kKilled);
    EXPECT_NE(line->sent.find("\x1b[2J\x1b[H\x1b[1;31mOuch!  You lost the battle!\r\n\r\n"
                              "\x1b[1;37mReturning To BBS,  Please Wait!\r\n"),
              std::string::npos);
    const PlayerRecord player = Stored(1);
    EXPECT_TRUE(player.Killed);
    EXPECT_EQ(player.Men, 0);
    EXPECT_EQ(player.News1.Text(), "You killed yourself trying to destroy a camp!");
    const CampRecord camp = StoredCamp(1);
    EXPECT_EQ(camp.CampOwner, 2);
    EXPECT_EQ(camp.CampMen, 5);
    EXPECT_EQ(camp.OwnerName.Text(), "Somebody");
    const std::string map = ReadFile("DH3MAP.DAT");
    ASSERT_EQ(map.size(), 92114u);
    // Row 10, column 1 starts at 9 × 79 × 53 = 37683 in the map file. The area gold is the 32-bit
    // integer 5 bytes in, still the 77 set before the fight.
    const std::size_t square = ((10 - 1) * 79) * 53;
    EXPECT_EQ(ReadInt32(reinterpret_cast<const std::uint8_t*>(map.data()) + square + 5), 77);
}

TEST_F(CampsTest, ACampTheFileCannotSupplyLiesInRuins) {
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile);
        std::filesystem::remove("DH3CAMP.DAT");
        if (withFile) AddCamp("only", 2, 3);
        PlaceAt(10, 1);
        // Camp number 3 points past the file's records, both when there is no file and when it
        // holds a single camp.
        CampHere(3);
        line->TakeSent();
        EnterCamp();
        EXPECT_EQ(line->sent, "\r\n" + std::string(kBlue) + "Sorry, this camp lies in ruins.\r\n");
        EXPECT_EQ(CampCount(), withFile ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists("DH3CAMP.DAT"), withFile);

        line->Type("x ");  // the overview's last line end brings the pause prompt
        ViewCamps();
        // The overview shows plain grassland on that square, not a camp mark.
        EXPECT_EQ(static_cast<std::uint8_t>(Row(10)[0]), kTerrainSymbols[kGrassland].character);

        line->Type("yRebuilt\r");
        BuildCamp();
        // A camp can still be built on the ruined square. It takes the next number: 2 after the
        // one stored camp, or 1 without a file.
        EXPECT_EQ(Visit().CurrentCell.CampNumber, withFile ? 2 : 1);
        EXPECT_EQ(StoredCamp(Visit().CurrentCell.CampNumber).CampName.Text(), "Rebuilt");
    }
}

TEST_F(CampsTest, TheOverviewMarksOnlyThePlayersCamps) {
    const int mine = AddCamp("mine", 1, 0, 3, 5);
    AddCamp("theirs", 2, 0, 4, 6);
    ChangeSquare(4, 6, [](MapCell& square) { square.Terrain = kForest; });
    CampHere(mine);
    line->Type("x ");  // the overview's last line end brings the pause prompt
    ViewCamps();
    auto at = [this](int row, int column) { return static_cast<std::uint8_t>(Row(row)[column - 1]); };
    // Character 2 marks both of the player's camps: the one at row 3, column 5, and the one
    // CampHere put under the player at row 10, column 1. The other owner's camp shows only its
    // forest.
    EXPECT_EQ(at(3, 5), 2);
    EXPECT_EQ(at(10, 1), 2);
    EXPECT_EQ(at(4, 6), kTerrainSymbols[kForest].character);
    EXPECT_EQ(at(22, 79), kTerrainSymbols[kGrassland].character);
    EXPECT_EQ(Row(23), "You have camps where the \x02's are at.");
    EXPECT_EQ(Count(line->sent, "\x1b[1;35m\x02"), 3);  // two squares and the legend
    // The 22 map rows and the legend end in 23 line ends.
    EXPECT_EQ(Count(line->sent, "\r\n"), 23);
}

TEST_F(CampsTest, TheMenuRunsTheCampCommands) {
    // b opens the build question and n declines it, e tries to enter where no camp stands, and v
    // draws the overview.
    line->Type("bnevx q");  // the blank answers the pause prompt after the overview
    // Here MainMenu ends only by throwing ProgramExit, once the typed keys have been read.
    EXPECT_THROW(MainMenu(), ProgramExit);
    const std::string& sent = line->sent;
    EXPECT_NE(sent.find("B\x1b[1;31m=\x1b[1;37mBuild Camp\r\n\r\n\x1b[1;37mWould you like to build a camp"),
              std::string::npos);
    EXPECT_NE(sent.find("Enter A Camp\r\n\r\n\x1b[1;34mSorry, there isn't a camp here."), std::string::npos);
    EXPECT_NE(sent.find("View All Your Camps\r\n\x1b[2J\x1b[H"), std::string::npos);
}

}  // namespace
}  // namespace dh3
