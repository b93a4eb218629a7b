/*
 * Scores players from the player file and the guards in the map store and orders them into the
 * list shown. GuardMenOnMap reads the store, so the map must be loaded first. Its totals feed
 * ScorePlayer, which RankPlayerFile calls for each record in file order before RankingList sorts
 * the entries, walks them backwards and drops zero scores.
 */
#include "common/player_ranking.h"

#include <algorithm>
#include <utility>

#include "common/map_store.h"
#include "common/player_file.h"
#include "common/text_helpers.h"

namespace dh3 {

GuardMenByOwner GuardMenOnMap() {
    GuardMenByOwner guardMen;
    MapCell square;
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            GetCell(square, row, column);
            // Squares with no positive guard count add nothing; mercenary guards gather under
            // owner 0 or below, which no player number from 1 ever looks up.
            if (square.GuardMen > 0) guardMen[square.GuardOwner] += square.GuardMen;
        }
    }
    return guardMen;
}

RankingEntry ScorePlayer(const PlayerRecord& player, int number, const GuardMenByOwner& guardMen) {
    // Men and guards are summed in 64 bits, so their total does not wrap.
    std::int64_t men = player.Men;
    auto guards = guardMen.find(number);
    if (guards != guardMen.end()) men += guards->second;
    // Gold / 10 truncates: 1005 gold and 50 men with no guards score (100 + 100) x 7 = 1400.
    return RankingEntry{ProperCase(player.Alias.Text()), (player.Gold / 10 + 2 * men) * 7};
}

void SortRanking(std::vector<RankingEntry>& entries) {
    // A stable sort keeps file order among equal scores; the backwards walk then puts the later
    // player first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RankingEntry& a, const RankingEntry& b) { return a.Score < b.Score; });
}

std::vector<RankingEntry> RankingList(std::vector<RankingEntry> entries) {
    SortRanking(entries);
    std::vector<RankingEntry> listed;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // Negative scores stay in the list; only exactly 0 is dropped.
        if (entry->Score != 0) listed.push_back(std::move(*entry));
    }
    return listed;
}

std::optional<std::vector<RankingEntry>> RankPlayerFile(const GuardMenByOwner& guardMen) {
    PlayerFileScan scan;
    if (scan.Open() != 0) return std::nullopt;
    std::vector<RankingEntry> entries;
    PlayerRecord player;
    while (scan.Next(player)) entries.push_back(ScorePlayer(player, scan.Number(), guardMen));
    scan.Close();
    return RankingList(std::move(entries));
}

}  // namespace dh3
