// The rules of the game's actions as functions of the records and a scripted source of draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>

#include "common/saturating.h"
#include "game/battle.h"
#include "game/encounters.h"
#include "game/men_pool.h"
#include "game/square_commands.h"
#include "game/terrain_hazard.h"

namespace dh3 {
namespace {

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// Draws handed out in order: Round(draw x 2) of 0.0, 0.3 and 0.9 is 0, 1 and 2.
class ScriptedDraws {
  public:
    explicit ScriptedDraws(std::initializer_list<double> draws) : draws_(draws) {}
    RandomDraw Source() {
        return [this] {
            EXPECT_FALSE(draws_.empty()) << "a draw more than scripted";
            if (draws_.empty()) return 0.0;
            const double next = draws_.front();
            draws_.pop_front();
            return next;
        };
    }
    bool AllTaken() const { return draws_.empty(); }

  private:
    std::deque<double> draws_;
};

TEST(GameRules, BattlesHitTheFirstSideFirstAndEndWhenEitherIsEmpty) {
    struct Case {
        std::int32_t first, second;
        std::initializer_list<double> draws;
        std::int32_t firstAfter, secondAfter;
        std::size_t rounds;
    };
    const Case cases[] = {
        {5, 3, {0.3, 0.9, 0.0, 0.9}, 4, -1, 2},  // the second side emptied in the second round
        {1, 1, {0.9, 0.9}, -1, -1, 1},           // both emptied in one round: the caller decides who won
        {3, 0, {0.0, 0.0}, 3, 0, 1},             // an empty side still fights one round
        // A damaged record's lowest count stops there instead of wrapping.
        {std::numeric_limits<std::int32_t>::min(),
         4,
         {0.9, 0.3},
         std::numeric_limits<std::int32_t>::min(),
         3,
         1},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.draws);
        std::int32_t first = c.first, second = c.second;
        const std::vector<BattleRound> rounds = FightBattle(first, second, draws.Source());
        EXPECT_EQ(first, c.firstAfter) << c.first << " " << c.second;
        EXPECT_EQ(second, c.secondAfter) << c.first << " " << c.second;
        EXPECT_EQ(rounds.size(), c.rounds);
        EXPECT_TRUE(draws.AllTaken());
    }
    ScriptedDraws draws({0.3, 0.9, 0.0, 0.9});
    std::int32_t first = 5, second = 3;
    const std::vector<BattleRound> rounds = FightBattle(first, second, draws.Source());
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0].firstLoss, 1);
    EXPECT_EQ(rounds[0].secondLoss, 2);
    EXPECT_EQ(rounds[1].firstLoss, 0);
    EXPECT_EQ(rounds[1].secondLoss, 2);
}

TEST(GameRules, ThePoolSplitsAsAskedAndWhatTheBandCannotHoldStays) {
    struct Case {
        std::int32_t band, held, keep;
        bool refused;
        std::int32_t heldAfter, bandAfter;
    };
    const Case cases[] = {
        {10, 5, 15, false, 15, 0},
        {10, 5, 0, false, 0, 15},
        {10, 5, 16, true, 0, 0},
        {-1, 4, 2, false, 2, 1},  // a band left at -1 by a fight
        // Taking back a huge guard: the band fills up to its limit, the rest stays on guard.
        {kMost - 10, 100, 0, false, 90, kMost},
        {kMost, kMost, 0, false, kMost, kMost},
        {kMost, kMost, kMost, false, kMost, kMost},
    };
    for (const Case& c : cases) {
        const auto split = SplitPool(c.band, c.held, c.keep);
        ASSERT_EQ(!split, c.refused) << c.band << " " << c.held << " " << c.keep;
        if (!split) continue;
        EXPECT_EQ(split->held, c.heldAfter) << c.band << " " << c.held << " " << c.keep;
        EXPECT_EQ(split->band, c.bandAfter) << c.band << " " << c.held << " " << c.keep;
        EXPECT_EQ(std::int64_t{split->held} + split->band, PoolOf(c.band, c.held));  // nobody made or lost
    }
}

TEST(GameRules, GiftsAndRecruitsStopAtTheLargestCount) {
    PlayerRecord player;
    player.Gold = kMost - 3;
    player.Turns = 1;
    ScriptedDraws heard({0.05, 0.9});  // Round(5) is heard, then Round(22.5) = 23 gold
    const PrayerOutcome prayer = PrayForGold(player, heard.Source());
    ASSERT_TRUE(prayer.gift);
    EXPECT_EQ(*prayer.gift, 23);
    EXPECT_EQ(player.Gold, kMost);
    EXPECT_EQ(player.Turns, 0);

    ScriptedDraws unheard({0.5});
    player.Gold = 7;
    player.Turns = 5;
    EXPECT_FALSE(PrayForGold(player, unheard.Source()).gift);
    EXPECT_EQ(player.Gold, 7);
    EXPECT_EQ(player.Turns, 4);

    player.Men = kMost - 1;
    ScriptedDraws join({0.99});  // 25 men
    EXPECT_EQ(WanderingMenJoin(player, join.Source()), 25);
    EXPECT_EQ(player.Men, kMost);

    player.Men = 10;
    player.Gold = kMost;
    EXPECT_EQ(ArmedStrangerStrikes(player, 100), 10);  // never below an empty band
    EXPECT_EQ(player.Men, 0);
    EXPECT_EQ(player.Gold, kMost);
}

TEST(GameRules, AHazardTakesAQuarterAndNeverKills) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 3},    {4, 3},  {8, 6},
                                                           {100, 75}, {-1, 3}, {kMost, 1610612736}};
    for (auto [before, after] : cases) {
        PlayerRecord player;
        player.Men = before;
        HazardLoss(player);
        EXPECT_EQ(player.Men, after) << before;
    }
}

TEST(GameRules, CappedSumsStayWithinTheirFields) {
    EXPECT_EQ(AddCapped(kMost, 1), kMost);
    EXPECT_EQ(AddCapped(5, -7), -2);
    EXPECT_EQ(AddCapped(std::numeric_limits<std::int32_t>::min(), -1),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(AddCappedTurns(32760, 100), 32767);
    EXPECT_EQ(AddCappedTurns(-32768, -1), -32768);
    EXPECT_EQ(RoomFor(kMost), 0);
    EXPECT_EQ(RoomFor(-5), std::int64_t{kMost} + 5);
}

}  // namespace
}  // namespace dh3
