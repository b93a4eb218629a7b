#pragma once
// The ranking of all players by a score of gold and men: 7 x (gold div 10) + 14 x (men travelling
// and men on guard); men in camps do not count.

#include <cstdint>
#include <string>
#include <vector>

namespace dh3 {

struct RankingEntry {
    std::string Name;  // the alias in proper case
    std::int64_t Score = 0;
};

// Scores every player of the player file and lists them from the highest score down.
void RankPlayers();
// Sorts by score, lowest first; entries of equal score keep their order.
void SortRanking(std::vector<RankingEntry>& entries);

}  // namespace dh3
