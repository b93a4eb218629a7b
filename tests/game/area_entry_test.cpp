#include "game/area_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "door/door_session.h"
#include "game/map_travel.h"
#include "platform/random.h"
#include "tests/game/caller_screen.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

// Seeds chosen for their first draws of Round(Random x 100) (and after them Round(Random x 2)):
// 1 and 2 give no encounter on any terrain; 2 then takes at least one man from each side in the
// first round of a fight; 506980 brings all three encounters on a dirt road.
constexpr std::uint32_t kNoEncounter = 1;
constexpr std::uint32_t kNoEncounterThenBothSidesLose = 2;
constexpr std::uint32_t kAllThreeEncounters = 506980;

class AreaEntryTest : public testing::GameTest {
  protected:
    void Guard(int row, int column, int owner, int men) {
        ChangeSquare(row, column, [&](MapCell& cell) {
            cell.GuardOwner = static_cast<std::int16_t>(owner);
            cell.GuardMen = men;
        });
    }
    void SetTerrain(int row, int column, std::uint8_t terrain) {
        ChangeSquare(row, column, [&](MapCell& cell) { cell.Terrain = terrain; });
    }
};

// Makes every seeding from the clock take the seed, for as long as it lives.
class FixedSeedings {
  public:
    explicit FixedSeedings(std::uint32_t seed) { ::setenv("DH3_SEED", std::to_string(seed).c_str(), 1); }
    ~FixedSeedings() { ::unsetenv("DH3_SEED"); }
};

// The men each side lost per round of the fight that was sent: the player's dots come in colour 11,
// the guards' in colour 9.
struct RoundLosses {
    int player, guards;
};
std::vector<RoundLosses> RoundsOf(const std::string& sent) {
    const std::string fight = testing::Between(sent, "Fighting", "\x1b[2J\x1b[H");
    const std::string playerColor = "\x1b[1;36m", guardColor = "\x1b[1;34m";
    std::vector<RoundLosses> rounds;
    int* counting = nullptr;
    for (std::size_t at = 0; at < fight.size();) {
        if (fight.compare(at, playerColor.size(), playerColor) == 0) {
            rounds.push_back({0, 0});
            counting = &rounds.back().player;
            at += playerColor.size();
        } else if (fight.compare(at, guardColor.size(), guardColor) == 0) {
            counting = rounds.empty() ? nullptr : &rounds.back().guards;
            at += guardColor.size();
        } else {
            if (fight[at] == '.' && counting != nullptr) ++*counting;
            ++at;
        }
    }
    return rounds;
}

TEST_F(AreaEntryTest, OwnGuardsAndSquaresWithoutMenStartNoFight) {
    int other = AddPlayer("bart", 1, 1, 10);
    struct Case {
        int owner, men;
    };
    for (const Case& c : {Case{1, 40}, Case{other, 0}, Case{0, 0}, Case{other, -3}}) {
        Guard(10, 1, c.owner, c.men);
        const MapCell before = Visit().CurrentCell;
        SetRandomSeed(kNoEncounter);
        line->TakeSent();
        EnterArea();
        EXPECT_EQ(line->sent, "") << c.owner << " " << c.men;
        EXPECT_EQ(Visit().CurrentCell, before);
        EXPECT_EQ(Visit().CurrentPlayer.XPosition, 10);
    }
}

TEST_F(AreaEntryTest, RunningAwayLeadsToThePreviousSquareWithoutAnotherFight) {
    int other = AddPlayer("bLACK bart", 1, 1, 10);
    Guard(10, 1, other, 30);
    Guard(3, 4, other, 9);  // guards where he retreats to are not met
    Visit().PreviousRow = 3;
    Visit().PreviousColumn = 4;
    WriteFile("MAP.ANS", "the map picture");
    SetRandomSeed(kNoEncounter);
    line->Type("zRx");
    EnterArea();

    const std::string& sent = line->sent;
    EXPECT_NE(sent.find("\x1b[1;31mThere are men guarding this area.  Zooming up for a fight.\r\n"
                        "\x1b[1;37mThese men belong to Black Bart.\r\n\r\n"
                        "\x1b[1;37mYou have 50 men.\r\nThey have 30 men.\r\n\r\n"
                        "\x1b[1;33m[A]ttack Until Death\r\n[R]un Away\r\n\r\n"
                        "\x1b[1;36m> \x1b[1;31mYou retreat into the area that you were in previously.\r\n"),
              std::string::npos);
    EXPECT_EQ(testing::CountOf(sent, "There are men guarding"), 1);
    EXPECT_NE(sent.find("the map picture", sent.find("You retreat")), std::string::npos);
    const PlayerRecord& player = Visit().CurrentPlayer;
    EXPECT_EQ(player.XPosition, 3);
    EXPECT_EQ(player.YPosition, 4);
    EXPECT_EQ(player.Men, 50);
    EXPECT_EQ(Visit().CurrentCell, SquareAt(3, 4));
    EXPECT_EQ(SquareAt(10, 1).GuardMen, 30);  // the guards he ran from stay as they were
    EXPECT_EQ(SquareAt(10, 1).GuardOwner, other);
}

