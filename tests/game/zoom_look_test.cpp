/*
 * Checks what ZoomLook and WhoIsHere send for the fixture's current square: the camp line, the
 * guards and their owner, the area's gold, the last visitor, the terrain picture and the players
 * standing there. Each test edits Visit().CurrentCell or writes files, then reads the caller's
 * output.
 */
#include "game/zoom_look.h"

#include <gtest/gtest.h>

#include "common/camp_file.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

using ZoomLookTest = testing::GameTest;

TEST_F(ZoomLookTest, ReportsCampMenGoldAndTheLastCowboy) {
    CampRecord camp;
    camp.CampName = "fort DUST";
    WriteCamp(1, camp);
    int owner = AddPlayer("bLACK bart", 1, 1, 10);
    MapCell& cell = Visit().CurrentCell;
    cell.CampNumber = 1;
    cell.GuardOwner = static_cast<std::int16_t>(owner);
    cell.GuardMen = 12;
    cell.AreaGold = 1;
    ZoomLook();
    const std::string& sent = line->sent;
    // The camp's name is shown with each word capitalised, while the owner's alias is printed as
    // stored.
    EXPECT_NE(sent.find("\x1b[15;3H\x1b[1;34m Camp (Fort Dust) is here.\r\n"), std::string::npos);
    EXPECT_NE(sent.find("   There are 12 men here, belonging to bLACK bart\r\n"), std::string::npos);
    // One piece takes the singular form.
    EXPECT_NE(sent.find("   There is 1 piece of gold in this area.\r\n"), std::string::npos);
    // Nothing here sets a last visitor, and Nobody is shown.
    EXPECT_NE(sent.find("   Last cowboy in town was Nobody.\r\n"), std::string::npos);
}

TEST_F(ZoomLookTest, MenOfNobodyAreMercenariesAndGoldIsCounted) {
    // No owner, and owners the player file does not hold (a damaged map), alike.
    for (const std::int16_t owner : {0, -3, 2, 32767}) {
        // Cleared each round so the find sees only this round's report.
        line->sent.clear();
        MapCell& cell = Visit().CurrentCell;
        cell.GuardOwner = owner;
        cell.GuardMen = 5;
        cell.AreaGold = 250;
        ZoomLook();
        EXPECT_NE(line->sent.find(" There isn't a camp here.\r\n   There are 5 killer mercinaries here.\r\n"
                                  "   There are 250 pieces of gold in this area.\r\n"),
                  std::string::npos)
            << owner;
    }
}

TEST_F(ZoomLookTest, ACampTheCampFileCannotSupplyIsInRuins) {
    Visit().CurrentCell.CampNumber = 3;
    ZoomLook();  // no camp file at all
    CampRecord camp;
    WriteCamp(1, camp);
    // Camp 3 lies past the one record the file holds, so it is shown as ruins again.
    ZoomLook();  // a file of one camp
    const std::string ruins = " The ruins of a camp are here.\r\n";
    std::size_t first = line->sent.find(ruins);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(line->sent.find(ruins, first + 1), std::string::npos);
    // The file keeps its 76 bytes, so neither look added a record.
    EXPECT_EQ(ReadFile("DH3CAMP.DAT").size(), 76u);
}

TEST_F(ZoomLookTest, FlatLandShowsNoPictureAndOtherTerrainsTheirOwn) {
    WriteFile("GRASS.ANS", "grass picture");
    // The fixture's square shows GRASS.ANS; at terrain 5 no text containing "picture" is sent.
    ZoomLook();
    EXPECT_NE(line->TakeSent().find("grass picture"), std::string::npos);
    Visit().CurrentCell.Terrain = 5;
    ZoomLook();
    EXPECT_EQ(line->TakeSent().find("picture"), std::string::npos);
}

TEST_F(ZoomLookTest, WhoIsHereListsOnlyOthersOnTheSquareAlive) {
    AddPlayer("sam", 10, 1, 30);
    AddPlayer("far away", 10, 2, 30);
    AddPlayer("dead one", 10, 1, 30, true);
    AddPlayer("LUCY lu", 10, 1, 7);
    // Listed are the living players on the current square other than the current player, in file
    // order, each name capitalised per word and followed by the men.
    WhoIsHere();
    EXPECT_EQ(line->sent,
              "\x1b[1;36m   Sam is in this area, with 30 men.\r\n"
              "\x1b[1;36m   Lucy Lu is in this area, with 7 men.\r\n");
}

TEST_F(ZoomLookTest, TheCompanionTerminalGetsTheScreensCode) {
    Visit().TerminalDetected = true;
    WriteFile("GRASS.ANS", "grass picture");
    ZoomLook();
    // The output starts with the clear codes and a short code; the picture goes only to the local
    // screen, as Row(1) shows.
    EXPECT_EQ(line->sent.rfind("\x1b[2J\x1b[H\x1b[2J\x1b[H\x11\x14M", 0), 0u);
    EXPECT_EQ(line->sent.find("grass picture"), std::string::npos);
    EXPECT_EQ(Row(1), "grass picture");  // the sysop still sees it
}

}  // namespace
}  // namespace dh3
