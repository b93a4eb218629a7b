/*
 * Tests the terrain hazards met while travelling. On dangerous terrain a step sometimes strikes:
 * it shows a scene for that terrain, takes a quarter of the player's men, and waits for Enter
 * before the map picture is sent again. TerrainHazard is stepped many times to count strikes and
 * capture the scenes. EscapeHazard is run on its own to check the loss arithmetic and the wait. A
 * companion terminal gets a short code in place of each scene and of the map picture.
 */
#include "game/terrain_hazard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/terrain.h"
#include "tests/game/caller_screen.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

// Fixture that sets the current square's terrain and steps until a hazard strikes.
class TerrainHazardTest : public testing::GameTest {
  protected:
    // Only the visit's copy of the current square changes; the stored map is left as it is.
    void OnTerrain(std::uint8_t terrain) { Visit().CurrentCell.Terrain = terrain; }
    // Steps until a hazard strikes, with Enter typed for its wait; false when none strikes.
    bool StepUntilAHazard() {
        line->TakeSent();
        line->Type("\r");
        // A step that sends nothing had no hazard. At about 1.5 % per step, 5000 steps make a miss
        // on dangerous terrain very unlikely.
        for (int step = 0; step < 5000; ++step) {
            TerrainHazard();
            if (!line->sent.empty()) return true;
        }
        return false;
    }
};

constexpr const char* kLossText = "You slip away while you lose ";

TEST_F(TerrainHazardTest, HazardsStrikeAboutOneStepInSeventyAndOnlyOnDangerousTerrain) {
    // In this table terrains 0, 1, 2, 4, 7, 8 and 9 are dangerous, and 3, 5, 6 and 10 are not.
    const bool dangerous[kTerrainCount] = {true,  true, true, false, true, false,
                                           false, true, true, true,  false};
    constexpr int kSteps = 4000;  // 60 strikes expected at 1.5 %
    for (int terrain = 0; terrain < kTerrainCount; ++terrain) {
        ::setenv("DH3_SEED", std::to_string(7919 * terrain + 13).c_str(), 1);
        OnTerrain(static_cast<std::uint8_t>(terrain));
        Visit().CurrentPlayer.Men = 1000000;
        SavePlayer();
        line->TakeSent();
        // 150 Enters answer the wait of every strike expected, with room to spare.
        line->Type(std::string(150, '\r'));
        for (int step = 0; step < kSteps; ++step) TerrainHazard();
        const int strikes = testing::CountOf(line->sent, kLossText);
        if (dangerous[terrain]) {
            EXPECT_NEAR(strikes, 60, 15) << "terrain " << terrain;
        } else {
            EXPECT_EQ(strikes, 0) << "terrain " << terrain;
            // Safe terrain sends nothing at all, not even a partial scene.
            EXPECT_EQ(line->sent, "");
        }
    }
}