TEST_F(AreaEntryTest, AWonFightClearsGuardsAndOwner) {
    int other = AddPlayer("bart", 1, 1, 10);
    Guard(10, 1, other, 20);
    Visit().CurrentPlayer.Men = 500;
    SavePlayer();
    WriteFile("MAP.ANS", "the map picture");
    SetRandomSeed(kNoEncounter);
    line->Type("ax");
    EnterArea();

    const PlayerRecord& player = Visit().CurrentPlayer;
    int playerLosses = 0, guardLosses = 0;
    for (const RoundLosses& round : RoundsOf(line->sent)) {
        playerLosses += round.player;
        guardLosses += round.guards;
    }
    EXPECT_EQ(player.Men, 500 - playerLosses);
    EXPECT_GE(guardLosses, 20);  // the last round may take 2 from a single guard
    EXPECT_LE(guardLosses, 21);
    EXPECT_NE(line->sent.find("You win the fight and destroy the army!\r\nYou have " +
                              std::to_string(player.Men) + " men left.\r\n"),
              std::string::npos);
    EXPECT_NE(line->sent.find("the map picture", line->sent.find("You win")), std::string::npos);
    for (const MapCell& square : {SquareAt(10, 1), Visit().CurrentCell}) {
        EXPECT_EQ(square.GuardMen, 0);
        EXPECT_EQ(square.GuardOwner, 0);
    }
    EXPECT_FALSE(player.Killed);
}

// A damaged map may name an owner the player file does not hold: his men fight as mercenaries.
TEST_F(AreaEntryTest, GuardsOfAnOwnerNotInThePlayerFileFightAsMercenaries) {
    Guard(10, 1, 77, 20);
    Visit().CurrentPlayer.Men = 500;
    SavePlayer();
    WriteFile("MAP.ANS", "the map picture");
    SetRandomSeed(kNoEncounter);
    line->Type("ax");
    EnterArea();
    EXPECT_NE(line->sent.find("These men are killer mercinaries, hired by the Pioneers Of Destruction!"),
              std::string::npos);
    EXPECT_NE(line->sent.find("You win the fight and destroy the army!"), std::string::npos);
    EXPECT_EQ(SquareAt(10, 1).GuardOwner, 0);
}

TEST_F(AreaEntryTest, ALostFightKillsThePlayerAndSavesMapAndPlayer) {
    Guard(10, 1, 0, 7);
    Visit().CurrentPlayer.Men = 0;  // attacking with nobody always ends in the first round
    SavePlayer();
    SetRandomSeed(kNoEncounter);
    line->Type("Ax");
    EXPECT_THROW(EnterArea(), ProgramExit);

    const std::string& sent = line->sent;
    EXPECT_NE(sent.find("These men are killer mercinaries, hired by the Pioneers Of Destruction!\r\n"),
              std::string::npos);
    EXPECT_NE(
        sent.find("\x1b[1;31mYou lose the fight and die!\r\n\r\n\x1b[1;37mBetter luck next time.\r\n\r\n"),
        std::string::npos);
    EXPECT_NE(sent.find("\r\n\x1b[1;37mReturning To BBS, Please Wait!\r\n"), std::string::npos);
    std::vector<RoundLosses> rounds = RoundsOf(sent);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(Door().Ending, EndReason::kKilled);
    const PlayerRecord stored = Stored(1);
    EXPECT_TRUE(stored.Killed);
    EXPECT_EQ(stored.Men, -rounds[0].player);
    const MapCell saved = SquareAt(10, 1);
    EXPECT_EQ(saved.GuardMen, 7 - rounds[0].guards);
    EXPECT_EQ(saved.GuardOwner, 0);
}

TEST_F(AreaEntryTest, ARoundThatEmptiesBothSidesIsADefeatAndLeavesOneGuard) {
    int other = AddPlayer("bart", 1, 1, 10);
    Guard(10, 1, other, 1);
    Visit().CurrentPlayer.Men = 1;
    SavePlayer();
    SetRandomSeed(kNoEncounterThenBothSidesLose);
    line->Type("Ax");
    EXPECT_THROW(EnterArea(), ProgramExit);

    std::vector<RoundLosses> rounds = RoundsOf(line->sent);
    ASSERT_EQ(rounds.size(), 1u);
    ASSERT_GE(rounds[0].guards, 1);  // the case this seed was chosen for
    EXPECT_TRUE(Stored(1).Killed);
    EXPECT_LE(Stored(1).Men, 0);
    const MapCell saved = SquareAt(10, 1);
    EXPECT_EQ(saved.GuardMen, 1);
    EXPECT_EQ(saved.GuardOwner, other);
}

