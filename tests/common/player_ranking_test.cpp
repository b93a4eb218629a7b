/*
 * Checks how a player's score is worked out, and how scores are ordered into the ranking list.
 * ScorePlayer uses the player's gold, the player's own men and the guard men the map holds for
 * that player's number. It also returns the alias in proper case. SortRanking is checked against
 * std::stable_sort, and RankingList against an order written out by hand.
 */
#include "common/player_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace dh3 {
namespace {

// Sets only the fields the score and the shown name use.
PlayerRecord Player(const std::string& alias, std::int32_t gold, std::int32_t men) {
    PlayerRecord player;
    player.Alias = alias;
    player.Gold = gold;
    player.Men = men;
    return player;
}

TEST(PlayerRankingTest, TheScoreCountsGoldAndTheMenWithThePlayerAndOnGuard) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t gold, men;
        // GuardMenByOwner maps a player number to guard men; the case's value goes under number 3,
        // the number scored below.
        std::int64_t guards;  // on the map for player 3
        std::int64_t score;
    };
    // The expected scores fit 7 x (gold / 10) + 14 x (men + guards), with / truncating toward
    // zero; e.g. gold 0, men 2, guards 15 gives 14 x 17 = 238.
    const Case cases[] = {
        {95, 3, 0, 105},  // (9 + 2 x 3) x 7
        {0, -1, 0, -14},  // a killed player left with -1 men
        {9, 0, 0, 0},     // 9 div 10 is 0
        {0, 2, 15, 14 * 17},
        {-25, 0, 0, -14},  // -25 div 10 is -2, truncated towards zero
        {kMost, kMost, kMost, 7LL * (kMost / 10) + 14LL * (2LL * kMost)},  // no overflow
    };
    for (const Case& c : cases) {
        // The 1000 men under player 4 must not count for player 3.
        GuardMenByOwner guards{{3, c.guards}, {4, 1000}};
        RankingEntry entry = ScorePlayer(Player("sAGE o'BRUSH", c.gold, c.men), 3, guards);
        EXPECT_EQ(entry.Score, c.score) << c.gold << " gold, " << c.men << " men";
        // The alias is proper-cased per blank-separated word, and the letter after the apostrophe
        // is lowercased.
        EXPECT_EQ(entry.Name, "Sage O'brush");
    }
}

TEST(PlayerRankingTest, SortingIsStableAndAscending) {
    std::vector<RankingEntry> entries;
    // Scores run from -4 to 8 over 300 entries, so many entries tie, and a stable sort must keep
    // tied names in their original order.
    for (int i = 0; i < 300; ++i) entries.push_back({std::to_string(i), (i * 7919) % 13 - 4});
    std::vector<RankingEntry> expected = entries;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const RankingEntry& a, const RankingEntry& b) { return a.Score < b.Score; });
    SortRanking(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Name, expected[i].Name) << i;
        EXPECT_EQ(entries[i].Score, expected[i].Score);
    }
    // An empty list is sorted without error and stays empty.
    std::vector<RankingEntry> none;
    SortRanking(none);
    EXPECT_TRUE(none.empty());
}

TEST(PlayerRankingTest, TheListPutsTheHighestFirstTheLaterOfEqualScoresFirstAndLeavesOutZero) {
    const std::vector<RankingEntry> inFileOrder{{"Kid", 105}, {"Bill", 0}, {"Lucy", 105}, {"Rita", 7140},
                                                {"Dan", -14}, {"Pete", 0}, {"Ann", 105},  {"Zed", -14}};
    std::vector<std::string> names;
    for (const RankingEntry& entry : RankingList(inFileOrder)) names.push_back(entry.Name);
    // The 105s come out Ann, Lucy, Kid, the reverse of their file order, and the -14s come out
    // Zed, Dan; the zero scores of Bill and Pete are left out, while negative scores stay in.
    EXPECT_EQ(names, (std::vector<std::string>{"Rita", "Ann", "Lucy", "Kid", "Zed", "Dan"}));
    // A list whose only entry scores zero yields nothing.
    EXPECT_TRUE(RankingList({{"Broke", 0}}).empty());
}

}  // namespace
}  // namespace dh3
