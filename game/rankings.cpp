#include "game/rankings.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "common/map_store.h"
#include "common/player_file.h"
#include "common/text_helpers.h"
#include "door/terminal_output.h"
#include "game/ansi_picture.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "platform/delay.h"

namespace dh3 {
namespace {

// The men each player keeps on guard over the whole map, by player number. One pass over the map
// serves every player, however many there are.
std::unordered_map<int, std::int64_t> GuardMenByOwner() {
    VisitState& visit = Visit();
    // The player's own square may have changed since it was fetched.
    PutCell(visit.CurrentCell, visit.CurrentPlayer.XPosition, visit.CurrentPlayer.YPosition);
    std::unordered_map<int, std::int64_t> guardMen;
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            GetCell(visit.ScanCell, row, column);
            if (visit.ScanCell.GuardMen > 0) guardMen[visit.ScanCell.GuardOwner] += visit.ScanCell.GuardMen;
        }
    }
    return guardMen;
}

// Every player of the file with a score, in file order; nothing when the file cannot be opened.
std::optional<std::vector<RankingEntry>> ScorePlayers() {
    PlayerFileScan scan;
    if (scan.Open() != 0) return std::nullopt;
    std::vector<RankingEntry> entries;
    const std::unordered_map<int, std::int64_t> guardMen = GuardMenByOwner();
    PlayerRecord& player = Visit().OtherPlayer;
    while (scan.Next(player)) {
        RankingEntry entry;
        entry.Name = ProperCase(player.Alias.Text());
        std::int64_t men = player.Men;
        auto guards = guardMen.find(scan.Number());
        if (guards != guardMen.end()) men += guards->second;
        entry.Score = (player.Gold / 10 + 2 * men) * 7;
        entries.push_back(std::move(entry));
    }
    scan.Close();
    return entries;
}

std::string PaddedTo(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The heading in a double-lined frame on red, from row 2 to row 7 and column 3 to column 59.
std::string RankingHeading() {
    constexpr int kLeft = 3, kRight = 59, kTop = 2, kBottom = 7;
    constexpr int kInside = kRight - kLeft - 1;
    AnsiPicture heading;
    heading.At(kTop, kLeft).Color(15, 4).Text("\xc9").Repeat(205, kInside).Text("\xbb");
    for (int row = kTop + 1; row < kBottom; ++row) {
        heading.At(row, kLeft).Text("\xb3").Repeat(' ', kInside).Text("\xb3");
    }
    heading.At(kBottom, kLeft).Text("\xc8").Repeat(205, kInside).Text("\xbc");
    heading.At(3, 5).Color(14, 4).Text("Dustharrow 3, Player Rankings");
    heading.At(6, 5).Color(11, 4).Text("Ranking").At(6, 15).Text("Playername").At(6, 48).Text("Score");
    heading.Reset();
    return heading.Ansi();
}

}  // namespace

void SortRanking(std::vector<RankingEntry>& entries) {
    // Binary insertion: each entry goes after every earlier one of the same score.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        RankingEntry entry = std::move(entries[i]);
        std::size_t low = 0;
        std::size_t high = i;
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (entries[middle].Score > entry.Score) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        std::move_backward(entries.begin() + static_cast<std::ptrdiff_t>(low),
                           entries.begin() + static_cast<std::ptrdiff_t>(i),
                           entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        entries[low] = std::move(entry);
    }
}

void RankPlayers() {
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Ranking Players... Please Wait!");
    Delay(500);
    std::optional<std::vector<RankingEntry>> scored = ScorePlayers();
    if (!scored) return;  // no player file: the command ends without a word
    std::vector<RankingEntry>& entries = *scored;
    SortRanking(entries);

    DoorClearScreen();
    WriteAnsiText(RankingHeading());
    DoorGotoXY(1, 9);
    int place = 0;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->Score == 0) continue;
        ++place;
        DoorSetColor(15);
        DoorWriteLn("    " + PaddedTo(std::to_string(place), 10) + PaddedTo(entry->Name, 33) +
                    std::to_string(entry->Score));
    }
    DoorNewLine();
    PressAnyKey();
    DoorNewLine();
}

}  // namespace dh3