TEST_F(AreaEntryTest, EachRoundTakesNoneOneOrTwoMenAQuarterHalfAndQuarterOfTheTime) {
    Guard(10, 1, 0, 6000);
    Visit().CurrentPlayer.Men = 1000000;
    SavePlayer();
    SetRandomSeed(kNoEncounter);
    line->Type("ax");
    EnterArea();

    std::vector<RoundLosses> rounds = RoundsOf(line->sent);
    ASSERT_GT(rounds.size(), 5000u);
    std::map<int, int> playerLosses, guardLosses;
    for (const RoundLosses& round : rounds) {
        ++playerLosses[round.player];
        ++guardLosses[round.guards];
    }
    for (const auto* losses : {&playerLosses, &guardLosses}) {
        ASSERT_EQ(losses->size(), 3u);  // only 0, 1 and 2 occur
        const double total = static_cast<double>(rounds.size());
        EXPECT_NEAR(losses->at(0) / total, 0.25, 0.03);
        EXPECT_NEAR(losses->at(1) / total, 0.50, 0.03);
        EXPECT_NEAR(losses->at(2) / total, 0.25, 0.03);
    }
}

TEST_F(AreaEntryTest, EncountersComeAtAboutOneAndAHalfPercentEach) {
    struct Case {
        std::uint8_t terrain;
        double mapStrangerChance;
    };
    // The stranger with maps walks the roads only; the other two are met anywhere, towns included.
    for (const Case& c : {Case{6, 0.015}, Case{8, 0.0}, Case{10, 0.0}}) {
        SetTerrain(10, 1, c.terrain);
        SetRandomSeed(20260305);
        line->TakeSent();
        constexpr int kEntries = 20000;
        for (int entry = 0; entry < kEntries; ++entry) {
            // Enough answers for any encounters: the stranger waits for N, the men for Enter,
            // the armed stranger for any key.
            line->Type("N\r\r");
            EnterArea();
        }
        const std::string& sent = line->sent;
        EXPECT_NEAR(testing::CountOf(sent, "A Stranger Comes Up To You") / double(kEntries),
                    c.mapStrangerChance, 0.004)
            << int(c.terrain);
        EXPECT_NEAR(testing::CountOf(sent, " wandering men.") / double(kEntries), 0.015, 0.004)
            << int(c.terrain);
        EXPECT_NEAR(testing::CountOf(sent, "You encounter a ") / double(kEntries), 0.015, 0.004)
            << int(c.terrain);
    }
}

TEST_F(AreaEntryTest, EncountersFollowOneAnotherInOrderAndAFightComesLast) {
    SetTerrain(10, 1, 6);
    Guard(10, 1, 0, 1);
    Visit().CurrentPlayer.Men = 1000;
    SavePlayer();
    SetRandomSeed(kAllThreeEncounters);
    line->Type("N\rxAx");
    EnterArea();

    const std::string& sent = line->sent;
    std::size_t previous = 0;
    for (const char* text : {"A Stranger Comes Up To You", " wandering men.", "You encounter a ",
                             "There are men guarding this area.", "You win the fight"}) {
        std::size_t at = sent.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_GT(at, previous) << text;
        previous = at;
    }
    EXPECT_EQ(Visit().CurrentCell.GuardMen, 0);
}

TEST_F(AreaEntryTest, AStepOnTheMapOntoGuardsStartsTheFight) {
    // Reseedings from the clock during the step take this seed as well.
    FixedSeedings fixed(kNoEncounter);
    SetRandomSeed(kNoEncounter);
    int other = AddPlayer("bart", 1, 1, 10);
    PlaceAt(10, 10);
    SetTerrain(10, 11, 3);  // forest: no hazard on the way
    Guard(10, 11, other, 25);
    line->Type("6Rx\r");
    MoveOnMap();

    EXPECT_NE(line->sent.find("There are men guarding this area."), std::string::npos);
    EXPECT_NE(line->sent.find("You retreat into the area that you were in previously."), std::string::npos);
    const PlayerRecord& player = Visit().CurrentPlayer;
    EXPECT_EQ(player.XPosition, 10);
    EXPECT_EQ(player.YPosition, 10);
    EXPECT_EQ(player.Turns, 149);  // the retreat costs nothing more than the step
}

}  // namespace
}  // namespace dh3
