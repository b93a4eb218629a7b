#pragma once
// The ranking of the players by a score of gold and men: 7 x (gold div 10) + 14 x (men travelling
// and men on guard); men in camps do not count. The R command of the game and the bulletins of
// the maintenance program list the same players in the same order.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/player_record.h"

namespace dh3 {

struct RankingEntry {
    std::string Name;  // the alias in proper case
    std::int64_t Score = 0;
};

// The men each player keeps on guard over the whole map, by player number.
using GuardMenByOwner = std::unordered_map<int, std::int64_t>;

// Adds up the guards of every square of the map store.
GuardMenByOwner GuardMenOnMap();

// Player `number`'s entry: the alias in proper case and the score.
RankingEntry ScorePlayer(const PlayerRecord& player, int number, const GuardMenByOwner& guardMen);

// Sorts by score, lowest first; entries of equal score keep their order.
void SortRanking(std::vector<RankingEntry>& entries);

// The list as it is shown, from the entries in the order of the player file: the highest score
// first, of equal scores the player later in the file first, players scoring exactly 0 left out.
// An entry's place is its index + 1.
std::vector<RankingEntry> RankingList(std::vector<RankingEntry> entries);

// The ranking list of every player in DH3USER.DAT; nothing when the file cannot be opened.
std::optional<std::vector<RankingEntry>> RankPlayerFile(const GuardMenByOwner& guardMen);

}  // namespace dh3
