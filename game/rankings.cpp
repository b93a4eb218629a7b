#include "game/rankings.h"

#include <optional>
#include <vector>

#include "common/map_store.h"
#include "common/player_ranking.h"
#include "door/terminal_output.h"
#include "game/ansi_picture.h"
#include "game/screen_helpers.h"
#include "platform/delay.h"

namespace dh3 {
namespace {

// The ranking of every player with the guards as they stand on the map now; nothing when the
// player file cannot be opened.
std::optional<std::vector<RankingEntry>> RankedPlayers() {
    LoadMap();
    return RankPlayerFile(GuardMenOnMap());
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

void RankPlayers() {
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Ranking Players... Please Wait!");
    Delay(500);
    std::optional<std::vector<RankingEntry>> ranked = RankedPlayers();
    if (!ranked) return;  // no player file: the command ends without a word

    DoorClearScreen();
    WriteAnsiText(RankingHeading());
    DoorGotoXY(1, 9);
    int place = 0;
    for (const RankingEntry& entry : *ranked) {
        DoorSetColor(15);
        DoorWriteLn("    " + PaddedTo(std::to_string(++place), 10) + PaddedTo(entry.Name, 33) +
                    std::to_string(entry.Score));
    }
    DoorNewLine();
    PressAnyKey();
    DoorNewLine();
}

}  // namespace dh3