TEST_F(TerrainHazardTest, EachDangerousTerrainShowsItsSceneAndTellsTheLossBelowIt) {
    struct Placed {
        int row, column;
        const char* text;
    };
    struct Case {
        std::uint8_t terrain;
        int ruleRow, lossRow;
        std::vector<Placed> texts;
    };
    // Each case lists where the scene's texts sit, the row of the rule and the loss line two rows
    // below it. Grassland and brush share the graveyard's snake scene, which is checked by its
    // first line.
    const Case cases[] = {
        {kMountains,
         15,
         17,
         {{3, 27, "You and your army encounter falling rocks while"},
          {4, 26, "passing through the mountains."},
          {12, 13, "Uh Oh!  I'm In"},
          {13, 14, "Trouble Now!"}}},
        {kRiver,
         10,
         12,
         {{2, 40, "Hey!  Where did those"},
          {3, 40, "men get to?"},
          {5, 40, "Why are there hats in"},
          {6, 40, "the river?"},
          {8, 1, "You and your army encounter some drop-off's in the river!"}}},
        {kDesert,
         10,
         12,
         {{2, 4, "Where's Ziza?  I told him not"},
          {3, 2, "to leave his hat laying around!"},
          {4, 57, "You and your men"},
          {5, 52, "encounter some unfriendly"},
          {6, 60, "quicksand!"},
          {7, 17, "Help!"}}},
        {kSwamp,
         16,
         18,
         {{4, 53, "I think I saw an"},
          {5, 53, "Alligator!?!?!?!"},
          {8, 53, "Did that alligator just"},
          {9, 53, "EAT Zaza, or am I seeing"},
          {10, 53, "things!?!?!?!?!"},
          {13, 1, "You and your men encounter some"},
          {14, 1, "gigantic man eating Alligators in the swamp"}}},
        {kGraveYard,
         18,
         20,
         {{2, 24, "Hiss! They should have hired"},
          {3, 30, "Quindle for"},
          {4, 30, "this job! ---"},
          {16, 1, "You and your men encounter a swarm of \"Akjanla Snakes\", Their bite kills in"},
          {17, 1, "less than a second."}}},
        {kGrassland, 18, 20, {{2, 24, "Hiss! They should have hired"}}},
        {kBrush, 18, 20, {{2, 24, "Hiss! They should have hired"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.terrain));
        OnTerrain(c.terrain);
        Visit().CurrentPlayer.Men = 100;
        SavePlayer();
        ASSERT_TRUE(StepUntilAHazard());
        // The scene as the caller sees it, before the map is drawn again.
        const std::string& sent = line->sent;
        // The scene starts with a clear screen, and the last clear, which comes before the map is
        // sent again, marks its end.
        ASSERT_EQ(sent.rfind("\x1b[2J\x1b[H", 0), 0u);
        auto screen = testing::CallerScreenOf(sent.substr(0, sent.rfind("\x1b[2J\x1b[H")));
        for (const Placed& placed : c.texts) {
            EXPECT_EQ(screen->RowText(placed.row).substr(placed.column - 1, std::string(placed.text).size()),
                      placed.text);
        }
        // The rule fills all 80 columns of its row with one character.
        EXPECT_EQ(screen->RowText(c.ruleRow), std::string(80, '\xc4'));
        // 100 men lose 100 div 4 = 25, leaving the 75 checked next.
        EXPECT_EQ(screen->RowText(c.lossRow).rfind("You slip away while you lose 25 of your men.", 0), 0u);
        EXPECT_EQ(Visit().CurrentPlayer.Men, 75);
    }
}

TEST_F(TerrainHazardTest, ScenesKeepTheirColours) {
    OnTerrain(kDesert);
    ASSERT_TRUE(StepUntilAHazard());
    auto desert = testing::CallerScreenOf(line->sent.substr(0, line->sent.rfind("\x1b[2J\x1b[H")));
    EXPECT_EQ(desert->CellAt(17, 7).attribute, 0x61);  // "Help!" blue on brown
    OnTerrain(kSwamp);
    ASSERT_TRUE(StepUntilAHazard());
    auto swamp = testing::CallerScreenOf(line->sent.substr(0, line->sent.rfind("\x1b[2J\x1b[H")));
    EXPECT_EQ(swamp->CellAt(53, 9).attribute, 0x8C);  // "EAT " blinks in light red
    EXPECT_EQ(swamp->CellAt(57, 9).attribute & 0x0F, 15);
    EXPECT_NE(swamp->RowText(6).find('\x1f'), std::string::npos);  // the alligator's teeth
    OnTerrain(kBrush);
    ASSERT_TRUE(StepUntilAHazard());
    auto brush = testing::CallerScreenOf(line->sent.substr(0, line->sent.rfind("\x1b[2J\x1b[H")));
    EXPECT_EQ(brush->CellAt(24, 2).attribute & 0x0F, 11);  // "Hiss! " in light cyan
}

TEST_F(TerrainHazardTest, TheLossIsAQuarterAfterRaisingASmallBandToFour) {
    struct Case {
        std::int32_t before, loss, after;
    };
    // A band under 4, including 0 and negative counts, is first raised to 4, then loses 1 and ends
    // with 3. Otherwise the loss is the band div 4: 7 loses 1 and keeps 6, 8 loses 2 and keeps 6,
    // and 131072 loses 32768.
    for (const Case& c : {Case{0, 1, 3}, Case{-5, 1, 3}, Case{3, 1, 3}, Case{4, 1, 3}, Case{7, 1, 6},
                          Case{8, 2, 6}, Case{100, 25, 75}, Case{131072, 32768, 98304}}) {
        Visit().CurrentPlayer.Men = c.before;
        SavePlayer();
        line->TakeSent();
        line->Type("\r");
        EscapeHazard();
        EXPECT_EQ(Visit().CurrentPlayer.Men, c.after) << c.before;
        // The loss line opens the output, so an rfind at position 0 checks a prefix.
        EXPECT_EQ(line->sent.rfind(
                      "\x1b[1;31m" + std::string(kLossText) + std::to_string(c.loss) +
                          " of your men.\r\n\r\n\x1b[1;37mPress [\x1b[1;31mENTER\x1b[1;37m] To Continue:",
                      0),
                  0u);
    }
}

TEST_F(TerrainHazardTest, OnlyEnterEndsTheWaitAndTheMapIsDrawnAgain) {
    WriteFile("MAP.ANS", "map picture");
    Visit().CurrentPlayer.Men = 40;
    SavePlayer();
    // Letters, a space, a digit, an arrow and a line feed are all ignored. Only the Enter typed at
    // 5000 ms ends the wait.
    line->Type("ab 8\x1b[A\n");
    line->TypeAt(5000, "\r");
    EscapeHazard();
    EXPECT_GE(clock.MonotonicMs(), 5000);
    const std::string tail = "To Continue:\x1b[2J\x1b[Hmap picture";
    // After the prompt the screen is cleared and MAP.ANS is sent exactly as stored.
    EXPECT_EQ(line->sent.substr(line->sent.size() - tail.size()), tail);
}

TEST_F(TerrainHazardTest, TheCompanionTerminalGetsOnlyTheScenesCodeThenTheLoss) {
    Visit().TerminalDetected = true;
    WriteFile("MAP.ANS", "map picture");
    OnTerrain(kGrassland);
    Visit().CurrentPlayer.Men = 50;
    SavePlayer();
    ASSERT_TRUE(StepUntilAHazard());
    // The grassland scene goes out as a short code. The loss line is placed directly at row 20,
    // and after the clear a second code takes the place of MAP.ANS. 50 men lose 50 div 4 = 12,
    // leaving 38.
    EXPECT_EQ(line->sent,
              "\x11\x14N\x1b[20;1H\x1b[1;31mYou slip away while you lose 12 of your men.\r\n\r\n"
              "\x1b[1;37mPress [\x1b[1;31mENTER\x1b[1;37m] To Continue:\x1b[2J\x1b[H\x11\x14"
              "B");
    EXPECT_EQ(Row(1), "map picture");  // the sysop's screen draws the map itself
    EXPECT_EQ(Visit().CurrentPlayer.Men, 38);
}

}  // namespace
}  // namespace dh3
